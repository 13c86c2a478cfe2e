/*
 * Plays a video into a GL texture: Load opens the file and creates the texture name, and
 * AVIUpdateFrame later copies decoded frames into it. Load leaves that name without an image, so
 * the first upload has to allocate the storage. If the video cannot be opened, the base class
 * loads the file as a picture. GL calls are made only with loaded entry points and a current
 * context, yet frames are still taken and counted without them.
 */
#include "view3d/GLVideoTexture.h"

#include <QOpenGLContext>

#include <algorithm>
#include <chrono>

namespace {

// The renderer's tick count: milliseconds of a monotonic clock.
uint32_t TickCount()
{
  using namespace std::chrono;
  // The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

TGLAviTexture::TGLAviTexture(TGLTextureCache* AOwner) : TGLTexture(AOwner) {}

TGLAviTexture::~TGLAviTexture() { AVIClose(); }

void TGLAviTexture::Load(const std::string& FileName, bool Tile)
{
  FSrcFile = FileName;
  FTile = Tile;
  if (!AVIOpen(FileName)) {
    TGLTexture::Load(FileName, Tile);
    return;
  }
  const TGLEntryPoints* gl = FOwner ? FOwner->GL() : nullptr;
  if (!gl || !gl->glGenTextures || !QOpenGLContext::currentContext())
    return; // bound again when a context is current
  CheckGLError(*gl);
  gl->glGenTextures(1, &FGLID);
  gl->glBindTexture(GL_TEXTURE_2D, FGLID);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  CheckGLError(*gl);
}

void TGLAviTexture::Unload()
{
  AVIClose();
  TGLTexture::Unload();
  // GL may hand out the same name again after deletion; with 0 here the next name counts as new
  // and gets a whole image.
  FUploadedTo = 0;
}

bool TGLAviTexture::AVIOpen(const std::string& Path)
{
  const TGLEntryPoints* gl = FOwner ? FOwner->GL() : nullptr;
  if (gl && gl->glGetError && QOpenGLContext::currentContext())
    CheckGLError(*gl);
  AVIClose();
  try {
    FPlayer.Open(Path);
  } catch (const EVideoError&) {
    AVIClose();
    return false;
  }
  FAVIGLWidth = PowerOfTwoSize(FPlayer.VideoWidth(), 512);
  FAVIGLHeight = PowerOfTwoSize(FPlayer.VideoHeight(), 512);
  // Three bytes per pixel, black until a frame arrives; the cast makes the product size_t
  // arithmetic.
  FAVIGLData.assign(static_cast<size_t>(FAVIGLWidth) * FAVIGLHeight * 3, 0);
  FAviOpen = true;
  FAviUpdateTime = 0;
  FFramesTaken = 0;
  return true;
}

void TGLAviTexture::AVIClose()
{
  FPlayer.Close();
  FAVIGLData.clear();
  FAVIGLWidth = FAVIGLHeight = 0;
  FAviOpen = false;
}

void TGLAviTexture::AVIUpdateFrame() { AVIUpdateFrame(TickCount()); }

void TGLAviTexture::AVIUpdateFrame(uint32_t Now)
{
  if (!FAviOpen || !VideoFrameDue(FFramesTaken == 0, Now, FAviUpdateTime))
    return;
  QImage frame;
  if (!FPlayer.TakeFrame(frame))
    return; // nothing new since the last upload
  FAVIGLData = VideoFrameToRGB(frame, FAVIGLWidth, FAVIGLHeight);
  ++FFramesTaken;
  const TGLEntryPoints* gl = FOwner ? FOwner->GL() : nullptr;
  if (FGLID != 0 && gl && gl->glTexImage2D && QOpenGLContext::currentContext()) {
    gl->glBindTexture(GL_TEXTURE_2D, FGLID);
    // Rows are packed without padding. With GL's default alignment of 4, a 2-pixel row of 6 bytes
    // would be read as 8.
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (FUploadedTo != FGLID) {
      gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, FAVIGLWidth, FAVIGLHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                       FAVIGLData.data());
      FUploadedTo = FGLID;
    } else
      gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FAVIGLWidth, FAVIGLHeight, GL_RGB, GL_UNSIGNED_BYTE,
                          FAVIGLData.data());
  }
  FImageWidth = FAVIGLWidth;
  FImageHeight = FAVIGLHeight;
  // Set only after a frame was taken, so a call that found nothing new does not delay the next
  // attempt.
  FAviUpdateTime = Now;
}

int TGLAviTexture::Volume() const
{
  if (!FAviOpen || !FPlayer.HasAudio())
    return NoVolume;
  return LinearToVideoVolume(FPlayer.Volume());
}

void TGLAviTexture::SetVolume(int Value)
{
  if (FAviOpen && FPlayer.HasAudio())
    FPlayer.SetVolume(VideoVolumeToLinear(Value));
}

int TGLAviTexture::Balance() const { return FAviOpen && FPlayer.HasAudio() ? FBalance : NoBalance; }

void TGLAviTexture::SetBalance(int Value)
{
  // Out-of-range values are pulled to the nearest end: 250 is kept as 100.
  if (FAviOpen && FPlayer.HasAudio())
    FBalance = std::clamp(Value, -100, 100);
}
