/*
 * Renders the drawing into an off-screen picture, moves the part between two chosen world points
 * to its top-left corner and writes the result in the format the extension names. The points
 * become pixels before the editor's canvas is swapped for the picture. Encoding goes to memory
 * first, so a failing encoder leaves the target file untouched.
 */
#include "draft2d/widgets/ScreenImage.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/editor/FileNames.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/view/QImageCanvas.h"
#include "draft2d/view/ViewDraw.h"
#include "persistence/ReplaceFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>

#include <algorithm>
#include <cctype>
#include <cstring>

void SaveScreenImage(const std::string& FileName, TOblOkn& AOblOkn, int Width, int Height)
{
  TEditorContext& c = Editor();
  if (c.DialogActive)
    return;
  const std::string ext = LowerExt(FileName);
  const char* format = ext == ".bmp" ? "BMP" : (ext == ".jpg" || ext == ".jpeg") ? "JPEG" : nullptr;
  DrawRubberRect(c.KomPnt[1], c.KomPnt[2]);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  WorldToScreen(c.KomPnt[1].xp, c.KomPnt[1].yp, x1, y1);
  WorldToScreen(c.KomPnt[2].xp, c.KomPnt[2].yp, x2, y2);
  TQImageCanvas picture(std::max(1, Width), std::max(1, Height));
  {
    // The swap of the canvas is confined to this block, so the picture outlives its use as the
    // editor's canvas.
    TEditorGuard<IDraftCanvas*> canvas(&TEditorContext::CanvasTek, &picture);
    TNotDrawGuard draw(false);
    ClearPaintBox();
    AOblOkn.Draw_NotVsp(false);
  }
  picture.Flush();
  QImage image = picture.Image().convertToFormat(QImage::Format_RGB32);
  // The points may come in either order: x of 50 and 20 gives columns 20 to 50, both included, cut
  // to the picture.
  const QRect rect = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)))
                         .intersected(image.rect());
  if (!rect.isEmpty()) {
    // The part is a copy of its own, because the painter below writes into the same image.
    const QImage part = image.copy(rect);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, part);
  }
  if (!format)
    return;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format))
    throw EDraft2DError("the picture " + FileName + " could not be encoded");
  const int err = WriteFileReplacing(FileName, [&](std::FILE* f) {
    // A short write returns false and so counts as a failure.
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) == size_t(bytes.size());
  });
  if (err != 0)
    throw EDraft2DError("the picture " + FileName + " could not be written: " + std::strerror(err));
}
