// Prints a single picture on a page, scaled to fit the margins without distortion and
// optionally captioned underneath with several lines. The user chooses printer and its
// properties, orientation, margins in mm and the caption's text, font and alignment; a
// page preview follows each change. Margins and font sit in one settings object that
// lasts as long as the program, so the next print starts from the previous values whether
// or not the last one was cancelled. Tests swap the printer provider for one that only
// offers a PDF printer.
#pragma once

#include "platform/Exception.h"

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QPrinter>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class QToolButton;

KD_DECLARE_EXCEPTION(EPrinterError, Exception);

// The printers a print may go to.
class IPrinterProvider {
public:
  virtual ~IPrinterProvider() = default;
  virtual std::vector<std::string> PrinterNames() = 0;
  // The current printer's name; empty when there is none.
  virtual std::string DefaultPrinter() = 0;
  // A printer set up for Name, in high resolution.
  virtual std::unique_ptr<QPrinter> CreatePrinter(const std::string& Name) = 0;
};

// One printer that writes a PDF file.
class TPdfPrinterProvider : public IPrinterProvider {
public:
  TPdfPrinterProvider(std::string FileName, int Resolution = 600);
  std::vector<std::string> PrinterNames() override { return {"PDF"}; }
  std::string DefaultPrinter() override { return "PDF"; }
  std::unique_ptr<QPrinter> CreatePrinter(const std::string& Name) override;

private:
  std::string FFileName;
  int FResolution;
};

// The installed printers (none installed: an empty list), or the one a test installs.
IPrinterProvider& Printers();
// Installs Provider (null: the system's again); returns the one before.
IPrinterProvider* SetPrinterProvider(IPrinterProvider* Provider);

struct TPrintMargins {
  int Left = 10, Top = 10, Right = 10, Bottom = 10;
};

struct TPrintSettings {
  QFont Font{QStringLiteral("Arial"), 7};
  // Millimetres.
  TPrintMargins Margin;
};
// The program's one instance (main thread only).
TPrintSettings& PrintSettings();

struct TPageRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

enum TCaptionAlign : uint8_t { caNone, caLeft, caCenter, caRight };

// What a page holds and where, in device pixels.
struct TPageLayout {
  // The margins leave no room: nothing is drawn.
  bool Empty = true;
  // The margin rectangle, above the caption band.
  TPageRect R;
  // The picture's place.
  TPageRect D;
  // The caption's font height (0 without a caption) and its band.
  int F = 0;
  int BandHeight = 0;
};

// Everything the page layout depends on but the text measures.
struct TPageInput {
  int Width = 0, Height = 0;
  double PixPerMM = 1;
  TPrintMargins Margin;
  int PictureWidth = 1, PictureHeight = 1;
  std::vector<QString> Lines;
  bool Caption = false;
  // With the user's font: its height (screen pixels taken as millimetres).
  bool UserFont = false;
  int UserFontHeight = 9;
};

// The height of one caption line in the font of height F - 1.
using TLineHeight = std::function<int(const QString& Line, int F)>;
TPageLayout LayoutPage(const TPageInput& In, const TLineHeight& LineHeight);

class TFormPrint : public QDialog {
public:
  // EPrinterError "There are no available printers" without printers. Bitmap must
  // outlive the form.
  explicit TFormPrint(const QImage* Bitmap, QWidget* Parent = nullptr);
  ~TFormPrint() override;

  // Opens the form for the picture with the stored settings and stores them back
  // whatever the user chose.
  static void Print(const QImage& Bitmap);
  // Shows the form (tests install one that works the form and answers).
  using TModalRunner = std::function<int(TFormPrint& Form)>;
  static TModalRunner SetModalRunner(TModalRunner Runner);

  void ApplySettings(const TPrintSettings& Settings);
  void GetSettings(TPrintSettings& Settings) const;
  // Lays out and draws the page on a device of Width x Height pixels. Printing: an EPrinterError
  // when the picture's place lies outside 0..65535, before anything is drawn.
  TPageLayout DrawPage(QPainter& Canvas, int Width, double PixPerMM, int Height, bool Printing);
  // The "Печать" button: the page goes to the chosen printer.
  void PrintPage();

  QPrinter* Printer() const { return FPrinter.get(); }
  QComboBox* PrinterList() const { return FPrinters; }
  QSpinBox* MarginLeft() const { return FLeft; }
  QSpinBox* MarginTop() const { return FTop; }
  QSpinBox* MarginRight() const { return FRight; }
  QSpinBox* MarginBottom() const { return FBottom; }
  QCheckBox* CaptionBox() const { return FCaption; }
  QPlainTextEdit* Memo() const { return FMemo; }
  QToolButton* PortraitButton() const { return FPortrait; }
  QToolButton* LandscapeButton() const { return FLandscape; }
  TCaptionAlign Alignment() const;
  void SetAlignment(TCaptionAlign Value);
  const QFont& CaptionFont() const { return FFont; }
  bool FontChanged() const { return FFontChange; }
  // The user applied a font.
  void ApplyFont(const QFont& Font);

protected:
  void resizeEvent(QResizeEvent* Event) override;

private:
  class TPreview;
  void SelectPrinter(int Index);
  void FollowPrinterOrientation();
  void CaptionClicked();
  void PaintPreview(QPainter& Painter);
  void PlaceMarginEdits();
  void DelayedRepaint();

  const QImage* FBitmap;
  bool FFontChange = false;
  QFont FFont;
  std::unique_ptr<QPrinter> FPrinter;
  QComboBox* FPrinters;
  QToolButton *FPortrait, *FLandscape;
  QPushButton* FProperties;
  QCheckBox* FCaption;
  QToolButton *FLeftAlign, *FCenterAlign, *FRightAlign;
  QPushButton* FFontButton;
  QPlainTextEdit* FMemo;
  QGroupBox* FPreviewGroup;
  TPreview* FPaintBox;
  QSpinBox *FLeft, *FRight, *FTop, *FBottom;
  QLabel *FLmLeft, *FLmRight, *FLmTop, *FLmBottom;
  QTimer* FTimerUpdate;
};
