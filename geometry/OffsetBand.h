// The split pieces of an offset that lie on it: those not nearer to the source than the
// offset distance, and their chain. Noisy outlines offset by many of their segment
// lengths give pieces that cross many others inside the band along the source; there
// the turn rule of the chaining alone loses its way among pieces shorter than the point
// tolerance and pieces that meet back to front, so those pieces are taken out first.
#pragma once

#include "geometry/ContourOrder.h"
#include "geometry/ElemList2D.h"

#include <vector>

// The offset as the closed curve of its raw pieces (offset lines and arcs, joins and
// connectors, in the order they follow each other along the source), before they are
// split. The offset is the region this curve winds round at least once: a split piece
// lies on its boundary when the curve winds round the side on its right no times, and
// round the side on its left once. Ends of consecutive pieces that do not meet (two
// offsets that cross) are closed by a straight step, which only changes the winding in
// the band.
class TOffsetWinding {
public:
  // Chain: the raw pieces in order; Source: the closed source they come from. False when
  // a piece or an element of the source is no line or arc.
  // The course of the pieces is copied: they may go once Build is done, before Index.
  bool Build(const std::vector<const T2DElement*>& chain, const T2DElemList& source);
  // Files the course for the rays; once, after Build, before DropInside.
  void Index();
  // Frees the pieces (lines and arcs, Pieces owning them) that do not lie on the
  // boundary of the offset, keeping the order of the rest. False, with nothing changed,
  // when Pieces hold other elements.
  bool DropInside(T2DElemList& pieces) const;

private:
  struct TRaw {
    T2DPoint a, b;  // the ends
    T2DPoint center;  // of an arc
    double radius = 0;  // from the centre to the start, found once
    bool arc = false;
    bool ccw = false;
  };
  // Pieces filed by strips across the axis that a ray runs along: +x in the first
  // frame, +y in the second (the plane turned a quarter clockwise: u = y, v = -x).
  // A ray is followed the way that meets fewer pieces of its strip reaching past its
  // point; those are told by each piece's range along the ray, kept by piece.
  struct TStrips {
    double min = 0, height = 1;
    int count = 1;
    std::vector<int> start;
    std::vector<int> items;
    std::vector<double> near, far;  // each raw piece's range along the ray
  };
  void File(TStrips& strips, bool turned) const;
  // How often the curve winds round the points just beyond P along the ray from P;
  // AtP gets the crossings at P itself, signed as they count.
  int WindingAt(const T2DPoint& p, bool turned, int& atP) const;

  std::vector<TRaw> FRaw;
  TStrips FStrips[2];
  // The offset is where the curve winds more often than this: 0 beside a
  // counter-clockwise source (the offset is what the curve winds round), -1 beside a
  // clockwise one (the offset is what it does not wind round backwards).
  int FOutside = 0;
};
// GetElemEndTangent's unit tangent of a line or an arc, a line's made in place.
inline T2DPoint PieceTangent(const T2DElement& e, bool atStart)
{
  if (e.IsLine()) {
    return e.AsLine().NormDir();
  }
  T2DPoint t;
  GetElemEndTangent(e, atStart, t);
  return t;
}

// Moves to Dest the chain of Pieces (lines and arcs, each running with the offset side
// on its left) from the piece at Start: each piece is followed by the one starting where
// it ends, the nearest start within the point tolerance, of several starting there the
// sharpest left turn. No piece is reversed. The chain ends when it comes back to its
// first piece or finds no continuation; the pieces left stay in Pieces.
void ChainOffsetPieces(T2DElemList& pieces, int start, T2DElemList& dest);
