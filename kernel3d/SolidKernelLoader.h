// Finding and accepting the optional external solid kernel library.
//
// The library is looked for in one place only: the "C3D" subfolder of the program's own
// folder. Neither the current directory nor the library search path is tried, so that no
// other folder can slip a library of its own into the process. Without the library every
// caller takes its path without solids and the system runs on its own meshes.
#pragma once

#include "kernel3d/SolidKernel.h"

#include <cstdint>
#include <mutex>
#include <string>

// The only version of the kernel interface this system accepts.
constexpr int32_t C3DRequiredVersion = 1002;
// File name of the kernel library inside its folder.
inline constexpr const char* C3DLibraryName = "libC3DIntf.so";

// Entry points the library must export.
using TInitC3DAPIProc = IC3DAPI* (*)();
using TGetC3DVersionProc = int32_t (*)();

// Loads and checks the kernel library of one folder, once; the first answer is kept.
// A loaded library is never unloaded: kernel objects may live as long as the process.
class TSolidKernelLoader {
public:
  // Folder: an absolute path; a relative or empty one never loads anything.
  explicit TSolidKernelLoader(std::string Folder);

  // Whether the kernel is available; loads and checks the library on the first call only.
  bool Init();
  // The kernel's factory object, nullptr when the kernel is not available.
  IC3DAPI* API();

  const std::string& Folder() const { return FFolder; }
  // Full path of the library looked for; empty when the folder is not usable.
  std::string LibraryPath() const;

private:
  // The checked factory of the folder's library, nullptr when it is not available.
  IC3DAPI* Load();

  std::string FFolder;
  std::once_flag FOnce;
  IC3DAPI* FAPI = nullptr;
};

// The program's kernel folder: the folder of the running executable + "C3D/"; empty when
// the executable's path is unknown.
std::string ProgramC3DFolder();

// Process-wide kernel of the program's kernel folder.
bool InitC3D();
IC3DAPI* GetC3DAPI();

// Deletes the solid held in Target (when any, and when it is not Solid itself), then stores
// Solid.
void AssignSolid(ISolid*& Target, ISolid* Solid);
