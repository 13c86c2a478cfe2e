// The 2D window's document: loading, saving and autosave, the scale change, zoom,
// layers and the pop-up items.
#include "draft2d/widgets/tests/WindowTestSupport.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/view/QImageCanvas.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draft2d/view/ViewDraw.h"
#include "settings/ParamsMain.h"
#include "widgets/QtText.h"

#include <cmath>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Works on a real window, with files kept under Folder. Dialog answers are queued beforehand in
// Answers and Files, and Engine records the commands the window starts.
class Child2DTest : public TWindowTest {
protected:
  // A sheet of Lines lines written by a window of its own.
  std::string WriteSheet(const std::string& Name, int Lines)
  {
    // The lines go into the fixture's window, vertical at x = i, and are then saved from there.
    for (int i = 0; i < Lines; ++i)
      AddLine({double(i), 0}, {double(i), 10});
    const std::string file = (Folder / Name).string();
    Window->SaveTo(file, true);
    return file;
  }
  int TotalElements() const
  {
    const TCountElems c = Window->OknObl().CountElems();
    int n = 0;
    for (int v : c)
      n += v;
    return n;
  }
  void Caption(const std::string& Text) { Window->setWindowTitle(ToQt(Text)); }
  std::string AutoName(const std::string& Tail) const
  {
    // The window's UID is part of the name, so two windows with the same caption don't share a
    // file: UID 3 and the tail "Plan.ldw" give "AutoSave3_Plan.ldw".
    return (Folder / "autosave" / ("AutoSave" + std::to_string(Window->UID()) + "_" + Tail)).string();
  }
};

TEST_F(Child2DTest, OpensASheetWithItsCaptionAndName)
{
  const std::string file = WriteSheet("plan.ldw", 7);
  // Loading into a second window makes sure that the seven lines come from the file and not from
  // the document in memory.
  auto other = NewWindow();
  ASSERT_TRUE(other->LoadFromFile(file));
  EXPECT_EQ(FromQt(other->windowTitle()), "plan.ldw");
  EXPECT_EQ(other->FileName(), file);
  EXPECT_EQ(other->OknObl().CountElems()[ElemLine - 1], 7);
  // A sheet just loaded counts neither as edited nor as due for an autosave.
  EXPECT_FALSE(other->NeedAutoSave());
  EXPECT_FALSE(other->ContentChanged());
  EXPECT_TRUE(Answers->Messages.empty());
}

TEST_F(Child2DTest, ADamagedSheetClearsTheDocumentAndShowsAnError)
{
  const std::string good = WriteSheet("good.ldw", 30);
  std::string bytes;
  {
    // Binary mode keeps the bytes exact, so that half of them is a real sheet cut off in the
    // middle.
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Three ways to fail: a wrong beginning, a sheet that ends too early and a file that does not
  // exist.
  struct TCase {
    const char* Name;
    std::string Content;
  } cases[] = {
      {"magic.ldw", "*NOT*A*SHEET*" + std::string(300, 'x')},
      {"cut.ldw", bytes.substr(0, bytes.size() / 2)},
      {"missing.ldw", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string file = (Folder / c.Name).string();
    // Empty content means that the file is not created at all.
    if (c.Content.size())
      std::ofstream(file, std::ios::binary) << c.Content;
    auto w = NewWindow();
    w->setWindowTitle("before");
    // Cleared for each case, so that the count of one below belongs to this load.
    Answers->Messages.clear();
    EXPECT_FALSE(w->LoadFromFile(file));
    // Whatever was read before the failure must not stay behind as half a document.
    EXPECT_TRUE(w->OknObl().Pusto());
    ASSERT_EQ(Answers->Messages.size(), 1u);
    EXPECT_EQ(Answers->Messages[0].DlgType, mtError);
    EXPECT_NE(Answers->Messages[0].Text.find(c.Name), std::string::npos) << Answers->Messages[0].Text;
    // The caption and the name change only after a successful load, so here both are as before.
    EXPECT_EQ(FromQt(w->windowTitle()), "before");
    EXPECT_TRUE(w->FileName().empty());
  }
}

TEST_F(Child2DTest, ContentChangedOnlyForAnEditedDocumentWithElements)
{
  EXPECT_FALSE(Window->ContentChanged());
  // The edit flag alone is not enough; the document must have elements as well.
  Window->OknObl().SetEditOkn(true);
  EXPECT_FALSE(Window->ContentChanged()) << "empty";
  // Neither this autosave nor the next may write a file; the folder is checked once after both.
  Window->MakeAutosave();
  AddLine({0, 0}, {5, 5});
  Window->OknObl().SetEditOkn(false);
  EXPECT_FALSE(Window->ContentChanged()) << "not edited";
  Window->MakeAutosave();
  // The folder itself has to exist by now, since is_empty throws on a missing path.
  EXPECT_TRUE(fs::is_empty(Folder / "autosave"));
  Window->OknObl().SetEditOkn(true);
  EXPECT_TRUE(Window->ContentChanged());
  EXPECT_TRUE(Window->NeedAutoSave());
}

TEST_F(Child2DTest, AutosaveNamesAreCleanedPlainFileNamesInTheFolder)
{
  AddLine({0, 0}, {5, 5});
  // A slash becomes an underscore, an extension already there is not added twice whatever its
  // case, and a caption of nothing but dots is replaced by an underscore.
  struct TCase {
    const char* Caption;
    const char* Tail;
  } cases[] = {{"A/B", "A_B.ldw"}, {"Sheet.LDW", "Sheet.LDW"}, {"../x", ".._x.ldw"}, {"..", "_.ldw"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Caption);
    Caption(c.Caption);
    // Flagged anew in each pass, so that every caption has a change to save.
    Window->OknObl().SetEditOkn(true);
    ASSERT_TRUE(Window->ContentChanged());
    Window->MakeAutosave();
    EXPECT_EQ(Window->AutoSaveFile(), AutoName(c.Tail));
    EXPECT_TRUE(fs::exists(AutoName(c.Tail)));
    // Writing the file settles the pending autosave until the next change is noticed.
    EXPECT_FALSE(Window->NeedAutoSave());
    // Only the one file, in the folder: the previous caption's file is gone.
    int files = 0;
    for (const auto& e : fs::directory_iterator(Folder / "autosave")) {
      (void)e;
      ++files;
    }
    EXPECT_EQ(files, 1);
    // A file here would mean that "../x" had been followed as a path out of the autosave folder.
    EXPECT_FALSE(fs::exists(Folder / "x.ldw"));
  }
  // The autosave reads back as the document.
  auto other = NewWindow();
  ASSERT_TRUE(other->LoadFromFile(Window->AutoSaveFile()));
  // The four autosaves all wrote the same document, which has one line.
  EXPECT_EQ(other->OknObl().CountElems()[ElemLine - 1], 1);
}

TEST_F(Child2DTest, ASecondAutosaveWithTheSameCaptionRewritesTheFile)
{
  AddLine({0, 0}, {5, 5});
  Caption("Plan");
  Window->OknObl().SetEditOkn(true);
  // The result is dropped: the call is made for its side effect, which lets MakeAutosave see that
  // there is something to save.
  Window->ContentChanged();
  Window->MakeAutosave();
  AddLine({1, 0}, {5, 5});
  // Repeated because the first autosave has settled the earlier change.
  Window->ContentChanged();
  Window->MakeAutosave();
  auto other = NewWindow();
  ASSERT_TRUE(other->LoadFromFile(AutoName("Plan.ldw")));
  // Two lines prove that the second autosave replaced the content under the unchanged name.
  EXPECT_EQ(other->OknObl().CountElems()[ElemLine - 1], 2);
}

TEST_F(Child2DTest, AFileOfALibraryAlwaysAsksForAName)
{
  AddLine({0, 0}, {5, 5});
  // The literal yields two backslashes between the library file and the name of the sheet inside
  // it.
  Window->SetFileName((Folder / "lib.blf").string() + "\\\\plans/a.ldw");
  const std::string target = (Folder / "fromlib.ldw").string();
  // A queued answer is the chosen path with the number of the format: 1 is the current one, 2 the
  // older one.
  Files.Answers.push_back(std::make_pair(target, 1));
  ASSERT_TRUE(Window->SaveToFile(false, ""));
  // The dialog ran although the first argument, which asks for it, was false.
  ASSERT_EQ(Files.Runs.size(), 1u);
  EXPECT_TRUE(fs::exists(target));
  EXPECT_EQ(Window->FileName(), target);
  EXPECT_EQ(FromQt(Window->windowTitle()), "fromlib.ldw");
  // A plain file is saved without a dialog; cancelling the dialog saves nothing.
  ASSERT_TRUE(Window->SaveToFile(false, ""));
  // The name is now that of a plain file, so the count of dialogs stays at one.
  EXPECT_EQ(Files.Runs.size(), 1u);
  Files.Answers.push_back(std::nullopt);
  // With true the dialog is asked for even though a name is known, and a cancelled dialog makes
  // the save return false.
  EXPECT_FALSE(Window->SaveToFile(true, ""));
}

TEST_F(Child2DTest, AnOlderFormatSaveKeepsCaptionNameAndFlags)
{
  AddLine({0, 0}, {5, 5});
  Caption("Mine");
  Window->OknObl().SetEditOkn(true);
  // Notes the change, so that the autosave is pending before the export.
  Window->ContentChanged();
  const std::string target = (Folder / "old.ldw").string();
  Files.Answers.push_back(std::make_pair(target, 2));
  // The older format asks for confirmation, so the answer has to be queued before the save.
  Answers->AnswerMessage(mrYes);
  ASSERT_TRUE(Window->SaveToFile(true, ""));
  ASSERT_EQ(Answers->Messages.size(), 1u);
  EXPECT_NE(Answers->Messages[0].Text.find("Продолжить?"), std::string::npos);
  EXPECT_TRUE(fs::exists(target));
  EXPECT_EQ(FromQt(Window->windowTitle()), "Mine");
  // An export to the older format does not count as saving the document: it stays unnamed, edited
  // and due for an autosave.
  EXPECT_TRUE(Window->FileName().empty());
  EXPECT_TRUE(Window->OknObl().GetEditOkn());
  EXPECT_TRUE(Window->NeedAutoSave());
  // Answering No writes nothing.
  fs::remove(target);
  Files.Answers.push_back(std::make_pair(target, 2));
  Answers->AnswerMessage(mrNo);
  EXPECT_FALSE(Window->SaveToFile(true, ""));
  // The earlier export was deleted just before, so a file here could only come from the refused
  // save.
  EXPECT_FALSE(fs::exists(target));
  // The current format clears the flags and takes the name.
  Files.Answers.push_back(std::make_pair(target, 1));
  ASSERT_TRUE(Window->SaveToFile(true, ""));
  EXPECT_EQ(FromQt(Window->windowTitle()), "old.ldw");
  EXPECT_FALSE(Window->OknObl().GetEditOkn());
  EXPECT_FALSE(Window->NeedAutoSave());
  EXPECT_EQ(Window->FileName(), target);
}

TEST_F(Child2DTest, AScaleWithinATolerancePlacesOnlyInvalidatesTheCounts)
{
  AddTextAt({1, 1}, "T");
  Window->OknObl().SetEditOkn(false);
  // The counts have to be valid first, or the check after the change would prove nothing.
  EXPECT_TRUE(Window->DrawingState().Valid);
  const double before = Editor->Context.Drafting.MstbTek;
  // A difference of 0.0009 is taken as no change: the scale stays at its old value, no question is
  // asked and the edit flag stays off.
  Window->MstbChange(before + 0.0009);
  EXPECT_FALSE(Window->DrawingStateValid());
  EXPECT_TRUE(Answers->Messages.empty());
  EXPECT_DOUBLE_EQ(Editor->Context.Drafting.MstbTek, before);
  EXPECT_FALSE(Window->OknObl().GetEditOkn());
  // A real change asks about the texts and flags the document.
  Answers->AnswerMessage(mrNo);
  Window->MstbChange(2.0);
  EXPECT_EQ(Answers->Messages.size(), 1u);
  // The answer No concerns the texts only; the new scale is applied all the same.
  EXPECT_DOUBLE_EQ(Window->OknObl().TekView()->MstbW, 2.0);
  EXPECT_TRUE(Window->OknObl().GetEditOkn());
}

TEST_F(Child2DTest, AScaleChangeRescalesTheViewsTextsHeightsOnlyWhenAsked)
{
  AddTextAt({1, 1}, "T");
  std::vector<std::pair<double, bool>> calls;
  TDraftServices s;
  // The window leaves the choice of lists to the services: the current view's alone.
  s.RescaleTextsInList = [&](TOblBufer&, bool, double) { ADD_FAILURE() << "a list rescaled by the window"; };
  // The service gets the old scale while the new one is already in force, in the editor as well as
  // in the view. ScaleTextHeights carries the user's answer for the length of the call.
  s.RescaleAllTexts = [&](double Old) {
    EXPECT_DOUBLE_EQ(Editor->Context.Drafting.MstbTek, Window->OknObl().TekView()->MstbW);
    calls.emplace_back(Old, Editor->Context.ScaleTextHeights);
  };
  // Declared after the recorders, so it ends before they do.
  TDraftServicesScope scope(s);
  Answers->AnswerMessage(mrNo);
  Window->MstbChange(2.0);
  // The service is called even after No, only with the heights left alone.
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ(1.0, calls[0].first);
  EXPECT_FALSE(calls[0].second);
  Answers->AnswerMessage(mrYes);
  Window->MstbChange(4.0);
  ASSERT_EQ(2u, calls.size());
  // The old scale of the second change is the 2.0 set by the first.
  EXPECT_EQ(2.0, calls.back().first);
  EXPECT_TRUE(calls.back().second);
  // The flag must fall back after the call, or later rescaling would change heights unasked.
  EXPECT_FALSE(Editor->Context.ScaleTextHeights);
}

TEST_F(Child2DTest, AScaleChangeWithoutTextsAsksNothing)
{
  AddLine({0, 0}, {10, 10});
  Window->MstbChange(5.0);
  // The question is about texts, so a drawing of lines alone changes its scale silently.
  EXPECT_TRUE(Answers->Messages.empty());
  EXPECT_DOUBLE_EQ(Window->OknObl().TekView()->MstbW, 5.0);
}

TEST_F(Child2DTest, ZoomStopsAtItsLimitsAndKeepsTheCursorPointOnScreen)
{
  PlainView();
  TEditorContext& c = Editor->Context;
  c.CursorPnt = {120, 80};
  // The pixel under the cursor's world point is noted before the zoom and compared after it.
  const TCanvasPoint at = Pixel(c.CursorPnt);
  Window->ZoomAtCursor(true);
  // One step multiplies the zoom by 1.4, here starting from 1.
  EXPECT_NEAR(Window->ParamCanvas().KFoknoF, 1.4, 1e-12);
  const TCanvasPoint after = Pixel(c.CursorPnt);
  // A pixel of difference is allowed because screen coordinates are whole numbers.
  EXPECT_NEAR(after.x, at.x, 1);
  EXPECT_NEAR(after.y, at.y, 1);
  // 90000 / 1.4 = 64285.7: one step more goes beyond the upper limit.
  struct TCase {
    double Zoom;
    bool In;
    bool Moves;
  } cases[] = {{64285, true, true}, {64286, true, false}, {0.00141, false, true}, {0.00139, false, false}};
  for (const TCase& k : cases) {
    c.KFokno = k.Zoom;
    // The zoom set in the context has to reach the window's own parameters, which are the ones
    // compared below.
    c.SaveParamCanvas(Window->ParamCanvas());
    Window->ZoomAtCursor(k.In);
    // An exact comparison works here, because a refused step leaves the stored value as it was.
    EXPECT_EQ(Window->ParamCanvas().KFoknoF != k.Zoom, k.Moves) << k.Zoom;
  }
}

TEST_F(Child2DTest, ShowAllFitsTheDrawingAndTheZoomHistoryGoesBack)
{
  AddLine({-500, -200}, {2500, 1800});
  Window->ShowAllForce();
  TEditorContext& c = Editor->Context;
  // The window keeps its view apart from the context, so it is loaded and the visible world
  // rectangle worked out before WinMin and WinMax are read.
  c.LoadParamCanvas(Window->ParamCanvas());
  c.UpdateWorldWindow();
  // The visible rectangle must enclose both ends of the line; it may be larger, since the
  // proportions of window and drawing differ.
  EXPECT_LE(c.WinMin.xp, -500);
  EXPECT_GE(c.WinMax.xp, 2500);
  EXPECT_LE(c.WinMin.yp, -200);
  EXPECT_GE(c.WinMax.yp, 1800);
  const double fitted = Window->ParamCanvas().KFoknoF;
  c.CursorPnt = {0, 0};
  Window->ZoomAtCursor(true);
  Window->ZoomAtCursor(true);
  // Two steps in: 1.4 * 1.4 = 1.96.
  EXPECT_NEAR(Window->ParamCanvas().KFoknoF, fitted * 1.96, 1e-9);
  // Zooming replaces the current entry of the history (the first one here); the
  // numeric-pad multiply goes back to that entry.
  c.KFokno = 5;
  // Written past the history on purpose, so that the key has an older entry to return to.
  c.SaveParamCanvas(Window->ParamCanvas());
  int key = Key2D::Multiply;
  Window->KeyDown2D(key, 0);
  EXPECT_NEAR(Window->ParamCanvas().KFoknoF, fitted * 1.96, 1e-9);
  // Zoom with True starts the zoom-window tool of the automatic command.
  Window->Zoom(true);
  EXPECT_TRUE(Engine.AutoActive);
  EXPECT_EQ(Engine.AutoTool, AutoToolZoomWindow);
  Window->Zoom(false);
  EXPECT_FALSE(Engine.AutoActive);
}

TEST_F(Child2DTest, ChangingTheViewDropsTheSelectionAndStartsTheDefaultCommand)
{
  AddLine({0, 0}, {1, 1});
  Layer().Zaswet(0, true);
  CollectSelect(*Editor);
  // Calls made while the selection was prepared must not count.
  Engine.Calls.clear();
  // Choosing the view that is already current has to leave the command and the selection alone.
  Window->ChangeView(Window->OknObl().Vtekwid);
  EXPECT_TRUE(Engine.Calls.empty()) << "the current view: nothing";
  Window->ChangeView(0);
  EXPECT_EQ(Window->OknObl().Vtekwid, 0);
  EXPECT_EQ(Editor->Model.OblSelect.Count(), 0);
  EXPECT_EQ(Engine.Count("Start " + std::string(CmdClass::Default)), 1);
  // The counts belong to the view that was left, so they are out of date.
  EXPECT_FALSE(Window->DrawingStateValid());
}

// The window runs its commands on the engine its host made for the editor; an engine
// that is not the editor's is refused, and once the host's engine is gone nothing of the
// window reaches it.
TEST_F(Child2DTest, TheWindowRunsOnTheEngineItsHostGave)
{
  EXPECT_EQ(&Window->Engine(), &Engine);
  Engine.Calls.clear();
  Window->ChangeView(0);
  EXPECT_EQ(Engine.Count("Start " + std::string(CmdClass::Default)), 1);

  // This engine is not the one the editor holds, so the constructor must refuse it before calling
  // anything on it.
  TRecordingEngine stray;
  EXPECT_THROW(TChild2D(Host, *Editor, stray), EDraft2DError);
  EXPECT_TRUE(stray.Calls.empty());
  // With no engine in the editor even the one that matched before is refused.
  Editor->Engine = nullptr;
  EXPECT_THROW(TChild2D(Host, *Editor, Engine), EDraft2DError);
  Engine.Calls.clear();
  // The window was given Engine earlier, yet it has to check with the editor first and throw
  // before any call gets through.
  EXPECT_THROW(Window->ChangeView(1), EDraft2DError);
  EXPECT_TRUE(Engine.Calls.empty());
  // The host's replacement serves once it gives it to the window.
  TRecordingEngine replacement;
  Editor->Engine = &replacement;
  // The editor now holds the replacement, so handing over the former engine fails the same check.
  EXPECT_THROW(Window->SetEngine(Engine), EDraft2DError);
  Window->SetEngine(replacement);
  Window->ChangeView(1);
  EXPECT_EQ(replacement.Count("Start " + std::string(CmdClass::Default)), 1);
  EXPECT_TRUE(Engine.Calls.empty());
  // The replacement is local to this test, so the fixture's engine goes back before the window
  // outlives it.
  Editor->Engine = &Engine;
  Window->SetEngine(Engine);
}

TEST_F(Child2DTest, TheModelRepaintsTheCurrentWindow)
{
  PlainView();
  Window->RepaintAll();
  Window->Canvas().Flush();
  // A deep copy, so that the repaint below cannot alter the picture it is compared with.
  const QImage before = Window->Canvas().Image().copy();
  AddLine({10, 10}, {200, 10});
  // The model knows no window; its hook has to reach the current one and repaint it.
  Editor->Model.Hooks.Repaint2D();
  Window->Canvas().Flush();
  EXPECT_NE(Window->Canvas().Image(), before);
  // Counted from here, because setting up may already have refreshed the host.
  const int refreshes = Host->Refreshes;
  Editor->Model.Hooks.UpdateContent();
  EXPECT_EQ(Host->Refreshes, refreshes + 1);
}

TEST_F(Child2DTest, LayersInTheBackgroundColourTakeTheOtherOfBlackAndWhite)
{
  // Only black and white give way: white on white turns black and black on black turns white. Red
  // on white (0x0000FF, red in the low byte) and grey on grey stay.
  struct TCase {
    TColor Background, Layer, Expected;
  } cases[] = {{0xFFFFFF, 0xFFFFFF, 0}, {0, 0, 0xFFFFFF}, {0xFFFFFF, 0x0000FF, 0x0000FF}, {0x808080, 0x808080, 0x808080}};
  for (const TCase& k : cases) {
    Editor->Context.DrawSettings.ColorFon = k.Background;
    Layer().Color = k.Layer;
    // Differs from the 3 digits the host's panel shows in another test, so the check sees the
    // setting passed on.
    Params->Main().DigitsCount = 5;
    Window->UpdateSettings();
    EXPECT_EQ(Layer().Color, k.Expected) << std::hex << k.Background << " " << k.Layer;
    EXPECT_EQ(Host->Params->Digits, 5);
  }
}

TEST_F(Child2DTest, SelectLayerFollowsTheLayerAvailableSetting)
{
  TOblWid& view = *Window->OknObl().TekView();
  view.AddS(2, "Second", true);
  view.FillOblSloi();
  for (bool available : {true, false}) {
    SCOPED_TRACE(available);
    Editor->Context.Drafting.LayerAvailable = available;
    // Starting from layer 1 in both passes makes it the layer that is left when 2 is chosen.
    Window->SelectLayer(1);
    Window->SelectLayer(2);
    // The state is 1 for the current layer and 2 for the one just left.
    EXPECT_EQ(view.Items(1)->SostS, 2);
    // With the setting on, the layer that is left loses its access; with it off, it keeps it.
    EXPECT_EQ(view.Items(1)->Dostup, !available);
    EXPECT_EQ(view.Items(2)->SostS, 1);
    EXPECT_TRUE(view.Items(2)->Dostup);
    EXPECT_EQ(Editor->Context.SloyTek, 2);
    EXPECT_FALSE(Window->DrawingStateValid());
  }
  // A number outside the accepted range raises instead of choosing some other layer.
  EXPECT_THROW(Window->SelectLayer(300), ERangeError);
}

TEST_F(Child2DTest, PopupItemsAreBuiltInOrderAndFollowTheSelection)
{
  const std::vector<std::string>& order = Host->Params->Order;
  // Index 31 is read below, so a shorter list must stop the test here.
  ASSERT_GE(order.size(), 32u);
  EXPECT_EQ(order[0], "panel-separator");
  EXPECT_EQ(order[1], "button:Выделить все");
  EXPECT_EQ(order[4], "mirror:Снять выделение");
  EXPECT_EQ(order[5], "mirror:Выделить все");
  EXPECT_EQ(order[8], "item:Вставить");
  EXPECT_EQ(order[27], "check:Орто");
  EXPECT_EQ(order[30], "strong-separator");
  EXPECT_EQ(order[31], "check:Свойства элементов");
  Window->UpdatePopupItems();
  auto item = [&](const char* Caption) { return Host->Params->Item(Caption); };
  // Without a selection the items for elements are hidden and those for the sheet, such as the
  // grid, are shown; a selection turns this round.
  EXPECT_FALSE(item("Копировать")->GetVisible());
  EXPECT_TRUE(item("Сетка")->GetVisible());
  EXPECT_FALSE(item("Вставить")->GetEnabled());
  AddLine({0, 0}, {10, 10});
  Layer().Zaswet(0, true);
  CollectSelect(*Editor);
  Window->UpdatePopupItems();
  EXPECT_TRUE(item("Копировать")->GetVisible());
  EXPECT_FALSE(item("Сетка")->GetVisible());
  // A mirrored item acts as its button.
  Host->Params->Item("mirror:Снять выделение")->GetOnChange()(nullptr);
  // Both the list of selected elements and the mark on the element itself have to be cleared.
  EXPECT_EQ(Editor->Model.OblSelect.Count(), 0);
  EXPECT_FALSE(Layer().Items(0)->jrk);
  // Posting goes through the engine, which tells the host.
  Engine.Posted.clear();
  item("Копировать")->GetOnChange()(nullptr);
  // The item does not copy by itself: it posts the class of the command for the engine to run.
  EXPECT_EQ(Engine.Posted, CmdClass::ClipboardCopy);
  item("Свойства элементов")->GetOnChange()(nullptr);
  EXPECT_TRUE(Host->Properties);
  EXPECT_EQ(Host->Params->Digits, 3);
}

TEST_F(Child2DTest, TheAutosaveFileGoesWithTheWindowWhenTheSettingSaysSo)
{
  for (bool remove : {false, true}) {
    SCOPED_TRACE(remove);
    Params->Main().DeleteAutoSaveFiles = remove;
    auto w = NewWindow();
    TEditorScope scope(Editor->Context);
    TLinSpec s;
    s.Seg = {{0, 0}, {1, 1}};
    AddLin(*w->OknObl().TekBufer(), s);
    w->OknObl().SetEditOkn(true);
    w->ContentChanged();
    w->MakeAutosave();
    // Taken while the window exists, since the name cannot be asked for once it is gone.
    const std::string file = w->AutoSaveFile();
    ASSERT_TRUE(fs::exists(file));
    // Destroying the window is what removes the file, and only with the setting on.
    w.reset();
    EXPECT_EQ(fs::exists(file), !remove);
  }
}

TEST_F(Child2DTest, SelectAllTakesTheAccessibleLayersOfTheView)
{
  TOblBufer* closed = AddLayerWithLine("Closed");
  // The line in this layer is the one that selecting everything must pass over, so two of three
  // are counted.
  closed->Dostup = false;
  AddLine({1, 1}, {2, 2});
  AddLine({3, 1}, {2, 2});
  Window->CommandSelect(stAll);
  EXPECT_EQ(Window->OblBufer_Count(), 2);
  EXPECT_FALSE(closed->Items(0)->jrk);
  EXPECT_TRUE(Window->CanCopyToClipboard());
  // Selecting everything also goes back to the default command, started once.
  EXPECT_EQ(Engine.Count("Start " + std::string(CmdClass::Default)), 1);
}

TEST_F(Child2DTest, LayerSeparationMovesTheSelectionAsOneUndoStep)
{
  TOblWid& view = *Window->OknObl().TekView();
  TOblBufer* target = view.AddS(2, "Target", true);
  target->Color = 0x0000FF;
  view.FillOblSloi();
  // This line takes its colour from its layer, so moving it must give it the colour of the target.
  AddLine({1, 1}, {2, 2})->ColorEl.PoSloy = true;
  AddLine({3, 1}, {2, 2});
  Layer().Zaswet(0, true);
  CollectSelect(*Editor);
  // Moves the highlighted line to layer 2 and leaves the other where it is.
  SloyRassloenie(*Editor, 2);
  EXPECT_EQ(Layer().Count(), 1);
  ASSERT_EQ(target->Count(), 1);
  EXPECT_EQ(target->Items(0)->ColorEl.Color, 0x0000FFu);
  EXPECT_EQ(Editor->Model.OblSelect.Count(), 0);
  EXPECT_TRUE(Engine.FFinished);
  // One step has to undo both halves of the move, the removal here and the insertion there.
  TekOtkat()->Get();
  EXPECT_EQ(Layer().Count(), 2);
  EXPECT_EQ(target->Count(), 0);
}

TEST_F(Child2DTest, QueriesOfTheSelectionAndTheLayers)
{
  EXPECT_FALSE(Window->IsExistsVspomObl(1));
  AddLine({1, 1}, {2, 2});
  EXPECT_TRUE(Window->IsExistsVspomObl(1));
  // 200 is a valid number of a layer without elements and gives false; 65536, one more than 16
  // bits hold, raises.
  EXPECT_FALSE(Window->IsExistsVspomObl(200));
  EXPECT_THROW(Window->IsExistsVspomObl(65536), ERangeError);
  // True means that there is nothing to work on, and the user is told so; with a selection the
  // answer is false and no message is added.
  EXPECT_TRUE(Window->ShtampInObl());
  ASSERT_EQ(Answers->Messages.size(), 1u);
  EXPECT_EQ(Answers->Messages[0].Text, "Нет информации для работы команды");
  Layer().Zaswet(0, true);
  CollectSelect(*Editor);
  EXPECT_FALSE(Window->ShtampInObl());
  EXPECT_FALSE(Window->GetHiddenObjects());
  // Hiding works on the selection collected above, so it needs the elements gathered first.
  Window->HideSelection(true);
  EXPECT_TRUE(Window->GetHiddenObjects());
  EXPECT_TRUE(Window->ExistsHiddenObjects());
  Window->ShowHidden();
  EXPECT_FALSE(Window->GetHiddenObjects());
}

} // namespace
