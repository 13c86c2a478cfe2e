// Video playback for textures: a local video file plays through Qt Multimedia and the
// newest decoded frame is taken on the main thread. The pure parts (frame conversion,
// the upload pacing, the volume scale) need no player and no display.
#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A video that cannot be opened or played.
class EVideoError : public std::runtime_error {
public:
  explicit EVideoError(const std::string& Message) : std::runtime_error(Message) {}
};

// Frames reach the texture at most this often.
inline constexpr uint32_t VideoFrameInterval = 50;

// Whether a frame is due at Now (ms) after the last upload at LastUpload; the first
// frame always is. Tick counts wrap around.
bool VideoFrameDue(bool FirstFrame, uint32_t Now, uint32_t LastUpload);
// The frame stretched to the texture size as bytes red, green, blue, rows from the top.
std::vector<uint8_t> VideoFrameToRGB(const QImage& Frame, int Width, int Height);
// The texture's volume 0..100 is hundredths of the range from -100 dB to 0 dB; the player
// takes a linear factor 0..1.
float VideoVolumeToLinear(int Volume);
int LinearToVideoVolume(float Linear);

class TVideoPlayer {
public:
  TVideoPlayer();
  ~TVideoPlayer();
  TVideoPlayer(const TVideoPlayer&) = delete;
  TVideoPlayer& operator=(const TVideoPlayer&) = delete;

  // Opens a local file (never a URL) and plays it, processing the application's events
  // until the first frame has arrived or TimeoutMs have passed. Raises EVideoError:
  // "File not found", "No video decoders found" (no player, no application, or the file
  // has no decodable video), "Can not get video info" (no frame), "Can not play graph".
  void Open(const std::string& Path, int TimeoutMs = 10000);
  void Close();
  bool IsOpen() const;
  int VideoWidth() const { return FVideoWidth; }
  int VideoHeight() const { return FVideoHeight; }
  // The newest frame when one arrived since the last call.
  bool TakeFrame(QImage& Frame);
  // How often the video has ended and started again.
  int Restarts() const;
  bool HasAudio() const;
  float Volume() const;
  void SetVolume(float Linear);

private:
  struct TState;
  std::unique_ptr<TState> FState;
  int FVideoWidth = 0, FVideoHeight = 0;
};
