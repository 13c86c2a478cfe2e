/*
 * Turns hinge and handle sizes into drilled holes, and for handles also into solid bodies kept in
 * FBodyList. Every Build runs the inherited one first and then adds holes computed from the size
 * fields. In the hinges a zero position or spacing switches its holes off, while the handles go by
 * diameter or panel thickness. The hinge offset is saved and loaded apart from the published sizes
 * and shifts only the cup side.
 */
#include "furniture/ParamHinges.h"

#include "geometry/Geometry2D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/Trajectory.h"
#include "kernel3d/Trajectory2D.h"
#include "persistence/XBSNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr TVector3d MinusX{-1, 0, 0};
constexpr TVector3d MinusY{0, -1, 0};
constexpr TVector3d MinusZ{0, 0, -1};
constexpr double HalfPi = std::numbers::pi / 2;

bool IsZero(double V) { return std::fabs(V) < Eps; }

} // namespace

// --- hinges -------------------------------------------------------------------------------

void TCustomHingeFastener::DescribeProperties(TPropertyTableBuilder<TCustomHingeFastener>& t)
{
  t.Float("D", &TCustomHingeFastener::D);
  t.Float("H", &TCustomHingeFastener::H);
  t.Float("Y", &TCustomHingeFastener::Y);
  t.Float("D1", &TCustomHingeFastener::D1);
  t.Float("H1", &TCustomHingeFastener::H1);
  t.Float("Y1", &TCustomHingeFastener::Y1);
  t.Float("A1", &TCustomHingeFastener::A1);
  t.Float("D2", &TCustomHingeFastener::D2);
  t.Float("H2", &TCustomHingeFastener::H2);
  t.Float("D3", &TCustomHingeFastener::D3);
  t.Float("H3", &TCustomHingeFastener::H3);
  t.Float("A2", &TCustomHingeFastener::A2);
  t.Float("X1", &TCustomHingeFastener::X1);
  t.Float("X2", &TCustomHingeFastener::X2);
  t.Float("X3", &TCustomHingeFastener::X3);
}

void TCustomHingeFastener::SaveAdvParamData(TXBSNode* Node) const
{
  TParamFastener::SaveAdvParamData(Node);
  Node->WriteFloat("HingeOffset", HingeOffset());
}

void TCustomHingeFastener::LoadAdvParamData(TXBSNode* Node)
{
  TParamFastener::LoadAdvParamData(Node);
  // A node without the key resets the offset to 0; the earlier value is not kept.
  SetHingeOffset(Node->ReadFloat("HingeOffset", 0));
}

// One real diameter is enough; depths and positions are not tested.
bool TCustomHingeFastener::IsValid() const { return D > Eps || D1 > Eps || D2 > Eps || D3 > Eps; }

THingeFastener::THingeFastener() : TCustomHingeFastener(pftHinge, fdmFaceFace) {}

void THingeFastener::Build(TFastener* Fast)
{
  TParamFastener::Build(Fast);
  Fast->SetDatumMode(fdmFaceFace);
  Fast->SetParamOffset(HingeOffset());
  // Zero means no hole, so none can sit at exactly X = 0; a negative distance still drills.
  if (!IsZero(X1))
    AddHole(MinusY, hdmBlind, X1, 0, 0, D2, H2);
  if (!IsZero(X3))
    AddHole(MinusY, hdmBlind, X3, 0, 0, D2, H2);
  // The side pair depends on the middle hole: A2 has no effect while X2 is zero. X2 = 37 and A2 =
  // 32 put the pair at X 37, Z 16 and -16, with the D2 and H2 sizes.
  if (!IsZero(X2)) {
    AddHole(MinusY, hdmBlind, X2, 0, 0, D3, H3);
    if (!IsZero(A2)) {
      AddHole(MinusY, hdmBlind, X2, 0, A2 / 2, D2, H2);
      AddHole(MinusY, hdmBlind, X2, 0, -A2 / 2, D2, H2);
    }
  }
  const double offset = HingeOffset();
  // The offset is subtracted for cup and screws alike, so their spacing stays Y1. Y = 22, Y1 = 9
  // and an offset of 2 give the cup at 20 and the screws at 29.
  AddRotatedHole(MinusX, hdmBlind, 0, Y - offset, 0, D, H, HalfPi);
  if (!IsZero(A1)) {
    AddRotatedHole(MinusX, hdmBlind, 0, Y + Y1 - offset, A1 / 2, D1, H1, HalfPi);
    AddRotatedHole(MinusX, hdmBlind, 0, Y + Y1 - offset, -A1 / 2, D1, H1, HalfPi);
  }
}

THinge180Fastener::THinge180Fastener() : TCustomHingeFastener(pftHinge180, fdmFaceEdge) {}

void THinge180Fastener::Build(TFastener* Fast)
{
  TParamFastener::Build(Fast);
  Fast->SetDatumMode(fdmFaceEdge);
  Fast->SetParamOffset(HingeOffset());
  if (!IsZero(X1))
    AddHole(MinusZ, hdmBlind, X1, 0, 0, D2, H2);
  if (!IsZero(X3))
    AddHole(MinusZ, hdmBlind, X3, 0, 0, D2, H2);
  if (!IsZero(X2)) {
    AddHole(MinusZ, hdmBlind, X2, 0, 0, D3, H3);
    if (!IsZero(A2)) {
      AddHole(MinusZ, hdmBlind, X2, A2 / 2, 0, D2, H2);
      AddHole(MinusZ, hdmBlind, X2, -A2 / 2, 0, D2, H2);
    }
  }
  const double offset = HingeOffset();
  // Here the offset goes along Z and the distances run to negative X: Y = 22 and Y1 = 9 put the
  // cup at X -22 and the screws at -31.
  AddHole(MinusZ, hdmBlind, -Y, 0, offset, D, H);
  if (!IsZero(A1)) {
    AddHole(MinusZ, hdmBlind, -(Y + Y1), A1 / 2, offset, D1, H1);
    AddHole(MinusZ, hdmBlind, -(Y + Y1), -A1 / 2, offset, D1, H1);
  }
}

void THinge180Fastener::SetLimitsSize(TModelLimits* Limits) const
{
  TParamFastener::SetLimitsSize(Limits);
  Limits->SetHeight(65);
  // The side that reaches farther is doubled, with 0 as the floor. A largest X of 37 plus a
  // largest diameter of 8 gives 45; Y + Y1 + D = 22 + 9 + 35 = 66 wins, so the width is 132.
  Limits->SetWidth(2 * MaxOf3(MaxOf3(X1, X2, X3) + MaxOf3(D1, D2, D3), Y + Y1 + D, 0));
}

// --- handles ------------------------------------------------------------------------------

void TFurnitureHandle::Build(TFastener* Fast)
{
  TParamFastener::Build(Fast);
  Fast->SetDatumMode(fdmFace);
  FDefaultMaterial = Name();
}

TKnobHandle::TKnobHandle() : TFurnitureHandle(pftKnobHandle, fdmNone) {}

void TKnobHandle::DescribeProperties(TPropertyTableBuilder<TKnobHandle>& t)
{
  t.Float("d", &TKnobHandle::d);
  t.Float("d1", &TKnobHandle::d1);
}

void TKnobHandle::Build(TFastener* Fast)
{
  TFurnitureHandle::Build(Fast);
  // With d1 set the drilling is split where the panels meet: for thicknesses 16 and 18 the first
  // hole runs 16 deep from Z 0 and the second 18 deep from Z -16.
  if (d1 < Eps) {
    AddHole(MinusZ, hdmThrough, 0, 0, 0, d, DefaultThroughDepth());
  } else {
    AddHole(MinusZ, hdmThrough, 0, 0, 0, d, Thickness1());
    AddHole(MinusZ, hdmThrough, 0, 0, -Thickness1(), d1, Thickness2());
  }
  auto body = TObject3D::CreateTemp<T2DRotationBody>(Fast->DS());
  T2DElemList& c = body->Contour2D();
  // The profile must stay closed: each piece starts where the last one ended, so moving a corner
  // means changing both neighbours.
  c.AddLine(0, 0, 6, 0);
  c.AddLine(6, 0, 6, 15);
  c.AddLine(6, 15, 12, 15);
  c.AddArc(T2DPoint(12, 15), T2DPoint(15, 18), T2DPoint(12, 18), true);
  c.AddLine(15, 18, 15, 27);
  c.AddArc(T2DPoint(15, 27), T2DPoint(12, 30), T2DPoint(12, 27), true);
  c.AddLine(12, 30, 0, 30);
  c.AddLine(0, 30, 0, 0);
  c.Transform(MakeScaleMatrix2D(-1, 1));
  FBodyList->Add(std::move(body));
}

// Zero passes; only a negative diameter fails.
bool TKnobHandle::IsValid() const { return d > -Eps; }

TCabinetHandle::TCabinetHandle() : TFurnitureHandle(pftCabHandle, fdmNone) {}

void TCabinetHandle::DescribeProperties(TPropertyTableBuilder<TCabinetHandle>& t)
{
  t.Float("d", &TCabinetHandle::d);
  t.Float("d1", &TCabinetHandle::d1);
  t.Float("h", &TCabinetHandle::h);
  t.Float("l", &TCabinetHandle::l);
}

void TCabinetHandle::Build(TFastener* Fast)
{
  TFurnitureHandle::Build(Fast);
  AddHole(MinusZ, hdmAutomatic, -l / 2, 0, 0, d, -1);
  AddHole(MinusZ, hdmAutomatic, l / 2, 0, 0, d, -1);
  if (Thickness2() > Eps) {
    for (const double x : {-l / 2, l / 2})
      if (THole* hole = AddHole(MinusZ, hdmAutomatic, x, 0, -Thickness1(), d1, -1))
        hole->SetOptional(true);
  }
  // The grip reaches (d + 20) / 2 past each hole: l = 96 and d = 4 give a = 60 against holes at 48
  // and -48. The other two pieces are the legs, from 25 down to 0.
  const double a = (l + d + 20) / 2;
  const double pieces[3][4] = {{25, a, 25, -a}, {25, -l / 2, 0, -l / 2}, {25, l / 2, 0, l / 2}};
  for (const auto& p : pieces) {
    auto* body = TObject3D::CreateOwned<T2DTrajectoryBody>(FBodyList);
    body->Rotate(XAxis, HalfPi);
    // Turned once more so that the legs stand on the fixing holes along X and the grip
    // stands off the panel face (+Z), as the knob does.
    body->Rotate(YAxis, -HalfPi);
    body->Contour2D().AddCircle(0, 0, 5);
    body->Trajectory2D().AddLine(p[0], p[1], p[2], p[3]);
  }
}

bool TCabinetHandle::IsValid() const { return l > Eps; }
