// The fastener and furniture-item databases of the older generation of the system and
// their conversion: the legacy fastener parameter file (groups of entries by legacy
// type, each a name, a code and an array of numbers), the legacy furniture-items file,
// and the importer that turns an entry into a parametric fastener definition, imports
// whole databases into the parametric library "Fasteners.config", or builds an entry's
// holes and bodies as a fitting model. Writing one entry as a model file of its own needs
// an OpenGL control for its picture: ImportFastener in widgets/. Nothing is written in the
// legacy formats.
#pragma once

#include "furniture/FurnitureModel.h"
#include "platform/Exception.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TParamFastener;
class TFurnArticle;
class T3DObjectList;
class TMvrFileReader;

// A misuse of the legacy lists (an index outside them).
KD_DECLARE_EXCEPTION(EFastenerImportError, Exception);

// The legacy types: 1 L-angles ... 13 double connectors.
constexpr int LegacyFastenerTypeCount = 13;
// The number of values an entry of the type carries (2 for an unknown type).
int LegacyParamCount(int TipKr);
// The program's group name of the type; empty for an unknown type.
std::string LegacyGroupName(int TipKr);
// The parametric kind a type converts into; pftNone for the piano hinges and unknown types.
TParamFastType LegacyParamKind(int TipKr);

// One legacy fastener entry.
class TParamKrepej {
public:
  // Type -1: no legacy type.
  TParamKrepej() : TParamKrepej(-1) {}
  explicit TParamKrepej(int Tip);

  // The type's count of values, all 0; the axis length 2.
  void SetMasParam(int Tip);

  std::string imj; // name
  std::string kod; // code
  double DlOsi = 2.0;
  int32_t TipKr = -1;
  int32_t IndKr = 0;
  std::vector<double> MasParam;
  // The number of values; MasParam holds as many.
  int MasCount() const { return static_cast<int>(MasParam.size()); }
};

// One group of the legacy database: the entries of one type.
class TTipKrepej {
public:
  explicit TTipKrepej(int ATipKr = 0) : TipKr(ATipKr) {}

  int Count() const { return static_cast<int>(Items.size()); }
  void AllClear() { Items.clear(); }
  // The entry at TekIndex; EFastenerImportError when there is none.
  TParamKrepej& GetCurrentParamKrepej() const;

  int32_t TipKr;
  int32_t TekIndex = -1;
  double DlOsi = 2.0;
  std::string UslImjKr;
  int32_t ParamKrFunc = 0;
  bool EsRazmer = true;
  // A group the user added.
  bool New = false;
  std::vector<std::unique_ptr<TParamKrepej>> Items;
};

// The whole legacy fastener database.
class TSpisokKrepej {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TTipKrepej& Items(int Index) const { return *FItems.at(static_cast<size_t>(Index)); }

  // Reads the legacy fastener parameter file. False for a missing file, an unknown
  // header or 10 groups or fewer (the list is then emptied); a file cut short, or a
  // count larger than the bytes left can hold, raises EReadError naming the file.
  bool LoadKrepejDat(const std::string& FileName);
  // A new empty group of the type, named by the table.
  TTipKrepej& Add(int Tip, double DlOsi);
  // The group at TekIndexGr (1-based); EFastenerImportError when there is none.
  TTipKrepej& GetCurrentKrepej() const;
  // The group's axis length goes into the entry.
  static TParamKrepej& GetTekKrepeg(TTipKrepej& Group, TParamKrepej& Entry);
  // The last group of the type; nullptr when none.
  TTipKrepej* GetKrepegTipKr(int Tip) const;
  // Every group is empty.
  bool Pusto() const;
  void AllClear() { FItems.clear(); }

  int32_t TekIndexGr = 1;
  bool ReadOnly = false;
  bool EsFile = true;
  bool EsBazaMat = true;

private:
  std::vector<std::unique_ptr<TTipKrepej>> FItems;
};

// One legacy furniture item.
struct TFurnSh {
  std::string Nam;
  std::string Kod;
  int32_t Tip = 0;
  std::vector<double> MasParam;
  int Count() const { return static_cast<int>(MasParam.size()); }
};

// The items of one category.
class TListFurnSh {
public:
  // A record with an empty name, or with a count outside 1..100, is stored as the
  // default record (no name or code, Tip 0, one value 0).
  void Add(const TFurnSh& Rec);
  int Count() const { return static_cast<int>(FItems.size()); }
  TFurnSh& Items(int Index) { return FItems.at(static_cast<size_t>(Index)); }
  const TFurnSh& Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }

private:
  std::vector<TFurnSh> FItems;
};

// The legacy furniture-items database: thirteen lists by category.
class TFurnReader {
public:
  static constexpr int ListCount = 13;

  // An empty file, or a missing one, gives false; an unknown version reads nothing and
  // gives true. A file cut short raises EReadError naming the file.
  bool LoadMavShFurnDat(const std::string& FileName);

  TListFurnSh& List(int Index) { return FLists.at(static_cast<size_t>(Index)); }
  const TListFurnSh& List(int Index) const { return FLists.at(static_cast<size_t>(Index)); }
  TListFurnSh& ListRuka() { return FLists[0]; }
  TListFurnSh& ListNoga() { return FLists[1]; }
  TListFurnSh& ListPodves() { return FLists[2]; }
  TListFurnSh& ListPodpat() { return FLists[3]; }
  TListFurnSh& ListStanga() { return FLists[4]; }
  TListFurnSh& ListPodswet() { return FLists[5]; }
  TListFurnSh& ListZamok() { return FLists[6]; }
  TListFurnSh& ListPlanka() { return FLists[7]; }
  TListFurnSh& ListProfil() { return FLists[8]; }
  TListFurnSh& ListNapr() { return FLists[9]; }
  TListFurnSh& ListKomplKupe() { return FLists[10]; }
  TListFurnSh& ListStanDer() { return FLists[11]; }
  TListFurnSh& ListLift() { return FLists[12]; }

  // The list of a current-form Tip; -1 when no list takes it.
  static int ListOfTip(int Tip);

private:
  void Normalize(bool CurrentForm);

  std::array<TListFurnSh, ListCount> FLists;
};

class TFastenerImporter {
public:
  // A new parametric fastener of the entry, owned by the caller; nullptr for a type
  // without a conversion and for an entry with fewer values than its conversion reads.
  static std::unique_ptr<TParamFastener> ConvertParamFastener(const TParamKrepej& Src);
  // Handles only: a cabinet handle (Tip 1) or a knob (Tip 2); nullptr otherwise.
  static std::unique_ptr<TParamFastener> ConvertParamFurn(const TFurnSh& Src);
  // Builds the entry's holes and bodies into Dest and sets the article's fastener data;
  // false, building nothing, for a type without a model or a first value below 0.001.
  bool ConvertFastener(TFurnArticle& Article, const TParamKrepej& Src, T3DObjectList& Dest) const;

  // Import a legacy database into DestFolder + "Fasteners.config". With AppendToBase
  // the library there is read first (one that exists but cannot be read is kept as it
  // is: the save raises EFCreateError). A legacy file that is refused writes nothing;
  // one cut short raises EReadError and writes nothing either.
  void ImportFastenerBase(const std::string& FileName, bool AppendToBase) const;
  void ImportFurnitureBase(const std::string& FileName, bool AppendToBase) const;

  // Stored with a trailing path delimiter.
  const std::string& DestFolder() const { return FDestFolder; }
  void SetDestFolder(const std::string& Value);
  // Set for the conversion of sheet models: dowels then keep their depth position.
  bool LDWMode = false;

  // The library file the bases are imported into.
  std::string LibraryFile() const { return FDestFolder + "Fasteners.config"; }

private:
  std::string FDestFolder;
};
