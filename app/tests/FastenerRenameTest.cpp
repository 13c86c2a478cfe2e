// A group of the fastener library renamed in the browser while a library of drawer
// types is open: the types chose their screws from the group before, and every copy
// the open library holds (the saved types, the type being edited and the frames'
// working copy) follows the new name, so the saved library names no group that is gone.
#include "app/FormKandrivel.h"
#include "app/frames/GuideRailsFrame.h"
#include "app/frames/StandartFrame.h"
#include "app/tests/AppTestSupport.h"

#include "boxes/BoxKinds.h"
#include "boxes/BoxesLibrary.h"
#include "fastenerlib/tests/TestFolder.h"
#include "fastenerlib/widgets/FastenerSelector.h"
#include "furniture/InstallationScheme.h"
#include "furniture/ParamFastGroup.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/ParamFastenerLibrary.h"
#include "services/DialogAnswerer.h"
#include "settings/FileDialogKinds.h"
#include "settings/MvrParams.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

constexpr TParamFastFilter Screws = ParamFastFilterOf(pftScrew);

class FastenerRenameTest : public ::testing::Test, private TWithApplication {
protected:
  void SetUp() override
  {
    std::filesystem::create_directories(Folder / "fast");
    TParamFastDB db(FurnitureFastenerFactory());
    db.Clear();
    TParamFastGroup* screws = db.AddGroup(pftScrew, "Саморезы");
    for (auto [name, d] : {std::pair{"Саморез 4x16", 4.0}, std::pair{"Саморез 3.5x30", 3.5}}) {
      auto* screw = dynamic_cast<TScrewFastener*>(screws->AddNew());
      screw->SetName(name);
      screw->d1 = d;
      screw->h = 16;
    }
    dynamic_cast<TScrewFastener*>(db.AddGroup(pftScrew, "Евровинты")->AddNew())->SetName("Евровинт 7x50");
    db.SaveToFile(Folder / "fast/Fasteners.config");

    Params = std::make_unique<TMvrParams>("", false);
    Params->Paths().FAST.SetPath(Folder / "fast/");
    FPrevious = SetMvrParams(Params.get());
    ClearDialogProperties();
  }
  void TearDown() override
  {
    ClearDialogProperties();
    SetMvrParams(FPrevious);
  }

  // The browser the next fastener choice opens: Body acts in it, then it closes with OK
  // on what it shows (cancels when nothing is chosen).
  static void OnBrowser(std::function<void(TFrmFastenerSelector&)> Body)
  {
    QTimer::singleShot(0, [Body] {
      auto* form = qobject_cast<TFrmFastenerSelector*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      Body(*form);
      if (form->OkButton()->isEnabled())
        form->accept();
      else
        form->reject();
    });
  }
  // The box's screws chosen in the standard drawer's frame (the box grid's double click).
  static void ChooseBoxScrew(TFrmKandrivel& Form, const std::string& Path)
  {
    OnBrowser([Path](TFrmFastenerSelector& Browser) { Browser.SelectItem(Browser.FindItem(Path)); });
    auto* frame = dynamic_cast<TFrmBoxParamsStandart*>(Form.FrameHost()->ActiveAdapter()->FrameCustom());
    ASSERT_NE(frame, nullptr);
    frame->FastGridDblClick(1);
  }
  // The rails' screws on the box side chosen in the guide-rail lengths frame.
  static void ChooseRailScrew(TFrmKandrivel& Form, const std::string& Path)
  {
    OnBrowser([Path](TFrmFastenerSelector& Browser) { Browser.SelectItem(Browser.FindItem(Path)); });
    Form.FrameHost()->ActiveAdapter()->FrameBoxesGuideRails()->ChooseRailFastener(2);
  }
  static TFrmBoxGuideRails& Rails(TFrmKandrivel& Form) { return *Form.FrameHost()->ActiveAdapter()->FrameBoxesGuideRails(); }
  void RenameInBrowser(TFrmKandrivel& Form, const std::string& Group, const std::string& Name)
  {
    OnBrowser([this, Group, Name](TFrmFastenerSelector& Browser) {
      Browser.SelectItem(Browser.FindItem(Group));
      Dialogs.AnswerInput(Name);
      Browser.RenameGroup();
      Browser.reject();
    });
    Form.FrameContext().SelectFast(nullptr, Screws);
  }

  // A new standard drawer being edited, with the groove its bottom needs; its frames'
  // working copy.
  static TBoxParamsStandart* AddStandardDrawer(TFrmKandrivel& Form)
  {
    Form.findChild<QAction*>("aAddStandart")->trigger();
    auto* box = dynamic_cast<TBoxParamsStandart*>(Form.FrameHost()->Params());
    if (box) {
      box->CutForBottom().SetName("Паз 4x8");
      box->CutForBottom().SetWidth(4);
      box->CutForBottom().SetDepth(8);
    }
    return box;
  }
  void SaveEdit(TFrmKandrivel& Form)
  {
    Form.findChild<QPushButton*>("ButtonSave")->click();
    ASSERT_FALSE(Form.IsEditing()) << (Dialogs.Messages.empty() ? "" : Dialogs.Messages.back().Text);
  }

  TTestFolder Folder;
  std::unique_ptr<TMvrParams> Params;
  TDialogAnswerer Dialogs;

private:
  TMvrParams* FPrevious = nullptr;
};

TEST_F(FastenerRenameTest, EveryCopyOfTheOpenLibraryFollowsARenameAfterTheChoice)
{
  TFrmKandrivel form;
  // The box's screws and the rails' screws come from the group, then the type is saved.
  ASSERT_NE(AddStandardDrawer(form), nullptr);
  ChooseBoxScrew(form, "Саморезы\\Саморез 4x16");
  ChooseRailScrew(form, "Саморезы\\Саморез 3.5x30");
  ASSERT_NE(Rails(form).FastGuideRailsBox(), nullptr);
  ASSERT_EQ(Rails(form).FastGuideRailsBox()->Path(), "Саморезы");
  SaveEdit(form);
  const std::string file = Folder / "drawers.bbb";
  form.Library().SaveToFile(file);
  form.Library().IsChanged = false;
  ASSERT_NE(form.Library().Items(0).Fasts().Sides(), nullptr);
  ASSERT_NE(form.Library().Items(0).Fasts().GuideRailsBox(), nullptr);

  // Editing again, the box's screw is chosen anew in the same group and the bottom's
  // from another; then the first group is renamed in a later browser.
  form.findChild<QAction*>("aEdit")->trigger();
  ChooseBoxScrew(form, "Саморезы\\Саморез 3.5x30");
  auto* edited = dynamic_cast<TBoxParamsStandart*>(form.FrameHost()->Params());
  ASSERT_NE(edited, nullptr);
  OnBrowser([](TFrmFastenerSelector& Browser) { Browser.SelectItem(Browser.FindItem("Евровинты\\Евровинт 7x50")); });
  edited->Fasts().SetBottom(form.FrameContext().SelectFast(nullptr, Screws));
  RenameInBrowser(form, "Саморезы", "Винты 4");

  const TBoxParamsCustom& saved = form.Library().Items(0);
  EXPECT_EQ(saved.Fasts().Sides()->Path(), "Винты 4");
  EXPECT_EQ(saved.Fasts().GuideRailsBox()->Path(), "Винты 4");
  EXPECT_EQ(edited->Fasts().Sides()->Path(), "Винты 4") << "the frames' working copy";
  EXPECT_EQ(edited->Fasts().Bottom()->Path(), "Евровинты");
  EXPECT_EQ(Rails(form).FastGuideRailsBox()->Path(), "Винты 4") << "the rails frame's copy";
  ASSERT_NE(form.ActiveParams(), nullptr);
  EXPECT_EQ(form.ActiveParams()->Fasts().Sides()->Path(), "Винты 4") << "the type being edited";
  EXPECT_TRUE(form.Library().IsChanged) << "the file still names the old group";
  EXPECT_TRUE(form.findChild<QAction*>("aSaveLib")->isEnabled());

  // The browser opens on the chosen screw under its new name.
  OnBrowser([](TFrmFastenerSelector& Browser) { EXPECT_EQ(Browser.ActiveFile(), "Винты 4\\Саморез 3.5x30"); });
  form.FrameContext().SelectFast(edited->Fasts().Sides(), Screws);

  // The edit saved, the library written and read back: no fitting names the old group.
  SaveEdit(form);
  form.Library().SaveToFile(file);
  TBoxesLibrary reread;
  ASSERT_TRUE(reread.LoadFromFile(file));
  ASSERT_EQ(reread.Count(), 1);
  int fittings = 0;
  reread.Items(0).ForEachFastener([&](TParamFastener& Fast) {
    ++fittings;
    EXPECT_NE(Fast.Path(), "Саморезы") << Fast.Name();
  });
  EXPECT_EQ(fittings, 3);
  EXPECT_EQ(reread.Items(0).Fasts().Sides()->Path(), "Винты 4");
  EXPECT_EQ(reread.Items(0).Fasts().GuideRailsBox()->Path(), "Винты 4");
}

// A rename that touches nothing the library holds leaves it unchanged.
TEST_F(FastenerRenameTest, ARenameOfAnotherGroupChangesNothing)
{
  TFrmKandrivel form;
  ASSERT_NE(AddStandardDrawer(form), nullptr);
  ChooseBoxScrew(form, "Саморезы\\Саморез 4x16");
  SaveEdit(form);
  form.Library().IsChanged = false;
  RenameInBrowser(form, "Евровинты", "Винты 7");
  EXPECT_FALSE(form.Library().IsChanged);
  ASSERT_NE(form.Library().Items(0).Fasts().Sides(), nullptr);
  EXPECT_EQ(form.Library().Items(0).Fasts().Sides()->Path(), "Саморезы");
}

} // namespace
