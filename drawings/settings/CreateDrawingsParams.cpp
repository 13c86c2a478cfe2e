/*
 * Holds the settings that drawings are generated with: a list of named sets chosen by the user,
 * plus four built-in sets for special drawing modes. ActiveSet picks between them by the current
 * mode, so callers need not know which kind they work with. A file passes through
 * ReadSettingsDocument into LoadFrom, which also understands the layout before version 9, while
 * SaveToFile writes the current layout. What went wrong during a load is remembered in FUnreadFile
 * and FBrokenFile, and SaveToFile consults both before it replaces a file. The rest of the program
 * reaches one shared object through a store that loads it on first use and can be exchanged for
 * another.
 */
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/settings/DrawingSettingsKeys.h"

#include "drawings/DrawingError.h"
#include "persistence/ReplaceFile.h"
#include "persistence/XmlFile.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "settings/MvrParams.h"
#include "settings/SettingsValues.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Written into each saved file. Files with a lower number take the extra reading steps for the old
// layout in both LoadFrom methods, so a change of layout needs a new number and a look at those
// steps.
constexpr int CurrentVersion = 9;
// Also the name assumed when an older file gives none for a set or for its active set. It is not
// translated, so it matches whatever the program's language.
constexpr const char* DefaultSetName = "Стандартная";
// Files with another root element are refused as Broken. SaveToFile spells the same name out, and
// the two must agree or saved files could not be read again.
constexpr const char* RootName = "Mavor_Create_Drawings";
// A value of blanks alone (the space symbol " ") is a value, not indentation.
constexpr unsigned ParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

// Text and comments do not count, so an element holding nothing but these is taken as empty.
bool HasElementChild(const pugi::xml_node& Node)
{
  for (pugi::xml_node child = Node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element)
      return true;
  return false;
}

// The same elements, texts and attributes in the same order.
bool SameXmlTree(const pugi::xml_node& A, const pugi::xml_node& B)
{
  if (A.type() != B.type() || std::strcmp(A.name(), B.name()) != 0 || std::strcmp(A.value(), B.value()) != 0)
    return false;
  pugi::xml_attribute a = A.first_attribute(), b = B.first_attribute();
  for (; a && b; a = a.next_attribute(), b = b.next_attribute())
    if (std::strcmp(a.name(), b.name()) != 0 || std::strcmp(a.value(), b.value()) != 0)
      return false;
  if (a || b)
    return false;
  // Both child lists must end together; a tree with one extra child at the end is different.
  pugi::xml_node x = A.first_child(), y = B.first_child();
  for (; x && y; x = x.next_sibling(), y = y.next_sibling())
    if (!SameXmlTree(x, y))
      return false;
  return !x && !y;
}

// The outcomes lead to different treatment: Missing gives defaults without a message, Unopened
// forbids overwriting the file later, and Broken lets it be replaced after a copy has been kept.
enum class TFileRead { Missing, Unopened, Broken, Read };

// Reads a settings file into Doc; Fault says (translated) why it gave nothing.
// Unopened: it is there but its bytes could not be had; Broken: they are no XML, are
// refused by the reader, or are another kind of document.
TFileRead ReadSettingsDocument(pugi::xml_document& Doc, const std::string& FileName, std::string& Fault)
{
  Doc.reset();
  std::error_code ec;
  const fs::file_status status = fs::status(fs::u8path(FileName), ec);
  // Tested before ec, because a missing file may set the error code as well and would then be
  // reported as unreadable.
  if (status.type() == fs::file_type::not_found)
    return TFileRead::Missing;
  if (ec) {
    Fault = ec.message();
    return TFileRead::Unopened;
  }
  // A folder or a pipe has no settings to read, and reading a pipe could wait forever.
  if (!fs::is_regular_file(status)) {
    Fault = TranslateText("это не обычный файл");
    return TFileRead::Unopened;
  }
  // The stream does not tell why it failed, so the reason is taken from errno. It is cleared first
  // to keep an older error out of the message, and EIO stands in when nothing was set.
  errno = 0;
  std::ifstream in(fs::u8path(FileName), std::ios::binary);
  const std::string bytes = in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())
                               : std::string();
  if (!in || in.bad()) {
    Fault = std::strerror(errno != 0 ? errno : EIO);
    return TFileRead::Unopened;
  }
  try {
    if (!ParseXmlBytes(Doc, bytes, ParseOptions, &Fault))
      return TFileRead::Broken;
  } catch (const EXmlFileError& E) {
    // The reader refuses some input by an exception; here it becomes an ordinary outcome, so
    // callers have one way to handle it.
    Doc.reset();
    Fault = E.Message();
    return TFileRead::Broken;
  }
  const pugi::xml_node root = Doc.document_element();
  if (!root)
    Fault = TranslateText("в файле нет корневого элемента");
  else if (std::strcmp(root.name(), RootName) != 0)
    Fault = TranslateFmt("в файле не настройки чертежей, а элемент <%s>", std::string(root.name()));
  // Any text in Fault counts as a failure, so callers must pass an empty string in.
  if (!Fault.empty()) {
    Doc.reset();
    return TFileRead::Broken;
  }
  return TFileRead::Read;
}

// Equal paths are the cheap case. The second test asks the file system, and so recognises one file
// behind a link or behind a relative and an absolute path. If it cannot tell, the files count as
// different.
bool SameFile(const std::string& A, const std::string& B)
{
  std::error_code ec;
  if (std::filesystem::path(A) == std::filesystem::path(B))
    return true;
  return std::filesystem::equivalent(A, B, ec);
}

} // namespace

// Joins each stored name to its member and default value, so loading and saving share one list. It
// is built on the first call and kept.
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
  // The names are the file format. Mind "AssemblyOnBlock", the blocks part, and
  // "AssemblyOnBlocks", the former name of the doors part: they differ by one letter.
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
            // The current name wins when a file has both. Saving writes the current name alone.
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
  // Not the stand-in of a file without sets: that one is written in full.
  ReadFromEmpty = Node && !HasElementChild(Node);
  LoadSettingKeys(Keys(), *this, Node);
  // Files before version 9 kept the name and drawing parameters under other elements. They are
  // read after the current keys, which found nothing there and would otherwise leave defaults in
  // their place.
  if (ReadVersion < CurrentVersion) {
    Name = ReadSettingString(Node, "SetName", DefaultSetName);
    Drawing.LoadFrom(Node.child("MainParams"));
    Drawing.Advanced.LoadFrom(Node.child("AdvancedParams"));
  }
}

void TCreateDrawingsParamsSet::SaveTo(pugi::xml_node Node) const { SaveSettingKeys(Keys(), *this, Node); }

// Switches off what a preview must not do, saving to the library and making a title page, and
// leaves the drawing, title block and specification to adjust themselves to Mode.
void TCreateDrawingsParamsSet::SetPreviewParams(TDrawingMode Mode)
{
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
  // Null is returned for an empty list alone. An index outside the list is corrected for good:
  // with three sets, index 7 becomes 0, and a later save writes 0.
  if (Items.empty())
    return nullptr;
  if (ActiveSetIndex < 0 || ActiveSetIndex >= Count())
    ActiveSetIndex = 0;
  return Items[size_t(ActiveSetIndex)].get();
}

// Sets are held by pointer, so a reference to one stays valid when more are added.
TCreateDrawingsParamsSet& TCreateDrawingsParamsSetList::Add()
{
  Items.push_back(std::make_unique<TCreateDrawingsParamsSet>());
  return *Items.back();
}

void TCreateDrawingsParamsSetList::LoadFrom(const pugi::xml_node& Node, int ReadVersion)
{
  Items.clear();
  StoredCount = 0;
  DroppedCount = 0;
  // Taken as stored, without a range check; ActiveSet corrects it when it is first asked for.
  ActiveSetIndex = ReadSettingInt32(Node, "ActiveSetIndex", 0);
  for (pugi::xml_node child = Node.child("CreateDrawingsSet"); child; child = child.next_sibling("CreateDrawingsSet")) {
    // Sets beyond the limit are counted, not read, so that LoadFromFile can tell the user and keep
    // the file aside.
    if (Count() >= MaxDrawingSettingSets)
      ++DroppedCount;
    else
      Add().LoadFrom(child, ReadVersion);
  }
  StoredCount = Count();
  // The list is never left empty: one set of defaults stands in.
  if (Items.empty())
    Add().LoadFrom(pugi::xml_node(), ReadVersion);
}

// A set read from an empty element goes back as an empty element while it still equals the
// defaults, so loading and saving leaves it unchanged. Once the user changes a value, it is
// written in full.
void TCreateDrawingsParamsSetList::SaveTo(pugi::xml_node Node) const
{
  pugi::xml_document defaults; // a set of defaults as written, made when first needed
  for (const auto& set : Items) {
    pugi::xml_node node = Node.append_child("CreateDrawingsSet");
    set->SaveTo(node);
    if (!set->ReadFromEmpty)
      continue;
    if (!defaults.first_child()) {
      TCreateDrawingsParamsSet standard;
      standard.LoadFrom(pugi::xml_node(), CurrentVersion);
      standard.SaveTo(defaults.append_child("CreateDrawingsSet"));
    }
    // The comparison is made on the written form, so it covers exactly what the file would hold.
    if (SameXmlTree(node, defaults.first_child()))
      node.remove_children();
  }
  WriteSettingInt(Node, "ActiveSetIndex", ActiveSetIndex);
}

// ---------------------------------------------------------------------------------

TCreateDrawingsParams::TCreateDrawingsParams()
    : FPreviewSet(std::make_unique<TCreateDrawingsParamsSet>()),
      FContourEditorSet(std::make_unique<TCreateDrawingsParamsSet>()),
      FSpecifProjectSet(std::make_unique<TCreateDrawingsParamsSet>()),
      FCuttingBirkaSet(std::make_unique<TCreateDrawingsParamsSet>())
{
  // These sets serve the special modes and are not in the user's list. FSpecifProjectSet is the
  // one of the four that is also loaded from and saved to the file.
  FPreviewSet->SetPreviewParams(TDrawingMode::dmPreview);
  FContourEditorSet->SetPreviewParams(TDrawingMode::dmContourEditor);
  FSpecifProjectSet->SetPreviewParams(TDrawingMode::dmSpecifProject);
  FCuttingBirkaSet->SetPreviewParams(TDrawingMode::dmCuttingBirka);
}

void TCreateDrawingsParams::SetMode(TDrawingMode Value)
{
  FMode = Value;
  // The preview follows the user's line type for butts, copied at the moment the mode is set; a
  // later edit shows after the next SetMode. The user's set is taken from the list, since
  // ActiveSet would already return the preview set here.
  if (Value == TDrawingMode::dmPreview)
    if (TCreateDrawingsParamsSet* user = ParamsSetList.ActiveSet())
      FPreviewSet->Drawing.Advanced.ButtsLineType = user->Drawing.Advanced.ButtsLineType;
}

// The four special modes have sets of their own, so null can come from the default mode alone,
// when the user's list is empty.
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
  // A file without a version is taken as current, so the steps for older layouts are skipped.
  ReadVersion = ReadSettingInt32(Node, "Version", CurrentVersion);
  ShowParams = ReadSettingBool(Node, "ShowFormParams", true);
  ProjectDrawings = ReadSettingBool(Node, "ProjectDrawings", false);
  ParamsSetList.LoadFrom(Node.child("CreateDrawingsSets"), ReadVersion);
  // Older files named the active set instead of numbering it, so the sets must be loaded before
  // the name can be looked up. A name not found leaves the index as it was.
  if (ReadVersion < CurrentVersion)
    SetIndexByName(ReadSettingString(Node, "ActiveSet", DefaultSetName));
  FastSymbols.LoadFrom(Node.child("FastSymbols"));
  CutSymbols.LoadFrom(Node.child("CutSymbols"));
  SchemeAssembly.LoadFrom(Node.child("SchemeAssembly"));
  FastenerTable.LoadFrom(Node.child("FastenerTable"));
  FSpecifProjectSet->LoadFrom(Node.child("SpecifProjectSet"), ReadVersion);
}

// Appends elements, so Node must come in empty. The current version is written whatever was read,
// which turns an older file into the new layout at its first save.
void TCreateDrawingsParams::SaveTo(pugi::xml_node Node) const
{
  WriteSettingBool(Node, "ShowFormParams", ShowParams);
  WriteSettingBool(Node, "ProjectDrawings", ProjectDrawings);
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
  // The folder is joined without a separator, so DocSet must end with one.
  return settings->Paths().DocSet() + "CreateDrawings.xml";
}

void TCreateDrawingsParams::LoadFromFile(const std::string& Path)
{
  const std::string fileName = Path.empty() ? DefaultFileName() : Path;
  // Marks of an earlier load must go, or they would block or copy a file that has since been read
  // well.
  FUnreadFile.clear();
  FBrokenFile.clear();
  pugi::xml_document doc;
  std::string fault;
  switch (ReadSettingsDocument(doc, fileName, fault)) {
  case TFileRead::Unopened:
    FUnreadFile = fileName;
    break;
  case TFileRead::Broken:
    FBrokenFile = fileName;
    break;
  case TFileRead::Missing:
  case TFileRead::Read:
    break;
  }
  if (!fault.empty())
    TDialogs::ErrBox(TranslateFmt("Не удалось прочитать настройки чертежей из файла %s: %s. Действуют настройки по умолчанию.",
                                  {fileName, fault}));
  try {
    // Runs after every outcome: without a root element each value takes its default, so the object
    // is usable even when the file gave nothing.
    LoadFrom(doc.document_element());
  } catch (const std::exception& E) {
    // Part of the values may be loaded by now. Marking the file keeps SaveToFile from replacing it
    // with such a mixture.
    FUnreadFile = fileName;
    throw EDrawingError("Cannot read the drawing settings " + fileName + ": " + E.what());
  }
  if (ParamsSetList.DroppedCount > 0) {
    // Saving would lose the sets left out: the file is kept aside first.
    FBrokenFile = fileName;
    TDialogs::ErrBox(TranslateFmt("В файле настроек чертежей %s больше %d настроек: прочитаны первые %d, пропущено %d.",
                                  {fileName, MaxDrawingSettingSets, MaxDrawingSettingSets, ParamsSetList.DroppedCount}));
  }
}

void TCreateDrawingsParams::SaveToFile(const std::string& Path) const
{
  const std::string fileName = Path.empty() ? DefaultFileName() : Path;
  std::error_code ec;
  // Blocks only the file that was not read, and only while it exists. Saving under another path is
  // allowed, and so is writing it anew once it is gone.
  if (!FUnreadFile.empty() && std::filesystem::exists(fileName, ec) && SameFile(fileName, FUnreadFile))
    throw EDrawingError(TranslateFmt("Настройки чертежей %s не прочитаны полностью, файл не перезаписан", fileName));
  const bool keepCopy = !FBrokenFile.empty() && std::filesystem::exists(fileName, ec) && SameFile(fileName, FBrokenFile);
  // The copy comes before any writing, and without it the save is given up, so the user's damaged
  // file is not lost.
  if (keepCopy && !KeepDamagedCopy(fileName))
    throw EDrawingError(TranslateFmt("Не удалось сохранить настройки в файл %s: %s",
                                     {fileName, TranslateFmt("не удалось сохранить его копию %s", fileName + ".damaged")}));
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version").set_value("1.0");
  decl.append_attribute("encoding").set_value("UTF-8");
  SaveTo(doc.append_child("Mavor_Create_Drawings"));
  // The document is built in memory first, so the callback below has nothing to do but write
  // bytes; a short write makes it return false.
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  const std::string text = out.str();
  const int error = WriteFileReplacing(
      fileName, [&](std::FILE* file) { return std::fwrite(text.data(), 1, text.size(), file) == text.size(); });
  if (error != 0)
    throw EDrawingError(TranslateFmt("Не удалось сохранить настройки в файл %s: %s", {fileName, std::strerror(error)}));
  // Written in full now: a later save must not copy this over the damaged file's copy.
  if (keepCopy)
    FBrokenFile.clear();
}

// Returns an empty string for a usable file, else the reason to show.
std::string TCreateDrawingsParams::SetFileFault(const std::string& FileName)
{
  pugi::xml_document doc;
  std::string fault;
  switch (ReadSettingsDocument(doc, FileName, fault)) {
  case TFileRead::Missing:
    return TranslateText("файл не найден");
  case TFileRead::Unopened:
  case TFileRead::Broken:
    return fault;
  case TFileRead::Read:
    break;
  }
  try {
    // Loads into a temporary object, so the settings in use stay untouched. LoadFrom is called
    // directly because LoadFromFile would show message boxes.
    TCreateDrawingsParams probe;
    probe.LoadFrom(doc.document_element());
    // The loader puts a set of defaults into an empty list; a set file must bring its own.
    if (probe.ParamsSetList.StoredCount == 0)
      return TranslateText("в файле нет ни одной настройки");
  } catch (const std::exception& E) {
    return E.what();
  }
  return {};
}

void TCreateDrawingsParams::CloneActiveParams()
{
  TCreateDrawingsParamsSet* active = ParamsSetList.ActiveSet();
  if (!active)
    return;
  // The copy is made through the written form, so it receives what a file would keep. It also
  // takes the name, and SetIndexByName finds the first of two sets with equal names.
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("CreateDrawingsSet");
  active->SaveTo(node);
  TCreateDrawingsParamsSet& copy = ParamsSetList.Add();
  ParamsSetList.ActiveSetIndex = ParamsSetList.Count() - 1;
  // SaveTo wrote the current layout, so the current version is passed and the steps for older
  // files are not taken.
  copy.LoadFrom(node, CurrentVersion);
}

void TCreateDrawingsParams::DeleteActiveParams()
{
  const int index = ParamsSetList.ActiveSetIndex;
  if (index >= 0 && index < ParamsSetList.Count())
    ParamsSetList.Items.erase(ParamsSetList.Items.begin() + index);
  // The set before the deleted one becomes active: deleting index 2 gives 1, and deleting index 0
  // stays at 0, now the former second set.
  ParamsSetList.ActiveSetIndex = std::max(0, index - 1);
}

// Names come in list order, so a position in List can serve as ActiveSetIndex.
void TCreateDrawingsParams::GetSetList(TStringList& List) const
{
  List.clear();
  for (const auto& set : ParamsSetList.Items)
    List.push_back(set->Name);
}

// The first set with exactly this name wins; without one the index does not change.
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
  // Path counts on the loading call alone; once the settings are held, later calls ignore it. If
  // loading throws, the next call returns the object as far as it was filled and does not read
  // again.
  if (!FParams) {
    // Published first, so that a file that fails to read leaves what was read in use.
    FParams = std::make_unique<TCreateDrawingsParams>();
    FParams->LoadFromFile(Path);
  }
  return *FParams;
}

namespace {
// Created on first use, which avoids depending on the order in which static objects are
// initialised.
TCreateDrawingsParamsStore& OwnStore()
{
  static TCreateDrawingsParamsStore store;
  return store;
}
// Null means that the program's own store is in use.
std::atomic<TCreateDrawingsParamsStore*> TheStore{nullptr};
} // namespace

TCreateDrawingsParamsStore& CreateDrawingsParamsStore()
{
  TCreateDrawingsParamsStore* store = TheStore.load();
  return store ? *store : OwnStore();
}

// Returns the pointer set before, null for the own store, so that a caller can put it back
// afterwards. The store is not owned here: it must outlive its use, and passing null returns to
// the own one.
TCreateDrawingsParamsStore* SetCreateDrawingsParamsStore(TCreateDrawingsParamsStore* Store)
{
  return TheStore.exchange(Store);
}

TCreateDrawingsParams& CreateDrawingsParams(const std::string& Path) { return CreateDrawingsParamsStore().Get(Path); }

void FreeCreateDrawingsParams() { CreateDrawingsParamsStore().Free(); }

// Needs a set to exist. Loading puts one into an empty list, and the special modes bring their
// own.
TCreateDrawingsParamsSet& ActiveSet() { return *CreateDrawingsParams().ActiveSet(); }
