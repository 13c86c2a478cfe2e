// The element editor: grips dragged in its modes, values typed and refused, the
// neighbours dragged along, and the tool pictures a host may leave unfilled.
#include "editors3d/tests/ContourEditorTestSupport.h"

#include "editors3d/contour/ElemEditor.h"
#include "editors3d/contour/LineTool.h"
#include "persistence/AppEnvironment.h"
#include "settings/ActionDataStorage.h"

#include <cmath>
#include <numbers>

namespace {

// Works the element editor as a user does: a grip is picked with a press and release, dragged, and
// committed by a second click, or a value is typed into a field. During a drag only the tool's
// Preview changes; the element in the edited contour changes on the commit or when a typed value
// is accepted. The end of the tool can be posted work, so the tests drain the queue before they
// check that it is gone. Button modes, stored settings and pictures are checked on the same tool.
class ElemEditorTest : public ContourEditorFixture {
protected:
  // Index counts within the edited contour, where 0 is the bottom side of the default rectangle.
  // Tool belongs to the editing just begun, so it has to be set anew here once that has ended.
  TElemEditorSubAction* Open(int Index)
  {
    Tool = Editor->EditElement((*Editor->EditContour())[Index]);
    return Tool;
  }
  // Picks the grip at P: a press and a release there.
  void PickGrip(const T2DPoint& P)
  {
    MoveTo(P);
    const TPoint p = Pixel(P);
    // The clock jumps so that this press does not pair with an earlier one as a double click.
    Now += 1000;
    Input.Press(mbLeft, p.X, p.Y);
    Input.Release(mbLeft, p.X, p.Y);
  }
  // The cursor exactly at P, as the tool sees a move there.
  void DragTo(const T2DPoint& P)
  {
    // The position is set directly instead of through the pointer, because pixels are too coarse
    // for the drags that end a fraction of Eps from the chord.
    Editor->SetPos3(Editor->ContourToGlobal(P));
    Editor->SetPointAvailable(false);
    const TPoint p = Pixel(P);
    Tool->MouseMove(0, p.X, p.Y);
  }
  // The committing click; the tool ends at its release.
  void Commit()
  {
    // The press does not choose a new place; what gets committed is the last drag position.
    const TPoint p = Input.Held() ? TPoint{0, 0} : View.PointerPos();
    Now += 1000;
    Input.Press(mbLeft, p.X, p.Y);
    Input.Release(mbLeft, p.X, p.Y);
    DrainPosted();
  }
  int Steps() const { return Editor->EditContour()->HistoryCount(); }
  TElemEditorSubAction* Tool = nullptr;
};

// A contour of one arc over the chord (0, 0)-(100, 0), bulging up to y = 28.3.
class ArcEditorTest : public ElemEditorTest {
protected:
  void SetUp() override
  {
    ElemEditorTest::SetUp();
    Body->Contour().Clear();
    // The centre at (50, -30) gives a radius of sqrt(50 * 50 + 30 * 30), about 58.3, and so a top
    // at 58.3 - 30 = 28.3.
    Body->Contour().AddArc({0, 0}, {100, 0}, {50, -30}, false);
    StartEditor();
    // Taken from the edited contour after the editor has started, not from the body. Commits
    // change this element in place, so the tests go on reading through the pointer.
    Arc = &(*Editor->EditContour())[0]->AsArc();
    // ArcCenter is the middle point on the arc itself; the centre of its circle is Center, down at
    // y = -30.
    ASSERT_GT(Arc->ArcCenter().y, 28);
    Open(0);
  }
  T2DArc* Arc = nullptr;
};

TEST_F(ElemEditorTest, ALengthModeDragChangesOnlyTheLength)
{
  StartEditor();
  Open(0);
  EXPECT_EQ(Tool->LineMode(), TElemEditorSubAction::lmLength);
  PickGrip({200, 0});
  ASSERT_TRUE(Tool->Dragging());
  EXPECT_EQ(Tool->EditPointKind(), epLine2);
  const int steps = Steps();
  // The cursor leaves the line by 17, but in this mode only its distance along the line counts.
  DragTo({230, 17});
  Commit();
  EXPECT_EQ(Editor->ChildAction(), nullptr);
  const T2DLine& bottom = (*Editor->EditContour())[0]->AsLine();
  EXPECT_TRUE(Near(bottom.Pos1, {0, 0}));
  EXPECT_TRUE(Near(bottom.Pos2, {230, 0}, 1e-9));
  // The neighbour stays without the contiguous option.
  EXPECT_TRUE(Near((*Editor->EditContour())[1]->AsLine().Pos1, {200, 0}));
  EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(ElemEditorTest, TheSymmetricModeWithNeighboursKeepsTheContourClosed)
{
  StartEditor();
  Open(0);
  Panel->Button("Симметричное изменение длины")->Press();
  Panel->Button("Редактировать смежные элементы")->Press();
  EXPECT_EQ(Tool->LineMode(), TElemEditorSubAction::lmSymLength);
  PickGrip({0, 0});
  ASSERT_EQ(Tool->EditPointKind(), epLine1);
  // The picked end goes 20 to the left, so the other end goes 20 to the right and the length grows
  // from 200 to 240. The 5 across the line is dropped.
  DragTo({-20, 5});
  Commit();
  const TEditedContour& c = *Editor->EditContour();
  EXPECT_TRUE(Near(c[0]->AsLine().Pos1, {-20, 0}, 1e-9));
  EXPECT_TRUE(Near(c[0]->AsLine().Pos2, {220, 0}, 1e-9));
  // Both neighbours follow their shared corner, the left side by its second end.
  EXPECT_TRUE(Near(c[1]->AsLine().Pos1, {220, 0}, 1e-9));
  EXPECT_TRUE(Near(c[3]->AsLine().Pos2, {-20, 0}, 1e-9));
  EXPECT_TRUE(c.IsClosedContour());
}

TEST_F(ArcEditorTest, TheMiddleDraggedAcrossTheChordFlipsTheArc)
{
  PickGrip(Arc->ArcCenter());
  ASSERT_EQ(Tool->EditPointKind(), epArcCenter);
  // The ends stay, so the circle through them and this point has its centre above the chord: the
  // radius is (2500 + 400) / 40 = 72.5 and the centre (50, 52.5).
  DragTo({50, -20});
  EXPECT_TRUE(Near(Tool->Preview()->AsArc().ArcCenter(), {50, -20}, 1e-6));
  Commit();
  EXPECT_TRUE(Near(Arc->ArcCenter(), {50, -20}, 1e-6));
  EXPECT_TRUE(Near(Arc->Pos1, {0, 0}));
  EXPECT_TRUE(Near(Arc->Pos2, {100, 0}));
}

TEST_F(ArcEditorTest, TheMiddleDraggedOntoTheChordDoesNothing)
{
  const T2DPoint middle = Arc->ArcCenter();
  PickGrip(middle);
  ASSERT_EQ(Tool->EditPointKind(), epArcCenter);
  DragTo({50, 60});
  // Half the tolerance away from the chord the three points count as lying on one line, which no
  // arc can pass through.
  DragTo({50, 100 * Eps * 0.5});
  // The preview keeps the last arc it could make; the chord itself gives none.
  EXPECT_GT(Tool->Preview()->AsArc().ArcCenter().y, 50);
  Tool = Editor->EditElement(Arc);
  PickGrip(Arc->ArcCenter());
  // Opened afresh, this tool has no earlier drag to fall back on, so the commit leaves the arc as
  // it was.
  DragTo({50, -100 * Eps * 0.5});
  Commit();
  EXPECT_TRUE(Near(Arc->ArcCenter(), middle, 1e-9));
  EXPECT_FALSE(Arc->ArcDir);
}

TEST_F(ArcEditorTest, NonsenseTypedIntoTheArcIsReplacedByTheCurrentValue)
{
  // The field shows degrees while ArcAngle returns radians.
  const double sweep = Arc->ArcAngle() * 180 / std::numbers::pi;
  const double radius = Arc->ArcRadius();
  const int steps = Steps();
  struct TCase {
    bool Angle;
    // A sweep of zero or a full turn leaves no arc between two different ends, and a radius of 10
    // cannot span a chord of 100. The two huge radii are refused as well.
    double Value;
  } cases[] = {{true, 360}, {true, 0}, {true, -360}, {false, 10}, {false, 2147483647.0}, {false, 3e9}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    TFakeFloat* field = AsFake(c.Angle ? Tool->AngleField() : Tool->RadiusField());
    field->Type(c.Value);
    EXPECT_NEAR(field->GetValue(), c.Angle ? sweep : radius, 1e-9);
    // A refused value must not leave a step behind that would undo nothing.
    EXPECT_EQ(Steps(), steps);
    EXPECT_NEAR(Arc->ArcRadius(), radius, 1e-9);
  }
  // A radius of half the chord or more moves the centre, the ends staying.
  AsFake(Tool->RadiusField())->Type(70);
  EXPECT_NEAR(Arc->ArcRadius(), 70, 1e-9);
  EXPECT_TRUE(Near(Arc->Pos1, {0, 0}));
  EXPECT_TRUE(Near(Arc->Pos2, {100, 0}));
  // Of the two circles of radius 70 through the ends the one on the old side is kept, with its
  // centre near y = -49.
  EXPECT_LT(Arc->Center.y, 0);
  EXPECT_EQ(Steps(), steps + 1);
  // An accepted value ends the tool just as a committing click does.
  DrainPosted();
  EXPECT_EQ(Editor->ChildAction(), nullptr);
}

TEST_F(ElemEditorTest, NonsenseDiametersAreReplacedByTheCurrentOne)
{
  // Added before the editor starts, so that it is part of the edited contour, at index 4 behind
  // the four sides.
  Body->Contour().AddCircle(100, 50, 20);
  StartEditor();
  Open(4);
  const int steps = Steps();
  // The value 0.001 is refused along with 0, so the lower limit lies above zero.
  for (const double d : {2147483647.0, 0.001, 0.0}) {
    AsFake(Tool->DiameterField())->Type(d);
    EXPECT_NEAR(Tool->DiameterField()->GetValue(), 40, 1e-9);
  }
  EXPECT_EQ(Steps(), steps);
  AsFake(Tool->DiameterField())->Type(30);
  // The field holds the diameter, the element the radius.
  EXPECT_NEAR((*Editor->EditContour())[4]->AsCircle().CirRadius, 15, 1e-9);
  EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(ElemEditorTest, AnUnfilledHostShowsNoPicturesAndEveryToolWorks)
{
  StartEditor();
  ASSERT_NE(Editor->FinishBtn(), nullptr);
  EXPECT_EQ(Editor->FinishBtn()->GetImageIndex(), -1);
  Open(0);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Tool->LineButton(i)->GetImageIndex(), -1);
  EXPECT_EQ(Tool->ChangeRadiusBtn()->GetImageIndex(), -1);
  EXPECT_EQ(Tool->EditContiguousBtn()->GetImageIndex(), -1);
  // The element editor and the line tool still do their work.
  AsFake(Tool->LengthField())->Type(150);
  // No grip was picked, so a typed length keeps the second end: the start moves to 200 - 150 = 50.
  DrainPosted();
  EXPECT_TRUE(Near((*Editor->EditContour())[0]->AsLine().Pos1, {50, 0}, 1e-9));
  Editor->AddLine();
  ClickAt({40, 20});
  ClickAt({80, 60});
  EXPECT_EQ(Editor->EditContour()->Count(), 5);
}

TEST_F(ElemEditorTest, AFilledHostGivesTheToolsItsPictures)
{
  StartEditor();
  // Filled before the tool is opened, so that its buttons find the pictures when they are set up.
  Editor->BtnImages()->FillDocumentWindowIndices();
  EXPECT_EQ(Editor->BtnImages()->Finish, 265);
  EXPECT_EQ(Editor->BtnImages()->Ok, 265);
  EXPECT_EQ(Editor->BtnImages()->Dug3, 236);
  Open(0);
  // The four line modes use consecutive pictures in the order of their buttons.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Tool->LineButton(i)->GetImageIndex(), 229 + i);
  EXPECT_EQ(Tool->ChangeRadiusBtn()->GetImageIndex(), 234);
  // Shares its picture with Dug3.
  EXPECT_EQ(Tool->SymChangeAngleArcBtn()->GetImageIndex(), 236);
}

TEST_F(ElemEditorTest, TheModesAreStoredAndReadBack)
{
  StartEditor();
  Open(0);
  Panel->Button("Изменение угла наклона")->Press();
  Tool->ChangeRadiusBtn()->SetDown(true);
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("TElemEditorSubAction");
  Tool->SaveTo(node);
  // The line mode is stored as a number: 1 for the symmetric length, 2 for the angle.
  EXPECT_EQ(node.child("BtnEditElem2D_1").text().as_int(), 2);
  EXPECT_TRUE(node.child("BtnEditElem2D_3").text().as_bool());
  // The tool is closed and opened again, so the modes checked below can come only from the node.
  Editor->FinishChild();
  Open(0);
  Tool->LoadFrom(node);
  EXPECT_EQ(Tool->LineMode(), TElemEditorSubAction::lmAngle);
  EXPECT_TRUE(Tool->ChangeRadiusBtn()->GetDown());
  EXPECT_TRUE(Tool->AngleField()->GetVisible());
  // The mode decides which fields are shown, so loading has to switch them along with the button.
  EXPECT_FALSE(Tool->LengthField()->GetVisible());
}

TEST_F(ElemEditorTest, TheModesTravelThroughTheActionSettingsUnderTheClassName)
{
  TAppEnvironment environment(std::string(), false);
  TActionDataStorage storage(std::string(), &environment);
  // The hooks load an action's settings when it is created and store them just before it is
  // destroyed. They are set before the editor starts, so its tools pass through them.
  Options->AfterActionCreation = [&](TBaseAction* A) { storage.LoadAction(A); };
  Options->BeforeActionDestruction = [&](TBaseAction* A) { storage.SaveAction(A); };
  // The storage goes before the fixture frees the editor.
  struct TUnhook {
    TActionOptions* O;
    ~TUnhook()
    {
      // Declared after the storage, the guard is destroyed before it, so no hook can reach a dead
      // storage, even when an ASSERT leaves the test early.
      O->AfterActionCreation = nullptr;
      O->BeforeActionDestruction = nullptr;
    }
  } unhook{Options.get()};
  StartEditor();
  Open(0);
  Panel->Button("Симметричное изменение длины")->Press();
  Editor->FinishChild();
  pugi::xml_node node = storage.NodeByName("TElemEditorSubAction", false);
  ASSERT_TRUE(node);
  // The default of -1 keeps a missing value from passing for a mode.
  EXPECT_EQ(node.child("BtnEditElem2D_1").text().as_int(-1), 1);
  // Another element is opened on purpose: the mode belongs to the tool, not to the element.
  Open(2);
  EXPECT_EQ(Tool->LineMode(), TElemEditorSubAction::lmSymLength);
  Editor->FinishChild();
}

TEST_F(ElemEditorTest, WithOnlyTheLengthTypedTheEndCirclesAroundTheFixedEnd)
{
  StartEditor();
  Open(0);
  // This mode takes a length and an angle, so a drag is finished by typing only when both are
  // given.
  Panel->Button("Изменение длины и угла")->Press();
  PickGrip({200, 0});
  ASSERT_TRUE(Tool->Dragging());
  AsFake(Tool->LengthField())->Type(120);
  // Only one value typed: nothing committed yet.
  EXPECT_TRUE(Near((*Editor->EditContour())[0]->AsLine().Pos2, {200, 0}));
  // The points lie about 103, 50 and 150 from the fixed end, nearer and farther than the typed
  // 120, and so show that the cursor gives just the direction.
  for (const T2DPoint& p : {T2DPoint(50, 90), T2DPoint(-30, -40), T2DPoint(150, 10)}) {
    DragTo(p);
    const T2DLine& l = Tool->Preview()->AsLine();
    EXPECT_TRUE(Near(l.Pos1, {0, 0}));
    EXPECT_NEAR(l.ObjLength(), 120, 1e-9);
    // Towards the cursor as ortho tracking lined it up.
    EXPECT_NEAR(l.LineAngle(), DirectionAngle2D({0, 0}, Editor->CurPoint2D()), 1e-9);
  }
}

TEST_F(ElemEditorTest, AGripClickedTwiceWithoutMovingCommitsAnUnchangedElement)
{
  StartEditor();
  Open(0);
  const int steps = Steps();
  PickGrip({200, 0});
  ASSERT_TRUE(Tool->Dragging());
  Commit();
  // A commit is recorded as a step even if the element comes out the same.
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_TRUE(Near((*Editor->EditContour())[0]->AsLine().Pos2, {200, 0}));
  EXPECT_EQ(Editor->ChildAction(), nullptr);
}

TEST_F(ElemEditorTest, DeleteRemovesTheEditedElementAndEndsTheTool)
{
  StartEditor();
  Open(1);
  const int steps = Steps();
  Input.Type(vk::Delete);
  DrainPosted();
  EXPECT_EQ(Editor->ChildAction(), nullptr);
  EXPECT_EQ(Editor->EditContour()->Count(), 3);
  EXPECT_EQ(Steps(), steps + 1);
  // The removed element must not stay selected, or the selection would point at something no
  // longer in the contour.
  EXPECT_TRUE(Editor->Selection().empty());
}

TEST_F(ElemEditorTest, AClickOutsideEveryGripEndsTheToolWithTheElementSelected)
{
  StartEditor();
  // Half a unit off the bottom side is still near enough to hit it, and the click opens its editor
  // by itself.
  ClickAt({60, 0.5});
  ASSERT_NE(dynamic_cast<TElemEditorSubAction*>(Editor->ChildAction()), nullptr);
  // The middle of the rectangle, away from the grips of the bottom side.
  ClickAt({100, 50});
  EXPECT_EQ(Editor->ChildAction(), nullptr);
  ASSERT_EQ(Editor->Selection().size(), 1u);
  EXPECT_EQ(Editor->Selection()[0], (*Editor->EditContour())[0]);
}

TEST_F(ElemEditorTest, ADoubleClickOpensTheElementUnderTheCursor)
{
  StartEditor();
  // Otherwise the first click would open the editor and the double click would prove nothing.
  Editor->SetAutoEdit(false);
  MoveTo({200, 60});
  const TPoint p = Pixel({200, 60});
  Now += 1000;
  Input.Press(mbLeft, p.X, p.Y);
  Input.Release(mbLeft, p.X, p.Y);
  // Close enough to the first press to count as a double click, unlike the 1000 used between
  // separate clicks.
  Now += 100;
  Input.Press(mbLeft, p.X, p.Y);
  Input.Release(mbLeft, p.X, p.Y);
  auto* tool = dynamic_cast<TElemEditorSubAction*>(Editor->ChildAction());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->OrigElem(), (*Editor->EditContour())[1]);
}

} // namespace
