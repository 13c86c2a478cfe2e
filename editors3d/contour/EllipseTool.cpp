/*
 * Turns mouse steps or typed sizes into a preview list of arcs and hands that list to the contour.
 * Each mode has its own Move, Click and Typed handlers, which advance the three step flags and
 * pass their points to a builder; every builder ends in BuildEllipse(). The last click commits the
 * preview, and Reset() starts over in the same mode. The modes share the points and the three
 * panel fields but give them different meanings, so a value can be read only together with
 * FNumberBtn. Typed values join the same path, building directly or calling Click() for the step
 * they complete.
 */
#include "editors3d/contour/EllipseTool.h"

#include "editors3d/contour/ToolSupport.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "platform/InputEvents.h"
#include "services/Localization.h"

#include <cmath>
#include <numbers>

using namespace contour_tools;

namespace {

constexpr double Pi = std::numbers::pi;

// The panel shows directions without a minus sign: -Pi/2 becomes -90 and then 270.
double Degrees360(double Radians) {
  double d = NormalizeAngle180(Radians * DegPerRad);
  return d < 0 ? d + 360 : d;
}

// Three points on the ellipse as an arc, or as a line when they are collinear.
void AddArcOrLine(T2DElemList &L, const T2DPoint &A, const T2DPoint &B,
                  const T2DPoint &C) {
  if (!L.AddArc3(A, B, C))
    L.AddLine(A, C);
}

// Src and Dest may be the same list: the caller fixes the bounds, so elements added here are not
// visited, and each copy is complete before Add() changes the list.
void AppendTransformed(T2DElemList &Dest, const T2DElemList &Src, int From,
                       int To, const T2DMatrix &M) {
  for (int i = From; i < To; ++i) {
    std::unique_ptr<T2DElement> e = Src[i]->MakeCopy();
    e->Transform(M);
    Dest.Add(e.release());
  }
}

} // namespace

// A and B must differ, since both coordinates divide by B^2 - A^2; BuildEllipse() draws a circle
// instead when they match. Arcs are appended to Dest, which is not cleared. Half the outline is
// made first, 1 + 7 + 1 + 7 = 16 arcs, and a half turn supplies the rest.
void TAddEllipseArcsSubAction::MakeEllipseArcs(double A, double B,
                                               T2DElemList &Dest) {
  // Seventeen points of the first quadrant over which the curvature changes
  // linearly, from a / b^2 at (a, 0) to b / a^2 at (0, b).
  T2DPoint p[17];
  for (int i = 0; i <= 16; ++i) {
    const double t = i / 16.0;
    // Curvature on the ellipse is k = AB / f^1.5, where f runs from B^2 at (A, 0) to A^2 at (0,
    // B); solving for f gives the point. With A = 2 and B = 1, i = 0 has k = 2 and f = 1, hence
    // (2, 0), while i = 16 has k = 0.25 and f = 4, hence (0, 1).
    const double k = (1 - t) * A / (B * B) + t * B / (A * A);
    const double f = std::pow(A * B / k, 2.0 / 3.0);
    // The quotient for y is negative by construction and needs fabs; for x it only guards against
    // rounding below zero near the end of the quadrant.
    p[i] = T2DPoint(A * std::sqrt(std::fabs((f - A * A) / (B * B - A * A))),
                    B * std::sqrt(std::fabs((f - B * B) / (B * B - A * A))));
  }
  // The end points are set exactly, so that rounding does not leave them slightly off the axes
  // about which the arcs are mirrored.
  p[0] = T2DPoint(A, 0);
  p[16] = T2DPoint(0, B);
  T2DElemList half;
  // This arc is symmetric about the X axis, so the outline crosses the axis squarely at (A, 0) and
  // has no corner there.
  AddArcOrLine(half, T2DPoint(p[1].x, -p[1].y), p[0], p[1]);
  // Neighbouring arcs share an end point: p[1] to p[3], p[3] to p[5], up to p[13] to p[15]. They
  // take indices 1 to 7 in half, which the mirroring loop relies on.
  for (int i = 1; i <= 13; i += 2)
    AddArcOrLine(half, p[i], p[i + 1], p[i + 2]);
  AddArcOrLine(half, p[15], p[16], T2DPoint(-p[15].x, p[15].y));
  // The seven inner arcs mirrored into the second quadrant, last first.
  const T2DMatrix mirror = MakeScaleMatrix2D(-1, 1);
  // Arc 8 is its own mirror image, and the counterpart of arc 0 comes with the half turn, so
  // neither is copied here.
  for (int i = 7; i >= 1; --i)
    AppendTransformed(half, half, i, i + 1, mirror);
  AppendTransformed(Dest, half, 0, half.Count(), IdentityMatrix2D);
  // Scaling by -1 in both directions is a half turn. It carries the start of half, (p[1].x,
  // -p[1].y), to (-p[1].x, p[1].y), where half ends, so the outline closes.
  AppendTransformed(Dest, half, 0, half.Count(), MakeScaleMatrix2D(-1, -1));
}

void TAddEllipseArcsSubAction::Start() {
  TAddSubAction::Start();
  if (IDynParameters *panel = Params().get()) {
    const TContourEditorImages *images = Editor()->BtnImages();
    auto button = [&](int Image, const char *Hint, int Tag) {
      return AddPictureButton(*panel, Image, TranslateText(Hint), Tag,
                              [this](IDynControl *) { Reset(); });
    };
    FBtn3Points = button(images->Ellipse1, "Эллипс заданием осей", emAxes);
    FBtnDiagonal = button(images->Ellipse3,
                          "Эллипс по диагонали прямоугольника", emDiagonal);
    FBtnCentrAndPoint =
        button(images->Ellipse4, "Эллипс по центру и вершине прямоугольника",
               emCentre);
    FBtnRotateCircle = button(images->Ellipse2, "Эллипс поворотом окружности",
                              emRotatedCircle);
    // Must be down before Reset() runs at the end, because Reset() takes the mode from the pressed
    // button.
    FBtn3Points->SetDown(true);
    panel->AddSeparator();
    panel->GroupButtons(
        {FBtn3Points, FBtnDiagonal, FBtnCentrAndPoint, FBtnRotateCircle});
    panel->AddSeparator();
    auto field = [&](bool Fixable) {
      std::shared_ptr<IDynFloat> f = panel->AddFloat(std::string());
      f->SetVisible(false);
      f->SetValue(0);
      // Attached after the initial value is set, so that setting it cannot run ValuesChanged() in
      // the middle of Start().
      f->SetOnChange([this](IDynControl *) { ValuesChanged(); });
      f->SetFixable(Fixable);
      return f;
    };
    // Only the first field can be fixed at the start; NextFixable() and TypedAxes() pass this on
    // from field to field as values are typed.
    FAdistance = field(true);
    FBdistance = field(false);
    FAngle = field(false);
  }
  Reset();
}

void TAddEllipseArcsSubAction::Stop() {
  FEllipse.reset();
  FIsCenterPoint = FIsFirstPoint = FIsSecondPoint = FIsError = false;
  SetFields(0, 0, 0);
  TAddSubAction::Stop();
}

void TAddEllipseArcsSubAction::SaveTo(pugi::xml_node Node) {
  TAddSubAction::SaveTo(Node);
  WriteInt(Node, "BtnEllipse2D", FNumberBtn);
}

void TAddEllipseArcsSubAction::LoadFrom(pugi::xml_node Node) {
  TAddSubAction::LoadFrom(Node);
  FNumberBtn = ReadInt(Node, "BtnEllipse2D", emAxes);
  // The tag is counted from the position in the list, so the buttons must stay in the order of the
  // mode numbers. Reset() then reads the mode back from the pressed button.
  int tag = 0;
  for (const auto &b :
       {FBtn3Points, FBtnDiagonal, FBtnCentrAndPoint, FBtnRotateCircle})
    if (b)
      b->SetDown(tag++ == FNumberBtn);
  Reset();
}

void TAddEllipseArcsSubAction::SetFields(double A, double B, double G) {
  SetValueOf(FAdistance, A);
  SetValueOf(FBdistance, B);
  SetValueOf(FAngle, G);
}

// Goes back to the first step but keeps the mode and FIsError, which Reset() clears separately.
void TAddEllipseArcsSubAction::ClearSteps() {
  FEllipse.reset();
  FIsCenterPoint = FIsFirstPoint = FIsSecondPoint = false;
  for (const auto &f : {FAdistance, FBdistance, FAngle})
    ResetField(f);
}

void TAddEllipseArcsSubAction::Reset() {
  int mode = emAxes;
  for (const auto &b :
       {FBtn3Points, FBtnDiagonal, FBtnCentrAndPoint, FBtnRotateCircle})
    if (b && b->GetDown())
      mode = b->GetTag();
  // Without a panel there is no button to ask, so the current number stays; otherwise a mode
  // restored by LoadFrom() would turn into emAxes.
  FNumberBtn = FBtn3Points ? mode : FNumberBtn;
  ClearSteps();
  FIsError = false;
  // The panel names each field by its hint, as the mode reads it.
  static const char *const captions[4][3] = {{"W", "Угол", "H"},
                                             {"W", "H", "Угол"},
                                             {"W", "H", "Угол"},
                                             {"Диаметр", "Угол 1", "Угол 2"}};
  // Same order as the caption columns. In emAxes the roles differ from the field names: FBdistance
  // holds the direction of the first axis in degrees and FAngle the full length of the second. In
  // emRotatedCircle FBdistance holds the tilt.
  const std::shared_ptr<IDynFloat> *fields[3] = {&FAdistance, &FBdistance,
                                                 &FAngle};
  for (int i = 0; i < 3; ++i)
    if (*fields[i])
      (*fields[i])->SetHint(TranslateText(captions[FNumberBtn][i]));
  EndOrtho();
  DS()->Repaint();
  UpdateHint();
}

// Replaces the preview. AxisPoint only gives the direction of semi-axis A; its distance from
// Center is not used, and a point equal to Center means angle 0. On a bad size the old preview is
// dropped, the error prompt is shown and false is returned, so callers can stay on the current
// step.
bool TAddEllipseArcsSubAction::BuildEllipse(const T2DPoint &Center,
                                            const T2DPoint &AxisPoint,
                                            double SemiAxisA,
                                            double SemiAxisB) {
  // Written as a negated comparison so that NaN, which fails every comparison, also counts as bad.
  auto bad = [](double v) { return !(v >= Eps) || v > AbsurdValue; };
  if (bad(SemiAxisA) || bad(SemiAxisB)) {
    FEllipse.reset();
    FIsError = true;
    DS()->Repaint();
    UpdateHint();
    return false;
  }
  FIsError = false;
  if (!FEllipse)
    FEllipse = std::make_unique<T2DElemList>();
  FEllipse->Clear();
  if (std::fabs(SemiAxisB - SemiAxisA) < Eps)
    FEllipse->AddCircle(T2DPoint(0, 0), SemiAxisA);
  else
    MakeEllipseArcs(SemiAxisA, SemiAxisB, *FEllipse);
  const double angle = PointsEqual2D(Center, AxisPoint)
                           ? 0
                           : DirectionAngle2D(Center, AxisPoint);
  // The shape is built about the origin, so it has to be rotated before it is moved; in the other
  // order it would swing away from Center.
  FEllipse->Transform(MakeRotateMatrix2D(angle));
  FEllipse->Move(Center);
  DS()->Repaint();
  UpdateHint();
  return true;
}

// A is a fixed corner and the signs of Width and Height tell to which side the rectangle extends.
// The fields get absolute sizes and the angle as passed in, before the turn below.
bool TAddEllipseArcsSubAction::BuildInRectByCorner(const T2DPoint &A,
                                                   double Width, double Height,
                                                   double Angle) {
  SetFields(std::fabs(Width), std::fabs(Height), Angle * DegPerRad);
  // A negative width already points backwards along the angle. For corners (0, 0) and (-4, 2) the
  // cursor starts the angle step at (-4, 0), a direction of 180 degrees; 180 - 180 = 0 leaves the
  // rectangle where it was instead of flipping it over.
  if (Width < 0 && Angle != 0)
    Angle -= Pi;
  T2DPoint c[4];
  RectangleCorners(A, Width, Height, Angle, c);
  FAPoint = c[0];
  FBPoint = c[1];
  FCPoint = c[2];
  FDPoint = c[3];
  FCenter = MiddlePoint2D(FAPoint, FCPoint);
  return BuildEllipse(FCenter, MiddlePoint2D(FCPoint, FDPoint),
                      std::fabs(Width) / 2, std::fabs(Height) / 2);
}

// No half turn is needed for a negative width here: the ellipse is symmetric about Center, so
// either direction of the axis gives the same shape.
bool TAddEllipseArcsSubAction::BuildInRectByCenter(const T2DPoint &Center,
                                                   double Width, double Height,
                                                   double Angle) {
  SetFields(std::fabs(Width), std::fabs(Height), Angle * DegPerRad);
  T2DPoint c[4];
  RectangleCorners(CentredRectangleCorner(Center, Width, Height, Angle), Width,
                   Height, Angle, c);
  FAPoint = c[0];
  FBPoint = c[1];
  FCPoint = c[2];
  FDPoint = c[3];
  FCenter = Center;
  return BuildEllipse(Center, Center + VectorFromAngle2D(Width / 2, Angle),
                      std::fabs(Width) / 2, std::fabs(Height) / 2);
}

// The diameter that stays in the screen plane keeps its length and becomes semi-axis A; the one
// across it shrinks by the cosine of the tilt. A fixed field takes precedence over the point that
// would otherwise give the tilt or the direction.
bool TAddEllipseArcsSubAction::BuildRotatedCircle(const T2DPoint &Center,
                                                  const T2DPoint &TiltPoint,
                                                  const T2DPoint &DirPoint,
                                                  double Radius) {
  FCenter = Center;
  double e = 0;
  if (IsFixed(FBdistance)) {
    e = ValueOf(FBdistance) / DegPerRad;
  } else {
    const double f = std::fabs(TiltPoint.y - Center.y);
    // The tilt falls linearly with the vertical distance from the centre. With Radius 10 and f = 5
    // it is 45 degrees, so semi-axis B is 10 * cos 45 = 7.07 and not 5. At f >= Radius the circle
    // lies flat, and this test also keeps a zero Radius out of the division.
    e = f >= Radius ? 0 : Pi / 2 * (1 - f / Radius);
  }
  double phi = 0;
  if (IsFixed(FAngle))
    phi = ValueOf(FAngle) / DegPerRad;
  else if (!PointsEqual2D(Center, DirPoint))
    phi = DirectionAngle2D(Center, DirPoint);
  SetFields(std::fabs(2 * Radius), e * DegPerRad, phi * DegPerRad);
  return BuildEllipse(Center, Center + VectorFromAngle2D(Radius, phi),
                      std::fabs(Radius), std::fabs(Radius * std::cos(e)));
}

// Meaningful in emRotatedCircle, where FFirstPoint lies on the circle; the typed diameter is
// turned into such a point by ClickRotated().
double TAddEllipseArcsSubAction::Radius() const {
  return PointDistance2D(FCenter, FFirstPoint);
}

// Does nothing without a preview, so a final click on an impossible shape leaves the step open.
// The list must be added before Reset(), which destroys it.
void TAddEllipseArcsSubAction::CommitEllipse() {
  if (!FEllipse)
    return;
  EndOrtho();
  AddElem(*FEllipse, true, true);
  Reset();
}

void TAddEllipseArcsSubAction::OnlyFixable(
    const std::shared_ptr<IDynFloat> &Field) {
  for (const auto &f : {FAdistance, FBdistance, FAngle})
    if (f)
      f->SetFixable(f == Field);
}

// The tests run from the last field to the first, so with A and B both fixed it is B that decides
// and G comes next.
void TAddEllipseArcsSubAction::NextFixable() {
  if (IsFixed(FAngle))
    OnlyFixable(FAdistance);
  else if (IsFixed(FBdistance))
    OnlyFixable(FAngle);
  else if (IsFixed(FAdistance))
    OnlyFixable(FBdistance);
}

// ---- the steps of each mode ----

void TAddEllipseArcsSubAction::MouseMove(TShiftState Shift, int x, int y) {
  TAddSubAction::MouseMove(Shift, x, y);
  const T2DPoint p = CurPoint2D();
  if (FNumberBtn == emAxes)
    MoveAxes(p);
  else if (FNumberBtn == emRotatedCircle)
    MoveRotated(p);
  else
    MoveInRect(p);
}

void TAddEllipseArcsSubAction::Click() {
  TAddSubAction::Click();
  const T2DPoint p = CurPoint2D();
  if (FNumberBtn == emAxes)
    ClickAxes(p);
  else if (FNumberBtn == emRotatedCircle)
    ClickRotated(p);
  else
    ClickInRect(p);
  UpdateHint();
}

// Runs when a panel field changes. The handlers may call Click() themselves, so one typed value
// can finish a step or the whole ellipse.
void TAddEllipseArcsSubAction::ValuesChanged() {
  if (FNumberBtn == emAxes)
    TypedAxes();
  else if (FNumberBtn == emRotatedCircle)
    TypedRotated();
  else
    TypedInRect();
}

// In this mode FCenter is the first end of the first axis, not the centre of the ellipse, and
// FFirstPoint is the other end.
void TAddEllipseArcsSubAction::MoveAxes(const T2DPoint &P) {
  if (FIsFirstPoint) {
    FSecondPoint = P;
    // The distance to the axis line is the second semi-axis, and the field shows it doubled. With
    // ends (0, 0) and (10, 0) and the cursor at (3, 4), d is 4, the field shows 8, and the ellipse
    // has centre (5, 0) and semi-axes 5 and 4.
    const double d = DistanceToLine2D(P, FCenter, FFirstPoint - FCenter);
    SetValueOf(FAngle, 2 * d);
    BuildEllipse(MiddlePoint2D(FCenter, FFirstPoint), FFirstPoint,
                 ValueOf(FAdistance) / 2, d);
  } else if (FIsCenterPoint) {
    FFirstPoint = P;
    // With a typed length the cursor only gives the direction; otherwise it gives the length as
    // well. Coinciding points have no direction and take the other branch.
    if (IsFixed(FAdistance) && !IsFixed(FBdistance) &&
        !PointsEqual2D(FCenter, P))
      FFirstPoint = FCenter + VectorFromAngle2D(ValueOf(FAdistance),
                                                DirectionAngle2D(FCenter, P));
    else
      SetValueOf(FAdistance, PointDistance2D(FCenter, P));
    if (!PointsEqual2D(FCenter, FFirstPoint))
      SetValueOf(FBdistance,
                 Degrees360(DirectionAngle2D(FCenter, FFirstPoint)));
    DS()->Repaint();
  }
}

void TAddEllipseArcsSubAction::ClickAxes(const T2DPoint &P) {
  if (FIsFirstPoint) {
    CommitEllipse();
  } else if (FIsCenterPoint) {
    FFirstPoint = P;
    SetValueOf(FAdistance, PointDistance2D(FCenter, FFirstPoint));
    SetValueOf(FBdistance,
               PointsEqual2D(FCenter, P)
                   ? 0
                   : Degrees360(DirectionAngle2D(FCenter, FFirstPoint)));
    Arrange(FAdistance, true, false);
    Arrange(FBdistance, true, false);
    Arrange(FAngle, true, true);
    FIsFirstPoint = true;
    // The first axis is now settled. Fixing both its fields means that typing the second axis
    // makes all three fixed, which is what TypedAxes() waits for.
    FAdistance->SetFixed(true);
    FBdistance->SetFixed(true);
    EndOrtho();
  } else {
    // Both ends start at the same point, so the axis drawn by AfterDrawModel() has zero length
    // until the mouse moves.
    FCenter = FFirstPoint = P;
    FIsCenterPoint = true;
    BeginOrtho(P);
    Arrange(FAdistance, true, true);
    Arrange(FBdistance, true, false);
    Arrange(FAngle, false, false);
  }
}

// Each typed value is applied and the next field opened. The tests are independent and a later one
// overrides an earlier one, so with length and direction both fixed the second axis is offered.
void TAddEllipseArcsSubAction::TypedAxes() {
  if (!FIsCenterPoint)
    return;
  auto alongB = [&] {
    FFirstPoint = FCenter + VectorFromAngle2D(ValueOf(FAdistance),
                                              ValueOf(FBdistance) / DegPerRad);
  };
  if (IsFixed(FAdistance)) {
    SetValueOf(FAdistance, std::fabs(ValueOf(FAdistance)));
    alongB();
    OnlyFixable(FBdistance);
  }
  if (IsFixed(FAngle)) {
    SetValueOf(FAngle, std::fabs(ValueOf(FAngle)));
    OnlyFixable(FAdistance);
  }
  if (IsFixed(FBdistance)) {
    alongB();
    OnlyFixable(FAngle);
  }
  const T2DPoint middle = MiddlePoint2D(FCenter, FFirstPoint);
  if (IsFixed(FAdistance) && IsFixed(FBdistance) && IsFixed(FAngle)) {
    // Set before Click(), because ClickAxes() commits only in this step. Both fields hold full
    // lengths: 10 and 6 give semi-axes 5 and 3.
    FIsFirstPoint = true;
    if (BuildEllipse(middle, FFirstPoint, ValueOf(FAdistance) / 2,
                     ValueOf(FAngle) / 2))
      Click();
  } else if (IsFixed(FAdistance) && IsFixed(FBdistance)) {
    FIsFirstPoint = true;
    EndOrtho();
    FAngle->SetVisible(true);
    // The second axis is still unknown. Eps is the smallest semi-axis BuildEllipse() accepts, and
    // having a preview moves the prompt on to the second axis.
    BuildEllipse(middle, FFirstPoint, ValueOf(FAdistance) / 2, Eps);
  }
}

bool TAddEllipseArcsSubAction::BuildFromFields(const T2DPoint &P) {
  const T2DPoint &F = FFirstPoint;
  // Fields hold sizes without direction, so the cursor supplies the signs: with F at (5, 5), the
  // cursor at (2, 9) and fields 4 and 3, the sizes are -4 and 3.
  const double a = P.x < F.x ? -ValueOf(FAdistance) : ValueOf(FAdistance);
  const double b = P.y < F.y ? -ValueOf(FBdistance) : ValueOf(FBdistance);
  const double g = ValueOf(FAngle) / DegPerRad;
  return FNumberBtn == emDiagonal ? BuildInRectByCorner(F, a, b, g)
                                  : BuildInRectByCenter(F, a, b, g);
}

void TAddEllipseArcsSubAction::MoveInRect(const T2DPoint &P) {
  if (!FIsFirstPoint)
    return;
  const T2DPoint &F = FFirstPoint;
  const T2DPoint &S = FSecondPoint;
  const bool diagonal = FNumberBtn == emDiagonal;
  // From the centre the cursor reaches only half the rectangle: centre (0, 0) and cursor (3, 2)
  // mean 6 by 4.
  const double k = diagonal ? 1 : 2;
  const double dx = P.x - F.x, dy = P.y - F.y, g = ValueOf(FAngle) / DegPerRad;
  auto build = [&](double W, double H, double Angle) {
    return diagonal ? BuildInRectByCorner(F, W, H, Angle)
                    : BuildInRectByCenter(F, W, H, Angle);
  };
  // The sizes are settled and the cursor only turns the shape. The diagonal mode takes them from
  // the two corners to keep their signs; about a centre the signs do not matter, so the fields
  // will do.
  if (FIsSecondPoint) {
    const double angle = PointsEqual2D(F, P) ? 0 : DirectionAngle2D(F, P);
    if (diagonal)
      build(S.x - F.x, S.y - F.y, angle);
    else
      build(ValueOf(FAdistance), ValueOf(FBdistance), angle);
  } else if (IsFixed(FAdistance) && !IsFixed(FBdistance)) {
    build(dx < 0 ? -ValueOf(FAdistance) : ValueOf(FAdistance), k * dy, g);
  } else if (IsFixed(FBdistance) && !IsFixed(FAdistance)) {
    build(k * dx, dy < 0 ? -ValueOf(FBdistance) : ValueOf(FBdistance), g);
  } else {
    FSecondPoint = P;
    build(k * dx, k * dy, 0);
  }
}

void TAddEllipseArcsSubAction::ClickInRect(const T2DPoint &P) {
  if (!FIsFirstPoint) {
    FFirstPoint = FSecondPoint = P;
    FIsFirstPoint = true;
    Arrange(FAdistance, true, true);
    Arrange(FBdistance, true, false);
    Arrange(FAngle, false, false);
    return;
  }
  if (FIsSecondPoint) {
    CommitEllipse();
    return;
  }
  const T2DPoint &F = FFirstPoint;
  FSecondPoint = P;
  const bool diagonal = FNumberBtn == emDiagonal;
  const T2DPoint d = FSecondPoint - F;
  // The rectangle starts upright. If it has no width or height the build fails and the step stays
  // open for another click.
  if (!(diagonal ? BuildInRectByCorner(F, d.x, d.y, 0)
                 : BuildInRectByCenter(F, 2 * d.x, 2 * d.y, 0)))
    return;
  FIsSecondPoint = true;
  Arrange(FAdistance, true, false);
  Arrange(FBdistance, true, false);
  Arrange(FAngle, true, true);
  if (diagonal) {
    FAdistance->SetFixed(true);
    FBdistance->SetFixed(true);
  }
  BeginOrtho(F);
  // The cursor is put level with the fixed point, where its direction is 0 or 180 degrees, so the
  // first move of the angle step does not make the ellipse jump.
  PlaceCursor(this, diagonal ? FDPoint : T2DPoint(FSecondPoint.x, F.y));
}

void TAddEllipseArcsSubAction::TypedInRect() {
  if (!FIsFirstPoint)
    return;
  NextFixable();
  const T2DPoint p = CurPoint2D();
  // Has to come before the step below, which reads the corners this build computes.
  if (IsFixed(FAdistance) || IsFixed(FBdistance) || IsFixed(FAngle))
    BuildFromFields(p);
  if (!FIsSecondPoint && IsFixed(FAdistance) && IsFixed(FBdistance) &&
      !IsFixed(FAngle)) {
    // Two typed sizes replace the second click. FCPoint is the corner opposite the first one, so
    // in the diagonal mode MoveInRect() can recover the signed sizes from FSecondPoint.
    FIsSecondPoint = true;
    FSecondPoint = FCPoint;
    FAngle->SetVisible(true);
    if (FNumberBtn == emCentre)
      BeginOrtho(FFirstPoint);
    PlaceCursor(this, FNumberBtn == emDiagonal
                          ? FDPoint
                          : T2DPoint(FSecondPoint.x, FFirstPoint.y));
    UpdateHint();
  } else if (FIsSecondPoint && IsFixed(FAngle)) {
    Click();
  }
}

// Each step supplies neutral points for what is not chosen yet: a point at full radius above the
// centre means no tilt, and one to the right of it means direction 0.
void TAddEllipseArcsSubAction::MoveRotated(const T2DPoint &P) {
  if (FIsSecondPoint) {
    BuildRotatedCircle(FCenter, FSecondPoint, P, Radius());
  } else if (FIsFirstPoint) {
    FSecondPoint = P;
    BuildRotatedCircle(FCenter, FSecondPoint, FCenter + T2DPoint(Radius(), 0),
                       Radius());
  } else if (FIsCenterPoint) {
    FFirstPoint = P;
    const double r = Radius();
    BuildRotatedCircle(FCenter, FCenter + T2DPoint(0, r),
                       FCenter + T2DPoint(0, r), r);
  }
}

void TAddEllipseArcsSubAction::ClickRotated(const T2DPoint &P) {
  if (FIsSecondPoint) {
    CommitEllipse();
  } else if (FIsFirstPoint) {
    const double r = Radius();
    // A typed tilt places the point at the height of the flattened circle; otherwise the cursor
    // position is kept, since later moves take the tilt from it.
    FSecondPoint =
        IsFixed(FBdistance)
            ? FCenter +
                  T2DPoint(0, ValueOf(FAdistance) / 2 *
                                  std::cos(ValueOf(FBdistance) / DegPerRad))
            : P;
    if (!BuildRotatedCircle(FCenter, FSecondPoint, FCenter + T2DPoint(r, 0), r))
      return;
    FIsSecondPoint = true;
    Arrange(FAdistance, true, false);
    Arrange(FBdistance, true, false);
    Arrange(FAngle, true, true);
    // To the right of the centre the direction is 0, which matches the ellipse just built.
    PlaceCursor(this, FCenter + T2DPoint(r, 0));
  } else if (FIsCenterPoint) {
    // A typed diameter becomes a point on the circle, because Radius() measures to FFirstPoint: 20
    // puts it 10 above the centre.
    FFirstPoint = IsFixed(FAdistance)
                      ? FCenter + T2DPoint(0, ValueOf(FAdistance) / 2)
                      : P;
    const double r = Radius();
    if (!BuildRotatedCircle(FCenter, FCenter + T2DPoint(0, r),
                            FCenter + T2DPoint(0, r), r))
      return;
    FIsFirstPoint = true;
    Arrange(FAdistance, true, false);
    Arrange(FBdistance, true, true);
    Arrange(FAngle, false, false);
    // At the top of the circle the tilt is zero, so the next step begins with the flat circle.
    PlaceCursor(this, FCenter + T2DPoint(0, r));
  } else {
    FCenter = P;
    FIsCenterPoint = true;
    Arrange(FAdistance, true, true);
    Arrange(FBdistance, false, false);
    Arrange(FAngle, false, false);
    SetValueOf(FBdistance, 0);
    SetValueOf(FAngle, 0);
  }
}

void TAddEllipseArcsSubAction::TypedRotated() {
  if (!FIsCenterPoint)
    return;
  NextFixable();
  if (IsFixed(FAngle)) {
    // Click() only commits the existing preview in this step, so the typed direction must be built
    // into it first. For the other two fields Click() reads the typed value itself.
    BuildRotatedCircle(FCenter, FSecondPoint, FSecondPoint, Radius());
    Click();
  } else if (IsFixed(FAdistance) || IsFixed(FBdistance)) {
    Click();
  }
}

// ---- keys, prompts, drawing ----

void TAddEllipseArcsSubAction::KeyDown(uint16_t &Key, TShiftState Shift) {
  // With a preview, Escape is consumed and only restarts the input in the same mode; without one
  // it goes on to the base class.
  if (Key == vk::Escape && FEllipse) {
    Key = 0;
    ClearSteps();
    UpdateHint();
    DS()->Repaint();
    return;
  }
  TAddSubAction::KeyDown(Key, Shift);
}

void TAddEllipseArcsSubAction::UpdateHint() {
  TAddSubAction::UpdateHint();
  // The error prompt takes precedence over the step prompts until a build succeeds or Reset()
  // runs.
  if (FIsError) {
    SetErrorHint(TranslateText("Требуемое построение выполнить невозможно"));
    return;
  }
  const char *hint = nullptr;
  switch (FNumberBtn) {
  case emAxes:
    hint = FEllipse ? "Укажите конечную точку второй оси"
           : FIsCenterPoint ? "Укажите конечную точку первой оси"
                            : "Укажите начальную точку первой оси";
    break;
  case emDiagonal:
  case emCentre:
    if (!FIsFirstPoint)
      hint = FNumberBtn == emDiagonal
                 ? "Укажите начальную точку диагонали описанного прямоугольника"
                 : "Укажите центр описанного прямоугольника";
    else if (FIsSecondPoint)
      hint = "Укажите угол между стороной прямоугольника и осью 0X";
    else
      hint = "Укажите конечную точку диагонали описанного прямоугольника";
    break;
  default:
    hint = !FIsCenterPoint ? "Укажите центр окружности"
           : !FIsFirstPoint ? "Укажите диаметр окружности"
           : FIsSecondPoint
               ? "Укажите угол между большой полуосью и осью 0X"
               : "Укажите угол между окружностью и плоскостью экрана";
    break;
  }
  SetHint(TranslateText(hint));
}

void TAddEllipseArcsSubAction::AfterDrawModel(TRenderer *Renderer) {
  TAddSubAction::AfterDrawModel(Renderer);
  if (FNumberBtn == emAxes && FIsCenterPoint) {
    DrawCross(FCenter);
    DrawDynamicElem(T2DLine(FCenter, FFirstPoint));
    if (FIsFirstPoint) {
      DrawCross(FFirstPoint);
      const T2DPoint m = MiddlePoint2D(FCenter, FFirstPoint);
      // The second axis stands at 90 degrees to the first. For ends (0, 0) and (10, 0) and a field
      // value of 8, m is (5, 0) and half is (0, 4), so the crosses fall at (5, -4) and (5, 4).
      const T2DPoint half = VectorFromAngle2D(
          ValueOf(FAngle) / 2, ValueOf(FBdistance) / DegPerRad + Pi / 2);
      DrawDynamicElem(T2DLine(m - half, m + half));
      DrawCross(m - half);
      DrawCross(m + half);
    }
  } else if ((FNumberBtn == emDiagonal || FNumberBtn == emCentre) &&
             FIsFirstPoint) {
    DrawCross(FFirstPoint);
    const T2DPoint c[4] = {FAPoint, FBPoint, FCPoint, FDPoint};
    for (int i = 0; i < 4; ++i)
      DrawDynamicElem(T2DLine(c[i], c[(i + 1) % 4]));
  }
  if (FEllipse)
    DrawDynamicElem(*FEllipse);
  if (FIsCenterPoint || FEllipse)
    DrawCross(FCenter);
}
