/*
 * Traces a spline into a polyline kept in the editor context's SplinePoints and draws it segment
 * by segment on the canvas. DrawSpline picks the pen first, because BuildSplineCurve uses the
 * current pen both to draw the old polyline again and to draw the new one. When writing is asked
 * for, the same points then become line elements in the current model's OblWrite.
 */
#include "draftcmds/splines/SplineDrawing.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/view/DraftCanvas.h"
#include "draft2d/view/ViewDraw.h"
#include "draftcmds/splines/SplineCurve.h"

#include <algorithm>

void ClearSplinePoints()
{
  Editor().SplinePoints.clear();
}

void DrawSplinePoints()
{
  TEditorContext& c = Editor();
  IDraftCanvas* cv = c.CanvasTek;
  const std::vector<Pnt>& pts = c.SplinePoints;
  if (!cv || pts.size() < 2)
    return;
  for (size_t k = 0; k + 1 < pts.size(); ++k) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    WorldToScreen(pts[k].xp, pts[k].yp, x1, y1);
    WorldToScreen(pts[k + 1].xp, pts[k + 1].yp, x2, y2);
    cv->MoveTo(x1, y1);
    cv->LineTo(x2, y2);
  }
}

bool BuildSplineCurve(int Kind, bool Trace, TSplineWork& Work, int N, const double* Xs, const double* Ys)
{
  if (!BuildSplineCoefs(Kind, Work, N, Xs, Ys))
    return false;
  if (!Trace)
    return true;
  // The last polyline comes off the screen first (nothing after a clear).
  DrawSplinePoints();
  ClearSplinePoints();
  std::vector<std::array<double, 2>> traced;
  TraceSpline(Work, N, Xs, Ys, traced);
  std::vector<Pnt>& pts = Editor().SplinePoints;
  pts.reserve(traced.size());
  for (const auto& p : traced)
    pts.push_back({p[0], p[1]});
  DrawSplinePoints();
  return true;
}

void DrawSpline(const TSplineCall& Call)
{
  TEditorContext& c = Editor();
  const TPColor colour = Call.Color;
  if (Call.Normal) {
    // Cleared before the build, so that BuildSplineCurve finds no old polyline to redraw with the
    // element's own pen.
    ClearSplinePoints();
    SetPenLineType(Call.LineType, colour.Color, Call.Style == 3);
  } else {
    SetPen(c.DrawSettings.SysColor, TPenMode::NotXor, 1);
  }
  // The fixed tables hold SplinePointLimit points, so a larger count is cut to 50; n also picks
  // the last point below.
  const int n = std::clamp(Call.Count, 0, SplinePointLimit);
  TSplineWork work;
  work.Dy = 0.75 / c.Drafting.MstbTek;
  if (!Call.Xs || !Call.Ys || !BuildSplineCurve(Call.Kind, true, work, n, Call.Xs, Call.Ys))
    return;
  const std::vector<Pnt>& pts = c.SplinePoints;
  if (Call.Write && !pts.empty()) {
    TOblBufer* target = CurrentModel() ? CurrentModel()->OblWrite : nullptr;
    if (target) {
      const size_t m = pts.size();
      for (size_t k = 0; k + 1 < m; ++k) {
        // The first and last segments take the given end points, so the written chain meets them
        // even when the fitted curve, as in smoothing, misses them.
        const Pnt a = k == 0 ? Pnt{Call.Xs[0], Call.Ys[0]} : pts[k];
        const Pnt b = k + 2 == m ? Pnt{Call.Xs[n - 1], Call.Ys[n - 1]} : pts[k + 1];
        if (PntDistance(a, b) > 0.01)
          AddLin(*target, TLinSpec{colour, Call.LineType, {a, b}, Call.Thickness, 0, 0});
      }
    }
  }
  // A plain rubber band keeps its points, which the next call needs to erase it.
  if (Call.Normal || Call.Write)
    ClearSplinePoints();
}

void AddSplineServices(TDraftServices& Services)
{
  Services.ClearSplinePoints = [] { ClearSplinePoints(); };
  Services.DrawSpline = [](const TSplineCall& Call) { DrawSpline(Call); };
}
