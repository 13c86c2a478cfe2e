#include "furniture/ButtConvert.h"

#include "draft2d/files/FrgContours.h"
#include "furniture/FurnPanel.h"
#include "geometry/ElemList2D.h"
#include "geometry/Geometry2D.h"
#include "settings/MaterialRecords.h"

#include <exception>
#include <memory>

namespace {

// A band created here sorts after the bands a panel already has.
constexpr int NewButtTag = 999999;

} // namespace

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
  AButt.Tag = NewButtTag;
  AButt.Checked = true;

  if (!Src.Edging().empty()) {
    auto profile = std::make_unique<T2DElemList>();
    bool read = false;
    try {
      read = ReadFrgToElemList(Src.Edging(), *profile, false);
    } catch (const std::exception&) {
      read = false; // an unreadable fragment leaves the band without profile
    }
    if (read && profile->Count() > 0)
      AButt.SetProfile(profile.release());
  }
  AButt.ButtType = Src.IsTape() ? fbtTape : fbtSheet;

  if (!Panel)
    return;
  T2DElemList& cut = AButt.GetCut()->Contour();
  T2DElemList* profile = AButt.Profile();
  if (AButt.FrontFace) {
    cut.Transform(MakeScaleMatrix2D(-1, 1));
    cut.Transform(MakeTranslateMatrix2D(Panel->HighZ(), 0));
    if (profile)
      profile->Transform(MakeTranslateMatrix2D(Panel->HighZ(), 0));
  } else {
    if (profile) {
      profile->Transform(MakeScaleMatrix2D(-1, 1));
      profile->Transform(MakeTranslateMatrix2D(Panel->LowZ(), 0));
    }
    cut.Transform(MakeTranslateMatrix2D(Panel->LowZ(), 0));
  }
}
