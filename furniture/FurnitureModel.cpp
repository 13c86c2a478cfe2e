#include "furniture/FurnitureModel.h"

#include "persistence/XBSNode.h"

#include <algorithm>

KD_OBJECT3D_CLASS_IMPL(TModelLimits, TObject3D);
KD_OBJECT3D_CLASS_IMPL(TFurnArticle, TObject3D);

TModelLimits::TModelLimits(const TObject3DInit& Init) : TObject3D(Init) { SetFlag(o3fLimits, true); }

bool TModelLimits::CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt)
{
  Min = TVector3d(HugeValue, HugeValue, HugeValue);
  Max = TVector3d() - Min;
  for (int i = 0; i < 8; ++i) {
    const TVector3d p((i & 1) ? FLimitSize.x : 0, (i & 2) ? FLimitSize.y : 0, (i & 4) ? FLimitSize.z : 0);
    const TVector3d q = p * Mt;
    Min = TVector3d(std::min(Min.x, q.x), std::min(Min.y, q.y), std::min(Min.z, q.z));
    Max = TVector3d(std::max(Max.x, q.x), std::max(Max.y, q.y), std::max(Max.z, q.z));
  }
  return true;
}

void TModelLimits::Build()
{
  TObject3D::Build();
  SizeChanged();
}

TFurnArticle::TFurnArticle(const TObject3DInit& Init) : TObject3D(Init) {}

std::string TFurnArticle::NameWithCode() const { return Code.empty() ? Name() : Name() + '\r' + Code; }

void TFurnArticle::SaveToXBS(TXBSNode* Node)
{
  TObject3D::SaveToXBS(Node);
  Node->WriteString("Code", Code);
  Node->WriteString("FurnType", FurnType);
  Node->WriteInteger("DatumMode", DatumMode);
  if (AllowSymmetry) {
    Node->WriteBool("AllowSymmetry", true);
  }
  Node->WriteInteger("VirdoType", VirdoType);
  Node->WriteBool("Furniture", Furniture, !Furniture);
  Node->WriteInteger("FileType", FileType);
}

void TFurnArticle::LoadFromXBS(TXBSNode* Node)
{
  TObject3D::LoadFromXBS(Node);
  Code = Node->ReadString("Code");
  FurnType = Node->ReadString("FurnType");
  const int32_t datum = Node->ReadInteger("DatumMode");
  DatumMode = datum >= fdmNone && datum <= fdmJoint ? static_cast<TFastenerDatumMode>(datum) : fdmNone;
  AllowSymmetry = Node->ReadBool("AllowSymmetry");
  const int32_t virdo = Node->ReadInteger("VirdoType");
  VirdoType = virdo >= sftNone && virdo <= sftLeg ? static_cast<TVirdoFastType>(virdo) : sftNone;
  Furniture = Node->FindNode("Furniture") ? Node->ReadBool("Furniture") : DatumMode != fdmNone;
  const int32_t type = Node->ReadInteger("FileType");
  FileType = type >= fftNone && type <= fftFragment ? static_cast<TFurnFileType>(type) : fftNone;
  if (Furniture && FileType == fftNone) {
    FileType = DatumMode != fdmNone ? fftFurniture : fftFragment;
  } else if (!Furniture && FileType == fftNone && DatumMode != fdmNone) {
    FileType = fftBlockFurn;
  }
}
