/*
 * Asks for one entry of a list in a modal window and returns its index. Rows are added in the
 * order of Choice.Entries, so the row number is the index. The OK button follows the current row
 * through UpdateButtons, and Choose turns a cancel into -1.
 */
#include "app/FormChooseMaterial.h"

#include "services/Localization.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormChooseMaterial::TFormChooseMaterial(const TCatalogueChoice& Choice, QWidget* Parent) : TForm(Parent)
{
  setObjectName(QStringLiteral("FormChooseMaterial"));
  setWindowTitle(ToQt(Choice.Caption.empty() ? TranslateText("Выбор материала") : Choice.Caption));
  auto* layout = new QVBoxLayout(this);
  ListMaterials = new QListWidget(this);
  ListMaterials->setObjectName(QStringLiteral("ListMaterials"));
  for (const std::string& entry : Choice.Entries)
    ListMaterials->addItem(ToQt(entry));
  layout->addWidget(ListMaterials, 1);
  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ОК"));
  Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
  layout->addWidget(Buttons);

  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(ListMaterials, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  connect(ListMaterials, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  // An index outside the list selects nothing: of three entries 0 to 2 are taken, -1 and 3 are
  // not. The check needs the list filled already.
  if (Choice.Current >= 0 && Choice.Current < ListMaterials->count())
    ListMaterials->setCurrentRow(Choice.Current);
  // Without a starting row no change signal has come, so the OK button is brought into line here.
  UpdateButtons();
  resize(420, 420);
  AfterConstruction();
}

int TFormChooseMaterial::Chosen() const
{
  return ListMaterials->currentRow();
}

void TFormChooseMaterial::UpdateButtons()
{
  Buttons->button(QDialogButtonBox::Ok)->setEnabled(ListMaterials->currentRow() >= 0);
}

int TFormChooseMaterial::Choose(const TCatalogueChoice& Choice)
{
  // Nothing to offer: asking would only show an empty window.
  if (Choice.Entries.empty())
    return -1;
  // The active window becomes the parent, so the question stays above the window it came from.
  TFormChooseMaterial form(Choice, QApplication::activeWindow());
  if (form.exec() != QDialog::Accepted)
    return -1;
  return form.Chosen();
}
