/*
 * Enters each layer in its designer's layer list and moves the designer's active root between
 * layers and the model.
 */
#include "kernel3d/Layer3D.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

KD_OBJECT3D_CLASS_IMPL(TLayer3D, T3DObjectList);

TLayer3D::TLayer3D(const TObject3DInit& Init) : T3DObjectList(Init)
{
  FObjFlags.Include(o3fLayer);
  if (DS()) {
    DS()->LayerList()->Add(this);
  }
}

TLayer3D::~TLayer3D()
{
  if (DS()) {
    // The layer leaves the list first, so that SetActive(false) cannot choose the layer being
    // destroyed as the new active root.
    DS()->LayerList()->Remove(this);
    SetActive(false);
  }
}

bool TLayer3D::GetActive() const { return DS() && DS()->ActiveRoot() == this; }

void TLayer3D::SetActive(bool Value)
{
  TDesigner3D* ds = DS();
  if (!ds) {
    return;
  }
  if (Value) {
    if (!Owner() || Owner() != ds->Model()) {
      return;
    }
    if (ds->AlwaysActiveCurrentLayer()) {
      // All layers are made non-selectable first; the lines below then turn this one back on,
      // leaving it the only selectable layer.
      for (TObject3D* layer : *ds->LayerList()) {
        static_cast<TLayer3D*>(layer)->FSelectable = false;
      }
    }
    ds->ApplyActiveRoot(this);
    FSelectable = true;
    SetVisible(true);
    return;
  }
  if (!GetActive()) {
    return;
  }
  if (ds->LayerList()->Empty()) {
    ds->ApplyActiveRoot(ds->Model());
  } else {
    static_cast<TLayer3D*>(ds->LayerList()->First())->SetActive(true);
  }
}

void TLayer3D::SetOwner(T3DObjectList* Value)
{
  // The base call comes first because SetActive(true) does nothing until the owner is the model.
  T3DObjectList::SetOwner(Value);
  if (DS() && DS()->ActiveRoot() == DS()->Model() && Value && Value == DS()->Model()) {
    SetActive(true);
  }
}
