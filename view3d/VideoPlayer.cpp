/*
 * Plays a video file by letting a player push decoded frames into a sink, whose handler keeps the
 * newest one and marks it fresh. Open builds all of this in a local state, waits for a first frame
 * to learn the size and hands the state over at the very end, so a throw leaves the object closed.
 * TakeFrame later consumes the fresh mark under the same lock. The free functions pace uploads,
 * convert frames and map volumes without a player.
 */
#include "view3d/VideoPlayer.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QOpenGLContext>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <thread>

bool VideoFrameDue(bool FirstFrame, uint32_t Now, uint32_t LastUpload)
{
  // The unsigned difference survives the wrap: Now = 10 and LastUpload = 4294967286 give 20, which
  // is below 50, so no frame is due yet.
  return FirstFrame || static_cast<uint32_t>(Now - LastUpload) >= VideoFrameInterval;
}

std::vector<uint8_t> VideoFrameToRGB(const QImage& Frame, int Width, int Height)
{
  const QImage img =
      Frame.scaled(Width, Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
  const size_t rowBytes = static_cast<size_t>(Width) * 3;
  std::vector<uint8_t> data(rowBytes * static_cast<size_t>(Height));
  // QImage pads its rows to multiples of four bytes, so they are copied one by one: a width of 5
  // needs 15 bytes but takes 16 in the image.
  for (int y = 0; y < Height; ++y)
    std::copy_n(img.constScanLine(y), rowBytes, data.data() + rowBytes * static_cast<size_t>(y));
  return data;
}

float VideoVolumeToLinear(int Volume)
{
  const int v = std::clamp(Volume, 0, 100);
  // Volume 100 gives 1 and 80 gives 0.1. Zero is handled apart because the formula would still
  // leave 0.00001 instead of silence.
  return v == 0 ? 0.0f : static_cast<float>(std::pow(10.0, (v - 100) / 20.0));
}

int LinearToVideoVolume(float Linear)
{
  // Written as a negation so that NaN also ends as 0 and never reaches the logarithm.
  if (!(Linear > 0))
    return 0;
  // A factor of 0.5 gives about -6.02 + 100 = 93.98, rounded to 94.
  return std::clamp(static_cast<int>(std::lround(20.0 * std::log10(static_cast<double>(Linear)) + 100)), 0, 100);
}

namespace {

// Turning a frame into an image may draw it through a context of the video layer's own;
// the caller's context is made current again afterwards.
class TKeepCurrentContext {
public:
  TKeepCurrentContext() : FContext(QOpenGLContext::currentContext()), FSurface(FContext ? FContext->surface() : nullptr) {}
  ~TKeepCurrentContext()
  {
    // If no context was current at construction, nothing is restored.
    if (FContext && QOpenGLContext::currentContext() != FContext)
      FContext->makeCurrent(FSurface);
  }
  TKeepCurrentContext(const TKeepCurrentContext&) = delete;
  TKeepCurrentContext& operator=(const TKeepCurrentContext&) = delete;

private:
  QOpenGLContext* FContext;
  QSurface* FSurface;
};

} // namespace

struct TVideoPlayer::TState {
  // The sink may hand frames over from the decoder's thread.
  std::mutex Lock;
  // Lock guards Newest and Fresh together; Fresh means that TakeFrame has not yet taken Newest.
  QVideoFrame Newest;
  bool Fresh = false;
  bool Failed = false;
  int Restarts = 0;
  // Members are destroyed in reverse order, so when Open throws, the player still goes before the
  // sink and the audio output it uses.
  std::unique_ptr<QAudioOutput> Audio;
  std::unique_ptr<QVideoSink> Sink;
  std::unique_ptr<QMediaPlayer> Player;
};

TVideoPlayer::TVideoPlayer() = default;

TVideoPlayer::~TVideoPlayer() { Close(); }

void TVideoPlayer::Open(const std::string& Path, int TimeoutMs)
{
  Close();
  const TKeepCurrentContext keep;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(Path, ec))
    throw EVideoError("File not found");
  if (!QCoreApplication::instance())
    throw EVideoError("No video decoders found");

  auto st = std::make_unique<TState>();
  st->Audio = std::make_unique<QAudioOutput>();
  st->Sink = std::make_unique<QVideoSink>();
  st->Player = std::make_unique<QMediaPlayer>();
  QMediaPlayer* player = st->Player.get();
  // The handlers capture this raw pointer. It stays valid when st moves into FState, since the
  // move changes the owner and not the address.
  TState* s = st.get();
  if (!player->isAvailable())
    throw EVideoError("No video decoders found");
  player->setAudioOutput(st->Audio.get());
  player->setVideoSink(st->Sink.get());
  QObject::connect(
      st->Sink.get(), &QVideoSink::videoFrameChanged, st->Sink.get(),
      [s](const QVideoFrame& Frame) {
        if (!Frame.isValid())
          return;
        const std::lock_guard lock(s->Lock);
        s->Newest = Frame;
        s->Fresh = true;
      },
      Qt::DirectConnection);
  QObject::connect(player, &QMediaPlayer::errorOccurred, player, [s](QMediaPlayer::Error, const QString&) {
    s->Failed = true;
  });
  // Videos loop: at the end they start again from the beginning.
  QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [s, player](QMediaPlayer::MediaStatus Status) {
    if (Status == QMediaPlayer::InvalidMedia)
      s->Failed = true;
    else if (Status == QMediaPlayer::EndOfMedia) {
      ++s->Restarts;
      player->setPosition(0);
      player->play();
    }
  });
  player->setSource(QUrl::fromLocalFile(QString::fromStdString(Path)));
  player->play();

  QElapsedTimer clock;
  clock.start();
  QImage first;
  for (;;) {
    {
      const std::lock_guard lock(s->Lock);
      // Fresh is left set, so the first TakeFrame after Open still gets a picture.
      if (s->Fresh)
        first = s->Newest.toImage();
    }
    if (!first.isNull() || s->Failed || clock.elapsed() > TimeoutMs)
      break;
    // User input is held back so that no click or key starts a command in the middle of Open.
    // Other events do run, and they find the player not open yet.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A file still loading when the time runs out passes this test; the checks below choose its
  // error.
  if (s->Failed || (!player->hasVideo() && player->mediaStatus() != QMediaPlayer::LoadingMedia))
    throw EVideoError("No video decoders found");
  if (player->playbackState() != QMediaPlayer::PlayingState)
    throw EVideoError("Can not play graph");
  if (first.isNull() || first.width() <= 0 || first.height() <= 0)
    throw EVideoError("Can not get video info");
  FVideoWidth = first.width();
  FVideoHeight = first.height();
  FState = std::move(st);
}

void TVideoPlayer::Close()
{
  if (!FState)
    return;
  FState->Player->stop();
  // The player goes first: it feeds the sink and the audio output.
  FState->Player.reset();
  FState.reset();
  FVideoWidth = FVideoHeight = 0;
}

bool TVideoPlayer::IsOpen() const { return FState != nullptr; }

bool TVideoPlayer::TakeFrame(QImage& Frame)
{
  if (!FState)
    return false;
  QVideoFrame f;
  {
    const std::lock_guard lock(FState->Lock);
    if (!FState->Fresh)
      return false;
    // Only the frame handle is copied under the lock; the slow conversion runs after it, so the
    // decoder's thread is not held up. A frame that fails to convert is used up all the same.
    f = FState->Newest;
    FState->Fresh = false;
  }
  const TKeepCurrentContext keep;
  Frame = f.toImage();
  return !Frame.isNull();
}

int TVideoPlayer::Restarts() const { return FState ? FState->Restarts : 0; }

bool TVideoPlayer::HasAudio() const { return FState && FState->Player->hasAudio(); }

float TVideoPlayer::Volume() const { return FState ? FState->Audio->volume() : 0.0f; }

void TVideoPlayer::SetVolume(float Linear)
{
  // Without an open player the value is dropped, not kept for the next Open.
  if (FState)
    FState->Audio->setVolume(Linear);
}
