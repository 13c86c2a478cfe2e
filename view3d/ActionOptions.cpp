/*
 * Holds the settings shared by the 3D commands and passes projection changes on to the designer's
 * camera. Setters that matter to the host store first and then call Changed, so OnChange sees the
 * new value.
 */
#include "view3d/ActionOptions.h"

#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"
#include "view3d/ActionParameters.h"

#include <algorithm>

TActionOptions::TActionOptions(TDesigner3D* AGL, TActionDataStorage* AStorage,
                               std::shared_ptr<IFurnMaterialBase> AMaterials)
    : FDS(AGL), FStorage(AStorage), FMaterials(std::move(AMaterials))
{
}

TActionOptions::~TActionOptions() = default;

std::unique_ptr<TScriptOptions> TActionOptions::CreateProperties()
{
  return std::make_unique<TScriptOptions>();
}

TProjection3d TActionOptions::GetProjection3d()
{
  return FDS->Camera()->Projection();
}

void TActionOptions::SetProjection3d(TProjection3d Value)
{
  TCamera3D* Camera = FDS->Camera();
  if (Value == p3dAllowRotate) {
    Camera->SetFixedProjection(false);
    return;
  }
  // With the inverted direction a request for p3dAutoLeft turns the camera to p3dAutoRight; views
  // outside the two pairs pass unchanged.
  if (FMiddleButtonInvDir) {
    switch (Value) {
    case p3dAutoLeft: Value = p3dAutoRight; break;
    case p3dAutoRight: Value = p3dAutoLeft; break;
    case p3dAutoTop: Value = p3dAutoBottom; break;
    case p3dAutoBottom: Value = p3dAutoTop; break;
    default: break;
    }
  }
  Camera->BeginAnimate();
  try {
    Camera->SetProjection(Value);
  } catch (...) {
    // BeginAnimate needs its EndAnimate on the failing path too.
    Camera->EndAnimate();
    throw;
  }
  Camera->EndAnimate();
}

void TActionOptions::Changed()
{
  if (OnChange) {
    // The copy keeps the function alive if the handler replaces OnChange while it runs.
    const auto Copy = OnChange;
    Copy(this);
  }
}

void TActionOptions::SetActionMode(TActionMode Value)
{
  FActionMode = Value;
  Changed();
}

void TActionOptions::SetCaptureDistance(double Value)
{
  FCaptureDistance = Value;
  Changed();
}

void TActionOptions::SetCaptureRectColor(TColor Value)
{
  FCaptureRectColor = Value;
  Changed();
}

void TActionOptions::SetCaptureRectWidth(double Value)
{
  FCaptureRectWidth = Value;
  Changed();
}

void TActionOptions::SetScaleFactor(double Value)
{
  // 0.05 is stored as 0.1 and 25 as 10.
  FScaleFactor = std::clamp(Value, 0.1, 10.0);
}
