/*
 * Gives each picture field its index in the document window's image list; a field missing here
 * would stay at NoImage and its button would show text alone.
 */
#include "editors3d/contour/ContourEditorImages.h"

#include <initializer_list>

void TContourEditorImages::FillDocumentWindowIndices()
{
  Line = 187;
  Arc = 188;
  CloseContour = 189;
  AuxInclined = 190;
  AuxInclinedElem = 191;
  AuxPerpendicular = 192;
  AuxBiSector = 193;
  AuxParallel = 194;
  Arc3Points = 196;
  Arc2PointsRad = 197;
  ArcCenter2Points = 198;
  CirCenterDiam = 201;
  Cir2Points = 202;
  Ellipse1 = 206;
  Ellipse2 = 207;
  PolygonIn = 209;
  PolygonOut = 210;
  FlatFace2Length = 213;
  FlatFaceLengthAngle = 214;
  SoprElTUg = 218;
  SoprEl2T = 219;
  TangentPoint = 225;
  TangentAngle = 226;
  DivideElems = 227;
  DividePoints = 228;
  // The element editor's eight pictures follow one another.
  int next = 229;
  // The order of this list decides the indices: LDlina gets 229, Dug1 gets 234 and Dug3 ends at
  // 236. Inserting or moving a field shifts every one after it.
  for (int* field : {&LDlina, &LDlina2, &LUgol, &LUgolD, &LSmezh, &Dug1, &Dug2, &Dug3})
    *field = next++;
  SelContourPoint = 251;
  SelContourElems = 252;
  EquidistantRounding = 253;
  EquidistantCorner = 254;
  Rect2Points = 261;
  Rect3Points = 262;
  // The finish button and the tools' confirmations share one picture.
  Finish = 265;
  Ok = 265;
  Cir3Points = 286;
  Ellipse3 = 287;
  Ellipse4 = 288;
  Arc2PointAngAngle = 289;
  RectCentrAndPoint = 290;
  Cir2Tangent = 292;
}
