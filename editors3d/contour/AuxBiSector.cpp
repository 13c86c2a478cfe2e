/*
 * Picks two lines in turn and previews their bisectors, which the second click hands over to the
 * auxiliary contour. Each mouse move picks into the slot selected by FElem1Assigned and, once the
 * first line is held, rebuilds the preview. Click uses only what the last move left behind, so a
 * move has to come before it.
 */
#include "editors3d/contour/AuxBiSector.h"

#include "kernel3d/Designer3D.h"
#include "services/Localization.h"

#include <cmath>
#include <numbers>

void TAuxBiSectorSubAction::Start()
{
  TAuxSubSubAction::Start();
  ResetBisector();
  SetCursor(acPicker);
}

void TAuxBiSectorSubAction::Stop()
{
  FSrcElem1.reset();
  FSrcElem2.reset();
  FBiSector1.reset();
  FBiSector2.reset();
  TAuxSubSubAction::Stop();
}

void TAuxBiSectorSubAction::ResetBisector()
{
  SetHint(TranslateText("Укажите первую линию"));
  FElem1Assigned = false;
  FSrcElem1.reset();
  FSrcElem2.reset();
}

void TAuxBiSectorSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TAuxSubSubAction::MouseMove(Shift, x, y);
  if (!FElem1Assigned) {
    FSrcElem1 = PickLine();
  } else {
    FSrcElem2 = PickLine();
    FBiSector1.reset();
    FBiSector2.reset();
    if (FSrcElem2) {
      const T2DLine& l1 = *FSrcElem1;
      const T2DLine& l2 = *FSrcElem2;
      T2DPoint d1 = l1.LineDir(), d2 = l2.LineDir();
      NormalizeVector2D(d1);
      NormalizeVector2D(d2);
      double t = 0;
      if (IntersectLinesParam2D(l1.Pos1, d1, l2.Pos1, d2, t)) {
        const T2DPoint x0 = l1.Pos1 + d1 * t;
        // The mean of the two angles: whatever direction either line has, the pair of
        // results bisects both pairs of opposite angles.
        const double m = (l1.LineAngle() + l2.LineAngle()) / 2;
        FBiSector1 = MakeAuxLine(x0, x0 + T2DPoint(std::cos(m), std::sin(m)));
        // Lines at 0 and 90 degrees give 45 and 135. With the second line reversed to 270 the pair
        // is 135 and 225, the same two lines.
        const double n = m + std::numbers::pi / 2;
        FBiSector2 = MakeAuxLine(x0, x0 + T2DPoint(std::cos(n), std::sin(n)));
      } else {
        // FBiSector2 stays null in this branch; AppendAux and AfterDrawModel both allow for that.
        const T2DPoint mid = MiddlePoint2D(l1.LineCenter(), l2.LineCenter());
        FBiSector1 = MakeAuxLine(mid, mid + d1);
      }
    }
  }
  DS()->Repaint();
}

void TAuxBiSectorSubAction::Click()
{
  TAuxSubSubAction::Click();
  // FBiSector1 is set whenever a result exists, so it alone is tested. Moving it out leaves it
  // null, and another click without a move appends nothing.
  if (FElem1Assigned && FBiSector1) {
    AppendAux(std::move(FBiSector1));
    AppendAux(std::move(FBiSector2));
    ContourChanged();
    ResetBisector();
  } else if (!FElem1Assigned && FSrcElem1) {
    FElem1Assigned = true;
    SetHint(TranslateText("Укажите вторую линию"));
  }
}

void TAuxBiSectorSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TAuxSubSubAction::AfterDrawModel(Renderer);
  if (FElem1Assigned && FSrcElem1)
    DrawSelectedElem(*FSrcElem1);
  if (FSrcElem2)
    DrawCurElem(*FSrcElem2);
  if (FBiSector1)
    DrawDynamicElem(*FBiSector1);
  if (FBiSector2)
    DrawDynamicElem(*FBiSector2);
}
