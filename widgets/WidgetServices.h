// Plugs the window layer into the common services: language switches translate
// the open windows, and messages are shown as dialogs unless another dialog seam
// (a test answerer) is installed already. Idempotent; the translating bases call it.
#pragma once

class QWidget;

void InstallWidgetServices();

// The program's main window (the first top-level main window), or nullptr.
QWidget* MainFormWidget();

#include <QTranslator>

#include <memory>
#include <string>

// Qt's own texts (its standard buttons and dialogs) and its dates and numbers in the
// interface language Code (the program's codes: "ru", "en", "ua", ...): the locale
// becomes Qt's default, and the translator, when Qt ships one for the language, is
// installed into the application for as long as the caller keeps it; nullptr when there
// is none.
std::unique_ptr<QTranslator> FollowLanguageInQt(const std::string& Code);
