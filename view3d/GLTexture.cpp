/*
 * Reads pictures, brings them to sizes OpenGL can repeat and shares the resulting textures between
 * materials. A cache lookup returns an adapter that counts one reference; the last adapter to go
 * deletes the texture, which takes itself off the cache's list. Loading runs through
 * ReadTextureBitmap, ResizeTexture and GetBMPData to UploadImage, which creates the OpenGL object
 * if a context is current. A texture keeps its source name or bitmap, so it can be unloaded and
 * loaded again. The cache and its textures point at each other, so each clears that link when it
 * is destroyed first.
 */
#include "view3d/GLTexture.h"

#include "kernel3d/ProgramResources.h"
#include "view3d/GLVideoTexture.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPainter>

#include <algorithm>
#include <cctype>

namespace {

bool QOpenGLContextIsCurrent() { return QOpenGLContext::currentContext() != nullptr; }

constexpr const char* ResPrefix = "res:";

std::string RemoveAll(std::string Text, const std::string& Part)
{
  // The search restarts at the beginning after each removal, so "res:res:wood" becomes "wood".
  // Part must not be empty, or the loop would not end.
  for (size_t p; (p = Text.find(Part)) != std::string::npos;)
    Text.erase(p, Part.size());
  return Text;
}

bool ReadResourceBitmap(const std::string& Name, TBitmap& Bitmap)
{
  try {
    const std::string_view bytes = FindProgramResource(Name);
    return Bitmap.LoadFromData(bytes.data(), bytes.size());
  } catch (const EResNotFound&) {
    return false;
  }
}

} // namespace

int PowerOfTwoSize(int N, int Max)
{
  int p = 4;
  // Comparing with N / 2 instead of doubling p first avoids overflow for large N. For N = 100, p
  // goes 4, 8, 16, 32, 64 and stops as 64 > 50; 3000 gives 2048, cut to a Max of 1024.
  while (p <= N / 2)
    p *= 2;
  return std::min(p, Max);
}

bool IsVideoTextureName(const std::string& FileName)
{
  const size_t dot = FileName.rfind('.');
  const size_t slash = FileName.find_last_of("/\\");
  // A dot before the last slash belongs to a folder name, so "a.b/clip" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return false;
  std::string ext = FileName.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::string_view(".avi|.wmv|.mpg").find(ext) != std::string_view::npos;
}

TBitmap DefaultTextureBitmap()
{
  // A neutral grey check of 16-pixel squares.
  QImage img(128, 128, QImage::Format_RGB888);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x)
      img.setPixel(x, y, ((x / 16 + y / 16) % 2) ? qRgb(200, 200, 200) : qRgb(150, 150, 150));
  return TBitmap(std::move(img));
}

TBitmap TextureNotFoundBitmap()
{
  TBitmap bmp(200, 50);
  // Text needs the font database of a GUI application; without one the picture stays blank.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QPainter p(&bmp.Image());
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 200, 50), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Texture not found"));
  }
  return bmp;
}

void ReadTextureBitmap(const std::string& FileName, const std::string& DefFileName, TBitmap& Bitmap)
{
  // A "res:" name does not go on to the fallbacks below: if its resource cannot be read, the
  // "Texture not found" picture shows instead.
  if (FileName.rfind(ResPrefix, 0) == 0) {
    if (!ReadResourceBitmap(RemoveAll(FileName, ResPrefix), Bitmap))
      Bitmap = TextureNotFoundBitmap();
    return;
  }
  // The order is the file, the caller's default file, the default resource and last the built-in
  // check pattern, which needs no file or resource.
  if (!FileName.empty() && Bitmap.LoadFromFile(FileName))
    return;
  if (!DefFileName.empty() && Bitmap.LoadFromFile(DefFileName))
    return;
  if (ReadResourceBitmap("DEFTEXTURE", Bitmap))
    return;
  Bitmap = DefaultTextureBitmap();
}

TBitmap ResizeTexture(const TBitmap& Source, bool Tile)
{
  const QImage src = Source.Image().convertToFormat(QImage::Format_RGB888);
  if (!Tile) {
    const int w = PowerOfTwoSize(src.width(), MaxTextureSize), h = PowerOfTwoSize(src.height(), MaxTextureSize);
    return TBitmap(src.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  // Doubling before rounding leaves room for the mirrored copies. A 300 x 200 picture gives 600 to
  // 512 and 400 to 256, so it is scaled to 256 x 128 and fills one quarter.
  const int w = PowerOfTwoSize(2 * src.width(), MaxTextureSize), h = PowerOfTwoSize(2 * src.height(), MaxTextureSize);
  const int hw = w / 2, hh = h / 2;
  const QImage q = src.scaled(hw, hh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage out(w, h, QImage::Format_RGB888);
  // The picture, its horizontal mirror, its vertical mirror and both: the tile repeats
  // without seams.
  for (int y = 0; y < hh; ++y) {
    const uchar* row = q.constScanLine(y);
    uchar* top = out.scanLine(y);
    uchar* bottom = out.scanLine(h - 1 - y);
    for (int x = 0; x < hw; ++x)
      for (int c = 0; c < 3; ++c) {
        const uchar v = row[3 * x + c];
        top[3 * x + c] = v;
        // Column 0 is also written to the last column, w - 1, so neighbouring repeats meet on
        // equal pixels; the rows do the same.
        top[3 * (w - 1 - x) + c] = v;
        bottom[3 * x + c] = v;
        bottom[3 * (w - 1 - x) + c] = v;
      }
  }
  return TBitmap(std::move(out));
}

std::vector<uint8_t> GetBMPData(const TBitmap& Bitmap)
{
  const QImage img = Bitmap.Image().convertToFormat(QImage::Format_RGB888);
  std::vector<uint8_t> data(static_cast<size_t>(img.width()) * img.height() * 3);
  // QImage pads its rows to a multiple of 4 bytes, so they are copied one by one without the
  // padding: a row 5 pixels wide gives 15 bytes, not 16.
  const size_t rowBytes = static_cast<size_t>(img.width()) * 3;
  for (int y = 0; y < img.height(); ++y)
    std::copy_n(img.constScanLine(y), rowBytes, data.data() + rowBytes * static_cast<size_t>(y));
  return data;
}

TGLTexture::TGLTexture(TGLTextureCache* AOwner) : FOwner(AOwner) {}

TGLTexture::~TGLTexture()
{
  try {
    Unload();
  } catch (...) {
  }
  // FOwner is null once the cache has gone. A texture that was never listed is simply not found
  // here.
  if (FOwner)
    std::erase(FOwner->FList, this);
}

void TGLTexture::ReleaseReference()
{
  // The object may be gone on return, so the caller must not touch it again.
  if (--FUsageCount <= 0)
    delete this;
}

TBitmap TGLTexture::GetTextureBitmap(const std::string& FileName, const std::string& DefFileName, bool Tile)
{
  TBitmap bmp;
  ReadTextureBitmap(FileName, DefFileName, bmp);
  return ResizeTexture(bmp, Tile);
}

void TGLTexture::Prepare(const TBitmap& Source, bool Tile)
{
  const TBitmap prepared = ResizeTexture(Source, Tile);
  const std::vector<uint8_t> data = GetBMPData(prepared);
  UploadImage(prepared.Width(), prepared.Height(), data.data());
}

void TGLTexture::Load(const std::string& FileName, bool Tile)
{
  TBitmap bmp;
  ReadTextureBitmap(FileName, FOwner ? FOwner->DefaultTexture() : std::string(), bmp);
  Prepare(bmp, Tile);
  // Name and tile flag are the key TGLTextureCache::Load searches by; they are set after Prepare,
  // so an exception there leaves the old key.
  FSrcFile = FileName;
  FTile = Tile;
}

void TGLTexture::Load(const TBitmap& Bitmap, bool Tile)
{
  // Keeps its own copy, since Reload has no file to read such a picture from.
  FSrcBitmap = std::make_unique<TBitmap>(Bitmap);
  Prepare(*FSrcBitmap, Tile);
  FTile = Tile;
}

void TGLTexture::Reload()
{
  if (FSrcBitmap)
    Prepare(*FSrcBitmap, FTile);
  else
    Load(FSrcFile, FTile);
}

void TGLTexture::Unload()
{
  const TGLEntryPoints* gl = FOwner ? FOwner->FGL : nullptr;
  // The id is forgotten even when nothing could be deleted, so IsLoaded turns false and a later
  // upload makes a new texture object.
  if (FGLID != 0 && gl && gl->glDeleteTextures && QOpenGLContextIsCurrent())
    gl->glDeleteTextures(1, &FGLID);
  FGLID = 0;
}

void TGLTexture::UploadImage(int Width, int Height, const uint8_t* Data)
{
  Unload();
  // The size is stored before the context test, so it is known for a texture that is prepared but
  // not uploaded.
  FImageWidth = Width;
  FImageHeight = Height;
  const TGLEntryPoints* gl = FOwner ? FOwner->FGL : nullptr;
  if (!gl || !gl->glGenTextures || !QOpenGLContextIsCurrent())
    return; // prepared only; bound again when a context is current
  const TGLTextureSampling sampling = FOwner->FSampling;
  gl->glGenTextures(1, &FGLID);
  gl->glBindTexture(GL_TEXTURE_2D, FGLID);
  GLint minFilter = GL_LINEAR, magFilter = GL_LINEAR;
  // Without Data no pixels are sent and the filter stays linear: a mipmap filter would make a
  // texture without its smaller levels incomplete.
  if (Data) {
    if (sampling == tsNone)
      minFilter = magFilter = GL_NEAREST;
    else if (sampling == tsTrilinear)
      minFilter = GL_LINEAR_MIPMAP_LINEAR;
  }
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  if (!Data)
    return;
  // The rows from GetBMPData have no padding, while OpenGL's default alignment of 4 would misread
  // widths such as 5.
  gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (sampling == tsTrilinear)
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB, Width, Height, GL_RGB, GL_UNSIGNED_BYTE, Data);
  else
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, Width, Height, 0, GL_RGB, GL_UNSIGNED_BYTE, Data);
}

TGLTextureCache::TGLTextureCache(const TGLEntryPoints* GL) : FGL(GL) {}

TGLTextureCache::~TGLTextureCache()
{
  // Textures still held by materials outlive the cache without it.
  for (TGLTexture* t : FList) {
    // Unload finds the entry points through FOwner, so it has to run before the link is cleared.
    // Clearing it keeps the texture's destructor away from the destroyed list.
    try {
      t->Unload();
    } catch (...) {
    }
    t->FOwner = nullptr;
  }
}

std::unique_ptr<TGLTextureAdapter> TGLTextureCache::Load(const std::string& FileName, bool Tile)
{
  // The same file with the other tile flag is a separate texture, because its pixels differ. Names
  // are compared exactly, letter case included.
  for (TGLTexture* t : FList)
    if (t->ImageFile() == FileName && t->Tile() == Tile)
      return std::make_unique<TGLTextureAdapter>(t);
  if (IsVideoTextureName(FileName)) {
    // Listed before loading, as the video's texture joins the animated ones at once.
    auto tex = std::make_unique<TGLAviTexture>(this);
    FList.push_back(tex.get());
    TGLAviTexture* t = tex.release();
    try {
      t->Load(FileName, Tile);
    } catch (...) {
      delete t; // leaves the list
      throw;
    }
    return std::make_unique<TGLTextureAdapter>(t);
  }
  auto tex = std::make_unique<TGLTexture>(this);
  tex->Load(FileName, Tile);
  // Listed only after loading: if Load throws, the unique_ptr frees a texture the cache has never
  // seen.
  FList.push_back(tex.get());
  return std::make_unique<TGLTextureAdapter>(tex.release());
}

std::unique_ptr<TGLTextureAdapter> TGLTextureCache::Load(const TBitmap& Bitmap, bool Tile)
{
  // Bitmaps are not looked up, so each call makes a new texture, even for the same picture.
  auto tex = std::make_unique<TGLTexture>(this);
  tex->Load(Bitmap, Tile);
  FList.push_back(tex.get());
  return std::make_unique<TGLTextureAdapter>(tex.release());
}

bool TGLTextureCache::HasAnimatedTextures() const
{
  // An open video counts only while its texture is loaded.
  for (auto it = FList.rbegin(); it != FList.rend(); ++it)
    if (const auto* v = dynamic_cast<const TGLAviTexture*>(*it); v && v->IsLoaded() && v->IsAviOpen())
      return true;
  return false;
}

int TGLTextureAdapter::GetVolume()
{
  const auto* v = dynamic_cast<const TGLAviTexture*>(FTexture);
  return v ? v->Volume() : TGLAviTexture::NoVolume;
}

void TGLTextureAdapter::SetVolume(int Value)
{
  // A texture that is not a video ignores the value, and GetVolume goes on returning NoVolume.
  if (auto* v = dynamic_cast<TGLAviTexture*>(FTexture))
    v->SetVolume(Value);
}

int TGLTextureAdapter::GetBalance()
{
  const auto* v = dynamic_cast<const TGLAviTexture*>(FTexture);
  return v ? v->Balance() : TGLAviTexture::NoBalance;
}

void TGLTextureAdapter::SetBalance(int Value)
{
  if (auto* v = dynamic_cast<TGLAviTexture*>(FTexture))
    v->SetBalance(Value);
}

void TGLTextureCache::UnloadTextures()
{
  // The textures stay listed and their adapters stay valid; just the OpenGL objects go.
  for (TGLTexture* t : FList)
    t->Unload();
}

void TGLTextureCache::SetDefaultTexture(const std::string& Value)
{
  // Setting the same name again returns early and spares a reload. A real change unloads all
  // textures, because none records whether it fell back to the default.
  if (Value == FDefaultTexture)
    return;
  FDefaultTexture = Value;
  UnloadTextures();
}
