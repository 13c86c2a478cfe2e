// Panel blocks for wire-frame scene tests and benches: rectangles with round holes
// and a rounded corner, and seeded cabinets of many such panels with small noise in
// their positions, as users' drawings have them.
#pragma once

#include "draft2d/elements/Primitives.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/model/OblBufer.h"

#include <memory>
#include <random>
#include <vector>

namespace SceneSupport {

struct THole {
  Pnt Centre;
  double R;
};

// A panel of kind Tip at P with the outline [0, W] x [0, H] of its drawing plane
// (from the panel's origin), holes, and, with Corner > 0, the top right corner
// rounded by that radius.
inline TBlockM& AddPanel(TOblBufer& Layer, int Tip, double W, double H, double Thick, const Pnt3& P,
                         const std::vector<THole>& Holes = {}, double Corner = 0, int Nom = 0)
{
  auto b = std::make_unique<TBlockM>(Tip, TPColor{});
  b->Z = Thick;
  b->p = P;
  b->NomerPanel = Nom;
  TOblBufer* out = nullptr;
  b->Dai_KonturPaneli(out);
  const Pnt o = ProjectPnt3(PanelProjKind(Tip), P);
  auto line = [&](const Pnt& A, const Pnt& B) { AddLin(*out, TLinSpec{.Seg = {o + A, o + B}}); };
  line({0, 0}, {W, 0});
  line({W, 0}, {W, H - Corner});
  if (Corner > 0) {
    DUGA d;
    d.ORN = true;
    d.pl1 = o + Pnt{W, H - Corner};
    d.pl2 = o + Pnt{W - Corner, H};
    d.pl3 = o + Pnt{W - Corner, H - Corner};
    AddDug(*out, TDugSpec{.Arc = d});
  }
  line({W - Corner, H}, {0, H});
  line({0, H}, {0, 0});
  for (const THole& h : Holes)
    AddOkr(*out, TOkrSpec{.Circle = {o + h.Centre, h.R}});
  return static_cast<TBlockM&>(*Layer.Add(std::move(b)));
}

// N panels of a row of cabinets: sides, shelves and fronts with seeded sizes,
// positions off by up to Noise, each with holes of radius 2.5 to 5; the fronts have
// a large rounded corner and a cable hole (both finely cut into chords).
inline void AddCabinets(TOblBufer& Layer, int N, unsigned Seed, double Noise)
{
  std::mt19937 rng(Seed);
  std::uniform_real_distribution<double> off(-Noise, Noise);
  std::uniform_real_distribution<double> radius(2.5, 5);
  std::uniform_int_distribution<int> holes(1, 4);
  for (int i = 0; i < N; ++i) {
    const int cabinet = i / 5;
    const double x0 = cabinet * 620.0;
    const int kind = i % 5;
    std::vector<THole> h;
    const int n = holes(rng);
    switch (kind) {
    case 0:
    case 1: { // sides: kind 1, drawn in (depth, height)
      for (int k = 0; k < n; ++k)
        h.push_back({{37 + 32.0 * k, 100 + 400.0 * k}, radius(rng)});
      const double x = kind == 0 ? x0 : x0 + 584;
      AddPanel(Layer, 1, 560, 2000, 16, {off(rng), off(rng), x + off(rng)}, h, 0, i + 1);
      break;
    }
    case 2:
    case 3: { // shelves: kind 2, drawn in (width, depth)
      for (int k = 0; k < n; ++k)
        h.push_back({{50 + 150.0 * k, 30}, radius(rng)});
      const double y = kind == 2 ? 16 : 1200;
      AddPanel(Layer, 2, 568, 540, 16, {540 + off(rng), y + off(rng), x0 + 16 + off(rng)}, h, 0, i + 1);
      break;
    }
    default: // a front with a rounded corner and a cable hole, before the cabinet
      for (int k = 0; k < n; ++k)
        h.push_back({{40, 300 + 500.0 * k}, radius(rng)});
      h.push_back({{300, 1700}, 60});
      AddPanel(Layer, 3, 596, 1990, 18, {562 + off(rng), 5 + off(rng), x0 + 2 + off(rng)}, h, 300, i + 1);
      break;
    }
  }
}

} // namespace SceneSupport
