// Handle cut-outs in the top edge of a facade: arcs and notches, fillets, and the top
// edge's band carried onto the new edges.
#include "boxes/BoxHandleCut.h"

#include "boxes/BoxParams.h"
#include "boxes/BoxesSetupParams.h"
#include "furniture/FurnPanel.h"
#include "geometry/Element2D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The panel is 400 wide and 200 high, so the uncut top edge lies at y = 200 and the expected
// coordinates below follow from these two numbers. Each test fills H first and then calls Cut,
// which edits the panel's contour and its list of bands together.
class HandleCut : public testing::Test {
protected:
  HandleCut()
  {
    Panel = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
    Panel->SetThickness(16);
    Panel->MakeRectangleContour(400, 200);
    // There is one band per contour element, tied to it by index. Element 2 is the top edge, and
    // its distinct material shows which bands were carried over from it. The non-zero CutIndex
    // makes a reset to 0 visible in the fillet tests.
    for (int i = 0; i < 4; ++i) {
      TFurnButt* B = Panel->Butts().Add();
      B->ElemIndex = i;
      B->Material = i == 2 ? "Top band" : "Band";
      B->Thickness = 2;
      B->CutIndex = 7;
    }
  }
  void Cut() { MakeHandleCut(Panel->Contour(), Panel->Butts(), H); }
  T2DElement* E(int I) const { return Panel->Contour()[I]; }
  const T2DLine& Line(int I) const { return static_cast<const T2DLine&>(*E(I)); }

  // Every end of an element meets exactly one end of another element.
  void ExpectClosed() const
  {
    // Two ends are pushed per element, so entries 2k and 2k + 1 belong to element k, and dividing
    // an index by 2 tells whether two ends share an element.
    std::vector<T2DPoint> Ends;
    for (int i = 0; i < Panel->Contour().Count(); ++i) {
      T2DElement* El = E(i);
      if (El->IsLine()) {
        Ends.push_back(static_cast<T2DLine*>(El)->Pos1);
        Ends.push_back(static_cast<T2DLine*>(El)->Pos2);
      } else {
        Ends.push_back(static_cast<T2DArc*>(El)->Pos1);
        Ends.push_back(static_cast<T2DArc*>(El)->Pos2);
      }
    }
    // A count of 0 means a gap in the contour, and 2 or more means that several elements run into
    // one point. Element order and direction do not matter here, because the cut appends pieces
    // that are not in walking order.
    for (size_t i = 0; i < Ends.size(); ++i) {
      int Meets = 0;
      for (size_t j = 0; j < Ends.size(); ++j)
        if (j / 2 != i / 2 && PointDistance2D(Ends[i], Ends[j]) < 1e-6)
          ++Meets;
      EXPECT_EQ(Meets, 1) << "end " << i;
    }
  }
  // From is the index of the first element that replaced the top edge. The three untouched edges
  // keep one band each and every new element has its own: with 6 elements and From = 3 that makes
  // 3 + 6 - 3 = 6 bands.
  void ExpectTopBands(int From, int CutIndex) const
  {
    const TFurnButtList& Butts = Panel->Butts();
    ASSERT_EQ(Butts.Count(), 3 + Panel->Contour().Count() - From);
    for (int i = From; i < Panel->Contour().Count(); ++i) {
      TFurnButt* B = Butts.FindButt(i);
      ASSERT_NE(B, nullptr) << i;
      EXPECT_EQ(B->Material, "Top band");
      EXPECT_EQ(B->CutIndex, CutIndex);
    }
    // The left edge's band follows its element down to index 2.
    ASSERT_NE(Butts.FindButt(2), nullptr);
    EXPECT_EQ(Butts.FindButt(2)->Material, "Band");
  }

  TDesigner3D DS;
  TFurnPanel* Panel = nullptr;
  TBoxesSetupParamsHandles H;
};

// A centred SizeX is the full width of the opening: 100 in the middle of 400 runs from x = 150 to
// 250.
TEST_F(HandleCut, CentredArcThroughItsLowestPoint)
{
  H.HandleType = bhtCut;
  H.HandleCutType = bhcArc;
  H.SizesCenter = true;
  H.SizeX = 100;
  H.SizeY = 30;
  Cut();
  ASSERT_EQ(Panel->Contour().Count(), 6);
  ASSERT_FALSE(E(3)->IsLine());
  const auto& A = static_cast<const T2DArc&>(*E(3));
  EXPECT_NEAR(A.Pos1.x, 150, 1e-9);
  EXPECT_NEAR(A.Pos2.x, 250, 1e-9);
  EXPECT_NEAR(A.Center.x, 200, 1e-9);
  // Half the chord is 50 and the depth 30, so the radius is (50² + 30²) / (2 * 30) = 56.67. The
  // lowest point is at 200 - 30 = 170, which puts the circle's centre at 226.67, above the edge.
  EXPECT_NEAR(A.Center.y, 200 + 80.0 / 3, 1e-9);
  EXPECT_NEAR(A.ArcCenter().x, 200, 1e-9);
  EXPECT_NEAR(A.ArcCenter().y, 170, 1e-9);
  EXPECT_NEAR(Line(4).Pos1.x, 0, 1e-9);
  EXPECT_NEAR(Line(4).Pos2.x, 150, 1e-9);
  EXPECT_NEAR(Line(5).Pos1.x, 400, 1e-9);
  EXPECT_NEAR(Line(5).Pos2.x, 250, 1e-9);
  ExpectClosed();
  ExpectTopBands(3, 7);
}

// Here the sizes are insets from both ends: the mouth runs from 100 to 400 - 100 = 300, the floor
// from 130 to 400 - 130 = 270, at y = 200 - 20.
TEST_F(HandleCut, NotchFromTheEnds)
{
  H.HandleCutType = bhcLine;
  H.SizeX = 100;
  H.SizeX1 = 130;
  H.SizeY = 20;
  Cut();
  ASSERT_EQ(Panel->Contour().Count(), 8);
  const T2DPoint Expected[5][2] = {
      {{0, 200}, {100, 200}}, {{100, 200}, {130, 180}}, {{130, 180}, {270, 180}},
      {{270, 180}, {300, 200}}, {{300, 200}, {400, 200}}};
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(E(3 + i)->IsLine());
    EXPECT_NEAR(PointDistance2D(Line(3 + i).Pos1, Expected[i][0]), 0, 1e-9) << i;
    EXPECT_NEAR(PointDistance2D(Line(3 + i).Pos2, Expected[i][1]), 0, 1e-9) << i;
  }
  ExpectClosed();
  ExpectTopBands(3, 7);
}

// Added counts the elements that take the place of the top edge, Fillets the arcs leading them. An
// arc cut gives 2 fillets, the arc and 2 edge remainders, 5 in all; a notch gives 4 fillets and 5
// lines, 9 in all.
struct FilletCase {
  TBoxHandleCutType Type;
  bool Centre;
  int Added;
  int Fillets;
};

class HandleCutFillets : public HandleCut, public testing::WithParamInterface<FilletCase> {};

TEST_P(HandleCutFillets, RoundedCornersStayConnectedAndBandsGetCutIndexZero)
{
  H.HandleCutType = GetParam().Type;
  H.SizesCenter = GetParam().Centre;
  // Centred sizes are widths and the others are insets, so the larger number comes first in one
  // case and second in the other. Both keep the mouth wider than the floor.
  H.SizeX = GetParam().Centre ? 160 : 100;
  H.SizeX1 = GetParam().Centre ? 120 : 130;
  H.SizeY = 30;
  H.SizeR = 5;
  Cut();
  ASSERT_EQ(Panel->Contour().Count(), 3 + GetParam().Added);
  // The fillets come first, each of the radius asked for.
  for (int i = 3; i < 3 + GetParam().Fillets; ++i) {
    ASSERT_FALSE(E(i)->IsLine()) << i;
    EXPECT_NEAR(static_cast<const T2DArc&>(*E(i)).ArcRadius(), 5, 1e-6) << i;
    // Rounding, not a loop: every fillet's centre lies below the top edge.
    EXPECT_LT(static_cast<const T2DArc&>(*E(i)).Center.y, 200 - 4.9) << i;
  }
  for (int i = 3 + GetParam().Fillets; i < Panel->Contour().Count(); ++i)
    EXPECT_GT(E(i)->ObjLength(), 0.001);
  ExpectClosed();
  ExpectTopBands(3, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HandleCutFillets,
                         testing::Values(FilletCase{bhcArc, true, 5, 2}, FilletCase{bhcArc, false, 5, 2},
                                         FilletCase{bhcLine, false, 9, 4}, FilletCase{bhcLine, true, 9, 4}));

// With an inset of 0 the arc starts and ends at the panel's corners, so both edge remainders would
// have zero length. Only one element replaces the top edge: 3 + 1 = 4.
TEST_F(HandleCut, EdgesOfNoLengthAreLeftOut)
{
  H.HandleCutType = bhcArc;
  H.SizeX = 0;
  H.SizeY = 40;
  Cut();
  // The arc alone spans the whole top edge.
  ASSERT_EQ(Panel->Contour().Count(), 4);
  EXPECT_FALSE(E(3)->IsLine());
  ExpectTopBands(3, 7);
}

// The unchanged count shows that the error is raised before any element is removed or added.
TEST_F(HandleCut, AContourWithoutTopEdgeIsAnError)
{
  T2DElemList Contour;
  Contour.AddLine(0, 0, 1, 0);
  Contour.AddLine(1, 0, 1, 1);
  TFurnButtList Butts;
  EXPECT_THROW(MakeHandleCut(Contour, Butts, H), EBoxError);
  EXPECT_EQ(Contour.Count(), 2);
}

}  // namespace
