/*
 * Shows a modal window with the program's version, date and two links, and supplies the title text
 * for other windows. The constructor registers the resources, fills the labels from translated
 * texts and Get_InfoSystem, and hands a clicked link's address to the desktop to open.
 * THoverLinkLabel keeps one flag, FHovered, which the enter and leave events set and Style turns
 * into colour and underline.
 */
#include "app/FormAbout.h"

#include "services/Localization.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#ifndef KD_PROGRAM_VERSION
#error "KD_PROGRAM_VERSION comes from the build"
#endif

// Q_INIT_RESOURCE has to stand in a function outside any namespace, so this one is static and not
// in the anonymous namespace below.
static void InitProgramResources()
{
  Q_INIT_RESOURCE(app);
}

void UseProgramResources()
{
  // The comma expression runs the registration when the static is first reached; later calls find
  // it done.
  static const bool done = (InitProgramResources(), true);
  (void)done;
}

namespace {

QString ToQ(const std::string& Text)
{
  return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

} // namespace

std::string ProgramTitle()
{
  return TranslateText("Мастер ящиков") + " " + KD_PROGRAM_VERSION;
}

void TFormAbout::Get_InfoSystem(std::string& Version, std::string& Date)
{
  Version = KD_PROGRAM_VERSION;
  Date.clear();
  // The date is that of the last change to the executable file, written in the short form of the
  // default locale. The application object must exist to give the path; if the file is not found,
  // Date stays empty.
  const QFileInfo program(QCoreApplication::applicationFilePath());
  if (program.exists())
    Date = QLocale().toString(program.lastModified().date(), QLocale::ShortFormat).toStdString();
}

TFormAbout::TFormAbout(QWidget* parent) : TForm(parent)
{
  // Must come before the logo is loaded below: a pixmap from resources that are not registered
  // would be empty.
  UseProgramResources();
  setObjectName("TFormAbout");
  setWindowTitle(ToQ(TranslateText("О программе")));
  auto* layout = new QVBoxLayout(this);
  auto* logo = new QLabel(this);
  logo->setObjectName("ImageLogo");
  logo->setPixmap(QPixmap(":/IMAGELOGO_2.png"));
  layout->addWidget(logo);

  std::string version, date;
  Get_InfoSystem(version, date);
  FVersion = new QLabel(ToQ(TranslateText("Версия файла") + "  " + version), this);
  FVersion->setObjectName("LabelVersion");
  FDate = new QLabel(ToQ(TranslateText("Дата") + "  " + date), this);
  FDate->setObjectName("LabelDate");
  layout->addWidget(FVersion);
  layout->addWidget(FDate);
  for (int i = 1; i <= 3; ++i) {
    auto* number = new QLabel(this);
    number->setObjectName(QString("LabelProductNumber%1").arg(i));
    number->clear();
    layout->addWidget(number);
  }
  auto* maker1 = new QLabel(ToQ(TranslateText("Кандривел — проектирование мебели")), this);
  maker1->setObjectName("LabelMaker1");
  auto* maker2 = new QLabel(ToQ(TranslateText("Мастер ящиков для библиотек мебели")), this);
  maker2->setObjectName("LabelMaker2");
  layout->addWidget(maker1);
  layout->addWidget(maker2);
  auto* web = new THoverLinkLabel("www.kandrivel.example", "https://www.kandrivel.example", this);
  web->setObjectName("LabelWeb");
  auto* mail = new THoverLinkLabel("info@kandrivel.example", "mailto:info@kandrivel.example", this);
  mail->setObjectName("LabelMail");
  for (THoverLinkLabel* link : {web, mail}) {
    connect(link, &THoverLinkLabel::Clicked, this, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    layout->addWidget(link);
  }
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(ToQ(TranslateText("ОК")), QDialogButtonBox::AcceptRole);
  ok->setObjectName("ButtonOK");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  // The window takes the size its contents ask for and the user cannot resize it, so longer
  // translated texts still fit.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  AfterConstruction();
}

void TFormAbout::ShowForm()
{
  TFormAbout form;
  form.exec();
}

THoverLinkLabel::THoverLinkLabel(const QString& Text, const QString& Url, QWidget* parent)
    : QWidget(parent), FLabel(new QLabel(Text, this)), FUrl(Url)
{
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FLabel);
  setCursor(Qt::PointingHandCursor);
  Style();
}

void THoverLinkLabel::Style()
{
  // Works from FHovered alone, so it serves the first display as well as both mouse events.
  QFont font = FLabel->font();
  font.setUnderline(FHovered);
  FLabel->setFont(font);
  QPalette palette = FLabel->palette();
  palette.setColor(QPalette::WindowText, FHovered ? Qt::blue : Qt::black);
  FLabel->setPalette(palette);
}

void THoverLinkLabel::enterEvent(QEnterEvent* event)
{
  FHovered = true;
  Style();
  QWidget::enterEvent(event);
}

void THoverLinkLabel::leaveEvent(QEvent* event)
{
  FHovered = false;
  Style();
  QWidget::leaveEvent(event);
}

void THoverLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
  // The widget that took the press also gets the release, so moving off the label before letting
  // go is no click. The position is in the widget's own coordinates, as rect() is.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit Clicked(FUrl);
  QWidget::mouseReleaseEvent(event);
}
