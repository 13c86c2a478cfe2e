// The ray tracer's picture window.
#include "view3d/RenderForm.h"

#include "persistence/ReplaceFile.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "settings/FileDialogKinds.h"
#include "view3d/PictureFiles.h"
#include "view3d/PrintForm.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

// Both constants feed the constructor's size sums as well as the widgets, so a taller panel also
// makes the window taller.
constexpr int PanelHeight = 26;
constexpr int JpegQuality = 90;

QString Qs(const std::string& Text) { return QString::fromStdString(Text); }

// "##0.#": at most one decimal, none when it is 0.
QString PercentText(double Value)
{
  // Rounding to tenths comes before formatting: 12.34 gives "12.3", while 50.04 gives "50.0" and
  // is then cut to "50".
  QString text = QString::number(std::round(Value * 10) / 10, 'f', 1);
  if (text.endsWith(QStringLiteral(".0")))
    text.chop(2);
  return text;
}

}  // namespace

// Keeps no copy of the picture: each paint reads the form's bitmap directly, so after pixels
// change a repaint request is enough.
class TRenderForm::TPaintBox : public QWidget {
public:
  explicit TPaintBox(TRenderForm* Form) : QWidget(nullptr), FForm(Form)
  {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter p(this);
    if (FForm->FLock) {
      // Held for the whole drawing call, so rows are not written while they are copied. The mutex
      // is not recursive: a thread that already holds it must not cause an immediate paint.
      const std::lock_guard<std::mutex> lock(*FForm->FLock);
      p.drawImage(0, 0, FForm->FBitmap);
    } else {
      p.drawImage(0, 0, FForm->FBitmap);
    }
  }

private:
  TRenderForm* FForm;
};

// Sizes below 1 become 1, so the image has at least one pixel. FW and FH are declared before
// FBitmap and so are ready when it is built from them.
TRenderForm::TRenderForm(int W, int H, QWidget* Parent)
    : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint), FW(std::max(1, W)), FH(std::max(1, H)),
      FBitmap(FW, FH, QImage::Format_RGB888)
{
  // The checkerboard shows where nothing is traced yet.
  for (int y = 0; y < FH; ++y) {
    uchar* row = FBitmap.scanLine(y);
    for (int x = 0; x < FW; ++x) {
      // The pattern repeats every 20 pixels, in bands of 9 and 11: (0,0) is white, (9,0) grey and
      // (9,9) white again.
      const int px = x % 20, py = y % 20;
      const bool white = (px < 9 && py < 9) || (px >= 9 && py >= 9);
      std::memset(row + 3 * x, white ? 0xFF : 0xC0, 3);
    }
  }
  setWindowTitle(Qs(TranslateText("Тонирование")));
  // Progress builds each caption from this saved text, so percentages do not pile up in the title.
  FOriginalCaption = windowTitle();
  setMinimumSize(100, 100);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->setSpacing(0);
  FScrollBox = new QScrollArea(this);
  FScrollBox->setFrameShape(QFrame::NoFrame);
  FPaintBox = new TPaintBox(this);
  FPaintBox->setFixedSize(FW, FH);
  // The paint box was made without a parent; from here the scroll area owns it.
  FScrollBox->setWidget(FPaintBox);
  layout->addWidget(FScrollBox, 1);
  auto* panel = new QWidget(this);
  panel->setFixedHeight(PanelHeight);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  FProgressBar = new QProgressBar(panel);
  FProgressBar->setRange(0, 100);
  FProgressBar->setValue(0);
  row->addWidget(FProgressBar, 1);
  FBtnSave = new QToolButton(panel);
  FBtnSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  FBtnSave->setToolTip(Qs(TranslateText("Сохранить")));
  FBtnSave->setFixedSize(35, PanelHeight);
  row->addWidget(FBtnSave);
  FBtnPrint = new QToolButton(panel);
  FBtnPrint->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  FBtnPrint->setToolTip(Qs(TranslateText("Печать")));
  FBtnPrint->setFixedSize(35, PanelHeight);
  row->addWidget(FBtnPrint);
  layout->addWidget(panel);
  connect(FBtnSave, &QToolButton::clicked, this, [this] { BtnSaveClick(); });
  connect(FBtnPrint, &QToolButton::clicked, this, [this] { BtnPrintClick(); });
  // At most 3/4 of the screen, and never larger than the picture needs.
  const int fitW = FW + 2 * 5 + 4, fitH = FH + PanelHeight + 2 * 5 + 4;
  QSize screen(1366, 768);
  if (const QScreen* s = QGuiApplication::primaryScreen())
    screen = s->availableGeometry().size();
  resize(std::max(100, std::min(screen.width() * 3 / 4, fitW)), std::max(100, std::min(screen.height() * 3 / 4, fitH)));
  // The floor of 100 keeps the maximum from falling below the minimum size when the picture is
  // tiny.
  setMaximumSize(std::max(100, fitW), std::max(100, fitH));
  // Centring must follow the resize, because rect() has to hold the final size.
  if (const QScreen* s = QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - rect().center());
  Progress(0);
}

void TRenderForm::SetColor(int x, int y, TColor Color)
{
  if (x < 0 || y < 0 || x >= FW || y >= FH)
    return;
  // Turns the bottom-up y into a top-down image row: with a height of 480, y 0 is row 479. No lock
  // is taken here; a tracing thread must hold the one given to SetPixelsLock.
  uchar* p = FBitmap.scanLine(FH - y - 1) + 3 * x;
  p[0] = static_cast<uchar>(RedOf(Color));
  p[1] = static_cast<uchar>(GreenOf(Color));
  p[2] = static_cast<uchar>(BlueOf(Color));
}

TColor TRenderForm::GetColor(int x, int y) const
{
  // Outside the picture the result is 0, which does not differ from a black pixel.
  if (x < 0 || y < 0 || x >= FW || y >= FH)
    return 0;
  const uchar* p = FBitmap.constScanLine(FH - y - 1) + 3 * x;
  return RgbColor(p[0], p[1], p[2]);
}

void TRenderForm::Progress(double Value)
{
  const double v = std::clamp(Value, 0.0, 100.0);
  // The bar takes whole percents and the caption keeps a decimal: 33.36 shows as 33 and "33.4%".
  FProgressBar->setValue(static_cast<int>(std::lround(v)));
  setWindowTitle(FOriginalCaption + QStringLiteral(" - ") + PercentText(v) + QStringLiteral("%"));
}

void TRenderForm::UpdatePicture() { FPaintBox->update(); }

bool TRenderForm::SaveToFile(const std::string& FileName) const
{
  std::string ext = std::filesystem::path(FileName).extension().string();
  // The character goes in as unsigned because tolower is undefined for negative values, which
  // bytes of non-ASCII names may have.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::vector<uint8_t> bytes;
  if (ext == ".bmp")
    bytes = EncodeBmp(FBitmap);
  else if (ext == ".jpg" || ext == ".jpeg")
    bytes = EncodeJpeg(FBitmap, JpegQuality);
  else
    return false;
  // Encoding is complete before the file is opened. A short write makes the callback return false;
  // a nonzero result is read as an errno code below.
  const int rc = WriteFileReplacing(FileName, [&](std::FILE* File) {
    return std::fwrite(bytes.data(), 1, bytes.size(), File) == bytes.size();
  });
  if (rc != 0)
    throw EPictureFileError(
        TranslateFmt("Can not write the picture \"%s\": %s", TFormatArgs{FileName, std::string(std::strerror(rc))}));
  return true;
}

void TRenderForm::BtnSaveClick()
{
  try {
    TFileDialogRun run;
    run.DialogClass = TFileDialogRun::dcSave;
    run.Title = TranslateText("Сохранить");
    run.Filter = TranslateText("JPEG Image File (*.jpeg)|*.jpg|Bitmaps (*.bmp)|*.bmp");
    run.DefaultExt = "jpg";
    run.OverwritePrompt = true;
    if (!RunFileDialog(run))
      return;
    SaveToFile(run.Files.front());
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
  }
}

void TRenderForm::BtnPrintClick()
{
  try {
    TFormPrint::Print(FBitmap);
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
  }
}

void TRenderForm::closeEvent(QCloseEvent* Event)
{
  // While a trace runs, the window must survive closing because its bitmap is still being written.
  // Otherwise it deletes itself, so it must live on the heap.
  if (FRendering) {
    // The trace goes on and frees the window when it ends.
    FRendering = false;
  } else {
    setAttribute(Qt::WA_DeleteOnClose);
  }
  Event->accept();
}

void TRenderForm::keyReleaseEvent(QKeyEvent* Event)
{
  if (Event->key() == Qt::Key_Escape) {
    // Goes through closeEvent, so Escape during a trace behaves like the window's close button.
    close();
    return;
  }
  QWidget::keyReleaseEvent(Event);
}
