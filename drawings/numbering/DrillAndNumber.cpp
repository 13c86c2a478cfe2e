/*
 * Runs two optional stages in a fixed order, because the numbering hashes objects with the holes
 * that the drilling has just made. Both stages report to the same progress callback.
 */
#include "drawings/numbering/DrillAndNumber.h"

#include "furniture/Holes.h"
#include "kernel3d/Model3D.h"
#include "settings/MvrParams.h"

bool DrillAndNumber(const TDrillAndNumberStep& Step)
{
  if (Step.Drill && Step.Drilling) {
    THoleDrilling& drilling = *Step.Drilling;
    // The drilling outlives this block, so the destructor drops the callback even when DrillHoles
    // throws.
    struct TDetach {
      THoleDrilling& D;
      ~TDetach() { D.OnProgress = nullptr; }
    } detach{drilling};
    drilling.OnProgress = Step.OnProgress;
    drilling.DrillHoles();
    if (Step.Drilled)
      Step.Drilled();
  }
  // With numbering switched off or no model the step still counts as done.
  if (!Step.Number || !Step.Model)
    return true;
  HashNumbering::TAutoPositionMaker numbering(Step.Drilling);
  HashNumbering::TObjectVector objects;
  HashNumbering::TAutoPositionMaker::FillArrangeListFromObjectList(Step.Model, objects);
  if (Step.OnProgress)
    numbering.SetOnProgress(Step.OnProgress);
  numbering.SetOptions(Step.Options);
  numbering.SetArrangeMode(Step.Mode);
  numbering.SetCheckForWrongArtPos(true);
  numbering.SetOutput(Step.Findings);
  return numbering.Arrange(objects, Step.Undo);
}

TFurnPositionOptions SettingsPositionOptions()
{
  if (TMvrParams* settings = MvrParams())
    return settings->FurnPositions();
  return {};
}
