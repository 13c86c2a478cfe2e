/*
 * Lets the user edit a table grid in a Qt table, with small side dialogs for the column separator
 * and the text parameters. The grid object FG holds the data and the widget shows it: Pull copies
 * the cells into the grid, Refresh fills the widget from it, and an operation on the grid goes
 * between the two. Text files enter and leave through the grid's LoadLines and SaveLines, with the
 * separator asked for each time. The text parameters have their own store and do not pass through
 * the grid.
 */
#include "draftcmds/widgets/TableForms.h"

#include "draft2d/base/NumberTexts.h"
#include "draftcmds/engine/Engine.h"
#include "draftcmds/texts/TextDialog.h"
#include "draftcmds/texts/TextFiles.h"
#include "draftcmds/titleblock/StoredTexts.h"
#include "services/Localization.h"
#include "settings/FileDialogKinds.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>

namespace {

QString Tr(const char* Text)
{
  return ToQt(TranslateText(Text));
}

// Returns the OK button so that the caller can keep it or change its default state.
QPushButton* OkCancel(QDialog* D, QBoxLayout* Into, bool WithCancel)
{
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  auto* ok = new QPushButton(Tr("ОК"), D);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, D, &QDialog::accept);
  row->addWidget(ok);
  if (WithCancel) {
    auto* cancel = new QPushButton(Tr("Отмена"), D);
    QObject::connect(cancel, &QPushButton::clicked, D, &QDialog::reject);
    row->addWidget(cancel);
  }
  Into->addLayout(row);
  return ok;
}

} // namespace

// --- the separator ---------------------------------------------------------------------

TFormSetRazdel::TFormSetRazdel(QWidget* Parent) : TForm(Parent)
{
  setWindowTitle(Tr("Разделитель"));
  auto* main = new QVBoxLayout(this);
  auto* box = new QGroupBox(Tr("Разделитель"), this);
  auto* v = new QVBoxLayout(box);
  const char* names[5] = {"Символ табуляции", "Точка с запятой", "Запятая", "Пробел", "Другой"};
  for (int i = 0; i < 5; ++i) {
    FChoices[i] = new QRadioButton(Tr(names[i]), box);
    v->addWidget(FChoices[i]);
  }
  FOther = new QLineEdit("|", box);
  FOther->setMaxLength(1);
  FOther->setEnabled(false);
  v->addWidget(FOther);
  FChoices[0]->setChecked(true);
  // The custom character can be edited only while the fifth choice is on. The radio buttons share
  // the group box as parent, which makes them exclusive.
  connect(FChoices[4], &QRadioButton::toggled, FOther, &QLineEdit::setEnabled);
  main->addWidget(box);
  FOk = OkCancel(this, main, false);
  AfterConstruction();
}

TSeparatorChoice TFormSetRazdel::Choice() const
{
  TSeparatorChoice c;
  for (int i = 0; i < 5; ++i)
    if (FChoices[i]->isChecked())
      c.Choice = i;
  c.Other = FromQt(FOther->text());
  return c;
}

char TFormSetRazdel::Separator() const
{
  return Choice().Separator();
}

// OK, Esc and the window's close button all end in done, so a choice that Check refuses keeps the
// dialog open on each of these ways out. An empty text from Check lets the dialog close.
void TFormSetRazdel::done(int Result)
{
  const std::string why = Choice().Check();
  if (!why.empty()) {
    TDialogs2D::MsgDlg(why);
    return;
  }
  TForm::done(Result);
}

// The answer of exec is not needed: the form has no Cancel, and done lets it close only with a
// choice that passed the check.
char ShowSeparatorDialog()
{
  TFormSetRazdel f(QApplication::activeWindow());
  f.exec();
  return f.Separator();
}

// --- the text parameters ---------------------------------------------------------------

TFormTextParam::TFormTextParam(QWidget* Parent) : TForm(Parent)
{
  setWindowTitle(Tr("Параметры текста"));
  auto* main = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  FFont = new QFontComboBox(this);
  FFont->insertItem(0, Tr("По умолчанию"));
  FHeight = new QLineEdit(this);
  FFactor = new QLineEdit(this);
  FAngle = new QLineEdit(this);
  FItalic = new QCheckBox(Tr("Курсив"), this);
  form->addRow(Tr("Шрифт"), FFont);
  form->addRow(Tr("Высота символов"), FHeight);
  form->addRow(Tr("Сужение"), FFactor);
  form->addRow(Tr("Наклон строки"), FAngle);
  form->addRow(FItalic);
  main->addLayout(form);
  FOk = OkCancel(this, main, true);
  const TTableTextParams p = LoadTableTextParams();
  // Row 0 stands for an empty font name. A stored font that the list lacks gives -1, which the
  // test on saving treats like row 0.
  FFont->setCurrentIndex(p.FontName.empty() ? 0 : FFont->findText(ToQt(p.FontName)));
  FHeight->setText(ToQt(FieldText(p.Height)));
  FFactor->setText(ToQt(FieldText(p.WidthFactor)));
  FAngle->setText(QString::number(p.AngleDegrees));
  FItalic->setChecked(p.Italic);
  connect(this, &QDialog::accepted, this, [this] {
    // Loads the stored values again instead of starting blank, so whatever the form does not show
    // is kept when q is stored. This runs on OK only.
    TTableTextParams q = LoadTableTextParams();
    q.FontName = FFont->currentIndex() <= 0 ? std::string() : FromQt(FFont->currentText());
    q.Height = FieldNumber(FromQt(FHeight->text()), q.Height);
    q.WidthFactor = FieldNumber(FromQt(FFactor->text()), q.WidthFactor);
    // The angle is kept as a whole number, halves going away from zero: 12.5 becomes 13 and -12.5
    // becomes -13.
    q.AngleDegrees = int(std::lround(FieldNumber(FromQt(FAngle->text()), q.AngleDegrees)));
    q.Italic = FItalic->isChecked();
    StoreTableTextParams(q);
  });
  AfterConstruction();
}

void ShowTextParamsDialog()
{
  TFormTextParam f(QApplication::activeWindow());
  f.exec();
}

// --- the table -------------------------------------------------------------------------

TFormTablica::TFormTablica(TTableGrid& Grid, QWidget* Parent) : TForm(Parent), FG(Grid)
{
  setWindowTitle(Tr("Таблица"));
  // Loading and saving both ask through this member, so replacing it changes the question for
  // both.
  AskSeparator = [] { return ShowSeparatorDialog(); };
  auto* main = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto field = [this, top](const char* Caption, QLineEdit*& Edit, int Width) {
    auto* l = new QLabel(Tr(Caption), this);
    Edit = new QLineEdit(this);
    Edit->setMaximumWidth(Width);
    l->setBuddy(Edit);
    top->addWidget(l);
    top->addWidget(Edit);
  };
  field("Столбцов", FColumns, 50);
  field("Строк", FRows, 50);
  field("Заголовок", FTitle, 400);
  top->addStretch(1);
  main->addLayout(top);
  FGrid = new QTableWidget(this);
  FGrid->horizontalHeader()->setDefaultSectionSize(90);
  FGrid->verticalHeader()->setFixedWidth(30);
  FGrid->horizontalHeader()->setSectionsMovable(true);
  FGrid->verticalHeader()->setSectionsMovable(true);
  FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  main->addWidget(FGrid, 1);
  FPopup = new QMenu(this);
  QAction* cut = FPopup->addAction(Tr("Вырезать"));
  QAction* copy = FPopup->addAction(Tr("Копировать"));
  QAction* paste = FPopup->addAction(Tr("Вставить"));
  connect(cut, &QAction::triggered, this, [this] { CopySelection(true); });
  connect(copy, &QAction::triggered, this, [this] { CopySelection(false); });
  connect(paste, &QAction::triggered, this, [this] { PasteAtCurrent(); });
  // The position arrives in viewport coordinates, hence the mapping through the viewport. Whether
  // pasting is possible is asked anew each time the menu opens.
  connect(FGrid, &QWidget::customContextMenuRequested, this, [this, paste](const QPoint& At) {
    paste->setEnabled(FG.CanPaste());
    FPopup->popup(FGrid->viewport()->mapToGlobal(At));
  });

  auto* buttons = new QHBoxLayout;
  struct TAction {
    const char* Caption;
    std::function<void()> Run;
  };
  // The widget counts from 0 and the grid from 1. With no current cell the widget gives -1, hence
  // 0 here, which the two insert actions raise to 1.
  const auto current = [this] { return std::pair{FGrid->currentColumn() + 1, FGrid->currentRow() + 1}; };
  const TAction actions[] = {
      {"Открыть файл",
       [this] {
         TFileDialogRun run;
         run.DialogClass = TFileDialogRun::dcOpen;
         std::string folder = StoredTextFolder();
         // Drops trailing slashes but leaves the root: "/texts//" becomes "/texts", while "/"
         // stays.
         while (folder.size() > 1 && folder.back() == '/')
           folder.pop_back();
         run.InitialDir = folder;
         run.Filter = TranslateText("Текстовые файлы(*.txt) |*.txt|Все файлы (*.*)|*.*");
         if (RunFileDialog(run) && !run.Files.empty())
           LoadFile(run.Files.front());
       }},
      {"Сохранить в файле",
       [this] {
         Pull();
         std::string name;
         int filter = 1;
         // A cancelled dialog or an empty name ends the action before the separator is asked for.
         if (!SaveFileDialog(TFileDialogType::STXT, name, filter) || name.empty())
           return;
         const char sep = AskSeparator();
         FG.Razdel = sep;
         try {
           WriteTextLines(name, FG.SaveLines(sep));
         } catch (const ETextFileError& e) {
           TDialogs2D::ErrDlg(e.what());
         }
       }},
      {"Развернуть таблицу",
       [this] {
         // This action and the next four share one order: Pull brings the cells into the grid, the
         // grid changes itself, and Refresh shows the result.
         Pull();
         FG.Transpose();
         Refresh();
       }},
      {"Удалить строку",
       [this, current] {
         Pull();
         FG.DeleteRow(current().second);
         Refresh();
       }},
      {"Удалить столбец",
       [this, current] {
         Pull();
         FG.DeleteColumn(current().first);
         Refresh();
       }},
      {"Добавить строку",
       [this, current] {
         Pull();
         FG.InsertRow(std::max(current().second, 1));
         Refresh();
       }},
      {"Добавить столбец",
       [this, current] {
         Pull();
         FG.InsertColumn(std::max(current().first, 1));
         Refresh();
       }},
      {"?", [] { ShowTextParamsDialog(); }},
  };
  for (const TAction& a : actions) {
    auto* b = new QPushButton(Tr(a.Caption), this);
    // The untranslated caption is the key that Button() searches for, so the lookup works in any
    // interface language.
    b->setObjectName(QString::fromUtf8(a.Caption));
    if (std::string_view(a.Caption) == "?")
      b->setToolTip(Tr("Параметры текста"));
    // The connection keeps its own copy of Run, which it needs because the actions array ends with
    // the constructor. The actions hold current by value for the same reason.
    connect(b, &QPushButton::clicked, this, a.Run);
    buttons->addWidget(b);
    FButtons.push_back(b);
  }
  main->addLayout(buttons);
  QPushButton* ok = OkCancel(this, main, true);
  ok->setDefault(false);
  connect(FColumns, &QLineEdit::editingFinished, this, [this] { TakeCounts(); });
  connect(FRows, &QLineEdit::editingFinished, this, [this] { TakeCounts(); });
  connect(FGrid, &QTableWidget::cellChanged, this, [this](int Row, int Col) {
    if (!FRefreshing)
      FG.SetCell(Col + 1, Row + 1, FromQt(FGrid->item(Row, Col)->text()));
  });
  auto moved = [this](int, int, int) {
    Pull();
    Refresh();
  };
  connect(FGrid->horizontalHeader(), &QHeaderView::sectionMoved, this, moved);
  connect(FGrid->verticalHeader(), &QHeaderView::sectionMoved, this, moved);
  connect(this, &QDialog::accepted, this, [this] {
    Pull();
    FG.Title = FromQt(FTitle->text());
  });
  resize(900, 500);
  Refresh();
  AfterConstruction();
}

// Gives null when no button has that caption.
QPushButton* TFormTablica::Button(const std::string& Caption) const
{
  for (QPushButton* b : FButtons)
    if (FromQt(b->objectName()) == Caption)
      return b;
  return nullptr;
}

// The cells in the order the user sees them: moved rows and columns included.
void TFormTablica::Pull()
{
  QHeaderView* h = FGrid->horizontalHeader();
  QHeaderView* v = FGrid->verticalHeader();
  for (int vr = 0; vr < FGrid->rowCount(); ++vr)
    for (int vc = 0; vc < FGrid->columnCount(); ++vc) {
      // item() takes logical positions, so each visual one is translated first: with the second
      // column in front, visual 0 gives logical 1. A cell without an item counts as empty.
      const QTableWidgetItem* it = FGrid->item(v->logicalIndex(vr), h->logicalIndex(vc));
      FG.SetCell(vc + 1, vr + 1, it ? FromQt(it->text()) : std::string());
    }
}

void TFormTablica::Refresh()
{
  // Filling the cells fires cellChanged; the flag keeps its handler from taking this for the
  // user's typing.
  FRefreshing = true;
  for (QHeaderView* h : {FGrid->horizontalHeader(), FGrid->verticalHeader()})
    for (int i = 0; i < h->count(); ++i)
      if (h->visualIndex(i) != i)
        h->moveSection(h->visualIndex(i), i);
  FGrid->setColumnCount(FG.Columns());
  FGrid->setRowCount(FG.Rows());
  for (int r = 1; r <= FG.Rows(); ++r)
    for (int c = 1; c <= FG.Columns(); ++c)
      FGrid->setItem(r - 1, c - 1, new QTableWidgetItem(ToQt(FG.Cell(c, r))));
  // Setting the text does not fire editingFinished, so this does not lead back into TakeCounts.
  FColumns->setText(QString::number(FG.Columns()));
  FRows->setText(QString::number(FG.Rows()));
  FTitle->setText(ToQt(FG.Title));
  FRefreshing = false;
}

// The cells are pulled before the grid changes size, and the title is stored before Refresh, which
// rewrites the title field from FG.Title. A count typed as 3.6 is rounded to 4.
void TFormTablica::TakeCounts()
{
  Pull();
  FG.SetColumns(int(std::lround(FieldNumber(FromQt(FColumns->text()), FG.Columns()))));
  FG.SetRows(int(std::lround(FieldNumber(FromQt(FRows->text()), FG.Rows()))));
  FG.Title = FromQt(FTitle->text());
  Refresh();
}

void TFormTablica::LoadFile(const std::string& FileName)
{
  // The error_code form does not throw, so a missing file or a folder ends the call quietly,
  // before the separator is asked for.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(FileName, ec))
    return;
  const char sep = AskSeparator();
  try {
    // Reading comes before any change, so a file that cannot be read leaves the grid and its title
    // as they were.
    const std::vector<std::string> lines = ReadTextLines(FileName);
    FG.Title = FromQt(FTitle->text());
    FG.LoadLines(lines, sep);
  } catch (const ETextFileError& e) {
    TDialogs2D::ErrDlg(e.what());
    return;
  }
  Refresh();
  const QFontMetrics fm(FGrid->font());
  // Each column gets the width of its widest text plus 5: 80 pixels give 85, and a column of empty
  // cells gets 5. This follows Refresh because the columns must exist first.
  for (int c = 1; c <= FG.Columns(); ++c) {
    int w = 0;
    for (int r = 1; r <= FG.Rows(); ++r)
      w = std::max(w, fm.horizontalAdvance(ToQt(FG.Cell(c, r))));
    FGrid->setColumnWidth(c - 1, w + 5);
  }
}

void TFormTablica::CopySelection(bool Cut)
{
  Pull();
  const QList<QTableWidgetSelectionRange> ranges = FGrid->selectedRanges();
  // Starts from the current cell and prefers the selection, taking only the first of several
  // ranges. Widget columns 1 to 2 and rows 0 to 3 become grid columns 2 to 3 and rows 1 to 4. With
  // no current cell and no selection the values are 0 and nothing is copied.
  int c1 = FGrid->currentColumn() + 1, r1 = FGrid->currentRow() + 1, c2 = c1, r2 = r1;
  if (!ranges.isEmpty()) {
    const QTableWidgetSelectionRange& s = ranges.front();
    c1 = s.leftColumn() + 1;
    r1 = s.topRow() + 1;
    c2 = s.rightColumn() + 1;
    r2 = s.bottomRow() + 1;
  }
  if (c1 < 1 || r1 < 1)
    return;
  try {
    FG.Copy(c1, r1, c2, r2, Cut);
  } catch (const std::exception& e) {
    TDialogs2D::ErrDlg(e.what());
    return;
  }
  if (Cut)
    Refresh();
}

void TFormTablica::PasteAtCurrent()
{
  if (!FG.CanPaste())
    return;
  Pull();
  try {
    // With no current cell the paste starts at column 1, row 1.
    FG.Paste(std::max(FGrid->currentColumn() + 1, 1), std::max(FGrid->currentRow() + 1, 1));
  } catch (const ETextFileError& e) {
    TDialogs2D::ErrDlg(e.what());
    return;
  }
  Refresh();
  // Widths come from LongestText here, not from measured text: 12 gives 130 and 0 gives 10.
  for (int c = 1; c <= FG.Columns(); ++c)
    FGrid->setColumnWidth(c - 1, 10 * FG.LongestText(c) + 10);
}

// The form works on the caller's grid, so edits already made stay in it after Cancel. A caller
// that needs the old table must keep a copy.
bool ShowTableDialog(TTableGrid& Grid)
{
  TFormTablica f(Grid, QApplication::activeWindow());
  return f.exec() == QDialog::Accepted;
}

void InstallTableDialog(TCommandEngine& Engine)
{
  // The lambda captures nothing, so it stays valid for as long as the engine keeps it.
  Engine.TableDialog = [](TTableGrid& Grid) { return ShowTableDialog(Grid); };
}
