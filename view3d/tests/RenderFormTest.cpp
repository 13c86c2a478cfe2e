// The ray tracer's picture window without a trace: rows counted from the bottom, the
// checkerboard, the caption's percentage, saving by extension, and closing.
#include "view3d/RenderForm.h"

#include <QKeyEvent>
#include <QPointer>
#include <QProgressBar>
#include <QTemporaryDir>

#include "view3d/tests/WidgetApplication.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Checks the picture window with no ray tracer behind it: the tests draw pixels, report progress,
// save files and close the form directly. A Qt application must exist before a widget is built, so
// the suite setup ensures one before the first test runs. The closing test depends on the order of
// its steps, because the rendering flag decides whether a close hides the form or deletes it.
class RenderFormTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { EnsureWidgetApplication(); }
};

TEST_F(RenderFormTest, RowsCountFromTheBottomAndStartAsACheckerboard)
{
  TRenderForm form(40, 30);
  EXPECT_TRUE(form.windowFlags() & Qt::Tool);
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_LE(form.width(), 1366);
  EXPECT_LE(form.height(), 768);
  EXPECT_EQ(form.Bitmap().pixelColor(0, 0), QColor(Qt::white));
  EXPECT_EQ(form.Bitmap().pixelColor(9, 0), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(form.Bitmap().pixelColor(0, 9), QColor(0xC0, 0xC0, 0xC0));
  // Off the first square on both axes, the colour is white again, while 9 along a single axis
  // gives grey.
  EXPECT_EQ(form.Bitmap().pixelColor(12, 12), QColor(Qt::white));
  form.SetColor(3, 0, RgbColor(10, 20, 30));
  // Row 0 is the bottom one, so in a bitmap 30 high it lands on row 30 - 1 - 0 = 29.
  EXPECT_EQ(form.Bitmap().pixelColor(3, 29), QColor(10, 20, 30));
  EXPECT_EQ(form.GetColor(3, 0), RgbColor(10, 20, 30));
  form.Progress(42.46);
  EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral(" - 42.5%"))) << form.windowTitle().toStdString();
  // Values above 100 are capped, in the caption as well as in the bar.
  form.Progress(120);
  EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral(" - 100%")));
  EXPECT_EQ(form.ProgressBar()->value(), 100);
}

TEST_F(RenderFormTest, SavesByTheExtension)
{
  QTemporaryDir dir;
  TRenderForm form(16, 8);
  struct {
    const char* Name;
    bool Saved;
    const char* Magic;
  } cases[] = {{"a.bmp", true, "BM"},   {"b.jpg", true, "\xFF\xD8"}, {"c.jpeg", true, "\xFF\xD8"},
               {"d.JPG", true, "\xFF\xD8"}, {"e.png", false, ""},       {"f", false, ""}};
  for (const auto& c : cases) {
    const std::string file = dir.path().toStdString() + "/" + c.Name;
    EXPECT_EQ(form.SaveToFile(file), c.Saved) << c.Name;
    std::ifstream in(file, std::ios::binary);
    // A refused name, such as .png or one with no extension, must leave no file behind either.
    EXPECT_EQ(in.good(), c.Saved) << c.Name;
    if (c.Saved) {
      std::string head(2, '\0');
      in.read(head.data(), 2);
      EXPECT_EQ(head, c.Magic) << c.Name;
    }
  }
}

TEST_F(RenderFormTest, ClosingWhileRenderingOnlyHides)
{
  // QPointer turns null when the form is deleted, so the test can ask about a form that may be
  // gone.
  QPointer<TRenderForm> form = new TRenderForm(20, 20);
  form->SetRendering(true);
  form->show();
  form->close();
  QCoreApplication::processEvents();
  // Deferred deletes are delivered here explicitly; otherwise a deletion still pending would go
  // unnoticed and the next check would prove nothing.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(form.isNull());
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->Rendering());
  // Closed again once the trace is over, it goes.
  form->show();
  QKeyEvent esc(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(form.data(), &esc);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
}

}  // namespace
