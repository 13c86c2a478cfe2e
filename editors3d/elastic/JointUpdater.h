// Brings the joints that elastic blocks keep in their "Joints" records up to date: after
// a model has been loaded or changed, every such joint is mounted again so that its
// fasteners match the current panels. The whole model goes in one undo operation.
#pragma once

class T3DObjectList;
class TUndo3D;

class TJointUpdater {
public:
  TJointUpdater() = default;

  // Remounts the joints of every elastic block inside List, inner blocks first in
  // enumeration order, then those of List itself. Undo may be null: the records then
  // stay in place. A failure of the mounting passes on after the undo operation closed.
  static void UpdateModelJoints(T3DObjectList* List, TUndo3D* Undo);

  TUndo3D* Undo() const { return FUndo; }
  void SetUndo(TUndo3D* Value) { FUndo = Value; }

private:
  void UpdateBlock(T3DObjectList* Block);

  TUndo3D* FUndo = nullptr;
};
