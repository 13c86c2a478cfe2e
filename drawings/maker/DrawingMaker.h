// The drawing-set maker: turns the furniture model of one 3D document into its whole
// set of drawings (title page, assembly drawings, one drawing per part), its
// specifications and exports, each drawing shown in a new 2D window or written into a
// document library. It works on a windowless drafting workbench of its own; what it
// needs of windows and dialogs it asks of the window layer through IDrawingMakerUI,
// which the program's start-up installs.
#pragma once

#include "drawings/sheets/DrawingAssembly.h"
#include "drawings/sheets/DrawingDocument.h"
#include "drawings/sheets/DrawingObjects.h"
#include "drawings/maker/DrawingSetRun.h"
#include "drawings/drawers/DrawingSizes.h"
#include "drawings/maker/DrawingWindowID.h"
#include "drawings/drawers/EdgeBands.h"
#include "furniture/Holes.h"
#include "services/ProgressEvent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class IDrawingWindows;
class TBlockModelList;
class TProjectFile;
class IEstimate;
class ILibrary;
class IMainForm;
class ISheetMaker;
class TCachedFragments;
class TCrDrawingParAssemblyOnBlock;
class TCrDrawingShtamp;
class TDraftModel;
class TDraftWorkbench;
class TDrawingMaker;
class TEditorContext;
class TFurnArticle;
class TModel3D;
class TSpecificTable;
class TStream;
class TUndo3D;
class TXBSDoc;

// The 3D document a set is made for: a document window, a bare 3D control (both adapted
// in drawings/widgets/), or in tests and the headless driver a model of their own.
class IDrawingSetDocument {
public:
  virtual ~IDrawingSetDocument() = default;
  virtual TModel3D* Model() const = 0;
  virtual TFurnArticle* Article() const = 0;
  // The identity the drawing windows keep of the document's window; 0 without one.
  virtual int32_t UID() const = 0;
  // The window's undo history; null without a window.
  virtual TUndo3D* Undo() const = 0;
  // The document written to a library path (library file, "\\\\", inner path).
  virtual void SaveToLibraryPath(const std::string& Path) = 0;
  // The user's additions to the estimate kept with the document.
  virtual std::string EstimateData() const { return {}; }
  virtual void SetEstimateData(const std::string&) {}
  virtual void Repaint() {}
  // The document window comes to the front again after a run.
  virtual void Show() {}
};

// What the maker needs of the window layer. Windows are known by their ids here.
class IDrawingMakerUI {
public:
  virtual ~IDrawingMakerUI() = default;
  // The drilling and position check of the whole model; false when the user gave up.
  virtual bool ComparePanels(THoleDrilling& Drilling, TModel3D& Model, TUndo3D* Undo) = 0;
  // The host's document windows that show drawings of the model, in the host's order.
  virtual std::vector<TDrawingWindowID> ModelWindows(int32_t ModelID) = 0;
  virtual int32_t WindowObjectID(TDrawingWindowID Window) = 0;
  virtual int32_t WindowDrawingType(TDrawingWindowID Window) = 0;
  virtual TXBSDoc& WindowDrawingInfo(TDrawingWindowID Window) = 0;
  // The window holds edits not saved anywhere.
  virtual bool WindowModified(TDrawingWindowID Window) = 0;
  virtual std::string WindowCaption(TDrawingWindowID Window) = 0;
  virtual void SetWindowCaption(TDrawingWindowID Window, const std::string& Caption) = 0;
  // The window's sheet written into the library under the inner name Name.
  virtual void SaveWindowToLibrary(TDrawingWindowID Window, ILibrary& Library, const std::string& Name) = 0;
  virtual void CloseWindow(TDrawingWindowID Window) = 0;
  // The question which open drawings are made anew; false when cancelled. The choice
  // is written into the objects' ReplaceType.
  virtual bool ReplaceWindows(TDrawingObjects& Drawings, TDrawingObjects& Assemblies, int32_t ModelID,
                              bool TitlePageExist, bool& TitlePageReplace) = 0;
  // The windows drawings are shown in.
  virtual IDrawingWindows& DrawingWindows() = 0;
  // The progress window of a run into a library: opened with its caption and text, its
  // handler called with the maker's cancel flag, closed at the end.
  virtual TFormProgressEvent OpenProgress(const std::string& Caption, const std::string& Text) = 0;
  virtual void CloseProgress() = 0;
  // The drafting engine's parts-list dialog on a ".spc" file; on OK its sheets are new
  // 2D windows appended to Windows. False when cancelled.
  virtual bool RunSpecificationDialog(const std::string& FileName, std::vector<TDrawingWindowID>& Windows) = 0;
  // The progress windows drawings open of their own while they are made; none: they
  // run without one.
  virtual TFormProgressFactory DrawingProgress() { return {}; }
};

// The program's window side; null where none was installed. SetDrawingMakerUI answers
// the one installed before.
IDrawingMakerUI* DrawingMakerUI();
IDrawingMakerUI* SetDrawingMakerUI(IDrawingMakerUI* UI);

// The drawing class a model object gets (first match of the maker's table).
enum class TDrawingClass { None, Assembly, AssemblyOnBlock, Panel, Sphere, CustomObj };

// What a drawing of a class is made with.
struct TDrawingRequest {
  TDrawingClass Class = TDrawingClass::None;
  TDrawingObj* Obj = nullptr;
  TEditorContext* Editor = nullptr;
  TDraftModel* Model = nullptr;
  // Block assembly drawings: their options and the maker's drilling.
  TCrDrawingParAssemblyOnBlock* BlockParams = nullptr;
  THoleDrilling* Drilling = nullptr;
  // The run's cache of symbol fragments.
  TCachedFragments* Fragments = nullptr;
  // The drawing's own progress window, when it shows one.
  TFormProgressFactory Progress;
};
// Null for a class this build has no drawing of.
using TDrawingFactory = std::function<std::unique_ptr<TCustomDrawing>(const TDrawingRequest& Request)>;
std::unique_ptr<TCustomDrawing> MakeDrawingOfClass(const TDrawingRequest& Request);
// The user stopped the drawing while it was made.
bool DrawingCancelled(const TCustomDrawing& Drawing);

// The doors, boxes and other blocks that get block assembly drawings.
struct TBlockLists {
  std::vector<TObject3D*> Doors, Boxes, Blocks;
};
using TBlockListSource = std::function<void(TModel3D& Model, TBlockLists& Lists)>;
// The blocks the assembly drawings find by their kinds and the active settings.
void CollectAssemblyBlocks(TModel3D& Model, TBlockLists& Lists);

// Owning table lists of the specification steps.
using TSpecificTableList = std::vector<std::unique_ptr<TSpecificTable>>;

// The steps of the specification tables and of the partner exports as the maker calls
// them; an empty step is not run.
struct TDrawingSetSteps {
  std::function<void(TDrawingMaker& Maker, TDrawingObjects& Objects, TSpecificTableList& A, TSpecificTableList& B)>
      MakeSpecifications;
  std::function<void(TDrawingMaker& Maker, TSpecificTableList& A, TSpecificTableList& B)> MakeBlockSpecifications;
  std::function<void(TDrawingMaker& Maker, TSpecificTableList& A, TSpecificTableList& B)> OutputSpecifications;
  // The partner XML and the extended workbook: file name, the library or null.
  std::function<void(TDrawingMaker& Maker, const std::string& FileName, ILibrary* Library)> ExportXml;
  std::function<void(TDrawingMaker& Maker, const std::string& FileName, ILibrary* Library)> ExportExtendedXls;
};
// The partner exporter's XML order and extended workbook of the maker's document.
void ExportPartnerXml(TDrawingMaker& Maker, const std::string& FileName, ILibrary* Library);
void ExportPartnerWorkbook(TDrawingMaker& Maker, const std::string& FileName, ILibrary* Library);
// What the run says when the estimate library is not there.
std::string EstimateMissingText(const std::string& Reason);

class TDrawingMaker {
public:
  TDrawingMaker();
  ~TDrawingMaker();
  TDrawingMaker(const TDrawingMaker&) = delete;
  TDrawingMaker& operator=(const TDrawingMaker&) = delete;

  // The document the set is made for, the one way a model reaches the maker (a
  // window's, a control's, a model file's); setting one also takes its model and
  // article. Null: no window (nothing is drawn, only the settings are asked).
  void SetDocument(std::unique_ptr<IDrawingSetDocument> Document);
  IDrawingSetDocument* Document() const { return FDocument.get(); }

  TModel3D* Model() const { return FModel; }
  void SetModel(TModel3D* Value) { FModel = Value; }
  TFurnArticle* FurnInfo() const { return FArticle; }
  void SetFurnInfo(TFurnArticle* Value) { FArticle = Value; }

  THoleDrilling& HoleDrilling() { return *FHoleDrilling; }
  TDrawingMaterialList& Materials() { return *FMaterials; }
  TFastenerList& Fasteners() { return *FFasteners; }
  TButtList& ButtsDrawing() { return *FButtsDrawing; }
  TButtList& ButtsSpecif() { return *FButtsSpecif; }
  TDrawingObjects& DrawingObjects() { return *FDrawingObjects; }
  TDrawingObjects& AsmObjects() { return *FAsmObjects; }
  ISheetMaker& SheetMaker() { return *FSheetMaker; }
  // The open library of the run; null when drawings go to windows.
  ILibrary* DrawingsLibrary() const { return FDrawingsLibrary.get(); }
  // The run's estimate; null between runs and in runs without one.
  IEstimate* Estimate() const { return FRun ? FRun->Estimate.get() : nullptr; }
  // The run being made; null between runs.
  const TDrawingSetRun* Run() const { return FRun; }
  // Where the text outputs of a run go: the run's folder, between runs the one a run
  // would take (OutputFolder, else the settings' text folder), with its closing "/".
  std::string TextFolder() const;
  // The specification pass being made; between passes the one the settings describe.
  TSpecifPass SpecifPass() const;
  // The workbench the drawings are built on, made on first use.
  TDraftWorkbench& Workbench();

  // Replaceable parts: the drawings of each class, the blocks of block assembly
  // drawings, the steps of specifications and exports, and the settings dialog
  // (true: OK; an empty one counts as OK).
  TDrawingFactory DrawingFactory = MakeDrawingOfClass;
  TBlockListSource BlockListSource = CollectAssemblyBlocks;
  TDrawingSetSteps Steps;
  std::function<bool(TDrawingMaker& Maker)> SettingsDialog;
  // The host told of the run; the program's host when none is set.
  std::shared_ptr<IMainForm> Host;
  // Where the text outputs of a run go; empty: the settings' text folder.
  std::string OutputFolder;
  // The window side this maker's runs ask; the program's (DrawingMakerUI) when null.
  IDrawingMakerUI* Windows = nullptr;

  void MakeDrawings(bool IsBeforeMake);
  void BeforeMake();
  void SetActiveParams();
  bool SetupArtPosAndDrill();
  static TDrawingClass GetDrawingObjClass(const TObject3D* Obj);
  void AddAsmObjects();
  void LoadParams();
  void SaveParams();
  bool AskDraftBlockMode();
  void AskHiddenObjects();

  // The texts the run gave the user besides its questions, in order (skipped bodies,
  // the missing estimate).
  const std::vector<std::string>& RunMessages() const { return FRunMessages; }
  // Kept once: the same text again adds nothing.
  void AddRunMessage(const std::string& Text);
  // A set whose title block would be the furniture one (for itself, or for a user
  // format whose file is missing) while that cannot be drawn is told so and switched to
  // the sheet format's title block.
  void UseStandardStampWhenNeeded(TCrDrawingShtamp& Stamp);
  // The host the run tells (between runs the one a run would tell); null when there
  // is none.
  IMainForm* HostForm() const;
  // The host told that a run begins, its main window disabled; null when there is none.
  IMainForm* BeginHostRun();
  // The host told that the run is over, the document shown again.
  void EndHostRun(IMainForm* Host);

  // Every part of a run, in the order MakeDrawings runs them.
  void AddHolesToDrawingObjects();
  bool PrepareReplaceWindows();
  void DropUnneededAssemblies();
  void DropUnneededDrawingObjects();
  void OpenDrawingsLibrary();
  void SaveModelToLibrary();
  void RunOperationsEstimate();
  void WriteEstimateModel(TStream& Stream);
  void MakeTitlePage();
  void MakeAssemblyDrawings();
  void MakeSpecificationTables();
  void MakePartDrawings();
  void ExportSpecificationXml();
  void ExportExtendedSpreadsheet();
  // A GOST specification file as 2D sheets, named "<n> Лист_<i>" and written into the
  // library when one is open.
  void MakeGostSheets(const std::string& FileName);

  void DoProgress(const std::string& Text, int Percent);
  bool Cancelled() const { return FCancel; }

  // The blocks of block-wise specifications (DrawingSetPartsLists.h).
  TBlockModelList& ModelList();
  // The delivery list of a project: every model of it opened in turn, each by a fresh
  // maker, its tables headed by the project's lines (DeliveryList.cpp).
  static void MakeDeliveryList(const std::string& ProjectName, const std::string& ProjectOrder,
                               TProjectFile& ProjectFile, bool isDrawMaterial, bool isFormStructureProject);
  // The tables of the maker's model appended to Tables; how many.
  int MakeModelDeliveryTables(TSpecificTableList& Tables);

private:
  // The window side of the run, between runs the one a run would ask; raises when
  // there is none.
  IDrawingMakerUI& UI() const;
  IDrawingMakerUI* WindowSide() const;
  // Holds a run from one of the maker's entries to its end; an entry reached inside a
  // run goes on with that run.
  class TRunScope {
  public:
    explicit TRunScope(TDrawingMaker& Maker);
    ~TRunScope();
    TRunScope(const TRunScope&) = delete;
    TRunScope& operator=(const TRunScope&) = delete;

  private:
    TDrawingMaker& FMaker;
    std::optional<TDrawingSetRun> FOwn;
  };
  // What a drawing of Obj is made with; Obj takes the document's window and article.
  TDrawingRequest RequestFor(TDrawingObj& Obj);
  // The drawing saved into the library or shown in a new window, under Name.
  void Output(TCustomDrawing& Drawing, const std::string& Name);
  void CloseEstimate();
  void SaveLibrary();
  // The windows named in one question before they are closed: false keeps them all.
  bool ConfirmClosing(const std::vector<TDrawingWindowID>& Windows);
  void CloseWindows(std::vector<TDrawingWindowID>& Windows);

  std::unique_ptr<IDrawingSetDocument> FDocument;
  TModel3D* FModel = nullptr;
  TFurnArticle* FArticle = nullptr;
  std::unique_ptr<THoleDrilling> FHoleDrilling;
  std::unique_ptr<TDrawingMaterialList> FMaterials;
  std::unique_ptr<TFastenerList> FFasteners;
  std::unique_ptr<TButtList> FButtsDrawing;
  std::unique_ptr<TButtList> FButtsSpecif;
  TDrawingSetRun* FRun = nullptr;
  bool FCancel = false;
  std::shared_ptr<ILibrary> FDrawingsLibrary;
  bool FNewLibrary = false;
  bool FLibIsChanged = false;
  std::string FSavedLibraryName;
  TFormProgressEvent FCreatingProgress;
  bool FProgressOpen = false;
  std::unique_ptr<TDrawingObjects> FDrawingObjects;
  std::unique_ptr<TDrawingObjects> FAsmObjects;
  bool FReplaceTitlePage = false;
  std::unique_ptr<TDrawingObj> FSheetObj;
  std::shared_ptr<ISheetMaker> FSheetMaker;
  std::unique_ptr<TDraftWorkbench> FWorkbench;
  std::unique_ptr<TCachedFragments> FFragments;
  std::vector<std::string> FRunMessages;
  std::unique_ptr<TBlockModelList> FModelList;
};

// The process's maker, made on first use; FreeDrawingMaker drops it (the next call
// makes a fresh one). Tests put their own in its place: SetDrawingMaker answers the
// one in place before and does not free it.
TDrawingMaker& DrawingMaker();
void FreeDrawingMaker();
TDrawingMaker* SetDrawingMaker(TDrawingMaker* Maker);
