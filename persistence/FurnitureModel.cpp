/*
 * Implements two 3D list classes whose constructors only hand their init up the chain.
 */
#include "persistence/FurnitureModel.h"

KD_OBJECT3D_CLASS_IMPL(TAnimBlock3D, T3DObjectList);
KD_OBJECT3D_CLASS_IMPL(TFurnAsm, TAnimBlock3D);

TAnimBlock3D::TAnimBlock3D(const TObject3DInit& Init) : T3DObjectList(Init) {}

TFurnAsm::TFurnAsm(const TObject3DInit& Init) : TAnimBlock3D(Init) {}
