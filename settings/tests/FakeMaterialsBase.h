// What stands for the maker's materials bases in the tests: a sheet-material list and
// the in-memory edge-band list, served through the furniture-materials interface.
#pragma once

#include "settings/MakerLibraries.h"
#include "settings/MaterialRecords.h"

#include <memory>
#include <vector>

class TFakeFurnMaterialBase : public IFurnMaterialBase {
public:
  int MtCount() const override { return static_cast<int>(Materials.size()); }
  std::vector<std::shared_ptr<TTempFurnMaterial>> Materials;
};

class TFakePluvet : public IPluvetDll {
public:
  TFakePluvet()
      : Sheets(std::make_shared<TFakeFurnMaterialBase>()), Bands(std::make_shared<TTempButtMaterials>())
  {
  }
  void GetFurnitureMaterialBase(std::shared_ptr<IFurnMaterialBase>& Base) override { Base = Sheets; }
  void GetButtMaterialBase(std::shared_ptr<IButtMaterialBase>& Base) override { Base = Bands; }
  std::string ChooseFurnitureItem() override { return ChosenItem; }

  std::shared_ptr<TFakeFurnMaterialBase> Sheets;
  std::shared_ptr<TTempButtMaterials> Bands;
  std::string ChosenItem;
};
