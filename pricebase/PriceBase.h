// Price base: materials, operations and expenses, three bases sharing one layout. Each is
// a tree of groups with subgroups and priced records; groups and records can carry
// accompanying materials and operations. Also here: searching, editing the tree, the unit
// list for parameter codes and the price formulas of operations.
//
// The state the bases share (the current bases, the found group, the group counter,
// the formula sets and names, the part lists and order values of the current order,
// the multipliers, the units list, counters) lives in one TPriceBaseContext that its
// owner makes and hands to the bases; every element keeps a reference to it.
#pragma once

#include "draft2d/model/EstimateRecords.h"
#include "draft2d/model/LegacyTables.h"
#include "platform/Exception.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

KD_DECLARE_EXCEPTION(EPriceBaseError, Exception);

class TBaza;
class TDbfIII;
class TElGruppa;
class TGruppa;
class TKomplektOperacij;
class TPriceBaseContext;
class TZapisMaterial;
class TZapisOperacij;

// Element kinds (tip).
inline constexpr int32_t tipGruppa = 1;
inline constexpr int32_t tipMaterial = 2;
inline constexpr int32_t tipOperacij = 3;

// A list that owns its items, addressed by position from 0.
template <class T>
class TOwnList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  T& Items(int Index) const { return *FItems[size_t(Index)]; }
  T& Add(std::unique_ptr<T> Item)
  {
    FItems.push_back(std::move(Item));
    return *FItems.back();
  }
  T& Insert(int Index, std::unique_ptr<T> Item)
  {
    return **FItems.insert(FItems.begin() + Index, std::move(Item));
  }
  // The position of Item, -1 when it is not in the list.
  int IndexOf(const T* Item) const
  {
    for (size_t i = 0; i < FItems.size(); ++i)
      if (FItems[i].get() == Item)
        return static_cast<int>(i);
    return -1;
  }
  void Delete(int Index) { FItems.erase(FItems.begin() + Index); }
  // Takes the item out of the list and hands it over.
  std::unique_ptr<T> Extract(int Index)
  {
    std::unique_ptr<T> item = std::move(FItems[size_t(Index)]);
    FItems.erase(FItems.begin() + Index);
    return item;
  }
  void AllClear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<T>> FItems;
};

// What a formula sums for a name: the material and operation sets of an estimate.
class IFormulaSet {
public:
  virtual ~IFormulaSet() = default;
  virtual double Summa(const std::string& Name) const = 0;
};

// A set of materials: the accompanying materials of a group or record, or the
// materials of an estimate. It owns its entries; lookups go to the current bases of
// its context.
class TKomplektMaterial : public TOwnList<TZapisMaterial>, public IFormulaSet {
public:
  explicit TKomplektMaterial(TPriceBaseContext& Context) : FContext(&Context) {}
  TPriceBaseContext& Context() const { return *FContext; }

  // With a code the first entry of that code, otherwise of that name; the names
  // passed are stored trimmed. -1 when none.
  int FindInd(const std::string& S, const std::string& Kod);
  TZapisMaterial* FindObj(const std::string& S, const std::string& Kod) const;
  // Enters a material by name or code, taking the other from the base as it prefers;
  // null for an empty name.
  TZapisMaterial* AddInIzo(bool Add, const std::string& S, const std::string& Kodt, double Kol);
  TZapisMaterial& AddPoPanel(const std::string& S, const std::string& Kodt, int32_t Np, double Kol);
  void AddM(const TZapisMaterial& M);
  void AddSMH(TZapisMaterial& M);
  void SetHand(TZapisMaterial& M);
  void AddNM(const std::string& S, const std::string& Kodt, const std::string& E, double K, double Kh, double C,
             double F);
  void CopyM(const TZapisMaterial& M);
  void CopyK(TKomplektMaterial& K) const;
  void DeleteM(int I) { Delete(I); }
  void DeleteObject(const TZapisMaterial* M);
  void DeletFull(const TKomplektMaterial& KM);
  // (Kol + KolHand) * Kf * Cena over the entries of group code S, or all for "M0".
  double GetZnaSumma(const std::string& S) const;
  double Summa(const std::string& Name) const override { return GetZnaSumma(Name); }
  // The entries with their accompanying items, expanded from the bases, into KM and KO.
  void SoberiSmeta(TKomplektMaterial& KM, TKomplektOperacij& KO);

private:
  TPriceBaseContext* FContext;
};

class TKomplektOperacij : public TOwnList<TZapisOperacij>, public IFormulaSet {
public:
  explicit TKomplektOperacij(TPriceBaseContext& Context) : FContext(&Context) {}
  TPriceBaseContext& Context() const { return *FContext; }

  int FindInd(const std::string& S, const std::string& KodT) const;
  TZapisOperacij* FindObj(const std::string& S, const std::string& Kod) const;
  int FindO_M(const std::string& S, const std::string& Kod, const std::string& M) const;
  // Enters an operation the current operation base knows; null otherwise.
  TZapisOperacij* AddInIzo(bool Add, const std::string& S, const std::string& Kodt, double Kol);
  void AddSO(const TZapisOperacij& O);
  void AddSODop(const TZapisOperacij& O);
  void AddSOH(TZapisOperacij& O);
  void SetHand(TZapisOperacij& O);
  void AddN(const std::string& Imj, int32_t I);
  void AddM(const std::string& Imj);
  void AddNO(const std::string& Imjk, const std::string& ImjO, const std::string& Ed, int32_t N, double K, double K1,
             double C);
  void CopyO(const TZapisOperacij& O);
  void CopyK(TKomplektOperacij& K) const;
  void DeleteO(int N) { Delete(N); }
  // Drops the entries without a hand quantity and zeroes the quantity of the others.
  void AllClear1();
  // Rebuilds the operations from the accompanying operations of SP's materials.
  void Zapolni(const TKomplektMaterial& SP, const LegacyPrice::TMasDl& MM, const LegacyPrice::TMasDl& MR);
  // (Kol + KolHand) * Cena * factor * rate over group code S, or all for "S0", "O0".
  double GetZnaSumma(const std::string& S) const;
  double Summa(const std::string& Name) const override { return GetZnaSumma(Name); }
  void SoberiSmeta(TKomplektMaterial& KM, TKomplektOperacij& KO);

private:
  TPriceBaseContext* FContext;
};

// Records collected from a base (not owned) and copies of records (owned).
using TZapisiList = std::vector<TElGruppa*>;
using TZapisiCopies = std::vector<std::unique_ptr<TElGruppa>>;

class TElGruppa {
public:
  TElGruppa(int32_t N, TPriceBaseContext& Context) : tip(N), FContext(Context) {}
  virtual ~TElGruppa() = default;
  TElGruppa(const TElGruppa&) = delete;
  TElGruppa& operator=(const TElGruppa&) = delete;

  int32_t tip;
  TGruppa* MainG = nullptr; // not owned
  bool NotSoput = false;
  std::string imj;
  std::string kod;

  TPriceBaseContext& Context() const { return FContext; }

  virtual void AllClear() {}
  virtual void SoberiZapisi(TZapisiList&, bool) {}
  // Copies of every material record of the subtree, one a group level, whose
  // accompanying operations are the level's group operations and the record's own.
  virtual void SoberiZapisiO(TZapisiCopies&) {}
  virtual void SoberiZapisiCopy(TZapisiCopies&) const {}
  virtual bool Dai_KodT(const std::string&, std::string&) { return false; }
  // Ind 1: materials, otherwise operations. OldK is carried, not compared.
  virtual void ZameniImjElementa(int32_t, const std::string&, const std::string&, const std::string&,
                                 const std::string&)
  {
  }

private:
  TPriceBaseContext& FContext;
};

class TOblGruppa : public TOwnList<TElGruppa> {};

// What material and operation records share.
class TZapis : public TElGruppa {
public:
  TZapis(int32_t N, TPriceBaseContext& Context) : TElGruppa(N, Context), SoputM(Context), SoputO(Context) {}

  TElGruppa* Parend = nullptr; // not owned
  std::string kodG;
  std::string EdIz;
  std::string FF;
  double Cena = 0;
  double Kol = 0;
  double KolHand = 0;
  TKomplektMaterial SoputM;
  TKomplektOperacij SoputO;

  void SoberiZapisi(TZapisiList& S, bool All) override;
  bool Dai_KodT(const std::string& S, std::string& K) override;
  void ZameniImjElementa(int32_t Ind, const std::string& OldI, const std::string& OldK, const std::string& NewI,
                         const std::string& NewK) override;
  // Empty when the chain of Parend holds no name twice; otherwise the group path of
  // the topmost entry, "\\" and the names from the top down, each after "/".
  std::string Prowerka() const;

protected:
  // Name, codes, unit, formula, price, quantities and copies of both lists.
  void CopyTo(TZapis& To) const;
};

class TZapisMaterial : public TZapis {
public:
  static constexpr int32_t Kind = tipMaterial;
  explicit TZapisMaterial(TPriceBaseContext& Context);

  TZapisMaterial* InBM = nullptr; // not owned
  double Kf = 1.0;
  LegacyPrice::TSPM ParamM;
  int32_t NomPaket = 0;

  // A deep copy: not the link nor the package number.
  std::unique_ptr<TZapisMaterial> Copy() const;
  void SetParamBaza(const TZapisMaterial& M);
  void SoberiZapisiCopy(TZapisiCopies& S) const override;
  // A copy without lists whose accompanying operations are copies of KO's, then of
  // the record's own.
  void SoberiZapisiOO(TZapisiCopies& S, const TKomplektOperacij& KO) const;

  // Collects the accompanying items the bases give this entry into M's lists.
  void SetParam(TZapisMaterial& M);
  // Merges the accompanying items into KM and KO for a change of K in quantity.
  void SetSoputstwie(double K, TKomplektMaterial& KM, TKomplektOperacij& KO);

  // The material block: kind, record, accompanying records, parameters.
  void SaveFile(TMvrStreamWrapper& Stream) const;
  // The block after its kind, in the old and the current layout.
  void LoadFile(TMvrStreamWrapper& Stream);
  void LoadFile61(TMvrStreamWrapper& Stream);
  // The block after its kind in the record version given, or the unit's current one.
  void LoadBody(TMvrStreamWrapper& Stream, int Version);
  void LoadBody(TMvrStreamWrapper& Stream);
  TZapisMaterialRec ToRecord() const;
  void FromRecord(const TZapisMaterialRec& R);
};

class TZapisOperacij : public TZapis {
public:
  static constexpr int32_t Kind = tipOperacij;
  explicit TZapisOperacij(TPriceBaseContext& Context);

  TZapisOperacij* InBO = nullptr; // not owned
  std::string imjM;
  int32_t ParamPanel = -1; // -1: measured by the quantity of the owner

  // A deep copy with the link and parameter code, not the owner's name.
  std::unique_ptr<TZapisOperacij> Copy() const;
  void SetParamBaza(const TZapisOperacij& O);
  void SoberiZapisiCopy(TZapisiCopies& S) const override;
  // Evaluates FF into Cena; True when the price was set. A formula that does not
  // evaluate keeps the price and clears the editor's pending input.
  bool GetZnaFormula();

  // A copy for a set: Copy with the owner's name.
  std::unique_ptr<TZapisOperacij> CopyFull() const;
  void SetParam(TZapisMaterial& M);
  void SetSoputstwie(double K, TKomplektMaterial& KM, TKomplektOperacij& KO);

  // The operation block: kind, record, accompanying records.
  void SaveFile(TMvrStreamWrapper& Stream) const;
  void LoadFile(TMvrStreamWrapper& Stream);
  void LoadFile61(TMvrStreamWrapper& Stream);
  void LoadBody(TMvrStreamWrapper& Stream, int Version);
  void LoadBody(TMvrStreamWrapper& Stream);
  TZapisOperacijRec ToRecord() const;
  void FromRecord(const TZapisOperacijRec& R);
};

class TGruppa : public TElGruppa {
public:
  TGruppa(const std::string& S, TPriceBaseContext& Context);

  std::string fullimj;
  int32_t kodG = 0;
  TKomplektMaterial SoputM;
  TKomplektOperacij SoputO;
  TOblGruppa Structur;
  TBaza* MainBZ = nullptr; // not owned

  void AllClear() override;
  // A subgroup at the front of Structur, with the next group number.
  TGruppa& AddGruppaInGruppa(const std::string& S);
  // Appends the record (a material raises the unit's record count).
  TElGruppa& AddZapis(std::unique_ptr<TElGruppa> Z);
  bool DeleteGr(const TElGruppa* T);
  void ZameniPath(const std::string& S);
  bool FindGruppa(const std::string& S, TGruppa*& G);
  TGruppa* FindParendGruppa(const TGruppa& G);
  TZapisMaterial* Find_TowarImj(const std::string& S);
  TZapisMaterial* Find_Towar(const std::string& S, const std::string& K);
  TZapisMaterial* Find_TowarKod(const std::string& Kod);
  TZapisOperacij* Find_OperacijImj(const std::string& S);
  TZapisOperacij* Find_OperacijKod(const std::string& Kod);
  void AddNOp(const std::string& Imjk, const std::string& ImjO, const std::string& Ed, int32_t N, double K,
              double K1, double C);
  TZapisOperacij& AddNOperacij(const std::string& S, const std::string& Sk);
  // False when the name exists in the subtree or the quantity is negative.
  bool AddNMat(const std::string& S, const std::string& Ed, const std::string& Kod, double F, double C, double K);
  bool DelZapis(const TElGruppa* Z);
  void SetKodG(const std::string& K);
  void ClearSop();
  void ClearKod();
  void ZameniImjElementa(int32_t Ind, const std::string& OldI, const std::string& OldK, const std::string& NewI,
                         const std::string& NewK) override;
  void SoberiZapisi(TZapisiList& S, bool All) override;
  void SoberiZapisiO(TZapisiCopies& S) override;
  void SoberiZapisiCopy(TZapisiCopies& S) const override;
  bool Dai_KodT(const std::string& S, std::string& K) override;
  // True when no record of the subtree has the group code G.
  bool ProwerkaGrupp(const std::string& G) const;
  void ProwerkaSoputForMO();
  void UstanowkaPointer(const TZapisiList& SpisokM, const TZapisiList& SpisokO);

  // The group block (kind and name first) and its part after the name, in the record
  // version given or the unit's current one.
  void SaveFile(TMvrStreamWrapper& Stream) const;
  void LoadFile(TMvrStreamWrapper& Stream, int Version);
  void LoadFile(TMvrStreamWrapper& Stream);
  // The group entry of the warehouse exchange file.
  void SaveFileSklad(TMvrStreamWrapper& Stream);
  // Rows of the goods table and the price list; Now is the price list's date.
  void SaveDBF(TDbfIII& Table) const;
  void SaveDBFCena(TDbfIII& Table, double Now) const;
};

class TBaza {
public:
  // Nom 1 materials, 2 operations, 3 expenses. Resets the unit's group counter.
  TBaza(int32_t Nom, TPriceBaseContext& Context);
  TBaza(const TBaza&) = delete;
  TBaza& operator=(const TBaza&) = delete;

  std::string ImjSklada;
  std::string ImjBaza;
  int32_t Index;
  bool EsDrawTree = false;
  std::unique_ptr<TGruppa> NilGruppa;
  double DataNewCena = 0;
  TGruppa* TekGrupp; // not owned
  int32_t CountZapis = 0;
  bool EsPath = false;
  bool ReadOnly = false;
  bool NewBaza = true;
  bool priorImj = true;
  bool PriorKod = false;

  TPriceBaseContext& Context() const { return FContext; }
  int Count() const { return FGroups.Count(); }
  TGruppa& Items(int I) const { return FGroups.Items(I); }

  void ClearBaza();
  bool AddNewGruppa(const std::string& S);
  void DeleteGr(const TElGruppa* T);
  bool AddGRNMat(const std::string& Imjg, const std::string& S, const std::string& E, double K, double C, double F,
                 const std::string& Kodt);
  bool DelGRZapis(const std::string& ImjG, const TElGruppa* Z);
  bool FindGruppa(const std::string& S, TGruppa*& G);
  TGruppa* FindParendGruppa(const TGruppa& G);
  TZapisMaterial* Find_TowarImj(const std::string& S);
  TZapisMaterial* Find_Towar(const std::string& S, const std::string& K);
  TZapisMaterial* Find_TowarKod(const std::string& Kod);
  TZapisOperacij* Find_OperacijImj(const std::string& S);
  TZapisOperacij* Find_OperacijKod(const std::string& Kod);
  bool Dai_KodT(const std::string& S, std::string& K);
  bool ObnowiCenaMat(const std::string& Kod, const std::string& Name, double Cena);
  void SetKodG(const std::string& K);
  void ClearKod();
  void ClearSop();
  bool ProwerkaGrupp(const std::string& G) const;
  void ZameniImjElementa(const std::string& OldI, const std::string& OldK, const std::string& NewI,
                         const std::string& NewK);
  void SoberiZapisi(TZapisiList& S);
  void SoberiZapisiO(TZapisiCopies& S);
  void SoberiZapisiCopy(TZapisiCopies& S) const;
  void ProwerkaSoputForM(TBaza* BO);
  void ProwerkaSoputForO(TBaza* BM);
  void UstanowkaPointerM(TBaza* BO);
  void UstanowkaPointerO(TBaza* BM);

  // The base file: the count of top groups and their blocks. Reading adds to the
  // groups held, in the record version given or the unit's current one.
  void SaveFile(TMvrStreamWrapper& Stream) const;
  void LoadFile(TMvrStreamWrapper& Stream, int Version);
  void LoadFile(TMvrStreamWrapper& Stream);
  // The warehouse exchange file; Today is the date written (whole days).
  void SaveFileSklad(TMvrStreamWrapper& Stream, double Today);
  void SaveFileSklad(TMvrStreamWrapper& Stream);
  // The goods table and the price list, one row a record; the caller makes the
  // fields and saves the table.
  void SaveDBF(TDbfIII& Table) const;
  void SaveDBFCena(TDbfIII& Table, double Now) const;
  void SaveDBFCena(TDbfIII& Table) const;

private:
  TGruppa& NewTopGroup(const std::string& S);
  void ProwerkaSoput();
  // Each of Own links to itself; the accompanying entries of Own and of the groups
  // link to the records of M and O by name.
  void UstanowkaPointer(const TZapisiList& M, const TZapisiList& O, const TZapisiList& Own);

  TPriceBaseContext& FContext;
  TOwnList<TGruppa> FGroups;
};

// The units list of the parameter codes.
struct TElSpisokParam {
  std::string imj;
  std::string ed;
  int32_t nom = 0;
};

class TSpisokParam {
public:
  // Filled with the units of the parameter codes.
  TSpisokParam();
  int Count() const { return static_cast<int>(FItems.size()); }
  const TElSpisokParam& Items(int I) const { return FItems[size_t(I)]; }
  void Add(const std::string& S, const std::string& E, int32_t N);
  int32_t DaiParam(const std::string& S) const;
  std::string DaiStr(int32_t N) const;
  std::string DaiEdIz(int32_t N) const;

private:
  std::vector<TElSpisokParam> FItems;
};

// A name with a value, for the named values of formulas.
struct TNamedValue {
  std::string imj;
  double zna = 0;
};

// The fields of the goods table ("ITEMCODE", "ITEMNAME", "GRP_CODE", "GRP_NAME",
// "UNITNAME", "PRICE") and of the price list ("DDDD", "KKKK", "IIII", "CCCC"), for the
// callers that make the tables.
void AddGoodsFields(TDbfIII& Table);
void AddPriceListFields(TDbfIII& Table);

// The quantity of parameter code N for the parts of material S in the part lists, or
// an order value; X, when not negative, stands for the order values of the counts.
double Dai_KolParam(const TPriceBaseContext& C, const std::string& S, int32_t N, const LegacyPrice::TMasDl& MM,
                    const LegacyPrice::TMasDl& MR, double X);

class TPriceBaseContext {
public:
  TBaza* BazaM = nullptr; // the current base of materials; not owned
  TBaza* BazaO = nullptr; // the current base of operations; not owned
  TGruppa* FindGruppa = nullptr; // where the last lookup found its record
  int32_t CountGrupp = 0;        // the group counter
  // The sets formulas sum for names beginning "M", "O" and "S"; not owned.
  const IFormulaSet* FormulaM = nullptr;
  const IFormulaSet* FormulaO = nullptr;
  const IFormulaSet* FormulaS = nullptr;
  std::vector<TNamedValue> NamedValues; // the values of names beginning "T"
  std::vector<std::string> FormulaNames;
  LegacyPrice::TMasDl MasDlM; // the part lists of the current order
  LegacyPrice::TMasDl MasDlR;
  std::map<int32_t, double> OrderValues; // by parameter code
  double KfOperacij = 1.0;
  double StawkaOperacij = 10.0;
  TSpisokParam SpisokParam;
  int32_t VersionZapis = 61; // the record layout being read, 60 or 61
  int32_t CountZapisMat = 0; // material records added through the groups
  int32_t CountSklad = 0;    // the warehouse export's counter and flags
  bool SkladFlag1 = false;
  bool SkladFlag2 = false;
};
