// The window control that shows a 3D model with OpenGL: a QOpenGLWidget that owns the
// scene controller (model, viewports, cameras, lights) and the OpenGL renderer the model
// draws through. It paints every viewport with its background, the light symbols, the
// coordinate axes and the 2D overlays, keeps a picture of the view for still images,
// saves pictures and previews, and repaints while something is animated.
//
// Every control of a program belongs to one TGLControlGroup: Qt's context sharing
// (Qt::AA_ShareOpenGLContexts, set before the application object is made) gives all of
// them one set of textures and display lists, and the group keeps the entry points, the
// texture cache and the defaults new controls take. Sizes and pixels are device pixels.
#pragma once

#include "platform/Exception.h"
#include "platform/InputEvents.h"
#include "platform/Point.h"
#include "view3d/ActionView.h"
#include "view3d/Bitmap.h"
#include "view3d/GLEntryPoints.h"
#include "view3d/GLTexture.h"

#include <QOpenGLWidget>
#include <QSurfaceFormat>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QKeyEvent;
class QMouseEvent;
class QOpenGLFramebufferObject;
class QWheelEvent;
class TDesigner3D;
class TGLBackground;
class TGLControl;
class TGLRenderer;
class TGLTextManager;
class TLightSource;
class TLightSourceList;
class TModel3D;
class TMvrParamsGL;
class TRayCastScene;
class TThreadedTimer;
class TViewport3D;
class TXBSNode;

KD_DECLARE_EXCEPTION(EGLControlError, Exception);

enum TFSAALevel : uint8_t { fsaaNone, fsaa2x, fsaa4x, fsaa8x, fsaa16x };
enum TDrawHoleAxesMode : uint8_t { dhamNone, dhamFixedViews, dhamAlways };
using TFilesDropEvent = std::function<void(const std::vector<std::string>& Files)>;
// Input of the control: positions in device pixels from the top left, keys as virtual
// key codes. A handler may set Key to 0 (consumed); a wheel handler sets Handled.
using TGLMouseEvent = std::function<void(TGLControl* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TGLMouseMoveEvent = std::function<void(TGLControl* Sender, TShiftState Shift, int X, int Y)>;
using TGLMouseWheelEvent = std::function<void(TGLControl* Sender, TShiftState Shift, int WheelDelta,
                                              const TPoint& MousePos, bool& Handled)>;
using TGLKeyEvent = std::function<void(TGLControl* Sender, uint16_t& Key, TShiftState Shift)>;

// The virtual key code of a Qt key (Qt::Key); Keypad: the key came from the numeric
// pad. 0 for a key without one.
uint16_t VirtualKeyOfQtKey(int QtKey, bool Keypad);
// The shift state of Qt's modifiers and buttons.
TShiftState ShiftStateOfQt(int Modifiers, int Buttons);

// The samples a level asks for: 0, 2, 4, 8, 16.
int FSAASamples(TFSAALevel Level);
// The level a context that got Samples samples achieved: 2 gives 2x, 3 to 4 4x, 5 to 8
// 8x, 9 to 64 16x, anything else none.
TFSAALevel FSAALevelOfSamples(int Samples);
// The highest level a device offering up to Samples samples reaches: 9 and more give
// 16x, 5 to 8 8x, 3 to 4 4x, 1 to 2 2x, none else.
TFSAALevel MaxFSAALevelOfSamples(int Samples);
// Qt's context sharing for every control, and the surface format of the shared context;
// to be called before the application object is made.
void PrepareGLControls();

// What a control asks of its surface: double buffering, 24 depth bits, 8 stencil bits
// (the outlines need them), the samples of Level, and the fixed-function pipeline.
QSurfaceFormat GLControlSurfaceFormat(TFSAALevel Level);

// The controls that share one context, their entry points and texture cache, and the
// anti-aliasing level and software-rendering choice that new controls take. It must
// outlive its controls.
class TGLControlGroup {
public:
  TGLControlGroup();
  ~TGLControlGroup();
  TGLControlGroup(const TGLControlGroup&) = delete;
  TGLControlGroup& operator=(const TGLControlGroup&) = delete;

  const TGLEntryPoints& GL() const { return FGL; }
  TGLTextureCache* Textures() { return &FTextures; }
  TFSAALevel DefaultFSAALevel() const { return FDefaultFSAALevel; }
  void SetDefaultFSAALevel(TFSAALevel Value) { FDefaultFSAALevel = Value; }
  bool DefaultSoftwareRendering() const { return FDefaultSoftwareRendering; }
  void SetDefaultSoftwareRendering(bool Value) { FDefaultSoftwareRendering = Value; }
  // The controls holding a context, in the order they made it.
  int Users() const { return static_cast<int>(FControls.size()); }
  const std::vector<TGLControl*>& Controls() const { return FControls; }
  // The highest sample count the shared context's device offers (0 before any context).
  int MaxSamples() const { return FMaxSamples; }

private:
  friend class TGLControl;
  TGLEntryPoints FGL;
  TGLTextureCache FTextures{&FGL};
  TFSAALevel FDefaultFSAALevel = fsaaNone;
  bool FDefaultSoftwareRendering = false;
  std::vector<TGLControl*> FControls;
  int FMaxSamples = 0;
};

// The view of the 3D commands: its pointer is the system pointer, its modal wait runs
// the event loop.
class TGLControl : public QOpenGLWidget, public IActionView {
public:
  // Group must outlive the control.
  explicit TGLControl(TGLControlGroup* Group, QWidget* Parent = nullptr);
  ~TGLControl() override;
  TGLControl(const TGLControl&) = delete;
  TGLControl& operator=(const TGLControl&) = delete;

  TGLControlGroup* Group() const { return FGroup; }
  TGLRenderer* Render() const { return FRender.get(); }
  TDesigner3D* DS() const override { return FDesigner.get(); }
  TModel3D* Model() const { return FModel; }
  TGLTextManager* TextManager() const { return FTextManager.get(); }
  TGLBackground* Background() const { return FBackground.get(); }
  TThreadedTimer* Timer() const { return FTimer.get(); }
  bool RCAvailable() const override { return FRCAvailable; }
  // The group's entry points.
  const TGLEntryPoints& GL() const override { return FGroup->GL(); }
  int Samples() const override { return format().samples(); }

  // The view settings of the program's 3D section: draw mode, default texture,
  // background, hole axes, animation time, line smoothing, anti-aliasing and software
  // rendering.
  void ApplySettings(const TMvrParamsGL& Settings);

  TFSAALevel FSAALevel() const { return FFSAALevel; }
  // Becomes the group's default. Qt fixes a widget's surface format when its context is
  // made: a control that already has one keeps the samples it got.
  void SetFSAALevel(TFSAALevel Value);
  bool SoftwareRendering() const { return FSoftwareRendering; }
  // Becomes the group's default. Which renderer serves a context is the driver's
  // choice on this platform (Mesa: LIBGL_ALWAYS_SOFTWARE before the first context).
  void SetSoftwareRendering(bool Value);
  bool DrawLights() const { return FDrawLights; }
  void SetDrawLights(bool Value) { FDrawLights = Value; }
  bool DrawFromBitmap() const override { return FDrawFromBitmap; }
  // On: the stored picture is sized to the view (DS width x height x 3 bytes) and
  // shown instead of rendering; off: it is freed.
  void SetDrawFromBitmap(bool Value) override;
  bool Rendering() const override { return FRendering; }
  // Off frees the ray-cast scene.
  void SetRendering(bool Value);
  bool AnimationEnabled() const { return FAnimationEnabled; }
  void SetAnimationEnabled(bool Value);
  bool RenderObjectBoundary() const { return FRenderObjectBoundary; }
  void SetRenderObjectBoundary(bool Value);
  TDrawHoleAxesMode DrawHoleAxesMode() const { return FDrawHoleAxesMode; }
  void SetDrawHoleAxesMode(TDrawHoleAxesMode Value);
  double DrawHoleAxesOffset() const { return FDrawHoleAxesOffset; }
  void SetDrawHoleAxesOffset(double Value);
  const TFilesDropEvent& OnFilesDrop() const { return FOnFilesDrop; }
  // Dropped files are accepted exactly while a handler is set.
  void SetOnFilesDrop(TFilesDropEvent Value);

  // Something moves by itself: a playing video texture, animated objects or a flash.
  bool IsAnimated();
  // Stops a ray trace (freeing its scene) and leaves the stored picture.
  void AbortRendering() override;
  // A ray-traced picture of the model: nothing while a scene exists; else a new scene
  // with the flags, the handlers and the size (0 x 0: into this control's stored
  // picture, any other size into a picture window) traces the whole model.
  void RayCast(bool AA, bool Shadows, bool MultiThread, std::function<void(int Progress)> OnProgress,
               std::function<void()> OnFinish, int Width, int Height);
  TRayCastScene* RayCastScene() const { return FRayCastScene.get(); }
  void SetViewport(int Width, int Height);

  // The stored picture: red, green, blue, rows from the bottom, no gaps.
  const std::vector<uint8_t>& PixMap() const { return FPixMap; }
  // The colour at (X, Y), counted from the bottom left, red in the low byte; 255
  // without a stored picture. EGLControlError outside the picture.
  TColor GetPixel(int X, int Y) const;
  // Nothing without a stored picture; EGLControlError outside it.
  void SetPixel(int X, int Y, TColor Value);
  // Row Y (from the bottom); nothing without a picture or outside it.
  void FillLine(int Y, TColor Color);

  // Renders the view without selection, lights and axes into the stored picture, which
  // is then shown until DrawFromBitmap goes off.
  void PrepareImage();
  // The stored picture into Bitmap (given the view's size when it has none).
  void DrawPictureToBitmap(TBitmap& Bitmap);
  // ".jpg"/".jpeg" (quality 90) or ".bmp" by the name's extension; a name without one
  // gets ".jpg". With Truncat only the model's extent and the viewport's margins are
  // kept. Another extension is reported to the user and nothing is written. Writing
  // failures raise EGLControlError.
  void SavePicture(const std::string& FileName, bool Truncat);
  // The view, or with DefaultSettings a standard view on white in the bitmap's size,
  // of all or only the selected objects; every setting is restored afterwards.
  void MakePreview(TBitmap& Bitmap, bool DefaultSettings, bool SelectionOnly);
  // A PNG preview in Node's data: Width x Height, or without a size 128 x 128 for a
  // furniture article and 256 x 256 for others.
  void WritePreview(TXBSNode* Node, bool SelectionOnly, int Width, int Height);

  // Paints the view at once into the window (false when there is no window to paint).
  bool PaintNow();
  // Finished view paints since the control was made.
  int PaintCount() const { return FPaintCount; }

  // The input handlers (the 3D commands' entry points). A second press within Qt's
  // double-click time arrives as a press like the first. An exception that leaves a
  // handler is shown to the user: it never passes into Qt's event dispatch.
  TGLMouseEvent OnMouseDown, OnMouseUp;
  TGLMouseMoveEvent OnMouseMove;
  TGLMouseWheelEvent OnMouseWheel;
  TGLKeyEvent OnKeyDown, OnKeyUp;

  // The view of the commands (device pixels).
  void SetCursorShape(Qt::CursorShape Shape) override;
  void TakeFocus() override;
  bool ViewVisible() const override { return isVisible(); }
  TPoint PointerPos() const override;
  bool PointerInView() const override;
  bool SetPointerPos(int x, int y) override;
  int ScreenWidth() const override;
  // Waits for the next events and handles them.
  bool ModalWait() override;

protected:
  void initializeGL() override;
  void paintGL() override;
  void resizeEvent(QResizeEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;
  bool event(QEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;

private:
  TPoint DevicePoint(double X, double Y) const;
  bool MouseButtonEvent(QMouseEvent* Event, const TGLMouseEvent& Handler);
  bool KeyEvent(QKeyEvent* Event, const TGLKeyEvent& Handler);
  void ReportInputError(const std::exception& Error);
  void CreateRC();
  void DeleteRC();
  void WriteGLLog(const std::string& Text) const;
  void PaintViewports(bool ReadPixels);
  void PaintViewport(TViewport3D* Viewport, bool ReadPixels);
  void DrawPixMap();
  void ApplyCameraMatrices();
  void DrawLightSymbols(TLightSourceList* Lights);
  void DrawLightSymbol(TLightSource* Light, double Size);
  void AnimationTimerTick();
  void SendPendingResize();
  void EnsureContext();
  int DeviceWidth() const;
  int DeviceHeight() const;
  bool MultisampleOn() const;

  TGLControlGroup* FGroup;
  std::unique_ptr<TGLRenderer> FRender;
  // Opens and closes the renderer's frame.
  std::function<void(bool)> FRenderFrame;
  std::unique_ptr<TThreadedTimer> FTimer;
  std::unique_ptr<TGLTextManager> FTextManager;
  std::unique_ptr<TGLBackground> FBackground;
  std::unique_ptr<TDesigner3D> FDesigner;
  TModel3D* FModel = nullptr;
  std::unique_ptr<QOpenGLFramebufferObject> FImageFbo, FImageResolveFbo;
  bool FRCAvailable = false;
  TFSAALevel FFSAALevel = fsaaNone;
  bool FDrawLights = true;
  bool FDrawFromBitmap = false;
  std::vector<uint8_t> FPixMap;
  bool FRendering = false;
  std::unique_ptr<TRayCastScene> FRayCastScene;
  bool FAnimationEnabled = true;
  bool FRenderObjectBoundary = false;
  TFilesDropEvent FOnFilesDrop;
  TDrawHoleAxesMode FDrawHoleAxesMode = dhamNone;
  double FDrawHoleAxesOffset = 0;
  bool FSoftwareRendering = false;
  bool FHasMultisample = false;
  int FPaintCount = 0;
  // PaintNow left its frame in the widget's framebuffer for Qt to show.
  bool FFrameReady = false;
};
