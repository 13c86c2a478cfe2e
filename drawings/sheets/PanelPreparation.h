// Getting a panel ready for its part drawing, once, before any view is laid out: the
// master contour drawer gets the outlines with and without edge bands, the bands, the
// holes (duplicates and opposed halves merged, then in the panel's own coordinates),
// the grooves, the facings, the front side, the orientation and the number of contour
// views; the views actually drawn are then filled from the master.
#pragma once

#include "drawings/drawers/ContourDrawers.h"
#include "drawings/drawers/DrawingCalc.h"
#include "drawings/settings/DrawingMode.h"
#include "drawings/drawers/DrawingSizes.h"
#include "drawings/settings/PartDrawingParams.h"

#include <functional>

class ITableFGR;
class TCreateDrawingsParamsDrawing;
class TDrawingObj;
class TFurnCut;
class TFurnPanel;
class T2DElemList;

// How MergeHoles finds the holes that may meet: through a grid of positions, or by
// trying every pair. Both visit the pairs in the same order and give the same result;
// the second is kept as the reference the grid is checked against.
enum class THolePairSearch { hpsGrid, hpsAllPairs };

// Merges, in model coordinates, the holes that make one hole on the drawing: two halves
// drilled towards each other that meet end to end, and, with DeleteDuplicates, holes at
// one place and in one direction that repeat or cover one another. Holes with their own
// contour and holes hidden in the fastener visibility list take no part. The result
// depends on the order holes are visited in (later holes into earlier ones), which both
// searches keep.
void MergeHoles(TDrillHoleList& Holes, bool DeleteDuplicates, THolePairSearch Search = THolePairSearch::hpsGrid);

// Model holes into the panel's own coordinates; a hole drilled into an edge is then
// always blind.
void HolesToPanelCoordinates(TDrillHoleList& Holes, TFurnPanel& Panel);

// Receives the groove a blind shaped hole becomes; the cut is a temporary the callee
// copies.
using THoleGrooveSink = std::function<void(TFurnCut& Cut)>;

// Holes with their own contour drilled into a face leave the hole list: a through one
// cuts its shape out of both panel outlines, a blind one becomes an extruded groove
// named after its fitting and handed to AddGroove. Holes in panel coordinates.
void HoleContoursToPanel(TDrillHoleList& Holes, T2DElemList& ContWithOutButts, T2DElemList& ContWithButts,
                         const THoleGrooveSink& AddGroove);

// The holes one contour view shows, appended to Out: all of them with one view; with
// two, the blind holes of its own face (the back one for the second view), then the
// edge holes, then the through holes.
void GetHolesForView(const TDrilledHoles& AllHoles, TDrilledHoles& Out, bool BackView, int ContourCount);

// The sides sizes are measured from for the bases of the flat layout, which stay put
// whatever the view is turned or mirrored to; 0 for the bases of the panel's faces.
TSizedBase FixedSizedBase(TBaseType Base);
bool IsFlatBase(TBaseType Base);

// A mirror and a turn of the prepared panel as the panel drawing applies them: to the
// master drawer and the bent panel's section (when there is one); with a flat-layout
// base the sizes then stay measured from that base's corner.
void TransformPreparedPanel(TContourDrawer& Master, TPanelBentViewDrawer* BentView, TBaseType Base,
                            TSortAxis Axis, double AngR);

// The two views of a panel drilled on both faces from the master: the group's left
// drawer shows the front face's holes, the right one (mirrored on x) and the bottom one
// (mirrored on y) the back face's. Only the drawers the group has are filled. With
// BaseClone the second views measure from the master's corner.
void FillContourDrawers(const TContourDrawer& Master, TContourDrawers& Views, bool BaseClone, int ContourCount = 2);

// The panel drawing's preparation of its panel, done once: DrawingObj's object (the
// cropped working copy of a panel, else EDrawingError) and holes go into Master, which
// is turned and mirrored the way the panel is seen; BentView (may be null) gets a bent
// panel's section; Views becomes the master alone or two filled copies. Options are the
// part-drawing settings of the active set, Mode the generation mode. Returns the number
// of contour views, 1 or 2.
int PreparePanelDrawing(TDrawingObj& DrawingObj, TContourDrawer& Master, TContourDrawers& Views,
                        TPanelBentViewDrawer* BentView, ITableFGR* TableFGR,
                        const TCreateDrawingsParamsDrawing& Options, TDrawingMode Mode);
