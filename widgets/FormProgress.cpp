/*
 * Shows progress and lets the work be cancelled, all on one thread. Reports enter through
 * OnProgress, which Build binds to Progress; that moves the bars, lets Qt handle waiting events
 * and hands a click on Cancel back to the worker. In the modal form the constructor runs exec(),
 * the show event schedules the procedure, and the procedure's end closes the window. FCancel and
 * FError carry the outcome out of the event loop.
 */
#include "widgets/FormProgress.h"

#include "widgets/QtText.h"
#include "widgets/WidgetServices.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

TFormProgress::TFormProgress(const std::string& formCaption, int progressCount) : TForm(MainFormWidget())
{
  Build(formCaption, progressCount);
  show();
}

TFormProgress::TFormProgress(const std::string& formCaption, TFormProgressExecuteEvent executeProc, int progressCount)
  : TForm(MainFormWidget()), FExecuteProc(std::move(executeProc))
{
  Build(formCaption, progressCount);
  exec();
  if (FError)
    std::rethrow_exception(FError);
}

void TFormProgress::Build(const std::string& formCaption, int progressCount)
{
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle("Процесс выполнения");
  QFont tahoma("Tahoma");
  tahoma.setPixelSize(13);
  setFont(tahoma);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(6);
  LabelProc = new QLabel("Загрузка...", this);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setFixedHeight(25);
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  LabelAll = new QLabel("Общий ход выполнения", this);
  ProgressBarAll = new QProgressBar(this);
  ProgressBarAll->setFixedHeight(25);
  ProgressBarAll->setRange(0, 100);
  ProgressBarAll->setValue(0);
  PanelCancel = new QWidget(this);
  PanelCancel->setFixedHeight(33);
  auto* panel = new QHBoxLayout(PanelCancel);
  panel->setContentsMargins(0, 0, 0, 0);
  LabelPercent = new QLabel(PanelCancel);
  LabelPercent->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  ButtonCancel = new QPushButton("Отмена", PanelCancel);
  ButtonCancel->setFixedSize(85, 27);
  ButtonCancel->setAutoDefault(false);
  panel->addWidget(LabelPercent, 1);
  panel->addWidget(ButtonCancel);
  for (QWidget* w : {static_cast<QWidget*>(LabelProc), static_cast<QWidget*>(ProgressBar),
                     static_cast<QWidget*>(LabelAll), static_cast<QWidget*>(ProgressBarAll), PanelCancel})
    layout->addWidget(w);
  layout->addStretch(0);
  // A click only sets the flag; the work learns of it at its next progress report or by asking
  // Cancel().
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { FCancel = true; });
  // The designed texts are the Russian identifiers; the caller's caption comes translated.
  AfterConstruction();

  setWindowTitle(ToQt(formCaption));
  OnProgress = [this](double progress, bool& cancel, const std::string& info) { Progress(progress, cancel, info); };
  OnNextProgress = [this] { ++FCurrentProgress; };
  SetProgressCount(progressCount);
  FCurrentProgress = 0;
  LabelPercent->clear();
  setFixedWidth(431);
  adjustSize();
}

void TFormProgress::SetProgressCount(int value)
{
  FProgressCount = value;
  // With a single step the overall bar would repeat the step's own bar, so it is hidden.
  LabelAll->setVisible(value != 1);
  ProgressBarAll->setVisible(value != 1);
  adjustSize();
}

void TFormProgress::NextProgress()
{
  if (OnNextProgress)
    OnNextProgress();
}

void TFormProgress::InfinityProgress()
{
  ProgressBar->setRange(0, 0);
  QCoreApplication::processEvents();
}

int TFormProgress::OverallPosition(double progress, int progressCount, int currentProgress)
{
  // Step 2 of 4 at 50 percent: the share is 25, so 12.5 + 25 gives 37.5, cut to 37. progressCount
  // must not be 0.
  const double share = 100.0 / progressCount;
  return static_cast<int>(std::trunc(progress / 100 * share + share * currentProgress));
}

void TFormProgress::Progress(double progress, bool& cancel, const std::string& info)
{
  ProgressBar->setValue(static_cast<int>(std::trunc(progress)));
  if (!info.empty())
    LabelProc->setText(ToQt(info));
  // isHidden() tells whether the bar itself was hidden, so it is also updated while the window is
  // not on screen.
  if (!ProgressBarAll->isHidden())
    ProgressBarAll->setValue(OverallPosition(progress, FProgressCount, FCurrentProgress));
  // The work keeps the thread busy, so a click on Cancel is delivered only here; FCancel is
  // therefore read afterwards.
  QCoreApplication::processEvents();
  if (FCancel)
    cancel = true;
}

void TFormProgress::showEvent(QShowEvent* event)
{
  TForm::showEvent(event);
  // The zero timer starts the work from the event loop, once this show event has been dealt with.
  if (FExecuteProc)
    QTimer::singleShot(0, this, [this] { RunExecuteProc(); });
}

void TFormProgress::RunExecuteProc()
{
  // Taken out and cleared first, so that another show event cannot start the work again.
  TFormProgressExecuteEvent proc = std::move(FExecuteProc);
  FExecuteProc = nullptr;
  if (!proc)
    return;
  try {
    proc(*this);
  } catch (...) {
    // An exception must not pass through Qt's event loop; it is kept here and the constructor
    // rethrows it after exec().
    FError = std::current_exception();
  }
  // Posted, so that the window ends its modal state after the events the work left behind.
  QMetaObject::invokeMethod(
    this, [this] { done(FCancel ? QDialog::Rejected : QDialog::Accepted); }, Qt::QueuedConnection);
}
