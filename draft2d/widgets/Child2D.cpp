/*
 * Implements the drawing window: its paint box passes Qt mouse, wheel and paint events to the
 * view, and the window carries out the operations on views, layers, selection, files and the popup
 * menu. Drawing goes into an off-screen canvas that paintEvent copies to the widget, so a full
 * redraw of the model and a plain refresh are separate requests. The editor, its context, model
 * and command engine are not owned by one window, so the operations first open a TEditorScope or
 * TBind for their own editor or view. Much of the work is handed to the command engine by starting
 * or posting a command class.
 */
#include "draft2d/widgets/Child2D.h"

#include "draft2d/base/NumberTexts.h"
#include "draft2d/elements/EditHelpers.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/view/QImageCanvas.h"
#include "draft2d/view/ViewDraw.h"
#include "draft2d/widgets/Blocks.h"
#include "draft2d/widgets/Child2DBind.h"
#include "draft2d/widgets/SystemClipboard.h"
#include "draft2d/editor/FileNames.h"
#include "persistence/Library.h"
#include "services/Localization.h"
#include "settings/MvrParams.h"
#include "settings/ParamsDrawing.h"
#include "settings/ParamsGL.h"
#include "settings/ParamsMain.h"
#include "settings/ParamsPaths.h"
#include "settings/FileDialogKinds.h"
#include "widgets/QtText.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

// The older sheet format of the save dialog's second file type, and the current one.
constexpr int FormatCurrent = 100;
constexpr int FormatOlder = 81;

const char* const TextOlderFormat =
    "При сохранении в формате Мавор 9 потеряются назначенные шрифты у всех текстов (сами тексты останутся, шрифт "
    "будет сброшен на стандартный.\nРекомендуется не перезаписывать исходный файл, а сохранять под новым "
    "именем!\rПродолжить?";

// Cuts at the last dot: "a.b.ldw" gives "a.b", and a name without a dot comes back unchanged. It
// expects a bare file name, because a dot in a folder name would be taken for the extension.
std::string WithoutExt(const std::string& Name)
{
  const size_t dot = Name.find_last_of('.');
  return dot == std::string::npos ? Name : Name.substr(0, dot);
}

// The mouse pointer of the paint box.
class TPaintBoxPointer : public IDraftPointer {
public:
  explicit TPaintBoxPointer(QWidget& Box) : FBox(Box) {}
  // Gives global desktop coordinates, the kind QCursor::setPos takes, so the result can be passed
  // to MoveCursor as it is.
  TCanvasPoint ToScreen(TCanvasPoint Pixel) const override
  {
    const QPoint p = FBox.mapToGlobal(QPoint(Pixel.x, Pixel.y));
    return {p.x(), p.y()};
  }
  void MoveCursor(TCanvasPoint Screen) override { QCursor::setPos(Screen.x, Screen.y); }

private:
  // Not owned; the box must outlive this pointer.
  QWidget& FBox;
};

} // namespace

void TChild2D::TDrawingState::Update(TOblOkn& Root)
{
  Document = Root.CountElems();
  // Cleared first, so that without a current layer the counts read as empty and not as those of
  // the previous layer.
  Layer = {};
  if (TOblBufer* l = Root.TekBufer())
    Layer = l->CountElems();
}

T2DPaintBox::T2DPaintBox(TChild2D& Owner) : QWidget(&Owner), FOwner(Owner)
{
  // Without tracking, Qt reports moves only while a button is held, and the cursor position would
  // not follow a free mouse.
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  // paintEvent covers the widget with the canvas image, so Qt need not erase the background first,
  // which would flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Asks for the model to be drawn anew at the next paint. A bare update, as in UpdateScreen, only
// copies the canvas again.
void T2DPaintBox::InvalidateAll()
{
  FNeedsFull = true;
  update();
}

void T2DPaintBox::paintEvent(QPaintEvent*)
{
  try {
    if (FNeedsFull) {
      // Cleared before the drawing starts, so a drawing that throws is not repeated, with its
      // error box, at every later paint.
      FNeedsFull = false;
      FOwner.PaintBoxPaint();
    }
    FOwner.FCanvas->Flush();
    QPainter p(this);
    p.drawImage(0, 0, FOwner.FCanvas->Image());
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
  }
}

// A changed size means a new canvas without the old picture, so the copy alone would not do and a
// full redraw is requested.
void T2DPaintBox::resizeEvent(QResizeEvent*)
{
  FOwner.ResizeCanvas(width(), height());
  InvalidateAll();
}

namespace {

// Any button other than right and middle, such as a side button, counts as left.
int ButtonOf(Qt::MouseButton B)
{
  return B == Qt::RightButton ? mbRight2D : B == Qt::MiddleButton ? mbMiddle2D : mbLeft2D;
}

// Exceptions stop at the window's edge: shown, and the program goes on.
template <class F>
void Guarded(F&& Body)
{
  try {
    Body();
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
  }
}

} // namespace

void T2DPaintBox::mousePressEvent(QMouseEvent* E)
{
  const QPoint p = E->position().toPoint();
  Guarded([&] { FOwner.PaintBoxMouseDown(ButtonOf(E->button()), ShiftOf(E->modifiers(), E->buttons()), p.x(), p.y()); });
}

void T2DPaintBox::mouseMoveEvent(QMouseEvent* E)
{
  const QPoint p = E->position().toPoint();
  Guarded([&] { FOwner.PaintBoxMouseMove(ShiftOf(E->modifiers(), E->buttons()), p.x(), p.y()); });
}

void T2DPaintBox::mouseReleaseEvent(QMouseEvent* E)
{
  const QPoint p = E->position().toPoint();
  Guarded([&] { FOwner.PaintBoxMouseUp(ButtonOf(E->button()), ShiftOf(E->modifiers(), E->buttons()), p.x(), p.y()); });
}

// Qt sends this event in place of the second press, so the view sees down, up, double click, up.
void T2DPaintBox::mouseDoubleClickEvent(QMouseEvent*)
{
  Guarded([&] { FOwner.PaintBoxDblClick(); });
}

void T2DPaintBox::wheelEvent(QWheelEvent* E)
{
  // Stays false if the handler throws; the event is then not accepted and Qt offers it to the
  // parent widget.
  bool handled = false;
  Guarded([&] { handled = FOwner.DoMouseWheel(ShiftOf(E->modifiers(), E->buttons()), E->angleDelta().y()); });
  E->setAccepted(handled);
}

TChild2D::TChild2D(std::shared_ptr<IMainForm> AForm, T2DEditor& Editor, I2DCommandEngine& Engine, QWidget* Parent)
    : TCustomChild(std::move(AForm), Parent), T2DViewInput(Editor, Engine)
{
  TEditorScope scope(FEditor.Context);
  // A window is shown on a desktop: its copies go to the system's clipboard.
  UseSystemClipboard(FEditor);
  const int n = ++FEditor.WindowCount;
  setObjectName(QString("Window2D_%1").arg(n));
  setWindowTitle(ToQt(TranslateText("Чертеж") + std::to_string(n)));
  FPaintBox = new T2DPaintBox(*this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FPaintBox);
  resize(640, 480);
  // The paint box may not have a real size before the first layout, and a canvas needs at least
  // one pixel each way; resizeEvent brings the true size later.
  FCanvas = std::make_unique<TQImageCanvas>(std::max(1, FPaintBox->width()), std::max(1, FPaintBox->height()));
  FPointer = std::make_unique<TPaintBoxPointer>(*FPaintBox);
  MakeDocument(FromQt(objectName()));
  FParamCanvas->PaintBox = FPaintBox;
  FOknObl->ParentForm = this;
  SetTekCursor(1);
  // Until this is set DoActivate and UpdateHint return at once, so an activation that comes during
  // construction does not reach a half-built view.
  FCreated = true;
  AfterConstruction();
  InvalidateState();
}

TChild2D::~TChild2D()
{
  TEditorScope scope(FEditor.Context);
  try {
    BeforeDestruction();
  } catch (const std::exception& e) {
    // Nothing may leave a destructor; the window goes all the same.
    TDialogs::ErrBox(e.what());
  }
  const TMvrParams* params = MvrParams();
  // An autosave file that the user has opened or saved as the document itself is kept, since
  // deleting it would delete the user's drawing.
  if (params && const_cast<TMvrParams*>(params)->Main().DeleteAutoSaveFiles && !FAutoSaveFile.empty() &&
      FAutoSaveFile != FFileName) {
    // With an error code remove reports a failure without throwing, which matters inside a
    // destructor.
    std::error_code ec;
    std::filesystem::remove(FAutoSaveFile, ec);
  }
  FEditor.FormBlock.reset();
  // The context may already be bound to another window, whose pointers must stay; only those of
  // this paint box are cleared before it goes.
  if (FEditor.Context.PaintBoxTek == FPaintBox) {
    FEditor.Context.PaintBoxTek = nullptr;
    FEditor.Context.CanvasTek = nullptr;
    FEditor.Context.PointerTek = nullptr;
  }
  // The document goes with the view's model side.
}

T2DPaintBox& TChild2D::PaintBox() const
{
  if (!FPaintBox)
    throw Exception("PaintBox = nil");
  return *FPaintBox;
}

void TChild2D::ShowCursorKind(int Kind)
{
  if (FPaintBox)
    FPaintBox->setCursor(Kind == 5 ? Qt::ClosedHandCursor : Kind == 3 ? Qt::CrossCursor : Qt::ArrowCursor);
}

IDraftCanvas* TChild2D::ViewCanvas() const
{
  return FCanvas.get();
}

void TChild2D::InvalidatePaint()
{
  if (FPaintBox)
    FPaintBox->InvalidateAll();
}

// The counts are taken on the first request and reused while Valid stands. The reference is to the
// window's own record, so a later recount changes what the caller sees.
const TChild2D::TDrawingState& TChild2D::DrawingState()
{
  if (!FDrawingState.Valid) {
    TEditorScope scope(FEditor.Context);
    FDrawingState.Update(*FOknObl);
    FDrawingState.Valid = true;
  }
  return FDrawingState;
}


// Sizes below 1 are raised to 1, and an unchanged size keeps the canvas with its picture.
void TChild2D::ResizeCanvas(int Width, int Height)
{
  Width = std::max(1, Width);
  Height = std::max(1, Height);
  if (FCanvas && FCanvas->Width() == Width && FCanvas->Height() == Height)
    return;
  TEditorScope scope(FEditor.Context);
  // Has to be found out before the canvas is replaced: afterwards the context would hold the
  // address of the deleted one and the comparison would fail. A bound canvas is bound again below,
  // so the context gets the new address.
  const bool bound = FEditor.Context.CanvasTek == FCanvas.get();
  FCanvas = std::make_unique<TQImageCanvas>(Width, Height);
  if (bound)
    BindPaint();
}

// Shows what is already on the canvas without drawing the model again.
void TChild2D::UpdateScreen()
{
  if (FPaintBox)
    FPaintBox->update();
}





void TChild2D::DoActivate()
{
  if (!FCreated)
    return;
  TEditorScope scope(FEditor.Context);
  // Comes first, so that the selection cleared below and the posted command belong to this view
  // and not to the one active before.
  BecomeCurrentView();
  FEditor.Model.ShapeList2D->Cleer();
  ClearSelection();
  FScreenMove = false;
  Cmd().PostCommand(CmdClass::Default);
  TCustomChild::DoActivate();
}

void TChild2D::DoDeactivate()
{
  TEditorScope scope(FEditor.Context);
  TCustomChild::DoDeactivate();
  // The tree of the blocks window points to elements of this window's view, so it must not remain
  // when another drawing becomes active.
  FEditor.FormBlock.reset();
  if (EngineServes()) {
    Cmd().ClearPostedCommand();
    Cmd().SetFinished(true);
    Cmd().CancelCommand();
  }
  // Another window may have made its own document current by now; only pointers to this document
  // are cleared.
  if (FEditor.Model.OknTek == FOknObl.get()) {
    FEditor.Model.OknTek = nullptr;
    FEditor.Model.WidTek = nullptr;
  }
}

// Runs from the event loop after the caller has finished, so a load can complete first. No caller
// is left to catch an exception then, hence Guarded. Qt drops the call if the window is destroyed
// before it runs.
void TChild2D::ShowAll()
{
  QMetaObject::invokeMethod(this, [this] { Guarded([this] { ShowAllForce(); }); }, Qt::QueuedConnection);
}







void TChild2D::ChangeView(int Index)
{
  TBind bind(*this);
  if (Index == FOknObl->Vtekwid)
    return;
  // The running step is closed and the selection cleared while the old view is still current,
  // because both belong to its elements.
  Cmd().RunCommandStep(false);
  ClearSelection();
  FOknObl->SetTekwid(Index);
  Cmd().StartCommand(CmdClass::Default);
  InvalidateState();
}

// Makes a layer the current one. State 1 of SostS marks the current layer and the previous one
// goes to 2. Selecting the current layer again takes it through 2 back to 1, with access restored
// and no redraw.
void TChild2D::SelectLayer(int Index)
{
  TBind bind(*this);
  TEditorContext& c = FEditor.Context;
  TDraftModel& m = FEditor.Model;
  const bool notDraw = c.NotDraw;
  struct TRestore {
    TChild2D& W;
    bool& Flag;
    bool Saved;
    // Runs on every exit, including the exception for a bad index, so NotDraw gets back the value
    // it had on entry whatever the calls in between did to it.
    ~TRestore()
    {
      Flag = Saved;
      W.InvalidateState();
    }
  } restore{*this, c.NotDraw, notDraw};
  // Checked before anything is changed, so a wrong index leaves the current layer, the command and
  // the selection as they were.
  if (Index < 0 || Index >= int(m.OblSloi.size()) || !m.OblSloi[size_t(Index)])
    throw ERangeError("layer index " + std::to_string(Index));
  Cmd().StartCommand(CmdClass::Default);
  ClearSelection();
  if (TOblBufer* old = m.OblSloi[c.SloyTek]; old && old->SostS == 1) {
    old->SostS = 2;
    if (c.Drafting.LayerAvailable)
      old->Dostup = false;
  }
  c.SloyTek = uint16_t(Index);
  TOblBufer& layer = *m.OblSloi[size_t(Index)];
  // Line colours that follow the layer take the colour of the new one; entry 0 is left out.
  for (int i = 1; i < LineColorTableSize; ++i)
    if (c.Drafting.LineColors[size_t(i)].PoSloy)
      c.Drafting.LineColors[size_t(i)].Color = layer.Color;
  // Remembered before the state is overwritten, since a layer coming from state 3 has to be drawn
  // now.
  const uint8_t was = layer.SostS;
  layer.SostS = 1;
  layer.Dostup = true;
  if (was == 3)
    layer.Draw();
  m.OblSelect.Color = layer.Color;
  FMainForm->UpdateContent();
}

void TChild2D::ShowGrid(bool Param)
{
  TBind bind(*this);
  TEditorContext& c = FEditor.Context;
  c.DrawSettings.ShowGrid = Param;
  if (TMvrParams* p = MvrParams())
    p->Drawing().SetShowGrig(Param);
  DrawGrid(Param);
  // While the grid is shown the cursor moves by the grid step: GridStep 5 makes CurrentStep 5.
  // CursorStep is not touched, so switching the grid off brings the former step back.
  if (FEditor.GridShown()) {
    FEditor.CurrentStep = c.DrawSettings.GridStep;
    gdwmrk(c.CursorPnt, false);
  } else
    FEditor.CurrentStep = FEditor.CursorStep;
  UpdateScreen();
}

void TChild2D::HideSelection(bool Selected)
{
  TBind bind(*this);
  // Must run before ClearSelection, after which selected and unselected elements could not be told
  // apart.
  HideSelectedInView(Selected);
  ClearSelection();
  RepaintAll();
  Cmd().StartCommand(CmdClass::Default);
  InvalidateState();
}

void TChild2D::ShowHidden()
{
  TBind bind(*this);
  ShowHiddenInView();
  RepaintAll();
  Cmd().StartCommand(CmdClass::Default);
  InvalidateState();
}

void TChild2D::UnSelectAll()
{
  TBind bind(*this);
  ClearSelection();
  UpdateScreen();
  FMainForm->UpdateContent();
}

void TChild2D::CommandSelect(TSelectType SelectType)
{
  TBind bind(*this);
  TEditorContext& c = FEditor.Context;
  // Reset for each kind of selection; the stStruct branch is the one that sets it again.
  c.SelectWhole = false;
  Cmd().FinishCommand();
  FMainForm->UpdateContent();
  // Selecting all needs no picking, so the command is started, filled and finished within this
  // branch.
  if (SelectType == stAll) {
    Cmd().StartCommand(CmdClass::Default);
    SelectAllLayers(FEditor);
    CollectSelect(FEditor);
    Cmd().FinishCommand();
    FMainForm->UpdateContent();
    UpdateScreen();
    return;
  }
  Select().Init(false, SelectType);
  Cmd().SetFinished(false);
  if (SelectType == stStruct) {
    c.SelectWhole = true;
    FMainForm->UpdateContent();
    return;
  }
  // Changing the kind of selection closes the old step and starts the new kind from step 1. If the
  // kind is already active, the engine's step is left alone.
  if (SelectType != Cmd().SubCommand()) {
    Cmd().RunCommandStep(false);
    Cmd().SetSubCommand(SelectType);
    Select().SetSelectType(SelectType);
    Cmd().SetCommandStep(1);
    Cmd().RunCommandStep(true);
    CollectSelect(FEditor);
    FMainForm->UpdateContent();
  }
  FMainForm->UpdateContent();
  UpdateScreen();
}

int TChild2D::OblBufer_Count() const
{
  return FEditor.Model.OblSelect.Count();
}

// Looks at the current view alone, whereas ExistsHiddenObjects asks the whole document.
bool TChild2D::GetHiddenObjects() const
{
  TEditorScope scope(FEditor.Context);
  return FOknObl->TekView()->EsNotWidim();
}

bool TChild2D::ExistsHiddenObjects() const
{
  TEditorScope scope(FEditor.Context);
  return FOknObl->EsNotWidim();
}

bool TChild2D::IsExistsVspomObl(int LayerIndex) const
{
  // Layer numbers are kept in 16 bits, so 0 to 65535 is the valid range. A number in range without
  // a layer gives false and no exception.
  if (LayerIndex < 0 || LayerIndex >= 65536)
    throw ERangeError("layer index " + std::to_string(LayerIndex));
  TEditorScope scope(FEditor.Context);
  const TOblBufer* l = FOknObl->GetBufer(LayerIndex);
  return l && l->Count() > 0;
}

// True means that nothing is left to work on and the caller should stop; the user has been told by
// then. The call changes the selection even when it returns false, since stamps and framed texts
// are dropped from it.
bool TChild2D::ShtampInObl()
{
  TEditorScope scope(FEditor.Context);
  DropStampsAndFramedTexts(FEditor.Model.OblSelect);
  if (FEditor.Model.OblSelect.Count() == 0) {
    TDialogs2D::MsgDlg(TranslateText("Нет информации для работы команды"));
    return true;
  }
  return false;
}

void TChild2D::UpdateHint()
{
  if (!FCreated)
    return;
  TEditorScope scope(FEditor.Context);
  if (Cmd().AutoCommandExists())
    Cmd().SetCommandStep(Cmd().CommandStep());
}

// Takes the X and Y of the position control as the new point; without parameters or such a control
// nothing happens.
void TChild2D::PositionChanged()
{
  if (!FParams)
    return;
  const std::shared_ptr<IDynPos> pos = FParams->GetPos();
  if (!pos)
    return;
  TBind bind(*this);
  gdwmrk({pos->GetX(), pos->GetY()}, true);
}

void TChild2D::UpdateSettings()
{
  TBind bind(*this);
  TMvrParams* p = MvrParams();
  // Without stored settings capturing is on, and further down coordinates get 3 digits.
  AutoBinding(p ? p->GLPar().CapturePoints : true);
  const TColor fon = FEditor.Context.DrawSettings.ColorFon;
  // On a pure black or white background a layer of the same colour would be invisible, so it is
  // switched to the opposite one: with background 0 a layer of colour 0 becomes 0xFFFFFF. Other
  // backgrounds leave the layers alone.
  if (fon == 0 || fon == 0xFFFFFF)
    for (int v = 0; v < FOknObl->Count(); ++v)
      for (int l = 0; l < FOknObl->Items(v)->Count(); ++l)
        if (TOblBufer* layer = FOknObl->Items(v)->Items(l); layer->Color == fon)
          layer->Color = fon == 0 ? 0xFFFFFF : 0;
  RepaintAll();
  QPalette pal = palette();
  // The colour keeps red in the low byte and blue in the high one: 0xFF8000 gives red 0, green
  // 128, blue 255.
  pal.setColor(QPalette::Window, QColor(int(fon & 0xFF), int((fon >> 8) & 0xFF), int((fon >> 16) & 0xFF)));
  setPalette(pal);
  if (FParams)
    FParams->SetDigits(p ? p->Main().DigitsCount : 3);
}

// Not a plain query: it also sets FNeedAutoSave, which decides whether the next MakeAutosave
// writes. An empty drawing counts as unchanged even if it was edited.
bool TChild2D::GetContentChanged()
{
  TEditorScope scope(FEditor.Context);
  const bool changed = !FOknObl->Pusto() && FOknObl->GetEditOkn();
  FNeedAutoSave = changed;
  return changed;
}

// Read errors are reported here and come back as false. A failed load empties the document,
// because part of the file may already have been read into it; the title and FFileName stay as
// they were.
bool TChild2D::LoadFromFile(const std::string& AFileName)
{
  TBind bind(*this);
  bool ok = false;
  try {
    ok = TRWFiles::ReadLDWFromFile(FEditor.Context, AFileName, *FOknObl);
    if (!ok)
      TDialogs2D::ErrDlg(TranslateFmt("Ошибка в структуре файла %s", TFormatArgs{AFileName}));
  } catch (const EDraft2DError& e) {
    TDialogs::ErrBox(TranslateFmt("Ошибка в структуре файла %s", TFormatArgs{std::string(e.what())}));
  } catch (const EStreamError& e) {
    TDialogs::ErrBox(TranslateFmt("Ошибка чтения файла %s: %s", TFormatArgs{AFileName, std::string(e.what())}));
  } catch (const std::exception&) {
    TDialogs::ErrBox(TranslateFmt("Ошибка чтения файла %s", TFormatArgs{AFileName}));
  }
  if (ok) {
    FOknObl->DeleteMebelElems();
    setWindowTitle(ToQt(FileNameOnly(AFileName)));
    if (TMvrParams* p = MvrParams())
      p->Main().AddFileToList(AFileName);
    {
      // Activation must not draw: the view is fitted and shown later by ShowAll, once the load is
      // complete.
      TNotDrawGuard quiet;
      FOknObl->Activate();
    }
    FFileName = AFileName;
    ShowAll();
    // A drawing opened from a library counts as edited at once, an ordinary file does not.
    FOknObl->SetEditOkn(!ExtractLibFileName(AFileName).empty());
  } else {
    FOknObl->AllClear();
  }
  FNeedAutoSave = false;
  InvalidateState();
  return ok;
}

// Unlike LoadFromFile it leaves the title, FFileName and the edited flag alone, lets read
// exceptions pass to the caller and does not clear the document on false.
bool TChild2D::LoadFrom(const std::string& AFileName)
{
  TBind bind(*this);
  const bool ok = TRWFiles::ReadLDWFromFile(FEditor.Context, AFileName, *FOknObl);
  FOknObl->DeleteMebelElems();
  {
    TNotDrawGuard quiet;
    FOknObl->Activate();
  }
  ShowAll();
  InvalidateState();
  return ok;
}

bool TChild2D::LoadFromObl(const TOblOkn& AOblOkn)
{
  TBind bind(*this);
  FOknObl->Assign(AOblOkn);
  {
    TNotDrawGuard quiet;
    FOknObl->Activate();
  }
  ShowAllForce();
  UpdateSettings();
  FOknObl->SetEditOkn(false);
  InvalidateState();
  // The copied drawing has no file of its own, so it is due for autosave although it is not marked
  // as edited.
  FNeedAutoSave = true;
  return true;
}

// Only writes: the file name, title and edited flag stay, which lets MakeAutosave use it without
// the document counting as saved.
void TChild2D::SaveTo(const std::string& FileName, bool ASaveHide)
{
  TBind bind(*this);
  TRWFiles::WriteOblToFile(FEditor.Context, *FOknObl, FileName, FormatCurrent, ASaveHide);
}

void TChild2D::SaveToV9(const std::string& FileName, bool ASaveHide)
{
  TBind bind(*this);
  TRWFiles::WriteOblToFile(FEditor.Context, *FOknObl, FileName, FormatOlder, ASaveHide);
}

bool TChild2D::SaveToFile(bool SaveAs, const std::string& NewFile)
{
  TEditorScope scope(FEditor.Context);
  std::string name = NewFile;
  int filter = 1;
  // A library drawing has no path to write back to directly, so its name stays empty and the
  // dialog opens. An ordinary file such as "a.ldw" is written without asking unless SaveAs is set.
  if (name.empty())
    name = ExtractLibFileName(FFileName).empty() ? FFileName : std::string();
  if (SaveAs || name.empty()) {
    // The dialog starts with the window title as the suggested name.
    if (name.empty())
      name = FromQt(windowTitle());
    if (!SaveFileDialog(SLDW, name, filter))
      return false;
  }
  // File type 2 in the dialog is the older format, which loses the fonts, so it needs a
  // confirmation before anything is written.
  if (filter == 2 && !TDialogs::MsgDlgYesNoCheck(TranslateText(TextOlderFormat), mtConfirmation))
    return false;
  try {
    if (filter == 2)
      SaveToV9(name, true);
    else
      SaveTo(name, true);
  } catch (const EDraft2DError& e) {
    TDialogs::ErrBox(TranslateFmt("Ошибка записи в файл %s", TFormatArgs{std::string(e.what())}));
    return false;
  } catch (const EStreamError& e) {
    TDialogs::ErrBox(TranslateFmt("Ошибка записи в файл %s", TFormatArgs{std::string(e.what())}));
    return false;
  }
  // Saving in the older format is treated as an export: the document keeps its own name and stays
  // edited, so the user is still asked to save it in full.
  if (filter != 2) {
    FOknObl->SetEditOkn(false);
    if (TMvrParams* p = MvrParams())
      p->Main().AddFileToList(name);
    const std::string caption = FileNameOnly(name);
    setWindowTitle(ToQt(ExtractLibFileName(name).empty() ? caption : WithoutExt(caption)));
    FFileName = name;
    FNeedAutoSave = false;
  }
  return true;
}

void TChild2D::MakeAutosave()
{
  if (!FNeedAutoSave)
    return;
  TEditorScope scope(FEditor.Context);
  TMvrParams* p = MvrParams();
  std::string folder = p ? p->Paths().AutoSavePath() : std::string();
  if (!folder.empty() && folder.back() != '/')
    folder += '/';
  // The caption is a plain name here: a "/" or ".." in it must not pick another folder.
  std::string name = folder + "AutoSave" + std::to_string(UID()) + "_" + ValidFileName(FromQt(windowTitle()), false);
  // The title may already end in the extension: with UID 7 both "plan" and "plan.ldw" lead to
  // "AutoSave7_plan.ldw".
  if (LowerExt(name) != ".ldw")
    name += ".ldw";
  // The name contains the window title, so a new title gives a new file and the previous autosave
  // is removed. A failed removal is ignored.
  if (name != FAutoSaveFile && !FAutoSaveFile.empty()) {
    std::error_code ec;
    std::filesystem::remove(FAutoSaveFile, ec);
  }
  // Stored before writing, so that the destructor also knows a file that was only partly written.
  // If SaveTo throws, FNeedAutoSave stays true and the next call tries again.
  FAutoSaveFile = name;
  SaveTo(name, true);
  FNeedAutoSave = false;
}

void TChild2D::InsertFragment()
{
  TEditorScope scope(FEditor.Context);
  if (focusPolicy() != Qt::NoFocus)
    setFocus();
  Cmd().StartCommand(CmdClass::FragmentPaste);
}

void TChild2D::InsertSheet()
{
  TEditorScope scope(FEditor.Context);
  TCustomChild::InsertSheet();
  Cmd().StartCommand(CmdClass::SheetPaste);
}

bool TChild2D::InsertFile(const std::string& FileName)
{
  TEditorScope scope(FEditor.Context);
  // The command has to be running before the fragment is opened, since OpenFragment acts on it; a
  // file that fails to open cancels it again.
  Cmd().StartCommand(CmdClass::FragmentPasteNoExec);
  const bool ok = Cmd().OpenFragment(FileName);
  if (!ok)
    Cmd().CancelCommand();
  return ok;
}

// Files with another extension are skipped without a message; the case of the extension does not
// matter.
void TChild2D::FilesDropped(const QStringList& Files)
{
  for (const QString& f : Files)
    if (LowerExt(FromQt(f)) == ".frw")
      InsertFile(FromQt(f));
}

// Builds the buttons and menu once and keeps them in FItems; later changes of visibility and state
// belong to UpdatePopupItems. The order of the calls is the order in which items are requested
// from the parameters panel.
void TChild2D::MakePopupItems()
{
  if (!FParams || FItemsBuilt)
    return;
  TEditorScope scope(FEditor.Context);
  IDynParameters& p = *FParams;
  TItems& it = FItems;
  auto OnClick = [](IDynButton& B, std::function<void()> Click) {
    // Handlers are called from the control, so exceptions are shown here and do not run into its
    // code.
    B.SetOnChange([Click = std::move(Click)](IDynControl*) { Guarded([&] { Click(); }); });
  };
  auto item = [&](std::shared_ptr<IDynButton>& Field, const char* Caption, int Image, std::function<void()> Click) {
    // A null result leaves the field null, and UpdatePopupItems tests for that.
    Field = p.AddMenuItem(TranslateText(Caption));
    if (!Field)
      return;
    if (Image >= 0)
      Field->SetImageIndex(Image);
    OnClick(*Field, std::move(Click));
  };
  // The handler keeps the bare pointer until the click, so Class must be text that lives as long
  // as the program, like the CmdClass constants.
  auto post = [this](const char* Class) {
    return [this, Class] {
      Cmd().PostCommand(Class);
    };
  };
  auto button = [&](std::shared_ptr<IDynButton>& Field, const char* Caption, int Image, std::function<void()> Click) {
    Field = p.AddButton(TranslateText(Caption));
    if (!Field)
      return;
    Field->SetHint(TranslateText(Caption));
    Field->SetImageIndex(Image);
    OnClick(*Field, std::move(Click));
    Field->SetKeepShown(true);
  };
  it.Sep[8] = p.AddSeparator();
  button(it.BtnSelectAll, "Выделить все", 267, [this] { CommandSelect(stAll); });
  it.Sep[1] = p.AddSeparator();
  button(it.BtnUnSelectAll, "Снять выделение", 268, [this] { UnSelectAll(); });
  // These menu items are made from the two buttons, so the buttons must exist first.
  it.ContextUnSelectAll = p.AddMenuItemFor(it.BtnUnSelectAll);
  it.ContextSelectAll = p.AddMenuItemFor(it.BtnSelectAll);
  item(it.ContextCopy, "Копировать", 82, post(CmdClass::ClipboardCopy));
  item(it.ContextCut, "Вырезать", 81, post(CmdClass::ClipboardCut));
  item(it.ContextPaste, "Вставить", 83, post(CmdClass::ClipboardPaste));
  item(it.ContextShowHidden, "Восстановить видимость", -1, [this] { ShowHidden(); });
  it.Sep[2] = p.AddMenuSeparator(false);
  item(it.ContextSdvig, "Сдвиг и поворот", 48, post(CmdClass::PovorotSdvig));
  item(it.ContextSymmetr, "Симметрично отобразить", 46, post(CmdClass::Simmetr));
  it.Sep[3] = p.AddMenuSeparator(false);
  item(it.ContextCopyT, "Копировать по точкам", 52, post(CmdClass::CopyOnPoint));
  item(it.ContextCopyLine, "Копировать по линии", 50, post(CmdClass::CopyOnLine));
  item(it.ContextCopyOnCircle, "Копировать по окружности", 51, post(CmdClass::CopyOnCircle));
  item(it.ContextCopyGrid, "Копировать по сетке", 58, post(CmdClass::CopyOnGrid));
  it.Sep[4] = p.AddMenuSeparator(false);
  item(it.ContextPovorot, "Повернуть вокруг точки", 47, post(CmdClass::PovorotTochka));
  it.Sep[5] = p.AddMenuSeparator(false);
  item(it.ContextChangeLineType, "Изменить тип линии и цвет", 6, post(CmdClass::ChangeLineType));
  it.Sep[7] = p.AddMenuSeparator(false);
  item(it.ContextDeleteSelected, "Удалить выделенные элементы", 154, [this] {
    // Deletion runs at once and not as a posted command, so the view is bound for it and the
    // screen refreshed right after.
    TBind bind(*this);
    Cmd().RunCommandNow(CmdClass::DeleteSelected);
    UpdateScreen();
  });
  it.Sep[6] = p.AddMenuSeparator(false);
  item(it.ContextHideSelected, "Скрыть выделенные", -1, [this] { HideSelection(true); });
  item(it.ContextHideUnSelected, "Скрыть невыделенные", -1, [this] { HideSelection(false); });
  auto check = [&](std::shared_ptr<IDynButton>& Field, const char* Caption, int Image, std::function<void()> Click) {
    Field = p.AddCheckMenuItem(TranslateText(Caption));
    if (!Field)
      return;
    Field->SetImageIndex(Image);
    OnClick(*Field, std::move(Click));
  };
  check(it.ContextOrto, "Орто", 92, [this] {
    TEditorScope s(FEditor.Context);
    // The item has already switched when the handler runs, so GetDown gives the new state; it is
    // written to the context and to the stored settings to keep the two equal.
    const bool on = FItems.ContextOrto->GetDown();
    FEditor.Context.Drafting.OrthoOn = on;
    if (TMvrParams* params = MvrParams())
      params->Drafting().OrthoOn = on;
    if (on)
      FEditor.OrthoArmed = true;
    FMainForm->DraftOptionsChanged();
  });
  item(it.ContextLSK, "ЛСК", 90, [this] { ChangeLSKPosition(); });
  check(it.ContextGrid, "Сетка", 91, [this] {
    ShowGrid(FItems.ContextGrid->GetDown());
    FMainForm->DraftOptionsChanged();
  });
  it.Sep[9] = p.AddMenuSeparator(true);
  check(it.ContextProperty, "Свойства элементов", 1,
        [this] { FMainForm->SetElementPropertiesShown(!FMainForm->GetElementPropertiesShown()); });
  // Set before the content update, because UpdatePopupItems returns at once while it is false.
  FItemsBuilt = true;
  FMainForm->UpdateContent();
}

void TChild2D::UpdatePopupItems()
{
  if (!FItemsBuilt || !FItems.BtnSelectAll)
    return;
  TEditorScope scope(FEditor.Context);
  TItems& it = FItems;
  // d means no other command is running, s that something is selected, e that nothing is. With two
  // elements selected and no command running, copy, move and delete show while the ortho, LSK and
  // grid items are hidden.
  const bool d = FEditor.IsDefaultCommand();
  const bool s = FEditor.Model.OblSelect.Count() > 0;
  const bool e = !s;
  auto vis = [](const std::shared_ptr<IDynButton>& B, bool V) {
    if (B)
      B->SetVisible(V);
  };
  vis(it.BtnSelectAll, d);
  vis(it.ContextSelectAll, d);
  vis(it.BtnUnSelectAll, s && d);
  vis(it.ContextUnSelectAll, s && d);
  for (auto* b : {&it.ContextCopy, &it.ContextCut, &it.ContextChangeLineType, &it.ContextSdvig, &it.ContextSymmetr,
                  &it.ContextCopyT, &it.ContextCopyLine, &it.ContextCopyOnCircle, &it.ContextCopyGrid,
                  &it.ContextPovorot, &it.ContextDeleteSelected, &it.ContextHideSelected, &it.ContextHideUnSelected})
    vis(*b, s && d);
  // Paste is greyed and not hidden. The tests go from left to right, so an absent or unreachable
  // clipboard is not asked for its content.
  if (it.ContextPaste)
    it.ContextPaste->SetEnabled(FEditor.Clipboard && FEditor.Clipboard->Reachable() && HoldsDrawingOr3D(*FEditor.Clipboard));
  vis(it.ContextOrto, e);
  vis(it.ContextLSK, e);
  vis(it.ContextGrid, e);
  // The check marks are read back from the editor, since these modes can also be changed outside
  // this menu.
  if (it.ContextOrto)
    it.ContextOrto->SetDown(FEditor.Context.Drafting.OrthoOn);
  if (it.ContextGrid)
    it.ContextGrid->SetDown(FEditor.GridShown());
  // Offered only if the current view has hidden elements; the view is not searched for them while
  // something is selected.
  vis(it.ContextShowHidden, e && GetHiddenObjects() && d);
  if (it.ContextProperty)
    it.ContextProperty->SetDown(FMainForm->GetElementPropertiesShown());
  Cmd().UpdateCtrls();
}
