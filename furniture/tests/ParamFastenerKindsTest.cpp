// The holes every hole-only parametric fastener drills into its fitting: screws,
// minifixes, double minifixes, pins, through and blind holes, shelf pins and L-corners,
// with the datum modes they set and their validity.
#include "furniture/ParamFastenerKinds.h"

#include "ParamFastenerTestSupport.h"
#include "kernel3d/Designer3D.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "services/NumberText.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using namespace param_fastener_test;

// One row of the hole table. Make builds the definition when the test runs instead of holding it,
// because gtest copies the rows and a unique_ptr member would make them uncopyable.
struct TKindHoleCase {
  const char* Name;
  std::function<std::unique_ptr<TParamFastener>()> Make;
  std::vector<THoleRow> Holes;
  // Compared with the finished fitting, not with the definition; rows that set no mode check what
  // the kind chooses by itself.
  TFastenerDatumMode FittingMode;
};

// Setup gets the concrete T, so it can reach the kind's own fields before the pointer is returned
// as the base class. T cannot be deduced from a lambda, so each caller has to name it.
template <class T>
std::unique_ptr<TParamFastener> Def(const std::function<void(T&)>& Setup)
{
  auto p = std::make_unique<T>();
  Setup(*p);
  return p;
}

// A hole row reads direction, drill mode, start point, diameter, depth; a trailing true stands on
// the repeated holes of a shelf pin series. The expected values are literals, so a changed
// drilling rule has to be worked through here again.
const TKindHoleCase HoleCases[] = {
    {"ScrewThinFirstPanel",
     [] {
       return Def<TScrewFastener>([](TScrewFastener& s) {
         // The first panel is thinner than 1, yet its through hole is expected with depth 1. The
         // blind hole still starts at the real thickness: x = 0.5, depth 30 - 0.5 = 29.5.
         s.SetThickness1(0.5);
         s.d1 = 5;
         s.d2 = 3;
         s.h = 30;
       });
     },
     {{PlusX, hdmThrough, {0, 0, 0}, 5, 1}, {PlusX, hdmBlind, {0.5, 0, 0}, 3, 29.5}},
     fdmFaceButt},
    {"ScrewThroughFirstPanelBlindInSecond",
     [] {
       return Def<TScrewFastener>([](TScrewFastener& s) {
         // The length is shared out by the first panel: d1 goes through its 16, and d2 takes the
         // remaining 50 - 16 = 34, starting at x = 16.
         s.SetThickness1(16);
         s.d1 = 5;
         s.d2 = 3;
         s.h = 50;
       });
     },
     {{PlusX, hdmThrough, {0, 0, 0}, 5, 16}, {PlusX, hdmBlind, {16, 0, 0}, 3, 34}},
     fdmFaceButt},
    {"ScrewWithoutPilot",
     [] {
       return Def<TScrewFastener>([](TScrewFastener& s) {
         // Without d2 there is nothing to split for: one automatic hole of d1 runs the whole
         // length 30, although the panel is 16 thick.
         s.SetThickness1(16);
         s.d1 = 5;
         s.h = 30;
       });
     },
     {{PlusX, hdmAutomatic, {0, 0, 0}, 5, 30}},
     fdmFaceButt},
    {"ScrewLongerFirstPanelThanScrew",
     [] {
       return Def<TScrewFastener>([](TScrewFastener& s) {
         // The boundary of the split: 30 - 30 leaves no length for the second panel, so d2 is
         // dropped and one hole of d1 covers the full length.
         s.SetThickness1(30);
         s.d1 = 5;
         s.d2 = 3;
         s.h = 30;
       });
     },
     {{PlusX, hdmAutomatic, {0, 0, 0}, 5, 30}},
     fdmFaceButt},
    {"ScrewKeepsFaceMode",
     [] {
       return Def<TScrewFastener>([](TScrewFastener& s) {
         // An explicit face mode has to survive into the fitting; the screw rows above set none
         // and come out as fdmFaceButt.
         s.SetDatumMode(fdmFace);
         s.d1 = 4;
         s.h = 16;
       });
     },
     {{PlusX, hdmAutomatic, {0, 0, 0}, 4, 16}},
     fdmFace},
    {"MiniFix",
     [] {
       return Def<TMiniFixFastener>([](TMiniFixFastener& m) {
         // D and H give the hole at y = -Y = -34, D2 and H2 the one at x = x2 = 25. The D1 hole is
         // moved back from the first by A1: y = -34 + 9 = -25.
         m.D = 15;
         m.H = 12.5;
         m.Y = 34;
         m.D1 = 8;
         m.H1 = 30;
         m.A1 = 9;
         m.D2 = 10;
         m.H2 = 11;
         m.x2 = 25;
       });
     },
     {{PlusX, hdmBlind, {0, -34, 0}, 15, 12.5},
      {MinusY, hdmBlind, {25, 0, 0}, 10, 11},
      {MinusX, hdmBlind, {0, -25, 0}, 8, 30}},
     fdmFaceFace},
    {"MiniFixWithoutCamHole",
     [] {
       return Def<TMiniFixFastener>([](TMiniFixFastener& m) {
         // With D and H unset their hole is left out, but Y still places the D1 hole. A1 is unset
         // too, so there is no shift and it starts at y = -34.
         m.Y = 34;
         m.D1 = 8;
         m.H1 = 30;
       });
     },
     {{MinusX, hdmBlind, {0, -34, 0}, 8, 30}},
     fdmFaceFace},
    {"DoubleMiniFixExactlyCentredThrough",
     [] {
       return Def<TDoubleMiniFixFastener>([](TDoubleMiniFixFastener& m) {
         // No H and no offset x: one through hole spans the distance A, from -32 / 2 = -16 over a
         // depth of 32, and lies Y = 9 below the cross holes.
         m.D = 8;
         m.Y = 9;
         m.A = 32;
         m.D1 = 15;
         m.H1 = 13;
       });
     },
     {{PlusX, hdmThrough, {-16, 0, -9}, 8, 32},
      {MinusZ, hdmAutomatic, {-16, 0, 0}, 15, 13},
      {MinusZ, hdmAutomatic, {16, 0, 0}, 15, 13}},
     fdmFaceEdge},
    {"DoubleMiniFixNearlyCentredThrough",
     [] {
       return Def<TDoubleMiniFixFastener>([](TDoubleMiniFixFastener& m) {
         m.D = 8;
         m.Y = 9;
         m.A = 32;
         // An offset this small separates two decisions. The cross holes stay at -16 and 16 as if
         // centred, while the rod hole is already the off-centre one, at the origin with depth 1.
         m.x = 0.0005;
         m.D1 = 15;
         m.H1 = 13;
       });
     },
     {{PlusX, hdmThrough, {0, 0, -9}, 8, 1},
      {MinusZ, hdmAutomatic, {-16, 0, 0}, 15, 13},
      {MinusZ, hdmAutomatic, {16, 0, 0}, 15, 13}},
     fdmFaceEdge},
    {"DoubleMiniFixCentredRod",
     [] {
       return Def<TDoubleMiniFixFastener>([](TDoubleMiniFixFastener& m) {
         m.D = 8;
         // With a rod length the through hole gives way to two facing holes, each starting at H /
         // 2 = 17 from the centre and each as deep as the whole rod, 34.
         m.H = 34;
         m.Y = 9;
         m.A = 32;
         m.D1 = 15;
         m.H1 = 13;
       });
     },
     {{PlusX, hdmAutomatic, {-17, 0, -9}, 8, 34},
      {MinusX, hdmAutomatic, {17, 0, -9}, 8, 34},
      {MinusZ, hdmAutomatic, {-16, 0, 0}, 15, 13},
      {MinusZ, hdmAutomatic, {16, 0, 0}, 15, 13}},
     fdmFaceEdge},
    {"DoubleMiniFixOffCentreWithoutRod",
     [] {
       return Def<TDoubleMiniFixFastener>([](TDoubleMiniFixFastener& m) {
         m.D = 8;
         // H2 without H does not describe a rod, so the single hole of depth 1 appears. The cross
         // holes are absent here even though D1 and H1 are set.
         m.H2 = 12;
         m.x = 10;
         m.Y = 9;
         m.A = 32;
         m.D1 = 15;
         m.H1 = 13;
       });
     },
     {{PlusX, hdmThrough, {0, 0, -9}, 8, 1}},
     fdmFaceEdge},
    {"DoubleMiniFixOffCentre",
     [] {
       return Def<TDoubleMiniFixFastener>([](TDoubleMiniFixFastener& m) {
         m.D = 8;
         // Off centre, both rod holes start at the origin: H2 = 12 one way and 34 - 12 = 22 the
         // other. The cross holes sit at -x = -10 and A - x = 32 - 10 = 22.
         m.H = 34;
         m.H2 = 12;
         m.x = 10;
         m.Y = 9;
         m.A = 32;
         m.D1 = 15;
         m.H1 = 13;
       });
     },
     {{MinusX, hdmAutomatic, {0, 0, -9}, 8, 12},
      {PlusX, hdmAutomatic, {0, 0, -9}, 8, 22},
      {MinusZ, hdmAutomatic, {-10, 0, 0}, 15, 13},
      {MinusZ, hdmAutomatic, {22, 0, 0}, 15, 13}},
     fdmFaceEdge},
    {"PinFaceButtThirds",
     [] {
       return Def<TPinFastener>([](TPinFastener& p) {
         // Without depths of its own the pin is split by thirds at the joint x = 16: 30 / 3 = 10
         // back into the first panel and 20 into the second.
         p.SetDatumMode(fdmFaceButt);
         p.SetThickness1(16);
         p.d = 8;
         p.h = 30;
       });
     },
     {{PlusX, hdmBlind, {16, 0, 0}, 8, 20}, {MinusX, hdmBlind, {16, 0, 0}, 8, 10}},
     fdmFaceButt},
    {"PinFaceButtOwnDepths",
     [] {
       return Def<TPinFastener>([](TPinFastener& p) {
         p.SetDatumMode(fdmFaceButt);
         p.SetThickness1(16);
         p.d = 8;
         p.h = 30;
         // Own depths replace the split and need not add up to h: 12 + 21 = 33 against a pin
         // length of 30.
         p.h1 = 12;
         p.h2 = 21;
       });
     },
     {{PlusX, hdmBlind, {16, 0, 0}, 8, 21}, {MinusX, hdmBlind, {16, 0, 0}, 8, 12}},
     fdmFaceButt},
    {"PinFaceHalves",
     [] {
       return Def<TPinFastener>([](TPinFastener& p) {
         p.SetDatumMode(fdmFace);
         p.SetThickness1(16);
         p.d = 8;
         p.h = 30;
         // In face mode h1 and h2 have no effect: both holes get 30 / 2 = 15.
         p.h1 = 12;
         p.h2 = 21;
       });
     },
     {{PlusX, hdmBlind, {16, 0, 0}, 8, 15}, {MinusX, hdmBlind, {16, 0, 0}, 8, 15}},
     fdmFace},
    {"PinFaceEdgeMidPanel",
     [] {
       return Def<TPinFastener>([](TPinFastener& p) {
         // With y unset the pin lies in the middle of the panel's thickness, z = -16 / 2 = -8.
         p.SetDatumMode(fdmFaceEdge);
         p.SetThickness1(16);
         p.d = 8;
         p.h = 30;
       });
     },
     {{PlusX, hdmBlind, {0, 0, -8}, 8, 15}, {MinusX, hdmBlind, {0, 0, -8}, 8, 15}},
     fdmFaceEdge},
    {"PinFaceEdgeOwnHeight",
     [] {
       return Def<TPinFastener>([](TPinFastener& p) {
         p.SetDatumMode(fdmFaceEdge);
         p.SetThickness1(16);
         p.d = 8;
         p.h = 30;
         // A given y takes the place of half the thickness: z = -9 instead of -8.
         p.y = 9;
       });
     },
     {{PlusX, hdmBlind, {0, 0, -9}, 8, 15}, {MinusX, hdmBlind, {0, 0, -9}, 8, 15}},
     fdmFaceEdge},
    {"ThroughHole",
     [] {
       return Def<THoleFastener>([](THoleFastener& h) {
         // x and y do not move the hole within its own fitting, which starts at the origin. The
         // expected depth 10 comes from h being left unset.
         h.d = 5;
         h.x = 30;
         h.y = 40;
       });
     },
     {{MinusZ, hdmThrough, {0, 0, 0}, 5, 10}},
     fdmFace},
    {"BlindHole",
     [] {
       return Def<TBlindHoleFastener>([](TBlindHoleFastener& h) {
         h.d = 5;
         h.h = 12;
       });
     },
     {{MinusZ, hdmBlind, {0, 0, 0}, 5, 12}},
     fdmFace},
    {"ShelfPinWithoutStep",
     [] {
       return Def<TShelfPinFastener>([](TShelfPinFastener& s) {
         s.d = 5;
         s.h = 12;
         s.y = 50;
         s.TopHoles = 3;
         s.BottomHoles = 2;
         // A zero step switches the series off: the hole counts are ignored and the base hole
         // alone remains. It has to be set to zero explicitly, as the next row shows.
         s.HoleStep = 0;
       });
     },
     {{MinusX, hdmBlind, {0, 50, 0}, 5, 12}},
     fdmFaceFace},
    {"ShelfPinSeries",
     [] {
       return Def<TShelfPinFastener>([](TShelfPinFastener& s) {
         s.d = 5;
         s.h = 12;
         s.y = 50;
         // The step is left unset and counts as 32 along Y: one hole above at 50 + 32 = 82, one
         // below at 50 - 32 = 18.
         s.TopHoles = 1;
         s.BottomHoles = 1;
       });
     },
     {{MinusX, hdmBlind, {0, 50, 0}, 5, 12},
      {MinusX, hdmBlind, {0, 82, 0}, 5, 12, true},
      {MinusX, hdmBlind, {0, 18, 0}, 5, 12, true}},
     fdmFaceFace},
    {"ShelfPinSeriesAlongX",
     [] {
       return Def<TShelfPinFastener>([](TShelfPinFastener& s) {
         s.d = 5;
         s.h = 12;
         s.y = 10;
         s.TopHoles = 2;
         s.HoleStep = 16;
         // The direction replaces Y as the axis of the series, so x grows by 16 to 16 and 32 while
         // y stays at 10.
         s.HoleDir = {1, 0, 0};
       });
     },
     {{MinusX, hdmBlind, {0, 10, 0}, 5, 12},
      {MinusX, hdmBlind, {16, 10, 0}, 5, 12, true},
      {MinusX, hdmBlind, {32, 10, 0}, 5, 12, true}},
     fdmFaceFace},
    {"LCorner",
     [] {
       return Def<TLCornerFastener>([](TLCornerFastener& c) {
         // The cast is sound because both groups of a corner are of the hole kind. A first-plane
         // hole puts its x on the X axis and its y on Z: (10, -8) becomes {10, 0, -8}.
         auto* a = static_cast<THoleFastener*>(c.Plane1Holes()->AddNew());
         a->x = 10;
         a->y = -8;
         a->d = 4;
         a->h = 12;
         // On the second plane x runs along the Y axis instead: (20, -8) becomes {0, 20, -8},
         // drilled towards MinusX.
         auto* b = static_cast<THoleFastener*>(c.Plane2Holes()->AddNew());
         b->x = 20;
         b->y = -8;
         b->d = 4;
         b->h = 12;
         // The row still expects hdmAutomatic for this hole: the mode set here does not reach the
         // corner's fitting.
         b->DrillMode = hdmBlind;
         auto* e = static_cast<THoleFastener*>(c.Plane2Holes()->AddNew());
         e->x = 40;
         e->y = -8;
         e->d = 5;
         e->h = 14;
       });
     },
     // The second plane's holes turn with the angle: they form the tail, last added first.
     {{MinusY, hdmAutomatic, {10, 0, -8}, 4, 12},
      {MinusX, hdmAutomatic, {0, 40, -8}, 5, 14},
      {MinusX, hdmAutomatic, {0, 20, -8}, 4, 12}},
     fdmFaceFace},
};

class ParamFastenerHoles : public ::testing::TestWithParam<TKindHoleCase> {};

} // namespace

TEST_P(ParamFastenerHoles, DrillsTheTableIntoTheFitting)
{
  // Declared before the fitting so that it is destroyed after it. IsValid is asked last, once
  // MakeFastener has run, because that call can change the definition itself.
  TDesigner3D DS;
  std::unique_ptr<TParamFastener> def = GetParam().Make();
  std::unique_ptr<TFastener> fit = def->MakeFastener(&DS);
  ExpectHoles(*fit, GetParam().Holes);
  EXPECT_EQ(fit->DatumMode(), GetParam().FittingMode);
  EXPECT_TRUE(def->IsValid());
}

// gtest builds the test names from Name, so each one must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, ParamFastenerHoles, ::testing::ValuesIn(HoleCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// MakeFastener writes the corrected mode back, so it is not a read-only call. The thickness is
// unset, hence the joint at x = 0, with the usual thirds 20 and 10.
TEST(ParamFastenerKinds, PinInAnotherModeIsSwitchedToFaceButtInTheDefinitionToo)
{
  TDesigner3D DS;
  TPinFastener pin;
  pin.SetDatumMode(fdmFaceFace);
  pin.d = 8;
  pin.h = 30;
  std::unique_ptr<TFastener> fit = pin.MakeFastener(&DS);
  EXPECT_EQ(pin.DatumMode(), fdmFaceButt);
  EXPECT_EQ(fit->DatumMode(), fdmFaceButt);
  ExpectHoles(*fit, {{PlusX, hdmBlind, {0, 0, 0}, 8, 20}, {MinusX, hdmBlind, {0, 0, 0}, 8, 10}});
}

TEST(ParamFastenerKinds, UnnamedHoleIsNamedBySizesAndLeftOutOfEstimates)
{
  TDesigner3D DS;
  struct TNameCase {
    bool Blind;
    double D, H;
    char Separator;
    const char* Expected;
  };
  // A through hole is named by its diameter alone and its H is ignored; a blind one is named
  // diameter x depth. The separator applies to both numbers, as in 2,5x12,5.
  const TNameCase cases[] = {
      {false, 5, 10, '.', "5"},     {true, 5, 10, '.', "5x10"},      {false, 2.5, 10, ',', "2,5"},
      {true, 2.5, 12.5, ',', "2,5x12,5"}, {true, 8, 0.75, '.', "8x0.75"},
  };
  for (const TNameCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    TFormatSettings settings = FormatSettings();
    settings.DecimalSeparator = c.Separator;
    // The settings are shared by the whole program. The name is composed inside MakeFastener, so
    // they need to be swapped just around that call and are put back before the checks.
    const TFormatSettings old = SetFormatSettings(settings);
    std::unique_ptr<THoleFastener> hole =
        c.Blind ? std::make_unique<TBlindHoleFastener>() : std::make_unique<THoleFastener>();
    hole->d = c.D;
    hole->h = c.H;
    std::unique_ptr<TFastener> fit = hole->MakeFastener(&DS);
    SetFormatSettings(old);
    EXPECT_EQ(fit->Name(), c.Expected);
    EXPECT_FALSE(fit->ForEstimate());
  }
  // A name given by the user is kept and, unlike a composed one, brings the fitting into
  // estimates.
  THoleFastener named;
  named.SetName("Dowel hole");
  named.d = 8;
  std::unique_ptr<TFastener> fit = named.MakeFastener(&DS);
  EXPECT_EQ(fit->Name(), "Dowel hole");
  EXPECT_TRUE(fit->ForEstimate());
}

// With the panels 0.4 rad wider than a right angle, the hole turns about Z by that excess: (0, 20,
// 0) moves to about (-7.79, 18.42, 0), and its direction turns from MinusX along with it.
TEST(ParamFastenerKinds, RotatedHolesTurnWithTheAngleBetweenThePanels)
{
  TDesigner3D DS;
  TLCornerFastener c;
  auto* b = static_cast<THoleFastener*>(c.Plane2Holes()->AddNew());
  b->x = 20;
  b->d = 4;
  b->h = 12;
  const double turn = 0.4;
  c.SetInterfacialAngle(std::numbers::pi / 2 + turn);
  std::unique_ptr<TFastener> fit = c.MakeFastener(&DS);
  // The first plane has no holes, so the turning tail begins at index 0.
  EXPECT_EQ(fit->FirstRotHole(), 0);
  ExpectHoles(*fit, {{TVector3d(-std::cos(turn), -std::sin(turn), 0), hdmAutomatic,
                      TVector3d(-20 * std::sin(turn), 20 * std::cos(turn), 0), 4, 12}});
  // The fitting reports the full angle between the panels, not the excess over a right angle that
  // moved the hole.
  EXPECT_NEAR(fit->RotationAngle(), std::numbers::pi / 2 + turn, 1e-12);
}

TEST(ParamFastenerKinds, ShelfPinSeriesTravelsWithTheFitting)
{
  TShelfPinFastener s;
  s.TopHoles = 2;
  s.BottomHoles = 0;
  s.HoleStep = 16;
  s.HoleDir = {1, 0, 0};
  TXBSDoc data("ParData");
  s.SaveAdvParamData(&data);
  EXPECT_EQ(data.ReadInteger("Top"), 2);
  // A zero count is not written at all, so a reader has to take a missing node as zero.
  EXPECT_EQ(data.FindNode("Bottom"), nullptr);
  EXPECT_NE(data.FindNode("Step"), nullptr);
  EXPECT_NE(data.FindNode("Dir"), nullptr);
  TShelfPinFastener back;
  back.LoadAdvParamData(&data);
  EXPECT_EQ(back.TopHoles, 2);
  EXPECT_EQ(back.BottomHoles, 0);
  EXPECT_DOUBLE_EQ(back.HoleStep, 16);
  EXPECT_TRUE(VectorsEqual(back.HoleDir, {1, 0, 0}));
  // Loading overwrites what is there: values missing from the node become zero, not the previous
  // 16 and not the 32 an untouched definition uses.
  TXBSDoc empty("ParData");
  back.LoadAdvParamData(&empty);
  EXPECT_EQ(back.TopHoles, 0);
  EXPECT_DOUBLE_EQ(back.HoleStep, 0);
  EXPECT_TRUE(VectorsEqual(back.HoleDir, {0, 0, 0}));
}

TEST(ParamFastenerKinds, LCornerStoresItsGroupsInBothForms)
{
  TLCornerFastener c;
  c.SetName("Corner");
  auto* a = static_cast<THoleFastener*>(c.Plane1Holes()->AddNew());
  a->d = 4;
  a->x = 10;
  auto* b = static_cast<THoleFastener*>(c.Plane2Holes()->AddNew());
  b->d = 5;
  b->y = -8;
  TXBSDoc doc;
  c.SaveTo(&doc);
  std::vector<std::string> names;
  // The order of the nodes is part of the stored form, so the names are collected in sequence and
  // compared as a whole.
  for (int i = 0; i < doc.Count(); ++i)
    names.push_back(doc.GetNode(i)->GetName());
  const std::vector<std::string> expected = {"Plane1Holes", "Plane2Holes", "Name",  "Elements", "Color",
                                             "Path",        "Class",       "Plane1", "Plane2"};
  EXPECT_EQ(names, expected);
  // The node named after the group stays empty; the holes themselves lie under Plane1, which has
  // its own Class and one Fastener node per hole.
  EXPECT_EQ(doc.FindNode("Plane1Holes")->Count(), 0);
  EXPECT_EQ(doc.FindNode("Plane1")->ReadInteger("Class"), pftHole);
  EXPECT_EQ(doc.FindNode("Plane1")->FindNode("Fastener")->ReadFloat("x"), 10);

  TLCornerFastener back;
  back.LoadFrom(&doc);
  ASSERT_EQ(back.Plane1Holes()->Count(), 1);
  ASSERT_EQ(back.Plane2Holes()->Count(), 1);
  EXPECT_DOUBLE_EQ(static_cast<THoleFastener*>((*back.Plane2Holes())[0])->y, -8);
  EXPECT_EQ(back.Plane1Holes()->FastType(), pftHole);

  // Missing groups read as empty hole groups.
  TXBSDoc bare;
  bare.WriteString("Name", "Bare");
  // The target still holds a hole in each group, so this also shows that loading clears them. With
  // both groups empty the corner is not valid.
  back.LoadFrom(&bare);
  EXPECT_EQ(back.Plane1Holes()->Count(), 0);
  EXPECT_EQ(back.Plane2Holes()->FastType(), pftHole);
  EXPECT_FALSE(back.IsValid());

  pugi::xml_document xml;
  pugi::xml_node node = xml.append_child("F");
  // In XML the kind of a group is an attribute, not a child node as in the XBS form.
  c.SaveToXML(node);
  EXPECT_EQ(node.child("Plane2").attribute("Class").as_int(), pftHole);
  TLCornerFastener fromXml;
  fromXml.LoadFromXML(node);
  ASSERT_EQ(fromXml.Plane2Holes()->Count(), 1);
  EXPECT_DOUBLE_EQ(static_cast<THoleFastener*>((*fromXml.Plane2Holes())[0])->d, 5);
  // Compares the definitions as a whole, beyond the single fields picked out above.
  EXPECT_TRUE(TParamFastener::FastenerEqual(c, fromXml));
}

TEST(ParamFastenerKinds, Validity)
{
  struct TValidCase {
    const char* Name;
    std::function<std::unique_ptr<TParamFastener>()> Make;
    bool Valid;
  };
  // A screw needs both d1 and h. A pin passes on h2 without a diameter, yet fails on a diameter
  // without depths. A corner passes as soon as it has a hole, even one with no diameter, which
  // would fail on its own.
  const TValidCase cases[] = {
      {"ScrewWithoutLength", [] { return Def<TScrewFastener>([](TScrewFastener& s) { s.d1 = 5; }); }, false},
      {"ScrewWithoutDiameter", [] { return Def<TScrewFastener>([](TScrewFastener& s) { s.h = 5; }); }, false},
      {"MiniFixRodOnly",
       [] {
         return Def<TMiniFixFastener>([](TMiniFixFastener& m) {
           // One complete pair of diameter and depth is enough, whichever hole it belongs to; D
           // alone, in the next case, is not.
           m.D2 = 8;
           m.H2 = 10;
         });
       },
       true},
      {"MiniFixDiameterOnly", [] { return Def<TMiniFixFastener>([](TMiniFixFastener& m) { m.D = 15; }); }, false},
      {"DoubleMiniFixCrossHoles",
       [] {
         return Def<TDoubleMiniFixFastener>([](TDoubleMiniFixFastener& m) {
           m.D1 = 15;
           m.H1 = 13;
         });
       },
       true},
      {"DoubleMiniFixRodDiameterOnly",
       [] { return Def<TDoubleMiniFixFastener>([](TDoubleMiniFixFastener& m) { m.D = 8; }); }, false},
      {"PinSecondDepthOnly", [] { return Def<TPinFastener>([](TPinFastener& p) { p.h2 = 8; }); }, true},
      {"PinWithoutDepths", [] { return Def<TPinFastener>([](TPinFastener& p) { p.d = 8; }); }, false},
      {"ThroughHoleWithoutDepth",
       [] {
         return Def<THoleFastener>([](THoleFastener& h) {
           h.d = 5;
           // Set to zero explicitly, since an unset h gives a depth of 10. A through hole does not
           // need it, while the blind hole below fails for the same value.
           h.h = 0;
         });
       },
       true},
      {"BlindHoleWithoutDepth",
       [] {
         return Def<TBlindHoleFastener>([](TBlindHoleFastener& h) {
           h.d = 5;
           h.h = 0;
         });
       },
       false},
      {"HoleWithoutDiameter", [] { return Def<THoleFastener>([](THoleFastener&) {}); }, false},
      {"ShelfPinWithDiameter", [] { return Def<TShelfPinFastener>([](TShelfPinFastener& s) { s.d = 5; }); }, true},
      {"ShelfPinWithoutDiameter", [] { return Def<TShelfPinFastener>([](TShelfPinFastener&) {}); }, false},
      {"LCornerWithAHole",
       [] { return Def<TLCornerFastener>([](TLCornerFastener& c) { c.Plane2Holes()->AddNew(); }); }, true},
  };
  for (const TValidCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Make()->IsValid(), c.Valid);
  }
}
