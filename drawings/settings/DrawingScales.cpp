/*
 * Fills, loads, saves and searches the table that turns an object's largest size into a drawing
 * scale. The lookup takes the first row large enough, so both ways of filling the table end by
 * sorting it. Which switches apply comes from the active setting set, not from the list that is
 * asked.
 */
#include "drawings/settings/DrawingScales.h"
#include "drawings/settings/DrawingSettingsKeys.h"

#include "drawings/settings/CreateDrawingsParams.h"
#include "settings/SettingsValues.h"

#include <algorithm>
#include <cmath>

// The small addend lifts values lying just under a half step: 0.062495 becomes 62.505 thousandths
// and gives 0.063, not 0.062.
double RoundScale3(double Value) { return std::round((Value + 0.00001) * 1000.0) / 1000.0; }

void TMstbList::FillDefaults()
{
  Items.clear();
  Koef = 300.0;
  for (int n = 2; n <= 30; ++n) {
    const double gab = 100.0 * n;
    Add(gab, RoundScale3(Koef / gab));
  }
  SortList();
}

void TMstbList::SortList()
{
  // Sizes closer than the tolerance count as one; their order is of no account.
  std::stable_sort(Items.begin(), Items.end(),
                   [](const TMstbItem& A, const TMstbItem& B) { return A.MaxGab < B.MaxGab - 0.001; });
}

void TMstbList::LoadFrom(const pugi::xml_node& Node)
{
  Items.clear();
  Koef = ReadSettingFloat(Node, "Koef", 300.0);
  for (pugi::xml_node row = Node.child("Scope"); row; row = row.next_sibling("Scope"))
    Add(ReadSettingFloat(row, "Dimension", 0.0), ReadSettingFloat(row, "Scope_mstb", 0.0));
  if (Items.empty())
    FillDefaults();
  SortList();
}

void TMstbList::SaveTo(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  WriteSettingFloat(Node, "Koef", Koef);
  for (const TMstbItem& item : Items) {
    pugi::xml_node row = Node.append_child("Scope");
    WriteSettingFloat(row, "Dimension", item.MaxGab);
    WriteSettingFloat(row, "Scope_mstb", item.Mstb);
  }
}

double TMstbList::PickMstb(double MaxGabarit, bool AutoMstb, double FixedMstb) const
{
  double result = FixedMstb;
  if (AutoMstb && !Items.empty()) {
    // Sizes beyond the last row keep its scale: with the default rows 750 takes row 800 and gives
    // 0.375, while 5000 gives 0.1. An empty table leaves the fixed scale.
    result = Items.back().Mstb;
    for (const TMstbItem& item : Items)
      if (item.MaxGab >= MaxGabarit) {
        result = item.Mstb;
        break;
      }
  }
  return RoundScale3(result);
}

double TMstbList::GetMstbDrawing(double MaxGabarit) const
{
  // The switches belong to the set in force, whichever list is asked.
  const TCreateDrawingsParamsDrawing& drawing = ActiveSet().Drawing;
  return PickMstb(MaxGabarit, drawing.AutoMstbDraw, drawing.MstbDrawing);
}
