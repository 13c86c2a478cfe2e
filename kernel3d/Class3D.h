// Class references of scene objects. A scene class is named at run time by its
// T3DClassInfo: the class name, its base and a factory that plays the part of the
// virtual constructor, so that documents, clones and mementos can create an object of
// a class they know only by reference, and lookups can ask "of this class or a
// descendant" as well as "exactly this class".
#pragma once

#include <cstdint>
#include <memory>
#include <typeinfo>

class TObject3D;
class T3DObjectList;
class TDesigner3D;

// What every scene constructor receives: the designer, a preset identity (0 = a new
// one, -1 = a temporary object) and the owner that is visible while constructing.
struct TObject3DInit {
  TDesigner3D* DS = nullptr;
  int32_t UID = 0;
  T3DObjectList* Owner = nullptr;
};

struct T3DClassInfo {
  const char* ClassName;
  const T3DClassInfo* Parent;
  TObject3D* (*Factory)(const TObject3DInit& Init);

  bool InheritsFrom(const T3DClassInfo* Other) const
  {
    for (const T3DClassInfo* c = this; c; c = c->Parent) {
      if (c == Other) {
        return true;
      }
    }
    return false;
  }

  // The virtual constructor on a designer (CreateID with ID 0).
  std::unique_ptr<TObject3D> Create(TDesigner3D* DS) const;
  std::unique_ptr<TObject3D> CreateID(TDesigner3D* DS, int32_t ID) const;
  std::unique_ptr<TObject3D> CreateTemp(TDesigner3D* DS) const;
  // Appended to AOwner, which owns the result; AOwner must not be null.
  TObject3D* CreateOwnedID(T3DObjectList* AOwner, int32_t ID) const;
};

using T3DObjectClass = const T3DClassInfo*;

class TRayInfo;

// The class that declares the ray test a scene class runs (found by name lookup from the
// class, so an inherited one names the base).
template <class C>
const std::type_info& KdRayIntersectDeclarer(void (C::*)(TRayInfo*))
{
  return typeid(C);
}

// Declares the class reference of a scene class inside its body, and which class's ray
// test it runs, so that picking knows the plain lists and meshes it may index; an object
// of a class without the declaration answers void: its test is unknown.
#define KD_OBJECT3D_CLASS(Name)                                                                 \
public:                                                                                         \
  static const T3DClassInfo ClassInfo;                                                          \
  T3DObjectClass ClassType() const override { return &ClassInfo; }                              \
  const std::type_info& RayIntersectDeclarer() const override                                   \
  {                                                                                             \
    return typeid(*this) == typeid(Name) ? KdRayIntersectDeclarer(&Name::RayIntersect) : typeid(void); \
  }

// Defines it in the class's source file.
#define KD_OBJECT3D_CLASS_IMPL(Name, Base)                                                     \
  const T3DClassInfo Name::ClassInfo{#Name, &Base::ClassInfo,                                  \
                                     [](const TObject3DInit& Init) -> TObject3D* { return new Name(Init); }}
