// Settings shared by every interactive command of a 3D control: mouse behaviour,
// snapping, ortho and grid, colours of the snap marks, the 3D cursor when no parameter
// panel owns it, and the events the commands use to talk to their host.
#pragma once

#include "geometry/Vector3D.h"
#include "kernel3d/Camera3D.h"
#include "platform/Color.h"
#include "services/MessageList.h"

#include <functional>
#include <memory>
#include <string>

class IActionNotificationWindow;
class IActionPropertiesWindow;
class IFurnMaterialBase;
class TActionDataStorage;
class TBaseAction;
class TDesigner3D;
class TFurnitureInfo;
class TObject3D;
class TScriptOptions;

// The behaviour generation of the commands.
enum TActionMode : uint8_t { amMavor7, amMavor8 };

using TActionEvent = std::function<void(TBaseAction* Action)>;
// The context menu at a right click; true when one was shown.
using TPopupMenuEvent = std::function<bool(int x, int y)>;
using TChangeHintEvent = std::function<void(const std::string& Hint, TInfoMessageKind Kind)>;

class TActionOptions {
public:
  // AStorage and AMaterials may be nullptr; neither is owned.
  TActionOptions(TDesigner3D* AGL, TActionDataStorage* AStorage, std::shared_ptr<IFurnMaterialBase> AMaterials);
  virtual ~TActionOptions();
  TActionOptions(const TActionOptions&) = delete;
  TActionOptions& operator=(const TActionOptions&) = delete;

  // A new empty option tree without owner.
  virtual std::unique_ptr<TScriptOptions> CreateProperties();
  // The camera's projection.
  virtual TProjection3d GetProjection3d();
  // p3dAllowRotate frees the camera's fixed projection; any other value animates the
  // camera to that view (left and right, top and bottom swapped with MiddleButtonInvDir).
  virtual void SetProjection3d(TProjection3d Value);
  // Every object is its own selection unit.
  virtual TObject3D* GetSelectObj(TObject3D* Obj) { return Obj; }
  virtual bool SelectFurniture(TFurnitureInfo* /*Furniture*/) { return false; }
  // After a light was moved.
  virtual void UpdateContent() {}

  TDesigner3D* DS() const { return FDS; }
  TActionDataStorage* Storage() const { return FStorage; }
  const std::shared_ptr<IFurnMaterialBase>& Materials() const { return FMaterials; }
  const std::shared_ptr<IActionNotificationWindow>& NotifyWnd() const { return FNotifyWindow; }
  const std::shared_ptr<IActionPropertiesWindow>& PropertiesWindow() const { return FPropertiesWindow; }
  void SetPropertiesWindow(std::shared_ptr<IActionPropertiesWindow> Value) { FPropertiesWindow = std::move(Value); }

  // These four call OnChange after storing.
  TActionMode ActionMode() const { return FActionMode; }
  void SetActionMode(TActionMode Value);
  double CaptureDistance() const { return FCaptureDistance; }
  void SetCaptureDistance(double Value);
  TColor CaptureRectColor() const { return FCaptureRectColor; }
  void SetCaptureRectColor(TColor Value);
  double CaptureRectWidth() const { return FCaptureRectWidth; }
  void SetCaptureRectWidth(double Value);
  double ScaleFactor() const { return FScaleFactor; }
  // Clamped to [0.1, 10]; no notification.
  void SetScaleFactor(double Value);

  bool ClickOnMouseUp() const { return FClickOnMouseUp; }
  void SetClickOnMouseUp(bool Value) { FClickOnMouseUp = Value; }
  bool SelectionUsingShift() const { return FSelectionUsingShift; }
  void SetSelectionUsingShift(bool Value) { FSelectionUsingShift = Value; }
  bool AutomaticEditorProjection() const { return FAutomaticEditorProjection; }
  void SetAutomaticEditorProjection(bool Value) { FAutomaticEditorProjection = Value; }
  bool ViewportMaximization() const { return FViewPortMaximization; }
  void SetViewportMaximization(bool Value) { FViewPortMaximization = Value; }
  bool NumberingObjects() const { return FNumberingObjects; }
  void SetNumberingObjects(bool Value) { FNumberingObjects = Value; }
  bool SelectAuxObjects() const { return FSelectAuxObjects; }
  void SetSelectAuxObjects(bool Value) { FSelectAuxObjects = Value; }
  bool TopViewOnly() const { return FTopViewOnly; }
  void SetTopViewOnly(bool Value) { FTopViewOnly = Value; }
  TBindPointTypes BindingTypes() const { return FBindingTypes; }
  void SetBindingTypes(TBindPointTypes Value) { FBindingTypes = Value; }
  bool CapturePoints() const { return FCapturePoints; }
  void SetCapturePoints(bool Value) { FCapturePoints = Value; }
  bool CaptureForthcomingPoints() const { return FCaptureForthcomingPoints; }
  void SetCaptureForthcomingPoints(bool Value) { FCaptureForthcomingPoints = Value; }
  bool Parametrization() const { return FParametrization; }
  void SetParametrization(bool Value) { FParametrization = Value; }
  bool DynamicHighlight() const { return FDynamicHighlight; }
  void SetDynamicHighlight(bool Value) { FDynamicHighlight = Value; }
  double CapturePlaneTransparency() const { return FCapturePlaneTransparency; }
  void SetCapturePlaneTransparency(double Value) { FCapturePlaneTransparency = Value; }
  TColor CapturePlaneColor() const { return FCapturePlaneColor; }
  void SetCapturePlaneColor(TColor Value) { FCapturePlaneColor = Value; }
  TColor CapturePlaneColor2() const { return FCapturePlaneColor2; }
  void SetCapturePlaneColor2(TColor Value) { FCapturePlaneColor2 = Value; }
  bool OrthoEnabled() const { return FOrthoEnabled; }
  void SetOrthoEnabled(bool Value) { FOrthoEnabled = Value; }
  double OrthoAngle() const { return FOrthoAngle; }
  void SetOrthoAngle(double Value) { FOrthoAngle = Value; }
  double OrthoStep() const { return FOrthoStep; }
  void SetOrthoStep(double Value) { FOrthoStep = Value; }
  bool MiddleButtonChangeView() const { return FMiddleButtonChangeView; }
  void SetMiddleButtonChangeView(bool Value) { FMiddleButtonChangeView = Value; }
  bool MiddleButtonInvDir() const { return FMiddleButtonInvDir; }
  void SetMiddleButtonInvDir(bool Value) { FMiddleButtonInvDir = Value; }
  bool MiddleButtonPointCapture() const { return FMiddleButtonPointCapture; }
  void SetMiddleButtonPointCapture(bool Value) { FMiddleButtonPointCapture = Value; }
  const std::string& ActiveMaterial() const { return FActiveMaterial; }
  void SetActiveMaterial(std::string Value) { FActiveMaterial = std::move(Value); }
  double ActiveMaterialWidth() const { return FActiveMaterialWidth; }
  void SetActiveMaterialWidth(double Value) { FActiveMaterialWidth = Value; }
  TColor ActiveColor() const { return FActiveColor; }
  void SetActiveColor(TColor Value) { FActiveColor = Value; }
  bool GridEnabled() const { return FGridEnabled; }
  void SetGridEnabled(bool Value) { FGridEnabled = Value; }
  double GridSize() const { return FGridSize; }
  void SetGridSize(double Value) { FGridSize = Value; }
  double GridPointSize() const { return FGridPointSize; }
  void SetGridPointSize(double Value) { FGridPointSize = Value; }

  std::function<void(TActionOptions* Sender)> OnChange;
  TActionEvent AfterActionCreation;
  TActionEvent BeforeActionDestruction;
  // Called with the owner after a sub-action was freed.
  TActionEvent AfterActionDestruction;
  TPopupMenuEvent OnPopupMenu;
  TChangeHintEvent OnChangeHint;
  TActionEvent OnChangeCursor;

  // The capture state the commands share: the 3D cursor (in the designer's coordinate
  // system) while no position control holds it, and the captured and near points.
  TVector3d FPosValue;
  bool FPointAvailable = false;
  TBindPointType FPoint3Type = bptEnd;
  bool FPointAvailableDraw = false;
  TVector3d FPos3Near;
  bool FShowNearPoint = false;

protected:
  void Changed();
  // The host's notification window (a descendant sets it).
  void SetNotifyWnd(std::shared_ptr<IActionNotificationWindow> Value) { FNotifyWindow = std::move(Value); }

private:
  TDesigner3D* FDS;
  TActionDataStorage* FStorage;
  std::shared_ptr<IFurnMaterialBase> FMaterials;
  TActionMode FActionMode = amMavor8;
  double FScaleFactor = 1.2;
  double FCaptureDistance = 6.0;
  double FCaptureRectWidth = 1.5;
  TColor FCaptureRectColor = 0xFF00FF;
  bool FClickOnMouseUp = false;
  bool FSelectionUsingShift = true;
  bool FAutomaticEditorProjection = false;
  bool FViewPortMaximization = true;
  bool FNumberingObjects = false;
  bool FSelectAuxObjects = false;
  bool FTopViewOnly = false;
  TBindPointTypes FBindingTypes = BindPointBit(bptEnd) | BindPointBit(bptMiddle) | BindPointBit(bptIntersection);
  bool FCapturePoints = false;
  bool FCaptureForthcomingPoints = true;
  bool FParametrization = true;
  bool FDynamicHighlight = true;
  double FCapturePlaneTransparency = 0;
  TColor FCapturePlaneColor = 0;
  TColor FCapturePlaneColor2 = 0;
  bool FOrthoEnabled = true;
  double FOrthoAngle = static_cast<double>(static_cast<float>(7 * 3.14159265358979323846 / 180));
  double FOrthoStep = 0;
  bool FMiddleButtonChangeView = false;
  bool FMiddleButtonInvDir = false;
  bool FMiddleButtonPointCapture = true;
  std::string FActiveMaterial;
  double FActiveMaterialWidth = 0;
  TColor FActiveColor = 0;
  bool FGridEnabled = true;
  double FGridSize = 50.0;
  double FGridPointSize = 1.0;
  std::shared_ptr<IActionNotificationWindow> FNotifyWindow;
  std::shared_ptr<IActionPropertiesWindow> FPropertiesWindow;
};
