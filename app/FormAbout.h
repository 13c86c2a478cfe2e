// The about window ("О программе") and the program's file version and build date as
// text for other parts of the system.
#pragma once

#include "widgets/Form.h"

#include <string>

class QLabel;

// Makes the program's pictures available (they live in this library).
void UseProgramResources();

// The program's title with its version, as the main window and the about window show it.
std::string ProgramTitle();

class THoverLinkLabel;

class TFormAbout : public TForm {
  Q_OBJECT
public:
  explicit TFormAbout(QWidget* parent = nullptr);

  static void ShowForm();
  static void Get_InfoSystem(std::string& Version, std::string& Date);

  QLabel* LabelVersion() const { return FVersion; }
  QLabel* LabelDate() const { return FDate; }

private:
  QLabel* FVersion;
  QLabel* FDate;
};

// A label that opens an address when clicked, blue and underlined under the mouse.
class THoverLinkLabel : public QWidget {
  Q_OBJECT
public:
  THoverLinkLabel(const QString& Text, const QString& Url, QWidget* parent = nullptr);
  QString Url() const { return FUrl; }
  QLabel* Label() const { return FLabel; }
  bool Hovered() const { return FHovered; }

signals:
  void Clicked(const QString& Url);

protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  void Style();
  QLabel* FLabel;
  QString FUrl;
  bool FHovered = false;
};
