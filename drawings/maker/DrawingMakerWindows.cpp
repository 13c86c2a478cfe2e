// What a run settles before it draws: which open drawing windows of the model stay,
// where the drawings go (a document library or new windows), and the estimate that
// supplies the parts' operations tables.
#include "drawings/maker/DrawingMaker.h"

#include "draft2d/base/NumberTexts.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/drawers/DrawingCalc.h"
#include "drawings/sheets/DrawingForms.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ModelFile.h"
#include "kernel3d/CSG.h"
#include "kernel3d/List3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/SolidBody.h"
#include "kernel3d/UIDGenerator.h"
#include "persistence/Library.h"
#include "persistence/Stream.h"
#include "persistence/XBSNode.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "settings/FileDialogKinds.h"
#include "settings/MainForm.h"
#include "settings/MakerLibraries.h"

#include <algorithm>
#include <filesystem>

using DrawingRules::TDrawingCalc;

namespace {

TCreateDrawingsParams& Params() { return CreateDrawingsParams(); }

// The windows of List for which Take holds move to Into, in their order.
template <class TTake>
void MoveWindows(std::vector<TDrawingWindowID>& List, std::vector<TDrawingWindowID>& Into, TTake Take)
{
  // The predicate is negated, so windows that stay come first and the taken ones gather from keep
  // onwards. For 1, 2, 3, 4 with Take holding for even ids the list becomes 1, 3, 2, 4: Into gets
  // 2, 4 and List keeps 1, 3. The copy into Into must come before the erase, which drops that
  // tail.
  auto keep = std::stable_partition(List.begin(), List.end(), [&](TDrawingWindowID W) { return !Take(W); });
  Into.insert(Into.end(), keep, List.end());
  List.erase(keep, List.end());
}

void Append(std::vector<TDrawingWindowID>& To, const std::vector<TDrawingWindowID>& From)
{
  To.insert(To.end(), From.begin(), From.end());
}

} // namespace

std::string EstimateMissingText(const std::string& Reason)
{
  // The text depends on Reason alone, so two steps that fail for the same reason give the same
  // message and AddRunMessage keeps one.
  return TranslateFmt("%s: чертежи сделаны без таблиц операций, заказ для партнёра без цен", TFormatArgs{Reason});
}

void TDrawingMaker::CloseWindows(std::vector<TDrawingWindowID>& Windows)
{
  for (TDrawingWindowID w : Windows)
    UI().CloseWindow(w);
  // Emptied so that the ids of closed windows are not used again by the caller.
  Windows.clear();
}

bool TDrawingMaker::ConfirmClosing(const std::vector<TDrawingWindowID>& Windows)
{
  std::string names;
  for (TDrawingWindowID w : Windows)
    names += "\n" + UI().WindowCaption(w);
  return TDialogs::MsgDlgYesNo(TranslateText("Эти окна изменены и будут закрыты без сохранения:") + names + "\n" +
                                   TranslateText("Закрыть их?"),
                               mtConfirmation);
}

// Starts from all windows of the model and moves them out of list group by group; a window once
// taken cannot be matched again, and what remains at the end belongs to nothing this run draws.
// False means the user cancelled the question, and then no window has been closed.
bool TDrawingMaker::PrepareReplaceWindows()
{
  FReplaceTitlePage = true;
  // A UID of 0 means there is no document window: list stays empty, and the drawings handled below
  // are simply marked for replacing.
  const int32_t modelID = FDocument ? FDocument->UID() : 0;
  std::vector<TDrawingWindowID> list;
  if (FDocument && modelID != 0)
    list = UI().ModelWindows(modelID);
  {
    // These kinds are moved to a vector that is then dropped, which keeps them out of the
    // leftovers closed at the end.
    std::vector<TDrawingWindowID> untouched;
    MoveWindows(list, untouched, [this](TDrawingWindowID W) {
      const int32_t t = UI().WindowDrawingType(W);
      return t == dotFastTable || t == dotSchemeAssembly || t == dotSchemeAssemblyInLines;
    });
  }
  bool windowsExist = false;
  // An object skipped here takes no windows, so any it has stay in list and are treated as
  // leftovers.
  for (int i = 0; i < FDrawingObjects->Count(); ++i) {
    TDrawingObj* d = FDrawingObjects->Items(i);
    // A boolean body always gets a drawing, so its windows are matched as well.
    if (!d->Obj()->Is<TCSGOperation>() && !d->IsMakeDrawing(*FMaterials))
      continue;
    const int32_t uid = d->ObjUID();
    MoveWindows(list, d->ExistWindows(), [&](TDrawingWindowID W) { return UI().WindowObjectID(W) == uid; });
    if (d->ExistWindows().empty()) {
      d->ReplaceType = rwtReplace;
    } else {
      windowsExist = true;
      // Only the first window is compared, and the result stands for all windows of the object. It
      // is a proposal that the question below may change.
      d->ReplaceType = d->Compare(UI().WindowDrawingInfo(d->ExistWindows().front())) ? rwtLeave : rwtReplace;
    }
  }
  // Assemblies are not compared with their open windows, so replacing is what is proposed for each
  // checked one. Windows of unchecked ones stay in list.
  for (int i = 0; i < FAsmObjects->Count(); ++i) {
    TDrawingObj* a = FAsmObjects->Items(i);
    if (!a->Checked)
      continue;
    const int32_t uid = a->ObjUID();
    MoveWindows(list, a->ExistWindows(), [&](TDrawingWindowID W) { return UI().WindowObjectID(W) == uid; });
    if (!a->ExistWindows().empty())
      windowsExist = true;
    a->ReplaceType = rwtReplace;
  }
  std::vector<TDrawingWindowID> titles;
  // Title pages leave list even when the set makes none; they then stay open instead of going with
  // the leftovers.
  MoveWindows(list, titles, [this](TDrawingWindowID W) { return UI().WindowDrawingType(W) == dotTitlePage; });
  const bool titleExist = !titles.empty() && ActiveSet().TitlePage.Make;
  std::vector<TDrawingWindowID> specifs;
  // When the set writes no specification or there are no tables, these windows stay in list and
  // share the fate of the leftovers.
  if (ActiveSet().Specif.FileFormats != 0 && FMaterials->MaterialList().SpecificCount() > 0)
    MoveWindows(list, specifs, [this](TDrawingWindowID W) { return UI().WindowDrawingType(W) == dotSpecific; });

  if (windowsExist || titleExist) {
    bool replaceTitle = true;
    if (!UI().ReplaceWindows(*FDrawingObjects, *FAsmObjects, modelID, titleExist, replaceTitle)) {
      // The window lists are emptied on cancelling too, so no ids from this attempt reach a later
      // one.
      for (int i = 0; i < FDrawingObjects->Count(); ++i)
        FDrawingObjects->Items(i)->ExistWindows().clear();
      for (int i = 0; i < FAsmObjects->Count(); ++i)
        FAsmObjects->Items(i)->ExistWindows().clear();
      return false;
    }
    for (TDrawingObjects* objects : {FDrawingObjects.get(), FAsmObjects.get()})
      for (int i = 0; i < objects->Count(); ++i) {
        TDrawingObj* d = objects->Items(i);
        // Windows of drawings to be left are only forgotten here, not closed. ReplaceType stays as
        // it is, for DropUnneededAssemblies and DropUnneededDrawingObjects read it afterwards.
        if (d->ReplaceType == rwtReplace)
          CloseWindows(d->ExistWindows());
        d->ExistWindows().clear();
      }
    FReplaceTitlePage = replaceTitle;
    if (titleExist && replaceTitle)
      CloseWindows(titles);
  }
  // Sheets are always made anew, and drawings of objects no longer in the model go;
  // a window with edits of the user's goes only when the user agrees.
  std::vector<TDrawingWindowID> closing = specifs;
  // With MakeForSelected on, the leftovers stay open and only the specification windows may be
  // closed.
  if (!Params().MakeForSelected)
    Append(closing, list);
  std::vector<TDrawingWindowID> modified;
  std::copy_if(closing.begin(), closing.end(), std::back_inserter(modified),
               [this](TDrawingWindowID W) { return UI().WindowModified(W); });
  // A refusal spares just the modified windows and does not stop the run: of 5, 6, 7 with 6
  // modified, a "no" still closes 5 and 7.
  if (!modified.empty() && !ConfirmClosing(modified))
    std::erase_if(closing, [&](TDrawingWindowID W) {
      return std::find(modified.begin(), modified.end(), W) != modified.end();
    });
  CloseWindows(closing);
  return true;
}

void TDrawingMaker::DropUnneededAssemblies()
{
  // Walked from the end, so that deleting an item does not shift those still to be visited.
  for (int i = FAsmObjects->Count() - 1; i >= 0; --i) {
    TDrawingObj* a = FAsmObjects->Items(i);
    if (!a->Checked || a->ReplaceType == rwtLeave)
      FAsmObjects->Delete(i);
  }
}

void TDrawingMaker::DropUnneededDrawingObjects()
{
  for (int i = FDrawingObjects->Count() - 1; i >= 0; --i) {
    TDrawingObj* d = FDrawingObjects->Items(i);
    // Boolean bodies stay whatever their ReplaceType says, matching the exception made in
    // PrepareReplaceWindows.
    if (d->Obj()->Is<TCSGOperation>())
      continue;
    if (d->IsMakeDrawing(*FMaterials) && d->ReplaceType != rwtLeave)
      continue;
    // Obj() is asked again after DeleteCopy, so butts are removed both for the object it gave
    // before and for the one it gives afterwards. The list item goes last, since d is used until
    // then.
    FButtsDrawing->RemoveObj(*d->Obj());
    FButtsSpecif->RemoveObj(*d->Obj());
    d->DeleteCopy();
    FButtsDrawing->RemoveObj(*d->Obj());
    FButtsSpecif->RemoveObj(*d->Obj());
    FDrawingObjects->Delete(i);
  }
}

// Ends in one of three ways: a library open in FDrawingsLibrary, saving to a library switched off,
// or, for project drawings with the settings shown, only the path remembered.
void TDrawingMaker::OpenDrawingsLibrary()
{
  TCreateDrawingsParams& params = Params();
  TCreateDrawingsParamsSet& set = ActiveSet();
  std::string path;
  if (params.ProjectDrawings) {
    path = params.ProjectOrderName;
  } else {
    if (params.ShowParams) {
      // Line feed then carriage return between the lines, as the stored text has it.
      const std::string hint = TranslateText("При выборе существующей библиотеки, она НЕ будет перезаписана.") +
                               "\n\r" + TranslateText("Новые документы будут добавлены в библиотеку.") + "\n\r" +
                               TranslateText("При совпадении имен, существующие документы будут перезаписаны!");
      TDialogs::MessageID = "TDrawingMaker.OpenDrawingsLibrary";
      TDialogs::MsgBoxCheck(TranslateText(hint));
    }
    path = TDrawingCalc::FormatNameByFormat(set.Drawing.FormatNameLibrary, {}, {}, FArticle);
  }
  bool chosen = true;
  // With the settings shown, the path built above is just the dialog's starting value; otherwise
  // LibPath decides.
  if (params.ShowParams) {
    int type = 1;
    chosen = SaveFileDialog(SBLNDr, path, type);
  } else {
    path = params.LibPath;
  }
  // An empty path names no file to make: as good as no choice.
  if (!chosen || path.empty()) {
    // This changes the active set itself, so later steps that ask it see that no library is
    // wanted.
    set.SaveToLibrary = false;
    params.ProjectDrawings = false;
    return;
  }
  // Nothing is opened yet: a later call with ShowParams off picks the path up from LibPath.
  if (params.ShowParams && params.ProjectDrawings) {
    params.LibPath = path;
    return;
  }
  std::error_code ec;
  FNewLibrary = !std::filesystem::exists(path, ec);
  FDrawingsLibrary = FNewLibrary ? GetLibManager().CreateLibrary(path) : GetLibManager().OpenLibrary(path, false);
  // The product gets a folder of its own inside the library. For an article named Table the active
  // path is "Table\", and under a project path "P\" it is "P\Table\".
  const std::string product = ValidFileName(FArticle ? FArticle->Name() : std::string(), false) + "\\";
  FDrawingsLibrary->SetActivePath(params.ProjectDrawings ? params.ActivePath + product : product);
  // Read before this run adds anything, so it tells of changes the library already had.
  FLibIsChanged = FDrawingsLibrary->IsChanged();
  // A set adds a file per drawing: the library is written once, when it is saved.
  FDrawingsLibrary->KeepChangesUntilSave();
}

// Needs an open library, a model and a document; none of them is checked here.
void TDrawingMaker::SaveModelToLibrary()
{
  ILibrary& lib = *FDrawingsLibrary;
  const std::string inner =
      lib.ActivePath() + ValidFileName(FArticle ? FArticle->Name() : std::string(), false) + ".b3d";
  if (lib.FileExists(inner))
    lib.DeleteFile(inner);
  TUIDList selection(FModel);
  FModel->SaveSelection(&selection);
  // The destructor puts the selection back and repaints even when saving throws. It is declared
  // after selection, so it runs while that list still exists.
  struct TRestore {
    TDrawingMaker& M;
    TUIDList& S;
    ~TRestore()
    {
      M.Model()->RestoreSelection(&S);
      if (M.Document())
        M.Document()->Repaint();
    }
  } restore{*this, selection};
  // Library name, two backslashes, inner path: for library Set and product Table this is
  // "Set\\Table\Table.b3d".
  FDocument->SaveToLibraryPath(lib.Name() + "\\\\" + inner);
}

void TDrawingMaker::RunOperationsEstimate()
{
  // The estimate belongs to a run: there is nothing to keep it in between runs.
  if (!FRun)
    return;
  // A reference, so the estimate is filled directly into the run, where Estimate() finds it.
  std::shared_ptr<IEstimate>& estimate = FRun->Estimate;
  try {
    CallRunEstimate(estimate);
  } catch (const EMakerLibraryError& e) {
    // The set is still made, without what only the estimate gives.
    estimate.reset();
    AddRunMessage(EstimateMissingText(e.what()));
    return;
  }
  if (!estimate)
    return;
  IMainForm* host = FRun->Host();
  std::shared_ptr<IEstimateServices> services = host ? host->EstimateServices() : nullptr;
  if (!services)
    return;
  estimate->SetServices(services);
  auto model = std::make_shared<TMemoryStream>();
  WriteEstimateModel(*model);
  // Writing leaves the position at the end of the stream; loading has to begin at the start.
  model->SetPosition(0);
  estimate->LoadModel(model);
  if (!estimate->Calculate())
    CloseEstimate();
}

void TDrawingMaker::WriteEstimateModel(TStream& Stream)
{
  TXBS3DFile doc(FModel->DS());
  doc.SetName("ObjectList");
  doc.SetCompress(true);
  TXBSNode* info = doc.FindOrCreate("ModelInfo");
  info->WriteString("FurnInfoName", FArticle ? FArticle->NameWithCode() : std::string());
  TList3D bodies;
  const int count = Params().OrderCount();
  for (int i = 0; i < FDrawingObjects->Count(); ++i) {
    TDrawingObj* d = FDrawingObjects->Items(i);
    // Only solid bodies that get a drawing are written, each both as an ObjectInfo node and,
    // through bodies, as geometry; ObjectUID is the UID of that same body.
    if (!d->Obj()->Is<TSolidBody>() || !d->IsMakeDrawing(*FMaterials))
      continue;
    TXBSNode* o = info->NodeNew("ObjectInfo");
    o->WriteString("ObjectFullName",
                   TDrawingCalc::FormatDrawingName(d->Position(), d->OriginalObj()->Name(), FArticle));
    o->OverwriteInteger("ObjectUID", d->Obj()->UID());
    // Pieces for the whole order: 4 in one product and an order of 3 give 12.
    o->OverwriteInteger("PositionCount", count * d->Count());
    d->HoleList().SaveToXBS(o->NodeNew("DrilledHoleList"));
    bodies.Add(d->Obj());
  }
  doc.SaveListGCS(&bodies, doc.ModelNode());
  doc.SaveToStream(Stream);
}

void TDrawingMaker::MakeGostSheets(const std::string& FileName)
{
  std::vector<TDrawingWindowID> windows;
  if (!UI().RunSpecificationDialog(FileName, windows))
    return;
  for (size_t i = 0; i < windows.size(); ++i) {
    const TDrawingWindowID w = windows[i];
    // Sheets are numbered from 1, so the first window captioned "A" becomes "A Лист_1". The same
    // text, made valid as a file name, names the sheet in the library.
    const std::string caption = UI().WindowCaption(w) + TranslateFmt(" Лист_%d", TFormatArgs{int(i + 1)});
    UI().SetWindowCaption(w, caption);
    if (FDrawingsLibrary) {
      // The sheet is taken from the window, so it must be saved before the window closes.
      UI().SaveWindowToLibrary(w, *FDrawingsLibrary,
                               FDrawingsLibrary->ActivePath() + ValidFileName(caption, false) + ".ldw");
      UI().CloseWindow(w);
    } else {
      FSheetObj->SaveTo(UI().DrawingWindows().DrawingInfo(w));
      UI().DrawingWindows().Activate(w);
    }
  }
}
