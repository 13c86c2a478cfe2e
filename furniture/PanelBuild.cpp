// The panel's own mesh build: side strips of the board and of every facing layer, the
// two faces, the boolean steps with cut and band bodies, and the texture matrices.
#include "furniture/FurnPanel.h"

#include "geometry/Routines3D.h"
#include "kernel3d/CSG.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Trajectory2D.h"

#include <cmath>
#include <exception>
#include <numbers>

namespace {

using TBodyList = std::vector<std::unique_ptr<TSolidBody>>;

// Joins the boxes of the body's triangle lists, without any transform, into one box. The result is
// false when no list reports a box.
bool BodyBox(TSolidBody& Body, TVector3d& Min, TVector3d& Max)
{
  Min = TVector3d(HugeValue, HugeValue, HugeValue);
  Max = TVector3d(-HugeValue, -HugeValue, -HugeValue);
  bool any = false;
  for (int i = 0; i < Body.TriListsCount(); ++i) {
    // The call stands left of the || so that it runs for each list; the other way round the first
    // success would end the measuring.
    any = Body.GetTriList(i)->CalculateGabarits(Min, Max, IdentityMatrix) || any;
  }
  return any;
}

} // namespace

// The matrix depends on the panel's texture orientation and contour size, so an owning panel
// computes it; under any other owner the inherited rule applies.
void TFurnPanelSide::UpdateTextureMatrix()
{
  if (auto* panel = dynamic_cast<TFurnPanel*>(Owner())) {
    panel->UpdateListTextureMatrix(*this);
  } else {
    TExtrusionSide::UpdateTextureMatrix();
  }
}

void TFurnPanelFace::UpdateTextureMatrix()
{
  if (auto* panel = dynamic_cast<TFurnPanel*>(Owner())) {
    panel->UpdateListTextureMatrix(*this);
  } else {
    TExtrusionFace::UpdateTextureMatrix();
  }
}

// The error text is cleared first, so after the call it describes this build and not an earlier
// one.
void TFurnPanel::Build()
{
  FBuildError.clear();
  try {
    BuildMesh();
  } catch (const std::exception& e) {
    // Models build their objects with no caller to hand an error to: it stays on the
    // panel and goes to the designer's build-error event.
    FBuildError = e.what();
    // An exception may carry an empty text; the substitute keeps a failed build distinguishable
    // from a good one by FBuildError alone.
    if (FBuildError.empty()) {
      FBuildError = "Panel build failed";
    }
    if (DS() && DS()->C3DBuildError) {
      DS()->C3DBuildError(this);
    }
  }
}

// Order matters here: strips and faces first, then the boolean steps on the finished flat mesh,
// then the texture matrices, and the bend last.
void TFurnPanel::BuildMesh()
{
  if (DS() && DS()->C3D() && DS()->C3DAPI()) {
    BuildC3D();
    return;
  }
  CalcContourList();
  if (FContourList->Count() == 0) {
    return;
  }
  TUpdateBracket3D bracket(this);
  StartBuild();
  FHasArcsOrCircles = false;
  TMaterial* upperMaterial = Material();
  TMaterial* lowerMaterial = Material();
  TFurnPlastic* upperFacing = nullptr;
  TFurnPlastic* lowerFacing = nullptr;
  // In the other drawing modes no strips or faces are made, but the facing loop below still runs,
  // because it also stacks the layer heights FLowZ and FHighZ.
  const bool solid = FForDrawing == fcmPart || FForDrawing == fcmPartContour;
  std::vector<TVectorList> pointLists;
  int order = 0;
  if (solid) {
    BuildSides(*FContourList, nullptr, nullptr, &pointLists, FHighZ, FLowZ, order);
  }
  for (int i = 0; i < FPlastics.Count(); ++i) {
    TFurnPlastic* facing = FPlastics.Plastics(i);
    TMaterial* mat = DS() && DS()->MtList() ? DS()->MtList()->AddMaterial(facing->Material) : nullptr;
    const double t = facing->Thickness + FInterlayerThickness;
    // Numbering restarts for each facing, so the strips over one contour element get the same
    // OrderedIndex in the board and in its facings.
    int layerOrder = 0;
    // Bending to the back swaps the sides: a front facing then goes below the board. For a 16 mm
    // board bent to the front, a front facing with t = 1 gets strips from 16 to 17 and raises
    // FHighZ to 17; a back facing gets strips from 0 to -1.
    if ((facing->Side == fpfFront) != (FBentDirection == fpfBack)) {
      if (solid) {
        BuildSides(*FContourList, mat, facing, nullptr, FHighZ + t, FHighZ, layerOrder);
      }
      FHighZ += t;
      upperFacing = facing;
      upperMaterial = mat;
    } else {
      // The back face is triangulated from the outline of the lowest layer, so the points of the
      // layer above are dropped.
      pointLists.clear();
      if (solid) {
        BuildSides(*FContourList, mat, facing, &pointLists, FLowZ, FLowZ - t, layerOrder);
      }
      FLowZ -= t;
      lowerFacing = facing;
      lowerMaterial = mat;
    }
  }
  if (solid) {
    auto* back = new TFurnPanelFace(this, lowerMaterial);
    back->Side = fpfBack;
    back->Plastic = lowerFacing;
    back->SetSourceObject(lowerFacing);
    back->Triangulate(pointLists, TVector3d(0, 0, -1));
    auto* front = new TFurnPanelFace(this, upperMaterial);
    front->Side = fpfFront;
    front->Plastic = upperFacing;
    front->SetSourceObject(upperFacing);
    // The front face reuses the triangles of the back one instead of triangulating again. Its
    // material is set once more after the copy, so that the upper material holds whatever Assign
    // brings over.
    front->Assign(*back);
    front->SetMaterial(upperMaterial);
    for (int i = 0; i < front->Count(); ++i) {
      T3DTriangle* t = front->GetTriangle(i);
      // The copy looks the opposite way, so its winding is reversed along with the new height and
      // normal.
      t->SwapVertices();
      t->Vertex1.z = t->Vertex2.z = t->Vertex3.z = FHighZ;
      t->ApplyNormal(ZAxis);
    }
    if (!SkipsCuts()) {
      ApplyCuts();
    }
    // This follows the cuts because they hand surfaces of their tool bodies to the panel, and
    // those need matrices too.
    TextureCoordsChanged();
  }
  if (FBent) {
    BendMesh();
  }
  SizeChanged();
  TObject3D::Build();
}

void TFurnPanel::StartBuild()
{
  FBuildAccuracy = ObjectAccuracy();
  ClearTriLists();
  TObject3D::GetEdges()->Clear();
  // The board from z = 0 up, or down when it is bent the other way; facings stack on.
  if (FBentDirection == fpfFront) {
    FLowZ = 0;
    FHighZ = FThickness;
  } else {
    FLowZ = -FThickness;
    FHighZ = 0;
  }
}

// Makes one strip per contour element between BottomZ and TopZ. With PointLists given, one point
// list per contour is appended for the later triangulation of the back face.
void TFurnPanel::BuildSides(const TNestedContour& Contours, TMaterial* Mat, TFurnPlastic* Facing,
                            std::vector<TVectorList>* PointLists, double TopZ, double BottomZ, int& OrderCounter)
{
  for (int c = 0; c < Contours.Count(); ++c) {
    const auto& contour = static_cast<const T2DElemList&>(*Contours.GetObjects(c));
    TVectorList* points = nullptr;
    if (PointLists) {
      PointLists->emplace_back();
      // Taken anew for each contour, since growing the vector can invalidate pointers to its
      // earlier lists.
      points = &PointLists->back();
    }
    double texCoord = 0;
    for (int i = 0; i < contour.Count(); ++i) {
      const T2DElement* e = contour[i];
      // Data must be null or point to a TElemButtInfo; the cast does not check it.
      const auto* record = static_cast<const TElemButtInfo*>(e->Data);
      auto* side = new TFurnPanelSide(this, record && record->Material ? record->Material : Mat);
      side->ElemIndex = record ? record->ElemIndex : -1;
      side->Butt = record ? record->Butt : nullptr;
      side->SetSourceObject(Facing);
      // Strips without an element index use up no number: element indices 4, -1, 7 give ordered
      // indices 0, -1, 1.
      side->OrderedIndex = side->ElemIndex < 0 ? -1 : OrderCounter++;
      FHasArcsOrCircles = FHasArcsOrCircles || e->IsArc() || e->IsCircle();
      side->Build(*e, BottomZ, TopZ, texCoord, points);
    }
  }
}

// Subtracts the band cuts and removing cuts first, then unites the adding cuts and band profiles,
// so added material is not cut away again by this panel's removals.
void TFurnPanel::ApplyCuts()
{
  if (FCuts.Count() == 0 && !FHasEdging) {
    return;
  }
  TCSGOperator op;
  op.Operand1()->SetTransformToGCS(false);
  op.Operand2()->SetTransformToGCS(false);
  op.SetProcessEdges(FCuts.Count() < 15);
  op.SetCSGFunction(csgfSubstraction);
  TBodyList candidates;

  // Bodies whose boxes do not overlap share one boolean step. With boxes A 0..10, B 5..15 and C
  // 20..30 along x, alike in y and z, C starts a group, B joins it, and A waits for a second step
  // because it meets B. The list ends up empty, ready for the next round.
  auto applyGroups = [&] {
    while (!candidates.empty()) {
      TBodyList group;
      std::vector<std::pair<TVector3d, TVector3d>> boxes;
      group.push_back(std::move(candidates.back()));
      candidates.pop_back();
      TVector3d mn, mx;
      BodyBox(*group.back(), mn, mx);
      boxes.emplace_back(mn, mx);
      // Running down keeps the erase harmless: it shifts just the entries already looked at.
      for (int i = static_cast<int>(candidates.size()) - 1; i >= 0; --i) {
        TSolidBody& body = *candidates[static_cast<size_t>(i)];
        BodyBox(body, mn, mx);
        bool overlaps = false;
        for (const auto& b : boxes) {
          overlaps = overlaps || GabaritsIntersect(mn, mx, b.first, b.second);
        }
        if (!overlaps) {
          boxes.emplace_back(mn, mx);
          group.push_back(std::move(candidates[static_cast<size_t>(i)]));
          candidates.erase(candidates.begin() + i);
        }
      }
      op.Operand1()->AddObject(this);
      for (auto& body : group) {
        op.Operand2()->AddObject(body.get());
      }
      op.Apply();
      for (auto& body : group) {
        // What remains of the tool's surfaces becomes part of the panel, such as the walls of a
        // groove. The index runs down so that a list leaving the body does not shift those still
        // to come; the rest is destroyed with the group.
        for (int i = body->TriListsCount() - 1; i >= 0; --i) {
          TTriangleList* list = body->GetTriList(i);
          if (list->Count() > 0) {
            list->SetOwner(this);
          }
        }
        T3DEdgeList* bodyEdges = body->TObject3D::GetEdges();
        for (int i = 0; i < bodyEdges->Count(); ++i) {
          bodyEdges->GetEdge(i)->Clone(this);
        }
      }
    }
  };

  if (FHasEdging) {
    AddButtCutBodies(candidates);
  }
  auto addCuts = [&](TFurnCutMode Mode) {
    for (int i = 0; i < FCuts.Count(); ++i) {
      TFurnCut* cut = FCuts.Cuts(i);
      if (cut->CutMode != Mode) {
        continue;
      }
      std::unique_ptr<TSolidBody> body = cut->CreateBody(*this);
      for (int k = 0; k < body->TriListsCount(); ++k) {
        // Set before the lists move to the panel, so a surface there can still be traced to its
        // cut.
        body->GetTriList(k)->SetSourceObject(cut);
      }
      candidates.push_back(std::move(body));
    }
  };
  addCuts(fcmRemove);
  applyGroups();
  // The function changes after the first round has been applied, because applyGroups uses
  // whichever one is set at that moment.
  op.SetCSGFunction(csgfUnion);
  addCuts(fcmAdd);
  if (FHasEdging) {
    AddButtProfileBodies(candidates);
  }
  applyGroups();
}

namespace {

// A band's sweep along its prepared element; nil when the band has no built element.
std::unique_ptr<TSolidBody> BandSweep(TFurnPanel& Panel, const TFurnButt& Butt, TMaterial* Mat,
                                      const T2DElemList& Section)
{
  auto body = std::make_unique<T2DTrajectoryBody>(Panel.DS());
  body->SetMaterial(Mat);
  if (!Butt.MakeTrajectory(Panel, body->Trajectory2D())) {
    return nullptr;
  }
  body->Contour2D().Assign(Section);
  body->Build();
  return body;
}

} // namespace

// The swept cuts take the panel's material, since the surfaces they leave belong to the board and
// not to the band.
void TFurnPanel::AddButtCutBodies(std::vector<std::unique_ptr<TSolidBody>>& List)
{
  for (int b = 0; b < FButts.Count(); ++b) {
    TFurnButt& butt = *FButts.Butts(b);
    if (!butt.CutAssigned()) {
      continue;
    }
    if (auto body = BandSweep(*this, butt, Material(), butt.GetCut()->Contour())) {
      List.push_back(std::move(body));
    }
  }
}

void TFurnPanel::AddButtProfileBodies(std::vector<std::unique_ptr<TSolidBody>>& List)
{
  for (int b = 0; b < FButts.Count(); ++b) {
    TFurnButt& butt = *FButts.Butts(b);
    if (!butt.Profile()) {
      continue;
    }
    TMaterial* mat = DS() && DS()->MtList() ? DS()->MtList()->AddMaterial(butt.Material) : Material();
    if (auto body = BandSweep(*this, butt, mat, *butt.Profile())) {
      List.push_back(std::move(body));
    }
  }
}

void TFurnPanel::TextureCoordsChanged()
{
  TObject3D::TextureCoordsChanged();
  // Goes through the panel's rules for lists of any class, including those taken over from cut and
  // band bodies.
  for (int i = 0; i < TriListsCount(); ++i) {
    UpdateListTextureMatrix(*GetTriList(i));
  }
}

// Scale comes from the material or the contour size, the angle from the material plus the
// orientation, and the offset from the material and contour corner. Without a material the matrix
// stays identity.
void TFurnPanel::UpdateListTextureMatrix(TTriangleList& List)
{
  TMatrix3D& m = List.TextureMatrix();
  m.LoadIdentity();
  TMaterial* mt = List.Material() ? List.Material() : Material();
  if (!mt) {
    return;
  }
  double angle = static_cast<float>(mt->Angle() * std::numbers::pi / 180);
  bool side = false;
  auto* face = dynamic_cast<TFurnPanelFace*>(&List);
  if (face) {
    if (face->Plastic) {
      if (face->Plastic->TextureOrientation == ftoHorizontal) {
        angle += std::numbers::pi / 2;
      } else if (face->Plastic->TextureOrientation == ftoCustom) {
        // Added without conversion, so this angle is in radians, while the panel's FTextureAngle
        // below is in degrees.
        angle += face->Plastic->TextureAngle();
      }
    } else if (FTextureOrientation == ftoHorizontal) {
      angle += std::numbers::pi / 2;
    } else if (FTextureOrientation == ftoCustom) {
      angle += FTextureAngle * std::numbers::pi / 180;
    }
  } else if (dynamic_cast<TFurnPanelSide*>(&List)) {
    angle += std::numbers::pi / 2;
    side = true;
  } else if (dynamic_cast<TExtrusionFace*>(&List)) {
    if (FTextureOrientation == ftoHorizontal) {
      angle += std::numbers::pi / 2;
    }
  } else if (List.Count() > 0 && std::fabs(List.GetTriangle(0)->Normal.z) > 0.999 &&
             FTextureOrientation == ftoHorizontal) {
    angle += std::numbers::pi / 2;
  }
  double sx, sy, dx, dy;
  if (!mt->Stretch()) {
    sx = mt->TexSX();
    sy = mt->TexSY();
    dx = side ? mt->TexDX() : mt->TexDX() - FContourSizeMin.x;
    dy = side ? mt->TexDY() : mt->TexDY() - FContourSizeMin.y;
  } else {
    sx = FContourSizeMax.x - FContourSizeMin.x;
    sy = FContourSizeMax.y - FContourSizeMin.y;
    if (FTextureOrientation != ftoCustom) {
      // Stretching fits the image to the contour's box, so other angles go to the nearest quarter
      // turn: 30 degrees becomes 0, 50 becomes 90.
      angle = std::nearbyint(angle / (std::numbers::pi / 2)) * (std::numbers::pi / 2);
    }
    dx = side ? 0 : -FContourSizeMin.x;
    dy = side ? 0 : -FContourSizeMin.y;
    const double turns = angle / std::numbers::pi;
    // True when the angle is no multiple of a half turn. A horizontal face on a 600 by 400 contour
    // has turns = 0.5, so the sizes swap to 400 by 600. A side already includes a quarter turn,
    // hence the comparison with side.
    const bool quarter = std::fabs(std::nearbyint(turns) - turns) > 0.01;
    if (quarter != side) {
      std::swap(sx, sy);
    }
  }
  // A size near zero would blow up the reciprocal, so it gives scale 1.
  sx = std::fabs(sx) < 0.001 ? 1 : 1 / sx;
  sy = std::fabs(sy) < 0.001 ? 1 : 1 / sy;
  if (Material() && Material()->Retry()) {
    sx /= 2;
    sy /= 2;
  }
  if (dynamic_cast<TExtrusionFace*>(&List) && List.Count() > 0) {
    // The first triangle speaks for the whole face, which is flat; an empty list keeps its signs.
    if (List.GetTriangle(0)->Normal.z < 0) {
      sx = -sx;
    } else {
      dx = -dx;
    }
  }
  // These calls do not commute: dx and dy are offsets in contour lengths, while sx and sy are
  // reciprocals of lengths.
  m.Scale(sx, -sy, 1);
  m.RotateZ(angle);
  m.Translate(dx, dy, 0);
}
