/*
 * Implements the fakes and the fixture that drive a drawing view without a real command engine,
 * main form or file dialogs. The fakes log what the view asks of them and answer from fields the
 * test sets beforehand. The fixture installs global settings, a file dialog runner and an editor
 * scope before a view is made, and takes them down after the view is gone.
 */
#include "draft2d/tests/ViewTestSupport.h"

#include "draft2d/tests/ServicesTestSupport.h"
#include "draft2d/view/ViewDraw.h"
#include "settings/ParamsPaths.h"

#include <algorithm>
#include <atomic>
#include <unistd.h>

// Compares whole entries, so a command name must come with its prefix, as in "Start X".
int TRecordingEngine::Count(const std::string& Call) const
{
  return int(std::count(Calls.begin(), Calls.end(), Call));
}

void TRecordingEngine::RunCommandStep(bool Draw)
{
  ++(Draw ? StepsOn : StepsOff);
  Calls.push_back(Draw ? "StepOn" : "StepOff");
  if (PickMode) {
    // Called through a copy, because the procedure may clear or replace PickMode while it runs.
    const TPickModeProc proc = PickMode;
    proc(Draw);
  }
}

// Resets the finished and cancelled flags, the step and the pick mode. FSub, FFirstRun and
// PickNumber keep their values.
void TRecordingEngine::StartCommand(const std::string& ClassName)
{
  Calls.push_back("Start " + ClassName);
  Current = ClassName;
  FFinished = FCancelled = false;
  FStep = 0;
  PickMode = nullptr;
}

// Only noted: Current does not change and nothing here starts the posted command.
void TRecordingEngine::PostCommand(const std::string& ClassName)
{
  Calls.push_back("Post " + ClassName);
  Posted = ClassName;
}

void TRecordingEngine::ClearPostedCommand()
{
  Posted.clear();
}

void TRecordingEngine::FinishCommand()
{
  Calls.push_back("Finish");
  FFinished = true;
  AutoActive = false;
}

// Unlike FinishCommand, this leaves AutoActive as it is.
void TRecordingEngine::CancelCommand()
{
  Calls.push_back("Cancel");
  FFinished = FCancelled = true;
}

void TRecordingEngine::RunCommandNow(const std::string& ClassName)
{
  Calls.push_back("Run " + ClassName);
}

bool TRecordingEngine::OpenFragment(const std::string& FileName)
{
  Calls.push_back("Open " + FileName);
  return OpenResult;
}

// Key is left unchanged. Key 27 with shift state 0 is logged as "KeyDown 27 0".
void TRecordingEngine::KeyDown(int& Key, TShiftState Shift)
{
  Calls.push_back("KeyDown " + std::to_string(Key) + " " + std::to_string(Shift));
}

void TRecordingEngine::KeyUp(int& Key, TShiftState)
{
  Calls.push_back("KeyUp " + std::to_string(Key));
}

void TRecordingEngine::SetPickMode(TPickModeProc Proc, int Number)
{
  PickMode = std::move(Proc);
  PickNumber = Number;
}

void TRecordingEngine::ClearPickMode()
{
  PickMode = nullptr;
  PickNumber = 0;
}

void TRecordingEngine::RunAutoCommand(int Tool)
{
  AutoExists = AutoActive = true;
  AutoTool = Tool;
}

// The holder returned is the one kept in Items, so a test that looks it up by caption acts on the
// view's own button.
std::shared_ptr<TDynButtonHolder> TFakeParams::Add(const std::string& Kind, const std::string& Caption)
{
  auto b = std::make_shared<TDynButtonHolder>();
  b->SetHint(Caption);
  if (Kind == "check")
    b->SetToggle(true);
  Items.emplace_back(Caption, b);
  Order.push_back(Kind + ":" + Caption);
  return b;
}

std::shared_ptr<IDynSeparator> TFakeParams::AddSeparator()
{
  Order.push_back("panel-separator");
  return std::make_shared<TDynSeparatorHolder>();
}

std::shared_ptr<IDynSeparator> TFakeParams::AddMenuSeparator(bool Strong)
{
  Order.push_back(Strong ? "strong-separator" : "separator");
  return std::make_shared<TDynSeparatorHolder>();
}

std::shared_ptr<IDynButton> TFakeParams::AddMenuItemFor(const std::shared_ptr<IDynButton>& Button)
{
  // The prefix keeps the mirror apart from its button when looked up by caption. The hint is read
  // now, so changing it later does not rename the entry.
  std::shared_ptr<IDynButton> item = IDynParameters::AddMenuItemFor(Button);
  Order.push_back("mirror:" + Button->GetHint());
  Items.emplace_back("mirror:" + Button->GetHint(), item);
  return item;
}

std::shared_ptr<IDynButton> TFakeParams::Item(const std::string& Caption) const
{
  for (const auto& [c, b] : Items)
    if (c == Caption)
      return b;
  return nullptr;
}

bool TFakeFileRunner::Run(TFileDialogRun& Run)
{
  // Stored before the answer is filled in, so Runs shows the request as it was made.
  Runs.push_back(Run);
  // An empty queue and a null answer both mean a cancelled dialog and leave Run untouched; the
  // null answer is used up.
  if (Answers.empty() || !Answers.front()) {
    if (!Answers.empty())
      Answers.pop_front();
    return false;
  }
  Run.FileName = Answers.front()->first;
  Run.Files = {Run.FileName};
  Run.FilterIndex = Answers.front()->second;
  Answers.pop_front();
  return true;
}

void TViewTestBase::MakeEnvironment()
{
  // The process id and this counter keep folders apart between parallel runs and between tests of
  // one run.
  static std::atomic<int> n{0};
  Folder = std::filesystem::temp_directory_path() /
           ("kd_child2d_" + std::to_string(getpid()) + "_" + std::to_string(++n));
  std::filesystem::remove_all(Folder);
  std::filesystem::create_directories(Folder / "autosave");
  Params = std::make_unique<TMvrParams>("", false);
  Params->Paths().TEMP.SetPath((Folder / "autosave/").string());
  // Appending an empty name gives the path a trailing separator.
  Params->Paths().LDW.SetPath((Folder / "").string());
  Params->Drafting().ZoomFactor = 1.4;
  SetMvrParams(Params.get());
  Answers = std::make_unique<TDialogAnswerer>();
  ClearDialogProperties();
  PreviousRunner = SetFileDialogRunner(&Files);
  Editor = std::make_unique<T2DEditor>(TestDraftServices());
  Editor->Engine = &Engine;
  Scope = std::make_unique<TEditorScope>(Editor->Context);
  Host = std::make_shared<TFakeHost>();
}

void TViewTestBase::DropEnvironment()
{
  // Undone in reverse order: the scope refers to the editor's context, and the global settings
  // pointer is cleared before Params is freed.
  Scope.reset();
  Editor.reset();
  SetFileDialogRunner(PreviousRunner);
  ClearDialogProperties();
  Answers.reset();
  SetMvrParams(nullptr);
  Params.reset();
  std::error_code ec;
  // With the error code, a failed removal does not throw.
  std::filesystem::remove_all(Folder, ec);
}

TOblBufer& TViewTestBase::Layer() const
{
  return *FixtureView().OknObl().TekBufer();
}

TOblBufer* TViewTestBase::AddLayerWithLine(const std::string& Name)
{
  TOblWid& view = *FixtureView().OknObl().TekView();
  TOblBufer* layer = view.AddS(view.Count(), Name, true);
  // Refreshes the list of layers after one was added.
  view.FillOblSloi();
  TLinSpec s;
  s.Seg = {{0, 0}, {5, 5}};
  TNotDrawGuard quiet;
  AddLin(*layer, s);
  return layer;
}

TElement* TViewTestBase::AddLine(const Pnt& A, const Pnt& B)
{
  TLinSpec s;
  s.Seg = {A, B};
  TNotDrawGuard quiet;
  AddLin(Layer(), s);
  return Layer().Items(Layer().Count() - 1);
}

TElement* TViewTestBase::AddTextAt(const Pnt& P, const std::string& Text)
{
  TTextSpec s;
  s.Start = P;
  s.Text = Text;
  TNotDrawGuard quiet;
  AddText(Layer(), s);
  return Layer().Items(Layer().Count() - 1);
}

void TViewTestBase::PlainView()
{
  TEditorContext& c = Editor->Context;
  c.PixPerMmX = c.PixPerMmY = 1;
  c.Xokno = c.Yokno = 0;
  c.KFokno = 1;
  c.Drafting.MstbTek = 1;
  c.UpdateWorldWindow();
  // Saved last, so that the view keeps the values set above; Pixel loads them from there.
  c.SaveParamCanvas(FixtureView().ParamCanvas());
}

TCanvasPoint TViewTestBase::Pixel(const Pnt& P) const
{
  TEditorScope scope(Editor->Context);
  Editor->Context.LoadParamCanvas(FixtureView().ParamCanvas());
  if (const IDraftCanvas* canvas = FixtureView().ViewCanvas())
    Editor->Context.PaintBottom = canvas->Height() - 1;
  int x = 0, y = 0;
  WorldToScreen(P.xp, P.yp, x, y);
  return {x, y};
}
