// The panel's build through the external solid kernel: the board and facing layers, the
// prepared contours, the bend line, the cuts and the band cuts and profiles are described
// to a kernel panel solid, each piece tagged with a record, and the kernel's faces come
// back as the same kinds of triangle lists the own build makes.
#include "furniture/FurnPanel.h"

#include "geometry/ContourBoolean.h"
#include "geometry/ContourOrder.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/SolidKernel.h"

#include <algorithm>
#include <memory>

namespace {

// A copy of a section ordered into contours, as the kernel takes sections.
std::unique_ptr<T2DElemList> OrderedCopy(const T2DElemList& Src)
{
  auto copy = std::make_unique<T2DElemList>();
  copy->Assign(Src);
  copy->OrderContours(true);
  return copy;
}

TTriangleList* PanelFaceFactory(void* Builder, void* Tag) { return static_cast<TFurnPanel*>(Builder)->CreateFaceList(Tag); }

} // namespace

void TFurnPanel::BuildC3D()
{
  IC3DAPI* api = DS() ? DS()->C3DAPI() : nullptr;
  CalcContourList();
  if (FContourList->Count() == 0) {
    return;
  }
  TUpdateBracket3D bracket(this);
  StartBuild();
  IPanelSolid* solid = api ? api->NewPanelSolid() : nullptr;
  if (!solid) {
    SizeChanged();
    return;
  }
  TMaterial* upperMaterial = Material();
  TMaterial* lowerMaterial = Material();
  auto newRecord = [this](int Plastic, int Cut, TMaterial* Mat) {
    auto record = std::make_unique<TElemButtInfo>();
    record->ElemIndex = -1;
    record->Plastic = Plastic;
    record->Cut = Cut;
    record->Material = Mat;
    FTempButtList.push_back(std::move(record));
    return FTempButtList.back().get();
  };
  auto designerMaterial = [this](const std::string& Name) {
    return DS() && DS()->MtList() ? DS()->MtList()->AddMaterial(Name) : Material();
  };

  solid->AddLayer(FThickness, nullptr, FBentDirection == fpfFront);
  for (int k = 0; k < FPlastics.Count(); ++k) {
    TFurnPlastic* facing = FPlastics.Plastics(k);
    const bool up = (facing->Side == fpfFront) != (FBentDirection == fpfBack);
    TElemButtInfo* record = newRecord(k + 1, 0, designerMaterial(facing->Material));
    const double t = facing->Thickness + FInterlayerThickness;
    // A layer too thin to build still gives its side's face its material.
    if (t > 0.001) {
      solid->AddLayer(t, record, up);
    }
    if (up) {
      FHighZ += t;
      upperMaterial = record->Material;
    } else {
      FLowZ -= t;
      lowerMaterial = record->Material;
    }
  }
  TElemButtInfo* upperFace = newRecord(-10, 0, upperMaterial);
  TElemButtInfo* lowerFace = newRecord(-11, 0, lowerMaterial);
  solid->SetFaceData(lowerFace, upperFace);
  WriteNestedContourToC3D(*FContourList, solid->Contours());

  if (FBent && FBentContour) {
    if (FBentDirection == fpfBack) {
      solid->SetBendSide(false);
    }
    T2DElemList line;
    line.Assign(*FBentContour);
    ExtendBentContour(line);
    WriteElemListToC3D(line, solid->BendLine());
  }

  for (int s = 0; s < FCuts.Count(); ++s) {
    TFurnCut* cut = FCuts.Cuts(s);
    if (cut->CutType == fctPlankEnd) {
      // The kernel knows no plank ends: the cut becomes a free-form cut along its
      // element for good, running so that the material lies on its left.
      const int index = cut->IndexOfPanelElem;
      if (index >= 0 && index < FContour.Count()) {
        const T2DElement& elem = *FContour[index];
        T2DPoint side;
        GetElemSidePoint(elem, side, 0.001);
        cut->Trajectory().Clear();
        cut->Trajectory().AddCopy(elem);
        cut->Trajectory().Last()->Data = nullptr;
        if (!FContour.IsPointInside(side)) {
          cut->Trajectory().InvertDirection();
        }
      }
      cut->IndexOfPanelElem = -1;
      cut->CutType = fctFreeForm;
    }
    // An adding cut adds material here as it does in the own build.
    const bool add = cut->CutMode == fcmAdd;
    if (cut->CutType == fctExtrusion) {
      std::unique_ptr<T2DElemList> section = OrderedCopy(cut->Contour());
      IC3DCut* c = solid->AddCut(newRecord(0, s + 1, Material()), add);
      WriteElemListToC3D(*section, c->Profile());
      c->SetDepth(cut->Thickness);
      continue;
    }
    // Every connected chain of the path is a sweep of the same section.
    T2DElemList work;
    work.SetOwnsObjects(false);
    for (int i = 0; i < cut->Trajectory().Count(); ++i) {
      work.Add(cut->Trajectory()[i]);
    }
    while (work.Count() > 0) {
      T2DElemList chain;
      chain.SetOwnsObjects(false);
      const int before = work.Count();
      work.FindContour(chain, false);
      if (chain.Count() == 0 || work.Count() == before) {
        break;
      }
      IC3DCut* c = solid->AddCut(newRecord(0, s + 1, Material()), add);
      std::unique_ptr<T2DElemList> section = OrderedCopy(cut->Contour());
      WriteElemListToC3D(*section, c->Profile());
      WriteElemListToC3D(chain, c->Trajectory());
    }
  }

  if (FHasEdging) {
    auto addBandCuts = [&](bool Profiles) {
      for (int b = 0; b < FButts.Count(); ++b) {
        TFurnButt& butt = *FButts.Butts(b);
        T2DElemList* section = Profiles ? butt.Profile() : (butt.CutAssigned() ? &butt.GetCut()->Contour() : nullptr);
        T2DElemList path;
        if (!section || !butt.MakeTrajectory(*this, path)) {
          continue;
        }
        // The sweep's faces carry the band's record, not the prepared element's.
        for (int i = 0; i < path.Count(); ++i) {
          path[i]->Data = nullptr;
        }
        IC3DCut* c = solid->AddCut(newRecord(0, 0, designerMaterial(butt.Material)), Profiles);
        section->OrderContours(true);
        WriteElemListToC3D(*section, c->Profile());
        WriteElemListToC3D(path, c->Trajectory());
      }
    };
    addBandCuts(false);
    addBandCuts(true);
  }

  BuildSolid(solid);
  Triangulate();
  TextureCoordsChanged();
  SizeChanged();
  TObject3D::Build();
}

void TFurnPanel::Triangulate()
{
  ClearTriLists();
  ISolid* solid = C3DSolid();
  if (!(DS() && DS()->C3D()) || !solid) {
    return;
  }
  solid->Triangulate(ObjectAccuracy());
  TriangulateSolid(solid, this, &PanelFaceFactory, this);
  if (FBent) {
    T3DEdgeList* edges = TObject3D::GetEdges();
    for (int i = 0; i < edges->Count(); ++i) {
      edges->TransformToArc(i);
    }
  }
}

TTriangleList* TFurnPanel::CreateFaceList(void* Tag)
{
  // Tags are told apart by where they come from: the panel's own records, else the
  // designer's materials.
  const auto record = std::find_if(FTempButtList.begin(), FTempButtList.end(),
                                   [Tag](const std::unique_ptr<TElemButtInfo>& r) { return r.get() == Tag; });
  if (record == FTempButtList.end()) {
    auto* mt = static_cast<TMaterial*>(Tag);
    std::vector<TMaterial*> known;
    if (mt && DS() && DS()->MtList()) {
      known = DS()->MtList()->Materials();
    }
    const bool isMaterial = std::find(known.begin(), known.end(), mt) != known.end();
    return new TTriangleList(this, isMaterial ? mt : Material());
  }
  const TElemButtInfo& info = **record;
  if (info.Plastic < -9) {
    auto* face = new TFurnPanelFace(this, info.Material);
    face->Side = info.Plastic == -10 ? fpfFront : fpfBack;
    face->Plastic = FPlastics.FindLastPlastic(face->Side);
    face->SetSourceObject(face->Plastic);
    return face;
  }
  if (info.Cut <= 0) {
    auto* side = new TFurnPanelSide(this, info.Material);
    side->ElemIndex = info.ElemIndex;
    if (info.Plastic <= 0) {
      side->SetSourceObject(info.Butt);
    } else if (info.Plastic - 1 < FPlastics.Count()) {
      side->SetSourceObject(FPlastics.Plastics(info.Plastic - 1));
    }
    return side;
  }
  auto* list = new TTriangleList(this, info.Material);
  if (info.Cut - 1 < FCuts.Count()) {
    list->SetSourceObject(FCuts.Cuts(info.Cut - 1));
  }
  return list;
}

void TFurnPanel::ExtendBentContour(T2DElemList& Line)
{
  if (Line.Count() == 0 || FContour.Count() == 0) {
    return;
  }
  T2DPoint min{HugeValue, HugeValue}, max{-HugeValue, -HugeValue};
  FContour.Gabarits(min, max);
  if (min.x - 0.001 > FContourSizeMin.x) {
    T2DPoint s, t;
    GetElemEndPoint(*Line.First(), true, s);
    GetElemEndTangent(*Line.First(), true, t);
    Line.Insert(0, new T2DLine(s - t * (min.x - FContourSizeMin.x), s));
  }
  if (max.x + 0.001 < FContourSizeMax.x) {
    T2DPoint e, t;
    GetElemEndPoint(*Line.Last(), false, e);
    GetElemEndTangent(*Line.Last(), false, t);
    Line.Add(new T2DLine(e, e + t * (FContourSizeMax.x - max.x)));
  }
}
