/*
 * Builds a rectangle in up to three steps, from a diagonal, from a base and a height, or from a
 * centre and a vertex. FIsFirstPoint and FIsSecondPoint record the step, and SetStage sets up the
 * fields and hint to match. MouseMove, Click and ValuesChanged all go through BuildByCorner or
 * BuildByCenter, which write the fields and the four corners together. CommitRectangle adds
 * whatever corners were built last, so a build has to come before it. In three-point mode FHeight
 * holds the base angle and FAngle the height.
 */
#include "editors3d/contour/RectTool.h"

#include "editors3d/contour/ToolSupport.h"
#include "kernel3d/Designer3D.h"
#include "platform/InputEvents.h"
#include "services/Localization.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

using namespace contour_tools;

void TAddRectSubAction::Start() {
  TAddSubAction::Start();
  if (IDynParameters *panel = Params().get()) {
    auto mode = [this](IDynControl *Sender) { ModeButtonClick(Sender); };
    auto button = [&](int Image, const char *Hint, int Tag) {
      return AddPictureButton(*panel, Image, TranslateText(Hint), Tag, mode);
    };
    const TContourEditorImages *images = Editor()->BtnImages();
    FBtnDiagonal =
        button(images->Rect2Points, "Прямоугольник по двум точкам", rmDiagonal);
    FBtnDiagonal->SetDown(true);
    FBtn3Points = button(images->Rect3Points, "Прямоугольник по трем точкам",
                         rmThreePoints);
    FBtnCentrAndPoint = button(images->RectCentrAndPoint,
                               "Прямоугольник по центру и вершине", rmCentre);
    panel->GroupButtons({FBtnDiagonal, FBtn3Points, FBtnCentrAndPoint});
    auto field = [&](const std::string &Caption) {
      std::shared_ptr<IDynFloat> f = panel->AddFloat(Caption);
      f->SetFixable(true);
      f->SetOnChange([this](IDynControl *) { ValuesChanged(); });
      // The fields stay hidden until SetStage arranges them for the current step.
      f->SetVisible(false);
      return f;
    };
    FWidth = field("W");
    FHeight = field("H");
    FAngle = field(TranslateText("Угол"));
  }
  FMode = rmDiagonal;
  SetStage(1);
}

void TAddRectSubAction::SaveTo(pugi::xml_node Node) {
  TAddSubAction::SaveTo(Node);
  WriteInt(Node, "BtnRect2D", FMode);
}

void TAddRectSubAction::LoadFrom(pugi::xml_node Node) {
  TAddSubAction::LoadFrom(Node);
  FMode = ReadInt(Node, "BtnRect2D", rmDiagonal);
  // The check relies on rmDiagonal and rmCentre being the lowest and highest mode values.
  if (FMode < rmDiagonal || FMode > rmCentre)
    FMode = rmDiagonal;
  // The three buttons are created together, so testing one covers them all.
  if (FBtnDiagonal) {
    FBtnDiagonal->SetDown(FMode == rmDiagonal);
    FBtn3Points->SetDown(FMode == rmThreePoints);
    FBtnCentrAndPoint->SetDown(FMode == rmCentre);
  }
  // Points clicked in one mode mean something else in another, so an unfinished rectangle is
  // dropped.
  FIsFirstPoint = FIsSecondPoint = false;
  SetStage(1);
}

void TAddRectSubAction::ModeButtonClick(IDynControl *Sender) {
  FIsFirstPoint = FIsSecondPoint = false;
  FMode = Sender->GetTag();
  EndOrtho();
  SetStage(1);
  DS()->Repaint();
}

void TAddRectSubAction::SetCorners(const T2DPoint &A, double Width,
                                   double Height, double Angle) {
  T2DPoint c[4];
  RectangleCorners(A, Width, Height, Angle, c);
  FAPoint = c[0];
  FBPoint = c[1];
  FCPoint = c[2];
  FDPoint = c[3];
}

bool TAddRectSubAction::BuildByCorner(const T2DPoint &A, double Width,
                                      double Height, double Angle) {
  // The two fields swap roles here: FHeight gets the base angle in degrees and FAngle the height.
  // Code that reads them in this mode has to follow the same swap.
  if (FMode == rmThreePoints) {
    SetValueOf(FHeight, Angle * DegPerRad);
    SetValueOf(FWidth, std::fabs(Width));
    SetValueOf(FAngle, std::fabs(Height));
  } else {
    SetValueOf(FAngle, Angle * DegPerRad);
    // Fields show sizes without a sign; the sign lives only in the corners and is worked out again
    // from the cursor side.
    SetValueOf(FWidth, std::fabs(Width));
    SetValueOf(FHeight, std::fabs(Height));
  }
  // A negative width turns the rectangle back over its first corner.
  if (Width < 0 && Angle != 0)
    Angle -= std::numbers::pi;
  SetCorners(A, Width, Height, Angle);
  DS()->Repaint();
  return true;
}

bool TAddRectSubAction::BuildByCenter(const T2DPoint &Center, double Width,
                                      double Height, double Angle) {
  SetValueOf(FAngle, Angle * DegPerRad);
  SetValueOf(FWidth, std::fabs(Width));
  SetValueOf(FHeight, std::fabs(Height));
  // The centre is turned into a corner first, so both ways of building share SetCorners.
  SetCorners(CentredRectangleCorner(Center, Width, Height, Angle), Width,
             Height, Angle);
  FCenter = Center;
  // In centre mode the first point is the centre, and later moves measure from it.
  FFirstPoint = Center;
  DS()->Repaint();
  return true;
}

void TAddRectSubAction::SetStage(int Stage) {
  const bool threePoints = FMode == rmThreePoints;
  switch (Stage) {
  // Changes only the hint: the step and points stay, so the user can correct the size and click
  // again.
  case 0:
    if (!threePoints)
      SetErrorHint(TranslateText("Требуемое построение выполнить невозможно"));
    break;
  case 1:
    ResetField(FWidth);
    ResetField(FHeight);
    ResetField(FAngle);
    SetHint(TranslateText(FMode == rmDiagonal ? "Укажите начало диагонали"
                          : FMode == rmThreePoints
                              ? "Укажите первую точку основания"
                              : "Укажите центр прямоугольника"));
    break;
  case 2:
    Arrange(FWidth, true, true);
    if (threePoints) {
      Arrange(FAngle, false, false);
      Arrange(FHeight, true, true);
    } else {
      Arrange(FHeight, true, FMode == rmDiagonal);
      Arrange(FAngle, false, false);
    }
    SetHint(TranslateText(FMode == rmDiagonal ? "Укажите конец диагонали"
                          : FMode == rmThreePoints
                              ? "Укажите вторую точку основания"
                              : "Укажите вершину прямоугольника"));
    break;
  default:
    Arrange(FWidth, true, false);
    Arrange(FHeight, true, false);
    Arrange(FAngle, true, true);
    SetHint(TranslateText(
        threePoints ? "Задайте высоту"
                    : "Укажите угол между стороной прямоугольника и осью 0X"));
    break;
  }
}

// For the three-point mode only, where FAngle holds the height. The sign comes from the side of
// the base the cursor is on, by the same rule as in MouseMove.
double TAddRectSubAction::SignedHeight(const T2DPoint &P) const {
  double h = ValueOf(FAngle);
  if (SideOfLine2D(FFirstPoint, FSecondPoint, P) > 0)
    h = -h;
  return h;
}

void TAddRectSubAction::MouseMove(TShiftState Shift, int x, int y) {
  TAddSubAction::MouseMove(Shift, x, y);
  if (!FIsFirstPoint)
    return;
  const T2DPoint &F = FFirstPoint;
  const T2DPoint &S = FSecondPoint;
  const T2DPoint P = CurPoint2D();
  const double dx = P.x - F.x, dy = P.y - F.y;
  // Read before any build, because building overwrites the fields. In three-point mode h is the
  // base angle in degrees, and a is not used.
  const double a = ValueOf(FAngle) / DegPerRad;
  const bool wFixed = IsFixed(FWidth), hFixed = IsFixed(FHeight);
  const double w = ValueOf(FWidth), h = ValueOf(FHeight);
  switch (FMode) {
  case rmDiagonal:
    // The size is settled, and the cursor only turns the rectangle about F. With F (0, 0), S (4,
    // 3) and the cursor at (0, 5), width 4 and height 3 are kept and the angle is 90 degrees.
    if (FIsSecondPoint)
      BuildByCorner(F, S.x - F.x, S.y - F.y, DirectionAngle2D(F, P));
    else if (wFixed && !hFixed)
      BuildByCorner(F, dx < 0 ? -w : w, dy, a);
    else if (hFixed && !wFixed)
      BuildByCorner(F, dx, dy < 0 ? -h : h, a);
    else
      BuildByCorner(F, dx, dy, a);
    break;
  case rmThreePoints:
    // The base is settled, so the cursor gives only the height, negative on the side where
    // SideOfLine2D is positive.
    if (FIsSecondPoint) {
      double hh = DistanceToSegment2D(P, F, S);
      if (SideOfLine2D(F, S, P) > 0)
        hh = -hh;
      BuildByCorner(F, w, hh, DirectionAngle2D(F, S));
    } else if (wFixed && !hFixed) {
      // Until the base is finished the height is 0, so the rectangle is drawn as a flat line.
      BuildByCorner(F, w, 0, DirectionAngle2D(F, P));
    } else if (hFixed && !wFixed) {
      BuildByCorner(F, PointDistance2D(F, P), 0, h / DegPerRad);
    } else {
      BuildByCorner(F, PointDistance2D(F, P), 0, DirectionAngle2D(F, P));
    }
    break;
  default:
    // The cursor is a vertex, half the size away from the centre, hence the doubling: centre (10,
    // 10) and cursor (14, 13) give 8 by 6. A typed size is already whole and only takes its sign
    // from the cursor.
    if (FIsSecondPoint)
      BuildByCenter(F, w, h, DirectionAngle2D(F, P));
    else if (wFixed && !hFixed)
      BuildByCenter(F, dx < 0 ? -w : w, 2 * dy, a);
    else if (hFixed && !wFixed)
      BuildByCenter(F, 2 * dx, dy < 0 ? -h : h, a);
    else
      BuildByCenter(F, 2 * dx, 2 * dy, a);
    break;
  }
}

void TAddRectSubAction::Click() {
  TAddSubAction::Click();
  const T2DPoint P = CurPoint2D();
  if (!FIsFirstPoint) {
    FFirstPoint = FSecondPoint = P;
    FIsFirstPoint = true;
    SetStage(2);
    if (FMode == rmThreePoints)
      BeginOrtho(P);
    // Drawing starts as soon as the first point is set, so the corners of the previous rectangle
    // are collapsed onto the new point.
    SetCorners(P, 0, 0, 0);
    return;
  }
  // The corners from the last build are added as they stand; the click itself computes nothing
  // new.
  if (FIsSecondPoint) {
    CommitRectangle();
    return;
  }
  const T2DPoint &F = FFirstPoint;
  switch (FMode) {
  case rmDiagonal:
    // The built corner is used instead of the cursor, because a typed width or height can put it
    // elsewhere.
    FSecondPoint = FCPoint;
    BuildByCorner(F, FSecondPoint.x - F.x, FSecondPoint.y - F.y, 0);
    FIsSecondPoint = true;
    BeginOrtho(F);
    SetStage(3);
    PlaceCursor(this, FDPoint);
    break;
  case rmThreePoints:
    FSecondPoint = P;
    // Because of the swapped fields, FAngle is passed as the height and FHeight as the angle.
    BuildByCorner(F, ValueOf(FWidth), ValueOf(FAngle),
                  ValueOf(FHeight) / DegPerRad);
    FIsSecondPoint = true;
    SetStage(3);
    break;
  default:
    FSecondPoint = P;
    BuildByCenter(F, ValueOf(FWidth), ValueOf(FHeight),
                  ValueOf(FAngle) / DegPerRad);
    FIsSecondPoint = true;
    BeginOrtho(F);
    SetStage(3);
    // The cursor goes straight to the right of the centre, in direction 0, so turning begins from
    // the unrotated position. For width 8 that is 4 units away.
    PlaceCursor(this, F + T2DPoint(ValueOf(FWidth) / 2, 0));
    break;
  }
}

void TAddRectSubAction::ValuesChanged() {
  const bool threePoints = FMode == rmThreePoints;
  // The field that takes the next typed value.
  auto only =
      [](const std::shared_ptr<IDynFloat> &F,
         std::initializer_list<const std::shared_ptr<IDynFloat> *> All) {
        for (const auto *f : All)
          if (*f)
            (*f)->SetFixable(f->get() == F.get());
      };
  // The second size of the second step is the height field in every mode but
  // the three-point one, where it is the base angle; the last field is always
  // FAngle.
  const std::shared_ptr<IDynFloat> &height = HeightOf();
  bool preview = false;
  // One fixed value decides which field can be fixed next, leading the user from width to FHeight,
  // for example. The flag tells whether the value is enough to redraw the rectangle.
  if (IsFixed(FWidth)) {
    only(FHeight, {&FWidth, &FHeight, &FAngle});
    preview = true;
  } else if (IsFixed(threePoints ? FAngle : FHeight)) {
    only(FAngle, {&FWidth, &FHeight, &FAngle});
    preview = !threePoints;
  } else if (IsFixed(threePoints ? FHeight : FAngle)) {
    only(FWidth, {&FWidth, &FHeight, &FAngle});
    preview = threePoints;
  }
  if (!FIsFirstPoint)
    return;
  const T2DPoint &F = FFirstPoint;
  const T2DPoint P = CurPoint2D();
  // Typed sizes carry no sign, so the cursor side supplies it: width 20 with the cursor left of F
  // is built as -20.
  auto signedW = [&] { return P.x < F.x ? -ValueOf(FWidth) : ValueOf(FWidth); };
  auto signedH = [&] { return P.y < F.y ? -ValueOf(height) : ValueOf(height); };
  const double a = ValueOf(AngleOf()) / DegPerRad;
  auto build = [&] {
    if (FMode == rmCentre)
      BuildByCenter(F, signedW(), signedH(), a);
    else
      BuildByCorner(F, signedW(), signedH(), a);
  };
  if (!FIsSecondPoint) {
    if (preview)
      build();
    // With both values of the second step fixed, no click is needed and the tool goes on to the
    // last step.
    if (IsFixed(FWidth) && IsFixed(FHeight) && !IsFixed(FAngle)) {
      if (FMode == rmCentre) {
        BuildByCenter(F, ValueOf(FWidth), ValueOf(FHeight), a);
        FIsSecondPoint = true;
        SetStage(3);
        BeginOrtho(F);
        PlaceCursor(this, F + T2DPoint(ValueOf(FWidth) / 2, 0));
        return;
      }
      build();
      FIsSecondPoint = true;
      // F is a reference to FFirstPoint, so it changes here too. Both points are taken from the
      // corners just built, as the typed values may have moved them away from the cursor.
      FFirstPoint = FAPoint;
      FSecondPoint = FCPoint;
      if (FMode == rmDiagonal) {
        BuildByCorner(FFirstPoint, FSecondPoint.x - FFirstPoint.x,
                      FSecondPoint.y - FFirstPoint.y, a);
        BeginOrtho(FFirstPoint);
      }
      SetStage(3);
      PlaceCursor(this, FDPoint);
    }
    return;
  }
  // The last value typed finishes the rectangle.
  if (!IsFixed(FAngle))
    return;
  const T2DPoint &S = FSecondPoint;
  if (FMode == rmDiagonal)
    BuildByCorner(F, S.x - F.x, S.y - F.y, a);
  else if (threePoints)
    BuildByCorner(F, ValueOf(FWidth), SignedHeight(P), DirectionAngle2D(F, S));
  else
    BuildByCenter(F, ValueOf(FWidth), ValueOf(FHeight), a);
  // FIsSecondPoint is set at this point, so Click goes straight to CommitRectangle with the
  // corners just built.
  Click();
}

void TAddRectSubAction::CommitRectangle() {
  const double height = ValueOf(HeightOf());
  // A rectangle with no width or height is refused before anything is added.
  if (ValueOf(FWidth) < Eps || height < Eps) {
    SetStage(0);
    return;
  }
  const T2DPoint corners[4] = {FAPoint, FBPoint, FCPoint, FDPoint};
  // The modulo joins the fourth corner back to the first. ContourChanged follows once after all
  // four sides, not after each.
  for (int i = 0; i < 4; ++i)
    AddElem(std::make_unique<T2DLine>(corners[i], corners[(i + 1) % 4]), false,
            true);
  ContourChanged();
  StartNext();
}

void TAddRectSubAction::StartNext() {
  FIsFirstPoint = FIsSecondPoint = false;
  SetStage(1);
  EndOrtho();
}

void TAddRectSubAction::KeyDown(uint16_t &Key, TShiftState Shift) {
  // Escape gives up the rectangle in progress but keeps the tool and its mode; with nothing
  // started the key goes to the base class.
  if (Key == vk::Escape && FIsFirstPoint) {
    Key = 0;
    StartNext();
    DS()->Repaint();
    return;
  }
  TAddSubAction::KeyDown(Key, Shift);
}

void TAddRectSubAction::AfterDrawModel(TRenderer *Renderer) {
  TAddSubAction::AfterDrawModel(Renderer);
  if (!FIsFirstPoint)
    return;
  DrawCross(FFirstPoint);
  const T2DPoint corners[4] = {FAPoint, FBPoint, FCPoint, FDPoint};
  for (int i = 0; i < 4; ++i)
    DrawDynamicElem(T2DLine(corners[i], corners[(i + 1) % 4]));
  if (FMode == rmCentre)
    DrawCross(FCenter);
}
