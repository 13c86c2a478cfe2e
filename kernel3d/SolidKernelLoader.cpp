#include "kernel3d/SolidKernelLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <utility>

TSolidKernelLoader::TSolidKernelLoader(std::string Folder) : FFolder(std::move(Folder)) {}

std::string TSolidKernelLoader::LibraryPath() const
{
  // dlopen resolves a relative path against the current directory: refuse it.
  if (FFolder.empty() || FFolder.front() != '/')
    return {};
  std::string path = FFolder;
  if (path.back() != '/')
    path += '/';
  return path + C3DLibraryName;
}

bool TSolidKernelLoader::Init()
{
  std::call_once(FOnce, [this] { FAPI = Load(); });
  return FAPI != nullptr;
}

IC3DAPI* TSolidKernelLoader::API()
{
  return Init() ? FAPI : nullptr;
}

IC3DAPI* TSolidKernelLoader::Load()
{
  const std::string path = LibraryPath();
  if (path.empty())
    return nullptr;
  try {
    // The kernel's own dependencies are found through its runpath ($ORIGIN), i.e. beside it.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
      return nullptr;
    auto initAPI = reinterpret_cast<TInitC3DAPIProc>(dlsym(handle, "InitC3DAPI"));
    auto getVersion = reinterpret_cast<TGetC3DVersionProc>(dlsym(handle, "GetC3DVersion"));
    if (initAPI == nullptr || getVersion == nullptr)
      return nullptr;
    IC3DAPI* api = initAPI();
    if (api == nullptr || getVersion() != C3DRequiredVersion)
      return nullptr;
    return api;
  } catch (...) {
    // Whatever the library throws while starting, it simply is not available.
    return nullptr;
  }
}

std::string ProgramC3DFolder()
{
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !exe.is_absolute())
    return {};
  return (exe.parent_path() / "C3D").string() + "/";
}

namespace {

TSolidKernelLoader& ProgramLoader()
{
  static TSolidKernelLoader loader(ProgramC3DFolder());
  return loader;
}

} // namespace

bool InitC3D()
{
  return ProgramLoader().Init();
}

IC3DAPI* GetC3DAPI()
{
  return ProgramLoader().API();
}

void AssignSolid(ISolid*& Target, ISolid* Solid)
{
  // Storing the held solid again must not free it.
  if (Target == Solid)
    return;
  if (Target != nullptr)
    Target->Delete();
  Target = Solid;
}
