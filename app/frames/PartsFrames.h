// The two small frames of a guide-rail length that take their entries from the
// furniture-materials library: the list of component parts, and the selector of the
// rail's material. Both keep material strings (name, carriage return, article) and
// show them formatted as the settings ask.
#pragma once

#include "widgets/Form.h"

#include <functional>
#include <string>
#include <vector>

class QAction;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;

class TFrmBoxParts : public TFrame {
  Q_OBJECT

public:
  explicit TFrmBoxParts(QWidget* Parent = nullptr);

  // Shows List (not owned; nullptr: an empty box and nothing to edit).
  void SetParams(std::vector<std::string>* List);
  std::vector<std::string>* Params() const { return FList; }

  // The commands of the buttons, the menu and the keys.
  void AddPart();
  void ReplacePart();
  void DuplicatePart();
  void DeletePart();
  void ClearParts();
  // Enables the menu's commands for the selection and the list.
  void UpdateMenu();

  QListWidget* ListBox;
  QPushButton* ButtonAdd;
  QPushButton* ButtonDelete;
  QPushButton* ButtonClear;
  QMenu* PopupMenu;
  QAction* ActionAdd;
  QAction* ActionReplace;
  QAction* ActionDuplicate;
  QAction* ActionDelete;
  QAction* ActionClear;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  // Refills the box, the selection restored to Index clamped into the list.
  void Refill(int Index);

  std::vector<std::string>* FList = nullptr;
};

class TFrmMaterialDBFurnSelector : public TFrame {
  Q_OBJECT

public:
  explicit TFrmMaterialDBFurnSelector(QWidget* Parent = nullptr);

  const std::string& Selected() const { return FSelected; }
  // Stores the material string and shows it formatted.
  void SetSelected(const std::string& Value);
  // Asks the library; a chosen material becomes Selected and is passed on.
  void Choose();

  // Called with the new material string after the user picked one.
  std::function<void(const std::string&)> OnChangeItem;

  QLineEdit* EditMaterial;
  QToolButton* ButtonSelect;

private:
  std::string FSelected;
};
