// The open dialog previews a mesh file in a 3D control (xvfb-run): a small Wavefront
// file written here is read through the foreign-mesh loaders, shown fitted into the
// view and drawn; a picture file afterwards hides the 3D view again.
#include "furniture/AssimpForeign3DLoader.h"
#include "furniture/ImportedMesh.h"
#include "view3d/GLBackground.h"
#include "view3d/MeshFilePreview.h"
#include "widgets/PaintBoxWMF.h"

#include "view3d/tests/Control3DSupport.h"

#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class MeshFilePreviewTest : public Control3DFixture {
protected:
  void SetUp() override
  {
    Control3DFixture::SetUp();
    FOldLoader = SetForeign3DLoader(&AssimpForeign3DLoader());
    FOldSources = FilePreviewSources();
    InstallMeshFilePreview(FGroup.get());
    Dir = std::filesystem::temp_directory_path() / ("kd_meshpreview_" + std::to_string(::getpid()));
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override
  {
    FilePreviewSources() = FOldSources;
    SetForeign3DLoader(FOldLoader);
    std::filesystem::remove_all(Dir);
    Control3DFixture::TearDown();
  }

  std::filesystem::path Dir;
  IForeign3DLoader* FOldLoader = nullptr;
  TFilePreviewSources FOldSources;
};

TEST_F(MeshFilePreviewTest, ObjFileIsShownInTheDialogsThreeDView)
{
  // A red square of 2 x 2 facing +z, then a blue triangle beside it.
  const std::filesystem::path obj = Dir / "square.obj";
  std::ofstream(Dir / "square.mtl") << "newmtl Red\nKd 1 0 0\n";
  std::ofstream(obj) << "mtllib square.mtl\no Square\nusemtl Red\n"
                        "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3\nf 1 3 4\n";
  const std::filesystem::path other = Dir / "notes.txt";
  std::ofstream(other) << "text";

  TOpenMainDlg dlg;
  dlg.resize(900, 500);
  dlg.show();
  QCoreApplication::processEvents();
  dlg.PreviewButton()->setChecked(true);
  EXPECT_EQ(dlg.MeshPreview(), nullptr);
  dlg.PreviewFile(QString::fromStdString(obj.string()));
  ASSERT_NE(dlg.MeshPreview(), nullptr);
  auto* preview = static_cast<TMeshFilePreview3D*>(dlg.MeshPreview());
  TControl3D* view = preview->Control();
  EXPECT_TRUE(dlg.HasPicture());
  EXPECT_FALSE(dlg.Preview()->isVisible());
  EXPECT_TRUE(view->isVisible());
  EXPECT_NEAR(view->DS()->AngleX(), 20, 1e-9);
  EXPECT_NEAR(view->DS()->AngleY(), -20, 1e-9);
  ASSERT_EQ(view->Model()->Count(), 1);
  auto* mesh = dynamic_cast<TImportedMesh*>((*view->Model())[0]);
  ASSERT_NE(mesh, nullptr);
  // Two triangles, each with its back face.
  ASSERT_EQ(mesh->TriListsCount(), 1);
  EXPECT_EQ(mesh->GetTriList(0)->Count(), 4);

  // Drawn: the middle of the view shows the square, not the background.
  for (int i = 0; i < 400 && !view->RCAvailable(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  if (view->RCAvailable()) {
    view->Background()->SetColor(0xFFFFFF);
    const QImage picture = view->grabFramebuffer();
    ASSERT_FALSE(picture.isNull());
    const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    const QColor corner = picture.pixelColor(1, 1);
    EXPECT_EQ(corner, QColor(255, 255, 255));
    EXPECT_NE(middle, corner);
    EXPECT_GT(middle.red(), middle.blue());
  }

  // A file of another kind shows the picture box again and hides the 3D view.
  dlg.PreviewFile(QString::fromStdString(other.string()));
  EXPECT_FALSE(view->isVisible());
  EXPECT_TRUE(dlg.Preview()->isVisible());
  // The same view serves the next mesh file.
  dlg.PreviewFile(QString::fromStdString(obj.string()));
  EXPECT_EQ(static_cast<TMeshFilePreview3D*>(dlg.MeshPreview())->Control(), view);
  EXPECT_EQ(view->Model()->Count(), 1);
}

TEST_F(MeshFilePreviewTest, UnreadableMeshFileShowsNothing)
{
  const std::filesystem::path bad = Dir / "bad.3ds";
  std::ofstream(bad) << "no mesh here";
  TOpenMainDlg dlg;
  dlg.PreviewButton()->setChecked(true);
  dlg.PreviewFile(QString::fromStdString(bad.string()));
  EXPECT_FALSE(dlg.HasPicture());
  ASSERT_NE(dlg.MeshPreview(), nullptr);
  EXPECT_EQ(static_cast<TMeshFilePreview3D*>(dlg.MeshPreview())->Control()->Model()->Count(), 0);
}

} // namespace
