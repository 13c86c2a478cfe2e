#include "draft2d/elements/ElemContours.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblBufer.h"

#include <string>

namespace {

T2DPoint ToT2D(const Pnt& P)
{
  return {P.xp, P.yp};
}

Pnt ToPnt(const T2DPoint& P)
{
  return {P.x, P.y};
}

bool IsEnteredComposite(uint8_t Code)
{
  return Code == ElemSign || Code == ElemDimension || Code == ElemSpline || Code == ElemBlock;
}

void CheckWord(int LineType)
{
  if (LineType < 0 || LineType > 0xFFFF)
    throw EDraft2DError("line type out of range: " + std::to_string(LineType));
}

void Append(T2DElemList& Contour, std::unique_ptr<T2DElement> E)
{
  Contour.Add(E.release());
}

void ConvertList(const TOblBufer& Obl, T2DElemList& Contour, bool Nested, bool MainLinesOnly)
{
  for (int i = 0; i < Obl.Count(); ++i) {
    const TElement& e = *Obl.Items(i);
    if (IsEnteredComposite(e.nom)) {
      const TOblBufer* inner = e.Inner();
      if (!inner)
        continue;
      if (Nested)
        ConvertList(*inner, *Contour.AddNewList(), true, MainLinesOnly);
      else
        ConvertList(*inner, Contour, false, MainLinesOnly);
      continue;
    }
    if (MainLinesOnly && e.tipl != 1)
      continue;
    // The geometry as every element class shows it, so that elements read from files
    // of classes built elsewhere convert too.
    const TDraftElemView v = e.View();
    const TColor color = PColorToColor(e.ColorEl);
    switch (e.nom) {
    case ElemLine: {
      auto l = std::make_unique<T2DLine>(ToT2D(v.L.pl1), ToT2D(v.L.pl2));
      l->SetColor(color);
      Append(Contour, std::move(l));
      break;
    }
    case ElemCircle: {
      auto c = std::make_unique<T2DCircle>();
      c->Center = ToT2D(v.O.pl1);
      c->CirRadius = v.O.RO;
      c->SetColor(color);
      Append(Contour, std::move(c));
      break;
    }
    case ElemArc: {
      auto a = std::make_unique<T2DArc>();
      a->Pos1 = ToT2D(v.D.pl1);
      a->Pos2 = ToT2D(v.D.pl2);
      a->Center = ToT2D(v.D.pl3);
      a->ArcDir = v.D.ORN;
      a->SetColor(color);
      Append(Contour, std::move(a));
      break;
    }
    default:
      break;
    }
  }
}

} // namespace

TColor PColorToColor(const TPColor& C)
{
  return C.PoSloy ? ColorNotSet : C.Color;
}

TPColor ColorToPColor(TColor C)
{
  if (C == ColorNotSet)
    return MakePColor(0, true);
  return MakePColor(C, false);
}

TPColor T2DColorToPColor(const T2DElement& E, TColor Color, int LineType)
{
  if (E.Color() != ColorNotSet)
    return ColorToPColor(E.Color());
  if (Color == ColorNotSet) {
    const auto& table = Editor().Drafting.LineColors;
    if (LineType < 0 || LineType >= int(table.size()))
      throw EDraft2DError("no line colour for line type " + std::to_string(LineType));
    return table[size_t(LineType)];
  }
  return MakePColor(Color, false);
}

void T2DLineToLin(const T2DLine& Src, LIN& Dst)
{
  Dst.pl1 = ToPnt(Src.Pos1);
  Dst.pl2 = ToPnt(Src.Pos2);
}

void T2DCircleToOkr(const T2DCircle& Src, OKR& Dst)
{
  Dst.pl1 = ToPnt(Src.Center);
  Dst.RO = Src.CirRadius;
}

void T2DArcToDug(const T2DArc& Src, DUGA& Dst)
{
  Dst.pl1 = ToPnt(Src.Pos1);
  Dst.pl2 = ToPnt(Src.Pos2);
  Dst.pl3 = ToPnt(Src.Center);
  Dst.ORN = Src.ArcDir;
}

std::unique_ptr<T2DLine> LinToT2DLine(const TLin& L)
{
  auto r = std::make_unique<T2DLine>(ToT2D(L.Tli.pl1), ToT2D(L.Tli.pl2));
  r->SetColor(PColorToColor(L.ColorEl));
  return r;
}

std::unique_ptr<T2DCircle> OkrToT2DCircle(const TOkr& O)
{
  auto r = std::make_unique<T2DCircle>();
  r->Center = ToT2D(O.TOk.pl1);
  r->CirRadius = O.TOk.RO;
  r->SetColor(PColorToColor(O.ColorEl));
  return r;
}

std::unique_ptr<T2DArc> DugToT2DArc(const TDug& D)
{
  auto r = std::make_unique<T2DArc>();
  r->Pos1 = ToT2D(D.Tdu.pl1);
  r->Pos2 = ToT2D(D.Tdu.pl2);
  r->Center = ToT2D(D.Tdu.pl3);
  r->ArcDir = D.Tdu.ORN;
  r->SetColor(PColorToColor(D.ColorEl));
  return r;
}

void OblToElemList(const TOblBufer& Obl, T2DElemList& Contour, bool Nested, bool MainLinesOnly)
{
  // A list that does not own would leave the new elements to nobody.
  if (!Contour.OwnsObjects())
    throw EDraft2DError("the contour that receives drafting elements must own them");
  ConvertList(Obl, Contour, Nested, MainLinesOnly);
}

void AddT2DElemList(TOblBufer& Obl, const T2DElemList& Contour, int LineType, TColor Color)
{
  for (int i = 0; i < Contour.Count(); ++i)
    if (const T2DElement* e = Contour[i])
      AddT2DElement(Obl, *e, LineType, Color);
}

void AddT2DElement(TOblBufer& Obl, const T2DElement& E, int LineType, TColor Color)
{
  switch (E.ElType()) {
  case etLine:
    AddT2DLine(Obl, E.AsLine(), LineType, Color);
    break;
  case etArc:
    AddT2DArc(Obl, E.AsArc(), LineType, Color);
    break;
  case etCircle:
    AddT2DCircle(Obl, E.AsCircle(), LineType, Color);
    break;
  case etList:
    AddT2DElemList(Obl, E.AsList(), LineType, Color);
    break;
  default:
    break;
  }
}

bool AddT2DLine(TOblBufer& Obl, const T2DLine& L, int LineType, TColor Color)
{
  CheckWord(LineType);
  TLinSpec s;
  s.Color = T2DColorToPColor(L, Color, LineType);
  s.LineType = LineType;
  T2DLineToLin(L, s.Seg);
  s.Thickness = -1;
  return AddLin(Obl, s);
}

bool AddT2DArc(TOblBufer& Obl, const T2DArc& A, int LineType, TColor Color)
{
  CheckWord(LineType);
  TDugSpec s;
  s.Color = T2DColorToPColor(A, Color, LineType);
  s.LineType = LineType;
  T2DArcToDug(A, s.Arc);
  s.Thickness = -1;
  return AddDug(Obl, s);
}

bool AddT2DCircle(TOblBufer& Obl, const T2DCircle& C, int LineType, TColor Color)
{
  CheckWord(LineType);
  TOkrSpec s;
  s.Color = T2DColorToPColor(C, Color, LineType);
  s.LineType = LineType;
  T2DCircleToOkr(C, s.Circle);
  s.Thickness = 0;
  return AddOkr(Obl, s);
}
