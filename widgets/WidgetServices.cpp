#include "widgets/WidgetServices.h"

#include "services/Dialogs.h"
#include "services/Localization.h"
#include "widgets/ComponentTranslation.h"
#include "widgets/QtDialogUI.h"
#include "widgets/QtText.h"

#include <QApplication>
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
  IDialogUI* previous = TDialogs::SetUI(nullptr);
  TDialogs::SetUI(previous != nullptr ? previous : ui);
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
