// The control's still pictures: the stored picture, saved pictures and model previews.
#include "view3d/GLControl.h"

#include "furniture/FurnitureModel.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/List3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/UIDGenerator.h"
#include "kernel3d/Viewport3D.h"
#include "persistence/ReplaceFile.h"
#include "persistence/XBSNode.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "view3d/GLBackground.h"
#include "view3d/GLRenderer.h"
#include "view3d/PictureFiles.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace {

constexpr int PictureJpegQuality = 90;

// The result keeps its dot, so "Plan.JPG" gives ".jpg" and a name without an extension gives an
// empty text. The lambda takes unsigned char because tolower is undefined for negative values,
// which bytes of non-ASCII names can be.
std::string LowerExtension(const std::string& FileName)
{
  std::string ext = std::filesystem::path(FileName).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

// Something selected lies at or below Obj.
bool HoldsSelection(TObject3D* Obj)
{
  if (Obj->Selected())
    return true;
  if (Obj->IsList())
    for (TObject3D* child : Obj->AsList()->Children())
      if (HoldsSelection(child))
        return true;
  return false;
}

// Hides what is neither selected nor leads to something selected.
void HideUnselected(T3DObjectList* List)
{
  // A selected object is skipped together with all that lies below it, so its parts keep their
  // visibility. A list that only leads to a selection stays visible itself and is searched child
  // by child.
  for (TObject3D* obj : List->Children()) {
    if (!obj->Visible() || obj->Selected())
      continue;
    if (!HoldsSelection(obj))
      obj->SetVisible(false);
    else if (obj->IsList())
      HideUnselected(obj->AsList());
  }
}

}  // namespace

// Returns at once while a stored picture is in use, so a second call costs nothing and renders
// nothing new. Otherwise it renders the viewports with lights and axes off and leaves the control
// showing the stored picture; the caller ends that with SetDrawFromBitmap(false). The model's
// selection is cleared and not put back, so a caller that needs it must save it first, as
// MakePreview does.
void TGLControl::PrepareImage()
{
  if (FDrawFromBitmap)
    return;
  EnsureContext();
  if (!FRCAvailable)
    throw EGLControlError("There is no OpenGL context to render the picture in");
  FModel->UnSelectAll();
  update();
  const bool lights = FDrawLights;
  const bool axes = FDesigner->CoordinateSystemVisible();
  FDrawLights = false;
  FDesigner->SetCoordinateSystemVisible(false);
  auto restore = [&] {
    FDrawLights = lights;
    FDesigner->SetCoordinateSystemVisible(axes);
  };
  try {
    SetDrawFromBitmap(true);
    // Rendered, not shown from the picture, while the picture is made.
    FDrawFromBitmap = false;
    makeCurrent();
    try {
      PaintViewports(true);
    } catch (...) {
      doneCurrent();
      throw;
    }
    doneCurrent();
    FDrawFromBitmap = true;
  } catch (...) {
    // The flag goes back on first, because the failure may have come while it was off for
    // rendering; SetDrawFromBitmap(false) then starts from the picture mode it is to end.
    FDrawFromBitmap = true;
    SetDrawFromBitmap(false);
    restore();
    throw;
  }
  restore();
}

// An empty bitmap gets the view's size. One of another size is not scaled: it keeps its content,
// converted to RGB888 at most. Rows are copied singly because QImage pads each to a multiple of 4
// bytes while FPixMap is packed: at a width of 5 that is 16 bytes against 15.
void TGLControl::DrawPictureToBitmap(TBitmap& Bitmap)
{
  PrepareImage();
  const int w = FDesigner->Width(), h = FDesigner->Height();
  if (Bitmap.Empty() || Bitmap.Width() <= 0 || Bitmap.Height() <= 0)
    Bitmap = TBitmap(w, h);
  QImage& image = Bitmap.Image();
  if (image.format() != QImage::Format_RGB888)
    image = image.convertToFormat(QImage::Format_RGB888);
  if (image.width() != w || image.height() != h || FPixMap.size() != static_cast<size_t>(w) * h * 3)
    return;
  // The stored rows run from the bottom.
  for (int y = 0; y < h; ++y)
    std::memcpy(image.scanLine(h - 1 - y), FPixMap.data() + static_cast<size_t>(y) * w * 3, static_cast<size_t>(w) * 3);
}

void TGLControl::SavePicture(const std::string& FileName, bool Truncat)
{
  if (FRendering)
    return;
  const int w = FDesigner->Width(), h = FDesigner->Height();
  int left = 0, top = 0, right = w - 1, bottom = h - 1;
  if (Truncat) {
    TPoint lo, hi;
    FDesigner->CalculateGabaritsInPixels(lo, hi);
    const TRect& margin = FDesigner->ActiveViewport()->ViewOffset();
    left = lo.X - margin.Left;
    top = lo.Y - margin.Bottom;
    right = hi.X + margin.Right;
    bottom = hi.Y + margin.Top;
  }
  // An edge outside the view falls back to the view's own edge: a model starting at x = 5 with a
  // left margin of 10 gives -5, which becomes 0.
  if (top < 0 || top >= h)
    top = 0;
  if (left < 0 || left >= w)
    left = 0;
  if (bottom < 0 || bottom >= h)
    bottom = h - 1;
  if (right < 0 || right >= w)
    right = w - 1;
  TBitmap bitmap;
  DrawPictureToBitmap(bitmap);
  if (Truncat) {
    if (right <= left || bottom <= top)
      throw EGLControlError("The model's part of the view is empty: no picture to save");
    bitmap = TBitmap(bitmap.Image().copy(left, top, right - left, bottom - top));
  }
  std::string name = FileName;
  std::string ext = LowerExtension(FileName);
  if (ext.empty()) {
    name += ".jpg";
    ext = ".jpg";
  }
  // The picture is encoded in memory before the file is touched, so a failed encoding or an
  // extension that is not supported leaves an existing file as it was.
  std::vector<uint8_t> bytes;
  if (ext == ".jpg" || ext == ".jpeg") {
    bytes = EncodeJpeg(bitmap.Image(), PictureJpegQuality);
  } else if (ext == ".bmp") {
    bytes = EncodeBmp(bitmap.Image());
  } else {
    TDialogs::MsgBox(TranslateText("Неподдерживаемое расширение"));
    return;
  }
  const int rc = WriteFileReplacing(name, [&](std::FILE* File) {
    return std::fwrite(bytes.data(), 1, bytes.size(), File) == bytes.size();
  });
  if (rc != 0)
    throw EGLControlError("Can not write the picture \"" + name + "\": " + std::strerror(rc));
}

void TGLControl::MakePreview(TBitmap& Bitmap, bool DefaultSettings, bool SelectionOnly)
{
  EnsureContext();
  TDesigner3D* ds = FDesigner.get();
  const TGLBackgroundMode mode = FBackground->Mode();
  const TColor color = FBackground->Color();
  const TModelDrawMode drawMode = ds->DrawMode();
  const bool limits = ds->DrawLimits();
  ds->SetDrawLimits(false);
  TList3D hidden;
  ds->SaveVisibility(&hidden);
  TUIDList selection;
  FModel->SaveSelection(&selection);
  TCamera3D camera(ds);
  camera.Assign(ds->Camera());
  const int width = ds->Width(), height = ds->Height();
  FRender->LockUpdate();
  // Runs on success and on failure alike, so every setting changed below must be saved above and
  // put back here. The viewport is reset only if its size really changed.
  auto restore = [&] {
    FRender->UnLockUpdate();
    ds->Camera()->Assign(&camera);
    ds->SetDrawMode(drawMode);
    ds->SetDrawLimits(limits);
    ds->RestoreVisibility(&hidden);
    FModel->RestoreSelection(&selection);
    FBackground->SetMode(mode);
    FBackground->SetColor(color);
    SetDrawFromBitmap(false);
    if (ds->Width() != width || ds->Height() != height)
      SetViewport(width, height);
  };
  try {
    if (DefaultSettings) {
      for (TObject3D* obj : FModel->Enumerate(&TAuxLine3D::ClassInfo))
        obj->SetVisible(false);
      for (TObject3D* obj : FModel->Enumerate(&TModelLimits::ClassInfo))
        obj->SetVisible(false);
      ds->SetAngleX(20);
      ds->SetAngleY(-20);
      FBackground->SetMode(bmFillColor);
      FBackground->SetColor(0xFFFFFF);
      // The picture renders offscreen: the view takes the bitmap's size, the window
      // keeps its own.
      if (Bitmap.Empty())
        Bitmap = TBitmap(width, height);
      // The viewport gets its size before ViewAll, so that the model is fitted to the picture and
      // not to the window.
      SetViewport(Bitmap.Width(), Bitmap.Height());
      ds->SetDrawMode(dmShadeAndLines);
      ds->ViewAll(-1, false);
    } else {
      Bitmap = TBitmap(width, height);
    }
    // Must run before UnSelectAll, since it decides by the selection. With nothing selected it
    // hides the whole model, and the picture shows just the background.
    if (SelectionOnly)
      HideUnselected(FModel);
    FModel->UnSelectAll();
    PrepareImage();
    DrawPictureToBitmap(Bitmap);
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

// The camera is saved here as well as in MakePreview, because ViewAll below moves it before
// MakePreview saves its own copy. One size of 0 or less replaces both: 300 by 0 becomes 128 by 128
// or 256 by 256. Node gets its data last, so a failure while rendering or encoding leaves it
// unchanged.
void TGLControl::WritePreview(TXBSNode* Node, bool SelectionOnly, int Width, int Height)
{
  TDesigner3D* ds = FDesigner.get();
  TCamera3D camera(ds);
  camera.Assign(ds->Camera());
  auto restore = [&] { ds->Camera()->Assign(&camera); };
  try {
    if (Width <= 0 || Height <= 0) {
      const auto* article = dynamic_cast<const TFurnArticle*>(ds->UIDGen()->FindObject(&TFurnArticle::ClassInfo));
      Width = Height = article && (article->Furniture || article->DatumMode != fdmNone) ? 128 : 256;
      ds->ViewAll(-1, false);
    }
    TBitmap bitmap(Width, Height);
    MakePreview(bitmap, true, SelectionOnly);
    const std::vector<uint8_t> png = EncodePng(bitmap.Image());
    Node->SetData(png.data(), png.size());
  } catch (...) {
    restore();
    throw;
  }
  restore();
}
