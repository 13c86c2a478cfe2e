// The main form as the host of the document windows.
#include "app/Composition.h"
#include "app/DynParamPanel.h"
#include "app/FormKandrivel.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/widgets/Child2D.h"
#include "draftcmds/engine/Engine.h"
#include "draftcmds/widgets/TitleBlockForms.h"
#include "drawings/widgets/MakerWindows.h"
#include "services/Localization.h"
#include "settings/MakerLibraries.h"
#include "settings/ActionDataStorage.h"
#include "settings/MvrParams.h"
#include "settings/SettingsFolders.h"
#include "widgets/ChildForm.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QStatusBar>

#include <algorithm>

void TFrmKandrivel::RegisterAsHost()
{
  // The form owns itself through Qt and the program; the shared pointer only refers to
  // it, and the windows that keep it are closed before the form goes.
  FPreviousHost = SetMainFormInterface(std::shared_ptr<IMainForm>(std::shared_ptr<void>(), this));
  // The drawing-set maker shows its drawings in this form's windows and runs the
  // parts-list dialog of its 2D editor.
  FMakerWindows.reset(new TDrawingMakerWindows(
      std::shared_ptr<IMainForm>(std::shared_ptr<void>(), this),
      [this](const std::string& FileName, std::vector<TCustomChild*>& Windows) {
        return RunSpecificationDialog(FileName, Windows);
      }));
  FPreviousMakerUI = SetDrawingMakerUI(FMakerWindows.get());
}

void TFrmKandrivel::TMakerWindowsDeleter::operator()(IDrawingMakerUI* UI) const { delete UI; }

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
  if (FMakerWindows && DrawingMakerUI() == FMakerWindows.get())
    SetDrawingMakerUI(FPreviousMakerUI);
  FMakerWindows.reset();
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

struct TFrmKandrivel::TEditor2DHolder {
  std::unique_ptr<T2DEditor> Editor;
  std::unique_ptr<TCommandEngine> Engine; // goes before its editor
};

void TFrmKandrivel::TEditor2DDeleter::operator()(TEditor2DHolder* Holder) const { delete Holder; }

T2DEditor* TFrmKandrivel::Editor2D() const { return FEditor2D ? FEditor2D->Editor.get() : nullptr; }

TFrmKandrivel::TEditor2DHolder* TFrmKandrivel::Editor2DHolder()
{
  if (!FComposition)
    return nullptr;
  if (!FEditor2D) {
    std::unique_ptr<TEditor2DHolder, TEditor2DDeleter> holder(new TEditor2DHolder);
    holder->Editor = FComposition->MakeEditor();
    holder->Engine = FComposition->MakeCommandEngine(*holder->Editor);
    FEditor2D = std::move(holder);
  }
  return FEditor2D.get();
}

TCustomChild* TFrmKandrivel::CreateChild2D(const std::string& Caption)
{
  if (!Editor2DHolder())
    return nullptr;
  // Like the form itself, the window is only referred to by the shared pointer; the
  // form deletes the windows still open before it goes. The form gives each window the
  // engine of the program's editor.
  auto* window = new TChild2D(std::shared_ptr<IMainForm>(std::shared_ptr<void>(), this), *FEditor2D->Editor,
                              *FEditor2D->Engine, this);
  window->setWindowTitle(ToQt(Caption));
  window->Show();
  return window;
}

bool TFrmKandrivel::PrintSheetFile(const std::string& FileName)
{
  TMvrParams* params = MvrParams();
  if (!params || FileName.empty())
    return false;
  return params->RunApplication(params->Drawing().PrintProgram, FileName, "");
}

bool TFrmKandrivel::RunSpecificationDialog(const std::string& FileName, std::vector<TCustomChild*>& Windows)
{
  TEditor2DHolder* holder = Editor2DHolder();
  if (!holder)
    return false;
  // The dialog makes its sheets as this form's 2D windows; they are the windows that
  // were not there before it ran.
  const std::vector<TCustomChild*> before = FChildren;
  const bool ok = ShowSpecificationDialog(
      holder->Editor->Context, FileName, nullptr,
      Child2DSheetHooks(std::shared_ptr<IMainForm>(std::shared_ptr<void>(), this), *holder->Editor, *holder->Engine,
                        this));
  for (TCustomChild* c : FChildren)
    if (std::find(before.begin(), before.end(), c) == before.end())
      Windows.push_back(c);
  return ok;
}

void TFrmKandrivel::BeginDrawingSet() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void TFrmKandrivel::SetMainWindowEnabled(bool Enabled)
{
  setEnabled(Enabled);
  if (Enabled && isVisible()) {
    activateWindow();
    setFocus();
  }
}

void TFrmKandrivel::EndDrawingSet()
{
  if (QApplication::overrideCursor())
    QApplication::restoreOverrideCursor();
}

void TFrmKandrivel::AfterDrawingSet() { UpdateInterface(); }

void TFrmKandrivel::DrawingLibrarySaved(const std::string& FileName, bool Show)
{
  FLastDrawingLibrary = FileName;
  if (Show)
    statusBar()->showMessage(ToQt(TranslateFmt("Чертежи сохранены в библиотеку %s", TFormatArgs{FileName})));
}

namespace {

// What the form offers an estimate library: the services' interface as such.
class TFormEstimateServices : public IEstimateServices {};

} // namespace

std::shared_ptr<IEstimateServices> TFrmKandrivel::EstimateServices()
{
  if (!FEstimateServices)
    FEstimateServices = std::make_shared<TFormEstimateServices>();
  return FEstimateServices;
}
