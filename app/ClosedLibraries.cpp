#include "app/ClosedLibraries.h"

#include "services/Dialogs.h"
#include "services/Localization.h"
#include "services/XmlValues.h"

#include <pugixml.hpp>

#include <filesystem>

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

void TPlatformMakerLibraries::RunEstimate(std::shared_ptr<IEstimate>&, const TMakerCallContext&)
{
  Unavailable(EstimateLibraryName);
}

namespace {

class TCatalogueSheets : public IFurnMaterialBase {
public:
  int MtCount() const override { return static_cast<int>(Materials.size()); }
  std::vector<std::shared_ptr<TTempFurnMaterial>> Materials;
};

class TCataloguePluvet : public IPluvetDll {
public:
  explicit TCataloguePluvet(TMaterialChoiceFunc Chooser)
      : FSheets(std::make_shared<TCatalogueSheets>()), FBands(std::make_shared<TTempButtMaterials>()),
        FChooser(std::move(Chooser))
  {
  }
  void GetFurnitureMaterialBase(std::shared_ptr<IFurnMaterialBase>& Base) override { Base = FSheets; }
  void GetButtMaterialBase(std::shared_ptr<IButtMaterialBase>& Base) override { Base = FBands; }
  std::string ChooseFurnitureItem() override
  {
    std::vector<std::string> names;
    names.reserve(FSheets->Materials.size());
    for (const auto& sheet : FSheets->Materials)
      names.push_back(sheet->Name());
    if (names.empty() || !FChooser)
      return {};
    return FChooser(names);
  }

  void Load(const std::string& FileName)
  {
    std::error_code ec;
    if (!std::filesystem::exists(FileName, ec))
      return;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(FileName.c_str());
    const pugi::xml_node root = doc.child("MaterialCatalogue");
    if (!parsed || !root)
      throw EMakerLibraryError(TranslateFmt("Каталог материалов %s не читается", FileName));
    FBands->SetAllowDuplicates(true);
    for (const pugi::xml_node& node : root.children()) {
      if (std::string_view(node.name()) == "Sheet") {
        FSheets->Materials.push_back(std::make_shared<TTempFurnMaterial>(
            XmlRead(node, "Mat"), XmlReadFloat(node, "Thick", 0), XmlReadFloat(node, "Width", 0)));
      } else if (std::string_view(node.name()) == "Band") {
        IButtMaterialPtr band = FBands->Add(XmlRead(node, "Mat"), XmlReadFloat(node, "Thick", 0));
        band->LoadFromXml(node);
      }
    }
  }

private:
  std::shared_ptr<TCatalogueSheets> FSheets;
  std::shared_ptr<TTempButtMaterials> FBands;
  TMaterialChoiceFunc FChooser;
};

} // namespace

void TPlatformMakerLibraries::InitPluvetDll(std::shared_ptr<IPluvetDll>& Intf, const TMakerCallContext& Context)
{
  auto pluvet = std::make_shared<TCataloguePluvet>(FChooser);
  if (!Context.SettingsFolder.empty())
    pluvet->Load((std::filesystem::path(Context.SettingsFolder) / MaterialCatalogueFileName).string());
  Intf = pluvet;
}

bool TPlatformMakerLibraries::ShowFormOpenBase(const TMakerCallContext&, std::string&)
{
  return false;
}

void TPlatformMakerLibraries::GetCutName(std::string& Name, const TMakerCallContext&)
{
  Name.clear();
}

void TPlatformMakerLibraries::GetPocketName(std::string& Name, const TMakerCallContext&)
{
  Name.clear();
}
