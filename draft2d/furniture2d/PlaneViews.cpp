// How two panels of a wire-frame model lie to each other (the angle between them,
// the offset of parallel panels, on which side of the first one the second lies and
// where their faces meet), and the plane views: the view lines of the whole model
// seen onto the plane of one panel from one of six directions. Nothing is drawn here.
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/furniture2d/WireFrame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Karkas3D {

using namespace GprDatKarkas3D;

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double NoOffset = -1e20;

// The first and the second panel by their numbers: the scan stops once two matches
// were counted; both must be there.
struct TPair {
  TPanel3D* First = nullptr;
  TPanel3D* Second = nullptr;
  bool Found() const { return First && Second; }
};

TPair FindPair(const TModel3D& M, int Nom1, int Nom2)
{
  TPair r;
  int matches = 0;
  for (int i = 0; i < M.Count() && matches < 2; ++i) {
    TPanel3D& p = M.Items(i);
    if (p.NomPan == Nom1) {
      r.First = &p;
      ++matches;
    }
    if (p.NomPan == Nom2) {
      r.Second = &p;
      ++matches;
    }
  }
  return r;
}

double Dot(const ZPoint3D& A, const ZPoint3D& B) { return A.x * B.x + A.y * B.y + A.z * B.z; }

double AngleOf(const TPair& P)
{
  if (!P.Found())
    return 0;
  double c = Dot(P.First->GetNormal(), P.Second->GetNormal());
  if (std::fabs(c - 1) < 1e-4)
    c = 1;
  if (std::fabs(c) < 1e-4)
    c = 0;
  return std::acos(std::clamp(c, -1.0, 1.0));
}

bool Parallel(double Angle) { return ValuesEqual(Angle, 0) || ValuesEqual(Angle, Pi); }

double Thickness(const TPanel3D& P) { return P.AdrBlockM ? P.AdrBlockM->Z : 0; }

// Where the second panel lies along one scene axis (0 x, 1 y, 2 z).
void GdePanel(const TModel3D& M, int Axis, int Nom1, int Nom2, int PovPan2, int& Gde, double& Dist, LIN& LinPer)
{
  LinPer = {};
  const TPair pair = FindPair(M, Nom1, Nom2);
  if (!pair.Found()) {
    Gde = 0;
    Dist = 0;
    return;
  }
  TPanel3D& first = *pair.First;
  TPanel3D& second = *pair.Second;
  first.GetGabarit();
  second.GetGabarit();
  auto along = [Axis](const ZPoint3D& P) { return Axis == 0 ? P.x : (Axis == 1 ? P.y : P.z); };
  const double a1 = along(first.Gabarit.p1), b1 = along(first.Gabarit.p2);
  const double a2 = along(second.Gabarit.p1), b2 = along(second.Gabarit.p2);
  if (b2 <= a1 || (a1 < b2 && b2 < b1)) {
    Gde = -1;
    Dist = a1 - b2;
  } else if (a2 > a1) {
    Gde = 1;
    Dist = a2 - b1;
  } else {
    Gde = 0;
    Dist = 0;
  }
  const double dl1 = (Gde == 1) == (first.TipPan == 1) ? 0 : Thickness(first);
  const double dl2 = PovPan2 == 1 ? 0 : Thickness(second);
  double e1[4], e2[4];
  first.GetABCDPoverhnostiPaneli(dl1, e1[0], e1[1], e1[2], e1[3]);
  second.GetABCDPoverhnostiPaneli(dl2, e2[0], e2[1], e2[2], e2[3]);
  ZPoint3D o, u;
  if (!PlanesIntersection(o.x, o.y, o.z, e1[0], e1[1], e1[2], e1[3], e2[0], e2[1], e2[2], e2[3], u.x, u.y, u.z))
    return;
  // Turned back about the first panel's origin into its own axes.
  TSumMatrix back;
  back.M44 = first.GetMatrixPaneli();
  back.Sdvig(-first.X, -first.Y, -first.Z);
  back.InvertMatrix();
  const ZPoint3D o1 = back.GetKoord(o);
  const ZPoint3D e = back.GetKoord({o.x + u.x, o.y + u.y, o.z + u.z});
  const ZPoint3D u1{e.x - o1.x, e.y - o1.y, e.z - o1.z};
  switch (first.TipPan) {
  case 1: LinPer = {{o1.z, o1.y}, {o1.z + 50 * u1.z, o1.y + 50 * u1.y}}; break;
  case 2: LinPer = {{o1.x, -o1.z}, {o1.x + 50 * u1.x, -o1.z - 50 * u1.z}}; break;
  case 3: LinPer = {{o1.x, o1.y}, {o1.x + 50 * u1.x, o1.y + 50 * u1.y}}; break;
  default: break;
  }
}

// The turn of the view direction onto a panel of each kind.
std::array<double, 3> DirectionTurn(int TipPan, TNaprVzgl NaprVzgl)
{
  static constexpr double h = Pi / 2;
  static constexpr std::array<std::array<std::array<double, 3>, 6>, 3> Table{{
      {{{0, -h, 0}, {0, h, 0}, {0, -Pi, 0}, {-h, -h, h}, {0, 0, 0}, {h, -h, -h}}},
      {{{-h, 0, 0}, {h, 0, 0}, {0, -h, 0}, {-Pi, 0, 0}, {0, h, 0}, {0, 0, 0}}},
      {{{0, 0, 0}, {0, Pi, 0}, {0, -h, 0}, {-h, 0, 0}, {0, h, 0}, {h, 0, 0}}},
  }};
  if (TipPan < 1 || TipPan > 3 || NaprVzgl > nvSnizu)
    return {0, 0, 0};
  return Table[size_t(TipPan - 1)][NaprVzgl];
}

// The view lines of every panel of M seen through the view matrix onto Panel.
void ViewOnto(TModel3D& M, const TPanel3D* Panel, TNaprVzgl NaprVzgl)
{
  if (!Panel)
    return;
  TWireFrameContext& w = WireFrame();
  TSumMatrix& m = w.SumMatrixTek;
  m.PushMatrix();
  m.M44 = GetMatrixNaprVzgl(*Panel, NaprVzgl);
  w.MatrixVida = m.M44;
  for (int i = 0; i < M.Count(); ++i)
    M.Items(i).ZapolniSpLine3D();
  m.PopMatrix();
}

template <class F>
const TPanel3D* FirstPanel(const TModel3D& M, F&& Match)
{
  for (int i = 0; i < M.Count(); ++i)
    if (Match(M.Items(i)))
      return &M.Items(i);
  return nullptr;
}

} // namespace

ZMatrix44 GetMatrixNaprVzgl(const TPanel3D& panel, TNaprVzgl NaprVzgl)
{
  TSumMatrix m;
  m.Rotate(panel.FiX, panel.FiY, panel.FiZ);
  m.Sdvig(-panel.X, -panel.Y, -panel.Z);
  const std::array<double, 3> turn = DirectionTurn(panel.TipPan, NaprVzgl);
  m.Rotate(turn[0], turn[1], turn[2]);
  m.InvertMatrix();
  m.Sdvig(-panel.X, -panel.Y, -panel.Z);
  return m.M44;
}

double TModel3D::GetAngleFromPanels(int Nom1, int Nom2) { return AngleOf(FindPair(*this, Nom1, Nom2)); }

double TModel3D::GetSmeschenie(int Nom1, int Nom2)
{
  const TPair pair = FindPair(*this, Nom1, Nom2);
  const double a = AngleOf(pair);
  // A panel of no kind has no faces to measure from.
  if (!pair.Found() || !Parallel(a) || pair.First->TipPan == 0)
    return NoOffset;
  const TPanel3D& first = *pair.First;
  TPoligon face;
  switch (first.TipPan) {
  case 1:
    face.Add({0, tpVerh, {0, 0, 0}, {0, 0, 1}});
    face.Add({0, tpVerh, {0, 0, 1}, {0, -1, 1}});
    break;
  case 2:
    face.Add({0, tpVerh, {0, 0, 0}, {0, 0, 1}});
    face.Add({0, tpVerh, {0, 0, 1}, {1, 0, 1}});
    break;
  default:
    face.Add({0, tpVerh, {0, 0, 0}, {1, 0, 0}});
    face.Add({0, tpVerh, {1, 0, 0}, {1, 1, 0}});
    break;
  }
  TSumMatrix& m = WireFrame().SumMatrixTek;
  m.PushMatrix();
  m.LoadOneMatrix();
  m.Sdvig(first.X, first.Y, first.Z);
  m.Rotate(first.FiX, first.FiY, first.FiZ);
  face.GetNaprCos();
  m.PopMatrix();
  const TPanel3D& second = *pair.Second;
  double r = face.GetOtklPoint({second.X, second.Y, second.Z});
  if (!ValuesEqual(a, 0))
    r -= Thickness(second); // the panels face opposite ways
  return r;
}

void TModel3D::GetSmeschenie1(int Nom1, int Nom2, int Poverhn1, int Poverhn2, double& Sm, bool& Sonapr)
{
  Sm = NoOffset;
  Sonapr = false;
  const TPair pair = FindPair(*this, Nom1, Nom2);
  if (!pair.Found() || !Parallel(AngleOf(pair)))
    return;
  const TPanel3D& first = *pair.First;
  const TPanel3D& second = *pair.Second;
  double a, b, c, d;
  first.GetABCDPoverhnostiPaneli(Poverhn1 == 2 ? Thickness(first) : 0, a, b, c, d);
  ZPoint3D n1 = first.GetNormal();
  if (Poverhn1 == 2) {
    a = -a, b = -b, c = -c, d = -d;
    n1 = {-n1.x, -n1.y, -n1.z};
  }
  ZPoint3D p{second.X, second.Y, second.Z};
  ZPoint3D n2 = second.GetNormal();
  if (Poverhn2 == 2) {
    p = second.GetPnt3DForPlastik(Thickness(second));
    n2 = {-n2.x, -n2.y, -n2.z};
  }
  Sm = a * p.x + b * p.y + c * p.z - d;
  const double dot = Dot(n1, n2);
  if (ValuesEqual(dot, 1))
    Sonapr = true;
  else if (ValuesEqual(dot, -1))
    Sonapr = false;
}

void TModel3D::GdePanelPeredZad(int Nom1, int Nom2, int PovPan2, int& Gde, double& Dist, LIN& LinPer)
{
  GdePanel(*this, 2, Nom1, Nom2, PovPan2, Gde, Dist, LinPer);
}

void TModel3D::GdePanelVerhNiz(int Nom1, int Nom2, int PovPan2, int& Gde, double& Dist, LIN& LinPer)
{
  GdePanel(*this, 1, Nom1, Nom2, PovPan2, Gde, Dist, LinPer);
}

void TModel3D::GdePanelLevoPravo(int Nom1, int Nom2, int PovPan2, int& Gde, double& Dist, LIN& LinPer)
{
  GdePanel(*this, 0, Nom1, Nom2, PovPan2, Gde, Dist, LinPer);
}

void TModel3D::PanelVPlane(int Nom, TNaprVzgl NaprVzgl)
{
  ViewOnto(*this, FirstPanel(*this, [Nom](const TPanel3D& p) { return p.NomPan == Nom; }), NaprVzgl);
}

void TModel3D::PanelVPlaneAdr(const TBlockM* PB, TNaprVzgl NaprVzgl)
{
  ViewOnto(*this, FirstPanel(*this, [PB](const TPanel3D& p) { return p.AdrBlockM == PB; }), NaprVzgl);
}

void TModel3D::PlastikVPlane(int Nom, int NomPl, TNaprVzgl NaprVzgl)
{
  ViewOnto(*this,
           FirstPanel(*this, [Nom, NomPl](const TPanel3D& p) { return p.NomPan == Nom && p.NomPlastika == NomPl; }),
           NaprVzgl);
}

} // namespace Karkas3D
