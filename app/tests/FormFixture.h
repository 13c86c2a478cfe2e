// A fixture for tests of the main form: the application first, and no window or program
// settings left from another test, before or after.
#pragma once

#include "app/FormKandrivel.h"
#include "app/tests/AppTestSupport.h"
#include "settings/SettingsFolders.h"

#include <QAction>
#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

class TFormFixture : public TWithApplication, public ::testing::Test {
protected:
  void SetUp() override { RemoveSettingsFiles(); }
  void TearDown() override { RemoveSettingsFiles(); }
  static void RemoveSettingsFiles()
  {
    QFile::remove(QString::fromStdString(SettingsFolder() + FormSettingsFileName));
    QFile::remove(QString::fromStdString(SettingsFolder() + "Settings.xml"));
  }
  // Triggers the form's action of that object name, as its menu item or key would.
  static void Act(QWidget& Form, const char* Name)
  {
    QAction* action = Form.findChild<QAction*>(Name);
    ASSERT_NE(action, nullptr) << Name;
    action->trigger();
  }
};
