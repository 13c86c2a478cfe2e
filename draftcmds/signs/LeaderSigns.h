// Leader-type special signs: a leader runs from the point to a knee, a shelf continues
// from there, and texts sit on the shelf or along the leader (kinds 1–19, 31–33, 47);
// also the drawing generator's leader note. Builders append to OblWrite, which the caller
// has pointed at the sign's emptied inner list, or draw the same lines as a rubber band
// when Build is False. Sheet-millimetre lengths are divided by MstbTek; the text height
// comes from htxtrn of the drawing parameters. Each works in the editor context it is
// given, current or not (that context is current while it runs).
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "draft2d/model/DraftServices.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TEditorContext;
class TOblBufer;
class TcmCommand;

// 0 for an empty text, else its width at the drawing parameters' height.
double SignTextWidth(const TEditorContext& Ctx, const std::string& Text);

// Kinds 1 to 18 and 47: the leader P1 -> P2 with its end styles, the shelf from P2
// towards P3 (straightened and sized to the texts) and the texts: 1 above the shelf,
// 2 below, 3 and 4 along the leader (kinds below 12). KomPnt 1 to 3 receive P1, P2
// and the adjusted shelf end.
void BuildSpecznak1to18(TEditorContext& Ctx, int Kind, const Pnt& P1, const Pnt& P2, const Pnt& P3, uint16_t TipNs,
                        uint16_t TipKs, const TSignTexts& Texts);
// Straightens the shelf KomPnt[2] -> KomPnt[3] and, when building with a text, gives
// the starts A and B of texts 1 and 2 (widths W1, W2) and lengthens the shelf to fit.
void LayoutShelfTexts(TEditorContext& Ctx, bool Build, Pnt& A, Pnt& B, double W1, double W2, double& ShelfAngle);
// The leader and the straightened shelf of KomPnt 1 to 3 as rubber bands.
void DrawShelfRubber(TEditorContext& Ctx);

// A new sign Nomspc in Bufer: a leader from B to the knee A and a shelf towards Dir
// (+1 or -1) along x (Angle 0) or y, with Text1 and Text2 at H times the text height.
// Without texts the shelf ends at EndCoord. OblWrite is left as it was.
void BuildLeaderText(TEditorContext& Ctx, TOblBufer& Bufer, int Nomspc, int Dir, double H, const Pnt& B, const Pnt& A,
                     double EndCoord, uint16_t TipNs, uint16_t TipKs, const std::string& Text1,
                     const std::string& Text2, double Angle);

// Kind 19: the leader P1 -> P2 with a dot at P1, one shelf per line and the bar that
// joins them. Empty lines become a single blank in Lines.
void BuildPositionSign(TEditorContext& Ctx, bool Build, const Pnt& P1, const Pnt& P2, std::vector<std::string>& Lines);

// A shelf from the knee K towards the side of D with Text on it; Q is the leader's
// other end. The narrowed variant writes the text with the settings' width factor.
void BuildShelfText(TEditorContext& Ctx, bool Build, const Pnt& Q, const Pnt& K, const std::string& Text,
                    const Pnt& D);
void BuildShelfTextNarrowed(TEditorContext& Ctx, bool Build, const Pnt& Q, const Pnt& K, const std::string& Text,
                            const Pnt& D);

// Kind 31: the circle about C through R, a leader from its rim to K, a shelf and Text.
void BuildCircleLeaderSign(TEditorContext& Ctx, bool Build, const Pnt& C, const Pnt& R, const std::string& Text,
                           const Pnt& D, const Pnt& K);

// One piece of the outline of kinds 32 and 33: a line or an arc.
struct TOutlinePiece {
  bool IsArc = false;
  LIN L;
  DUGA D;
};
using TOutline = std::array<TOutlinePiece, 4>;

// The outline between the opposite corners A and B (a slot when Rounded, else a
// rectangle); building appends its pieces and moves B to the centre.
TOutline BuildOutlineFrame(TEditorContext& Ctx, bool Build, bool Rounded, const Pnt& A, Pnt& B);
// The leader from where S -> K leaves the outline to K; S becomes that point. When
// the segment does not cross the outline it is drawn as a rubber band, Command (when
// given) shows the error and the result is False.
bool BuildOutlineLeader(TEditorContext& Ctx, TcmCommand* Command, bool Build, const TOutline& Outline, Pnt& S,
                        const Pnt& K);
// Kinds 32 (Rounded) and 33: outline, leader and shelf with Text.
bool BuildOutlineSign(TEditorContext& Ctx, TcmCommand* Command, bool Rounded, bool Build, const Pnt& A, const Pnt& B,
                      const std::string& Text, const Pnt& D, const Pnt& K);

// Kind 47: a leader from every leader-end grip of ShapeList2D (from grip 4, or 3 in a
// preview) to grip 1.
void BuildExtraLeaders(TEditorContext& Ctx, bool Build);
