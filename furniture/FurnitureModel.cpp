/*
 * Keeps the descriptive data and fitting parameters of a furniture article, copies them onto a
 * fastener and stores them in two forms, XBS nodes and XML. Each save method has a load method
 * that must use the same keys and defaults. The XBS form is the fuller one, and its reader also
 * derives Furniture and FileType when the node does not settle them. Numbers read for enumerations
 * pass through EnumOf, so an unknown one becomes the "none" value.
 */
#include "furniture/FurnitureModel.h"

#include "kernel3d/Kernel3DError.h"
#include "persistence/XBSNode.h"
#include "services/XmlValues.h"

#include <random>

#include <algorithm>

KD_OBJECT3D_CLASS_IMPL(TFurnArticle, TObject3D);

namespace {

// A right angle in radians, the default for the angle and both its limits. Writers and readers
// must share it, or a value left out as the default would come back changed.
constexpr double ArticleHalfPi = 1.5707963267948966;
// The distance an article read without one gets.
constexpr double StoredDistanceDefault = 200;

// Builds a random GUID of version 4. The random source may throw, and that is turned into the
// kernel's own exception type.
TGUID NewArticleGUID()
{
  try {
    std::random_device device;
    std::uniform_int_distribution<uint32_t> word;
    TGUID g;
    g.D1 = word(device);
    const uint32_t w2 = word(device);
    g.D2 = static_cast<uint16_t>(w2);
    // The top four bits hold the version, 4, and only twelve stay random: for w2 = 0xABCD1234, D2
    // is 0x1234 and D3 is 0x4BCD.
    g.D3 = static_cast<uint16_t>(((w2 >> 16) & 0x0FFF) | 0x4000);
    // Two random words fill the eight bytes, four from each, lowest byte first.
    for (int i = 0; i < 8; i += 4) {
      const uint32_t w = word(device);
      for (int k = 0; k < 4; ++k)
        g.D4[i + k] = static_cast<uint8_t>(w >> (8 * k));
    }
    // The two top bits must be 10, the mark of the standard GUID variant, so 0xFF becomes 0xBF.
    g.D4[0] = static_cast<uint8_t>((g.D4[0] & 0x3F) | 0x80);
    return g;
  } catch (const std::exception&) {
    throw E3DError("Creating GUID failed");
  }
}

// Turns a stored number into an enumerator. Last is included, and the values up to it must run
// from 0 without gaps: with Last at 2, the numbers -1 and 3 both give Default.
template <class E>
E EnumOf(int32_t Value, E Last, E Default)
{
  return Value >= 0 && Value <= static_cast<int32_t>(Last) ? static_cast<E>(Value) : Default;
}

} // namespace

// The allowed range starts closed, with both limits at the right angle. Each new article draws its
// own GUID, so construction can throw E3DError.
TFurnArticle::TFurnArticle(const TObject3DInit& Init)
    : TObject3D(Init), LAngleRange{ArticleHalfPi, ArticleHalfPi}, LAngle(ArticleHalfPi), FGUID(NewArticleGUID())
{
}

TFurnArticle::~TFurnArticle() = default;

// A carriage return separates name and code; without a code there is no trailing separator.
std::string TFurnArticle::NameWithCode() const { return Code.empty() ? Name() : Name() + '\r' + Code; }

// Overwrites the fastener's settings with the article's. Angle fields are touched only in the two
// modes handled below; in other modes they keep what the fastener had.
void TFurnArticle::AssignToFastener(TFastener* Fastener) const
{
  Fastener->SetDatumMode(DatumMode);
  Fastener->SetName(NameWithCode());
  Fastener->SetColor(Color());
  Fastener->SetVirdoType(VirdoType);
  if (DatumMode == fdmFaceFace) {
    Fastener->SetLAngleRange(LAngleRange);
    Fastener->SetLAngle(LAngle);
  } else if (DatumMode == fdmParallelFaces) {
    // The fitting keeps the distance between parallel panels in its angle fields.
    Fastener->SetLAngleRange(LDistanceRange);
    Fastener->SetLAngle(LDistance);
  }
  Fastener->SetForEstimate(ForEstimate);
  Fastener->SetSymmetrizable(AllowSymmetry);
  // For such an article the "Elements" node is removed from the fastener's parameter data, if it
  // has such data at all.
  if (Furniture) {
    if (TXBSNode* params = Fastener->AdvParamData())
      params->DeleteNode("Elements");
  }
}

void TFurnArticle::SaveToXBS(TXBSNode* Node)
{
  TObject3D::SaveToXBS(Node);
  Node->WriteString("Code", Code);
  Node->WriteString("FurnType", FurnType);
  Node->WriteString("Author", Author);
  Node->WriteString("Subject", Subject);
  Node->WriteString("Enterprise", Enterprise);
  Node->WriteString("Notes", Notes);
  Node->WriteString("OrderCode", OrderCode);
  Node->WriteString("OrderName", OrderName);
  Node->WriteInteger("DatumMode", DatumMode);
  Node->WriteFloat("LAngle", LAngle, ArticleHalfPi);
  Node->WriteFloat("LAngle.Min", LAngleRange.Min, ArticleHalfPi);
  Node->WriteFloat("LAngle.Max", LAngleRange.Max, ArticleHalfPi);
  Node->WriteFloat("LDistance", LDistance, StoredDistanceDefault);
  Node->WriteFloat("LDistance.Min", LDistanceRange.Min, StoredDistanceDefault);
  Node->WriteFloat("LDistance.Max", LDistanceRange.Max, StoredDistanceDefault);
  Node->WriteBool("ForEstimate", ForEstimate, true);
  Node->WriteBool("AllowSymmetry", AllowSymmetry, false);
  Node->WriteFloat("BuildAccuracy", BuildAccuracy, 0.7);
  Node->WriteInteger("VirdoType", VirdoType);
  // The default passed is the opposite of the value, so the two never match and the node is not
  // left out as a default. LoadFromXBS depends on this, since it takes a missing node as a sign to
  // derive the value.
  Node->WriteBool("Furniture", Furniture, !Furniture);
  Node->WriteInteger("FileType", FileType);
  Node->NodeNew("ExtraInfo")->AssignChildren(ExtraInfo);
  RotationList.SaveToXBS(Node->NodeNew("RotationList"));
}

void TFurnArticle::LoadFromXBS(TXBSNode* Node)
{
  TObject3D::LoadFromXBS(Node);
  Code = Node->ReadString("Code");
  FurnType = Node->ReadString("FurnType");
  Author = Node->ReadString("Author");
  Subject = Node->ReadString("Subject");
  Enterprise = Node->ReadString("Enterprise");
  Notes = Node->ReadString("Notes");
  OrderCode = Node->ReadString("OrderCode");
  OrderName = Node->ReadString("OrderName");
  // Read before Furniture and FileType, which are both derived from it further down.
  DatumMode = EnumOf(Node->ReadInteger("DatumMode"), fdmJoint, fdmNone);
  LAngleRange.Min = Node->ReadFloat("LAngle.Min", ArticleHalfPi);
  LAngleRange.Max = Node->ReadFloat("LAngle.Max", ArticleHalfPi);
  LAngle = Node->ReadFloat("LAngle", ArticleHalfPi);
  LDistanceRange.Min = Node->ReadFloat("LDistance.Min", StoredDistanceDefault);
  LDistanceRange.Max = Node->ReadFloat("LDistance.Max", StoredDistanceDefault);
  LDistance = Node->ReadFloat("LDistance", StoredDistanceDefault);
  ForEstimate = Node->ReadBool("ForEstimate", true);
  AllowSymmetry = Node->ReadBool("AllowSymmetry");
  BuildAccuracy = Node->ReadFloat("BuildAccuracy", 0.7);
  VirdoType = EnumOf(Node->ReadInteger("VirdoType"), sftLeg, sftNone);
  RotationList.LoadFromXBS(Node->FindNode("RotationList"));
  // Without the node, an article with a datum mode counts as furniture and one without does not.
  Furniture = Node->FindNode("Furniture") ? Node->ReadBool("Furniture") : DatumMode != fdmNone;
  FileType = EnumOf(Node->ReadInteger("FileType"), fftFragment, fftNone);
  // Fills in a type that came out as fftNone. Furniture becomes fftFurniture with a datum mode and
  // fftFragment without; an article that is not furniture becomes fftBlockFurn with a datum mode
  // and otherwise stays fftNone. A type that was read properly is left alone.
  if (Furniture && FileType == fftNone) {
    FileType = DatumMode != fdmNone ? fftFurniture : fftFragment;
  } else if (!Furniture && FileType == fftNone && DatumMode != fdmNone) {
    FileType = fftBlockFurn;
  }
  // Cleared first so that an article loaded a second time does not keep old entries when the node
  // has none.
  ExtraInfo.Clear();
  if (const TXBSNode* extra = Node->FindNode("ExtraInfo"))
    ExtraInfo.AssignChildren(*extra);
}

// Narrower than the XBS form: FurnType, VirdoType, Furniture, FileType and ExtraInfo are not
// written by this method, so a field added to one form has to be considered for the other
// separately.
void TFurnArticle::SaveToXml(pugi::xml_node& Node)
{
  TObject3D::SaveToXml(Node);
  XmlWrite(Node, "Code", Code, "");
  XmlWrite(Node, "Author", Author, "");
  XmlWrite(Node, "Subject", Subject, "");
  XmlWrite(Node, "Enterprise", Enterprise, "");
  XmlWrite(Node, "Notes", Notes, "");
  XmlWrite(Node, "OrderCode", OrderCode, "");
  XmlWrite(Node, "OrderName", OrderName, "");
  XmlWriteInt(Node, "DatumMode", DatumMode, 0);
  XmlWriteFloat(Node, "LAngle", LAngle, ArticleHalfPi);
  XmlWriteFloat(Node, "LAngle.Min", LAngleRange.Min, ArticleHalfPi);
  XmlWriteFloat(Node, "LAngle.Max", LAngleRange.Max, ArticleHalfPi);
  XmlWriteFloat(Node, "LDistance", LDistance, StoredDistanceDefault);
  XmlWriteFloat(Node, "LDistance.Min", LDistanceRange.Min, StoredDistanceDefault);
  XmlWriteFloat(Node, "LDistance.Max", LDistanceRange.Max, StoredDistanceDefault);
  XmlWriteBool(Node, "ForEstimate", ForEstimate, true);
  XmlWriteBool(Node, "AllowSymmetry", AllowSymmetry, false);
  XmlWriteFloat(Node, "BuildAccuracy", BuildAccuracy, 0.7);
  pugi::xml_node rotation = Node.append_child("RotationList");
  RotationList.SaveToXml(rotation);
}

// Fields missing from the XML get the defaults used on writing. FurnType, VirdoType and ExtraInfo
// are not read here and keep the values the object already had.
void TFurnArticle::LoadFromXml(const pugi::xml_node& Node)
{
  TObject3D::LoadFromXml(Node);
  Code = XmlRead(Node, "Code");
  Author = XmlRead(Node, "Author");
  Subject = XmlRead(Node, "Subject");
  Enterprise = XmlRead(Node, "Enterprise");
  Notes = XmlRead(Node, "Notes");
  OrderCode = XmlRead(Node, "OrderCode");
  OrderName = XmlRead(Node, "OrderName");
  DatumMode = EnumOf(XmlReadInt(Node, "DatumMode", 0), fdmJoint, fdmNone);
  LAngle = XmlReadFloat(Node, "LAngle", ArticleHalfPi);
  LAngleRange.Min = XmlReadFloat(Node, "LAngle.Min", ArticleHalfPi);
  LAngleRange.Max = XmlReadFloat(Node, "LAngle.Max", ArticleHalfPi);
  LDistance = XmlReadFloat(Node, "LDistance", StoredDistanceDefault);
  LDistanceRange.Min = XmlReadFloat(Node, "LDistance.Min", StoredDistanceDefault);
  LDistanceRange.Max = XmlReadFloat(Node, "LDistance.Max", StoredDistanceDefault);
  ForEstimate = XmlReadBool(Node, "ForEstimate", true);
  AllowSymmetry = XmlReadBool(Node, "AllowSymmetry", false);
  BuildAccuracy = XmlReadFloat(Node, "BuildAccuracy", 0.7);
  // For a missing child pugixml returns an empty node handle, so the list is still called and
  // receives that.
  RotationList.LoadFromXml(Node.child("RotationList"));
  // Furniture is not part of this form: it keeps its value.
  if (Furniture)
    FileType = fftFurniture;
}
