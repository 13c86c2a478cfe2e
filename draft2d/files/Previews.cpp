/*
 * Draws documents, element lists and files into recorded pictures and fits such pictures into
 * bitmaps. The routes meet in DrawOblOknToWMF: a contour becomes a list, a list becomes a
 * temporary document, and a file is read into the document of an own editor. That function sets up
 * the scale and window of yet another own editor and draws through a TQPictureCanvas. The bitmap
 * functions then replay the recording, scaled and centred.
 */
#include "draft2d/files/Previews.h"

#include "draft2d/elements/DerivedShapes.h"
#include "draft2d/elements/ElemContours.h"
#include "draft2d/files/FurnitureRecords.h"
#include "draft2d/files/OwnEditor.h"
#include "draft2d/files/PictureCanvas.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/view/ViewDraw.h"
#include "platform/Exception.h"

#include <QPainter>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace {

std::string LowerExtension(const std::string& FileName)
{
  std::string e = std::filesystem::path(FileName).extension().string();
  // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values,
  // which it does not accept.
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return e;
}

// Reads the file into the own editor's document; false when it cannot be read.
bool ReadPreviewDocument(const std::string& FileName, const std::string& Ext, TOwnEditor& Own)
{
  TOblOkn& doc = Own.NewDocument();
  try {
    if (Ext == ".ldw") {
      return TRWFiles::ReadLDWForPicture(Own.Context, FileName, doc);
    }
    if (Ext == ".bmp" || Ext == ".jpg") {
      QImage image;
      if (!image.load(QString::fromStdString(FileName)) || image.isNull())
        return false;
      AddRastr(*doc.Items(1)->Items(1), Pnt{0, 0}, TRasterPicture::FromImage(image), 1, 1);
      return true;
    }
    double mm = 1;
    if (!TRWFiles::ReadFrgFromFileMstb(Own.Context, FileName, *doc.Items(1)->Items(1), mm))
      return false;
    // The reader only returns the fragment's scale, so the view that holds the elements is given
    // it here, before anything is drawn.
    doc.Items(1)->MstbW = mm;
    Own.Context.Drafting.MstbTek = mm;
    return true;
  } catch (const Exception&) {
    // A file that cannot be opened, or a sheet cut inside a record.
    return false;
  }
}

TColor BackgroundColour()
{
  const TEditorContext* c = CurrentEditor();
  return c ? c->DrawSettings.ColorFon : TDrawSettings{}.ColorFon;
}

QColor ToQColor(TColor C)
{
  return QColor(RedOf(C), GreenOf(C), BlueOf(C));
}

} // namespace

void DrawOblOknToWMF(TOblOkn& AOblOkn, QPicture& MetaFile)
{
  TOwnEditor own;
  TEditorContext& c = own.Context;
  own.Model.OknTek = &AOblOkn;
  own.Model.WidTek = AOblOkn.TekView();
  AOblOkn.TekView()->FillOblSloi();
  c.Drafting.MstbTek = 1;
  c.Mm2Tek = 2;
  bool es = false;
  Pnt p1, p2;
  AOblOkn.Gabarit(es, p1, p2);
  MetaFile = QPicture();
  // The cleared picture has an empty bounding box, which FitPreviewPicture answers with false.
  if (!es)
    return;
  const double w = p2.xp - p1.xp;
  const double h = p2.yp - p1.yp;
  // The shorter side keeps the proportions: extents of 400 by 100 give 2000 by 500 units, and 100
  // by 400 give 500 by 2000.
  const int width = w >= h ? PreviewLongSide : int(std::lround(PreviewLongSide * (w / h)));
  const int height = w >= h ? int(std::lround(PreviewLongSide * (h / w))) : PreviewLongSide;
  c.ScreenMmX1 = 0;
  c.ScreenMmY1 = 0;
  c.ScreenMmX2 = width / c.PixPerMmX;
  c.ScreenMmY2 = height / c.PixPerMmY;
  c.PaintBottom = height;
  c.KFokno = FitScale(w, h);
  // Half of the spare width goes to each side: a window 120 wide around a drawing 100 wide starts
  // 10 to the left of p1.
  c.Xokno = p1.xp - (c.ScreenMmX2 / c.KFokno - w) / 2;
  c.Yokno = p1.yp - (c.ScreenMmY2 / c.KFokno - h) / 2;
  c.UpdateWorldWindow();
  TQPictureCanvas canvas(MetaFile, width, height);
  c.CanvasTek = &canvas;
  c.DrawSettings.WidthTolst = 0;
  c.DrawSettings.WidthTonk = 0;
  // Panel blocks are drawn as the furniture of drawings builds them, told their owners.
  if (const auto& relink = FurnitureReaders().RelinkPanels)
    relink(AOblOkn);
  // Left visible afterwards: every caller draws a document of its own making.
  for (int v = 1; v < AOblOkn.Count(); ++v) {
    // Counting from 1 leaves view 0, and layer 0 of each view, as they are.
    TOblWid& view = *AOblOkn.Items(v);
    for (int l = 1; l < view.Count(); ++l)
      if (view.Items(l)->SostS == 3)
        view.Items(l)->SostS = 2;
  }
  ShowAllOknDraw(&AOblOkn);
  canvas.Finish();
}

void DrawOblBuferToWMF(const TOblBufer& AOblBufer, QPicture& MetaFile)
{
  TOwnEditor own;
  own.Document = std::make_unique<TOblOkn>("Temp", 1.0);
  own.Model.OknTek = own.Document.get();
  own.Model.WidTek = own.Document->TekView();
  own.Document->TekView()->FillOblSloi();
  // The list is copied into the temporary document, so the caller's elements are not touched by
  // the drawing.
  own.Document->TekBufer()->CopyObl(AOblBufer);
  DrawOblOknToWMF(*own.Document, MetaFile);
}

void DrawContourToWMF(const T2DElemList& AContour, QPicture& MetaFile)
{
  TOwnEditor own;
  TOblBufer list(ScratchLayerNumber);
  {
    // The guard covers only the building of the list and is gone before the drawing starts.
    TNotDrawGuard quiet;
    AddT2DElemList(list, AContour, 1, ColorNotSet);
  }
  DrawOblBuferToWMF(list, MetaFile);
}

bool GetFilePreviewWMF(const std::string& FileName, QPicture& MetaFile, std::shared_ptr<const TDraftServices> Services)
{
  const std::string ext = LowerExtension(FileName);
  if (ext != ".ldw" && ext != ".frw" && ext != ".bmp" && ext != ".jpg")
    return false;
  // This editor is still current while the document is drawn, so the editor made inside
  // DrawOblOknToWMF takes its services from it.
  TOwnEditor own(std::move(Services));
  if (!ReadPreviewDocument(FileName, ext, own))
    return false;
  DrawOblOknToWMF(*own.Document, MetaFile);
  return true;
}

bool GetFilePreviewBMP(const std::string& FileName, QImage& Bitmap, std::shared_ptr<const TDraftServices> Services)
{
  // Filled before the file is read, so that a failure leaves plain background.
  if (!Bitmap.isNull())
    Bitmap.fill(ToQColor(BackgroundColour()));
  QPicture picture;
  if (!GetFilePreviewWMF(FileName, picture, std::move(Services)))
    return false;
  return FitPreviewPicture(picture, Bitmap);
}

bool FitPreviewPicture(const QPicture& Picture, QImage& Bitmap)
{
  const QColor background = ToQColor(BackgroundColour());
  if (!Bitmap.isNull())
    Bitmap.fill(background);
  const QPicture& picture = Picture;
  const QRect box = picture.boundingRect();
  const int mw = box.width(), mh = box.height();
  if (mw <= 0 || mh <= 0)
    return false;
  if (Bitmap.width() == 0 || Bitmap.height() == 0) {
    Bitmap = QImage(mw, mh, QImage::Format_RGB32);
    Bitmap.fill(background);
    QPainter p(&Bitmap);
    p.drawPicture(0, 0, picture);
    return false;
  }
  const int bw = Bitmap.width(), bh = Bitmap.height();
  int w, h;
  // The tighter direction sets the scale: a picture of 2000 by 1000 in a bitmap of 300 by 300
  // becomes 300 by 150 and starts 75 down.
  if (double(bw) / mw > double(bh) / mh) {
    h = bh;
    w = int(std::lround(double(mw) * bh / mh));
  } else {
    w = bw;
    h = int(std::lround(double(mh) * bw / mw));
  }
  {
    // The block ends the painter before setPixelColor writes to the same image.
    QPainter p(&Bitmap);
    p.translate((bw - w) / 2, (bh - h) / 2);
    p.scale(double(w) / mw, double(h) / mh);
    p.drawPicture(0, 0, picture);
  }
  Bitmap.setPixelColor(0, 0, background);
  return true;
}
