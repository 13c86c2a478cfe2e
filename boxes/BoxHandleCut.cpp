#include "boxes/BoxHandleCut.h"

#include "boxes/BoxParams.h"
#include "boxes/BoxesSetupParams.h"
#include "furniture/FurnPanel.h"
#include "geometry/ElemList2D.h"
#include "geometry/Element2D.h"
#include "geometry/Fillet2D.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

T2DPoint Unit(T2DPoint V)
{
  const double L = std::hypot(V.x, V.y);
  return L > 0 ? T2DPoint{V.x / L, V.y / L} : T2DPoint{0, 0};
}

// The way out of P along a line that has an end at P.
T2DPoint AwayAlongLine(const T2DLine& Line, const T2DPoint& P)
{
  const T2DPoint Far = PointDistance2D(Line.Pos1, P) < PointDistance2D(Line.Pos2, P) ? Line.Pos2 : Line.Pos1;
  return Unit(Far - P);
}

// A point inside the corner at P, which is where the centre of a fillet of both lies.
T2DPoint CornerSide(const T2DPoint& P, const T2DPoint& U1, const T2DPoint& U2)
{
  const T2DPoint Bisector = Unit(U1 + U2);
  return P + T2DPoint{Bisector.x * 0.01, Bisector.y * 0.01};
}

// The fillet of two lines meeting at P; nil when none fits.
std::unique_ptr<T2DArc> FilletLines(T2DLine& A, T2DLine& B, const T2DPoint& P, double R)
{
  return MakeFilletArc(A, B, CornerSide(P, AwayAlongLine(A, P), AwayAlongLine(B, P)), R);
}

// The centre of the circle through E1, E2 and B; B itself when they are in a line.
T2DPoint CircleCentre(const T2DPoint& E1, const T2DPoint& E2, const T2DPoint& B)
{
  // Perpendicular bisectors of E1-B and E2-B: points X with (X - M) . D = 0.
  const T2DPoint D1 = B - E1, D2 = B - E2;
  const T2DPoint M1 = (E1 + B) * 0.5, M2 = (E2 + B) * 0.5;
  const double Det = D1.x * D2.y - D1.y * D2.x;
  if (std::fabs(Det) < 1e-12)
    return B;
  const double C1 = D1.x * M1.x + D1.y * M1.y;
  const double C2 = D2.x * M2.x + D2.y * M2.y;
  return T2DPoint{(C1 * D2.y - C2 * D1.y) / Det, (D1.x * C2 - D2.x * C1) / Det};
}

}  // namespace

void MakeHandleCut(T2DElemList& Contour, TFurnButtList& Butts, const TBoxesSetupParamsHandles& H)
{
  if (Contour.Count() < 3 || !Contour[2] || !Contour[2]->IsLine())
    throw EBoxError("The facade contour has no top edge for the handle cut-out");
  T2DLine L;
  L.Assign(*Contour[2]);

  // The band of the top edge moves onto the new edges.
  std::unique_ptr<TFurnButt> Kept;
  if (TFurnButt* B = Butts.FindButt(2)) {
    Kept = std::make_unique<TFurnButt>(nullptr);
    Kept->Assign(*B);
    Butts.Delete(Butts.IndexOf(B));
  }
  Contour.Delete(2);
  Butts.FixAfterElemDelete(2);
  if (L.Pos1.x > L.Pos2.x)
    std::swap(L.Pos1, L.Pos2);

  const T2DPoint Mid = (L.Pos1 + L.Pos2) * 0.5;
  const bool Fillet = std::fabs(H.SizeR) >= 0.001;
  std::vector<std::unique_ptr<T2DElement>> New;

  if (H.HandleCutType == bhcArc) {
    auto A = std::make_unique<T2DArc>();
    if (H.SizesCenter) {
      A->Pos1 = Mid - T2DPoint{H.SizeX / 2, 0};
      A->Pos2 = Mid + T2DPoint{H.SizeX / 2, 0};
    } else {
      A->Pos1 = L.Pos1 + T2DPoint{H.SizeX, 0};
      A->Pos2 = L.Pos2 - T2DPoint{H.SizeX, 0};
    }
    A->Center = CircleCentre(A->Pos1, A->Pos2, Mid - T2DPoint{0, H.SizeY});
    A->ArcDir = true;
    auto E1 = std::make_unique<T2DLine>(L.Pos1, A->Pos1);
    auto E2 = std::make_unique<T2DLine>(L.Pos2, A->Pos2);
    if (Fillet) {
      // Along the arc away from each end: its counter-clockwise tangent, reversed at Pos2.
      const T2DPoint R1 = A->Pos1 - A->Center, R2 = A->Pos2 - A->Center;
      const T2DPoint P1 = A->Pos1, P2 = A->Pos2;
      auto F1 = MakeFilletArc(*E1, *A, CornerSide(P1, AwayAlongLine(*E1, P1), Unit(T2DPoint{-R1.y, R1.x})), H.SizeR);
      auto F2 = MakeFilletArc(*E2, *A, CornerSide(P2, AwayAlongLine(*E2, P2), Unit(T2DPoint{R2.y, -R2.x})), H.SizeR);
      if (F1)
        New.push_back(std::move(F1));
      if (F2)
        New.push_back(std::move(F2));
    }
    New.push_back(std::move(A));
    New.push_back(std::move(E1));
    New.push_back(std::move(E2));
  } else {
    T2DPoint UL, UR, LL, LR;
    if (H.SizesCenter) {
      UL = Mid - T2DPoint{H.SizeX1 / 2, 0};
      UR = Mid + T2DPoint{H.SizeX1 / 2, 0};
      LL = Mid - T2DPoint{H.SizeX / 2, H.SizeY};
      LR = Mid + T2DPoint{H.SizeX / 2, -H.SizeY};
    } else {
      UL = L.Pos1 + T2DPoint{H.SizeX, 0};
      UR = L.Pos2 - T2DPoint{H.SizeX, 0};
      LL = L.Pos1 + T2DPoint{H.SizeX1, -H.SizeY};
      LR = L.Pos2 - T2DPoint{H.SizeX1, H.SizeY};
    }
    auto Left = std::make_unique<T2DLine>(L.Pos1, UL);
    auto FlankL = std::make_unique<T2DLine>(UL, LL);
    auto Bottom = std::make_unique<T2DLine>(LL, LR);
    auto FlankR = std::make_unique<T2DLine>(LR, UR);
    auto Right = std::make_unique<T2DLine>(UR, L.Pos2);
    if (Fillet) {
      // The upper corners first, then the lower ones; a fillet that does not fit is left out.
      std::unique_ptr<T2DArc> F[4];
      F[0] = FilletLines(*Left, *FlankL, UL, H.SizeR);
      F[1] = FilletLines(*FlankR, *Right, UR, H.SizeR);
      F[2] = FilletLines(*FlankL, *Bottom, LL, H.SizeR);
      F[3] = FilletLines(*Bottom, *FlankR, LR, H.SizeR);
      for (auto& A : F)
        if (A)
          New.push_back(std::move(A));
    }
    New.push_back(std::move(Left));
    New.push_back(std::move(FlankL));
    New.push_back(std::move(Bottom));
    New.push_back(std::move(FlankR));
    New.push_back(std::move(Right));
  }

  for (auto& E : New) {
    if (E->ObjLength() <= 0.001)
      continue;
    const int Index = Contour.Add(E.release());
    if (Kept) {
      TFurnButt* B = Butts.Add();
      B->Assign(*Kept);
      B->ElemIndex = Index;
      if (Fillet)
        B->CutIndex = 0;
    }
  }
}
