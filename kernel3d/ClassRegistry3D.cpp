/*
 * Keeps an ordered list of rows, each tying a class to a stream number and an XML tag, and answers
 * lookups in both directions by scanning it from the front. The order of the Add calls therefore
 * decides which number and tag a class gives back.
 */
#include "kernel3d/ClassRegistry3D.h"

#include "kernel3d/Object3D.h"

void T3DRegisteredClasses::Add(T3DObjectClass Class3D, int32_t StreamID, const std::string& XmlName)
{
  // Repeats are accepted: a later row with a number already in use is stored, but a lookup by that
  // number stops at the earlier one.
  FList.push_back({Class3D, StreamID, XmlName});
}

T3DObjectClass T3DRegisteredClasses::Get3DClass(int32_t StreamID) const
{
  for (const auto& r : FList) {
    if (r.StreamID == StreamID) {
      return r.Class3D;
    }
  }
  throw E3DUnknownObj("class " + std::to_string(StreamID) + " have not been registered");
}

T3DObjectClass T3DRegisteredClasses::Get3DClass(const std::string& XmlName) const
{
  for (const auto& r : FList) {
    if (r.XmlName == XmlName) {
      return r.Class3D;
    }
  }
  throw E3DError("class " + XmlName + " have not been registered");
}

const T3DClassRegisterInfo* T3DRegisteredClasses::Find(T3DObjectClass Class3D) const
{
  for (const auto& r : FList) {
    if (r.Class3D == Class3D) {
      // Points into the vector, so a later Add may invalidate it; GetStreamID and GetXmlName copy
      // the field out at once.
      return &r;
    }
  }
  return nullptr;
}

int32_t T3DRegisteredClasses::GetStreamID(T3DObjectClass Class3D) const
{
  if (const T3DClassRegisterInfo* r = Find(Class3D)) {
    return r->StreamID;
  }
  throw E3DError(std::string("class ") + Class3D->ClassName + " have not been registered");
}

std::string T3DRegisteredClasses::GetXmlName(T3DObjectClass Class3D) const
{
  if (const T3DClassRegisterInfo* r = Find(Class3D)) {
    return r->XmlName;
  }
  throw E3DError(std::string("class ") + Class3D->ClassName + " have not been registered");
}

bool T3DRegisteredClasses::IsRegistered(T3DObjectClass Class3D) const { return Find(Class3D) != nullptr; }

T3DRegisteredClasses& Registered3DClasses()
{
  static T3DRegisteredClasses registry;
  return registry;
}
