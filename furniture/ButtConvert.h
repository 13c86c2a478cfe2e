#pragma once

class TCutEdgeDocument;
class TCutParams;
class TFurnButt;
class TFurnPanel;
class IButtMaterial;
class T2DElemList;
struct T2DPoint;

// Turns an edge-band material into the data of one edge band of a panel, and builds the
// cross-section profiles of groove and edging presets. Used without an instance by the
// drawer maker and by the panel editor's banding command.
class TRevetSide2DAction {
public:
  // Fills AButt from Src: name, thickness, sign, width, overhang, allowance, clip flag,
  // band type, the edging profile read from Src's edging fragment and the groove of
  // Src's groove preset, looked up in Presets (its file is read again first, so that
  // presets edited meanwhile count; without Presets the band gets no groove). Presets
  // is the caller's: a worker passes a document of its own, as the main thread may
  // reread the settings' one at any time. The band's old profile and cut are dropped;
  // afterwards it always has a cut object. With a panel the profile and the cut contour
  // are placed across the panel's thickness on the band's face.
  static void ConvertButt(TFurnButt& AButt, const IButtMaterial& Src, const TFurnPanel* Panel,
                          TCutEdgeDocument* Presets);

  // Appends the groove profile of a preset to Profile: x across the thickness from the
  // banded face, y from the side line; Offset widens it beyond both so that its outline
  // does not lie on the panel's face and side. True when Profile is then not empty.
  static bool MakeCutProfile(const TCutParams& Params, const TFurnPanel* Panel, double Offset, T2DElemList& Profile);
  // The chamfer triangle (0, 0), (0, L1), (L2, 0), widened by Offset.
  static void MakeFlatFaceProfile(T2DElemList& Profile, double L2, double L1, double Offset);
  // The rounding of a corner with Radius on a board of Thickness, widened by Offset.
  static void MakeRoundingProfile(T2DElemList& Profile, double Radius, double Offset, double Thickness);
  // Fillets the corner of Contour at Pos with an arc of Rad between the first two lines
  // that end there. False when it cannot (the arc may already be appended then).
  static bool MakeRoundingContour(T2DElemList& Contour, const T2DPoint& Pos, double Rad);
};
