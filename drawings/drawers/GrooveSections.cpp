/*
 * Turns the grooves of a panel, and its edge bands that have a profile, into numbered items and
 * draws them in two ways: as outlines with marks on the panel view, and as cross-sections.
 * TDrCutList fills the items, where a solid model may supply the visible and hidden outlines, and
 * TDrCut::Transform keeps plan, section and Z range in step. TCutViewDrawer cuts a piece of panel
 * across the groove and takes the profile out of it; TCutsViewDrawer lines up such sections. The
 * FNumber of an item gives the letter in both places. TDrCut::Draw sets FAddSymRotate, which the
 * section drawer reads, so it has to run first.
 */
#include "drawings/drawers/GrooveSections.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/DerivedShapes.h"
#include "draft2d/elements/ElemContours.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/signs/FramedSigns.h"
#include "draftcmds/signs/LeaderSigns.h"
#include "drawings/sheets/AlignViews.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/hiddenlines/HiddenLines.h"
#include "drawings/sheets/ObjectViews.h"
#include "drawings/drawers/SizeDrawers.h"
#include "furniture/FurnPanel.h"
#include "geometry/ContourBoolean.h"
#include "geometry/SectionProperties.h"
#include "kernel3d/CSG.h"
#include "kernel3d/Extrusion.h"
#include "platform/Exception.h"
#include "services/Localization.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using namespace DrawingRules;

namespace {

// Degrees in one radian: multiplying turns radians into degrees, dividing turns them back.
constexpr double Deg = 180.0 / std::numbers::pi;
// Beyond the groove on an inner side the section shows this much panel (mm).
constexpr double SectionMargin = 10;

Pnt ToPnt(const T2DPoint& P) { return {P.x, P.y}; }

const TCreateDrawingsParamsDrawingAdvanced& Adv() { return ActiveSet().Drawing.Advanced; }

// With zero thickness the groove's contour is a section swept along the trajectory; otherwise the
// contour lies in the panel's plane and is extruded by Thickness. Much of the code below branches
// on this.
bool ThinCut(const TFurnCut& Cut) { return std::fabs(Cut.Thickness) < Eps; }

// The outlines come from the solid model only where a full drawing is made.
bool ModeMakesOutlines()
{
  const TDrawingMode m = CreateDrawingsParams().Mode();
  return m == TDrawingMode::dmDefault || m == TDrawingMode::dmPreview || m == TDrawingMode::dmCuttingBirka;
}

T2DMatrix ScaleMatrix(double Sx, double Sy) { return T2DMatrix{Sx, 0, 0, 0, Sy, 0}; }

// A mirrored element list keeps its turning sense.
void TransformKeepingSense(T2DElemList& List, const T2DMatrix& Mt, TSortAxis MirrorAxis)
{
  List.Transform(Mt);
  if (MirrorAxis != sNone)
    List.InvertDirection();
}

double NormDeg(double A)
{
  // fmod keeps the sign of its argument, so -90 stays -90 here and becomes 270 below.
  A = std::fmod(A, 360.0);
  if (A < 0)
    A += 360.0;
  return A;
}

// The angle at which a groove's letter and note are set against this element, degrees.
double MarkAngle(const T2DElement& E)
{
  double a = 0;
  if (E.IsLine()) {
    // A line at 0 degrees gives -180, normalised to 180; a line at 90 degrees gives -90,
    // normalised to 270.
    a = E.AsLine().LineAngle() * Deg - 180;
  } else if (E.IsArc()) {
    const T2DArc& arc = E.AsArc();
    // The direction from the centre to the arc's middle, turned a quarter to one side or the other
    // by the arc's sense.
    a = DirectionAngle2D(arc.Center, arc.ArcCenter()) * Deg + (arc.ArcDir ? -90 : 90);
  } else if (E.IsCircle()) {
    // The arc's rule for the point at angle 0: 0 - 90 is normalised to 270, and 0 + 90 is 90.
    a = E.AsCircle().Dir ? 270 : 90;
  }
  return NormDeg(a);
}

// The middle of a line or an arc; for a circle its point at angle 0.
T2DPoint ElemMiddle(const T2DElement& E)
{
  if (E.IsLine())
    return E.AsLine().LineCenter();
  if (E.IsArc())
    return E.AsArc().ArcCenter();
  if (E.IsCircle())
    return E.AsCircle().Center + T2DPoint{E.AsCircle().CirRadius, 0};
  T2DPoint p{};
  E.PointOn(0.5, p);
  return p;
}

// A line's point at T of its length; arcs and circles as ElemMiddle.
T2DPoint ElemPointAt(const T2DElement& E, double T)
{
  if (E.IsLine()) {
    const T2DLine& l = E.AsLine();
    return l.Pos1 + (l.Pos2 - l.Pos1) * T;
  }
  return ElemMiddle(E);
}

// The direction of travel at the element's middle.
T2DPoint Tangent(const T2DElement& E)
{
  T2DPoint a{}, b{};
  // The result is a short chord around the middle, not a unit vector, so only its direction means
  // something. It is zero when the element gives no points.
  if (!E.PointOn(0.45, a) || !E.PointOn(0.55, b))
    return {};
  return b - a;
}

// Angles above 180, and 0 itself, count as reversed, while 180 does not. A line at 0 degrees has
// mark angle 180 and stays; the same line run backwards, at 180 degrees, has mark angle 0 and is
// reversed.
bool Reversed(double MarkAngleDeg) { return MarkAngleDeg > 180 + Eps || MarkAngleDeg < Eps; }

void Extents(const T2DElemList& L, T2DPoint& Min, T2DPoint& Max)
{
  // An empty list yields a zero box rather than leaving the caller's values as they were.
  Min = {};
  Max = {};
  if (L.Count() > 0)
    L.Gabarits(Min, Max);
}

// The longest element of Contour, or of its part inside Panel when Panel is given.
std::unique_ptr<T2DElement> LongestInside(const T2DElemList& Contour, const T2DElemList& Panel)
{
  if (Contour.Count() == 0)
    return nullptr;
  // An empty Panel means no clipping, and the longest element is then taken whole.
  if (Panel.Count() > 0)
    return TDrawingCalc::GetMaxLengthElem(Contour, Panel);
  const T2DElement* best = nullptr;
  // The strict comparison keeps the first of several equally long elements.
  for (int i = 0; i < Contour.Count(); ++i)
    if (!best || Contour[i]->ObjLength() > best->ObjLength())
      best = Contour[i];
  return best->MakeCopy();
}

std::string OneLine(std::string S)
{
  // Line breaks are dropped without putting a space in their place, so "A\r\nB" becomes "AB".
  std::erase_if(S, [](char C) { return C == '\r' || C == '\n'; });
  const auto b = S.find_first_not_of(" \t");
  if (b == std::string::npos)
    return {};
  const auto e = S.find_last_not_of(" \t");
  return S.substr(b, e - b + 1);
}

// The note of a groove: its sign, else its name, else the word and its number.
std::string CutNoteText(const TDrCut& C)
{
  // A sign made up of blanks is trimmed to nothing and so gives way to the name.
  std::string s = OneLine(C.Cut().Sign);
  if (s.empty())
    s = OneLine(C.Cut().Name);
  if (s.empty())
    s = TranslateText("Паз") + std::to_string(C.FNumber);
  return s;
}

double AreaOf(const T2DElemList& L)
{
  if (L.Count() == 0)
    return 0;
  return std::fabs(TVMCHCalculator::Сalculate(L).A);
}

// Where one end of a groove's section lies in relation to the panel's outline.
enum class TEndClass { On, Outside, Inside };

TEndClass Classify(const T2DPoint& P, const T2DElemList& Panel)
{
  const T2DPoint c = Panel.ClosestPoint(P);
  // Tested before inside and outside, so a point within Eps of the outline always counts as lying
  // on it.
  if (PointDistance2D(c, P) < Eps)
    return TEndClass::On;
  return Panel.IsPointInside(P) ? TEndClass::Inside : TEndClass::Outside;
}

// The crossings of the segment with every element of the contour, nested lists entered.
void Crossings(const T2DLine& Cross, const T2DElemList& Panel, std::vector<T2DPoint>& Out)
{
  for (int i = 0; i < Panel.Count(); ++i) {
    const T2DElement& e = *Panel[i];
    if (e.IsList()) {
      Crossings(Cross, e.AsList(), Out);
      continue;
    }
    T2DPoint p[4];
    const int n = Cross.Intersect(e, p[0], p[1], p[2], p[3]);
    for (int k = 0; k < n && k < 4; ++k)
      Out.push_back(p[k]);
  }
}

double NearestDistance(const T2DPoint& P, const std::vector<T2DPoint>& Pts)
{
  // With no points the largest double comes back, so callers make sure there is a crossing first.
  double d = std::numeric_limits<double>::max();
  for (const T2DPoint& q : Pts)
    d = std::min(d, PointDistance2D(P, q));
  return d;
}

// The part of a contour above Y (Upper) or below it, as closed pieces.
double HalfArea(const T2DElemList& Contour, double Y, const T2DPoint& Min, const T2DPoint& Max, bool Upper)
{
  T2DElemList half;
  // The half rectangle reaches past the contour on every side but the one at Y, so only that edge
  // cuts it. A contour of 10 by 4 gets a pad of 1 + 10 + 4 = 15.
  const double pad = 1 + (Max.x - Min.x) + (Max.y - Min.y);
  if (Upper)
    half.AddRectangle(T2DPoint{Min.x - pad, Y}, T2DPoint{Max.x + pad, Max.y + pad});
  else
    half.AddRectangle(T2DPoint{Min.x - pad, Min.y - pad}, T2DPoint{Max.x + pad, Y});
  T2DElemList part;
  if (!ContourBooleanToList(Contour, half, ContourIntersection, part))
    return 0;
  part.OrderContours(true);
  return AreaOf(part);
}

// The list scaled by (Sx, Sy) about the origin: a mirror for a factor -1.
void Mirror(T2DElemList& L, double Sx, double Sy)
{
  if (L.Count() > 0)
    L.Transform(ScaleMatrix(Sx, Sy));
}

void AppendCopies(T2DElemList& Dest, const T2DElemList& Src)
{
  for (int i = 0; i < Src.Count(); ++i)
    Dest.AddCopy(*Src[i]);
}

} // namespace

// ---- TDrHLLines -----------------------------------------------------------------------

TDrHLLines::TDrHLLines() = default;
TDrHLLines::~TDrHLLines() = default;

void TDrHLLines::Assign(const TDrHLLines& Src)
{
  if (&Src == this)
    return;
  FVisibleLines.Clear();
  FHiddenLines.Clear();
  AppendCopies(FVisibleLines, Src.FVisibleLines);
  AppendCopies(FHiddenLines, Src.FHiddenLines);
}

void TDrHLLines::AddHLLine(const THLLine& HLLine, bool Visible)
{
  // Dropping z projects the line onto the view, so an edge seen end-on shrinks to a point and is
  // left out below.
  const T2DPoint p1{HLLine.Pos1.x, HLLine.Pos1.y}, p2{HLLine.Pos2.x, HLLine.Pos2.y};
  if (std::fabs(p1.x - p2.x) < Eps && std::fabs(p1.y - p2.y) < Eps)
    return;
  (Visible ? FVisibleLines : FHiddenLines).AddLine(p1, p2);
}

void TDrHLLines::AddElem(const T2DElement& Elem, bool Visible) { (Visible ? FVisibleLines : FHiddenLines).AddCopy(Elem); }

void TDrHLLines::Transform(const T2DMatrix& Mt)
{
  FVisibleLines.Transform(Mt);
  FHiddenLines.Transform(Mt);
}

void TDrHLLines::Draw(TOblBufer& AOblBufer, TPColor ALinesColor) const
{
  const TColor c = PColorToColor(ALinesColor);
  // The hidden lines go in first, so the visible ones follow them in the buffer.
  AddT2DElemList(AOblBufer, FHiddenLines, 3, c);
  AddT2DElemList(AOblBufer, FVisibleLines, 1, c);
}

void TDrHLLines::Clear()
{
  FVisibleLines.Clear();
  FHiddenLines.Clear();
}

// ---- TDrCut ---------------------------------------------------------------------------

TDrCut::TDrCut() : FCut(TFurnCut::CreateTemp(nullptr)) {}
TDrCut::~TDrCut() = default;

void TDrCut::Assign(const TDrCut& Src)
{
  if (&Src == this)
    return;
  FCut->Assign(*Src.FCut);
  FProfile.Clear();
  AppendCopies(FProfile, Src.FProfile);
  FFrontCut.Assign(Src.FFrontCut);
  FBackCut.Assign(Src.FBackCut);
  FNumber = Src.FNumber;
  FPanelContour.Clear();
  AppendCopies(FPanelContour, Src.FPanelContour);
  FPanelHighZ = Src.FPanelHighZ;
  FPanelLowZ = Src.FPanelLowZ;
  FDrawSPC = Src.FDrawSPC;
  FNotMakeSeparateLines = Src.FNotMakeSeparateLines;
  FAddSymRotate = Src.FAddSymRotate;
}

void TDrCut::AssignCut(const TFurnCut& ACut)
{
  FCut->Assign(ACut);
  // The ordering is done on the item's own copy; the source groove is not changed.
  FCut->Trajectory().OrderContours(false);
}

// Builds two solids, the panel less its groove and the panel intersected with the groove, and runs
// the hidden-line model on them once for each face. The outlines come out in the panel's own
// coordinates, so this belongs before any Transform of the item.
void TDrCut::MakeFromPanel(TFurnPanel& Panel)
{
  TDesigner3D* ds = Panel.DS();
  const auto panelBody = [&] {
    auto b = std::make_unique<TExtrusionBody>(ds);
    b->Contour().Assign(Panel.Contour());
    b->SetThickness(Panel.GetZThickness());
    b->SetPosition(TVector3d(0, 0, Panel.LowZ()));
    return b;
  };
  // A profile groove sweeps each connected part of its trajectory on its own.
  const auto grooveBodies = [&](T3DObjectList& Dest) {
    if (!ThinCut(*FCut)) {
      Dest.Add(FCut->CreateBody(Panel));
      return;
    }
    T2DElemList rest;
    // FindContour takes the parts out of this copy, which leaves the groove's trajectory whole.
    AppendCopies(rest, FCut->Trajectory());
    while (rest.Count() > 0) {
      std::unique_ptr<TFurnCut> part(TFurnCut::CreateTemp(nullptr));
      part->Assign(*FCut);
      part->Trajectory().Clear();
      const int before = rest.Count();
      rest.FindContour(part->Trajectory(), false);
      // Nothing was taken out, so another pass would change nothing and the loop would never end.
      if (rest.Count() == before)
        break;
      Dest.Add(part->CreateBody(Panel));
    }
  };
  const auto operation = [&](TCSGFunction F) {
    auto op = std::make_unique<TCSGOperation>(ds);
    op->SetCSGFunction(F);
    op->Add(panelBody());
    auto grooves = std::make_unique<TCSGOperation>(ds);
    grooves->SetCSGFunction(csgfUnion);
    grooveBodies(*grooves);
    op->Add(std::move(grooves));
    op->Build();
    return op;
  };
  const std::unique_ptr<TCSGOperation> rest = operation(csgfSubstraction);
  const std::unique_ptr<TCSGOperation> volume = operation(csgfIntersection);

  const auto outline = [&](TDrHLLines& Dest, const TMatrix4& M, bool Inverted) {
    Dest.Clear();
    THLModel hl;
    hl.TransformationMatrix = M;
    hl.InvertedMatrix = Inverted;
    // The modes apply to the objects added after them, so their order counts. The cut panel goes
    // in without edges of its own, then the groove with its edges visible, which leaves only the
    // groove's lines in the result.
    hl.AddEdgeMode = hlaemDoNotAdd;
    hl.AddObject(rest.get());
    hl.AddEdgeMode = hlaemVisible;
    hl.AddTriangles = false;
    // The groove volume is the operation's second child.
    hl.AddObject(volume->GetObjectByIndex(1));
    hl.HideLines();
    TObjViewDrawer host(avFront);
    TObjectViewRect rect(nullptr, nullptr, &host);
    for (THLLine* l : hl.Lines())
      rect.AddHLLine(l, true);
    for (THLLine* l : hl.HiddenLines())
      rect.AddHLLine(l, false);
    // Optimising has to come after the last line is added and before the results are read, since
    // both the remaining lines and the arcs are taken from rect afterwards.
    rect.OptimizeLines({}, false);
    for (THLLine* l : rect.VisibleLines.Items())
      Dest.AddHLLine(*l, true);
    for (THLLine* l : rect.HiddenLines.Items())
      Dest.AddHLLine(*l, false);
    for (int i = 0; i < rect.VisibleArcs.Count(); ++i)
      Dest.AddElem(*rect.VisibleArcs[i], true);
    for (int i = 0; i < rect.HiddenArcs.Count(); ++i)
      Dest.AddElem(*rect.HiddenArcs[i], false);
  };
  // The hidden-line model's viewer looks along +z: the front face is brought to the
  // viewer by turning z back (a mirroring matrix), which keeps x and y of the panel.
  outline(FFrontCut, CreateScaleMatrix(1, 1, -1), false);
  // Looking along +z the viewer meets the back face first, so no turning is needed here.
  outline(FBackCut, IdentityMatrix, true);
}

void TDrCut::Transform(const T2DMatrix& Mt, TSortAxis MirrorAxis)
{
  FFrontCut.Transform(Mt);
  FBackCut.Transform(Mt);
  FCut->Trajectory().Transform(Mt);
  TransformKeepingSense(FPanelContour, Mt, MirrorAxis);
  const bool thin = ThinCut(*FCut);
  // A swept groove's contour is a section, with x across the groove and y along the panel's Z, so
  // the plan matrix must not touch it. An extruded contour lies in the plan and moves with the
  // rest.
  if (!thin)
    FCut->Contour().Transform(Mt);
  if (MirrorAxis == sNone)
    return;
  // The other face now looks at the viewer.
  TDrHLLines front;
  // A temporary copy holds the front outline, since the next line overwrites it.
  front.Assign(FFrontCut);
  FFrontCut.Assign(FBackCut);
  FBackCut.Assign(front);
  FDrawSPC = !FDrawSPC;
  if (thin) {
    // In a section y is the Z height, so it changes sign along with the panel's Z range below.
    Mirror(FCut->Contour(), 1, -1);
    Mirror(FProfile, 1, -1);
  }
  // Turning the panel over negates Z and swaps the limits: a range of 0 to 16 becomes -16 to 0.
  const double lo = -FPanelHighZ, hi = -FPanelLowZ;
  FPanelLowZ = std::min(lo, hi);
  FPanelHighZ = std::max(lo, hi);
  // The sign tells which way the groove is extruded, and FrontSide reads it, so it has to turn
  // with Z.
  FCut->Thickness = -FCut->Thickness;
  if (thin) {
    // The trajectory was mirrored without reversing its run, so its left and right have changed
    // places and x across the groove must follow. Together with the flip of y this makes a half
    // turn, which leaves the turning sense of the contour as it was.
    Mirror(FCut->Contour(), -1, 1);
    Mirror(FProfile, -1, 1);
  }
}

bool TDrCut::FrontSide() const
{
  // An extruded groove is judged by the sign of its thickness alone: negative means the front
  // face.
  if (FCut->CutType == fctExtrusion)
    return FCut->Thickness < 0;
  const T2DElemList& c = FCut->Contour();
  T2DPoint mn{}, mx{};
  Extents(c, mn, mx);
  const bool low = mn.y < FPanelLowZ + Eps;
  const bool high = mx.y > FPanelHighZ - Eps;
  // Reaching just one face settles it. In a panel from 0 to 16 a section from 10 to 16 reaches
  // only the high side and is on the front.
  if (high != low)
    return high;
  if (c.Count() == 0)
    return true;
  // The section reaches both faces or neither, so the side with more area above or below its
  // middle height wins. Equal halves give false, the back.
  const double mid = (mn.y + mx.y) / 2;
  return HalfArea(c, mid, mn, mx, true) > HalfArea(c, mid, mn, mx, false);
}

std::unique_ptr<T2DElement> TDrCut::CenterTrajectoryElem() const
{
  // Each call makes a new copy for the caller; it is null when the trajectory is empty.
  return LongestInside(FCut->Trajectory(), FPanelContour);
}

bool TDrCut::Reversed() const
{
  const std::unique_ptr<T2DElement> e = CenterTrajectoryElem();
  // The section drawer turns its picture over by this answer, and Draw applies the same test to
  // the letter mark, so the two agree.
  return e && ::Reversed(MarkAngle(*e));
}

void TDrCut::Draw(TPColor ALinesColor)
{
  Clear();
  TOblWriteGuard block =
      NewBlock(DrBufer(), TranslateText("Траектория паза") + " \"" + FCut->Name + "\"", false);
  TDrBuferBorrow borrow(*this, block.Target());
  FFrontCut.Draw(DrBufer(), ALinesColor);

  const bool thin = ThinCut(*FCut);
  if ((thin && FCut->Trajectory().Count() == 0) || (!thin && FCut->Contour().Count() == 0))
    return;

  // The line the marks are set against and half the width of the section across it.
  std::unique_ptr<T2DElement> centre;
  double halfWidth = 0;
  if (!thin) {
    centre = LongestInside(FCut->Contour(), FPanelContour);
    T2DPoint mn{}, mx{};
    Extents(FCut->Contour(), mn, mx);
    // For an extruded groove the smaller side of its box counts as the width: a box of 200 by 8
    // gives 4.
    halfWidth = std::min(mx.x - mn.x, mx.y - mn.y) / 2;
  } else {
    T2DElemList section;
    // The section is clipped to the panel first, so a groove that runs over the edge is measured
    // by the part that remains.
    TCutViewDrawer::GetSubContourForDrawings(*this, section);
    T2DPoint mn{}, mx{};
    Extents(section, mn, mx);
    halfWidth = (mx.x - mn.x) / 2;
    std::unique_ptr<T2DElement> c = CenterTrajectoryElem();
    if (c) {
      T2DElemList offset;
      offset.AddCopy(*c);
      // The marks belong on the middle of the groove, which need not lie on the trajectory. A
      // section from x = 2 to x = 10 shifts the line by 6 and has a half width of 4.
      TDrawingCalc::EkvidistContour(offset, (mn.x + mx.x) / 2);
      if (offset.Count() > 0) {
        centre = offset.First()->MakeCopy();
        // The offset may come out running the other way; the marks follow the groove.
        if (Tangent(*centre) * Tangent(*c) < 0)
          centre->InvertDirection();
      } else {
        // If the offset leaves nothing, the trajectory element itself serves as the centre line.
        centre = std::move(c);
      }
    }
  }
  if (!centre)
    return;
  const double angle = MarkAngle(*centre);
  // Set before the FDrawSPC test, because the section drawer needs it even when this view gets no
  // marks.
  FAddSymRotate = std::fabs(angle - 90) >= Eps;
  const std::unique_ptr<T2DElement> traj = CenterTrajectoryElem();
  // The direction is taken from the trajectory rather than from the centre line, as in
  // TDrCut::Reversed; the centre line serves only when there is no trajectory.
  const bool reversed = ::Reversed(traj ? MarkAngle(*traj) : angle);

  if (!FDrawSPC)
    return;
  TEditorContext& ctx = Editor();
  const TCreateDrawingsParamsDrawingAdvanced& adv = Adv();
  if (adv.CutsViewDraw) {
    const double h = ctx.ParRaz80.htxtrn;
    // The letter is built at twice the text height. The height belongs to the shared editor
    // context, so it is put back both after success and on an exception.
    ctx.ParRaz80.htxtrn = 2 * h;
    try {
      BuildLetterMark(ctx, DrBufer(), ToPnt(ElemMiddle(*centre)), TDrawingCalc::GetSymbolAlfavit(FNumber, true),
                      halfWidth, (reversed ? angle + 180 : angle) / Deg);
    } catch (...) {
      ctx.ParRaz80.htxtrn = h;
      throw;
    }
    ctx.ParRaz80.htxtrn = h;
  }
  if (adv.CutsDrawSpecznak) {
    T2DPoint mn{}, mx{};
    Extents(FPanelContour, mn, mx);
    const T2DPoint middle{(mn.x + mx.x) / 2, (mn.y + mx.y) / 2};
    // The note starts a third of the way from an end of a line, clear of the letter at its middle.
    // For arcs and circles both points are the same, and the tie below picks the second.
    const T2DPoint a1 = ElemPointAt(*centre, 1.0 / 3), a2 = ElemPointAt(*centre, 2.0 / 3);
    const bool second = PointDistance2D(a2, middle) <= PointDistance2D(a1, middle);
    const T2DPoint anchor = second ? a2 : a1;
    const bool right = anchor.x >= middle.x;
    // The leader rises from the second point (60 or 120 degrees) and falls from the first (240 or
    // 300). Right of the panel's middle it leans left, otherwise right, so it heads back towards
    // the middle.
    const double leader = second ? (right ? 120 : 60) : (right ? 240 : 300);
    const int side = leader == 240 || leader == 120 ? -1 : 1;
    // Four text heights on paper, converted to drawing units: a height of 3.5 at a scale of 0.1
    // gives 4 * 3.5 / 0.1 = 140.
    const double len = 4 * ctx.ParRaz80.htxtrn / ctx.Drafting.MstbTek;
    const T2DPoint knee = anchor + T2DPoint{std::cos(leader / Deg), std::sin(leader / Deg)} * len;
    BuildLeaderText(ctx, DrBufer(), 1, side, 1, ToPnt(anchor), ToPnt(knee), 0, 0, 0, CutNoteText(*this), "", 0);
  }
}

// ---- TDrCutList -----------------------------------------------------------------------

TDrCutList::TDrCutList() = default;
TDrCutList::~TDrCutList() = default;

void TDrCutList::Add(std::unique_ptr<TDrCut> Item) { FItems.push_back(std::move(Item)); }

void TDrCutList::Delete(int Index) { FItems.erase(FItems.begin() + Index); }

TDrCut& TDrCutList::Append(std::unique_ptr<TDrCut> Item, TFurnPanel& Panel, const T2DElemList* ContWithButts)
{
  // Taken before the item is stored, so the first groove of an empty list gets number 1.
  Item->FNumber = Count() + 1;
  Item->FPanelHighZ = Panel.HighZ();
  Item->FPanelLowZ = Panel.LowZ();
  // Without this contour the panel contour stays as it is, empty for a new item, and the section
  // is then not clipped to the panel's outline.
  if (ContWithButts) {
    Item->PanelContour().Clear();
    AppendCopies(Item->PanelContour(), *ContWithButts);
  }
  FItems.push_back(std::move(Item));
  return *FItems.back();
}

TDrCut* TDrCutList::AddNew(const TFurnCut& Cut, TFurnPanel& Panel, const T2DElemList* ContWithButts)
{
  // A contour is needed either way, along with a trajectory to sweep it or a thickness to extrude
  // it. Otherwise the caller gets null and the list does not grow.
  const bool drawable = (Cut.Trajectory().Count() > 0 && Cut.Contour().Count() > 0) ||
                        (Cut.Contour().Count() > 0 && std::fabs(Cut.Thickness) >= Eps);
  if (!drawable)
    return nullptr;
  auto item = std::make_unique<TDrCut>();
  item->AssignCut(Cut);
  item->FPanelHighZ = Panel.HighZ();
  item->FPanelLowZ = Panel.LowZ();
  if (ModeMakesOutlines())
    item->MakeFromPanel(Panel);
  return &Append(std::move(item), Panel, ContWithButts);
}

void TDrCutList::AddButts(TFurnPanel& Panel, const T2DElemList* ContWithButts)
{
  // A working list of pointers: bands are struck off it as they are used, while the panel's own
  // list stays untouched.
  std::vector<TFurnButt*> rest;
  for (int i = 0; i < Panel.Butts().Count(); ++i)
    rest.push_back(Panel.Butts().Butts(i));
  while (!rest.empty()) {
    TFurnButt* butt = rest.front();
    rest.erase(rest.begin());
    if (!butt->Profile() || butt->Profile()->Count() == 0)
      continue;
    auto item = std::make_unique<TDrCut>();
    const bool assigned = butt->CutAssigned();
    if (assigned) {
      item->AssignCut(*butt->GetCut());
    } else {
      // A band without a groove of its own lends only its sign and material, so the item has a
      // profile but no groove contour.
      item->Cut().Name = butt->Sign;
      item->Cut().Material = butt->Material;
    }
    AppendCopies(item->Profile(), *butt->Profile());
    T2DElemList& traj = item->Cut().Trajectory();
    // The path follows the band, not whatever trajectory the assigned groove brought along.
    traj.Clear();
    butt->MakeTrajectory(Panel, traj);
    // The pieces of one shared band make one groove.
    if (butt->CutIndex != -1) {
      // Running backwards keeps the indexes still to be visited valid after an erase. Striking the
      // pieces off here also stops them from making grooves of their own later.
      for (size_t i = rest.size(); i-- > 0;) {
        if (rest[i]->CutIndex == butt->CutIndex) {
          rest[i]->MakeTrajectory(Panel, traj);
          rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
        }
      }
    }
    item->FPanelHighZ = Panel.HighZ();
    item->FPanelLowZ = Panel.LowZ();
    // Only an assigned groove gives a solid to cut from the panel.
    if (assigned && ModeMakesOutlines())
      item->MakeFromPanel(Panel);
    Append(std::move(item), Panel, ContWithButts);
  }
}

void TDrCutList::AddList(const TDrCutList& Source)
{
  if (&Source == this)
    return;
  Clear();
  // The copies keep the numbers of their source, so letters stay the same from one list to the
  // other.
  for (const auto& s : Source.FItems) {
    auto c = std::make_unique<TDrCut>();
    c->Assign(*s);
    FItems.push_back(std::move(c));
  }
}

void TDrCutList::Transform(const T2DMatrix& Mt, TSortAxis MirrorAxis)
{
  for (auto& c : FItems)
    c->Transform(Mt, MirrorAxis);
}

std::vector<TDrCutSide> TDrCutList::Sides() const
{
  std::vector<TDrCutSide> r;
  r.reserve(FItems.size());
  // The answers stand in list order, so index i belongs to item i.
  for (const auto& c : FItems)
    r.push_back({c->FrontSide()});
  return r;
}

// ---- TCutViewDrawer -------------------------------------------------------------------

TCutViewDrawer::TCutViewDrawer() = default;
TCutViewDrawer::~TCutViewDrawer() = default;

// Makes the picture across the groove's longest trajectory element: Piece is a rectangle of panel
// and Profile a copy of the groove's contour, both with x across the groove and y along Z. It
// returns false, with both lists empty, when there is no contour or no trajectory. A true result
// may still come with an empty Profile.
bool TCutViewDrawer::BuildSectionPiece(TDrCut& ADrCut, T2DElemList& Piece, T2DElemList& Profile)
{
  Piece.Clear();
  Profile.Clear();
  const T2DElemList& contour = ADrCut.Cut().Contour();
  const T2DElemList& panel = ADrCut.PanelContour();
  if (contour.Count() == 0)
    return false;
  const std::unique_ptr<T2DElement> c = ADrCut.CenterTrajectoryElem();
  if (!c)
    return false;
  T2DPoint mn{}, mx{};
  Extents(contour, mn, mx);
  T2DPoint s{}, e{};
  // The section's left and right limits carried back into the plan, beside the middle element, so
  // that they can be compared with the panel's outline.
  GetElemSidePoint(*c, s, mn.x);
  GetElemSidePoint(*c, e, mx.x);
  AppendCopies(Profile, contour);

  double x0 = mn.x, x1 = mx.x;
  // The flag stays on the item after this call, and Draw reads it to decide on break lines, so
  // each run starts it anew.
  ADrCut.FNotMakeSeparateLines = false;
  if (panel.Count() > 0) {
    const TEndClass cs = Classify(s, panel), ce = Classify(e, panel);
    std::vector<T2DPoint> cross;
    // The distance from an end to the nearest crossing is how far the section sticks out of the
    // panel there.
    Crossings(T2DLine(s, e), panel, cross);
    const bool crosses = !cross.empty();
    const double ds = crosses ? NearestDistance(s, cross) : 0;
    const double de = crosses ? NearestDistance(e, cross) : 0;
    using enum TEndClass;
    // An end inside the panel gets the margin, and an end outside is drawn back to the edge. A
    // groove from -4 to 4 lying wholly inside gives a piece from -14 to 14; if its right end
    // sticks out by 3, the piece runs from -14 to 1.
    if (cs == Inside) {
      x0 -= SectionMargin;
      if (ce == Inside)
        x1 += SectionMargin;
      else if (ce == Outside)
        x1 -= de;
    } else if (cs == Outside) {
      if (ce == Inside) {
        // The mirror case: a left end at -4 that sticks out by 2 moves to -2, and the right one at
        // 4 goes to 14.
        x0 += ds;
        x1 += SectionMargin;
      } else if (!crosses) {
        // The section misses the panel altogether, so there is no groove to show in the piece.
        Profile.Clear();
      } else {
        x0 += ds;
        if (ce == Outside)
          x1 -= de;
        else
          ADrCut.FNotMakeSeparateLines = true;
      }
    } else {
      // The left end lies on the edge, so x0 needs no change and only the right end is adjusted.
      if (ce == Inside) {
        x1 += SectionMargin;
      } else if (ce == Outside) {
        if (crosses)
          x1 -= de;
        else
          Profile.Clear();
      } else {
        ADrCut.FNotMakeSeparateLines = true;
        Profile.Clear();
        x0 += ds;
        x1 -= de;
      }
    }
  }
  Piece.AddRectangle(T2DPoint{x0, ADrCut.FPanelLowZ}, T2DPoint{x1, ADrCut.FPanelHighZ});
  TDrawingCalc::DeleteInvalidsElemsInContour(Piece);
  TDrawingCalc::DeleteInvalidsElemsInContour(Profile);
  return true;
}

void TCutViewDrawer::GetSubContourForDrawings(TDrCut& ADrCut, T2DElemList& OutContourCut)
{
  T2DElemList piece, profile;
  // Results are appended to OutContourCut, so without a usable profile it keeps what it held.
  if (!BuildSectionPiece(ADrCut, piece, profile) || profile.Count() == 0)
    return;
  // The operation changes both lists in place, and what is left of the two together bounds the
  // common area.
  if (ContourBoolean(piece, profile, ContourIntersection)) {
    AppendCopies(OutContourCut, profile);
    AppendCopies(OutContourCut, piece);
  } else {
    // No crossing: the profile lies wholly in the piece or wholly outside it.
    T2DPoint p{};
    if (profile.First()->PointOn(0.5, p) && piece.IsPointInside(p))
      AppendCopies(OutContourCut, profile);
  }
}

void TCutViewDrawer::GetSubContour(TFurnPanel& APanel, const TFurnCut& ACut, T2DElemList& OutContourCut)
{
  // A temporary item carries the groove, the outline and the Z range, so neither the panel nor the
  // groove is altered and no solids are built.
  TDrCut cut;
  cut.AssignCut(ACut);
  AppendCopies(cut.PanelContour(), APanel.Contour());
  cut.FPanelHighZ = APanel.HighZ();
  cut.FPanelLowZ = APanel.LowZ();
  GetSubContourForDrawings(cut, OutContourCut);
}

void TCutViewDrawer::Draw(TDrCut& ADrCut)
{
  const TFurnCut& cut = ADrCut.Cut();
  if (cut.Contour().Count() == 0 && ADrCut.Profile().Count() == 0)
    return;
  TEditorContext& ctx = Editor();
  const double s = ctx.Drafting.MstbTek;
  const std::string caption = cut.Sign.empty() ? cut.Name : cut.Sign;

  bool drawn = false;
  // A fragment assigned to the groove's name takes the place of the computed section. If none is
  // assigned or its file cannot be read, drawn stays false and the section is computed below.
  if (Adv().CutsUseFragmets) {
    const TMvrCutSymbol* sym = CreateDrawingsParams().CutSymbols.FindSymbol(cut.Name);
    if (sym && !sym->Fragment.empty()) {
      TOblBufer frg(0);
      double mm = 1;
      try {
        drawn = TRWFiles::ReadFrgFromFileMstb(ctx, sym->Fragment, frg, mm);
      } catch (const EStreamError&) {
        drawn = false;
      }
      if (drawn) {
        frg.DeleteMebelElems();
        TOblWriteGuard block = NewBlock(DrBufer(), TranslateText("Фрагмент сечения паза"), false);
        for (int i = 0; i < frg.Count(); ++i)
          frg.Items(i)->Affin(false, 0, 0, 0, mm / s, Pnt{0, 0}, true);
      }
    }
  }

  if (!drawn) {
    T2DElemList piece, profile;
    // The result needs no test: on failure both lists are empty and only the band's profile is
    // left to draw.
    BuildSectionPiece(ADrCut, piece, profile);
    // Takes the groove out of the panel piece. The parts left in both lists make up one outline,
    // which is why they are drawn together from here on.
    if (piece.Count() > 0 && profile.Count() > 0)
      ContourBoolean(piece, profile, ContourDifference);
    T2DElemList band;
    AppendCopies(band, ADrCut.Profile());
    // The three lists have to turn together, or the band would no longer fit the groove.
    if (ADrCut.Reversed()) {
      Mirror(piece, 1, -1);
      Mirror(profile, 1, -1);
      Mirror(band, 1, -1);
    }
    T2DElemList breaks;
    if (!ADrCut.FNotMakeSeparateLines) {
      const double thickness = ADrCut.FPanelHighZ - ADrCut.FPanelLowZ;
      // Upright sides still as long as the panel is thick are where the picture breaks off, and
      // they get another line type. In a 16 mm panel a side of 16 is moved to breaks, while one
      // the groove has shortened to 10 stays. The loop runs backwards because Extract removes
      // elements, and inserting at 0 restores their order.
      for (int i = piece.Count() - 1; i >= 0; --i) {
        const T2DElement& e = *piece[i];
        if (e.IsLine() && std::fabs(e.AsLine().Pos1.x - e.AsLine().Pos2.x) < Eps &&
            std::fabs(e.ObjLength() - thickness) < Eps)
          breaks.Insert(0, piece.Extract(i));
      }
    }
    TOblWriteGuard block = NewBlock(DrBufer(), TranslateText("Сечение паза"), false);
    TOblBufer& b = block.Target();
    const auto outline = [&](TOblBufer& Dest) {
      AddT2DElemList(Dest, piece, 1, ColorNotSet);
      AddT2DElemList(Dest, breaks, 6, ColorNotSet);
      AddT2DElemList(Dest, profile, 1, ColorNotSet);
    };
    outline(b);
    const TParStrih& hatch = ctx.Drafting.ParStrih;
    const TPColor hatchColor = ctx.Drafting.LineColors[2];
    {
      // The same outline is entered a second time as the boundary of the hatch. The inner scope
      // ends this hatch before the band is drawn.
      TOblWriteGuard h = NewStrih(b, hatchColor, hatch.TypStrihV, hatch.NaklStrihV, hatch.StepStrihV);
      outline(h.Target());
    }
    if (band.Count() > 0) {
      AddT2DElemList(b, band, 1, ColorNotSet);
      TOblWriteGuard h = NewStrih(b, hatchColor, 2, hatch.NaklStrihV, hatch.StepStrihV);
      AddT2DElemList(h.Target(), band, 1, ColorNotSet);
    }
    // The sizes are taken after cutting and turning, so they fit the shape as drawn.
    TSizeDrawer::DrawSizesContour(profile, b);
  }

  // The section mark centred 2 mm on paper above the section.
  const TBoundRect2P g = Gabarits();
  const std::string letter = TDrawingCalc::GetSymbolAlfavit(ADrCut.FNumber, true);
  const T2DPoint at{g.Center().x, std::max(g.BottomLeft.y, g.TopRight.y) + 2 / s};
  TSpecznak& mark =
      BuildSectionMark(ctx, DrBufer(), ToPnt(at), caption, s, letter + "-" + letter, ADrCut.FAddSymRotate);
  Pnt p1{}, p2{};
  mark.Gabarit(p1, p2);
  // The width of the mark is known only once it is built, so it is centred afterwards: one 30 wide
  // moves 15 to the left.
  mark.Sdwig(-(p2.xp - p1.xp) / 2, 0);
}

// ---- TCutsViewDrawer ------------------------------------------------------------------

TCutsViewDrawer::TCutsViewDrawer() : TCustomItemsDrawer(true) {}
TCutsViewDrawer::~TCutsViewDrawer() = default;

void TCutsViewDrawer::Draw(TDrCutList& ACutList)
{
  List().Clear();
  Clear();
  TAlignObjectParams align(oTCutsViewDrawer);
  align.SetAlign(alBottom);
  align.HorizAlign = taCenter;
  align.VertAlign = taAlignBottom;
  const double gap = 2 * Editor().ParRaz80.htxtrn;
  for (int i = 0; i < ACutList.Count(); ++i) {
    TDrCut& cut = ACutList[i];
    // Without a trajectory there is no direction to cut across, so such grooves get no section
    // here.
    if (cut.Cut().Trajectory().Count() == 0)
      continue;
    auto drawer = std::make_shared<TCutViewDrawer>();
    drawer->Draw(cut);
    // The first section stays where it was drawn. Each later one is placed against the box of
    // everything drawn so far, with a gap of two text heights.
    if (List().Count() > 0) {
      T2DPoint shift{};
      TDrawersAligner::MoveItemAlignment(Gabarits(), drawer->Gabarits(), shift, align);
      TDrawersAligner::MoveItemOffset(*this, *drawer, shift, false, 0, gap, alTop);
      // The shift has to be applied before DrawTo passes the elements on to the common buffer.
      drawer->DrBufer().Sdwig(shift.x, shift.y);
    }
    drawer->DrawTo(DrBufer());
    List().Add(drawer);
  }
}
