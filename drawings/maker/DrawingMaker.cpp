/*
 * Makes a whole drawing set from one furniture model: it gathers materials, fasteners, butts,
 * holes and drawing objects, then produces the title page, assembly drawings, specification
 * tables, part drawings and exports. MakeDrawings fixes the order of these stages, and the lists
 * held by the maker carry the data between them. While a TRunScope is open, the accessors for
 * host, folder and window side answer from the run instead of from the maker's own fields. The
 * title page, assembly and part drawings leave through Output, to the open library or else to a
 * window. Scope guards undo the run's temporary state on early returns and exceptions too.
 */
#include "drawings/maker/DrawingMaker.h"

#include "draft2d/base/EditorContext.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/drawers/DrawingCalc.h"
#include "drawings/sheets/DrawingDocument.h"
#include "drawings/DrawingError.h"
#include "drawings/sheets/DrawingObjects3D.h"
#include "drawings/settings/DrawingSetPartsLists.h"
#include "drawings/drawers/FragmentCache.h"
#include "drawings/partslists/PartsListSheets.h"
#include "drawings/partslists/PartsListTables.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "kernel3d/CSG.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Pyramid.h"
#include "kernel3d/SolidBody.h"
#include "kernel3d/Trajectory.h"
#include "kernel3d/Trajectory2D.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectClone3D.h"
#include "kernel3d/Undo3D.h"
#include "persistence/Library.h"
#include "persistence/XBSNode.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "settings/MainForm.h"
#include "settings/MakerLibraries.h"

#include <cmath>
#include <filesystem>
#include <utility>

using DrawingRules::TDrawingCalc;

namespace {

TCreateDrawingsParams& Params() { return CreateDrawingsParams(); }

// The maker's switch on semi-finished products: on reads them as blocks.
bool DraftBlockSwitch() { return !CreateDrawingsParamsStore().DraftBlockIsAsm(); }

// Whether Test holds for any object of List or of the lists below it.
bool AnyObject(const TObject3D* List, const std::function<bool(const TObject3D*)>& Test,
               const std::function<bool(const TObject3D*)>& Skip = {})
{
  const auto* list = dynamic_cast<const T3DObjectList*>(List);
  if (!list)
    return false;
  for (int i = 0; i < list->Count(); ++i) {
    const TObject3D* o = (*list)[i];
    // A skipped object is passed over together with all that lies below it. List itself is not
    // tested, just its members.
    if (!o || (Skip && Skip(o)))
      continue;
    if (Test(o) || AnyObject(o, Test, Skip))
      return true;
  }
  return false;
}

IDrawingMakerUI* GUI = nullptr;

// Own is the maker created on demand and belongs to the store; Replaced is a caller's maker,
// neither owned nor deleted here.
struct TMakerStore {
  std::unique_ptr<TDrawingMaker> Own;
  TDrawingMaker* Replaced = nullptr;
};
TMakerStore& MakerStore()
{
  static TMakerStore store;
  return store;
}

} // namespace

IDrawingMakerUI* DrawingMakerUI() { return GUI; }

// The former window side is returned, so that a caller can put it back later.
IDrawingMakerUI* SetDrawingMakerUI(IDrawingMakerUI* UI) { return std::exchange(GUI, UI); }

// A replacement takes precedence over the own maker, which is created on the first call that needs
// it.
TDrawingMaker& DrawingMaker()
{
  TMakerStore& s = MakerStore();
  if (s.Replaced)
    return *s.Replaced;
  if (!s.Own)
    s.Own = std::make_unique<TDrawingMaker>();
  return *s.Own;
}

// A replacement stays in force. References to the own maker end here, and a later DrawingMaker()
// call builds a fresh one.
void FreeDrawingMaker() { MakerStore().Own.reset(); }

TDrawingMaker* SetDrawingMaker(TDrawingMaker* Maker) { return std::exchange(MakerStore().Replaced, Maker); }

TDrawingMaker::TDrawingMaker()
    : FHoleDrilling(std::make_unique<THoleDrilling>()), FMaterials(std::make_unique<TDrawingMaterialList>()),
      FFasteners(std::make_unique<TFastenerList>()), FButtsDrawing(std::make_unique<TButtList>()),
      FButtsSpecif(std::make_unique<TButtList>()), FDrawingObjects(std::make_unique<TDrawingObjects>()),
      FAsmObjects(std::make_unique<TDrawingObjects>()), FSheetObj(std::make_unique<TDrawingObj>(nullptr)),
      FFragments(std::make_unique<TCachedFragments>())
{
  // Sheets are told apart from drawings by their drawing object.
  FSheetObj->DrawingObjType = dotSpecific;
  T2DEditor& editor = Workbench().Editor();
  auto sheets = std::make_shared<TSheetList>(FSheetObj.get(), editor.Context, editor.Model);
  // Sheets shown as windows go where the drawings go.
  sheets->WindowMaker = [this](TSpecificSheet& Sheet, const std::string& Name) {
    // The window side is looked up when a sheet is shown, not when the maker is built, so one may
    // be installed after construction.
    Sheet.SetWindows(&UI().DrawingWindows());
    // The qualified name calls the version of TCustomDrawing2DForm directly, without virtual
    // dispatch to an override in the sheet's class.
    Sheet.TCustomDrawing2DForm::CreateWindow(Name);
  };
  FSheetMaker = std::move(sheets);
  InstallSpecificationSteps(Steps);
  Steps.ExportXml = ExportPartnerXml;
  Steps.ExportExtendedXls = ExportPartnerWorkbook;
}

TDrawingMaker::~TDrawingMaker()
{
  // The sheets refer to the workbench's editor and to the sheets' drawing object.
  FSheetMaker.reset();
  FSheetObj.reset();
}

// Created on first use and then kept for the maker's life; the constructor already needs its
// editor for the sheet list.
TDraftWorkbench& TDrawingMaker::Workbench()
{
  if (!FWorkbench)
    FWorkbench = MakeDraftWorkbench();
  return *FWorkbench;
}

void TDrawingMaker::SetDocument(std::unique_ptr<IDrawingSetDocument> Document)
{
  FDocument = std::move(Document);
  if (FDocument) {
    FModel = FDocument->Model();
    FArticle = FDocument->Article();
  }
}

// During a run the side captured at its start answers, so changing Windows or the global side has
// no effect until the run ends. Outside a run the maker's own side comes before the global one.
// The result may be null; UI() turns that into an exception.
IDrawingMakerUI* TDrawingMaker::WindowSide() const
{
  if (FRun)
    return FRun->Windows();
  return Windows ? Windows : GUI;
}

IDrawingMakerUI& TDrawingMaker::UI() const
{
  IDrawingMakerUI* windows = WindowSide();
  if (!windows)
    throw EDrawingError("The drawing-set maker has no window side installed");
  return *windows;
}

// Scopes may nest: MakeSpecificationTables opens one inside that of MakeDrawings. An inner scope
// finds FRun set, leaves FOwn empty and so shares the outer run, settings and all.
TDrawingMaker::TRunScope::TRunScope(TDrawingMaker& Maker) : FMaker(Maker)
{
  if (Maker.FRun)
    return;
  // FRun is still null while these arguments are evaluated, so the accessors give the maker's own
  // values, which the run then holds. Setting FRun earlier would make them ask the run being
  // built.
  FOwn.emplace(CreateDrawingsParams(), Maker.TextFolder(), Maker.HostForm(), Maker.WindowSide(),
               Maker.Workbench().Editor());
  Maker.FRun = &*FOwn;
}

TDrawingMaker::TRunScope::~TRunScope()
{
  // The scope that created the run is the one that ends it; a nested scope leaves FRun to the
  // outer one.
  if (FOwn)
    FMaker.FRun = nullptr;
}

IMainForm* TDrawingMaker::HostForm() const
{
  if (FRun)
    return FRun->Host();
  if (Host)
    return Host.get();
  return MainFormInterface().get();
}

std::string TDrawingMaker::TextFolder() const
{
  if (FRun)
    return FRun->OutputFolder();
  // Callers append the file name directly to this folder, hence the closing slash on a folder
  // given by hand.
  return OutputFolder.empty() ? SettingsTextFolder() : WithClosingSlash(OutputFolder);
}

// MakeSpecificationTables puts a narrowed pass into the run for each of its stages, and that one
// wins here. At other times the pass comes from the active settings.
TSpecifPass TDrawingMaker::SpecifPass() const
{
  if (FRun && FRun->Specif)
    return *FRun->Specif;
  return SpecifPassOf(ActiveSet().Specif);
}

IMainForm* TDrawingMaker::BeginHostRun()
{
  IMainForm* host = HostForm();
  if (host) {
    host->BeginDrawingSet();
    host->SetMainWindowEnabled(false);
  }
  // The caller hands this host back to EndHostRun, so the form that was disabled is the one
  // enabled again. Null means there is no host, and both calls then leave it out.
  return host;
}

void TDrawingMaker::EndHostRun(IMainForm* Host)
{
  if (Host) {
    Host->SetMainWindowEnabled(true);
    Host->EndDrawingSet();
    Host->AfterDrawingSet();
    // The library itself may already be released by now; the name was kept by SaveLibrary for this
    // call.
    if (ActiveSet().SaveToLibrary && !FSavedLibraryName.empty())
      Host->DrawingLibrarySaved(FSavedLibraryName, true);
  }
  if (FDocument)
    FDocument->Show();
}

void TDrawingMaker::UseStandardStampWhenNeeded(TCrDrawingShtamp& Stamp)
{
  // Only two cases can lead to the furniture title block: it was chosen, or the user's own format
  // names a file that does not exist. Other stamp types return unchanged.
  const bool userMissing =
      Stamp.ShtampType == shtUser && !std::filesystem::is_regular_file(StampFilePath(Stamp.UserFileName));
  if (Stamp.ShtampType != shtMebShtamp && !userMissing)
    return;
  // An empty fault means the furniture title block can be drawn, and the stamp is then left as it
  // is. Otherwise the type changes to shtA4 in the active settings themselves, which is why
  // MakeDrawings restores it at the end.
  const std::string fault = FurnitureStampFault(FurnitureStampFile);
  if (fault.empty())
    return;
  if (userMissing)
    AddRunMessage(TranslateFmt("Пользовательский формат %s не нарисован: %s. Нарисован мебельный штамп",
                               TFormatArgs{StampFilePath(Stamp.UserFileName), TranslateText("нет такого файла")}));
  AddRunMessage(TranslateFmt("Мебельный штамп %s не нарисован: %s. Нарисован штамп формата листа",
                             TFormatArgs{StampFilePath(FurnitureStampFile), fault}));
  Stamp.ShtampType = shtA4;
}

void TDrawingMaker::AddRunMessage(const std::string& Text)
{
  // The same text is kept once, at its first place: ten drawings with one stamp fault give a
  // single line in the closing message.
  if (std::find(FRunMessages.begin(), FRunMessages.end(), Text) == FRunMessages.end())
    FRunMessages.push_back(Text);
}

void TDrawingMaker::DoProgress(const std::string& Text, int Percent)
{
  // The callback is empty while no progress window is open, and the call then does nothing.
  if (FCreatingProgress)
    FCreatingProgress(Percent, FCancel, Text);
}

// The lists are given addresses inside the active set, not copies, so this has to run again when
// another set becomes active or a list is replaced.
void TDrawingMaker::SetActiveParams()
{
  TCreateDrawingsParamsSet& set = ActiveSet();
  FFasteners->FastFilter = &set.Drawing.Advanced.FastFilter;
  FButtsDrawing->SetButtFilter(&set.Drawing.Advanced.ButtFilter);
  FButtsSpecif->SetButtFilter(&set.Specif.ButtFilter);
}

void TDrawingMaker::BeforeMake()
{
  // The filters must be in place before the fasteners are gathered below. Without a model this is
  // all that BeforeMake does.
  SetActiveParams();
  if (!FModel)
    return;
  Params().MakeForSelected = FModel->GetHasSelection();
  FMaterials->Clear();
  FMaterials->AddMaterials(FModel, DraftBlockSwitch());
  FFasteners->Clear();
  FFasteners->AddFasteners(*FModel);
  FButtsDrawing = std::make_unique<TButtList>();
  FButtsSpecif = std::make_unique<TButtList>();
  // The two butt lists have just been replaced by new ones without a filter; they need theirs
  // before AddButts.
  SetActiveParams();
  FButtsDrawing->AddButts(*FModel);
  FButtsSpecif->AddButts(*FModel);
  Params().CutSymbols.AddCuts(*FModel);
  Params().FastSymbols.ImportHolesFromFasteners(*FModel);
}

bool TDrawingMaker::AskDraftBlockMode()
{
  // Set before any return, so hidden objects count as included until AskHiddenObjects puts its own
  // question.
  ActiveSet().AddHiddenObjects = true;
  if (!AnyObject(FModel, [](const TObject3D* O) { return O->Is<TDraftBlock>(); }))
    return true;
  const int answer =
      TDialogs::MessageDlg(TranslateText("В модели есть полуфабрикаты. Как их считывать?"), mtConfirmation,
                           {TranslateText("Как блоки"), TranslateText("Как сборки"), TranslateText("Отмена")}, 0);
  switch (answer) {
  // The custom buttons answer in the order given above: blocks, assemblies, cancel. Cancel alone
  // ends the run; any other answer, such as closing the dialog, goes on with the stored setting
  // unchanged.
  case mrCustomButton:
    CreateDrawingsParamsStore().SetDraftBlockIsAsm(false);
    return true;
  case mrCustomButton + 1:
    CreateDrawingsParamsStore().SetDraftBlockIsAsm(true);
    return true;
  case mrCustomButton + 2:
    return false;
  default:
    return true;
  }
}

void TDrawingMaker::AskHiddenObjects()
{
  TCreateDrawingsParamsSet& set = ActiveSet();
  set.AddHiddenObjects = true;
  // TModelLimits objects are left out of the search, so a hidden one does not raise the question.
  // When nothing else is hidden the flag stays true.
  const bool hidden = AnyObject(
      FModel, [](const TObject3D* O) { return !O->Visible(); },
      [](const TObject3D* O) { return O->Is<TModelLimits>(); });
  if (hidden)
    set.AddHiddenObjects =
        TDialogs::MsgDlgYesNo(TranslateText("В модели есть скрытые элементы, делать на них чертежи и спецификации?"),
                              mtConfirmation);
}

bool TDrawingMaker::SetupArtPosAndDrill()
{
  FHoleDrilling->Clear();
  const bool draftAsBlocks = DraftBlockSwitch();
  // Layers and furniture blocks are opened and their contents visited; semi-finished products are
  // opened only when read as blocks. Fasteners are kept out of the bodies because AddFasteners
  // gathers them separately below.
  std::function<void(T3DObjectList*)> bodies = [&](T3DObjectList* List) {
    for (int i = 0; i < List->Count(); ++i) {
      TObject3D* o = (*List)[i];
      if (!o)
        continue;
      if (o->Is<TSolidBody>() && !o->Is<TFastener>())
        FHoleDrilling->AddBody(o);
      else if (o->Is<T3DObjectClone>())
        FHoleDrilling->AddBody(o);
      else if (o->Is<TLayer3D>() || o->Is<TFurnBlock>() || (draftAsBlocks && o->Is<TDraftBlock>()))
        bodies(static_cast<T3DObjectList*>(o));
    }
  };
  bodies(FModel);
  FHoleDrilling->AddFasteners(FModel);
  // The result decides whether MakeDrawings goes on: false ends the run before any drawing is
  // made.
  return UI().ComparePanels(*FHoleDrilling, *FModel, FDocument ? FDocument->Undo() : nullptr);
}

// The first matching test decides. What matches none, a plain solid body for instance, gives None,
// and MakePartDrawings then reports it instead of drawing it.
TDrawingClass TDrawingMaker::GetDrawingObjClass(const TObject3D* Obj)
{
  if (!Obj)
    return TDrawingClass::None;
  if (Obj->Is<TModel3D>())
    return TDrawingClass::Assembly;
  if (Obj->Is<TAnimBlock3D>())
    return TDrawingClass::AssemblyOnBlock;
  if (Obj->Is<TFurnPanel>())
    return TDrawingClass::Panel;
  if (Obj->Is<TSphere3D>())
    return TDrawingClass::Sphere;
  if (Obj->Is<TExtrusionBody>() || Obj->Is<T2DRotationBody>() || Obj->Is<T2DTrajectoryBody>() ||
      Obj->Is<TPyramid3D>() || Obj->Is<TCSGOperation>())
    return TDrawingClass::CustomObj;
  return TDrawingClass::None;
}

void TDrawingMaker::AddAsmObjects()
{
  // The list is rebuilt from nothing with each entry checked, so earlier choices in it are lost.
  // The order is also the drawing order: whole model, doors, boxes, other blocks.
  FAsmObjects->Clear();
  if (!FModel)
    return;
  TCreateDrawingsParamsSet& set = ActiveSet();
  const auto add = [this](TObject3D* Obj, TDrawingObjType Type) {
    auto d = std::make_unique<TDrawingObj>(Obj);
    d->DrawingObjType = Type;
    d->Checked = true;
    FAsmObjects->Add(std::move(d));
  };
  if (set.Assembly.AssemblyCreate)
    add(FModel, dotAssembly);
  TBlockLists blocks;
  if (BlockListSource)
    BlockListSource(*FModel, blocks);
  for (TObject3D* o : blocks.Doors)
    add(o, dotAssemblyOnDoor);
  for (TObject3D* o : blocks.Boxes)
    add(o, dotAssemblyOnBox);
  for (TObject3D* o : blocks.Blocks)
    add(o, dotAssemblyOnBlock);
}

void TDrawingMaker::LoadParams()
{
  if (!FArticle)
    return;
  TXBSNode* drawings = FArticle->ExtraInfo.FindOrCreate("Drawings");
  FMaterials->MaterialList().LoadFrom(*drawings->FindOrCreate("Materials"));
}

void TDrawingMaker::SaveParams()
{
  if (!FArticle)
    return;
  // The undo record has to be told before the article's data is touched, so that it can still see
  // the old state.
  if (FDocument && FDocument->Undo())
    FDocument->Undo()->Changing(FArticle, TranslateText("Редактирование параметров"));
  TXBSNode* materials = FArticle->ExtraInfo.FindOrCreate("Drawings")->FindOrCreate("Materials");
  // The node may hold an earlier save; clearing it keeps old entries from remaining beside the new
  // ones.
  materials->Clear();
  FMaterials->MaterialList().SaveTo(*materials);
}

void TDrawingMaker::AddHolesToDrawingObjects()
{
  for (int i = 0; i < FDrawingObjects->Count(); ++i) {
    TDrawingObj* d = FDrawingObjects->Items(i);
    // CSG results get no holes from this list, nor do objects for which no drawing is to be made.
    if (d->Obj()->Is<TCSGOperation>() || !d->IsMakeDrawing(*FMaterials))
      continue;
    // The drilling data was gathered from the model's own objects, so the lookup goes by the
    // original, not by a working copy.
    if (TBodyDrillInfo* info = FHoleDrilling->Bodies().FindBodyInfo(d->OriginalObj()))
      d->HoleList().AddList(info->Holes());
  }
}

void TDrawingMaker::Output(TCustomDrawing& Drawing, const std::string& Name)
{
  if (FDrawingsLibrary) {
    Drawing.SaveToLibrary(*FDrawingsLibrary, Name);
  } else {
    Drawing.SetWindows(&UI().DrawingWindows());
    Drawing.CreateWindow(Name);
  }
}

void TDrawingMaker::MakeTitlePage()
{
  // The page keeps a pointer to this object, so it is declared first and destroyed after the page.
  auto obj = std::make_unique<TDrawingObj>(FModel);
  obj->DrawingObjType = dotTitlePage;
  obj->Child3D_UID = FDocument ? FDocument->UID() : 0;
  obj->FurnInfo = FArticle;
  T2DEditor& editor = Workbench().Editor();
  TDrawingTitlePage page(obj.get(), editor.Context, editor.Model);
  page.DrawAction();
  Output(page, TranslateText("Титульный лист") + " " + (FArticle ? FArticle->Name() : std::string()));
  DoProgress({}, 100);
}

// Fills in what assembly and part requests share; callers add drilling, progress or block
// settings. The request holds plain pointers to the maker's objects and to Obj, which must outlive
// it.
TDrawingRequest TDrawingMaker::RequestFor(TDrawingObj& Obj)
{
  T2DEditor& editor = Workbench().Editor();
  Obj.Child3D_UID = FDocument ? FDocument->UID() : 0;
  Obj.FurnInfo = FArticle;
  TDrawingRequest r;
  r.Class = GetDrawingObjClass(Obj.Obj());
  r.Obj = &Obj;
  r.Editor = &editor.Context;
  r.Model = &editor.Model;
  r.Fragments = FFragments.get();
  return r;
}

void TDrawingMaker::MakeAssemblyDrawings()
{
  TCreateDrawingsParamsSet& set = ActiveSet();
  const int n = FAsmObjects->Count();
  for (int k = 0; k < n && !FCancel; ++k) {
    TDrawingObj* a = FAsmObjects->Items(k);
    TDrawingRequest r = RequestFor(*a);
    r.Progress = UI().DrawingProgress();
    if (r.Class == TDrawingClass::AssemblyOnBlock) {
      // All three kinds share the class AssemblyOnBlock; the type stored by AddAsmObjects tells
      // which settings apply.
      r.BlockParams = a->DrawingObjType == dotAssemblyOnDoor  ? &set.AssemblyOnDoors
                      : a->DrawingObjType == dotAssemblyOnBox ? &set.AssemblyOnBoxes
                                                              : &set.AssemblyOnBlocks;
      r.Drilling = FHoleDrilling.get();
    }
    std::unique_ptr<TCustomDrawing> drawing = DrawingFactory ? DrawingFactory(r) : nullptr;
    if (!drawing) {
      AddRunMessage(TranslateText("Сборочный чертеж не сделан: нет чертежа такого вида") + " (\"" +
              (a->Obj() ? a->Obj()->Name() : std::string()) + "\")");
      continue;
    }
    drawing->OnStampFault = [this](const std::string& Text) { AddRunMessage(Text); };
    drawing->DrawAction();
    if (DrawingCancelled(*drawing))
      FCancel = true;
    // A drawing cancelled midway is dropped here, before Output, while those finished earlier
    // remain.
    if (FCancel)
      break;
    const std::string name =
        r.Class == TDrawingClass::Assembly
            ? TDrawingCalc::FormatAssemblyName("000", TranslateText("СБ"), FArticle)
            : TDrawingCalc::FormatAssemblyName("000", TranslateText("СБ на " + a->Obj()->Name()), FArticle);
    Output(*drawing, name);
    // The share counts the drawing just finished: the second of three gives 2 / 3 * 100, rounded
    // to 67.
    DoProgress(TranslateFmt("Создано: %s из %s сборочных чертежей", TFormatArgs
                          {std::to_string(k + 1), std::to_string(n)}),
               int(std::lround(double(k + 1) / n * 100)));
  }
  DoProgress({}, 100);
}

void TDrawingMaker::MakeSpecificationTables()
{
  TRunScope scope(*this);
  const TCrDrawingParSpecif& specif = FRun->Settings().Specif;
  const TSpecifPass set = SpecifPassOf(specif);
  // Declared after the run scope and therefore run before it ends, while FRun is still valid. It
  // removes the narrowed pass even if a step throws.
  TScopeExit endPass([this] { FRun->Specif.reset(); });
  TSpecificTableList a;
  TSpecificTableList b;
  // The GOST file is made of its own pass, of tables split by material; the other
  // formats of the set's own pass after it.
  if (set.Has(ffGOST)) {
    FRun->Specif = TSpecifPass{.Formats = SpecifFormat(ffGOST), .SplitMaterial = true};
    if (Steps.MakeSpecifications)
      Steps.MakeSpecifications(*this, *FDrawingObjects, a, b);
  }
  // The remaining formats without GOST: a set with GOST and XML leaves just XML here, with the
  // user's own choice on splitting by material.
  FRun->Specif = TSpecifPass{.Formats = TSpecifFileFormats(set.Formats & ~SpecifFormat(ffGOST)),
                             .SplitMaterial = set.SplitMaterial};
  // The GOST tables must not mix with those of the second pass; OutputSpecifications sees the
  // second ones alone.
  a.clear();
  b.clear();
  if (specif.ModelBlocks()) {
    if (Steps.MakeBlockSpecifications)
      Steps.MakeBlockSpecifications(*this, a, b);
  } else if (Steps.MakeSpecifications) {
    Steps.MakeSpecifications(*this, *FDrawingObjects, a, b);
  }
  if (Steps.OutputSpecifications)
    Steps.OutputSpecifications(*this, a, b);
}

void TDrawingMaker::MakePartDrawings()
{
  FButtsDrawing->UnCheckAllButts();
  // Cached fragments are shared between the part drawings of one call and cleared on both sides of
  // the loop, so none are carried over from the assembly drawings or into a later run.
  FFragments->Clear();
  const int n = FDrawingObjects->Count();
  for (int k = 0; k < n && !FCancel; ++k) {
    TDrawingObj* d = FDrawingObjects->Items(k);
    TDrawingRequest r = RequestFor(*d);
    r.Drilling = FHoleDrilling.get();
    // A body of a kind no drawing is made of (a plain solid body) is passed over and
    // named to the user rather than drawn by a class that is not there.
    std::unique_ptr<TCustomDrawing> drawing =
        r.Class == TDrawingClass::None || !DrawingFactory ? nullptr : DrawingFactory(r);
    if (!drawing) {
      AddRunMessage(TranslateFmt("Нет чертежа для объекта \"%s\" (позиция %s): объект пропущен", TFormatArgs
                         {d->OriginalObj()->Name(), d->Position()}));
    } else {
      // The operations sheet is optional: without an estimate the drawing is made with no such
      // table source.
      if (IEstimate* estimate = Estimate())
        drawing->SetTableOperSheetInterface(estimate->GetOperationsSheet(d->Obj()->ArtPos()));
      drawing->OnStampFault = [this](const std::string& Text) { AddRunMessage(Text); };
      drawing->DrawAction();
      Output(*drawing, TDrawingCalc::FormatDrawingName(d->Position(), d->OriginalObj()->Name(), FArticle));
    }
    // Counted for skipped objects as well, so that the percentage still reaches 100.
    DoProgress(TranslateFmt("Создано: %s из %s чертежей", TFormatArgs{std::to_string(k + 1), std::to_string(n)}),
               int(std::lround(double(k + 1) / n * 100)));
  }
  FFragments->Clear();
  DoProgress({}, 100);
}

void TDrawingMaker::ExportSpecificationXml()
{
  if (!ActiveSet().Specif.HasFormat(ffXML) || !Steps.ExportXml)
    return;
  // The XML name is built from the text folder even when a library is open; the library is passed
  // along as a separate argument.
  const std::string name =
      TextFolder() + TDrawingCalc::FormatSpecifName("000", TranslateText("Спецификации"), FArticle) + ".xml";
  Steps.ExportXml(*this, name, FDrawingsLibrary.get());
}

void TDrawingMaker::ExportExtendedSpreadsheet()
{
  if (!ActiveSet().Specif.HasFormat(ffExtXLS) || !Steps.ExportExtendedXls)
    return;
  // Our workbooks are Office Open XML, so the name says so.
  const std::string name =
      TextFolder() + TDrawingCalc::FormatSpecifName("000", TranslateText("Расширенная спецификация"), FArticle) +
      ".xlsx";
  Steps.ExportExtendedXls(*this, name, FDrawingsLibrary.get());
}

void TDrawingMaker::SaveLibrary()
{
  if (!FDrawingsLibrary)
    return;
  if (FNewLibrary || !FLibIsChanged) {
    // The name has to be saved before the library is released, since EndHostRun reports it to the
    // host afterwards.
    FSavedLibraryName = FDrawingsLibrary->Name();
    FDrawingsLibrary->Save();
    FDrawingsLibrary.reset();
  }
}

void TDrawingMaker::CloseEstimate()
{
  if (!FRun || !FRun->Estimate)
    return;
  // The run lets go of the estimate before Close is called, so a second call finds nothing and
  // returns at once.
  std::shared_ptr<IEstimate> estimate = std::move(FRun->Estimate);
  estimate->Close();
}

void TDrawingMaker::MakeDrawings(bool IsBeforeMake)
{
  // Opened before anything else, because the stages below read FRun and need the same settings,
  // folder and windows throughout.
  TRunScope run(*this);
  TCreateDrawingsParams& params = FRun->Params();
  FCancel = false;
  FRunMessages.clear();
  FSavedLibraryName.clear();
  const bool window = FDocument != nullptr;
  // The questions about the model need a document. Without one the call goes no further than the
  // settings, and with ProjectDrawings the library.
  if (window && !AskDraftBlockMode())
    return;
  if (window && !SetupArtPosAndDrill())
    return;
  if (IsBeforeMake && window)
    BeforeMake();
  if (params.ShowParams) {
    // Without a dialog the settings stand as they are, as after OK, which collects
    // the assembly objects anew.
    bool ok = true;
    if (SettingsDialog)
      ok = SettingsDialog(*this);
    else
      AddAsmObjects();
    if (!ok) {
      // Cancelling the settings dialog also withdraws the request for project drawings.
      params.ProjectDrawings = false;
      return;
    }
  }
  try {
    params.SaveToFile({});
  } catch (const std::exception& E) {
    // The set does not need its settings stored: it is made, and the user learns that
    // the settings were not kept (at the run's end when there is a run).
    if (window)
      FRunMessages.push_back(E.what());
    else
      TDialogs::ErrBox(E.what());
  }
  if (params.ShowParams && params.ProjectDrawings)
    OpenDrawingsLibrary();
  if (!window)
    return;
  // Whatever the drawings and sheets reach below their own context (element creation,
  // services, undo) lands on the maker's workbench, not on a window the user has open.
  TEditorScope workbenchScope(Workbench().Editor().Context);
  // The run's sheets get the sheet format's own title block, fitted into its format,
  // when the furniture title block they would get cannot be drawn; said once here. The
  // settings are the user's again after the run.
  TCrDrawingShtamp& stamp = ActiveSet().Shtamp;
  const TShtampType stampType = stamp.ShtampType;
  TScopeExit restoreStamp([&stamp, stampType] { stamp.ShtampType = stampType; });
  UseStandardStampWhenNeeded(stamp);

  AskHiddenObjects();
  FSheetObj->Child3D_UID = FDocument->UID();
  FSheetObj->FurnInfo = FArticle;
  IMainForm* host = BeginHostRun();
  // Guards run in reverse order of declaration: release below closes the progress window, estimate
  // and library first, then this one enables the host and shows the messages, and the stamp type
  // is restored after that.
  TScopeExit closing([&] {
    EndHostRun(host);
    // What the run has to tell besides its questions, once, at its end.
    if (!FRunMessages.empty()) {
      std::string text;
      for (const std::string& m : FRunMessages)
        text += (text.empty() ? "" : "\n") + m;
      TDialogs::MsgBox(text);
    }
  });

  FFasteners->UnCheckAllHoles();
  FMaterials->SetOnlySelected(params.MakeForSelected);
  FDrawingObjects->Clear();
  FDrawingObjects->AddObjects(FModel, DraftBlockSwitch());
  // Needs both the objects added just above and the holes gathered by SetupArtPosAndDrill.
  AddHolesToDrawingObjects();
  if (!PrepareReplaceWindows())
    return;
  // The estimate, the progress window and the library are held for this run only.
  TScopeExit release([&] {
    FCreatingProgress = nullptr;
    // Closed only if this run opened it; returns before that point leave FProgressOpen false.
    if (FProgressOpen)
      WindowSide()->CloseProgress();
    FProgressOpen = false;
    CloseEstimate();
    FDrawingsLibrary.reset();
  });
  if (ActiveSet().Drawing.Advanced.TableOperCreate)
    RunOperationsEstimate();
  if (ActiveSet().SaveToLibrary)
    OpenDrawingsLibrary();
  // Project drawings are meant for a library, so without an open one the run stops here instead of
  // opening windows.
  if (!FDrawingsLibrary && params.ProjectDrawings)
    return;
  if (FDrawingsLibrary) {
    SaveModelToLibrary();
    // Progress is opened only for saving into a library; drawings shown as windows go without it.
    FCreatingProgress =
        UI().OpenProgress(TranslateText("Процесс выполнения"), TranslateText("Сохранение чертежей в библиотеку"));
    FProgressOpen = true;
  }

  DoProgress(TranslateText("Создание титульного листа..."), 0);
  if (ActiveSet().TitlePage.Make && FReplaceTitlePage)
    MakeTitlePage();
  DoProgress(TranslateText("Создание сборочных чертежей..."), 0);
  DropUnneededAssemblies();
  MakeAssemblyDrawings();
  {
    // Set up before the first copy is made, so that a failure partway through the loop below still
    // cleans up. Panels leave the butt lists before DeleteCopy, as the lists were given the object
    // that Obj() returns while the copy exists.
    TScopeExit copies([&] {
      for (int i = 0; i < FDrawingObjects->Count(); ++i) {
        TDrawingObj* d = FDrawingObjects->Items(i);
        if (d->Obj()->Is<TFurnPanel>()) {
          FButtsDrawing->RemoveObj(*d->Obj());
          FButtsSpecif->RemoveObj(*d->Obj());
        }
        d->DeleteCopy();
      }
    });
    for (int i = 0; i < FDrawingObjects->Count(); ++i) {
      TDrawingObj* d = FDrawingObjects->Items(i);
      d->MakeCopy();
      if (d->Obj()->Is<TFurnPanel>()) {
        FButtsDrawing->AddObj(*d->Obj());
        FButtsSpecif->AddObj(*d->Obj());
      }
    }
    MakeSpecificationTables();
    // Comes after the tables, which list the full set of objects, and before the part drawings,
    // which need just the remaining ones.
    DropUnneededDrawingObjects();
    MakePartDrawings();
    // Both exports stay inside this block so that they run while the working copies still exist.
    ExportSpecificationXml();
    ExportExtendedSpreadsheet();
  }
  // Reached only when the stages above finished without an exception; otherwise the release guard
  // drops the library without this save.
  SaveLibrary();
}
