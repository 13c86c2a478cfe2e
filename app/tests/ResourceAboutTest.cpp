#include "app/FormAbout.h"
#include "app/MavorResource.h"
#include "app/tests/AppTestSupport.h"
#include "services/DialogAnswerer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>

namespace {

std::string ReadAll(TStream& Stream)
{
  std::string bytes(static_cast<size_t>(Stream.GetSize()), '\0');
  Stream.ReadBuffer(bytes.data(), Stream.GetSize());
  return bytes;
}

class ResourceTest : public ::testing::Test {
protected:
  void SetUp() override { TestApplication(); }
  TDialogAnswerer Answerer;
};

} // namespace

TEST_F(ResourceTest, StreamsComeFromTheLibraryByNameAndType)
{
  TResourceLibrary library(KD_TEST_RESOURCES, "/TestLibrary");
  auto side = library.GetStream("Side", "BOXES");
  ASSERT_TRUE(side);
  EXPECT_EQ("drawer side\n", ReadAll(*side));
  auto blob = library.GetStream("Blob", "TEXT");
  ASSERT_TRUE(blob);
  EXPECT_EQ(std::string("\x00\x01\x02" "binary\xff", 10), ReadAll(*blob));
  struct TCase {
    const char* Name;
    const char* Type;
  };
  for (const TCase& c : {TCase{"", "BOXES"}, TCase{"Side", "TEXT"}, TCase{"Missing", "BOXES"},
                         TCase{"../BOXES/Side", "TEXT"}, TCase{"Side", ""}})
    EXPECT_FALSE(library.GetStream(c.Name, c.Type)) << c.Name << " " << c.Type;
  EXPECT_TRUE(Answerer.Messages.empty());
}

TEST_F(ResourceTest, AMissingLibraryIsReportedOnceAndGivesNoStreams)
{
  TResourceLibrary library("/nonexistent/MavorResource.rcc", "/Missing");
  EXPECT_FALSE(library.GetStream("Side", "BOXES"));
  EXPECT_FALSE(library.GetStream("Side", "BOXES"));
  EXPECT_FALSE(library.Loaded());
  ASSERT_EQ(1u, Answerer.Messages.size());
  EXPECT_EQ("Библиотека MavorResource.rcc не найдена", Answerer.Messages[0].Text);
}

TEST_F(ResourceTest, AboutWindowShowsVersionDateAndLinks)
{
  std::string version, date;
  TFormAbout::Get_InfoSystem(version, date);
  EXPECT_EQ(KD_PROGRAM_VERSION, version);
  EXPECT_FALSE(date.empty());

  TFormAbout form;
  EXPECT_EQ("О программе", form.windowTitle().toStdString());
  EXPECT_EQ("Версия файла  " + version, form.LabelVersion()->text().toStdString());
  EXPECT_EQ("Дата  " + date, form.LabelDate()->text().toStdString());
  for (int i = 1; i <= 3; ++i) {
    auto* number = form.findChild<QLabel*>(QString("LabelProductNumber%1").arg(i));
    ASSERT_TRUE(number);
    EXPECT_TRUE(number->text().isEmpty());
  }
  auto* logo = form.findChild<QLabel*>("ImageLogo");
  ASSERT_TRUE(logo);
  EXPECT_FALSE(logo->pixmap().isNull());

  auto* web = form.findChild<THoverLinkLabel*>("LabelWeb");
  auto* mail = form.findChild<THoverLinkLabel*>("LabelMail");
  ASSERT_TRUE(web && mail);
  EXPECT_TRUE(web->Url().startsWith("https://"));
  EXPECT_TRUE(mail->Url().startsWith("mailto:"));
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QCoreApplication::sendEvent(mail, &enter);
  EXPECT_TRUE(mail->Label()->font().underline());
  EXPECT_EQ(QColor(Qt::blue), mail->Label()->palette().color(QPalette::WindowText));
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(mail, &leave);
  EXPECT_FALSE(mail->Label()->font().underline());
  EXPECT_EQ(QColor(Qt::black), mail->Label()->palette().color(QPalette::WindowText));

  auto* ok = form.findChild<QPushButton*>("ButtonOK");
  ASSERT_TRUE(ok);
  EXPECT_EQ("ОК", ok->text().toStdString());
  form.show();
  ok->click();
  EXPECT_EQ(QDialog::Accepted, form.result());
  EXPECT_TRUE(ProgramTitle().find(KD_PROGRAM_VERSION) != std::string::npos);
}
