/*
 * Finds the elastic blocks in a list and has the joints of each mounted afresh, within one undo
 * operation that a local guard opens and closes. The blocks are gathered before the first one is
 * touched, and the list itself comes last, through the same per-block routine.
 */
#include "editors3d/elastic/JointUpdater.h"

#include "editors3d/elastic/ElasticBlock.h"
#include "furniture/FurnitureJoint.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/Undo3D.h"
#include "services/Localization.h"

#include <vector>

void TJointUpdater::UpdateModelJoints(T3DObjectList* List, TUndo3D* Undo)
{
  if (!List)
    return;
  // Closes the compound operation however the mounting ends; one that recorded nothing
  // is dropped by the history.
  struct TOper {
    TUndo3D* U;
    explicit TOper(TUndo3D* AU) : U(AU)
    {
      if (U)
        U->BeginOper(TranslateText("Обновление стыков"));
    }
    ~TOper()
    {
      if (U)
        U->EndOper({});
    }
    TOper(const TOper&) = delete;
    TOper& operator=(const TOper&) = delete;
  } oper(Undo);
  TJointUpdater updater;
  updater.SetUndo(Undo);
  // Collected first: remounting changes the lists being walked.
  std::vector<T3DObjectList*> blocks;
  for (TObject3D* o : List->Enumerate())
    if (o->GetList() && TElasticBlockTransformer::IsElasticBlock(o))
      blocks.push_back(o->AsList());
  for (T3DObjectList* b : blocks)
    updater.UpdateBlock(b);
  updater.UpdateBlock(List);
}

void TJointUpdater::UpdateBlock(T3DObjectList* Block)
{
  TFurnitureJointsList joints;
  joints.AddFromElasticBlock(Block, "", false);
  if (joints.Count() == 0)
    return;
  // The joints have been read by now, so their records can go. The undo must learn of the change
  // before the removal and the mounting, or it could not bring the old state back.
  if (FUndo) {
    FUndo->RecursiveChanging(Block, {});
    Block->ParamRemoveSection("Joints");
  }
  joints.MountAll(Block);
}
