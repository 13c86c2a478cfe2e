// Pieces the three drawer-kind frames build alike: numeric edits, named pictures, a
// caption beside a control, and the picture group with its file name, browse and
// clear buttons.
#pragma once

#include <functional>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;
class QWidget;

// A numeric edit; with KeyFilter it takes only digits, the decimal separator and the
// minus sign.
QLineEdit* NewNumEdit(QWidget* Parent, const char* Name, bool KeyFilter);
QLabel* NewImage(QWidget* Parent, const char* Name, const char* Hint = nullptr);
// A row of Caption and Control, put into Parent's grid layout at Row.
void AddRow(QWidget* Parent, int Row, const char* Caption, QWidget* Control, QLabel** CaptionLabel = nullptr);
// A group of a picture beside two numeric edits with their captions, one under the
// other: {Edit1 name, caption}, {Edit2 name, caption}.
struct TEditRow {
  const char* Name;
  const char* Caption;
};
QGroupBox* NewPictureEditsGroup(QWidget* Parent, const char* Caption, QLabel*& Image, const char* ImageName,
                                const char* Hint, QLineEdit*& Edit1, TEditRow Row1, QLineEdit*& Edit2, TEditRow Row2);
// The two-column grid of a kind's named sizes, without headers, taking numbers and
// the minus sign.
QTableWidget* NewSizesGrid(QWidget* Parent, const char* Name);
// The number as the frames show it.
void ShowEditFloat(QLineEdit* Edit, double Value);

// The group "Рисунок": the file of the drawer type's picture and the picture.
struct TPictureGroup {
  QGroupBox* Group = nullptr;
  QLineEdit* Edit = nullptr;
  QToolButton* Browse = nullptr;
  QToolButton* Clear = nullptr;
  QLabel* Image = nullptr;

  void Build(QWidget* Parent, const char* EditName, const char* ImageName);
  // Shows the file's name and, when the file exists, its picture (otherwise none).
  void Show(const std::string& FileName);
  // The browse button asks for a picture file and Store gets it; the clear button
  // stores an empty name. Both show the result.
  void Connect(std::function<void(const std::string& FileName)> Store);
};
