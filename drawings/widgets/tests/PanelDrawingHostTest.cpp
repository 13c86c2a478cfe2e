// The panel editor with the program's host: its band marks and its drawing mode come
// from the drawing generator, the settings the drawing switches come back also when it
// fails, and an editor without the host keeps its own marks.
#include "drawings/widgets/PanelDrawingHost.h"

#include "drawings/AlignViews.h"
#include "drawings/CreateDrawingsParams.h"
#include "drawings/DrawingError.h"
#include "editors3d/tests/PanelEditorTestSupport.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>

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
