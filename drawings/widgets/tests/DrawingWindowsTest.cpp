// The window a drawing is shown in gets the drawing information, and the open windows
// of a model are found and sorted out by that information.
#include "drawings/widgets/DrawingWindows.h"

#include "draftcmds/engine/Workbench.h"
#include "drawings/DrawingForms.h"
#include "drawings/DrawingObjects.h"
#include "furniture/FurnPanel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "persistence/XBSDoc.h"
#include "settings/MvrParams.h"
#include "widgets/ChildForm.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

void StartApplication()
{
  static int Argc = 1;
  static char Name[] = "drawings_widgets_tests";
  static char* Argv[] = {Name, nullptr};
  if (!QApplication::instance())
    new QApplication(Argc, Argv);
}

class TPlainChild : public TCustomChild {
public:
  explicit TPlainChild(std::shared_ptr<IMainForm> Host) : TCustomChild(std::move(Host)) {}
  void MakeAutosave() override {}
  bool SaveToFile(bool, const std::string&) override { return true; }
  void InsertFragment() override {}
};

// A host that makes plain windows and lists them.
class TWindowHost : public THeadlessHost {
public:
  TCustomChild* CreateChild2D(const std::string& Caption) override
  {
    Captions.push_back(Caption);
    Made.push_back(std::make_unique<TPlainChild>(Self.lock()));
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
  std::vector<std::string> Captions;
  std::vector<std::unique_ptr<TCustomChild>> Made;
};

class DrawingWindows : public testing::Test {
protected:
  void SetUp() override
  {
    StartApplication();
    RegisterFurnitureClasses();
    Params = std::make_unique<TMvrParams>("", false);
    SetMvrParams(Params.get());
    W = MakeDraftWorkbench();
    Host = std::make_shared<TWindowHost>();
    Host->Self = Host;
  }
  void TearDown() override
  {
    Host->Made.clear();
    W.reset();
    SetMvrParams(nullptr);
  }
  TFurnPanel* Panel(const std::string& Pos)
  {
    auto* p = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
    p->SetThickness(16);
    p->MakeRectangleContour(500, 300);
    p->Build();
    p->SetArtPos(Pos);
    return p;
  }

  std::unique_ptr<TMvrParams> Params;
  std::unique_ptr<TDraftWorkbench> W;
  std::shared_ptr<TWindowHost> Host;
  TDesigner3D DS;
};

} // namespace

TEST_F(DrawingWindows, WindowTakesTheDrawingInformation)
{
  TFurnPanel* p = Panel("4");
  TDrawingObj obj(p);
  obj.Child3D_UID = 77;
  obj.DrawingObjType = dotAssembly;
  TCustomDrawing2DForm drawing(&obj, W->Editor().Context, W->Editor().Model);
  TCustomChild* child = CreateDrawingWindow(drawing, "Поз. 4: бок", *Host);
  ASSERT_TRUE(child);
  EXPECT_EQ(Host->Captions, (std::vector<std::string>{"Поз. 4_ бок"}));
  EXPECT_EQ(TDrawingForms::GetChildModelID(*child), 77);
  EXPECT_EQ(TDrawingForms::GetChildObjectID(*child), p->UID());
  EXPECT_EQ(TDrawingForms::GetChildDrawingObjType(*child), dotAssembly);
  EXPECT_TRUE(obj.Compare(child->DrawingInfo()));

  // A host without drawing windows gives none.
  THeadlessHost none;
  EXPECT_EQ(CreateDrawingWindow(drawing, "x", none), nullptr);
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
  for (auto m : made) {
    TDrawingObj obj(m.P);
    obj.Child3D_UID = m.Model;
    obj.DrawingObjType = m.Type;
    TCustomDrawing2DForm drawing(&obj, W->Editor().Context, W->Editor().Model);
    ASSERT_TRUE(CreateDrawingWindow(drawing, "w", *Host));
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
