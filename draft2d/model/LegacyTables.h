// The legacy tables of the price base that drawings use: parameter lists, the
// legacy material record and table, the material reference record of the drawing
// files, part lists, hole lists and the groove settings of the drafting commands.
// They sit here, below the furniture of drawings and the price base, so that both
// reach them; a namespace of their own keeps them apart from the 3D kernel's
// material and the other lists of the same names.
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "persistence/MvrStream.h"

#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class TElement;

namespace LegacyPrice {

// A parameter's value as the lists hand it out: false past the end of a list.
using TZna = std::variant<bool, double, std::string>;

// One parameter: tip 1 a number (znar), otherwise a text (znas).
struct TPM {
  int32_t tip = 1;
  double znar = 0;
  std::string znas;
};

// Positional parameter list (index from 0). Stream form: an Integer count, then for each
// item its Integer kind, Double value and Str(40) text, 4 + 53 * n bytes in all.
class TSPM {
public:
  static constexpr int ItemBytes = 53;

  int Count() const { return static_cast<int>(FItems.size()); }
  const TPM& Items(int Index) const { return *FItems[size_t(Index)]; }
  void AddParamR(double R);
  void AddParamS(const std::string& S);
  TZna GetZna(int I) const;
  // Converted to the item's kind; nothing past the end.
  void SetZna(int I, const TZna& Z);
  void CopyP(TSPM& S) const;
  // Item I takes P's kind, value and text; nothing past the end.
  void SetItem(int I, const TPM& P)
  {
    if (I >= 0 && I < Count())
      *FItems[size_t(I)] = P;
  }
  void AllClear() { FItems.clear(); }
  void SaveFile(TMvrStreamWrapper& Stream) const;
  // Entries update the items of the same position and kind; the length stays.
  void LoadFile(TMvrStreamWrapper& Stream);

private:
  std::vector<std::unique_ptr<TPM>> FItems;
};

// The legacy material record (kind 2 is a material of fixed width).
class TMaterial {
public:
  TMaterial(const std::string& S, const std::string& K, double R, double W, int32_t Tip);

  std::string imjM;
  std::string kodM;
  int32_t tipM = 1;
  double tlM = 0;
  double whM = 0;
  TSPM ParamM;
  std::vector<uint8_t> BitT; // the material's picture, empty until one is given
  std::string FullImj;       // "name[thicknessмм]"
  bool plastik = false;

  bool SowpalM(const TMaterial& M) const;
};

class TTabMaterial {
public:
  int32_t TekNomMaterial = -1;
  int32_t KakSort = 1;

  int FCount() const { return static_cast<int>(FItems.size()); }
  TMaterial& Items(int Index) const { return *FItems[size_t(Index)]; }
  TMaterial& AddNew(const std::string& S, const std::string& K, double R, double W, int32_t Tip);
  // The table takes TM over.
  TMaterial& AddM(std::unique_ptr<TMaterial> TM);
  // A new material with TM's name, code, thickness, width and kind (not its plastic mark).
  TMaterial& AddM(const TMaterial& TM);
  void AllClear() { FItems.clear(); }
  // AddNew unless FindM finds the material.
  void AddNewVerify(const std::string& S, const std::string& K, double R, double W, int32_t Tip);
  // AddNew, marked plastic, unless FindP finds the material.
  void AddNewVerifyP(const std::string& S, const std::string& K, double R, double W, int32_t Tip);
  // A non-plastic (FindP: plastic) material of name S, thickness R within the drafting
  // tolerance and kind Tip; the code K is not compared.
  bool FindM(const std::string& S, const std::string& K, double R, int32_t Tip) const;
  bool FindP(const std::string& S, const std::string& K, double R, int32_t Tip) const;
  // The first material named S; null when none.
  TMaterial* FindMat(const std::string& S) const;
  // The current material (the first of kind 1 when none is chosen, else the first);
  // its thickness becomes the editor's current one. Null for an empty table.
  TMaterial* GetTekMaterial();
  // Empties Tab and gives it a copy of every material.
  void Copy(TTabMaterial& Tab) const;

  // Sav: the section "Список материалаS" of FileName; otherwise the program's table,
  // the section "Список материалаT" of "MavPar.ini" in the settings folder, which
  // holds at least the default material. A number that is no number raises
  // EConvertError naming the file.
  void LoadTabMaterial(bool Sav, const std::string& FileName);
  // Rewrites the section and the file (EWriteError on failure).
  void SaveTabMaterial(bool Sav, const std::string& FileName) const;

private:
  std::vector<std::unique_ptr<TMaterial>> FItems;
};

// The material reference record of the drawing files: Str(255) komment (the
// material code), Str(255) imj, Double tl (520 bytes).
struct TParamM {
  static constexpr int RecordBytes = 520;
  std::string komment;
  std::string imj;
  double tl = 0;
  void LoadFrom(TMvrStreamWrapper& Stream);
  void SaveTo(TMvrStreamWrapper& Stream) const;
};

// One part of an order.
struct TZapdl {
  int32_t tipP = 0;
  std::string imj;
  std::string kod;
  double tl = 0;
  double s = 0;
  double a = 0;
  double b = 0;
  double dl = 0;
  double dl1 = 0;
  double dl2 = 0;
  double dl3 = 0;
  double dlk1 = 0;
  double dlk2 = 0;
  int32_t CountOtwSk = 0;
  int32_t CountOtwGl = 0;
  int32_t CountOtwTr = 0;
  int32_t CountKromka = 0;
  int32_t CountPanel = 0;
  int32_t CountKr = 0;
  TElement* Panel = nullptr; // not owned
  int32_t NomPaket = 0;
  int32_t ParamFFF = 0;
  int32_t CountDwer = 0;
  bool Tmp = false;
};

class TMasDl {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TZapdl& Items(int Index) const { return *FItems[size_t(Index)]; }
  TZapdl& AddPar(int32_t Tip, const std::string& Imj, double Tl, double S, double D1, double D2, double D3, double Dk1,
                 double Dk2, int32_t Kr);
  // Adds to the sizes and length (the hole counts) of the first part of material Imj.
  void AddParAB(const std::string& Imj, double A, double B, double Dl);
  void AddParOtw(const std::string& Imj, int32_t Os, int32_t Og, int32_t Ot);
  // A new part with Z's kind, material, lengths and counts; no panel counted.
  TZapdl& Copy(const TZapdl& Z);
  // The quantity of parameter code N over the parts of material S (code 6: all parts).
  double Dai_Kol(const std::string& S, int32_t N) const;
  // The thickness of the last part of material S; 0 when none.
  double Dai_Tol(const std::string& S) const;
  void AllClear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TZapdl>> FItems;
};

// One hole of a fastener. The body blocks B01 and B02 belong to the panel code,
// which frees them.
struct TpntOtw {
  int32_t tipk = 0;
  int32_t indk = 0;
  Pnt tp2;
  double diam = 0;
  double Gl = 0;
  double Ugolk = 0;
  double dx = 0;
  bool skw = false;
  bool torec = false;
  bool speredi = false;
  std::string imjk;
  bool esr = false;
  bool nador = false;
  bool esSpc = false;
  void* Dop = nullptr;   // not owned
  void* OblKr = nullptr; // not owned
  bool esuslo = false;
  double dxuslo = 0;
  double dyuslo = 0;
  TElement* B01 = nullptr; // owned by the panel code
  TElement* B02 = nullptr; // owned by the panel code
};

// A hole list. On a stream: Integer count, then 59 bytes a hole (Integer tipk,
// Integer indk, Double x, y, diam, Gl, Ugolk, dx, Boolean skw, torec, speredi).
class TmaspntOtw {
public:
  static constexpr int RecordBytes = 59;

  int Count() const { return static_cast<int>(FItems.size()); }
  TpntOtw& Items(int Index) const { return *FItems[size_t(Index)]; }
  // An edge hole is never through.
  TpntOtw& AddOK(const Pnt& P, double D, double G, double U, double Dx, bool Sk, bool Tor, bool Per,
                 const std::string& Imj, int32_t Ind, int32_t Tip);
  // AddOK with angle and offset 0.
  TpntOtw& AddO(const Pnt& P, double D, double G, bool Sk, bool Tor, bool Per, const std::string& Imj, int32_t Ind,
                int32_t Tip);
  void Copy(const TmaspntOtw& Mas);
  // Hole by hole in list order, this list shifted by (Dx1, Dy1) against Mas shifted by
  // (Dx2, Dy2), within the drafting tolerance; NadoImj compares the names too.
  bool SrawniOtw(const TmaspntOtw& Mas, double Dx1, double Dy1, double Dx2, double Dy2, bool NadoImj) const;
  // A hole at P within the drafting tolerance.
  bool FindP(const Pnt& P) const;
  void Delete(int Index);
  // The hole at Index becomes the first.
  void MoveToFront(int Index)
  {
    if (Index > 0 && Index < Count())
      std::rotate(FItems.begin(), FItems.begin() + Index, FItems.begin() + Index + 1);
  }
  // Removes every hole that is not through and lies on the side Pered.
  void DelOtw(bool Pered);
  void AlClear() { FItems.clear(); }
  void SaveToFile(TMvrStreamWrapper& Stream) const;
  // Appends the holes read, each named Imj. A count beyond what the stream can hold
  // raises the stream's error.
  void LoadFile(TMvrStreamWrapper& Stream, const std::string& Imj);

private:
  std::vector<std::unique_ptr<TpntOtw>> FItems;
};

// The groove settings of the drafting commands.
struct TParamPaz {
  std::string imj;
  std::string Obozn;
  int32_t TipPaz = 1;
  bool DrawFrgPaz = false;
  std::string ImjFrg;
  double WidthPaz = 0;
  double GlubinaPaz = 0;
  double OtstupPaz = 0;
  double UgolPaz = 0;
  std::string ImjO;
  bool AllEl = false;
  bool MultiEl = false;
  bool Filenka = false;
};

} // namespace LegacyPrice
