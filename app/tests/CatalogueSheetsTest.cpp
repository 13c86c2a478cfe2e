// The sheets of the shipped material catalogue as the program's libraries serve them: a
// command's material option chooses one in the choice window, and the model inspector
// checks panels against their stock sheets.
#include "app/ClosedLibraries.h"
#include "app/FormChooseMaterial.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/FrameTestSupport.h"
#include "furniture/FurnPanel.h"
#include "furniture/ModelChecks.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "services/DialogAnswerer.h"
#include "settings/DigitsText.h"
#include "settings/MakerLibraries.h"
#include "view3d/ScriptOptionKinds.h"
#include "view3d/Window3DOptions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Dir is declared first and so destroyed last: the settings folder outlives the libraries that
// were pointed at it.
class CatalogueSheets : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Qt needs its application object before a widget is built, and the first two tests open the
    // choice window.
    TestApplication();
    // The shipped files go in before the libraries object exists, so it can't meet a folder
    // without a catalogue.
    InstallDefaultSettingsFiles(KD_SHIPPED_SETTINGS, Dir.path().toStdString());
    Libraries = std::make_unique<TCatalogueLibraries>(Dir.path().toStdString() + "/");
  }
  // Released by hand so that it goes while DS and Answerer are still alive; left to the
  // destructor, both of them would be destroyed before it.
  void TearDown() override { Libraries.reset(); }

  // The call names no libraries object, so the answer comes from the ones installed for the
  // program. That lets the last test get answers from its own local libraries.
  std::shared_ptr<IPluvetDll> Pluvet()
  {
    std::shared_ptr<IPluvetDll> pluvet;
    GetPluvetDll(pluvet);
    return pluvet;
  }
  TFurnPanel* Panel(double W, double H, const std::string& Material, TFurnTextureOrientation Orientation)
  {
    auto* p = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
    p->SetThickness(16);
    p->MakeRectangleContour(W, H);
    p->SetMaterialName(Material);
    p->SetTextureOrientation(Orientation);
    // The model's count grows with each panel, so each one lies 100 further along Z and no two
    // share a position.
    p->SetPosition(TVector3d(0, 0, 100.0 * DS.Model()->Count()));
    p->Build();
    return p;
  }

  QTemporaryDir Dir;
  std::unique_ptr<TCatalogueLibraries> Libraries;
  TDesigner3D DS;
  TDialogAnswerer Answerer;
};

} // namespace

TEST_F(CatalogueSheets, AMaterialOptionTakesTheChosenSheetAndTheInspectorChecksItsStock)
{
  TMavorScriptOptions options(&DS);
  TScriptMaterialOption* option = options.NewMaterial("Материал");
  ASSERT_NE(nullptr, option->Material());
  EXPECT_EQ("ЛДСП Белый 16\rL-16-W", option->MaterialName()) << "a new option starts with the catalogue's first sheet";

  const std::string oak = "ЛДСП Дуб сонома 16\rL-16-DS";
  std::vector<std::string> shown;
  int selected = 0;
  // Click runs the window modally and returns only once it closes. The zero timer has to be set
  // first: it fires inside the window's own event loop and works the form from there.
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TFormChooseMaterial*>(QApplication::activeModalWidget());
    ASSERT_NE(nullptr, form);
    for (int i = 0; i < form->ListMaterials->count(); ++i)
      shown.push_back(form->ListMaterials->item(i)->text().toStdString());
    // Read before the row is changed, so it records how the window opened.
    selected = form->ListMaterials->currentRow();
    form->ListMaterials->setCurrentRow(1);
    form->Buttons->button(QDialogButtonBox::Ok)->click();
  });
  option->Click();
  ASSERT_GE(shown.size(), 6u);
  // The window lists the formatted name, while the option keeps the raw one with its carriage
  // return.
  EXPECT_EQ(FormatMaterialName(oak), shown[1]);
  EXPECT_EQ(-1, selected) << "nothing is chosen before the user chooses";
  EXPECT_EQ(oak, option->MaterialName());
  EXPECT_DOUBLE_EQ(16, option->Thickness());

  // The oak sheet is 2070 across and 2800 along its grain.
  Panel(2800, 600, option->MaterialName(), ftoHorizontal);
  // Horizontal lays the first measure along the grain: 2900 exceeds 2800, while the 2800 panel
  // before it just fits.
  TFurnPanel* tooLong = Panel(2900, 600, option->MaterialName(), ftoHorizontal);
  // Vertical turns the same 2800 by 600 panel: 600 now runs along the grain and 2800 across it,
  // which exceeds 2070.
  TFurnPanel* across = Panel(2800, 600, option->MaterialName(), ftoVertical);
  // No sheet has this name, so there is no size to hold 9000 against; the panel is expected to add
  // no entry to the list.
  Panel(9000, 600, "Неизвестный материал", ftoHorizontal);
  TModelInspector inspector(Pluvet());
  // Only these two checks run, so other findings about the bare panels can't enter the list.
  inspector.Options().SetCheckTypes(InspectorTypeBit(iePanelTooLarge) | InspectorTypeBit(ieMatNotExist));
  inspector.Run(DS.Model());
  std::vector<TObject3D*> tooLarge;
  for (int i = 0; i < inspector.ErrorList().Count(); ++i) {
    EXPECT_EQ(iePanelTooLarge, inspector.ErrorList()[i]->ErrorType());
    tooLarge.push_back(inspector.ErrorList()[i]->GetErrObjects(0));
  }
  // The errors are expected in the order in which the panels were made.
  EXPECT_EQ((std::vector<TObject3D*>{tooLong, across}), tooLarge);
  EXPECT_TRUE(Answerer.Messages.empty());
}

TEST_F(CatalogueSheets, ACancelledChoiceKeepsTheMaterial)
{
  TMavorScriptOptions options(&DS);
  TScriptMaterialOption* option = options.NewMaterial("Материал");
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TFormChooseMaterial*>(QApplication::activeModalWidget());
    ASSERT_NE(nullptr, form);
    form->Buttons->button(QDialogButtonBox::Cancel)->click();
  });
  option->Click();
  EXPECT_EQ("ЛДСП Белый 16\rL-16-W", option->MaterialName());
}

// A sheet without a length passes any panel; a catalogue without any length holds no
// stock and knows no material, so that nothing at all is checked.
TEST_F(CatalogueSheets, SheetsWithoutALengthSetNoLimit)
{
  struct TCase {
    const char* Text;
    bool Known;
    bool Limited;
  };
  const TCase cases[] = {
      {"<MaterialCatalogue><Sheet><Mat>A</Mat><Thick>16</Thick><Width>2070</Width><Length>2800</Length></Sheet>"
       "<Sheet><Mat>B</Mat><Thick>16</Thick><Width>2070</Width></Sheet></MaterialCatalogue>",
       true, true},
      {"<MaterialCatalogue><Sheet><Mat>A</Mat><Thick>16</Thick><Width>2070</Width></Sheet>"
       "<Sheet><Mat>B</Mat><Thick>16</Thick><Width>2070</Width></Sheet></MaterialCatalogue>",
       false, false},
  };
  for (const TCase& c : cases) {
    QFile file(Dir.filePath(QString::fromUtf8(MaterialCatalogueFileName)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.Text);
    // Closing flushes the text to disk before the libraries read it.
    file.close();
    TCatalogueLibraries libraries(Dir.path().toStdString() + "/");
    const std::shared_ptr<IPluvetDll> pluvet = Pluvet();
    const std::shared_ptr<ISheetMaterial> a = pluvet->FindSheetMaterial("A");
    const std::shared_ptr<ISheetMaterial> b = pluvet->FindSheetMaterial("B");
    // Stops the test on a mismatch, because a and b are dereferenced below when they should be
    // known.
    ASSERT_EQ(c.Known, a != nullptr) << c.Text;
    ASSERT_EQ(c.Known, b != nullptr) << c.Text;
    EXPECT_EQ(nullptr, pluvet->FindSheetMaterial("C"));
    if (!c.Known)
      continue;
    EXPECT_TRUE(a->IsInStock());
    EXPECT_DOUBLE_EQ(2070, a->SheetSize1());
    EXPECT_DOUBLE_EQ(2800, a->SheetSize2());
    // B has a width of 2070 but no length, and even a million by a million passes: the missing
    // length lifts the limit both ways.
    EXPECT_TRUE(SheetFits(1e6, 1e6, b->SheetSize1(), b->SheetSize2(), ftoHorizontal));
  }
}
