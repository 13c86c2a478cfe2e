/*
 * Turns the stored sizes of each fastener kind into drilled holes on a TFastener. Every Build runs
 * the base Build first, settles the datum mode where the kind needs one, then hands AddHole a
 * direction, a drill mode, a position, a diameter and a depth. IsValid looks at the sizes or hole
 * counts alone and does not depend on a Build. The shelf pin and the L-corner also override saving
 * and loading, one for its series of holes, the other for its two hole groups.
 */
#include "furniture/ParamFastenerKinds.h"

#include "persistence/GeometryStore.h"
#include "persistence/XBSNode.h"
#include "services/NumberText.h"

#include <cmath>
#include <numbers>

namespace {

constexpr TVector3d PlusX{1, 0, 0};
constexpr TVector3d MinusX{-1, 0, 0};
constexpr TVector3d MinusY{0, -1, 0};
constexpr TVector3d MinusZ{0, 0, -1};

// Tests both sides of zero, so a negative size beyond Eps counts as set, unlike the plain "> Eps"
// tests used elsewhere here.
bool IsZero(double V) { return std::fabs(V) < Eps; }

} // namespace

// --- screw --------------------------------------------------------------------------------

TScrewFastener::TScrewFastener() : TParamFastener(pftScrew, fdmFaceButt) {}

void TScrewFastener::DescribeProperties(TPropertyTableBuilder<TScrewFastener>& t)
{
  t.Float("d1", &TScrewFastener::d1);
  t.Float("d2", &TScrewFastener::d2);
  t.Float("h", &TScrewFastener::h);
}

// With d2 set, h = 50 and a first thickness of 16, this gives a d1 hole 16 deep from x = 0 and a
// d2 hole 34 deep from x = 16.
void TScrewFastener::Build(TFastener* Fast)
{
  TParamFastener::Build(Fast);
  // Either face mode already on the fastener is kept; any other is replaced by the kind's default.
  if (Fast->DatumMode() != fdmFace && Fast->DatumMode() != fdmFaceButt)
    Fast->SetDatumMode(fdmFaceButt);
  const double t1 = Thickness1();
  // The screw must reach past the first panel, or the depth h - t1 of the second hole would be
  // zero or negative.
  if (d2 > Eps && t1 + Eps < h) {
    // A thickness of 1 or less, zero included, still gives the through hole a depth of 1.
    AddHole(PlusX, hdmThrough, 0, 0, 0, d1, t1 <= 1 ? 1 : t1);
    AddHole(PlusX, hdmBlind, t1, 0, 0, d2, h - t1);
  } else {
    // Without a pilot diameter, or with a screw that ends inside the first panel, one hole takes
    // the whole length.
    AddHole(PlusX, hdmAutomatic, 0, 0, 0, d1, h);
  }
}

bool TScrewFastener::IsValid() const { return !IsZero(h) && !IsZero(d1); }

// --- minifix ------------------------------------------------------------------------------

TMiniFixFastener::TMiniFixFastener() : TParamFastener(pftMiniFix, fdmFaceFace) {}

void TMiniFixFastener::DescribeProperties(TPropertyTableBuilder<TMiniFixFastener>& t)
{
  t.Float("D", &TMiniFixFastener::D);
  t.Float("H", &TMiniFixFastener::H);
  t.Float("Y", &TMiniFixFastener::Y);
  t.Float("D1", &TMiniFixFastener::D1);
  t.Float("H1", &TMiniFixFastener::H1);
  t.Float("A1", &TMiniFixFastener::A1);
  t.Float("D2", &TMiniFixFastener::D2);
  t.Float("H2", &TMiniFixFastener::H2);
  t.Float("x2", &TMiniFixFastener::x2);
}

void TMiniFixFastener::Build(TFastener* Fast)
{
  TParamFastener::Build(Fast);
  Fast->SetDatumMode(fdmFaceFace);
  AddHole(PlusX, hdmBlind, 0, -Y, 0, D, H);
  AddHole(MinusY, hdmBlind, x2, 0, 0, D2, H2);
  // Measured from the first hole, this one lies A1 further along y: Y = 8 and A1 = 32 put them at
  // -8 and 24.
  AddHole(MinusX, hdmBlind, 0, A1 - Y, 0, D1, H1);
}

bool TMiniFixFastener::IsValid() const
{
  // One complete pair of diameter and depth is enough; a diameter without its depth does not
  // count.
  return (D > Eps && H > Eps) || (D1 > Eps && H1 > Eps) || (D2 > Eps && H2 > Eps);
}

// --- double minifix -----------------------------------------------------------------------

TDoubleMiniFixFastener::TDoubleMiniFixFastener() : TParamFastener(pftDblMiniFix, fdmFaceEdge) {}

void TDoubleMiniFixFastener::DescribeProperties(TPropertyTableBuilder<TDoubleMiniFixFastener>& t)
{
  t.Float("D", &TDoubleMiniFixFastener::D);
  t.Float("H", &TDoubleMiniFixFastener::H);
  t.Float("H2", &TDoubleMiniFixFastener::H2);
  t.Float("Y", &TDoubleMiniFixFastener::Y);
  t.Float("x", &TDoubleMiniFixFastener::x);
  t.Float("D1", &TDoubleMiniFixFastener::D1);
  t.Float("H1", &TDoubleMiniFixFastener::H1);
  t.Float("A", &TDoubleMiniFixFastener::A);
}

// The D1 holes lie A apart. Their place relative to the origin, and how the D bore is made, depend
// on which of x, H and H2 are zero.
void TDoubleMiniFixFastener::Build(TFastener* Fast)
{
  TParamFastener::Build(Fast);
  Fast->SetDatumMode(fdmFaceEdge);
  // Without an offset or a split depth the layout is symmetric: the origin is midway between the
  // D1 holes, at -32 and 32 for A = 64.
  if (IsZero(x) || IsZero(H2)) {
    if (IsZero(H)) {
      // With no depth given, a zero x lets the bore span the full distance A between the D1 holes;
      // otherwise it starts at the origin with a nominal depth of 1.
      if (std::fabs(x) <= 1e-12)
        AddHole(PlusX, hdmThrough, -A / 2, 0, -Y, D, A);
      else
        AddHole(PlusX, hdmThrough, 0, 0, -Y, D, 1);
    } else {
      // Two opposed holes cover the same span: H = 34 gives one from -17 towards plus x and one
      // from 17 back.
      AddHole(PlusX, hdmAutomatic, -H / 2, 0, -Y, D, H);
      AddHole(MinusX, hdmAutomatic, H / 2, 0, -Y, D, H);
    }
    AddHole(MinusZ, hdmAutomatic, -A / 2, 0, 0, D1, H1);
    AddHole(MinusZ, hdmAutomatic, A / 2, 0, 0, D1, H1);
  } else if (IsZero(H)) {
    // This case makes the D bore alone, without the D1 holes.
    AddHole(PlusX, hdmThrough, 0, 0, -Y, D, 1);
  } else {
    // H is split at the origin: H = 60 and H2 = 24 give 24 towards minus x and 36 towards plus x.
    AddHole(MinusX, hdmAutomatic, 0, 0, -Y, D, H2);
    AddHole(PlusX, hdmAutomatic, 0, 0, -Y, D, H - H2);
    // The offset shifts both holes and keeps their distance: x = 20 and A = 64 put them at -20 and
    // 44.
    AddHole(MinusZ, hdmAutomatic, -x, 0, 0, D1, H1);
    AddHole(MinusZ, hdmAutomatic, A - x, 0, 0, D1, H1);
  }
}

bool TDoubleMiniFixFastener::IsValid() const { return (H > Eps && D > Eps) || (H1 > Eps && D1 > Eps); }

void TDoubleMiniFixFastener::SetLimitsSize(TModelLimits* Limits) const
{
  TParamFastener::SetLimitsSize(Limits);
  // A is measured between hole centres, so this leaves D1 beyond each centre: D1 = 15 and A = 64
  // give 94.
  Limits->SetWidth(2 * D1 + A);
}

// --- pin ----------------------------------------------------------------------------------

TPinFastener::TPinFastener() : TParamFastener(pftPin, fdmNone) {}

void TPinFastener::DescribeProperties(TPropertyTableBuilder<TPinFastener>& t)
{
  t.Float("d", &TPinFastener::d);
  t.Float("h", &TPinFastener::h);
  t.Float("h1", &TPinFastener::h1);
  t.Float("h2", &TPinFastener::h2);
  t.Float("y", &TPinFastener::y);
}

void TPinFastener::Build(TFastener* Fast)
{
  TParamFastener::Build(Fast);
  TFastenerDatumMode mode = DatumMode();
  // An unsupported mode, such as the fdmNone set by the constructor, is replaced both here and on
  // the fastener, so Build can change the definition itself.
  if (mode != fdmFace && mode != fdmFaceButt && mode != fdmFaceEdge) {
    mode = fdmFaceButt;
    SetDatumMode(mode);
    Fast->SetDatumMode(mode);
  }
  // Both holes start at x0 and run in opposite directions, so x0 is where the pin passes from one
  // to the other.
  const double x0 = mode == fdmFaceEdge ? 0 : Thickness1();
  double minusDepth = h / 2, plusDepth = h / 2;
  if (mode == fdmFaceButt) {
    // h1 and h2 count only when both are set; otherwise h is split one to two, so h = 30 gives 10
    // and 20. The other modes halve h.
    if (IsZero(h1) || IsZero(h2)) {
      minusDepth = h / 3;
      plusDepth = h - h / 3;
    } else {
      minusDepth = h1;
      plusDepth = h2;
    }
  }
  double z = 0;
  if (mode == fdmFaceEdge)
    z = !IsZero(y) ? -y : -Thickness1() / 2;
  AddHole(PlusX, hdmBlind, x0, 0, z, d, plusDepth);
  AddHole(MinusX, hdmBlind, x0, 0, z, d, minusDepth);
}

bool TPinFastener::IsValid() const { return !IsZero(h) || !IsZero(h1) || !IsZero(h2); }

// --- through and blind hole ---------------------------------------------------------------

THoleFastener::THoleFastener() : THoleFastener(pftHole, hdmThrough) {}

THoleFastener::THoleFastener(TParamFastType AType, THoleDrillMode AMode) : TParamFastener(AType, fdmFace), DrillMode(AMode)
{
}

void THoleFastener::DescribeProperties(TPropertyTableBuilder<THoleFastener>& t)
{
  t.Float("x", &THoleFastener::x);
  t.Float("y", &THoleFastener::y);
  t.Float("d", &THoleFastener::d);
  t.Float("h", &THoleFastener::h);
}

void THoleFastener::Build(TFastener* Fast)
{
  TParamFastener::Build(Fast);
  // DrillMode comes from the constructor, which lets the blind hole reuse this Build unchanged.
  AddHole(MinusZ, DrillMode, 0, 0, 0, d, h);
  if (!Fast->Name().empty())
    return;
  // A definition without a name is named by its sizes and left out of estimates.
  Fast->SetForEstimate(false);
  // A through hole of d = 5 is named by its diameter; a blind one with h = 12 also carries its
  // depth, as in 5x12.
  Fast->SetName(DrillMode == hdmThrough ? FloatToText(d) : FloatToText(d) + "x" + FloatToText(h));
}

// Depth is required for blind holes only.
bool THoleFastener::IsValid() const { return d > Eps && (DrillMode != hdmBlind || h > Eps); }

TBlindHoleFastener::TBlindHoleFastener() : THoleFastener(pftBlindHole, hdmBlind) {}

// --- shelf pin ----------------------------------------------------------------------------

TShelfPinFastener::TShelfPinFastener() : TParamFastener(pftShelfPin, fdmNone) {}

void TShelfPinFastener::DescribeProperties(TPropertyTableBuilder<TShelfPinFastener>& t)
{
  t.Float("d", &TShelfPinFastener::d);
  t.Float("h", &TShelfPinFastener::h);
  t.Float("y", &TShelfPinFastener::y);
}

void TShelfPinFastener::Build(TFastener* Fast)
{
  TParamFastener::Build(Fast);
  Fast->SetDatumMode(fdmFaceFace);
  AddHole(MinusX, hdmBlind, 0, y, 0, d, h);
  // Without a positive step the series would pile up on the main hole or run backwards, so only
  // the main hole is made.
  if (HoleStep <= Eps)
    return;
  // HoleDir is not normalised here, so its length scales the step.
  const TVector3d step = HoleDir * HoleStep;
  const TVector3d start(0, y, 0);
  TVector3d p = start;
  for (int i = 0; i < TopHoles; ++i) {
    // Stepping comes before drilling, so the main hole is not repeated: y = 5, a step of 32 along
    // plus y and two top holes give 37 and 69.
    p = p + step;
    // AddHole may return null, so the optional mark is set only on a hole that was made.
    if (THole* hole = AddHole(MinusX, hdmBlind, p.x, p.y, p.z, d, h))
      hole->SetOptional(true);
  }
  // The bottom row starts again from the main hole, not from the last top one.
  p = start;
  for (int i = 0; i < BottomHoles; ++i) {
    p = p - step;
    if (THole* hole = AddHole(MinusX, hdmBlind, p.x, p.y, p.z, d, h))
      hole->SetOptional(true);
  }
}

bool TShelfPinFastener::IsValid() const { return d > Eps; }

void TShelfPinFastener::SaveAdvParamData(TXBSNode* Node) const
{
  TParamFastener::SaveAdvParamData(Node);
  Node->WriteInteger("Top", TopHoles);
  Node->WriteInteger("Bottom", BottomHoles);
  Node->WriteFloat("Step", HoleStep);
  WriteVectorToXBSChild(*Node, "Dir", HoleDir);
}

void TShelfPinFastener::LoadAdvParamData(TXBSNode* Node)
{
  TParamFastener::LoadAdvParamData(Node);
  // Missing values mean no series: both counts and the step become 0, not the step of 32 a new
  // object has.
  TopHoles = Node->ReadInteger("Top", 0);
  BottomHoles = Node->ReadInteger("Bottom", 0);
  HoleStep = Node->ReadFloat("Step", 0);
  HoleDir = ReadVectorFromXBSChild(Node, "Dir");
}

// --- L-corner -----------------------------------------------------------------------------

TLCornerFastener::TLCornerFastener()
    : TParamFastener(pftLCorner, fdmFaceFace),
      FPlane1(std::make_unique<TParamFastGroup>(pftHole)),
      FPlane2(std::make_unique<TParamFastGroup>(pftHole))
{
}

TLCornerFastener::~TLCornerFastener() = default;

void TLCornerFastener::DescribeProperties(TPropertyTableBuilder<TLCornerFastener>& t)
{
  t.Object("Plane1Holes", &TLCornerFastener::FPlane1);
  t.Object("Plane2Holes", &TLCornerFastener::FPlane2);
}

void TLCornerFastener::SaveTo(TXBSNode* Node) const
{
  TParamFastener::SaveTo(Node);
  FPlane1->SaveTo(Node->NodeNew("Plane1"));
  FPlane2->SaveTo(Node->NodeNew("Plane2"));
}

void TLCornerFastener::LoadFrom(TXBSNode* Node)
{
  TParamFastener::LoadFrom(Node);
  // A missing node or child reaches the group as null, so its LoadFrom has to accept that.
  FPlane1->LoadFrom(Node ? Node->FindNode("Plane1") : nullptr);
  // Loading may bring another kind with it; the group is set back to holes, the kind Build drills.
  FPlane1->SetFastType(pftHole);
  FPlane2->LoadFrom(Node ? Node->FindNode("Plane2") : nullptr);
  FPlane2->SetFastType(pftHole);
}

// Each hole's x and y are coordinates within its plane: x = 20 and y = 10 become (20, 0, 10) for
// the first group and (0, 20, 10) for the second. The hole's own DrillMode is not used.
void TLCornerFastener::Build(TFastener* Fast)
{
  TParamFastener::Build(Fast);
  Fast->SetDatumMode(fdmFaceFace);
  for (int i = 0; i < FPlane1->Count(); ++i)
    if (auto* e = dynamic_cast<const THoleFastener*>((*FPlane1)[i]))
      AddHole(MinusY, hdmAutomatic, e->x, 0, e->y, e->d, e->h);
  for (int i = 0; i < FPlane2->Count(); ++i)
    if (auto* e = dynamic_cast<const THoleFastener*>((*FPlane2)[i]))
      AddRotatedHole(MinusX, hdmAutomatic, 0, e->x, e->y, e->d, e->h, std::numbers::pi / 2);
}

bool TLCornerFastener::IsValid() const { return FPlane1->Count() > 0 || FPlane2->Count() > 0; }

void TLCornerFastener::SaveToXML(pugi::xml_node& Node) const
{
  TParamFastener::SaveToXML(Node);
  pugi::xml_node p1 = Node.append_child("Plane1");
  FPlane1->SaveToXML(p1);
  pugi::xml_node p2 = Node.append_child("Plane2");
  FPlane2->SaveToXML(p2);
}

void TLCornerFastener::LoadFromXML(const pugi::xml_node& Node)
{
  TParamFastener::LoadFromXML(Node);
  // An absent child is an empty pugixml handle rather than an error, so the group's loader still
  // runs.
  FPlane1->LoadFromXML(Node.child("Plane1"));
  FPlane1->SetFastType(pftHole);
  FPlane2->LoadFromXML(Node.child("Plane2"));
  FPlane2->SetFastType(pftHole);
}
