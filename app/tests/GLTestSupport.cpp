#include "app/tests/GLTestSupport.h"

#include <QCoreApplication>
#include <QThread>

bool WaitFor(const std::function<bool()>& Done)
{
  for (int i = 0; i < 3000 && !Done(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  QCoreApplication::processEvents();
  return Done();
}

bool TQueuedFileDialogs::Run(TFileDialogRun& Run)
{
  ++Runs;
  if (Answers.empty())
    return false;
  Run.Files = {Answers.front()};
  Answers.pop_front();
  return true;
}
