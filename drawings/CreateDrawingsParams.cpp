/*
 * Holds the drawing settings and moves them between memory and an XML file. The user's named sets
 * sit in a list with an active index, and four built-in sets take their place while a mode other
 * than the default is on. Keys tables describe the fields once, for loading and saving alike, with
 * extra reading for files below the current version. LoadFromFile notes a file that was damaged or
 * only partly read, and SaveToFile consults those notes before it replaces anything. The functions
 * at the end reach the shared settings through a store that can be exchanged.
 */
#include "drawings/CreateDrawingsParams.h"
#include "drawings/DrawingSettingsKeys.h"

#include "drawings/DrawingError.h"
#include "persistence/ReplaceFile.h"
#include "persistence/XmlFile.h"
#include "settings/MvrParams.h"
#include "settings/SettingsValues.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace {

// Written into each saved file. A file with a lower number also has its older names read.
constexpr int CurrentVersion = 9;
constexpr const char* DefaultSetName = "Стандартная";

bool SameFile(const std::string& A, const std::string& B)
{
  std::error_code ec;
  // Equal spellings match even when the file does not exist. Otherwise the file system compares
  // the two, and an error, such as a missing file, counts as different.
  if (std::filesystem::path(A) == std::filesystem::path(B))
    return true;
  return std::filesystem::equivalent(A, B, ec);
}

} // namespace

const TSettingKeys<TCreateDrawingsParamsTitlePage>& TCreateDrawingsParamsTitlePage::Keys()
{
  using S = TCreateDrawingsParamsTitlePage;
  static const TSettingKeys<S> keys = {
      Key("Make", &S::Make, false),
      Key("FragmentFileName", &S::FragmentFileName, std::string()),
  };
  return keys;
}

const TSettingKeys<TFastenerTableParams>& TFastenerTableParams::Keys()
{
  using S = TFastenerTableParams;
  static const TSettingKeys<S> keys = {
      Key("CellWidth", &S::CellWidth, 30.0),
      Key("CellHeight", &S::CellHeight, 30.0),
  };
  return keys;
}

// ---------------------------------------------------------------------------------

const TSettingKeys<TCreateDrawingsParamsSet>& TCreateDrawingsParamsSet::Keys()
{
  using S = TCreateDrawingsParamsSet;
  // The node AssemblyOnBlock differs from its field AssemblyOnBlocks on purpose: the plural node
  // name is already the fallback for the doors part.
  static const TSettingKeys<S> keys = {
      Key("SaveToLibrary", &S::SaveToLibrary, false),
      Key("TxtSaveMode", &S::TxtSaveMode, txtsmToDisk, {.Max = txtsmToAll}),
      Key("Name", &S::Name, std::string(DefaultSetName)),
      PartKey<S>("Shtamp", &S::Shtamp),
      PartKey<S>("TitlePage", &S::TitlePage),
      PartKey<S>("Drawing", &S::Drawing),
      PartKey<S>("Assembly", &S::Assembly),
      // Older files named the doors part after the blocks.
      CustomKey<S>(
          "AssemblyOnDoors",
          [](S& Object, const pugi::xml_node& Node) {
            // The newer node wins when both are there. With neither, the part loads from an empty
            // node.
            const pugi::xml_node doors = Node.child("AssemblyOnDoors");
            Object.AssemblyOnDoors.LoadFrom(doors ? doors : Node.child("AssemblyOnBlocks"));
          },
          [](const S& Object, pugi::xml_node Node) { Object.AssemblyOnDoors.SaveTo(Node.append_child("AssemblyOnDoors")); }),
      PartKey<S>("AssemblyOnBoxes", &S::AssemblyOnBoxes),
      PartKey<S>("AssemblyOnBlock", &S::AssemblyOnBlocks),
      PartKey<S>("Specification", &S::Specif),
  };
  return keys;
}

void TCreateDrawingsParamsSet::LoadFrom(const pugi::xml_node& Node, int ReadVersion)
{
  LoadSettingKeys(Keys(), *this, Node);
  // Runs after the normal keys, so values under the older names replace what those gave. Advanced
  // lies inside Drawing and is therefore read after Drawing as a whole.
  if (ReadVersion < CurrentVersion) {
    Name = ReadSettingString(Node, "SetName", DefaultSetName);
    Drawing.LoadFrom(Node.child("MainParams"));
    Drawing.Advanced.LoadFrom(Node.child("AdvancedParams"));
  }
}

void TCreateDrawingsParamsSet::SaveTo(pugi::xml_node Node) const { SaveSettingKeys(Keys(), *this, Node); }

void TCreateDrawingsParamsSet::SetPreviewParams(TDrawingMode Mode)
{
  // Nothing made in these modes goes to the library or gets a title page; the mode itself is
  // passed on to the drawing, stamp and specification parts.
  SaveToLibrary = false;
  Drawing.SetPreviewParams(Mode);
  TitlePage.Make = false;
  TitlePage.FragmentFileName.clear();
  Shtamp.SetPreviewParams(Mode);
  Specif.SetPreviewParams(Mode);
  TxtSaveMode = txtsmToDisk;
}

// ---------------------------------------------------------------------------------

TCreateDrawingsParamsSet* TCreateDrawingsParamsSetList::ActiveSet()
{
  if (Items.empty())
    return nullptr;
  // An index out of range is repaired here and not on loading: with three sets, a stored 5 becomes
  // 0. Only an empty list gives null.
  if (ActiveSetIndex < 0 || ActiveSetIndex >= Count())
    ActiveSetIndex = 0;
  return Items[size_t(ActiveSetIndex)].get();
}

TCreateDrawingsParamsSet& TCreateDrawingsParamsSetList::Add()
{
  // Each set has its own allocation, so references and pointers to sets stay valid when the list
  // grows.
  Items.push_back(std::make_unique<TCreateDrawingsParamsSet>());
  return *Items.back();
}

void TCreateDrawingsParamsSetList::LoadFrom(const pugi::xml_node& Node, int ReadVersion)
{
  Items.clear();
  // Taken as stored, without a range check; ActiveSet corrects it on first use.
  ActiveSetIndex = ReadSettingInt32(Node, "ActiveSetIndex", 0);
  for (pugi::xml_node child = Node.child("CreateDrawingsSet"); child; child = child.next_sibling("CreateDrawingsSet"))
    Add().LoadFrom(child, ReadVersion);
  // The list is never left empty: one set of defaults stands in.
  if (Items.empty())
    Add().LoadFrom(pugi::xml_node(), ReadVersion);
}

void TCreateDrawingsParamsSetList::SaveTo(pugi::xml_node Node) const
{
  for (const auto& set : Items)
    set->SaveTo(Node.append_child("CreateDrawingsSet"));
  WriteSettingInt(Node, "ActiveSetIndex", ActiveSetIndex);
}

// ---------------------------------------------------------------------------------

TCreateDrawingsParams::TCreateDrawingsParams()
    : FPreviewSet(std::make_unique<TCreateDrawingsParamsSet>()),
      FContourEditorSet(std::make_unique<TCreateDrawingsParamsSet>()),
      FSpecifProjectSet(std::make_unique<TCreateDrawingsParamsSet>()),
      FCuttingBirkaSet(std::make_unique<TCreateDrawingsParamsSet>())
{
  // Each built-in set is prepared once for its mode. Of the four, only the FSpecifProjectSet is
  // later loaded from the file and saved to it.
  FPreviewSet->SetPreviewParams(TDrawingMode::dmPreview);
  FContourEditorSet->SetPreviewParams(TDrawingMode::dmContourEditor);
  FSpecifProjectSet->SetPreviewParams(TDrawingMode::dmSpecifProject);
  FCuttingBirkaSet->SetPreviewParams(TDrawingMode::dmCuttingBirka);
}

// Entering preview copies the user's ButtsLineType into the preview set. The copy is made at this
// moment, so a later change in the user's set shows only after another call.
void TCreateDrawingsParams::SetMode(TDrawingMode Value)
{
  FMode = Value;
  if (Value == TDrawingMode::dmPreview)
    if (TCreateDrawingsParamsSet* user = ParamsSetList.ActiveSet())
      FPreviewSet->Drawing.Advanced.ButtsLineType = user->Drawing.Advanced.ButtsLineType;
}

// In the four special modes the result is never null. In the default mode it is the user's active
// set, which is null when the list is empty.
TCreateDrawingsParamsSet* TCreateDrawingsParams::ActiveSet()
{
  switch (FMode) {
  case TDrawingMode::dmPreview:
    return FPreviewSet.get();
  case TDrawingMode::dmContourEditor:
    return FContourEditorSet.get();
  case TDrawingMode::dmSpecifProject:
    return FSpecifProjectSet.get();
  case TDrawingMode::dmCuttingBirka:
    return FCuttingBirkaSet.get();
  case TDrawingMode::dmDefault:
    break;
  }
  return ParamsSetList.ActiveSet();
}

void TCreateDrawingsParams::LoadFrom(const pugi::xml_node& Node)
{
  // A node without a version counts as current, so an empty document skips the reading of older
  // names.
  ReadVersion = ReadSettingInt32(Node, "Version", CurrentVersion);
  ShowParams = ReadSettingBool(Node, "ShowFormParams", true);
  ProjectDrawings = ReadSettingBool(Node, "ProjectDrawings", false);
  ParamsSetList.LoadFrom(Node.child("CreateDrawingsSets"), ReadVersion);
  // Older files name the active set instead of numbering it. The sets must be loaded by now, and
  // an unknown name leaves the index as it is.
  if (ReadVersion < CurrentVersion)
    SetIndexByName(ReadSettingString(Node, "ActiveSet", DefaultSetName));
  FastSymbols.LoadFrom(Node.child("FastSymbols"));
  CutSymbols.LoadFrom(Node.child("CutSymbols"));
  SchemeAssembly.LoadFrom(Node.child("SchemeAssembly"));
  FastenerTable.LoadFrom(Node.child("FastenerTable"));
  FSpecifProjectSet->LoadFrom(Node.child("SpecifProjectSet"), ReadVersion);
}

void TCreateDrawingsParams::SaveTo(pugi::xml_node Node) const
{
  WriteSettingBool(Node, "ShowFormParams", ShowParams);
  WriteSettingBool(Node, "ProjectDrawings", ProjectDrawings);
  // The current number is written whatever ReadVersion was, because the values now go out under
  // the current names.
  WriteSettingInt(Node, "Version", CurrentVersion);
  ParamsSetList.SaveTo(Node.append_child("CreateDrawingsSets"));
  FastSymbols.SaveTo(Node.append_child("FastSymbols"));
  CutSymbols.SaveTo(Node.append_child("CutSymbols"));
  SchemeAssembly.SaveTo(Node.append_child("SchemeAssembly"));
  FastenerTable.SaveTo(Node.append_child("FastenerTable"));
  FSpecifProjectSet->SaveTo(Node.append_child("SpecifProjectSet"));
}

std::string TCreateDrawingsParams::DefaultFileName()
{
  TMvrParams* settings = MvrParams();
  if (!settings)
    throw EDrawingError("The drawing settings have no folder: the program settings are not loaded");
  // The name is appended directly, so DocSet has to end with a separator.
  return settings->Paths().DocSet() + "CreateDrawings.xml";
}

void TCreateDrawingsParams::LoadFromFile(const std::string& Path)
{
  const std::string fileName = Path.empty() ? DefaultFileName() : Path;
  // The notes describe the latest load only; one left from an earlier file would wrongly affect
  // the next save.
  FUnreadFile.clear();
  FBrokenFile.clear();
  pugi::xml_document doc;
  bool parsed = false;
  try {
    // A value of blanks alone (the space symbol " ") is a value, not indentation.
    parsed = LoadXmlFile(doc, fileName, pugi::parse_default | pugi::parse_ws_pcdata_single);
  } catch (const EXmlFileError&) {
    // Damaged XML is not reported to the caller: loading goes on with defaults, and the file is
    // noted below.
    parsed = false;
  }
  if (!parsed) {
    std::error_code ec;
    // A file that does not exist is the normal first start and is not noted.
    if (std::filesystem::exists(fileName, ec))
      FBrokenFile = fileName;
    // Drops whatever was parsed before the failure, so that LoadFrom sees an empty root.
    doc.reset();
  }
  try {
    LoadFrom(doc.document_element());
  } catch (const std::exception& E) {
    // Values read before the exception stay in this object while the rest are missing, so the file
    // is noted and SaveToFile will not replace it.
    FUnreadFile = fileName;
    throw EDrawingError("Cannot read the drawing settings " + fileName + ": " + E.what());
  }
}

void TCreateDrawingsParams::SaveToFile(const std::string& Path) const
{
  const std::string fileName = Path.empty() ? DefaultFileName() : Path;
  std::error_code ec;
  // Saving now would put half-read settings over the full ones. If the file has since been removed
  // there is nothing to lose, and the save goes ahead.
  if (!FUnreadFile.empty() && std::filesystem::exists(fileName, ec) && SameFile(fileName, FUnreadFile))
    throw EDrawingError("The drawing settings " + fileName +
                        " could not be read completely; they are not written over");
  // A damaged file may be replaced, but a copy of it is kept first.
  if (!FBrokenFile.empty() && SameFile(fileName, FBrokenFile))
    KeepDamagedCopy(fileName);
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version").set_value("1.0");
  decl.append_attribute("encoding").set_value("UTF-8");
  SaveTo(doc.append_child("Mavor_Create_Drawings"));
  // The text is finished in memory, so writing is a single fwrite whose count shows whether all of
  // it went out.
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  const std::string text = out.str();
  const int error = WriteFileReplacing(
      fileName, [&](std::FILE* file) { return std::fwrite(text.data(), 1, text.size(), file) == text.size(); });
  if (error != 0)
    throw EDrawingError("Cannot write the drawing settings " + fileName + ": " + std::strerror(error));
}

void TCreateDrawingsParams::CloneActiveParams()
{
  TCreateDrawingsParamsSet* active = ParamsSetList.ActiveSet();
  if (!active)
    return;
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("CreateDrawingsSet");
  // The copy is made through XML, so it holds exactly what SaveTo writes, the name included. Two
  // sets then share a name until one is renamed.
  active->SaveTo(node);
  TCreateDrawingsParamsSet& copy = ParamsSetList.Add();
  ParamsSetList.ActiveSetIndex = ParamsSetList.Count() - 1;
  // The node was written a moment ago under the current names, so no older ones are looked for.
  copy.LoadFrom(node, CurrentVersion);
}

void TCreateDrawingsParams::DeleteActiveParams()
{
  const int index = ParamsSetList.ActiveSetIndex;
  if (index >= 0 && index < ParamsSetList.Count())
    ParamsSetList.Items.erase(ParamsSetList.Items.begin() + index);
  // The set before the deleted one becomes active: index 2 gives 1, and 0 stays 0. Deleting the
  // last set leaves the list empty and ActiveSet null.
  ParamsSetList.ActiveSetIndex = std::max(0, index - 1);
}

void TCreateDrawingsParams::GetSetList(TStringList& List) const
{
  List.clear();
  // Names keep the order of the sets, so a place in List is also a valid ActiveSetIndex.
  for (const auto& set : ParamsSetList.Items)
    List.push_back(set->Name);
}

// The first set of that name wins; without a match the active index does not change.
void TCreateDrawingsParams::SetIndexByName(const std::string& Name)
{
  for (int i = 0; i < ParamsSetList.Count(); ++i)
    if (ParamsSetList.Items[size_t(i)]->Name == Name) {
      ParamsSetList.ActiveSetIndex = i;
      return;
    }
}

// ---------------------------------------------------------------------------------

TCreateDrawingsParams& TCreateDrawingsParamsStore::Get(const std::string& Path)
{
  // Path counts only for the call that loads; while the settings exist, later calls get the same
  // object whatever path they give.
  if (!FParams) {
    // Published first, so that a file that fails to read leaves what was read in use.
    FParams = std::make_unique<TCreateDrawingsParams>();
    FParams->LoadFromFile(Path);
  }
  return *FParams;
}

namespace {
TCreateDrawingsParamsStore& OwnStore()
{
  // Built on first use, and only if no other store was set by then.
  static TCreateDrawingsParamsStore store;
  return store;
}
std::atomic<TCreateDrawingsParamsStore*> TheStore{nullptr};
} // namespace

TCreateDrawingsParamsStore& CreateDrawingsParamsStore()
{
  TCreateDrawingsParamsStore* store = TheStore.load();
  return store ? *store : OwnStore();
}

// Returns the store that was set before, so a caller can put it back. Null brings the built-in
// store into use again.
TCreateDrawingsParamsStore* SetCreateDrawingsParamsStore(TCreateDrawingsParamsStore* Store)
{
  return TheStore.exchange(Store);
}

TCreateDrawingsParams& CreateDrawingsParams(const std::string& Path) { return CreateDrawingsParamsStore().Get(Path); }

void FreeCreateDrawingsParams() { CreateDrawingsParamsStore().Free(); }
