/*
 * Reads two legacy binary files, one of fastener groups and one of furniture items, and converts
 * their entries into fasteners of the parametric library. Each import runs in one order: load the
 * legacy file, open or start the library, convert entry by entry into groups, then save. Loading
 * also brings older layouts to one shape, because conversion picks values by fixed position. A
 * loader that returns false ends the import before the library is touched.
 */
#include "fastenerlib/FastenerImport.h"

#include "furniture/ParamFastenerKinds.h"
#include "furniture/ParamFastenerLibrary.h"
#include "furniture/ParamHinges.h"
#include "persistence/MvrStream.h"
#include "persistence/Variant.h"
#include "services/Localization.h"
#include "settings/MaterialName.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

struct TLegacyType {
  const char* Name;
  int ParamCount;
  TParamFastType Kind;
};

// The position is the type number less one, so type 7 is the seventh row. ConvertedCount and the
// cases of ConvertParamFastener use the same numbers; reordering rows here would pair entries with
// the wrong conversion.
constexpr TLegacyType LegacyTypes[LegacyFastenerTypeCount] = {
    {"Уголки", 12, pftLCorner},
    {"Евровинты", 4, pftScrew},
    {"Полкодержатели", 3, pftShelfPin},
    {"Шканты", 4, pftPin},
    {"Шурупы", 4, pftScrew},
    {"Гвозди", 4, pftScrew},
    {"Стяжки", 7, pftMiniFix},
    {"Отверстия сквозные", 2, pftHole},
    {"Отверстия глухие", 2, pftBlindHole},
    {"Петли дверные", 12, pftHinge},
    {"Стяжки Blum", 6, pftMiniFix},
    {"Петли рояльные", 1, pftNone},
    {"Стяжки двойные", 5, pftDblMiniFix},
};

const TLegacyType* LegacyType(int Tip)
{
  // Types count from 1; zero, negative and too large numbers give nullptr, which the lookups below
  // turn into their defaults.
  return Tip >= 1 && Tip <= LegacyFastenerTypeCount ? &LegacyTypes[Tip - 1] : nullptr;
}

// How many values each conversion reads (its highest index + 1); 0: no conversion.
constexpr int ConvertedCount[LegacyFastenerTypeCount + 1] = {0, 12, 4, 3, 2, 2, 2, 7, 2, 2, 12, 6, 0, 5};

const char* const KrepejHeaders[] = {"Параметры крепежа МАВОР(2)", "Параметры крепежа МАВОР(3)",
                                     "Параметры крепежа МАВОР(4)", "Параметры крепежа МАВОР(5)"};

// Fixed sizes of the legacy records, the least bytes a counted item can take.
constexpr int64_t CountedStringSize = 256;
// 520 bytes: two strings, the unused integer and the value count. The values themselves are left
// out because an entry may have none.
constexpr int64_t KrepejEntryMinSize = 2 * CountedStringSize + 4 + 4;
// 277 bytes: type, flag, name, DlOsi, current index and entry count, for a group without entries.
constexpr int64_t KrepejGroupMinSize = 4 + 1 + CountedStringSize + 8 + 4 + 4;
// 600 bytes, and not just a minimum: the old record stores all ten doubles whatever its own count
// says.
constexpr int64_t FurnShOldSize = 2 * CountedStringSize + 4 + 4 + 10 * 8;

bool FileIsMissing(const std::string& FileName)
{
  // The error_code overload does not throw, so a path that cannot be examined counts as missing,
  // and so does a folder.
  std::error_code ec;
  return !std::filesystem::is_regular_file(FileName, ec);
}

// Neither accessor checks the index; the converters compare the value count with what they read
// before calling them.
double M(const TParamKrepej& Src, int Index) { return Src.MasParam[static_cast<size_t>(Index)]; }
double F(const TFurnSh& Src, int Index) { return Src.MasParam[static_cast<size_t>(Index)]; }

void AddPlaneHole(TParamFastGroup* Group, double X, double D, double H)
{
  // The cast holds just for a group whose AddNew makes hole fasteners, as the corner's two plane
  // groups must.
  auto* hole = static_cast<THoleFastener*>(Group->AddNew());
  hole->x = X;
  hole->d = D;
  hole->h = H;
}

// Would also cut a longer record, so callers test for a short one first.
void ResizeWithZeros(TFurnSh& Rec, int Count) { Rec.MasParam.resize(static_cast<size_t>(Count), 0.0); }

// The library group of the name and kind, made when missing.
TParamFastGroup* ImportGroup(TParamFastDB& DB, const std::string& Name, TParamFastType Kind)
{
  TParamFastGroup* group = DB.FindGroup(Name, Kind);
  return group ? group : DB.AddGroup(Kind, Name);
}

// A fastener the group holds already is dropped. Like the group's own new entries the
// fastener's path is the group's name, so that the chooser finds it there.
void AddToGroup(TParamFastGroup& Group, std::unique_ptr<TParamFastener> Fast)
{
  if (!Fast)
    return;
  Fast->SetPath(Group.Name());
  if (!Group.FindDuplicate(*Fast))
    Group.Add(std::move(Fast));
}

} // namespace

int LegacyParamCount(int TipKr)
{
  const TLegacyType* t = LegacyType(TipKr);
  // An unknown type still gets two values, so its entries can be read through even though no
  // conversion takes them.
  return t ? t->ParamCount : 2;
}

std::string LegacyGroupName(int TipKr)
{
  const TLegacyType* t = LegacyType(TipKr);
  return t ? t->Name : std::string();
}

TParamFastType LegacyParamKind(int TipKr)
{
  const TLegacyType* t = LegacyType(TipKr);
  return t ? t->Kind : pftNone;
}

// --- the legacy entries and groups ------------------------------------------------------

TParamKrepej::TParamKrepej(int Tip) { SetMasParam(Tip); }

void TParamKrepej::SetMasParam(int Tip)
{
  TipKr = Tip;
  DlOsi = 2.0;
  // The type alone fixes the number of values, all zero at first; values a file lacks therefore
  // stay zero.
  MasParam.assign(static_cast<size_t>(LegacyParamCount(Tip)), 0.0);
}

TParamKrepej& TTipKrepej::GetCurrentParamKrepej() const
{
  // TekIndex counts from 0 and is -1 in a group without a choice, which raises here just like an
  // index past the end.
  if (TekIndex < 0 || TekIndex >= Count())
    throw EFastenerImportError(TranslateFmt("Недопустимый индекс параметров крепежа: %s", UslImjKr));
  return *Items[static_cast<size_t>(TekIndex)];
}

TTipKrepej& TSpisokKrepej::Add(int Tip, double DlOsi)
{
  auto group = std::make_unique<TTipKrepej>(Tip);
  group->UslImjKr = LegacyGroupName(Tip);
  group->DlOsi = DlOsi;
  group->TekIndex = -1;
  FItems.push_back(std::move(group));
  // Groups are held by pointer, so the returned reference survives later additions to the list.
  return *FItems.back();
}

TTipKrepej& TSpisokKrepej::GetCurrentKrepej() const
{
  // Unlike the entry index, the group index counts from 1, hence the subtraction below.
  if (TekIndexGr < 1 || TekIndexGr > Count())
    throw EFastenerImportError(TranslateText("Недопустимый индекс группы крепежей"));
  return *FItems[static_cast<size_t>(TekIndexGr - 1)];
}

TParamKrepej& TSpisokKrepej::GetTekKrepeg(TTipKrepej& Group, TParamKrepej& Entry)
{
  // Loading leaves an entry at the default DlOsi of 2.0; the group's value reaches it here,
  // written into the entry itself and not into a copy.
  Entry.DlOsi = Group.DlOsi;
  return Entry;
}

TTipKrepej* TSpisokKrepej::GetKrepegTipKr(int Tip) const
{
  // Searched from the end: when several groups share a type, the last one is returned, so a user's
  // group wins over the built-in one before it.
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
    if ((*it)->TipKr == Tip)
      return it->get();
  return nullptr;
}

bool TSpisokKrepej::Pusto() const
{
  // Counting groups would not do, since loading pads the list with empty ones.
  for (const auto& group : FItems)
    if (group->Count() > 0)
      return false;
  return true;
}

bool TSpisokKrepej::LoadKrepejDat(const std::string& FileName)
{
  // A missing file leaves the groups already loaded in place. Once the file exists they are
  // cleared before its header is checked, so a refused file leaves EsFile true and the list
  // without them.
  EsFile = false;
  if (FileIsMissing(FileName))
    return false;
  AllClear();
  EsFile = true;
  return ReadFileNamed(FileName, [&] {
    TMvrFileReader reader(FileName);
    const std::string header = reader.ReadShortString();
    int version = 0;
    // The array position gives the version: the first header is version 2, the last version 5. No
    // match leaves 0, which refuses the file.
    for (int v = 0; v < 4; ++v)
      if (header == KrepejHeaders[v])
        version = v + 2;
    if (version == 0)
      return false;
    const int32_t groupCount = reader.ReadInteger();
    // Ten groups or fewer are refused before anything is read from them.
    if (groupCount <= 10)
      return false;
    reader.CheckCount(groupCount, KrepejGroupMinSize);

    std::vector<std::unique_ptr<TTipKrepej>> usersGroups;
    for (int i = 1; i <= groupCount; ++i) {
      auto group = std::make_unique<TTipKrepej>(reader.ReadInteger());
      group->New = reader.ReadBoolean();
      group->UslImjKr = reader.ReadShortString();
      group->DlOsi = reader.ReadDouble();
      group->TekIndex = reader.ReadInteger();
      const int32_t entryCount = reader.ReadInteger();
      reader.CheckCount(entryCount, KrepejEntryMinSize);
      for (int e = 0; e < entryCount; ++e) {
        auto entry = std::make_unique<TParamKrepej>(group->TipKr);
        entry->imj = reader.ReadShortString();
        entry->kod = reader.ReadShortString();
        reader.ReadInteger(); // no meaning kept
        const int32_t valueCount = reader.ReadInteger();
        reader.CheckCount(valueCount, 8);
        for (int k = 0; k < valueCount; ++k) {
          // Every stored value is read, even those beyond the type's count, or the next entry
          // would start at the wrong byte. With 6 stored values for type 3, the first 3 are kept.
          const double value = reader.ReadDouble();
          if (k < entry->MasCount())
            entry->MasParam[static_cast<size_t>(k)] = value;
        }
        // Fills zero sizes of hinges. m[1] and m[4] later become A1 and A2, m[7] and m[9] the
        // diameters D1 and D2: with m[1] = 48 and m[7] = 0, m[7] becomes 2, while m[1] = 0 leaves
        // it at 0.
        if (group->TipKr == 10) {
          std::vector<double>& m = entry->MasParam;
          if (m[6] == 0)
            m[6] = 12;
          if (m[1] != 0 && m[7] == 0)
            m[7] = 2;
          if (m[4] != 0 && m[9] == 0)
            m[9] = 2;
        }
        entry->IndKr = e;
        group->Items.push_back(std::move(entry));
      }
      // An empty group has no current entry; an index past the end falls back to the first, so 5
      // in a group of 3 becomes 0.
      if (group->Count() == 0)
        group->TekIndex = -1;
      else if (group->TekIndex >= group->Count())
        group->TekIndex = 0;
      // User groups wait aside so that the built-in ones keep consecutive places at the front,
      // whatever their order in the file.
      if (group->New)
        usersGroups.push_back(std::move(group));
      else
        FItems.push_back(std::move(group));
      // Version 2 gets an empty type 12 group after its eleventh group. A file of 11 built-in
      // groups then has 12, and the padding below adds type 13.
      if (version == 2 && i == 11)
        Add(12, 2.0);
    }
    // The new group's type is its place in the list, which fits because user groups are not
    // appended yet.
    while (Count() < LegacyFastenerTypeCount)
      Add(Count() + 1, 2.0);
    for (auto& group : usersGroups)
      FItems.push_back(std::move(group));
    return true;
  });
}

// --- the legacy furniture items ---------------------------------------------------------

void TListFurnSh::Add(const TFurnSh& Rec)
{
  // A record without a name or with a value count outside 1 to 100 is replaced by a blank one with
  // a single zero, not skipped, so the records after it keep their indexes.
  if (Rec.Nam.empty() || Rec.Count() < 1 || Rec.Count() > 100) {
    TFurnSh empty;
    empty.MasParam.assign(1, 0.0);
    FItems.push_back(std::move(empty));
  } else
    FItems.push_back(Rec);
}

int TFurnReader::ListOfTip(int Tip)
{
  static constexpr struct {
    int Low, High;
  } Ranges[ListCount] = {{1, 9},   {10, 19}, {20, 29}, {30, 39}, {40, 49}, {50, 59},   {60, 65},
                         {66, 69}, {70, 79}, {80, 89}, {90, 99}, {100, 100}, {105, 110}};
  // The result is the list index: 72 falls in 70 to 79 and gives 8. Numbers in the gaps, such as 0
  // or 102, give -1.
  for (int i = 0; i < ListCount; ++i)
    if (Tip >= Ranges[i].Low && Tip <= Ranges[i].High)
      return i;
  return -1;
}

bool TFurnReader::LoadMavShFurnDat(const std::string& FileName)
{
  if (FileIsMissing(FileName))
    return false;
  return ReadFileNamed(FileName, [&] {
    TMvrFileReader reader(FileName);
    // An empty file is turned away before the version is read from it.
    if (reader.Stream()->GetSize() == 0)
      return false;
    const int32_t version = reader.ReadInteger();
    bool currentForm = false;
    if (version == 5210 || version == 5211 || version == 5212) {
      // In the old form the list is given by the block's place in the file, not by the record's
      // type as in the newer form.
      const int lists = version == 5210 ? 4 : 6;
      for (int l = 0; l < lists; ++l) {
        const int32_t count = reader.ReadInteger();
        reader.CheckCount(count, FurnShOldSize);
        for (int i = 0; i < count; ++i) {
          TFurnSh rec;
          rec.Nam = reader.ReadShortString();
          rec.Kod = reader.ReadShortString();
          rec.Tip = reader.ReadInteger();
          const int32_t kol = reader.ReadInteger();
          double values[10];
          reader.ReadDoubleArray(values);
          // The old record keeps ten values, of which the first Kol count.
          if (kol >= 1 && kol <= 10)
            rec.MasParam.assign(values, values + kol);
          else if (kol > 10 && kol <= 100) {
            // With kol = 25 the ten stored values are followed by 15 zeros. A kol outside 1 to 100
            // leaves no values, and Add puts a blank record in its place.
            rec.MasParam.assign(values, values + 10);
            rec.MasParam.resize(static_cast<size_t>(kol), 0.0);
          }
          FLists[l].Add(rec);
        }
      }
    } else if (version == 5300 || version == 5310 || version == 5400) {
      currentForm = true;
      // The newer form has no record count; records follow each other to the end of the file.
      while (!reader.Eof()) {
        TFurnSh rec;
        rec.Nam = reader.ReadShortString();
        rec.Kod = reader.ReadShortString();
        rec.Tip = reader.ReadInteger();
        const int32_t count = reader.ReadInteger();
        reader.CheckCount(count, 8);
        for (int k = 0; k < count; ++k)
          rec.MasParam.push_back(reader.ReadDouble());
        // Looked up after the whole record is read, so one of an unknown type is dropped without
        // disturbing the next.
        const int list = ListOfTip(rec.Tip);
        if (list >= 0)
          FLists[list].Add(rec);
      }
    } else
      return true;
    Normalize(currentForm);
    return true;
  });
}

void TFurnReader::Normalize(bool CurrentForm)
{
  // These steps apply to the newer form alone; the ones after the block apply to both.
  if (CurrentForm) {
    for (int i = 0; i < ListNoga().Count(); ++i) {
      TFurnSh& r = ListNoga().Items(i);
      // Must run before the padding to 11 further down: a record read with 11 values grows to 13,
      // while a shorter one ends at 11.
      if (r.Count() == 11) {
        r.MasParam.push_back(1.0);
        r.MasParam.push_back(0.0);
      }
    }
    for (int i = 0; i < ListPodves().Count(); ++i)
      if (ListPodves().Items(i).Count() <= 10)
        ResizeWithZeros(ListPodves().Items(i), 11);
    for (int i = 0; i < ListPodpat().Count(); ++i)
      if (ListPodpat().Items(i).Count() < 4)
        ResizeWithZeros(ListPodpat().Items(i), 4);
    for (int i = 0; i < ListProfil().Count(); ++i)
      if (ListProfil().Items(i).Tip == 73)
        ListProfil().Items(i).Tip = 72;
  }
  for (int i = 0; i < ListNoga().Count(); ++i)
    if (ListNoga().Items(i).Count() <= 10)
      ResizeWithZeros(ListNoga().Items(i), 11);
  for (int i = 0; i < ListProfil().Count(); ++i)
    if (ListProfil().Items(i).Count() == 6)
      ListProfil().Items(i).MasParam.push_back(0.0);
  for (int i = 0; i < ListRuka().Count(); ++i) {
    TFurnSh& r = ListRuka().Items(i);
    // Two values gain a copy of the first in third place: {10, 96} becomes {10, 96, 10, 0}. Three
    // values keep their third, and a single one gets zeros. ConvertParamFurn needs at least three
    // values for this type.
    if (r.Tip == 1 && r.Count() < 4) {
      const int old = r.Count();
      const double v2 = old == 2 ? r.MasParam[0] : old > 2 ? r.MasParam[2] : 0.0;
      ResizeWithZeros(r, 4);
      r.MasParam[2] = v2;
      r.MasParam[3] = 0;
    } else if (r.Tip == 2 && r.Count() == 1)
      r.MasParam.push_back(r.MasParam[0]);
    else if (r.Tip == 4 && r.Count() == 3)
      r.MasParam.push_back(0.0);
  }
}

// --- conversion ---------------------------------------------------------------------------

void TFastenerImporter::SetDestFolder(const std::string& Value)
{
  FDestFolder = Value;
  // LibraryFile and the folder creation work from this value; an empty folder stays empty instead
  // of turning into the root "/".
  if (!FDestFolder.empty() && FDestFolder.back() != '/')
    FDestFolder += '/';
}

std::unique_ptr<TParamFastener> TFastenerImporter::ConvertParamFastener(const TParamKrepej& Src)
{
  const int tip = Src.TipKr;
  // The one guard for all the cases below, which index the values unchecked. Type 12 has no
  // conversion and always ends here.
  if (tip < 1 || tip > LegacyFastenerTypeCount || ConvertedCount[tip] == 0 || Src.MasCount() < ConvertedCount[tip])
    return nullptr;
  const TParamKrepej& m = Src;
  std::unique_ptr<TParamFastener> result;
  switch (tip) {
  case 1: {
    auto f = std::make_unique<TLCornerFastener>();
    AddPlaneHole(f->Plane1Holes(), M(m, 3), M(m, 4), M(m, 5));
    AddPlaneHole(f->Plane1Holes(), M(m, 9), M(m, 10), M(m, 11));
    AddPlaneHole(f->Plane2Holes(), M(m, 0), M(m, 1), M(m, 2));
    AddPlaneHole(f->Plane2Holes(), M(m, 6), M(m, 7), M(m, 8));
    result = std::move(f);
    break;
  }
  case 2: {
    auto f = std::make_unique<TScrewFastener>();
    f->d1 = M(m, 0);
    // A nonzero fourth value adds itself and 16 more: 34 and 10 give 60, while 50 and 0 give 50.
    // The 0.001 tolerance treats rounding noise as zero.
    f->h = M(m, 1) + M(m, 3) + (std::abs(M(m, 3)) >= 0.001 ? 16 : 0);
    f->d2 = M(m, 2);
    result = std::move(f);
    break;
  }
  case 3: {
    auto f = std::make_unique<TShelfPinFastener>();
    f->d = M(m, 0);
    f->h = M(m, 1);
    f->y = M(m, 2);
    result = std::move(f);
    break;
  }
  case 4: {
    auto f = std::make_unique<TPinFastener>();
    f->d = M(m, 0);
    f->h = M(m, 1);
    // The length is split one to two: 30 gives 10 and 20.
    f->h1 = f->h / 3;
    f->h2 = 2 * f->h / 3;
    result = std::move(f);
    break;
  }
  case 5:
  case 6: {
    auto f = std::make_unique<TScrewFastener>();
    f->d1 = M(m, 0);
    if (tip == 6)
      f->d2 = M(m, 0);
    f->h = M(m, 1);
    result = std::move(f);
    break;
  }
  case 7: {
    auto f = std::make_unique<TMiniFixFastener>();
    f->D = M(m, 0);
    f->H = M(m, 1);
    f->D2 = M(m, 2);
    f->Y = M(m, 3);
    f->H2 = M(m, 4);
    f->D1 = M(m, 5);
    f->H1 = M(m, 6);
    f->A1 = 0;
    // x2 repeats the value used for H; type 11, which makes the same kind of fastener, sets it to
    // 0.
    f->x2 = M(m, 1);
    result = std::move(f);
    break;
  }
  case 8:
  case 9: {
    auto f = tip == 8 ? std::make_unique<THoleFastener>() : std::make_unique<TBlindHoleFastener>();
    f->d = M(m, 0);
    f->h = M(m, 1);
    // A name that only repeats the sizes stays automatic.
    std::string name = MakeMaterialName(m.imj, m.kod);
    // For d = 5 and h = 12 the compared text is "5" for a through hole and "5x12" for a blind one.
    // A cleared name lets the display follow the sizes if they are edited later.
    const std::string sizes = tip == 8 ? FloatToStr(f->d) : FloatToStr(f->d) + "x" + FloatToStr(f->h);
    if (name == sizes)
      name.clear();
    f->SetName(name);
    // Returns here because the common ending would set the full name again.
    return f;
  }
  case 10: {
    auto f = std::make_unique<THingeFastener>();
    f->D = M(m, 0);
    f->A1 = M(m, 1);
    f->Y1 = M(m, 2);
    f->Y = M(m, 3);
    f->A2 = M(m, 4);
    f->X2 = M(m, 5);
    // A value above 50 is stored as -1 instead of a size; 50 itself is kept.
    f->H = M(m, 6) > 50 ? -1 : M(m, 6);
    f->D1 = M(m, 7);
    f->H1 = M(m, 8);
    f->D2 = M(m, 9);
    f->H2 = M(m, 10);
    // The last value works as a switch: when nonzero, the third hole takes the diameter and depth
    // of the second, otherwise both are 0.
    const bool middle = std::abs(M(m, 11)) >= 0.001;
    f->D3 = middle ? M(m, 9) : 0;
    f->H3 = middle ? M(m, 10) : 0;
    f->X1 = 0;
    f->X3 = 0;
    result = std::move(f);
    break;
  }
  case 11: {
    auto f = std::make_unique<TMiniFixFastener>();
    f->D = M(m, 0);
    f->H = M(m, 1);
    f->Y = M(m, 2);
    f->H1 = M(m, 3);
    f->D1 = M(m, 4);
    f->A1 = M(m, 5);
    f->D2 = 0;
    f->H2 = 0;
    f->x2 = 0;
    result = std::move(f);
    break;
  }
  case 13: {
    auto f = std::make_unique<TDoubleMiniFixFastener>();
    f->D = M(m, 0);
    f->A = M(m, 1);
    // One legacy value serves as both A and H, and its half as H2 and x: 34 gives 17 for these
    // two.
    f->H = M(m, 1);
    f->D1 = M(m, 2);
    f->Y = M(m, 3);
    f->H1 = M(m, 4);
    f->H2 = f->H / 2;
    f->x = f->H / 2;
    result = std::move(f);
    break;
  }
  default:
    return nullptr;
  }
  result->SetName(MakeMaterialName(m.imj, m.kod));
  return result;
}

std::unique_ptr<TParamFastener> TFastenerImporter::ConvertParamFurn(const TFurnSh& Src)
{
  std::unique_ptr<TParamFastener> result;
  // Just types 1 and 2 have a conversion, each with its own least count; other records give
  // nullptr and the import passes over them.
  if (Src.Tip == 1 && Src.Count() >= 3) {
    auto f = std::make_unique<TCabinetHandle>();
    f->d = F(Src, 0);
    f->l = F(Src, 1);
    f->h = 16;
    f->d1 = F(Src, 2);
    result = std::move(f);
  } else if (Src.Tip == 2 && Src.Count() >= 2) {
    auto f = std::make_unique<TKnobHandle>();
    f->d = F(Src, 0);
    f->d1 = F(Src, 1);
    result = std::move(f);
  } else
    return nullptr;
  result->SetName(MakeMaterialName(Src.Nam, Src.Kod));
  return result;
}

namespace {

// The library the import goes into: the one there first when appending.
std::unique_ptr<TParamFastDB> ImportLibrary(const TFastenerImporter& Importer, bool AppendToBase)
{
  auto db = std::make_unique<TParamFastDB>();
  // Without AppendToBase the library starts empty, so what is saved at the end holds nothing but
  // the import.
  if (AppendToBase)
    db->LoadFromFile(Importer.LibraryFile());
  return db;
}

void SaveImportLibrary(const TFastenerImporter& Importer, const TParamFastDB& DB)
{
  std::error_code ec;
  // A folder that cannot be made does not raise here; the save is attempted all the same.
  std::filesystem::create_directories(Importer.DestFolder(), ec);
  DB.SaveToFile(Importer.LibraryFile());
}

} // namespace

void TFastenerImporter::ImportFastenerBase(const std::string& FileName, bool AppendToBase) const
{
  TSpisokKrepej legacy;
  // A refused file has nothing to import: the library stays as it is.
  if (!legacy.LoadKrepejDat(FileName))
    return;
  std::unique_ptr<TParamFastDB> db = ImportLibrary(*this, AppendToBase);
  for (int g = 0; g < legacy.Count(); ++g) {
    const TTipKrepej& group = legacy.Items(g);
    const TParamFastType kind = LegacyParamKind(group.TipKr);
    // Skipped before ImportGroup, or the library would gain a group that no entry can fill.
    if (kind == pftNone)
      continue;
    TParamFastGroup* dest = ImportGroup(*db, group.UslImjKr, kind);
    // An entry without a conversion arrives as null, which AddToGroup ignores.
    for (const auto& entry : group.Items)
      AddToGroup(*dest, ConvertParamFastener(*entry));
  }
  SaveImportLibrary(*this, *db);
}

void TFastenerImporter::ImportFurnitureBase(const std::string& FileName, bool AppendToBase) const
{
  TFurnReader legacy;
  if (!legacy.LoadMavShFurnDat(FileName))
    return;
  std::unique_ptr<TParamFastDB> db = ImportLibrary(*this, AppendToBase);
  for (int l = 0; l < TFurnReader::ListCount; ++l)
    for (int i = 0; i < legacy.List(l).Count(); ++i) {
      // All lists are walked, since the converter decides by the record's type and not by the list
      // holding it.
      std::unique_ptr<TParamFastener> fast = ConvertParamFurn(legacy.List(l).Items(i));
      if (!fast)
        continue;
      const std::string group =
          TranslateText(fast->FastType() == pftKnobHandle ? "Ручки-кнопки" : "Ручки-скобы");
      // The kind is read before the fastener is moved into the group; after the move the pointer
      // is empty.
      TParamFastGroup* dest = ImportGroup(*db, group, fast->FastType());
      AddToGroup(*dest, std::move(fast));
    }
  SaveImportLibrary(*this, *db);
}
