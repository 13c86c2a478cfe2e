// The contour check: what each kind of problem reports, with which elements, and the
// panel's own checks of strip widths.
#include "editors3d/tests/PanelEditorTestSupport.h"

#include "editors3d/panel/ContourCheck.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One table of contours drives two parameterized suites: the first compares the messages and the
// second the element indexes they carry. Further down, strip widths are checked through the panel
// editor with a table of their own. An empty Texts means that the contour must pass.
struct CheckCase {
  const char* Name;
  std::function<void(T2DElemList&)> Make;
  // The largest number of separate contours allowed; 0 sets no limit.
  int Max;
  std::vector<std::string> Texts;
  // One entry per expected notice, in the order of reporting. An empty inner list is a notice that
  // names no element, while an empty outer list means no notices.
  std::vector<std::vector<int>> Objects;
};

class ContourCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(ContourCheck, ReportsWhatIsWrongWithTheElementsConcerned)
{
  const CheckCase& c = GetParam();
  T2DElemList L;
  c.Make(L);
  TFakeNotifyWindow Wnd;
  TDesigner3D DS;
  auto* Obj = TObject3D::CreateOwned<TObject3D>(DS.Model());
  const bool ok = TContourCheckEditorAction::CheckContour(L, actCloset, 1, c.Max, &Wnd, nullptr, Obj);
  EXPECT_EQ(ok, c.Texts.empty());
  EXPECT_EQ(Wnd.Texts(), c.Texts);
  EXPECT_EQ(Wnd.Visible, !c.Texts.empty());
  // Without a window the answer is the same.
  T2DElemList M;
  // The contour is made afresh because CheckContour may change the list it is given, for instance
  // by removing degenerate elements.
  c.Make(M);
  EXPECT_EQ(TContourCheckEditorAction::CheckContour(M, actCloset, 1, c.Max, nullptr, nullptr, nullptr), ok);
}

// With the editor given, each error carries the element indexes.
class ContourCheckObjects : public PanelEditorFixture, public testing::WithParamInterface<CheckCase> {};

TEST_P(ContourCheckObjects, ErrorsNameTheirElements)
{
  const CheckCase& c = GetParam();
  StartEditor();
  T2DElemList L;
  c.Make(L);
  TFakeNotifyWindow W2;
  TContourCheckEditorAction::CheckContour(L, actCloset, 1, c.Max, &W2, Editor, nullptr);
  // The sizes must agree before the loop, which indexes both lists together.
  ASSERT_EQ(W2.Notices.size(), c.Objects.size());
  for (size_t i = 0; i < c.Objects.size(); ++i)
    EXPECT_EQ(W2.Notices[i]->Objects(), c.Objects[i]) << i;
}

// The sides take indexes 0 to 3, with 0 at the bottom and 2 at the top, so whatever a case adds
// next starts at 4.
void Rect(T2DElemList& L) { L.AddRectangle(0, 0, 100, 50); }

const CheckCase Cases[] = {
    {"Empty", [](T2DElemList&) {}, 0, {"Контур не задан"}, {{}}},
    {"Closed", Rect, 0, {}, {}},
    {"SharedEnds", Rect, 1, {}, {}},
    {"EndOnMiddle",
     [](T2DElemList& L) {
       Rect(L);
       // The line starts in the middle of side 0, which counts as a crossing of 0 and 4. It joins
       // no other end, so the second notice names it twice.
       L.AddLine(50, 0, 50, 25);
     },
     0,
     {"Пересечение элементов", "Контур не замкнут: элементы не соединены"},
     {{0, 4}, {4, 4}}},
    {"Duplicate",
     [](T2DElemList& L) {
       Rect(L);
       // Of two identical circles the later one, index 5, is reported.
       L.AddCircle(50, 25, 10);
       L.AddCircle(50, 25, 10);
     },
     0,
     {"Совпадение элементов контура"},
     {{5}}},
    {"LineTouchesCircle",
     [](T2DElemList& L) {
       Rect(L);
       // The circle's lowest point is at y = 50, so it just touches the top side; tangency is
       // reported as a crossing too.
       L.AddCircle(50, 60, 10);
     },
     0,
     {"Пересечение элементов"},
     {{2, 4}}},
    {"BadArc",
     [](T2DElemList& L) {
       L.AddLine(0, 0, 10, 0);
       L.AddArc({10, 0}, {0, 0}, {5, 0.01}, true);
       // Moving the end afterwards breaks the arc: its start is about 5.000 from the centre, its
       // new end about 5.024. The closing line begins at the moved end, so the chain stays joined
       // and the arc is the one thing reported.
       static_cast<T2DArc*>(L.Last())->Pos2 = {0, 0.5};
       L.AddLine(0, 0.5, 0, 0);
     },
     0,
     {"Некорректный элемент контура"},
     {{1}}},
    {"OpenChain",
     [](T2DElemList& L) {
       // The left side is left out, so the loose ends belong to the first and last lines.
       L.AddLine(0, 0, 100, 0);
       L.AddLine(100, 0, 100, 50);
       L.AddLine(100, 50, 0, 50);
     },
     0,
     {"Контур не замкнут: элементы не соединены"},
     {{0, 2}}},
    {"HoleWithOneAllowed",
     [](T2DElemList& L) {
       Rect(L);
       // The rectangle and the circle make two contours, one more than the limit. The notice is
       // about the number and names no element.
       L.AddCircle(50, 25, 10);
     },
     1,
     {"Слишком много контуров"},
     {{}}},
    {"HoleWithoutLimit",
     [](T2DElemList& L) {
       Rect(L);
       L.AddCircle(50, 25, 10);
     },
     0,
     {},
     {}},
};

// The case name becomes part of the test name, so names must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, ContourCheck, testing::ValuesIn(Cases),
                         [](const auto& Info) { return std::string(Info.param.Name); });
INSTANTIATE_TEST_SUITE_P(Cases, ContourCheckObjects, testing::ValuesIn(Cases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ContourCheck, DegenerateElementsAreRemoved)
{
  T2DElemList L;
  L.AddRectangle(0, 0, 100, 50);
  L.AddLine(10, 10, 10.0001, 10);
  EXPECT_TRUE(TContourCheckEditorAction::CheckContour(L, actCloset, 1, 0, nullptr, nullptr, nullptr));
  EXPECT_EQ(L.Count(), 4);
}

TEST(ContourCheck, AnOpenContourIsRefusedWhereOnlyOpenOnesMay)
{
  T2DElemList L;
  L.AddRectangle(0, 0, 100, 50);
  TFakeNotifyWindow Wnd;
  // The same rectangle that passes as a closed contour is refused under actOpen.
  EXPECT_FALSE(TContourCheckEditorAction::CheckContour(L, actOpen, 1, 0, &Wnd, nullptr, nullptr));
  EXPECT_EQ(Wnd.Texts(), std::vector<std::string>{"Контур должен быть разомкнут"});
}

// Facing tells whether Width is set on a facing layer of the panel or on the panel's own material.
// A Width of 0 stands for no limit.
struct WidthCase {
  TFurnTextureOrientation Orientation;
  double Width;
  bool Facing;
  bool Error;
};

class PanelWidthCheck : public testing::TestWithParam<WidthCase> {};

// A strip 600 wide under a contour 700 high and 500 wide.
TEST_P(PanelWidthCheck, TheStripWidthLimitsTheContourAcrossItsGrain)
{
  const WidthCase& c = GetParam();
  TDesigner3D DS;
  auto* P = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
  P->SetThickness(16);
  // With horizontal grain the strip has to cover the 700 of height, more than 600, so the check
  // fails. With vertical grain it covers the 500 of width and passes.
  P->MakeRectangleContour(500, 700);
  P->SetTextureOrientation(c.Orientation);
  if (c.Facing)
    P->Plastics().Add()->MaterialWidth = c.Width;
  else
    P->SetMaterialWidth(c.Width);
  T2DElemList L;
  L.AddList(P->Contour(), true);
  TFakeNotifyWindow Wnd;
  EXPECT_EQ(TFurnPanelCustomEditor::CheckPanelContour(*P, L, &Wnd, nullptr), !c.Error);
  if (c.Error) {
    ASSERT_EQ(Wnd.Texts().size(), 1u);
    EXPECT_EQ(Wnd.Texts()[0], "Ширина контура превышает ширину погонного материала (600 мм)");
    // The notice refers to the panel as a whole, not to elements of the contour.
    auto* notice = dynamic_cast<TActionObjectNotify*>(Wnd.Notices[0].get());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Obj(), P);
  } else {
    EXPECT_TRUE(Wnd.Texts().empty());
  }
}

// The rows with width 0 and horizontal grain show that the limit is really off, since the same 700
// fails against 600.
INSTANTIATE_TEST_SUITE_P(Widths, PanelWidthCheck,
                         testing::Values(WidthCase{ftoHorizontal, 600, false, true},
                                         WidthCase{ftoVertical, 600, false, false},
                                         WidthCase{ftoHorizontal, 600, true, true},
                                         WidthCase{ftoVertical, 600, true, false},
                                         WidthCase{ftoHorizontal, 0, false, false},
                                         WidthCase{ftoHorizontal, 0, true, false},
                                         WidthCase{ftoVertical, 0, false, false}));

}  // namespace
