// A partner order of a 3D control, which is never shown: the control's model, article
// and estimate data are what the order is made of.
#include "drawings/widgets/Document3DAdapters.h"

#include "drawings/partner/PartnerExchange.h"
#include "drawings/tests/DrawingSettingsFixture.h"
#include "drawings/tests/FakeEstimate.h"
#include "drawings/tests/TestScenes.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Model3D.h"
#include "settings/MvrParams.h"
#include "view3d/Control3D.h"
#include "view3d/GLControl.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Exports a partner order from a 3D control and reads the written XML back. The control supplies
// the article name, the model with one panel and the estimate text, while a fake estimate library
// answers with materials to add. The library and settings globals are set before the control
// exists and reset after it is gone.
class PartnerControlTest : public DrawingSettingsTest {
protected:
  static void SetUpTestSuite()
  {
    // QApplication keeps references to argc and argv for its whole life, so they must outlast this
    // function.
    static int argc = 1;
    static char name[] = "drawings_partner_control_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
      // Run alone the program needs no display either.
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
      PrepareGLControls();
      new QApplication(argc, argv);
    }
  }
};

} // namespace

TEST_F(PartnerControlTest, TheOrderIsMadeOfTheControlsModelArticleAndEstimateData)
{
  RegisterFurnitureClasses();
  TMvrParams params("", false);
  SetMvrParams(&params);
  FStore.Get(FilePath("CreateDrawings.xml"));
  TFakeLibraries libraries;
  // The fake's answer to the estimate request. Its material has to turn up in the order under the
  // manually added ones.
  libraries.Estimate_->Added =
      "<PSDataExchange><Materials><Материал><Наименование>Доставка</Наименование></Материал></Materials>"
      "</PSDataExchange>";
  IMakerLibraries* previous = SetMakerLibraries(&libraries);
  {
    // The inner block destroys the control and its group before the libraries and settings are
    // reset below.
    TGLControlGroup group;
    TControl3D control(&group);
    control.Article()->SetName("Тумба");
    control.SetEstimateData("Доставка");
    test_scenes::AddPanel(control.Model(), {.W = 500, .H = 300, .Name = "Дно"});
    TPSExporter exporter;
    // The export goes through a real file, so the checks cover what a reader of it would parse.
    const std::string file = FilePath("control.xml");
    exporter.ExportToFile(PartnerExportSource(control), nullptr, nullptr, file);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str()));
    const pugi::xml_node project = doc.child("Проект");
    EXPECT_STREQ(project.child("Изделие").child_value("Наименование"), "Тумба");
    EXPECT_STREQ(project.child("Изделие").child("СписокЭлементов").child("Объект").child_value("Наименование"), "Дно");
    EXPECT_STREQ(project.child("ДобавленоВручную").child("Материалы").child("Материал").child_value("Наименование"),
                 "Доставка");
    EXPECT_EQ(libraries.Estimate_->AddedData, "Доставка") << "the control's estimate data are asked about";
  }
  SetMakerLibraries(previous);
  SetMvrParams(nullptr);
}
