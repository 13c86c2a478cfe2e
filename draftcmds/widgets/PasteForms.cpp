/*
 * Connects the paste commands to three windows: parameters, progress and blocks. For the
 * parameters, a factory makes a frame, the form embeds it above its buttons and loads the values
 * into it, and SaveParams() has them written back only after OK. Progress and blocks are plain
 * handlers set on the engine. The parameters dialog is installed apart from these two and takes
 * the frame factory as an argument.
 */
#include "draftcmds/widgets/PasteForms.h"

#include "draft2d/widgets/Blocks.h"
#include "draftcmds/engine/Engine.h"
#include "services/Localization.h"
#include "settings/ParamsDrawing.h"
#include "widgets/FormProgress.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Tr(const char* Text) { return ToQt(TranslateText(Text)); }

// The progress window as the engine sees it.
class TEngineProgress : public ICommandProgress {
public:
  TEngineProgress(const std::string& Caption, int Steps) : FForm(Caption, Steps) {}
  void NextProgress() override { FForm.NextProgress(); }
  bool Cancel() const override { return FForm.Cancel(); }

private:
  TFormProgress FForm;
};

} // namespace

TFormClipboardPasteParam::TFormClipboardPasteParam(TMvrModelViewParams& Params,
                                                   std::unique_ptr<IModelViewParamsFrame> Frame, QWidget* Parent)
    : TForm(Parent, Qt::Tool), FModelViewParams(Params), FFrame(std::move(Frame))
{
  // A caption in the parameters wins over the standard title.
  setWindowTitle(Params.InterCaption.empty() ? Tr("Параметры вставки") : ToQt(Params.InterCaption));
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(13);
  setFont(f);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  QWidget* frame = FFrame->Widget();
  frame->setParent(this);
  frame->setMinimumSize(380, 230);
  layout->addWidget(frame, 1);
  auto* panel2 = new QWidget(this);
  auto* bar = new QHBoxLayout(panel2);
  bar->addStretch(1);
  FOk = new QPushButton(Tr("ОК"), panel2);
  FOk->setDefault(true);
  FCancel = new QPushButton(Tr("Отмена"), panel2);
  bar->addWidget(FOk);
  bar->addWidget(FCancel);
  layout->addWidget(panel2);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(386, 308);
  // The frame only reads the parameters here; writing them is left to SaveParams(), which is not
  // called on Cancel.
  FFrame->LoadParams(FModelViewParams);
}

void TFormClipboardPasteParam::SaveParams() { FFrame->SaveParams(FModelViewParams); }

bool ShowClipboardPasteParams(TMvrModelViewParams& Params, const TModelViewParamsFrameFactory& MakeFrame)
{
  // An empty factory or a null frame gives the same result as Cancel: no dialog appears and
  // nothing is saved.
  std::unique_ptr<IModelViewParamsFrame> frame = MakeFrame ? MakeFrame() : nullptr;
  if (!frame)
    return false;
  TFormClipboardPasteParam form(Params, std::move(frame), QApplication::activeWindow());
  const bool ok = form.exec() == QDialog::Accepted;
  form.hide();
  if (ok)
    form.SaveParams();
  return ok;
}

void InstallClipboardPasteParams(TCommandEngine& Engine, TModelViewParamsFrameFactory MakeFrame)
{
  // The handler owns the factory, and each request makes a new frame.
  Engine.ClipboardPasteParamsDialog = [MakeFrame = std::move(MakeFrame)](TMvrModelViewParams& Params) {
    return ShowClipboardPasteParams(Params, MakeFrame);
  };
}

void InstallPasteWindows(TCommandEngine& Engine)
{
  // The caller owns the progress window, which lasts as long as the returned pointer.
  Engine.ProgressWindow = [](const std::string& Caption, int Steps) -> std::unique_ptr<ICommandProgress> {
    return std::make_unique<TEngineProgress>(Caption, Steps);
  };
  // Taken once here and kept by the handler as a reference, so this editor must live as long as
  // the handler can be called.
  T2DEditor& editor = Engine.Editor2D();
  Engine.BlocksWindow = [&editor](int Kind) { ShowFormBlock(editor, Kind, nullptr); };
}
