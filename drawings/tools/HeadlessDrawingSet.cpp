/*
 * Loads a model file into a private designer, runs the drawing maker over it and keeps the
 * resulting drawings in memory until they are written as sheet files or library entries.
 * MakeHeadlessDrawingSet ties the parts together: it adjusts the process-wide settings, hands the
 * maker its windows and document, and starts it. The maker then calls back into the windows object
 * to open drawings, compare panels and store results. All windows share one T2DEditor, so code
 * that works on a document first enters the editor's scope and, where needed, makes that document
 * the current one.
 */
#include "drawings/tools/HeadlessDrawingSet.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/engine/Workbench.h"
#include "draftcmds/texts/TextFiles.h"
#include "draftcmds/titleblock/PartsListTable.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/DrawingError.h"
#include "drawings/numbering/PositionNumbering.h"
#include "drawings/numbering/DrillAndNumber.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ModelFile.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "persistence/Library.h"
#include "persistence/Stream.h"
#include "persistence/XBSDoc.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "settings/MainForm.h"

#include <algorithm>
#include <set>

namespace {

// A file name that is not taken in Used yet: "name", "name (2)" …
std::string UniqueName(const std::string& Name, std::set<std::string>& Used)
{
  std::string name = Name;
  // The insert both tests and reserves the name. With "Side" and "Side (2)" taken, i goes 2, 3 and
  // "Side (3)" is returned.
  for (int i = 2; !Used.insert(name).second; ++i)
    name = Name + " (" + std::to_string(i) + ")";
  return name;
}

// What failed in the last build of Obj, as the object keeps it.
std::string BuildErrorOf(const TObject3D& Obj)
{
  if (const auto* e = dynamic_cast<const TCustomExtrusionBody*>(&Obj))
    return e->BuildError();
  if (const auto* p = dynamic_cast<const TFurnPanel*>(&Obj))
    return p->BuildError();
  if (const auto* f = dynamic_cast<const TFastener*>(&Obj))
    return f->BuildError();
  return {};
}

} // namespace

// ---- the document ----

TModelFileDocument::TModelFileDocument(const std::string& FileName)
{
  std::vector<TObject3D*> failed;
  // Set before loading so that failures reported during the load are caught as well as those of
  // Build. An object reported repeatedly is kept once.
  FDS.C3DBuildError = [&failed](TObject3D* Obj) {
    if (Obj && std::find(failed.begin(), failed.end(), Obj) == failed.end())
      failed.push_back(Obj);
  };
  FArticle = TObject3D::CreateTemp<TFurnArticle>(&FDS);
  TXBS3DFile doc(&FDS);
  doc.LoadFromFile(FileName);
  doc.SetRestoreID(true);
  FArticle->LoadFromXBS(doc.ArticleNode());
  doc.LoadList(doc.ModelNode(), FDS.Model());
  FDS.Model()->Build();
  // The handler refers to the local list of failed objects, so it must be gone before the
  // constructor returns.
  FDS.C3DBuildError = nullptr;
  for (TObject3D* obj : failed) {
    const std::string why = BuildErrorOf(*obj);
    const std::string name = obj->Name().empty() ? std::string() : "\"" + obj->Name() + "\" ";
    std::string text = "the object " + name + "(UID " + std::to_string(obj->UID()) + ") could not be built";
    if (!why.empty())
      text += ": " + why;
    // An extrusion left empty would give the set shapes of no size and values that are
    // no numbers: the set is made without it.
    if (!why.empty() && dynamic_cast<TCustomExtrusionBody*>(obj) && obj->Owner()) {
      text += "; the set is made without it";
      // Owner and index are read while the object is still in its list; Detach then passes its
      // ownership to FLeftOut. The index counts without the objects already taken: if items 1 and
      // 2 of a list both fail, in that order, both are recorded with index 1.
      T3DObjectList* owner = obj->Owner();
      const int index = owner->IndexOf(obj);
      FLeftOut.push_back({owner, index, obj->Detach()});
    }
    FBuildFailures.push_back(text);
  }
}

TModelFileDocument::~TModelFileDocument() = default;

TModel3D* TModelFileDocument::Model() const { return FDS.Model(); }

void TModelFileDocument::SaveToLibraryPath(const std::string& Path)
{
  // The model saved is the file's: what was left out goes back in its place meanwhile.
  // Each index was taken with the ones before out: back in the reverse order, out again
  // in the order taken.
  for (auto l = FLeftOut.rbegin(); l != FLeftOut.rend(); ++l) {
    // Add gives the object back to its list and the next call moves it to its old place. For two
    // entries recorded at index 1, the second returns to 1 first, then the first takes 1 and
    // pushes it to 2. The bound keeps the index within the list.
    TObject3D* obj = l->Owner->Add(std::move(l->Object));
    l->Owner->ChangeObjectIndex(obj, std::min(l->Index, l->Owner->Count() - 1));
  }
  // A destructor does the removal, so the set goes on without these objects even when saving
  // throws. It must run in the order of FLeftOut, since each recorded index holds only once the
  // earlier entries are out.
  struct TTakeOutAgain {
    std::vector<TLeftOut>& LeftOut;
    ~TTakeOutAgain()
    {
      for (TLeftOut& l : LeftOut)
        l.Object = (*l.Owner)[l.Index]->Detach();
    }
  } takeOutAgain{FLeftOut};
  TXBS3DFile doc(&FDS);
  doc.WriteHeader();
  FArticle->SaveToXBS(doc.ArticleNode());
  doc.SaveList(static_cast<const T3DObjectList*>(FDS.Model()), doc.ModelNode());
  // The whole document is built in memory before the library stream is opened, so a failure while
  // building it leaves the library entry untouched.
  TMemoryStream bytes;
  doc.SaveToStream(bytes);
  std::unique_ptr<TStream> s = GetLibManager().OpenFileStream(Path, fmCreate);
  s->WriteBuffer(bytes.Bytes().data(), int64_t(bytes.Bytes().size()));
}

// ---- the windows ----

struct THeadlessDrawingWindows::TWindow {
  std::string Caption;
  std::unique_ptr<TOblOkn> Document;
  TXBSDoc Info{"DrawingInfo"};
};

THeadlessDrawingWindows::THeadlessDrawingWindows(T2DEditor& Editor) : FEditor(Editor) {}

THeadlessDrawingWindows::~THeadlessDrawingWindows()
{
  // The documents are cleared under the editor's context, so the editor must outlive this object.
  TEditorScope scope(FEditor.Context);
  for (auto& w : FWindows)
    w->Document->AllClear();
}

THeadlessDrawingWindows::TWindow& THeadlessDrawingWindows::Of(TDrawingWindowID W) const
{
  // Valid ids run from 1 to the number of windows; id 3 is element 2. Windows are held by pointer,
  // so the returned reference survives later additions to the list.
  if (!W || W.Value() > FWindows.size())
    throw EDrawingError("No headless drawing window " + std::to_string(W.Value()));
  return *FWindows[W.Value() - 1];
}

void THeadlessDrawingWindows::AsCurrent(TWindow& W, const std::function<void()>& Write)
{
  TEditorScope scope(FEditor.Context);
  // Puts the previous current document back even when Write throws. Being declared after the
  // scope, it is undone first, while the editor's context is still in force.
  struct TRestore {
    T2DEditor& E;
    TOblOkn* Current;
    ~TRestore() { E.Model.OknTek = Current; }
  } restore{FEditor, FEditor.Model.OknTek};
  FEditor.Model.OknTek = W.Document.get();
  Write();
}

int THeadlessDrawingWindows::WriteSheets(const std::filesystem::path& Folder)
{
  std::set<std::string> used;
  for (auto& w : FWindows) {
    // The caption is turned into a valid file name before it is made unique, because different
    // captions may end up as the same file name.
    const std::string file = (Folder / (UniqueName(ValidFileName(w->Caption, false), used) + ".ldw")).string();
    AsCurrent(*w, [&] { TRWFiles::WriteOblToFile(FEditor.Context, *w->Document, file, 100, true); });
  }
  return int(FWindows.size());
}

void THeadlessDrawingWindows::SaveWindowToLibrary(TDrawingWindowID W, ILibrary& Library, const std::string& Name)
{
  TMemoryStream bytes;
  AsCurrent(Of(W), [&] {
    TMvrStreamWrapper stream(&bytes);
    TRWFiles::WriteOblToStream(FEditor.Context, *Of(W).Document, stream, 100, true);
  });
  // Writing leaves the position at the end; the library has to read from the start.
  bytes.SetPosition(0);
  Library.AddFromStream(Name, bytes);
}

// What the comparison window does when nobody touches it: drills, numbers the objects
// without a position, and goes on; what its check found is printed, and a numbering
// that fails stops the run as the window's cancel would.
bool THeadlessDrawingWindows::ComparePanels(THoleDrilling& Drilling, TModel3D& Model, TUndo3D* Undo)
{
  HashNumbering::TArrangeMessageList found;
  TDrillAndNumberStep step;
  step.Drilling = &Drilling;
  step.Model = &Model;
  step.Undo = Undo;
  step.Options = SettingsPositionOptions();
  step.Findings = &found;
  const bool numbered = DrillAndNumber(step);
  // Findings are printed whether or not the numbering succeeded, ahead of the error message.
  for (int i = 0; i < found.Count(); ++i)
    TDialogs::MsgBox(found[i].Text);
  if (!numbered)
    TDialogs::ErrBox(TranslateText("Невозможно расставить позиции"));
  return numbered;
}

bool THeadlessDrawingWindows::RunSpecificationDialog(const std::string& FileName, std::vector<TDrawingWindowID>& Windows)
{
  TPartsListSheetHooks hooks;
  // Each sheet gets a window whose id goes to the caller through Windows. The returned pointer is
  // borrowed: the document stays owned by this host.
  hooks.NewSheetWindow = [this, &Windows](const std::string& Caption) -> TOblOkn* {
    const TDrawingWindowID w = NewWindow(Caption);
    Windows.push_back(w);
    TOblOkn& doc = WindowDocument(w);
    FEditor.Model.OknTek = &doc;
    return &doc;
  };
  try {
    return DrawSpecificationFile(FEditor.Context, FileName, nullptr, hooks);
  } catch (const ETextFileError& e) {
    // Only text file errors become a message and false; other exceptions reach the caller. Windows
    // added before the error stay in the list.
    TDialogs::ErrBox(e.what());
    return false;
  }
}

// A window whose info has no ObjUID yet answers -1; a missing drawing type reads as 0.
int32_t THeadlessDrawingWindows::WindowObjectID(TDrawingWindowID W) { return Of(W).Info.ReadInteger("ObjUID", -1); }
int32_t THeadlessDrawingWindows::WindowDrawingType(TDrawingWindowID W)
{
  return Of(W).Info.ReadInteger("DrawingObjType", 0);
}
TXBSDoc& THeadlessDrawingWindows::WindowDrawingInfo(TDrawingWindowID W) { return Of(W).Info; }
std::string THeadlessDrawingWindows::WindowCaption(TDrawingWindowID W) { return Of(W).Caption; }
void THeadlessDrawingWindows::SetWindowCaption(TDrawingWindowID W, const std::string& Caption)
{
  Of(W).Caption = Caption;
}

TDrawingWindowID THeadlessDrawingWindows::NewWindow(const std::string& Caption)
{
  TEditorScope scope(FEditor.Context);
  auto w = std::make_unique<TWindow>();
  w->Caption = Caption;
  w->Document = std::make_unique<TOblOkn>("", 1.0);
  FWindows.push_back(std::move(w));
  // The size after the push is the new id, so the first window gets 1. Windows aren't removed
  // before the host is destroyed, CloseWindow included, so an id stays valid.
  return TDrawingWindowID(FWindows.size());
}

TOblOkn& THeadlessDrawingWindows::WindowDocument(TDrawingWindowID W) { return *Of(W).Document; }
TEditorContext& THeadlessDrawingWindows::WindowEditor(TDrawingWindowID) { return FEditor.Context; }
TXBSDoc& THeadlessDrawingWindows::DrawingInfo(TDrawingWindowID W) { return Of(W).Info; }

namespace {

// Prints the text, then leaves the answer to the base class. The stream is borrowed and isn't
// closed here.
class TPrintedDialogs : public THeadlessDialogs {
public:
  explicit TPrintedDialogs(std::FILE* AOut) : FOut(AOut) {}
  TMessageAnswer ShowMessage(const TMessageRequest& Request) override
  {
    if (FOut)
      std::fprintf(FOut, "%s\n", Request.Text.c_str());
    return THeadlessDialogs::ShowMessage(Request);
  }

private:
  std::FILE* FOut;
};

} // namespace

std::unique_ptr<IDialogUI> MakePrintedDialogs(std::FILE* Out) { return std::make_unique<TPrintedDialogs>(Out); }

// ---- the run ----

int MakeHeadlessDrawingSet(TDrawingMaker& Maker, THeadlessDrawingWindows& Windows,
                           std::unique_ptr<IDrawingSetDocument> Document, const THeadlessSetRun& Run)
{
  Maker.OutputFolder = Run.TextFolder.string();
  TCreateDrawingsParams& params = CreateDrawingsParams();
  // These changes go into the shared settings object and remain after the run.
  params.ShowParams = false;
  TCreateDrawingsParamsSet& set = *params.ActiveSet();
  set.SaveToLibrary = !Run.Library.empty();
  params.LibPath = Run.Library;
  set.Assembly.AssemblyCreate = Run.Assemblies;
  if (Run.Formats)
    set.Specif.FileFormats = *Run.Formats;

  // A host the caller has already set is kept.
  if (!Maker.Host)
    Maker.Host = std::make_shared<TQuietMainForm>();
  TEditorScope scope(Maker.Workbench().Editor().Context);
  // Maker keeps this plain pointer after the return, so Windows must live as long as Maker may use
  // it.
  Maker.Windows = &Windows;
  Maker.SetDocument(std::move(Document));
  Maker.AddAsmObjects();
  Maker.MakeDrawings(true);
  return Run.Folder.empty() ? 0 : Windows.WriteSheets(Run.Folder);
}
