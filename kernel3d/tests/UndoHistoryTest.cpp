// The undo history: recording with markers, depth, change tests, compound and delayed
// operations, notifications and the stored form.
#include "kernel3d/Undo3D.h"

#include "UndoTestSupport.h"

#include "geometry/ListError.h"
#include "kernel3d/ObjectProperty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Registers the classes once, before the first test runs. The lookup keeps the property from being
// registered twice when another environment in the same program has already added it.
class HistoryClassesEnvironment : public testing::Environment {
public:
  void SetUp() override
  {
    RegisterUndoTestClasses();
    if (!FindPropertyClass(TObj3DArtPosProperty::ClassInfo.ClassName())) {
      RegisteredProperties().RegisterProperty(&TObj3DArtPosProperty::ClassInfo);
    }
  }
};
// Runs during static initialisation, before the tests start. The test library owns the
// environment, so nothing here deletes it.
const testing::Environment* const historyClasses = testing::AddGlobalTestEnvironment(new HistoryClassesEnvironment);

// Renames of one object: each recorded edit gives it the next name.
struct THistory {
  // Undo keeps working on DS, so it is declared after it and destroyed before it. X and Y are
  // created without a recording call, which leaves the history empty at the start of a test.
  TDesigner3D DS;
  TUndo3D Undo{&DS};
  TUndoProbe* X = AddNamed(DS.Model(), "start");
  TUndoProbe* Y = AddNamed(DS.Model(), "other");

  // The recording call has to come before the edit, because the operation captures the name the
  // object has at that moment.
  void Rename(TObject3D* Obj, const std::string& To)
  {
    Undo.Renaming(Obj, "to " + To);
    Obj->SetName(To);
  }
  void Rename(const std::string& To) { Rename(X, To); }
  // Lists undone operations and markers too, in stored order, not only what is currently applied.
  std::vector<std::string> Captions() const
  {
    std::vector<std::string> r;
    for (int i = 0; i < Undo.OpCount(); ++i) {
      r.push_back(Undo.GetUndoOp(i)->Name());
    }
    return r;
  }
};

TEST(UndoHistory, RecordingAfterUndoKeepsTheUndoneRunBehindAMarker)
{
  THistory h;
  for (const char* n : {"A", "B", "C", "D"}) {
    h.Rename(n);
  }
  h.Undo.Undo(2);
  EXPECT_EQ(h.X->Name(), "B");
  // The active index is the number of entries behind the current state: 4 recorded less 2 undone
  // is 2, and the other 2 can be redone.
  EXPECT_EQ(h.Undo.ActiveIndex(), 2);
  EXPECT_EQ(h.Undo.RCount(), 2);
  h.Rename(h.Y, "E");

  // Recording E does not discard C and D. A marker that stands for "2 actions undone" is put after
  // them at index 4, and E follows at index 5.
  EXPECT_EQ(h.Captions(), (std::vector<std::string>{"to A", "to B", "to C", "to D", "Отмена 2 действий", "to E"}));
  auto* marker = dynamic_cast<TUndoOperation*>(h.Undo.GetUndoOp(4));
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->Depth(), 2);
  EXPECT_EQ(h.Undo.ActiveIndex(), 6);
  EXPECT_EQ(h.Undo.RCount(), 0);
  // C and D lie before the active index 6 and yet count as not made, because the marker after them
  // holds them undone.
  EXPECT_FALSE(h.Undo.GetUndoOp(2)->Made());
  EXPECT_FALSE(h.Undo.GetUndoOp(3)->Made());

  // Undoing E, then the marker, re-applies C and D in their order.
  h.Undo.Undo();
  EXPECT_EQ(h.Y->Name(), "other");
  h.Undo.Undo();
  EXPECT_EQ(h.X->Name(), "D");
  // The marker was entry 4, so stepping back over it leaves the active index at 4, right behind D.
  EXPECT_EQ(h.Undo.ActiveIndex(), 4);
  EXPECT_TRUE(h.Undo.GetUndoOp(2)->Made());
  // Undoing on walks back through D, C, B, A.
  h.Undo.Undo();
  EXPECT_EQ(h.X->Name(), "C");
  // Brings D back and the index to 4, so that the next redo meets the marker itself.
  h.Undo.Redo();
  // Redoing the marker undoes them again, D first.
  h.Undo.Redo();
  EXPECT_EQ(h.X->Name(), "B");
  EXPECT_EQ(h.Undo.ActiveIndex(), 5);
  h.Undo.Redo();
  EXPECT_EQ(h.Y->Name(), "E");
  // Every state stays reachable: back to the start.
  h.Undo.SetActiveIndex(0);
  EXPECT_EQ(h.X->Name(), "start");
  EXPECT_EQ(h.Y->Name(), "other");
}

TEST(UndoHistory, MarkerWhoseOperationsWereTrimmedStopsTheRun)
{
  THistory h;
  h.Undo.SetMaxUndo(3);
  h.Rename("A");
  h.Rename("B");
  // The limit of 3 counts markers. Recording E makes the entries A, B, marker and E, one too many,
  // so A is dropped and the first kept entry has number 1.
  h.Undo.Undo(2);
  h.Rename(h.Y, "E");
  // A was trimmed: B U(2) E.
  EXPECT_EQ(h.Undo.OpCount(), 3);
  EXPECT_EQ(h.Undo.FirstOperationNumber(), 1);
  // Three steps are asked for but only E is undone. The marker covers two operations and just B is
  // left of them, so the run stops in front of it at index 2.
  h.Undo.Undo(3);
  EXPECT_EQ(h.Undo.ActiveIndex(), 2);
  EXPECT_EQ(h.Y->Name(), "other");
  EXPECT_EQ(h.X->Name(), "start");
  h.Undo.Undo();
  EXPECT_EQ(h.Undo.ActiveIndex(), 2);
}

TEST(UndoHistory, MaxUndoOneKeepsOnlyTheNewOperation)
{
  THistory h;
  // A limit below 1 is raised to 1.
  h.Undo.SetMaxUndo(0);
  EXPECT_EQ(h.Undo.MaxUndo(), 1);
  h.Rename("A");
  h.Rename("B");
  EXPECT_EQ(h.Undo.OpCount(), 1);
  EXPECT_EQ(h.Undo.FirstOperationNumber(), 1);
  h.Undo.Undo();
  h.Rename("C");
  // B and the marker made for it were freed too.
  EXPECT_EQ(h.Captions(), std::vector<std::string>{"to C"});
  // A, B, the marker and C had the numbers 0 to 3, and only C is kept. The active number is the
  // first number plus the active index, here 3 + 1 = 4.
  EXPECT_EQ(h.Undo.FirstOperationNumber(), 3);
  EXPECT_EQ(h.Undo.ActiveIndex(), 1);
  EXPECT_EQ(h.Undo.ActiveOperationNumber(), 4);
}

TEST(UndoHistory, ChangeTestsSkipMarkersWithWhatTheyCover)
{
  THistory h;
  const int32_t x = h.X->UID(), y = h.Y->UID();
  // A number taken now is a bookmark: the change tests ask what has happened between it and the
  // present state.
  const int32_t start = h.Undo.ActiveOperationNumber();
  EXPECT_FALSE(h.Undo.IsObjectChanged(x, start));
  h.Rename("A");
  const int32_t afterA = h.Undo.ActiveOperationNumber();
  EXPECT_TRUE(h.Undo.IsObjectChanged(x, start));
  EXPECT_FALSE(h.Undo.IsObjectChanged(y, start));
  EXPECT_FALSE(h.Undo.IsStructureChanged(start));
  // An undo and a redo of the same step come back to the same number.
  h.Undo.Undo();
  h.Undo.Redo();
  EXPECT_EQ(h.Undo.ActiveOperationNumber(), afterA);
  EXPECT_FALSE(h.Undo.IsObjectChanged(x, afterA));

  h.Rename("B");
  h.Undo.Undo();
  // The history is now A, B, a marker of depth 1 and E. Going back from E, the marker takes B with
  // it, so the rename of X that was undone does not count as a change.
  h.Rename(h.Y, "E");
  // From after A: B, the marker undoing B, and E. Only E decides.
  EXPECT_FALSE(h.Undo.IsObjectChanged(x, afterA));
  EXPECT_TRUE(h.Undo.IsObjectChanged(y, afterA));

  h.Undo.Added(AddNamed(h.DS.Model(), "new"));
  EXPECT_TRUE(h.Undo.IsStructureChanged(afterA));
  // Cuts the history down to the newest entry, so the operations after the bookmark can no longer
  // be examined and the answer has to be "changed".
  h.Undo.SetMaxUndo(1);
  h.Rename("F");
  EXPECT_TRUE(h.Undo.IsObjectChanged(y, afterA)); // older than the kept history
}

TEST(UndoHistory, NotificationsAreHeldInsideAnUpdate)
{
  THistory h;
  int changes = 0, redoUndo = 0;
  h.Undo.SetOnChange([&](TOperationList* Sender) {
    EXPECT_EQ(Sender, &h.Undo);
    ++changes;
  });
  h.Undo.SetOnRedoUndo([&](TOperationList*) { ++redoUndo; });
  h.Rename("A");
  EXPECT_EQ(changes, 1);
  h.Undo.BeginUpdate();
  h.Rename("B");
  h.Rename("C");
  h.Undo.Undo(2);
  EXPECT_EQ(changes, 1);
  h.Undo.EndUpdate();
  // Two recordings and an undo happened inside the update, and they are reported as one change.
  // The undo of two steps counts once for the other event as well.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(redoUndo, 1);
}

TEST(UndoHistory, CompoundOperationsNestAndEmptyOnesLeaveNothing)
{
  THistory h;
  h.Undo.BeginOper("empty");
  EXPECT_TRUE(h.Undo.IsOperationInProgress());
  // A command that recorded nothing is dropped when it ends, so it costs the user no empty undo
  // step.
  h.Undo.EndOper();
  EXPECT_EQ(h.Undo.OpCount(), 0);

  h.Undo.BeginOper("outer");
  h.Rename("A");
  h.Undo.BeginOper("inner");
  h.Rename(h.Y, "B");
  h.Undo.EndOper();
  h.Rename("C");
  h.Undo.EndOper("renamed at the end");
  ASSERT_EQ(h.Undo.OpCount(), 1);
  auto* outer = dynamic_cast<TMultipleOperation*>(h.Undo.GetUndoOp(0));
  ASSERT_TRUE(outer);
  EXPECT_EQ(outer->Name(), "renamed at the end");
  // The sub-operations are the rename to A, the whole inner command, and the rename to C. The
  // inner command becomes part of the outer one and not an entry of its own.
  ASSERT_EQ(outer->OpCount(), 3);
  EXPECT_EQ(outer->GetOpers(1)->Name(), "inner");
  h.Undo.Undo();
  EXPECT_EQ(h.X->Name(), "start");
  EXPECT_EQ(h.Y->Name(), "other");

  // An abandoned command leaves no trace and puts the model back.
  h.Undo.BeginOper("abandoned");
  h.Rename("Z");
  h.Undo.EndAndUndoOper();
  EXPECT_EQ(h.X->Name(), "start");
  // The one entry is the outer command, which was undone above but is still kept. The abandoned
  // command neither replaced it nor put a marker behind it.
  EXPECT_EQ(h.Undo.OpCount(), 1);
  // Both calls need an open command and throw without one.
  EXPECT_THROW(h.Undo.EndAndUndoOper(), EListError);
  EXPECT_THROW(h.Undo.AddNewObjects(), EListError);
}

TEST(UndoHistory, NewObjectsOfACommandAreRecordedWithTheirSubtrees)
{
  THistory h;
  // Created before the command begins, so it is not one of the command's new objects even though
  // one is put into it.
  auto* group = AddNamed<TUndoGroup>(h.DS.Model(), "old group");
  TMultipleOperation* op = h.Undo.BeginOper("insert");
  auto* kit = AddNamed<TUndoGroup>(group, "kit");
  AddNamed(kit, "part");
  AddNamed(h.DS.Model(), "loose");
  h.Undo.AddNewObjects();
  // Two operations for three new objects: "part" is covered by the add of "kit", its new owner,
  // and a separate add would insert it twice on redo.
  ASSERT_EQ(op->OpCount(), 2);
  EXPECT_EQ(static_cast<TObjectOperation*>(op->GetOpers(0))->ObjID(), kit->UID());
  EXPECT_TRUE(dynamic_cast<TObjectAdd*>(op->GetOpers(1)));
  h.Undo.EndOper();
  h.Undo.Undo();
  EXPECT_EQ(group->Count(), 0);
  // Left are the two probes of THistory and the old group.
  EXPECT_EQ(h.DS.Model()->Count(), 3);
}

TEST(UndoHistory, DelayedOperationsAreCollectedAndFlushed)
{
  THistory h;
  h.Undo.BeginDelayed();
  h.Rename("A");
  h.Rename("B");
  EXPECT_EQ(h.Undo.OpCount(), 0);
  EXPECT_EQ(h.Undo.DelayedCount(), 2);
  h.Undo.EndDelayed();
  // Ending delayed mode only switches it off; the collected operations keep waiting.
  EXPECT_EQ(h.Undo.DelayedCount(), 2);
  // The next recording outside delayed mode flushes them, each as an entry.
  h.Rename("C");
  EXPECT_EQ(h.Captions(), (std::vector<std::string>{"to A", "to B", "to C"}));

  h.Undo.BeginDelayed();
  h.Rename("D");
  h.Rename("E");
  // Reverses E and then D, empties the list and leaves delayed mode, all in one call.
  h.Undo.UndoDelayed();
  EXPECT_EQ(h.X->Name(), "C");
  EXPECT_EQ(h.Undo.DelayedCount(), 0);
  EXPECT_FALSE(h.Undo.DelayedState());

  h.Undo.BeginDelayed();
  h.Rename("F");
  // Drops the operation without reversing it: the name stays F and the 3 recorded entries are
  // untouched. The data held for the operation has to go too.
  h.Undo.CancelDelayed();
  EXPECT_EQ(h.X->Name(), "F");
  EXPECT_EQ(h.Undo.OpCount(), 3);
  EXPECT_EQ(h.Undo.OpNode()->Count(), 0);
}

// A property recorded as the data of its objects.
class TDataNameProperty : public TObjectProperty {
public:
  // Describes the property without holding an object: the value is the object's name, and the
  // object comes in with each call.
  class TClassInfo : public TObjectPropertyClassInfo {
  public:
    TClassInfo() : TObjectPropertyClassInfo("TDataNameProperty") {}
    std::unique_ptr<TObjectProperty> Create() const override { return std::make_unique<TDataNameProperty>(); }
    std::string GetName() const override { return "Имя"; }
    TVariant GetValue(TObject3D* Obj) const override { return TVariant(Obj->Name()); }
    void SetValue(TObject3D* Obj, const TVariant& Value) const override { Obj->SetName(Value.AsString()); }
    bool WritesValues() const override { return true; }
  };
  // One shared instance whose address serves as the property's class, as ClassType returns it.
  static const TClassInfo ClassInfo;
  TDataNameProperty() { SetUndoMode(pumData); }
  TObjectPropertyClass ClassType() const override { return &ClassInfo; }
  // Lets one test run the same property through several undo modes.
  void Mode(TPropertyUndoMode M) { SetUndoMode(M); }
};
const TDataNameProperty::TClassInfo TDataNameProperty::ClassInfo;

TEST(UndoHistory, PropertyEditsAreRecordedByTheirUndoMode)
{
  THistory h;
  TDataNameProperty prop;
  prop.Add(h.X);
  prop.Add(h.Y);
  prop.Mode(pumNone);
  // In this mode the call returns without adding an entry.
  h.Undo.PropertyChanging(&prop);
  EXPECT_EQ(h.Undo.OpCount(), 0);

  prop.Mode(pumData);
  h.Undo.PropertyChanging(&prop);
  ASSERT_EQ(h.Undo.OpCount(), 1);
  auto* data = dynamic_cast<TMultipleOperation*>(h.Undo.GetUndoOp(0));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->Name(), "Редактирование свойства Имя");
  // Data mode makes one command with a change operation for each object, and each of them captures
  // its object with everything below it.
  EXPECT_EQ(data->OpCount(), 2);
  EXPECT_TRUE(static_cast<TObjectChange*>(data->GetOpers(0))->Recursive());

  prop.Mode(pumValue);
  // A given caption replaces the default one. In value mode a single operation holds the old
  // values of both objects, so undo can give each its own name back.
  h.Undo.PropertyChanging(&prop, "named");
  prop.SetValue(TVariant("both"));
  auto* value = dynamic_cast<TPropertyChange*>(h.Undo.GetUndoOp(1));
  ASSERT_TRUE(value);
  EXPECT_EQ(value->Name(), "named");
  EXPECT_EQ(value->ObjCount(), 2);
  h.Undo.Undo();
  EXPECT_EQ(h.X->Name(), "start");
  EXPECT_EQ(h.Y->Name(), "other");
}

TEST(UndoHistory, ChangePropertyRecordsOnlyRealChanges)
{
  THistory h;
  h.X->SetArtPos("7");
  h.Undo.ChangeProperty(&TObj3DArtPosProperty::ClassInfo, h.X, TVariant("7"));
  EXPECT_EQ(h.Undo.OpCount(), 0);
  // "%s" in the new value stands for the old one, so this gives "7" again and nothing is recorded.
  // The next value, "%s.2", gives "7.2".
  h.Undo.ChangeProperty(&TObj3DArtPosProperty::ClassInfo, h.X, TVariant("%s"));
  EXPECT_EQ(h.Undo.OpCount(), 0);
  h.Undo.ChangeProperty(&TObj3DArtPosProperty::ClassInfo, h.X, TVariant("%s.2"));
  ASSERT_EQ(h.Undo.OpCount(), 1);
  EXPECT_EQ(h.Undo.GetUndoOp(0)->Name(), "Редактирование свойства Позиция");
  EXPECT_EQ(h.X->ArtPos(), "7.2");
  h.Undo.Undo();
  EXPECT_EQ(h.X->ArtPos(), "7");
}

// Keeps the stored order and repeated names, so comparing the result checks the order of the keys
// as well.
std::vector<std::string> ChildNames(const TXBSNode* Node)
{
  std::vector<std::string> names;
  for (int i = 0; i < Node->Count(); ++i) {
    names.push_back(Node->GetNode(i)->GetName());
  }
  return names;
}

TEST(UndoHistory, EmptyHistoryStoresOnlyItsOperationsNode)
{
  THistory h;
  TXBS3D file(&h.DS);
  h.Undo.SaveTo(file.FindOrCreate("Undo"));
  EXPECT_EQ(ChildNames(file.FindNode("Undo")), std::vector<std::string>{"Operations"});
  EXPECT_EQ(file.FindNode("Undo")->FindNode("Operations")->Count(), 0);
  // Saving the history also creates the list of fittings beside it, even when there are none.
  EXPECT_TRUE(file.FindNode("FurnList"));

  // Without "FirstOperationNumber" the number Clear leaves stays.
  h.Rename("A");
  h.Rename("B");
  h.Undo.LoadFrom(file.FindNode("Undo"));
  EXPECT_EQ(h.Undo.OpCount(), 0);
  // Two operations were numbered 0 and 1 before loading cleared them, so the count goes on at 2.
  EXPECT_EQ(h.Undo.FirstOperationNumber(), 2);
}

TEST(UndoHistory, StoredHistoryKeepsItsStateAndMergesFittings)
{
  THistory h;
  h.Undo.SetStartName("opened");
  h.Undo.FurnNode()->NodeNew("Hinge")->SetAsInteger(1);
  h.Undo.FurnNode()->NodeNew("Handle")->SetAsInteger(2);
  h.Undo.SetMaxUndo(3);
  for (const char* n : {"A", "B", "C", "D"}) {
    h.Rename(n);
  }
  // Four renames under a limit of 3 drop A; undoing D then leaves index 2 of 3 with the first
  // number 1, which are the values expected in the file.
  h.Undo.Undo();
  TXBS3D file(&h.DS);
  // The same fitting with another value, 9 against 1, shows which side wins when both have it.
  file.FindOrCreate("FurnList")->NodeNew("Hinge")->SetAsInteger(9);
  h.Undo.SaveTo(file.FindOrCreate("Undo"));
  TXBSNode* undo = file.FindNode("Undo");
  EXPECT_EQ(ChildNames(undo), (std::vector<std::string>{"ActiveIndex", "FirstOperationNumber", "StartName", "Operations"}));
  EXPECT_EQ(undo->ReadInteger("ActiveIndex"), 2);
  EXPECT_EQ(undo->ReadInteger("FirstOperationNumber"), 1);
  // A fitting already in the file stays as it is; a new one is appended.
  TXBSNode* furn = file.FindNode("FurnList");
  EXPECT_EQ(ChildNames(furn), (std::vector<std::string>{"Hinge", "Handle"}));
  EXPECT_EQ(furn->ReadInteger("Hinge"), 9);

  TXBS3D read(&h.DS);
  read.SetDataString(file.GetDataString());
  // Works on the same designer as the first history, so its undo and redo act on the probes of h,
  // found by their stored identity.
  TUndo3D loaded(&h.DS);
  loaded.LoadFrom(read.FindNode("Undo"));
  EXPECT_EQ(loaded.OpCount(), 3);
  EXPECT_EQ(loaded.ActiveIndex(), 2);
  EXPECT_EQ(loaded.FirstOperationNumber(), 1);
  EXPECT_EQ(loaded.StartName(), "opened");
  EXPECT_EQ(ChildNames(loaded.FurnNode()), (std::vector<std::string>{"Hinge", "Handle"}));
  EXPECT_EQ(loaded.FurnNode()->ReadInteger("Hinge"), 9);
  EXPECT_FALSE(loaded.GetUndoOp(2)->Made());
  EXPECT_EQ(loaded.GetUndoOp(1)->Name(), "to C");
  loaded.Redo();
  EXPECT_EQ(h.X->Name(), "D");
  loaded.Undo(3);
  // Undoes D, C and B. The rename to A was trimmed before saving, so "start" can no longer be
  // reached.
  EXPECT_EQ(h.X->Name(), "A");
}

TEST(UndoHistory, UnknownStoredTypeKeepsTheOperationsReadSoFar)
{
  THistory h;
  h.Rename("A");
  h.Rename("B");
  h.Rename("C");
  TXBS3D file(&h.DS);
  h.Undo.SaveTo(file.FindOrCreate("Undo"));
  TXBSNode* ops = file.FindNode("Undo")->FindNode("Operations");
  // The type numbers run from 1 to 12, so 13 is the first one past the end. The message shows the
  // index counted from zero, hence 12.
  ops->GetNode(1)->FindNode("T")->SetAsInteger(13);

  TUndo3D loaded(&h.DS);
  try {
    loaded.LoadFrom(file.FindNode("Undo"));
    FAIL() << "no error";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (12)");
  }
  EXPECT_EQ(loaded.OpCount(), 1);
  // The stored active index (3) is cut to what was read.
  EXPECT_EQ(loaded.ActiveIndex(), 1);
  loaded.Undo(5);
  // Only the rename to A was read. It holds the name "start" and puts it back directly, although
  // the object is called C at this point; the surplus steps are ignored.
  EXPECT_EQ(h.X->Name(), "start");
}

TEST(UndoHistory, ClearingWithACommandOpenReleasesItsData)
{
  // On the heap, so that the test can destroy it at a chosen moment.
  auto h = std::make_unique<THistory>();
  h->Undo.BeginOper("open");
  h->Undo.RecursiveChanging(h->X);
  EXPECT_EQ(h->Undo.OpNode()->Count(), 1);
  h->Undo.Clear();
  EXPECT_FALSE(h->Undo.IsOperationInProgress());
  EXPECT_EQ(h->Undo.OpNode()->Count(), 0);
  // Without an open command this does nothing and does not throw, unlike EndAndUndoOper.
  h->Undo.EndOper();
  EXPECT_EQ(h->Undo.OpCount(), 0);
  // Destroying with one open and with delayed operations is clean as well.
  h->Undo.BeginOper("again");
  h->Undo.Changing(h->Y);
  h->Undo.BeginDelayed();
  h->Undo.Changing(h->X);
  h.reset();
}

} // namespace
