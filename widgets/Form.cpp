/*
 * Translates a window or frame at most once on its own account: from AfterConstruction(), or on
 * the Polish event that Qt sends before the first show if the constructor did not call it.
 */
#include "widgets/Form.h"

#include "services/Localization.h"
#include "widgets/ComponentTranslation.h"
#include "widgets/WidgetServices.h"

#include <QEvent>

namespace {

void FinishConstruction(QWidget* widget, TTranslatable* translatable, bool& constructed)
{
  if (constructed)
    return;
  // Set even when no language is chosen, so a later Polish does not translate the window after
  // all.
  constructed = true;
  if (TLocalization::CurrentLanguage().empty())
    return;
  TranslateComponent(widget);
  translatable->GTTranslate();
}

} // namespace

TForm::TForm(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
  InstallWidgetServices();
}

void TForm::AfterConstruction()
{
  FinishConstruction(this, this, FConstructed);
}

bool TForm::event(QEvent* event)
{
  if (event->type() == QEvent::Polish)
    AfterConstruction();
  return QDialog::event(event);
}

TFrame::TFrame(QWidget* parent) : QFrame(parent)
{
  InstallWidgetServices();
}

void TFrame::AfterConstruction()
{
  FinishConstruction(this, this, FConstructed);
}

bool TFrame::event(QEvent* event)
{
  if (event->type() == QEvent::Polish)
    AfterConstruction();
  return QFrame::event(event);
}
