// The registry that names scene classes by a stream number (XBS documents) and by an
// XML tag. Filled once at start-up and read-only afterwards; first matches win, so
// later rows of a class only let older documents load.
#pragma once

#include "kernel3d/Class3D.h"

#include <cstdint>
#include <string>
#include <vector>

struct T3DClassRegisterInfo {
  T3DObjectClass Class3D;
  int32_t StreamID;
  std::string XmlName;
};

class T3DRegisteredClasses {
public:
  void Add(T3DObjectClass Class3D, int32_t StreamID, const std::string& XmlName);
  T3DObjectClass Get3DClass(int32_t StreamID) const;
  T3DObjectClass Get3DClass(const std::string& XmlName) const;
  int32_t GetStreamID(T3DObjectClass Class3D) const;
  std::string GetXmlName(T3DObjectClass Class3D) const;
  bool IsRegistered(T3DObjectClass Class3D) const;
  int Count() const { return static_cast<int>(FList.size()); }

private:
  const T3DClassRegisterInfo* Find(T3DObjectClass Class3D) const;

  std::vector<T3DClassRegisterInfo> FList;
};

// The one registry of the program.
T3DRegisteredClasses& Registered3DClasses();

// Registers every scene class with its stream number and XML tag, in the order the
// documents rely on; the first call does it, later calls do nothing. Runs at start-up
// before any document is read.
void Register3DClasses();
