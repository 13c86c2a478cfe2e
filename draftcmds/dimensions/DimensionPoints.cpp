/*
 * Offers the dimension layouts with their points passed as arguments instead of through KomPnt.
 * Each overload lends the points to the context, calls the function that reads KomPnt, and puts
 * the previous command points back on return. Results remain in C.Dim and in the written elements.
 */
#include "draftcmds/dimensions/DimensionPoints.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Stretch.h"
#include "draftcmds/dimensions/DimensionLayout.h"
#include "draftcmds/dimensions/DimensionLines.h"

namespace {

// The context made current and all its command points kept for the step's length;
// the guard goes first on the way out, so it puts them back into C.
struct TLentPoints {
  // Members are built in declaration order and destroyed in reverse, so the order of Scope and
  // Keep matters. The range ends at the last index, not at the size.
  explicit TLentPoints(TEditorContext& C) : Scope(C), Keep(0, C.KomPnt.size() - 1) {}
  TEditorScope Scope;
  TKomPntGuard Keep;
};

void Lend(TEditorContext& C, const TLinearDimPoints& P)
{
  C.KomPnt[1] = P.First;
  C.KomPnt[2] = P.Second;
  C.KomPnt[3] = P.Foot;
}

} // namespace

void WriteLinearDimensionLines(TEditorContext& C, const TLinearDimPoints& P, bool Commit, int Mode, int Type1,
                               int Type2)
{
  TLentPoints lent(C);
  Lend(C, P);
  WriteLinearDimensionLines(C, Commit, Mode, Type1, Type2);
}

void LayoutLinearDimension(TEditorContext& C, const TLinearDimPoints& P, bool Commit, uint16_t StartStyle,
                           uint16_t EndStyle, bool& Ok)
{
  TLentPoints lent(C);
  Lend(C, P);
  LayoutLinearDimension(C, Commit, StartStyle, EndStyle, Ok);
}

void WriteRadialDimensionLine(TEditorContext& C, const TDiameterDimPoints& P, bool Commit)
{
  TLentPoints lent(C);
  // These two fields are not command points, so they keep the new centre and radius after the
  // return.
  C.Dim.PrimitivTek.pl = P.Centre;
  C.Dim.PrimitivTek.max = P.Radius;
  C.KomPnt[0] = P.Toward;
  WriteRadialDimensionLine(C, Commit);
}

void PlaceDimensionTextWithShelf(TEditorContext& C, const TShelfDimPoints& P, uint8_t LeaderMode, bool FirstPoint,
                                 bool Commit)
{
  TLentPoints lent(C);
  C.KomPnt[5] = P.LeaderEnd;
  C.KomPnt[6] = P.ShelfToward;
  // The layout may move or swap points 5 and 6; those changes are undone with the rest and do not
  // reach the caller.
  PlaceDimensionTextWithShelf(C, LeaderMode, FirstPoint, Commit);
}
