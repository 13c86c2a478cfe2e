#include "drawings/drawers/HoleDrawers.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/ElemContours.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/signs/FramedSigns.h"
#include "draftcmds/signs/LeaderSigns.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/drawers/DrawingCalc.h"
#include "drawings/drawers/DrawingSizes.h"
#include "drawings/drawers/FragmentCache.h"
#include "drawings/drawers/HoleTables.h"
#include "drawings/settings/SymbolTables.h"
#include "furniture/FurnitureModel.h"
#include "furniture/FurnPanel.h"
#include "geometry/ElemList2D.h"
#include "services/Localization.h"
#include "settings/MvrParams.h"

#include <cmath>
#include <numbers>

using DrawingRules::TDrawingCalc;

namespace {

constexpr double Deg = std::numbers::pi / 180;

// The current drafting scale; the drawers read it once at their entries.
double S() { return Editor().Drafting.MstbTek; }
double H() { return Editor().ParRaz80.htxtrn; }
TPColor LineColor(int LineType) { return Editor().Drafting.LineColors[static_cast<size_t>(LineType)]; }
const TCreateDrawingsParamsDrawingAdvanced& Adv() { return ActiveSet().Drawing.Advanced; }

Pnt Polar(const Pnt& P, double Dist, double Angle)
{
  return {P.xp + Dist * std::cos(Angle), P.yp + Dist * std::sin(Angle)};
}

void Line(TOblBufer& B, int LineType, const Pnt& A, const Pnt& C, uint16_t StartStyle = 0)
{
  AddLin(B, TLinSpec{.Color = LineColor(LineType), .LineType = LineType, .Seg = {A, C}, .StartStyle = StartStyle});
}

// Sizes in captions: the decimals of the dimension settings, no trailing zeros.
std::string Num(double V) { return FloatToStrTrimDigits(Editor().Drafting.ParRaz.toslraz, V); }

std::string FastenerName(const TDrilledHole& Hole) { return Hole.Fastener() ? Hole.Fastener()->Name() : std::string(); }

// A dimension-font text of the current dimension text parameters.
void DimText(TOblBufer& B, const std::string& Text, const Pnt& At)
{
  const Tparraz80& tp = Editor().ParRaz80;
  AddText(B, TTextSpec{.Color = LineColor(2),
                       .FontName = tp.FontName,
                       .Text = Text,
                       .Start = At,
                       .Height = tp.htxtrn,
                       .Italic = tp.Italic});
}

double DimTextWidth(const std::string& Text)
{
  const Tparraz80& tp = Editor().ParRaz80;
  return GetTextWidth(tp.FontName, tp.Italic, Text, tp.htxtrn, 1);
}

std::vector<std::string> SplitLines(const std::string& Text)
{
  std::vector<std::string> out(1);
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
        ++i;
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

} // namespace

void TContourDrawerAddData::Assign(const TContourDrawerAddData& Source)
{
  TableFGR = Source.TableFGR;
  DrawingObj = Source.DrawingObj;
  HoleAddrInTableCoord = Source.HoleAddrInTableCoord;
  ContourCenter = Source.ContourCenter;
}

// ---- THoleDrawer

void THoleDrawer::Draw()
{
  if (!FHole)
    return;
  const double scale = S();
  if (Adv().HolesFRGDraw && DrawFragment()) {
    DrawNumber(nkFragment, scale);
    return;
  }
  if (THoleType::IsTorecHole(*FHole))
    DrawTorec(scale);
  else
    DrawPlain(scale);
  DrawNumber(FHole->Contour() && FHole->Contour()->Count() > 0 ? nkContour : nkRound, scale);
}

bool THoleDrawer::DrawFragment()
{
  if (!FFragments)
    return false;
  const TDrilledHole& h = *FHole;
  const THole* old = h.OldHole();
  const bool blind = old ? old->DrillMode() == hdmBlind : h.DrillMode() == hdmBlind;
  const TMvrHoleSymbol* symbol = CreateDrawingsParams().FastSymbols.FindHole(
      FastenerName(h), h.Diameter(), old ? old->Depth() : h.Depth(), blind);
  if (!symbol)
    return false;
  std::string file;
  double angle = 0;
  if (THoleType::IsFrontHole(h) || THoleType::IsSkvoznHole(h)) {
    file = symbol->FrontFragment;
  } else if (THoleType::IsBackHole(h)) {
    file = symbol->BackFragment;
  } else if (THoleType::IsTorecHole(h)) {
    file = symbol->TorecFragment;
    angle = TDrawingCalc::HoleAngle(h);
  }
  if (file.empty())
    return false;
  const TCachedFragment* fragment = FFragments->GetFragment(file);
  if (!fragment)
    return false;
  Clear();
  TOblWriteGuard block = NewBlock(DrBufer(), TranslateText("Фрагмент отверстия"), false);
  DrawCachedFragment(*fragment, block.Target(), {h.Position().x, h.Position().y}, angle);
  return true;
}

void THoleDrawer::DrawPlain(double Scale)
{
  const TDrilledHole& h = *FHole;
  std::string size = "D=" + Num(h.Diameter());
  if (h.DrillMode() != hdmThrough)
    size += "x" + Num(h.Depth());
  size += " (" + FastenerName(h) + ")";
  std::string caption = TranslateText("Отверстие %s");
  if (const size_t at = caption.find("%s"); at != std::string::npos)
    caption.replace(at, 2, size);
  // Seen from the far face a blind hole is hidden: dashed.
  const int lt = THoleType::IsFrontHole(h) || h.DrillMode() == hdmThrough ? 1 : 3;
  const Pnt c{h.Position().x, h.Position().y};
  TOblWriteGuard block = NewBlock(DrBufer(), caption, false);
  TOblBufer& b = block.Target();
  if (const T2DElemList* contour = h.Contour(); contour && contour->Count() > 0) {
    T2DElemList moved;
    moved.AddList(*contour, true);
    moved.Move({c.xp, c.yp});
    AddT2DElemList(b, moved, lt, ColorNotSet);
    return;
  }
  AddOkr(b, TOkrSpec{.Color = LineColor(lt), .LineType = lt, .Circle = {c, h.Radius()}});
  if (!Adv().HoleAxisDraw)
    return;
  const double r = h.Radius() + Adv().HoleAxisLength / Scale;
  Line(b, 4, {c.xp - r, c.yp}, {c.xp + r, c.yp});
  Line(b, 4, {c.xp, c.yp - r}, {c.xp, c.yp + r});
}

void THoleDrawer::DrawTorec(double Scale)
{
  const TDrilledHole& h = *FHole;
  TOblWriteGuard block = NewBlock(DrBufer(), TranslateText("Торцевое отверстие"), false);
  TOblBufer& b = block.Target();
  const double a = std::atan2(h.Direction().y, h.Direction().x);
  const Pnt c{h.Position().x, h.Position().y};
  const double r = h.Radius();
  const double d = h.Depth();
  if (Adv().HoleAxisDraw) {
    const double over = Adv().HoleAxisLength / Scale;
    Line(b, 4, Polar(c, -over, a), Polar(c, d + over, a));
  }
  const Pnt m1 = Polar(c, r, a - 90 * Deg), m2 = Polar(c, r, a + 90 * Deg);
  const Pnt b1 = Polar(m1, d, a), b2 = Polar(m2, d, a);
  Line(b, 3, m1, m2);
  Line(b, 3, b1, b2);
  Line(b, 3, m1, b1);
  Line(b, 3, m2, b2);
}

void THoleDrawer::DrawNumber(TNumberAnchor Kind, double Scale)
{
  const TCreateDrawingsParamsDrawingAdvanced& adv = Adv();
  if (!adv.TableHolesCoordDraw || !adv.TableHolesCoordDrawHoleNumbers || !FData || !FData->TableCoord)
    return;
  const int index = FData->TableCoord->GetIndexByAddr(FData->HoleAddrInTableCoord);
  if (index < 0)
    return;
  const TDrilledHole& h = *FHole;
  const Pnt c{h.Position().x, h.Position().y};
  const bool above = c.yp > FData->ContourCenter.y;
  const bool right = c.xp > FData->ContourCenter.x;
  // The number points back towards the panel.
  const double dir = above ? (right ? 225 : 315) : (right ? 135 : 45);
  const TAlignment ha = right ? taRightJustify : taLeftJustify;
  const TAlign va = above ? alTop : alNone;
  Pnt anchor;
  if (Kind != nkRound) {
    TBoundRect2P r;
    if (Kind == nkContour) {
      T2DPoint lo, hi;
      h.Contour()->Gabarits(lo, hi);
      r = {{lo.x + c.xp, lo.y + c.yp}, {hi.x + c.xp, hi.y + c.yp}};
    } else {
      r = Gabarits();
    }
    const T2DPoint corner = above ? (right ? r.BottomLeft : r.BottomRight()) : (right ? r.TopLeft() : r.TopRight);
    anchor = {corner.x, corner.y};
  } else {
    anchor = Polar(c, h.Radius() + 1.5 / Scale, dir * Deg);
  }
  TTextDrawer::DrawText(DrBufer(), std::to_string(index + 1), {anchor.xp, anchor.yp}, 2 * H() / 3, ha, va);
}

// ---- TTextDrawer

void TTextDrawer::DrawText(TOblBufer& AOblBufer, const std::string& Text, const T2DPoint& Center, double TxtHeight,
                           TAlignment HorizAlign, TAlign VertAlign)
{
  if (Text.empty())
    return;
  const std::string font = MvrParams() ? MvrParams()->Text().FontName : Editor().ParRaz80.FontName;
  const double w = GetTextWidth(font, false, Text, TxtHeight, 1);
  Pnt at{Center.x, Center.y};
  if (HorizAlign == taRightJustify)
    at.xp -= w;
  else if (HorizAlign == taCenter)
    at.xp -= w / 2;
  const double t = TxtHeight / S();
  if (VertAlign == alTop)
    at.yp -= t;
  else if (VertAlign == alClient)
    at.yp -= t / 2;
  AddText(AOblBufer, TTextSpec{.Color = LineColor(2), .FontName = font, .Text = Text, .Start = at, .Height = TxtHeight});
}

// ---- TSPCDrawer

void TSPCDrawer::Draw(TOblBufer& AOblBufer, const std::vector<TDrilledHole*>& HoleList, const Pnt& Center,
                      TSizedGroup Group)
{
  if (HoleList.empty())
    return;
  const std::string text =
      TDrawingCalc::GetHolesText(*HoleList.front(), static_cast<int>(HoleList.size()), true, true);
  const double scale = S();
  auto sign = NewSpecznak(AOblBufer, 47, Center);
  TOblBufer& b = sign.Target();
  for (size_t i = 0; i < HoleList.size(); ++i) {
    const TVector3d& p = HoleList[i]->Position();
    Line(b, 2, Center, {p.x, p.y}, 1);
    if (i != 0)
      continue;
    const double gap = 2 / scale;
    const double len = gap + DimTextWidth(text);
    const Pnt end{Group == sRight ? Center.xp + len : Center.xp - len, Center.yp};
    Line(b, 2, Center, end);
    DimText(b, text, {std::min(Center.xp, end.xp) + gap, Center.yp + gap});
  }
}

void TSPCDrawer::DrawAssembly(TOblBufer& AOblBufer, const Pnt& Center, const Pnt& SpcPos, const std::string& Txt)
{
  TEditorContext& ctx = Editor();
  Tparraz80 doubled = ctx.ParRaz80;
  doubled.htxtrn *= 2;
  TParRaz80Guard height(ctx, doubled);
  std::vector<std::string> lines = SplitLines(Txt);
  auto sign = NewSpecznak(AOblBufer, 19, Center);
  BuildPositionSign(ctx, true, Center, SpcPos, lines);
}

void TSPCDrawer::DrawAssembly(TOblBufer& AOblBufer, const Pnt& Center, const Pnt& SpcPos, const TObject3D& Obj)
{
  std::string text = Obj.ArtPos();
  if (const auto* panel = dynamic_cast<const TFurnPanel*>(&Obj))
    for (int i = 0; i < panel->Plastics().Count(); ++i)
      text += "\r\n" + Obj.ArtPos() + TDrawingCalc::GetSymbolAlfavit(i + 1, false);
  DrawAssembly(AOblBufer, Center, SpcPos, text);
}

void TSPCDrawer::DrawAssemblyCircle(TOblBufer& AOblBufer, const Pnt& Center, const std::string& Txt)
{
  auto sign = NewSpecznak(AOblBufer, 52, Center);
  TOblBufer& b = sign.Target();
  AddOkr(b, TOkrSpec{.Color = LineColor(1), .LineType = 1, .Circle = {Center, H() / S()}});
  DimText(b, Txt, {Center.xp - DimTextWidth(Txt) / 2, Center.yp - H() / (2 * S())});
}

void TSPCDrawer::DrawAssemblyShelfCircle(TOblBufer& AOblBufer, const Pnt& Center, const Pnt& SpcPos,
                                         const std::string& Txt)
{
  auto sign = NewSpecznak(AOblBufer, 36, Center);
  BuildShelfSign(Editor(), 36, true, Center, SpcPos, Txt, "", "");
}

// ---- the callouts of a view's hole groups

void DrawTextedHolesSpecznaks(const TTextedHolesList& TextedHolesList, const TBoundRect4P& Bounds,
                              TSizedBase SizedBase, TOblBufer& AOblBufer, const TSizesList& SizesList)
{
  const double l = SizesList.LeftList().GetAllSizeHeight(false, true);
  const double r = SizesList.RightList().GetAllSizeHeight(false, true);
  const double step = 2 * H() / S();
  const bool left = r >= l;
  const double x = left ? Bounds.Left.x - l - 4 * H() / S() : Bounds.Right.x + r + step;
  for (int i = 0; i < TextedHolesList.Count(); ++i) {
    double y = 0;
    if (HasSide(SizedBase, sBottom))
      y = Bounds.Top.y - i * step;
    else if (HasSide(SizedBase, sTop))
      y = Bounds.Bottom.y + i * step;
    TSPCDrawer::Draw(AOblBufer, TextedHolesList[i], {x, y}, left ? sLeft : sRight);
  }
}
