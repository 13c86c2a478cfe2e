// The open dialog's 3D view of mesh files: a 3D control, turned a little to show depth,
// into whose cleared model each file is loaded as an imported mesh and fitted.
#pragma once

#include "widgets/FileDialogs.h"

class TControl3D;
class TGLControlGroup;

class TMeshFilePreview3D : public IMeshFilePreview {
public:
  // Group must outlive the preview.
  TMeshFilePreview3D(TGLControlGroup* Group, QWidget* Parent);
  ~TMeshFilePreview3D() override;
  TMeshFilePreview3D(const TMeshFilePreview3D&) = delete;
  TMeshFilePreview3D& operator=(const TMeshFilePreview3D&) = delete;

  QWidget* Widget() override;
  void ShowFile(const std::string& FileName) override;
  TControl3D* Control() const { return FControl; }

private:
  TControl3D* FControl;
};

// The open dialogs preview mesh files in a 3D control of Group from now on; Group must
// outlive every dialog.
void InstallMeshFilePreview(TGLControlGroup* Group);
