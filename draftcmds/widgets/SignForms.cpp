/*
 * Runs two modal Qt dialogs for the command engine and hands their texts back through the caller's
 * containers. The sign form shows one-line fields and remembers the one last used, so that a
 * symbol picked on the pages below them lands there; FieldChanged and the event filter together
 * hold each field to one line. The position form is a plain memo, read block by block once the
 * dialog has closed. InstallSignDialogs hooks both into the engine as callbacks, and each call
 * builds a fresh form.
 */
#include "draftcmds/widgets/SignForms.h"

#include "draft2d/base/EditorContext.h"
#include "draftcmds/engine/Engine.h"
#include "draftcmds/signs/SignEdit.h"
#include "draftcmds/widgets/TextForms.h"
#include "services/Localization.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

QString Tr(const char* Text)
{
  return ToQt(TranslateText(Text));
}

// The drafting signs of the sign dialog's first page, in its order.
const std::u32string SignSymbols =
    U"⏤⏥◯⌭‗⫽⏊∫⌾⌯⌖⨰↗⇈⌒⌓ⓂⓅⓈMCR◺⍜⍛⏔⏕Z⊐⌀⎕±⨯§°\uFFF8∠⦣⊲⊳≤≥≈()¹✱≠'";

} // namespace

// All four fields are built whatever the count, and those from FCount on are only hidden, so
// Texts() still hands their texts back. With a count of 2, fields 3 and 4 stay out of sight.
TForm47_1::TForm47_1(int Kind, bool Flag, const std::array<std::string, 4>& Texts, QWidget* Parent)
    : TForm(Parent), FCount(SignDialogFieldCount(Kind, Flag))
{
  setWindowTitle(Tr("Параметры спецзнака"));
  setFont(QFont("Tahoma", 10));
  auto* main = new QVBoxLayout(this);
  const char* labels[4] = {"Текст 1", "Текст 2", "Текст 3", "Текст 4"};
  for (size_t i = 0; i < 4; ++i) {
    FLabels[i] = new QLabel(Tr(labels[i]), this);
    FEdits[i] = new QTextEdit(this);
    FEdits[i]->setAcceptRichText(false);
    FEdits[i]->setLineWrapMode(QTextEdit::NoWrap);
    FEdits[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FEdits[i]->setFixedHeight(34);
    FEdits[i]->setPlainText(ToQt(Texts[i]));
    FEdits[i]->installEventFilter(this);
    FLabels[i]->setBuddy(FEdits[i]);
    main->addWidget(FLabels[i]);
    main->addWidget(FEdits[i]);
    const bool shown = int(i) < FCount;
    FLabels[i]->setVisible(shown);
    FEdits[i]->setVisible(shown);
    QTextEdit* e = FEdits[i];
    connect(e, &QTextEdit::textChanged, this, [this, e] { FieldChanged(e); });
    // The symbols go to the field the user was last in.
    connect(e, &QTextEdit::cursorPositionChanged, this, [this, e] { FLastField = e; });
    // The text was set before textChanged was connected, so the one-line rule is applied by hand
    // to the starting text too.
    FieldChanged(e);
  }
  FPages = MakeSymbolPages(this, SignSymbols, [this](const QString& T) { Insert(T); });
  main->addWidget(FPages);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  FOk = new QPushButton(Tr("ОК"), this);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  FOk->setAutoDefault(false);
  cancel->setAutoDefault(false);
  row->addWidget(FOk);
  row->addWidget(cancel);
  main->addLayout(row);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Gives Insert a target before the user has been in any field.
  FLastField = FEdits[0];
  FEdits[0]->setFocus();
  AfterConstruction();
}

std::array<std::string, 4> TForm47_1::Texts() const
{
  std::array<std::string, 4> r;
  for (size_t i = 0; i < 4; ++i)
    r[i] = FromQt(FEdits[i]->toPlainText());
  return r;
}

// A field keeps one line: what a paste or a line break adds after it goes.
void TForm47_1::FieldChanged(QTextEdit* Edit)
{
  QString t = Edit->toPlainText();
  const qsizetype br = t.indexOf(QChar('\n'));
  if (br >= 0) {
    // Without the blocker setPlainText would fire textChanged and enter this method again.
    const QSignalBlocker quiet(Edit);
    // In "A1\r\nB2" the break is at 3, the cut leaves "A1\r", and dropping the carriage return
    // gives "A1".
    t.truncate(br);
    if (t.endsWith(QChar('\r')))
      t.chop(1);
    Edit->setPlainText(t);
    QTextCursor c = Edit->textCursor();
    c.movePosition(QTextCursor::End);
    Edit->setTextCursor(c);
  }
  const TEditorContext* ctx = CurrentEditor();
  TFormText::RichEditTextChange(Edit, ctx ? ctx->ParRaz80.FontName : std::string(), false);
}

// A focused field wins; otherwise the text goes to FLastField, because a click on the symbol pages
// can take the focus away. A hidden field takes nothing. The focus goes back to the field so that
// typing can go on.
void TForm47_1::Insert(const QString& Text)
{
  QTextEdit* e = FLastField;
  for (QTextEdit* f : FEdits)
    if (f->hasFocus())
      e = f;
  if (!e || !e->isVisible())
    return;
  QTextCursor c = e->textCursor();
  c.insertText(Text);
  e->setTextCursor(c);
  e->setFocus();
}

bool TForm47_1::eventFilter(QObject* Watched, QEvent* Event)
{
  auto* edit = qobject_cast<QTextEdit*>(Watched);
  if (edit && Event->type() == QEvent::FocusIn)
    FLastField = edit;
  if (edit && Event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(Event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter walks down the shown fields and then to OK instead of breaking the line. With FCount
      // 2, index 0 passes 1 < 2 and goes to the second field; index 1 fails 2 < 2 and goes to OK.
      // The key is swallowed even when the next control cannot take the focus.
      const auto at = size_t(std::find(FEdits.begin(), FEdits.end(), edit) - FEdits.begin());
      QWidget* next = at + 1 < size_t(FCount) ? static_cast<QWidget*>(FEdits[at + 1]) : FOk;
      if (next->isVisible() && next->isEnabled())
        next->setFocus();
      return true;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down)
      return true;
  }
  return TForm::eventFilter(Watched, Event);
}

// The fields are read after exec returns, while the form still exists on the stack. A caller that
// needs the old texts after a cancel must keep its own copy.
bool ShowSpecznakDialog(int Kind, bool Flag, std::array<std::string, 4>& Texts)
{
  TForm47_1 form(Kind, Flag, Texts, QApplication::activeWindow());
  const bool ok = form.exec() == QDialog::Accepted;
  Texts = form.Texts();
  return ok;
}

void InstallSignDialogs(TCommandEngine& Engine)
{
  Engine.SignDialog = [](int Kind, bool Flag, std::array<std::string, 4>& Texts) {
    return ShowSpecznakDialog(Kind, Flag, Texts);
  };
  Engine.PositionGroupDialog = [](std::vector<std::string>& Lines) { return ShowPositionGroupDialog(Lines); };
}

TForm47_19::TForm47_19(QWidget* Parent) : TForm(Parent)
{
  setWindowTitle(Tr("Группа позиций"));
  setWindowFlags((windowFlags() | Qt::WindowSystemMenuHint) & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));
  auto* main = new QHBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  FMemo = new QPlainTextEdit(this);
  FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  FMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  main->addWidget(FMemo, 1);
  auto* panel = new QWidget(this);
  panel->setFixedWidth(82);
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins(0, 23, 9, 0);
  v->setSpacing(4);
  FOk = new QPushButton(Tr("ОК"), panel);
  FCancel = new QPushButton(Tr("Отмена"), panel);
  for (QPushButton* b : {FOk, FCancel}) {
    b->setFixedSize(73, 26);
    // Enter in the memo starts a new line: no button is the default.
    b->setAutoDefault(false);
    b->setDefault(false);
    v->addWidget(b, 0, Qt::AlignRight);
  }
  v->addStretch(1);
  main->addWidget(panel);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(286, 148);
  FMemo->installEventFilter(this);
  FOk->installEventFilter(this);
  FCancel->installEventFilter(this);
  FMemo->setFocus();
  AfterConstruction();
}

// Returning true ends the key here, so QDialog does not handle the same Esc again.
bool TForm47_19::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape) {
    reject();
    return true;
  }
  return TForm::eventFilter(Watched, Event);
}

std::vector<std::string> MemoLines(const QPlainTextEdit* Memo)
{
  std::vector<std::string> r;
  // An empty document still has one block, so without this test an empty memo would give one empty
  // line. A memo with "1", a blank line and "2" gives three entries.
  if (Memo->document()->isEmpty())
    return r;
  for (QTextBlock b = Memo->document()->begin(); b.isValid(); b = b.next())
    r.push_back(FromQt(b.text()));
  return r;
}

bool ShowPositionGroupDialog(std::vector<std::string>& Lines)
{
  TForm47_19 form(QApplication::activeWindow());
  for (const std::string& l : Lines)
    form.Memo()->appendPlainText(ToQt(l));
  const bool ok = form.exec() == QDialog::Accepted;
  const std::vector<std::string> lines = MemoLines(form.Memo());
  // Clearing the memo and pressing OK counts as a cancel, so a group cannot be emptied here.
  if (!ok || lines.empty())
    return false;
  Lines = lines;
  return true;
}
