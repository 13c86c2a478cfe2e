// The banding tools of the panel editor: banding sides with a material (a single-cut
// material bands a chain of sides as one continuous piece), deleting the band whose
// sign the user picks, replacing the materials of picked signs, and the band order.
// The sign at index k of the editor's signs belongs to the band with running number k.
#pragma once

#include "editors3d/contour/ContourSubAction.h"
#include "settings/MaterialRecords.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class IDynButton;
class TFurnButt;
class TFurnPanelCustomEditor;

// The panel editor an action of it runs under; null when it runs under another editor.
TFurnPanelCustomEditor* PanelEditorOf(TContourSubAction& Action);

class TRevetSideSubAction : public TContourSubAction {
public:
  using TContourSubAction::TContourSubAction;
  ~TRevetSideSubAction() override;
  std::string ClassName() const override { return "TRevetSideSubAction"; }

  void Start() override;
  void Stop() override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;

  const IButtMaterialPtr& ButtMt() const { return FButtMaterial; }
  void SetButtMt(IButtMaterialPtr Value);
  const std::function<bool()>& ChangeButtParams() const { return FChangeButtParams; }
  void SetChangeButtParams(std::function<bool()> Value);
  bool FinishContourEditor() const { return FFinishContourEditor; }
  void SetFinishContourEditor(bool Value) { FFinishContourEditor = Value; }

  // Bands one side of the working copy with the material.
  void ReventElem(T2DElement* E);
  // Ends the continuous band being built.
  void FinishCut();
  // Bands every side, after asking whether the bands there go first.
  void ReventAll();
  int CutIndex() const { return FCutIndex; }
  const std::vector<T2DElement*>& Chain() const { return FElemList; }
  T2DElement* OriginalElem() const { return FOriginalElem; }
  const std::shared_ptr<IDynButton>& EndCutBtn() const { return FEndCut; }
  const std::shared_ptr<IDynButton>& SideAllBtn() const { return FSideAll; }
  const std::shared_ptr<IDynButton>& ParamsBtn() const { return FMenuChangePar; }

private:
  std::unique_ptr<T2DElement> FCurElem;
  T2DElement* FOriginalElem = nullptr;
  std::vector<T2DElement*> FElemList;
  T2DPoint FCutStart, FCutEnd;
  IButtMaterialPtr FButtMaterial;
  std::shared_ptr<IDynButton> FEndCut, FSideAll, FMenuChangePar;
  int FCutIndex = -1;
  std::function<bool()> FChangeButtParams;
  bool FFinishContourEditor = false;
};

// The sign under the cursor among the editor's signs; the base of the sign tools.
class TButtSignSubAction : public TContourNestedAction {
public:
  using TContourNestedAction::TContourNestedAction;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void AfterDrawModel(TRenderer* Renderer) override;
  T2DElement* OriginalElem() const { return FOriginalElem; }

protected:
  void DropHover();
  std::unique_ptr<T2DElement> FCurElem;
  T2DElement* FOriginalElem = nullptr;
};

class TDeleteSide2DAction : public TButtSignSubAction {
public:
  using TButtSignSubAction::TButtSignSubAction;
  std::string ClassName() const override { return "TDeleteSide2DAction"; }
  void Start() override;
  void Stop() override;
  void Click() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DeleteAll();
  bool FinishContourEditor() const { return FFinishContourEditor; }
  void SetFinishContourEditor(bool Value) { FFinishContourEditor = Value; }

private:
  bool FFinishContourEditor = false;
  std::shared_ptr<IDynButton> FFinishBtn, FButtonDeleteAll;
};

class TChangeSide2DAction : public TButtSignSubAction {
public:
  using TButtSignSubAction::TButtSignSubAction;
  std::string ClassName() const override { return "TChangeSide2DAction"; }
  void Start() override;
  void Click() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void AfterDrawModel(TRenderer* Renderer) override;
  // The replacement dialog on the picked signs' bands.
  void Replace();
  // The materials of the picked signs' bands.
  std::shared_ptr<IButtMaterialBase> PickedMaterials();
  // Old[k] of a picked band's material becomes New[k]; continuous bands change whole.
  void Apply(const IButtMaterialBase& Old, const IButtMaterialBase& New);
  const std::vector<T2DElement*>& Selected() const { return FSelectedElems; }

private:
  std::vector<T2DElement*> FSelectedElems;
  std::vector<std::unique_ptr<T2DElement>> FSelectedElemsCopies;
  std::shared_ptr<IDynButton> FButtonChange;
};

class TButtsOrder2DAction : public TContourNestedAction {
public:
  using TContourNestedAction::TContourNestedAction;
  std::string ClassName() const override { return "TButtsOrder2DAction"; }
  void Start() override;
  void OnFinishChanged() override;
};
