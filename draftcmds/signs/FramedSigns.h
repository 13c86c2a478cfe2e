// Special signs other than the simple leader-and-shelf ones, by kind: framed text 20–22,
// framed cell rows or columns 23–30, view/section letter 34, circles and triangles 35–38,
// view arrow 39, section line 40, roughness 41–46, point marks 48–49, direction arrows
// 50–51, circled text 52. Output goes to OblWrite, or is drawn as a rubber band when not
// building. Sheet-millimetre sizes are divided by MstbTek; texts use htxtrn from the
// drawing parameters. Each builder works in the editor context it is given, current or
// not (that context is current while it runs).
#pragma once

#include "draft2d/base/DraftRecords.h"

#include <string>
#include <vector>

class TEditorContext;
class TOblBufer;
class TSpecznak;

// The framed text at P; (DX, DY) is the direction in which the leader arrives (its
// last segment, end minus start): the frame lies on the far side.
void BuildTextBoxSign(TEditorContext& Ctx, const Pnt& P, const std::string& Text, double DX, double DY);
// The same for the edit step: the text of slot 0 at the settings' width factor; a
// preview draws the frame only.
void DrawTextBoxStep(TEditorContext& Ctx, bool Build, const Pnt& P, const LIN& LastSegment);
// Kinds 20 to 22 from the grips of ShapeList2D: the leader polyline, then the box.
void DrawBoxLeaderStep(TEditorContext& Ctx, bool Build, int Kind);

// The cells of kinds 23 to 30 (|Kind|; negative previews) for the non-empty texts
// S1 to S4: a row (23 to 26) with P its lower left corner, a column (27 to 30) with P
// its lower right one; DX, DY say on which side of P they lie.
void BuildMarkSign(TEditorContext& Ctx, int Kind, const Pnt& P, const std::string& S1, double DX, double DY,
                   const std::string& S2, const std::string& S3, const std::string& S4);
// Kinds 23 to 30 from the grips: the leader polyline, then the cells.
void DrawMarkLeaderStep(TEditorContext& Ctx, bool Build, int Kind);

// A new kind-34 sign in Bufer at P: the letter at double height, the scale, the
// rotation symbol and the bracketed text along one baseline. OblWrite is left on the
// new sign's inner list.
TSpecznak& BuildSectionMark(TEditorContext& Ctx, TOblBufer& Bufer, const Pnt& P, const std::string& Bracketed,
                            double Scale, const std::string& Letter, bool Rotated);

// Kinds 35 to 38: the circle or triangle about C with MainText, a leader to PFar and
// the upper and lower texts along it.
void BuildShelfSign(TEditorContext& Ctx, int Kind, bool Build, const Pnt& PFar, const Pnt& C,
                    const std::string& MainText, const std::string& UpperText, const std::string& LowerText);

// Kind 39: the thick arrow from P at Angle with its letter.
void BuildViewArrowSign(TEditorContext& Ctx, bool Build, const Pnt& P, const std::string& Text, double Angle);

// A new kind-40 sign in Bufer for a straight section line of half length HalfLength
// through P, viewed towards Angle. OblWrite is left on the new sign's inner list.
TSpecznak& BuildLetterMark(TEditorContext& Ctx, TOblBufer& Bufer, const Pnt& P, const std::string& Letter,
                           double HalfLength, double Angle);
// The letter of an arrow from G to H beside the stroke ending at F.
void PlaceSectionLetter(TEditorContext& Ctx, const Pnt& G, const Pnt& H, const Pnt& F, const std::string& Letter,
                        double StrokeAngle);
void BuildSectionArrows(TEditorContext& Ctx, bool Build, const LIN& LastStroke, const LIN& FirstStroke,
                        const std::string& Letter, double FirstAngle, double LastAngle, const Pnt& V1, const Pnt& Vn,
                        const Pnt& V);
// A section line through Vertices (at least two), viewed towards the side of Side,
// with Letter at both arrows.
void BuildSectionLine(TEditorContext& Ctx, bool Build, const std::vector<Pnt>& Vertices, const Pnt& Side,
                      const std::string& Letter);
// A broken section line through the grips of ShapeList2D: all but the last are its
// vertices, the last gives the side of view.
void BuildSectionLineFromGrips(TEditorContext& Ctx, bool Build);
// The same in the edit step: the vertices are the grips before the text grip and the
// side of view is KomPnt[3].
void BuildSectionLineStep(TEditorContext& Ctx, bool Build);
void RotatePntAbout(Pnt& P, const Pnt& C, double Angle);

// Kinds 41 to 46: the check mark with its tip P on a surface running at SurfaceAngle,
// on the side of Q, with its texts; with DrawLines Line1 and Line2 go first.
void BuildRoughnessSign(TEditorContext& Ctx, int Kind, bool Build, const Pnt& P, double SurfaceAngle, const Pnt& Q,
                        const std::string& MainText, const std::string& UpperText, const std::string& LowerText,
                        bool DrawLines, const LIN& Line1, const LIN& Line2);

// Kind 48 (a cross) or 49 (a small circle) at P; whether the last piece was added.
bool BuildPointMark(TEditorContext& Ctx, int Kind, const Pnt& P);
// Kinds 50 and 51: the direction arrow from P at Angle.
void BuildDirectionArrow(TEditorContext& Ctx, int Kind, const Pnt& P, double Angle);
// Kind 52: Text in a thick circle about grip 1 of ShapeList2D.
void BuildCircledText(TEditorContext& Ctx, bool Build, const std::string& Text);
