// Fill rules of a parametric block: copies of a main furniture item are lined up along
// one mount direction, as many as a length-to-count table says or as fit by the item's
// size, with an indent at each end, a pitch between them and, if set, an extra item to
// take up what is left. They are stored as text under the "Scheme" key of the block's
// "Elastic" section.
#pragma once

#include "geometry/Vector3D.h"
#include "persistence/XBSObject.h"

#include <cstdint>
#include <memory>
#include <string>

class TDesigner3D;
class TFurnitureInfo;
class TFurnInstallRelations;
class TFurnBlock;
class TXBSNode;

enum TBoxMountDir : uint8_t {
  bmdTopToBottom,
  bmdDownToUp,
  bmdLeftToRight,
  bmdRightToLeft,
  bmdForwardToRear,
  bmdRearToForward,
};

class TParametricScheme : public TXBSObject {
  KD_PERSISTENT(TParametricScheme, TXBSObject);

public:
  TParametricScheme();
  ~TParametricScheme() override;
  TParametricScheme(const TParametricScheme&) = delete;
  TParametricScheme& operator=(const TParametricScheme&) = delete;

  // The stored keys in their fixed order; a nil node does nothing.
  void SaveTo(TXBSNode* Node) const override;
  void LoadFrom(TXBSNode* Node) override;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  TDesigner3D* DS() const { return FDS; }
  // Passes the designer on to the three item references.
  void SetDS(TDesigner3D* DS);

  TFurnitureInfo* PrimaryObject() const { return FPrimaryObject.get(); }
  void SetPrimaryObject(std::unique_ptr<TFurnitureInfo> Value);
  TFurnitureInfo* AlternativeObject() const { return FAlternativeObject.get(); }
  void SetAlternativeObject(std::unique_ptr<TFurnitureInfo> Value);
  TFurnitureInfo* AdditionalObject() const { return FAdditionalObject.get(); }
  void SetAdditionalObject(std::unique_ptr<TFurnitureInfo> Value);
  TFurnInstallRelations* Relations() const { return FRelations.get(); }
  void SetRelations(std::unique_ptr<TFurnInstallRelations> Value);

  bool FixPrimObject() const { return FFixPrimObject; }
  bool FixStep() const { return FFixStep; }
  double PrimStep() const { return FPrimStep; }
  void SetPrimStep(double Value) { FPrimStep = Value; }
  bool StepAround() const { return FStepAround; }
  void SetStepAround(bool Value) { FStepAround = Value; }
  const TVector3d& BoxSize() const { return FBoxSize; }
  void SetBoxSize(const TVector3d& Value) { FBoxSize = Value; }
  double StartIndent() const { return FStartIndent; }
  void SetStartIndent(double Value) { FStartIndent = Value; }
  double EndIndent() const { return FEndIndent; }
  void SetEndIndent(double Value) { FEndIndent = Value; }
  TBoxMountDir MountDirection() const { return FMountDirection; }
  void SetMountDirection(TBoxMountDir Value) { FMountDirection = Value; }
  int SizeParamIndex() const { return FSizeParamIndex; }
  // 0 sizes the items by their count, 1 spreads items of their own size, 2 sets as many
  // of their own size as fit; the two fixing flags follow.
  void SetSizeParamIndex(int Value);
  bool Symmetrize() const { return FSymmetrize; }
  void SetSymmetrize(bool Value) { FSymmetrize = Value; }

  // 0 x, 1 y, 2 z: the block axis along which the items follow each other.
  int GetMountAxis() const;
  int MountAxis() const { return GetMountAxis(); }
  // The positive axis for down-to-up, left-to-right and rear-to-forward.
  bool MountsAlongPositiveAxis() const;
  bool IsValid() const;
  // The state of a fresh scheme.
  bool IsEmpty() const;
  // Through the stored form: the alternative item and BoxSize are not copied.
  std::unique_ptr<TParametricScheme> MakeCopy() const;
  // A new parametric block of the designer, owned by the caller: a furniture block in
  // box mode with a 1000 mm size box and this scheme in its "Elastic" section.
  std::unique_ptr<TFurnBlock> MakeFastener(TDesigner3D* DS) const;

private:
  std::string FName;
  TDesigner3D* FDS = nullptr;
  std::unique_ptr<TFurnitureInfo> FPrimaryObject;
  std::unique_ptr<TFurnitureInfo> FAlternativeObject;
  std::unique_ptr<TFurnitureInfo> FAdditionalObject;
  std::unique_ptr<TFurnInstallRelations> FRelations;
  bool FFixPrimObject = false;
  double FPrimStep = 32;
  bool FStepAround = false;
  bool FFixStep = true;
  TVector3d FBoxSize{300, 300, 300};
  double FStartIndent = 0;
  double FEndIndent = 0;
  TBoxMountDir FMountDirection = bmdTopToBottom;
  int FSizeParamIndex = 0;
  bool FSymmetrize = false;
};
