// Pieces that the drawing-set settings dialogs build alike: the OK and cancel buttons,
// and the small clear and choose buttons beside a file name.
#pragma once

class QBoxLayout;
class QDialog;
class QDialogButtonBox;
class QPushButton;
class QWidget;

// "ОК" (the default) and "Отмена", wired to accept and reject, appended to Layout.
QDialogButtonBox* AddOkCancelButtons(QDialog& Dialog, QBoxLayout& Layout);
// "X" with the hint "Удалить" and "..." with the hint "Выбрать файл" when Hints, both
// narrow and never the default button.
void MakeFileButtons(QWidget* Parent, QPushButton*& Clear, QPushButton*& Choose, bool Hints = true);
