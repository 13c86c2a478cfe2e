#include "app/ClosedLibraries.h"

#include "persistence/ReplaceFile.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "services/XmlValues.h"
#include "settings/DigitsText.h"
#include "settings/SettingsFolders.h"

#include <pugixml.hpp>

#include <filesystem>
#include <map>

#ifndef KD_DATA_FROM_PROGRAM
#define KD_DATA_FROM_PROGRAM "../../share/kandrivel"
#endif
#ifndef KD_DATA_IN_BUILD_TREE
#define KD_DATA_IN_BUILD_TREE "share/kandrivel"
#endif

namespace {

void StartOne(void (*Start)(), const char* LibraryName)
{
  try {
    Start();
  } catch (const std::exception&) {
    TDialogs::MsgBox(TranslateText("Ошибка подключения библиотеки ") + LibraryName);
  }
}

void StopOne(void (*Stop)()) noexcept
{
  try {
    Stop();
  } catch (...) {
    // The program is ending; nothing is left to tell.
  }
}

[[noreturn]] void Unavailable(const char* LibraryName)
{
  throw EMakerLibraryError(TranslateText("Ошибка подключения библиотеки ") + LibraryName);
}

} // namespace

void StartClosedLibraries()
{
  StartOne(&InitializeFurnLibrary, FurnitureMaterialsLibraryName);
  StartOne(&InitializeBaseLibrary, MaterialsBaseLibraryName);
}

void StopClosedLibraries()
{
  StopOne(&FinalizeFurnLibrary);
  StopOne(&FinalizeBaseLibrary);
}

std::string DefaultSettingsFilesFolder()
{
  namespace fs = std::filesystem;
  const fs::path program(ProgramFolder());
  std::error_code ec;
  const fs::path installed = fs::weakly_canonical(program / KD_DATA_FROM_PROGRAM, ec);
  // A program started from its build folder has no prefix around it: the build keeps
  // a copy of the shipped files beside it instead.
  if (!fs::is_regular_file(installed / MaterialCatalogueFileName, ec)) {
    const fs::path built = fs::weakly_canonical(program / KD_DATA_IN_BUILD_TREE, ec);
    if (fs::is_regular_file(built / MaterialCatalogueFileName, ec))
      return built.generic_string();
  }
  return installed.generic_string();
}

std::vector<std::string> InstallDefaultSettingsFiles(const std::string& DataFolder, const std::string& SettingsFolder)
{
  namespace fs = std::filesystem;
  std::vector<std::string> copied;
  if (DataFolder.empty() || SettingsFolder.empty())
    return copied;
  for (const char* name : {MaterialCatalogueFileName, CutEdgeFileName}) {
    const fs::path source = fs::path(DataFolder) / name;
    const fs::path target = fs::path(SettingsFolder) / name;
    std::error_code ec;
    // A file the user has, even a damaged or an unreadable one, stays his.
    const fs::file_status present = fs::symlink_status(target, ec);
    if (present.type() != fs::file_type::not_found || !fs::is_regular_file(source, ec))
      continue;
    // Whole or not at all: a half copy would pass for the user's own file from then on.
    if (CopyFileReplacing(source.string(), target.string()))
      copied.push_back(name);
  }
  return copied;
}

// No estimate library exists for this platform: its callers make drawing sets without
// operations tables and partner orders without prices, and say so once.
void TPlatformMakerLibraries::RunEstimate(std::shared_ptr<IEstimate>&, const TMakerCallContext&)
{
  Unavailable(EstimateLibraryName);
}

namespace {

std::string CatalogueFile(const TMakerCallContext& Context)
{
  return (std::filesystem::path(Context.SettingsFolder) / MaterialCatalogueFileName).generic_string();
}

struct TCatalogueBase {
  std::string Name;
  std::string Path;
};

// Asks Chooser over Entries; the chosen index or -1. An empty list is told about with
// the catalogue's file instead.
int AskCatalogue(const TCatalogueChoiceFunc& Chooser, const std::string& FileName, const std::string& Caption,
                 std::vector<std::string> Entries, int Current = 0)
{
  if (Entries.empty()) {
    TDialogs::MsgBox(TranslateFmt("Каталог материалов не содержит записей для выбора «%s». Добавьте их в файл %s",
                                  {Caption, FileName}));
    return -1;
  }
  if (!Chooser)
    return -1;
  const int count = static_cast<int>(Entries.size());
  const int chosen = Chooser(TCatalogueChoice{Caption, std::move(Entries), Current});
  return chosen >= 0 && chosen < count ? chosen : -1;
}

// The catalogue's sheet materials, chosen in the choice window; the first is the default.
class TCatalogueSheets : public IFurnMaterialBase {
public:
  TCatalogueSheets(TCatalogueChoiceFunc Chooser, std::string FileName)
      : FChooser(std::move(Chooser)), FFileName(std::move(FileName))
  {
  }
  int MtCount() const override { return static_cast<int>(Materials.size()); }
  std::shared_ptr<IFurnMaterial> DefaultFurnMaterial() override
  {
    return Materials.empty() ? nullptr : Materials.front();
  }
  std::shared_ptr<IFurnMaterial> ChooseFurnMaterial() override
  {
    std::vector<std::string> names;
    names.reserve(Materials.size());
    for (const auto& sheet : Materials)
      names.push_back(FormatMaterialName(sheet->Name()));
    const int chosen = AskCatalogue(FChooser, FFileName, TranslateText("Выбор материала"), std::move(names), -1);
    return chosen < 0 ? nullptr : Materials[static_cast<size_t>(chosen)];
  }

  std::vector<std::shared_ptr<TTempFurnMaterial>> Materials;

private:
  TCatalogueChoiceFunc FChooser;
  std::string FFileName;
};

// A sheet of the catalogue as its stock: always in stock, its width and length the two
// sizes of the stock sheet (0: no limit).
class TCatalogueStock : public ISheetMaterial {
public:
  TCatalogueStock(double Width, double Length) : FWidth(Width), FLength(Length) {}
  double SheetSize1() const override { return FWidth; }
  double SheetSize2() const override { return FLength; }
  bool IsInStock() const override { return true; }

private:
  double FWidth, FLength;
};

// The catalogue's edge bands, chosen in the choice window.
class TCatalogueBands : public TTempButtMaterials {
public:
  TCatalogueBands(TCatalogueChoiceFunc Chooser, std::string FileName)
      : FChooser(std::move(Chooser)), FFileName(std::move(FileName))
  {
  }
  IButtMaterialPtr ChooseButtMaterial(const TButtChooseOptions&) override
  {
    std::vector<std::string> names;
    for (int i = 0; i < MtCount(); ++i)
      names.push_back(FormatMaterialName(GetButtMaterial(i)->Name()));
    const int chosen = AskCatalogue(FChooser, FFileName, TranslateText("Выбор кромки"), std::move(names));
    if (chosen < 0)
      return nullptr;
    FLast = GetButtMaterial(chosen);
    return FLast;
  }
  IButtMaterialPtr DefaultButtMaterial() override { return MtCount() > 0 ? GetButtMaterial(0) : nullptr; }
  IButtMaterialPtr LastButtMaterial() override { return FLast; }

private:
  TCatalogueChoiceFunc FChooser;
  std::string FFileName;
  IButtMaterialPtr FLast;
};

// What one reading of the catalogue's file holds.
class TMaterialCatalogue {
public:
  TMaterialCatalogue(const TCatalogueChoiceFunc& Chooser, std::string FileName)
      : Sheets(std::make_shared<TCatalogueSheets>(Chooser, FileName)),
        Bands(std::make_shared<TCatalogueBands>(Chooser, FileName)),
        File(std::move(FileName))
  {
    Bands->SetAllowDuplicates(true);
  }

  // A missing file is an empty catalogue; one that is no catalogue is an error naming it.
  void Load()
  {
    std::error_code ec;
    if (!std::filesystem::exists(File, ec))
      return;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(File.c_str());
    const pugi::xml_node root = doc.child("MaterialCatalogue");
    if (!parsed || !root)
      throw EMakerLibraryError(TranslateFmt("Каталог материалов %s не читается", File));
    for (const pugi::xml_node& node : root.children()) {
      const std::string_view tag = node.name();
      if (tag == "Sheet") {
        const std::string name = XmlRead(node, "Mat");
        const double width = XmlReadFloat(node, "Width", 0);
        Sheets->Materials.push_back(std::make_shared<TTempFurnMaterial>(name, XmlReadFloat(node, "Thick", 0), width));
        // A sheet without a length sets no limit to the panels cut from it; the first
        // entry of a name counts, as the choice offers it first.
        const bool sized = node.child("Length") != nullptr;
        HasStock = HasStock || sized;
        Stock.emplace(name, std::make_shared<TCatalogueStock>(sized ? width : 0, XmlReadFloat(node, "Length", 0)));
      } else if (tag == "Band") {
        IButtMaterialPtr band = Bands->Add(XmlRead(node, "Mat"), XmlReadFloat(node, "Thick", 0));
        band->LoadFromXml(node);
      } else if (tag == "Item") {
        Items.push_back(XmlRead(node, "Mat"));
      } else if (tag == "Cut") {
        Cuts.push_back(XmlRead(node, "Name"));
      } else if (tag == "Pocket") {
        Pockets.push_back(XmlRead(node, "Name"));
      } else if (tag == "Base") {
        Bases.push_back({XmlRead(node, "Name"), XmlRead(node, "Path")});
      }
    }
  }

  std::shared_ptr<TCatalogueSheets> Sheets;
  std::shared_ptr<TCatalogueBands> Bands;
  std::vector<std::string> Items; // material strings of the furniture items
  std::vector<std::string> Cuts;
  std::vector<std::string> Pockets;
  std::vector<TCatalogueBase> Bases;
  // The stock of the sheets by material string. A catalogue in which no sheet has a
  // length holds no stock data and knows no material, as a library without stock.
  std::map<std::string, std::shared_ptr<ISheetMaterial>> Stock;
  bool HasStock = false;
  std::string File;
};

TMaterialCatalogue ReadCatalogue(const TCatalogueChoiceFunc& Chooser, const TMakerCallContext& Context)
{
  TMaterialCatalogue catalogue(Chooser, CatalogueFile(Context));
  if (!Context.SettingsFolder.empty())
    catalogue.Load();
  return catalogue;
}

class TCataloguePluvet : public IPluvetDll {
public:
  TCataloguePluvet(TCatalogueChoiceFunc Chooser, TMaterialCatalogue Catalogue)
      : FChooser(std::move(Chooser)), FCatalogue(std::move(Catalogue))
  {
  }
  void GetFurnitureMaterialBase(std::shared_ptr<IFurnMaterialBase>& Base) override { Base = FCatalogue.Sheets; }
  void GetButtMaterialBase(std::shared_ptr<IButtMaterialBase>& Base) override { Base = FCatalogue.Bands; }
  std::string ChooseFurnitureItem() override
  {
    std::vector<std::string> names;
    names.reserve(FCatalogue.Items.size());
    for (const std::string& item : FCatalogue.Items)
      names.push_back(FormatMaterialName(item));
    const int chosen = AskCatalogue(FChooser, FCatalogue.File, TranslateText("Выбор материала"), std::move(names));
    return chosen < 0 ? std::string() : FCatalogue.Items[static_cast<size_t>(chosen)];
  }
  std::shared_ptr<ISheetMaterial> FindSheetMaterial(const std::string& Name) override
  {
    if (!FCatalogue.HasStock)
      return nullptr;
    const auto found = FCatalogue.Stock.find(Name);
    return found == FCatalogue.Stock.end() ? nullptr : found->second;
  }

private:
  TCatalogueChoiceFunc FChooser;
  TMaterialCatalogue FCatalogue;
};

// A name from one of the catalogue's name lists; empty when cancelled.
std::string ChooseName(const TCatalogueChoiceFunc& Chooser, const TMaterialCatalogue& Catalogue,
                       const std::vector<std::string>& Names, const std::string& Caption)
{
  const int chosen = AskCatalogue(Chooser, Catalogue.File, Caption, Names);
  return chosen < 0 ? std::string() : Names[static_cast<size_t>(chosen)];
}

} // namespace

void TPlatformMakerLibraries::InitPluvetDll(std::shared_ptr<IPluvetDll>& Intf, const TMakerCallContext& Context)
{
  Intf = std::make_shared<TCataloguePluvet>(FChooser, ReadCatalogue(FChooser, Context));
}

bool TPlatformMakerLibraries::ShowFormOpenBase(const TMakerCallContext& Context, std::string& BasePath)
{
  const TMaterialCatalogue catalogue = ReadCatalogue(FChooser, Context);
  std::vector<std::string> lines;
  int current = 0;
  for (const TCatalogueBase& base : catalogue.Bases) {
    if (base.Path == BasePath)
      current = static_cast<int>(lines.size());
    lines.push_back(base.Name.empty() ? base.Path : base.Name + " (" + base.Path + ")");
  }
  const int chosen = AskCatalogue(FChooser, catalogue.File, TranslateText("Выбор базы материалов"), std::move(lines),
                                  current);
  if (chosen < 0)
    return false;
  BasePath = catalogue.Bases[static_cast<size_t>(chosen)].Path;
  return true;
}

void TPlatformMakerLibraries::GetCutName(std::string& Name, const TMakerCallContext& Context)
{
  const TMaterialCatalogue catalogue = ReadCatalogue(FChooser, Context);
  Name = ChooseName(FChooser, catalogue, catalogue.Cuts, TranslateText("Выбор паза"));
}

void TPlatformMakerLibraries::GetPocketName(std::string& Name, const TMakerCallContext& Context)
{
  const TMaterialCatalogue catalogue = ReadCatalogue(FChooser, Context);
  Name = ChooseName(FChooser, catalogue, catalogue.Pockets, TranslateText("Выбор выемки"));
}
