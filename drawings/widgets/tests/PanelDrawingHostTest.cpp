// The panel editor with the program's host: its band marks and its drawing mode come
// from the drawing generator, the settings the drawing switches come back also when it
// fails, and an editor without the host keeps its own marks.
#include "drawings/widgets/PanelDrawingHost.h"
#include "drawings/widgets/PanelPictures.h"

#include "drawings/sheets/AlignViews.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/DrawingError.h"
#include "drawings/tests/TestScenes.h"
#include "editors3d/tests/PanelEditorTestSupport.h"
#include "furniture/FurnitureModel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <memory>
#include <vector>

namespace {

class PanelDrawingHostTest : public PanelEditorFixture {
protected:
  void SetUp() override
  {
    RegisterFurnitureClasses();
    Params = std::make_unique<TMvrParams>("", false);
    SetMvrParams(Params.get());
    PreviousStore = SetCreateDrawingsParamsStore(&Store);
    PanelEditorFixture::SetUp();
  }
  void TearDown() override
  {
    PanelEditorFixture::TearDown();
    Host.reset();
    SetCreateDrawingsParamsStore(PreviousStore);
    SetMvrParams(nullptr);
  }
  TFurnPanelEditor* StartWithHost()
  {
    StartEditor();
    Host = std::make_shared<TPanelDrawingHost>();
    Editor->SetHost(Host);
    return Editor;
  }
  // Every line of a list and of the lists in it.
  static void Lines(const T2DElemList& L, std::vector<const T2DLine*>& Out)
  {
    for (int i = 0; i < L.Count(); ++i) {
      const T2DElement* e = L[i];
      if (e->IsList())
        Lines(e->AsList(), Out);
      else if (e->IsLine())
        Out.push_back(&e->AsLine());
    }
  }
  static bool SameSegment(const T2DLine& A, const T2DLine& B)
  {
    const auto near = [](const T2DPoint& P, const T2DPoint& Q) { return (P - Q).Length() < 1e-6; };
    return (near(A.Pos1, B.Pos1) && near(A.Pos2, B.Pos2)) || (near(A.Pos1, B.Pos2) && near(A.Pos2, B.Pos1));
  }
  TCreateDrawingsParams& Settings() { return CreateDrawingsParams(); }

  // A fitting's hole 8 wide at (50, 30) of the edited panel, from its face.
  void ExpectFittingHole(bool InBlock)
  {
    TVector3d origin{0, 0, 0};
    if (InBlock) {
      auto* block = TObject3D::CreateOwned<T3DObjectList>(DS->Model());
      origin = {500, 300, 40};
      block->SetPosition(origin);
      Panel = test_scenes::AddPanel(block, {.W = 200, .H = 100});
    }
    auto* fitting = TObject3D::CreateOwned<TFastener>(DS->Model());
    fitting->SetPosition({origin.x + 50, origin.y + 30, origin.z + Panel->HighZ()});
    test_scenes::SetHole(*fitting->Holes().NewHole(), {.D = 8, .Depth = 12, .Mode = hdmAutomatic});
    StartWithHost();
    AsFake(Editor->BtnFullInfo())->Press();
    ASSERT_GT(Editor->InfoData().Count(), 0);
    const T2DPoint at = TransformPoint2D({50, 30}, Editor->ContMatrix());
    std::vector<const T2DElement*> circles;
    std::function<void(const T2DElemList&)> collect = [&](const T2DElemList& L) {
      for (int i = 0; i < L.Count(); ++i) {
        if (L[i]->IsList())
          collect(L[i]->AsList());
        else if (L[i]->IsCircle() && (L[i]->AsCircle().Center - at).Length() < 1e-6)
          circles.push_back(L[i]);
      }
    };
    collect(Editor->InfoData());
    ASSERT_FALSE(circles.empty()) << "the hole at its place";
    EXPECT_NEAR(circles[0]->AsCircle().CirRadius, 4, 1e-6);
  }

  std::unique_ptr<TMvrParams> Params;
  TCreateDrawingsParamsStore Store;
  TCreateDrawingsParamsStore* PreviousStore = nullptr;
  std::shared_ptr<TPanelDrawingHost> Host;
};

} // namespace

TEST_F(PanelDrawingHostTest, TheMarksOfTheBandsComeFromTheDrawing)
{
  StartWithHost();
  BandLeftTopRight();
  ASSERT_EQ(Editor->ButtData().Count(), 3) << "one mark per band";
  const std::vector<TFurnButt*> bands = Editor->AllButts();
  for (int k = 0; k < 3; ++k) {
    const T2DElement* mark = Editor->ButtData()[k];
    ASSERT_TRUE(mark->IsList());
    EXPECT_GT(mark->AsList().Count(), 0);
    // The mark starts at the middle of the side its band covers.
    T2DElement* side = nullptr;
    for (int i = 0; i < Contour().Count(); ++i)
      if (ButtsOf(Contour()[i]).IndexOf(bands[size_t(k)]) >= 0)
        side = Contour()[i];
    ASSERT_NE(side, nullptr);
    T2DPoint a, b;
    mark->Gabarits(a, b);
    ASSERT_TRUE(side->IsLine());
    const T2DPoint m = side->AsLine().LineCenter();
    EXPECT_TRUE(m.x > a.x - 1 && m.x < b.x + 1 && m.y > a.y - 1 && m.y < b.y + 1) << k;
  }
  // The drawing's marks are not the editor's triangles.
  std::vector<const T2DLine*> lines;
  Lines(Editor->ButtData()[0]->AsList(), lines);
  EXPECT_NE(lines.size(), 3u);
  // The numbers make the marks grow; the settings come back after each drawing.
  std::vector<int> plain;
  for (int k = 0; k < 3; ++k)
    plain.push_back(Editor->ButtData()[k]->AsList().Count());
  AsFake(Editor->BtnButtsNumbers())->Press();
  ASSERT_EQ(Editor->ButtData().Count(), 3);
  int grown = 0;
  for (int k = 0; k < 3; ++k)
    grown += Editor->ButtData()[k]->AsList().Count() != plain[size_t(k)];
  EXPECT_GT(grown, 0);
  EXPECT_EQ(Settings().Mode(), TDrawingMode::dmDefault);
  EXPECT_FALSE(Settings().ContourEditorSet().Drawing.Advanced.ButtsShowNumber);
}

TEST_F(PanelDrawingHostTest, TheDrawingModeShowsThePartDrawingOverTheOutline)
{
  StartWithHost();
  EXPECT_TRUE(Editor->BtnFullInfo()->GetEnabled()) << "the host draws panels";
  BandLeftTopRight();
  const double scale = Settings().ContourEditorSet().Drawing.MstbDrawing;
  AsFake(Editor->BtnFullInfo())->Press();
  ASSERT_TRUE(Editor->ShowFullInfo());
  EXPECT_EQ(Editor->ButtData().Count(), 0) << "no marks to pick in the drawing mode";
  ASSERT_GT(Editor->InfoData().Count(), 0);
  // Every side of the outline is a line of the drawing, where the editor draws it.
  std::vector<const T2DLine*> lines;
  Lines(Editor->InfoData(), lines);
  for (int i = 0; i < Contour().Count(); ++i) {
    ASSERT_TRUE(Contour()[i]->IsLine());
    const T2DLine& side = Contour()[i]->AsLine();
    bool found = false;
    for (const T2DLine* l : lines)
      found = found || SameSegment(*l, side);
    EXPECT_TRUE(found) << "side " << i;
  }
  EXPECT_EQ(Settings().Mode(), TDrawingMode::dmDefault);
  EXPECT_EQ(Settings().ContourEditorSet().Drawing.MstbDrawing, scale);
  AsFake(Editor->BtnFullInfo())->Press();
  EXPECT_EQ(Editor->InfoData().Count(), 0);
  EXPECT_EQ(Editor->ButtData().Count(), 3);
}

// The drawing shows the holes the fittings of the model drill into the panel, also
// when the panel stands inside a block away from the model's origin.
TEST_F(PanelDrawingHostTest, TheDrawingShowsTheHolesOfTheFittingsAroundThePanel)
{
  ExpectFittingHole(false);
}

TEST_F(PanelDrawingHostTest, ThePanelOfABlockIsDrilledWhereTheBlockPutsIt)
{
  ExpectFittingHole(true);
}

// The contour plane turns or mirrors the panel: the drawing is made turned, so that its
// outline lies where the plane puts the panel's while its texts are drawn anew, not
// turned with the picture; a plane that also scales is applied to the finished picture.
TEST_F(PanelDrawingHostTest, TheDrawingIsMadeInTheContourPlane)
{
  TFurnButt* band = Panel->Butts().Add();
  band->Material = "Кромка";
  band->Thickness = 2;
  band->ElemIndex = 0;
  Panel->Build();
  TFurnPanelCrop crop(DS);
  crop.Assign(Panel);
  TPanelPictures pictures;
  const auto draw = [&](const T2DMatrix& Plane) {
    auto info = std::make_unique<T2DElemList>();
    pictures.DrawPanelDrawing(crop, true, Plane, *info);
    return info;
  };
  const std::unique_ptr<T2DElemList> flat = draw(IdentityMatrix2D);
  struct TCase {
    const char* Name;
    T2DMatrix Plane;
    bool Redrawn;
  };
  const TCase cases[] = {
      {"half turn", MakeRotateMatrix2D(std::numbers::pi), true},
      {"quarter turn and shift", MultiplyMatrix2D(MakeRotateMatrix2D(std::numbers::pi / 2), MakeTranslateMatrix2D(30, -7)),
       true},
      {"mirror", MakeScaleMatrix2D(-1, 1), true},
      {"mirror and quarter turn", MultiplyMatrix2D(MakeScaleMatrix2D(1, -1), MakeRotateMatrix2D(std::numbers::pi / 2)),
       true},
      {"scale", MakeScaleMatrix2D(2, 2), false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::unique_ptr<T2DElemList> info = draw(c.Plane);
    std::vector<const T2DLine*> lines;
    Lines(*info, lines);
    for (int i = 0; i < crop.Contour().Count(); ++i) {
      T2DElemList side;
      side.AddCopy(*crop.Contour()[i]);
      side.Transform(c.Plane);
      bool found = false;
      for (const T2DLine* l : lines)
        found = found || SameSegment(*l, side[0]->AsLine());
      EXPECT_TRUE(found) << "side " << i;
    }
    // The flat picture carried into the plane: the same lines only when nothing was
    // drawn anew.
    T2DElemList carried;
    carried.AddList(*flat, true);
    carried.Transform(c.Plane);
    std::vector<const T2DLine*> moved;
    Lines(carried, moved);
    int missing = 0;
    for (const T2DLine* m : moved) {
      bool found = false;
      for (const T2DLine* l : lines)
        found = found || SameSegment(*l, *m);
      missing += !found;
    }
    EXPECT_EQ(missing > 0, c.Redrawn);
  }
}

TEST_F(PanelDrawingHostTest, AFailedDrawingLeavesTheSettingsAsTheyWere)
{
  StartWithHost();
  BandLeftTopRight();
  // A layout without the elements every sheet must have cannot be drawn.
  TCreateDrawingsParamsDrawing& d = Settings().ContourEditorSet().Drawing;
  ASSERT_FALSE(d.AlignViews.Page1Items.empty());
  d.AlignViews.Page1Items[0].Params = std::make_unique<TAlignViewsModelParams>();
  d.AlignViews.Page1Index = 0;
  const double scale = d.MstbDrawing;
  EXPECT_THROW(AsFake(Editor->BtnFullInfo())->Press(), EDrawingError);
  EXPECT_EQ(Settings().Mode(), TDrawingMode::dmDefault);
  EXPECT_EQ(d.MstbDrawing, scale);
  EXPECT_FALSE(d.Advanced.ButtsShowNumber);
}

TEST_F(PanelDrawingHostTest, WithoutTheHostTheEditorMakesItsOwnMarks)
{
  StartEditor();
  EXPECT_FALSE(Editor->BtnFullInfo()->GetEnabled());
  BandLeftTopRight();
  ASSERT_EQ(Editor->ButtData().Count(), 3);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(Editor->ButtData()[k]->AsList().Count(), 3) << "the editor's triangle";
  // A panel without bands gives no marks either way.
  TPanelDrawingHost host;
  TFurnPanelCrop bare(DS);
  bare.Assign(Panel);
  bare.Butts().Clear();
  T2DElemList signs;
  EXPECT_FALSE(host.DrawButtSigns(bare, false, signs));
  EXPECT_EQ(signs.Count(), 0);
}
