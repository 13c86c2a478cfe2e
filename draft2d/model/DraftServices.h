// What the elements ask of the drafting commands built above this library: hatch
// patterns, spline curves, the dimension builder and the special-sign builders, and
// the furniture's rebuild, renumbering and text rescaling. Every editor context holds
// its table from its making (the program's composition gives its own to the editors it
// makes, a workbench its copy), so that what the elements ask never depends on which
// process or test ran before; an empty entry does nothing.
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "platform/SeamEntries.h"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TElement;
class TOblBufer;
class TRazmer;
class TSpecznak;

// One run of the spline computation, in the order of the drawing routine's
// arguments: the pen's and the written lines' line type, colour and style (3 takes
// the highlight colour for line types below 100), the written lines' thickness,
// Count points (at most 50) of Xs and Ys and the spline kind. Normal draws with the
// line-type pen, otherwise as a rubber band that the next such call erases; Write
// adds the polyline to OblWrite as lines.
struct TSplineCall {
  int LineType = 1;
  TPColor Color{};
  int Style = 1;
  double Thickness = -1;
  const double* Xs = nullptr;
  const double* Ys = nullptr;
  int Count = 0;
  int Kind = 0;
  bool Normal = true;
  bool Write = false;
};

using TSignTexts = std::array<std::string, 4>;

struct TDraftServices {
  // A furniture panel block rebuilds its drawing before it is drawn on insertion.
  std::function<void(TElement&)> NewDraw;
  // The fasteners of a list get new numbers before a committed transform.
  std::function<void(TOblBufer&)> RenumberFastenersInList;
  // Everything sized in paper millimetres in a list, from an old scale to the current
  // one; with OnlyTexts only texts, text blocks, pictures and blocks are looked at.
  std::function<void(TOblBufer&, bool OnlyTexts, double OldScale)> RescaleTextsInList;
  // The same over every layer of the current view only, with drawing off: a change of
  // one view's scale leaves the others' texts as they are.
  std::function<void(double OldScale)> RescaleAllTexts;

  // The pattern of a hatch clipped to the closed contour held in Contour: Mode 1 or 3
  // draws, 2 erases.
  std::function<void(int HatchType, double Angle, TOblBufer& Contour, int Mode, TColor Color, double Step)> DrawHatch;
  std::function<void()> ClearSplinePoints;
  std::function<void(const TSplineCall&)> DrawSpline;

  // The dimension builder: its state is the editor's Dim record.
  std::function<void(TRazmer&)> LoadDimensionTexts;
  // Extension and dimension lines of a linear dimension from the command points 1 to 3.
  std::function<void(bool Commit, int Subtype, int LineType1, int LineType2)> WriteLinearDimensionLines;
  std::function<void(int Placement)> RebuildLinearDimension;
  std::function<void(int Placement)> RebuildAngularDimension;
  std::function<void(int Placement, int Mode)> RebuildRadialDimension;

  // Special signs. The builders write into OblWrite with the text height, font and
  // italic flag of the dimension drawing parameters (ParRaz80).
  std::function<void(TSpecznak&, double Scale)> RebuildSpecznak;
  // Texts above and below the shelf and along the leader; False when none was found.
  std::function<bool(const TSpecznak&, TSignTexts&)> GetSpecznakTexts;
  // A leader P1 -> P2 with its end styles, the shelf from P2 towards P3 and the texts.
  std::function<void(int SignNumber, const Pnt& P1, const Pnt& P2, const Pnt& P3, int StartStyle, int EndStyle,
                     const TSignTexts& Texts)>
      BuildSpecznak1to18;
  // A framed text at P; (DX, DY) the direction in which the leader arrives.
  std::function<void(const Pnt& P, const std::string& Text, double DX, double DY)> BuildTextBoxSign;
  // The cells of a mark sign of kinds 23 to 30 for the non-empty texts S1 to S4; DX, DY
  // say on which side of P they lie.
  std::function<void(int SignNumber, const Pnt& P, const std::string& S1, double DX, double DY,
                     const std::string& S2, const std::string& S3, const std::string& S4)>
      BuildMarkSign;
  // The position callout (sign kind 19) into OblWrite: a leader from A to E and one
  // shelf per text line.
  std::function<void(bool Build, const Pnt& A, const Pnt& E, const std::vector<std::string>& Texts)>
      BuildPositionSign;
};

// The table of the current editor context; EDraft2DError when no context is current
// (there is no table of the process to fall back on).
const TDraftServices& DraftServices();
// A new table without entries, for an editor whose work draws and rebuilds nothing that
// asks the services (a fragment read into a contour, a fuzz run).
std::shared_ptr<const TDraftServices> EmptyDraftServices();
// One row per entry of the table, for the program's start-up check; a member added to
// the table without its row stops the build (DraftServices.cpp).
std::span<const TSeamEntry<TDraftServices>> DraftServiceEntries();
