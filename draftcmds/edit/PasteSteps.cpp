/*
 * Shows the selection as a toggled image at the cursor and places a copy at each entered point.
 * TPastePlacement keeps the position, angle and factor of the image on the screen, so both steps
 * erase first, then refresh these values, then call Place and draw again. The base point is read
 * from P3 in both.
 */
#include "draftcmds/edit/PasteSteps.h"

#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/view/ViewDraw.h"
#include "draftcmds/edit/EditSupport.h"
#include "draftcmds/engine/Engine.h"
#include "settings/MainForm.h"

namespace {

// Flips the image and its flag together; Draw and Erase go through it, so repeating either of them
// does nothing.
void Toggle(TPastePlacement& S, const Pnt& Base)
{
  AffinSelected(S.Target, Base, false, S.Scale, S.Fi);
  S.Shown = !S.Shown;
}

void Draw(TPastePlacement& S, const Pnt& Base)
{
  if (!S.Shown)
    Toggle(S, Base);
}

void Erase(TPastePlacement& S, const Pnt& Base)
{
  if (S.Shown)
    Toggle(S, Base);
}

// The base point's marker, on or off (not-xor, like the image).
void Marker(TPastePlacement& S, const Pnt& Base, bool On)
{
  if (S.MarkerShown != On) {
    DrawPntMarker(Base);
    S.MarkerShown = On;
  }
}

double Factor(const TPastePlacement& S)
{
  return S.Koef ? S.Koef->GetValue() : 1;
}

// Panel degrees to radians, so 90 gives pi/2; no field means no turn.
double Turn(const TPastePlacement& S)
{
  return S.Angle ? S.Angle->GetValue() * EditDeg : 0;
}

// The target at the cursor, snapped about the base, and on an entered point one copy.
// True when a copy was placed.
bool Place(TcmCommand& C, TPastePlacement& S, const Pnt& Base)
{
  T2DEditor& ed = C.Engine().Editor2D();
  TEditorContext& c = ed.Context;
  S.Target = c.CursorPnt;
  if (c.Drafting.OrthoOn && !ed.AutoBindingEnabled)
    OrthoSnapPnt(Base, S.Target);
  if (!c.StepClick)
    return false;
  if (TOtkat* undo = TekOtkat())
    ++undo->CountOtkat;
  AffinSelected(S.Target, Base, true, S.Scale, S.Fi);
  return true;
}

} // namespace

void OperPasteOnPointDrawProc(TcmCommand& C, TPastePlacement& S, bool Log)
{
  TEditorContext& c = C.Engine().Editor2D().Context;
  const Pnt base = c.KomPnt[3];
  if (C.CmdFirstRun) {
    for (const auto& f : {S.Angle, S.Koef})
      if (f)
        f->SetEnabled(true);
    S.Fi = Turn(S);
    S.Scale = 1;
    S.Target = c.CursorPnt;
    Marker(S, base, true);
    Draw(S, base);
    C.CmdFirstRun = false;
  }
  // On the first run this takes off the image drawn just above, and the factor of 1 gives way to
  // the field's value.
  Erase(S, base);
  if (!Log) {
    Marker(S, base, false);
    return;
  }
  S.Fi = Turn(S);
  S.Scale = Factor(S);
  Place(C, S, base);
  Marker(S, base, true);
  Draw(S, base);
}

void FragmentPasteNoExecDrawProc(TcmCommand& C, bool FileOpened, TPastePlacement& S, bool Log)
{
  // Returning before the first-run flag is touched leaves the start at the cursor for the first
  // call after the file opens.
  if (!FileOpened)
    return;
  TCommandEngine& E = C.Engine();
  TEditorContext& c = E.Editor2D().Context;
  const Pnt base = c.KomPnt[3];
  Erase(S, base);
  S.Scale = Factor(S);
  S.Fi = Turn(S);
  if (C.CmdFirstRun) {
    S.Target = c.CursorPnt;
    C.CmdFirstRun = false;
  }
  if (!Log)
    return;
  if (c.StepClick)
    if (IMainForm* host = E.Host())
      host->UpdateState();
  Place(C, S, base);
  Draw(S, base);
}
