#pragma once

class TFurnButt;
class TFurnPanel;
class IButtMaterial;

// Turns an edge-band material into the data of one edge band of a panel. Used without an
// instance by the drawer maker and by the panel editor's banding command.
class TRevetSide2DAction {
public:
  // Fills AButt from Src: name, thickness, sign, width, overhang, allowance, clip flag,
  // band type and the edging profile read from Src's edging fragment. The band's old
  // profile and cut are dropped; afterwards it always has a cut object. With a panel the
  // profile and the cut contour are placed across the panel's thickness on the band's face.
  static void ConvertButt(TFurnButt& AButt, const IButtMaterial& Src, const TFurnPanel* Panel);
};
