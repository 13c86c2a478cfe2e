// Undo operations: what each kind captures, how it swaps, and its stored keys.
#include "kernel3d/Undo3D.h"

#include "UndoTestSupport.h"

#include "geometry/ListError.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/ObjectProperty.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

// Stands outside the unnamed namespace and once for the whole program, because the history tests
// use the same two classes.
KD_OBJECT3D_CLASS_IMPL(TUndoProbe, TObject3D);
KD_OBJECT3D_CLASS_IMPL(TUndoGroup, T3DObjectList);

namespace {

class UndoClassesEnvironment : public testing::Environment {
public:
  void SetUp() override
  {
    RegisterUndoTestClasses();
    if (!FindPropertyClass(TObj3DArtPosProperty::ClassInfo.ClassName())) {
      RegisteredProperties().RegisterProperty(&TObj3DArtPosProperty::ClassInfo);
    }
  }
};
const testing::Environment* const undoClasses = testing::AddGlobalTestEnvironment(new UndoClassesEnvironment);

// A model of two groups: G1 with the probes A and B, G2 with C; a material "Oak".
struct TScene {
  // The pointers below refer to objects owned by the model. After a delete they are stale for
  // good, since undoing it builds new objects; tests that delete look them up by UID.
  TDesigner3D DS;
  TUndo3D Undo{&DS};
  TUndoGroup* G1;
  TUndoGroup* G2;
  TUndoProbe *A, *B, *C;

  TScene()
  {
    G1 = AddNamed<TUndoGroup>(DS.Model(), "G1");
    G2 = AddNamed<TUndoGroup>(DS.Model(), "G2");
    A = AddNamed(G1, "A");
    B = AddNamed(G1, "B");
    C = AddNamed(G2, "C");
    // Values that differ from the defaults, so that a field lost on the way shows up in a
    // comparison. None of this is recorded, and the history starts empty.
    A->SetArtPos("12");
    B->SetPosition({1, 2, 3});
    DS.MtList()->AddMaterial("Oak")->SetDiffuseColor(0x112233);
  }
};

struct TKindCase {
  // Also used as the name of the generated test, so it may hold only letters, digits and
  // underscores.
  const char* Name;
  // The model before the edit, beyond the common scene.
  std::function<void(TScene&)> Setup;
  // Records with the hook and edits the model as a command would.
  std::function<void(TScene&)> Edit;
  friend void PrintTo(const TKindCase& c, std::ostream* os) { *os << c.Name; }
};

// Most edits call the hook first, because it captures the state before the change. Adding is the
// exception: the object must exist before it is recorded. Delete and ChangeProperty record and
// make the edit in one call.
const TKindCase KindCases[] = {
    {"Transform",
     nullptr,
     [](TScene& s) {
       s.Undo.Transforming(s.B, "Move");
       s.B->SetPosition({7, 8, 9});
       s.B->RotateZ(0.5);
     }},
    {"Rename",
     nullptr,
     [](TScene& s) {
       s.Undo.Renaming(s.A, "Rename");
       s.A->SetName("A2");
     }},
    {"ChangeOwnFields",
     nullptr,
     [](TScene& s) {
       s.Undo.Changing(s.G1);
       s.G1->SetName("G1b");
       s.G1->SetColor(0x445566);
       s.G1->SetVisible(false);
     }},
    {"ChangeSubtree",
     nullptr,
     [](TScene& s) {
       // A rename, an insertion and a removal inside G1 are all covered by this one call, which
       // captures the whole subtree. B no longer exists after the edit.
       s.Undo.RecursiveChanging(s.G1);
       s.A->SetName("A*");
       AddNamed(s.G1, "New");
       s.B->Free();
     }},
    {"Params",
     nullptr,
     [](TScene& s) {
       s.Undo.ParamChanging(s.A);
       s.A->ParamSectionNode("Sizes", true)->WriteInteger("W", 600);
     }},
    {"ParamsRemoved",
     [](TScene& s) { s.A->ParamSectionNode("Sizes", true)->WriteInteger("W", 600); },
     [](TScene& s) {
       s.Undo.ParamChanging(s.A);
       // Takes away what Setup wrote, so undo has to bring the parameters back from nothing.
       s.A->SetParams(nullptr);
     }},
    {"Material",
     nullptr,
     [](TScene& s) {
       TMaterial* mt = s.DS.MtList()->Find("Oak");
       s.Undo.MaterialChanging(mt);
       mt->SetDiffuseColor(0x998877);
       mt->SetAngle(90);
     }},
    {"Add",
     nullptr,
     [](TScene& s) {
       TUndoGroup* g = AddNamed<TUndoGroup>(s.G2, "Added");
       AddNamed(g, "Inner");
       // Moved in front of C before it is recorded, so redo must restore the position as well and
       // cannot just append the group.
       s.G2->ChangeObjectIndex(g, 0);
       s.Undo.Added(g);
     }},
    {"Delete",
     nullptr,
     [](TScene& s) {
       s.Undo.Delete(s.G1);
     }},
    {"OwnerChange",
     nullptr,
     [](TScene& s) {
       s.Undo.OwnerChanging(s.A);
       s.A->SetOwner(s.G2);
       // Puts A before C in the new owner, which makes redo restore the place along with the
       // owner.
       s.G2->ChangeObjectIndex(s.A, 0);
     }},
    {"Property",
     nullptr,
     [](TScene& s) { s.Undo.ChangeProperty(&TObj3DArtPosProperty::ClassInfo, s.A, TVariant("%s-1")); }},
    {"Compound",
     nullptr,
     [](TScene& s) {
       // Three kinds of operation on one object within one command; it has to come back as a
       // single step.
       s.Undo.BeginOper("Command");
       s.Undo.Transforming(s.C);
       s.C->SetPosition({5, 5, 5});
       s.Undo.OwnerChanging(s.C);
       s.C->SetOwner(s.G1);
       s.Undo.Renaming(s.C);
       s.C->SetName("C2");
       s.Undo.EndOper();
     }},
    {"CompoundWithNewObjects",
     nullptr,
     [](TScene& s) {
       s.Undo.BeginOper("Insert");
       TUndoGroup* g = AddNamed<TUndoGroup>(s.G2, "Kit");
       AddNamed(g, "Part");
       AddNamed(s.DS.Model(), "Loose");
       // Finds the two new top objects, Kit with its Part and Loose, which lie under different
       // owners.
       s.Undo.AddNewObjects();
       s.Undo.EndOper();
     }},
    {"Delayed",
     nullptr,
     [](TScene& s) {
       // Leaves the two operations waiting outside the history, so undo has to reach them there.
       s.Undo.BeginDelayed();
       s.Undo.Transforming(s.A);
       s.A->SetPosition({1, 1, 1});
       s.Undo.Renaming(s.A);
       s.A->SetName("Moved");
       s.Undo.EndDelayed();
     }},
};

class EveryKind : public testing::TestWithParam<TKindCase> {};

TEST_P(EveryKind, UndoRedoUndoGivesTheSameModels)
{
  TScene s;
  if (GetParam().Setup) {
    GetParam().Setup(s);
  }
  const std::string before = ModelSnapshot(s.DS);
  GetParam().Edit(s);
  const std::string after = ModelSnapshot(s.DS);
  // An edit that left the model as it was would let the comparisons below pass without proving
  // anything.
  ASSERT_NE(before, after);
  // Each delayed operation is a step of its own, 2 in the delayed case; each other edit, a
  // compound one included, makes one step.
  const int steps = s.Undo.DelayedCount() > 0 ? s.Undo.DelayedCount() : 1;

  s.Undo.Undo(steps);
  EXPECT_EQ(ModelSnapshot(s.DS), before);
  s.Undo.Redo(steps);
  EXPECT_EQ(ModelSnapshot(s.DS), after);
  // The second undo shows that redo captured the earlier state again and did not lose it in the
  // swap.
  s.Undo.Undo(steps);
  EXPECT_EQ(ModelSnapshot(s.DS), before);
  EXPECT_EQ(s.Undo.UCount(), 0);
}

TEST_P(EveryKind, StoredHistoryUndoesTheSameWay)
{
  TScene s;
  if (GetParam().Setup) {
    GetParam().Setup(s);
  }
  const std::string before = ModelSnapshot(s.DS);
  GetParam().Edit(s);
  // Moves waiting operations into the history first, so that they are counted in the steps below
  // and saved with the rest.
  s.Undo.AddDelayed();
  const std::string after = ModelSnapshot(s.DS);
  const int steps = s.Undo.UCount();

  TXBS3D file(&s.DS);
  s.Undo.SaveTo(file.FindOrCreate("Undo"));
  TXBS3D read(&s.DS);
  read.SetDataString(file.GetDataString());
  // The second history acts on the same model, which is still in its edited state, so undoing from
  // the stored form must lead to the first snapshot.
  TUndo3D loaded(&s.DS);
  loaded.LoadFrom(read.FindNode("Undo"));
  ASSERT_EQ(loaded.OpCount(), s.Undo.OpCount());

  loaded.Undo(steps);
  EXPECT_EQ(ModelSnapshot(s.DS), before);
  loaded.Redo(steps);
  EXPECT_EQ(ModelSnapshot(s.DS), after);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind, testing::ValuesIn(KindCases),
                         [](const testing::TestParamInfo<TKindCase>& i) { return std::string(i.param.Name); });

TEST(UndoOperations, TransformHoldsTheMovedPlacementAfterUndo)
{
  TScene s;
  const TQuaternion rot0 = s.B->Rotation();
  // The hook returns the operation, which stays in the history; the pointer is used to look into
  // it after the undo.
  auto* op = static_cast<TObjectTransform*>(s.Undo.Transforming(s.B));
  s.B->SetPosition({7, 8, 9});
  s.B->RotateX(1.0);
  const TQuaternion rot1 = s.B->Rotation();
  s.Undo.Undo();
  EXPECT_EQ(s.B->Position(), TVector3d(1, 2, 3));
  EXPECT_EQ(s.B->Rotation().RealPart, rot0.RealPart);
  // Undo swaps: the object gets its old placement and the operation keeps the one it had after the
  // move, ready for redo.
  EXPECT_EQ(op->Pos(), TVector3d(7, 8, 9));
  EXPECT_EQ(op->Rot().RealPart, rot1.RealPart);
  s.Undo.Redo();
  s.Undo.Undo();
  // Compared without tolerance, because placements are exchanged and not recalculated; repeated
  // undo and redo must not make the object drift.
  EXPECT_EQ(s.B->Position().x, 1.0);
  EXPECT_EQ(s.B->Position().y, 2.0);
  EXPECT_EQ(s.B->Position().z, 3.0);
}

TEST(UndoOperations, UnrotatedTransformStoresNoAxisAndReadsIdentity)
{
  TScene s;
  TObjectTransform op(&s.Undo);
  op.SetObj(s.B);
  TXBS3D doc(&s.DS);
  op.SaveWithType(doc.GetModelNode());
  TXBSNode* n = doc.GetModelNode();
  EXPECT_EQ(n->ReadInteger("T"), 1);
  // An object without rotation gets no axis and no angle in the file. Reading must take their
  // absence as the identity, whose real part is 1.
  EXPECT_FALSE(n->FindNode("Rx"));
  EXPECT_FALSE(n->FindNode("Ang"));
  EXPECT_EQ(n->ReadFloat("Y"), 2.0);
  TObjectTransform read(&s.Undo);
  read.LoadFromNode(n);
  EXPECT_EQ(read.Pos(), TVector3d(1, 2, 3));
  EXPECT_EQ(read.Rot().RealPart, 1.0);

  s.B->RotateZ(std::numbers::pi / 2);
  TObjectTransform turned(&s.Undo);
  turned.SetObj(s.B);
  TXBSNode* t = doc.FindOrCreate("Turned");
  turned.SaveToNode(t);
  // The angle is stored in degrees and is the full turn: 90 here, while the real part of the
  // quaternion is cos 45, about 0.707.
  EXPECT_NEAR(t->ReadFloat("Ang"), 90.0, 1e-9);
  EXPECT_NEAR(t->ReadFloat("Rz"), 1.0, 1e-9);
  TObjectTransform back(&s.Undo);
  back.LoadFromNode(t);
  // The way through axis and angle is not exact, so a small tolerance is needed here.
  EXPECT_NEAR(back.Rot().RealPart, s.B->Rotation().RealPart, 1e-12);
  EXPECT_NEAR(back.Rot().ImagPart.z, s.B->Rotation().ImagPart.z, 1e-12);
}

TEST(UndoOperations, DeleteUndoneRecreatesWithOldIdentityChildrenAndPlace)
{
  TScene s;
  // Taken before the delete, since the pointers cannot be used afterwards.
  const int32_t g1 = s.G1->UID(), a = s.A->UID(), b = s.B->UID();
  s.Undo.Delete(s.G1);
  EXPECT_FALSE(s.DS.FindObject(g1));
  EXPECT_FALSE(s.DS.FindObject(a));
  s.Undo.Undo();
  TObject3D* g = s.DS.FindObject(g1);
  ASSERT_TRUE(g);
  // G1 must return to its place before G2 and not to the end of the model.
  EXPECT_EQ(s.DS.Model()->IndexOf(g), 0);
  ASSERT_EQ(g->AsList()->Count(), 2);
  EXPECT_EQ(g->AsList()->GetObjectByIndex(0)->UID(), a);
  EXPECT_EQ(g->AsList()->GetObjectByIndex(1)->UID(), b);
  EXPECT_EQ(s.DS.FindObject(a)->ArtPos(), "12");

  // A later operation that names a re-created object finds it.
  s.Undo.Renaming(s.DS.FindObject(a));
  s.DS.FindObject(a)->SetName("Back");
  s.Undo.Undo();
  EXPECT_EQ(s.DS.FindObject(a)->Name(), "A");
}

TEST(UndoOperations, DeletedPlainListComesBackAsAList)
{
  // Plain lists share their stream number with the model root.
  TScene s;
  auto* list = TObject3D::CreateOwned<T3DObjectList>(s.G2);
  list->SetArtPos("5");
  AddNamed(list, "inside");
  const int32_t id = list->UID();
  s.Undo.Delete(list);
  s.Undo.Undo();
  TObject3D* back = s.DS.FindObject(id);
  ASSERT_TRUE(back);
  // Compares the class itself, so an object of a derived class or the model's class would fail.
  EXPECT_EQ(back->ClassType(), &T3DObjectList::ClassInfo);
  EXPECT_EQ(back->ArtPos(), "5");
  EXPECT_EQ(back->AsList()->Count(), 1);
}

TEST(UndoOperations, AddUndoneAndRedoneReleasesTheDataAfterEachRestore)
{
  TScene s;
  TUndoProbe* d = AddNamed(s.G2, "D");
  const int32_t id = d->UID();
  TCustomOperation* op = s.Undo.Added(d);
  // While the object is in the model the operation holds nothing. Undo moves the object's data
  // into the history's node, and redo uses it up and releases it again.
  EXPECT_FALSE(op->HasData());
  s.Undo.Undo();
  EXPECT_FALSE(s.DS.FindObject(id));
  EXPECT_TRUE(op->HasData());
  EXPECT_EQ(s.Undo.OpNode()->Count(), 1);
  s.Undo.Redo();
  ASSERT_TRUE(s.DS.FindObject(id));
  EXPECT_EQ(s.DS.FindObject(id)->Owner(), s.G2);
  EXPECT_FALSE(op->HasData());
  EXPECT_EQ(s.Undo.OpNode()->Count(), 0);
}

TEST(UndoOperations, ChangeWithoutRecursionRestoresOwnFieldsOnly)
{
  TScene s;
  s.Undo.Changing(s.G1);
  s.G1->SetName("Renamed");
  s.A->SetName("ChildRenamed");
  AddNamed(s.G1, "Extra");
  s.Undo.Undo();
  EXPECT_EQ(s.G1->Name(), "G1");
  EXPECT_EQ(s.A->Name(), "ChildRenamed");
  // A, B and Extra: restoring the group's own fields neither removes the new child nor resets the
  // renamed one.
  EXPECT_EQ(s.G1->Count(), 3);
}

TEST(UndoOperations, BuildModesRebuildOnTheirDirectionOnly)
{
  struct TCase {
    TObjectBuildMode Mode;
    int OnUndo, OnRedo;
  };
  for (const TCase& c : {TCase{obmUndo, 1, 0}, TCase{obmRedo, 0, 1}, TCase{obmAlways, 1, 1}}) {
    TScene s;
    s.Undo.BuildObject(s.A, c.Mode);
    // Zeroed so that only the builds caused by the following undo are counted; the same is done
    // before the redo.
    s.A->Builds = 0;
    s.Undo.Undo();
    EXPECT_EQ(s.A->Builds, c.OnUndo) << c.Mode;
    s.A->Builds = 0;
    s.Undo.Redo();
    EXPECT_EQ(s.A->Builds, c.OnRedo) << c.Mode;
  }
}

TEST(UndoOperations, OwnerChangeBetweenGroupsRebuildsNoPlainGroup)
{
  TScene s;
  // The flag makes G1 a structure that depends on its children, so a change among them requires a
  // rebuild. G2 stays a plain group.
  s.G1->SetFlag(o3fStruct, true);
  s.Undo.OwnerChanging(s.A);
  s.A->SetOwner(s.G2);
  s.G1->Builds = 0;
  s.G2->Builds = 0;
  // Undo moves A back into the boolean structure G1, which is rebuilt; G2 is not.
  s.Undo.Undo();
  EXPECT_EQ(s.A->Owner(), s.G1);
  EXPECT_EQ(s.G1->IndexOf(s.A), 0);
  EXPECT_EQ(s.G1->Builds, 1);
  EXPECT_EQ(s.G2->Builds, 0);
  // Redo takes it out of the structure: the object and its previous owner are rebuilt.
  s.A->Builds = 0;
  s.Undo.Redo();
  EXPECT_EQ(s.A->Owner(), s.G2);
  // The counter of G1 was not reset after the undo, so 2 is one build from each direction. The
  // counter of A was reset, hence 1.
  EXPECT_EQ(s.G1->Builds, 2);
  EXPECT_EQ(s.A->Builds, 1);
}

TEST(UndoOperations, PropertyOfAnUnregisteredClassDoesNothing)
{
  TScene s;
  TXBS3D doc(&s.DS);
  TXBSNode* n = doc.GetModelNode();
  // A property change stored by hand, naming a class that is not registered.
  n->WriteInteger("T", 9);
  n->WriteString("Prop", "TNoSuchProperty");
  TXBSNode* o = n->NodeNew("Props")->NodeNew("Obj");
  o->WriteInteger("ID", s.A->UID());
  o->NodeNew("Val")->SetValue(TVariant("99"));
  std::unique_ptr<TCustomOperation> op = TCustomOperation::CreateFrom(&s.Undo, n);
  auto* change = dynamic_cast<TPropertyChange*>(op.get());
  ASSERT_TRUE(change);
  EXPECT_EQ(change->PropClass(), nullptr);
  // The node holds one object, but without the class its value has no use, so no pair is kept and
  // both directions leave the model alone.
  EXPECT_EQ(change->ObjCount(), 0);
  op->Undo();
  op->Redo();
  EXPECT_EQ(s.A->ArtPos(), "12");
}

TEST(UndoOperations, PropertyChangeSkipsObjectsThatAreGoneAndStoresNullAndEmpty)
{
  TScene s;
  TPropertyChange op(&s.Undo);
  op.SetPropClass(&TObj3DArtPosProperty::ClassInfo);
  // Three values that are easily confused when stored: a text that looks like a pattern, Null, and
  // empty. Each has to come back as itself.
  op.AddPair(s.A, TVariant("%s old"));
  op.AddPair(s.B, TVariant::Null());
  op.AddPair(s.C, TVariant());
  TXBS3D doc(&s.DS);
  op.SaveWithType(doc.GetModelNode());
  TXBS3D read(&s.DS);
  read.SetDataString(doc.GetDataString());
  TPropertyChange back(&s.Undo);
  back.LoadFromNode(read.GetModelNode());
  ASSERT_EQ(back.ObjCount(), 3);
  EXPECT_EQ(back.StoredValue(0), TVariant("%s old"));
  EXPECT_TRUE(back.StoredValue(1).IsNull());
  EXPECT_TRUE(back.StoredValue(2).IsEmpty()) << back.StoredValue(2).VarType();

  // The identity is read before the object is freed. The operation goes on knowing it by number,
  // so it still reports it as changed.
  const int32_t gone = s.C->UID();
  s.C->Free();
  EXPECT_FALSE(op.IsValidObjects());
  EXPECT_TRUE(op.IsObjChanged(gone));
  // Values read before are put back as they were, never taken as a pattern.
  op.Undo();
  EXPECT_EQ(s.A->ArtPos(), "%s old");
  EXPECT_EQ(s.B->ArtPos(), "");
  // The undo exchanged the values, so the operation now holds what A had before.
  EXPECT_EQ(op.StoredValue(0), TVariant("12"));
  EXPECT_EQ(back.PropClass(), &TObj3DArtPosProperty::ClassInfo);
}

// Sub-operations that write their turn into a log.
class TLoggedOperation : public TCustomOperation {
public:
  // Keeps a reference to the log, which must therefore be declared before the operations and
  // outlive them.
  TLoggedOperation(TOperationList* AOwner, std::vector<std::string>& ALog, std::string AId)
      : TCustomOperation(AOwner), FLog(ALog), FId(std::move(AId))
  {
  }

protected:
  void DoUndo() override { FLog.push_back("u" + FId); }
  void DoRedo() override { FLog.push_back("r" + FId); }

private:
  std::vector<std::string>& FLog;
  std::string FId;
};

TEST(UndoOperations, CompoundUndoesBackwardsAndRedoesForwards)
{
  TScene s;
  std::vector<std::string> log;
  TMultipleOperation op(&s.Undo);
  for (const char* id : {"1", "2", "3"}) {
    op.AddOp(std::make_unique<TLoggedOperation>(&s.Undo, log, id));
  }
  op.Undo();
  op.Redo();
  // Undo runs from the last sub-operation to the first, because a later one may build on the state
  // an earlier one left; redo runs in recorded order.
  EXPECT_EQ(log, (std::vector<std::string>{"u3", "u2", "u1", "r1", "r2", "r3"}));
  EXPECT_TRUE(op.Made());

  // An operation of a class outside the stream table cannot be stored.
  TXBS3D doc(&s.DS);
  try {
    op.SaveWithType(doc.GetModelNode());
    FAIL() << "no error";
  } catch (const EUndoError& e) {
    EXPECT_STREQ(e.what(), "Can not find undo operation");
  }
}

TEST(UndoOperations, StreamTableNumbersEveryClass)
{
  TScene s;
  std::vector<std::unique_ptr<TCustomOperation>> ops;
  // The order of these lines is the numbering in stored files: the first class is type 1, the last
  // type 12. Changing a number would make existing files read as another kind of operation.
  ops.push_back(std::make_unique<TObjectTransform>(&s.Undo));
  ops.push_back(std::make_unique<TObjectRename>(&s.Undo));
  ops.push_back(std::make_unique<TObjectChange>(&s.Undo));
  ops.push_back(std::make_unique<TObjectOwnerChange>(&s.Undo));
  ops.push_back(std::make_unique<TObjectAdd>(&s.Undo));
  ops.push_back(std::make_unique<TObjectDelete>(&s.Undo));
  ops.push_back(std::make_unique<TObjectBuild>(&s.Undo));
  ops.push_back(std::make_unique<TMultipleOperation>(&s.Undo));
  ops.push_back(std::make_unique<TPropertyChange>(&s.Undo));
  ops.push_back(std::make_unique<TUndoOperation>(&s.Undo));
  ops.push_back(std::make_unique<TMaterialChange>(&s.Undo));
  ops.push_back(std::make_unique<TObjectParamChange>(&s.Undo));
  TXBS3D doc(&s.DS);
  for (size_t i = 0; i < ops.size(); ++i) {
    TXBSNode* n = doc.GetModelNode()->NodeNew({});
    ops[i]->SaveWithType(n);
    EXPECT_EQ(n->ReadInteger("T"), static_cast<int>(i) + 1);
    std::unique_ptr<TCustomOperation> read = TCustomOperation::CreateFrom(&s.Undo, n);
    // typeid on a reference gives the class of the object itself and not the declared base, so a
    // wrong class read back is noticed.
    const TCustomOperation& r = *read;
    const TCustomOperation& o = *ops[i];
    EXPECT_EQ(typeid(r), typeid(o));
  }
  // Just below the range, just above it, and negative. The message counts from zero, so type 0 is
  // reported as -1 and 13 as 12.
  for (int t : {0, 13, -4}) {
    TXBSNode* n = doc.GetModelNode()->NodeNew({});
    n->WriteInteger("T", t);
    try {
      TCustomOperation::CreateFrom(&s.Undo, n);
      FAIL() << t;
    } catch (const EListError& e) {
      EXPECT_EQ(std::string(e.what()), "List index out of bounds (" + std::to_string(t - 1) + ")");
    }
  }
}

TEST(UndoOperations, MaterialChangeStoresTheMaterialUnderMt)
{
  TScene s;
  TMaterialChange op(&s.Undo);
  op.SetMaterial(*s.DS.MtList()->Find("Oak"));
  TXBS3D doc(&s.DS);
  op.SaveWithType(doc.GetModelNode());
  TXBSNode* mt = doc.GetModelNode()->FindNode("Mt");
  ASSERT_TRUE(mt);
  // The material's name must be the first key under its node.
  EXPECT_EQ(mt->GetNode(0)->GetName(), "Name");
  EXPECT_EQ(mt->ReadString("Name"), "Oak");
  EXPECT_EQ(mt->ReadInteger("Color"), 0x112233);
  TMaterialChange back(&s.Undo);
  back.LoadFromNode(doc.GetModelNode());
  EXPECT_EQ(back.Material().MaterialName(), "Oak");
  EXPECT_EQ(back.Material().DiffuseColor(), 0x112233);
}

// The stored rename: the caption before "Obj", the object's stored name after it.
struct TRenameCase {
  const char* Name;
  std::string Caption, Stored;
  // Used as a switch, not as an identity: 0 means no object, anything else takes probe A.
  int32_t Obj;
  std::vector<std::string> Keys;
  friend void PrintTo(const TRenameCase& c, std::ostream* os) { *os << c.Name; }
};

class RenameNames : public testing::TestWithParam<TRenameCase> {};

TEST_P(RenameNames, WritesBothNamesAndReadsThemApart)
{
  const TRenameCase& c = GetParam();
  TScene s;
  TObject3D* target = c.Obj ? s.A : nullptr;
  if (target) {
    // Set before SetObj, which captures the name the object has at that time.
    target->SetName(c.Stored);
  }
  TObjectRename op(&s.Undo);
  op.SetObj(target);
  op.SetName(c.Caption);
  TXBS3D doc(&s.DS);
  TXBSNode* n = doc.GetModelNode();
  op.SaveWithType(n);
  // Both names are written under the same key, so only their position before or after "Obj" tells
  // them apart. That is why the whole key order is compared.
  std::vector<std::string> keys;
  for (int i = 0; i < n->Count(); ++i) {
    keys.push_back(n->GetNode(i)->GetName());
  }
  EXPECT_EQ(keys, c.Keys);
  TObjectRename back(&s.Undo);
  back.LoadFromNode(n);
  EXPECT_EQ(back.Name(), c.Caption);
  EXPECT_EQ(back.StoredName(), target ? c.Stored : "");
  EXPECT_EQ(back.ObjID(), target ? target->UID() : 0);
}

// An empty caption, an empty object name and a missing object each leave their key out.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenameNames,
    testing::Values(TRenameCase{"Both", "Rename", "Door", 1, {"T", "Made", "Name", "Obj", "Name"}},
                    TRenameCase{"CaptionOnly", "Rename", "", 1, {"T", "Made", "Name", "Obj"}},
                    TRenameCase{"NameOnly", "", "Door", 1, {"T", "Made", "Obj", "Name"}},
                    TRenameCase{"CaptionWithoutObject", "Rename", "", 0, {"T", "Made", "Name"}}),
    [](const testing::TestParamInfo<TRenameCase>& i) { return std::string(i.param.Name); });

TEST(UndoOperations, RenameWithoutObjectAndTwoNamesTakesFirstAsCaption)
{
  TScene s;
  TXBS3D doc(&s.DS);
  TXBSNode* n = doc.GetModelNode();
  n->WriteInteger("T", 2);
  n->WriteString("Name", "Caption");
  // Writing the same key again adds a second node and does not replace the first. With no "Obj"
  // between them, the order alone decides which is the caption.
  n->WriteString("Name", "Stored");
  TObjectRename op(&s.Undo);
  op.LoadFromNode(n);
  EXPECT_EQ(op.Name(), "Caption");
  EXPECT_EQ(op.StoredName(), "Stored");
}

} // namespace
