#include "furniture/ButtConvert.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "draft2d/files/FrgContours.h"
#include "furniture/FurnPanel.h"
#include "geometry/ElemList2D.h"
#include "geometry/Geometry2D.h"
#include "platform/Exception.h"
#include "settings/CutEdgeDocument.h"
#include "settings/MaterialRecords.h"

namespace {

// A fragment that cannot be read counts as an empty one: a broken edging or groove file
// leaves the band without that profile, it does not stop the banding.
bool ReadFragment(const std::string& FileName, T2DElemList& List, bool MainLinesOnly)
{
  try {
    return ReadFrgToElemList(FileName, List, MainLinesOnly);
  } catch (const std::exception&) {
    return false;
  }
}

// The groove preset of that name, its file read again so that presets edited since it
// was first read count; nullptr when there is none.
const TCutParams* FindCutPreset(TCutEdgeDocument* Presets, const std::string& Name)
{
  if (!Presets)
    return nullptr;
  TCutEdgeDocument& Doc = *Presets;
  if (!Doc.FileName().empty()) {
    try {
      Doc.ReOpen();
    } catch (const EReadError&) {
      // The lists keep what was read before; a broken file is the settings' to report.
    } catch (const EWriteError&) {
    }
  }
  return Doc.Cuts().Find(Name);
}

}  // namespace

void TRevetSide2DAction::ConvertButt(TFurnButt& AButt, const IButtMaterial& Src, const TFurnPanel* Panel,
                                     TCutEdgeDocument* Presets)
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
    if (ReadFragment(Edging, *List, false) && List->Count() > 0)
      AButt.SetProfile(List.release());
  }

  AButt.ButtType = Src.IsTape() ? fbtTape : fbtSheet;

  const std::string CutName = Src.CutName();
  if (!CutName.empty()) {
    if (const TCutParams* Preset = FindCutPreset(Presets, CutName)) {
      TFurnCut* Cut = AButt.GetCut();
      Cut->Name = Preset->Name();
      Cut->Sign = Preset->Sign();
      MakeCutProfile(*Preset, Panel, 0, Cut->Contour());
    }
  }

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

bool TRevetSide2DAction::MakeCutProfile(const TCutParams& Params, const TFurnPanel* Panel, double Offset,
                                        T2DElemList& Profile)
{
  const double T = Panel ? Panel->HighZ() - Panel->LowZ() : 0;
  const double Rad = std::numbers::pi / 180;
  switch (Params.CutType()) {
  case ctQuarter:
    Profile.AddRectangle(-Offset, 0, Params.Width(), Params.Depth());
    break;
  case ctRectangle:
    Profile.AddRectangle(Params.Offset(), Params.Depth(), Params.Offset() + Params.Width(), 0);
    break;
  case ctButtEnd:
    Profile.AddRectangle(Params.Depth(), Offset + Params.Width(), -Offset, Offset);
    break;
  case ctFlatFaceA:
    MakeFlatFaceProfile(Profile, std::tan(Params.Angle() * Rad) * T, T, Offset);
    break;
  case ctFlatFaceLA:
    MakeFlatFaceProfile(Profile, std::tan(Params.Angle() * Rad) * Params.Offset(), Params.Offset(), Offset);
    break;
  case ctFlatFaceLL:
    MakeFlatFaceProfile(Profile, Params.Offset2(), Params.Offset(), Offset);
    break;
  case ctRounding:
    MakeRoundingProfile(Profile, Params.Radius(), Offset, Panel ? Panel->Thickness() : 0);
    break;
  case ctFreeForm: {
    const std::string File = Params.FragmentFile();
    if (!File.empty()) {
      T2DElemList Read;
      if (ReadFragment(File, Read, true)) {
        Read.Transform(MakeScaleMatrix2D(-1, 1));
        Profile.AddList(Read, true);
      }
    }
    break;
  }
  case ctNone:
  case ctPocket:
  case ctFreeFormDepth:
    break;
  }
  return Profile.Count() > 0;
}

void TRevetSide2DAction::MakeFlatFaceProfile(T2DElemList& Profile, double L2, double L1, double Offset)
{
  const double O = Offset;
  Profile.AddLine(-O, -O, -O, L1);
  if (O > Eps)
    Profile.AddLine(-O, L1, 0, L1);
  Profile.AddLine(0, L1, L2, 0);
  if (O > Eps)
    Profile.AddLine(L2, 0, L2, -O);
  Profile.AddLine(L2, -O, -O, -O);
}

void TRevetSide2DAction::MakeRoundingProfile(T2DElemList& Profile, double Radius, double Offset, double Thickness)
{
  const double R = Radius, T = Thickness, O = Offset;
  // On a board thinner than the radius the arc meets the face at the board's thickness.
  const double E = T + Eps >= R ? R : std::sqrt(T * 2 * R - T * T);
  const double H = T <= R ? T : R;
  Profile.AddLine(-O, -O, E, -O);
  if (O > Eps)
    Profile.AddLine(E, -O, E, 0);
  Profile.AddArc(T2DPoint{E, 0}, T2DPoint{0, H}, T2DPoint{E, R}, false);
  if (O > Eps)
    Profile.AddLine(0, H, -O, H);
  Profile.AddLine(-O, H, -O, -O);
}

namespace {

// The carrier of Line moved by Rad towards the side where Other lies; false when Other
// lies wholly on the carrier.
bool OffsetCarrier(const T2DLine& Line, const T2DLine& Other, double Rad, T2DPoint& Origin)
{
  const T2DPoint Dir = Line.Pos2 - Line.Pos1;
  for (const T2DPoint& Q : {Other.Pos2, Other.Pos1}) {
    if (DistanceToLine2D(Q, Line.Pos1, Dir) > Eps) {
      T2DPoint N = Q - ProjectPointToLine2D(Q, Line.Pos1, Dir);
      N.Normalize();
      Origin = Line.Pos1 + N * Rad;
      return true;
    }
  }
  return false;
}

// Cuts Line at F on the side towards which the fillet's tangent T runs there.
void TrimAt(T2DLine& Line, const T2DPoint& F, const T2DPoint& T)
{
  if (T * (Line.Pos2 - Line.Pos1) < 0)
    Line.Pos1 = F;
  else
    Line.Pos2 = F;
}

}  // namespace

bool TRevetSide2DAction::MakeRoundingContour(T2DElemList& Contour, const T2DPoint& Pos, double Rad)
{
  T2DLine* L[2] = {nullptr, nullptr};
  int Found = 0;
  for (int i = 0; i < Contour.Count() && Found < 2; ++i) {
    T2DElement* E = Contour[i];
    if (E && E->IsLine() && (PointsEqual2D(E->AsLine().Pos1, Pos) || PointsEqual2D(E->AsLine().Pos2, Pos)))
      L[Found++] = &E->AsLine();
  }
  if (Found < 2)
    return false;
  T2DPoint O1, O2;
  if (!OffsetCarrier(*L[0], *L[1], Rad, O1) || !OffsetCarrier(*L[1], *L[0], Rad, O2))
    return false;
  const T2DPoint D1 = L[0]->Pos2 - L[0]->Pos1, D2 = L[1]->Pos2 - L[1]->Pos1;
  double t = 0;
  if (!IntersectLinesParam2D(O1, D1, O2, D2, t))
    return false;
  const T2DPoint C = O1 + D1 * t;
  const T2DPoint F1 = ProjectPointToLine2D(C, L[0]->Pos1, D1);
  const T2DPoint F2 = ProjectPointToLine2D(C, L[1]->Pos1, D2);
  T2DArc* Arc = Contour.AddArc(F1, F2, C, true);
  if (Arc->ArcAngle() > std::numbers::pi)
    Arc->InvertDir();
  if (DistanceToSegment2D(F1, L[0]->Pos1, L[0]->Pos2) > Eps || DistanceToSegment2D(F2, L[1]->Pos1, L[1]->Pos2) > Eps)
    return false;
  const double Turn = Arc->ArcDir ? std::numbers::pi / 2 : -std::numbers::pi / 2;
  TrimAt(*L[0], F1, RotateVector2D(F1 - C, Turn));
  TrimAt(*L[1], F2, -RotateVector2D(F2 - C, Turn));
  return L[0]->ObjLength() > Eps && L[1]->ObjLength() > Eps;
}
