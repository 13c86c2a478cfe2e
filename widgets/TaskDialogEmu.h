// The task dialog built from ordinary controls: the window is laid out in pixels
// from the configuration record, answers the task-dialog messages and reports the
// notifications to the record's callback.
#pragma once

#include "widgets/Form.h"
#include "widgets/TaskDialogApi.h"

#include <QElapsedTimer>
#include <QPointer>

#include <memory>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QCommandLinkButton;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class TTaskDialogEmu;

// The dialog owns this form through FForm and the form points back with a raw pointer, so the form
// must not call into the dialog once that is destroyed.
class TTaskForm : public TForm {
  Q_OBJECT

public:
  TTaskForm(TTaskDialogEmu* taskDialog, QWidget* parent, bool rightToLeft);
  // A task-dialog message (TDM_*); unknown messages answer 0 and do nothing.
  intptr_t SendTaskMessage(unsigned message, uintptr_t wParam, intptr_t lParam);
  bool RightToLeft() const { return FRightToLeft; }

public slots:
  void reject() override;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  TTaskDialogEmu* FTaskDialog; // not owned
  bool FRightToLeft;
};

class TTaskDialogEmu {
public:
  TTaskDialogEmu(const TTaskDialogConfig& config, int* button, int* radioButton, bool* verificationFlagChecked);
  // Virtual because the class has virtual steps to override: deleting a derived dialog through a
  // base pointer must run the derived destructor.
  virtual ~TTaskDialogEmu();
  // Not copyable: the form is held by a unique_ptr and points back at one particular dialog, so a
  // copy could neither share it nor be reached from it.
  TTaskDialogEmu(const TTaskDialogEmu&) = delete;
  TTaskDialogEmu& operator=(const TTaskDialogEmu&) = delete;

  virtual void Build();
  virtual void Show();
  virtual void StoreResults();

  // Borrowed pointer, null while FForm is empty; ownership stays with the dialog.
  TTaskForm* Form() const { return FForm.get(); }
  bool CanCancel() const { return FCanCancel; }

  // Handlers of the window's messages and events.
  intptr_t HandleMessage(unsigned message, uintptr_t wParam, intptr_t lParam);
  HRESULT Notify(unsigned notification, uintptr_t wParam = 0, intptr_t lParam = 0);
  void ButtonClicked(int id);
  void Help();

private:
  // Ties a control to the id it stands for. The common base class lets push buttons, command links
  // and radio buttons use the same record.
  struct TIdButton {
    QAbstractButton* Button;
    int Id;
  };

  QString Text(const TTaskDialogString& text) const;
  QString TextParam(intptr_t lParam) const;
  QIcon LoadIcon(bool handleFlag, const QIcon& handle, int id) const;
  // right is taken by reference, so a call can move the edge for the button placed after it.
  QPushButton* AddPushButton(int id, const QString& caption, int& right);
  void BuildButtonArea();
  void BuildWorkArea();
  void BuildExpansion();
  void ToggleExpanded();
  void Dock();
  void MirrorForRightToLeft();
  void SetElementText(unsigned element, const QString& text, bool relayout);
  void UpdateIcon(unsigned which, intptr_t lParam);
  void SetProgressState(unsigned state);
  void TimerTick();
  QLabel* ElementLabel(unsigned element) const;
  bool FooterExpansion() const;

  // Declared first, so ordinary member destruction reaches it last: the vectors and FTaskConfig
  // are gone by then, and form code running that late must not touch them.
  std::unique_ptr<TTaskForm> FForm;
  // The widget pointers here start null and are plain pointers, so destroying this object does not
  // by itself delete what they point to. Check an element for null where it may not have been
  // built.
  QWidget* FPanelWorkArea = nullptr;
  QWidget* FPanelButtons = nullptr;
  QLabel* FIcon = nullptr;
  QLabel* FTitle = nullptr;
  QLabel* FText = nullptr; // content: plain, or with links
  QTimer* FTimer = nullptr;
  QProgressBar* FProgressBar = nullptr;
  std::vector<TIdButton> FRadioButtons;
  QWidget* FPanelExpand = nullptr;
  QLabel* FDetailedText = nullptr;
  QPushButton* FExpandChevron = nullptr;
  QLabel* FExpandLabel = nullptr;
  QCheckBox* FCheckBox = nullptr;
  std::vector<TIdButton> FButtons; // push buttons and command links
  QPushButton* FBtnLast = nullptr; // the leftmost push button
  QAbstractButton* FBtnDefault = nullptr;
  QLabel* FFooterIcon = nullptr;
  QLabel* FFooterText = nullptr;
  // Held by value: assigning to the caller's record after construction does not change this one.
  TTaskDialogConfig FTaskConfig;
  int* FButton;
  int* FRadioButton;
  bool* FVerificationFlagChecked;
  // Results kept inside the object, apart from the caller's variables above. They start as 0, 0
  // and false.
  int FModalResult = 0;
  int FRadioButtonResult = 0;
  bool FFlagChecked = false;
  bool FCanCancel = false;
  bool FClosedEarly = false;

  int FWidth = 0;
  int FHeight = 0;
  int FButtonAreaHeight = 46;
  int FExpandHeight = 20;
  bool FButtonAreaVisible = true;
  bool FExpanded = false;
  QString FExpandedText, FCollapsedText;
  // Starting range 0 to 100 at position 0 in the normal state, so these fields have usable values
  // before any progress message arrives.
  int FProgressMin = 0, FProgressMax = 100, FProgressPos = 0;
  unsigned FProgressState = PBST_NORMAL;
  // A QElapsedTimer is invalid until start() is called, and elapsed() is undefined before that.
  QElapsedTimer FTickCount;
};
