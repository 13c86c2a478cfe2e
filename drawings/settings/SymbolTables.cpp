/*
 * Keeps the tables that give a fastener's holes and a panel's cuts their drawing fragments and
 * short names. A table owns its fastener symbols and each of those owns its hole symbols, through
 * unique_ptr, so a pointer from a Find method survives later additions and ends when the list is
 * cleared. The imports from a model or from the fastener library only add what is missing and
 * leave existing entries' fragments and names alone, while LoadFrom and Assign replace the whole
 * content. InModel is not stored: a model import sets it anew, and Assign carries it over
 * separately.
 */
#include "drawings/settings/SymbolTables.h"
#include "drawings/settings/DrawingSettingsKeys.h"

#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/DrawingError.h"
#include "fastenerlib/FastenerCache.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/Holes.h"
#include "furniture/ModelFile.h"
#include "furniture/ParamFastener.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Kernel3DError.h"
#include "settings/MvrParams.h"
#include "settings/SettingsValues.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Sizes closer than this are the same hole: 5.0 and 5.0005 match, 5.0 and 5.002 do not.
constexpr double SymbolEps = 0.001;

void WriteIfSet(pugi::xml_node Node, const char* Name, const std::string& Value)
{
  if (!Value.empty())
    WriteSettingString(Node, Name, Value);
}

// Every object of List and of the lists inside it, depth first.
void WalkObjects(const T3DObjectList& List, const std::function<void(TObject3D&)>& Visit)
{
  // Null entries are skipped. An object is visited before its contents, and it is entered only if
  // it is itself a list of objects.
  for (int i = 0; i < List.Count(); ++i) {
    TObject3D* object = List[i];
    if (!object)
      continue;
    Visit(*object);
    if (auto* inner = dynamic_cast<T3DObjectList*>(object))
      WalkObjects(*inner, Visit);
  }
}

// Reads the active set at each call, so short names follow a change of the setting at once.
// Without an active set the length is 0.
int ShortNameLength()
{
  const TCreateDrawingsParamsSet* set = CreateDrawingsParams().ActiveSet();
  return set ? set->Drawing.Advanced.SizesHolesInfoCountSym : 0;
}

} // namespace

// ---------------------------------------------------------------------------------

void TMvrHoleSymbol::Assign(const TMvrHoleSymbol& Source)
{
  // Copies by saving and loading, so a new stored field is copied once SaveTo and LoadFrom both
  // handle it. The parent is not touched: the copy stays with its own fastener.
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("HoleSymbol");
  Source.SaveTo(node);
  LoadFrom(node);
  InModel = Source.InModel;
}

// Compares the depth of through holes as well, which TMvrFastSymbol::FindHole does not.
bool TMvrHoleSymbol::CompareSymbols(const TMvrHoleSymbol& Other) const
{
  return std::abs(Diameter - Other.Diameter) < SymbolEps && std::abs(Depth - Other.Depth) < SymbolEps &&
         Blind == Other.Blind;
}

// With a length of 5, "Screw 5x40" becomes "Screw", or "Screw." with Dot. The dot marks a cut, so
// a name that fits gets none. The length counts QString characters after trimming, so a Cyrillic
// letter counts as one and not as its two bytes.
std::string TMvrHoleSymbol::GetShortNameExt(const std::string& FullFastName, bool Dot)
{
  // The name part: what comes before the line break and the article.
  const QString full = QString::fromStdString(FullFastName);
  const qsizetype br = full.indexOf(QRegularExpression("[\r\n]"));
  const QString name = (br < 0 ? full : full.left(br)).trimmed();
  // A negative setting must become 0 here, because QString::left returns the whole string for a
  // negative length.
  const int count = std::max(0, ShortNameLength());
  if (name.size() <= count)
    return name.toStdString();
  return (name.left(count) + (Dot ? "." : "")).toStdString();
}

// A name entered for the hole wins; otherwise it is derived from the fastener's name at each call.
// A symbol without a parent has nothing to derive from.
std::string TMvrHoleSymbol::GetShortName() const
{
  if (!ShortName.empty())
    return ShortName;
  return FParent ? GetShortNameExt(FParent->Name, false) : std::string();
}

// Empty means that the symbol adds nothing to what can be derived: no fragment, and no short name
// other than the automatic one. The answer depends on the length setting: a stored "Screw" for
// "Screw 5x40" counts as empty at length 5 but not at 3.
bool TMvrHoleSymbol::IsEmpty() const
{
  if (!FrontFragment.empty() || !BackFragment.empty() || !TorecFragment.empty())
    return false;
  return ShortName.empty() || (FParent && ShortName == GetShortNameExt(FParent->Name, false));
}

void TMvrHoleSymbol::LoadFrom(const pugi::xml_node& Node)
{
  Diameter = ReadSettingFloat(Node, "Diameter", 0.0);
  Depth = ReadSettingFloat(Node, "Depth", 0.0);
  Blind = ReadSettingBool(Node, "Blind", false);
  FrontFragment = ReadSettingString(Node, "FrontFragment", "");
  BackFragment = ReadSettingString(Node, "BackFragment", "");
  TorecFragment = ReadSettingString(Node, "TorecFragment", "");
  ShortName = ReadSettingString(Node, "ShortName", "");
}

void TMvrHoleSymbol::SaveTo(pugi::xml_node Node) const
{
  // Makes saving into a used node replace its elements, where the appends below would otherwise
  // double them.
  RemoveChildElements(Node);
  WriteSettingFloat(Node, "Diameter", Diameter);
  WriteSettingFloat(Node, "Depth", Depth);
  WriteSettingBool(Node, "Blind", Blind);
  WriteIfSet(Node, "FrontFragment", FrontFragment);
  WriteIfSet(Node, "BackFragment", BackFragment);
  WriteIfSet(Node, "TorecFragment", TorecFragment);
  WriteSettingString(Node, "ShortName", ShortName);
}

// ---------------------------------------------------------------------------------

TMvrHoleSymbol& TMvrFastSymbol::AddHole()
{
  // The hole keeps a pointer to this fastener to derive its short name, so a fastener symbol must
  // stay at its address while it has holes. The returned reference stays valid when Holes grows,
  // since the vector moves only the pointers.
  Holes.push_back(std::make_unique<TMvrHoleSymbol>(this));
  return *Holes.back();
}

// The depth counts for blind holes only: a search for a through hole 5 by 16 also finds one stored
// as 5 by 18. The first match wins.
TMvrHoleSymbol* TMvrFastSymbol::FindHole(double Diameter, double Depth, bool Blind) const
{
  for (const auto& hole : Holes)
    if (std::abs(hole->Diameter - Diameter) < SymbolEps && hole->Blind == Blind &&
        (!Blind || std::abs(hole->Depth - Depth) < SymbolEps))
      return hole.get();
  return nullptr;
}

// Also true for a fastener without holes; its own FragmentFileName is not considered.
bool TMvrFastSymbol::IsEmpty() const
{
  return std::all_of(Holes.begin(), Holes.end(), [](const auto& hole) { return hole->IsEmpty(); });
}

void TMvrFastSymbol::SetNotInModel()
{
  InModel = false;
  for (auto& hole : Holes)
    hole->InModel = false;
}

void TMvrFastSymbol::Assign(const TMvrFastSymbol& Source)
{
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("FastSymbol");
  Source.SaveTo(node);
  LoadFrom(node);
  InModel = Source.InModel;
  // SaveTo and LoadFrom keep the order of the holes, so equal indexes mean the same hole.
  for (size_t i = 0; i < Holes.size() && i < Source.Holes.size(); ++i)
    Holes[i]->InModel = Source.Holes[i]->InModel;
}

void TMvrFastSymbol::LoadFrom(const pugi::xml_node& Node)
{
  Holes.clear();
  Name = ReadSettingString(Node, "Name", "");
  FragmentFileName = ReadSettingString(Node, "FragmentFileName", "");
  // AddHole sets the parent before the fields are read. Child elements with other names are passed
  // over.
  for (pugi::xml_node child = Node.child("HoleSymbol"); child; child = child.next_sibling("HoleSymbol"))
    AddHole().LoadFrom(child);
}

void TMvrFastSymbol::SaveTo(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  WriteSettingString(Node, "Name", Name);
  WriteSettingString(Node, "FragmentFileName", FragmentFileName);
  for (const auto& hole : Holes)
    hole->SaveTo(Node.append_child("HoleSymbol"));
}

// ---------------------------------------------------------------------------------

TMvrFastSymbol* TMvrFastSymbols::FindFast(const std::string& Name) const
{
  for (const auto& item : Items)
    if (item->Name == Name)
      return item.get();
  return nullptr;
}

// Goes on to the next entry of the same name when the first lacks the hole, since a loaded file
// may repeat a name. FindFast stops at the first.
TMvrHoleSymbol* TMvrFastSymbols::FindHole(const std::string& Name, double Diameter, double Depth, bool Blind) const
{
  for (const auto& item : Items)
    if (item->Name == Name)
      if (TMvrHoleSymbol* hole = item->FindHole(Diameter, Depth, Blind))
        return hole;
  return nullptr;
}

// Finds or creates the symbol by the fastener's exact name and adds the holes it lacks. InModel is
// only ever set here, so adding from the library does not clear a mark the model gave.
TMvrFastSymbol& TMvrFastSymbols::AddFastener(const TFastener& Fastener, bool InModel)
{
  TMvrFastSymbol* symbol = FindFast(Fastener.Name());
  if (!symbol) {
    Items.push_back(std::make_unique<TMvrFastSymbol>());
    symbol = Items.back().get();
    symbol->Name = Fastener.Name();
  }
  if (InModel)
    symbol->InModel = true;
  const THoleList& holes = Fastener.Holes();
  for (int i = 0; i < holes.Count(); ++i) {
    const THole& hole = *holes[i];
    if (hole.Contour())
      continue; // shaped holes get no symbol
    const bool blind = hole.DrillMode() == hdmBlind;
    // Because depth is ignored for through holes, two of diameter 5 with depths 16 and 18 share
    // one symbol, which keeps the depth of the first.
    TMvrHoleSymbol* found = symbol->FindHole(hole.Diameter(), hole.Depth(), blind);
    if (!found) {
      found = &symbol->AddHole();
      found->Diameter = hole.Diameter();
      found->Depth = hole.Depth();
      found->Blind = blind;
    }
    if (InModel)
      found->InModel = true;
  }
  return *symbol;
}

void TMvrFastSymbols::ImportHolesFromFasteners(const T3DObjectList& Model)
{
  // The marks are cleared first and set again for what the walk finds. Fasteners gone from the
  // model keep their symbols, unmarked.
  for (auto& item : Items)
    item->SetNotInModel();
  WalkObjects(Model, [&](TObject3D& Object) {
    if (auto* fastener = dynamic_cast<TFastener*>(&Object))
      AddFastener(*fastener, true);
  });
}

void TMvrFastSymbols::ImportHolesFromFastDB(const std::string& FastenerFolder, const std::string& FragmentFolder)
{
  TFastenerCache cache;
  cache.Load(FastenerFolder, FragmentFolder);
  TDesigner3D designer;
  // A std::function, because the lambda has to call itself for the folders inside a folder; the
  // cache is the root folder of the walk.
  std::function<void(TCacheFastDir&)> walk = [&](TCacheFastDir& Dir) {
    TCacheFastList& list = Dir.List();
    for (int i = 0; i < list.Count(); ++i) {
      TCacheFast* node = list[i];
      if (auto* dir = dynamic_cast<TCacheFastDir*>(node)) {
        walk(*dir);
      } else if (auto* file = dynamic_cast<TCacheFastFile*>(node)) {
        std::unique_ptr<TFastener> fastener;
        // One unreadable file must not end the import, so a kernel error skips just that file.
        // Other exceptions pass through to the caller.
        try {
          fastener = TXBS3DFile::LoadFastener(file->Path, &designer);
        } catch (const E3DError&) {
          continue; // not a fitting the kernel can read
        }
        if (fastener)
          AddFastener(*fastener, false);
      } else if (auto* param = dynamic_cast<TCacheFastParam*>(node)) {
        if (!param->Param)
          continue;
        // The fastener is freed right after this, which is fine because AddFastener takes over
        // only its name and numbers.
        if (std::unique_ptr<TFastener> fastener = param->Param->MakeFastener(&designer))
          AddFastener(*fastener, false);
      }
    }
  };
  walk(cache);
}

void TMvrFastSymbols::ImportHolesFromFastDB()
{
  TMvrParams* settings = MvrParams();
  // The folders come from the program settings, so without them the import stops with an error
  // instead of finding nothing.
  if (!settings)
    throw EDrawingError("The fastener library has no folder: the program settings are not loaded");
  ImportHolesFromFastDB(settings->Paths().FAST.GetPath(), settings->Paths().FRW.GetPath());
}

// The source must be another table, because this one is emptied before the source is read. Fresh
// symbols are made, so the two tables share nothing afterwards.
void TMvrFastSymbols::Assign(const TMvrFastSymbols& Source)
{
  Items.clear();
  for (const auto& item : Source.Items) {
    Items.push_back(std::make_unique<TMvrFastSymbol>());
    Items.back()->Assign(*item);
  }
}

void TMvrFastSymbols::LoadFrom(const pugi::xml_node& Node)
{
  Items.clear();
  // Any child is a fastener, whatever its name.
  for (pugi::xml_node child = Node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element) {
      Items.push_back(std::make_unique<TMvrFastSymbol>());
      Items.back()->LoadFrom(child);
    }
}

void TMvrFastSymbols::SaveTo(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  for (const auto& item : Items)
    item->SaveTo(Node.append_child("FastSymbol"));
}

// ---------------------------------------------------------------------------------

void TMvrCutSymbols::AddCuts(const T3DObjectList& Model)
{
  WalkObjects(Model, [&](TObject3D& Object) {
    auto* panel = dynamic_cast<TFurnPanel*>(&Object);
    if (!panel)
      return;
    const TFurnCutList& cuts = panel->Cuts();
    for (int i = 0; i < cuts.Count(); ++i) {
      const std::string& name = cuts.Cuts(i)->Name;
      // Cuts with the same name share one entry across all panels. A known name is left alone, so
      // its fragment survives a repeated call.
      if (!FindSymbol(name))
        Items.push_back(std::make_unique<TMvrCutSymbol>(TMvrCutSymbol{name, {}}));
    }
  });
}

TMvrCutSymbol* TMvrCutSymbols::FindSymbol(const std::string& Name) const
{
  for (const auto& item : Items)
    if (item->Name == Name)
      return item.get();
  return nullptr;
}

void TMvrCutSymbols::LoadFrom(const pugi::xml_node& Node)
{
  Items.clear();
  // Any element is taken as a cut, whatever its name, and repeated names are kept; FindSymbol then
  // returns the first.
  for (pugi::xml_node child = Node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element)
      Items.push_back(std::make_unique<TMvrCutSymbol>(
          TMvrCutSymbol{ReadSettingString(child, "Name", ""), ReadSettingString(child, "Fragment", "")}));
}

void TMvrCutSymbols::SaveTo(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  for (const auto& item : Items) {
    // Names without a fragment are not stored; AddCuts brings them back from the model.
    if (item->Fragment.empty())
      continue;
    // The element is called HoleSymbol for cuts too. LoadFrom does not check the name, but it is
    // part of the written file.
    pugi::xml_node node = Node.append_child("HoleSymbol");
    WriteSettingString(node, "Name", item->Name);
    WriteSettingString(node, "Fragment", item->Fragment);
  }
}
