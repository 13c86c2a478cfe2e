// What every special-sign builder shares: sheet millimetres turned into drawing units
// at the view's scale, the text height and font of the dimension drawing parameters,
// and the pieces (lines, circles, arcs, texts) written into OblWrite or, for a
// preview, drawn as rubber bands. Each reads the editor context it is given and writes
// into OblWrite of that context's model; what is drawn goes to the current editor's
// canvas, which the builders make the given context while they run.
#pragma once

#include "draft2d/base/DraftRecords.h"

#include <string>

class TDraftModel;
class TEditorContext;

namespace SignSupport {

inline constexpr int ThickLine = 1;
inline constexpr int ThinLine = 2;
inline constexpr int SectionLine = 8;
inline constexpr uint16_t NoEnd = 0;
inline constexpr uint16_t ArrowEnd = 1;
inline constexpr uint16_t DotEnd = 4;
inline constexpr uint16_t OpenEnd = 13;

Pnt operator*(double K, const Pnt& P);
// The unit vector at angle A.
Pnt U(double A);
// A in [0, 2 pi).
double NormAngle(double A);
// The model of the context; raises EDraft2DError when it has none.
TDraftModel& ModelOf(const TEditorContext& C);
// The width factor of the settings' texts (1 without settings).
double Narrowing();
// Sheet millimetres in drawing units.
double Mm(const TEditorContext& C, double X);
// The text height of the drawing parameters, in sheet millimetres.
double H(const TEditorContext& C);
// The standard gap between a line and a text, in drawing units.
double Gap(const TEditorContext& C);
// The width of Text in the drawing parameters' font and height, width factor 1 (0 for
// an empty text), in drawing units.
double Width(const TEditorContext& C, const std::string& Text, double Height = -1, double WidthFactor = 1);

// A line of LineType (1 thick, 2 thin, 8 section stroke) in that type's colour;
// Build False draws it as a rubber band instead. True when an element was added.
bool Line(const TEditorContext& C, bool Build, const Pnt& A, const Pnt& B, int LineType = ThinLine,
          uint16_t StartStyle = NoEnd, uint16_t EndStyle = NoEnd);
bool Circle(const TEditorContext& C, bool Build, const Pnt& Centre, double R, int LineType = ThinLine);
void Arc(const TEditorContext& C, bool Build, const DUGA& D, int LineType = ThinLine);
// A text in the colour of thin lines; Height < 0 takes H(). A preview shows nothing.
void Text(const TEditorContext& C, const std::string& S, const Pnt& At, double Angle, double Height = -1,
          double WidthFactor = 1);
// The outline of a text's box as rubber bands (the preview of a text).
void TextBox(const TEditorContext& C, const std::string& S, const Pnt& At, double Angle, double Height = -1);

} // namespace SignSupport
