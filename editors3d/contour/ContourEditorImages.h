// The picture indices of the contour editor's tool buttons. The tools do not know the
// host's image list: they read the index of each picture here, and the window that runs
// the editor fills in its own indices. An index nobody filled (-1) means no picture, and
// the panel then shows the button with its text alone.
#pragma once

class TContourEditorImages {
public:
  // Every picture the host did not fill.
  static constexpr int NoImage = -1;

  int Ok = NoImage, DividePoints = NoImage, DivideElems = NoImage, Ellipse1 = NoImage, Ellipse2 = NoImage,
      Ellipse3 = NoImage, Ellipse4 = NoImage, SelContourPoint = NoImage, SelContourElems = NoImage,
      Finish = NoImage, Line = NoImage, Arc = NoImage, Arc3Points = NoImage, Arc2PointsRad = NoImage,
      ArcCenter2Points = NoImage, Arc2PointAngAngle = NoImage, CirCenterDiam = NoImage, Cir2Points = NoImage,
      Cir3Points = NoImage, Cir2Tangent = NoImage, AuxParallel = NoImage, AuxPerpendicular = NoImage,
      AuxInclined = NoImage, AuxInclinedElem = NoImage, AuxBiSector = NoImage, CloseContour = NoImage,
      FlatFace2Length = NoImage, FlatFaceLengthAngle = NoImage, TangentPoint = NoImage, TangentAngle = NoImage,
      EquidistantRounding = NoImage, EquidistantCorner = NoImage, SoprElTUg = NoImage, SoprEl2T = NoImage,
      Rect2Points = NoImage, Rect3Points = NoImage, RectCentrAndPoint = NoImage, PolygonIn = NoImage,
      PolygonOut = NoImage, LDlina = NoImage, LDlina2 = NoImage, LUgol = NoImage, LUgolD = NoImage,
      LSmezh = NoImage, Dug1 = NoImage, Dug2 = NoImage, Dug3 = NoImage;

  // The indices of the 3D document window's image list.
  void FillDocumentWindowIndices();
};
