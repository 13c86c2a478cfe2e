/*
 * Checks the records that describe drawer types: their defaults, their copies, their stored form
 * and the fittings they hold. Most tests fill a record with values unlike its defaults, send it
 * through a copy or a save and load, and compare what comes back. Key names and their order are
 * compared literally, so renaming or moving a stored field fails here. The last test puts a
 * fitting in every slot of each kind of drawer and checks that renaming a library group reaches
 * them all.
 */
#include "boxes/FrameFacadeParams.h"
#include "boxes/BoxKinds.h"

#include "furniture/ParamFastenerKinds.h"
#include "furniture/ParamItem.h"
#include "furniture/Profiles.h"
#include "persistence/XBSDoc.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

// The names are kept in stored order, so comparing the result with a list checks order as well as
// presence.
std::vector<std::string> ChildNames(const TXBSNode& Node)
{
  std::vector<std::string> names;
  for (int i = 0; i < Node.Count(); ++i)
    names.push_back(Node.GetNode(i)->GetName());
  return names;
}

// Y2 comes first because it is the size GetMaxProfilesY2 compares. The frame's setters keep a
// copy, so callers may pass the pointer of a temporary.
std::unique_ptr<TParamFurnProfileEnd> Profile(double Y2, double X1 = 20)
{
  auto p = std::make_unique<TParamFurnProfileEnd>();
  p->Y2 = Y2;
  p->X1 = X1;
  p->X2 = 6;
  return p;
}

} // namespace

TEST(BoxSetupFastener, DefaultsAndCounts)
{
  TBoxSetupFastener f;
  f.SetDefaults();
  EXPECT_TRUE(f.SetupFastener);
  EXPECT_EQ(f.OffsetSide, 25);
  EXPECT_EQ(f.Step, 32);
  struct TCase {
    double Dist;
    int Main, Additional;
  };
  // Different numbers before and after the limit show which of the two fields was used. The main
  // counts stay at their defaults, 1 and 2.
  f.FastAdditionalCountBefore = 5;
  f.FastAdditionalCountAfter = 7;
  // The limit itself still belongs to the shorter range: 200 gives 1 and 5, and 200.0001 already
  // gives 2 and 7.
  for (const TCase& c : {TCase{100, 1, 5}, TCase{200, 1, 5}, TCase{200.0001, 2, 7}, TCase{1000, 2, 7}}) {
    EXPECT_EQ(f.FastMainCount(c.Dist), c.Main) << c.Dist;
    EXPECT_EQ(f.FastAdditionalCount(c.Dist), c.Additional) << c.Dist;
  }
}

// The two loaders treat a missing key differently: LoadFrom gives the field its default, while
// LoadFromXML gives it zero or false.
TEST(BoxSetupFastener, StoredFormsRoundTrip)
{
  TBoxSetupFastener f;
  f.SetDefaults();
  f.SetupFastener = false;
  f.SizeInter = 310.5;
  f.FastMainCountAfter = 4;
  TXBSDoc doc;
  f.SaveTo(&doc);
  EXPECT_EQ(ChildNames(doc),
            (std::vector<std::string>{"SetupFastener", "OffsetSide", "SizeInter", "FastMainCountBefore",
                                      "FastAdditionalCountBefore", "FastMainCountAfter", "FastAdditionalCountAfter",
                                      "Step"}));
  TBoxSetupFastener g;
  g.LoadFrom(&doc);
  EXPECT_FALSE(g.SetupFastener);
  EXPECT_EQ(g.SizeInter, 310.5);
  EXPECT_EQ(g.FastMainCountAfter, 4);
  EXPECT_EQ(g.Step, 32);

  // A key missing from an older file keeps its default.
  doc.DeleteNode("Step");
  doc.DeleteNode("SetupFastener");
  // The field is moved away from 32 first, so finding 32 after the load proves that the default
  // was written and not that the old value survived. SetupFastener is likewise false before this
  // load.
  g.Step = 1;
  g.LoadFrom(&doc);
  EXPECT_EQ(g.Step, 32);
  EXPECT_TRUE(g.SetupFastener);

  pugi::xml_document xml;
  xml.load_string("<F><OffsetSide>12</OffsetSide><FastMainCountBefore>3</FastMainCountBefore></F>");
  TBoxSetupFastener h;
  // Defaults are set beforehand to show that they do not survive: SetupFastener was true and
  // FastMainCountAfter was 2, and without their keys they end up false and 0.
  h.SetDefaults();
  h.LoadFromXML(xml.child("F"));
  EXPECT_FALSE(h.SetupFastener);
  EXPECT_EQ(h.OffsetSide, 12);
  EXPECT_EQ(h.SizeInter, 0);
  EXPECT_EQ(h.FastMainCountBefore, 3);
  EXPECT_EQ(h.FastMainCountAfter, 0);
}

// A new record starts with zero sizes until SetDefaults is called, but its nested fastener setup
// already has its defaults at construction.
TEST(BoxKinds, DefaultsOfEachKind)
{
  TBoxParamsStandart standart;
  EXPECT_EQ(standart.MaxSideThickness, 0); // the constructor applies no defaults
  EXPECT_TRUE(standart.FastSetupBox().SetupFastener);
  standart.SetDefaults();
  EXPECT_EQ(standart.MaxSideThickness, 16);
  EXPECT_EQ(standart.Name, "Новый ящик");
  TBoxParamsSys sys;
  sys.SetDefaults();
  EXPECT_EQ(sys.SideHeight, 100);
  TBoxParamsBoard board;
  board.SetDefaults();
  EXPECT_EQ(board.OffsetSide, 0);
}

// MakeCopy returns a pointer to the base class, so the casts check that the real kind is kept. The
// fields looked at belong to the derived kinds and would be lost if only the common part were
// copied.
TEST(BoxKinds, CopiesKeepTheKind)
{
  TBoxParamsStandart standart;
  standart.SetDefaults();
  standart.BoxWidthList().SetDefaults(); // an empty rail list would load as the default rail
  standart.BoxBottomType = bbtAddOnPanelDSP;
  standart.FastSetupFacadeHor().FastMainCountBefore = 6;
  standart.HolesBack().AddNew();
  std::unique_ptr<TBoxParamsCustom> copy = standart.MakeCopy();
  auto* typed = dynamic_cast<TBoxParamsStandart*>(copy.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->BoxBottomType, bbtAddOnPanelDSP);
  EXPECT_EQ(typed->FastSetupFacadeHor().FastMainCountBefore, 6);
  EXPECT_EQ(typed->HolesBack().Count(), 1);
  EXPECT_TRUE(TBoxParamsCustom::BoxesEqual(standart, *copy));

  TBoxParamsSys sys;
  sys.HoleListBack().AddNew();
  std::unique_ptr<TBoxParamsCustom> sysCopy = sys.MakeCopy();
  ASSERT_NE(dynamic_cast<TBoxParamsSys*>(sysCopy.get()), nullptr);
  EXPECT_EQ(dynamic_cast<TBoxParamsSys&>(*sysCopy).HoleListBack().Count(), 1);
  EXPECT_NE(dynamic_cast<TBoxParamsBoard*>(TBoxParamsBoard().MakeCopy().get()), nullptr);
}

// The standard kind is compared key by key. For the other two only the ends of the list are fixed:
// its own first key and the three hole lists at the back for the system kind, the first three keys
// for the board.
TEST(BoxKinds, StoredKeysInOrder)
{
  TBoxParamsStandart standart;
  standart.SetDefaults();
  TXBSDoc doc;
  standart.SaveTo(&doc);
  const std::vector<std::string> names = ChildNames(doc);
  const std::vector<std::string> expected = {
      "BoxConstruction", "BoxBottomType", "BottomInsertDepth", "BoxGuideRailsType", "MaxSideThickness",
      "OffsetSide", "OffsetBottomPanel", "BackPanelYEqalsTopPanelY", "FalsityPanelYEqalsTopPanelY",
      "BackPanelOnBottom", "FalsityPanelOnBottom", "CutDepthEps", "RailsInCutDepth", "CutInFacade",
      "CutInFacadeType", "CutFacadeAdd", "CutForRailsBackWidth", "CutForRailsFalsityWidth", "CutForBottom",
      "CutForRails", "BoxDepthMinus", "BokBaza", "Rez1", "Rez2", "FastSetupBox", "FastSetupFacadeHor",
      "FastSetupFacadeVert", "FastSetupBottom", "Name", "PictureFile", "OffsetTop", "OffsetBottomFast",
      "OffsetFastSideBottom", "OffsetFastHole2", "KorpPlus", "BoxWidthList", "Validate", "HolesBack"};
  EXPECT_EQ(names, expected);
  // Enum values are stored by name rather than number, so renaming an enumerator changes the
  // stored form.
  EXPECT_EQ(doc.ReadString("BoxConstruction"), "bctFPFrontVert");

  TBoxParamsSys sys;
  TXBSDoc sysDoc;
  sys.SaveTo(&sysDoc);
  const std::vector<std::string> sysNames = ChildNames(sysDoc);
  // Stepping back three from the end below needs at least three names.
  ASSERT_GE(sysNames.size(), 3u);
  EXPECT_EQ(sysNames.front(), "FacadeType");
  EXPECT_EQ(std::vector<std::string>(sysNames.end() - 3, sysNames.end()),
            (std::vector<std::string>{"HoleListFront", "HoleListBack", "HoleListBottom"}));

  TBoxParamsBoard board;
  TXBSDoc boardDoc;
  board.SaveTo(&boardDoc);
  const std::vector<std::string> boardNames = ChildNames(boardDoc);
  EXPECT_EQ(std::vector<std::string>(boardNames.begin(), boardNames.begin() + 3),
            (std::vector<std::string>{"OffsetSide", "BoxDepthMinus", "Name"}));
}

TEST(BoxFrameParams, DefaultsAndRoundTrip)
{
  TBoxesSetupParamsFrame frame;
  frame.SetDefaults();
  EXPECT_EQ(frame.Name_Profile_Vert, "Профиль вертикальный");
  EXPECT_EQ(frame.Name_Profile_Bottom, "Профиль горизонтальный");
  frame.FrameType = ftAngle45;
  frame.ProfileInsertTop = 5;
  frame.FrameFastOne = true;
  frame.Name_Profile_Top = "Верх";
  // Only the vertical and top profiles are set. The bottom one stays empty to show that an empty
  // slot writes no node.
  const auto vert = Profile(4, 19);
  const auto top = Profile(7);
  frame.SetProfile_Vert(vert.get());
  frame.SetProfile_Top(top.get());
  TBlindHoleFastener fast;
  fast.d = 8;
  frame.SetFrameFast(&fast);
  EXPECT_NE(frame.Profile_Vert(), vert.get()); // a copy is kept

  TXBSDoc doc;
  frame.SaveTo(&doc);
  EXPECT_NE(doc.FindNode("Profile_Vert"), nullptr);
  EXPECT_EQ(doc.FindNode("Profile_Bottom"), nullptr);
  EXPECT_EQ(doc.ReadString("FrameType"), "ftAngle45");

  TBoxesSetupParamsFrame loaded;
  // The slot is filled before loading so that its clearing can be seen; in a fresh record it would
  // be null anyway.
  loaded.SetProfile_Bottom(top.get());
  loaded.LoadFrom(&doc);
  EXPECT_EQ(loaded.FrameType, ftAngle45);
  EXPECT_EQ(loaded.ProfileInsertTop, 5);
  EXPECT_TRUE(loaded.FrameFastOne);
  EXPECT_EQ(loaded.Name_Profile_Top, "Верх");
  ASSERT_NE(loaded.Profile_Vert(), nullptr);
  EXPECT_EQ(loaded.Profile_Vert()->X1, 19);
  EXPECT_TRUE(TParamFurnCustom::FurnEqual(*loaded.Profile_Top(), *top));
  EXPECT_EQ(loaded.Profile_Bottom(), nullptr); // a missing node clears the slot
  ASSERT_NE(loaded.FrameFast(), nullptr);
  EXPECT_TRUE(TParamFastener::FastenerEqual(*loaded.FrameFast(), fast));
  // Saving the loaded record must give the same tree as the first save, which also covers fields
  // not compared one by one above.
  TXBSDoc again;
  loaded.SaveTo(&again);
  EXPECT_EQ(TXBSNode::Compare(&doc, &again), 0);

  frame.SetFrameFast(nullptr);
  EXPECT_EQ(frame.FrameFast(), nullptr);
}

// A profile slot accepts only an end profile. Here the node holds a valid item of another type, a
// separator, and loading raises an error instead of leaving the slot empty.
TEST(BoxFrameParams, ProfileNodeOfAnotherItemIsAnError)
{
  TBoxesSetupParamsFrame frame;
  TXBSDoc doc;
  frame.SaveTo(&doc);
  std::unique_ptr<TParamFurnCustom> other = TParamFurnCustom::CreateNew(TParamFurnType::pftProfileSeparator);
  other->SaveTo(doc.FindOrCreate("Profile_Top"));
  EXPECT_THROW(frame.LoadFrom(&doc), EBoxError);
}

// The frame type decides which profiles count. ftOnlyHoriz leaves out the vertical one, so 9, 5, 4
// gives 5, and ftOnlyVert uses it alone, so 3, 5, 8 gives 3. The other types take the largest of
// the three.
TEST(BoxFrameParams, MaxProfilesY2)
{
  struct TCase {
    TBoxesSetupParamsFrameFrameType Type;
    double Vert, Top, Bottom;
    bool WithBottom;
    double Expected;
  };
  // The result never drops below 0, as the row with only negative sizes shows, and a missing
  // bottom profile is passed over.
  const TCase cases[] = {
      {ftFullVert, 3, 5, 4, true, 5},   {ftFullHoriz, 9, 5, 4, true, 9}, {ftAngle45, 3, 5, 8, true, 8},
      {ftOnlyHoriz, 9, 5, 4, true, 5},  {ftOnlyVert, 3, 5, 8, true, 3},  {ftFullVert, -3, -5, -1, true, 0},
      {ftOnlyHoriz, 1, 2, 0, false, 2},
  };
  for (const TCase& c : cases) {
    TBoxesSetupParamsFrame frame;
    frame.FrameType = c.Type;
    frame.SetProfile_Vert(Profile(c.Vert).get());
    frame.SetProfile_Top(Profile(c.Top).get());
    if (c.WithBottom)
      frame.SetProfile_Bottom(Profile(c.Bottom).get());
    EXPECT_EQ(frame.GetMaxProfilesY2(), c.Expected) << c.Type;
  }
  // With no profiles at all the result is 0.
  EXPECT_EQ(TBoxesSetupParamsFrame().GetMaxProfilesY2(), 0);
}

namespace {

// A screw of the group Path, kept by the caller as a pointer to see it afterwards.
std::unique_ptr<TParamFastener> Screw(const std::string& Path, std::vector<TParamFastener*>& Made)
{
  auto screw = std::make_unique<TScrewFastener>();
  screw->SetName("Саморез 4x16");
  screw->SetPath(Path);
  // The raw pointer is noted before ownership passes to the caller. It stays valid only while the
  // box keeps that same object, so a setter that stored a copy would break the checks made through
  // it.
  Made.push_back(screw.get());
  return screw;
}

// Every place a drawer type keeps a fitting, filled with screws of Path.
void FillEveryFitting(TBoxParamsCustom& Box, const std::string& Path, std::vector<TParamFastener*>& Made)
{
  // These six slots exist in every kind of drawer, as do the rails below.
  TBoxFasteners& f = Box.Fasts();
  f.SetSides(Screw(Path, Made));
  f.SetFacade(Screw(Path, Made));
  f.SetBottom(Screw(Path, Made));
  f.SetAdditional(Screw(Path, Made));
  f.SetGuideRails(Screw(Path, Made));
  f.SetGuideRailsBox(Screw(Path, Made));
  // Two rails with one face hole and one edge hole each add 4 fittings, so the loop shows that
  // rails after the first are visited too.
  for (int i = 0; i < 2; ++i) {
    TBoxGuideRail& rail = Box.BoxWidthList().AddNew();
    rail.HolesSidePlast().AddNew().SetFast(Screw(Path, Made));
    rail.HolesSideTorec().AddNew().SetFast(Screw(Path, Made));
  }
  // The hole lists differ by kind, and a board has neither group.
  if (auto* standart = dynamic_cast<TBoxParamsStandart*>(&Box))
    standart->HolesBack().AddNew().SetFast(Screw(Path, Made));
  if (auto* sys = dynamic_cast<TBoxParamsSys*>(&Box))
    for (TBoxPanelHoleList* list : {&sys->HoleListFront(), &sys->HoleListBack(), &sys->HoleListBottom()})
      list->AddNew().SetFast(Screw(Path, Made));
}

} // namespace

// A renamed group of the fastener library reaches every fitting a drawer type keeps,
// whatever the letter case of the stored path; fittings of other groups keep theirs.
TEST(BoxKinds, EveryFittingFollowsARenamedGroup)
{
  // Fittings is the number of screws FillEveryFitting makes: 6 slots and 4 rail holes give 10 for
  // the shelf, one back hole makes 11 for the standard kind, and three panel lists make 13 for the
  // metal system. A new place for a fitting has to be added both there and here.
  struct TCase {
    const char* Kind;
    std::unique_ptr<TBoxParamsCustom> Box;
    size_t Fittings;
  };
  std::vector<TCase> cases;
  cases.push_back({"standard", std::make_unique<TBoxParamsStandart>(), 11});
  cases.push_back({"metal system", std::make_unique<TBoxParamsSys>(), 13});
  cases.push_back({"shelf", std::make_unique<TBoxParamsBoard>(), 10});
  for (TCase& c : cases) {
    std::vector<TParamFastener*> renamed, other;
    FillEveryFitting(*c.Box, "Саморезы", renamed);
    // This guards the numbers in the table, so that a wrong count in the rename below points to
    // the rename and not to the setup.
    ASSERT_EQ(renamed.size(), c.Fittings) << c.Kind;
    // A second rail of another group, and a path that only begins like the old one.
    c.Box->BoxWidthList().AddNew().HolesSidePlast().AddNew().SetFast(Screw("Евровинты", other));
    // This hole goes into the first rail, next to fittings that are renamed, so the choice must be
    // made per fitting and not per rail.
    c.Box->BoxWidthList().Items(0).HolesSideTorec().AddNew().SetFast(Screw("Саморезы 2", other));

    // The old path is passed in capitals and with a closing backslash, and must still match the
    // stored one. The returned value is the number of fittings changed.
    EXPECT_EQ(FollowFastenerGroupRename(*c.Box, "САМОРЕЗЫ\\", "Винты 4"), static_cast<int>(c.Fittings)) << c.Kind;
    for (const TParamFastener* fast : renamed)
      EXPECT_EQ(fast->Path(), "Винты 4") << c.Kind;
    // Both were added after the count was checked and are absent from the returned number.
    EXPECT_EQ(other[0]->Path(), "Евровинты") << c.Kind;
    EXPECT_EQ(other[1]->Path(), "Саморезы 2") << c.Kind;
    // Nothing is left to change, and a copy carries the new paths.
    EXPECT_EQ(FollowFastenerGroupRename(*c.Box, "Саморезы", "Винты 4"), 0) << c.Kind;
    // Renaming in the copy must find the same number of fittings, which proves that the copy holds
    // every one of them under the new path.
    std::unique_ptr<TBoxParamsCustom> copy = c.Box->MakeCopy();
    EXPECT_EQ(FollowFastenerGroupRename(*copy, "Винты 4", "Винты 5"), static_cast<int>(c.Fittings)) << c.Kind;
  }
}
