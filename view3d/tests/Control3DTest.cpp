// The 3D control on a display (xvfb-run): model documents saved and opened through it in
// the binary and the XML form, loads into another list, failures reported in the
// result, the viewport arrangements, select all, and the root command's replacement.
#include "furniture/FurnitureModel.h"
#include "furniture/ModelFile.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/Undo3D.h"
#include "kernel3d/Viewport3D.h"
#include "persistence/Stream.h"
#include "persistence/XBSNode.h"
#include "view3d/ActionOptions.h"

#include "view3d/tests/Control3DSupport.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Gives each test a scratch directory of its own on top of the shown-control support. Files that a
// test saves belong under Dir, which is deleted with all its contents afterwards.
class Control3DTest : public Control3DFixture {
protected:
  void SetUp() override
  {
    Control3DFixture::SetUp();
    // The process id keeps parallel runs apart and the test name keeps tests apart. A
    // parameterised test's name contains a slash, as in "SomeTest/Binary", so Dir can be several
    // levels deep and needs create_directories.
    Dir = std::filesystem::temp_directory_path() /
          ("kd_control3d_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override
  {
    // The base class destroys the controls first, so none of them is still alive when the
    // directory is removed.
    Control3DFixture::TearDown();
    std::filesystem::remove_all(Dir);
  }

  // Two boxes, an article with a name, estimate data and a turned camera.
  static void Fill(TControl3D* C)
  {
    AddBox(C->Model(), {0, 0, 0}, {100, 50, 20}, "Shelf");
    AddBox(C->Model(), {200, 0, 0}, {260, 40, 40}, "Drawer");
    C->Article()->SetName("Niche");
    C->Article()->OrderCode = "N-3";
    C->SetEstimateData("<Estimate><Item Code=\"7\"/></Estimate>");
    C->DS()->SetAngleX(25);
    C->DS()->SetAngleY(-35);
  }

  // Joins the names of the model's direct children in list order, giving "Shelf,Drawer" after
  // Fill. Objects inside nested lists are not visited, and an empty model gives an empty string.
  static std::string Names(TControl3D* C)
  {
    std::string s;
    for (int i = 0; i < C->Model()->Count(); ++i)
      s += (s.empty() ? "" : ",") + (*C->Model())[i]->Name();
    return s;
  }

  // Reads the first four bytes, enough to tell the two document forms apart. The string is filled
  // with zero bytes beforehand, so a shorter or unreadable file gives zeros in the remaining
  // places instead of an error.
  static std::string Head(const std::filesystem::path& P)
  {
    std::ifstream in(P, std::ios::binary);
    std::string s(4, '\0');
    in.read(s.data(), 4);
    return s;
  }

  std::filesystem::path Dir;
};

struct TDocumentForm {
  const char* Name;
  bool Binary;
};

class Control3DDocumentTest : public Control3DTest, public ::testing::WithParamInterface<TDocumentForm> {};

// Runs once per document form: one control is filled and saved, a second one opens the file, and
// everything Fill set is compared there. Using two controls ensures that the values come from the
// file and not from state left in the saving control.
TEST_P(Control3DDocumentTest, SavedModelOpensInAnotherControlWithItsArticleEstimateAndCamera)
{
  const TDocumentForm& form = GetParam();
  KD_SHOWN_CONTROL3D(src, 160, 120);
  Fill(src);
  const int32_t drawerID = (*src->Model())[1]->UID();
  const std::filesystem::path file = Dir / (std::string("niche.") + (form.Binary ? "b3d" : "xml"));
  if (form.Binary)
    src->SaveFile(file.string());
  else
    src->SaveXmlFile(file.string());
  // Compares two truth values, so it checks both directions: a binary file must begin with this
  // signature and an XML file must not.
  EXPECT_EQ(Head(file) == "JQ85", form.Binary) << Head(file);

  KD_SHOWN_CONTROL3D(dst, 160, 120);
  // This box must be gone after opening. The exact name list below would read "Old,Shelf,Drawer"
  // if loading added to the model instead of replacing it.
  AddBox(dst->Model(), {0, 0, 0}, {1, 1, 1}, "Old");
  const TLoadResult r = dst->OpenFile(file.string());
  ASSERT_TRUE(r.Result) << r.ErrMsg;
  EXPECT_EQ(Names(dst), "Shelf,Drawer");
  // Identities come back with the objects.
  EXPECT_EQ((*dst->Model())[1]->UID(), drawerID);
  EXPECT_EQ(dst->Article()->Name(), "Niche");
  EXPECT_EQ(dst->Article()->OrderCode, "N-3");
  EXPECT_EQ(dst->EstimateData(), "<Estimate><Item Code=\"7\"/></Estimate>");
  EXPECT_NEAR(dst->DS()->AngleX(), 25, 1e-9);
  EXPECT_NEAR(dst->DS()->AngleY(), -35, 1e-9);
  // An XML document always counts as a furniture model; a binary one only by its article.
  EXPECT_EQ(dst->FurnitureModel(), !form.Binary);
  // The second box was made from (200, 0, 0) to (260, 40, 40), so its lowest x and highest z show
  // that the geometry came through as well as the names.
  TVector3d lo, hi;
  ASSERT_TRUE((*dst->Model())[1]->CalculateGabarits(lo, hi, IdentityMatrix));
  EXPECT_NEAR(lo.x, 200, 1e-6);
  EXPECT_NEAR(hi.z, 40, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Forms, Control3DDocumentTest,
                         ::testing::Values(TDocumentForm{"Binary", true}, TDocumentForm{"Xml", false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Control3DTest, BinaryLoadIntoAnotherListReadsEstimateButNotArticleOrCamera)
{
  KD_SHOWN_CONTROL3D(src, 160, 120);
  Fill(src);
  TMemoryStream bytes;
  src->SaveStream(bytes, false);

  KD_SHOWN_CONTROL3D(dst, 160, 120);
  // An angle different from the 25 that Fill gives the source, so a camera read by mistake would
  // show up in the last check.
  dst->DS()->SetAngleX(5);
  auto* layer = TObject3D::CreateOwned<TLayer3D>(dst->Model());
  // Saving leaves the stream position behind the written bytes; without going back to the start
  // the load would find nothing to read.
  bytes.SetPosition(0);
  const TLoadResult r = dst->LoadStream(bytes, layer);
  ASSERT_TRUE(r.Result) << r.ErrMsg;
  EXPECT_EQ(layer->Count(), 2);
  EXPECT_EQ(dst->Article()->Name(), "");
  EXPECT_EQ(dst->EstimateData(), "<Estimate><Item Code=\"7\"/></Estimate>");
  EXPECT_NEAR(dst->DS()->AngleX(), 5, 1e-9);
}

TEST_F(Control3DTest, BinaryDocumentWithoutEstimateEmptiesTheEstimate)
{
  KD_SHOWN_CONTROL3D(src, 160, 120);
  AddBox(src->Model(), {0, 0, 0}, {10, 10, 10}, "Box");
  TMemoryStream bytes;
  src->SaveStream(bytes, false);
  KD_SHOWN_CONTROL3D(dst, 160, 120);
  // A previous value is needed here: on a fresh control an empty estimate would not show that
  // loading clears it.
  dst->SetEstimateData("<Old/>");
  bytes.SetPosition(0);
  ASSERT_TRUE(dst->OpenStream(bytes).Result);
  EXPECT_EQ(dst->EstimateData(), "");
}

TEST_F(Control3DTest, SelectionSaveWithNothingSelectedWritesEmptyModelAndNoParams)
{
  KD_SHOWN_CONTROL3D(c, 160, 120);
  Fill(c);
  c->SetWriteThumbnail(false);
  TMemoryStream bytes;
  c->SaveStream(bytes, true);
  bytes.SetPosition(0);
  // The bytes are read as a plain document instead of through a control, because the test asks
  // which nodes were written, not what a load makes of them.
  TXBS3DFile doc(nullptr);
  doc.LoadFromStream(bytes);
  TXBSNode* model = doc.FindNode("Model");
  // The model node is still written when nothing is selected, just without children. A selection
  // save leaves out the model parameters but keeps the camera.
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Count(), 0);
  EXPECT_EQ(doc.FindNode("ModelParams"), nullptr);
  EXPECT_NE(doc.FindNode("Camera"), nullptr);
}

TEST_F(Control3DTest, MissingOrDamagedFileGivesAFalseResult)
{
  KD_SHOWN_CONTROL3D(c, 160, 120);
  AddBox(c->Model(), {0, 0, 0}, {10, 10, 10}, "Box");
  TLoadResult r = c->OpenFile((Dir / "none.b3d").string());
  EXPECT_FALSE(r.Result);
  EXPECT_FALSE(r.ErrMsg.empty());

  const std::filesystem::path bad = Dir / "bad.b3d";
  // The signature is right and the rest is not, so the file fails while being read as a binary
  // document. The temporary stream is destroyed at the end of this statement, which puts the bytes
  // on disk before OpenFile runs.
  std::ofstream(bad, std::ios::binary) << "JQ85 this is no model";
  r = c->OpenFile(bad.string());
  EXPECT_FALSE(r.Result);
  EXPECT_FALSE(r.ErrMsg.empty());
  // The model was cleared before the load failed.
  EXPECT_EQ(c->Model()->Count(), 0);
}

TEST_F(Control3DTest, SaveFailureLeavesNoFileAndRaises)
{
  KD_SHOWN_CONTROL3D(c, 160, 120);
  AddBox(c->Model(), {0, 0, 0}, {10, 10, 10}, "Box");
  // The parent directories do not exist. Saving must raise instead of creating them, which the
  // next line confirms by looking for the topmost one.
  EXPECT_THROW(c->SaveFile((Dir / "no" / "such" / "x.b3d").string()), EStreamError);
  EXPECT_FALSE(std::filesystem::exists(Dir / "no"));
}

// ---- viewports ----

struct TViewExpect {
  // Edges are fractions of the control's area, with the origin at the bottom left: {0.5, 0, 1,
  // 0.5} is the lower right quarter.
  double Left, Bottom, Right, Top;
  TProjection3d Projection; // p3dNone: as before
  TModelDrawMode DrawMode;
};

struct TViewportCase {
  const char* Name;
  TViewportConfigMode Mode;
  std::vector<TViewExpect> Views;
};

class ViewportConfigTest : public Control3DTest, public ::testing::WithParamInterface<TViewportCase> {};

// Each mode is applied over an existing four-view layout, so modes with fewer views also have to
// remove some. The viewport that was active must survive as the first one, lose its maximised
// state and take the first row of the table.
TEST_P(ViewportConfigTest, ModeLaysOutTheViewportsOfItsTable)
{
  const TViewportCase& c = GetParam();
  KD_SHOWN_CONTROL3D(ctl, 200, 150);
  AddBox(ctl->Model(), {0, 0, 0}, {100, 100, 100}, "Box");
  TDesigner3D* ds = ctl->DS();
  // Start from four views with the active one maximised, as a user may leave them.
  TControl3D::ConfigureViewports(ds, vcmFour);
  ds->ActiveViewport()->SetDrawMode(dmShade);
  ds->ActiveViewport()->Camera()->SetProjection(p3dBottom);
  ds->ActiveViewport()->SetMaximized(true);
  TViewport3D* active = ds->ActiveViewport();

  TControl3D::ConfigureViewports(ds, c.Mode);
  ASSERT_EQ(ds->ViewportCount(), static_cast<int>(c.Views.size()));
  EXPECT_EQ(ds->ActiveViewport(), active);
  EXPECT_EQ(ds->GetViewports(0), active);
  EXPECT_FALSE(active->Maximized());
  for (size_t i = 0; i < c.Views.size(); ++i) {
    const TViewExpect& e = c.Views[i];
    TViewport3D* v = ds->GetViewports(static_cast<int>(i));
    SCOPED_TRACE("viewport " + std::to_string(i));
    EXPECT_NEAR(v->Left(), e.Left, 1e-12);
    EXPECT_NEAR(v->Bottom(), e.Bottom, 1e-12);
    EXPECT_NEAR(v->Right(), e.Right, 1e-12);
    EXPECT_NEAR(v->Top(), e.Top, 1e-12);
    // The active view was set to the bottom projection above, so a p3dNone row expects that value
    // to be left alone.
    EXPECT_EQ(v->Camera()->Projection(), e.Projection == p3dNone ? p3dBottom : e.Projection);
    EXPECT_EQ(v->DrawMode(), e.DrawMode);
  }
}

// The edges are compared to within 1e-12, so the thirds are computed here; a typed 0.333 would
// miss.
constexpr double T1 = 1.0 / 3, T2 = 2.0 / 3;

// Rows are matched to viewports by index, so their order is part of what is checked. In the
// Overview mode the second view lies on top of the first, in its lower right corner, instead of
// beside it.
INSTANTIATE_TEST_SUITE_P(
    Modes, ViewportConfigTest,
    ::testing::Values(
        TViewportCase{"Single", vcmSingle, {{0, 0, 1, 1, p3dNone, dmShade}}},
        TViewportCase{"VSplit", vcmVSplit, {{0, 0, 0.5, 1, p3dLeft, dmShade}, {0.5, 0, 1, 1, p3dFront, dmShade}}},
        TViewportCase{"HSplit", vcmHSplit, {{0, 0, 1, 0.5, p3dTop, dmShade}, {0, 0.5, 1, 1, p3dFront, dmShade}}},
        TViewportCase{"Four",
                      vcmFour,
                      {{0, 0, 0.5, 0.5, p3dFront, dmVisibleAndHideLine},
                       {0.5, 0, 1, 0.5, p3dRight, dmLines},
                       {0, 0.5, 0.5, 1, p3dTop, dmLines},
                       {0.5, 0.5, 1, 1, p3dPerspective, dmShadeAndLines}}},
        TViewportCase{"Overview",
                      vcmOverview,
                      {{0, 0, 1, 1, p3dTop, dmLines}, {0.8, 0, 1, 0.2, p3dPerspective, dmShadeAndLines}}},
        TViewportCase{"OneAndThree",
                      vcmOneAndThree,
                      {{0, 0, 0.7, 1, p3dTop, dmLines},
                       {0.7, 0, 1, T1, p3dPerspective, dmShadeAndLines},
                       {0.7, T1, 1, T2, p3dRight, dmLines},
                       {0.7, T2, 1, 1, p3dFront, dmLines}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Control3DTest, EveryArrangementFitsTheModelIntoEachView)
{
  KD_SHOWN_CONTROL3D(ctl, 200, 150);
  AddBox(ctl->Model(), {0, 0, 0}, {100, 100, 100}, "Box");
  TDesigner3D* ds = ctl->DS();
  TControl3D::ConfigureViewports(ds, vcmFour);
  for (int i = 0; i < ds->ViewportCount(); ++i) {
    TViewport3D* v = ds->GetViewports(i);
    // ModelToScreen takes no viewport, so the view under test has to be the active one before the
    // point is projected.
    ds->SetActiveViewport(v);
    // The box's centre lands inside its viewport's pixels.
    const T2DPoint p = ds->ModelToScreen({50, 50, 50});
    EXPECT_GT(p.x, v->WLeft()) << i;
    EXPECT_LT(p.x, v->WRight()) << i;
    // Viewport edges count upwards from the bottom while screen y counts downwards, hence the
    // subtraction. With a height of 150, a lower view with WBottom 0 and WTop 75 must hold y
    // between 75 and 150.
    EXPECT_GT(p.y, ds->Height() - v->WTop()) << i;
    EXPECT_LT(p.y, ds->Height() - v->WBottom()) << i;
  }
}

// ---- select all and the root command ----

TEST_F(Control3DTest, SelectAllTakesVisibleObjectsAndOneLevelOfLayers)
{
  KD_SHOWN_CONTROL3D(c, 160, 120);
  TModel3D* m = c->Model();
  TTriMesh* a = AddBox(m, {0, 0, 0}, {1, 1, 1}, "a");
  TTriMesh* hidden = AddBox(m, {0, 0, 0}, {1, 1, 1}, "hidden");
  hidden->SetVisible(false);
  auto* aux = TObject3D::CreateOwned<TAuxLine3D>(m);
  auto* limits = TObject3D::CreateOwned<TModelLimits>(m);
  auto* layer = TObject3D::CreateOwned<TLayer3D>(m);
  TTriMesh* inLayer = AddBox(layer, {0, 0, 0}, {1, 1, 1}, "in");
  // An empty list inside the layer. It is selected as an object of its own, whereas the layer
  // directly in the model passes the selection on to its children and stays unselected.
  auto* sub = TObject3D::CreateOwned<T3DObjectList>(layer);
  c->SelectAll();
  EXPECT_TRUE(a->Selected());
  EXPECT_FALSE(hidden->Selected());
  EXPECT_FALSE(aux->Selected());
  EXPECT_FALSE(limits->Selected());
  EXPECT_FALSE(layer->Selected());
  EXPECT_TRUE(inLayer->Selected());
  EXPECT_TRUE(sub->Selected());
}

TEST_F(Control3DTest, RemoveEmptyListsFreesListsLeftEmptyAtAnyDepth)
{
  KD_SHOWN_CONTROL3D(c, 160, 120);
  TModel3D* m = c->Model();
  // This list holds nothing but an empty list, so it becomes empty only once its child has been
  // freed. Removal therefore has to treat the children before judging the parent.
  auto* outer = TObject3D::CreateOwned<T3DObjectList>(m);
  TObject3D::CreateOwned<T3DObjectList>(outer);
  auto* kept = TObject3D::CreateOwned<T3DObjectList>(m);
  AddBox(kept, {0, 0, 0}, {1, 1, 1}, "box");
  TObject3D::CreateOwned<T3DObjectList>(kept);
  TControl3D::RemoveEmptyLists(m);
  ASSERT_EQ(m->Count(), 1);
  EXPECT_EQ((*m)[0], kept);
  // The box keeps its list alive, while the empty list beside it is freed, leaving one child.
  EXPECT_EQ(kept->Count(), 1);
}

// A root command that does nothing but count presses, which makes it visible whether mouse events
// reach the current command.
class TCountingAction : public TBaseAction {
public:
  using TBaseAction::TBaseAction;
  std::string ClassName() const override { return "TCountingAction"; }
  void MouseDown(TMouseButton, TShiftState, int, int) override { ++Presses; }
  int Presses = 0;
};

// Follows one command through its life: the default is present at first, a counting command takes
// its place, receives a press and finishes, and the default returns by itself. The end of the test
// then removes the command altogether and restores the default by hand.
TEST_F(Control3DTest, RootCommandIsReplacedByTheDefaultWhenItFinishes)
{
  KD_SHOWN_CONTROL3D(c, 160, 120);
  ASSERT_NE(c->CurAction(), nullptr);
  EXPECT_EQ(c->CurAction()->ClassName(), "TDefaultAction");
  EXPECT_EQ(c->ActionClass(), c->DefaultActionClass());
  EXPECT_TRUE(c->ActionOptions()->MiddleButtonChangeView());
  EXPECT_FALSE(c->ActionOptions()->GridEnabled());
  EXPECT_EQ(c->CurAction()->Undo(), c->Undo());

  std::vector<std::string> started;
  // Set after the first default command has started, so the list holds just the two later starts.
  c->SetOnActionStarted([&](TBaseAction* A) { started.push_back(A->ClassName()); });
  const TRootActionClass counting = RootActionClassOf<TCountingAction>("TCountingAction");
  c->SetActionClass(counting);
  EXPECT_EQ(c->ActionClass(), counting);
  // The cast is valid because the class set above creates a TCountingAction; with another class
  // set it would be undefined.
  auto* action = static_cast<TCountingAction*>(c->CurAction());
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), QPointF(50, 50), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // sendEvent delivers before it returns, so the count can be checked at once without running the
  // event loop.
  QCoreApplication::sendEvent(c, &press);
  EXPECT_EQ(action->Presses, 1);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(50, 50), QPointF(50, 50), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(c, &release);

  action->Finish();
  // The events are processed before checking, so the replacement may also happen after Finish has
  // returned. From here on the test asks the control for its command and no longer uses the action
  // pointer.
  for (int i = 0; i < 3; ++i)
    QCoreApplication::processEvents();
  ASSERT_NE(c->CurAction(), nullptr);
  EXPECT_EQ(c->CurAction()->ClassName(), "TDefaultAction");
  EXPECT_EQ(started, (std::vector<std::string>{"TCountingAction", "TDefaultAction"}));

  // A null class leaves the control with no command, and its mouse and key handlers must be empty
  // too. Setting the default command fills them again.
  c->SetActionClass(nullptr);
  EXPECT_EQ(c->CurAction(), nullptr);
  EXPECT_EQ(c->ActionClass(), nullptr);
  EXPECT_FALSE(c->OnMouseDown);
  EXPECT_FALSE(c->OnKeyDown);
  c->SetDefaultAction();
  EXPECT_TRUE(c->OnMouseDown);
}

} // namespace
