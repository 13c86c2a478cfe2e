// The program's run: the splash shown while the main window is being made, the
// application object that keeps exceptions inside the event loop, and what main() does.
#pragma once

#include "app/FormKandrivel.h"

#include <QApplication>
#include <QImage>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTimer;

// Stays on top while the main window is made; any other window that opens meanwhile
// (an error about the file to open, a question) closes it, so that nothing waits for
// an answer behind it.
class TFormSplash : public QWidget {
  Q_OBJECT
public:
  explicit TFormSplash(QWidget* parent = nullptr);

  // Shows the window and returns once it has been painted on the screen (or after a
  // second when the window system never exposes it): the slow work that follows keeps
  // the event loop from painting it later.
  void ShowPainted();
  // Whether the window was painted since it was shown.
  bool Painted() const { return FPainted; }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;

private:
  bool FPainted = false;
};

// The main window made by Make behind the splash, which is shown and painted first
// unless ShowSplash is false, and gone once Make has returned or raised.
std::unique_ptr<TFrmKandrivel> MakeBehindSplash(bool ShowSplash,
                                                const std::function<std::unique_ptr<TFrmKandrivel>()>& Make);

// The exception that reaches the event loop is shown and the program goes on.
class TKandrivelApplication : public QApplication {
  Q_OBJECT
public:
  TKandrivelApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Delivers the posted window messages from the Qt loop, every few milliseconds, for
// as long as Owner lives.
QTimer* StartMessagePump(QObject* Owner);

// The picture of a model file for the open dialog's preview: its stored thumbnail
// fitted into Size; false when it has none.
bool ModelThumbnailPicture(const std::string& FileName, QImage& Picture, QSize Size);

// The whole run of the program: libraries, instance check, splash, main window, loop.
int RunKandrivel(int argc, char** argv);
