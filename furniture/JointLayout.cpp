/*
 * Places main and additional fasteners along a joint line as an installation scheme asks. Mount
 * picks a layout, which works out the count, the first point and the pitch and hands them to
 * MountRow or MountRowFew, where the points are walked. A point goes through Placement, then
 * MakeMain or MakeAdditional, then MoveIntoBlock, which a derived class supplies or overrides.
 * FFirstFurn keeps the first main fastener made, so FirstFurn has a result once a layout has run.
 */
#include "furniture/JointLayout.h"

#include "furniture/FurnitureInfo.h"
#include "furniture/InstallationScheme.h"
#include "geometry/Routines3D.h"

#include <cmath>

namespace {

// Rear walls are fixed 8 mm from both ends of the joint.
constexpr double RearWallIndent = 8;

TVector3d Middle(const TVector3d& A, const TVector3d& B) { return (A + B) * 0.5; }

TVector3d UnitOrZero(const TVector3d& V) { return V.Length() > EpsSmall ? V.NormalizeVec() : TVector3d(); }

} // namespace

// Dir is multiplied by indents and pitches, so it has to be a unit vector pointing from Start to
// End. The scheme is held by reference and must outlive the layout.
TJointLayout::TJointLayout(const TInstallationScheme& Scheme, const TVector3d& Start, const TVector3d& End,
                           const TVector3d& Dir, bool PlaneForm)
    : FScheme(Scheme), FStart(Start), FEnd(End), FDir(Dir), FPlaneForm(PlaneForm)
{
}

double TJointLayout::Length() const { return VectorDistance(FEnd, FStart); }

void TJointLayout::Mount()
{
  switch (FScheme.SchType()) {
  case stFix: MountFix(); break;
  case stSymmetric: MountSymmetric(); break;
  case stRearWall: MountRearWall(); break;
  }
}

bool TJointLayout::AdditionalFits(int N, const TVector3d& Step, bool StepUnbounded, bool AdditionalAllowed) const
{
  if (!AdditionalAllowed)
    return false;
  if (N < 2)
    return StepUnbounded || FScheme.AdditStep() < Step.Length() + Eps;
  // In a row two neighbours may both put an additional fastener into the gap between them, so the
  // pitch must hold two steps: with an additional step of 32, a pitch of 64 fits and one of 60
  // does not.
  return 2 * FScheme.AdditStep() < Step.Length() + Eps;
}

void TJointLayout::MountFix()
{
  if (!FScheme.Furn() || !FScheme.Furn()->Exists())
    return;
  const TVector3d first = FStart + FDir * FScheme.StartIndent().Value;
  const TVector3d last = FEnd - FDir * FScheme.EndIndent().Value;
  const int n = FScheme.GetFurnCount(Length());
  const bool additional = FScheme.SecondFurn() && FScheme.SecondFurn()->Exists();
  if (n >= 1 && (first - last) * (FStart - FEnd) < FScheme.PrimStep()) {
    // Too short for a row: one fastener in the middle.
    MountRow(Middle(FStart, FEnd), additional, 1, TVector3d(), false);
    return;
  }
  if (n == 1) {
    MountRow(first, additional, 1, TVector3d(), true);
    return;
  }
  const TVector3d step = UnitOrZero(last - first) * FScheme.CalcStep(VectorDistance(last, first), n);
  MountRow(first, additional, n, step, false);
}

void TJointLayout::MountSymmetric()
{
  if (!FScheme.Furn() || !FScheme.Furn()->Exists())
    return;
  const double length = Length();
  int n = FScheme.GetFurnCount(length);
  const double s = FScheme.StartIndent().Value;
  TVector3d first, last;
  if (FScheme.Percent()) {
    const double q = length * s / 100;
    first = FStart + FDir * q;
    last = FEnd - FDir * q;
  } else if (2 * s <= length + Eps) {
    first = FStart + FDir * s;
    last = FEnd - FDir * s;
  } else {
    first = last = Middle(FStart, FEnd);
  }
  if (n > 0 && VectorDistance(first, last) + Eps < FScheme.PrimStep())
    n = 1;
  const bool additional = FScheme.SecondFurn() && FScheme.SecondFurn()->Exists();
  TVector3d step;
  if (n < 2) {
    // With ends at 50 and 150 and an additional step of 32, the main fastener goes to 84 and its
    // additional one to 116, which centres the pair on 100.
    const bool pair = additional && FScheme.AdditStep() - Eps < VectorDistance(last, first) &&
                      !(FPlaneForm && FScheme.FewAdditionalFurn());
    // A pair of a main fastener and its additional one is centred as a whole.
    first = pair ? (first + last - FDir * FScheme.AdditStep()) * 0.5 : Middle(first, last);
    // A single fastener is not stepped on, but AdditionalFits reads the length of the step as the
    // room there is: half the distance between the ends, or half of distance plus additional step
    // for a pair.
    step = last - first;
  } else {
    double spacing;
    if (FScheme.StartIndent().IndentType == itMin) {
      // A minimum indent may grow, so the row takes the scheme's pitch and is centred: ends at 50
      // and 550, three fasteners and a pitch of 224 leave 52 over, and the row starts at 76.
      spacing = FScheme.CalcStep(VectorDistance(first, last), n);
      first = first + ((last - first) - FDir * ((n - 1) * spacing)) * 0.5;
    } else {
      spacing = VectorDistance(first, last) / (n - 1);
    }
    step = FDir * spacing;
  }
  if (FPlaneForm && FScheme.FewAdditionalFurn())
    MountRowFew(first, additional, n, step, false);
  else
    MountRow(first, additional, n, step, false);
}

void TJointLayout::MountRearWall()
{
  const TVector3d first = FStart + FDir * RearWallIndent;
  const TVector3d last = FEnd - FDir * RearWallIndent;
  const double stretch = FPlaneForm ? VectorDistance(last, first) : Length() - 2 * RearWallIndent;
  // Rounding down and adding one turns a stretch of 584 with a PrimStep of 200 into 3 fasteners
  // 292 apart. A count of one is raised to two, which also keeps the division by n - 1 below from
  // dividing by zero.
  int n = static_cast<int>(std::trunc(stretch / FScheme.PrimStep())) + 1;
  if (n == 1)
    n = 2;
  if (n <= 0 || !FScheme.Furn() || !FScheme.Furn()->Exists())
    return;
  const TVector3d step = FDir * (VectorDistance(last, first) / (n - 1));
  MountRow(first, false, n, step, false);
}

void TJointLayout::MountMain(const TVector3d& P)
{
  TObject3D* made = MakeMain(Placement(P));
  if (made && !FFirstFurn)
    FFirstFurn = made;
  if (made)
    MoveIntoBlock(made);
}

void TJointLayout::MountRow(TVector3d P, bool AdditionalAllowed, int N, const TVector3d& Step, bool StepUnbounded)
{
  // In an even row whose pitch is two additional steps, both middle fasteners aim at the same
  // point. With mains at 0, 64, 128 and 192 and a step of 32, those at 64 and 128 both reach 96,
  // so the one with index N / 2 gets none.
  const bool pairMode = N % 2 == 0 && std::fabs(Step.Length() - 2 * FScheme.AdditStep()) < Eps;
  const bool add = AdditionalFits(N, Step, StepUnbounded, AdditionalAllowed);
  const double middle = Middle(FStart, FEnd) * FDir;
  for (int i = 0; i < N; ++i) {
    const TVector3d at = Placement(P);
    TObject3D* made = MakeMain(at);
    if (made && !FFirstFurn)
      FFirstFurn = made;
    // In the second half of the joint the additional fastener is placed ahead of its main
    // one.
    const bool pastMiddle = at * FDir - Eps > middle;
    if (made && !pastMiddle)
      MoveIntoBlock(made);
    if (add && (!pairMode || i != N / 2))
      MountAdditional(P, TVector3d());
    if (made && pastMiddle)
      MoveIntoBlock(made);
    P = P + Step;
  }
}

void TJointLayout::MountRowFew(TVector3d P, bool AdditionalAllowed, int N, const TVector3d& Step,
                               bool StepUnbounded)
{
  if (N < 1)
    return;
  const bool add = AdditionalFits(N, Step, StepUnbounded, AdditionalAllowed);
  const TVector3d mid = P + Step * ((N - 1) / 2.0);
  // The loop advances P even for a single fastener, so its point is kept for the additional one
  // mounted after it.
  const TVector3d single = P;
  if (N == 1 && add)
    MountAdditional(P, -FDir);
  for (int i = 0; i < N; ++i) {
    MountMain(P);
    if (add) {
      // A longer odd row gets additional fasteners beside its two end ones, towards the middle. An
      // even row gets one at its centre: the step taken off mid is added back by MountAdditional.
      if (N % 2 == 1 && N > 1 && (i == 0 || i == N - 1))
        MountAdditional(P, TVector3d());
      else if (N % 2 == 0 && i == N / 2 - 1)
        MountAdditional(mid - FDir * FScheme.AdditStep(), FDir);
    }
    P = P + Step;
  }
  if (N == 1 && add)
    MountAdditional(single, FDir);
}

void TJointLayout::MountAdditional(const TVector3d& P, TVector3d D)
{
  const TVector3d m = Middle(FStart, FEnd);
  if (D.Length() <= EpsSmall) {
    D = UnitOrZero(m - ProjectPointOnLine3D(P, FStart, FDir));
    // A fastener standing exactly on the middle has no direction towards it, so the joint's own
    // direction decides.
    if (D.Length() <= EpsSmall)
      D = FDir;
  }
  D = UnitOrZero(D);
  TVector3d q = P + D * FScheme.AdditStep();
  if (FPlaneForm)
    q = ProjectPointOnLine3D(q, P, FDir);
  // The middle is equally far from both ends, so one comparison with the distance to FStart rules
  // out points beyond either end.
  if (VectorDistance(m, q) > VectorDistance(m, FStart))
    return;
  if (TObject3D* made = MakeAdditional(Placement(q)))
    MoveIntoBlock(made);
}
