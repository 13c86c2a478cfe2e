/*
 * Gives the drawing maker access to windows and dialogs while it handles windows only by ID.
 * FWindows turns windows into IDs and back, and the methods that act on one window look it up
 * there first. Questions to the user are passed on to the compare, replace and specification
 * dialogs, and their answers are handed back in plain values. One progress form at most is held at
 * a time, and it is closed with this object.
 */
#include "drawings/widgets/MakerWindows.h"

#include "draft2d/widgets/Child2D.h"
#include "drawings/DrawingError.h"
#include "drawings/widgets/DrawingProgress.h"
#include "drawings/widgets/FormPanelsCompare.h"
#include "drawings/widgets/FormReplaceWindows.h"
#include "services/Localization.h"
#include "settings/MainForm.h"
#include "widgets/ChildForm.h"
#include "persistence/Library.h"
#include "widgets/FormProgress.h"

#include <filesystem>

// Host is copied into FHost and then moved into FWindows. This needs FHost to be declared first,
// as members are initialised in the order of declaration; the other way round FHost would be left
// empty.
TDrawingMakerWindows::TDrawingMakerWindows(std::shared_ptr<IMainForm> Host,
                                           TSpecificationDialogRunner SpecificationDialog)
    : FHost(Host), FWindows(std::move(Host)), FSpecificationDialog(std::move(SpecificationDialog))
{
}

TDrawingMakerWindows::~TDrawingMakerWindows() { CloseProgress(); }

bool TDrawingMakerWindows::ComparePanels(THoleDrilling& Drilling, TModel3D& Model, TUndo3D* Undo)
{
  return TFormPanelsCompare::ShowForm(&Drilling, &Model, pctAll, Undo);
}

std::vector<TDrawingWindowID> TDrawingMakerWindows::ModelWindows(int32_t ModelID)
{
  TChildList list;
  // Without a host there are no windows to list and the result is empty.
  if (FHost)
    TDrawingForms::GetChildListByModelID(*FHost, list, ModelID);
  std::vector<TDrawingWindowID> ids;
  for (TCustomChild* w : list)
    ids.push_back(FWindows.IdOf(*w));
  return ids;
}

int32_t TDrawingMakerWindows::WindowObjectID(TDrawingWindowID Window)
{
  return TDrawingForms::GetChildObjectID(FWindows.WindowOf(Window));
}

int32_t TDrawingMakerWindows::WindowDrawingType(TDrawingWindowID Window)
{
  return TDrawingForms::GetChildDrawingObjType(FWindows.WindowOf(Window));
}

TXBSDoc& TDrawingMakerWindows::WindowDrawingInfo(TDrawingWindowID Window) { return FWindows.WindowOf(Window).DrawingInfo(); }

bool TDrawingMakerWindows::WindowModified(TDrawingWindowID Window) { return FWindows.WindowOf(Window).ContentChanged(); }

std::string TDrawingMakerWindows::WindowCaption(TDrawingWindowID Window)
{
  return FWindows.WindowOf(Window).windowTitle().toStdString();
}

void TDrawingMakerWindows::SetWindowCaption(TDrawingWindowID Window, const std::string& Caption)
{
  FWindows.WindowOf(Window).setWindowTitle(QString::fromStdString(Caption));
}

void TDrawingMakerWindows::SaveWindowToLibrary(TDrawingWindowID Window, ILibrary& Library, const std::string& Name)
{
  // Only 2D document windows can write a sheet file; for any other kind of window the cast gives
  // null and the call ends in an error.
  auto* sheet = dynamic_cast<TChild2D*>(&FWindows.WindowOf(Window));
  if (!sheet)
    throw EDrawingError(TranslateText("Окно чертежа не является окном 2D-документа"));
  // The window writes sheet files only: it writes one beside, which the library takes.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kd_sheet_" + std::to_string(sheet->UID()) + ".ldw");
  sheet->SaveTo(file.string(), true);
  // Removes the temporary file however the function is left from here on, also when the library
  // throws. The error_code form of remove is used because a destructor must not throw.
  struct TRemove {
    std::filesystem::path F;
    ~TRemove()
    {
      std::error_code ec;
      std::filesystem::remove(F, ec);
    }
  } remove{file};
  // An entry already stored under this name is taken out first, so the sheet replaces it.
  if (Library.FileExists(Name))
    Library.DeleteFile(Name);
  Library.AddFile(file.string(), Name);
}

void TDrawingMakerWindows::CloseWindow(TDrawingWindowID Window)
{
  TCustomChild& window = FWindows.WindowOf(Window);
  // As the host closes its windows: the window leaves the host while it goes.
  window.BeforeDestruction();
  delete &window;
}

bool TDrawingMakerWindows::ReplaceWindows(TDrawingObjects& Drawings, TDrawingObjects& Assemblies, int32_t ModelID,
                                          bool TitlePageExist, bool& TitlePageReplace)
{
  TReplaceWindowsData data;
  data.ObjectsDrawing = &Drawings;
  data.ObjectsAsm = &Assemblies;
  data.ModelId = ModelID;
  data.TitlePageExist = TitlePageExist;
  // The question starts with yes as its answer. The caller's variable is written only after OK and
  // keeps its value on cancel.
  data.TitlePageReplace = true;
  const bool ok = TFormReplaceWindows::GetReplaceWindows(data);
  if (ok)
    TitlePageReplace = data.TitlePageReplace;
  return ok;
}

TFormProgressEvent TDrawingMakerWindows::OpenProgress(const std::string& Caption, const std::string& Text)
{
  // A form still open from an earlier call is deleted first, which makes the function returned by
  // that call unusable.
  CloseProgress();
  FProgress = new TFormProgress(Caption, 1);
  FProgress->show();
  TFormProgress* form = FProgress;
  bool cancel = false;
  if (form->OnProgress)
    form->OnProgress(0, cancel, Text);
  // The returned function holds a plain pointer to the form. It must not be called after
  // CloseProgress, another OpenProgress or the end of this object.
  return [form](double Percent, bool& Cancel, const std::string& Info) {
    if (form->OnProgress)
      form->OnProgress(Percent, Cancel, Info);
    // A cancel request is only ever added: a Cancel that is already true stays true, whatever the
    // form says.
    Cancel = Cancel || form->Cancel();
  };
}

void TDrawingMakerWindows::CloseProgress()
{
  delete FProgress;
  // Reset so that closing again is harmless; deleting null does nothing, and both OpenProgress and
  // the destructor close without checking.
  FProgress = nullptr;
}

TFormProgressFactory TDrawingMakerWindows::DrawingProgress() { return MakeDrawingProgress; }

bool TDrawingMakerWindows::RunSpecificationDialog(const std::string& FileName, std::vector<TDrawingWindowID>& Windows)
{
  std::vector<TCustomChild*> made;
  // With no dialog installed, or when it returns false, Windows is left as it was. Otherwise the
  // new IDs are appended after those already in it.
  if (!FSpecificationDialog || !FSpecificationDialog(FileName, made))
    return false;
  for (TCustomChild* w : made)
    Windows.push_back(FWindows.IdOf(*w));
  return true;
}
