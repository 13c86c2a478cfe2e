// SVG drawings into the 2D editor: the object tree becomes plane geometry in
// millimetres with y pointing up (TSVGCustomImporter::Import), and that geometry becomes
// drafting elements of a buffer, groups becoming blocks.
#pragma once

#include "draftcmds/svg/SvgModel.h"

class TOblBufer;

// The centre of an SVG arc of radii Rx about its start and Ry about its end, chosen by
// its flags; the middle of the chord when the circles do not meet.
T2DPoint SvgArcCenter(const TSVGArc& Arc);

class TSVGImporter2D : public TSVGCustomImporter {
public:
  // The elements go into AList, which must outlive the importer.
  explicit TSVGImporter2D(TOblBufer& AList) : FOutList(AList) {}

protected:
  void Import() override;

private:
  TOblBufer& FOutList;
};
