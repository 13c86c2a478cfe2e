/*
 * Keeps an ordered list of edit points in step with their screen markers and with the highlight of
 * the edited element. Points enter through Add, which draws a marker and, for the first point,
 * highlights the element that lod names. Empty removes them together and undoes both effects as
 * its flags ask. With lod.npr at 0, Add draws and highlights nothing. Searches compare drawing
 * units, so pixel tolerances go through PixelsToWorld first.
 */
#include "draft2d/model/ShapeList.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/view/ViewDraw.h"

#include <cmath>

double PixelsToWorld(double n)
{
  const TEditorContext& c = Editor();
  return n / (c.KFokno * c.PixPerMmX * c.Drafting.MstbTek);
}

void TShapePnt::Draw()
{
  DrawPntMarkerRect(Tp);
  ris = true;
}

void TShapePnt::Delete()
{
  if (!ris)
    return;
  // The call that drew the marker also takes it off, so ris must be tested first: without a marker
  // on the screen this would draw one.
  DrawPntMarkerRect(Tp);
  ris = false;
}

void TShapeList::Check(int i) const
{
  if (i < 1 || i > Count())
    throw EDraft2DError("edit point " + std::to_string(i) + " out of 1.." + std::to_string(Count()));
}

void TShapeList::Init()
{
  Cleer();
  Primitiv p = Editor().PrmMas[1];
  // Changed on the copy alone: lod names the structure while PrmMas keeps what was found.
  if (p.ins != 0)
    p.npr = p.ins;
  lod = p;
}

void TShapeList::InitMas(int k)
{
  Init();
  const TEditorContext& c = Editor();
  for (int i = 1; i <= k && i <= 10; ++i)
    Add(c.KomPnt[size_t(i)]);
}

void TShapeList::Add(const Pnt& P)
{
  auto s = std::make_unique<TShapePnt>();
  s->Tp = P;
  if (lod.npr != 0)
    s->Draw();
  FItems.push_back(std::move(s));
  if (FItems.size() == 1 && lod.npr != 0)
    if (auto* b = dynamic_cast<TOblBufer*>(lod.OblAdres); b && lod.adres >= 0 && lod.adres < b->Count())
      b->Zaswet(lod.adres, true);
}

void TShapeList::AddNew(const Pnt& P)
{
  if (!Find(P))
    Add(P);
}

void TShapeList::Copy(const Pnt& P)
{
  auto s = std::make_unique<TShapePnt>();
  s->Tp = P;
  s->ris = true;
  FItems.push_back(std::move(s));
}

const Pnt& TShapeList::Point(int i) const
{
  Check(i);
  return FItems[size_t(i - 1)]->Tp;
}

TShapePnt& TShapeList::Shapes(int i) const
{
  Check(i);
  return *FItems[size_t(i - 1)];
}

void TShapeList::UpdatePnt(int i, const Pnt& p)
{
  Shapes(i).Tp = p;
}

void TShapeList::Draw(int i)
{
  if (lod.npr != 0)
    Shapes(i).Draw();
}

void TShapeList::DrawAll()
{
  for (auto& s : FItems)
    s->Draw();
}

void TShapeList::DrawAllNew(bool kak)
{
  for (auto& s : FItems)
    if (kak)
      s->Draw();
    else
      s->Delete();
}

void TShapeList::Delete(int i)
{
  Shapes(i).Delete();
}

void TShapeList::DeletePnt(int i)
{
  Check(i);
  FItems.erase(FItems.begin() + (i - 1));
}

void TShapeList::Empty(bool Markers, bool Unhighlight)
{
  if (FItems.empty())
    return;
  // Markers go while the points still exist; after clear() their positions would be lost.
  if (Markers)
    for (auto& s : FItems)
      s->Delete();
  FItems.clear();
  nom = 0;
  if (Unhighlight && lod.npr != 0)
    if (auto* b = dynamic_cast<TOblBufer*>(lod.OblAdres); b && lod.adres >= 0 && lod.adres < b->Count())
      b->Zaswet(lod.adres, false);
}

void TShapeList::Cleer()
{
  Empty(true, true);
}

void TShapeList::Clr()
{
  Empty(false, true);
}

void TShapeList::ClrForProp()
{
  Empty(true, false);
}

// The box shrinks to the offsets of each accepted point. With a limit of 4, offsets (3, 1) and
// then (2, 2) give the first point, since 2 is not below 1. An offset equal to the limit is not
// accepted.
int TShapeList::Nearest(const Pnt& P, double Pixels) const
{
  double bx = PixelsToWorld(Pixels), by = bx;
  int found = 0;
  for (size_t i = 0; i < FItems.size(); ++i) {
    const double dx = std::fabs(FItems[i]->Tp.xp - P.xp), dy = std::fabs(FItems[i]->Tp.yp - P.yp);
    // A later point replaces an accepted one only when nearer in both coordinates.
    if (dx < bx && dy < by) {
      found = int(i) + 1;
      bx = dx;
      by = dy;
    }
  }
  return found;
}

bool TShapeList::Find(const Pnt& P)
{
  nom = Nearest(P, 4);
  return nom != 0;
}

int TShapeList::FindAny(const Pnt& P) const
{
  int best = 1;
  double d = 0;
  for (size_t i = 0; i < FItems.size(); ++i) {
    const double di = PntDistance(FItems[i]->Tp, P);
    if (i == 0 || di < d) {
      d = di;
      best = int(i) + 1;
    }
  }
  return best;
}

// P snaps to a point on the call that captures it; while es stays set, P is left as given. With no
// point in range, the captured one is released.
void TShapeList::FindMove(Pnt& P)
{
  const int found = Nearest(P, 5);
  int captured = 0;
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->es)
      captured = int(i) + 1;
  if (found != 0) {
    TShapePnt& s = *FItems[size_t(found - 1)];
    if (!s.es)
      P = s.Tp;
    s.es = true;
  } else if (captured != 0) {
    FItems[size_t(captured - 1)]->es = false;
  }
}

bool TShapeList::FindSowpali(const Pnt& P) const
{
  for (const auto& s : FItems)
    if (PntEqual(s->Tp, P))
      return true;
  return false;
}
