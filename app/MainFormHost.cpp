// The main form as the host of the document windows.
#include "app/DynParamPanel.h"
#include "app/FormKandrivel.h"
#include "settings/ActionDataStorage.h"
#include "settings/MvrParams.h"
#include "settings/SettingsFolders.h"
#include "widgets/ChildForm.h"

#include <algorithm>

void TFrmKandrivel::RegisterAsHost()
{
  // The form owns itself through Qt and the program; the shared pointer only refers to
  // it, and the windows that keep it are closed before the form goes.
  FPreviousHost = SetMainFormInterface(std::shared_ptr<IMainForm>(std::shared_ptr<void>(), this));
}

void TFrmKandrivel::CloseDocumentWindows()
{
  // A window unregisters while it closes; the copy keeps the loop on the windows that
  // were open at the start.
  const std::vector<TCustomChild*> open = FChildren;
  for (TCustomChild* child : open) {
    if (std::find(FChildren.begin(), FChildren.end(), child) == FChildren.end())
      continue;
    child->BeforeDestruction();
    delete child;
  }
  FChildren.clear();
  FActiveChild = nullptr;
  if (MainFormInterface().get() == this)
    SetMainFormInterface(std::move(FPreviousHost));
}

std::shared_ptr<IDynParameters> TFrmKandrivel::GetParams()
{
  if (!FDynParams)
    FDynParams = std::make_shared<TDynParamPanel>();
  return FDynParams;
}

TActionDataStorage* TFrmKandrivel::GetDataStorage()
{
  if (!FDataStorage)
    FDataStorage = std::make_unique<TActionDataStorage>(SettingsFolder() + "ActionData.xml");
  return FDataStorage.get();
}

void TFrmKandrivel::AddChild(TCustomChild* Child)
{
  if (Child && std::find(FChildren.begin(), FChildren.end(), Child) == FChildren.end())
    FChildren.push_back(Child);
}

void TFrmKandrivel::RemoveChild(TCustomChild* Child)
{
  std::erase(FChildren, Child);
  if (FActiveChild == Child)
    FActiveChild = nullptr;
}

void TFrmKandrivel::ChildActivated(TCustomChild* Child)
{
  FActiveChild = Child;
}

void TFrmKandrivel::UpdateContent()
{
  if (FActiveChild)
    FActiveChild->update();
}

bool TFrmKandrivel::PrintSheetFile(const std::string& FileName)
{
  TMvrParams* params = MvrParams();
  if (!params || FileName.empty())
    return false;
  return params->RunApplication(params->Drawing().PrintProgram, FileName, "");
}
