#include "persistence/ContourStore.h"

#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "geometry/ElemList2D.h"
#include "persistence/ExStream.h"
#include "persistence/Stream.h"
#include "persistence/Variant.h"
#include "persistence/XBSNode.h"

namespace {

// Element codes of the tagged-stream and XBS forms.
enum TElemCode : uint8_t {
  ecLine = 16,
  ecCircle = 17,  // Dir false
  ecArc = 18,
  ecEllipse = 19,
  ecCircleDir = 20,  // Dir true
  ecList = 32,
};

// XBS form: set in a code byte when a colour record follows it. Never written (colours
// go into the colour block after the elements), but accepted on reading.
constexpr uint8_t ColorRecordFlag = 0x80;
// The colour record: Int32 colour, then 16 bytes that carry nothing.
constexpr size_t ColorRecordPadding = 16;

// Real contours nest two or three deep. Deeper nesting is refused by the writers and
// raises on reading, so that no reader or destructor recurses without bound and no
// reader drops the elements after it.
constexpr int MaxNesting = 256;

const char* const NestingTooDeep = "Contour nested deeper than 256 lists";

// The code of an element, or 0 for what the forms do not carry.
uint8_t ElemCode(const T2DElement* e)
{
  if (!e)
    return 0;
  switch (e->ElType()) {
  case etLine:
    return ecLine;
  case etArc:
    return ecArc;
  case etCircle:
    return e->AsCircle().Dir ? ecCircleDir : ecCircle;
  case etEllipse:
    return ecEllipse;
  case etList:
    return ecList;
  default:
    return 0;
  }
}

// Elements the forms carry, in list order; empty slots and unknown types are left out.
std::vector<const T2DElement*> Storable(const T2DElemList& list)
{
  std::vector<const T2DElement*> out;
  for (int i = 0; i < list.Count(); ++i)
    if (ElemCode(list.GetObjects(i)))
      out.push_back(list.GetObjects(i));
  return out;
}

// True when lists nest below List more than Levels deep. Looks no deeper than that, so
// it stays bounded on any chain.
bool NestsDeeper(const T2DElemList& list, int levels)
{
  for (int i = 0; i < list.Count(); ++i) {
    const T2DElement* e = list.GetObjects(i);
    if (e && e->IsList() && (levels == 0 || NestsDeeper(e->AsList(), levels - 1)))
      return true;
  }
  return false;
}

// --- XML ------------------------------------------------------------------------------

std::string FloatText(double v, int digits)
{
  char buf[64];
  const auto r = digits > 0 ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits)
                            : std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

void XmlWriteFloat(pugi::xml_node& node, const char* name, double v, const TXmlWriteSettings& s)
{
  if (v != 0 || s.WriteDefaultValues)
    node.append_child(name).text().set(FloatText(v, s.FloatSignificantDigits).c_str());
}

void XmlWriteBool(pugi::xml_node& node, const char* name, bool v, const TXmlWriteSettings& s)
{
  if (v || s.WriteDefaultValues)
    node.append_child(name).text().set(v ? "Y" : "N");
}

double XmlReadFloat(const pugi::xml_node& node, const char* name)
{
  double v = 0;
  const pugi::xml_node c = node.child(name);
  if (!c || !TryStrToFloat(c.text().get(), v))
    return 0;
  return v;
}

// True when the text begins with T or Y, in either case.
bool XmlReadBool(const pugi::xml_node& node, const char* name)
{
  const char first = node.child(name).text().get()[0];
  return first == 'T' || first == 't' || first == 'Y' || first == 'y';
}

T2DPoint XmlReadPoint(const pugi::xml_node& node, const char* x, const char* y)
{
  return {XmlReadFloat(node, x), XmlReadFloat(node, y)};
}

// --- element fields, shared by the tagged-stream and XBS forms -----------------------

// Writes the fields of a line, circle, arc or ellipse in their stored order.
template <class Out>
void WriteFields(Out& w, const T2DElement& e)
{
  switch (e.ElType()) {
  case etLine:
    w.Point(e.AsLine().Pos1);
    w.Point(e.AsLine().Pos2);
    break;
  case etCircle:
    w.Point(e.AsCircle().Center);
    w.Double(e.AsCircle().CirRadius);
    break;
  case etArc:
    w.Point(e.AsArc().Center);
    w.Point(e.AsArc().Pos1);
    w.Point(e.AsArc().Pos2);
    w.Bool(e.AsArc().ArcDir);
    break;
  case etEllipse:
    w.Point(e.AsEllipse().Center);
    w.Double(e.AsEllipse().MajorRadius);
    w.Double(e.AsEllipse().MinorRadius);
    w.Double(e.AsEllipse().MajorAxisAngle);
    break;
  default:
    break;
  }
}

// For the code of a line, circle, arc or ellipse: a new element appended to List (before
// its fields are read, so that List keeps it when they fail) and filled. Nullptr for
// any other code.
template <class In>
T2DElement* ReadElement(In& r, uint8_t code, T2DElemList& list)
{
  switch (code) {
  case ecLine: {
    auto* e = new T2DLine;
    list.Add(e);
    e->Pos1 = r.Point();
    e->Pos2 = r.Point();
    return e;
  }
  case ecCircle:
  case ecCircleDir: {
    auto* e = new T2DCircle;
    list.Add(e);
    e->Dir = code == ecCircleDir;
    e->Center = r.Point();
    e->CirRadius = r.Double();
    return e;
  }
  case ecArc: {
    auto* e = new T2DArc;
    list.Add(e);
    e->Center = r.Point();
    e->Pos1 = r.Point();
    e->Pos2 = r.Point();
    e->ArcDir = r.Bool();
    return e;
  }
  case ecEllipse: {
    auto* e = new T2DEllipse;
    list.Add(e);
    e->Center = r.Point();
    e->MajorRadius = r.Double();
    e->MinorRadius = r.Double();
    e->MajorAxisAngle = r.Double();
    return e;
  }
  default:
    return nullptr;
  }
}

// --- tagged stream --------------------------------------------------------------------

struct TStreamOut {
  TExStream& S;
  void Point(const T2DPoint& p) { S.WritePoint(p); }
  void Double(double v) { S.WriteDouble(v); }
  void Bool(bool v) { S.WriteBool(v); }
};

struct TStreamIn {
  TExStream& S;
  T2DPoint Point() { return S.ReadPoint(); }
  double Double() { return S.ReadDouble(); }
  bool Bool() { return S.ReadBool(); }
};

void SaveToStream(TExStream& s, const T2DElemList& list)
{
  const std::vector<const T2DElement*> elems = Storable(list);
  s.WriteInteger(static_cast<int32_t>(elems.size()));
  TStreamOut out{s};
  for (const T2DElement* e : elems) {
    s.WriteByte(ElemCode(e));
    if (e->IsList())
      SaveToStream(s, e->AsList());
    else
      WriteFields(out, *e);
  }
}

int LoadFromStream(TExStream& s, T2DElemList& list, int depth)
{
  TStreamIn in{s};
  const int32_t n = s.ReadInteger();
  for (int32_t k = 0; k < n; ++k) {
    const uint8_t code = s.ReadByte();
    if (ReadElement(in, code, list))
      continue;
    if (code != ecList)
      return n - k;
    if (depth >= MaxNesting)
      throw ERWError(NestingTooDeep);
    auto* e = new T2DElemList;
    list.Add(e);
    // The nested list's own result is not examined.
    LoadFromStream(s, *e, depth + 1);
  }
  return 0;
}

// --- XBS raw data ---------------------------------------------------------------------

class TRawWriter {
public:
  void Byte(uint8_t v) { FData.push_back(v); }
  void Int32(int32_t v) { Put(&v, 4); }
  void Double(double v) { Put(&v, 8); }
  void Point(const T2DPoint& p)
  {
    Double(p.x);
    Double(p.y);
  }
  void Bool(bool v) { Byte(v ? 1 : 0); }
  const std::vector<uint8_t>& Data() const { return FData; }

private:
  void Put(const void* p, size_t n)
  {
    const auto* b = static_cast<const uint8_t*>(p);
    FData.insert(FData.end(), b, b + n);
  }
  std::vector<uint8_t> FData;
};

class TRawReader {
public:
  explicit TRawReader(TXBSBytes data) : FData(data) {}
  size_t Left() const { return FData.size() - FPos; }
  uint8_t Byte()
  {
    uint8_t v;
    Get(&v, 1);
    return v;
  }
  int32_t Int32()
  {
    int32_t v;
    Get(&v, 4);
    return v;
  }
  double Double()
  {
    double v;
    Get(&v, 8);
    return v;
  }
  T2DPoint Point()
  {
    const double x = Double();
    return {x, Double()};
  }
  bool Bool() { return Byte() != 0; }
  void Skip(size_t n)
  {
    if (n > Left())
      RaiseStreamReadError();
    FPos += n;
  }

private:
  void Get(void* p, size_t n)
  {
    if (n > Left())
      RaiseStreamReadError();
    std::memcpy(p, FData.data() + FPos, n);
    FPos += n;
  }
  TXBSBytes FData;
  size_t FPos = 0;
};

// Writes one list's elements; Colored is set when any of them, at any depth, has a
// colour.
void SaveToXBS(TRawWriter& w, const std::vector<const T2DElement*>& elems, bool& colored)
{
  w.Int32(static_cast<int32_t>(elems.size()));
  for (const T2DElement* e : elems) {
    w.Byte(ElemCode(e));
    if (e->Color() != ElementNoColor)
      colored = true;
    if (e->IsList())
      SaveToXBS(w, Storable(e->AsList()), colored);
    else
      WriteFields(w, *e);
  }
}

// Reads one list's elements; those appended are added to Appended (top level only).
// False when an unknown code ended this list or a nested one early.
bool LoadFromXBS(TRawReader& r, T2DElemList& list, int depth, std::vector<T2DElement*>* appended)
{
  bool complete = true;
  const int32_t n = r.Int32();
  for (int32_t k = 0; k < n; ++k) {
    uint8_t code = r.Byte();
    TColor color = ElementNoColor;
    if (code & ColorRecordFlag) {
      color = r.Int32();
      r.Skip(ColorRecordPadding);
      code &= ~ColorRecordFlag;
    }
    T2DElement* added = ReadElement(r, code, list);
    if (!added) {
      if (code != ecList)
        return false;
      if (depth >= MaxNesting)
        throw EReadError(NestingTooDeep);
      auto* sub = new T2DElemList;
      added = sub;
      list.Add(sub);
      // A nested list that ends early leaves the outer one to go on from there.
      if (!LoadFromXBS(r, *sub, depth + 1, nullptr))
        complete = false;
    }
    added->SetColor(color);
    if (appended)
      appended->push_back(added);
  }
  return complete;
}

}  // namespace

// --- XML ------------------------------------------------------------------------------

void LoadElemListFromXml(const pugi::xml_node& Node, T2DElemList& List, bool Clear)
{
  if (Clear)
    List.Clear();
  if (!Node)
    return;
  for (pugi::xml_node c = Node.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element)
      continue;
    const std::string_view name = c.name();
    if (name == "L") {
      auto* e = new T2DLine;
      e->Pos1 = XmlReadPoint(c, "x1", "y1");
      e->Pos2 = XmlReadPoint(c, "x2", "y2");
      List.Add(e);
    } else if (name == "C") {
      auto* e = new T2DCircle;
      e->Center = XmlReadPoint(c, "x", "y");
      e->CirRadius = XmlReadFloat(c, "Rad");
      List.Add(e);
    } else if (name == "A") {
      auto* e = new T2DArc;
      e->Center = XmlReadPoint(c, "Cx", "Cy");
      e->Pos1 = XmlReadPoint(c, "x1", "y1");
      e->Pos2 = XmlReadPoint(c, "x2", "y2");
      e->ArcDir = XmlReadBool(c, "Dir");
      List.Add(e);
    }
  }
}

void SaveElemListToXml(pugi::xml_node& Node, const T2DElemList& List, const TXmlWriteSettings& Settings)
{
  for (int i = 0; i < List.Count(); ++i) {
    const T2DElement* e = List.GetObjects(i);
    if (!e)
      continue;
    if (e->IsLine()) {
      pugi::xml_node c = Node.append_child("L");
      XmlWriteFloat(c, "x1", e->AsLine().Pos1.x, Settings);
      XmlWriteFloat(c, "y1", e->AsLine().Pos1.y, Settings);
      XmlWriteFloat(c, "x2", e->AsLine().Pos2.x, Settings);
      XmlWriteFloat(c, "y2", e->AsLine().Pos2.y, Settings);
    } else if (e->IsArc()) {
      const T2DArc& a = e->AsArc();
      pugi::xml_node c = Node.append_child("A");
      XmlWriteFloat(c, "Cx", a.Center.x, Settings);
      XmlWriteFloat(c, "Cy", a.Center.y, Settings);
      XmlWriteFloat(c, "x1", a.Pos1.x, Settings);
      XmlWriteFloat(c, "y1", a.Pos1.y, Settings);
      XmlWriteFloat(c, "x2", a.Pos2.x, Settings);
      XmlWriteFloat(c, "y2", a.Pos2.y, Settings);
      XmlWriteBool(c, "Dir", a.ArcDir, Settings);
    } else if (e->IsCircle()) {
      pugi::xml_node c = Node.append_child("C");
      XmlWriteFloat(c, "x", e->AsCircle().Center.x, Settings);
      XmlWriteFloat(c, "y", e->AsCircle().Center.y, Settings);
      XmlWriteFloat(c, "Rad", e->AsCircle().CirRadius, Settings);
    }
  }
}

// --- tagged stream --------------------------------------------------------------------

int LoadElemListFromStream(TExStream& Stream, T2DElemList& List, bool Clear)
{
  if (Clear)
    List.Clear();
  return LoadFromStream(Stream, List, 0);
}

void SaveElemListToStream(TExStream& Stream, const T2DElemList& List)
{
  // Checked before anything is written, so the stream holds no half of a contour.
  if (NestsDeeper(List, MaxNesting))
    throw ERWError(NestingTooDeep);
  SaveToStream(Stream, List);
}

// --- XBS raw data ---------------------------------------------------------------------

void LoadElemListFromXBS(const TXBSNode* Node, T2DElemList& List, bool Clear)
{
  if (Clear)
    List.Clear();
  if (!Node || Node->GetDataSize() <= 4)
    return;
  TRawReader r(Node->Data());
  std::vector<T2DElement*> appended;
  // After an unknown code the rest of the data is not known to be a colour block.
  if (!LoadFromXBS(r, List, 0, &appended))
    return;
  // A colour block after the elements holds the colours of the top-level elements this
  // reading appended, in order; elements the block does not reach keep theirs.
  for (T2DElement* e : appended) {
    if (r.Left() < 4)
      break;
    e->SetColor(r.Int32());
  }
}

void SaveElemListToXBS(TXBSNode& Node, const T2DElemList& List)
{
  if (NestsDeeper(List, MaxNesting))
    throw EWriteError(NestingTooDeep);
  TRawWriter w;
  const std::vector<const T2DElement*> elems = Storable(List);
  bool colored = false;
  SaveToXBS(w, elems, colored);
  // Only the top-level elements' colours are stored, one for each element written.
  if (colored)
    for (const T2DElement* e : elems)
      w.Int32(e->Color());
  Node.SetData(w.Data().data(), w.Data().size());
}
