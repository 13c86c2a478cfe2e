/*
 * Interactive tools of the panel editor that add, delete, replace and reorder edge bands. Mouse
 * movement finds the side or sign under the cursor and keeps both the original pointer and a copy
 * for highlighting; a click then acts on that original. Signs are tied to bands by number: the
 * index of a sign in ButtData is the number under which the editor looks up its band. Changes to
 * the bands end with ContourDataChanged followed by ContourChanged. Pointers to signs are dropped
 * before the editor is told to change, so that none is used after the signs are rebuilt.
 */
#include "editors3d/panel/PanelButtActions.h"

#include "editors3d/panel/PanelEditor.h"
#include "furniture/ButtConvert.h"
#include "kernel3d/Designer3D.h"
#include "services/Dialogs.h"
#include "services/DynParameters.h"
#include "services/Localization.h"
#include "settings/MvrParams.h"

#include <algorithm>

namespace {

constexpr uint16_t ShiftEnter = 0x2000 | vk::Return;

TFurnPanelCustomEditor* AsPanelEditor(TContourEditorAction* Editor)
{
  return dynamic_cast<TFurnPanelCustomEditor*>(Editor);
}

bool SameEnd(const T2DPoint& A, const T2DPoint& B) { return PointsEqual2D(A, B); }

// Anything that is not a line is read as an arc, so callers must test HasEnds first.
T2DPoint FirstEnd(const T2DElement& E) { return E.IsLine() ? E.AsLine().Pos1 : E.AsArc().Pos1; }
T2DPoint SecondEnd(const T2DElement& E) { return E.IsLine() ? E.AsLine().Pos2 : E.AsArc().Pos2; }
bool HasEnds(const T2DElement& E) { return E.IsLine() || E.IsArc(); }

// The window of a profile check: the profile's own element indexes mean nothing in
// the edited outline, so each of its errors selects the side being banded instead.
class TProfileErrorWindow : public IActionNotificationWindow {
public:
  TProfileErrorWindow(IActionNotificationWindow& Wnd, TContourEditorAction* Editor, int Side)
    : FWnd(Wnd), FEditor(Editor), FSide(Side)
  {
  }
  std::string Caption() const override { return FWnd.Caption(); }
  void SetCaption(const std::string& Value) override { FWnd.SetCaption(Value); }
  bool GetVisible() const override { return FWnd.GetVisible(); }
  void SetVisible(bool Value) override { FWnd.SetVisible(Value); }
  std::function<void(IActionNotificationWindow*)> GetOnUpdate() const override { return FWnd.GetOnUpdate(); }
  void SetOnUpdate(std::function<void(IActionNotificationWindow*)> Value) override
  {
    FWnd.SetOnUpdate(std::move(Value));
  }
  TActionNotify* Add(std::unique_ptr<TActionNotify> Notice) override
  {
    // Only the description of the incoming notice is kept; the notice itself is destroyed on
    // return. The replacement points at the side in the edited outline, or at no element when
    // FSide is negative.
    auto error = std::make_unique<TFurnContourError>(Notice->Description(), FEditor);
    if (FSide >= 0)
      error->AddObject(FSide);
    return FWnd.Add(std::move(error));
  }
  void AddButton(std::unique_ptr<TNotifyWindowButton> Button) override { FWnd.AddButton(std::move(Button)); }
  void Clear() override { FWnd.Clear(); }
  void Open(const std::string& Caption) override { FWnd.Open(Caption); }
  void Close() override { FWnd.Close(); }

private:
  IActionNotificationWindow& FWnd;
  TContourEditorAction* FEditor;
  int FSide;
};

// A tool that ends the editor with itself: cancelled, it cancels the editor; finished,
// it finishes it.
void EndEditorWith(TContourSubAction& Action)
{
  if (TContourEditorAction* editor = Action.GetEditor()) {
    if (Action.Canceled())
      editor->PostCancel();
    else
      editor->PostFinish();
  }
}

}  // namespace

// Answers null when the action's editor is not a panel editor, so callers test the result before
// using it.
TFurnPanelCustomEditor* PanelEditorOf(TContourSubAction& Action) { return AsPanelEditor(Action.GetEditor()); }

// ---- banding ----

TRevetSideSubAction::~TRevetSideSubAction() = default;

void TRevetSideSubAction::Start()
{
  TContourSubAction::Start();
  SetLargeEdgeSearchDistance(true);
  GetEditor()->ClearSelection();
  SetIgnoreGrid(true);
  FElemList.clear();
  FCutIndex = -1;
  SetCursor(acPicker);
  if (Params()) {
    FEndCut = Params()->AddApplyButton(TranslateText("Закончить отрез"));
    FEndCut->SetOnChange([this](IDynControl*) { FinishCut(); });
    FEndCut->SetShortCut(ShiftEnter);
    // The button has two separate states: ReventElem and FinishCut enable and disable it as a cut
    // opens and ends, while Click decides whether it is shown.
    FEndCut->SetEnabled(false);
    FEndCut->SetVisible(false);
    FSideAll = Params()->AddTextButton(TranslateText("Облицевать весь контур"));
    FSideAll->SetOnChange([this](IDynControl*) { ReventAll(); });
    FSideAll->SetEnabled(false);
    FMenuChangePar = Params()->AddTextButton(TranslateText("Параметры облицовки"));
    FMenuChangePar->SetOnChange([this](IDynControl*) {
      if (FChangeButtParams)
        FChangeButtParams();
    });
  }
  SetHint(TranslateText("Укажите элемент для облицовки кромкой"));
}

void TRevetSideSubAction::SetButtMt(IButtMaterialPtr Value)
{
  FButtMaterial = std::move(Value);
  // A single-cut material is laid along sides picked one after another, so banding the whole
  // outline at once is offered just for other materials. Start disables the button, so the
  // material has to be given after Start for it to become available.
  if (FSideAll)
    FSideAll->SetEnabled(FButtMaterial && !FButtMaterial->SingleCut());
}

void TRevetSideSubAction::SetChangeButtParams(std::function<bool()> Value) { FChangeButtParams = std::move(Value); }

void TRevetSideSubAction::Stop()
{
  TContourSubAction::Stop();
  FElemList.clear();
  FCurElem.reset();
  FOriginalElem = nullptr;
  // Ending the editor comes last, after the tool has let go of its element pointers.
  if (FFinishContourEditor)
    EndEditorWith(*this);
}

void TRevetSideSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TContourSubAction::MouseMove(Shift, x, y);
  FCurElem.reset();
  FOriginalElem = nullptr;
  T2DElement* e = FindCurElem();
  // Signs are lists and are not members of the edited contour, so both tests keep the picker on
  // real sides.
  if (e && !e->IsList() && GetEditor()->EditContour()->IndexOf(e) >= 0) {
    bool offered = true;
    if (!FElemList.empty()) {
      // While a cut is open, a side is offered only if one of its ends meets a free end of the
      // cut, since the band has to run on without a gap.
      offered = HasEnds(*e) && (SameEnd(FirstEnd(*e), FCutEnd) || SameEnd(SecondEnd(*e), FCutEnd) ||
                                SameEnd(FirstEnd(*e), FCutStart) || SameEnd(SecondEnd(*e), FCutStart));
      // The search starts at the second side, so the first one can still be offered; clicking it
      // again is caught in ReventElem as a repeat. The list is not empty here, so begin() + 1 is a
      // valid position.
      if (std::find(FElemList.begin() + 1, FElemList.end(), e) != FElemList.end())
        offered = false;
    }
    if (offered) {
      FOriginalElem = e;
      FCurElem = e->MakeCopy();
    }
  }
  DS()->Repaint();
}

void TRevetSideSubAction::Click()
{
  if (FOriginalElem)
    ReventElem(FOriginalElem);
  // Visibility is settled after ReventElem, because that call may open the cut or finish it and
  // empty the list.
  if (FEndCut)
    FEndCut->SetVisible(FButtMaterial && FButtMaterial->SingleCut() && !FElemList.empty());
}

void TRevetSideSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TContourSubAction::AfterDrawModel(Renderer);
  if (FCurElem)
    DrawHighlightElem(*FCurElem);
  for (const T2DElement* e : FElemList)
    DrawHighlightElem(*e);
}

// Adds the band to the side first and validates afterwards: a faulty profile or a side already in
// the cut removes it again as the last entry of the list. Nothing may therefore be appended to
// this list in between. Without a side, a panel editor or a material the call does nothing.
void TRevetSideSubAction::ReventElem(T2DElement* E)
{
  TFurnPanelCustomEditor* editor = PanelEditorOf(*this);
  if (!E || !editor || !FButtMaterial)
    return;
  if (!E->Data)
    E->Data = editor->NewElemData();
  TFurnButtList& butts = ElemData(E)->Butts();
  TFurnButt* butt = butts.Add();
  butt->FrontFace = editor->FrontFaceForButts();
  TRevetSide2DAction::ConvertButt(*butt, *FButtMaterial, editor->Panel(), SettingsCutPresets());
  if (T2DElemList* profile = butt->Profile()) {
    // The check works on a copy, because CheckContour deletes very short elements from the list it
    // is given. No editor is passed to it, so it makes plain notices, which profileWnd turns into
    // errors on the side. The profile must form exactly one closed contour.
    T2DElemList check;
    check.AddList(*profile, true);
    IActionNotificationWindow* wnd = editor->GetNotifyWindow();
    std::unique_ptr<TProfileErrorWindow> profileWnd;
    if (wnd)
      profileWnd = std::make_unique<TProfileErrorWindow>(*wnd, editor, editor->EditContour()->IndexOf(E));
    if (!TContourCheckEditorAction::CheckContour(check, actCloset, 1, 1, profileWnd.get(), nullptr, nullptr)) {
      TDialogs::MsgBox(TranslateFmt("Ошибка в профиле канта %s", FButtMaterial->Edging()));
      butts.Delete(butts.Count() - 1);
      return;
    }
  }
  bool repeat = false;
  if (FButtMaterial->SingleCut()) {
    // A new cut takes the number after the greatest in use: with existing indexes -1, 0 and 3 it
    // gets 4. Later sides of the same cut reuse FCutIndex until FinishCut resets it.
    if (FCutIndex < 0) {
      int greatest = -1;
      for (const TFurnButt* b : editor->AllButts())
        greatest = std::max(greatest, b->CutIndex);
      FCutIndex = greatest + 1;
    }
    butt->CutIndex = FCutIndex;
    if (FEndCut)
      FEndCut->SetEnabled(true);
    // The parameters button stays disabled until FinishCut, so they are not changed from here in
    // the middle of a cut.
    if (FMenuChangePar)
      FMenuChangePar->SetEnabled(false);
    // A circle has no ends to continue from, so it finishes the cut at once.
    if (E->IsCircle() || !HasEnds(*E)) {
      FinishCut();
    } else if (FElemList.empty()) {
      FCutStart = FirstEnd(*E);
      FCutEnd = SecondEnd(*E);
      FElemList.push_back(E);
    } else if (std::find(FElemList.begin(), FElemList.end(), E) != FElemList.end()) {
      repeat = true;
    } else {
      // The end that touches the cut is consumed and the side's other end becomes the new free
      // end. For a cut from (0,0) to (10,0), a side from (10,5) to (10,0) matches by its second
      // end and moves FCutEnd to (10,5). The cut can grow from its start in the same way.
      if (SameEnd(FirstEnd(*E), FCutEnd))
        FCutEnd = SecondEnd(*E);
      else if (SameEnd(SecondEnd(*E), FCutEnd))
        FCutEnd = FirstEnd(*E);
      else if (SameEnd(FirstEnd(*E), FCutStart))
        FCutStart = SecondEnd(*E);
      else if (SameEnd(SecondEnd(*E), FCutStart))
        FCutStart = FirstEnd(*E);
      FElemList.push_back(E);
      // Once the two free ends meet, the cut runs all the way round and no side can extend it.
      if (SameEnd(FCutStart, FCutEnd))
        FinishCut();
    }
  }
  if (repeat) {
    // A repeated side is undone without notifying the editor, so no step is recorded for it.
    butts.Delete(butts.Count() - 1);
  } else {
    editor->ContourDataChanged(true);
    editor->ContourChanged();
  }
  DS()->Repaint();
}

// Ends the open cut without touching the bands already laid; the next single-cut side starts a new
// cut with a fresh index. It also runs when no cut is open, with no further effect.
void TRevetSideSubAction::FinishCut()
{
  FElemList.clear();
  FCutIndex = -1;
  if (FEndCut)
    FEndCut->SetEnabled(false);
  if (FMenuChangePar)
    FMenuChangePar->SetEnabled(true);
}

void TRevetSideSubAction::ReventAll()
{
  TFurnPanelCustomEditor* editor = PanelEditorOf(*this);
  if (!editor)
    return;
  // Answering no keeps the existing bands, and the new ones are added to them.
  if (editor->PanelButtsExists() &&
      TDialogs::MsgDlgYesNo(TranslateText("Удалить заданную облицовку?"), mtConfirmation))
    editor->ClearAllButts();
  TEditedContour* contour = editor->EditContour();
  // Banding records a step, which replaces the elements by nothing: the list stays.
  std::vector<T2DElement*> sides;
  // Sides without element data are passed over. The others are collected before the first is
  // banded, and each goes through ReventElem with its own profile check.
  for (int i = 0; i < contour->Count(); ++i)
    if ((*contour)[i]->Data)
      sides.push_back((*contour)[i]);
  for (T2DElement* e : sides)
    ReventElem(e);
}

// ---- the sign tools ----

void TButtSignSubAction::DropHover()
{
  FCurElem.reset();
  FOriginalElem = nullptr;
}

void TButtSignSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TContourNestedAction::MouseMove(Shift, x, y);
  DropHover();
  // Signs lie beside the sides: they are looked for first, so that a side near the
  // cursor does not hide them.
  TFurnPanelCustomEditor* editor = PanelEditorOf(*this);
  T2DElement* e = editor ? editor->FindSign() : nullptr;
  // Signs are nested lists, so any other element that is found is ignored.
  if (e && e->IsList()) {
    FOriginalElem = e;
    FCurElem = e->MakeCopy();
  }
  DS()->Repaint();
}

void TButtSignSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TContourNestedAction::AfterDrawModel(Renderer);
  if (FCurElem)
    DrawHighlightElem(*FCurElem);
}

void TDeleteSide2DAction::Start()
{
  TButtSignSubAction::Start();
  SetCursor(acPicker);
  GetEditor()->ClearSelection();
  SetHint(TranslateText("Укажите спецзнак облицовки для удаления"));
  if (Params()) {
    FButtonDeleteAll = Params()->AddTextButton(TranslateText("Удалить всю облицовку кромки"));
    FButtonDeleteAll->SetOnChange([this](IDynControl*) { DeleteAll(); });
    // The separate finish button is added only when something other than the editor itself owns
    // this tool.
    if (OwnerAction() != GetEditor()) {
      FFinishBtn = Params()->AddApplyButton(TranslateText("Закончить удаление облицовки"));
      FFinishBtn->SetOnChange([this](IDynControl*) { Finish(); });
    }
  }
}

void TDeleteSide2DAction::Stop()
{
  TButtSignSubAction::Stop();
  DropHover();
  if (FFinishContourEditor)
    EndEditorWith(*this);
}

void TDeleteSide2DAction::Click()
{
  TButtSignSubAction::Click();
  TFurnPanelCustomEditor* editor = PanelEditorOf(*this);
  if (FOriginalElem && editor) {
    // The number is read while the hovered pointer still refers to a current sign; the hover is
    // dropped before the deletion, which can invalidate that pointer.
    const int number = editor->ButtData().IndexOf(FOriginalElem);
    DropHover();
    editor->DeleteButtsByNumbers({number});
    editor->ContourDataChanged(true);
    editor->ContourChanged();
    DS()->Repaint();
    // With the last band gone there is nothing left to pick, so the tool ends by itself.
    if (editor->AllButts().empty())
      Finish();
    return;
  }
  DropHover();
}

void TDeleteSide2DAction::DeleteAll()
{
  TFurnPanelCustomEditor* editor = PanelEditorOf(*this);
  if (!editor || !TDialogs::MsgDlgYesNo(TranslateText("Удалить всю облицовку кромки?"), mtConfirmation))
    return;
  DropHover();
  editor->ClearAllButts();
  editor->ContourDataChanged(true);
  editor->ContourChanged();
  DS()->Repaint();
  // When the outline is read-only and the editor owns the tool directly, the whole editor
  // finishes; otherwise just this tool ends.
  if (editor->ReadOnlyContour() && OwnerAction() == editor)
    editor->Finish();
  else
    Finish();
}

void TDeleteSide2DAction::KeyDown(uint16_t& Key, TShiftState Shift)
{
  TContourEditorAction* editor = GetEditor();
  // In that same setting Escape is meant for the editor, not the tool. Zeroing Key marks it as
  // handled.
  if (Key == vk::Escape && editor && editor->ReadOnlyContour() && OwnerAction() == editor) {
    Key = 0;
    editor->TryToCancel();
    return;
  }
  TButtSignSubAction::KeyDown(Key, Shift);
}

void TChangeSide2DAction::Start()
{
  TButtSignSubAction::Start();
  SetCursor(acPicker);
  GetEditor()->ClearSelection();
  SetHint(TranslateText("Укажите спецзнак замены облицовки кромки"));
  GetEditor()->HideFinishButtons();
  if (Params()) {
    FButtonChange = Params()->AddApplyButton(TranslateText("Закончить"));
    FButtonChange->SetOnChange([this](IDynControl*) { Replace(); });
    FButtonChange->SetVisible(false);
  }
}

void TChangeSide2DAction::Click()
{
  TButtSignSubAction::Click();
  if (FOriginalElem) {
    // A second click on a picked sign unpicks it. FSelectedElems and FSelectedElemsCopies run in
    // parallel, so an entry must be added or erased at the same index in both.
    auto it = std::find(FSelectedElems.begin(), FSelectedElems.end(), FOriginalElem);
    if (it == FSelectedElems.end()) {
      FSelectedElems.push_back(FOriginalElem);
      FSelectedElemsCopies.push_back(FOriginalElem->MakeCopy());
    } else {
      const auto at = it - FSelectedElems.begin();
      FSelectedElems.erase(it);
      FSelectedElemsCopies.erase(FSelectedElemsCopies.begin() + at);
    }
  }
  if (FButtonChange)
    FButtonChange->SetVisible(!FSelectedElems.empty());
  DS()->Repaint();
}

void TChangeSide2DAction::AfterDrawModel(TRenderer* Renderer)
{
  // The drawing of TButtSignSubAction is bypassed because it would paint the hover highlight
  // first; here the highlight goes on top of the picked signs.
  TContourNestedAction::AfterDrawModel(Renderer);
  for (const auto& e : FSelectedElemsCopies)
    DrawSelectedElem(*e);
  if (FCurElem)
    DrawHighlightElem(*FCurElem);
}

void TChangeSide2DAction::KeyDown(uint16_t& Key, TShiftState Shift)
{
  if (Key == vk::Escape) {
    if (TFurnPanelCustomEditor* editor = PanelEditorOf(*this)) {
      Key = 0;
      editor->Cancel();
      return;
    }
  }
  TButtSignSubAction::KeyDown(Key, Shift);
}

std::shared_ptr<IButtMaterialBase> TChangeSide2DAction::PickedMaterials()
{
  auto list = std::make_shared<TTempButtMaterials>();
  TFurnPanelCustomEditor* editor = PanelEditorOf(*this);
  if (!editor)
    return list;
  for (T2DElement* sign : FSelectedElems)
    if (const TFurnButt* b = editor->ButtByNumber(editor->ButtData().IndexOf(sign)))
      list->Add(b->Material, b->Thickness);
  return list;
}

// Old and New are matched by index: a band whose material name is entry 2 of Old takes entry 2 of
// New. A name not found in Old, or an empty entry in New, leaves the band as it is.
void TChangeSide2DAction::Apply(const IButtMaterialBase& Old, const IButtMaterialBase& New)
{
  TFurnPanelCustomEditor* editor = PanelEditorOf(*this);
  if (!editor)
    return;
  // The bands first: replacing renumbers nothing, but the signs are rebuilt after.
  std::vector<TFurnButt*> picked;
  for (T2DElement* sign : FSelectedElems)
    if (TFurnButt* b = editor->ButtByNumber(editor->ButtData().IndexOf(sign)))
      picked.push_back(b);
  const std::vector<TFurnButt*> all = editor->AllButts();
  for (TFurnButt* b : picked) {
    int k = -1;
    for (int i = 0; i < Old.MtCount(); ++i)
      if (Old.GetButtMaterial(i)->Name() == b->Material) {
        k = i;
        break;
      }
    if (k < 0 || !New.GetButtMaterial(k))
      continue;
    const IButtMaterial& mt = *New.GetButtMaterial(k);
    if (b->CutIndex < 0) {
      TFurnPanelCustomEditor::ReplaceButt(mt, *b, editor->Panel());
    } else {
      // The index is copied first because b is itself one of the pieces being replaced. Every band
      // with this index is replaced, picked or not, so a continuous band keeps one material, and
      // the index is written back after each replacement.
      const int cut = b->CutIndex;
      for (TFurnButt* piece : all)
        if (piece->CutIndex == cut) {
          TFurnPanelCustomEditor::ReplaceButt(mt, *piece, editor->Panel());
          piece->CutIndex = cut;
        }
    }
  }
  // The picked pointers refer to the present signs, so they are cleared before the editor is told
  // of the change.
  FSelectedElems.clear();
  FSelectedElemsCopies.clear();
  DropHover();
  editor->ContourDataChanged(true);
  editor->ContourChanged();
}

void TChangeSide2DAction::Replace()
{
  TFurnPanelCustomEditor* editor = PanelEditorOf(*this);
  if (!editor || !editor->Host())
    return;
  // The host asks for the picked materials and hands back the old and new lists through these
  // callbacks, which capture this tool. The editor closes only if the host reports success.
  const bool done = editor->Host()->ReplaceButtMaterials(
      [this](bool) { return PickedMaterials(); },
      [this](const IButtMaterialBase& Old, const IButtMaterialBase& New, bool) { Apply(Old, New); });
  if (done)
    editor->Close();
}

void TButtsOrder2DAction::Start()
{
  TContourNestedAction::Start();
  GetEditor()->ClearSelection();
}

void TButtsOrder2DAction::OnFinishChanged()
{
  TContourNestedAction::OnFinishChanged();
  auto* editor = dynamic_cast<TFurnPanelEditor*>(GetEditor());
  // Changes are reported to the editor only if the host says the order was changed. The tool
  // finishes either way, including when there is no suitable editor or host.
  if (editor && editor->Host() && editor->Host()->ChangeButtsOrder(*editor)) {
    editor->ContourDataChanged(true);
    editor->ContourChanged();
  }
  Finish();
}
