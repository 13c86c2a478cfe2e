/*
 * Shows one mesh file at a time in a 3D control that the preview owns, and registers a factory
 * through which the file dialogs create such previews.
 */
#include "view3d/MeshFilePreview.h"

#include "furniture/ImportedMesh.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "view3d/Control3D.h"

TMeshFilePreview3D::TMeshFilePreview3D(TGLControlGroup* Group, QWidget* Parent)
    : FControl(new TControl3D(Group, Parent))
{
  FControl->setObjectName("MeshPreview");
  FControl->DS()->SetAngleX(20);
  FControl->DS()->SetAngleY(-20);
}

TMeshFilePreview3D::~TMeshFilePreview3D() { delete FControl; }

QWidget* TMeshFilePreview3D::Widget() { return FControl; }

void TMeshFilePreview3D::ShowFile(const std::string& FileName)
{
  // The previous mesh goes before the new file is read, so a failed load never shows the old one.
  FControl->ClearModel();
  auto* mesh = TObject3D::CreateOwned<TImportedMesh>(FControl->Model());
  try {
    mesh->LoadFromFile(FileName);
  } catch (...) {
    // An unreadable file leaves the view empty.
    mesh->Free();
    FControl->DS()->Repaint();
    throw;
  }
  FControl->show();
  FControl->ViewAll();
}

void InstallMeshFilePreview(TGLControlGroup* Group)
{
  // The lambda stores the bare Group pointer and hands each new preview to its caller.
  FilePreviewSources().MeshPreview = [Group](QWidget* Parent) -> std::unique_ptr<IMeshFilePreview> {
    return std::make_unique<TMeshFilePreview3D>(Group, Parent);
  };
}
