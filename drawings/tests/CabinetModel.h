// The small cabinet of the drawset tests and the golden sheets: two sides of one
// position, bottom, top and a shelf of 16 mm chipboard, written as a model file by our
// own writer.
#pragma once

#include "geometry/Vector3D.h"

#include <filesystem>
#include <span>

namespace cabinet {

// A part W by H in its own plane, which lies along Z with its Y axis Y, the corner at Pos.
struct TPart {
  double W, H;
  TVector3d Z, Pos;
  const char* ArtPos;
  const char* Name;
};

inline const TPart Parts[] = {
    {720, 560, NegXAxis, {16, 0, 16}, "1", "Стенка"},   {720, 560, NegXAxis, {600, 0, 16}, "1", "Стенка"},
    {600, 560, ZAxis, {0, 0, 0}, "2", "Дно"},          {584, 560, ZAxis, {8, 0, 736}, "3", "Крышка"},
    {568, 540, ZAxis, {16, 10, 368}, "4", "Полка"},
};
inline constexpr int PartDrawings = 4; // the sides share their position

// Positions false: the parts are left unnumbered, as a new model has them. Parts and
// Article: the cabinet's by default; an empty span is a model without any panel. Damaged: a
// plinth extrusion beside the panels whose contour holds a point that is no number.
void Write(const std::filesystem::path& File, bool Positions = true, std::span<const TPart> Parts = cabinet::Parts,
           const char* Article = "Шкаф", bool Damaged = false);

} // namespace cabinet
