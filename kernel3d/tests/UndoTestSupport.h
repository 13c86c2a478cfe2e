// Scene classes and model snapshots shared by the undo tests.
#pragma once

#include "kernel3d/ClassRegistry3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/XBS3D.h"
#include "persistence/XBSNode.h"

#include <mutex>
#include <string>
#include <vector>

// The class references are defined in UndoOperationsTest.cpp.

// A leaf object that counts its builds.
class TUndoProbe : public TObject3D {
  KD_OBJECT3D_CLASS(TUndoProbe)
public:
  explicit TUndoProbe(const TObject3DInit& Init) : TObject3D(Init) {}
  void Build() override
  {
    ++Builds;
    TObject3D::Build();
  }
  int Builds = 0;
};

// A group that counts its builds.
class TUndoGroup : public T3DObjectList {
  KD_OBJECT3D_CLASS(TUndoGroup)
public:
  explicit TUndoGroup(const TObject3DInit& Init) : T3DObjectList(Init) {}
  void Build() override
  {
    ++Builds;
    T3DObjectList::Build();
  }
  int Builds = 0;
};

inline void RegisterUndoTestClasses()
{
  static std::once_flag once;
  std::call_once(once, [] {
    Register3DClasses();
    TObject3D::RegisterClass(&TUndoProbe::ClassInfo, 55201, "UndoProbe");
    TObject3D::RegisterClass(&TUndoGroup::ClassInfo, 55202, "UndoGroup");
  });
}

// The whole model tree and the material list as readable text: equal models give
// equal texts.
inline std::string ModelSnapshot(TDesigner3D& DS)
{
  TXBS3D doc(&DS);
  doc.SaveObj(DS.Model(), doc.GetModelNode());
  DS.MtList()->SaveToXBS(doc.FindOrCreate("Materials"));
  // Through bytes, as a file keeps it: an unassigned and a null value are one there.
  TXBS3D read(&DS);
  read.SetDataString(doc.GetDataString());
  std::vector<std::string> lines;
  read.WriteAsXml(lines, "", 0);
  std::string text;
  for (const std::string& l : lines) {
    text += l + "\n";
  }
  return text;
}

template <class T = TUndoProbe>
T* AddNamed(T3DObjectList* Owner, const std::string& Name)
{
  T* obj = TObject3D::CreateOwned<T>(Owner);
  obj->SetName(Name);
  return obj;
}
