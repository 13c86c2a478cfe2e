// The records a panel block carries besides its outline: fasteners (also used as
// edge-band marks), grooves and edge plastics, with their owning lists. A fastener
// that joins two panels stands in both panels' lists under one number.
#pragma once

#include "draft2d/model/Element.h"
#include "draft2d/model/LegacyTables.h"
#include "draft2d/model/OblBufer.h"

#include <memory>
#include <string>
#include <vector>

class TBlockM;

// A parametric fastener's kind and values, as the library tools hand them over.
struct TKrepegParams {
  int32_t TipKr = 0;
  int32_t MasCount = 0;
  std::vector<double> MasParam;
};

class TKrepeg : public TKrepegBase {
public:
  // PK may be null: no parametric values then.
  TKrepeg(int32_t n, int32_t t, const TKrepegParams* PK = nullptr);
  ~TKrepeg() override;

  int32_t Fnom = 0; // equal numbers in two panels: one shared fastener
  bool jrk = false;
  int32_t Tipkr = 0;
  int32_t TipIz = 0;
  std::string txt;
  Pnt tp2;
  double ugol = 0;
  bool Speredi = true;
  double Param1 = 0;
  double Param2 = 0;
  Pnt3 tp;
  double Dlina = 0;
  double Diam = 0;
  std::vector<double> MasParamKr;
  int32_t MasCount = 0;
  std::unique_ptr<TOblBufer> OB; // the drawing, a scratch buffer
  LegacyPrice::TmaspntOtw MasOtw;
  Pnt tp22;
  std::string Uslimj;
  double hsum = 5;
  TElement* AdrBlockKR = nullptr; // the element of the panel's drawing that shows it; not owned
  std::vector<TBlockM*> MasP;     // the panels it belongs to; not owned
  bool NotOtw = false;
  bool EdtK = false;
  int32_t TmpCnt = 0;

  int32_t nom() const { return Fnom; }
  void SetNom(int32_t n) { Fnom = n; }
  std::unique_ptr<TKrepeg> Copy() const;
  std::unique_ptr<TKrepegBase> CopyBase() const override { return Copy(); }
  // Erases the drawing from the screen.
  void Delete();
  void Draw();

  // The fastener of panel MB moved, turned by fi about tpov and scaled (a turn of 0
  // only shifts: the scale is not applied); the hole bodies are rebuilt.
  void AffinK(TBlockM& MB, double fi, double dx, double dy, double ms, const Pnt& tpov);
  // The same for an edge-band mark: its anchor and leader end, then its drawing.
  void AffinO(TBlockM& MB, double fi, double dx, double dy, double ms, const Pnt& tpov);
  // Mirrored about l; izmenipered also puts it on the other face.
  void SummetK(TBlockM& MB, bool izmenipered, const LIN& l);
  void SummetO(TBlockM& MB, bool izmenipered, const LIN& l);
  // The mark of an edge band: its leader and texts as a special sign at tp2.
  void BuildKromkaMark();
  // The band's name with its kind: "(Лист)" or "(Лента)".
  std::string GetFullimj() const;
};

class TOblKrep {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TKrepeg& Items(int Index) const { return *FItems[size_t(Index)]; }
  TKrepeg& Add(std::unique_ptr<TKrepeg> K);
  // A copy of p1 appended for the panel MB.
  TKrepeg& CopyK(const TKrepeg& p1, TBlockM& MB);
  // Erased unless NotDraw, and removed; with KeepOnDelete the fastener comes back to
  // the caller instead of being freed.
  std::unique_ptr<TKrepeg> Delete(int Index);
  // The index of the first fastener numbered n, or -1.
  int FindNom(int32_t n) const;
  void AllClear();
  void ClearObl();

private:
  std::vector<std::unique_ptr<TKrepeg>> FItems;
};

struct TParamPazPanel {
  int32_t tipPz = 0;
  std::string ImjP;
  std::string Obozn;
  double Dlina = 0;
  double Width = 0;
  double Glubina = 0;
  double Otstup = 0;
  double ugolPaz = 0;
  bool Speredi = true;
};

class TPazPanel {
public:
  TPazPanel();
  bool jrk = false;
  TParamPazPanel Param;
  int32_t Filenka = 0;
  std::string imjO;
  std::unique_ptr<TOblBufer> OB;    // the groove's drawing
  std::unique_ptr<TOblBufer> OBSL;  // its axis
  std::unique_ptr<TOblBufer> OBLFR; // its section profile
  TElement* AdrBlock = nullptr;     // not owned
  void Delete();
  // Drawn only in the front view of a panel of type Tip.
  void Draw(int Tip);
  // The drawing and the axis rebuilt from transformed copies; the profile stays.
  void AffinP(double fi, double dx, double dy, double ms, const Pnt& tpov);
  void SummetP(bool izmenipered, const LIN& l);
};

class TOblPaz {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TPazPanel& Items(int Index) const { return *FItems[size_t(Index)]; }
  TPazPanel& Add(std::unique_ptr<TPazPanel> P);
  // Param, imjO and the three drawings; Filenka is not copied.
  TPazPanel& Copy(const TPazPanel& p1);
  void Delete(int Index);
  void AllClear();
  void ClearObl();

private:
  std::vector<std::unique_ptr<TPazPanel>> FItems;
};

class TPlastik {
public:
  explicit TPlastik(bool gde);
  ~TPlastik();
  bool jrk = false;
  bool Speredi = true;
  Pnt3 tp;
  std::unique_ptr<LegacyPrice::TMaterial> Mpl;
  std::unique_ptr<TOblBufer> OB; // its outline
  std::unique_ptr<TBlockM> MBP;  // the panel block of the plastic
  TElement* AdrBlock = nullptr;  // not owned
};

class TOblPlastik {
public:
  TOblPlastik();
  ~TOblPlastik();
  int Count() const { return static_cast<int>(FItems.size()); }
  TPlastik& Items(int Index) const { return *FItems[size_t(Index)]; }
  TPlastik& Add(std::unique_ptr<TPlastik> P);
  TPlastik& Copy(const TPlastik& p1);
  void Delete(int Index);
  void AllClear();
  void ClearTmpUkaz();

private:
  std::vector<std::unique_ptr<TPlastik>> FItems;
};
