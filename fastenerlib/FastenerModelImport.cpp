// The fitting model of a legacy fastener entry: its holes as hole bodies and, for nails,
// screws, shelf supports and L-angles, simple profile bodies, set up in the legacy
// entry's own axes.
#include "fastenerlib/FastenerImport.h"

#include "furniture/HoleBodies.h"
#include "geometry/Vector3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"
#include "services/Localization.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double HalfPi = Pi / 2;

// A turn of an object about a global axis through its origin.
struct TTurn {
  TVector3d Axis;
  double Angle;
};

// The value counts as given.
bool Present(double Value) { return Value > EpsSmall; }

// Each call creates one object in Dest, names and places it, and returns it so that the case can
// draw its contour. The article and the list are held by reference and must outlive the builder.
class TModelBuilder {
public:
  TModelBuilder(TFurnArticle& AArticle, T3DObjectList& ADest) : Article(AArticle), Dest(ADest) {}

  TFastenerHole* Hole(std::initializer_list<TTurn> Turns, const TVector3d& Pos, double D, double Depth,
                      THoleDrillMode Mode = hdmBlind, bool Rotating = false)
  {
    auto* h = TObject3D::CreateOwned<TFastenerHole>(&Dest);
    h->SetName(NewName(TranslateText("Отверстие")));
    h->Hole().SetDiameter(D);
    h->Hole().SetDepth(Depth);
    h->Hole().SetDrillMode(Mode);
    Place(*h, Turns, Pos, Rotating);
    return h;
  }

  TExtrusionBody* Body(std::initializer_list<TTurn> Turns, double Thickness, bool Rotating = false)
  {
    auto* b = TObject3D::CreateOwned<TExtrusionBody>(&Dest);
    b->SetName(NewName(TranslateText("Профиль")));
    b->SetMaterialName(TranslateText("Крепёж"));
    b->SetThickness(Thickness);
    Place(*b, Turns, TVector3d(0, 0, 0), Rotating);
    return b;
  }

  TFurnArticle& Article;
  T3DObjectList& Dest;

private:
  // The model generates the name when Dest belongs to one; otherwise each object gets the bare
  // prefix, so several holes can share a name.
  std::string NewName(const std::string& Prefix) const
  {
    TModel3D* model = Dest.DS() ? Dest.DS()->Model() : nullptr;
    return model ? model->GenObjectName(Prefix, 1) : Prefix;
  }
  // The turns are about global axes, so their order matters: each acts on the result of the one
  // before.
  void Place(TObject3D& Obj, std::initializer_list<TTurn> Turns, const TVector3d& Pos, bool Rotating)
  {
    Obj.SetPosition(Pos);
    for (const TTurn& t : Turns)
      Obj.RotateGCS(t.Axis, t.Angle);
    if (Rotating)
      Article.RotationList.Add(&Obj);
  }
};

// The L-angle's plate: a strip of half-width R from the bend to past its farthest hole,
// rounded at its end, with its holes.
void AddAngleProfile(T2DElemList& List, double A, double B, double C, double D, double R)
{
  // D and B are the holes' distances from the bend, C and A their diameters. With D = 10, B = 30
  // and R = 8 the straight edges run to 30 and the rounded end reaches 38.
  const double m = std::max(D, B);
  List.AddLine(0, -R, m, -R);
  List.AddArc(T2DPoint(m, -R), T2DPoint(m, R), T2DPoint(m, 0), true);
  List.AddLine(m, R, 0, R);
  List.AddLine(0, R, 0, -R);
  List.AddCircle(D, 0, C / 2);
  if (Present(A))
    List.AddCircle(B, 0, A / 2);
}

// Radius runs to the corners. The last side goes from 360 to 420 degrees and so ends where the
// first began, at 60, closing the outline.
void AddHexagon(T2DElemList& List, double Radius)
{
  for (int i = 0; i < 6; ++i) {
    const double a1 = Pi / 3 * (i + 1), a2 = Pi / 3 * (i + 2);
    List.AddLine(Radius * std::cos(a1), Radius * std::sin(a1), Radius * std::cos(a2), Radius * std::sin(a2));
  }
}

// How many values each builder reads (its highest index + 1); 0: no model.
constexpr int BuiltCount[LegacyFastenerTypeCount + 1] = {0, 12, 3, 3, 2, 2, 2, 7, 1, 2, 12, 6, 0, 5};

} // namespace

bool TFastenerImporter::ConvertFastener(TFurnArticle& Article, const TParamKrepej& Src, T3DObjectList& Dest) const
{
  const int tip = Src.TipKr;
  // The count test guards the m(i) reads below, since m indexes without a check. A case that
  // starts to read a higher index needs its BuiltCount entry raised as well.
  if (tip < 1 || tip > LegacyFastenerTypeCount || BuiltCount[tip] == 0 || Src.MasCount() < BuiltCount[tip])
    return false;
  auto m = [&Src](int I) { return Src.MasParam[static_cast<size_t>(I)]; };
  static constexpr TFastenerDatumMode Modes[LegacyFastenerTypeCount + 1] = {
      fdmNone,     fdmFaceFace, fdmFaceButt, fdmFaceFace, fdmFaceEdge, fdmFaceButt, fdmFaceButt,
      fdmFaceFace, fdmFace,     fdmFace,     fdmFaceFace, fdmFaceFace, fdmNone,     fdmFaceEdge};
  Article.DatumMode = Modes[tip];
  // Type 13 is let through with a zero first value because its side holes are optional and the
  // other two are built without them.
  if (tip != 13 && m(0) < Eps)
    return false;

  TModelBuilder b(Article, Dest);
  const TVector3d o(0, 0, 0);
  switch (tip) {
  case 8:
  case 9: {
    if (tip == 8)
      Article.SetName(TranslateFmt("Отверстие %s", Src.imj));
    if (Src.imj.rfind(TranslateText("Отв."), 0) == 0)
      Article.ForEstimate = false;
    if (tip == 8)
      b.Hole({{XAxis, Pi}}, o, m(0), 16, hdmThrough);
    else
      b.Hole({{XAxis, Pi}}, o, m(0), m(1), hdmBlind);
    break;
  }
  case 13:
    if (Present(m(0))) {
      // m(1) is split between two holes that start at one point and are turned opposite ways. With
      // m(1) = 34 each is 17 deep, and the other two holes stand at x = 17 and -17.
      b.Hole({{YAxis, HalfPi}}, TVector3d(0, 0, -m(3)), m(0), m(1) / 2);
      b.Hole({{YAxis, -HalfPi}}, TVector3d(0, 0, -m(3)), m(0), m(1) / 2);
    }
    b.Hole({{XAxis, Pi}}, TVector3d(m(1) / 2, 0, 0), m(2), m(4));
    b.Hole({{XAxis, Pi}}, TVector3d(-m(1) / 2, 0, 0), m(2), m(4));
    break;
  case 10: {
    Article.LAngleRange = TRanged::Create(HalfPi - 0.8726646304130554, HalfPi + 0.8726646304130554);
    b.Hole({{YAxis, -HalfPi}}, TVector3d(0, m(3), 0), m(0), m(6), hdmBlind, true);
    if (Present(m(1))) {
      b.Hole({{YAxis, -HalfPi}}, TVector3d(0, m(3) + m(2), m(1) / 2), m(7), m(8), hdmBlind, true);
      b.Hole({{YAxis, -HalfPi}}, TVector3d(0, m(3) + m(2), -m(1) / 2), m(7), m(8), hdmBlind, true);
    }
    // m(4) stays the distance between the pair, and m(11) shifts it off centre: 32 and 10 give
    // holes at z = 0, -10 and 22. Without m(11) there is no hole at 0 and the pair is centred, at
    // -16 and 16.
    double v;
    if (Present(m(11))) {
      v = m(11);
      b.Hole({{XAxis, HalfPi}}, TVector3d(m(5), 0, 0), m(9), m(10));
    } else
      v = m(4) / 2;
    if (Present(m(4))) {
      b.Hole({{XAxis, HalfPi}}, TVector3d(m(5), 0, -v), m(9), m(10));
      b.Hole({{XAxis, HalfPi}}, TVector3d(m(5), 0, m(4) - v), m(9), m(10));
    }
    break;
  }
  case 7:
    b.Hole({{YAxis, HalfPi}}, TVector3d(0, -m(3), 0), m(0), m(1));
    b.Hole({{XAxis, HalfPi}}, TVector3d(m(1), 0, 0), m(2), m(4));
    b.Hole({{YAxis, -HalfPi}}, TVector3d(0, -m(3), 0), m(5), m(6));
    break;
  case 11:
    b.Hole({{YAxis, HalfPi}}, TVector3d(0, -m(2), 0), m(0), m(1));
    b.Hole({{YAxis, -HalfPi}}, TVector3d(0, m(5) - m(2), 0), m(4), m(3));
    break;
  case 6: {
    b.Hole({{YAxis, HalfPi}}, o, m(0), m(1), hdmAutomatic);
    b.Body({{YAxis, -HalfPi}}, 0.1)->Contour().AddCircle(0, 0, 2 * m(0));
    break;
  }
  case 5: {
    b.Hole({{YAxis, HalfPi}}, o, m(0), m(1), hdmAutomatic);
    TExtrusionBody* head = b.Body({{YAxis, -HalfPi}}, 0.5);
    head->Contour().AddCircle(0, 0, 0.7 * m(0));
    // Inside the circle the hexagon is a recess through the 0.5 thick head; the 0.1 thick body
    // that follows fills the same outline again as its floor. A diameter of 10 gives a head radius
    // of 7 and corners at 4.55.
    AddHexagon(head->Contour(), 0.65 * 0.7 * m(0));
    AddHexagon(b.Body({{YAxis, -HalfPi}}, 0.1)->Contour(), 0.65 * 0.7 * m(0));
    break;
  }
  case 4: {
    const double z = LDWMode ? 0 : -8;
    // The dowel's length is shared evenly by the two parts it joins: m(1) = 30 gives two holes 15
    // deep, turned opposite ways from one point.
    b.Hole({{YAxis, HalfPi}}, TVector3d(0, 0, z), m(0), m(1) / 2);
    b.Hole({{YAxis, -HalfPi}}, TVector3d(0, 0, z), m(0), m(1) / 2);
    break;
  }
  case 2:
    b.Hole({{YAxis, HalfPi}}, o, m(0), 16, hdmThrough);
    b.Hole({{YAxis, HalfPi}}, Present(m(2)) ? o : TVector3d(16, 0, 0), m(2), m(1), hdmBlind);
    break;
  case 3: {
    b.Hole({{YAxis, -HalfPi}}, TVector3d(0, m(2), 0), m(0), m(1));
    T2DElemList& c = b.Body({{YAxis, HalfPi}}, m(0))->Contour();
    c.AddLine(-m(0), 0, m(0), 0);
    c.AddArc3(m(0), 0, 0, m(0), -m(0), 0);
    break;
  }
  case 1: {
    Article.LAngleRange = TRanged::Create(HalfPi - 0.0872664600610733, HalfPi + 0.0872664600610733);
    // r starts from a diameter and serves as the half-width, so both plates are twice as wide as
    // the largest hole: diameters 5 and 8 give r = 8 and a width of 16.
    double r = m(1);
    b.Hole({{XAxis, HalfPi}}, TVector3d(m(0), 0, 0), m(1), m(2));
    b.Hole({{YAxis, -HalfPi}}, TVector3d(0, m(3), 0), m(4), m(5), hdmBlind, true);
    r = std::max(r, m(4));
    if (Present(m(6))) {
      b.Hole({{XAxis, HalfPi}}, TVector3d(m(6), 0, 0), m(7), m(8));
      r = std::max(r, m(7));
    }
    if (Present(m(9))) {
      b.Hole({{YAxis, -HalfPi}}, TVector3d(0, m(9), 0), m(10), m(11), hdmBlind, true);
      r = std::max(r, m(10));
    }
    // The plates come last because r must first have taken in the diameters of both sides. The
    // second plate is registered as rotating, like the holes it carries.
    AddAngleProfile(b.Body({{XAxis, -HalfPi}}, 2)->Contour(), m(7), m(6), m(1), m(0), r);
    AddAngleProfile(b.Body({{ZAxis, HalfPi}, {YAxis, HalfPi}}, 2, true)->Contour(), m(10), m(9), m(4), m(3), r);
    break;
  }
  default:
    return false;
  }
  return true;
}
