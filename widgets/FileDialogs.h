// The platform side of the file dialog kinds: Qt file dialogs for the open, picture
// and save kinds, the save dialog that keeps its default extension in step with the
// chosen file type, the open dialog with a preview of models, drawings and pictures,
// and the colour dialog shared by the process.
#pragma once

#include "widgets/FileDialogKinds.h"

#include <QFileDialog>
#include <QImage>
#include <QPicture>
#include <QStringList>

#include <functional>
#include <string>

class QFrame;
class QToolButton;
class TPaintBoxWMF;

// "Description|*.a;*.b|..." as Qt's name filters: each description followed by its
// patterns in parentheses (hidden from the user, Qt reads them).
QStringList QtNameFilters(const std::string& Filter);

// Pictures of files for the preview; each answers false when it has none. The
// model file readers and the drawing files fill them in.
struct TFilePreviewSources {
  // The thumbnail stored in a model file (.b3d, .f3d, .fr3d, .shn, .virdo), drawn to fit Size.
  std::function<bool(const std::string& FileName, QImage& Picture, QSize Size)> ModelThumbnail;
  // The preview picture of any other file (drawings, fragments, pictures).
  std::function<bool(const std::string& FileName, QPicture& Picture)> FilePreview;
};
TFilePreviewSources& FilePreviewSources();

class TExtSaveDialog : public QFileDialog {
  Q_OBJECT

public:
  explicit TExtSaveDialog(QWidget* AOwner = nullptr);
  // Default extension of the selected file type.
  void UpdateDefaultExt();
  std::string Filter;
};

class TOpenMainDlg : public QFileDialog {
  Q_OBJECT

public:
  explicit TOpenMainDlg(QWidget* AOwner = nullptr);
  // Shows the file in the preview area (nothing while the button is up).
  void PreviewFile(const QString& FileName);
  QToolButton* PreviewButton() const { return FPreviewButton; }
  TPaintBoxWMF* Preview() const { return FPreview; }
  bool HasPicture() const { return FHasPicture; }

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void PreviewToggled(bool Down);

  QFrame* FPicturePanel;
  QToolButton* FPreviewButton;
  QFrame* FToptPanel;
  QFrame* FPaintPanel;
  TPaintBoxWMF* FPreview;
  QString FCurrentFile;
  bool FHasPicture = false;
};

// Runs the dialogs on the screen; InstallFileDialogs puts it behind the dialog kinds.
class TQtFileDialogRunner : public IFileDialogRunner {
public:
  bool Run(TFileDialogRun& Run) override;
  bool RunColor(TColor& Color) override;
  // Sets a dialog up as Run asks (exposed for tests of the setup).
  static void Prepare(QFileDialog& Dialog, const TFileDialogRun& Run);
};

void InstallFileDialogs();
