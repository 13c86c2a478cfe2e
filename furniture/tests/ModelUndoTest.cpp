// The undo history kept inside a model file, and the position number of furniture
// objects.
#include "furniture/ModelFile.h"
#include "furniture/RegisterFurnitureClasses.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectProperty.h"
#include "kernel3d/Undo3D.h"
#include "persistence/Stream.h"
#include "persistence/XBSDoc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ModelUndoTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    RegisterFurnitureClasses();
    // SetUp runs before each test of the fixture while the registry outlasts them, so the property
    // is registered only when an earlier test has not done so.
    if (!FindPropertyClass("TObj3DArtPosProperty")) {
      RegisteredProperties().RegisterProperty(&TObj3DArtPosProperty::ClassInfo);
    }
  }
};

// The model's objects as readable text.
std::string Snapshot(TDesigner3D& DS)
{
  // What gets compared is the stored form: the model is saved, a second document reads the data
  // string, and that one is written out. Equal snapshots mean equal stored content, even between
  // two designers.
  TXBS3D doc(&DS);
  doc.SaveList(DS.Model(), doc.GetModelNode());
  TXBS3D read(&DS);
  read.SetDataString(doc.GetDataString());
  std::vector<std::string> lines;
  read.WriteAsXml(lines, "", 0);
  std::string text;
  for (const std::string& l : lines) {
    text += l + "\n";
  }
  return text;
}

TEST_F(ModelUndoTest, HistorySavedWithTheModelIsUndoneAndRedoneAfterLoading)
{
  TDesigner3D ds(nullptr);
  TUndo3D undo(&ds);
  auto* block = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
  block->SetName("Block");
  auto* limits = TObject3D::CreateOwned<TModelLimits>(ds.Model());
  limits->SetName("Limits");
  auto* part = TObject3D::CreateOwned<T3DObjectList>(block);
  part->SetName("Part");
  part->SetArtPos("4");
  const std::string start = Snapshot(ds);

  // Renaming and Transforming come before the change, while the old value is still there to
  // record. Added comes once the object exists, and ChangeProperty and Delete make the change
  // themselves.
  undo.Renaming(block, "Rename");
  block->SetName("Cabinet");
  undo.Transforming(limits);
  limits->SetPosition({0, 100, 0});
  // The old number takes the place of %s, so "4" becomes "4.1".
  undo.ChangeProperty(&TObj3DArtPosProperty::ClassInfo, part, TVariant("%s.1"));
  auto* shelf = TObject3D::CreateOwned<T3DObjectList>(block);
  shelf->SetName("Shelf");
  undo.Added(shelf);
  // Taken before the deletion; afterwards the object is looked up by this number and not through
  // the old pointer.
  const int32_t partID = part->UID();
  undo.Delete(part);
  undo.Undo(); // the deletion waits to be redone
  undo.FurnNode()->NodeNew("Hinge 35")->WriteString("Code", "H35");
  ASSERT_TRUE(ds.FindObject(partID));
  ASSERT_EQ(ds.FindObject(partID)->ArtPos(), "4.1");
  const std::string edited = Snapshot(ds);

  TXBS3DFile file(&ds);
  file.WriteHeader();
  file.SaveList(ds.Model(), file.ModelNode());
  undo.SaveTo(file.UndoNode());
  TMemoryStream stream;
  file.SaveToStream(stream);
  stream.SetPosition(0);

  TDesigner3D other(nullptr);
  TXBS3DFile back(&other);
  back.SetRestoreID(true);
  back.LoadFromStream(stream);
  EXPECT_EQ(back.FurnListNode()->FindNode("Hinge 35")->ReadString("Code"), "H35");
  TUndo3D loaded(&other);
  loaded.LoadFrom(back.UndoNode());
  back.LoadList(back.ModelNode(), other.Model());
  ASSERT_EQ(Snapshot(other), edited);
  // Rename, move, position number, addition and deletion make five. The deletion was undone before
  // saving, which leaves four to undo and one to redo.
  EXPECT_EQ(loaded.OpCount(), 5);
  EXPECT_EQ(loaded.UCount(), 4);
  EXPECT_EQ(loaded.FurnNode()->FindNode("Hinge 35")->ReadString("Code"), "H35");

  loaded.Undo(4);
  EXPECT_EQ(Snapshot(other), start);
  loaded.Redo(4);
  EXPECT_EQ(Snapshot(other), edited);
  loaded.Redo();
  // Redoing the deletion takes Part away again and leaves Shelf alone in the block.
  EXPECT_EQ(other.Model()->GetObjectByIndex(0)->AsList()->Count(), 1);
  loaded.Undo(5);
  EXPECT_EQ(Snapshot(other), start);
}

TEST_F(ModelUndoTest, PositionNumberIsNoPropertyOfModelLimits)
{
  TDesigner3D ds(nullptr);
  auto* limits = TObject3D::CreateOwned<TModelLimits>(ds.Model());
  auto* block = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
  EXPECT_FALSE(TObj3DArtPosProperty::ClassInfo.Support(limits));
  EXPECT_TRUE(TObj3DArtPosProperty::ClassInfo.Support(block));
}

} // namespace
