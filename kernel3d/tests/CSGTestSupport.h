// Boxes and measures of the boolean operation tests: closed meshes made of subdivided
// faces, the enclosed volume, the area by material and a closedness check that accepts
// the T-junctions that splitting leaves.
#pragma once

#include "kernel3d/Designer3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/SolidBody.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

// Appends to List the six faces of the box, each cut into N x N squares of two outward
// triangles.
inline void AddGridBox(TTriangleList* List, const TVector3d& Lo, const TVector3d& Hi, int N = 1)
{
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (int side = 0; side < 2; ++side) {
      TVector3d n;
      n[axis] = side ? 1 : -1;
      for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) {
          auto at = [&](int a, int b) {
            TVector3d p;
            p[axis] = side ? Hi[axis] : Lo[axis];
            p[u] = Lo[u] + (Hi[u] - Lo[u]) * a / N;
            p[v] = Lo[v] + (Hi[v] - Lo[v]) * b / N;
            return p;
          };
          const TVector3d p00 = at(i, j), p10 = at(i + 1, j), p11 = at(i + 1, j + 1), p01 = at(i, j + 1);
          for (const auto& [a, b, c] : {std::tuple{p00, p10, p11}, std::tuple{p00, p11, p01}}) {
            T3DTriangle* t = List->Add(a, b, c);
            if (t->Normal * n < 0) {
              std::swap(t->Vertex2, t->Vertex3);
              t->CalcAllNormals();
            }
          }
        }
      }
    }
  }
}

// A solid body holding one box in one list of the material of that name.
inline TSolidBody* MakeSolidBox(T3DObjectList* Owner, const TVector3d& Lo, const TVector3d& Hi,
                                const std::string& Material, int N = 1)
{
  auto* body = TObject3D::CreateOwned<TSolidBody>(Owner);
  TMaterial* mt = Owner->DS() ? Owner->DS()->MtList()->AddMaterial(Material) : nullptr;
  AddGridBox(body->AddTriList(mt), Lo, Hi, N);
  body->SizeChanged();
  return body;
}

// Every triangle of the meshes in global coordinates.
inline std::vector<T3DTriangle> GlobalTriangles(const std::vector<TTriMesh*>& Meshes)
{
  std::vector<T3DTriangle> out;
  for (TTriMesh* m : Meshes) {
    const TMatrix4 g = m->GlobalMatrix();
    for (int i = 0; i < m->TriListsCount(); ++i) {
      TTriangleList* list = m->GetTriList(i);
      for (int j = 0; j < list->Count(); ++j) {
        T3DTriangle t(list);
        t.Assign(*list->GetTriangle(j));
        t.Transform(g, true);
        out.push_back(t);
      }
    }
  }
  return out;
}

// The volume enclosed, by the divergence theorem (outward winding counts positive).
inline double MeshVolume(const std::vector<TTriMesh*>& Meshes)
{
  double v = 0;
  for (const T3DTriangle& t : GlobalTriangles(Meshes)) {
    v += t.Vertex1 * (t.Vertex2 / t.Vertex3) / 6;
  }
  return v;
}

// The area of the triangles whose list has that material.
inline double MaterialArea(const std::vector<TTriMesh*>& Meshes, const TMaterial* Material)
{
  double a = 0;
  for (const T3DTriangle& t : GlobalTriangles(Meshes)) {
    if (t.Owner->Material() == Material) {
      a += ((t.Vertex2 - t.Vertex1) / (t.Vertex3 - t.Vertex1)).Length() / 2;
    }
  }
  return a;
}

// Closed when every piece of every triangle edge, cut at the vertices lying on it, is
// run as often in one direction as in the other.
inline bool MeshClosed(const std::vector<TTriMesh*>& Meshes)
{
  const std::vector<T3DTriangle> tris = GlobalTriangles(Meshes);
  auto key = [](const TVector3d& p) {
    return std::tuple{std::llround(p.x * 1000), std::llround(p.y * 1000), std::llround(p.z * 1000)};
  };
  using TKey = decltype(key(TVector3d()));
  std::map<TKey, TVector3d> points;
  for (const T3DTriangle& t : tris) {
    for (const TVector3d* p : {&t.Vertex1, &t.Vertex2, &t.Vertex3}) {
      points.emplace(key(*p), *p);
    }
  }
  std::map<std::pair<TKey, TKey>, int> runs;
  for (const T3DTriangle& t : tris) {
    const TVector3d* v[3] = {&t.Vertex1, &t.Vertex2, &t.Vertex3};
    for (int e = 0; e < 3; ++e) {
      const TVector3d a = *v[e], b = *v[(e + 1) % 3];
      const TVector3d d = b - a;
      const double len2 = d * d;
      if (len2 < 1e-12) {
        continue;
      }
      std::vector<std::pair<double, TKey>> cuts{{0.0, key(a)}, {1.0, key(b)}};
      for (const auto& [k, p] : points) {
        const double s = ((p - a) * d) / len2;
        if (s > 1e-9 && s < 1 - 1e-9 && ((a + d * s) - p).Length() < 1e-6) {
          cuts.push_back({s, k});
        }
      }
      std::sort(cuts.begin(), cuts.end());
      for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        ++runs[{cuts[i].second, cuts[i + 1].second}];
      }
    }
  }
  for (const auto& [edge, count] : runs) {
    auto back = runs.find({edge.second, edge.first});
    if (back == runs.end() || back->second != count) {
      return false;
    }
  }
  return true;
}
