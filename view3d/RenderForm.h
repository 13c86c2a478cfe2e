// The picture window of the ray tracer: a tool window, always on top, that shows the
// picture while it is traced (a checkerboard where nothing is traced yet), with a
// progress bar and buttons to save the picture (JPEG or bitmap) and to print it.
// Closing it while the trace runs only hides it; the trace frees it when it ends.
#pragma once

#include "platform/Color.h"

#include <QImage>
#include <QWidget>

#include <mutex>
#include <string>

class QProgressBar;
class QScrollArea;
class QToolButton;

class TRenderForm : public QWidget {
public:
  // A picture of W x H pixels; the window fits it within 3/4 of the screen.
  TRenderForm(int W, int H, QWidget* Parent = nullptr);

  // Row 0 is the bottom row of the picture; red in the colour's low byte.
  void SetColor(int x, int y, TColor Color);
  TColor GetColor(int x, int y) const;
  // 0..100: the bar and the caption's percentage.
  void Progress(double Value);
  // A trace still writes into the picture (cleared when the user closes the window
  // meanwhile).
  bool Rendering() const { return FRendering; }
  void SetRendering(bool Value) { FRendering = Value; }
  // Guards the picture's rows while a trace writes them (null: nobody writes).
  void SetPixelsLock(std::mutex* Lock) { FLock = Lock; }
  // Repaints the picture.
  void UpdatePicture();
  const QImage& Bitmap() const { return FBitmap; }
  int PictureWidth() const { return FW; }
  int PictureHeight() const { return FH; }
  QToolButton* SaveButton() const { return FBtnSave; }
  QToolButton* PrintButton() const { return FBtnPrint; }
  QProgressBar* ProgressBar() const { return FProgressBar; }

  // ".bmp" writes a bitmap, ".jpg" and ".jpeg" a JPEG, any other extension nothing
  // (false). EPictureFileError when the file cannot be written.
  bool SaveToFile(const std::string& FileName) const;
  // The save dialog, then SaveToFile; errors are shown to the user.
  void BtnSaveClick();
  // The print form with the picture.
  void BtnPrintClick();

protected:
  void closeEvent(QCloseEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;

private:
  class TPaintBox;

  int FW, FH;
  QImage FBitmap;
  QString FOriginalCaption;
  bool FRendering = false;
  std::mutex* FLock = nullptr;
  QScrollArea* FScrollBox;
  TPaintBox* FPaintBox;
  QProgressBar* FProgressBar;
  QToolButton* FBtnSave;
  QToolButton* FBtnPrint;
};
