// The placing steps of the paste commands: copies of OblSelect, moved from its base
// point P3 to each entered point, turned by the Angle field and scaled by the Koef
// field. Weak, so that the transform steps' own definitions, where a build has them,
// take their place.
#include "draftcmds/engine/PasteCommands.h"

#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/view/ViewDraw.h"
#include "draft2d/widgets/Editor2D.h"
#include "draftcmds/engine/Engine.h"
#include "widgets/ChildForm.h"

#include <numbers>

namespace {

constexpr double Deg = std::numbers::pi / 180;

double FieldValue(const std::shared_ptr<IDynFloat>& F, double Default) { return F ? F->GetValue() : Default; }

void Snap(const T2DEditor& Ed, const Pnt& Base, Pnt& P)
{
  if (Ed.Context.Drafting.OrthoOn && !Ed.AutoBindingEnabled)
    OrthoSnapPnt(Base, P);
}

// One committed copy as one undo group.
void CommitCopy(const Pnt& Target, const Pnt& Base, double Koef, double Fi)
{
  if (TOtkat* undo = TekOtkat()) {
    undo->Open();
    ++undo->CountOtkat;
  }
  AffinSelected(Target, Base, true, Koef, Fi);
}

} // namespace

__attribute__((weak)) void OperPasteOnPointDrawProc(TcmOperPasteOnPoint& C, bool Log)
{
  T2DEditor& ed = C.Engine().Editor2D();
  TEditorContext& c = ed.Context;
  std::array<Pnt, 11>& P = c.KomPnt;
  // P4 is the target of the image on the screen.
  const auto preview = [&] {
    AffinSelected(P[4], P[3], false, FieldValue(C.Koef, 1), FieldValue(C.Angle, 0) * Deg);
  };
  if (C.CmdFirstRun) {
    for (const auto& f : {C.Angle, C.Koef})
      if (f)
        f->SetEnabled(true);
    P[4] = c.CursorPnt;
    DrawPntMarker(P[3]);
    preview();
    C.CmdFirstRun = false;
  }
  preview();
  if (!Log) {
    DrawPntMarker(P[3]);
    return;
  }
  P[4] = c.CursorPnt;
  Snap(ed, P[3], P[4]);
  if (c.StepClick)
    CommitCopy(P[4], P[3], FieldValue(C.Koef, 1), FieldValue(C.Angle, 0) * Deg);
  preview();
}

__attribute__((weak)) void FragmentPasteNoExecDrawProc(TscmFragmentPasteNoExec& C, bool Log)
{
  TCommandEngine& E = C.Engine();
  T2DEditor& ed = E.Editor2D();
  TEditorContext& c = ed.Context;
  std::array<Pnt, 11>& P = c.KomPnt;
  const double koef = FieldValue(C.Koef, 1);
  const double fi = FieldValue(C.Angle, 0) * Deg;
  const auto preview = [&] { AffinSelected(P[4], P[3], false, koef, fi); };
  if (C.CmdFirstRun) {
    P[4] = c.CursorPnt;
    preview();
    C.CmdFirstRun = false;
  }
  preview();
  if (!Log)
    return;
  P[4] = c.CursorPnt;
  Snap(ed, P[3], P[4]);
  if (c.StepClick) {
    if (IMainForm* host = E.Host())
      host->UpdateControls();
    CommitCopy(P[4], P[3], koef, fi);
  }
  preview();
}
