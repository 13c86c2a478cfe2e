// Streams of the system's resource library: a Qt resource file beside the program
// ("MavorResource.rcc"), loaded on first use, whose entries are named
// <type>/<name>. A missing library is reported once; then every stream is null.
#pragma once

#include "persistence/Stream.h"

#include <memory>
#include <mutex>
#include <string>

inline constexpr const char* MavorResourceLibraryName = "MavorResource.rcc";

class TResourceLibrary {
public:
  // FileName: the resource file; Root: where its entries are mapped.
  TResourceLibrary(std::string FileName, std::string Root);
  ~TResourceLibrary();
  TResourceLibrary(const TResourceLibrary&) = delete;
  TResourceLibrary& operator=(const TResourceLibrary&) = delete;

  // The resource ResName of type ResSection as a stream the caller owns; null without
  // the library, for an empty name or for a resource it does not hold.
  std::unique_ptr<TStream> GetStream(const std::string& ResName, const std::string& ResSection);
  bool Loaded();

private:
  void LoadOnce();

  std::string FFileName;
  std::string FRoot;
  std::once_flag FOnce;
  bool FLoaded = false;
};

class TMavorResource {
public:
  // From the program's own resource library (beside the executable).
  static std::unique_ptr<TStream> GetStream(const std::string& ResName, const std::string& ResSection);
};
