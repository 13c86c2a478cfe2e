#include "widgets/FileDialogs.h"

#include "widgets/PaintBoxWMF.h"

#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>

TEST(QtFileDialogsTest, FiltersBecomeQtNameFilters)
{
  EXPECT_EQ(QtNameFilters("Модели (*.b3d,*.f3d)|*.b3d; *.f3d|Все файлы (*.*)|*.*"),
            (QStringList{"Модели (*.b3d,*.f3d) (*.b3d *.f3d)", "Все файлы (*.*) (*.*)"}));
  EXPECT_EQ(QtNameFilters("Проекты (*.bprj)|*.bprj;"), (QStringList{"Проекты (*.bprj) (*.bprj)"}));
}

TEST(QtFileDialogsTest, SaveDialogKeepsTheDefaultExtensionOfTheChosenType)
{
  TFileDialogRun Run;
  Run.DialogClass = TFileDialogRun::dcSave;
  Run.Filter = "Модели (*.b3d)|*.b3d|Фрагменты (*.fr3d)|*.fr3d;*.frw|Фурнитура (*.f3d)|*.f3d";
  Run.FilterIndex = 2;
  Run.DefaultExt = DefaultExtOfFilter(Run.Filter, 2);
  Run.OverwritePrompt = true;
  TExtSaveDialog Dialog;
  Dialog.setOption(QFileDialog::DontUseNativeDialog);
  Dialog.Filter = Run.Filter;
  TQtFileDialogRunner::Prepare(Dialog, Run);
  EXPECT_EQ(Dialog.defaultSuffix(), "fr3d");
  EXPECT_FALSE(Dialog.testOption(QFileDialog::DontConfirmOverwrite));
  Dialog.selectNameFilter(Dialog.nameFilters()[2]);
  Dialog.UpdateDefaultExt();
  EXPECT_EQ(Dialog.defaultSuffix(), "f3d");
}

TEST(QtFileDialogsTest, PreviewDrawsModelThumbnailsWhileTheButtonIsDown)
{
  QTemporaryDir Folder;
  const QString Model = Folder.filePath("Шкаф.b3d");
  std::ofstream(Model.toStdString()) << "x";
  int Calls = 0;
  FilePreviewSources().ModelThumbnail = [&Calls](const std::string&, QImage& Picture, QSize) {
    ++Calls;
    Picture.fill(Qt::red);
    return true;
  };
  TOpenMainDlg Dialog;
  ASSERT_NE(Dialog.findChild<QToolButton*>("PreviewButton"), nullptr);
  ASSERT_NE(Dialog.findChild<TPaintBoxWMF*>("PaintBox"), nullptr);
  Dialog.PreviewFile(Model);
  EXPECT_TRUE(Dialog.HasPicture());
  Dialog.PreviewButton()->setChecked(false);
  EXPECT_FALSE(Dialog.HasPicture());
  Dialog.PreviewFile(Model);
  EXPECT_FALSE(Dialog.HasPicture());
  EXPECT_EQ(Calls, 1);
  Dialog.PreviewButton()->setChecked(true); // previews the current file again
  EXPECT_TRUE(Dialog.HasPicture());
  FilePreviewSources().ModelThumbnail = [](const std::string&, QImage&, QSize) -> bool { throw 1; };
  Dialog.PreviewFile(Model);
  EXPECT_FALSE(Dialog.HasPicture());
  FilePreviewSources().ModelThumbnail = nullptr;
}
