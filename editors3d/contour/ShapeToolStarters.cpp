// The editor's starters of the shape and cutting tools.
#include "editors3d/contour/ContourEditor.h"
#include "editors3d/contour/CutByElemTools.h"
#include "editors3d/contour/CutPartTools.h"
#include "editors3d/contour/DivideTool.h"
#include "editors3d/contour/EllipseTool.h"
#include "editors3d/contour/EquidistantTool.h"
#include "editors3d/contour/FilletTool.h"
#include "editors3d/contour/RectTool.h"
#include "editors3d/contour/TangentArcTool.h"

// Binds editor commands to tool classes: each method hands one class to RunSubAction as its
// template argument and does nothing else, so the stages and state of a tool belong to its own
// class.
void TContourEditorAction::AddRect() { RunSubAction<TAddRectSubAction>(); }
void TContourEditorAction::CutElemAuto() { RunSubAction<TCutElemSubAction>(); }
void TContourEditorAction::CutElem2Points() { RunSubAction<TCutElem2Points>(); }
void TContourEditorAction::CutElemNParts() { RunSubAction<TCutElemNPartsSubAction>(); }
// Differs by one letter from CutElemByElem below, which starts another class; check the template
// argument when changing either.
void TContourEditorAction::CutElemsByElem() { RunSubAction<TCutElemsByElemSubAction>(); }
void TContourEditorAction::CutElemByElem() { RunSubAction<TCutElemByElemSubAction>(); }
void TContourEditorAction::AddRoundingPoint() { RunSubAction<TRoundingPointMavSubAction>(); }
void TContourEditorAction::AddRounding() { RunSubAction<TRoundingSubAction>(); }
void TContourEditorAction::Equidistant() { RunSubAction<TEquidistantSubAction>(); }
// The class started here is the arcs one, so changes to this command's behaviour belong in
// TAddEllipseArcsSubAction.
void TContourEditorAction::AddEllipse() { RunSubAction<TAddEllipseArcsSubAction>(); }
