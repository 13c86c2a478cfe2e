// What the tests of the block items look at: the fittings and bodies a build placed,
// their boxes and positions.
#pragma once

#include "furniture/FurnitureModel.h"
#include "geometry/ElemList2D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/ObjectList3D.h"

#include <gtest/gtest.h>

#include <vector>

namespace ParamItemTest {

template <class T>
std::vector<T*> ChildrenOf(T3DObjectList& List)
{
  std::vector<T*> result;
  for (int i = 0; i < List.Count(); ++i)
    if (auto* obj = dynamic_cast<T*>(List[i]))
      result.push_back(obj);
  return result;
}

inline std::vector<TFastener*> Fittings(T3DObjectList& List) { return ChildrenOf<TFastener>(List); }
inline std::vector<TExtrusionBody*> Bodies(T3DObjectList& List) { return ChildrenOf<TExtrusionBody>(List); }

// The single assembly a block item builds.
inline TFurnAsm* Assembly(T3DObjectList& Block)
{
  std::vector<TFurnAsm*> all = ChildrenOf<TFurnAsm>(Block);
  EXPECT_EQ(all.size(), 1u);
  return all.empty() ? nullptr : all[0];
}

inline void ExpectNear(const TVector3d& A, const TVector3d& B, double Tol = 1e-9)
{
  EXPECT_NEAR(A.x, B.x, Tol);
  EXPECT_NEAR(A.y, B.y, Tol);
  EXPECT_NEAR(A.z, B.z, Tol);
}

inline void ExpectBox(const T2DElemList& List, const T2DPoint& Min, const T2DPoint& Max, double Tol = 1e-9)
{
  T2DPoint min, max;
  List.Gabarits(min, max);
  EXPECT_NEAR(min.x, Min.x, Tol);
  EXPECT_NEAR(min.y, Min.y, Tol);
  EXPECT_NEAR(max.x, Max.x, Tol);
  EXPECT_NEAR(max.y, Max.y, Tol);
}

// The radius of the one circle of a contour.
inline double CircleRadius(const T2DElemList& List, int Index = 0)
{
  auto* circle = dynamic_cast<T2DCircle*>(List[Index]);
  EXPECT_TRUE(circle);
  return circle ? circle->CirRadius : -1;
}

} // namespace ParamItemTest
