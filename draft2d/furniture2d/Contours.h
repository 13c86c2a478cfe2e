// Contours and flat faces of the wire-frame scene. Panel outlines arrive as loose 2D
// segments (outline lines plus chords standing in for arcs); these classes join them into
// closed contours, orient them, work out which lies inside which and split them into
// convex parts. A prism face (TPoligon) keeps its plane in view coordinates, its outline
// in the view and its view lines.
#pragma once

#include "draft2d/furniture2d/MatrixStack.h"

#include <memory>
#include <vector>

class TLin;

namespace Karkas3D {

using GprDatKarkas3D::TTipPoverhn;
using GprDatKarkas3D::ZLine3D;
using GprDatKarkas3D::ZPoint3D;

// Line codes inside the scene.
inline constexpr int LineVisible = 1;
inline constexpr int LineHidden = 2;
inline constexpr int LineNever = 10;

enum TElKont : uint8_t { ekOtr = 0, ekOkr = 1, ekDuga = 2 };
enum TGranDug : uint8_t { gdBegin = 0, gdEnd = 1, gdNaDuge = 2 };
enum TGdePoint : uint8_t { gpVnutri = 0, gpSnarugi = 1, gpNaGranice = 2 };

class TLine3D {
public:
  ZLine3D L3D;
  // Into OblWrite: visible lines appended, hidden ones inserted first.
  void Draw() const;
};

class TSpLine3D {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TLine3D& Items(int Index) const { return *FItems[size_t(Index)]; }
  // Nothing for a line of zero length or one the list holds in either direction
  // (ends within 0.005).
  void Add(const ZLine3D& L3D);
  void AllClear() { FItems.clear(); }
  void Delete(int Index) { FItems.erase(FItems.begin() + Index); }
  void Draw() const;

private:
  std::vector<std::unique_ptr<TLine3D>> FItems;
};

class TLinKont {
public:
  TLinKont(const LIN& l, int tl, int FNomDug, TElKont EK, TGranDug GrD);
  ~TLinKont();
  std::unique_ptr<TLin> LL;
  TElKont ElKont = ekOtr;
  TGranDug GranDug = gdNaDuge;
  int NomDug = -1;

  LIN& Seg() const;
  int LineType() const;
};

class TKontur {
public:
  bool Uporjadochen = false;
  bool Vipukl = false;
  int Nomer = 0;
  int NomerVneshKont = -1;
  LIN Gabarit;

  int Count() const { return static_cast<int>(FItems.size()); }
  TLinKont& Items(int Index) const { return *FItems[size_t(Index)]; }
  // Not for a segment of zero length, nor (unless tl is 10) for one the contour holds.
  void Add(const LIN& l, int tl, int FNomDug, TElKont EK, TGranDug GrD);
  void ObjedOtrezki();
  void SetVipukl();
  TGdePoint PointInKontur(const Pnt& p) const;
  void GetPointPrs(const ZLine3D& L3D, bool VklKasanie, int& n, Pnt& p1, Pnt& p2, bool& Kas1, bool& Kas2) const;
  // 1 counter-clockwise, -1 clockwise, 0 empty.
  int NaprObhoda() const;
  int KolElemDoZamik(bool Del);
  void ZamenaOrient();
  TLinKont* FindLinKont(const LIN& L) const;
  void AllClear() { FItems.clear(); }
  // Takes the first N segments out.
  std::vector<std::unique_ptr<TLinKont>> TakeFirst(int N);

private:
  std::vector<std::unique_ptr<TLinKont>> FItems;
};

class TSpKonturov {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TKontur& Items(int Index) const { return *FItems[size_t(Index)]; }
  TKontur& Add();
  void RazbitNaKontura(TKontur& Kontur);
  void SetVlogenieKontura();
  void Triangle();
  void ZamenaOrient();
  void AllClear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TKontur>> FItems;
};

class TPoligon {
public:
  TElKont Tip = ekOtr;
  int NomDug = -1;
  TGranDug GranDug = gdNaDuge;
  TTipPoverhn Poverhn = GprDatKarkas3D::tpVerh;
  double A = 0;
  double B = 0;
  double C = 1;
  double D = 0;
  ZLine3D Gabarit;
  TSpLine3D SpLine3D;
  TKontur Kontur;

  int Count() const { return static_cast<int>(FItems.size()); }
  TLine3D& Items(int Index) const { return *FItems[size_t(Index)]; }
  void Add(const ZLine3D& L3D);
  void PrsLine(const ZLine3D& L3D, int& n, ZPoint3D& Point3D, bool& Kas) const;
  // The plane in the coordinates of the current matrix.
  void GetNaprCos();
  double GetOtklPoint(const ZPoint3D& P3D) const;
  void ZapolniSpLine3D();
  void ZamenaOrient();
  void Draw() const;

private:
  std::vector<std::unique_ptr<TLine3D>> FItems;
};

} // namespace Karkas3D
