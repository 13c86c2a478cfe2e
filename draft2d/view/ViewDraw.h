// Drawing of 2D drafting onto the current editor's canvas: mapping world to screen and
// back, scale to fit, clipping of lines, line-type pens, background and grid, not-xor
// temporary shapes (a second draw erases them), line-end decorations, and the pen step
// that either paints or produces elements. With no canvas it draws nothing.
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "draft2d/view/DraftCanvas.h"

// Where the pen steps put elements instead of drawing them (the element-creation
// routines implement it).
class IPenOutput {
public:
  virtual ~IPenOutput() = default;
  // A line or circle of line type 1 in the colour of line type 1.
  virtual void AddLin(const LIN& L) = 0;
  virtual void AddOkr(const OKR& O) = 0;
};

// Coordinates beyond the pixel range (and non-finite ones) give (-100, -100).
void WorldToScreen(double X, double Y, int& Px, int& Py);
void ScreenToWorld(int Px, int Py, double& X, double& Y);
double FitScale(double Width, double Height);
// Converts the paint-box pixel to screen coordinates and, when Move, puts the mouse
// pointer there; nothing without the paint box's pointer. Gives the screen point.
TCanvasPoint SetCursorAt(int Px, int Py, bool Move);

void SetPen(TColor Color, TPenMode Mode, int Width);
// Thickness: the element's own width of line type 8 (millimetres of paper); a value
// of 0 or less takes the width of the settings.
void SetPenLineType(int LineType, TColor Color, bool Highlight, double Thickness = -1);
void ClearPaintBox();
void DrawBackground();
void DrawGrid(bool Show);

void DrawRubberLine(Pnt P1, Pnt P2);
void DrawRubberArrow(Pnt P1, Pnt P2);
void DrawRubberCircle(const Pnt& C, const Pnt& P);
void DrawRubberRotRect(const Pnt& C, const Pnt& P1, const Pnt& P2, Pnt& R1, Pnt& R2, Pnt& R3);
void DrawRubberRect(const Pnt& P1, const Pnt& P2);
void DrawScreenRect(int Kind, int X1, int Y1, int X2, int Y2);
void DrawPntMarker(const Pnt& P);
void DrawPntMarkerCircle(const Pnt& P);
void DrawPntMarkerRect(const Pnt& P);
void DrawPntMarkerBlue(const Pnt& P);
void DrawLsk(double X, double Y);
void DrawGridPoint(double X, double Y);

void MoveOrLineTo(bool Draw, IPenOutput* List, double X, double Y);
void DrawCircleTo(IPenOutput* List, double X, double Y, double R);
void DrawLineEnd(int Style, const LIN& L, IPenOutput* List, double X, double Y, double Offset);
// Cohen-Sutherland: clips P1-P2 to the window in place; false when nothing is left.
bool ClipLine(const Pnt& WinMin, const Pnt& WinMax, Pnt& P1, Pnt& P2);

// An arc (Full false) or a full circle about D.pl3 through D.pl1, in a line type with
// its dash pattern, and for an arc its end decorations. Mode 1 draws, 2 erases, 3
// highlights.
void DrawCurveTl(int Mode, TColor Color, int LineType, const DUGA& Curve, bool Full, int StartStyle, int EndStyle,
                 double Thickness = -1);
void DrawDugTl(int Mode, TColor Color, int LineType, const DUGA& D, int StartStyle, int EndStyle,
               double Thickness = -1);
void DrawOkrTl(int Mode, TColor Color, int LineType, const OKR& O, double Thickness = -1);
