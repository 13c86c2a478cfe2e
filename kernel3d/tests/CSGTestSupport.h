// Boxes and measures of the boolean operation tests: closed meshes made of subdivided
// faces, the enclosed volume, the area by material and a closedness check that accepts
// the T-junctions that splitting leaves.
#pragma once

#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/SolidBody.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <numeric>
#include <tuple>
#include <unordered_map>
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

// Every triangle of the meshes in global coordinates (face normals not carried).
inline std::vector<T3DTriangle> GlobalTriangles(const std::vector<TTriMesh*>& Meshes)
{
  std::vector<T3DTriangle> out;
  for (TTriMesh* m : Meshes) {
    const TMatrix4 g = m->GlobalMatrix();
    const bool mirror = AffineMatrixDeterminant(g) < 0;
    for (int i = 0; i < m->TriListsCount(); ++i) {
      TTriangleList* list = m->GetTriList(i);
      for (int j = 0; j < list->Count(); ++j) {
        T3DTriangle t(list);
        t.Assign(*list->GetTriangle(j));
        // Vertices only, the winding as stored: a sliver's own normal may lean off.
        t.Transform(g, false);
        if (mirror) {
          t.SwapVertices();
        }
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

// Appends to List a sphere of Slices meridian strips and Stacks parallel bands (two
// fans at the poles): 2 Slices (Stacks - 1) outward triangles.
inline void AddUVSphere(TTriangleList* List, const TVector3d& Centre, double Radius, int Slices, int Stacks)
{
  // The poles and the closing meridian are the very points they meet, so the surface
  // is closed exactly.
  auto at = [&](int i, int j) {
    if (j == 0 || j == Stacks) {
      return Centre + TVector3d(0, 0, j == 0 ? Radius : -Radius);
    }
    const double phi = std::numbers::pi * j / Stacks, theta = 2 * std::numbers::pi * (i % Slices) / Slices;
    return Centre + TVector3d(std::sin(phi) * std::cos(theta), std::sin(phi) * std::sin(theta), std::cos(phi)) * Radius;
  };
  for (int j = 0; j < Stacks; ++j) {
    for (int i = 0; i < Slices; ++i) {
      const TVector3d a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      if (j > 0) {
        List->Add(a, d, b);
      }
      if (j + 1 < Stacks) {
        List->Add(b, d, c);
      }
    }
  }
}

// How far a result is from a closed surface: the directed edges left unpaired once the
// edges are cut at the vertices lying on them (T-junctions), and the change of the
// enclosed volume when it is taken about a far origin instead of the global one, against
// what rounding allows.
struct TClosure {
  size_t Unpaired = 0;
  double VolumeShift = 0;
  double VolumeShiftAllowed = 0;
  bool Closed() const { return Unpaired == 0 && VolumeShift <= VolumeShiftAllowed; }
};

// Vertices closer than Weld are one; a vertex within Weld of an edge cuts it. Scales to
// large meshes: only edges without a partner are searched for T-junction vertices.
inline TClosure MeshClosure(const std::vector<TTriMesh*>& Meshes, double Weld = 1e-6)
{
  const std::vector<T3DTriangle> tris = GlobalTriangles(Meshes);
  TClosure r;
  // Vertices welded through a grid of Weld cells, looking into the neighbouring cells.
  struct TCellHash {
    size_t operator()(const std::tuple<int64_t, int64_t, int64_t>& k) const
    {
      return static_cast<size_t>(std::get<0>(k) * 73856093 ^ std::get<1>(k) * 19349663 ^ std::get<2>(k) * 83492791);
    }
  };
  std::unordered_map<std::tuple<int64_t, int64_t, int64_t>, std::vector<int>, TCellHash> cells;
  std::vector<TVector3d> points;
  auto cellOf = [&](const TVector3d& p) {
    return std::tuple{static_cast<int64_t>(std::floor(p.x / Weld)), static_cast<int64_t>(std::floor(p.y / Weld)),
                      static_cast<int64_t>(std::floor(p.z / Weld))};
  };
  auto idOf = [&](const TVector3d& p) {
    const auto [cx, cy, cz] = cellOf(p);
    for (int64_t dx = -1; dx <= 1; ++dx) {
      for (int64_t dy = -1; dy <= 1; ++dy) {
        for (int64_t dz = -1; dz <= 1; ++dz) {
          auto it = cells.find({cx + dx, cy + dy, cz + dz});
          if (it == cells.end()) {
            continue;
          }
          for (int id : it->second) {
            if (VectorDistance(points[static_cast<size_t>(id)], p) <= Weld) {
              return id;
            }
          }
        }
      }
    }
    points.push_back(p);
    const int id = static_cast<int>(points.size() - 1);
    cells[{cx, cy, cz}].push_back(id);
    return id;
  };
  std::map<std::pair<int, int>, int> runs;
  double area = 0;
  TVector3d far(HugeValue, HugeValue, HugeValue);
  for (const T3DTriangle& t : tris) {
    const int v[3] = {idOf(t.Vertex1), idOf(t.Vertex2), idOf(t.Vertex3)};
    if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) {
      continue;
    }
    for (int e = 0; e < 3; ++e) {
      ++runs[{v[e], v[(e + 1) % 3]}];
    }
    area += ((t.Vertex2 - t.Vertex1) / (t.Vertex3 - t.Vertex1)).Length() / 2;
    far = VectorMinComponents(far, VectorMinComponents(t.Vertex1, VectorMinComponents(t.Vertex2, t.Vertex3)));
  }
  // Runs that cancel are paired; what is left is searched for T-junctions.
  std::map<std::pair<int, int>, int> open;
  for (const auto& [edge, count] : runs) {
    auto back = runs.find({edge.second, edge.first});
    const int left = count - (back == runs.end() ? 0 : back->second);
    if (left > 0) {
      open[edge] = left;
    }
  }
  std::vector<int> ends;
  for (const auto& [edge, count] : open) {
    ends.push_back(edge.first);
    ends.push_back(edge.second);
  }
  std::sort(ends.begin(), ends.end());
  ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
  std::map<std::pair<int, int>, int> pieces;
  for (const auto& [edge, count] : open) {
    const TVector3d a = points[static_cast<size_t>(edge.first)], b = points[static_cast<size_t>(edge.second)];
    const TVector3d d = b - a;
    const double len2 = d * d;
    std::vector<std::pair<double, int>> cuts{{0.0, edge.first}, {1.0, edge.second}};
    for (int id : ends) {
      const TVector3d p = points[static_cast<size_t>(id)];
      const double s = ((p - a) * d) / len2;
      if (id != edge.first && id != edge.second && s > 0 && s < 1 && VectorDistance(a + d * s, p) <= Weld) {
        cuts.push_back({s, id});
      }
    }
    std::sort(cuts.begin(), cuts.end());
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
      pieces[{cuts[i].second, cuts[i + 1].second}] += count;
    }
  }
  for (const auto& [edge, count] : pieces) {
    auto back = pieces.find({edge.second, edge.first});
    r.Unpaired += static_cast<size_t>(std::abs(count - (back == pieces.end() ? 0 : back->second)));
  }
  // The volume about a point well away below the box minus that about the origin is
  // -far . S / 3, S the sum of the area vectors: taken so, rounding stays at the size of
  // the area times the distance, not of the distance cubed.
  far = far - TVector3d(1000, 1000, 1000);
  TVector3d sum;
  for (const T3DTriangle& t : tris) {
    sum = sum + ((t.Vertex2 - t.Vertex1) / (t.Vertex3 - t.Vertex1)) / 2;
  }
  r.VolumeShift = std::fabs(far * sum) / 3;
  r.VolumeShiftAllowed = 1e-12 * area * far.Length();
  return r;
}
