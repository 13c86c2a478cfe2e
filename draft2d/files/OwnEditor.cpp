#include "draft2d/files/OwnEditor.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/elements/FontMetrics.h"

namespace {

TEditorContext MakeContext(const TEditorContext* Caller, std::shared_ptr<const TDraftServices> Services)
{
  if (!Caller)
    return TEditorContext(std::move(Services), {}, true);
  TEditorContext c(Caller->SharedServices(), Caller->Drafting, Caller->IsWorker());
  c.Dialogs = Caller->Dialogs;
  c.DrawSettings = Caller->DrawSettings;
  c.Texts = Caller->Texts;
  c.PixPerMmX = Caller->PixPerMmX;
  c.PixPerMmY = Caller->PixPerMmY;
  return c;
}

} // namespace

TOwnEditor::TOwnEditor(std::shared_ptr<const TDraftServices> Services)
    : FCaller(CurrentEditor()), Context(MakeContext(FCaller, std::move(Services)))
{
  // Asked first, so that reads without a font system (workers of tests, tools) do not
  // fail building the shared cache on every fragment.
  if (Context.Texts || !FontSystemRunning())
    return;
  try {
    FTexts = std::make_unique<TFontRenderer>();
    Context.Texts = FTexts.get();
  } catch (const EDraft2DError&) {
    // No font system: texts cannot be measured, and a file holding one fails to read.
  }
}

TOwnEditor::~TOwnEditor()
{
  Document.reset();
  Model.OblSelect.AllClear();
}

TOblOkn& TOwnEditor::NewDocument()
{
  Document = CreateOblOkn();
  Model.OknTek = Document.get();
  Model.WidTek = Document->TekView();
  Document->TekView()->FillOblSloi();
  return *Document;
}
