// Stream numbers and XML tags of the furniture model's scene classes, after the
// kernel's. Lookups return the first row of a number, a tag or a class, so the order of
// the rows is part of the file formats: a class's first row is the one written, its
// further rows only let older documents load.
#include "furniture/RegisterFurnitureClasses.h"

#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/HoleBodies.h"
#include "furniture/ImportedMesh.h"
#include "furniture/ObsoleteBentPanel.h"
#include "furniture/ParamObjects.h"
#include "kernel3d/ClassRegistry3D.h"

#include <mutex>

void RegisterFurnitureClasses()
{
  static std::once_flag done;
  std::call_once(done, [] {
    Register3DClasses();
    T3DRegisteredClasses& r = Registered3DClasses();
    r.Add(&TObsoleteBentPanel::ClassInfo, 999, "ObsoleteBentPanel");
    r.Add(&TModelLimits::ClassInfo, 1001, "Limits");
    r.Add(&TFurnBlock::ClassInfo, 1005, "Block");
    r.Add(&TFurnBlock::ClassInfo, 1005, "VirdoAsm");
    r.Add(&TFurnBlock::ClassInfo, 4003, "Block");
    r.Add(&TFastenerHole::ClassInfo, 3000, "Hole");
    r.Add(&TFastener::ClassInfo, 3001, "Furniture");
    r.Add(&TFurnAsm::ClassInfo, 4001, "Assembly");
    r.Add(&TFurnPanel::ClassInfo, 4002, "Panel");
    r.Add(&TAsmKit::ClassInfo, 4004, "AsmKit");
    r.Add(&TDraftBlock::ClassInfo, 4005, "DraftBlock");
    r.Add(&TParamFurnPanel::ClassInfo, 7000, "ParamPanel");
    r.Add(&TParamContainter::ClassInfo, 7001, "ParamContainer");
    r.Add(&TParametricFastener::ClassInfo, 7002, "ParamFurniture");
    r.Add(&TParamAuxLine3D::ClassInfo, 7003, "ParamAuxLine");
    r.Add(&TParamBlock3D::ClassInfo, 7004, "ParamBlock");
    r.Add(&TImportedMesh::ClassInfo, 10000, "ImportedMesh");
    r.Add(&TImportedAsm::ClassInfo, 10001, "ImportedAsm");
    r.Add(&TFurnBlock::ClassInfo, 20000, "SM");
    r.Add(&TFurnBlock::ClassInfo, 20001, "SR");
    r.Add(&TFurnPanel::ClassInfo, 20002, "SW");
    r.Add(&TFurnBlock::ClassInfo, 20003, "SG");
  });
}
