// The edit, transform and construction commands started by name on a view without a window:
// their panels, the modes they restore and the fields they enable.
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/tests/EngineTestSupport.h"

#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Selection.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/editor/ViewInput.h"
#include "services/DynControlHolders.h"
#include "services/XmlValues.h"

#include <cmath>
#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <numbers>

namespace {

// Base of the suites below. Tests drive commands through mouse, key and panel helpers and then
// read the layer, the hint and the saved settings.
class EditCommandsTest : public TPanelEngineTest {
protected:
  // Shows the line's grips, then drags grip Grip (1 start, 2 end) to To in Mode.
  void DragLineGrip(const Pnt& A, const Pnt& B, int Grip, int Mode, const Pnt& To)
  {
    // The mode has to be set before the double click, because the command takes it up when it
    // starts.
    SetMode("TcmEditLine", Mode);
    DoubleClick(MiddlePnt(A, B));
    Click({390, 290}); // the mouse down after a double click is the double click's
    Click(Grip == 1 ? A : B);
    // A failed ASSERT leaves just this helper, not the calling test, so the checks after the call
    // still run.
    ASSERT_EQ(Cmd->CurrentCommandClass(), "TcmEditLine");
    Move(To);
    Click(To);
  }

  // Casting to a reference throws std::bad_cast when the element is not a line, so a wrong element
  // type ends the test instead of being read as a line.
  const TLin& LineAt(int Index) const { return dynamic_cast<const TLin&>(*Layer().Items(Index)); }
};

// The wanted point comes first. A failure is reported at these lines, not at the caller's, so
// loops add SCOPED_TRACE to tell their rounds apart.
void ExpectPnt(const Pnt& Want, const Pnt& Got)
{
  EXPECT_NEAR(Want.xp, Got.xp, 1e-6);
  EXPECT_NEAR(Want.yp, Got.yp, 1e-6);
}

TEST_F(EditCommandsTest, EveryClassStartsByNameAndCancelsToAnEmptyCanvas)
{
  AddLine({10, 10}, {100, 10});
  // The picture with one line on it is what each command has to leave behind, pixel for pixel,
  // after Escape.
  const QImage before = Screen();
  for (const char* name :
       {"TcmEditLine", "TcmEditCircle", "TcmEditDug", "TcmEditBitMap", "TcmEditSpline", "TcmEditSpecznak",
        "TcmOformTextEdit", "TcmRazmEdit", "TcmEditElem", "TcmEditPovorotOs", "TcmOperPovorotSdvig",
        "TcmOperPovorotTochka", "TcmOperSimmetr", "TcmOperCopyOnLine", "TcmOperCopyOnCircle", "TcmOperCopyOnGrid",
        "TcmEditRezNitLin", "TcmEditRezNitPoint", "TcmStrVspomPostr", "TcmOperSelectKontur", "TcmOformShtrih",
        "TcmInfoDlinaKontur"}) {
    SCOPED_TRACE(name);
    // ASSERT stops the test at an unknown name, before StartCommand is called with it.
    ASSERT_TRUE(Cmd->IsRegistered(name));
    ASSERT_NO_THROW(Cmd->StartCommand(name));
    Idle();
    EXPECT_EQ(Cmd->CurrentCommandClass(), name);
    Key(27);
    EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmDefault");
    EXPECT_EQ(Screen(), before);
  }
}

TEST_F(EditCommandsTest, EditLineReopensInTheModeItEndedIn)
{
  // With no saved mode the command opens in mode 1, where the length can be typed and the angle
  // cannot. Mode 3 reverses the two fields.
  auto& c = Start<TcmEditLine>("TcmEditLine");
  EXPECT_TRUE(c.EditL1->GetDown());
  EXPECT_TRUE(c.Length->GetEnabled());
  EXPECT_FALSE(c.Angle->GetEnabled());
  Press(c.EditL3);
  EXPECT_EQ(c.SubCommand(), 3);
  Key(27);
  // The first reference belongs to the command that Escape ended, so the reopened one is fetched
  // afresh.
  auto& again = Start<TcmEditLine>("TcmEditLine");
  EXPECT_TRUE(again.EditL3->GetDown());
  EXPECT_FALSE(again.EditL1->GetDown());
  EXPECT_FALSE(again.Length->GetEnabled());
  EXPECT_TRUE(again.Angle->GetEnabled());
  EXPECT_EQ(XmlReadInt(Settings("TcmEditLine"), "SubCommand", 0), 3);
}

TEST_F(EditCommandsTest, EditLineKeepsTheNeighboursButton)
{
  // The neighbours button is kept apart from the mode buttons, under its own settings name, and
  // Escape saves it too.
  auto& c = Start<TcmEditLine>("TcmEditLine");
  Press(c.EditLSm);
  EXPECT_TRUE(c.SmezhnElem);
  Key(27);
  EXPECT_TRUE(XmlReadBool(Settings("TcmEditLine"), "Smezhn_Elems", false));
  auto& again = Start<TcmEditLine>("TcmEditLine");
  EXPECT_TRUE(again.EditLSm->GetDown());
  EXPECT_TRUE(again.SmezhnElem);
}

// Grip and Dug3Saved are the input; the rest is what the panel must show: the mode and which of
// the four fields are enabled.
struct TDugCase {
  int Grip;
  bool Dug3Saved;
  int SubCommand;
  bool Dx, Dy, Radius, Angle;
};

TEST_F(EditCommandsTest, EditDugEnablesTheFieldsOfTheGrip)
{
  const TDugCase cases[] = {
      {1, false, 0, true, true, false, false}, // centre: only the offsets
      {2, true, 3, false, false, false, true}, // an end with the symmetric angle mode
      {3, false, 0, false, false, false, false},
      {4, false, 0, false, false, true, false}, // the middle: the radius
  };
  for (const TDugCase& k : cases) {
    SCOPED_TRACE(k.Grip);
    pugi::xml_node n = Settings("TcmEditDug");
    // Clearing the node keeps settings left by the previous round from choosing the mode of this
    // one.
    n.remove_children();
    n.append_child("EditDug_Elems3").text().set(k.Dug3Saved ? "True" : "False");
    // Writing the grip number into the shape list stands in for picking the grip with the mouse.
    // It must be there before the switch, as the command decides on its fields when it starts.
    Editor->Model.ShapeList2D->nom = k.Grip;
    Cmd->SwitchCommand("TcmEditDug");
    auto* c = dynamic_cast<TcmEditDug*>(Cmd->CurrentCommand());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->SubCommand(), k.SubCommand);
    EXPECT_EQ(c->Dx->GetEnabled(), k.Dx);
    EXPECT_EQ(c->Dy->GetEnabled(), k.Dy);
    EXPECT_EQ(c->Radius->GetEnabled(), k.Radius);
    EXPECT_EQ(c->Angle->GetEnabled(), k.Angle);
    // The radius mode is offered at the middle grip alone and the symmetric angle mode at the two
    // ends, whatever mode was saved.
    EXPECT_EQ(c->EditDug1->GetEnabled(), k.Grip == 4);
    EXPECT_EQ(c->EditDug3->GetEnabled(), k.Grip == 2 || k.Grip == 3);
    // Going back to the default command lets the next round start the arc edit anew with its own
    // grip.
    Cmd->SetCurrentCommand("TcmDefault");
  }
}

TEST_F(EditCommandsTest, CopyOnLineTakesTheTypedCountAsAWholePositiveNumber)
{
  // The sign and the fraction are dropped and the result is at least 1: -3.7 gives 3, while 0.4
  // and -0.9 would give 0 and become 1. 10000 is the largest count accepted.
  const std::pair<double, double> cases[] = {{-3.7, 3}, {0.4, 1}, {7, 7}, {-0.9, 1}, {10000, 10000}};
  for (const auto& [typed, taken] : cases) {
    SCOPED_TRACE(typed);
    auto& c = Start<TcmOperCopyOnLine>("TcmOperCopyOnLine");
    Type(c.Count, typed);
    EXPECT_EQ(c.Count->GetValue(), taken);
    EXPECT_FALSE(Cmd->ErrorHintShown());
    Key(27);
  }
}

TEST_F(EditCommandsTest, CopyOnLineRefusesCountsBeyondTheLimit)
{
  // 10001 is the first count past the limit. The other two are the ends of the 32-bit range; the
  // lowest has no positive counterpart in that range, so it must be refused before its sign is
  // dropped.
  for (const double typed : {10001.0, 2147483647.0, -2147483648.0}) {
    SCOPED_TRACE(typed);
    auto& c = Start<TcmOperCopyOnLine>("TcmOperCopyOnLine");
    Type(c.Count, typed);
    EXPECT_TRUE(Cmd->ErrorHintShown());
    EXPECT_EQ(EHost->HintKind(), imkError);
    // Which count stays after the refusal is left open; it just has to be within the limit.
    EXPECT_LE(c.Count->GetValue(), MaxCopyCount);
    Key(27);
  }
  // A hand-edited file cannot bring such a count back either.
  pugi::xml_node n = Settings("TcmOperCopyOnLine");
  // Removes whatever the runs above saved, so the oversized count is the sole entry read.
  n.remove_children();
  n.append_child("Count").text().set("2147483647");
  auto& c = Start<TcmOperCopyOnLine>("TcmOperCopyOnLine");
  // An oversized saved count is replaced by the default 6, not cut down to the limit.
  EXPECT_EQ(c.Count->GetValue(), 6);
}

TEST_F(EditCommandsTest, FreshSettingsGiveTheDefaults)
{
  // Each command is ended with Escape before the next one starts, and none has settings of its own
  // yet, so the values are the built-in ones.
  auto& grid = Start<TcmOperCopyOnGrid>("TcmOperCopyOnGrid");
  EXPECT_EQ(grid.ParOtw.kolx, 2);
  EXPECT_EQ(grid.ParOtw.koly, 2);
  EXPECT_EQ(grid.ParOtw.dx1, 10);
  EXPECT_EQ(grid.ParOtw.dx2, 10);
  EXPECT_EQ(grid.ParOtw.fi, 0);
  EXPECT_EQ(grid.ParOtw.kol, 2);
  Key(27);
  auto& axis = Start<TcmEditPovorotOs>("TcmEditPovorotOs");
  EXPECT_EQ(axis.Angle->GetValue(), 45);
  EXPECT_EQ(EHost->Hint(), "Укажите ось вращения");
  Key(27);
  auto& line = Start<TcmOperCopyOnLine>("TcmOperCopyOnLine");
  EXPECT_EQ(line.Count->GetValue(), 6);
  EXPECT_EQ(line.Step->GetValue(), 10);
  Key(27);
  auto& circle = Start<TcmOperCopyOnCircle>("TcmOperCopyOnCircle");
  EXPECT_EQ(circle.KsKopiFr, 2);
  EXPECT_EQ(circle.AngleFragm, 0);
  Key(27);
  auto& dim = Start<TcmRazmEdit>("TcmRazmEdit");
  EXPECT_TRUE(dim.EditOrto->GetDown());
  EXPECT_TRUE(dim.DimOrtho);
  // The button toggles: it opens pressed, so one press turns the option off.
  Press(dim.EditOrto);
  EXPECT_FALSE(dim.DimOrtho);
  Key(27);
  // The fallback passed here is true, so reading false proves that the value was really written.
  EXPECT_FALSE(XmlReadBool(Settings("TcmRazmEdit"), "Size_Orto", true));
  auto& dim2 = Start<TcmRazmEdit>("TcmRazmEdit");
  EXPECT_FALSE(dim2.EditOrto->GetDown());
}

TEST_F(EditCommandsTest, SavedGridAndAxisSettingsComeBack)
{
  // OffsetY is left out on purpose of the check below: dx2 must then take its default 10 while the
  // saved fields keep their values.
  pugi::xml_node g = Settings("TcmOperCopyOnGrid");
  XmlWriteInt(g, "CountX", 3, 2);
  XmlWriteInt(g, "CountY", 4, 2);
  XmlWriteFloat(g, "OffsetX", 12.5);
  XmlWriteFloat(g, "Angle", 30);
  auto& grid = Start<TcmOperCopyOnGrid>("TcmOperCopyOnGrid");
  EXPECT_EQ(grid.ParOtw.kolx, 3);
  EXPECT_EQ(grid.ParOtw.koly, 4);
  EXPECT_EQ(grid.ParOtw.dx1, 12.5);
  EXPECT_EQ(grid.ParOtw.dx2, 10);
  EXPECT_EQ(grid.ParOtw.fi, 30);
  Key(27);
  // The cancelled command must have saved what it loaded, or the second start would show the
  // defaults again.
  auto& again = Start<TcmOperCopyOnGrid>("TcmOperCopyOnGrid");
  EXPECT_EQ(again.ParOtw.kolx, 3);
  EXPECT_EQ(again.ParOtw.fi, 30);
}

TEST_F(EditCommandsTest, ConstructionLinesOfferOnlyWhatTheDrawingHolds)
{
  // Mode 4 needs lines to pick, and the drawing is empty. The command must fall back to mode 1
  // instead of opening in a mode whose button is hidden.
  pugi::xml_node n = Settings("TcmStrVspomPostr");
  n.append_child("SubCommand").text().set("4");
  auto& c = Start<TcmStrVspomPostr>("TcmStrVspomPostr");
  EXPECT_TRUE(c.VspomAngleLine->GetVisible());
  for (const auto& b : {c.VspomAngleLineOtr, c.VspomNormal, c.VspomBissektr, c.VspomParallel, c.VspomIzmLineType})
    EXPECT_FALSE(b->GetVisible()) << b->GetHint();
  EXPECT_EQ(c.SubCommand(), 1);
  EXPECT_TRUE(c.VspomAngleLine->GetDown());
  EXPECT_EQ(EHost->Hint(), "Укажите точку, через которую должна пройти линия");
  Key(27);
}

TEST_F(EditCommandsTest, ConstructionLinesKeepTheSavedModeWhenItIsOffered)
{
  // Two lines are enough for the four modes that refer to existing segments, so the saved mode 4
  // can be used.
  AddLine({0, 0}, {100, 0});
  AddLine({0, 0}, {0, 100});
  pugi::xml_node n = Settings("TcmStrVspomPostr");
  n.append_child("SubCommand").text().set("4");
  auto& c = Start<TcmStrVspomPostr>("TcmStrVspomPostr");
  for (const auto& b : {c.VspomAngleLineOtr, c.VspomNormal, c.VspomBissektr, c.VspomParallel})
    EXPECT_TRUE(b->GetVisible()) << b->GetHint();
  // No line-type dialog installed: that mode is not offered.
  EXPECT_FALSE(c.VspomIzmLineType->GetVisible());
  EXPECT_EQ(c.SubCommand(), 4);
  EXPECT_TRUE(c.VspomBissektr->GetDown());
  EXPECT_EQ(EHost->Hint(), "Укажите первую линию");
  // A change of mode takes effect at once in the prompt and is saved on Escape.
  Press(c.VspomParallel);
  EXPECT_EQ(c.SubCommand(), 5);
  EXPECT_EQ(EHost->Hint(), "Укажите отрезок, параллельно которому проводить линию");
  Key(27);
  EXPECT_EQ(XmlReadInt(Settings("TcmStrVspomPostr"), "SubCommand", 0), 5);
}

TEST_F(EditCommandsTest, ConstructionLinesOfferTheLineTypeModeThroughItsDialog)
{
  AddLine({0, 0}, {100, 0});
  int shown = 0;
  bool answer = false;
  // Installed before the command starts, because the button is shown just when there is a dialog
  // to open. The lambda holds answer by reference, so changing the variable later changes the
  // reply.
  Cmd->LineTypeDialog = [&](TLineTypeParams& P) {
    ++shown;
    P.LineTypeNew = 3;
    return answer;
  };
  auto& c = Start<TcmStrVspomPostr>("TcmStrVspomPostr");
  ASSERT_TRUE(c.VspomIzmLineType->GetVisible());
  Press(c.VspomIzmLineType);
  EXPECT_EQ(shown, 1);
  // A refused dialog leaves no mode chosen, even though it wrote a line type into its parameters.
  EXPECT_EQ(c.SubCommand(), 0);
  answer = true;
  Press(c.VspomIzmLineType);
  EXPECT_EQ(c.SubCommand(), 6);
  EXPECT_EQ(c.LineTypeParams->LineTypeNew, 3);
  EXPECT_EQ(EHost->Hint(), "Укажите элемент для редактирования типа линии");
  Key(27);
}

TEST_F(EditCommandsTest, MirrorAndRotationPromptsFollowTheirModes)
{
  // The mirror command opens with picking an axis segment. The two-point mode changes the prompt
  // and is still pressed on the next start.
  auto& m = Start<TcmOperSimmetr>("TcmOperSimmetr");
  EXPECT_TRUE(m.SimmetrOtr->GetDown());
  EXPECT_EQ(EHost->Hint(), "Укажите ось симметрии");
  Press(m.Simmetr2T);
  EXPECT_EQ(EHost->Hint(), "Укажите первую точку");
  Key(27);
  auto& again = Start<TcmOperSimmetr>("TcmOperSimmetr");
  EXPECT_TRUE(again.Simmetr2T->GetDown());
  EXPECT_FALSE(again.SimmetrOtr->GetDown());
  Key(27);
  Start<TcmOperPovorotTochka>("TcmOperPovorotTochka");
  EXPECT_EQ(EHost->Hint(), "Укажите центр поворота");
  Key(27);
}

TEST_F(EditCommandsTest, SymmetricLengthKeepsTheMiddle)
{
  AddLine({100, 100}, {200, 100});
  // Mode 2 keeps the middle, (150, 100). The target projects onto the line at x = 220, which is 70
  // from the middle, so the other end moves to x = 80.
  DragLineGrip({100, 100}, {200, 100}, 2, 2, {220, 130});
  EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmDefault");
  ASSERT_EQ(Layer().Count(), 1);
  ExpectPnt({80, 100}, LineAt(0).Tli.pl1);
  ExpectPnt({220, 100}, LineAt(0).Tli.pl2);
  // The grips are gone once the edit is finished.
  EXPECT_EQ(Editor->Model.ShapeList2D->Count(), 0);
}

TEST_F(EditCommandsTest, SymmetricLengthOfAShortLineAtTheOrigin)
{
  // Ten pixels to the millimetre, so that the grips of a short line lie apart.
  Editor->Context.KFokno = 10;
  // The scale and origin are set first, then the world window is recomputed from them, and last
  // the result is stored in the window's canvas parameters.
  Editor->Context.Xokno = Editor->Context.Yokno = -5;
  Editor->Context.UpdateWorldWindow();
  Editor->Context.SaveParamCanvas(Window->ParamCanvas());
  AddLine({0, 0}, {10, 0});
  // The middle is (5, 0) and the new half length 7, so the ends land at -2 and 12. One of them
  // crosses the origin.
  DragLineGrip({0, 0}, {10, 0}, 2, 2, {12, 0});
  ASSERT_EQ(Layer().Count(), 1);
  ExpectPnt({-2, 0}, LineAt(0).Tli.pl1);
  ExpectPnt({12, 0}, LineAt(0).Tli.pl2);
}

TEST_F(EditCommandsTest, LengthModeMovesThePickedEndAlongTheLine)
{
  AddLine({100, 100}, {200, 100});
  AddLine({50, 200}, {150, 250});
  // Mode 1 keeps the line's direction: (250, 160) is projected to (250, 100) and the start stays.
  DragLineGrip({100, 100}, {200, 100}, 2, 1, {250, 160});
  ASSERT_EQ(Layer().Count(), 2);
  ExpectPnt({100, 100}, LineAt(0).Tli.pl1);
  ExpectPnt({250, 100}, LineAt(0).Tli.pl2);
  // The other line is not touched.
  ExpectPnt({50, 200}, LineAt(1).Tli.pl1);
}

TEST_F(EditCommandsTest, DraggingTheStartInModeFourSwapsTheEndStyles)
{
  // The target is off both axes, and the test needs it taken as it is, without the orthogonal
  // constraint.
  Editor->Context.Drafting.OrthoOn = false;
  TLinSpec s;
  s.Seg = {{100, 100}, {200, 100}};
  s.StartStyle = 1;
  s.EndStyle = 2;
  {
    TNotDrawGuard quiet;
    AddLin(Layer(), s);
  }
  // When the start is dragged the line is turned, so that the moved end becomes pl2. The styles
  // must change places too, or each would end up on the wrong end: 1 and 2 become 2 and 1.
  DragLineGrip({100, 100}, {200, 100}, 1, 4, {130, 170});
  ASSERT_EQ(Layer().Count(), 1);
  ExpectPnt({200, 100}, LineAt(0).Tli.pl1);
  ExpectPnt({130, 170}, LineAt(0).Tli.pl2);
  EXPECT_EQ(LineAt(0).tipns, 2);
  EXPECT_EQ(LineAt(0).tipks, 1);
  // One undo step brings the old line back.
  TekOtkat()->Get();
  ASSERT_EQ(Layer().Count(), 1);
  ExpectPnt({100, 100}, LineAt(0).Tli.pl1);
  ExpectPnt({200, 100}, LineAt(0).Tli.pl2);
  EXPECT_EQ(LineAt(0).tipns, 1);
}

TEST_F(EditCommandsTest, NeighboursFollowBothEndsAndUndoAsOneGroup)
{
  Editor->Context.Drafting.OrthoOn = false;
  // The option is read when the edit starts, so it goes into the settings before the grip is
  // dragged.
  pugi::xml_node n = Settings("TcmEditLine");
  n.append_child("Smezhn_Elems").text().set("True");
  AddLine({100, 100}, {200, 100});
  AddLine({200, 100}, {300, 100}); // starts at the moving end
  AddLine({250, 50}, {200, 100});  // ends there: turned before it follows
  AddLine({100, 100}, {100, 200}); // at the fixed end: stays where it is in mode 4
  AddLine({100, 200}, {300, 200}); // touches nothing
  // A clockwise quarter about (200, 50) with radius 50. It starts at the moving end, so it has to
  // follow just as the lines do.
  DUGA d;
  d.pl3 = {200, 50};
  d.pl1 = {200, 100};
  d.pl2 = {250, 50};
  d.ORN = false;
  {
    TNotDrawGuard quiet;
    AddDug(Layer(), TDugSpec{.Arc = d});
  }
  // Compared with the count after the drag to show that the edit made several undo records,
  // although a single Get takes them all back.
  const int before = TekOtkat()->Count();
  DragLineGrip({100, 100}, {200, 100}, 2, 4, {210, 140});
  ASSERT_EQ(Layer().Count(), 6);
  ExpectPnt({210, 140}, LineAt(0).Tli.pl2);
  ExpectPnt({210, 140}, LineAt(1).Tli.pl1);
  ExpectPnt({300, 100}, LineAt(1).Tli.pl2);
  ExpectPnt({210, 140}, LineAt(2).Tli.pl1);
  ExpectPnt({250, 50}, LineAt(2).Tli.pl2);
  // Turned so its end is at the fixed end, which does not move in this mode.
  ExpectPnt({100, 200}, LineAt(3).Tli.pl1);
  ExpectPnt({100, 100}, LineAt(3).Tli.pl2);
  ExpectPnt({100, 200}, LineAt(4).Tli.pl1);
  const auto& arc = dynamic_cast<const TDug&>(*Layer().Items(5));
  // The edit may turn the arc, so either end may be the one that followed.
  const bool moved = PntEqual(arc.Tdu.pl1, {210, 140}) || PntEqual(arc.Tdu.pl2, {210, 140});
  EXPECT_TRUE(moved);
  EXPECT_GT(TekOtkat()->Count(), before + 1);
  TekOtkat()->Get();
  ExpectPnt({200, 100}, LineAt(0).Tli.pl2);
  ExpectPnt({200, 100}, LineAt(1).Tli.pl1);
  // Undo restores the direction of the turned neighbour as well: its start is at (250, 50) again.
  ExpectPnt({250, 50}, LineAt(2).Tli.pl1);
  const auto& back = dynamic_cast<const TDug&>(*Layer().Items(5));
  EXPECT_TRUE(back.Tdu == d);
}

TEST_F(EditCommandsTest, ALineEditLeavesTheCanvasAsARedrawWouldAfterCancel)
{
  AddLine({100, 100}, {200, 100});
  // The reference picture comes from a full repaint, so leftovers of a grip or a preview would
  // show up as a difference.
  RepaintChild2D(*Editor);
  Idle();
  const QImage before = Screen();
  DoubleClick({150, 100});
  Click({390, 290});
  Click({200, 100});
  // Two moves, so that the second has a preview of the first to take away before Escape removes
  // the last one.
  Move({240, 150});
  Move({260, 170});
  Key(27);
  EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmDefault");
  EXPECT_EQ(Screen(), before);
  ExpectPnt({200, 100}, LineAt(0).Tli.pl2);
}

// Shows the element's grips by a double click at On and picks grip Grip at At.
#define PICK_GRIP(On, At)                                                                                         \
  DoubleClick(On);                                                                                                \
  Click({390, 290});                                                                                              \
  Click(At)

TEST_F(EditCommandsTest, CircleThreadsOnRadiusTen)
{
  // The typed diameter 20 is the outer size of the thread. Outside, the circle has radius 10 and
  // the arc 0.9 of it, 9; inside, the circle is 9 and the arc 10.
  struct TCase {
    bool Outer;
    double CircleR, ArcR;
  };
  for (const TCase& k : {TCase{true, 10, 9}, TCase{false, 9, 10}}) {
    SCOPED_TRACE(k.Outer);
    Layer().AllClear();
    AddCircle({150, 150}, 10);
    // The extra parentheses are needed: the preprocessor would split the macro's arguments at the
    // comma inside the braces.
    PICK_GRIP((Pnt{160, 150}), (Pnt{160, 150}));
    auto* c = dynamic_cast<TcmEditCircle*>(Cmd->CurrentCommand());
    ASSERT_NE(c, nullptr);
    Press(k.Outer ? c->OkrNarRezba : c->OkrVnutrRezba);
    EXPECT_EQ(c->RezbaOkr, k.Outer ? 1 : 2);
    Type(c->Diametr, 20);
    ASSERT_EQ(Layer().Count(), 2);
    // The single circle has been replaced by two elements, the arc first and the circle after it.
    const auto& arc = dynamic_cast<const TDug&>(*Layer().Items(0));
    const auto& circle = dynamic_cast<const TOkr&>(*Layer().Items(1));
    EXPECT_NEAR(circle.TOk.RO, k.CircleR, 1e-9);
    EXPECT_NEAR(PntDistance(arc.Tdu.pl3, arc.Tdu.pl1), k.ArcR, 1e-9);
    // From 75 to 345 degrees counter-clockwise is a sweep of 270, the three-quarter arc that marks
    // a thread.
    EXPECT_NEAR(PntAngle(arc.Tdu.pl3, arc.Tdu.pl1), 75 * std::numbers::pi / 180, 1e-9);
    EXPECT_NEAR(PntAngle(arc.Tdu.pl3, arc.Tdu.pl2), 345 * std::numbers::pi / 180, 1e-9);
    EXPECT_TRUE(arc.Tdu.ORN);
    EXPECT_EQ(arc.tipl, 2);
    Idle();
  }
}

TEST_F(EditCommandsTest, CircleCentreMovesByTheTypedOffsets)
{
  AddCircle({150, 150}, 30);
  // The double click lands on the rim to show the grips; the second point picks the centre grip,
  // for which the offsets are enabled and the diameter is not.
  PICK_GRIP((Pnt{180, 150}), (Pnt{150, 150}));
  auto* c = dynamic_cast<TcmEditCircle*>(Cmd->CurrentCommand());
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->Diametr->GetEnabled());
  EXPECT_TRUE(c->Dx->GetEnabled());
  // Dx is set and marked as fixed without finishing the command. Typing Dy then supplies the last
  // value and completes the move to (150 + 5, 150 - 7).
  c->Dx->SetValue(5);
  c->Dx->SetFixed(true);
  Type(c->Dy, -7);
  ASSERT_EQ(Layer().Count(), 1);
  const auto& circle = dynamic_cast<const TOkr&>(*Layer().Items(0));
  ExpectPnt({155, 143}, circle.TOk.pl1);
  EXPECT_NEAR(circle.TOk.RO, 30, 1e-9);
}

// Adds an arc with known ends and a helper that opens its edit at a chosen grip.
class ArcEditTest : public EditCommandsTest {
protected:
  // A quarter arc about (150, 150) of radius 50 from (200, 150) counter-clockwise.
  DUGA Quarter() const
  {
    DUGA d;
    d.ORN = true;
    d.pl3 = {150, 150};
    d.pl1 = {200, 150};
    d.pl2 = {150, 200};
    return d;
  }
  // Puts the quarter arc in the layer, shows its grips and picks the one at At. The reference is
  // good while that edit is the running command.
  TcmEditDug& PickArcGrip(const Pnt& At)
  {
    {
      TNotDrawGuard quiet;
      AddDug(Layer(), TDugSpec{.Arc = Quarter()});
    }
    PICK_GRIP(DugaMiddle(Quarter()), At);
    auto* c = dynamic_cast<TcmEditDug*>(Cmd->CurrentCommand());
    // ASSERT cannot be used in a function that returns a value, so a failed start is reported by
    // an exception, which also ends the test.
    if (!c)
      throw std::runtime_error("no arc edit");
    return *c;
  }
};

TEST_F(ArcEditTest, ASweepOfAFullTurnMakesACircle)
{
  // Saved mode 2 lets the sweep be typed at an end grip.
  Settings("TcmEditDug").append_child("EditDug_Elems2").text().set("True");
  auto& c = PickArcGrip({150, 200});
  EXPECT_EQ(c.SubCommand(), 2);
  EXPECT_TRUE(c.Angle->GetEnabled());
  // At 360 degrees the ends of the arc meet and no longer define a sweep, so the element has to
  // become a circle about the same centre.
  Type(c.Angle, 360);
  ASSERT_EQ(Layer().Count(), 1);
  const auto* circle = dynamic_cast<const TOkr*>(Layer().Items(0));
  ASSERT_NE(circle, nullptr);
  ExpectPnt({150, 150}, circle->TOk.pl1);
  EXPECT_NEAR(circle->TOk.RO, 50, 1e-9);
}

TEST_F(ArcEditTest, ARadiusBelowHalfTheChordGivesTheSemicircle)
{
  auto& c = PickArcGrip(DugaMiddle(Quarter()));
  EXPECT_EQ(c.SubCommand(), 0);
  EXPECT_TRUE(c.Radius->GetEnabled());
  // The chord is 50 * sqrt(2), about 70.7, so an arc through both ends needs a radius of at least
  // 35.4. Typing 10 gives that smallest arc: its centre is the chord's middle (175, 175) and its
  // sweep half a turn.
  Type(c.Radius, 10);
  ASSERT_EQ(Layer().Count(), 1);
  const auto& arc = dynamic_cast<const TDug&>(*Layer().Items(0));
  ExpectPnt({175, 175}, arc.Tdu.pl3);
  ExpectPnt({200, 150}, arc.Tdu.pl1);
  ExpectPnt({150, 200}, arc.Tdu.pl2);
  EXPECT_NEAR(DugaSweepAngle(arc.Tdu), std::numbers::pi, 1e-9);
}

TEST_F(ArcEditTest, TheMiddleDraggedOntoTheChordKeepsTheLastArcAndIgnoresTheClick)
{
  PickArcGrip(DugaMiddle(Quarter()));
  // A valid position first, so that a preview arc exists when the pointer reaches the chord.
  Move({200, 200});
  Click({175, 175}); // on the chord: no arc goes through the three points
  EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmEditDug");
  const auto& arc = dynamic_cast<const TDug&>(*Layer().Items(0));
  EXPECT_TRUE(arc.Tdu == Quarter());
  Click({205, 205}); // a valid point is taken
  EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmDefault");
  // Fetched again, because the accepted click may have put another element in the layer.
  const auto& after = dynamic_cast<const TDug&>(*Layer().Items(0));
  // The clicked point is as far from the centre as the arc's start, so the new arc, or its circle,
  // passes through it.
  EXPECT_NEAR(PntDistance(after.Tdu.pl3, {205, 205}), PntDistance(after.Tdu.pl3, after.Tdu.pl1), 1e-6);
  ExpectPnt({200, 150}, after.Tdu.pl1);
  ExpectPnt({150, 200}, after.Tdu.pl2);
}

TEST_F(ArcEditTest, TheRadiusModeMovesBothEndsAlongTheirRays)
{
  Settings("TcmEditDug").append_child("EditDug_Elems1").text().set("True");
  PickArcGrip(DugaMiddle(Quarter()));
  Click({206, 206});
  // The click is 56 away from the centre in x and in y, so the radius becomes 56 * sqrt(2), about
  // 79.2. The ends keep their directions of 0 and 90 degrees.
  const double r = 56 * std::sqrt(2.0);
  const auto& arc = dynamic_cast<const TDug&>(*Layer().Items(0));
  ExpectPnt({150 + r, 150}, arc.Tdu.pl1);
  ExpectPnt({150, 150 + r}, arc.Tdu.pl2);
}

// Helpers for commands that work on a selection, which has to be made before the command starts.
class CopyStepsTest : public EditCommandsTest {
protected:
  // Selects every element of the layer, as the window's highlight does.
  void SelectAll()
  {
    // The flag on the elements comes first; CollectSelect then gathers the flagged ones into the
    // model's selection.
    for (int i = 0; i < Layer().Count(); ++i)
      Layer().Items(i)->jrk = true;
    CollectSelect(*Editor);
  }
  // Seeded short lines in a 60 × 40 box at (20, 20).
  void AddNoisyLines(int N, unsigned Seed)
  {
    // The seed makes a run repeatable with one standard library, but the distributions may give
    // other numbers with another. Tests therefore compare with the lines read back, never with
    // fixed coordinates.
    std::mt19937 rng(Seed);
    std::uniform_real_distribution<double> x(20, 80), y(20, 60), d(-3, 3);
    for (int i = 0; i < N; ++i) {
      const Pnt a{x(rng), y(rng)};
      // The added 4 keeps the x extent between 1 and 7, so no line shrinks to a point.
      AddLine(a, {a.xp + d(rng) + 4, a.yp + d(rng)});
    }
  }
  // Copies the lines at From up to but not including To, so they can still be compared after the
  // layer has changed.
  std::vector<LIN> Lines(int From, int To) const
  {
    std::vector<LIN> out;
    for (int i = From; i < To; ++i)
      out.push_back(LineAt(i).Tli);
    return out;
  }
};

TEST_F(CopyStepsTest, ThreeCopiesTenApartAlongTheDirection)
{
  AddLine({100, 100}, {110, 100});
  SelectAll();
  auto& c = Start<TcmOperCopyOnLine>("TcmOperCopyOnLine");
  Type(c.Count, 3);
  EXPECT_EQ(EHost->Hint(), "Укажите базовую точку фрагмента");
  Click({100, 100}); // the base point
  EXPECT_EQ(EHost->Hint(), "Укажите точку привязки первой копии");
  Click({150, 150});
  EXPECT_EQ(EHost->Hint(), "Задайте направление копирования");
  Click({250, 150});
  ASSERT_EQ(Layer().Count(), 4);
  // The first copy carries the base point to (150, 150); the others follow at the default step of
  // 10 along the picked direction.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ExpectPnt({150.0 + 10 * i, 150}, LineAt(i + 1).Tli.pl1);
    ExpectPnt({160.0 + 10 * i, 150}, LineAt(i + 1).Tli.pl2);
  }
  // The command starts again for the next run, with the count it was given.
  auto* again = dynamic_cast<TcmOperCopyOnLine*>(Cmd->CurrentCommand());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Count->GetValue(), 3);
  // One undo takes all three copies away.
  TekOtkat()->Get();
  EXPECT_EQ(Layer().Count(), 1);
}

TEST_F(CopyStepsTest, AGridOfThreeByTwoAtTenAndTwentyOnANoisyDrawing)
{
  Editor->Context.Drafting.OrthoOn = false;
  // A few hundred lines, so that lost, doubled or misplaced copies show up even if the layer
  // stores them in another order.
  AddNoisyLines(400, 7);
  SelectAll();
  const std::vector<LIN> originals = Lines(0, 400);
  pugi::xml_node n = Settings("TcmOperCopyOnGrid");
  XmlWriteInt(n, "CountX", 3, 2);
  XmlWriteInt(n, "CountY", 2, 2);
  XmlWriteFloat(n, "OffsetX", 10);
  XmlWriteFloat(n, "OffsetY", 20);
  int shown = 0;
  // The dialog sees the saved counts. Its refusal does not stop the command: the grid is still
  // placed with the parameters as they were.
  Cmd->CopyOnGridDialog = [&](TParamOtw& G) {
    ++shown;
    EXPECT_EQ(G.kolx, 3);
    return false; // cancelled: the parameters stay
  };
  Start<TcmOperCopyOnGrid>("TcmOperCopyOnGrid");
  Click({20, 20}); // the base point
  Move({200, 150});
  Click({200, 150});
  EXPECT_EQ(shown, 1);
  // The 400 originals plus 3 * 2 copies of each.
  ASSERT_EQ(Layer().Count(), 400 * 7);
  // Every original has its six shifted copies somewhere in the layer.
  std::multiset<std::pair<long, long>> starts;
  // Starts are rounded to thousandths so they can be looked up exactly. A multiset is used because
  // two copies may share a start.
  for (int i = 400; i < Layer().Count(); ++i)
    starts.insert({std::lround(LineAt(i).Tli.pl1.xp * 1000), std::lround(LineAt(i).Tli.pl1.yp * 1000)});
  for (const LIN& o : originals)
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 3; ++col) {
        // The original is shifted by target minus base, (180, 130), and then by whole steps of 10
        // across and 20 up.
        const Pnt want{o.pl1.xp - 20 + 200 + 10 * col, o.pl1.yp - 20 + 150 + 20 * row};
        const auto it = starts.find({std::lround(want.xp * 1000), std::lround(want.yp * 1000)});
        ASSERT_NE(it, starts.end()) << want.xp << " " << want.yp;
        // Each match is used once, so a copy cannot answer for two originals, and an empty set at
        // the end means there were no extras.
        starts.erase(it);
      }
  EXPECT_TRUE(starts.empty());
  // The command stays for the next grid; one undo takes this one away.
  EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmOperCopyOnGrid");
  TekOtkat()->Get();
  EXPECT_EQ(Layer().Count(), 400);
  Key(27);
}

// Construction lines go into buffer 0 of the model, apart from the layer that holds the drawing,
// so these tests count there.
class ConstructionTest : public EditCommandsTest {
protected:
  void SetUp() override
  {
    // The base set-up must run first, since the line and the model below depend on it.
    EditCommandsTest::SetUp();
    AddLine({100, 100}, {300, 100});
    Layer0 = Editor->Model.OblSloi[0];
    if (!Layer0) {
      // The buffer may not exist yet. It is filled here and the pointer read again, as the one
      // taken before was null.
      Editor->Model.WidTek->FillOblSloi();
      Layer0 = Editor->Model.OblSloi[0];
    }
    Before = Layer0->Count();
  }
  TcmStrVspomPostr& StartMode(int Mode)
  {
    pugi::xml_node n = Settings("TcmStrVspomPostr");
    // The old entry is removed first, so that repeated calls do not leave two entries of the same
    // name.
    n.remove_child("SubCommand");
    n.append_child("SubCommand").text().set(Mode);
    return Start<TcmStrVspomPostr>("TcmStrVspomPostr");
  }
  // The directions of the construction lines added, in degrees 0 to 180.
  std::vector<double> AddedDirections() const
  {
    std::vector<double> out;
    for (int i = Before; i < Layer0->Count(); ++i) {
      const auto& l = dynamic_cast<const TLin&>(*Layer0->Items(i));
      EXPECT_EQ(l.tipl, 0);
      double a = PntAngle(l.Tli.pl1, l.Tli.pl2) * 180 / std::numbers::pi;
      // A line has no sense of direction, so angles are folded into half a turn: 210 becomes 30.
      // Rounding and sorting then allow an exact comparison of the lists.
      a = std::fmod(a + 360, 180);
      out.push_back(std::round(a * 1e6) / 1e6);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  TOblBufer* Layer0 = nullptr;
  int Before = 0;
};

TEST_F(ConstructionTest, ATypedAngleToASegmentGivesBothSymmetricLines)
{
  struct TCase {
    double Angle;
    std::vector<double> Want;
  };
  // The lines lie at plus and minus the angle, so 30 gives 30 and 150. At 90 and at 0 both
  // coincide and just one may be added.
  for (const TCase& k : {TCase{30, {30, 150}}, TCase{90, {90}}, TCase{0, {0}}}) {
    SCOPED_TRACE(k.Angle);
    // Lines of earlier rounds stay in the buffer, so the start of the count moves up each time.
    Before = Layer0->Count();
    auto& c = StartMode(2);
    EXPECT_EQ(EHost->Hint(), "Укажите отрезок, относительно которого задавать угол");
    // The first click picks the segment, the second the point to pass through; here both are the
    // same place.
    Click({200, 100});
    Click({200, 100});
    Type(c.Angle, k.Angle);
    EXPECT_EQ(AddedDirections(), k.Want);
    // Both go through the pick point.
    for (int i = Before; i < Layer0->Count(); ++i)
      EXPECT_TRUE(PntOnLin({200, 100}, dynamic_cast<const TLin&>(*Layer0->Items(i)).Tli));
    Key(27);
  }
}

TEST_F(ConstructionTest, AnUntypedAngleAddsOneLineUndoneAtOnce)
{
  StartMode(2);
  Click({200, 100});
  Click({200, 100});
  Move({250, 150});
  // The pointer is 50 right of and 50 above the pick point, so the angle is 45 degrees. A shown
  // direction picks one side, unlike a typed angle, which gives both.
  Click({250, 150});
  EXPECT_EQ(AddedDirections(), std::vector<double>{45});
  TekOtkat()->Get();
  EXPECT_EQ(Layer0->Count(), Before);
}

TEST_F(ConstructionTest, ALineAtATypedAngleThroughAPoint)
{
  auto& c = StartMode(1);
  Click({150, 200});
  // Mode 1 needs no reference segment: the angle is measured from the horizontal, and the line
  // passes through the clicked point.
  Type(c.Angle, 60);
  EXPECT_EQ(AddedDirections(), std::vector<double>{60});
  EXPECT_TRUE(PntOnLin({150, 200}, dynamic_cast<const TLin&>(*Layer0->Items(Before)).Tli));
}

TEST_F(ConstructionTest, ATypedDistanceOnTheSegmentGivesTwoParallels)
{
  auto& c = StartMode(5);
  Click({200, 100});
  // A typed distance does not say on which side, so both parallels are added: 100 - 15 and 100 +
  // 15.
  Type(c.Length, 15);
  ASSERT_EQ(Layer0->Count(), Before + 2);
  std::vector<double> ys;
  for (int i = Before; i < Layer0->Count(); ++i) {
    const LIN& l = dynamic_cast<const TLin&>(*Layer0->Items(i)).Tli;
    EXPECT_NEAR(l.pl1.yp, l.pl2.yp, 1e-6);
    ys.push_back(std::round(l.pl1.yp * 1e6) / 1e6);
  }
  std::sort(ys.begin(), ys.end());
  EXPECT_EQ(ys, (std::vector<double>{85, 115}));
}

TEST_F(CopyStepsTest, MirrorAboutAPickedSegmentAndAboutTwoPoints)
{
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Layer().AllClear();
    AddLine({100, 150}, {150, 200});
    SelectAll();
    // Added after the selection was collected, so the axis itself is not mirrored. It sits at
    // index 1 and the mirrored copy at 2.
    AddLine({50, 120}, {300, 120}); // the axis, not selected
    pugi::xml_node n = Settings("TcmOperSimmetr");
    n.remove_child("SubCommand");
    n.append_child("SubCommand").text().set(mode);
    Start<TcmOperSimmetr>("TcmOperSimmetr");
    if (mode == 1) {
      EXPECT_EQ(EHost->Hint(), "Укажите ось симметрии");
      Click({200, 120});
    } else {
      EXPECT_EQ(EHost->Hint(), "Укажите первую точку");
      Click({50, 120});
      EXPECT_EQ(EHost->Hint(), "Укажите вторую точку");
      Move({300, 120});
      Click({300, 120});
    }
    ASSERT_EQ(Layer().Count(), 3);
    ExpectPnt({100, 150}, LineAt(0).Tli.pl1); // the original stays
    // Mirroring about y = 120 turns y into 240 - y, so 150 becomes 90 and 200 becomes 40.
    ExpectPnt({100, 90}, LineAt(2).Tli.pl1);
    ExpectPnt({150, 40}, LineAt(2).Tli.pl2);
    EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmOperSimmetr"); // ready for the next one
    TekOtkat()->Get();
    EXPECT_EQ(Layer().Count(), 2);
    Key(27);
    Key(27);
  }
}

TEST_F(CopyStepsTest, RotatedCopiesBecomeTheSelectionForTheNextTurn)
{
  Editor->Context.Drafting.OrthoOn = false;
  AddLine({150, 100}, {200, 100});
  SelectAll();
  auto& c = Start<TcmOperPovorotTochka>("TcmOperPovorotTochka");
  // Leaves the original in place and turns a copy. Without this press the selection itself is
  // moved, as the next test checks.
  Press(c.PovorotCopy);
  Click({100, 100}); // the centre
  EXPECT_EQ(EHost->Hint(), "Укажите базовую точку фрагмента");
  Click({150, 100}); // the base point
  EXPECT_EQ(EHost->Hint(), "Задайте угол поворота фрагмента");
  Move({100, 150});
  // The angle runs from the base point's direction, 0 degrees, to the pointer's, 90, both seen
  // from the centre.
  EXPECT_NEAR(c.Angle->GetValue(), 90, 1e-6);
  Click({100, 150});
  ASSERT_EQ(Layer().Count(), 2);
  ExpectPnt({150, 100}, LineAt(0).Tli.pl1);
  ExpectPnt({100, 150}, LineAt(1).Tli.pl1);
  ExpectPnt({100, 200}, LineAt(1).Tli.pl2);
  // The copy is now the selection, and the next angle turns it further.
  ASSERT_EQ(Editor->Model.OblSelect.Count(), 1);
  EXPECT_TRUE(Layer().Items(1)->jrk);
  EXPECT_FALSE(Layer().Items(0)->jrk);
  // A fixed angle outranks the pointer. The click at (60, 60) lies at 225 degrees from the centre,
  // yet the copy turns by 90, from (100, 150) to (50, 100).
  c.Angle->SetValue(90);
  c.Angle->SetFixed(true);
  Click({60, 60});
  ASSERT_EQ(Layer().Count(), 3);
  ExpectPnt({50, 100}, LineAt(2).Tli.pl1);
  ExpectPnt({0, 100}, LineAt(2).Tli.pl2);
  Key(27);
}

TEST_F(CopyStepsTest, RotatingMovesTheSelectionUnderOneUndo)
{
  Editor->Context.Drafting.OrthoOn = false;
  AddLine({150, 100}, {200, 100});
  SelectAll();
  Start<TcmOperPovorotTochka>("TcmOperPovorotTochka");
  Click({100, 100});
  Click({150, 100});
  Move({100, 150});
  Click({100, 150});
  // No copy was asked for, so the count stays at one and the line itself has turned.
  ASSERT_EQ(Layer().Count(), 1);
  ExpectPnt({100, 150}, LineAt(0).Tli.pl1);
  TekOtkat()->Get();
  ASSERT_EQ(Layer().Count(), 1);
  ExpectPnt({150, 100}, LineAt(0).Tli.pl1);
  Key(27);
}

// Replaces the circle copy dialog with fixed answers and counts how often it is opened.
class CircleCopyTest : public CopyStepsTest {
protected:
  // The dialog's answer: the copies' fields as a user sets them.
  void Answer(int Count, bool Even, bool Turn, bool AlongArc)
  {
    // The arguments are captured by value, because the dialog opens after this function has
    // returned; Shown is reached through this.
    Cmd->CopyOnCircleDialog = [=, this](TcmOperCopyOnCircle& C) {
      ++Shown;
      C.KsKopiFr = Count;
      C.Ravn = Even;
      C.Povorot = Turn;
      C.RavnDug = AlongArc;
      C.Fi = 0;
      C.AngleFragm = 0;
      return true;
    };
  }
  int Shown = 0;
};

TEST_F(CircleCopyTest, FourCopiesOnACircleWithAndWithoutTurning)
{
  for (const bool turn : {false, true}) {
    SCOPED_TRACE(turn);
    Layer().AllClear();
    AddLine({150, 150}, {160, 150});
    SelectAll();
    Answer(4, true, turn, false);
    Start<TcmOperCopyOnCircle>("TcmOperCopyOnCircle");
    Click({150, 150}); // the base point
    EXPECT_EQ(EHost->Hint(), "Укажите окружность или дугу для копирования");
    Shown = 0;
    Click({60, 260}); // no circle or arc in the drawing: ignored, no dialog
    EXPECT_EQ(Shown, 0);
    // A click that hits no circle or arc must leave the command waiting at the same step.
    EXPECT_EQ(Cmd->CommandStep(), 1);
    EXPECT_EQ(Layer().Count(), 1);
    AddCircle({200, 150}, 50);
    Click({250, 150});
    EXPECT_EQ(Shown, 1);
    ASSERT_EQ(Layer().Count(), 6);
    // On a full circle the turn is divided by the number of copies, 360 / 4 = 90 degrees, starting
    // at angle 0.
    const Pnt at[] = {{250, 150}, {200, 200}, {150, 150}, {200, 100}};
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const LIN& l = LineAt(2 + i).Tli;
      ExpectPnt(at[i], l.pl1);
      // With turning, copy i is rotated by its own angle on the circle; without it, all copies
      // stay horizontal.
      const double a = turn ? i * std::numbers::pi / 2 : 0;
      ExpectPnt(PolarPnt(at[i], a, 10), l.pl2);
    }
    TekOtkat()->Get();
    EXPECT_EQ(Layer().Count(), 2);
    Key(27);
  }
}

TEST_F(CircleCopyTest, ThreeCopiesEvenlyAlongAQuarterArc)
{
  AddLine({150, 150}, {160, 150});
  SelectAll();
  DUGA d;
  d.ORN = true;
  d.pl3 = {200, 150};
  d.pl1 = {250, 150};
  d.pl2 = {200, 200};
  {
    TNotDrawGuard quiet;
    AddDug(Layer(), TDugSpec{.Arc = d});
  }
  Answer(3, true, false, true);
  Start<TcmOperCopyOnCircle>("TcmOperCopyOnCircle");
  Click({150, 150});
  Click(DugaMiddle(d));
  ASSERT_EQ(Layer().Count(), 5);
  // On an arc both ends take a copy, so the sweep is divided by one less than the count: 90 / 2 =
  // 45 degrees, unlike on the full circle.
  for (int i = 0; i < 3; ++i)
    ExpectPnt(PolarPnt({200, 150}, i * std::numbers::pi / 4, 50), LineAt(2 + i).Tli.pl1);
  Key(27);
}

TEST_F(CopyStepsTest, MoveAndTurnByTypedValues)
{
  AddLine({150, 100}, {200, 100});
  AddNoisyLines(50, 3);
  SelectAll();
  const std::vector<LIN> before = Lines(0, Layer().Count());
  auto& c = Start<TcmOperPovorotSdvig>("TcmOperPovorotSdvig");
  Click({150, 100}); // the base point
  EXPECT_TRUE(c.Dx->GetEnabled());
  // Dx and the angle are fixed first without finishing the command; typing Dy supplies the last
  // value and carries out the move.
  c.Dx->SetValue(20);
  c.Dx->SetFixed(true);
  c.Angle->SetValue(90);
  c.Angle->SetFixed(true);
  Type(c.Dy, 30);
  ASSERT_EQ(Layer().Count(), 51);
  // Every element moved: the base point to (170, 130), turned a quarter about it.
  std::vector<std::pair<long, long>> got, want;
  for (int i = 0; i < Layer().Count(); ++i)
    got.push_back({std::lround(LineAt(i).Tli.pl1.xp * 1000), std::lround(LineAt(i).Tli.pl1.yp * 1000)});
  for (const LIN& l : before) {
    // A quarter turn takes an offset (x, y) from the base point to (-y, x), measured from the
    // base's new place (150 + 20, 100 + 30).
    const Pnt p{170 - (l.pl1.yp - 100), 130 + (l.pl1.xp - 150)};
    want.push_back({std::lround(p.xp * 1000), std::lround(p.yp * 1000)});
  }
  // Sorted on both sides, so the order in which the moved elements are stored does not matter.
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
  EXPECT_EQ(Editor->Model.OblSelect.Count(), 51); // the moved elements stay selected
  TekOtkat()->Get();
  ASSERT_EQ(Layer().Count(), 51);
  EXPECT_EQ(Lines(0, 51).size(), before.size());
  bool found = false;
  // The search looks at the whole layer, since undo need not put the lines back at their old
  // indices.
  for (int i = 0; i < Layer().Count(); ++i)
    found |= PntEqual(LineAt(i).Tli.pl1, {150, 100});
  EXPECT_TRUE(found);
  Key(27);
  Key(27);
}

} // namespace
