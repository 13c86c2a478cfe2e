// The drawing-set maker run on a small cabinet of a designer, headless: a host of the
// test's own records what the run tells it, a window side of the test's own stands for
// the drawing windows and dialogs, and a fake estimate library records its calls.
#include "drawings/maker/DrawingMaker.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/sheets/DrawingAssembly.h"
#include "drawings/drawers/DrawingCalc.h"
#include "drawings/sheets/DrawingObjects3D.h"
#include "drawings/tests/FakeDrawingWindow.h"
#include "drawings/tests/TestScenes.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ModelFile.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/CSG.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/SolidBody.h"
#include "kernel3d/Trajectory.h"
#include "persistence/Library.h"
#include "persistence/Stream.h"
#include "platform/Unprivileged.h"
#include "services/DialogAnswerer.h"
#include "settings/MainForm.h"
#include "settings/MakerLibraries.h"
#include "settings/MvrParams.h"
#include "settings/PartsListSheets.h"
#include "settings/SettingsFolders.h"
#include "settings/tests/AnsweringFileDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

using DrawingRules::TDrawingCalc;

namespace {

using TFakeWindow = TFakeDrawingWindow;

// The maker knows a window by its ID alone. These two turn an ID into the fake behind it and a
// fake back into its ID.
TFakeWindow& Fake(TDrawingWindowID W) { return FakeWindowOf(W); }
TDrawingWindowID Child(TFakeWindow& W) { return ChildOf(W); }

// One object plays both the dialogs and the window set, so windows opened from either side land in
// the same list. It installs itself when constructed and puts the previous side back when
// destroyed, so two of them must be destroyed in the reverse order of their making.
class TFakeUI : public IDrawingMakerUI, public IDrawingWindows {
public:
  explicit TFakeUI(TEditorContext& Ctx) : FCtx(Ctx) { FPrevious = SetDrawingMakerUI(this); }
  ~TFakeUI() override { SetDrawingMakerUI(FPrevious); }

  // Windows made, in order; they stay here (a closed one is marked).
  std::vector<std::unique_ptr<TFakeWindow>> Windows;
  // Holds the dialog and progress calls, not the window queries. A test that looks at the first or
  // last entry is therefore asking about those steps.
  std::vector<std::string> Calls;
  bool CompareAnswer = true;
  bool ReplaceAnswer = true;
  // Per object UID, the choice the windows dialog makes (absent: as the maker proposed).
  std::map<int32_t, TDrawingObjReplaceType> ReplaceChoice;
  bool TitleExistSeen = false;
  // Runs inside ComparePanels, which is how a test puts holes into the drilling at the moment the
  // check would find them.
  std::function<void(THoleDrilling&)> OnCompare;
  // Gets the cancel flag by reference; setting it is how a test stops a run from within.
  std::function<void(double, bool&, const std::string&)> OnProgress;
  std::vector<std::string> ProgressTexts;
  // What the specification dialog makes.
  int SpecificationSheets = 0;

  TFakeWindow& Open(const std::string& Caption)
  {
    // The list holds pointers, so a reference handed out here survives later openings that make
    // the vector grow. It ends when a test clears Windows.
    Windows.push_back(std::make_unique<TFakeWindow>(FCtx, Caption));
    return *Windows.back();
  }
  // Keeps the order of making, so the last one is the newest window; a drawing made again moves to
  // the end.
  std::vector<TFakeWindow*> OpenWindows()
  {
    std::vector<TFakeWindow*> out;
    for (auto& w : Windows)
      if (!w->Closed)
        out.push_back(w.get());
    return out;
  }
  std::vector<std::string> OpenCaptions()
  {
    std::vector<std::string> out;
    for (TFakeWindow* w : OpenWindows())
      out.push_back(w->Caption);
    return out;
  }

  bool ComparePanels(THoleDrilling& Drilling, TModel3D&, TUndo3D*) override
  {
    Calls.push_back("ComparePanels");
    // The hook comes before the answer, so its holes are in the drilling when the maker goes on.
    if (OnCompare)
      OnCompare(Drilling);
    return CompareAnswer;
  }
  std::vector<TDrawingWindowID> ModelWindows(int32_t ModelID) override
  {
    std::vector<TDrawingWindowID> out;
    // A window belongs to a model through the "ChildUID" in its drawing info. The default of -1
    // keeps a window without that entry from matching the test document's 77.
    for (TFakeWindow* w : OpenWindows())
      if (w->Info.ReadInteger("ChildUID", -1) == ModelID)
        out.push_back(Child(*w));
    return out;
  }
  int32_t WindowObjectID(TDrawingWindowID W) override { return Fake(W).Info.ReadInteger("ObjUID", -1); }
  int32_t WindowDrawingType(TDrawingWindowID W) override { return Fake(W).Info.ReadInteger("DrawingObjType", 0); }
  TXBSDoc& WindowDrawingInfo(TDrawingWindowID W) override { return Fake(W).Info; }
  bool WindowModified(TDrawingWindowID W) override { return Fake(W).Modified; }
  std::string WindowCaption(TDrawingWindowID W) override { return Fake(W).Caption; }
  void SetWindowCaption(TDrawingWindowID W, const std::string& Caption) override { Fake(W).Caption = Caption; }
  // Writes nothing to the library: the target is noted for the test to compare. The separator is
  // two backslash characters, as the literal escapes each of them.
  void SaveWindowToLibrary(TDrawingWindowID W, ILibrary& Library, const std::string& Name) override
  {
    Fake(W).SavedTo = Library.Name() + "\\\\" + Name;
  }
  // Marks the window instead of destroying it, so a test can keep its reference over a run and
  // then ask whether it was closed.
  void CloseWindow(TDrawingWindowID W) override { Fake(W).Closed = true; }
  // Objects whose UID is not in ReplaceChoice keep the ReplaceType the maker proposed, as if the
  // user had just confirmed the dialog. Drawings and assemblies are treated alike.
  bool ReplaceWindows(TDrawingObjects& Drawings, TDrawingObjects& Assemblies, int32_t, bool TitlePageExist,
                      bool&) override
  {
    Calls.push_back("ReplaceWindows");
    TitleExistSeen = TitlePageExist;
    for (TDrawingObjects* list : {&Drawings, &Assemblies})
      for (int i = 0; i < list->Count(); ++i)
        if (auto it = ReplaceChoice.find(list->Items(i)->ObjUID()); it != ReplaceChoice.end())
          list->Items(i)->ReplaceType = it->second;
    return ReplaceAnswer;
  }
  IDrawingWindows& DrawingWindows() override { return *this; }
  TFormProgressEvent OpenProgress(const std::string& Caption, const std::string&) override
  {
    Calls.push_back("OpenProgress " + Caption);
    // The callback captures this object, so the fake must live until the run has finished
    // reporting. The text is recorded before the hook runs, so a step that cancels is still in the
    // list.
    return [this](double P, bool& Cancel, const std::string& Text) {
      ProgressTexts.push_back(Text);
      if (OnProgress)
        OnProgress(P, Cancel, Text);
    };
  }
  void CloseProgress() override { Calls.push_back("CloseProgress"); }
  bool RunSpecificationDialog(const std::string& FileName, std::vector<TDrawingWindowID>& Made) override
  {
    // The sheets get the same caption here, since numbering them is the maker's work. With no
    // sheets asked for, the answer is false, as from a dialog that made nothing.
    Calls.push_back("RunSpecificationDialog " + FileName);
    for (int i = 0; i < SpecificationSheets; ++i)
      Made.push_back(Child(Open("Спецификация")));
    return SpecificationSheets > 0;
  }

  // IDrawingWindows.
  TDrawingWindowID NewWindow(const std::string& Caption) override { return Child(Open(Caption)); }
  TOblOkn& WindowDocument(TDrawingWindowID W) override { return *Fake(W).Document; }
  // Windows have no editor of their own; they share the context given to the constructor, which in
  // these tests is that of the maker's workbench.
  TEditorContext& WindowEditor(TDrawingWindowID) override { return FCtx; }
  TXBSDoc& DrawingInfo(TDrawingWindowID W) override { return Fake(W).Info; }
  void Activate(TDrawingWindowID W) override { ++Fake(W).Activated; }

private:
  TEditorContext& FCtx;
  IDrawingMakerUI* FPrevious = nullptr;
};

// Answers the save dialog with a path, or cancels it.
using TFakeFileDialogs = TInstalledFileDialogs;

// The host: records what the run tells it, in order.
class TRecordingHost : public TQuietMainForm {
public:
  std::vector<std::string> Calls;
  // Null unless a test sets it, so most runs have no services to hand to the estimate.
  std::shared_ptr<IEstimateServices> Services;
  void BeginDrawingSet() override { Calls.push_back("Begin"); }
  void SetMainWindowEnabled(bool Enabled) override { Calls.push_back(Enabled ? "Enable" : "Disable"); }
  void EndDrawingSet() override { Calls.push_back("End"); }
  void AfterDrawingSet() override { Calls.push_back("After"); }
  void DrawingLibrarySaved(const std::string& FileName, bool Show) override
  {
    Calls.push_back("LibrarySaved " + FileName + (Show ? " shown" : ""));
  }
  std::shared_ptr<IEstimateServices> EstimateServices() override { return Services; }
};

// Adds nothing to the interface; the estimate test needs just a non-null object that the maker can
// pass on.
class TEstimateServices : public IEstimateServices {};

// Logs its calls in order. The texts, leading numbers included, are compared word for word by the
// estimate test, so a change here must be made there too.
class TFakeEstimate : public IEstimate {
public:
  // Log and DS are raw pointers filled in from outside, Log by the TFakeLibraries constructor and
  // DS by the fixture's SetUp. Both must be set before LoadModel is called.
  std::vector<std::string>* Log = nullptr;
  TDesigner3D* DS = nullptr;
  bool CalculateAnswer = true;
  std::string ModelRoot;
  void LoadModel(std::shared_ptr<TStream> Model) override
  {
    Log->push_back("5 LoadModel");
    TXBS3DFile doc(DS);
    doc.LoadFromStream(*Model);
    // Boils the received model down to one comparable text: the root's name, a colon and the
    // number of nodes under "ModelInfo", for example "ObjectList:4".
    ModelRoot = doc.GetName() + ":" + std::to_string(doc.FindNode("ModelInfo")->Count());
  }
  void Close() override { Log->push_back("9 Close"); }
  bool Calculate() override
  {
    Log->push_back("10 Calculate");
    return CalculateAnswer;
  }
  // No sheet is returned. What the tests look at is which article positions are asked for, and in
  // what order.
  std::shared_ptr<ISpecificSheet> GetOperationsSheet(const std::string& ArtPos) override
  {
    Log->push_back("11 " + ArtPos);
    return nullptr;
  }
  void SetServices(std::shared_ptr<IEstimateServices>) override { Log->push_back("20 SetServices"); }
  std::string EstimateObject(std::shared_ptr<TStream>) override { return {}; }
  std::string EstimateContainer(std::shared_ptr<TStream>) override { return {}; }
  std::string EstimateAddedItems(const std::string&) override { return {}; }
};

// The estimate library: present with a fake estimate, or absent as on this platform.
class TFakeLibraries : public IMakerLibraries {
public:
  bool HasEstimate = true;
  std::shared_ptr<TFakeEstimate> Estimate = std::make_shared<TFakeEstimate>();
  std::vector<std::string> Log;
  // The estimate gets a pointer into this object, so it must not be called after the libraries are
  // gone. The body runs once the members exist, though Log is declared after Estimate.
  TFakeLibraries() { Estimate->Log = &Log; }
  void InitializeFurn() override {}
  void FinalizeFurn() override {}
  void InitializeBase() override {}
  void FinalizeBase() override {}
  // The missing library is reported by an exception that names it, before anything is logged. A
  // test then looks for that name in the run's messages.
  void RunEstimate(std::shared_ptr<IEstimate>& E, const TMakerCallContext&) override
  {
    if (!HasEstimate)
      throw EMakerLibraryError("Ошибка подключения библиотеки " + std::string(EstimateLibraryName));
    Log.push_back("RunEstimate");
    // The same estimate is handed out on each call, so an answer changed between two runs holds
    // for the later one.
    E = Estimate;
  }
  void InitPluvetDll(std::shared_ptr<IPluvetDll>&, const TMakerCallContext&) override {}
  bool ShowFormOpenBase(const TMakerCallContext&, std::string&) override { return false; }
  void GetCutName(std::string&, const TMakerCallContext&) override {}
  void GetPocketName(std::string&, const TMakerCallContext&) override {}
};

// Panels and assemblies get a drawing of one line each, counted; the other classes
// are the program's own.
class TDrawnLine : public TCustomDrawing {
public:
  // The log is held by reference and must outlive the drawing; the fixture passes its own Built.
  TDrawnLine(TDrawingObj* Obj, TEditorContext& E, TDraftModel& M, std::vector<TDrawingClass>& Log, TDrawingClass C)
      : TCustomDrawing(Obj, E, M), FLog(Log), FClass(C)
  {
  }
  void BuildDrawing() override
  {
    // Logged on building, not on construction, so a drawing that was requested but never built
    // does not count.
    FLog.push_back(FClass);
    AddLin(*OblOkn().TekBufer(), TLinSpec{.Seg = {{0, 0}, {100, 0}}});
  }

private:
  std::vector<TDrawingClass>& FLog;
  TDrawingClass FClass;
};

class DrawingMakerTest : public testing::Test {
protected:
  // The order matters: the folders are redirected before the settings and the maker are made, and
  // the window side comes after the maker because it needs the context of the maker's workbench.
  // Globals replaced on the way are remembered for TearDown.
  void SetUp() override
  {
    std::random_device seed;
    Dir = std::filesystem::temp_directory_path() / ("kd_maker_" + std::to_string(seed()));
    std::filesystem::create_directories(Dir / "settings");
    std::filesystem::create_directories(Dir / "docs");
    // From here on settings files go below the test's own folder, so the user's real ones are
    // neither read nor written.
    SetSettingsFolder((Dir / "settings").string());
    SetSpecialFolderPath(CSIDL_PERSONAL, (Dir / "docs").string());
    RegisterFurnitureClasses();
    Settings = std::make_unique<TMvrParams>("", false);
    SetMvrParams(Settings.get());
    Settings->Paths().TXT.SetPath((Dir / "docs").string() + "/");
    PreviousStore = SetCreateDrawingsParamsStore(&Store);
    PreviousLibraries = SetMakerLibraries(&Libraries);
    Libraries.Estimate->DS = &DS;
    Maker = std::make_unique<TDrawingMaker>();
    PreviousMaker = SetDrawingMaker(Maker.get());
    UI = std::make_unique<TFakeUI>(Maker->Workbench().Editor().Context);
    Host = std::make_shared<TRecordingHost>();
    Maker->Host = Host;
    Maker->Workbench().Editor().Context.ParRaz80.htxtrn = 3.5;
    // Without the settings dialog a run goes straight through. The tests that are about the
    // dialogs switch this on again.
    Params().ShowParams = false;
    // With no stamp and no assembly drawing, the number of windows and files in a test follows
    // from its parts alone.
    Set().Shtamp.ShtampType = shtNone;
    Set().Drawing.Scopes.FillDefaults();
    Set().Assembly.AssemblyCreate = false;
    // The set's specification sheets are their own tests' concern.
    Set().Specif.FileFormats = 0;
    Maker->DrawingFactory = [this](const TDrawingRequest& R) -> std::unique_ptr<TCustomDrawing> {
      // Recorded before the class is looked at, so Requested also holds classes the program's own
      // code draws. Tests read R.Obj from this copy after the run, which relies on the maker still
      // holding its drawing objects.
      Requested.push_back(R);
      if (R.Class == TDrawingClass::Panel || R.Class == TDrawingClass::Assembly ||
          R.Class == TDrawingClass::AssemblyOnBlock)
        return std::make_unique<TDrawnLine>(R.Obj, *R.Editor, *R.Model, Built, R.Class);
      return MakeDrawingOfClass(R);
    };
    // The article is held by the fixture, beside the model's own list. Its name turns up later as
    // the library folder and as the name of the saved model.
    Article = TObject3D::CreateTemp<TFurnArticle>(&DS);
    Article->SetName("Шкаф");
  }
  void TearDown() override
  {
    // The window side refers to the maker's editor context, so it must go before the maker does.
    UI.reset();
    // The previous maker is put back before this one is destroyed, so the accessor is not left
    // pointing at a dead object.
    SetDrawingMaker(PreviousMaker);
    Maker.reset();
    Article.reset();
    SetMakerLibraries(PreviousLibraries);
    SetCreateDrawingsParamsStore(PreviousStore);
    // The dialog kinds refer to the settings object's folders.
    ClearDialogProperties();
    // The global pointer is cleared before the settings object behind it is destroyed.
    SetMvrParams(nullptr);
    Settings.reset();
    SetSettingsFolder({});
    SetSpecialFolderPath(CSIDL_PERSONAL, {});
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }

  TCreateDrawingsParams& Params() { return CreateDrawingsParams(); }
  // Looks the active set up anew on each call, so a test changes the set that the next run will
  // use. A set must be active.
  TCreateDrawingsParamsSet& Set() { return *Params().ActiveSet(); }

  // The document of the run: the designer's model with the article, window UID 77.
  class TDocument : public IDrawingSetDocument {
  public:
    // Reads the designer and the article through the fixture when asked, not when made. Parts a
    // test adds after UseDocument are therefore seen by the next run.
    explicit TDocument(DrawingMakerTest& T) : FT(T) {}
    TModel3D* Model() const override { return FT.DS.Model(); }
    TFurnArticle* Article() const override { return FT.Article.get(); }
    // Windows whose "ChildUID" is 77 count as this model's, so tests that plant windows by hand
    // write the same number.
    int32_t UID() const override { return 77; }
    TUndo3D* Undo() const override { return nullptr; }
    void SaveToLibraryPath(const std::string& Path) override
    {
      TXBS3DFile doc(&FT.DS);
      doc.WriteHeader();
      doc.SaveList(static_cast<const T3DObjectList*>(FT.DS.Model()), doc.ModelNode());
      // The document is written to memory first and then copied in one piece into the library
      // entry named by the path.
      TMemoryStream bytes;
      doc.SaveToStream(bytes);
      std::unique_ptr<TStream> s = GetLibManager().OpenFileStream(Path, fmCreate);
      s->WriteBuffer(bytes.Bytes().data(), int64_t(bytes.Bytes().size()));
    }
    // Counted in the fixture, because the document itself is handed over to the maker.
    void Show() override { ++FT.Shown; }

  private:
    DrawingMakerTest& FT;
  };
  void UseDocument() { Maker->SetDocument(std::make_unique<TDocument>(*this)); }

  // Without an owner the panel goes to the top level of the model. The name is built from the
  // position, so position "1" gives "Панель 1", and the material is the same until a test changes
  // it.
  TFurnPanel* Panel(double W, double H, const std::string& Pos, T3DObjectList* Owner = nullptr)
  {
    return test_scenes::AddPanel(Owner ? Owner : DS.Model(), {.W = W,
                                                              .H = H,
                                                              .Material = "ЛДСП 16",
                                                              .Sized = true,
                                                              .ArtPos = Pos,
                                                              .Name = "Панель " + Pos});
  }
  // A cabinet: two sides, a top and a shelf.
  void Cabinet()
  {
    // The two sides agree in size, name and position, so they share one drawing: four panels make
    // three drawings. The counts of 3 in the tests come from this. The model indexes are 0 and 1
    // for the sides, 2 for the top and 3 for the shelf.
    Panel(720, 560, "1");
    Panel(720, 560, "1");
    Panel(800, 560, "2");
    Panel(768, 540, "3");
  }
  TCSGOperation* Boolean(const std::string& Pos)
  {
    auto* op = TObject3D::CreateOwned<TCSGOperation>(DS.Model());
    op->SetName("Плита");
    op->SetArtPos(Pos);
    auto* slab = TObject3D::CreateOwned<TExtrusionBody>(op);
    slab->Contour().AddRectangle(0, 0, 200, 100);
    slab->SetThickness(30);
    auto* hole = TObject3D::CreateOwned<TExtrusionBody>(op);
    hole->Contour().AddCircle({100, 50}, 20);
    hole->SetThickness(50);
    // Moved down by 10 and 50 thick, the hole body reaches from -10 to 40 and so passes both faces
    // of the slab, which lies between 0 and 30.
    hole->SetPosition({0, 0, -10});
    op->SetCSGFunction(csgfSubstraction);
    op->Build();
    op->SizeChanged();
    return op;
  }
  // One drilled hole for every body the check is given, and for Extra.
  void DrillEveryBody(TObject3D* Extra = nullptr)
  {
    // Extra is captured by value because the hook runs later, inside MakeDrawings, when this
    // function has already returned.
    UI->OnCompare = [Extra](THoleDrilling& D) {
      if (Extra)
        D.AddBody(Extra);
      // The count is read after Extra was added, so that body gets a hole as well.
      for (int i = 0; i < D.Bodies().Count(); ++i) {
        D.Bodies()[i]->Holes().Add(test_scenes::MakeDrilledHole(
            D.Bodies()[i]->Body(), nullptr, {.At = {20, 10, 8}, .D = 5, .Depth = 10, .Mode = hdmAutomatic}));
      }
    };
  }
  // Counts what was built since the test last cleared Built, over several runs if it did not.
  int Count(TDrawingClass C) const { return int(std::count(Built.begin(), Built.end(), C)); }
  std::string Library() const { return (Dir / "set.bln").string(); }
  void IntoLibrary()
  {
    Set().SaveToLibrary = true;
    // The path is given in advance, so the run needs no save dialog.
    Params().LibPath = Library();
  }
  std::vector<std::string> LibraryFiles(const std::string& Folder)
  {
    std::shared_ptr<ILibrary> lib = GetLibManager().OpenLibrary(Library(), true);
    std::vector<TLibEntry> files;
    // A folder that is not there gives an empty list, not a failure. One test uses this to show
    // that nothing of the run was saved.
    if (!lib->Structure().FindFolder(Folder))
      return {};
    lib->GetFiles(Folder, files);
    std::vector<std::string> names;
    for (const TLibEntry& e : files)
      names.push_back(e.Name);
    // Sorted, so a comparison does not depend on the order in which the library stores its
    // entries.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string PartName(const std::string& Pos, const std::string& Name)
  {
    // Uses the program's own formatter, so the tests compare names without fixing the pattern
    // themselves.
    return TDrawingCalc::FormatDrawingName(Pos, Name, Article.get());
  }

  std::filesystem::path Dir;
  std::unique_ptr<TMvrParams> Settings;
  TCreateDrawingsParamsStore Store;
  TCreateDrawingsParamsStore* PreviousStore = nullptr;
  TFakeLibraries Libraries;
  IMakerLibraries* PreviousLibraries = nullptr;
  // Declared before the article that is created on it, so it is destroyed after it.
  TDesigner3D DS;
  std::unique_ptr<TFurnArticle> Article;
  std::unique_ptr<TDrawingMaker> Maker;
  TDrawingMaker* PreviousMaker = nullptr;
  std::unique_ptr<TFakeUI> UI;
  std::shared_ptr<TRecordingHost> Host;
  // Answers are queued before the run that will ask for them, and the questions asked are kept in
  // Messages.
  TDialogAnswerer Dialogs;
  // Covers all classes the factory was asked for, while Built holds just those drawn by
  // TDrawnLine.
  std::vector<TDrawingRequest> Requested;
  std::vector<TDrawingClass> Built;
  int Shown = 0;
};

// Serves the failure messages of the checks below.
std::vector<std::string> Texts(const TDialogAnswerer& D)
{
  std::vector<std::string> out;
  for (const TMessageRequest& m : D.Messages)
    out.push_back(m.Text);
  return out;
}

} // namespace

TEST_F(DrawingMakerTest, TheAccessorGivesTheMakerPutInItsPlace)
{
  EXPECT_EQ(&DrawingMaker(), Maker.get());
  // Putting null in place hands back the maker installed so far. The next call of the accessor
  // then has to supply one of its own, and it keeps giving the same one.
  TDrawingMaker* mine = SetDrawingMaker(nullptr);
  EXPECT_EQ(mine, Maker.get());
  TDrawingMaker& own = DrawingMaker();
  EXPECT_NE(&own, Maker.get());
  EXPECT_EQ(&DrawingMaker(), &own);
  // The accessor's own maker is disposed of before the fixture's is put back, so TearDown finds
  // the state it expects.
  FreeDrawingMaker();
  SetDrawingMaker(mine);
}

TEST_F(DrawingMakerTest, EachModelObjectGetsTheDrawingClassOfItsKind)
{
  auto* block = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
  auto* draft = TObject3D::CreateOwned<TDraftBlock>(DS.Model());
  auto* sphere = TObject3D::CreateOwned<TSphere3D>(DS.Model());
  auto* extrusion = TObject3D::CreateOwned<TExtrusionBody>(DS.Model());
  auto* solid = TObject3D::CreateOwned<TSolidBody>(DS.Model());
  const struct {
    const TObject3D* Obj;
    TDrawingClass Class;
  } cases[] = {
      {DS.Model(), TDrawingClass::Assembly},        {block, TDrawingClass::AssemblyOnBlock},
      {draft, TDrawingClass::AssemblyOnBlock},      {Panel(100, 100, "1"), TDrawingClass::Panel},
      {sphere, TDrawingClass::Sphere},              {extrusion, TDrawingClass::CustomObj},
      {Boolean("2"), TDrawingClass::CustomObj},     {solid, TDrawingClass::None},
      {nullptr, TDrawingClass::None},
  };
  // The table includes a null object, which gives None like the plain solid body. The class number
  // in the message tells which case failed.
  for (const auto& c : cases)
    EXPECT_EQ(TDrawingMaker::GetDrawingObjClass(c.Obj), c.Class) << int(c.Class);
}

TEST_F(DrawingMakerTest, AssemblyDrawingsAreTheProgramsOwnWithTheBlocksOptions)
{
  T2DEditor& e = Maker->Workbench().Editor();
  // The request carries raw pointers, so the drawing objects are locals that outlive the drawings
  // made from them.
  TDrawingObj whole(DS.Model());
  TDrawingRequest r;
  r.Class = TDrawingClass::Assembly;
  r.Obj = &whole;
  r.Editor = &e.Context;
  r.Model = &e.Model;
  EXPECT_NE(dynamic_cast<TDrawingAssembly*>(MakeDrawingOfClass(r).get()), nullptr);
  auto* block = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
  TDrawingObj one(block);
  r.Class = TDrawingClass::AssemblyOnBlock;
  r.Obj = &one;
  // The options for doors are passed here, while a run passes those for blocks. This shows that
  // the drawing takes them from the request and does not look them up.
  r.BlockParams = &Set().AssemblyOnDoors;
  r.Drilling = &Maker->HoleDrilling();
  std::unique_ptr<TCustomDrawing> d = MakeDrawingOfClass(r);
  auto* onBlock = dynamic_cast<TDrawingAssemblyOnBlock*>(d.get());
  ASSERT_NE(onBlock, nullptr);
  EXPECT_EQ(onBlock->Params(), &Set().AssemblyOnDoors);
  EXPECT_EQ(onBlock->HoleDrilling(), &Maker->HoleDrilling());
  r.Class = TDrawingClass::None;
  // For class None there is no drawing, and the answer is null rather than an exception.
  EXPECT_EQ(MakeDrawingOfClass(r), nullptr);
}

TEST_F(DrawingMakerTest, TheProgramsOwnDrawingsMakeTheCabinetIntoALibrary)
{
  Cabinet();
  Boolean("4");
  UseDocument();
  IntoLibrary();
  Set().Assembly.AssemblyCreate = true;
  Maker->DrawingFactory = [this](const TDrawingRequest& R) {
    Requested.push_back(R);
    return MakeDrawingOfClass(R);
  };
  // As the settings dialog does when it closes with OK.
  Maker->AddAsmObjects();
  Maker->MakeDrawings(true);
  // The message after the check is evaluated only when the check fails, so front() is not called
  // on an empty list.
  EXPECT_TRUE(Maker->RunMessages().empty()) << Maker->RunMessages().front();
  const std::vector<std::string> files = LibraryFiles("Шкаф");
  // Positions are padded to three digits, so "1" is looked for as "001". The boolean body keeps
  // its own name, and the assembly goes under "000".
  for (const std::string& name :
       {PartName("001", "Панель 1"), PartName("002", "Панель 2"), PartName("003", "Панель 3"),
        PartName("004", "Плита"), TDrawingCalc::FormatAssemblyName("000", "СБ", Article.get())})
    EXPECT_NE(std::find(files.begin(), files.end(), name + ".ldw"), files.end()) << name;
  EXPECT_NE(std::find(files.begin(), files.end(), "Шкаф.b3d"), files.end());
}

TEST_F(DrawingMakerTest, WithoutSemiFinishedProductsNothingIsAskedAndCancelEndsBeforeTheCheck)
{
  Cabinet();
  UseDocument();
  Maker->MakeDrawings(true);
  EXPECT_TRUE(Dialogs.Messages.empty()) << Texts(Dialogs).front();
  // The check is the first thing the window side hears of, so no other dialog came before it.
  EXPECT_EQ(UI->Calls.front(), "ComparePanels");

  // A draft block in the model is what brings up the question, as it can be taken as a block or as
  // an assembly.
  auto* draft = TObject3D::CreateOwned<TDraftBlock>(DS.Model());
  Panel(300, 300, "9", draft);
  UI->Calls.clear();
  Host->Calls.clear();
  // Buttons with texts of their own are numbered from mrCustomButton, so adding 2 picks the last
  // of the three, which cancels.
  Dialogs.AnswerMessage(mrCustomButton + 2);
  Maker->MakeDrawings(true);
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Buttons.size(), 3u);
  EXPECT_TRUE(UI->Calls.empty());
  // The host was not even told that a set begins, so a cancel here leaves nothing to undo on its
  // side.
  EXPECT_TRUE(Host->Calls.empty());

  // "Как блоки": the draft block's panel is drawn on its own (the others keep their
  // unchanged windows).
  Dialogs.AnswerMessage(mrCustomButton);
  Built.clear();
  Maker->MakeDrawings(true);
  EXPECT_FALSE(CreateDrawingsParamsStore().DraftBlockIsAsm());
  // Positions 1 to 3 are unchanged since the first run and keep their windows. Just the panel
  // inside the draft block is new, so its window is also the last in the list.
  EXPECT_EQ(Count(TDrawingClass::Panel), 1);
  EXPECT_EQ(UI->OpenCaptions().back(), PartName("009", "Панель 9"));
}

TEST_F(DrawingMakerTest, WithoutTheSettingsDialogTheSettingsAreStillWritten)
{
  Cabinet();
  UseDocument();
  int dialogs = 0;
  // The comma expression counts the call and then answers false, which means cancelled.
  Maker->SettingsDialog = [&](TDrawingMaker&) { return ++dialogs, false; };
  const std::filesystem::path file = TCreateDrawingsParams::DefaultFileName();
  Maker->MakeDrawings(true);
  EXPECT_EQ(dialogs, 0);
  EXPECT_TRUE(std::filesystem::exists(file));

  // Shown and cancelled: nothing is written, the project mode goes off, nothing is drawn.
  std::filesystem::remove(file);
  Params().ShowParams = true;
  Params().ProjectDrawings = true;
  Built.clear();
  Maker->MakeDrawings(true);
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(Params().ProjectDrawings);
  EXPECT_TRUE(Built.empty());
}

TEST_F(DrawingMakerTest, TheHostIsToldInOrderAndTheWindowShownAfterTheRun)
{
  Cabinet();
  UseDocument();
  Maker->MakeDrawings(true);
  // The main window is disabled and enabled again between Begin and End. After comes last, when
  // the set is closed.
  EXPECT_EQ(Host->Calls, (std::vector<std::string>{"Begin", "Disable", "Enable", "End", "After"}));
  EXPECT_EQ(Shown, 1);
  // Three positions, each one window captioned with its drawing name.
  EXPECT_EQ(UI->OpenCaptions(), (std::vector<std::string>{PartName("001", "Панель 1"), PartName("002", "Панель 2"),
                                                          PartName("003", "Панель 3")}));
}

TEST_F(DrawingMakerTest, ABooleanBodyGetsItsOwnDrawingWithoutHoles)
{
  Cabinet();
  TCSGOperation* op = Boolean("7");
  // The boolean body is drilled on purpose. An empty hole list further down then means the holes
  // were kept out of its drawing, not that there were none.
  DrillEveryBody(op);
  UseDocument();
  Maker->MakeDrawings(true);
  const auto it = std::find_if(Requested.begin(), Requested.end(),
                               [&](const TDrawingRequest& R) { return R.Obj->OriginalObj() == op; });
  ASSERT_NE(it, Requested.end());
  EXPECT_EQ(it->Class, TDrawingClass::CustomObj);
  EXPECT_EQ(it->Obj->HoleList().Count(), 0);
  // The panels got the holes drilled into them.
  for (const TDrawingRequest& r : Requested) {
    if (r.Class == TDrawingClass::Panel) {
      EXPECT_GE(r.Obj->HoleList().Count(), 1) << r.Obj->Position();
    }
  }
  // Three windows for the cabinet's positions and one for the boolean body.
  EXPECT_EQ(UI->OpenWindows().size(), 4u);
}

// A settings folder the user may not write to: the set is made all the same, and the
// run tells, once at its end, which file could not be stored and why.
TEST_F(DrawingMakerTest, ASettingsFolderThatCannotBeWrittenStillMakesTheSet)
{
  Cabinet();
  UseDocument();
  const std::filesystem::path settings = Dir / "settings";
  const std::string file = (settings / "CreateDrawings.xml").string();
  // Reading and entering stay allowed and writing is taken away, so the folder can be found but no
  // file can be made in it.
  std::filesystem::permissions(settings, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                             std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                             std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  // The run below works as another user, who must be able to pass through the outer folder to
  // reach the settings.
  std::filesystem::permissions(Dir, std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
  // The child's answers: 0 made and told; 1 not made; 2 not told; 3 told without the
  // file or the reason.
  const int answer = RunUnprivileged([&] {
    // Permission bits do not stop a privileged user, hence the run without privileges. It happens
    // in a child process whose changes to the fixture do not come back, so the checks are made in
    // there and travel out as one number.
    Maker->MakeDrawings(true);
    if (Count(TDrawingClass::Panel) != 3 || UI->OpenWindows().size() != 3u)
      return 1;
    if (Maker->RunMessages().size() != 1u || Dialogs.Messages.size() != 1u)
      return 2;
    const std::string& told = Dialogs.Messages[0].Text;
    return told.find(file) != std::string::npos && told.find(std::strerror(EACCES)) != std::string::npos ? 0 : 3;
  });
  // Given back first, as TearDown could not empty a folder it may not write to.
  std::filesystem::permissions(settings, std::filesystem::perms::owner_all);
  EXPECT_EQ(answer, 0);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(DrawingMakerTest, APlainSolidBodyIsSkippedAndNamed)
{
  Cabinet();
  // A plain solid body has drawing class None, so the run has nothing to draw it with and passes
  // it by.
  auto* solid = TObject3D::CreateOwned<TSolidBody>(DS.Model());
  solid->SetName("Заглушка");
  solid->SetArtPos("5");
  solid->SetMaterialName("ЛДСП 16");
  UseDocument();
  Maker->MakeDrawings(true);
  // One message for one skipped part; the three positions of the cabinet are drawn as usual.
  ASSERT_EQ(Maker->RunMessages().size(), 1u);
  EXPECT_NE(Maker->RunMessages()[0].find("Заглушка"), std::string::npos);
  EXPECT_EQ(Count(TDrawingClass::Panel), 3);
  EXPECT_EQ(UI->OpenWindows().size(), 3u);
  // Said once, after the run.
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_NE(Dialogs.Messages[0].Text.find("Заглушка"), std::string::npos);
}

// The passes are the run's: the settings stay as the user set them while the steps run.
TEST_F(DrawingMakerTest, TheGostFileComesFromSplitTablesAndTheSettingsStayUntouched)
{
  Cabinet();
  UseDocument();
  TSpecifFileFormats all = SpecifFormat(ffGOST) | SpecifFormat(ffTXT) | SpecifFormat(ffXLS);
  Set().Specif.FileFormats = all;
  Set().Specif.IsTableSplitMaterial = false;
  std::vector<std::pair<TSpecifFileFormats, bool>> seen;
  int settingsChanged = 0;
  // Called from inside the steps, because a setting changed for a pass and put back later would
  // not be seen after the run.
  const auto settingsAsSet = [&] {
    if (Set().Specif.FileFormats != all || Set().Specif.IsTableSplitMaterial)
      ++settingsChanged;
  };
  Maker->Steps.MakeSpecifications = [&](TDrawingMaker& M, TDrawingObjects&, TSpecificTableList&,
                                        TSpecificTableList&) {
    seen.emplace_back(M.SpecifPass().Formats, M.SpecifPass().SplitMaterial);
    settingsAsSet();
  };
  TSpecifFileFormats output = 0;
  Maker->Steps.OutputSpecifications = [&](TDrawingMaker& M, TSpecificTableList&, TSpecificTableList&) {
    output = M.SpecifPass().Formats;
    settingsAsSet();
  };
  Maker->MakeDrawings(true);
  // Two passes for three formats. GOST comes first and alone, with the tables split by material;
  // TXT and XLS follow together with the user's own choice, which is unsplit.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(SpecifFormat(ffGOST), true));
  EXPECT_EQ(seen[1], std::make_pair(TSpecifFileFormats(SpecifFormat(ffTXT) | SpecifFormat(ffXLS)), false));
  // The output step sees the second pass, so GOST is not among its formats.
  EXPECT_EQ(output, SpecifFormat(ffTXT) | SpecifFormat(ffXLS));
  EXPECT_EQ(settingsChanged, 0);
  EXPECT_EQ(Set().Specif.FileFormats, all);
  EXPECT_FALSE(Set().Specif.IsTableSplitMaterial);
  // Between runs the maker's pass is the settings' own.
  EXPECT_EQ(Maker->SpecifPass(), SpecifPassOf(Set().Specif));
  EXPECT_EQ(Maker->Run(), nullptr);

  // Without GOST the tables are made once, as the user set them.
  seen.clear();
  // The chained assignment updates "all" too, so the checks inside the steps go on comparing with
  // what is set now.
  Set().Specif.FileFormats = all = SpecifFormat(ffTXT);
  Maker->MakeDrawings(true);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::make_pair(SpecifFormat(ffTXT), false));
}

// What the drawings and sheets reach below their own context lands on the maker's
// workbench for the run, and on nothing once it is over.
TEST_F(DrawingMakerTest, TheRunWorksOnItsOwnWorkbenchAsTheCurrentEditor)
{
  Cabinet();
  UseDocument();
  Set().Specif.FileFormats = SpecifFormat(ffTXT);
  // Starting with no current editor is a precondition: only then does the null after the run show
  // that the run cleaned up after itself.
  ASSERT_EQ(CurrentEditor(), nullptr);
  std::vector<TEditorContext*> current;
  Maker->Steps.MakeSpecifications = [&](TDrawingMaker&, TDrawingObjects&, TSpecificTableList&, TSpecificTableList&) {
    current.push_back(CurrentEditor());
  };
  Maker->Steps.OutputSpecifications = [&](TDrawingMaker&, TSpecificTableList&, TSpecificTableList&) {
    current.push_back(CurrentEditor());
  };
  Maker->MakeDrawings(true);
  TEditorContext* const workbench = &Maker->Workbench().Editor().Context;
  // One entry for each of the two steps, since without GOST the specifications are made in a
  // single pass.
  EXPECT_EQ(current, (std::vector<TEditorContext*>{workbench, workbench}));
  EXPECT_EQ(CurrentEditor(), nullptr);
}

TEST_F(DrawingMakerTest, AssemblyDrawingsAreNamedAfterTheModelAndTheirBlock)
{
  Cabinet();
  // The block carries the same name as the article, so the two assembly captions differ just by
  // the "на Шкаф" part.
  TFurnBlock* block = test_scenes::AddBlock(DS.Model(), "Шкаф");
  Panel(400, 300, "8", block);
  Set().Assembly.AssemblyCreate = true;
  // Hands the maker its list of blocks directly, so the test decides which blocks get a drawing.
  Maker->BlockListSource = [block](TModel3D&, TBlockLists& L) { L.Blocks.push_back(block); };
  UseDocument();
  Maker->AddAsmObjects();
  // The whole model comes first and the one block after it.
  ASSERT_EQ(Maker->AsmObjects().Count(), 2);
  EXPECT_EQ(Maker->AsmObjects().Items(0)->DrawingObjType, dotAssembly);
  EXPECT_EQ(Maker->AsmObjects().Items(1)->DrawingObjType, dotAssemblyOnBlock);
  Maker->MakeDrawings(true);
  const std::vector<std::string> captions = UI->OpenCaptions();
  const std::string whole = TDrawingCalc::FormatAssemblyName("000", "СБ", Article.get());
  const std::string ofBlock = TDrawingCalc::FormatAssemblyName("000", "СБ на Шкаф", Article.get());
  EXPECT_NE(std::find(captions.begin(), captions.end(), whole), captions.end());
  EXPECT_NE(std::find(captions.begin(), captions.end(), ofBlock), captions.end());
  EXPECT_NE(ofBlock.find("СБ на Шкаф"), std::string::npos) << ofBlock;
  // The block drawing got the blocks' options and the drilling.
  const auto it = std::find_if(Requested.begin(), Requested.end(),
                               [](const TDrawingRequest& R) { return R.Class == TDrawingClass::AssemblyOnBlock; });
  ASSERT_NE(it, Requested.end());
  // Identity is checked, not equal values: the drawing must get the very options of this set.
  EXPECT_EQ(it->BlockParams, &Set().AssemblyOnBlocks);
  EXPECT_EQ(it->Drilling, &Maker->HoleDrilling());
}

TEST_F(DrawingMakerTest, TheSetGoesIntoANewLibraryWithTheModelAndEveryDrawing)
{
  Cabinet();
  UseDocument();
  IntoLibrary();
  Set().TitlePage.Make = true;
  // Text outputs are to go to the folder and the library alike, which makes it telling that the
  // workbook is missing from the library's list below.
  Set().TxtSaveMode = txtsmToAll;
  Set().Specif.FileFormats = SpecifFormat(ffExtXLS);
  Maker->MakeDrawings(true);
  // With a library as the target, the drawings are stored there and leave no windows open.
  EXPECT_TRUE(UI->OpenWindows().empty());
  const std::vector<std::string> files = LibraryFiles("Шкаф");
  const std::string workbook = TDrawingCalc::FormatSpecifName("000", "Расширенная спецификация", Article.get());
  EXPECT_TRUE(std::filesystem::exists(Dir / "docs" / (workbook + ".xlsx")));
  // The extended workbook goes to the text folder only.
  const std::vector<std::string> expected = {"Шкаф.b3d",
                                             PartName("001", "Панель 1") + ".ldw",
                                             PartName("002", "Панель 2") + ".ldw",
                                             PartName("003", "Панель 3") + ".ldw",
                                             "Титульный лист Шкаф.ldw"};
  // LibraryFiles returns its names sorted, so the expected ones are sorted the same way before
  // comparing.
  std::vector<std::string> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(files, sorted);
  EXPECT_EQ(Host->Calls.back(), "LibrarySaved " + Library() + " shown");
  EXPECT_NE(std::find(UI->Calls.begin(), UI->Calls.end(), "OpenProgress Процесс выполнения"), UI->Calls.end());
  EXPECT_EQ(UI->Calls.back(), "CloseProgress");
  EXPECT_EQ(GetLibManager().FindOpenLib(Library()), nullptr) << "released after saving";
}

TEST_F(DrawingMakerTest, ALibraryWithUnsavedChangesIsLeftOpenAndUnsaved)
{
  Cabinet();
  UseDocument();
  IntoLibrary();
  {
    // Creates the library file and lets it go at the end of the block, so the next lines open one
    // that exists on disk.
    std::shared_ptr<ILibrary> lib = GetLibManager().CreateLibrary(Library());
    lib->Save();
  }
  std::shared_ptr<ILibrary> open = GetLibManager().OpenLibrary(Library(), false);
  // A folder added and not saved is what makes the library count as changed by someone else.
  open->CreateDirectory("Моё");
  ASSERT_TRUE(open->IsChanged());
  Maker->MakeDrawings(true);
  // The run uses the instance that is already open instead of a second one, so the model is
  // visible through the test's own pointer.
  EXPECT_TRUE(open->FileExists("Шкаф\\Шкаф.b3d")) << "the run wrote into the open library";
  EXPECT_TRUE(open->IsChanged());
  EXPECT_EQ(std::find_if(Host->Calls.begin(), Host->Calls.end(),
                         [](const std::string& C) { return C.rfind("LibrarySaved", 0) == 0; }),
            Host->Calls.end());
  // LibraryFiles opens the library anew, so the test's own instance must be gone first for the
  // check to read the file on disk.
  open.reset();
  // Dropped unsaved: the file holds nothing of the run.
  EXPECT_TRUE(LibraryFiles("Шкаф").empty());
}

// The run's text outputs go to the maker's output folder, or without one to the
// settings' text folder; the settings' folder is never changed by the run, and the steps
// see one run, told to the maker's host, that is over once the set is made.
TEST_F(DrawingMakerTest, TheRunsTextOutputsGoWhereItsOutputFolderSays)
{
  Cabinet();
  UseDocument();
  Set().Specif.FileFormats = SpecifFormat(ffXML) | SpecifFormat(ffExtXLS);
  const std::string settingsFolder = Settings->Paths().TXT.GetPath();
  // A folder given with or without its last slash must lead to the same output folder, and an
  // empty one falls back to the settings.
  struct TCase {
    const char* Name;
    std::string OutputFolder, Expected;
  } cases[] = {{"its own folder", (Dir / "out").string(), (Dir / "out").string() + "/"},
               {"its own folder with the slash", (Dir / "out").string() + "/", (Dir / "out").string() + "/"},
               {"the settings' folder", "", settingsFolder}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Maker->OutputFolder = c.OutputFolder;
    std::vector<std::string> files;
    std::vector<const TDrawingSetRun*> runs;
    std::vector<std::string> settingsSeen;
    // One function serves both exports, so two entries in the lists mean that both steps were
    // called.
    const auto step = [&](TDrawingMaker& M, const std::string& FileName, ILibrary*) {
      files.push_back(FileName);
      runs.push_back(M.Run());
      settingsSeen.push_back(Settings->Paths().TXT.GetPath());
      // A failing ASSERT leaves just this function, not the test. The lists are filled before it,
      // so the checks after the run still have both entries.
      ASSERT_NE(M.Run(), nullptr);
      EXPECT_EQ(M.Run()->Host(), Host.get());
      EXPECT_EQ(M.Run()->OutputFolder(), c.Expected);
    };
    Maker->Steps.ExportXml = step;
    Maker->Steps.ExportExtendedXls = step;
    Maker->MakeDrawings(true);
    ASSERT_EQ(files.size(), 2u);
    // A search that may match at position 0 alone is a test for the beginning of the text.
    for (const std::string& f : files)
      EXPECT_EQ(f.rfind(c.Expected, 0), 0u) << f;
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(settingsSeen, (std::vector<std::string>{settingsFolder, settingsFolder}));
    EXPECT_EQ(Maker->Run(), nullptr);
    // The maker gives the same folder outside a run, when Run() is null again.
    EXPECT_EQ(Maker->TextFolder(), c.Expected) << "between runs, the folder a run would take";
  }
}

// A maker given a window side of its own runs against it and leaves the program's
// window side installed as it was.
TEST_F(DrawingMakerTest, AMakersOwnWindowSideTakesTheRunAndTheProgramsStays)
{
  Cabinet();
  UseDocument();
  TFakeUI own(Maker->Workbench().Editor().Context);
  // Constructing "own" has installed it as the program's window side. Putting the fixture's one
  // back leaves "own" known to the maker alone, which is the case to be tested.
  SetDrawingMakerUI(UI.get());
  Maker->Windows = &own;
  std::vector<IDrawingMakerUI*> installed;
  Maker->Steps.MakeSpecifications = [&](TDrawingMaker& M, TDrawingObjects&, TSpecificTableList&,
                                        TSpecificTableList&) {
    // Noted from inside a step, to show that the run does not swap the global window side even for
    // its own duration.
    installed.push_back(DrawingMakerUI());
    ASSERT_NE(M.Run(), nullptr);
    EXPECT_EQ(M.Run()->Windows(), &own);
  };
  Set().Specif.FileFormats = SpecifFormat(ffTXT);
  Maker->MakeDrawings(true);
  ASSERT_FALSE(own.Calls.empty());
  EXPECT_EQ(own.Calls.front(), "ComparePanels");
  EXPECT_EQ(Count(TDrawingClass::Panel), 3);
  EXPECT_EQ(std::count_if(own.Windows.begin(), own.Windows.end(), [](const auto& W) { return !W->Closed; }), 3)
      << "the drawings open in the maker's own windows";
  // The fixture's window side heard nothing and opened nothing, so no part of the run went past
  // the maker's own.
  EXPECT_TRUE(UI->Calls.empty()) << UI->Calls.front();
  EXPECT_TRUE(UI->Windows.empty());
  EXPECT_EQ(installed, (std::vector<IDrawingMakerUI*>{UI.get()}));
  EXPECT_EQ(DrawingMakerUI(), UI.get());
}

TEST_F(DrawingMakerTest, ACancelStopsThePartLoopAndTheLaterStepsStillRun)
{
  Cabinet();
  UseDocument();
  IntoLibrary();
  Set().Specif.FileFormats = SpecifFormat(ffXML);
  // Cancels when the first of the three drawings is reported as done, so exactly one has been
  // built.
  UI->OnProgress = [](double, bool& Cancel, const std::string& Text) {
    if (Text.rfind("Создано: 1 из 3 чертежей", 0) == 0)
      Cancel = true;
  };
  std::string exported;
  // A library pointer that is not null shows that the export still runs with the library open,
  // although the drawing loop was cancelled.
  Maker->Steps.ExportXml = [&](TDrawingMaker&, const std::string& FileName, ILibrary* Lib) {
    exported = FileName + (Lib ? " into the library" : "");
  };
  Maker->MakeDrawings(true);
  EXPECT_EQ(Count(TDrawingClass::Panel), 1);
  EXPECT_NE(exported.find(".xml into the library"), std::string::npos) << exported;
  EXPECT_EQ(LibraryFiles("Шкаф").size(), 2u) << "the model and the one drawing, saved";
}

TEST_F(DrawingMakerTest, AnUnchangedDrawingKeepsItsWindowAndAChangedOneIsMadeAgain)
{
  Cabinet();
  // Index 2 is the top: the two sides were added before it. In the windows it is number 1, as the
  // sides share the first.
  TFurnPanel* top = dynamic_cast<TFurnPanel*>((*DS.Model())[2]);
  UseDocument();
  Maker->MakeDrawings(true);
  ASSERT_EQ(UI->OpenWindows().size(), 3u);
  TFakeWindow* oldTop = UI->OpenWindows()[1];

  // The width goes from 800 to 900. Position and name stay, so it is the changed shape that makes
  // the old drawing outdated.
  top->MakeRectangleContour(900, 560);
  top->Build();
  top->SizeChanged();
  Built.clear();
  Maker->MakeDrawings(true);
  EXPECT_EQ(UI->Calls.back(), "ReplaceWindows");
  EXPECT_EQ(Count(TDrawingClass::Panel), 1) << "only the changed top is drawn again";
  EXPECT_TRUE(oldTop->Closed);
  EXPECT_EQ(UI->OpenWindows().size(), 3u);
  // The replaced window was closed and a new one opened, so the top has moved to the end of the
  // list.
  EXPECT_EQ(UI->OpenWindows().back()->Caption, PartName("002", "Панель 2"));

  // Cancelled, nothing is closed and nothing drawn.
  UI->ReplaceAnswer = false;
  UI->ReplaceChoice[top->UID()] = rwtReplace;
  Built.clear();
  Maker->MakeDrawings(true);
  EXPECT_TRUE(Built.empty());
  EXPECT_EQ(UI->OpenWindows().size(), 3u);
}

TEST_F(DrawingMakerTest, WindowsOfGoneObjectsCloseUnlessTheRunIsForTheSelection)
{
  Cabinet();
  UseDocument();
  Maker->MakeDrawings(true);
  // Windows of an object no longer there, of a fastener table and of a scheme.
  const auto add = [this](const std::string& Caption, int Type, int32_t UID) -> TFakeWindow& {
    TFakeWindow& w = UI->Open(Caption);
    // This number ties the window to the test document; without it the maker would not find the
    // window among the model's.
    w.Info.WriteInteger("ChildUID", 77);
    w.Info.WriteInteger("DrawingObjType", Type);
    w.Info.WriteInteger("ObjUID", UID);
    return w;
  };
  TFakeWindow& gone = add("gone", dotDrawing, 99999);
  TFakeWindow& table = add("table", dotFastTable, 99998);
  TFakeWindow& scheme = add("scheme", dotSchemeAssembly, 99997);
  TFakeWindow& lines = add("lines", dotSchemeAssemblyInLines, 99996);
  dynamic_cast<TFurnPanel*>((*DS.Model())[3])->SetSelected(true);
  Maker->MakeDrawings(true);
  // The selected shelf has turned the run into one for the selection. The check that the stray
  // window stays rests on this, so the test stops if it fails.
  ASSERT_TRUE(Params().MakeForSelected);
  EXPECT_FALSE(gone.Closed);
  dynamic_cast<TFurnPanel*>((*DS.Model())[3])->SetSelected(false);
  // Nothing is selected now, so the run covers the whole model and the window whose object is
  // missing is closed.
  Maker->MakeDrawings(true);
  EXPECT_TRUE(gone.Closed);
  // These three also carry UIDs that match no part, yet they stay: their drawing types are not
  // those of part drawings.
  EXPECT_FALSE(table.Closed);
  EXPECT_FALSE(scheme.Closed);
  EXPECT_FALSE(lines.Closed);
}

TEST_F(DrawingMakerTest, ChangedWindowsAreNamedInOneQuestionAndNoKeepsThem)
{
  Cabinet();
  UseDocument();
  // Specification sheets are among the outputs, so the sheets still open from before are due to be
  // closed.
  Set().Specif.FileFormats = SpecifFormat(ffLDW);
  const auto add = [this](const std::string& Caption, int Type, int32_t UID, bool Modified) -> TFakeWindow& {
    TFakeWindow& w = UI->Open(Caption);
    w.Info.WriteInteger("ChildUID", 77);
    w.Info.WriteInteger("DrawingObjType", Type);
    w.Info.WriteInteger("ObjUID", UID);
    w.Modified = Modified;
    return w;
  };
  TFakeWindow& sheet = add("Спецификация изменённая", dotSpecific, 0, true);
  TFakeWindow& plain = add("Спецификация", dotSpecific, 0, false);
  TFakeWindow& gone = add("Старая панель", dotDrawing, 99999, true);
  // No keeps the changed windows only; the run itself goes on, as the closed unchanged sheet
  // shows.
  Dialogs.AnswerMessage(mrNo);
  Maker->MakeDrawings(true);
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  const std::string& q = Dialogs.Messages[0].Text;
  EXPECT_NE(q.find("Спецификация изменённая"), std::string::npos);
  EXPECT_NE(q.find("Старая панель"), std::string::npos);
  // The plain caption is also the beginning of the changed sheet's caption. The line break after
  // it makes sure that the whole name is looked for.
  EXPECT_EQ(q.find("Спецификация\n"), std::string::npos) << "an unchanged window is not asked about";
  EXPECT_FALSE(sheet.Closed);
  EXPECT_FALSE(gone.Closed);
  EXPECT_TRUE(plain.Closed);

  // The two changed windows are still open after No, so the same question comes up again in the
  // next run.
  Dialogs.AnswerMessage(mrYes);
  Maker->MakeDrawings(true);
  EXPECT_TRUE(sheet.Closed);
  EXPECT_TRUE(gone.Closed);
}

TEST_F(DrawingMakerTest, TheEstimateIsCalledInItsOrderAndAskedPerPart)
{
  Cabinet();
  UseDocument();
  // The table of operations is what makes the run turn to the estimate.
  Set().Drawing.Advanced.TableOperCreate = true;
  Host->Services = std::make_shared<TEstimateServices>();
  Maker->MakeDrawings(true);
  // Services are handed over before the model, and the model before calculating. Position 1 is
  // asked for once although two sides share it, and closing comes last.
  EXPECT_EQ(Libraries.Log, (std::vector<std::string>{"RunEstimate", "20 SetServices", "5 LoadModel", "10 Calculate",
                                                     "11 1", "11 2", "11 3", "9 Close"}));
  EXPECT_EQ(Libraries.Estimate->ModelRoot, "ObjectList:4") << "the article's name and three parts";

  // No estimate to use: closed at once, no part is asked.
  Libraries.Log.clear();
  // Calculating fails this time. No position is asked for, but the estimate that was opened is
  // still closed.
  Libraries.Estimate->CalculateAnswer = false;
  Maker->MakeDrawings(true);
  EXPECT_EQ(Libraries.Log, (std::vector<std::string>{"RunEstimate", "20 SetServices", "5 LoadModel", "10 Calculate",
                                                     "9 Close"}));
}

TEST_F(DrawingMakerTest, WithoutAnEstimateLibraryTheSetIsMadeAndThatIsSaidOnce)
{
  Cabinet();
  UseDocument();
  Set().Drawing.Advanced.TableOperCreate = true;
  Set().Specif.FileFormats = SpecifFormat(ffXML) | SpecifFormat(ffExtXLS);
  // RunEstimate now throws. The run has to turn that into one message and carry on.
  Libraries.HasEstimate = false;
  Maker->MakeDrawings(true);
  // The order is still written, without the partner's prices.
  EXPECT_TRUE(std::filesystem::exists(
      Dir / "docs" / (TDrawingCalc::FormatSpecifName("000", "Спецификации", Article.get()) + ".xml")));
  // The three drawings are made in spite of the missing library; they just lack what the estimate
  // would have added.
  EXPECT_EQ(Count(TDrawingClass::Panel), 3);
  ASSERT_EQ(Maker->RunMessages().size(), 1u);
  EXPECT_NE(Maker->RunMessages()[0].find(EstimateLibraryName), std::string::npos);
  EXPECT_EQ(Dialogs.Messages.size(), 1u);
}

TEST_F(DrawingMakerTest, GostSheetsAreNumberedAndShownWithTheSheetsDrawingObject)
{
  UI->SpecificationSheets = 2;
  // Called outside a run and without a document: the file name goes on to the dialog as it is.
  Maker->MakeGostSheets("/tmp/x.spc");
  ASSERT_EQ(UI->OpenWindows().size(), 2u);
  // The fake gives both sheets the same caption, so the number comes from the maker, counting from
  // 1.
  EXPECT_EQ(UI->OpenCaptions(), (std::vector<std::string>{"Спецификация Лист_1", "Спецификация Лист_2"}));
  EXPECT_EQ(UI->OpenWindows()[0]->Info.ReadInteger("DrawingObjType", -1), dotSpecific);
  // The last sheet is the one brought to the front, and once.
  EXPECT_EQ(UI->OpenWindows()[1]->Activated, 1);
  EXPECT_EQ(UI->Calls.back(), "RunSpecificationDialog /tmp/x.spc");
}

TEST_F(DrawingMakerTest, TheLibraryIsChosenInTheSaveDialogAfterTheHint)
{
  Cabinet();
  UseDocument();
  Params().ShowParams = true;
  // No library path is set, so the run has to ask for one.
  Set().SaveToLibrary = true;
  // Creating this object puts it in place of the real file dialogs.
  TFakeFileDialogs files;
  files.Answer = Library();
  Maker->MakeDrawings(true);
  ASSERT_EQ(files.Runs.size(), 1u);
  EXPECT_EQ(files.Runs[0].DialogClass, TFileDialogRun::dcSave);
  ASSERT_FALSE(Dialogs.Messages.empty());
  const TMessageRequest& hint = Dialogs.Messages[0];
  EXPECT_FALSE(hint.CheckText.empty()) << "the hint can be switched off";
  EXPECT_NE(hint.Text.find("НЕ будет перезаписана.\n\rНовые документы"), std::string::npos) << hint.Text;
  // The model and the three drawings of the cabinet.
  EXPECT_EQ(LibraryFiles("Шкаф").size(), 4u);

  // Cancelled: no library, the drawings go to windows and the settings say so.
  files.Answer.clear();
  // Removed so that the later check can tell that a cancelled run does not create the library
  // again.
  std::filesystem::remove(Library());
  Maker->MakeDrawings(true);
  EXPECT_FALSE(Set().SaveToLibrary);
  EXPECT_FALSE(std::filesystem::exists(Library()));
  EXPECT_EQ(UI->OpenWindows().size(), 3u);
}

TEST_F(DrawingMakerTest, InProjectModeTheChosenPathIsOnlyRecorded)
{
  Cabinet();
  UseDocument();
  Params().ShowParams = true;
  Params().ProjectDrawings = true;
  Params().ProjectOrderName = "Заказ 7";
  TFakeFileDialogs files;
  files.Answer = Library();
  Maker->MakeDrawings(true);
  // The chosen path is kept in the parameters for later, but no library file is created for it.
  EXPECT_EQ(Params().LibPath, Library());
  EXPECT_FALSE(std::filesystem::exists(Library()));
  // Project mode without a library open makes nothing.
  EXPECT_TRUE(Built.empty());
  EXPECT_TRUE(UI->OpenWindows().empty());
}

TEST_F(DrawingMakerTest, AnOpenTitlePageAsksEvenWithoutPartWindows)
{
  Cabinet();
  UseDocument();
  Set().TitlePage.Make = true;
  // The title page is the only window of the model at this point; no part has been drawn yet.
  TFakeWindow& title = UI->Open("Титульный лист Шкаф");
  title.Info.WriteInteger("ChildUID", 77);
  title.Info.WriteInteger("DrawingObjType", dotTitlePage);
  Maker->MakeDrawings(true);
  ASSERT_NE(std::find(UI->Calls.begin(), UI->Calls.end(), "ReplaceWindows"), UI->Calls.end());
  EXPECT_TRUE(UI->TitleExistSeen);
  EXPECT_TRUE(title.Closed) << "replaced, as the dialog proposes";
  // The old window is closed and the new title page is made before the part drawings, so it comes
  // first among the open ones.
  EXPECT_EQ(UI->OpenCaptions().front(), "Титульный лист Шкаф");
}

TEST_F(DrawingMakerTest, InARunTheGostSheetsGoIntoTheLibraryOrStayAsTheModelsSheets)
{
  Cabinet();
  UseDocument();
  Set().Specif.FileFormats = SpecifFormat(ffGOST);
  UI->SpecificationSheets = 2;
  // The GOST file is turned into sheets where the specifications are made.
  Maker->Steps.MakeSpecifications = [](TDrawingMaker& M, TDrawingObjects&, TSpecificTableList&,
                                       TSpecificTableList&) {
    // The step may be called for other passes too; the sheets are to be made in the GOST pass
    // alone.
    if (M.SpecifPass().Has(ffGOST))
      M.MakeGostSheets("x.spc");
  };
  Maker->MakeDrawings(true);
  std::vector<TFakeWindow*> sheets;
  // The cabinet's drawings are open as well, so the sheets are picked out by the beginning of
  // their caption.
  for (TFakeWindow* w : UI->OpenWindows())
    if (w->Caption.rfind("Спецификация", 0) == 0)
      sheets.push_back(w);
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[1]->Caption, "Спецификация Лист_2");
  EXPECT_EQ(sheets[0]->Info.ReadInteger("ChildUID", -1), 77) << "found as the model's sheets next time";

  IntoLibrary();
  // Destroys the windows of the first run, so the pointers in "sheets" must not be used from here
  // on. The next run starts without any window of the model.
  UI->Windows.clear();
  Maker->MakeDrawings(true);
  ASSERT_EQ(UI->Windows.size(), 2u) << "only the sheets, written and closed";
  for (auto& w : UI->Windows) {
    EXPECT_TRUE(w->Closed);
    // The sheet is stored in the article's folder under its own numbered caption, with ".ldw"
    // appended.
    EXPECT_EQ(w->SavedTo, Library() + "\\\\Шкаф\\" + w->Caption + ".ldw");
  }
}

TEST_F(DrawingMakerTest, TheMaterialChoiceIsKeptWithTheArticle)
{
  Cabinet();
  auto* odd = Panel(300, 300, "6");
  odd->SetMaterialName("МДФ 19");
  UseDocument();
  // Collects the materials from the model's parts; before this call there would be no entry to
  // find.
  Maker->BeforeMake();
  TDrawingMaterial* mdf = Maker->Materials().MaterialList().FindMat("МДФ 19");
  ASSERT_NE(mdf, nullptr);
  mdf->Drawing = false;
  // The choice is written into the article's extra information, not into the settings file, so it
  // travels with the article.
  Maker->SaveParams();
  ASSERT_NE(Article->ExtraInfo.SearchPath("Drawings/Materials"), nullptr);

  // A fresh maker collects the materials anew and takes the stored choice.
  TDrawingMaker other;
  other.SetDocument(std::make_unique<TDocument>(*this));
  other.BeforeMake();
  // Loading comes after collecting, since the stored choice is applied to materials already in the
  // list.
  other.LoadParams();
  ASSERT_NE(other.Materials().MaterialList().FindMat("МДФ 19"), nullptr);
  EXPECT_FALSE(other.Materials().MaterialList().FindMat("МДФ 19")->Drawing);
  // The board that was not switched off keeps being drawn, so the stored choice touches its own
  // material alone.
  EXPECT_TRUE(other.Materials().MaterialList().FindMat("ЛДСП 16")->Drawing);
}

TEST_F(DrawingMakerTest, HiddenElementsAreAskedAboutAndTheAnswerDecides)
{
  Cabinet();
  // Index 3 is the shelf, the last part added by Cabinet.
  dynamic_cast<TFurnPanel*>((*DS.Model())[3])->SetVisible(false);
  UseDocument();
  Dialogs.AnswerMessage(mrNo);
  Maker->MakeDrawings(true);
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_NE(Dialogs.Messages[0].Text.find("скрытые"), std::string::npos);
  // The answer is also written into the set, so it can be checked there after the run.
  EXPECT_FALSE(Set().AddHiddenObjects);
  EXPECT_EQ(UI->OpenWindows().size(), 2u) << "the shelf is hidden and left out";
}
