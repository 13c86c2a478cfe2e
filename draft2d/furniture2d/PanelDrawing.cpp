/*
 * Produces the picture of a panel for a view, either by copying its flat outline, grooves and
 * fasteners or by projecting its 3D shape through Unit3DDat. DrawPoworot makes that choice.
 * NewDraw uses it to refill the panel's inner list, IzoForSB to fill a kit block and
 * MakePozicijSign to find an anchor point in a scratch buffer. A panel turned about a single axis
 * can still be drawn flat in its own plane, which IzoForSB tries before the 3D route. The current
 * OblWrite target is shared state, so guards redirect it and put it back.
 */
#include "draft2d/furniture2d/PanelDrawing.h"

#include "draft2d/base/ListIntersect.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/EditHelpers.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/furniture2d/TextHeightGuard.h"
#include "draft2d/furniture2d/Turned3D.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/OblOkn.h"
#include "persistence/CodePage.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Degree = Pi / 180;
constexpr int PositionSignKind = 19;

bool Unturned(const TBlockM& B)
{
  return ValuesEqual(B.fix, 0) && ValuesEqual(B.fiy, 0) && ValuesEqual(B.fiz, 0);
}

// The extents of the drawing in screen units.
void TakeExtents(TBlockM& B)
{
  Pnt a, b;
  B.Structur->Gabarit(a, b);
  // Dividing by the current scale turns drawing lengths into screen lengths: with MstbTek 10 a
  // corner at 500 is stored as 50.
  const double m = Editor().Drafting.MstbTek;
  B.tn = {a.xp / m, a.yp / m};
  B.tv = {b.xp / m, b.yp / m};
}

// OblWrite comes back to what it was, when there is a model at all.
std::optional<TOblWriteGuard> KeepOblWrite()
{
  std::optional<TOblWriteGuard> g;
  if (TDraftModel* m = CurrentModel())
    g.emplace(m->OblWrite);
  return g;
}

// The character of code Code of the system's code page.
std::string AnsiChar(int Code)
{
  // The codes used here start at 224, beyond the range of a signed char, hence the step through
  // unsigned char.
  const char c = static_cast<char>(static_cast<unsigned char>(Code));
  return CodePageToUtf8(std::string_view(&c, 1), CodePageAnsi);
}

// Flat types 1 to 3 are listed under their own projection kind, while bent types 7 to 9 are listed
// under the two views that are not theirs. MakePozicijSign gives no callout where this is true.
bool FacesView(int Tip, int w)
{
  switch (w) {
  case 0: return Tip == 3 || Tip == 8 || Tip == 9;
  case 1: return Tip == 1 || Tip == 7 || Tip == 8;
  case 2: return Tip == 2 || Tip == 7 || Tip == 9;
  default: return false;
  }
}

// The direction is fixed at 60 degrees: D = 10 adds 5 to xp and about 8.66 to yp.
Pnt Along(const Pnt& P, double D)
{
  return {P.xp + D * std::cos(Pi / 3), P.yp + D * std::sin(Pi / 3)};
}

} // namespace

void DrawPoworot(TBlockM& B, int w, TOblBufer& Obl, bool smenat, bool eskr)
{
  const std::optional<TOblWriteGuard> keep = KeepOblWrite();
  const double viewFix = w == 1 ? 90 : 0;
  const double viewFiz = w == 2 ? 90 : 0;
  // The flat route is valid only for an unturned panel in its own plane. The smenat flag matters
  // only here, as the 3D route does not look at it.
  if (w == B.ProjKind() && Unturned(B)) {
    B.Dai_KonturPaneliWR(Obl);
    B.Dai_OblPz(w, Obl);
    if (smenat)
      B.Dai_OblKr(w, Obl);
  } else {
    Obl.AllClear();
    Unit3DDat::DrawBlockM3D(Obl, B, 1, viewFix * Degree, viewFiz * Degree);
    MergeOverlappingLines(Obl);
  }
  if (eskr)
    for (int i = 0; i < Obl.Count(); ++i)
      if (TElement* e = Obl.Items(i); e->nom == ElemLine && e->tipl == 4)
        e->tipl = LineTypeHidden;
}

void NewDraw(TBlockM& B)
{
  if (B.tipl == LineTypeHidden)
    return;
  B.OblPlastik.ClearTmpUkaz();
  TNotDrawGuard quiet;
  TOblBufer& d = *B.Structur;
  if (TekModelPlan()) {
    if (B.InPlan) {
      d.AllClear();
      B.Dai_KonturPaneliWR(d);
      B.Dai_OblPz(0, d);
    }
    // In the plan the extents are taken before the fasteners are added, so these do not enlarge tn
    // and tv. A panel without InPlan keeps its drawing and only has its extents measured again.
    TakeExtents(B);
    if (B.InPlan)
      B.Dai_OblKr(0, d);
    return;
  }
  d.AllClear();
  DrawPoworot(B, 0, d, true, false);
  TakeExtents(B);
}

void NewDrawP(TBlockM& B)
{
  TNotDrawGuard quiet;
  B.OblPlastik.ClearTmpUkaz();
  Unit3DDat::DrawBlockM3D(*B.Structur, B, 1, 0, 0);
  // The old drawing is gone: nothing may point into it until the next rebuild.
  for (int i = 0; i < B.OblKrepPanel.Count(); ++i)
    B.OblKrepPanel.Items(i).AdrBlockKR = nullptr;
  for (int i = 0; i < B.OblPaz.Count(); ++i)
    B.OblPaz.Items(i).AdrBlock = nullptr;
}

bool Dai_KonturPaneliWRAff(TBlockM& B, TOblBufer& Obl)
{
  double a = 0;
  bool ok = Unturned(B);
  if (!ok) {
    auto zero = [](double v) { return ValuesEqual(v, 0); };
    // Each basic type allows a turn about one axis only. For type 3, fix = 0.3 with the other two
    // angles zero is drawn turned by 0.3, but any fiy gives false with nothing appended.
    switch (B.GetTipB()) {
    case 1:
      a = B.fiz;
      ok = zero(B.fix) && zero(B.fiy);
      break;
    case 2:
      a = B.fiy;
      ok = zero(B.fix) && zero(B.fiz);
      break;
    case 3:
      a = B.fix;
      ok = zero(B.fiz) && zero(B.fiy);
      break;
    default: return false;
    }
  }
  if (!ok)
    return false;
  TNotDrawGuard quiet;
  TOblWriteGuard into(&Obl);
  // The projected 3D position is both base and target of the turn, so the parts rotate about it
  // without shifting.
  const Pnt c = ProjectPnt3(B.ProjKind(), B.p);
  auto turn = [&](const TOblBufer& L) {
    for (int i = 0; i < L.Count(); ++i)
      L.Items(i)->Affin(false, a, c.xp, c.yp, 1, c, true);
  };
  TOblBufer* outline = nullptr;
  B.Dai_KonturPaneli(outline);
  if (outline)
    turn(*outline);
  for (int i = 0; i < B.OblKrepPanel.Count(); ++i)
    turn(*B.OblKrepPanel.Items(i).OB);
  for (int i = 0; i < B.OblPaz.Count(); ++i)
    turn(*B.OblPaz.Items(i).OB);
  return true;
}

void IzoForSB(TBlockM& B, int w, bool poz, bool sb)
{
  TDraftModel& m = Model();
  const std::optional<TOblWriteGuard> keep = KeepOblWrite();
  TOblBufer& home = sb && m.OblWrite ? *m.OblWrite : m.OblSelect;
  {
    // The inner scope ends the block before the callout is made, which keeps the callout out of
    // the panel's block.
    TOblWriteGuard block = NewBlock(home, "Panel$" + B.GetPozicij(), true);
    if (!(w == B.ProjKind() && Dai_KonturPaneliWRAff(B, block.Target()))) {
      // DrawPoworot may clear its buffer and merge lines in it, so it works on a scratch buffer
      // and the result is copied into the block.
      TOblBufer tmp{ScratchLayerNumber};
      DrawPoworot(B, w, tmp, true, false);
      block.Target().CopyObl(tmp);
    }
  }
  if (poz)
    MakePozicijSign(B, w, sb);
}

std::vector<std::string> PozicijTexts(const TBlockM& B, bool sb)
{
  const std::string p = B.GetPozicij();
  std::vector<std::string> texts{p};
  const int plastics = B.OblPlastik.Count();
  for (int i = 0; i < plastics; ++i)
    texts.push_back(p + AnsiChar(224 + i));
  if (B.GetG() && !sb) {
    // The material names only serve to count distinct materials, since the loop below replaces
    // them. Two materials of one name therefore give one text.
    for (int i = 1; i < B.ParamM.FCount(); ++i) {
      const std::string& name = B.ParamM.Items(i).imjM;
      if (std::find(texts.begin(), texts.end(), name) == texts.end())
        texts.push_back(name);
    }
    for (size_t i = 1; i < texts.size(); ++i)
      texts[i] = p + AnsiChar(224 + plastics + int(i) - 1);
  }
  return texts;
}

void MakePozicijSign(TBlockM& B, int w, bool sb)
{
  if (FacesView(B.Tip, w))
    return;
  TEditorContext& c = Editor();
  const double m = c.Drafting.MstbTek;
  Pnt anchor;
  {
    TNotDrawGuard quiet;
    TOblBufer tmp{ScratchLayerNumber};
    DrawPoworot(B, w, tmp, false, true);
    Pnt a, b;
    tmp.GabaritM(a, b);
    const double y = (a.yp + b.yp) / 2;
    // A horizontal test line at mid-height runs 100 past both sides. If PeresLinObl narrows it to
    // 0..600 at yp 8, the anchor is (300, 8); if it finds nothing, the anchor stays at the minimum
    // corner.
    LIN l{{a.xp - 100, y}, {b.xp + 100, y}};
    LIN rest;
    anchor = a;
    if (PeresLinObl(l, rest, tmp))
      anchor = {(l.pl1.xp + l.pl2.xp) / 2, (l.pl1.yp + l.pl2.yp) / 2};
  }
  const std::vector<std::string> texts = PozicijTexts(B, sb);
  // The leader grows with the number of texts and keeps its screen length at any scale. With m =
  // 10 a flat panel with one plastic gets 4 + 0.5 = 4.5.
  Pnt end = Along(anchor, 40 / m);
  end = Along(end, 5 / m * B.OblPlastik.Count());
  if (B.GetG() && !sb)
    end = Along(end, (double(texts.size()) - 1) * 10 / m);
  THSimStrGuard height(2 * c.ParRaz80.htxtrn);
  auto sign = NewSpecznak(Model().OblSelect, PositionSignKind, anchor);
  if (const auto& build = DraftServices().BuildPositionSign)
    build(true, anchor, end, texts);
}

void GetIzoPaneli(TBlockM& B, TOblBufer& OOO)
{
  B.Dai_KonturPaneliWR(OOO);
  for (int i = 0; i < B.OblRasklad.Count(); ++i)
    if (const TOblBufer& ob = *B.OblRasklad.Items(i).OB; ob.Count() > 0)
      OOO.Wrobl(*ob.Items(0));
  for (int i = 0; i < B.OblKrepPanel.Count(); ++i)
    OOO.CopyObl(*B.OblKrepPanel.Items(i).OB);
  for (int i = 0; i < B.OblPaz.Count(); ++i)
    OOO.CopyObl(*B.OblPaz.Items(i).OB);
}
