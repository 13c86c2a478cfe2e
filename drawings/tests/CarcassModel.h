// A carcass as a user models one, for tests of whole drawing sets: 800 wide, 720 high
// and 560 deep, two sides, bottom and top of chipboard banded on their front edges, two
// equal shelves, a door over the upper part banded all round, a drawer of the drawer
// maker under the lower shelf, a fibreboard back, and the holes of four kinds of
// fittings (dowels, confirmats, shelf pins, hinges) placed where they join the panels;
// the carcass's own parts are numbered, the drawer's are left to the numbering. It is
// built into a designer, or written as a model file by our own writer
// (drawings/tests/CarcassModel.cpp, which links the drawer maker's boxes).
#pragma once

#include "furniture/FurnitureModel.h"
#include "geometry/Vector3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

#include <filesystem>
#include <string>
#include <vector>

namespace carcass {

inline constexpr double Width = 800, Height = 720, Depth = 560, Board = 16;
inline constexpr const char* ArticleName = "Тумба";
inline constexpr const char* Chipboard = "ЛДСП 16 Белый";
inline constexpr const char* Fibreboard = "ДВП 4";
inline constexpr const char* Band = "Кромка ПВХ 2";

// One part: its contour W by H in its own plane, which lies along Z with its Y axis Y,
// the corner at Pos; Bands lists the contour's edges that are banded.
struct TPart {
  const char* Name;
  const char* ArtPos;
  const char* Material;
  double Thickness;
  double W, H;
  TVector3d Z, Y, Pos;
  std::vector<int> Bands;
};

inline const std::vector<TPart>& Parts()
{
  static const std::vector<TPart> parts = {
      {"Бок левый", "1", Chipboard, Board, Height, Depth, NegXAxis, YAxis, {Board, 0, 0}, {0}},
      {"Бок правый", "7", Chipboard, Board, Height, Depth, NegXAxis, YAxis, {Width, 0, 0}, {0}},
      {"Дно", "2", Chipboard, Board, Width - 2 * Board, Depth, ZAxis, YAxis, {Board, 0, 0}, {0}},
      {"Крышка", "3", Chipboard, Board, Width - 2 * Board, Depth, ZAxis, YAxis, {Board, 0, Height - Board}, {0}},
      {"Полка", "4", Chipboard, Board, Width - 2 * Board, Depth - 20, ZAxis, YAxis, {Board, 20, 240}, {0}},
      {"Полка", "4", Chipboard, Board, Width - 2 * Board, Depth - 20, ZAxis, YAxis, {Board, 20, 470}, {0}},
      {"Дверь", "5", Chipboard, Board, Width - 4, Height - 244, NegYAxis, ZAxis, {2, 0, 242}, {0, 1, 2, 3}},
      {"Задняя стенка", "6", Fibreboard, 4, Width - 4, Height - 4, YAxis, ZAxis, {Width - 2, Depth, 2}, {}},
  };
  return parts;
}

// The number of part drawings: the shelves share one; the sides differ by the hinges'
// holes.
inline constexpr int PartDrawings = 7;

// How many of a part the carcass holds, by name.
inline int CountOf(const std::string& Name)
{
  int n = 0;
  for (const TPart& p : Parts())
    n += Name == p.Name;
  return n;
}

inline constexpr const char* DrawerName = "Ящик";

// A standard drawer made by the drawer maker in the compartment under the lower shelf,
// on rails of 500 with screws, the type named DrawerName. The maker builds with Y up and
// Z to the front; a block around what it makes turns that into the carcass's frame (Z
// up, the front at Y = 0). False when the maker made nothing.
bool AddDrawer(TModel3D& Model);

// The fittings, their holes in model coordinates: each starts on a panel's face and runs
// into it.
void AddFittings(TModel3D& Model);

// The carcass built into DS's model; Article gets its name, code and order. Raises
// std::runtime_error when the drawer maker makes no drawer.
void Build(TDesigner3D& DS, TFurnArticle& Article);

// The carcass written as a model file.
void Write(const std::filesystem::path& File);

} // namespace carcass
