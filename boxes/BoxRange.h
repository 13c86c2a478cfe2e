// Box sides, axes and corners, the edge of a box range where two sides meet, and the
// positions of the fasteners along such an edge.
#pragma once

#include "geometry/FastList.h"
#include "geometry/Vector3D.h"

#include <cstdint>
#include <initializer_list>

class TBoxSetupFastener;

// A side of a box; also names the edges of a rectangular panel contour.
enum TBoxSide : uint8_t { bsLeft, bsRight, bsBack, bsFront, bsTop, bsBottom, bsFacade, bsNone };

// The underscore forms are the negative directions.
enum TBoxAxis : uint8_t { bNone, bAxisX, bAxisY, bAxisZ, bAxis_X, bAxis_Y, bAxis_Z };

enum TBoxAlign : uint8_t { baTopLeft, baTopRight, baBottomLeft, baBottomRight };

class TBoxSideSet {
public:
  constexpr TBoxSideSet() = default;
  constexpr TBoxSideSet(std::initializer_list<TBoxSide> sides)
  {
    for (TBoxSide s : sides)
      Include(s);
  }

  constexpr bool Contains(TBoxSide s) const { return (FBits & Bit(s)) != 0; }
  constexpr void Include(TBoxSide s) { FBits = static_cast<uint8_t>(FBits | Bit(s)); }
  constexpr void Exclude(TBoxSide s) { FBits = static_cast<uint8_t>(FBits & ~Bit(s)); }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr void Clear() { FBits = 0; }
  friend constexpr bool operator==(TBoxSideSet a, TBoxSideSet b) { return a.FBits == b.FBits; }

private:
  static constexpr uint8_t Bit(TBoxSide s) { return static_cast<uint8_t>(1u << s); }
  uint8_t FBits = 0;
};

// Ranges are read with Y up and Z to the front.
class TBoxRange {
public:
  static void GetAlignVector(TBoxSideSet Sides, TBoxAxis& Axis, TBoxAlign& Align);
  // The segment along Axis at the edge named by Align, from its lower or rear end;
  // a zero range for an axis other than X, Y or Z.
  static TRange3d GetEdge(const TRange3d& BoxGab, TBoxAxis Axis, TBoxAlign Align);
  static TRange3d GetEdgePlanes(const TRange3d& BoxGab, TBoxSideSet Sides);
  // The lower edge along X or the left edge along Y of a face range.
  static TRange3d GetEdgeRange(const TRange3d& PlaneGab, TBoxAxis Axis);
};

// Positions of fasteners along a setup vector (a range read as the segment Min to Max).
// Every operation clears its output list first.
class TBoxSetupFastCalcPos {
public:
  static void GetFastMainPositions(const TRange3d& SetupVector, TVectorList& List, bool Additional,
                                   const TBoxSetupFastener& AParams);
  static void GetFastAddPositions(const TRange3d& SetupVector, TVectorList& List, const TBoxSetupFastener& AParams);
  static void GetFastMainAddPositions(const TRange3d& SetupVector, const TVectorList& ListMain, TVectorList& List,
                                      const TBoxSetupFastener& AParams);
  // A grid on a face parallel to the facade: X positions from Params along the lower
  // edge, Y positions from ParamsAdd along the left edge.
  static void GetFastFacadePositions(const TRange3d& SetupVector, TVectorList& List, const TBoxSetupFastener& Params,
                                     const TBoxSetupFastener& ParamsAdd, bool FastAdditional);
  // A thin bottom: both ends and equal gaps of at most OffsetSide between them. A zero
  // or negative OffsetSide gives no position.
  static void GetFastBottomDVPPositions(const TRange3d& SetupVector, TVectorList& List,
                                        const TBoxSetupFastener& AParams);
};
