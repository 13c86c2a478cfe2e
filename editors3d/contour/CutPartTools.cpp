#include "editors3d/contour/CutPartTools.h"

#include "editors3d/contour/ToolSupport.h"
#include "geometry/ContourBoolean.h"
#include "geometry/ContourOrder.h"
#include "kernel3d/Designer3D.h"
#include "services/Localization.h"
#include "view3d/ActionOptions.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace contour_tools;

namespace {

// The point of the element's circle in the direction of P from its centre (+X
// when P is the centre).
T2DPoint RadialPoint(const T2DPoint &Centre, double Radius, const T2DPoint &P) {
  if (PointDistance2D(Centre, P) < Eps)
    return Centre + T2DPoint(Radius, 0);
  return PointTowards2D(Centre, P, Radius);
}

} // namespace

// ---- the piece between two crossings ----

void TCutElemSubAction::Start() {
  TContourSubAction::Start();
  Editor()->ClearSelection();
  SetCursor(acPicker);
  SetHint(TranslateText("Укажите элемент для удаления"));
}

void TCutElemSubAction::Stop() {
  FCutPart.reset();
  TContourSubAction::Stop();
}

void TCutElemSubAction::MouseHover() {
  TContourSubAction::MouseHover();
  FCutPart.reset();
  FSrcElem = ContourElemUnderCursor(this);
  DS()->Repaint();
  if (!FSrcElem)
    return;
  T2DElemList all;
  all.SetOwnsObjects(false);
  for (T2DElemList *list :
       {static_cast<T2DElemList *>(EditContour()), Editor()->AuxContour()})
    for (int i = 0; i < list->Count(); ++i)
      if ((*list)[i])
        all.Add((*list)[i]);
  T2DPointList crossings;
  CollectIntersectionPoints(*FSrcElem, all, crossings);
  std::vector<T2DPoint> points;
  for (int i = 0; i < crossings.Count(); ++i)
    points.push_back(crossings[i]);
  const T2DElement &e = *FSrcElem;
  T2DPoint centre;
  if (e.IsLine()) {
    points.insert(points.begin(), e.AsLine().Pos1);
    points.push_back(e.AsLine().Pos2);
  } else if (e.IsArc()) {
    points.insert(points.begin(), e.AsArc().Pos1);
    points.push_back(e.AsArc().Pos2);
  } else if (e.IsCircle()) {
    if (points.size() < 2) {
      FCutPart = e.MakeCopy();
      return;
    }
    // Counter-clockwise round the circle, once.
    centre = e.AsCircle().Center;
    std::sort(points.begin(), points.end(),
              [&](const T2DPoint &a, const T2DPoint &b) {
                return DirectionAngle2D(centre, a) <
                       DirectionAngle2D(centre, b);
              });
    points.push_back(points.front());
  } else {
    return;
  }
  const T2DPoint cursor = CurPoint2D();
  double best = HugeValue;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const T2DPoint &p = points[i];
    const T2DPoint &q = points[i + 1];
    if (PointsEqual2D(p, q))
      continue;
    std::unique_ptr<T2DElement> piece;
    if (e.IsLine()) {
      piece = std::make_unique<T2DLine>(p, q);
    } else if (e.IsArc()) {
      piece = e.MakeCopy();
      piece->AsArc().Pos1 = p;
      piece->AsArc().Pos2 = q;
    } else {
      auto arc = std::make_unique<T2DArc>();
      arc->Center = centre;
      arc->Pos1 = p;
      arc->Pos2 = q;
      arc->ArcDir = true;
      piece = std::move(arc);
    }
    const double d = piece->DistanceToPoint(cursor);
    if (d < best) {
      best = d;
      FCutPart = std::move(piece);
    }
  }
}

void TCutElemSubAction::Click() {
  TContourSubAction::Click();
  if (!FCutPart || !FSrcElem)
    return;
  T2DElement *e = FSrcElem;
  std::unique_ptr<T2DElement> rest;
  if (std::fabs(FCutPart->ObjLength() - e->ObjLength()) < Eps) {
    DeleteElem(e);
  } else if (e->IsLine() || e->IsArc()) {
    T2DPoint eStart, eEnd, pStart, pEnd;
    GetElemEndPoint(*e, true, eStart);
    GetElemEndPoint(*e, false, eEnd);
    GetElemEndPoint(*FCutPart, true, pStart);
    GetElemEndPoint(*FCutPart, false, pEnd);
    if (!PointsEqual2D(pEnd, eEnd)) {
      rest = e->MakeCopy();
      if (rest->IsLine())
        rest->AsLine().Pos1 = pEnd;
      else
        rest->AsArc().Pos1 = pEnd;
    }
    if (PointsEqual2D(pStart, eStart)) {
      DeleteElem(e);
    } else if (e->IsLine()) {
      e->AsLine().Pos2 = pStart;
    } else {
      e->AsArc().Pos2 = pStart;
    }
  } else if (e->IsCircle()) {
    if (FCutPart->IsArc()) {
      rest = FCutPart->MakeCopy();
      rest->AsArc().InvertDir();
      rest->Data = e->Data;
      rest->SetColor(e->Color());
    }
    DeleteElem(e);
  }
  FSrcElem = nullptr;
  FCutPart.reset();
  AddElem(std::move(rest), false, true);
  ContourChanged();
  MouseHover();
}

void TCutElemSubAction::AfterDrawModel(TRenderer *Renderer) {
  TContourSubAction::AfterDrawModel(Renderer);
  if (FCutPart && Options()->DynamicHighlight())
    DrawCurElem(*FCutPart);
}

// ---- the part between two points ----

void TCutElem2Points::Start() {
  TContourSubAction::Start();
  Editor()->ClearSelection();
  ResetCut();
}

void TCutElem2Points::Stop() {
  FCutElem.reset();
  FArc1.reset();
  FArc2.reset();
  TContourSubAction::Stop();
}

void TCutElem2Points::ResetCut() {
  FPointNum = 0;
  FCutElem.reset();
  FArc1.reset();
  FArc2.reset();
  SetCursor(acPicker);
  UpdateHint();
  DS()->Repaint();
}

void TCutElem2Points::UpdateHint() {
  TContourSubAction::UpdateHint();
  static const char *const hints[] = {"Укажите элемент", "Укажите первую точку",
                                      "Укажите вторую точку",
                                      "Укажите, какую дугу оставить"};
  if (FPointNum >= 0 && FPointNum <= 3)
    SetHint(TranslateText(hints[FPointNum]));
}

T2DPoint TCutElem2Points::OnElement(const T2DPoint &P) const {
  const T2DElement &e = *FCutElem;
  if (e.IsLine())
    return ProjectPointToLine2D(P, e.AsLine().Pos1, e.AsLine().LineDir());
  if (e.IsArc())
    return RadialPoint(e.AsArc().Center, e.AsArc().ArcRadius(), P);
  if (e.IsCircle())
    return RadialPoint(e.AsCircle().Center, e.AsCircle().CirRadius, P);
  return P;
}

void TCutElem2Points::MouseMove(TShiftState Shift, int x, int y) {
  TContourSubAction::MouseMove(Shift, x, y);
  const T2DPoint p = CurPoint2D();
  if (FPointNum == 0) {
    FCutElem.reset();
    FSrcElem = ContourElemUnderCursor(this);
    if (FSrcElem)
      FCutElem = FSrcElem->MakeCopy();
  } else if (FPointNum <= 2 && FCutElem) {
    (FPointNum == 1 ? FFirstPoint : FSecondPoint) = OnElement(p);
  } else {
    const double d1 = FArc1 ? FArc1->DistanceToPoint(p) : 1e21;
    const double d2 = FArc2 ? FArc2->DistanceToPoint(p) : 1e21;
    FCurArc1 = d1 < d2;
  }
  DS()->Repaint();
}

void TCutElem2Points::Click() {
  TContourSubAction::Click();
  if (!FCutElem)
    return;
  if (FPointNum == 2 && FCutElem->IsLine()) {
    CutLine();
    ResetCut();
  } else if (FPointNum == 2 && FCutElem->IsArc()) {
    CutArc();
    ResetCut();
  } else if (FPointNum == 2 && FCutElem->IsCircle()) {
    const T2DCircle &c = FCutElem->AsCircle();
    FArc1 = std::make_unique<T2DArc>();
    FArc1->Center = c.Center;
    FArc1->Pos1 = FFirstPoint;
    FArc1->Pos2 = FSecondPoint;
    FArc1->ArcDir = true;
    FArc1->Data = c.Data;
    FArc1->SetColor(c.Color());
    FArc2.reset(static_cast<T2DArc *>(FArc1->MakeCopy().release()));
    FArc2->InvertDir();
    DeleteElem(FSrcElem);
    FSrcElem = nullptr;
    ContourChanged();
  } else if (FPointNum >= 3 && FCutElem->IsCircle()) {
    std::unique_ptr<T2DArc> &kept = FCurArc1 ? FArc1 : FArc2;
    if (kept) {
      EditContour()->AddCopy(*kept);
      kept.reset();
      ContourChanged();
    }
    if (FPointNum >= 4)
      ResetCut();
  }
  if (FCutElem) {
    ++FPointNum;
    UpdateHint();
    DoMove();
  }
}

void TCutElem2Points::AddPiece(const T2DPoint &From, const T2DPoint &To) {
  if (PointDistance2D(From, To) <= Eps)
    return;
  // A copy keeps the element's data and colour.
  std::unique_ptr<T2DElement> piece = FSrcElem->MakeCopy();
  if (piece->IsLine()) {
    piece->AsLine().Pos1 = From;
    piece->AsLine().Pos2 = To;
  } else {
    piece->AsArc().Pos1 = From;
    piece->AsArc().Pos2 = To;
  }
  EditContour()->Add(piece.release());
}

void TCutElem2Points::ReplaceSource() {
  DeleteElem(FSrcElem);
  FSrcElem = nullptr;
  ContourChanged();
}

void TCutElem2Points::CutLine() {
  const T2DLine &l = FSrcElem->AsLine();
  T2DPoint dir = l.LineDir(), pick = FSecondPoint - FFirstPoint;
  NormalizeVector2D(dir);
  NormalizeVector2D(pick);
  // The first point towards the line's start.
  if (dir * pick <= 1 - Eps)
    ExchangePoints2D(FFirstPoint, FSecondPoint);
  const bool firstOn = l.DistanceToPoint(FFirstPoint) < Eps,
             secondOn = l.DistanceToPoint(FSecondPoint) < Eps;
  if (firstOn)
    AddPiece(l.Pos1, FFirstPoint);
  if (secondOn)
    AddPiece(FSecondPoint, l.Pos2);
  if (firstOn || secondOn)
    ReplaceSource();
}

void TCutElem2Points::CutArc() {
  const T2DArc &a = FSrcElem->AsArc();
  const bool firstOn = a.DistanceToPoint(FFirstPoint) < Eps,
             secondOn = a.DistanceToPoint(FSecondPoint) < Eps;
  auto nearerStart = [&](const T2DPoint &p) {
    return PointDistance2D(p, a.Pos1) < PointDistance2D(p, a.Pos2);
  };
  if (firstOn && secondOn) {
    if (PointDistance2D(FFirstPoint, a.Pos1) >
        PointDistance2D(FSecondPoint, a.Pos1))
      ExchangePoints2D(FFirstPoint, FSecondPoint);
    AddPiece(a.Pos1, FFirstPoint);
    AddPiece(FSecondPoint, a.Pos2);
  } else if (firstOn) {
    if (nearerStart(FSecondPoint))
      AddPiece(FFirstPoint, a.Pos2);
    else
      AddPiece(a.Pos1, FFirstPoint);
  } else if (secondOn) {
    if (nearerStart(FFirstPoint))
      AddPiece(FSecondPoint, a.Pos2);
    else
      AddPiece(a.Pos1, FSecondPoint);
  }
  if (firstOn || secondOn)
    ReplaceSource();
}

void TCutElem2Points::AfterDrawModel(TRenderer *Renderer) {
  TContourSubAction::AfterDrawModel(Renderer);
  if (!FCutElem)
    return;
  const bool circleChoice = FCutElem->IsCircle() && FPointNum >= 3;
  if (FPointNum >= 1 && !circleChoice)
    DrawCurElem(*FCutElem);
  if (FPointNum >= 1)
    DrawCross(FFirstPoint);
  if (FPointNum >= 2)
    DrawCross(FSecondPoint);
  if (!circleChoice) {
    if (FSrcElem)
      DrawSelectedElem(*FSrcElem);
    return;
  }
  T2DArc *chosen = FCurArc1 ? FArc1.get() : FArc2.get();
  T2DArc *other = FCurArc1 ? FArc2.get() : FArc1.get();
  if (chosen)
    DrawSelectorElem(*chosen, false);
  if (other)
    DrawDynamicElem(*other);
}
