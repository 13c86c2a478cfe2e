// The program's main window and the splash shown while it is being made. For now the
// main window holds only its menus; the box library editor takes its place.
#pragma once

#include <QMainWindow>
#include <QWidget>

#include <string>
#include <vector>

class TFrmKandrivel : public QMainWindow {
  Q_OBJECT
public:
  explicit TFrmKandrivel(QWidget* parent = nullptr);

  // A later start of the program reached this one: come to the front (restored when
  // minimised). Its arguments are kept but not acted on.
  void Wake(const std::vector<std::string>& Files);
  const std::vector<std::string>& ForwardedFiles() const { return FForwarded; }

private:
  std::vector<std::string> FForwarded;
};

class TFormSplash : public QWidget {
  Q_OBJECT
public:
  explicit TFormSplash(QWidget* parent = nullptr);
};

// The exception that reaches the event loop is shown and the program goes on.
#include <QApplication>
class TKandrivelApplication : public QApplication {
  Q_OBJECT
public:
  TKandrivelApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// The whole run of the program: libraries, instance check, splash, main window, loop.
int RunKandrivel(int argc, char** argv);
