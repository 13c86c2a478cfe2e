/*
 * Builds a panel's flat drawing from its outline, grooves and fasteners and checks what gets
 * drawn, skipped or linked. The sample panel yields seven lines, four of outline, one of groove
 * and two of fastener, and the tests count these to see which parts arrived. References from
 * fasteners and grooves into the drawing must follow each rebuild, since the old lines are
 * replaced. Callouts, blocks for kits and the redrawing of a whole document are checked on the
 * same panel.
 */
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/furniture2d/FurnitureFiles.h"
#include "draft2d/furniture2d/PanelDrawing.h"
#include "draft2d/furniture2d/tests/PanelTestSupport.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

class PanelDrawing : public TModelTest {
protected:

  // A front panel with a groove line and a fastener of two lines.
  std::unique_ptr<TBlockM> Panel(int Tip = 3)
  {
    // The size is 100 by 50 with thickness 16. The groove and fastener lines lie inside the
    // outline, so the extents come from the outline alone.
    auto b = RectanglePanel(Tip, 100, 50, 16);
    TPazPanel& g = b->OblPaz.Add(std::make_unique<TPazPanel>());
    AddLin(*g.OB, TLinSpec{.Seg = {{10, 25}, {90, 25}}});
    TKrepeg& k = b->OblKrepPanel.Add(std::make_unique<TKrepeg>(1, 0));
    AddLin(*k.OB, TLinSpec{.Seg = {{20, 5}, {30, 5}}});
    AddLin(*k.OB, TLinSpec{.Seg = {{20, 5}, {20, 15}}});
    return b;
  }
};

TEST_F(PanelDrawing, InItsOwnViewTheDrawingIsOutlineGroovesAndFasteners)
{
  auto b = Panel();
  // A scale other than 1 would show up in tn and tv if the extents were not converted back.
  FContext.Drafting.MstbTek = 2;
  NewDraw(*b);
  ASSERT_EQ(4 + 1 + 2, b->Structur->Count());
  EXPECT_EQ((LIN{{10, 25}, {90, 25}}), b->Structur->Items(4)->View().L);
  // The fastener's lines come last, at indices 5 and 6, and its reference points to the last of
  // them.
  EXPECT_EQ(b->Structur->Items(6), b->OblKrepPanel.Items(0).AdrBlockKR);
  // The extents in the scale of the view come back in drawing units.
  EXPECT_EQ((Pnt{0, 0}), b->tn);
  EXPECT_EQ((Pnt{100, 50}), b->tv);
  // Hidden lines: none of type 4 here, the count stays.
  TOblBufer side{ScratchLayerNumber};
  DrawPoworot(*b, 0, side, false, true);
  EXPECT_EQ(5, side.Count());
}

TEST_F(PanelDrawing, AHiddenPanelKeepsItsDrawing)
{
  auto b = Panel();
  AddLin(*b->Structur, TLinSpec{.Seg = {{0, 0}, {1, 1}}});
  b->tipl = LineTypeHidden;
  // The one line put in by hand survives, which shows that neither clearing nor drawing took
  // place.
  NewDraw(*b);
  EXPECT_EQ(1, b->Structur->Count());
}

TEST_F(PanelDrawing, PlanModeWithoutThePanelInPlanRefreshesTheExtentsOnly)
{
  TOblOkn doc("", 1.0);
  doc.ModelPlan = true;
  FModel.OknTek = &doc;
  auto b = Panel();
  AddLin(*b->Structur, TLinSpec{.Seg = {{0, 0}, {8, 6}}});
  // The panel is not in the plan, so the existing line stays and just the extents are taken anew
  // from it: (8, 6) instead of (100, 50).
  NewDraw(*b);
  ASSERT_EQ(1, b->Structur->Count());
  EXPECT_EQ((Pnt{8, 6}), b->tv);
  b->InPlan = true;
  NewDraw(*b);
  EXPECT_EQ(7, b->Structur->Count());
  // The document is local to this test while the model belongs to the fixture, so the pointer must
  // be dropped before the document goes away.
  FModel.OknTek = nullptr;
}

TEST_F(PanelDrawing, APanelTurnedInItsPlaneIsTurnedAboutItsPosition)
{
  auto b = Panel();
  b->p = {5, 0, 0}; // front view: (z, y) = (0, 0)
  // The front panel lies in the z, y plane, so a turn about x keeps it flat. By 30 degrees, the
  // corner (100, 0) goes to about (86.6, 50).
  b->fix = Pi / 6;
  TOblBufer out{ScratchLayerNumber};
  // The write target is set beforehand so that the test can see it unchanged after the call.
  FModel.OblWrite = &out;
  ASSERT_TRUE(Dai_KonturPaneliWRAff(*b, out));
  EXPECT_EQ(&out, FModel.OblWrite);
  ASSERT_EQ(4 + 2 + 1, out.Count());
  const LIN first = out.Items(0)->View().L;
  EXPECT_NEAR(0, first.pl1.xp, 1e-9);
  EXPECT_NEAR(100 * std::cos(Pi / 6), first.pl2.xp, 1e-9);
  EXPECT_NEAR(100 * std::sin(Pi / 6), first.pl2.yp, 1e-9);
  // Turned out of its plane: no flat drawing.
  b->fiy = 0.2;
  TOblBufer none{ScratchLayerNumber};
  EXPECT_FALSE(Dai_KonturPaneliWRAff(*b, none));
  EXPECT_EQ(0, none.Count());
}

TEST_F(PanelDrawing, AfterThe3DDrawingNoReferencePointsIntoTheOldOne)
{
  auto b = Panel();
  NewDraw(*b);
  ASSERT_NE(nullptr, b->OblKrepPanel.Items(0).AdrBlockKR);
  // Set by hand to the groove's line. Drawing in 3D replaces the contents of Structur, so a
  // reference left in place would point to a destroyed element.
  b->OblPaz.Items(0).AdrBlock = b->Structur->Items(4);
  NewDrawP(*b);
  EXPECT_EQ(nullptr, b->OblKrepPanel.Items(0).AdrBlockKR);
  EXPECT_EQ(nullptr, b->OblPaz.Items(0).AdrBlock);
  EXPECT_GT(b->Structur->Count(), 0);
}

TEST_F(PanelDrawing, CalloutTextsAndWhereCalloutsAreMade)
{
  std::vector<std::vector<std::string>> built;
  TDraftServices s;
  // Catches the texts of each callout; the two points and the flag are not needed here.
  s.BuildPositionSign = [&](bool, const Pnt&, const Pnt&, const std::vector<std::string>& T) { built.push_back(T); };
  SetCurrentDraftServices(s);
  auto front = Panel(3);
  front->SetPozicij("7");
  // Type 3 gets no callout even with a position set, so neither the selection nor the hook
  // receives anything. Type 1 below gets one.
  MakePozicijSign(*front, 0, false);
  EXPECT_EQ(0, FModel.OblSelect.Count());
  EXPECT_TRUE(built.empty());

  auto side = Panel(1);
  side->SetPozicij("7");
  side->OblPlastik.Add(std::make_unique<TPlastik>(true));
  side->OblPlastik.Add(std::make_unique<TPlastik>(false));
  // The panel's own position comes first, then one text per plastic sheet, with Cyrillic letters
  // added in order.
  const std::vector<std::string> want{"7", "7а", "7б"};
  EXPECT_EQ(want, PozicijTexts(*side, false));
  MakePozicijSign(*side, 0, false);
  ASSERT_EQ(1, FModel.OblSelect.Count());
  auto& sign = dynamic_cast<TSpecznak&>(*FModel.OblSelect.Items(0));
  EXPECT_EQ(19, sign.nomspc);
  ASSERT_EQ(1u, built.size());
  EXPECT_EQ(want, built[0]);
}

TEST_F(PanelDrawing, KitBlocksHoldTheDrawingOfTheirView)
{
  auto b = Panel(3);
  b->SetPozicij("12");
  // The block is written to the current target, so the selection is made the target in order to
  // find it there.
  FModel.OblWrite = &FModel.OblSelect;
  IzoForSB(*b, 0, false, false);
  ASSERT_EQ(1, FModel.OblSelect.Count());
  // The caption joins a fixed prefix and the position text, and the block holds the full seven
  // lines.
  EXPECT_EQ("Panel$12", FModel.OblSelect.Items(0)->Caption());
  EXPECT_EQ(7, FModel.OblSelect.Items(0)->Inner()->Count());
  TOblBufer parts{ScratchLayerNumber};
  // This call gives the same seven lines loose, without a block round them.
  GetIzoPaneli(*b, parts);
  EXPECT_EQ(4 + 2 + 1, parts.Count());
}

TEST_F(PanelDrawing, RelinkingADocumentRebuildsItsVisiblePanels)
{
  TOblOkn doc("", 1.0);
  TOblBufer& layer = *doc.Items(1)->Items(1);
  TBlockM& shown = static_cast<TBlockM&>(*layer.Add(Panel()));
  TBlockM& hidden = static_cast<TBlockM&>(*layer.Add(Panel()));
  hidden.TmpNotWidim = true;
  TBlockM* inner = nullptr;
  {
    // The guard redirects writing into the new block; its scope ends before relinking, so the
    // block is complete by then.
    TOblWriteGuard block = NewBlock(layer, "B", false);
    inner = static_cast<TBlockM*>(block.Target().Add(Panel()));
  }
  TBlockM& sheet = static_cast<TBlockM&>(*doc.Items(0)->Items(1)->Add(Panel()));
  // Cleared so that the test can tell whether relinking restores the link to the layer and the
  // index in it.
  shown.AdresObl = nullptr;
  RelinkPanelsOkn(&doc);
  EXPECT_EQ(7, shown.Structur->Count());
  EXPECT_EQ(&layer, shown.AdresObl);
  EXPECT_EQ(0, shown.adresEl);
  // The panel marked as not visible is skipped, as is the one in item 0 of the document, while the
  // panel inside the block is reached.
  EXPECT_EQ(0, hidden.Structur->Count());
  EXPECT_EQ(7, inner->Structur->Count());
  EXPECT_EQ(0, sheet.Structur->Count());
  EXPECT_FALSE(FContext.NotDraw);
  // A null document is accepted and does nothing.
  RelinkPanelsOkn(nullptr);
}

} // namespace
