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

class IEstimate : public IMakerInterface {};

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
