/*
 * Builds the column list of each kind of table from constant default tables and merges the user's
 * stored choices into it. A kind's constructor hands its table to the base class and calls Init,
 * which turns the rows into owned items with translated headers. LoadFrom starts from those
 * defaults again, takes over the stored order, headers, visibility and widths, and puts back the
 * defaults the file does not list; SaveTo writes the result. The remaining methods answer
 * questions about the list, either by plain position or counting visible columns alone, where an
 * item may span several sub-columns. Items are held by pointer, so a reference to one survives
 * growth and reordering of the list.
 */
#include "drawings/settings/ColumnFormats.h"
#include "drawings/settings/DrawingSettingsKeys.h"

#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/DrawingError.h"
#include "services/Localization.h"
#include "settings/SettingsValues.h"

#include <algorithm>
#include <array>

namespace {

// Indexed by the enum's value, so the order must follow TOutInfoColumnType exactly. The names are
// written to settings files as UID: changing one makes LoadFrom raise an error on files that hold
// the old name. A name left out still compiles and leaves a null pointer at the end of the array,
// while one too many does not compile.
constexpr std::array<const char*, OutInfoColumnTypeCount> ColumnNames = {
    "ctNumber",          "ctDescription",       "ctUserProperty1",   "ctUserProperty2",   "ctUserProperty3",
    "actPosition",       "actName",             "actDetail",         "actArticul",        "actCount",
    "actCountInProduc",  "octPosition",         "octName",           "octDetail",         "octMaterial",
    "octArticul",        "octThickness",        "octCount",          "octCountInProduc",  "octZagotovka",
    "octDetalBezOblic",  "octGotovayaDetal",    "octPaz",            "octOblicovkeL1Art", "octOblicovkaL1",
    "octOblicovkeL2Art", "octOblicovkaL2",      "octOblicovkeW1Art", "octOblicovkaW1",    "octOblicovkeW2Art",
    "octOblicovkaW2",    "octOblicovkaLLWW",    "octPlasticTop",     "octPlasticTopArt",  "octPlasticBottom",
    "octPlasticBottomArt", "octOrient",         "gctObozn",          "gctNil",            "bctPosition",
    "bctMaterial",       "bctArticul",          "bctSign",           "bctThickness",      "bctLength",
    "bctWidth",          "bctOverhung",         "bctButtType",       "bctClipPanel",      "bctCutIndex",
    "bctCount",          "pctPosition",         "pctMaterial",       "pctArticul",        "pctThickness",
};

using D = TOutInfoColumnDef;

// The fields are caption, suffix, column, visible, format, rows, sub-columns and width. Row order
// gives each item its default Index. The suffix tells apart headers that share a caption:
// "Артикул" stands for the panel itself and for four bands, and version 1 files are matched by the
// whole header.
constexpr D PanelColumns[] = {
    {"№", "", ctNumber, false, cfInt, 1, 1, 0},
    {"Поз.", "", octPosition, true, cfString, 1, 1, 0},
    {"Наименование", "", octName, true, cfString, 1, 1, 0},
    {"Код детали", "", octDetail, false, cfString, 1, 1, 0},
    {"Материал", "", octMaterial, false, cfString, 1, 1, 0},
    {"Артикул", "", octArticul, false, cfString, 1, 1, 0},
    {"Толщина", "", octThickness, false, cfFloat, 1, 1, 0},
    {"Кол-во", "", octCount, true, cfInt, 1, 1, 0},
    {"Заготовка", "", octZagotovka, true, cfFloat, 2, 2, 0},
    {"Деталь без облиц.", "", octDetalBezOblic, true, cfFloat, 2, 2, 0},
    {"Готовая деталь", "", octGotovayaDetal, true, cfFloat, 2, 2, 0},
    {"Паз", "", octPaz, true, cfString, 1, 1, 0},
    {"Артикул", "[L1]", octOblicovkeL1Art, false, cfString, 1, 1, 0},
    {"Обозначение", "[L1]", octOblicovkaL1, true, cfString, 1, 1, 0},
    {"Артикул", "[L2]", octOblicovkeL2Art, false, cfString, 1, 1, 0},
    {"Обозначение", "[L2]", octOblicovkaL2, true, cfString, 1, 1, 0},
    {"Артикул", "[W1]", octOblicovkeW1Art, false, cfString, 1, 1, 0},
    {"Обозначение", "[W1]", octOblicovkaW1, true, cfString, 1, 1, 0},
    {"Артикул", "[W2]", octOblicovkeW2Art, false, cfString, 1, 1, 0},
    {"Обозначение", "[W2]", octOblicovkaW2, true, cfString, 1, 1, 0},
    {"Облицовка", "[LLWW]", octOblicovkaLLWW, false, cfString, 1, 1, 0},
    {"Пластик (лицевая)", "", octPlasticTop, false, cfString, 1, 1, 0},
    {"Пластик (лицевая) Арт.", "", octPlasticTopArt, false, cfString, 1, 1, 0},
    {"Пластик (нелицевая)", "", octPlasticBottom, false, cfString, 1, 1, 0},
    {"Пластик (нелицевая) Арт.", "", octPlasticBottomArt, false, cfString, 1, 1, 0},
    {"Ориентация", "", octOrient, false, cfString, 1, 1, 0},
    {"Свойство1", "", ctUserProperty1, false, cfString, 1, 1, 0},
    {"Свойство2", "", ctUserProperty2, false, cfString, 1, 1, 0},
    {"Свойство3", "", ctUserProperty3, false, cfString, 1, 1, 0},
    {"Примечание", "", ctDescription, true, cfString, 1, 1, 0},
};

// The panel columns as an assembly drawing of a block lists them: one column for all
// four bands instead of four, and no finished sizes, grooves or notes.
constexpr std::array<D, std::size(PanelColumns)> AssemblyOnBlockColumns = [] {
  // Evaluated at compile time from the panel table, so a column added there also appears here, at
  // the same place and with the visibility given there.
  std::array<D, std::size(PanelColumns)> columns{};
  for (size_t i = 0; i < columns.size(); ++i) {
    columns[i] = PanelColumns[i];
    // Columns are hidden instead of removed, which lets a stored format switch them on again. Of
    // the twelve columns visible for panels eight are hidden and one is shown, leaving five:
    // position, name, count, blank size and the joint band column.
    switch (columns[i].Column) {
    case octDetalBezOblic:
    case octGotovayaDetal:
    case octPaz:
    case octOblicovkaL1:
    case octOblicovkaL2:
    case octOblicovkaW1:
    case octOblicovkaW2:
    case ctDescription:
      columns[i].Visible = false;
      break;
    case octOblicovkaLLWW:
      columns[i].Visible = true;
      break;
    default:
      break;
    }
  }
  return columns;
}();

// Uses the act column types where panels use the oct ones, but shares ctNumber, ctDescription and
// the user properties with them.
constexpr D AssemblyColumns[] = {
    {"№", "", ctNumber, false, cfInt, 1, 1, 0},
    {"Поз.", "", actPosition, true, cfString, 1, 1, 0},
    {"Наименование", "", actName, true, cfString, 1, 1, 0},
    {"Код детали", "", actDetail, false, cfString, 1, 1, 0},
    {"Артикул", "", actArticul, false, cfString, 1, 1, 0},
    {"Кол-во", "", actCount, true, cfInt, 1, 1, 0},
    {"Свойство1", "", ctUserProperty1, false, cfString, 1, 1, 0},
    {"Свойство2", "", ctUserProperty2, false, cfString, 1, 1, 0},
    {"Свойство3", "", ctUserProperty3, false, cfString, 1, 1, 0},
    {"Примечание", "", ctDescription, true, cfString, 1, 1, 0},
};

// Two rows share gctNil. LoadFrom still fills both, because a matched default leaves the search
// list: the first stored gctNil takes "Ф-т", the second takes "Зона". ItemByColumn(gctNil) returns
// whichever comes first in the list.
constexpr D GOSTColumns[] = {
    {"Ф-т", "", gctNil, true, cfNone, 1, 1, 0},
    {"Зона", "", gctNil, true, cfNone, 1, 1, 0},
    {"Поз.", "", octPosition, true, cfNone, 1, 1, 0},
    {"Обозначение", "", gctObozn, true, cfNone, 1, 1, 0},
    {"Наименование", "", octName, true, cfNone, 1, 1, 0},
    {"Кол-во", "", octCount, true, cfNone, 1, 1, 0},
    {"Примеч.", "", ctDescription, true, cfNone, 1, 1, 0},
};

// The one table here with default widths other than 0 (automatic). The visible columns add up to
// 65 + 19 + 15 + 11 + 14 = 124 mm; showing the three hidden ones adds 15 + 11 + 13 and gives 163.
constexpr D ButtsColumns[] = {
    {"Наименование облиц.", "", bctMaterial, true, cfNone, 1, 1, 65},
    {"Обозн.", "", bctSign, true, cfNone, 1, 1, 19},
    {"Толщина", "", bctThickness, true, cfNone, 1, 1, 15},
    {"Ширина", "", bctWidth, false, cfNone, 1, 1, 15},
    {"Свес", "", bctOverhung, false, cfNone, 1, 1, 11},
    {"Лента", "", bctButtType, false, cfNone, 1, 1, 13},
    {"Подрез", "", bctClipPanel, true, cfNone, 1, 1, 11},
    {"Отрез", "", bctCutIndex, true, cfNone, 1, 1, 14},
};

// Unlike the table above, this one has typed formats, automatic widths and columns for position,
// article, count and length.
constexpr D SpecifButtsColumns[] = {
    {"№", "", ctNumber, false, cfInt, 1, 1, 0},
    {"Поз.", "", bctPosition, true, cfString, 1, 1, 0},
    {"Наименование облиц.", "", bctMaterial, false, cfString, 1, 1, 0},
    {"Артикул", "", bctArticul, false, cfString, 1, 1, 0},
    {"Обозн.", "", bctSign, true, cfString, 1, 1, 0},
    {"Кол-во", "", bctCount, true, cfInt, 1, 1, 0},
    {"Длина", "", bctLength, true, cfFloat, 1, 1, 0},
    {"Ширина", "", bctWidth, true, cfFloat, 1, 1, 0},
    {"Толщина", "", bctThickness, true, cfFloat, 1, 1, 0},
    {"Примечание", "", ctDescription, true, cfString, 1, 1, 0},
};

// No number column is listed here, not even a hidden one; AddNumberColumn can put one in front.
constexpr D PlasticsColumns[] = {
    {"Поз.", "", pctPosition, true, cfString, 1, 1, 0},
    {"Материал", "", pctMaterial, true, cfString, 1, 1, 0},
    {"Артикул", "", pctArticul, true, cfString, 1, 1, 0},
    {"Толщина", "", pctThickness, true, cfFloat, 1, 1, 0},
};

// The last two items span two sub-columns and two header rows. With the defaults, VisibleCount
// gives 6, VisibleColCount 4 + 2 + 2 = 8 and MaxRowCount 2.
constexpr D PanelDeliveryColumns[] = {
    {"Поз.", "", octPosition, true, cfString, 1, 1, 0},
    {"Материал", "", octMaterial, true, cfString, 1, 1, 0},
    {"Наименование", "", octName, true, cfString, 1, 1, 0},
    {"Код детали", "", octDetail, true, cfString, 1, 1, 0},
    {"Количество", "", octCountInProduc, true, cfInt, 2, 2, 0},
    {"Готовая деталь", "", octGotovayaDetal, true, cfFloat, 2, 2, 0},
};

// The hidden number column adds nothing to the counts: three visible items give 1 + 1 + 2 = 4
// sub-columns.
constexpr D AssemblyDeliveryColumns[] = {
    {"№", "", ctNumber, false, cfInt, 1, 1, 0},
    {"Поз.", "", actPosition, true, cfString, 1, 1, 0},
    {"Наименование", "", actName, true, cfString, 1, 1, 0},
    {"Количество", "", actCountInProduc, true, cfInt, 2, 2, 0},
};

constexpr D HierarchyBlockColumns[] = {
    {"Наименование", "", actName, true, cfString, 1, 1, 0},
};

// Copies just the properties a user may change. Header, format, spans and Index stay those of the
// default, so a stored file cannot bring back a header in another language or an outdated format.
void CopyStored(const TOutInfoFormatItem& From, TOutInfoFormatItem& To)
{
  To.ShortCaption = From.ShortCaption;
  To.SetWidth(From.Width());
  To.Visible = From.Visible;
  To.isHideEmpty = From.isHideEmpty;
}

} // namespace

// The value is used as an index without a check, so Column must be one of the enum's values.
const char* ColumnTypeName(TOutInfoColumnType Column) { return ColumnNames[size_t(Column)]; }

// A linear, case-sensitive search whose position in the array is the enum value. Column keeps its
// old value when the name is not found.
bool ColumnTypeByName(const std::string& Name, TOutInfoColumnType& Column)
{
  const auto at = std::find(ColumnNames.begin(), ColumnNames.end(), Name);
  if (at == ColumnNames.end())
    return false;
  Column = TOutInfoColumnType(at - ColumnNames.begin());
  return true;
}

// The list must be cleared first: AddNew takes Index from the current count, and LoadFrom later
// relies on Index being the default position.
void TOutInfoFormat::Init()
{
  FItems.clear();
  for (const TOutInfoColumnDef& def : FDefaults) {
    TOutInfoFormatItem& item = AddNew();
    // The suffix is added after translation, so the translator sees one caption for all bands:
    // "Артикул" and "[L1]" give "Артикул[L1]" when the caption is left as it is.
    item.CaptionOrig = TranslateText(def.Caption) + def.Suffix;
    item.Column = def.Column;
    item.Visible = def.Visible;
    item.ColFormat = def.Format;
    item.RowCount = def.Rows;
    item.ColCount = def.Cols;
    item.SetWidth(def.Width);
  }
}

// Width 0 means automatic. Other modes leave the widths alone.
void TOutInfoFormat::SetPreviewParams(TDrawingMode Mode)
{
  if (Mode == TDrawingMode::dmContourEditor)
    for (auto& item : FItems)
      item->SetWidth(0);
}

// Gives null outside the list. The method is const, yet the item it returns may be changed.
TOutInfoFormatItem* TOutInfoFormat::Item(int Index) const
{
  return Index >= 0 && Index < Count() ? FItems[size_t(Index)].get() : nullptr;
}

// The returned reference stays valid while the list grows, because the vector holds pointers and
// the item itself does not move.
TOutInfoFormatItem& TOutInfoFormat::AddNew()
{
  FItems.push_back(std::make_unique<TOutInfoFormatItem>());
  FItems.back()->Index = Count() - 1;
  return *FItems.back();
}

// An index outside the list is moved to the nearer end. Every item is renumbered, since those
// after the new one have shifted.
TOutInfoFormatItem& TOutInfoFormat::InsertNew(int Index)
{
  Index = std::clamp(Index, 0, Count());
  auto at = FItems.insert(FItems.begin() + Index, std::make_unique<TOutInfoFormatItem>());
  for (int i = 0; i < Count(); ++i)
    FItems[size_t(i)]->Index = i;
  // The iterator is still good here: renumbering changes the items and not the vector.
  return **at;
}

// Goes in front, so every other column's Index grows by one. Width and header stay at the item's
// own defaults, automatic and unshortened.
void TOutInfoFormat::AddNumberColumn(bool Visible)
{
  TOutInfoFormatItem& item = InsertNew(0);
  item.CaptionOrig = TranslateText("№");
  item.Column = ctNumber;
  item.ColFormat = cfInt;
  item.Visible = Visible;
}

// Removes whatever stands first without looking at its type, so it undoes AddNumberColumn as long
// as the order has not changed since. An empty list is left as it is.
void TOutInfoFormat::DeleteNumberColumn() { Delete(0); }

void TOutInfoFormat::Delete(int Index)
{
  if (Index >= 0 && Index < Count())
    FItems.erase(FItems.begin() + Index);
}

// Makes deep copies, so the two formats can then be edited apart. Source must be another object,
// because this list is cleared before Source is read. FDefaults is not taken over: a later Init
// gives this object's own defaults.
void TOutInfoFormat::Assign(const TOutInfoFormat& Source)
{
  FItems.clear();
  for (const auto& item : Source.FItems) {
    FItems.push_back(std::make_unique<TOutInfoFormatItem>(*item));
    // Emptiness belongs to the table last filled with the source format, not to the format itself.
    FItems.back()->isEmpty = false;
  }
}

// Compares the full translated header, suffix included, and not the user's short one.
TOutInfoFormatItem* TOutInfoFormat::ItemByCaption(const std::string& Caption) const
{
  for (const auto& item : FItems)
    if (item->CaptionOrig == Caption)
      return item.get();
  return nullptr;
}

TOutInfoFormatItem* TOutInfoFormat::ItemByColumn(TOutInfoColumnType Column) const
{
  for (const auto& item : FItems)
    if (item->Column == Column)
      return item.get();
  return nullptr;
}

int TOutInfoFormat::VisibleCount() const
{
  return int(std::count_if(FItems.begin(), FItems.end(), [](const auto& item) { return item->Visible; }));
}

// Index goes down at visible items alone, because the visibility test comes first. With a hidden
// item followed by two visible ones, Index 1 passes the first visible item, reaches 0 and returns
// the second. A negative Index finds nothing.
TOutInfoFormatItem* TOutInfoFormat::VisibleItem(int Index) const
{
  for (const auto& item : FItems)
    if (item->Visible && Index-- == 0)
      return item.get();
  return nullptr;
}

// Counts sub-columns, leaving out visible items that the table filler found empty.
int TOutInfoFormat::VisibleColCount() const
{
  int count = 0;
  for (const auto& item : FItems)
    if (item->Visible && !item->isEmpty)
      count += item->ColCount;
  return count;
}

// Subtracts the span of each visible item until Index falls inside one. With spans 1, 1, 2 and
// Index 3 the remainder goes 3, 2, 1, and 1 is below 2, so the third item is returned; Index 4
// gives null.
TOutInfoFormatItem* TOutInfoFormat::VisibleColItem(int Index) const
{
  if (Index < 0)
    return nullptr;
  for (const auto& item : FItems) {
    if (!item->Visible)
      continue;
    if (Index < item->ColCount)
      return item.get();
    Index -= item->ColCount;
  }
  return nullptr;
}

// Gives 0 when no column is visible.
int TOutInfoFormat::MaxRowCount() const
{
  int rows = 0;
  for (const auto& item : FItems)
    if (item->Visible)
      rows = std::max(rows, item->RowCount);
  return rows;
}

// Asks for the set of the current drawing mode, which may load the settings file on first use.
// Without a set the answer is 0, the automatic width.
double TOutInfoFormat::GetAutoWidth(double Value)
{
  const TCreateDrawingsParamsSet* set = CreateDrawingsParams().ActiveSet();
  return set && set->Shtamp.NeedWriteToFormat() ? Value : 0;
}

// VisibleIndex numbers the visible items from 0 without gaps. Action may change the item but must
// not add or delete columns, because the loop is walking the list.
void TOutInfoFormat::DoAction(const std::function<void(TOutInfoFormatItem& Item, int VisibleIndex)>& Action) const
{
  int visible = 0;
  for (const auto& item : FItems)
    if (item->Visible)
      Action(*item, visible++);
}

// A missing or zero FormatVersion keeps the plain defaults. Otherwise each stored item looks for
// its default, takes it out of the work list and appends it to the result, so the file decides the
// order.
void TOutInfoFormat::LoadFrom(const pugi::xml_node& Node)
{
  Init();
  const int version = ReadSettingInt32(Node, "FormatVersion", 0);
  if (version <= 0)
    return;
  std::vector<std::unique_ptr<TOutInfoFormatItem>> work = std::move(FItems);
  std::vector<std::unique_ptr<TOutInfoFormatItem>> result;
  const size_t defaults = work.size();
  for (pugi::xml_node node = Node.child("Item"); node; node = node.next_sibling("Item")) {
    TOutInfoFormatItem stored;
    if (node.child("UID")) {
      std::string uid = ReadSettingString(node, "UID", "");
      // Two former names now stand for one shared column type; without this step files that hold
      // them would be refused as unknown.
      if (uid == "octDescription" || uid == "actDescription")
        uid = "ctDescription";
      if (!ColumnTypeByName(uid, stored.Column))
        throw EDrawingError("Invalid property element: " + uid);
    }
    stored.CaptionOrig = ReadSettingString(node, "Caption", "");
    stored.ShortCaption = ReadSettingString(node, "ShortCaption", "");
    stored.Visible = ReadSettingBool(node, "Visible", true);
    stored.isHideEmpty = ReadSettingBool(node, "isHideEmpty", false);
    stored.SetWidth(ReadSettingFloat(node, "Width", 0.0));
    // Version 1 knew its columns by their (translated) headers only.
    const auto match = std::find_if(work.begin(), work.end(), [&](const auto& item) {
      return version > 1 ? item->Column == stored.Column
                         : !stored.CaptionOrig.empty() && item->CaptionOrig == stored.CaptionOrig;
    });
    // Reached by a column this kind no longer has, and by a second entry for a column already
    // taken, since the first one removed it from the work list.
    if (match == work.end())
      continue;
    CopyStored(stored, **match);
    result.push_back(std::move(*match));
    work.erase(match);
  }
  // Columns the file did not list return at their default places. Taken from the
  // first on: from the last, a file that matched nothing would get its defaults back
  // in a shuffled order instead of as they are.
  for (auto& item : work) {
    // The limit keeps the insertion inside the list while it is still short. Say the defaults are
    // A, B, C, D with Index 0 to 3 and the file lists D, B: A goes in at 0, giving A, D, B, then C
    // goes in at 2, giving A, D, C, B.
    const size_t at = std::min(size_t(std::max(item->Index, 0)), result.size());
    result.insert(result.begin() + std::ptrdiff_t(at), std::move(item));
  }
  FItems = std::move(result);
  // Each default is moved over once, either by a match or by the loop above, so the counts agree;
  // a difference would mean a damaged list and brings the defaults back.
  if (FItems.size() != defaults)
    Init();
}

// Old elements are removed first, so saving twice into one node does not double the list. The full
// header is not written: version 2 finds columns by UID, and the order of the Item elements is the
// column order.
void TOutInfoFormat::SaveTo(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  WriteSettingInt(Node, "FormatVersion", 2);
  for (const auto& item : FItems) {
    pugi::xml_node node = Node.append_child("Item");
    WriteSettingString(node, "UID", ColumnTypeName(item->Column));
    WriteSettingString(node, "ShortCaption", item->ShortCaption);
    WriteSettingBool(node, "Visible", item->Visible);
    WriteSettingBool(node, "isHideEmpty", item->isHideEmpty);
    WriteSettingFloat(node, "Width", item->Width());
  }
}

// Init is virtual and runs in the body of the kind's own constructor, once the base has stored the
// defaults. The base keeps a view of the table and no copy, so the table must live as long as the
// program, as the constants above do. Copying a format goes through the base copy constructor and
// does not run this.
#define KD_OUT_INFO_FORMAT_DEFAULTS(Name, Columns)                                                                    \
  Name::Name() : TOutInfoFormat(Columns) { Init(); }

KD_OUT_INFO_FORMAT_DEFAULTS(TOutInfoFormatPanel, PanelColumns)
KD_OUT_INFO_FORMAT_DEFAULTS(TOutInfoFormatAssembly, AssemblyColumns)
KD_OUT_INFO_FORMAT_DEFAULTS(TOutInfoFormatGOST, GOSTColumns)
KD_OUT_INFO_FORMAT_DEFAULTS(TOutInfoFormatButts, ButtsColumns)
KD_OUT_INFO_FORMAT_DEFAULTS(TOutInfoFormatSpecifButts, SpecifButtsColumns)
KD_OUT_INFO_FORMAT_DEFAULTS(TOutInfoFormatPlastics, PlasticsColumns)
KD_OUT_INFO_FORMAT_DEFAULTS(TOutInfoFormatPanelDeliveryList, PanelDeliveryColumns)
KD_OUT_INFO_FORMAT_DEFAULTS(TOutInfoFormatAssemblyDeliveryList, AssemblyDeliveryColumns)
KD_OUT_INFO_FORMAT_DEFAULTS(TOutInfoFormatHierarchyBlock, HierarchyBlockColumns)
KD_OUT_INFO_FORMAT_DEFAULTS(TOutInfoFormatAssemblyOnBlock, AssemblyOnBlockColumns)
