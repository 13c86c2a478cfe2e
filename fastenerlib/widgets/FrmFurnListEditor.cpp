/*
 * Edits a list of material strings as rows of name and article. ShowList splits the strings into
 * rows, the buttons and menu commands change the grid, and GridList joins the rows into strings
 * again, so between the two the grid alone holds the data. Row 0 of the grid is a hidden fixed
 * caption row, which is why loops over items start at FixedRows(). Edit runs the whole course and
 * touches the caller's list only after OK.
 */
#include "fastenerlib/widgets/FrmFurnListEditor.h"

#include "fastenerlib/FurnListFile.h"
#include "fastenerlib/widgets/ParamStringGrid.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "settings/FileDialogKinds.h"
#include "settings/MakerLibraries.h"
#include "settings/MaterialName.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

// The grid class of the dialog: the parameter grid under the name the form knows it by.
class TFurnListGrid : public TParamStringGrid {
public:
  using TParamStringGrid::TParamStringGrid;
};

namespace {

constexpr const char* ListFileFilter = "Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*";

// False means the dialog was left without a choice, and FileName keeps its value then. The
// overwrite question is asked for saving only.
bool ChooseListFile(TFileDialogRun::TDialogClass Class, std::string& FileName)
{
  TFileDialogRun run;
  run.DialogClass = Class;
  run.Filter = TranslateText(ListFileFilter);
  run.DefaultExt = "txt";
  run.OverwritePrompt = Class == TFileDialogRun::dcSave;
  if (!RunFileDialog(run))
    return false;
  FileName = run.Files.front();
  return true;
}

} // namespace

TFrmFurnListEditor::TFrmFurnListEditor(QWidget* parent) : TForm(parent)
{
  setObjectName("TFrmFurnListEditor");
  setWindowTitle(QStringLiteral("Список вложенной фурнитуры"));
  auto* layout = new QVBoxLayout(this);

  auto* menu = new QMenuBar(this);
  menu->setObjectName("MainMenu");
  QMenu* file = menu->addMenu(QStringLiteral("&Файл"));
  file->setObjectName("MenuFile");
  ActionOpen = file->addAction(QStringLiteral("Открыть"));
  ActionOpen->setObjectName("ActionOpen");
  ActionSave = file->addAction(QStringLiteral("Сохранить"));
  ActionSave->setObjectName("ActionSave");
  layout->setMenuBar(menu);

  FurnGrid = new TFurnListGrid(this);
  FurnGrid->setObjectName("FurnGrid");
  FurnGrid->SetColCount(2);
  FurnGrid->SetFixedRows(1);
  FurnGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FurnGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FurnGrid->setColumnWidth(0, 250);
  FurnGrid->setColumnWidth(1, 250);
  // The header row is shown by the grid's header, whose borders size the columns.
  FurnGrid->setRowHidden(0, true);
  FurnGrid->horizontalHeader()->show();
  FurnGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Resize events of a scroll area's contents go to its viewport, so the filter sits there and not
  // on the grid itself.
  FurnGrid->viewport()->installEventFilter(this);
  layout->addWidget(FurnGrid);

  auto* bottom = new QHBoxLayout;
  ButtonAdd = new QPushButton(QStringLiteral("Добавить"), this);
  ButtonAdd->setObjectName("ButtonAdd");
  ButtonDelete = new QPushButton(QStringLiteral("Удалить"), this);
  ButtonDelete->setObjectName("ButtonDelete");
  ButtonOK = new QPushButton(QStringLiteral("ОК"), this);
  ButtonOK->setObjectName("ButtonOK");
  ButtonOK->setDefault(true);
  ButtonCancel = new QPushButton(QStringLiteral("Отмена"), this);
  ButtonCancel->setObjectName("ButtonCancel");
  // Buttons in a QDialog are auto-default, and a focused one would take Enter for itself. With
  // this off, Enter stays with the OK button.
  for (QPushButton* b : {ButtonAdd, ButtonDelete, ButtonCancel})
    b->setAutoDefault(false);
  bottom->addWidget(ButtonAdd);
  bottom->addWidget(ButtonDelete);
  bottom->addStretch();
  bottom->addWidget(ButtonOK);
  bottom->addWidget(ButtonCancel);
  layout->addLayout(bottom);

  connect(ActionOpen, &QAction::triggered, this, [this] { OpenClick(); });
  connect(ActionSave, &QAction::triggered, this, [this] { SaveClick(); });
  connect(ButtonAdd, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(ButtonDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

  resize(554, 290 + menu->sizeHint().height());
  // Needs the grid and its two columns, as it writes the captions into them.
  GTTranslate();
  AfterConstruction();
}

TFrmFurnListEditor::~TFrmFurnListEditor() = default;

// Writes each caption twice: into cell row 0, which stays hidden, and into the horizontal header,
// which is what the user sees. The row 0 items are left enabled only, so they can be neither
// selected nor edited.
void TFrmFurnListEditor::GTTranslate()
{
  QStringList labels;
  for (int c = 0; c < 2; ++c) {
    const std::string text = TranslateText(c == 0 ? "Наименование" : "Артикул");
    FurnGrid->SetCell(c, 0, text);
    if (QTableWidgetItem* it = FurnGrid->item(0, c))
      it->setFlags(Qt::ItemIsEnabled);
    labels << ToQt(text);
  }
  FurnGrid->setHorizontalHeaderLabels(labels);
}

bool TFrmFurnListEditor::Edit(std::vector<std::string>& List)
{
  TFrmFurnListEditor form(QApplication::activeWindow());
  form.ShowList(List);
  if (form.exec() != QDialog::Accepted)
    return false;
  // The list is replaced as a whole, so rows deleted in the grid disappear from it too.
  List = form.GridList();
  return true;
}

void TFrmFurnListEditor::ShowList(const std::vector<std::string>& List)
{
  std::vector<TFurnListRow> rows = FurnListRows(List);
  // An empty list shows no row at all: a blank one looks like a place to type, and the
  // grid takes its rows from "Добавить" and the file only.
  if (List.empty())
    rows.clear();
  FurnGrid->Clear();
  // One row more than there are items, for the caption row: three items make four rows, and item 0
  // goes to row 1. An empty list leaves the caption row alone.
  FurnGrid->SetRowCount(static_cast<int>(rows.size()) + 1);
  for (size_t i = 0; i < rows.size(); ++i) {
    FurnGrid->SetCell(0, static_cast<int>(i) + 1, rows[i].Name);
    FurnGrid->SetCell(1, static_cast<int>(i) + 1, rows[i].Article);
  }
}

// Starts below the caption row, which would otherwise come back as an item of its own.
std::vector<std::string> TFrmFurnListEditor::GridList() const
{
  std::vector<TFurnListRow> rows;
  for (int r = FurnGrid->FixedRows(); r < FurnGrid->rowCount(); ++r)
    rows.push_back({FurnGrid->Cell(0, r), FurnGrid->Cell(1, r)});
  return FurnListFromRows(rows);
}

// An empty string means that nothing was chosen and adds no row. Otherwise the one material string
// is split into the two cells of a new last row.
void TFrmFurnListEditor::AddMaterial(const std::string& Material)
{
  if (Material.empty())
    return;
  FurnGrid->AddRow({ExtractMaterialName(Material), ExtractMaterialArticle(Material)});
}

void TFrmFurnListEditor::AddClick()
{
  // The menu and button commands run as Qt slots, which an exception must not leave, so a failure
  // ends here in a message box and the grid stays open.
  try {
    AddMaterial(ChooseFurnitureItem());
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
  }
}

void TFrmFurnListEditor::DeleteClick()
{
  const int row = FurnGrid->currentRow();
  // With no current cell the row is -1, which fails this test just as the caption row 0 does.
  if (row >= FurnGrid->FixedRows())
    FurnGrid->DeleteRow(row);
}

void TFrmFurnListEditor::OpenClick()
{
  try {
    std::string fileName;
    if (!ChooseListFile(TFileDialogRun::dcOpen, fileName))
      return;
    // The rows of the file are added below those already shown and do not replace them. The file
    // is read completely before the loop starts, so a read that throws adds no row.
    for (const TFurnListRow& row : ReadFurnListFile(fileName))
      FurnGrid->AddRow({row.Name, row.Article});
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
  }
}

void TFrmFurnListEditor::SaveClick()
{
  try {
    std::string fileName;
    if (!ChooseListFile(TFileDialogRun::dcSave, fileName))
      return;
    std::vector<TFurnListRow> rows;
    // Takes the cells as they stand, without the conversion to material strings that GridList
    // makes for the caller.
    for (int r = FurnGrid->FixedRows(); r < FurnGrid->rowCount(); ++r)
      rows.push_back({FurnGrid->Cell(0, r), FurnGrid->Cell(1, r)});
    WriteFurnListFile(fileName, rows);
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
  }
}

void TFrmFurnListEditor::FitColumns()
{
  // The second column takes the odd pixel and gives up one: a width of 501 makes 250 and 250, a
  // width of 500 makes 250 and 249. The pair thus stays one pixel narrower than the viewport.
  const int width = FurnGrid->viewport()->width();
  FurnGrid->setColumnWidth(0, width / 2);
  FurnGrid->setColumnWidth(1, width - width / 2 - 1);
}

bool TFrmFurnListEditor::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == FurnGrid->viewport() && event->type() == QEvent::Resize)
    FitColumns();
  // The event is passed on, so the grid still handles its own resize.
  return TForm::eventFilter(watched, event);
}
