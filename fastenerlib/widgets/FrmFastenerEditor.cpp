#include "fastenerlib/widgets/FrmFastenerEditor.h"

#include "services/Localization.h"
#include "fastenerlib/FastenerHoleSizes.h"
#include "furniture/FurnitureModel.h"
#include "furniture/HoleBodies.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/Model3D.h"
#include "view3d/Control3D.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int HoleRole = Qt::UserRole + 1;

// The in-place editor of a size: decimal digits and either separator, no sign; every
// change of its text reaches the cell at once, so the view follows the typing.
class TSizeDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
  {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.,]*"), edit));
    connect(edit, &QLineEdit::textEdited, this, [this, edit] {
      emit const_cast<TSizeDelegate*>(this)->commitData(edit);
    });
    return edit;
  }

  // The cell's text comes back after each commit: the editor keeps its cursor then.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override
  {
    auto* edit = static_cast<QLineEdit*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    if (edit->text() != text)
      edit->setText(text);
  }
};

} // namespace

TFrmFastenerEditor::TFrmFastenerEditor(TGLControlGroup* Group, QWidget* parent) : TForm(parent)
{
  setObjectName("TFrmFastenerEditor");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  FEditor = new TControl3D(Group, this);
  FEditor->setObjectName("Editor");
  top->addWidget(FEditor, 1);

  ParGrid = new QTableWidget(this);
  ParGrid->setObjectName("ParGrid");
  ParGrid->setFixedWidth(137);
  ParGrid->horizontalHeader()->hide();
  ParGrid->verticalHeader()->hide();
  ParGrid->setColumnCount(2);
  ParGrid->setRowCount(2);
  ParGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ParGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ParGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  ParGrid->setTabKeyNavigation(true);
  ParGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  ParGrid->setItemDelegate(new TSizeDelegate(ParGrid));
  for (int c = 0; c < 2; ++c) {
    auto* header = new QTableWidgetItem(c == 0 ? "D" : "H");
    header->setFlags(Qt::ItemIsEnabled);
    header->setBackground(palette().button());
    ParGrid->setItem(0, c, header);
  }
  const int column = (137 - 2 * ParGrid->frameWidth() - ParGrid->verticalScrollBar()->sizeHint().width()) / 2;
  ParGrid->setColumnWidth(0, column);
  ParGrid->setColumnWidth(1, column);
  top->addWidget(ParGrid);
  layout->addLayout(top, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  ButtonOK = new QPushButton(QStringLiteral("ОК"), this);
  ButtonOK->setObjectName("ButtonOK");
  ButtonOK->setDefault(true);
  ButtonCancel = new QPushButton(QStringLiteral("Отмена"), this);
  ButtonCancel->setObjectName("ButtonCancel");
  ButtonCancel->setAutoDefault(false);
  bottom->addWidget(ButtonOK);
  bottom->addWidget(ButtonCancel);
  layout->addLayout(bottom);

  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ParGrid, &QTableWidget::cellChanged, this, [this] {
    if (!FLoading)
      ApplyGrid();
  });
  // The current cell's hole is selected, so that the view highlights it. Every edit
  // trigger is on, the change of the current cell among them: its editor is always open.
  connect(ParGrid, &QTableWidget::currentCellChanged, this, [this](int Row) { SelectRowHole(Row); });
  connect(ParGrid, &QTableWidget::cellClicked, this, [this](int Row) { SelectRowHole(Row); });

  resize(492, 423);
  AfterConstruction();
}

TFrmFastenerEditor::~TFrmFastenerEditor() = default;

bool TFrmFastenerEditor::Edit(const std::string& FileName, TGLControlGroup* Group)
{
  TFrmFastenerEditor form(Group, QApplication::activeWindow());
  form.LoadFile(FileName);
  const bool ok = form.exec() == QDialog::Accepted;
  if (form.FSaveError)
    std::rethrow_exception(form.FSaveError);
  return ok;
}

void TFrmFastenerEditor::LoadFile(const std::string& FileName)
{
  const TLoadResult result = FEditor->OpenFile(FileName);
  // A model that did not load is never shown, so that OK cannot write an empty one
  // over the file.
  if (!result.Result)
    throw E3DError(result.ErrMsg.empty() ? TranslateFmt("Не удаётся открыть файл \"%s\"", FileName) : result.ErrMsg);
  FFileName = FileName;
  setWindowTitle(ToQt(FastenerEditorCaption(*FEditor->Article())));
  FEditor->DS()->RotateTo(20, -20);
  FEditor->ViewAll();

  const std::vector<TFastenerHole*> holes = CollectFastenerHoles(FEditor->Model());
  FLoading = true;
  ParGrid->setRowCount(std::max<int>(2, static_cast<int>(holes.size()) + 1));
  for (int r = 1; r < ParGrid->rowCount(); ++r)
    for (int c = 0; c < 2; ++c) {
      auto* it = new QTableWidgetItem;
      if (static_cast<size_t>(r - 1) < holes.size()) {
        TFastenerHole* hole = holes[static_cast<size_t>(r - 1)];
        it->setData(HoleRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(hole)));
        it->setText(ToQt(c == 0 ? HoleDiameterText(*hole) : HoleDepthText(*hole)));
      }
      ParGrid->setItem(r, c, it);
    }
  FLoading = false;
}

TFastenerHole* TFrmFastenerEditor::RowHole(int Row) const
{
  const QTableWidgetItem* it = FEditor && Row >= 1 ? ParGrid->item(Row, 0) : nullptr;
  return it ? reinterpret_cast<TFastenerHole*>(it->data(HoleRole).value<quintptr>()) : nullptr;
}

void TFrmFastenerEditor::ApplyGrid()
{
  if (!FEditor)
    return;
  for (int r = 1; r < ParGrid->rowCount(); ++r)
    if (TFastenerHole* hole = RowHole(r))
      ApplyHoleSize(*hole, FromQt(ParGrid->item(r, 0)->text()), FromQt(ParGrid->item(r, 1)->text()));
  FEditor->DS()->Repaint();
}

void TFrmFastenerEditor::SelectRowHole(int Row)
{
  if (TFastenerHole* hole = RowHole(Row)) {
    FEditor->Model()->SetSelectedObj(hole);
    FEditor->DS()->Repaint();
  }
}

void TFrmFastenerEditor::done(int r)
{
  // Saved while the view still has its context: the file's thumbnail is drawn in it.
  if (r == QDialog::Accepted && FEditor && !FFileName.empty()) {
    try {
      ApplyGrid();
      FEditor->SaveFile(FFileName);
    } catch (...) {
      FSaveError = std::current_exception();
      r = QDialog::Rejected;
    }
  }
  // The view goes with its rendering context as the dialog closes; the grid's holes
  // went with its model.
  if (FEditor) {
    ParGrid->disconnect(this);
    delete FEditor;
    FEditor = nullptr;
  }
  TForm::done(r);
}

void TFrmFastenerEditor::showEvent(QShowEvent* event)
{
  TForm::showEvent(event);
  // The view knows its size only once shown: fit the model again into it.
  if (!FFitted && FEditor && !FFileName.empty()) {
    FFitted = true;
    FEditor->ViewAll();
  }
}
