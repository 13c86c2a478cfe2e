// A niche of six drawers of each kind, bounded by lines or panels, with an overlay or an
// inserted facade: the saved model is compared byte for byte with the one recorded in
// tests/data.
#include "boxes/DrawerMaker.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "boxes/tests/SixDrawerNiche.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using box_test::NicheCases;
using box_test::SixDrawerSetup;
using box_test::SixDrawerType;
using box_test::TNicheCase;

constexpr const char* GoldenFile = KD_TEST_DATA_DIR "/six-drawer-niche.txt";

void SetUpMaker(TBoxesMaker& M, TDesigner3D& DS, TBoxesSetupParams& S, TBoxParamsCustom& P)
{
  M.Gabarits = TRange3d::Create(TVector3d(0, 0, 0), box_test::SixDrawerNicheSize);
  M.Owner = DS.Model();
  M.SetupParams = &S;
  M.Params = &P;
}

std::string BuildAndSave(const TNicheCase& c)
{
  TDesigner3D DS(nullptr);
  TBoxesSetupParams Setup;
  SixDrawerSetup(Setup, c);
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
  if (box_test::RecordingFingerprints()) {
    ASSERT_TRUE(box_test::WriteFingerprints(
        GoldenFile, "The saved six-drawer niche of each case: byte count and FNV-1a of the bytes.", Got))
        << GoldenFile;
    GTEST_SKIP() << "recorded " << GoldenFile;
  }
  const std::map<std::string, std::string> Want = box_test::ReadFingerprints(GoldenFile);
  ASSERT_EQ(Want.size(), std::size(NicheCases)) << "no complete record in " << GoldenFile;
  for (const auto& [Name, Print] : Got)
    EXPECT_EQ(Print, Want.count(Name) ? Want.at(Name) : "missing") << Name;
}
