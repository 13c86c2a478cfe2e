/*
 * Describes the columns that the editor of each parametric fastener kind shows, and reads and
 * writes the sizes behind them. Short table rows are turned into columns with translated hints;
 * the resulting kind records are built once, on the first lookup, and then handed out as shared
 * constants. A column's field name leads to a value through the object's property table: the
 * search ignores letter case, and reading or writing a name it does not find raises an error.
 */
#include "fastenerlib/ParamFastColumns.h"

#include "persistence/PropertyTable.h"
#include "services/Localization.h"
#include "services/TextCase.h"

#include <map>

// The hint is built around the caption, not the field, so the user reads the name seen in the
// grid: caption "H1", field "h1", kind 2 gives "При H1 < 0 ..." and allows the minus sign. A kind
// other than 1 or 2 leaves the hint empty and Negative false.
TFastParamColumn MakeFastParamColumn(const std::string& Caption, const std::string& Field, int HintKind)
{
  TFastParamColumn c;
  c.Caption = Caption;
  c.Field = Field;
  if (HintKind == 1)
    c.Hint = TranslateFmt("При %s = 0 соответствующие отверстия не формируются", Caption);
  else if (HintKind == 2) {
    c.Hint = TranslateFmt("При %s < 0 формируется сквозное отверстие", Caption);
    c.Negative = true;
  }
  return c;
}

namespace {

// One column in its compact form, holding pointers to string literals; a null Hint keeps the one
// the kind produced.
struct TColumnRow {
  const char* Caption;
  const char* Field;
  int HintKind;
  bool Negative;
  const char* Hint; // replaces the hint of the kind
};

std::vector<TFastParamColumn> Columns(std::initializer_list<TColumnRow> Rows)
{
  std::vector<TFastParamColumn> cols;
  for (const TColumnRow& r : Rows) {
    // The column is made from its hint kind first, because the row then adds to it or overrides
    // it. Negative = false in a row does not take away the minus sign that kind 2 has granted.
    TFastParamColumn c = MakeFastParamColumn(r.Caption, r.Field, r.HintKind);
    if (r.Negative)
      c.Negative = true;
    if (r.Hint)
      c.Hint = TranslateText(r.Hint);
    cols.push_back(std::move(c));
  }
  return cols;
}

// Shared by both hinge kinds, so a change here reaches both. Y1 has no hint of its own but accepts
// a minus sign, hence kind 0 with Negative set.
std::vector<TFastParamColumn> HingeColumns()
{
  return Columns({{"D", "D", 1, false, nullptr},
                  {"H", "H", 2, false, nullptr},
                  {"Y", "Y", 1, false, nullptr},
                  {"D1", "D1", 1, false, nullptr},
                  {"H1", "H1", 2, false, nullptr},
                  {"Y1", "Y1", 0, true, nullptr},
                  {"A1", "A1", 1, false, nullptr},
                  {"D2", "D2", 1, false, nullptr},
                  {"H2", "H2", 2, false, nullptr},
                  {"A2", "A2", 1, false, nullptr},
                  {"X1", "X1", 1, false, nullptr},
                  {"X2", "X2", 1, false, nullptr},
                  {"X3", "X3", 1, false, nullptr},
                  {"D3", "D3", 1, false, nullptr},
                  {"H3", "H3", 2, false, nullptr}});
}

// Built on first use: the hints are translated then, after the program chose its language.
std::map<TParamFastType, TFastKindEditorInfo> MakeKinds()
{
  std::map<TParamFastType, TFastKindEditorInfo> kinds;
  // Returns a reference into the map so that a caller can set the rarer options after the columns.
  // Map nodes do not move when further kinds are added, and adding a type twice would overwrite
  // the first entry.
  auto add = [&](TParamFastType type, const char* picture, std::vector<TFastParamColumn> cols) -> TFastKindEditorInfo& {
    TFastKindEditorInfo& k = kinds[type];
    k.Type = type;
    k.Picture = picture;
    k.Columns = std::move(cols);
    return k;
  };
  add(pftScrew, "SCREW", Columns({{"D1", "d1", 0, false, nullptr}, {"D2", "d2", 1, false, nullptr},
                                  {"H", "h", 0, false, nullptr}}));
  // Caption and field may name different sizes: the column headed X works on X2, the one headed A
  // on A1.
  add(pftMiniFix, "MINIFIX",
      Columns({{"X", "X2", 0, false, nullptr}, {"D", "D", 1, false, nullptr}, {"H", "H", 1, false, nullptr},
               {"Y", "Y", 0, false, nullptr}, {"D1", "D1", 1, false, nullptr}, {"H1", "H1", 2, false, nullptr},
               {"D2", "D2", 1, false, nullptr}, {"H2", "H2", 2, false, nullptr}, {"A", "A1", 0, true, nullptr}}));
  add(pftPin, "PIN",
      Columns({{"D", "d", 0, false, nullptr},
               {"H", "h", 0, false, nullptr},
               {"H1", "h1", 0, false, "Если H1 = 0, то берется H1 = H/3"},
               {"H2", "h2", 0, false, "Если H2 = 0, то берется H2 = 2*H/3"},
               {"Y", "y", 0, false, "Если Y = 0, то шкант ставится посередине"}}));
  add(pftHinge, "HINGE", HingeColumns()).DefaultColWidth = 40;
  add(pftHinge180, "HINGE180", HingeColumns()).DefaultColWidth = 40;
  add(pftHole, "HOLE", Columns({{"D", "d", 0, false, nullptr}})).NameColumnCanBeEmpty = true;
  add(pftBlindHole, "BLINDHOLE", Columns({{"D", "d", 0, false, nullptr}, {"H", "h", 0, false, nullptr}}))
    .NameColumnCanBeEmpty = true;
  add(pftLCorner, "LCORNER",
      Columns({{"Отверстия первой пласти", "", 0, false, nullptr}, {"Отверстия второй пласти", "", 0, false, nullptr}}));
  add(pftShelfPin, "SHELFPIN",
      Columns({{"D", "D", 0, false, nullptr}, {"H", "H", 2, true, nullptr}, {"Y", "Y", 0, true, nullptr}}));
  add(pftDblMiniFix, "DBLMINIFIX",
      Columns({{"H", "h", 0, false, "При H = 0 сверлится только сквозное отверстие в средней панели"},
               {"D", "d", 1, false, nullptr},
               {"H2", "h2", 0, false, "При H2 = 0 эксцентрик ставится симметрично"},
               {"Y", "y", 0, false, nullptr},
               {"X", "x", 0, false, "При x = 0 эксцентрик ставится симметрично"},
               {"D1", "d1", 1, false, nullptr},
               {"H1", "h1", 1, false, nullptr},
               {"A", "a", 0, false, nullptr}}));
  add(pftKnobHandle, "KNOBHANDLE", Columns({{"D", "d", 0, false, nullptr}, {"D1", "d1", 0, false, nullptr}}));
  add(pftCabHandle, "CABINETHANDLE",
      Columns({{"D", "d", 0, false, nullptr}, {"D1", "d1", 0, false, nullptr}, {"A", "l", 0, false, nullptr}}));
  return kinds;
}

} // namespace

const TFastKindEditorInfo* FastKindEditorInfo(TParamFastType Type)
{
  // Initialised once, at the first call, so hints keep the language in force at that moment. The
  // pointers handed out stay valid until the program ends.
  static const std::map<TParamFastType, TFastKindEditorInfo> kinds = MakeKinds();
  auto it = kinds.find(Type);
  return it == kinds.end() ? nullptr : &it->second;
}

// Kept apart from the table of kinds: its type is pftHole too, and the map holds a single entry
// per type, already taken by the plain hole with its one column.
const TFastKindEditorInfo& LCornerHolesEditorInfo()
{
  static const TFastKindEditorInfo info = [] {
    TFastKindEditorInfo k;
    k.Type = pftHole;
    k.HideNameColumn = true;
    k.TopPanelHidden = true;
    k.Columns = Columns({{"x", "x", 0, true, nullptr}, {"y", "y", 0, true, nullptr}, {"d", "d", 0, false, nullptr},
                         {"h", "h", 2, false, nullptr}});
    return k;
  }();
  return info;
}

const TPropertyInfo* FindFloatProperty(const TPersistentObject& Obj, const std::string& Name)
{
  for (const TPropertyInfo* p : Obj.ClassInfo().AllProperties())
    if (p->Kind == pkFloat && SameText(p->Name, Name))
      return p;
  return nullptr;
}

namespace {

// The throwing form of the search, so that the getter and the setter report a missing size in the
// same words.
const TPropertyInfo& NeedFloatProperty(const TPersistentObject& Obj, const std::string& Name)
{
  const TPropertyInfo* p = FindFloatProperty(Obj, Name);
  if (!p)
    throw EFastenerEditorError("The fastener " + Obj.ClassInfo().Name() + " has no size " + Name);
  return *p;
}

} // namespace

double GetFloatProperty(const TPersistentObject& Obj, const std::string& Name)
{
  return NeedFloatProperty(Obj, Name).GetFloat(Obj);
}

void SetFloatProperty(TPersistentObject& Obj, const std::string& Name, double Value)
{
  const TPropertyInfo& p = NeedFloatProperty(Obj, Name);
  // A property can be found and still have no setter; calling the empty one must be avoided, so
  // this case gets its own message.
  if (!p.SetFloat)
    throw EFastenerEditorError("The size " + Name + " of " + Obj.ClassInfo().Name() + " is read-only");
  p.SetFloat(Obj, Value);
}
