// A niche of six drawers of each kind, bounded by lines or panels, with an overlay or an
// inserted facade: the saved model is compared byte for byte with the one recorded in
// tests/data; the caller's gaps stay as they were while the maker builds, after it, and
// after a cancelled or failed build; the checks judge the boxes as the gaps lay them out.
#include "boxes/BoxSetupErrors.h"
#include "boxes/DrawerMaker.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "boxes/tests/SixDrawerNiche.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using box_test::kBoard;
using box_test::kStandart;
using box_test::kSys;
using box_test::NicheCases;
using box_test::OffsetsRecords;
using box_test::SixDrawerSetup;
using box_test::SixDrawerType;
using box_test::TKind;
using box_test::TNicheCase;

constexpr const char* GoldenFile = KD_TEST_DATA_DIR "/six-drawer-niche.txt";

void SetUpMaker(TBoxesMaker& M, TDesigner3D& DS, TBoxesSetupParams& S, TBoxParamsCustom& P)
{
  M.Gabarits = TRange3d::Create(TVector3d(0, 0, 0), box_test::SixDrawerNicheSize);
  M.Owner = DS.Model();
  M.SetupParams = &S;
  M.Params = &P;
}

std::string BuildAndSave(const TNicheCase& c, const std::function<void(TBoxesSetupParams&)>& Tweak = {})
{
  TDesigner3D DS(nullptr);
  TBoxesSetupParams Setup;
  SixDrawerSetup(Setup, c);
  if (Tweak)
    Tweak(Setup);
  std::unique_ptr<TBoxParamsCustom> Type = SixDrawerType(c.Kind);
  TBoxesMaker Maker;
  SetUpMaker(Maker, DS, Setup, *Type);
  if (!Maker.MakeBoxes())
    throw std::runtime_error(std::string("the boxes of ") + c.Name + " were not made");
  return box_test::SavedModel(DS);
}

} // namespace

// With KD_RECORD_NICHE_MODELS set the test records the file instead of comparing.
TEST(SixDrawerNiche, SavedModelsMatchTheRecordedOnesByteForByte)
{
  RegisterFurnitureClasses();
  std::map<std::string, std::string> Got;
  for (const TNicheCase& c : NicheCases) {
    const std::string Bytes = BuildAndSave(c);
    ASSERT_GT(Bytes.size(), 1000u) << c.Name;
    EXPECT_EQ(Bytes, BuildAndSave(c)) << c.Name << ": a second build saves other bytes";
    Got[c.Name] = box_test::Fingerprint(Bytes);
  }
  bool Recorded = false;
  EXPECT_EQ(box_test::MatchFingerprints(
                GoldenFile, "The saved six-drawer niche of each case: byte count and FNV-1a of the bytes.", Got,
                Recorded),
            "");
  if (Recorded)
    GTEST_SKIP() << "recorded " << GoldenFile;
}

// The two shelf cases record one fingerprint because they build one model: a shelf has no
// facade and lies at the top of its range, so neither the facade's kind nor the gap below
// a box (Z5) reaches it, the niche's own panels are removed after the build, and the two
// offsets records they read (the overlay facade's and the shelf's) hold the same defaults
// of what does reach a shelf, the distances to a top panel (Z1) and a bottom panel (Z4).
TEST(SixDrawerNiche, TheTwoShelfCasesDifferOnlyInWhatAShelfDoesNotUse)
{
  RegisterFurnitureClasses();
  const auto byName = [](std::string_view Name) {
    for (const TNicheCase& c : NicheCases)
      if (Name == c.Name)
        return c;
    throw std::runtime_error("no case " + std::string(Name));
  };
  const TNicheCase overlay = byName("shelf-panels-overlay");
  const TNicheCase inserted = byName("shelf-line-panel-inserted-gap-20");
  const std::string same = BuildAndSave(overlay);
  EXPECT_EQ(same, BuildAndSave(inserted));
  // Each reads its own record: a bottom distance of the shelf's record moves the
  // inserted case's shelves only, one of the overlay record the overlay case's only.
  const auto boardZ4 = [](TBoxesSetupParams& S) { S.Box().OffsetsBoard().Z4 = 30; };
  const auto overlayZ4 = [](TBoxesSetupParams& S) { S.Box().OffsetsAddOnFacade().Z4 = 30; };
  EXPECT_NE(same, BuildAndSave(inserted, boardZ4));
  EXPECT_EQ(same, BuildAndSave(overlay, boardZ4));
  EXPECT_NE(same, BuildAndSave(overlay, overlayZ4));
  EXPECT_EQ(same, BuildAndSave(inserted, overlayZ4));
}

namespace {

// Z1..Z5 of the four offsets records of a setup.
using TGaps = std::array<double, 20>;

TGaps GapsOf(TBoxesSetupParams& S)
{
  TGaps g{};
  size_t i = 0;
  for (TBoxesSetupParamsBoxOffsets* O : OffsetsRecords(S))
    for (double v : {O->Z1, O->Z2, O->Z3, O->Z4, O->Z5})
      g[i++] = v;
  return g;
}

enum TEnd { eMade, eCancelled, eThrown };

struct TBoxCounter {
  void Next(void*) { ++Count; }
  int Count = 0;
};

struct TUntouchedCase {
  const char* Name;
  TKind Kind;
  TBoxSetupSelectType Bounds;
  TBoxFacadeSetupType Facade;
  TEnd End; // in the lowest box, the one that stands on the panel
};

class CallersGaps : public testing::TestWithParam<TUntouchedCase> {};

} // namespace

TEST_P(CallersGaps, StayAsTheyWereDuringAndAfterTheBuild)
{
  RegisterFurnitureClasses();
  const TUntouchedCase& c = GetParam();
  TDesigner3D DS(nullptr);
  TBoxesSetupParams Setup;
  // A gap of its own, so that the one of a box on a panel differs from it.
  SixDrawerSetup(Setup, {c.Name, c.Kind, c.Bounds, c.Facade, 20});
  Setup.Handles().HandleType = bhtNone;
  std::unique_ptr<TBoxParamsCustom> Type = SixDrawerType(c.Kind);
  TBoxesMaker Maker;
  SetUpMaker(Maker, DS, Setup, *Type);
  const TGaps Before = GapsOf(Setup);

  TBoxCounter Done;
  int Changed = 0, Probes = 0;
  Maker.OnNextProgress = TNotifyEvent::Of<&TBoxCounter::Next>(&Done);
  Maker.OnProgress = [&](double Progress, bool& Cancel, const std::string&) {
    ++Probes;
    Changed += GapsOf(Setup) != Before;
    if (Done.Count == Setup.BoxCount - 1 && Progress >= 30) {
      if (c.End == eCancelled)
        Cancel = true;
      else if (c.End == eThrown)
        throw std::runtime_error("stopped");
    }
  };
  bool Made = false;
  if (c.End == eThrown)
    EXPECT_THROW(Maker.MakeBoxes(), std::runtime_error);
  else
    Made = Maker.MakeBoxes();
  EXPECT_EQ(Made, c.End == eMade);
  EXPECT_EQ(Done.Count, c.End == eMade ? 6 : 5) << "the build ended in the lowest box";
  EXPECT_GT(Probes, 6);
  EXPECT_EQ(Changed, 0) << "the setup's gaps were changed while the boxes were built";
  EXPECT_EQ(GapsOf(Setup), Before);
  // Each box got its gap: the bottom one, on a panel, the panel's (Z3 10, Z4 14).
  const double OnPanel = c.Facade == bfstAddOnFacade ? 24 : -4;
  ASSERT_EQ(Maker.CreatedBoxList().size(), static_cast<size_t>(Done.Count + (Made ? 0 : 1)));
  for (size_t k = 0; k < Maker.CreatedBoxList().size(); ++k)
    EXPECT_EQ(Maker.CreatedBoxList()[k]->BottomGap, k == 5 ? OnPanel : 20) << "box " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, CallersGaps,
    testing::Values(TUntouchedCase{"StandardMade", kStandart, bsstPanPan, bfstAddOnFacade, eMade},
                    TUntouchedCase{"StandardCancelled", kStandart, bsstLinePan, bfstInsertFacade, eCancelled},
                    TUntouchedCase{"StandardThrown", kStandart, bsstPanPan, bfstAddOnFacade, eThrown},
                    TUntouchedCase{"MetalMade", kSys, bsstLinePan, bfstInsertFacade, eMade},
                    TUntouchedCase{"MetalCancelled", kSys, bsstPanPan, bfstAddOnFacade, eCancelled},
                    TUntouchedCase{"MetalThrown", kSys, bsstLinePan, bfstAddOnFacade, eThrown},
                    TUntouchedCase{"ShelfMade", kBoard, bsstPanPan, bfstAddOnFacade, eMade},
                    TUntouchedCase{"ShelfThrown", kBoard, bsstLinePan, bfstInsertFacade, eThrown}),
    [](const testing::TestParamInfo<TUntouchedCase>& Info) { return std::string(Info.param.Name); });

// An inserted facade with a panel below: the bottom box sits Z3 above the panel, lower
// than its facade, which keeps Z4. The checks judge the box as the setup's gaps lay it
// out, and find no box beyond its facade.
TEST(SixDrawerNiche, ChecksJudgeTheBoxesAsTheSetupsGapsLayThemOut)
{
  RegisterFurnitureClasses();
  for (TKind Kind : {kStandart, kSys}) {
    TDesigner3D DS(nullptr);
    TBoxesSetupParams Setup;
    SixDrawerSetup(Setup, {"inserted-on-panel", Kind, bsstLinePan, bfstInsertFacade});
    std::unique_ptr<TBoxParamsCustom> Type = SixDrawerType(Kind);
    TBoxSetupErrorList Errors;
    TBoxesMaker Maker;
    SetUpMaker(Maker, DS, Setup, *Type);
    Maker.SetupErrorList = &Errors;
    ASSERT_TRUE(Maker.MakeBoxes()) << Kind;
    const TFurnBoxCustom& Bottom = *Maker.CreatedBoxList().back();
    EXPECT_NEAR(Bottom.GetBoxGab().Min.y, Bottom.LaidOutBoxGab().Min.y - 28, 1e-9) << Kind << ": -4 against 24";
    Maker.CheckErrors(true);
    for (int i = 0; i < Errors.Count(); ++i)
      EXPECT_NE(Errors.Items(i).Text, "Габариты короба выходят за габариты фасада") << Kind;
  }
}
