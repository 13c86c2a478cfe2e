/*
 * Supports the contour tools with panel buttons, rectangle geometry, cursor placement, element
 * lookup and tangent prompts. No state is kept here: each function works on the tool, panel or
 * numbers it is given. The two rectangle functions share one corner order, so a centred rectangle
 * is built by finding its reference corner first.
 */
#include "editors3d/contour/ToolSupport.h"

#include "kernel3d/Designer3D.h"
#include "services/Localization.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace contour_tools {

std::shared_ptr<IDynButton> AddPictureButton(IDynParameters &Panel, int Image,
                                             const std::string &Hint, int Tag,
                                             TDynChangeEvent OnChange) {
  std::shared_ptr<IDynButton> b = Panel.AddButton(std::string());
  b->SetImageIndex(Image);
  b->SetHint(Hint);
  b->SetTag(Tag);
  b->SetOnChange(std::move(OnChange));
  return b;
}

// With A at (0, 0), Width 4, Height 2 and Angle 0 the corners come out as (0, 0), (0, 2), (4, 2),
// (4, 0).
void RectangleCorners(const T2DPoint &A, double Width, double Height,
                      double Angle, T2DPoint Corners[4]) {
  const T2DPoint across =
      VectorFromAngle2D(Height, Angle + std::numbers::pi / 2);
  Corners[0] = A;
  Corners[1] = A + across;
  Corners[3] = A + VectorFromAngle2D(Width, Angle);
  Corners[2] = Corners[3] + across;
}

// Steps back from the centre by half the diagonal. Width 6, Height 8 and Angle 0 give g = 5 and
// the offset (-3, -4).
T2DPoint CentredRectangleCorner(const T2DPoint &Center, double Width,
                                double Height, double Angle) {
  const double t = std::atan2(Height / 2, Width / 2);
  const double g = std::sqrt(Width * Width + Height * Height) / 2;
  return Center + VectorFromAngle2D(g, Angle + t + std::numbers::pi);
}

void PlaceCursor(TContourSubAction *Tool, const T2DPoint &Q) {
  TContourEditorAction *editor = Tool->Editor();
  // Screen coordinates are rounded to whole pixels, so the exact point is handed over separately,
  // before the move is handled.
  const T2DPoint s = editor->ContourToScreen(Q);
  const int x = static_cast<int>(std::lround(s.x)),
            y = static_cast<int>(std::lround(s.y));
  // A move from the program does not snap: the cursor stays on Q exactly.
  Tool->SetPos3(editor->ContourToGlobal(Q));
  Tool->DoMove(x, y);
}

T2DElement *ContourElemUnderCursor(TContourSubAction *Tool) {
  T2DElement *e = Tool->FindCurElem();
  // Elements of the auxiliary contour can be found under the cursor too, but are not offered for
  // editing.
  if (!e || e->IsList() || Tool->Editor()->AuxContour()->IndexOf(e) >= 0)
    return nullptr;
  return e;
}

// Offered outranks Picked. With fewer than two elements picked the cursor shape is left as it was.
void SetTangentPickHint(TBaseAction* Tool, bool Offered, int Picked)
{
  if (Offered) {
    Tool->SetCursor(acPicker);
    Tool->SetHint(TranslateText("Укажите необходимый вариант сопряжения"));
  } else if (Picked >= 2) {
    Tool->SetCursor(acPointer);
    Tool->SetHint(TranslateText("Укажите точку или введите радиус сопряжения"));
  } else if (Picked == 1) {
    Tool->SetHint(TranslateText("Укажите второй элемент для построения сопряжения"));
  } else {
    Tool->SetHint(TranslateText("Укажите первый элемент для построения сопряжения"));
  }
}

} // namespace contour_tools
