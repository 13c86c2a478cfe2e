// The editing mode: the contour-plane camera, writing back in the object's own
// coordinates, cancelling, Space, and one step of the model's history.
#include "editors3d/tests/ContourEditorTestSupport.h"

#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Camera3D.h"
#include "services/DialogAnswerer.h"
#include "services/Dialogs.h"

#include <numbers>

namespace {

using ContourEditorTest = ContourEditorFixture;

TEST_F(ContourEditorTest, TheCameraLooksStraightAtThePlane)
{
  StartEditor();
  // x to the right, y up, and the whole contour in the view.
  const T2DPoint o = Editor->ContourToScreen({0, 0}), x = Editor->ContourToScreen({200, 0}),
                 y = Editor->ContourToScreen({0, 100});
  EXPECT_GT(x.x, o.x + 100);
  EXPECT_NEAR(x.y, o.y, 1e-6);
  EXPECT_LT(y.y, o.y - 50);
  EXPECT_NEAR(y.x, o.x, 1e-6);
  for (const T2DPoint& p : {o, x, y}) {
    EXPECT_GT(p.x, 0);
    EXPECT_LT(p.x, W);
    EXPECT_GT(p.y, 0);
    EXPECT_LT(p.y, H);
  }
  EXPECT_FALSE(DS->Camera()->Perspective());
  // A pixel goes back onto the plane where it came from (rays pass through pixel centres).
  EXPECT_TRUE(Near(Editor->ScreenToContour(x.x - 0.5, x.y - 0.5), {200, 0}, 1e-6));
  EXPECT_EQ(Editor->EditContour()->Count(), 4);
  EXPECT_EQ(Editor->EditContour()->HistoryCount(), 1);
}

// The object turned upside down: its +Z axis along global -Z, its +Y along global -Y.
void TurnUpsideDown(TObject3D* Obj, const TVector3d& Shift)
{
  TMatrix4 m = CreateRotationMatrixX(std::numbers::pi);
  m[3][0] = Shift.x;
  m[3][1] = Shift.y;
  m[3][2] = Shift.z;
  Obj->SetLocalMatrix(m);
}

TEST_F(ContourEditorTest, AnObjectFacingDownIsShownFromItsMinusZWithMinusYUp)
{
  TurnUpsideDown(Body, {10, 20, 30});
  Body->FullBuild();
  Options->SetAutomaticEditorProjection(false);
  StartEditor();
  const TMatrix4 global = Body->GlobalMatrix();
  auto objectDir = [&](const TVector3d& V) { return TransformDirection(V, global); };
  // Plane y is the object's -Y, the plane normal (towards the viewer) the object's -Z.
  const TVector3d up = Editor->ContourToGlobal({0, 1}) - Editor->ContourToGlobal({0, 0});
  EXPECT_TRUE(VectorsEqual(up, objectDir({0, -1, 0})));
  TVector3d rayPos, rayDir;
  DS->GetRayFromPoint(W / 2, H / 2, rayPos, rayDir);
  EXPECT_LT(rayDir * objectDir({0, 0, -1}), -0.999);
  EXPECT_TRUE(VectorsEqual(DS->Camera()->UpDirection(), objectDir({0, -1, 0})));
  // On the screen plane y points up and plane x to the right.
  const T2DPoint o = Editor->ContourToScreen({0, 0});
  EXPECT_LT(Editor->ContourToScreen({0, 50}).y, o.y - 10);
  EXPECT_GT(Editor->ContourToScreen({50, 0}).x, o.x + 10);
  // The working copy is in plane coordinates: the object's (x, y) became (x, -y).
  T2DPoint lo, hi;
  ASSERT_TRUE(Editor->GetContourGabarits(lo, hi));
  EXPECT_TRUE(Near(lo, {0, -100}));
  EXPECT_TRUE(Near(hi, {200, 0}));
}

TEST_F(ContourEditorTest, FinishingWritesBackInObjectCoordinatesAndRebuilds)
{
  TurnUpsideDown(Body, {0, 0, 0});
  Body->FullBuild();
  StartEditor();
  // A plane change: the contour moves 10 along plane y (object -Y).
  Editor->EditContour()->Move({0, 10});
  Editor->ExternalContourChange();
  Editor->Close();
  Editor = nullptr;
  DrainPosted();
  const T2DLine& l = Body->Contour()[0]->AsLine();
  EXPECT_TRUE(Near(l.Pos1, {0, -10}));
  EXPECT_TRUE(Near(l.Pos2, {200, -10}));
  EXPECT_EQ(Body->Contour().Count(), 4);
  // The body was built from the new contour: it reaches 10 below the object's y = 0,
  // which is 10 above the global y = 0.
  TVector3d lo, hi;
  Body->GetGlobalGabarits(lo, hi);
  EXPECT_NEAR(hi.y, 10, 1e-6);
}

TEST_F(ContourEditorTest, FinishingWithoutAChangeStillWritesBackAndRebuilds)
{
  StartEditor();
  // The caller's list is replaced by the working copy even so.
  Body->Contour()[0]->Move({0, 33});
  // Rebuilt: a thickness set without building shows in the body only after a build.
  Body->SetThickness(40);
  const int ops = Undo->OpCount();
  Editor->Close();
  Editor = nullptr;
  DrainPosted();
  ASSERT_EQ(Body->Contour().Count(), 4);
  EXPECT_TRUE(Near(Body->Contour()[0]->AsLine().Pos1, {0, 0}));
  TVector3d lo, hi;
  Body->GetGlobalGabarits(lo, hi);
  EXPECT_NEAR(hi.z - lo.z, 40, 1e-6);
  // Nothing changed: no step in the model's history.
  EXPECT_EQ(Undo->OpCount(), ops);
}

TEST_F(ContourEditorTest, AChangeIsOneStepOfTheModelHistory)
{
  StartEditor();
  const int ops = Undo->OpCount();
  for (int i = 0; i < 3; ++i) {
    (*Editor->EditContour())[0]->Move({0, -5});
    Editor->ExternalContourChange();
  }
  EXPECT_TRUE(Undo->IsTherePendingChanges());
  Editor->Close();
  Editor = nullptr;
  DrainPosted();
  EXPECT_FALSE(Undo->IsTherePendingChanges());
  EXPECT_EQ(Undo->OpCount(), ops + 1);
  EXPECT_TRUE(Near(Body->Contour()[0]->AsLine().Pos1, {0, -15}));
  Undo->Undo();
  EXPECT_TRUE(Near(Body->Contour()[0]->AsLine().Pos1, {0, 0}));
}

TEST_F(ContourEditorTest, CancelAsksOnlyAfterAChangeAndLeavesTheSourceAlone)
{
  struct TCase {
    bool Change;
    int Answer;
    size_t Questions;
    bool Cancelled;
  } cases[] = {{false, mrYes, 0, true}, {true, mrNo, 1, false}, {true, mrYes, 1, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Change ? "changed" : "unchanged");
    TDialogAnswerer answers;
    answers.AnswerMessage(c.Answer);
    StartEditor();
    const T2DElement* source = Body->Contour()[0];
    if (c.Change) {
      (*Editor->EditContour())[0]->Move({0, 7});
      Editor->ExternalContourChange();
    }
    TFakeButton* cancel = Panel->MenuItem("Отменить редактирование");
    ASSERT_NE(cancel, nullptr);
    cancel->Press();
    EXPECT_EQ(answers.Messages.size(), c.Questions);
    if (c.Cancelled) {
      Editor = nullptr;
      DrainPosted();
      EXPECT_EQ(Body->Contour()[0], source);
      EXPECT_TRUE(Near(Body->Contour()[0]->AsLine().Pos1, {0, 0}));
    } else {
      EXPECT_FALSE(Editor->Finishing());
      CancelEditor();
      DrainPosted();
    }
    Panel = std::make_shared<TFakePanel>();
  }
}

TEST_F(ContourEditorTest, SpaceTogglesTheProjectionChoiceAndKeepsTheChanges)
{
  Options->SetAutomaticEditorProjection(false);
  StartEditor();
  (*Editor->EditContour())[0]->Move({0, -5});
  Editor->ExternalContourChange();
  const int steps = Editor->EditContour()->HistoryCount();
  Input.Type(vk::Space);
  EXPECT_TRUE(Editor->AutoChooseProjection());
  EXPECT_EQ(Editor->EditContour()->HistoryCount(), steps + 1);
  Input.Type(vk::Space);
  EXPECT_FALSE(Editor->AutoChooseProjection());
  Editor->Close();
  Editor = nullptr;
  DrainPosted();
  EXPECT_TRUE(Near(Body->Contour()[0]->AsLine().Pos1, {0, -5}));
  EXPECT_TRUE(Near(Body->Contour()[1]->AsLine().Pos1, {200, 0}));
}

TEST_F(ContourEditorTest, TheOldCameraComesBackAtTheEnd)
{
  DS->Camera()->SetTrackBall(true);
  DS->Camera()->SetRotation(MatrixToQuaternion(CreateRotationMatrixY(0.4)));
  const TQuaternion turned = DS->Camera()->Rotation();
  StartEditor();
  EXPECT_FALSE(DS->Camera()->Rotation().ImagPart == turned.ImagPart);
  CancelEditor();
  DrainPosted();
  EXPECT_TRUE(VectorsEqual(DS->Camera()->Rotation().ImagPart, turned.ImagPart));
}

} // namespace
