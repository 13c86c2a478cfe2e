/*
 * Turns the loaded SVG tree into plane elements, then into drafting elements of a buffer. Walk
 * goes down the groups, has Convert build each shape in file coordinates in a temporary list,
 * applies the shape's matrix and the scale to millimetres, and hands over what is still finite.
 * WriteList then repeats the nesting in the buffer, one block for each list. That second stage
 * reads FList, so it has to follow the first.
 */
#include "draftcmds/svg/SvgImport.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/ElemContours.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"

#include <cmath>

// Intersects the two circles and picks one of their two common points by the flags. With ends
// (0,0) and (6,0) and both radii 5, foot is 3 and h is 4; side is (0,-1), so equal flags give
// (3,-4) and different flags give (3,4).
T2DPoint SvgArcCenter(const TSVGArc& Arc)
{
  const T2DPoint d = Arc.EndP - Arc.StartP;
  const double len = VectorLength2D(d);
  const T2DPoint mid = MiddlePoint2D(Arc.StartP, Arc.EndP);
  const double r1 = std::fabs(Arc.rx);
  const double r2 = std::fabs(Arc.ry);
  // The circles miss each other when they are too far apart or when one lies inside the other.
  // Writing the first test as !(len > 0) also catches a NaN length, and it keeps the divisions by
  // len below from dividing by zero.
  if (!(len > 0) || r1 + r2 < len || std::fabs(r1 - r2) > len) {
    return mid;
  }
  // The foot of the common chord on the line of the ends, and the half chord.
  const double foot = (r1 * r1 - r2 * r2 + len * len) / (2 * len);
  const double h2 = r1 * r1 - foot * foot;
  const double h = h2 > 0 ? std::sqrt(h2) : 0;
  const T2DPoint u = d * (1 / len);
  const T2DPoint f = Arc.StartP + u * foot;
  const T2DPoint side{u.y, -u.x}; // the side of (dy, -dx)
  const bool dir = Arc.sweep_flag == 1;
  const bool large = Arc.large_arc_flag == 1;
  return dir == large ? f + side * h : f - side * h;
}

namespace {

void Finish(T2DElement& E, const TSVGCustomObject& Item)
{
  E.SetColor(Item.Color);
  E.Tag = Item.Name;
}

// An element of no length, or of a length the coordinates no longer give, is left out.
void AddIfLong(T2DElemList& List, std::unique_ptr<T2DElement> E, const TSVGCustomObject& Item)
{
  Finish(*E, Item);
  const double len = E->ObjLength();
  if (len > 0 && std::isfinite(len)) {
    List.Add(E.release());
  }
}

bool Finite(const T2DPoint& P)
{
  return std::isfinite(P.x) && std::isfinite(P.y);
}

// Numbers of the file whose transformed values leave the range of doubles give
// elements at infinity, which no drawing can hold.
bool Finite(const T2DElement& E)
{
  if (E.IsLine()) {
    return Finite(E.AsLine().Pos1) && Finite(E.AsLine().Pos2);
  }
  if (E.IsCircle()) {
    return Finite(E.AsCircle().Center) && std::isfinite(E.AsCircle().CirRadius);
  }
  if (E.IsArc()) {
    return Finite(E.AsArc().Pos1) && Finite(E.AsArc().Pos2) && Finite(E.AsArc().Center);
  }
  return true;
}

void Convert(const TSVGCustomObject& Item, T2DElemList& List)
{
  if (const auto* c = dynamic_cast<const TSVGCircle*>(&Item)) {
    auto circle = T2DCircle::CreatePar(c->r);
    circle->Center = {c->x, c->y};
    AddIfLong(List, std::move(circle), Item);
  } else if (const auto* r = dynamic_cast<const TSVGRect*>(&Item)) {
    const T2DPoint a{r->x, r->y};
    const T2DPoint b{r->x, r->y + r->height};
    const T2DPoint c2{r->x + r->width, r->y + r->height};
    const T2DPoint d{r->x + r->width, r->y};
    AddIfLong(List, T2DLine::CreatePar(a, b), Item);
    AddIfLong(List, T2DLine::CreatePar(b, c2), Item);
    AddIfLong(List, T2DLine::CreatePar(c2, d), Item);
    AddIfLong(List, T2DLine::CreatePar(d, a), Item);
  } else if (const auto* l = dynamic_cast<const TSVGLine*>(&Item)) {
    AddIfLong(List, T2DLine::CreatePar({l->x1, l->y1}, {l->x2, l->y2}), Item);
  } else if (const auto* a = dynamic_cast<const TSVGArc*>(&Item)) {
    auto arc = std::make_unique<T2DArc>();
    arc->Pos1 = a->StartP;
    arc->Pos2 = a->EndP;
    arc->ArcDir = a->sweep_flag == 1;
    // The centre is chosen in file coordinates, before Walk transforms the element, because the
    // flags refer to SVG's axes with y pointing down.
    arc->Center = SvgArcCenter(*a);
    AddIfLong(List, std::move(arc), Item);
  }
}

void Walk(const TSVGGroup& Group, T2DElemList& List, const T2DMatrix& ToMm)
{
  for (int i = 0; i < Group.Count(); ++i) {
    const TSVGCustomObject& item = Group.Items(i);
    if (const auto* g = dynamic_cast<const TSVGGroup*>(&item)) {
      T2DElemList* inner = List.AddNewList();
      inner->Tag = item.Name;
      inner->SetColor(item.Color);
      Walk(*g, *inner, ToMm);
      continue;
    }
    // One item may give several elements, a rectangle up to four lines, so they are gathered in a
    // list of their own. The item's matrix must come before ToMm, as it works in file units.
    T2DElemList temp;
    Convert(item, temp);
    temp.Transform(item.Transform);
    temp.Transform(ToMm);
    while (temp.Count() > 0) {
      std::unique_ptr<T2DElement> e(temp.Extract(0));
      if (Finite(*e)) {
        List.Add(e.release());
      }
    }
  }
}

void WriteList(const T2DElemList& List, TOblBufer& Target)
{
  for (int i = 0; i < List.Count(); ++i) {
    const T2DElement& e = *List[i];
    switch (e.ElType()) {
    case etList: {
      // A tag that holds no string gives a block with an empty caption.
      const std::string* caption = std::get_if<std::string>(&e.Tag);
      auto block = NewBlock(Target, caption != nullptr ? *caption : std::string(), false);
      WriteList(e.AsList(), block.Target());
      break;
    }
    case etLine:
      AddT2DLine(Target, e.AsLine(), 1, ColorNotSet);
      break;
    case etCircle:
      AddT2DCircle(Target, e.AsCircle(), 1, ColorNotSet);
      break;
    case etArc:
      AddT2DArc(Target, e.AsArc(), 1, ColorNotSet);
      break;
    default:
      break;
    }
  }
}

} // namespace

void TSVGCustomImporter::Import()
{
  const double s = FSVGRoot->Scale;
  // Scale is in file units per millimetre, so with a scale of 2 the point (10, 20) becomes (5,
  // -10). The negative factor turns y upwards.
  Walk(*FSVGRoot, FList, MakeScaleMatrix2D(1 / s, -1 / s));
}

// The buffer is touched after the whole tree has been converted, so an exception during the
// conversion leaves it as it was.
void TSVGImporter2D::Import()
{
  TSVGCustomImporter::Import();
  TNotDrawGuard quiet;
  WriteList(FList, FOutList);
}
