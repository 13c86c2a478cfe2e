// 2D geometry over the drafting records: predicates, measurements, line equations,
// intersections returning a code, closest points, constructions and point transforms.
// Comparisons mostly use Eps2D of the current editor context.
//
// Result codes of intersections: none in common 0; one point 1; two points 2; parallel
// lines or concentric circles that never meet 5; the same circle 254; overlapping
// segments or the same line 255. On entry most intersection routines take Code as a mode:
// 0 restricts points to the segments and arcs as drawn, anything else uses unbounded
// lines and whole circles. The first point is written to Pb and a second to Pa.
//
// No allocation anywhere in this file, because these routines run per element on every
// mouse move.
#pragma once

#include "draft2d/base/DraftRecords.h"

#include <cstdint>

// Tests.
bool ValuesEqual(double A, double B);
bool PntEqual(const Pnt& P1, const Pnt& P2);
bool PntOnLine(const Pnt& P, const Pnt& P1, const Pnt& P2);
bool PntOnLin(const Pnt& P, const LIN& L);
bool PntOnOkr(const Pnt& P, const OKR& O);
bool PntOnDuga(const Pnt& P, const DUGA& D);

// Measures. PntAngle is in [0, 2pi); components up to 0.0001 count as zero.
double PntDistance(const Pnt& P1, const Pnt& P2);
double PntAngle(const Pnt& P1, const Pnt& P2);
double VectorAngle(double X, double Y);
int16_t AngleToDegrees(double A);
// The sweep of the arc in its sense, in (0, 2pi].
double DugaSweepAngle(const DUGA& D);

// Line equations A x + B y + C = 0 and 2x2 systems (Ok False: outputs unchanged).
void LinEquation(const LIN& L, double& A, double& B, double& C);
void ParallelLineThroughPnt(const LIN& L, const Pnt& P, double& A, double& B, double& C);
void PerpendicularLineThroughPnt(const LIN& L, const Pnt& P, double& A, double& B, double& C, Pnt& F);
// A1 X + B1 Y = R1, A2 X + B2 Y = R2.
bool SolveLinear2x2(double A1, double B1, double R1, double A2, double B2, double R2, double& X, double& Y);
// A1 X + B1 Y + R1 = 0, A2 X + B2 Y + R2 = 0.
bool SolveLinear2x2B(double A1, double B1, double R1, double A2, double B2, double R2, double& X, double& Y);

// Intersections.
void IntersectLinSegments(const LIN& L1, const LIN& L2, uint8_t& Code, Pnt& P);
void IntersectLinLines(const LIN& L1, const LIN& L2, uint8_t& Code, Pnt& P);
bool IntersectLinWithLine(const LIN& L, double A, double B, double C, Pnt& P);
// The circle with the line of L, Angle being the direction of L; Code is only output.
void IntersectOkrLine(const OKR& O, const LIN& L, uint8_t& Code, Pnt& Pa, Pnt& Pb, double Angle);
void IntersectOkrLin(const OKR& O, const LIN& L, uint8_t& Code, Pnt& Pa, Pnt& Pb);
// The mode is ignored: always the full circles.
void IntersectOkrOkr(const OKR& O1, const OKR& O2, uint8_t& Code, Pnt& Pa, Pnt& Pb);
void FilterOnDuga(int N, const Pnt& Q1, const Pnt& Q2, Pnt& Pa, Pnt& Pb, uint8_t& Code, const DUGA& D);
void IntersectOkrDuga(const OKR& O, const DUGA& D, uint8_t& Code, Pnt& Pa, Pnt& Pb);
void IntersectDugaLin(const DUGA& D, const LIN& L, uint8_t& Code, Pnt& Pa, Pnt& Pb);
void IntersectDugaDuga(const DUGA& D1, const DUGA& D2, uint8_t& Code, Pnt& Pa, Pnt& Pb);

// Nearest points and perpendiculars. Mode 255: elements whose nearest point is off
// the segment or arc (or at the probe) get the distance 1e21; mode 1: the nearer end
// then stands for it.
void ProjectPntOnLin(const LIN& L, const Pnt& P, Pnt& F);
void PerpendicularToLin(const LIN& L, const Pnt& P, LIN& S, double& Len);
void DropPerpendicular(const Pnt& P, double A, double B, double C, LIN& S);
void NearestPntOnLin(uint8_t Mode, const Pnt& P, const LIN& L, Pnt& F, double& Dist);
void NearestPntOnOkr(const Pnt& P, const OKR& O, double& Dist, Pnt& Q);
void NearestPntOnDuga(uint8_t Mode, const Pnt& P, const DUGA& D, Pnt& Q, double& Dist);

// Constructions.
Pnt PolarPnt(const Pnt& P, double Angle, double Dist);
void SetPntDistance(const Pnt& P1, Pnt& P2, double Dist);
void ExtendLin(LIN& L, double Delta);
Pnt OffsetPntFromLin(const LIN& L, const Pnt& P, double Dist);
Pnt MiddlePnt(const Pnt& P1, const Pnt& P2);
Pnt LinMiddle(const LIN& L);
Pnt LinThirdPnt(const LIN& L);
Pnt DugaMiddle(const DUGA& D);
// The arc from P1 through P2 to P3; False (D untouched) for collinear points.
bool DugaBy3Pnt(const Pnt& P1, const Pnt& P2, const Pnt& P3, DUGA& D);
void MirrorPnt(Pnt& P, const LIN& L);

// Point transforms and bounds.
void MovePnt(Pnt& P, double Dx, double Dy);
void DividePnt(Pnt& P, double K);
// P := Scale Rot(Angle) (P - Base) + (Dx, Dy).
void TransformPnt(Pnt& P, const Pnt& Base, double Angle, double Dx, double Dy, double Scale);
void OrderPnts(Pnt& P1, Pnt& P2);
void ExpandBoundsPnt(const Pnt& P, Pnt& Min, Pnt& Max);
void UpdateExtremePnts(const Pnt& P, Pnt& Left, Pnt& Right, Pnt& Low, Pnt& High);
// Makes Q lie horizontally or vertically from P within OrthoZone degrees and records
// the snap in the editor context.
void OrthoSnapPnt(const Pnt& P, Pnt& Q);
