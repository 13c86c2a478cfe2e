// Pieces the settings dialogs share.
#include "drawings/widgets/DialogParts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox* AddOkCancelButtons(QDialog& Dialog, QBoxLayout& Layout)
{
  // Owned by the dialog, so the returned pointer must not outlive it.
  auto* buttons = new QDialogButtonBox(&Dialog);
  QPushButton* ok = buttons->addButton("ОК", QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
  Layout.addWidget(buttons);
  return buttons;
}

// Overwrites both pointers with new buttons owned by Parent. Placing them in a layout and
// connecting them is left to the caller.
void MakeFileButtons(QWidget* Parent, QPushButton*& Clear, QPushButton*& Choose, bool Hints)
{
  Clear = new QPushButton("X", Parent);
  Choose = new QPushButton("...", Parent);
  if (Hints) {
    Clear->setToolTip("Удалить");
    Choose->setToolTip("Выбрать файл");
  }
  for (QPushButton* b : {Clear, Choose}) {
    b->setFixedWidth(28);
    // Otherwise Enter could press one of these in place of the dialog's default button.
    b->setAutoDefault(false);
  }
}
