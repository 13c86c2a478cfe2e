// drawset: makes the drawing set of a model file without a screen, as a test driver.
//
//   drawset MODEL.b3d --folder DIR [--xml] [--extxls] [--assemblies] [--settings DIR]
//   drawset MODEL.b3d --library FILE.bln [--xml] [--extxls] [--assemblies] [--settings DIR]
//
// With --folder every drawing that would open in a window is written as a sheet file
// "<name>.ldw" into DIR; with --library the set goes into the document library. The
// exports (--xml: the partner order, --extxls: the extended workbook) go into the text
// folder, which is DIR, or the library's folder. The settings dialog is not shown; the
// drilling check drills without asking; --settings names the settings folder the
// drawing settings are read from and written to. Exits 0 on success, 1 on bad arguments, 2 when
// the set could not be made (the reason on stderr).
#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/CreateDrawingsParams.h"
#include "drawings/DrawingMaker.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ModelFile.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "persistence/Library.h"
#include "persistence/Stream.h"
#include "persistence/XBSDoc.h"
#include "services/Dialogs.h"
#include "settings/MainForm.h"
#include "settings/MvrParams.h"
#include "settings/SettingsFolders.h"

#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The model of the file in a designer of its own.
class TFileDocument : public IDrawingSetDocument {
public:
  explicit TFileDocument(const std::string& FileName)
  {
    FArticle = TObject3D::CreateTemp<TFurnArticle>(&FDS);
    TXBS3DFile doc(&FDS);
    doc.LoadFromFile(FileName);
    doc.SetRestoreID(true);
    FArticle->LoadFromXBS(doc.ArticleNode());
    doc.LoadList(doc.ModelNode(), FDS.Model());
    FDS.Model()->Build();
  }
  TModel3D* Model() const override { return FDS.Model(); }
  TFurnArticle* Article() const override { return FArticle.get(); }
  int32_t UID() const override { return 1; }
  TUndo3D* Undo() const override { return nullptr; }
  TControl3D* Control() const override { return nullptr; }
  void SaveToLibraryPath(const std::string& Path) override
  {
    TXBS3DFile doc(const_cast<TDesigner3D*>(&FDS));
    doc.WriteHeader();
    FArticle->SaveToXBS(doc.ArticleNode());
    doc.SaveList(static_cast<const T3DObjectList*>(FDS.Model()), doc.ModelNode());
    TMemoryStream bytes;
    doc.SaveToStream(bytes);
    std::unique_ptr<TStream> s = GetLibManager().OpenFileStream(Path, fmCreate);
    s->WriteBuffer(bytes.Bytes().data(), int64_t(bytes.Bytes().size()));
  }

private:
  TDesigner3D FDS;
  std::unique_ptr<TFurnArticle> FArticle;
};

// Windows without a screen: each keeps its document until it is written as a sheet.
class TSheetWindows : public IDrawingMakerUI, public IDrawingWindows {
public:
  explicit TSheetWindows(T2DEditor& Editor) : FEditor(Editor) {}
  ~TSheetWindows() override
  {
    TEditorScope scope(FEditor.Context);
    for (auto& w : FWindows)
      w->Document->AllClear();
  }

  // Every window written as "<caption>.ldw" into Folder; the number written.
  int WriteSheets(const std::filesystem::path& Folder)
  {
    TEditorScope scope(FEditor.Context);
    int n = 0;
    for (auto& w : FWindows) {
      TOblOkn* saved = FEditor.Model.OknTek;
      FEditor.Model.OknTek = w->Document.get();
      TRWFiles::WriteOblToFile(FEditor.Context, *w->Document,
                               (Folder / (ValidFileName(w->Caption, false) + ".ldw")).string(), 100, true);
      FEditor.Model.OknTek = saved;
      ++n;
    }
    return n;
  }

  bool ComparePanels(THoleDrilling& Drilling, TModel3D&, TUndo3D*) override
  {
    Drilling.DrillHoles();
    return true;
  }
  std::vector<TCustomChild*> ModelWindows(int32_t) override { return {}; }
  int32_t WindowObjectID(TCustomChild& W) override { return Of(W).Info.ReadInteger("ObjUID", -1); }
  int32_t WindowDrawingType(TCustomChild& W) override { return Of(W).Info.ReadInteger("DrawingObjType", 0); }
  TXBSDoc& WindowDrawingInfo(TCustomChild& W) override { return Of(W).Info; }
  bool WindowModified(TCustomChild&) override { return false; }
  std::string WindowCaption(TCustomChild& W) override { return Of(W).Caption; }
  void SetWindowCaption(TCustomChild& W, const std::string& Caption) override { Of(W).Caption = Caption; }
  void SaveWindowToLibrary(TCustomChild&, ILibrary&, const std::string&) override {}
  void CloseWindow(TCustomChild&) override {}
  bool ReplaceWindows(TDrawingObjects&, TDrawingObjects&, int32_t, bool, bool&) override { return true; }
  IDrawingWindows& DrawingWindows() override { return *this; }
  TFormProgressEvent OpenProgress(const std::string&, const std::string&) override { return {}; }
  void CloseProgress() override {}
  bool RunSpecificationDialog(const std::string&, std::vector<TCustomChild*>&) override { return false; }

  TCustomChild* NewWindow(const std::string& Caption) override
  {
    TEditorScope scope(FEditor.Context);
    auto w = std::make_unique<TWindow>();
    w->Caption = Caption;
    w->Document = std::make_unique<TOblOkn>("", 1.0);
    FWindows.push_back(std::move(w));
    return reinterpret_cast<TCustomChild*>(FWindows.back().get());
  }
  TOblOkn& WindowDocument(TCustomChild& W) override { return *Of(W).Document; }
  TEditorContext& WindowEditor(TCustomChild&) override { return FEditor.Context; }
  TXBSDoc& DrawingInfo(TCustomChild& W) override { return Of(W).Info; }
  void Activate(TCustomChild&) override {}

private:
  struct TWindow {
    std::string Caption;
    std::unique_ptr<TOblOkn> Document;
    TXBSDoc Info{"DrawingInfo"};
  };
  static TWindow& Of(TCustomChild& W) { return *reinterpret_cast<TWindow*>(&W); }

  T2DEditor& FEditor;
  std::vector<std::unique_ptr<TWindow>> FWindows;
};

// Messages are printed, questions take their default answer.
class TPrintedDialogs : public THeadlessDialogs {
public:
  TMessageAnswer ShowMessage(const TMessageRequest& Request) override
  {
    std::fprintf(stderr, "%s\n", Request.Text.c_str());
    return THeadlessDialogs::ShowMessage(Request);
  }
};

int Usage()
{
  std::fprintf(stderr, "usage: drawset MODEL.b3d (--folder DIR | --library FILE.bln) [--xml] [--extxls] "
                       "[--assemblies] [--settings DIR]\n");
  return 1;
}

} // namespace

int main(int argc, char** argv)
{
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv); // the drafting font measures through Qt
  std::string model, folder, library, settingsFolder;
  bool xml = false, extxls = false, assemblies = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--folder" && i + 1 < argc)
      folder = argv[++i];
    else if (a == "--library" && i + 1 < argc)
      library = argv[++i];
    else if (a == "--settings" && i + 1 < argc)
      settingsFolder = argv[++i];
    else if (a == "--xml")
      xml = true;
    else if (a == "--extxls")
      extxls = true;
    else if (a == "--assemblies")
      assemblies = true;
    else if (model.empty() && a.rfind("--", 0) != 0)
      model = a;
    else
      return Usage();
  }
  if (model.empty() || folder.empty() == library.empty())
    return Usage();
  try {
    if (!settingsFolder.empty()) {
      std::filesystem::create_directories(settingsFolder);
      SetSettingsFolder(settingsFolder);
    }
    RegisterFurnitureClasses();
    TMvrParams settings("", false);
    SetMvrParams(&settings);
    TPrintedDialogs dialogs;
    IDialogUI* previousDialogs = TDialogs::SetUI(&dialogs);
    const std::filesystem::path out =
        folder.empty() ? std::filesystem::path(library).parent_path() : std::filesystem::path(folder);
    std::filesystem::create_directories(out);
    settings.Paths().TXT.SetPath(std::filesystem::absolute(out).string() + "/");

    TCreateDrawingsParams& params = CreateDrawingsParams();
    params.ShowParams = false;
    TCreateDrawingsParamsSet& set = *params.ActiveSet();
    set.SaveToLibrary = !library.empty();
    params.LibPath = library;
    set.Assembly.AssemblyCreate = assemblies;
    set.Specif.FileFormats =
        TSpecifFileFormats((xml ? SpecifFormat(ffXML) : 0) | (extxls ? SpecifFormat(ffExtXLS) : 0));

    int sheets = 0;
    {
      TDrawingMaker maker;
      maker.Host = std::make_shared<TQuietMainForm>();
      TSheetWindows windows(maker.Workbench().Editor());
      IDrawingMakerUI* previousUI = SetDrawingMakerUI(&windows);
      maker.SetDocument(std::make_unique<TFileDocument>(model));
      maker.AddAsmObjects();
      maker.MakeDrawings(true);
      if (!folder.empty())
        sheets = windows.WriteSheets(folder);
      SetDrawingMakerUI(previousUI);
    }
    TDialogs::SetUI(previousDialogs);
    FreeCreateDrawingsParams();
    SetMvrParams(nullptr);
    std::printf("drawings %d\n", sheets);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "drawset: %s: %s\n", model.c_str(), e.what());
    return 2;
  }
}
