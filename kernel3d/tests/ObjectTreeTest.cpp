// Construction defaults, ownership, placement between owners and update blocks.
#include "kernel3d/Designer3D.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/tests/KernelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace {

// A list that counts how often its box is recomputed.
class TProbeList : public T3DObjectList {
  KD_OBJECT3D_CLASS(TProbeList)
public:
  explicit TProbeList(const TObject3DInit& Init) : T3DObjectList(Init) {}
  // Counts the call and then delegates, so the resulting box is the same as for an ordinary list.
  bool CalculateSurroundGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt) override
  {
    ++Recomputes;
    return T3DObjectList::CalculateSurroundGabarits(Min, Max, Mt);
  }
  // Building the scene can raise this too, so a test sets it to 0 before the part it measures.
  int Recomputes = 0;
};
KD_OBJECT3D_CLASS_IMPL(TProbeList, T3DObjectList);

TEST(SceneObject, NewObjectHasTheDefaults)
{
  TDesigner3D ds;
  auto obj = TObject3D::Create(&ds);
  EXPECT_EQ(obj->Position(), ZeroVector);
  EXPECT_EQ(obj->Rotation().ImagPart, ZeroVector);
  EXPECT_EQ(obj->Rotation().RealPart, 1.0);
  EXPECT_TRUE(obj->HasDefaultTransform());
  EXPECT_EQ(obj->Color(), ColorNotSet);
  EXPECT_TRUE(obj->Visible());
  EXPECT_TRUE(obj->CollisionDetection());
  EXPECT_GT(obj->UID(), 0);
  // The identifier leads back to the same object, so registration happens during creation, without
  // an owner being needed.
  EXPECT_EQ(ds.UIDGen()->GetObjectByID(obj->UID()), obj.get());
}

TEST(SceneObject, TemporaryObjectIsNeverRegistered)
{
  TDesigner3D ds;
  const int before = ds.UIDGen()->EntryCount();
  auto temp = TObject3D::CreateTemp(&ds);
  EXPECT_EQ(temp->UID(), -1);
  EXPECT_EQ(ds.UIDGen()->EntryCount(), before);
  // Destroyed explicitly, because the deletion count is only meaningful once the object is gone.
  // An object that was never registered must leave no deletion record either.
  temp.reset();
  EXPECT_EQ(ds.UIDGen()->DeletedCount(), 0);
}

TEST(SceneObject, SettingAZeroPositionStillLeavesTheDefaultTransform)
{
  TDesigner3D ds;
  auto obj = TObject3D::Create(&ds);
  obj->SetPosition(ZeroVector);
  // The default transform is a state of its own and not a comparison with zero: the position
  // equals the default one, yet the object no longer counts as untransformed until
  // SetDefaultTransform is called.
  EXPECT_FALSE(obj->HasDefaultTransform());
  obj->SetDefaultTransform();
  EXPECT_TRUE(obj->HasDefaultTransform());
}

// ---- ownership errors ----

struct TOwnershipErrorCase {
  const char* Name;
  std::function<void(TDesigner3D&)> Action;
  const char* Message;
  friend void PrintTo(const TOwnershipErrorCase& c, std::ostream* os) { *os << c.Name; }
};

class OwnershipError : public testing::TestWithParam<TOwnershipErrorCase> {};

TEST_P(OwnershipError, RaisesTheKernelErrorWithItsText)
{
  TDesigner3D ds;
  try {
    GetParam().Action(ds);
    // Reached only when the action returns normally. FAIL records a failure and returns, so the
    // handler below does not swallow it.
    FAIL() << "no error raised";
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), GetParam().Message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnershipError,
    testing::Values(
        TOwnershipErrorCase{"IntoItself",
                            [](TDesigner3D& ds) {
                              auto* a = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
                              // The shortest possible cycle: the object would be its own owner.
                              a->SetOwner(a);
                            },
                            "Circular object reference"},
        TOwnershipErrorCase{"IntoItsGrandchild",
                            [](TDesigner3D& ds) {
                              auto* a = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
                              auto* b = TObject3D::CreateOwned<T3DObjectList>(a);
                              auto* c = TObject3D::CreateOwned<T3DObjectList>(b);
                              // The chain is a, b, c, so the new owner lies two levels below the
                              // object being moved. Looking only at the direct owner of c would
                              // find b and miss the cycle.
                              a->SetOwner(c);
                            },
                            "Circular object reference"},
        TOwnershipErrorCase{"OwnedWithoutOwner",
                            [](TDesigner3D&) { TObject3D::CreateOwnedID<TObject3D>(nullptr, 5); },
                            "Can not create 3d object outside DS"},
        TOwnershipErrorCase{"NotAList",
                            [](TDesigner3D& ds) { TObject3D::CreateOwned<TObject3D>(ds.Model())->AsList(); },
                            "The object is not list"},
        TOwnershipErrorCase{"NotAMesh",
                            [](TDesigner3D& ds) { TObject3D::CreateOwned<TObject3D>(ds.Model())->AsMesh(); },
                            "The object is not mesh"},
        TOwnershipErrorCase{"CountRaised",
                            [](TDesigner3D& ds) {
                              TObject3D::CreateOwned<TObject3D>(ds.Model());
                              // The count is 1 and 2 is requested. SetCount can shrink a list but
                              // can't invent objects to fill it.
                              ds.Model()->SetCount(ds.Model()->Count() + 1);
                            },
                            "Can not change 3d objects count."},
        TOwnershipErrorCase{"CountNegative", [](TDesigner3D& ds) { ds.Model()->SetCount(-1); },
                            "Can not change 3d objects count."}),
    [](const testing::TestParamInfo<TOwnershipErrorCase>& info) { return info.param.Name; });

TEST(Ownership, RefusedMoveLeavesTheObjectWhereItWas)
{
  TDesigner3D ds;
  auto* a = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
  auto* b = TObject3D::CreateOwned<T3DObjectList>(a);
  // The refusal has to come before the object is taken out of its old owner; otherwise the checks
  // below would find it missing from the model.
  EXPECT_THROW(a->SetOwner(b), E3DError);
  EXPECT_EQ(a->Owner(), ds.Model());
  EXPECT_EQ(ds.Model()->IndexOf(a), 0);
  EXPECT_EQ(b->Owner(), a);
}

TEST(Ownership, MovingKeepsTheLocalPlacementAndReTransformKeepsTheGlobalOne)
{
  TDesigner3D ds;
  auto* a = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
  auto* b = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
  b->SetPosition({100, 0, 0});
  auto* obj = TObject3D::CreateOwned<TObject3D>(a);
  obj->SetPosition({1, 2, 3});
  // Changing the owner keeps the local numbers, so the object jumps in space: local (1, 2, 3)
  // inside b at x = 100 gives global (101, 2, 3).
  obj->SetOwner(b);
  EXPECT_EQ(obj->Position(), TVector3d(1, 2, 3));
  EXPECT_EQ(obj->ObjectToGlobal(ZeroVector), TVector3d(101, 2, 3));
  // Has to run before the change of owner. It rewrites the placement from the coordinates of b to
  // those of a, and since a is not moved, the local position becomes (101, 2, 3). SetOwner then
  // keeps those numbers, and with them the global place.
  obj->ReTransform(b, a);
  obj->SetOwner(a);
  EXPECT_EQ(obj->ObjectToGlobal(ZeroVector), TVector3d(101, 2, 3));
  EXPECT_EQ(a->Count(), 1);
  EXPECT_EQ(b->Count(), 0);
}

TEST(Ownership, AFreedObjectIsReachableFromNowhere)
{
  TDesigner3D ds;
  auto* list = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
  auto* obj = TObject3D::CreateOwned<TObject3D>(list);
  // Copied now, because the object can't be asked for it after Free.
  const int32_t uid = obj->UID();
  // Selected and highlighted on purpose, so that the model holds further references that freeing
  // must drop.
  obj->SetSelected(true);
  obj->SetHighlighted(true);
  obj->Free();
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(ds.UIDGen()->GetObjectByID(uid), nullptr);
  EXPECT_EQ(ds.Model()->SelectionCount(), 0);
  EXPECT_EQ(ds.Model()->HighlightCount(), 0);
}

TEST(Ownership, DetachedObjectBelongsToTheCaller)
{
  TDesigner3D ds;
  auto* obj = TObject3D::CreateOwned<TObject3D>(ds.Model());
  obj->SetSelected(true);
  // Ownership passes to the caller. Detaching also ends the selection, so the model keeps no
  // selected object it does not contain.
  std::unique_ptr<TObject3D> own = obj->Detach();
  EXPECT_EQ(own->Owner(), nullptr);
  EXPECT_FALSE(own->Selected());
  EXPECT_EQ(ds.Model()->Count(), 0);
  // The pointer is moved in, so the model owns the object again and own must not be used
  // afterwards.
  ds.Model()->Add(std::move(own));
  EXPECT_EQ(ds.Model()->Count(), 1);
}

TEST(Ownership, ClearFreesEveryChildAndCountShrinksFromTheEnd)
{
  TDesigner3D ds;
  auto* list = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
  std::vector<int32_t> uids;
  for (int i = 0; i < 5; ++i) {
    uids.push_back(TObject3D::CreateOwned<TObject3D>(list)->UID());
  }
  // Shrinking from 5 to 3 frees the objects at indexes 3 and 4 and keeps 0 to 2, which the two
  // lookups check on both sides of the border.
  list->SetCount(3);
  EXPECT_EQ(list->Count(), 3);
  EXPECT_EQ(ds.UIDGen()->GetObjectByID(uids[3]), nullptr);
  EXPECT_NE(ds.UIDGen()->GetObjectByID(uids[2]), nullptr);
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(ds.UIDGen()->GetObjectByID(uids[0]), nullptr);
}

TEST(Ownership, ChangeObjectIndexClampsToTheLastPlace)
{
  TDesigner3D ds;
  auto* a = TObject3D::CreateOwned<TObject3D>(ds.Model());
  TObject3D::CreateOwned<TObject3D>(ds.Model());
  TObject3D::CreateOwned<TObject3D>(ds.Model());
  // Index 100 is far past the end; with three children the object lands at index 2.
  ds.Model()->ChangeObjectIndex(a, 100);
  EXPECT_EQ(a->GetOwnerIndex(), 2);
}

TEST(Ownership, CommonOwnerIsFoundInTreesOfAnyDepth)
{
  TDesigner3D ds;
  T3DObjectList* fork = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
  T3DObjectList* left = fork;
  T3DObjectList* right = fork;
  // Builds two separate chains of 120 lists below the same fork, so the search has to climb the
  // full depth on both sides.
  for (int i = 0; i < 120; ++i) {
    left = TObject3D::CreateOwned<T3DObjectList>(left);
    right = TObject3D::CreateOwned<T3DObjectList>(right);
  }
  auto* a = TObject3D::CreateOwned<TObject3D>(left);
  auto* b = TObject3D::CreateOwned<TObject3D>(right);
  auto* c = TObject3D::CreateOwned<TObject3D>(left);
  EXPECT_EQ(a->FindCommonOwner(b), fork);
  // Both objects are direct children of the same list, so the nearest common owner is that list
  // and not the fork further up.
  EXPECT_EQ(a->FindCommonOwner(c), left);
  auto alone = TObject3D::Create(&ds);
  // An object without an owner shares no tree with a, and the answer is null rather than an error.
  EXPECT_EQ(a->FindCommonOwner(alone.get()), nullptr);
}

TEST(Ownership, VisibilityNeedsTheModelAtTheTop)
{
  TDesigner3D ds;
  auto detached = TObject3D::Create<T3DObjectList>(&ds);
  auto* child = TObject3D::CreateOwned<TObject3D>(detached.get());
  // The child is not hidden itself, but its chain of owners ends at a list outside the model.
  EXPECT_FALSE(child->IsVisible());
  ds.Model()->Add(std::move(detached));
  EXPECT_TRUE(child->IsVisible());
  // Hiding the owner is enough to hide the child, whose own flag is not touched here.
  child->Owner()->SetVisible(false);
  EXPECT_FALSE(child->IsVisible());
}

TEST(Ownership, EmptyListBoxesFollowTheirRules)
{
  TDesigner3D ds;
  auto* list = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
  TVector3d mn, mx;
  // False means there was nothing to measure, but the outputs are still filled with a box from -1
  // to 1, so callers must check the result before treating it as a real size.
  EXPECT_FALSE(list->CalculateGabarits(mn, mx, IdentityMatrix));
  EXPECT_EQ(mn, TVector3d(-1, -1, -1));
  EXPECT_EQ(mx, TVector3d(1, 1, 1));
  EXPECT_FALSE(list->HasFlag(o3fSize));
  EXPECT_EQ(list->GMax(), TVector3d(1, 1, 1));
  EXPECT_EQ(list->SphereRad(), 0.0);
  // An empty list without an owner falls back to a far larger box than an owned one: 1000 instead
  // of 1.
  auto root = TObject3D::Create<T3DObjectList>(&ds);
  EXPECT_EQ(root->GMax(), TVector3d(1000, 1000, 1000));
}

TEST(Ownership, ListBoxComesFromTheChildrenPlacedInIt)
{
  TDesigner3D ds;
  auto* list = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
  TTriMesh* box = MakeBox(list, {0, 0, 0}, {10, 20, 30}, "box");
  // The child's placement counts: its box from 0 to 10 in x is seen by the list as 100 to 110.
  box->SetPosition({100, 0, 0});
  EXPECT_TRUE(list->HasFlag(o3fSize));
  EXPECT_EQ(list->GMin(), TVector3d(100, 0, 0));
  EXPECT_EQ(list->GMax(), TVector3d(110, 20, 30));
  // Lies to the left of the first box; if it were counted, the minimum in x would be -50 and not
  // 100.
  auto* hidden = MakeBox(list, {-50, 0, 0}, {-40, 1, 1}, "hidden");
  hidden->SetVisible(false);
  TVector3d mn, mx;
  EXPECT_TRUE(list->CalculateGabaritsVisibleObjects(mn, mx, IdentityMatrix));
  EXPECT_EQ(mn, TVector3d(100, 0, 0));
}

// ---- update blocks ----

struct TUpdateCase {
  const char* Name;
  int Depth;                   // nested BeginUpdate on the list
  int Moves;                   // child moves inside the blocks
  std::vector<bool> EndFlags;  // EndUpdate arguments, innermost first
  int Recomputes;              // box recomputations of the list
  bool Pending;                // a size change still waits afterwards
  friend void PrintTo(const TUpdateCase& c, std::ostream* os) { *os << c.Name; }
};

class UpdateBlock : public testing::TestWithParam<TUpdateCase> {};

TEST_P(UpdateBlock, CollapsesChangesIntoOneRecomputation)
{
  const TUpdateCase& c = GetParam();
  // Declared before the designer that uses it, so it is destroyed after it.
  TCountingRenderer rd;
  TDesigner3D ds(&rd);
  auto* list = TObject3D::CreateOwned<TProbeList>(ds.Model());
  auto* child = MakeBox(list, {0, 0, 0}, {1, 1, 1}, "child");
  // Adding the child may already have caused recomputations; only those from the moves below
  // should count.
  list->Recomputes = 0;
  for (int i = 0; i < c.Depth; ++i) {
    list->BeginUpdate();
  }
  // The blocks are opened on the list, but the model counts them as well, one level for each.
  EXPECT_EQ(ds.Model()->GlobalUpdateLevel(), c.Depth);
  const int repaintsBefore = rd.Repaints;
  for (int i = 0; i < c.Moves; ++i) {
    child->Translate(1, 0, 0);
  }
  if (c.Depth > 0) {
    // Inside a block the list's own change asks for no repaint.
    EXPECT_EQ(list->Recomputes, 0);
    EXPECT_TRUE(list->HasFlag(o3fSizeUpdate));
    EXPECT_EQ(rd.Repaints, repaintsBefore);
  }
  // Only the outermost end decides. With flags true, true, false the first two close inner levels
  // and run nothing, and the last one declines, so the change stays pending.
  for (bool flag : c.EndFlags) {
    list->EndUpdate(flag);
  }
  EXPECT_EQ(ds.Model()->GlobalUpdateLevel(), 0);
  EXPECT_EQ(list->Recomputes, c.Recomputes);
  EXPECT_EQ(list->HasFlag(o3fSizeUpdate), c.Pending);
  if (!c.Pending) {
    // Each move shifts the unit box by 1 in x, so three moves put its far side at 1 + 3 = 4.
    EXPECT_EQ(list->GMax(), TVector3d(1 + c.Moves, 1, 1));
  }
  // A later block at level 0 runs what was left pending.
  list->BeginUpdate();
  list->EndUpdate(true);
  EXPECT_FALSE(list->HasFlag(o3fSizeUpdate));
  EXPECT_EQ(list->GMax(), TVector3d(1 + c.Moves, 1, 1));
}

// The same three moves cost three recomputations without a block and one inside it. If the last
// end passes false, there are none and the flag stays set.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateBlock,
    testing::Values(TUpdateCase{"NoBlock", 0, 3, {}, 3, false},
                    TUpdateCase{"OneBlock", 1, 3, {true}, 1, false},
                    TUpdateCase{"NestedRunsAtTheOuterEnd", 2, 3, {true, true}, 1, false},
                    TUpdateCase{"EndWithoutUpdateKeepsItPending", 1, 3, {false}, 0, true},
                    TUpdateCase{"NestedOuterWithoutUpdate", 3, 2, {true, true, false}, 0, true}),
    [](const testing::TestParamInfo<TUpdateCase>& info) { return info.param.Name; });

TEST(UpdateBlock, SizeChangesReachTheModelAndItsCameras)
{
  TDesigner3D ds;
  const int before = ds.UpdateCamerasCount();
  MakeBox(ds.Model(), {0, 0, 0}, {400, 10, 10}, "long");
  EXPECT_GT(ds.UpdateCamerasCount(), before);
  // The accuracy follows the longest side, 400, and not the sides of 10; the product is about
  // 0.50003.
  EXPECT_NEAR(ds.Model()->ModelBuildAccuracy(), 400 * (0.25 * 0.0049999 + 1e-7), 1e-9);
}

TEST(UpdateBlock, TransformationChangesAreReportedOnce)
{
  TDesigner3D ds;
  int fired = 0;
  ds.Model()->OnObjectTransform = [&](TModel3D*) { ++fired; };
  auto* obj = TObject3D::CreateOwned<TObject3D>(ds.Model());
  // Creating the object may leave a report waiting. Sending it now and then resetting the counter
  // makes sure that only the two moves are measured.
  ds.Model()->SendObjectTransform();
  fired = 0;
  obj->Translate(1, 0, 0);
  obj->Translate(1, 0, 0);
  EXPECT_TRUE(ds.Model()->NeedTransform());
  // The first call reports both moves together and clears the request, so the second finds nothing
  // to send and the counter stays at 1.
  ds.Model()->SendObjectTransform();
  ds.Model()->SendObjectTransform();
  EXPECT_EQ(fired, 1);
}

}  // namespace
