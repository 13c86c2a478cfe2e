// The furniture value that the options of interactive commands hold. The command
// framework knows only this abstract value; the host supplies a value that holds a real
// furniture reference. Both sides exchange the furniture in the XBS form of a furniture
// reference (TFurnitureInfo::SaveToXBS and LoadFromXBS): "Name", an optional "Param"
// node, "File" and "Size".
#pragma once

class TXBSNode;

class TScriptFurnitureValue {
public:
  TScriptFurnitureValue() = default;
  virtual ~TScriptFurnitureValue() = default;
  TScriptFurnitureValue(const TScriptFurnitureValue&) = delete;
  TScriptFurnitureValue& operator=(const TScriptFurnitureValue&) = delete;

  // Writes the furniture held into Node.
  virtual void SaveToXBS(TXBSNode* Node) const = 0;
  // Replaces the furniture held by the one stored in Node.
  virtual void LoadFromXBS(TXBSNode* Node) = 0;
};
