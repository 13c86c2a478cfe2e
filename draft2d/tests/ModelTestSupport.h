// A model attached to the test's editor context, and a fake line element.
#pragma once

#include "draft2d/model/DraftModel.h"
#include "draft2d/model/Element.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/tests/Draft2DTestSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>

// A line (or any other code) with a segment as its geometry; counts its draws and
// lives in a shared counter so that tests see when it is freed.
class TFakeElem : public TElement {
public:
  TFakeElem(uint8_t Code, LIN L, int* Alive = nullptr, uint16_t LineType = 1)
      : TElement(Code, TPColor{}, LineType, 0, 0, 0), Seg(L), FAlive(Alive)
  {
    if (FAlive)
      ++*FAlive;
  }
  ~TFakeElem() override
  {
    if (FAlive)
      --*FAlive;
  }

  LIN Seg;
  OKR Circle; // the geometry of code 2
  DUGA Arc;   // the geometry of code 3
  int Draws = 0;
  std::string FCaption;
  std::optional<double> Param4;

  std::unique_ptr<TElement> Copy() const override
  {
    auto p = std::make_unique<TFakeElem>(nom, Seg, FAlive, tipl);
    p->widim = widim;
    p->FCaption = FCaption;
    p->Circle = Circle;
    p->Arc = Arc;
    CopyBaseTo(*p);
    return p;
  }
  void Draw() override { ++Draws; }
  void Sdwig(double dx, double dy) override
  {
    Seg.pl1 = Seg.pl1 + Pnt{dx, dy};
    Seg.pl2 = Seg.pl2 + Pnt{dx, dy};
  }
  void Gabarit(Pnt& p1, Pnt& p2) override
  {
    p1 = {std::min(Seg.pl1.xp, Seg.pl2.xp), std::min(Seg.pl1.yp, Seg.pl2.yp)};
    p2 = {std::max(Seg.pl1.xp, Seg.pl2.xp), std::max(Seg.pl1.yp, Seg.pl2.yp)};
  }
  // Moves the dragged end: the second one for a line dragged at its second end, both
  // for an arc dragged at both; the drag mark is cleared.
  void EditPnt(bool, const Pnt&, const Pnt& p2) override
  {
    const Pnt d = p2 - Seg.pl2;
    if (DragEnds == TDragEnds::LineSecond || DragEnds == TDragEnds::ArcSecond)
      Seg.pl2 = p2;
    else if (DragEnds == TDragEnds::ArcBoth) {
      Seg.pl1 = Seg.pl1 + d;
      Seg.pl2 = p2;
    } else
      Seg.pl1 = p2;
    DragEnds = TDragEnds::None;
  }
  // The distance from the circle of a code 2, from the arc's circle for a code 3,
  // else from the segment.
  void Find(const TElemTypes&, const Pnt& P, double& Dist, Pnt& Pn, int& Index) override
  {
    Index = -1;
    if (nom == ElemCircle || nom == ElemArc) {
      const Pnt c = nom == ElemCircle ? Circle.pl1 : Arc.pl3;
      const double r = nom == ElemCircle ? Circle.RO : std::hypot(Arc.pl1.xp - c.xp, Arc.pl1.yp - c.yp);
      const double d = std::hypot(P.xp - c.xp, P.yp - c.yp);
      Dist = std::abs(d - r);
      Pn = d > 0 ? c + (P - c) * (r / d) : c;
      return;
    }
    const Pnt u = Seg.pl2 - Seg.pl1;
    const double len2 = u.xp * u.xp + u.yp * u.yp;
    double t = len2 > 0 ? ((P.xp - Seg.pl1.xp) * u.xp + (P.yp - Seg.pl1.yp) * u.yp) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    Pn = Seg.pl1 + u * t;
    Dist = std::hypot(P.xp - Pn.xp, P.yp - Pn.yp);
  }
  std::string Caption() const override { return FCaption; }
  std::optional<double> ExtraParam(int I) const override { return I == 4 ? Param4 : std::nullopt; }
  TDraftElemView View() const override
  {
    TDraftElemView v;
    v.Type = nom;
    v.L = Seg;
    v.O = Circle;
    v.D = Arc;
    return v;
  }

private:
  int* FAlive;
};

inline std::unique_ptr<TFakeElem> FakeLine(double x1, double y1, double x2, double y2, int* Alive = nullptr)
{
  return std::make_unique<TFakeElem>(ElemLine, LIN{{x1, y1}, {x2, y2}}, Alive);
}

inline std::unique_ptr<TFakeElem> FakeCircle(double x, double y, double r)
{
  auto e = std::make_unique<TFakeElem>(ElemCircle, LIN{{x, y}, {x, y}});
  e->Circle = {{x, y}, r};
  return e;
}

inline std::unique_ptr<TFakeElem> FakeArc(const DUGA& D)
{
  auto e = std::make_unique<TFakeElem>(ElemArc, LIN{D.pl1, D.pl2});
  e->Arc = D;
  return e;
}

class TModelTest : public TEditorTest {
protected:
  TDraftModel FModel{FContext};
};
