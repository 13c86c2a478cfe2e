// Printing and near-comparison of 3D records for the geometry tests.
#pragma once

#include "geometry/Vector3D.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

inline void PrintTo(const TVector3d& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

inline std::ostream& operator<<(std::ostream& os, const TVector3d& v)
{
  PrintTo(v, &os);
  return os;
}

inline ::testing::AssertionResult VectorNear(const TVector3d& actual, const TVector3d& expected, double tol = 1e-9)
{
  if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
      std::fabs(actual.z - expected.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

inline ::testing::AssertionResult MatrixNear(const TMatrix4& actual, const TMatrix4& expected, double tol = 1e-9)
{
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!(std::fabs(actual[i][j] - expected[i][j]) <= tol))
        return ::testing::AssertionFailure()
               << "element [" << i << "][" << j << "] is " << actual[i][j] << ", expected " << expected[i][j];
  return ::testing::AssertionSuccess();
}

// Gives each parameterised case the name it carries.
struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const
  {
    return info.param.name;
  }
};

// Base of a parameterised case: gtest prints the case by its name.
template <class Case>
struct NamedCase {
  std::string name;
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};
