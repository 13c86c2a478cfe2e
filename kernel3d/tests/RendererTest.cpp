/*
 * Runs a renderer that records draw calls, then checks the log it leaves in RD.Calls. The fixture
 * gives the recorder to a designer, so a test builds objects in the designer's model, draws them
 * through RD and reads back names, states, colours and matrices. Tests that draw directly call
 * StartFrame(true) first, since text drawn outside a frame leaves the log empty. Other tests read
 * results from the renderer itself: text widths, the null material, and the view that BeforeDraw
 * takes from a viewport.
 */
#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Font3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"
#include "kernel3d/Viewport3D.h"
#include "kernel3d/tests/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

class RendererTest : public testing::Test {
protected:
  // Declared before DS, which receives its address. Members are destroyed in reverse order, so the
  // designer goes while its renderer still exists.
  TRecordingRenderer RD;
  TDesigner3D DS{&RD};
};

struct TStateCase {
  TRenderObjectState Outer, Inner, Expected;
};

class RendererStates : public testing::TestWithParam<TStateCase> {};

TEST_P(RendererStates, PushKeepsTheStrongerState)
{
  TRecordingRenderer rd;
  rd.PushState(GetParam().Outer);
  // PushState returns the state now in force, not the one asked for: pushing rosSelected under
  // rosHighlighted answers rosHighlighted.
  EXPECT_EQ(rd.PushState(GetParam().Inner), GetParam().Expected);
  EXPECT_EQ(rd.State(), GetParam().Expected);
  rd.PopState();
  rd.PopState();
  // One pop more than there were pushes. The base rosNormal entry has to survive it, so the depth
  // stays at 1.
  rd.PopState();
  EXPECT_EQ(rd.StateDepth(), 1);
  EXPECT_EQ(rd.State(), rosNormal);
}

INSTANTIATE_TEST_SUITE_P(Pairs, RendererStates,
                         testing::Values(TStateCase{rosSelected, rosNormal, rosSelected},
                                         TStateCase{rosHighlighted, rosSelected, rosHighlighted},
                                         TStateCase{rosNormal, rosSelected, rosSelected},
                                         TStateCase{rosNormal, rosNormal, rosNormal}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(RendererTest, DrawObjectPushesTheObjectsState)
{
  auto* mesh = TObject3D::CreateOwned<TTriMesh>(DS.Model());
  mesh->SetSelected(true);
  RD.StartFrame(true);
  RD.DrawObject(mesh);
  ASSERT_EQ(RD.Calls.size(), 1u);
  EXPECT_EQ(RD.Calls[0].Name, "Mesh");
  EXPECT_EQ(RD.Calls[0].State, rosSelected);
  // Back at the base depth, so DrawObject popped the state it pushed for the mesh.
  EXPECT_EQ(RD.StateDepth(), 1);
}

TEST_F(RendererTest, HighlightFillsThenOutlines)
{
  auto* mesh = TObject3D::CreateOwned<TTriMesh>(DS.Model());
  RD.StartFrame(true);
  RD.DrawHighlighted(mesh, ColorNotSet, 0.5);
  std::vector<std::string> names;
  for (const auto& c : RD.Calls) {
    names.push_back(c.Name);
  }
  // Two passes over one mesh: filled with the depth test off, then as lines with it on again. The
  // checks below index into this order, so inserting a call shifts them all.
  const std::vector<std::string> expected = {"Color", "Fill", "DepthOff", "Mesh", "DepthOn", "Line",
                                             "Color", "LineWidth", "Mesh"};
  EXPECT_EQ(names, expected);
  // ColorNotSet was passed, so this is the default highlight colour. The 0.5 reaches only this
  // fill colour; the outline colour carries 0.
  EXPECT_EQ(RD.Calls[0].Color, 0xFF00FF);
  EXPECT_DOUBLE_EQ(RD.Calls[0].Value, 0.5);
  EXPECT_EQ(RD.Calls[3].State, rosHighlighted);
  EXPECT_EQ(RD.Calls[6].Color, 0x9F009F);
  EXPECT_DOUBLE_EQ(RD.Calls[6].Value, 0);
  EXPECT_DOUBLE_EQ(RD.Calls[7].Value, 2.0);
  // The mode reads as fill again although Line is the last mode in the log.
  EXPECT_EQ(RD.Mode(), rmFill);
  EXPECT_EQ(RD.StateDepth(), 1);
}

TEST_F(RendererTest, TextWidthFromTheGlyphAdvances)
{
  TFont3D* font = RD.GetFont();
  font->GetSymbol('A')->SetIncX(0.75);
  font->GetSymbol('B')->SetIncX(0.5);
  // An upright letter is advance times size: 0.75 * 10 = 7.5. For "AB" at size 2 it is (0.75 +
  // 0.5) * 2 = 2.5.
  EXPECT_NEAR(RD.TextLength("A", 10, std::numbers::pi / 2), 7.5, 1e-9);
  // The slant adds 10 / tan(pi/4) = 10 to the 7.5.
  EXPECT_NEAR(RD.TextLength("A", 10, std::numbers::pi / 4), 17.5, 1e-9);
  EXPECT_NEAR(RD.TextLength("AB", 2, std::numbers::pi / 2), 2.5, 1e-9);
  EXPECT_EQ(RD.TextLength("", 10, std::numbers::pi / 4), 0);
  // Cyrillic text goes through the 8-bit code page: "Ж" is 0xC6.
  font->GetSymbol(0xC6)->SetIncX(1.25);
  EXPECT_NEAR(RD.TextLength("Ж", 4, std::numbers::pi / 2), 5, 1e-9);
}

TEST_F(RendererTest, DrawTextAdvancesGlyphByGlyph)
{
  TFont3D* font = RD.GetFont();
  font->GetSymbol('A')->SetIncX(0.75);
  font->GetSymbol('A')->Lines().Add(0, 0);
  font->GetSymbol('A')->Lines().Add(0.5f, 1);
  RD.DrawText("AA", 10, std::numbers::pi / 2);
  EXPECT_TRUE(RD.Calls.empty());  // nothing outside a frame
  RD.StartFrame(true);
  RD.DrawText(TVector3d(1, 2, 3), "AA", 10, std::numbers::pi / 2);
  ASSERT_EQ(RD.Calls.size(), 2u);
  EXPECT_EQ(RD.Calls[0].Points, 2);
  // The second glyph sits one advance (scaled by the size) further along x.
  EXPECT_NEAR(RD.Calls[0].Matrix[3][0], 1, 1e-9);
  // The advance is 0.75 * 10 = 7.5, added to the starting x of 1. Row 3 of the matrix holds the
  // position, and the diagonal holds the text size.
  EXPECT_NEAR(RD.Calls[1].Matrix[3][0], 1 + 7.5, 1e-9);
  EXPECT_NEAR(RD.Calls[1].Matrix[3][1], 2, 1e-9);
  EXPECT_NEAR(RD.Calls[1].Matrix[1][1], 10, 1e-9);
  EXPECT_TRUE(RD.Saved.empty());
}

TEST_F(RendererTest, NullMaterialAndFlashBody)
{
  EXPECT_EQ(RD.NullMaterial()->MaterialName(), "~$$$Null$$$");
  EXPECT_TRUE(RD.NullMaterial()->ColorUse());
  EXPECT_EQ(RD.NullMaterial()->DiffuseColor(), 0x0000FF);
  TMaterial other("Other");
  other.SetDiffuseColor(7);
  // The colour is taken over, but the reserved name stays.
  RD.SetNullMaterial(&other);
  EXPECT_EQ(RD.NullMaterial()->DiffuseColor(), 7);
  EXPECT_EQ(RD.NullMaterial()->MaterialName(), "~$$$Null$$$");

  auto body = TObject3D::CreateTemp<TTriMesh>(&DS);
  // FlashBody takes the body over, which leaves the caller's pointer null.
  RD.FlashBody(std::move(body), 100);
  EXPECT_EQ(body, nullptr);
}

TEST_F(RendererTest, NullRendererUpdateDrawsNothing)
{
  auto* mesh = TObject3D::CreateOwned<TTriMesh>(DS.Model());
  mesh->AddTriList()->Add({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  RD.SetModelChanged(true);
  RD.Update();
  EXPECT_FALSE(RD.ModelChanged());
  ASSERT_EQ(RD.Calls.size(), 1u);  // the model drew its mesh through the interface
  EXPECT_EQ(RD.Calls[0].Name, "Mesh");
}

TEST_F(RendererTest, SelectedMaterialFlagsItsLists)
{
  TMaterial* mt = DS.MtList()->AddMaterial("Oak");
  auto* mesh = TObject3D::CreateOwned<TTriMesh>(DS.Model());
  TTriangleList* list = mesh->AddTriList(mt);
  list->Add({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  // Selecting a material turns on all three edge flags of the triangles in its lists.
  RD.SetSelectedMaterial(mt);
  const T3DTriangle* t = list->GetTriangle(0);
  EXPECT_TRUE(t->Edge12 && t->Edge23 && t->Edge31);
}

// The frame takes its view from the viewport's camera; in a parallel projection only a
// turn of the view, not a pan or zoom, counts as rotated.
TEST_F(RendererTest, FrameTakesTheViewportCameraAndNoticesRotation)
{
  TViewport3D* view = DS.ActiveViewport();
  ASSERT_NE(view, nullptr);
  TCamera3D* camera = view->Camera();
  camera->SetPerspective(false);
  view->SetDrawMode(dmLines);
  // Sets the view that the next call compares with; ViewRotated is about the change since the
  // previous BeforeDraw.
  RD.BeforeDraw(view);
  EXPECT_EQ(RD.DrawMode(), dmLines);
  EXPECT_TRUE(RD.ViewPos() == camera->ViewPosition());
  EXPECT_TRUE(RD.ViewDir() == camera->ViewDirection());
  RD.BeforeDraw(view);
  EXPECT_FALSE(RD.ViewRotated()) << "same camera, same view";
  camera->SetMoveX(camera->MoveX() + 25);
  camera->SetScale(camera->Scale() * 2);
  RD.BeforeDraw(view);
  EXPECT_FALSE(RD.ViewRotated()) << "a pan and a zoom do not turn the view";
  camera->SetAngleX(camera->AngleX() + 30);
  RD.BeforeDraw(view);
  EXPECT_TRUE(RD.ViewRotated());
  EXPECT_TRUE(RD.ViewDir() == camera->ViewDirection());
}

}  // namespace
