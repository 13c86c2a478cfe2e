// The panel editor: the outline of one furniture panel and the edge bands on its sides,
// edited in the contour plane. Every element of the working copy points (through its
// Data) to the side data of that side: its bands and cuts. The editor keeps the side
// data in step with every edit, undo and redo, shows each band by a sign beside its
// side, and at finish writes the outline and the bands back into the panel as one step
// of the model's history.
#pragma once

#include "editors3d/panel/ContourCheck.h"
#include "furniture/FurnPanel.h"
#include "kernel3d/List3D.h"
#include "platform/SeamEntries.h"
#include "settings/MaterialRecords.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class IDynButton;
class TFurnPanelCustomEditor;

// The bands and cuts of one side.
class TContourEditorElemData {
public:
  TContourEditorElemData() : FCuts(nullptr) {}
  TContourEditorElemData(const TContourEditorElemData&) = delete;
  TContourEditorElemData& operator=(const TContourEditorElemData&) = delete;

  // Copies of Src's bands and cuts in place of these.
  void Assign(const TContourEditorElemData& Src);
  void Clear();

  TFurnButtList& Butts() { return FButts; }
  const TFurnButtList& Butts() const { return FButts; }
  TFurnCutList& Cuts() { return FCuts; }
  const TFurnCutList& Cuts() const { return FCuts; }

private:
  TFurnButtList FButts;
  TFurnCutList FCuts;
};

// The side data an element points to; null when it has none.
inline TContourEditorElemData* ElemData(const T2DElement* E)
{
  return E ? static_cast<TContourEditorElemData*>(E->Data) : nullptr;
}

// The working copy of the panel editor: each step of the history also keeps the side
// data of every element, so undo and redo bring the bands back with the outline.
class TFurnPanelUndo : public TEditedContour {
public:
  explicit TFurnPanelUndo(T2DElemList* Aux) : TEditedContour(Aux) {}
  void Changed() override;
  void Undo() override;
  void Redo() override;

private:
  using TSnapshot = std::vector<std::unique_ptr<TContourEditorElemData>>;
  TSnapshot Snapshot() const;
  static TSnapshot Copy(const TSnapshot& Src);
  void Restore();

  std::vector<TSnapshot> FHistoryData;
};

// What a host gives the panel editor that lives in a higher layer: the dialogs of
// material replacement and band order, and the panel drawing that makes the signs.
class IPanelEditorHost {
public:
  virtual ~IPanelEditorHost() = default;
  using TGetMaterials = std::function<std::shared_ptr<IButtMaterialBase>(bool Selected)>;
  using TReplaceMaterials =
      std::function<void(const IButtMaterialBase& Old, const IButtMaterialBase& New, bool Selected)>;
  // The replacement dialog of the editor; true when the user confirmed it.
  virtual bool ReplaceButtMaterials(const TGetMaterials& Get, const TReplaceMaterials& Replace) = 0;
  // The order dialog; true when the user confirmed the new order.
  virtual bool ChangeButtsOrder(TFurnPanelCustomEditor& Editor) = 0;
  // Draws the special signs of Crop's bands into Signs, one nested list per band in
  // running order; false when it does not draw them (the editor then makes its own).
  virtual bool DrawButtSigns(TFurnPanel& /*Crop*/, bool /*ShowNumbers*/, T2DElemList& /*Signs*/) { return false; }
  // Whether the host draws the whole panel drawing ("Режим чертежа" is offered only then).
  virtual bool CanDrawPanel() const { return false; }
  // Draws the panel drawing of Crop (panel coordinates, the edited outline and bands)
  // into Info in the contour plane, where ContMatrix takes the panel's coordinates: the
  // drawing is turned and mirrored before it is drawn, so that its texts stay readable.
  virtual void DrawPanelDrawing(TFurnPanel& /*Crop*/, bool /*ShowNumbers*/, const T2DMatrix& /*ContMatrix*/,
                                T2DElemList& /*Info*/)
  {
  }
};

// What the program gives every panel editor it starts; filled once at start-up.
struct TPanelEditorHooks {
  // The host of a new editor, set when it starts; empty: the editor runs without one.
  std::function<std::shared_ptr<IPanelEditorHost>()> NewHost;
};

// The table; read on the main thread when an editor starts.
TPanelEditorHooks& PanelEditorHooks();
std::span<const TSeamEntry<TPanelEditorHooks>> PanelEditorHookEntries();

class TFurnPanelCustomEditor : public TContourCheckEditorAction {
public:
  using TContourCheckEditorAction::TContourCheckEditorAction;
  ~TFurnPanelCustomEditor() override;
  std::string ClassName() const override { return "TFurnPanelCustomEditor"; }

  void Start() override;
  void Stop() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(pugi::xml_node Node) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void AfterDrawModel(TRenderer* Renderer) override;
  std::unique_ptr<TEditedContour> CreateEditedContour() override;
  void DoContentChanged() override;
  T2DElement* FindCurElem() override;
  bool GetContourGabarits(T2DPoint& Min, T2DPoint& Max) override;
  void DeleteSelection() override;
  void SetupCamera() override;
  void FinishEditing() override;
  void UndoLast() override;
  void RedoLast() override;
  bool FindContourErrors() override;

  // The contour check of a panel: closed, at least one element, and no wider than a
  // strip material of the panel or its facings allows; the bend line long enough.
  static bool CheckPanelContour(TFurnPanel& Panel, T2DElemList& Contour, IActionNotificationWindow* NotifyWnd,
                                TContourEditorAction* ContourEditor);

  virtual void EditPanel(TFurnPanel* Panel);
  // Rebuilds the special signs and the drawing-mode picture.
  virtual void UpdateButtsSpecznaks();

  // The banding commands, each a tool of the editor.
  void RevetSide(IButtMaterialPtr Mt, std::function<bool()> ChangeMt);
  void DeleteSide();
  void ChangeSide();
  void ButtsOrder();

  // One entry per distinct material of all bands (Selected is accepted, all count).
  std::shared_ptr<IButtMaterialBase> GetButtMaterials(bool Selected);
  // Every band whose material is named in Old gets the New one beside it.
  void ReplaceButtMaterials(const IButtMaterialBase& Old, const IButtMaterialBase& New, bool Selected);
  // Gives one band a new material; a plain band never becomes a profiled one.
  static void ReplaceButt(const IButtMaterial& New, TFurnButt& Cur, const TFurnPanel* Panel);

  // After every change of the working copy: each element its own side data, the bands
  // numbered in banding order, the signs rebuilt.
  void ContourDataChanged(bool ButtsChanged);
  // The bands of every side removed.
  void ClearAllButts();
  // The bands given, with every other piece of their continuous bands.
  void DeleteButts(const std::vector<TFurnButt*>& Butts);
  // The bands at those running numbers (counted side by side, each side's list in order).
  void DeleteButtsByNumbers(const std::vector<int>& Numbers);
  // The band at a running number; null outside.
  TFurnButt* ButtByNumber(int Number) const;
  // Every band of the working copy, side by side.
  std::vector<TFurnButt*> AllButts() const;
  // Writes the bands and cuts of the working copy into P (the bands it had are replaced).
  void WriteButtsTo(TFurnPanel& P);

  TFurnPanel* Panel() const { return FPanel; }
  const T2DElemList& ButtData() const { return *FButtData; }
  const T2DElemList& InfoData() const { return *FInfoData; }
  bool PanelButtsExists() const { return FPanelButtsExists; }
  bool PanelCutsExists() const { return FPanelCutsExists; }
  bool ButtsChanged() const { return FButtsChanged; }
  bool FrontFaceForButts() const { return FFrontFaceForButts; }
  void SetFrontFaceForButts(bool Value) { FFrontFaceForButts = Value; }
  bool ButtFaceSelected() const { return FButtFaceSelected; }
  void SetButtFaceSelected(bool Value) { FButtFaceSelected = Value; }
  bool ShowFullInfo() const { return FShowFullInfo; }
  bool ShowButtsNumbers() const { return FShowButtsNumbers; }
  const std::shared_ptr<IDynButton>& BtnFullInfo() const { return FBtnFullInfo; }
  const std::shared_ptr<IDynButton>& BtnButtsNumbers() const { return FBtnButtsNumbers; }
  IPanelEditorHost* Host() const { return FHost.get(); }
  // The drawing-mode toggle is enabled when the host draws panels. Start takes the
  // host of the hooks when none is set.
  void SetHost(std::shared_ptr<IPanelEditorHost> Value);
  // The special sign nearest to the cursor within the edge-search distance; null when
  // none is that near.
  T2DElement* FindSign();
  // Selection of the special signs (the order dialog shows a position by them).
  void SelectSign(int Index);
  // A new side data object, kept by the editor until it stops.
  TContourEditorElemData* NewElemData();

protected:
  // A toggle was pressed: the running tool ends, the view shows the new picture.
  void ApplyToggles();
  // An undo or redo step of the base with the banding tool kept running.
  void AroundBanding(const std::function<void()>& Step);
  // The working copy, back in panel coordinates, is not the panel's outline.
  bool ContourDiffers() const;
  // A copy of the panel with the edited outline (panel coordinates) and bands.
  std::unique_ptr<TFurnPanelCrop> MakeCrop(bool PanelCoordinates);
  // The signs made without the panel drawing: a mark beside the middle of each band's
  // side, with its number, one nested list per band in running order.
  void MakeOwnSigns();

  TFurnPanel* FPanel = nullptr;
  std::unique_ptr<T2DElemList> FButtData;
  std::unique_ptr<T2DElemList> FInfoData;
  std::vector<std::unique_ptr<TContourEditorElemData>> FContourDataList;
  // Bands of the panel that name no element of its outline: the editor cannot show
  // them, but they stay on the panel.
  TFurnButtList FUnplacedButts;
  bool FPanelButtsExists = false;
  bool FPanelCutsExists = false;
  bool FButtsChanged = false;
  bool FInDataChange = false;
  int FSeenHistoryCount = -1, FSeenHistoryIndex = -1;
  TList3D FFastenerList;
  bool FDrawSpecznaks = false;
  bool FShowFullInfo = false;
  bool FShowButtsNumbers = false;
  bool FFrontFaceForButts = false;
  bool FButtFaceSelected = false;
  std::shared_ptr<IDynButton> FBtnFullInfo, FBtnButtsNumbers;
  std::shared_ptr<IPanelEditorHost> FHost;
};

class TFurnPanelEditor : public TFurnPanelCustomEditor {
public:
  using TFurnPanelCustomEditor::TFurnPanelCustomEditor;
  std::string ClassName() const override { return "TFurnPanelEditor"; }
  void Start() override;
};
