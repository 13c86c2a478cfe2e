// The attached parts of a panel block: hole bodies, plastics, the 3D points of its
// drawing, the transforms of fasteners, marks and grooves, and the groove profile.
#include "draft2d/base/DraftElemList.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/furniture2d/BufferOps.h"
#include "draft2d/furniture2d/FurnitureContext.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/furniture2d/PanelHelpers3D.h"
#include "draft2d/model/DraftModel.h"
#include "services/Localization.h"

#include <cmath>
#include <numbers>

using GprDatKarkas3D::ZPoint3D;

namespace {

constexpr double Pi = std::numbers::pi;

// NaN, infinity and anything beyond 1e20 in size become 0, so a failed calculation cannot put such
// a value into a block's coordinates.
double Finite(double V) { return std::isfinite(V) && std::fabs(V) <= 1e20 ? V : 0.0; }

// Scene (1, 2, 3) becomes block (3, 2, 1); each coordinate is checked on its own, so one bad value
// does not spoil the other two.
Pnt3 ToBlockAxes(const ZPoint3D& P) { return {Finite(P.z), Finite(P.y), Finite(P.x)}; }

} // namespace

// Buffer B rebuilt from copies of its elements turned and moved by Affin.
void RebuildAffin(TOblBufer& B, double fi, double dx, double dy, double ms, const Pnt& tpov)
{
  TOblBufer old(ScratchLayerNumber);
  old.CopyObl(B);
  B.AllClear();
  // The elements write their changed copies to the current write buffer, so the guard has to point
  // at B for the whole loop. B is emptied only after its elements were copied aside, and the loop
  // runs over those copies because B grows meanwhile.
  TOblWriteGuard target(&B);
  for (int i = 0; i < old.Count(); ++i)
    old.Items(i)->Affin(false, fi, dx, dy, ms, tpov, true);
}

void MirrorInPlace(TOblBufer& B, const LIN& l)
{
  for (int i = 0; i < B.Count(); ++i)
    B.Items(i)->Summet(false, l, false);
}

void ShiftAll(TOblBufer& B, const Pnt& D)
{
  for (int i = 0; i < B.Count(); ++i)
    B.Items(i)->Sdwig(D.xp, D.yp);
}

namespace {

// The inner elements of B's first element, when it is a block, with line type A or
// Other take A on the front face, else Other.
void FaceLineTypes(TOblBufer& B, int A, int Other, bool Front, const TPColor* Colour)
{
  if (B.Count() == 0 || B.Items(0)->nom != ElemBlock)
    return;
  TOblBufer* inner = B.Items(0)->Inner();
  if (!inner)
    return;
  const int t = Front ? A : Other;
  for (int i = 0; i < inner->Count(); ++i) {
    TElement& e = *inner->Items(i);
    // Elements of other line types keep both type and colour. With A = 1 and Other = 3, a part
    // that goes to the back has its 1s turned into 3s, and coming back to the front turns them
    // into 1s again.
    if (e.tipl == A || e.tipl == Other) {
      e.tipl = uint16_t(t);
      if (Colour)
        e.ColorEl = *Colour;
    }
  }
}

Pnt Mirrored(Pnt P, const LIN& l)
{
  MirrorPnt(P, l);
  return P;
}

} // namespace

// Fasteners, marks and grooves.

void TKrepeg::AffinK(TBlockM& MB, double fi, double dx, double dy, double ms, const Pnt& tpov)
{
  // Without a turn nothing has to be rebuilt except the hole bodies. dx, dy is the place where
  // tpov lands, so tpov = (100, 50) with dx, dy = (130, 50) moves everything by (30, 0).
  if (fi == 0) {
    const Pnt d{dx - tpov.xp, dy - tpov.yp};
    ShiftAll(*OB, d);
    tp2 = tp2 + d;
    for (int i = 0; i < MasOtw.Count(); ++i) {
      MasOtw.Items(i).tp2 = MasOtw.Items(i).tp2 + d;
      MB.MakeKrepegBlock(MasOtw.Items(i));
    }
    return;
  }
  RebuildAffin(*OB, fi, dx, dy, ms, tpov);
  TransformPnt(tp2, tpov, fi, dx, dy, ms);
  for (int i = 0; i < MasOtw.Count(); ++i) {
    LegacyPrice::TpntOtw& h = MasOtw.Items(i);
    TransformPnt(h.tp2, tpov, fi, dx, dy, ms);
    h.Ugolk += fi;
    // The body is built from the hole's point and angle and from the placement MB has at this
    // moment, so it is made last.
    MB.MakeKrepegBlock(h);
  }
}

void TKrepeg::AffinO(TBlockM& /*MB*/, double fi, double dx, double dy, double ms, const Pnt& tpov)
{
  // Under a turn the mark itself is not turned: both points go to their new places first and
  // BuildKromkaMark follows. A plain move shifts the existing elements along with the points.
  if (fi != 0) {
    TransformPnt(tp2, tpov, fi, dx, dy, ms);
    TransformPnt(tp22, tpov, fi, dx, dy, ms);
    BuildKromkaMark();
    return;
  }
  const Pnt d{dx - tpov.xp, dy - tpov.yp};
  ShiftAll(*OB, d);
  tp2 = tp2 + d;
  tp22 = tp22 + d;
}

void TKrepeg::SummetK(TBlockM& MB, bool izmenipered, const LIN& l)
{
  MirrorPnt(tp2, l);
  MirrorPnt(tp22, l);
  // The face flag changes before FaceLineTypes reads it, so the line types follow the new face.
  // The same order holds for each hole below, whose flag MakeKrepegBlock reads.
  if (izmenipered)
    Speredi = !Speredi;
  MirrorInPlace(*OB, l);
  if (izmenipered && Tipkr == 9 && TipIz == 1)
    FaceLineTypes(*OB, 1, 3, Speredi, nullptr);
  for (int i = 0; i < MasOtw.Count(); ++i) {
    LegacyPrice::TpntOtw& h = MasOtw.Items(i);
    if (izmenipered)
      h.speredi = !h.speredi;
    // The angle is mirrored through a second point 10 along the hole's direction, taken while
    // h.tp2 is still the old one. For a hole at (5, 0) with angle 0 and the mirror line x = 0,
    // that point goes from (15, 0) to (-15, 0) and the hole to (-5, 0), so the new angle is Pi.
    const Pnt dir = Mirrored(PolarPnt(h.tp2, h.Ugolk, 10), l);
    MirrorPnt(h.tp2, l);
    h.Ugolk = PntAngle(h.tp2, dir);
    MB.MakeKrepegBlock(h);
  }
}

void TKrepeg::SummetO(TBlockM& /*MB*/, bool /*izmenipered*/, const LIN& l)
{
  MirrorPnt(tp2, l);
  MirrorPnt(tp22, l);
  BuildKromkaMark();
}

void TPazPanel::Draw(int Tip)
{
  if (PanelProjKind(Tip) == 0)
    OB->Draw();
}

void TPazPanel::AffinP(double fi, double dx, double dy, double ms, const Pnt& tpov)
{
  RebuildAffin(*OB, fi, dx, dy, ms, tpov);
  RebuildAffin(*OBSL, fi, dx, dy, ms, tpov);
}

void TPazPanel::SummetP(bool izmenipered, const LIN& l)
{
  // Flipped before the line types are set, because FaceLineTypes gets the new face.
  if (izmenipered)
    Param.Speredi = !Param.Speredi;
  MirrorInPlace(*OB, l);
  if (izmenipered)
    FaceLineTypes(*OB, 2, 3, Param.Speredi, nullptr);
  MirrorInPlace(*OBSL, l);
}

// The panel's side of it.

Pnt3 TBlockM::GetTp3(const Pnt& tp2)
{
  ZPoint3D q;
  Karkas3D::Pnt3DBlock(*this, tp2, q, 0);
  return ToBlockAxes(q);
}

Pnt3 TBlockM::GetTp31(const Pnt& tp2, double dx)
{
  const int b = GetTipB();
  // Depth is counted from the panel's origin face, which is the front for kind 1 and the back for
  // kinds 2 and 3. From the other face it is taken off the thickness: kind 1 with Z = 16, dx = 3
  // and tsperedi false gives 13.
  const bool fromBack = (b == 1 && !tsperedi) || ((b == 2 || b == 3) && tsperedi);
  ZPoint3D q;
  Karkas3D::Pnt3DBlock(*this, tp2, q, fromBack ? Z - dx : dx);
  return ToBlockAxes(q);
}

void TBlockM::GetTp3Plastik(TPlastik& PL, double dl)
{
  ZPoint3D q;
  Karkas3D::Pnt3DForPlastikBlock(*this, q, dl);
  PL.tp = ToBlockAxes(q);
}

void TBlockM::MakeKrepegBlock(LegacyPrice::TpntOtw& H)
{
  TNotDrawGuard quiet;
  // H owns its bodies through raw pointers. They are freed and set to null before the early
  // return, so a hole with no diameter or length ends up with no body instead of a dangling one.
  delete H.B01;
  delete H.B02;
  H.B01 = nullptr;
  H.B02 = nullptr;
  if (H.diam == 0 || H.Gl == 0)
    return;
  const int b = GetTipB();
  if (H.torec) {
    const bool fromBack = (b == 1 && !H.speredi) || ((b == 2 || b == 3) && H.speredi);
    const double t = fromBack ? Z - H.dx : H.dx;
    H.B01 = Karkas3D::BlockOtwTorec(*this, H.tp2, t, H.Ugolk, H.Gl, H.diam).release();
    return;
  }
  auto body = std::make_unique<TBlockM>(b, ColorEl);
  TOblBufer* outline = nullptr;
  body->Dai_KonturPaneli(outline);
  if (outline)
    AddOkr(*outline, TOkrSpec{ColorEl, 1, OKR{H.tp2, H.diam / 2}, -1});
  body->p = p;
  double d = H.Gl;
  const double eps = Editor().Eps2D;
  // A hole deeper than the panel is cut to the thickness and starts at the panel's origin.
  // Otherwise it starts at the face it is drilled from: with Z = 16, Gl = 12 and the far face the
  // start is 4, so the body ends at 16.
  if (d - Z > eps) {
    d = Z; // through the panel, from its own face
  } else if (d - Z < eps) {
    const bool fromBack = ((b == 2 || b == 3) && H.speredi) || (b == 1 && !H.speredi);
    ZPoint3D q;
    Karkas3D::Pnt3DForPlastikBlock(*body, q, fromBack ? Z - d : 0);
    body->p = ToBlockAxes(q);
  }
  body->fix = fix;
  body->fiy = fiy;
  body->fiz = fiz;
  body->Z = d;
  // Ownership passes to H, and the next call for the same hole deletes this body.
  H.B01 = body.release();
}

void TBlockM::AddMBKr(TKrepeg& NU, const Pnt& p2k, double dk, double gk, double uk, double dxk, bool skk,
                      bool tork, bool perk, const std::string& imjk, int32_t indk, int32_t tipk)
{
  MakeKrepegBlock(NU.MasOtw.AddOK(p2k, dk, gk, uk, dxk, skk, tork, perk, imjk, indk, tipk));
}

void TBlockM::AddNewPL(std::unique_ptr<TPlastik> PL)
{
  TNotDrawGuard quiet;
  // Plastics on one face lie on each other, so the new one starts beyond those already there; it
  // is not in the list yet and is not counted. For kind 1 with 1 on the front, a new one of 0.8
  // gets -1.8, since its own thickness also lies outside. On an empty back with Z = 16 it gets 16.
  const double t = PL->Mpl ? PL->Mpl->tlM : 0;
  double o = 0;
  for (int i = 0; i < OblPlastik.Count(); ++i) {
    const TPlastik& q = OblPlastik.Items(i);
    if (q.Speredi == PL->Speredi && q.Mpl)
      o += q.Mpl->tlM;
  }
  if (GetTipB() == 1)
    o = PL->Speredi ? -o - t : o + Z;
  else
    o = PL->Speredi ? o + Z : -o - t;
  GetTp3Plastik(*PL, o);

  // The count before adding, so the number in the name and NomPlastika are the plastic's index in
  // the list.
  const int n = OblPlastik.Count();
  auto mbp = std::make_unique<TBlockM>(Tip, ColorEl);
  mbp->X = X;
  mbp->Y = Y;
  mbp->fix = fix;
  mbp->fiy = fiy;
  mbp->fiz = fiz;
  mbp->Z = t;
  mbp->p = PL->tp;
  mbp->imjpaneli = TranslateText("Пластик") + std::to_string(n);
  mbp->NomPlastika = n;
  if (PL->Mpl)
    mbp->ParamM.AddNew(PL->Mpl->imjM, PL->Mpl->kodM, PL->Mpl->tlM, PL->Mpl->whM, PL->Mpl->tipM);
  // A plastic that brings its own outline keeps it. Otherwise the panel's outline is copied and
  // moved by the distance between the two origins as this projection shows them.
  if (PL->OB->Count() == 0) {
    const int k = ProjKind();
    const Pnt from = ProjectPnt3(k, p);
    const Pnt to = ProjectPnt3(k, PL->tp);
    if (const TOblBufer* outline = OutlineBuffer())
      for (int i = 0; i < outline->Count(); ++i) {
        std::unique_ptr<TElement> e = outline->Items(i)->Copy();
        if (!e)
          continue;
        e->Sdwig(to.xp - from.xp, to.yp - from.yp);
        PL->OB->Add(std::move(e));
      }
  }
  TOblBufer* own = nullptr;
  mbp->Dai_KonturPaneli(own);
  if (own)
    own->CopyObl(*PL->OB);
  PL->MBP = std::move(mbp);
  OblPlastik.Add(std::move(PL));
}

void TBlockM::AddPlastik(bool gde, const LegacyPrice::TMaterial& MM)
{
  auto pl = std::make_unique<TPlastik>(gde);
  // The plastic gets a material object of its own, so MM stays with the caller.
  pl->Mpl = std::make_unique<LegacyPrice::TMaterial>(MM.imjM, MM.kodM, MM.tlM, MM.whM, MM.tipM);
  AddNewPL(std::move(pl));
}

void TBlockM::NewPlastik(bool izmenigde)
{
  struct TSaved {
    bool Speredi;
    bool jrk;
    std::unique_ptr<LegacyPrice::TMaterial> Mpl;
  };
  // Clearing the list destroys the plastics, so what has to survive is moved out first. They are
  // added again in the old order because each offset depends on those before it, and the list must
  // be empty by then or the old thicknesses would count too. Plastics without a material are
  // dropped.
  std::vector<TSaved> saved;
  for (int i = 0; i < OblPlastik.Count(); ++i) {
    TPlastik& q = OblPlastik.Items(i);
    saved.push_back({q.Speredi, q.jrk, std::move(q.Mpl)});
  }
  OblPlastik.AllClear();
  for (TSaved& s : saved) {
    if (!s.Mpl)
      continue;
    AddPlastik(izmenigde ? !s.Speredi : s.Speredi, *s.Mpl);
    OblPlastik.Items(OblPlastik.Count() - 1).jrk = s.jrk;
  }
}

namespace {

void CollectProfile(const TOblBufer& From, TOblBufer& To)
{
  for (int i = 0; i < From.Count(); ++i) {
    const TElement& e = *From.Items(i);
    // A block is opened whatever its own line type is; the test for type 1 applies to the elements
    // inside it, at any depth of nesting.
    if (e.nom == ElemBlock) {
      if (const TOblBufer* inner = e.Inner())
        CollectProfile(*inner, To);
      continue;
    }
    const bool outline = e.nom == ElemLine || e.nom == ElemCircle || e.nom == ElemArc || e.nom == ElemSpline;
    if (outline && e.tipl == 1)
      To.Wrobl(e);
  }
}

} // namespace

// The reader calls this for old grooves while a fragment may be read into the
// selection buffer itself, so the work is done in a buffer of its own, and OblWrite
// comes back whatever happens.
void TBlockM::LoadPazFrg(TPazPanel& G)
{
  const LegacyPrice::TParamPaz& s = Furniture().ParamPazTek;
  TOblBufer work(ScratchLayerNumber);
  TOblBufer& profile = *G.OBLFR;
  profile.AllClear();
  if (s.DrawFrgPaz) {
    double mm = 1;
    TFrgHeader header;
    // The reader puts the profile's base point into the command points; a fragment
    // being read around this call keeps its own.
    const Pnt outerBase = Editor().KomPnt[3];
    const bool read = TRWFiles::ReadFrgFromFileMstb(Editor(), s.ImjFrg, work, mm, &header);
    Editor().KomPnt[3] = outerBase;
    // The base point is moved to the origin, because the mirrors and the turn below are all made
    // about (0, 0).
    if (read && (header.Base.xp != 0 || header.Base.yp != 0))
      ShiftAll(work, Pnt{-header.Base.xp, -header.Base.yp});
    CollectProfile(work, profile);
  } else {
    const double w = G.Param.Width, d = G.Param.Glubina;
    const TPColor c{Editor().Drafting.LineColors[1].Color, false};
    // The rectangle is centred on x = 0 and goes down from y = 0. Width 4 and Glubina 8 give (-2,
    // 0) to (2, -8), while TipPaz 3 swaps the two and gives (-4, 0) to (4, -4).
    if (s.TipPaz == 3)
      AddRectangle(profile, c, 1, Pnt{-d / 2, 0}, Pnt{d / 2, -w});
    else
      AddRectangle(profile, c, 1, Pnt{-w / 2, 0}, Pnt{w / 2, -d});
  }
  TOblWriteGuard target(&profile);
  // One step moves the profile into work, empties it and lets each element write its changed copy
  // back through the guard above. The next step starts from that result, so the order counts: a
  // mirror before the quarter turn does not give the same as one after it.
  auto step = [&](auto&& Write) {
    work.AllClear();
    work.CopyObl(profile);
    profile.AllClear();
    for (int i = 0; i < work.Count(); ++i)
      Write(*work.Items(i));
  };
  // Mirrored in the x axis, so a groove bottom at (0, -8) goes to (0, 8).
  if (G.Param.Speredi)
    step([](TElement& e) { e.Summet(false, LIN{{0, 0}, {100, 0}}, true); });
  step([](TElement& e) { e.Affin(false, Pi / 2, 0, 0, 1, Pnt{}, true); });
  G.Param.tipPz = s.Filenka ? 5 : 4;
  if (s.Filenka)
    step([](TElement& e) { e.Summet(false, LIN{{0, 0}, {0, 100}}, true); });
}

TFurnitureContext& Furniture()
{
  TEditorContext& e = Editor();
  // The context is made at the first request. If the editor holds nothing or an object of another
  // type, a new context takes its place and the old object is destroyed, so the reference is good
  // only while the editor keeps this one.
  if (auto* f = dynamic_cast<TFurnitureContext*>(e.Furniture.get()))
    return *f;
  e.Furniture = std::make_unique<TFurnitureContext>();
  return static_cast<TFurnitureContext&>(*e.Furniture);
}
