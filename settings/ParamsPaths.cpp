#include "settings/ParamsPaths.h"

#include "persistence/TempFile.h"
#include "services/Localization.h"
#include "settings/Registry.h"
#include "settings/SettingsFolders.h"
#include "settings/SettingsValues.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

enum class TMissingRule {
  Documents,       // the documents folder, not created
  SubFolder,       // a fixed subfolder of the documents folder, created
  TranslatedFolder, // a subfolder named by a translated text, created
  Registry,        // the other program's folder from the configuration store
};

struct TKindEntry {
  TMvrParamsPath TMvrParamsPaths::*Field;
  const char* Key;
  const char* Descr;         // nullptr: none
  const char* TranslateFrom; // source text of GTTranslate; nullptr: Descr
  const char* Ext;
  TMvrDialogType DialogType;
  TMvrPathType PathType;
  TMissingRule Missing;
  const char* SubFolder;
};

using P = TMvrParamsPaths;
using R = TMissingRule;

// In the order the section reads and writes them.
const TKindEntry Kinds[] = {
    {&P::B3D, "PathB3D", "Модели", nullptr, ".b3d", dtPreview, ptDir, R::Documents, nullptr},
    {&P::LDW, "PathLDW", "Чертежи", nullptr, ".ldw", dtPreview, ptDir, R::Documents, nullptr},
    {&P::TEMPLATES, "PathTEMPLATES", "Шаблоны", nullptr, ".ldwt.b3dt.f3dt", dtPreview, ptDir, R::SubFolder,
     "Templates"},
    {&P::FRW, "PathFRW", "Фрагменты", nullptr, ".fr3d.frw", dtPreview, ptDir, R::TranslatedFolder, "Фрагменты"},
    {&P::BLF, "PathBLF", "Библиотеки документов", nullptr, ".bln.blf", dtDefault, ptDir, R::Documents, nullptr},
    {&P::FAST, "PathFastener", "Крепеж, фурнитура", nullptr, ".f3d.config", dtPreview, ptDir, R::TranslatedFolder,
     "Фурнитура"},
    {&P::MtBase, "PathMtBase", "База материалов", nullptr, ".fdb", dtDefault, ptFile, R::Documents, nullptr},
    {&P::BOXES, "PathBOXES", "Библиотеки ящиков", nullptr, ".bbb.bb", dtDefault, ptDir, R::Documents, nullptr},
    {&P::BOXX, "PathBOXX", nullptr, nullptr, ".boxx", dtDefault, ptDir, R::Documents, nullptr},
    {&P::DOORS, "PathDOORS", "Библиотеки дверей", nullptr, ".bdl", dtDefault, ptDir, R::Documents, nullptr},
    {&P::DOORX, "PathDOORX", nullptr, nullptr, ".doorx", dtDefault, ptDir, R::Documents, nullptr},
    {&P::TXT, "PathTXT", "Текстовые документы", nullptr, ".txt.dbf.xml.xls.doc.spc.spt.stm", dtDefault, ptDir,
     R::Documents, nullptr},
    {&P::PRK, "PathPRK", "Проекты", nullptr, ".bprj", dtDefault, ptDir, R::Documents, nullptr},
    {&P::TEXTUR, "PathTEXTUR", "Текстуры", nullptr, ".bmp.jpg.jpeg.png", dtPicture, ptDir, R::Documents, nullptr},
    {&P::Blum, "PathBlumDir", "Папка программы Blum", nullptr, "", dtDefault, ptDir, R::Registry, nullptr},
    {&P::BlumFiles, "PathBlumFiles", "Каталог корпусов Blum Dynaplan", nullptr, ".bxf", dtDefault, ptDir,
     R::SubFolder, "Blum"},
    {&P::ImportExport3D, "PathIMPORTEXPORT", "Импорт/экспорт", nullptr, ".3ds.wrl.wrz.obj.dae.x3d.x3dv.md3.virdo",
     dtPreview, ptDir, R::Documents, nullptr},
    {&P::TEMP, "PathTEMP", "Временные файлы", nullptr, "", dtDefault, ptDir, R::SubFolder, "Autosave"},
    {&P::BazaZakaz, "PathBazaZakaz", "Заявки для склада", nullptr, ".ord.zkz", dtDefault, ptDir, R::Documents,
     nullptr},
    {&P::CMT, "PathCMT", "Сметы", nullptr, ".est", dtDefault, ptDir, R::Documents, nullptr},
    {&P::Raskr, "PathRaskr", "Файлы списков панелей и бирок", "Файлы заготовок", ".obl.bir", dtDefault, ptDir,
     R::Documents, nullptr},
    {&P::Bir, "PathBir", "Файлы бирок", nullptr, ".bir", dtDefault, ptDir, R::Documents, nullptr},
    {&P::ObrAndZag, "PathObrAndZag", "Файлы обрезков и заготовок", "Склад обрезков и заготовок", ".dat", dtDefault,
     ptDir, R::Documents, nullptr},
    {&P::Package, "PathPackage", "Файлы упаковки", nullptr, ".pack", dtDefault, ptDir, R::Documents, nullptr},
    {&P::PNC, "PathPNC", "Файлы для ЧПУ", nullptr, "", dtDefault, ptDir, R::Documents, nullptr},
    {&P::Excel, "PathExcel", "Файлы Excel", nullptr, ".xls", dtDefault, ptDir, R::Documents, nullptr},
    {&P::SHN, "PathSHN", "Шкафы", nullptr, ".shn", dtDefault, ptDir, R::Documents, nullptr},
    {&P::ShNames, "PathShNames", "Наименования панелей", nullptr, ".ish", dtDefault, ptDir, R::Documents, nullptr},
    {&P::ShFasts, "PathShFasts", "Варианты крепежа", nullptr, ".ksh", dtDefault, ptDir, R::Documents, nullptr},
    {&P::ShAngleSec, "PathShAngleSec", "Параметры угловой секции", nullptr, ".ush", dtDefault, ptDir, R::Documents,
     nullptr},
    {&P::ShNormSh, "PathShNormSh", "Параметры прямого шкафа", nullptr, ".nsh", dtDefault, ptDir, R::Documents,
     nullptr},
    {&P::ShAngleSh, "PathShAngleSh", "Параметры углового шкафа", nullptr, ".ysh", dtDefault, ptDir, R::Documents,
     nullptr},
    {&P::ShAntr, "PathShAntr", "Параметры антресоли", nullptr, ".ash", dtDefault, ptDir, R::Documents, nullptr},
    {&P::ShAngleAn, "PathShAngleAn", "Параметры угловой антресоли", nullptr, ".yan", dtDefault, ptDir,
     R::Documents, nullptr},
    {&P::ShKroms, "PathShKroms", "Варианты облицовки кромок", nullptr, ".osh", dtDefault, ptDir, R::Documents,
     nullptr},
    {&P::ShBuilds, "PathShBuilds", "Параметры построения", nullptr, ".psh", dtDefault, ptDir, R::Documents,
     nullptr},
    {&P::ShPatts, "PathShPatts", "Шаблоны секций", nullptr, ".shp", dtDefault, ptDir, R::Documents, nullptr},
    {&P::Script3D, "PathScript", "Файлы скриптов", nullptr, "", dtDefault, ptDir, R::SubFolder, "Scripts"},
};

bool StartsWith(const std::string& text, const std::string& prefix)
{
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The folder that holds the other program's folder named by the configuration store.
std::string RegistryParentFolder(const std::string& documents)
{
  try {
    const std::optional<std::string> value = ReadLocalMachineString("SOFTWARE\\Blum\\DYNALOG", "Maindir");
    if (!value || value->empty())
      return documents;
    std::string folder = *value;
    while (folder.size() > 1 && (folder.back() == PathDelim || folder.back() == '\\'))
      folder.pop_back();
    const fs::path parent = fs::absolute(fs::path(folder)).parent_path();
    if (parent.empty())
      return documents;
    return IncludeTrailingPathDelimiter(parent.string());
  } catch (const std::exception&) {
    return documents;
  }
}

} // namespace

std::string TMvrParamsPath::GetPath() const
{
  std::string path = FPath;
  if (!path.empty() && path[0] == '.')
    path = ProgramFolder() + (path.size() > 2 ? path.substr(2) : std::string());
  if (PathType == ptDir)
    path = IncludeTrailingPathDelimiter(path);
  return path;
}

void TMvrParamsPath::SetPath(const std::string& Value)
{
  const std::string program = ProgramFolder();
  if (StartsWith(Value, program))
    FPath = std::string(".") + PathDelim + Value.substr(program.size());
  else
    FPath = Value;
}

std::string TMvrParamsPath::DescrWithExt() const
{
  if (Ext.empty())
    return Descr;
  std::string masks;
  bool first = true;
  for (char c : Ext) {
    if (c == '.') {
      masks += first ? "*." : ";*.";
      first = false;
    } else {
      masks += c;
    }
  }
  return Descr + " (" + masks + ")";
}

void TMvrParamsPath::TranslateDescr(const std::string& Value, bool /*Force*/)
{
  const std::string& language = TLocalization::CurrentLanguage();
  if (language == Lang)
    return;
  if (FOrigDescr.empty())
    FOrigDescr = Descr;
  Descr = TranslateText(Value);
  Lang = language;
}

TMvrParamsPaths::TMvrParamsPaths()
{
  for (const TKindEntry& kind : Kinds) {
    TMvrParamsPath& entry = this->*kind.Field;
    if (kind.Descr)
      entry.Descr = TranslateText(kind.Descr);
    entry.Ext = kind.Ext;
    entry.DialogType = kind.DialogType;
    entry.PathType = kind.PathType;
  }
  LastActiveDescr = FRW.Descr;

  FEXE = ProgramFolder();
  const std::string temp = TempFolder();
  FWinTempDir = temp.empty() ? std::string() : IncludeTrailingPathDelimiter(temp);
  FDocSet = SettingsFolder();
  FDocuments = GetSpecialFolderPath(CSIDL_PERSONAL) + ProgramSubFolder + PathDelim;
  ForceDirectories(FDocuments);

  LoadFromXml(pugi::xml_node());

  DocumentsPath.Descr = "Мои документы";
  DocumentsPath.SetPath(FDocuments);
  DocSetPath.Descr = "Папка настроек";
  DocSetPath.SetPath(FDocSet);
}

void TMvrParamsPaths::GTTranslate(bool Force)
{
  for (const TKindEntry& kind : Kinds) {
    if (!kind.Descr)
      continue;
    (this->*kind.Field).TranslateDescr(kind.TranslateFrom ? kind.TranslateFrom : kind.Descr, Force);
  }
}

void TMvrParamsPaths::Assign(const TMvrParamsPaths& Value)
{
  for (const TKindEntry& kind : Kinds)
    (this->*kind.Field).SetPath((Value.*kind.Field).GetPath());
  FSavePath = Value.FSavePath;
}

void TMvrParamsPaths::ReadPathEntry(TMvrParamsPath& Entry, const pugi::xml_node& Node, const char* Key)
{
  Entry.SetPath(ReadSettingString(Node, Key, ""));
  if (!DirectoryExists(Entry.GetPath())) {
    const TKindEntry* kind = nullptr;
    for (const TKindEntry& k : Kinds)
      if (&(this->*k.Field) == &Entry)
        kind = &k;
    const R rule = kind ? kind->Missing : R::Documents;
    switch (rule) {
    case R::SubFolder:
    case R::TranslatedFolder: {
      const std::string name = rule == R::SubFolder ? std::string(kind->SubFolder) : TranslateText(kind->SubFolder);
      const std::string folder = FDocuments + name + PathDelim;
      Entry.SetPath(folder);
      ForceDirectories(folder);
      break;
    }
    case R::Registry:
      if (Entry.RealPath().empty())
        Entry.SetPath(RegistryParentFolder(FDocuments));
      break;
    case R::Documents:
      Entry.SetPath(FDocuments);
      break;
    }
  }
  Entry.SetRealPath(IncludeTrailingPathDelimiter(Entry.RealPath()));
}

const TSettingKeys<TMvrParamsPaths>& TMvrParamsPaths::Keys()
{
  using S = TMvrParamsPaths;
  static const TSettingKeys<S> keys = [] {
    TSettingKeys<S> k;
    // Values of the entries that are absent keep what the entry has.
    const TSettingOptions keep{.Read = TSettingRead::KeepCurrent};
    // A fresh object has the folder of the fragments active.
    const auto fragments = std::find_if(std::begin(Kinds), std::end(Kinds),
                                        [](const TKindEntry& kind) { return kind.Field == &P::FRW; });
    k.push_back(Key("LastActive", &S::LastActiveDescr, fragments->Descr, keep));
    for (const TKindEntry& kind : Kinds) {
      const auto field = kind.Field;
      const std::string key = kind.Key;
      // The materials base is a file of its own: only its path is read.
      const bool file = field == &P::MtBase;
      k.push_back(CustomKey<S>(
          key,
          [field, key, file](S& s, const pugi::xml_node& Node) {
            if (file)
              (s.*field).SetPath(ReadSettingString(Node, key.c_str(), ""));
            else
              s.ReadPathEntry(s.*field, Node, key.c_str());
          },
          [field, key](const S& s, pugi::xml_node Node) {
            WriteSettingString(Node, key.c_str(), (s.*field).RealPath());
          }));
      const TSettingOptions read = file ? TSettingOptions{.Read = TSettingRead::Never} : keep;
      k.push_back(Key<S, std::string>(
          key + "_ext", [field](const S& s) { return (s.*field).Ext; },
          [field](S& s, std::string v) { (s.*field).Ext = std::move(v); }, kind.Ext, read));
      k.push_back(Key<S, std::string>(
          key + "_descr", [field](const S& s) { return (s.*field).Descr; },
          [field](S& s, std::string v) { (s.*field).Descr = std::move(v); },
          kind.Descr ? kind.Descr : "", read));
      k.push_back(Key<S, std::string>(
          key + "_lang", [field](const S& s) { return (s.*field).Lang; },
          [field](S& s, std::string v) { (s.*field).Lang = std::move(v); }, "", read));
    }
    k.push_back(Key("SavePaths", &S::FSavePath, true));
    k.push_back(CustomKey<S>(
        "_CUSTOM_",
        [](S& s, const pugi::xml_node& Node) {
          s.CustomPaths.clear();
          for (const pugi::xml_node& child : Node.child("_CUSTOM_").children()) {
            if (child.type() != pugi::node_element)
              continue;
            auto entry = std::make_unique<TMvrParamsPath>();
            entry->SetPath(ReadSettingString(child, "Path", ""));
            entry->Descr = ReadSettingString(child, "Descr", "");
            entry->Ext = ReadSettingString(child, "Ext", "");
            s.CustomPaths.push_back(std::move(entry));
          }
        },
        [](const S& s, pugi::xml_node Node) {
          pugi::xml_node custom = Node.append_child("_CUSTOM_");
          for (const auto& entry : s.CustomPaths) {
            pugi::xml_node item = custom.append_child("Path");
            WriteSettingString(item, "Path", entry->GetPath());
            WriteSettingString(item, "Descr", entry->Descr);
            WriteSettingString(item, "Ext", entry->Ext);
          }
        }));
    return k;
  }();
  return keys;
}

void TMvrParamsPaths::LoadFromXml(const pugi::xml_node& Node)
{
  // Without a node every key is absent: each entry gets its default folder.
  LoadSettingKeys(Keys(), *this, Node);
}

void TMvrParamsPaths::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  SaveSettingKeys(Keys(), *this, Node);
}
