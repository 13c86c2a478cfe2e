// The maker's closed libraries: estimates, the furniture-materials library and the
// materials database with its selection forms. Each wrapper supplies the arguments
// every library expects (settings folder, textures folder, interface language,
// application window) from the global settings object. The libraries are not part
// of this build: a provider may be installed that stands for them; without one
// every wrapper raises EMakerLibraryError, as a library that cannot be loaded does.
#pragma once

#include "platform/Exception.h"
#include "settings/MaterialRecords.h"

#include <cstdint>
#include <memory>
#include <string>

// "Ошибка подключения библиотеки " and the library's name.
KD_DECLARE_EXCEPTION(EMakerLibraryError, Exception);

inline constexpr const char* EstimateLibraryName = "Skarno.dll";
inline constexpr const char* FurnitureMaterialsLibraryName = "Pluvet.dll";
inline constexpr const char* MaterialsBaseLibraryName = "Gorlan.dll";

using TWindowHandle = uintptr_t;
// The application's main window as the libraries get it; 0 without one. The main
// window installs itself; the handle installed before is returned.
TWindowHandle SetApplicationWindowHandle(TWindowHandle Handle);
TWindowHandle ApplicationWindowHandle();

class ISpecificSheet;
class TStream;

// What the host main form offers the estimate library for its own work (the host's
// services); its content is the library's business, the program only hands it over.
class IEstimateServices : public IMakerInterface {};

// The estimate library's estimate object, as far as the program calls it, in the
// library's declared order. Answers named "exchange text" are the XML record with the
// root "PSDataExchange" (materials, operations, attendant materials and a price); an
// empty text is an empty answer.
class IEstimate : public IMakerInterface {
public:
  // Takes the model to estimate: a compressed 3D document "ObjectList" in a stream the
  // estimate may keep.
  virtual void LoadModel(std::shared_ptr<TStream> Model) = 0;
  // Ends the estimate's work; the object is released after it.
  virtual void Close() = 0;
  // Estimates the model taken by LoadModel; false when there is no estimate to use.
  virtual bool Calculate() = 0;
  // The operations table of the part at position ArtPos; nullptr when it has none.
  virtual std::shared_ptr<ISpecificSheet> GetOperationsSheet(const std::string& ArtPos) = 0;
  virtual void SetServices(std::shared_ptr<IEstimateServices> Services) = 0;
  // The exchange text of one part: a stream as LoadModel's, holding that part.
  virtual std::string EstimateObject(std::shared_ptr<TStream> Model) = 0;
  // The exchange text of a container (model, block, layer): its direct children.
  virtual std::string EstimateContainer(std::shared_ptr<TStream> Model) = 0;
  // The exchange text of the items added by hand to the model's estimate data.
  virtual std::string EstimateAddedItems(const std::string& EstimateData) = 0;
};

// The furniture-materials library's record of one sheet or bar material: whether it is
// in stock and the two sizes of its stock sheet or bar in millimetres (a size below
// 1e-10 gives no limit).
class ISheetMaterial : public IMakerInterface {
public:
  virtual double SheetSize1() const = 0;
  virtual double SheetSize2() const = 0;
  virtual bool IsInStock() const = 0;
};

// The furniture-materials library; the program calls these of its operations: the
// sheet-material base, the edge-band base and the search of a sheet material.
class IPluvetDll : public IMakerInterface {
public:
  virtual void GetFurnitureMaterialBase(std::shared_ptr<IFurnMaterialBase>& Base) = 0;
  virtual void GetButtMaterialBase(std::shared_ptr<IButtMaterialBase>& Base) = 0;
  // A modal choice of a furniture item: its material string (name, carriage return,
  // article), empty when cancelled.
  virtual std::string ChooseFurnitureItem() = 0;
  // The record of a material by the name a mesh or a facing stores; nullptr when the
  // library does not know it. A library without stock data knows no material.
  virtual std::shared_ptr<ISheetMaterial> FindSheetMaterial(const std::string& Name)
  {
    (void)Name;
    return nullptr;
  }
};

// The arguments every library call gets.
struct TMakerCallContext {
  std::string SettingsFolder;
  std::string TexturesFolder;
  std::string Language;
  TWindowHandle Window = 0;
};

// What stands for the libraries' exports. A method whose library is absent raises
// EMakerLibraryError.
class IMakerLibraries {
public:
  virtual ~IMakerLibraries() = default;
  // Start and stop of the furniture-materials library and of the materials database.
  virtual void InitializeFurn() = 0;
  virtual void FinalizeFurn() = 0;
  virtual void InitializeBase() = 0;
  virtual void FinalizeBase() = 0;
  virtual void RunEstimate(std::shared_ptr<IEstimate>& Estimate, const TMakerCallContext& Context) = 0;
  virtual void InitPluvetDll(std::shared_ptr<IPluvetDll>& Intf, const TMakerCallContext& Context) = 0;
  virtual bool ShowFormOpenBase(const TMakerCallContext& Context, std::string& BasePath) = 0;
  virtual void GetCutName(std::string& Name, const TMakerCallContext& Context) = 0;
  virtual void GetPocketName(std::string& Name, const TMakerCallContext& Context) = 0;
};

// Installs Libraries (nullptr: none, every library absent) and returns the one
// installed before. The cached furniture-materials interface is released.
IMakerLibraries* SetMakerLibraries(IMakerLibraries* Libraries);
// The context from MvrParams() at the moment of the call.
TMakerCallContext MakerCallContext();

void CallRunEstimate(std::shared_ptr<IEstimate>& Estimate);
// The furniture-materials interface, created on the first call and kept.
void GetPluvetDll(std::shared_ptr<IPluvetDll>& Intf);
void GetFurnitureMaterialBase(std::shared_ptr<IFurnMaterialBase>& Base);
void GetButtMaterialBase(std::shared_ptr<IButtMaterialBase>& Base);
// True when the user chose a base; BasePath then holds its path.
bool ShowMaterialBaseForm(std::string& BasePath);
void GetCutNameFromBase(std::string& Name);
void GetPocketNameFromBase(std::string& Name);
// Start and stop of the two material libraries; each raises EMakerLibraryError when
// its library is absent.
void InitializeFurnLibrary();
void FinalizeFurnLibrary();
void InitializeBaseLibrary();
void FinalizeBaseLibrary();
// The furniture-materials library's item choice; empty when cancelled.
std::string ChooseFurnitureItem();
// Drops the cached furniture-materials interface (at the end of the program).
void ReleasePluvetDll();
