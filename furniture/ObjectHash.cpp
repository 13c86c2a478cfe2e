// Identity hashing: the calculator, the settings, rounding and the text hash, the
// contour, hole and user-property writers, and the hashers of generic objects,
// extrusions, sweeps along 2D paths and bodies of rotation.
#include "furniture/ObjectHashers.h"

#include "furniture/FurnPanel.h"
#include "furniture/Lookup3.h"
#include "geometry/Geometry2D.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/Trajectory.h"
#include "kernel3d/Trajectory2D.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "platform/Exception.h"
#include "services/Utf8.h"
#include "settings/FurnPositionOptions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <numeric>

namespace {

// The seed enters each text hash, so with another one the same text gives a different value and
// hashes kept from before no longer match.
constexpr uint32_t TextHashSeed = 466931613;

// Runs Undo on every way out of the scope.
template <class F>
class TUndoGuard {
public:
  explicit TUndoGuard(F Undo) : FUndo(std::move(Undo)) {}
  // Undo must not throw, since an exception that leaves a destructor ends the program. Copying is
  // deleted so that one guard undoes once.
  ~TUndoGuard() { FUndo(); }
  TUndoGuard(const TUndoGuard&) = delete;
  TUndoGuard& operator=(const TUndoGuard&) = delete;

private:
  F FUndo;
};

// Reversing a line leaves its middle where it was, so what is built on this point does not depend
// on the drawing direction.
T2DPoint MiddleOf(const T2DElement& E)
{
  T2DPoint p{0, 0};
  E.PointOn(0.5, p);
  return p;
}

// The matrix is taken by value, so the caller's own stays as it was.
TMatrix4 Inverse(TMatrix4 M)
{
  InvertAffineMatrixInPlace(M);
  return M;
}

// The turn by pi about the axis parallel to y through z = C.
TMatrix4 TurnAboutY(double C)
{
  return MultiplyMatrices(CreateTranslationMatrix(0, 0, C),
                          MultiplyMatrices(CreateRotationMatrixY(std::numbers::pi), CreateTranslationMatrix(0, 0, -C)));
}

} // namespace

// ---- settings ---------------------------------------------------------------------------------

void THashSettings::DescribeProperties(TPropertyTableBuilder<THashSettings>& t)
{
  // The option set is kept as its 16-bit value, so that it reads back.
  t.Integer("Options", &THashSettings::FOptions).Default(DefaultOptions);
}

// The accuracy is copied by hand too; DescribeProperties does not list it.
void THashSettings::Assign(const THashSettings& Settings)
{
  FOptions = Settings.FOptions;
  ComparisonAccuracy = Settings.ComparisonAccuracy;
}

// Options that have no line here keep the value they had before the call.
void THashSettings::Assign(const TFurnPositionOptions& O)
{
  SetOption(hoObjectName, O.FComparePanelNames);
  SetOption(hoButts, O.FComparePanelButts);
  SetOption(hoCuts, O.FComparePanelCuts);
  SetOption(hoPlastics, O.FComparePanelPlastics);
  SetOption(hoThickness, O.FComparePanelThickness);
  SetOption(hoTextureOrient, O.FComparePanelTexture);
  SetOption(hoPanelFaceType, O.FComparePanelFaceType);
  SetOption(hoThroughHoleDirection, O.FCompareThroughHolesDir);
  SetOption(hoUserProperties, O.FCompareUserProperties);
  SetOption(hoHoles, O.FComparePanelHoles);
  SetOption(hoButtOrder, O.FComparePanelButtOrder);
  // The accuracy is both the tolerance of comparisons and the rounding step of written lengths, so
  // a coarser one lets more parts count as equal.
  switch (O.FComparisonAccuracyType) {
    case 0:
      ComparisonAccuracy = 0.1;
      break;
    case 1:
      ComparisonAccuracy = 0.01;
      break;
    default:
      ComparisonAccuracy = Eps;
  }
}

// A number outside 0 to 15 reads as off, and SetOption ignores it, so neither shifts beyond the 16
// bits kept.
bool THashSettings::GetOption(int Option) const
{
  return Option >= 0 && Option <= 15 && (FOptions >> Option & 1) != 0;
}

void THashSettings::SetOption(int Option, bool Value)
{
  if (Option < 0 || Option > 15) {
    return;
  }
  if (Value) {
    FOptions |= 1 << Option;
  } else {
    FOptions &= ~(1 << Option);
  }
}

// One value common to both hashes is enough; their order and the remaining values do not matter.
bool SameObjectHash(const TObjectHash& A, const TObjectHash& B)
{
  for (int64_t a : A) {
    for (int64_t b : B) {
      if (a == b) {
        return true;
      }
    }
  }
  return false;
}

// ---- rounding and the text hash -------------------------------------------------------------

int32_t THasher::Normalize(double Value, double Accuracy, double Offset)
{
  // The value is counted in steps of Accuracy and rounded to a whole number: with accuracy 0.1 and
  // no offset, 12.34 becomes 123.4 and then 123.
  const long double scaled = (static_cast<long double>(Value) + Offset) * (1.0L / Accuracy);
  const long double r = std::nearbyint(scaled);
  // Written as a negated test so that NaN, for which both comparisons are false, is refused as
  // well. With accuracy 0.01 the range ends near 21.4 million.
  if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())) {
    char value[32];
    std::snprintf(value, sizeof value, "%g", Value);
    throw ERangeError(std::string("Range check error: the value ") + value + " is beyond what a hash holds");
  }
  return static_cast<int32_t>(r);
}

int32_t THasher::HashString(const std::string& Str)
{
  const std::u16string units = Utf8ToUtf16(Str);
  std::vector<uint8_t> bytes;
  bytes.reserve(units.size() * 2);
  // Each UTF-16 unit is laid out low byte first by hand, so the hash does not depend on the
  // machine's byte order; "A" gives the bytes 0x41 and 0x00.
  for (char16_t u : units) {
    bytes.push_back(static_cast<uint8_t>(u & 0xFF));
    bytes.push_back(static_cast<uint8_t>(u >> 8));
  }
  return static_cast<int32_t>(HashLittle(bytes.data(), bytes.size(), TextHashSeed));
}

// Equality within a tolerance is not transitive. With accuracy 0.1, 0 equals 0.08 and 0.08 equals
// 0.16, yet 0 is less than 0.16.
int THashContext::Compare(double A, double B) const
{
  if (std::fabs(A - B) <= Accuracy()) {
    return 0;
  }
  return A < B ? -1 : 1;
}

void THashContext::WriteLength(TXBSNode& Node, const char* Name, double Value) const
{
  // The rounded integer is stored instead of the number, so noise that does not cross a rounding
  // limit leaves the document text, and with it the hash, the same.
  Node.WriteInteger(Name, Normalize(Value));
}

T2DMatrix MirrorXMatrix2D() { return MakeScaleMatrix2D(-1, 1); }

// ---- contours -----------------------------------------------------------------------------------

T2DElemArray TContourHasher::SortContourElements(const THashContext& Ctx, const T2DElemList& Contour)
{
  // Sorting by the middle's x, then its y, then the length makes the result independent of where
  // the contour starts and in which order it was drawn. The array holds pointers into Contour and
  // is valid only while that list lives unchanged.
  T2DElemArray elems;
  for (int i = 0; i < Contour.Count(); ++i) {
    elems.push_back(Contour[i]);
  }
  // A merge sort never leaves the range, even where tolerant comparisons disagree.
  std::stable_sort(elems.begin(), elems.end(), [&](const T2DElement* A, const T2DElement* B) {
    const T2DPoint a = MiddleOf(*A), b = MiddleOf(*B);
    if (int c = Ctx.Compare(a.x, b.x)) {
      return c < 0;
    }
    if (int c = Ctx.Compare(a.y, b.y)) {
      return c < 0;
    }
    return Ctx.Compare(A->ObjLength(), B->ObjLength()) < 0;
  });
  return elems;
}

void TContourHasher::WriteSortedContourElements(const THashContext& Ctx, const T2DElemArray& Elems, TXBSNode& Node)
{
  // An entry holds just the length and the middle; direction and end points do not enter the text.
  for (const T2DElement* e : Elems) {
    TXBSNode* n = Node.NodeNew("E");
    const T2DPoint m = MiddleOf(*e);
    Ctx.WriteLength(*n, "L", e->ObjLength());
    Ctx.WriteLength(*n, "CX", m.x);
    Ctx.WriteLength(*n, "CY", m.y);
  }
}

void TContourHasher::WriteContour(const THashContext& Ctx, const T2DElemList& Contour, TXBSNode& Node)
{
  WriteSortedContourElements(Ctx, SortContourElements(Ctx, Contour), Node);
}

// Orders by element count first, then by the sorted elements pair by pair, and returns at the
// first difference. Nested lists are compared by the same method, and two empty contours are
// equal.
int TContourHasher::CompareContours(const THashContext& Ctx, const T2DElemList& Left, const T2DElemList& Right)
{
  if (Left.Count() != Right.Count()) {
    return Left.Count() < Right.Count() ? -1 : 1;
  }
  const T2DElemArray l = SortContourElements(Ctx, Left);
  const T2DElemArray r = SortContourElements(Ctx, Right);
  for (size_t i = 0; i < l.size(); ++i) {
    int c = 0;
    if (l[i]->IsList()) {
      c = CompareContours(Ctx, l[i]->AsList(), r[i]->AsList());
    } else {
      const T2DPoint a = MiddleOf(*l[i]), b = MiddleOf(*r[i]);
      c = Ctx.Compare(a.x, b.x);
      // The first nonzero result is kept, so y decides only where x agrees, and the length only
      // where both do.
      c = c ? c : Ctx.Compare(a.y, b.y);
      c = c ? c : Ctx.Compare(l[i]->ObjLength(), r[i]->ObjLength());
    }
    if (c != 0) {
      return c;
    }
  }
  return 0;
}

// Returns the indices of the longest elements, ties included, which then serve as reference
// positions. Sides of 600, 300, 600 and 300 give 0 and 2; an empty contour gives an empty list.
std::vector<int> TContourHasher::CalcMaxContourElements(const T2DElemList& Contour)
{
  std::vector<int> list;
  auto pass = [&](bool LinesAndArcs) {
    double max = 0;
    for (int i = 0; i < Contour.Count(); ++i) {
      const T2DElement& e = *Contour[i];
      if (LinesAndArcs && !e.IsLine() && !e.IsArc()) {
        continue;
      }
      const double len = e.ObjLength();
      // An element longer by more than Eps discards the ones collected so far, while one within
      // Eps joins them.
      if (len > max + Eps) {
        list.clear();
        list.push_back(i);
        max = len;
      } else if (std::fabs(len - max) <= Eps) {
        list.push_back(i);
      }
    }
  };
  pass(true);
  // A contour with neither lines nor arcs gets a second pass in which each kind of element counts.
  if (list.empty()) {
    pass(false);
  }
  return list;
}

// The matrix moves the element's middle to the origin and turns its direction onto the x axis. For
// a line from (0, 0) to (0, 100) the middle is (0, 50), the direction (0, 1) and the angle
// atan2(-1, 0) = -pi/2.
T2DMatrix TContourHasher::CalcMatrixForElement(const T2DElement& Elem)
{
  // A circle has no direction to align, so the contour keeps its own coordinates.
  if (Elem.IsCircle()) {
    return IdentityMatrix2D;
  }
  T2DPoint d{1, 0};
  if (Elem.IsLine()) {
    d = Elem.AsLine().Pos2 - Elem.AsLine().Pos1;
  } else if (Elem.IsArc()) {
    // An arc is aligned by the radius from its centre to its start point.
    d = Elem.AsArc().Pos1 - Elem.AsArc().Center;
  }
  const double len = std::hypot(d.x, d.y);
  // An element without length keeps d at (0, 0), for which atan2 gives a zero angle; dividing
  // would give NaN.
  if (len > 0) {
    d = T2DPoint{d.x / len, d.y / len};
  }
  const double angle = Elem.IsEllipse() ? Elem.AsEllipse().MajorAxisAngle : std::atan2(-d.y, d.x);
  const T2DPoint mid = MiddleOf(Elem);
  T2DMatrix m = MultiplyMatrix2D(MakeRotateMatrix2D(angle), MakeTranslateMatrix2D(-mid.x, -mid.y));
  if (const T2DElemList* owner = Elem.Owner()) {
    // A point just below the x axis in the new position, taken back into the contour's
    // coordinates, tells on which side the material lies.
    const T2DPoint test = TransformPoint2D(T2DPoint{0, -0.01}, InvertMatrix2D(m));
    // The contour is put in order on a copy because the caller is still working with the owner's
    // elements.
    T2DElemList copy;
    copy.Assign(*owner);
    copy.OrderContours(true);
    // The material of a closed contour goes to the positive y side.
    if (copy.IsClosedContour() && copy.IsPointInside(test)) {
      // The half turn comes after m, so the middle stays at the origin and the element on the x
      // axis; only its two sides change places.
      m = MultiplyMatrix2D(MakeRotateMatrix2D(std::numbers::pi), m);
    }
  }
  return m;
}

// ---- holes and user properties -------------------------------------------------------------------

void THoleHasher::AssignHoles(const TDrillHoleList& Src, TDrillHoleList& Dest)
{
  // Copying through a saved document gives Dest hole objects of its own, so moving them later
  // leaves Src alone.
  TXBSDoc doc;
  Src.SaveToXBS(&doc);
  Dest.LoadFromXBS(&doc);
}

// Through holes may be turned round in place here, so Holes must be a list the caller can spare,
// such as the one from CloneHoles.
void THoleHasher::WriteHoles(const THashContext& Ctx, TDrillHoleList& Holes, TXBSNode& Node)
{
  std::vector<TDrilledHole*> holes;
  for (int i = 0; i < Holes.Count(); ++i) {
    TDrilledHole* h = Holes[i];
    if (!Ctx.Option(hoThroughHoleDirection) && h->DrillMode() == hdmThrough) {
      const TVector3d d = h->Direction();
      // The first component that is not near zero decides. A hole from z = 16 along (0, 0, -1)
      // with depth 16 becomes one from z = 0 along (0, 0, 1), the same as if it had been drilled
      // from the other side.
      for (double c : {d.x, d.y, d.z}) {
        if (std::fabs(c) < Eps) {
          continue;
        }
        if (c < -Eps) {
          // The position moves first, while the direction still points to the far end.
          h->SetPosition(h->EndPosition());
          h->SetDirection(-d);
        }
        break;
      }
    }
    holes.push_back(h);
  }
  std::stable_sort(holes.begin(), holes.end(), [&](const TDrilledHole* A, const TDrilledHole* B) {
    // Depth is compared first, then the position. Holes that agree in all four keep their order in
    // the list.
    const double a[4] = {A->Depth(), A->Position().x, A->Position().y, A->Position().z};
    const double b[4] = {B->Depth(), B->Position().x, B->Position().y, B->Position().z};
    for (int k = 0; k < 4; ++k) {
      if (int c = Ctx.Compare(a[k], b[k])) {
        return c < 0;
      }
    }
    return false;
  });
  for (const TDrilledHole* h : holes) {
    TXBSNode* n = Node.NodeNew("H");
    Ctx.WriteLength(*n, "Diameter", h->Diameter());
    Ctx.WriteLength(*n, "Depth", h->Depth());
    n->WriteInteger("typ", h->DrillMode());
    Ctx.WriteLength(*n, "Posx", h->Position().x);
    Ctx.WriteLength(*n, "Posy", h->Position().y);
    Ctx.WriteLength(*n, "Posz", h->Position().z);
    Ctx.WriteLength(*n, "Dirx", h->Direction().x);
    Ctx.WriteLength(*n, "Diry", h->Direction().y);
    Ctx.WriteLength(*n, "Dirz", h->Direction().z);
  }
}

// Sorting without regard to case makes the order in which properties were added irrelevant. Names
// that differ in case alone keep their order.
std::vector<std::string> TUserPropertiesHasher::GetSortedPropNames(TObject3D& Obj)
{
  std::vector<std::string> names;
  for (int i = 0; i < Obj.GetUserPropCount(); ++i) {
    names.push_back(Obj.GetUserPropertyName(i));
  }
  auto lower = [](std::string S) {
    // The unsigned parameter matters: tolower is undefined for a negative char, which bytes of
    // UTF-8 text beyond ASCII can be.
    std::transform(S.begin(), S.end(), S.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return S;
  };
  std::stable_sort(names.begin(), names.end(),
                   [&](const std::string& A, const std::string& B) { return lower(A) < lower(B); });
  return names;
}

void TUserPropertiesHasher::WriteUserProperties(TObject3D& Obj, TXBSNode& Node)
{
  for (const std::string& name : GetSortedPropNames(Obj)) {
    Node.WriteString("name", name);
    Node.WriteString("value", Obj.GetUserProperty(TVariant(name)).AsString());
  }
}

// ---- the generic hasher ------------------------------------------------------------------------

TObject3DHasher::TObject3DHasher(THashContext& Ctx, TObject3D* Obj, TBodyDrillInfo* Drilling)
    : FCtx(Ctx), FObject(Obj)
{
  // The hasher moves holes about, so it works on its own copy. FDrillHoles stays null when there
  // are none, and the other methods test for that.
  if (Drilling && Drilling->Holes().Count() > 0) {
    FDrillHoles = std::make_unique<TDrillHoleList>();
    THoleHasher::AssignHoles(Drilling->Holes(), *FDrillHoles);
  }
}

void TObject3DHasher::Raise(bool Mismatch, const char* Text)
{
  if (Mismatch) {
    throw Exception(Text);
  }
}

// The whole text is hashed, so node names and the order of writing are part of the result. The
// 32-bit value is widened with its sign.
int64_t TObject3DHasher::HashDocument(const TXBSDoc& Doc) const { return THasher::HashString(Doc.GetDataString()); }

void TObject3DHasher::WriteProps(TXBSNode& Node) const
{
  // The node is made only when there is something to put in it, so an object without properties
  // hashes the same with the option on or off.
  if (FCtx.Option(hoUserProperties) && FObject->GetUserPropCount() > 0) {
    TUserPropertiesHasher::WriteUserProperties(*FObject, *Node.NodeNew("Props"));
  }
}

std::unique_ptr<TDrillHoleList> TObject3DHasher::CloneHoles() const
{
  // Null stands for no holes. Each reference element gets a fresh copy, because its holes are
  // moved and perhaps turned round.
  if (!FDrillHoles || FDrillHoles->Count() == 0) {
    return nullptr;
  }
  auto holes = std::make_unique<TDrillHoleList>();
  THoleHasher::AssignHoles(*FDrillHoles, *holes);
  return holes;
}

// Turns the holes over about the body's middle plane, where S is the sum of its lower and upper z.
// For a body from 0 to 16, S is 16 and z = 3 goes to -5, then 5, then 13. A second call with the
// same S undoes the first.
void TObject3DHasher::TurnOverHoles(double S)
{
  if (!FDrillHoles) {
    return;
  }
  const TMatrix4 global = FObject->GlobalMatrix();
  // The holes lie in global coordinates, so they go into the body's own, are turned there and come
  // back; the steps are applied in the order listed.
  const TMatrix4 steps[] = {Inverse(global), CreateTranslationMatrix(0, 0, -S / 2),
                            CreateRotationMatrixY(std::numbers::pi), CreateTranslationMatrix(0, 0, S / 2), global};
  for (int i = 0; i < FDrillHoles->Count(); ++i) {
    for (const TMatrix4& m : steps) {
      (*FDrillHoles)[i]->Transform(m);
    }
  }
}

// The shape of a generic object is not examined: its name stands for it, whatever hoObjectName
// says, together with the user properties.
int64_t TObject3DHasher::CalcHashValue()
{
  TXBSDoc doc;
  doc.WriteString("Name", FObject->Name());
  WriteProps(doc);
  return HashDocument(doc);
}

// ---- extrusions ------------------------------------------------------------------------------

TExtrusionHasher::TExtrusionHasher(THashContext& Ctx, TObject3D* Obj, TBodyDrillInfo* Drilling)
    : TObject3DHasher(Ctx, Obj, Drilling), FOriginal(dynamic_cast<TExtrusionBody*>(Obj))
{
  Raise(!FOriginal, "Types mismatch");
  // This alters the body itself, which is why THashCalculator hands over a clone.
  FOriginal->Contour().OrderContours(true);
  // The height of the body in the model, whose clip planes may cut it shorter.
  TObject3D* source = Obj->DS() && Obj->OldUID() > 0 ? Obj->DS()->FindObject(Obj->OldUID()) : nullptr;
  if (auto* body = dynamic_cast<TExtrusionBody*>(source); body && body != Obj) {
    body->CalcZLimits(FZMin, FZMax);
    FThickness = body->CalcRealHeight();
  } else {
    FZMin = 0;
    FZMax = FThickness = FOriginal->Thickness();
  }
}

// The body is hashed once for each longest element and again for each after turning it over, and
// MaxHash folds the results into one. A plate of 600 by 300 has two such elements and so four
// candidates, whichever way it was drawn.
int64_t TExtrusionHasher::CalcHashValue()
{
  const std::vector<int> longest = TContourHasher::CalcMaxContourElements(FOriginal->Contour());
  int64_t value = UnsetHashValue;
  for (int i : longest) {
    value = MaxHash(value, HashForElement(*FOriginal->Contour()[i]));
  }
  auto backup = TObject3D::CreateTemp<TExtrusionBody>(FOriginal->DS());
  backup->Assign(FOriginal);
  {
    // The backup brings back the body but not FDrillHoles, which belongs to the hasher; a second
    // half turn returns those. The inner block ends the guard while the backup still exists.
    TUndoGuard restore([&] {
      FOriginal->Assign(backup.get());
      TurnOverHoles(FZMin + FZMax);
    });
    TurnOver();
    // The mirror images of the same elements, in the same order.
    for (int i : longest) {
      value = MaxHash(value, HashForElement(*FOriginal->Contour()[i]));
    }
  }
  return value;
}

// The contour is mirrored in x while planes and holes make a half turn about an axis parallel to y
// at middle height, which also negates x. The three must stay in step, or holes would no longer
// match the outline.
void TExtrusionHasher::TurnOver()
{
  FOriginal->Contour().Transform(MirrorXMatrix2D());
  FOriginal->ClipPlanes().Transform(TurnAboutY((FZMin + FZMax) / 2));
  TurnOverHoles(FZMin + FZMax);
}

int64_t TExtrusionHasher::HashForElement(const T2DElement& Elem)
{
  std::unique_ptr<TDrillHoleList> holes = CloneHoles();
  auto copy = TObject3D::CreateTemp<TExtrusionBody>(FOriginal->DS());
  copy->Assign(FOriginal);
  const T2DMatrix m = TContourHasher::CalcMatrixForElement(Elem);
  const TMatrix4 m4 = Matrix2DToMatrix4(m);
  copy->Contour().Transform(m);
  copy->ClipPlanes().Transform(m4);
  // The holes are first taken from global into body coordinates and then moved by the same matrix
  // as the contour, so both end up in the frame of the reference element.
  if (holes) {
    const TMatrix4 toBody = Inverse(FOriginal->GlobalMatrix());
    for (int i = 0; i < holes->Count(); ++i) {
      (*holes)[i]->Transform(toBody);
      (*holes)[i]->Transform(m4);
    }
  }
  TXBSDoc doc;
  WriteDocument(*copy, holes.get(), doc);
  return HashDocument(doc);
}

void TExtrusionHasher::WriteDocument(TExtrusionBody& Copy, TDrillHoleList* Holes, TXBSDoc& Doc)
{
  if (FCtx.Option(hoObjectName)) {
    Doc.WriteString("Name", FObject->Name());
  }
  TContourHasher::WriteContour(FCtx, Copy.Contour(), *Doc.NodeNew("Contour"));
  // This is the height the constructor determined, not the thickness of the copy.
  FCtx.WriteLength(Doc, "Length", FThickness);
  Doc.WriteString("Mat", Copy.GetMaterialName());
  if (Copy.ClipPlanes().Count() > 0) {
    WriteExtrusionPlanes(Copy, *Doc.NodeNew("Planes"));
  }
  if (Holes && Holes->Count() > 0) {
    THoleHasher::WriteHoles(FCtx, *Holes, *Doc.NodeNew("Holes"));
  }
  WriteProps(Doc);
}

void TExtrusionHasher::WriteExtrusionPlanes(TExtrusionBody& Copy, TXBSNode& Node)
{
  TPlaneList& planes = Copy.ClipPlanes();
  // A plane whose first equal stands earlier in the list is deleted. Going from the end keeps the
  // remaining indices valid: in A, B, A the last one goes. The list belongs to the temporary copy,
  // so the body keeps its planes.
  for (int i = planes.Count() - 1; i >= 0; --i) {
    if (planes.IndexOf(planes[i]) < i) {
      planes.Delete(i);
    }
  }
  std::vector<TPlane> sorted;
  for (int i = 0; i < planes.Count(); ++i) {
    sorted.push_back(planes[i]);
  }
  std::stable_sort(sorted.begin(), sorted.end(), [&](const TPlane& A, const TPlane& B) {
    const double a[4] = {A.d, A.N.x, A.N.y, A.N.z};
    const double b[4] = {B.d, B.N.x, B.N.y, B.N.z};
    for (int k = 0; k < 4; ++k) {
      if (int c = FCtx.Compare(a[k], b[k])) {
        return c < 0;
      }
    }
    return false;
  });
  for (const TPlane& p : sorted) {
    TXBSNode* n = Node.NodeNew("Plane");
    FCtx.WriteLength(*n, "x", p.N.x);
    FCtx.WriteLength(*n, "y", p.N.y);
    FCtx.WriteLength(*n, "z", p.N.z);
    FCtx.WriteLength(*n, "d", p.d);
  }
}

// ---- sweeps along 2D paths ----------------------------------------------------------------------

TTrajectoryHasher::TTrajectoryHasher(THashContext& Ctx, TObject3D* Obj, TBodyDrillInfo* Drilling)
    : TObject3DHasher(Ctx, Obj, Drilling), FTrajectory(dynamic_cast<T2DTrajectoryBody*>(Obj))
{
  Raise(!FTrajectory, "Types mismatch");
}

TObjectHash TTrajectoryHasher::CalcHash(THashContext& Ctx, TObject3D* Obj, TBodyDrillInfo* Drilling)
{
  auto* body = dynamic_cast<T2DTrajectoryBody*>(Obj);
  Raise(!body, "Types mismatch");
  const T2DElemList& path = body->Trajectory2D();
  if (path.Count() == 1 && path[0]->IsLine()) {
    // A straight sweep is the same part as the extrusion it splits into.
    auto pieces = TObject3D::CreateTemp<T3DObjectList>(body->DS());
    // Only a split into exactly one extrusion is accepted. A failed split, several pieces or
    // another type of body leads to the unset hash.
    if (body->Split(pieces.get()) && pieces->Count() == 1) {
      if (auto* extrusion = dynamic_cast<TExtrusionBody*>((*pieces)[0])) {
        return TObject3DHasher::CalcHash<TExtrusionHasher>(Ctx, extrusion, Drilling);
      }
    }
    return UnsetObjectHash;
  }
  // Without a path there is nothing to compare: the unset hash.
  if (path.Count() == 0) {
    return UnsetObjectHash;
  }
  return TObject3DHasher::CalcHash<TTrajectoryHasher>(Ctx, Obj, Drilling);
}

// Four forms of the same sweep are hashed: as given, reversed, reversed and turned over, and
// turned over. The body is left turned over at the end, so it has to be a copy.
int64_t TTrajectoryHasher::CalcHashValue()
{
  int64_t value = MaxHash(UnsetHashValue, HashForElement());
  ReverseTrajectory();
  value = MaxHash(value, HashForElement());
  TurnOver();
  value = MaxHash(value, HashForElement());
  ReverseTrajectory();
  return MaxHash(value, HashForElement());
}

// Walking the path backwards swaps left and right of the section, so mirroring the section in x
// keeps the body's shape.
void TTrajectoryHasher::ReverseTrajectory()
{
  FTrajectory->Trajectory2D().InvertDirection();
  FTrajectory->Contour2D().Transform(MirrorXMatrix2D());
}

// This is a half turn of the body about the x axis of the path's plane: the path changes the sign
// of y, and the section is negated in both directions.
void TTrajectoryHasher::TurnOver()
{
  FTrajectory->Contour2D().Transform(MakeScaleMatrix2D(-1, -1));
  FTrajectory->Trajectory2D().Transform(MakeScaleMatrix2D(1, -1));
}

int64_t TTrajectoryHasher::HashForElement()
{
  T2DElemList& path = FTrajectory->Trajectory2D();
  // The first path element is the reference, so the path must not be empty; CalcHash returns
  // before this for an empty one.
  const T2DMatrix m = TContourHasher::CalcMatrixForElement(*path[0]);
  path.Transform(m);
  // The path returns to its place after the hash is computed, so the next form starts from the
  // untouched position.
  TUndoGuard back([&] { path.Transform(InvertMatrix2D(m)); });
  TXBSDoc doc;
  if (FCtx.Option(hoObjectName)) {
    doc.WriteString("Name", FObject->Name());
  }
  TContourHasher::WriteContour(FCtx, FTrajectory->Contour2D(), *doc.NodeNew("Contour"));
  TContourHasher::WriteContour(FCtx, path, *doc.NodeNew("Trajectory"));
  WriteProps(doc);
  return HashDocument(doc);
}

// ---- bodies of rotation ----------------------------------------------------------------------

TRotationHasher::TRotationHasher(THashContext& Ctx, TObject3D* Obj, TBodyDrillInfo* Drilling)
    : TObject3DHasher(Ctx, Obj, Drilling), FRotation(dynamic_cast<T2DRotationBody*>(Obj))
{
  Raise(!FRotation, "Types mismatch");
}

int64_t TRotationHasher::CalcHashValue()
{
  T2DElemList& section = FRotation->Contour2D();
  T2DPoint min{HugeValue, HugeValue}, max{-HugeValue, -HugeValue};
  section.Gabarits(min, max);
  // The section is moved to start at y = 0, so one from 40 to 60 hashes like one from 0 to 20; its
  // place in x still counts. An empty section is not moved, as its minimum is still HugeValue.
  const T2DMatrix m = MakeTranslateMatrix2D(0, section.Count() > 0 ? -min.y : 0);
  section.Transform(m);
  TUndoGuard back([&] { section.Transform(InvertMatrix2D(m)); });
  TXBSDoc doc;
  if (FCtx.Option(hoObjectName)) {
    doc.WriteString("Name", FObject->Name());
  }
  TContourHasher::WriteContour(FCtx, section, *doc.NodeNew("Contour"));
  WriteProps(doc);
  return HashDocument(doc);
}

// ---- the calculator -----------------------------------------------------------------------------

THashCalculator::THashCalculator(TAppEnvironment* Environment) : FSettings(std::make_unique<THashSettings>())
{
  // The defaults come first, so they stand when there is no environment.
  FSettings->SetDefaults();
  if (Environment) {
    Environment->LoadUserSettings(*FSettings);
  }
}

THashCalculator::~THashCalculator() = default;

TObjectHash THashCalculator::Hash(TObject3D* Obj)
{
  THashContext ctx(*FSettings);
  // A copy standing alone where Obj stands in the model.
  std::unique_ptr<TObject3D> copy = Obj->Clone();
  // With the global matrix as its local one, the copy without a parent has the same global
  // placement as Obj. The hashers rely on this to take the holes into body coordinates.
  copy->SetLocalMatrix(Obj->GlobalMatrix());
  TBodyDrillInfo* drilling = nullptr;
  // Without the option, the drilling data or a designer, drilling stays null and the hash takes no
  // holes into account.
  if (ctx.Option(hoHoles) && Drilling && copy->DS()) {
    // The drilling data is looked up by the body in the model, which the copy finds through its
    // OldUID.
    if (TObject3D* source = copy->DS()->FindObject(copy->OldUID())) {
      drilling = Drilling->Bodies().FindBodyInfo(source);
    }
  }
  TObject3D* c = copy.get();
  // The first test that matches wins, so a derived type has to be tested before its base.
  if (c->Is<TFurnPanel>()) {
    return CalcPanelHash(ctx, c, drilling);
  }
  if (c->Is<TExtrusionBody>()) {
    return TObject3DHasher::CalcHash<TExtrusionHasher>(ctx, c, drilling);
  }
  if (c->Is<T2DTrajectoryBody>()) {
    return TTrajectoryHasher::CalcHash(ctx, c, drilling);
  }
  if (c->Is<T2DRotationBody>()) {
    return TObject3DHasher::CalcHash<TRotationHasher>(ctx, c, drilling);
  }
  return TObject3DHasher::CalcHash<TObject3DHasher>(ctx, c, drilling);
}
