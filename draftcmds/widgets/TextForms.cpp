/*
 * Builds two modal dialogs whose state lives in a presenter object, with the widgets only
 * mirroring it. In the text entry dialog, user actions go to FP, and Refresh then re-reads the
 * text and restyles the edit, the step field and the OK button. The stored-text list works the
 * same way on a TStoredTextList: a button changes the list and Refresh rebuilds the rows. Since
 * repainting a widget would itself emit change signals, both dialogs silence those signals while
 * they redraw. ShowTextDialog and ChooseStoredText wrap the forms for callers and hand back a
 * result only after OK.
 */
#include "draftcmds/widgets/TextForms.h"

#include "draft2d/base/NumberTexts.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/engine/Engine.h"
#include "draftcmds/texts/TextFiles.h"
#include "services/Localization.h"
#include "settings/FileDialogKinds.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString Tr(const char* Text)
{
  return ToQt(TranslateText(Text));
}

// The drafting signs of the first symbol page, in their order.
constexpr char32_t DraftingSigns[] = {
    0x23E4, 0x25EF, 0x232D, 0x2017, 0x2AFD, 0x23E5, 0x222B, 0x232F, 0x2316, 0x2A30, 0x2197, 0x233E, 0x2312,
    0x24C2, 0x24C5, 0x24C8, U'M',   0x2313, U'R',   0x235C, 0x235B, 0x23D4, 0x23D5, 0x25FA, 0x2290, 0x2395,
    0x00B1, 0x2A2F, 0x00A7, 0x2300, 0xFFF8, 0x29A3, 0x22B2, 0x22B3, 0x2264, 0x2220, 0x2248, U')',   0x00B9,
    0x2731, 0x2260, U'(',   0x23CA, 0x21C8, U'C',   U'Z',   0x00B0, 0x2265, 0x0027};

// Capitals first, then small letters: each range spans 25 codes and drops one, so the page gets 24
// + 24 = 48 buttons. 0x3A2 is an unassigned code point and 0x3C2 is the final form of sigma.
std::vector<char32_t> GreekLetters()
{
  std::vector<char32_t> r;
  for (char32_t c = 0x391; c <= 0x3A9; ++c)
    if (c != 0x3A2)
      r.push_back(c);
  for (char32_t c = 0x3B1; c <= 0x3C9; ++c)
    if (c != 0x3C2)
      r.push_back(c);
  return r;
}

// Strips trailing slashes but keeps a lone root: "/a/b//" gives "/a/b", while "/" stays "/"
// because of the size check. An empty folder passes through unchanged.
std::string FolderOf(const TStoredTextList& L)
{
  std::string f = L.Folder();
  while (f.size() > 1 && f.back() == '/')
    f.pop_back();
  return f;
}

// Goes through UCS-4 so that a code above 0xFFFF would become a surrogate pair instead of being
// cut to 16 bits.
QString Char(char32_t C)
{
  return QString::fromUcs4(&C, 1);
}

// Two symbol buttons less than the 1366 pixels of a small screen wide per row.
constexpr int SymbolColumns = 25;

} // namespace

QTabWidget* MakeSymbolPages(QWidget* Parent, const std::u32string& Signs, std::function<void(const QString&)> Insert)
{
  auto* pages = new QTabWidget(Parent);
  auto page = [&](const char* Title, const std::u32string& List) {
    auto* w = new QWidget(pages);
    auto* g = new QGridLayout(w);
    g->setSpacing(1);
    for (size_t i = 0; i < List.size(); ++i) {
      auto* b = new QToolButton(w);
      b->setText(Char(List[i]));
      b->setFont(QFont(DraftingFontQtFamily(), 12));
      b->setFixedSize(26, 26);
      // Clicking a symbol must not take the focus from the text being edited, so the buttons
      // refuse it.
      b->setFocusPolicy(Qt::NoFocus);
      // Each connection keeps its own copy of Insert, so the callback outlives this function; w as
      // the context ends the connection together with the page.
      QObject::connect(b, &QToolButton::clicked, w, [Insert, b] { Insert(b->text()); });
      // Fills row by row: with 25 columns, sign 30 lands in row 1, column 5.
      g->addWidget(b, int(i) / SymbolColumns, int(i) % SymbolColumns);
    }
    // The empty column behind the last button takes all spare width, which keeps the buttons
    // packed to the left.
    g->setColumnStretch(SymbolColumns, 1);
    pages->addTab(w, Tr(Title));
  };
  page("Символы", Signs);
  const std::vector<char32_t> greek = GreekLetters();
  page("Греческие", std::u32string(greek.begin(), greek.end()));
  std::u32string roman;
  for (char32_t c = 0x2160; c <= 0x2169; ++c)
    roman.push_back(c);
  page("Римские", roman);
  return pages;
}

QString DraftingFontQtFamily()
{
  // The static initialiser registers the font once and later calls reuse the name. A failed load
  // gives a negative id and an empty list, so the fixed family name is returned instead. A
  // QApplication must exist before the first call, as QFontDatabase needs it.
  static const QString family = [] {
    const int id = QFontDatabase::addApplicationFont(":/FONT2D");
    const QStringList f = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    return f.isEmpty() ? QString("GostMavor") : f.front();
  }();
  return family;
}

TFormText::TFormText(std::vector<Primitiv> Records, QWidget* Parent) : TForm(Parent), FP(std::move(Records))
{
  setWindowTitle(Tr("Ввод текста"));
  auto* main = new QVBoxLayout(this);
  FPages = MakeSymbolPages(this, std::u32string(std::begin(DraftingSigns), std::end(DraftingSigns)),
                           [this](const QString& T) { InsertAtCaret(T); });
  main->addWidget(FPages);

  auto* params = new QHBoxLayout;
  // Edit is a reference to the member pointer, so the call both creates the line edit and stores
  // it in the form. The label is returned for the one field whose label is hidden later, the line
  // step.
  auto field = [this, params](const char* Caption, QLineEdit*& Edit) {
    auto* l = new QLabel(Tr(Caption), this);
    Edit = new QLineEdit(this);
    Edit->setMaximumWidth(60);
    l->setBuddy(Edit);
    params->addWidget(l);
    params->addWidget(Edit);
    return l;
  };
  field("Высота символов", FHeight);
  field("Сужение", FFactor);
  field("Наклон строки", FAngle);
  FFont = new QFontComboBox(this);
  // Index 0 is an added entry in front of the real families; it stands for an empty font name in
  // FP. The code that sets and reads the combo relies on this position.
  FFont->insertItem(0, Tr("По умолчанию"));
  FFont->setMaximumWidth(200);
  params->addWidget(new QLabel(Tr("Шрифт"), this));
  params->addWidget(FFont);
  FItalic = new QCheckBox(Tr("Курсив"), this);
  params->addWidget(FItalic);
  FAlignGroup = new QButtonGroup(this);
  const char* aligns[3] = {"По левому краю", "По центру", "По правому краю"};
  const char* marks[3] = {"⇤", "↔", "⇥"};
  for (int i = 0; i < 3; ++i) {
    FAlign[i] = new QToolButton(this);
    FAlign[i]->setText(QString::fromUtf8(marks[i]));
    FAlign[i]->setToolTip(Tr(aligns[i]));
    FAlign[i]->setCheckable(true);
    FAlignGroup->addButton(FAlign[i], i);
    params->addWidget(FAlign[i]);
  }
  FStepLabel = field("Шаг строк", FStep);
  params->addStretch(1);
  main->addLayout(params);

  FText = new QTextEdit(this);
  FText->setAcceptRichText(false);
  FText->setLineWrapMode(QTextEdit::NoWrap);
  main->addWidget(FText, 1);

  auto* buttons = new QHBoxLayout;
  FOpen = new QPushButton(Tr("Взять из текстового файла"), this);
  FSave = new QPushButton(Tr("Сохранить в текстовый файл"), this);
  FTemplate = new QPushButton(Tr("Выбор из списка"), this);
  FOk = new QPushButton(Tr("ОК"), this);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  for (QPushButton* b : {FOpen, FSave, FTemplate})
    buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(FOk);
  buttons->addWidget(cancel);
  main->addLayout(buttons);

  // The opening state.
  FP.Open();
  FRefreshing = true;
  FText->setPlainText(ToQt([this] {
    std::string t;
    for (size_t i = 0; i < FP.Lines.size(); ++i)
      t += (i ? "\n" : "") + FP.Lines[i];
    return t;
  }()));
  FHeight->setText(ToQt(FP.HeightText));
  FFactor->setText(ToQt(FP.WidthFactorText));
  FAngle->setText(ToQt(FP.AngleText));
  FStep->setText(ToQt(FP.StepText));
  // Three cases: no font chosen leaves the combo blank (-1), an empty name selects the default
  // entry (0), and a name is looked up. A name missing from the combo gives -1 from findText and
  // also shows blank.
  if (!FP.FontChosen)
    FFont->setCurrentIndex(-1);
  else if (FP.FontName.empty())
    FFont->setCurrentIndex(0);
  else
    FFont->setCurrentIndex(FFont->findText(ToQt(FP.FontName)));
  // The third state exists only while FP reports Grey; the first click on the box switches it off
  // again.
  FItalic->setTristate(FP.Italic == TCheckState::Grey);
  FItalic->setCheckState(FP.Italic == TCheckState::Grey      ? Qt::PartiallyChecked
                         : FP.Italic == TCheckState::Checked ? Qt::Checked
                                                             : Qt::Unchecked);
  // A negative Align means no button is down. Otherwise Align is the index of the button, 0 left,
  // 1 centre, 2 right, the same as the ids in the group.
  FAlignGroup->setExclusive(FP.Align >= 0);
  if (FP.Align >= 0)
    FAlign[FP.Align]->setChecked(true);
  FRefreshing = false;

  connect(FText, &QTextEdit::textChanged, this, [this] {
    if (!FRefreshing)
      Refresh();
  });
  // textEdited reports typing only, so the setText calls in this form do not loop back into FP.
  connect(FHeight, &QLineEdit::textEdited, this, [this](const QString& T) { FP.SetHeight(FromQt(T)); });
  // Leaving the height field lets FP finish the value, after which the step is shown anew from
  // FP.StepText so that the field and FP agree.
  connect(FHeight, &QLineEdit::editingFinished, this, [this] {
    FP.LeaveHeight();
    FStep->setText(ToQt(FP.StepText));
  });
  connect(FFactor, &QLineEdit::textEdited, this, [this](const QString& T) { FP.SetWidthFactor(FromQt(T)); });
  connect(FAngle, &QLineEdit::textEdited, this, [this](const QString& T) { FP.SetAngle(FromQt(T)); });
  connect(FStep, &QLineEdit::textEdited, this, [this](const QString& T) { FP.StepText = FromQt(T); });
  // Entry 0 and a negative index both become the empty name, which Refresh renders in the drafting
  // font.
  connect(FFont, &QComboBox::activated, this, [this](int I) {
    FP.ChooseFont(I <= 0 ? std::string() : FromQt(FFont->itemText(I)));
    Refresh();
  });
  // FP decides the new state, not the check box: the box is put to whatever ClickItalic left in
  // FP.Italic, overriding the step Qt has already made.
  connect(FItalic, &QCheckBox::clicked, this, [this] {
    FP.ClickItalic();
    FItalic->setTristate(false);
    FItalic->setChecked(FP.Italic == TCheckState::Checked);
    Refresh();
  });
  // Turns exclusivity back on, which the opening state may have switched off, and forces the
  // clicked button down so that exactly one alignment shows from now on.
  connect(FAlignGroup, &QButtonGroup::idClicked, this, [this](int Id) {
    FAlignGroup->setExclusive(true);
    FAlign[Id]->setChecked(true);
    FP.ChooseAlign(Id);
    Refresh();
  });
  connect(FOpen, &QPushButton::clicked, this, [this] { LoadFile(); });
  connect(FSave, &QPushButton::clicked, this, [this] { SaveFile(); });
  connect(FTemplate, &QPushButton::clicked, this, [this] { ChooseTemplate(); });
  connect(FOk, &QPushButton::clicked, this, [this] { Accept(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Nothing was connected while the fields were filled, so the first styling and the state of OK
  // need this explicit call.
  Refresh();
  FText->setFocus();
  AfterConstruction();
}

// A text document has at least one block, so an empty edit yields one empty line rather than none,
// and a trailing line break yields a last empty line.
std::vector<std::string> TFormText::EditLines(const QTextEdit* Edit)
{
  std::vector<std::string> r;
  for (QTextBlock b = Edit->document()->begin(); b.isValid(); b = b.next())
    r.push_back(FromQt(b.text()));
  return r;
}

// Works in two passes: the whole document gets the family, size and slant, then each drafting sign
// is set back to the drafting font. The text itself is not changed, and the caret is put back at
// the end.
void TFormText::RichEditTextChange(QTextEdit* Edit, const std::string& FontName, bool Italic)
{
  const QString family = FontName.empty() ? DraftingFontQtFamily() : ToQt(FontName);
  // When the chosen font is the drafting font itself, the signs already have it and the pass over
  // single characters is skipped.
  const bool signsApart = family != DraftingFontQtFamily();
  // Format changes count as document changes and would emit textChanged, whose handler calls
  // Refresh and so this method again.
  const QSignalBlocker quiet(Edit);
  Edit->setUpdatesEnabled(false);
  const int caret = Edit->textCursor().position();
  QTextCursor all(Edit->document());
  all.select(QTextCursor::Document);
  QTextCharFormat f;
  f.setFontFamilies({family});
  // Converts 18 pixels at 96 per inch into points: 18 * 72 / 96 = 13.5.
  f.setFontPointSize(18 * 72.0 / 96);
  f.setFontItalic(Italic);
  all.mergeCharFormat(f);
  if (signsApart) {
    QTextCharFormat sign;
    sign.setFontFamilies({DraftingFontQtFamily()});
    const QString text = Edit->toPlainText();
    const QList<uint> chars = text.toUcs4();
    int pos = 0;
    for (uint c : chars) {
      // Cursor positions count UTF-16 units, while chars holds whole code points. A sign above
      // 0xFFFF therefore advances pos by 2; counting it as 1 would shift the format of everything
      // behind it.
      const int len = c > 0xFFFF ? 2 : 1;
      if (TFontRenderer::IsSpecialSymbol(char32_t(c))) {
        QTextCursor one(Edit->document());
        one.setPosition(pos);
        one.setPosition(pos + len, QTextCursor::KeepAnchor);
        one.mergeCharFormat(sign);
      }
      pos += len;
    }
  }
  QTextCursor back = Edit->textCursor();
  // characterCount includes the closing paragraph mark, so the last valid caret position is one
  // less.
  back.setPosition(std::min(caret, Edit->document()->characterCount() - 1));
  Edit->setTextCursor(back);
  Edit->setUpdatesEnabled(true);
}

// Brings FP up to date first, because StepVisible and OkEnabled are asked right after. Then it
// aligns the paragraphs, shows or hides the step and restyles the text.
void TFormText::Refresh()
{
  FP.TextChanged(EditLines(FText));
  const int align = FP.Align;
  // With no alignment chosen (a negative value) the text is shown left-aligned; FP.Align itself
  // stays as it was.
  Qt::Alignment a = align == 1 ? Qt::AlignHCenter : align == 2 ? Qt::AlignRight : Qt::AlignLeft;
  {
    // Setting a block format emits textChanged too; unblocked, it would re-enter Refresh from
    // inside this loop.
    const QSignalBlocker quiet(FText);
    for (QTextBlock b = FText->document()->begin(); b.isValid(); b = b.next()) {
      QTextCursor c(b);
      QTextBlockFormat f = c.blockFormat();
      f.setAlignment(a);
      c.setBlockFormat(f);
    }
  }
  FStep->setVisible(FP.StepVisible());
  FStepLabel->setVisible(FP.StepVisible());
  FOk->setEnabled(FP.OkEnabled());
  // A grey box counts as not italic for the display.
  const bool italic = FItalic->checkState() == Qt::Checked;
  RichEditTextChange(FText, FP.FontChosen ? FP.FontName : std::string(), italic);
}

void TFormText::InsertAtCaret(const QString& Text)
{
  QTextCursor c = FText->textCursor();
  // Replaces the selection if there is one. The change emits textChanged, so Refresh follows
  // without a call here and gives a new sign its font.
  c.insertText(Text);
  FText->setTextCursor(c);
  FText->setFocus();
}

void TFormText::LoadFile()
{
  std::string name;
  if (!OpenFileDialog(TFileDialogType::OTXT, name) || name.empty())
    return;
  try {
    const std::vector<std::string> lines = ReadTextLines(name);
    std::string t;
    for (size_t i = 0; i < lines.size(); ++i)
      t += (i ? "\n" : "") + lines[i];
    // Replaces the whole text, and Refresh runs through textChanged. When reading throws, this
    // line is not reached and the old text stays.
    FText->setPlainText(ToQt(t));
  } catch (const ETextFileError& e) {
    TDialogs2D::ErrDlg(e.what());
  }
}

void TFormText::SaveFile()
{
  std::string name;
  int filter = 1;
  if (!SaveFileDialog(TFileDialogType::STXT, name, filter) || name.empty())
    return;
  try {
    WriteTextLines(name, EditLines(FText));
  } catch (const ETextFileError& e) {
    TDialogs2D::ErrDlg(e.what());
  }
}

// Only the first of the chosen entry's texts is used, and it goes in at the caret instead of
// replacing the text. The caption also forms the file filter, as "caption (*.txt)|*.txt".
void TFormText::ChooseTemplate()
{
  const std::string caption = TranslateText("Заготовка текста");
  const TStoredTextChoice c = ChooseStoredText(caption, ".txt", caption + " (*.txt)|*.txt", false);
  if (c.Chosen)
    InsertAtCaret(ToQt(c.Texts[0]));
}

// Reads the text and the step from the widgets once more, so that FP.Accept works on what is on
// screen, before the dialog closes with an accepted result.
void TFormText::Accept()
{
  FP.TextChanged(EditLines(FText));
  FP.StepText = FromQt(FStep->text());
  FP.Accept();
  accept();
}

bool ShowTextDialog(TcmOformTextCustom& Command, const std::string& Caption)
{
  TOblPrimitiv& list = Model().OblPrimitiv2D;
  std::vector<Primitiv> records;
  // The form edits copies, so Cancel leaves the model's list as it was.
  for (int i = 0; i < list.Count(); ++i)
    records.push_back(list.Items(i));
  TFormText form(std::move(records), QApplication::activeWindow());
  form.setWindowTitle(ToQt(Caption));
  // The remembered size is capped at 1366 x 740 on opening; a stored 1600 x 700 opens as 1366 x
  // 700.
  form.resize(std::min(Command.FormWidth, 1366), std::min(Command.FormHeight, 740));
  if (form.exec() != QDialog::Accepted)
    return false;
  // Reached only after OK: the old records are dropped as a whole and replaced by those of the
  // presenter. The size is likewise remembered only on OK.
  list.AllClear();
  for (const Primitiv& p : form.Presenter().Records())
    list.Add(p);
  Command.FormWidth = form.width();
  Command.FormHeight = form.height();
  return true;
}

void InstallTextDialog(TCommandEngine& Engine)
{
  Engine.TextDialog = [](TcmOformTextCustom& Command, const std::string& Caption) {
    return ShowTextDialog(Command, Caption);
  };
}

// --- the stored-text list ------------------------------------------------------------

TFormGetMaterial::TFormGetMaterial(TStoredTextList& List, const std::string& Filter, bool ShowHint, QWidget* Parent)
    : TForm(Parent), FL(List), FFilter(Filter)
{
  setWindowTitle(ToQt(List.Caption()));
  auto* main = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  FList = new QListWidget(this);
  // The editor is a child of the list's viewport, so it can lie exactly over a row and uses the
  // same coordinates as visualItemRect.
  FEdit = new QLineEdit(FList->viewport());
  FEdit->hide();
  FHint = new QLabel(Tr("Символ \"|\" - разделитель строк"), this);
  FHint->setVisible(ShowHint);
  left->addWidget(FList, 1);
  left->addWidget(FHint);
  main->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  struct TAction {
    const char* Caption;
    std::function<void()> Run;
  };
  const TAction actions[] = {
      {"Редактировать", [this] { StartEdit(); }},
      {"Удалить строку",
       [this] {
         FL.DeleteEntry();
         Refresh();
       }},
      {"Добавить строку",
       [this] {
         // The new entry goes straight into editing; StartEdit also rebuilds the rows, so no
         // separate Refresh is needed.
         FL.AddEntry();
         StartEdit();
       }},
      {"Сортировать",
       [this] {
         FL.Sort();
         Refresh();
       }},
      {"Переместить вверх",
       [this] {
         FL.MoveUp();
         Refresh();
       }},
      {"Переместить вниз",
       [this] {
         FL.MoveDown();
         Refresh();
       }},
      {"Открыть",
       [this] {
         TFileDialogRun run;
         run.DialogClass = TFileDialogRun::dcOpen;
         run.InitialDir = FolderOf(FL);
         run.FileName = FL.Caption();
         run.Filter = FFilter;
         if (!RunFileDialog(run) || run.Files.empty())
           return;
         try {
           FL.Open(run.Files.front());
         } catch (const ETextFileError& e) {
           TDialogs2D::ErrDlg(e.what());
         }
         // Runs after a failed Open as well, so the title and rows show whatever state the list is
         // in.
         setWindowTitle(ToQt(FL.Caption()));
         Refresh();
       }},
      {"Сохранить",
       [this] {
         TFileDialogRun run;
         run.DialogClass = TFileDialogRun::dcSave;
         run.InitialDir = FolderOf(FL);
         run.FileName = FL.Caption();
         run.Filter = FFilter;
         run.OverwritePrompt = true;
         if (!RunFileDialog(run) || run.Files.empty())
           return;
         try {
           FL.SaveAs(run.Files.front());
         } catch (const ETextFileError& e) {
           TDialogs2D::ErrDlg(e.what());
         }
       }},
      {"ОК", [this] { Take(); }},
      {"Отмена", [this] { reject(); }},
  };
  for (const TAction& a : actions) {
    auto* b = new QPushButton(Tr(a.Caption), this);
    // The untranslated caption is kept as the object name, which lets Button find a button in any
    // interface language.
    b->setObjectName(QString::fromUtf8(a.Caption));
    // connect stores a copy of the function, so the local actions array may go out of scope.
    connect(b, &QPushButton::clicked, this, a.Run);
    right->addWidget(b);
    FButtons.push_back(b);
  }
  right->addStretch(1);
  main->addLayout(right);
  // Follows the user's row into the list, except during editing, when the selected entry must stay
  // the one that EndEdit writes to.
  connect(FList, &QListWidget::currentRowChanged, this, [this](int Row) {
    if (!FL.Editing())
      FL.Selected = Row;
  });
  connect(FList, &QListWidget::itemDoubleClicked, this, [this] { Take(); });
  connect(FEdit, &QLineEdit::editingFinished, this, [this] { FinishEdit(); });
  resize(520, 360);
  Refresh();
  AfterConstruction();
}

QPushButton* TFormGetMaterial::Button(const std::string& Caption) const
{
  for (QPushButton* b : FButtons)
    if (FromQt(b->objectName()) == Caption)
      return b;
  return nullptr;
}

// Rebuilds all rows from the entries and then restores the selection from FL.
void TFormGetMaterial::Refresh()
{
  // Clearing the list would emit currentRowChanged with -1 and overwrite FL.Selected just before
  // it is needed below.
  const QSignalBlocker quiet(FList);
  FList->clear();
  for (const std::string& e : FL.Entries)
    FList->addItem(ToQt(e));
  FList->setCurrentRow(FL.Selected);
}

// Shows the rows first, since the rectangle of a newly added entry exists only once its item does.
// Then the editor is laid over the selected row.
void TFormGetMaterial::StartEdit()
{
  const std::string text = FL.BeginEdit();
  Refresh();
  const QRect r = FList->visualItemRect(FList->item(FL.Selected));
  // Without a valid row rectangle the editor takes a strip 22 pixels high at the top of the list.
  FEdit->setGeometry(r.isValid() ? r : QRect(0, 0, FList->viewport()->width(), 22));
  FEdit->setText(ToQt(text));
  FEdit->show();
  FEdit->setFocus();
  // All buttons are off until FinishEdit, so no command can change the list beneath the open
  // editor.
  for (QPushButton* b : FButtons)
    b->setEnabled(false);
}

// May be called more than once for one edit, because editingFinished comes on Enter and on loss of
// focus and Take calls it too; when no edit is running it does nothing.
void TFormGetMaterial::FinishEdit()
{
  if (!FL.Editing())
    return;
  // Ends the edit in FL before hiding the editor, as hiding can take the focus away and emit
  // editingFinished again.
  FL.EndEdit(FromQt(FEdit->text()));
  FEdit->hide();
  for (QPushButton* b : FButtons)
    b->setEnabled(true);
  Refresh();
}

// Closes an open editor first so that its text is part of the choice. With nothing selected, or
// when Accept throws, the dialog stays open.
void TFormGetMaterial::Take()
{
  FinishEdit();
  if (FL.Selected < 0)
    return;
  try {
    if (FL.Accept().Chosen)
      accept();
  } catch (const ETextFileError& e) {
    TDialogs2D::ErrDlg(e.what());
  }
}

TStoredTextChoice ChooseStoredText(const std::string& Caption, const std::string& Extension,
                                   const std::string& Filter, bool ShowHint)
{
  TStoredTextList list(Caption, Extension);
  // A failed load is reported and the dialog still opens on whatever the list holds.
  try {
    list.Load();
  } catch (const ETextFileError& e) {
    TDialogs2D::ErrDlg(e.what());
  }
  TFormGetMaterial form(list, Filter, ShowHint, QApplication::activeWindow());
  if (form.exec() != QDialog::Accepted)
    return {};
  // The form is accepted only through Take, which turns back on a negative selection, so the index
  // was checked before this point.
  return {SplitStoredEntry(list.Entries[size_t(list.Selected)]), true};
}
