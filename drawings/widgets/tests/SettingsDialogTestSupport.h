// What the tests of the drawing-set settings dialogs share: the application and the
// settings object, a file dialog that answers from the test and records what it was
// asked, and a way to answer a modal dialog once it runs.
#pragma once

#include "drawings/widgets/tests/WindowTestSupport.h"
#include "settings/FileDialogKinds.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class TAnsweringFileDialogs : public IFileDialogRunner {
public:
  bool Run(TFileDialogRun& R) override
  {
    Runs.push_back(R);
    if (Answer.empty())
      return false;
    R.Files = {Answer};
    return true;
  }
  bool RunColor(TColor&) override { return false; }
  std::vector<TFileDialogRun> Runs;
  std::string Answer; // empty: the user cancels
};

class TSettingsDialogTest : public testing::Test {
protected:
  void SetUp() override
  {
    StartWindowTestApplication();
    Params = std::make_unique<TMvrParams>("", false);
    SetMvrParams(Params.get());
    ClearDialogProperties();
    PreviousRunner = SetFileDialogRunner(&Files);
  }
  void TearDown() override
  {
    SetFileDialogRunner(PreviousRunner);
    ClearDialogProperties();
    SetMvrParams(nullptr);
  }

  std::unique_ptr<TMvrParams> Params;
  TAnsweringFileDialogs Files;
  IFileDialogRunner* PreviousRunner = nullptr;
};

// Runs Answer on the first top-level window of class Form once the event loop of a
// modal dialog runs.
template <class Form>
void AnswerModal(std::function<void(Form&)> Answer)
{
  QTimer::singleShot(0, [Answer] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<Form*>(w); f && f->isVisible()) {
        Answer(*f);
        return;
      }
  });
}
