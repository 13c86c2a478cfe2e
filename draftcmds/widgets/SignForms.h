// The special-sign dialogs on Qt widgets: the stack of position numbers of a position
// callout edited as plain lines.
#pragma once

#include "widgets/Form.h"

#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

class TForm47_19 : public TForm {
  Q_OBJECT

public:
  explicit TForm47_19(QWidget* Parent = nullptr);
  QPlainTextEdit* Memo() const { return FMemo; }
  QPushButton* ButtonOk() const { return FOk; }
  QPushButton* ButtonCancel() const { return FCancel; }

protected:
  // The form sees every key first: Esc cancels whichever control has the focus.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QPlainTextEdit* FMemo = nullptr;
  QPushButton* FOk = nullptr;
  QPushButton* FCancel = nullptr;
};

// The memo's lines, empty lines included; none for an empty memo.
std::vector<std::string> MemoLines(const QPlainTextEdit* Memo);
// True when closed with OK and the memo holds a line: Lines then takes the memo's lines
// untrimmed. Otherwise Lines stays as it came.
bool ShowPositionGroupDialog(std::vector<std::string>& Lines);
