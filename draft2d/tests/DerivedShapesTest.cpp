/*
 * Exercises splines, raster pictures, lights and hatches with the drawing services replaced by
 * recorders. The fixture's lambdas log each spline and hatch call, and a written spline is also
 * turned into plain lines so that its stored polyline can be counted. A test puts a shape into
 * FObl or FLayer, transforms it, then compares three things: the source, the new shape in FWrite
 * or FLayer, and the logged calls. Shapes added to FWrite pile up within a test, so a second
 * transform is read at index 1.
 */
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/DerivedShapes.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/tests/ElementsTestSupport.h"
#include "draft2d/tests/FilesTestSupport.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draft2d/view/QImageCanvas.h"
#include "draft2d/view/ViewDraw.h"
#include "persistence/Stream.h"

#include <QImage>

#include <numbers>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

class DerivedShapes : public TElementsTest {
protected:
  DerivedShapes()
  {
    TDraftServices s;
    s.ClearSplinePoints = [this] { ++Clears; };
    s.DrawSpline = [this](const TSplineCall& C) {
      // The stored call still holds the caller's Xs and Ys pointers, so the coordinates themselves
      // are copied here. Tests read SplineXs and SplineYs instead of following those pointers
      // later.
      Splines.push_back(C);
      SplineXs.emplace_back(C.Xs, C.Xs + C.Count);
      SplineYs.emplace_back(C.Ys, C.Ys + C.Count);
      // The curve as the polyline through its points.
      if (C.Write)
        for (int i = 1; i < C.Count; ++i)
          AddLin(WriteTarget(), TLinSpec{.Color = C.Color, .LineType = C.LineType,
                                         .Seg = {{C.Xs[i - 1], C.Ys[i - 1]}, {C.Xs[i], C.Ys[i]}}});
    };
    // Just the number of contour elements is kept, so a logged hatch holds no reference to the
    // contour buffer.
    s.DrawHatch = [this](int Type, double Angle, TOblBufer& Contour, int Mode, TColor Color, double Step) {
      Hatches.push_back({Type, Angle, Contour.Count(), Mode, Color, Step});
    };
    FServices.emplace(std::move(s));
  }

  TSplain& Spline(TOblBufer& Obl, std::vector<double> Xs, std::vector<double> Ys)
  {
    // AddSplain takes the y array before the x array, the reverse of this helper's own parameters.
    auto g = AddSplain(Obl, TPColor{0x00AA00, false}, 1, Ys.data(), Xs.data(), int(Xs.size()), 2);
    TSplain& s = *static_cast<TSplain*>(Obl.Items(Obl.Count() - 1));
    // Fills Structur with the polyline. Tests that count spline calls clear Splines after this
    // helper has run.
    s.ComputeCurve(true, s.countspl, s.masx, s.masy);
    return s;
  }
  TRastr& Picture(TOblBufer& Obl, const Pnt& Corner)
  {
    QImage img(96, 48, QImage::Format_RGB32);
    img.fill(Qt::gray);
    // Keeps the new picture from being drawn while it is added; the canvas test calls AddRastr
    // itself because it wants the drawing.
    TNotDrawGuard quiet;
    return *AddRastr(Obl, Corner, TRasterPicture::FromImage(img), 1, 1);
  }

  // The field order must match the braced list pushed by the DrawHatch lambda.
  struct THatchCall {
    int Type;
    double Angle;
    int Contour, Mode;
    TColor Color;
    double Step;
  };
  int Clears = 0;
  std::vector<TSplineCall> Splines;
  std::vector<std::vector<double>> SplineXs, SplineYs;
  std::vector<THatchCall> Hatches;
  TOblBufer FLayer{1};
  // Declared last so that it is destroyed first: the installed lambdas write into the vectors
  // above through this.
  std::optional<TDraftServicesScope> FServices;
};

TEST_F(DerivedShapes, SplinePointCountsAreKeptWithinFifty)
{
  std::vector<double> xs(60), ys(60);
  for (int i = 0; i < 60; ++i) {
    // Since x equals the index, masx[49] == 49 shows that the first fifty of the sixty points are
    // kept. Counts of 0 and -4 both end as 0.
    xs[size_t(i)] = i;
    ys[size_t(i)] = i * i * 0.01;
  }
  { auto g = AddSplain(FObl, {}, 1, ys.data(), xs.data(), 60, 1); }
  { auto g = AddSplain(FObl, {}, 1, ys.data(), xs.data(), 0, 1); }
  { auto g = AddSplain(FObl, {}, 1, ys.data(), xs.data(), -4, 1); }
  EXPECT_EQ(50, At<TSplain>(FObl, 0).countspl);
  EXPECT_EQ(49, At<TSplain>(FObl, 0).masx[49]);
  EXPECT_EQ(0, At<TSplain>(FObl, 1).countspl);
  EXPECT_EQ(0, At<TSplain>(FObl, 1).masx[0]);
  EXPECT_EQ(0, At<TSplain>(FObl, 2).countspl);
  // A file that states more points than the arrays hold.
  TFileBytes f;
  // The record states 60000 points but carries 100 doubles, which is fifty for each of the two
  // coordinate arrays.
  f.Frw().Rec(13, 1).Word(1).Dbl(-1).Int(0).Byte(0).Word(2).Word(60000);
  for (int i = 0; i < 100; ++i)
    f.Dbl(i);
  f.Line(0, 0, 1, 1);
  const std::string bytes = f.Bytes();
  TBufferStream in(bytes);
  TOblBufer read{ScratchLayerNumber};
  ASSERT_TRUE(TRWFiles::ReadFrgFromStream(::Editor(), in, read)) << FContext.PendingMessage;
  TSplain& s = At<TSplain>(read, 0);
  EXPECT_EQ(50, s.countspl);
  // Moving, asking for a point and a committed stretch all work from countspl, so they are run on
  // the loaded spline; the last logged call must still pass 50 points.
  s.Sdwig(1, 1);
  s.DaiPnt(1);
  SetWindow({-1000, -1000}, {1000, 1000});
  s.UglRN({0, 0}, 0.1, true);
  EXPECT_EQ(50, Splines.back().Count);
}

TEST_F(DerivedShapes, SplineAngularStretchMovesThePointsInsideIntoANewSpline)
{
  TSplain& s = Spline(FObl, {0, 10, 20, 30, 40}, {0, 5, 0, 5, 0});
  // Copies taken before the stretch, to show that a committed stretch leaves the source spline
  // alone.
  const auto xs = s.masx, ys = s.masy;
  Splines.clear();
  SetWindow({5, -1}, {35, 6}); // points 2, 3 and 4
  s.UglRN({20, -10}, Pi / 2, true);
  EXPECT_EQ(&FWrite, FModel.OblWrite);
  EXPECT_EQ(xs, s.masx);
  EXPECT_EQ(ys, s.masy);
  ASSERT_EQ(1, FWrite.Count());
  const TSplain& n = At<TSplain>(FWrite, 0);
  int changed = 0;
  for (int i = 0; i < 5; ++i)
    changed += !(PntEqual({n.masx[size_t(i)], n.masy[size_t(i)]}, {xs[size_t(i)], ys[size_t(i)]}));
  EXPECT_EQ(3, changed);
  // A quarter turn maps an offset (x, y) from the centre to (-y, x). Point 2 at (10, 5) has offset
  // (-10, 15) from (20, -10), which becomes (-15, -10) and so lands on (5, -20).
  ExpectNear({5, -20}, {n.masx[1], n.masy[1]});
  ExpectNear({10, -10}, {n.masx[2], n.masy[2]});
  ExpectNear({5, 0}, {n.masx[3], n.masy[3]});
  EXPECT_EQ(4, n.Structur->Count()); // its polyline was computed into it
  ASSERT_EQ(1u, Splines.size());
  EXPECT_TRUE(Splines[0].Write);
  EXPECT_EQ(5, Splines[0].Count);
  EXPECT_EQ(2, Splines[0].Kind);
  EXPECT_GE(Clears, 1);
  // The radial stretch pushes the same points away from the centre.
  s.RadRN({20, -10}, 5);
  const TSplain& r = At<TSplain>(FWrite, 1);
  ExpectNear({20, 5}, {r.masx[2], r.masy[2]}); // distance 10 becomes 15
  // Point 1 at x = 0 lies left of the window's edge at x = 5 and keeps its place.
  ExpectNear({0, 0}, {r.masx[0], r.masy[0]});
}

TEST_F(DerivedShapes, SplineLinearStretchTransformAndMirror)
{
  TSplain& s = Spline(FLayer, {0, 10, 20}, {0, 10, 0});
  // Holds just the third point, (20, 0).
  SetWindow({15, -1}, {25, 1});
  s.LinRN(false, 0, 3); // a rubber band only
  EXPECT_EQ(0, FWrite.Count());
  EXPECT_FALSE(Splines.back().Write);
  EXPECT_EQ(3, SplineYs.back()[2]);
  s.LinRN(true, 0, 3);
  ASSERT_EQ(1, FWrite.Count());
  EXPECT_EQ(3, At<TSplain>(FWrite, 0).masy[2]);
  EXPECT_EQ(0, s.masy[2]);
  s.Affin(false, Pi / 2, 0, 0, 2, {0, 0}, true);
  // The point (10, 10) turns to (-10, 10) and is then doubled to (-20, 20).
  ExpectNear({-20, 20}, {At<TSplain>(FWrite, 1).masx[1], At<TSplain>(FWrite, 1).masy[1]});
  s.Summet(true, LIN{{0, -1}, {0, 1}}, true);
  // The mirrored copy joins the source in FLayer, whereas the stretches and Affin put theirs into
  // FWrite.
  ASSERT_EQ(2, FLayer.Count());
  EXPECT_EQ(-20, At<TSplain>(FLayer, 1).masx[2]);
  EXPECT_EQ(20, s.masx[2]);
  // A line type change recomputes the polyline in the new type.
  Splines.clear();
  EXPECT_TRUE(s.NewTL_Color(3, TPColor{0x0000FF, false}));
  ASSERT_EQ(1u, Splines.size());
  EXPECT_EQ(3, Splines[0].LineType);
  // Three points give two lines; a count of 2 also shows that the old polyline was replaced and
  // not added to.
  EXPECT_EQ(2, s.Structur->Count());
  EXPECT_EQ(3, s.Structur->Items(0)->tipl);
}

TEST_F(DerivedShapes, PicturesMoveTheirCornerOnly)
{
  TRastr& r = Picture(FLayer, {10, 20});
  // Measured before any move; every later corner check reuses it to prove that the size is
  // untouched.
  const Pnt size = r.tk - r.Tp;
  r.Sdwig(5, -5);
  EXPECT_EQ((Pnt{15, 15}), r.Tp);
  ExpectNear(r.Tp + size, r.tk);
  ExpectNear({r.tk.xp, 15}, r.Tp1);
  r.Affin(false, Pi / 2, 0, 0, 2, {0, 0}, true);
  ASSERT_EQ(1, FWrite.Count());
  const TRastr& a = At<TRastr>(FWrite, 0);
  // The corner (15, 15) turns to (-15, 15) and doubles to (-30, 30), while the picture keeps its
  // size and bytes.
  ExpectNear({-30, 30}, a.Tp);
  ExpectNear(a.Tp + size, a.tk); // neither turned nor scaled
  EXPECT_EQ(r.Bit.Bmp, a.Bit.Bmp);
  // The stretch ignores the window: the moved copy comes even from outside it.
  SetWindow({100, 100}, {200, 200});
  r.LinRN(true, 1, 2);
  ASSERT_EQ(2, FWrite.Count());
  EXPECT_EQ((Pnt{16, 17}), At<TRastr>(FWrite, 1).Tp);
  r.LinRN(false, 1, 2);
  EXPECT_EQ(2, FWrite.Count());
  // Far coordinates become 0.
  TRastr& far = Picture(FLayer, {2e11, 3});
  // Each coordinate is judged by itself: x = 2e11 becomes 0 and y = 3 stays.
  EXPECT_EQ((Pnt{0, 3}), far.Tp);
  EXPECT_EQ(FContext.Drafting.LineColors[1], far.ColorEl);
  Pnt p1, p2;
  far.Gabarit(p1, p2);
  EXPECT_EQ((Pnt{0, 3}), p1);
  ExpectNear(Pnt{0, 3} + size, p2);
}

TEST_F(DerivedShapes, APictureIsStretchedIntoItsRectangleOnTheCanvas)
{
  TQImageCanvas image(200, 150);
  FContext.CanvasTek = &image;
  FContext.SetPaint(nullptr, 200, 150);
  FContext.UpdateWorldWindow();
  image.Fill(0xFFFFFF);
  QImage img(10, 5, QImage::Format_RGB32);
  img.fill(QColor(0, 0, 255));
  // 10 by 5 pixels at factors 4 and 2: 40 by 10 pixels on the screen.
  TRastr& r = *AddRastr(FLayer, {0, 0}, TRasterPicture::FromImage(img), 4, 2);
  // The pixels are read only after the flush.
  image.Flush();
  int sx = 0, sy = 0;
  WorldToScreen(0, 0, sx, sy);
  const QImage& out = image.Image();
  // The picture spans 40 pixels right and 10 up from its corner, and screen y grows downwards.
  // Offsets (20, 5) and (38, 8) are inside; 45 across and 14 up are outside.
  EXPECT_EQ(QColor(0, 0, 255), out.pixelColor(sx + 20, sy - 5));
  EXPECT_EQ(QColor(0, 0, 255), out.pixelColor(sx + 38, sy - 8));
  EXPECT_EQ(QColor(255, 255, 255), out.pixelColor(sx + 45, sy - 5));
  EXPECT_EQ(QColor(255, 255, 255), out.pixelColor(sx + 20, sy - 14));
  ExpectNear({40 / FContext.PixPerMmX, 10 / FContext.PixPerMmY}, r.tk);
  // The local canvas ends with this test body, so the context must stop pointing to it.
  FContext.CanvasTek = &FCanvas;
}

TEST_F(DerivedShapes, APictureThatDoesNotDecodeKeepsItsBytesAndDrawsItsFrame)
{
  std::vector<uint8_t> bytes{'B', 'M', 1, 2, 3};
  TRastr broken(TPColor{}, {0, 0}, TRasterPicture::FromBmp(bytes), 1, 1);
  EXPECT_TRUE(broken.Bit.Image.isNull());
  EXPECT_EQ(bytes, broken.Bit.Bmp);
  FCanvas.Lines = 0;
  broken.Draw();
  EXPECT_EQ(1, FCanvas.Lines); // its frame, collapsed to a line without a size
  TMemoryStream m;
  TMvrStreamWrapper w{&m};
  broken.SaveToFile(w, 100);
  const std::string out = m.AsByteString();
  EXPECT_EQ(6 + 36 + 5u, out.size());
  // The undecoded bytes are written unchanged at the end of the record, from offset 6 + 36 = 42.
  EXPECT_EQ("BM\x01\x02\x03", out.substr(42));
}

TEST_F(DerivedShapes, LightsAreNeitherCopiedNorWritten)
{
  TMvrLight light(TPColor{});
  light.Name = "Lamp";
  EXPECT_EQ(nullptr, light.Copy());
  TMemoryStream m;
  TMvrStreamWrapper w{&m};
  light.SaveToFile(w, 100);
  EXPECT_EQ(0, m.GetSize());
  EXPECT_EQ(0, light.SavedRecordCount());
  // Starts far above any real distance, so a hit by Find would show as a smaller value.
  double d = 1e21;
  Pnt pn;
  int i = 0;
  light.Find(MakeElemTypes({0}), {0, 0}, d, pn, i);
  EXPECT_EQ(1e21, d);
}

TEST_F(DerivedShapes, HatchesDrawTheirPatternUnlessNotDraw)
{
  {
    auto h = NewStrih(FLayer, TPColor{0x0000FF, false}, 4, 30, 2.5);
    AddRectangle(h.Target(), TPColor{}, LineTypeHidden, {0, 0}, {10, 10});
  }
  TStrih& h = At<TStrih>(FLayer, 0);
  h.jrk = true;
  {
    TNotDrawGuard quiet;
    h.Draw();
  }
  EXPECT_TRUE(Hatches.empty());
  h.Draw();
  ASSERT_EQ(1u, Hatches.size());
  EXPECT_EQ(4, Hatches[0].Type);
  EXPECT_EQ(30, Hatches[0].Angle);
  EXPECT_EQ(4, Hatches[0].Contour);
  // Mode 3 comes with the highlight set, mode 1 without it, and Delete draws in mode 2.
  EXPECT_EQ(3, Hatches[0].Mode);
  EXPECT_EQ(0x0000FF, Hatches[0].Color);
  h.widim = false;
  h.jrk = false;
  h.Draw();
  // With widim off the hatch's own colour gives way to wid_color.
  EXPECT_EQ(FContext.DrawSettings.wid_color, Hatches[1].Color);
  EXPECT_EQ(1, Hatches[1].Mode);
  h.Delete();
  EXPECT_EQ(2, Hatches[2].Mode);
  // A committed transform draws the new hatch.
  h.Affin(false, 0, 5, 0, 1, {0, 0}, true);
  EXPECT_EQ(4u, Hatches.size());
  ASSERT_EQ(1, FWrite.Count());
  EXPECT_EQ(LineTypeHidden, At<TStrih>(FWrite, 0).Structur->Items(0)->tipl);
}

} // namespace
