// Temporary kernel folders holding the recording stand-in kernels, and access to what a
// loaded stand-in was asked.
#pragma once

#include "kernel3d/Designer3D.h"
#include "kernel3d/SolidKernelLoader.h"
#include "persistence/TempFile.h"

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

// A fresh temporary folder; Folder() is its "C3D" subfolder, not created until asked.
class TKernelFolder {
public:
  TKernelFolder() : FTemp("kd-c3d-"), FRoot(FTemp.Path()) {}

  const fs::path& Root() const { return FRoot; }
  std::string Folder() const { return (FRoot / "C3D").string() + "/"; }
  fs::path LibraryFile() const { return FRoot / "C3D" / C3DLibraryName; }

  void MakeFolder() const { fs::create_directories(FRoot / "C3D"); }
  // Copies a built stand-in into the kernel folder under the library's name.
  fs::path Install(const char* Module) const { return InstallAs(Module, LibraryFile()); }
  fs::path InstallAs(const char* Module, const fs::path& Target) const
  {
    fs::create_directories(Target.parent_path());
    fs::copy_file(Module, Target, fs::copy_options::overwrite_existing);
    return Target;
  }
  void WriteText(const fs::path& Target, const std::string& Text) const
  {
    fs::create_directories(Target.parent_path());
    std::ofstream(Target, std::ios::binary) << Text;
  }

private:
  TTempFolder FTemp;
  fs::path FRoot;
};

// Whether that library file is loaded in this process.
inline bool IsLoaded(const fs::path& File)
{
  void* handle = dlopen(File.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr)
    dlclose(handle);
  return handle != nullptr;
}

// The stand-in's record of what it was asked, reached through its own exports.
class TFakeKernel {
public:
  explicit TFakeKernel(const fs::path& File) : FHandle(dlopen(File.c_str(), RTLD_NOW | RTLD_NOLOAD))
  {
    if (FHandle == nullptr)
      throw std::runtime_error("stand-in kernel not loaded");
  }
  ~TFakeKernel() { dlclose(FHandle); }
  TFakeKernel(const TFakeKernel&) = delete;
  TFakeKernel& operator=(const TFakeKernel&) = delete;

  std::string Log() const { return Call<const char* (*)()>("FakeC3DLog")(); }
  void ClearLog() const { Call<void (*)()>("FakeC3DClearLog")(); }
  int LiveObjects() const { return Call<int (*)()>("FakeC3DLiveObjects")(); }
  // The log since the last call, then cleared.
  std::string Take() const
  {
    std::string log = Log();
    ClearLog();
    return log;
  }

private:
  template <class F>
  F Call(const char* Name) const
  {
    return reinterpret_cast<F>(dlsym(FHandle, Name));
  }
  void* FHandle;
};

// A designer whose solid kernel is a recording stand-in, for tests of the kernel path.
class TFakeKernelDesigner {
public:
  // Installs the stand-in Module, opens it and switches the designer's kernel on.
  void StartFakeKernel(const char* Module)
  {
    File = Folder.Install(Module);
    API = Loader.API();
    if (API == nullptr)
      throw std::runtime_error("stand-in kernel not accepted");
    Fake = std::make_unique<TFakeKernel>(File);
    DS = std::make_unique<TDesigner3D>();
    DS->SetC3DLoader([] { return true; });
    DS->SetC3DAPI(API);
    DS->SetC3D(true);
  }
  // Frees the designer and answers how many kernel objects it left undeleted.
  int StopFakeKernel()
  {
    DS.reset();
    return Fake ? Fake->LiveObjects() : 0;
  }

  TKernelFolder Folder;
  fs::path File;
  TSolidKernelLoader Loader{Folder.Folder()};
  IC3DAPI* API = nullptr;
  std::unique_ptr<TFakeKernel> Fake;
  std::unique_ptr<TDesigner3D> DS;
};
