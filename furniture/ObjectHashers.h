// The writers of the canonical documents behind the identity hashes: contours, holes
// and user properties, and one hasher per kind of body. They run inside one
// THashCalculator::Hash, which hands them its settings and the current rounding offset.
#pragma once

#include "furniture/Holes.h"
#include "furniture/ObjectHash.h"
#include "geometry/ElemList2D.h"

#include <memory>
#include <vector>

class TXBSDoc;
class TXBSNode;
class TExtrusionBody;
class T2DTrajectoryBody;
class T2DRotationBody;

// The settings of the running hash and its current rounding offset.
class THashContext {
public:
  explicit THashContext(const THashSettings& ASettings) : Settings(ASettings) {}

  double Accuracy() const { return Settings.ComparisonAccuracy; }
  bool Option(THashOption O) const { return Settings.Option(O); }
  int32_t Normalize(double Value) const { return THasher::Normalize(Value, Accuracy(), Offset); }
  // -1, 0 or 1; values within the accuracy are equal.
  int Compare(double A, double B) const;
  void WriteLength(TXBSNode& Node, const char* Name, double Value) const;

  const THashSettings& Settings;
  double Offset = 0;
};

using T2DElemArray = std::vector<T2DElement*>;

namespace TContourHasher {
void WriteContour(const THashContext& Ctx, const T2DElemList& Contour, TXBSNode& Node);
T2DElemArray SortContourElements(const THashContext& Ctx, const T2DElemList& Contour);
void WriteSortedContourElements(const THashContext& Ctx, const T2DElemArray& Elems, TXBSNode& Node);
// Indices of the longest elements (lines and arcs first).
std::vector<int> CalcMaxContourElements(const T2DElemList& Contour);
// Puts Elem's contour into Elem's canonical placement.
T2DMatrix CalcMatrixForElement(const T2DElement& Elem);
int CompareContours(const THashContext& Ctx, const T2DElemList& Left, const T2DElemList& Right);
} // namespace TContourHasher

namespace THoleHasher {
// Copies through the stored form.
void AssignHoles(const TDrillHoleList& Src, TDrillHoleList& Dest);
// Puts the through holes into their standard direction unless that is compared.
void WriteHoles(const THashContext& Ctx, TDrillHoleList& Holes, TXBSNode& Node);
} // namespace THoleHasher

namespace TUserPropertiesHasher {
std::vector<std::string> GetSortedPropNames(TObject3D& Obj);
void WriteUserProperties(TObject3D& Obj, TXBSNode& Node);
} // namespace TUserPropertiesHasher

// The generic hasher and base of the kinds: the object's name and user properties.
class TObject3DHasher {
public:
  TObject3DHasher(THashContext& Ctx, TObject3D* Obj, TBodyDrillInfo* Drilling);
  virtual ~TObject3DHasher() = default;
  TObject3DHasher(const TObject3DHasher&) = delete;
  TObject3DHasher& operator=(const TObject3DHasher&) = delete;

  virtual int64_t CalcHashValue();

  // The three hashes of Obj by a hasher of class K.
  template <class K>
  static TObjectHash CalcHash(THashContext& Ctx, TObject3D* Obj, TBodyDrillInfo* Drilling)
  {
    K hasher(Ctx, Obj, Drilling);
    TObjectHash result;
    const double step = Ctx.Accuracy() / 10;
    const double offsets[3] = {0, step, -step};
    for (int i = 0; i < 3; ++i) {
      Ctx.Offset = offsets[i];
      result[static_cast<size_t>(i)] = hasher.CalcHashValue();
    }
    return result;
  }

protected:
  int64_t HashDocument(const TXBSDoc& Doc) const;
  void WriteProps(TXBSNode& Node) const;
  // Turns the copied holes over with the body about its axis parallel to y through
  // z = S / 2.
  void TurnOverHoles(double S);
  // A copy of the copied holes, nil without any.
  std::unique_ptr<TDrillHoleList> CloneHoles() const;
  static void Raise(bool Mismatch, const char* Text);

  THashContext& FCtx;
  TObject3D* FObject;
  std::unique_ptr<TDrillHoleList> FDrillHoles;
};

class TExtrusionHasher : public TObject3DHasher {
public:
  TExtrusionHasher(THashContext& Ctx, TObject3D* Obj, TBodyDrillInfo* Drilling);
  int64_t CalcHashValue() override;

private:
  int64_t HashForElement(const T2DElement& Elem);
  void TurnOver();
  void WriteDocument(TExtrusionBody& Copy, TDrillHoleList* Holes, TXBSDoc& Doc);
  void WriteExtrusionPlanes(TExtrusionBody& Copy, TXBSNode& Node);

  TExtrusionBody* FOriginal;
  double FZMin = 0, FZMax = 0, FThickness = 0;
};

class TTrajectoryHasher : public TObject3DHasher {
public:
  TTrajectoryHasher(THashContext& Ctx, TObject3D* Obj, TBodyDrillInfo* Drilling);
  int64_t CalcHashValue() override;
  static TObjectHash CalcHash(THashContext& Ctx, TObject3D* Obj, TBodyDrillInfo* Drilling);

private:
  int64_t HashForElement();
  void ReverseTrajectory();
  void TurnOver();

  T2DTrajectoryBody* FTrajectory;
};

class TRotationHasher : public TObject3DHasher {
public:
  TRotationHasher(THashContext& Ctx, TObject3D* Obj, TBodyDrillInfo* Drilling);
  int64_t CalcHashValue() override;

private:
  T2DRotationBody* FRotation;
};

// The panel's kind, in its own file.
TObjectHash CalcPanelHash(THashContext& Ctx, TObject3D* Obj, TBodyDrillInfo* Drilling);

// Mirror x to -x; the largest of two candidate values.
T2DMatrix MirrorXMatrix2D();
inline int64_t MaxHash(int64_t A, int64_t B) { return B > A ? B : A; }
