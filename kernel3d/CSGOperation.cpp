/*
 * Builds a scene list by combining its children into one shape, and stores the chosen function
 * with the list. The children are built first, because both routes work on their finished
 * geometry. With the designer's kernel active the solids themselves are combined one after
 * another; otherwise their triangles go through a single TCSGOperator run. Either route sits
 * between BeginUpdate and EndUpdate, also when something throws.
 */
#include "geometry/Matrix3D.h"
#include "kernel3d/CSG.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/SolidBody.h"
#include "kernel3d/SolidKernel.h"
#include "services/XmlValues.h"
#include "persistence/XBSNode.h"

KD_OBJECT3D_CLASS_IMPL(TCSGOperation, T3DObjectList);

TCSGOperation::TCSGOperation(const TObject3DInit& Init) : T3DObjectList(Init) { FObjFlags.Include(o3fStruct); }

void TCSGOperation::SaveToXBS(TXBSNode* Node)
{
  T3DObjectList::SaveToXBS(Node);
  Node->WriteInteger("CSGType", FCSGFunction);
}

void TCSGOperation::LoadFromXBS(TXBSNode* Node)
{
  T3DObjectList::LoadFromXBS(Node);
  // One byte, as stored: other values leave the children as they are.
  SetCSGFunction(static_cast<TCSGFunction>(static_cast<uint8_t>(Node->ReadInteger("CSGType"))));
}

void TCSGOperation::SaveToXml(pugi::xml_node& Node)
{
  T3DObjectList::SaveToXml(Node);
  XmlWriteInt(Node, "CSGType", FCSGFunction, 0);
}

void TCSGOperation::LoadFromXml(const pugi::xml_node& Node)
{
  T3DObjectList::LoadFromXml(Node);
  // The cast keeps the low eight bits, so a stored 258 becomes 2, an intersection.
  SetCSGFunction(static_cast<TCSGFunction>(static_cast<uint8_t>(XmlReadInt(Node, "CSGType", 0))));
}

void TCSGOperation::Build()
{
  T3DObjectList::Build();
  if (Count() <= 1) {
    return;
  }
  if (DS() && DS()->C3D()) {
    BuildWithC3D();
    return;
  }
  TCSGOperator op;
  op.SetCSGFunction(FCSGFunction);
  op.SetProcessEdges(true);
  if (DS()) {
    op.Random().Seed(DS()->Random().NextSeed());
  }
  BeginUpdate();
  try {
    // Child 0 alone is the first operand and the rest share the second: with children A, B and C a
    // subtraction takes B and C from A in one run.
    op.Operand1()->AddObject(GetObjectByIndex(0));
    for (int i = 1; i < Count(); ++i) {
      op.Operand2()->AddObject(GetObjectByIndex(i));
    }
    op.Apply();
  } catch (...) {
    EndUpdate(true);
    throw;
  }
  EndUpdate(true);
}

void TCSGOperation::BuildWithC3D()
{
  BeginUpdate();
  TSolidBody* target = nullptr;
  try {
    IC3DAPI* api = DS()->C3DAPI();
    // The target is the first body whose solid has a shell, so empty bodies ahead of it are passed
    // over.
    for (TObject3D* obj : Enumerate(&TSolidBody::ClassInfo)) {
      auto* body = static_cast<TSolidBody*>(obj);
      ISolid* solid = body->C3DSolid();
      if (!solid || solid->ShellCount() == 0) {
        continue;
      }
      body->WriteMaterialToC3D();
      if (!target) {
        target = body;
        continue;
      }
      if (!api) {
        break;
      }
      // The target goes in with the identity matrix, so each further solid must be placed in the
      // target's own frame.
      const TMatrix4 placed = body->RelativeMatrix(target);
      api->BooleanOperation(target->C3DSolid(), IdentityMatrix, solid, placed, FCSGFunction, UID());
      body->ClearTriLists();
      body->SizeChanged();
    }
  } catch (...) {
    // A failing kernel ends the operation; the target shows what the kernel holds.
  }
  if (target) {
    target->Triangulate();
    target->TextureCoordsChanged();
    target->SizeChanged();
  }
  EndUpdate(true);
}
