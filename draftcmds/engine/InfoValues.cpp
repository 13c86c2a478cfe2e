#include "draftcmds/engine/InfoValues.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/model/Element.h"
#include "services/Localization.h"

#include <algorithm>
#include <numbers>

namespace {

double Degrees(const LIN& L)
{
  return PntAngle(L.pl1, L.pl2) * 180 / std::numbers::pi;
}

} // namespace

TInfoValues ComputeInfo(int Kind, const Primitiv& Element, const Primitiv& Element1)
{
  // Short distances and small angles are not to be rounded to zero here.
  TEditorGuard<double> eps(&TEditorContext::Eps2D, 1e-7);
  TInfoValues v;
  auto row = [&](const char* Label, double Value) { v.Rows.emplace_back(Label, FloatToStrNoZeros(Value)); };
  switch (Kind) {
  case 1: {
    const LIN& l = Element.L;
    v.Caption = TranslateText("Расположение точек");
    v.Panel = 1;
    row("L= ", PntDistance(l.pl1, l.pl2));
    row("Fi= ", Degrees(l));
    row("Dx= ", l.pl2.xp - l.pl1.xp);
    row("Dy= ", l.pl2.yp - l.pl1.yp);
    break;
  }
  case 2: {
    double a = Degrees(Element.L) - Degrees(Element1.L);
    if (a < 0)
      a += 360;
    if (a > 180)
      a -= 180;
    const double b = 180 - a;
    v.Caption = TranslateText("Угол между отрезками");
    v.Panel = 2;
    row("Fi1= ", std::min(a, b));
    row("Fi2= ", std::max(a, b));
    break;
  }
  case 3: {
    const bool arc = Element.npr == ElemArc;
    v.Caption = TranslateText(arc ? "Радиус дуги" : "Радиус окружности");
    v.Panel = 3;
    row("R= ", arc ? PntDistance(Element.D.pl3, Element.D.pl1) : Element.O.RO);
    break;
  }
  case 22: {
    const double f1 = Degrees(Element.L);
    double f2 = f1 + 180;
    if (f2 > 360)
      f2 -= 360;
    v.Caption = TranslateText("Угол наклона отрезка");
    v.Panel = 2;
    row("Fi1= ", f1);
    row("Fi2= ", f2);
    break;
  }
  default:
    break;
  }
  return v;
}
