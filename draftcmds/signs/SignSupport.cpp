/*
 * Gives the sign builders their units, text measures and drawing pieces. Scale and text settings
 * are read from the context on each call, so a change between two calls affects the next piece.
 * Lines, circles and arcs go through Target into the model's buffer when Build is set; otherwise
 * they are drawn as rubber bands and need neither model nor buffer. Text only writes and TextBox
 * only previews, so a builder has to choose between them itself.
 */
#include "draftcmds/signs/SignSupport.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/TextMetrics.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/view/ViewDraw.h"
#include "settings/MvrParams.h"

#include <cmath>
#include <numbers>

namespace SignSupport {

Pnt operator*(double K, const Pnt& P)
{
  return {P.xp * K, P.yp * K};
}

Pnt U(double A)
{
  return {std::cos(A), std::sin(A)};
}

double NormAngle(double A)
{
  // fmod keeps the sign of A, so a negative remainder needs one more turn: -pi/2 becomes 3 pi/2.
  A = std::fmod(A, 2 * std::numbers::pi);
  return A < 0 ? A + 2 * std::numbers::pi : A;
}

double Narrowing()
{
  TMvrParams* p = MvrParams();
  return p ? p->Text().Suzhenie : 1.0;
}

TDraftModel& ModelOf(const TEditorContext& C)
{
  if (!C.Model)
    throw EDraft2DError("No 2D drafting model is attached to the editor");
  return *C.Model;
}

double Mm(const TEditorContext& C, double X)
{
  // At MstbTek 0.1, 2 mm on the sheet are 20 drawing units. The scale must not be zero.
  return X / C.Drafting.MstbTek;
}

double H(const TEditorContext& C)
{
  return C.ParRaz80.htxtrn;
}

double Gap(const TEditorContext& C)
{
  return Mm(C, 2);
}

double Width(const TEditorContext& C, const std::string& Text, double Height, double WidthFactor)
{
  // Answered before the renderer is looked for, so an empty text can be measured in an editor that
  // has none.
  if (Text.empty())
    return 0;
  if (!C.Texts)
    throw EDraft2DError("no text renderer bound to the editor");
  const Tparraz80& p = C.ParRaz80;
  return C.Texts->TextWidth(
      TTextPlacement{Text, p.FontName, {}, Height < 0 ? p.htxtrn : Height, WidthFactor, 0, p.Italic});
}

namespace {

TPColor ColourOf(const TEditorContext& C, int LineType)
{
  return C.Drafting.LineColors[LineType];
}

// OblWrite of the context's own model, not of whichever editor is current.
TOblBufer& Target(const TEditorContext& C)
{
  TOblBufer* w = ModelOf(C).OblWrite;
  if (!w)
    throw EDraft2DError("no target buffer for new elements");
  return *w;
}

} // namespace

bool Line(const TEditorContext& C, bool Build, const Pnt& A, const Pnt& B, int LineType, uint16_t StartStyle,
          uint16_t EndStyle)
{
  // A preview adds no element, so the answer is False although a line was drawn.
  if (!Build) {
    DrawRubberLine(A, B);
    return false;
  }
  return AddLin(Target(C), TLinSpec{.Color = ColourOf(C, LineType),
                                    .LineType = LineType,
                                    .Seg = {A, B},
                                    .Thickness = LineType == SectionLine ? 1.5 : -1,
                                    .EndStyle = EndStyle,
                                    .StartStyle = StartStyle});
}

bool Circle(const TEditorContext& C, bool Build, const Pnt& Centre, double R, int LineType)
{
  if (!Build) {
    DrawRubberCircle(Centre, Centre + Pnt{R, 0});
    return false;
  }
  return AddOkr(Target(C), TOkrSpec{.Color = ColourOf(C, LineType), .LineType = LineType, .Circle = {Centre, R}});
}

void Arc(const TEditorContext& C, bool Build, const DUGA& D, int LineType)
{
  if (!Build) {
    // No rubber arc on the canvas: a fine polyline shows it.
    const double r = PntDistance(D.pl3, D.pl1);
    const double a0 = PntAngle(D.pl3, D.pl1);
    // ORN gives the sense of the sweep about the centre pl3. A quarter circle is shown as 24
    // chords of 3.75 degrees; the loop runs to Pieces inclusive, so the last chord reaches the
    // arc's far end.
    const double sweep = (D.ORN ? 1 : -1) * DugaSweepAngle(D);
    constexpr int Pieces = 24;
    Pnt prev = D.pl1;
    for (int i = 1; i <= Pieces; ++i) {
      const Pnt next = D.pl3 + r * U(a0 + sweep * i / Pieces);
      DrawRubberLine(prev, next);
      prev = next;
    }
    return;
  }
  AddDug(Target(C), TDugSpec{.Color = ColourOf(C, LineType), .LineType = LineType, .Arc = D});
}

void Text(const TEditorContext& C, const std::string& S, const Pnt& At, double Angle, double Height,
          double WidthFactor)
{
  const Tparraz80& p = C.ParRaz80;
  AddText(Target(C), TTextSpec{.Color = ColourOf(C, ThinLine),
                               .FontName = p.FontName,
                               .Text = S,
                               .Start = At,
                               .gde_tp = 1,
                               .WidthFactor = WidthFactor,
                               .Height = Height < 0 ? p.htxtrn : Height,
                               .Angle = Angle,
                               .Italic = p.Italic});
}

void TextBox(const TEditorContext& C, const std::string& S, const Pnt& At, double Angle, double Height)
{
  if (S.empty())
    return;
  const Tparraz80& p = C.ParRaz80;
  Pnt c[4];
  GetTextGabarit(p.FontName, p.Italic, S, Angle, Height < 0 ? p.htxtrn : Height, 1.0, At.xp, At.yp, 0, c);
  // The corners come row by row, not around the box, so the order 0, 1, 3, 2 follows the outline
  // where 0, 1, 2, 3 would draw diagonals.
  DrawRubberLine(c[0], c[1]);
  DrawRubberLine(c[1], c[3]);
  DrawRubberLine(c[3], c[2]);
  DrawRubberLine(c[2], c[0]);
}

} // namespace SignSupport
