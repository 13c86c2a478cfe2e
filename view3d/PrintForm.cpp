// The picture print form and its page layout.
#include "view3d/PrintForm.h"

#include "services/Dialogs.h"
#include "services/Localization.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// fromStdString reads the bytes as UTF-8.
QString Qs(const std::string& Text) { return QString::fromStdString(Text); }
QString Tr(const char* Text) { return Qs(TranslateText(Text)); }

// Rounded half to even, as the page layout has always rounded.
int RoundEven(double Value) { return static_cast<int>(std::nearbyint(Value)); }

// The provider used while no other is installed; it asks Qt for the system's printers.
class TSystemPrinters : public IPrinterProvider {
public:
  std::vector<std::string> PrinterNames() override
  {
    std::vector<std::string> names;
    for (const QString& n : QPrinterInfo::availablePrinterNames())
      names.push_back(n.toStdString());
    return names;
  }
  std::string DefaultPrinter() override { return QPrinterInfo::defaultPrinterName().toStdString(); }
  std::unique_ptr<QPrinter> CreatePrinter(const std::string& Name) override
  {
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setPrinterName(Qs(Name));
    return p;
  }
};

// Null selects the system printers. The pointer is not owned, so an installed provider must live
// until it is replaced.
IPrinterProvider* InstalledPrinters = nullptr;
TFormPrint::TModalRunner ModalRunner;

// A small picture of three lines of text aligned left, centred or right.
QIcon AlignIcon(TCaptionAlign Align)
{
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::black);
  const int widths[4] = {12, 8, 12, 6};
  for (int i = 0; i < 4; ++i) {
    const int w = widths[i];
    // The strokes stay within columns 2 to 13 of the 16-pixel icon: one 8 wide starts at 2 for
    // left, 6 for right and 4 for centred.
    const int x = Align == caLeft ? 2 : Align == caRight ? 14 - w : (16 - w) / 2;
    p.drawLine(x, 3 + 3 * i, x + w - 1, 3 + 3 * i);
  }
  return QIcon(pm);
}

}  // namespace

TPdfPrinterProvider::TPdfPrinterProvider(std::string FileName, int Resolution)
    : FFileName(std::move(FileName)), FResolution(Resolution)
{
}

// The printer name is ignored, as output goes to the one file. Full page mode makes the printer's
// width and height cover the whole sheet, so the form's margins count from the paper's edge.
std::unique_ptr<QPrinter> TPdfPrinterProvider::CreatePrinter(const std::string&)
{
  auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
  p->setOutputFormat(QPrinter::PdfFormat);
  p->setOutputFileName(Qs(FFileName));
  p->setResolution(FResolution);
  p->setPageSize(QPageSize(QPageSize::A4));
  p->setFullPage(true);
  return p;
}

IPrinterProvider& Printers()
{
  static TSystemPrinters system;
  return InstalledPrinters ? *InstalledPrinters : system;
}

// Returns the provider installed before, or null, so that a caller can put it back later.
IPrinterProvider* SetPrinterProvider(IPrinterProvider* Provider)
{
  IPrinterProvider* previous = InstalledPrinters;
  InstalledPrinters = Provider;
  return previous;
}

// One instance for the whole run; Print fills the form from it and writes the form's values back.
TPrintSettings& PrintSettings()
{
  static TPrintSettings settings;
  return settings;
}

// Works in device pixels: first the box inside the margins, then a caption band cut from its
// bottom, then the picture fitted into the rest. Text is measured only through LineHeight, so no
// painter is needed.
TPageLayout LayoutPage(const TPageInput& In, const TLineHeight& LineHeight)
{
  TPageLayout out;
  const double k = In.PixPerMM;
  // Margins are rounded one by one: at 4 pixels per mm, 10 mm margins on an 840 x 1188 page give a
  // box from 40, 40 to 800, 1148.
  TPageRect r{RoundEven(In.Margin.Left * k), RoundEven(In.Margin.Top * k), In.Width - RoundEven(In.Margin.Right * k),
              In.Height - RoundEven(In.Margin.Bottom * k)};
  // Margins that cross, or a scale that is not finite, return the layout still marked Empty, and
  // DrawPage then draws nothing.
  if (!std::isfinite(k) || r.Left > r.Right || r.Top > r.Bottom)
    return out;
  out.Empty = false;
  bool text = false;
  for (const QString& line : In.Lines)
    text = text || !line.isEmpty();
  if (In.Caption && text) {
    // F is the font's pixel size plus one, and DrawPage takes the one off again. At 4 pixels per
    // mm the default is 7 * 4 + 1 = 29. The user's height is multiplied by k too, so that preview
    // and print keep the same proportions.
    out.F = In.UserFont ? RoundEven(std::abs(In.UserFontHeight) * k) + 1 : RoundEven(7 * k) + 1;
    const int textBottom = r.Bottom - out.F;
    int lines = 0;
    for (const QString& line : In.Lines)
      lines += LineHeight(line + QStringLiteral(" "), out.F);
    // With the box from 40 to 1148 and F = 29, textBottom is 1119. Three lines of 33 put the
    // picture's bottom at 1020 and make the band 99 high. Forty such lines would put it at -201,
    // so it is held at (1119 + 40) / 2 = 579 and the band gets 540.
    r.Bottom = textBottom - lines;
    // The picture keeps at least the upper half of the room above the band.
    if ((textBottom + r.Top) / 2 > r.Bottom)
      r.Bottom = (textBottom + r.Top) / 2;
    out.BandHeight = textBottom - r.Bottom;
  }
  out.R = r;
  // The smaller ratio lets the picture fit both ways without distortion: 1520 x 980 in a room of
  // 760 x 980 gets min(0.5, 1.0) = 0.5. The lower bound of 1 avoids a division by zero for an
  // empty picture.
  const double scale = std::min(static_cast<double>(r.Width()) / std::max(1, In.PictureWidth),
                                static_cast<double>(r.Height()) / std::max(1, In.PictureHeight));
  const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  const int hw = RoundEven(In.PictureWidth * scale * 0.5), hh = RoundEven(In.PictureHeight * scale * 0.5);
  // Half sizes are rounded and laid off both ways from the centre, so the picture stays
  // symmetrical. A scaled width of 5 has a half of 2.5, which rounds to 2, and the result spans 4.
  out.D = {cx - hw, cy - hh, cx + hw, cy + hh};
  return out;
}

// ---- the form ----

class TFormPrint::TPreview : public QWidget {
public:
  explicit TPreview(TFormPrint* Form, QWidget* Parent) : QWidget(Parent), FForm(Form)
  {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter p(this);
    FForm->PaintPreview(p);
  }

private:
  // The form owns this widget through its parent chain, so the plain pointer stays valid while
  // painting.
  TFormPrint* FForm;
};

namespace {

// The memo checks the caption box when the user enters it.
class TCaptionMemo : public QPlainTextEdit {
public:
  using QPlainTextEdit::QPlainTextEdit;
  // May be left empty; it runs after the base class has handled the focus change.
  std::function<void()> OnEnter;

protected:
  void focusInEvent(QFocusEvent* Event) override
  {
    QPlainTextEdit::focusInEvent(Event);
    if (OnEnter)
      OnEnter();
  }
};

}  // namespace

// Bitmap is kept as a pointer and must outlive the form. Without printers the constructor throws
// before it builds any widget.
TFormPrint::TFormPrint(const QImage* Bitmap, QWidget* Parent) : QDialog(Parent), FBitmap(Bitmap)
{
  IPrinterProvider& printers = Printers();
  const std::vector<std::string> names = printers.PrinterNames();
  if (names.empty())
    throw EPrinterError(TranslateText("There are no available printers"));
  setWindowTitle(Tr("Печать"));
  setMinimumSize(640, 480);
  setWindowState(Qt::WindowMaximized);
  FFont = QFont(QStringLiteral("Arial"));
  // Only the starting value for the font dialog and the settings; DrawPage uses FFont once
  // FFontChange is set.
  FFont.setPixelSize(9);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(10, 10, 10, 10);
  auto* top = new QHBoxLayout;
  outer->addLayout(top, 1);

  auto* params = new QGroupBox(Tr("Параметры"), this);
  params->setFixedWidth(300);
  auto* pl = new QVBoxLayout(params);
  pl->addWidget(new QLabel(Tr("Ориентация"), params));
  auto* orient = new QHBoxLayout;
  FPortrait = new QToolButton(params);
  FPortrait->setText(Tr("Книжная"));
  FPortrait->setCheckable(true);
  FPortrait->setChecked(true);
  FLandscape = new QToolButton(params);
  FLandscape->setText(Tr("Альбомная"));
  FLandscape->setCheckable(true);
  // The group is exclusive by default, so pressing one orientation releases the other.
  auto* orientGroup = new QButtonGroup(this);
  orientGroup->addButton(FPortrait);
  orientGroup->addButton(FLandscape);
  orient->addWidget(FPortrait);
  orient->addWidget(FLandscape);
  orient->addStretch();
  pl->addLayout(orient);
  pl->addWidget(new QLabel(Tr("Принтер"), params));
  FPrinters = new QComboBox(params);
  pl->addWidget(FPrinters);
  FProperties = new QPushButton(Tr("Свойства"), params);
  pl->addWidget(FProperties);
  FCaption = new QCheckBox(Tr("Подпись"), params);
  pl->addWidget(FCaption);
  auto* tools = new QHBoxLayout;
  FLeftAlign = new QToolButton(params);
  FCenterAlign = new QToolButton(params);
  FRightAlign = new QToolButton(params);
  auto* alignGroup = new QButtonGroup(this);
  const TCaptionAlign aligns[3] = {caLeft, caCenter, caRight};
  QToolButton* alignButtons[3] = {FLeftAlign, FCenterAlign, FRightAlign};
  for (int i = 0; i < 3; ++i) {
    alignButtons[i]->setCheckable(true);
    alignButtons[i]->setIcon(AlignIcon(aligns[i]));
    alignGroup->addButton(alignButtons[i]);
    tools->addWidget(alignButtons[i]);
  }
  FCenterAlign->setChecked(true);
  FFontButton = new QPushButton(Tr("Шрифт"), params);
  tools->addWidget(FFontButton);
  tools->addStretch();
  pl->addLayout(tools);
  auto* memo = new TCaptionMemo(params);
  // setChecked does not emit clicked, so CaptionClicked has to be called by hand. An already
  // checked box is left alone.
  memo->OnEnter = [this] {
    if (!FCaption->isChecked()) {
      FCaption->setChecked(true);
      CaptionClicked();
    }
  };
  FMemo = memo;
  FMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  pl->addWidget(FMemo, 1);
  top->addWidget(params);

  FPreviewGroup = new QGroupBox(Tr("Просмотр"), this);
  FPaintBox = new TPreview(this, FPreviewGroup);
  // Takes the member pointers by reference and fills them. The edits are created after FPaintBox
  // under the same parent and therefore lie above it; PlaceMarginEdits positions them. The value
  // is set before connecting, because FTimerUpdate does not exist yet.
  auto makeEdit = [this](QSpinBox*& Edit, QLabel*& Label) {
    Edit = new QSpinBox(FPreviewGroup);
    Edit->setRange(0, 99);
    Edit->setValue(10);
    Label = new QLabel(Tr("мм"), FPreviewGroup);
    connect(Edit, &QSpinBox::valueChanged, this, [this] { DelayedRepaint(); });
  };
  makeEdit(FLeft, FLmLeft);
  makeEdit(FRight, FLmRight);
  makeEdit(FTop, FLmTop);
  makeEdit(FBottom, FLmBottom);
  top->addWidget(FPreviewGroup, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  auto* print = new QPushButton(Tr("Печать"), this);
  print->setDefault(true);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  bottom->addWidget(print);
  bottom->addWidget(cancel);
  outer->addLayout(bottom);

  // The timer repeats by nature, and its handler stops it, so each burst of changes ends in one
  // repaint.
  FTimerUpdate = new QTimer(this);
  FTimerUpdate->setInterval(1000);
  connect(FTimerUpdate, &QTimer::timeout, this, [this] {
    FPaintBox->update();
    FTimerUpdate->stop();
  });

  // If the default printer is missing from the list, the first entry is selected.
  const std::string current = printers.DefaultPrinter();
  int index = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    FPrinters->addItem(Qs(names[i]));
    if (names[i] == current)
      index = static_cast<int>(i);
  }
  FPrinters->setCurrentIndex(index);
  // The combo box is not connected yet, so the printer is created explicitly. This must come
  // before FollowPrinterOrientation, which reads FPrinter.
  SelectPrinter(index);
  CaptionClicked();
  FollowPrinterOrientation();

  connect(FPrinters, &QComboBox::currentIndexChanged, this, [this](int i) { SelectPrinter(i); });
  // The page setup dialog changes FPrinter itself, so the orientation buttons are brought into
  // line afterwards.
  connect(FProperties, &QPushButton::clicked, this, [this] {
    QPageSetupDialog dlg(FPrinter.get(), this);
    dlg.exec();
    FollowPrinterOrientation();
    FPaintBox->update();
  });
  // clicked answers the user only; the setChecked calls in FollowPrinterOrientation do not lead
  // back here.
  connect(FPortrait, &QToolButton::clicked, this, [this] {
    FPrinter->setPageOrientation(QPageLayout::Portrait);
    FPaintBox->update();
  });
  connect(FLandscape, &QToolButton::clicked, this, [this] {
    FPrinter->setPageOrientation(QPageLayout::Landscape);
    FPaintBox->update();
  });
  connect(FCaption, &QCheckBox::clicked, this, [this] { CaptionClicked(); });
  connect(FMemo, &QPlainTextEdit::textChanged, this, [this] { DelayedRepaint(); });
  // Changing the alignment toggles two buttons, one off and one on; the shared timer merges both
  // into one repaint.
  for (QToolButton* b : alignButtons)
    connect(b, &QToolButton::toggled, this, [this] { DelayedRepaint(); });
  connect(FFontButton, &QPushButton::clicked, this, [this] {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, FFont, this);
    if (ok)
      ApplyFont(font);
  });
  // When printing throws, accept is skipped: the message appears and the form stays open for
  // another try.
  connect(print, &QPushButton::clicked, this, [this] {
    try {
      PrintPage();
      accept();
    } catch (const std::exception& e) {
      TDialogs::ErrBox(e.what());
    }
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFormPrint::~TFormPrint() = default;

TFormPrint::TModalRunner TFormPrint::SetModalRunner(TModalRunner Runner)
{
  TModalRunner previous = std::move(ModalRunner);
  ModalRunner = std::move(Runner);
  return previous;
}

// Runs the form to its end, through ModalRunner if one is set. The settings are read back whatever
// the outcome, so margins and font survive a cancelled dialog too.
void TFormPrint::Print(const QImage& Bitmap)
{
  TFormPrint form(&Bitmap);
  form.ApplySettings(PrintSettings());
  if (ModalRunner)
    ModalRunner(form);
  else
    form.exec();
  form.GetSettings(PrintSettings());
}

void TFormPrint::ApplySettings(const TPrintSettings& Settings)
{
  FLeft->setValue(Settings.Margin.Left);
  FRight->setValue(Settings.Margin.Right);
  FTop->setValue(Settings.Margin.Top);
  FBottom->setValue(Settings.Margin.Bottom);
  FFont = Settings.Font;
}

void TFormPrint::GetSettings(TPrintSettings& Settings) const
{
  Settings.Margin = {FLeft->value(), FTop->value(), FRight->value(), FBottom->value()};
  Settings.Font = FFont;
}

// Gives caNone when no button is down, in which case DrawPage reserves the band but writes no
// text.
TCaptionAlign TFormPrint::Alignment() const
{
  if (FLeftAlign->isChecked())
    return caLeft;
  if (FRightAlign->isChecked())
    return caRight;
  if (FCenterAlign->isChecked())
    return caCenter;
  return caNone;
}

void TFormPrint::SetAlignment(TCaptionAlign Value)
{
  QToolButton* buttons[3] = {FLeftAlign, FCenterAlign, FRightAlign};
  if (Value == caNone) {
    // Only a program can leave all three up.
    for (QToolButton* b : buttons)
      if (b->group())
        b->group()->setExclusive(false);
    // An exclusive group would not let its checked button be released, so exclusivity has to be
    // off before this loop.
    for (QToolButton* b : buttons)
      b->setChecked(false);
    return;
  }
  // Relies on caLeft, caCenter and caRight being consecutive, in the order of the array.
  buttons[Value - caLeft]->setChecked(true);
}

void TFormPrint::ApplyFont(const QFont& Font)
{
  FFont = Font;
  // Until this is set, DrawPage uses Arial at the default height and ignores FFont.
  FFontChange = true;
  FPaintBox->update();
}

void TFormPrint::SelectPrinter(int Index)
{
  if (Index < 0)
    return;
  // Replaces the previous QPrinter, and page settings made on that object go with it. A negative
  // index, meaning no selection, keeps the current printer.
  FPrinter = Printers().CreatePrinter(FPrinters->itemText(Index).toStdString());
}

void TFormPrint::FollowPrinterOrientation()
{
  const bool landscape = FPrinter->pageLayout().orientation() == QPageLayout::Landscape;
  (landscape ? FLandscape : FPortrait)->setChecked(true);
}

void TFormPrint::CaptionClicked()
{
  QPalette pal = FMemo->palette();
  pal.setColor(QPalette::Base, palette().color(FCaption->isChecked() ? QPalette::Window : QPalette::Button));
  FMemo->setPalette(pal);
  // Repaints at once, unlike the edits of text and margins, which wait for the timer.
  FPaintBox->update();
}

// Starting a running timer restarts it, so the preview follows one second after the last change,
// not the first.
void TFormPrint::DelayedRepaint() { FTimerUpdate->start(); }

// Draws the page for both preview and printer; the two differ in size, PixPerMM and the range
// check, so the preview shows the printed layout. The returned layout tells the caller what was
// placed where.
TPageLayout TFormPrint::DrawPage(QPainter& Canvas, int Width, double PixPerMM, int Height, bool Printing)
{
  TPageInput in;
  in.Width = Width;
  in.Height = Height;
  in.PixPerMM = PixPerMM;
  in.Margin = {FLeft->value(), FTop->value(), FRight->value(), FBottom->value()};
  in.PictureWidth = FBitmap->width();
  in.PictureHeight = FBitmap->height();
  for (const QString& line : FMemo->toPlainText().split(QLatin1Char('\n')))
    in.Lines.push_back(line);
  // Splitting an empty text still yields one empty line, which is dropped here.
  if (FMemo->toPlainText().isEmpty())
    in.Lines.clear();
  in.Caption = FCaption->isChecked();
  in.UserFont = FFontChange;
  // pixelSize is -1 for a font set in points, so the size is converted at 96 dots per inch: 12
  // points give 16 pixels.
  in.UserFontHeight = FFont.pixelSize() > 0 ? FFont.pixelSize() : RoundEven(FFont.pointSizeF() * 96 / 72);
  QFont font = FFontChange ? FFont : QFont(QStringLiteral("Arial"));
  // Undoes the one that LayoutPage added to F. setPixelSize needs a positive size, hence the lower
  // bound.
  auto fontOf = [&](int F) {
    QFont f = font;
    f.setPixelSize(std::max(1, F - 1));
    return f;
  };
  QPaintDevice* device = Canvas.device();
  // Measuring against the target device makes the band height match the font as it will be drawn
  // there. The height is the same for each line, whatever its text.
  auto lineHeight = [&](const QString&, int F) { return QFontMetrics(fontOf(F), device).height(); };
  const TPageLayout page = LayoutPage(in, lineHeight);
  if (page.Empty)
    return page;
  const TPageRect& d = page.D;
  if (Printing) {
    // Checked before anything is drawn, so PrintPage can abort the job; the preview skips the
    // check.
    auto out = [](int v) { return v < 0 || v > 65535; };
    if (out(d.Left) || out(d.Top) || out(d.Width()) || out(d.Height()))
      throw EPrinterError(
          TranslateFmt("The picture's place on the page (%d, %d, %d x %d) lies outside 0..65535 printer pixels",
                       TFormatArgs{d.Left, d.Top, d.Width(), d.Height()}));
  }
  Canvas.drawImage(QRect(d.Left, d.Top, d.Width(), d.Height()), *FBitmap);
  if (page.BandHeight <= 0)
    return page;
  const QFont f = fontOf(page.F);
  Canvas.setFont(f);
  const QFontMetrics fm(f, device);
  int maxW = 0;
  for (const QString& line : in.Lines)
    maxW = std::max(maxW, fm.horizontalAdvance(line));
  const int bottomMargin = RoundEven(in.Margin.Bottom * PixPerMM);
  // Centres the band between the picture and the bottom margin, but starts at least half a line
  // below the picture. With the picture ending at 800, a page of 1188, a margin of 40 and a band
  // of 99, y is (800 + 1148 - 99) / 2 = 924, leaving 124 above and 125 below.
  int y = std::max(d.Bottom + fm.height() / 2, (d.Bottom + Height - bottomMargin - page.BandHeight) / 2);
  // x0 to x1 is the widest line centred in the margin box; shorter lines are centred on the same
  // middle.
  const int x0 = (page.R.Left + page.R.Right - maxW) / 2, x1 = x0 + maxW;
  const TCaptionAlign align = Alignment();
  Canvas.setPen(Qt::black);
  for (const QString& line : in.Lines) {
    const int w = fm.horizontalAdvance(line);
    int x = 0;
    bool write = true;
    switch (align) {
    case caLeft: x = page.R.Left; break;
    case caRight: x = page.R.Right - w; break;
    case caCenter: x = (x0 + x1 - w) / 2; break;
    case caNone: write = false; break;
    }
    if (write)
      Canvas.drawText(QRect(x, y, w + 1, fm.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
    // Blank lines move y on as well, so the spacing of the memo is kept.
    y += fm.height();
  }
  return page;
}

void TFormPrint::PrintPage()
{
  // A newly selected printer comes with an orientation of its own, so the state of the buttons is
  // applied before painting begins.
  FPrinter->setPageOrientation(FPortrait->isChecked() ? QPageLayout::Portrait : QPageLayout::Landscape);
  QPainter painter;
  if (!painter.begin(FPrinter.get()))
    throw EPrinterError(
        TranslateFmt("Can not start printing on \"%s\"", TFormatArgs{FPrinter->printerName().toStdString()}));
  try {
    // Dots per inch over 25.4 give pixels per mm: 600 dpi is about 23.6.
    const double k = FPrinter->logicalDpiY() / 25.4;
    DrawPage(painter, FPrinter->width(), k, FPrinter->height(), true);
  } catch (...) {
    // Aborting comes before end, because ending the painter first would complete the job with a
    // partial page.
    FPrinter->abort();
    painter.end();
    throw;
  }
  painter.end();
}

void TFormPrint::PaintPreview(QPainter& Painter)
{
  Painter.fillRect(FPaintBox->rect(), palette().color(QPalette::Button));
  // The page may use the room between the left edit's label and the right edit, less 10 pixels;
  // the height is taken likewise. PlaceMarginEdits must have placed them first.
  const int availW = FRight->x() - (FLmLeft->x() + FLmLeft->width()) - 10;
  const int availH = FBottom->y() - (FTop->y() + FTop->height()) - 10;
  const int pageW = FPrinter->width(), pageH = FPrinter->height();
  if (availW <= 0 || availH <= 0 || pageW <= 0 || pageH <= 0)
    return;
  // A page of 4960 x 7016 in a room of 500 x 700 gets min(0.1008, 0.0998), so it is shown 495 x
  // 700.
  const double scale = std::min(static_cast<double>(availW) / pageW, static_cast<double>(availH) / pageH);
  const int w = std::max(1, RoundEven(pageW * scale)), h = std::max(1, RoundEven(pageH * scale));
  QImage page(w, h, QImage::Format_RGB888);
  page.fill(Qt::white);
  {
    // The inner scope ends this painter before the finished image is drawn on the widget.
    QPainter p(&page);
    // Pixels per mm shrink by the same scale: 600 dpi at 0.0998 is about 2.36, so a 10 mm margin
    // takes 24 pixels.
    DrawPage(p, w, FPrinter->logicalDpiY() / 25.4 * scale, h, false);
  }
  Painter.drawImage((FPaintBox->width() - w) / 2, (FPaintBox->height() - h) / 2, page);
}

void TFormPrint::resizeEvent(QResizeEvent* Event)
{
  QDialog::resizeEvent(Event);
  PlaceMarginEdits();
}

// Places the paint box and the margin edits by hand, as no layout manages them. Sizes are adjusted
// first because the positions depend on them, and the repaint comes last because PaintPreview
// reads the new positions.
void TFormPrint::PlaceMarginEdits()
{
  const QRect area = FPreviewGroup->contentsRect();
  FPaintBox->setGeometry(area);
  const QRect box = FPaintBox->geometry();
  for (QSpinBox* e : {FLeft, FRight, FTop, FBottom})
    e->adjustSize();
  for (QLabel* l : {FLmLeft, FLmRight, FLmTop, FLmBottom})
    l->adjustSize();
  FTop->move((FPreviewGroup->width() - FTop->width()) / 2, box.top() + 3);
  FBottom->move(FTop->x(), box.bottom() - 3 - FBottom->height());
  FLeft->move(box.left() + 3, box.top() + (box.height() - FLeft->height()) / 2);
  // Leaves room for the unit label, which the loop below puts to the right of each edit.
  FRight->move(box.right() - FRight->width() - 3 - FLmRight->width(), FLeft->y());
  const std::pair<QSpinBox*, QLabel*> pairs[4] = {
      {FLeft, FLmLeft}, {FRight, FLmRight}, {FTop, FLmTop}, {FBottom, FLmBottom}};
  for (const auto& [edit, label] : pairs)
    label->move(edit->x() + edit->width(), edit->y() + (edit->height() - label->height()) / 2);
  FPaintBox->update();
}
