// The choice window of the material catalogue: its sheet materials listed by name as
// the settings show material strings, one chosen with OK or a double click.
#pragma once

#include "widgets/Form.h"

#include <functional>
#include <string>
#include <vector>

class QDialogButtonBox;
class QListWidget;

// Asks the user for one of Materials (material strings); the chosen one, or empty
// when cancelled. The catalogue's libraries call it, so tests can answer in its place.
using TMaterialChoiceFunc = std::function<std::string(const std::vector<std::string>& Materials)>;

class TFormChooseMaterial : public TForm {
  Q_OBJECT

public:
  explicit TFormChooseMaterial(const std::vector<std::string>& Materials, QWidget* Parent = nullptr);

  // The modal choice; no window and an empty answer when Materials is empty.
  static std::string Choose(const std::vector<std::string>& Materials);

  // The material string of the selected line; empty without a selection.
  std::string Chosen() const;

  QListWidget* ListMaterials;
  QDialogButtonBox* Buttons;

private:
  void UpdateButtons();

  std::vector<std::string> FMaterials;
};
