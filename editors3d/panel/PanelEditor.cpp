// The panel editor: starting and finishing an edit, the side data of the elements,
// undo with bands, deleting and replacing bands.
#include "editors3d/panel/PanelEditor.h"

#include "editors3d/panel/PanelButtActions.h"
#include "furniture/ButtConvert.h"
#include "geometry/ContourCompare.h"
#include "furniture/Holes.h"
#include "furniture/ParamObjects.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectClone3D.h"
#include "kernel3d/Undo3D.h"
#include "services/DynParameters.h"
#include "services/Localization.h"
#include "settings/MvrParams.h"

#include <algorithm>
#include <set>

// ---- side data ----

void TContourEditorElemData::Assign(const TContourEditorElemData& Src)
{
  // The lists are emptied before Src is read, so Src must be another object: assigning an object
  // to itself would leave it without bands. Each band is copied into an entry of its own, so later
  // edits on one side never reach the other.
  FButts.Clear();
  for (int i = 0; i < Src.FButts.Count(); ++i)
    FButts.Add()->Assign(*Src.FButts.Butts(i));
  FCuts.Assign(Src.FCuts);
}

// Only the contents go. The object stays alive, because elements keep plain pointers to it in
// Data.
void TContourEditorElemData::Clear()
{
  FButts.Clear();
  FCuts.Clear();
}

// ---- history with side data ----

TFurnPanelUndo::TSnapshot TFurnPanelUndo::Snapshot() const
{
  // A snapshot is matched to the outline by position alone: entry i belongs to element i. An
  // element without side data still gets an empty entry, otherwise the entries after it would slip
  // by one.
  TSnapshot s;
  s.reserve(static_cast<size_t>(Count()));
  for (int i = 0; i < Count(); ++i) {
    auto d = std::make_unique<TContourEditorElemData>();
    if (const TContourEditorElemData* src = ElemData((*this)[i]))
      d->Assign(*src);
    s.push_back(std::move(d));
  }
  return s;
}

// A snapshot holds unique_ptr entries, so the vector cannot be copied directly and is rebuilt
// entry by entry.
TFurnPanelUndo::TSnapshot TFurnPanelUndo::Copy(const TSnapshot& Src)
{
  TSnapshot s;
  for (const auto& d : Src) {
    auto c = std::make_unique<TContourEditorElemData>();
    c->Assign(*d);
    s.push_back(std::move(c));
  }
  return s;
}

void TFurnPanelUndo::Changed()
{
  // FHistoryData is read by HistoryIndex(), so it has to grow in step with the base history. A
  // change made after an undo first repeats the current snapshot at the end, then adds the new
  // one: with entries 0 to 3 and index 1, a copy of entry 1 becomes entry 4 and the new state
  // entry 5. This must run before the base call, while the index still names the step being left.
  if (CanRedo())
    FHistoryData.push_back(Copy(FHistoryData[static_cast<size_t>(HistoryIndex())]));
  TEditedContour::Changed();
  FHistoryData.push_back(Snapshot());
}

// Expects the base to have moved HistoryIndex() and put back the elements already. The bands are
// copied into the data objects the elements point to now, so the snapshot stays unchanged for the
// next undo or redo. An element with null Data is skipped.
void TFurnPanelUndo::Restore()
{
  const TSnapshot& s = FHistoryData[static_cast<size_t>(HistoryIndex())];
  for (int i = 0; i < Count() && i < static_cast<int>(s.size()); ++i)
    if (TContourEditorElemData* d = ElemData((*this)[i]))
      d->Assign(*s[static_cast<size_t>(i)]);
}

void TFurnPanelUndo::Undo()
{
  // The same test guards Restore: without a step to go back to, the bands are left alone as well.
  if (!CanUndo())
    return;
  TEditedContour::Undo();
  Restore();
}

void TFurnPanelUndo::Redo()
{
  if (!CanRedo())
    return;
  TEditedContour::Redo();
  Restore();
}

// ---- the editor ----

TFurnPanelCustomEditor::~TFurnPanelCustomEditor() = default;

std::unique_ptr<TEditedContour> TFurnPanelCustomEditor::CreateEditedContour()
{
  return std::make_unique<TFurnPanelUndo>(AuxContour());
}

// The returned pointer stays valid while the list grows, since the vector moves the unique_ptrs
// and not the objects. Data of an element that has left the outline is kept until Stop, so no Data
// pointer dangles during the edit.
TContourEditorElemData* TFurnPanelCustomEditor::NewElemData()
{
  FContourDataList.push_back(std::make_unique<TContourEditorElemData>());
  return FContourDataList.back().get();
}

void TFurnPanelCustomEditor::Start()
{
  // Both lists must exist from here until Stop, since ButtData() and InfoData() dereference them
  // without a check.
  FButtData = std::make_unique<T2DElemList>();
  FInfoData = std::make_unique<T2DElemList>();
  TContourCheckEditorAction::Start();
  if (Model() && Model()->SelectionCount() > 0) {
    TObject3D* obj = Model()->GetSelections(0);
    // A selected clone stands for its original, and the original is the panel that gets edited.
    if (auto* clone = dynamic_cast<T3DObjectClone*>(obj); clone && clone->Original())
      obj = clone->Original();
    if (auto* panel = dynamic_cast<TFurnPanel*>(obj))
      EditPanel(panel);
  }
  if (Params()) {
    FBtnFullInfo = Params()->AddTextButton(TranslateText("Режим чертежа"));
    FBtnFullInfo->SetToggle(true);
    // Offered once a host draws panels (SetHost).
    FBtnFullInfo->SetEnabled(false);
    FBtnFullInfo->SetOnChange([this](IDynControl*) { ApplyToggles(); });
    FBtnButtsNumbers = Params()->AddTextButton(TranslateText("Порядок облицовывания кромок"));
    FBtnButtsNumbers->SetToggle(true);
    FBtnButtsNumbers->SetOnChange([this](IDynControl*) { ApplyToggles(); });
  }
  // This comes after the buttons are made, because setting a host decides whether the drawing-mode
  // toggle is enabled. A host that was set earlier is kept.
  if (!FHost && PanelEditorHooks().NewHost)
    SetHost(PanelEditorHooks().NewHost());
}

void TFurnPanelCustomEditor::Stop()
{
  // The base stops first, while the side data still exist. FContourDataList goes last because
  // elements of the working copy point into it.
  TContourCheckEditorAction::Stop();
  FFastenerList.Clear();
  FButtData.reset();
  FInfoData.reset();
  FContourDataList.clear();
}

void TFurnPanelEditor::Start()
{
  TFurnPanelCustomEditor::Start();
  AddFinishCancelButtons();
}

void TFurnPanelCustomEditor::EditPanel(TFurnPanel* Panel)
{
  if (!Panel)
    return;
  if (Panel->Bent())
    SetAutoChooseProjection(true);
  T2DElemList L;
  // The work is done on copies, so the panel's own outline and bands stay untouched until
  // FinishEditing writes them back.
  L.AddList(Panel->Contour(), true);
  FPanel = Panel;
  // The panel's own elements carry the records of its build in Data: the copies take
  // side data in their place.
  for (int i = 0; i < L.Count(); ++i)
    L[i]->Data = NewElemData();
  FUnplacedButts.Clear();
  const TFurnButtList& butts = Panel->Butts();
  for (int i = 0; i < butts.Count(); ++i) {
    const TFurnButt* b = butts.Butts(i);
    // With an outline of 4 elements, ElemIndex 0 to 3 finds a side, while -1 or 4 sends the band
    // to FUnplacedButts. The Tag takes the band's position in the panel's list, which keeps the
    // banding order once the bands are spread over the sides.
    if (b->ElemIndex >= 0 && b->ElemIndex < L.Count()) {
      TFurnButt* copy = ElemData(L[b->ElemIndex])->Butts().Add();
      copy->Assign(*b);
      copy->Tag = i;
    } else {
      FUnplacedButts.Add()->Assign(*b);
    }
  }
  FFastenerList.Clear();
  THoleDrilling::FindConnectedFasteners(Panel, &FFastenerList);
  // L is local and dies on return, so FSrcContour must point to the panel's own outline whether
  // Edit succeeds or throws. The false below says that loading bands is not a change by the user.
  try {
    Edit(Panel, &L);
    ContourDataChanged(false);
  } catch (...) {
    FSrcContour = &Panel->Contour();
    throw;
  }
  // The outline written back at finish is the panel's own.
  FSrcContour = &Panel->Contour();
  UpdateButtsSpecznaks();
  ViewAll(false, false);
}

void TFurnPanelCustomEditor::DoContentChanged()
{
  // The content notification also comes with every change of the selection, which
  // must not rebuild the signs that are being selected: only a new, undone or redone
  // step of the working copy counts.
  TEditedContour* contour = EditContour();
  // Count and index are compared together because an undo or redo may move only the index. Both
  // start at -1, so the first step of a working copy always counts as new.
  if (FPanel && contour && !FInDataChange &&
      (contour->HistoryCount() != FSeenHistoryCount || contour->HistoryIndex() != FSeenHistoryIndex)) {
    FSeenHistoryCount = contour->HistoryCount();
    FSeenHistoryIndex = contour->HistoryIndex();
    ContourDataChanged(false);
  }
  TContourCheckEditorAction::DoContentChanged();
}

// The order here defines the running numbers: sides in outline order, then each side's list. The
// pointers belong to the side data and are good only until a band is deleted or the lists are
// refilled.
std::vector<TFurnButt*> TFurnPanelCustomEditor::AllButts() const
{
  std::vector<TFurnButt*> all;
  if (!EditContour())
    return all;
  for (int i = 0; i < EditContour()->Count(); ++i)
    if (TContourEditorElemData* d = ElemData((*EditContour())[i]))
      for (int k = 0; k < d->Butts().Count(); ++k)
        all.push_back(d->Butts().Butts(k));
  return all;
}

TFurnButt* TFurnPanelCustomEditor::ButtByNumber(int Number) const
{
  // The running number is not the Tag. With 2, 0 and 1 bands on three sides, number 2 is the only
  // band of the third side, whatever its place in the banding order.
  const std::vector<TFurnButt*> all = AllButts();
  return Number >= 0 && Number < static_cast<int>(all.size()) ? all[static_cast<size_t>(Number)] : nullptr;
}

void TFurnPanelCustomEditor::ContourDataChanged(bool ButtsChanged)
{
  TEditedContour* contour = EditContour();
  if (!contour || FInDataChange)
    return;
  // The flag stops this method from re-entering itself through notifications. TLeave lowers it on
  // every way out, exceptions included; a flag left up would block all later updates.
  FInDataChange = true;
  struct TLeave {
    bool& Flag;
    ~TLeave() { Flag = false; }
  } leave{FInDataChange};
  for (int i = 0; i < contour->Count(); ++i)
    if (!(*contour)[i]->Data)
      (*contour)[i]->Data = NewElemData();
  // Copies made by tools point to the data of their originals: each gets its own copy.
  std::set<const void*> seen;
  // The first element met with a given data object keeps it, and each later one gets a copy.
  // Without this, editing the bands of one side would change the other side too.
  for (int j = 0; j < contour->Count(); ++j) {
    T2DElement* e = (*contour)[j];
    if (!seen.insert(e->Data).second) {
      TContourEditorElemData* own = NewElemData();
      own->Assign(*ElemData(e));
      e->Data = own;
    }
  }
  // Tags are made consecutive again over all sides. If a tool copied the band with tag 1, the tags
  // 0, 1, 1, 2 become 0, 1, 2, 3; after a deletion, 0, 2 become 0, 1. The lists of the sides are
  // sorted only afterwards, by the new tags.
  TFurnButts all;
  for (TFurnButt* b : AllButts())
    all.Append(b);
  all.SortByTag();
  all.SetTags();
  for (int i = 0; i < contour->Count(); ++i)
    ElemData((*contour)[i])->Butts().SortByTag();
  if (FPanel)
    UpdateButtsSpecznaks();
  if (ButtsChanged)
    FButtsChanged = true;
}

// Cuts stay. Tags and signs are not refreshed here, so ContourDataChanged has to follow.
void TFurnPanelCustomEditor::ClearAllButts()
{
  if (!EditContour())
    return;
  for (int i = 0; i < EditContour()->Count(); ++i)
    if (TContourEditorElemData* d = ElemData((*EditContour())[i]))
      d->Butts().Clear();
}

void TFurnPanelCustomEditor::DeleteButts(const std::vector<TFurnButt*>& Butts)
{
  // Cut indexes are collected before anything is deleted, since the given pointers die along the
  // way. Giving one band with CutIndex 3 removes every piece with CutIndex 3; a negative index
  // marks a band that takes no others with it.
  std::set<int> cuts;
  for (const TFurnButt* b : Butts)
    if (b->CutIndex >= 0)
      cuts.insert(b->CutIndex);
  const std::set<const TFurnButt*> given(Butts.begin(), Butts.end());
  for (int i = 0; i < EditContour()->Count(); ++i) {
    TContourEditorElemData* d = ElemData((*EditContour())[i]);
    if (!d)
      continue;
    // Counting down keeps the positions still to be visited valid after a deletion.
    for (int k = d->Butts().Count() - 1; k >= 0; --k) {
      const TFurnButt* b = d->Butts().Butts(k);
      if (given.count(b) || (b->CutIndex >= 0 && cuts.count(b->CutIndex)))
        d->Butts().Delete(k);
    }
  }
}

void TFurnPanelCustomEditor::DeleteButtsByNumbers(const std::vector<int>& Numbers)
{
  // All numbers are resolved before the first deletion, because deleting a band renumbers those
  // after it: with 0 and 1 given, removing 0 first would make the old band 2 answer to number 1.
  // Numbers out of range are ignored.
  std::vector<TFurnButt*> butts;
  for (int n : Numbers)
    if (TFurnButt* b = ButtByNumber(n))
      butts.push_back(b);
  DeleteButts(butts);
}

void TFurnPanelCustomEditor::WriteButtsTo(TFurnPanel& P)
{
  P.Butts().Clear();
  FPanelButtsExists = false;
  FPanelCutsExists = false;
  for (int i = 0; i < EditContour()->Count(); ++i) {
    const TContourEditorElemData* d = ElemData((*EditContour())[i]);
    if (!d)
      continue;
    for (int k = 0; k < d->Butts().Count(); ++k) {
      TFurnButt* b = P.Butts().Add();
      b->Assign(*d->Butts().Butts(k));
      // ElemIndex is renewed from the element's present position, as sides may have been added or
      // removed since the band was loaded.
      b->ElemIndex = i;
      FPanelButtsExists = true;
    }
    for (int k = 0; k < d->Cuts().Count(); ++k) {
      TFurnCut* c = P.Cuts().Add();
      c->Assign(*d->Cuts().Cuts(k));
      c->IndexOfPanelElem = i;
      FPanelCutsExists = true;
    }
  }
  // The bands were added side by side; sorting by Tag brings back the banding order. If side 0
  // holds tag 2 and side 1 holds tag 0, the band of side 1 comes first. The unplaced bands are
  // added after the sort, so their own tags cannot mix them in.
  P.Butts().SortByTag();
  // Bands the editor could not place stay with the panel, after the others.
  for (int i = 0; i < FUnplacedButts.Count(); ++i)
    P.Butts().Add()->Assign(*FUnplacedButts.Butts(i));
}

bool TFurnPanelCustomEditor::ContourDiffers() const
{
  if (!FPanel || !EditContour())
    return false;
  // The working copy lies in the contour plane, so a copy of it is taken back by the inverse
  // matrix before comparing. Elements are compared position by position, so order matters as well
  // as shape.
  T2DElemList back;
  back.AddList(*EditContour(), true);
  back.Transform(InvertMatrix2D(ContMatrix()));
  const T2DElemList& own = FPanel->Contour();
  if (back.Count() != own.Count())
    return true;
  for (int i = 0; i < back.Count(); ++i)
    if (!TContourComparator::CompareElems(*back[i], *own[i]))
      return true;
  return false;
}

void TFurnPanelCustomEditor::FinishEditing()
{
  TFurnPanel* panel = FPanel;
  if (panel && EditObject() && !Canceled()) {
    const bool contour = ContourDiffers();
    // Banding steps are steps of the editor's history too: the model's step is named
    // by what really changed, and it is this one alone.
    if (FPendChanges) {
      if (Undo())
        Undo()->EndPendingChanges();
      FPendChanges = false;
    }
    if (contour || FButtsChanged) {
      const char* caption = contour && FButtsChanged ? "Редактирование контура и облицовки панели"
                            : FButtsChanged          ? "Редактирование облицовки панели"
                                                     : "Редактирование контура панели";
      // The model's history is told before the panel is written, so that the step can hold the
      // state from before the edit. If neither the outline nor the bands changed, no step is made
      // and the panel is not written.
      if (Undo())
        Undo()->Changing(EditObject(), TranslateText(caption));
      if (auto* param = dynamic_cast<TParamFurnPanel*>(EditObject()))
        param->ClearParams();
      WriteButtsTo(*panel);
    }
  }
  TContourCheckEditorAction::FinishEditing();
  // The side data die with the editor: the panel's elements must not point to them
  // (a build gives them records of its own; an element it did not reach keeps ours).
  if (panel) {
    // Data may hold either the editor's side data or a record of the panel's build, and a void
    // pointer does not tell which. Addresses are therefore compared, and only pointers to the
    // editor's own objects are cleared.
    std::set<const void*> ours;
    for (const auto& d : FContourDataList)
      ours.insert(d.get());
    for (int i = 0; i < panel->Contour().Count(); ++i)
      if (ours.count(panel->Contour()[i]->Data))
        panel->Contour()[i]->Data = nullptr;
  }
  FPanel = nullptr;
}

void TFurnPanelCustomEditor::DeleteSelection()
{
  std::vector<int> numbers;
  std::vector<TFurnButt*> butts;
  // A selected sign stands for its one band, a selected outline element for all bands of its side.
  // This loop only collects, because deselecting signs here would change the selection while it is
  // being walked.
  for (T2DElement* e : Selection()) {
    const int sign = FButtData->IndexOf(e);
    if (sign >= 0) {
      numbers.push_back(sign);
    } else if (TContourEditorElemData* d = ElemData(e)) {
      for (int k = 0; k < d->Butts().Count(); ++k)
        butts.push_back(d->Butts().Butts(k));
    }
  }
  for (int n : numbers)
    if (TFurnButt* b = ButtByNumber(n))
      butts.push_back(b);
  // The signs go with their bands; only outline elements are left to the base.
  for (int n : numbers)
    SetElemSelected((*FButtData)[n], false);
  DeleteButts(butts);
  TContourCheckEditorAction::DeleteSelection();
  ContourDataChanged(true);
}

std::shared_ptr<IButtMaterialBase> TFurnPanelCustomEditor::GetButtMaterials(bool /*Selected*/)
{
  auto list = std::make_shared<TTempButtMaterials>();
  for (const TFurnButt* b : AllButts())
    list->Add(b->Material, b->Thickness);
  return list;
}

void TFurnPanelCustomEditor::ReplaceButtMaterials(const IButtMaterialBase& Old, const IButtMaterialBase& New,
                                                  bool /*Selected*/)
{
  ClearSelection();
  // The first entry of Old with the band's material decides, and the break keeps a band from being
  // replaced twice. With A, B in Old and B, C in New, a band of A becomes B; without the break it
  // would go on to match B and end as C. A null entry in New leaves the band as it is.
  for (TFurnButt* b : AllButts())
    for (int k = 0; k < Old.MtCount(); ++k)
      if (Old.GetButtMaterial(k)->Name() == b->Material) {
        if (IButtMaterialPtr m = New.GetButtMaterial(k))
          ReplaceButt(*m, *b, FPanel);
        break;
      }
  ContourDataChanged(true);
  ContourChanged();
}

void TFurnPanelCustomEditor::ReplaceButt(const IButtMaterial& New, TFurnButt& Cur, const TFurnPanel* Panel)
{
  if (!New.Edging().empty() && !Cur.Profile())
    return;
  // A positive allowance of the new material is taken, a negative one means 0, and one within Eps
  // of zero keeps the band's own. For a band with allowance 1, new values of 2, -1 and 0 give 2, 0
  // and 1. It is worked out, like clip and tag, before ConvertButt rewrites the band.
  double allowance = Cur.Allowance;
  if (New.Allowance() > Eps)
    allowance = New.Allowance();
  else if (New.Allowance() < -Eps)
    allowance = 0;
  const bool clip = Cur.ClipPanel;
  const int tag = Cur.Tag;
  TRevetSide2DAction::ConvertButt(Cur, New, Panel, SettingsCutPresets());
  // The band keeps its place in the banding order.
  Cur.Tag = tag;
  // The material can demand clipping, forbid it or leave it open; when left open, the band's
  // earlier setting stays.
  Cur.ClipPanel = New.ClipPanel() == bcmClip ? true : New.ClipPanel() == bcmNotClip ? false : clip;
  Cur.Allowance = allowance;
}

void TFurnPanelCustomEditor::AroundBanding(const std::function<void()>& Step)
{
  // A banding tool that ends the editor with itself would end it here: it is stopped
  // without that and started again after the step, with the same material.
  auto* revet = dynamic_cast<TRevetSideSubAction*>(ChildAction());
  if (!revet || !revet->FinishContourEditor()) {
    Step();
    return;
  }
  // Material and predicate are copied out first, because revet must not be used once FinishChild
  // has ended the tool. The new tool is looked up afresh after RevetSide, and only then gets the
  // flag back.
  IButtMaterialPtr mt = revet->ButtMt();
  auto predicate = revet->ChangeButtParams();
  revet->SetFinishContourEditor(false);
  FinishChild();
  Step();
  RevetSide(mt, predicate);
  if (auto* again = dynamic_cast<TRevetSideSubAction*>(ChildAction()))
    again->SetFinishContourEditor(true);
}

void TFurnPanelCustomEditor::UndoLast()
{
  AroundBanding([this] { TContourCheckEditorAction::UndoLast(); });
}

void TFurnPanelCustomEditor::RedoLast()
{
  AroundBanding([this] { TContourCheckEditorAction::RedoLast(); });
}

void TFurnPanelCustomEditor::RevetSide(IButtMaterialPtr Mt, std::function<bool()> ChangeMt)
{
  auto* action = RunSubAction<TRevetSideSubAction>();
  action->SetButtMt(std::move(Mt));
  action->SetChangeButtParams(std::move(ChangeMt));
}

void TFurnPanelCustomEditor::DeleteSide() { RunSubAction<TDeleteSide2DAction>(); }

void TFurnPanelCustomEditor::ChangeSide() { RunSubAction<TChangeSide2DAction>(); }

void TFurnPanelCustomEditor::ButtsOrder()
{
  if (FBtnFullInfo)
    FBtnFullInfo->SetDown(false);
  // The flags are set here as well as on the buttons, since without a parameter panel there are no
  // buttons. They must be settled before the signs are rebuilt, which depends on them.
  FShowFullInfo = false;
  if (FBtnButtsNumbers)
    FShowButtsNumbers = FBtnButtsNumbers->GetDown();
  ClearSelection();
  UpdateButtsSpecznaks();
  RunSubAction<TButtsOrder2DAction>();
}

// ---- checks ----

bool TFurnPanelCustomEditor::CheckPanelContour(TFurnPanel& Panel, T2DElemList& Contour,
                                               IActionNotificationWindow* NotifyWnd,
                                               TContourEditorAction* ContourEditor)
{
  // Every check runs even after an earlier one failed, so the window can list all problems at
  // once. Without a window the result alone reports them.
  bool result = CheckContour(Contour, actCloset, 1, -1, NotifyWnd, ContourEditor, &Panel);
  T2DPoint mn, mx;
  if (Contour.Count() > 0)
    Contour.Gabarits(mn, mx);
  const T2DPoint size = mx - mn;
  // The strip's width limits the size across the texture: y for a horizontal texture, otherwise x.
  // For an outline 2000 by 600 with horizontal texture, a 500 strip fails and a 600 one passes, as
  // Eps is taken off the limit. A width of zero sets no limit.
  const double limit = (Panel.TextureOrientation() == ftoHorizontal ? size.y : size.x) - Eps;
  auto widthError = [&](double Width) {
    result = false;
    if (NotifyWnd) {
      OpenErrorWindow(NotifyWnd);
      NotifyWnd->Add(std::make_unique<TActionObjectNotify>(
          TranslateFmt("Ширина контура превышает ширину погонного материала (%g мм)", Width), &Panel));
    }
  };
  if (Panel.MaterialWidth() > Eps && Panel.MaterialWidth() < limit)
    widthError(Panel.MaterialWidth());
  if (const T2DElemList* bend = Panel.BentContour()) {
    const double length = bend->ObjLength();
    // A bend line of 900 is too short for an outline 1000 long in x; equal lengths pass.
    if (length + Eps < size.x) {
      result = false;
      if (NotifyWnd) {
        OpenErrorWindow(NotifyWnd);
        NotifyWnd->Add(std::make_unique<TActionObjectNotify>(
            TranslateFmt("Длина развертки превышает длину траектории (%g мм)", length), &Panel));
      }
    }
  }
  for (int i = 0; i < Panel.Plastics().Count(); ++i) {
    const double w = Panel.Plastics().Plastics(i)->MaterialWidth;
    if (w > Eps && w < limit)
      widthError(w);
  }
  return result;
}

bool TFurnPanelCustomEditor::FindContourErrors()
{
  IActionNotificationWindow* wnd = GetNotifyWindow();
  if (wnd)
    wnd->Clear();
  if (!FPanel || !EditContour())
    return false;
  T2DElemList copy;
  // The check compares with sizes of the panel, so it gets a copy turned back to panel
  // coordinates; the working copy stays where it is. CheckPanelContour returns true for a good
  // outline, hence the negation.
  copy.AddList(*EditContour(), true);
  copy.Transform(InvertMatrix2D(ContMatrix()));
  return !CheckPanelContour(*FPanel, copy, wnd, this);
}

// ---- view ----

T2DElement* TFurnPanelCustomEditor::FindCurElem()
{
  // Outline elements win over signs: a sign is looked for only when no element is found under the
  // cursor.
  T2DElement* found = TContourCheckEditorAction::FindCurElem();
  return found ? found : FindSign();
}

T2DElement* TFurnPanelCustomEditor::FindSign()
{
  T2DElement* found = nullptr;
  if (FButtData && FButtData->Count() > 0) {
    // The search distance is given in pixels and turned into plane units, so the reach looks the
    // same at every zoom: 10 pixels at 0.5 mm per pixel reach 5 mm.
    double distance = MMPerPixel() * ActiveAction()->EdgeSearchDistance();
    FButtData->FindNearestObject(CurPoint2D(), distance, found);
  }
  return found;
}

bool TFurnPanelCustomEditor::GetContourGabarits(T2DPoint& Min, T2DPoint& Max)
{
  // Min and Max hold usable values only when the result is true. The first list that is not empty
  // sets them if the base found nothing; otherwise they only widen.
  bool any = TContourCheckEditorAction::GetContourGabarits(Min, Max);
  for (const T2DElemList* list : {FButtData.get(), FInfoData.get()}) {
    if (!list || list->Count() == 0)
      continue;
    T2DPoint a, b;
    list->Gabarits(a, b);
    if (any) {
      Min = MinPoint2D(Min, a);
      Max = MaxPoint2D(Max, b);
    } else {
      Min = a;
      Max = b;
      any = true;
    }
  }
  return any;
}

void TFurnPanelCustomEditor::SetupCamera()
{
  if (DS()->AnimateTime() == 0) {
    // The current element may be a sign, so it is let go before the lists are cleared. The signs
    // are made again below, after the base has set up the camera.
    SetCurElem(nullptr);
    if (FButtData)
      FButtData->Clear();
    if (FInfoData)
      FInfoData->Clear();
  }
  TContourCheckEditorAction::SetupCamera();
  UpdateButtsSpecznaks();
  FDrawSpecznaks = true;
}

void TFurnPanelCustomEditor::KeyUp(uint16_t& Key, TShiftState Shift)
{
  const bool space = Key == vk::Space;
  if (space) {
    // Space ends the tool and drops the selection before the base sees the key. The key is set to
    // zero only afterwards, so the base still handles it but the caller does not.
    FinishChild();
    ClearSelection();
    SetCurElem(nullptr);
  }
  TContourCheckEditorAction::KeyUp(Key, Shift);
  if (space)
    Key = 0;
}

void TFurnPanelCustomEditor::AfterDrawModel(TRenderer* Renderer)
{
  // DrawElem takes no renderer, so this must be set before the first sign is drawn. The base draws
  // last, after the signs and the panel drawing.
  FDrawRenderer = Renderer;
  if (FButtData)
    for (int i = 0; i < FButtData->Count(); ++i)
      DrawElem(*(*FButtData)[i], LineColor(), false, AuxLineWidth());
  if (FInfoData)
    for (int i = 0; i < FInfoData->Count(); ++i)
      DrawElem(*(*FInfoData)[i], LineColor(), false, AuxLineWidth());
  TContourCheckEditorAction::AfterDrawModel(Renderer);
}

void TFurnPanelCustomEditor::SelectSign(int Index)
{
  // An index outside the signs is ignored, so a caller may pass a position that has no sign.
  if (FButtData && Index >= 0 && Index < FButtData->Count())
    AddToSelection((*FButtData)[Index], false);
}
