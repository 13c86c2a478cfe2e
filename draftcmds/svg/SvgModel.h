// SVG import for the 2D editor: a small tree of lines, circular arcs, circles and
// rectangles keeping the file's grouping, read with pugixml from the supported part of
// SVG (cubic Béziers flattened to line chains) and writable again.
//
// Numbers are read and written the same way whatever the locale: "." and "," both
// stand for the decimal point. The quality of the curve approximation belongs to the
// load that reads the file, so that two imports on two threads never share it.
#pragma once

#include "geometry/ElemList2D.h"
#include "geometry/Geometry2D.h"
#include "platform/Color.h"

#include <pugixml.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A file the reader cannot take: the reason.
class ESVGError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The quality the commands propose and use without one of their own.
inline constexpr double SvgDefaultQuality = 50;

// What one load passes down the tree.
struct TSVGLoadContext {
  double Quality = SvgDefaultQuality;
  int Depth = 0;
  // The halving steps the curves of the file have taken so far, shared by the whole
  // load, and how many it may take.
  size_t* CurveWork = nullptr;
  size_t MaxCurveWork = 0;
};

// More halving steps than this in one file fail the load: no drawing needs them, and a
// hostile file would otherwise make each few bytes of a curve cost thousands of steps.
inline constexpr size_t SvgMaxCurveWork = 16000000;

// Text to number: "." and "," are the decimal point, surrounding blanks are allowed,
// anything else raises ESVGError (so do infinities and not-a-number).
double SvgStrToFloat(std::string_view Text);
// The same without raising.
bool SvgTryStrToFloat(std::string_view Text, double& Value);
// Line feed, carriage return, space or ",".
bool SvgIsDelimiter(char C);
std::string_view SvgTrimDelimiters(std::string_view Text);
// The value of an SVG 1.1 colour keyword ("#RRGGBB"); other names come back as they are.
std::string SvgNamedColor(const std::string& Name);
int SvgNamedColorCount();
// Red in the low byte; 0 (black) for anything but a keyword or "#RRGGBB". Raises
// ESVGError for seven characters that are not hexadecimal digits.
TColor SvgParseColor(const std::string& Text);
// "#RRGGBB"; the no-colour value is written as black.
std::string SvgColorToHex(TColor Color);
// Millimetres per unit named in a length: mm 1, cm 10, in 25.4, anything else 1.
double SvgUnitFactor(const std::string& Text);
// The length without its unit name.
std::string SvgStripUnits(const std::string& Text);
// A number as the writers put it.
std::string SvgFloatToStr(double Value);

class TSVGCustomObject {
public:
  virtual ~TSVGCustomObject() = default;
  TSVGCustomObject() = default;
  TSVGCustomObject(const TSVGCustomObject&) = delete;
  TSVGCustomObject& operator=(const TSVGCustomObject&) = delete;

  virtual void LoadFrom(const pugi::xml_node& ANode, const TSVGLoadContext& Context);
  virtual void SaveTo(pugi::xml_node ANode) const;

  T2DMatrix Transform = IdentityMatrix2D;
  std::string Name;
  TColor Color = 0;
  int LineType = 0;
};

class TSVGLine : public TSVGCustomObject {
public:
  TSVGLine() = default;
  TSVGLine(double X1, double Y1, double X2, double Y2, TColor AColor) : x1(X1), y1(Y1), x2(X2), y2(Y2)
  {
    Color = AColor;
  }
  void LoadFrom(const pugi::xml_node& ANode, const TSVGLoadContext& Context) override;
  void SaveTo(pugi::xml_node ANode) const override;
  std::string PathStr(bool AWithMove) const;

  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class TSVGArc : public TSVGCustomObject {
public:
  void SaveTo(pugi::xml_node ANode) const override;
  std::string PathStr(bool AWithMove) const;

  T2DPoint StartP;
  double rx = 0, ry = 0, x_axis_rotation = 0, large_arc_flag = 0, sweep_flag = 0;
  T2DPoint EndP;
};

class TSVGCircle : public TSVGCustomObject {
public:
  void LoadFrom(const pugi::xml_node& ANode, const TSVGLoadContext& Context) override;
  void SaveTo(pugi::xml_node ANode) const override;
  std::string PathStr() const;

  double x = 0, y = 0, r = 0;
};

class TSVGRect : public TSVGCustomObject {
public:
  void LoadFrom(const pugi::xml_node& ANode, const TSVGLoadContext& Context) override;
  void SaveTo(pugi::xml_node ANode) const override;

  double x = 0, y = 0, width = 0, height = 0;
};

class TSVGGroup : public TSVGCustomObject {
public:
  TSVGGroup();
  void LoadFrom(const pugi::xml_node& ANode, const TSVGLoadContext& Context) override;
  void SaveTo(pugi::xml_node ANode) const override;

  int Count() const { return static_cast<int>(FItems.size()); }
  TSVGCustomObject& Items(int Index) const { return *FItems.at(static_cast<size_t>(Index)); }
  TSVGCustomObject& Add(std::unique_ptr<TSVGCustomObject> Item);

  bool FWriteSubItems = true;

protected:
  void SaveItems(pugi::xml_node ANode) const;

  std::vector<std::unique_ptr<TSVGCustomObject>> FItems;
};

class TSVGPolyline : public TSVGGroup {
public:
  TSVGPolyline();
  void LoadFrom(const pugi::xml_node& ANode, const TSVGLoadContext& Context) override;
  void SaveTo(pugi::xml_node ANode) const override;

  bool FClosePath = false;
};

class TSVGPolygon : public TSVGPolyline {
public:
  TSVGPolygon();
};

class TSVGPath : public TSVGGroup {
public:
  TSVGPath();
  void LoadFrom(const pugi::xml_node& ANode, const TSVGLoadContext& Context) override;
  void SaveTo(pugi::xml_node ANode) const override;

  bool WriteClose = false;
};

class TSVGRoot : public TSVGGroup {
public:
  void LoadFrom(const pugi::xml_node& ANode, const TSVGLoadContext& Context) override;
  void SaveTo(pugi::xml_node ANode) const override;

  double Scale = 1.0; // user units per millimetre
  T2DPoint G1, G2;     // the drawing's lower and upper corner, for the writer
};

// Flattens cubic Bézier segments by recursive halving until each part is flat within
// the tolerance the quality gives.
class TSVGCurveApproximation {
public:
  TSVGCurveApproximation();
  void SetQuality(double Q);
  double Quality() const { return FQuality; }
  double DistanceTolerance() const { return FDistanceTolerance; }
  void Curve(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
  const std::vector<T2DPoint>& Points() const { return FPoints; }
  // The halving steps taken so far.
  size_t Work() const { return FWork; }

  // Halving below this level only follows coordinates far beyond any drawing: it would
  // make more segments than the file has bytes.
  static constexpr int MaxUsefulLevel = 12;

private:
  void RecursiveBezier(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                       int Level);

  std::vector<T2DPoint> FPoints;
  size_t FWork = 0;
  double FDistanceTolerance = 0;
  int FCurveRecursionLimit = 999;
  double FCurveCollinearityEpsilon = 0;
  double FAngleTolerance = 1.0;
  double FCurveAngleToleranceEpsilon = 0;
  double FCuspLimit = 0;
  double FQuality = SvgDefaultQuality;
};

// Reads a file into the tree and hands the tree to Import, which the importers
// override; FList receives the plane geometry.
class TSVGCustomImporter {
public:
  TSVGCustomImporter();
  virtual ~TSVGCustomImporter();
  TSVGCustomImporter(const TSVGCustomImporter&) = delete;
  TSVGCustomImporter& operator=(const TSVGCustomImporter&) = delete;

  // False when the file cannot be read or taken; ErrorText then says why.
  bool LoadFromFile(const std::string& AFileName);
  bool LoadFromBuffer(const void* Data, size_t Size);
  // The tree as an SVG document.
  void SaveToDocument(pugi::xml_document& Doc) const;

  // The curve approximation quality, 0..100, for the next load.
  double Quality = SvgDefaultQuality;
  // The most halving steps the curves of one load may take.
  size_t MaxCurveWork = SvgMaxCurveWork;
  const std::string& ErrorText() const { return FError; }
  const TSVGRoot& Root() const { return *FSVGRoot; }
  TSVGRoot& Root() { return *FSVGRoot; }
  const T2DElemList& List() const { return FList; }

  // Deeper nesting of groups than this fails the load: the tree is walked recursively.
  static constexpr int MaxDepth = 200;

protected:
  // The tree into FList, in millimetres with y pointing up.
  virtual void Import();

  pugi::xml_document FDoc;
  T2DElemList FList;
  std::unique_ptr<TSVGRoot> FSVGRoot;

private:
  bool ReadDocument(const pugi::xml_parse_result& Parsed);
  std::string FError;
};
