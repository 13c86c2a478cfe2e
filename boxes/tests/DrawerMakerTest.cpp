// The drawer maker: boxes of each kind laid out and built into a niche, a build
// cancelled half-way, the checks of a finished set, and two makers building at once on
// two threads.
#include "boxes/BoxKinds.h"
#include "boxes/BoxSetupErrors.h"
#include "boxes/BoxesSetupParams.h"
#include "boxes/DrawerMaker.h"
#include "boxes/MetalDrawer.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "settings/MaterialRecords.h"
#include "boxes/tests/BoxTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

namespace {

using box_test::Screw;
using box_test::Under;
using box_test::TKind;
using box_test::kStandart;
using box_test::kSys;
using box_test::kBoard;
using box_test::kSysFalsity;
using box_test::BoxType;

// Both the fixture and the thread test start from this setup, so the numbers the tests expect rest
// on it: three boxes, no handles and unrounded heights.
void DefaultSetup(TBoxesSetupParams& S)
{
  S.SetDefaultsWithRecords();
  S.Handles().HandleType = bhtNone;
  S.BoxCount = 3;
  // With 0 the computed heights stay as they divide, for example 277.5, instead of being moved to
  // a multiple of the accuracy.
  S.CalcAccuracy = 0;
}

// Counts finished boxes. Next runs after a box is complete, so inside OnProgress a Count of 1
// means that the second box is being built; the cancel and exception tests rely on this to pick
// their moment.
struct TNextCounter {
  void Next(void* Sender)
  {
    EXPECT_EQ(Sender, nullptr);
    ++Count;
  }
  int Count = 0;
};

class DrawerMaker : public testing::Test {
protected:
  void SetUp() override
  {
    // The classes are registered before a test builds anything. In the thread test this also means
    // that registration is over before the two threads start.
    RegisterFurnitureClasses();
    DefaultSetup(Setup);
  }
  // The maker gets plain pointers to the fixture's setup, parameters and error list. A second call
  // replaces Type and so frees the parameters an earlier maker points to, which must not be used
  // after that. Tests that want another owner or niche size set it after this call, because it
  // overwrites both.
  void Prepare(TKind Kind, TDesigner3D& D, TBoxesMaker& M)
  {
    Type = BoxType(Kind);
    // The niche is 600 wide along x, 713 high along y and 560 deep along z, with its lower corner
    // at the origin.
    M.Gabarits = TRange3d::Create({0, 0, 0}, {600, 713, 560});
    M.Owner = D.Model();
    M.SetupParams = &Setup;
    M.Params = Type.get();
    M.SetupErrorList = &Errors;
  }

  // Members are destroyed in reverse order, so the maker goes first, while the model, setup,
  // parameters and error list it points to still exist.
  TDesigner3D DS{nullptr};
  TBoxesSetupParams Setup;
  std::unique_ptr<TBoxParamsCustom> Type;
  TBoxSetupErrorList Errors;
  TBoxesMaker Maker;
};

class NicheOfEachKind : public DrawerMaker, public testing::WithParamInterface<TKind> {};

TEST_P(NicheOfEachKind, BoxesBuiltWithProgressAndTheNicheRemoved)
{
  Prepare(GetParam(), DS, Maker);
  TNextCounter Counter;
  Maker.OnNextProgress = TNotifyEvent::Of<&TNextCounter::Next>(&Counter);
  int Done = 0;
  // Starting below zero lets a box report 0 as its first progress and still pass the rising check.
  double Last = -1;
  Maker.OnProgress = [&](double Progress, bool&, const std::string& Info) {
    // A progress of 100 marks the end of one box, and its text differs between a shelf and a
    // drawer. Counting these calls shows that three boxes give exactly three of them.
    if (Progress == 100) {
      ++Done;
      EXPECT_EQ(Info, GetParam() == kBoard ? "Полка создана" : "Ящик создан");
    } else {
      EXPECT_GT(Progress, Last); // rising within each box
    }
    // The end of a box resets the comparison: after 10, 60, 100 Last goes 10, 60, -1, so the next
    // box may begin low again.
    Last = Progress == 100 ? -1 : Progress;
  };
  ASSERT_TRUE(Maker.MakeBoxes());
  EXPECT_TRUE(Maker.BoxesMade());
  EXPECT_EQ(Done, 3);
  EXPECT_EQ(Counter.Count, 3);
  ASSERT_EQ(Maker.CreatedBoxList().size(), 3u);

  // The overall-size marker, then one block per box; the niche went with its block.
  const TModel3D* Model = DS.Model();
  ASSERT_EQ(Model->Count(), 4);
  auto* Limits = dynamic_cast<TModelLimits*>((*Model)[0]);
  ASSERT_NE(Limits, nullptr);
  EXPECT_EQ(Limits->Name(), "Габариты");
  EXPECT_EQ(Limits->DatumMode(), fdmBox);
  EXPECT_NEAR((Limits->LimitSize() - TVector3d(600, 713, 560)).Length(), 0, 1e-9);
  for (int i = 1; i < 4; ++i) {
    auto* Block = dynamic_cast<TFurnBlock*>((*Model)[i]);
    ASSERT_NE(Block, nullptr);
    // The marker takes index 0 of the model, so the block at index i belongs to box i - 1.
    EXPECT_EQ(Block, Maker.CreatedBoxList()[i - 1]->Owner());
    EXPECT_EQ(Block->Name(), "Тип");
    EXPECT_EQ(Block->VirdoType(), satBox);
    EXPECT_GT(Block->Count(), 0);
  }
  // The names of the niche's panels begin with this word, as NichePanelsStayWhenAsked lists them,
  // so finding it here would mean that a panel outlived the niche.
  for (TFurnPanel* P : Under<TFurnPanel>(Model))
    EXPECT_EQ(P->Name().find("Ниша"), std::string::npos) << P->Name();
  // The niche's panels are freed with its block, so a box that kept this pointer would point to a
  // deleted panel.
  for (const auto& Box : Maker.CreatedBoxList())
    EXPECT_EQ(Box->PanelNicheLeft, nullptr);
  // The gap in force was chosen and left as it was.
  ASSERT_NE(Setup.Box().Offsets, nullptr);
  EXPECT_EQ(Setup.Box().Offsets->Z5, 24);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NicheOfEachKind, testing::Values(kStandart, kSys, kBoard));

TEST_F(DrawerMaker, NichePanelsStayWhenAsked)
{
  Prepare(kBoard, DS, Maker);
  Setup.BoxCount = 1;
  Maker.DeleteGabPanels = false;
  // The four values are the left, bottom, right and top thickness, in that order. They differ so
  // that a swapped side shows in the expected table.
  Maker.SidesThickness = T2DRect{16, 18, 20, 22};
  ASSERT_TRUE(Maker.MakeBoxes());
  // With the panels kept, the niche's own block is the first object of the model, the place the
  // overall-size marker has when they are removed.
  auto* Niche = dynamic_cast<TFurnBlock*>((*DS.Model())[0]);
  ASSERT_NE(Niche, nullptr);
  EXPECT_EQ(Niche->Name(), "");
  ASSERT_EQ(Niche->Count(), 4);
  struct TPanel {
    const char* Name;
    double Thickness;
    TVector3d Min, Max;
  };
  // The top and bottom panels span just the 600 of the opening, and the side panels cover their
  // ends: the sides run from -18, the bottom's thickness, up to 713 + 22 = 735.
  const TPanel Expected[] = {
      {"Ниша - Верхняя панель", 22, {0, 713, 0}, {600, 735, 560}},
      {"Ниша - Нижняя панель", 18, {0, -18, 0}, {600, 0, 560}},
      {"Ниша - Левая панель", 16, {-16, -18, 0}, {0, 735, 560}},
      {"Ниша - Правая панель", 20, {600, -18, 0}, {620, 735, 560}},
  };
  for (int i = 0; i < 4; ++i) {
    auto* P = dynamic_cast<TFurnPanel*>((*Niche)[i]);
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->Name(), Expected[i].Name);
    EXPECT_EQ(P->Thickness(), Expected[i].Thickness);
    TVector3d Mn, Mx;
    P->GetGlobalGabarits(Mn, Mx);
    EXPECT_NEAR((Mn - Expected[i].Min).Length(), 0, 1e-6) << P->Name();
    EXPECT_NEAR((Mx - Expected[i].Max).Length(), 0, 1e-6) << P->Name();
  }
}

struct LayoutCase {
  const char* Title;
  TKind Kind;
  int Count;
  bool Equal;
  double Accuracy;
  TBoxSetupSelectType Bounds;
  // Heights from the top down; for shelves these are the gaps between them. A zero asks the maker
  // to compute the value from the room left over.
  std::vector<double> Heights;
  std::vector<std::pair<double, double>> Expected; // Min.y, Max.y of each box from the top
};

class Layout : public DrawerMaker, public testing::WithParamInterface<LayoutCase> {};

// Boxes are laid from the top down. With heights {150} for three boxes, the other two share (713 -
// 2 x 4 - 150) / 2 = 277.5, so the ranges are 563 to 713, 281.5 to 559 and 0 to 277.5. A single
// shelf is centred instead: (713 - 16) / 2 = 348.5.
TEST_P(Layout, BoxRangesInTheNiche)
{
  const LayoutCase& c = GetParam();
  Prepare(c.Kind, DS, Maker);
  Setup.BoxCount = c.Count;
  // Rounding can move the lowest edge, since the top edge is held. The single facade between
  // panels is 713 + 16 + 14 = 743 high, which becomes 745 at an accuracy of 5, so it ends at 729 -
  // 745 = -16 and not at -14.
  Setup.CalcAccuracy = c.Accuracy;
  Setup.Facade().AllFacadeEqualsHeight = c.Equal;
  Setup.Box().SetupSelectType = c.Bounds;
  // The setup keeps separate height lists for shelves, for metal drawers with a false front and
  // for the rest. The test must fill the one the maker will read for this kind.
  TBoxesSetupParamsFacadeHeights& H = c.Kind == kBoard         ? Setup.Facade().BoardHeights()
                                      : c.Kind == kSysFalsity ? Setup.Facade().SysBoxHeights()
                                                              : Setup.Facade().FacadeHeights();
  H.SetHeightsCount(static_cast<int>(c.Heights.size()));
  H.Heights = c.Heights;
  ASSERT_TRUE(Maker.MakeBoxes());
  // The maker works on the setup's own list and not on a copy, which is why the grown count can be
  // read from H after the build.
  ASSERT_EQ(Maker.FBoxesGabs, &H);
  // A list shorter than the box count is extended to it: {150} for three boxes ends with three
  // entries.
  EXPECT_EQ(H.HeightsCount(), std::max<int>(c.Count, static_cast<int>(c.Heights.size())));
  ASSERT_EQ(Maker.CreatedBoxList().size(), c.Expected.size());
  for (size_t i = 0; i < c.Expected.size(); ++i) {
    const TRange3d& g = Maker.CreatedBoxList()[i]->Gabs();
    EXPECT_NEAR(g.Min.y, c.Expected[i].first, 1e-9) << c.Title << " box " << i;
    EXPECT_NEAR(g.Max.y, c.Expected[i].second, 1e-9) << c.Title << " box " << i;
    EXPECT_EQ(g.Min.x, 0);
    EXPECT_EQ(g.Max.x, 600);
    EXPECT_EQ(g.Max.z, 560);
  }
}

// The niche is 713 high, the gap between facades 4, shelves 16 thick.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    testing::Values(
        // (713 - 2 x 4 - 200) / 2 = 252.5, to a multiple of 5 with the half to even: 250
        LayoutCase{"given middle height", kStandart, 3, false, 5, bsstAuto, {0, 200, 0},
                   {{463, 713}, {259, 459}, {5, 255}}},
        LayoutCase{"no rounding below 0.001", kStandart, 3, false, 0.0005, bsstAuto, {0, 200, 0},
                   {{460.5, 713}, {256.5, 456.5}, {0, 252.5}}},
        // Between panels: up by the top panel (16) less Z1 (0), down by Z4 (14).
        LayoutCase{"one facade between panels", kStandart, 1, true, 5, bsstPanPan, {}, {{-16, 729}}},
        LayoutCase{"heights grow to the count", kStandart, 3, false, 0, bsstAuto, {150},
                   {{563, 713}, {281.5, 559}, {0, 277.5}}},
        LayoutCase{"two shelves apart", kBoard, 2, true, 0, bsstAuto, {}, {{697, 713}, {0, 16}}},
        LayoutCase{"one shelf centred", kBoard, 1, true, 0, bsstPanPan, {}, {{348.5, 364.5}}},
        LayoutCase{"given gap below the top shelf", kBoard, 3, false, 0, bsstAuto, {100, 0},
                   {{697, 713}, {581, 597}, {0, 16}}},
        // Drawers with a false front are as high as their back (90) or sides (100).
        LayoutCase{"metal drawers without facade", kSysFalsity, 2, true, 0, bsstAuto, {}, {{613, 713}, {0, 100}}},
        LayoutCase{"no boxes", kStandart, 0, false, 0, bsstAuto, {}, {}}));

TEST_F(DrawerMaker, CancelInTheSecondBoxLeavesTheOwnerEmpty)
{
  Prepare(kSys, DS, Maker);
  Setup.Box().SetupSelectType = bsstPanPan; // the last box's gap is changed while it is built
  TNextCounter Counter;
  Maker.OnNextProgress = TNotifyEvent::Of<&TNextCounter::Next>(&Counter);
  Maker.OnProgress = [&](double Progress, bool& Cancel, const std::string&) {
    // The first box is finished and the second is part-way, so the clean-up has to deal with a
    // complete block as well as a half-built one.
    if (Counter.Count == 1 && Progress >= 20)
      Cancel = true;
  };
  EXPECT_FALSE(Maker.MakeBoxes());
  EXPECT_FALSE(Maker.BoxesMade());
  // Not even the size marker or the niche's block remains, although the first box was completed.
  EXPECT_EQ(DS.Model()->Count(), 0);
  // The cancelled box does not count as finished, so the event fired just for the first one.
  EXPECT_EQ(Counter.Count, 1);
  // The boxes made so far are kept, cut off from their freed blocks.
  ASSERT_EQ(Maker.CreatedBoxList().size(), 2u);
  for (const auto& Box : Maker.CreatedBoxList()) {
    EXPECT_EQ(Box->Owner(), nullptr);
    EXPECT_EQ(Box->FacadePanel(), nullptr);
    // The cast is sound because Prepare was given kSys, whose boxes are of this class.
    EXPECT_EQ(static_cast<TFurnBoxSys&>(*Box).PanelBottom, nullptr);
  }
  EXPECT_EQ(Setup.Box().OffsetsAddOnFacade().Z5, 24);
  // Neither the checks nor the clean-up touch what is gone.
  Maker.CheckErrors(false);
  EXPECT_EQ(Errors.Count(), 0);
  Maker.AfterCreate();
  EXPECT_EQ(DS.Model()->Count(), 0);
}

TEST_F(DrawerMaker, ExceptionInABoxLeavesTheOwnerEmptyAndPropagates)
{
  Prepare(kStandart, DS, Maker);
  Setup.Box().SetupSelectType = bsstLinePan;
  Setup.BoxCount = 2;
  TNextCounter Counter;
  Maker.OnNextProgress = TNotifyEvent::Of<&TNextCounter::Next>(&Counter);
  Maker.OnProgress = [&](double Progress, bool&, const std::string&) {
    // Thrown from the callback while the second box is being built, so the exception has to pass
    // through MakeBoxes, which empties the owner before letting it go on to the caller.
    if (Counter.Count == 1 && Progress >= 30)
      throw std::runtime_error("stopped");
  };
  EXPECT_THROW(Maker.MakeBoxes(), std::runtime_error);
  EXPECT_EQ(DS.Model()->Count(), 0);
  EXPECT_EQ(Setup.Box().OffsetsAddOnFacade().Z5, 24);
  Maker.CheckErrors(false);
  EXPECT_EQ(Errors.Count(), 0);
}

// Forces four errors at once: too little room above the top box, too little below the bottom one,
// facades under the minimal height, and bodies taller than their facades.
TEST_F(DrawerMaker, ChecksOfANicheTooTight)
{
  Prepare(kSys, DS, Maker);
  Maker.Gabarits = TRange3d::Create({0, 0, 0}, {600, 250, 560});
  Setup.Box().MiddleFacade = true; // the metal boxes are centred on their facades
  Type->OffsetTop = 100;
  Type->OffsetBottomFast = 10;
  Type->OffsetFastSideBottom = 0;
  Maker.DeleteGabPanels = false; // the rail fittings drill the niche's sides
  ASSERT_TRUE(Maker.MakeBoxes());
  // Facades of (250 - 2 x 4) / 3 high, drawers of 100 centred on them.
  const double h = 242.0 / 3;
  EXPECT_EQ(Maker.CheckErrorsInFacadeHeights(true),
            "Высота фасада меньше минимальной\nРассчитанные высоты фасадов (отсчет с верху):\n"
            "1. 80.67мм [Авто]\n2. 80.67мм [Авто]\n3. 80.67мм [Авто]");
  // The facade's lower edge is at 250 - 80.67 = 169.33 and half of 80.67 - 100 is -9.67, which
  // puts the body's bottom at about 159.67.
  EXPECT_NEAR(Maker.CreatedBoxList()[0]->RailsPosY(), 250 - h + (h - 100) / 2, 1e-9);
  Maker.CheckErrors(false);
  std::vector<std::string> Texts;
  for (int i = 0; i < Errors.Count(); ++i) {
    Texts.push_back(Errors.Items(i).Text);
    EXPECT_TRUE(Errors.Items(i).IsHardError) << Errors.Items(i).Text;
  }
  // The order is part of the check, as the entries are read by index below: the room above comes
  // first and belongs to the top box, the room below comes second and belongs to the bottom box.
  EXPECT_EQ(Texts, (std::vector<std::string>{
                       "Не выдерживается параметр \"Y1 min\" ящика \"Тип\"",
                       "Не выдерживается параметр \"Y2 min\" ящика \"Тип\"",
                       "Высота фасада меньше минимальной",
                       "Габариты короба выходят за габариты фасада",
                   }));
  ASSERT_GE(Errors.Count(), 2);
  EXPECT_EQ(Errors.Items(0).ResourseString, "YMinBox");
  EXPECT_EQ(Errors.Items(0).ObjId1, Maker.CreatedBoxList().front()->Owner()->UID());
  EXPECT_EQ(Errors.Items(1).ObjId1, Maker.CreatedBoxList().back()->Owner()->UID());

  // Lines that bound the set skip the two room checks; a roomy niche has none of them.
  Errors.Clear();
  // A line has no panel to keep a distance from, so of the four errors above the facade height and
  // the body beyond its facade are left.
  Maker.TopLine = Maker.BottomLine = true;
  Maker.CheckErrors(true);
  ASSERT_EQ(Errors.Count(), 2);
  EXPECT_EQ(Errors.Items(0).Text, "Высота фасада меньше минимальной");

  // Without an error list nothing is checked.
  Errors.Clear();
  Maker.SetupErrorList = nullptr;
  Maker.CheckErrors(false);
  EXPECT_EQ(Errors.Count(), 0);
}

TEST_F(DrawerMaker, OneRemarkForBandsLaidWithoutTrimming)
{
  for (TButtClipMode Mode : {bcmNone, bcmClip}) {
    // Each mode gets a fresh model and maker, but the error list is the fixture's and is emptied
    // by hand. The maker is declared after its designer and so is destroyed before it.
    TDesigner3D D(nullptr);
    TBoxesMaker M;
    Prepare(kBoard, D, M);
    Errors.Clear();
    Setup.BoxCount = 2;
    TTempButtMaterial Band("Кромка");
    Band.SetClipPanel(Mode);
    Setup.Materials().PanelBottom().ButtMaterial()->Assign(Band);
    ASSERT_TRUE(M.MakeBoxes());
    M.CheckErrors(true);
    int Remarks = 0;
    for (int i = 0; i < Errors.Count(); ++i)
      if (Errors.Items(i).Text ==
          "В модели есть кромки, облицованные без подреза. Заданные зазоры могут быть не выдержаны") {
        ++Remarks;
        EXPECT_FALSE(Errors.Items(i).IsHardError);
        // The remark concerns the model as a whole, so it names no object.
        EXPECT_EQ(Errors.Items(i).ObjId1, -1);
      }
    // Two shelves carry the untrimmed band, yet one remark is expected.
    EXPECT_EQ(Remarks, Mode == bcmNone ? 1 : 0);
  }
}

TEST_F(DrawerMaker, RoomyNicheHasNoErrors)
{
  Prepare(kSys, DS, Maker);
  Setup.BoxCount = 2;
  // The two facades are (713 - 4) / 2 = 354.5 high, far above this minimum and above the drawers'
  // 100.
  Setup.Facade().MinHeight = 50;
  Maker.DeleteGabPanels = false;
  ASSERT_TRUE(Maker.MakeBoxes());
  EXPECT_EQ(Maker.CheckErrorsInFacadeHeights(true), "");
  Maker.CheckErrors(false);
  for (int i = 0; i < Errors.Count(); ++i)
    ADD_FAILURE() << Errors.Items(i).Text;
}

TEST_F(DrawerMaker, BodiesRunningIntoTheModelAreReported)
{
  // The boxes go into a block of the model in which a shelf crosses the niche.
  auto* Group = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
  auto* Obstacle = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
  Obstacle->SetName("Полка");
  // The contour is drawn upright, 600 by 560, and the quarter turn about x lays it flat over the
  // whole niche. At a height of 400 it crosses the upper box, whose facade runs from 358.5 to 713,
  // and misses the lower one, which ends at 354.5.
  Obstacle->Contour().AddRectangle(0, 0, 600, 560);
  Obstacle->SetThickness(16);
  Obstacle->RotateX(std::numbers::pi / 2);
  Obstacle->SetPosition(TVector3d(0, 400, 0));
  Obstacle->Build();
  Prepare(kStandart, DS, Maker);
  // Set after Prepare, which makes the model itself the owner. The obstacle stays outside this
  // group, so the test shows that the boxes are also compared with objects beyond their owner.
  Maker.Owner = Group;
  Setup.BoxCount = 2;
  ASSERT_TRUE(Maker.MakeBoxes());

  Maker.CheckErrors(true); // no drilling and no intersection test in edit mode
  for (int i = 0; i < Errors.Count(); ++i)
    EXPECT_EQ(Errors.Items(i).Text.find("Пересечение"), std::string::npos) << Errors.Items(i).Text;
  Errors.Clear();
  Maker.CheckErrors(false);
  int Crossings = 0;
  for (int i = 0; i < Errors.Count(); ++i) {
    const TBoxSetupError& E = Errors.Items(i);
    if (E.Text.find("Пересечение объектов") != 0)
      continue;
    ++Crossings;
    EXPECT_FALSE(E.IsHardError);
    EXPECT_EQ(E.ObjId2, Obstacle->UID()) << E.Text;
    EXPECT_NE(E.Text.find("\" и \"Полка\""), std::string::npos) << E.Text;
    // The same pair must not be reported twice. Comparing the ids in one order is enough, because
    // the obstacle is required to be the second object of every crossing.
    for (int j = 0; j < i; ++j)
      EXPECT_FALSE(Errors.Items(j).ObjId1 == E.ObjId1 && Errors.Items(j).ObjId2 == E.ObjId2);
  }
  // The upper box's sides, back and facade reach through the shelf.
  EXPECT_GE(Crossings, 3);
}

// A fitting with one hole that must stay and one optional hole, both far from any body.
TFastener* FittingWithOptionalHole(T3DObjectList* List)
{
  auto* F = TObject3D::CreateOwned<TFastener>(List);
  for (bool Optional : {false, true}) {
    auto H = std::make_unique<THole>();
    // Placed far from the 600 x 713 x 560 niche, so that no panel is there to affect which hole is
    // kept.
    H->SetPosition(TVector3d(5000, 5000, 5000));
    H->SetDirection(TVector3d(0, 0, -1));
    H->SetRadius(2.5);
    H->SetDepth(10);
    H->SetOptional(Optional);
    F->Holes().Add(std::move(H));
  }
  F->MakeFromHoles();
  return F;
}

TEST_F(DrawerMaker, AfterCreateDropsTheOptionalHolesOfTheBoxesOnly)
{
  Prepare(kBoard, DS, Maker);
  Setup.BoxCount = 2;
  ASSERT_TRUE(Maker.MakeBoxes());
  // One fitting goes inside the second box's block and an equal one beside the boxes, so the
  // difference after AfterCreate comes from where they stand.
  TFastener* InBox = FittingWithOptionalHole(Maker.CreatedBoxList()[1]->Owner());
  TFastener* Beside = FittingWithOptionalHole(DS.Model());
  Maker.AfterCreate();
  ASSERT_EQ(InBox->Holes().Count(), 1);
  EXPECT_FALSE(InBox->Holes()[0]->Optional());
  EXPECT_EQ(Beside->Holes().Count(), 2);
}

// What two builds must share: every object's class, name, place and size, and the
// fittings' identities drawn from the designer's generator.
std::string Fingerprint(const T3DObjectList* List)
{
  std::ostringstream s;
  // Ten significant digits are enough to show a real difference in place or size between the two
  // builds.
  s.precision(10);
  for (int i = 0; i < List->Count(); ++i) {
    TObject3D* o = (*List)[i];
    TVector3d Mn, Mx;
    o->GetGlobalGabarits(Mn, Mx);
    s << typeid(*o).name() << ' ' << o->Name() << ' ' << Mn.x << ' ' << Mn.y << ' ' << Mn.z << ' ' << Mx.x << ' '
      << Mx.y << ' ' << Mx.z;
    if (auto* f = dynamic_cast<TFastener*>(o))
      s << " id " << f->FastID();
    s << '\n';
    // Blocks are lists themselves, so their contents are written recursively. The braces keep the
    // nesting in the text, and the same objects grouped differently give another result.
    if (auto* sub = dynamic_cast<T3DObjectList*>(o))
      s << '{' << Fingerprint(sub) << '}';
  }
  return s.str();
}

TEST_F(DrawerMaker, TwoMakersOnTwoThreadsBuildAlike)
{
  // Everything a build reads or writes belongs to one TWork, so the threads share no designer,
  // setup, parameters or error list.
  struct TWork {
    TDesigner3D DS{nullptr};
    TBoxesSetupParams Setup;
    std::unique_ptr<TBoxParamsCustom> Type = BoxType(kStandart);
    TBoxSetupErrorList Errors;
    bool Made = false;
    std::string Result;
  };
  TWork Work[2];
  const auto Run = [](TWork& W) {
    // The fittings draw their identities from this generator, so it must have the same seed in
    // both works before the boxes are made, or the results would differ.
    W.DS.Random().Seed(2026);
    DefaultSetup(W.Setup);
    W.Setup.BoxCount = 4;
    TBoxesMaker M;
    M.Gabarits = TRange3d::Create({0, 0, 0}, {600, 713, 560});
    M.Owner = W.DS.Model();
    M.SetupParams = &W.Setup;
    M.Params = W.Type.get();
    M.SetupErrorList = &W.Errors;
    M.OnProgress = [](double, bool&, const std::string&) {};
    W.Made = M.MakeBoxes();
    M.CheckErrors(false);
    M.AfterCreate();
    W.Result = Fingerprint(W.DS.Model());
    // The error texts join the fingerprint, so the checks have to agree as well as the models.
    for (int i = 0; i < W.Errors.Count(); ++i)
      W.Result += W.Errors.Items(i).Text + "\n";
  };
  // std::thread copies its arguments, and Run takes a reference to a TWork that cannot be copied,
  // hence std::ref. Work outlives both threads because they are joined below.
  std::thread A(Run, std::ref(Work[0]));
  std::thread B(Run, std::ref(Work[1]));
  // The results are read after both joins, so no expectation runs while a thread is still writing.
  A.join();
  B.join();
  EXPECT_TRUE(Work[0].Made);
  EXPECT_TRUE(Work[1].Made);
  // The size marker and one block for each of the four boxes.
  EXPECT_EQ(Work[0].DS.Model()->Count(), 5);
  // Makes sure that fittings were written at all; otherwise equal results would say nothing about
  // their identities.
  EXPECT_NE(Work[0].Result.find(" id "), std::string::npos);
  EXPECT_EQ(Work[0].Result, Work[1].Result);
}

} // namespace
