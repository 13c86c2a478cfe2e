// Identity hashes: the text hash against lookup3's published values, rounding, the
// settings and their numbering options, and pairs of bodies and panels that must or
// must not count as the same part.
#include "furniture/FurnPanel.h"
#include "furniture/Lookup3.h"
#include "furniture/ObjectHashers.h"
#include "furniture/RegisterFurnitureClasses.h"

#include "geometry/Geometry2D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Trajectory.h"
#include "kernel3d/Trajectory2D.h"
#include "persistence/XBSDoc.h"
#include "platform/Exception.h"
#include "settings/FurnPositionOptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// ---- the text hash and rounding ---------------------------------------------------------------

TEST(Lookup3, PublishedValues)
{
  EXPECT_EQ(HashLittle("", 0, 0), 0xdeadbeefu);
  // The last argument is the seed: the same text gives unrelated values for 0 and 1.
  const char* text = "Four score and seven years ago";
  EXPECT_EQ(HashLittle(text, std::strlen(text), 0), 0x17770551u);
  EXPECT_EQ(HashLittle(text, std::strlen(text), 1), 0xcd628161u);
}

TEST(Lookup3, TextHashRunsOverUtf16CodeUnits)
{
  EXPECT_EQ(THasher::HashString("AB"), 619164791);
  // Each letter takes two bytes, low byte first, so two letters are hashed as four bytes with a
  // fixed seed. Another byte order or encoding would give the same text another hash.
  const uint8_t bytes[] = {'A', 0, 'B', 0};
  EXPECT_EQ(static_cast<uint32_t>(THasher::HashString("AB")), HashLittle(bytes, 4, 466931613));
  // A letter outside ASCII is one code unit, not its two UTF-8 bytes.
  const uint8_t umlaut[] = {0xE4, 0x00};
  EXPECT_EQ(static_cast<uint32_t>(THasher::HashString("\xC3\xA4")), HashLittle(umlaut, 2, 466931613));
}

TEST(HashRounding, NearestWithHalvesToEvenAndARangeCheck)
{
  // The offset is added before the division by the accuracy, and the quotient is rounded: 10.00046
  // becomes 10000.46 and gives 10000, 10.00054 becomes 10000.54 and gives 10001. With -0.0001
  // added, the second is 10000.44 and drops back to 10000.
  EXPECT_EQ(THasher::Normalize(10.00046, 0.001, 0), 10000);
  EXPECT_EQ(THasher::Normalize(10.00054, 0.001, 0), 10001);
  EXPECT_EQ(THasher::Normalize(10.00054, 0.001, -0.0001), 10000);
  // Halves go to the even neighbour: 1.25 / 0.5 is 2.5 and gives 2, 1.75 / 0.5 is 3.5 and gives 4,
  // and -2.5 gives -2.
  EXPECT_EQ(THasher::Normalize(1.25, 0.5, 0), 2);
  EXPECT_EQ(THasher::Normalize(1.75, 0.5, 0), 4);
  EXPECT_EQ(THasher::Normalize(-1.25, 0.5, 0), -2);
  // The quotient would be 1e13, more than a 32-bit integer holds, so it is refused instead of
  // being cut short.
  EXPECT_THROW(THasher::Normalize(1e10, 0.001, 0), ERangeError);
}

TEST(HashSettings, DefaultsOptionsAndThePositionNumbering)
{
  THashSettings s;
  // 510 is 2 + 4 + 8 + 16 + 32 + 64 + 128 + 256: eight options on and the lowest bit off.
  EXPECT_EQ(s.Options(), 510);
  EXPECT_EQ(s.ComparisonAccuracy, 0.001);
  EXPECT_TRUE(s.Option(hoHoles));
  EXPECT_FALSE(s.Option(hoObjectName));
  // Option 16 reads as off, and setting option 20 leaves the mask at 510 instead of adding a bit.
  EXPECT_FALSE(s.GetOption(16));
  s.SetOption(20, true);
  EXPECT_EQ(s.Options(), 510);
  s.SetOption(hoUserProperties, true);
  EXPECT_TRUE(s.Option(hoUserProperties));

  TFurnPositionOptions o;
  s.Assign(o);
  // The sum is 478, so against the default 510 the bit worth 32 is off once the default position
  // options are taken over.
  EXPECT_EQ(s.Options(), 2 + 4 + 8 + 16 + 64 + 128 + 256);
  EXPECT_EQ(s.ComparisonAccuracy, 0.001);
  o.FComparePanelNames = true;
  o.FComparePanelHoles = false;
  // The accuracy type is a choice, not a size: 0 gives 0.1 and 1 gives 0.01, while the untouched
  // options gave 0.001.
  o.FComparisonAccuracyType = 0;
  s.Assign(o);
  EXPECT_TRUE(s.Option(hoObjectName));
  EXPECT_FALSE(s.Option(hoHoles));
  EXPECT_EQ(s.ComparisonAccuracy, 0.1);
  o.FComparisonAccuracyType = 1;
  s.Assign(o);
  EXPECT_EQ(s.ComparisonAccuracy, 0.01);

  THashSettings copy;
  copy.Assign(s);
  EXPECT_EQ(copy.Options(), s.Options());
  EXPECT_EQ(copy.ComparisonAccuracy, 0.01);
}

TEST(HashSettings, CalculatorReadsTheEnvironmentsUserSettings)
{
  TAppEnvironment env("", false);
  {
    // Nothing has been saved yet, so this calculator gets the defaults. The one below is made
    // after SaveUserSettings and gets the stored mask.
    THashCalculator fresh(&env);
    EXPECT_EQ(fresh.Settings().Options(), 510);
  }
  THashSettings s;
  s.SetOptions(3);
  env.SaveUserSettings(s);
  THashCalculator calc(&env);
  EXPECT_EQ(calc.Settings().Options(), 3);
}

TEST(SameHash, AnyOfTheNineComparisons)
{
  // A hash holds three values, and one value in common is enough, in whatever positions: 3 meets 3
  // in the last place here, and in the next line the 2 in second place meets the 2 in first. Three
  // by three makes nine pairs.
  EXPECT_TRUE(SameObjectHash({1, 2, 3}, {4, 5, 3}));
  EXPECT_TRUE(SameObjectHash({1, 2, 3}, {2, 7, 8}));
  EXPECT_FALSE(SameObjectHash({1, 2, 3}, {4, 5, 6}));
}

// ---- bodies ----------------------------------------------------------------------------------

class BodyHash : public testing::Test {
protected:
  void SetUp() override { RegisterFurnitureClasses(); }
  // The object goes into the model of DS, so tests hold plain pointers and do not delete what they
  // create.
  template <class T>
  T* New()
  {
    return TObject3D::CreateOwned<T>(DS.Model());
  }
  // The outline callback fills the contour in place, and Build runs last, once contour and height
  // are both set.
  TExtrusionBody* Extrusion(double Height, std::function<void(T2DElemList&)> Outline)
  {
    auto* e = New<TExtrusionBody>();
    Outline(e->Contour());
    e->SetThickness(Height);
    e->Build();
    return e;
  }
  // A closed outline, 300 by 150, in which each element starts where the one before ends; the arc
  // has radius 50 about (50, 100). It has no axis of symmetry, so a mirrored copy cannot be laid
  // over the original by turning it in its plane.
  static void LShape(T2DElemList& C)
  {
    C.AddLine(0, 0, 300, 0);
    C.AddLine(300, 0, 300, 100);
    C.AddLine(300, 100, 100, 100);
    C.AddArc(T2DPoint(100, 100), T2DPoint(50, 150), T2DPoint(50, 100), true);
    C.AddLine(50, 150, 0, 150);
    C.AddLine(0, 150, 0, 0);
  }
  TObjectHash Hash(TObject3D* Obj) { return Calc.Hash(Obj); }
  TDesigner3D DS;
  // Made without an environment. Tests change its settings in place, and since GoogleTest builds a
  // new fixture for each test, a changed option does not reach the next one.
  THashCalculator Calc{nullptr};
};

TEST_F(BodyHash, MovedAndTurnedCopiesOfAnExtrusionMatch)
{
  TExtrusionBody* a = Extrusion(18, LShape);
  // The same outline turned in its plane and moved, the body placed elsewhere and
  // turned over in the model.
  TExtrusionBody* b = Extrusion(18, [](T2DElemList& C) {
    LShape(C);
    C.Transform(MultiplyMatrix2D(MakeTranslateMatrix2D(40, -70), MakeRotateMatrix2D(1.1)));
  });
  b->SetPosition(TVector3d(500, 200, 30));
  b->Rotate(TVector3d(1, 1, 0), 2.2);
  TExtrusionBody* mirrored = Extrusion(18, [](T2DElemList& C) {
    LShape(C);
    C.Transform(MakeScaleMatrix2D(-1, 1));
  });
  // Turning and moving must leave all three values alike, whereas the mirrored body is held to the
  // weaker rule of one value in common.
  const TObjectHash ha = Hash(a);
  EXPECT_EQ(ha, Hash(b));
  // Turned over, a part is the same part.
  EXPECT_TRUE(SameObjectHash(ha, Hash(mirrored)));
  EXPECT_FALSE(SameObjectHash(ha, Hash(Extrusion(19, LShape))));
  TExtrusionBody* longer = Extrusion(18, [](T2DElemList& C) {
    LShape(C);
    // The right end moves from 300 to 301. It is shared by the end of element 0, both ends of
    // element 1 and the start of element 2, so all four coordinates change together to keep the
    // outline closed.
    C[0]->AsLine().Pos2.x = 301;
    C[1]->AsLine().Pos1.x = 301;
    C[1]->AsLine().Pos2.x = 301;
    C[2]->AsLine().Pos1.x = 301;
  });
  EXPECT_FALSE(SameObjectHash(ha, Hash(longer)));
  EXPECT_NE(ha, UnsetObjectHash);
  // The body in the model is left as it was.
  EXPECT_EQ(a->Contour()[0]->AsLine().Pos2.x, 300);
}

TEST_F(BodyHash, NearlyEqualHeightsMeetAtOneOffset)
{
  auto rect = [](T2DElemList& C) { C.AddRectangle(0, 0, 100, 50); };
  // With an accuracy of 0.001 these heights round to 10000 and 10001, so the first values differ.
  // A shift of -0.0001 makes them 10000.36 and 10000.44, which both round to 10000; rounding at
  // several offsets is what lets near neighbours meet.
  const TObjectHash a = Hash(Extrusion(10.00046, rect));
  const TObjectHash b = Hash(Extrusion(10.00054, rect));
  EXPECT_NE(a[0], b[0]);
  EXPECT_TRUE(SameObjectHash(a, b));
  // 0.0004 apart is too far: 10000.3 and 10000.7 stay on different sides of the half even when
  // shifted by -0.0001.
  EXPECT_FALSE(SameObjectHash(Hash(Extrusion(10.0003, rect)), Hash(Extrusion(10.0007, rect))));
}

TEST_F(BodyHash, StraightSweepEqualsItsExtrusion)
{
  auto* sweep = New<T2DTrajectoryBody>();
  // The straight path of 500 plays the part of the extrusion's height, with the same rectangle as
  // contour, and all three values must agree.
  sweep->Trajectory2D().AddLine(0, 0, 500, 0);
  sweep->Contour2D().AddRectangle(-20, 0, 10, 20);
  sweep->Build();
  TExtrusionBody* plain = Extrusion(500, [](T2DElemList& C) { C.AddRectangle(-20, 0, 10, 20); });
  EXPECT_EQ(Hash(sweep), Hash(plain));

  // A bent sweep is not that extrusion, and its hash does not depend on the path's
  // direction.
  auto* bent = New<T2DTrajectoryBody>();
  bent->Trajectory2D().AddLine(0, 0, 500, 0);
  bent->Trajectory2D().AddLine(500, 0, 500, 300);
  bent->Contour2D().AddRectangle(-20, 0, 10, 20);
  auto* reversed = New<T2DTrajectoryBody>();
  // The same path walked from its other end. Left and right change places for the walker, so the
  // contour is mirrored to match: -20 to 10 becomes -10 to 20, and the swept body stays the same.
  reversed->Trajectory2D().AddLine(500, 300, 500, 0);
  reversed->Trajectory2D().AddLine(500, 0, 0, 0);
  reversed->Contour2D().AddRectangle(-10, 0, 20, 20);
  const TObjectHash hb = Hash(bent);
  EXPECT_FALSE(SameObjectHash(hb, Hash(plain)));
  EXPECT_EQ(hb, Hash(reversed));
}

TEST_F(BodyHash, SweepWithoutPathHasTheUnsetHash)
{
  // The contour alone gives no body. The result is the marker value and not an exception, so a
  // caller has to compare with UnsetObjectHash to notice it.
  auto* empty = New<T2DTrajectoryBody>();
  empty->Contour2D().AddRectangle(-20, 0, 10, 20);
  EXPECT_EQ(Hash(empty), UnsetObjectHash);
}

TEST_F(BodyHash, RotationBodiesAndGenericObjects)
{
  auto* r1 = New<T2DRotationBody>();
  r1->Contour2D().AddRectangle(-30, 0, 0, 40);
  auto* r2 = New<T2DRotationBody>();
  // The contour of r1 moved by 100 in its second coordinate, which leaves the hash alone. In r3
  // the first coordinate reaches 31 instead of 30, and that is another part.
  r2->Contour2D().AddRectangle(-30, 100, 0, 140);
  auto* r3 = New<T2DRotationBody>();
  r3->Contour2D().AddRectangle(-31, 0, 0, 40);
  EXPECT_EQ(Hash(r1), Hash(r2));
  EXPECT_FALSE(SameObjectHash(Hash(r1), Hash(r3)));

  // These meshes have no triangles, so what sets them apart is the name; the position given to g2
  // does not count.
  auto* g1 = New<TTriMesh>();
  g1->SetName("Knob");
  auto* g2 = New<TTriMesh>();
  g2->SetName("Knob");
  g2->SetPosition(TVector3d(5, 5, 5));
  auto* g3 = New<TTriMesh>();
  g3->SetName("Handle");
  EXPECT_EQ(Hash(g1), Hash(g2));
  EXPECT_FALSE(SameObjectHash(Hash(g1), Hash(g3)));
  // User properties count only by option.
  g2->SetUserProperty(TVariant("Colour"), TVariant("Red"));
  EXPECT_EQ(Hash(g1), Hash(g2));
  Calc.Settings().SetOption(hoUserProperties, true);
  EXPECT_FALSE(SameObjectHash(Hash(g1), Hash(g2)));
}

TEST_F(BodyHash, WrongClassesAreRefused)
{
  THashSettings settings;
  THashContext ctx(settings);
  auto* rotation = New<T2DRotationBody>();
  auto* extrusion = New<TExtrusionBody>();
  // Turns the expected exception into its text. If nothing is thrown the answer is "no exception",
  // so a failure shows up as a readable difference between two strings.
  auto message = [](const std::function<void()>& F) {
    try {
      F();
    } catch (const Exception& e) {
      return std::string(e.what());
    }
    return std::string("no exception");
  };
  // The first two hashers check the class in their constructors, so creating them inside the
  // lambda is the whole call. The text for panels reads "Type mismatch", without the s.
  EXPECT_EQ(message([&] { TExtrusionHasher h(ctx, rotation, nullptr); }), "Types mismatch");
  EXPECT_EQ(message([&] { TRotationHasher h(ctx, extrusion, nullptr); }), "Types mismatch");
  EXPECT_EQ(message([&] { TTrajectoryHasher::CalcHash(ctx, extrusion, nullptr); }), "Types mismatch");
  EXPECT_EQ(message([&] { CalcPanelHash(ctx, extrusion, nullptr); }), "Type mismatch");
}

// ---- holes --------------------------------------------------------------------------------------

std::string HolesNode(THashSettings& Settings, const TVector3d& Pos, const TVector3d& Dir)
{
  // The context is built anew on each call, so an option changed between two calls takes effect in
  // the second.
  THashContext ctx(Settings);
  TDrillHoleList holes;
  auto h = std::make_unique<TDrilledHole>(nullptr, nullptr);
  h->SetPosition(Pos);
  h->SetDirection(Dir);
  h->SetDepth(18);
  h->SetDiameter(8);
  h->SetDrillMode(hdmThrough);
  // The list takes ownership and h is null afterwards, so every property has to be set before this
  // line.
  holes.Add(std::move(h));
  TXBSDoc doc;
  THoleHasher::WriteHoles(ctx, holes, doc);
  EXPECT_EQ(doc.Count(), 1);
  return doc.GetDataString();
}

TEST(HoleHash, ThroughHoleFromEitherFaceIsOneNode)
{
  THashSettings s;
  // Starting at z 18 and going down 18, or at z 0 and going up 18, drills the same bore through
  // the part. With the direction option set below, the two are told apart again.
  const std::string down = HolesNode(s, TVector3d(10, 20, 18), TVector3d(0, 0, -1));
  const std::string up = HolesNode(s, TVector3d(10, 20, 0), TVector3d(0, 0, 1));
  EXPECT_EQ(down, up);
  s.SetOption(hoThroughHoleDirection, true);
  EXPECT_NE(HolesNode(s, TVector3d(10, 20, 18), TVector3d(0, 0, -1)), HolesNode(s, TVector3d(10, 20, 0), TVector3d(0, 0, 1)));
}

TEST_F(BodyHash, DrilledHolesTakePartByOption)
{
  TExtrusionBody* a = Extrusion(18, LShape);
  TExtrusionBody* b = Extrusion(18, LShape);
  b->SetPosition(TVector3d(1000, 0, 0));
  THoleDrilling drilling;
  for (TExtrusionBody* body : {a, b}) {
    TBodyDrillInfo* info = drilling.Bodies().Add(body);
    auto h = std::make_unique<TDrilledHole>(body, nullptr);
    // Near the L's corner in both, from the top face in a and the bottom one in b.
    const bool top = body == a;
    // Holes are given in model coordinates, so the body's own point and direction are converted.
    // That way b, which lies 1000 further along, still gets its hole at its own (20, 20).
    h->SetPosition(body->ObjectToGlobal(TVector3d(20, 20, top ? 18 : 0)));
    h->SetDirection(body->NObjectToGlobal(TVector3d(0, 0, top ? -1 : 1)));
    h->SetDepth(18);
    h->SetDiameter(5);
    h->SetDrillMode(hdmThrough);
    info->Holes().Add(std::move(h));
  }
  TExtrusionBody* bare = Extrusion(18, LShape);
  // The calculator holds a pointer to this local object, which must stay alive while hashes are
  // taken. The body called bare has no entry in it and counts as undrilled.
  Calc.Drilling = &drilling;
  EXPECT_EQ(Hash(a), Hash(b));
  EXPECT_FALSE(SameObjectHash(Hash(a), Hash(bare)));
  Calc.Settings().SetOption(hoHoles, false);
  // With holes switched off, the drilled body equals the bare one in all three values, though the
  // drilling is still attached.
  EXPECT_EQ(Hash(a), Hash(bare));
}

// ---- panels -------------------------------------------------------------------------------------

class PanelHash : public BodyHash {
protected:
  TFurnPanel* Panel(double W = 600, double H = 400, double Thickness = 16)
  {
    auto* p = New<TFurnPanel>();
    p->SetThickness(Thickness);
    p->SetMaterialName("Board");
    p->MakeRectangleContour(W, H);
    return p;
  }
  // No two sides of this outline are parallel, so it fits onto itself in one position only. The
  // matrix is applied to the contour, which moves the outline within the panel and not the panel
  // in the model.
  TFurnPanel* Trapezoid(const T2DMatrix& M = IdentityMatrix2D)
  {
    TFurnPanel* p = Panel();
    T2DElemList c;
    c.AddLine(0, 0, 600, 0);
    c.AddLine(600, 0, 500, 400);
    c.AddLine(500, 400, 100, 300);
    c.AddLine(100, 300, 0, 0);
    c.Transform(M);
    p->SetContour(c);
    return p;
  }
  // Facings are appended, so the order of the calls is their order on that side.
  static TFurnPlastic* Face(TFurnPanel* P, const char* Mat, double T, TFurnPanelFaceType Side = fpfFront)
  {
    TFurnPlastic* f = P->Plastics().Add();
    f->Material = Mat;
    f->Thickness = T;
    f->Side = Side;
    return f;
  }
  // Weaker than comparing with EXPECT_EQ: one value in common is enough, which is why tests use
  // EXPECT_EQ where all three must agree.
  bool Same(TObject3D* A, TObject3D* B) { return SameObjectHash(Hash(A), Hash(B)); }
};

TEST_F(PanelHash, RectangleTurnedInItsPlane)
{
  TFurnPanel* a = Panel(600, 400);
  TFurnPanel* b = Panel();
  // A copy is turned, because a's own contour is compared afterwards. The quarter turn makes the
  // outline 400 by 600, and it must still count as the same panel.
  T2DElemList turned;
  turned.Assign(a->Contour());
  turned.Transform(MultiplyMatrix2D(MakeTranslateMatrix2D(900, 15), MakeRotateMatrix2D(Pi / 2)));
  b->SetContour(turned);
  b->SetPosition(TVector3d(0, 700, 0));
  EXPECT_EQ(Hash(a), Hash(b));
  EXPECT_FALSE(Same(a, Panel(600, 401)));
  // The panel in the model is not touched.
  EXPECT_EQ(a->Contour()[1]->AsLine().Pos1.x, 600);
}

TEST_F(PanelHash, FrontFaceOptionOnAPanelFacedOnOneSide)
{
  TFurnPanel* front = Panel();
  Face(front, "Oak", 0.6);
  front->SetFrontFace(fpfFront);
  // Both panels carry the facing on fpfFront and differ in which face is declared the front, so
  // the option is the only thing that separates them.
  TFurnPanel* back = Panel();
  Face(back, "Oak", 0.6);
  back->SetFrontFace(fpfBack);
  EXPECT_FALSE(Same(front, back));
  Calc.Settings().SetOption(hoPanelFaceType, false);
  EXPECT_EQ(Hash(front), Hash(back));
}

TEST_F(PanelHash, FacingOrderOnOneSideCounts)
{
  TFurnPanel* a = Panel();
  Face(a, "Oak", 0.6);
  Face(a, "Lacquer", 0.1);
  TFurnPanel* b = Panel();
  Face(b, "Lacquer", 0.1);
  Face(b, "Oak", 0.6);
  TFurnPanel* c = Panel();
  Face(c, "Oak", 0.6);
  Face(c, "Lacquer", 0.1);
  EXPECT_FALSE(Same(a, b));
  EXPECT_EQ(Hash(a), Hash(c));
}

TEST_F(PanelHash, ThicknessesCountOnlyByOption)
{
  TFurnPanel* a = Panel(600, 400, 16);
  Face(a, "Oak", 0.6);
  // Board and facing both differ, 16 against 18 and 0.6 against 1.2; one option has to cover both
  // for the hashes to agree.
  TFurnPanel* b = Panel(600, 400, 18);
  Face(b, "Oak", 1.2);
  EXPECT_FALSE(Same(a, b));
  Calc.Settings().SetOption(hoThickness, false);
  EXPECT_EQ(Hash(a), Hash(b));
}

TEST_F(PanelHash, TexturedPanelTurnedHalfRound)
{
  TFurnPanel* a = Trapezoid();
  a->SetTextureOrientation(ftoHorizontal);
  // A half turn leaves horizontal grain horizontal, so the texture setting still describes the
  // same board. After the quarter turn below the setting is the same, but the grain runs across
  // the outline.
  TFurnPanel* b = Trapezoid(MultiplyMatrix2D(MakeTranslateMatrix2D(50, 80), MakeRotateMatrix2D(Pi)));
  b->SetTextureOrientation(ftoHorizontal);
  EXPECT_TRUE(Same(a, b));
  // A quarter turn puts the grain across: another part.
  TFurnPanel* c = Trapezoid(MakeRotateMatrix2D(Pi / 2));
  c->SetTextureOrientation(ftoHorizontal);
  EXPECT_FALSE(Same(a, c));
}

TEST_F(PanelHash, CutsInEitherOrder)
{
  // Each groove crosses the full 600 at height Y. Its section is 8 wide and runs from 12 to 16,
  // which makes it 4 deep in a board of 16.
  auto groove = [](TFurnPanel* P, double Y) {
    TFurnCut* c = P->Cuts().Add();
    c->Trajectory().AddLine(0, Y, 600, Y);
    c->Contour().AddRectangle(-4, 12, 4, 16);
  };
  TFurnPanel* a = Panel();
  groove(a, 100);
  groove(a, 250);
  TFurnPanel* b = Panel();
  groove(b, 250);
  groove(b, 100);
  TFurnPanel* c = Panel();
  groove(c, 100);
  groove(c, 260);
  EXPECT_EQ(Hash(a), Hash(b));
  EXPECT_FALSE(Same(a, c));
  // Without cuts, the grooves at 250 and 260 no longer matter, and a and c agree in all three
  // values.
  Calc.Settings().SetOption(hoCuts, false);
  EXPECT_EQ(Hash(a), Hash(c));
}

TEST_F(PanelHash, BandsSharingACutIndexShareTheirOrder)
{
  // Bands on the two long sides, listed in either order: with a shared cut index they
  // are one band of the outline, without one their order in the list counts.
  auto banded = [&](bool Swap, int CutIndex) {
    TFurnPanel* p = Panel();
    // Swapping changes the list order alone: the material goes with the element index, so element
    // 0 gets the white band either way.
    for (int e : Swap ? std::vector<int>{2, 0} : std::vector<int>{0, 2}) {
      TFurnButt* b = p->Butts().Add();
      b->ElemIndex = e;
      b->Material = e == 0 ? "ABS white" : "ABS grey";
      b->Thickness = 2;
      b->CutIndex = CutIndex;
    }
    return p;
  };
  EXPECT_EQ(Hash(banded(false, 0)), Hash(banded(true, 0)));
  EXPECT_FALSE(Same(banded(false, -1), banded(true, -1)));
  // The order can thus be ignored in two ways: by a shared cut index on the bands, or by this
  // option for bands with index -1.
  Calc.Settings().SetOption(hoButtOrder, false);
  EXPECT_EQ(Hash(banded(false, -1)), Hash(banded(true, -1)));
}

TEST_F(PanelHash, BentBackFacedPanelsAreHashedTurnedOver)
{
  auto bent = [&](double Width, TFurnPanelFaceType Front) {
    TFurnPanel* p = Panel(Width, 400);
    T2DElemList line;
    line.AddArc(T2DPoint(1000, 0), T2DPoint(0, 1000), T2DPoint(0, 0), true);
    p->SetBentContour(&line);
    p->SetBent(true);
    p->SetFrontFace(Front);
    return p;
  };
  // Comparing with the unset hash comes first, since a bent panel that failed to hash could still
  // pass the equality check below.
  const TObjectHash narrow = Hash(bent(500, fpfBack));
  EXPECT_NE(narrow, UnsetObjectHash);
  EXPECT_FALSE(SameObjectHash(narrow, Hash(bent(600, fpfBack))));
  EXPECT_EQ(narrow, Hash(bent(500, fpfBack)));
  // A bent panel is not the flat one.
  EXPECT_FALSE(Same(bent(500, fpfFront), Panel(500, 400)));
}

} // namespace

// ---- hash values kept for panels without a shaped band ----------------------------------------

// Hashes of panels without a groove or profile on any band are kept in stored drawing
// information and by peers: these values, computed before band sections took part in
// the hash, must not change.
TEST_F(PanelHash, PanelsWithoutAShapedBandKeepTheirValues)
{
  // Make is a function so that each panel is built when its turn comes. Expected holds all three
  // values: they may coincide, as for the rectangle, or differ, as in the third value of the
  // trapezoid.
  struct TCase {
    const char* Name;
    std::function<TFurnPanel*()> Make;
    TObjectHash Expected;
  };
  // Returns the new band so that a case can go on setting it, as the trapezoid does with overhang,
  // allowance and clipping.
  auto band = [](TFurnPanel* P, int Elem, const char* Mat, double T) {
    TFurnButt* b = P->Butts().Add();
    b->ElemIndex = Elem;
    b->Material = Mat;
    b->Thickness = T;
    return b;
  };
  const TCase cases[] = {
      {"rectangle", [&] { return Panel(600, 400); }, {1686784061, 1686784061, 1686784061}},
      {"trapezoid with plain bands",
       [&] {
         TFurnPanel* p = Trapezoid();
         band(p, 1, "ABS white", 2);
         TFurnButt* b = band(p, 3, "PVC", 0.4);
         b->Overhung = 1;
         b->Allowance = 0.5;
         b->ClipPanel = true;
         // A groove object without a section, as banding from a material leaves it.
         b->GetCut();
         band(p, 0, "PVC", 0.4)->CutIndex = 0;
         return p;
       },
       {987743594, 987743594, -101337583}},
      {"faced, grained and grooved rectangle",
       [&] {
         TFurnPanel* p = Panel(720, 560, 18);
         Face(p, "Oak", 0.6);
         Face(p, "Lacquer", 0.1, fpfBack);
         p->SetTextureOrientation(ftoVertical);
         TFurnCut* c = p->Cuts().Add();
         c->Trajectory().AddLine(0, 40, 720, 40);
         c->Contour().AddRectangle(-2, 10, 2, 18);
         band(p, 2, "ABS oak", 1);
         return p;
       },
       {1989013334, 1989013334, 1989013334}},
      {"back-faced trapezoid",
       [&] {
         TFurnPanel* p = Trapezoid(MakeRotateMatrix2D(0.7));
         Face(p, "Oak", 0.6);
         p->SetFrontFace(fpfBack);
         band(p, 2, "ABS white", 2);
         return p;
       },
       {-1531438445, -1531438445, -848615709}},
      {"bent panel",
       [&] {
         TFurnPanel* p = Panel(500, 400);
         T2DElemList line;
         line.AddArc(T2DPoint(1000, 0), T2DPoint(0, 1000), T2DPoint(0, 0), true);
         p->SetBentContour(&line);
         p->SetBent(true);
         band(p, 1, "ABS white", 2);
         return p;
       },
       {2004055038, 2004055038, 2004055038}},
  };
  for (const TCase& c : cases) {
    // All three values are compared, not just one in common, and a mismatch prints the new ones
    // beside the case name.
    const TObjectHash h = Hash(c.Make());
    EXPECT_EQ(h, c.Expected) << c.Name << ": {" << h[0] << ", " << h[1] << ", " << h[2] << "}";
  }
}

// ---- bands with a section of their own ----------------------------------------------------------

// A groove or a profile on a band is cut for one face. Turned over, such a panel is its
// mirror image with the section moved to the other face, so the mirror image itself is
// another part unless the outline takes the mirror by a turn in its plane (a rectangle)
// or the section is the same seen from either face. Copies turned in their plane, moved
// or turned over stay the same part.
TEST_F(PanelHash, MirrorImagesWithAShapedBandAreOtherParts)
{
  // The numeric order of the enumerators is used further down: kinds serve as multipliers from 0
  // to 2, and a band from bGroove on counts as shaped. A new one has to be put in the right place.
  enum TShape { sTrapezoid, sRectangle, sSymmetricTrapezoid };
  enum TBand { bNone, bPlain, bGroove, bMiddleGroove, bProfile };
  enum TKind { kCopy, kTurnedOver, kMirrorImage };
  constexpr double T = 16;
  // Section heights run across the board; the face at T becomes the face at 0 when the
  // panel is turned over.
  auto height = [&](double Y, bool Turned) { return Turned ? T - Y : Y; };
  auto make = [&](TShape Shape, TBand Band, TKind Kind, int Elem) {
    const double k = Kind;
    TFurnPanel* p = Panel(600, 400, T);
    T2DElemList c;
    if (Shape == sRectangle) {
      c.Assign(p->Contour());
    } else {
      // The first shape has corners (0, 0), (600, 0), (450, 400) and (100, 300) and no symmetry.
      // With 150 and 400 the top side is level and the outline is its own mirror image about x =
      // 300.
      const double left = Shape == sTrapezoid ? 100 : 150, top = Shape == sTrapezoid ? 300 : 400;
      c.AddLine(0, 0, 600, 0);
      c.AddLine(600, 0, 450, 400);
      c.AddLine(450, 400, left, top);
      c.AddLine(left, top, 0, 0);
    }
    // Every kind lies elsewhere in the panel plane, turned in it.
    T2DMatrix m = MultiplyMatrix2D(MakeTranslateMatrix2D(-250, 75), MakeRotateMatrix2D(0.35 + k));
    // kTurnedOver and kMirrorImage get the same mirrored outline. What separates them is the
    // section: it changes faces for kTurnedOver and stays where it was for kMirrorImage.
    if (Kind != kCopy) {
      m = MultiplyMatrix2D(m, MakeScaleMatrix2D(-1, 1));
    }
    c.Transform(m);
    p->SetContour(c);
    p->Rotate(TVector3d(0, 0, 1), 0.4 * k);
    p->SetPosition(TVector3d(900 * k, 100, 50));
    if (Band == bNone) {
      return p;
    }
    TFurnButt* b = p->Butts().Add();
    b->ElemIndex = Elem;
    b->Material = "ABS white";
    b->Thickness = 2;
    const bool turned = Kind == kTurnedOver;
    // Turned over, the heights 10 to 16 become 6 to 0: the rebate is still 6 deep but lies along
    // the face at 0.
    if (Band == bGroove) {
      // A rebate 6 deep along the face at T.
      b->GetCut()->Contour().AddRectangle(-1, height(10, turned), 6, height(T, turned));
    } else if (Band == bMiddleGroove) {
      // 16 - 11 is 5 and 16 - 5 is 11, so this section looks the same from either face and needs
      // no turning.
      b->GetCut()->Contour().AddRectangle(-1, 5, 6, 11);
    } else if (Band == bProfile) {
      // Rounded off towards the face at T.
      auto* profile = new T2DElemList;
      // The section is closed and passes through (-3, 0), (0, 0), (0, 16) and (-3, 12). Turned
      // over, the same points become (-3, 16), (0, 16), (0, 0) and (-3, 4).
      profile->AddLine(-3, height(0, turned), 0, height(0, turned));
      profile->AddLine(0, height(0, turned), 0, height(T, turned));
      profile->AddLine(0, height(T, turned), -3, height(12, turned));
      profile->AddLine(-3, height(12, turned), -3, height(0, turned));
      b->SetProfile(profile);
    }
    return p;
  };
  struct TCase {
    TShape Shape;
    TBand Band;
    int Elem;
    // Whether the mirror image with an unmoved section still counts as the same part. A rectangle
    // grooved on its left side is mirrored to one grooved on the right, and a half turn brings it
    // back, so true; on the symmetric trapezoid no such turn exists and the answer is false.
    bool MirrorImageSame;
  };
  const TCase cases[] = {
      {sTrapezoid, bNone, 1, true},
      {sTrapezoid, bPlain, 1, true},
      {sTrapezoid, bGroove, 1, false},
      {sTrapezoid, bGroove, 0, false},
      {sTrapezoid, bMiddleGroove, 1, true},
      {sTrapezoid, bProfile, 2, false},
      {sRectangle, bNone, 0, true},
      {sRectangle, bPlain, 3, true},
      {sRectangle, bGroove, 3, true},
      {sRectangle, bProfile, 0, true},
      {sSymmetricTrapezoid, bNone, 1, true},
      {sSymmetricTrapezoid, bPlain, 3, true},
      {sSymmetricTrapezoid, bGroove, 1, false},
      {sSymmetricTrapezoid, bMiddleGroove, 3, true},
      {sSymmetricTrapezoid, bProfile, 3, false},
  };
  for (const TCase& c : cases) {
    const std::string what = "shape " + std::to_string(c.Shape) + ", band " + std::to_string(c.Band) + " on " +
                             std::to_string(c.Elem);
    TFurnPanel* original = make(c.Shape, c.Band, kCopy, c.Elem);
    const TObjectHash h = Hash(original);
    // A second copy from the same arguments must agree in all three values, so the hash depends on
    // the panel's content and not on the particular object.
    EXPECT_EQ(h, Hash(make(c.Shape, c.Band, kCopy, c.Elem))) << what;
    EXPECT_TRUE(SameObjectHash(h, Hash(make(c.Shape, c.Band, kTurnedOver, c.Elem)))) << what;
    EXPECT_EQ(SameObjectHash(h, Hash(make(c.Shape, c.Band, kMirrorImage, c.Elem))), c.MirrorImageSame) << what;
    // The section itself has to enter the hash: the same panel with a plain band of equal material
    // and thickness must not match.
    if (c.Band >= bGroove) {
      EXPECT_FALSE(SameObjectHash(h, Hash(make(c.Shape, bPlain, kCopy, c.Elem)))) << what;
    }
  }
}
