#include "app/FormChooseMaterial.h"

#include "settings/DigitsText.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormChooseMaterial::TFormChooseMaterial(const std::vector<std::string>& Materials, QWidget* Parent)
    : TForm(Parent), FMaterials(Materials)
{
  setObjectName(QStringLiteral("FormChooseMaterial"));
  setWindowTitle(QStringLiteral("Выбор материала"));
  auto* layout = new QVBoxLayout(this);
  ListMaterials = new QListWidget(this);
  ListMaterials->setObjectName(QStringLiteral("ListMaterials"));
  for (const std::string& material : FMaterials)
    ListMaterials->addItem(ToQt(FormatMaterialName(material)));
  layout->addWidget(ListMaterials, 1);
  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ОК"));
  Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
  layout->addWidget(Buttons);

  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(ListMaterials, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  connect(ListMaterials, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  if (!FMaterials.empty())
    ListMaterials->setCurrentRow(0);
  UpdateButtons();
  resize(360, 420);
  AfterConstruction();
}

std::string TFormChooseMaterial::Chosen() const
{
  const int row = ListMaterials->currentRow();
  if (row < 0 || row >= static_cast<int>(FMaterials.size()))
    return {};
  return FMaterials[static_cast<size_t>(row)];
}

void TFormChooseMaterial::UpdateButtons()
{
  Buttons->button(QDialogButtonBox::Ok)->setEnabled(ListMaterials->currentRow() >= 0);
}

std::string TFormChooseMaterial::Choose(const std::vector<std::string>& Materials)
{
  // Nothing to offer: asking would only show an empty window.
  if (Materials.empty())
    return {};
  TFormChooseMaterial form(Materials, QApplication::activeWindow());
  if (form.exec() != QDialog::Accepted)
    return {};
  return form.Chosen();
}
