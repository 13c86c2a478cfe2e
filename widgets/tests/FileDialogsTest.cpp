/*
 * Checks how filter strings become Qt name filters and how file dialogs are set up from a request.
 * A TFileDialogRun carries the request, TQtFileDialogRunner::Prepare applies it to a dialog, and
 * the tests inspect that dialog without executing it. The preview test plugs its own thumbnail
 * callback into FilePreviewSources(), which is shared state and so is cleared at the end. The file
 * list test changes the default QLocale on each pass and puts the earlier one back last.
 */
#include "widgets/FileDialogs.h"

#include "widgets/PaintBoxWMF.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>

TEST(QtFileDialogsTest, FiltersBecomeQtNameFilters)
{
  // The input alternates label and masks, split by '|'. The masks lose their semicolons and go
  // into parentheses after the label, which keeps the parentheses it already had.
  EXPECT_EQ(QtNameFilters("Модели (*.b3d,*.f3d)|*.b3d; *.f3d|Все файлы (*.*)|*.*"),
            (QStringList{"Модели (*.b3d,*.f3d) (*.b3d *.f3d)", "Все файлы (*.*) (*.*)"}));
  // The semicolon at the end must not produce an empty mask.
  EXPECT_EQ(QtNameFilters("Проекты (*.bprj)|*.bprj;"), (QStringList{"Проекты (*.bprj) (*.bprj)"}));
}

TEST(QtFileDialogsTest, SaveDialogKeepsTheDefaultExtensionOfTheChosenType)
{
  TFileDialogRun Run;
  Run.DialogClass = TFileDialogRun::dcSave;
  Run.Filter = "Модели (*.b3d)|*.b3d|Фрагменты (*.fr3d)|*.fr3d;*.frw|Фурнитура (*.f3d)|*.f3d";
  // FilterIndex counts from 1, so 2 means the second pair. That pair has two masks, and the first,
  // fr3d, becomes the default extension.
  Run.FilterIndex = 2;
  Run.DefaultExt = DefaultExtOfFilter(Run.Filter, 2);
  Run.OverwritePrompt = true;
  TExtSaveDialog Dialog;
  Dialog.setOption(QFileDialog::DontUseNativeDialog);
  Dialog.Filter = Run.Filter;
  TQtFileDialogRunner::Prepare(Dialog, Run);
  EXPECT_EQ(Dialog.defaultSuffix(), "fr3d");
  EXPECT_FALSE(Dialog.testOption(QFileDialog::DontConfirmOverwrite));
  // nameFilters() counts from 0, so [2] is the third type. UpdateDefaultExt then takes the suffix
  // from the selected filter, f3d.
  Dialog.selectNameFilter(Dialog.nameFilters()[2]);
  Dialog.UpdateDefaultExt();
  EXPECT_EQ(Dialog.defaultSuffix(), "f3d");
}

TEST(QtFileDialogsTest, PreviewDrawsModelThumbnailsWhileTheButtonIsDown)
{
  QTemporaryDir Folder;
  const QString Model = Folder.filePath("Шкаф.b3d");
  // The content is no real model; the picture comes from the callback below, which does not read
  // the file.
  std::ofstream(Model.toStdString()) << "x";
  int Calls = 0;
  // The callback holds a reference to the local Calls, so it must not stay registered after this
  // test ends.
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
  // With the button up the callback is not asked, so Calls stays at 1, but the dialog still
  // remembers the file for when the button goes down again.
  Dialog.PreviewFile(Model);
  EXPECT_FALSE(Dialog.HasPicture());
  EXPECT_EQ(Calls, 1);
  Dialog.PreviewButton()->setChecked(true); // previews the current file again
  EXPECT_TRUE(Dialog.HasPicture());
  // Whatever the callback throws, even a plain int, must stay inside PreviewFile and leave the
  // preview without a picture.
  FilePreviewSources().ModelThumbnail = [](const std::string&, QImage&, QSize) -> bool { throw 1; };
  Dialog.PreviewFile(Model);
  EXPECT_FALSE(Dialog.HasPicture());
  FilePreviewSources().ModelThumbnail = nullptr;
}

// The sizes and dates of the file list are written as the interface language writes
// them, not as the system's locale does.
// Sizes in the units the language writes, dates in its form, a folder's kind from the
// program's catalogues, and the columns as wide as what they show.
TEST(QtFileDialogsTest, TheFileListWritesSizesAndDatesInTheInterfaceLanguage)
{
  QTemporaryDir Folder;
  ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("Старые")));
  const QString File = Folder.filePath("Ящики.bbb");
  {
    // The inner block closes the stream, so the file has its full size on disk before a dialog
    // lists it. 1424 bytes are 1424 / 1024 = 1.39 KB, a size with a fraction, which is needed to
    // see the decimal mark.
    std::ofstream Out(File.toStdString(), std::ios::binary);
    Out << std::string(1424, 'x');
  }
  const QLocale Before;
  for (const char* Language : {"ru", "de"}) {
    SCOPED_TRACE(Language);
    const QLocale Interface(QString::fromLatin1(Language));
    // Set before the dialog is built, because a default-constructed QLocale copies the default in
    // force at that moment.
    QLocale::setDefault(Interface);
    QFileDialog Dialog;
    // Qt's own dialog is needed here: the "treeView" looked up below is a widget of that dialog,
    // and a native one has no such child to find.
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    TFileDialogRun Run;
    Run.DialogClass = TFileDialogRun::dcOpen;
    Run.InitialDir = Folder.path().toStdString();
    Run.Filter = "Все файлы (*.*)|*.*";
    TQtFileDialogRunner::Prepare(Dialog, Run);
    auto* Details = Dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(Details, nullptr);
    QAbstractItemModel* Model = Details->model();
    QModelIndex Row;
    QElapsedTimer Clock;
    Clock.start();
    // The file system model reads the folder in the background and delivers rows through events,
    // so the loop pumps events for up to ten seconds. The root index is fetched anew on each
    // round, as it may change while the folder loads.
    while (!Row.isValid() && Clock.elapsed() < 10000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      const QModelIndex Root = Details->rootIndex();
      for (int i = 0; i < Model->rowCount(Root); ++i)
        if (Model->index(i, 0, Root).data().toString() == QFileInfo(File).fileName())
          Row = Model->index(i, 0, Root);
    }
    ASSERT_TRUE(Row.isValid()) << "the file list never showed the file";
    // Columns of the model: 0 is the name, 1 the size, 2 the kind, 3 the date.
    const QString Size = Model->index(Row.row(), 1, Row.parent()).data().toString();
    EXPECT_EQ(Interface.formattedDataSize(1424, 2, QLocale::DataSizeTraditionalFormat), Size);
    EXPECT_TRUE(Size.contains(',')) << Size.toStdString() << ": the decimal comma of the language";
    // Russian units are written in Cyrillic, so a Latin letter would mean an untranslated unit.
    // German units are Latin, hence no such check for them.
    if (std::string(Language) == "ru") {
      EXPECT_FALSE(Size.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << Size.toStdString();
    }
    EXPECT_EQ(Interface.toString(QFileInfo(File).lastModified(), QLocale::ShortFormat),
              Model->index(Row.row(), 3, Row.parent()).data().toString());
    const QModelIndex Root = Details->rootIndex();
    QString FolderKind;
    for (int i = 0; i < Model->rowCount(Root); ++i)
      if (Model->index(i, 0, Root).data().toString() == QStringLiteral("Старые"))
        FolderKind = Model->index(i, 2, Root).data().toString();
    // Expected in Russian on the German pass too: the passes change the default QLocale, not the
    // language of the program's catalogues.
    EXPECT_EQ(FolderKind, QStringLiteral("Папка"));
    // The columns are fitted once the folder is read.
    QElapsedTimer Fit;
    Fit.start();
    const auto Fitted = [&] {
      // The cast is needed because QTreeView makes sizeHintForColumn protected, while it is public
      // in QAbstractItemView.
      for (int Column = 1; Column <= 3; ++Column)
        if (Details->columnWidth(Column) < static_cast<QAbstractItemView*>(Details)->sizeHintForColumn(Column))
          return false;
      return true;
    };
    // A timeout is not reported here; the checks after the loop fail instead and name the column
    // that is too narrow.
    while (!Fitted() && Fit.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (int Column = 1; Column <= 3; ++Column)
      EXPECT_GE(Details->columnWidth(Column), static_cast<QAbstractItemView*>(Details)->sizeHintForColumn(Column)) << "column " << Column;
  }
  QLocale::setDefault(Before);
}
