/*
 * Describes how a joint between two panels is fitted with fasteners, and keeps a list of such
 * descriptions. A TInstallationScheme combines a main and an additional fastener, indents, steps
 * and a TFurnInstallRelations table that maps joint lengths to fastener counts; GetFurnCount and
 * CalcStep answer from these. Everything is stored as XBS nodes, and copying a scheme goes through
 * the same save and load. The full name is a cached text, rebuilt by UpdateFullName after loading
 * and after a script sets a fastener. TInstallSchemes owns its schemes and saves only the valid
 * ones.
 */
#include "furniture/InstallationScheme.h"

#include "furniture/FurnitureInfo.h"
#include "furniture/JointBlocks.h"
#include "furniture/ScriptFurnitureValue.h"

#include "geometry/ListError.h"
#include "kernel3d/Kernel3DError.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "platform/Exception.h"
#include "services/Localization.h"
#include "services/TextCase.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// A table longer than this keeps its further rows in memory only.
constexpr int StoredTableRows = 8;
// Lengths at or above it never win as the shortest row that holds a joint.
constexpr double NoLength = 10000;
// The joint block a scheme shows as its fitting.
constexpr double PreviewJointLength = 300;

void ReadIndent(TXBSNode* Node, TIndent& Indent)
{
  // Only two states survive storage: an indent that is not itFix is written as false and comes
  // back as itMin.
  Indent.IndentType = Node->ReadBool("Fix") ? itFix : itMin;
  Indent.Value = Node->ReadFloat("Value");
}

void WriteIndent(TXBSNode* Node, const TIndent& Indent)
{
  Node->WriteFloat("Value", Indent.Value);
  Node->WriteBool("Fix", Indent.IndentType == itFix);
}

} // namespace

bool operator==(const TFurnInstallRelation& A, const TFurnInstallRelation& B)
{
  // Lengths are compared bit for bit, with no tolerance. Thus 0.0 and -0.0 differ, while a NaN
  // equals a copy of itself, so RemoveRelation can find any row it has just read.
  return std::bit_cast<uint64_t>(A.Length) == std::bit_cast<uint64_t>(B.Length) && A.Count == B.Count;
}

// --- the table ------------------------------------------------------------------------------

const TFurnInstallRelation& TFurnInstallRelations::Items(int Index) const
{
  if (Index < 0 || Index >= Count())
    RaiseListIndexError(Index);
  return FItems[static_cast<size_t>(Index)];
}

TFurnInstallRelation TFurnInstallRelations::AddNewRelation(double Length, int32_t Count)
{
  FItems.push_back({Length, Count});
  // The caller gets a copy, so changing it does not alter the table, and later growth of the table
  // cannot invalidate it.
  return FItems.back();
}

void TFurnInstallRelations::RemoveRelation(int num)
{
  // Items raises the index error for a bad number before anything is erased. The row is then found
  // by value, so among identical rows the first one goes.
  const TFurnInstallRelation row = Items(num);
  FItems.erase(std::find(FItems.begin(), FItems.end(), row));
}

// On an empty table the index is -1, which raises the list index error.
void TFurnInstallRelations::RemoveLastRelations() { RemoveRelation(Count() - 1); }

void TFurnInstallRelations::ClearExcessRelations()
{
  // Walking from the end keeps the remaining indices valid after an erase. Only rows with neither
  // a length nor a count go; a zero count with a real length stays.
  for (int i = Count() - 1; i >= 0; --i) {
    const TFurnInstallRelation& r = FItems[static_cast<size_t>(i)];
    if (r.Count == 0 && std::fabs(r.Length) < Eps)
      FItems.erase(FItems.begin() + i);
  }
}

void TFurnInstallRelations::Sort()
{
  // Lengths closer than Eps count as equal, and the stable sort leaves such rows in their existing
  // order.
  std::stable_sort(FItems.begin(), FItems.end(), [](const TFurnInstallRelation& A, const TFurnInstallRelation& B) {
    return A.Length < B.Length - Eps;
  });
}

void TFurnInstallRelations::ClearExcessAndSort()
{
  ClearExcessRelations();
  Sort();
}

bool TFurnInstallRelations::IsValid() const
{
  if (FItems.empty())
    return false;
  // A single row needs only a positive count, whatever its length.
  if (FItems.size() == 1)
    return FItems.front().Count > 0;
  bool fixedCount = false;
  int lengthRows = 0;
  for (const TFurnInstallRelation& r : FItems) {
    // A row with no length but a count fixes the number for joints of every length, so a second
    // such row would contradict the first.
    if (r.Length < Eps && r.Count > 0) {
      if (fixedCount)
        return false;
      fixedCount = true;
    }
    if (r.Length > Eps)
      ++lengthRows;
  }
  // Several rows must be either one fixed count or a set of lengths, not both. (500, 2) with
  // (1000, 3) is valid; (0, 2) with (500, 3) makes both sides true and fails, and rows with
  // neither fail as well.
  return (lengthRows > 0) != fixedCount;
}

void TFurnInstallRelations::SaveTo(TXBSNode* Node) const
{
  if (!Node)
    return;
  for (size_t i = 0; i < FItems.size(); ++i) {
    // The first row is written even with a count of zero; later rows without a count are dropped.
    if (i > 0 && FItems[i].Count == 0)
      continue;
    TXBSNode* row = Node->NodeNew("");
    row->WriteFloat("Length", FItems[i].Length);
    row->WriteInteger("Count", FItems[i].Count);
  }
}

void TFurnInstallRelations::LoadFrom(TXBSNode* Node)
{
  if (!Node)
    return;
  FItems.clear();
  for (int i = 0; i < Node->Count(); ++i) {
    TXBSNode* row = Node->GetNode(i);
    // Two names are accepted for the count: "FurnCount", as the scheme writes it, and "Count", as
    // SaveTo above does. The second is read only when the first gives zero.
    int32_t count = row->ReadInteger("FurnCount");
    if (count == 0)
      count = row->ReadInteger("Count");
    FItems.push_back({row->ReadFloat("Length"), count});
  }
}

// --- the scheme ---------------------------------------------------------------------------

TInstallationScheme::TInstallationScheme() : TInstallationScheme(nullptr) {}

TInstallationScheme::TInstallationScheme(TDesigner3D* DS)
    : TParamFastener(pftJoint, fdmJoint),
      FDS(DS),
      FRelations(std::make_unique<TFurnInstallRelations>()),
      // The built-in kinds only: a fastener is a fitting kind, and a scheme standing in
      // for one would nest schemes.
      FFurn(std::make_unique<TFurnitureInfo>(DS, TParamFastenerFactory::Builtin())),
      FSecondFurn(std::make_unique<TFurnitureInfo>(DS, TParamFastenerFactory::Builtin()))
{
  // A new scheme starts with one row of length 0, which gives two fasteners for a joint of any
  // length.
  FRelations->AddNewRelation(0, 2);
}

TInstallationScheme::~TInstallationScheme() = default;

void TInstallationScheme::SaveTo(TXBSNode* Node) const
{
  if (!Node)
    return;
  TParamFastener::SaveTo(Node);
  Node->WriteString("FileName", FFilename);
  Node->WriteInteger("Type", FSchemeType);
  Node->WriteFloat("Thick1", Thickness1());
  Node->WriteFloat("Thick2", Thickness2());
  Node->WriteFloat("HingeOffset", HingeOffset());
  WriteIndent(Node->NodeNew("StartIndent"), FStartIndent);
  WriteIndent(Node->NodeNew("EndIndent"), FEndIndent);
  Node->WriteBool("Percent", FPercent);
  TXBSNode* table = Node->NodeNew("Table");
  // This loop writes its rows under "FurnCount", the one name that LoadSchemeChildren reads, and
  // keeps rows with a zero count.
  for (int i = 0; i < std::min(FRelations->Count(), StoredTableRows); ++i) {
    TXBSNode* row = table->NodeNew("");
    row->WriteFloat("Length", (*FRelations)[i].Length);
    row->WriteInteger("FurnCount", (*FRelations)[i].Count);
  }
  Node->WriteFloat("PrimStep", FPrimStep);
  Node->WriteFloat("AdditStep", FAdditStep);
  FFurn->SaveToXBS(Node->NodeNew("Furniture"));
  FSecondFurn->SaveToXBS(Node->NodeNew("Additional furniture"));
  Node->WriteBool("CheckIntersectionInsideFurn", FCheckIntersectionInsideFurn);
  Node->WriteBool("CheckIntersection", FCheckIntersection);
  Node->WriteBool("FewAdditional", FFewAdditionalFurn);
}

void TInstallationScheme::LoadSchemeChildren(TXBSNode* Node)
{
  // The stored number is clamped before the cast, so a value out of range becomes the nearest
  // scheme type instead of an undefined one.
  FSchemeType = static_cast<TSchemeType>(std::clamp<int32_t>(Node->ReadInteger("Type"), stFix, stRearWall));
  SetThickness1(Node->ReadFloat("Thick1"));
  SetThickness2(Node->ReadFloat("Thick2"));
  SetHingeOffset(Node->ReadFloat("HingeOffset"));
  if (TXBSNode* indent = Node->FindNode("StartIndent"))
    ReadIndent(indent, FStartIndent);
  if (TXBSNode* indent = Node->FindNode("EndIndent"))
    ReadIndent(indent, FEndIndent);
  FPercent = Node->ReadBool("Percent");
  // Without a "Table" node the current rows stay, whereas an empty node leaves the table empty.
  if (TXBSNode* table = Node->FindNode("Table")) {
    FRelations->Clear();
    for (int i = 0; i < table->Count(); ++i) {
      TXBSNode* row = table->GetNode(i);
      FRelations->AddNewRelation(row->ReadFloat("Length"), row->ReadInteger("FurnCount"));
    }
  }
  FPrimStep = Node->ReadFloat("PrimStep");
  FAdditStep = Node->ReadFloat("AdditStep");
}

void TInstallationScheme::LoadFrom(TXBSNode* Node)
{
  TParamFastener::LoadFrom(Node);
  if (Node) {
    FFilename = Node->ReadString("FileName");
    LoadSchemeChildren(Node);
    if (TXBSNode* furn = Node->FindNode("Furniture"))
      FFurn->LoadFromXBS(furn);
    if (TXBSNode* furn = Node->FindNode("Additional furniture"))
      FSecondFurn->LoadFromXBS(furn);
    FCheckIntersectionInsideFurn = Node->ReadBool("CheckIntersectionInsideFurn");
    FCheckIntersection = Node->ReadBool("CheckIntersection");
    FFewAdditionalFurn = Node->ReadBool("FewAdditional");
  }
  // Loading revives a scheme marked as deleted. The full name is rebuilt last because it needs the
  // name and both fasteners; this happens even without a node.
  FDeleted = false;
  UpdateFullName();
}

void TInstallationScheme::OldLoadFrom(TXBSNode* Node)
{
  if (!Node)
    return;
  // In this layout the name is the value of the node itself and the group is a child. The base
  // class's LoadFrom is not called, and the file name and the intersection flags keep their
  // present values.
  SetName(Node->GetAsString());
  LoadSchemeChildren(Node);
  FGroup = Node->ReadString("Group");
  if (TXBSNode* furn = Node->FindNode("Furniture"))
    FFurn->LoadFromXBS(furn);
  if (TXBSNode* furn = Node->FindNode("Additional furniture"))
    FSecondFurn->LoadFromXBS(furn);
  FDeleted = false;
  UpdateFullName();
}

std::unique_ptr<TFastener> TInstallationScheme::MakeFastener(TDesigner3D*)
{
  // A scheme stands for a whole joint block, so a request for a single fastener is an error in
  // every case; MakeObject is the way to get an object.
  throw E3DError("Installation scheme \"" + Name() + "\" makes a joint block, not a fitting");
}

std::unique_ptr<TObject3D> TInstallationScheme::MakeObject(TDesigner3D* DS)
{
  auto block = TObject3D::Create<TFurnBlock>(DS);
  block->SetName(Name());
  block->SetDatumMode(fdmJoint);
  // The preview joint runs from the origin 300 along Z. The scheme reaches RemountFurnBlock only
  // through the joint data kept on the block, so these must be set before the remount.
  const TBaseFurnJointData data(TVector3d(), TVector3d(0, 0, PreviewJointLength), *this);
  block->SetJointData(data.DataString());
  TFurnPlaneJoint::RemountFurnBlock(block.get(), TVector3d(0, 0, PreviewJointLength), true);
  block->Build();
  return block;
}

std::string TInstallationScheme::GetSchemeFullNameFromBlock(const TFurnBlock* Block)
{
  if (!Block)
    return std::string();
  // The block holds its scheme as text within the joint data, so the scheme is rebuilt from that
  // text just to read its name.
  const TBaseFurnJointData data(Block->DS(), Block->JointData());
  return data.Scheme().FullName();
}

bool TInstallationScheme::IsValid() const
{
  // The additional fastener is optional and is not checked. The main step must exceed Eps because
  // CalcStep divides by it.
  return !Name().empty() && !FDeleted && FRelations->IsValid() && FFurn->Exists() && FPrimStep > Eps;
}

void TInstallationScheme::UpdateFullName()
{
  FFullName = Name();
  // Without a main fastener the full name is just the name, even if an additional one is set. With
  // both it reads like "Shelf (Dowel) [Screw]".
  if (!FFurn->Exists())
    return;
  FFullName += " (" + FFurn->GetName() + ")";
  if (FSecondFurn->Exists())
    FFullName += " [" + FSecondFurn->GetName() + "]";
}

std::unique_ptr<TInstallationScheme> TInstallationScheme::MakeCopy() const
{
  auto copy = std::make_unique<TInstallationScheme>(FDS);
  // The copy holds what storage holds: a table of ten rows arrives with eight, and the deleted
  // mark is not carried over.
  TXBSDoc doc;
  SaveTo(&doc);
  copy->LoadFrom(&doc);
  return copy;
}

void TInstallationScheme::LoadPlanesInfoFrom(const TInstallationScheme& Scheme)
{
  SetThickness1(Scheme.Thickness1());
  SetThickness2(Scheme.Thickness2());
  SetHingeOffset(Scheme.HingeOffset());
}

void TInstallationScheme::LoadSettingsFrom(const TInstallationScheme& Scheme)
{
  FCheckIntersection = Scheme.FCheckIntersection;
  FCheckIntersectionInsideFurn = Scheme.FCheckIntersectionInsideFurn;
}

int TInstallationScheme::GetFurnCount(double JointLength) const
{
  if (FRelations->Count() == 0)
    return 0;
  double best = NoLength;
  double maxLen = 0;
  int index = 0;
  int maxIndex = 0;
  // Finds the shortest row that still holds the joint; the table need not be sorted. With rows
  // (500, 2), (1000, 3) and (1500, 4), a joint of 700 skips the first, takes 1000 and gets 3. Eps
  // lets a joint of exactly 500 use the 500 row.
  for (int i = 0; i < FRelations->Count(); ++i) {
    const double length = (*FRelations)[i].Length;
    if (length - Eps < best && JointLength - Eps < length) {
      best = length;
      index = i;
    }
    if (length > maxLen) {
      maxLen = length;
      maxIndex = i;
    }
  }
  // A joint as long as the longest row, or longer, takes that row's count: in the same table a
  // joint of 2000 gets 4.
  if (maxLen - Eps < JointLength)
    index = maxIndex;
  return (*FRelations)[index].Count;
}

double TInstallationScheme::CalcStep(double Distance, int Count) const
{
  if (Count < 2 || FPrimStep <= Eps)
    return 0;
  // Gives the largest multiple of the main step at which all the gaps fit. For a distance of 500,
  // three fasteners and a step of 32, 500 / 64 is 7.81, cut to 7, so the step is 224 and two gaps
  // take 448. Eps keeps a quotient that rounding left just under a whole number from losing a
  // step.
  return std::trunc(Distance / ((Count - 1) * FPrimStep) + Eps) * FPrimStep;
}

void TInstallationScheme::SetFurn(std::unique_ptr<TFurnitureInfo> Value)
{
  // The main fastener is required: a null or empty value is refused before the present one is
  // replaced.
  if (!Value)
    throw Exception(TranslateText("Попытка удалить основной крепеж"));
  if (Value->Empty())
    throw Exception(TranslateText("Основной крепеж не имеет параметров"));
  FFurn = std::move(Value);
}

void TInstallationScheme::SetSecondFurn(std::unique_ptr<TFurnitureInfo> Value)
{
  // Null means no additional fastener. An empty info takes its place because other methods use the
  // pointer unchecked.
  FSecondFurn = Value ? std::move(Value) : std::make_unique<TFurnitureInfo>(FDS, TParamFastenerFactory::Builtin());
}

namespace {

void ReadFurniture(TFurnitureInfo& Target, const TScriptFurnitureValue& Furn)
{
  TXBSDoc doc;
  Furn.SaveToXBS(&doc);
  // Read once aside, so that a value naming a kind this fastener cannot make leaves
  // the fastener as it was.
  TFurnitureInfo(Target.Designer(), Target.Factory()).LoadFromXBS(&doc);
  // Reached only if the trial load above did not throw; it used the same designer and factory, so
  // it meets the same kinds.
  Target.LoadFromXBS(&doc);
}

void WriteFurniture(const TFurnitureInfo& Source, TScriptFurnitureValue& Furn)
{
  TXBSDoc doc;
  Source.SaveToXBS(&doc);
  Furn.LoadFromXBS(&doc);
}

} // namespace

void TInstallationScheme::GetFurniture(TScriptFurnitureValue& Furn) const { WriteFurniture(*FFurn, Furn); }

void TInstallationScheme::GetAdditionalFurniture(TScriptFurnitureValue& Furn) const
{
  WriteFurniture(*FSecondFurn, Furn);
}

void TInstallationScheme::SetFurniture(const TScriptFurnitureValue& Furn)
{
  ReadFurniture(*FFurn, Furn);
  UpdateFullName();
}

void TInstallationScheme::SetAdditionalFurniture(const TScriptFurnitureValue& Furn)
{
  ReadFurniture(*FSecondFurn, Furn);
  UpdateFullName();
}

void TInstallationScheme::SetDesigner(TDesigner3D* DS)
{
  // Both fasteners hold a designer of their own, so they have to change together with the scheme.
  FDS = DS;
  FFurn->SetDesigner(DS);
  FSecondFurn->SetDesigner(DS);
}

// --- the factory's kind -------------------------------------------------------------------

void RegisterInstallationScheme(TParamFastenerFactory& Factory)
{
  // Schemes made by the factory start without a designer.
  Factory.Register(pftJoint, [] { return std::unique_ptr<TParamFastener>(new TInstallationScheme()); });
}

const TParamFastenerFactory& FurnitureFastenerFactory()
{
  // The factory is built once, on the first call, and is constant from then on, so all callers
  // share it.
  static const TParamFastenerFactory factory = [] {
    TParamFastenerFactory f;
    RegisterInstallationScheme(f);
    return f;
  }();
  return factory;
}

// --- the scheme list ----------------------------------------------------------------------

TInstallSchemes::~TInstallSchemes() = default;

TInstallationScheme* TInstallSchemes::Items(int Index) const
{
  if (Index < 0 || Index >= Count())
    RaiseListIndexError(Index);
  return FItems[static_cast<size_t>(Index)].get();
}

TInstallationScheme* TInstallSchemes::Add(std::unique_ptr<TInstallationScheme> Scheme)
{
  // The list takes ownership and returns a plain pointer, which lasts until the scheme is removed
  // or the list is reloaded. Null must not be added, since the searches dereference every item.
  FItems.push_back(std::move(Scheme));
  return FItems.back().get();
}

void TInstallSchemes::Delete(int Index)
{
  // Called only for its range check, which raises the index error before the erase.
  Items(Index);
  FItems.erase(FItems.begin() + Index);
}

TInstallationScheme* TInstallSchemes::CreateEmptyScheme() { return Add(std::make_unique<TInstallationScheme>(FDS)); }

TInstallationScheme* TInstallSchemes::Find(const std::string& Name) const
{
  // The search runs from the end, so among schemes with equal names the one nearest the end is
  // found. The comparison is case-sensitive.
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
    if ((*it)->Name() == Name)
      return it->get();
  return nullptr;
}

int TInstallSchemes::GetNum(const TInstallationScheme* Scheme) const
{
  // Compares pointers, not contents: a copy of a listed scheme gives -1.
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)].get() == Scheme)
      return i;
  return -1;
}

int TInstallSchemes::GetSimilarSchemeNum(const TInstallationScheme* Scheme) const
{
  if (!Scheme)
    return -1;
  // Similar means having the same file name; the first match wins, and it may be the scheme
  // itself.
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)]->FileName() == Scheme->FileName())
      return i;
  return -1;
}

// On an empty list this raises the index error rather than returning null.
TInstallationScheme* TInstallSchemes::LastScheme() const { return Items(Count() - 1); }

void TInstallSchemes::ClearDeleted()
{
  // Going backwards keeps the indices still to be visited valid. The erased schemes are destroyed,
  // so pointers to them end here.
  for (int i = Count() - 1; i >= 0; --i)
    if (FItems[static_cast<size_t>(i)]->Deleted())
      FItems.erase(FItems.begin() + i);
}

void TInstallSchemes::DoSort()
{
  std::vector<std::pair<std::string, std::unique_ptr<TInstallationScheme>>> keyed;
  keyed.reserve(FItems.size());
  for (auto& s : FItems) {
    // The lower-case key is made once per scheme, and before the move, which empties the list's
    // slot. Names that differ only in case keep their order, and pointers to schemes stay valid
    // because only their owners move.
    std::string key = LowerCaseUtf8(s->Name());
    keyed.emplace_back(std::move(key), std::move(s));
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
  for (size_t i = 0; i < keyed.size(); ++i)
    FItems[i] = std::move(keyed[i].second);
}

void TInstallSchemes::SaveTo(TXBSNode* Node) const
{
  if (!Node)
    return;
  TXBSNode* schemes = Node->NodeNew("Schemes");
  for (const auto& s : FItems)
    if (s->IsValid())
      s->SaveTo(schemes->NodeNew("Scheme"));
}

void TInstallSchemes::LoadFrom(TXBSNode* Node)
{
  if (!Node)
    return;
  FItems.clear();
  // The children of Node are themselves the schemes here, whereas OldLoadFrom and AddFrom first
  // look for "Schemes" below the node they get.
  for (int i = 0; i < Node->Count(); ++i) {
    auto scheme = std::make_unique<TInstallationScheme>(FDS);
    scheme->LoadFrom(Node->GetNode(i));
    Add(std::move(scheme));
  }
}

void TInstallSchemes::OldLoadFrom(TXBSNode* Node)
{
  if (!Node)
    return;
  // The list is emptied before the lookup, so a node without "Schemes" leaves it empty.
  FItems.clear();
  TXBSNode* schemes = Node->FindNode("Schemes");
  if (!schemes)
    return;
  for (int i = 0; i < schemes->Count(); ++i) {
    auto scheme = std::make_unique<TInstallationScheme>(FDS);
    scheme->OldLoadFrom(schemes->GetNode(i));
    Add(std::move(scheme));
  }
}

void TInstallSchemes::AddFrom(TXBSNode* Node)
{
  TXBSNode* schemes = Node ? Node->FindNode("Schemes") : nullptr;
  if (!schemes)
    return;
  for (int i = 0; i < schemes->Count(); ++i) {
    auto scheme = std::make_unique<TInstallationScheme>(FDS);
    scheme->LoadFrom(schemes->GetNode(i));
    // The scheme must be loaded first, as its name comes from the node. A name already in the list
    // wins over the incoming one, and since each accepted scheme is added at once, a repeated name
    // within the node is taken only the first time.
    const bool known = std::any_of(FItems.begin(), FItems.end(),
                                   [&](const auto& s) { return s->Name() == scheme->Name(); });
    if (!known)
      Add(std::move(scheme));
  }
}
