// View textures: each picture is turned into an RGB texture with power-of-two sides
// (mirrored into a seamless tile if asked), cached by file name and tile flag, and
// uploaded into whatever context is current at bind time.
#pragma once

#include "kernel3d/Renderer.h"
#include "view3d/Bitmap.h"
#include "view3d/GLEntryPoints.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr int MaxTextureSize = 1024;

enum TGLTextureSampling : uint8_t { tsNone, tsBilinear, tsTrilinear };

// The largest power of two not above N, at least 4 and at most Max.
int PowerOfTwoSize(int N, int Max);
// True for the names of video files (the lower-cased extension occurs in ".avi|.wmv|.mpg").
bool IsVideoTextureName(const std::string& FileName);
// The picture of a texture reference: "res:" names a program resource, anything else a
// local file; the default picture when it cannot be read.
void ReadTextureBitmap(const std::string& FileName, const std::string& DefFileName, TBitmap& Bitmap);
// The built-in default texture (128 x 128) and the "Texture not found" picture (200 x 50).
TBitmap DefaultTextureBitmap();
TBitmap TextureNotFoundBitmap();
// The prepared texture picture: power-of-two sides; tiled, twice the size with the
// mirrored copies in the other quarters.
TBitmap ResizeTexture(const TBitmap& Source, bool Tile);
// Tightly packed RGB bytes, top row first.
std::vector<uint8_t> GetBMPData(const TBitmap& Bitmap);

class TGLTextureCache;

class TGLTexture {
public:
  explicit TGLTexture(TGLTextureCache* AOwner);
  virtual ~TGLTexture();
  TGLTexture(const TGLTexture&) = delete;
  TGLTexture& operator=(const TGLTexture&) = delete;

  virtual void Load(const std::string& FileName, bool Tile);
  virtual void Load(const TBitmap& Bitmap, bool Tile);
  virtual void Reload();
  virtual void Unload();

  void AddReference() { ++FUsageCount; }
  // Frees the texture when the last reference goes.
  void ReleaseReference();

  GLuint GLID() const { return FGLID; }
  bool IsLoaded() const { return FGLID != 0; }
  const std::string& ImageFile() const { return FSrcFile; }
  bool Tile() const { return FTile; }
  int UsageCount() const { return FUsageCount; }
  int ImageWidth() const { return FImageWidth; }
  int ImageHeight() const { return FImageHeight; }
  bool TempUseFlag = false;

  // The prepared picture of a texture file, as the ray tracer samples it.
  static TBitmap GetTextureBitmap(const std::string& FileName, const std::string& DefFileName, bool Tile);

protected:
  friend class TGLTextureCache;
  void Prepare(const TBitmap& Source, bool Tile);
  void UploadImage(int Width, int Height, const uint8_t* Data);

  TGLTextureCache* FOwner;
  GLuint FGLID = 0;
  std::string FSrcFile;
  std::unique_ptr<TBitmap> FSrcBitmap;
  bool FTile = false;
  int FUsageCount = 0;
  int FImageWidth = 0, FImageHeight = 0;
};

// What a material holds: one counted reference to a cached texture.
class TGLTextureAdapter : public TCustomTexture {
public:
  explicit TGLTextureAdapter(TGLTexture* ATexture) : FTexture(ATexture) { FTexture->AddReference(); }
  ~TGLTextureAdapter() override { FTexture->ReleaseReference(); }
  TGLTextureAdapter(const TGLTextureAdapter&) = delete;
  TGLTextureAdapter& operator=(const TGLTextureAdapter&) = delete;
  TGLTexture* Texture() const { return FTexture; }

  // Forwarded to a video texture; other textures have no sound.
  int GetVolume() override;
  void SetVolume(int Value) override;
  int GetBalance() override;
  void SetBalance(int Value) override;

private:
  TGLTexture* FTexture;
};

// The textures of the controls that share one context. Uploads go through GL, which must
// outlive the cache; without a current context textures are prepared but not uploaded.
class TGLTextureCache {
public:
  explicit TGLTextureCache(const TGLEntryPoints* GL);
  ~TGLTextureCache();
  TGLTextureCache(const TGLTextureCache&) = delete;
  TGLTextureCache& operator=(const TGLTextureCache&) = delete;

  // An adapter on the texture of that file and tile flag, loaded when new: a video
  // texture for the names of video files.
  std::unique_ptr<TGLTextureAdapter> Load(const std::string& FileName, bool Tile);
  std::unique_ptr<TGLTextureAdapter> Load(const TBitmap& Bitmap, bool Tile);
  void UnloadTextures();
  // True when a loaded video texture plays its video.
  bool HasAnimatedTextures() const;

  TGLTextureSampling Sampling() const { return FSampling; }
  void SetSampling(TGLTextureSampling Value) { FSampling = Value; }
  int MaxImageSize() const { return FMaxImageSize; }
  void SetMaxImageSize(int Value) { FMaxImageSize = Value; }
  const std::string& DefaultTexture() const { return FDefaultTexture; }
  // A new default unloads every texture; they reload with it.
  void SetDefaultTexture(const std::string& Value);
  int Count() const { return static_cast<int>(FList.size()); }
  TGLTexture* Textures(int Index) const { return FList.at(static_cast<size_t>(Index)); }
  const TGLEntryPoints* GL() const { return FGL; }

private:
  friend class TGLTexture;
  const TGLEntryPoints* FGL;
  std::vector<TGLTexture*> FList;
  TGLTextureSampling FSampling = tsTrilinear;
  int FMaxImageSize = 1024;
  std::string FDefaultTexture;
};
