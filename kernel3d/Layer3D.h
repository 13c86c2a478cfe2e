// A list that can be the designer's active root, the list into which new objects go.
// Objects of a non-selectable layer are not selectable.
#pragma once

#include "kernel3d/ObjectList3D.h"

class TLayer3D : public T3DObjectList {
  KD_OBJECT3D_CLASS(TLayer3D)
public:
  explicit TLayer3D(const TObject3DInit& Init);
  explicit TLayer3D(TDesigner3D* DS) : TLayer3D(TObject3DInit{DS}) {}
  ~TLayer3D() override;

  void SetOwner(T3DObjectList* Value) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;
  void SaveToXml(pugi::xml_node& Node) override;
  void LoadFromXml(const pugi::xml_node& Node) override;

  bool Selectable() const { return FSelectable; }
  void SetSelectable(bool Value) { FSelectable = Value; }
  bool GetActive() const;
  bool Active() const { return GetActive(); }
  void SetActive(bool Value);

private:
  bool FSelectable = true;
};
