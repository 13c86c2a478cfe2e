/*
 * Edits masks, scale rows and material marks as plain data, handing scales and materials back only
 * on an explicit Apply or TakeOver. Scale rows stay as typed text between Show and Apply, so a
 * half-typed number survives until TypedNumber has to parse it. Materials live in two lists: the
 * working one holds the shown order and the current marks, the original one the order to go back
 * to. Sorting and moving both build a vector of old indices and let Reorder carry it out.
 */
#include "drawings/widgets/SettingsPresenters.h"

#include "draft2d/base/NumberTexts.h"
#include "services/Localization.h"
#include "services/NumberText.h"

#include <QString>

#include <algorithm>
#include <numeric>

namespace {

// The list in a new order: Order[i] is the old index of the new i-th entry.
void Reorder(TMaterials& List, const std::vector<int>& Order)
{
  // The entries are read from a copy, because the list is emptied before it is refilled.
  TMaterials copy;
  copy.AddList(List);
  List.Clear();
  for (int i : Order)
    List.Add(copy.Items(i));
}

std::vector<int> Identity(int Count)
{
  // A negative count gives an empty order instead of a huge size after the cast.
  std::vector<int> order(static_cast<size_t>(std::max(0, Count)));
  std::iota(order.begin(), order.end(), 0);
  return order;
}

bool& Mark(TDrawingMaterial& M, int Column)
{
  return Column == TOutputInfoPresenter::ColDrawing ? M.Drawing : M.Specific;
}

bool SameMask(const std::string& A, const std::string& B)
{
  // Comparing as QString folds the case of Cyrillic letters too, which a byte comparison of UTF-8
  // would not.
  return QString::fromStdString(A).compare(QString::fromStdString(B), Qt::CaseInsensitive) == 0;
}

} // namespace

bool TypedNumber(const std::string& Text, double& Value)
{
  const std::string_view t(Text);
  // Only spaces are trimmed: " 12 " gives first 1 and last 2, so the two characters "12" are
  // parsed. A blank text is refused before the length is computed.
  const size_t first = t.find_first_not_of(' ');
  if (first == std::string_view::npos)
    return false;
  const size_t last = t.find_last_not_of(' ');
  return TryTypedTextToFloat(t.substr(first, last - first + 1), Value);
}

double TypedScale(const std::string& Text)
{
  double value = 0;
  // Zero and negative numbers fall under the same limit as unreadable text, so "0" and "-5" both
  // give 0.1.
  if (!TypedNumber(Text, value) || value < 0.001)
    return 0.1;
  return value;
}

// --- Masks -----------------------------------------------------------------------------

bool TMaskListPresenter::Add(const std::string& Mask)
{
  EditedItem = false;
  if (Mask.empty())
    return false;
  for (const std::string& m : Masks)
    if (SameMask(m, Mask))
      return false;
  Masks.push_back(Mask);
  return true;
}

int TMaskListPresenter::Delete(int Selected)
{
  if (Selected < 0 || Selected >= static_cast<int>(Masks.size()))
    return Selected;
  Masks.erase(Masks.begin() + Selected);
  EditedItem = false;
  // Deleting row 3 selects row 2. Deleting row 0 selects nothing, even if other masks remain.
  return Selected > 0 ? Selected - 1 : -1;
}

std::string TMaskListPresenter::Click(int Row)
{
  if (Row < 0 || Row >= static_cast<int>(Masks.size()))
    return {};
  EditedItem = true;
  return Masks[static_cast<size_t>(Row)];
}

bool TMaskListPresenter::Enter(const std::string& Text, int Selected)
{
  if (EditedItem && Selected >= 0 && Selected < static_cast<int>(Masks.size())) {
    // EditedItem stays set, so another Enter replaces the same row again, and false leaves the
    // text in the field.
    Masks[static_cast<size_t>(Selected)] = Text;
    return false;
  }
  return Add(Text);
}

// --- Scales ----------------------------------------------------------------------------

TMstbListPresenter::TMstbListPresenter(const TMstbList& List) { Show(List); }

void TMstbListPresenter::Show(const TMstbList& List)
{
  Koef = FloatToStrNoZeros(List.Koef);
  Rows.clear();
  for (const TMstbItem& i : List.Items)
    Rows.emplace_back(FloatToStrNoZeros(i.MaxGab), FloatToStrNoZeros(i.Mstb));
  // There is always at least one row to type into, even for an empty list.
  if (Rows.empty())
    Rows.emplace_back();
}

int TMstbListPresenter::AddRow()
{
  Rows.emplace_back();
  return static_cast<int>(Rows.size()) - 1;
}

int TMstbListPresenter::DeleteRow(int Current)
{
  if (Rows.size() <= 1) {
    Rows.assign(1, TRow());
    return 0;
  }
  // An index out of range is clamped, so -1 deletes the first row. Deleting row 2 of three leaves
  // two rows and returns 1.
  const int row = std::clamp(Current, 0, static_cast<int>(Rows.size()) - 1);
  Rows.erase(Rows.begin() + row);
  return std::min(row, static_cast<int>(Rows.size()) - 1);
}

void TMstbListPresenter::Reset()
{
  TMstbList defaults;
  defaults.FillDefaults();
  Show(defaults);
}

bool TMstbListPresenter::Recalculate()
{
  double koef = 0;
  if (!TypedNumber(Koef, koef))
    return false;
  for (TRow& r : Rows) {
    double size = 0;
    // A zero size is skipped because it would be a divisor. With a coefficient of 50 a size of 500
    // gets the scale 0.1.
    if (TypedNumber(r.first, size) && size != 0)
      r.second = FloatToStrNoZeros(koef / size);
  }
  return true;
}

TMstbListPresenter::TApply TMstbListPresenter::Apply(TMstbList& List) const
{
  // Rows are collected in a local list, so a bad cell further down cannot leave the caller's list
  // half written. A blank row counts as incomplete too.
  TMstbList rows;
  for (const TRow& r : Rows) {
    double size = 0;
    double scale = 0;
    if (!TypedNumber(r.first, size) || !TypedNumber(r.second, scale))
      return apIncompleteRows;
    rows.Add(size, scale);
  }
  // A refused OK leaves the list as it was, so that a cancel afterwards loses nothing.
  double koef = 0;
  if (!TypedNumber(Koef, koef))
    return apNoKoef;
  rows.SortList();
  List.Items = rows.Items;
  List.Koef = koef;
  return apOk;
}

// --- Output choice ---------------------------------------------------------------------

TOutputInfoPresenter::TOutputInfoPresenter(const TMaterials& Materials)
{
  FOriginal.AddList(Materials);
  FWork.AddList(Materials);
}

void TOutputInfoPresenter::Arrange()
{
  // The marks must reach the original list before the working one is cleared, or the user's ticks
  // would be lost.
  if (FSort == 0) {
    // Back to the maker's order, with the marks as they are now.
    FOriginal.Synchronize(FWork);
    FWork.Clear();
    FWork.AddList(FOriginal);
    return;
  }
  // Indices are sorted rather than entries. The sort is stable, so equal names keep their present
  // order in both directions.
  std::vector<int> order = Identity(FWork.Count());
  std::stable_sort(order.begin(), order.end(), [this](int A, int B) {
    return FSort == 1 ? FWork.Items(A).Name < FWork.Items(B).Name : FWork.Items(B).Name < FWork.Items(A).Name;
  });
  Reorder(FWork, order);
}

void TOutputInfoPresenter::AdvanceSort()
{
  FSort = (FSort + 1) % 3;
  Arrange();
}

void TOutputInfoPresenter::Toggle(int Row, int Column)
{
  if (Row < 0 || Row >= FWork.Count() || (Column != ColDrawing && Column != ColSpecific))
    return;
  bool& mark = Mark(FWork.Items(Row), Column);
  mark = !mark;
}

void TOutputInfoPresenter::SetAll(int Column, bool Checked)
{
  for (int r = 0; r < FWork.Count(); ++r)
    Mark(FWork.Items(r), Column) = Checked;
}

bool TOutputInfoPresenter::AnyMarked(int Column) const
{
  for (int r = 0; r < FWork.Count(); ++r)
    if (Mark(FWork.Items(r), Column))
      return true;
  return false;
}

void TOutputInfoPresenter::Move(int From, int To)
{
  const int n = FWork.Count();
  if (From < 0 || From >= n || To < 0 || To >= n || From == To)
    return;
  std::vector<int> order = Identity(n);
  // To is the final position: moving 0 to 2 among four turns 0,1,2,3 into 1,2,3 and then 1,2,0,3.
  order.erase(order.begin() + From);
  order.insert(order.begin() + To, From);
  Reorder(FWork, order);
  // Unsorted, the order the user changed is the maker's own: the way back to it keeps it.
  if (FSort == 0 && FOriginal.Count() == n) {
    // With no sorting both lists share one order, so the same permutation fits both.
    FOriginal.Synchronize(FWork);
    Reorder(FOriginal, order);
  }
}

void TOutputInfoPresenter::TakeOver(TMaterials& Materials) const
{
  Materials.Clear();
  Materials.AddList(FWork);
}

std::string TOutputInfoPresenter::NameHeader() const
{
  std::string header = TranslateText("Материал");
  if (FSort != 0)
    header += " (" + TranslateText(FSort == 1 ? "По возрастанию" : "По убыванию") + ")";
  return header;
}
