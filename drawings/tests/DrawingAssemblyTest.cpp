// Assembly drawings of cabinets and furniture blocks built on a windowless workbench:
// where the views stand around the front view, the sizes of door and box drawings, the
// blocks the drawing set finds, the parts-list tables of a block and a cancelled run.
#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/sheets/DrawingAssembly.h"
#include "drawings/sheets/DrawingObjects.h"
#include "drawings/partslists/PartsListTables.h"
#include "drawings/tests/BufferProbes.h"
#include "drawings/tests/TestScenes.h"
#include "drawings/tests/ViewsFixture.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/List3D.h"
#include "kernel3d/Model3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Absolute tolerance for sheet coordinates and dimension values, which come out of floating-point
// divisions by the scale.
constexpr double Tol = 0.001;

using buffer_probe::HasText;
// A function pointer, so calls through it look like plain calls; auto can deduce it only while
// DimensionValues has a single overload.
const auto Values = buffer_probe::DimensionValues;

// What the fake progress window was told, and when it reports a cancel.
struct TProgressLog {
  // Text and Steps are filled by the factory when the window is created; the other counters are
  // filled by the window itself.
  std::string Text;
  int Steps = 0;
  std::vector<std::string> Infos;
  // Counts NextProgress calls; it lives here and not in the window, so it can still be read after
  // the drawing has dropped the window.
  int Next = 0;
  int CancelAfterStep = 0; // 0: never
  // Runs inside OnProgress, after the text is stored; left empty, it is skipped.
  std::function<void()> OnReport;
};

// Keeps only the cancel flag of its own and writes the rest into the log. The drawing owns the
// window through a unique_ptr, so a test could not look into the window itself afterwards.
class TFakeProgress : public IFormProgress {
public:
  explicit TFakeProgress(TProgressLog& Log) : FLog(Log) {}
  // Cancel is an in-out argument: the fake may raise it but never lowers it.
  void OnProgress(double, bool& Cancel, const std::string& Info) override
  {
    FLog.Infos.push_back(Info);
    if (FLog.OnReport)
      FLog.OnReport();
    // The OR keeps a cancel the caller had already noted; a plain assignment would wipe it out.
    Cancel = Cancel || FCancel;
  }
  void NextProgress() override
  {
    // Counted before the comparison, so CancelAfterStep = 3 raises the flag during the third call,
    // not after it.
    ++FLog.Next;
    if (FLog.CancelAfterStep > 0 && FLog.Next >= FLog.CancelAfterStep)
      FCancel = true;
  }
  bool Cancel() const override { return FCancel; }

private:
  // A reference: the log has to outlive the window.
  TProgressLog& FLog;
  bool FCancel = false;
};


// Returns a count and not a yes or no, so a test can demand that a size is drawn exactly once and
// catch a repeated dimension.
int CountNear(const std::vector<double>& V, double X)
{
  return int(std::count_if(V.begin(), V.end(), [X](double v) { return std::fabs(v - X) < Tol; }));
}


// Sets one known scale and view offset for all tests, builds small scenes from panels and doors,
// and creates drawings whose describing object it keeps alive in Obj.
class DrawingAssemblyTest : public ViewsScene {
protected:
  void SetUp() override
  {
    // The base class goes first, so the values written below are the last ones set before the test
    // body.
    ViewsScene::SetUp();
    // Without a title block the sheet holds nothing besides views and tables, which the element
    // counts in several tests rely on.
    Set().Shtamp.ShtampType = shtNone;
    // Gap() repeats this 20 as a literal; change both together. At the scale of 0.1 set below the
    // gap is 20 / 0.1 = 200 sheet units.
    Set().Assembly.ViewOffset = 20;
    Set().Assembly.ModelViewParams.DrawMstb = 0.1;
  }
  void TearDown() override
  {
    // Obj was made from a pointer to an object of the scene, so it goes before the scene is torn
    // down.
    Obj.reset();
    ViewsScene::TearDown();
  }
  TCreateDrawingsParamsSet& Set() { return *CreateDrawingsParams().ActiveSet(); }

  // A cabinet section 600 wide, 752 high and 500 deep at X: bottom, sides, top, shelf.
  void Cabinet(T3DObjectList* Owner, double X)
  {
    // The part number is the fixture's Names counter as it stands once Panel has returned, because
    // SetArtPos is called after it.
    const auto panel = [&](double W, double H, const TVector3d& Normal, const TVector3d& Up, const TVector3d& Pos) {
      TFurnPanel* p = Panel(W, H, Pos, Owner, Normal, Up);
      p->SetArtPos(std::to_string(Names));
    };
    // With its up axis along -Z the panel starts at z = 500 and its 500 of height run back to z =
    // 0; the other flat panels are placed the same way.
    panel(600, 500, YAxis, NegZAxis, {X, 0, 500});
    // The sides stand between bottom and top: they start at 16 and end at 16 + 720 = 736, where
    // the top begins. Its 16 of thickness make the overall height of 752 that the tests look for.
    panel(500, 720, XAxis, YAxis, {X, 16, 500});
    // 584 = 600 - 16, so the outer face of the right side ends at the full width.
    panel(500, 720, XAxis, YAxis, {X + 584, 16, 500});
    panel(600, 500, YAxis, NegZAxis, {X, 736, 500});
    // The shelf fits between the sides: 568 = 600 - 2 * 16, starting 16 in from the left.
    panel(568, 500, YAxis, NegZAxis, {X + 16, 368, 500});
  }
  // A null Owner puts the block straight into the model; otherwise it becomes a child of the given
  // list.
  TFurnBlock* Block(T3DObjectList* Owner, TVirdoAnimType Type, TFastenerDatumMode Mode = fdmNone)
  {
    auto* b = TObject3D::CreateOwned<TFurnBlock>(Owner ? Owner : DS.Model());
    b->SetVirdoType(Type);
    b->SetDatumMode(Mode);
    return b;
  }
  // An upright extruded rectangle Wd x H, 18 thick, at the given X. The parts-list test also uses
  // it, 40 wide, as a profile.
  TExtrusionBody* Door(T3DObjectList* Owner, double X, double Wd, double H = 700)
  {
    auto* d = TObject3D::CreateOwned<TExtrusionBody>(Owner);
    d->Contour().AddRectangle(0, 0, Wd, H);
    d->SetThickness(18);
    d->SetPosition({X, 0, 0});
    // Build comes after the contour, thickness and position have been given, and SizeChanged after
    // Build, when the body has its shape.
    d->Build();
    d->SizeChanged();
    return d;
  }
  template <class T>
  std::unique_ptr<T> NewDrawing(TObject3D* O, TDrawingObjType Type)
  {
    // The drawing gets only the raw pointer, so Obj must outlive it. A second call destroys the
    // previous object; tests that loop therefore let the old drawing go out of scope before they
    // ask for a new one.
    Obj = std::make_unique<TDrawingObj>(O);
    Obj->DrawingObjType = Type;
    return std::make_unique<T>(Obj.get(), Ctx(), W->Editor().Model);
  }
  // The gap between views after the drawing was built at its scale.
  double Gap() const { return 20 / W->Editor().Context.Drafting.MstbTek; }
  // The returned factory captures Log by reference and notes the title and step count it is asked
  // for. Each call gives a window with a fresh cancel flag, but all of them write to the same log.
  TFormProgressFactory Factory(TProgressLog& Log)
  {
    return [&Log](const std::string& Text, int Steps) -> std::unique_ptr<IFormProgress> {
      Log.Text = Text;
      Log.Steps = Steps;
      return std::make_unique<TFakeProgress>(Log);
    };
  }

  // What the latest drawing describes; a test may still complete it between NewDrawing and the
  // building, as the title-block test does with FurnInfo.
  std::unique_ptr<TDrawingObj> Obj;
};

// Checks the first-angle layout: the left view stands at the right of the front and the right view
// at its left, the top view below, the bottom view above, the back view beyond the left one and
// the standard view at the lower right.
TEST_F(DrawingAssemblyTest, EveryViewStandsAGapFromTheFrontByTheTable)
{
  Cabinet(nullptr, 0);
  Cabinet(nullptr, 640);
  // The mask is collected by walking the enumerators, so avFront to avStandart must stay
  // contiguous, with avStandart last.
  TAsmViews all = 0;
  for (int t = avFront; t <= avStandart; ++t)
    all |= AsmView(TAssemblyViewType(t));
  Set().Assembly.AsmViews = all;
  auto d = NewDrawing<TDrawingAssembly>(DS.Model(), dotAssembly);
  d->BuildDrawing();
  ASSERT_FALSE(d->Cancel());
  // Read after BuildDrawing, because Gap() divides by the scale that is current at that moment.
  const double g = Gap();
  const TBoundRect2P f = d->FrontViewDrawer().Gabarits(), l = d->LeftViewDrawer().Gabarits(),
                     r = d->RightViewDrawer().Gabarits(), b = d->BackViewDrawer().Gabarits(),
                     t = d->TopViewDrawer().Gabarits(), u = d->BottomViewDrawer().Gabarits(),
                     s = d->CustomViewDrawer().Gabarits();
  EXPECT_NEAR(l.BottomLeft.x, f.TopRight.x + g, Tol);
  EXPECT_NEAR(r.TopRight.x, f.BottomLeft.x - g, Tol);
  // Measured from the left view and not from the front: the back view is the second one in the row
  // to the right.
  EXPECT_NEAR(b.BottomLeft.x, l.TopRight.x + g, Tol);
  EXPECT_NEAR(t.TopRight.y, f.BottomLeft.y - g, Tol);
  EXPECT_NEAR(u.BottomLeft.y, f.TopRight.y + g, Tol);
  // With a top view present the standard view stands beside it; without one it is centred below
  // the front, as the next test shows.
  EXPECT_NEAR(s.BottomLeft.x, t.TopRight.x + g, Tol);
  EXPECT_NEAR(s.TopRight.y, f.BottomLeft.y - g, Tol);
  // An empty drawer could make the distances above meaningless, so each placed view must have
  // drawn something.
  for (const TBoundRect2P* v : {&l, &r, &b, &t, &u, &s})
    EXPECT_GT(v->Height(), 0);
  // The sheet must hold exactly the elements of its views: fewer means a view was not copied, more
  // means something was added or copied twice.
  int copied = 0;
  for (int v = avFront; v <= avStandart; ++v)
    copied += d->View(TAssemblyViewType(v)).DrBufer().Count();
  EXPECT_EQ(d->OblOkn().TekBufer()->Count(), copied);
}

TEST_F(DrawingAssemblyTest, FrontAndStandardOnlyStandardBelowInAModelBesideInABlock)
{
  Set().Assembly.AsmViews = AsmView(avFront) | AsmView(avStandart);
  TCrDrawingParAssemblyOnBlock params;
  params.AsmViews = Set().Assembly.AsmViews;
  params.ModelViewParams.DrawMstb = 0.1;
  // The cabinet goes into a block that is the model's only content, so the whole-model drawing and
  // the block drawing show the same geometry and differ only in layout.
  TFurnBlock* block = Block(nullptr, satNone);
  Cabinet(block, 0);
  for (bool inBlock : {false, true}) {
    SCOPED_TRACE(inBlock);
    std::unique_ptr<TCustomAssemblyDrawing> d;
    if (inBlock) {
      auto b = NewDrawing<TDrawingAssemblyOnBlock>(block, dotAssemblyOnBlock);
      // SetParams belongs to the block drawing, so it is called before the pointer is moved into
      // the base-class one. It is handed the address of params, which is declared outside the loop
      // and outlives each drawing.
      b->SetParams(&params);
      d = std::move(b);
    } else {
      d = NewDrawing<TDrawingAssembly>(DS.Model(), dotAssembly);
    }
    d->BuildDrawing();
    const double g = Gap();
    const TBoundRect2P f = d->FrontViewDrawer().Gabarits(), s = d->CustomViewDrawer().Gabarits();
    ASSERT_GT(f.Width(), 0);
    ASSERT_GT(s.Width(), 0);
    if (inBlock) {
      // In a block drawing the standard view stands to the right, centred on the front's height;
      // in the model drawing it goes below, centred on the front's width.
      EXPECT_NEAR(s.BottomLeft.x, f.TopRight.x + g, Tol);
      EXPECT_NEAR(s.Center().y, f.Center().y, Tol);
    } else {
      EXPECT_NEAR(s.TopRight.y, f.BottomLeft.y - g, Tol);
      EXPECT_NEAR(s.Center().x, f.Center().x, Tol);
    }
    // Views that were not asked for must stay empty, or they would take up room and shift the
    // others.
    for (TAssemblyViewType t : {avBack, avLeft, avRight, avTop, avBottom})
      EXPECT_EQ(d->View(t).DrBufer().Count(), 0) << t;
    // The standard view carries no overall sizes, the front its width and height.
    EXPECT_TRUE(Values(d->CustomViewDrawer().DrBufer()).empty());
    EXPECT_EQ(CountNear(Values(d->FrontViewDrawer().DrBufer()), 600), 1);
    EXPECT_EQ(CountNear(Values(d->FrontViewDrawer().DrBufer()), 752), 1);
  }
}

// A model with nothing in it measures nothing: no view draws sizes from extents that
// were never set, and nothing on the sheet lies beyond the drafting plane.
TEST_F(DrawingAssemblyTest, AnEmptyModelGetsNoSizes)
{
  TAsmViews all = 0;
  for (int t = avFront; t <= avStandart; ++t)
    all |= AsmView(TAssemblyViewType(t));
  Set().Assembly.AsmViews = all;
  // Sizes are switched on explicitly, so their absence can only come from the empty model and not
  // from the setting.
  Set().Assembly.ModelViewParams.ShowGabaritSizes = true;
  auto d = NewDrawing<TDrawingAssembly>(DS.Model(), dotAssembly);
  d->BuildDrawing();
  for (int t = avFront; t <= avStandart; ++t)
    EXPECT_TRUE(Values(d->View(TAssemblyViewType(t)).DrBufer()).empty()) << t;
  EXPECT_TRUE(Values(*d->OblOkn().TekBufer()).empty());
  for (int i = 0; i < d->OblOkn().TekBufer()->Count(); ++i) {
    Pnt lo, hi;
    d->OblOkn().TekBufer()->Items(i)->Gabarit(lo, hi);
    // Both corners of each element's box are checked: extents that start out huge and are never
    // narrowed would show up here as coordinates beyond the plane.
    for (double c : {lo.xp, lo.yp, hi.xp, hi.yp})
      EXPECT_LT(std::fabs(c), MaxDraftCoord) << "element " << i;
  }
}

// A drawer's assembly sheet, as the drawer block of a carcass gets it: its front, its
// two sides of one number, back, bottom and small parts crowd the callouts of small
// views, several onto one side. No two numbers stand on each other, at any scale,
// whether the shared number is called out once or on every part.
TEST_F(DrawingAssemblyTest, TheCalloutsOfADrawerBlockNeverCoverEachOther)
{
  // Ten parts with eight different numbers: 20 stands on both sides and 24 on two small parts,
  // which gives the setting for duplicates something to merge.
  const struct {
    double W, H;
    TVector3d Pos, Normal, Up;
    const char* ArtPos;
  } parts[] = {
      {400, 150, {0, 0, 466}, ZAxis, YAxis, "9"},        {450, 130, {0, 10, 450}, XAxis, YAxis, "20"},
      {450, 130, {384, 10, 450}, XAxis, YAxis, "20"},    {368, 130, {16, 10, 0}, ZAxis, YAxis, "21"},
      {368, 434, {16, 10, 450}, YAxis, NegZAxis, "22"},  {120, 20, {140, 120, 482}, ZAxis, YAxis, "23"},
      {30, 20, {40, 60, 482}, ZAxis, YAxis, "24"},       {30, 20, {330, 60, 482}, ZAxis, YAxis, "24"},
      {368, 16, {16, 124, 434}, YAxis, NegZAxis, "125"}, {368, 16, {16, 124, 16}, YAxis, NegZAxis, "126"},
  };
  TCrDrawingParAssemblyOnBlock params;
  params.AsmViews = AsmView(avFront) | AsmView(avLeft) | AsmView(avTop) | AsmView(avStandart);
  params.ModelViewParams.PositionsEnabled = true;
  params.ModelViewParams.PositionsForDetails = true;
  params.ModelViewParams.PositionsType = 0;
  params.SpecificOnPanels = params.SpecificOnProfiles = params.SpecificOnAsmFast = false;
  // Without screws, then with more and more of them on the sides: one number for most,
  // some of their own.
  for (const int screws : {0, 6, 12, 20}) {
    // Each round starts from an empty model, so the drawer is created anew and no screws are left
    // from the round before.
    DS.Model()->Clear();
    TFurnBlock* drawer = Block(nullptr, satBox);
    std::vector<std::string> all;
    for (const auto& p : parts) {
      Panel(p.W, p.H, p.Pos, drawer, p.Normal, p.Up)->SetArtPos(p.ArtPos);
      all.push_back(p.ArtPos);
    }
    // A fixed seed for each screw count: a failure can be repeated with the same standard library,
    // while the four rounds do not share positions.
    std::mt19937 rng(112 + screws);
    std::uniform_real_distribution<double> along(20, 430), up(15, 115);
    for (int i = 0; i < screws; ++i) {
      // Every third screw gets its own number. With 6 screws that is 31 and 34, and the other four
      // are 30; with 20 screws seven have their own and thirteen share 30.
      const std::string pos = i % 3 ? "30" : std::to_string(31 + i);
      // Even screws sit at the middle of the left side (x = 8), odd ones at the middle of the
      // right (x = 392). Braces evaluate left to right, so the height is drawn from rng before the
      // depth.
      Panel(8, 8, {i % 2 ? 392.0 : 8.0, up(rng), along(rng)}, drawer, XAxis, YAxis)->SetArtPos(pos);
      all.push_back(pos);
    }
    // Sorted as text, so "125" comes before "20"; the found numbers are sorted the same way. The
    // order also lets std::unique below drop all repeats, since it removes only neighbours.
    std::sort(all.begin(), all.end());
    for (const double scale : {0.05, 0.1, 0.2, 0.5}) {
      for (const bool once : {false, true}) {
        SCOPED_TRACE(testing::Message() << screws << " screws, scale " << scale
                                        << (once ? ", shared numbers once" : ", on every part"));
        params.ModelViewParams.DrawMstb = scale;
        params.ModelViewParams.PositionsDeleteDuplicates = once;
        auto d = NewDrawing<TDrawingAssemblyOnBlock>(drawer, dotAssemblyOnBox);
        d->SetParams(&params);
        d->BuildDrawing();
        ASSERT_FALSE(d->Cancel());
        std::vector<buffer_probe::TTextBox> texts;
        buffer_probe::CalloutTexts(*d->OblOkn().TekBufer(), false, texts);
        std::vector<std::string> numbers;
        for (const auto& t : texts)
          numbers.push_back(t.Text);
        std::sort(numbers.begin(), numbers.end());
        std::vector<std::string> expected = all;
        if (once)
          expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        // Compared before the overlap check, so that callouts cannot keep clear of each other
        // simply by being left out. Without screws ten numbers are expected on every part and
        // eight when shared ones are called out once.
        EXPECT_EQ(numbers, expected);
        for (size_t i = 0; i < texts.size(); ++i)
          for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(texts[i].Overlaps(texts[j])) << "\"" << texts[i].Text << "\" over \"" << texts[j].Text << "\"";
      }
    }
  }
}

TEST_F(DrawingAssemblyTest, DoorBlockSizesItsDoorsAndLeavesOtherPartsOut)
{
  TFurnBlock* block = Block(nullptr, satDoorLeft);
  // The doors fill 0 to 400 and 400 to 800, and the panel ends at 1300 + 300 = 1600. These are the
  // two overall widths expected below.
  Door(block, 0, 400);
  Door(block, 400, 400);
  // A panel of the block far to the right: no door.
  Panel(300, 300, {1300, 0, 0}, block);
  TCrDrawingParAssemblyOnBlock params;
  params.AsmViews = AsmView(avFront);
  params.ModelViewParams.ShowGabaritSizes = true;
  struct TCase {
    TDrawingObjType Type;
    double Width;   // the overall width on the front
    // Two doors, each sized along the top and the bottom, give 4; a plain block drawing sizes no
    // doors.
    int DoorSizes;  // 400 wide doors along the top and the bottom
  };
  for (TCase c : {TCase{dotAssemblyOnDoor, 800, 4}, TCase{dotAssemblyOnBlock, 1600, 0}}) {
    SCOPED_TRACE(c.Type);
    auto d = NewDrawing<TDrawingAssemblyOnBlock>(block, c.Type);
    d->SetParams(&params);
    d->BuildDrawing();
    const std::vector<double> v = Values(d->FrontViewDrawer().DrBufer());
    EXPECT_EQ(CountNear(v, c.Width), 1);
    EXPECT_EQ(CountNear(v, 400), c.DoorSizes);
    EXPECT_EQ(CountNear(v, 700), 1);
    // The total leaves no room for stray sizes: one overall width, one overall height of 700 and
    // the door sizes.
    EXPECT_EQ(int(v.size()), 2 + c.DoorSizes);
  }
}

TEST_F(DrawingAssemblyTest, BlockListSkipsJointBlocksAndAssembliesButEntersJoints)
{
  // A list is filled only while its own AssemblyCreate is on, so all three are switched on first;
  // the end of the test turns one off again.
  for (TCrDrawingParAssemblyOnBlock* o : {&Set().AssemblyOnDoors, &Set().AssemblyOnBoxes, &Set().AssemblyOnBlocks})
    o->AssemblyCreate = true;
  // The joint block must not be listed itself, yet the door and the box inside it must be found.
  TFurnBlock* joint = Block(nullptr, satNone, fdmJoint);
  TFurnBlock* door = Block(joint, satDoorRight);
  TFurnBlock* box = Block(joint, satBox);
  // A block inside a door: the search has to go on below a block it has already listed.
  TFurnBlock* inner = Block(door, satCustom);
  // The door in this assembly must not appear in the door list: the search does not go into
  // assemblies.
  auto* furnAsm = TObject3D::CreateOwned<TFurnAsm>(DS.Model());
  Block(furnAsm, satDoorLeft);
  TFurnBlock* facade = Block(nullptr, satFacade);
  TFurnBlock* hidden = Block(nullptr, satSDoorLeft);
  hidden->SetVisible(false);
  Block(nullptr, satFurnHandle);

  // Fills fresh lists on each call, so a changed setting shows at the next call. The result holds
  // doors, boxes and blocks, in that order.
  const auto lists = [&] {
    TList3D doors, boxes, blocks;
    TDrawingAssemblyOnBlock::GetBlockList(*DS.Model(), doors, boxes, blocks);
    const auto v = [](const TList3D& L) {
      std::vector<TObject3D*> out;
      for (int i = 0; i < L.Count(); ++i)
        out.push_back(L[i]);
      return out;
    };
    return std::vector<std::vector<TObject3D*>>{v(doors), v(boxes), v(blocks)};
  };
  using V = std::vector<TObject3D*>;
  // The order counts as well: the list follows the tree, so the nested inner comes before facade,
  // which was added to the model later.
  EXPECT_EQ(lists(), (std::vector<V>{V{door}, V{box}, V{inner, facade}}));
  Set().AddHiddenObjects = true;
  EXPECT_EQ(lists()[0], (V{door, hidden}));
  Set().AssemblyOnBoxes.AssemblyCreate = false;
  EXPECT_TRUE(lists()[1].empty());
}

TEST_F(DrawingAssemblyTest, DraftBlocksAreBlocksOrClosedAssembliesBySwitch)
{
  Set().AssemblyOnBlocks.AssemblyCreate = true;
  Set().AssemblyOnDoors.AssemblyCreate = true;
  auto* draft = TObject3D::CreateOwned<TDraftBlock>(DS.Model());
  draft->SetVirdoType(satCustom);
  TFurnBlock* door = Block(draft, satDoorLeft);
  for (bool asAsm : {true, false}) {
    SCOPED_TRACE(asAsm);
    // As an assembly the draft block is closed, and the door inside it vanishes along with it; as
    // a block both are listed.
    Store.SetDraftBlockIsAsm(asAsm);
    TList3D doors, boxes, blocks;
    TDrawingAssemblyOnBlock::GetBlockList(*DS.Model(), doors, boxes, blocks);
    // ASSERT and not EXPECT, because the lines below index into the lists.
    ASSERT_EQ(blocks.Count(), asAsm ? 0 : 1);
    ASSERT_EQ(doors.Count(), asAsm ? 0 : 1);
    if (!asAsm) {
      EXPECT_EQ(blocks[0], draft);
      EXPECT_EQ(doors[0], door);
    }
  }
}

TEST_F(DrawingAssemblyTest, SelectionLimitsBlocksAndViewsUnlessForAllObjects)
{
  for (TCrDrawingParAssemblyOnBlock* o : {&Set().AssemblyOnDoors, &Set().AssemblyOnBoxes, &Set().AssemblyOnBlocks})
    o->AssemblyCreate = true;
  CreateDrawingsParams().MakeForSelected = true;
  TFurnBlock* a = Block(nullptr, satNone);
  TFurnBlock* doorA = Block(a, satDoorLeft);
  Cabinet(doorA, 0);
  TFurnBlock* b = Block(nullptr, satNone);
  TFurnBlock* doorB = Block(b, satDoorLeft);
  Cabinet(doorB, 2000);
  // Only the outer block is selected; the door inside it has to count as selected through its
  // owner.
  a->SetSelected(true);
  for (bool all : {false, true}) {
    SCOPED_TRACE(all);
    Set().AssemblyOnDoors.AssemblyForAllObjects = all;
    Set().Assembly.AssemblyForAllObjects = all;
    TList3D doors, boxes, blocks;
    TDrawingAssemblyOnBlock::GetBlockList(*DS.Model(), doors, boxes, blocks);
    // With the switch on, the selection no longer matters and the second door is listed too.
    EXPECT_EQ(doors.Count(), all ? 2 : 1);
    EXPECT_EQ(doors[0], doorA);
    // The whole-model drawing shows the selected section only.
    Set().Assembly.AsmViews = AsmView(avFront);
    auto d = NewDrawing<TDrawingAssembly>(DS.Model(), dotAssembly);
    d->BuildDrawing();
    // Multiplying by the scale gives model units: a width of 6000 at 0.1 is the 600 of the
    // selected section. Both sections reach from 0 to 2000 + 600 = 2600.
    EXPECT_NEAR(d->FrontViewDrawer().ViewGabarits().Width() * Ctx().Drafting.MstbTek, all ? 2600 : 600, Tol);
  }
}

TEST_F(DrawingAssemblyTest, ProfileTableStandsBelowThePanelTable)
{
  TFurnBlock* block = Block(nullptr, satNone);
  Cabinet(block, 0);
  TExtrusionBody* profile = Door(block, 0, 40, 700);
  profile->SetArtPos("9");
  profile->SetName("Профиль");
  TCrDrawingParAssemblyOnBlock params;
  params.AsmViews = AsmView(avFront);
  params.SpecificOnPanels = true;
  params.SpecificOnProfiles = true;
  params.SpecificOnAsmFast = true;
  auto d = NewDrawing<TDrawingAssemblyOnBlock>(block, dotAssemblyOnBlock);
  d->SetParams(&params);
  d->BuildDrawing();
  TSpecificTable& panels = d->SpecificTablePanels();
  TSpecificTable& profiles = d->SpecificTableProfiles();
  // Both tables must have rows before their boxes are compared, since an empty table has no
  // meaningful place.
  ASSERT_GT(panels.RowCount(), 0);
  ASSERT_GT(profiles.RowCount(), 0);
  // Nothing in the block for the fittings table.
  EXPECT_EQ(d->SpecificTableAsmFast().RowCount(), 0);
  EXPECT_TRUE(HasText(panels.DrBufer(), "Спецификация на панели"));
  EXPECT_TRUE(HasText(profiles.DrBufer(), "Спецификация на профили"));
  const double g = Gap();
  const TBoundRect2P v = d->FrontViewDrawer().Gabarits(), p = panels.Gabarits(), q = profiles.Gabarits();
  // The tables form a chain: panels a gap below the view, profiles a gap below the panels, both
  // flush with the view's left edge.
  EXPECT_NEAR(p.TopRight.y, v.BottomLeft.y - g, Tol);
  EXPECT_NEAR(q.TopRight.y, p.BottomLeft.y - g, Tol);
  EXPECT_NEAR(p.BottomLeft.x, v.BottomLeft.x, Tol);
  EXPECT_NEAR(q.BottomLeft.x, v.BottomLeft.x, Tol);
  // The empty fittings table must add nothing to the sheet, not even its heading.
  EXPECT_EQ(d->OblOkn().TekBufer()->Count(),
            d->FrontViewDrawer().DrBufer().Count() + panels.DrBufer().Count() + profiles.DrBufer().Count());
  // The block's own panels were not replaced by the working copies for good.
  EXPECT_EQ(block->Count(), 6);
}

TEST_F(DrawingAssemblyTest, FittingsTableListsFittingsThenAssembliesNotTheirInsides)
{
  TFurnBlock* block = Block(nullptr, satNone);
  Cabinet(block, 0);
  const auto fitting = [](T3DObjectList* Owner, const std::string& Name, bool ForEstimate) {
    auto* f = TObject3D::CreateOwned<TFastener>(Owner);
    f->SetName(Name);
    // A fastener that is not meant for the estimate must stay out of the table.
    f->SetForEstimate(ForEstimate);
  };
  TFurnAsm* drawer = test_scenes::AddAssembly(block, "Ящик");
  fitting(drawer, "Направляющая", true);
  fitting(block, "Шуруп", true);
  fitting(block, "Метка", false);
  TCrDrawingParAssemblyOnBlock params;
  params.AsmViews = AsmView(avFront);
  params.SpecificOnAsmFast = true;
  auto d = NewDrawing<TDrawingAssemblyOnBlock>(block, dotAssemblyOnBlock);
  d->SetParams(&params);
  d->BuildDrawing();
  TSpecificTable& t = d->SpecificTableAsmFast();
  // The block has panels, but their table was not switched on in the parameters.
  EXPECT_EQ(d->SpecificTablePanels().RowCount(), 0);
  ASSERT_GT(t.RowCount(), 0);
  EXPECT_TRUE(HasText(t.DrBufer(), "Спецификация на крепеж, фурнитуру, сборки"));
  // The first row with a cell exactly equal to Name, or -1 if there is none; the column does not
  // matter.
  const auto row = [&t](const std::string& Name) {
    for (int r = 0; r < t.RowCount(); ++r)
      for (int c = 0; c < t.ColCount(); ++c)
        if (t.Cells(c, r) == Name)
          return r;
    return -1;
  };
  // Above 0, because the table's first row is not an item; a missing name gives -1 and fails here
  // as well.
  EXPECT_GT(row("Шуруп"), 0);
  EXPECT_GT(row("Ящик"), row("Шуруп"));
  EXPECT_EQ(row("Метка"), -1);
  EXPECT_EQ(row("Направляющая"), -1);
  // The first row, the screw and the drawer. The fastener inside the drawer gets no row of its
  // own.
  EXPECT_EQ(t.RowCount(), 3);
  EXPECT_NEAR(t.Gabarits().TopRight.y, d->FrontViewDrawer().Gabarits().BottomLeft.y - Gap(), Tol);
}

TEST_F(DrawingAssemblyTest, TitleBlockGoesBelowEverythingAtTheRight)
{
  std::random_device seed;
  // The random suffix keeps runs that share the temporary directory apart.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kd_asm_" + std::to_string(seed()));
  std::filesystem::create_directories(dir);
  UseFrameTitleBlock(Set(), (dir / "stamp.frw").string(), 60, 20);
  TFurnBlock* block = Block(nullptr, satNone);
  Cabinet(block, 0);
  TCrDrawingParAssemblyOnBlock params;
  params.AsmViews = AsmView(avFront) | AsmView(avLeft);
  params.SpecificOnPanels = true;
  // Declared before the drawing, so it is destroyed after it; Obj holds only a plain pointer to
  // it.
  auto article = TObject3D::CreateTemp<TFurnArticle>(&DS);
  auto d = NewDrawing<TDrawingAssemblyOnBlock>(block, dotAssemblyOnBlock);
  Obj->FurnInfo = article.get();
  d->SetParams(&params);
  // The content alone: the whole building clears the title-block drawer at its end.
  d->OblOkn().SetNewMstb(d->CalcMstb());
  d->DrawContent();
  const TBoundRect2P s = d->ShtampDrawer().Gabarits();
  ASSERT_GT(s.Width(), 0);
  const TBoundRect2P views = d->FrontViewDrawer().Gabarits() + d->LeftViewDrawer().Gabarits();
  const TBoundRect2P table = d->SpecificTablePanels().Gabarits();
  // The title block keeps a distance of four dimension-text heights at the current scale, not the
  // view offset that Gap() gives.
  const double g = 4 * Ctx().ParRaz80.htxtrn / Ctx().Drafting.MstbTek;
  // Its right edge follows whichever reaches further right, the views or the table.
  EXPECT_NEAR(s.TopRight.x, std::max(views.TopRight.x, table.TopRight.x), Tol);
  EXPECT_NEAR(s.TopRight.y, table.BottomLeft.y - g, Tol);
  std::error_code ec;
  // The overload with an error code does not throw, so a failed clean-up cannot fail the test.
  std::filesystem::remove_all(dir, ec);
}

TEST_F(DrawingAssemblyTest, CancelInTheProgressWindowLeavesTheDrawingEmpty)
{
  Cabinet(nullptr, 0);
  Set().Assembly.AsmViews = AsmView(avFront) | AsmView(avTop) | AsmView(avStandart);
  Set().Shtamp.ShtampType = shtMebShtamp;
  struct TCase {
    int CancelAfter;
    bool Cancelled;
  };
  // Cancel at the first step, cancel at the third, which is the last one a full run takes, and no
  // cancel. Even the late cancel must leave the sheet empty.
  for (TCase c : {TCase{1, true}, TCase{3, true}, TCase{0, false}}) {
    SCOPED_TRACE(c.CancelAfter);
    TProgressLog log;
    log.CancelAfterStep = c.CancelAfter;
    auto d = NewDrawing<TDrawingAssembly>(DS.Model(), dotAssembly);
    d->ProgressWindow = Factory(log);
    d->BuildDrawing();
    EXPECT_EQ(log.Text, "Создание сборочного чертежа");
    EXPECT_EQ(log.Steps, 4);
    ASSERT_FALSE(log.Infos.empty());
    EXPECT_EQ(log.Infos.front(), "Загрузка...");
    EXPECT_EQ(d->Cancel(), c.Cancelled);
    // No step may follow the one that cancelled. A full run announces 4 steps but calls
    // NextProgress 3 times.
    EXPECT_EQ(log.Next, c.Cancelled ? c.CancelAfter : 3);
    if (c.Cancelled)
      EXPECT_EQ(d->OblOkn().TekBufer()->Count(), 0);
    else
      EXPECT_GT(d->OblOkn().TekBufer()->Count(), 0);
  }
}

TEST_F(DrawingAssemblyTest, TheScaleSurvivesTheFirstReportOfTheWindow)
{
  Cabinet(nullptr, 0);
  Set().Assembly.AsmViews = AsmView(avFront) | AsmView(avStandart);
  TProgressLog log;
  bool first = true;
  // Only the first report disturbs the scale. If the drawing kept the 5, the gap would be 20 / 5 =
  // 4 instead of 20 / 0.1 = 200.
  log.OnReport = [&] {
    // Showing the window redraws another document at its own scale.
    if (first)
      Ctx().Drafting.MstbTek = 5;
    first = false;
  };
  auto d = NewDrawing<TDrawingAssembly>(DS.Model(), dotAssembly);
  d->ProgressWindow = Factory(log);
  d->BuildDrawing();
  // Checked before Gap() is used, since Gap() reads this same scale and would otherwise follow a
  // wrong one.
  EXPECT_DOUBLE_EQ(Ctx().Drafting.MstbTek, 0.1);
  const double g = Gap();
  EXPECT_NEAR(d->CustomViewDrawer().Gabarits().TopRight.y, d->FrontViewDrawer().Gabarits().BottomLeft.y - g, Tol);
}

} // namespace
