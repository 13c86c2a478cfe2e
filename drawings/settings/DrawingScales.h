// The table that picks the scale of a part drawing from the largest overall size of
// the object: rows of (largest size, scale) in ascending order of size, kept in the
// drawing options of every setting set as the element "Scopes".
#pragma once

#include <pugixml.hpp>

#include <vector>

struct TMstbItem {
  double MaxGab = 0; // millimetres: the row applies up to this size
  double Mstb = 0;   // 0.5 draws at half size
};

class TMstbList {
public:
  // A new list is empty; the stored form always fills it (see LoadFrom).
  TMstbList() = default;

  std::vector<TMstbItem> Items;
  double Koef = 300.0;

  // The 29 rows 200 .. 3000 in steps of 100, each scaled Koef / size (Koef back at 300).
  void FillDefaults();
  void SortList();
  void Add(double MaxGab, double Mstb) { Items.push_back({MaxGab, Mstb}); }

  // An element without rows gives the default rows, whatever Koef it held.
  void LoadFrom(const pugi::xml_node& Node);
  void SaveTo(pugi::xml_node Node) const;

  // The scale for an object of this largest size under the switches of the active set
  // of the drawing settings (fixed scale or the table), rounded to 3 decimals.
  double GetMstbDrawing(double MaxGabarit) const;
  // The table's rows aside: AKoef / MaxGabarit unrounded; MaxGabarit must not be 0.
  static double CalcMstbDrawing(double MaxGabarit, double AKoef) { return AKoef / MaxGabarit; }

  // The scale table's own lookup, given the two switches.
  double PickMstb(double MaxGabarit, bool AutoMstb, double FixedMstb) const;
};

// Value + 0.00001 rounded to three decimals, the rounding every stored scale gets.
double RoundScale3(double Value);
