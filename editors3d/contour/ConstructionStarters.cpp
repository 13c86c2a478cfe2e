// The starters of the construction and transform tools.
#include "editors3d/contour/ContourEditor.h"

#include "editors3d/contour/AuxLines.h"
#include "editors3d/contour/ChamferTool.h"
#include "editors3d/contour/CopyTools.h"
#include "editors3d/contour/PolylineTools.h"
#include "editors3d/contour/SmallTools.h"
#include "editors3d/contour/TangentTools.h"
#include "editors3d/contour/TransformTools.h"

// These starters hand over no settings: each names the tool's class and drops the pointer that
// RunSubAction returns. A new tool needs its header included above, because the template needs the
// complete class.
void TContourEditorAction::AddAux() { RunSubAction<TAuxiliarySubAction>(); }
void TContourEditorAction::DeleteAuxiliary() { RunSubAction<TDeleteAuxiliarySubAction>(); }
void TContourEditorAction::Measure2DRadius() { RunSubAction<TMeasure2DRadiusSubAction>(); }
void TContourEditorAction::SetupLCS() { RunSubAction<TSetupLCSAction2D>(); }
void TContourEditorAction::AddSequence() { RunSubAction<TAddSequenceSubAction>(); }
void TContourEditorAction::AddPolygon() { RunSubAction<TAddPolygonSubAction>(); }
void TContourEditorAction::AddPerpendicular() { RunSubAction<TAddPerpendicularSubAction>(); }
void TContourEditorAction::AddTangent1Circle() { RunSubAction<TAddTangent1CircleSubAction>(); }
void TContourEditorAction::AddTangentTwoCircle() { RunSubAction<TAddTangentTwoCircleSubAction>(); }
void TContourEditorAction::AddFlatFace() { RunSubAction<TFlatFaceSubAction>(); }
void TContourEditorAction::MoveSelection() { RunSubAction<TMoveSubAction>(); }
void TContourEditorAction::RotateSelection() { RunSubAction<TRotateSubAction>(); }
void TContourEditorAction::SymmetrySelection() { RunSubAction<TSymmetrySubAction>(); }
void TContourEditorAction::CopyPoint() { RunSubAction<TCopyByPoints>(); }
void TContourEditorAction::CopyLine() { RunSubAction<TCopyAlongLine>(); }
void TContourEditorAction::CopyCircle() { RunSubAction<TCopyAlongCircle>(); }
void TContourEditorAction::CopyGrid() { RunSubAction<TCopyAlongGrid>(); }

// Unlike the starters above, this one has to configure its tool. Whatever Callback captures by
// reference must live for as long as the tool may call it.
void TContourEditorAction::CopyToClipboard(const std::function<void(T2DElemList& List)>& Callback, bool Cut)
{
  // The tool is already launched when the two setters run, so code that runs inside RunSubAction
  // cannot yet see the callback or the cut mode.
  auto* tool = RunSubAction<TCopySubAction>();
  tool->SetOnCopy(Callback);
  tool->SetCutMode(Cut);
}
