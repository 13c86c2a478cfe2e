// The fastener-hole and edge-band visibility frames, offscreen: the trees as the lists
// and filters give them, the mask editor, and what saving records in the filter.
#include "drawings/widgets/VisibilityFrames.h"

#include "drawings/drawers/DrawingSizes.h"
#include "drawings/drawers/EdgeBands.h"
#include "drawings/settings/PartDrawingParams.h"
#include "drawings/tests/TestScenes.h"
#include "drawings/widgets/tests/SettingsDialogTestSupport.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/Holes.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "settings/DigitsText.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <initializer_list>
#include <tuple>

namespace {

using TStrings = std::vector<std::string>;

// Each test sets up Filter first, then calls Load and works the frame through its widgets. Filter
// has to be filled before Load, because the check states expected at opening come from it.
class Visibility : public TSettingsDialogTest {
protected:
  // A through hole is given with depth 0 and shows only its diameter in the tree: {2, 0,
  // hdmThrough} reads [D=2], while {3, 20, hdmBlind} reads [D=3x20].
  void Fitting(const std::string& Name, std::initializer_list<std::tuple<double, double, THoleDrillMode>> Holes)
  {
    std::vector<test_scenes::THoleSpec> specs;
    for (auto [d, depth, mode] : Holes)
      specs.push_back({.Dir = {}, .D = d, .Depth = depth, .Mode = mode});
    test_scenes::AddFitting(DS.Model(), Name, specs);
  }
  // The cabinet's fittings: two kinds of nails (one of two sizes), a dowel and a screw.
  void Fittings()
  {
    Fitting("Гвоздь1", {{2, 0, hdmThrough}, {3, 20, hdmBlind}});
    Fitting("Гвоздя1", {{2, 0, hdmThrough}});
    Fitting("Гвоздь2", {{2, 0, hdmThrough}});
    Fitting("Шкант", {{8, 30, hdmBlind}});
    // The second fitting of this name repeats the 8x30 hole and adds a through hole of 5, so both
    // fittings must merge into one node with two sizes.
    Fitting("Шкант", {{8, 30, hdmBlind}, {5, 0, hdmThrough}});
  }
  void Load(TFrameFastHolesVisible& Frame)
  {
    // The list gets the address of Filter before it takes in any fastener, and Filter has to stay
    // alive as long as the list uses it.
    Fasteners.FastFilter = &Filter;
    Fasteners.AddFasteners(*DS.Model());
    Frame.AddFasteners(Fasteners, Filter);
  }
  // Joins the texts of the fastener node and the hole node with a space, which gives the form used
  // in UserChecked and UserUnChecked, such as "Гвоздь1 [D=3x20]". A name that is not in the tree
  // fails the test and gives null.
  QTreeWidgetItem* Hole(TFrameFastHolesVisible& Frame, const std::string& FullName)
  {
    for (int i = 0; i < Frame.VTFastTree->topLevelItemCount(); ++i) {
      QTreeWidgetItem* node = Frame.VTFastTree->topLevelItem(i);
      for (int j = 0; j < node->childCount(); ++j)
        if (node->text(0).toStdString() + " " + node->child(j)->text(0).toStdString() == FullName)
          return node->child(j);
    }
    ADD_FAILURE() << FullName;
    return nullptr;
  }
  // Goes through the edit field and a real click, so the editor's own checks for empty and
  // repeated masks run too.
  static void AddMask(TMaskEditor& E, const std::string& Mask)
  {
    E.EditMask->setText(QString::fromStdString(Mask));
    QTest::mouseClick(E.ButtonAdd, Qt::LeftButton);
  }

  TDesigner3D DS;
  // Declared before Fasteners, which points to it: members are destroyed in reverse order, so the
  // list goes first.
  TCreateDrawingsParamsObjFilter Filter{"Fastener", ""};
  TFastenerList Fasteners;
};

TEST_F(Visibility, TheTreeShowsFastenersWithTheirHoleSizes)
{
  Fittings();
  // Only one of this nail's two holes is unchecked, which is what makes its node partially checked
  // below.
  Filter.UserUnChecked = {"Гвоздь1 [D=3x20]"};
  TFrameFastHolesVisible frame;
  Load(frame);
  QTreeWidget* tree = frame.VTFastTree;
  ASSERT_EQ(tree->topLevelItemCount(), 4);
  EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(), FormatMaterialName("Гвоздь1"));
  EXPECT_EQ(tree->topLevelItem(3)->text(0).toStdString(), "Шкант");
  ASSERT_EQ(tree->topLevelItem(3)->childCount(), 2) << "the sizes of both dowels, each once";
  EXPECT_EQ(tree->topLevelItem(0)->child(1)->text(0).toStdString(), "[D=3x20]");
  EXPECT_EQ(tree->topLevelItem(0)->child(1)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(tree->topLevelItem(0)->checkState(0), Qt::PartiallyChecked);
  EXPECT_EQ(tree->topLevelItem(1)->checkState(0), Qt::Checked);

  // A fastener node gives its state to its holes, a hole updates its fastener.
  tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(tree->topLevelItem(0)->child(1)->checkState(0), Qt::Checked);
  tree->topLevelItem(3)->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(tree->topLevelItem(3)->child(0)->checkState(0), Qt::Unchecked);
  // With both holes unchecked, checking one must leave the other alone: the fastener's new partial
  // state may not be passed back down to its holes. The second check then completes the node.
  tree->topLevelItem(3)->child(1)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(tree->topLevelItem(3)->checkState(0), Qt::PartiallyChecked);
  tree->topLevelItem(3)->child(0)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(tree->topLevelItem(3)->checkState(0), Qt::Checked);
}

// The mask unchecks what it matches; saving records only the holes that were shown.
TEST_F(Visibility, AMaskUnchecksAndSavingRecordsOnlyWhatWasShown)
{
  Fittings();
  // Written in lower case while the fastener starts with a capital, so the match has to ignore
  // case.
  Filter.Exceptions = {"гвоздя*"}; // hides the other nail before the frame opens
  TFrameFastHolesVisible frame;
  Load(frame);
  EXPECT_EQ(Hole(frame, "Гвоздя1 [D=2]")->checkState(0), Qt::Unchecked);
  // "?" stands for the one letter in which ь and я differ, and "*" takes the rest, " [D=3x20]"
  // included. Гвоздь2 has a 2 where the mask wants a 1 and stays checked.
  AddMask(*frame.MaskEditor, "Гвозд?1*");
  EXPECT_EQ(frame.MaskEditor->EditMask->text().toStdString(), "");
  for (const char* name : {"Гвоздь1 [D=2]", "Гвоздь1 [D=3x20]", "Гвоздя1 [D=2]"})
    EXPECT_EQ(Hole(frame, name)->checkState(0), Qt::Unchecked) << name;
  EXPECT_EQ(Hole(frame, "Гвоздь2 [D=2]")->checkState(0), Qt::Checked);
  EXPECT_EQ(Hole(frame, "Шкант [D=8x30]")->checkState(0), Qt::Checked);
  frame.SaveFasteners(Fasteners, Filter);
  // Гвоздя1 matches the new mask as well but was unchecked when the frame opened, so its state did
  // not change and it is not recorded.
  EXPECT_EQ(Filter.UserUnChecked, (TStrings{"Гвоздь1 [D=2]", "Гвоздь1 [D=3x20]"}));
  EXPECT_TRUE(Filter.UserChecked.empty());
  // The added mask is saved ahead of the one the filter already held.
  EXPECT_EQ(Filter.Exceptions, (TStrings{"Гвозд?1*", "гвоздя*"}));
}

// Checking a masked hole again records it, so that the mask no longer hides it; a
// mask that differs only in case is not added and applies nothing.
TEST_F(Visibility, ARecheckedMaskedHoleGoesToUserChecked)
{
  Fittings();
  Filter.Exceptions = {"Гвозд?1*"};
  // This hole is hidden twice, by the mask and by the user's own list. Checking it again has to
  // deal with both.
  Filter.UserUnChecked = {"Гвоздя1 [D=2]"};
  TFrameFastHolesVisible frame;
  Load(frame);
  ASSERT_EQ(Hole(frame, "Гвоздя1 [D=2]")->checkState(0), Qt::Unchecked);
  Hole(frame, "Гвоздя1 [D=2]")->setCheckState(0, Qt::Checked);
  // If the masks were applied here, the hole checked just above would be unchecked again, since
  // the mask already in the list matches it.
  AddMask(*frame.MaskEditor, "ГВОЗД?1*");
  EXPECT_EQ(frame.MaskEditor->ListBoxMask->count(), 1);
  // A rejected mask stays in the edit field, whereas an added one clears it.
  EXPECT_EQ(frame.MaskEditor->EditMask->text().toStdString(), "ГВОЗД?1*");
  EXPECT_EQ(Hole(frame, "Гвоздя1 [D=2]")->checkState(0), Qt::Checked);
  frame.SaveFasteners(Fasteners, Filter);
  EXPECT_EQ(Filter.UserChecked, TStrings{"Гвоздя1 [D=2]"});
  // The holes of Гвоздь1 are hidden by the mask alone and were not touched, so they must not turn
  // up as the user's own choice.
  EXPECT_TRUE(Filter.UserUnChecked.empty()) << "unchanged holes add nothing";

  // A new list built from the saved filter shows how its parts rank: UserChecked wins over the
  // mask for Гвоздя1, and the mask still hides Гвоздь1.
  TFastenerList again;
  again.FastFilter = &Filter;
  again.AddFasteners(*DS.Model());
  EXPECT_FALSE(again.UnChecked("Гвоздя1 [D=2]"));
  EXPECT_TRUE(again.UnChecked("Гвоздь1 [D=2]"));
}

TEST_F(Visibility, MasksAreEditedReplacedAndDeleted)
{
  Fittings();
  Filter.Exceptions = {"а*", "б*", "в*"};
  TFrameFastHolesVisible frame;
  Load(frame);
  // Keyboard focus and the item rectangle used for the click both need a window that is really
  // shown.
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  TMaskEditor& e = *frame.MaskEditor;
  EXPECT_EQ(e.EditMask->toolTip().toStdString(),
            "Маска\r\n* замена нескольких символов\r\n? замена одного символа\r\n\r\nПример: Гвозд?1*");
  // Enter with no mask picked moves on to "+".
  e.EditMask->setFocus();
  QTest::keyClick(e.EditMask, Qt::Key_Return);
  EXPECT_TRUE(e.ButtonAdd->hasFocus());
  AddMask(e, "");
  EXPECT_EQ(e.ListBoxMask->count(), 3) << "an empty mask is not added";

  // The rectangle is in viewport coordinates, and item views take their mouse events on the
  // viewport, so the click goes there and not to the list itself.
  const QRect second = e.ListBoxMask->visualItemRect(e.ListBoxMask->item(1));
  QTest::mouseClick(e.ListBoxMask->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(e.EditMask->text().toStdString(), "б*");
  EXPECT_EQ(e.EditedItem(), 1);
  e.EditMask->setText("шкан*");
  // With a mask picked, Enter replaces it in its own row instead of adding one: "шкан*" takes the
  // place of "б*" between the other two.
  QTest::keyClick(e.EditMask, Qt::Key_Return);
  EXPECT_EQ(e.Masks(), (TStrings{"а*", "шкан*", "в*"}));
  EXPECT_EQ(Hole(frame, "Шкант [D=8x30]")->checkState(0), Qt::Unchecked) << "the replaced mask applies";

  e.ListBoxMask->setCurrentRow(2);
  QTest::mouseClick(e.ButtonDelete, Qt::LeftButton);
  EXPECT_EQ(e.Masks(), (TStrings{"а*", "шкан*"}));
  // Deleting the last row moves the selection to the new last one, so the second click on the
  // button below removes "шкан*" without another pick.
  EXPECT_EQ(e.ListBoxMask->currentRow(), 1);
  EXPECT_EQ(e.EditMask->text().toStdString(), "");
  QTest::mouseClick(e.ButtonDelete, Qt::LeftButton);
  EXPECT_EQ(Hole(frame, "Шкант [D=8x30]")->checkState(0), Qt::Unchecked) << "deleting never checks";
  frame.SaveFasteners(Fasteners, Filter);
  EXPECT_EQ(Filter.Exceptions, TStrings{"а*"});
}

// The same rules for edge bands, where the tree has one level: a node is a material, with no sizes
// under it.
class ButtsVisibility : public TSettingsDialogTest {
protected:
  // Materials are given raw, with a carriage return inside, but the tree and the filter use the
  // text from FormatMaterialName, so look nodes up by the formatted name.
  void Band(const std::string& Material)
  {
    auto* b = new TFurnButt(nullptr);
    b->Material = Material;
    Butts.AddButt(*b);
  }
  QTreeWidgetItem* Node(TFrameButtsVisible& Frame, const std::string& Name)
  {
    for (int i = 0; i < Frame.VTFastTree->topLevelItemCount(); ++i)
      if (Frame.VTFastTree->topLevelItem(i)->text(0).toStdString() == Name)
        return Frame.VTFastTree->topLevelItem(i);
    ADD_FAILURE() << Name;
    return nullptr;
  }

  TButtList Butts{true};
  TCreateDrawingsParamsObjFilter Filter{"Butt", ""};
};

TEST_F(ButtsVisibility, ARecheckedBandMaterialGoesToUserCheckedAndUnchangedNodesAddNothing)
{
  Band("Кромка ПВХ 2мм\rK-22");
  Band("Технологическая\rT-1");
  // The same material a second time: it must not give a second node.
  Band("Кромка ПВХ 2мм\rK-22");
  Band("Кромка АБС\rA-5");
  Band("Кромка ПВХ 0.4мм\rK-04");
  const std::string pvc = FormatMaterialName("Кромка ПВХ 2мм\rK-22");
  const std::string tech = FormatMaterialName("Технологическая\rT-1");
  const std::string abs = FormatMaterialName("Кромка АБС\rA-5");
  const std::string thin = FormatMaterialName("Кромка ПВХ 0.4мм\rK-04");
  Filter.Exceptions = {"технологич*"};
  Filter.UserUnChecked = {abs};
  Butts.SetButtFilter(&Filter);

  TFrameButtsVisible frame;
  frame.AddButts(Butts, Filter);
  ASSERT_EQ(frame.VTFastTree->topLevelItemCount(), 4) << "one node per material";
  EXPECT_EQ(Node(frame, tech)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(Node(frame, abs)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(Node(frame, pvc)->checkState(0), Qt::Checked);

  // Every mask applies again when one is added: a material checked before it is
  // hidden once more, one checked after it stays.
  Node(frame, tech)->setCheckState(0, Qt::Checked);
  // Matches the 0.4 mm band but not the 2 mm one, though both names start alike.
  frame.MaskEditor->EditMask->setText("*0.4*");
  QTest::mouseClick(frame.MaskEditor->ButtonAdd, Qt::LeftButton);
  EXPECT_EQ(Node(frame, thin)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(Node(frame, tech)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(Node(frame, pvc)->checkState(0), Qt::Checked) << "a mask unchecks only what it matches";
  Node(frame, tech)->setCheckState(0, Qt::Checked);
  // Unchecked and checked again: no change against the start.
  Node(frame, pvc)->setCheckState(0, Qt::Unchecked);
  Node(frame, pvc)->setCheckState(0, Qt::Checked);
  // Takes no arguments: the frame still works on what AddButts was given, so the list and the
  // filter have to outlive it.
  frame.SaveButts();
  EXPECT_EQ(Filter.UserChecked, TStrings{tech});
  // One entry was there from the start and is kept, the other was unchecked by the new mask while
  // the frame was open.
  EXPECT_EQ(Filter.UserUnChecked, (TStrings{abs, thin}));
  EXPECT_EQ(Filter.Exceptions, (TStrings{"*0.4*", "технологич*"}));
  // The list was not rebuilt, so it must see the saved choice through the filter it was given, and
  // that choice outranks the mask "технологич*".
  EXPECT_FALSE(Butts.UnChecked(tech));
}

} // namespace
