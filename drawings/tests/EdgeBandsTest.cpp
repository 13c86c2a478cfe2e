// The edge bands of a model and of one drawing (visibility by material, numbering,
// copies of covered elements) and the cache of symbol fragments read in a windowless
// drafting workbench.
#include "drawings/drawers/EdgeBands.h"
#include "drawings/drawers/FragmentCache.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/settings/PartDrawingParams.h"
#include "drawings/tests/SizesFixture.h"
#include "drawings/tests/TestScenes.h"
#include "furniture/FurnPanel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "geometry/ElemList2D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "services/TextCase.h"
#include "settings/DigitsText.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <random>


namespace fs = std::filesystem;

namespace {

class BandScene : public testing::Test {
protected:
  void SetUp() override { RegisterFurnitureClasses(); }

  TFurnPanel* Panel(double W = 600, double H = 400)
  {
    return test_scenes::AddPanel(DS.Model(), {.W = W, .H = H, .Built = false});
  }
  static TFurnButt& Band(TFurnPanel& P, int Elem, const std::string& Material, int Cut = -1)
  {
    return test_scenes::AddBand(P.Butts(), {.Elem = Elem, .Material = Material, .Thickness = 2, .Cut = Cut});
  }

  TDesigner3D DS;
};

std::vector<int> Tags(const TDrButtList& L)
{
  std::vector<int> out;
  for (int i = 0; i < L.Count(); ++i)
    out.push_back(L.Items(i).Butt().Tag);
  return out;
}

} // namespace

TEST_F(BandScene, BandsOfOneSharedPieceCarryOneNumber)
{
  TFurnPanel* p = Panel();
  TFurnButt& a = Band(*p, 0, "Кромка A", 2);
  Band(*p, 1, "Кромка B", -1);
  Band(*p, 2, "Кромка C", 2);
  TDrButtList list;
  AddPanelButts(*p, list);
  ASSERT_EQ(list.Count(), 3);
  list.SetButtsTags(false);
  EXPECT_EQ(Tags(list), (std::vector<int>{0, 1, 0}));

  // A hidden first piece keeps no number, its partner gets its own after B.
  a.Checked = false;
  TDrButtList hidden;
  AddPanelButts(*p, hidden);
  hidden.SetButtsTags(false);
  EXPECT_EQ(Tags(hidden), (std::vector<int>{-1, 0, 1}));
  // With the hidden ones: numbered as if all were shown; old numbers are dropped first.
  hidden.SetButtsTags(true);
  EXPECT_EQ(Tags(hidden), (std::vector<int>{0, 1, 0}));
  // The model's bands are not numbered by any of this.
  EXPECT_EQ(a.Tag, -1);
}

TEST_F(BandScene, ElementBandsAreSortedCopies)
{
  TFurnPanel* p = Panel();
  Band(*p, 0, "Кромка A");
  Band(*p, 1, "Кромка B");
  Band(*p, 0, "Кромка C").Checked = false;
  Band(*p, 0, "Кромка D");
  TDrButtList list;
  AddPanelButts(*p, list);
  list.Items(0).Butt().Tag = 5;
  list.Items(2).Butt().Tag = 1;
  list.Items(3).Butt().Tag = 2;

  TDrButtList out;
  list.GetElemButts(out, 0, false);
  ASSERT_EQ(out.Count(), 2);
  EXPECT_EQ(out.Items(0).Butt().Material, "Кромка D");
  EXPECT_EQ(out.Items(1).Butt().Material, "Кромка A");
  list.GetElemButts(out, 0, true);
  ASSERT_EQ(out.Count(), 3);
  EXPECT_EQ(out.Items(0).Butt().Material, "Кромка C");

  // Changing the copies leaves the list as it was.
  out.Items(0).Butt().Material = "changed";
  out.Items(0).Butt().Tag = 77;
  auto* line = dynamic_cast<T2DLine*>(out.Items(0).Elem());
  ASSERT_NE(line, nullptr);
  line->Pos1 = {-1000, -1000};
  EXPECT_EQ(list.Items(2).Butt().Material, "Кромка C");
  EXPECT_EQ(list.Items(2).Butt().Tag, 1);
  auto* own = dynamic_cast<T2DLine*>(list.Items(2).Elem());
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own->Pos1.x, -1000);
  EXPECT_NE(own, line);
}

TEST_F(BandScene, CropLeavesOutBandsOfRemovedElementsWherePanelFallsBackToTheStoredOne)
{
  // A rectangle with a stray line that closes no contour: it has no prepared element.
  TFurnPanel* p = Panel();
  T2DElemList contour;
  contour.AddList(p->Contour(), true);
  contour.Add(new T2DLine({700, 0}, {800, 50}));
  p->SetContour(contour);
  for (int i = 0; i < 5; ++i)
    Band(*p, i, "Кромка " + std::to_string(i));
  p->Build();
  ASSERT_NE(p->FindOrderedElem(0), nullptr);
  ASSERT_EQ(p->FindOrderedElem(4), nullptr);

  TDrButtList full;
  AddPanelButts(*p, full);
  ASSERT_EQ(full.Count(), 5);
  auto* stray = dynamic_cast<T2DLine*>(full.Items(4).Elem());
  ASSERT_NE(stray, nullptr);
  EXPECT_NEAR(stray->Pos1.x, 700, 1e-9);
  EXPECT_NEAR(stray->Pos2.y, 50, 1e-9);
  T2DPoint a1, a2, b1, b2;
  full.Items(1).Elem()->Gabarits(a1, a2);
  p->FindOrderedElem(1)->Gabarits(b1, b2);
  EXPECT_NEAR(a1.x, b1.x, 1e-9);
  EXPECT_NEAR(a2.y, b2.y, 1e-9);

  auto* crop = TObject3D::CreateOwned<TFurnPanelCrop>(DS.Model());
  crop->SetThickness(16);
  crop->SetContour(contour);
  for (int i = 0; i < 5; ++i)
    Band(*crop, i, "Кромка " + std::to_string(i));
  crop->Build();
  TDrButtList cropped;
  AddCropButts(*crop, cropped);
  ASSERT_EQ(cropped.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(cropped.Items(i).Butt().ElemIndex, i);
    EXPECT_NE(cropped.Items(i).Elem(), nullptr);
  }
}

TEST_F(BandScene, MirroredElementRunsTheOtherWay)
{
  TDrButtList list;
  TFurnButt b(nullptr);
  const T2DLine l({0, 0}, {10, 0});
  list.AddNew(b, &l);
  list.AddNew(b, nullptr);
  TDrButtList twin;
  twin.AddList(list);
  list.Transform(MakeScaleMatrix2D(-1, 1), sAxisY);
  auto* m = dynamic_cast<T2DLine*>(list.Items(0).Elem());
  EXPECT_NEAR(m->Pos1.x, -10, 1e-12);
  EXPECT_NEAR(m->Pos2.x, 0, 1e-12);
  EXPECT_EQ(list.Items(1).Elem(), nullptr);
  twin.Transform(MakeRotateMatrix2D(std::numbers::pi / 2), sNone);
  auto* r = dynamic_cast<T2DLine*>(twin.Items(0).Elem());
  EXPECT_NEAR(r->Pos2.x, 0, 1e-12);
  EXPECT_NEAR(r->Pos2.y, 10, 1e-12);
}

TEST_F(BandScene, PanelElemButtsAreCopiesOfTheShownBandsOfOneElement)
{
  TFurnPanel* p = Panel();
  Band(*p, 2, "Кромка A").Tag = 4;
  Band(*p, 2, "Кромка B").Checked = false;
  Band(*p, 3, "Кромка C");
  Band(*p, 0, "Кромка D");
  // What the collection held before goes.
  TFurnButtList out;
  out.Add()->Material = "old";
  GetPanelElemButts(*p, out, 2, false);
  ASSERT_EQ(out.Count(), 1);
  EXPECT_EQ(out.Butts(0)->Material, "Кромка A");
  EXPECT_EQ(out.Butts(0)->Tag, 4);
  EXPECT_NE(out.Butts(0), p->Butts().Butts(0));
  GetPanelElemButts(*p, out, 2, true);
  EXPECT_EQ(out.Count(), 2);
}

TEST_F(BandScene, ModelListSortsByMaterialAndFiltersByDisplayName)
{
  TFurnPanel* p1 = Panel();
  TFurnPanel* p2 = Panel(300, 300);
  Band(*p1, 0, "Кромка ПВХ 2мм\rK-22");
  Band(*p1, 1, "Технологическая\rT-1");
  Band(*p2, 0, "Кромка ПВХ 2мм\rK-22");
  Band(*p2, 1, "Кромка АБС\rA-5");
  TButtList list(false);
  list.AddButts(*DS.Model());
  ASSERT_EQ(list.Count(), 4);
  for (int i = 1; i < list.Count(); ++i)
    EXPECT_LE(list.Items(i - 1)->Material, list.Items(i)->Material);
  // Two bands of one material give one name.
  const TStringList names = list.ButtNames();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));

  // Without a filter nothing is hidden.
  EXPECT_FALSE(list.UnChecked(names[0]));
  TCreateDrawingsParamsObjFilter filter("Butt", "Технологич*");
  filter.Exceptions = {"технологич*"};
  list.SetButtFilter(&filter);
  const std::string tech = FormatMaterialName("Технологическая\rT-1");
  const std::string abs = FormatMaterialName("Кромка АБС\rA-5");
  EXPECT_TRUE(list.UnChecked(tech));
  list.UnCheckAllButts();
  int hidden = 0;
  for (int i = 0; i < list.Count(); ++i)
    hidden += list.Items(i)->Checked ? 0 : 1;
  EXPECT_EQ(hidden, 1);
  // Re-checked by the user in another letter case: shown again.
  filter.UserChecked = {LowerCaseUtf8(tech)};
  EXPECT_FALSE(list.UnChecked(tech));
  // A name no mask matches is hidden only when the user unchecked it.
  EXPECT_FALSE(list.UnChecked(abs));
  filter.UserUnChecked = {abs};
  EXPECT_TRUE(list.UnChecked(abs));
  list.CheckAll();
  for (int i = 0; i < list.Count(); ++i)
    EXPECT_TRUE(list.Items(i)->Checked);

  // Single objects come and go; the filter marks what AddObjAndUnCheck adds.
  list.RemoveObj(*p2);
  EXPECT_EQ(list.Count(), 2);
  list.AddObjAndUnCheck(*p2);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_FALSE(p2->Butts().Butts(1)->Checked);
  EXPECT_TRUE(p2->Butts().Butts(0)->Checked);
  // Anything but a panel is passed over.
  list.AddObj(*DS.Model());
  EXPECT_EQ(list.Count(), 4);
}

// ---- the fragment cache

namespace {

// The workbench, settings and scratch folder of the size tests.
class FragmentCacheTest : public SizesScene {
protected:
  // A symbol: a circle of radius 4 about Base and a line from it to the right.
  std::string WriteSymbol(const std::string& Name, Pnt Base, double Mstb)
  {
    TOblBufer b(ScratchLayerNumber);
    AddOkr(b, TOkrSpec{.LineType = 1, .Circle = {Base, 4}});
    AddLin(b, TLinSpec{.LineType = 2, .Seg = {Base, {Base.xp + 10, Base.yp}}});
    const std::string path = (Dir / Name).string();
    TRWFiles::WriteFrgToFile(b, path, TFrgPlacement{Base, Mstb, 3.5});
    b.AllClear();
    return path;
  }

};

} // namespace

TEST_F(FragmentCacheTest, OneFileInTwoLetterCasesIsReadOnce)
{
  const std::string path = WriteSymbol("Sym8.frw", {5, 7}, 2);
  TCachedFragments cache;
  const TCachedFragment* f = cache.GetFragment(path);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->OblBuf->Count(), 2);
  EXPECT_DOUBLE_EQ(f->FrgMstb, 2);
  EXPECT_NEAR(f->P.x, 5, 1e-12);
  EXPECT_NEAR(f->P.y, 7, 1e-12);
  EXPECT_EQ(f->FileName, LowerCaseUtf8(path));
  // Gone from disk: a second request in other letters is answered from the cache.
  fs::remove(path);
  std::string upper = path;
  for (char& c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(cache.GetFragment(upper), f);
  EXPECT_EQ(cache.Count(), 1);
  cache.Clear();
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_EQ(cache.GetFragment(path), nullptr);
}

TEST_F(FragmentCacheTest, MissingOrDamagedFileIsLookedForEveryTime)
{
  const std::string path = (Dir / "later.frw").string();
  TCachedFragments cache;
  EXPECT_EQ(cache.GetFragment(path), nullptr);
  EXPECT_EQ(cache.Count(), 0);
  {
    std::ofstream bad(path, std::ios::binary);
    bad << "*MAVOR*FRW*" << std::string(40, '\xff');
  }
  EXPECT_EQ(cache.GetFragment(path), nullptr);
  EXPECT_EQ(cache.Count(), 0);
  // Seeded noise after a good header: never a crash, never an entry that holds nothing.
  std::mt19937 rng(11);
  const std::string good = WriteSymbol("good.frw", {0, 0}, 1);
  std::string bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (int round = 0; round < 20; ++round) {
    std::string noisy = bytes.substr(0, bytes.size() / 2 + rng() % (bytes.size() / 2));
    for (size_t i = 260; i < noisy.size(); i += 1 + rng() % 7)
      noisy[i] = static_cast<char>(rng());
    const std::string name = (Dir / ("noisy" + std::to_string(round) + ".frw")).string();
    std::ofstream(name, std::ios::binary) << noisy;
    if (const TCachedFragment* f = cache.GetFragment(name)) {
      EXPECT_GT(f->FrgMstb, 0);
    }
  }
  WriteSymbol("later.frw", {1, 1}, 1);
  const TCachedFragment* f = cache.GetFragment(path);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->OblBuf->Count(), 2);
}

TEST_F(FragmentCacheTest, DrawnCopyIsPlacedScaledAndTurnedWhileTheCacheStays)
{
  const std::string path = WriteSymbol("turn.frw", {5, 7}, 2);
  TCachedFragments cache;
  const TCachedFragment* f = cache.GetFragment(path);
  ASSERT_NE(f, nullptr);
    TOblBufer out(ScratchLayerNumber);
  DrawCachedFragment(*f, out, {100, 50}, std::numbers::pi / 2);
  ASSERT_EQ(out.Count(), 2);
  auto* c = dynamic_cast<TOkr*>(out.Items(0));
  auto* l = dynamic_cast<TLin*>(out.Items(1));
  ASSERT_TRUE(c && l);
  // Scale 2 / 0.5 = 4: the radius 4 becomes 16, the line of 10 becomes 40 going up.
  EXPECT_NEAR(c->TOk.pl1.xp, 100, 0.001);
  EXPECT_NEAR(c->TOk.pl1.yp, 50, 0.001);
  EXPECT_NEAR(c->TOk.RO, 16, 0.001);
  EXPECT_EQ(c->tipl, 1);
  EXPECT_EQ(l->tipl, 2);
  EXPECT_NEAR(l->Tli.pl2.xp, 100, 0.001);
  EXPECT_NEAR(l->Tli.pl2.yp, 90, 0.001);
  auto* own = dynamic_cast<TOkr*>(f->OblBuf->Items(0));
  EXPECT_NEAR(own->TOk.pl1.xp, 5, 1e-12);
  EXPECT_NEAR(own->TOk.RO, 4, 1e-12);
  out.AllClear();
}
