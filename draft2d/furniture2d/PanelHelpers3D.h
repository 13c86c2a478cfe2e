// 3D answers about one panel block, got from a one-panel wire-frame model that is
// built for the question and freed before the answer returns: points of its drawing
// and faces in 3D, its placement turned about an axis, its kind after quarter turns
// and the body of a hole drilled into its edge. Coordinates are scene axes (x = p.zp,
// y = p.yp, z = p.xp) unless a routine writes into a block.
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "draft2d/furniture2d/MatrixStack.h"

#include <memory>

class TBlockM;

namespace Karkas3D {

// Point offset by Dl along the panel normal, starting at the panel's origin.
void Pnt3DForPlastikBlock(TBlockM& PanelM, GprDatKarkas3D::ZPoint3D& P3D, double Dl);
// The 3D point of the drawing point Tp at depth u; a block of no kind gives
// (Tp.x, Tp.y, u) untouched.
void Pnt3DBlock(TBlockM& PanelM, const Pnt& Tp, GprDatKarkas3D::ZPoint3D& P3D, double u);
// Turns the block's placement by Fi about the axis (0: the drawing's normal through
// Pivot, 1 and 2 the other two) and shifts it by (Dx, Dy).
void RotateBlockOtnOsi(int Axis, TBlockM& PanelM, const Pnt& Pivot, double Dx, double Dy, double Fi);
// True when every angle of the block is a quarter turn: then Tip is the kind its
// normal gives, Zerk whether the turn mirrored its drawing and Corner (block axes)
// its lowest corner.
bool TipBlockPosleAffin(int Axis, TBlockM& PanelM, int& Tip, bool& Zerk, Pnt3& Corner);
// The body of a hole of diameter Diam and length Gl drilled at Tp into the edge of
// PanelM, Dx across its thickness, at angle Ugol; null for a host of no kind.
std::unique_ptr<TBlockM> BlockOtwTorec(TBlockM& PanelM, const Pnt& Tp, double Dx, double Ugol, double Gl,
                                       double Diam);

} // namespace Karkas3D
