// The pieces the block items build from: the item's assembly, an extruded body in it,
// a fitting made straight from a hole definition, and a few contour shapes that more
// than one family draws.
#pragma once

#include "geometry/Geometry2D.h"
#include "geometry/Vector3D.h"

#include <memory>
#include <numbers>
#include <string>

class T2DElemList;
class T3DObjectList;
class TExtrusionBody;
class TFastener;
class TBlindHoleFastener;
class TFurnAsm;
class TParamFastener;

namespace ParamItemParts {

inline constexpr double Pi = std::numbers::pi;
inline constexpr double HalfPi = std::numbers::pi / 2;
inline constexpr double ThreeHalfPi = 3 * std::numbers::pi / 2;
// Below this a measure or a step counts as none.
inline constexpr double MinMeasure = 0.001;

// The item's assembly, appended to the block and named Name.
TFurnAsm* NewAssembly(T3DObjectList* AFurn, const std::string& Name);

// The first assembly among the block's children (the one an item's build made); nullptr
// when there is none.
TFurnAsm* FirstAssembly(T3DObjectList* AFurn);

// An extruded body appended to Owner with the material name and the name given (empty
// text leaves either unset), Thickness thick, at Position.
TExtrusionBody* NewBody(T3DObjectList* Owner, const std::string& MaterialName, const std::string& Name,
                        double Thickness, const TVector3d& Position = TVector3d());

// The fitting Hole makes, appended to Owner: made in any case, a diameter 0 included,
// turned by Angle about Axis and placed at Position.
TFastener* AddMadeFastener(T3DObjectList* Owner, TParamFastener& Hole, const TVector3d& Axis, double Angle,
                           const TVector3d& Position);

// A blind-hole definition of depth 0, as the items' hole members start.
std::unique_ptr<TBlindHoleFastener> NewBlindHole();

// A closed polygon through Points, the last joined back to the first.
void AddPolygon(T2DElemList& List, std::initializer_list<T2DPoint> Points);

// Contour A united with B; the united pieces, or both unchanged side by side when the
// union finds no closed outline.
void UniteInto(T2DElemList& A, const T2DElemList& B);

} // namespace ParamItemParts
