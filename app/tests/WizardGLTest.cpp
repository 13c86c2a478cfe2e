// The wizard end to end on a display (xvfb-run): a new library, a drawer type of each
// kind with its rail fastener chosen in the library browser and its rail material from
// the furniture-materials library, applied, shown built in the preview with the colours
// of its parts, and the library saved to a file that reads back as it was written.
#include "app/FormKandrivel.h"
#include "app/frames/GuideRailsFrame.h"
#include "app/frames/PartsFrames.h"
#include "app/preview/FormBoxPreview.h"
#include "app/preview/PreviewWorker.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/FrameTestSupport.h"
#include "app/tests/GLTestSupport.h"

#include "boxes/BoxKinds.h"
#include "boxes/BoxParams.h"
#include "boxes/BoxSetupErrors.h"
#include "boxes/BoxesLibrary.h"
#include "fastenerlib/widgets/FastenerSelector.h"
#include "furniture/FurnPanel.h"
#include "furniture/InstallationScheme.h"
#include "furniture/ParamFastGroup.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/ParamFastenerLibrary.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "platform/Color.h"
#include "services/DialogAnswerer.h"
#include "settings/FileDialogKinds.h"
#include "settings/MvrParams.h"
#include "view3d/Control3D.h"
#include "view3d/GLControl.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <optional>

namespace {

[[maybe_unused]] const bool Prepared = [] {
  PrepareGLControls();
  if (qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  return true;
}();

// How far a pixel is from a body colour (red in the low byte).
int Distance(QRgb P, TColor Color)
{
  return std::abs(qRed(P) - RedOf(Color)) + std::abs(qGreen(P) - GreenOf(Color)) + std::abs(qBlue(P) - BlueOf(Color));
}

QByteArray FileBytes(const std::string& FileName)
{
  QFile f(QString::fromStdString(FileName));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The panels of the preview's model that carry one of the preview's part colours.
std::vector<TFurnPanel*> ColouredPanels(T3DObjectList& List)
{
  std::vector<TFurnPanel*> panels;
  for (int i = 0; i < List.Count(); ++i) {
    if (auto* panel = dynamic_cast<TFurnPanel*>(List[i]); panel && !PreviewMaterialOfColor(panel->Color()).empty())
      panels.push_back(panel);
    if (auto* sub = dynamic_cast<T3DObjectList*>(List[i])) {
      std::vector<TFurnPanel*> more = ColouredPanels(*sub);
      panels.insert(panels.end(), more.begin(), more.end());
    }
  }
  return panels;
}

constexpr const char* FastenerGroup = "Шурупы";
constexpr const char* FastenerName = "Шуруп 4x16";
constexpr const char* RailMaterial = "Направляющая 450\rNR-450";

class WizardGLTest : public TWithApplication, public ::testing::Test {
protected:
  void SetUp() override
  {
    RegisterFurnitureClasses();
    ASSERT_TRUE(Dir.isValid());
    const std::string root = Dir.path().toStdString();
    for (const char* sub : {"fast", "frag", "settings"})
      QDir(Dir.path()).mkpath(sub);
    // A fastener library of one screw group, the browser's only choice.
    TParamFastDB db(FurnitureFastenerFactory());
    db.Clear();
    auto* screw = dynamic_cast<TScrewFastener*>(db.AddGroup(pftScrew, FastenerGroup)->AddNew());
    screw->SetName(FastenerName);
    screw->d1 = 4;
    screw->d2 = 3;
    screw->h = 16;
    db.SaveToFile(root + "/fast/Fasteners.config");

    Params = std::make_unique<TMvrParams>(root + "/settings/Settings.xml", false);
    Params->Paths().FAST.SetPath(root + "/fast/");
    Params->Paths().FRW.SetPath(root + "/frag/");
    FPrevious = SetMvrParams(Params.get());
    ClearDialogProperties();
    // The window's own settings start from nothing: the preview opens with the window.
    QFile::remove(QString::fromStdString(TFrmKandrivel::FormSettingsFile()));
  }
  void TearDown() override
  {
    // The 3D views hand their last actions to the event loop as they go.
    QCoreApplication::processEvents();
    ClearDialogProperties();
    SetMvrParams(FPrevious);
  }

  // Answers the next browser: the fixture's screw, chosen with OK.
  void ChooseScrewInTheBrowser()
  {
    QTimer::singleShot(0, [this] {
      auto* form = qobject_cast<TFrmFastenerSelector*>(QApplication::activeModalWidget());
      if (!form) {
        ADD_FAILURE() << "no browser";
        return;
      }
      ++BrowserRuns;
      QTreeWidgetItem* item = form->FindItem(std::string(FastenerGroup) + "\\" + FastenerName);
      if (!item) {
        ADD_FAILURE() << "the fixture's screw is not in the browser";
        form->reject();
        return;
      }
      form->SelectItem(item);
      form->OkButton()->click();
    });
  }

  QTemporaryDir Dir;
  std::unique_ptr<TMvrParams> Params;
  TDialogAnswerer Dialogs;
  TQueuedFileDialogs Files;
  TFakeFrameLibraries Libraries;
  int BrowserRuns = 0;

private:
  TMvrParams* FPrevious = nullptr;
};

} // namespace

TEST_F(WizardGLTest, ANewLibraryOfEachKindIsPreviewedAndSaved)
{
  if (!TFormPreviewBox::OpenGLAvailable())
    GTEST_SKIP() << "no OpenGL on this display";
  const std::string file = Dir.filePath("Ящики.bbb").toStdString();
  TFrmKandrivel Form;
  Form.findChild<QAction*>("aNewLib")->trigger();
  ASSERT_EQ(Form.Library().Count(), 0);
  Form.show();
  ASSERT_TRUE(WaitFor([&] { return Form.PreviewForm() != nullptr; })) << "the preview opens with the window";
  TFormPreviewBox* Preview = Form.PreviewForm();
  Preview->resize(520, 440);
  ASSERT_TRUE(WaitFor([&] {
    return Preview->Control()->RCAvailable() && Preview->windowHandle() && Preview->windowHandle()->isExposed();
  })) << "no OpenGL context on this display";

  struct TCase {
    const char* Action;
    const TClassInfo* Kind;
    const char* Name;
    TColor Front; // the colour of the part the view must show: a facade, the shelf
  };
  const std::vector<TCase> cases = {
      {"aAddSys", &TBoxParamsSys::StaticClassInfo(), "Система", 0x009300},
      {"aAddStandart", &TBoxParamsStandart::StaticClassInfo(), "Направляющие", 0x009300},
      {"aAddBoard", &TBoxParamsBoard::StaticClassInfo(), "Полка", 0x0080FF},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Form.findChild<QAction*>(c.Action)->trigger();
    ASSERT_TRUE(Form.IsEditing());
    TBoxesFrameAdapter* Adapter = Form.FrameHost()->ActiveAdapter();
    ASSERT_NE(Adapter, nullptr);
    TFrmBoxGuideRails* Rails = Adapter->FrameBoxesGuideRails();
    ASSERT_NE(Rails, nullptr);
    ASSERT_NE(Rails->CurRail(), nullptr) << "a new type has a rail length to edit";

    // The rail fastener of the cabinet side through the browser (a double click on its
    // grid), the rail's material through the furniture-materials library (its button).
    const int before = BrowserRuns;
    ChooseScrewInTheBrowser();
    emit Rails->StringGridRailNicheFast->cellDoubleClicked(0, 0);
    EXPECT_EQ(BrowserRuns, before + 1);
    ASSERT_NE(Rails->FastGuideRailsNiche(), nullptr);
    EXPECT_EQ(Rails->FastGuideRailsNiche()->Name(), FastenerName);
    ASSERT_NE(Rails->StringGridRailNicheFast->item(0, 0), nullptr);
    EXPECT_EQ(Rails->StringGridRailNicheFast->item(0, 0)->text(), QString::fromUtf8(FastenerName));
    Libraries.Pluvet->Answers = {RailMaterial};
    Rails->FrmMaterialDBFurnSelector->ButtonSelect->click();
    EXPECT_EQ(Libraries.Pluvet->Asked, static_cast<int>(&c - cases.data()) + 1);
    EXPECT_EQ(Rails->CurRail()->Material().MaterialName, RailMaterial);

    if (auto* Standart = dynamic_cast<TBoxParamsStandart*>(Form.FrameHost()->Params())) {
      // Its bottom lies in grooves: the type applies only with one.
      Standart->CutForBottom().SetName("Паз 4x8");
      Standart->CutForBottom().SetWidth(4);
      Standart->CutForBottom().SetDepth(8);
    }
    Form.findChild<QLineEdit*>("EditBoxName")->setText(QString::fromUtf8(c.Name));
    const int shown = Preview->ShownCount();
    Form.findChild<QPushButton*>("ButtonApply")->click();
    ASSERT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front().Text;
    TBoxParamsCustom* Applied = Form.FrameHost()->Params();
    ASSERT_NE(Applied, nullptr);
    EXPECT_EQ(Applied->Name, c.Name);
    ASSERT_NE(Applied->Fasts().GuideRails(), nullptr) << "applied into the type";
    EXPECT_EQ(Applied->Fasts().GuideRails()->Name(), FastenerName);
    EXPECT_EQ(Applied->BoxWidthList().ActiveItem().Material().MaterialName, RailMaterial);

    // The applied type is built in the preview and shown with its parts' colours.
    ASSERT_TRUE(WaitFor([&] { return Preview->RunningCount() == 0 && Preview->ShownCount() > shown; }));
    TDesigner3D* DS = Preview->Control()->DS();
    const std::vector<TFurnPanel*> Panels = ColouredPanels(*DS->Model());
    ASSERT_FALSE(Panels.empty()) << "nothing built";
    Preview->Control()->PaintNow();
    const QImage Image = Preview->Control()->grabFramebuffer();
    ASSERT_FALSE(Image.isNull());
    // A point of each panel that nothing stands before: the middle of the front face
    // of an upright panel, of the top face of a lying one; its pixel is the panel's
    // colour.
    std::map<TColor, int> Checked;
    for (TFurnPanel* P : Panels) {
      TVector3d Min, Max;
      P->GetGlobalGabarits(Min, Max);
      const bool Lying = Max.y - Min.y < Max.z - Min.z;
      if ((Lying ? Max.z - Min.z : Max.y - Min.y) < 20 || Max.x - Min.x < 20)
        continue;
      const TVector3d Seen = Lying ? TVector3d((Min.x + Max.x) / 2, Max.y, (Min.z + Max.z) / 2)
                                   : TVector3d((Min.x + Max.x) / 2, (Min.y + Max.y) / 2, Max.z);
      bool covered = false;
      for (TFurnPanel* Q : Panels) {
        TVector3d QMin, QMax;
        Q->GetGlobalGabarits(QMin, QMax);
        const bool inside = QMin.x < Seen.x && Seen.x < QMax.x;
        if (Q != P && inside &&
            ((QMax.z > Seen.z + 0.5 && QMin.y < Seen.y && Seen.y < QMax.y) ||
             (QMax.y > Seen.y + 0.5 && QMin.z < Seen.z && Seen.z < QMax.z)))
          covered = true;
      }
      const T2DPoint S = DS->ModelToScreen(Seen);
      const int x = static_cast<int>(std::lround(S.x)), y = static_cast<int>(std::lround(S.y));
      if (covered || x < 0 || y < 0 || x >= Image.width() || y >= Image.height())
        continue;
      const QRgb Pixel = Image.pixel(x, y);
      EXPECT_LE(Distance(Pixel, P->Color()), 60)
          << PreviewMaterialOfColor(P->Color()) << " at " << x << "," << y << ": " << qRed(Pixel) << " "
          << qGreen(Pixel) << " " << qBlue(Pixel);
      ++Checked[P->Color()];
    }
    EXPECT_GT(Checked[c.Front], 0) << "the view shows no " << PreviewMaterialOfColor(c.Front);
    EXPECT_LE(Distance(Image.pixel(2, 2), 0xFFFFFF), 6) << "the view's corner is the white fill";

    Form.findChild<QPushButton*>("ButtonSave")->click();
    EXPECT_FALSE(Form.IsEditing());
  }
  ASSERT_EQ(Form.Library().Count(), 3);

  // Saved under a new name; the file reads back into the same types and writes the
  // same bytes again, the bytes of the window's library.
  Files.Answers.push_back(file);
  Form.findChild<QAction*>("aSaveLib")->trigger();
  EXPECT_EQ(Files.Runs, 1);
  ASSERT_EQ(Form.LibraryFileName(), file);
  EXPECT_FALSE(Form.Library().IsChanged);
  TBoxesLibrary Reloaded;
  ASSERT_TRUE(Reloaded.LoadFromFile(file));
  ASSERT_EQ(Reloaded.Count(), 3);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBoxParamsCustom* Found = nullptr;
    for (int i = 0; i < Reloaded.Count(); ++i)
      if (Reloaded.Items(i).Name == c.Name)
        Found = &Reloaded.Items(i);
    ASSERT_NE(Found, nullptr);
    TBoxParamsCustom& Box = *Found;
    EXPECT_EQ(&Box.ClassInfo(), c.Kind);
    ASSERT_NE(Box.Fasts().GuideRails(), nullptr);
    EXPECT_EQ(Box.Fasts().GuideRails()->Name(), FastenerName);
    EXPECT_EQ(Box.Fasts().GuideRails()->Path(), FastenerGroup);
    EXPECT_EQ(Box.BoxWidthList().ActiveItem().Material().MaterialName, RailMaterial);
  }
  const std::string again = Dir.filePath("again.bbb").toStdString();
  Reloaded.SaveToFile(again);
  EXPECT_EQ(FileBytes(again), FileBytes(file));
  const std::string kept = Dir.filePath("kept.bbb").toStdString();
  Form.Library().SaveToFile(kept);
  EXPECT_EQ(FileBytes(kept), FileBytes(file)) << "the file holds what the window has";
  EXPECT_FALSE(FileBytes(file).isEmpty());
  EXPECT_TRUE(Dialogs.Messages.empty());

  Form.findChild<QAction*>("aPreview")->trigger();
  EXPECT_EQ(Form.PreviewForm(), nullptr);
  EXPECT_TRUE(Form.close()) << "saved: nothing to ask";
}
