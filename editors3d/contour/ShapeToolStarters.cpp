// The editor's starters of the shape and cutting tools.
#include "editors3d/contour/ContourEditor.h"
#include "editors3d/contour/RectTool.h"

void TContourEditorAction::AddRect() { RunSubAction<TAddRectSubAction>(); }
