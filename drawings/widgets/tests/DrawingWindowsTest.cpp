// The window a drawing is shown in, made by the host or by a window class, gets a copy
// of the drawing and its information, and the open windows of a model are found and
// sorted out by that information.
#include "drawings/widgets/DrawingWindows.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/widgets/Child2D.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/DrawingError.h"
#include "drawings/sheets/DrawingForms.h"
#include "drawings/sheets/DrawingObjects.h"
#include "furniture/FurnPanel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "persistence/XBSDoc.h"
#include "settings/MvrParams.h"
#include "drawings/widgets/tests/WindowTestSupport.h"
#include "widgets/ChildForm.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A host that makes 2D windows on an editor of the test (or, asked to, plain ones) and
// lists them.
class TWindowHost : public THeadlessHost {
public:
  TCustomChild* CreateChild2D(const std::string& Caption) override
  {
    Captions.push_back(Caption);
    if (Plain)
      Made.push_back(std::make_unique<TPlainChild>(Self.lock()));
    else
      Made.push_back(std::make_unique<TChild2D>(Self.lock(), *Editor, *Engine));
    return Made.back().get();
  }
  std::vector<TCustomChild*> DocumentChildren() override
  {
    std::vector<TCustomChild*> out;
    for (auto& c : Made)
      out.push_back(c.get());
    return out;
  }
  std::weak_ptr<IMainForm> Self;
  T2DEditor* Editor = nullptr;
  I2DCommandEngine* Engine = nullptr; // the host's engine for Editor
  bool Plain = false;
  std::vector<std::string> Captions;
  std::vector<std::unique_ptr<TCustomChild>> Made;
};

// A window class of the caller's.
class TOwnWindow : public TChild2D {
public:
  using TChild2D::TChild2D;
};

class DrawingWindows : public TDrawingWindowTest {
protected:
  void SetUp() override
  {
    TDrawingWindowTest::SetUp();
    Host = std::make_shared<TWindowHost>();
    Host->Self = Host;
    Host->Editor = &W->Editor();
    Host->Engine = &W->Engine();
  }
  void TearDown() override
  {
    Host->Made.clear();
    TDrawingWindowTest::TearDown();
  }
  // A drawing of one line on the workbench, shown through Windows.
  std::unique_ptr<TCustomDrawing2DForm> Drawing(TDrawingObj* Obj, IDrawingWindows& Windows)
  {
    auto d = std::make_unique<TCustomDrawing2DForm>(Obj, W->Editor().Context, W->Editor().Model, &Windows);
    TEditorScope scope(W->Editor().Context);
    TNotDrawGuard quiet;
    AddLin(*d->OblOkn().TekBufer(), TLinSpec{.Seg = {{0, 0}, {250, 0}}});
    return d;
  }

  std::shared_ptr<TWindowHost> Host;
};

} // namespace

TEST_F(DrawingWindows, TheHostsWindowTakesTheDrawingAndItsInformation)
{
  TFurnPanel* p = Panel("4");
  TDrawingObj obj(p);
  obj.Child3D_UID = 77;
  obj.DrawingObjType = dotAssembly;
  TDrawingWindowMaker maker(Host);
  auto drawing = Drawing(&obj, maker);
  EXPECT_FALSE(drawing->Window());
  drawing->ActivateWindow(); // nothing to activate yet
  drawing->CreateWindow("Поз. 4: бок");
  ASSERT_EQ(Host->Made.size(), 1u);
  auto* child = dynamic_cast<TChild2D*>(Host->Made[0].get());
  ASSERT_TRUE(child);
  ASSERT_TRUE(drawing->Window());
  EXPECT_EQ(&maker.WindowOf(drawing->Window()), child);
  EXPECT_EQ(Host->Captions, (std::vector<std::string>{"Поз. 4_ бок"}));
  EXPECT_EQ(child->windowTitle().toStdString(), "Поз. 4_ бок");
  EXPECT_EQ(TDrawingForms::GetChildModelID(*child), 77);
  EXPECT_EQ(TDrawingForms::GetChildObjectID(*child), p->UID());
  EXPECT_EQ(TDrawingForms::GetChildDrawingObjType(*child), dotAssembly);
  EXPECT_TRUE(obj.Compare(child->DrawingInfo()));
  // The window holds a copy: the drawing may go, the window keeps its line.
  EXPECT_EQ(child->OknObl().TekBufer()->Count(), 1);
  EXPECT_NE(child->OknObl().TekBufer(), drawing->OblOkn().TekBufer());
  // The drawing's document draws where the window's does.
  EXPECT_EQ(drawing->OblOkn().ParentForm, child->OknObl().ParentForm);
  EXPECT_EQ(drawing->OblOkn().AdrParamCanvas, &child->ParamCanvas());
  // Activated and zoomed to the whole drawing.
  EXPECT_EQ(W->Editor().Child2DTek, static_cast<I2DView*>(child));
  drawing.reset();
  EXPECT_EQ(child->OknObl().TekBufer()->Count(), 1);

  // Without a drawing object the window has no drawing information.
  auto bare = Drawing(nullptr, maker);
  bare->CreateWindow("Титульный лист");
  ASSERT_EQ(Host->Made.size(), 2u);
  EXPECT_EQ(Host->Made[1]->DrawingInfo().Count(), 0);
  EXPECT_EQ(TDrawingForms::GetChildModelID(*Host->Made[1]), -1);
}

TEST_F(DrawingWindows, AWindowClassOfTheCallersTakesThePlaceOfTheHostsWindow)
{
  TFurnPanel* p = Panel("9");
  TDrawingObj obj(p);
  std::vector<TOwnWindow*> made;
  TDrawingWindowMaker maker(Host, [&](std::shared_ptr<IMainForm> H) {
    Host->Made.push_back(std::make_unique<TOwnWindow>(std::move(H), W->Editor(), W->Engine()));
    made.push_back(static_cast<TOwnWindow*>(Host->Made.back().get()));
    return made.back();
  });
  auto drawing = Drawing(&obj, maker);
  drawing->CreateWindow("Бок/левый");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(Host->Captions.empty()) << "the host made no window";
  EXPECT_EQ(&maker.WindowOf(drawing->Window()), made[0]);
  EXPECT_EQ(made[0]->windowTitle().toStdString(), "Бок_левый");
  EXPECT_EQ(&made[0]->MainForm(), static_cast<IMainForm*>(Host.get()));
  EXPECT_EQ(TDrawingForms::GetChildObjectID(*made[0]), p->UID());
  EXPECT_EQ(made[0]->OknObl().TekBufer()->Count(), 1);
}

TEST_F(DrawingWindows, NoWindowIsAnError)
{
  TDrawingObj obj(Panel("1"));
  // No window side, a host without drawing windows, a window that is not a 2D one.
  TCustomDrawing2DForm alone(&obj, W->Editor().Context, W->Editor().Model);
  EXPECT_THROW(alone.CreateWindow("a"), EDrawingError);
  TDrawingWindowMaker none(std::make_shared<THeadlessHost>());
  EXPECT_THROW(Drawing(&obj, none)->CreateWindow("b"), EDrawingError);
  Host->Plain = true;
  TDrawingWindowMaker plain(Host);
  auto d = Drawing(&obj, plain);
  EXPECT_THROW(d->CreateWindow("c"), EDrawingError);
  EXPECT_FALSE(d->Window());
}

TEST_F(DrawingWindows, WindowsAreSortedOutByModelObjectAndType)
{
  TFurnPanel* a = Panel("1");
  TFurnPanel* b = Panel("2");
  struct {
    TFurnPanel* P;
    int Model;
    TDrawingObjType Type;
  } made[] = {{a, 5, dotDrawing}, {b, 5, dotDrawing}, {a, 6, dotDrawing}, {a, 5, dotAssembly}};
  TDrawingWindowMaker maker(Host);
  for (auto m : made) {
    TDrawingObj obj(m.P);
    obj.Child3D_UID = m.Model;
    obj.DrawingObjType = m.Type;
    Drawing(&obj, maker)->CreateWindow("w");
  }
  Host->Made.push_back(std::make_unique<TPlainChild>(Host)); // no drawing information
  const auto all = Host->DocumentChildren();
  EXPECT_EQ(TDrawingForms::GetChildModelID(*all[4]), -1);
  EXPECT_EQ(TDrawingForms::GetChildObjectID(*all[4]), -1);

  TChildList model;
  TDrawingForms::GetChildListByModelID(*Host, model, 5);
  EXPECT_EQ(model, (TChildList{all[0], all[1], all[3]}));
  TChildList ofA;
  TDrawingForms::GetChildListByObjUID(model, ofA, a->UID());
  EXPECT_EQ(ofA, (TChildList{all[0], all[3]}));
  EXPECT_EQ(model, (TChildList{all[1]}));
  TChildList drawings{all[4]};
  TDrawingForms::GetChildListByDrawingType(ofA, drawings, dotDrawing, false);
  EXPECT_EQ(drawings, (TChildList{all[0], all[4]}));
  EXPECT_EQ(ofA, (TChildList{all[3]}));
  TDrawingForms::GetChildListByDrawingType(ofA, drawings, dotAssembly, true);
  EXPECT_EQ(drawings, (TChildList{all[3]}));
  EXPECT_TRUE(ofA.empty());
}
