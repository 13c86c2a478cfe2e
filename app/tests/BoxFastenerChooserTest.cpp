// The drawer type's fastener chosen in the library browser: the browser opens on the
// type's current fastener, and the type gets a copy of the one picked, not the library's.
#include "app/BoxFastenerChooser.h"
#include "app/tests/AppTestSupport.h"

#include "boxes/BoxKernel.h"
#include "boxes/BoxKinds.h"
#include "fastenerlib/tests/TestFolder.h"
#include "fastenerlib/widgets/FastenerSelector.h"
#include "furniture/InstallationScheme.h"
#include "furniture/ParamFastGroup.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/ParamFastenerLibrary.h"
#include "services/DialogAnswerer.h"
#include "settings/FileDialogKinds.h"
#include "settings/MvrParams.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

class BoxFastenerChooserTest : public ::testing::Test, private TWithApplication {
protected:
  void SetUp() override
  {
    // Saves a library of one group with two screws, 10 and 2 in d1, whose names start with a
    // capital and a small letter. Context was constructed with the fixture, before this file
    // existed, so it can meet the library only on a later lookup.
    std::filesystem::create_directories(Folder / "fast");
    TParamFastDB db(FurnitureFastenerFactory());
    db.Clear();
    TParamFastGroup* screws = db.AddGroup(pftScrew, "Евровинты");
    for (auto [name, d] : {std::pair{"Винт 10", 10.0}, std::pair{"винт 2", 2.0}}) {
      auto* screw = dynamic_cast<TScrewFastener*>(screws->AddNew());
      screw->SetName(name);
      screw->d1 = d;
      screw->h = 50;
    }
    db.SaveToFile(Folder / "fast/Fasteners.config");

    Params = std::make_unique<TMvrParams>("", false);
    Params->Paths().FAST.SetPath(Folder / "fast/");
    // Params keeps ownership and only its address is registered, so TearDown has to set null
    // before the fixture's members are destroyed.
    SetMvrParams(Params.get());
    ClearDialogProperties();
  }
  void TearDown() override
  {
    ClearDialogProperties();
    SetMvrParams(nullptr);
  }

  // Runs Body on the browser once it is shown modally.
  static void OnBrowser(std::function<void(TFrmFastenerSelector&)> Body)
  {
    // The zero timer fires only when an event loop runs, here that of the modal browser, so
    // OnBrowser must be called before SelectFast. Body is captured by value because OnBrowser has
    // returned by then.
    QTimer::singleShot(0, [Body] {
      auto* form = qobject_cast<TFrmFastenerSelector*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      Body(*form);
    });
  }

  TTestFolder Folder;
  std::unique_ptr<TMvrParams> Params;
  TDialogAnswerer Dialogs;
  TFastenerSelectorContext Context;
};

TEST_F(BoxFastenerChooserTest, DrawerTypeFastenerIsChosenInTheBrowser)
{
  TBoxParamsStandart box;
  TScrewFastener current;
  current.SetName("Винт 10");
  current.SetPath("Евровинты");
  box.Fasts().SetSides(TParamFastener::MakeCopy(&current));
  TBrowserFastenerChooser chooser(Context);
  OnBrowser([](TFrmFastenerSelector& form) {
    // The entry is addressed as group and name joined by a backslash, built from the Path and Name
    // set on the drawer type's fastener.
    EXPECT_EQ(form.ActiveFile(), "Евровинты\\Винт 10");
    form.SelectItem(form.FindItem("Евровинты\\винт 2"));
    form.accept();
  });
  std::unique_ptr<TParamFastener> chosen =
      TBoxKernel::SelectFast(chooser, box.Fasts().Sides(), ParamFastFilterOf(pftScrew));
  ASSERT_NE(chosen, nullptr);
  // The differing address shows a copy, and d1 of 2 shows that it was made from the picked screw
  // and not from the current one.
  EXPECT_NE(chosen.get(), TFrmFastenerSelector::FindFastener(Context, "Евровинты\\винт 2"));
  EXPECT_DOUBLE_EQ(dynamic_cast<TScrewFastener&>(*chosen).d1, 2);
  box.Fasts().SetSides(std::move(chosen));
  EXPECT_EQ(box.Fasts().Sides()->Name(), "винт 2");
}

TEST_F(BoxFastenerChooserTest, CancelledBrowserLeavesTheDrawerTypesFastener)
{
  TScrewFastener current;
  current.SetName("Винт 10");
  current.SetPath("Евровинты");
  TBrowserFastenerChooser chooser(Context);
  OnBrowser([](TFrmFastenerSelector& form) { form.reject(); });
  // Null means that nothing was chosen; it is not a copy of the current fastener, so a caller has
  // to test for it before replacing one.
  EXPECT_EQ(TBoxKernel::SelectFast(chooser, &current, ParamFastFilterOf(pftScrew)), nullptr);
}

} // namespace
