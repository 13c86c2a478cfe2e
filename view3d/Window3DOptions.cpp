/*
 * Ties the command framework to a 3D document window: the control builds options that know their
 * window, and these supply the check window, the option tree, the projection and the pick rule to
 * the commands. A pick goes through GetSelectObj, which decides between the object hit and the
 * block around it. Furniture is chosen through the table of Window3DHooks and materials through
 * the library bases; where one is absent, the code uses an inherited default, shows a message or
 * declines. The default command flips selection settings in the shared MvrParams and has the main
 * form told of the change.
 */
#include "view3d/Window3DOptions.h"

#include "furniture/FurnitureInfo.h"
#include "furniture/FurnitureModel.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/Model3D.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "settings/ActionDataStorage.h"
#include "settings/DigitsText.h"
#include "settings/MakerLibraries.h"
#include "settings/MvrParams.h"
#include "view3d/ActionServices.h"
#include "view3d/CustomChild3D.h"

#include <QContextMenuEvent>

namespace {

// Compares the class itself, so an object of a class derived from Class does not match. Code that
// wants derived classes as well uses dynamic_cast.
bool IsExactly(const TObject3D* Obj, T3DObjectClass Class) { return Obj->ClassType() == Class; }

void ShowHintMessage(TBaseAction* Action, const std::string& Hint, const char* MessageKey)
{
  Action->SetHint(Hint);
  // MessageID is shared by all message boxes, so it is set just for this one call.
  TDialogs::MessageID = MessageKey;
  try {
    TDialogs::MsgBoxCheck(Hint);
  } catch (const std::exception&) {
    // Without a dialog seam the hint alone says it.
  }
  // Reached after a caught exception too, otherwise the next message box would still carry this
  // key.
  TDialogs::MessageID.clear();
}

// A base of the materials library (edge bands, sheets); null without the library.
template <class T>
std::shared_ptr<T> LibraryBase(void (*Get)(std::shared_ptr<T>&))
{
  std::shared_ptr<T> base;
  try {
    Get(base);
  } catch (const std::exception&) {
    // Get may have filled base before it threw; callers rely on null meaning that there is no
    // library.
    base.reset();
  }
  return base;
}

std::shared_ptr<IButtMaterialBase> ButtBase() { return LibraryBase(&GetButtMaterialBase); }
std::shared_ptr<IFurnMaterialBase> FurnBase() { return LibraryBase(&GetFurnitureMaterialBase); }

} // namespace

// ---- T3DActionOptions ----

T3DActionOptions::T3DActionOptions(TDesigner3D* ADS, TCustomChild3D* AChild)
    : TActionOptions(ADS, AChild ? AChild->MainForm().GetDataStorage() : nullptr,
                     AChild ? AChild->GetMaterialBase() : nullptr),
      FChild(AChild)
{
  if (AChild) {
    if (const auto& make = Window3DHooks().NewErrorCheckWindow) {
      std::shared_ptr<IActionNotificationWindow> window = make(AChild->window());
      // The handler captures this, so it needs the options alive whenever the window asks for an
      // update.
      if (window)
        window->SetOnUpdate([this](IActionNotificationWindow*) { NotifyWindowUpdate(); });
      SetNotifyWnd(std::move(window));
    }
    SetPropertiesWindow(AChild->MainForm().GetPropertiesWindow());
  }
}

T3DActionOptions::~T3DActionOptions() = default;

void T3DActionOptions::NotifyWindowUpdate()
{
  if (FChild && FChild->CurAction())
    FChild->CurAction()->UpdateNotifyWnd();
}

std::unique_ptr<TScriptOptions> T3DActionOptions::CreateProperties()
{
  return std::make_unique<TMavorScriptOptions>(DS());
}

TProjection3d T3DActionOptions::GetProjection3d()
{
  // The same test guards SetProjection3d, so writing back the p3dNone read here raises an error.
  if (FChild && FChild->Is2DEditor())
    return p3dNone;
  return TActionOptions::GetProjection3d();
}

void T3DActionOptions::SetProjection3d(TProjection3d Value)
{
  if ((FChild && FChild->Is2DEditor()) || Value == p3dNone)
    throw E3DError("Can not change projection");
  TActionOptions::SetProjection3d(Value);
}

// Finds the object that a pick on Obj selects, or null. With top-level selection it climbs the
// owners: for a panel in a block in a layer, the first round moves to the block, the second meets
// the layer and returns the block if the layer is selectable. Without it the panel itself is the
// result.
TObject3D* T3DActionOptions::GetSelectObj(TObject3D* Obj)
{
  if (!Obj)
    return nullptr;
  TModel3D* model = DS()->Model();
  TObject3D* result = nullptr;
  for (;;) {
    // A layer, the limits object and the model itself are not selectable; result is still null
    // here.
    if (IsExactly(Obj, &TLayer3D::ClassInfo) || IsExactly(Obj, &TModelLimits::ClassInfo) || Obj == model)
      break;
    if (!FSelectTopLevelObjects) {
      result = Obj;
      // The whole chain of owners is searched, so one unselectable layer at any depth rules the
      // object out. The climb below asks just the first layer it meets.
      for (T3DObjectList* owner = Obj->Owner(); owner; owner = owner->Owner())
        if (auto* layer = dynamic_cast<TLayer3D*>(owner); layer && !layer->Selectable()) {
          result = nullptr;
          break;
        }
      break;
    }
    T3DObjectList* owner = Obj->Owner();
    // A hidden owner, or a chain that ends before a layer or the model, leaves nothing to select.
    if (!owner || !owner->Visible())
      break;
    if (IsExactly(owner, &TLayer3D::ClassInfo)) {
      if (static_cast<TLayer3D*>(owner)->Selectable())
        result = Obj;
      break;
    }
    if (IsExactly(owner, &TModel3D::ClassInfo)) {
      result = Obj;
      break;
    }
    Obj = owner;
  }
  // Hidden objects and auxiliary lines pass only while SelectAuxObjects is on. The test applies to
  // the object found, not to the one first hit.
  if (result && (SelectAuxObjects() || (result->Visible() && !dynamic_cast<TAuxLine3D*>(result))))
    return result;
  return nullptr;
}

bool T3DActionOptions::SelectFurniture(TFurnitureInfo* Furniture)
{
  const auto& choose = Window3DHooks().ChooseFurniture;
  if (!Furniture || !choose)
    return false;
  // The chooser works on local copies, so a cancelled choice leaves Furniture as it was.
  std::string file = Furniture->FileName();
  const TParamFastener* param = nullptr;
  if (choose(file, param, DS()->MtList())) {
    Furniture->SetFileName(file);
    Furniture->SetParams(param);
  }
  // Nothing reads the answer: the choice is applied to the reference.
  return false;
}

void T3DActionOptions::UpdateContent()
{
  TActionOptions::UpdateContent();
  if (FChild)
    FChild->UpdateContent();
}

int T3DActionOptions::GetLayersList(std::vector<TObject3D*>* List) const
{
  int count = 0;
  TModel3D* model = DS()->Model();
  for (int i = 0; i < model->Count(); ++i)
    if (IsExactly((*model)[i], &TLayer3D::ClassInfo)) {
      ++count;
      // List is appended to and not cleared; a null List gives the count alone.
      if (List)
        List->push_back((*model)[i]);
    }
  return count;
}

// ---- TMavorScriptOptions ----

TMavorScriptOptions::TMavorScriptOptions(TDesigner3D* DS) : FDS(DS) {}

std::shared_ptr<IFurnMaterial> TMavorScriptOptions::CreateDefaultMaterial()
{
  // Either step may come back null, a missing library or a library without a default; both end in
  // the inherited material.
  if (std::shared_ptr<IFurnMaterialBase> base = FurnBase())
    if (std::shared_ptr<IFurnMaterial> sheet = base->DefaultFurnMaterial())
      return sheet;
  return TScriptOptions::CreateDefaultMaterial();
}

std::shared_ptr<IButtMaterial> TMavorScriptOptions::CreateDefaultButtMaterial()
{
  if (std::shared_ptr<IButtMaterialBase> base = ButtBase())
    if (IButtMaterialPtr butt = base->DefaultButtMaterial())
      return butt;
  return TScriptOptions::CreateDefaultButtMaterial();
}

std::string TMavorScriptOptions::FormatVariant(const TVariant& Value)
{
  return VariantToStrDigits(Value);
}

std::string TMavorScriptOptions::FloatToStr(double Value) { return FloatToStrDigits(Value); }

std::shared_ptr<IFurnMaterial> TMavorScriptOptions::GetFurnMaterial(TScriptOption*)
{
  std::shared_ptr<IFurnMaterialBase> base = FurnBase();
  // An explicit choice reports the missing library, while the default materials above fall back
  // without a word.
  if (!base) {
    TDialogs::ErrBox(TranslateText("Нет доступа к базе материалов"));
    return nullptr;
  }
  return base->ChooseFurnMaterial();
}

std::shared_ptr<IButtMaterial> TMavorScriptOptions::GetButtMaterial(TScriptOption*)
{
  std::shared_ptr<IButtMaterialBase> base = ButtBase();
  if (!base) {
    TDialogs::ErrBox(TranslateText("Нет доступа к базе материалов"));
    return nullptr;
  }
  return base->ChooseButtMaterial(TButtChooseOptions(true, false));
}

std::unique_ptr<TCommandFurnitureValue> TMavorScriptOptions::NewFurnitureValue()
{
  // Each value owns a new reference bound to the designer, so editing one option does not touch
  // another.
  return std::make_unique<TFurnitureInfoAdapter>(std::make_unique<TFurnitureInfo>(FDS));
}

// ---- TFurnitureInfoAdapter ----

TFurnitureInfoAdapter::TFurnitureInfoAdapter(std::unique_ptr<TFurnitureInfo> AInfo) : FInfo(std::move(AInfo)) {}

TFurnitureInfoAdapter::~TFurnitureInfoAdapter() = default;

std::string TFurnitureInfoAdapter::GetName() const { return FInfo->GetName(); }
void TFurnitureInfoAdapter::SetName(const std::string& Value) { FInfo->SetName(Value); }
std::string TFurnitureInfoAdapter::GetFileName() const { return FInfo->FileName(); }
void TFurnitureInfoAdapter::SetFileName(const std::string& Value) { FInfo->SetFileName(Value); }
bool TFurnitureInfoAdapter::Empty() const { return FInfo->Empty(); }
void TFurnitureInfoAdapter::Clear() { FInfo->Clear(); }

bool TFurnitureInfoAdapter::Choose()
{
  const auto& choose = Window3DHooks().ChooseFurniture;
  if (!choose)
    return false;
  std::string file = FInfo->FileName();
  const TParamFastener* param = nullptr;
  // No material list is passed here, unlike in SelectFurniture, which hands over the designer's.
  // Cancelling returns before FInfo is touched.
  if (!choose(file, param, nullptr))
    return false;
  FInfo->SetFileName(file);
  // Without a chosen definition SetParams is not called at all.
  if (param)
    FInfo->SetParams(param);
  // Both kinds of slash count: "a/b\c.x" gives the name "c.x", and a path without a slash is used
  // whole. The name is set last, so it stands whatever the calls before did to it.
  const size_t slash = file.find_last_of("/\\");
  FInfo->SetName(slash == std::string::npos ? file : file.substr(slash + 1));
  return true;
}

// The reference has no XML form of its own: its name and file are kept as attributes.
void TFurnitureInfoAdapter::SaveTo(pugi::xml_node Node) const
{
  Node.append_attribute("Name").set_value(FInfo->GetName().c_str());
  Node.append_attribute("File").set_value(FInfo->FileName().c_str());
}

void TFurnitureInfoAdapter::LoadFrom(const pugi::xml_node& Node)
{
  // Cleared first so that nothing of the previous reference remains beside the two values read. A
  // missing attribute reads as an empty string.
  FInfo->Clear();
  FInfo->SetFileName(Node.attribute("File").as_string());
  FInfo->SetName(Node.attribute("Name").as_string());
}
void TFurnitureInfoAdapter::SaveToXBS(TXBSNode* Node) const { FInfo->SaveToXBS(Node); }
void TFurnitureInfoAdapter::LoadFromXBS(TXBSNode* Node) { FInfo->LoadFromXBS(Node); }

void TFurnitureInfoAdapter::LoadFromFurnInfo(const TFurnitureInfo* Value)
{
  // A copy replaces the FInfo object, so a pointer taken earlier from GetInfo or Impl is no longer
  // valid. A null Value keeps the object and empties it.
  if (Value)
    FInfo = Value->MakeCopy();
  else
    FInfo->Clear();
}

void TFurnitureInfoAdapter::SaveToCopy(TCommandFurnitureValue* CopyFurn)
{
  if (!CopyFurn)
    return;
  // The document lives for this call only, so CopyFurn has to take what it needs from the node
  // before LoadFromXBS returns.
  TXBSDoc doc;
  TXBSNode* node = doc.FindOrCreate("Furniture");
  SaveToXBS(node);
  CopyFurn->LoadFromXBS(node);
}

// ---- TChildDefaultAction ----

void TChildDefaultAction::Start()
{
  // The inherited Start runs first so that the settings below have the last word.
  TMoveLightAction::Start();
  FSelectObjects = true;
  SetShowPoints(true);
  FDisableDrawEdge = true;
}

// Handles Escape (27), Space (32) and Tab (9) and sets Key to 0 when it has used one. Without
// MvrParams, Space and Tab go straight to the inherited handler.
void TChildDefaultAction::KeyDown(uint16_t& Key, TShiftState Shift)
{
  TMvrParams* params = MvrParams();
  auto* options = dynamic_cast<T3DActionOptions*>(Options());
  TCustomChild3D* child = options ? options->Child() : nullptr;
  // A selection habit switched over: every window takes it, the user is told which.
  auto toggle = [&](bool& Setting, const char* On, const char* Off, const char* MessageKey) {
    // Setting refers into the shared parameters, so the flip takes effect even when there is no
    // window to pass it on.
    Setting = !Setting;
    if (child)
      child->MainForm().SettingsChanged();
    ShowHintMessage(this, TranslateText(Setting ? On : Off), MessageKey);
    Key = 0;
  };
  if (Key == 27) {
    // Escape is used up only when no sub-command runs and there is something to unpick; otherwise
    // the inherited handler gets it.
    if (!ChildAction() && (Model()->GetHasSelection() || Model()->GetHighlightCount() > 0)) {
      Model()->UnPickAll();
      Key = 0;
    }
  } else if (Key == 32 && params) {
    toggle(params->GLPar().SelectFasteners, "Крепеж подсвечивается вместе с панелью",
           "Крепеж не подсвечивается автоматически", "SelectFasteners");
  } else if (Key == 9 && params) {
    TObject3D* obj = FObjUnderCursor;
    T3DObjectList* owner = obj ? obj->Owner() : nullptr;
    // With selection inside blocks on, Tab moves the selection from a selected part to its block.
    // An owner that is the model or a layer is no block, so the climb stops there.
    if (params->GLPar().SelectObjectsInsideBlocks && obj && obj->Selected() && owner && owner != Model() &&
        !dynamic_cast<TLayer3D*>(owner)) {
      obj->SetSelected(false);
      owner->SetSelected(true);
      // Moving the remembered object along lets the next Tab climb one block further in nested
      // blocks.
      FObjUnderCursor = owner;
      Key = 0;
    } else if (!Model()->GetHasSelection()) {
      // The setting is switched only when nothing is selected; with a selection that cannot climb,
      // Tab stays unused.
      toggle(params->GLPar().SelectObjectsInsideBlocks, "Выделяются панели в блоках", "Выделяются блоки",
             "SelectBlocks");
    }
  }
  // The inherited handler runs in each case and sees 0 for a key used above.
  TMoveLightAction::KeyDown(Key, Shift);
}

// ---- TChildControl3D ----

TChildControl3D::TChildControl3D(TCustomChild3D* AOwner, TGLControlGroup* Group)
    : TControl3D(Group, AOwner), FChild(AOwner)
{
  DS()->SetCoordinateSystemVisible(true);
  // The base made its own options and default command while it was being built.
  SetActionClass(nullptr);
  // While the base was being built, a virtual call could not reach the override below, and FChild
  // was not yet set. The options are therefore made again here, after the command that was created
  // with the old ones has been dropped.
  ReplaceActionOptions(CreateActionOptions());
}

std::unique_ptr<TActionOptions> TChildControl3D::CreateActionOptions()
{
  return std::make_unique<T3DActionOptions>(DS(), FChild);
}

// The class comes from the window, so the control needs a non-null owner before this is called.
void TChildControl3D::SetDefaultAction() { SetActionClass(FChild->DefaultActionClass()); }

void TChildControl3D::contextMenuEvent(QContextMenuEvent* Event)
{
  // The window's pop-up is tried for the menu key only. A mouse request, or a window that
  // declines, takes the inherited path.
  if (Event->reason() == QContextMenuEvent::Keyboard && FChild->ControlContextPopup())
    Event->accept();
  else
    TControl3D::contextMenuEvent(Event);
}

