// The 3D model document window: a document window of the host holding one 3D editing
// control over its whole client area and one model document (the model with its
// article, its undo history, its estimate data and its file name). It creates, opens,
// imports, saves and autosaves documents, and offers the host its commands on the
// model and the view: keys of the 3D cursor and the zoom, typed cursor offsets,
// visibility, layers, the overall-size frame, measuring, undo and redo, settings. It
// talks to its host only through IMainForm. Everything runs on the main thread.
#pragma once

#include "furniture/FurnitureModel.h"
#include "view3d/Control3D.h"
#include "view3d/Window3DHooks.h"
#include "widgets/ChildForm.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class IFurnMaterialBase;
class T3DActionOptions;
class TChildControl3D;
class TFastener;
class TGLControlGroup;
class TLayer3D;
class TMaterial;
class TModelLimits;
class TObject3D;
class TXBS3DFile;
class TXml3DFile;

KD_DECLARE_EXCEPTION(EHandledError, Exception);

class TCustomChild3D : public TCustomChild {
public:
  // A summary of what the model holds, for the host's menus.
  struct TModelState {
    bool Valid = false;
    bool AssemblyExists = false, BlockExists = false, DraftExists = false, AsmKitExists = false;
    int TriMeshCount = 0, ModelLimitsCount = 0;
    bool SolidBodyExists = false, PanelExists = false, ButtExists = false, PlasticExists = false,
         CutExists = false, FurnitureExists = false, AuxExists = false;
    int PanelCount = 0;
    bool Elem2DExists = false, InvisibleObjects = false, ElemsExists = false, IsDrawing = false;
    void Update(T3DObjectList* Root);
  };

  TCustomChild3D(std::shared_ptr<IMainForm> AForm, TGLControlGroup* Group, QWidget* Parent = nullptr);
  ~TCustomChild3D() override;

  TChildControl3D* Control3D() const { return FControl3D.get(); }
  TDesigner3D* DS() const { return FDS; }
  TModel3D* Model() const { return FModel; }
  TUndo3D* Undo() const { return FUndo; }
  TFurnArticle* Article() const { return FArticle; }
  T3DActionOptions* ActionOptions() const { return FActionOptions; }
  bool UpdateInterfaceFlag() const { return FUpdateInterface; }
  void SetUpdateInterfaceFlag(bool Value) { FUpdateInterface = Value; }
  const std::string& AutoSaveFile() const { return FAutoSaveFile; }
  int TempXmlFileSize() const { return FTempXmlFileSize; }
  std::function<void(TUndo3D* Sender)> OnModelChanged;
  // The number of 3D windows made in the process so far.
  static int Window3DCount();

  std::string GetEstimateData() const;
  void SetEstimateData(const std::string& Value);

  // ---- documents ----
  bool GetContentChanged() override;
  void NewFile(TFurnFileType FileType);
  bool LoadFromFile(const std::string& AFileName) override;
  void LoadFrom(const std::string& FileName);
  bool ImportLDW(const std::string& FileName);
  bool ImportFromObl(TOblOkn& AOblOkn);
  bool SaveToFile(bool SaveAs, const std::string& NewFile) override;
  void SaveToXBS(const std::string& FileName, int Version, bool MakePreview, bool SaveUndo, bool AutoSave);
  void SaveToXBSStream(TStream& Stream, int Version, bool MakePreview, bool SaveUndo, bool AutoSave);
  void SaveToXBSDoc(TXBS3DFile& Doc, bool MakePreview, bool SaveUndo, bool AutoSave);
  void SaveToXML(const std::string& FileName, bool MakePreview, bool SaveUndo, bool AutoSave);
  void SaveToPicture(const std::string& FileName);
  void MakeAutosave() override;
  void InsertFragment() override {}
  // The caller owns the result.
  std::unique_ptr<TFastener> CreateModelFastener();
  void AssignArticleNameFromEstimate();
  void FilesDropped(const QStringList& Files) override;
  // The dropped files at a window point of the control (what a drop does).
  void DropFiles(const std::vector<std::string>& Files, int X, int Y);

  // ---- what descendants change ----
  virtual bool LoadMaterialFromBase(TMaterial* Material);
  virtual void ActionStarted(TBaseAction* /*Sender*/) {}
  virtual void AfterActionCreation(TBaseAction* Action);
  virtual void BeforeActionDestruction(TBaseAction* Action);
  virtual void AfterActionDestruction(TBaseAction* Action);
  virtual std::string GetDefaultExt();
  virtual std::shared_ptr<IFurnMaterialBase> GetMaterialBase();
  virtual void UndoChanged();
  virtual TRootActionClass DefaultActionClass();
  virtual void FurnMaterialChanged() {}
  virtual void LoadFromXml(TXml3DFile& Doc);
  virtual void LoadFromXBS(TXBS3DFile& Doc);
  virtual bool InsertFileAtObject(const std::string& FileName, TObject3D* Obj);
  virtual void SaveToXBSData(TXBS3DFile& /*Doc*/) {}

  // ---- commands ----
  TRootActionClass ActionClass() const;
  void SetActionClass(TRootActionClass Value);
  TBaseAction* CurAction() const;
  TBaseAction* ActiveAction() const;
  void SetDefaultAction();
  // From the active command up through the owners, the first Test accepts.
  TBaseAction* FindAction(const std::function<bool(TBaseAction*)>& Test) const;
  // The running contour editor, from the root command down; null when none.
  std::unique_ptr<IContourEditor3D> Editor2D() const;
  bool Is2DEditor() const { return Editor2D() != nullptr; }
  TProjection3d Projection3d();
  void SetProjection3d(TProjection3d Value);
  bool CanBeClosed() override;
  bool CanBeSaved() override;
  void UpdateHint() override;
  void PositionChanged() override;
  void SelectAll();
  void ViewAll();
  // A ray-traced picture of the model in the view, its progress at the host.
  void Render();
  // Stops the tracing; the picture traced so far stays.
  void CancelRender();
  void Rebuild();
  bool CanUndo() const;
  bool CanRedo() const;
  void UndoLast();
  void RedoLast();
  void BeforeRedoUndo();
  void CursorToClosestLine();
  void CursorToClosestPoint();
  void CursorToMiddleOfLine();
  void CursorMoveDxDyDz();
  void HideSelection();
  void MakeSelectionVisible();
  void HideNonselectedObjects();
  void MakeAllVisible();
  void HideFasteners();
  bool IsThereInvisibleObjs() const;
  bool LimitsVisible() const;
  void SetLimitsVisible(bool Value);
  void ModelStateChanged() { FModelState->Valid = false; }
  const TModelState& ModelState();
  int GetLayersList(std::vector<TObject3D*>* List) const;
  TLayer3D* NewLayer();
  void DeleteLayer(TLayer3D* Layer);
  TModelLimits* GetModelLimits(bool AddToUndo);
  void UpdateGabarits(bool AddToUndo);
  void MeasureDistance();
  void MeasureAngle();
  void MeasureLineAngle();
  void MeasureRadius();
  // The host's key handling; Key 0 afterwards when handled.
  void KeyDown(uint16_t& Key, TShiftState Shift);
  void KeyUp(uint16_t& Key, TShiftState Shift);
  void DoActivate() override;
  void DoDeactivate() override;
  void UpdateSettings() override;
  void UpdateLineColorSet();
  bool ShowPopupMenu(int X, int Y);

protected:
  // What the document window does with a key it does not take (nothing here).
  virtual void InheritedKeyDown(uint16_t& /*Key*/, TShiftState /*Shift*/) {}

private:
  void ModelContentChanged();
  void MeasureMode(TMeasure3DMode Mode);
  void StepCursor(uint16_t Key);
  void SetVisibility(bool Visible);
  void ResetCaption(const std::string& FileName);

  std::unique_ptr<TChildControl3D> FControl3D;
  TDesigner3D* FDS = nullptr;
  TModel3D* FModel = nullptr;
  TUndo3D* FUndo = nullptr;
  bool FContentChanged = false;
  bool FNeedAutoSave = false;
  std::string FAutoSaveFile;
  TFurnArticle* FArticle = nullptr;
  T3DActionOptions* FActionOptions = nullptr;
  bool FUpdateInterface = false;
  int FTempXmlFileSize = 0;
  std::unique_ptr<TModelState> FModelState;
  int FLoadedVersion = 0;
  bool FLoadDamaged = false;
};
