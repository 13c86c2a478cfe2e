// The identity hash of a furniture panel: its outline in a canonical placement in the
// panel plane, turned over unless its front face is compared, with its layers, cuts,
// edge bands and drilled holes written in canonical order. Everything runs on the copy
// the calculator made; the panel in the model is not touched.
#include "furniture/FurnPanel.h"
#include "furniture/ObjectHashers.h"

#include "geometry/ContourOrder.h"
#include "geometry/Geometry2D.h"
#include "geometry/Matrix3D.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace {

constexpr double Pi = std::numbers::pi;

// A missing element gives (0,0), so a band without a valid element still has a defined place in
// the sort.
T2DPoint Middle(const T2DElement* E)
{
  T2DPoint p{0, 0};
  if (E) {
    E->PointOn(0.5, p);
  }
  return p;
}

// The layers of a panel, back facings from the outside in, the board, then the front
// facings, and the texture direction that the first oriented layer gives them all.
class TPlasticHasher {
public:
  // Keeps references to the context and the panel, so both must outlive this object.
  TPlasticHasher(const THashContext& Ctx, TFurnPanel& Panel) : FCtx(Ctx), FPanel(Panel), FOrdered(&Panel) {}

  // Has to run again after every turn-over, because the facings have then changed sides and
  // another layer may come first. Back facings B0, B1 and front facings F0, F1 give the order B1,
  // B0, board, F0, F1.
  void ReOrderPlastics()
  {
    MainTextureOrientation = ftoNone;
    MainTextureAngle = 0;
    FOrdered.Clear();
    const TFurnPlasticList& facings = FPanel.Plastics();
    if (FCtx.Option(hoPlastics)) {
      for (int i = facings.Count() - 1; i >= 0; --i) {
        if (facings.Plastics(i)->Side == fpfBack) {
          Take(*facings.Plastics(i));
        }
      }
    }
    // The board is entered as a layer of its own even when facings are left out, so its material
    // is always part of the hash.
    TFurnPlastic* board = FOrdered.Add();
    board->Material = FPanel.GetMaterialName();
    board->Thickness = FPanel.Thickness();
    board->TextureOrientation = FPanel.TextureOrientation();
    board->SetTextureAngle(FPanel.GetTextureAngle());
    Taken(*board);
    if (FCtx.Option(hoPlastics)) {
      for (int i = 0; i < facings.Count(); ++i) {
        if (facings.Plastics(i)->Side == fpfFront) {
          Take(*facings.Plastics(i));
        }
      }
    }
  }

  void WritePlastics(TXBSNode& Node) const
  {
    for (int i = 0; i < FOrdered.Count(); ++i) {
      const TFurnPlastic& p = *FOrdered.Plastics(i);
      TXBSNode* n = Node.NodeNew("P");
      n->WriteString("Mat", p.Material);
      if (FCtx.Option(hoThickness)) {
        FCtx.WriteLength(*n, "Th", p.Thickness);
      }
      if (FCtx.Option(hoTextureOrient) && MainTextureOrientation != ftoNone) {
        // The angle is taken relative to the main direction, so it does not depend on how the
        // panel is turned in its plane. A main angle of 0 and a layer at a quarter turn give -90,
        // which becomes 90, because a texture direction repeats after 180 degrees.
        double degrees = (MainTextureAngle - p.GetTextureAngle()) * 180 / Pi;
        if (degrees < -Eps) {
          degrees += 180;
        }
        FCtx.WriteLength(*n, "TexAngle", degrees);
      }
    }
  }

  TFurnTextureOrientation MainTextureOrientation = ftoNone;
  double MainTextureAngle = 0;

private:
  void Take(const TFurnPlastic& Src)
  {
    TFurnPlastic* copy = FOrdered.Add();
    copy->Assign(Src);
    Taken(*copy);
  }
  void Taken(const TFurnPlastic& Layer)
  {
    // The first oriented layer wins and later ones change nothing. When the texture option is off
    // the orientation stays ftoNone, which also makes CalcHashValue place the panel by its outline
    // or bend instead.
    if (!FCtx.Option(hoTextureOrient) || MainTextureOrientation != ftoNone || Layer.TextureOrientation == ftoNone) {
      return;
    }
    MainTextureOrientation = Layer.TextureOrientation;
    // Folds the angle towards the range from 0 up to half a turn, adding or removing at most one
    // half turn: -0.5 becomes about 2.64 and 3.5 about 0.36. A value within Eps of half a turn
    // becomes exactly 0, so that rounding cannot split equal directions.
    double a = Layer.GetTextureAngle();
    if (std::fabs(a - Pi) < Eps) {
      a = 0;
    } else if (a > Pi - Eps) {
      a -= Pi;
    } else if (a < -Eps) {
      a += Pi;
    }
    MainTextureAngle = a;
  }

  const THashContext& FCtx;
  TFurnPanel& FPanel;
  TFurnPlasticList FOrdered;
};

namespace TCutHasher {

// An open path runs left to right (bottom to top when upright), a closed one
// counter-clockwise; reversing it mirrors its section.
void NormalizeCut(TFurnCut& Cut)
{
  T2DElemList& path = Cut.Trajectory();
  // The elements must be in sequence before the end points or the running direction mean anything.
  path.OrderContours(false);
  if (path.Count() == 0) {
    return;
  }
  bool reverse;
  if (!path.IsClosedContour()) {
    T2DPoint s, e;
    GetElemEndPoint(path, true, s);
    GetElemEndPoint(path, false, e);
    // The y test decides only when both ends share the same x within Eps. A path from (100,0) to
    // (0,0) is reversed, and so is one from (0,50) to (0,10).
    reverse = s.x > e.x + Eps || (std::fabs(s.x - e.x) < Eps && s.y > e.y + Eps);
  } else {
    reverse = path.IsClockOtherWise();
  }
  if (reverse) {
    path.InvertDirection();
    Cut.Contour().Transform(MirrorXMatrix2D());
  }
}

void WritePanelCuts(const THashContext& Ctx, TFurnCutList& Cuts, TXBSNode& Node)
{
  std::vector<TFurnCut*> cuts;
  for (int i = 0; i < Cuts.Count(); ++i) {
    TFurnCut* cut = Cuts.Cuts(i);
    cut->Contour().OrderContours(true);
    // Sections and paths are brought to their standard form before sorting, as the comparison
    // would otherwise see the same groove drawn from its other end as a different one.
    NormalizeCut(*cut);
    cuts.push_back(cut);
  }
  // Sorting by section and then by path removes the influence of the order in which cuts were
  // added. Only the local pointers are sorted; the panel's own list keeps its order.
  std::stable_sort(cuts.begin(), cuts.end(), [&](TFurnCut* A, TFurnCut* B) {
    if (int c = TContourHasher::CompareContours(Ctx, A->Contour(), B->Contour())) {
      return c < 0;
    }
    return TContourHasher::CompareContours(Ctx, A->Trajectory(), B->Trajectory()) < 0;
  });
  for (TFurnCut* cut : cuts) {
    TXBSNode* n = Node.NodeNew("Cut");
    TContourHasher::WriteContour(Ctx, cut->Contour(), *n->NodeNew("Contour"));
    TContourHasher::WriteContour(Ctx, cut->Trajectory(), *n->NodeNew("Trajectory"));
  }
}

} // namespace TCutHasher

namespace TButtHasher {

void WriteButts(const THashContext& Ctx, const TFurnButtList& Butts, const T2DElemList& Contour,
                const T2DElemArray& SortedElems, TXBSNode& Node)
{
  auto elemOf = [&](const TFurnButt& B) -> const T2DElement* {
    // An index outside the outline gives null. Such a band sorts with midpoint (0,0) and length 0,
    // and its element has position -1.
    return B.ElemIndex >= 0 && B.ElemIndex < Contour.Count() ? Contour[B.ElemIndex] : nullptr;
  };
  auto position = [&](const T2DElement* E) {
    const auto it = std::find(SortedElems.begin(), SortedElems.end(), E);
    return it == SortedElems.end() ? -1 : static_cast<int>(it - SortedElems.begin());
  };
  std::vector<int> order(static_cast<size_t>(Butts.Count()));
  std::iota(order.begin(), order.end(), 0);
  // Sorts by the midpoint's x, then its y, then the element's length. Bands equal in all three,
  // such as two on one element, keep their list order.
  std::stable_sort(order.begin(), order.end(), [&](int A, int B) {
    const T2DElement* ea = elemOf(*Butts.Butts(A));
    const T2DElement* eb = elemOf(*Butts.Butts(B));
    const T2DPoint a = Middle(ea), b = Middle(eb);
    if (int c = Ctx.Compare(a.x, b.x)) {
      return c < 0;
    }
    if (int c = Ctx.Compare(a.y, b.y)) {
      return c < 0;
    }
    if (int c = Ctx.Compare(ea ? ea->ObjLength() : 0, eb ? eb->ObjLength() : 0)) {
      return c < 0;
    }
    return A < B;
  });
  for (int index : order) {
    TFurnButt& butt = *Butts.Butts(index);
    const T2DElement* elem = elemOf(butt);
    const T2DPoint m = Middle(elem);
    TXBSNode* n = Node.NodeNew("B");
    Ctx.WriteLength(*n, "CX", m.x);
    Ctx.WriteLength(*n, "CY", m.y);
    n->WriteString("Mat", butt.Material);
    if (Ctx.Option(hoThickness)) {
      Ctx.WriteLength(*n, "Th", butt.Thickness);
    }
    // Bands sharing a cut are one band of the outline: the same cut index and order.
    int cutIndex = -1;
    // A band without a cut writes its own list index here and -1 as its cut index.
    int orderIndex = index;
    if (butt.CutIndex >= 0) {
      bool first = true;
      for (int k = 0; k < Butts.Count(); ++k) {
        const TFurnButt& other = *Butts.Butts(k);
        if (other.CutIndex != butt.CutIndex) {
          continue;
        }
        if (first) {
          orderIndex = k;
          first = false;
        }
        // The stored cut number is replaced by the highest sorted position among the elements
        // sharing the cut, so renumbering cuts does not alter the hash. If bands 1 and 3 share a
        // cut and their elements are at positions 4 and 2, both write CutIndex 4 and OrderIndex 1.
        cutIndex = std::max(cutIndex, position(elemOf(other)));
      }
    }
    n->WriteInteger("CutIndex", cutIndex);
    // This value depends on the order of the band list, so it is written only when that order is
    // meant to count.
    if (Ctx.Option(hoButtOrder)) {
      n->WriteInteger("OrderIndex", orderIndex);
    }
    n->WriteBool("Clip", butt.ClipPanel);
    n->WriteInteger("Typ", butt.ButtType);
    Ctx.WriteLength(*n, "Overhung", butt.Overhung);
    Ctx.WriteLength(*n, "Allowance", butt.Allowance);
    if (butt.Profile()) {
      TContourHasher::WriteContour(Ctx, *butt.Profile(), *n->NodeNew("Profile"));
    }
    // The groove's section tells a band from its mirror image; bands without one write
    // nothing, so their documents, and the hashes others keep, stay as they were.
    if (butt.CutAssigned()) {
      TContourHasher::WriteContour(Ctx, butt.GetCut()->Contour(), *n->NodeNew("Cut"));
    }
  }
}

void WriteButts(const THashContext& Ctx, const TFurnButtList& Butts, const T2DElemList& Contour, TXBSNode& Node)
{
  WriteButts(Ctx, Butts, Contour, TContourHasher::SortContourElements(Ctx, Contour), Node);
}

} // namespace TButtHasher

class TPanelHasher : public TObject3DHasher {
public:
  // The type check must come first in the body, because the bend test and the layer hasher both
  // use the cast pointer.
  TPanelHasher(THashContext& Ctx, TObject3D* Obj, TBodyDrillInfo* Drilling)
      : TObject3DHasher(Ctx, Obj, Drilling), FPanel(dynamic_cast<TFurnPanel*>(Obj))
  {
    Raise(!FPanel, "Type mismatch");
    // A panel flagged as bent but with no bend line, or an empty one, is hashed as a flat panel.
    FBentPanel = FPanel->Bent() && FPanel->BentContour() && FPanel->BentContour()->Count() > 0;
    FPlasticHasher = std::make_unique<TPlasticHasher>(Ctx, *FPanel);
  }

  // Hashes the panel in several candidate placements and combines the values with MaxHash, so the
  // result does not hang on the placement it was stored in. A bend decides the candidates first,
  // then a texture direction, then the outline elements chosen by CalcMaxContourElements.
  int64_t CalcHashValue() override
  {
    // The main texture orientation is set here, so this has to come before the mode is chosen.
    FPlasticHasher->ReOrderPlastics();
    enum { mPlain, mTextured, mBent } mode = mPlain;
    if (FBentPanel) {
      mode = mBent;
    } else if (FPlasticHasher->MainTextureOrientation != ftoNone) {
      mode = mTextured;
    } else {
      // The indices are computed once and used again after TurnOver, which relies on the mirrored
      // outline keeping its element order.
      FMaxElements = TContourHasher::CalcMaxContourElements(FPanel->Contour());
    }
    auto candidate = [&] {
      switch (mode) {
        case mPlain: {
          int64_t v = UnsetHashValue;
          for (int i : FMaxElements) {
            v = MaxHash(v, HashForElement(*FPanel->Contour()[i]));
          }
          return v;
        }
        case mTextured:
          return HashByTexture();
        default:
          return HashBentVariants();
      }
    };
    const bool faceType = FCtx.Option(hoPanelFaceType);
    const TFurnPanelFaceType front = FPanel->FrontFace();
    int64_t value = UnsetHashValue;
    // With the face option on, a front-faced panel is hashed as it lies and a back-faced one
    // turned over. With a default face, or with the option off, both sides are candidates.
    const bool asItLies = !(faceType && front == fpfBack);
    if (asItLies) {
      value = MaxHash(value, candidate());
    }
    if (!(faceType && front == fpfFront)) {
      TurnOver();
      // TurnOver has swapped the facings' sides, so the layer order and the main texture angle are
      // out of date.
      FPlasticHasher->ReOrderPlastics();
      // A bent back-faced panel has its bent variants hashed turned over, so that it
      // does not keep the unset value that would match every such panel.
      if (mode != mBent || !asItLies) {
        value = MaxHash(value, candidate());
      }
      if (faceType && front != fpfDefault) {
        TurnOver();
      }
    }
    return value;
  }

private:
  // The matrix comes from the element itself, so each chosen element gives one candidate
  // placement.
  int64_t HashForElement(const T2DElement& Elem) { return HashInFrame(TContourHasher::CalcMatrixForElement(Elem)); }

  int64_t HashByTexture()
  {
    // Rotates a copy of the outline to measure it, then returns the rotation followed by a shift
    // that puts the lower left corner of its box at the origin. A rotated box from (-600,0) to
    // (0,400) is shifted by (600,0).
    auto frame = [&](double A) {
      const T2DMatrix r = MakeRotateMatrix2D(A);
      T2DElemList turned;
      turned.Assign(FPanel->Contour());
      turned.Transform(r);
      T2DPoint min{HugeValue, HugeValue}, max{-HugeValue, -HugeValue};
      turned.Gabarits(min, max);
      return MultiplyMatrix2D(MakeTranslateMatrix2D(-min.x, -min.y), r);
    };
    const double a = FPlasticHasher->MainTextureAngle;
    // A texture direction looks the same after half a turn, so both ways round are tried.
    return MaxHash(HashInFrame(frame(a)), HashInFrame(frame(a + Pi)));
  }

  // Hashes four placements: the bend line from either end, on either side of the panel. Each step
  // works on the state the previous one left, so the order of the calls matters.
  int64_t HashBentVariants()
  {
    auto one = [&] { return HashForElement(*FPanel->BentContour()->First()); };
    int64_t value = MaxHash(UnsetHashValue, one());
    MirrorBent();
    value = MaxHash(value, one());
    TurnOver();
    value = MaxHash(value, one());
    MirrorBent();
    return MaxHash(value, one());
  }

  // Walking the bend line from its other end reverses flat x, so the outline is mirrored along
  // with it. Both are built as separate lists first, because the setters replace the lists being
  // read.
  void MirrorBent()
  {
    T2DElemList line;
    line.Assign(*FPanel->BentContour());
    line.InvertDirection();
    FPanel->SetBentContour(&line);
    T2DElemList mirrored;
    mirrored.Assign(FPanel->Contour());
    mirrored.Transform(MirrorXMatrix2D());
    FPanel->SetContour(mirrored);
  }

  // A mirror through the thickness and a mirror in x together make half a turn about the y axis,
  // so this is still the same panel and not its mirror image. Leaving out either one would hash a
  // different part. The holes are held apart from the panel and have to be turned too.
  void TurnOver()
  {
    FPanel->SymmetryXY(FPanel->Thickness() / 2);
    FPanel->SymmetryOY();
    TurnOverHoles(FPanel->Thickness());
  }

  // The frame moves the outline and the cut paths in the panel plane, while cut sections are
  // shifted in height so that they count from the panel's low face.
  void ApplyFrame(const T2DMatrix& M, double LowZ)
  {
    FPanel->Contour().Transform(M);
    const T2DMatrix profile = MakeTranslateMatrix2D(0, -LowZ);
    for (int i = 0; i < FPanel->Cuts().Count(); ++i) {
      TFurnCut* cut = FPanel->Cuts().Cuts(i);
      cut->Trajectory().Transform(M);
      cut->Contour().Transform(profile);
    }
  }

  int64_t HashInFrame(const T2DMatrix& M)
  {
    // The holes are cloned for each placement, so their transforms need no undoing. There may be
    // none at all, hence the null checks.
    std::unique_ptr<TDrillHoleList> holes = CloneHoles();
    const double lowZ = FPanel->LowZ();
    ApplyFrame(M, lowZ);
    if (holes) {
      TMatrix4 toPanel = FPanel->GlobalMatrix();
      InvertAffineMatrixInPlace(toPanel);
      // The order is fixed: from global coordinates into the panel's, then into the candidate
      // frame, then down by the low face's height, which matches what ApplyFrame did to the
      // outline and the sections.
      const TMatrix4 steps[] = {toPanel, Matrix2DToMatrix4(M), CreateTranslationMatrix(0, 0, -lowZ)};
      for (int i = 0; i < holes->Count(); ++i) {
        for (const TMatrix4& m : steps) {
          (*holes)[i]->Transform(m);
        }
      }
    }
    // The destructor puts the panel back on every way out, including an exception while writing,
    // so the next candidate starts from the same placement. It is declared after ApplyFrame so
    // that it undoes only a completed move.
    struct TBack {
      TPanelHasher& H;
      T2DMatrix M;
      double LowZ;
      ~TBack() { H.ApplyFrame(InvertMatrix2D(M), -LowZ); }
    } back{*this, M, lowZ};
    TXBSDoc doc;
    WriteDocument(holes.get(), doc);
    return HashDocument(doc);
  }

  // Node names, their order and the conditions for writing them all shape the document that is
  // hashed, so changing one can change hashes already kept elsewhere.
  void WriteDocument(TDrillHoleList* Holes, TXBSDoc& Doc)
  {
    if (FCtx.Option(hoObjectName)) {
      Doc.WriteString("Name", FPanel->Name());
    }
    if (FBentPanel) {
      TContourHasher::WriteContour(FCtx, *FPanel->BentContour(), *Doc.NodeNew("BentContour"));
      Doc.WriteInteger("BentDir", FPanel->BentDirection());
    }
    // A default front face is marked in the document, which keeps such a panel apart from one with
    // a chosen face and otherwise equal content.
    if (FCtx.Option(hoPanelFaceType) && FPanel->FrontFace() == fpfDefault) {
      Doc.WriteBool("DefaultFrontFace", true);
    }
    TContourHasher::WriteContour(FCtx, FPanel->Contour(), *Doc.NodeNew("Contour"));
    // No node is written for an empty list, so a panel without cuts gives the same document
    // whether the option is on or off. Bands follow the same rule below.
    if (FCtx.Option(hoCuts) && FPanel->Cuts().Count() > 0) {
      TCutHasher::WritePanelCuts(FCtx, FPanel->Cuts(), *Doc.NodeNew("Cuts"));
    }
    FPlasticHasher->WritePlastics(*Doc.NodeNew("Plastics"));
    FCtx.WriteLength(Doc, "InterlayerThickness", FPanel->InterlayerThickness());
    if (FCtx.Option(hoButts) && FPanel->Butts().Count() > 0) {
      TButtHasher::WriteButts(FCtx, FPanel->Butts(), FPanel->Contour(), *Doc.NodeNew("Butts"));
    }
    if (Holes && Holes->Count() > 0) {
      THoleHasher::WriteHoles(FCtx, *Holes, *Doc.NodeNew("Holes"));
    }
    WriteProps(Doc);
  }

  TFurnPanel* FPanel;
  bool FBentPanel = false;
  std::vector<int> FMaxElements;
  std::unique_ptr<TPlasticHasher> FPlasticHasher;
};

} // namespace

TObjectHash CalcPanelHash(THashContext& Ctx, TObject3D* Obj, TBodyDrillInfo* Drilling)
{
  return TObject3DHasher::CalcHash<TPanelHasher>(Ctx, Obj, Drilling);
}
