/*
 * Builds, stores, reloads and compares the record of a drawer type. A record owns a list of
 * guide-rail lengths and a fastener set; each rail in turn owns hole positions, a material and two
 * lists of side holes, and saving, loading and visiting walk down this tree. Binary-style nodes
 * and XML have separate loaders, but both end in the same factory for fittings. Copying and
 * comparing lists and records go through the stored form, so a value that SaveTo leaves out is
 * neither copied nor compared. In a rail list the rails must be loaded before the active index,
 * which is clamped to them.
 */
#include "boxes/BoxParams.h"

#include "furniture/ParamFastener.h"
#include "furniture/ParamFastenerKinds.h"
#include "kernel3d/Kernel3DError.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "platform/Exception.h"
#include "services/Localization.h"
#include "services/TextCase.h"
#include "services/XmlValues.h"
#include "settings/ParamsDrawing.h"

#include <algorithm>
#include <cmath>

namespace {

// Tolerance for matching a rail length to a depth. The comparison is strict: 350.0005 matches a
// rail of 350, 350.002 does not.
constexpr double RailEps = 0.001;

// A stored fitting, or nullptr when the node is missing or names a kind the factory
// does not know; other failures propagate.
std::unique_ptr<TParamFastener> FastenerOrNone(TXBSNode* Node)
{
  try {
    return TParamFastenerFactory::Builtin().CreateFromNode(Node);
  } catch (const E3DError&) {
    return nullptr;
  }
}

std::unique_ptr<TParamFastener> FastenerOrNoneXML(const pugi::xml_node& Node)
{
  // An absent element is answered here, before the factory is asked, so an empty slot does not
  // cost an exception.
  if (!Node)
    return nullptr;
  try {
    return TParamFastenerFactory::Builtin().CreateFromNodeXML(Node);
  } catch (const E3DError&) {
    return nullptr;
  }
}

// pugixml also lists comments and text among the children. Callers make one hole or one size per
// returned node, so without this filter a comment inside a hole list would become an extra hole.
std::vector<pugi::xml_node> ChildElements(const pugi::xml_node& Node)
{
  std::vector<pugi::xml_node> result;
  for (pugi::xml_node child : Node.children())
    if (child.type() == pugi::node_element)
      result.push_back(child);
  return result;
}

} // namespace

// --- TBoxGuideRailHoleList ----------------------------------------------------------

void TBoxGuideRailHoleList::DescribeProperties(TPropertyTableBuilder<TBoxGuideRailHoleList>& t)
{
  // Describing the count makes it part of the stored form, although LoadFrom takes the length from
  // the children of "Params" instead.
  t.Integer("ItemsCount", &TBoxGuideRailHoleList::ItemsCount, &TBoxGuideRailHoleList::SetItemsCount);
}

// A negative count is taken as 0. Growing keeps the present sizes and appends zeros: {32, 64} set
// to 3 becomes {32, 64, 0}; shrinking drops sizes from the end.
void TBoxGuideRailHoleList::SetItemsCount(int Value) { Sizes.resize(static_cast<size_t>(std::max(Value, 0)), 0.0); }

void TBoxGuideRailHoleList::SaveTo(TXBSNode* Node) const
{
  inherited::SaveTo(Node);
  TXBSNode* params = Node->FindOrCreate("Params");
  // Old children have to go first: the loader takes every child as a size, so saving two sizes
  // over a node that held three would otherwise read back as three.
  params->NodesClear();
  for (size_t i = 0; i < Sizes.size(); ++i)
    params->WriteFloat("Value" + std::to_string(i + 1), Sizes[i]);
}

void TBoxGuideRailHoleList::LoadFrom(TXBSNode* Node)
{
  // "ItemsCount" is not read: the children of "Params" set the length anyway, and a
  // damaged count must not allocate a huge array first.
  SetDefaults();
  TXBSNode* params = Node ? Node->FindNode("Params") : nullptr;
  Sizes.assign(static_cast<size_t>(params ? params->Count() : 0), 0.0);
  for (size_t i = 0; i < Sizes.size(); ++i)
    Sizes[i] = params->GetNode(static_cast<int>(i))->GetAsFloat();
}

void TBoxGuideRailHoleList::LoadFromXML(const pugi::xml_node& Node)
{
  Sizes.clear();
  // An empty or non-numeric element still adds a 0, so the sizes after it keep their positions.
  for (const pugi::xml_node& child : ChildElements(Node.child("Params")))
    Sizes.push_back(child.text().as_double(0));
}

// --- TBoxPanelHole ------------------------------------------------------------------

TBoxPanelHole::TBoxPanelHole(TBoxPanelHoleList* AOwner) : FOwner(AOwner), FFast(std::make_unique<TBlindHoleFastener>())
{
}

// Defined here because the header only forward-declares TParamFastener, and unique_ptr needs the
// complete type to delete it.
TBoxPanelHole::~TBoxPanelHole() = default;

void TBoxPanelHole::SetFast(std::unique_ptr<TParamFastener> Value) { FFast = std::move(Value); }

THoleFastener* TBoxPanelHole::Hole() const
{
  // Two outcomes are kept apart: no fitting gives nullptr, which callers must check, while a
  // fitting that is not a THoleFastener throws.
  if (!FFast)
    return nullptr;
  auto* hole = dynamic_cast<THoleFastener*>(FFast.get());
  if (!hole)
    throw EBoxError("Invalid class typecast: the fitting of a side hole is a " + FFast->ClassName());
  return hole;
}

void TBoxPanelHole::SaveTo(TXBSNode* Node) const
{
  inherited::SaveTo(Node);
  if (FFast)
    FFast->SaveTo(Node->NodeNew("Fast"));
}

void TBoxPanelHole::LoadFrom(TXBSNode* Node)
{
  inherited::LoadFrom(Node);
  TXBSNode* child = Node ? Node->FindNode("Fast") : nullptr;
  try {
    // The old fitting is replaced only once the new one has been created. An E3DError puts a blind
    // hole in its place; another exception leaves the hole as it was.
    FFast = TParamFastenerFactory::Builtin().CreateFromNode(child);
  } catch (const E3DError&) {
    FFast = std::make_unique<TBlindHoleFastener>();
  }
}

void TBoxPanelHole::LoadFromXML(const pugi::xml_node& Node)
{
  // A missing element reads as an empty one, whose kind is unknown: a blind hole.
  const pugi::xml_node child = Node.child("Fast");
  // Dropping the old fitting first lets one test at the end cover both a missing element and a
  // failed creation; either way the hole ends up with a fitting.
  FFast.reset();
  if (child) {
    try {
      FFast = TParamFastenerFactory::Builtin().CreateFromNodeXML(child);
    } catch (const E3DError&) {
    }
  }
  if (!FFast)
    FFast = std::make_unique<TBlindHoleFastener>();
}

// --- TBoxPanelHoleList --------------------------------------------------------------

TBoxPanelHole& TBoxPanelHoleList::AddNew()
{
  // Holes are held by pointer, so a reference returned here stays valid when the vector grows. It
  // ends when the list is cleared, loaded or assigned.
  FItems.push_back(std::make_unique<TBoxPanelHole>(this));
  return *FItems.back();
}

TBoxPanelHole& TBoxPanelHoleList::Items(int Index) const
{
  if (Index < 0 || Index >= Count())
    throw ERangeError("Hole index out of range: " + std::to_string(Index));
  return *FItems[static_cast<size_t>(Index)];
}

double TBoxPanelHoleList::GetMaxX() const
{
  double result = 0;
  // Holes without a fitting are skipped because Hole() would give nullptr for them. With x values
  // of 37, 128 and 96 the result is 128.
  for (const auto& item : FItems)
    if (item->Fast())
      result = std::max(result, item->Hole()->x);
  return result;
}

void TBoxPanelHoleList::SaveTo(TXBSNode* Node) const
{
  Node->NodesClear();
  for (const auto& item : FItems)
    item->SaveTo(Node->NodeNew("BoxPanelHole"));
}

void TBoxPanelHoleList::LoadFrom(TXBSNode* Node)
{
  FItems.clear();
  if (!Node)
    return;
  for (int i = 0; i < Node->Count(); ++i)
    AddNew().LoadFrom(Node->GetNode(i));
}

void TBoxPanelHoleList::LoadFromXML(const pugi::xml_node& Node)
{
  FItems.clear();
  for (const pugi::xml_node& child : ChildElements(Node))
    AddNew().LoadFromXML(child);
}

void TBoxPanelHoleList::ForEachFastener(const TFastenerVisit& Fn) const
{
  for (const auto& item : FItems)
    if (TParamFastener* fast = item->Fast())
      Fn(*fast);
}

void TBoxPanelHoleList::Assign(const TBoxPanelHoleList& Source)
{
  // Copying onto itself would clear the list and rebuild it, ending every reference to its holes,
  // so it is left alone. In a real copy the new holes get this list as owner, and Grid keeps its
  // value.
  if (&Source == this)
    return;
  TXBSDoc temp;
  Source.SaveTo(&temp);
  LoadFrom(&temp);
}

// --- TBoxGuideRail ------------------------------------------------------------------

TBoxGuideRail::TBoxGuideRail()
    : FHolesBox(std::make_unique<TBoxGuideRailHoleList>()), FHolesNiche(std::make_unique<TBoxGuideRailHoleList>()),
      FMaterial(std::make_unique<TBoxMaterialPanel>()), FHolesSidePlast(std::make_unique<TBoxPanelHoleList>()),
      FHolesSideTorec(std::make_unique<TBoxPanelHoleList>())
{
}

// The objects named here are stored along with the width by the inherited SaveTo and LoadFrom. The
// two side-hole lists are not TXBSObject descendants, so SaveTo and LoadFrom handle them by hand.
void TBoxGuideRail::DescribeProperties(TPropertyTableBuilder<TBoxGuideRail>& t)
{
  t.Float("Width", &TBoxGuideRail::Width);
  t.Object("HolesBox", &TBoxGuideRail::FHolesBox);
  t.Object("HolesNiche", &TBoxGuideRail::FHolesNiche);
  t.Object("Material", &TBoxGuideRail::FMaterial);
}

void TBoxGuideRail::SaveTo(TXBSNode* Node) const
{
  inherited::SaveTo(Node);
  FHolesSidePlast->SaveTo(Node->FindOrCreate("HolesSidePlast"));
  FHolesSideTorec->SaveTo(Node->FindOrCreate("HolesSideTorec"));
  Node->WriteString("Parts", ToCommaText(Parts));
}

void TBoxGuideRail::LoadFrom(TXBSNode* Node)
{
  inherited::LoadFrom(Node);
  // A null node is passed on when the child is missing; the list then clears itself, so no holes
  // from before the load survive.
  FHolesSidePlast->LoadFrom(Node ? Node->FindNode("HolesSidePlast") : nullptr);
  FHolesSideTorec->LoadFrom(Node ? Node->FindNode("HolesSideTorec") : nullptr);
  const std::string parts = Node ? Node->ReadString("Parts") : std::string();
  Parts = parts.empty() ? std::vector<std::string>() : FromCommaText(parts);
}

void TBoxGuideRail::LoadFromXML(const pugi::xml_node& Node)
{
  Width = XmlReadFloat(Node, "Width", 0);
  FHolesBox->LoadFromXML(Node.child("HolesBox"));
  FHolesNiche->LoadFromXML(Node.child("HolesNiche"));
  FHolesSidePlast->LoadFromXML(Node.child("HolesSidePlast"));
  FHolesSideTorec->LoadFromXML(Node.child("HolesSideTorec"));
  FMaterial->LoadFromXML(Node.child("Material"));
}

void TBoxGuideRail::ForEachFastener(const TFastenerVisit& Fn) const
{
  FHolesSidePlast->ForEachFastener(Fn);
  FHolesSideTorec->ForEachFastener(Fn);
}

void TBoxGuideRail::AssignWithoutMat(const TBoxGuideRail& Src)
{
  if (&Src == this)
    return;
  FHolesNiche->Assign(*Src.FHolesNiche);
  FHolesBox->Assign(*Src.FHolesBox);
  Parts = FromCommaText(ToCommaText(Src.Parts));
}

// --- TBoxWidthList ------------------------------------------------------------------

TBoxGuideRail& TBoxWidthList::AddNew()
{
  FItems.push_back(std::make_unique<TBoxGuideRail>());
  return *FItems.back();
}

TBoxGuideRail& TBoxWidthList::Items(int Index) const
{
  if (Index < 0 || Index >= Count())
    throw ERangeError("Guide rail index out of range: " + std::to_string(Index));
  return *FItems[static_cast<size_t>(Index)];
}

void TBoxWidthList::Delete(int Index)
{
  // Called only for its range check, which throws before erase could be given an iterator outside
  // the vector.
  Items(Index);
  FItems.erase(FItems.begin() + Index);
}

// With three rails, 7 becomes 2 and -1 becomes 0. The inner max keeps the upper bound at 0 for an
// empty list, since clamp needs a range that is not reversed.
int TBoxWidthList::Clamped(int Value) const { return std::clamp(Value, 0, std::max(Count() - 1, 0)); }

int TBoxWidthList::ActiveIndex() const { return Clamped(FActiveIndex); }

void TBoxWidthList::SetActiveIndex(int Value)
{
  // The index is stored before ActiveItem is called, because that method reads it. On an empty
  // list ActiveItem also adds the default rail, so this call can change the number of rails.
  FActiveIndex = Clamped(Value);
  CurrentWidth = ActiveItem().Width;
}

// Calls itself indirectly on an empty list: SetDefaults calls SetActiveIndex, which comes back
// here. It ends there because SetDefaults adds its rail before setting the index.
TBoxGuideRail& TBoxWidthList::ActiveItem()
{
  FActiveIndex = Clamped(FActiveIndex);
  if (FItems.empty())
    SetDefaults();
  return *FItems[static_cast<size_t>(ActiveIndex())];
}

void TBoxWidthList::SetDefaults()
{
  AddNew().Width = 350;
  SetActiveIndex(0);
}

// The position in the list decides, not the greatest length. For rails 300, 350, 400 and a depth
// of 380, the walk passes 400 and stops at 350; for rails 400, 300 and a depth of 450 it stops at
// 300.
void TBoxWidthList::AutoDepth(double ADepth)
{
  for (int i = Count() - 1; i >= 0; --i)
    if (FItems[static_cast<size_t>(i)]->Width <= ADepth) {
      SetActiveIndex(i);
      return;
    }
}

void TBoxWidthList::SetActiveItemByDepth(double ADepth)
{
  for (int i = Count() - 1; i >= 0; --i)
    if (std::abs(FItems[static_cast<size_t>(i)]->Width - ADepth) < RailEps) {
      SetActiveIndex(i);
      return;
    }
}

void TBoxWidthList::SaveTo(TXBSNode* Node) const
{
  Node->NodesClear();
  // Writes the clamped index rather than the raw field, so the stored index fits the rails written
  // below it.
  Node->WriteInteger("ActiveIndex", ActiveIndex());
  for (const auto& item : FItems)
    item->SaveTo(Node->NodeNew("BoxWidth"));
  Node->WriteBool("BoxSizesFromFacade", BoxSizesFromFacade, true);
  Node->WriteBool("SizesSideHolesTorecFromFacade", SizesSideHolesTorecFromFacade, true);
  Node->WriteBool("SizesSideHolesPlastFromFacade", SizesSideHolesPlastFromFacade, true);
  Node->WriteFloat("CurrentWidth", CurrentWidth);
}

void TBoxWidthList::LoadFrom(TXBSNode* Node)
{
  FItems.clear();
  FActiveIndex = 0;
  if (Node)
    for (int i = 0; i < Node->Count(); ++i) {
      TXBSNode* child = Node->GetNode(i);
      // The node also holds the index, the flags and the width as children, so only those named
      // "BoxWidth" become rails.
      if (child->IsNamed() && child->NameRef() == "BoxWidth")
        AddNew().LoadFrom(child);
    }
  // Must follow the loop: with no rails loaded yet, a stored index of 2 would be clamped to 0 and
  // a default rail added. When nothing was stored, that default rail of 350 is what the list ends
  // up with.
  SetActiveIndex(Node ? Node->ReadInteger("ActiveIndex") : 0);
  BoxSizesFromFacade = Node ? Node->ReadBool("BoxSizesFromFacade", true) : true;
  SizesSideHolesTorecFromFacade = Node ? Node->ReadBool("SizesSideHolesTorecFromFacade", true) : true;
  SizesSideHolesPlastFromFacade = Node ? Node->ReadBool("SizesSideHolesPlastFromFacade", true) : true;
  // Overrides the length SetActiveIndex has just taken, so a stored 340 stays even if the active
  // rail is 350. A stored 0 counts as not set, and the second SetActiveIndex brings back the
  // rail's length.
  CurrentWidth = Node ? Node->ReadFloat("CurrentWidth") : 0;
  if (CurrentWidth == 0)
    SetActiveIndex(ActiveIndex());
}

void TBoxWidthList::LoadFromXML(const pugi::xml_node& Node)
{
  FItems.clear();
  FActiveIndex = 0;
  // The same order as in LoadFrom applies: rails first, then the index, then the stored width with
  // 0 meaning the active rail's length. The string_view makes the test compare characters, not
  // pointers.
  for (const pugi::xml_node& child : ChildElements(Node))
    if (std::string_view(child.name()) == "BoxWidth")
      AddNew().LoadFromXML(child);
  SetActiveIndex(XmlReadInt(Node, "ActiveIndex", 0));
  BoxSizesFromFacade = XmlReadBool(Node, "BoxSizesFromFacade", true);
  SizesSideHolesTorecFromFacade = XmlReadBool(Node, "SizesSideHolesTorecFromFacade", true);
  SizesSideHolesPlastFromFacade = XmlReadBool(Node, "SizesSideHolesPlastFromFacade", true);
  CurrentWidth = XmlReadFloat(Node, "CurrentWidth", 0);
  if (CurrentWidth == 0)
    SetActiveIndex(ActiveIndex());
}

void TBoxWidthList::Assign(const TBoxWidthList& Source)
{
  if (&Source == this)
    return;
  TXBSDoc temp;
  Source.SaveTo(&temp);
  LoadFrom(&temp);
}

// --- TBoxFasteners ------------------------------------------------------------------

const TBoxFasteners::TSlot TBoxFasteners::Slots[6] = {
    {"FastSides", &TBoxFasteners::FSides},           {"FastFacade", &TBoxFasteners::FFacade},
    {"FastBottom", &TBoxFasteners::FBottom},         {"FastAdditional", &TBoxFasteners::FAdditional},
    {"FastGuideRails", &TBoxFasteners::FGuideRails}, {"FastGuideRailsBox", &TBoxFasteners::FGuideRailsBox},
};

// Constructor and destructor stand here because both may have to destroy the fittings, whose type
// is incomplete in the header.
TBoxFasteners::TBoxFasteners() = default;
TBoxFasteners::~TBoxFasteners() = default;

void TBoxFasteners::DescribeProperties(TPropertyTableBuilder<TBoxFasteners>& t)
{
  t.Boolean("Validate", &TBoxFasteners::FValidate);
}

void TBoxFasteners::SetFacade(std::unique_ptr<TParamFastener> Value) { FFacade = std::move(Value); }
void TBoxFasteners::SetSides(std::unique_ptr<TParamFastener> Value) { FSides = std::move(Value); }
void TBoxFasteners::SetBottom(std::unique_ptr<TParamFastener> Value) { FBottom = std::move(Value); }
void TBoxFasteners::SetAdditional(std::unique_ptr<TParamFastener> Value) { FAdditional = std::move(Value); }
void TBoxFasteners::SetGuideRails(std::unique_ptr<TParamFastener> Value) { FGuideRails = std::move(Value); }
void TBoxFasteners::SetGuideRailsBox(std::unique_ptr<TParamFastener> Value) { FGuideRailsBox = std::move(Value); }

void TBoxFasteners::ForEachFastener(const TFastenerVisit& Fn) const
{
  // Saving, loading and visiting all run over the Slots table through member pointers, so they
  // share one order and one set of names. A new slot needs its row there and a larger array size.
  for (const TSlot& slot : Slots)
    if (const auto& fast = this->*slot.Field)
      Fn(*fast);
}

void TBoxFasteners::SaveTo(TXBSNode* Node) const
{
  // Set before the inherited call, which writes the flag. The field is mutable so that a const
  // save can do this; as a result, the flag cannot make two records differ in BoxesEqual.
  FValidate = true;
  inherited::SaveTo(Node);
  for (const TSlot& slot : Slots)
    if (const auto& fast = this->*slot.Field)
      fast->SaveTo(Node->NodeNew(slot.Name));
}

void TBoxFasteners::LoadFrom(TXBSNode* Node)
{
  inherited::LoadFrom(Node);
  // Each slot is assigned on every load, so a fitting left from earlier data is freed even when
  // its child is absent.
  for (const TSlot& slot : Slots)
    this->*slot.Field = FastenerOrNone(Node ? Node->FindNode(slot.Name) : nullptr);
}

void TBoxFasteners::LoadFromXML(const pugi::xml_node& Node)
{
  FValidate = XmlReadBool(Node, "Validate", false);
  for (const TSlot& slot : Slots)
    this->*slot.Field = FastenerOrNoneXML(Node.child(slot.Name));
}

// --- TBoxParamsCustom ---------------------------------------------------------------

TBoxParamsCustom::TBoxParamsCustom()
    : FBoxWidthList(std::make_unique<TBoxWidthList>()), FFasts(std::make_unique<TBoxFasteners>())
{
}

TBoxParamsCustom::~TBoxParamsCustom() = default;

void TBoxParamsCustom::DescribeProperties(TPropertyTableBuilder<TBoxParamsCustom>& t)
{
  t.String("Name", &TBoxParamsCustom::Name);
  t.String("PictureFile", &TBoxParamsCustom::PictureFile);
  t.Float("OffsetTop", &TBoxParamsCustom::OffsetTop);
  t.Float("OffsetBottomFast", &TBoxParamsCustom::OffsetBottomFast);
  t.Float("OffsetFastSideBottom", &TBoxParamsCustom::OffsetFastSideBottom);
  t.Float("OffsetFastHole2", &TBoxParamsCustom::OffsetFastHole2);
  t.Float("KorpPlus", &TBoxParamsCustom::KorpPlus);
}

void TBoxParamsCustom::SetDefaults()
{
  inherited::SetDefaults();
  Name = TranslateText("Новый ящик");
  OffsetTop = 16;
  OffsetBottomFast = 16;
}

void TBoxParamsCustom::SaveTo(TXBSNode* Node) const
{
  inherited::SaveTo(Node);
  // The rail list clears the node it is given, so it gets a child of its own; handed the record's
  // node, it would wipe the values just written. The fittings go directly into the record's node,
  // beside those values.
  FBoxWidthList->SaveTo(Node->FindOrCreate("BoxWidthList"));
  FFasts->SaveTo(Node);
}

void TBoxParamsCustom::LoadFrom(TXBSNode* Node)
{
  inherited::LoadFrom(Node);
  FBoxWidthList->LoadFrom(Node ? Node->FindNode("BoxWidthList") : nullptr);
  FFasts->LoadFrom(Node);
}

void TBoxParamsCustom::ForEachFastener(const TFastenerVisit& Fn) const
{
  FFasts->ForEachFastener(Fn);
  for (int i = 0; i < FBoxWidthList->Count(); ++i)
    FBoxWidthList->Items(i).ForEachFastener(Fn);
}

namespace {

// A path as the library compares it with a group name.
std::string GroupKey(std::string_view Path)
{
  // Removes one closing backslash, so "Hinges\" and "hinges" give the same key, and a lone "\"
  // gives an empty one.
  if (!Path.empty() && Path.back() == '\\')
    Path.remove_suffix(1);
  return LowerCaseUtf8(Path);
}

} // namespace

bool FollowFastenerGroupRename(TParamFastener& Fast, std::string_view OldPath, const std::string& NewPath)
{
  const std::string old = GroupKey(OldPath);
  // An empty old path is refused, as it would match every fitting that has no path. The keys must
  // be equal as a whole, so a fitting under "Hinges\Soft" does not follow "Hinges". The last test
  // is exact: renaming "hinges" to "Hinges" still changes the path, while a fitting already at
  // NewPath is not counted.
  if (old.empty() || GroupKey(Fast.Path()) != old || Fast.Path() == NewPath)
    return false;
  Fast.SetPath(NewPath);
  return true;
}

int FollowFastenerGroupRename(const TBoxParamsCustom& Box, std::string_view OldPath, const std::string& NewPath)
{
  int changed = 0;
  // The visit hands out the record's own fittings, so paths change in place even though Box is
  // const. Each true result adds 1.
  Box.ForEachFastener([&](TParamFastener& Fast) { changed += FollowFastenerGroupRename(Fast, OldPath, NewPath); });
  return changed;
}

void TBoxParamsCustom::LoadFromXML(const pugi::xml_node& Node)
{
  Name = XmlRead(Node, "Name");
  PictureFile = XmlRead(Node, "PictureFile");
  OffsetTop = XmlReadFloat(Node, "OffsetTop", 0);
  OffsetBottomFast = XmlReadFloat(Node, "OffsetBottomFast", 0);
  OffsetFastSideBottom = XmlReadFloat(Node, "OffsetFastSideBottom", 0);
  OffsetFastHole2 = XmlReadFloat(Node, "OffsetFastHole2", 0);
  KorpPlus = XmlReadFloat(Node, "KorpPlus", 0);
  FBoxWidthList->LoadFromXML(Node.child("BoxWidthList"));
  FFasts->LoadFromXML(Node);
}

std::unique_ptr<TBoxParamsCustom> TBoxParamsCustom::MakeCopy() const
{
  std::unique_ptr<TXBSObject> copy = Clone();
  auto* box = dynamic_cast<TBoxParamsCustom*>(copy.get());
  if (!box)
    throw EBoxError("Box class " + ClassName() + " cannot be copied");
  // Ownership is given up only after the cast has succeeded; in the throwing case above, the copy
  // is still freed by its unique_ptr.
  copy.release();
  return std::unique_ptr<TBoxParamsCustom>(box);
}

bool TBoxParamsCustom::BoxesEqual(const TBoxParamsCustom& ABox1, const TBoxParamsCustom& ABox2)
{
  TXBSDoc temp;
  // Both stored forms go under nodes of the same name in one temporary document, so only the
  // records' contents can differ.
  TXBSNode* node1 = temp.NodeNew("Node");
  TXBSNode* node2 = temp.NodeNew("Node");
  ABox1.SaveTo(node1);
  ABox2.SaveTo(node2);
  return TXBSNode::Compare(node1, node2) == 0;
}
