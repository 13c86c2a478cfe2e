// The leaves of every 2D drawing: points, lines, circles, arcs and one-line texts,
// and the routines that create them. The creators take named records (callers
// elsewhere pass the same values in other orders), refuse degenerate or far-away
// geometry by returning false, and draw the new element unless NotDraw is set.
#pragma once

#include "draft2d/elements/TextMetrics.h"
#include "draft2d/model/Element.h"

#include <memory>
#include <string>

class IPenOutput;

// Coordinates beyond this magnitude (and non-finite ones) are refused.
inline constexpr double MaxDraftCoord = 1e11;
// Chords and radii shorter than this make no element.
inline constexpr double MinDraftLength = 1e-9;
// A point element's colour.
inline constexpr TColor PointColor = 0x00FF00;

class TPnt : public TElement {
public:
  explicit TPnt(const Pnt& P);
  Pnt Tp;

  void Find(const TElemTypes& Types, const Pnt& P, double& Dist, Pnt& Pn, int& Index) override;
  std::unique_ptr<TElement> Copy() const override;
  void Draw() override;
  void Delete() override;
};

class TLin : public TElement {
public:
  TLin(TPColor Cl, uint16_t LineType, uint16_t EndStyle, uint16_t StartStyle, double Thickness, const LIN& L);
  LIN Tli;
  Pnt tc;

  void Find(const TElemTypes& Types, const Pnt& P, double& Dist, Pnt& Pn, int& Index) override;
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  std::unique_ptr<TElement> Copy() const override;
  void Draw() override;
  void Delete() override;
  void DrawToObl(TOblBufer& AOblBufer);
  void SaveToFile(TMvrStreamWrapper& Stream, int AVersion) override;
  int32_t SavedRecordCount() const override { return 1; }
  void DaiPnt(double m) override;
  void Gabarit(Pnt& p1, Pnt& p2) override;
  void Sdwig(double dx, double dy) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void Summet(bool gde, const LIN& l, bool ris) override;
  void LinRN(bool gde, double dx, double dy) override;
  void PntRN(bool gde, double dx, double dy) override;
  void EditPnt(bool gde, const Pnt& p1, const Pnt& p2) override;
  void UglRN(const Pnt& pc, double fi, bool vs_lin) override;
  void RadRN(const Pnt& pc, double dr) override;
  TDraftElemView View() const override;

private:
  void Paint(int Mode, TColor Color, IPenOutput* List);
};

class TOkr : public TElement {
public:
  TOkr(TPColor Cl, uint16_t LineType, double Thickness, const OKR& O);
  OKR TOk;
  Pnt T1, t2, t3, t4;

  // The quadrant points from TOk.
  void SetQuadrants();

  void Find(const TElemTypes& Types, const Pnt& P, double& Dist, Pnt& Pn, int& Index) override;
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  std::unique_ptr<TElement> Copy() const override;
  void Draw() override;
  void Delete() override;
  void SaveToFile(TMvrStreamWrapper& Stream, int AVersion) override;
  int32_t SavedRecordCount() const override { return 1; }
  void DaiPnt(double m) override;
  void Gabarit(Pnt& p1, Pnt& p2) override;
  void Sdwig(double dx, double dy) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void Summet(bool gde, const LIN& l, bool ris) override;
  void LinRN(bool gde, double dx, double dy) override;
  void PntRN(bool gde, double dx, double dy) override;
  void UglRN(const Pnt& pc, double fi, bool vs_lin) override;
  void RadRN(const Pnt& pc, double dr) override;
  TDraftElemView View() const override;
};

class TDug : public TElement {
public:
  TDug(TPColor Cl, uint16_t LineType, uint16_t StartStyle, uint16_t EndStyle, double Thickness, const DUGA& D);
  DUGA Tdu;
  Pnt tc;

  void Find(const TElemTypes& Types, const Pnt& P, double& Dist, Pnt& Pn, int& Index) override;
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  std::unique_ptr<TElement> Copy() const override;
  void Draw() override;
  void Delete() override;
  void SaveToFile(TMvrStreamWrapper& Stream, int AVersion) override;
  int32_t SavedRecordCount() const override { return 1; }
  void DaiPnt(double m) override;
  void Gabarit(Pnt& p1, Pnt& p2) override;
  void Sdwig(double dx, double dy) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void Summet(bool gde, const LIN& l, bool ris) override;
  void LinRN(bool gde, double dx, double dy) override;
  void PntRN(bool gde, double dx, double dy) override;
  void EditPnt(bool gde, const Pnt& p1, const Pnt& p2) override;
  void UglRN(const Pnt& pc, double fi, bool vs_lin) override;
  void RadRN(const Pnt& pc, double dr) override;
  TDraftElemView View() const override;
};

class TText : public TElement {
public:
  TText(TPColor Cl, const StrTxtNew& T);
  StrTxtNew Tte;

  // The placement the renderer measures and draws.
  TTextPlacement Placement() const;
  // The four corners of the box at Start turned by Angle about Start.
  void BoxCorners(const Pnt& Start, double Angle, Pnt& c1, Pnt& c2, Pnt& c3, Pnt& c4) const;

  void Find(const TElemTypes& Types, const Pnt& P, double& Dist, Pnt& Pn, int& Index) override;
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  bool NewTL_Color(int tl, TPColor Cl) override;
  std::unique_ptr<TElement> Copy() const override;
  void Draw() override;
  void Delete() override;
  void DrawToObl(TOblBufer& AOblBufer);
  void SaveToFile(TMvrStreamWrapper& Stream, int AVersion) override;
  int32_t SavedRecordCount() const override { return 1; }
  void DaiPnt(double m) override;
  void Gabarit(Pnt& p1, Pnt& p2) override;
  void Sdwig(double dx, double dy) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void Summet(bool gde, const LIN& l, bool ris) override;
  void LinRN(bool gde, double dx, double dy) override;
  void PntRN(bool gde, double dx, double dy) override;
  void UglRN(const Pnt& pc, double fi, bool vs_lin) override;
  void RadRN(const Pnt& pc, double dr) override;
  // Case-insensitive: every occurrence of Data.FindText becomes Data.ReplaceText; with
  // Replace the element is swapped for a new text at its index, one undo step each.
  // The element may be freed by then: nothing of it is used after the swap.
  bool ReplaceText(TReplaceTextData& Data, bool Replace) override;
  const StrTxtNew* TextLine() const override { return &Tte; }

private:
  // A new text like this one at Start with Angle, in OblWrite or the own buffer.
  void AddMoved(bool gde, const Pnt& Start, double Angle) const;
};

struct TLinSpec {
  TPColor Color{};
  int LineType = 1; // negative: a groove line of the absolute type
  LIN Seg{};
  double Thickness = -1;
  uint16_t EndStyle = 0;
  uint16_t StartStyle = 0;
};

struct TOkrSpec {
  TPColor Color{};
  int LineType = 1;
  OKR Circle{};
  double Thickness = -1;
};

struct TDugSpec {
  TPColor Color{};
  int LineType = 1;
  uint16_t StartStyle = 0;
  uint16_t EndStyle = 0;
  double Thickness = -1;
  DUGA Arc{};
};

struct TTextSpec {
  TPColor Color{};
  std::string FontName{};
  std::string Text{};
  Pnt Start{};
  int16_t zerk = 0;
  uint8_t gde_tp = 0;
  double WidthFactor = 1;
  double Height = 5;
  double Angle = 0;
  bool Italic = false;
};

// A point mark on layer 0 of the current view; drawn whatever NotDraw says.
void AddPnt(const Pnt& P);
bool AddLin(TOblBufer& Obl, const TLinSpec& S);
// The four sides of the axis-parallel rectangle; the result of the last side.
bool AddRectangle(TOblBufer& Obl, TPColor Color, int LineType, const Pnt& P1, const Pnt& P2);
bool AddOkr(TOblBufer& Obl, const TOkrSpec& S);
// An arc whose ends coincide becomes a circle through its first end.
bool AddDug(TOblBufer& Obl, const TDugSpec& S);
bool AddText(TOblBufer& Obl, const TTextSpec& S);

// The same elements inserted at Index (the buffer draws them unless NotDraw is set).
// A negative line type is a range error here: no groove lines.
bool InsertLin(TOblBufer& Obl, int Index, const TLinSpec& S);
bool InsertOkr(TOblBufer& Obl, int Index, const TOkrSpec& S);
// A closed arc becomes a circle through InsertOkr; otherwise the arc is inserted
// without the range and length checks of AddDug (non-finite values are still refused).
bool InsertDug(TOblBufer& Obl, int Index, const TDugSpec& S);
// As AddText, an empty text included; the current 2D window is repainted afterwards.
bool InsertText(TOblBufer& Obl, int Index, const TTextSpec& S);

// The line or arc at Index is erased and given new geometry, line type, styles and
// thickness, then drawn. Degenerate or non-finite geometry stops after the erase: the
// element keeps its data and stays erased until the next redraw. The element keeps
// its colour (S.Color is not used). Raises EDraft2DError when Index holds no element
// of that class.
void ReplaceLin(TOblBufer& Obl, int Index, const TLinSpec& S);
void ReplaceDug(TOblBufer& Obl, int Index, const TDugSpec& S);

// The buffer new elements of transforms and stretches go to; raises EDraft2DError
// when none is set.
TOblBufer& WriteTarget();
