#include "draftcmds/widgets/SignForms.h"

#include "services/Localization.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

QString Tr(const char* Text)
{
  return ToQt(TranslateText(Text));
}

} // namespace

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
  if (!ok || lines.empty())
    return false;
  Lines = lines;
  return true;
}
