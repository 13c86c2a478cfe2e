/*
 * Holds the working state of the title-block dialog and turns it into drawing elements when the
 * dialog closes. Activate fills the controls from the sheet and the document's stamp list and
 * takes a backup; cell edits then go straight into that shared list, so Cancel has to copy the
 * backup over it. OK and Delete remove the old block inside one undo step, and OK draws a new one
 * from the controls and the list. The parts-list mode skips all drawing and only sets values in
 * the list.
 */
#include "draftcmds/titleblock/TitleBlockEditor.h"

#include "draftcmds/texts/TextLayout.h"
#include "draftcmds/titleblock/TitleBlockDraw.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "services/Localization.h"

#include <algorithm>

namespace {

// Makes the sheet view current until the scope ends.
class TSheetViewScope {
public:
  // FView takes the current view in the initialiser list, before the body switches to view 0. The
  // destructor restores it on each way out of the scope, early returns and exceptions included.
  explicit TSheetViewScope(TOblOkn& Doc) : FDoc(Doc), FView(Doc.Vtekwid) { Doc.SetTekwid(0); }
  ~TSheetViewScope() { FDoc.SetTekwid(FView); }
  TSheetViewScope(const TSheetViewScope&) = delete;
  TSheetViewScope& operator=(const TSheetViewScope&) = delete;

private:
  TOblOkn& FDoc;
  int FView;
};

// Gives the first match in layer order. Both the element code and the dynamic type must fit, so an
// element with the right code but another class is passed over.
template <class T>
T* FindIn(const TOblOkn& Doc, uint8_t Code)
{
  TOblBufer* l = SheetStampLayer(Doc);
  if (!l)
    return nullptr;
  for (int i = 0; i < l->Count(); ++i)
    if (l->Items(i)->nom == Code)
      if (T* t = dynamic_cast<T*>(l->Items(i)))
        return t;
  return nullptr;
}

// Deletes the elements of Layer at the indices, recorded in the open undo step.
void DeleteElements(TOblBufer& Layer, std::vector<const TElement*> Elements)
{
  // Runs backwards because a deletion shifts the later elements down; the indices still to be
  // visited stay valid. Elements are matched by address, so a null entry in the list matches
  // nothing.
  for (int i = Layer.Count() - 1; i >= 0; --i)
    if (std::find(Elements.begin(), Elements.end(), Layer.Items(i)) != Elements.end())
      Layer.Delete(i);
}

// Throws instead of giving null, which lets the constructor's initialiser list use the result at
// once.
TOblOkn& CurrentDoc(const TEditorContext& Context)
{
  if (!Context.Model)
    throw EDraft2DError("No 2D drafting model is attached to the editor");
  TOblOkn* d = Context.Model->OknTek;
  if (!d)
    throw EDraft2DError("The title-block editor needs a current drawing");
  return *d;
}

} // namespace

TOblBufer* SheetStampLayer(const TOblOkn& Doc)
{
  if (Doc.Count() < 1 || Doc.Items(0)->Count() < 2)
    return nullptr;
  return Doc.Items(0)->Items(1);
}

TStamp* FindSheetStamp(const TOblOkn& Doc)
{
  return FindIn<TStamp>(Doc, ElemStamp);
}

TTextrb* FindSheetTechText(const TOblOkn& Doc)
{
  return FindIn<TTextrb>(Doc, ElemFramedText);
}

std::vector<std::string> TechTextLines(const TTextrb& T, double* FirstHeight)
{
  std::vector<std::string> lines;
  for (int i = 0; i < T.Structur->Count(); ++i)
    if (const StrTxtNew* t = T.Structur->Items(i)->TextLine()) {
      // Tested before the push, so only the first text line sets the height. Without text lines
      // the caller's value stays as it was.
      if (lines.empty() && FirstHeight)
        *FirstHeight = t->hsim;
      lines.push_back(t->txt);
    }
  return lines;
}

std::vector<std::string> StampFormatNames()
{
  // The position in this list is the format number kept in Nomf: "А4" is 4, the value that
  // SheetChanged and Close compare with.
  return {"А0", "А1", "А2", "А3", "А4"};
}

std::vector<std::string> RoughnessTexts()
{
  return {"100", "50", "25", "12,5", "6,3", "3,2", "1,6", "0,8", "0,4", "0,2", "0,05", "0,025", "0,012"};
}

// The initialiser of FList reads FDoc, so FDoc must stay declared before it. The list belongs to
// the document and is only borrowed here; the placing function holds Context by reference, so
// Context must outlive the editor.
TTitleBlockEditor::TTitleBlockEditor(TEditorContext& Context, bool Parts, bool FromTechRequirements)
    : PlaceTechText([&Context](const std::vector<std::string>& Lines, double Height, std::string& Error) {
        return PlaceSheetText(Context, Lines, Height, Error);
      }),
      FContext(Context), FParts(Parts), FFromTT(FromTechRequirements), FDoc(&CurrentDoc(Context)),
      FList(FDoc->ListStampOkn.get())
{
  TEditorScope scope(FContext);
  // Remembered here so that the caption tells editing from creating by the state at construction,
  // whatever happens to the sheet later.
  FHadStamp = FindSheetStamp(*FDoc) != nullptr;
  if (FParts) {
    FList->NomerStamp = 3;
    FList->InitSt(3);
    FList->SetNom(TListStamp::StampName(3));
  } else {
    RoughnessKind = 0;
    AuxiliaryColumns = FList->wsp_graf;
  }
}

std::string TTitleBlockEditor::Caption() const
{
  if (FParts)
    return TranslateText("Формирование основной надписи спецификации");
  return TranslateText(FHadStamp ? "Редактирование основной надписи" : "Формирование основной надписи");
}

// Turns cells without a caption into entry cells, since CellAt passes over cells with fics set. It
// runs after InitSt in both Activate and FormChanged.
void TTitleBlockEditor::OpenCaptionlessCells()
{
  for (auto& c : FList->Cells)
    if (c->fics_txt.empty()) {
      c->s[0].clear();
      c->fics = false;
    }
}

void TTitleBlockEditor::Activate()
{
  TEditorScope scope(FContext);
  Multiplicity = std::clamp<int>(FList->Kratf, 1, 9);
  Vertical = FList->Orienf != 0;
  const TStamp* stamp = FindSheetStamp(*FDoc);
  FDeleteVisible = !FParts && stamp && !FFromTT;
  if (!stamp) {
    // Form indices count from 0 and stamp numbers from 1, so index 2 stands for stamp 3, the
    // parts-list form.
    FormIndex = FParts ? 2 : 0;
    FormatIndex = 1;
    // The cells follow the proposed form, or OK would draw one form's grid around
    // another form's cells (a sheet whose title block was deleted keeps its list).
    if (FList->ims != TListStamp::StampName(FormIndex + 1))
      FList->InitSt(FormIndex + 1);
    FList->NomerStamp = FParts ? 3 : 1;
  } else {
    // List values outside the controls' ranges are clamped: a NomerStamp of 0 gives form index 0,
    // and 7 gives 3.
    FormIndex = std::clamp(FList->NomerStamp - 1, 0, 3);
    FormatIndex = std::clamp<int>(FList->Nomf, 0, 4);
    const TOblBufer& in = *stamp->Structur;
    // Only the last element is examined, which relies on Close drawing the roughness sign after
    // the rest of the block.
    if (in.Count() > 0)
      if (const auto* sign = dynamic_cast<const TSpecznak*>(in.Items(in.Count() - 1))) {
        const int n = sign->nomspc;
        // Accepts numbers with and without the base: 43 gives kind 3, 3 also gives 3, and 50 gives
        // 0, no sign.
        RoughnessKind = n > RoughnessSignBase && n <= RoughnessSignBase + 6 ? n - RoughnessSignBase
                        : n >= 1 && n <= 6                                 ? n
                                                                           : 0;
        for (int i = 0; i < sign->Structur->Count(); ++i)
          if (const StrTxtNew* t = sign->Structur->Items(i)->TextLine())
            RoughnessText = t->txt;
      }
  }
  AuxiliaryColumns = FList->wsp_graf;
  OpenCaptionlessCells();
  // Taken after the form and the cells are settled, so Cancel returns to the list as it stands at
  // this point.
  FBackup = std::make_unique<TListStamp>(1);
  CopyListStamp(*FList, *FBackup);
}

int TTitleBlockEditor::CellAt(double X, double Y) const
{
  for (size_t i = 0; i < FList->Cells.size(); ++i) {
    const TMasStamp& c = *FList->Cells[i];
    // Strict comparisons keep borders out: in a cell with GTop 10 and GBottom 20, Y = 15 hits and
    // Y = 10 does not. GTop is the smaller limit.
    if (!c.fics && c.GLeft < X && X < c.GRight && c.GTop < Y && Y < c.GBottom)
      return int(i);
  }
  return -1;
}

void TTitleBlockEditor::Click(double X, double Y)
{
  if (FEdited >= 0)
    Commit();
  FEdited = CellAt(X, Y);
  if (FEdited >= 0)
    Edits = FList->Cells[size_t(FEdited)]->s;
}

int TTitleBlockEditor::EditLines() const
{
  if (FEdited < 0)
    return 0;
  return std::clamp<int>(FList->Cells[size_t(FEdited)]->kol_str, 1, 3);
}

void TTitleBlockEditor::EditsChanged()
{
  if (FEdited < 0)
    return;
  // Only as many lines as the cell has are written; for a one-line cell the second and third edits
  // never reach the list.
  TMasStamp& c = *FList->Cells[size_t(FEdited)];
  c.s[0] = Edits[0];
  if (c.kol_str > 1)
    c.s[1] = Edits[1];
  if (c.kol_str > 2)
    c.s[2] = Edits[2];
}

void TTitleBlockEditor::Commit()
{
  // Must come before FEdited is reset, because EditsChanged does nothing without an edited cell.
  EditsChanged();
  Edits = {};
  FEdited = -1;
}

void TTitleBlockEditor::TakeStoredTexts(const std::array<std::string, 3>& Texts, bool Chosen)
{
  if (FEdited < 0)
    return;
  Edits = Texts;
  EditsChanged();
  if (Chosen)
    Commit();
}

void TTitleBlockEditor::FormChanged(int Index)
{
  TEditorScope scope(FContext);
  // The open edit is committed while its cell index still belongs to the old form's cells.
  if (FEdited >= 0)
    Commit();
  FormIndex = std::clamp(Index, 0, 3);
  // Choosing the form already in the list leaves its cells and their texts alone.
  if (TListStamp::StampName(FormIndex + 1) == FList->ims)
    return;
  FList->InitSt(FormIndex + 1);
  OpenCaptionlessCells();
}

void TTitleBlockEditor::SheetChanged()
{
  if (FormatIndex == 4 && Multiplicity == 1 && !Vertical)
    Vertical = true;
}

void TTitleBlockEditor::RoughnessButton(int Tag, bool Down)
{
  RoughnessKind = Down ? Tag : 0;
}

void TTitleBlockEditor::Close(TStampClose How)
{
  TEditorScope scope(FContext);
  // Parts-list mode leaves here whichever button was pressed: the list gets format index 4,
  // multiplicity 1 and vertical orientation, and the sheet is not touched.
  if (FParts) {
    FList->Nomf = 4;
    FList->wsp_graf = false;
    FList->Kratf = 1;
    FList->Orienf = 1;
    return;
  }
  TOblOkn& doc = *FDoc;
  if (How == TStampClose::Cancel) {
    if (FBackup)
      CopyListStamp(*FBackup, *FList);
    FBackup.reset();
    return;
  }
  FBackup.reset();
  TSheetViewScope sheetView(doc);
  TOblBufer* layer = SheetStampLayer(doc);
  if (!layer)
    return;
  TStamp* old = FindSheetStamp(doc);
  TTextrb* tech = FindSheetTechText(doc);
  TOtkat& undo = *doc.OblOtkat;
  undo.Open();
  std::vector<std::string> techLines;
  double techHeight = 5;
  // The lines are read before the framed text is deleted below. Without an old title block the
  // framed text is neither read nor removed.
  if (old && tech)
    techLines = TechTextLines(*tech, &techHeight);
  // Only what the title block placed goes: the user's own drawing on the layer stays.
  if (old)
    DeleteElements(*layer, {old, tech});
  undo.es = false;
  if (How == TStampClose::Delete)
    return;

  TListStamp& l = *FList;
  l.SetNom(TListStamp::StampName(FormIndex + 1));
  l.Nomf = uint8_t(FormatIndex);
  l.wsp_graf = AuxiliaryColumns;
  l.Kratf = uint8_t(Multiplicity);
  l.Orienf = Vertical ? 1 : 0;
  FContext.StampOrientation = l.Orienf;
  // Counted after the deletions, so it is the index of the first element added by the drawing
  // below.
  const int first = layer->Count();
  {
    // The inner block ends the life of made before the layer is counted again for the undo range.
    TNewStructure<TStamp> made =
        NewStamp(*layer, TStampFormat{l.Nomf, l.Kratf, l.Orienf, l.wsp_graf});
    const double W = made.Made().Width, H = made.Made().Height;
    DrawShtamp(FContext, l, H, W);
    // A vertical sheet of a format before А4 gets the sign 14 mm further left: with W = 297 it is
    // placed for a width of 283.
    if (RoughnessKind != 0)
      DrawRoughnessSign(FContext, RoughnessKind, RoughnessText, H, l.Orienf == 1 && l.Nomf < 4 ? W - 14 : W);
  }
  undo.SetAdres(first, layer->Count() - 1, layer);
  if (!techLines.empty() && PlaceTechText) {
    std::string error;
    PlaceTechText(techLines, techHeight, error);
  }
}
