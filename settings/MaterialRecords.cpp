#include "settings/MaterialRecords.h"

#include "persistence/XBSNode.h"
#include "services/XmlValues.h"

#include <algorithm>
#include <cmath>

namespace {

// A clip mode outside the known ones reads as none rather than as an unnamed value.
TButtClipMode ClipModeOf(int32_t Value)
{
  return Value >= bcmNone && Value <= bcmNotClip ? static_cast<TButtClipMode>(Value) : bcmNone;
}

char LowerAscii(char c)
{
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool NameLess(const IButtMaterialPtr& A, const IButtMaterialPtr& B)
{
  const std::string a = A->Name();
  const std::string b = B->Name();
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) {
                                        return static_cast<unsigned char>(LowerAscii(x)) <
                                               static_cast<unsigned char>(LowerAscii(y));
                                      });
}

} // namespace

void CopyButtMaterial(const IButtMaterial& Src, IButtMaterial& Dest)
{
  Dest.SetThickness(Src.Thickness());
  Dest.SetWidth(Src.Width());
  Dest.SetIsTape(Src.IsTape());
  Dest.SetSign(Src.Sign());
  Dest.SetOverhung(Src.Overhung());
  Dest.SetClipPanel(Src.ClipPanel());
  Dest.SetAllowance(Src.Allowance());
  Dest.SetSingleCut(Src.SingleCut());
  Dest.SetEdging(Src.Edging());
  Dest.SetCutName(Src.CutName());
}

void TTempButtMaterial::Assign(const IButtMaterial& Src)
{
  if (&Src == this)
    return;
  FName = Src.Name();
  CopyButtMaterial(Src, *this);
}

void TTempButtMaterial::SaveToXBS(TXBSNode* Node) const
{
  Node->WriteString("Mat", FName);
  Node->WriteFloat("Thick", FThickness);
  Node->WriteFloat("Width", FWidth, -1);
  Node->WriteBool("IsTape", FIsTape);
  Node->WriteString("Sign", FSign);
  Node->WriteFloat("Overhung", FOverhung);
  Node->WriteFloat("Allowance", FAllowance);
  Node->WriteInteger("Clip", FClipPanel);
  Node->WriteBool("SingleCut", FSingleCut);
  Node->WriteString("Edging", FEdging);
  Node->WriteString("CutName", FCutName);
}

void TTempButtMaterial::LoadFromXBS(const TXBSNode* Node)
{
  FName = Node->ReadString("Mat");
  FThickness = Node->ReadFloat("Thick");
  FWidth = Node->ReadFloat("Width", -1);
  FIsTape = Node->ReadBool("IsTape");
  FSign = Node->ReadString("Sign");
  FOverhung = Node->ReadFloat("Overhung");
  FAllowance = Node->ReadFloat("Allowance");
  FClipPanel = ClipModeOf(Node->ReadInteger("Clip"));
  FSingleCut = Node->ReadBool("SingleCut");
  FEdging = Node->ReadString("Edging");
  FCutName = Node->ReadString("CutName");
}

void TTempButtMaterial::SaveToXml(pugi::xml_node Node) const
{
  XmlWrite(Node, "Mat", FName, "");
  XmlWriteFloat(Node, "Thick", FThickness, 0);
  XmlWriteFloat(Node, "Width", FWidth, -1);
  XmlWriteBool(Node, "IsTape", FIsTape, false);
  XmlWrite(Node, "Sign", FSign, "");
  XmlWriteFloat(Node, "Overhung", FOverhung, 0);
  XmlWriteFloat(Node, "Allowance", FAllowance, 0);
  XmlWriteInt(Node, "Clip", FClipPanel, 0);
  XmlWriteBool(Node, "SingleCut", FSingleCut, false);
  XmlWrite(Node, "Edging", FEdging, "");
  XmlWrite(Node, "CutName", FCutName, "");
}

void TTempButtMaterial::LoadFromXml(const pugi::xml_node& Node)
{
  FName = XmlRead(Node, "Mat", "");
  FThickness = XmlReadFloat(Node, "Thick", 0);
  FWidth = XmlReadFloat(Node, "Width", -1);
  FIsTape = XmlReadBool(Node, "IsTape", false);
  FSign = XmlRead(Node, "Sign", "");
  FOverhung = XmlReadFloat(Node, "Overhung", 0);
  FAllowance = XmlReadFloat(Node, "Allowance", 0);
  FClipPanel = ClipModeOf(XmlReadInt(Node, "Clip", 0));
  FSingleCut = XmlReadBool(Node, "SingleCut", false);
  FEdging = XmlRead(Node, "Edging", "");
  FCutName = XmlRead(Node, "CutName", "");
}

IButtMaterialPtr TTempButtMaterials::GetButtMaterial(int Index) const
{
  if (Index < 0 || Index >= MtCount())
    return nullptr;
  return FList[static_cast<size_t>(Index)];
}

IButtMaterialPtr TTempButtMaterials::FindButtMaterial(const std::string& Name) const
{
  for (auto it = FList.rbegin(); it != FList.rend(); ++it)
    if ((*it)->Name() == Name)
      return *it;
  return nullptr;
}

IButtMaterialPtr TTempButtMaterials::Add(const std::string& Name, double Thickness)
{
  if (!FAllowDuplicates)
    for (const IButtMaterialPtr& m : FList)
      if (m->Name() == Name && (Thickness <= 0 || std::fabs(m->Thickness() - Thickness) <= 1e-4)) {
        m->SetThickness(Thickness);
        return m;
      }
  auto created = std::make_shared<TTempButtMaterial>(Name);
  created->SetThickness(Thickness);
  FList.push_back(created);
  return created;
}

void TTempButtMaterials::Sort()
{
  if (FList.size() < 2)
    return;
  std::sort(FList.begin(), FList.end(), NameLess);
}
