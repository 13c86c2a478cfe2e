// Panel blocks shown in a view that is not their own plane, or rotated by their own
// angles. The outline is turned into a prism of 3D segments, circles into cylinders and
// arcs into cylinder pieces (arcs as chords); everything is rotated first by the block's
// angles about its position, then by the view's, and drawn into OblWrite as 2D lines and
// circles. This prism has nothing to do with the one of the wire-frame scene.
#pragma once

#include "draft2d/base/DraftRecords.h"

#include <array>
#include <memory>
#include <vector>

class TBlockM;
class TOblBufer;

namespace Unit3DDat {

// The block turn every new point gets: angles about X, Y and Z about the centre.
struct TTurn {
  Pnt3 TurnCentre;
  std::array<double, 3> TurnAngles{};
};

// P turned by the block turn (scene coordinates in xp, yp, zp).
Pnt3 TurnPnt3D(const TTurn& T, const Pnt3& P);

class TElement3D {
public:
  TElement3D(int i, TPColor col);
  virtual ~TElement3D() = default;
  // The view turn; the shift is not used.
  virtual void Affin3D(double dx, double dy, double dz, double fix, double fiy, double fiz);
  virtual void Draw(int TekTl);

  int tip = 0; // prism = 0, point = 1, segment = 2, arc = 3, cylinder = 4, its piece = 5
  TPColor cl;
  int inkont = 0; // 1 the face at the base depth, 2 the other face, 0 elsewhere
  double DlosiBlock = 0;
};

class TPoint3D : public TElement3D {
public:
  TPoint3D(const TTurn& T, double x, double y, double z);
  void Affin3D(double dx, double dy, double dz, double fix, double fiy, double fiz) override;
  Pnt3 tp;            // turned by the block turn
  Pnt3 Projected;     // x2, y2, z2 after the view turn
  Pnt Out() const { return {Projected.zp, Projected.yp}; }
};

class TLine3DD : public TElement3D {
public:
  TLine3DD(const TTurn& T, TPColor col, const Pnt3& p1, const Pnt3& p2);
  void Affin3D(double dx, double dy, double dz, double fix, double fiy, double fiz) override;
  void Draw(int TekTl) override;
  TPoint3D BegL, EndL;
};

// os: 3 the circle lies across Z, 1 across Y, 2 across X.
class TDuga3D : public TElement3D {
public:
  TDuga3D(const TTurn& T, TPColor col, const Pnt3& pc, double R, double Fi1, double Fi2, int os, int Pov);
  void Affin3D(double dx, double dy, double dz, double fix, double fiy, double fiz) override;
  void Draw(int TekTl) override;
  std::vector<std::unique_ptr<TLine3DD>> ml;
};

class TCilindr : public TElement3D {
public:
  TCilindr(const TTurn& T, TPColor col, const Pnt3& pc, double R, double Dl, int os);
  void Affin3D(double dx, double dy, double dz, double fix, double fiy, double fiz) override;
  void Draw(int TekTl) override;
  std::unique_ptr<TDuga3D> Duga3DN, Duga3DK;
  std::unique_ptr<TPoint3D> PcN, PcK;
  double Rc = 0;

protected:
  TCilindr(const TTurn& T, TPColor col, const Pnt3& pc, double R, double Fi1, double Fi2, double Dl, int os,
           int Tip);
};

class TDugaCilindra : public TCilindr {
public:
  TDugaCilindra(const TTurn& T, TPColor col, const Pnt3& pc, double R, double Fi1, double Fi2, double Dl, int os);
  void Draw(int TekTl) override;
};

class TPrizma : public TElement3D {
public:
  // The elements of RObl for a panel of kind Tip at base depth Z and thickness S.
  TPrizma(const TTurn& T, TPColor col, const TOblBufer& RObl, int Tip, double Z, double S);
  void Affin3D(double dx, double dy, double dz, double fix, double fiy, double fiz) override;
  void Draw(int TekTl) override;
  double Ffix = 0, Ffiy = 0, Ffiz = 0;
  std::vector<std::unique_ptr<TElement3D>> ml;

private:
  void AddFrom(const TTurn& T, const TOblBufer& RObl, int Tip, double Z, double S);
};

// Buffer emptied and filled with the block and its plastics as seen turned by the
// view angles ViewFix (about X) and ViewFiz (about Z).
void DrawBlockM3D(TOblBufer& Buffer, TBlockM& Block, int TekTl, double ViewFix, double ViewFiz);

} // namespace Unit3DDat
