#include "settings/MakerLibraries.h"

#include "services/Localization.h"
#include "settings/MvrParams.h"

#include <mutex>

TWindowHandle ApplicationWindowHandle = 0;

namespace {

std::mutex MakerLock;
IMakerLibraries* Installed = nullptr;
std::shared_ptr<IPluvetDll> PluvetCache;

IMakerLibraries& Libraries(const char* libraryName)
{
  std::lock_guard lock(MakerLock);
  if (!Installed)
    throw EMakerLibraryError(TranslateText("Ошибка подключения библиотеки ") + libraryName);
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

TMakerCallContext MakerCallContext()
{
  TMakerCallContext context;
  context.Window = ApplicationWindowHandle;
  if (MvrParams) {
    context.SettingsFolder = MvrParams->Paths().DocSet();
    context.TexturesFolder = MvrParams->Paths().TEXTUR.GetPath();
    context.Language = MvrParams->Main().ActiveLanguage;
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

void GetFurnitureMaterialBase(std::shared_ptr<IFurnitureMaterialBase>& Base)
{
  std::shared_ptr<IPluvetDll> dll;
  GetPluvetDll(dll);
  if (!dll)
    throw EMakerLibraryError(TranslateText("Ошибка подключения библиотеки ") + FurnitureMaterialsLibraryName);
  dll->GetFurnitureMaterialBase(Base);
}

void GetButtMaterialBase(std::shared_ptr<IButtMaterialBase>& Base)
{
  std::shared_ptr<IPluvetDll> dll;
  GetPluvetDll(dll);
  if (!dll)
    throw EMakerLibraryError(TranslateText("Ошибка подключения библиотеки ") + FurnitureMaterialsLibraryName);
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

void ReleasePluvetDll()
{
  std::lock_guard lock(MakerLock);
  PluvetCache.reset();
}
