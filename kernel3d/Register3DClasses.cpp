// The one place where scene classes get their stream numbers and XML tags. The order is
// part of the file formats: lookups return the first row of a number, a tag or a class,
// so a class's first row is the one written and its further rows only let older
// documents load. Classes of the other subsystems take their rows here, in the order of
// the table, when they come.
#include "kernel3d/CSG.h"
#include "kernel3d/ClassRegistry3D.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectClone3D.h"
#include "kernel3d/SolidBody.h"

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
  });
}
