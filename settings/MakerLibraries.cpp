#include "settings/MakerLibraries.h"

#include "services/Localization.h"
#include "settings/MvrParams.h"

#include <mutex>

namespace {

// Guards the installed libraries, the window handle and the cached interface:
// library calls come from worker threads as well.
std::mutex MakerLock;
IMakerLibraries* Installed = nullptr;
TWindowHandle WindowHandle = 0;
std::shared_ptr<IPluvetDll> PluvetCache;

[[noreturn]] void LibraryMissing(const char* libraryName)
{
  throw EMakerLibraryError(TranslateText("Ошибка подключения библиотеки ") + libraryName);
}

IMakerLibraries& Libraries(const char* libraryName)
{
  std::lock_guard lock(MakerLock);
  if (!Installed)
    LibraryMissing(libraryName);
  return *Installed;
}

} // namespace

IMakerLibraries* SetMakerLibraries(IMakerLibraries* Libraries)
{
  std::lock_guard lock(MakerLock);
  IMakerLibraries* previous = Installed;
  Installed = Libraries;
  PluvetCache.reset();
  return previous;
}

TWindowHandle SetApplicationWindowHandle(TWindowHandle Handle)
{
  std::lock_guard lock(MakerLock);
  const TWindowHandle previous = WindowHandle;
  WindowHandle = Handle;
  return previous;
}

TWindowHandle ApplicationWindowHandle()
{
  std::lock_guard lock(MakerLock);
  return WindowHandle;
}

TMakerCallContext MakerCallContext()
{
  TMakerCallContext context;
  context.Window = ApplicationWindowHandle();
  if (MvrParams()) {
    context.SettingsFolder = MvrParams()->Paths().DocSet();
    context.TexturesFolder = MvrParams()->Paths().TEXTUR.GetPath();
    context.Language = MvrParams()->Main().ActiveLanguage;
  }
  return context;
}

void CallRunEstimate(std::shared_ptr<IEstimate>& Estimate)
{
  Libraries(EstimateLibraryName).RunEstimate(Estimate, MakerCallContext());
}

void GetPluvetDll(std::shared_ptr<IPluvetDll>& Intf)
{
  {
    std::lock_guard lock(MakerLock);
    if (PluvetCache) {
      Intf = PluvetCache;
      return;
    }
  }
  std::shared_ptr<IPluvetDll> created;
  Libraries(FurnitureMaterialsLibraryName).InitPluvetDll(created, MakerCallContext());
  std::lock_guard lock(MakerLock);
  if (!PluvetCache)
    PluvetCache = std::move(created);
  Intf = PluvetCache;
}

void GetFurnitureMaterialBase(std::shared_ptr<IFurnMaterialBase>& Base)
{
  std::shared_ptr<IPluvetDll> dll;
  GetPluvetDll(dll);
  if (!dll)
    LibraryMissing(FurnitureMaterialsLibraryName);
  dll->GetFurnitureMaterialBase(Base);
}

void GetButtMaterialBase(std::shared_ptr<IButtMaterialBase>& Base)
{
  std::shared_ptr<IPluvetDll> dll;
  GetPluvetDll(dll);
  if (!dll)
    LibraryMissing(FurnitureMaterialsLibraryName);
  dll->GetButtMaterialBase(Base);
}

bool ShowMaterialBaseForm(std::string& BasePath)
{
  return Libraries(MaterialsBaseLibraryName).ShowFormOpenBase(MakerCallContext(), BasePath);
}

void GetCutNameFromBase(std::string& Name)
{
  std::string name;
  Libraries(MaterialsBaseLibraryName).GetCutName(name, MakerCallContext());
  Name = name;
}

void GetPocketNameFromBase(std::string& Name)
{
  std::string name;
  Libraries(MaterialsBaseLibraryName).GetPocketName(name, MakerCallContext());
  Name = name;
}

void InitializeFurnLibrary()
{
  Libraries(FurnitureMaterialsLibraryName).InitializeFurn();
}

void FinalizeFurnLibrary()
{
  Libraries(FurnitureMaterialsLibraryName).FinalizeFurn();
}

void InitializeBaseLibrary()
{
  Libraries(MaterialsBaseLibraryName).InitializeBase();
}

void FinalizeBaseLibrary()
{
  Libraries(MaterialsBaseLibraryName).FinalizeBase();
}

std::string ChooseFurnitureItem()
{
  std::shared_ptr<IPluvetDll> dll;
  GetPluvetDll(dll);
  if (!dll)
    LibraryMissing(FurnitureMaterialsLibraryName);
  return dll->ChooseFurnitureItem();
}

void ReleasePluvetDll()
{
  std::lock_guard lock(MakerLock);
  PluvetCache.reset();
}
