// Logic of the layer dialogs, free of widgets: the current view's layer table (create,
// delete, rename, colour, set current, show or hide, activate) and the layer list used
// for layer separation. Visibility, activity and colour take effect immediately and are
// reverted on cancel; layers created while the table is open exist in the view and are
// removed on cancel; deletions are just marked until OK, which also renumbers the layers.
#pragma once

#include "platform/Color.h"

#include <cstdint>
#include <string>
#include <vector>

class TDraftModel;
class TOblBufer;
class TOblWid;

// A view holds at most this many layers besides layer 0 (the size of the layer table).
inline constexpr int MaxUserLayers = 255;

// What a layer was when the table opened.
struct TOldParam {
  std::string ImjS;
  bool New = false;
  TColor Color = 0;
  uint8_t SostS = 2;
  bool Dostup = true;
};

class TLayerTable {
public:
  // Grid columns.
  static constexpr int ColCurrent = 0, ColVisible = 1, ColActive = 2, ColColour = 3, ColName = 4;

  // The layers of the model's current view; Current is the current layer's index,
  // OnlyCurrentActive the editor's switch, NewColour the colour of new layers.
  TLayerTable(TDraftModel& Model, int Current, bool OnlyCurrentActive, TColor NewColour);

  // Rows 1..RowCount(): row i is the i-th layer shown (layer 0 is not).
  int RowCount() const { return int(FRows.size()) - 1; }
  TOblBufer* RowLayer(int Row) const;
  const std::string& RowName(int Row) const;
  void SetRowName(int Row, const std::string& Name);
  // The row of the layer that is to become current.
  int NewTek() const { return FNewTek; }
  bool OnlyCurrentActive() const { return FTmpTekslDostup; }
  const std::vector<TOldParam>& OldSost() const { return FOldSost; }

  // A mouse down on a cell of a row from 1; false when nothing changed. The colour
  // cell runs the shared colour dialog.
  bool CellClick(int Column, int Row);
  // "Всегда активен только текущий слой".
  void SetOnlyCurrentActive(bool Checked);
  // The buttons of the inactive layers are enabled while one layer is inactive.
  bool InactiveButtonsEnabled() const;
  // Every inactive layer becomes visible (2) or invisible (3).
  void SetInactiveState(uint8_t State);
  // "Новый": the row of the new layer; 0 when refused (a message says why).
  int AddLayer();
  // "Удалить": false when refused (a message says why).
  bool DeleteRow(int Row);
  // OK: deletions done, names given, layers renumbered in row order and recoloured;
  // OnlyCurrentActive receives the switch.
  void Accept(bool& OnlyCurrentActive);
  // Cancel: the new layers go, the others get back their colour, state and activity.
  void Cancel();

private:
  TOblWid& View() const;
  bool IsCurrentRow(int Row) const { return Row == FNewTek; }

  TDraftModel& FModel;
  std::vector<TOblBufer*> FRows{nullptr};
  std::vector<std::string> FNames{std::string()};
  std::vector<TOldParam> FOldSost{TOldParam{}};
  int FNewTek;
  bool FTmpTekslDostup;
  TColor FNewColour;
};

// The names of the layers 1 to the last of the model's current view, in order.
std::vector<std::string> SeparationLayerNames(const TDraftModel& Model);
