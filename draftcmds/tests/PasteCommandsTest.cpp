// The clipboard, fragment, sheet and SVG paste commands on a view without a window.
#include "draftcmds/engine/PasteCommands.h"
#include "draftcmds/dimensions/DimensionServices.h"
#include "draftcmds/signs/SignSupport.h"
#include "draftcmds/tests/EngineTestSupport.h"

#include "draft2d/editor/Editor2D.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/engine/ExtClipboard.h"
#include "kernel3d/ClassRegistry3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/List3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectClone3D.h"
#include "services/DynControlHolders.h"
#include "settings/ParamsDrawing.h"


#include <algorithm>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;

// The draft services are shared beyond a single test, and some tests install lambdas that capture
// their own locals. The fixture keeps the services it found and puts them back, so no such lambda
// is left in place after the test.
class PasteCommandsTest : public TPanelEngineTest {
protected:
  void SetUp() override
  {
    // The base goes first, so the snapshot holds the services as they stand once its setup is
    // done.
    TPanelEngineTest::SetUp();
    SavedServices = DraftServices();
  }
  void TearDown() override
  {
    // The services go back before the base is torn down, so that nothing it does can reach a
    // test's lambda.
    SetCurrentDraftServices(SavedServices);
    TPanelEngineTest::TearDown();
  }

  // A fragment file of a line and, with Text, a text, written at the scale.
  std::string Fragment(const std::string& Name, double Scale, bool Text)
  {
    TEditorContext& c = Editor->Context;
    // The scale is changed on the editor's own context and restored after writing. The file then
    // carries its scale while the editor keeps its own, and the rescale tests rest on that
    // difference.
    const double saved = c.Drafting.MstbTek;
    c.Drafting.MstbTek = Scale;
    // The elements go into a separate buffer, so the current layer and the selection are left
    // alone.
    TOblBufer l{ScratchLayerNumber};
    {
      TNotDrawGuard quiet;
      AddLin(l, TLinSpec{.Seg = {{0, 0}, {10, 0}}});
      if (Text)
        AddText(l, TTextSpec{.Text = "Надпись", .Start = {1, 1}, .Height = 5});
    }
    const std::string file = (Folder / Name).string();
    TRWFiles::WriteFrgToFile(l, file, FrgPlacementOf(c));
    c.Drafting.MstbTek = saved;
    return file;
  }

  // The buffer from which the paste commands place and which the save, block and delete commands
  // take as input.
  TOblBufer& Selection() const { return Editor->Model.OblSelect; }

  TDraftServices SavedServices;
};

TEST(FragmentNames, FrwAppendedUnlessThere)
{
  // The extension is recognised in either case and kept as typed. Another extension gets .frw
  // added after it, and a ".frw" in the folder part does not count.
  const struct {
    const char* Chosen;
    const char* Saved;
  } cases[] = {
      {"/d/x.FRW", "/d/x.FRW"}, {"/d/x.frw", "/d/x.frw"},     {"/d/x", "/d/x.frw"},
      {"/d/x.txt", "/d/x.txt.frw"}, {"/d.frw/x", "/d.frw/x.frw"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FragmentFileName(c.Chosen), c.Saved) << c.Chosen;
  }
}

TEST(SvgQuality, TypedAnswer)
{
  // Comma and point both work as the decimal mark, and outer spaces are ignored. Text without a
  // number gives 50, and 150 shows that the value is not cut to 100.
  const struct {
    const char* Text;
    double Quality;
  } cases[] = {{"12,5", 12.5}, {"12.5", 12.5}, {"abc", 50}, {"", 50}, {"150", 150}, {" 7 ", 7}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(SvgQualityFromText(c.Text), c.Quality) << c.Text;
  }
}

TEST_F(PasteCommandsTest, FragmentSaveWritesTheSelectionUnderTheSuppliedName)
{
  AddLine({10, 10}, {100, 10});
  Layer().Items(0)->jrk = true;
  Selection().CopyObl(Layer());
  auto& c = Start<TscmFragmentSave>("TscmFragmentSave");
  int saved = 0;
  std::string name;
  // The name is given without an extension, so the command has to add .frw itself.
  c.GetFileName = [&] { return (Folder / "part").string(); };
  c.OnSaveFragment = [&] {
    ++saved;
    // The name is read from the running command during the callback; a different command would
    // leave it empty and fail the check below.
    if (auto* f = dynamic_cast<TscmFragmentSave*>(Cmd->CurrentCommand()))
      name = f->FFileName;
  };
  Click({10, 10});
  Move({20, 20});
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(name, (Folder / "part.frw").string());
  ASSERT_TRUE(fs::exists(Folder / "part.frw"));
  // Reading the file back shows that it holds the selected line and not merely that it exists.
  TOblBufer back{ScratchLayerNumber};
  TFileStream in((Folder / "part.frw").string(), fmOpenRead);
  ASSERT_TRUE(TRWFiles::ReadFrgFromStream(::Editor(), in, back));
  EXPECT_EQ(back.Count(), 1);
}

TEST_F(PasteCommandsTest, OpenFrwRefusesASheetWhichOpenLdwReads)
{
  AddLine({10, 10}, {100, 10});
  AddLine({10, 20}, {100, 20});
  const std::string sheet = (Folder / "sheet.LDW").string();
  TRWFiles::WriteOblToFile(Editor->Context, Window->OknObl(), sheet, 100, false);
  {
    auto& c = Start<TscmFragmentPasteNoExec>(CmdClass::FragmentPasteNoExec);
    EXPECT_FALSE(c.OpenFRW(sheet));
    // A refused file also ends the command, so nothing is left waiting for a placement point.
    EXPECT_TRUE(c.CmdFinish);
    EXPECT_FALSE(c.FFileOpened);
  }
  Cmd->CancelCommand();
  Idle();
  // Reading a whole sheet must not replace the current document, which is compared after the read.
  TOblOkn* doc = Editor->Model.OknTek;
  auto& c = Start<TscmFragmentPasteNoExec>(CmdClass::FragmentPasteNoExec);
  ASSERT_TRUE(c.OpenLDW(sheet));
  EXPECT_TRUE(c.FFileOpened);
  EXPECT_TRUE(c.Koef->GetEnabled());
  EXPECT_EQ(Selection().Count(), 2);
  EXPECT_EQ(Editor->Model.OknTek, doc);
  // The gathered elements have to point at the current layer rather than at the layer of the sheet
  // they were read from.
  for (int i = 0; i < Selection().Count(); ++i) {
    EXPECT_EQ(Selection().Items(i)->AdresObl, &Layer());
  }
  EXPECT_FALSE(c.OpenLDW((Folder / "x.frw").string()));
}

// The layers of every view are gathered; what was gathered before a view is scaled
// by one over that view's scale about the origin, once for the view (the second view
// has two layers).
TEST_F(PasteCommandsTest, SheetViewsGatheredWithTheirScales)
{
  TOblOkn doc("sheet", 1);
  TOblWid* v1 = doc.AddWid(1);
  TOblBufer* l1 = v1->AddS(1, "a", true);
  TOblWid* v2 = doc.AddWid(2);
  // This layer stays empty. It only gives the second view two layers, so that scaling once per
  // layer instead of once per view would show.
  v2->AddS(1, "b1", true);
  TOblBufer* l2 = v2->AddS(2, "b2", true);
  {
    TNotDrawGuard quiet;
    AddLin(*l1, TLinSpec{.Seg = {{10, 20}, {30, 20}}});
    AddLin(*l2, TLinSpec{.Seg = {{1, 2}, {3, 4}}});
  }
  const std::string sheet = (Folder / "views.ldw").string();
  TRWFiles::WriteOblToFile(Editor->Context, doc, sheet, 100, false);
  auto& c = Start<TscmFragmentPasteNoExec>(CmdClass::FragmentPasteNoExec);
  ASSERT_TRUE(c.OpenLDW(sheet));
  ASSERT_EQ(Selection().Count(), 2);
  std::vector<LIN> lines;
  for (int i = 0; i < 2; ++i) {
    lines.push_back(dynamic_cast<const TLin&>(*Selection().Items(i)).Tli);
  }
  // Sorted by starting x, so the checks do not depend on the order of gathering.
  std::sort(lines.begin(), lines.end(), [](const LIN& a, const LIN& b) { return a.pl1.xp < b.pl1.xp; });
  EXPECT_NEAR(lines[0].pl1.xp, 1, 1e-9);
  EXPECT_NEAR(lines[0].pl2.yp, 4, 1e-9);
  // The line of view 1 is halved before view 2 is added: (10, 20)-(30, 20) becomes (5, 10)-(15,
  // 10). Halving it for both layers would give 2.5 here. The line of view 2 keeps its coordinates.
  EXPECT_NEAR(lines[1].pl1.xp, 5, 1e-9);
  EXPECT_NEAR(lines[1].pl1.yp, 10, 1e-9);
  EXPECT_NEAR(lines[1].pl2.xp, 15, 1e-9);
}

// A failure while the views are gathered (here the rebuild of a sign scaled with the
// layers before a view of scale 2) leaves nothing to place and the document as it was.
TEST_F(PasteCommandsTest, AnExceptionWhileGatheringTheViewsPastesNothing)
{
  TOblOkn doc("sheet", 1);
  TOblBufer* l1 = doc.AddWid(1)->AddS(1, "a", true);
  TOblBufer* l2 = doc.AddWid(2)->AddS(1, "b", true);
  {
    TNotDrawGuard quiet;
    {
      auto s = NewSpecznak(*l1, 1, {0, 0});
      SignSupport::Line(Editor->Context, true, {0, 0}, {10, 10});
    }
    AddLin(*l2, TLinSpec{.Seg = {{1, 2}, {3, 4}}});
  }
  const std::string sheet = (Folder / "signs.ldw").string();
  TRWFiles::WriteOblToFile(Editor->Context, doc, sheet, 100, false);
  // A copy with one function replaced; the other services go on working as before.
  TDraftServices s = SavedServices;
  int rebuilds = 0;
  s.RebuildSpecznak = [&rebuilds](TSpecznak&, double) {
    // Counted before the throw, so the test can tell that the sheet failed here and not for some
    // other reason.
    ++rebuilds;
    throw std::runtime_error("rebuild failed");
  };
  SetCurrentDraftServices(s);
  TOblOkn* before = Editor->Model.OknTek;
  auto& c = Start<TscmFragmentPasteNoExec>(CmdClass::FragmentPasteNoExec);
  // The exception has to be turned into a false result inside OpenLDW; one that escaped would end
  // the test.
  EXPECT_FALSE(c.OpenLDW(sheet));
  EXPECT_GT(rebuilds, 0);
  EXPECT_EQ(Selection().Count(), 0);
  EXPECT_EQ(Editor->Model.OknTek, before);
  EXPECT_TRUE(c.CmdFinish);
  EXPECT_FALSE(c.FFileOpened);
  // Without the failure the same sheet is gathered: the sign and the line.
  SetCurrentDraftServices(SavedServices);
  // The failed command is cleared away first so that the second attempt starts afresh.
  Cmd->CancelCommand();
  Idle();
  auto& again = Start<TscmFragmentPasteNoExec>(CmdClass::FragmentPasteNoExec);
  ASSERT_TRUE(again.OpenLDW(sheet));
  EXPECT_EQ(Selection().Count(), 2);
}

TEST_F(PasteCommandsTest, ScaleQuestionOnlyForTexts)
{
  const struct {
    bool Text;
    size_t Questions;
  } cases[] = {{true, 1}, {false, 0}};
  int rescaled = 0;
  TDraftServices s = SavedServices;
  s.RescaleTextsInList = [&](TOblBufer&, bool, double Old) {
    // The old scale passed on is the one the fragment was written at.
    EXPECT_DOUBLE_EQ(Old, 2);
    ++rescaled;
  };
  SetCurrentDraftServices(s);
  for (const auto& k : cases) {
    const std::string file = Fragment(k.Text ? "t.frw" : "n.frw", 2, k.Text);
    // The questions are counted per fragment, so messages of the previous round must go.
    Answers->Messages.clear();
    Answers->AnswerMessage(mrYes);
    auto& c = Start<TscmFragmentPasteNoExec>(CmdClass::FragmentPasteNoExec);
    ASSERT_TRUE(c.OpenFRW(file));
    EXPECT_EQ(Answers->Messages.size(), k.Questions) << k.Text;
    if (k.Questions > 0) {
      EXPECT_EQ(Answers->Messages[0].Text, "Масштабировать высоту текста?");
    }
    // The answer holds for this paste only; the flag is down again even after a yes.
    EXPECT_FALSE(Editor->ScaleTexts);
    Cmd->CancelCommand();
    Idle();
  }
  // Both fragments are rescaled. Without texts only the question is left out, not the call.
  EXPECT_EQ(rescaled, 2);
}

TEST_F(PasteCommandsTest, KoefZeroRestoresTheLastFactor)
{
  // The fragment has the editor's own scale of 1, so opening it rescales nothing and the first
  // count comes from the typed factor.
  const std::string file = Fragment("k.frw", 1, true);
  int rescaled = 0;
  TDraftServices s = SavedServices;
  s.RescaleTextsInList = [&](TOblBufer&, bool, double) { ++rescaled; };
  SetCurrentDraftServices(s);
  auto& c = Start<TscmFragmentPasteNoExec>(CmdClass::FragmentPasteNoExec);
  ASSERT_TRUE(c.OpenFRW(file));
  // Plays a typed entry: the value is set and fixed, the change handler is called by hand, and
  // Idle lets the command act on it.
  const auto type = [&](double V) {
    c.Koef->SetValue(V);
    c.Koef->SetFixed(true);
    c.Koef->GetOnChange()(c.Koef.get());
    Idle();
  };
  Answers->AnswerMessage(mrNo);
  type(2);
  // The factor is remembered in OldMstb, while the scale of the drawing itself stays 1.
  EXPECT_DOUBLE_EQ(c.OldMstb, 2);
  EXPECT_EQ(rescaled, 1);
  EXPECT_DOUBLE_EQ(Editor->Context.Drafting.MstbTek, 1);
  // Zero cannot be used as a factor: the field returns to 2 and nothing is rescaled.
  type(0);
  EXPECT_DOUBLE_EQ(c.Koef->GetValue(), 2);
  EXPECT_DOUBLE_EQ(c.OldMstb, 2);
  // The same factor again is no change, so there is neither a second rescale nor a second
  // question.
  type(2);
  EXPECT_EQ(rescaled, 1);
  EXPECT_EQ(Answers->Messages.size(), 1u);
}

TEST_F(PasteCommandsTest, DamagedFragmentPastesNothingAndReports)
{
  const std::string file = (Folder / "bad.frw").string();
  std::ofstream(file, std::ios::binary) << "*MAVOR*FRW* but nothing after it";
  AddLine({10, 10}, {100, 10});
  Selection().CopyObl(Layer());
  Answers->Messages.clear();
  auto& c = Start<TscmFragmentPasteNoExec>(CmdClass::FragmentPasteNoExec);
  EXPECT_FALSE(c.OpenFRW(file));
  EXPECT_EQ(Selection().Count(), 0);
  EXPECT_TRUE(c.CmdFinish);
  // The failure is reported once and with a text, besides the false result.
  ASSERT_EQ(Answers->Messages.size(), 1u);
  EXPECT_FALSE(Answers->Messages[0].Text.empty());
}

TEST_F(PasteCommandsTest, AnExceptionDuringTheRescalePastesNothing)
{
  const std::string file = Fragment("r.frw", 2, true);
  TDraftServices s = SavedServices;
  // The throw comes after the fragment has been read, so elements may already be gathered and have
  // to be dropped.
  s.RescaleTextsInList = [](TOblBufer&, bool, double) { throw std::runtime_error("rescale failed"); };
  SetCurrentDraftServices(s);
  Answers->AnswerMessage(mrYes);
  auto& c = Start<TscmFragmentPasteNoExec>(CmdClass::FragmentPasteNoExec);
  EXPECT_FALSE(c.OpenFRW(file));
  EXPECT_EQ(Selection().Count(), 0);
  EXPECT_TRUE(c.CmdFinish);
  // The flag has to come down on the failing path too, or the yes would outlast this paste.
  EXPECT_FALSE(Editor->ScaleTexts);
  // The command has only marked itself finished; a move and an idle pass let the default command
  // take over.
  Move({5, 5});
  Idle();
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
}

TEST_F(PasteCommandsTest, DeleteSelectedOnlyUnderTheDefaultCommand)
{
  AddLine({10, 10}, {100, 10});
  Layer().Items(0)->jrk = true;
  Selection().CopyObl(Layer());
  auto& c = Start<TscmFragmentSave>("TscmFragmentSave");
  (void)c;
  // Another command is running, so the call must leave the layer untouched.
  TscmDeleteSelected::Run(*Cmd);
  EXPECT_EQ(Layer().Count(), 1);
  Cmd->CancelCommand();
  Idle();
  // Flag and selection are set anew, so the second call differs from the first only in the running
  // command.
  Layer().Items(0)->jrk = true;
  Selection().CopyObl(Layer());
  ASSERT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  TscmDeleteSelected::Run(*Cmd);
  EXPECT_EQ(Layer().Count(), 0);
  EXPECT_EQ(Selection().Count(), 0);
}

TEST_F(PasteCommandsTest, SvgImportFillsTheSelection)
{
  const std::string file = (Folder / "d.svg").string();
  // 2100 units across 210 mm make 0.1 mm per unit. Y runs down in SVG and up in the drawing, so
  // the line's end at (100, 50) becomes (10, -5).
  std::ofstream(file) << "<svg width=\"210mm\" height=\"297mm\" viewBox=\"0 0 2100 2970\">"
                         "<g id=\"panel\"><line x1=\"0\" y1=\"0\" x2=\"100\" y2=\"50\"/></g></svg>";
  // The file and the quality are answered in advance, because the command asks for both while it
  // is starting.
  Files.Answers.push_back(std::make_pair(file, 1));
  Answers->AnswerInput("12,5");
  auto& c = Start<TscmImportSVG>("TscmImportSVG");
  ASSERT_TRUE(c.FFileOpened);
  ASSERT_EQ(Answers->Inputs.size(), 1u);
  EXPECT_EQ(Answers->Inputs[0].Caption, "Настройка импорта");
  // The value offered is the same 50 that an unreadable answer falls back to.
  EXPECT_EQ(Answers->Inputs[0].Value, "50");
  ASSERT_EQ(Selection().Count(), 1);
  auto* b = dynamic_cast<TBlock*>(Selection().Items(0));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->zagolowok, "panel");
  Move({50, 50});
  // Not just the block but the elements inside it have to be moved over to the current layer.
  EXPECT_EQ(b->Structur->Items(0)->AdresObl, &Layer());
  // The placed block is appended, so its index is the count before the click.
  const int before = Layer().Count();
  Click({60, 60});
  ASSERT_EQ(Layer().Count(), before + 1);
  auto* placed = dynamic_cast<TBlock*>(Layer().Items(before));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->zagolowok, "panel");
  ASSERT_EQ(placed->Structur->Count(), 1);
  // (0, 0)-(100, 50) in user units is (0, 0)-(10, -5) mm, placed at (60, 60).
  const auto& line = dynamic_cast<const TLin&>(*placed->Structur->Items(0));
  EXPECT_NEAR(line.Tli.pl1.xp, 60, 1e-6);
  EXPECT_NEAR(line.Tli.pl1.yp, 60, 1e-6);
  EXPECT_NEAR(line.Tli.pl2.xp, 70, 1e-6);
  EXPECT_NEAR(line.Tli.pl2.yp, 55, 1e-6);

  Cmd->CancelCommand();
  Idle();
  const std::string bad = (Folder / "bad.svg").string();
  std::ofstream(bad) << "<svg><line transform=\"translate(1,2)\"/></svg>";
  Files.Answers.push_back(std::make_pair(bad, 1));
  // This is not a number and falls back to 50, so the import goes on and fails at the transform
  // instead.
  Answers->AnswerInput("letters");
  Answers->Messages.clear();
  // The command is expected to end by itself, so it is started by name and no reference to it is
  // taken.
  Cmd->StartCommand("TscmImportSVG");
  Idle();
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  EXPECT_EQ(Selection().Count(), 0);
  ASSERT_EQ(Answers->Messages.size(), 1u);
  // The message has to name both the file and the transform that could not be imported.
  EXPECT_NE(Answers->Messages[0].Text.find("bad.svg"), std::string::npos);
  EXPECT_NE(Answers->Messages[0].Text.find("translate(1,2)"), std::string::npos);
}

// The drawing generator's drawer, faked: a square about the origin of the view.
class TFakeDrawer : public IObjectViewDrawer {
public:
  // The counter belongs to the provider, so the count survives the drawer; the provider has to
  // live longer than the drawers it hands out.
  explicit TFakeDrawer(int& Draws) : FDraws(Draws) {}
  void SetParams(const TMvrModelViewParams&) override {}
  // Draws one line per object, at y = 0, 1 and so on, so the size of the selection tells how many
  // objects came through. The view matrix is a plain shift by (3, 4), which the test finds again
  // in the editor's points.
  bool Draw(TDesigner3D&, TList3D& Objects, TMatrix4& View, TModel3D&) override
  {
    ++FDraws;
    TNotDrawGuard quiet;
    for (int i = 0; i < Objects.Count(); ++i)
      AddLin(FBuffer, TLinSpec{.Seg = {{0, double(i)}, {10, double(i)}}});
    View = CreateTranslationMatrix(3, 4, 0);
    return true;
  }
  bool CheckNeededPositions(const TMvrModelViewParams&) override { return true; }
  void AlignAndDrawSPC() override {}
  TOblBufer& Buffer() override { return FBuffer; }

private:
  int& FDraws;
  TOblBufer FBuffer{ScratchLayerNumber};
};

class TFakeProvider : public IObjectViewProvider {
public:
  int Draws = 0;
  // Every call makes a new drawer owned by the caller, and all of them count into the same Draws.
  std::unique_ptr<IObjectViewDrawer> CreateCameraDrawer() override { return std::make_unique<TFakeDrawer>(Draws); }
};

TEST_F(PasteCommandsTest, ObjectsPasteAsADrawnView)
{
  Register3DClasses();
  TDesigner3D source{nullptr};
  TList3D list;
  auto* a = TObject3D::CreateOwned<T3DObjectClone>(source.Model());
  list.Add(a);
  Cmd->ExtClipboard().SaveObjects3D(source, list, TVector3d(0, 0, 0));
  ASSERT_TRUE(Cmd->ExtClipboard().Is3DAvailable());

  // Without the drawing generator's drawers nothing is pasted.
  Cmd->StartCommand(CmdClass::ClipboardPaste);
  Idle();
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  EXPECT_EQ(Selection().Count(), 0);

  auto provider = std::make_shared<TFakeProvider>();
  Cmd->ObjectViews = provider;
  int dialogs = 0;
  Cmd->ClipboardPasteParamsDialog = [&](TMvrModelViewParams& P) {
    ++dialogs;
    // These two settings must already be in place when the dialog opens; accepting it unchanged
    // uses them.
    EXPECT_TRUE(P.InterWithObjInBlocks);
    EXPECT_FALSE(P.ShowGabaritSizes);
    return true;
  };
  Cmd->StartCommand(CmdClass::ClipboardPaste);
  Idle();
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(provider->Draws, 1);
  ASSERT_EQ(Cmd->CurrentCommandClass(), CmdClass::ClipboardPaste);
  // One object was saved to the clipboard, so the fake drawer made one line.
  EXPECT_EQ(Selection().Count(), 1);
  // The shift of the view matrix arrives as point 3 of the command points.
  EXPECT_NEAR(Editor->Context.KomPnt[3].xp, 3, 1e-12);
  EXPECT_NEAR(Editor->Context.KomPnt[3].yp, 4, 1e-12);

  // A cancelled dialog pastes nothing.
  Cmd->CancelCommand();
  Idle();
  Cmd->ClipboardPasteParamsDialog = [](TMvrModelViewParams&) { return false; };
  Cmd->StartCommand(CmdClass::ClipboardPaste);
  Idle();
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  // Still the one draw from before: the dialog is asked first, and a refusal keeps the drawer from
  // running.
  EXPECT_EQ(provider->Draws, 1);
}

} // namespace

namespace {

TEST_F(PasteCommandsTest, BlockAddMakesTheSelectionABlockAndEndsAtOnce)
{
  AddLine({10, 10}, {100, 10});
  AddLine({10, 30}, {100, 30});
  // Only the first line is flagged and goes into the block. The second stays, so the layer holds
  // that line at index 0 and the new block at index 1.
  Layer().Items(0)->jrk = true;
  Selection().CopyObl(Layer());
  Answers->AnswerInput("Узел");
  const int refreshes = EHost->ControlUpdates;
  Cmd->StartCommand("TscmBlockAdd");
  Idle();
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  ASSERT_EQ(Layer().Count(), 2);
  auto* b = dynamic_cast<TBlock*>(Layer().Items(1));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->zagolowok, "Узел");
  EXPECT_EQ(b->Structur->Count(), 1);
  EXPECT_GT(EHost->ControlUpdates, refreshes);

  // This command also ends without waiting for a click, and it adds nothing to the layer.
  Cmd->StartCommand("TscmFragmentSaveBLF");
  Idle();
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  EXPECT_EQ(Layer().Count(), 2);
}

} // namespace

namespace {

// With the dimension builder's rescale: the heights follow the answer.
TEST_F(PasteCommandsTest, TextHeightsFollowTheAnswer)
{
  TDraftServices s = SavedServices;
  AddDimensionServices(s);
  SetCurrentDraftServices(s);
  const std::string file = Fragment("h.frw", 2, true);
  const struct {
    int Answer;
    // The text was written 5 high at scale 2 and is pasted at scale 1. A yes scales it to 5 / 2 =
    // 2.5, and a no keeps 5.
    double Height;
  } cases[] = {{mrYes, 2.5}, {mrNo, 5}};
  for (const auto& k : cases) {
    Answers->AnswerMessage(k.Answer);
    auto& c = Start<TscmFragmentPasteNoExec>(CmdClass::FragmentPasteNoExec);
    ASSERT_TRUE(c.OpenFRW(file));
    // Points into the selection, so it is read before the command is cancelled.
    const TText* text = nullptr;
    for (int i = 0; i < Selection().Count(); ++i) {
      if (auto* t = dynamic_cast<const TText*>(Selection().Items(i)))
        text = t;
    }
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->Tte.hsim, k.Height, 1e-9) << k.Answer;
    // The context's own flag must be down after either answer, or the next round would start with
    // it set.
    EXPECT_FALSE(Editor->Context.ScaleTextHeights);
    Cmd->CancelCommand();
    Idle();
  }
}

} // namespace
