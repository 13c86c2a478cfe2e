// Drawing objects collected from a model and merged by position, their working copies,
// the stored drawing information and its comparison with the model, and the choice of
// materials with its stored form.
#include "drawings/sheets/DrawingObjects.h"

#include "drawings/tests/TestScenes.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/CSG.h"
#include "kernel3d/Trajectory.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// GoogleTest builds a new fixture object for each test, so DS, its model and the name counter
// start fresh every time. Objects go straight into the model unless an Owner is passed, which is
// how a test puts a panel inside a block.
class DrawingObjectsTest : public testing::Test {
protected:
  // The name takes a running number (P1, P2, ...), so panels with equal size and position still
  // differ by name. Merging by position therefore has to work although the names differ.
  TFurnPanel* Panel(double W, double H, const std::string& Pos = {}, T3DObjectList* Owner = nullptr,
                    const std::string& Material = "Board")
  {
    return test_scenes::AddPanel(Owner ? Owner : DS.Model(),
                                 {.W = W, .H = H, .Material = Material, .ArtPos = Pos, .Name = "P" + std::to_string(++Names)});
  }
  template <class T>
  T* Add(const std::string& Pos = {}, T3DObjectList* Owner = nullptr)
  {
    auto* C = TObject3D::CreateOwned<T>(Owner ? Owner : DS.Model());
    C->SetArtPos(Pos);
    return C;
  }
  // SetMvrParams gets a raw pointer while Params keeps the ownership. That is why TearDown sets it
  // back to null before the fixture's members are destroyed.
  void SetUp() override
  {
    RegisterFurnitureClasses();
    Params = std::make_unique<TMvrParams>("", false);
    SetMvrParams(Params.get());
  }
  void TearDown() override { SetMvrParams(nullptr); }
  std::unique_ptr<TMvrParams> Params;
  TDesigner3D DS;
  int Names = 0;
};

// Turns a list into strings in its own order and adds a suffix only for a flag that is off, so one
// vector comparison covers names, order and both flags. A material with both flags off would read
// "A (off) (no spec)".
std::vector<std::string> MatNames(const TMaterials& M)
{
  std::vector<std::string> out;
  for (int i = 0; i < M.Count(); ++i)
    out.push_back(M.Items(i).Name + (M.Items(i).Drawing ? "" : " (off)") + (M.Items(i).Specific ? "" : " (no spec)"));
  return out;
}

} // namespace

TEST_F(DrawingObjectsTest, EqualPositionsShareOneDrawingAndSortByPosition)
{
  // The panel with the higher position is added first, so the expected order 007, 008 can only
  // come from sorting.
  TFurnPanel* c = Panel(300, 200, "8");
  TFurnPanel* a = Panel(600, 400, "7");
  TFurnPanel* b = Panel(600, 400, "7");
  TDrawingObjects list;
  list.AddObjects(DS.Model(), false);
  ASSERT_EQ(list.Count(), 2);
  // Position() pads the number to three digits, while ObjectByArtPos further down looks for the
  // text as it was set: "8" is found and "008" is not.
  EXPECT_EQ(list.Items(0)->Position(), "007");
  EXPECT_EQ(list.Items(1)->Position(), "008");
  EXPECT_EQ(list.Items(0)->Count(), 2);
  // Linked objects keep the order in which they stand in the model, a before b.
  EXPECT_EQ(list.Items(0)->LinkObjects(), (std::vector<TObject3D*>{a, b}));
  EXPECT_EQ(list.Items(1)->Obj(), c);
  EXPECT_EQ(list.Items(0)->DrawingObjType, dotDrawing);
  // The same panel again does not count twice.
  EXPECT_EQ(list.AddObject(a, true), list.Items(0));
  EXPECT_EQ(list.Items(0)->Count(), 2);
  EXPECT_EQ(list.ObjectByArtPos("8"), list.Items(1));
  EXPECT_EQ(list.ObjectByArtPos("008"), nullptr);
  EXPECT_EQ(list.GetCountReplaceObjects(), 0);
}

TEST_F(DrawingObjectsTest, BooleanOperationsAndUnpositionedObjects)
{
  // An equal position does not merge boolean operations: each of the two gets a drawing object of
  // its own.
  auto* o1 = Add<TCSGOperation>("4");
  auto* o2 = Add<TCSGOperation>("4");
  TDrawingObjects list;
  EXPECT_NE(list.AddObject(o1, true), list.AddObject(o2, true));
  EXPECT_EQ(list.Count(), 2);
  // Without a position: merged, unless for the partner export.
  TFurnPanel* p = Panel(100, 100);
  // The second panel has another size and still merges with the first, so for objects without a
  // position the size is not what keeps them apart.
  TFurnPanel* q = Panel(200, 100);
  TDrawingObjects merged;
  EXPECT_EQ(merged.AddObject(p, true), merged.AddObject(q, true));
  TDrawingObjects partner;
  partner.ModeForPartnerSoft = true;
  EXPECT_NE(partner.AddObject(p, true), partner.AddObject(q, true));
  // Without auto-creation nothing new is made.
  TDrawingObjects none;
  EXPECT_EQ(none.AddObject(p, false), nullptr);
  EXPECT_EQ(none.Count(), 0);
}

TEST_F(DrawingObjectsTest, WorkingCopyOfPanelsOnly)
{
  // For an object that is not a panel MakeCopy changes nothing: Obj() and OriginalObj() both stay
  // the sphere, and DeleteCopy is harmless afterwards.
  auto* sphere = Add<TSphere3D>("2");
  TDrawingObj s(sphere);
  s.MakeCopy();
  EXPECT_EQ(s.Obj(), sphere);
  EXPECT_EQ(s.OriginalObj(), sphere);
  s.DeleteCopy();
  EXPECT_EQ(s.Obj(), sphere);

  TFurnPanel* p = Panel(600, 400, "3");
  p->SetPosition({100, 50, 10});
  TDrawingObj d(p);
  d.MakeCopy();
  // From here Obj() is the cropped copy, while OriginalObj(), ObjUID() and Position() still answer
  // for the panel in the model.
  ASSERT_NE(d.Obj(), p);
  auto* crop = dynamic_cast<TFurnPanelCrop*>(d.Obj());
  ASSERT_TRUE(crop);
  EXPECT_EQ(crop->ForDrawing(), fcmDrawing);
  EXPECT_EQ(d.OriginalObj(), p);
  EXPECT_EQ(d.ObjUID(), p->UID());
  EXPECT_EQ(d.Position(), "003");
  d.MakeCopy(); // a second copy replaces the first, which is not lost
  d.DeleteCopy();
  EXPECT_EQ(d.Obj(), p);
  EXPECT_EQ(DS.Model()->Count(), 2); // the sphere and the panel: copies never join the model
}

TEST_F(DrawingObjectsTest, StoredInformationRoundTripAndComparison)
{
  TFurnPanel* p = Panel(600, 400, "5");
  TDrawingObj d(p);
  TXBSDoc doc;
  TXBSNode& node = *doc.NodeNew("DrawingInfo");
  d.SaveTo(node);
  // Zeros and empty strings are left out.
  EXPECT_EQ(node.FindNode("ChildUID"), nullptr);
  EXPECT_EQ(node.FindNode("DrawingObjType"), nullptr);
  EXPECT_EQ(node.ReadInteger("Count"), 1);
  // The position is stored as it was set, "5", not in the padded form "005" that Position() would
  // give.
  EXPECT_EQ(node.ReadString("ObjArtPos"), "5");
  // The default of -1 keeps a missing entry from passing as a UID of 0.
  EXPECT_EQ(node.ReadInteger("ObjUID", -1), p->UID());
  EXPECT_NE(node.FindNode("Obj"), nullptr);
  EXPECT_NE(node.FindNode("Holes"), nullptr);
  EXPECT_TRUE(d.Compare(node));
  EXPECT_FALSE(d.IsChanged());

  // Turned in the model: still the same part.
  p->RotateZ(0.5);
  EXPECT_TRUE(d.Compare(node));
  // Another size, name or count: changed.
  p->SetName("Другая");
  EXPECT_FALSE(d.Compare(node));
  // IsChanged reports the outcome of the last Compare: false after the match above, true after
  // this mismatch.
  EXPECT_TRUE(d.IsChanged());
  // Putting the stored name back makes the part match again, so Compare looks at the present state
  // against the node and not at whether something was ever edited.
  p->SetName(node.ReadString("ObjName"));
  EXPECT_TRUE(d.Compare(node));
  // The count goes from 1 to 2 while the node still holds 1, which alone is enough for a mismatch.
  d.IncCount();
  EXPECT_FALSE(d.Compare(node));

  // A window without drawing information never matches.
  TXBSDoc empty;
  EXPECT_FALSE(TDrawingObj(p).Compare(*empty.NodeNew("DrawingInfo")));
}

TEST_F(DrawingObjectsTest, ComparisonSeesAMovedHole)
{
  TFurnPanel* p = Panel(600, 400, "6");
  TDrawingObj d(p);
  auto h = test_scenes::MakeDrilledHole(p, nullptr, {.At = {100, 100, 16}, .D = 8, .Depth = 12});
  // The raw pointer is taken before the move, because h is empty afterwards. Moving hands over the
  // ownership and leaves the hole at its address, so changes through this pointer reach the hole
  // in the list.
  TDrilledHole* hole = h.get();
  d.HoleList().Add(std::move(h));
  TXBSDoc doc;
  TXBSNode& node = *doc.NodeNew("DrawingInfo");
  d.SaveTo(node);
  EXPECT_TRUE(d.Compare(node));
  // Only x changes, from 100 to 150; the number of holes and the drilling stay the same, so the
  // mismatch comes from the place alone.
  hole->SetPosition({150, 100, 16});
  EXPECT_FALSE(d.Compare(node));
  // Another number of holes is a change before any geometry.
  hole->SetPosition({100, 100, 16});
  // The list now has no hole against one stored. The pointer must not be used after this, since
  // the list owned the hole.
  d.HoleList().Clear();
  EXPECT_FALSE(d.Compare(node));
}

TEST(DrawingMaterials, StoredChoiceMergesIntoCollectedMaterials)
{
  TMaterials stored;
  // Add returns a reference to the entry in the list, so the flag is set on the stored material
  // itself.
  stored.Add(TDrawingMaterial("A")).Drawing = false;
  stored.Add(TDrawingMaterial("C"));
  TXBSDoc doc;
  TXBSNode& node = *doc.NodeNew("Materials");
  stored.SaveTo(node);
  ASSERT_EQ(node.Count(), 2);
  // Both flags on: the name alone.
  EXPECT_EQ(node.Nodes(1)->Count(), 1);
  // Material A has a second child for its switched-off flag, beside the name.
  EXPECT_EQ(node.Nodes(0)->Count(), 2);

  TMaterials collected;
  collected.Add(TDrawingMaterial("B"));
  collected.Add(TDrawingMaterial("A"));
  // A exists on both sides and takes the stored flag. C is stored but was not collected, so it is
  // not added; B was collected but is not stored, so it keeps both flags on.
  collected.LoadFrom(node);
  EXPECT_EQ(MatNames(collected), (std::vector<std::string>{"A (off)", "B"}));
  // An empty stored list changes nothing.
  TXBSNode& none = *doc.NodeNew("None");
  collected.LoadFrom(none);
  EXPECT_EQ(collected.Count(), 2);
  // Entry 1 is B after the load above, which leaves A as the only material counted by
  // SpecificCount.
  collected.Items(1).Specific = false;
  EXPECT_EQ(collected.SpecificCount(), 1);
  collected.SaveTo(node);
  TMaterials again;
  again.Add(TDrawingMaterial("B"));
  again.Add(TDrawingMaterial("A"));
  again.LoadFrom(node);
  EXPECT_EQ(MatNames(again), (std::vector<std::string>{"A (off)", "B (no spec)"}));
  again.SortList();
  EXPECT_EQ(again.Items(0).Name, "A");
}

TEST_F(DrawingObjectsTest, MaterialsOfTheModelAndTheSelection)
{
  TFurnPanel* a = Panel(600, 400, "1", nullptr, "ДСП Бук");
  Panel(600, 400, "2", nullptr, "МДФ");
  auto* block = Add<TFurnBlock>();
  // This panel lies in the block and not directly in the model, so finding its material shows that
  // the collecting goes down into blocks.
  TFurnPanel* inner = Panel(300, 300, "3", block, "Фанера");
  a->SetSelected(true);
  inner->SetSelected(true);
  TDrawingMaterialList list;
  list.AddMaterials(DS.Model(), false);
  // Both lists are sorted before they are compared, as MatNames keeps the order of the list.
  list.SortLists();
  EXPECT_EQ(MatNames(list.AllMaterialList()), (std::vector<std::string>{"ДСП Бук", "МДФ", "Фанера"}));
  EXPECT_EQ(MatNames(list.SelectedMaterialList()), (std::vector<std::string>{"ДСП Бук", "Фанера"}));
  TDrawingObj d(a);
  EXPECT_TRUE(d.IsMakeDrawing(list));
  // The user turns a material off in the full list; the selection takes it over.
  list.AllMaterialList().FindMat("ДСП Бук")->Drawing = false;
  EXPECT_FALSE(d.IsMakeDrawing(list));
  list.SetOnlySelected(true);
  EXPECT_EQ(&list.MaterialList(), &list.SelectedMaterialList());
  EXPECT_FALSE(list.SelectedMaterialList().FindMat("ДСП Бук")->Drawing);
  list.SelectedMaterialList().FindMat("Фанера")->Specific = false;
  // Switching back carries the flags the other way: what was turned off in the selection is now
  // off in the full list as well.
  list.SetOnlySelected(false);
  EXPECT_FALSE(list.AllMaterialList().FindMat("Фанера")->Specific);
  list.Clear();
  EXPECT_FALSE(list.OnlySelected());
  EXPECT_EQ(list.AllMaterialList().Count(), 0);
}

TEST_F(DrawingObjectsTest, PanelWithoutMaterialMatchesItsStoredDrawing)
{
  // The fixture's Panel() would fill in "Board", so the scene helper is called directly and no
  // material is given.
  TFurnPanel* p = test_scenes::AddPanel(DS.Model(), {.ArtPos = "9"});
  ASSERT_EQ(p->GetMaterialName(), "");
  TDrawingObj d(p);
  TXBSDoc doc;
  TXBSNode& node = *doc.NodeNew("DrawingInfo");
  d.SaveTo(node);
  EXPECT_TRUE(d.Compare(node));
  // Given a material afterwards: changed.
  p->SetMaterialName("ДСП");
  EXPECT_FALSE(d.Compare(node));
}
