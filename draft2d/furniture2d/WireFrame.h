// Wire-frame scene: a lightweight 3D model of a drawing's furniture panels, used for
// drawing them in 2D views. Each panel block is turned into prisms with flat faces (one
// for each convex part of its outline) whose edges are 3D lines; outline arcs and circles
// become chords, and we remember which they were. The same classes also answer 3D queries
// about one panel block (normal, placement, points).
//
// Scene axes: x = block p.zp, y = p.yp, z = p.xp; FiX = -fiz, FiY = fiy, FiZ = fix.
#pragma once

#include "draft2d/furniture2d/Contours.h"
#include "draft2d/furniture2d/WireFrameContext.h"
#include "draft2d/model/OblBufer.h"

#include <memory>
#include <string>
#include <vector>

class TBlockM;
class TKrepeg;

namespace Karkas3D {

using GprDatKarkas3D::TMetodDraw;
using GprDatKarkas3D::ZMatrix44;

enum TNaprVzgl : uint8_t { nvSperedi = 0, nvSzadi = 1, nvSleva = 2, nvSverhu = 3, nvSprava = 4, nvSnizu = 5 };
enum TKudaDraw : uint8_t { kdPanelObl = 0, kdUserObl = 1 };

// One arc or circle of a panel's outline, panel-local; the N points in view axes.
class TParDugi {
public:
  TElKont Tip = ekDuga;
  int NomDug = 0;
  ZPoint3D P1, P2, PC;
  double R = 0;
  double Fi1 = 0;
  double Fi2 = 0;
  double H = 0;
  ZPoint3D P1N, P2N, PCN;
};

class TSpParDug {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TParDugi& Items(int Index) const { return *FItems[size_t(Index)]; }
  TParDugi& Add(std::unique_ptr<TParDugi> P);
  TParDugi* Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }
  void Affin(double Dx, double Dy, double Dz, double FiX, double FiY, double FiZ);
  void ObratiY();
  void SdvigToTP(const Pnt& Tp);
  void ZapolniSpPoint3D();
  void AllClear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TParDugi>> FItems;
};

// The chords of an arc (or a circle) entered into Kontur, the arc remembered in the
// context's current arc list.
void AddDugaKontur(const DUGA& d, TKontur& Kontur);
// The chords AddDugaKontur cuts the arc into (at least 7, some pi sqrt(r) for a whole
// circle of radius r); 0 for an arc it cannot cut (a radius that is no number).
long long DugaChordCount(const DUGA& d);
// The chords the arcs and circles of an outline list become, counted as KonturIzObl
// takes them (line types 1 and 8, blocks entered); stops counting past Limit.
long long OutlineChordCount(const TOblBufer& List, long long Limit);
void AddOkrKontur(const OKR& o, TKontur& Kontur);
// The lines, circles and arcs of line type 1 or 8 of List (blocks and splines
// entered through their inner lists); arcs get the height Height.
void KonturIzObl(const TOblBufer& List, TKontur& Kontur, double Height);

class TPrizma {
public:
  ZLine3D Gabarit;
  int Count() const { return static_cast<int>(FItems.size()); }
  TPoligon& Items(int Index) const { return *FItems[size_t(Index)]; }
  // The prism of a convex, counter-clockwise piece over Dl: top, sides, bottom.
  void Add(TKontur& Kontur, const Pnt& Tp, double Dl);
  void Affin(double Dx, double Dy, double Dz, double FiX, double FiY, double FiZ);
  void GetGabarit();
  // View lines, hiding and drawing (ViewLines.cpp, HiddenLines.cpp).
  void Sort();
  void ZapolniSpLine3D();
  void Draw() const;

private:
  std::vector<std::unique_ptr<TPoligon>> FItems;
};

class TPanel3D {
public:
  explicit TPanel3D(TBlockM& PanelM);
  ~TPanel3D();

  int NomPan = 0;
  int NomPlastika = -1;
  int NomKr = -1;
  int TipPan = 0; // 1, 2, 3: the local axis of the thickness; 0 none
  double X = 0, Y = 0, Z = 0;
  double FiX = 0, FiY = 0, FiZ = 0;
  ZLine3D Gabarit;
  TPColor Color;
  TBlockM* AdrBlockM = nullptr;       // not owned
  TBlockM* AdrParentPanel = nullptr;  // not owned
  TKrepeg* AdrTmp = nullptr;          // not owned
  bool Visible = true;
  std::unique_ptr<TOblBufer> OblDug;
  std::unique_ptr<TSpParDug> SpParDug;

  bool Select() const { return FSelect; }
  void SetSelect(bool Value) { FSelect = Value; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TPrizma& Items(int Index) const { return *FItems[size_t(Index)]; }
  TPrizma& Add(std::unique_ptr<TPrizma> P);

  // (0, 0, 1) for a panel of no kind.
  ZPoint3D GetNormal() const;
  ZMatrix44 GetMatrixPaneli() const;
  ZPoint3D GetPnt3DForPlastik(double Dl) const;
  // The drawing point p at depth u; (p.x, p.y, 0) for a panel of no kind.
  ZPoint3D GetPointDroska(const Pnt& p, double u) const;
  void GetABCDPoverhnostiPaneli(double Dl, double& A, double& B, double& C, double& D) const;
  int GetCountDug() const;
  void GetGabarit();
  void RotateOtnLine3D(const ZLine3D& L3D, double Fi);
  // View lines, hiding and drawing (ViewLines.cpp, HiddenLines.cpp).
  void Sort();
  void HideLine();
  void ZapolniSpLine3D();
  void Draw();

private:
  bool FSelect = false;
  std::vector<std::unique_ptr<TPrizma>> FItems;
};

class TModel3D {
public:
  TModel3D(int FNomMod, const std::string& FName);

  int NomMod = 0;
  std::string Name;
  double X = 0, Y = 0, Z = 0;
  double FiX = 0, FiY = 0, FiZ = 0;
  ZLine3D Gabarit;
  TMetodDraw MetodDrawModel = GprDatKarkas3D::mdHideLine;
  TOblBufer* OblViwoda = nullptr; // not owned
  bool Visible = true;

  bool Select() const { return FSelect; }
  // Its own flag and every panel's; then the model is drawn again.
  void SetSelect(bool Value);
  int Count() const { return static_cast<int>(FItems.size()); }
  TPanel3D& Items(int Index) const { return *FItems[size_t(Index)]; }

  // The panels of the current document: views and layers from index 1 that are not
  // hidden.
  void LoadModel();
  void LoadModelObl(TOblBufer& Obl);
  TPanel3D& AddPanelM(TBlockM& PanelM);
  void GetGabarit();
  void RotateOtnLine3D(const ZLine3D& L3D, double Fi);
  // View lines, hiding and drawing (ViewLines.cpp, HiddenLines.cpp).
  void Sort();
  void HideLine();
  void ZapolniSpLine3D();
  void Draw();

  // How two panels, found by their numbers, lie to each other (PlaneViews.cpp).
  double GetAngleFromPanels(int Nom1, int Nom2);
  double GetSmeschenie(int Nom1, int Nom2);
  void GetSmeschenie1(int Nom1, int Nom2, int Poverhn1, int Poverhn2, double& Sm, bool& Sonapr);
  void GdePanelPeredZad(int Nom1, int Nom2, int PovPan2, int& GdePanel, double& Dist, LIN& LinPer);
  void GdePanelVerhNiz(int Nom1, int Nom2, int PovPan2, int& GdePanel, double& Dist, LIN& LinPer);
  void GdePanelLevoPravo(int Nom1, int Nom2, int PovPan2, int& GdePanel, double& Dist, LIN& LinPer);
  // The view lines of the whole model seen onto the plane of one panel.
  void PanelVPlane(int Nom, TNaprVzgl NaprVzgl);
  void PanelVPlaneAdr(const TBlockM* PB, TNaprVzgl NaprVzgl);
  void PlastikVPlane(int Nom, int NomPl, TNaprVzgl NaprVzgl);

private:
  void LoadModelElementy(TOblBufer& Obl);
  bool FSelect = false;
  std::vector<std::unique_ptr<TPanel3D>> FItems;
};

class TScena {
public:
  TScena();

  double X = 0, Y = 0, Z = 0;
  double FiX = 0, FiY = 0, FiZ = 0;
  bool Visible = true;
  int TipLinVidim = 1;
  int TipLinNeVidim = 2;
  TPColor ColorNeVidim{0xC0C0C0, false};
  TPColor ColorSelect{0, false};
  TKudaDraw KudaDraw = kdPanelObl;
  bool TpPanelDraw = false;

  bool Select() const { return FSelect; }
  void SetSelect(bool Value);
  int Count() const { return static_cast<int>(FItems.size()); }
  TModel3D& Items(int Index) const { return *FItems[size_t(Index)]; }
  TModel3D& Add(std::unique_ptr<TModel3D> M);
  void SetTipLin(int Vidim, int NeVidim);
  void SetNewMetodDrawModel3D(TMetodDraw MetodDraw);
  void RotateOtnLine3D(const ZLine3D& L3D, double Fi);
  void AllClear() { FItems.clear(); }
  // View lines, hiding and drawing (ViewLines.cpp, HiddenLines.cpp).
  void Sort();
  void HideLine();
  void ZapolniSpLine3D();
  void Draw();
  // The view line nearest to p: model and panel indices (-1 for none), the line, the
  // nearest point on it in 3D and the surface of its face.
  void GetObject3D(const Pnt& p, int& NomModel3D, int& NomPanel3D, ZLine3D& Line3D, ZPoint3D& P3D,
                   TTipPoverhn& TipPoverhn) const;

private:
  bool FSelect = false;
  std::vector<std::unique_ptr<TModel3D>> FItems;
};

// 1 for block kinds 1, 6, 9; 2 for 2, 5, 8; 3 for 3, 4, 7; 0 otherwise.
int TipPanOfBlock(int Tip);

// The view matrix that shows the model onto panel's plane from direction NaprVzgl.
ZMatrix44 GetMatrixNaprVzgl(const TPanel3D& panel, TNaprVzgl NaprVzgl);

} // namespace Karkas3D
