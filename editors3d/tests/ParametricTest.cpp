// Parametric blocks: the stored scheme, the counts by length, and the layouts of the
// parametric box (by count, while the items fit, from either end, centred).
#include "editors3d/elastic/ParametricBox.h"
#include "editors3d/elastic/ParametricScheme.h"

#include "editors3d/elastic/ElasticBlock.h"
#include "editors3d/tests/ElasticTestSupport.h"
#include "furniture/FurnitureInfo.h"
#include "furniture/InstallationScheme.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace ElasticTest;

// The single default relation, with a count of 2, is what gives two items in the layouts below
// that set no relations.
TEST(ParametricScheme, AFreshSchemeIsEmptyAndNotValid)
{
  TParametricScheme s;
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_FALSE(s.IsValid());
  EXPECT_EQ(s.MountAxis(), 1);
  EXPECT_DOUBLE_EQ(s.PrimStep(), 32);
  ASSERT_EQ(s.Relations()->Count(), 1);
  EXPECT_EQ(s.Relations()->Items(0).Count, 2);
}

// Index 0 fixes the step, 1 fixes the primary item and 2 fixes both. The text round trip shows
// that the flags come back with the stored index.
TEST(ParametricScheme, SizeParamIndexSetsTheFixingFlags)
{
  struct TCase {
    int Index;
    bool FixPrim, FixStep;
  };
  for (const TCase& c : {TCase{0, false, true}, TCase{1, true, false}, TCase{2, true, true}}) {
    TParametricScheme s;
    s.SetSizeParamIndex(c.Index);
    EXPECT_EQ(s.FixPrimObject(), c.FixPrim) << c.Index;
    EXPECT_EQ(s.FixStep(), c.FixStep) << c.Index;
    // Loading goes through the same setter.
    TParametricScheme back;
    back.SetAsString(s.GetAsString());
    EXPECT_EQ(back.FixPrimObject(), c.FixPrim) << c.Index;
    EXPECT_EQ(back.FixStep(), c.FixStep) << c.Index;
  }
}

// Values left at their defaults write no node, and the additional item is written once it has a
// file name. A reader must therefore take a missing node as the default.
TEST(ParametricScheme, StoredKeysAndTheAdditionalItem)
{
  TParametricScheme s;
  s.SetName("Полки");
  s.PrimaryObject()->SetFileName("items/shelf.frw");
  s.SetMountDirection(bmdLeftToRight);
  s.SetStartIndent(20);
  s.SetSymmetrize(true);
  TXBSDoc doc;
  s.SaveTo(&doc);
  EXPECT_EQ(doc.FindNode("AdditObj"), nullptr);
  EXPECT_EQ(doc.FindNode("SizeParam"), nullptr);
  EXPECT_EQ(doc.FindNode("AroundStep"), nullptr);
  EXPECT_NE(doc.FindNode("Symmetrize"), nullptr);
  EXPECT_EQ(doc.ReadInteger("MountDir"), bmdLeftToRight);
  TParametricScheme back;
  back.LoadFrom(&doc);
  EXPECT_FALSE(back.AdditionalObject()->Exists());
  EXPECT_EQ(back.PrimaryObject()->FileName(), "items/shelf.frw");
  // The axis follows from the direction: left to right gives axis 0, while a fresh scheme has axis
  // 1.
  EXPECT_EQ(back.MountAxis(), 0);
  EXPECT_DOUBLE_EQ(back.StartIndent(), 20);
  EXPECT_TRUE(back.Symmetrize());
  s.AdditionalObject()->SetFileName("items/drawer.frw");
  // A new document, so the node looked for cannot be left over from the first save.
  TXBSDoc with;
  s.SaveTo(&with);
  EXPECT_NE(with.FindNode("AdditObj"), nullptr);
}

// The box size is the one value here that a copy does not take over: 900 x 700 x 500 falls back to
// 300 in each direction, while the name and the step of 64 are kept.
TEST(ParametricScheme, ACopyHasTheDefaultBoxSize)
{
  TParametricScheme s;
  s.SetName("Полки");
  s.SetBoxSize(TVector3d(900, 700, 500));
  s.SetPrimStep(64);
  std::unique_ptr<TParametricScheme> c = s.MakeCopy();
  ExpectNear(c->BoxSize(), TVector3d(300, 300, 300));
  EXPECT_EQ(c->Name(), "Полки");
  EXPECT_DOUBLE_EQ(c->PrimStep(), 64);
}

// A relation holds up to and including its length, and the first one long enough decides. So 900
// gives 2, 950 passes on to the 1200 entry and gives 3, and 1500, beyond the last entry, keeps
// that entry's 3. Length 0 and an empty list give 0, and a lone relation of length 0 serves the
// lengths tried here.
TEST(ParametricBox, CountsByLength)
{
  TFurnInstallRelations defaults;
  defaults.AddNewRelation(0, 2);
  for (double l : {1.0, 500.0, 720.0, 5000.0})
    EXPECT_EQ(TParametricBox::CountForLength(defaults, l), 2) << l;
  TFurnInstallRelations r;
  r.AddNewRelation(600, 1);
  r.AddNewRelation(900, 2);
  r.AddNewRelation(1200, 3);
  struct TCase {
    double Length;
    int Count;
  };
  for (const TCase& c : {TCase{900, 2}, TCase{950, 3}, TCase{1500, 3}, TCase{0, 0}, TCase{300, 1}, TCase{600, 1}})
    EXPECT_EQ(TParametricBox::CountForLength(r, c.Length), c.Count) << c.Length;
  EXPECT_EQ(TParametricBox::CountForLength(TFurnInstallRelations(), 500), 0);
}

class ParametricLayout : public ElasticFixture {
protected:
  // A parametric block 600 x 720 x 500 holding one shelf item; the scheme's primary item
  // names the shelf, so the box reuses it and copies of it.
  void SetUp() override
  {
    Block = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
    Limits = TObject3D::CreateOwned<TModelLimits>(Block);
    Limits->SetLimitSize(TVector3d(600, 720, 500));
    Limits->Build();
    auto* item = TObject3D::CreateOwned<TFurnBlock>(Block);
    item->SetName("Полка");
    TFurnPanel* shelf = NewPanel(item, 600, 500);
    // The turn lays the upright panel flat, with its 500 running towards negative z and its
    // thickness along y. The shift by 500 then brings it back to z from 0 to 500.
    shelf->Rotate(XAxis, -Pi / 2);
    shelf->SetPosition(TVector3d(0, 0, 500));
    shelf->Build();
    item->Build();
    Block->Build();
    Scheme.SetDS(&DS);
    Scheme.PrimaryObject()->SetName("Полка");
    // The file does not exist, so the layouts depend on the item already in the block, matched by
    // its name.
    Scheme.PrimaryObject()->SetFileName("no-such-folder/shelf.frw");
    Scheme.SetPrimStep(100);
  }
  // The items' global y ranges, from the bottom up.
  std::vector<std::pair<double, double>> Items()
  {
    std::vector<std::pair<double, double>> r;
    for (int i = 0; i < Block->Count(); ++i) {
      TObject3D* o = Block->GetObjectByIndex(i);
      // The limits object spans the whole block and is not an item, so it is left out.
      if (!o->Is<TModelLimits>())
        r.push_back({o->GetGabMin().y, o->GetGabMax().y});
    }
    // Sorted by lower edge, because a run laid from the top need not store its items from the
    // bottom up.
    std::sort(r.begin(), r.end());
    return r;
  }
  void Remount(double Height)
  {
    Block->ParamSectionNode("Elastic", true);
    // Uses the fixture's scheme directly, not one stored in the block.
    TParametricBox box(Block, &Scheme);
    box.Remount(TVector3d(600, Height, 500));
  }

  TFurnBlock* Block = nullptr;
  TModelLimits* Limits = nullptr;
  TParametricScheme Scheme;
};

// The step is the gap between items, so the second shelf starts at 16 + 100 = 116 whatever the
// height. Remounting the same block three times also shows that items do not pile up from one run
// to the next.
TEST_F(ParametricLayout, TheDefaultRelationsGiveTwoItemsAtEveryLength)
{
  Scheme.SetMountDirection(bmdDownToUp);
  for (double h : {400.0, 720.0, 1500.0}) {
    Remount(h);
    const auto items = Items();
    ASSERT_EQ(items.size(), 2u) << h;
    EXPECT_NEAR(items[0].first, 0, Tol);
    EXPECT_NEAR(items[1].first, 116, Tol);
    ExpectNear(Limits->LimitSize(), TVector3d(600, h, 500));
  }
}

// With item and step both fixed, the count is what fits. After the indent 700 remain: six shelves
// take 6 * 16 + 5 * 100 = 596, seven would need 712. The first hangs at 684 to 700, and the top of
// the last is at 700 - 5 * 116 = 120.
TEST_F(ParametricLayout, ANegativeDirectionRunsFromTheEnd)
{
  Scheme.SetMountDirection(bmdTopToBottom);
  Scheme.SetSizeParamIndex(2);
  Scheme.SetStartIndent(20);
  Remount(720);
  const auto items = Items();
  ASSERT_EQ(items.size(), 6u);
  EXPECT_NEAR(items.back().second, 700, Tol);
  EXPECT_NEAR(items.back().first, 684, Tol);
  EXPECT_NEAR(items.front().second, 120, Tol);
}

// Without an indent seven shelves fit, taking 712 of the 720. Symmetrize leaves the count alone
// and splits the spare 8, so the run moves from 0 to 712 up to 4 to 716.
TEST_F(ParametricLayout, SymmetrizeCentresTheRun)
{
  Scheme.SetMountDirection(bmdDownToUp);
  Scheme.SetSizeParamIndex(2);
  Remount(720);
  auto items = Items();
  ASSERT_EQ(items.size(), 7u);
  EXPECT_NEAR(items.front().first, 0, Tol);
  EXPECT_NEAR(items.back().second, 712, Tol);
  Scheme.SetSymmetrize(true);
  Remount(720);
  items = Items();
  ASSERT_EQ(items.size(), 7u);
  EXPECT_NEAR(items.front().first, 4, Tol);
  EXPECT_NEAR(items.back().second, 716, Tol);
}

// A scheme without a primary item has nothing to lay out, so Remount must leave the limits at 720
// as well; resizing them alone would part them from the content.
TEST_F(ParametricLayout, WithoutAPrimaryItemTheContentStays)
{
  TParametricScheme empty;
  Block->ParamSectionNode("Elastic", true);
  TParametricBox box(Block, &empty);
  box.Remount(TVector3d(600, 900, 500));
  EXPECT_EQ(Items().size(), 1u);
  ExpectNear(Limits->LimitSize(), TVector3d(600, 720, 500));
}

TEST_F(ParametricLayout, TheBlockReadsAndSavesItsOwnScheme)
{
  Scheme.SetMountDirection(bmdDownToUp);
  // The scheme is kept as text under the block's Elastic section. That entry is what marks the
  // block as parametric and what RemountBox reads, as no scheme is passed to it.
  Block->ParamSectionNode("Elastic", true)->FindOrCreate("Scheme")->SetAsString(Scheme.GetAsString());
  EXPECT_TRUE(TElasticBlockTransformer::IsParamtericBlock(Block));
  TParametricBox::RemountBox(Block, TVector3d(600, 900, 500));
  EXPECT_EQ(Items().size(), 2u);
  ExpectNear(Limits->LimitSize(), TVector3d(600, 900, 500));
  // Resizing the block along the mount axis remounts it.
  TElasticBlockTransformer::ResizeBlock(Block, TVector3d(600, 1000, 500), nullptr, false);
  ExpectNear(Limits->LimitSize(), TVector3d(600, 1000, 500));
  TElasticBlockTransformer t;
  ASSERT_TRUE(t.LoadFrom(Block));
  EXPECT_TRUE(t.HasPlanes(1));
}

// The new block holds no items yet, just limits of 1000 in each direction. A box made from the
// block alone has to find the scheme in it, which shows that the scheme was stored and not merely
// used.
TEST_F(ParametricLayout, AMadeParametricBlockHoldsItsScheme)
{
  Scheme.SetName("Полки");
  std::unique_ptr<TFurnBlock> b = Scheme.MakeFastener(&DS);
  EXPECT_EQ(b->Name(), "Полки");
  EXPECT_EQ(b->DatumMode(), fdmBox);
  ASSERT_EQ(b->Count(), 1);
  auto* l = dynamic_cast<TModelLimits*>(b->GetObjectByIndex(0));
  ASSERT_NE(l, nullptr);
  ExpectNear(l->LimitSize(), TVector3d(1000, 1000, 1000));
  EXPECT_TRUE(TElasticBlockTransformer::IsParamtericBlock(b.get()));
  TParametricBox box(b.get());
  EXPECT_EQ(box.Scheme()->Name(), "Полки");
  EXPECT_EQ(box.Scheme()->PrimaryObject()->FileName(), "no-such-folder/shelf.frw");
}

} // namespace
