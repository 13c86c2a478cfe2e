// The one builder of the drawing tests' scenes: rectangular panels with their bands,
// facing, turn and place, fittings with their holes, drilled holes, blocks, and the
// model file of a scene. A panel is described by a TPanelSpec (designated initialisers
// name what a test cares about) and made in one fixed order of steps, so two tests that
// describe the same panel get the same object. Header only: the fixtures that include it
// are compiled into test programs of several folders.
#pragma once

#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/Holes.h"
#include "furniture/ModelFile.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test_scenes {

// A rotation from the rows of a panel's local axes given in global coordinates, the way
// the tests turn panels onto their faces and edges.
inline TMatrix4 Rows(TVector3d X, TVector3d Y, TVector3d Z)
{
  TMatrix4 m = IdentityMatrix;
  const TVector3d r[3] = {X, Y, Z};
  for (int i = 0; i < 3; ++i) {
    m.M[i][0] = r[i].x;
    m.M[i][1] = r[i].y;
    m.M[i][2] = r[i].z;
  }
  return m;
}

// An edge band on contour element Elem (-1 on none); Cut -1 is no cut.
struct TBandSpec {
  int Elem = 0;
  std::string Material{};
  double Thickness = 2;
  std::string Sign{};
  int Cut = -1;
  TFurnButtType Type = fbtTape;
};

inline TFurnButt& AddBand(TFurnButtList& List, const TBandSpec& S)
{
  TFurnButt& b = *List.Add();
  b.ElemIndex = S.Elem;
  b.Material = S.Material;
  b.Thickness = S.Thickness;
  b.Sign = S.Sign;
  b.CutIndex = S.Cut;
  b.ButtType = S.Type;
  return b;
}

// A panel W by H in its own x-y plane. What is left unset is left as a new panel has
// it; Built false leaves the panel without its body, Sized tells it its size changed.
struct TPanelSpec {
  double W = 600, H = 400;
  double Thickness = 16;
  std::optional<std::string> Material{};
  std::optional<TFurnTextureOrientation> Texture{};
  std::vector<TBandSpec> Bands{};
  std::optional<TFurnPanelFaceType> Face{};
  std::optional<TMatrix4> Rotation{};
  std::optional<TVector3d> Position{};
  bool Built = true;
  bool Sized = false;
  std::optional<std::string> ArtPos{};
  std::optional<std::string> Name{};
};

inline TFurnPanel* AddPanel(T3DObjectList* Owner, const TPanelSpec& S)
{
  auto* p = TObject3D::CreateOwned<TFurnPanel>(Owner);
  p->SetThickness(S.Thickness);
  if (S.Material)
    p->SetMaterialName(*S.Material);
  p->MakeRectangleContour(S.W, S.H);
  if (S.Texture)
    p->SetTextureOrientation(*S.Texture);
  for (const TBandSpec& b : S.Bands)
    AddBand(p->Butts(), b);
  if (S.Face)
    p->SetFrontFace(*S.Face);
  if (S.Rotation)
    p->SetRotMatrix(*S.Rotation);
  if (S.Position)
    p->SetPosition(*S.Position);
  if (S.Built)
    p->Build();
  if (S.Sized)
    p->SizeChanged();
  if (S.ArtPos)
    p->SetArtPos(*S.ArtPos);
  if (S.Name)
    p->SetName(*S.Name);
  return p;
}

// A block of furniture named Name.
inline TFurnBlock* AddBlock(T3DObjectList* Owner, const std::string& Name)
{
  auto* b = TObject3D::CreateOwned<TFurnBlock>(Owner);
  b->SetName(Name);
  return b;
}

// An assembly named Name numbered Pos.
inline TFurnAsm* AddAssembly(T3DObjectList* Owner, const std::string& Name, const std::string& Pos = {})
{
  auto* a = TObject3D::CreateOwned<TFurnAsm>(Owner);
  a->SetName(Name);
  a->SetArtPos(Pos);
  return a;
}

// A hole of D by Depth from At along Dir; Tag -1 hides it in the drawings.
struct THoleSpec {
  TVector3d At{}, Dir{0, 0, -1};
  double D = 8, Depth = 12;
  THoleDrillMode Mode = hdmBlind;
  int32_t Tag = 0;
};

inline void SetHole(THole& H, const THoleSpec& S)
{
  H.SetPosition(S.At);
  H.SetDirection(S.Dir);
  H.SetDiameter(S.D);
  H.SetDepth(S.Depth);
  H.SetDrillMode(S.Mode);
  H.SetTag(S.Tag);
}

// A fitting's hole on its own, as a drilled hole's old hole.
inline std::unique_ptr<THole> MakeHole(const THoleSpec& S)
{
  auto h = std::make_unique<THole>();
  SetHole(*h, S);
  return h;
}

// A drilled hole of Body (or of none) made by fitting F (or by none), Old the fitting's
// hole it comes from.
inline std::unique_ptr<TDrilledHole> MakeDrilledHole(TObject3D* Body, TFastener* F, const THoleSpec& S,
                                                     THole* Old = nullptr)
{
  auto h = std::make_unique<TDrilledHole>(Body, F);
  SetHole(*h, S);
  if (Old)
    h->SetOldHole(Old);
  return h;
}

// A fitting named Name counted in the estimate, its holes in model coordinates.
inline TFastener* AddFitting(T3DObjectList* Owner, const std::string& Name, const std::vector<THoleSpec>& Holes)
{
  auto* f = TObject3D::CreateOwned<TFastener>(Owner);
  f->SetName(Name);
  f->SetForEstimate(true);
  for (const THoleSpec& s : Holes)
    SetHole(*f->Holes().NewHole(), s);
  return f;
}

// DS's model and Article written as a model file by our own writer.
inline void WriteModel(TDesigner3D& DS, TFurnArticle& Article, const std::filesystem::path& File)
{
  TXBS3DFile doc(&DS);
  doc.WriteHeader();
  Article.SaveToXBS(doc.ArticleNode());
  doc.SaveList(static_cast<const T3DObjectList*>(DS.Model()), doc.ModelNode());
  doc.SaveToFile(File.string());
}

} // namespace test_scenes
