// Mounting the fasteners of an installation scheme along the joint of a side standing
// on a bottom: the layouts, the additional fasteners, the joint block with its marker
// and joint data, the removal of intersecting fasteners and remounting a joint list.
#include "furniture/FurnitureJoint.h"

#include "furniture/FurnPanel.h"
#include "furniture/FurnitureInfo.h"
#include "furniture/FurnitureModel.h"
#include "furniture/InstallationScheme.h"
#include "furniture/JointBlocks.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "furniture/tests/JointTestSupport.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace JointTest;

// The defaults describe a stFix scheme with two fasteners, steps of 32 and no additional fastener,
// so a test states only what differs from that.
struct TSchemeSpec {
  TSchemeType Type = stFix;
  TIndent Start, End;
  std::vector<TFurnInstallRelation> Rows{{0, 2}};
  double PrimStep = 32;
  double AdditStep = 32;
  bool Additional = false;
  bool Percent = false;
  bool Few = false;
};

// Turns a spec into a scheme that the caller owns. Joints receive it as a raw pointer, so it has
// to live as long as they mount with it.
std::unique_ptr<TInstallationScheme> MakeScheme(TDesigner3D* DS, const TSchemeSpec& Spec,
                                                const std::string& Name = "Confirmat")
{
  auto s = std::make_unique<TInstallationScheme>(DS);
  s->SetName(Name);
  s->SetSchType(Spec.Type);
  s->SetStartIndent(Spec.Start);
  s->SetEndIndent(Spec.End);
  s->Relations().Clear();
  for (const TFurnInstallRelation& r : Spec.Rows)
    s->Relations().AddNewRelation(r.Length, r.Count);
  s->SetPrimStep(Spec.PrimStep);
  s->SetAdditStep(Spec.AdditStep);
  s->SetPercent(Spec.Percent);
  s->SetFewAdditionalFurn(Spec.Few);
  s->SetFurn(Screw(DS, MainName, 5));
  if (Spec.Additional)
    s->SetSecondFurn(Screw(DS, SecondName, 4));
  // The full name is put together from the fasteners, so it is refreshed after they have been set.
  s->UpdateFullName();
  return s;
}

// Where the fasteners of a block stand along the joint, by name.
std::vector<double> Positions(TFurnitureJoint& J, const std::string& Name)
{
  std::vector<double> t;
  // A joint that mounted nothing has no block and counts as having no fasteners, which spares the
  // callers a null check.
  if (!J.FurnBlock())
    return t;
  for (int i = 0; i < J.FurnBlock()->Count(); ++i) {
    TObject3D* obj = J.FurnBlock()->GetObjectByIndex(i);
    // The fastener's origin is taken to global coordinates and projected on the joint's direction,
    // counted from its start. The result therefore does not depend on how the block itself is
    // turned or placed. Rounding to 0.001 allows exact comparison.
    if (obj->Is<TFastener>() && obj->Name() == Name)
      t.push_back(std::round((obj->ToGlobal(TVector3d()) - J.PointStart()) * J.Dir() * 1000) / 1000);
  }
  std::sort(t.begin(), t.end());
  return t;
}

class JointMounting : public testing::Test {
protected:
  void SetUp() override { RegisterFurnitureClasses(); }

  // The model owns the panel and the returned pointer is only borrowed, so clearing the model ends
  // its life. The panel's thickness grows from Pos along ZDir. Build comes last because it works
  // from the thickness and contour set before.
  TFurnPanel* NewPanel(double W, double H, const TVector3d& ZDir, const TVector3d& YDir, const TVector3d& Pos)
  {
    auto* p = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
    p->SetThickness(16);
    p->MakeRectangleContour(W, H);
    p->SetRotMatrix(CreateOrientMatrix(ZDir, YDir));
    p->SetPosition(Pos);
    p->Build();
    return p;
  }
  // A side at x 0..16 standing on a bottom at z 0..16; the joint runs along y over
  // Length.
  std::unique_ptr<TFurnitureJoint> Joint(double Length)
  {
    TFurnPanel* bottom = NewPanel(600, Length, ZAxis, YAxis, ZeroVector);
    // The thickness runs along negative x, so the side starts at x = 16 to fill 0..16. Its z of 16
    // puts it on the top face of the bottom, whose thickness is also 16.
    TFurnPanel* side = NewPanel(500, Length, NegXAxis, YAxis, TVector3d(16, 0, 16));
    return std::make_unique<TFurnitureJoint>(side, bottom);
  }

  TDesigner3D DS{nullptr};
};

// Name ends up in the generated test name, where GoogleTest accepts only letters, digits and
// underscores, and it must be unique. Main and Additional are distances from the joint's start in
// ascending order.
struct TLayoutCase {
  const char* Name;
  double Length;
  TSchemeSpec Spec;
  std::vector<double> Main, Additional;
};

class JointLayouts : public JointMounting, public testing::WithParamInterface<TLayoutCase> {};

TEST_P(JointLayouts, FastenersAlongTheJoint)
{
  const TLayoutCase& c = GetParam();
  auto j = Joint(c.Length);
  ASSERT_NEAR(j->Length(), c.Length, Tol);
  auto scheme = MakeScheme(&DS, c.Spec);
  j->SetScheme(scheme.get());
  // Removing intersecting fasteners is switched off so that the positions show the bare layout.
  j->SetCheckFurnIntersection(false);
  ASSERT_TRUE(j->CanMount());
  // The null scheme makes the joint use the one given to it by SetScheme.
  j->Mount(DS.Model(), nullptr);
  ASSERT_NE(j->FurnBlock(), nullptr);
  EXPECT_EQ(Positions(*j, MainName), c.Main) << c.Name;
  EXPECT_EQ(Positions(*j, SecondName), c.Additional) << c.Name;
  EXPECT_EQ(j->FirstFurn() != nullptr, !c.Main.empty());
}

// Both indents are minimums. The first fastener stands exactly at Start; the rest follow in equal
// gaps of whole steps, so the last one may stop short of the end indent.
TSchemeSpec Fix(double Start, double End, std::vector<TFurnInstallRelation> Rows = {{0, 2}},
                bool Additional = false)
{
  TSchemeSpec s;
  s.Start = TIndent{itMin, Start};
  s.End = TIndent{itMin, End};
  s.Rows = std::move(Rows);
  s.Additional = Additional;
  return s;
}

// Only the start indent is set because a symmetric row uses it at both ends: with itFix and 50 on
// a 600 joint the outer fasteners stand at 50 and 550.
TSchemeSpec Symmetric(TIndentType Type, double Indent, int Count, bool Additional = false, bool Percent = false)
{
  TSchemeSpec s;
  s.Type = stSymmetric;
  s.Start = TIndent{Type, Indent};
  s.Rows = {{0, Count}};
  s.Additional = Additional;
  s.Percent = Percent;
  return s;
}

// Additional fasteners are switched on here although the expected lists have none: this type of
// scheme mounts only the main row.
TSchemeSpec RearWall(double Step)
{
  TSchemeSpec s;
  s.Type = stRearWall;
  s.PrimStep = Step;
  s.Additional = true;
  return s;
}

// Some of the sums: indents of 300 and 300 cross on a 500 joint, so one fastener remains at its
// middle. A joint of 700 takes the row for 900, four fasteners, with gaps of 6 steps or 192. Ten
// percent of 400 is 40. A lone pair is centred as 300 - 16 and 300 + 16. For the rear wall the 484
// between 8 and 492 is split into two gaps of 242, and a joint of 100 still gets both ends.
INSTANTIATE_TEST_SUITE_P(
    Joint, JointLayouts,
    testing::Values(TLayoutCase{"fix_37", 500, Fix(37, 37), {37, 453}, {}},
                    TLayoutCase{"fix_indents_past_each_other", 500, Fix(300, 300), {250}, {}},
                    TLayoutCase{"fix_by_length_table", 700, Fix(37, 37, {{300, 2}, {600, 3}, {900, 4}}), {37, 229, 421, 613}, {}},
                    TLayoutCase{"fix_single", 500, Fix(50, 50, {{0, 1}}, true), {50}, {82}},
                    TLayoutCase{"symmetric_min", 600, Symmetric(itMin, 50, 3), {76, 300, 524}, {}},
                    TLayoutCase{"symmetric_fix", 600, Symmetric(itFix, 50, 3), {50, 300, 550}, {}},
                    TLayoutCase{"symmetric_percent", 400, Symmetric(itMin, 10, 2, false, true), {40, 360}, {}},
                    TLayoutCase{"symmetric_pair_centred", 600, Symmetric(itMin, 0, 1, true), {284}, {316}},
                    TLayoutCase{"symmetric_single_without_pair", 600, Symmetric(itMin, 0, 1), {300}, {}},
                    TLayoutCase{"rear_wall_500", 500, RearWall(200), {8, 250, 492}, {}},
                    TLayoutCase{"rear_wall_100", 100, RearWall(200), {8, 92}, {}},
                    // Two fasteners one double additional step apart share one additional.
                    TLayoutCase{"even_row_sharing", 500, Fix(218, 218, {{0, 2}}, true), {218, 282}, {250}},
                    TLayoutCase{"even_row_own", 500, Fix(100, 100, {{0, 2}}, true), {100, 388}, {132, 356}},
                    TLayoutCase{"odd_row", 600, Symmetric(itFix, 50, 3, true), {50, 300, 550}, {82, 332, 518}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(JointMounting, BlockCarriesItsJointDataAndMarker)
{
  auto j = Joint(500);
  auto scheme = MakeScheme(&DS, Fix(37, 37));
  j->SetScheme(scheme.get());
  j->Mount(DS.Model(), nullptr);
  TFurnBlock* block = j->FurnBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Owner(), DS.Model());
  EXPECT_EQ(block->Name(), "Confirmat");
  EXPECT_EQ(block->DatumMode(), fdmJoint);
  // The sign depends on which way the block's z axis runs along the joint, so only the size is
  // fixed here; the next check ties the sign in the joint data to that of the block.
  EXPECT_NEAR(std::fabs(block->JointLength()), 500, Tol);
  const TBaseFurnJointData data(&DS, block->JointData());
  EXPECT_NEAR(data.Size().z, block->JointLength(), Tol);
  EXPECT_NEAR(data.Size().x, 0, Tol);
  EXPECT_NEAR(data.Size().y, 0, Tol);
  EXPECT_EQ(data.Scheme().Name(), "Confirmat");
  // Read from the test's own scheme object: mounting writes the panel thickness into the scheme it
  // was given.
  EXPECT_DOUBLE_EQ(scheme->Thickness1(), 16);
  auto* marker = dynamic_cast<TModelLimits*>(block->FindChild(&TModelLimits::ClassInfo, false));
  ASSERT_NE(marker, nullptr);
  EXPECT_NEAR(marker->LimitSize().z, 500, Tol);
  // The block's origin is the joint's start; its marker runs over the joint.
  const TVector3d start = block->ToGlobal(TVector3d());
  EXPECT_NEAR(VectorDistance(start, j->PointStart()), 0, Tol);
  // Both ends of the marker are taken to global coordinates and their distance measured along the
  // joint, which also proves that the marker is turned the right way.
  const TVector3d markerEnd = marker->ToGlobal(TVector3d(0, 0, marker->LimitSize().z));
  const TVector3d markerStart = marker->ToGlobal(TVector3d());
  EXPECT_NEAR(std::fabs((markerEnd - markerStart) * j->Dir()), 500, Tol);
  // The fasteners stayed where they were mounted.
  EXPECT_EQ(Positions(*j, MainName), (std::vector<double>{37, 453}));

  j->SetSelected(false);
  // For a joint that is not selected, this call removes the block mounted earlier. The search
  // through the model confirms that the block is gone and not merely forgotten by the joint.
  j->MountSelected(DS.Model(), nullptr);
  EXPECT_EQ(j->FurnBlock(), nullptr);
  EXPECT_EQ(DS.Model()->FindChild(&TFurnBlock::ClassInfo, true), nullptr);
}

TEST_F(JointMounting, NothingIsMountedWithoutAValidSchemeOrGeometry)
{
  auto j = Joint(500);
  auto scheme = MakeScheme(&DS, Fix(37, 37));
  // An empty name is enough to make the scheme invalid, and Mount then returns without a block and
  // without an exception.
  scheme->SetName("");
  j->SetScheme(scheme.get());
  EXPECT_FALSE(j->CanMount());
  j->Mount(DS.Model(), nullptr);
  EXPECT_EQ(j->FurnBlock(), nullptr);

  // Two panels lying side by side never meet.
  TFurnPanel* a = NewPanel(300, 300, ZAxis, YAxis, ZeroVector);
  TFurnPanel* b = NewPanel(300, 300, ZAxis, YAxis, TVector3d(1000, 0, 0));
  TFurnitureJoint none(a, b);
  auto valid = MakeScheme(&DS, Fix(37, 37));
  none.SetScheme(valid.get());
  EXPECT_FALSE(none.CanMount());
  // A valid scheme handed to Mount cannot make up for panels without a common line.
  none.Mount(DS.Model(), valid.get());
  EXPECT_EQ(none.FurnBlock(), nullptr);
}

TEST_F(JointMounting, GivenValidSchemeTakesOverTheWholeRow)
{
  auto j = Joint(500);
  auto own = MakeScheme(&DS, Fix(37, 37));
  TSchemeSpec spec = Fix(50, 50, {{0, 3}}, true);
  // Differs from the default 32 to show that the step of the additional fasteners also comes from
  // the given scheme and not from the joint's own.
  spec.AdditStep = 20;
  auto given = MakeScheme(&DS, spec, "Given");
  j->SetScheme(own.get());
  j->SetCheckFurnIntersection(false);
  j->Mount(DS.Model(), given.get());
  ASSERT_NE(j->FurnBlock(), nullptr);
  EXPECT_EQ(j->FurnBlock()->Name(), "Given");
  // 400 / 64 rounds to 6 steps of 32.
  EXPECT_EQ(Positions(*j, MainName), (std::vector<double>{50, 242, 434}));
  // Each additional fastener stands 20 from its main one: 50 + 20, 242 + 20 and, for the last,
  // inwards, 434 - 20.
  EXPECT_EQ(Positions(*j, SecondName), (std::vector<double>{70, 262, 414}));
  // An invalid scheme given stands back for the joint's own.
  given->SetName("");
  j->Mount(DS.Model(), given.get());
  EXPECT_EQ(j->FurnBlock()->Name(), "Confirmat");
  EXPECT_EQ(Positions(*j, MainName), (std::vector<double>{37, 453}));
}

TEST_F(JointMounting, IntersectingFastenersAreRemovedOnlyWhenChecked)
{
  // The additional fastener 2 mm beside each main one: their holes meet.
  TSchemeSpec spec = Fix(37, 37, {{0, 2}}, true);
  spec.AdditStep = 2;
  for (bool check : {false, true}) {
    // Removes the panels and block of the previous round. The joint that pointed to them was
    // already destroyed at the end of that round.
    DS.Model()->Clear();
    auto j = Joint(500);
    auto scheme = MakeScheme(&DS, spec);
    j->SetScheme(scheme.get());
    j->SetCheckFurnIntersection(check);
    j->Mount(DS.Model(), nullptr);
    // The joint passes its setting on to the scheme object itself. As both values are tried, no
    // default of the scheme could satisfy this check.
    EXPECT_EQ(scheme->CheckIntersection(), check);
    // Of each colliding pair the main fastener stays.
    EXPECT_EQ(Positions(*j, MainName), (std::vector<double>{37, 453})) << check;
    // Unchecked, the additional fasteners stand at 37 + 2 = 39 and 453 - 2 = 451; checked, both go
    // and the main row is untouched.
    EXPECT_EQ(Positions(*j, SecondName), check ? std::vector<double>{} : (std::vector<double>{39, 451})) << check;
  }
}

TEST_F(JointMounting, OfTwoStrangersTheLastOneStays)
{
  auto* block = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
  auto scheme = MakeScheme(&DS, Fix(37, 37));
  scheme->SetCheckIntersection(true);
  std::vector<TObject3D*> made;
  // Neither name belongs to the scheme's fastener, so there is no main one to prefer and the order
  // in the block decides: the earlier "Dowel" goes and "Pin" stays.
  for (const char* name : {"Dowel", "Pin"}) {
    auto* f = TObject3D::CreateOwned<TFastener>(block);
    f->SetName(name);
    // Both fasteners get the same hole at the same place, so the two overlap completely.
    THole* h = f->Holes().NewHole();
    h->SetDirection(TVector3d(0, 0, -1));
    h->SetRadius(4);
    h->SetDepth(10);
    f->MakeFromHoles();
    made.push_back(f);
  }
  RemoveIntersectingFasteners(block, scheme.get());
  ASSERT_EQ(block->Count(), 1);
  EXPECT_EQ(block->GetObjectByIndex(0)->Name(), "Pin");
}

TEST_F(JointMounting, PartsOfOneFastenerGoOnlyWhenAsked)
{
  for (bool inside : {false, true}) {
    DS.Model()->Clear();
    auto* block = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
    // The inner block stands for one fastener made of two parts. Their holes coincide, but both
    // parts belong to the same child of the outer block.
    auto* kit = TObject3D::CreateOwned<TFurnBlock>(block);
    for (int i = 0; i < 2; ++i) {
      auto* f = TObject3D::CreateOwned<TFastener>(kit);
      THole* h = f->Holes().NewHole();
      h->SetDirection(TVector3d(0, 0, -1));
      h->SetRadius(4);
      h->SetDepth(10);
      f->MakeFromHoles();
    }
    auto scheme = MakeScheme(&DS, Fix(37, 37));
    scheme->SetCheckIntersection(true);
    scheme->SetCheckIntersectionInsideFurn(inside);
    RemoveIntersectingFasteners(block, scheme.get());
    // By default the parts of one fastener may overlap and the kit stays. When the inner check is
    // on, the whole kit is removed and not just one of its parts, so the outer block ends up
    // empty.
    EXPECT_EQ(block->Count(), inside ? 0 : 1) << inside;
  }
}

TEST_F(JointMounting, MountAllRemountsEveryJointInOneUpdate)
{
  TFurnitureJointsList list;
  // Keeps the schemes alive for both MountAll calls, because the joints in the list were given
  // only raw pointers to them.
  std::vector<std::unique_ptr<TInstallationScheme>> schemes;
  for (double length : {500.0, 600.0}) {
    auto j = Joint(length);
    schemes.push_back(MakeScheme(&DS, Symmetric(itFix, 50, 3)));
    j->SetScheme(schemes.back().get());
    j->SetCheckFurnIntersection(false);
    list.Add(std::move(j));
  }
  list.MountAll(DS.Model());
  // The update opened for the whole list has to be closed again, or the model would stay in its
  // updating state.
  EXPECT_FALSE(DS.Model()->IsUpdating());
  EXPECT_EQ(Positions(*list[0], MainName), (std::vector<double>{50, 250, 450}));
  EXPECT_EQ(Positions(*list[1], MainName), (std::vector<double>{50, 300, 550}));
  EXPECT_EQ(list[0]->FurnBlock()->Owner(), DS.Model());
  // Mounting again replaces each block.
  TFurnBlock* before = list[1]->FurnBlock();
  list.MountAll(DS.Model());
  EXPECT_NE(list[1]->FurnBlock(), nullptr);
  // Two blocks after the second mounting, and not four, show that the old ones were taken out of
  // the model.
  int blocks = 0;
  for (int i = 0; i < DS.Model()->Count(); ++i)
    blocks += DS.Model()->GetObjectByIndex(i)->Is<TFurnBlock>();
  EXPECT_EQ(blocks, 2);
  (void)before;
}

TEST_F(JointMounting, MountAllEndsItsUpdateWhenAJointFails)
{
  // The joint's old fastener is the block that holds both panels: reusing it for the
  // new block inside it is refused, and the mounting fails half way.
  auto j = Joint(500);
  auto* holder = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
  // The holder bears the name of the scheme's fastener, so the search for an old fastener to reuse
  // picks it.
  holder->SetName("Dowel");
  j->Panel1()->SetOwner(holder);
  j->Panel2()->SetOwner(holder);
  auto scheme = MakeScheme(&DS, Fix(37, 37));
  auto dowel = std::make_unique<TFurnitureInfo>(&DS);
  dowel->SetFileName("no-such-folder/dowel.frw");
  dowel->SetName("Dowel");
  scheme->SetFurn(std::move(dowel));
  j->SetScheme(scheme.get());
  // Done before the joint is moved into the list, after which j is empty.
  j->FurnitureList().Add(holder);
  TFurnitureJointsList list;
  list.Add(std::move(j));
  EXPECT_THROW(list.MountAll(DS.Model()), E3DError);
  // The exception must pass through MountAll without leaving the model updating, and the holder
  // must still have its old owner.
  EXPECT_FALSE(DS.Model()->IsUpdating());
  EXPECT_EQ(holder->Owner(), DS.Model());
}

TEST_F(JointMounting, RebuiltJointGathersItsFastenersIntoABlock)
{
  auto probe = Joint(500);
  auto scheme = MakeScheme(&DS, Fix(37, 37));
  probe->SetScheme(scheme.get());
  probe->SetCheckFurnIntersection(false);
  probe->Mount(DS.Model(), nullptr);
  // The fasteners of the mounted block, taken out as an older elastic block keeps them.
  TList3D fasteners;
  TFurnBlock* old = probe->FurnBlock();
  // Ends only because each fastener found leaves the block in the loop body; without the change of
  // owner the same one would be found again.
  while (TObject3D* f = old->FindChild(&TFastener::ClassInfo, false)) {
    // The transformation is converted from the old block to the model before the owner changes, so
    // the fastener keeps its place in space.
    f->ReTransform(old, DS.Model());
    f->SetOwner(DS.Model());
    fasteners.Add(f);
  }
  ASSERT_EQ(fasteners.Count(), 2);
  const std::vector<double> before{37, 453};
  // Passing existing fasteners marks the joint as one being updated. MakeBlock then gathers these
  // very objects into a new block instead of laying out a row from the scheme.
  TFurnitureJoint rebuilt(probe->Panel1(), probe->Panel2(), fasteners);
  EXPECT_TRUE(rebuilt.UpdatingOldJoints());
  rebuilt.SetScheme(scheme.get());
  rebuilt.MakeBlock();
  TFurnBlock* block = rebuilt.FurnBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->DatumMode(), fdmJoint);
  // Unlike a mounted block, a gathered one has a joint length of 0; the length of 500 is found in
  // its joint data and its marker.
  EXPECT_DOUBLE_EQ(block->JointLength(), 0);
  EXPECT_EQ(block->Owner(), DS.Model());
  EXPECT_EQ(fasteners[0]->Owner(), block);
  EXPECT_EQ(fasteners[1]->Owner(), block);
  EXPECT_EQ(Positions(rebuilt, MainName), before);
  const TBaseFurnJointData data(&DS, block->JointData());
  EXPECT_NEAR(std::fabs(data.Size().z), 500, Tol);
  auto* marker = dynamic_cast<TModelLimits*>(block->FindChild(&TModelLimits::ClassInfo, false));
  ASSERT_NE(marker, nullptr);
  EXPECT_NEAR(marker->LimitSize().z, 500, Tol);
}

} // namespace
