// The 3D document window: its construction and the document as a file.
#include "view3d/CustomChild3D.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/OblOkn.h"
#include "furniture/ModelFile.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/RayInfo.h"
#include "kernel3d/Renderer.h"
#include "kernel3d/SolidBody.h"
#include "kernel3d/Undo3D.h"
#include "kernel3d/Viewport3D.h"
#include "persistence/Library.h"
#include "persistence/Stream.h"
#include "persistence/XBSError.h"
#include "persistence/ZlibStream.h"
#include "services/Dialogs.h"
#include "services/Format.h"
#include "services/Localization.h"
#include "settings/ActionDataStorage.h"
#include "settings/FileDialogKinds.h"
#include "settings/MakerLibraries.h"
#include "settings/MvrParams.h"
#include "view3d/Bitmap.h"
#include "view3d/GLBackground.h"
#include "view3d/PictureFiles.h"
#include "view3d/Window3DOptions.h"
#include "widgets/QtText.h"

#include <QCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <sstream>

namespace {

// Counts the windows made so far, not those open: the destructor leaves it alone, so a number is
// not used twice.
int Windows3D = 0;

// The result keeps its dot: "Part.B3D" gives ".b3d", and a name without an extension gives an
// empty string. The lambda takes unsigned char because tolower is undefined for negative values.
std::string LowerExt(const std::string& FileName)
{
  std::string ext = std::filesystem::path(FileName).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

std::string NameWithoutExt(const std::string& FileName) { return std::filesystem::path(FileName).stem().string(); }
std::string NameWithExt(const std::string& FileName) { return std::filesystem::path(FileName).filename().string(); }

void ErrorDialog(const std::string& Text)
{
  try {
    TDialogs::MessageDlg(Text, mtError, TMsgDlgButtons{mbOK});
  } catch (const std::exception&) {
    // No dialog seam: nothing can be shown.
  }
}

} // namespace

int TCustomChild3D::Window3DCount() { return Windows3D; }

TCustomChild3D::TCustomChild3D(std::shared_ptr<IMainForm> AForm, TGLControlGroup* Group, QWidget* Parent)
    : TCustomChild(std::move(AForm), Parent)
{
  // Raised before the name is made, so the first window is Window3D_1.
  ++Windows3D;
  setObjectName(QStringLiteral("Window3D_%1").arg(Windows3D));
  FControl3D = std::make_unique<TChildControl3D>(this, Group);
  FControl3D->setObjectName(QStringLiteral("Viewer3D"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FControl3D.get());
  // Borrowed from the control, like the options, undo history and article below; none of them may
  // be used once the control is gone.
  FDS = FControl3D->DS();
  FModel = FControl3D->Model();
  FControl3D->SetParams(FParams);
  FControl3D->SetOnActionStarted([this](TBaseAction* Action) { ActionStarted(Action); });

  if (TAppEnvironment* environment = FMainForm->GetEnvironment())
    FDS->SetEnvironment(environment);
  FModelState = std::make_unique<TModelState>();
  // The cast is unchecked: TChildControl3D has to supply options of this class.
  FActionOptions = static_cast<T3DActionOptions*>(FControl3D->ActionOptions());
  FActionOptions->AfterActionCreation = [this](TBaseAction* Action) { AfterActionCreation(Action); };
  FActionOptions->BeforeActionDestruction = [this](TBaseAction* Action) { BeforeActionDestruction(Action); };
  FActionOptions->AfterActionDestruction = [this](TBaseAction* Action) { AfterActionDestruction(Action); };
  FActionOptions->OnChangeHint = [this](const std::string& Hint, TInfoMessageKind Kind) {
    FMainForm->ShowHint(Hint, Kind);
  };
  FActionOptions->OnChangeCursor = [this](TBaseAction* Action) {
    FControl3D->setCursor(Action && Action->Cursor() == acPointer ? Qt::CrossCursor : Qt::ArrowCursor);
  };
  // Takes the place of the handler the control installed, so the menu request now comes to the
  // window.
  FActionOptions->OnPopupMenu = [this](int X, int Y) { return ShowPopupMenu(X, Y); };

  FDS->SetAngleX(20);
  FDS->SetAngleY(-20);
  FModel->OnSelectionChange = [this](TObject3D*) { ModelContentChanged(); };
  FDS->MtList()->SetOnAdd([this](const TMaterial* Material) {
    // The callback gets a const material, so the list's own changeable entry is looked up by name.
    if (TMaterial* own = Material ? FDS->MtList()->Find(Material->MaterialName()) : nullptr)
      LoadMaterialFromBase(own);
  });
  FDS->SetDrawMode(dmShadeAndLines);
  if (TMvrParams* params = MvrParams())
    if (TRenderer* render = FDS->Render()) {
      render->SetDrawNullMaterialAsDefault(params->GLPar().DrawNullMaterialAsDefault);
      if (render->NullMaterial())
        render->NullMaterial()->SetDiffuseColor(params->GLPar().NullMaterialColor);
    }

  FUndo = FControl3D->Undo();
  FUndo->SetOnChange([this](TOperationList*) { UndoChanged(); });
  FUndo->SetOnRedoUndo([this](TOperationList*) { BeforeRedoUndo(); });

  TMaterial* plane = FDS->MtList()->AddMaterial("~$$$SelectedPlane$$$");
  plane->SetColorUse(true);
  plane->SetDiffuseColor(0xFF0000);
  plane->SetTransparentValue(0.5f);
  TMaterial* fasteners = FDS->MtList()->AddMaterial("~$$$Fasteners$$$");
  fasteners->SetColorUse(true);
  fasteners->SetDiffuseColor(0x808080);
  fasteners->SetShinessValue(15);
  fasteners->SetBrightValue(1.0f);

  // NewFile writes to the article, the undo history and the model, so all of these pointers are
  // set before it is called.
  FArticle = FControl3D->Article();
  NewFile(fftModel);
  SetDefaultAction();

  FControl3D->SetOnFilesDrop([this](const std::vector<std::string>& Files) {
    // The callback brings no position, so the cursor's present place is used, in the control's
    // coordinates.
    const QPoint p = FControl3D->mapFromGlobal(QCursor::pos());
    DropFiles(Files, p.x(), p.y());
  });
  AfterConstruction();
}

TCustomChild3D::~TCustomChild3D()
{
  // These callbacks capture the window. Destroying the control below still tears down its command
  // and model, which must not call into a window that is half destroyed.
  FModel->OnSelectionChange = {};
  FDS->MtList()->SetOnAdd({});
  FUndo->SetOnChange({});
  FUndo->SetOnRedoUndo({});
  // The autosave copy is kept when it is the document's own file. The error code form of remove is
  // used because a destructor must not throw, and a copy that cannot be deleted is simply left.
  if (TMvrParams* params = MvrParams())
    if (params->Main().DeleteAutoSaveFiles && !FAutoSaveFile.empty() && FAutoSaveFile != FFileName) {
      std::error_code ec;
      std::filesystem::remove(FAutoSaveFile, ec);
    }
  FActionOptions->AfterActionCreation = {};
  FActionOptions->BeforeActionDestruction = {};
  FActionOptions->AfterActionDestruction = {};
  // The control is also a Qt child of this window; deleting it here takes it off the parent's
  // list, so Qt does not delete it a second time.
  FControl3D.reset();
  FDS = nullptr;
  FModel = nullptr;
  FModelState.reset();
}

std::string TCustomChild3D::GetEstimateData() const { return FControl3D->EstimateData(); }

void TCustomChild3D::SetEstimateData(const std::string& Value)
{
  // An equal value does not mark the document as changed. The loaders set the text on the control
  // directly and so pass this marking by.
  if (Value == FControl3D->EstimateData())
    return;
  FContentChanged = true;
  FControl3D->SetEstimateData(Value);
}

bool TCustomChild3D::GetContentChanged() { return FContentChanged || FUndo->IsTherePendingChanges(); }

// Types without a case of their own, fftNone among them, are saved as models.
std::string TCustomChild3D::GetDefaultExt()
{
  switch (FArticle->FileType) {
  case fftBlockFurn:
  case fftFragment:
    return ".fr3d";
  case fftFurniture:
    return ".f3d";
  default:
    return ".b3d";
  }
}

std::shared_ptr<IFurnMaterialBase> TCustomChild3D::GetMaterialBase()
{
  std::shared_ptr<IFurnMaterialBase> base;
  try {
    GetFurnitureMaterialBase(base);
  } catch (const std::exception&) {
    // Without the materials library the commands use the built-in materials.
    base.reset();
  }
  return base;
}

void TCustomChild3D::ResetCaption(const std::string& Caption) { setWindowTitle(ToQt(Caption)); }

// ---- new documents ----

void TCustomChild3D::NewFile(TFurnFileType FileType)
{
  // A command that can survive loading keeps running while the model is emptied under it; any
  // other gives way to the default command first.
  if (!CurAction() || !CurAction()->CanSurviveLoading())
    SetDefaultAction();
  // The history is dropped before the objects go, and started again at the end, so the
  // preparations below are not steps the user could undo.
  FUndo->New();
  FModel->Clear();
  FModel->Temp()->Clear();
  FDS->UIDGen()->ResetCounter();
  SetEstimateData({});
  FArticle->Furniture = FileType == fftFurniture;
  FControl3D->SetFurnitureModel(FileType == fftFurniture);
  FArticle->FileType = FileType;
  const char* pattern = "Модель%d";
  const char* start = "Новая модель";
  if (FileType == fftFurniture) {
    FArticle->DatumMode = fdmFaceFace;
    pattern = "Фурнитура%d";
    start = "Новая фурнитура";
  } else if (FileType == fftBlockFurn) {
    FArticle->DatumMode = fdmBox;
    pattern = "Фрагмент%d";
    start = "Новый фрагмент";
  } else {
    FArticle->DatumMode = fdmNone;
  }
  // The number is the count of windows made so far, so the third window starts with "Модель3"
  // where the pattern is not translated. A further new document in a window takes the count of
  // that moment.
  FArticle->SetName(Format(TranslateText(pattern), {Windows3D}));
  FUndo->SetStartName(TranslateText(start));
  ResetCaption(FArticle->Name());
  FDS->ViewAll(-1, false);
  FDS->UIDGen()->IncCounter(99);
  FUndo->New();
  // Setting the empty estimate above may have marked the document as changed, so the flag is reset
  // after it.
  FContentChanged = false;
  ModelStateChanged();
  FNeedAutoSave = false;
}

// ---- opening ----

bool TCustomChild3D::LoadFromFile(const std::string& AFileName)
{
  bool result = false;
  try {
    if (LowerExt(AFileName) == ".ldw") {
      result = ImportLDW(AFileName);
      if (result)
        ResetCaption(NameWithoutExt(AFileName));
    } else {
      FLoadedVersion = 0;
      LoadFrom(AFileName);
      MakeAllVisible();
      // A damaged document shows what could be read, but is never saved over the
      // original without the user naming a file.
      FFileName = FLoadDamaged ? std::string() : AFileName;
      ResetCaption(NameWithoutExt(AFileName));
      result = true;
    }
    // A damaged document is left out of the file list.
    if (result && !FLoadDamaged)
      if (TMvrParams* params = MvrParams())
        params->Main().AddFileToList(AFileName);
  } catch (const EHandledError&) {
    // This kind of error ends the load without a dialog.
    result = false;
  } catch (const EReadError& e) {
    // Has to stand before the general handler, which would otherwise take it and show the other
    // message.
    ErrorDialog(Format(TranslateText("Ошибка в структуре файла %s"), {std::string(e.what())}));
    result = false;
  } catch (const std::exception& e) {
    ErrorDialog(Format(TranslateText("Ошибка чтения файла %s: %s"), {AFileName, std::string(e.what())}));
    result = false;
  }
  return result;
}

void TCustomChild3D::LoadFrom(const std::string& FileName)
{
  const std::string ext = LowerExt(FileName);
  FLoadDamaged = false;
  std::unique_ptr<TStream> stream = GetLibManager().OpenFileStream(FileName, fmOpenRead);
  bool binary = false;
  if (TXBS3DFile::CheckHeader(*stream)) {
    binary = true;
    TXBS3DFile doc(FDS);
    doc.SetRestoreID(true);
    try {
      doc.LoadFromStream(*stream);
    } catch (const std::exception& e) {
      // Only these three error types count as damage and let the load go on with what was read.
      // Any other error passes to the caller, with the current document still in place.
      const bool damage = dynamic_cast<const EReadError*>(&e) || dynamic_cast<const EStreamError*>(&e) ||
                          dynamic_cast<const EZLibError*>(&e);
      if (!damage)
        throw;
      FLoadDamaged = true;
      ErrorDialog(Format(TranslateText("Файл %s поврежден. %s"), {FileName, std::string(e.what())}));
    }
    // The window is cleared only now, after parsing. fftNone marks the type as unknown until the
    // document or the extension gives one.
    NewFile(fftNone);
    doc.SetIgnoreUnknownObjects(true);
    doc.SetReplaceNonRootLayersOnly(true);
    doc.SetLayerReplacementClass(&TFurnBlock::ClassInfo);
    FLoadedVersion = doc.Version();
    LoadFromXBS(doc);
    // For these extensions the file name beats the stored type. For .fr3d and .f3d it only fills a
    // gap: a .fr3d file without a type becomes fftFragment, while a stored fftBlockFurn stays.
    // Whatever is still unknown ends as a model.
    if (ext == ".b3d" || ext == ".b3dt" || ext == ".bsl")
      FArticle->FileType = fftModel;
    else if (ext == ".fr3d" && FArticle->FileType == fftNone)
      FArticle->FileType = fftFragment;
    else if ((ext == ".f3d" || ext == ".f3dt") && FArticle->FileType == fftNone)
      FArticle->FileType = fftFurniture;
    if (FArticle->FileType == fftNone)
      FArticle->FileType = fftModel;
    if (!doc.UnknownObjectInfo().empty())
      ErrorDialog(Format(TranslateText("Ошибка чтения файла. %s"), {doc.UnknownObjectInfo()}));
  } else {
    TXml3DFile doc(FDS);
    doc.SetRestoreID(true);
    FTempXmlFileSize = static_cast<int>(stream->GetSize());
    doc.LoadFromStream(*stream);
    NewFile(fftModel);
    if (ext == ".f3d" || ext == ".f3dt")
      FArticle->FileType = fftFurniture;
    LoadFromXml(doc);
    // Higher than any version the code compares with, so an XML document never counts as an old
    // one.
    FLoadedVersion = 1 << 30;
  }
  if (FArticle->DatumMode != fdmNone)
    FControl3D->SetFurnitureModel(true);
  // Closes the file before the build, which may take a while.
  stream.reset();
  FModel->Build();
  // Binary documents before version 12 are brought up to date: a fragment takes its name from the
  // file, and the joints go through the hook when one is set.
  if (binary && FLoadedVersion < 12) {
    if (FArticle->FileType == fftFragment)
      FArticle->SetName(NameWithoutExt(FileName));
    if (const auto& update = Window3DHooks().UpdateModelJoints)
      update(FModel, FUndo);
  }
  // Building and updating are part of loading, so the change flags are reset only after them.
  FContentChanged = false;
  ModelStateChanged();
  FNeedAutoSave = false;
  if (!CurAction() || !CurAction()->CanSurviveLoading())
    SetDefaultAction();
  FDS->ViewAll(-1, false);
}

void TCustomChild3D::LoadFromXBS(TXBS3DFile& Doc)
{
  // A damaged document gives what could be read: each part, and each object of the
  // model up to the first that fails, is taken on its own.
  auto part = [this](const std::function<void()>& Step) {
    // An undamaged document runs the step unguarded, so an error there stops the load.
    if (!FLoadDamaged) {
      Step();
      return;
    }
    try {
      Step();
    } catch (const std::exception&) {
      // The part was cut off; the rest is kept.
    }
  };
  part([&] { FArticle->LoadFromXBS(Doc.ArticleNode()); });
  part([&] { FModel->LoadFromXBS(Doc.ModelParNode()); });
  if (!FLoadDamaged) {
    Doc.LoadList(Doc.ModelNode(), FModel);
  } else {
    TXBSNode* objects = Doc.ModelNode();
    // The try is around the whole loop: if the third of five objects fails, the first two are kept
    // and the last two are not attempted.
    try {
      for (int i = 0; i < objects->Count(); ++i)
        Doc.LoadObj(objects->GetNode(i), FModel);
    } catch (const std::exception&) {
      // The objects from here on were cut off.
    }
  }
  part([&] { FUndo->LoadFrom(Doc.UndoNode()); });
  if (FArticle->FileType == fftBlockFurn || FArticle->FileType == fftFragment)
    TXBS3DFile::AdjustRailsLimits(FModel);
  // Looked up without creating it; a document with no estimate clears the one held.
  const TXBSNode* estimate = Doc.FindNode("Estimate");
  FControl3D->SetEstimateData(estimate ? std::string(estimate->Data().begin(), estimate->Data().end()) : std::string());
  part([&] {
    // Mirrors SaveToXBSDoc, which writes a camera for a single viewport and the whole layout for
    // several. With a camera the window goes back to one viewport first.
    if (TXBSNode* camera = Doc.CameraNode(false)) {
      TControl3D::ConfigureViewports(FDS, vcmSingle);
      FDS->Camera()->LoadFromXBS(camera);
    } else if (TXBSNode* view = Doc.ViewNode(false)) {
      FDS->LoadViewports(view);
    }
  });
  // Done after the layout is restored, so that viewports it has just made are covered too.
  for (int i = 0; i < FDS->ViewportCount(); ++i)
    FDS->GetViewports(i)->Camera()->SetPerspAspect(5);
}

// Expects NewFile to have emptied the model. The XML form restores no undo history and no viewport
// layout; without a camera node the view stays as it is.
void TCustomChild3D::LoadFromXml(TXml3DFile& Doc)
{
  FArticle->LoadFromXml(Doc.ArticleNode());
  Doc.LoadList(Doc.ModelNode(), FModel);
  std::ostringstream estimate;
  for (pugi::xml_node child : Doc.EstimateNode().children())
    child.print(estimate, "", pugi::format_raw);
  FControl3D->SetEstimateData(estimate.str());
  if (pugi::xml_node camera = Doc.CameraNode(false))
    FDS->Camera()->LoadFromXml(camera);
}

// ---- 2D sheets ----

bool TCustomChild3D::ImportLDW(const std::string& FileName)
{
  // The sheet reader works in a drafting context; without one at hand a private one
  // serves for the time of the reading, with the services the program gives sheets (a
  // table without entries where it gives none: nothing drawn then rebuilds).
  TMvrParams* params = MvrParams();
  // Declared in order of dependence: destruction runs backwards, so the draft model and the scope
  // go before the context they use.
  std::unique_ptr<TEditorContext> context;
  std::unique_ptr<TEditorScope> scope;
  std::unique_ptr<TDraftModel> draft;
  if (!CurrentEditor() || !CurrentModel()) {
    const auto& services = Window3DHooks().SheetServices;
    context = std::make_unique<TEditorContext>(services ? services() : EmptyDraftServices(),
                                               params ? params->Drafting() : TDraftingState{});
    scope = std::make_unique<TEditorScope>(*context);
    draft = std::make_unique<TDraftModel>(*context);
  }
  TDraftModel& model = ::Model();
  TOblOkn* previous = model.OknTek;
  std::unique_ptr<TOblOkn> sheet = CreateOblOkn();
  model.OknTek = sheet.get();
  // Puts the previous current sheet back even when reading or converting throws. Being declared
  // after the sheet, it runs before the sheet is destroyed.
  struct TRestore {
    TDraftModel& Model;
    TOblOkn* Previous;
    ~TRestore() { Model.OknTek = Previous; }
  } restore{model, previous};
  bool result = false;
  // A sheet that reads well but is no model gives false as well, and the open document is left
  // untouched.
  if (TRWFiles::ReadLDWFromFile(model.Context(), FileName, *sheet) && sheet->IsModel())
    result = ImportFromObl(*sheet);
  model.Forget(sheet.get());
  return result;
}

bool TCustomChild3D::ImportFromObl(TOblOkn& AOblOkn)
{
  const auto& convert = Window3DHooks().ConvertSheet;
  // Checked before NewFile, so without a converter the current document is not lost.
  if (!convert) {
    ErrorDialog(TranslateText("Преобразование 2D-листов в модели недоступно"));
    return false;
  }
  NewFile(fftModel);
  auto* limits = TObject3D::CreateOwned<TModelLimits>(FModel);
  limits->SetName(TranslateText("Габаритная рамка"));
  limits->SetWidth(AOblOkn.GabX);
  limits->SetHeight(AOblOkn.GabY);
  limits->SetDepth(AOblOkn.GabZ);
  limits->SetGridSize(AOblOkn.GabS);
  limits->SetVisible(AOblOkn.EsRamka);
  auto takeNames = [&] {
    FArticle->SetName(AOblOkn.SaveNameIzdelie);
    FArticle->Code = AOblOkn.SaveKodIsdelie;
    FArticle->OrderName = AOblOkn.SaveNameZakaz;
  };
  takeNames();
  std::string estimate;
  convert(AOblOkn, FModel, estimate);
  SetEstimateData(estimate);
  // Repeated so that the sheet's names stand, whatever the converter did to the article in
  // between.
  takeNames();
  FDS->ViewAll(-1, false);
  // Unlike a loaded document, an imported one exists in no model file yet, so it counts as changed
  // and is due for an autosave.
  FContentChanged = true;
  ModelStateChanged();
  FNeedAutoSave = true;
  return true;
}

// ---- saving ----

bool TCustomChild3D::SaveToFile(bool SaveAs, const std::string& NewFile)
{
  // A name passed in is saved to without a dialog, unless its extension forces one below;
  // otherwise the document's own name is used, and an empty one leads to the dialog.
  std::string name = NewFile;
  if (!NewFile.empty())
    SaveAs = false;
  else
    name = FFileName;
  const std::string lower = LowerExt(name);
  if (lower == ".bsl" || lower == ".shn") {
    // Both extensions have three letters after the dot, so "part.shn" becomes "part.b3d". The
    // dialog is forced because the result goes to a different file.
    name = name.substr(0, name.size() - 3) + "b3d";
    SaveAs = true;
  }
  TFileDialogType kind = SB3D;
  if (FArticle->FileType == fftBlockFurn || FArticle->FileType == fftFragment) {
    kind = SFR3D;
    if (SaveAs && LowerExt(name) == ".f3d")
      name = name.substr(0, name.size() - 3) + "fr3d";
  } else if (FArticle->FileType == fftFurniture) {
    kind = SF3D;
  }
  int filterIndex = 1;
  const bool hadName = !FFileName.empty();
  if (SaveAs || name.empty()) {
    if (name.empty())
      name = FArticle->Name();
    // Cancelling returns before anything is written or the article's type is changed.
    if (!SaveFileDialog(kind, name, filterIndex))
      return false;
    const std::string ext = std::filesystem::path(name).extension().string();
    // An extension containing "3d" is kept and may change the article's type; anything else gets
    // the default one appended, so "part.v2" of a model becomes "part.v2.b3d".
    if (ext.find("3d") != std::string::npos) {
      if (ext == ".fr3d") {
        FArticle->FileType = fftBlockFurn;
        FArticle->Furniture = false;
      } else if (ext == ".f3d") {
        FArticle->FileType = fftFurniture;
        FArticle->Furniture = true;
      } else if (ext == ".b3d") {
        FArticle->FileType = fftModel;
        FArticle->Furniture = false;
      }
    } else {
      name += GetDefaultExt();
    }
  }
  try {
    // An article without a name takes the file's name, on a first save or under a new name only.
    if (FArticle->Name().empty() && (SaveAs || !hadName))
      FArticle->SetName(NameWithoutExt(name));
    // The second filter asks for format 11; 0 stands for the current one, 13. Saving as 11 also
    // leaves out the undo history, which SaveToXBSDoc writes for 13 only.
    const int version = filterIndex == 2 ? 11 : 0;
    TMvrParams* params = MvrParams();
    SaveToXBS(name, version, params ? params->GLPar().MakePreview : false,
              params ? params->GLPar().UndoSaveToFile : true, false);
    // Reached only once the file is written, so a failed save leaves the document marked as
    // changed.
    FContentChanged = false;
    FNeedAutoSave = false;
    if (params)
      params->Main().AddFileToList(name);
    ResetCaption(NameWithExt(name));
    // A document inside an object library is shown without its extension.
    if (!ExtractLibFileName(name).empty())
      ResetCaption(NameWithoutExt(name));
    FFileName = name;
    if (params && params->Main().DeleteAutoSaveFiles && !FAutoSaveFile.empty()) {
      std::error_code ec;
      std::filesystem::remove(FAutoSaveFile, ec);
      FAutoSaveFile.clear();
    }
  } catch (const EStreamError& e) {
    ErrorDialog(Format(TranslateText("Ошибка записи в файл %s"), {std::string(e.what())}));
    return false;
  }
  return true;
}

void TCustomChild3D::SaveToXBS(const std::string& FileName, int Version, bool MakePreview, bool SaveUndo,
                               bool AutoSave)
{
  // Made whole first, so that a failing save never touches the file.
  TMemoryStream bytes;
  SaveToXBSStream(bytes, Version, MakePreview, SaveUndo, AutoSave);
  WriteModelFileBytes(FileName, bytes.Bytes());
}

void TCustomChild3D::SaveToXBSStream(TStream& Stream, int Version, bool MakePreview, bool SaveUndo, bool AutoSave)
{
  TXBS3DFile doc(FDS);
  doc.SetVersion(Version == 0 ? 13 : Version);
  SaveToXBSDoc(doc, MakePreview, SaveUndo, AutoSave);
  doc.SaveToStream(Stream);
}

void TCustomChild3D::SaveToXBSDoc(TXBS3DFile& Doc, bool MakePreview, bool SaveUndo, bool AutoSave)
{
  // Cancelled so that a half-done command does not end up in the file. An autosave goes on under
  // the user's hands and leaves the command alone.
  if (!AutoSave && CurAction() && CurAction()->CanCancel())
    CurAction()->Cancel();
  Doc.WriteHeader();
  Doc.SetCompress(true);
  if (MakePreview)
    FControl3D->WritePreview(Doc.ThumbnailNode(), false, 0, 0);
  FArticle->SaveToXBS(Doc.ArticleNode());
  const std::string estimate = FControl3D->EstimateData();
  if (!estimate.empty())
    Doc.EstimateNode()->SetData(estimate.data(), estimate.size());
  // Making the fastener rebuilds the model, which an autosave avoids. The temporary node is needed
  // only for SaveObj: the fastener's definition stays in the document after the node is deleted.
  if (FArticle->FileType == fftFurniture && !AutoSave) {
    std::unique_ptr<TFastener> fastener = CreateModelFastener();
    TXBSNode* temp = Doc.FindOrCreate("temp");
    Doc.SaveObj(fastener.get(), temp);
    temp->Delete();
  }
  // Has to run before the model's parameters are written below, or the file would get the old
  // section.
  if ((FArticle->FileType == fftBlockFurn || FArticle->FileType == fftFragment) &&
      FModel->ParamSectionNode("Elastic", false))
    if (const auto& rewrite = Window3DHooks().RewriteElasticSection)
      rewrite(FModel);
  SaveToXBSData(Doc);
  FModel->SaveToXBS(Doc.ModelParNode());
  Doc.SaveList(static_cast<const T3DObjectList*>(FModel), Doc.ModelNode());
  // LoadFromXBS tells the two cases apart by which node is present, so only one of them is
  // written.
  if (FDS->ViewportCount() == 1)
    FDS->Camera()->SaveToXBS(Doc.CameraNode(true));
  else
    FDS->SaveViewports(Doc.ViewNode(true));
  if (SaveUndo && Doc.Version() == 13)
    FUndo->SaveTo(Doc.UndoNode());
}

// The two unnamed flags have no effect: this form gets neither a preview nor an undo history.
void TCustomChild3D::SaveToXML(const std::string& FileName, bool, bool, bool AutoSave)
{
  if (!AutoSave && CurAction() && CurAction()->CanCancel())
    CurAction()->Cancel();
  TXml3DFile doc(FDS);
  doc.WriteHeader();
  pugi::xml_node article = doc.ArticleNode();
  FArticle->SaveToXml(article);
  const std::string estimate = FControl3D->EstimateData();
  if (!estimate.empty()) {
    pugi::xml_document parsed;
    if (parsed.load_string(estimate.c_str()))
      doc.EstimateNode().append_copy(parsed.document_element());
  }
  doc.SaveList(static_cast<const T3DObjectList*>(FModel), doc.ModelNode());
  FDS->Camera()->SaveToXml(doc.CameraNode(true));
  // As with the binary form, the bytes are complete before the file is touched.
  TMemoryStream bytes;
  doc.SaveToStream(bytes);
  WriteModelFileBytes(FileName, bytes.Bytes());
}

void TCustomChild3D::SaveToPicture(const std::string& FileName)
{
  TBitmap bitmap;
  FControl3D->MakePreview(bitmap, false, false);
  // Any extension other than .bmp gets JPEG data, at quality 90.
  WriteModelFileBytes(FileName, LowerExt(FileName) == ".bmp" ? EncodeBmp(bitmap.Image()) : EncodeJpeg(bitmap.Image(), 90));
}

std::unique_ptr<TFastener> TCustomChild3D::CreateModelFastener()
{
  // Uses the accuracy stored with the article, where the control's own save works with a fixed
  // 0.7.
  return FControl3D->CreateModelFastener(FArticle->BuildAccuracy);
}

void TCustomChild3D::MakeAutosave()
{
  if (!FNeedAutoSave)
    return;
  TMvrParams* params = MvrParams();
  std::string folder = params ? params->Paths().AutoSavePath() : std::string();
  if (!folder.empty() && folder.back() != '/')
    folder += '/';
  const std::string caption = FromQt(windowTitle());
  // With folder "/auto/", FUID 3 and the title "Part.b3d" this gives "/auto/AutoSave3_Part.b3d". A
  // title without such an extension gets the default one added.
  std::string name = Format("%sAutoSave%d_%s", {folder, static_cast<int>(FUID), NameWithExt(caption)});
  if (std::filesystem::path(caption).extension().string().find("3d") == std::string::npos)
    name += GetDefaultExt();
  // The name follows the title, so after a rename the copy under the old name is removed.
  if (!FAutoSaveFile.empty() && FAutoSaveFile != name) {
    std::error_code ec;
    std::filesystem::remove(FAutoSaveFile, ec);
  }
  FAutoSaveFile = name;
  // Written without a preview but with the undo history, and without cancelling the running
  // command. FContentChanged stays as it is, because an autosave does not count as saving.
  SaveToXBS(name, 0, false, true, true);
  // Not reached when the write throws, so the next call tries again.
  FNeedAutoSave = false;
}

// ---- dropped files ----

void TCustomChild3D::FilesDropped(const QStringList& Files)
{
  std::vector<std::string> files;
  for (const QString& f : Files)
    files.push_back(FromQt(f));
  const QPoint p = FControl3D->mapFromGlobal(QCursor::pos());
  DropFiles(files, p.x(), p.y());
}

void TCustomChild3D::DropFiles(const std::vector<std::string>& Files, int X, int Y)
{
  // Several files are each opened as documents, wherever they were dropped; only a single file is
  // matched to the place under the cursor.
  if (Files.size() > 1) {
    for (const std::string& file : Files)
      FMainForm->OpenFile(file, true);
    return;
  }
  if (Files.empty())
    return;
  const std::string& file = Files.front();
  const std::string ext = LowerExt(file);
  TRayInfo* ray = FDS->GetHitInfo(X, Y);
  TObject3D* hit = ray && ray->Intersected() ? ray->Object3D() : nullptr;
  if (ext == ".b3d" || ext == ".ldw") {
    FMainForm->OpenFile(file, true);
    return;
  }
  static const char* const pictures[] = {".bmp", ".jpeg", ".jpg", ".gif", ".png", ".avi"};
  if (std::find(std::begin(pictures), std::end(pictures), ext) != std::end(pictures)) {
    if (hit) {
      TMaterial* material = ray->Material();
      // When the hit gives no material, the one of the body's first triangle list is used, if it
      // has any.
      if (!material)
        if (auto* body = dynamic_cast<TSolidBody*>(hit); body && body->TriListsCount() > 0)
          material = body->GetTriList(0)->Material();
      if (material) {
        material->SetPath(file);
        // The plain colour is switched off along with setting the picture's path.
        material->SetColorUse(false);
      }
    } else if (TMvrParams* params = MvrParams()) {
      // A picture dropped beside every object becomes the background in the program's settings, so
      // the main form is told that they changed.
      params->GLPar().BackGrImage = file;
      params->GLPar().BackGrType = 2;
      FMainForm->SettingsChanged();
    }
    FDS->Repaint();
    return;
  }
  if (hit) {
    // A file that cannot be placed at the object falls back to the plain insertion.
    if (!InsertFileAtObject(file, hit))
      InsertFile(file);
  } else {
    InsertFile(file);
  }
}

// Ignores the object and inserts the file as if it had been dropped on empty space.
bool TCustomChild3D::InsertFileAtObject(const std::string& FileName, TObject3D*) { return InsertFile(FileName); }

void TCustomChild3D::AssignArticleNameFromEstimate()
{
  const std::string estimate = GetEstimateData();
  if (estimate.empty())
    return;
  pugi::xml_document doc;
  if (!doc.load_string(estimate.c_str()))
    return; // a malformed estimate names nothing
  pugi::xml_node order = doc.document_element();
  // The Order element may be the root or lie deeper; the first one found is used. Without one the
  // handle is empty, which pugixml allows to be queried.
  if (std::string(order.name()) != "Order")
    order = doc.find_node([](pugi::xml_node n) { return std::string(n.name()) == "Order"; });
  // An attribute wins over a child element of the same name, and a value found in neither form
  // comes out as an empty string.
  auto value = [&](const char* Key) {
    if (pugi::xml_attribute a = order.attribute(Key))
      return std::string(a.as_string());
    return std::string(order.child(Key).text().as_string());
  };
  const std::string name = value("ProductName"), code = value("ProductArticle"), orderName = value("OrderName");
  if (name != FArticle->Name() || code != FArticle->Code || orderName != FArticle->OrderName) {
    // Called before the fields change, so that the undo history can take the old values. Equal
    // names record nothing.
    FUndo->Changing(FArticle, TranslateText("Редактирование имени изделия"));
    FArticle->SetName(name);
    FArticle->Code = code;
    FArticle->OrderName = orderName;
  }
}

// ---- command handlers ----

void TCustomChild3D::AfterActionCreation(TBaseAction* Action)
{
  // Pairs with SaveAction in BeforeActionDestruction: what one command leaves in the storage is
  // offered to the next one made.
  if (FDataStorage)
    FDataStorage->LoadAction(Action);
  if (const auto& editorOf = Window3DHooks().ContourEditor)
    if (std::unique_ptr<IContourEditor3D> editor = editorOf(Action)) {
      editor->SetOnContentChanged([this] { ModelContentChanged(); });
      UpdateLineColorSet();
      editor->AssignButtonImages();
    }
  FUpdateInterface = true;
}

void TCustomChild3D::BeforeActionDestruction(TBaseAction* Action)
{
  // Done before the destruction, while the command still has its data to store.
  if (FDataStorage)
    FDataStorage->SaveAction(Action);
}

void TCustomChild3D::AfterActionDestruction(TBaseAction*) { FUpdateInterface = true; }

TRootActionClass TCustomChild3D::DefaultActionClass()
{
  // The kind is a static object per class, so repeated calls return the same address and comparing
  // kinds by pointer works.
  return RootActionClassOf<TChildDefaultAction>("TChildDefaultAction");
}
