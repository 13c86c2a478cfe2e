// What the tests of mounting along joints share: the screws their schemes set.
#pragma once

#include "furniture/FurnitureInfo.h"
#include "furniture/ParamFastenerKinds.h"

#include <memory>
#include <string>

namespace JointTest {

inline constexpr double Tol = 1e-6;
inline const std::string MainName = "Screw 4x50";
inline const std::string SecondName = "Screw 3x30";

// A furniture reference to a parametric screw of diameter D.
inline std::unique_ptr<TFurnitureInfo> Screw(TDesigner3D* DS, const std::string& Name, double D)
{
  TScrewFastener screw;
  screw.SetName(Name);
  screw.d1 = D;
  screw.d2 = 3;
  screw.h = 50;
  auto info = std::make_unique<TFurnitureInfo>(DS);
  info->SetParams(&screw);
  return info;
}

} // namespace JointTest
