// Parametric bodies built at a fixed accuracy, and counts over their build results,
// shared by the body tests and benchmarks.
#pragma once

#include "kernel3d/Edge3D.h"
#include "kernel3d/Object3D.h"

// A body of class T that builds at Accuracy whatever the designer's setting.
template <class T>
class TAccurate : public T {
public:
  explicit TAccurate(const TObject3DInit& Init) : T(Init) {}
  double ObjectAccuracy() override { return Accuracy; }
  double Accuracy = 1.0;
};

inline int CountEdges(TObject3D* Obj, T3DEdge::TEdgeType Type)
{
  int n = 0;
  for (int i = 0; i < Obj->GetEdgesCount(); ++i) {
    n += Obj->Edges()->GetEdge(i)->EdgeType() == Type ? 1 : 0;
  }
  return n;
}
