// Qt implementation of the file dialog kinds: open, picture and save dialogs, a save
// dialog whose default extension follows the selected filter, an open dialog previewing
// models, drawings and pictures, and the process's single colour dialog.
#pragma once

#include "widgets/FileDialogKinds.h"

#include <QFileDialog>
#include <QImage>
#include <QPicture>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

class QFrame;
class QToolButton;
class TPaintBoxWMF;

// "Description|*.a;*.b|..." as Qt's name filters: each description followed by its
// patterns in parentheses (hidden from the user, Qt reads them).
QStringList QtNameFilters(const std::string& Filter);

// A 3D view of mesh files (".wrl", ".3ds", ".obj") in the open dialog's preview area.
class IMeshFilePreview {
public:
  virtual ~IMeshFilePreview() = default;
  // The view's widget, a child of the Parent it was made in; released with the preview.
  virtual QWidget* Widget() = 0;
  // Shows the file's meshes fitted into the view; raises when the file cannot be read.
  virtual void ShowFile(const std::string& FileName) = 0;
};

// Pictures of files for the preview; each answers false when it has none. The
// model file readers and the drawing files fill them in.
struct TFilePreviewSources {
  // The thumbnail stored in a model file (.b3d, .f3d, .fr3d, .shn, .virdo), drawn to fit Size.
  std::function<bool(const std::string& FileName, QImage& Picture, QSize Size)> ModelThumbnail;
  // The preview picture of any other file (drawings, fragments, pictures).
  std::function<bool(const std::string& FileName, QPicture& Picture)> FilePreview;
  // Makes the mesh view inside Parent, once per dialog on first need (the 3D view
  // installs it); without it mesh files show nothing.
  std::function<std::unique_ptr<IMeshFilePreview>(QWidget* Parent)> MeshPreview;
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
  // The mesh view, made on the first mesh file; null before.
  IMeshFilePreview* MeshPreview() const { return FMeshPreview.get(); }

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
  std::unique_ptr<IMeshFilePreview> FMeshPreview;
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
