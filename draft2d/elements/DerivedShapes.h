// Elements whose drawn form is derived rather than stored: the hatch (a contour whose
// pattern is computed at every draw), the spline (control points whose polyline is
// kept as its inner list), the raster picture (a bitmap at a corner, scaled) and the
// light (a 3D light source carried through drawings without 2D behaviour).
#pragma once

#include "draft2d/elements/Structures.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int MaxSplinePoints = 50;
using Mas_PointSplain = std::array<double, MaxSplinePoints>;

class TStrih : public TStructurs {
public:
  TStrih(TPColor Col, uint16_t Type, int16_t Angle, double Step);

  uint16_t tips = 0;
  double steps = 0;
  int16_t naks = 0;

  std::unique_ptr<TElement> Copy() const override;
  void Draw() override;
  void Delete() override;
  bool NewTL_Color(int tl, TPColor Cl) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void Find(const TElemTypes& Types, const Pnt& P, double& Dist, Pnt& Pn, int& Index) override;
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  void SaveToFile(TMvrStreamWrapper& Stream, int AVersion) override;
};

class TSplain : public TStructurs {
public:
  TSplain(TPColor Col, uint16_t LineType, uint16_t Kind);

  uint16_t tipspl = 0;
  int32_t countspl = 0;
  Mas_PointSplain masx{};
  Mas_PointSplain masy{};

  std::unique_ptr<TElement> Copy() const override;
  void Draw() override;
  bool NewTL_Color(int tl, TPColor Cl) override;
  void DaiPnt(double m) override;
  void Sdwig(double dx, double dy) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void Summet(bool gde, const LIN& l, bool ris) override;
  void LinRN(bool gde, double dx, double dy) override;
  void PntRN(bool gde, double dx, double dy) override;
  void UglRN(const Pnt& pc, double fi, bool vs_lin) override;
  void RadRN(const Pnt& pc, double dr) override;
  void SaveToFile(TMvrStreamWrapper& Stream, int AVersion) override;

  // Runs the spline computation on the points: Write adds the polyline to OblWrite;
  // Normal false draws it as a rubber band (the stretch).
  void ComputeCurve(bool Write, int Count, const Mas_PointSplain& Xs, const Mas_PointSplain& Ys,
                    bool Normal = true) const;

private:
  // A new spline with the points inside the stretch window moved by Move.
  void StretchInto(const std::function<Pnt(const Pnt&)>& Move);
};

// A picture as read: the image (null when the BMP does not decode) and the BMP bytes,
// written back unchanged.
struct TRasterPicture {
  QImage Image;
  std::vector<uint8_t> Bmp;

  // From BMP file bytes; the image stays null when they do not decode.
  static TRasterPicture FromBmp(std::vector<uint8_t> Bytes);
  // From an image: its BMP bytes are made.
  static TRasterPicture FromImage(const QImage& Image);
  // Pixel size: the image's, or the one the BMP header states.
  int PixelWidth() const;
  int PixelHeight() const;
};

class TRastr : public TElement {
public:
  TRastr(TPColor Col, const Pnt& Corner, TRasterPicture Picture, double Kx, double Ky);

  Pnt Tp;
  Pnt Tp1;
  Pnt tk;
  Pnt Tp2;
  TRasterPicture Bit;
  double kx = 1;
  double ky = 1;

  // Rubber-band outline of the frame, its bottom-left corner placed at P.
  void RisRamk(const Pnt& P) const;
  // tk, Tp1 and Tp2 from Tp, the factors and the bitmap size.
  void UpdateCorners();

  std::unique_ptr<TElement> Copy() const override;
  void Draw() override;
  void Delete() override;
  void Sdwig(double dx, double dy) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void LinRN(bool gde, double dx, double dy) override;
  void PntRN(bool gde, double dx, double dy) override;
  void Gabarit(Pnt& p1, Pnt& p2) override;
  void Find(const TElemTypes& Types, const Pnt& P, double& Dist, Pnt& Pn, int& Index) override;
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  void SaveToFile(TMvrStreamWrapper& Stream, int AVersion) override;
  int32_t SavedRecordCount() const override { return 1; }

private:
  // The screen rectangle of the picture with its lower-left corner at P.
  void ScreenRect(const Pnt& P, int& l, int& t, int& r, int& b) const;
};

// A light keeps the base behaviour of every operation: never drawn, found, selected,
// moved, copied or written.
class TMvrLight : public TElement {
public:
  explicit TMvrLight(TPColor Col);

  std::string Name;
  uint8_t LightStyle = 0;
  double PosX = 0, PosY = 0, PosZ = 0;
  double DirX = 0, DirY = 0, DirZ = 0;
};

// The hatch with its own colour, appended without drawing; OblWrite points at its
// inner list (the caller adds the contour) until the guard ends.
TOblWriteGuard NewStrih(TOblBufer& Obl, TPColor Color, uint16_t Type, int16_t Angle, double Step);
// The spline with Count points (above 50 taken as 50, below 0 as 0); OblWrite points at
// its inner list (the caller computes the polyline) until the guard ends.
TOblWriteGuard AddSplain(TOblBufer& Obl, TPColor Color, uint16_t LineType, const double* Ys, const double* Xs,
                         int Count, uint16_t Kind);
TOblWriteGuard InsertSplain(TOblBufer& Obl, int Index, TPColor Color, const double* Ys, const double* Xs, int Count,
                            uint16_t Kind, uint16_t LineType);
// The picture with colour entry 1 of the line colours, a coordinate beyond 1e11 taken
// as 0; drawn unless NotDraw.
TRastr* AddRastr(TOblBufer& Obl, const Pnt& Corner, const TRasterPicture& Picture, double Kx, double Ky);
