// The driver of elastic stretching: which objects the walk offers to the adapters, the
// order of the adapter classes, the rebuild of boolean operations, the result of the
// preparation, and the simple adapters of lines and whole objects.
#include "editors3d/elastic/ElasticTransformer.h"

#include "editors3d/elastic/BlockElastic.h"
#include "editors3d/elastic/ContourElastic.h"
#include "editors3d/tests/ElasticTestSupport.h"
#include "kernel3d/CSG.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/Undo3D.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace ElasticTest;

// Takes TElasticTransformer through its cycle: Prepare walks the objects and collects adapters for
// those a front-view box concerns, Move hands them the displacement, and Apply writes it into the
// objects. Which adapter gets an object depends on how much of it lies in the box and on the order
// of the registered classes, so many tests add a far-away child to keep an owner from being caught
// whole. The fixture owns the camera, since Prepare takes a bare pointer to it.
class ElasticStretch : public ElasticFixture {
protected:
  TLine3D* NewLine(T3DObjectList* Owner, const TVector3d& A, const TVector3d& B)
  {
    auto* l = TObject3D::CreateOwned<TLine3D>(Owner);
    l->SetPos1(A);
    l->SetPos2(B);
    l->Build();
    return l;
  }
  // The adapters of a front-view stretching with the box from A to B.
  bool Prepare(TElasticTransformer& T, const TVector3d& A, const TVector3d& B, bool SelectedOnly = false)
  {
    // Assigning a new camera frees the one before, so a transformer should be done with its work
    // before the next one is prepared through this helper.
    Cam = FrontCamera();
    return T.Prepare(DS.Model(), Cam.get(), A, B, SelectedOnly);
  }
  // True if the first adapter found for Obj is a T or derived from it. False also covers an object
  // without an adapter, so use ContainsObj to check that something was left out.
  template <class T>
  static bool Took(const TElasticTransformer& Tr, const TObject3D* Obj)
  {
    for (int i = 0; i < Tr.Objs().Count(); ++i)
      if (Tr.Objs().Items(i)->Obj() == Obj)
        return dynamic_cast<T*>(Tr.Objs().Items(i)) != nullptr;
    return false;
  }

  std::unique_ptr<TCamera3D> Cam;
};

TEST_F(ElasticStretch, FrontCameraLooksAlongMinusZ)
{
  auto c = FrontCamera();
  ExpectNear(c->ViewDirection(), TVector3d(0, 0, -1));
  ExpectNear(c->UpDirection(), YAxis);
  ExpectNear(c->RightDirection(), XAxis);
}

TEST_F(ElasticStretch, LineEndsInsideFollowTheDisplacement)
{
  TLine3D* l = NewLine(DS.Model(), TVector3d(0, 0, 0), TVector3d(100, 0, 0));
  TElasticTransformer t(true);
  // The box starts at x = 50, so it holds the end at 100 and not the one at 0.
  ASSERT_TRUE(Prepare(t, TVector3d(50, -10, -10), TVector3d(150, 10, 10)));
  t.Move(TVector3d(0, 30, 0));
  TUndo3D undo(&DS);
  t.Apply(&undo, nullptr);
  ExpectNear(l->Pos1(), TVector3d(0, 0, 0));
  ExpectNear(l->Pos2(), TVector3d(100, 30, 0));
  // Apply drops the adapters, so another stretching needs a new Prepare.
  EXPECT_EQ(t.Objs().Count(), 0);
  ASSERT_EQ(undo.UCount(), 1);
  EXPECT_EQ(undo.Last()->Name(), "Резиновая нить");
  undo.Undo();
  // Undo may put another object in the line's place, so it is fetched from the model instead of
  // through l.
  ExpectNear(static_cast<TLine3D*>(DS.Model()->GetObjectByIndex(0))->Pos2(), TVector3d(100, 0, 0));
}

TEST_F(ElasticStretch, LineUnderATurnedOwnerMovesByExactlyTheDisplacement)
{
  auto* owner = TObject3D::CreateOwned<T3DObjectList>(DS.Model());
  owner->SetPosition(TVector3d(200, 50, -30));
  owner->Rotate(TVector3d(1, 2, 3).NormalizeVec(), 0.7);
  TLine3D* l = NewLine(owner, TVector3d(5, 5, 5), TVector3d(40, -10, 20));
  // The ends are recorded in global coordinates, because the displacement is global while Pos1 and
  // Pos2 are relative to the turned owner.
  const TVector3d g1 = l->ObjectToGlobal(l->Pos1()), g2 = l->ObjectToGlobal(l->Pos2());
  // A big box holds the line but not the whole owner: its other child stays outside.
  NewLine(owner, TVector3d(-5000, 0, 0), TVector3d(-5001, 0, 0));
  TElasticTransformer t(true);
  ASSERT_TRUE(Prepare(t, TVector3d(0, -500, -500), TVector3d(600, 600, 500)));
  // Wholly inside: the moving adapter comes first.
  ASSERT_TRUE(Took<TMovingElasticObject>(t, l));
  // The 21 lies along the viewing direction, which shows that the displacement is not flattened
  // onto the screen plane.
  const TVector3d d(13, -7, 21);
  t.Move(d);
  t.Apply(nullptr, nullptr);
  ExpectNear(l->ObjectToGlobal(l->Pos1()), g1 + d);
  ExpectNear(l->ObjectToGlobal(l->Pos2()), g2 + d);
  // The line's own adapter does the same.
  TLine3DElasticObject own(l);
  const TElasticRect rect(Cam.get(), TVector3d(0, -500, -500), TVector3d(600, 600, 500));
  // The walk gave this line to the moving adapter, so its own adapter is driven by hand here.
  // Accept comes first, as it is the call that shows the adapter the box.
  ASSERT_TRUE(own.Accept(l, rect));
  own.Move(d);
  own.Apply(nullptr, nullptr);
  // The second displacement adds to the first, hence twice d from the recorded ends.
  ExpectNear(l->ObjectToGlobal(l->Pos1()), g1 + d * 2);
  ExpectNear(l->ObjectToGlobal(l->Pos2()), g2 + d * 2);
}

TEST_F(ElasticStretch, SelectedOnlyStretchesASelectedChildOfAnUnselectedBlock)
{
  auto* block = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
  TLine3D* picked = NewLine(block, TVector3d(0, 0, 0), TVector3d(100, 0, 0));
  TLine3D* other = NewLine(block, TVector3d(0, 20, 0), TVector3d(100, 20, 0));
  // Lies outside the box, so the block is not caught whole and its children are looked at one by
  // one.
  NewLine(block, TVector3d(-500, 0, 0), TVector3d(-600, 0, 0));
  picked->SetSelected(true);
  TElasticTransformer t(true);
  ASSERT_TRUE(Prepare(t, TVector3d(50, -10, -10), TVector3d(150, 30, 10), true));
  EXPECT_TRUE(Took<TLine3DElasticObject>(t, picked));
  // This line crosses the box just as the picked one does; only the missing selection keeps it
  // out.
  EXPECT_FALSE(t.Objs().ContainsObj(other));
  EXPECT_FALSE(t.Objs().ContainsObj(block));
  t.Move(TVector3d(10, 0, 0));
  t.Apply(nullptr, nullptr);
  EXPECT_NEAR(picked->Pos2().x, 110, Tol);
  EXPECT_NEAR(other->Pos2().x, 100, Tol);
}

TEST_F(ElasticStretch, AnAssemblyIsNeverEnteredADerivedClassIs)
{
  // Both assemblies get matching lines, 20 apart in y, so the difference in outcome comes from
  // their class alone.
  auto* plain = TObject3D::CreateOwned<TFurnAsm>(DS.Model());
  auto* kit = TObject3D::CreateOwned<TAsmKit>(DS.Model());
  TLine3D* inPlain = NewLine(plain, TVector3d(0, 0, 0), TVector3d(100, 0, 0));
  TLine3D* inKit = NewLine(kit, TVector3d(0, 20, 0), TVector3d(100, 20, 0));
  // Reaching far out of the box, so that neither assembly is caught whole.
  NewLine(plain, TVector3d(-900, 0, 0), TVector3d(-800, 0, 0));
  NewLine(kit, TVector3d(-900, 0, 0), TVector3d(-800, 0, 0));
  TElasticTransformer t(true);
  ASSERT_TRUE(Prepare(t, TVector3d(50, -10, -10), TVector3d(150, 30, 10)));
  EXPECT_FALSE(t.Objs().ContainsObj(inPlain));
  EXPECT_TRUE(Took<TLine3DElasticObject>(t, inKit));
}

TEST_F(ElasticStretch, WhollyCaughtObjectsAreMovedBeforeOtherAdaptersSeeThem)
{
  TFurnPanel* panel = NewPanel(DS.Model(), 100, 50);
  auto* block = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
  block->SetPosition(TVector3d(200, 0, 0));
  // Makes the block elastic, so that an adapter for elastic blocks would have a reason to claim it
  // too.
  block->ParamSectionNode("Elastic", true)->NodeNew("Planes");
  NewPanel(block, 100, 50);
  block->Build();
  auto* contour = TObject3D::CreateOwned<TContour3D>(DS.Model());
  contour->Contour().AddRectangle(400, 0, 450, 40);
  contour->Build();
  TElasticTransformer t(true);
  // The box spans x from -10 to 500 and holds the panel up to 100, the block from 200 to 300 and
  // the contour from 400 to 450.
  ASSERT_TRUE(Prepare(t, TVector3d(-10, -10, -100), TVector3d(500, 100, 100)));
  EXPECT_TRUE(Took<TMovingElasticObject>(t, panel));
  EXPECT_TRUE(Took<TMovingElasticObject>(t, block));
  EXPECT_TRUE(Took<TMovingElasticObject>(t, contour));
  t.Move(TVector3d(0, 0, 5));
  t.Apply(nullptr, nullptr);
  EXPECT_NEAR(panel->Position().z, 5, Tol);
  EXPECT_NEAR(block->Position().z, 5, Tol);
  // Partly inside, the panel goes to its own adapter.
  TElasticTransformer part(true);
  // The box now begins at x = 50 and cuts the panel, which reaches from 0 to 100.
  ASSERT_TRUE(Prepare(part, TVector3d(50, -10, -100), TVector3d(500, 100, 100)));
  EXPECT_TRUE(Took<TPanelElasticObject>(part, panel));
}

TEST_F(ElasticStretch, ABooleanOperationIsRebuiltAfterItsOperands)
{
  auto* csg = TObject3D::CreateOwned<TCSGOperation>(DS.Model());
  TFurnPanel* a = NewPanel(csg, 100, 50);
  // Out of the box, so the operation is not caught whole and moved as one object.
  NewPanel(csg, 300, 50)->SetPosition(TVector3d(-1000, 0, 0));
  TElasticTransformer t(true);
  ASSERT_TRUE(Prepare(t, TVector3d(50, -10, -100), TVector3d(500, 100, 100)));
  ASSERT_EQ(t.Objs().Count(), 2);
  EXPECT_EQ(t.Objs().Items(0)->Obj(), a);
  // The operation stands behind its operand in the list, so a pass in list order changes the
  // operand before the result is rebuilt.
  EXPECT_EQ(t.Objs().Items(1)->Obj(), csg);
  EXPECT_NE(dynamic_cast<TCSGElasticObject*>(t.Objs().Items(1)), nullptr);
}

TEST_F(ElasticStretch, OnlyAnimationOrBooleanAdaptersMakePrepareFalse)
{
  auto* csg = TObject3D::CreateOwned<TCSGOperation>(DS.Model());
  NewPanel(csg, 100, 50)->SetPosition(TVector3d(-1000, 0, 0));
  TElasticTransformer t(true);
  // The only panel ends at x = -900, far from the box. The operation still gets an adapter, so a
  // false result does not mean an empty list.
  EXPECT_FALSE(Prepare(t, TVector3d(500, -10, -100), TVector3d(600, 100, 100)));
  ASSERT_EQ(t.Objs().Count(), 1);
  EXPECT_NE(dynamic_cast<TCSGElasticObject*>(t.Objs().Items(0)), nullptr);

  // The root's own opening.
  auto* root = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
  // The axis at x = 550 lies in the box from 500 to 600, while the panel from 0 to 100 does not.
  root->Animation()->SetAnimType(fatRotation);
  root->Animation()->SetAxisStart(TVector3d(550, 0, 0));
  root->Animation()->SetAxisEnd(TVector3d(550, 50, 0));
  NewPanel(root, 100, 50);
  TElasticTransformer r(true);
  Cam = FrontCamera();
  // Called directly because the fixture's helper starts at the model, and here the walk must start
  // at the block itself.
  EXPECT_FALSE(r.Prepare(root, Cam.get(), TVector3d(500, -10, -100), TVector3d(600, 100, 100), false));
  ASSERT_EQ(r.Objs().Count(), 1);
  EXPECT_NE(dynamic_cast<TAnimationElasticObject*>(r.Objs().Items(0)), nullptr);
  r.Move(TVector3d(20, 0, 0));
  r.Apply(nullptr, nullptr);
  // The adapter works in spite of the false result: 550 + 20 = 570.
  ExpectNear(root->Animation()->AxisEnd(), TVector3d(570, 50, 0));
}

TEST_F(ElasticStretch, HiddenObjectsAndInvisibleLayersAreLeftOut)
{
  TLine3D* hidden = NewLine(DS.Model(), TVector3d(0, 0, 0), TVector3d(100, 0, 0));
  hidden->SetVisible(false);
  // The constructor's flag decides about hidden objects: false leaves them out, true lets them be
  // stretched.
  TElasticTransformer keep(false);
  EXPECT_FALSE(Prepare(keep, TVector3d(50, -10, -10), TVector3d(150, 10, 10)));
  TElasticTransformer all(true);
  EXPECT_TRUE(Prepare(all, TVector3d(50, -10, -10), TVector3d(150, 10, 10)));
}

// An adapter that takes everything, to see where the registry asks it.
class TGreedyElastic : public TElasticObject {
public:
  using TElasticObject::TElasticObject;
  // Ignores the box, so whichever objects reach this adapter are taken and the classes behind it
  // never see them.
  bool Accept(TObject3D*, const TElasticRect&) override { return true; }
  void Draw(TRenderer*) override {}
  void Move(const TVector3d&) override {}
  void Apply(TUndo3D*, IActionNotificationWindow*) override {}
};

TEST_F(ElasticStretch, ARegisteredEditorIsAskedFirst)
{
  TElasticTransformer t(true);
  EXPECT_EQ(t.Classes().front().Name, "TJointElasticObject");
  // The number of built-in adapter classes is pinned, so adding or removing one means changing it
  // here.
  ASSERT_EQ(t.Classes().size(), 13u);
  // Registered before Prepare, which is where the classes are asked.
  t.RegistryEditor(ElasticClassOf<TGreedyElastic>("TGreedyElastic"));
  EXPECT_EQ(t.Classes().front().Name, "TGreedyElastic");
  TLine3D* l = NewLine(DS.Model(), TVector3d(0, 0, 0), TVector3d(100, 0, 0));
  // The line lies wholly inside, so without the new class the moving adapter would have taken it.
  ASSERT_TRUE(Prepare(t, TVector3d(-10, -10, -10), TVector3d(150, 10, 10)));
  EXPECT_TRUE(Took<TGreedyElastic>(t, l));
}

TEST_F(ElasticStretch, ADimensionKeepsItsLengthConsistent)
{
  auto* s = TObject3D::CreateOwned<TSize3D>(DS.Model());
  s->SetSize(100);
  s->SetLength(20);
  s->Build();
  TElasticTransformer t(true);
  // The dimension runs from x = 0 to 100 and the box catches just the far end, so a move of 50
  // makes the size 150 and leaves the position alone.
  ASSERT_TRUE(Prepare(t, TVector3d(50, -10, -10), TVector3d(150, 10, 10)));
  t.Move(TVector3d(50, 0, 0));
  t.Apply(nullptr, nullptr);
  EXPECT_NEAR(s->Size(), 150, Tol);
  ExpectNear(s->Position(), ZeroVector);
  // Both ends inside: moved, not resized.
  TElasticTransformer m(true);
  // The box now reaches to 200, past the new end at 150.
  ASSERT_TRUE(Prepare(m, TVector3d(-10, -10, -10), TVector3d(200, 10, 10)));
  m.Move(TVector3d(0, 40, 0));
  m.Apply(nullptr, nullptr);
  EXPECT_NEAR(s->Size(), 150, Tol);
  ExpectNear(s->Position(), TVector3d(0, 40, 0));
}

} // namespace
