// The one place where scene classes get their stream numbers and XML tags. The order is
// part of the file formats: lookups return the first row of a number, a tag or a class,
// so a class's first row is the one written and its further rows only let older
// documents load. Classes of the other subsystems take their rows here, in the order of
// the table, when they come.
#include "kernel3d/CSG.h"
#include "kernel3d/ClassRegistry3D.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectClone3D.h"
#include "kernel3d/Pyramid.h"
#include "kernel3d/SolidBody.h"
#include "kernel3d/Trajectory2D.h"

#include <mutex>

void Register3DClasses()
{
  static std::once_flag done;
  std::call_once(done, [] {
    T3DRegisteredClasses& r = Registered3DClasses();
    r.Add(&TModel3D::ClassInfo, 1000, "Model");
    r.Add(&T3DObjectList::ClassInfo, 1000, "List");
    r.Add(&TLayer3D::ClassInfo, 1002, "Layer");
    r.Add(&T3DObjectClone::ClassInfo, 1003, "Clone");
    r.Add(&TCSGOperation::ClassInfo, 1004, "Bool");
    r.Add(&TLightSource::ClassInfo, 1006, "Light");
    r.Add(&TSolidBody::ClassInfo, 2000, "Solid");
    r.Add(&T2DTrajectoryBody::ClassInfo, 2001, "Trajectory");
    r.Add(&T2DRotationBody::ClassInfo, 2002, "Rotation");
    r.Add(&TSphere3D::ClassInfo, 2003, "Sphere");
    r.Add(&TExtrusionBody::ClassInfo, 2004, "Extrusion");
    r.Add(&TPyramid3D::ClassInfo, 2005, "Pyramid");
    r.Add(&TAuxLine3D::ClassInfo, 6000, "AuxLine");
    r.Add(&TLine3D::ClassInfo, 8001, "Line");
    r.Add(&TCircle3D::ClassInfo, 8002, "Circle");
    r.Add(&TAxis3D::ClassInfo, 8004, "Axis");
    r.Add(&TContour3D::ClassInfo, 8100, "Contour");
    r.Add(&TSize3D::ClassInfo, 9000, "Size");
  });
}
