// The options the commands of a 3D control share, kept in the commands' stored settings.
#include "settings/ActionDataStorage.h"
#include "view3d/ActionOptions.h"
#include "view3d/ActionParameters.h"

#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"

#include <gtest/gtest.h>

// --- shared options ---------------------------------------------------------------------

TEST(ActionOptions, Defaults)
{
  TDesigner3D DS;
  TActionDataStorage Storage;
  TActionOptions Options(&DS, &Storage, nullptr);
  EXPECT_EQ(Options.DS(), &DS);
  EXPECT_EQ(Options.Storage(), &Storage);
  EXPECT_EQ(Options.ActionMode(), amMavor8);
  EXPECT_FALSE(Options.ClickOnMouseUp());
  EXPECT_EQ(Options.ScaleFactor(), 1.2);
  EXPECT_TRUE(Options.SelectionUsingShift());
  EXPECT_TRUE(Options.ViewportMaximization());
  EXPECT_EQ(Options.BindingTypes(), 11u);
  EXPECT_TRUE(Options.CaptureForthcomingPoints());
  EXPECT_EQ(Options.CaptureDistance(), 6.0);
  EXPECT_EQ(Options.CaptureRectWidth(), 1.5);
  EXPECT_EQ(Options.CaptureRectColor(), 0xFF00FF);
  EXPECT_TRUE(Options.Parametrization() && Options.DynamicHighlight() && Options.OrthoEnabled());
  // The default is a float widened to double, so the expected value takes the same cast: the
  // double literal 0.12217305 is a slightly different number and the exact comparison would fail.
  EXPECT_EQ(Options.OrthoAngle(), static_cast<double>(0.12217305f));
  EXPECT_TRUE(Options.MiddleButtonPointCapture());
  EXPECT_TRUE(Options.GridEnabled());
  EXPECT_EQ(Options.GridSize(), 50.0);
  EXPECT_EQ(Options.GridPointSize(), 1.0);
  EXPECT_EQ(Options.FPoint3Type, bptEnd);
  EXPECT_NE(Options.CreateProperties(), nullptr);
  EXPECT_EQ(Options.GetSelectObj(nullptr), nullptr);
}

TEST(ActionOptions, ChangeNotificationAndScaleClamp)
{
  TDesigner3D DS;
  // No storage is given here, so the options must hold the values set below on their own.
  TActionOptions Options(&DS, nullptr, nullptr);
  int Changes = 0;
  Options.OnChange = [&](TActionOptions* Sender) {
    EXPECT_EQ(Sender, &Options);
    ++Changes;
  };
  Options.SetActionMode(amMavor7);
  Options.SetCaptureDistance(8);
  Options.SetCaptureRectColor(0xFF);
  Options.SetCaptureRectWidth(2);
  // The exact count catches a setter that stays silent as well as one that notifies twice: one
  // call for each of the four setters above.
  EXPECT_EQ(Changes, 4);
  // The factor is held between 0.1 and 10: 25 comes back as 10, both 0 and -3 as 0.1, and 2.5
  // passes unchanged.
  const struct {
    double In, Out;
  } Cases[] = {{0, 0.1}, {25, 10}, {2.5, 2.5}, {-3, 0.1}};
  for (const auto& C : Cases) {
    Options.SetScaleFactor(C.In);
    EXPECT_EQ(Options.ScaleFactor(), C.Out) << C.In;
  }
  Options.SetGridSize(10);
  EXPECT_EQ(Changes, 4) << "the other options notify nothing";
}

TEST(ActionOptions, ProjectionsWithTheMiddleButtonDirectionSwapped)
{
  // The swap reaches only the p3dAuto values: with it on, p3dAutoTop shows the bottom and
  // p3dAutoBottom the top, while p3dFront stays the front.
  const struct {
    TProjection3d Asked;
    bool Inverted;
    TProjection3d Shown;
  } Cases[] = {
      {p3dAutoTop, false, p3dTop},   {p3dAutoTop, true, p3dBottom}, {p3dAutoBottom, true, p3dTop},
      {p3dFront, true, p3dFront},    {p3dLeft, false, p3dLeft},
  };
  for (const auto& C : Cases) {
    // Each case gets a new designer, so the projection left by the previous case cannot pass for
    // its result.
    TDesigner3D DS;
    DS.SetAnimateTime(0); // the camera moves at once
    TActionOptions Options(&DS, nullptr, nullptr);
    Options.SetMiddleButtonInvDir(C.Inverted);
    Options.SetProjection3d(C.Asked);
    EXPECT_EQ(Options.GetProjection3d(), C.Shown) << int(C.Asked) << " " << C.Inverted;
  }
  TDesigner3D DS;
  DS.SetAnimateTime(0);
  TActionOptions Options(&DS, nullptr, nullptr);
  // The fixed view comes first, so that the flag found cleared at the end was really cleared by
  // p3dAllowRotate.
  Options.SetProjection3d(p3dTop);
  EXPECT_TRUE(DS.Camera()->FixedProjection());
  Options.SetProjection3d(p3dAllowRotate);
  EXPECT_FALSE(DS.Camera()->FixedProjection());
}
