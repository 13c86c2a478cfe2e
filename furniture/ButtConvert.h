// Turning an edge-band material into the data of one edge band of a panel. The banding
// command of the panel editor and the drawer builders share it.
#pragma once

class TFurnButt;
class TFurnPanel;
class IButtMaterial;

class TRevetSide2DAction {
public:
  // Fills AButt from Src: material, sizes, clip flag, band type and the edging profile
  // read from Src's edging fragment; with a panel, the profile and the band's cut are
  // laid across the panel on the band's face. A groove preset named by Src is not
  // looked up here: the band's cut stays empty.
  static void ConvertButt(TFurnButt& AButt, const IButtMaterial& Src, const TFurnPanel* Panel);
};
