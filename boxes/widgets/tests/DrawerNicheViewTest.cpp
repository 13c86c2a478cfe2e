// A niche of three drawers built by the drawer maker straight into the model of a 3D
// control and drawn there: the road of the wizard's preview without its forms. Each
// facade has a material of its own colour, so the picture shows whether every box was
// built at its place with its own facade.
#include "boxes/BoxKinds.h"
#include "boxes/BoxSetupErrors.h"
#include "boxes/BoxesSetupParams.h"
#include "boxes/DrawerMaker.h"
#include "furniture/FurnPanel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "view3d/Control3D.h"
#include "view3d/GLBackground.h"
#include "view3d/GLControl.h"

#include <QApplication>
#include <QThread>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr TColor White = 0xFFFFFF;

struct TStepCounter {
  void Next(void*) { ++Count; }
  int Count = 0;
};

int RedOf(TColor C) { return C & 0xFF; }
int GreenOf(TColor C) { return (C >> 8) & 0xFF; }
int BlueOf(TColor C) { return (C >> 16) & 0xFF; }

// Which of the three pure colours C is nearest to, or -1 when no channel stands out.
int Dominant(TColor C)
{
  const int ch[3] = {RedOf(C), GreenOf(C), BlueOf(C)};
  for (int i = 0; i < 3; ++i)
    if (ch[i] > ch[(i + 1) % 3] + 60 && ch[i] > ch[(i + 2) % 3] + 60)
      return i;
  return -1;
}

class DrawerNicheViewTest : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    static int argc = 1;
    static char name[] = "boxes_widgets_gl_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
      PrepareGLControls();
      new QApplication(argc, argv);
    }
  }
  void SetUp() override
  {
    RegisterFurnitureClasses();
    FGroup = std::make_unique<TGLControlGroup>();
  }
  void TearDown() override
  {
    FControl.reset();
    for (int i = 0; i < 3; ++i)
      QCoreApplication::processEvents();
    FGroup.reset();
  }

  TControl3D* ShownControl(int Width, int Height)
  {
    FControl = std::make_unique<TControl3D>(FGroup.get());
    FControl->resize(Width, Height);
    FControl->show();
    for (int i = 0; i < 400 && !(FControl->RCAvailable() && FControl->windowHandle() &&
                                 FControl->windowHandle()->isExposed());
         ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(2);
    }
    QCoreApplication::processEvents();
    return FControl->RCAvailable() ? FControl.get() : nullptr;
  }

  // The stored picture's colour under a model point.
  static TColor PictureAt(TGLControl* C, const TVector3d& P)
  {
    const T2DPoint s = C->DS()->ModelToScreen(P);
    const int x = std::clamp(static_cast<int>(std::lround(s.x)), 0, C->DS()->Width() - 1);
    const int y = std::clamp(C->DS()->Height() - 1 - static_cast<int>(std::lround(s.y)), 0, C->DS()->Height() - 1);
    return C->GetPixel(x, y);
  }

  std::unique_ptr<TGLControlGroup> FGroup;
  std::unique_ptr<TControl3D> FControl;
};

TEST_F(DrawerNicheViewTest, ThreeDrawersBuiltByTheMakerShowTheirOwnFacadesInTheView)
{
  TControl3D* c = ShownControl(300, 360);
  if (!c)
    GTEST_SKIP() << "No OpenGL context on this display";
  TDesigner3D* ds = c->DS();

  const TColor colours[3] = {RgbColor(220, 30, 30), RgbColor(30, 200, 30), RgbColor(30, 30, 220)};
  TBoxesSetupParams setup;
  setup.SetDefaultsWithRecords();
  setup.Handles().HandleType = bhtNone;
  setup.BoxCount = 3;
  setup.CalcAccuracy = 0;
  for (int i = 0; i < 3; ++i) {
    const std::string name = "Фасад " + std::to_string(i + 1);
    setup.Materials().PanelsFacade().MatList().Item(i).MaterialName = name;
    TMaterial* mt = ds->MtList()->AddMaterial(name);
    mt->SetColorUse(true);
    mt->SetDiffuseColor(colours[i]);
    mt->SetBrightValue(0);
    mt->SetShinessValue(0);
  }

  TBoxParamsStandart type;
  type.SetDefaults();
  type.Name = "Ящик";
  type.BoxWidthList().ActiveItem().Width = 500;
  type.BoxWidthList().SetActiveIndex(0);

  TBoxSetupErrorList errors;
  TBoxesMaker maker;
  maker.Gabarits = TRange3d::Create({0, 0, 0}, {600, 713, 560});
  maker.Owner = ds->Model();
  maker.SetupParams = &setup;
  maker.Params = &type;
  maker.SetupErrorList = &errors;
  TStepCounter steps;
  maker.OnNextProgress = TNotifyEvent::Of<&TStepCounter::Next>(&steps);
  ASSERT_TRUE(maker.MakeBoxes());
  ASSERT_EQ(3u, maker.CreatedBoxList().size());
  EXPECT_EQ(3, steps.Count);

  c->Background()->SetMode(bmFillColor);
  c->Background()->SetColor(White);
  ds->SetCoordinateSystemVisible(false);
  ds->SetPerspective(false);
  ds->SetAngleX(0);
  ds->SetAngleY(0);
  ds->SetDrawMode(dmShade);
  ds->Model()->SizeChanged();
  ds->ViewAll(20, false);
  c->PrepareImage();

  // Box 0 is the top one: its facade is the highest, in the first colour.
  double lastY = 1e9;
  for (int i = 0; i < 3; ++i) {
    TFurnPanel* facade = maker.CreatedBoxList()[static_cast<size_t>(i)]->FacadePanel();
    ASSERT_NE(nullptr, facade) << "box " << i;
    TVector3d lo, hi;
    facade->GetGlobalGabarits(lo, hi);
    const TVector3d middle((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, std::max(lo.z, hi.z));
    EXPECT_LT(middle.y, lastY) << "box " << i << " lies below the one before";
    lastY = middle.y;
    const TColor seen = PictureAt(c, middle);
    EXPECT_EQ(i, Dominant(seen)) << "facade " << i << " shows " << std::hex << seen;
    // A quarter of the way in from its left edge the same facade shows the same colour.
    EXPECT_EQ(i, Dominant(PictureAt(c, {lo.x + (hi.x - lo.x) / 4, middle.y, middle.z}))) << "facade " << i;
  }
  // Beside the niche there is only the background.
  const TVector3d outside(-40, 356, 560);
  EXPECT_EQ(White, PictureAt(c, outside) & 0xFFFFFF);
}

} // namespace
