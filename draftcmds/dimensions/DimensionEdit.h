// The dimension edit command's steps: a picked dimension shows its grips, and dragging
// one of them (an extension-line origin, the dimension line or arc, the text, its
// shelf) or the text dialog rebuilds the dimension's inner list. One change between
// two offers of the grips is one undo step; finishing in the middle of a drag undoes
// it. The dimension parameters used for new dimensions come back when the command
// ends, whatever the text dialog changed.
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "settings/DraftingState.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TCommandEngine;
class TEditorContext;
class TcmRazmEdit;
struct TDimBuilderState;
class TElOtkat;
class TOblBufer;
class TRazmer;

using TDimensionEditStep = void (*)(TcmRazmEdit& C, bool Log);

// The edit of one dimension, owned by the command.
struct TDimensionEdit {
  TDimensionEditStep Step = nullptr;
  void (*Begin)(TcmRazmEdit& C) = nullptr;
  // Up to five grips; Shown of them are offered.
  std::vector<Pnt> Grips;
  int Shown = 0;
  // The parameters the command found, given back when it ends.
  Tparraz SavedParams;
  Tparraz80 SavedDrawParams;
  bool Saved = false;
  // The undo step the current edit opened: finishing mid-drag undoes it.
  TElOtkat* Step0 = nullptr;
  // The inner list's size before the text dialog wrote the new texts.
  int CountBeforeDialog = 0;
  // A one-sided angular dimension: the index of its arc (0 without an extension line).
  int ArcIndex = 1;
  uint16_t StartStyle = 0, EndStyle = 0;
};

// Pick mode 10: on a click, the dimension of the current layer under the cursor (or
// the one the default command handed over) is edited; a click on none finishes.
void PickDimensionToEdit(TcmRazmEdit& C, bool Log);
// Installs the step of the found dimension's kind and subtype; others finish.
void DispatchDimensionEdit(TcmRazmEdit& C);
// The command ends: the saved parameters come back.
void EndDimensionEdit(TcmRazmEdit& C);

// What the kinds' steps share.
namespace DimensionEditing {

TOblBufer* EditedLayer();
TRazmer* EditedDimension();
// The common start of an edit: an undo step holding the dimension as it is, the
// builder state loaded from it, its inner list as the write target.
TRazmer* BeginCommon(TcmRazmEdit& C);
// The grips shown as edit points of the dimension.
void ShowGrips(TcmRazmEdit& C, int Shown);
// The cursor, and the screen cursor, put at P.
void SnapCursor(TcmRazmEdit& C, const Pnt& P);
// The grip nearest to the cursor among the first Count (1-based, the first of equally
// near ones); with PixelLimit only one within 4 pixels, else 0.
int ChooseGrip(TcmRazmEdit& C, int Count, bool PixelLimit);
// The start of every step: the first run, and the undo of a drag the finish cut off.
// False when the step has nothing more to do.
bool Prologue(TcmRazmEdit& C, bool Log);
// What a step works on, read once at its start.
struct TStepState {
  explicit TStepState(TcmRazmEdit& C);
  TEditorContext& c;
  TDimBuilderState& b;
  TCommandEngine& e;
  TDimensionEdit& s;
  std::array<Pnt, 11>& P;
  int Step;
  int Tek;
};
// The end of every step: a completed change offers the grips of the changed dimension.
void Epilogue(TcmRazmEdit& C);
// Paper millimetres in drawing units.
double Mm(double Millimetres);
bool PointEntered();
// The inner elements from From to the end (or up to To, exclusive) are dropped.
void DropInner(TRazmer& D, int From, int To = -1);
// The dimension's first text composed anew from its attributes and its value Zna.
void RecomposeText(const TRazmer& D);
// Text editing (TekCount 7): the dialog routine Apply shows the dialog and starts the
// placement; ShelfCount and AlongCount are the kind's TekCount of those placements.
// On the line, the old texts from TextsFrom go (none for a negative TextsFrom). True
// when the dialog was confirmed.
bool EditText(TcmRazmEdit& C, bool (*Apply)(TcmRazmEdit& C, TRazmer& D), int ShelfCount, int AlongCount,
              int TextsFrom);
// The dimension text dialog of the engine; false when cancelled or none is installed.
bool RunTextDialog(TcmRazmEdit& C, TRazmer& D);
void Repaint(TcmRazmEdit& C);
// The dimension replaced, at its index, by a copy turned by Fi about Base and moved
// so that Base comes to To; gives the copy, whose inner list becomes the write target.
TRazmer* WriteTransformed(TcmRazmEdit& C, double Fi, const Pnt& Base, const Pnt& To);
// The clicks of a text placement: the shelf's start, the shelf's direction and the
// point of a text along the dimension line. The commits drop the inner list from Drop
// on (nothing for a negative Drop) and write the texts.
void ShelfStart(TcmRazmEdit& C, bool Log, uint8_t LeaderMode);
void ShelfDirection(TcmRazmEdit& C, bool Log, uint8_t LeaderMode, int Drop);
void AlongPoint(TcmRazmEdit& C, bool Log, int Drop);
// The copy in the selection buffer drawn so transformed, as a rubber band.
void DrawTransformed(double Fi, const Pnt& Base, const Pnt& To);

} // namespace DimensionEditing

// The steps of the kinds.
void EditLinearDimensionStep(TcmRazmEdit& C, bool Log);
void EditLinearSubtype1Step(TcmRazmEdit& C, bool Log);
void EditLinearSubtype3Step(TcmRazmEdit& C, bool Log);
void EditLinearSubtype4Step(TcmRazmEdit& C, bool Log);
void BeginLinearEdit(TcmRazmEdit& C);
void BeginLinearSubtype1Edit(TcmRazmEdit& C);
void BeginLinearSubtype3Edit(TcmRazmEdit& C);
void BeginLinearSubtype4Edit(TcmRazmEdit& C);
// P snapped onto the vertical or horizontal through Base within 15 degrees.
void OrthoSnapPoint(const Pnt& Base, Pnt& P);

void EditDiameterDimensionStep(TcmRazmEdit& C, bool Log);
void EditRadiusDimensionStep(TcmRazmEdit& C, bool Log);
void BeginDiameterEdit(TcmRazmEdit& C);
void BeginRadiusEdit(TcmRazmEdit& C);

void EditAngularDimensionStep(TcmRazmEdit& C, bool Log);
void EditAngularSubtype1Step(TcmRazmEdit& C, bool Log);
void BeginAngularEdit(TcmRazmEdit& C);
void BeginAngularSubtype1Edit(TcmRazmEdit& C);
// The two extension lines and the arc from the sides, the vertex and the arc point.
void WriteAngularDimensionLines(bool Commit, bool SmallArc);
