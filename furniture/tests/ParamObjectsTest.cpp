// Model objects that follow anchors: the panel's outline and position, the fitting a
// hand move lets go of, the container's grid of clones and its refusal of a managed
// object of the wrong class, the panel's stored form and the class registry rows.
#include "furniture/ModelFile.h"
#include "furniture/ParamObjects.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "furniture/tests/ParamItemTestSupport.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectClone3D.h"
#include "persistence/Stream.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ParamItemTest;

// Fixture shared by the panel, fitting, line and container tests. Each test gets a fresh designer
// with one plain target in its model. It makes an object with Panel or CreateOwned, hangs anchors
// on the target's point edges with AnchorAt, calls Build and compares positions or outlines. The
// tests hold objects made by CreateOwned as raw pointers and do not delete them; those made by
// Create stay in the test's own local.
class ParamObjectsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // gtest calls SetUp before each test, so this registration has to bear being repeated within
    // one process.
    RegisterFurnitureClasses();
    // Made before anything else so that it takes index 0 of the model; the model file test asserts
    // that place.
    Target = TObject3D::CreateOwned<TObject3D>(DS.Model());
  }

  // An anchor on a new point edge of the target at P (global: the target is unmoved).
  void AnchorAt(TParamAnchor& Anchor, const TVector3d& P)
  {
    // Each call adds an edge of its own, so several anchors can share the one target and still
    // name different points.
    Target->Edges()->AddPoint(P);
    Anchor.SetObj(Target);
    // The edge just added is the last one: the third anchor of a test gets edge index 2.
    Anchor.SetEdgeIndex(Target->Edges()->Count() - 1);
    Anchor.SetPointIndex(0);
    // A fatal assertion in a helper leaves the helper alone; the calling test still runs on after
    // a failure here.
    ASSERT_TRUE(Anchor.Valid());
  }

  // A 400 x 700 panel, 16 thick, its corner at (100, 50, 20).
  TParamFurnPanel* Panel()
  {
    auto* p = TObject3D::CreateOwned<TParamFurnPanel>(DS.Model());
    p->SetThickness(16);
    p->MakeRectangleContour(T2DPoint(0, 0), T2DPoint(400, 700));
    // Placed before a test attaches anchors, because a later SetPosition would let go of the
    // position anchor.
    p->SetPosition(TVector3d(100, 50, 20));
    // Takes the stored rectangle from the contour, so the contour must exist by now. The rectangle
    // becomes (0, 0) to (400, 700) and supplies the sides that have no anchor.
    p->GetRectFromPanel();
    return p;
  }

  TDesigner3D DS{nullptr};
  // Not owned here: the object belongs to the model of DS. A test that frees it sets the pointer
  // to null.
  TObject3D* Target = nullptr;
};

TEST_F(ParamObjectsTest, PanelBetweenLeftAndRightAnchorsInsetByTheOffsets)
{
  TParamFurnPanel* panel = Panel();
  // The arguments run left, bottom, right, top, so the insets are 5, 3, 7 and 4.
  panel->SetPanelOffset(T2DRect::Create(5, 3, 7, 4));
  AnchorAt(panel->AnchorLeft(), TVector3d(150, 0, 0));
  AnchorAt(panel->AnchorRight(), TVector3d(450, 900, 0));
  EXPECT_TRUE(panel->IsAnchored());
  panel->Build();
  // Anchors are global and the outline is local to the panel at x = 100. Left is 150 - 100 + 5 =
  // 55 and right is 450 - 100 - 7 = 343. Bottom and top come from the stored rectangle: 0 + 3 and
  // 700 - 4. The right anchor's y of 900 plays no part.
  ExpectBox(panel->Contour(), T2DPoint(55, 3), T2DPoint(343, 696));
  EXPECT_TRUE(panel->IsContourRectangle());
  // The stored rectangle is what the sides without anchors come from; it stays.
  EXPECT_DOUBLE_EQ(panel->PanelRect().Right, 400);
  // Side anchors reshape the outline within the panel's own coordinates; without a position anchor
  // the origin stays put.
  ExpectNear(panel->Position(), TVector3d(100, 50, 20));
}

TEST_F(ParamObjectsTest, SidesAtTheSameXKeepTheOutline)
{
  TParamFurnPanel* panel = Panel();
  AnchorAt(panel->AnchorLeft(), TVector3d(150, 0, 0));
  // A gap of 0.0005 counts as no width. Taken literally it would squeeze the outline to a sliver
  // at local x = 50, so the old outline is kept instead.
  AnchorAt(panel->AnchorRight(), TVector3d(150.0005, 0, 0));
  panel->Build();
  ExpectBox(panel->Contour(), T2DPoint(0, 0), T2DPoint(400, 700));
}

TEST_F(ParamObjectsTest, PanelWithoutAnchorsBuildsAsAPlainPanel)
{
  TParamFurnPanel* panel = Panel();
  // Insets apply only to an anchored panel; applied here they would give (5, 5) to (395, 695).
  panel->SetPanelOffset(T2DRect::Create(5, 5, 5, 5));
  EXPECT_FALSE(panel->IsAnchored());
  panel->Build();
  ExpectBox(panel->Contour(), T2DPoint(0, 0), T2DPoint(400, 700));
}

// Sides anchors left and right, Heights anchors bottom and top; Expected is the global position
// after Build.
struct TPositionCase {
  const char* Name;
  bool Sides, Heights;
  TVector3d Expected;
};

class PanelPosition : public ParamObjectsTest, public ::testing::WithParamInterface<TPositionCase> {};

// A direction whose two sides are both anchored keeps the panel's own coordinate, and the position
// anchor supplies the rest. Depth has no side anchors here, so z comes from the position anchor in
// all four cases.
TEST_P(PanelPosition, FollowsTheAnchorAcrossTheSidesThatDoNot)
{
  const TPositionCase& c = GetParam();
  TParamFurnPanel* panel = Panel();
  if (c.Sides) {
    // These match the sides the panel already has, 100 + 0 and 100 + 400, so the outline is not
    // what changes between the cases.
    AnchorAt(panel->AnchorLeft(), TVector3d(100, 0, 0));
    AnchorAt(panel->AnchorRight(), TVector3d(500, 0, 0));
  }
  if (c.Heights) {
    AnchorAt(panel->AnchorBottom(), TVector3d(0, 50, 0));
    AnchorAt(panel->AnchorTop(), TVector3d(0, 750, 0));
  }
  // Each coordinate differs from the panel's (100, 50, 20), which shows where each result came
  // from. WithSides keeps x = 100 and takes 60 and 30 from here.
  AnchorAt(panel->AnchorPosition(), TVector3d(999, 60, 30));
  panel->Build();
  ExpectNear(panel->Position(), c.Expected);
  // Placing the panel by its anchor keeps the anchor.
  EXPECT_TRUE(panel->AnchorPosition().Valid());
}

// The last argument turns the case name into the test name suffix, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Anchors, PanelPosition,
                         ::testing::Values(TPositionCase{"PositionOnly", false, false, {999, 60, 30}},
                                           TPositionCase{"WithSides", true, false, {100, 60, 30}},
                                           TPositionCase{"WithHeights", false, true, {999, 50, 30}},
                                           TPositionCase{"WithBoth", true, true, {100, 50, 30}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ParamObjectsTest, PanelMovedByHandDropsItsPositionAnchor)
{
  TParamFurnPanel* panel = Panel();
  AnchorAt(panel->AnchorLeft(), TVector3d(150, 0, 0));
  AnchorAt(panel->AnchorPosition(), TVector3d(10, 20, 30));
  // A move from outside releases the position anchor, otherwise the next Build would pull the
  // panel back to (10, 20, 30). The side anchor stays, since it shapes the outline.
  panel->SetPosition(TVector3d(1, 2, 3));
  EXPECT_FALSE(panel->AnchorPosition().Valid());
  EXPECT_TRUE(panel->AnchorLeft().Valid());
  panel->ClearParams();
  EXPECT_FALSE(panel->IsAnchored());
}

TEST_F(ParamObjectsTest, FittingMovedByHandStaysWhereItWasPut)
{
  auto* fitting = TObject3D::CreateOwned<TParametricFastener>(DS.Model());
  AnchorAt(fitting->AnchorPosition(), TVector3d(10, 20, 30));
  // Build moves the fitting to its anchor without letting go of it, unlike the SetPosition call
  // below.
  fitting->Build();
  ExpectNear(fitting->Position(), TVector3d(10, 20, 30));
  EXPECT_TRUE(fitting->IsAnchored());

  fitting->SetPosition(TVector3d(5, 5, 5));
  EXPECT_FALSE(fitting->IsAnchored());
  // With the anchor gone there is nothing left to follow, so building again must not return the
  // fitting to (10, 20, 30).
  fitting->Build();
  ExpectNear(fitting->Position(), TVector3d(5, 5, 5));
}

TEST_F(ParamObjectsTest, AuxiliaryLineFollowsItsAnchor)
{
  auto* line = TObject3D::CreateOwned<TParamAuxLine3D>(DS.Model());
  EXPECT_FALSE(line->IsAnchored());
  AnchorAt(line->AnchorPosition(), TVector3d(-4, 8, 12));
  line->Build();
  ExpectNear(line->Position(), TVector3d(-4, 8, 12));
  // Anchors of a line are not let go by a move.
  line->SetPosition(TVector3d());
  EXPECT_TRUE(line->IsAnchored());
}

TEST_F(ParamObjectsTest, EveryAnchoredObjectAnswersTheInterface)
{
  TObject3D* objects[] = {TObject3D::CreateOwned<TParamFurnPanel>(DS.Model()),
                          TObject3D::CreateOwned<TParamContainter>(DS.Model()),
                          TObject3D::CreateOwned<TParametricFastener>(DS.Model()),
                          TObject3D::CreateOwned<TParamAuxLine3D>(DS.Model())};
  for (TObject3D* obj : objects) {
    SCOPED_TRACE(obj->ClassType()->ClassName);
    void* intf = nullptr;
    // The interface comes back through an untyped pointer, so the cast below is right only after
    // the query for this same IID has succeeded.
    ASSERT_TRUE(obj->QueryIntf(IParamObj3D::IID, intf));
    // Offering the interface and being anchored are separate things: a new object has the first
    // and not the second.
    EXPECT_FALSE(static_cast<IParamObj3D*>(intf)->IsAnchored());
  }
  auto* plain = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
  EXPECT_FALSE(plain->Support(IParamObj3D::IID));
}

// The registered XML names do not simply repeat the class names: TParametricFastener answers
// "ParamFurniture", for one. The table pins each number and name.
TEST_F(ParamObjectsTest, ClassRegistryRows)
{
  const struct {
    TObject3D* Obj;
    int32_t ID;
    const char* Xml;
  } rows[] = {{TObject3D::CreateOwned<TParamFurnPanel>(DS.Model()), 7000, "ParamPanel"},
              {TObject3D::CreateOwned<TParamContainter>(DS.Model()), 7001, "ParamContainer"},
              {TObject3D::CreateOwned<TParametricFastener>(DS.Model()), 7002, "ParamFurniture"},
              {TObject3D::CreateOwned<TParamAuxLine3D>(DS.Model()), 7003, "ParamAuxLine"}};
  for (const auto& row : rows) {
    EXPECT_EQ(row.Obj->GetRegisteredID(), row.ID);
    EXPECT_EQ(row.Obj->GetRegisteredXml(), row.Xml);
  }
}

TEST_F(ParamObjectsTest, PanelKeepsItsRectangleInsetsAndAnchorsThroughItsStoredForm)
{
  TParamFurnPanel* panel = Panel();
  // Differs on purpose from the contour of (0, 0) to (400, 700), so the checks can tell that
  // rectangle and outline are stored separately.
  panel->SetPanelRect(T2DRect::Create(-10, -20, 300, 600));
  panel->SetPanelOffset(T2DRect::Create(1, 2, 3, 4));
  AnchorAt(panel->AnchorLeft(), TVector3d(150, 0, 0));
  AnchorAt(panel->AnchorTop(), TVector3d(0, 650, 0));
  AnchorAt(panel->AnchorPosition(), TVector3d(7, 8, 9));
  panel->AnchorTop().SetMove(TVector3d(0, -5, 0));

  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Panel");
  panel->SaveToXBS(node);
  ASSERT_TRUE(node->FindNode("Rect"));
  // The -1 default makes a missing key fail as well as a wrong value.
  EXPECT_DOUBLE_EQ(node->FindNode("Rect")->ReadFloat("dBottom", -1), 2);

  // Loaded into the same designer, where the target still lives, so the restored anchors can find
  // it and be as valid as the saved ones.
  auto loaded = TObject3D::Create<TParamFurnPanel>(&DS);
  loaded->LoadFromXBS(node);
  EXPECT_DOUBLE_EQ(loaded->PanelRect().Left, -10);
  EXPECT_DOUBLE_EQ(loaded->PanelRect().Bottom, -20);
  EXPECT_DOUBLE_EQ(loaded->PanelRect().Right, 300);
  EXPECT_DOUBLE_EQ(loaded->PanelRect().Top, 600);
  EXPECT_DOUBLE_EQ(loaded->PanelOffset().Left, 1);
  EXPECT_DOUBLE_EQ(loaded->PanelOffset().Bottom, 2);
  EXPECT_DOUBLE_EQ(loaded->PanelOffset().Right, 3);
  EXPECT_DOUBLE_EQ(loaded->PanelOffset().Top, 4);
  // The right and bottom anchors were not set; they are compared too, so that an empty anchor
  // comes back empty.
  const std::pair<TParamAnchor*, TParamAnchor*> anchors[] = {
      {&panel->AnchorLeft(), &loaded->AnchorLeft()},       {&panel->AnchorRight(), &loaded->AnchorRight()},
      {&panel->AnchorTop(), &loaded->AnchorTop()},         {&panel->AnchorBottom(), &loaded->AnchorBottom()},
      {&panel->AnchorPosition(), &loaded->AnchorPosition()}};
  for (const auto& [saved, back] : anchors) {
    EXPECT_EQ(back->ObjUID(), saved->ObjUID());
    EXPECT_EQ(back->EdgeIndex(), saved->EdgeIndex());
    EXPECT_EQ(back->PointIndex(), saved->PointIndex());
    ExpectNear(back->Move(), saved->Move());
    EXPECT_EQ(back->Valid(), saved->Valid());
  }
  // The anchored point plus the stored move: 650 - 5 = 645.
  ExpectNear(loaded->AnchorTop().Value(), TVector3d(0, 645, 0));
  ExpectBox(loaded->Contour(), T2DPoint(0, 0), T2DPoint(400, 700));
}

TEST_F(ParamObjectsTest, AModelFileBringsTheParametricClassesBack)
{
  TParamFurnPanel* panel = Panel();
  panel->SetPanelOffset(T2DRect::Create(2, 0, 0, 0));
  AnchorAt(panel->AnchorLeft(), TVector3d(150, 0, 0));
  // The target stands first in the model.
  ASSERT_EQ((*DS.Model())[0], Target);
  TObject3D::CreateOwned<TParametricFastener>(DS.Model());
  TObject3D::CreateOwned<TParamAuxLine3D>(DS.Model());
  TObject3D::CreateOwned<TParamContainter>(DS.Model());
  // The plain target has no stored form; the anchor keeps the identity it named.
  const int32_t targetUID = Target->UID();
  // The UID is read first because the object is gone after this. Its removal also leaves just the
  // four parametric objects in the model.
  Target->Free();
  Target = nullptr;
  TXBS3DFile file(&DS);
  file.WriteHeader();
  file.SaveList(DS.Model(), file.ModelNode());
  TMemoryStream s;
  file.SaveToStream(s);
  // Saving leaves the stream at its end; reading has to start from the beginning.
  s.SetPosition(0);

  // A second designer shares no objects with the first, so what is found in it came from the
  // stream.
  TDesigner3D other(nullptr);
  TXBS3DFile back(&other);
  back.LoadFromStream(s);
  back.LoadList(back.ModelNode(), other.Model());
  // Panel, fitting, line and container, in the order they were created.
  ASSERT_EQ(other.Model()->Count(), 4);
  auto* loaded = dynamic_cast<TParamFurnPanel*>((*other.Model())[0]);
  ASSERT_TRUE(loaded);
  EXPECT_DOUBLE_EQ(loaded->PanelOffset().Left, 2);
  EXPECT_DOUBLE_EQ(loaded->PanelRect().Top, 700);
  EXPECT_EQ(loaded->AnchorLeft().ObjUID(), targetUID);
  EXPECT_TRUE((*other.Model())[1]->Is<TParametricFastener>());
  EXPECT_TRUE((*other.Model())[2]->Is<TParamAuxLine3D>());
  EXPECT_TRUE((*other.Model())[3]->Is<TParamContainter>());
}

TEST_F(ParamObjectsTest, PanelWithoutRectOrAnchorsInItsNodeLoadsThemEmpty)
{
  TParamFurnPanel* panel = Panel();
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Panel");
  // The qualified call runs the base class version alone, which leaves out the rectangle and the
  // anchors.
  panel->TFurnPanel::SaveToXBS(node);
  auto loaded = TObject3D::Create<TParamFurnPanel>(&DS);
  // The rectangle and an anchor are filled beforehand, so the test sees that loading resets them
  // rather than leaving old values.
  loaded->SetPanelRect(T2DRect::Create(1, 1, 2, 2));
  AnchorAt(loaded->AnchorRight(), TVector3d(1, 1, 1));
  loaded->LoadFromXBS(node);
  EXPECT_DOUBLE_EQ(loaded->PanelRect().Right, 0);
  EXPECT_FALSE(loaded->IsAnchored());
}

// Adds a container with two children: the limits object that Build sizes to one cell, and the
// assembly that it clones into the other cells.
class ContainerTest : public ParamObjectsTest {
protected:
  void SetUp() override
  {
    // The base set-up comes first, as it registers the classes and makes the target that AnchorAt
    // uses.
    ParamObjectsTest::SetUp();
    Box = TObject3D::CreateOwned<TParamContainter>(DS.Model());
    Limits = TObject3D::CreateOwned<TModelLimits>(Box);
    Model = TObject3D::CreateOwned<TFurnAsm>(Box);
    Box->SetManagedObject(Limits);
    Box->SetManagedModel(Model);
    Box->SetSizeMax(TVector3d(200, 100, 600));
  }

  // Returns positions in the order of the container's clone list. A clone that cannot be resolved
  // is reported and skipped, so the result gets shorter and the size checks of the callers fail
  // too.
  std::vector<TVector3d> ClonePositions() const
  {
    std::vector<TVector3d> result;
    for (int i = 0; i < Box->Clones().Count(); ++i) {
      TObject3D* clone = Box->Clones().GetObject(i);
      EXPECT_TRUE(clone && clone->Owner() == Box);
      if (clone)
        result.push_back(clone->Position());
    }
    return result;
  }

  TParamContainter* Box = nullptr;
  TModelLimits* Limits = nullptr;
  TFurnAsm* Model = nullptr;
};

TEST_F(ContainerTest, GridOfClonesAndBackToOne)
{
  Box->SetObjCountX(2);
  Box->SetObjCountZ(3);
  // A count below one is raised to one, so a direction cannot be emptied.
  Box->SetObjCountY(0);
  EXPECT_EQ(Box->ObjCountY(), 1);
  Box->Build();
  // One cell is the maximum size divided by the counts: 200 / 2, 100 / 1 and 600 / 3.
  ExpectNear(Limits->LimitSize(), TVector3d(100, 100, 200));
  // The assembly itself fills cell (0, 0, 0), leaving 2 * 1 * 3 - 1 = 5 clones. Z runs fastest,
  // then X.
  const std::vector<TVector3d> expected{{0, 0, 200}, {0, 0, 400}, {100, 0, 0}, {100, 0, 200}, {100, 0, 400}};
  std::vector<TVector3d> positions = ClonePositions();
  ASSERT_EQ(positions.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    ExpectNear(positions[i], expected[i]);
  auto* first = dynamic_cast<T3DObjectClone*>(Box->Clones().GetObject(0));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Original(), Model);
  EXPECT_EQ(first->Name(), "Копия сборки");
  EXPECT_EQ(Box->Count(), 2 + 5);

  // Built again, the same clones are reused.
  const int32_t firstUID = first->UID();
  Box->Build();
  EXPECT_EQ(Box->Clones().Count(), 5);
  // The same UID shows the clone was kept, not deleted and made again.
  EXPECT_EQ(Box->Clones().GetIDs(0), firstUID);

  // A clone the container did not make is left alone.
  auto* foreign = TObject3D::CreateOwned<T3DObjectClone>(Box);
  Box->SetObjCountX(1);
  Box->SetObjCountZ(1);
  Box->Build();
  EXPECT_EQ(Box->Clones().Count(), 0);
  // Limits, assembly and the foreign clone remain. Build removes the clones in its own list, not
  // each clone it owns.
  EXPECT_EQ(Box->Count(), 3);
  EXPECT_EQ((*Box)[2], foreign);
}

TEST_F(ContainerTest, AnchoredSidesSetTheBox)
{
  AnchorAt(Box->AnchorLeft(), TVector3d(40, 0, 0));
  AnchorAt(Box->AnchorRight(), TVector3d(440, 0, 0));
  AnchorAt(Box->AnchorFront(), TVector3d(0, 0, 300));
  EXPECT_TRUE(Box->IsAnchored());
  Box->SetObjCountX(2);
  Box->Build();
  ExpectNear(Limits->Position(), TVector3d(40, 0, 0));
  // Width is (440 - 40) / 2 = 200 for each of two cells, height stays at the maximum of 100, and
  // the front anchor sets the depth of 300.
  ExpectNear(Limits->LimitSize(), TVector3d(200, 100, 300));
  std::vector<TVector3d> positions = ClonePositions();
  ASSERT_EQ(positions.size(), 1u);
  // Clone places count from the assembly, so the left anchor's 40 is not added.
  ExpectNear(positions[0], TVector3d(200, 0, 0));
}

TEST_F(ContainerTest, WithoutBothReferencesOnlyTheListBuilds)
{
  Box->SetManagedModel(nullptr);
  Box->SetObjCountX(3);
  Box->Build();
  EXPECT_EQ(Box->Clones().Count(), 0);
  // Clearing the reference does not delete the assembly: it is still the container's child.
  EXPECT_EQ(Box->Count(), 2);
}

TEST_F(ContainerTest, AManagedObjectThatIsNoLimitsIsRefusedBeforeAnythingChanges)
{
  Box->SetObjCountX(2);
  Box->Build();
  ASSERT_EQ(Box->Clones().Count(), 1);
  // The setter accepts an assembly here; the wrong class is reported later, by Build and by the
  // accessor.
  Box->SetManagedObject(Model);
  // Three cells would need two clones, so a Build that changed anything before its check would
  // show in the counts below.
  Box->SetObjCountX(3);
  // Caught by hand instead of with EXPECT_THROW, because the message must name the offending
  // class.
  try {
    Box->Build();
    ADD_FAILURE() << "built";
  } catch (const E3DError& e) {
    EXPECT_NE(std::string(e.what()).find("TFurnAsm"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Box->Clones().Count(), 1);
  EXPECT_EQ(Box->Count(), 3);
  EXPECT_THROW(Box->ManagedObject(), E3DError);
}

} // namespace
