// The "Elastic" section of a block: the keys the transformer writes, those it keeps,
// and the sizes a block accepts for a request.
#include "editors3d/elastic/ElasticBlock.h"
#include "editors3d/elastic/ParametricScheme.h"
#include "editors3d/tests/ElasticTestSupport.h"

#include "kernel3d/Undo3D.h"
#include "persistence/GeometryStore.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace ElasticTest;

// Checks how TElasticBlockTransformer keeps its settings in the "Elastic" section of a block and
// how its static questions about size and ownership read them back. The tests fill a transformer,
// call SaveTo on the fixture's block, and then look either at the raw nodes or at a second
// transformer filled by LoadFrom. The size functions take just the block and a request, so a
// setting counts for them once it has been saved.
std::vector<std::string> KeyNames(TXBSNode* Node)
{
  std::vector<std::string> names;
  for (int i = 0; i < Node->Count(); ++i)
    names.push_back(Node->GetNode(i)->GetName());
  return names;
}

class ElasticSection : public ElasticFixture {
protected:
  void SetUp() override
  {
    // The model owns the block, so the fixture keeps a plain pointer and frees nothing.
    Block = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
    NewPanel(Block, 800, 700);
    // Built once the panel is inside, because the size tests count on an area of 800 x 700 x 16,
    // the last number being the default panel thickness.
    Block->Build();
  }
  // The true creates a missing section, so merely calling this turns the block into an elastic one
  // for IsElasticBlock.
  TXBSNode* Section() { return Block->ParamSectionNode("Elastic", true); }

  TFurnBlock* Block = nullptr;
};

TEST_F(ElasticSection, KeysAreWrittenInTheirOrderAndZeroesLeftOut)
{
  TElasticBlockTransformer t;
  t.AddPlane(0, 100);
  t.AddPlane(2, 5)->Weight = 3;
  t.SetAreaMin(TVector3d(300, 0, 0));
  t.SetAreaStep(TVector3d(0, 32, 0));
  t.AreaSteps(0) = {16, 32};
  t.SetAxisInverted(1, true);
  t.SetScheme(std::make_unique<TParametricScheme>());
  t.SaveTo(Block);
  TXBSNode* s = Section();
  // AreaMax is missing from the list because it was never set and zero vectors get no key.
  EXPECT_EQ(KeyNames(s), (std::vector<std::string>{"Scheme", "Planes", "AreaMin", "AreaStep", "Inverted"}));
  TXBSNode* planes = s->FindNode("Planes");
  ASSERT_EQ(planes->Count(), 2);
  // The integer writer leaves out axis 0.
  EXPECT_EQ(planes->GetNode(0)->FindNode("Axis"), nullptr);
  EXPECT_EQ(planes->GetNode(1)->ReadInteger("Axis"), 2);
  // Axis 1 alone gives 2, the value of bit 1.
  EXPECT_EQ(s->ReadInteger("Inverted"), 2);
  TXBSNode* x = s->FindNode("AreaStep")->FindNode("x");
  // The list of steps for x lives inside the AreaStep node, next to the single step of y.
  ASSERT_EQ(x->Count(), 2);
  EXPECT_DOUBLE_EQ(x->GetNode(1)->GetAsFloat(), 32);

  TElasticBlockTransformer back;
  ASSERT_TRUE(back.LoadFrom(Block));
  ASSERT_EQ(back.PlaneCount(), 2);
  EXPECT_EQ(back.Planes(0)->Axis, 0);
  EXPECT_DOUBLE_EQ(back.Planes(0)->Position, 100);
  EXPECT_DOUBLE_EQ(back.Planes(1)->Weight, 3);
  ExpectNear(back.AreaMin(), TVector3d(300, 0, 0));
  ExpectNear(back.AreaStep(), TVector3d(0, 32, 0));
  EXPECT_EQ(back.AreaSteps(0), (std::vector<double>{16, 32}));
  // The single step and the list are separate settings: y has a step of 32 and still an empty
  // list.
  EXPECT_TRUE(back.AreaSteps(1).empty());
  EXPECT_TRUE(back.AxisInverted(1));
  EXPECT_FALSE(back.AxisInverted(0));
  EXPECT_NE(back.Scheme(), nullptr);
  // Axes run from 0 to 2; anything past them throws instead of reading as not inverted.
  EXPECT_THROW(back.AxisInverted(3), std::out_of_range);
}

TEST_F(ElasticSection, PlanesAreAlwaysWrittenInvertedOnlyWhenSet)
{
  TElasticBlockTransformer t;
  t.SaveTo(Block);
  // Even without a plane the section now has a child, unlike the bare section that LoadFrom
  // refuses.
  EXPECT_EQ(KeyNames(Section()), (std::vector<std::string>{"Planes"}));
}

TEST_F(ElasticSection, KeysOfOtherServicesSurviveASave)
{
  TXBSNode* s = Section();
  WriteVectorToXBSChild(*s, "OffsetMin", TVector3d(1, 2, 3));
  WriteVectorToXBSChild(*s, "OffsetMax", TVector3d(4, 5, 6));
  WriteVectorToXBSChild(*s, "Area", TVector3d(800, 700, 16));
  WriteVectorToXBSChild(*s, "AreaMax", TVector3d(2000, 0, 0));
  s->NodeNew("Planes")->NodeNew("Plane")->WriteFloat("Pos", 7);
  TElasticBlockTransformer t;
  // Loading has to come before saving: SaveTo replaces Planes, so the plane at 7 survives only by
  // passing through the transformer.
  ASSERT_TRUE(t.LoadFrom(Block));
  t.AddPlane(1, 50);
  t.SetAreaMax(ZeroVector);
  t.SaveTo(Block);
  s = Section();
  ExpectNear(ReadVectorFromXBSChild(s, "OffsetMin"), TVector3d(1, 2, 3));
  ExpectNear(ReadVectorFromXBSChild(s, "OffsetMax"), TVector3d(4, 5, 6));
  ExpectNear(ReadVectorFromXBSChild(s, "Area"), TVector3d(800, 700, 16));
  // The owned keys are replaced, not doubled; a limit set to zero goes.
  EXPECT_EQ(s->FindNode("AreaMax"), nullptr);
  int planes = 0;
  // FindNode would show one match at most, so doubled keys come to light only by counting the
  // names.
  for (const std::string& n : KeyNames(s))
    planes += n == "Planes";
  EXPECT_EQ(planes, 1);
  // One plane loaded from the section plus the one added here.
  EXPECT_EQ(s->FindNode("Planes")->Count(), 2);
}

TEST_F(ElasticSection, LoadingWithoutSectionOrFromNothingIsFalse)
{
  TElasticBlockTransformer t;
  EXPECT_FALSE(t.LoadFrom(static_cast<TObject3D*>(Block)));
  // LoadFrom is overloaded for objects and nodes, and the cast picks the node version for the
  // null.
  EXPECT_FALSE(t.LoadFrom(static_cast<TXBSNode*>(nullptr)));
  Section();
  EXPECT_FALSE(t.LoadFrom(Block)); // present but empty
  EXPECT_TRUE(TElasticBlockTransformer::IsElasticBlock(Block));
  EXPECT_FALSE(TElasticBlockTransformer::IsElasticBlock(Block->GetObjectByIndex(0)));
}

TEST_F(ElasticSection, MinimumSizeIsTheZeroVector)
{
  TElasticBlockTransformer t;
  t.AddPlane(0, 10);
  ExpectNear(t.ComputeMinimumSize(), ZeroVector);
}

TEST_F(ElasticSection, QuestionsAboutBlocks)
{
  TElasticBlockTransformer t;
  t.AddPlane(2, 5);
  t.SaveTo(Block);
  auto* inner = TObject3D::CreateOwned<TFurnBlock>(Block);
  TFurnPanel* p = NewPanel(inner, 100, 100);
  EXPECT_TRUE(TElasticBlockTransformer::IsElasticAlongAxis(Block, 2));
  EXPECT_FALSE(TElasticBlockTransformer::IsElasticAlongAxis(Block, 0));
  EXPECT_FALSE(TElasticBlockTransformer::IsParamtericBlock(Block));
  // The inner block has no section of its own, so the search passes over it and goes on upwards.
  EXPECT_EQ(TElasticBlockTransformer::FindElasticOwner(p), Block);
  // The search starts above the object asked about, so an elastic block is not its own owner.
  EXPECT_EQ(TElasticBlockTransformer::FindElasticOwner(Block), nullptr);
  EXPECT_EQ(TElasticBlockTransformer::FindCommonElasticOwner(p, inner), Block);
  // The model lies above the block, so no elastic block holds both objects.
  EXPECT_EQ(TElasticBlockTransformer::FindCommonElasticOwner(p, DS.Model()), nullptr);
}

TEST_F(ElasticSection, RemovingElasticDataIsOneUndoStep)
{
  TElasticBlockTransformer t;
  t.SaveTo(Block);
  auto* inner = TObject3D::CreateOwned<TFurnBlock>(Block);
  t.SaveTo(inner);
  // Created after the saves, so the removal is the only step it can hold.
  TUndo3D undo(&DS);
  TElasticBlockTransformer::RemoveElasticData(Block, &undo, true);
  EXPECT_FALSE(TElasticBlockTransformer::IsElasticBlock(Block));
  EXPECT_FALSE(TElasticBlockTransformer::IsElasticBlock(inner));
  EXPECT_EQ(undo.UCount(), 1);
  undo.Undo();
  // The block is looked up through the model again, so the check does not rely on undo bringing
  // back the same object.
  EXPECT_TRUE(TElasticBlockTransformer::IsElasticBlock(DS.Model()->GetObjectByIndex(0)));
}

// ---- the size a block takes for a request ----

struct TCorrectCase {
  // All values are along x; a zero Step, Min or Max means that the setting is absent.
  double Request, Step, Min, Max, Expected;
};

TEST_F(ElasticSection, RequestsAreRoundedDownToTheStepAndClamped)
{
  // The block's area along x is 800.
  const TCorrectCase cases[] = {
    {1030, 100, 0, 0, 1000}, {750, 100, 0, 0, 700},  {1030, 0, 0, 0, 1030},  {800, 100, 0, 0, 800},
    {-1030, 100, 0, 0, -1000}, {500, 0, 600, 0, 600}, {1500, 0, 0, 1200, 1200}, {-500, 0, 600, 0, 600},
  };
  // The negative cases show that the size is rounded, not the signed number: -1030 gives -1000 and
  // not -1100. The clamp yields the limit as it is, so -500 under a minimum of 600 becomes 600.
  for (const TCorrectCase& c : cases) {
    // A fresh transformer saved over the old keys leaves no limit behind from the case before.
    TElasticBlockTransformer t;
    // Without a plane on x the request would be ignored and the area kept.
    t.AddPlane(0, 400);
    t.SetAreaStep(TVector3d(c.Step, 0, 0));
    t.SetAreaMin(TVector3d(c.Min, 0, 0));
    t.SetAreaMax(TVector3d(c.Max, 0, 0));
    t.SaveTo(Block);
    EXPECT_NEAR(TElasticBlockTransformer::GetCorrectSize(Block, TVector3d(c.Request, 700, 16)).x, c.Expected, Tol)
      << c.Request << " step " << c.Step;
  }
}

TEST_F(ElasticSection, AxisWithoutPlanesKeepsTheAreaWithTheRequestsSign)
{
  TElasticBlockTransformer t;
  t.AddPlane(0, 400);
  t.SaveTo(Block);
  const TVector3d r = TElasticBlockTransformer::GetCorrectSize(Block, TVector3d(900, -300, 0));
  EXPECT_NEAR(r.x, 900, Tol);
  // No plane on y, so 300 is dropped for the area's 700 and just the minus sign is kept.
  EXPECT_NEAR(r.y, -700, Tol);
  // A request of zero has no sign to pass on, so the result is zero and not the depth of 16.
  EXPECT_NEAR(r.z, 0, Tol);
  EXPECT_TRUE(TElasticBlockTransformer::CheckSizeConstraints(Block, TVector3d(900, 5, 5)));
  // Without a section the request stands.
  ExpectNear(TElasticBlockTransformer::GetCorrectSize(Block->GetObjectByIndex(0), TVector3d(1, 2, 3)),
             TVector3d(1, 2, 3));
}

TEST_F(ElasticSection, LimitsFollowTheGrowthSinceTheyWereRecorded)
{
  TElasticBlockTransformer t;
  t.AddPlane(0, 400);
  t.SetAreaMin(TVector3d(600, 0, 0));
  t.SaveTo(Block);
  // Recorded at 700 wide, the block is 800 now: the minimum is 700.
  WriteVectorToXBSChild(*Section(), "Area", TVector3d(700, 700, 16));
  // The growth of 800 - 700 = 100 is added to the recorded minimum of 600, which lifts the request
  // of 650 to 700.
  EXPECT_NEAR(TElasticBlockTransformer::GetCorrectSize(Block, TVector3d(650, 700, 16)).x, 700, Tol);
  TVector3d mn, mx;
  TElasticBlockTransformer::CalcSizeConstraints(Block, mn, mx);
  ExpectNear(mn, TVector3d(700, 0, 0));
  // A limit that is not set stays zero; adding the growth of 100 to it would invent a maximum.
  ExpectNear(mx, ZeroVector);
  EXPECT_FALSE(TElasticBlockTransformer::CheckSizeConstraints(Block, TVector3d(650, 700, 16)));
}

TEST_F(ElasticSection, AreaAndCornerComeFromTheSizeBox)
{
  auto* limits = TObject3D::CreateOwned<TModelLimits>(Block);
  limits->SetLimitSize(TVector3d(900, 720, 560));
  limits->SetPosition(TVector3d(-10, -20, -30));
  limits->Build();
  Block->Build();
  // The size box decides alone: the panel of 800 x 700 x 16 is still in the block.
  ExpectNear(TElasticBlockTransformer::CalcBlockArea(Block), TVector3d(900, 720, 560));
  ExpectNear(TElasticBlockTransformer::CalcBlockCorner(Block), limits->ObjectToLocal(limits->GMin()));
  limits->SetDatumMode(fdmParallelFaces);
  limits->SetLDistance(42);
  // In this mode the depth comes from the distance of 42 instead of the 560 set before, and
  // without another Build.
  EXPECT_NEAR(TElasticBlockTransformer::CalcBlockArea(Block).z, 42, Tol);
  EXPECT_NEAR(TElasticBlockTransformer::CalcBlockBox(Block).Max.z, 42, Tol);
  // The corner's z is now 0, no longer following the box placed at -30.
  EXPECT_NEAR(TElasticBlockTransformer::CalcBlockCorner(Block).z, 0, Tol);
}

} // namespace
