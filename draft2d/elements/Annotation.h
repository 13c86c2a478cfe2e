// Annotation structures of a drawing (dimensions, special signs, title blocks, framed
// texts, text blocks). Each keeps in its inner list the lines, arcs and texts that the
// annotation commands produced (DraftServices.h). After a transform dimensions and signs
// regenerate their text and arrows; title blocks and framed texts refuse to be mirrored.
#pragma once

#include "draft2d/elements/Structures.h"
#include "draft2d/model/DraftServices.h"

#include <functional>

#include <cstdint>
#include <string>

class TRazmer : public TStructurs {
public:
  explicit TRazmer(TPColor Col);

  int16_t gde_nadp = 0;
  uint8_t tiprazm = 0;
  uint8_t atrrazm = 0;
  uint8_t podtip = 0;
  double strmm = 0;
  bool paral = false;
  bool pdop = false;
  int8_t nzw = 0;
  uint8_t KakWrKw = 0;
  std::string Kw;
  double Zna = 0;
  double vd = 0;
  double nd = 0;
  std::string txtdo;
  std::string txtpo;
  std::string txtpod;

  // The kind and subtype names, translated.
  std::string FullImjRz() const;

  std::unique_ptr<TElement> Copy() const override;
  void Draw() override;
  bool NewTL_Color(int tl, TPColor Cl) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void Summet(bool gde, const LIN& l, bool ris) override;
  void LinRN(bool gde, double dx, double dy) override;
  void PntRN(bool gde, double dx, double dy) override;
  void UglRN(const Pnt& pc, double fi, bool vs_lin) override;
  void RadRN(const Pnt& pc, double dr) override;
  bool ReplaceText(TReplaceTextData& Data, bool Replace) override;
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  void SaveToFile(TMvrStreamWrapper& Stream, int AVersion) override;

private:
  // Transform (Mode 1) or mirror (Mode 2) through the dimension builder.
  void RebuildTransformed(int Mode, bool gde, const std::function<void(TElement&)>& Op,
                          const std::function<void(Pnt&)>& MovePnt);
  // The linear stretch of the first three lines; false when the inner list is too short.
  bool StretchLinear(bool gde, double dx, double dy, bool Radial, const Pnt& pc, double dr);
};

class TSpecznak : public TStructurs {
public:
  TSpecznak(TPColor Col, int32_t Number, const Pnt& P);

  int32_t nomspc = 0;
  Pnt Tp;

  std::unique_ptr<TElement> Copy() const override;
  void Draw() override;
  bool NewTL_Color(int tl, TPColor Cl) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void Sdwig(double dx, double dy) override;
  void Summet(bool gde, const LIN& l, bool ris) override;
  void LinRN(bool gde, double dx, double dy) override;
  void PntRN(bool gde, double dx, double dy) override;
  void UglRN(const Pnt& pc, double fi, bool vs_lin) override;
  void RadRN(const Pnt& pc, double dr) override;
  bool ReplaceText(TReplaceTextData& Data, bool Replace) override;
  void SaveToFile(TMvrStreamWrapper& Stream, int AVersion) override;

private:
  void Remirror(TSpecznak& Sign, const TSignTexts& Texts);
};

class TStamp : public TStructurs {
public:
  explicit TStamp(TPColor Col);

  uint8_t tip_stampa = 0;
  uint8_t nomf = 0;
  uint8_t nstamp = 0;
  uint8_t forma = 0;
  uint8_t kratf = 0;
  uint8_t orienf = 0;
  bool wsp_graf = false;
  double Width = 0;
  double Height = 0;

  std::unique_ptr<TElement> Copy() const override;
  bool NewTL_Color(int tl, TPColor Cl) override;
  bool ReplaceText(TReplaceTextData& Data, bool Replace) override;
  void SaveToFile(TMvrStreamWrapper& Stream, int AVersion) override;
};

class TTextrb : public TStructurs {
public:
  explicit TTextrb(TPColor Col);

  std::unique_ptr<TElement> Copy() const override;
  bool NewTL_Color(int tl, TPColor Cl) override;
  bool ReplaceText(TReplaceTextData& Data, bool Replace) override;
  void SaveToFile(TMvrStreamWrapper& Stream, int AVersion) override;
};

class TBlokTxt : public TStructurs {
public:
  TBlokTxt(TPColor Col, const Pnt& P1, const Pnt& P2, double Step);

  Pnt Tp;
  Pnt tk;
  double step = 0;

  std::unique_ptr<TElement> Copy() const override;
  bool NewTL_Color(int tl, TPColor Cl) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void Sdwig(double dx, double dy) override;
  void Summet(bool gde, const LIN& l, bool ris) override;
  bool ReplaceText(TReplaceTextData& Data, bool Replace) override;
  void LinRN(bool gde, double dx, double dy) override;
  void SaveToFile(TMvrStreamWrapper& Stream, int AVersion) override;
};

// The sheet-format parameters of a title block.
struct TStampFormat {
  uint8_t nomf = 4;
  uint8_t kratf = 1;
  uint8_t orienf = 1;
  bool wsp_graf = false;
};

// The sheet size in mm of a format (0 to 4; others 0 by 0) times the multiplicity on
// the short side, in the orientation (1 portrait, 0 landscape).
void StampSheetSize(const TStampFormat& Format, double& Width, double& Height);

// The creators append the structure (the buffer's layer colour, by layer) without
// drawing it, and point OblWrite at its inner list until the guard ends; Made()
// gives the new element.
template <class T>
class [[nodiscard]] TNewStructure {
public:
  TNewStructure(T* Made, TOblWriteGuard Guard) : FMade(Made), FGuard(std::move(Guard)) {}
  T& Made() const { return *FMade; }
  TOblBufer& Target() const { return FGuard.Target(); }

private:
  T* FMade;
  TOblWriteGuard FGuard;
};

TNewStructure<TRazmer> NewRazmer(TOblBufer& Obl);
// kind, attribute, texts under, after and before, lower and upper tolerance, value,
// tolerance grade, its way of writing, the asterisk mark and the tolerance flag; the
// arrow size from the current dimension parameters.
struct TRazmerParams {
  uint8_t Kind = 1;
  uint8_t Attribute = 0;
  std::string Under{};
  std::string After{};
  std::string Before{};
  double Lower = 0;
  double Upper = 0;
  double Value = 0;
  std::string Grade{};
  uint8_t KakWrKw = 0;
  int8_t Mark = 0;
  bool Tolerance = false;
};
void SetParamRazmer(TRazmer& R, const TRazmerParams& P);
TNewStructure<TSpecznak> NewSpecznak(TOblBufer& Obl, int32_t Number, const Pnt& P);
TNewStructure<TStamp> NewStamp(TOblBufer& Obl, const TStampFormat& Format);
TNewStructure<TTextrb> NewTextrb(TOblBufer& Obl);
TNewStructure<TBlokTxt> NewBlokTxt(TOblBufer& Obl, const Pnt& P1, const Pnt& P2, double Step);
