/*
 * Builds the tree of fasteners shown to the user: one section made from the parametric library and
 * two made from folders of model files. Folder nodes read their contents at the first List() call,
 * and for a model file only the header is read. Load refills the library, imports old scheme files
 * into it, rebuilds the parametric nodes and makes the folder sections forget what they listed.
 * Folder watchers report changes through ContentChanged, and Prepare does the reload when the tree
 * is next asked for. Parametric nodes hold bare pointers into the library, so they must be rebuilt
 * after each library load.
 */
#include "fastenerlib/FastenerCache.h"

#include "furniture/InstallationScheme.h"
#include "furniture/ModelFile.h"
#include "furniture/ParamFastGroup.h"
#include "furniture/ParamFastName.h"
#include "furniture/ParamFastener.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/ParamFastenerLibrary.h"
#include "persistence/Stream.h"
#include "persistence/XBSDoc.h"
#include "services/Localization.h"
#include "services/TextCase.h"
#include "settings/DigitsText.h"
#include "settings/MaterialName.h"
#include "settings/ParamsPaths.h"

#include <QXmlStreamReader>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// An empty folder gives the bare name, which is then relative to the working directory.
std::string Join(const std::string& Folder, const std::string& Name)
{
  return (fs::path(Folder) / Name).string();
}

// The file name pattern "*.f*3d" of the model files.
bool IsModelFileName(const std::string& Name)
{
  // The case is folded first, so "Стол.F3D" passes, as does "a.fr3d"; "a.3d" does not, for lack of
  // the "f".
  const std::string lower = LowerCaseUtf8(Name);
  const size_t dot = lower.rfind('.');
  if (dot == std::string::npos)
    return false;
  const std::string ext = lower.substr(dot + 1);
  // The length test must come first: for an extension of one letter, size() - 2 would wrap around
  // and compare would throw.
  return ext.size() >= 3 && ext.front() == 'f' && ext.compare(ext.size() - 2, 2, "3d") == 0;
}

// A file that fails to move is left where it is: the next load tries again.
void MoveToBackup(const std::string& FileName)
{
  std::error_code ec;
  // The error code form does not throw. A backup left from before under the same name is replaced.
  fs::rename(FileName, FileName + ".backup", ec);
}

// Finds the joint group of this name or makes it, so schemes naming the same group end up
// together.
TParamFastGroup* JointGroup(TParamFastDB& DB, const std::string& Name)
{
  TParamFastGroup* group = DB.FindGroup(Name, pftJoint);
  return group ? group : DB.AddGroup(pftJoint, Name);
}

// GetVisibleCount and GetVisibleItem both decide by this test, which keeps their indexes in step.
// Groups and sections are tried before plain folders, because they carry lists like folders do and
// a plain folder passes whatever the filters are.
bool Visible(TCacheFast* Node, TFastFilter Filter, TParamFastFilter ParamFilter)
{
  if (auto* group = dynamic_cast<TCacheFastGroup*>(Node))
    return group->Group && (ParamFilter & ParamFastFilterOf(group->Group->FastType())) != 0;
  if (auto* section = dynamic_cast<TCacheFastSection*>(Node))
    return section->Mode() == fsmParamteric ? ParamFilter != 0 : Filter != 0;
  if (dynamic_cast<TCacheFastDir*>(Node))
    return true;
  if (auto* param = dynamic_cast<TCacheFastParam*>(Node))
    return param->Param && (ParamFilter & ParamFastFilterOf(param->Param->FastType())) != 0;
  // The range test comes first, so a mode above fdmJoint is hidden and never reaches FastFilterOf.
  if (auto* file = dynamic_cast<TCacheFastFile*>(Node))
    return file->FastSetupType <= fdmJoint && (Filter & FastFilterOf(file->FastSetupType)) != 0;
  return false;
}

// Values outside one byte become 255: 7 stays 7, while -1 and 300 both give 255. A plain cast to a
// byte would turn 300 into 44, which might pass for another mode.
TFastenerDatumMode DatumModeOf(int32_t Value)
{
  return Value >= 0 && Value <= 255 ? static_cast<TFastenerDatumMode>(Value) : static_cast<TFastenerDatumMode>(255);
}

// The XML form is read element by element and left as soon as "DatumMode" was read.
TFastFileHeader ReadXmlHeader(TStream& Stream, const std::string& FileName)
{
  const std::string text = TXml3D::GetXMLString(Stream);
  // fromRawData does not copy, so text has to live as long as the reader.
  QXmlStreamReader xml(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())));
  TFastFileHeader header;
  bool haveName = false;
  int depth = 0;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::EndElement) {
      --depth;
      continue;
    }
    if (token != QXmlStreamReader::StartElement)
      continue;
    // The root element has depth 1 and is passed over; names are looked for from depth 2 on.
    ++depth;
    if (depth < 2)
      continue;
    if (!haveName && xml.name() == QLatin1String("Name")) {
      header.Code = ExtractMaterialArticle(xml.readElementText(QXmlStreamReader::IncludeChildElements).toStdString());
      // readElementText has consumed the closing tag too, so the loop will not see it and the
      // depth is lowered here.
      --depth;
      haveName = true;
    } else if (xml.name() == QLatin1String("DatumMode")) {
      bool ok = false;
      const int value = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().toInt(&ok);
      // Text that is not a number counts as no mode, unlike a number out of range, which becomes
      // 255.
      header.DatumMode = ok ? DatumModeOf(value) : fdmNone;
      return header;
    }
  }
  // Reached only when no "DatumMode" was found. Damage after that element goes unnoticed, as the
  // reading stops there.
  if (xml.hasError())
    throw EReadError("Invalid XML model file \"" + FileName + "\": " + xml.errorString().toStdString());
  return header;
}

} // namespace

// The list owns the node. The returned pointer stays good while the list grows, since only the
// owning pointers move, and ends with the list.
TCacheFast* TCacheFastList::Add(std::unique_ptr<TCacheFast> Node)
{
  FItems.push_back(std::move(Node));
  return FItems.back().get();
}

TCacheFastDir::~TCacheFastDir() = default;

// Only notes the folder and drops the old nodes, so pointers to them end here. The disk is read at
// the next List() call.
void TCacheFastDir::SetFolder(const std::string& Value)
{
  FFolder = Value;
  FList.reset();
}

TCacheFastList& TCacheFastDir::List()
{
  if (!FList)
    LoadFolder(FFolder);
  return *FList;
}

void TCacheFastDir::LoadFolder(const std::string& Path)
{
  // Set before anything is added: AddFolder and AddFile go through List(), which would call
  // LoadFolder again without a list in place. An empty path leaves an empty list, and no folder is
  // read.
  FList = std::make_unique<TCacheFastList>();
  if (Path.empty())
    return;
  std::vector<std::string> folders, files;
  std::error_code ec;
  // A folder that cannot be read ends the loop without an exception; what was found so far is
  // still listed.
  for (fs::directory_iterator it(Path, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_directory(kind))
      folders.push_back(it->path().string());
    else if (it->is_regular_file(kind) && IsModelFileName(it->path().filename().string()))
      files.push_back(it->path().string());
  }
  // Subfolders come before files. Within each kind the order is the one the file system gives.
  for (const std::string& folder : folders)
    AddFolder(folder);
  for (const std::string& file : files)
    AddFile(file);
}

void TCacheFastDir::AddFolder(const std::string& Path)
{
  auto node = std::make_unique<TCacheFastDir>();
  // The subfolder is not read yet, so a deep tree costs only the levels that are opened.
  node->SetFolder(Path);
  fs::path p(Path);
  // A path ending in a separator has no file name part: "/lib/" is first turned into "/lib" to get
  // the name "lib".
  if (!p.has_filename())
    p = p.parent_path();
  node->Name = p.filename().string();
  List().Add(std::move(node));
}

TFastFileHeader ReadFastFileHeader(TStream& stream, const std::string& FileName)
{
  // A stream without the binary signature is taken as XML. Elements that are absent leave the
  // defaults of TFastFileHeader.
  if (!TXBS3DFile::CheckHeader(stream))
    return ReadXmlHeader(stream, FileName);
  TXBS3DFile file(nullptr);
  file.SetLoadHeaderOnly(true);
  file.LoadFromStream(stream);
  TFastFileHeader header;
  TXBSNode* root = file.Header();
  if (TXBSNode* name = root->Search("Name"))
    header.Code = ExtractMaterialArticle(name->GetAsString());
  if (TXBSNode* mode = root->Search("DatumMode"))
    header.DatumMode = DatumModeOf(mode->GetAsInteger());
  // The flag is stored the other way round: "Furniture" true gives ExistItems false.
  if (TXBSNode* furniture = root->Search("Furniture"))
    header.ExistItems = !furniture->GetAsBool();
  return header;
}

TFastFileHeader ReadFastFileHeader(const std::string& FileName)
{
  TFileStream stream(FileName, fmOpenRead | fmShareDenyNone);
  return ReadFastFileHeader(stream, FileName);
}

void TCacheFastDir::AddFile(const std::string& FileName)
{
  // Opening is outside the guard: a file the system refuses reaches the caller.
  TFileStream stream(FileName, fmOpenRead | fmShareDenyNone);
  TFastFileHeader header;
  try {
    header = ReadFastFileHeader(stream, FileName);
  } catch (const std::exception&) {
    // A file whose header cannot be read gets no node, and the rest of the folder is still listed.
    return;
  }
  auto node = std::make_unique<TCacheFastFile>();
  node->Code = header.Code;
  node->FastSetupType = header.DatumMode;
  node->ExistItems = header.ExistItems;
  node->Path = FileName;
  // The name shown has no extension: "Петля.f3d" gives "Петля".
  node->Name = fs::path(FileName).stem().string();
  List().Add(std::move(node));
}

TCacheFastSection* TCacheFastDir::AddSection(const std::string& AName, TCacheFastSectionMode Mode)
{
  auto node = std::make_unique<TCacheFastSection>(Mode);
  node->Name = AName;
  // The node was made as a section just above, so the static cast holds. The list keeps the
  // ownership.
  return static_cast<TCacheFastSection*>(List().Add(std::move(node)));
}

// Loads the folder if that has not happened yet, so the first count may take a while.
int TCacheFastDir::GetVisibleCount(TFastFilter Filter, TParamFastFilter ParamFilter)
{
  TCacheFastList& list = List();
  int count = 0;
  for (int i = 0; i < list.Count(); ++i)
    count += Visible(list[i], Filter, ParamFilter) ? 1 : 0;
  return count;
}

TCacheFast* TCacheFastDir::GetVisibleItem(int Index, TFastFilter Filter, TParamFastFilter ParamFilter)
{
  TCacheFastList& list = List();
  for (int i = 0; i < list.Count(); ++i) {
    // The index goes down only at visible nodes, because && skips the decrement for hidden ones.
    // With a hidden, a visible and another visible node, index 1 gives the third. An index past
    // the end or below zero gives null.
    if (Visible(list[i], Filter, ParamFilter) && Index-- == 0)
      return list[i];
  }
  return nullptr;
}

std::string GetParamFastName(const TParamFastener* Fastener) { return ParamFastDisplayName(Fastener); }

// The library knows the joint kind, so that installation schemes load and store.
TFastenerCache::TFastenerCache() : FParamDB(std::make_unique<TParamFastDB>(FurnitureFastenerFactory()))
{
  // The cache's own list holds the sections; it is never listed from a folder.
  FList = std::make_unique<TCacheFastList>();
  // The three sections are made once and stay for the life of the cache; reloading changes only
  // what is in them, so these pointers remain good.
  FStandart = AddSection(TranslateText("Параметрические"), fsmParamteric);
  FFreeForm = AddSection(TranslateText("Произвольные"), fsmFreeForm);
  FFragment = AddSection(TranslateText("Фрагменты"), fsmFragment);
  FStandart->LoadFolder({});
}

TFastenerCache::~TFastenerCache()
{
  // The watchers' callbacks hold this object, so they are stopped before anything they could touch
  // is taken apart.
  StopWatching();
  // The nodes point into the library: they go first.
  FList.reset();
}

void TFastenerCache::Load(const std::string& APath, const std::string& AFragmentPath)
{
  Path = APath;
  FFragmentPath = AFragmentPath;
  try {
    FParamDB->LoadFromFile(Join(APath, "Fasteners.config"));
    // Inside the same guard: when reading the library throws, the import is skipped and the old
    // scheme files stay unmoved for the next load.
    MigrateSchemes();
  } catch (const std::exception&) {
    // Whatever was read stays; the section shows it.
  }
  // Runs after a failed load as well, since the old nodes may point at fasteners the library has
  // replaced.
  FillParamSection();
  FFreeForm->SetFolder(APath);
  FFragment->SetFolder(AFragmentPath);
}

// "Schemes.config" has precedence; "Schemes.xbs" is read only when the first is absent or
// unreadable. Both are renamed whether or not they were read, so a later load does not import the
// same schemes twice.
void TFastenerCache::MigrateSchemes()
{
  TXBSDoc doc;
  bool loaded = false;
  const std::string config = Join(Path, "Schemes.config");
  const std::string xbs = Join(Path, "Schemes.xbs");
  if (fs::exists(config)) {
    try {
      doc.LoadFromFile(config);
      loaded = true;
    } catch (const std::exception&) {
      // Drops what a broken file left behind, so it cannot mix with the second file or be imported
      // by itself.
      doc.Clear();
    }
    MoveToBackup(config);
  }
  if (fs::exists(xbs)) {
    if (!loaded) {
      try {
        doc.LoadFromFile(xbs);
      } catch (const std::exception&) {
        doc.Clear();
      }
    }
    MoveToBackup(xbs);
  }
  if (doc.Count() == 0)
    return;
  TXBSNode* wizard = doc.FindNode("FurnitureWizard");
  if (!wizard || wizard->Count() == 0)
    return;
  TInstallSchemes schemes(nullptr);
  schemes.OldLoadFrom(wizard);
  // Takes the schemes that name no group.
  TParamFastGroup* byDefault = JointGroup(*FParamDB, TranslateText("Схемы стыков"));
  for (int i = 0; i < schemes.Count(); ++i) {
    TInstallationScheme* scheme = schemes[i];
    TParamFastGroup* group = scheme->Group().empty() ? byDefault : JointGroup(*FParamDB, scheme->Group());
    // The list of schemes ends with this method, so the library gets copies.
    group->Add(scheme->MakeCopy());
  }
  // The library keeps a file it could not read unwritten.
  FParamDB->Flush();
}

void TFastenerCache::FillParamSection()
{
  // Replaces the former list with an empty one, so a repeated fill does not double the groups.
  FStandart->LoadFolder({});
  for (int g = 0; g < FParamDB->Count(); ++g) {
    TParamFastGroup* group = FParamDB->Items(g);
    auto groupNode = std::make_unique<TCacheFastGroup>();
    groupNode->Group = group;
    groupNode->Name = groupNode->Path = group->Name();
    groupNode->LoadFolder({});
    for (int f = 0; f < group->Count(); ++f) {
      auto node = std::make_unique<TCacheFastParam>();
      node->Param = group->Items(f);
      node->Name = FormatMaterialName(GetParamFastName(node->Param));
      // Group and fastener are joined by a backslash, the form FindFastener takes apart: "Clip" in
      // group "Петли" gets "Петли\Clip".
      node->Path = groupNode->Path + "\\" + node->Name;
      groupNode->List().Add(std::move(node));
    }
    FStandart->List().Add(std::move(groupNode));
  }
}

TParamFastener* TFastenerCache::FindFastener(const std::string& FilePath) const
{
  // The first backslash divides, so "A\B\C" means the fastener "B\C" in group "A". Without one
  // there is no group to look in and the answer is null.
  const size_t slash = FilePath.find('\\');
  if (slash == std::string::npos)
    return nullptr;
  TParamFastGroup* group = FParamDB->FindGroup(FilePath.substr(0, slash));
  if (!group)
    return nullptr;
  const std::string name = FilePath.substr(slash + 1);
  // With equal names the first in the group is returned.
  for (int i = 0; i < group->Count(); ++i) {
    if (group->Items(i)->Name() == name)
      return group->Items(i);
  }
  return nullptr;
}

void TFastenerCache::Prepare()
{
  if (!FNeedUpdate)
    return;
  Load(Path, FFragmentPath);
  // Cleared only after Load has returned, so an exception leaves the cache due for another try.
  FNeedUpdate = false;
}

void TFastenerCache::Retarget(const std::string& APath, const std::string& AFragmentPath)
{
  // The old watchers go first, so a change in the former folders cannot be reported after the
  // switch. Nothing is loaded here; that is left to Prepare.
  StopWatching();
  Path = APath;
  FFragmentPath = AFragmentPath;
  ContentChanged();
  StartWatching();
}

// Each reset waits for its thread to end and drops callbacks not yet run.
void TFastenerCache::StopWatching()
{
  FNotify.reset();
  FFragNotify.reset();
}

void TFastenerCache::StartWatching()
{
  StopWatching();
  // Covers names of files and folders, writes and creations; changes of attributes or access times
  // alone do not make the cache stale.
  constexpr uint32_t filter = DirNotifyFileName | DirNotifyDirName | DirNotifyLastWrite | DirNotifyCreation;
  auto changed = [this] { ContentChanged(); };
  // Subfolders are watched too, since the tree lists them. An empty path gets no watcher.
  if (!Path.empty())
    FNotify = std::make_unique<TDirThread>(Path, std::string(), true, filter, changed);
  if (!FFragmentPath.empty())
    FFragNotify = std::make_unique<TDirThread>(FFragmentPath, std::string(), true, filter, changed);
}

TFastenerCache& TSharedFastenerCache::Get(const std::string& FastPath, const std::string& FragmentPath)
{
  if (!FCache)
    FCache = std::make_unique<TFastenerCache>();
  if (FCache->Path != FastPath)
    FCache->Retarget(FastPath, FragmentPath);
  // Done at each call, so a stale cache is reloaded before the caller sees it. A reload replaces
  // nodes, so node pointers kept from an earlier call may no longer be valid.
  FCache->Prepare();
  return *FCache;
}

TFastenerCache& TSharedFastenerCache::Get(TMvrParamsPaths& Paths)
{
  return Get(Paths.FAST.GetPath(), Paths.FRW.GetPath());
}
