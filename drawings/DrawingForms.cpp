/*
 * Runs the drafting editor on a drawing's own document in place of the model's current one.
 * Building and both ways of saving enter the editor's scope and make that document current, and
 * guards restore the earlier state when the method ends, also by an exception.
 */
#include "drawings/DrawingForms.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"
#include "persistence/Library.h"
#include "persistence/MvrStream.h"
#include "persistence/Stream.h"

namespace {

// The version sheets are written in.
constexpr int SheetVersion = 100;

// The model's current document is this drawing's for the scope.
class TCurrentDocument {
public:
  // FSaved is taken before the body replaces the current document.
  TCurrentDocument(TDraftModel& Model, TOblOkn& Document) : FModel(Model), FSaved(Model.OknTek)
  {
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

TCustomDrawing2DForm::TCustomDrawing2DForm(TDrawingObj* DrawingObj, TEditorContext& Editor, TDraftModel& Model)
    : TCustomDrawingForm(DrawingObj), FEditor(Editor), FModel(Model)
{
  TEditorScope scope(FEditor);
  FOblOkn = std::make_unique<TOblOkn>("", 1.0);
}

TCustomDrawing2DForm::~TCustomDrawing2DForm()
{
  TEditorScope scope(FEditor);
  FOblOkn->AllClear();
  // The model must not keep pointing at a document about to be freed.
  if (FModel.OknTek == FOblOkn.get())
    FModel.OknTek = nullptr;
  FOblOkn.reset();
}

void TCustomDrawing2DForm::DrawAction()
{
  TEditorScope scope(FEditor);
  TNotDrawGuard quiet;
  // Guards end in reverse order: the earlier document returns first, then the texts and the scale.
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
    // This block ends the writer and restores the current document before the library sees the
    // stream.
    TCurrentDocument current(FModel, *FOblOkn);
    TMvrStreamWrapper writer(&stream);
    TRWFiles::WriteOblToStream(FEditor, *FOblOkn, writer, SheetVersion, true);
  }
  const std::string name = ALibrary.ActivePath() + ValidFileName(AName, false) + ".ldw";
  if (ALibrary.FileExists(name))
    ALibrary.DeleteFile(name);
  // Writing moved the position, so it goes back to the start for AddFromStream.
  stream.SetPosition(0);
  ALibrary.AddFromStream(name, stream);
}
