/*
 * Keeps an ordered list of owned elements and adds, removes, moves, paints and measures them.
 * Elements enter through Add, Insert or WroblInsert and leave through Extract or AllClear; Delete
 * wraps Extract and decides who owns the result. Composites are handled by recursion into the
 * buffer that Inner() returns, so several methods reach nested content too. Drawing mode, scale
 * and the undo and redo lists come from the current editor and model, and either may be absent.
 * The second class is a plain list of stored hit results.
 */
#include "draft2d/model/OblBufer.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/model/Otkat.h"
#include "geometry/ListError.h"

#include <cmath>
#include <optional>
#include <string>

namespace {

// Start value for the searches below: bounds begin inverted at Far and -Far, so the first
// coordinate smaller in size than 1e11 replaces both.
constexpr double Far = 1e11;

bool NotDrawing()
{
  const TEditorContext* e = CurrentEditor();
  return !e || e->NotDraw;
}

double CurrentScale()
{
  const TEditorContext* e = CurrentEditor();
  return e ? e->Drafting.MstbTek : 1.0;
}

// Codes whose inner buffer the extreme-point searches walk; GabaritBox instead asks the composite
// itself for its box.
bool IsRecursedComposite(uint8_t Code)
{
  return Code == ElemSpline || Code == ElemBlock || Code == 16;
}

bool IsMainLineType(uint16_t T)
{
  return T == 1 || T == LineTypeThick;
}

// The points of a line, circle or arc that extreme-point searches look at.
template <class F>
void ForCandidatePoints(const TDraftElemView& v, F&& Visit)
{
  switch (v.Type) {
  case ElemLine:
    Visit(v.L.pl1);
    Visit(v.L.pl2);
    break;
  // The extremes of a circle lie on its axes: centre (10, 5) with radius 2 gives (12, 5), (8, 5),
  // (10, 7) and (10, 3).
  case ElemCircle:
    Visit(Pnt{v.O.pl1.xp + v.O.RO, v.O.pl1.yp});
    Visit(Pnt{v.O.pl1.xp - v.O.RO, v.O.pl1.yp});
    Visit(Pnt{v.O.pl1.xp, v.O.pl1.yp + v.O.RO});
    Visit(Pnt{v.O.pl1.xp, v.O.pl1.yp - v.O.RO});
    break;
  case ElemArc: {
    Visit(v.D.pl1);
    Visit(v.D.pl2);
    // The radius runs from centre pl3 to end pl1. An axis point counts only when it lies on the
    // arc: one going over the top from 45 to 135 degrees is highest at 90, which its ends alone
    // would miss.
    const double r = PntDistance(v.D.pl3, v.D.pl1);
    const Pnt c = v.D.pl3;
    for (const Pnt q : {Pnt{c.xp + r, c.yp}, Pnt{c.xp, c.yp + r}, Pnt{c.xp - r, c.yp}, Pnt{c.xp, c.yp - r}})
      if (PntOnDuga(q, v.D))
        Visit(q);
    break;
  }
  default:
    break;
  }
}

} // namespace

TOblBufer::TOblBufer(uint16_t ns) : Nomsl(ns)
{
  const TEditorContext* e = CurrentEditor();
  Color = e ? e->Drafting.DefaultLayerColor : 0;
}

TOblBufer::~TOblBufer()
{
  AllClear();
  if (TDraftModel* m = CurrentModel())
    m->Forget(this);
}

TDraftElemView TOblBufer::Element(int Index) const
{
  return Items(Index)->View();
}

void TOblBufer::CheckIndex(int Index) const
{
  if (Index < 0 || Index >= Count())
    RaiseListIndexError(Index);
}

TElement* TOblBufer::Items(int Index) const
{
  CheckIndex(Index);
  return FItems[size_t(Index)].get();
}

// Compares addresses, not content; null gives -1, because no method here stores a null element.
int TOblBufer::IndexOf(const TElement* E) const
{
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == E)
      return static_cast<int>(i);
  return -1;
}

// Link, Delete and Draw depend on this answer: elements in a scratch buffer keep the owner
// reference they came with, and Delete never passes them to an undo or redo step.
bool TOblBufer::IsScratch() const
{
  if (Nomsl == ScratchLayerNumber)
    return true;
  const TDraftModel* m = CurrentModel();
  return m && &m->OblSelect == this;
}

void TOblBufer::Link(TElement& E, int Index)
{
  if (!IsScratch()) {
    E.AdresObl = this;
    E.adresEl = Index;
  }
}

// Appends copies to whatever this buffer already holds; nothing is cleared here. OblO must be a
// different buffer, since its list is walked while Wrobl appends to this one.
void TOblBufer::CopyOut(const TOblBufer& OblO)
{
  ImjS = OblO.ImjS;
  Nomsl = OblO.Nomsl;
  NewSl = OblO.NewSl;
  Color = OblO.Color;
  SostS = OblO.SostS;
  Dostup = OblO.Dostup;
  ActivSl = OblO.ActivSl;
  WidimSl = OblO.WidimSl;
  AdrStrEl = nullptr;
  for (const auto& e : OblO.FItems)
    Wrobl(*e);
}

TElement* TOblBufer::Add(std::unique_ptr<TElement> P)
{
  if (!P)
    return nullptr;
  TElement* e = P.get();
  FItems.push_back(std::move(P));
  Link(*e, Count() - 1);
  return e;
}

TElement* TOblBufer::Insert(int Index, std::unique_ptr<TElement> P)
{
  if (!P)
    return nullptr;
  // An index past the end is clamped, so 7 in a buffer of 3 inserts at 3, while a negative one
  // raises the list error.
  if (Index > Count())
    Index = Count();
  if (Index < 0)
    RaiseListIndexError(Index);
  TElement* e = P.get();
  FItems.insert(FItems.begin() + Index, std::move(P));
  Link(*e, Index);
  if (!NotDrawing()) {
    if (e->nom == ElemPanel)
      if (const auto& s = DraftServices(); s.NewDraw)
        s.NewDraw(*e);
    e->Draw();
  }
  return e;
}

void TOblBufer::Wrobl(const TElement& P)
{
  Add(P.Copy());
}

// Stricter than Insert: an index above Count raises the list error. The copy is neither linked nor
// drawn here.
void TOblBufer::WroblInsert(int Index, const TElement& P)
{
  if (Index < 0 || Index > Count())
    RaiseListIndexError(Index);
  if (std::unique_ptr<TElement> c = P.Copy())
    FItems.insert(FItems.begin() + Index, std::move(c));
}

void TOblBufer::CopyObl(const TOblBufer& Obl)
{
  const size_t want = FItems.size() + Obl.FItems.size();
  if (FItems.capacity() < want)
    FItems.reserve(want);
  // Obl may be this buffer: copy what it held when the call began.
  const int n = Obl.Count();
  for (int i = 0; i < n; ++i)
    Wrobl(*Obl.FItems[size_t(i)]);
}

void TOblBufer::AddList(TOblBufer& AOblBufer, bool Copy)
{
  if (Copy) {
    CopyObl(AOblBufer);
    return;
  }
  if (&AOblBufer == this)
    return;
  // Going from the end lets each Extract remove the tail without shifting the rest.
  for (int i = AOblBufer.Count() - 1; i >= 0; --i) {
    std::unique_ptr<TElement> e = AOblBufer.Extract(i);
    e->Zaswet(false);
    Add(std::move(e));
  }
}

std::unique_ptr<TElement> TOblBufer::Extract(int Index)
{
  CheckIndex(Index);
  std::unique_ptr<TElement> e = std::move(FItems[size_t(Index)]);
  FItems.erase(FItems.begin() + Index);
  return e;
}

std::unique_ptr<TElement> TOblBufer::Delete(int Index)
{
  // An empty buffer answers null for any index, before the range check.
  if (FItems.empty())
    return nullptr;
  CheckIndex(Index);
  TElement* e = FItems[size_t(Index)].get();
  // The refusal leaves Count unchanged, so a loop that deletes until the buffer is empty has to
  // allow for the frame.
  if (IsRamkaBlock(e))
    return nullptr;
  // Highlight and picture are dealt with while the element is still in the buffer; after Extract
  // it may be freed or owned by a step.
  e->Zaswet(false);
  if (!NotDrawing())
    e->Delete();
  std::unique_ptr<TElement> owned = Extract(Index);
  const TEditorContext* ctx = CurrentEditor();
  // Takes precedence over the scratch and undo rules below: the caller becomes the owner even for
  // a scratch buffer.
  if (ctx && ctx->KeepOnDelete)
    return owned;
  if (IsScratch()) {
    if (owned->nom == ElemPanel)
      owned->AllClear();
    return nullptr;
  }
  if (TDraftModel* m = CurrentModel(); m && m->OknTek) {
    TOtkat& undo = *m->OknTek->OblOtkat;
    TOtkat& redo = *m->OknTek->OblVozwrat;
    // A list takes the element only if it is switched on and has a step. With undo on but holding
    // 0 steps, redo is tried next; if neither accepts, the caller gets the element.
    if (undo.es && undo.Count() > 0) {
      undo.AddElObl(this, Index, std::move(owned));
      return nullptr;
    }
    if (redo.es && redo.Count() > 0) {
      redo.AddElObl(this, Index, std::move(owned));
      return nullptr;
    }
  }
  return owned;
}

// Frees everything, frame included, with no undo record. Each element leaves the list before it is
// destroyed, and nested buffers are emptied first.
void TOblBufer::AllClear()
{
  while (!FItems.empty()) {
    std::unique_ptr<TElement> e = std::move(FItems.back());
    FItems.pop_back();
    if (TOblBufer* inner = e->Inner())
      inner->AllClear();
    e.reset();
  }
}

void TOblBufer::AllDelet()
{
  {
    // Elements of a hidden layer are deleted with drawing off. The guard ends with this block,
    // before the shape list is cleared.
    std::optional<TNotDrawGuard> hidden;
    if (SostS == 3 && CurrentEditor())
      hidden.emplace(true);
    // Delete refuses the frame, so the loop must stop at one element when the frame is at index 0:
    // with 5 elements it removes 4, 3, 2 and 1.
    int keep = Count() > 0 && IsRamkaBlock(FItems[0].get()) ? 1 : 0;
    while (Count() > keep)
      Delete(Count() - 1);
  }
  if (TDraftModel* m = CurrentModel(); m && m->ShapeList2D)
    m->ShapeList2D->Cleer();
}

void TOblBufer::DeleteMebelElems()
{
  // Runs backwards because Delete shifts only elements already visited. A composite whose inner
  // buffer ends up empty is deleted as well.
  for (int i = Count() - 1; i >= 0; --i) {
    TElement* e = FItems[size_t(i)].get();
    if (e->nom == ElemPanel || e->nom == ElemAssembly || e->nom == ElemFurnitureGroup) {
      Delete(i);
    } else if (TOblBufer* inner = e->Inner()) {
      inner->DeleteMebelElems();
      if (inner->Count() == 0)
        Delete(i);
    }
  }
}

void TOblBufer::Draw()
{
  if (NotDrawing() || FItems.empty())
    return;
  const bool scratch = IsScratch();
  for (size_t i = 0; i < FItems.size(); ++i) {
    TElement& e = *FItems[i];
    // Inserting or extracting shifts later elements without changing their stored index, so each
    // drawing pass writes owner and index again.
    if (!scratch) {
      e.AdresObl = this;
      e.adresEl = static_cast<int32_t>(i);
    }
    if (!e.TmpNotWidim)
      e.Draw();
  }
}

// Ignores an index outside the buffer instead of raising. Hidden layers, the frame and elements
// with widim off are left alone, and a repaint happens only when the highlight really changes.
void TOblBufer::Zaswet(int Index, bool log)
{
  if (Index < 0 || Index >= Count() || NotWork())
    return;
  TElement& e = *FItems[size_t(Index)];
  if (IsRamkaBlock(&e) || !e.widim)
    return;
  if (e.jrk != log) {
    e.Zaswet(log);
    if (!NotDrawing())
      e.Draw();
  }
}

// Overwrites widim on each element, nested ones included, so individual settings are lost.
void TOblBufer::SetActiv(bool log)
{
  ActivSl = log;
  for (const auto& e : FItems) {
    e->widim = log;
    if (TOblBufer* inner = e->Inner())
      inner->SetActiv(log);
  }
}

// Only elements that follow the layer colour change, and they go on following it; a composite
// passes the colour down instead of taking it.
void TOblBufer::New_Color(TPColor Cl)
{
  for (const auto& e : FItems) {
    if (TOblBufer* inner = e->Inner())
      inner->New_Color(Cl);
    else if (e->ColorEl.PoSloy)
      e->NewTL_Color(-1, TPColor{Cl.Color, true});
  }
}

void TOblBufer::SoberiPnt(double m)
{
  for (const auto& e : FItems)
    if (!e->TmpNotWidim && e->widim)
      e->DaiPnt(m);
}

void TOblBufer::Sdwig(double dx, double dy)
{
  for (const auto& e : FItems)
    e->Sdwig(dx, dy);
}

void TOblBufer::MoveElements(const Pnt& P, bool WithMstb)
{
  MoveElements(P.xp, P.yp, WithMstb);
}

void TOblBufer::MoveElements(double OffsetX, double OffsetY, bool WithMstb)
{
  // Turns a drawing offset into element units: at scale 10 an offset of 50 becomes 5.
  if (WithMstb) {
    const double m = CurrentScale();
    OffsetX /= m;
    OffsetY /= m;
  }
  Sdwig(OffsetX, OffsetY);
}

bool TOblBufer::ReplaceText(TReplaceTextData& Data, bool Replace)
{
  // The call stands before "|| any" so that an earlier match cannot short-circuit the remaining
  // elements.
  bool any = false;
  // A replaced text swaps itself for a new one at its index: walk by index.
  for (size_t i = 0; i < FItems.size(); ++i)
    any = FItems[i]->ReplaceText(Data, Replace) || any;
  return any;
}

bool TOblBufer::PustoS() const
{
  return FItems.empty() || (FItems.size() == 1 && IsRamkaBlock(FItems[0].get()));
}

bool TOblBufer::EsOblSelect() const
{
  for (const auto& e : FItems)
    if (e->jrk)
      return true;
  return false;
}

bool TOblBufer::EsNotWidim() const
{
  for (const auto& e : FItems)
    if (e->TmpNotWidim)
      return true;
  return false;
}

// True at the first element that is real drafting. Furniture codes are passed over, a composite
// counts only through its content, and hidden elements and lines with tipl 0 do not count.
bool TOblBufer::IsDrawing() const
{
  for (const auto& e : FItems) {
    switch (e->nom) {
    case ElemPanel:
    case ElemFurnitureItem:
    case ElemEstimate:
    case ElemAssembly:
    case ElemLight:
    case ElemFurnitureGroup:
      continue;
    default:
      break;
    }
    if (const TOblBufer* inner = e->Inner()) {
      if (inner->IsDrawing())
        return true;
      continue;
    }
    if (e->TmpNotWidim)
      continue;
    if (e->nom == ElemLine && e->tipl == 0)
      continue;
    return true;
  }
  return false;
}

// Relies on GetCountElems, so temporarily hidden elements are left out and those inside blocks are
// included.
bool TOblBufer::IsModel() const
{
  return SumCountElems(CountElems(), MakeElemTypes({ElemPanel, ElemAssembly, ElemFurnitureGroup})) > 0;
}

TCountElems TOblBufer::CountElems() const
{
  TCountElems c{};
  GetCountElems(c);
  return c;
}

// Adds to Counts without resetting it, which lets a view total its layers. Code 1 goes to slot 0
// and code 40 to slot 39; a block holding two lines adds one block and two lines.
void TOblBufer::GetCountElems(TCountElems& Counts) const
{
  for (const auto& e : FItems) {
    if (e->TmpNotWidim)
      continue;
    if (e->nom < 1 || e->nom > 40)
      throw ERangeError("Element code " + std::to_string(e->nom) + " is outside 1..40");
    ++Counts[size_t(e->nom - 1)];
    if (e->nom == ElemBlock)
      if (const TOblBufer* inner = e->Inner())
        inner->GetCountElems(Counts);
  }
}

// Fills only the geometry member that matches the element's code; the others keep the caller's
// values. An empty buffer gives npr 0 for any index, otherwise a bad index raises.
void TOblBufer::dai_lod(int Index, Primitiv& lod) const
{
  if (FItems.empty()) {
    lod.npr = 0;
    return;
  }
  const TElement& e = *Items(Index);
  lod.npr = e.nom;
  const TDraftElemView v = e.View();
  switch (e.nom) {
  case ElemLine:
    lod.L = v.L;
    break;
  case ElemCircle:
    lod.O = v.O;
    break;
  case ElemArc:
    lod.D = v.D;
    break;
  case ElemText:
    if (const StrTxtNew* t = e.TextLine())
      lod.tt = *t;
    break;
  default:
    break;
  }
  lod.tl = e.tipl;
  lod.tns = e.tipns;
  lod.tks = e.tipks;
  lod.Width = e.tolst;
  lod.jrk_swet = e.jrk;
  lod.ColorPr = e.ColorEl;
  lod.Paz = e.Paz;
  lod.inkont = e.inkont;
}

bool TOblBufer::GabaritBox(Pnt& p1, Pnt& p2) const
{
  p1 = {Far, Far};
  p2 = {-Far, -Far};
  bool any = false;
  for (const auto& e : FItems) {
    if (e->tipl == LineTypeHidden || e->TmpNotWidim)
      continue;
    // Both corners start equal, so an element that leaves them untouched, or whose box is a single
    // point, adds nothing to the bounds.
    Pnt a = TEditorContext::PntNull;
    Pnt b = TEditorContext::PntNull;
    e->Gabarit(a, b);
    if (!PntEqual(a, b)) {
      ExpandBoundsPnt(a, p1, p2);
      ExpandBoundsPnt(b, p1, p2);
      any = true;
    }
  }
  if (!any) {
    p1 = {};
    p2 = {};
  }
  return any;
}

// At scale 2 a box from (1, 1) to (3, 4) becomes (2, 2) to (6, 8). With nothing to measure, both
// points are zero.
void TOblBufer::Gabarit(Pnt& p1, Pnt& p2) const
{
  if (GabaritBox(p1, p2)) {
    const double m = CurrentScale();
    p1 = p1 * m;
    p2 = p2 * m;
  }
}

void TOblBufer::GabaritM(Pnt& p1, Pnt& p2) const
{
  GabaritBox(p1, p2);
}

// Measures just lines, circles and arcs of the main line types, at any depth and unscaled. If none
// is found, the points stay inverted at 1e11 and -1e11.
void TOblBufer::GabaritG(Pnt& p1, Pnt& p2) const
{
  p1 = {Far, Far};
  p2 = {-Far, -Far};
  // A struct local to a member function can recurse by name and still read the private list of
  // other buffers.
  struct Walk {
    static void Run(const TOblBufer& B, Pnt& a, Pnt& b)
    {
      for (const auto& e : B.FItems) {
        if (IsRecursedComposite(e->nom)) {
          if (const TOblBufer* inner = e->Inner())
            Run(*inner, a, b);
          continue;
        }
        if (e->nom < ElemLine || e->nom > ElemArc || !IsMainLineType(e->tipl) || e->TmpNotWidim)
          continue;
        Pnt q1, q2;
        e->Gabarit(q1, q2);
        ExpandBoundsPnt(q1, a, b);
        ExpandBoundsPnt(q2, a, b);
      }
    }
  };
  Walk::Run(*this, p1, p2);
}

// Returns the leftmost, rightmost, lowest and highest points themselves, not a box. A hidden
// composite is skipped with all its content, and line types are not considered.
void TOblBufer::MinMaxPnt(Pnt& px1, Pnt& px2, Pnt& py1, Pnt& py2) const
{
  px1 = py1 = {Far, Far};
  px2 = py2 = {-Far, -Far};
  struct Walk {
    static void Run(const TOblBufer& B, Pnt& l, Pnt& r, Pnt& lo, Pnt& hi)
    {
      for (const auto& e : B.FItems) {
        if (e->TmpNotWidim)
          continue;
        if (IsRecursedComposite(e->nom)) {
          if (const TOblBufer* inner = e->Inner())
            Run(*inner, l, r, lo, hi);
          continue;
        }
        if (e->nom >= ElemPoint)
          continue;
        ForCandidatePoints(e->View(), [&](const Pnt& q) { UpdateExtremePnts(q, l, r, lo, hi); });
      }
    }
  };
  Walk::Run(*this, px1, px2, py1, py2);
}

// With pox set, finds the nearest point having exactly the same x; otherwise the same y. For P (5,
// 0) and candidates (5, 8), (5, -3) and (6, 1), pox gives (5, -3). Without a match pnew stays P,
// and on a tie the first one found wins.
void TOblBufer::GetPntXY(const Pnt& P, Pnt& pnew, bool pox) const
{
  pnew = P;
  double best = Far;
  struct Walk {
    static void Run(const TOblBufer& B, const Pnt& P, Pnt& pnew, bool pox, double& best)
    {
      for (const auto& e : B.FItems) {
        if (IsRecursedComposite(e->nom)) {
          if (const TOblBufer* inner = e->Inner())
            Run(*inner, P, pnew, pox, best);
          continue;
        }
        if (e->nom < ElemLine || e->nom > ElemArc || !IsMainLineType(e->tipl))
          continue;
        ForCandidatePoints(e->View(), [&](const Pnt& q) {
          if (pox ? q.xp != P.xp : q.yp != P.yp)
            return;
          const double d = pox ? std::abs(q.yp - P.yp) : std::abs(q.xp - P.xp);
          if (d < best) {
            best = d;
            pnew = q;
          }
        });
      }
    }
  };
  Walk::Run(*this, P, pnew, pox, best);
}

const Primitiv& TOblPrimitiv::Items(int Index) const
{
  if (Index < 0 || Index >= Count())
    RaiseListIndexError(Index);
  return FItems[size_t(Index)]->P;
}

void TOblPrimitiv::Add(const Primitiv& Pr)
{
  FItems.push_back(std::make_unique<Tprimitiv>(Tprimitiv{Pr}));
}

void TOblPrimitiv::Insert(int ind, const Primitiv& Pr)
{
  if (ind < 0 || ind > Count())
    RaiseListIndexError(ind);
  FItems.insert(FItems.begin() + ind, std::make_unique<Tprimitiv>(Tprimitiv{Pr}));
}

// Identity is the pair OblAdres and adres; other fields are ignored, so Del removes the first
// entry with that pair even if the rest differs.
int TOblPrimitiv::FindEl(const Primitiv& Pr) const
{
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->P.OblAdres == Pr.OblAdres && FItems[i]->P.adres == Pr.adres)
      return static_cast<int>(i);
  return -1;
}

void TOblPrimitiv::Del(const Primitiv& Pr)
{
  const int i = FindEl(Pr);
  if (i >= 0)
    FItems.erase(FItems.begin() + i);
}

// Drops just the front entry; an empty list stays as it is.
void TOblPrimitiv::Es_Izmenenie()
{
  if (!FItems.empty())
    FItems.erase(FItems.begin());
}
