// A walk over every object of a list and of the lists below it, depth first, for the
// box makers' passes over what they built.
#pragma once

#include "kernel3d/ObjectList3D.h"

// Calls Fn for every object under List, at all levels; a null List has none.
template <class F>
void ForEachObject(T3DObjectList* List, const F& Fn)
{
  if (!List)
    return;
  for (int i = 0; i < List->Count(); ++i) {
    TObject3D* obj = List->GetObjectByIndex(i);
    Fn(obj);
    if (auto* sub = dynamic_cast<T3DObjectList*>(obj))
      ForEachObject(sub, Fn);
  }
}
