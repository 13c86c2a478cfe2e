#include "furniture/ButtConvert.h"

#include <memory>

#include "draft2d/files/FrgContours.h"
#include "furniture/FurnPanel.h"
#include "geometry/ElemList2D.h"
#include "geometry/Geometry2D.h"
#include "settings/MaterialRecords.h"

void TRevetSide2DAction::ConvertButt(TFurnButt& AButt, const IButtMaterial& Src, const TFurnPanel* Panel)
{
  AButt.Material = Src.Name();
  AButt.Thickness = Src.Thickness();
  AButt.Sign = Src.Sign();
  AButt.Width = Src.Width();
  AButt.Overhung = Src.Overhung();
  AButt.Allowance = Src.Allowance();
  AButt.ClipPanel = Src.ClipPanel() == bcmClip;

  AButt.SetProfile(nullptr);
  AButt.SetCut(nullptr);
  // A fresh band sorts after every band the panel already has.
  AButt.Tag = 999999;
  AButt.Checked = true;

  const std::string Edging = Src.Edging();
  if (!Edging.empty()) {
    auto List = std::make_unique<T2DElemList>();
    // A fragment that cannot be read leaves the band without a profile.
    bool Read = false;
    try {
      Read = ReadFrgToElemList(Edging, *List, false);
    } catch (const std::exception&) {
      Read = false;
    }
    if (Read && List->Count() > 0)
      AButt.SetProfile(List.release());
  }

  AButt.ButtType = Src.IsTape() ? fbtTape : fbtSheet;

  // The cut exists from here on, even with an empty contour.
  TFurnCut* Cut = AButt.GetCut();
  if (Panel) {
    T2DElemList* Profile = AButt.Profile();
    if (AButt.FrontFace) {
      Cut->Contour().Transform(MakeScaleMatrix2D(-1, 1));
      if (Profile)
        Profile->Move(T2DPoint{Panel->HighZ(), 0});
      Cut->Contour().Move(T2DPoint{Panel->HighZ(), 0});
    } else {
      if (Profile) {
        Profile->Transform(MakeScaleMatrix2D(-1, 1));
        Profile->Move(T2DPoint{Panel->LowZ(), 0});
      }
      Cut->Contour().Move(T2DPoint{Panel->LowZ(), 0});
    }
  }
}
