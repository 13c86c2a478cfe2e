// The choice window of the material catalogue: the entries of one of its lists (sheet
// materials and items, edge bands, grooves, pockets or material bases) by the names the
// user knows them by, one chosen with OK or a double click.
#pragma once

#include "widgets/Form.h"

#include <functional>
#include <string>
#include <vector>

class QDialogButtonBox;
class QListWidget;

// One question of the catalogue: the window's caption, the entries as shown and the
// line selected at the start (-1: none).
struct TCatalogueChoice {
  std::string Caption;
  std::vector<std::string> Entries;
  int Current = 0;
};

// Asks the user; the index of the chosen entry, -1 when cancelled. The catalogue's
// libraries call it, so tests can answer in its place.
using TCatalogueChoiceFunc = std::function<int(const TCatalogueChoice& Choice)>;

class TFormChooseMaterial : public TForm {
  Q_OBJECT

public:
  explicit TFormChooseMaterial(const TCatalogueChoice& Choice, QWidget* Parent = nullptr);

  // The modal choice; no window and -1 when there are no entries.
  static int Choose(const TCatalogueChoice& Choice);

  // The selected line; -1 without a selection.
  int Chosen() const;

  QListWidget* ListMaterials;
  QDialogButtonBox* Buttons;

private:
  void UpdateButtons();
};
