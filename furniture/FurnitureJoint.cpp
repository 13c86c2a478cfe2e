/*
 * Describes the strip where two panels meet as two parallel lines and picks the one that fasteners
 * follow. CalcLines intersects the panels' back and front planes, FindInterval limits the
 * resulting lines to where an edge of one panel runs over the outline of the other, and SetLines,
 * CalcWidth and CalcJointType turn that into the joint's state. FFirstPoints decides which line
 * PointStart, PointEnd and Length mean, so it must be settled before SetBasisPoint. The scheme is
 * owned only while FSchemeLoaded is set; panels and fasteners are borrowed. AddFromElasticBlock
 * rebuilds joints from stored records by matching joint IDs.
 */
#include "furniture/FurnitureJoint.h"

#include "furniture/FurnPanel.h"
#include "furniture/FurnitureInfo.h"
#include "furniture/InstallationScheme.h"
#include "geometry/FastList.h"
#include "geometry/ListError.h"
#include "geometry/Routines3D.h"
#include "kernel3d/DirectDraw.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/Renderer.h"
#include "persistence/GeometryStore.h"
#include "persistence/Variant.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"

#include <algorithm>
#include <array>

namespace {

// A line lies along a panel's edge when it is this near to it: first a gap of up to
// 3.5 mm, and when that finds too many lines (a thin panel), 1.9 mm.
constexpr double FirstPassDist = 3.501;
constexpr double SecondPassDist = 1.901;
// The thickness direction in a panel's own coordinates.
constexpr TVector3d PanelZAxis{0, 0, 1};
// Serves as the world's vertical and, passed through NToGlobal, as a fastener's own Y axis.
constexpr TVector3d VerticalAxis{0, 1, 0};

struct TSegment {
  TVector3d Start, End;
};

// The joint ID a stored record names: -1 for a value that is no number.
int JointID(const TXBSNode* Node)
{
  const TVariant& v = Node->Value();
  if (!v.IsInteger() && !v.IsFloat() && !v.IsText())
    return -1;
  // Text passes the type test above but need not hold a number, so a failed conversion also ends
  // as -1.
  try {
    return v.AsInteger();
  } catch (const Exception&) {
    return -1;
  }
}

// The depth z of Other's corner in Panel's coordinates, when it lies strictly inside
// Panel's thickness: the first line moved to that depth.
bool ShiftToCorner(TFurnPanel* Panel, TFurnPanel* Other, const TVector3d& Corner, const TVector3d& Fst1,
                   const TVector3d& Fst2, TVector3d& Scd1, TVector3d& Scd2)
{
  // Corner is in Other's own coordinates and goes through global space into Panel's, where z is
  // the depth. With a panel from 0 to 16 and a corner at z = 8, a line on the face z = 0 gives a
  // second line at z = 8; a corner at exactly 0 or 16 is refused.
  const double z = Panel->ToObject(Other->ToGlobal(Corner)).z;
  if (!(Panel->LowZ() < z && z < Panel->HighZ()))
    return false;
  TVector3d p1 = Panel->ToObject(Fst1);
  TVector3d p2 = Panel->ToObject(Fst2);
  p1.z = z;
  p2.z = z;
  Scd1 = Panel->ToGlobal(p1);
  Scd2 = Panel->ToGlobal(p2);
  // A corner at the depth of the first line would only repeat that line, so it counts as no find.
  return !VectorsEqual(Scd1, Fst1) && !VectorsEqual(Scd2, Fst2);
}

} // namespace

// --- construction ---------------------------------------------------------------------------

TFurnitureJoint::TFurnitureJoint(TFurnPanel* Pan1, TFurnPanel* Pan2) : FPanel1(Pan1), FPanel2(Pan2)
{
  TJointLines lines;
  if (!CalcLines(Pan1, Pan2, false, lines))
    return;
  // CalcWidth reads the points that SetLines stores, so the order matters.
  SetLines(lines);
  CalcWidth();
  FPlane1Type = CalcJointType(FPanel1, lines);
  FPlane2Type = CalcJointType(FPanel2, lines);
  // Brings a panel that meets the joint with its edge to the first place. If neither does, the
  // panels are swapped all the same; if both do, they stay. Only panels and types change places,
  // the two lines keep their numbers.
  if (FPlane1Type != jtSideBar)
    SwapPanels();
  FFurnPosition = VectorsParallel(FWidthDir, VerticalAxis) ? fpDown : fpInside;
  // The inside direction exists only when exactly one panel meets the joint with its edge. It is
  // that panel's normal, turned to the side where the centre of the other panel lies; otherwise
  // FInsideVect stays as it was initialised.
  if ((FPlane1Type == jtSideBar) != (FPlane2Type == jtSideBar)) {
    TFurnPanel* side = FPlane1Type == jtSideBar ? FPanel1 : FPanel2;
    TFurnPanel* other = side == FPanel1 ? FPanel2 : FPanel1;
    const double z = side->ToObject(other->ToGlobal(other->GCenter())).z;
    FInsideVect = side->NToGlobal(z > 0 ? PanelZAxis : -PanelZAxis);
  }
  FSelected = false;
  FSchemeLoaded = false;
  FDirInverted = false;
}

TFurnitureJoint::TFurnitureJoint(TFurnPanel* Pan1, TFurnPanel* Pan2, const TList3D& FurnList)
    : TFurnitureJoint(Pan1, Pan2)
{
  // FWidthDir points from the second line to the first. A fastener whose own Y axis leans that way
  // therefore belongs to the first line, and one at right angles to it or leaning away to the
  // second.
  if (!FurnList.Empty())
    FFirstPoints = FWidthDir * FurnList.First()->NToGlobal(VerticalAxis) > Eps;
  for (TObject3D* obj : FurnList)
    FFurnitureList.Add(obj);
  FUpdatingOldJoints = true;
}

TFurnitureJoint::~TFurnitureJoint() { FreeScheme(); }

void TFurnitureJoint::FreeScheme()
{
  // A lent scheme is only forgotten; deleting it here would leave its owner with a dangling
  // pointer.
  if (FSchemeLoaded)
    delete FScheme;
  FScheme = nullptr;
  FSchemeLoaded = false;
}

bool TFurnitureJoint::CalcLines(TFurnPanel* Pan1, TFurnPanel* Pan2, bool Refreshing, TJointLines& Lines)
{
  const TPlane b1 = Pan1->CalcPanelPlane(fpfBack, true);
  const TPlane f1 = Pan1->CalcPanelPlane(fpfFront, true);
  const TPlane b2 = Pan2->CalcPanelPlane(fpfBack, true);
  const TPlane f2 = Pan2->CalcPanelPlane(fpfFront, true);
  // The order of the pairs decides which line becomes the first, so Refresh has to pass the panels
  // in the same order as the constructor did.
  const std::array<std::pair<TPlane, TPlane>, 4> pairs{{{b1, b2}, {b1, f2}, {f1, b2}, {f1, f2}}};
  std::array<TVector3d, 4> dirs, points;
  std::array<bool, 4> exists{};
  for (size_t j = 0; j < pairs.size(); ++j)
    exists[j] = IntersectPlanes(pairs[j].first, pairs[j].second, dirs[j], points[j]);
  // Parallel planes have no common line, so parallel panels stop here. The check also guarantees
  // dirs[0], which gives the direction for the final projection.
  if (!exists[0])
    return false;

  std::vector<TSegment> segments;
  // Collects the stretches found with one edge distance. The first pass may stop at three, as that
  // already calls for the narrower one; the second has to count them all because three and four
  // are treated differently below.
  auto pass = [&](double MinDist, bool StopAtThird) {
    segments.clear();
    for (size_t j = 0; j < pairs.size(); ++j) {
      double t1 = 0, t2 = 0;
      if (!exists[j] || !FindInterval(points[j], dirs[j], Pan1, Pan2, t1, t2, MinDist))
        continue;
      const TSegment s{points[j] + dirs[j] * t1, points[j] + dirs[j] * t2};
      if (VectorsEqual(s.Start, s.End))
        continue;
      segments.push_back(s);
      if (StopAtThird && segments.size() == 3)
        return;
    }
  };
  pass(FirstPassDist, true);
  // An edge 3.2 mm away from a line passes the limit of 3.501 but not that of 1.901, so the second
  // pass drops the lines that counted only through the far edge of a thin panel.
  if (segments.size() >= 3)
    pass(SecondPassDist, false);

  TVector3d s0, e0, s1, e1;
  switch (segments.size()) {
  case 0:
    return false;
  case 1:
    s0 = segments[0].Start;
    e0 = segments[0].End;
    // The results go to e1 and s1 in this order because e1 ends up as the start of the second
    // line, opposite s0, and s1 as its end.
    FindSecondLine(Pan1, Pan2, s0, e0, e1, s1);
    break;
  case 2:
    break;
  case 3:
    return false;
  default:
    if (!Refreshing)
      return false;
    break;
  }
  if (segments.size() >= 2) {
    s0 = segments[0].Start;
    e0 = segments[0].End;
    s1 = segments[1].Start;
    e1 = segments[1].End;
  }
  // FindSecondLine returns the first line itself when it finds no other depth. Then e1 equals s0
  // and the pair is refused, so a joint does not get two coinciding lines from there.
  if (VectorsEqual(s0, e1) || VectorsEqual(e0, s1))
    return false;

  // Both segments cut to the common stretch along the joint.
  const TVector3d& d = dirs[0];
  // Positions of the other three ends along d, measured from s0, which is the 0.0 below. The range
  // takes in both segments: with the first from 0 to 600 and the second from 20 to 590, lo is 0
  // and hi is 600, and both lines get that length.
  const double a = (e0 - s0) * d, b = (s1 - s0) * d, c = (e1 - s0) * d;
  const double lo = std::min({0.0, a, b, c});
  const double hi = std::max({0.0, a, b, c});
  const TVector3d low = s0 + d * lo;
  const TVector3d high = s0 + d * hi;
  // Each end is projected onto its own line, so the lines keep their distance while their starts,
  // and likewise their ends, come to lie opposite each other. CalcWidth relies on this when it
  // subtracts one start from the other.
  e1 = ProjectPointOnLine3D(low, e1, d);
  s1 = ProjectPointOnLine3D(high, s1, d);
  e0 = ProjectPointOnLine3D(high, e0, d);
  s0 = ProjectPointOnLine3D(low, s0, d);
  Lines = {s0, e0, e1, s1};
  return true;
}

void TFurnitureJoint::SetLines(const TJointLines& Lines)
{
  FPointStart1 = Lines.Start1;
  FPointEnd1 = Lines.End1;
  FPointStart2 = Lines.Start2;
  FPointEnd2 = Lines.End2;
  FDir = VectorNormalized(FPointEnd1 - FPointStart1);
}

void TFurnitureJoint::CalcWidth()
{
  FWidthDir = FPointStart1 - FPointStart2;
  FWidth = VectorLength(FWidthDir);
  // Coinciding lines have no width direction; the zero vector is then left alone instead of being
  // normalised.
  if (FWidth > 0)
    NormalizeVector(FWidthDir);
}

// The joint lies on a face when all four line ends are in that face's plane. A panel pressed on
// with its end has one line on its front and one on its back, so neither plane holds all four and
// the answer is jtSideBar.
TJointType TFurnitureJoint::CalcJointType(TFurnPanel* Panel, const TJointLines& Lines)
{
  const std::array<TVector3d, 4> points{Lines.Start1, Lines.Start2, Lines.End1, Lines.End2};
  auto onPlane = [&](const TPlane& Plane) {
    return std::all_of(points.begin(), points.end(),
                       [&](const TVector3d& p) { return std::fabs(PlaneSignedDistance(Plane, p)) < Eps; });
  };
  if (onPlane(Panel->CalcPanelPlane(fpfFront, true)))
    return jtFront;
  if (onPlane(Panel->CalcPanelPlane(fpfBack, true)))
    return jtBack;
  return jtSideBar;
}

// --- intervals --------------------------------------------------------------------------------

bool TFurnitureJoint::FindInterval(const TVector3d& JPos, const TVector3d& JDir, TFurnPanel* Panel, bool Mode,
                                   double& t1, double& t2, double MinDist)
{
  // The search runs in the panel's own coordinates, but t1 and t2 stay parameters along the given
  // line. They are written only when something is found.
  const TVector3d pos = Panel->ToObject(JPos);
  const TVector3d dir = Panel->NToObject(JDir);
  bool result = false;
  if (Mode) {
    T3DEdgeList* edges = Panel->GetEdges();
    for (int i = 0; edges && i < edges->Count(); ++i) {
      const T3DEdge* edge = edges->GetEdge(i);
      if (edge->EdgeType() != T3DEdge::e3tLine || edge->Count() < 2)
        continue;
      const TVector3d first = edge->First();
      const TVector3d last = edge->Last();
      const double len = VectorDistance(first, last);
      if (len <= 0 || !VectorsParallel((last - first) * (1 / len), dir))
        continue;
      const double dist = DistanceToLine3D(first, pos, dir);
      if (!(dist < MinDist + Eps))
        continue;
      const double tF = (first - pos) * dir;
      const double tL = (last - pos) * dir;
      // A clearly nearer edge replaces the interval and tightens MinDist; one equally near, within
      // Eps, extends it. Pieces at distance 2 covering 0 to 300 and 300 to 600 give 0 to 600, and
      // a later edge at distance 0 leaves only its own stretch.
      if (dist < MinDist - Eps) {
        MinDist = dist;
        t1 = std::min(tF, tL);
        t2 = std::max(tF, tL);
        result = true;
      } else if (result) {
        t1 = std::min({tF, tL, t1});
        t2 = std::max({tF, tL, t2});
      }
    }
    return result;
  }

  // A single butt without ClipPanel is enough to take the outline from FindOrderedContour instead
  // of the panel's own contour.
  bool ownContour = true;
  for (int i = 0; i < Panel->Butts().Count(); ++i)
    if (!Panel->Butts().Butts(i)->ClipPanel)
      ownContour = false;
  T2DElemList ordered;
  if (!ownContour)
    Panel->FindOrderedContour(ordered, nullptr);
  const T2DElemList& outline = ownContour ? Panel->Contour() : ordered;
  TFastList<double> params;
  outline.RayIntersect(T2DPoint{pos.x, pos.y}, T2DPoint{dir.x, dir.y}, params);
  // One crossing makes no interval. With more, the outermost two count and gaps between them are
  // ignored: crossings at 0, 200, 400 and 600 give 0 to 600.
  if (params.Count() > 1) {
    t1 = params[0];
    t2 = params[0];
    for (int i = 1; i < params.Count(); ++i) {
      t1 = std::min(t1, params[i]);
      t2 = std::max(t2, params[i]);
    }
    result = t1 + Eps < t2;
  }
  return result;
}

bool TFurnitureJoint::FindInterval(const TVector3d& JPos, const TVector3d& JDir, TFurnPanel* Panel1,
                                   TFurnPanel* Panel2, double& t1, double& t2, double MinDist)
{
  // Either panel may be the one whose edge lies on the line, so both roles are tried and the first
  // success wins. The overlap must be longer than Eps: 0 to 600 with 100 to 700 gives 100 to 600,
  // while 0 to 100 with 100 to 200 only touches and fails.
  for (const bool edgeOnFirst : {true, false}) {
    double a1 = 0, a2 = 0, b1 = 0, b2 = 0;
    if (FindInterval(JPos, JDir, Panel1, edgeOnFirst, a1, a2, MinDist) &&
        FindInterval(JPos, JDir, Panel2, !edgeOnFirst, b1, b2, MinDist) && b1 + Eps < a2 && b2 - Eps > a1) {
      t1 = std::max(a1, b1);
      t2 = std::min(a2, b2);
      return true;
    }
  }
  return false;
}

void TFurnitureJoint::FindSecondLine(TFurnPanel* Panel1, TFurnPanel* Panel2, const TVector3d& FstLine1,
                                     const TVector3d& FstLine2, TVector3d& ScdLine1, TVector3d& ScdLine2)
{
  // Preset to the first line, which is how the caller recognises that none of the four corners
  // helped.
  ScdLine1 = FstLine1;
  ScdLine2 = FstLine2;
  const struct {
    TFurnPanel* Panel;
    TFurnPanel* Other;
    TVector3d Corner;
  } tries[] = {{Panel2, Panel1, Panel1->GMin()},
               {Panel2, Panel1, Panel1->GMax()},
               {Panel1, Panel2, Panel2->GMin()},
               {Panel1, Panel2, Panel2->GMax()}};
  for (const auto& t : tries) {
    TVector3d scd1, scd2;
    if (ShiftToCorner(t.Panel, t.Other, t.Corner, FstLine1, FstLine2, scd1, scd2)) {
      ScdLine1 = scd1;
      ScdLine2 = scd2;
      return;
    }
  }
}

// --- changes ----------------------------------------------------------------------------------

void TFurnitureJoint::Refresh()
{
  // Undoes the constructor's swap, so that the first line remains the first and FFirstPoints keeps
  // its meaning.
  TFurnPanel* pan1 = FSwappedPanels ? FPanel2 : FPanel1;
  TFurnPanel* pan2 = FSwappedPanels ? FPanel1 : FPanel2;
  TJointLines lines;
  if (!CalcLines(pan1, pan2, true, lines))
    return;
  SetLines(lines);
  // CalcLines knows nothing of an earlier inversion, so it is applied again to the new points.
  // FDirInverted itself must not change here, which is why InvertDirection is not called.
  if (FDirInverted) {
    std::swap(FPointStart1, FPointEnd1);
    std::swap(FPointStart2, FPointEnd2);
    FDir = -FDir;
  }
  FBasisPoint = PointStart();
  CalcWidth();
}

void TFurnitureJoint::SwapPanels()
{
  std::swap(FPanel1, FPanel2);
  std::swap(FPlane1Type, FPlane2Type);
  FSwappedPanels = true;
}

// Turns both lines together, so their starts stay opposite each other and the width and its
// direction remain valid.
void TFurnitureJoint::InvertDirection()
{
  std::swap(FPointStart1, FPointEnd1);
  std::swap(FPointStart2, FPointEnd2);
  FDir = -FDir;
  FDirInverted = !FDirInverted;
}

void TFurnitureJoint::SetBasisPoint(const TVector3d& Value)
{
  FBasisPoint = Value;
  // Compares the ends of the line chosen by FFirstPoints. At equal distances the direction stays.
  if (VectorDistance(PointEnd(), Value) < VectorDistance(PointStart(), Value))
    InvertDirection();
}

// Changes only the rule; the fasteners' line follows at the next SetIndent.
void TFurnitureJoint::InvertJointPos()
{
  switch (FFurnPosition) {
  case fpInside: FFurnPosition = fpOutside; break;
  case fpOutside: FFurnPosition = fpInside; break;
  case fpUp: FFurnPosition = fpDown; break;
  case fpDown: FFurnPosition = fpUp; break;
  case fpFront: FFurnPosition = fpBack; break;
  case fpBack: FFurnPosition = fpFront; break;
  }
}

void TFurnitureJoint::SetIndent()
{
  // FWidthDir points from the second line to the first, so a positive product puts the first line
  // further along the tested direction. For starts at heights 716 and 700, fpUp takes the first
  // line and fpDown the second. A tie selects the second line under either rule.
  switch (FFurnPosition) {
  case fpInside: FFirstPoints = FInsideVect * FWidthDir > 0; break;
  case fpOutside: FFirstPoints = -FInsideVect * FWidthDir > 0; break;
  case fpUp: FFirstPoints = FPointStart1.y > FPointStart2.y; break;
  case fpDown: FFirstPoints = FPointStart1.y < FPointStart2.y; break;
  case fpFront: FFirstPoints = -FrontDir() * FWidthDir > 0; break;
  case fpBack: FFirstPoints = FrontDir() * FWidthDir > 0; break;
  }
}

double TFurnitureJoint::Length() const { return VectorDistance(PointEnd(), PointStart()); }

TInstallationScheme* TFurnitureJoint::GetScheme()
{
  if (!FScheme) {
    auto scheme = std::make_unique<TInstallationScheme>(FPanel1 ? FPanel1->DS() : nullptr);
    SetScheme(scheme.release());
    // Must come after SetScheme, which clears the flag through FreeScheme; set earlier, the new
    // scheme would never be freed.
    FSchemeLoaded = true;
  }
  return FScheme;
}

void TFurnitureJoint::SetScheme(TInstallationScheme* Value)
{
  // A scheme of the joint's own gives way to the one it is lent.
  if (Value != FScheme)
    FreeScheme();
  FScheme = Value;
  FSchemeName = Value ? Value->Name() : std::string();
}

void TFurnitureJoint::SetSourceCache(FurnInstall::TFastenerCache* CacheList)
{
  // Looks at FScheme directly because GetScheme would create an empty scheme just to receive the
  // list.
  if (!FScheme)
    return;
  FScheme->Furn()->SetCacheFurnitureList(CacheList);
  FScheme->SecondFurn()->SetCacheFurnitureList(CacheList);
}

TVector3d TFurnitureJoint::FrontDir() const { return FPanel1 ? FPanel1->NToGlobal(FFrontDir) : FFrontDir; }

// Kept in the first panel's coordinates, so the direction turns with the panel; FrontDir converts
// it back to global.
void TFurnitureJoint::SetFrontDir(const TVector3d& Value)
{
  FFrontDir = FPanel1 ? FPanel1->NToObject(Value) : Value;
}

bool TFurnitureJoint::LoadInfo(TDesigner3D* DS, TXBSNode* Node)
{
  FreeScheme();
  auto scheme = std::make_unique<TInstallationScheme>(DS);
  TXBSDoc empty;
  TXBSNode* stored = Node ? Node->FindNode("Scheme") : nullptr;
  // Without a stored scheme the new one reads from an empty document, so the joint still ends up
  // owning a scheme.
  scheme->OldLoadFrom(stored ? stored : &empty);
  FScheme = scheme.release();
  FSchemeLoaded = true;
  FFurnPosition = static_cast<TFurnPosition>(Node ? Node->ReadInteger("FurnPos") : 0);
  FFrontDir = ReadVectorFromXBSChild(Node, "FrontDir");
  // The stored point only settles at which end the joint starts. The exact start of the recomputed
  // line then replaces it, as the panels may have changed since the record was written.
  SetBasisPoint(ReadVectorFromXBSChild(Node, "BasisPt"));
  FBasisPoint = PointStart();
  return true;
}

void TFurnitureJoint::DrawBorders(TRenderer* RD, TColor Color, double Transparency)
{
  SetGLColor(RD, Color, Transparency);
  RD->SetLineWidth(1.5);
  RD->SetMode(rmLines);
  TVectorList lines;
  // Points are taken in pairs, one line each, so every corner of the strip appears twice to close
  // the outline.
  for (const TVector3d& p : {FPointStart1, FPointEnd1, FPointEnd1, FPointEnd2, FPointEnd2, FPointStart2, FPointStart2,
                             FPointStart1})
    lines.Add(p);
  RD->DrawLines(&lines);
}

void TFurnitureJoint::UnSetHighlited(const TList3D& List)
{
  for (TObject3D* obj : List)
    obj->SetHighlighted(false);
}

// --- joint lists ------------------------------------------------------------------------------

TJointObjects& TJointObjectsMap::GetJoint(int ID)
{
  // Indexing the map adds an empty entry for a new ID, which is filled at once so that callers
  // always get a real object.
  std::unique_ptr<TJointObjects>& entry = FItems[ID];
  if (!entry)
    entry = std::make_unique<TJointObjects>();
  return *entry;
}

TFurnitureJoint* TFurnitureJointsList::Items(int Index) const
{
  if (Index < 0 || Index >= Count())
    RaiseListIndexError(Index);
  return FItems[static_cast<size_t>(Index)].get();
}

// The returned pointer is borrowed. It survives growth of the list, since only the owning pointers
// move, and ends with Clear or the list itself.
TFurnitureJoint* TFurnitureJointsList::Add(std::unique_ptr<TFurnitureJoint> Joint)
{
  FItems.push_back(std::move(Joint));
  return FItems.back().get();
}

void TFurnitureJointsList::AddFromElasticBlock(T3DObjectList* Obj, const std::string& SchemeName, bool Selected)
{
  TXBSNode* records = Obj ? Obj->ParamSectionNode("Joints", false) : nullptr;
  if (!records)
    return;
  // Objects are first sorted by joint ID and the records looked up afterwards, so the order of
  // objects in the block does not matter, except that the panel met first becomes the first one of
  // its joint.
  TJointObjectsMap map;
  for (TObject3D* o : Obj->Enumerate()) {
    if (auto* panel = dynamic_cast<TFurnPanel*>(o)) {
      // A panel can take part in several joints and lists their IDs; other objects name a single
      // one.
      if (TXBSNode* ids = panel->ParamSectionNode("Joints", false))
        for (int i = 0; i < ids->Count(); ++i)
          map.GetJoint(JointID(ids->GetNode(i))).Panels.Add(panel);
    } else if (TXBSNode* id = o->ParamSectionNode("Joint", false)) {
      map.GetJoint(JointID(id)).Fasteners.Add(o);
    }
  }
  for (int i = 0; i < records->Count(); ++i) {
    TXBSNode* record = records->GetNode(i);
    TJointObjects& objects = map.GetJoint(JointID(record));
    // A record whose ID no object names gets a new empty entry from GetJoint and is dropped here
    // too.
    if (objects.Fasteners.Empty() || objects.Panels.Count() != 2)
      continue;
    auto* pan1 = static_cast<TFurnPanel*>(objects.Panels[0]);
    auto* pan2 = static_cast<TFurnPanel*>(objects.Panels[1]);
    auto joint = std::make_unique<TFurnitureJoint>(pan1, pan2, objects.Fasteners);
    // Has to precede the name test, because the scheme's name comes from the record. A joint that
    // fails a test below is freed at the end of the turn, along with its scheme.
    joint->LoadInfo(Obj->DS(), record);
    const bool schemeMatches = SchemeName.empty() || joint->Scheme()->Name() == SchemeName;
    const bool selected = !Selected || pan1->IsSelected() || pan2->IsSelected();
    if (schemeMatches && selected)
      Add(std::move(joint));
  }
}
