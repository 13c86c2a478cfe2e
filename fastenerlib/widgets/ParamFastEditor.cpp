/*
 * Runs the dialog that edits a group of fasteners as a grid, one row each, on a private copy that
 * reaches the caller's group only after OK. LoadGroup builds the columns from the kind's
 * description and FillGrid writes the fasteners into the cells. From then on the cells hold the
 * data, and RowToFastener turns a row back into a fastener for both Validate and UpdatePreview.
 * Columns with a property name take typed numbers; the others are changed through a "..." button
 * in the current row. The L-corner subclass uses such columns for its two hole groups.
 */
#include "fastenerlib/widgets/ParamFastEditor.h"

#include "fastenerlib/widgets/FastenerPictures.h"
#include "fastenerlib/widgets/ParamStringGrid.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ParamFastGroup.h"
#include "furniture/ParamFastener.h"
#include "furniture/ParamFastenerKinds.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"
#include "platform/Color.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "settings/DigitsText.h"
#include "settings/MakerLibraries.h"
#include "settings/MvrParams.h"
#include "view3d/Control3D.h"
#include "widgets/QtText.h"
#include "widgets/WindowSizeXml.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace {

QString Tr(const char* Text) { return ToQt(TranslateText(Text)); }

// Red is in the lowest byte and blue in the third: 0xCBC7B8 gives red 0xB8, green 0xC7, blue 0xCB.
QColor ToQColor(uint32_t C) { return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF); }

// The text typed into a cell whose editor is still open.
void CommitOpenEditor(QAbstractItemView* View)
{
  // A cell editor is a child of the view's viewport, which is how the focused widget is recognised
  // as one. Without the commit, the cell would still hold its old text when it is read.
  QWidget* w = QApplication::focusWidget();
  if (w && w->parentWidget() == View->viewport())
    emit View->itemDelegate()->commitData(w);
}

// The grid of the editor: column 0 is the row number, and the name column opens no
// editor while the row has no component parts.
class TFastEditorGrid : public TParamStringGrid {
public:
  TFastEditorGrid(TFormParamFastEditor* Editor, QWidget* Parent) : TParamStringGrid(Parent), FEditor(Editor) {}

protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
  {
    // With all edit triggers on, a mere change of the current cell asks for an editor, so the
    // refusal has to be here, where all of them pass.
    if (index.isValid() && !FEditor->CellEditable(index.column(), index.row()))
      return false;
    return TParamStringGrid::edit(index, trigger, event);
  }
  void keyPressEvent(QKeyEvent* event) override
  {
    // A printable key on a cell would open its editor and start the text, so a character the
    // column does not take is dropped before the base class sees it.
    const QString text = event->text();
    if (!text.isEmpty() && text[0].isPrint() && !FEditor->KeyAllowed(currentColumn(), currentRow(), text[0]))
      return;
    // Delete is not printable and passes the test above, so the locked name cell needs this check
    // of its own.
    if (event->key() == Qt::Key_Delete && currentColumn() == FEditor->NameColumn() &&
        !FEditor->CellEditable(currentColumn(), currentRow()))
      return;
    // Down on the last row asks for a new row instead of moving; AddRowCmd may refuse it while the
    // last row has no name.
    if (event->key() == Qt::Key_Down && currentRow() == rowCount() - 1) {
      FEditor->AddRowCmd();
      return;
    }
    TParamStringGrid::keyPressEvent(event);
  }

private:
  TFormParamFastEditor* FEditor;
};

// Filters the keys typed into a cell's editor and draws the cells as the editor shows them.
class TFastEditorDelegate : public QStyledItemDelegate {
public:
  TFastEditorDelegate(TFormParamFastEditor* Editor) : QStyledItemDelegate(Editor), FEditor(Editor) {}

  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    QWidget* w = QStyledItemDelegate::createEditor(Parent, Option, Index);
    if (w) {
      // The event filter receives the editor widget without its cell, so the column and row travel
      // with the widget as properties.
      w->setProperty("col", Index.column());
      w->setProperty("row", Index.row());
      w->installEventFilter(const_cast<TFastEditorDelegate*>(this));
    }
    return w;
  }

  bool eventFilter(QObject* Obj, QEvent* Event) override
  {
    // Returning true swallows the key. Keys without printable text, such as Enter, Tab or Escape,
    // go on to the base delegate, which closes the editor with them.
    if (Event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(Event);
      const QString text = key->text();
      if (!text.isEmpty() && text[0].isPrint() &&
          !FEditor->KeyAllowed(Obj->property("col").toInt(), Obj->property("row").toInt(), text[0]))
        return true;
    }
    return QStyledItemDelegate::eventFilter(Obj, Event);
  }

  void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override
  {
    QStyledItemDelegate::setModelData(Editor, Model, Index);
    // The preview reads the row from the grid, so the new text must be in the model first.
    FEditor->UpdatePreview();
  }

protected:
  void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override
  {
    // Changes only what is drawn; the cells keep their data. The name cell holds a whole material
    // string and the parts cell a joined list, and neither is shown raw. A name cell turns white
    // once the row has parts, the same condition under which CellEditable lets it be typed into.
    QStyledItemDelegate::initStyleOption(Option, Index);
    if (Index.row() == 0)
      return;
    const int col = Index.column();
    const QBrush face = QApplication::palette().button();
    const bool hasParts = !FEditor->Grid()->Cell(FEditor->PartsColumn(), Index.row()).empty();
    if (col == FEditor->NameColumn()) {
      Option->text = ToQt(FormatMaterialName(FEditor->Grid()->Cell(col, Index.row())));
      Option->backgroundBrush = hasParts ? QBrush(Qt::white) : face;
    } else if (col == FEditor->PartsColumn()) {
      Option->text = Tr("Изменить...");
      // Column 0 has no property name either, so it is excluded by its number.
      Option->backgroundBrush = face;
    } else if (col > 0 && FEditor->Columns()[static_cast<size_t>(col)].Field.empty()) {
      Option->text = Tr("Изменить...");
      Option->backgroundBrush = QBrush(Qt::white);
    }
  }

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    QStyledItemDelegate::paint(Painter, Option, Index);
    if (Index.column() != 0 || Index.row() == 0)
      return;
    // The square is 16 by 16 at the right edge of the number cell. An outline drawn by drawRect is
    // one pixel larger than its rectangle, hence the -1; the fill then covers the 14 by 14 inside
    // and leaves the border visible.
    const QRect swatch(Option.rect.right() - 4 - 16, Option.rect.top() + 4, 16, 16);
    Painter->setPen(ToQColor(0xCBC7B8));
    Painter->drawRect(swatch.adjusted(0, 0, -1, -1));
    const uint32_t color = FEditor->Grid()->RowColor(Index.row());
    if (color != GridNoColor)
      Painter->fillRect(swatch.adjusted(1, 1, -1, -1), ToQColor(color));
  }

private:
  TFormParamFastEditor* FEditor;
};

// An L-corner's hole group held by its cell.
class THoleGroupCell : public TGridCellObject {
public:
  // The cell owns a group of its own, so editing it leaves the fastener it was filled from
  // unchanged.
  THoleGroupCell() : Group(std::make_unique<TParamFastGroup>(pftHole)) {}
  std::unique_ptr<TParamFastGroup> Group;
};

// The camera and draw mode of the previews, kept from one editor to the next.
struct TPreviewMemory {
  double AngleX = 20, AngleY = 20;
  bool Wireframe = false;
};
// One set for each thread. The destructor stores the angles and the preview's menu stores the draw
// mode, so the mode is kept at once and the camera when the dialog goes.
thread_local TPreviewMemory PreviewMemory;

} // namespace

TFormParamFastEditor::TFormParamFastEditor(const TFastKindEditorInfo& Kind, TFastEditorServices Services,
                                           QWidget* Parent)
    : QDialog(Parent), FKind(Kind), FServices(std::move(Services)), FGroup(std::make_unique<TParamFastGroup>(pftNone))
{
  // The name is set first because it is the key of the window size in the settings, here and in
  // the destructor.
  setObjectName("TFormParamFastEditor");
  CreateLayout();
  // Comes after CreateLayout, whose own resize would otherwise win over the stored size. LoadGroup
  // later fits the width to the columns and keeps the height.
  if (TMvrParams* params = MvrParams())
    LoadWindowSizeFromXml(this, params->GetFormParams(objectName().toStdString()));
}

TFormParamFastEditor::~TFormParamFastEditor()
{
  if (TMvrParams* params = MvrParams())
    SaveWindowSizeToXml(this, params->GetFormParams(objectName().toStdString()));
  FGrid->Clear();
  // The preview is a child widget and is deleted by the base class after this body, so its angles
  // can still be read here.
  if (FPreview) {
    PreviewMemory.AngleX = FPreview->DS()->AngleX();
    PreviewMemory.AngleY = FPreview->DS()->AngleY();
  }
}

void TFormParamFastEditor::CreateLayout()
{
  setWindowTitle(Tr("Параметры крепежа"));
  resize(624, FKind.TopPanelHidden ? 250 : 542);
  setMinimumWidth(400);
  auto* root = new QVBoxLayout(this);

  FTopPanel = new QWidget(this);
  FTopPanel->setFixedHeight(169);
  auto* top = new QHBoxLayout(FTopPanel);
  top->setContentsMargins(0, 0, 0, 0);
  FPicture = new QLabel(FTopPanel);
  FPicture->setAlignment(Qt::AlignCenter);
  top->addWidget(FPicture, 1);
  FPreviewPanel = new QWidget(FTopPanel);
  FPreviewPanel->setFixedWidth(185);
  auto* previewLayout = new QVBoxLayout(FPreviewPanel);
  previewLayout->setContentsMargins(0, 0, 0, 0);
  FPreviewCaption = new QLabel(FPreviewPanel);
  FPreviewCaption->setAlignment(Qt::AlignCenter);
  previewLayout->addWidget(FPreviewCaption);
  top->addWidget(FPreviewPanel);
  root->addWidget(FTopPanel);
  if (FKind.TopPanelHidden)
    FTopPanel->hide();

  // Without a controls' group or with the top panel hidden there is no 3D view, and FPreview stays
  // null; the other methods test it before use.
  if (FServices.GLGroup && !FKind.TopPanelHidden) {
    FPreview = new TControl3D(FServices.GLGroup, FPreviewPanel);
    FPreview->setObjectName("FastenerEditorPreview");
    previewLayout->addWidget(FPreview);
    FPreview->DS()->SetAngleX(PreviewMemory.AngleX);
    FPreview->DS()->SetAngleY(PreviewMemory.AngleY);
    FPreview->DS()->SetDrawMode(PreviewMemory.Wireframe ? dmLines : dmShadeAndLines);
    TMaterial* test = FPreview->DS()->MtList()->AddMaterial("Test");
    test->SetColorUse(true);
    test->SetDiffuseColor(0x808080);
    test->SetShinessValue(25);
    test->SetBrightValue(0.8f);
    FPreview->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* wire = new QAction(Tr("Каркас"), FPreview);
    connect(wire, &QAction::triggered, this, [this] {
      PreviewMemory.Wireframe = true;
      FPreview->DS()->SetLineSmooth(false);
      FPreview->DS()->SetDrawMode(dmLines);
    });
    auto* fill = new QAction(Tr("С заливкой"), FPreview);
    connect(fill, &QAction::triggered, this, [this] {
      PreviewMemory.Wireframe = false;
      FPreview->DS()->SetLineSmooth(true);
      FPreview->DS()->SetDrawMode(dmShadeAndLines);
    });
    FPreview->addAction(wire);
    FPreview->addAction(fill);
  }

  FGrid = new TFastEditorGrid(this, this);
  FGrid->setItemDelegate(new TFastEditorDelegate(this));
  FGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FGrid, &QWidget::customContextMenuRequested, this, &TFormParamFastEditor::ShowGridMenu);
  connect(FGrid, &QTableWidget::cellClicked, this, &TFormParamFastEditor::CellClicked);
  // The handler uses FHint, which is created further down. That works because the grid gets its
  // first current cell only in LoadGroup.
  connect(FGrid, &QTableWidget::currentCellChanged, this, [this] {
    RepositionButtons();
    FHint->setText(HintText());
    UpdatePreview();
  });
  connect(FGrid, &TParamStringGrid::TopLeftChanged, this, [this] { RepositionButtons(); });
  root->addWidget(FGrid, 1);
  FHint = new QLabel(this);
  FHint->setFrameShape(QFrame::Panel);
  FHint->setFrameShadow(QFrame::Sunken);
  root->addWidget(FHint);

  auto* bottom = new QHBoxLayout;
  auto* add = new QPushButton(Tr("Добавить"), this);
  connect(add, &QPushButton::clicked, this, &TFormParamFastEditor::AddRowCmd);
  auto* del = new QPushButton(Tr("Удалить"), this);
  connect(del, &QPushButton::clicked, this, &TFormParamFastEditor::DeleteRowCmd);
  bottom->addWidget(add);
  bottom->addWidget(del);
  bottom->addStretch();
  auto* ok = new QPushButton(Tr("ОК"), this);
  ok->setDefault(true);
  // Both buttons end in done(), which holds OK back until Validate passes.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  root->addLayout(bottom);

  FGridMenu = new QMenu(this);
}

// Fills the dialog from a group and may rebuild an earlier filling. While FLoading is set the cell
// changes do not draw the preview; buttons, hint and preview are brought up to date once at the
// end, when columns, rows and current cell agree.
void TFormParamFastEditor::LoadGroup(const TParamFastGroup& Group)
{
  FLoading = true;
  FGroup->Assign(Group);
  // The picture sits on the left of the top panel.
  if (!FKind.Picture.empty()) {
    const QPixmap picture = FastenerKindPicture(FKind.Picture);
    if (!picture.isNull()) {
      FPicture->setPixmap(picture);
      // Leaves room for the picture, the 185 wide preview panel and 4 more. The height never falls
      // below 169: a picture 200 high makes 204, one 100 high keeps 169.
      FTopPanel->setMinimumWidth(picture.width() + 185 + 4);
      FTopPanel->setFixedHeight(std::max(169, picture.height() + 4));
    }
  }
  // The order is number, the kind's own columns, name, parts. With three own columns they are 1 to
  // 3, the name is 4 and the parts are 5.
  FColumns.clear();
  FColumns.push_back(MakeFastParamColumn(TranslateText("N"), "", 0));
  for (const TFastParamColumn& c : FKind.Columns)
    FColumns.push_back(c);
  FColumns.push_back(MakeFastParamColumn(TranslateText("Наименование крепежа"), "", 0));
  FColumns.push_back(MakeFastParamColumn(TranslateText("Составные части"), "", 0));

  const int cols = static_cast<int>(FColumns.size());
  FGrid->SetColCount(cols);
  if (FKind.DefaultColWidth > 0)
    FGrid->horizontalHeader()->setDefaultSectionSize(FKind.DefaultColWidth);
  for (int c = 0; c < cols; ++c)
    FGrid->SetCell(c, 0, FColumns[static_cast<size_t>(c)].Caption);
  for (QPushButton* b : FEditButtons)
    delete b;
  // The vector is indexed by column and stays null where numbers are typed, so a column number
  // finds its button directly.
  FEditButtons.assign(static_cast<size_t>(cols), nullptr);
  // Starts at 1 because the number column has no property name and would otherwise get a button
  // too.
  for (int c = 1; c < cols; ++c) {
    if (!FColumns[static_cast<size_t>(c)].Field.empty())
      continue;
    FGrid->setColumnWidth(c, 200);
    // A child of the viewport, so that RepositionButtons can use cell rectangles as they are.
    auto* button = new QPushButton("...", FGrid->viewport());
    button->setFixedWidth(35);
    button->setProperty("col", c);
    connect(button, &QPushButton::clicked, this, [this, c] { EditButtonClick(c); });
    FEditButtons[static_cast<size_t>(c)] = button;
  }
  if (FKind.HideNameColumn)
    FGrid->setColumnWidth(cols - 1, 0);
  FillGrid();
  // The selected index counts from 0 and rows from 1, so index 2 makes row 3 current. An index
  // outside the group falls back to row 1.
  if (FGroup->SelectedIndex() >= 0 && FGroup->SelectedIndex() < FGroup->Count())
    FGrid->setCurrentCell(FGroup->SelectedIndex() + 1, 1);
  else
    FGrid->setCurrentCell(1, 1);
  FitWidth();
  FLoading = false;
  RepositionButtons();
  FHint->setText(HintText());
  UpdatePreview();
}

void TFormParamFastEditor::FillGrid()
{
  FGrid->Clear();
  // There is at least one data row under the captions: an empty group gives 2 rows, three
  // fasteners give 4. Row 1 gets its number and no colour beforehand, since the loop does nothing
  // for an empty group.
  FGrid->SetRowCount(std::max(FGroup->Count() + 1, 2));
  FGrid->SetCell(0, 1, "1");
  FGrid->SetRowColor(1, GridNoColor);
  for (int i = 0; i < FGroup->Count(); ++i) {
    const TParamFastener& f = *FGroup->Items(i);
    const int row = i + 1;
    FGrid->SetRowColor(row, f.Color());
    FGrid->SetCell(0, row, std::to_string(row));
    FGrid->SetCell(NameColumn(), row, f.Name());
    FGrid->SetCell(PartsColumn(), row, f.Elements());
    for (int j = 1; j < NameColumn(); ++j) {
      const TFastParamColumn& col = FColumns[static_cast<size_t>(j)];
      if (!col.Field.empty())
        FGrid->SetCell(j, row, FloatToStrDigits(GetFloatProperty(f, col.Field)));
      else {
        std::unique_ptr<TGridCellObject> obj;
        std::string text;
        // The index passed on counts the kind's own columns from 0, so grid column 1 is index 0.
        // The object made there passes to the grid, which owns it from then on.
        GetCellValue(f, j - 1, obj, text);
        FGrid->SetCell(j, row, text);
        FGrid->SetObject(j, row, std::move(obj));
      }
    }
  }
}

// The reverse of FillGrid for one row. The fastener is appended to FGroup, which owns it: Validate
// leaves it there as the result, UpdatePreview takes it out again. The returned pointer must not
// be used after that.
TParamFastener* TFormParamFastEditor::RowToFastener(int Row)
{
  TParamFastener* f = FGroup->AddNew();
  f->SetName(FGrid->Cell(NameColumn(), Row));
  f->SetElements(FGrid->Cell(PartsColumn(), Row));
  f->SetColor(FGrid->RowColor(Row));
  for (int c = 1; c < NameColumn(); ++c) {
    const TFastParamColumn& col = FColumns[static_cast<size_t>(c)];
    if (!col.Field.empty())
      SetFloatProperty(*f, col.Field, StrToFloatDigitsDef(FGrid->Cell(c, Row), 0));
    else
      SetCellValue(c - 1, FGrid->Object(c, Row), *f);
  }
  return f;
}

// The number column is skipped, as it is filled in blank rows too. Spaces count as nothing, while
// a cell object counts as content even without text. A row colour alone does not keep a row from
// being blank.
bool TFormParamFastEditor::RowBlank(int Row) const
{
  for (int c = 1; c < FGrid->columnCount(); ++c) {
    const std::string text = FGrid->Cell(c, Row);
    if (text.find_first_not_of(' ') != std::string::npos || FGrid->Object(c, Row))
      return false;
  }
  return true;
}

bool TFormParamFastEditor::Validate()
{
  // The group is built anew from the grid on each call, so what a failed attempt left in it does
  // not matter. Blank rows are left out: rows 1 and 3 filled around a blank row 2 give two
  // fasteners.
  FGroup->Clear();
  bool wrong = false;
  FGrid->clearSelection();
  for (int row = 1; row < FGrid->rowCount(); ++row) {
    if (RowBlank(row))
      continue;
    TParamFastener* f = RowToFastener(row);
    const bool needsName = !FKind.HideNameColumn && !FKind.NameColumnCanBeEmpty;
    if ((needsName && f->Name().empty()) || !f->IsValid()) {
      // The loop goes on after a wrong row, so that all wrong rows are marked at once. The name
      // counts as missing only for kinds that show the name column and require a name.
      wrong = true;
      for (int c = 1; c <= NameColumn(); ++c)
        if (QTableWidgetItem* it = FGrid->item(row, c))
          it->setSelected(true);
    }
  }
  if (wrong) {
    TDialogs::ErrBox(TranslateText("Не заданы параметры крепежа"));
    if (FGrid->isEnabled())
      FGrid->setFocus();
  }
  return !wrong;
}

void TFormParamFastEditor::done(int Result)
{
  if (Result == QDialog::Accepted) {
    // The cell being typed into is written first; Validate reads the cells and would miss that
    // text.
    CommitOpenEditor(FGrid);
    if (!Validate())
      return;
  }
  QDialog::done(Result);
}

std::unique_ptr<TFormParamFastEditor> TFormParamFastEditor::Create(const TFastKindEditorInfo& Kind,
                                                                  TFastEditorServices Services, QWidget* Parent)
{
  // The kind is recognised by its address, not by its contents, so callers must pass the entry
  // that FastKindEditorInfo returns. A copy of the L-corner entry would get the plain editor,
  // which cannot edit hole groups.
  if (&Kind == FastKindEditorInfo(pftLCorner))
    return std::make_unique<TLCornerParamEditor>(std::move(Services), Parent);
  return std::make_unique<TFormParamFastEditor>(Kind, std::move(Services), Parent);
}

bool TFormParamFastEditor::EditGroupPos(const TFastKindEditorInfo& Kind, TParamFastGroup& AGroup, int X, int Y,
                                        const TFastEditorServices& Services, QWidget* Parent)
{
  std::unique_ptr<TFormParamFastEditor> form = Create(Kind, Services, Parent);
  // Both coordinates must be positive to count; EditGroup passes 0, 0 and so leaves the placing to
  // the window system.
  if (X > 0 && Y > 0)
    form->move(X, Y);
  form->setWindowTitle(ToQt(TranslateFmt("Параметры крепежа - %s", AGroup.Name())));
  form->LoadGroup(AGroup);
  if (form->exec() != QDialog::Accepted)
    return false;
  AGroup.Assign(*form->FGroup);
  return true;
}

bool TFormParamFastEditor::EditGroup(const TFastKindEditorInfo& Kind, TParamFastGroup& AGroup,
                                     const TFastEditorServices& Services, QWidget* Parent)
{
  return EditGroupPos(Kind, AGroup, 0, 0, Services, Parent);
}

// Row numbers are plain cell text, so after a deletion they have to be written again.
void TFormParamFastEditor::Renumber()
{
  for (int row = 1; row < FGrid->rowCount(); ++row)
    FGrid->SetCell(0, row, std::to_string(row));
}

void TFormParamFastEditor::AddRowCmd()
{
  const int last = FGrid->rowCount() - 1;
  // For kinds that need a name, a last row without one blocks another row, so unnamed rows do not
  // pile up.
  if (!FKind.HideNameColumn && !FKind.NameColumnCanBeEmpty && FGrid->Cell(NameColumn(), last).empty())
    return;
  // With 4 rows the last is 3, the count becomes 5 and the new row is number 4. The current column
  // is kept, but never the number column.
  FGrid->SetRowCount(last + 2);
  FGrid->SetCell(0, last + 1, std::to_string(last + 1));
  FGrid->SetRowColor(last + 1, GridNoColor);
  FGrid->setCurrentCell(last + 1, std::max(1, FGrid->currentColumn()));
  FGrid->setFocus();
}

void TFormParamFastEditor::DeleteRowCmd()
{
  const int row = FGrid->currentRow();
  if (row < 1)
    return;
  // Two rows mean captions and a single data row. That row is emptied in place, since the grid
  // keeps at least one row to type in.
  if (FGrid->rowCount() == 2) {
    for (int c = 1; c < FGrid->columnCount(); ++c) {
      FGrid->SetCell(c, row, "");
      FGrid->SetObject(c, row, nullptr);
    }
  } else
    FGrid->DeleteRow(row);
  FGrid->setCurrentCell(std::max(1, row - 1), std::max(1, FGrid->currentColumn()));
  RepositionButtons();
  FGrid->setFocus();
  Renumber();
  FitWidth();
  UpdatePreview();
}

void TFormParamFastEditor::EditButtonClick(int Col)
{
  // The buttons are shown in the current row, so the current row is the one to change.
  const int row = FGrid->currentRow();
  if (row < 1)
    return;
  if (Col == NameColumn()) {
    const std::string item = ChooseFurnitureItem();
    if (!item.empty())
      FGrid->SetCell(Col, row, item);
  } else if (Col == PartsColumn()) {
    if (!FServices.EditFurnList)
      return;
    std::vector<std::string> list;
    const std::string text = FGrid->Cell(Col, row);
    // The parts are one string in which '\v' ends each item: "a\vb\v" gives a and b, and the end
    // mark adds no empty third item. A last item without the mark is read too. An emptied list
    // gives an empty cell, which locks the name cell again.
    size_t start = 0;
    while (start < text.size()) {
      const size_t end = text.find('\v', start);
      list.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos)
        break;
      start = end + 1;
    }
    if (FServices.EditFurnList(list)) {
      std::string joined;
      for (const std::string& s : list)
        joined += s + '\v';
      FGrid->SetCell(Col, row, joined);
    }
  } else {
    // An object already in the cell is edited in place and "created" stays null. Only for a cell
    // without one does EditCellValue hand over a new object, which the grid then owns.
    std::unique_ptr<TGridCellObject> created;
    if (EditCellValue(Col - 1, FGrid->Object(Col, row), created)) {
      if (created)
        FGrid->SetObject(Col, row, std::move(created));
      UpdatePreview();
    }
  }
  FitWidth();
}

void TFormParamFastEditor::SortColumn(int Col)
{
  if (Col == 0)
    FLastSortedRow = -1;
  // FLastSortedRow holds a column. Starting from 0, repeated clicks on column 2 pass false, true,
  // false in turn; column 0 is set to -1 first and so passes false each time.
  FGrid->Sort(Col, FLastSortedRow == Col);
  RepositionButtons();
  FLastSortedRow = FLastSortedRow != 0 ? 0 : Col;
}

void TFormParamFastEditor::CellClicked(int Row, int Col)
{
  // Row 0 holds the captions, so a click there sorts. A click on a row's number opens the colour
  // dialog for that row.
  if (Row == 0) {
    SortColumn(Col);
    return;
  }
  if (Col == 0)
    ChangeColor();
  RepositionButtons();
  FHint->setText(HintText());
  UpdatePreview();
}

void TFormParamFastEditor::ChangeColor()
{
  const int row = FGrid->currentRow();
  if (row < 1)
    return;
  TColor color = FGrid->RowColor(row);
  if (!TDialogs::ColorDialog(color))
    return;
  FGrid->SetRowColor(row, color);
  // The swatch is painted by the delegate from the row's colour, so the viewport is asked to
  // repaint.
  FGrid->viewport()->update();
  UpdatePreview();
}

void TFormParamFastEditor::ClearColor()
{
  const int row = FGrid->currentRow();
  if (row < 1)
    return;
  FGrid->SetRowColor(row, GridNoColor);
  FGrid->viewport()->update();
  UpdatePreview();
}

void TFormParamFastEditor::ClearName()
{
  const int row = FGrid->currentRow();
  if (row < 1)
    return;
  FGrid->closePersistentEditor(FGrid->item(row, PartsColumn()));
  FGrid->SetCell(PartsColumn(), row, "");
}

bool TFormParamFastEditor::CellEditable(int Col, int Row) const
{
  // The parts cell is changed by its button only. The name can be typed only while the row has
  // parts, and the remaining columns only when they stand for a number property; hole groups are
  // left to their button.
  if (Row < 1 || Col < 1 || Col >= PartsColumn())
    return false;
  if (Col == NameColumn())
    return !FGrid->Cell(PartsColumn(), Row).empty();
  return !FColumns[static_cast<size_t>(Col)].Field.empty();
}

bool TFormParamFastEditor::KeyAllowed(int Col, int Row, QChar Key) const
{
  if (Col == PartsColumn() || Col < 1)
    return false;
  if (Col == NameColumn())
    return !FGrid->Cell(PartsColumn(), Row).empty();
  // Looks at single characters, not at the text they form: "1,2,3" can be typed, and it is for the
  // conversion in RowToFastener to deal with it. A minus passes only in columns that allow
  // negative values.
  if (Key.isDigit() || Key == '.' || Key == ',')
    return true;
  return Key == '-' && FColumns[static_cast<size_t>(Col)].Negative;
}

QPushButton* TFormParamFastEditor::EditButton(int Col) const
{
  return Col >= 0 && Col < static_cast<int>(FEditButtons.size()) ? FEditButtons[static_cast<size_t>(Col)] : nullptr;
}

QString TFormParamFastEditor::HintText() const
{
  const int col = FGrid->currentColumn();
  return col >= 0 && col < static_cast<int>(FColumns.size()) ? ToQt(FColumns[static_cast<size_t>(col)].Hint) : QString();
}

// Must follow whatever moves the current row, the columns or the scroll position, as the buttons
// do not move with the cells by themselves.
void TFormParamFastEditor::RepositionButtons()
{
  const int row = FGrid->currentRow();
  for (size_t c = 0; c < FEditButtons.size(); ++c) {
    QPushButton* b = FEditButtons[c];
    if (!b)
      continue;
    const QRect cell = FGrid->visualRect(FGrid->model()->index(std::max(row, 1), static_cast<int>(c)));
    // right() is the last pixel inside the cell, hence the +1: in a cell from 100 to 299 a button
    // 35 wide starts at 265 and ends flush with it. It is hidden with no current row, in a column
    // of zero width and where the cell is cut off at the bottom.
    b->setGeometry(cell.right() - b->width() + 1, cell.top(), b->width(), cell.height());
    b->setVisible(row >= 1 && FGrid->columnWidth(static_cast<int>(c)) > 0 &&
                  cell.bottom() < FGrid->viewport()->height());
  }
}

// The name column fits its longest shown name plus 75, which also leaves room for the button. The
// dialog then follows the sum of the columns, one pixel extra for each: three of 100 with side
// margins of 9 make 303 + 18 + 10 = 331, raised to the minimum of 400. The height is left as it
// is.
void TFormParamFastEditor::FitWidth()
{
  const QFontMetrics fm(FGrid->font());
  int widest = FGrid->horizontalHeader()->defaultSectionSize();
  for (int row = 1; row < FGrid->rowCount(); ++row)
    widest = std::max(widest, fm.horizontalAdvance(ToQt(FormatMaterialName(FGrid->Cell(NameColumn(), row)))));
  FGrid->setColumnWidth(NameColumn(), widest + 75);
  int width = 0;
  for (int c = 0; c < FGrid->columnCount(); ++c)
    width += FGrid->columnWidth(c) + 1;
  const QMargins m = layout()->contentsMargins();
  resize(std::max(minimumWidth(), width + m.left() + m.right() + 10), height());
}

void TFormParamFastEditor::ShowGridMenu(const QPoint& Pos)
{
  // Built again for each opening, because the last entries depend on the colour and parts of the
  // current row.
  FGridMenu->clear();
  FGridMenu->addAction(Tr("Добавить"), this, &TFormParamFastEditor::AddRowCmd);
  FGridMenu->addAction(Tr("Удалить"), this, &TFormParamFastEditor::DeleteRowCmd);
  FGridMenu->addSeparator();
  FGridMenu->addAction(Tr("Изменить цвет"), this, &TFormParamFastEditor::ChangeColor);
  const int row = FGrid->currentRow();
  if (row >= 1 && FGrid->RowColor(row) != GridNoColor)
    FGridMenu->addAction(Tr("Убрать цвет"), this, &TFormParamFastEditor::ClearColor);
  if (FKind.NameColumnCanBeEmpty && row >= 1 && !FGrid->Cell(PartsColumn(), row).empty())
    FGridMenu->addAction(Tr("Очистить наименование"), this, &TFormParamFastEditor::ClearName);
  // For a scroll area the requested position is relative to the viewport, so the viewport does the
  // conversion.
  FGridMenu->exec(FGrid->viewport()->mapToGlobal(Pos));
}

bool TFormParamFastEditor::PreviewShown() const { return FPreview && !FPreview->isHidden(); }

void TFormParamFastEditor::UpdatePreview()
{
  // LoadGroup calls this before the dialog is on screen. isHidden() is true then only for a panel
  // that was itself hidden, whereas a test for visibility would skip the first picture.
  if (FLoading || FTopPanel->isHidden())
    return;
  const int row = FGrid->currentRow();
  if (row < 1)
    return;
  std::unique_ptr<TParamFastener> fast;
  {
    // The row is read through the group for want of another way to make a fastener from it; the
    // copy is taken before the temporary is deleted, and the group ends as it was.
    RowToFastener(row);
    fast = TParamFastener::MakeCopy(FGroup->Items(FGroup->Count() - 1));
    FGroup->Delete(FGroup->Count() - 1);
  }
  // Moving between cells of one row, or closing an editor without a change, ends here and does not
  // rebuild the model.
  if (FPreviewFastener && TParamFastener::FastenerEqual(*FPreviewFastener, *fast))
    return;
  // Remembered before the thicknesses are set below, so that the next comparison is between plain
  // row values. Rows with invalid parameters are remembered as well.
  FPreviewFastener = fast->MakeCopy();
  if (!fast->IsValid()) {
    if (FPreview)
      FPreview->hide();
    FPreviewCaption->setText(Tr("Не заданы параметры"));
    FPreviewCaption->show();
    return;
  }
  FPreviewCaption->hide();
  // Without a 3D view the caption is all there is to update.
  if (!FPreview)
    return;
  FPreview->show();
  FPreview->ClearModel();
  // These sizes go to the copy only and never reach the grid or the group.
  fast->SetThickness1(16);
  fast->SetThickness2(16);
  fast->SetDefaultThroughDepth(16);
  std::unique_ptr<TFastener> made = fast->MakeFastener(FPreview->DS());
  // The model takes ownership below; the plain pointer is kept to go on working with the fastener
  // there.
  TFastener* f = made.get();
  f->Build();
  FPreview->Model()->Add(std::move(made));
  f->Build();
  f->DrillHoles();
  const TParamFastType type = fast->FastType();
  // These kinds are turned by half a turn, the first two also moved down by the first thickness,
  // 16. It has to happen before the hole list takes over the fastener's transformation, or the
  // bodies would lie apart from it.
  if (type == pftMiniFix || type == pftShelfPin) {
    f->RotateX(std::numbers::pi);
    f->SetPositionY(-fast->Thickness1());
  } else if (type == pftHinge180)
    f->Rotate(ZAxis, std::numbers::pi);
  // The drilling shown as bodies in the fastener's colour.
  auto* holes = TObject3D::CreateOwned<T3DObjectList>(FPreview->Model());
  holes->SetTransformation(f->GetTransformation());
  for (int i = 0; i < f->Holes().Count(); ++i) {
    const THole& hole = *f->Holes()[i];
    auto* body = TObject3D::CreateOwned<TExtrusionBody>(holes);
    // A circle drawn out to the hole's depth along Z and then turned to the hole's direction:
    // radius 4 and depth 12 give a cylinder 8 across and 12 long.
    body->Contour().AddCircle(0, 0, hole.Radius());
    body->SetThickness(hole.Depth());
    if (fast->Color() != ColorNotSet)
      body->SetColor(fast->Color());
    body->SetPosition(hole.Position());
    body->SetRotMatrix(CreateRotationMatrixFromTo(ZAxis, hole.Direction()));
    body->Build();
  }
  // These four kinds are shown without the limits figure, whatever datum mode the fastener
  // reports.
  const bool noLimits = type == pftHole || type == pftBlindHole || type == pftKnobHandle || type == pftCabHandle;
  const TFastenerDatumMode mode = noLimits ? fdmNone : f->DatumMode();
  if (mode != fdmNone) {
    auto* limits = TObject3D::CreateOwned<TModelLimits>(FPreview->Model());
    limits->SetDatumMode(mode);
    limits->SetParamType(type);
    fast->SetLimitsSize(limits);
    limits->Build();
  }
  // Comes last, so that the view is fitted around the holes and limits too.
  FPreview->ViewAll();
}

// These three are called for the kind's columns without a property name, and do nothing here. A
// subclass with such columns overrides them together: one fills the cell's object, one edits it,
// one puts it into the fastener.
void TFormParamFastEditor::GetCellValue(const TParamFastener&, int, std::unique_ptr<TGridCellObject>&, std::string&) {}
bool TFormParamFastEditor::EditCellValue(int, TGridCellObject*, std::unique_ptr<TGridCellObject>&) { return false; }
void TFormParamFastEditor::SetCellValue(int, TGridCellObject*, TParamFastener&) {}

// ---------------------------------------------------------------------------------------

TLCornerParamEditor::TLCornerParamEditor(TFastEditorServices Services, QWidget* Parent)
    : TFormParamFastEditor(*FastKindEditorInfo(pftLCorner), std::move(Services), Parent)
{
}

void TLCornerParamEditor::GetCellValue(const TParamFastener& Fastener, int Index, std::unique_ptr<TGridCellObject>& Obj,
                                       std::string& Text)
{
  auto* corner = dynamic_cast<const TLCornerFastener*>(&Fastener);
  // Index 0 is the holes of the first plane and 1 those of the second; for others the cell gets
  // neither text nor object.
  if (!corner || Index > 1)
    return;
  Text = TranslateText("Изменить...");
  auto cell = std::make_unique<THoleGroupCell>();
  cell->Group->Assign(Index == 0 ? *corner->Plane1Holes() : *corner->Plane2Holes());
  Obj = std::move(cell);
}

bool TLCornerParamEditor::EditCellValue(int Index, TGridCellObject* Obj, std::unique_ptr<TGridCellObject>& NewObj)
{
  if (Index > 1)
    return false;
  auto* cell = dynamic_cast<THoleGroupCell*>(Obj);
  // A cell of a newly added row has no object yet. A new group is made for the nested editor and
  // kept only on OK; after a cancel it is dropped, so the caller does not attach an empty one.
  if (!cell) {
    NewObj = std::make_unique<THoleGroupCell>();
    cell = static_cast<THoleGroupCell*>(NewObj.get());
  }
  TFastEditorServices nested = Services();
  // The nested dialog works on a copy too, so on cancel an existing group in the cell keeps its
  // holes.
  const bool changed = EditGroup(LCornerHolesEditorInfo(), *cell->Group, nested, this);
  if (!changed)
    NewObj.reset();
  return changed;
}

void TLCornerParamEditor::SetCellValue(int Index, TGridCellObject* Obj, TParamFastener& Fastener)
{
  auto* corner = dynamic_cast<TLCornerFastener*>(&Fastener);
  auto* cell = dynamic_cast<THoleGroupCell*>(Obj);
  // A cell without an object leaves the fastener's holes as they were when it was made. Otherwise
  // the holes are assigned and the cell keeps its own group for later edits.
  if (!corner || !cell || Index > 1)
    return;
  (Index == 0 ? corner->Plane1Holes() : corner->Plane2Holes())->Assign(*cell->Group);
}

bool EditParamFastGroup(TParamFastGroup& Group, const TFastEditorServices& Services, QWidget* Parent)
{
  const TFastKindEditorInfo* kind = FastKindEditorInfo(Group.FastType());
  // A kind without an editor description gives false, just as a cancel does. The description is
  // passed on by reference, as Create compares its address.
  return kind && TFormParamFastEditor::EditGroup(*kind, Group, Services, Parent);
}
