// What the 3D document window specialises of the command framework: its
// 3D control, the options its commands share (which object a pick selects, the
// furniture choice, the projection lock of the contour editor, the notification and
// properties windows), the option tree its commands show, the furniture value of that
// tree and the window's default command.
#pragma once

#include "view3d/ActionParameters.h"
#include "view3d/Control3D.h"
#include "view3d/ScriptFurnitureOption.h"
#include "view3d/SelectionAction.h"

#include <memory>
#include <string>

class TCustomChild3D;
class TFurnitureInfo;

class T3DActionOptions : public TActionOptions {
public:
  // AChild may be null (a control without a window: no storage, no check window).
  T3DActionOptions(TDesigner3D* ADS, TCustomChild3D* AChild);
  ~T3DActionOptions() override;

  TCustomChild3D* Child() const { return FChild; }
  bool SelectTopLevelObjects() const { return FSelectTopLevelObjects; }
  void SetSelectTopLevelObjects(bool Value) { FSelectTopLevelObjects = Value; }
  bool HighlightFasteners() const { return FHighlightFasteners; }
  void SetHighlightFasteners(bool Value) { FHighlightFasteners = Value; }

  std::unique_ptr<TScriptOptions> CreateProperties() override;
  // No projection while the window's contour editor runs.
  TProjection3d GetProjection3d() override;
  // E3DError "Can not change projection" while the contour editor runs, or for p3dNone.
  void SetProjection3d(TProjection3d Value) override;
  TObject3D* GetSelectObj(TObject3D* Obj) override;
  bool SelectFurniture(TFurnitureInfo* Furniture) override;
  void UpdateContent() override;

  // The model's direct children of the exact class TLayer3D, added to List when given.
  int GetLayersList(std::vector<TObject3D*>* List) const;
  void NotifyWindowUpdate();

private:
  TCustomChild3D* FChild;
  bool FSelectTopLevelObjects = true;
  bool FHighlightFasteners = true;
};

class TMavorScriptOptions : public TScriptOptions {
public:
  explicit TMavorScriptOptions(TDesigner3D* DS);

  // The sheet-material base's default, else the inherited one; likewise for edge bands.
  std::shared_ptr<IFurnMaterial> CreateDefaultMaterial() override;
  std::shared_ptr<IButtMaterial> CreateDefaultButtMaterial() override;
  std::string FormatVariant(const TVariant& Value) override;
  // Rounded to the settings' number of decimals.
  std::string FloatToStr(double Value) override;
  std::shared_ptr<IFurnMaterial> GetFurnMaterial(TScriptOption* Param) override;
  std::shared_ptr<IButtMaterial> GetButtMaterial(TScriptOption* Param) override;
  std::unique_ptr<TCommandFurnitureValue> NewFurnitureValue() override;

private:
  TDesigner3D* FDS;
};

// The furniture value of the option tree: a furniture reference of its own.
class TFurnitureInfoAdapter : public TCommandFurnitureValue {
public:
  explicit TFurnitureInfoAdapter(std::unique_ptr<TFurnitureInfo> AInfo);
  ~TFurnitureInfoAdapter() override;

  std::string GetName() const override;
  void SetName(const std::string& Value) override;
  std::string GetFileName() const override;
  void SetFileName(const std::string& Value) override;
  bool Choose() override;
  void SaveTo(pugi::xml_node Node) const override;
  void LoadFrom(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) const override;
  void LoadFromXBS(TXBSNode* Node) override;
  bool Empty() const override;
  void Clear() override;
  void* Impl() override { return FInfo.get(); }
  TFurnitureInfo* GetInfo() override { return FInfo.get(); }
  // Takes a copy of Value.
  void LoadFromFurnInfo(const TFurnitureInfo* Value) override;
  // Through a binary document, so that CopyFurn reads exactly what this one stores.
  void SaveToCopy(TCommandFurnitureValue* CopyFurn) override;

private:
  std::unique_ptr<TFurnitureInfo> FInfo;
};

// The window's default command (not the control's command of the same role): selection
// with keys for the selection habits.
class TChildDefaultAction : public TMoveLightAction {
public:
  using TMoveLightAction::TMoveLightAction;
  std::string ClassName() const override { return "TChildDefaultAction"; }
  void Start() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
};

// The window's 3D control: options and default command come from its window.
class TChildControl3D : public TControl3D {
public:
  TChildControl3D(TCustomChild3D* AOwner, TGLControlGroup* Group);
  TCustomChild3D* Child() const { return FChild; }
  void SetDefaultAction() override;

protected:
  std::unique_ptr<TActionOptions> CreateActionOptions() override;
  // The menu key opens the window's pop-up where the command last saw the pointer.
  void contextMenuEvent(QContextMenuEvent* Event) override;

private:
  TCustomChild3D* FChild;
};
