// The dialogs of the copies on a grid and on a circle or arc, offscreen.
#include "draftcmds/widgets/CopyForms.h"
#include "draftcmds/widgets/LayerIcons.h"

#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/widgets/tests/EngineTestSupport.h"

#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Selection.h"
#include "draft2d/elements/Primitives.h"
#include "services/DialogAnswerer.h"
#include "services/NumberText.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <numbers>

namespace {

// The fixture runs the dialogs against a live panel engine. Orthogonal mode is switched off after
// the base set-up, because that is where the editor and its context come from.
class CopyFormsTest : public TPanelEngineTest {
protected:
  void SetUp() override
  {
    TPanelEngineTest::SetUp();
    Editor->Context.Drafting.OrthoOn = false;
  }
  // Starts the command by its class name and lets the event loop run, then returns the engine's
  // current command. The cast is to a reference, so a different current command throws
  // std::bad_cast instead of giving a null pointer. The reference is good only while that command
  // object lives.
  TcmOperCopyOnCircle& CircleCommand()
  {
    Cmd->StartCommand("TcmOperCopyOnCircle");
    Idle();
    return dynamic_cast<TcmOperCopyOnCircle&>(*Cmd->CurrentCommand());
  }
  // An arc about (100, 100) of radius 50 from 30 to 120 degrees, as the copy step
  // hands it over: its end angles in MIN and max.
  static Primitiv Arc()
  {
    Primitiv p;
    p.npr = ElemArc;
    const double d = std::numbers::pi / 180;
    // With radius 50 the ends come out near (143.3, 125) and (75, 143.3). Angles in the record are
    // radians, while the dialog shows the same ends as 30 and 120 degrees.
    p.D = {true, PolarPnt({100, 100}, 30 * d, 50), PolarPnt({100, 100}, 120 * d, 50), {100, 100}};
    p.MIN = 30 * d;
    p.max = 120 * d;
    return p;
  }
  static Primitiv Circle()
  {
    Primitiv p;
    p.npr = ElemCircle;
    p.O = {{100, 100}, 50};
    return p;
  }
};

// Dx goes to dx1, the spacing along x, and Dy to dx2, the spacing along y. The turn is in degrees,
// as the dialog shows and stores it without conversion.
TParamOtw Grid(int Kx, int Ky, double Dx, double Dy, double Fi)
{
  TParamOtw g;
  g.kolx = Kx;
  g.koly = Ky;
  g.dx1 = Dx;
  g.dx2 = Dy;
  g.fi = Fi;
  return g;
}

} // namespace

TEST_F(CopyFormsTest, TheGridDialogShowsTheValuesAndStoresWhatIsTyped)
{
  // The form writes its answer back into g on OK, so g is declared first and outlives it.
  TParamOtw g = Grid(3, 4, 2.5, 10, 0);
  TFormCopyOnGrid form(g);
  EXPECT_EQ(FromQt(form.windowTitle()), "Копирование по сетке");
  EXPECT_EQ(form.CountX()->currentText(), "3");
  EXPECT_EQ(form.CountY()->currentText(), "4");
  EXPECT_EQ(form.SpacingX()->text(), "2.5");
  EXPECT_EQ(form.Turn()->text(), "0");
  EXPECT_EQ(form.CountX()->count(), 19); // 2 to 20
  form.CountX()->setEditText("5");
  // The spaces are dropped and the comma is taken as a decimal separator, so this stores 7.5.
  form.SpacingY()->setText(" 7,5 ");
  form.Turn()->setText("-30");
  form.ButtonOk()->click();
  // The form is not run modally: the click calls its handler directly, and result() tells whether
  // it accepted. Before that result() is 0, the same value as a rejection.
  EXPECT_EQ(form.result(), int(QDialog::Accepted));
  EXPECT_EQ(g.kolx, 5);
  EXPECT_EQ(g.koly, 4);
  EXPECT_EQ(g.dx1, 2.5);
  EXPECT_EQ(g.dx2, 7.5);
  EXPECT_EQ(g.fi, -30);
  EXPECT_TRUE(Answers->Messages.empty());
}

TEST_F(CopyFormsTest, AnEmptySpacingIsRefusedForMoreThanOneCopyThatWay)
{
  TParamOtw g = Grid(2, 2, 10, 10, 0);
  TFormCopyOnGrid form(g);
  form.CountX()->setEditText("3");
  form.SpacingX()->setText("");
  form.ButtonOk()->click();
  EXPECT_EQ(form.result(), 0);
  ASSERT_EQ(Answers->Messages.size(), 1u);
  EXPECT_EQ(Answers->Messages[0].Text, "Tребуемое построение выполнить невозможно");
  EXPECT_EQ(g.dx1, 10);
  // The refused OK rewrites the empty field as 0 but leaves g.dx1 at 10. The next attempt
  // therefore starts from a spacing of 0, which passes once the count along x is 1.
  EXPECT_EQ(form.SpacingX()->text(), "0");
  // One copy along x needs no spacing: a typed 1 passes, though the list starts at 2.
  form.CountX()->setEditText("1");
  form.ButtonOk()->click();
  EXPECT_EQ(form.result(), int(QDialog::Accepted));
  EXPECT_EQ(g.kolx, 1);
  EXPECT_EQ(g.dx1, 0);
}

TEST_F(CopyFormsTest, TheGridDialogRefusesMoreCopiesThanARunTakes)
{
  TParamOtw g = Grid(2, 2, 10, 10, 0);
  TFormCopyOnGrid form(g);
  // The limit is on the product: 200 by 100 gives 20000 copies, above 10000, though neither count
  // exceeds it alone. The refusal leaves g as it was.
  form.CountX()->setEditText("200");
  form.CountY()->setEditText("100");
  form.ButtonOk()->click();
  EXPECT_EQ(form.result(), 0);
  ASSERT_EQ(Answers->Messages.size(), 1u);
  EXPECT_EQ(Answers->Messages[0].Text, "Слишком много копий: не больше 10000");
  EXPECT_EQ(g.kolx, 2);
}

TEST_F(CopyFormsTest, TheKeyFiltersPassDigitsOneSeparatorAndTheMinus)
{
  TParamOtw g = Grid(2, 2, 10, 10, 0);
  TFormCopyOnGrid form(g);
  form.show();
  // The separator comes from the settings, so the expected text is built from it and holds
  // whichever character is set.
  const QString sep = QString(QChar(FormatSettings().DecimalSeparator));
  form.SpacingX()->clear();
  // The letters are dropped, the comma becomes the separator, and the later point is dropped
  // because the text has one already. What remains is -12, the separator, then 53.
  QTest::keyClicks(form.SpacingX(), "-1a2,5.3x");
  EXPECT_EQ(form.SpacingX()->text(), "-12" + sep + "53");
  form.CountX()->lineEdit()->clear();
  // A count takes digits alone: the minus and the comma are dropped here, so 1 and 7 join to 17.
  QTest::keyClicks(form.CountX()->lineEdit(), "1a-,7");
  EXPECT_EQ(form.CountX()->currentText(), "17");
  // A count left empty becomes 2 when the focus leaves it.
  form.CountX()->lineEdit()->clear();
  // The event is sent straight to the line edit, so the handler runs at once and no real change of
  // focus is needed.
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(form.CountX()->lineEdit(), &out);
  EXPECT_EQ(form.CountX()->currentText(), "2");
}

TEST_F(CopyFormsTest, TheGridCopyOpensItsDialogOnceAndPlacesTheGridItGives)
{
  InstallCopyForms(*Cmd);
  AddLine({100, 100}, {104, 100});
  // The mark on the line is what CollectSelect gathers into the selection, so it has to be set
  // first. The command then starts with something to copy.
  Layer().Items(0)->jrk = true;
  CollectSelect(*Editor);
  Cmd->StartCommand("TcmOperCopyOnGrid");
  Idle();
  int shown = 0;
  // The dialog blocks the click that opens it, so its answer has to be queued beforehand. The zero
  // timer fires inside the dialog's own event loop, where it is the active modal widget.
  QTimer::singleShot(0, [&] {
    auto* f = dynamic_cast<TFormCopyOnGrid*>(QApplication::activeModalWidget());
    ASSERT_NE(nullptr, f);
    ++shown;
    f->CountX()->setEditText("3");
    f->SpacingX()->setText("10");
    f->SpacingY()->setText("20");
    f->ButtonOk()->click();
  });
  Click({100, 100}); // the base point
  Click({0, 0});
  EXPECT_EQ(shown, 1);
  // The original line plus a grid of 3 by 2 copies makes 7. The count along y is not typed and
  // stays at the 2 the dialog opened with.
  ASSERT_EQ(Layer().Count(), 7);
  // A set of rounded start points makes the order of the copies irrelevant, and two copies on one
  // point would leave it short. Item 0 is the original and is skipped.
  std::set<std::pair<long, long>> got;
  for (int i = 1; i < 7; ++i) {
    const LIN& l = dynamic_cast<const TLin&>(*Layer().Items(i)).Tli;
    got.insert({std::lround(l.pl1.xp), std::lround(l.pl1.yp)});
  }
  EXPECT_EQ(got, (std::set<std::pair<long, long>>{{0, 0}, {10, 0}, {20, 0}, {0, 20}, {10, 20}, {20, 20}}));
  // Escape ends the copy command, which goes on after placing a grid.
  Key(27);
}

TEST_F(CopyFormsTest, TheCircleDialogOfACircleAndOfAnArc)
{
  auto& c = CircleCommand();
  c.Ravn = true;
  // Nonzero values are put in on purpose: building the form for a circle resets both angles in the
  // command itself to 0, while the count of 4 is kept and shown.
  c.Fi = 15;
  c.AngleFragm = 5;
  c.KsKopiFr = 4;
  {
    TFormCopyOnCircle form(c, Circle());
    EXPECT_EQ(FromQt(form.windowTitle()), "Копирование по окружности");
    EXPECT_EQ(form.height(), 258);
    EXPECT_TRUE(form.EvenOnCircle()->isChecked());
    EXPECT_FALSE(form.EvenOnWholeCircle()->isVisibleTo(&form));
    EXPECT_FALSE(form.Information()->isVisibleTo(&form));
    EXPECT_EQ(form.CopyCount()->text(), "4");
    EXPECT_EQ(form.StartAngle()->text(), "0");
    EXPECT_TRUE(form.CopyCount()->isEnabled());
    EXPECT_EQ(c.Fi, 0);
    EXPECT_EQ(c.AngleFragm, 0);
  }
  // The same command now gets an arc. Ravn was set above, yet the box for even copies opens clear
  // and the count field disabled until it is ticked.
  TFormCopyOnCircle form(c, Arc());
  EXPECT_EQ(FromQt(form.windowTitle()), "Копирование по дуге");
  EXPECT_EQ(form.height(), 321);
  EXPECT_EQ(FromQt(form.EvenOnCircle()->text()), "Копии размещать равномерно по дуге");
  EXPECT_FALSE(form.EvenOnCircle()->isChecked());
  EXPECT_FALSE(form.CopyCount()->isEnabled());
  EXPECT_TRUE(form.EvenOnWholeCircle()->isVisibleTo(&form));
  EXPECT_EQ(form.ArcStart()->text(), "30");
  EXPECT_EQ(form.ArcEnd()->text(), "120");
  // Even copies along the arc start at the arc's start.
  form.EvenOnCircle()->click();
  EXPECT_TRUE(form.CopyCount()->isEnabled());
  EXPECT_EQ(form.StartAngleCopy()->text(), "30");
  // Even on the whole circle instead: the first copy is not turned.
  form.StartAngle()->setText("40");
  // The two boxes exclude each other: ticking the whole circle clears the arc box and replaces the
  // typed 40 with 0.
  form.EvenOnWholeCircle()->click();
  EXPECT_FALSE(form.EvenOnCircle()->isChecked());
  EXPECT_EQ(form.StartAngle()->text(), "0");
}

TEST_F(CopyFormsTest, TheCircleDialogRefusesBadFieldsAndStoresGoodOnes)
{
  auto& c = CircleCommand();
  TFormCopyOnCircle form(c, Arc());
  // Ticking even copies enables the count field, which some of the cases below fill in.
  form.EvenOnCircle()->click();
  struct TCase {
    QLineEdit* Field;
    QString Text;
  };
  // In turn: an angle beyond a full turn, text that is no number, a count below 2, an empty count,
  // and a start of 200 degrees off an arc that runs from 30 to 120.
  for (const TCase& k : {TCase{form.StartAngle(), "400"}, TCase{form.StartAngle(), "1-"},
                         TCase{form.CopyCount(), "1"}, TCase{form.CopyCount(), ""},
                         TCase{form.StartAngleCopy(), "200"}}) {
    SCOPED_TRACE(FromQt(k.Text));
    const QString was = k.Field->text();
    k.Field->setText(k.Text);
    form.ButtonOk()->click();
    EXPECT_EQ(form.result(), 0);
    // A refused field has its whole text selected, which shows the user where to retype.
    EXPECT_EQ(k.Field->selectedText(), k.Text);
    // Restoring the old text leaves one bad field at a time, so each refusal is due to its own
    // case.
    k.Field->setText(was);
  }
  EXPECT_TRUE(Answers->Messages.empty()); // refused without a message
  // A well-formed count that is too large is refused with a message, unlike the cases above. It
  // has to be replaced by 3 before the last OK can pass.
  form.CopyCount()->setText("20000");
  form.ButtonOk()->click();
  EXPECT_EQ(form.result(), 0);
  ASSERT_EQ(Answers->Messages.size(), 1u);
  form.StartAngle()->setText("10");
  form.Rotate()->setChecked(true);
  form.StartAngleCopy()->setText("60");
  form.CopyCount()->setText("3");
  form.ButtonOk()->click();
  EXPECT_EQ(form.result(), int(QDialog::Accepted));
  EXPECT_EQ(c.AngleFragm, 10);
  EXPECT_EQ(c.Fi, 60);
  EXPECT_EQ(c.KsKopiFr, 3);
  EXPECT_TRUE(c.Ravn);
  // Even copies along the arc set both flags, Ravn and RavnDug.
  EXPECT_TRUE(c.RavnDug);
  EXPECT_TRUE(c.Povorot);
  Key(27);
}

TEST(LayerIcons, AllSevenAreResourcesOfSixteenBySixteen)
{
  for (int i = 1; i <= 7; ++i) {
    SCOPED_TRACE(i);
    const QImage img = LoadLayerIcon(i);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(16, 16));
    // A white background with a drawing on it.
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));
    // At least 11 of the 256 pixels must differ from white, so a blank picture does not pass.
    int drawn = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        drawn += img.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_GT(drawn, 10);
    // The transparent variant turns the white background clear, as its corner pixel shows.
    const QImage clear = LoadLayerIconTransparent(i);
    EXPECT_EQ(clear.pixelColor(0, 0).alpha(), 0);
  }
  // The numbers run from 1 to 7. The neighbours on both sides give a null image, not an error.
  EXPECT_TRUE(LoadLayerIcon(0).isNull());
  EXPECT_TRUE(LoadLayerIcon(8).isNull());
}
