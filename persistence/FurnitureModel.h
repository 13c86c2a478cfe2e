// The few furniture-model classes that the model files and the imported assemblies
// rely on: the animated block with its kind and furniture type, and the furniture
// assembly. Only the behaviour those callers use is here; the furniture subsystem
// fills in the rest.
#pragma once

#include "kernel3d/ObjectList3D.h"

#include <cstdint>
#include <string>

enum TVirdoAnimType : uint8_t {
  satNone,
  satCustom,
  satDoorLeft,
  satDoorRight,
  satDoorFlap,
  satDoorLift,
  satSDoorLeft,
  satSDoorRight,
  satBox,
  satFurnSupport,
  satFurnHandle,
  satFacade,
};

class TAnimBlock3D : public T3DObjectList {
  KD_OBJECT3D_CLASS(TAnimBlock3D)
public:
  explicit TAnimBlock3D(const TObject3DInit& Init);
  explicit TAnimBlock3D(TDesigner3D* DS) : TAnimBlock3D(TObject3DInit{DS}) {}

  TVirdoAnimType VirdoType() const { return FVirdoType; }
  void SetVirdoType(TVirdoAnimType Value) { FVirdoType = Value; }
  const std::string& FurnType() const { return FFurnType; }
  void SetFurnType(const std::string& Value) { FFurnType = Value; }

private:
  TVirdoAnimType FVirdoType = satNone;
  std::string FFurnType;
};

class TFurnAsm : public TAnimBlock3D {
  KD_OBJECT3D_CLASS(TFurnAsm)
public:
  explicit TFurnAsm(const TObject3DInit& Init);
  explicit TFurnAsm(TDesigner3D* DS) : TFurnAsm(TObject3DInit{DS}) {}
};
