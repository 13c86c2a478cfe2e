// The picture print form: the page layout on A4 at 600 dpi, the caption band, margins
// that survive a cancel, no printers, a page printed to PDF, and a picture place that
// no printer can take.
#include "view3d/PrintForm.h"

#include <QCheckBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include "view3d/tests/WidgetApplication.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Each test runs against a provider that prints to a PDF in its own temporary directory. The
// provider, the modal runner and the print settings outlive a test, so SetUp and TearDown put them
// back.
class PrintFormTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { EnsureWidgetApplication(); }

  void SetUp() override
  {
    ASSERT_TRUE(FDir.isValid());
    FPdf = (FDir.path() + "/page.pdf").toStdString();
    FProvider = std::make_unique<TPdfPrinterProvider>(FPdf);
    FPrevious = SetPrinterProvider(FProvider.get());
    FPicture = QImage(1000, 500, QImage::Format_RGB888);
    FPicture.fill(QColor(20, 120, 220));
    PrintSettings() = TPrintSettings();
  }

  void TearDown() override
  {
    SetPrinterProvider(FPrevious);
    // A runner may hold references to locals of the test body, as in the cancel test, so it must
    // not stay installed after the test.
    TFormPrint::SetModalRunner(nullptr);
    PrintSettings() = TPrintSettings();
  }

  QTemporaryDir FDir;
  std::string FPdf;
  std::unique_ptr<TPdfPrinterProvider> FProvider;
  IPrinterProvider* FPrevious = nullptr;
  QImage FPicture;
};

// An A4 page is 210 x 297 mm, which at 600 / 25.4 pixels per mm gives 4960 x 7016. The margins
// keep their defaults.
TPageInput A4(int Lines = 0, bool Caption = false)
{
  TPageInput in;
  in.Width = 4960;
  in.Height = 7016;
  in.PixPerMM = 600 / 25.4;
  in.PictureWidth = 1000;
  in.PictureHeight = 500;
  for (int i = 0; i < Lines; ++i)
    in.Lines.push_back(QStringLiteral("Line %1").arg(i));
  in.Caption = Caption;
  return in;
}

// Every caption line is 150 high whatever its text or width, so band heights can be worked out by
// hand without fonts.
int FixedLine(const QString&, int) { return 150; }

TEST_F(PrintFormTest, A4At600DpiWithMarginsOf10)
{
  const TPageInput in = A4();
  EXPECT_NEAR(in.PixPerMM, 23.62, 0.005);
  const TPageLayout p = LayoutPage(in, FixedLine);
  ASSERT_FALSE(p.Empty);
  // 10 mm is 236.2 pixels, cut to 236; the far sides are 4960 - 236 = 4724 and 7016 - 236 = 6780.
  EXPECT_EQ(p.R.Left, 236);
  EXPECT_EQ(p.R.Top, 236);
  EXPECT_EQ(p.R.Right, 4724);
  EXPECT_EQ(p.R.Bottom, 6780);
  // The width is the limit: 4488 wide at 2:1 needs a height of 2244, well within the 6544
  // available, and the picture is centred both ways.
  EXPECT_EQ(p.D.Width(), 4488);
  EXPECT_EQ(p.D.Height(), 2244);
  EXPECT_EQ((p.D.Left + p.D.Right) / 2, (236 + 4724) / 2);
  EXPECT_EQ((p.D.Top + p.D.Bottom) / 2, (236 + 6780) / 2);
  EXPECT_EQ(p.BandHeight, 0);
}

TEST_F(PrintFormTest, CaptionBands)
{
  struct {
    const char* Name;
    int Lines;
    bool Caption;
    int F, Bottom, Band;
  } cases[] = {
      // One line: the band of one line above a free strip of F at the bottom margin.
      {"one line", 1, true, 166, 6780 - 166 - 150, 150},
      // Too many lines: the picture keeps the upper half above the band.
      {"long", 100, true, 166, (6780 - 166 + 236) / 2, 6780 - 166 - (6780 - 166 + 236) / 2},
      {"unchecked", 3, false, 0, 6780, 0},
      {"checked without text", 0, true, 0, 6780, 0},
  };
  for (const auto& c : cases) {
    const TPageLayout p = LayoutPage(A4(c.Lines, c.Caption), FixedLine);
    EXPECT_EQ(p.F, c.F) << c.Name;
    EXPECT_EQ(p.R.Bottom, c.Bottom) << c.Name;
    EXPECT_EQ(p.BandHeight, c.Band) << c.Name;
    EXPECT_LE(p.D.Bottom, p.R.Bottom + 1) << c.Name;
  }
}

TEST_F(PrintFormTest, MarginsWithoutRoomLeaveThePageEmpty)
{
  TPageInput in = A4();
  // The side margins take 120 mm, or 1200 pixels at 10 per mm, on a page only 1000 wide.
  in.Margin = {60, 10, 60, 10};
  in.Width = 1000;
  in.PixPerMM = 10;
  EXPECT_TRUE(LayoutPage(in, FixedLine).Empty);
}

TEST_F(PrintFormTest, NoPrinterIsAClearError)
{
  struct TNone : IPrinterProvider {
    std::vector<std::string> PrinterNames() override { return {}; }
    std::string DefaultPrinter() override { return {}; }
    std::unique_ptr<QPrinter> CreatePrinter(const std::string&) override { return nullptr; }
  } none;
  SetPrinterProvider(&none);
  // A try block rather than EXPECT_THROW, because the message is checked too.
  try {
    TFormPrint::Print(FPicture);
    FAIL() << "no error";
  } catch (const EPrinterError& e) {
    EXPECT_STREQ(e.what(), "There are no available printers");
  }
}

TEST_F(PrintFormTest, MarginsChangedThenCancelledStartTheNextPrint)
{
  TFormPrint::SetModalRunner([](TFormPrint& Form) {
    EXPECT_EQ(Form.MarginLeft()->value(), 10);
    Form.MarginLeft()->setValue(25);
    Form.MarginBottom()->setValue(3);
    Form.reject();
    return 0;
  });
  TFormPrint::Print(FPicture);
  int left = 0, bottom = 0;
  // The second form only reports its starting values, which must be those left by the rejected
  // one.
  TFormPrint::SetModalRunner([&](TFormPrint& Form) {
    left = Form.MarginLeft()->value();
    bottom = Form.MarginBottom()->value();
    return 0;
  });
  TFormPrint::Print(FPicture);
  EXPECT_EQ(left, 25);
  EXPECT_EQ(bottom, 3);
  // The directory is new for this test, so a file here could only come from one of the two calls.
  EXPECT_FALSE(std::ifstream(FPdf).good()) << "nothing printed";
}

TEST_F(PrintFormTest, APagePrintedToPdf)
{
  TFormPrint form(&FPicture);
  form.CaptionBox()->setChecked(true);
  form.Memo()->setPlainText(QStringLiteral("Kitchen\nView from the door"));
  form.PrintPage();
  std::ifstream f(FPdf, std::ios::binary);
  ASSERT_TRUE(f.good());
  std::string head(5, '\0');
  f.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  f.seekg(0, std::ios::end);
  EXPECT_GT(f.tellg(), 2000);
}

TEST_F(PrintFormTest, ThePictureIsDrawnIntoItsPlace)
{
  TFormPrint form(&FPicture);
  // The same A4 page at a tenth of the resolution: a 10 mm margin is about 24 pixels, so (5, 5)
  // lies in the margin.
  QImage page(496, 702, QImage::Format_RGB888);
  page.fill(Qt::white);
  QPainter p(&page);
  const TPageLayout l = form.DrawPage(p, 496, 600 / 25.4 / 10, 702, false);
  p.end();
  ASSERT_FALSE(l.Empty);
  EXPECT_EQ(page.pixelColor((l.D.Left + l.D.Right) / 2, (l.D.Top + l.D.Bottom) / 2), QColor(20, 120, 220));
  EXPECT_EQ(page.pixelColor(l.D.Left - 3, l.D.Top - 3), QColor(Qt::white));
  EXPECT_EQ(page.pixelColor(5, 5), QColor(Qt::white));
}

TEST_F(PrintFormTest, APlaceOutsideThePrinterRangeDrawsNothing)
{
  TFormPrint form(&FPicture);
  // Without margins the 2:1 picture fills the page width, so the sizes passed below are the size
  // of its place.
  form.MarginLeft()->setValue(0);
  form.MarginTop()->setValue(0);
  form.MarginRight()->setValue(0);
  form.MarginBottom()->setValue(0);
  QImage page(64, 64, QImage::Format_RGB888);
  page.fill(Qt::white);
  QPainter p(&page);
  EXPECT_THROW(form.DrawPage(p, 200000, 1, 200000, true), EPrinterError);
  // Within range the same call draws.
  EXPECT_NO_THROW(form.DrawPage(p, 60000, 1, 30000, true));
  p.end();
  EXPECT_EQ(page.pixelColor(10, 10), QColor(20, 120, 220));
  // A fresh white page, since the first is now painted; it shows that the error comes before any
  // drawing.
  QImage page2(64, 64, QImage::Format_RGB888);
  page2.fill(Qt::white);
  QPainter p2(&page2);
  EXPECT_THROW(form.DrawPage(p2, 70000, 1, 35000, true), EPrinterError);
  p2.end();
  EXPECT_EQ(page2.pixelColor(10, 10), QColor(Qt::white));
}

}  // namespace
