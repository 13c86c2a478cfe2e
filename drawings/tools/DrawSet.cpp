// drawset: makes the drawing set of a model file without a screen, as a test driver.
// The usage text below says what it takes; the exit codes are those of TExit.
//
// With --folder every drawing that would open in a window is written as a sheet file
// "<caption>.ldw" into DIR; with --library the set, the model with it, goes into the
// document library. Text outputs (the specification texts, dBase tables, workbooks, the
// GOST file, the partner order and the extended workbook) go into the text folder, which
// is DIR or the library's folder. The settings dialog is not shown; the drilling check
// drills without asking; messages go to stderr, questions take their default answer.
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

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A file name that is not taken in Used yet: "name", "name (2)" …
std::string UniqueName(const std::string& Name, std::set<std::string>& Used)
{
  std::string name = Name;
  for (int i = 2; !Used.insert(name).second; ++i)
    name = Name + " (" + std::to_string(i) + ")";
  return name;
}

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

  // Every window written as "<caption>.ldw" into Folder (a caption met again gets a
  // number, so no sheet writes over another); the number written.
  int WriteSheets(const std::filesystem::path& Folder)
  {
    TEditorScope scope(FEditor.Context);
    TOblOkn* const current = FEditor.Model.OknTek;
    struct TRestore {
      T2DEditor& E;
      TOblOkn* Current;
      ~TRestore() { E.Model.OknTek = Current; }
    } restore{FEditor, current};
    std::set<std::string> used;
    int n = 0;
    for (auto& w : FWindows) {
      FEditor.Model.OknTek = w->Document.get();
      const std::string name = UniqueName(ValidFileName(w->Caption, false), used);
      TRWFiles::WriteOblToFile(FEditor.Context, *w->Document, (Folder / (name + ".ldw")).string(), 100, true);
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
  void SaveWindowTo(TCustomChild&, const std::string&) override {}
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

enum TExit : int { exOk = 0, exUsage = 1, exModel = 2, exSet = 3 };

const char* const UsageText =
    "usage: drawset MODEL.b3d (--folder DIR | --library FILE.bln) [options]\n"
    "Makes the drawing set of the model file without a screen.\n"
    "  --folder DIR        each drawing as a sheet DIR/<caption>.ldw, text outputs in DIR\n"
    "  --library FILE.bln  the model and its drawings into the library (made when missing),\n"
    "                      text outputs beside it\n"
    "  --settings DIR      the settings folder: its CreateDrawings.xml gives the set's\n"
    "                      settings, and the run writes them back there\n"
    "  --formats LIST      the specification outputs, a comma list of ldw, txt, dbf, xls,\n"
    "                      gost, xml, extxls, or none (default: as the settings say)\n"
    "  --assemblies        the assembly drawing of the whole model as well\n"
    "  --help              this text\n"
    "Exit codes: 0 done, 1 bad arguments, 2 the model file could not be read,\n"
    "3 the set could not be made or written.\n";

int Usage(const std::string& Fault)
{
  std::fprintf(stderr, "drawset: %s\n%s", Fault.c_str(), UsageText);
  return exUsage;
}

// The bits of a --formats list; false when a name is unknown (named in Bad).
bool ParseFormats(const std::string& List, TSpecifFileFormats& Formats, std::string& Bad)
{
  static const struct {
    const char* Name;
    TSpecifFileFormat Format;
  } names[] = {{"ldw", ffLDW}, {"txt", ffTXT}, {"dbf", ffDBF},       {"xls", ffXLS},
               {"gost", ffGOST}, {"xml", ffXML}, {"extxls", ffExtXLS}};
  unsigned bits = 0;
  size_t from = 0;
  while (from <= List.size()) {
    const size_t comma = std::min(List.find(',', from), List.size());
    const std::string name = List.substr(from, comma - from);
    from = comma + 1;
    if (name == "none" && List == "none")
      break;
    bool known = false;
    for (const auto& n : names)
      if (name == n.Name) {
        bits |= SpecifFormat(n.Format);
        known = true;
      }
    if (!known) {
      Bad = name;
      return false;
    }
  }
  Formats = TSpecifFileFormats(bits);
  return true;
}


} // namespace

int main(int argc, char** argv)
{
  std::string model, folder, library, settingsFolder, formatList;
  bool assemblies = false, formatsGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool valued = a == "--folder" || a == "--library" || a == "--settings" || a == "--formats";
    if (valued && i + 1 >= argc)
      return Usage(a + " needs a value");
    if (a == "--help") {
      std::fputs(UsageText, stdout);
      return exOk;
    } else if (a == "--folder")
      folder = argv[++i];
    else if (a == "--library")
      library = argv[++i];
    else if (a == "--settings")
      settingsFolder = argv[++i];
    else if (a == "--formats") {
      formatList = argv[++i];
      formatsGiven = true;
    } else if (a == "--assemblies")
      assemblies = true;
    else if (a.rfind("--", 0) == 0)
      return Usage("unknown option " + a);
    else if (!model.empty())
      return Usage("one model file only: " + a);
    else
      model = a;
  }
  if (model.empty())
    return Usage("no model file given");
  if (folder.empty() == library.empty())
    return Usage(folder.empty() ? "neither --folder nor --library given" : "--folder and --library together");
  TSpecifFileFormats formats{};
  std::string badFormat;
  if (formatsGiven && !ParseFormats(formatList, formats, badFormat))
    return Usage("unknown format \"" + badFormat + "\" in --formats");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(model, ec)) {
    std::fprintf(stderr, "drawset: %s: %s\n", model.c_str(),
                 std::filesystem::exists(model, ec) ? "not a file" : "no such file");
    return exModel;
  }

  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv); // the drafting font measures through Qt
  RegisterFurnitureClasses();
  // The model first: a file that does not load leaves nothing behind.
  std::unique_ptr<TFileDocument> document;
  try {
    document = std::make_unique<TFileDocument>(model);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "drawset: %s: not a readable model file: %s\n", model.c_str(), e.what());
    return exModel;
  }
  const std::filesystem::path out =
      folder.empty() ? std::filesystem::absolute(library).parent_path() : std::filesystem::absolute(folder);
  std::string stage = "the settings folder " + settingsFolder;
  try {
    if (!settingsFolder.empty()) {
      std::filesystem::create_directories(settingsFolder);
      SetSettingsFolder(settingsFolder);
    }
    stage = "the output folder " + out.string();
    std::filesystem::create_directories(out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "drawset: %s: %s\n", stage.c_str(), e.what());
    return exSet;
  }

  TMvrParams settings("", false);
  SetMvrParams(&settings);
  settings.Paths().TXT.SetPath(out.string() + "/");
  TPrintedDialogs dialogs;
  IDialogUI* previousDialogs = TDialogs::SetUI(&dialogs);
  int result = exOk;
  int drawings = 0;
  try {
    TCreateDrawingsParams& params = CreateDrawingsParams();
    params.ShowParams = false;
    TCreateDrawingsParamsSet& set = *params.ActiveSet();
    set.SaveToLibrary = !library.empty();
    params.LibPath = library;
    set.Assembly.AssemblyCreate = assemblies;
    // A model file is one product: the order's count, which the tables and title blocks
    // multiply by, is one.
    params.CountInZakaz = std::max(1, params.CountInZakaz);
    if (formatsGiven)
      set.Specif.FileFormats = formats;

    TDrawingMaker maker;
    maker.Host = std::make_shared<TQuietMainForm>();
    TSheetWindows windows(maker.Workbench().Editor());
    TEditorScope scope(maker.Workbench().Editor().Context);
    IDrawingMakerUI* previousUI = SetDrawingMakerUI(&windows);
    struct TRestoreUI {
      IDrawingMakerUI* Previous;
      ~TRestoreUI() { SetDrawingMakerUI(Previous); }
    } restoreUI{previousUI};
    stage = "the set of " + model;
    maker.SetDocument(std::move(document));
    maker.AddAsmObjects();
    maker.MakeDrawings(true);
    if (!folder.empty()) {
      stage = "the sheets in " + out.string();
      drawings = windows.WriteSheets(out);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "drawset: %s: %s\n", stage.c_str(), e.what());
    result = exSet;
  }
  TDialogs::SetUI(previousDialogs);
  FreeCreateDrawingsParams();
  SetMvrParams(nullptr);
  if (result == exOk && !folder.empty())
    std::printf("sheets %d in %s\n", drawings, out.string().c_str());
  else if (result == exOk)
    std::printf("library %s\n", library.c_str());
  return result;
}
