// The text edit command on a view without a window: grips of a stand-alone text, texts picked
// one by one and edited together, text blocks rebuilt from the dialog's lines.
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/texts/TextLayout.h"
#include "draftcmds/tests/EngineTestSupport.h"

#include "draft2d/editor/Editor2D.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/editor/ViewInput.h"

#include <cmath>
#include <functional>

namespace {

// Runs the edit command with the text dialog replaced by a function. A test sets Change and Answer
// before the click or call that opens the dialog, then checks Dialogs, Captions, Seen and the
// elements on the layer.
class TextEditTest : public TEngineTest {
protected:
  void SetUp() override
  {
    TEngineTest::SetUp();
    // Takes the place of the dialog. The command hands its records over in OblPrimitiv2D and reads
    // the answer from the same buffer, so the changed records must be written back there before
    // true is returned. False stands for Cancel and leaves the buffer as it was.
    Cmd->TextDialog = [this](TcmOformTextCustom&, const std::string& Caption) {
      ++Dialogs;
      Captions.push_back(Caption);
      TOblPrimitiv& l = Editor->Model.OblPrimitiv2D;
      std::vector<Primitiv> r;
      for (int i = 0; i < l.Count(); ++i)
        r.push_back(l.Items(i));
      // Copied before Change runs, so Seen holds what the command passed in, not the edited
      // records.
      Seen = r;
      if (!Answer)
        return false;
      Change(r);
      // The buffer is emptied and filled anew because Change may return more or fewer records than
      // it was given.
      l.AllClear();
      for (const Primitiv& p : r)
        l.Add(p);
      return true;
    };
  }

  // Adds a stand-alone text as the last element of the layer. The tests fetch it again with TextAt
  // after an edit instead of relying on this reference. The colour is the one expected for heights
  // up to 5.
  TText& AddTextAt(const Pnt& P, const std::string& Text, double H = 5, uint8_t Align = 0)
  {
    TTextSpec s;
    s.Text = Text;
    s.Start = P;
    s.Height = H;
    s.gde_tp = Align;
    s.Color = Editor->Context.Drafting.LineColors[2];
    TNotDrawGuard quiet;
    AddText(Layer(), s);
    return TextAt(Layer().Count() - 1);
  }

  // Adds a block whose box runs from A to B, with a line step of 7. The texts are placed by the
  // same step: with A.yp = 300 the second line lies at 293.
  TBlokTxt& AddBlock(const Pnt& A, const Pnt& B, const std::vector<std::string>& Lines, double H = 3.5)
  {
    TNotDrawGuard quiet;
    TNewStructure<TBlokTxt> made = NewBlokTxt(Layer(), A, B, 7);
    for (size_t i = 0; i < Lines.size(); ++i) {
      TTextSpec s;
      s.Text = Lines[i];
      s.Height = H;
      s.Start = {A.xp, A.yp - 7.0 * double(i)};
      AddText(made.Target(), s);
    }
    return made.Made();
  }

  // The cast is to a reference, so an element of another kind throws and fails the test instead of
  // being read as a text.
  TText& TextAt(int I) const { return dynamic_cast<TText&>(*Layer().Items(I)); }
  TBlokTxt& BlockAt(int I) const { return dynamic_cast<TBlokTxt&>(*Layer().Items(I)); }

  // A failed ASSERT here leaves only this helper; the calling test goes on.
  void StartEdit()
  {
    Cmd->StartCommand("TcmOformTextEdit");
    Idle();
    ASSERT_EQ(Cmd->CurrentCommandClass(), "TcmOformTextEdit");
  }

  double Width(const StrTxtNew& T) const { return GetTextWidth(T.FontName, T.Italic, T.txt, T.hsim, T.sug); }

  // Shows the text's grips by a double click on its middle and presses grip Grip.
  void PressGrip(const TText& T, int Grip)
  {
    // GetTextGabarit fills the corners: c[0] is the start of the text, c[1] the end of its base
    // line, and c[0] and c[3] lie on a diagonal, so their midpoint is the middle of the text.
    Pnt c[4] = {T.Tte.tp, T.Tte.tp, T.Tte.tp, T.Tte.tp};
    const StrTxtNew& t = T.Tte;
    GetTextGabarit(t.FontName, t.Italic, t.txt, t.nakstr, t.hsim, t.sug, t.tp.xp, t.tp.yp, 0, c);
    DoubleClick({(c[0].xp + c[3].xp) / 2, (c[0].yp + c[3].yp) / 2});
    Click({390, 290});
    // Grip numbers count from 1: the start moves the text, the end stretches it, the point halfway
    // opens the dialog. A text starting at 100 and 20 wide has them at 100, 120 and 110.
    const Pnt grips[3] = {c[0], c[1], {(c[0].xp + c[1].xp) / 2, (c[0].yp + c[1].yp) / 2}};
    Click(grips[Grip - 1]);
  }

  int Dialogs = 0;
  // False makes the dialog answer Cancel.
  bool Answer = true;
  std::vector<std::string> Captions;
  std::vector<Primitiv> Seen;
  // By default the dialog is confirmed with nothing changed.
  std::function<void(std::vector<Primitiv>&)> Change = [](std::vector<Primitiv>&) {};
};

TEST_F(TextEditTest, AStretchShorterThanPointEightOfTheHeightKeepsTheWidthFactor)
{
  TText& t = AddTextAt({100, 100}, "АБВГ");
  // Measured at width factor 1, before any stretch, so that a drag to twice this width must give
  // factor 2.
  const double w = Width(t.Tte);
  PressGrip(t, 2);
  ASSERT_EQ(Cmd->CurrentCommandClass(), "TcmOformTextEdit");
  Move({103, 100});
  Click({103, 100}); // 3 from the start: below 0.8 of 5
  ASSERT_EQ(Layer().Count(), 1);
  EXPECT_DOUBLE_EQ(TextAt(0).Tte.sug, 1);
  PressGrip(TextAt(0), 2);
  const Pnt to{100 + 2 * w, 100};
  Move(to);
  Click(to);
  ASSERT_EQ(Layer().Count(), 1);
  EXPECT_NEAR(TextAt(0).Tte.sug, 2, 0.05); // the pixel grid of the click
  EXPECT_EQ(TextAt(0).Tte.txt, "АБВГ");
  // One undo takes back the whole stretch, from 2 to 1.
  TekOtkat()->Get();
  EXPECT_DOUBLE_EQ(TextAt(0).Tte.sug, 1);
}

TEST_F(TextEditTest, TheFirstGripMovesTheTextAndTheThirdOpensTheDialog)
{
  AddTextAt({100, 100}, "АБВГ");
  PressGrip(TextAt(0), 1);
  Move({150, 120});
  Click({150, 120});
  EXPECT_NEAR(TextAt(0).Tte.tp.xp, 150, 0.5);
  EXPECT_NEAR(TextAt(0).Tte.tp.yp, 120, 0.5);
  EXPECT_EQ(Dialogs, 0);
  // Set before the grip is pressed, because the dialog opens during that press.
  Change = [](std::vector<Primitiv>& R) { R[0].tt.txt = "Новый"; };
  PressGrip(TextAt(0), 3);
  EXPECT_EQ(Dialogs, 1);
  ASSERT_EQ(Seen.size(), 1u);
  EXPECT_EQ(Captions.back(), "Редактирование текста");
  EXPECT_EQ(TextAt(0).Tte.txt, "Новый");
  EXPECT_NE(Cmd->CurrentCommandClass(), "TcmOformTextEdit");
}

TEST_F(TextEditTest, PickedTextsKeepTheirAnchorsAndChangeColourAcrossHeightFive)
{
  // Alignment 1 centres the text, yet the record's point is still its left end, so the centre has
  // to be worked out as start plus half the width. When the text grows from two letters to seven,
  // the start must move left to keep that centre.
  const TText& centred = AddTextAt({100, 100}, "аб", 3.5, 1);
  const double oldW = Width(centred.Tte);
  const Pnt centre{100 + oldW / 2, 100};
  AddTextAt({100, 200}, "вг", 3.5);
  StartEdit();
  Click({101, 101});
  Click({101, 201});
  EXPECT_EQ(Cmd->CountSpl, 2);
  Change = [](std::vector<Primitiv>& R) {
    R[0].tt.txt = "абвгдеж";
    R[1].tt.hsim = 7;
  };
  // Ending the command is what opens the dialog for picked single texts: one dialog for both,
  // after the picking is done.
  Cmd->FinishCommand();
  Idle();
  EXPECT_EQ(Dialogs, 1);
  const StrTxtNew& a = TextAt(0).Tte;
  EXPECT_EQ(a.txt, "абвгдеж");
  EXPECT_NEAR(a.tp.xp + Width(a) / 2, centre.xp, 1e-9);
  EXPECT_EQ(TextAt(0).ColorEl, Editor->Context.Drafting.LineColors[2]);
  EXPECT_EQ(TextAt(1).Tte.hsim, 7);
  // Height 7 is above 5, so the text changes to the colour of line type 1; the other one stays at
  // 3.5 and keeps its colour.
  EXPECT_EQ(TextAt(1).ColorEl, Editor->Context.Drafting.LineColors[1]);
  // One undo step per text.
  TekOtkat()->Get();
  // The undo takes back the second text only; the first keeps its new wording until another step
  // is undone.
  EXPECT_EQ(TextAt(1).Tte.hsim, 3.5);
  EXPECT_EQ(TextAt(0).Tte.txt, "абвгдеж");
}

TEST_F(TextEditTest, ADimensionTextIsNotPickedAndABlockAfterSingleTextsIsRefused)
{
  {
    // This text belongs to a dimension and is not an element of the layer itself, so a click on it
    // must pick nothing.
    TNotDrawGuard quiet;
    TNewStructure<TRazmer> d = NewRazmer(Layer());
    TTextSpec s;
    s.Text = "100";
    s.Start = {300, 100};
    AddText(d.Target(), s);
  }
  AddTextAt({100, 100}, "аб");
  AddBlock({100, 300}, {200, 300}, {"в"});
  StartEdit();
  Click({301, 101});
  EXPECT_EQ(Cmd->CountSpl, 0);
  EXPECT_EQ(Editor->Model.OblPrimitiv2D.Count(), 0);
  Click({101, 101});
  EXPECT_EQ(Cmd->CountSpl, 1);
  // Single texts and a block cannot be edited together: the click shows an error hint, and the
  // text picked earlier stays picked.
  Click({101, 301});
  EXPECT_EQ(EHost->HintKind(), imkError);
  EXPECT_EQ(Editor->Model.OblPrimitiv2D.Count(), 1);
  EXPECT_EQ(Dialogs, 0);
  // A second click on a picked text takes it back.
  Click({101, 101});
  EXPECT_EQ(Editor->Model.OblPrimitiv2D.Count(), 0);
}

TEST_F(TextEditTest, ABlockIsRebuiltFromTheTypedLinesAndUndoneAsOneStep)
{
  AddBlock({100, 300}, {200, 300}, {"один", "два"});
  StartEdit();
  Change = [](std::vector<Primitiv>& R) {
    Primitiv t = R[0];
    R.clear();
    for (const char* l : {"а", "", "в"}) { // an empty line is a paragraph break
      t.tt.txt = l;
      R.push_back(t);
    }
  };
  // With nothing picked before, a click on a block opens the dialog at once, without
  // FinishCommand, so Change has to be set by now.
  Click({101, 301});
  EXPECT_EQ(Dialogs, 1);
  EXPECT_EQ(Captions.back(), "Редактирование текстового блока");
  ASSERT_EQ(Seen.size(), 2u);
  EXPECT_NE(Seen[0].ins, 0); // the dialog may change the number of lines
  ASSERT_EQ(Layer().Count(), 1);
  const TOblBufer& inner = *BlockAt(0).Structur;
  // Three typed lines give two texts. The empty one only uses up its step, which puts the third
  // line two steps of 7 below 300, at 286.
  ASSERT_EQ(inner.Count(), 2);
  EXPECT_EQ(dynamic_cast<const TText&>(*inner.Items(1)).Tte.txt, "в");
  EXPECT_NEAR(dynamic_cast<const TText&>(*inner.Items(1)).Tte.tp.yp, 300 - 14, 1e-9);
  TekOtkat()->Get();
  ASSERT_EQ(Layer().Count(), 1);
  EXPECT_EQ(BlockAt(0).Structur->Count(), 2);
}

TEST_F(TextEditTest, ABlockNarrowerThanTheNewHeightKeepsItsLines)
{
  // The box is 10 wide and the new height is 12, so the block cannot be rebuilt.
  AddBlock({100, 300}, {110, 300}, {"один", "два"});
  StartEdit();
  Change = [](std::vector<Primitiv>& R) {
    for (Primitiv& p : R)
      p.tt.hsim = 12;
  };
  // Counted before the click, to show that a refused edit leaves no undo step behind.
  const int steps = TekOtkat()->Count();
  Click({101, 301});
  EXPECT_EQ(Dialogs, 1);
  ASSERT_EQ(Answers->Messages.size(), 1u);
  EXPECT_EQ(Answers->Messages[0].Text, TextBlockTooNarrowMessage());
  ASSERT_EQ(BlockAt(0).Structur->Count(), 2);
  EXPECT_EQ(dynamic_cast<const TText&>(*BlockAt(0).Structur->Items(0)).Tte.txt, "один");
  EXPECT_EQ(TekOtkat()->Count(), steps);
}

TEST_F(TextEditTest, TheGripOfABlockOpensTheBlockDialog)
{
  AddBlock({100, 300}, {200, 300}, {"один", "два"});
  Change = [](std::vector<Primitiv>& R) { R[1].tt.txt = "три"; };
  DoubleClick({102, 301});
  Click({390, 290});
  // The block's grip lies at its start point, the first corner given to AddBlock.
  Click({100, 300});
  EXPECT_EQ(Dialogs, 1);
  ASSERT_FALSE(Captions.empty());
  EXPECT_EQ(Captions.back(), "Редактирование текстового блока");
  ASSERT_EQ(BlockAt(0).Structur->Count(), 1); // the two lines join on a line of 100
  EXPECT_EQ(dynamic_cast<const TText&>(*BlockAt(0).Structur->Items(0)).Tte.txt, "один три");
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
}

TEST_F(TextEditTest, ARepaintOpensNoSecondDialogAndCancelChangesNothing)
{
  AddTextAt({100, 100}, "аб");
  Answer = false;
  StartEdit();
  Click({101, 101});
  // The text is picked but the command not yet finished; painting in this state must not open the
  // dialog.
  Window->RepaintAll();
  Window->PaintBoxPaint();
  EXPECT_EQ(Dialogs, 0);
  Cmd->FinishCommand();
  Idle();
  EXPECT_EQ(Dialogs, 1);
  EXPECT_EQ(TextAt(0).Tte.txt, "аб");
  // Cancel also clears the picked records, so they do not reach a later command.
  EXPECT_EQ(Editor->Model.OblPrimitiv2D.Count(), 0);
}

} // namespace

namespace {

// Places sheet texts against a title block. AddStamp must run first: it sets Sheet and the form
// number that the column layout depends on.
class SheetTextTest : public TEngineTest {
protected:
  // A title block of form Form on the sheet, W by H.
  void AddStamp(int Form, double W, double H)
  {
    TOblOkn& okn = Window->OknObl();
    const int view = okn.Vtekwid;
    // TekBufer follows the current view, so view 0 is made current to reach the sheet. Sheet is
    // taken before the old view is restored; afterwards TekBufer would give another buffer.
    okn.SetTekwid(0);
    {
      TNotDrawGuard quiet;
      TNewStructure<TStamp> s = NewStamp(*okn.TekBufer(), TStampFormat{});
      s.Made().Width = W;
      s.Made().Height = H;
      AddLin(s.Target(), TLinSpec{{}, 1, LIN{{W - 185, 0}, {W, 55}}});
    }
    Sheet = okn.TekBufer();
    okn.SetTekwid(view);
    if (!okn.ListStampOkn)
      okn.ListStampOkn = std::make_unique<TListStamp>(Form);
    // Set outside the branch above, so that the form also applies when the window already has a
    // list.
    okn.ListStampOkn->NomerStamp = Form;
    okn.ListStampOkn->Nomf = 3;
    okn.ListStampOkn->Kratf = 1;
    Editor->Context.CursorPnt = {W - 10, 10};
  }
  TOblBufer* Sheet = nullptr;
};

TEST_F(SheetTextTest, LinesGoIntoColumnsAboveTheTitleBlock)
{
  AddStamp(1, 420, 297);
  std::string error;
  // Counted after the title block was added, so the placed text is found at index before.
  const int before = Sheet->Count();
  const int view = Window->OknObl().Vtekwid;
  ASSERT_TRUE(PlaceSheetText(Editor->Context, {"1. Размеры для справок.", "", "2. Кромка 2 мм."}, 5, error)) << error;
  EXPECT_EQ(Window->OknObl().Vtekwid, view);
  ASSERT_EQ(Sheet->Count(), before + 1);
  const TOblBufer& in = *Sheet->Items(before)->Inner();
  ASSERT_EQ(in.Count(), 2); // the empty line keeps its place only
  const StrTxtNew& first = *in.Items(0)->TextLine();
  const StrTxtNew& last = *in.Items(1)->TextLine();
  // Form 1: the first column's top is 3 lines of 10 above 90.
  EXPECT_NEAR(first.tp.xp, 420 - 185 - 5, 1e-9);
  // Height 5 gives lines of 10. The first lies at 30 + 90 - 10 = 110 and the last at 90; the empty
  // line between them takes up 100.
  EXPECT_NEAR(first.tp.yp, 3 * 10 + 90 - 10, 1e-9);
  EXPECT_NEAR(last.tp.yp, 3 * 10 + 90 - 30, 1e-9);
  EXPECT_EQ(in.Items(0)->ColorEl, Editor->Context.Drafting.LineColors[2]);
  TekOtkat()->Get();
  EXPECT_EQ(Sheet->Count(), before);
}

TEST_F(SheetTextTest, NothingIsPlacedForNoLinesOrTooMany)
{
  AddStamp(2, 210, 100);
  std::string error;
  const int before = Sheet->Count();
  // An empty list is refused with a message of its own, before anything is added.
  EXPECT_FALSE(PlaceSheetText(Editor->Context, {}, 3.5, error));
  EXPECT_EQ(error, "Файл пуст");
  // Form 2: (100 - 50) / 7 = 7 lines, a second column of 8: 15 in all (three
  // leading blanks keep every line a line of its own).
  EXPECT_TRUE(PlaceSheetText(Editor->Context, std::vector<std::string>(15, "   а"), 3.5, error)) << error;
  // One line more than the 15 that fit leaves a remainder, and then none of the 16 is placed: the
  // count below grows only by the text of the call before.
  EXPECT_FALSE(PlaceSheetText(Editor->Context, std::vector<std::string>(16, "   а"), 3.5, error));
  EXPECT_EQ(error, "остаток > 0");
  EXPECT_EQ(Sheet->Count(), before + 1);
}

} // namespace
