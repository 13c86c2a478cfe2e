// The two closed libraries that read foreign 3D files (".wrl", ".3ds", ".obj"): the
// file-format loader with its export LoadFile and the import library with its export
// Import3DFile. Neither ships with this build: a provider installed through
// SetForeign3DLoader stands for them, and without one every call raises
// EMakerLibraryError, as a library that cannot be loaded does. The interfaces mirror
// the libraries' tables in their order; the records keep the libraries' byte layout.
#pragma once

#include "geometry/Vector3D.h"
#include "platform/Color.h"

#include <cstdint>
#include <memory>
#include <string>

inline constexpr const char* FileFormatLoaderLibraryName = "Vandril.dll";
inline constexpr const char* ImportLibraryName = "Ostrel.dll";

// A loader mesh without a colour of its own answers this.
inline constexpr TColor F3DNoColor = 0x1FFFFFFF;

// One triangle as the file-format loader fills it.
struct TF3DTriangle {
  TVector3d Vertex[3];
  TVector3d Normal[3];
  TVector3d TexPoint[3]; // u, v, w
};
static_assert(sizeof(TF3DTriangle) == 216);

// The file-format loader's reference-counted interfaces.
class IF3DMaterial {
public:
  virtual ~IF3DMaterial() = default;
  virtual TColor GetColor() = 0;
  // 1 is opaque.
  virtual double GetOpacity() = 0;
};

class IF3DMesh {
public:
  virtual ~IF3DMesh() = default;
  virtual int32_t GetTriangleCount() = 0;
  virtual void GetTriangle(int32_t Index, TF3DTriangle& Triangle) = 0;
  // Empty when the mesh has none; the mesh's material is named after it too.
  virtual std::string GetName() = 0;
  virtual void GetMaterial(std::shared_ptr<IF3DMaterial>& Material) = 0;
};

class IF3DFile {
public:
  virtual ~IF3DFile() = default;
  virtual int32_t GetMeshCount() = 0;
  virtual void GetMesh(int32_t Index, std::shared_ptr<IF3DMesh>& Mesh) = 0;
};

// The import library's records: little-endian, no padding.
#pragma pack(push, 1)
struct TImportVector {
  float x, y, z;
};
struct TImportVertex {
  TImportVector texCoords;
  TImportVector pos;
  TImportVector normal;
};
struct TImportTri {
  int32_t a, b, c;
};
#pragma pack(pop)
static_assert(sizeof(TImportVector) == 12 && sizeof(TImportVertex) == 36 && sizeof(TImportTri) == 12);
using PImportTri = const TImportTri*;
using PImportVertex = const TImportVertex*;

// The import library's objects. Delete releases one; _Destructor and test are never
// called by the program.
class IImportBase {
public:
  virtual void _Destructor() = 0;
  virtual void Delete() = 0;
  virtual int32_t test() = 0;

protected:
  ~IImportBase() = default;
};

class IImportMesh : public IImportBase {
public:
  virtual int32_t triCount() = 0;
  virtual int32_t vertCount() = 0;
  // Null for an index the mesh does not have.
  virtual PImportTri getTriangle(int32_t index) = 0;
  virtual PImportVertex getVertex(int32_t index) = 0;
  virtual int32_t addVertex(PImportVertex Vertex) = 0;
  virtual void addTriangle(int32_t a, int32_t b, int32_t c) = 0;
  virtual std::string getName() = 0;
  virtual std::string getMaterialName() = 0;
  // Non-zero for a two-sided mesh.
  virtual int32_t get2Sided() = 0;
  // The mesh's placement: row vectors, translation in row 3.
  virtual PMatrix getMatrix() = 0;
  virtual void setMaterialName(const std::string& matName) = 0;

protected:
  ~IImportMesh() = default;
};

// The table's slots 3 to 8 and 10 to 13 are not used by the program.
class IImportFile : public IImportBase {
public:
  virtual std::string getName() = 0;
  virtual int32_t getMeshCount() = 0;
  virtual IImportMesh* getMesh(int32_t index) = 0;

protected:
  ~IImportFile() = default;
};

// The two exports. File names are zero-terminated 8-bit strings in the system code
// page.
class IForeign3DLoader {
public:
  virtual ~IForeign3DLoader() = default;
  virtual void LoadFile(std::shared_ptr<IF3DFile>& F3DFile, const std::string& FileName) = 0;
  // Null when the library could not make one.
  virtual IImportFile* Import3DFile(const std::string& FileName) = 0;
};

// Installs Loader (nullptr: none, both libraries absent) and returns the one installed
// before. The caller keeps ownership.
IForeign3DLoader* SetForeign3DLoader(IForeign3DLoader* Loader);
// The provider installed now, or null; for the program's check of its seams.
IForeign3DLoader* InstalledForeign3DLoader();
// The installed provider; without one the libraries are absent: EMakerLibraryError
// naming the library asked for.
IForeign3DLoader& Foreign3DLoader(const char* LibraryName);

// Releases an import-library object by its Delete, also when the holder unwinds.
struct TImportDeleter {
  void operator()(IImportBase* Obj) const
  {
    if (Obj) {
      Obj->Delete();
    }
  }
};
