// Holes as the drilling of a cabinet side leaves them, in model coordinates, seeded: a
// side standing on its edge with shelf-pin rows, dowels and confirmat screws from both
// fittings that share a hole, hinge screws, holes drilled half from each face, edge
// holes, shaped holes and holes the user hid, with the small scatter that placing
// fittings by hand gives (some of it just beyond the merging tolerance). The order is
// shuffled, since merging depends on it.
#pragma once

#include "drawings/tests/TestScenes.h"
#include "furniture/Holes.h"

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

class THoleClusters {
public:
  // The side's corner in the model and its thickness along +X.
  static constexpr TVector3d Origin{350.25, -120.5, 80.0};
  static constexpr double Thickness = 16;

  THoleClusters(unsigned Seed, int Count, TFastener* Fast = nullptr) : FRandom(Seed), FFast(Fast)
  {
    FShown.SetTag(0);
    FHidden.SetTag(-1);
    while (static_cast<int>(FItems.size()) < Count)
      AddCluster();
    FItems.resize(static_cast<size_t>(Count));
    std::shuffle(FItems.begin(), FItems.end(), FRandom);
    for (auto& h : FItems)
      Holes.Add(std::move(h));
    FItems.clear();
  }

  TDrillHoleList Holes;

private:
  // A point of the side: U along its depth (model y), V along its height (model z), W
  // through its thickness (model x).
  static TVector3d At(double U, double V, double W) { return {Origin.x + W, Origin.y + U, Origin.z + V}; }

  double Scatter()
  {
    // Mostly exact, sometimes within the tolerance, now and then just beyond it.
    const int kind = std::uniform_int_distribution<int>(0, 9)(FRandom);
    if (kind < 6)
      return 0;
    if (kind < 9)
      return std::uniform_real_distribution<double>(-0.0009, 0.0009)(FRandom);
    return std::uniform_real_distribution<double>(0.0011, 0.002)(FRandom) * (kind % 2 ? 1 : -1);
  }

  TDrilledHole& Add(const TVector3d& P, const TVector3d& Dir, double D, double Depth, THoleDrillMode Mode)
  {
    // The scatter is drawn before the old hole, in this order, for the seeded layouts.
    const test_scenes::THoleSpec s{
        .At = {P.x + Scatter(), P.y + Scatter(), P.z + Scatter()}, .Dir = Dir, .D = D, .Depth = Depth, .Mode = Mode};
    THole* old = std::uniform_int_distribution<int>(0, 24)(FRandom) == 0 ? &FHidden : &FShown;
    FItems.push_back(test_scenes::MakeDrilledHole(nullptr, FFast, s, old));
    return *FItems.back();
  }

  void AddCluster()
  {
    const TVector3d front{-1, 0, 0}, back{1, 0, 0}, edge{0, 1, 0};
    const double u = 37 + 32 * std::uniform_int_distribution<int>(0, 15)(FRandom);
    const double v = 64 + 32 * std::uniform_int_distribution<int>(0, 58)(FRandom);
    switch (std::uniform_int_distribution<int>(0, 7)(FRandom)) {
    case 0: // a shelf pin, often drilled by both shelf supports
      Add(At(u, v, Thickness), front, 5, 12, hdmBlind);
      if (std::bernoulli_distribution(0.6)(FRandom))
        Add(At(u, v, Thickness), front, 5, 12, hdmBlind);
      break;
    case 1: // a dowel of two lengths
      Add(At(u, v, 0), back, 8, 12, hdmBlind);
      Add(At(u, v, 0), back, 8, std::bernoulli_distribution(0.5)(FRandom) ? 10 : 12, hdmBlind);
      break;
    case 2: // a confirmat: through hole with the pilot of the other fitting inside it
      Add(At(u, v, Thickness), front, 5, 12, hdmBlind);
      Add(At(u, v, Thickness), front, 7, Thickness, hdmThrough);
      break;
    case 3: // drilled through by fittings on both faces, two drills
      Add(At(u, v, 0), back, 8, Thickness, hdmThrough);
      Add(At(u, v, Thickness), front, std::bernoulli_distribution(0.5)(FRandom) ? 8 : 5, Thickness, hdmThrough);
      break;
    case 4: // hinge screws at 32 mm, wider and shallower against deeper and narrower
      Add(At(u, v, Thickness), front, 5, 10, hdmBlind);
      Add(At(u, v, Thickness), front, 4, 13, hdmBlind);
      Add(At(u, v + 32, Thickness), front, 5, 10, hdmBlind);
      break;
    case 5: // an edge hole shared by two fittings
      Add(At(0, v, Thickness / 2), edge, 8, 30, hdmBlind);
      Add(At(0, v, Thickness / 2), edge, 8, 34, hdmBlind);
      break;
    case 6: { // a shaped hole with a round one at its place
      TDrilledHole& shaped = Add(At(u, v, Thickness), front, 20, 8, hdmBlind);
      T2DElemList outline;
      outline.AddRectangle(-10, -6, 10, 6);
      shaped.SetContour(&outline);
      Add(At(u, v, Thickness), front, 20, 8, hdmBlind);
      break;
    }
    default: // two through holes of two fittings at one place
      Add(At(u, v, 0), back, 5, Thickness, hdmThrough);
      Add(At(u, v, 0), back, 6, Thickness, hdmThrough);
      break;
    }
  }

  std::mt19937 FRandom;
  TFastener* FFast;
  THole FShown, FHidden;
  std::vector<std::unique_ptr<TDrilledHole>> FItems;
};
