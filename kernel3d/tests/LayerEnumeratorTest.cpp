// Layers as active roots, and every enumerator with and without a class filter.
#include "kernel3d/Designer3D.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/tests/KernelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// ---- layers ----

TEST(Layer, FirstLayerUnderTheModelBecomesActive)
{
  TDesigner3D ds;
  // Without a layer the model itself is the active root.
  EXPECT_EQ(ds.ActiveRoot(), ds.Model());
  auto* a = TObject3D::CreateOwned<TLayer3D>(ds.Model());
  EXPECT_TRUE(a->Active());
  auto* b = TObject3D::CreateOwned<TLayer3D>(ds.Model());
  // Only the first layer becomes active by itself; later ones wait for SetActive.
  EXPECT_FALSE(b->Active());
  EXPECT_EQ(ds.LayerList()->Count(), 2);
}

TEST(Layer, ActivatingMakesItVisibleAndSelectable)
{
  TDesigner3D ds;
  auto* a = TObject3D::CreateOwned<TLayer3D>(ds.Model());
  auto* b = TObject3D::CreateOwned<TLayer3D>(ds.Model());
  // Hidden and locked first, so that the checks below can only pass if activation itself turns
  // both back on.
  b->SetVisible(false);
  b->SetSelectable(false);
  b->SetActive(true);
  EXPECT_EQ(ds.ActiveRoot(), b);
  EXPECT_TRUE(b->Visible());
  EXPECT_TRUE(b->Selectable());
  // Without SetAlwaysActiveCurrentLayer the layer that loses its active state stays selectable.
  EXPECT_TRUE(a->Selectable());
}

TEST(Layer, AlwaysActiveCurrentLayerLocksTheOthers)
{
  TDesigner3D ds;
  ds.SetAlwaysActiveCurrentLayer(true);
  auto* a = TObject3D::CreateOwned<TLayer3D>(ds.Model());
  auto* b = TObject3D::CreateOwned<TLayer3D>(ds.Model());
  auto* inA = TObject3D::CreateOwned<TObject3D>(a);
  b->SetActive(true);
  EXPECT_FALSE(a->Selectable());
  EXPECT_TRUE(b->Selectable());
  // The object's own flag was never touched: IsSelectable also takes the locked layer above it
  // into account.
  EXPECT_FALSE(inA->IsSelectable());
}

TEST(Layer, OnlyALayerUnderTheModelCanBeActive)
{
  TDesigner3D ds;
  auto* group = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
  auto* nested = TObject3D::CreateOwned<TLayer3D>(group);
  // The layer sits in a group and not directly under the model, so the request is ignored without
  // an exception.
  nested->SetActive(true);
  EXPECT_EQ(ds.ActiveRoot(), ds.Model());
}

TEST(Layer, FreeingTheActiveLayerActivatesTheFirstRemaining)
{
  TDesigner3D ds;
  auto* a = TObject3D::CreateOwned<TLayer3D>(ds.Model());
  auto* b = TObject3D::CreateOwned<TLayer3D>(ds.Model());
  b->SetActive(true);
  // The active root moves from b to a, the first layer left, and after the second Free back to the
  // model, so it never refers to a freed layer.
  b->Free();
  EXPECT_EQ(ds.ActiveRoot(), a);
  a->Free();
  EXPECT_EQ(ds.ActiveRoot(), ds.Model());
  EXPECT_EQ(ds.LayerList()->Count(), 0);
}

TEST(Layer, DeactivatingTheFirstLayerKeepsItActive)
{
  TDesigner3D ds;
  auto* a = TObject3D::CreateOwned<TLayer3D>(ds.Model());
  auto* b = TObject3D::CreateOwned<TLayer3D>(ds.Model());
  // Switching a layer off hands the active state to the first layer. For a that is a itself, so
  // nothing changes; for b it returns to a.
  a->SetActive(false);
  EXPECT_TRUE(a->Active());
  b->SetActive(true);
  b->SetActive(false);
  EXPECT_TRUE(a->Active());
}

// ---- enumerators ----

// [A, B[C, D[E]], F] with C and E meshes, F a layer-free list, plus selections.
struct TEnumScene {
  // Declared first and so destroyed last: the two lists below go while the designer still exists.
  // The objects belong to the model's tree, and the pointers here do not own them.
  TDesigner3D DS;
  TObject3D *A, *C, *E;
  T3DObjectList *B, *D, *F;
  TList3D Plain;
  TUIDList IDs;

  TEnumScene()
  {
    A = TObject3D::CreateOwned<TObject3D>(DS.Model());
    A->SetName("A");
    B = TObject3D::CreateOwned<T3DObjectList>(DS.Model());
    B->SetName("B");
    C = MakeBox(B, {0, 0, 0}, {1, 1, 1}, "C");
    D = TObject3D::CreateOwned<T3DObjectList>(B);
    D->SetName("D");
    E = MakeBox(D, {0, 0, 0}, {1, 1, 1}, "E");
    F = TObject3D::CreateOwned<T3DObjectList>(DS.Model());
    F->SetName("F");
  }
};

// Each name is a single letter, so the joined string shows both which objects were yielded and in
// what order.
std::string Names(const T3DEnumerable& e)
{
  std::string s;
  for (TObject3D* o : e) {
    s += o->Name();
  }
  return s;
}

struct TEnumCase {
  const char* Name;
  // Builds the enumerable for a scene and a class filter, where null means no filter. It is called
  // several times on the same scene, so it must give the same result when repeated.
  std::function<T3DEnumerable(TEnumScene&, T3DObjectClass)> Make;
  const char* All;      // names yielded without a filter
  const char* Meshes;   // with the mesh class as filter
  const char* Lists;    // with the list class as filter
  friend void PrintTo(const TEnumCase& c, std::ostream* os) { *os << c.Name; }
};

class Enumerator : public testing::TestWithParam<TEnumCase> {};

TEST_P(Enumerator, YieldsItsSourceAndHonoursTheFilter)
{
  const TEnumCase& c = GetParam();
  TEnumScene s;
  // All three calls share one scene, so whatever Make leaves behind in the lists or the selection
  // is still there for the next.
  EXPECT_EQ(Names(c.Make(s, nullptr)), c.All);
  EXPECT_EQ(Names(c.Make(s, &TTriMesh::ClassInfo)), c.Meshes);
  EXPECT_EQ(Names(c.Make(s, &T3DObjectList::ClassInfo)), c.Lists);
}

TEST_P(Enumerator, StartsAgainAfterReset)
{
  TEnumScene s;
  T3DEnumerable e = GetParam().Make(s, nullptr);
  const std::string first = Names(e);
  // The first pass leaves the enumerator at its end, and the reset has to bring it back to the
  // first object.
  e.GetEnumerator()->Reset();
  EXPECT_EQ(Names(e), first);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Enumerator,
    testing::Values(
        TEnumCase{"Recursive", [](TEnumScene& s, T3DObjectClass f) { return s.DS.Model()->Enumerate(f); }, "ABCDEF",
                  "CE", "BDF"},
        TEnumCase{"Children", [](TEnumScene& s, T3DObjectClass) { return s.DS.Model()->Children(); }, "ABF", "ABF",
                  "ABF"},
        TEnumCase{"ChildrenFiltered",
                  [](TEnumScene& s, T3DObjectClass f) {
                    // Works on the direct children of B only: C is the mesh and D the list, while
                    // E, one level further down in D, is not reached.
                    return T3DEnumerable(std::make_shared<T3DObjListEnumerator>(s.B, f));
                  },
                  "CD", "C", "D"},
        TEnumCase{"PlainList",
                  [](TEnumScene& s, T3DObjectClass f) {
                    // Emptied first, because Make runs again on the same scene and the objects
                    // would otherwise be listed twice.
                    s.Plain.Clear();
                    for (TObject3D* o : std::initializer_list<TObject3D*>{s.E, s.A, s.D, s.C}) {
                      // The order is that of adding, not that of the tree, hence EADC.
                      s.Plain.Add(o);
                    }
                    return s.Plain.Enumerate(f);
                  },
                  "EADC", "EC", "D"},
        TEnumCase{"UIDList",
                  [](TEnumScene& s, T3DObjectClass f) {
                    s.IDs.Clear();
                    for (TObject3D* o : std::initializer_list<TObject3D*>{s.F, s.C, s.A, s.E}) {
                      s.IDs.Add(o);
                    }
                    // Holds the address of the scene's list, so the enumerable must not outlive
                    // the scene.
                    return T3DEnumerable(std::make_shared<TUIDListEnumerator>(&s.IDs, f));
                  },
                  "FCAE", "CE", "F"},
        TEnumCase{"Selection",
                  [](TEnumScene& s, T3DObjectClass f) {
                    // E is inside the selected B: only B shows.
                    s.E->SetSelected(true);
                    // B comes before A because it was selected first. With the mesh filter the
                    // result is empty: E would match, but stays covered by the selected B although
                    // B itself is filtered out.
                    s.B->SetSelected(true);
                    s.A->SetSelected(true);
                    return s.DS.Model()->Selection(f);
                  },
                  "BA", "", "B"},
        TEnumCase{"Picked",
                  [](TEnumScene& s, T3DObjectClass f) {
                    // Selected objects come first and highlighted ones follow in the order they
                    // were highlighted, which gives D, then C and F.
                    s.D->SetSelected(true);
                    s.E->SetHighlighted(true);  // inside the selected D
                    s.C->SetHighlighted(true);
                    s.F->SetHighlighted(true);
                    return s.DS.Model()->PickedObjects(f);
                  },
                  "DCF", "C", "DF"}),
    [](const testing::TestParamInfo<TEnumCase>& info) { return info.param.Name; });

TEST(Enumerator, UIDListStartsWithTheFirstObjectThatExists)
{
  TEnumScene s;
  TUIDList list;
  list.Add(s.A);
  list.Add(s.C);
  list.Add(s.E);
  // The dead entries stand at the front, so the enumerator must already skip them when it starts
  // and not only when it steps on.
  s.A->Free();
  s.C->Free();
  EXPECT_EQ(Names(list.GetEnumerator()), "E");
}

TEST(Enumerator, DoActionVisitsLastToFirstAndDescendsIntoMatchingLists)
{
  TEnumScene s;
  std::string visited;
  // The model's children are taken from the back: F, then B followed by its list D, and A last. A
  // list is reported before its contents. Without a filter the same walk adds E after D and then
  // C, giving FBDECA.
  s.DS.Model()->DoAction([&](TObject3D* o) { visited += o->Name(); }, &T3DObjectList::ClassInfo);
  EXPECT_EQ(visited, "FBD");
  visited.clear();
  s.DS.Model()->DoAction([&](TObject3D* o) { visited += o->Name(); }, nullptr);
  EXPECT_EQ(visited, "FBDECA");
}

TEST(Enumerator, FindChildSearchesDepthFirst)
{
  TEnumScene s;
  // The direct children are A, B and F, none of them a mesh, so the search finds nothing until it
  // may descend.
  EXPECT_EQ(s.DS.Model()->FindChild(&TTriMesh::ClassInfo, false), nullptr);
  // C comes before D in B, so it is met before the mesh E inside D.
  EXPECT_EQ(s.DS.Model()->FindChild(&TTriMesh::ClassInfo, true), s.C);
  EXPECT_EQ(s.DS.Model()->FindChild(s.E->UID(), true), s.E);
  EXPECT_EQ(s.DS.Model()->FindChildEquals(&TObject3D::ClassInfo, true), s.A);
  TList3D found;
  s.DS.Model()->GetObjectsList(&TTriMesh::ClassInfo, &found);
  EXPECT_EQ(Names(found.Enumerate()), "CE");
}

TEST(Model, GenObjectNameContinuesTheHighestNumber)
{
  TDesigner3D ds;
  // Numbers are compared by value: 10 beats 3, although "Panel3" sorts after "Panel10" as text.
  // "Panelx" has no number and "Door7" has another prefix, so neither counts and the next name is
  // Panel11.
  for (const char* n : {"Panel3", "Panel10", "Panelx", "Door7"}) {
    TObject3D::CreateOwned<TObject3D>(ds.Model())->SetName(n);
  }
  EXPECT_EQ(ds.Model()->GenObjectName("Panel", 1), "Panel11");
  EXPECT_EQ(ds.Model()->GenObjectName("Shelf", 1), "Shelf1");
}

TEST(Model, SelectionBookkeeping)
{
  TEnumScene s;
  int events = 0;
  s.DS.Model()->OnSelectionChange = [&](TObject3D*) { ++events; };
  s.DS.Model()->SetSelectedObj(s.A);
  s.DS.Model()->SetSelectedObj(s.C);
  EXPECT_EQ(s.DS.Model()->GetSelectedObj(), s.C);
  EXPECT_EQ(s.DS.Model()->SelectionCount(), 1);
  // Selecting A raises one event. Moving to C raises two more, one for A losing the selection and
  // one for C gaining it.
  EXPECT_EQ(events, 3);
  TUIDList saved(s.DS.Model());
  s.DS.Model()->SaveSelection(&saved);
  // Cleared in between, so that C can only come back from the saved list.
  s.DS.Model()->SetSelectedObj(nullptr);
  EXPECT_FALSE(s.DS.Model()->GetHasSelection());
  s.DS.Model()->RestoreSelection(&saved);
  EXPECT_EQ(s.DS.Model()->GetSelectedObj(), s.C);
  s.DS.Model()->DeleteSelection();
  // B held C and D; deleting the selected C leaves D alone.
  EXPECT_EQ(s.B->Count(), 1);
  EXPECT_FALSE(s.DS.Model()->GetHasSelection());
}

}  // namespace
