// Identities of scene objects and references held by identity.
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <vector>

namespace {

// A fresh designer has handed out identities to its model and the model's scratch
// area; the counter tells where the next one starts.
int32_t Next(TDesigner3D& ds) { return ds.UIDGen()->CurrentValue(); }

TEST(Identity, NewObjectsCountUp)
{
  TDesigner3D ds;
  const int32_t first = Next(ds);
  auto a = TObject3D::Create(&ds);
  auto b = TObject3D::Create(&ds);
  auto c = TObject3D::Create(&ds);
  // Identities are compared with the counter read beforehand, so the test does not depend on how
  // many a new designer uses up itself.
  EXPECT_EQ(a->UID(), first);
  EXPECT_EQ(b->UID(), first + 1);
  EXPECT_EQ(c->UID(), first + 2);
  EXPECT_EQ(Next(ds), first + 3);
}

TEST(Identity, PresetIdentitiesArePlantedOrReplaced)
{
  TDesigner3D ds;
  // A free identity is kept and pushes the counter past it: 10 moves it to 11. The second 10 is
  // taken, so b gets 11 and the counter goes to 12. 7 is free and below the counter, so it is kept
  // and the counter stays at 12. This needs 7 and 10 to be unused in a new designer.
  auto a = TObject3D::CreateID(&ds, 10);
  EXPECT_EQ(a->UID(), 10);
  EXPECT_EQ(Next(ds), 11);
  auto b = TObject3D::CreateID(&ds, 10);
  EXPECT_EQ(b->UID(), 11);
  auto c = TObject3D::CreateID(&ds, 7);
  EXPECT_EQ(c->UID(), 7);
  EXPECT_EQ(ds.UIDGen()->GetObjectByID(7), c.get());
  EXPECT_EQ(Next(ds), 12);
}

TEST(Identity, DeletedObjectsStopResolving)
{
  TDesigner3D ds;
  auto a = TObject3D::Create(&ds);
  auto b = TObject3D::Create(&ds);
  const int32_t id = a->UID();
  a.reset();
  EXPECT_EQ(ds.UIDGen()->GetObjectByID(id), nullptr);
  EXPECT_EQ(ds.UIDGen()->GetObjectByID(b->UID()), b.get());
}

TEST(Identity, AStoredIdentityOfADeletedObjectLoadsAsBefore)
{
  TDesigner3D ds;
  auto a = TObject3D::Create(&ds);
  const int32_t id = a->UID();
  a.reset();
  auto again = TObject3D::CreateID(&ds, id);
  EXPECT_EQ(again->UID(), id);
  // The deletion was counted, and planting the same identity again takes it off the count.
  EXPECT_EQ(ds.UIDGen()->DeletedCount(), 0);
}

struct TCompactionCase {
  const char* Name;
  int Created;
  bool DeleteHighest;  // delete the most recent objects, else the oldest
  // With compaction at every hundred, 100 or 200 deletions leave a deleted count of 0, while 99
  // leaves 99, one short of it.
  int Deleted;
  friend void PrintTo(const TCompactionCase& c, std::ostream* os) { *os << c.Name; }
};

class Compaction : public testing::TestWithParam<TCompactionCase> {};

TEST_P(Compaction, NeverHandsAnIdentityOutTwice)
{
  const TCompactionCase& c = GetParam();
  TDesigner3D ds;
  // Declared after the designer, so the objects are destroyed first, while their generator still
  // exists.
  std::vector<std::unique_ptr<TObject3D>> objs;
  std::set<int32_t> handedOut;
  for (int i = 0; i < c.Created; ++i) {
    objs.push_back(TObject3D::Create(&ds));
    handedOut.insert(objs.back()->UID());
  }
  std::vector<TObject3DID> stale;
  for (int i = 0; i < c.Deleted; ++i) {
    // Deleted slots stay in the vector as null pointers, so its size is constant and the index
    // holds. For 150 objects, i = 0 takes objs[149] and i = 99 takes objs[50].
    std::unique_ptr<TObject3D>& victim = c.DeleteHighest ? objs[objs.size() - 1 - static_cast<size_t>(i)]
                                                         : objs[static_cast<size_t>(i)];
    // The reference is taken before the reset, because it needs the living object to learn its
    // identity.
    stale.emplace_back(victim.get());
    victim.reset();
  }
  // Every hundred deletions compact the tables.
  EXPECT_EQ(ds.UIDGen()->DeletedCount(), c.Deleted % TUIDGenerator::CompactionThreshold);
  for (int i = 0; i < 50; ++i) {
    auto fresh = TObject3D::Create(&ds);
    // The insert reports false for an identity seen before. Deleting the highest ones is the hard
    // case: a counter set back to the highest survivor would give them out again, and stale
    // references would then resolve to strangers.
    EXPECT_TRUE(handedOut.insert(fresh->UID()).second) << "identity " << fresh->UID() << " handed out again";
    for (const TObject3DID& ref : stale) {
      ASSERT_EQ(ref.GetObj(), nullptr);
    }
    // Keeping the new object alive matters: letting it die would add a deletion per round and, in
    // the case with 99, trigger a compaction.
    objs.push_back(std::move(fresh));
  }
  // The set is ordered, so its last element is the highest identity ever given out, deleted ones
  // included. A reset must stay above it.
  ds.UIDGen()->ResetCounter();
  EXPECT_GT(Next(ds), *handedOut.rbegin());
}

INSTANTIATE_TEST_SUITE_P(Cases, Compaction,
                         testing::Values(TCompactionCase{"HighestDeletedOnce", 150, true, 100},
                                         TCompactionCase{"HighestDeletedTwice", 300, true, 200},
                                         TCompactionCase{"OldestDeleted", 150, false, 100},
                                         TCompactionCase{"BelowThreshold", 120, true, 99}),
                         [](const testing::TestParamInfo<TCompactionCase>& info) { return info.param.Name; });

TEST(Identity, CounterOnlyGoesUp)
{
  TDesigner3D ds;
  const int32_t first = Next(ds);
  // A step back would repeat identities, so it throws, and the check below shows that the counter
  // did not move.
  EXPECT_THROW(ds.UIDGen()->IncCounter(-1), E3DError);
  ds.UIDGen()->IncCounter(5);
  EXPECT_EQ(Next(ds), first + 5);
}

TEST(Identity, FindObjectByClassTakesTheHighestIdentity)
{
  TDesigner3D ds;
  auto m1 = TObject3D::Create<TTriMesh>(&ds);
  auto plain = TObject3D::Create(&ds);
  auto m2 = TObject3D::Create<TTriMesh>(&ds);
  EXPECT_EQ(ds.FindObject(&TTriMesh::ClassInfo), m2.get());
  // Once the newest mesh is gone, the search falls back to the older one and passes over the plain
  // object created between them.
  m2.reset();
  EXPECT_EQ(ds.FindObject(&TTriMesh::ClassInfo), m1.get());
}

TEST(UIDList, SkipsObjectsThatAreGone)
{
  TDesigner3D ds;
  auto gone1 = TObject3D::Create(&ds);
  auto gone2 = TObject3D::Create(&ds);
  auto live = TObject3D::Create(&ds);
  TUIDList list;
  list.Add(gone1.get());
  list.Add(gone2.get());
  list.Add(live.get());
  gone1.reset();
  gone2.reset();
  std::vector<TObject3D*> seen;
  for (TObject3D* o : list.GetEnumerator()) {
    seen.push_back(o);
  }
  EXPECT_EQ(seen, (std::vector<TObject3D*>{live.get()}));
  int calls = 0;
  list.DoAction([&](TObject3D*) { ++calls; }, nullptr);
  EXPECT_EQ(calls, 1);
  // Enumerating only skips dead entries; Pack removes them, which is why the live object moves
  // from index 2 to index 0.
  list.Pack();
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetObject(0), live.get());
}

TEST(UIDList, NeedsAGeneratorToResolve)
{
  TUIDList list;
  // A bare number brings no generator along, so resolving it throws instead of returning null.
  list.Add(5);
  EXPECT_THROW(list.GetObject(0), E3DError);
}

TEST(ObjectID, ResolvesUntilTheObjectIsFreed)
{
  TDesigner3D ds;
  auto obj = TObject3D::Create(&ds);
  TObject3DID ref(obj.get());
  EXPECT_EQ(ref.GetObj(), obj.get());
  // Clearing sets the identity to 0 but keeps the generator, so the reference still belongs to its
  // designer.
  ref.SetObj(nullptr);
  EXPECT_EQ(ref.FUID, 0);
  EXPECT_EQ(ref.FGen, ds.UIDGen());
  ref.SetObj(obj.get());
  obj.reset();
  EXPECT_EQ(ref.GetObj(), nullptr);
}

}  // namespace
