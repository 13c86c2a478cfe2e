/*
 * Implements the panel element: its type decides the projection plane and which work buffer holds
 * its outline, while Structur holds the elements that are drawn, selected and saved. Several
 * settings live in DopParamPanel under fixed indices, some mirrored in plain fields. OblKrepPanel
 * records can be shared between panels, matched by Fnom, so deleting or clearing one panel may
 * also change others in the current model. After a deletion or a colour change the NewDraw
 * service, when set, rebuilds the drawing.
 */
#include "draft2d/furniture2d/PanelBlock.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "services/Localization.h"
#include "services/TextUtils.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// Extra parameters by index: 0 the package number, 1 the orientation, 2 the position
// text, 3 the visible count, 4 the width of materials of kind 2, 5 the type of the
// panel in the cabinet.
constexpr int ParOrient = 1;
constexpr int ParPosition = 2;
constexpr int ParVisible = 3;
constexpr int ParCabinetType = 5;

// A value of another type reads as empty text, so callers need no type check; NumberOf likewise
// falls back to 0.
std::string TextOf(const LegacyPrice::TZna& Z)
{
  if (const std::string* s = std::get_if<std::string>(&Z))
    return *s;
  return {};
}

double NumberOf(const LegacyPrice::TZna& Z)
{
  if (const double* d = std::get_if<double>(&Z))
    return *d;
  return 0;
}

// The angle is not reduced first, so -Pi and 2 * Pi do not qualify.
bool ZeroOrPi(double A) { return ValuesEqual(A, 0) || ValuesEqual(A, Pi); }

void CopyBufferInto(const TOblBufer& From, TOblBufer& To, TPColor Colour)
{
  To.AllClear();
  To.CopyObl(From);
  To.Color = Colour.Color;
}

void RebuildDrawing(TElement& Panel)
{
  if (DraftServices().NewDraw)
    DraftServices().NewDraw(Panel);
}

} // namespace


std::string DefaultPanelName(int Tip)
{
  switch (Tip) {
  case 1: return TranslateText("Вертикальная");
  case 2: return TranslateText("Горизонтальная");
  case 3: return TranslateText("Фронтальная");
  case 4: return TranslateText("Дверь передняя");
  case 5: return TranslateText("Дверь горизонтальная");
  case 6: return TranslateText("Дверь вертикальная");
  case 7:
  case 8:
  case 9: return TranslateText("Гнутая");
  default: return {};
  }
}

// Types without a case, the doors 4 to 6 among them, share kind 0 with types 3 and 7.
int PanelProjKind(int Tip)
{
  if (Tip == 1 || Tip == 9)
    return 1;
  if (Tip == 2 || Tip == 8)
    return 2;
  return 0;
}

// For P = (100, 50, 30), kind 1 gives (100, 50), kind 2 gives (30, -100) and kind 0 gives (30,
// 50).
Pnt ProjectPnt3(int Kind, const Pnt3& P)
{
  switch (Kind) {
  case 1: return {P.xp, P.yp};
  case 2: return {P.zp, -P.xp};
  default: return {P.zp, P.yp};
  }
}

// Reverses ProjectPnt3 for the two coordinates the plane holds; the third keeps its value in P.
// Kind 2 with Q = (30, -100) sets zp to 30 and xp to 100 and leaves yp alone.
void UnprojectPnt3(int Kind, const Pnt& Q, Pnt3& P)
{
  switch (Kind) {
  case 0:
    P.zp = Q.xp;
    P.yp = Q.yp;
    break;
  case 1:
    P.xp = Q.xp;
    P.yp = Q.yp;
    break;
  case 2:
    P.zp = Q.xp;
    P.xp = -Q.yp;
    break;
  default: break;
  }
}

TBlockM::TBlockM(int32_t ATip, TPColor Colour) : TStructurs(ElemPanel, Colour), Tip(ATip)
{
  tipl = 1;
  // The buffers take the editor's current layer, so creating a panel, also through Copy, needs a
  // current editor, unlike destroying one.
  const uint16_t layer = Editor().SloyTek;
  WorkObl0 = std::make_unique<TOblBufer>(layer);
  WorkObl1 = std::make_unique<TOblBufer>(layer);
  WorkObl2 = std::make_unique<TOblBufer>(layer);
  KonturPanel = std::make_unique<TOblBufer>(layer);
  WorkOblU = std::make_unique<TOblBufer>(layer);
  for (TOblBufer* b : {WorkObl0.get(), WorkObl1.get(), WorkObl2.get()})
    b->Color = Colour.Color;
  // The order of these calls fixes the indices behind the Par constants: a parameter inserted in
  // the middle would shift every one after it.
  DopParamPanel.AddParamR(0);
  DopParamPanel.AddParamS(Tip == 2 ? "W" : "H");
  DopParamPanel.AddParamS("");
  DopParamPanel.AddParamR(-1);
  DopParamPanel.AddParamR(0);
  DopParamPanel.AddParamR(0);
}

// The lists free their records without erasing anything: a panel may go away with no
// editor current (a buffer freed at the end of a worker's run).
TBlockM::~TBlockM() = default;

int TBlockM::GetTipB() const
{
  switch (Tip) {
  case 7: return 3;
  case 8: return 2;
  case 9: return 1;
  default: return Tip;
  }
}

// The door types 4 to 6 have no outline buffer and give null, which callers have to check.
TOblBufer* TBlockM::OutlineBuffer() const
{
  switch (Tip) {
  case 1:
  case 9: return WorkObl1.get();
  case 2:
  case 8: return WorkObl2.get();
  case 3:
  case 7: return WorkObl0.get();
  default: return nullptr;
  }
}

// Hands out the panel's own buffer, not a copy; a type without one leaves Obl as the caller set
// it.
void TBlockM::Dai_KonturPaneli(TOblBufer*& Obl) const
{
  if (TOblBufer* b = OutlineBuffer())
    Obl = b;
}

void TBlockM::Dai_KonturPaneliWR(TOblBufer& Obl) const
{
  if (const TOblBufer* b = OutlineBuffer())
    for (int i = 0; i < b->Count(); ++i)
      Obl.Wrobl(*b->Items(i));
}

// The outline is the run of elements ahead of the first block in Structur, so whatever builds the
// drawing has to put the outline first. The pointers are the drawing's own elements.
std::vector<TElement*> TBlockM::Dai_KonturPaneliTek() const
{
  std::vector<TElement*> r;
  for (int i = 0; i < Structur->Count(); ++i) {
    TElement* e = Structur->Items(i);
    if (e->nom == ElemBlock)
      break;
    r.push_back(e);
  }
  return r;
}

bool TBlockM::EsPoworot() const
{
  return !ValuesEqual(fix, 0) || !ValuesEqual(fiy, 0) || !ValuesEqual(fiz, 0);
}

// Not the opposite of EsPoworot: with fiy = Pi and the other angles 0, both return true, as a half
// turn is a turn that this test accepts.
bool TBlockM::NotPoworot3D() const { return ZeroOrPi(fix) && ZeroOrPi(fiy) && ZeroOrPi(fiz); }

void TBlockM::Dai_OblKr(int w, TOblBufer& Obl)
{
  if (w != ProjKind())
    return;
  for (int i = 0; i < OblKrepPanel.Count(); ++i) {
    TKrepeg& k = OblKrepPanel.Items(i);
    // Ends up at the last element written to Obl for this record, or null when its OB is empty. It
    // is valid only as long as Obl keeps that element.
    k.AdrBlockKR = nullptr;
    for (int j = 0; j < k.OB->Count(); ++j) {
      Obl.Wrobl(*k.OB->Items(j));
      k.AdrBlockKR = Obl.Items(Obl.Count() - 1);
    }
  }
}

void TBlockM::Dai_OblPz(int w, TOblBufer& Obl) const
{
  if (w != ProjKind())
    return;
  for (int i = 0; i < OblPaz.Count(); ++i)
    Obl.CopyObl(*OblPaz.Items(i).OB);
}

std::string TBlockM::GetOrient() const { return TextOf(DopParamPanel.GetZna(ParOrient)); }

void TBlockM::SetOrient(const std::string& S) { DopParamPanel.SetZna(ParOrient, S); }

int TBlockM::GetTipPanelShkaf() const
{
  // Parameters hold numbers as double; rounding keeps a value such as 2.9999 at 3, where a plain
  // cast would give 2.
  return static_cast<int>(std::lround(NumberOf(DopParamPanel.GetZna(ParCabinetType))));
}

void TBlockM::SetTipPanelShkaf(int I) { DopParamPanel.SetZna(ParCabinetType, double(I)); }

std::string TBlockM::GetPozicij() const { return TextOf(DopParamPanel.GetZna(ParPosition)); }

void TBlockM::SetPozicij(const std::string& S)
{
  const std::string t = Trim(S == "0" ? std::string() : S);
  DopParamPanel.SetZna(ParPosition, t);
  // Without a position text the number and the visible count mean nothing, so both go back to
  // their unset values. "0" counts as no position; other text leaves them alone.
  if (t.empty()) {
    NomerPozicij = 0;
    CountVidim = -1;
    DopParamPanel.SetZna(ParVisible, -1.0);
  }
}

void TBlockM::SbrosPozicij()
{
  DopParamPanel.SetZna(ParPosition, std::string());
  NomerPozicij = 0;
  CountVidim = -1;
  DopParamPanel.SetZna(ParVisible, -1.0);
}

int TBlockM::GetCountVidim() const
{
  return static_cast<int>(std::lround(NumberOf(DopParamPanel.GetZna(ParVisible))));
}

void TBlockM::SetCountVidim(int N)
{
  // The parameter is what GetCountVidim reads and CountVidim mirrors it, so the two are written
  // together.
  DopParamPanel.SetZna(ParVisible, double(N));
  CountVidim = N;
}

void TBlockM::OblAllClear()
{
  WorkObl0->AllClear();
  WorkObl1->AllClear();
  WorkObl2->AllClear();
  KonturPanel->AllClear();
}

// Calls Fn for panels in the current model whose NomerPanel differs from this one's. Copy keeps
// NomerPanel, so a copy counts as the same panel and is passed over. Without a current model
// nothing happens.
template <class F>
void TBlockM::ForEachOtherPanel(F&& Fn)
{
  const TDraftModel* m = CurrentModel();
  if (!m || !m->WidTek)
    return;
  // Blocks and assemblies are searched inside; the walk takes its own list.
  auto walk = [&](auto&& self, TOblBufer& Obl) -> void {
    for (int i = 0; i < Obl.Count(); ++i) {
      TElement* e = Obl.Items(i);
      if (e->nom == ElemPanel) {
        auto* b = dynamic_cast<TBlockM*>(e);
        if (b && b != this && b->NomerPanel != NomerPanel)
          Fn(*b);
      } else if ((e->nom == ElemBlock || e->nom == ElemAssembly) && e->Inner()) {
        self(self, *e->Inner());
      }
    }
  };
  // Starts at list 1; list 0 is not searched.
  for (int l = 1; l < m->WidTek->Count(); ++l)
    walk(walk, *m->WidTek->Items(l));
}

// With Fnom 4, 7 and 9 here and 7 and 12 in Other, Other keeps 12 and the result is true. This
// panel's own list stays whole, so the call can be repeated for the next panel.
bool TBlockM::RemoveSharedFrom(TBlockM& Other)
{
  bool changed = false;
  for (int i = 0; i < OblKrepPanel.Count(); ++i) {
    const int j = Other.OblKrepPanel.FindNom(OblKrepPanel.Items(i).Fnom);
    if (j < 0)
      continue;
    TKeepOnDeleteGuard free(false);
    Other.OblKrepPanel.Delete(j);
    changed = true;
  }
  return changed;
}

void TBlockM::DelKrep()
{
  // The other panels come first, since matching needs the numbers that AllClear below removes.
  // While the editor is rebuilding, they keep their records.
  if (!Editor().Rebuilding)
    ForEachOtherPanel([this](TBlockM& other) { RemoveSharedFrom(other); });
  TKeepOnDeleteGuard free(false);
  OblKrepPanel.AllClear();
}

// Reaches beyond this panel: through DelKrep, records shared by Fnom also leave other panels,
// whose drawings are not rebuilt here.
void TBlockM::AllClear()
{
  DelKrep();
  OblAllClear();
  OblPaz.AllClear();
  OblPlastik.AllClear();
}

void TBlockM::Delete()
{
  if (Editor().DelMode) {
    ForEachOtherPanel([this](TBlockM& other) {
      // Checked before anything changes, so that panels sharing nothing get neither an undo entry
      // nor a redraw.
      bool shares = false;
      for (int i = 0; i < OblKrepPanel.Count() && !shares; ++i)
        shares = other.OblKrepPanel.FindNom(OblKrepPanel.Items(i).Fnom) >= 0;
      if (!shares)
        return;
      // The undo step keeps the panel as it was before its first change.
      if (TOtkat* undo = TekOtkat(); undo && undo->es && undo->Last() && other.AdresObl)
        undo->AddElOblC(other.AdresObl, other.AdresObl->IndexOf(&other), other, true);
      // Has to follow the undo entry, which would otherwise store the panel without the shared
      // records, and precede the redraw, which should show the result.
      RemoveSharedFrom(other);
      RebuildDrawing(other);
    });
  }
  for (int i = 0; i < OblKrepPanel.Count(); ++i)
    OblKrepPanel.Items(i).Delete();
  TStructurs::Delete();
}

void TBlockM::Zaswet(bool es)
{
  TStructurs::Zaswet(es);
  if (!es)
    jrkPlast = 0;
  for (int i = 0; i < OblKrepPanel.Count(); ++i)
    OblKrepPanel.Items(i).jrk = es;
  for (int i = 0; i < OblPaz.Count(); ++i)
    OblPaz.Items(i).jrk = es;
  for (int i = 0; i < OblPlastik.Count(); ++i)
    OblPlastik.Items(i).jrk = es;
}

// Sets jrk directly instead of calling Zaswet, which would affect the whole panel; here just the
// elements whose inkont equals gde are switched and redrawn.
void TBlockM::ZaswetPlast(bool es, int gde)
{
  jrk = es;
  jrkPlast = es ? gde : 0;
  for (int i = 0; i < Structur->Count(); ++i) {
    TElement* e = Structur->Items(i);
    if (e->inkont == gde) {
      e->Zaswet(es);
      e->Draw();
    }
  }
}

// A colour of -1 means leave the colour alone. The result reports what the elements of the buffers
// returned, so it can be false although ColorEl was set; the drawing is rebuilt either way.
bool TBlockM::NewTL_Color(int tl, TPColor Cl)
{
  bool changed = false;
  if ((tl == 1 || tl == -1) && Cl.Color != TColor(-1)) {
    ColorEl = Cl;
    for (int i = 0; i < Structur->Count(); ++i)
      Structur->Items(i)->ColorEl = Cl;
    for (TOblBufer* b : {WorkObl0.get(), WorkObl1.get(), WorkObl2.get()}) {
      b->Color = Cl.Color;
      for (int i = 0; i < b->Count(); ++i) {
        // In the update below the call stands left of ||, so it still runs once changed is true;
        // the other way round, recolouring would stop after the first success.
        TElement* e = b->Items(i);
        if (tl == -1 || e->tipl == tl)
          changed = e->NewTL_Color(tl, Cl) || changed;
      }
    }
  }
  if (Cl.Color != TColor(-1)) {
    auto recolour = [&](TOblBufer& Obl) {
      // When the list starts with a block, its contents are recoloured instead of the outer list.
      TOblBufer* list = &Obl;
      if (Obl.Count() > 0 && Obl.Items(0)->nom == ElemBlock && Obl.Items(0)->Inner())
        list = Obl.Items(0)->Inner();
      for (int i = 0; i < list->Count(); ++i) {
        TElement* e = list->Items(i);
        if (e->tipl == tl)
          changed = e->NewTL_Color(tl, Cl) || changed;
      }
    };
    for (int i = 0; i < OblPaz.Count(); ++i)
      recolour(*OblPaz.Items(i).OB);
    for (int i = 0; i < OblKrepPanel.Count(); ++i)
      recolour(*OblKrepPanel.Items(i).OB);
  }
  RebuildDrawing(*this);
  return changed;
}

// The copy keeps NomerPanel, so deleting either one does not strip shared records from the other.
// Buffers are cleared before filling and take this panel's colour.
std::unique_ptr<TElement> TBlockM::Copy() const
{
  auto b = std::make_unique<TBlockM>(Tip, ColorEl);
  b->imjpaneli = imjpaneli;
  CopyBufferInto(*WorkObl0, *b->WorkObl0, ColorEl);
  CopyBufferInto(*WorkObl1, *b->WorkObl1, ColorEl);
  CopyBufferInto(*WorkObl2, *b->WorkObl2, ColorEl);
  for (int i = 0; i < OblRasklad.Count(); ++i)
    b->OblRasklad.CopyK(OblRasklad.Items(i), *b);
  for (int i = 0; i < OblKrepPanel.Count(); ++i)
    b->OblKrepPanel.CopyK(OblKrepPanel.Items(i), *b);
  for (int i = 0; i < OblPlastik.Count(); ++i)
    b->OblPlastik.Copy(OblPlastik.Items(i));
  for (int i = 0; i < OblPaz.Count(); ++i)
    b->OblPaz.Copy(OblPaz.Items(i));
  b->NomerPanel = NomerPanel;
  b->edtP = edtP;
  b->p = p;
  b->tn = tn;
  b->tv = tv;
  b->X = X;
  b->Y = Y;
  b->Z = Z;
  for (int i = 0; i < ParamM.FCount(); ++i) {
    const LegacyPrice::TMaterial& m = ParamM.Items(i);
    b->ParamM.AddNew(m.imjM, m.kodM, m.tlM, m.whM, m.tipM);
  }
  b->fix = fix;
  b->fiy = fiy;
  b->fiz = fiz;
  b->Par4 = Par4;
  b->Rkr1 = Rkr1;
  b->CountVidim = CountVidim;
  b->dwer = dwer;
  DopParamPanel.CopyP(b->DopParamPanel);
  b->strpozicij = strpozicij;
  b->NomerPozicij = NomerPozicij;
  CopyStructTo(*b);
  return b;
}

void TBlockM::Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us)
{
  // Here the selection guard is not touched, so the setting already in force applies.
  if (peres == 1) {
    TStructurs::Inokno(p1, p2, peres, us);
    return;
  }
  // A turned panel counts as inside only when all its drawing is.
  if (EsPoworot()) {
    // Passes 1 in place of the caller's peres. A half turn also takes this path, because EsPoworot
    // tests for nonzero angles.
    TSelectWholeGuard whole(true);
    TStructurs::Inokno(p1, p2, 1, us);
  } else {
    TSelectWholeGuard whole(false);
    TStructurs::Inokno(p1, p2, peres, us);
  }
}

// Writes no record for the panel itself, just its drawing. SavedRecordCount walks the same list
// and has to stay in step: elements reporting 1, 1 and 3 records make 5.
void TBlockM::SaveToFile(TMvrStreamWrapper& Stream, int AVersion)
{
  for (int i = 0; i < Structur->Count(); ++i)
    Structur->Items(i)->SaveToFile(Stream, AVersion);
}

int32_t TBlockM::SavedRecordCount() const
{
  int32_t n = 0;
  for (int i = 0; i < Structur->Count(); ++i)
    n += Structur->Items(i)->SavedRecordCount();
  return n;
}

// Falls back on the outline buffer while nothing has been drawn yet. A door type with an empty
// drawing has neither, and p1 and p2 stay as passed in.
void TBlockM::Gabarit(Pnt& p1, Pnt& p2)
{
  if (Structur->Count() > 0) {
    TStructurs::Gabarit(p1, p2);
    return;
  }
  if (const TOblBufer* b = OutlineBuffer())
    b->Gabarit(p1, p2);
}
