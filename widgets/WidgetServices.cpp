/*
 * Connects the Qt window layer to the toolkit-independent services and to Qt's own localization.
 * InstallWidgetServices does its work on the first call only, while FollowLanguageInQt may be
 * called for each language change and leaves the translator's lifetime to the caller.
 */
#include "widgets/WidgetServices.h"

#include "services/Dialogs.h"
#include "services/Localization.h"
#include "widgets/ComponentTranslation.h"
#include "widgets/QtDialogUI.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>

void InstallWidgetServices()
{
  static bool installed = false;
  if (installed)
    return;
  installed = true;
  TLocalization::SetWindowsTranslator(&TranslateWindows);
  // Lives to the end of the process: the seam may be asked until then.
  static TQtDialogUI* const ui = new TQtDialogUI;
  // The present dialog seam is read by swapping in nullptr, then put back if there was one; ui is
  // used only when the slot was empty.
  IDialogUI* previous = TDialogs::SetUI(nullptr);
  TDialogs::SetUI(previous != nullptr ? previous : ui);
  // A title set earlier wins over Qt's application name.
  if (TDialogs::ApplicationTitle.empty())
    TDialogs::ApplicationTitle = FromQt(QCoreApplication::applicationName());
}

QWidget* MainFormWidget()
{
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(widget) != nullptr)
      return widget;
  return nullptr;
}

std::unique_ptr<QTranslator> FollowLanguageInQt(const std::string& Code)
{
  if (Code.empty())
    return nullptr;
  // The program's own codes that are not the standard ones.
  QString name = ToQt(Code);
  // Example: "ua" becomes "uk", so the locale is Ukrainian and the Ukrainian qtbase translation is
  // looked for.
  if (name == QLatin1String("ua"))
    name = QStringLiteral("uk");
  else if (name == QLatin1String("vm"))
    name = QStringLiteral("vi");
  const QLocale locale(name);
  QLocale::setDefault(locale);
  auto translator = std::make_unique<QTranslator>();
  // On failure the default locale has already changed: dates and numbers follow the new language
  // although nullptr is returned.
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return nullptr;
  // The application does not own the translator. QTranslator's destructor removes it again, so
  // dropping the returned pointer ends the translation.
  QCoreApplication::installTranslator(translator.get());
  return translator;
}
