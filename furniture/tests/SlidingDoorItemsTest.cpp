// Sliding-door fittings: rail sections from numbers and from fragments, their length
// and placing, the groove a rail cuts once however often it is built, roller blocks
// placed at a door's edges, the positioner and the stop, and the refusal of a roller
// block that has no door.
#include "furniture/FurnPanel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "furniture/SlidingDoorItems.h"
#include "furniture/tests/FragmentTestSupport.h"

#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/Model3D.h"
#include "persistence/TempFile.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "services/DialogAnswerer.h"
#include "settings/CutEdgeDocument.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

void ExpectNear(const TVector3d& A, const TVector3d& B, double Tol = 1e-9)
{
  EXPECT_NEAR(A.x, B.x, Tol);
  EXPECT_NEAR(A.y, B.y, Tol);
  EXPECT_NEAR(A.z, B.z, Tol);
}

// Fixture for rails, roller blocks and plates. Door and Top build panels at known places in the
// model of DS, and the tests compare what the fittings derive from them. The panels belong to the
// model; bodies and blocks are held by the tests in locals that go away before DS does.
class SlidingDoorItemsTest : public ::testing::Test {
protected:
  // A derived fixture with its own SetUp has to call this one, as RailGroove does.
  void SetUp() override { RegisterFurnitureClasses(); }

  // A door of 400 x 700 in the XY plane, 16 thick, its lower left corner at (100, 50)
  // and its faces at z = 20 and z = 36.
  TFurnPanel* Door()
  {
    auto* p = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
    p->SetThickness(16);
    p->MakeRectangleContour(T2DPoint{0, 0}, T2DPoint{400, 700});
    p->SetPosition(TVector3d(100, 50, 20));
    p->Build();
    return p;
  }

  // The single part of the single assembly of a built block.
  static TExtrusionBody* OnlyPart(TFurnBlock& Block)
  {
    // Walks from the block to its one assembly and on to the one body in it, and checks that the
    // assembly carries the block's name. The result is null if either has another type, so callers
    // assert it before use. It points into the block and must not outlive it.
    EXPECT_EQ(Block.Count(), 1);
    auto* assembly = dynamic_cast<TFurnAsm*>(Block[0]);
    EXPECT_TRUE(assembly);
    if (!assembly)
      return nullptr;
    EXPECT_EQ(assembly->Name(), Block.Name());
    EXPECT_EQ(assembly->Count(), 1);
    return dynamic_cast<TExtrusionBody*>((*assembly)[0]);
  }

  // A 1000 x 500 panel lying flat, 16 thick, its faces at y = 700 and 716, reaching
  // from x = 0 to 1000 and from z = -500 to 0 (its own X along X, its Y along -Z).
  TFurnPanel* Top()
  {
    auto* p = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
    p->SetThickness(16);
    p->MakeRectangleContour(T2DPoint{0, 0}, T2DPoint{1000, 500});
    // With X kept and Y turned to -Z, the third axis points up. The thickness therefore runs from
    // 700 to 716 and the contour's 500 runs to z = -500.
    p->SetRotMatrix(CreateOrientMatrix(YAxis, NegZAxis));
    p->SetPosition(TVector3d(0, 700, 0));
    p->Build();
    return p;
  }

  static void ExpectBox(const T2DElemList& List, const T2DPoint& Min, const T2DPoint& Max)
  {
    T2DPoint min, max;
    List.Gabarits(min, max);
    EXPECT_NEAR(min.x, Min.x, 1e-9);
    EXPECT_NEAR(min.y, Min.y, 1e-9);
    EXPECT_NEAR(max.x, Max.x, 1e-9);
    EXPECT_NEAR(max.y, Max.y, 1e-9);
  }

  TDesigner3D DS{nullptr};
};

// --- rails ------------------------------------------------------------------------------

struct TRailCase {
  // SectionMin and SectionMax are in the section's own coordinates, while Level is a global y.
  const char* Name;
  bool Top;
  T2DPoint SectionMin, SectionMax;
  double Level; // the face of the panel above that the rail sits on
};

// The width runs from -20 to 0 in both cases. Top decides whether the height goes down from the
// lower face or up from the upper one.
const TRailCase RailCases[] = {
    {"HangingUnderThePanel", false, {-20, -10}, {0, 0}, 700},
    {"StandingOnThePanel", true, {-20, 0}, {0, 10}, 716},
};

class RailSection : public SlidingDoorItemsTest, public ::testing::WithParamInterface<TRailCase> {};

TEST_P(RailSection, FromNumbersAlongTheRailsLine)
{
  const TRailCase& c = GetParam();
  TParamFurnRail rail;
  rail.SetMaterial("Aluminium\rAL-2");
  rail.b = 20;
  rail.h = 10;
  rail.Top = c.Top;
  // The line's points have y = 0; the rail takes its level from the panel instead. The last
  // argument is the sawn flag, which matters for the groove.
  rail.Prepare(Top(), TVector3d(100, 0, 500), TVector3d(900, 0, 500), false);
  std::unique_ptr<TExtrusionBody> body = rail.MakeExtrusion(&DS);
  ExpectBox(body->Contour(), c.SectionMin, c.SectionMax);
  // The length is 900 - 100 = 800. It is negative because the body grows against its own Z, which
  // points along global -X, so the rail still runs from x = 100 up to 900.
  EXPECT_DOUBLE_EQ(body->Thickness(), -800);
  ExpectNear(body->Position(), TVector3d(100, c.Level, 500));
  // Extruded towards its own -Z, which the turn about Y lays along +X.
  ExpectNear(body->NToGlobal(ZAxis), TVector3d(-1, 0, 0));
  TVector3d min, max;
  body->GetGlobalGabarits(min, max);
  EXPECT_NEAR(min.x, 100, 1e-6);
  EXPECT_NEAR(max.x, 900, 1e-6);
  EXPECT_NEAR(max.y - min.y, 10, 1e-6);
  // The material name passes into the body whole, with the separator inside it.
  EXPECT_EQ(body->Name(), "Aluminium\rAL-2");
  EXPECT_GT(body->TriListsCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rails, RailSection, ::testing::ValuesIn(RailCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SlidingDoorItemsTest, RailKindsAndUnit)
{
  TParamFurnRail universal;
  TParamFurnRailTop top;
  TParamFurnRailBottom bottom;
  EXPECT_FALSE(universal.Top);
  EXPECT_FALSE(top.Top);
  // The bottom rail differs by standing on its panel; the other two hang by default.
  EXPECT_TRUE(bottom.Top);
  // The casts bring the pointers to one type, which the braced list needs for its element type to
  // be deduced.
  for (TParamFurnRail* rail : {&universal, static_cast<TParamFurnRail*>(&top), static_cast<TParamFurnRail*>(&bottom)}) {
    EXPECT_EQ(rail->MatType(), pfmtPogon);
    EXPECT_EQ(rail->MakeFurn(&DS), nullptr) << "a rail builds into a body, not a block";
  }
}

// The groove of a hanging rail 5 behind its line, 10 wide and 8 deep, from the rail's
// start to its end or, sawn, through the whole panel.
class RailGroove : public SlidingDoorItemsTest {
protected:
  void SetUp() override
  {
    SlidingDoorItemsTest::SetUp();
    FRail.b = 20;
    FRail.h = 10;
    // Moves the groove further behind the rail's line. It enters the groove's place, not its width
    // or depth.
    FRail.x = 5;
    FRail.CutSetup = true;
    FRail.Cut().SetName("Groove 10");
    FRail.Cut().SetSign("G10");
    FRail.Cut().SetWidth(10);
    FRail.Cut().SetDepth(8);
    // Has no part in where the rail puts its groove; it is set so that a test can see that
    // building leaves it unchanged.
    FRail.Cut().SetOffset(7);
  }
  // The body is dropped at once. The groove remains, because it is added to the panel.
  void Build() { FRail.MakeExtrusion(&DS); }

  TParamFurnRail FRail;
};

TEST_F(RailGroove, CutOnceThroughRepeatedBuildsAndTheOffsetKept)
{
  TFurnPanel* panel = Top();
  // Prepare and Build are repeated with the same values; a groove that is already there must be
  // recognised and not added again.
  for (int i = 0; i < 3; ++i) {
    FRail.Prepare(panel, TVector3d(100, 0, -20), TVector3d(900, 0, -20), false);
    Build();
  }
  ASSERT_EQ(panel->Cuts().Count(), 1);
  EXPECT_DOUBLE_EQ(FRail.Cut().Offset(), 7);
  // Refers into the panel's own list, so it is read before the build below adds another groove.
  const TFurnCut& cut = *panel->Cuts().Cuts(0);
  EXPECT_EQ(cut.Name, "Groove 10");
  EXPECT_EQ(cut.Sign, "G10");
  EXPECT_EQ(cut.CutType, fctFreeForm);
  EXPECT_EQ(cut.CutMode, fcmRemove);
  // The centre line at z = -20 - 5 - 10 / 2 = -30, which is 30 along the panel's Y.
  ASSERT_EQ(cut.Trajectory().Count(), 1);
  ExpectBox(cut.Trajectory(), {100, 30}, {900, 30});
  // The width of 10 is centred on the path. The depth of 8 goes up from zero, the lower face that
  // the rail hangs from.
  ExpectBox(cut.Contour(), {-5, 0}, {5, 8});
  EXPECT_EQ(cut.Contour().Count(), 4);
  EXPECT_TRUE(cut.Contour().IsClosedContour());

  // Another place is another groove.
  FRail.x = 40;
  FRail.Prepare(panel, TVector3d(100, 0, -20), TVector3d(900, 0, -20), false);
  // The centre line is now at z = -20 - 40 - 5 = -65, which is 65 along the panel's Y instead of
  // 30, so this is a second groove.
  Build();
  EXPECT_EQ(panel->Cuts().Count(), 2);
}

TEST_F(RailGroove, SawnThroughTheWholePanelAndDownFromTheUpperFace)
{
  TFurnPanel* panel = Top();
  FRail.Top = true;
  // The rail covers just x = 300 to 400; the last argument asks for a groove through the panel's
  // full width, 0 to 1000.
  FRail.Prepare(panel, TVector3d(300, 0, -20), TVector3d(400, 0, -20), true);
  Build();
  ASSERT_EQ(panel->Cuts().Count(), 1);
  const TFurnCut& cut = *panel->Cuts().Cuts(0);
  ExpectBox(cut.Trajectory(), {0, 30}, {1000, 30});
  const double highZ = panel->HighZ();
  // A standing rail touches the upper face, so the groove starts at the highest Z and goes 8 down.
  ExpectBox(cut.Contour(), {-5, highZ - 8}, {5, highZ});
}

TEST_F(RailGroove, NothingCutWithoutAPanelOrWithoutTheSetting)
{
  T3DEdge edge;
  edge.AddVertex(TVector3d(0, 250, 0));
  edge.AddVertex(TVector3d(1000, 250, 0));
  // CutSetup is still on. An edge can support the rail and gives its level, y = 250, but has
  // nothing to cut.
  FRail.Prepare(&edge, TVector3d(100, 0, -20), TVector3d(900, 0, -20), false);
  std::unique_ptr<TExtrusionBody> onEdge = FRail.MakeExtrusion(&DS);
  EXPECT_DOUBLE_EQ(onEdge->Position().y, 250);

  auto other = TObject3D::Create<TFurnAsm>(&DS);
  // An assembly is neither panel nor edge, so the rail keeps the y = 0 of its line and building
  // must still succeed.
  FRail.Prepare(other.get(), TVector3d(100, 0, -20), TVector3d(900, 0, -20), false);
  std::unique_ptr<TExtrusionBody> elsewhere = FRail.MakeExtrusion(&DS);
  EXPECT_DOUBLE_EQ(elsewhere->Position().y, 0);

  TFurnPanel* panel = Top();
  // The panel could take a groove this time, so the setting alone prevents it.
  FRail.CutSetup = false;
  FRail.Prepare(panel, TVector3d(100, 0, -20), TVector3d(900, 0, -20), false);
  Build();
  EXPECT_EQ(panel->Cuts().Count(), 0);
}

class RailFragment : public SlidingDoorItemsTest {
protected:
  std::string File(const std::string& Name) const { return FFolder.PathOf(Name); }

  TTempFolder FFolder{"kd_rails_"};
  TDialogAnswerer FDialogs;
};

TEST_F(RailFragment, LoadedFromAFileMeasuredAndBuilt)
{
  // A 30 x 12 section hanging from its base point (100, 100).
  const std::vector<uint8_t> bytes = FragmentBytes({100, 100}, *Rectangle({70, 88}, {100, 100}));
  WriteBytes(File("rail.frw"), bytes);
  TParamFurnRail rail;
  ASSERT_TRUE(rail.LoadFragmentFromFile(File("rail.frw")));
  EXPECT_TRUE(rail.FragmentSelected);
  // Measured from the fragment: 100 - 70 = 30 wide and 100 - 88 = 12 high.
  EXPECT_NEAR(rail.b, 30, 1e-6);
  EXPECT_NEAR(rail.h, 12, 1e-6);
  EXPECT_EQ(rail.FragmentStream().Bytes(), bytes);

  // Wrong values on purpose, to show that the build goes by the fragment and not by the numbers.
  rail.b = 1;
  rail.h = 1;
  rail.Prepare(Top(), TVector3d(0, 0, 0), TVector3d(500, 0, 0), false);
  std::unique_ptr<TExtrusionBody> body = rail.MakeExtrusion(&DS);
  // The base point (100, 100) becomes the origin of the section, so (70, 88) lands on (-30, -12).
  ExpectBox(body->Contour(), {-30, -12}, {0, 0});
  EXPECT_NEAR(rail.b, 30, 1e-6) << "the build measures the fragment again";
  EXPECT_NEAR(rail.h, 12, 1e-6);
  EXPECT_GT(body->TriListsCount(), 0);

  // Written back byte for byte.
  ASSERT_TRUE(rail.SaveFragmentToFile(File("copy.frw")));
  EXPECT_EQ(ReadBytes(File("copy.frw")), bytes);
  EXPECT_TRUE(FDialogs.Messages.empty());
}

TEST_F(RailFragment, AnOpenContourIsRefusedAndChangesNothing)
{
  auto open = std::make_unique<T2DElemList>();
  open->AddLine(0, 0, -30, 0);
  open->AddLine(-30, 0, -30, -12);
  WriteBytes(File("open.frw"), FragmentBytes({0, 0}, *open));
  TParamFurnRail rail;
  rail.b = 20;
  rail.h = 10;
  EXPECT_FALSE(rail.LoadFragmentFromFile(File("open.frw")));
  // A missing file fails without a dialog: the one message counted below belongs to the open
  // contour.
  EXPECT_FALSE(rail.LoadFragmentFromFile(File("missing.frw")));
  EXPECT_FALSE(rail.FragmentSelected);
  EXPECT_DOUBLE_EQ(rail.b, 20);
  EXPECT_DOUBLE_EQ(rail.h, 10);
  EXPECT_EQ(rail.FragmentStream().GetSize(), 0);
  ASSERT_EQ(FDialogs.Messages.size(), 1u);
  EXPECT_EQ(FDialogs.Messages[0].Text, "Контур не замкнут");
}

TEST_F(RailFragment, AnUnreadableFragmentBuildsAnEmptySectionSilently)
{
  TParamFurnRail rail;
  rail.b = 20;
  rail.h = 10;
  rail.FragmentSelected = true;
  const char junk[] = "not a fragment";
  // The flag and bytes are set directly, so the build is the first to find that they cannot be
  // read.
  rail.FragmentStream().Write(junk, sizeof junk);
  rail.Prepare(Top(), TVector3d(0, 0, 0), TVector3d(500, 0, 0), false);
  std::unique_ptr<TExtrusionBody> body = rail.MakeExtrusion(&DS);
  // Building neither throws nor falls back on the 20 x 10 given as numbers; it returns a body
  // without a section.
  EXPECT_EQ(body->Contour().Count(), 0);
  EXPECT_DOUBLE_EQ(rail.b, 20);
  EXPECT_TRUE(FDialogs.Messages.empty());
}

TEST_F(RailFragment, TheFragmentTravelsWithTheStoredRail)
{
  const std::vector<uint8_t> bytes = FragmentBytes({0, 0}, *Rectangle({-30, -12}, {0, 0}));
  WriteBytes(File("rail.frw"), bytes);
  TParamFurnRailTop rail;
  ASSERT_TRUE(rail.LoadFragmentFromFile(File("rail.frw")));

  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Rail");
  rail.SaveTo(node);
  ASSERT_TRUE(node->FindNode("FragmentStream"));
  EXPECT_EQ(node->FindNode("FragmentStream")->Data(), bytes);
  std::unique_ptr<TParamFurnCustom> loaded = TParamFurnCustom::CreateFromNode(node);
  // The unchecked cast relies on the node having produced a rail, as it was saved from one.
  EXPECT_EQ(static_cast<TParamFurnRail&>(*loaded).FragmentStream().Bytes(), bytes);
  EXPECT_TRUE(TParamFurnCustom::FurnEqual(rail, *loaded));
  EXPECT_EQ(static_cast<TParamFurnRail&>(*rail.MakeCopy()).FragmentStream().Bytes(), bytes);

  // Another fragment makes the rails differ.
  static_cast<TParamFurnRail&>(*loaded).FragmentStream().Write("x", 1);
  EXPECT_FALSE(TParamFurnCustom::FurnEqual(rail, *loaded));

  // A node without the fragment keeps the one the rail has.
  TXBSDoc bare;
  TXBSNode* plain = bare.NodeNew("Rail");
  plain->WriteFloat("b", 44);
  // The value present in the node is taken and the missing fragment is left alone, not cleared.
  rail.LoadFrom(plain);
  EXPECT_DOUBLE_EQ(rail.b, 44);
  EXPECT_EQ(rail.FragmentStream().Bytes(), bytes);
}

TEST_F(SlidingDoorItemsTest, RailGrooveStoredAsAChildWithTheGrooveKeys)
{
  TParamFurnRail rail;
  rail.Cut().SetCutType(ctRectangle);
  rail.Cut().SetWidth(10);
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Rail");
  rail.SaveTo(node);
  TXBSNode* cut = node->FindNode("Cut");
  ASSERT_TRUE(cut);
  // The type is stored by name, not by number.
  EXPECT_EQ(cut->FindNode("CutType")->GetAsString(), "ctRectangle");
  EXPECT_DOUBLE_EQ(cut->ReadFloat("Width"), 10);
  // Just the type and width were set, so this also shows that keys are written for values left at
  // their defaults.
  for (const char* key : {"Name", "Sign", "Depth", "Offset", "Offset2", "Angle", "Radius", "Fragment"})
    EXPECT_TRUE(cut->FindNode(key)) << key;
}

// --- roller blocks ----------------------------------------------------------------------

struct TRollerCase {
  // Left picks the door's edge, and Position is where the block's origin should stand in the
  // model.
  const char* Name;
  TParamFurnType Type;
  bool Left;
  TVector3d Position;
};

// L 60, H 30, B 20, X1 5, X2 3, Y 2 on the door above: its box is (100, 50, 20) to
// (500, 750, 36).
const TRollerCase RollerCases[] = {
    // Universal and bottom blocks hang below the door.
    {"UniversalLeft", TParamFurnType::pftRollerBlockUnivers, true, {105, 48, 37}},
    {"UniversalRight", TParamFurnType::pftRollerBlockUnivers, false, {435, 48, 37}},
    {"BottomLeft", TParamFurnType::pftRollerBlockBottom, true, {105, 48, 37}},
    {"BottomRight", TParamFurnType::pftRollerBlockBottom, false, {435, 48, 37}},
    // The top block stands on the door's top, reaching down by its height.
    {"TopLeft", TParamFurnType::pftRollerBlockTop, true, {105, 722, 37}},
    {"TopRight", TParamFurnType::pftRollerBlockTop, false, {435, 722, 37}},
};

class RollerBlockPlacing : public SlidingDoorItemsTest, public ::testing::WithParamInterface<TRollerCase> {};

TEST_P(RollerBlockPlacing, AtTheDoorsEdge)
{
  const TRollerCase& c = GetParam();
  // Made through the factory by type, so the test also covers which class each type produces. The
  // reference cast below throws if it is not a roller block.
  std::unique_ptr<TParamFurnCustom> item = TParamFurnCustom::CreateNew(c.Type);
  auto& roller = dynamic_cast<TParamFurnRollerBlock&>(*item);
  roller.SetMaterial("Roller\rR-1");
  roller.L = 60;
  roller.H = 30;
  roller.B = 20;
  roller.X1 = 5;
  roller.X2 = 3;
  roller.Y = 2;
  roller.Prepare(Door(), c.Left);
  std::unique_ptr<TFurnBlock> block = roller.MakeFurn(&DS);
  ASSERT_TRUE(block);
  // Left is 100 + 5 = 105 and right is 500 - 5 - 60 = 435. Below the door y is 50 - 2 = 48; at the
  // top it is 750 + 2 - 30 = 722. The depth fits 20 - 3 + 20 = 37, the door's low face less X2
  // plus B.
  ExpectNear(block->Position(), c.Position);

  TExtrusionBody* part = OnlyPart(*block);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->Name(), "Roller\rR-1");
  EXPECT_EQ(part->GetMaterialName(), "Roller\rR-1");
  // The height H is the extrusion and L x B the outline, which is why the part has to be turned to
  // stand upright.
  EXPECT_DOUBLE_EQ(part->Thickness(), 30);
  T2DPoint min, max;
  part->Contour().Gabarits(min, max);
  EXPECT_NEAR(min.x, 0, 1e-9);
  EXPECT_NEAR(min.y, 0, 1e-9);
  EXPECT_NEAR(max.x, 60, 1e-9);
  EXPECT_NEAR(max.y, 20, 1e-9);
  // Turned three quarters about X: its own Y runs along -Z, its Z along +Y.
  ExpectNear(part->NToGlobal(XAxis), XAxis);
  ExpectNear(part->NToGlobal(YAxis), TVector3d(0, 0, -1));
  ExpectNear(part->NToGlobal(ZAxis), TVector3d(0, 1, 0));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RollerBlockPlacing, ::testing::ValuesIn(RollerCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SlidingDoorItemsTest, RollerBlockWithoutADoorIsRefused)
{
  TParamFurnRollerBlockBottom roller;
  roller.L = 60;
  auto block = TObject3D::Create<TFurnBlock>(&DS);
  // The refusal comes before anything is added, so the caller's block is still empty afterwards.
  EXPECT_THROW(roller.Build(block.get()), E3DError);
  EXPECT_EQ(block->Count(), 0);
  EXPECT_THROW(roller.MakeFurn(&DS), E3DError);
  // A door given later makes it buildable.
  roller.Prepare(Door(), true);
  // A refused roller is not spoiled: the same object builds once Prepare has given it a door.
  EXPECT_TRUE(roller.MakeFurn(&DS));
}

TEST_F(SlidingDoorItemsTest, PositionerAndStopAreTheSamePlate)
{
  for (const TParamFurnType type : {TParamFurnType::pftPozitioner, TParamFurnType::pftStop}) {
    SCOPED_TRACE(static_cast<int>(type));
    std::unique_ptr<TParamFurnCustom> item = TParamFurnCustom::CreateNew(type);
    item->SetMaterial("Plastic");
    // No Prepare is needed here, because the plate does not depend on a door and its block stays
    // at the origin.
    std::unique_ptr<TFurnBlock> block = item->MakeFurn(&DS);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->Name(), "Plastic");
    ExpectNear(block->Position(), ZeroVector);
    TExtrusionBody* part = OnlyPart(*block);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->Name(), "Plastic");
    EXPECT_EQ(part->GetMaterialName(), "Plastic");
    EXPECT_DOUBLE_EQ(part->Thickness(), 2);
    T2DPoint min, max;
    part->Contour().Gabarits(min, max);
    EXPECT_NEAR(max.x - min.x, 50, 1e-9);
    EXPECT_NEAR(max.y - min.y, 10, 1e-9);
    ExpectNear(part->Position(), TVector3d(0, 0, 10));
    // The thickness of 2 points up, so the 50 x 10 outline lies flat.
    ExpectNear(part->NToGlobal(ZAxis), TVector3d(0, 1, 0));
    // Built by the block: the plate has its triangles.
    EXPECT_GT(part->TriListsCount(), 0);
  }
}

} // namespace
