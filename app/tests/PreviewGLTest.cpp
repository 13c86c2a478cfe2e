// The preview window on a display (xvfb-run): a niche of standard drawers built by the
// worker, shown in the window's 3D view with the colours of their materials, the niche
// size read from the toolbar, and an update that supersedes a running one.
#include "app/FormKandrivel.h"
#include "app/preview/BoxSetupFile.h"
#include "app/preview/FormBoxPreview.h"
#include "app/tests/AppTestSupport.h"

#include "boxes/BoxKinds.h"
#include "boxes/BoxParams.h"
#include "boxes/BoxSetupErrors.h"
#include "boxes/BoxesLibrary.h"
#include "boxes/BoxesSetupParams.h"
#include "furniture/FurnPanel.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "persistence/XBSDoc.h"
#include "services/DialogAnswerer.h"
#include "view3d/Control3D.h"
#include "view3d/GLControl.h"
#include "widgets/QtText.h"
#include "boxes/tests/BoxTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <cstdio>
#include <memory>

namespace {

using box_test::Screw;
using box_test::StandardType;

// Before the application object: the windows' contexts share, and the tests run on the
// display they were given.
[[maybe_unused]] const bool Prepared = [] {
  PrepareGLControls();
  if (qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  return true;
}();

int Distance(QRgb P, int R, int G, int B)
{
  return std::abs(qRed(P) - R) + std::abs(qGreen(P) - G) + std::abs(qBlue(P) - B);
}

class PreviewGLTest : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    TestApplication();
    RegisterFurnitureClasses();
  }
  // The 3D views hand their last actions to the event loop as they go.
  void TearDown() override { QCoreApplication::processEvents(); }

public:
  static bool WaitFor(const std::function<bool()>& Done)
  {
    for (int i = 0; i < 3000 && !Done(); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(2);
    }
    QCoreApplication::processEvents();
    return Done();
  }
protected:
  static bool WaitForContext(TControl3D* Control)
  {
    return WaitFor([Control] {
      return Control->RCAvailable() && Control->window()->windowHandle() &&
             Control->window()->windowHandle()->isExposed();
    });
  }

  TDialogAnswerer Dialogs;
};

} // namespace

TEST_F(PreviewGLTest, ANicheOfDrawersShownWithTheColoursOfItsMaterials)
{
  if (!TFormPreviewBox::OpenGLAvailable())
    GTEST_SKIP() << "no OpenGL on this display";
  TXBSDoc Settings;
  Settings.WriteFloat("Width", 600);
  Settings.WriteFloat("Height", 450);
  Settings.FindOrCreate("BoxesSetupParams")->WriteInteger("BoxCount", 3);
  TFormPreviewBox Preview(&Settings);
  Preview.resize(480, 400);
  Preview.show();
  if (!WaitForContext(Preview.Control()))
    GTEST_SKIP() << "no OpenGL context on this display";
  EXPECT_EQ(Preview.NicheWidth(), 600);
  EXPECT_EQ(Preview.NicheHeight(), 450);
  EXPECT_FALSE(Preview.SetupParamsItem()->isEnabled());

  std::unique_ptr<TBoxParamsCustom> Type = StandardType();
  Preview.BoxesSetupParams().BoxCount = 3;
  Preview.BoxesSetupParams().CalcAccuracy = 0;
  int Asked = 0;
  Preview.OnUpdateView = [&] {
    ++Asked;
    Preview.UpdateBox(Type.get());
  };
  // A first update is superseded at once by the second; only the second is shown.
  Preview.UpdateBox(Type.get());
  Preview.UpdateBox(Type.get());
  ASSERT_TRUE(WaitFor([&] { return Preview.RunningCount() == 0; }));
  EXPECT_EQ(Preview.ShownCount(), 1);
  EXPECT_TRUE(Preview.SetupParamsItem()->isEnabled());
  EXPECT_EQ(Preview.Progress()->value(), 0);

  TDesigner3D* DS = Preview.Control()->DS();
  std::vector<TFurnPanel*> Facades;
  for (int i = 0; i < DS->Model()->Count(); ++i)
    if (auto* Block = dynamic_cast<T3DObjectList*>((*DS->Model())[i]))
      for (int j = 0; j < Block->Count(); ++j)
        if (auto* P = dynamic_cast<TFurnPanel*>((*Block)[j]); P && P->Color() == 0x009300)
          Facades.push_back(P);
  ASSERT_EQ(Facades.size(), 3u);

  Preview.Control()->PaintNow();
  const QImage Image = Preview.Control()->grabFramebuffer();
  ASSERT_FALSE(Image.isNull());
  // The middle of each facade's front is its material's green; the view's corner is
  // the white fill.
  for (TFurnPanel* F : Facades) {
    TVector3d Min, Max;
    F->GetGlobalGabarits(Min, Max);
    const TVector3d Front((Min.x + Max.x) / 2, (Min.y + Max.y) / 2, Max.z);
    const T2DPoint S = DS->ModelToScreen(Front);
    const QRgb P = Image.pixel(static_cast<int>(std::lround(S.x)), static_cast<int>(std::lround(S.y)));
    EXPECT_LE(Distance(P, 0x00, 0x93, 0x00), 60)
        << "facade at " << S.x << "," << S.y << ": " << qRed(P) << " " << qGreen(P) << " " << qBlue(P);
    EXPECT_GT(qGreen(P), qRed(P) + 40);
    EXPECT_GT(qGreen(P), qBlue(P) + 40);
  }
  EXPECT_LE(Distance(Image.pixel(2, 2), 255, 255, 255), 6);

  // A niche below 100 mm asks for nothing; a good one asks for an update.
  Preview.WidthEdit()->setText("99");
  Preview.ButtonApplyClick();
  EXPECT_EQ(Asked, 0);
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Preview.NicheWidth(), 0);
  Preview.WidthEdit()->setText("100");
  Preview.ButtonApplyClick();
  EXPECT_EQ(Asked, 1);
  ASSERT_TRUE(WaitFor([&] { return Preview.RunningCount() == 0; }));
  EXPECT_EQ(Preview.ShownCount(), 2);

  // The settings keep the niche and the setup.
  TXBSDoc Saved;
  Preview.SaveToRoot(&Saved);
  EXPECT_EQ(Saved.ReadFloat("Width", 0), 100);
  EXPECT_EQ(Saved.ReadFloat("Height", 0), 450);
  EXPECT_EQ(Saved.ReadInteger("ViewStyle", 0), 1);
  EXPECT_TRUE(Saved.ReadBool("NisheVisible", false));
  TFormPreviewBox Again(&Saved);
  EXPECT_EQ(Again.NicheWidth(), 100);
  EXPECT_EQ(Again.BoxesSetupParams().BoxCount, 3);
}

// The 3D view unloads its textures through the window's control group when its context
// goes: it must die while the window, and so the group, is still whole.
TEST_F(PreviewGLTest, TheViewDiesBeforeTheGroupItsContextUses)
{
  if (!TFormPreviewBox::OpenGLAvailable())
    GTEST_SKIP() << "no OpenGL on this display";
  auto Preview = std::make_unique<TFormPreviewBox>(nullptr);
  Preview->resize(320, 240);
  Preview->show();
  if (!WaitForContext(Preview->Control()))
    GTEST_SKIP() << "no OpenGL context on this display";
  QWidget* Window = Preview.get();
  bool Died = false;
  bool WindowWhole = false;
  QObject::connect(Preview->Control(), &QObject::destroyed, [&] {
    Died = true;
    // Past the window's own destructor only its QWidget part is left, and the group
    // with the rest of its members is gone.
    WindowWhole = dynamic_cast<TFormPreviewBox*>(Window) != nullptr;
  });
  Preview.reset();
  EXPECT_TRUE(Died);
  EXPECT_TRUE(WindowWhole);
}

// The main form's preview: toggled on with a drawer type selected, shown built, and
// toggled off with its settings kept in the window settings.
class FormPreviewGLTest : public TWithApplication, public ::testing::Test {
protected:
  void SetUp() override { RegisterFurnitureClasses(); }
  // The 3D views hand their last actions to the event loop as they go.
  void TearDown() override { QCoreApplication::processEvents(); }
  TDialogAnswerer Dialogs;
};

TEST_F(FormPreviewGLTest, TheFormShowsItsTypeInThePreviewAndKeepsItsSettings)
{
  if (!TFormPreviewBox::OpenGLAvailable())
    GTEST_SKIP() << "no OpenGL on this display";
  TFrmKandrivel Form;
  Form.findChild<QAction*>("aAddStandart")->trigger();
  ASSERT_TRUE(Form.IsEditing());
  QAction* Preview = Form.findChild<QAction*>("aPreview");
  ASSERT_TRUE(Preview->isEnabled());
  Form.show();
  ASSERT_TRUE(PreviewGLTest::WaitFor([&] { return Form.PreviewForm() != nullptr; }));
  TFormPreviewBox* Window = Form.PreviewForm();
  ASSERT_TRUE(PreviewGLTest::WaitFor([&] { return Window->RunningCount() == 0; }));
  EXPECT_TRUE(Preview->isChecked());

  Window->WidthEdit()->setText("700");
  Window->ButtonApplyClick();
  ASSERT_TRUE(PreviewGLTest::WaitFor([&] { return Window->RunningCount() == 0; }));
  Preview->trigger();
  EXPECT_FALSE(Preview->isChecked());
  EXPECT_EQ(Form.PreviewForm(), nullptr);
  EXPECT_FALSE(Window->isVisible());

  TXBSDoc Doc;
  Form.SaveFormSettings(Doc);
  EXPECT_EQ(Doc.FindNode("PreviewParams"), nullptr) << "only while the preview is open";
  Preview->trigger();
  ASSERT_NE(Form.PreviewForm(), nullptr);
  EXPECT_EQ(Form.PreviewForm()->NicheWidth(), 700) << "reopened from the kept settings";
  Form.SaveFormSettings(Doc);
  ASSERT_NE(Doc.FindNode("PreviewParams"), nullptr);
  EXPECT_EQ(Doc.FindNode("PreviewParams")->ReadFloat("Width", 0), 700);
  ASSERT_TRUE(PreviewGLTest::WaitFor([&] { return Form.PreviewForm()->RunningCount() == 0; }));
}

TEST_F(FormPreviewGLTest, ThePreviewShowsWhatTheLibraryHolds)
{
  if (!TFormPreviewBox::OpenGLAvailable())
    GTEST_SKIP() << "no OpenGL on this display";
  TFrmKandrivel Form;
  Form.show();
  const auto Shown = [&Form] {
    TFormPreviewBox* Window = Form.PreviewForm();
    EXPECT_TRUE(PreviewGLTest::WaitFor([&] { return Window->RunningCount() == 0; }));
    return Window->Control()->DS()->Model()->Count();
  };
  struct TCase {
    const char* What;
    std::function<void()> Empty;
  };
  const std::vector<TCase> Cases = {
      {"the cancelled edit of the only new type",
       [&] { Form.findChild<QPushButton*>("ButtonCancelEdit")->click(); }},
      {"a new library",
       [&] {
         Dialogs.AnswerMessage(mrNo); // the changes are not saved
         Form.findChild<QAction*>("aNewLib")->trigger();
       }},
      {"a failed open", [&] { Form.LoadLibrary("/nonexistent/folder/library.bbb"); }},
  };
  for (const TCase& C : Cases) {
    Form.findChild<QAction*>("aAddStandart")->trigger();
    ASSERT_TRUE(Form.IsEditing());
    if (!Form.PreviewForm())
      Form.findChild<QAction*>("aPreview")->trigger();
    ASSERT_TRUE(PreviewGLTest::WaitFor([&] { return Form.PreviewForm() != nullptr; })) << C.What;
    EXPECT_GT(Shown(), 0) << C.What << ": the new type is shown";
    C.Empty();
    EXPECT_EQ(Form.Library().Count(), 0) << C.What;
    EXPECT_EQ(Shown(), 0) << C.What << ": nothing is left to show";
  }
}

TEST_F(PreviewGLTest, EveryToolbarControlIsReachableAtTheDefaultWidth)
{
  if (!TFormPreviewBox::OpenGLAvailable())
    GTEST_SKIP() << "no OpenGL on this display";
  TFormPreviewBox Preview(nullptr);
  Preview.show();
  ASSERT_TRUE(WaitFor([&] { return Preview.isVisible() && Preview.width() > 0; }));
  QCoreApplication::processEvents();
  int Checked = 0;
  for (QToolBar* Bar : Preview.findChildren<QToolBar*>()) {
    for (QAction* Action : Bar->actions()) {
      if (!Action->isVisible() || Action->isSeparator())
        continue;
      QWidget* Shown = Bar->widgetForAction(Action);
      ASSERT_NE(Shown, nullptr) << FromQt(Action->text());
      EXPECT_TRUE(Shown->isVisible()) << FromQt(Action->text()) << " lies in the overflow";
      EXPECT_TRUE(Bar->rect().contains(Shown->geometry())) << FromQt(Action->text());
      ++Checked;
    }
  }
  EXPECT_GE(Checked, 11) << "five views, the setup, two labels, two edits and the update";
  EXPECT_TRUE(Preview.WidthEdit()->isVisible());
}

// Three drawers in a niche 150 high come out a centimetre tall: the window lists what
// the checks of the set found, and a niche of room enough lists nothing.
TEST_F(PreviewGLTest, TheChecksOfTheBuiltSetAreListedUnderTheView)
{
  if (!TFormPreviewBox::OpenGLAvailable())
    GTEST_SKIP() << "no OpenGL on this display";
  TXBSDoc Settings;
  Settings.WriteFloat("Width", 600);
  Settings.WriteFloat("Height", 150);
  Settings.FindOrCreate("BoxesSetupParams")->WriteInteger("BoxCount", 3);
  TFormPreviewBox Preview(&Settings);
  Preview.resize(600, 420);
  Preview.show();
  if (!WaitForContext(Preview.Control()))
    GTEST_SKIP() << "no OpenGL context on this display";
  std::unique_ptr<TBoxParamsCustom> Type = StandardType();
  auto& Standard = dynamic_cast<TBoxParamsStandart&>(*Type);
  Standard.CutForBottom().SetName("Паз 4x8");
  Standard.CutForBottom().SetWidth(4);
  Standard.CutForBottom().SetDepth(8);
  Preview.OnUpdateView = [&] { Preview.UpdateBox(Type.get()); };
  QListWidget* List = Preview.ErrorListView();
  ASSERT_NE(List, nullptr);
  EXPECT_FALSE(List->isVisible()) << "nothing built, nothing to list";

  Preview.UpdateBox(Type.get());
  ASSERT_TRUE(WaitFor([&] { return Preview.RunningCount() == 0; }));
  ASSERT_EQ(Preview.ShownCount(), 1);
  EXPECT_TRUE(Preview.SetupErrorList().ExistsHardErrors());
  ASSERT_EQ(List->count(), Preview.SetupErrorList().Count());
  EXPECT_TRUE(List->isVisible());
  QStringList Lines;
  for (int i = 0; i < List->count(); ++i)
    Lines << List->item(i)->text();
  EXPECT_TRUE(Lines.join('\n').contains(QStringLiteral("Ошибка: Высота фасада меньше минимальной")))
      << FromQt(Lines.join('\n'));
  EXPECT_GT(Preview.Control()->height(), List->height()) << "the view keeps the room";
  EXPECT_TRUE(Preview.rect().contains(List->geometry()));

  Preview.HeightEdit()->setText("713");
  Preview.ButtonApplyClick();
  ASSERT_TRUE(WaitFor([&] { return Preview.RunningCount() == 0; }));
  EXPECT_EQ(Preview.ShownCount(), 2);
  EXPECT_FALSE(Preview.SetupErrorList().ExistsHardErrors());
  EXPECT_EQ(List->count(), Preview.SetupErrorList().Count());
  EXPECT_EQ(List->isVisible(), List->count() > 0);
}

// The window takes its final size only after the first set was fitted into it: made
// narrower, it fits the set again, and no corner of any box lies beyond its view.
TEST_F(PreviewGLTest, AViewMadeNarrowerShowsTheWholeSetAgain)
{
  if (!TFormPreviewBox::OpenGLAvailable())
    GTEST_SKIP() << "no OpenGL on this display";
  TFormPreviewBox Preview(nullptr);
  Preview.resize(692, 398);
  Preview.show();
  if (!WaitForContext(Preview.Control()))
    GTEST_SKIP() << "no OpenGL context on this display";
  std::unique_ptr<TBoxParamsCustom> Type = StandardType();
  Preview.UpdateBox(Type.get());
  ASSERT_TRUE(WaitFor([&] { return Preview.RunningCount() == 0 && Preview.ShownCount() == 1; }));
  TDesigner3D* DS = Preview.Control()->DS();
  const auto Outside = [&] {
    int Count = 0;
    const QRect View = Preview.Control()->rect();
    for (int i = 0; i < DS->Model()->Count(); ++i) {
      TVector3d Min, Max;
      (*DS->Model())[i]->GetGlobalGabarits(Min, Max);
      for (int Corner = 0; Corner < 8; ++Corner) {
        const TVector3d P(Corner & 1 ? Max.x : Min.x, Corner & 2 ? Max.y : Min.y, Corner & 4 ? Max.z : Min.z);
        const T2DPoint S = DS->ModelToScreen(P);
        // A box's outer corners, not its faces: a tight fit may put one a pixel or two out.
        Count += !View.adjusted(-3, -3, 3, 3).contains(QPoint(static_cast<int>(S.x), static_cast<int>(S.y)));
      }
    }
    return Count;
  };
  ASSERT_GT(DS->Model()->Count(), 0);
  EXPECT_EQ(Outside(), 0) << "fitted at first";
  for (const QSize Size : {QSize(420, 398), QSize(611, 700), QSize(450, 600), QSize(611, 738)}) {
    Preview.resize(Size);
    ASSERT_TRUE(WaitFor([&] { return Preview.Control()->width() < 692 && Outside() == 0; }))
        << Size.width() << "x" << Size.height() << ": " << Outside() << " corners beyond the view";
  }
}
