/*
 * Gives a drawing its own 2D document and carries it through building, saving and showing in a
 * window. The work runs with the drawing's editor current, and building and saving also make the
 * document the model's current one for their duration. Scope objects undo each of these switches,
 * so a failure halfway leaves the editor and model as they were.
 */
#include "drawings/sheets/DrawingForms.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"
#include "drawings/DrawingError.h"
#include "drawings/sheets/DrawingObjects.h"
#include "persistence/Library.h"
#include "persistence/MvrStream.h"
#include "persistence/Stream.h"
#include "persistence/XBSDoc.h"
#include "services/Localization.h"

namespace {

// The version sheets are written in.
constexpr int SheetVersion = 100;

// The model's current document is this drawing's for the scope.
class TCurrentDocument {
public:
  TCurrentDocument(TDraftModel& Model, TOblOkn& Document) : FModel(Model), FSaved(Model.OknTek)
  {
    // The previous document was remembered in the initialiser list, before this line replaces it;
    // scopes may therefore nest, each restoring what it found.
    Model.OknTek = &Document;
  }
  ~TCurrentDocument() { FModel.OknTek = FSaved; }
  TCurrentDocument(const TCurrentDocument&) = delete;
  TCurrentDocument& operator=(const TCurrentDocument&) = delete;

private:
  TDraftModel& FModel;
  TOblOkn* FSaved;
};

} // namespace

TCustomDrawing2DForm::TCustomDrawing2DForm(TDrawingObj* DrawingObj, TEditorContext& Editor, TDraftModel& Model,
                                           IDrawingWindows* Windows)
    : TCustomDrawingForm(DrawingObj), FEditor(Editor), FModel(Model), FWindows(Windows)
{
  TEditorScope scope(FEditor);
  FOblOkn = std::make_unique<TOblOkn>("", 1.0);
}

TCustomDrawing2DForm::~TCustomDrawing2DForm()
{
  TEditorScope scope(FEditor);
  // The elements go while the editor is still current, and the model's pointer is cleared before
  // the document is deleted, or it would be left dangling.
  FOblOkn->AllClear();
  if (FModel.OknTek == FOblOkn.get())
    FModel.OknTek = nullptr;
  FOblOkn.reset();
}

std::unique_ptr<TOblOkn> TCustomDrawing2DForm::ExchangeOblOkn(std::unique_ptr<TOblOkn> Document)
{
  if (!Document)
    throw EDrawingError("A drawing needs a document to work on");
  // After the swap the parameter holds the former document, so returning it hands ownership to the
  // caller.
  std::swap(FOblOkn, Document);
  return Document;
}

void TCustomDrawing2DForm::DrawAction()
{
  TEditorScope scope(FEditor);
  TNotDrawGuard quiet;
  // The two guards save the present scale and text settings, which BuildDrawing is then free to
  // change.
  TMstbTekGuard scale(FEditor, FEditor.Drafting.MstbTek);
  TParRaz80Guard texts(FEditor, FEditor.ParRaz80);
  TCurrentDocument current(FModel, *FOblOkn);
  FOblOkn->Activate();
  BuildDrawing();
}

void TCustomDrawing2DForm::SaveToFile(const std::string& FileName)
{
  TEditorScope scope(FEditor);
  TCurrentDocument current(FModel, *FOblOkn);
  TRWFiles::WriteOblToFile(FEditor, *FOblOkn, FileName, SheetVersion, true);
}

void TCustomDrawing2DForm::SaveToLibrary(ILibrary& ALibrary, const std::string& AName)
{
  TEditorScope scope(FEditor);
  TMemoryStream stream;
  {
    // The inner block ends the writer and restores the current document before the stream is read
    // back.
    TCurrentDocument current(FModel, *FOblOkn);
    TMvrStreamWrapper writer(&stream);
    TRWFiles::WriteOblToStream(FEditor, *FOblOkn, writer, SheetVersion, true);
  }
  const std::string name = ALibrary.ActivePath() + ValidFileName(AName, false) + ".ldw";
  if (ALibrary.FileExists(name))
    ALibrary.DeleteFile(name);
  // Writing leaves the position at the end; the library has to read from the start.
  stream.SetPosition(0);
  ALibrary.AddFromStream(name, stream);
}

void TCustomDrawing2DForm::ActivateWindow()
{
  if (FWindow && FWindows)
    FWindows->Activate(FWindow);
}

void TCustomDrawing2DForm::CreateWindow(const std::string& AName)
{
  const std::string caption = ValidFileName(AName, false);
  // A drawing without a window side gets the empty id here and fails through the same error as a
  // window that could not be made.
  const TDrawingWindowID window = FWindows ? FWindows->NewWindow(caption) : TDrawingWindowID{};
  if (!window)
    throw EDrawingError(TranslateText("Не удалось открыть окно чертежа") + " \"" + caption + "\"");
  FWindow = window;
  TOblOkn& target = FWindows->WindowDocument(window);
  FOblOkn->ParentForm = target.ParentForm;
  FOblOkn->AdrParamCanvas = target.AdrParamCanvas;
  {
    // The target document lives in the window's editor, so the copy is made with that editor
    // current instead of the drawing's.
    TEditorScope scope(FWindows->WindowEditor(window));
    target.Assign(*FOblOkn);
  }
  if (TDrawingObj* d = DrawingObj())
    d->SaveTo(FWindows->DrawingInfo(window));
  ActivateWindow();
}
