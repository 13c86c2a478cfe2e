// The special-sign dialogs on Qt widgets: the texts of a sign in up to four one-line
// fields with the symbol pages, and the stack of position numbers of a position
// callout edited as plain lines.
#pragma once

#include "widgets/Form.h"

#include <string>
#include <vector>

#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class TCommandEngine;

class TForm47_1 : public TForm {
  Q_OBJECT

public:
  // Kind and Flag give the number of fields shown.
  TForm47_1(int Kind, bool Flag, const std::array<std::string, 4>& Texts, QWidget* Parent = nullptr);
  QTextEdit* Field(int N) const { return FEdits[size_t(N)]; }
  QLabel* Label(int N) const { return FLabels[size_t(N)]; }
  QTabWidget* Symbols() const { return FPages; }
  QPushButton* ButtonOk() const { return FOk; }
  int FieldCount() const { return FCount; }
  std::array<std::string, 4> Texts() const;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void FieldChanged(QTextEdit* Edit);
  void Insert(const QString& Text);
  int FCount = 1;
  std::array<QTextEdit*, 4> FEdits{};
  std::array<QLabel*, 4> FLabels{};
  QTabWidget* FPages = nullptr;
  QPushButton* FOk = nullptr;
  QTextEdit* FLastField = nullptr;
};

// The dialog on the four texts, copied back whatever the answer; true on OK.
bool ShowSpecznakDialog(int Kind, bool Flag, std::array<std::string, 4>& Texts);
// Makes the sign edit command open the sign dialogs.
void InstallSignDialogs(TCommandEngine& Engine);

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
