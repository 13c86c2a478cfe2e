/*
 * Reads SVG elements into a tree of objects, writes such a tree back, and breaks Bezier curves
 * into lines. ReadDocument builds a new root whose LoadFrom descends through the groups, passing
 * along a context with the depth, the curve quality and a shared count of curve work; Import then
 * converts the finished tree. Numbers, colours and tokens go through the Svg functions, which
 * throw on malformed text, and ReadDocument turns the exception into FError and a false result.
 * Paths and polylines are groups too, holding the lines and arcs made from their data.
 */
#include "draftcmds/svg/SvgModel.h"

#include "services/Localization.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

namespace {

// A quote of the file for a message: at most 40 bytes, never cut inside a character.
std::string Quoted(std::string_view Text)
{
  size_t n = std::min<size_t>(Text.size(), 40);
  // Text[n] is the first byte left out. If it is a UTF-8 continuation byte, the cut would split a
  // character, so n moves back: a two-byte letter at 39 and 40 brings n from 40 to 39.
  while (n > 0 && n < Text.size() && (static_cast<unsigned char>(Text[n]) & 0xC0) == 0x80) {
    --n;
  }
  return "'" + std::string(Text.substr(0, n)) + (n < Text.size() ? "…'" : "'");
}

// Builds the exception and leaves the throw to the caller. The reason is translated, while the
// quoted text stays as it stands in the file.
ESVGError Failure(const char* Reason, std::string_view Text)
{
  return ESVGError(TranslateText(Reason) + ": " + Quoted(Text));
}

constexpr std::string_view Blanks = " \t\r\n";

// The result is a view into the caller's text and is valid no longer than that text. Text made of
// blanks alone gives an empty view.
std::string_view TrimBlanks(std::string_view Text)
{
  const size_t first = Text.find_first_not_of(Blanks);
  if (first == std::string_view::npos) {
    return {};
  }
  return Text.substr(first, Text.find_last_not_of(Blanks) - first + 1);
}

// Splits at every single space, as the viewBox and transform texts are read: two
// spaces make an empty part.
std::vector<std::string> SplitAtSpaces(const std::string& Text)
{
  // There is at least one part, since empty text gives one empty part. A trailing space adds an
  // empty part at the end.
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t pos = Text.find(' ', start);
    parts.push_back(Text.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
    if (pos == std::string::npos) {
      return parts;
    }
    start = pos + 1;
  }
}

void ReplaceAll(std::string& Text, std::string_view What, std::string_view By)
{
  // An empty pattern is found at every position, so the loop below would not end.
  if (What.empty()) {
    return;
  }
  size_t pos = 0;
  while ((pos = Text.find(What, pos)) != std::string::npos) {
    Text.replace(pos, What.size(), By);
    // Going on behind the inserted text keeps the replacement from being searched again.
    pos += By.size();
  }
}

int HexDigit(char C)
{
  if (C >= '0' && C <= '9') {
    return C - '0';
  }
  if (C >= 'a' && C <= 'f') {
    return C - 'a' + 10;
  }
  if (C >= 'A' && C <= 'F') {
    return C - 'A' + 10;
  }
  return -1;
}

// Both At and At + 1 must lie inside the text; SvgParseColor makes sure of it by its length check.
// The digits "1F" give 1 * 16 + 15 = 31.
int HexByte(const std::string& Text, size_t At)
{
  const int hi = HexDigit(Text[At]);
  const int lo = HexDigit(Text[At + 1]);
  if (hi < 0 || lo < 0) {
    throw Failure("Не цвет", Text);
  }
  return hi * 16 + lo;
}

// The letters e and E are absent on purpose of the number format: in path data "1e-5" has to stay
// one token, while "20L5" has to end at the L.
bool IsPathCommandLetter(char C)
{
  switch (C) {
  case 'A': case 'a': case 'C': case 'c': case 'H': case 'h': case 'L': case 'l': case 'M': case 'm':
  case 'Q': case 'q': case 'S': case 's': case 'T': case 't': case 'V': case 'v': case 'Z': case 'z':
    return true;
  default:
    return false;
  }
}

// The number tokens of point and path data, taken from the front of the text.
class TSvgTokens {
public:
  // Holds a view, so the text given must outlive the object. Delimiters are trimmed here and after
  // each token, which lets Empty tell whether anything is left to read. Peek and Skip need text
  // that is not empty.
  TSvgTokens(std::string_view Text, bool Path) : FText(SvgTrimDelimiters(Text)), FPath(Path) {}

  bool Empty() const { return FText.empty(); }
  char Peek() const { return FText.front(); }
  void Skip()
  {
    FText.remove_prefix(1);
    FText = SvgTrimDelimiters(FText);
  }
  void SkipDelimiters() { FText = SvgTrimDelimiters(FText); }

  // Takes one token and the delimiters behind it. From the path data "10,20L5" the first call
  // returns 10 and leaves "20L5", the second returns 20 and leaves "L5". When the data has run out
  // the token is empty and the conversion throws, so a missing coordinate is an error and not a
  // zero.
  double Number()
  {
    FText = SvgTrimDelimiters(FText);
    size_t n = 0;
    while (n < FText.size() && !SvgIsDelimiter(FText[n]) && !(FPath && IsPathCommandLetter(FText[n]))) {
      ++n;
    }
    const std::string_view token = FText.substr(0, n);
    FText.remove_prefix(n);
    FText = SvgTrimDelimiters(FText);
    return SvgStrToFloat(token);
  }
  T2DPoint Point()
  {
    const double x = Number();
    return {x, Number()};
  }

private:
  std::string_view FText;
  bool FPath;
};

// A point of path data made by adding the file's numbers up (relative steps) may
// overflow: the tree holds numbers only, which its writer can write and read again.
T2DPoint FinitePoint(const T2DPoint& P, std::string_view Data)
{
  if (!std::isfinite(P.x) || !std::isfinite(P.y)) {
    throw Failure("Координаты пути выходят за пределы чисел", Data);
  }
  return P;
}

// Halfway between two numbers without overflow: the sum of two large ones would be
// infinite.
double Mid(double A, double B) { return A * 0.5 + B * 0.5; }

// A missing attribute counts as 0, but one that is present has to be a plain number: "10mm" throws
// here, as units are not stripped.
double NumberAttr(const pugi::xml_node& Node, const char* Name)
{
  const pugi::xml_attribute a = Node.attribute(Name);
  return a ? SvgStrToFloat(a.value()) : 0.0;
}

std::string P(double x, double y) { return SvgFloatToStr(x) + "," + SvgFloatToStr(y); }

// Appends attributes without looking for existing ones, so it is meant for an element that has no
// stroke yet. The flags choose which of the optional attributes are written.
void SetStroke(pugi::xml_node Node, TColor Color, bool Fill, bool Cap, bool Join)
{
  if (Fill) {
    Node.append_attribute("fill") = "none";
  }
  Node.append_attribute("stroke") = SvgColorToHex(Color).c_str();
  Node.append_attribute("stroke-width") = "0.2";
  if (Cap) {
    Node.append_attribute("stroke-linecap") = "round";
  }
  if (Join) {
    Node.append_attribute("stroke-linejoin") = "round";
  }
}

// The number attributes of a simple shape, by name.
struct TNumberAttr {
  const char* Name;
  double* Value;
};

// Values are stored one by one through the pointers, so when an attribute throws, the fields
// before it have already changed.
void ReadNumbers(const pugi::xml_node& Node, std::initializer_list<TNumberAttr> Attrs)
{
  for (const TNumberAttr& a : Attrs)
    *a.Value = NumberAttr(Node, a.Name);
}

struct TNumberOut {
  const char* Name;
  double Value;
};

void WriteNumbers(pugi::xml_node Node, std::initializer_list<TNumberOut> Attrs)
{
  for (const TNumberOut& a : Attrs)
    Node.append_attribute(a.Name) = SvgFloatToStr(a.Value).c_str();
}

// Changes ASCII letters alone and leaves the bytes of multibyte characters untouched, whatever the
// locale.
std::string ToLower(std::string Text)
{
  std::transform(Text.begin(), Text.end(), Text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return Text;
}

} // namespace

// Accepts a number with a point or a comma, so "1,5" gives 1.5. The whole trimmed text has to be
// used up, and Value is left alone on failure.
bool SvgTryStrToFloat(std::string_view Text, double& Value)
{
  std::string s(TrimBlanks(Text));
  std::replace(s.begin(), s.end(), ',', '.');
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // std::from_chars does not take a leading plus, so it is skipped by hand. The second sign is
  // tested because "+-5" would otherwise pass as -5.
  if (first != last && *first == '+') {
    ++first;
    if (first != last && (*first == '-' || *first == '+')) {
      return false;
    }
  }
  if (first == last) {
    return false;
  }
  double v = 0;
  const auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
  // The finiteness test is needed because std::from_chars also reads the words "inf" and "nan".
  if (ec != std::errc() || ptr != last || !std::isfinite(v)) {
    return false;
  }
  Value = v;
  return true;
}

double SvgStrToFloat(std::string_view Text)
{
  double v = 0;
  if (!SvgTryStrToFloat(Text, v)) {
    throw Failure("Не число", Text);
  }
  return v;
}

bool SvgIsDelimiter(char C) { return C == '\n' || C == '\r' || C == ' ' || C == ','; }

std::string_view SvgTrimDelimiters(std::string_view Text)
{
  size_t n = 0;
  while (n < Text.size() && SvgIsDelimiter(Text[n])) {
    ++n;
  }
  return Text.substr(n);
}

TColor SvgParseColor(const std::string& Text)
{
  const std::string v = SvgNamedColor(Text);
  // A text of any other length becomes colour 0 without an error, whereas seven characters with a
  // wrong hex digit make HexByte throw. The length also guarantees the offsets 1, 3 and 5 used
  // below.
  if (v.size() != 7) {
    return 0;
  }
  return RgbColor(HexByte(v, 1), HexByte(v, 3), HexByte(v, 5));
}

std::string SvgColorToHex(TColor Color)
{
  if (Color == ColorNotSet) {
    Color = 0;
  }
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string s = "#";
  // Each component becomes two digits, the high four bits first: 10 gives "0A". This relies on
  // components from 0 to 255.
  for (const int b : {RedOf(Color), GreenOf(Color), BlueOf(Color)}) {
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

// Millimetres in one unit of the text, found by searching for the unit's name anywhere in it. Text
// with none of the three names counts as millimetres.
double SvgUnitFactor(const std::string& Text)
{
  if (Text.find("mm") != std::string::npos) {
    return 1;
  }
  if (Text.find("cm") != std::string::npos) {
    return 10;
  }
  if (Text.find("in") != std::string::npos) {
    return 25.4;
  }
  return 1;
}

// Prepares a length for SvgStrToFloat: "210mm" becomes "210". The factor must be taken from the
// original text, because the unit is lost here.
std::string SvgStripUnits(const std::string& Text)
{
  std::string s = Text;
  for (const char* unit : {"em", "ex", "px", "pt", "pc", "cm", "mm", "in"}) {
    ReplaceAll(s, unit, "");
  }
  std::replace(s.begin(), s.end(), ',', '.');
  return s;
}

std::string SvgFloatToStr(double Value)
{
  if (Value == 0) {
    Value = 0; // no "-0"
  }
  std::array<char, 32> buf{};
  // Without a precision std::to_chars writes the shortest text that reads back as the same double.
  // That takes at most 24 characters, so the buffer suffices and the error code needs no test.
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), Value);
  return std::string(buf.data(), res.ptr);
}

// Objects.

void TSVGCustomObject::LoadFrom(const pugi::xml_node& ANode, const TSVGLoadContext&)
{
  if (const pugi::xml_attribute t = ANode.attribute("transform")) {
    // Handles the matrix form with its numbers parted by single spaces: "matrix(1 0 0 1 5 7)"
    // leaves six parts and moves by (5, 7). Parts after the sixth are ignored, and fewer than six
    // throw.
    std::string text = t.value();
    ReplaceAll(text, "matrix(", "");
    ReplaceAll(text, ")", "");
    const std::vector<std::string> parts = SplitAtSpaces(text);
    if (parts.size() < 6) {
      throw Failure("Преобразование не задано матрицей из шести чисел", t.value());
    }
    double v[6];
    for (size_t i = 0; i < 6; ++i) {
      v[i] = SvgStrToFloat(parts[i]);
    }
    // x' = a x + c y + e, y' = b x + d y + f, in the row-vector convention.
    Transform = T2DMatrix{v[0], v[2], v[4], v[1], v[3], v[5]};
  }
  // Without an id the name set by the constructor stays, such as the default name of a group.
  if (const pugi::xml_attribute id = ANode.attribute("id")) {
    Name = id.value();
  }
  Color = SvgParseColor(ANode.attribute("stroke").value());
}

void TSVGCustomObject::SaveTo(pugi::xml_node ANode) const
{
  if (!Name.empty()) {
    ANode.append_attribute("id") = Name.c_str();
  }
  const T2DMatrix& m = Transform;
  const T2DMatrix& i = IdentityMatrix2D;
  // A matrix within 1e-10 of the identity is not written, which keeps rounding noise out of the
  // file.
  const bool identity = std::fabs(m.m11 - i.m11) < 1e-10 && std::fabs(m.m21 - i.m21) < 1e-10 &&
                        std::fabs(m.m31 - i.m31) < 1e-10 && std::fabs(m.m12 - i.m12) < 1e-10 &&
                        std::fabs(m.m22 - i.m22) < 1e-10 && std::fabs(m.m32 - i.m32) < 1e-10;
  if (!identity) {
    std::string s = "matrix(";
    // This order gives back a, b, c, d, e, f as LoadFrom expects them. The space after the last
    // number makes a seventh, empty part on reading, which LoadFrom ignores.
    for (const double v : {m.m11, m.m12, m.m21, m.m22, m.m31, m.m32}) {
      s += SvgFloatToStr(v) + " ";
    }
    s += ")";
    ANode.append_attribute("transform") = s.c_str();
  }
}

void TSVGLine::LoadFrom(const pugi::xml_node& ANode, const TSVGLoadContext& Context)
{
  TSVGCustomObject::LoadFrom(ANode, Context);
  ReadNumbers(ANode, {{"x1", &x1}, {"y1", &y1}, {"x2", &x2}, {"y2", &y2}});
}

void TSVGLine::SaveTo(pugi::xml_node ANode) const
{
  ANode.set_name("line");
  TSVGCustomObject::SaveTo(ANode);
  SetStroke(ANode, Color, false, true, false);
  WriteNumbers(ANode, {{"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}});
}

// Without the move the text holds the end point alone, and the line starts wherever the path
// already stands.
std::string TSVGLine::PathStr(bool AWithMove) const
{
  return (AWithMove ? "M" + P(x1, y1) : std::string()) + "L" + P(x2, y2);
}

void TSVGArc::SaveTo(pugi::xml_node ANode) const
{
  ANode.set_name("path");
  TSVGCustomObject::SaveTo(ANode);
  SetStroke(ANode, Color, true, true, true);
  ANode.append_attribute("d") = PathStr(true).c_str();
}

// The flags are kept as doubles and come out as "0" or "1" when they hold those values. Radii of
// 5, no rotation, flags 0 and 1 and the end (6, 0) give "A5,5 0 0,1 6,0".
std::string TSVGArc::PathStr(bool AWithMove) const
{
  return (AWithMove ? "M" + P(StartP.x, StartP.y) : std::string()) + "A" + P(rx, ry) + " " +
         SvgFloatToStr(x_axis_rotation) + " " + P(large_arc_flag, sweep_flag) + " " + P(EndP.x, EndP.y);
}

void TSVGCircle::LoadFrom(const pugi::xml_node& ANode, const TSVGLoadContext& Context)
{
  TSVGCustomObject::LoadFrom(ANode, Context);
  ReadNumbers(ANode, {{"cx", &x}, {"cy", &y}, {"r", &r}});
}

void TSVGCircle::SaveTo(pugi::xml_node ANode) const
{
  ANode.set_name("circle");
  TSVGCustomObject::SaveTo(ANode);
  SetStroke(ANode, Color, true, false, false);
  WriteNumbers(ANode, {{"cx", x}, {"cy", y}, {"r", r}});
}

// The circle is drawn as two half arcs, because an SVG arc whose ends coincide draws nothing. For
// centre (10, 10) and r = 5 the text is "M10,10m-5,0a5,5 0 1,0 10,0a5,5 0 1,0 -10,0", which ends
// where the first arc began.
std::string TSVGCircle::PathStr() const
{
  const std::string rr = P(r, r);
  return "M" + P(x, y) + "m" + SvgFloatToStr(-r) + ",0" + "a" + rr + " 0 1,0 " + SvgFloatToStr(2 * r) + ",0" + "a" +
         rr + " 0 1,0 " + SvgFloatToStr(-2 * r) + ",0";
}

void TSVGRect::LoadFrom(const pugi::xml_node& ANode, const TSVGLoadContext& Context)
{
  TSVGCustomObject::LoadFrom(ANode, Context);
  ReadNumbers(ANode, {{"x", &x}, {"y", &y}, {"width", &width}, {"height", &height}});
}

void TSVGRect::SaveTo(pugi::xml_node ANode) const
{
  ANode.set_name("rect");
  TSVGCustomObject::SaveTo(ANode);
  SetStroke(ANode, Color, false, false, true);
  WriteNumbers(ANode, {{"x", x}, {"y", y}, {"width", width}, {"height", height}});
}

TSVGGroup::TSVGGroup() { Name = "Группа"; }

// The group takes ownership. The returned reference stays valid when more items are added, since
// the vector moves the pointers and not the objects.
TSVGCustomObject& TSVGGroup::Add(std::unique_ptr<TSVGCustomObject> Item)
{
  FItems.push_back(std::move(Item));
  return *FItems.back();
}

void TSVGGroup::LoadFrom(const pugi::xml_node& ANode, const TSVGLoadContext& Context)
{
  TSVGCustomObject::LoadFrom(ANode, Context);
  // Loading recurses once per level, so the limit bounds the use of the stack. Paths, polylines
  // and polygons come through here as well and count as a level.
  if (Context.Depth >= TSVGCustomImporter::MaxDepth) {
    throw ESVGError(TranslateText("Группы вложены глубже допустимого") + ": " +
                    std::to_string(TSVGCustomImporter::MaxDepth));
  }
  // The depth is raised in a copy, so siblings start from the same value. The copied CurveWork
  // pointer still leads to the one counter of the whole load.
  TSVGLoadContext inner = Context;
  ++inner.Depth;
  for (const pugi::xml_node child : ANode.children()) {
    if (child.type() != pugi::node_element) {
      continue;
    }
    const std::string name = ToLower(child.name());
    std::unique_ptr<TSVGCustomObject> item;
    bool isGroup = true;
    if (name == "g" || name == "symbol") {
      item = std::make_unique<TSVGGroup>();
    } else if (name == "path") {
      item = std::make_unique<TSVGPath>();
    } else if (name == "polyline") {
      item = std::make_unique<TSVGPolyline>();
    } else if (name == "polygon") {
      item = std::make_unique<TSVGPolygon>();
    } else {
      isGroup = false;
      if (name == "line") {
        item = std::make_unique<TSVGLine>();
      } else if (name == "circle") {
        item = std::make_unique<TSVGCircle>();
      } else if (name == "rect") {
        item = std::make_unique<TSVGRect>();
      } else {
        continue; // texts, images, definitions, styles
      }
    }
    // The item is loaded before it joins the list, so an exception leaves no half-read item in the
    // group.
    item->LoadFrom(child, inner);
    // Emptiness can be judged only after loading. The cast is valid because isGroup stays true
    // just for the classes derived from TSVGGroup.
    if (isGroup && static_cast<TSVGGroup&>(*item).Count() == 0) {
      continue;
    }
    FItems.push_back(std::move(item));
  }
}

void TSVGGroup::SaveTo(pugi::xml_node ANode) const
{
  if (!FWriteSubItems) {
    return;
  }
  ANode.set_name("g");
  TSVGCustomObject::SaveTo(ANode);
  SaveItems(ANode);
}

void TSVGGroup::SaveItems(pugi::xml_node ANode) const
{
  for (const auto& item : FItems) {
    const auto* group = dynamic_cast<const TSVGGroup*>(item.get());
    // Skipped before the child element is made; otherwise an empty group would leave an element in
    // the document.
    if (group != nullptr && group->Count() == 0) {
      continue;
    }
    // The item renames the element it is given.
    item->SaveTo(ANode.append_child("Temp"));
  }
}

TSVGPolyline::TSVGPolyline()
{
  Name = "Полилиния";
  FWriteSubItems = false;
}

void TSVGPolyline::LoadFrom(const pugi::xml_node& ANode, const TSVGLoadContext& Context)
{
  // The base call comes first because it sets Color, which the lines below take over.
  TSVGGroup::LoadFrom(ANode, Context);
  TSvgTokens t(ANode.attribute("points").value(), false);
  if (t.Empty()) {
    return;
  }
  const T2DPoint first = t.Point();
  T2DPoint prev = first;
  // Each point is joined to the one before it. For a polygon, "0,0 4,0 4,3" gives two lines here
  // and a third from (4,3) back to (0,0) below. An odd count of numbers makes Point throw.
  while (!t.Empty()) {
    const T2DPoint p = t.Point();
    FItems.push_back(std::make_unique<TSVGLine>(prev.x, prev.y, p.x, p.y, Color));
    prev = p;
  }
  if (FClosePath) {
    FItems.push_back(std::make_unique<TSVGLine>(prev.x, prev.y, first.x, first.y, Color));
  }
}

void TSVGPolyline::SaveTo(pugi::xml_node ANode) const
{
  ANode.set_name(FClosePath ? "polygon" : "polyline");
  TSVGCustomObject::SaveTo(ANode);
  SetStroke(ANode, Color, true, true, true);
  std::string points;
  bool first = true;
  for (const auto& item : FItems) {
    const auto* line = dynamic_cast<const TSVGLine*>(item.get());
    if (line == nullptr) {
      continue;
    }
    // The lines form a chain, so the first gives both its ends and each later one adds its end
    // alone.
    if (first) {
      points = P(line->x1, line->y1);
      first = false;
    }
    points += " " + P(line->x2, line->y2);
  }
  ANode.append_attribute("points") = points.c_str();
}

TSVGPolygon::TSVGPolygon()
{
  Name = "Полигон";
  FClosePath = true;
}

TSVGPath::TSVGPath()
{
  Name = "Путь";
  FWriteSubItems = false;
}

// Runs through the data with a current point and a current command, adding lines and arcs as
// items. In "M0 0L4 0 4 3z" the M sets cur and start, the L makes a line to (4,0), the next pair
// has no letter and so repeats the L to (4,3), and z adds the line back to (0,0).
void TSVGPath::LoadFrom(const pugi::xml_node& ANode, const TSVGLoadContext& Context)
{
  TSVGGroup::LoadFrom(ANode, Context);
  const std::string_view data = ANode.attribute("d").value();
  TSvgTokens t(data, true);
  T2DPoint cur{0, 0};
  T2DPoint start{0, 0};
  bool newSubpath = true;
  char cmd = 0;
  // The target is checked before the item is made, and cur moves last because the new line starts
  // from it.
  const auto line = [&](const T2DPoint& to) {
    FinitePoint(to, data);
    FItems.push_back(std::make_unique<TSVGLine>(cur.x, cur.y, to.x, to.y, Color));
    cur = to;
  };
  while (!t.Empty()) {
    t.SkipDelimiters();
    if (t.Empty()) {
      break;
    }
    // A letter replaces the command, while a number repeats the last one. Z takes no numbers, so
    // digits behind it would stay in the text and the loop would not end; leaving the loop
    // prevents that.
    if (IsPathCommandLetter(t.Peek())) {
      cmd = t.Peek();
      t.Skip();
    } else if (cmd == 0 || cmd == 'Z' || cmd == 'z') {
      // No command is there to read what follows: the rest of the data is skipped.
      break;
    }
    const bool rel = cmd >= 'a' && cmd <= 'z';
    // Taken once per pass, so all three points of a relative curve are measured from the curve's
    // start and not from one another.
    const T2DPoint base = rel ? cur : T2DPoint{0, 0};
    switch (cmd) {
    case 'M': case 'm': {
      cur = FinitePoint(base + t.Point(), data);
      if (newSubpath) {
        start = cur;
        newSubpath = false;
      }
      break;
    }
    case 'L': case 'l':
      line(base + t.Point());
      break;
    case 'H': case 'h':
      // One coordinate is read and the other kept. From (3, 4), "h5" leads to (8, 4) and "H5" to
      // (5, 4).
      line({base.x + t.Number(), cur.y});
      break;
    case 'V': case 'v':
      line({cur.x, base.y + t.Number()});
      break;
    case 'C': case 'c': {
      const T2DPoint p2 = FinitePoint(base + t.Point(), data);
      const T2DPoint p3 = FinitePoint(base + t.Point(), data);
      const T2DPoint p4 = FinitePoint(base + t.Point(), data);
      // A new object for each curve, since Curve appends to the points already held.
      TSVGCurveApproximation a;
      a.SetQuality(Context.Quality);
      a.Curve(cur.x, cur.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y);
      const auto& pts = a.Points();
      // The counter is shared by all paths of the load, which bounds their total and not just each
      // curve. The test comes after the curve is divided, so a single curve is held back by the
      // recursion limit instead. A null pointer means no limit.
      if (Context.CurveWork != nullptr) {
        *Context.CurveWork += a.Work();
        if (*Context.CurveWork > Context.MaxCurveWork) {
          throw ESVGError(TranslateText("Кривые файла требуют слишком много шагов деления") + ": " +
                          std::to_string(Context.MaxCurveWork));
        }
      }
      for (size_t i = 1; i < pts.size(); ++i) {
        FItems.push_back(std::make_unique<TSVGLine>(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, Color));
      }
      cur = p4;
      break;
    }
    case 'Z': case 'z':
      // When the last point already meets the start, no closing line of zero length is added.
      if (!PointsEqual2D(cur, start)) {
        FItems.push_back(std::make_unique<TSVGLine>(cur.x, cur.y, start.x, start.y, Color));
      }
      newSubpath = true;
      break;
    case 'A': case 'a': {
      auto arc = std::make_unique<TSVGArc>();
      arc->StartP = cur;
      arc->Color = Color;
      // The numbers must be read in this order, which is their order in the data. The radii keep
      // their signs here; SvgArcCenter takes the absolute values.
      arc->rx = t.Number();
      arc->ry = t.Number();
      arc->x_axis_rotation = t.Number();
      arc->large_arc_flag = t.Number();
      arc->sweep_flag = t.Number();
      arc->EndP = FinitePoint(base + t.Point(), data);
      // Has to precede the move on the next line, after which arc is null.
      cur = arc->EndP;
      FItems.push_back(std::move(arc));
      break;
    }
    default: // S, Q, T: their points are read and dropped
      t.Point();
      t.Point();
      break;
    }
  }
}

// Curves are written as the lines that LoadFrom made of them, as their control points are not
// kept.
void TSVGPath::SaveTo(pugi::xml_node ANode) const
{
  ANode.set_name("path");
  TSVGCustomObject::SaveTo(ANode);
  SetStroke(ANode, Color, true, true, true);
  std::string d;
  bool first = true;
  for (const auto& item : FItems) {
    if (const auto* line = dynamic_cast<const TSVGLine*>(item.get())) {
      d += line->PathStr(first);
    } else if (const auto* arc = dynamic_cast<const TSVGArc*>(item.get())) {
      d += arc->PathStr(first);
    } else {
      continue;
    }
    first = false;
  }
  if (WriteClose) {
    d += "z";
  }
  ANode.append_attribute("d") = d.c_str();
}

void TSVGRoot::LoadFrom(const pugi::xml_node& ANode, const TSVGLoadContext& Context)
{
  TSVGGroup::LoadFrom(ANode, Context);
  const pugi::xml_attribute width = ANode.attribute("width");
  const pugi::xml_attribute viewBox = ANode.attribute("viewBox");
  // Without all three attributes Scale keeps the value it had.
  if (!width || !ANode.attribute("height") || !viewBox) {
    return;
  }
  const double w = SvgStrToFloat(SvgStripUnits(width.value())) * SvgUnitFactor(width.value());
  const std::vector<std::string> parts = SplitAtSpaces(viewBox.value());
  if (parts.size() < 3) {
    throw Failure("В viewBox меньше трёх чисел", viewBox.value());
  }
  // File units per millimetre: a width of "210mm" or "21cm" with the viewBox "0 0 2100 2970" gives
  // 2100 / 210 = 10. A width of zero makes the quotient infinite or NaN, and a zero viewBox width
  // makes it 0; both are refused because the importer divides by Scale.
  const double scale = SvgStrToFloat(parts[2]) / w;
  if (!std::isfinite(scale) || scale == 0) {
    throw ESVGError(TranslateText("Ширина и viewBox не дают масштаба"));
  }
  Scale = scale;
}

void TSVGRoot::SaveTo(pugi::xml_node ANode) const
{
  ANode.set_name("svg");
  ANode.append_attribute("xmlns") = "http://www.w3.org/2000/svg";
  ANode.append_attribute("xml:space") = "preserve";
  ANode.append_attribute("version") = "1.0";
  ANode.append_attribute("style") = "shape-rendering:geometricPrecision; text-rendering:geometricPrecision; "
                                    "image-rendering:optimizeQuality; fill-rule:evenodd; clip-rule:evenodd";
  // Width and viewBox get the same numbers, so one file unit is one millimetre: corners (0, 0) and
  // (210, 297) give "210mm" and "0 0 210 297", which reads back as scale 1.
  const double w = G2.x - G1.x;
  const double h = G2.y - G1.y;
  ANode.append_attribute("width") = (SvgFloatToStr(w) + "mm").c_str();
  ANode.append_attribute("height") = (SvgFloatToStr(h) + "mm").c_str();
  ANode.append_attribute("viewBox") =
      (SvgFloatToStr(G1.x) + " " + SvgFloatToStr(G1.y) + " " + SvgFloatToStr(w) + " " + SvgFloatToStr(h)).c_str();
  TSVGCustomObject::SaveTo(ANode);
  // The items are written directly, because TSVGGroup::SaveTo would rename the root element to
  // "g".
  SaveItems(ANode);
}

// Curve approximation.

TSVGCurveApproximation::TSVGCurveApproximation() { SetQuality(SvgDefaultQuality); }

// Maps a quality of 0 to 100 to a squared distance in file units, falling steeply as quality
// rises: 0 gives 1000000100, 50 gives 3906350 and 100 gives 100. NaN passes through the clamp and
// is replaced by the default afterwards.
void TSVGCurveApproximation::SetQuality(double Q)
{
  FQuality = std::clamp(Q, 0.0, 100.0);
  if (std::isnan(Q)) {
    FQuality = SvgDefaultQuality;
  }
  const double u = 1 - FQuality / 100;
  FDistanceTolerance = std::pow(u, 8) * 1000000000.0 + 100;
}

// Adds the two ends itself, as the recursion supplies inner points alone. Points are appended, so
// a second call on the same object continues the list.
void TSVGCurveApproximation::Curve(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                   double y4)
{
  FPoints.push_back({x1, y1});
  RecursiveBezier(x1, y1, x2, y2, x3, y3, x4, y4, 0);
  FPoints.push_back({x4, y4});
}

namespace {

// An absolute difference of directions folded into 0..pi.
double AngleDiff(double a, double b)
{
  // Both angles come from atan2, so they differ by at most 2 pi. Directions 3 and -3 differ by 6,
  // which folds to about 0.283.
  double d = std::fabs(a - b);
  if (d >= std::numbers::pi) {
    d = 2 * std::numbers::pi - d;
  }
  return d;
}

} // namespace

// Halves the curve by de Casteljau's method until a piece is flat enough, then adds a point for
// it. Control points (0,0), (0,4), (4,4), (4,0) give x123 = (1,3), x234 = (3,3) and the split
// point (2,3), each named here by its x variable.
void TSVGCurveApproximation::RecursiveBezier(double x1, double y1, double x2, double y2, double x3, double y3,
                                             double x4, double y4, int Level)
{
  ++FWork;
  // With a limit of M the calls reach level M + 1 at most, so one curve costs no more than 2^(M+2)
  // - 1 of them. A piece cut off here adds no point, and a straight line bridges it.
  if (Level > std::min(FCurveRecursionLimit, MaxUsefulLevel)) {
    return;
  }
  const double x12 = Mid(x1, x2), y12 = Mid(y1, y2);
  const double x23 = Mid(x2, x3), y23 = Mid(y2, y3);
  const double x34 = Mid(x3, x4), y34 = Mid(y3, y4);
  const double x123 = Mid(x12, x23), y123 = Mid(y12, y23);
  const double x234 = Mid(x23, x34), y234 = Mid(y23, y34);
  const double x1234 = Mid(x123, x234), y1234 = Mid(y123, y234);
  // The whole curve is halved before any flatness test. If both halves then pass with their middle
  // points, Curve holds four points, which make three lines.
  if (Level > 0) {
    const double dx = x4 - x1, dy = y4 - y1;
    // d2 and d3 are the distances of the inner control points from the chord, multiplied by the
    // chord's length. That is why the squares below are compared with T * chord2: no division is
    // needed, and a chord of zero length does no harm.
    const double d2 = std::fabs((x2 - x4) * dy - (y2 - y4) * dx);
    const double d3 = std::fabs((x3 - x4) * dy - (y3 - y4) * dx);
    const double T = FDistanceTolerance;
    const double A = FAngleTolerance;
    const double e = FCurveCollinearityEpsilon;
    const double K = FCuspLimit;
    const double chord2 = dx * dx + dy * dy;
    const auto add = [this](double x, double y) { FPoints.push_back({x, y}); };
    if (d2 > e && d3 > e) {
      if ((d2 + d3) * (d2 + d3) <= T * chord2) {
        // An angle tolerance below the epsilon switches the angle tests off, and flatness alone
        // decides. Otherwise a flat piece must also turn by less than A, or it is divided further.
        if (A < FCurveAngleToleranceEpsilon) {
          add(x1234, y1234);
          return;
        }
        const double a23 = std::atan2(y3 - y2, x3 - x2);
        const double da1 = AngleDiff(a23, std::atan2(y2 - y1, x2 - x1));
        const double da2 = AngleDiff(std::atan2(y4 - y3, x4 - x3), a23);
        if (da1 + da2 < A) {
          add(x1234, y1234);
          return;
        }
        // A cusp limit of 0 disables this test. Otherwise a turn sharper than K puts the control
        // point itself into the result and ends the division there.
        if (K != 0) {
          if (da1 > K) {
            add(x2, y2);
            return;
          }
          if (da2 > K) {
            add(x3, y3);
            return;
          }
        }
      }
    } else if (d2 <= e && d3 > e) {
      if (d3 * d3 <= T * chord2) {
        if (A < FCurveAngleToleranceEpsilon) {
          add(x1234, y1234);
          return;
        }
        const double da1 = AngleDiff(std::atan2(y4 - y3, x4 - x3), std::atan2(y3 - y2, x3 - x2));
        if (da1 < A) {
          add(x2, y2);
          add(x3, y3);
          return;
        }
        if (K != 0 && da1 > K) {
          add(x3, y3);
          return;
        }
      }
    } else if (d2 > e && d3 <= e) {
      if (d2 * d2 <= T * chord2) {
        if (A < FCurveAngleToleranceEpsilon) {
          add(x1234, y1234);
          return;
        }
        const double da1 = AngleDiff(std::atan2(y3 - y2, x3 - x2), std::atan2(y2 - y1, x2 - x1));
        if (da1 < A) {
          add(x2, y2);
          add(x3, y3);
          return;
        }
        if (K != 0 && da1 > K) {
          add(x2, y2);
          return;
        }
      }
    } else if (d2 <= e && d3 <= e) {
      // All four points lie on one line, or the ends coincide, which makes d2 and d3 zero.
      // Distance from the chord says nothing then, so the curve's middle is compared with the
      // middle of the chord.
      const double mx = x1234 - Mid(x1, x4);
      const double my = y1234 - Mid(y1, y4);
      if (mx * mx + my * my <= T) {
        add(x1234, y1234);
        return;
      }
    }
  }
  // The first half must come before the second, since the points are stored in the order in which
  // they are found. Both halves share the split point.
  RecursiveBezier(x1, y1, x12, y12, x123, y123, x1234, y1234, Level + 1);
  RecursiveBezier(x1234, y1234, x234, y234, x34, y34, x4, y4, Level + 1);
}

// The importer's reading.

TSVGCustomImporter::TSVGCustomImporter() : FSVGRoot(std::make_unique<TSVGRoot>()) {}

TSVGCustomImporter::~TSVGCustomImporter() = default;

// Expects FDoc to be parsed already. The tree is replaced after the parse check, so a text that is
// not XML leaves the previous tree and list in place; a later failure leaves the new tree as far
// as it was read.
bool TSVGCustomImporter::ReadDocument(const pugi::xml_parse_result& Parsed)
{
  try {
    if (!Parsed) {
      throw ESVGError(TranslateText("Не документ XML") + ": " + Parsed.description());
    }
    FSVGRoot = std::make_unique<TSVGRoot>();
    FList.Clear();
    size_t curveWork = 0;
    TSVGLoadContext context;
    context.Quality = Quality;
    // The counter is a local variable, so the context must not be used after this function
    // returns.
    context.CurveWork = &curveWork;
    context.MaxCurveWork = MaxCurveWork;
    FSVGRoot->LoadFrom(FDoc.document_element(), context);
    Import();
    FError.clear();
    return true;
  } catch (const std::exception& e) {
    FError = e.what();
    return false;
  }
}

bool TSVGCustomImporter::LoadFromFile(const std::string& AFileName)
{
  const pugi::xml_parse_result parsed = FDoc.load_file(AFileName.c_str());
  const bool ok = ReadDocument(parsed);
  if (!ok) {
    // ReadDocument does not know the file's name, so it is put in front of the message here.
    FError = AFileName + ": " + FError;
  }
  return ok;
}

bool TSVGCustomImporter::LoadFromBuffer(const void* Data, size_t Size)
{
  // pugixml's load_buffer works on a copy, so the caller may release Data after the call.
  return ReadDocument(FDoc.load_buffer(Data, Size));
}

void TSVGCustomImporter::SaveToDocument(pugi::xml_document& Doc) const
{
  // Whatever the document held before is dropped, which leaves the svg element as its single root.
  Doc.reset();
  FSVGRoot->SaveTo(Doc.append_child("svg"));
}
