// The few furniture-model classes that the model files and the imported assemblies
// rely on: the animated block with its kind and furniture type, the furniture block
// and assembly, the fitting, the model-limits object, the auxiliary line and the
// article of a file. Only the behaviour those callers use is here; the furniture
// subsystem fills in the rest.
#pragma once

#include "kernel3d/ObjectList3D.h"
#include "kernel3d/TriMesh.h"

#include <pugixml.hpp>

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

enum TFastenerDatumMode : uint8_t {
  fdmNone,
  fdmFace,
  fdmFaceFace,
  fdmFaceButt,
  fdmFaceEdge,
  fdmParallelFaces,
  fdmBox,
  fdmJoint,
};

enum TFurnFileType : uint8_t { fftNone, fftModel, fftFurniture, fftBlockFurn, fftFragment };

enum TVirdoFastType : uint8_t { sftNone, sftCustom, sftHandle, sftLeg };

class TFurnBlock : public TAnimBlock3D {
  KD_OBJECT3D_CLASS(TFurnBlock)
public:
  explicit TFurnBlock(const TObject3DInit& Init);
  explicit TFurnBlock(TDesigner3D* DS) : TFurnBlock(TObject3DInit{DS}) {}

  TFastenerDatumMode DatumMode() const { return FDatumMode; }
  void SetDatumMode(TFastenerDatumMode Value) { FDatumMode = Value; }
  bool Fragment() const { return FFragment; }
  void SetFragment(bool Value) { FFragment = Value; }
  bool Symmetrize() const { return FSymmetrize; }
  void SetSymmetrize(bool Value) { FSymmetrize = Value; }

private:
  TFastenerDatumMode FDatumMode = fdmNone;
  bool FFragment = false;
  bool FSymmetrize = false;
};

// A furniture fitting: a mesh read from one item of a model file's furniture list.
class TFastener : public TTriMesh {
  KD_OBJECT3D_CLASS(TFastener)
public:
  explicit TFastener(const TObject3DInit& Init);
  explicit TFastener(TDesigner3D* DS) : TFastener(TObject3DInit{DS}) {}

  // The item's stored object keys; the fitting's own data are the furniture
  // subsystem's.
  virtual void LoadFurnitureXBS(TXBSNode* FastNode, bool SetColor);
  virtual void LoadFurniture(const pugi::xml_node& FastNode, bool SetColor);
};

// The box a model is laid out in.
class TModelLimits : public TObject3D {
  KD_OBJECT3D_CLASS(TModelLimits)
public:
  explicit TModelLimits(const TObject3DInit& Init);
  explicit TModelLimits(TDesigner3D* DS) : TModelLimits(TObject3DInit{DS}) {}

  bool CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt) override;
  void Build() override;

  TFastenerDatumMode DatumMode() const { return FDatumMode; }
  void SetDatumMode(TFastenerDatumMode Value) { FDatumMode = Value; }
  double Thickness1() const { return FThickness1; }
  void SetThickness1(double Value) { FThickness1 = Value; }
  double Thickness2() const { return FThickness2; }
  void SetThickness2(double Value) { FThickness2 = Value; }
  const TVector3d& LimitSize() const { return FLimitSize; }
  void SetLimitSize(const TVector3d& V) { FLimitSize = V; }

private:
  TFastenerDatumMode FDatumMode = fdmNone;
  double FThickness1 = 0, FThickness2 = 0;
  TVector3d FLimitSize;
};

// The article of a model or furniture file, kept in the file's header.
class TFurnArticle : public TObject3D {
  KD_OBJECT3D_CLASS(TFurnArticle)
public:
  explicit TFurnArticle(const TObject3DInit& Init);
  explicit TFurnArticle(TDesigner3D* DS) : TFurnArticle(TObject3DInit{DS}) {}

  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;

  // The name alone without a code, else name, carriage return, code.
  std::string NameWithCode() const;

  bool Furniture = true;
  TFurnFileType FileType = fftNone;
  bool AllowSymmetry = false;
  TFastenerDatumMode DatumMode = fdmNone;
  TVirdoFastType VirdoType = sftNone;
  std::string FurnType;
  std::string Code;
};
