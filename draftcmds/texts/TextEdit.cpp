/*
 * Edits texts already in the drawing, either by dragging a grip or through the text dialog.
 * OformTextEditDrawProc is called for each step and chooses the path: DragGrip moves or stretches
 * one text, EditTextBlock rebuilds a whole block, and otherwise clicks collect texts that
 * EditPicked sends to the dialog when the command finishes. The paths share PrmMas[1] as the
 * current element and OblPrimitiv2D as the list of records the dialog works on. Changed texts are
 * replaced at their old index inside an undo step, so a record's address stays valid while the
 * others are handled.
 */
#include "draftcmds/texts/TextEdit.h"

#include "draft2d/base/NumberTexts.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/editor/Selection.h"
#include "draft2d/editor/SnapPoints.h"
#include "draft2d/editor/View2D.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/view/ViewDraw.h"
#include "draft2d/view/ViewSearch.h"
#include "draftcmds/edit/EditSupport.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/engine/Engine.h"
#include "draftcmds/texts/TextLayout.h"
#include "services/Localization.h"
#include "settings/MvrParams.h"

#include <cmath>

namespace {

// Null when the record's element is of another type, so callers test the result before using it.
TText* TextAt(const Primitiv& P)
{
  return dynamic_cast<TText*>(HitElement(P));
}

TBlokTxt* BlockAt(const Primitiv& P)
{
  return dynamic_cast<TBlokTxt*>(HitElement(P));
}

// The width factor a stretch to Cursor gives: the old one for a stretch shorter than
// 0.8 of the height.
double StretchFactor(const StrTxtNew& T, const Pnt& Cursor)
{
  const double d = PntDistance(T.tp, Cursor);
  // Measured at width factor 1, so that d / w is itself the factor: a text 20 wide stretched to a
  // distance of 30 gets 1.5. Only the distance from the start counts, not the direction of the
  // cursor.
  const double w = GetTextWidth(T.FontName, T.Italic, T.txt, T.hsim, 1);
  if (d * Editor().Drafting.MstbTek <= 0.8 * std::abs(T.hsim) || w <= 0)
    return T.sug;
  return d / w;
}

// The rubber outline of the text moved to Start with width factor Factor.
void DrawOutline(const StrTxtNew& T, const Pnt& Start, double Factor)
{
  Pnt c[4] = {Start, Start, Start, Start};
  // An empty text is measured as one blank. The corners are joined in the order 0, 1, 3, 2, as 1
  // and 2 lie opposite each other.
  GetTextGabarit(T.FontName, T.Italic, T.txt.empty() ? std::string(" ") : T.txt, T.nakstr, T.hsim, Factor, Start.xp,
                 Start.yp, 0, c);
  DrawRubberLine(c[0], c[1]);
  DrawRubberLine(c[1], c[3]);
  DrawRubberLine(c[3], c[2]);
  DrawRubberLine(c[2], c[0]);
}

// A full copy of the text's properties; callers change only what the edit affects, and it stays
// usable after the element is deleted from its buffer.
TTextSpec TextRecordOf(const TText& Old)
{
  const StrTxtNew& t = Old.Tte;
  TTextSpec s;
  s.Color = Old.ColorEl;
  s.FontName = t.FontName;
  s.Text = t.txt;
  s.Start = t.tp;
  s.zerk = t.zerk;
  s.gde_tp = t.gde_tp;
  s.WidthFactor = t.sug;
  s.Height = t.hsim;
  s.Angle = t.nakstr;
  s.Italic = t.Italic;
  return s;
}

// Grips 1 and 2 of a stand-alone text: the move and the stretch.
void DragGrip(TcmOformTextEdit& C, bool Log)
{
  TCommandEngine& E = C.Engine();
  T2DEditor& ed = E.Editor2D();
  TEditorContext& c = ed.Context;
  Primitiv& tek = c.PrmMas[1];
  TText* text = TextAt(tek);
  if (!text)
    return;
  const StrTxtNew& t = text->Tte;
  auto outline = [&](const Pnt& At) {
    if (C.Grip == 1)
      DrawOutline(t, {t.tp.xp + At.xp - C.GripPoint.xp, t.tp.yp + At.yp - C.GripPoint.yp}, t.sug);
    else
      DrawOutline(t, t.tp, StretchFactor(t, At));
  };
  if (C.CmdFirstRun) {
    C.CmdFirstRun = false;
    C.GripPoint = c.CursorPnt;
    C.RubberPoint = c.CursorPnt;
    outline(C.RubberPoint);
  }
  // RubberPoint still holds the previous position, so this repeats the last outline before the
  // point moves to the cursor.
  outline(C.RubberPoint);
  if (!Log)
    return;
  C.RubberPoint = c.CursorPnt;
  if (!c.StepClick) {
    outline(C.RubberPoint);
    return;
  }
  TOblBufer* buf = HitBuffer(tek);
  const int index = tek.adres;
  // The new text is described before Delete, while the old element can still be read.
  TTextSpec s = TextRecordOf(*text);
  if (C.Grip == 1)
    s.Start = c.CursorPnt;
  else
    s.WidthFactor = StretchFactor(t, c.CursorPnt);
  TOtkat* undo = TekOtkat();
  if (undo)
    undo->Open();
  // Inserting at the index just freed keeps the text's place in the buffer. Undo is opened before
  // the deletion and gets the address only if the insertion succeeded.
  buf->Delete(index);
  if (InsertText(*buf, index, s) && undo)
    undo->SetAdres(index, index, buf);
  if (undo)
    undo->es = false;
  // The grips belong to the text as it was before the edit.
  ed.Model.ShapeList2D->Cleer();
  C.CmdFinish = true;
}

// Steps back from the anchor of the alignment code along Angle to the start point.
double AlignShare(int Code)
{
  return Code == 1 ? 0.5 : Code == 2 ? 1.0 : 0.0;
}

// The picked texts take the records' new texts and parameters, one undo step each.
void ApplyRecords(T2DEditor& Ed, const TOblPrimitiv& Records)
{
  TEditorContext& c = Ed.Context;
  for (int i = 0; i < Records.Count(); ++i) {
    const Primitiv& r = Records.Items(i);
    TOblBufer* buf = HitBuffer(r);
    const TText* old = TextAt(r);
    if (!buf || !old)
      continue;
    const StrTxtNew o = old->Tte;
    const StrTxtNew& n = r.tt;
    TTextSpec s = TextRecordOf(*old);
    s.Text = n.txt;
    s.gde_tp = n.gde_tp;
    s.WidthFactor = n.sug;
    s.Height = n.hsim;
    s.Angle = n.nakstr;
    s.Italic = n.Italic;
    s.FontName = n.FontName;
    // The start point is recomputed so that the aligned point stays put. A centred text starting
    // at (0, 0) and 10 wide has its anchor at (5, 0); if the new text is 14 wide, it starts at
    // (-2, 0). A left-aligned text has its anchor at the start, so switching it to centre puts its
    // middle there.
    const double oldBack = AlignShare(o.gde_tp) * GetTextWidth(o.FontName, o.Italic, o.txt, o.hsim, o.sug);
    const Pnt anchor{o.tp.xp + std::cos(o.nakstr) * oldBack, o.tp.yp + std::sin(o.nakstr) * oldBack};
    const double newBack = AlignShare(n.gde_tp) * GetTextWidth(n.FontName, n.Italic, n.txt, n.hsim, n.sug);
    s.Start = {anchor.xp - std::cos(n.nakstr) * newBack, anchor.yp - std::sin(n.nakstr) * newBack};
    // The colour changes only when the height crosses 5: from 3.5 to 7 it becomes LineColors[1],
    // from 7 to 3.5 LineColors[2], while from 3.5 to 5 the text keeps its own.
    if ((o.hsim <= 5) != (n.hsim <= 5))
      s.Color = c.Drafting.LineColors[n.hsim > 5 ? 1 : 2];
    TOtkat* undo = TekOtkat();
    if (undo)
      undo->Open();
    buf->Delete(r.adres);
    if (InsertText(*buf, r.adres, s) && undo)
      undo->SetAdres(r.adres, r.adres, buf);
    if (undo)
      undo->es = false;
  }
}

// Step 5: the picked texts in the dialog once the command is finished.
void EditPicked(TcmOformTextEdit& C)
{
  TCommandEngine& E = C.Engine();
  T2DEditor& ed = E.Editor2D();
  TOblPrimitiv& picked = ed.Model.OblPrimitiv2D;
  // The draw procedure ends here on ordinary calls too, so nothing happens until the command is
  // finished, not cancelled, and has something picked.
  if (!C.CmdFinish || C.CmdCancel || picked.Count() == 0)
    return;
  const bool ok = E.TextDialog && E.TextDialog(C, TranslateText("Редактирование текста"));
  if (ok)
    ApplyRecords(ed, picked);
  // Emptied after a refused dialog as well; a further call then stops at the count test above.
  picked.AllClear();
  UnZaswetView(ed);
  RepaintChild2D(ed);
  C.CmdFinish = true;
}

} // namespace

// Lists the block's texts as records, lets the dialog change them, then empties the block and
// builds it again in the same object. Equal Tp and tk skip the width test; otherwise, at scale 1,
// a block 4 wide with texts 5 high is refused.
void EditTextBlock(TcmOformTextEdit& C)
{
  TCommandEngine& E = C.Engine();
  T2DEditor& ed = E.Editor2D();
  TEditorContext& c = ed.Context;
  TOblPrimitiv& records = ed.Model.OblPrimitiv2D;
  const Primitiv tek = c.PrmMas[1];
  // Set first, so that every return below also ends the command.
  C.CmdFinish = true;
  TBlokTxt* block = BlockAt(tek);
  TOblBufer* buf = HitBuffer(tek);
  TMvrParams* params = MvrParams();
  if (!block || !buf) {
    records.AllClear();
    return;
  }
  records.AllClear();
  const TOblBufer& inner = *block->Structur;
  for (int i = 0; i < inner.Count(); ++i) {
    const TText* t = dynamic_cast<const TText*>(inner.Items(i));
    if (!t)
      continue;
    Primitiv r;
    r.npr = ElemText;
    r.ColorPr = t->ColorEl;
    r.OblAdres = block->Structur.get();
    // The index within the block's own buffer; it differs from the record's number once an element
    // that is no text has been skipped.
    r.adres = i;
    // The dialog looks at the first record's ins to decide whether lines may be added or removed.
    r.ins = records.Count() == 0 ? ElemTextBlock : 0;
    r.tt = t->Tte;
    records.Add(r);
  }
  // The dialog shows the step from the settings and writes it back there, so the block's own step
  // must go in first and is picked up from t.Step afterwards.
  if (params)
    params->Text().Step = block->step;
  const bool ok = records.Count() > 0 && E.TextDialog && E.TextDialog(C, TranslateText("Редактирование текстового блока"));
  if (!ok || records.Count() == 0) {
    records.AllClear();
    return;
  }
  ZaswetPrimitiv(tek, true, false);
  // Stands in when there are no settings, so the code below can read and write t either way.
  TMvrParamsText fallback;
  TMvrParamsText& t = params ? params->Text() : fallback;
  if (t.Step == 0)
    t.Step = block->step;
  const StrTxtNew& first = records.Items(0).tt;
  // A block narrower than its text height would lose its lines to a rebuild that
  // refuses: it is refused before anything changes.
  if (!PntEqual(block->Tp, block->tk) && PntDistance(block->Tp, block->tk) * c.Drafting.MstbTek <= first.hsim) {
    records.AllClear();
    TDialogs2D::MsgDlg(TextBlockTooNarrowMessage());
    return;
  }
  TTextBlockParams p;
  for (int i = 0; i < records.Count(); ++i)
    p.Lines.push_back(records.Items(i).tt.txt);
  // The block's parameters also become the current text settings.
  t.FontName = first.FontName;
  t.HSimStr = first.hsim;
  t.Italic = first.Italic;
  t.Suzhenie = first.sug;
  t.UgolNaklon = first.nakstr;
  t.Napravlen = first.gde_tp;
  p.Italic = first.Italic;
  p.WidthFactor = first.sug;
  p.Angle = first.nakstr;
  p.Height = first.hsim;
  p.Step = t.Step;
  // Both points are copied into p before the block is emptied, as the rebuild needs them.
  p.EndPoint = block->tk;
  p.StartPoint = block->Tp;
  if (TOtkat* undo = TekOtkat()) {
    undo->Open();
    // Must come before the block is emptied, while it still holds the old lines.
    undo->AddElOblC(buf, tek.adres, *block, true);
    undo->es = false;
  }
  block->Delete();
  block->Structur->AllClear();
  BuildTextBlock(ed.Context, block, nullptr, p);
  records.AllClear();
  RepaintChild2D(ed);
}

void OformTextEditDrawProc(TcmOformTextEdit& C, bool Log)
{
  TCommandEngine& E = C.Engine();
  T2DEditor& ed = E.Editor2D();
  TEditorContext& c = ed.Context;
  // A repaint replays the step: it must not open a dialog again.
  if (c.DialogActive)
    return;
  Primitiv& tek = c.PrmMas[1];
  TShapeList& grips = *ed.Model.ShapeList2D;
  TOblPrimitiv& picked = ed.Model.OblPrimitiv2D;
  bool pickAgain = true;
  if (grips.Count() > 0 && tek.ins == 0 && tek.npr == ElemText) {
    // The grip is taken over on the first run only; later calls go on with the one stored in
    // C.Grip.
    if (C.CmdFirstRun && C.Grip == 0)
      C.Grip = grips.nom;
    // Grip 3 opens the dialog for this one text: with it picked and the command marked finished,
    // control falls through to EditPicked below.
    if (C.Grip == 3) {
      picked.AllClear();
      picked.Add(tek);
      grips.Cleer();
      C.CmdFinish = true;
      pickAgain = false; // the grip's click was the pick
    } else if (C.Grip == 1 || C.Grip == 2) {
      DragGrip(C, Log);
      return;
    }
  } else if (grips.Count() > 0 && tek.ins == ElemTextBlock) {
    // Only grip 1 of a block starts an edit; with any other the step ends here.
    if (grips.nom == 1) {
      picked.AllClear();
      picked.Add(tek);
      grips.Cleer();
      EditTextBlock(C);
    }
    return;
  }
  if (pickAgain && Log && c.StepClick && !C.CmdFinish) {
    // Texts (framed ones entered) and the structures whose texts are their own.
    Primitiv hit, owner;
    FindPrmTek(MakeElemTypes({ElemText}), c.CursorPnt, false, hit);
    FindPrmTek(MakeElemTypes({ElemTextBlock, ElemDimension, ElemSign}), c.CursorPnt, false, owner);
    // The nearer hit wins: a text at distance 3 gives way to a block at distance 1. An npr of 0
    // means nothing was found.
    if (owner.npr != 0 && (hit.npr == 0 || owner.MIN < hit.MIN))
      hit = owner;
    // ins catches a text lying inside a sign or dimension, npr the structure itself.
    if (hit.npr == 0 || hit.ins == ElemSign || hit.ins == ElemDimension || hit.npr == ElemSign ||
        hit.npr == ElemDimension)
      return;
    const bool isBlock = hit.ins == ElemTextBlock;
    // CountSpl counts the single texts picked so far, and a block cannot join them.
    if (isBlock && E.CountSpl > 0) {
      C.Error(TranslateText("Текстовый блок редактируется отдельно от других текстов"));
      return;
    }
    // A second click on a picked text takes it out again; once the count is back at 0 a block may
    // be chosen.
    if (picked.FindEl(hit) >= 0) {
      picked.Del(hit);
      ZaswetPrimitiv(hit, false, false);
      if (!isBlock && E.CountSpl > 0)
        --E.CountSpl;
    } else {
      ZaswetPrimitiv(hit, isBlock, true);
      picked.Add(hit);
      if (isBlock) {
        // tek refers to PrmMas[1], which is where EditTextBlock looks for its block.
        tek = hit;
        EditTextBlock(C);
        return;
      }
      ++E.CountSpl;
    }
  }
  EditPicked(C);
}
