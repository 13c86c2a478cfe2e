#include "app/ClosedLibraries.h"

#include "services/Dialogs.h"
#include "services/Localization.h"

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

void TPlatformMakerLibraries::InitPluvetDll(std::shared_ptr<IPluvetDll>&, const TMakerCallContext&)
{
  Unavailable(FurnitureMaterialsLibraryName);
}

bool TPlatformMakerLibraries::ShowFormOpenBase(const TMakerCallContext&, std::string&)
{
  Unavailable(MaterialsBaseLibraryName);
}

void TPlatformMakerLibraries::GetCutName(std::string&, const TMakerCallContext&)
{
  Unavailable(MaterialsBaseLibraryName);
}

void TPlatformMakerLibraries::GetPocketName(std::string&, const TMakerCallContext&)
{
  Unavailable(MaterialsBaseLibraryName);
}
