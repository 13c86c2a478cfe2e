/*
 * Supplies what commands share: the Finish and Cancel controls, prompts, Escape, the saved
 * sub-command and access to counters kept in the engine. Settings are loaded first, then
 * AfterCreate builds the controls and shows a prompt; later mouse clicks go through DoMouseDown,
 * which repeats the prompt and refreshes the buttons. Clicks on the controls find the current
 * command through the engine, since a command can be freed by its own cancelling.
 */
#include "draftcmds/engine/Command.h"

#include "draft2d/editor/Editor2D.h"
#include "draft2d/editor/Selection.h"
#include "draft2d/editor/SnapPoints.h"
#include "draft2d/editor/View2D.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/ShapeList.h"
#include "draftcmds/engine/Engine.h"
#include "services/Localization.h"
#include "services/XmlValues.h"
#include "settings/MainForm.h"

namespace {

// The click handlers of the standard controls run through the engine, never through
// the command that made them: it may be gone by the time a click arrives.
void OnClick(const std::shared_ptr<IDynButton>& Button, std::function<void()> Click)
{
  if (Button)
    Button->SetOnChange([Click = std::move(Click)](IDynControl*) { Click(); });
}

} // namespace

TcmCommand::TcmCommand(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams)
    : FParams(std::move(AParams)), FEngine(Engine)
{
}

bool TcmCommand::IsDefault() const
{
  // The constructor leaves FClassName empty, so the answer means something only once the name has
  // been set, not in a descendant's constructor.
  return FClassName == CmdClass::Default;
}

void TcmCommand::GetPrompt(std::string& Text)
{
  Text.clear();
  SetCurN(CursorPoint);
}

void TcmCommand::SetCurN(int Kind)
{
  FCursor = Kind;
  if (I2DView* w = FEngine.Window())
    w->SetTekCursor(Kind);
}

int TcmCommand::CountSpl() const
{
  return FEngine.CountSpl;
}

void TcmCommand::SetCountSpl(int Value)
{
  FEngine.CountSpl = Value;
}

int TcmCommand::TekCount() const
{
  return FEngine.TekCount;
}

void TcmCommand::SetTekCount(int Value)
{
  FEngine.TekCount = Value;
}

bool TcmCommand::FirstPoint() const
{
  return FEngine.FirstPoint;
}

void TcmCommand::SetFirstPoint(bool Value)
{
  FEngine.FirstPoint = Value;
}

void TcmCommand::Hint(const std::string& Text, TInfoMessageKind Kind)
{
  if (IMainForm* host = FEngine.Host())
    host->ShowHint(Text, Kind);
}

void TcmCommand::Error(const std::string& Text)
{
  // The error state goes up before the text: DoMouseDown checks it and then leaves the message
  // standing instead of writing the prompt over it.
  FEngine.SetErrorHintState(true);
  Hint(Text, imkError);
}

void TcmCommand::UpdateHint()
{
  FEngine.SetCommandStep(FEngine.CommandStep());
}

IDynParameters& TcmCommand::Panel() const
{
  // The Add helpers come through here, so a command without a panel throws in AfterCreate rather
  // than following a null pointer. TcmCommandRunOnce replaces that AfterCreate and so needs no
  // panel.
  if (!FParams)
    throw EDraftCommandError(TranslateText("Не найдена фабрика параметров"));
  return *FParams;
}

std::shared_ptr<IDynButton> TcmCommand::AddButton(const std::string& Caption)
{
  return Panel().AddButton(Caption);
}

std::shared_ptr<IDynButton> TcmCommand::AddTextButton(const std::string& Caption)
{
  return Panel().AddTextButton(Caption);
}

std::shared_ptr<IDynFloat> TcmCommand::AddFloat(const std::string& Caption)
{
  return Panel().AddFloat(Caption);
}

std::shared_ptr<IDynInteger> TcmCommand::AddInteger(const std::string& Caption)
{
  return Panel().AddInteger(Caption);
}

std::shared_ptr<IDynSeparator> TcmCommand::AddSeparator()
{
  return Panel().AddSeparator();
}

void TcmCommand::SetOkEnabled(bool Value)
{
  // The default command has no Finish button or menu item, so both pointers may be null.
  if (ButtonOk)
    ButtonOk->SetEnabled(Value);
  if (ButtonOkContext)
    ButtonOkContext->SetEnabled(Value);
}

void TcmCommand::PostDefault()
{
  FEngine.PostCommand(CmdClass::Default);
}

void TcmCommand::PostSelf()
{
  FEngine.PostCommand(FClassName);
}

void TcmCommand::RefreshAtCursor()
{
  I2DView* w = FEngine.Window();
  if (!w)
    return;
  const TCanvasPoint p = w->MouseMoveCoord();
  // No position yet: the window has never seen the mouse.
  if (p.x == 0 && p.y == 0)
    return;
  // The two moves straddle the last position: from (200, 150) they go to (200, 149) and (200,
  // 151), so neither repeats the old point.
  w->PaintBoxMouseMove(0, p.x, p.y - 1);
  w->PaintBoxMouseMove(0, p.x, p.y + 1);
}

void TcmCommand::AfterCreate()
{
  TCommandEngine& engine = FEngine;
  IDynParameters& panel = Panel();
  const bool d = IsDefault();
  if (!d) {
    Separator1 = AddSeparator();
    ButtonOk = AddTextButton(TranslateText("Закончить"));
    ButtonOk->SetImageIndex(265);
    ButtonOk->SetEnabled(false);
    OnClick(ButtonOk, [&engine] {
      if (TcmCommand* c = engine.CurrentCommand()) {
        // CmdFinish is raised before the step so that the step already sees it.
        c->CmdFinish = true;
        engine.RunCommandStep(false);
      }
    });
  }
  ButtonCancel = AddTextButton(TranslateText("Отмена"));
  ButtonCancel->SetImageIndex(266);
  ButtonCancel->SetEnabled(!d);
  OnClick(ButtonCancel, [&engine] { engine.CancelCommand(); });
  if (!d) {
    ButtonCancelUnSelectContext = panel.AddMenuItem(TranslateText("Отменить команду и выделение"));
    ButtonCancelUnSelectContext->SetEnabled(true);
    OnClick(ButtonCancelUnSelectContext, [&engine] {
      engine.CancelCommand();
      engine.ResetSelectionMode();
    });
  }
  ButtonCancelContext = panel.AddMenuItemFor(ButtonCancel);
  if (!d)
    ButtonOkContext = panel.AddMenuItemFor(ButtonOk);
  // A descendant that installs a pick mode after calling this base still gets its first prompt
  // shown here; a pick mode already in force suppresses it.
  if (FEngine.PickMode() == 0) {
    std::string text;
    GetPrompt(text);
    Hint(text, imkInfo);
  }
}

void TcmCommand::BeforeDestroy()
{
  // The window takes its element counts anew after every mouse down, which is where a
  // command ends; nothing is cached here.
}

void TcmCommand::UpdateCtrls()
{
  // Without a Cancel button the controls have not been built, and there is nothing to update.
  if (!ButtonCancel)
    return;
  if (IsDefault()) {
    ButtonCancel->SetEnabled(FEngine.Editor2D().Model.ShapeList2D->Count() > 0);
  } else {
    ButtonCancel->SetEnabled(true);
    if (ButtonCancelUnSelectContext) {
      const TDraftModel& m = FEngine.Editor2D().Model;
      // The order of the tests matters: OknTek may be null and is checked before it is asked about
      // the selection.
      ButtonCancelUnSelectContext->SetEnabled(m.OblSelect.Count() > 0 && m.OknTek && m.OknTek->EsOblSelect());
    }
  }
  if (ButtonCancelContext)
    ButtonCancelContext->SetEnabled(ButtonCancel->GetEnabled());
}

void TcmCommand::DoMouseDown()
{
  const bool autoActive = FEngine.AutoCommandActive();
  if (!FEngine.ErrorHintShown() && FEngine.PickMode() == 0 && !autoActive) {
    std::string text;
    GetPrompt(text);
    Hint(text, imkInfo);
  }
  UpdateCtrls();
}

void TcmCommand::KeyDown(int& Key, TShiftState Shift)
{
  (void)Shift;
  if (Key != 27)
    return;
  Key = 0;
  // The engine may free this command below: only the engine is used after it.
  TCommandEngine& engine = FEngine;
  const bool wasDefault = IsDefault();
  engine.CancelCommand();
  engine.Editor2D().Model.ShapeList2D->Cleer();
  if (wasDefault)
    engine.ResetSelectionMode();
}

void TcmCommand::SaveTo(pugi::xml_node Node)
{
  WriteXmlInteger(Node, "SubCommand", FSubCommand);
}

void TcmCommand::LoadFrom(const pugi::xml_node& Node)
{
  int v = ReadXmlInteger(Node, "SubCommand", 0);
  // A hand-edited file may hold a number no sub-command has: taken as missing.
  if (v < 0 || v > 255)
    v = 0;
  // A stored 300 has become 0 by now, and 0 is followed by a second call with 1. An override of
  // SetSubCommand therefore sees 0 first and then 1, and must accept both.
  SetSubCommand(static_cast<uint8_t>(v));
  if (v == 0)
    SetSubCommand(1);
}

void TcmDefault::GetPrompt(std::string& Text)
{
  TcmCommand::GetPrompt(Text);
  // Must follow the base call, which sets the point cursor and empties the text; with no edit
  // points shown the text stays empty.
  SetCurN(CursorPick);
  if (Engine().Editor2D().Model.ShapeList2D->Count() > 0)
    Text = TranslateText("Укажите точку элемента для редактирования");
}
