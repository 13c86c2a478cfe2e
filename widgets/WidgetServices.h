// Plugs the window layer into the common services: language switches translate
// the open windows, and messages are shown as dialogs unless another dialog seam
// (a test answerer) is installed already. Idempotent; the translating bases call it.
#pragma once

class QWidget;

void InstallWidgetServices();

// The program's main window (the first top-level main window), or nullptr.
QWidget* MainFormWidget();
