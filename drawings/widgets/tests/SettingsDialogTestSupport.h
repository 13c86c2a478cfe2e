// What the tests of the drawing-set settings dialogs share: the application and the
// settings object, a file dialog that answers from the test and records what it was
// asked, and a way to answer a modal dialog once it runs.
#pragma once

#include "drawings/widgets/tests/WindowTestSupport.h"
#include "settings/tests/AnsweringFileDialogs.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <pugixml.hpp>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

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

// What an object writes of itself, for comparing it before and after.
template <class T>
std::string SavedXml(const T& Object)
{
  pugi::xml_document doc;
  Object.SaveTo(doc.append_child("Saved"));
  std::ostringstream out;
  doc.save(out);
  return out.str();
}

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
