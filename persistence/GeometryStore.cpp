/*
 * Converts 3D records to and from XBS nodes, XML elements and little-endian byte streams. The XBS
 * and XML routines build on a few scalar helpers, so a plane is stored as a vector with one more
 * value beside it. Tree readers put zero or a default in place of absent data. The stream routines
 * write no names or tags, so values must be read back in exactly the order in which they were
 * written.
 */
#include "persistence/GeometryStore.h"

#include "geometry/Routines3D.h"
#include "persistence/TextCodecs.h"
#include "persistence/Variant.h"
#include "platform/LittleEndian.h"

#include <algorithm>

namespace {

double ReadValue(const TXBSNode* Node, std::string_view Name) { return Node ? Node->ReadFloat(Name) : 0.0; }

// pugixml takes zero-terminated names, which a string_view does not promise, so the name is copied
// first.
std::string NameOf(std::string_view Name) { return std::string(Name); }

// An absent child and a text that is no number both end as 0, so a caller cannot tell them from a
// stored zero.
double ReadXmlValue(pugi::xml_node Node, const char* Name)
{
  const pugi::xml_node child = Node.child(Name);
  double value = 0;
  if (!child || !TryStrToFloat(child.text().get(), value))
    return 0;
  return value;
}

// Reuses a child of that name, so writing the same element twice updates the number instead of
// adding a second child that readers would never reach.
void WriteXmlValue(pugi::xml_node Node, const char* Name, double Value)
{
  pugi::xml_node child = Node.child(Name);
  if (!child)
    child = Node.append_child(Name);
  child.text().set(FloatToStrPrec(Value, 8).c_str());
}

} // namespace

void WriteVectorToXBS(TXBSNode& Node, const TVector3d& V)
{
  Node.WriteFloat("x", V.x);
  Node.WriteFloat("y", V.y);
  Node.WriteFloat("z", V.z);
}

TVector3d ReadVectorFromXBS(const TXBSNode* Node)
{
  return {ReadValue(Node, "x"), ReadValue(Node, "y"), ReadValue(Node, "z")};
}

void WriteVectorToXBSChild(TXBSNode& Node, std::string_view Name, const TVector3d& V)
{
  WriteVectorToXBS(*Node.NodeNew(Name), V);
}

TVector3d ReadVectorFromXBSChild(const TXBSNode* Node, std::string_view Name)
{
  const TXBSNode* child = Node ? Node->FindNode(Name) : nullptr;
  return child ? ReadVectorFromXBS(child) : ZeroVector;
}

// The reader must pass the same Default, because a vector left out here comes back as whatever
// default ReadVectorFromXBSDef is given.
void WriteVectorToXBSDef(TXBSNode& Node, std::string_view Name, const TVector3d& V, const TVector3d& Default)
{
  if (!VectorsEqual(V, Default))
    WriteVectorToXBSChild(Node, Name, V);
}

TVector3d ReadVectorFromXBSDef(const TXBSNode* Node, std::string_view Name, const TVector3d& Default)
{
  const TXBSNode* child = Node ? Node->FindNode(Name) : nullptr;
  // Default stands in only for a wholly absent child. A child holding just "x" = 5 gives (5, 0,
  // 0), whatever y and z Default has.
  return child ? ReadVectorFromXBS(child) : Default;
}

void WritePlaneToXBS(TXBSNode& Node, std::string_view Name, const TPlane& Plane)
{
  TXBSNode* child = Node.NodeNew(Name);
  WriteVectorToXBS(*child, Plane.N);
  child->WriteFloat("d", Plane.d);
}

// With a null node both parts read as zero, so the normal is the zero vector; ReadPlaneFromXml
// returns the plane z = 0 in that case.
TPlane ReadPlaneFromXBS(const TXBSNode* Node)
{
  TPlane plane;
  plane.N = ReadVectorFromXBS(Node);
  plane.d = ReadValue(Node, "d");
  return plane;
}

void WriteQuaternionToXBS(TXBSNode& Node, std::string_view Name, const TQuaternion& Q)
{
  TXBSNode* child = Node.NodeNew(Name);
  WriteVectorToXBS(*child, Q.ImagPart);
  child->WriteFloat("q", Q.RealPart);
}

TQuaternion ReadQuaternionFromXBS(const TXBSNode* Node, std::string_view Name)
{
  const TXBSNode* child = Node ? Node->FindNode(Name) : nullptr;
  if (!child)
    return IdentityQuaternion;
  TQuaternion q;
  q.ImagPart = ReadVectorFromXBS(child);
  q.RealPart = child->ReadFloat("q");
  return q;
}

void WriteMatrixToXBS(TXBSNode& Node, std::string_view Name, const TMatrix4& M)
{
  uint8_t bytes[128];
  // Row by row, 8 bytes a value: M[1][2] goes to offset 8 * (4 * 1 + 2) = 48, and M[3][3] fills
  // the last bytes, 120 to 127. ReadMatrixFromXBS relies on the same formula.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      PutLE(bytes + 8 * (4 * r + c), M[r][c]);
  Node.WriteData(Name, bytes, sizeof bytes);
}

TMatrix4 ReadMatrixFromXBS(const TXBSNode* Node, std::string_view Name)
{
  const TXBSNode* child = Node ? Node->FindNode(Name) : nullptr;
  if (!child)
    return IdentityMatrix;
  uint8_t bytes[128];
  child->GetData(bytes, sizeof bytes);
  TMatrix4 m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      m[r][c] = GetLE<double>(bytes + 8 * (4 * r + c));
  return m;
}

TVector3d ReadVectorFromXml(pugi::xml_node Node)
{
  return {ReadXmlValue(Node, "x"), ReadXmlValue(Node, "y"), ReadXmlValue(Node, "z")};
}

TVector3d ReadVectorFromXmlChild(pugi::xml_node Node, std::string_view Name)
{
  const pugi::xml_node child = Node.child(NameOf(Name).c_str());
  return child ? ReadVectorFromXml(child) : ZeroVector;
}

void WriteVectorToXmlChild(pugi::xml_node Node, std::string_view Name, const TVector3d& V)
{
  // Appends a new element on each call, even if one of that name exists; ReadVectorFromXmlChild
  // would then still find the first.
  pugi::xml_node child = Node.append_child(NameOf(Name).c_str());
  WriteXmlValue(child, "x", V.x);
  WriteXmlValue(child, "y", V.y);
  WriteXmlValue(child, "z", V.z);
}

TPlane ReadPlaneFromXml(pugi::xml_node Node)
{
  if (!Node)
    return TPlane{ZAxis, 0};
  TPlane plane;
  plane.N = ReadVectorFromXml(Node);
  plane.d = ReadXmlValue(Node, "d");
  return plane;
}

void WritePlaneToXml(pugi::xml_node Node, const TPlane& Plane)
{
  WriteXmlValue(Node, "x", Plane.N.x);
  WriteXmlValue(Node, "y", Plane.N.y);
  WriteXmlValue(Node, "z", Plane.N.z);
  WriteXmlValue(Node, "d", Plane.d);
}

// The planes become children with an empty name, so their order in the node is all that identifies
// them; LoadFromXBS reads them by index.
void SaveToXBS(const TPlaneList& List, TXBSNode* Node)
{
  if (Node == nullptr)
    return;
  for (const TPlane& plane : List)
    WritePlaneToXBS(*Node, "", plane);
}

void LoadFromXBS(TPlaneList& List, const TXBSNode* Node)
{
  // Emptied before the null check, so loading from no node gives an empty list rather than leaving
  // the old planes.
  List.Clear();
  if (Node == nullptr)
    return;
  for (int i = 0; i < Node->Count(); ++i)
    List.Add(ReadPlaneFromXBS(Node->GetNode(i)));
}

void SaveToXml(const TPlaneList& List, pugi::xml_node Node)
{
  if (!Node)
    return;
  for (const TPlane& plane : List)
    WritePlaneToXml(Node.append_child("Plane"), plane);
}

void LoadFromXml(TPlaneList& List, pugi::xml_node Node)
{
  List.Clear();
  if (!Node)
    return;
  // Comments and text between the elements are skipped. The element name is not checked, so any
  // child element is read as a plane.
  for (pugi::xml_node child = Node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element)
      List.Add(ReadPlaneFromXml(child));
}

uint8_t ReadStreamByte(TStream& S)
{
  uint8_t b;
  S.ReadBuffer(&b, 1);
  return b;
}

void WriteStreamByte(TStream& S, uint8_t B) { S.WriteBuffer(&B, 1); }

int32_t ReadStreamInteger(TStream& S)
{
  uint8_t b[4];
  S.ReadBuffer(b, 4);
  return GetLE<int32_t>(b);
}

void WriteStreamInteger(TStream& S, int32_t I)
{
  uint8_t b[4];
  PutLE(b, I);
  S.WriteBuffer(b, 4);
}

void ReadStreamVector(TStream& S, TVector3d& V)
{
  uint8_t b[24];
  S.ReadBuffer(b, 24);
  V = {GetLE<double>(b), GetLE<double>(b + 8), GetLE<double>(b + 16)};
}

void WriteStreamVector(TStream& S, const TVector3d& V)
{
  uint8_t b[24];
  PutLE(b, V.x);
  PutLE(b + 8, V.y);
  PutLE(b + 16, V.z);
  S.WriteBuffer(b, 24);
}

std::string ReadStreamString(TStream& S)
{
  const int32_t count = ReadStreamInteger(S);
  if (count <= 0)
    return {};
  // A count the stream cannot hold is damage: nothing is allocated for it.
  const int64_t size = S.GetSize();
  // Widened to 64 bits because a large count times 2 would overflow an int32_t. With 8 bytes left,
  // a count of 5 needs 10 and is refused. A negative size skips this test.
  if (size >= 0 && int64_t(count) * 2 > size - S.GetPosition())
    RaiseStreamReadError();
  std::u16string units;
  // At most 524,288 units, or 1 MiB, are read at a time. If the stream gave no size and the count
  // is damaged, memory grows only as bytes really arrive, not by the full count at once.
  constexpr size_t Chunk = 1 << 19;
  for (size_t done = 0; done < static_cast<size_t>(count);) {
    const size_t n = std::min(Chunk, static_cast<size_t>(count) - done);
    std::string bytes(2 * n, '\0');
    S.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    for (size_t i = 0; i < n; ++i)
      units += GetLE<char16_t>(bytes.data() + 2 * i);
    done += n;
  }
  return Utf16ToUtf8(units);
}

// The count is in UTF-16 units, not in UTF-8 bytes or characters: "é" is two bytes in Text but
// counts 1, and a character outside the basic plane counts 2.
void WriteStreamString(TStream& S, std::string_view Text)
{
  const std::u16string units = Utf8ToUtf16(Text);
  WriteStreamInteger(S, static_cast<int32_t>(units.size()));
  std::string bytes(units.size() * 2, '\0');
  for (size_t i = 0; i < units.size(); ++i)
    PutLE(bytes.data() + 2 * i, units[i]);
  S.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}
