// The controls of a contour tool. A tool makes its fields and buttons through these: on
// the host's parameter panel when there is one, otherwise as plain holders of their
// values, so that the tool behaves the same when it runs without a panel (a script, a
// host that shows none) and never has to ask whether a control exists.
#pragma once

#include "geometry/Geometry2D.h"
#include "services/DynParameters.h"

#include <memory>
#include <numbers>
#include <string>
#include <vector>

class TBaseAction;

namespace contourtool {

// The panel shows angles in degrees; the geometry works in radians.
inline constexpr double DegPerRad = 180 / std::numbers::pi;

std::shared_ptr<IDynButton> AddButton(TBaseAction* Action, const std::string& Caption, int ImageIndex,
                                      TDynChangeEvent OnChange, int Tag = 0);
std::shared_ptr<IDynButton> AddApplyButton(TBaseAction* Action, const std::string& Caption, int ImageIndex,
                                           TDynChangeEvent OnChange);
std::shared_ptr<IDynButton> AddToggle(TBaseAction* Action, const std::string& Caption, bool Down,
                                      TDynChangeEvent OnChange);
std::shared_ptr<IDynFloat> AddFloat(TBaseAction* Action, const std::string& Caption, double Value, bool Fixable,
                                    TDynChangeEvent OnChange);
std::shared_ptr<IDynInteger> AddInteger(TBaseAction* Action, const std::string& Caption, int Value, bool Fixable,
                                        TDynChangeEvent OnChange);
std::shared_ptr<IDynSeparator> AddSeparator(TBaseAction* Action);
void GroupButtons(TBaseAction* Action, const std::vector<std::shared_ptr<IDynButton>>& Buttons);

// The value back to Value and the lock off.
void ResetValue(IDynNumEdit& Field, double Value);

// A shift D the cursor gives, with the typed value of a locked field in place of its
// part; a free field shows the cursor's part.
T2DPoint LockedShift(T2DPoint D, IDynNumEdit& Dx, IDynNumEdit& Dy);

} // namespace contourtool
