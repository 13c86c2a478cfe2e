#include "editors3d/contour/ToolSupport.h"

#include "kernel3d/Designer3D.h"

#include <cmath>

namespace contour_tools {

void PlaceCursor(TContourSubAction* Tool, const T2DPoint& Q)
{
  TContourEditorAction* editor = Tool->Editor();
  const T2DPoint s = editor->ContourToScreen(Q);
  const int x = static_cast<int>(std::lround(s.x)), y = static_cast<int>(std::lround(s.y));
  // A move from the program does not snap: the cursor stays on Q exactly.
  Tool->SetPos3(editor->ContourToGlobal(Q));
  Tool->DoMove(x, y);
}

T2DElement* ContourElemUnderCursor(TContourSubAction* Tool)
{
  T2DElement* e = Tool->FindCurElem();
  if (!e || e->IsList() || Tool->Editor()->AuxContour()->IndexOf(e) >= 0)
    return nullptr;
  return e;
}

} // namespace contour_tools
