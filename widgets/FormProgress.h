// Progress window with one or two bars and Cancel: modeless while the caller does its
// work, or modal around a procedure it is given to run.
#pragma once

#include "services/ProgressEvent.h"
#include "widgets/Form.h"

#include <exception>
#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

class TFormProgress : public TForm {
  Q_OBJECT

public:
  // Progress in percent of the current step; cancel becomes true once the user cancelled.
  using TFormProgressEvent = ::TFormProgressEvent;
  using TFormProgressExecuteEvent = std::function<void(TFormProgress& form)>;

  // Shown modeless; the caller reports through OnProgress and deletes the window.
  TFormProgress(const std::string& formCaption, int progressCount);
  // Shown modal: returns when the procedure has run and the window closed. An
  // exception of the procedure closes the window and reaches the caller here.
  TFormProgress(const std::string& formCaption, TFormProgressExecuteEvent executeProc, int progressCount);

  TFormProgressEvent OnProgress;
  std::function<void()> OnNextProgress;

  bool Cancel() const { return FCancel; }
  int ProgressCount() const { return FProgressCount; }
  void SetProgressCount(int value);
  void NextProgress();
  void InfinityProgress();

  // Position of the overall bar: the step's share of 100 plus the steps done.
  static int OverallPosition(double progress, int progressCount, int currentProgress);

  QLabel* LabelProc = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QLabel* LabelAll = nullptr;
  QProgressBar* ProgressBarAll = nullptr;
  QWidget* PanelCancel = nullptr;
  QLabel* LabelPercent = nullptr;
  QPushButton* ButtonCancel = nullptr;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void Build(const std::string& formCaption, int progressCount);
  void Progress(double progress, bool& cancel, const std::string& info);
  void RunExecuteProc();

  int FProgressCount = 0;
  int FCurrentProgress = 0;
  bool FCancel = false;
  TFormProgressExecuteEvent FExecuteProc;
  std::exception_ptr FError;
};
