// The joint updater: which blocks it remounts, in what order, and what it leaves in the
// undo history and in the blocks' records.
#include "editors3d/elastic/JointUpdater.h"

#include "editors3d/elastic/ElasticBlock.h"
#include "editors3d/tests/ElasticTestSupport.h"
#include "kernel3d/Undo3D.h"
#include "kernel3d/UndoOperations.h"
#include "persistence/GeometryStore.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ElasticTest;

class JointUpdater : public ElasticFixture {
protected:
  // An elastic block with a side and a shelf joined by the record ID, and one old
  // fastener of that joint.
  TFurnBlock* NewJoinedBlock(T3DObjectList* Owner, int ID)
  {
    auto* b = TObject3D::CreateOwned<TFurnBlock>(Owner);
    MakeJoined(b, ID);
    return b;
  }
  void MakeJoined(T3DObjectList* B, int ID)
  {
    B->ParamSectionNode("Elastic", true)->NodeNew("Planes");
    TFurnPanel* side = NewSide(B, 0);
    TFurnPanel* shelf = NewShelf(B, 16, 300);
    TXBSNode* r = B->ParamSectionNode("Joints", true)->NodeNew("");
    r->SetAsInteger(ID);
    r->NodeNew("Scheme")->SetAsString("Confirmat");
    WriteVectorToXBSChild(*r, "BasisPt", TVector3d(16, 300, -550));
    for (TFurnPanel* p : {side, shelf})
      p->ParamSectionNode("Joints", true)->NodeNew("")->SetAsInteger(ID);
    auto* f = TObject3D::CreateOwned<T3DObjectList>(B);
    f->ParamSectionNode("Joint", true)->SetAsInteger(ID);
  }
  // The blocks whose subtree the last undo step recorded, in order.
  static std::vector<int32_t> RecordedBlocks(TUndo3D& Undo)
  {
    std::vector<int32_t> ids;
    auto* multi = dynamic_cast<TMultipleOperation*>(Undo.Last());
    if (!multi)
      return ids;
    for (int i = 0; i < multi->OpCount(); ++i)
      if (auto* ch = dynamic_cast<TObjectChange*>(multi->GetOpers(i)); ch && ch->Recursive())
        ids.push_back(ch->ObjID());
    return ids;
  }
};

TEST_F(JointUpdater, ModelWithoutElasticBlocksRecordsNothing)
{
  NewSide(DS.Model(), 0);
  TObject3D::CreateOwned<TFurnBlock>(DS.Model());
  TUndo3D undo(&DS);
  TJointUpdater::UpdateModelJoints(DS.Model(), &undo);
  EXPECT_EQ(undo.OpCount(), 0);
  EXPECT_FALSE(undo.IsOperationInProgress());
  // An elastic block without joints records nothing either.
  TObject3D::CreateOwned<TFurnBlock>(DS.Model())->ParamSectionNode("Elastic", true);
  TJointUpdater::UpdateModelJoints(DS.Model(), &undo);
  EXPECT_EQ(undo.OpCount(), 0);
}

TEST_F(JointUpdater, NestedBlocksInEnumerationOrderTheRootLast)
{
  auto* root = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
  MakeJoined(root, 1);
  TFurnBlock* outer = NewJoinedBlock(root, 2);
  TFurnBlock* inner = NewJoinedBlock(outer, 3);
  TFurnBlock* second = NewJoinedBlock(root, 4);
  TUndo3D undo(&DS);
  TJointUpdater::UpdateModelJoints(root, &undo);
  EXPECT_FALSE(undo.IsOperationInProgress());
  ASSERT_EQ(undo.OpCount(), 1);
  EXPECT_EQ(undo.Last()->Name(), "Обновление стыков");
  EXPECT_EQ(RecordedBlocks(undo), (std::vector<int32_t>{outer->UID(), inner->UID(), second->UID(), root->UID()}));
  // With a history the records are taken out of the blocks.
  for (T3DObjectList* b : std::vector<T3DObjectList*>{root, outer, inner, second})
    EXPECT_EQ(b->ParamSectionNode("Joints", false), nullptr);
}

TEST_F(JointUpdater, WithoutHistoryTheRecordsStay)
{
  TFurnBlock* b = NewJoinedBlock(DS.Model(), 7);
  ASSERT_EQ(b->Count(), 3);
  TJointUpdater::UpdateModelJoints(DS.Model(), nullptr);
  ASSERT_NE(b->ParamSectionNode("Joints", false), nullptr);
  EXPECT_EQ(b->ParamSectionNode("Joints", false)->Count(), 1);
  // The joint was mounted again: its scheme names no item, so the old fastener it held
  // was not reused and went.
  EXPECT_EQ(b->Count(), 2);
}

} // namespace
