// Fuzz target of the material catalogue "MaterialCatalogue.xml": any input either reads
// or raises the libraries' error naming the file; every band read answers its fields.
#include "FuzzInputFile.h"
#include "app/ClosedLibraries.h"
#include "settings/MaterialRecords.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string file = FuzzNamedFile(MaterialCatalogueFileName, data, size);
  if (file.empty())
    return 0;
  TPlatformMakerLibraries libraries(TCatalogueChoiceFunc{});
  TMakerCallContext context;
  context.SettingsFolder = FuzzFolder();
  std::shared_ptr<IPluvetDll> pluvet;
  try {
    libraries.InitPluvetDll(pluvet, context);
  } catch (const EMakerLibraryError& e) {
    if (std::string(e.what()).find(file) == std::string::npos)
      std::abort();
    return 0;
  }
  std::shared_ptr<IButtMaterialBase> bands;
  pluvet->GetButtMaterialBase(bands);
  for (int i = 0; bands && i < bands->MtCount(); ++i)
    if (IButtMaterialPtr band = bands->GetButtMaterial(i))
      (void)band->Name();
  std::shared_ptr<IFurnMaterialBase> sheets;
  pluvet->GetFurnitureMaterialBase(sheets);
  (void)sheets->MtCount();
  return 0;
}
