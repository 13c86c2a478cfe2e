// The dialog of fastener and hole symbols.
#include "drawings/widgets/FastenerSymbolDialog.h"

#include "draft2d/base/NumberTexts.h"
#include "draft2d/files/Previews.h"
#include "platform/Exception.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "settings/DigitsText.h"
#include "settings/FileDialogKinds.h"
#include "settings/MvrParams.h"
#include "widgets/PaintBoxWMF.h"
#include "widgets/QtText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int ThumbSize = 64;

std::string Num(double V)
{
  // One digit is used while no program parameters exist.
  const int digits = MvrParams() ? MvrParams()->Drafting().ParRaz.toslraz : 1;
  return FloatToStrTrimDigits(digits, V);
}

// The pointer comes back untyped, so the caller must cast it to what was stored: a TMvrFastSymbol
// in the two fastener lists, a TMvrHoleSymbol in the hole list.
void* ItemPtr(const QListWidgetItem* Item) { return reinterpret_cast<void*>(Item->data(Qt::UserRole).value<quintptr>()); }

// The item carries the object's address because the lists are sorted and their rows do not follow
// the order of the symbols. It does not own the object, so the list must be refilled once objects
// are deleted.
void AddEntry(QListWidget* List, const std::string& Text, const void* Data)
{
  auto* item = new QListWidgetItem(ToQt(Text));
  item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(Data)));
  List->addItem(item);
}

} // namespace

std::string TFormHolesFRG::HoleText(const TMvrHoleSymbol& Hole)
{
  std::string text = "D=" + Num(Hole.Diameter);
  // A blind hole reads like D=5.5x12.5; for any other hole the depth is left out.
  if (Hole.Blind)
    text += "x" + Num(Hole.Depth);
  return text;
}

TFormHolesFRG::TFormHolesFRG(TMvrFastSymbols& HoleSymbols, THolesFRGMode Mode, QWidget* Parent)
    : TForm(Parent), FFastSymbolsAdr(HoleSymbols), FMode(Mode)
{
  // All editing goes to this copy, and the list items point into it. The caller's symbols are held
  // by reference, so they must outlive the form; done() writes them back.
  FFastSymbols.Assign(HoleSymbols);
  // A replaceable function, so the source of the import can be exchanged; ImportFromFastDB checks
  // it for being empty.
  ImportHoles = [](TMvrFastSymbols& Symbols) { Symbols.ImportHolesFromFastDB(); };
  setWindowTitle(Mode == THolesFRGMode::Holes ? "Условные обозначения отверстий крепежа"
                                              : "Условные обозначения крепежа");

  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  layout->addLayout(body, 1);

  PageLists = new QTabWidget(this);
  ListBoxModel = new QListWidget;
  ListBoxModel->setSortingEnabled(true);
  ListBoxAll = new QListWidget;
  ListBoxAll->setSortingEnabled(true);
  ListBoxAll->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListBoxAll->setContextMenuPolicy(Qt::CustomContextMenu);
  PageLists->addTab(ListBoxModel, "Обозначения в текущей модели");
  PageLists->addTab(ListBoxAll, "Все обозначения");
  PageLists->setMinimumWidth(300);
  body->addWidget(PageLists, 2);

  PopupAll = new QMenu(this);
  ActionDelete = PopupAll->addAction("Удалить");
  ActionDeleteUnassigned = PopupAll->addAction("Удалить не назначенные");
  ActionImport = PopupAll->addAction("Считать с базы крепежа");

  auto* right = new QVBoxLayout;
  auto* fastRow = new QHBoxLayout;
  LabelFastCaption = new QLabel(this);
  LabelFast = new QLabel(this);
  LabelFast->setWordWrap(true);
  fastRow->addWidget(LabelFastCaption);
  fastRow->addWidget(LabelFast, 1);
  right->addLayout(fastRow);
  PagesMode = new QStackedWidget(this);
  // The order of the pages fixes the indexes below: 0 for holes, 1 for fasteners. Both pages are
  // built in either mode, so ClearEditors can touch the widgets of both without asking.
  PagesMode->addWidget(MakeHolePage());
  PagesMode->addWidget(MakeFastPage());
  PagesMode->setCurrentIndex(Mode == THolesFRGMode::Holes ? 0 : 1);
  right->addWidget(PagesMode, 1);
  body->addLayout(right, 3);

  Buttons = new QDialogButtonBox(this);
  QPushButton* ok = Buttons->addButton("ОК", QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  Buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(Buttons);

  connect(PageLists, &QTabWidget::currentChanged, this, [this](int Index) { SelectModelPage(Index == 1); });
  // FShowing is set while code changes the widgets; the handlers then stay out, and just the
  // user's own moves select a fastener.
  connect(ListBoxModel, &QListWidget::currentRowChanged, this, [this](int Row) {
    if (!FShowing)
      SelectFastener(false, Row);
  });
  connect(ListBoxAll, &QListWidget::currentRowChanged, this, [this](int Row) {
    if (!FShowing)
      SelectFastener(true, Row);
  });
  connect(ListBoxAll, &QListWidget::customContextMenuRequested, this, &TFormHolesFRG::AllContextMenu);
  connect(ActionDelete, &QAction::triggered, this, &TFormHolesFRG::DeleteSelected);
  connect(ActionDeleteUnassigned, &QAction::triggered, this, &TFormHolesFRG::DeleteUnassigned);
  connect(ActionImport, &QAction::triggered, this, &TFormHolesFRG::ImportFromFastDB);

  resize(900, 560);
  PageLists->setCurrentIndex(0);
  FillLists();
  // The first tab is current as soon as it is added, so setting index 0 above emits no signal and
  // the first selection has to be made by hand.
  SelectFirst();
  GTTranslate();
  AfterConstruction();
}

TFormHolesFRG::~TFormHolesFRG()
{
  // The lists' signals reach the working copy: they go first.
  delete PageLists;
}

TFormHolesFRG::TSidePanel TFormHolesFRG::MakeSide(QWidget* Parent, const char* Caption, TFragmentSide Side)
{
  TSidePanel p;
  p.Group = new QGroupBox(Caption, Parent);
  auto* grid = new QGridLayout(p.Group);
  p.Combo = new QComboBox(p.Group);
  p.Combo->setEditable(true);
  // Without this, Enter would add the typed text to the drop-down, which ShowSide fills with names
  // from other fasteners.
  p.Combo->setInsertPolicy(QComboBox::NoInsert);
  p.Combo->setMinimumWidth(200);
  p.ButtonClear = new QPushButton("X", p.Group);
  p.ButtonClear->setToolTip("Удалить");
  p.ButtonChoose = new QPushButton("...", p.Group);
  p.ButtonChoose->setToolTip("Выбрать файл");
  for (QPushButton* b : {p.ButtonClear, p.ButtonChoose}) {
    b->setFixedWidth(28);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of these in place of OK.
    b->setAutoDefault(false);
  }
  p.Thumbnail = new QLabel(p.Group);
  p.Thumbnail->setFixedSize(ThumbSize, ThumbSize);
  p.Thumbnail->setFrameShape(QFrame::StyledPanel);
  grid->addWidget(p.Combo, 0, 0);
  grid->addWidget(p.ButtonClear, 0, 1);
  grid->addWidget(p.ButtonChoose, 0, 2);
  grid->addWidget(p.Thumbnail, 0, 3);
  grid->setColumnStretch(0, 1);

  QComboBox* combo = p.Combo;
  // The front side takes a drop-down item as soon as it is selected, the other sides
  // when it is clicked; the difference cannot be seen here, both come by activation.
  connect(combo, &QComboBox::activated, this, [this, combo, Side](int) {
    if (!FShowing)
      SetSideFragment(Side, FromQt(combo->currentText()));
  });
  // Typed text takes effect on Enter. No FShowing test is needed, since code that sets the text
  // does not emit returnPressed.
  connect(combo->lineEdit(), &QLineEdit::returnPressed, this,
          [this, combo, Side] { SetSideFragment(Side, FromQt(combo->currentText())); });
  connect(p.ButtonClear, &QPushButton::clicked, this, [this, Side] { ClearSide(Side); });
  connect(p.ButtonChoose, &QPushButton::clicked, this, [this, Side] { ChooseSide(Side); });
  return p;
}

QWidget* TFormHolesFRG::MakeHolePage()
{
  auto* page = new QWidget;
  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* holes = new QGroupBox("Список отверстий", page);
  auto* holesLayout = new QVBoxLayout(holes);
  ListBoxHoles = new QListWidget(holes);
  ListBoxHoles->setSortingEnabled(true);
  holesLayout->addWidget(ListBoxHoles);
  holes->setMinimumWidth(130);
  layout->addWidget(holes, 1);

  auto* right = new QVBoxLayout;
  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel("Условное наименование отверстия", page), 0, 0, 1, 4);
  EditShortName = new QLineEdit(page);
  fields->addWidget(EditShortName, 1, 0, 1, 4);
  fields->addWidget(new QLabel("Диаметр", page), 2, 0);
  EditDiam = new QLineEdit(page);
  // The size is for reading only: ShowSide finds like holes in other fasteners by diameter, depth
  // and kind.
  EditDiam->setReadOnly(true);
  fields->addWidget(EditDiam, 2, 1);
  fields->addWidget(new QLabel("Глубина", page), 2, 2);
  EditDepth = new QLineEdit(page);
  EditDepth->setReadOnly(true);
  fields->addWidget(EditDepth, 2, 3);
  right->addLayout(fields);
  // Sides is indexed by the enum value, so the three sides must stay valid indexes of it. ShowHole
  // runs over the same three.
  Sides[fsFront] = MakeSide(page, "Фрагмент (лицевая сторона)", fsFront);
  Sides[fsBack] = MakeSide(page, "Фрагмент (обратная сторона)", fsBack);
  Sides[fsTorec] = MakeSide(page, "Фрагмент (торцевая сторона)", fsTorec);
  for (const TSidePanel& s : Sides)
    right->addWidget(s.Group);
  auto* clip = new QHBoxLayout;
  ButtonCopy = new QPushButton("Копировать параметры", page);
  ButtonPaste = new QPushButton("Вставить параметры", page);
  for (QPushButton* b : {ButtonCopy, ButtonPaste}) {
    b->setAutoDefault(false);
    clip->addWidget(b);
  }
  clip->addStretch(1);
  right->addLayout(clip);
  right->addStretch(1);
  layout->addLayout(right, 3);

  connect(ListBoxHoles, &QListWidget::currentRowChanged, this, [this](int Row) {
    if (!FShowing)
      SelectHole(Row);
  });
  // textEdited comes from typing alone, unlike textChanged, so filling the field in ShowHole does
  // not write back to the hole.
  connect(EditShortName, &QLineEdit::textEdited, this, [this](const QString& Text) { ShortNameEdited(FromQt(Text)); });
  connect(ButtonCopy, &QPushButton::clicked, this, &TFormHolesFRG::CopyParams);
  connect(ButtonPaste, &QPushButton::clicked, this, &TFormHolesFRG::PasteParams);
  return page;
}

QWidget* TFormHolesFRG::MakeFastPage()
{
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* group = new QGroupBox("Фрагмент", page);
  auto* row = new QHBoxLayout(group);
  ComboFast = new QComboBox(group);
  ComboFast->setEditable(true);
  ComboFast->setInsertPolicy(QComboBox::NoInsert);
  ButtonFastClear = new QPushButton("X", group);
  ButtonFastClear->setToolTip("Удалить");
  ButtonFastChoose = new QPushButton("...", group);
  ButtonFastChoose->setToolTip("Выбрать файл");
  row->addWidget(ComboFast, 1);
  for (QPushButton* b : {ButtonFastClear, ButtonFastChoose}) {
    b->setFixedWidth(28);
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  layout->addWidget(group);
  FPreview = new TPaintBoxWMF(page);
  FPreview->setMinimumSize(260, 260);
  // A factor of zero or less is ignored, and the preview keeps the one it has.
  if (MvrParams() && MvrParams()->Drafting().ZoomFactor > 0)
    FPreview->SetKoefTransfocation(MvrParams()->Drafting().ZoomFactor);
  layout->addWidget(FPreview, 1);

  connect(ComboFast->lineEdit(), &QLineEdit::returnPressed, this,
          [this] { SetFastFragment(FromQt(ComboFast->currentText())); });
  connect(ButtonFastClear, &QPushButton::clicked, this, &TFormHolesFRG::ClearFastFragment);
  connect(ButtonFastChoose, &QPushButton::clicked, this, &TFormHolesFRG::ChooseFastFragment);
  return page;
}

// A symbol in the model gets an entry in both lists with the same pointer. Must run after symbols
// are removed or imported, because the old entries may point to deleted objects.
void TFormHolesFRG::FillLists()
{
  // Clearing and filling move the current row and would otherwise call SelectFastener halfway
  // through.
  FShowing = true;
  ListBoxModel->clear();
  ListBoxAll->clear();
  for (const auto& symbol : FFastSymbols.Items) {
    const std::string text = FormatMaterialName(symbol->Name);
    AddEntry(ListBoxAll, text, symbol.get());
    if (symbol->InModel)
      AddEntry(ListBoxModel, text, symbol.get());
  }
  FShowing = false;
}

void TFormHolesFRG::SelectFirst()
{
  const bool all = PageLists->currentIndex() == 1;
  QListWidget* list = all ? ListBoxAll : ListBoxModel;
  // An empty list has no row to select, so the editors must not go on showing the previous
  // fastener.
  if (list->count() == 0) {
    ClearEditors();
    return;
  }
  {
    // The row is set silently and SelectFastener called directly: if row 0 were already current,
    // Qt would send no signal and the editors would stay as they were.
    FShowing = true;
    list->clearSelection();
    list->setCurrentRow(0);
    FShowing = false;
  }
  SelectFastener(all, 0);
}

void TFormHolesFRG::SelectModelPage(bool All)
{
  if (PageLists->currentIndex() != (All ? 1 : 0)) {
    // The tab change emits currentChanged, which calls this method again with the index now
    // matching. The return keeps SelectFirst from running twice.
    PageLists->setCurrentIndex(All ? 1 : 0); // comes back here
    return;
  }
  SelectFirst();
}

// Also drops the pointers to the current fastener and hole, so it must run before any symbols are
// deleted. It leaves FShowing false, so a caller that needs the guard has to set it again
// afterwards.
void TFormHolesFRG::ClearEditors()
{
  FShowing = true;
  FCurFastSymbol = nullptr;
  FCurHoleSymbol = nullptr;
  LabelFast->clear();
  ListBoxHoles->clear();
  EditShortName->clear();
  EditDiam->clear();
  EditDepth->clear();
  for (const TSidePanel& s : Sides) {
    s.Combo->clear();
    s.Combo->setEditText(QString());
    s.Thumbnail->clear();
  }
  ComboFast->setEditText(QString());
  FPreview->ClearImage();
  FShowing = false;
}

void TFormHolesFRG::SelectFastener(bool FromAll, int Row)
{
  QListWidget* list = FromAll ? ListBoxAll : ListBoxModel;
  if (Row < 0 || Row >= list->count()) {
    ClearEditors();
    return;
  }
  // Read from the list item before ClearEditors, which resets the current symbol but leaves the
  // fastener lists alone.
  auto* symbol = static_cast<TMvrFastSymbol*>(ItemPtr(list->item(Row)));
  if (list->currentRow() != Row) {
    FShowing = true;
    list->setCurrentRow(Row);
    FShowing = false;
  }
  ClearEditors();
  FCurFastSymbol = symbol;
  // Remembers which list the choice came from: from the full list all holes of the fastener are
  // shown, from the model list just those that are in the model.
  FHolesInAll = FromAll;
  LabelFast->setText(ToQt(FormatMaterialName(symbol->Name)));
  if (FMode == THolesFRGMode::Holes) {
    FShowing = true;
    for (const auto& hole : symbol->Holes)
      if (FHolesInAll || hole->InModel)
        AddEntry(ListBoxHoles, HoleText(*hole), hole.get());
    FShowing = false;
    // A fastener without holes takes the out-of-range branch of SelectHole, which empties and
    // disables the fields.
    SelectHole(0);
  } else {
    ShowFastFragment();
  }
}

void TFormHolesFRG::SelectHole(int Row)
{
  if (Row < 0 || Row >= ListBoxHoles->count()) {
    FCurHoleSymbol = nullptr;
    ShowHole();
    return;
  }
  // Moves the highlight when the call came from code; coming from the list's own signal, the row
  // already matches.
  if (ListBoxHoles->currentRow() != Row) {
    FShowing = true;
    ListBoxHoles->setCurrentRow(Row);
    FShowing = false;
  }
  FCurHoleSymbol = static_cast<TMvrHoleSymbol*>(ItemPtr(ListBoxHoles->item(Row)));
  ShowHole();
}

void TFormHolesFRG::ShowHole()
{
  FShowing = true;
  const TMvrHoleSymbol* h = FCurHoleSymbol;
  EditDiam->setText(h ? ToQt(Num(h->Diameter)) : QString());
  EditDepth->setText(h && h->Blind ? ToQt(Num(h->Depth)) : QString());
  // Depth has a meaning for a blind hole alone; for others the field is empty and disabled.
  EditDepth->setEnabled(h && h->Blind);
  EditShortName->setText(h ? ToQt(h->GetShortName()) : QString());
  EditShortName->setEnabled(h != nullptr);
  ButtonCopy->setEnabled(h != nullptr);
  // Pasting needs both a target hole and something copied earlier.
  ButtonPaste->setEnabled(h != nullptr && FClipHoleSymbol != nullptr);
  // Released before the loop because ShowSide sets and clears the same flag itself; it is a plain
  // bool, not a counter.
  FShowing = false;
  for (TFragmentSide side : {fsFront, fsBack, fsTorec})
    ShowSide(side);
}

// Returns a reference into the hole, so one function serves for reading a side and for assigning
// to it. Any value other than front and back means the end side.
std::string& TFormHolesFRG::SideFragment(TMvrHoleSymbol& Hole, TFragmentSide Side) const
{
  switch (Side) {
  case fsFront:
    return Hole.FrontFragment;
  case fsBack:
    return Hole.BackFragment;
  default:
    return Hole.TorecFragment;
  }
}

void TFormHolesFRG::ShowSide(TFragmentSide Side)
{
  TSidePanel& p = Sides[Side];
  FShowing = true;
  p.Combo->clear();
  p.Thumbnail->clear();
  const bool on = FCurHoleSymbol != nullptr;
  for (QWidget* w : std::initializer_list<QWidget*>{p.Combo, p.ButtonClear, p.ButtonChoose})
    w->setEnabled(on);
  if (!on) {
    p.Combo->setEditText(QString());
    FShowing = false;
    return;
  }
  const std::string& current = SideFragment(*FCurHoleSymbol, Side);
  // What the other fasteners use on this side for a hole of the same kind and size.
  std::vector<std::string> offered;
  for (const auto& symbol : FFastSymbols.Items) {
    // The current fastener is left out, so that the drop-down offers names from the others.
    if (symbol.get() == FCurFastSymbol)
      continue;
    TMvrHoleSymbol* other = symbol->FindHole(FCurHoleSymbol->Diameter, FCurHoleSymbol->Depth, FCurHoleSymbol->Blind);
    if (!other)
      continue;
    const std::string& name = SideFragment(*other, Side);
    // Empty names, the name already in use and repeats are dropped. If the others use a, a, b and
    // an empty name while this hole uses b, the list offers just a.
    if (!name.empty() && name != current && std::find(offered.begin(), offered.end(), name) == offered.end())
      offered.push_back(name);
  }
  for (const std::string& name : offered)
    p.Combo->addItem(ToQt(name));
  // Set after the items are added, because an empty combo box makes its first added item current
  // and would show that name as if it belonged to this hole.
  p.Combo->setEditText(ToQt(current));
  FShowing = false;
  QImage thumb(ThumbSize, ThumbSize, QImage::Format_RGB32);
  // If there is no name or the preview cannot be made, the thumbnail stays empty as cleared above.
  if (!current.empty() && GetFilePreviewBMP(current, thumb))
    p.Thumbnail->setPixmap(QPixmap::fromImage(thumb));
}

void TFormHolesFRG::ShortNameEdited(const std::string& Text)
{
  if (!FCurHoleSymbol || !FCurFastSymbol)
    return;
  // A text equal to the default formed from the fastener's name is stored as empty, so the hole
  // holds no name of its own.
  if (Text == TMvrHoleSymbol::GetShortNameExt(FCurFastSymbol->Name, true))
    FCurHoleSymbol->ShortName.clear();
  else
    FCurHoleSymbol->ShortName = Text;
}

// Typing, picking from the drop-down, clearing and choosing a file all end here. Redrawing the
// side also renews the offered names and the thumbnail, both of which depend on the current name.
void TFormHolesFRG::SetSideFragment(TFragmentSide Side, const std::string& FileName)
{
  if (!FCurHoleSymbol)
    return;
  SideFragment(*FCurHoleSymbol, Side) = FileName;
  ShowSide(Side);
}

void TFormHolesFRG::ClearSide(TFragmentSide Side) { SetSideFragment(Side, std::string()); }

void TFormHolesFRG::ChooseSide(TFragmentSide Side)
{
  if (!FCurHoleSymbol)
    return;
  // The dialog works on a copy of the name, so cancelling leaves the hole as it was.
  std::string file = SideFragment(*FCurHoleSymbol, Side);
  if (OpenFileDialog(OFRW, file) && !file.empty())
    SetSideFragment(Side, file);
}

void TFormHolesFRG::CopyParams()
{
  if (!FCurHoleSymbol)
    return;
  // The clipboard is a separate object, so it stays valid when another fastener is selected or the
  // source is deleted. A second copy replaces the first.
  FClipHoleSymbol = std::make_unique<TMvrHoleSymbol>(nullptr);
  FClipHoleSymbol->Assign(*FCurHoleSymbol);
  ButtonPaste->setEnabled(true);
}

void TFormHolesFRG::PasteParams()
{
  if (!FCurHoleSymbol || !FClipHoleSymbol)
    return;
  // Just the name and the three fragments are taken; the target keeps its own size and kind.
  // Pasting from a hole of diameter 8 into one of diameter 5 leaves it at 5. The clipboard is not
  // used up, so several holes can be filled from one copy.
  FCurHoleSymbol->ShortName = FClipHoleSymbol->ShortName;
  FCurHoleSymbol->FrontFragment = FClipHoleSymbol->FrontFragment;
  FCurHoleSymbol->BackFragment = FClipHoleSymbol->BackFragment;
  FCurHoleSymbol->TorecFragment = FClipHoleSymbol->TorecFragment;
  ShowHole();
}

void TFormHolesFRG::ShowFastFragment()
{
  FShowing = true;
  ComboFast->setEditText(FCurFastSymbol ? ToQt(FCurFastSymbol->FragmentFileName) : QString());
  FShowing = false;
  // The old picture goes first, so that a fastener without a fragment does not show the previous
  // one's.
  FPreview->ClearImage();
  if (!FCurFastSymbol || FCurFastSymbol->FragmentFileName.empty())
    return;
  // The file is read straight into the preview's own picture, so after a failure it is cleared
  // again in case something was left in it.
  if (GetFilePreviewWMF(FCurFastSymbol->FragmentFileName, FPreview->WMF()))
    FPreview->ShowAll();
  else
    FPreview->ClearImage();
}

void TFormHolesFRG::SetFastFragment(const std::string& FileName)
{
  if (!FCurFastSymbol)
    return;
  // Stored in the working copy first, since ShowFastFragment reads the name back from the symbol.
  FCurFastSymbol->FragmentFileName = FileName;
  ShowFastFragment();
}

void TFormHolesFRG::ClearFastFragment() { SetFastFragment(std::string()); }

void TFormHolesFRG::ChooseFastFragment()
{
  if (!FCurFastSymbol)
    return;
  std::string file = FCurFastSymbol->FragmentFileName;
  if (OpenFileDialog(OFFRW_Picture, file) && !file.empty())
    SetFastFragment(file);
}

void TFormHolesFRG::AllContextMenu(const QPoint& At)
{
  // A right click on an item outside the selection makes it the sole selected one; inside the
  // selection, the whole selection is kept, so that Delete can apply to several.
  if (QListWidgetItem* item = ListBoxAll->itemAt(At); item && !item->isSelected()) {
    ListBoxAll->clearSelection();
    ListBoxAll->setCurrentItem(item);
  }
  ActionDelete->setEnabled(!ListBoxAll->selectedItems().isEmpty());
  // The click position is relative to the list's viewport and has to be turned into screen
  // coordinates for the menu.
  PopupAll->popup(ListBoxAll->viewport()->mapToGlobal(At));
}

void TFormHolesFRG::DeleteSelected()
{
  std::vector<const TMvrFastSymbol*> doomed;
  for (const QListWidgetItem* item : ListBoxAll->selectedItems()) {
    const auto* symbol = static_cast<const TMvrFastSymbol*>(ItemPtr(item));
    // Symbols used in the model are passed over without a message: of three selected with one in
    // the model, two are deleted. If none remain, nothing is touched.
    if (!symbol->InModel)
      doomed.push_back(symbol);
  }
  if (doomed.empty())
    return;
  // Must come before the erase, or the current fastener and hole pointers could refer to deleted
  // symbols.
  ClearEditors();
  // The list holds the symbols by unique_ptr, so erasing deletes them; the collected pointers
  // serve for comparison alone.
  std::erase_if(FFastSymbols.Items, [&](const std::unique_ptr<TMvrFastSymbol>& S) {
    return std::find(doomed.begin(), doomed.end(), S.get()) != doomed.end();
  });
  FillLists();
  SelectFirst();
}

void TFormHolesFRG::DeleteUnassigned()
{
  ClearEditors();
  // Goes over all symbols, whatever is selected. A symbol stays if it is in the model or IsEmpty()
  // is false.
  std::erase_if(FFastSymbols.Items,
                [](const std::unique_ptr<TMvrFastSymbol>& S) { return !S->InModel && S->IsEmpty(); });
  FillLists();
  SelectFirst();
}

void TFormHolesFRG::ImportFromFastDB()
{
  // The import may change the symbols and their holes, so the pointers to the current ones are
  // dropped first.
  ClearEditors();
  try {
    if (ImportHoles)
      ImportHoles(FFastSymbols);
  } catch (const std::exception& E) {
    TDialogs::ErrBox(E.what());
  }
  // Also runs after a failed import, since some symbols may have changed before the exception.
  FillLists();
  SelectFirst();
}

void TFormHolesFRG::GTTranslate()
{
  LabelFastCaption->setText(ToQt(TranslateText("Крепеж") + ":"));
  // Without a current fastener the label stays as ClearEditors left it.
  if (FCurFastSymbol)
    LabelFast->setText(ToQt(FormatMaterialName(FCurFastSymbol->Name)));
}

void TFormHolesFRG::done(int Result)
{
  // QDialog brings both accept and reject through done, so this is the one place where the edits
  // reach the caller's symbols. With any other result the working copy is dropped with the form.
  if (Result == QDialog::Accepted)
    FFastSymbolsAdr.Assign(FFastSymbols);
  TForm::done(Result);
}

bool TFormHolesFRG::GetHolesFRG(TMvrFastSymbols& HoleSymbols, QWidget* Parent)
{
  // Runs modally on a form that lives for this call; HoleSymbols is changed only if the result is
  // true.
  TFormHolesFRG form(HoleSymbols, THolesFRGMode::Holes, Parent);
  return form.exec() == QDialog::Accepted;
}

bool TFormHolesFRG::GetFastFRG(TMvrFastSymbols& HoleSymbols, QWidget* Parent)
{
  // Differs from GetHolesFRG in the page shown; on OK the whole symbol set is written back here
  // too.
  TFormHolesFRG form(HoleSymbols, THolesFRGMode::Fasteners, Parent);
  return form.exec() == QDialog::Accepted;
}
