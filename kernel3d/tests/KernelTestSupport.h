// Small scene builders shared by the kernel tests.
#pragma once

#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"

#include <string>
#include <utility>

// Counts repaint requests and keeps the render states it was asked to draw in.
class TCountingRenderer : public TNullRenderer {
public:
  void Repaint() override { ++Repaints; }
  int Repaints = 0;
};

// Counts immediate redraws.
class TCountingUpdates : public TNullRenderer {
public:
  void Update() override
  {
    ++Updates;
    TNullRenderer::Update();
  }
  int Updates = 0;
};

// An axis-aligned box of twelve outward-facing triangles.
inline TTriMesh* MakeBox(T3DObjectList* Owner, const TVector3d& Lo, const TVector3d& Hi, const std::string& Name)
{
  auto* mesh = TObject3D::CreateOwned<TTriMesh>(Owner);
  mesh->SetName(Name);
  TTriangleList* list = mesh->AddTriList();
  const TVector3d center = (Lo + Hi) / 2.0;
  auto corner = [&](int i) { return TVector3d{(i & 1) ? Hi.x : Lo.x, (i & 2) ? Hi.y : Lo.y, (i & 4) ? Hi.z : Lo.z}; };
  // Faces by their four corner indices around the face.
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    const TVector3d fc = (corner(f[0]) + corner(f[2])) / 2.0;
    for (int t = 0; t < 2; ++t) {
      TVector3d a = corner(f[0]), b = corner(f[1 + t]), c = corner(f[2 + t]);
      T3DTriangle* tri = list->Add(a, b, c);
      if (tri->Normal * (fc - center) < 0) {
        std::swap(tri->Vertex2, tri->Vertex3);
        tri->CalcNormal();
      }
    }
  }
  mesh->SizeChanged();
  return mesh;
}
