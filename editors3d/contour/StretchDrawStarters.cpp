// The starters of the stretching tools, the paste tool and the circle and arc tools.
#include "editors3d/contour/ContourEditor.h"

#include "editors3d/contour/ArcTool.h"
#include "editors3d/contour/CircleTool.h"
#include "editors3d/contour/ElasticThreads.h"
#include "editors3d/contour/PasteTool.h"

void TContourEditorAction::ElasticMove() { RunSubAction<TElasticMoveSubAction>(); }
void TContourEditorAction::ElasticThread() { RunSubAction<TElasticThreadSubAction>(); }
void TContourEditorAction::AngleElasticThread() { RunSubAction<TAngleElasticThreadSubAction>(); }
void TContourEditorAction::AddCircle() { RunSubAction<TAddCircleSubAction>(); }
void TContourEditorAction::AddArc() { RunSubAction<TAddArcSubAction>(); }

void TContourEditorAction::PasteFromClipboard(const T2DElemList& Contour)
{
  // SetPasteContour is called on the tool that RunSubAction returns, so this line relies on a
  // non-null result. The tool has already been through RunSubAction by the time it receives the
  // contour, and its start-up cannot depend on having one.
  RunSubAction<TPasteSubAction>()->SetPasteContour(Contour);
}
