// Video textures: the texture's image follows a playing video file. The player runs
// on its own threads; the newest frame is uploaded on the main thread when the renderer
// binds the texture, at most every 50 ms.
#pragma once

#include "view3d/GLTexture.h"
#include "view3d/VideoPlayer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TGLAviTexture : public TGLTexture {
public:
  // Volume and balance of a texture without a playing audio track.
  static constexpr int NoVolume = -1;
  static constexpr int NoBalance = 0x7FFFFFFF;

  explicit TGLAviTexture(TGLTextureCache* AOwner);
  ~TGLAviTexture() override;

  // Plays the file; a file that cannot be played is loaded as a picture instead (which
  // ends at the default picture).
  void Load(const std::string& FileName, bool Tile) override;
  using TGLTexture::Load;
  void Unload() override;

  // False (and everything closed) when the video cannot be played.
  bool AVIOpen(const std::string& Path);
  void AVIClose();
  // Uploads the newest frame when one is due: the first as the whole image, later ones
  // as its replacement.
  void AVIUpdateFrame();
  void AVIUpdateFrame(uint32_t Now);
  bool IsAviOpen() const { return FAviOpen; }

  // 0..100; NoVolume without audio.
  int Volume() const;
  void SetVolume(int Value);
  // -100..100 (left to right); NoBalance without audio. The player has no balance of
  // its own, so the value is kept here and not applied to the sound.
  int Balance() const;
  void SetBalance(int Value);

  int AVIWidth() const { return FPlayer.VideoWidth(); }
  int AVIHeight() const { return FPlayer.VideoHeight(); }
  int AVIGLWidth() const { return FAVIGLWidth; }
  int AVIGLHeight() const { return FAVIGLHeight; }
  // The pixels of the last frame taken (red, green, blue, rows from the top).
  const std::vector<uint8_t>& FrameData() const { return FAVIGLData; }
  int FramesTaken() const { return FFramesTaken; }
  // How often the video has ended and started again.
  int Restarts() const { return FPlayer.Restarts(); }

private:
  TVideoPlayer FPlayer;
  bool FAviOpen = false;
  int FAVIGLWidth = 0, FAVIGLHeight = 0;
  std::vector<uint8_t> FAVIGLData;
  uint32_t FAviUpdateTime = 0;
  int FFramesTaken = 0;
  // The texture name that holds a whole image; later frames replace it.
  GLuint FUploadedTo = 0;
  int FBalance = 0;
};
