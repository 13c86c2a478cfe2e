// A test of the program's start-up pieces on settings of its own in a scratch folder;
// the main form's files it leaves behind go with it.
#pragma once

#include "app/FormKandrivel.h"
#include "app/tests/AppTestSupport.h"
#include "settings/MvrParams.h"
#include "settings/SettingsFolders.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

class TProgramSettingsTest : public TWithApplication, public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    FPrevious = SetMvrParams(&Settings);
  }
  void TearDown() override
  {
    SetMvrParams(FPrevious);
    QFile::remove(QString::fromStdString(TFrmKandrivel::FormSettingsFile()));
    QFile::remove(QString::fromStdString(SettingsFolder() + "ActionData.xml"));
  }

  QTemporaryDir Dir;
  TMvrParams Settings{Dir.filePath("Settings.xml").toStdString(), false};
  TMvrParams* FPrevious = nullptr;
};
