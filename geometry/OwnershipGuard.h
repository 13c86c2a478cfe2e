// Sets a list's ownership for the length of a scope and restores it on every way out,
// so that elements moved between lists are never freed on the way.
#pragma once

#include "geometry/ElemList2D.h"

class TOwnershipGuard {
public:
  TOwnershipGuard(T2DElemList& list, bool value) : FList(list), FSaved(list.OwnsObjects())
  {
    FList.SetOwnsObjects(value);
  }
  ~TOwnershipGuard() { FList.SetOwnsObjects(FSaved); }
  TOwnershipGuard(const TOwnershipGuard&) = delete;
  TOwnershipGuard& operator=(const TOwnershipGuard&) = delete;

private:
  T2DElemList& FList;
  bool FSaved;
};
