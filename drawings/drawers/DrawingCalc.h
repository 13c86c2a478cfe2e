// Rules many drawers share: the kinds of a panel's holes and their callouts, names of
// drawings made from the user's formats, position texts, whether a panel view is
// mirrored or turned, and small plane helpers. Holes are in the coordinates of the
// panel being drawn: the sign of the direction's z tells its face.
#pragma once

#include "drawings/settings/PartDrawingParams.h"
#include "furniture/FurnPanel.h"
#include "furniture/Holes.h"
#include "geometry/Geometry2D.h"
#include "geometry/Matrix3D.h"
#include "platform/Color.h"
#include "settings/DraftingState.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TFurnArticle;
class TMvrFastSymbols;
class TObject3D;
class T2DElemList;

// An axis of the drawing plane: a mirror axis, the axis of an edge hole, a sort axis.
enum TSortAxis { sNone, sAxisX, sAxisY };

using TDrilledHoles = std::vector<TDrilledHole*>;
using THoleTypeCheck = std::function<bool(const TDrilledHole&)>;

// How one panel contour is turned, mirrored and scaled on its sheet.
struct TContoursAlingItem {
  double Angle = 0;
  TSortAxis Mirror = sNone;
  // The contour's extents: bottom left, top right.
  T2DPoint GabaritsMin{};
  T2DPoint GabaritsMax{};
  double NewMstb = 0;
};

// A groove as the mirror decision sees it: only the face it is cut from counts.
struct TDrCutSide {
  bool FrontSide = true;
};

class THoleType {
public:
  static bool IsAnyHole(const TDrilledHole& H);
  static bool IsSkvoznHole(const TDrilledHole& H);
  static bool IsSkvoznFrontHole(const TDrilledHole& H);
  static bool IsSkvoznBackHole(const TDrilledHole& H);
  static bool IsSkvoznTorecHole(const TDrilledHole& H);
  static bool IsFrontHole(const TDrilledHole& H);
  static bool IsBackHole(const TDrilledHole& H);
  static bool IsTorecHole(const TDrilledHole& H);

  // Appends the holes of AllHoles that pass Check (HoleList is not cleared).
  static void GetHolesType(const TDrilledHoles& AllHoles, TDrilledHoles& HoleList, const THoleTypeCheck& Check);
  static bool CompareHoles(const TDrilledHole& Hole1, const TDrilledHole& Hole2);
  static bool CompareHolesWithoutPos(const TDrilledHole& Hole1, const TDrilledHole& Hole2);
  // The kind word with a dot ("лиц." ...), empty for a hole of no drawn kind.
  static std::string GetHoleStringName(const TDrilledHole& Hole);
};

// A hole the user hid in the drawing settings does not take part in decisions.
bool IsCheckedHole(const TDrilledHole& Hole);

namespace DrawingRules {

class TDrawingCalc {
public:
  // Into [0, 2π), but an angle below -2π stays negative: only one turn is added.
  static double AngleNormalize(double Ang);
  // Turn by the normalised angle, then mirror.
  static T2DMatrix GetMirror2DMatrixNorm(TSortAxis Axis, double AngR);
  // Mirror, then turn by the angle as given.
  static T2DMatrix GetMirror2DMatrixObr(TSortAxis Axis, double AngR);
  static TMatrix4 GetMirror3DMatrix(TSortAxis Axis, double AngR);
  static double HoleAngle(const TDrilledHole& Hole);
  static TSortAxis TorecHoleAxis(const TDrilledHole& Hole);
  static void TransformHoles(const TMatrix4& Matrix, const TDrilledHoles& AHoles);

  static bool NeedMirrorPanel(TFirstViewMirror MirrorType, const TDrilledHoles& Holes,
                              const std::vector<TDrCutSide>& DrCutList);
  static bool NeedRotatePanel(TRotatePanel RotatePanel, double GWidth, double GHeight,
                              TFurnTextureOrientation Texture);
  static bool NeedExchangeGabs(TFurnTextureOrientation Texture, double GWidth, double GHeight);
  static bool BlindHolesOnBothSides(const TDrilledHoles& Holes);
  static bool GetHolesEqualsType(const TDrilledHoles& Holes);

  // The callout of RealCount equal holes; Symbols is the fastener symbol table and
  // Digits the decimals of sizes. The overload without them reads the drawing settings
  // and the current editor's dimension parameters.
  static std::string GetHolesText(const TDrilledHole& Hole, int RealCount, bool WithName, bool WithType,
                                  const TMvrFastSymbols& Symbols, int Digits);
  static std::string GetHolesText(const TDrilledHole& Hole, int RealCount, bool WithName, bool WithType);
  // Letters of the reduced Cyrillic alphabet, a round number after the first 26.
  static std::string GetSymbolAlfavit(int Val, bool UpperCase);
  static std::string GetArtPosFormat(const std::string& AArtPos);
  static std::string GetObjArtPosFormat(const TObject3D& Obj);

  // The name from a format with %Z, %I, %A, %P and %N under the part-drawing options.
  static std::string FormatName(const TCreateDrawingsParamsDrawing& Options, const std::string& AFormat,
                                std::string AZakaz, std::string AIzdelie, std::string AArtIzdelie,
                                std::string AArtPos, std::string AName);
  // The same under the active set of the drawing settings; the article's order, name
  // and code come from Article (none gives empty texts).
  static std::string FormatName(const std::string& AFormat, const std::string& AZakaz, const std::string& AIzdelie,
                                const std::string& AArtIzdelie, const std::string& AArtPos, const std::string& AName);
  static std::string FormatNameByFormat(const std::string& AFormat, const std::string& AArtPos,
                                        const std::string& AName, const TFurnArticle* Article);
  static std::string FormatDrawingName(const std::string& AArtPos, const std::string& AName, const TFurnArticle* Article);
  static std::string FormatAssemblyName(const std::string& AArtPos, const std::string& AName, const TFurnArticle* Article);
  static std::string FormatSpecifName(const std::string& AArtPos, const std::string& AName, const TFurnArticle* Article);

  static void EkvidistContour(T2DElemList& List, double Offs);
  // A new element the caller owns, or null for an empty contour.
  static std::unique_ptr<T2DElement> GetMaxLengthElem(const T2DElemList& Contour, const T2DElemList& PanelContour);
  static void DeleteInvalidsElemsInContour(T2DElemList& List);
  static T2DPoint MaxPnt(const T2DPoint& P1, const T2DPoint& P2, TSortAxis SortAxis);
  static T2DPoint MinPnt(const T2DPoint& P1, const T2DPoint& P2, TSortAxis SortAxis);
};

} // namespace DrawingRules

class TDrawingObjHelper {
public:
  // The own colour, else the owners' one, else the designer's lines colour.
  static TColor ObjColor(const TObject3D& Obj);
  // ColorTL is the drafting colour table by line type.
  static TPColor ObjColorTP(const TObject3D& Obj, int LineType,
                            const std::array<TPColor, LineColorTableSize>& ColorTL);
};

// 0 for a panel facing along Y, 1 along X, 2 along Z.
int GetPanelFaceAxis(TFurnPanel& Panel);
// The signed unit axis nearest to V.
TVector3d GetLocalAxisVector(const TVector3d& V);
using TPanelViewTransform = std::function<void(TSortAxis Axis, double Angle)>;
// Turns and mirrors the panel's view so that it is seen in the usual way for its face.
void OrientPanelView(TFurnPanel& Panel, const TPanelViewTransform& Transform);

bool IsFurnBlock(const TObject3D* Obj);
bool IsDraftBlockAsBlock(const TObject3D* Obj, bool AsBlock);
bool IsDraftBlockAsAssembly(const TObject3D* Obj, bool AsBlock);
// Steps between stacked dimension lines, in paper millimetres, for text height H.
inline double SizeLineStep(double H) { return 2 * H; }
inline double SizeLineStep2(double H) { return 4 * H; }
TSortAxis OtherAxis(TSortAxis Axis);
