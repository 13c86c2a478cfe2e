// Scenes for the ray tracer's tests: a designer without a view, meshes of given
// triangles with one colour material each, and rays.
#pragma once

#include "kernel3d/Designer3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"
#include "view3d/RayCastShading.h"

#include <string>

struct TTri {
  TVector3d A, B, C;
};

// A mesh of the triangles (front side: A, B, C counter-clockwise) in a material of Color.
inline TTriMesh* AddMesh(TDesigner3D& DS, const std::vector<TTri>& Triangles, TColor Color,
                         const std::string& Material = "m", T3DObjectList* Owner = nullptr)
{
  TMaterial* mt = DS.MtList()->AddMaterial(Material);
  mt->SetColorUse(true);
  mt->SetDiffuseColor(Color);
  auto* mesh = TObject3D::CreateOwned<TTriMesh>(Owner ? Owner : DS.Model());
  TTriangleList* list = mesh->AddTriList(mt);
  for (const TTri& t : Triangles)
    list->Add(t.A, t.B, t.C);
  mesh->SizeChanged();
  return mesh;
}

// The square Size x Size at height Z, facing +z (or -z), centred on (X, Y).
inline std::vector<TTri> Square(double X, double Y, double Z, double Size, bool Up = true)
{
  const double h = Size / 2;
  const TVector3d a(X - h, Y - h, Z), b(X + h, Y - h, Z), c(X + h, Y + h, Z), d(X - h, Y + h, Z);
  if (Up)
    return {{a, b, c}, {a, c, d}};
  return {{a, c, b}, {a, d, c}};
}

inline TRCRayInfo Ray(const TVector3d& Pos, const TVector3d& Dir, double Distance = 1e6, bool Shadow = false,
                      int Level = 1)
{
  TRCRayInfo r;
  r.Pos = Pos;
  r.Dir = Dir.NormalizeVec();
  r.Distance = Distance;
  r.TestShadowOnly = Shadow;
  r.RecurseLevel = Level;
  return r;
}
