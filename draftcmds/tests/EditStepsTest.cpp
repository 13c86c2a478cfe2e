// The picture edit, the stretches, the normal and bisector constructions and the mirror
// of panel blocks, driven by scripted events on a view without a window.
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/edit/PasteSteps.h"
#include "draftcmds/texts/Tables.h"
#include "draftcmds/tests/EngineTestSupport.h"

#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Selection.h"
#include "draft2d/elements/DerivedShapes.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/furniture2d/tests/SceneSupport.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/editor/ViewInput.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace {

// The expected point comes first, and each coordinate may differ by up to 1e-6, since the results
// come out of floating-point geometry.
void ExpectPnt(const Pnt& Want, const Pnt& Got)
{
  EXPECT_NEAR(Want.xp, Got.xp, 1e-6);
  EXPECT_NEAR(Want.yp, Got.yp, 1e-6);
}

class EditStepsTest : public TPanelEngineTest {
protected:
  // The base SetUp has to run first, as Editor is used straight after it. Ortho is switched off
  // because the tests drag at a slant: a move from (200, 100) to (220, 130) must keep both
  // offsets, 20 and 30.
  void SetUp() override
  {
    TPanelEngineTest::SetUp();
    Editor->Context.Drafting.OrthoOn = false;
  }

  // The selection is gathered from the jrk flags, so the flags are set on the shapes before
  // CollectSelect runs. Shapes added later are not part of the selection, which PanelMirrorTest
  // relies on.
  void SelectAll()
  {
    for (int i = 0; i < Layer().Count(); ++i)
      Layer().Items(i)->jrk = true;
    CollectSelect(*Editor);
  }

  // Gives the canvas as a full redraw of the drawing shows it. Tests take Screen() before calling
  // this when they want to know whether a command cleaned up after itself; calling it first would
  // wipe away any leftovers and hide them.
  void Repainted()
  {
    RepaintChild2D(*Editor);
    Idle();
  }

  // Lines of the layer as rounded end pairs, in order, for comparison.
  std::multiset<std::vector<long>> LineSet() const
  {
    // A multiset ignores the order of shapes in the layer but still counts duplicates, so a line
    // drawn twice does not compare equal to one. Shapes other than TLin are passed over.
    std::multiset<std::vector<long>> out;
    for (int i = 0; i < Layer().Count(); ++i)
      if (const auto* l = dynamic_cast<const TLin*>(Layer().Items(i))) {
        // Puts the left end first, or the lower y for a vertical line, so the drawing direction
        // does not matter. A line from (200, 100) to (100, 100) becomes {100000, 100000, 200000,
        // 100000}, in thousandths.
        Pnt a = l->Tli.pl1, b = l->Tli.pl2;
        if (b.xp < a.xp || (b.xp == a.xp && b.yp < a.yp))
          std::swap(a, b);
        out.insert({std::lround(a.xp * 1000), std::lround(a.yp * 1000), std::lround(b.xp * 1000),
                    std::lround(b.yp * 1000)});
      }
    return out;
  }
  // Builds an expected entry for LineSet. The order of the ends and the rounding to thousandths
  // must stay the same in both, or equal lines would no longer match.
  static std::vector<long> Seg(const Pnt& A, const Pnt& B)
  {
    Pnt a = A, b = B;
    if (b.xp < a.xp || (b.xp == a.xp && b.yp < a.yp))
      std::swap(a, b);
    return {std::lround(a.xp * 1000), std::lround(a.yp * 1000), std::lround(b.xp * 1000), std::lround(b.yp * 1000)};
  }
};

// --- picture ---------------------------------------------------------------------------

TEST_F(EditStepsTest, APictureCornerDraggedRescalesItAndTheOppositeCornerStays)
{
  // Grip only labels the case in failure messages; the corner that is dragged is chosen by the
  // click at At. Corner is the lowest x and y of the result. In the second case (100, 100) is
  // dragged past the fixed corner (140, 120) to (150, 130), so the fixed corner becomes the lowest
  // one and the size is 10 × 10: Kx = 10 / 40 = 0.25, Ky = 10 / 20 = 0.5.
  struct TCase {
    int Grip;
    Pnt At, To;
    Pnt Corner;
    double Kx, Ky;
  };
  // A 40 × 20 pixel picture at (100, 100): 40 × 20 at one pixel per millimetre.
  for (const TCase& k : {TCase{3, {140, 120}, {180, 150}, {100, 100}, 2, 2.5},
                         TCase{1, {100, 100}, {150, 130}, {140, 120}, 0.25, 0.5},
                         TCase{2, {140, 100}, {120, 80}, {100, 80}, 0.5, 2}}) {
    SCOPED_TRACE(k.Grip);
    Layer().AllClear();
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::gray);
    AddRastr(Layer(), {100, 100}, TRasterPicture::FromImage(img), 1, 1);
    Repainted();
    const QImage before = Screen();
    DoubleClick({120, 110});
    // This point lies well away from the picture, which covers (100, 100) to (140, 120).
    Click({390, 290});
    Click(k.At);
    ASSERT_EQ(Cmd->CurrentCommandClass(), "TcmEditBitMap");
    // An intermediate position, so that the final preview has to replace an earlier one.
    Move({170, 140});
    Move(k.To);
    Click(k.To);
    EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmDefault");
    ASSERT_EQ(Layer().Count(), 1);
    const auto& pic = dynamic_cast<const TRastr&>(*Layer().Items(0));
    ExpectPnt(k.Corner, pic.Tp);
    EXPECT_NEAR(pic.kx, k.Kx, 1e-9);
    EXPECT_NEAR(pic.ky, k.Ky, 1e-9);
    // After the undo the picture is looked up again instead of reading it through pic, so the
    // check does not depend on the undo keeping the same object.
    TekOtkat()->Get();
    const auto& back = dynamic_cast<const TRastr&>(*Layer().Items(0));
    ExpectPnt({100, 100}, back.Tp);
    EXPECT_EQ(back.kx, 1);
    // The drawing is repainted before the comparison, so this checks that the restored picture
    // draws as before, not what the undo itself leaves on the canvas.
    Repainted();
    EXPECT_EQ(Screen(), before);
  }
}

TEST_F(EditStepsTest, APictureEditCancelledLeavesTheCanvasAndThePicture)
{
  QImage img(40, 20, QImage::Format_RGB32);
  img.fill(Qt::gray);
  AddRastr(Layer(), {100, 100}, TRasterPicture::FromImage(img), 1, 1);
  Repainted();
  const QImage before = Screen();
  DoubleClick({120, 110});
  Click({390, 290});
  Click({140, 120});
  Move({200, 170});
  Move({210, 180});
  Key(27);
  EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmDefault");
  // There is no repaint before this comparison: Esc alone has to bring back the pixels that the
  // two previews covered.
  EXPECT_EQ(Screen(), before);
  const auto& pic = dynamic_cast<const TRastr&>(*Layer().Items(0));
  EXPECT_EQ(pic.kx, 1);
  EXPECT_EQ(pic.ky, 1);
}

// --- stretches -------------------------------------------------------------------------

class StretchTest : public EditStepsTest {
protected:
  // The window (190, 90)-(210, 110) round the right end of (100, 100)-(200, 100).
  void Window(const std::string& Class)
  {
    // Also called with "TcmEditRezNitPoint", so that command has to remain usable as a
    // TcmEditRezNitLin. The tests below make the same assumption when they cast the current
    // command to read Dx and Dy.
    Start<TcmEditRezNitLin>(Class);
    Click({190, 90});
    Move({210, 110});
    Click({210, 110});
  }
};

TEST_F(StretchTest, TheEndInsideTheWindowMovesByTheOffset)
{
  struct TCase {
    const char* Class;
    std::multiset<std::vector<long>> Want;
  };
  // The base point goes from (200, 100) to (220, 130), an offset of (20, 30). The line stretch
  // cuts at the window's edge x = 190: the piece from 190 to 200 moves to (210, 130)-(220, 130),
  // and a new segment joins (190, 100) to its moved end. The point stretch keeps one segment and
  // changes only its right end.
  const std::vector<TCase> cases{
      // The line stretch keeps the part outside the window and joins it to the moved part.
      {"TcmEditRezNitLin", {Seg({100, 100}, {190, 100}), Seg({190, 100}, {210, 130}), Seg({210, 130}, {220, 130})}},
      // The point stretch moves the end alone.
      {"TcmEditRezNitPoint", {Seg({100, 100}, {220, 130})}},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Class);
    Layer().AllClear();
    AddLine({100, 100}, {200, 100});
    AddLine({10, 10}, {60, 10}); // far from the window: stays
    Repainted();
    Window(k.Class);
    EXPECT_EQ(EHost->Hint(), "Укажите начальное положение базовой точки");
    Click({200, 100});
    // Casting to a reference throws if the current command is of another type, so the test fails
    // here instead of reading fields of the wrong object.
    auto& c = dynamic_cast<TcmEditRezNitLin&>(*Cmd->CurrentCommand());
    EXPECT_TRUE(c.Dx->GetEnabled());
    EXPECT_EQ(EHost->Hint(), "Укажите конечное положение базовой точки");
    Move({215, 125});
    // The field follows the pointer as a distance from the base point, not as a position: 215 -
    // 200 = 15.
    EXPECT_NEAR(c.Dx->GetValue(), 15, 1e-9);
    Move({220, 130});
    Click({220, 130});
    // The case is const, so the expected set is copied before the far line, common to both cases,
    // is added to it.
    auto want = k.Want;
    want.insert(Seg({10, 10}, {60, 10}));
    EXPECT_EQ(LineSet(), want);
    // Nothing stays highlighted, and the command waits for the next window.
    for (int i = 0; i < Layer().Count(); ++i)
      EXPECT_FALSE(Layer().Items(i)->jrk);
    EXPECT_EQ(Cmd->CurrentCommandClass(), k.Class);
    EXPECT_EQ(Editor->Context.PickMode, 4);
    // One undo takes the whole stretch back.
    TekOtkat()->Get();
    EXPECT_EQ(LineSet(), (std::multiset<std::vector<long>>{Seg({100, 100}, {200, 100}), Seg({10, 10}, {60, 10})}));
    Key(27);
  }
}

TEST_F(StretchTest, TypedOffsetsTakeTheStretchAtOnce)
{
  for (const char* cls : {"TcmEditRezNitLin", "TcmEditRezNitPoint"}) {
    SCOPED_TRACE(cls);
    Layer().AllClear();
    AddLine({100, 100}, {200, 100});
    Window(cls);
    Click({200, 100});
    auto& c = dynamic_cast<TcmEditRezNitLin&>(*Cmd->CurrentCommand());
    Move({230, 160});
    // The pointer rests at (230, 160), yet the typed values must win. Dx is fixed at 0 first,
    // because entering Dy completes the stretch without a further click. The end then lands at
    // (200 + 0, 100 + 40) = (200, 140).
    c.Dx->SetValue(0);
    c.Dx->SetFixed(true);
    Type(c.Dy, 40);
    // Either end of any line may be the moved one, so the search does not depend on the order of
    // lines or on their direction.
    bool found = false;
    for (int i = 0; i < Layer().Count(); ++i) {
      const LIN& l = dynamic_cast<const TLin&>(*Layer().Items(i)).Tli;
      found |= PntEqual(l.pl1, {200, 140}) || PntEqual(l.pl2, {200, 140});
    }
    EXPECT_TRUE(found);
    Key(27);
  }
}

TEST_F(StretchTest, AWindowCatchingNothingEndsTheRunWithoutAMessage)
{
  for (const char* cls : {"TcmEditRezNitLin", "TcmEditRezNitPoint"}) {
    SCOPED_TRACE(cls);
    Layer().AllClear();
    AddLine({10, 10}, {60, 10});
    Repainted();
    const QImage before = Screen();
    // The undo count is taken before the window is drawn, so an empty undo group left by a window
    // that caught nothing would show up.
    const int steps = TekOtkat()->Count();
    Window(cls);
    EXPECT_EQ(TekOtkat()->Count(), steps);
    EXPECT_EQ(Layer().Count(), 1);
    EXPECT_NE(EHost->HintKind(), imkError);
    EXPECT_EQ(Editor->Model.OblSelect.Count(), 0);
    EXPECT_EQ(Screen(), before);
    Key(27);
    EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmDefault");
  }
}

TEST_F(StretchTest, ACancelledStretchLeavesTheCanvasAsItWas)
{
  for (const char* cls : {"TcmEditRezNitLin", "TcmEditRezNitPoint"}) {
    SCOPED_TRACE(cls);
    Layer().AllClear();
    AddLine({100, 100}, {200, 100});
    Repainted();
    // Taken before the command starts and compared without a repaint, so both the highlight of the
    // caught line and the stretch previews must be gone after Esc.
    const QImage before = Screen();
    Window(cls);
    Click({200, 100});
    Move({230, 140});
    Move({240, 150});
    Key(27);
    EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmDefault");
    EXPECT_EQ(LineSet(), (std::multiset<std::vector<long>>{Seg({100, 100}, {200, 100})}));
    EXPECT_FALSE(Layer().Items(0)->jrk);
    EXPECT_EQ(Screen(), before);
  }
}

// --- construction lines ----------------------------------------------------------------

class NormalBisectorTest : public EditStepsTest {
protected:
  void SetUp() override
  {
    EditStepsTest::SetUp();
    // The layer list is filled before its entry 0 is read. Layer0 is then the layer in which the
    // tests look for the constructed lines, instead of Layer().
    Editor->Model.WidTek->FillOblSloi();
    Layer0 = Editor->Model.OblSloi[0];
  }
  // Returns the directions, in degrees and sorted, of the lines from index From on. Taking them
  // modulo 180 makes opposite directions equal: -135 + 360 = 225, which gives 45. Rounding to six
  // decimals lets the results be compared exactly with values such as {45, 135}. Each line must
  // also have tipl 0.
  std::vector<double> Added(int From) const
  {
    std::vector<double> out;
    for (int i = From; i < Layer0->Count(); ++i) {
      const auto& l = dynamic_cast<const TLin&>(*Layer0->Items(i));
      EXPECT_EQ(l.tipl, 0);
      const double a = std::fmod(PntAngle(l.Tli.pl1, l.Tli.pl2) * 180 / std::numbers::pi + 360, 180);
      out.push_back(std::round(a * 1e6) / 1e6);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  // Refers directly into the shape held by the layer, so the result must not be used after an undo
  // has removed that line.
  const LIN& Added1(int Index) const { return dynamic_cast<const TLin&>(*Layer0->Items(Index)).Tli; }
  TOblBufer* Layer0 = nullptr;
};

TEST_F(NormalBisectorTest, NormalsToALineAndToACircle)
{
  AddLine({100, 100}, {300, 200});
  AddCircle({100, 250}, 30);
  SetMode("TcmStrVspomPostr", 3);
  Start<TcmStrVspomPostr>("TcmStrVspomPostr");
  EXPECT_EQ(EHost->Hint(), "Укажите элемент, к которому построить нормаль");
  // Counted after the setup, so that Added(before) sees only what the command draws from here on.
  int before = Layer0->Count();
  Click({200, 150});
  EXPECT_EQ(EHost->Hint(), "Укажите точку, через которую провести линию");
  Move({200, 50});
  Click({200, 50});
  ASSERT_EQ(Layer0->Count(), before + 1);
  // The line rises 100 over 200, about 26.565 degrees, so its normal must stand at about 116.565.
  const double slope = std::atan2(100.0, 200.0) * 180 / std::numbers::pi;
  EXPECT_NEAR(Added(before)[0], slope + 90, 1e-6);
  EXPECT_TRUE(PntOnLin({200, 50}, Added1(before)));
  // The command starts again; now the circle, through a point outside it.
  before = Layer0->Count();
  // (130, 250) is on the circle, 30 from its centre (100, 250). The normal through (190, 250) must
  // run through the centre, which makes it the horizontal y = 250 with angle 0.
  Click({130, 250});
  Move({190, 250});
  Click({190, 250});
  ASSERT_EQ(Layer0->Count(), before + 1);
  EXPECT_NEAR(Added(before)[0], 0, 1e-6);
  EXPECT_TRUE(PntOnLin({100, 250}, Added1(before)) || std::fabs(Added1(before).pl1.yp - 250) < 1e-6);
  TekOtkat()->Get();
  // before was taken after the first normal was drawn, so one undo must remove the circle's normal
  // and leave the line's.
  EXPECT_EQ(Layer0->Count(), before);
  Key(27);
}

TEST_F(NormalBisectorTest, BisectorsOfCrossingParallelAndCoincidingLines)
{
  AddLine({100, 100}, {300, 100});
  AddLine({200, 20}, {200, 180});
  AddLine({100, 200}, {300, 200});
  AddLine({320, 100}, {380, 100}); // on the first line's line
  SetMode("TcmStrVspomPostr", 4);
  Start<TcmStrVspomPostr>("TcmStrVspomPostr");
  EXPECT_EQ(EHost->Hint(), "Укажите первую линию");
  int before = Layer0->Count();
  // The lines y = 100 and x = 200 cross at (200, 100). Two picks suffice, with no point to give,
  // and yield both bisectors, at 45 and 135 degrees through the crossing.
  Click({150, 100});
  EXPECT_EQ(EHost->Hint(), "Укажите вторую линию");
  Click({200, 60});
  EXPECT_EQ(Added(before), (std::vector<double>{45, 135}));
  for (int i = before; i < Layer0->Count(); ++i)
    EXPECT_TRUE(PntOnLin({200, 100}, Added1(i)));
  // Two parallels: the line halfway between them.
  before = Layer0->Count();
  Click({150, 100});
  Click({150, 200});
  ASSERT_EQ(Layer0->Count(), before + 1);
  // Both ends are checked, as this proves the line is horizontal as well as halfway: (100 + 200) /
  // 2 = 150.
  EXPECT_NEAR(Added1(before).pl1.yp, 150, 1e-6);
  EXPECT_NEAR(Added1(before).pl2.yp, 150, 1e-6);
  // Lines on one line have no bisector: the error, and the step waits.
  before = Layer0->Count();
  Click({150, 100});
  Click({350, 100});
  EXPECT_EQ(EHost->HintKind(), imkError);
  EXPECT_EQ(Layer0->Count(), before);
  // The first line is still held after the refusal, so a single click on the vertical line
  // completes the pair and adds two bisectors. If the command had started over, this click would
  // only have chosen a first line.
  Click({200, 60});
  EXPECT_EQ(Layer0->Count(), before + 2);
  Key(27);
  for (int i = 0; i < Layer().Count(); ++i)
    EXPECT_FALSE(Layer().Items(i)->jrk);
}

TEST_F(NormalBisectorTest, CancelledConstructionsLeaveTheCanvasEmptyOfPreviews)
{
  AddLine({100, 100}, {300, 100});
  AddLine({200, 20}, {200, 180});
  Repainted();
  const QImage before = Screen();
  // With mode 3 the click leaves the normal waiting for its point; with mode 4 it leaves the
  // bisector waiting for a second line. Esc has to clean up from either state.
  for (const int mode : {3, 4}) {
    SCOPED_TRACE(mode);
    SetMode("TcmStrVspomPostr", mode);
    Start<TcmStrVspomPostr>("TcmStrVspomPostr");
    Click({150, 100});
    Move({150, 160});
    Move({160, 170});
    Key(27);
    EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmDefault");
    EXPECT_EQ(Screen(), before);
  }
}

// --- mirror of panel blocks ------------------------------------------------------------

class PanelMirrorTest : public EditStepsTest {
protected:
  void SetUp() override
  {
    EditStepsTest::SetUp();
    SceneSupport::AddPanel(Layer(), 1, 50, 30, 16, {0, 0, 0}, {}, 0, 1);
    SceneSupport::AddPanel(Layer(), 1, 50, 30, 16, {0, 0, 60}, {}, 0, 2);
    // The selection is made before the two axis lines are added, so only the panels are mirrored
    // and the axes are merely there to be picked.
    SelectAll();
    AddLine({20, 250}, {300, 280}); // inclined
    AddLine({20, 220}, {300, 220}); // horizontal
    // Differs from the 45 that the command sets while it runs; otherwise the tests could not tell
    // a restored zone from one left unchanged.
    Editor->Context.Drafting.OrthoZone = 7;
  }
};

TEST_F(PanelMirrorTest, TwoPanelsOnAnInclinedSegmentAreRefused)
{
  SetMode("TcmOperSimmetr", 1);
  Start<TcmOperSimmetr>("TcmOperSimmetr");
  const int count = Layer().Count();
  const int steps = TekOtkat()->Count();
  // The segment's middle is (160, 265). Its ends differ in y by 30, so it is not orthogonal, and
  // the refusal must add neither shapes nor an undo group while the command keeps waiting.
  Click(MiddlePnt({20, 250}, {300, 280}));
  EXPECT_EQ(Editor->Context.Drafting.OrthoZone, 45);
  EXPECT_EQ(EHost->Hint(), "Отрезок должен быть ортогональным");
  EXPECT_EQ(EHost->HintKind(), imkError);
  EXPECT_EQ(Layer().Count(), count);
  EXPECT_EQ(TekOtkat()->Count(), steps);
  EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmOperSimmetr");
  // A horizontal one is taken: both panels mirrored, the ortho zone back as it was.
  Click({160, 220});
  // The selection survived the refusal, so this second pick mirrors both panels and adds two
  // shapes.
  EXPECT_EQ(Layer().Count(), count + 2);
  Key(27);
  Key(27);
  EXPECT_EQ(Editor->Context.Drafting.OrthoZone, 7);
}

TEST_F(PanelMirrorTest, TheOrthoZoneComesBackOnCancel)
{
  SetMode("TcmOperSimmetr", 2);
  Start<TcmOperSimmetr>("TcmOperSimmetr");
  // Mode 2 is cancelled after its first click, so the zone must be restored even when no mirror
  // has been made.
  Click({20, 250});
  EXPECT_EQ(Editor->Context.Drafting.OrthoZone, 45);
  Key(27);
  EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmDefault");
  EXPECT_EQ(Editor->Context.Drafting.OrthoZone, 7);
}

// --- element edit by pick --------------------------------------------------------------

TEST_F(EditStepsTest, TheElementEditPicksAnElementAndShowsItsGrips)
{
  AddLine({100, 100}, {200, 100});
  AddLine({100, 200}, {200, 250});
  Start<TcmEditElem>("TcmEditElem");
  EXPECT_EQ(Editor->Context.PickMode, 5);
  EXPECT_EQ(EHost->Hint(), "Укажите элемент для редактирования");
  // The middle of the second line, clear of both its ends. The pick switches PickMode from 5 to 0
  // and loads the line's two ends as grips.
  Click({150, 225});
  EXPECT_EQ(Editor->Context.PickMode, 0);
  ExpectPnt({100, 200}, Editor->Model.ShapeList2D->Point(1));
  // A click beside the grips picks another element.
  Click({150, 100});
  // Still two points: the grips of the newly picked line replace those of the earlier one instead
  // of being added to them. The earlier line must lose its highlight too.
  EXPECT_EQ(Editor->Model.ShapeList2D->Count(), 2);
  ExpectPnt({100, 100}, Editor->Model.ShapeList2D->Point(1));
  EXPECT_FALSE(Layer().Items(1)->jrk);
  // A grip picked now starts the line edit.
  Click({200, 100});
  EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmEditLine");
  Key(27);
}

} // namespace

// --- placing at points -----------------------------------------------------------------

namespace {

// A placing command as the paste commands are: the step runs, then the step goes back
// to 1 so that every point places one more copy.
class TTestPlacing : public TcmCommand {
public:
  TTestPlacing(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams)
      : TcmCommand(Engine, std::move(AParams))
  {
    S.Angle = AddFloat("&Fi");
    S.Koef = AddFloat("&K");
    // With a factor of 1 copies keep their size until a test changes the field.
    S.Koef->SetValue(1);
  }
  // The base class handles the event first, then one of the two placing procedures runs with the
  // shared placement S. Setting the step back to 1 comes last, after the procedure has acted on
  // the current step; this is what keeps the command ready for another point.
  void ComDrawProc(bool Log) override
  {
    TcmCommand::ComDrawProc(Log);
    if (FromFile)
      FragmentPasteNoExecDrawProc(*this, FileOpened, S, Log);
    else
      OperPasteOnPointDrawProc(*this, S, Log);
    Engine().SetCommandStep(1);
  }
  // Kept as a member so that the fields and the placement's state last from one event to the next.
  // Both procedures work on this same object.
  TPastePlacement S;
  bool FromFile = false;
  bool FileOpened = true;
};

} // namespace

class PlacingTest : public EditStepsTest {
protected:
  void SetUp() override
  {
    EditStepsTest::SetUp();
    // Under the names of the commands that keep the selection they place.
    Cmd->Register<TTestPlacing>("TcmOperCopyOnPoint");
    // Both names lead to the same test class; StartPlacing then sets FromFile to choose which
    // procedure it drives.
    Cmd->Register<TTestPlacing>("TscmFragmentPasteNoExec");
    AddLine({100, 100}, {110, 100});
    SelectAll();
    // The base point of the placement, put on the left end of the source line. A copy placed at
    // (150, 150) is therefore shifted by (50, 50) and runs to (160, 150).
    Editor->Context.KomPnt[3] = {100, 100};
    Repainted();
  }
  // The flags can be set only once Start has returned the command, so they take effect for the
  // events sent afterwards.
  TTestPlacing& StartPlacing(bool FromFile, bool Opened = true)
  {
    auto& c = Start<TTestPlacing>(FromFile ? "TscmFragmentPasteNoExec" : "TcmOperCopyOnPoint");
    c.FromFile = FromFile;
    c.FileOpened = Opened;
    return c;
  }
};

TEST_F(PlacingTest, EveryPointPlacesOneCopyTurnedAndScaledByTheFields)
{
  for (const bool file : {false, true}) {
    SCOPED_TRACE(file);
    // Removes the copies of the previous round from the end, so index 0, the source line, stays
    // and the expected counts are the same in both rounds.
    while (Layer().Count() > 1)
      Layer().Delete(Layer().Count() - 1);
    Repainted();
    auto& c = StartPlacing(file);
    Move({140, 140});
    Move({150, 150});
    Click({150, 150});
    ASSERT_EQ(Layer().Count(), 2);
    ExpectPnt({150, 150}, dynamic_cast<const TLin&>(*Layer().Items(1)).Tli.pl1);
    ExpectPnt({160, 150}, dynamic_cast<const TLin&>(*Layer().Items(1)).Tli.pl2);
    // The source is 10 long and horizontal. Doubled and turned by 90 degrees about the base point,
    // it is 20 long and vertical: from (200, 200) to (200, 220). The command must read the changed
    // fields although it is already running.
    c.S.Angle->SetValue(90);
    c.S.Koef->SetValue(2);
    Move({200, 200});
    Click({200, 200});
    ASSERT_EQ(Layer().Count(), 3);
    ExpectPnt({200, 200}, dynamic_cast<const TLin&>(*Layer().Items(2)).Tli.pl1);
    ExpectPnt({200, 220}, dynamic_cast<const TLin&>(*Layer().Items(2)).Tli.pl2);
    EXPECT_EQ(Cmd->CurrentCommandClass(), file ? "TscmFragmentPasteNoExec" : "TcmOperCopyOnPoint");
    Key(27);
    EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmDefault");
    // Nothing of the previews stays: the screen is what a redraw of the drawing gives.
    const QImage after = Screen();
    Repainted();
    EXPECT_EQ(Screen(), after);
    // Each copy is its own undo group.
    TekOtkat()->Get();
    // Of the three lines two remain, the source and the first copy, so the undo took only the
    // second.
    EXPECT_EQ(Layer().Count(), 2);
    SelectAll();
  }
}

TEST_F(PlacingTest, ACancelledPlacementLeavesTheCanvasAsItWas)
{
  for (const bool file : {false, true}) {
    SCOPED_TRACE(file);
    SelectAll();
    StartPlacing(file);
    Move({140, 140});
    Move({150, 170});
    Key(27);
    EXPECT_EQ(Layer().Count(), 1);
    const QImage after = Screen();
    Repainted();
    EXPECT_EQ(Screen(), after);
  }
}

TEST_F(PlacingTest, NothingIsPlacedBeforeTheFileIsRead)
{
  // The procedure for files is told that its file is not open yet. The move and the click must
  // then neither add a shape nor leave a preview.
  StartPlacing(true, false);
  Move({150, 150});
  Click({150, 150});
  EXPECT_EQ(Layer().Count(), 1);
  const QImage after = Screen();
  Repainted();
  EXPECT_EQ(Screen(), after);
  Key(27);
}

// --- technical requirements and tables -----------------------------------------------

TEST_F(EditStepsTest, TheRequirementsCommandOpensItsDialogOnceAndEnds)
{
  int shown = 0;
  Cmd->TTDialog = [&] { ++shown; };
  Cmd->StartCommand("TcmOformTT");
  // The dialog is expected to have been shown, and the command to have ended, by the time Idle
  // returns.
  Idle();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmDefault");
}

TEST_F(EditStepsTest, TheTableCommandWaitsForItsPointOnlyAfterTheDialogIsConfirmed)
{
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm);
    int shown = 0;
    // Assigned anew in each round, because the callback refers to that round's shown and confirm.
    // Returning false stands for a dismissed dialog, after which the command must be over without
    // Esc.
    Cmd->TableDialog = [&](TTableGrid&) {
      ++shown;
      return confirm;
    };
    Cmd->StartCommand("TcmOformTable");
    Idle();
    EXPECT_EQ(shown, 1);
    if (confirm) {
      EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmOformTable");
      EXPECT_EQ(EHost->Hint(), "Укажите точку привязки таблицы");
      Key(27);
    }
    EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmDefault");
  }
}

// --- every cancel leaves the canvas as a redraw gives it ---------------------------------

TEST_F(EditStepsTest, CancellingHalfWayLeavesNothingOfThePreviews)
{
  // A Mode of 0 means that no mode is set. The same command may appear with different numbers of
  // clicks, so that it is cancelled at different steps, each with its own kind of preview.
  struct TCase {
    const char* Class;
    int Mode;
    std::vector<Pnt> Clicks;
  };
  // Each runs its clicks, two moves and Esc.
  const std::vector<TCase> cases{
      {"TcmOperPovorotSdvig", 0, {{100, 150}}},
      {"TcmOperPovorotTochka", 0, {{100, 100}}},
      {"TcmOperPovorotTochka", 0, {{100, 100}, {150, 100}}},
      {"TcmOperCopyOnLine", 0, {{100, 150}, {150, 150}}},
      {"TcmOperCopyOnGrid", 0, {{100, 150}}},
      {"TcmOperCopyOnCircle", 0, {{100, 150}, {300, 250}}},
      {"TcmOperSimmetr", 2, {{50, 120}}},
      {"TcmStrVspomPostr", 1, {{200, 60}}},
      {"TcmStrVspomPostr", 2, {{250, 120}, {250, 120}}},
      {"TcmStrVspomPostr", 5, {{250, 120}}},
  };
  AddLine({100, 150}, {150, 200});
  AddLine({50, 120}, {300, 120});
  AddCircle({300, 220}, 30);
  // Stands in for the dialog: it accepts at once with Ravn switched off, so the command can go on
  // to its previews.
  Cmd->CopyOnCircleDialog = [](TcmOperCopyOnCircle& C) {
    C.Ravn = false;
    return true;
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(std::string(k.Class) + " " + std::to_string(k.Mode) + " " + std::to_string(k.Clicks.size()));
    // The highlights of the previous round are cleared first, so each case starts with the first
    // line as its only selected shape.
    UnZaswetView(*Editor);
    Layer().Items(0)->jrk = true;
    CollectSelect(*Editor);
    Repainted();
    const int count = Layer().Count();
    if (k.Mode)
      SetMode(k.Class, k.Mode);
    // The cases name different command classes, so only the common base type can be asked for
    // here.
    Start<TcmCommand>(k.Class);
    for (const Pnt& p : k.Clicks)
      Click(p);
    Move({180, 230});
    Move({190, 240});
    Key(27);
    EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmDefault");
    EXPECT_EQ(Layer().Count(), count);
    const QImage after = Screen();
    Repainted();
    EXPECT_EQ(Screen(), after);
  }
}

TEST_F(EditStepsTest, CancellingAGripEditLeavesNothingOfThePreviews)
{
  // On is the place on the curve that is double-clicked to open the edit, Grip the point then
  // dragged. They are separate because a centre grip does not lie on the curve itself.
  struct TCase {
    const char* Name;
    Pnt On, Grip;
  };
  AddCircle({100, 100}, 30);
  DUGA d;
  d.ORN = true;
  // pl3 is the centre; both ends lie 50 from it, as an arc needs.
  d.pl3 = {250, 150};
  d.pl1 = {300, 150};
  d.pl2 = {250, 200};
  AddDug(Layer(), TDugSpec{.Arc = d});
  for (const TCase& k : {TCase{"circle centre", {130, 100}, {100, 100}}, TCase{"circle side", {130, 100}, {130, 100}},
                         TCase{"arc end", DugaMiddle(d), {300, 150}}, TCase{"arc middle", DugaMiddle(d), DugaMiddle(d)},
                         TCase{"arc centre", DugaMiddle(d), {250, 150}}}) {
    SCOPED_TRACE(k.Name);
    Repainted();
    DoubleClick(k.On);
    Click({390, 290});
    Click(k.Grip);
    // Without this check a missed grip would pass unnoticed, since the final comparison also holds
    // when no edit was started.
    EXPECT_NE(Cmd->CurrentCommandClass(), "TcmDefault");
    Move({180, 230});
    Move({190, 240});
    Key(27);
    EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmDefault");
    // Grabbed before the repaint: this is the canvas as Esc left it, to be compared with a full
    // redraw.
    const QImage after = Screen();
    Repainted();
    EXPECT_EQ(Screen(), after);
  }
}
