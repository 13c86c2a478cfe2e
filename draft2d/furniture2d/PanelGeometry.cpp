// The transformations of a panel block: moving, turning and scaling it with its 3D
// placement, stretching, moving to a 3D point, the flat kit copy and the mirrored
// copy. Each works on a copy placed in a buffer; the commands replace the source.
#include "draft2d/base/DraftElemList.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/furniture2d/Assemblies.h"
#include "draft2d/furniture2d/BufferOps.h"
#include "draft2d/furniture2d/PanelDrawing.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/furniture2d/PanelHelpers3D.h"
#include "draft2d/furniture2d/Trimming.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/DraftServices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// Dai_KonturPaneli leaves its argument alone for types without an outline, so the null start value
// is what callers get then and have to test.
TOblBufer* Outline(TBlockM& B)
{
  TOblBufer* o = nullptr;
  B.Dai_KonturPaneli(o);
  return o;
}

// The outline, fasteners, marks and grooves of S turned by Z about P.
void TurnParts(TBlockM& S, double Z, const Pnt& P, double ms)
{
  if (TOblBufer* o = Outline(S))
    RebuildAffin(*o, Z, P.xp, P.yp, ms, P);
  for (int i = 0; i < S.OblKrepPanel.Count(); ++i)
    S.OblKrepPanel.Items(i).AffinK(S, Z, P.xp, P.yp, ms, P);
  for (int i = 0; i < S.OblRasklad.Count(); ++i)
    S.OblRasklad.Items(i).AffinO(S, Z, P.xp, P.yp, ms, P);
  for (int i = 0; i < S.OblPaz.Count(); ++i)
    S.OblPaz.Items(i).AffinP(Z, P.xp, P.yp, ms, P);
}

// The outline is mirrored whatever m is; the flag is only handed on to the fasteners, marks and
// grooves.
void MirrorParts(TBlockM& S, bool m, const LIN& l)
{
  if (TOblBufer* o = Outline(S))
    MirrorInPlace(*o, l);
  for (int i = 0; i < S.OblKrepPanel.Count(); ++i)
    S.OblKrepPanel.Items(i).SummetK(S, m, l);
  for (int i = 0; i < S.OblRasklad.Count(); ++i)
    S.OblRasklad.Items(i).SummetO(S, m, l);
  for (int i = 0; i < S.OblPaz.Count(); ++i)
    S.OblPaz.Items(i).SummetP(m, l);
}

// The strings must match those of NewDefaultName exactly. A name typed by the user, or that of a
// bent panel, gives false and so survives a change of type.
bool IsDefaultName(int Tip, const std::string& Name)
{
  switch (Tip) {
  case 1: return Name == "Вертикальная" || Name == "Дверь вертикальная";
  case 2: return Name == "Горизонтальная" || Name == "Дверь горизонтальная";
  case 3: return Name == "Фронтальная" || Name == "Дверь передняя";
  default: return false;
  }
}

std::string NewDefaultName(int Tip, bool Door)
{
  switch (Tip) {
  case 1: return Door ? "Дверь вертикальная" : "Вертикальная";
  case 2: return Door ? "Дверь горизонтальная" : "Горизонтальная";
  case 3: return Door ? "Дверь передняя" : "Фронтальная";
  default: return {};
  }
}

void Size(const TOblBufer& O, double& W, double& H)
{
  Pnt a, b;
  O.GabaritM(a, b);
  W = b.xp - a.xp;
  H = b.yp - a.yp;
}

// Only "W" and "H" change places; any other orientation, such as "N", is kept.
void SwapWH(TBlockM& S)
{
  const std::string o = S.GetOrient();
  if (o == "W")
    S.SetOrient("H");
  else if (o == "H")
    S.SetOrient("W");
}

void Rebuilt(TBlockM& S)
{
  // The bands are bound to the outline first, because the drawing built next is made from that
  // outline. NotDraw suppresses only the output to the screen, not the rebuilding.
  S.NewKromka();
  if (const auto& f = DraftServices().NewDraw)
    f(S);
  if (!Editor().NotDraw)
    S.Draw();
}

bool OnElement(TElement& E, const Pnt& P)
{
  // The start distance is larger than any real one, so an element on which Find reports nothing
  // counts as missed.
  double d = 1e21;
  Pnt q;
  int index = 0;
  E.Find(TElemTypes{}, P, d, q, index);
  return d < Editor().Eps2D;
}

// The bands of the source edge go to its stretched piece; each mark follows: by the
// stretch when its moved anchor still lies on the piece, else to a point of it.
void CarryBands(const TElement& From, TElement& To, const Pnt& D)
{
  Pnt previous;
  bool first = true;
  for (const auto& b : From.MasKromka) {
    auto* band = dynamic_cast<const TKrepeg*>(b.get());
    if (!band)
      continue;
    std::unique_ptr<TKrepeg> k = band->Copy();
    const Pnt anchor = k->tp2 + D;
    Pnt target = anchor;
    if (!OnElement(To, anchor)) {
      if (auto* l = dynamic_cast<TLin*>(&To)) {
        // Bands that lost their place must not pile up on one point. The first goes to
        // LinThirdPnt, each later one halfway between pl1 and the band before it: on a line
        // starting at 0, a band at 40 is followed by one at 20.
        target = first ? LinThirdPnt(l->Tli) : MiddlePnt(l->Tli.pl1, previous);
      } else if (auto* o = dynamic_cast<TOkr*>(&To)) {
        target = PolarPnt(o->TOk.pl1, PntAngle(o->TOk.pl1, anchor), o->TOk.RO);
      } else if (auto* a = dynamic_cast<TDug*>(&To)) {
        const Pnt& c = a->Tdu.pl3;
        // The anchor is projected from the centre onto the circle of the arc. If that point lies
        // outside the swept part, the middle of the arc is taken.
        target = PolarPnt(c, PntAngle(c, anchor), PntDistance(c, a->Tdu.pl1));
        if (!OnElement(To, target))
          target = DugaMiddle(a->Tdu);
      }
    }
    // Both leader points and the mark's drawing move by the same vector, so the mark keeps its
    // shape.
    const Pnt shift = target - k->tp2;
    k->tp2 = k->tp2 + shift;
    k->tp22 = k->tp22 + shift;
    ShiftAll(*k->OB, shift);
    previous = target;
    first = false;
    To.MasKromka.push_back(std::move(k));
  }
}

} // namespace

void TBlockM::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris)
{
  // Without ris only the elements of the current drawing are passed the transformation; no copy is
  // made and the panel's data stay untouched.
  if (!ris) {
    if (Structur)
      for (int i = 0; i < Structur->Count(); ++i)
        Structur->Items(i)->Affin(gde, fi, dx, dy, ms, tpov, false);
    return;
  }
  TEditorContext& c = Editor();
  TDraftModel& model = Model();
  TBlockM* S = nullptr;
  bool mirror = false;
  {
    // This guard ends before Rebuilt is called, otherwise the finished panel would not be drawn.
    TNotDrawGuard quiet;
    TOblWriteGuard keep(model.OblWrite);
    TOblBufer& target = gde ? OwnBuffer(*this) : *model.OblWrite;
    S = static_cast<TBlockM*>(target.Add(Copy()));
    const bool wasW = S->GetOrient() == "W";
    // Remembers the size that a material of kind 2 limits: Y for orientation W, X otherwise. Zero
    // marks the size not to be compared, so a W panel of 600 by 300 keeps 0 and 300.
    const double oldX = wasW ? 0 : S->X;
    const double oldY = wasW ? S->Y : 0;

    const int k = PanelProjKind(S->Tip);
    // O and N are the panel's position before and after the 3D rotation, in the plane of the old
    // type. The parts are first only carried from O to N with angle 0; the turn itself stays in
    // the 3D angles until the block below converts it.
    const Pnt O = ProjectPnt3(k, S->p);
    Karkas3D::RotateBlockOtnOsi(0, *S, tpov, dx - tpov.xp, dy - tpov.yp, fi);
    int T = S->Tip;
    const Pnt N = ProjectPnt3(k, S->p);

    S->WorkObl0->AllClear();
    S->WorkObl1->AllClear();
    S->WorkObl2->AllClear();
    if (TOblBufer* own = Outline(*S)) {
      TOblWriteGuard into(own);
      if (TOblBufer* src = OutlineBuffer())
        for (int i = 0; i < src->Count(); ++i)
          src->Items(i)->Affin(false, 0, N.xp, N.yp, ms, O, true);
    }
    for (int i = 0; i < S->OblKrepPanel.Count(); ++i)
      S->OblKrepPanel.Items(i).AffinK(*S, 0, N.xp, N.yp, ms, O);
    for (int i = 0; i < S->OblRasklad.Count(); ++i)
      S->OblRasklad.Items(i).AffinO(*S, 0, N.xp, N.yp, ms, O);
    for (int i = 0; i < S->OblPaz.Count(); ++i)
      S->OblPaz.Items(i).AffinP(0, N.xp, N.yp, ms, O);

    Pnt3 C;
    // Runs only for a real turn that TipBlockPosleAffin can express as a type and position.
    // Otherwise the panel keeps its angles and the outline that was merely moved.
    if (fi != 0 && Karkas3D::TipBlockPosleAffin(0, *S, T, mirror, C)) {
      for (double* v : {&C.xp, &C.yp, &C.zp})
        if (std::fabs(*v) > 1e20)
          *v = 0;
      // From here on the type and the turned or mirrored outline express the turn, so leaving the
      // angles set would apply it twice.
      S->fix = S->fiy = S->fiz = 0;
      const int B = S->GetTipB();
      const int k2 = PanelProjKind(T);
      const Pnt P1 = ProjectPnt3(k2, S->p);
      const Pnt P2 = ProjectPnt3(k2, C);
      S->p = C;
      // Whether the position point moved within the plane of the new type decides below which turn
      // or mirroring is needed.
      const bool same = PntEqual(P1, P2);
      const LIN H{P1, P1 + Pnt{10, 0}};
      const LIN V{P1, P1 + Pnt{0, 10}};
      double Zang = 0;
      int newB = B;
      if (S->Tip == T) {
        if (!same) {
          if (!mirror) {
            // The direction in which the position corner moved tells the angle. A type 3 outline
            // of 600 by 300 at (0, 0), turned by 90 degrees, has its minimum corner at (-300, 0),
            // direction 180 degrees, so 180 maps to a quarter turn. Types 2 and 8 have their
            // corner at the maximum yp and need another mapping.
            const double a = PntAngle(P1, P2);
            if (T == 2 || T == 8)
              Zang = ValuesEqual(a, Pi / 2) ? Pi / 2 : ValuesEqual(a, Pi) ? 3 * Pi / 2 : Pi;
            else
              Zang = ValuesEqual(a, Pi) ? Pi / 2 : ValuesEqual(a, 3 * Pi / 2) ? 3 * Pi / 2 : Pi;
            TurnParts(*S, Zang, P1, ms);
          } else {
            MirrorParts(*S, mirror, S->Tip == 1 ? H : V);
          }
        }
      } else {
        // Both tests have to come before the type is changed, since the default name is looked up
        // by the old type.
        const bool rename = IsDefaultName(S->Tip, S->imjpaneli);
        const bool door = S->imjpaneli.find("Дверь") != std::string::npos;
        // The type selects the outline buffer, so the outline is set aside, the type changed, and
        // the outline copied into the buffer that the new type reads.
        TOblBufer aside(ScratchLayerNumber);
        if (TOblBufer* o = Outline(*S)) {
          aside.CopyObl(*o);
          o->AllClear();
        }
        S->Tip = T;
        newB = S->GetTipB();
        if (TOblBufer* o = Outline(*S))
          o->CopyObl(aside);
        // Between types 1 and 2 the outline needs a quarter turn, in opposite directions for the
        // two ways. Between 2 and 3 it is mirrored only when the corner stayed, between 1 and 3
        // only when it moved.
        if ((B == 1 && newB == 2) || (B == 2 && newB == 1)) {
          if (!same)
            MirrorParts(*S, mirror, B == 1 ? H : V);
          Zang = B == 1 ? -Pi / 2 : Pi / 2;
          TurnParts(*S, Zang, P1, ms);
        } else if (((B == 3 && newB == 2) || (B == 2 && newB == 3)) && same) {
          MirrorParts(*S, mirror, H);
        } else if (((B == 1 && newB == 3) || (B == 3 && newB == 1)) && !same) {
          MirrorParts(*S, mirror, V);
        }
        if (rename)
          S->imjpaneli = NewDefaultName(newB, door);
      }
      newB = S->GetTipB();
      if (TOblBufer* o = Outline(*S))
        Size(*o, S->X, S->Y);
      if (newB == B) {
        // A quarter turn exchanges the two sides of the outline, so W and H swap to keep following
        // the same side; a half turn changes nothing.
        if (ValuesEqual(std::fabs(Zang), Pi / 2) || ValuesEqual(std::fabs(Zang), 3 * Pi / 2))
          SwapWH(*S);
      } else {
        // With a material of kind 2 the sizes decide: if the remembered X was 600 and is now 300,
        // the orientation swaps. Other materials swap only between types 1 and 2.
        const bool kind2 = S->ParamM.FCount() > 0 && S->ParamM.Items(0).tipM == 2;
        if (!kind2) {
          if ((B == 1 && newB == 2) || (B == 2 && newB == 1))
            SwapWH(*S);
        } else if ((oldX != 0 && !IsEqualEps2D(oldX, S->X)) || (oldY != 0 && !IsEqualEps2D(oldY, S->Y))) {
          SwapWH(*S);
        }
      }
    }
    // Also runs after a plain move, because the plastics have to be placed again on the moved
    // panel; mirroring puts them on the other face.
    S->NewPlastik(mirror);
  }
  // A copy gets the next free number, 8 after 7, and the old and new numbers are passed on
  // together. Callers for which the result is still the same panel set KeepNomerPanel around the
  // call.
  if (!c.KeepNomerPanel) {
    const int32_t old = S->NomerPanel;
    ++c.NomPanelTek;
    S->NomerPanel = c.NomPanelTek;
    RenumberFurniturePanels(old, S->NomerPanel);
  }
  Rebuilt(*S);
}

void TBlockM::LinRN(bool gde, double dx, double dy)
{
  TEditorContext& c = Editor();
  const Pnt w1 = c.KomPnt[1], w2 = c.KomPnt[2];
  // The window corners may have been picked in any order, so they are sorted before use.
  Pnt lo{std::min(w1.xp, w2.xp), std::min(w1.yp, w2.yp)};
  Pnt hi{std::max(w1.xp, w2.xp), std::max(w1.yp, w2.yp)};
  bool inside = false;
  {
    Pnt a, b;
    Gabarit(a, b);
    inside = a.xp >= lo.xp && a.yp >= lo.yp && b.xp <= hi.xp && b.yp <= hi.yp;
  }
  // Only the larger shift counts, and a tie keeps dy: (30, -50) becomes (0, -50).
  if (dx != 0 && dy != 0) {
    if (std::fabs(dy) >= std::fabs(dx))
      dx = 0;
    else
      dy = 0;
  }
  if (!inside && ProjKind() != 0) {
    // A panel that the front view shows edge-on stretches only along its visible length, types 1
    // and 8 by dy, types 2 and 9 by dx. Any other pull is reduced to zero.
    const bool along = ((Tip == 1 || Tip == 8) && dx == 0) || ((Tip == 2 || Tip == 9) && dy == 0);
    if (!along)
      dx = dy = 0;
  }
  if (!gde) {
    if (Structur)
      for (int i = 0; i < Structur->Count(); ++i)
        Structur->Items(i)->LinRN(false, dx, dy);
    return;
  }
  TDraftModel& model = Model();
  // A panel wholly inside the window is moved, not stretched: command point 9 is the base and the
  // same point plus the shift the target. Its number is kept.
  if (inside) {
    TNotDrawGuard quiet;
    const bool keep = c.KeepNomerPanel;
    c.KeepNomerPanel = true;
    const Pnt p9 = c.KomPnt[9];
    Affin(false, 0, p9.xp + dx, p9.yp + dy, 1, p9, true);
    c.KeepNomerPanel = keep;
    return;
  }
  TOblBufer& target = *model.OblWrite;
  auto* S = static_cast<TBlockM*>(target.Add(Copy()));
  // Even a zero shift leaves a copy in the target buffer, so the command has a result to put in
  // place of the source.
  if (dx == 0 && dy == 0)
    return;
  // Across the stretch the window is opened to ±1e10, so that elements are chosen only by where
  // they lie along it.
  Pnt wl = lo, wh = hi;
  if (dx == 0) {
    wl.xp = -1e10;
    wh.xp = 1e10;
  } else if (dy == 0) {
    wl.yp = -1e10;
    wh.yp = 1e10;
  }
  const Pnt s1 = c.KomPnt[1], s2 = c.KomPnt[2];
  if (Tip <= 7) {
    TNotDrawGuard quiet;
    // The elements' own stretch functions work with command points 1 and 2, so the widened window
    // is put there for now; the old points come back at the end.
    c.KomPnt[1] = wl;
    c.KomPnt[2] = wh;
    TOblBufer* own = Outline(*S);
    TOblBufer* src = OutlineBuffer();
    if (own && src) {
      own->AllClear();
      TOblWriteGuard into(own);
      for (int i = 0; i < src->Count(); ++i) {
        TElement& e = *src->Items(i);
        const int before = own->Count();
        if (e.nom == ElemLine)
          e.LinRN(true, dx, dy);
        else
          e.PntRN(true, dx, dy);
        // The count shows whether the edge produced a piece. Bands are carried over only then, to
        // the first element added.
        if (own->Count() > before)
          CarryBands(e, *own->Items(before), Pnt{dx, dy});
      }
    }
    // The bands carried over are turned into marks first and then bound again, this time to the
    // edges of the stretched outline.
    S->OldKromka();
    S->NewKromka();
    if (own) {
      Size(*own, S->X, S->Y);
      Pnt a, b;
      own->GabaritM(a, b);
      // The 3D position follows the minimum corner of the outline, or for basic type 2 the corner
      // with minimum xp and maximum yp.
      S->p = S->GetTp3(S->GetTipB() == 2 ? Pnt{a.xp, b.yp} : a);
    }
    for (int g = 0; g < S->OblPaz.Count(); ++g) {
      TOblBufer& axis = *S->OblPaz.Items(g).OBSL;
      // The stretched pieces are written through OblWrite, so they are gathered in a scratch
      // buffer; writing into the axis itself would change the list being walked.
      TOblBufer stretched(ScratchLayerNumber);
      {
        TOblWriteGuard into(&stretched);
        for (int i = 0; i < axis.Count(); ++i) {
          TElement& e = *axis.Items(i);
          if (e.nom == ElemLine)
            e.LinRN(true, dx, dy);
          else
            e.PntRN(true, dx, dy);
        }
      }
      axis.AllClear();
      axis.CopyObl(stretched);
    }
    S->NewPlastik(false);
    // Fasteners move only when their anchor lies in the window, the original one for a panel seen
    // in its plane and the widened one for a panel seen edge-on.
    const Pnt fl = ProjKind() == 0 ? lo : wl;
    const Pnt fh = ProjKind() == 0 ? hi : wh;
    for (int i = 0; i < S->OblKrepPanel.Count(); ++i) {
      TKrepeg& k = S->OblKrepPanel.Items(i);
      if (k.NotOtw || k.tp2.xp < fl.xp || k.tp2.xp > fh.xp || k.tp2.yp < fl.yp || k.tp2.yp > fh.yp)
        continue;
      ShiftAll(*k.OB, Pnt{dx, dy});
      k.tp2 = k.tp2 + Pnt{dx, dy};
      for (int h = 0; h < k.MasOtw.Count(); ++h) {
        k.MasOtw.Items(h).tp2 = k.MasOtw.Items(h).tp2 + Pnt{dx, dy};
        // The body block was made for the hole's old place, so it is built again after the hole
        // has moved.
        S->MakeKrepegBlock(k.MasOtw.Items(h));
      }
    }
    if (ParamM.FCount() > 0 && ParamM.Items(0).tipM == 2) {
      const bool w = GetOrient() == "W";
      // A width of 0 means that the present size is the limit. With whM 600 a stretch to 650 is
      // undone; with whM 0 and a size of 500, so is any growth of Eps2D or more.
      double limit = ParamM.Items(0).whM;
      if (limit == 0)
        limit = w ? Y : X;
      const double size = w ? S->Y : S->X;
      if (size - limit >= c.Eps2D) {
        // Beyond the width of the material: the panel stays as it was.
        for (int i = target.Count() - 1; i >= 0; --i)
          if (target.Items(i) == S) {
            // Dropping the extracted element destroys the stretched copy, so S must not be used
            // until it is set to the fresh copy below.
            target.Extract(i);
            break;
          }
        S = static_cast<TBlockM*>(target.Add(Copy()));
      }
    }
  } else {
    const Pnt o = ProjectPnt3(0, p);
    auto in = [&](const Pnt& q) { return q.xp >= wl.xp && q.xp <= wh.xp && q.yp >= wl.yp && q.yp <= wh.yp; };
    // One of dx and dy is zero, so their sum is the signed shift. Moving the position end by 20
    // turns Z = 500 into 480, while moving the far end gives 520.
    if (in(o)) {
      UnprojectPnt3(0, o + Pnt{dx, dy}, S->p);
      S->Z -= dx + dy;
    } else if (in(tv)) {
      S->Z += dx + dy;
    }
  }
  c.KomPnt[1] = s1;
  c.KomPnt[2] = s2;
  if (const auto& f = DraftServices().NewDraw)
    f(*S);
  if (!c.NotDraw)
    S->Draw();
}

void TBlockM::NewPnt(double px, double py, double pz)
{
  if (px == p.xp && py == p.yp && pz == p.zp)
    return;
  // The target is expressed in a plane that shows the changed axis: kind 1 for xp, kind 0 for yp
  // and zp. Changing pz from 100 to 150 gives the target (150, p.yp).
  int kind = 0;
  Pnt to;
  if (px != p.xp) {
    kind = 1;
    to = {px, p.yp};
  }
  if (py != p.yp) {
    kind = 0;
    to = {p.zp, py};
  }
  if (pz != p.zp) {
    kind = 0;
    to = {pz, p.yp};
  }
  TEditorContext& c = Editor();
  const bool keep = c.KeepNomerPanel;
  c.KeepNomerPanel = true;
  Delete();
  TOblBufer& owner = OwnBuffer(*this);
  Affin(true, 0, to.xp, to.yp, 1, ProjectPnt3(kind, p), true);
  // Affin appends its result to the owner buffer, so it is the last element. It is taken out again
  // and only its contents are used, which keeps this object and its place in the list.
  std::unique_ptr<TElement> made = owner.Extract(owner.Count() - 1);
  auto& S = static_cast<TBlockM&>(*made);
  p = S.p;
  // The outlines are exchanged rather than copied; the old ones are destroyed together with the
  // temporary block.
  std::swap(WorkObl0, S.WorkObl0);
  std::swap(WorkObl1, S.WorkObl1);
  std::swap(WorkObl2, S.WorkObl2);
  OblRasklad.AllClear();
  for (int i = 0; i < S.OblRasklad.Count(); ++i)
    OblRasklad.CopyK(S.OblRasklad.Items(i), *this);
  {
    // While the editor counts as rebuilding, DelKrep leaves the fasteners of other panels alone,
    // so shared ones survive this clearing.
    TRebuildingGuard rebuilding;
    OblKrepPanel.AllClear();
  }
  for (int i = 0; i < S.OblKrepPanel.Count(); ++i)
    OblKrepPanel.CopyK(S.OblKrepPanel.Items(i), *this);
  OblPlastik.AllClear();
  for (int i = 0; i < S.OblPlastik.Count(); ++i)
    OblPlastik.Copy(S.OblPlastik.Items(i));
  OblPaz.AllClear();
  for (int i = 0; i < S.OblPaz.Count(); ++i)
    OblPaz.Copy(S.OblPaz.Items(i));
  c.KeepNomerPanel = keep;
  Rebuilt(*this);
}

std::unique_ptr<TBlockM> TBlockM::AffinKolj()
{
  TOblBufer temp(ScratchLayerNumber);
  TOblWriteGuard into(&temp);
  TNotDrawGuard quiet;
  TEditorContext& c = Editor();
  const bool keep = c.KeepNomerPanel;
  c.KeepNomerPanel = true;
  const int b0 = GetTipB();
  // Orientation and basic type are read before the steps below, which reset or change them but
  // still depend on the original values.
  const bool wasW = GetOrient() == "W", wasH = GetOrient() == "H";
  std::unique_ptr<TBlockM> pb(static_cast<TBlockM*>(Copy().release()));
  pb->fix = pb->fiy = pb->fiz = 0;
  pb->SetOrient("N");
  // The coordinate along the panel's normal is dropped, as it has no meaning in a flat drawing.
  switch (b0) {
  case 1: pb->p.zp = 0; break;
  case 2: pb->p.yp = 0; break;
  case 3: pb->p.xp = 0; break;
  default: break;
  }
  // Each step: the block transformed into temp becomes the new one.
  auto step = [&](double fi, const Pnt& base, const Pnt& to) {
    pb->Affin(false, fi, to.xp, to.yp, 1, base, true);
    for (int i = temp.Count() - 1; i >= 0; --i)
      if (dynamic_cast<TBlockM*>(temp.Items(i))) {
        // The old block is the source of the transformation, so it is released only once the
        // result is out of the buffer.
        std::unique_ptr<TElement> e = temp.Extract(i);
        pb.reset(static_cast<TBlockM*>(e.release()));
        break;
      }
  };
  if (pb->Tip == 2)
    step(Pi / 2, ProjectPnt3(1, pb->p), Pnt{});
  step(0, ProjectPnt3(pb->ProjKind(), pb->p), Pnt{});
  if (pb->Tip == 1) {
    // Type 3 reads the frontal buffer, so the side outline moves there along with the change of
    // type.
    pb->Tip = 3;
    pb->WorkObl0->AllClear();
    pb->WorkObl0->CopyObl(*pb->WorkObl1);
    pb->WorkObl1->AllClear();
  }
  if (b0 == 1 || b0 == 3)
    step(-Pi / 2, ProjectPnt3(0, pb->p), Pnt{0, pb->X});
  // Types 1 and 3 have already had a quarter turn and type 2 has not, hence the opposite
  // orientation for each. The target (Y, 0) again keeps the outline at non-negative coordinates.
  if ((wasW && b0 != 2) || (wasH && b0 == 2))
    step(Pi / 2, ProjectPnt3(0, pb->p), Pnt{pb->Y, 0});
  temp.AllClear();
  pb->Dai_KonturPaneliWR(temp);
  UrezaliNew(temp, *pb->WorkOblU, 3);
  Pnt a, b;
  pb->WorkOblU->GabaritG(a, b);
  // Trimming can move the outline's corner away from the origin, so it is shifted back to (0, 0)
  // before it becomes the frontal outline.
  ShiftAll(*pb->WorkOblU, Pnt{-a.xp, -a.yp});
  pb->WorkObl0->AllClear();
  pb->WorkObl0->CopyObl(*pb->WorkOblU);
  pb->OblRasklad.AllClear();
  temp.AllClear();
  c.KeepNomerPanel = keep;
  return pb;
}

std::unique_ptr<TBlockM> TBlockM::SummetForIzo()
{
  std::unique_ptr<TBlockM> C(static_cast<TBlockM*>(Copy().release()));
  TOblBufer* src = OutlineBuffer();
  TOblBufer* dst = Outline(*C);
  // A type without an outline has no axis to mirror about, and its copy is returned unmirrored.
  if (!src || !dst)
    return C;
  Pnt a, b;
  src->GabaritM(a, b);
  // For an outline from 100 to 700 the axis is at 400, so a point at 150 goes to 650.
  const double x = (a.xp + b.xp) / 2;
  const LIN l{{x, 0}, {x, 100}};
  MirrorInPlace(*dst, l);
  auto mirrorDrawing = [&](TKrepeg& K) {
    MirrorInPlace(*K.OB, l);
    MirrorPnt(K.tp2, l);
    // Mirroring shows the panel from its other side, so what was at the front is now behind.
    K.Speredi = !K.Speredi;
  };
  for (int i = 0; i < C->OblKrepPanel.Count(); ++i) {
    TKrepeg& k = C->OblKrepPanel.Items(i);
    mirrorDrawing(k);
    if (k.Tipkr == 9 && k.TipIz == 1 && k.OB->Count() > 0 && k.OB->Items(0)->nom == ElemBlock)
      if (TOblBufer* in = k.OB->Items(0)->Inner())
        for (int j = 0; j < in->Count(); ++j)
          if (in->Items(j)->tipl == 1 || in->Items(j)->tipl == 3)
            in->Items(j)->tipl = k.Speredi ? 1 : 3;
    // The holes are taken afresh from the source, so each is mirrored exactly once from its
    // original place.
    k.MasOtw.AlClear();
    k.MasOtw.Copy(OblKrepPanel.Items(i).MasOtw);
    for (int h = 0; h < k.MasOtw.Count(); ++h) {
      MirrorPnt(k.MasOtw.Items(h).tp2, l);
      k.MasOtw.Items(h).speredi = !k.MasOtw.Items(h).speredi;
    }
  }
  for (int i = 0; i < C->OblRasklad.Count(); ++i)
    mirrorDrawing(C->OblRasklad.Items(i));
  for (int i = 0; i < C->OblPaz.Count(); ++i) {
    TPazPanel& g = C->OblPaz.Items(i);
    MirrorInPlace(*g.OB, l);
    MirrorInPlace(*g.OBSL, l);
    g.Param.Speredi = !g.Param.Speredi;
    if (g.OB->Count() > 0 && g.OB->Items(0)->nom == ElemBlock)
      if (TOblBufer* in = g.OB->Items(0)->Inner())
        for (int j = 0; j < in->Count(); ++j) {
          TElement& e = *in->Items(j);
          if (e.tipl == 2 || e.tipl == 3) {
            // Groove lines drawn as type 2 in front and 3 behind follow the flipped side, and the
            // colour has to follow the line type.
            e.tipl = g.Param.Speredi ? 2 : 3;
            e.ColorEl = Editor().Drafting.LineColors[e.tipl];
          }
        }
  }
  C->NewKromka();
  return C;
}

namespace {

void CollectFasteners(TOblBufer& L, std::vector<TKrepeg*>& Out)
{
  for (int i = 0; i < L.Count(); ++i) {
    TElement* e = L.Items(i);
    // A panel contributes its own fastener list and its drawing is not searched; other blocks are
    // searched at any depth.
    if (auto* b = dynamic_cast<TBlockM*>(e)) {
      for (int k = 0; k < b->OblKrepPanel.Count(); ++k)
        Out.push_back(&b->OblKrepPanel.Items(k));
    } else if (TOblBufer* in = e->Inner()) {
      CollectFasteners(*in, Out);
    }
  }
}

} // namespace

// Dense numbers from 1 in the order of the old ones; equal old numbers (one fastener
// shared by two panels) keep one new number.
void RenumberFastenersInList(TOblBufer& L)
{
  std::vector<TKrepeg*> all;
  CollectFasteners(L, all);
  if (all.empty())
    return;
  // Sorting puts equal numbers side by side, so comparing with the previous one is enough: 4, 9,
  // 4, 12 becomes 1, 2, 1, 3.
  std::stable_sort(all.begin(), all.end(), [](const TKrepeg* a, const TKrepeg* b) { return a->Fnom < b->Fnom; });
  int n = 1;
  int previous = all[0]->Fnom;
  for (TKrepeg* k : all) {
    if (k->Fnom != previous)
      ++n;
    // The old number has to be remembered before SetNom replaces it.
    previous = k->Fnom;
    k->SetNom(n);
  }
}

void InstallFurnitureServices(TDraftServices& S)
{
  S.RenumberFastenersInList = RenumberFastenersInList;
  // Rebuilt and LinRN reach NewDraw through this entry and skip the rebuilding while it is empty.
  // Elements other than panels are ignored.
  S.NewDraw = [](TElement& E) {
    if (auto* b = dynamic_cast<TBlockM*>(&E))
      NewDraw(*b);
  };
}
