/*
 * Turns view events into steps of one current command and replaces that command when its flags say
 * it is done. An event enters through a method that opens a TEventScope, goes to FCurrent, and
 * RunCommandStep then reads CmdCancel, CmdRepeat and CmdFinish to restart, fall back to the
 * default or advance the step. An active automatic sub-command takes the step first, then a pick
 * mode, then the command itself; SetCommandStep chooses the prompt in the same order. Replaced
 * commands move to FFreed, because their own methods may still be on the call stack. Without a
 * current view most entry points return without doing anything.
 */
#include "draftcmds/engine/Engine.h"

#include "draft2d/editor/Editor2D.h"
#include "draft2d/editor/Selection.h"
#include "draft2d/editor/SnapPoints.h"
#include "draft2d/editor/View2D.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/ShapeList.h"
#include "draftcmds/engine/AutoCommand.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/engine/ExtClipboard.h"
#include "draftcmds/engine/PasteCommands.h"
#include "services/Localization.h"
#include "settings/ActionDataStorage.h"
#include "settings/MainForm.h"

#include <algorithm>
#include <array>


namespace {

// The commands that work on the selection as it is, and the paste commands whose
// selection holds what they paste.
constexpr std::array KeepSelection{
    "TscmClipboardCut",     "TscmClipboardCopy",    "TscmFragmentSaveBLF",   "TscmDeleteSelected",
    "TscmBlockAdd",         "TscmBlockSelectByName", "TscmFragmentSave",     "TcmEditPovorotOs",
    "TcmOperPovorotSdvig",  "TcmOperSloyRassloenie", "TcmOperPovorotTochka", "TcmOperSimmetr",
    "TcmOperCopyOnLine",    "TcmOperCopyOnCircle",  "TcmOperCopyOnPoint",    "TcmOperCopyOnGrid",
    "TcmDefault",           "TcmOformTable"};
constexpr std::array PasteCommands{"TscmClipboardPaste", "TscmFragmentPasteNoExec", "TscmSheetPaste",
                                   "TscmFragmentPaste", "TscmImportSVG"};

template <std::size_t N>
bool In(const std::array<const char*, N>& List, const std::string& Name)
{
  // Name is a std::string, so this compares text, not the addresses of the literals.
  return std::any_of(List.begin(), List.end(), [&](const char* n) { return Name == n; });
}

} // namespace

TCommandEngine::TCommandEngine(T2DEditor& Editor) : FEditor(Editor)
{
  Register<TcmDefault>(CmdClass::Default);
  RegisterEditCommands(*this);
  RegisterPasteCommands(*this);
  // The editor sees the engine once the classes above are registered, so a call arriving through
  // the editor can already make them.
  FEditor.Engine = this;
}

TCommandEngine::~TCommandEngine()
{
  // Another engine may have installed itself into the same editor since; its pointer must survive
  // this destructor.
  if (FEditor.Engine == this)
    FEditor.Engine = nullptr;
}

void TCommandEngine::RegisterClass(const std::string& ClassName, TCommandFactory Factory)
{
  // A second registration under the same name replaces the first, so a later caller can override a
  // built-in class.
  FClasses[ClassName] = std::move(Factory);
}

I2DView* TCommandEngine::Window() const
{
  return FEditor.Child2DTek;
}

TExtClipboard& TCommandEngine::ExtClipboard()
{
  if (!FExtClipboard)
    FExtClipboard = std::make_unique<TExtClipboard>(FEditor);
  return *FExtClipboard;
}

IMainForm* TCommandEngine::Host() const
{
  return FEditor.Child2DTek ? &FEditor.Child2DTek->MainForm() : nullptr;
}

void TCommandEngine::ShowHint(const std::string& Text, TInfoMessageKind Kind) const
{
  if (IMainForm* host = Host())
    host->ShowHint(Text, Kind);
}

int TCommandEngine::PickMode() const
{
  return FEditor.Context.PickMode;
}

// Returns null for an unregistered name and leaves the reaction to the caller; SetCurrentCommand
// and RunCommandNow both throw. The class name is stored after the factory returns, so it is set
// by the time AfterCreate and the settings code need it, but not yet in the command's constructor.
std::unique_ptr<TcmCommand> TCommandEngine::Make(const std::string& ClassName, std::shared_ptr<IDynParameters> Params)
{
  const auto it = FClasses.find(ClassName);
  if (it == FClasses.end())
    return nullptr;
  std::unique_ptr<TcmCommand> c = it->second(*this, std::move(Params));
  if (c)
    c->FClassName = ClassName;
  return c;
}

TcmCommand* TCommandEngine::GetCurrentCommand()
{
  // Asking for the current command can create one. Code that must only look reads FCurrent
  // instead, as Finished and SubCommand do.
  if (!FCurrent && Window())
    SetCurrentCommand(CmdClass::Default);
  return FCurrent.get();
}

std::string TCommandEngine::CurrentCommandClass() const
{
  // The window asks before any command was made: what will be made is the default.
  return FCurrent ? FCurrent->ClassName() : std::string(CmdClass::Default);
}

// Even a query such as AutoCommandActive creates the window's object here, which is why FAuto is
// mutable and the engine is passed on through a const_cast. The reference into the map stays valid
// while the object is constructed, since std::map does not move its nodes on insertion.
TAutoCommand* TCommandEngine::GetAutoCommand() const
{
  I2DView* w = Window();
  if (!w)
    return nullptr;
  std::unique_ptr<TAutoCommand>& a = FAuto[w->UID()];
  if (!a)
    a = std::make_unique<TAutoCommand>(const_cast<TCommandEngine&>(*this));
  return a.get();
}

void TCommandEngine::CreateAutoCommand()
{
  GetAutoCommand();
}

bool TCommandEngine::AutoCommandActive() const
{
  const TAutoCommand* a = GetAutoCommand();
  return a && a->Active();
}

int TCommandEngine::AutoToolIndex() const
{
  const TAutoCommand* a = GetAutoCommand();
  return a ? a->AwtonomIndex() : 0;
}

void TCommandEngine::RunAutoCommand(int Tool)
{
  CreateAutoCommand();
  // The tool number is narrowed to eight bits, so callers must keep it within 0 to 255.
  if (TAutoCommand* a = GetAutoCommand())
    a->RunCommand(static_cast<uint8_t>(Tool));
}

void TCommandEngine::DeactivateAutoCommand()
{
  if (TAutoCommand* a = GetAutoCommand())
    a->FActive = false;
}

// Takes the current command out of service without destroying it. Settings are saved first and
// BeforeDestroy runs while the command is still current; after that FCurrent is empty.
void TCommandEngine::FreeCurrent(bool Save)
{
  if (!FCurrent)
    return;
  if (Save)
    if (IMainForm* host = Host())
      if (TActionDataStorage* storage = host->GetDataStorage())
        SaveCommandSettings(*storage, *FCurrent);
  FCurrent->BeforeDestroy();
  // FCurrent is null from here on, so during the host's refresh below CurrentCommandClass already
  // answers with the default class.
  std::unique_ptr<TcmCommand> old = std::move(FCurrent);
  // What the destructor of a command does; the object itself waits for the event's end.
  ShowHint({}, imkInfo);
  FEditor.Context.PickMode = 0;
  if (IMainForm* host = Host())
    host->UpdateControls();
  // TEventScope clears this list when the outermost engine call returns. Destroying the command
  // here could pull it from under a method of its own that led to this call.
  FFreed.push_back(std::move(old));
}

// Replaces the current command: the old one is freed, the new one made, given its stored settings
// and then told AfterCreate. If the name is unknown the old command is already gone when the
// exception leaves, and the next GetCurrentCommand makes the default one.
void TCommandEngine::SetCurrentCommand(const std::string& ClassName)
{
  I2DView* w = Window();
  if (!w)
    return;
  TEventScope scope(*this);
  if (IMainForm* host = Host())
    host->UpdateControls();
  std::shared_ptr<IDynParameters> params = w->Params();
  // Brackets the whole exchange in one parameter update, closed on an exception as well. It is
  // declared after params and so destroyed before it, which keeps the pointer valid for EndUpdate.
  struct TUpdate {
    IDynParameters* P;
    explicit TUpdate(IDynParameters* p) : P(p)
    {
      if (P)
        P->BeginUpdate();
    }
    ~TUpdate()
    {
      if (P)
        P->EndUpdate();
    }
  } update(params.get());
  // Saving comes before the load below, so a command restarted under its own name gets back the
  // values it has just stored.
  FreeCurrent(true);
  if (!ClassName.empty()) {
    FCurrent = Make(ClassName, params);
    if (FCurrent) {
      if (IMainForm* host = Host())
        if (TActionDataStorage* storage = host->GetDataStorage())
          LoadCommandSettings(*storage, *FCurrent);
      // Must follow the loading of settings, so that the command's start-up work sees the stored
      // values. It may finish the command at once; StartCommand and SwitchCommand check for that.
      FCurrent->AfterCreate();
      if (I2DView* cw = Window())
        cw->UpdatePopupItems();
    }
  } else {
    // With no automatic sub-command active, the prompt set by this call asks for the current
    // command and so creates the default one. FCurrent is then filled again before the check
    // below.
    ClearPickMode();
  }
  if (!FCurrent)
    throw EDraftCommandError(TranslateText("Класс текущей команды = Nil"));
}

// Starts a command from a clean state: pick mode, step, error state, pending message and snap
// point are reset before the class is made. SwitchCommand is the variant that leaves the selection
// and the snaps alone.
void TCommandEngine::StartCommand(const std::string& ClassName)
{
  I2DView* w = Window();
  if (!w)
    return;
  TEventScope scope(*this);
  TEditorContext& c = FEditor.Context;
  TDraftModel& m = FEditor.Model;
  // The model may still point at another view's object; the canvas parameters and the active
  // object are switched to this view before anything below uses them.
  if (m.OknTek != &w->OknObl()) {
    c.LoadParamCanvas(w->ParamCanvas());
    w->OknObl().Activate();
  }
  ShowHint({}, imkInfo);
  c.StepClick = false;
  FEditor.Select2D.SetSelectType(stNil);
  m.ShapeList2D->Cleer();
  c.PickMode = 0;
  // SetCommandStep would create a default command just to show its prompt when there is none, so
  // in that case the number is set directly.
  if (FCurrent)
    SetCommandStep(1);
  else
    FCommandStep = 1;
  CountSpl = 0;
  c.StepClick = false;
  c.OrthoSnapped = false;
  FEditor.AutoBindingEnabled = false;
  SetErrorHintState(false);
  c.PendingMessage.clear();
  c.Dim.DimValueKept = false;
  // A construction of the dimension commands never outlives the command that began it.
  c.Dim.DimConstruction = false;
  CurSizeAssigned = false;
  w->Snaps().SbrosPoint();
  if (m.OblSelect.Count() > 0)
    CollectSelect(FEditor);
  SetCurrentCommand(ClassName);
  // The command may have done all its work in AfterCreate, or left a message because it could not
  // start. Either way the default takes over. FCurrent cannot be null here, as SetCurrentCommand
  // throws in that case.
  if (FCurrent->CmdFinish || !c.PendingMessage.empty())
    SetCurrentCommand(CmdClass::Default);
  // Runs after the possible fallback, so the selection rules are those of the command that really
  // stays current.
  PrepareSelection();
  if (IMainForm* host = Host())
    host->UpdateControls();
}

void TCommandEngine::SwitchCommand(const std::string& ClassName)
{
  if (!Window())
    return;
  TEventScope scope(*this);
  TEditorContext& c = FEditor.Context;
  if (FEditor.Model.OblSelect.Count() > 0)
    CollectSelect(FEditor);
  // FreeCurrent inside this call sets the pick mode to zero, so the step set below prompts for the
  // new command unless that command opened a pick mode itself.
  SetCurrentCommand(ClassName);
  c.StepClick = false;
  SetCommandStep(1);
  CountSpl = 0;
  if (FCurrent->CmdFinish || !c.PendingMessage.empty())
    SetCurrentCommand(CmdClass::Default);
}

void TCommandEngine::PostCommand(const std::string& ClassName)
{
  // There is one slot: posting twice before the host collects it keeps the later class.
  FPosted = ClassName;
  if (IMainForm* host = Host())
    host->StateChanged();
}

void TCommandEngine::StartPostedCommand()
{
  if (FPosted.empty())
    return;
  // The slot is emptied before the start, so a command that posts another class while starting
  // does not lose it. The explicit clear is needed because a moved-from string has no guaranteed
  // content.
  const std::string cls = std::move(FPosted);
  FPosted.clear();
  StartCommand(cls);
}

// Sorts commands into three groups. Those in KeepSelection leave everything as it is, paste
// commands run UnZaswetView but keep the selection, and all others also clear it. TcmOperSimmetr,
// for example, touches nothing, while TscmImportSVG skips only ClearSelect.
void TCommandEngine::PrepareSelection()
{
  TDraftModel& m = FEditor.Model;
  if (!m.OknTek || !FCurrent)
    return;
  const std::string& cls = FCurrent->ClassName();
  if (!In(KeepSelection, cls)) {
    UnZaswetView(FEditor);
    if (!In(PasteCommands, cls))
      ClearSelect();
  }
  I2DView* w = Window();
  const uint16_t layer = FEditor.Context.SloyTek;
  // The current layer may have no buffer yet; activation can supply it, so the pointer is read
  // again below and a missing one counts as zero elements.
  if (w && !m.OblSloi[layer])
    w->OknObl().Activate();
  LayerCountAtStart = m.OblSloi[layer] ? m.OblSloi[layer]->Count() : 0;
}

void TCommandEngine::ResetSelectionMode()
{
  I2DView* w = Window();
  if (!w)
    return;
  TEventScope scope(*this);
  UnZaswetView(FEditor);
  ClearSelect();
  RepaintChild2D(FEditor);
  FEditor.Select2D.SetSelectType(stSelectRect);
  w->UpdatePopupItems();
  if (IMainForm* host = Host())
    host->UpdateControls();
}

// The root is shared by all commands, while the node belongs to this class name. FClassName must
// therefore be set before the call.
void TCommandEngine::LoadCommandSettings(TActionDataStorage& Storage, TcmCommand& Command)
{
  Command.LoadFromRoot(Storage.GetRoot());
  if (pugi::xml_node node = Storage.NodeByName(Command.ClassName(), true))
    Command.LoadFrom(node);
}

void TCommandEngine::SaveCommandSettings(TActionDataStorage& Storage, TcmCommand& Command)
{
  Command.SaveToRoot(Storage.GetRoot());
  Command.SaveTo(Storage.NodeByName(Command.ClassName(), true));
}

void TCommandEngine::RunCommandStep(bool Draw)
{
  I2DView* w = Window();
  if (!w)
    return;
  TEventScope scope(*this);
  TcmCommand* cmd = GetCurrentCommand();
  if (!cmd)
    return;
  TEditorContext& c = FEditor.Context;
  if (TAutoCommand* a = GetAutoCommand(); a && a->Active()) {
    // If the sub-command ends during this call, the same event goes on to the pick mode or the
    // current command below.
    a->ComDrawProc(Draw);
    if (a->Active())
      return;
  }
  // The command may be replaced by what its steps start: read it anew each time.
  if (c.PickMode != 0) {
    const int mode = c.PickMode;
    // The procedure is copied because it may call SetPickMode, which would overwrite FPickModeProc
    // while it is running.
    const TPickModeProc proc = FPickModeProc;
    if (proc)
      proc(Draw);
    // A change from one pick mode to another, say 1 to 4, runs the new procedure at once. If the
    // mode stayed or dropped to zero and the command is finished, it is marked for repeat, so it
    // starts again instead of giving way to the default.
    if (c.PickMode != 0 && c.PickMode != mode) {
      const TPickModeProc next = FPickModeProc;
      if (next)
        next(true);
    } else if (FCurrent && FCurrent->CmdFinish) {
      FCurrent->CmdRepeat = true;
    }
  }
  // Also reached when the pick procedure has just cleared its mode, so the command continues
  // within the same event.
  if (c.PickMode == 0 && FCurrent)
    FCurrent->ComDrawProc(Draw);
  cmd = FCurrent.get();
  if (!cmd)
    return;
  const bool isDefault = cmd->ClassName() == CmdClass::Default;
  if (cmd->CmdFinish && !isDefault && FEditor.Model.OknTek && w->Snaps().AwtoZaxwat)
    FEditor.Model.OknTek->SoberiPnt();
  // Cancel wins over repeat and repeat over finish; CancelCommand relies on this, since a pick
  // mode may set CmdRepeat on the way. Without any flag, a click at step 1 leads to step 2, unless
  // an error hint is showing.
  if (cmd->CmdCancel) {
    StartCommand(CmdClass::Default);
  } else if (cmd->CmdRepeat) {
    if (!isDefault)
      StartCommand(cmd->ClassName());
  } else if (cmd->CmdFinish) {
    if (!isDefault)
      StartCommand(CmdClass::Default);
  } else if (!FErrorHintShown && c.StepClick) {
    SetCommandStep(FCommandStep + 1);
  }
  // Consumes the click, so one click cannot advance two steps.
  c.StepClick = false;
}

void TCommandEngine::CancelCommand()
{
  if (!Window())
    return;
  TEventScope scope(*this);
  if (TcmCommand* cmd = GetCurrentCommand()) {
    cmd->CmdFinish = true;
    cmd->CmdCancel = true;
  }
  RunCommandStep(false);
}

void TCommandEngine::FinishCommand()
{
  if (!Window())
    return;
  TEventScope scope(*this);
  if (TcmCommand* cmd = GetCurrentCommand()) {
    cmd->CmdRepeat = false;
    cmd->CmdFinish = true;
  }
  RunCommandStep(false);
}

// Runs a command beside the current one, which stays in place. Its whole work happens in
// AfterCreate, and no settings are loaded or saved for it.
void TCommandEngine::RunCommandNow(const std::string& ClassName)
{
  I2DView* w = Window();
  if (!w)
    return;
  TEventScope scope(*this);
  std::unique_ptr<TcmCommand> c = Make(ClassName, w->Params());
  if (!c)
    throw EDraftCommandError(TranslateText("Класс текущей команды = Nil"));
  c->AfterCreate();
  RepaintChild2D(FEditor);
  FFreed.push_back(std::move(c));
}

bool TCommandEngine::OpenFragment(const std::string& FileName)
{
  TEventScope scope(*this);
  TcmCommand* c = GetCurrentCommand();
  return c && c->OpenFile(FileName);
}

bool TCommandEngine::Finished() const
{
  return FCurrent && FCurrent->CmdFinish;
}

void TCommandEngine::SetFinished(bool Value)
{
  if (TcmCommand* c = GetCurrentCommand())
    c->CmdFinish = Value;
}

bool TCommandEngine::Cancelled() const
{
  return FCurrent && FCurrent->CmdCancel;
}

int TCommandEngine::SubCommand() const
{
  return FCurrent ? FCurrent->SubCommand() : 0;
}

void TCommandEngine::SetSubCommand(int Value)
{
  // Out-of-range values are clamped before narrowing: -5 becomes 0 and 300 becomes 255.
  if (TcmCommand* c = GetCurrentCommand())
    c->SetSubCommand(static_cast<uint8_t>(std::clamp(Value, 0, 255)));
}

bool TCommandEngine::FirstRun() const
{
  return FCurrent && FCurrent->CmdFirstRun;
}

void TCommandEngine::ClearFirstRun()
{
  if (FCurrent)
    FCurrent->CmdFirstRun = false;
}

void TCommandEngine::SetCommandStep(int Step)
{
  FCommandStep = Step;
  if (TAutoCommand* a = GetAutoCommand(); a && a->Active()) {
    if (FCurrent)
      if (const int k = a->PromptCursor())
        FCurrent->SetCurN(k);
    ShowHint(a->Prompt(Step), imkInfo);
  } else if (FEditor.Context.PickMode != 0) {
    TInfoMessageKind kind = imkInfo;
    const std::string text = GetPickModePrompt(kind);
    ShowHint(text, kind);
  } else if (TcmCommand* c = GetCurrentCommand()) {
    std::string text;
    c->GetPrompt(text);
    // The prompt may have started another command: show what is current now.
    ShowHint(text, FCurrent && FCurrent->GetPromptMtType() ? imkHint : imkInfo);
  }
  // A new prompt has replaced the error text, so clicks may advance the step again.
  FErrorHintShown = false;
}

// Besides returning the text, this may change the command's cursor. In mode 1 with sub-command 1,
// step 1 asks for the start of the diagonal and any other step for its end. Combinations not
// listed give an empty text, which clears the hint.
std::string TCommandEngine::GetPickModePrompt(TInfoMessageKind& Kind)
{
  Kind = imkInfo;
  const int sub = FCurrent ? FCurrent->SubCommand() : 0;
  const int step = FCommandStep;
  auto pick = [this](const char* Text) {
    if (FCurrent)
      FCurrent->SetCurN(CursorPick);
    return TranslateText(Text);
  };
  switch (FEditor.Context.PickMode) {
  case 1:
    if (sub == 1 || sub == 2)
      return TranslateText(step == 1 ? "Укажите начало диагонали окна" : "Укажите конец диагонали окна");
    if (sub == 3)
      return pick("Укажите элемент");
    if (sub == 4)
      return pick("Укажите штриховку");
    return {};
  case 2:
    Kind = imkHint;
    if (FCurrent)
      FCurrent->SetCurN(CursorPoint);
    return TranslateText("Укажите базовую точку фрагмента");
  case 3:
    if (sub == 1)
      return TranslateText("Укажите точку внутри контура");
    if (sub == 5)
      return pick("Укажите элемент для включения в контур");
    return {};
  case 4:
    return TranslateText(step == 1 ? "Укажите начало диагонали окна" : "Укажите конец диагонали окна");
  case 5:
    return pick("Укажите элемент для редактирования");
  case 10:
    return pick("Укажите размер для редактирования");
  case 11:
    switch (step) {
    case 1:
      return TranslateText("Укажите опорную точку для редактирования");
    case 2:
      return TranslateText("Укажите новое положение опорной точки");
    case 3:
      return TranslateText("Укажите положение размерной надписи");
    case 4:
      return TranslateText("Укажите направление полки");
    default:
      return {};
    }
  default:
    return {};
  }
}

void TCommandEngine::SetPickMode(TPickModeProc Proc, int Number)
{
  FPickModeProc = std::move(Proc);
  // Must be set before SetCommandStep, which picks the prompt by this number.
  FEditor.Context.PickMode = static_cast<uint8_t>(Number);
  SetCommandStep(1);
}

void TCommandEngine::ClearPickMode()
{
  ShowHint({}, imkInfo);
  FEditor.Context.StepClick = false;
  FEditor.Context.PickMode = 0;
  SetCommandStep(1);
}

void TCommandEngine::SetErrorHintState(bool Value)
{
  FErrorHintShown = Value;
  // Shows the text already on display again under another kind, so only its appearance changes.
  if (IMainForm* host = Host())
    host->ShowHint(host->GetHintText(), Value ? imkError : imkInfo);
}

void TCommandEngine::Error(const std::string& Text)
{
  if (TcmCommand* c = GetCurrentCommand())
    c->Error(Text);
}

void TCommandEngine::DoMouseDown()
{
  // Keeps the command alive until its handler returns, even if the handler starts another command;
  // the other input methods do the same.
  TEventScope scope(*this);
  if (TcmCommand* c = GetCurrentCommand())
    c->DoMouseDown();
}

void TCommandEngine::MouseMiddleButtonDown()
{
  TEventScope scope(*this);
  if (TcmCommand* c = GetCurrentCommand())
    c->MouseMiddleButtonDown();
}

void TCommandEngine::MouseMiddleButtonUp()
{
  TEventScope scope(*this);
  if (TcmCommand* c = GetCurrentCommand())
    c->MouseMiddleButtonUp();
}

void TCommandEngine::KeyDown(int& Key, TShiftState Shift)
{
  TEventScope scope(*this);
  if (TcmCommand* c = GetCurrentCommand())
    c->KeyDown(Key, Shift);
}

void TCommandEngine::KeyUp(int& Key, TShiftState Shift)
{
  TEventScope scope(*this);
  if (TcmCommand* c = GetCurrentCommand())
    c->KeyUp(Key, Shift);
}

void TCommandEngine::UpdateCtrls()
{
  // Reads FCurrent directly, so refreshing controls while a command is being replaced does not
  // create a default one.
  if (FCurrent)
    FCurrent->UpdateCtrls();
}
