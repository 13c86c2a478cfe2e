/*
 * Edits the layers of the current view for the layer dialog. Row i of FRows and FNames stands for
 * one layer, with entry 0 as a placeholder, and the two lists must change together. Colour, state
 * and activity are written straight into the layers, while new names wait in FNames and a deletion
 * sets SostS to 0. Either Accept or Cancel must then end the session, since marked and new layers
 * stay in the view until one of them runs.
 */
#include "draftcmds/contours/LayerDialogs.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "services/Dialogs.h"
#include "services/Localization.h"

#include <algorithm>

namespace {

// Whether the layer holds anything besides the sheet frame.
bool HoldsElements(const TOblBufer& Layer)
{
  // The first element that is no frame block settles the answer, so a layer with just a frame
  // counts as empty and DeleteRow lets it go.
  for (int i = 0; i < Layer.Count(); ++i)
    if (!IsRamkaBlock(Layer.Items(i)))
      return true;
  return false;
}

} // namespace

TLayerTable::TLayerTable(TDraftModel& Model, int Current, bool OnlyCurrentActive, TColor NewColour)
    : FModel(Model), FNewTek(Current), FTmpTekslDostup(OnlyCurrentActive), FNewColour(NewColour)
{
  TOblWid& v = View();
  // Starts at 1 because layer 0 gets no row. FOldSost keeps these view indices even when rows are
  // erased later, which Cancel relies on.
  for (int i = 1; i < v.Count(); ++i) {
    TOblBufer* l = v.Items(i);
    FRows.push_back(l);
    FNames.push_back(l->ImjS);
    FOldSost.push_back(TOldParam{l->ImjS, false, l->Color, l->SostS, l->Dostup});
  }
}

TOblWid& TLayerTable::View() const
{
  if (!FModel.WidTek)
    throw EDraft2DError("The layer table needs a current view");
  return *FModel.WidTek;
}

TOblBufer* TLayerTable::RowLayer(int Row) const
{
  return Row >= 1 && Row <= RowCount() ? FRows[size_t(Row)] : nullptr;
}

const std::string& TLayerTable::RowName(int Row) const
{
  static const std::string none;
  return Row >= 1 && Row <= RowCount() ? FNames[size_t(Row)] : none;
}

void TLayerTable::SetRowName(int Row, const std::string& Name)
{
  if (Row >= 1 && Row <= RowCount())
    FNames[size_t(Row)] = Name;
}

bool TLayerTable::CellClick(int Column, int Row)
{
  TOblBufer* l = RowLayer(Row);
  if (!l)
    return false;
  switch (Column) {
  case ColCurrent: {
    if (IsCurrentRow(Row))
      return false;
    // The former current layer drops from state 1 to 2. With row 2 current, a click on row 4 gives
    // layer 2 state 2 and layer 4 state 1.
    if (TOblBufer* old = RowLayer(FNewTek)) {
      old->SostS = 2;
      if (FTmpTekslDostup)
        old->Dostup = false;
    }
    l->SostS = 1;
    l->Dostup = true;
    FNewTek = Row;
    return true;
  }
  case ColVisible:
    if (IsCurrentRow(Row))
      return false;
    l->SostS = l->SostS == 3 ? 2 : 3;
    return true;
  case ColActive:
    // While the switch is on, activity follows the current row, so single cells are locked.
    if (FTmpTekslDostup || IsCurrentRow(Row))
      return false;
    l->Dostup = !l->Dostup;
    return true;
  case ColColour: {
    TColor c = l->Color;
    if (!TDialogs::ColorDialog(c))
      return false;
    l->Color = c;
    return true;
  }
  default:
    return false;
  }
}

void TLayerTable::SetOnlyCurrentActive(bool Checked)
{
  // Clearing the switch makes every other row active; the mix of activity from before it was set
  // does not come back.
  FTmpTekslDostup = Checked;
  for (int r = 1; r <= RowCount(); ++r)
    if (!IsCurrentRow(r))
      FRows[size_t(r)]->Dostup = !Checked;
}

bool TLayerTable::InactiveButtonsEnabled() const
{
  // Skips entry 0, whose null pointer the test would dereference.
  return std::any_of(FRows.begin() + 1, FRows.end(), [](const TOblBufer* l) { return !l->Dostup; });
}

void TLayerTable::SetInactiveState(uint8_t State)
{
  for (int r = 1; r <= RowCount(); ++r)
    if (!FRows[size_t(r)]->Dostup)
      FRows[size_t(r)]->SostS = State;
}

int TLayerTable::AddLayer()
{
  TOblWid& v = View();
  // The count includes layer 0, so 255 still allows layer 255 and 256 is refused. Layers marked
  // for deletion count too: with a view count of 6 and one row deleted, the new name ends in 6 but
  // its row is 5.
  const int number = v.Count();
  if (number > MaxUserLayers) {
    TDialogs2D::MsgDlg(
        TranslateFmt("Новый слой не создан: в виде может быть не больше %d слоев", TFormatArgs{MaxUserLayers}));
    return 0;
  }
  const std::string name = TranslateText("Слой") + std::to_string(number);
  TOblBufer* l = v.AddS(number, name, !FTmpTekslDostup);
  l->NewSl = true;
  l->Color = FNewColour;
  l->SostS = 2;
  FRows.push_back(l);
  FNames.push_back(name);
  return RowCount();
}

bool TLayerTable::DeleteRow(int Row)
{
  TOblBufer* l = RowLayer(Row);
  if (!l)
    return false;
  if (IsCurrentRow(Row)) {
    TDialogs2D::MsgDlg(TranslateText("Текущий слой нельзя удалять"));
    return false;
  }
  if (Row == 1) {
    TDialogs2D::MsgDlg(TranslateText("Первый слой удалять нельзя"));
    return false;
  }
  if (HoldsElements(*l)) {
    TDialogs2D::MsgDlg(TranslateText("Слой нельзя удалять, он содержит информацию"));
    return false;
  }
  // The layer stays in the view, so Cancel can restore its state by index.
  l->SostS = 0;
  FRows.erase(FRows.begin() + Row);
  FNames.erase(FNames.begin() + Row);
  // Rows below the erased one move up: with row 5 current, deleting row 3 makes it row 4.
  if (FNewTek > Row)
    --FNewTek;
  return true;
}

void TLayerTable::Accept(bool& OnlyCurrentActive)
{
  TOblWid& v = View();
  // Runs from the end so that a removal does not shift indices still to be visited. DeleteRow has
  // already dropped these layers from FRows, so the naming loop below meets no removed layer.
  for (int i = v.Count() - 1; i >= 1; --i)
    if (v.Items(i)->SostS == 0)
      v.DelS(i);
  OnlyCurrentActive = FTmpTekslDostup;
  for (int r = 1; r <= RowCount(); ++r)
    FRows[size_t(r)]->ImjS = FNames[size_t(r)];
  for (int i = 1; i < v.Count() && i <= MaxUserLayers; ++i) {
    TOblBufer* l = v.Items(i);
    l->NewSl = false;
    l->Nomsl = uint16_t(i);
    FModel.OblSloi[size_t(i)] = l;
    l->New_Color(TPColor{l->Color, true});
  }
}

void TLayerTable::Cancel()
{
  TOblWid& v = View();
  // New layers were added after the existing ones, so once they are gone index i matches
  // FOldSost[i] again. Names need no restoring, as only Accept writes them to existing layers.
  for (int i = v.Count() - 1; i >= 1; --i)
    if (v.Items(i)->NewSl)
      v.DelS(i);
  for (int i = 1; i < v.Count() && i < int(FOldSost.size()); ++i) {
    TOblBufer* l = v.Items(i);
    const TOldParam& o = FOldSost[size_t(i)];
    l->Color = o.Color;
    l->SostS = o.SostS;
    l->Dostup = o.Dostup;
  }
}

std::vector<std::string> SeparationLayerNames(const TDraftModel& Model)
{
  std::vector<std::string> names;
  // The first null slot ends the list.
  for (size_t i = 1; i < Model.OblSloi.size() && Model.OblSloi[i]; ++i)
    names.push_back(Model.OblSloi[i]->ImjS);
  return names;
}
