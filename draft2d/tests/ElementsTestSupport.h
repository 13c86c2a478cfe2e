// A drawing context for the element tests: a stand-in text renderer, a canvas that
// counts what is drawn, and the buffers new elements go to.
#pragma once

#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/tests/ModelTestSupport.h"
#include "draft2d/view/DraftCanvas.h"

#include <gtest/gtest.h>

#include <cmath>

// Every character is 0.5 of the height wide (times the width factor); the box spans
// the height above the base line.
class TBoxTexts : public ITextRenderer {
public:
  int Draws = 0;
  double TextWidth(const TTextPlacement& T) const override
  {
    return 0.5 * T.Height * T.WidthFactor * double(T.Text.size());
  }
  void TextBox(const TTextPlacement& T, double Margin, Pnt& P1, Pnt& P2) const override
  {
    P1 = {T.Start.xp - Margin, T.Start.yp - Margin};
    P2 = {T.Start.xp + TextWidth(T) + Margin, T.Start.yp + T.Height + Margin};
  }
  void DrawText(const TTextPlacement&, TColor, int, TOblBufer*) override { ++Draws; }
};

class TLineCountingCanvas : public IDraftCanvas {
public:
  int Lines = 0;
  int Ellipses = 0;
  int Width() const override { return 800; }
  int Height() const override { return 600; }
  void SetPen(TColor, TPenMode, int, TPenStyle) override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override { ++Lines; }
  void Ellipse(int, int, int, int) override { ++Ellipses; }
  void Polygon(const std::vector<TCanvasPoint>&, bool) override {}
  void TextOut(int, int, const std::string&) override {}
  void Fill(TColor) override {}
};

class TElementsTest : public TModelTest {
protected:
  TElementsTest()
  {
    FContext.Texts = &FTexts;
    FContext.CanvasTek = &FCanvas;
    FContext.WinMin = {-1000, -1000};
    FContext.WinMax = {1000, 1000};
    FModel.OblWrite = &FWrite;
  }
  void SetWindow(const Pnt& C1, const Pnt& C2)
  {
    FContext.KomPnt[1] = C1;
    FContext.KomPnt[2] = C2;
  }
  template <class T>
  T& At(TOblBufer& B, int I)
  {
    T* p = dynamic_cast<T*>(B.Items(I));
    if (!p)
      throw std::runtime_error("unexpected element class at " + std::to_string(I));
    return *p;
  }

  TBoxTexts FTexts;
  TLineCountingCanvas FCanvas;
  TOblBufer FObl{ScratchLayerNumber};
  TOblBufer FWrite{ScratchLayerNumber};
};

inline void ExpectNear(const Pnt& E, const Pnt& A, double Tol = 1e-9)
{
  EXPECT_NEAR(E.xp, A.xp, Tol);
  EXPECT_NEAR(E.yp, A.yp, Tol);
}

// Segments compared without regard to their direction.
inline bool SameSegment(const LIN& A, const LIN& B, double Tol = 1e-9)
{
  auto near = [&](const Pnt& p, const Pnt& q) { return std::fabs(p.xp - q.xp) <= Tol && std::fabs(p.yp - q.yp) <= Tol; };
  return (near(A.pl1, B.pl1) && near(A.pl2, B.pl2)) || (near(A.pl1, B.pl2) && near(A.pl2, B.pl1));
}
