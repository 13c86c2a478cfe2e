/*
 * Runs the life of an OpenGL widget and the painting inside it. The constructor wires renderer,
 * timer, background and designer together; Qt's initializeGL leads to CreateRC, which binds the
 * group's shared entry points and sets FRCAvailable, the flag that painting and DeleteRC check
 * first. A change invalidates the renderer, Qt then calls paintGL, and PaintViewports draws each
 * viewport through PaintViewport or shows the stored picture FPixMap instead. PaintNow takes the
 * same path at once and leaves FFrameReady set, so that the paint it triggers does not render
 * again. A ray trace writes into FPixMap from its workers, so the scene has to stop before the
 * picture is resized or freed.
 */
#include "view3d/GLControl.h"

#include "kernel3d/Camera3D.h"
#include "kernel3d/Canvas2D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Viewport3D.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "settings/ParamsGL.h"
#include "view3d/GLBackground.h"
#include "view3d/GLRenderer.h"
#include "view3d/GLTextManager.h"
#include "view3d/RayCast.h"
#include "view3d/ThreadedTimer.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QResizeEvent>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace {

constexpr uint32_t AnimationInterval = 41; // about 24 frames a second

// The renderer of a control: the control opens its frame for the drawing calls of the
// scene's hooks and overlays, which run outside the renderer's own scene passes.
class TControlRenderer : public TGLRenderer {
public:
  using TGLRenderer::TGLRenderer;
  using TRenderer::SetRendering;
};

// The renderer's frame is open while it lives, whatever happens.
class TRenderingScope {
public:
  // Keeps a reference to the function, not a copy, so the function must outlive the scope. The
  // destructor closes the frame on a normal exit and on an exception alike.
  explicit TRenderingScope(const std::function<void(bool)>& Frame) : FFrame(Frame) { FFrame(true); }
  ~TRenderingScope() { FFrame(false); }
  // A copy would close the same frame a second time.
  TRenderingScope(const TRenderingScope&) = delete;
  TRenderingScope& operator=(const TRenderingScope&) = delete;

private:
  const std::function<void(bool)>& FFrame;
};

std::string GLString(const TGLEntryPoints& GL, GLenum Name)
{
  // Both a missing entry point and a null answer from the driver end as an empty string, so the
  // log lines can be built without further checks.
  const GLubyte* s = GL.glGetString ? GL.glGetString(Name) : nullptr;
  return s ? reinterpret_cast<const char*>(s) : std::string();
}

// Brings a stored number into the range of an enum whose values run from 0 to Last. With fsaa16x
// (4) as Last, 7 becomes 4 and -1 becomes 0.
template <class T>
T Clamped(int Value, T Last)
{
  return static_cast<T>(std::clamp(Value, 0, static_cast<int>(Last)));
}

}  // namespace

int FSAASamples(TFSAALevel Level)
{
  static constexpr int samples[] = {0, 2, 4, 8, 16};
  // The index is limited to the last entry, so a value beyond fsaa16x asks for 16 samples instead
  // of reading past the table.
  return samples[std::min<int>(Level, fsaa16x)];
}

// Judges a count that was achieved, where MaxFSAALevelOfSamples judges an upper limit. They differ
// at the ends: 1 sample is no anti-aliasing here but 2x there, and 65 is none here but 16x there.
TFSAALevel FSAALevelOfSamples(int Samples)
{
  if (Samples == 2)
    return fsaa2x;
  if (Samples >= 3 && Samples <= 4)
    return fsaa4x;
  if (Samples >= 5 && Samples <= 8)
    return fsaa8x;
  if (Samples >= 9 && Samples <= 64)
    return fsaa16x;
  return fsaaNone;
}

TFSAALevel MaxFSAALevelOfSamples(int Samples)
{
  // Tested from the highest level down, so each test needs only its lower bound: 6 fails the first
  // and stops at 8x.
  if (Samples >= 9)
    return fsaa16x;
  if (Samples >= 5)
    return fsaa8x;
  if (Samples >= 3)
    return fsaa4x;
  if (Samples >= 1)
    return fsaa2x;
  return fsaaNone;
}

QSurfaceFormat GLControlSurfaceFormat(TFSAALevel Level)
{
  QSurfaceFormat f;
  f.setRenderableType(QSurfaceFormat::OpenGL);
  // The painting uses glBegin, the matrix stack and glMaterialfv, which a core profile does not
  // have.
  f.setProfile(QSurfaceFormat::CompatibilityProfile);
  f.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  f.setDepthBufferSize(24);
  f.setStencilBufferSize(8);
  f.setRedBufferSize(8);
  f.setGreenBufferSize(8);
  f.setBlueBufferSize(8);
  f.setAlphaBufferSize(0);
  // In Qt -1 means that no sample count is requested, so fsaaNone leaves multisampling out of the
  // format.
  f.setSamples(FSAASamples(Level) > 0 ? FSAASamples(Level) : -1);
  return f;
}

void PrepareGLControls()
{
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QSurfaceFormat::setDefaultFormat(GLControlSurfaceFormat(fsaaNone));
}

TGLControlGroup::TGLControlGroup() = default;
TGLControlGroup::~TGLControlGroup() = default;

TGLControl::TGLControl(TGLControlGroup* Group, QWidget* Parent) : QOpenGLWidget(Parent), FGroup(Group)
{
  FSoftwareRendering = FGroup->DefaultSoftwareRendering();
  // Held under its derived type until the lambda below has captured it, because FRender's type
  // does not offer SetRendering. The captured raw pointer stays good as long as FRender owns the
  // object.
  auto render = std::make_unique<TControlRenderer>(&FGroup->FGL, FGroup->Textures());
  FRenderFrame = [r = render.get()](bool On) { r->SetRendering(On); };
  FRender = std::move(render);
  // A change makes a frame left by PaintNow stale, so the flag is dropped before the update;
  // otherwise paintGL would show the old frame and skip the new one. The update only schedules a
  // paint, so several changes can share one.
  FRender->OnInvalidate = [this] {
    FFrameReady = false;
    update();
  };
  FRender->OnPaintNow = [this] { return PaintNow(); };
  FTimer = std::make_unique<TThreadedTimer>();
  FTimer->OnTimer = [this](TThreadedTimer*) { AnimationTimerTick(); };
  FTimer->SetInterval(AnimationInterval);
  FTextManager = std::make_unique<TGLTextManager>();
  FBackground = std::make_unique<TGLBackground>(FRender.get());
  FRender->SetBackground(FBackground.get());
  FDesigner = std::make_unique<TDesigner3D>(FRender.get());
  FModel = FDesigner->Model();
  FFSAALevel = FGroup->DefaultFSAALevel();
  // The format counts only until Qt makes the context, so it is set here, before the widget can be
  // shown.
  setFormat(GLControlSurfaceFormat(FFSAALevel));
  // Frames painted at once stay in the framebuffer until Qt shows them.
  setUpdateBehavior(QOpenGLWidget::PartialUpdate);
  // Commands follow the mouse without a button down and take the keys.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // A widget without an extent still gives the designer a view of at least 1 x 1.
  FDesigner->SetWindowSize(std::max(1, DeviceWidth()), std::max(1, DeviceHeight()));
}

// Takes things down against the order of their dependencies: first the trace workers, then what
// lives in the context, then the callbacks, and the renderer last, because the background and the
// designer were built on its pointer.
TGLControl::~TGLControl()
{
  AbortRendering();
  if (FRCAvailable) {
    // DeleteRC frees OpenGL objects, which needs their context to be current.
    makeCurrent();
    DeleteRC();
    doneCurrent();
  }
  // The base class destroys the context after this destructor has run. Still connected,
  // aboutToBeDestroyed would then call into members that are already gone.
  if (context())
    disconnect(context(), nullptr, this, nullptr);
  FRender->SetBackground(nullptr);
  // From here on an invalidation from the renderer must not reach the half-dismantled control.
  FRender->OnInvalidate = nullptr;
  FRender->OnPaintNow = nullptr;
  // A flash body goes before its designer.
  if (FRender->FlashObject())
    FRender->FlashBody(nullptr, 0);
  FBackground.reset();
  FDesigner.reset();
  FTextManager.reset();
  FTimer.reset();
  FRender.reset();
}

// Logical size times the screen's scale, rounded to the nearest pixel: a width of 101 at a scale
// of 1.5 is 151.5 and gives 152.
int TGLControl::DeviceWidth() const { return static_cast<int>(std::lround(width() * devicePixelRatioF())); }
int TGLControl::DeviceHeight() const { return static_cast<int>(std::lround(height() * devicePixelRatioF())); }

bool TGLControl::MultisampleOn() const { return FHasMultisample && FFSAALevel != fsaaNone; }

void TGLControl::WriteGLLog(const std::string& Text) const { FDesigner->GLWriteLog(Text); }

// Qt calls this with the context current, and again for each new context, for example after the
// widget moves to another window. The connection is therefore made anew each time, to the context
// of that moment.
void TGLControl::initializeGL()
{
  CreateRC();
  // Qt deletes the context when the widget leaves its window or dies; what lives in it
  // goes first.
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
    makeCurrent();
    DeleteRC();
    doneCurrent();
  });
}

// Prepares the control for a context that is already current. On failure it only logs and leaves
// FRCAvailable false, which turns the later paints into no-ops.
void TGLControl::CreateRC()
{
  // Whatever is left of an earlier context is released first, so the control stands in the group's
  // list only once.
  DeleteRC();
  WriteGLLog("Creating OpenGL context");
  QOpenGLContext* ctx = context();
  // The calls below go to whichever context is current, so being valid is not enough: it must be
  // this widget's own.
  if (!ctx || !ctx->isValid() || QOpenGLContext::currentContext() != ctx) {
    WriteGLLog("Can not create OpenGL context");
    return;
  }
  TGLEntryPoints& gl = FGroup->FGL;
  // The entry points belong to the group. The first control binds them and logs the driver's data,
  // the later ones reuse them.
  const bool first = !gl.Bound;
  if (first)
    BindGLEntryPoints(gl);
  gl.glGetError();
  const TGLCapabilities caps = ReadGLCapabilities(gl);
  if (first) {
    WriteGLLog("Vendor: " + GLString(gl, GL_VENDOR));
    WriteGLLog("Renderer: " + GLString(gl, GL_RENDERER));
    WriteGLLog("Version: " + GLString(gl, GL_VERSION));
    WriteGLLog(std::string("GL_ARB_multisample: ") + (caps.HasExtension("GL_ARB_multisample") ? "True" : "False"));
  }
  // A driver that does not know the query leaves the 0 in place and raises an error. The
  // glGetError after it takes that error away, so that it is not blamed on a later call.
  GLint maxSamples = 0;
  gl.glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  gl.glGetError();
  FGroup->FMaxSamples = std::max(0, static_cast<int>(maxSamples));
  // The widget renders into a framebuffer of the requested samples, as many as the
  // device offers.
  const QSurfaceFormat f = format();
  // A wish beyond the device is lowered, and FFSAALevel then follows the result: 16x on a device
  // with 8 samples gives min(16, 8) = 8, hence fsaa8x.
  const int samples = std::min(FSAASamples(FFSAALevel), FGroup->FMaxSamples);
  WriteGLLog("Probing pixel format:");
  WriteGLLog("  Color depth = " + std::to_string(f.redBufferSize() + f.greenBufferSize() + f.blueBufferSize()) +
             " bits");
  WriteGLLog("  ZDepth = " + std::to_string(f.depthBufferSize()) + " bits");
  WriteGLLog("  Antialiasing = " + std::to_string(samples) + "x");
  WriteGLLog("Succeed!");
  FFSAALevel = FSAALevelOfSamples(samples);
  FGroup->FControls.push_back(this);
  FRCAvailable = true;
  WriteGLLog("OpenGL context has been created");
  FHasMultisample = caps.HasExtension("GL_ARB_multisample");
  if (FFSAALevel != fsaaNone && caps.HasExtension("GL_NV_multisample_filter_hint"))
    gl.glHint(GL_MULTISAMPLE_FILTER_HINT_NV, GL_NICEST);
  if (MultisampleOn())
    gl.glEnable(GL_MULTISAMPLE);
  // The missing library is reported, but the setup goes on.
  if (!caps.GLU_1_1)
    TDialogs::ErrBox(TranslateText("There is no GLU library on the computer"));
  FRender->SetDefaultOptions();
  FRender->RCCreated();
  FTextManager->CreateRC(&gl);
}

// Called from CreateRC, from the context's signal and from the destructor. The check of
// FRCAvailable makes the second of two calls in a row do nothing.
void TGLControl::DeleteRC()
{
  if (!FRCAvailable)
    return;
  // A failure while freeing is logged and goes no further, so the control still leaves the group's
  // list and gives up its flag below.
  try {
    FImageFbo.reset();
    FImageResolveFbo.reset();
    FRender->RCDeleting();
    FTextManager->DeleteRC();
  } catch (const std::exception& e) {
    WriteGLLog(std::string("Error deleting OpenGL context: ") + e.what());
  }
  auto& controls = FGroup->FControls;
  // The other controls keep their order, which Controls() promises to be the order of creation.
  controls.erase(std::remove(controls.begin(), controls.end(), this), controls.end());
  FRCAvailable = false;
  WriteGLLog("OpenGL context has been deleted");
}

void TGLControl::ApplySettings(const TMvrParamsGL& Settings)
{
  // Enum settings are stored as plain numbers, so they pass through Clamped before they are used.
  FDesigner->SetDrawMode(Clamped(Settings.DrawMode, dmShadeAndLines));
  FRender->SetDefaultTexture(Settings.DefaultTexture);
  FBackground->SetColor(Settings.BackGrColor);
  FBackground->SetTopColor(Settings.BackGrColorTop);
  FBackground->SetImage(Settings.BackGrImage);
  FBackground->SetMode(Clamped(Settings.BackGrType, bmPicture));
  SetDrawHoleAxesMode(Clamped(Settings.ShowHoleAxes, dhamAlways));
  SetDrawHoleAxesOffset(Settings.HoleAxesOffset);
  // Switched-off animation is expressed as a time of 0.
  FDesigner->SetAnimateTime(Settings.AnimateEnabled ? Settings.AnimateTime : 0);
  FDesigner->SetLineSmooth(Settings.SmoothLines);
  SetFSAALevel(Clamped(Settings.SmoothModel, fsaa16x));
  SetSoftwareRendering(Settings.SoftwareRendering);
}

void TGLControl::SetFSAALevel(TFSAALevel Value)
{
  // Done before the comparison, so the group takes the level even when this control already has
  // it.
  FGroup->SetDefaultFSAALevel(Value);
  if (Value == FFSAALevel)
    return;
  if (!context()) {
    FFSAALevel = Value;
    setFormat(GLControlSurfaceFormat(Value));
  }
}

void TGLControl::SetSoftwareRendering(bool Value)
{
  FGroup->SetDefaultSoftwareRendering(Value);
  FSoftwareRendering = Value;
}

void TGLControl::SetDrawFromBitmap(bool Value)
{
  // Switching on twice must keep the picture: without this return the second call would fill it
  // with black.
  if (Value == FDrawFromBitmap)
    return;
  // A trace writing into the picture stops before the picture goes.
  if (!Value && FRayCastScene && !FRayCastScene->RenderInWindow())
    FRayCastScene->Stop();
  FDrawFromBitmap = Value;
  // Three bytes per pixel, starting black. The product is computed as size_t so that a large view
  // does not overflow int.
  if (Value)
    FPixMap.assign(static_cast<size_t>(FDesigner->Width()) * FDesigner->Height() * 3, 0);
  else
    FPixMap.clear();
}

void TGLControl::SetAnimationEnabled(bool Value)
{
  FAnimationEnabled = Value;
  // The timer is not switched here. The paint asked for does it at its end, in PaintViewports.
  update();
}

void TGLControl::SetRenderObjectBoundary(bool Value)
{
  if (Value == FRenderObjectBoundary)
    return;
  FRenderObjectBoundary = Value;
  if (!Value)
    update();
}

void TGLControl::SetDrawHoleAxesMode(TDrawHoleAxesMode Value)
{
  FDrawHoleAxesMode = Value;
  update();
}

void TGLControl::SetDrawHoleAxesOffset(double Value)
{
  FDrawHoleAxesOffset = Value;
  update();
}

void TGLControl::SetOnFilesDrop(TFilesDropEvent Value)
{
  FOnFilesDrop = std::move(Value);
  setAcceptDrops(static_cast<bool>(FOnFilesDrop));
}

void TGLControl::dragEnterEvent(QDragEnterEvent* Event)
{
  if (FOnFilesDrop && Event->mimeData()->hasUrls())
    Event->acceptProposedAction();
}

void TGLControl::dropEvent(QDropEvent* Event)
{
  if (!FOnFilesDrop)
    return;
  // Only local files are passed on. A drop of nothing but web links reaches the handler as an
  // empty list.
  std::vector<std::string> files;
  for (const QUrl& url : Event->mimeData()->urls())
    if (url.isLocalFile())
      files.push_back(url.toLocalFile().toStdString());
  FOnFilesDrop(files);
  Event->acceptProposedAction();
}

bool TGLControl::IsAnimated()
{
  return FGroup->Textures()->HasAnimatedTextures() || FModel->AnimatedModel() || FRender->FlashAnimation();
}

void TGLControl::AbortRendering()
{
  // The workers are joined before the picture they write goes.
  FRayCastScene.reset();
  SetDrawFromBitmap(false);
  FRendering = false;
}

void TGLControl::SetRendering(bool Value)
{
  FRendering = Value;
  if (!Value)
    FRayCastScene.reset();
}

void TGLControl::RayCast(bool AA, bool Shadows, bool MultiThread, std::function<void(int Progress)> OnProgress,
                         std::function<void()> OnFinish, int Width, int Height)
{
  // A scene stays in place after its trace has ended, so a further call is ignored, handlers
  // included, until AbortRendering or SetRendering(false) has freed it.
  if (FRayCastScene)
    return;
  FRayCastScene = std::make_unique<TRayCastScene>(this);
  TRayCastScene* scene = FRayCastScene.get();
  scene->SetAA(AA);
  scene->SetShadows(Shadows);
  scene->SetMultiThread(MultiThread);
  scene->SetRenderWidth(Width);
  scene->SetRenderHeight(Height);
  scene->SetOnProgress(std::move(OnProgress));
  scene->SetOnFinish(std::move(OnFinish));
  scene->AddObjects(FModel, IdentityMatrix);
  // A trace that fails to start must not leave its scene behind, or the check at the top would
  // refuse every later call.
  try {
    scene->Trace();
  } catch (...) {
    AbortRendering();
    throw;
  }
}

void TGLControl::SetViewport(int Width, int Height)
{
  // The stored picture has the old view's size and its pixels are indexed by the current width, so
  // it goes before the size changes.
  SetDrawFromBitmap(false);
  FDesigner->SetWindowSize(std::max(1, Width), std::max(1, Height));
  FDesigner->Repaint();
}

void TGLControl::resizeEvent(QResizeEvent* Event)
{
  // A frame waiting to be shown has the old size, so the next paint must render.
  FFrameReady = false;
  QOpenGLWidget::resizeEvent(Event);
  // Workers may still be writing pixels by the old width, so they are stopped before SetViewport
  // changes it.
  AbortRendering();
  SetViewport(DeviceWidth(), DeviceHeight());
}

void TGLControl::EnsureContext()
{
  if (FRCAvailable)
    return;
  // A control that was never shown makes its context on its first grab.
  SendPendingResize();
  // Grabbing makes Qt create the context and call initializeGL. The image itself is not used.
  grabFramebuffer();
}

// A hidden widget keeps its new size to itself until it is shown; the view and the
// widget's framebuffer need it now.
void TGLControl::SendPendingResize()
{
  if (!testAttribute(Qt::WA_PendingResizeEvent))
    return;
  // Cleared before sending, so Qt does not deliver the same resize once more when the widget is
  // shown.
  setAttribute(Qt::WA_PendingResizeEvent, false);
  QResizeEvent e(size(), QSize());
  QCoreApplication::sendEvent(this, &e);
}

TColor TGLControl::GetPixel(int X, int Y) const
{
  if (FPixMap.empty())
    return 255;
  const int w = FDesigner->Width(), h = FDesigner->Height();
  if (X < 0 || Y < 0 || X >= w || Y >= h)
    throw EGLControlError("Pixel (" + std::to_string(X) + ", " + std::to_string(Y) + ") is outside the picture of " +
                          std::to_string(w) + " x " + std::to_string(h));
  // Rows lie without gaps from the bottom up. In a view 100 wide, pixel (5, 2) starts at byte (2 *
  // 100 + 5) * 3 = 615.
  const size_t i = (static_cast<size_t>(Y) * w + X) * 3;
  return RgbColor(FPixMap[i], FPixMap[i + 1], FPixMap[i + 2]);
}

void TGLControl::SetPixel(int X, int Y, TColor Value)
{
  if (FPixMap.empty())
    return;
  const int w = FDesigner->Width(), h = FDesigner->Height();
  if (X < 0 || Y < 0 || X >= w || Y >= h)
    throw EGLControlError("Pixel (" + std::to_string(X) + ", " + std::to_string(Y) + ") is outside the picture of " +
                          std::to_string(w) + " x " + std::to_string(h));
  const size_t i = (static_cast<size_t>(Y) * w + X) * 3;
  // Red is the low byte of a colour: 0x102030 is stored as 0x30, 0x20, 0x10.
  FPixMap[i] = static_cast<uint8_t>(Value & 0xFF);
  FPixMap[i + 1] = static_cast<uint8_t>((Value >> 8) & 0xFF);
  FPixMap[i + 2] = static_cast<uint8_t>((Value >> 16) & 0xFF);
}

void TGLControl::FillLine(int Y, TColor Color)
{
  const int w = FDesigner->Width(), h = FDesigner->Height();
  // A row outside the picture is skipped here, because SetPixel would throw for it.
  if (FPixMap.empty() || Y < 0 || Y >= h)
    return;
  for (int x = 0; x < w; ++x)
    SetPixel(x, Y, Color);
}

void TGLControl::AnimationTimerTick()
{
  // The timer can still fire while the application shuts down, when a repaint is no longer wanted.
  if (!QCoreApplication::closingDown())
    FRender->Repaint();
}

// The frame goes into the widget's framebuffer at once. Qt shows it now, or, when the
// screen showed a frame less than a refresh ago, with the next one; a following paint of
// Qt's shows this frame instead of rendering again.
bool TGLControl::PaintNow()
{
  // False tells the renderer that nothing was painted.
  if (!FRCAvailable || !isVisible())
    return false;
  makeCurrent();
  try {
    PaintViewports(false);
  } catch (...) {
    doneCurrent();
    throw;
  }
  doneCurrent();
  // Set before repaint(), whose paintGL then finds the finished frame. If the painting threw, this
  // line is not reached and the next paint renders normally.
  FFrameReady = true;
  repaint();
  return true;
}

void TGLControl::paintGL()
{
  // The flag serves one paint only. The partial update behaviour keeps the framebuffer's content,
  // so returning without drawing shows the frame PaintNow left.
  if (FFrameReady) {
    FFrameReady = false;
    return;
  }
  PaintViewports(false);
}

void TGLControl::DrawPixMap()
{
  const TGLEntryPoints& gl = FGroup->FGL;
  const int w = FDesigner->Width(), h = FDesigner->Height();
  // With both matrices at identity the raster position (-1, -1) is the lower left corner, where
  // the picture's first row belongs.
  gl.glMatrixMode(GL_PROJECTION);
  gl.glLoadIdentity();
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glLoadIdentity();
  gl.glDisable(GL_DEPTH_TEST);
  gl.glDisable(GL_LIGHTING);
  gl.glDisable(GL_TEXTURE_2D);
  gl.glDisable(GL_BLEND);
  gl.glRasterPos2i(-1, -1);
  gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  // glDrawPixels reads w * h * 3 bytes whatever the vector holds, so a picture of another size is
  // not drawn.
  if (FPixMap.size() != static_cast<size_t>(w) * h * 3)
    return;
  // A ray trace's workers write the picture meanwhile.
  std::unique_lock<std::mutex> lock;
  // Held to the end of the function, so it covers the glDrawPixels call. Without a scene nobody
  // else writes the picture and no lock is taken.
  if (FRayCastScene)
    lock = std::unique_lock<std::mutex>(FRayCastScene->PixelsLock());
  gl.glDrawPixels(w, h, GL_RGB, GL_UNSIGNED_BYTE, FPixMap.data());
}

void TGLControl::PaintViewports(bool ReadPixels)
{
  if (!FRCAvailable)
    return;
  const TGLEntryPoints& gl = FGroup->FGL;
  const int w = FDesigner->Width(), h = FDesigner->Height();
  // Still pictures render into a framebuffer of the view's size, so the window shows
  // nothing of them and its size does not matter.
  if (ReadPixels) {
    const int samples = FSAASamples(FFSAALevel) > 0 ? std::min(FSAASamples(FFSAALevel), FGroup->FMaxSamples) : 0;
    // The framebuffer is kept between pictures and made again only when the size or the sample
    // count differs.
    if (!FImageFbo || FImageFbo->width() != w || FImageFbo->height() != h || FImageFbo->format().samples() != samples) {
      QOpenGLFramebufferObjectFormat f;
      f.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
      f.setSamples(samples);
      FImageFbo = std::make_unique<QOpenGLFramebufferObject>(w, h, f);
      FImageResolveFbo.reset();
      if (samples > 0)
        FImageResolveFbo = std::make_unique<QOpenGLFramebufferObject>(w, h);
    }
    if (!FImageFbo->isValid() || !FImageFbo->bind())
      throw EGLControlError("No framebuffer of " + std::to_string(w) + " x " + std::to_string(h) +
                            " pixels for the picture");
  }
  // Its destructor also runs when a drawing hook throws. The timer therefore always matches the
  // current state: it runs only while animation is enabled, the view is rendered rather than shown
  // from the picture, and something moves.
  struct TFinally {
    TGLControl* C;
    ~TFinally()
    {
      C->FTimer->SetEnabled(C->FAnimationEnabled && !C->FDrawFromBitmap && C->IsAnimated());
      C->FRender->SetNeedDraw(false);
    }
  } finally{this};
  // A scissor box left on would cut the stored picture or a maximized viewport.
  gl.glDisable(GL_SCISSOR_TEST);
  if (FDrawFromBitmap) {
    DrawPixMap();
  } else {
    if (MultisampleOn())
      gl.glEnable(GL_MULTISAMPLE);
    gl.glViewport(0, 0, w, h);
    TViewport3D* active = FDesigner->ActiveViewport();
    // A maximized viewport is painted alone, as the others are not seen behind it.
    if (active && active->Maximized()) {
      PaintViewport(active, ReadPixels);
    } else {
      if (FDesigner->ViewportCount() > 1)
        gl.glEnable(GL_SCISSOR_TEST);
      TViewport3D* kept = nullptr;
      for (int i = 0; i < FDesigner->ViewportCount(); ++i) {
        TViewport3D* v = FDesigner->GetViewports(i);
        // The viewport that is growing is held back and painted last, so that it lies over its
        // neighbours.
        if (v->Maximizing() && !kept) {
          kept = v;
          continue;
        }
        PaintViewport(v, ReadPixels);
      }
      if (kept)
        PaintViewport(kept, ReadPixels);
    }
  }
  if (ReadPixels) {
    gl.glDisable(GL_SCISSOR_TEST);
    QOpenGLFramebufferObject* source = FImageFbo.get();
    // A multisampled framebuffer can not be read directly. Its samples are first merged into a
    // plain one, and that is read.
    if (FImageResolveFbo) {
      QOpenGLFramebufferObject::blitFramebuffer(FImageResolveFbo.get(), FImageFbo.get());
      source = FImageResolveFbo.get();
    }
    source->bind();
    FPixMap.assign(static_cast<size_t>(w) * h * 3, 0);
    // By default OpenGL pads each row to a multiple of 4 bytes. A row of 5 pixels has 15 bytes and
    // would take 16, moving the rows apart and running past the buffer.
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, FPixMap.data());
    source->release();
  }
  if (MultisampleOn())
    gl.glDisable(GL_MULTISAMPLE);
  ++FPaintCount;
  // The timer state and the need-draw flag follow (TFinally); a draft paint asks for
  // the final one.
  if (FRender->DraftRender()) {
    // Cleared before the update, so the next paint is a full one and does not ask for yet another.
    FRender->SetDraftRender(false);
    update();
  }
}

void TGLControl::ApplyCameraMatrices()
{
  const TGLEntryPoints& gl = FGroup->FGL;
  TCamera3D* camera = FRender->Camera();
  if (!camera)
    return;
  gl.glMatrixMode(GL_PROJECTION);
  // OpenGL takes sixteen doubles in a row, column after column, so the matrix must lie in memory
  // in that order.
  gl.glLoadMatrixd(&camera->ProjectionMatrix().M[0][0]);
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glLoadMatrixd(&camera->ModelViewMatrix().M[0][0]);
}

// Draws one viewport from back to front: background, model with its hooks, light symbols, then the
// flat overlays. ReadPixels marks a still picture and leaves out what only helps on screen: flash,
// action hooks, light symbols, frames and axes.
void TGLControl::PaintViewport(TViewport3D* Viewport, bool ReadPixels)
{
  // A viewport squeezed to a single pixel or less is skipped altogether.
  if (Viewport->WWidth() <= 1 || Viewport->WHeight() <= 1)
    return;
  const TGLEntryPoints& gl = FGroup->FGL;
  TDesigner3D* ds = FDesigner.get();
  TGLRenderer* rd = FRender.get();
  // Limits the drawing, background included, to the viewport's own rectangle. It takes effect only
  // when PaintViewports has enabled the scissor test, that is with several viewports.
  if (!Viewport->Maximized())
    gl.glScissor(Viewport->WLeft(), Viewport->WBottom(), Viewport->WWidth(), Viewport->WHeight());
  FBackground->Draw(Viewport);
  rd->BeforeDraw(Viewport);
  rd->SetNeedDraw(true);
  const GLfloat ambient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  gl.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  gl.glDisable(GL_LIGHTING);
  gl.glDisable(GL_DEPTH_TEST);
  if (ds->LineSmooth()) {
    gl.glEnable(GL_LINE_SMOOTH);
    gl.glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  } else {
    gl.glDisable(GL_LINE_SMOOTH);
  }
  rd->SetLineWidth(ds->LinesWidth());
  ApplyCameraMatrices();
  rd->ApplyLighting(ds->LightList());
  if (ds->BeforeDrawModel)
    ds->BeforeDrawModel(rd);
  if (ds->BeforeDrawModelForAction)
    ds->BeforeDrawModelForAction(rd);
  // In the middle mode hole axes appear only while the camera has a fixed projection.
  const bool holeAxes = FDrawHoleAxesMode == dhamAlways ||
                        (FDrawHoleAxesMode == dhamFixedViews && ds->Camera()->FixedProjection());
  rd->DrawScene(FRenderObjectBoundary, holeAxes, FDrawHoleAxesOffset);
  gl.glDisable(GL_LIGHTING);
  gl.glDisable(GL_DEPTH_TEST);
  rd->ResetColors();
  {
    // The hooks draw after DrawScene, so the frame is opened again for them. The block ends before
    // the light symbols and closes it there.
    const TRenderingScope rendering(FRenderFrame);
    if (ds->AfterDrawModel)
      ds->AfterDrawModel(rd);
    if (!ReadPixels) {
      if (TObject3D* flash = rd->FlashObject()) {
        // Two blinks per flash period, between a quarter and three quarters transparent.
        const double transparency = std::sin(rd->FlashPhase() * 2 * 2 * std::numbers::pi) * 0.25 + 0.5;
        // With a phase of 0.125 the sine is 1 and the transparency 0.75; with 0.375 it is -1 and
        // gives 0.25. While a flash runs, the action and property hooks are not called.
        rd->DrawHighlighted(flash, ColorNotSet, transparency);
      } else {
        if (ds->AfterDrawModelForAction)
          ds->AfterDrawModelForAction(rd);
        if (ds->AfterDrawModelForProperties)
          ds->AfterDrawModelForProperties(rd);
      }
    }
  }
  if (!ReadPixels && FDrawLights && ds->LightList()->EnableLighting())
    DrawLightSymbols(ds->LightList());

  // The overlays draw in window pixels, y downwards.
  const int w = ds->Width(), h = ds->Height();
  gl.glEnable(GL_BLEND);
  gl.glDisable(GL_DEPTH_TEST);
  gl.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  gl.glMatrixMode(GL_PROJECTION);
  gl.glLoadIdentity();
  // The half pixel puts whole coordinates on pixel centres: x = 0 falls on 0.5 in the window.
  // Giving the bottom as h - 0.5 turns the y axis downwards.
  gl.glOrtho(-0.5, w - 0.5, h - 0.5, -0.5, -1, 1);
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glLoadIdentity();
  TCanvas2D* canvas = ds->Canvas();
  const bool isActive = Viewport == ds->ActiveViewport();
  if (canvas && !ReadPixels && ds->ViewportCount() > 1) {
    canvas->SetPenColor(0x808080);
    canvas->SetPenWidth(2);
    // Viewports count from the bottom, the overlays from the top, hence h minus the value: in a
    // view 600 high a bottom edge of 300 stays at 300 and a top edge of 600 becomes 0.
    canvas->Rect(Viewport->WLeft(), h - Viewport->WBottom(), Viewport->WRight(), h - Viewport->WTop());
    if (!Viewport->Maximized() && isActive) {
      canvas->SetPenColor(0xD0B0B0);
      canvas->SetPenWidth(2);
      // The active viewport gets a second frame, 2 pixels inside the first on each side.
      canvas->Rect(Viewport->WLeft() + 2, h - Viewport->WBottom() - 2, Viewport->WRight() - 2,
                   h - Viewport->WTop() + 2);
    }
  }
  if (canvas) {
    canvas->BeginPaint();
    // EndPaint follows even when one of the hooks below throws.
    struct TPaintEnd {
      TCanvas2D* C;
      ~TPaintEnd() { C->EndPaint(); }
    } end{canvas};
    const TRenderingScope rendering(FRenderFrame);
    // These hooks serve the view as a whole, so they run once, with the active viewport; the
    // OnDrawView2D hooks further down run for each viewport painted.
    if (isActive) {
      if (!ReadPixels && ds->CoordinateSystemVisible())
        ds->DrawCoordinateSystem(ds->CoordinateSystem(), 25, 1.5);
      if (ds->On2DPaint)
        ds->On2DPaint(canvas);
      if (!ReadPixels && ds->On2DPaintForAction)
        ds->On2DPaintForAction(canvas);
    }
    if (ds->OnDrawView2D)
      ds->OnDrawView2D(Viewport);
    if (!ReadPixels && ds->OnDrawView2DAction)
      ds->OnDrawView2DAction(Viewport);
  }
  rd->AfterDraw();
}

void TGLControl::DrawLightSymbols(TLightSourceList* Lights)
{
  if (!Lights || Lights->Count() == 0)
    return;
  const TGLEntryPoints& gl = FGroup->FGL;
  gl.glDisable(GL_DEPTH_TEST);
  gl.glDisable(GL_LIGHTING);
  gl.glDisable(GL_TEXTURE_2D);
  gl.glEnable(GL_CULL_FACE);
  const GLfloat yellow[4] = {1, 1, 0, 1};
  // The symbols are drawn with a glowing material, which is set back to black at the end so that
  // the scene does not glow too.
  gl.glMaterialfv(GL_FRONT, GL_EMISSION, yellow);
  gl.glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, yellow);
  gl.glPolygonMode(GL_FRONT, GL_FILL);
  gl.glEnable(GL_POINT_SMOOTH);
  gl.glPointSize(10);
  gl.glLineWidth(1);
  const double scale = FDesigner->Scale();
  const bool perspective = FDesigner->Perspective();
  for (int i = 0; i < Lights->Count(); ++i) {
    TLightSource* light = Lights->GetLight(i);
    if (!light->Visible())
      continue;
    // The size is divided by the scale so that it keeps its extent on screen while zooming. In
    // perspective the correction for the light's own position is added as a factor.
    const double size = perspective ? FDesigner->GetPointPerspCorrection(light->GPosition()) * 0.07 / scale
                                    : 0.25 / scale;
    DrawLightSymbol(light, size);
  }
  // Back to what the scene expects.
  const GLfloat black[4] = {0, 0, 0, 0};
  gl.glMaterialfv(GL_FRONT, GL_EMISSION, black);
  gl.glDisable(GL_POINT_SMOOTH);
  gl.glDisable(GL_CULL_FACE);
}

void TGLControl::DrawLightSymbol(TLightSource* Light, double Size)
{
  const TGLEntryPoints& gl = FGroup->FGL;
  if (Light->Selected())
    gl.glColor3f(1, 0, 0);
  else
    gl.glColor3f(1, 1, 0);
  const TVector3d p = Light->GPosition();
  gl.glBegin(GL_POINTS);
  gl.glVertex3d(p.x, p.y, p.z);
  gl.glEnd();
  // Other kinds of light are just a point; a spot also gets its direction line and its cone.
  if (Light->LightStyle() != lsSpot)
    return;
  const TVector3d d = Light->Direction();
  const TVector3d e = p + d;
  gl.glBegin(GL_LINES);
  gl.glVertex3d(p.x, p.y, p.z);
  gl.glVertex3d(e.x, e.y, e.z);
  gl.glEnd();
  gl.glBegin(GL_POINTS);
  gl.glVertex3d(e.x, e.y, e.z);
  gl.glEnd();
  const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  gl.glPushMatrix();
  gl.glTranslated(p.x, p.y, p.z);
  if (len > 0) {
    // The rotation of the Z axis onto the direction.
    const double c = std::clamp(d.z / len, -1.0, 1.0);
    // The turning axis is the cross product of Z and the direction. For (1, 0, 0) it is (0, 1, 0)
    // with an angle of 90 degrees, which takes Z onto X. A direction along Z makes the product
    // zero, so the X axis is used, which suits both 0 and 180 degrees.
    double ax = -d.y, ay = d.x;
    if (std::abs(ax) + std::abs(ay) < 1e-12) {
      ax = 1;
      ay = 0;
    }
    gl.glRotated(std::acos(c) * 180 / std::numbers::pi, ax, ay, 0);
  }
  const double cut = Light->SpotCutOff() * std::numbers::pi / 180;
  // Size is the length of the cone's side. With a cut-off of 30 degrees and size 1 the rim has
  // radius 0.5 and lies 0.866 along the direction.
  const double r = Size * std::sin(cut), z = Size * std::cos(cut);
  gl.glBegin(GL_LINE_LOOP);
  for (int k = 0; k < 36; ++k) {
    const double a = k * 2 * std::numbers::pi / 35;
    gl.glVertex3d(r * std::cos(a), r * std::sin(a), z);
  }
  gl.glEnd();
  // Five lines from the light to the rim, 70 degrees apart, make the circle read as a cone.
  gl.glBegin(GL_LINES);
  for (int k = 0; k < 5; ++k) {
    const double a = k * 70 * std::numbers::pi / 180;
    gl.glVertex3d(0, 0, 0);
    gl.glVertex3d(r * std::cos(a), r * std::sin(a), z);
  }
  gl.glEnd();
  gl.glPopMatrix();
}
