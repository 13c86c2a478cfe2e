/*
 * Holds the panel side of the editing, transform, copy, construction-line and contour commands,
 * while the geometry is done by free procedures that receive the command object. Constructors make
 * the controls, LoadFrom fills them, and AfterCreate then settles the mode and may install a pick
 * mode that takes the steps before the command does. Button clicks and typed values return through
 * the engine to the current command; a typed value usually raises the shared StepClick flag, so
 * that the next step treats it as a click. Procedures and commands talk through CmdFinish,
 * CmdRepeat, StepClick and the command's public fields.
 */
#include "draftcmds/engine/EditCommands.h"

#include "draft2d/base/DraftElemList.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/editor/Selection.h"
#include "draft2d/editor/SnapPoints.h"
#include "draft2d/editor/View2D.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/ShapeList.h"
#include "draftcmds/contours/ContourSearch.h"
#include "draftcmds/contours/Hatching.h"
#include "draftcmds/contours/LineTypeChange.h"
#include "draftcmds/dimensions/DimensionEdit.h"
#include "draftcmds/edit/ConstructionLines.h"
#include "draftcmds/edit/CopySteps.h"
#include "draftcmds/edit/GripEdit.h"
#include "draftcmds/edit/StretchSteps.h"
#include "draftcmds/engine/Engine.h"
#include "draftcmds/signs/SignEdit.h"
#include "draftcmds/splines/SplineEdit.h"
#include "draftcmds/texts/TableCommand.h"
#include "draftcmds/texts/TextEdit.h"
#include "services/Localization.h"
#include "services/XmlValues.h"

#include <cmath>
#include <vector>

namespace {

// Panel handlers reach the command through the engine: the command that made the
// control may be gone when the click arrives.
template <class C, class F>
void OnChange(const std::shared_ptr<IDynControl>& Control, TCommandEngine& E, F Call)
{
  // The command is looked up when the event arrives, and the cast drops the event if a command of
  // another type is current by then. The handler keeps a reference to the engine, so the engine
  // must outlive the control.
  if (!Control)
    return;
  Control->SetOnChange([&E, Call](IDynControl*) {
    if (auto* c = dynamic_cast<C*>(E.CurrentCommand()))
      Call(*c);
  });
}

// Makes one panel button whose tag tells the click handler which mode it stands for. With Check it
// becomes a toggle that goes up and down by itself; without it the caller may join it to others
// with GroupButtons.
std::shared_ptr<IDynButton> ModeButton(TcmCommand& C, const char* Caption, int Image, int Tag, bool Check)
{
  std::shared_ptr<IDynButton> b = C.AddButton(TranslateText(Caption));
  b->SetImageIndex(Image);
  b->SetTag(Tag);
  if (Check)
    b->SetToggle(true);
  return b;
}

// Presses the button of Tag and releases the others of its group.
void PressInGroup(const std::vector<std::shared_ptr<IDynButton>>& Group, int Tag)
{
  // Tags are compared, not positions: tag 3 in a group tagged 1 to 4 presses the third button and
  // releases the other three. A tag that no button carries releases the whole group.
  for (const auto& b : Group)
    if (b)
      b->SetDown(b->GetTag() == Tag);
}

bool Typed(const std::shared_ptr<IDynNumEdit>& Field)
{
  // A field that was never created counts as not typed, so callers may test optional fields
  // without a null check.
  return Field && Field->HasValue();
}

void Enable(const std::shared_ptr<IDynNumEdit>& Field, bool Value)
{
  if (Field)
    Field->SetEnabled(Value);
}

// The base point of the selection comes first: pick mode 2.
void InstallBasePointPick(TcmCommand& C)
{
  // The handler captures the engine, not the command, so it holds no pointer to a command that may
  // already be gone. While mode 2 is in force PickMode() is not 0, which is how ValueTyped of the
  // move command knows that the base point is still awaited.
  TCommandEngine& e = C.Engine();
  e.SetPickMode([&e](bool Log) { BasePointPickProc(e, Log); }, 2);
}

std::string Prompt(TcmCommand& C, const char* Text, int Cursor)
{
  // Setting the cursor is a side effect that the GetPrompt overrides rely on: those that build
  // their text here need not call the base, which would ask for the point cursor.
  C.SetCurN(Cursor);
  return TranslateText(Text);
}

} // namespace

// --- element edits -------------------------------------------------------------------

TcmEditLine::TcmEditLine(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams)
    : TcmCommand(Engine, std::move(AParams))
{
  // The controls are made in the constructor because LoadFrom runs before AfterCreate and already
  // writes to EditLSm. Moving their creation to AfterCreate would leave LoadFrom with a null
  // button.
  EditL1 = ModeButton(*this, "Изменение длины", 229, 1, false);
  EditL2 = ModeButton(*this, "Симметричное изменение длины", 230, 2, false);
  EditL3 = ModeButton(*this, "Изменение угла наклона", 231, 3, false);
  EditL4 = ModeButton(*this, "Изменение длины и угла", 232, 4, false);
  EditL1->SetDown(true);
  Panel().GroupButtons({EditL1, EditL2, EditL3, EditL4});
  for (const auto& b : {EditL1, EditL2, EditL3, EditL4}) {
    // The tag is copied into the handler by value, so the handler does not depend on the loop
    // variable or keep the button alive through itself.
    const int tag = b->GetTag();
    OnChange<TcmEditLine>(b, Engine, [tag](TcmEditLine& c) { c.ModeClick(tag); });
  }
  Sep1 = AddSeparator();
  EditLSm = ModeButton(*this, "Редактировать смежные элементы", 233, 0, true);
  OnChange<TcmEditLine>(EditLSm, Engine, [](TcmEditLine& c) { c.SmezhnClick(); });
  Sep2 = AddSeparator();
  Length = AddFloat(TranslateText("&L"));
  Angle = AddFloat(TranslateText("&Fi"));
  OnChange<TcmEditLine>(Length, Engine, [](TcmEditLine& c) { c.ValueTyped(); });
  OnChange<TcmEditLine>(Angle, Engine, [](TcmEditLine& c) { c.ValueTyped(); });
  // The saved mode applies once the settings are read.
  FSubCommand = 0;
}

void TcmEditLine::EnableFields()
{
  // Modes 1 and 2 take a length only, mode 3 an angle only, and mode 4 both. In mode 3, for
  // example, the first test is false and the second true.
  Enable(Length, FSubCommand != 3);
  Enable(Angle, FSubCommand > 2);
}

void TcmEditLine::AfterCreate()
{
  TcmCommand::AfterCreate();
  // The constructor left 0 and the settings may hold any byte, so a value such as 7 becomes 1
  // here. The checked mode must be in place before the buttons and fields are set from it.
  if (FSubCommand < 1 || FSubCommand > 4)
    FSubCommand = 1;
  PressInGroup({EditL1, EditL2, EditL3, EditL4}, FSubCommand);
  SmezhnElem = EditLSm->GetDown();
  EnableFields();
}

void TcmEditLine::ModeClick(int Tag)
{
  // The group is pressed again even when the mode stays the same, so that a click on the current
  // mode's button cannot leave it released. In that case the step is not redrawn.
  PressInGroup({EditL1, EditL2, EditL3, EditL4}, Tag);
  if (Tag == FSubCommand)
    return;
  // The new mode is stored first because the fields, the prompt and the redraw that follow all
  // work from FSubCommand.
  FSubCommand = static_cast<uint8_t>(Tag);
  EnableFields();
  UpdateHint();
  ComDrawProc(true);
}

void TcmEditLine::ComDrawProc(bool Log)
{
  // The pattern of the edit commands: the base records Log, then a free procedure does the
  // geometry with the command as its parameter block, reading the mode and the typed values from
  // it.
  TcmCommand::ComDrawProc(Log);
  EditLineDrawProc(*this, Log);
}

void TcmEditLine::SmezhnClick()
{
  // The flag changes between the two calls. The first must still see the old value, because it
  // takes off the image that was drawn with it.
  ComDrawProc(false);
  SmezhnElem = EditLSm->GetDown();
  ComDrawProc(false);
}

void TcmEditLine::ValueTyped()
{
  // In mode 4 one value is not enough: a length of 500 alone returns here, and the angle typed
  // after it lets the step run. The other modes go on after any change.
  if (FSubCommand == 4 && !(Typed(Length) && Typed(Angle)))
    return;
  // The typed value stands in for a mouse click. Both flags have to be up before the step runs,
  // since it is this very step that should take the value and end the edit.
  Engine().Editor2D().Context.StepClick = true;
  CmdFinish = true;
  Engine().RunCommandStep(true);
}

void TcmEditLine::SaveTo(pugi::xml_node Node)
{
  TcmCommand::SaveTo(Node);
  XmlWriteBool(Node, "Smezhn_Elems", EditLSm->GetDown(), false);
}

void TcmEditLine::LoadFrom(const pugi::xml_node& Node)
{
  TcmCommand::LoadFrom(Node);
  // Only the button is set here; AfterCreate copies its state to SmezhnElem, the field that
  // SmezhnClick also keeps in step with the button.
  EditLSm->SetDown(XmlReadBool(Node, "Smezhn_Elems", false));
}

TcmEditCircle::TcmEditCircle(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams)
    : TcmCommand(Engine, std::move(AParams))
{
  OkrOsi = ModeButton(*this, "Построить оси", 205, 4, true);
  Sep1 = AddSeparator();
  OkrVnutrRezba = ModeButton(*this, "Построить внутреннюю резьбу", 204, 5, true);
  OkrNarRezba = ModeButton(*this, "Построить наружную резьбу", 203, 6, true);
  for (const auto& b : {OkrOsi, OkrVnutrRezba, OkrNarRezba}) {
    const int tag = b->GetTag();
    OnChange<TcmEditCircle>(b, Engine, [tag](TcmEditCircle& c) { c.ThreadClick(tag); });
  }
  Sep2 = AddSeparator();
  Diametr = AddFloat(TranslateText("&D"));
  Dx = AddFloat(TranslateText("D&x"));
  Dy = AddFloat(TranslateText("D&y"));
  // The fields stay disabled until AfterCreate knows which grip was taken.
  for (const auto& f : {Diametr, Dx, Dy}) {
    f->SetEnabled(false);
    OnChange<TcmEditCircle>(f, Engine, [](TcmEditCircle& c) { c.ValueTyped(); });
  }
}

void TcmEditCircle::AfterCreate()
{
  TcmCommand::AfterCreate();
  // Grip 1 is the centre, which is moved by two offsets; on the other grips the diameter is
  // edited. The grip is read once, so the choice of fields holds for the whole command.
  const bool centre = Engine().Editor2D().Model.ShapeList2D->nom == 1;
  Enable(Diametr, !centre);
  Enable(Dx, centre);
  Enable(Dy, centre);
  ThreadClick(4);
}

void TcmEditCircle::ComDrawProc(bool Log)
{
  TcmCommand::ComDrawProc(Log);
  EditCircleDrawProc(*this, Log);
}

void TcmEditCircle::ThreadClick(int Tag)
{
  // The two thread buttons are separate toggles, so that a second press can switch a thread off,
  // and are made exclusive by hand. With the inner thread on, RezbaOkr is 2; pressing the outer
  // one makes it 1 and releases the inner button; pressing the outer one again gives 0. Tag 4, the
  // axes, leaves a chosen thread alone.
  if (Tag == 5) {
    RezbaOkr = OkrVnutrRezba->GetDown() ? 2 : 0;
    OkrNarRezba->SetDown(false);
  } else if (Tag == 6) {
    RezbaOkr = OkrNarRezba->GetDown() ? 1 : 0;
    OkrVnutrRezba->SetDown(false);
  } else if (!OkrVnutrRezba->GetDown() && !OkrNarRezba->GetDown()) {
    RezbaOkr = 0;
  }
}

void TcmEditCircle::ValueTyped()
{
  // A diameter is enough by itself, while an offset waits for its partner: Dx without Dy returns
  // here.
  if (!Typed(Diametr) && !(Typed(Dx) && Typed(Dy)))
    return;
  Engine().Editor2D().Context.StepClick = true;
  CmdFinish = true;
  // The step is called directly with the click flag and CmdFinish already raised, so the value is
  // applied before the default command is posted.
  ComDrawProc(true);
  PostDefault();
}

TcmEditDug::TcmEditDug(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams)
    : TcmCommand(Engine, std::move(AParams))
{
  EditDug1 = ModeButton(*this, "Редактирование радиуса", 234, 1, true);
  EditDug2 = ModeButton(*this, "Редактирование угла", 235, 2, true);
  EditDug3 = ModeButton(*this, "Симметричное редактирование угла", 236, 3, true);
  Sep1 = AddSeparator();
  EditDugSm = ModeButton(*this, "Редактировать смежные элементы", 237, 4, true);
  for (const auto& b : {EditDug1, EditDug2, EditDug3, EditDugSm}) {
    // The radius and angle modes depend on the grip and stay disabled until ApplyEnablingRule has
    // seen it. The button for adjacent elements applies to any grip and is left enabled.
    const int tag = b->GetTag();
    if (tag != 4)
      b->SetEnabled(false);
    OnChange<TcmEditDug>(b, Engine, [tag](TcmEditDug& c) { c.ModeClick(tag); });
  }
  Sep2 = AddSeparator();
  Dx = AddFloat(TranslateText("D&x"));
  Dy = AddFloat(TranslateText("D&y"));
  Radius = AddFloat(TranslateText("&R"));
  Angle = AddFloat(TranslateText("&Fi"));
  for (const auto& f : {Dx, Dy, Radius, Angle})
    OnChange<TcmEditDug>(f, Engine, [](TcmEditDug& c) { c.ValueTyped(); });
}

void TcmEditDug::ApplyEnablingRule()
{
  // The mode follows from the grip and the pressed buttons, so a loaded FSubCommand does not
  // survive this call. Grip 1 takes offsets, 2 and 3 are the ends and 4 is the middle. On grip 2
  // with the third button down the mode becomes 3 and only the angle field is enabled; on grip 4
  // with the first button up it stays 0, yet the radius can still be typed.
  const int grip = Engine().Editor2D().Model.ShapeList2D->nom;
  const bool end = grip == 2 || grip == 3;
  const bool middle = grip == 4;
  FSubCommand = 0;
  if (end && EditDug2->GetDown())
    FSubCommand = 2;
  if (end && EditDug3->GetDown())
    FSubCommand = 3;
  if (middle && EditDug1->GetDown())
    FSubCommand = 1;
  EditDug1->SetEnabled(middle);
  EditDug2->SetEnabled(end);
  EditDug3->SetEnabled(end);
  Enable(Dx, FSubCommand == 0 && grip == 1);
  Enable(Dy, FSubCommand == 0 && grip == 1);
  Enable(Radius, FSubCommand == 1 || (FSubCommand == 0 && middle));
  Enable(Angle, FSubCommand > 1);
}

void TcmEditDug::AfterCreate()
{
  TcmCommand::AfterCreate();
  // LoadFrom left the saved states in FSaved, and they reach the buttons only here. If the file
  // has both angle modes on, the second button wins and the third stays up, which keeps the rule
  // that ModeClick enforces. The buttons must be set before the enabling rule reads them.
  EditDug1->SetDown(FSaved[0]);
  EditDug2->SetDown(FSaved[1]);
  EditDug3->SetDown(FSaved[2] && !FSaved[1]);
  EditDugSm->SetDown(FSaved[3]);
  ApplyEnablingRule();
}

void TcmEditDug::ComDrawProc(bool Log)
{
  TcmCommand::ComDrawProc(Log);
  EditDugDrawProc(*this, Log);
}

void TcmEditDug::ModeClick(int Tag)
{
  // The angle modes exclude each other, but either may be switched off again, so the partner is
  // released only when the clicked button has gone down. This has to happen before
  // ApplyEnablingRule, which would otherwise find both pressed and choose mode 3.
  if (Tag == 2 && EditDug2->GetDown())
    EditDug3->SetDown(false);
  if (Tag == 3 && EditDug3->GetDown())
    EditDug2->SetDown(false);
  if (Tag == 4) {
    ComDrawProc(false);
    ComDrawProc(false);
  } else {
    ApplyEnablingRule();
  }
  UpdateHint();
  ComDrawProc(true);
}

void TcmEditDug::ValueTyped()
{
  // A radius or an angle is enough by itself; offsets count only as a pair.
  if (!Typed(Radius) && !Typed(Angle) && !(Typed(Dx) && Typed(Dy)))
    return;
  Engine().Editor2D().Context.StepClick = true;
  ComDrawProc(true);
  PostDefault();
}

void TcmEditDug::SaveTo(pugi::xml_node Node)
{
  TcmCommand::SaveTo(Node);
  XmlWriteBool(Node, "EditDug_Elems1", EditDug1->GetDown(), false);
  XmlWriteBool(Node, "EditDug_Elems2", EditDug2->GetDown(), false);
  XmlWriteBool(Node, "EditDug_Elems3", EditDug3->GetDown(), false);
  XmlWriteBool(Node, "EditDug_EditDugSm", EditDugSm->GetDown(), false);
}

void TcmEditDug::LoadFrom(const pugi::xml_node& Node)
{
  TcmCommand::LoadFrom(Node);
  FSaved[0] = XmlReadBool(Node, "EditDug_Elems1", false);
  FSaved[1] = XmlReadBool(Node, "EditDug_Elems2", false);
  FSaved[2] = XmlReadBool(Node, "EditDug_Elems3", false);
  FSaved[3] = XmlReadBool(Node, "EditDug_EditDugSm", false);
}

void TcmEditBitMap::ComDrawProc(bool Log)
{
  TcmCommand::ComDrawProc(Log);
  EditBitMapDrawProc(*this, Log);
}

void TcmOformTextCustom::SaveToRoot(pugi::xml_node Node)
{
  // An existing FormSizes node is used again, so repeated saves into the same root do not pile up
  // copies. The node sits in the root rather than in the command's own node, so commands derived
  // from this class share one pair of sizes.
  pugi::xml_node sizes = Node.child("FormSizes");
  if (!sizes)
    sizes = Node.append_child("FormSizes");
  XmlWriteInt(sizes, "FormTextHeight", FormHeight, 270);
  XmlWriteInt(sizes, "FormTextWidth", FormWidth, 700);
}

void TcmOformTextCustom::LoadFromRoot(const pugi::xml_node& Node)
{
  // If the child is missing, pugixml returns an empty node rather than failing, so the two reads
  // need no check before them. Their defaults match those used for writing.
  const pugi::xml_node sizes = Node.child("FormSizes");
  FormHeight = XmlReadInt(sizes, "FormTextHeight", 270);
  FormWidth = XmlReadInt(sizes, "FormTextWidth", 700);
}

TcmOformTextEdit::TcmOformTextEdit(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams)
    : TcmOformTextCustom(Engine, std::move(AParams))
{
  Engine.Editor2D().Model.OblPrimitiv2D.AllClear();
}

void TcmOformTextEdit::GetPrompt(std::string& Text)
{
  Text = Prompt(*this, "Укажите текст для редактирования", CursorPick);
}

void TcmOformTextEdit::DoMouseDown()
{
  TcmOformTextCustom::DoMouseDown();
  // The count lives in the engine and is shared between commands. It is read after the base has
  // handled the click, and Finish is offered only when it is above zero.
  SetOkEnabled(CountSpl() > 0);
}

void TcmEditSpecznak::ComDrawProc(bool Log)
{
  TcmCommand::ComDrawProc(Log);
  EditSpecznakDrawProc(*this, Log);
}

void TcmOformTextEdit::ComDrawProc(bool Log)
{
  TcmOformTextCustom::ComDrawProc(Log);
  OformTextEditDrawProc(*this, Log);
}

TcmRazmEdit::TcmRazmEdit(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams)
    : TcmCommand(Engine, std::move(AParams))
{
  EditMalDuga = ModeButton(*this, "Малая дуга", 242, 1, false);
  EditBolshDuga = ModeButton(*this, "Большая дуга", 243, 2, false);
  Panel().GroupButtons({EditMalDuga, EditBolshDuga});
  EditOrto = ModeButton(*this, "Ортогональность", 239, 1, true);
  Sep1 = AddSeparator();
  EditNadpis = ModeButton(*this, "Редактирование надписи и полки", 244, 2, false);
  // The four buttons start disabled, as no dimension has been picked when the command is made. The
  // small arc is the one pressed to begin with.
  for (const auto& b : {EditMalDuga, EditBolshDuga, EditOrto, EditNadpis})
    b->SetEnabled(false);
  EditMalDuga->SetDown(true);
  OnChange<TcmRazmEdit>(EditMalDuga, Engine, [](TcmRazmEdit& c) { c.ArcClick(1); });
  OnChange<TcmRazmEdit>(EditBolshDuga, Engine, [](TcmRazmEdit& c) { c.ArcClick(2); });
  OnChange<TcmRazmEdit>(EditOrto, Engine, [](TcmRazmEdit& c) { c.OrtoClick(); });
  OnChange<TcmRazmEdit>(EditNadpis, Engine, [](TcmRazmEdit& c) { c.NadpisClick(); });
}

TcmRazmEdit::~TcmRazmEdit() = default;

void TcmRazmEdit::AfterCreate()
{
  TcmCommand::AfterCreate();
  CurSizeAssigned = Engine().CurSizeAssigned;
  TcmRazmEdit* self = this;
  TCommandEngine& e = Engine();
  // The pick is installed after the base AfterCreate has shown the first prompt, which it does
  // only while no pick mode is active. The handler holds a raw pointer to this command, so it
  // compares that pointer with the current command before using it; without the test a late call
  // could reach a destroyed object.
  e.SetPickMode(
      [&e, self](bool Log) {
        if (e.CurrentCommand() == self)
          PickDimensionToEdit(*self, Log);
      },
      10);
}

void TcmRazmEdit::BeforeDestroy()
{
  // The edit in progress is closed while the command still exists, because EndDimensionEdit works
  // on its fields. StepClick belongs to the editor and outlives the command, so it is lowered here
  // lest the next command take it for a click of its own.
  EndDimensionEdit(*this);
  CmdFinish = false;
  Engine().Editor2D().Context.StepClick = false;
  TcmCommand::BeforeDestroy();
}

void TcmRazmEdit::ComDrawProc(bool Log)
{
  // The dimension is picked in mode 10 and edited in mode 11. Outside mode 11, or before an edit
  // with a step function exists, a call from a panel button only records Log and updates
  // CmdRepeat, so the buttons are harmless during the pick.
  TcmCommand::ComDrawProc(Log);
  // The panel buttons step the edit directly.
  if (DimEdit && DimEdit->Step && Engine().PickMode() == 11)
    DimEdit->Step(*this, Log);
  CmdRepeat = CmdFinish;
}

void TcmRazmEdit::ArcClick(int Tag)
{
  PressInGroup({EditMalDuga, EditBolshDuga}, Tag);
  // DimSmallArc changes between the two calls so that the first one still takes off the image of
  // the arc drawn before.
  ComDrawProc(false);
  DimSmallArc = Tag == 1;
  ComDrawProc(false);
}

void TcmRazmEdit::OrtoClick()
{
  ComDrawProc(false);
  DimOrtho = EditOrto->GetDown();
  ComDrawProc(false);
  RefreshAtCursor();
  // Lowered last, so that the press on the button and the replayed moves do not leave a click
  // behind that would place the dimension.
  Engine().Editor2D().Context.StepClick = false;
}

void TcmRazmEdit::NadpisClick()
{
  // The button acts as a click in a particular state of the edit: the flag and the shared counter
  // are both set before the step that reads them. The flag is lowered again once the image has
  // been redrawn at the cursor.
  Engine().Editor2D().Context.StepClick = true;
  SetTekCount(7);
  ComDrawProc(true);
  RefreshAtCursor();
  Engine().Editor2D().Context.StepClick = false;
}

void TcmRazmEdit::SaveTo(pugi::xml_node Node)
{
  TcmCommand::SaveTo(Node);
  XmlWriteBool(Node, "Size_Orto", EditOrto->GetDown(), true);
}

void TcmRazmEdit::LoadFrom(const pugi::xml_node& Node)
{
  TcmCommand::LoadFrom(Node);
  EditOrto->SetDown(XmlReadBool(Node, "Size_Orto", true));
  // The step works from DimOrtho, not from the button, so the field is brought in line as soon as
  // the setting is read. A missing setting means on, the same default as in SaveTo.
  DimOrtho = EditOrto->GetDown();
}

void TcmEditSpline::ComDrawProc(bool Log)
{
  TcmCommand::ComDrawProc(Log);
  EditSplineDrawProc(*this, Log);
}

void TcmEditElem::AfterCreate()
{
  TcmCommand::AfterCreate();
  InstallElementPick();
}

void TcmEditElem::InstallElementPick()
{
  TCommandEngine& e = Engine();
  e.SetPickMode(
      [&e](bool Log) {
        TEditorContext& c = e.Editor2D().Context;
        // The click is noted before the procedure runs because the procedure may lower StepClick.
        // A click that was there before and is gone afterwards means that an element was taken.
        // The mode is then cleared only if it is still 5, so a mode installed meanwhile is left
        // alone.
        const bool click = Log && c.StepClick;
        EditElemDrawProc(e.Editor2D(), Log);
        // An element found shows its grips: the next click is the command's, on a grip.
        if (click && !c.StepClick && e.PickMode() == 5)
          e.ClearPickMode();
      },
      5);
}

void TcmEditElem::GetPrompt(std::string& Text)
{
  Text = Prompt(*this, "Укажите точку элемента для редактирования", CursorPick);
}

void TcmEditElem::ComDrawProc(bool Log)
{
  TcmCommand::ComDrawProc(Log);
  T2DEditor& ed = Engine().Editor2D();
  TEditorContext& c = ed.Context;
  // A click beside the grips picks another element.
  if (Log && c.StepClick && !ed.Model.ShapeList2D->Find(c.CursorPnt)) {
    // The old grips are removed before the pick is installed again. StepClick is raised once more
    // so that the same click, run through the engine, now reaches the pick; the user need not
    // click twice. The return is needed because that nested step has already dealt with the click.
    UnZaswetView(ed);
    InstallElementPick();
    c.StepClick = true;
    Engine().RunCommandStep(true);
    return;
  }
  EditElemFindShape(ed, Log);
  CmdRepeat = CmdFinish;
}

TcmEditPovorotOs::TcmEditPovorotOs(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams)
    : TcmCommand(Engine, std::move(AParams))
{
  Angle = AddFloat(TranslateText("&Fi"));
}

void TcmEditPovorotOs::ComDrawProc(bool Log)
{
  TcmCommand::ComDrawProc(Log);
  EditPovorotOsDrawProc(*this);
}

void TcmEditPovorotOs::GetPrompt(std::string& Text)
{
  Text = Prompt(*this, "Укажите ось вращения", CursorPick);
}

void TcmEditPovorotOs::SaveTo(pugi::xml_node Node)
{
  TcmCommand::SaveTo(Node);
  XmlWriteFloat(Node, "Angle", Angle->GetValue());
}

void TcmEditPovorotOs::LoadFrom(const pugi::xml_node& Node)
{
  TcmCommand::LoadFrom(Node);
  // The angle lives in the panel field alone, so loading writes to the field and saving reads from
  // it. Without a stored value it is 45.
  Angle->SetValue(XmlReadFloat(Node, "Angle", 45));
}

// --- transforms and copies -----------------------------------------------------------

TcmOperPovorotSdvig::TcmOperPovorotSdvig(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams)
    : TcmCommand(Engine, std::move(AParams))
{
  Dx = AddFloat(TranslateText("D&x"));
  Dy = AddFloat(TranslateText("D&y"));
  Angle = AddFloat(TranslateText("&Fi"));
  for (const auto& f : {Dx, Dy, Angle}) {
    f->SetEnabled(false);
    OnChange<TcmOperPovorotSdvig>(f, Engine, [](TcmOperPovorotSdvig& c) { c.ValueTyped(); });
  }
}

void TcmOperPovorotSdvig::AfterCreate()
{
  TcmCommand::AfterCreate();
  InstallBasePointPick(*this);
}

void TcmOperPovorotSdvig::ComDrawProc(bool Log)
{
  TcmCommand::ComDrawProc(Log);
  OperPovorotSdvigDrawProc(*this, Log);
  // The command is to start again after a completed move, but not after a cancelled one, even
  // though CmdFinish may be set then as well.
  CmdRepeat = CmdFinish && !CmdCancel;
}

void TcmOperPovorotSdvig::ValueTyped()
{
  // Before the base point is taken there is nothing to move from.
  if (!Typed(Dx) || !Typed(Dy) || Engine().PickMode() != 0)
    return;
  // The angle is looked up before the step, since the step may change the fields. With Dx 100 and
  // Dy 50 typed, the fragment is only shown at that offset; once an angle is typed too, the step
  // counts as a click, the fragment is placed and the command is posted afresh.
  const bool angle = Typed(Angle);
  if (angle)
    Engine().Editor2D().Context.StepClick = true;
  ComDrawProc(true);
  if (angle)
    PostSelf();
}

void TcmOperPovorotSdvig::GetPrompt(std::string& Text)
{
  Text = Prompt(*this, "Укажите новое положение базовой точки (Dx,Dy,Fi)", CursorPoint);
}

TcmOperPovorotTochka::TcmOperPovorotTochka(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams)
    : TcmCommand(Engine, std::move(AParams))
{
  PovorotMove = ModeButton(*this, "Поворачивать", 247, 1, false);
  PovorotCopy = ModeButton(*this, "Копировать", 248, 2, false);
  PovorotMove->SetDown(true);
  Panel().GroupButtons({PovorotMove, PovorotCopy});
  OnChange<TcmOperPovorotTochka>(PovorotMove, Engine, [](TcmOperPovorotTochka& c) { c.ModeClick(1); });
  OnChange<TcmOperPovorotTochka>(PovorotCopy, Engine, [](TcmOperPovorotTochka& c) { c.ModeClick(2); });
  Sep1 = AddSeparator();
  Angle = AddFloat(TranslateText("&Fi"));
  Angle->SetEnabled(false);
  // The handler raises the click flag but runs no step itself, so the angle is taken by the next
  // step that runs.
  OnChange<TcmOperPovorotTochka>(Angle, Engine,
                                 [](TcmOperPovorotTochka& c) { c.Engine().Editor2D().Context.StepClick = true; });
}

void TcmOperPovorotTochka::AfterCreate()
{
  TcmCommand::AfterCreate();
  // Only 2, the copying mode, survives from the settings; any other number becomes 1, which turns
  // the fragment itself.
  if (FSubCommand != 2)
    FSubCommand = 1;
  PressInGroup({PovorotMove, PovorotCopy}, FSubCommand);
}

void TcmOperPovorotTochka::ComDrawProc(bool Log)
{
  TcmCommand::ComDrawProc(Log);
  OperPovorotTochkaDrawProc(*this, Log);
  // CmdRepeat is only raised here, never lowered, and only while something is still selected: with
  // an empty selection there would be nothing to rotate on another run.
  if (CmdFinish && !CmdCancel && Engine().Editor2D().Model.OblSelect.Count() > 0)
    CmdRepeat = true;
}

void TcmOperPovorotTochka::ModeClick(int Tag)
{
  PressInGroup({PovorotMove, PovorotCopy}, Tag);
  FSubCommand = static_cast<uint8_t>(Tag);
}

void TcmOperPovorotTochka::GetPrompt(std::string& Text)
{
  switch (Engine().CommandStep()) {
  case 1:
    Text = Prompt(*this, "Укажите центр поворота", CursorPoint);
    break;
  case 2:
    Text = Prompt(*this, "Укажите базовую точку фрагмента", CursorPoint);
    break;
  default:
    Text = Prompt(*this, "Задайте угол поворота фрагмента", CursorPoint);
    break;
  }
}

void TcmOperPovorotTochka::DoMouseDown()
{
  TcmCommand::DoMouseDown();
  SetOkEnabled(CountSpl() > 0);
}

TcmOperSimmetr::TcmOperSimmetr(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams)
    : TcmCommand(Engine, std::move(AParams))
{
  SimmetrOtr = ModeButton(*this, "Указать отрезок", 245, 1, false);
  Simmetr2T = ModeButton(*this, "Указать 2 точки", 246, 2, false);
  SimmetrOtr->SetDown(true);
  Panel().GroupButtons({SimmetrOtr, Simmetr2T});
  OnChange<TcmOperSimmetr>(SimmetrOtr, Engine, [](TcmOperSimmetr& c) { c.ModeClick(1); });
  OnChange<TcmOperSimmetr>(Simmetr2T, Engine, [](TcmOperSimmetr& c) { c.ModeClick(2); });
}

void TcmOperSimmetr::AfterCreate()
{
  TcmCommand::AfterCreate();
  // The prompt differs between the modes, so the checked mode goes through ModeClick, which
  // presses the button and shows the prompt again. The one shown by the base was made from the
  // unchecked number.
  ModeClick(FSubCommand == 2 ? 2 : 1);
}

void TcmOperSimmetr::ComDrawProc(bool Log)
{
  TcmCommand::ComDrawProc(Log);
  OperSimmetrDrawProc(*this, Log);
  // The ortho setting is put back before the repaint and before the command can start again, so a
  // repeated run would save the user's setting and not the temporary one.
  if (CmdFinish)
    RestoreOrthoZone();
  CmdRepeat = CmdFinish && !CmdCancel;
  if (CmdFinish && !CmdCancel)
    RepaintChild2D(Engine().Editor2D());
}

void TcmOperSimmetr::RestoreOrthoZone()
{
  // May be called more than once: both the finishing step and BeforeDestroy come here. Dropping
  // the flag makes the second call do nothing, so a setting changed in between is not overwritten.
  if (OrthoZoneTaken)
    Engine().Editor2D().Context.Drafting.OrthoZone = OrthoZoneSaved;
  OrthoZoneTaken = false;
}

void TcmOperSimmetr::BeforeDestroy()
{
  RestoreOrthoZone();
  TcmCommand::BeforeDestroy();
}

void TcmOperSimmetr::ModeClick(int Tag)
{
  PressInGroup({SimmetrOtr, Simmetr2T}, Tag);
  FSubCommand = static_cast<uint8_t>(Tag);
  UpdateHint();
}

void TcmOperSimmetr::GetPrompt(std::string& Text)
{
  // The segment mode has one prompt for all its steps; the two-point mode tells the first point
  // from the second by the engine's step.
  if (FSubCommand == 1)
    Text = Prompt(*this, "Укажите ось симметрии", CursorPick);
  else if (Engine().CommandStep() == 1)
    Text = Prompt(*this, "Укажите первую точку", CursorPoint);
  else
    Text = Prompt(*this, "Укажите вторую точку", CursorPoint);
}

TcmOperCopyOnLine::TcmOperCopyOnLine(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams)
    : TcmCommand(Engine, std::move(AParams))
{
  Count = AddInteger(TranslateText("&N"));
  Step = AddFloat(TranslateText("&S"));
  OnChange<TcmOperCopyOnLine>(Count, Engine, [](TcmOperCopyOnLine& c) { c.CountTyped(); });
}

void TcmOperCopyOnLine::AfterCreate()
{
  TcmCommand::AfterCreate();
  InstallBasePointPick(*this);
}

void TcmOperCopyOnLine::ComDrawProc(bool Log)
{
  TcmCommand::ComDrawProc(Log);
  OperCopyOnLineDrawProc(*this, Log);
  CmdRepeat = CmdFinish && !CmdCancel;
}

bool TcmOperCopyOnLine::CountTyped()
{
  // The sign and the fraction are dropped: -3.7 becomes 3, while 0.5 becomes 0 and is then raised
  // to 1. A count above MaxCopyCount is cut to the limit with an error shown, and False tells the
  // caller that the typed number was not accepted. The message spells the limit out, so the text
  // and the constant must change together.
  const double v = std::fabs(std::trunc(Count->GetValue()));
  if (v > MaxCopyCount) {
    Error(TranslateText("Слишком много копий: не больше 10000"));
    Count->SetValue(MaxCopyCount);
    return false;
  }
  Count->SetValue(std::max(1.0, v));
  return true;
}

void TcmOperCopyOnLine::GetPrompt(std::string& Text)
{
  if (Engine().CommandStep() == 1)
    Text = Prompt(*this, "Укажите точку привязки первой копии", CursorPoint);
  else
    Text = Prompt(*this, "Задайте направление копирования", CursorPoint);
}

void TcmOperCopyOnLine::SaveTo(pugi::xml_node Node)
{
  TcmCommand::SaveTo(Node);
  XmlWriteInt(Node, "Count", static_cast<int32_t>(Count->GetValue()), 6);
  XmlWriteFloat(Node, "Step", Step->GetValue());
}

void TcmOperCopyOnLine::LoadFrom(const pugi::xml_node& Node)
{
  TcmCommand::LoadFrom(Node);
  const int n = XmlReadInt(Node, "Count", 6);
  // A hand-edited count outside what the copies take falls back to the default.
  Count->SetValue(n >= 1 && n <= MaxCopyCount ? n : 6);
  Step->SetValue(XmlReadFloat(Node, "Step", 10));
}

TcmOperCopyOnCircle::TcmOperCopyOnCircle(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams)
    : TcmCommand(Engine, std::move(AParams))
{
  Angle = AddFloat(TranslateText("&Fi"));
  Angle->SetEnabled(false);
  OnChange<TcmOperCopyOnCircle>(Angle, Engine,
                                [](TcmOperCopyOnCircle& c) { c.Engine().Editor2D().Context.StepClick = true; });
}

void TcmOperCopyOnCircle::AfterCreate()
{
  TcmCommand::AfterCreate();
  InstallBasePointPick(*this);
}

void TcmOperCopyOnCircle::ComDrawProc(bool Log)
{
  TcmCommand::ComDrawProc(Log);
  OperCopyOnCircleDrawProc(*this, Log);
  CmdRepeat = CmdFinish && !CmdCancel;
}

void TcmOperCopyOnCircle::GetPrompt(std::string& Text)
{
  if (Engine().CommandStep() == 1)
    Text = Prompt(*this, "Укажите окружность или дугу для копирования", CursorPick);
  else
    Text = Prompt(*this, "Укажите точку привязки копии", CursorPoint);
}

void TcmOperCopyOnCircle::DoMouseDown()
{
  TcmCommand::DoMouseDown();
  SetOkEnabled(CountSpl() > 0);
}

void TcmOperCopyOnCircle::SaveTo(pugi::xml_node Node)
{
  TcmCommand::SaveTo(Node);
  XmlWriteInt(Node, "CopyCount", KsKopiFr, 2);
}

void TcmOperCopyOnCircle::LoadFrom(const pugi::xml_node& Node)
{
  TcmCommand::LoadFrom(Node);
  const int n = XmlReadInt(Node, "CopyCount", 2);
  // The count has no panel field; it is kept in KsKopiFr between load and save. Values below 1 or
  // above the limit fall back to 2, the same default as for a missing one.
  KsKopiFr = n >= 1 && n <= MaxCopyCount ? n : 2;
}

TcmOperCopyOnGrid::TcmOperCopyOnGrid(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams)
    : TcmCommand(Engine, std::move(AParams))
{
  // Only these fields are set here; the counts, offsets and angle of the grid are filled by
  // LoadFrom, which has to run before they are used or saved.
  ParOtw.kak = 0;
  ParOtw.kol = 2;
  ParOtw.dx = 0;
  ParOtw.tl = 0;
}

void TcmOperCopyOnGrid::AfterCreate()
{
  TcmCommand::AfterCreate();
  InstallBasePointPick(*this);
}

void TcmOperCopyOnGrid::ComDrawProc(bool Log)
{
  TcmCommand::ComDrawProc(Log);
  OperCopyOnGridDrawProc(*this, Log);
}

void TcmOperCopyOnGrid::SaveTo(pugi::xml_node Node)
{
  TcmCommand::SaveTo(Node);
  XmlWriteInt(Node, "CountX", ParOtw.kolx, 2);
  XmlWriteInt(Node, "CountY", ParOtw.koly, 2);
  XmlWriteFloat(Node, "OffsetX", ParOtw.dx1);
  XmlWriteFloat(Node, "OffsetY", ParOtw.dx2);
  XmlWriteFloat(Node, "Angle", ParOtw.fi);
}

void TcmOperCopyOnGrid::LoadFrom(const pugi::xml_node& Node)
{
  TcmCommand::LoadFrom(Node);
  // Counts a hand-edited file gives beyond what a grid run takes fall back to 2.
  auto count = [&](const char* Key) {
    const int n = XmlReadInt(Node, Key, 2);
    return n >= 1 && n <= MaxCopyCount ? n : 2;
  };
  ParOtw.kolx = count("CountX");
  ParOtw.koly = count("CountY");
  // Each count may pass by itself and the grid still be too large. With a limit of 10000, 200 by
  // 200 gives 40000 copies, so both counts return to 2. The product is formed in 64 bits so that
  // it cannot overflow before the comparison.
  if (int64_t(ParOtw.kolx) * ParOtw.koly > MaxCopyCount)
    ParOtw.kolx = ParOtw.koly = 2;
  ParOtw.dx1 = XmlReadFloat(Node, "OffsetX", 10);
  ParOtw.dx2 = XmlReadFloat(Node, "OffsetY", 10);
  ParOtw.fi = XmlReadFloat(Node, "Angle", 0);
}

TcmEditRezNitLin::TcmEditRezNitLin(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams)
    : TcmCommand(Engine, std::move(AParams))
{
  Dx = AddFloat(TranslateText("D&x"));
  Dy = AddFloat(TranslateText("D&y"));
  for (const auto& f : {Dx, Dy}) {
    f->SetEnabled(false);
    OnChange<TcmEditRezNitLin>(f, Engine, [](TcmEditRezNitLin& c) { c.ValueTyped(); });
  }
}

void TcmEditRezNitLin::AfterCreate()
{
  TcmCommand::AfterCreate();
  // Opens the rectangle selection for the life of the command; BeforeDestroy closes it, and the
  // two calls must stay paired.
  Engine().Editor2D().Select2D.Init(true, stSelectRect);
}

void TcmEditRezNitLin::BeforeDestroy()
{
  // A stretch abandoned halfway never reaches the finishing branch of ComDrawProc, so the editor's
  // Rebuilding flag is also put back here.
  RestoreRebuilding();
  Engine().Editor2D().Select2D.Close();
  TcmCommand::BeforeDestroy();
}

void TcmEditRezNitLin::RestoreRebuilding()
{
  // Writes the flag only if this command changed it, and then forgets the saved value, so calling
  // it again is harmless.
  if (FRebuildingSet)
    Engine().Editor2D().Context.Rebuilding = FRebuildingWas;
  FRebuildingSet = false;
}

void TcmEditRezNitLin::ComDrawProc(bool Log)
{
  TcmCommand::ComDrawProc(Log);
  TEditorContext& c = Engine().Editor2D().Context;
  // A panel block the line stretch deletes and adds again keeps the fasteners the
  // other blocks share with it.
  if (!PointStretch && CmdFirstRun && !FRebuildingSet) {
    // The earlier value is kept rather than assumed to be False, since a rebuild may already be
    // under way. FRebuildingSet guards it: saving a second time would store our own True and make
    // the restore useless.
    FRebuildingWas = c.Rebuilding;
    FRebuildingSet = true;
    c.Rebuilding = true;
  }
  CmdFirstRun = false;
  EditRezNitDrawProc(*this, Log);
  if (CmdFinish)
    RestoreRebuilding();
  // The line stretch always starts again once done, the point stretch when it ended.
  if (CmdFinish)
    CmdRepeat = true;
}

void TcmEditRezNitLin::ValueTyped()
{
  // Offsets mean something only in step 3, when the base point has been given; typed earlier, they
  // run no step.
  if (Engine().CommandStep() != 3)
    return;
  // Both offsets typed take the stretch at once.
  if (Typed(Dx) && Typed(Dy))
    Engine().Editor2D().Context.StepClick = true;
  // Runs with a single offset as well. The click flag is not raised here then, so the step only
  // shows the stretch at the value typed so far.
  Engine().RunCommandStep(true);
}

TcmEditRezNitPoint::TcmEditRezNitPoint(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams)
    : TcmEditRezNitLin(Engine, std::move(AParams))
{
  // Tells the inherited ComDrawProc to leave the Rebuilding flag alone; the base constructor has
  // no need of it, so setting it afterwards is early enough.
  PointStretch = true;
}

void TcmEditRezNitPoint::AfterCreate()
{
  TcmCommand::AfterCreate();
  T2DEditor& ed = Engine().Editor2D();
  // The window pick comes after the base has opened the selection. It captures the editor and not
  // the command, so nothing in it refers to this object.
  Engine().SetPickMode([&ed](bool Log) { WindowDrawProc(ed, Log); }, 4);
}

void TcmEditRezNitLin::GetPrompt(std::string& Text)
{
  if (Engine().CommandStep() == 2)
    Text = Prompt(*this, "Укажите начальное положение базовой точки", CursorPoint);
  else if (Engine().CommandStep() == 3)
    Text = Prompt(*this, "Укажите конечное положение базовой точки", CursorPoint);
  else
    TcmCommand::GetPrompt(Text);
}

// --- construction lines --------------------------------------------------------------

TcmEditChangeLineType::TcmEditChangeLineType(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams)
    : TcmCommand(Engine, std::move(AParams)), LineTypeParams(std::make_unique<TLineTypeParams>())
{
}

void TcmEditChangeLineTypeSelected::AfterCreate()
{
  TcmEditChangeLineType::AfterCreate();
  // A dialog that is not installed or is refused leaves the selection as it was. The command ends
  // either way, because CmdFinish is set outside the condition.
  if (Engine().LineTypeDialog && Engine().LineTypeDialog(*LineTypeParams))
    ChangeLineTypeOfSelection(*this);
  CmdFinish = true;
}

TcmStrVspomPostr::TcmStrVspomPostr(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams)
    : TcmEditChangeLineType(Engine, std::move(AParams))
{
  // Tags 1 to 5 follow the order of the buttons, which AfterCreate depends on when it finds a
  // button at FSubCommand - 1. A new mode in between would shift both the tags and the saved
  // numbers.
  VspomAngleLine = ModeButton(*this, "Линия под углом", 190, 1, false);
  VspomAngleLineOtr = ModeButton(*this, "Линия под углом к отрезку", 191, 2, false);
  VspomNormal = ModeButton(*this, "Нормаль к элементу", 192, 3, false);
  VspomBissektr = ModeButton(*this, "Построение биссектрис", 193, 4, false);
  VspomParallel = ModeButton(*this, "Параллельные линии", 194, 5, false);
  Sep1 = AddSeparator();
  VspomIzmLineType = ModeButton(*this, "Изменение типа линий указанных элементов", 195, 6, false);
  VspomAngleLine->SetDown(true);
  const std::vector group{VspomAngleLine, VspomAngleLineOtr, VspomNormal, VspomBissektr, VspomParallel, VspomIzmLineType};
  Panel().GroupButtons(group);
  for (const auto& b : group) {
    const int tag = b->GetTag();
    OnChange<TcmStrVspomPostr>(b, Engine, [tag](TcmStrVspomPostr& c) { c.ModeClick(tag); });
  }
  Sep2 = AddSeparator();
  Angle = AddFloat(TranslateText("&Fi"));
  Length = AddFloat(TranslateText("&L"));
  for (const auto& f : {Angle, Length}) {
    f->SetEnabled(false);
    OnChange<TcmStrVspomPostr>(f, Engine, [](TcmStrVspomPostr& c) { c.ValueTyped(); });
  }
}

void TcmStrVspomPostr::ApplyAvailability()
{
  const TDraftModel& m = Engine().Editor2D().Model;
  TCountElems doc{};
  bool frame = false;
  if (m.OknTek) {
    doc = m.OknTek->CountElems();
    frame = m.OknTek->EsRamka;
  }
  // The element kinds count from 1 and the array from 0, hence the subtraction. Without a current
  // window the counts stay zero and the modes that need elements are hidden.
  const int lines = doc[ElemLine - 1];
  const int curves = lines + doc[ElemCircle - 1] + doc[ElemArc - 1];
  int layered = 0;
  const uint16_t tek = Engine().Editor2D().Context.SloyTek;
  // The line-type mode looks at layer 0 and the current layer. When the current layer is itself 0,
  // the break stops the loop after one pass, so its elements are not counted twice.
  for (const uint16_t l : {uint16_t(0), tek}) {
    if (const TOblBufer* b = m.OblSloi[l]) {
      const TCountElems c = b->CountElems();
      layered += c[ElemLine - 1] + c[ElemCircle - 1] + c[ElemArc - 1];
    }
    if (tek == 0)
      break;
  }
  auto show = [](const std::shared_ptr<IDynButton>& B, bool Visible) {
    B->SetVisible(Visible);
    // A hidden button is released too, or the group could keep a pressed mode that the user can no
    // longer see.
    if (!Visible)
      B->SetDown(false);
  };
  // With one line and one circle, lines is 1 and curves 2: the angled, parallel and normal modes
  // are shown, but the bisector is hidden because it needs two lines. A frame can stand in for the
  // missing lines in the first two.
  show(VspomAngleLineOtr, lines > 0 || frame);
  show(VspomParallel, lines > 0 || frame);
  show(VspomNormal, curves > 0);
  show(VspomBissektr, lines >= 2);
  // The line-type change needs its dialog: without one installed the mode is not offered.
  VspomIzmLineType->SetVisible(layered > 0 && Engine().LineTypeDialog);
}

void TcmStrVspomPostr::AfterCreate()
{
  TcmEditChangeLineType::AfterCreate();
  ApplyAvailability();
  // Needs the visibility set by ApplyAvailability. A saved bisector mode falls back to 1 if the
  // drawing now has a single line. The line-type mode is not in this list, so a saved 6 also
  // becomes 1 and its dialog does not open by itself at the start.
  const std::vector group{VspomAngleLine, VspomAngleLineOtr, VspomNormal, VspomBissektr, VspomParallel};
  int tag = 1;
  if (FSubCommand >= 1 && FSubCommand <= 5 && group[FSubCommand - 1]->GetVisible())
    tag = FSubCommand;
  PressInGroup({VspomAngleLine, VspomAngleLineOtr, VspomNormal, VspomBissektr, VspomParallel, VspomIzmLineType},
               tag);
  ModeClick(tag);
}

void TcmStrVspomPostr::ModeClick(int Tag)
{
  Enable(Angle, false);
  Enable(Length, false);
  IsParamChanged = false;
  // The image is taken off while FSubCommand still names the old mode, the one that drew it. The
  // new mode is stored after that.
  ComDrawProc(false);
  FSubCommand = static_cast<uint8_t>(Tag);
  if (Tag == 6) {
    Hint({}, imkInfo);
    // A missing or refused dialog gives mode 0, for which GetPrompt uses the base prompt with no
    // text.
    if (!Engine().LineTypeDialog || !Engine().LineTypeDialog(*LineTypeParams))
      FSubCommand = 0;
  }
  // Step and prompt are reset only after the mode is final, because the prompt depends on both.
  Engine().SetCommandStep(1);
  ComDrawProc(true);
}

void TcmStrVspomPostr::ValueTyped()
{
  TEditorContext& c = Engine().Editor2D().Context;
  // IsParamChanged lets the step tell a typed value from a click of the mouse. After the step the
  // click flag is lowered, so that the same entry is not taken again by the command posted at the
  // end.
  c.StepClick = true;
  IsParamChanged = true;
  ComDrawProc(true);
  Engine().SetCommandStep(2);
  c.StepClick = false;
  PostSelf();
}

void TcmStrVspomPostr::GetPrompt(std::string& Text)
{
  const int step = Engine().CommandStep();
  switch (FSubCommand) {
  case 1:
    Text = step == 1 ? Prompt(*this, "Укажите точку, через которую должна пройти линия", CursorPoint)
                     : Prompt(*this, "Укажите угол наклона линии", CursorPoint);
    break;
  case 2:
    // This mode alone has three steps: segment, point, angle. The others distinguish the first
    // step from all later ones.
    if (step == 1)
      Text = Prompt(*this, "Укажите отрезок, относительно которого задавать угол", CursorPick);
    else if (step == 2)
      Text = Prompt(*this, "Укажите точку, через которую провести линию", CursorPoint);
    else
      Text = Prompt(*this, "Введите угол наклона линии", CursorPoint);
    break;
  case 3:
    Text = step == 1 ? Prompt(*this, "Укажите элемент, к которому построить нормаль", CursorPick)
                     : Prompt(*this, "Укажите точку, через которую провести линию", CursorPoint);
    break;
  case 4:
    Text = step == 1 ? Prompt(*this, "Укажите первую линию", CursorPick)
                     : Prompt(*this, "Укажите вторую линию", CursorPick);
    break;
  case 5:
    Text = step == 1 ? Prompt(*this, "Укажите отрезок, параллельно которому проводить линию", CursorPick)
                     : Prompt(*this, "Введите расстояние или положение параллельной", CursorPoint);
    break;
  case 6:
    Text = Prompt(*this, "Укажите элемент для редактирования типа линии", CursorPick);
    break;
  default:
    TcmCommand::GetPrompt(Text);
    break;
  }
}

void TcmStrVspomPostr::ComDrawProc(bool Log)
{
  TcmEditChangeLineType::ComDrawProc(Log);
  // Mode 6 edits elements that are picked; the other numbers, 0 included, go to the construction
  // procedure.
  if (FSubCommand == 6)
    ChangeLineTypeByPick(*this, Log);
  else
    StrVspomPostrDrawProc(*this, Log);
  CmdRepeat = CmdFinish && !CmdCancel;
}

void TcmStrVspomPostr::DoMouseDown()
{
  TcmEditChangeLineType::DoMouseDown();
  // Finish belongs to the line-type mode, where several elements may be collected first; in the
  // construction modes it stays disabled whatever the count.
  SetOkEnabled(CountSpl() > 0 && FSubCommand == 6);
}

// --- contours --------------------------------------------------------------------------

TcmOperSelectKontur::TcmOperSelectKontur(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams)
    : TcmCommand(Engine, std::move(AParams))
{
  // The tags 1 and 5 are stored directly as the sub-command, so the numbers between them are not
  // valid modes here and AfterCreate turns them into 1.
  SelectPoint = ModeButton(*this, "Точкой внутри контура", 251, 1, false);
  SelectElem = ModeButton(*this, "Указанием элементов", 252, 5, false);
  SelectPoint->SetDown(true);
  Panel().GroupButtons({SelectPoint, SelectElem});
  OnChange<TcmOperSelectKontur>(SelectPoint, Engine, [](TcmOperSelectKontur& c) { c.SubCommandClick(1); });
  OnChange<TcmOperSelectKontur>(SelectElem, Engine, [](TcmOperSelectKontur& c) { c.SubCommandClick(5); });
}

void TcmOperSelectKontur::AfterCreate()
{
  TcmCommand::AfterCreate();
  if (FSubCommand != 1 && FSubCommand != 5)
    FSubCommand = 1;
  PressInGroup({SelectPoint, SelectElem}, FSubCommand);
  // The length is cleared before the pick begins, because DoMouseDown enables Finish as soon as it
  // is not zero.
  Dlkontur = 0;
  InstallContourPick(*this);
}

void TcmOperSelectKontur::ComDrawProc(bool Log)
{
  TcmCommand::ComDrawProc(Log);
  // The pick has ended: the highlighted pieces stay as the selection.
  if (!CmdCancel)
    CmdFinish = true;
}

void TcmOperSelectKontur::SubCommandClick(int Tag)
{
  PressInGroup({SelectPoint, SelectElem}, Tag);
  FSubCommand = static_cast<uint8_t>(Tag);
  // Changing the way of picking starts the pick from its first step; the new mode is stored before
  // that because the cursor is chosen from the mode and the step.
  Engine().SetCommandStep(1);
}

void TcmOperSelectKontur::GetPrompt(std::string& Text)
{
  TcmCommand::GetPrompt(Text);
  // The point cursor serves the first step of both modes; only picking by elements switches to the
  // pick cursor from step 2 on.
  const bool pick = FSubCommand == 5 && Engine().CommandStep() > 1;
  SetCurN(pick ? CursorPick : CursorPoint);
}

void TcmOperSelectKontur::DoMouseDown()
{
  TcmCommand::DoMouseDown();
  // The error is cleared after the base call. The base still sees it and keeps the message on
  // screen for this click, while the next click can show the prompt again.
  if (Engine().ErrorHintShown())
    Engine().SetErrorHintState(false);
  SetOkEnabled(Dlkontur != 0);
}

TcmOformShtrih::TcmOformShtrih(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams)
    : TcmOperSelectKontur(Engine, std::move(AParams))
{
  FShtrihParam = Panel().AddLink(TranslateText("Параметры штриховки"));
  OnChange<TcmOformShtrih>(FShtrihParam, Engine, [](TcmOformShtrih& c) {
    // The link does nothing where no hatch dialog is installed.
    if (c.Engine().HatchDialog)
      c.Engine().HatchDialog();
  });
}

void TcmOformShtrih::AfterCreate()
{
  TcmOperSelectKontur::AfterCreate();
  if (ButtonCancelUnSelectContext)
    ButtonCancelUnSelectContext->SetEnabled(false);
}

void TcmOformShtrih::ComDrawProc(bool Log)
{
  // Calls the root class and passes over the contour class, whose step would set CmdFinish at
  // once. Here HatchContourStep works first, and the repeat follows whatever CmdFinish is after
  // it.
  TcmCommand::ComDrawProc(Log);
  HatchContourStep(*this);
  CmdRepeat = CmdFinish;
}

void TcmOformShtrih::UpdateCtrls()
{
  TcmOperSelectKontur::UpdateCtrls();
  // The inherited update enables this item again whenever something is selected, so it has to be
  // disabled after each update and not just once in AfterCreate.
  if (ButtonCancelUnSelectContext)
    ButtonCancelUnSelectContext->SetEnabled(false);
}

TcmInfoDlinaKontur::TcmInfoDlinaKontur(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams)
    : TcmOperSelectKontur(Engine, std::move(AParams))
{
  Length = AddFloat(TranslateText("&L"));
  CmdRepeat = false;
}

void TcmInfoDlinaKontur::DoMouseDown()
{
  TcmOperSelectKontur::DoMouseDown();
  // The base has just enabled Finish for a contour with a length; measuring has nothing to
  // confirm, so it is disabled again after that call.
  SetOkEnabled(false);
}

void TcmOperSloyRassloenie::AfterCreate()
{
  // The base call marks the command finished before the dialog is asked, so the early return on a
  // missing or refused dialog still ends it. The dialog fills in the layer through its argument.
  TcmCommandRunOnce::AfterCreate();
  int layer = 0;
  if (!Engine().LayerSeparationDialog || !Engine().LayerSeparationDialog(layer))
    return;
  SloyRassloenie(Engine().Editor2D(), layer);
  RepaintChild2D(Engine().Editor2D());
}

// --- technical requirements -------------------------------------------------------

void TcmOformTT::AfterCreate()
{
  if (Engine().TTDialog)
    Engine().TTDialog();
  TcmCommandRunOnce::AfterCreate();
}

void RegisterEditCommands(TCommandEngine& E)
{
  // The names are the identity by which the engine makes a command and PostSelf asks for it again.
  // A command whose name is posted from elsewhere must be registered under exactly that string, so
  // the CmdClass constants are used where they exist.
  E.Register<TcmEditLine>("TcmEditLine");
  E.Register<TcmEditCircle>("TcmEditCircle");
  E.Register<TcmEditDug>("TcmEditDug");
  E.Register<TcmEditBitMap>("TcmEditBitMap");
  E.Register<TcmEditSpline>("TcmEditSpline");
  E.Register<TcmEditSpecznak>("TcmEditSpecznak");
  E.Register<TcmOformTextEdit>("TcmOformTextEdit");
  RegisterTableCommand(E);
  E.Register<TcmRazmEdit>("TcmRazmEdit");
  E.Register<TcmEditElem>(CmdClass::EditElem);
  E.Register<TcmEditPovorotOs>("TcmEditPovorotOs");
  E.Register<TcmOperPovorotSdvig>(CmdClass::PovorotSdvig);
  E.Register<TcmOperPovorotTochka>(CmdClass::PovorotTochka);
  E.Register<TcmOperSimmetr>(CmdClass::Simmetr);
  E.Register<TcmOperCopyOnLine>(CmdClass::CopyOnLine);
  E.Register<TcmOperCopyOnCircle>(CmdClass::CopyOnCircle);
  E.Register<TcmOperCopyOnGrid>(CmdClass::CopyOnGrid);
  E.Register<TcmEditRezNitLin>(CmdClass::EditRezNitLin);
  E.Register<TcmEditRezNitPoint>(CmdClass::EditRezNitPoint);
  E.Register<TcmStrVspomPostr>("TcmStrVspomPostr");
  E.Register<TcmOperSelectKontur>("TcmOperSelectKontur");
  E.Register<TcmOformShtrih>(CmdClass::OformShtrih);
  E.Register<TcmInfoDlinaKontur>("TcmInfoDlinaKontur");
  E.Register<TcmEditChangeLineTypeSelected>(CmdClass::ChangeLineType);
  E.Register<TcmOperSloyRassloenie>(CmdClass::SloyRassloenie);
  E.Register<TcmOformTT>("TcmOformTT");
}
