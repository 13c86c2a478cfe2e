// The frame of block-wise parts lists, offscreen: the tree made from the nesting of
// the model, the objects of unchecked blocks moved up when the list is handed over,
// repeated captions numbered, and the options it loads and saves.
#include "drawings/widgets/BlockPartsListFrame.h"

#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/maker/DrawingMaker.h"
#include "drawings/settings/DrawingSetOptions.h"
#include "drawings/settings/DrawingSetPartsLists.h"
#include "drawings/tests/TestScenes.h"
#include "drawings/widgets/tests/SettingsDialogTestSupport.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/Model3D.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

// Every test builds its own scene and settings here. Specif points into Store, so whatever the
// frame saves can be read back through it directly, without a settings file being written and
// read.
class BlockSpecific : public TSettingsDialogTest {
protected:
  void SetUp() override
  {
    TSettingsDialogTest::SetUp();
    RegisterFurnitureClasses();
    std::random_device seed;
    Dir = std::filesystem::temp_directory_path() / ("kd_blocks_" + std::to_string(seed()));
    // The call returns the store installed before this one. It is kept because Store dies with the
    // fixture and must not stay installed after it.
    PreviousStore = SetCreateDrawingsParamsStore(&Store);
    // The active set's options, as the settings dialog hands them to the frame.
    Specif = &Store.Get((Dir / "CreateDrawings.xml").string()).ActiveSet()->Specif;
    Specif->SeparatorBlocks = "_"; // as a settings file gives it
  }
  void TearDown() override
  {
    // The former store goes back while Store still exists, since members are destroyed only after
    // TearDown. Otherwise the installed pointer would refer to a destroyed store.
    SetCreateDrawingsParamsStore(PreviousStore);
    TSettingsDialogTest::TearDown();
  }
  template <class T>
  T* Add(T3DObjectList* Owner, const std::string& Name)
  {
    auto* o = TObject3D::CreateOwned<T>(Owner);
    o->SetName(Name);
    return o;
  }
  // The default size matters to the tests: a cabinet holding just one such panel is expected to
  // report 500.00 x 300.00 as its block size.
  TFurnPanel* Panel(T3DObjectList* Owner, const std::string& Name, double W = 500, double H = 300)
  {
    return test_scenes::AddPanel(Owner, {.W = W, .H = H, .Name = Name});
  }
  // A kitchen: a loose panel, two cabinets of one name, the second with a drawer block
  // inside, a layer with a shelf and a draft block.
  void Kitchen()
  {
    // The order of creation is the order the tests expect in the tree and in the name lists, so an
    // object added in between shifts their indices. This panel lies directly in the model and so
    // belongs to the root block.
    Loose = Panel(DS.Model(), "Столешница", 1200, 600);
    Cabinet1 = Add<TFurnBlock>(DS.Model(), "Тумба");
    Side1 = Panel(Cabinet1, "Бок");
    Cabinet2 = Add<TFurnBlock>(DS.Model(), "Тумба");
    Side2 = Panel(Cabinet2, "Бок");
    Drawer = Add<TFurnBlock>(Cabinet2, "Ящик");
    Front = Panel(Drawer, "Фасад");
    // A layer inside a block stays one object of that block, and its panel is not listed
    // separately. The layer "Полки" below, directly in the model, becomes a block of its own.
    InnerLayer = Add<TLayer3D>(Drawer, "Слой ящика");
    Bottom = Panel(InnerLayer, "Дно");
    Layer = Add<TLayer3D>(DS.Model(), "Полки");
    Shelf = Panel(Layer, "Полка");
    Draft = Add<TDraftBlock>(DS.Model(), "Эскиз");
    Sketch = Panel(Draft, "Щит");
  }
  // Gives the names of the block's own objects in their order. Nested blocks that have a node of
  // their own do not appear among them.
  static std::vector<std::string> Names(const TBlockModel* Block)
  {
    std::vector<std::string> out;
    for (int i = 0; i < Block->Model()->Count(); ++i)
      out.push_back(Block->Model()->Items(i)->Name());
    return out;
  }
  // Skip is counted down only on entries whose name fits: with "Тумба" and 1, the first cabinet
  // takes Skip from 1 to 0 and the second is returned. A miss records a failure without ending the
  // test and gives null.
  TBlockModel* Block(const std::vector<std::unique_ptr<TBlockModel>>& List, const std::string& Name, int Skip = 0)
  {
    for (const auto& b : List)
      if (b->Name() == Name && Skip-- == 0)
        return b.get();
    ADD_FAILURE() << Name;
    return nullptr;
  }
  // The same search in the list that was handed over. Its repeated names are already numbered
  // there, so the second cabinet is found as "Тумба (2)" with Skip left at 0.
  TBlockModel* Block(const TBlockModelList& List, const std::string& Name, int Skip = 0)
  {
    for (int i = 0; i < List.Count(); ++i)
      if (List.Items(i)->Name() == Name && Skip-- == 0)
        return List.Items(i);
    ADD_FAILURE() << Name;
    return nullptr;
  }
  // The option is set before SetSpecif, which loads the check boxes from it, and the model comes
  // last. DraftBlockIsBlock decides whether a draft block gets a node or counts as a plain object.
  void Open(TFrameBlockSpecific& Frame, bool DraftBlockIsBlock = false)
  {
    Specif->ModelBlocksValue = true;
    Frame.SetSpecif(Specif);
    Frame.AddModel(*DS.Model(), "Кухня", DraftBlockIsBlock);
  }

  std::filesystem::path Dir;
  TCreateDrawingsParamsStore Store;
  TCreateDrawingsParamsStore* PreviousStore = nullptr;
  TCrDrawingParSpecif* Specif = nullptr;
  TDesigner3D DS;
  TFurnPanel *Loose = nullptr, *Side1 = nullptr, *Side2 = nullptr, *Front = nullptr, *Bottom = nullptr;
  TFurnPanel *Shelf = nullptr, *Sketch = nullptr;
  TFurnBlock *Cabinet1 = nullptr, *Cabinet2 = nullptr, *Drawer = nullptr;
  TLayer3D *Layer = nullptr, *InnerLayer = nullptr;
  TDraftBlock* Draft = nullptr;
};

using TNames = std::vector<std::string>;

TEST_F(BlockSpecific, TheTreeFollowsTheBlocksOfTheModel)
{
  Kitchen();
  for (const bool draftAsBlock : {false, true}) {
    TFrameBlockSpecific frame;
    Open(frame, draftAsBlock);
    QTreeWidget* tree = frame.VTBlockModel;
    // Three nodes are the two cabinets and the layer "Полки"; the draft block makes the fourth
    // when it counts as a block. The loose panel gets no node in either case.
    ASSERT_EQ(tree->topLevelItemCount(), draftAsBlock ? 4 : 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(), "Тумба");
    EXPECT_EQ(tree->topLevelItem(2)->text(0).toStdString(), "Полки");
    ASSERT_EQ(tree->topLevelItem(1)->childCount(), 1) << "the drawer block; a nested layer is no node";
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0).toStdString(), "Ящик");
    EXPECT_EQ(tree->topLevelItem(0)->checkState(0), Qt::Checked);

    const auto& blocks = frame.Blocks();
    const TBlockModel& root = *blocks.front();
    EXPECT_EQ(root.Name(), "Кухня");
    EXPECT_FALSE(root.Checked());
    EXPECT_EQ(frame.NodeOf(&root), nullptr) << "the root is not shown";
    // As a block, the draft takes its panel into its own entry and leaves the root only the loose
    // panel. Otherwise the draft block itself is listed as an object of the root.
    EXPECT_EQ(Names(&root), draftAsBlock ? TNames{"Столешница"} : (TNames{"Столешница", "Эскиз"}));
    EXPECT_EQ(Names(Block(blocks, "Ящик")), (TNames{"Фасад", "Слой ящика"}));
    EXPECT_EQ(Names(Block(blocks, "Тумба", 1)), TNames{"Бок"});
    EXPECT_EQ(Block(blocks, "Ящик")->Parent(), Block(blocks, "Тумба", 1));
    EXPECT_EQ(Block(blocks, "Тумба")->Parent(), &root);
    EXPECT_EQ(Block(blocks, "Тумба")->BlockSize(), "500.00 x 300.00 x 16.00 мм");
  }
}

TEST_F(BlockSpecific, UncheckedBlocksGiveTheirObjectsToTheNearestCheckedBlockAbove)
{
  Kitchen();
  {
    TFrameBlockSpecific frame;
    Open(frame);
    // The state is set on the tree's node, as a click would do. It has to happen before
    // FillModelList, which reads the checks and then empties the frame.
    frame.NodeOf(Block(frame.Blocks(), "Ящик"))->setCheckState(0, Qt::Unchecked);
    TBlockModelList list;
    frame.FillModelList(list);
    // The five entries are the root, two cabinets, the drawer and the shelf layer. The draft block
    // is an object of the root here and has no entry.
    ASSERT_EQ(list.Count(), 5) << "the emptied block stays in the list";
    EXPECT_EQ(Names(Block(list, "Тумба (2)")), (TNames{"Бок", "Фасад", "Слой ящика"}));
    EXPECT_EQ(Block(list, "Ящик")->Model()->Count(), 0);
    EXPECT_FALSE(Block(list, "Ящик")->Checked());
    EXPECT_EQ(Names(list.Items(0)), (TNames{"Столешница", "Эскиз"}));
    EXPECT_TRUE(frame.Blocks().empty()) << "the list now owns the blocks";
  }
  {
    TFrameBlockSpecific frame;
    Open(frame);
    // With the drawer and its cabinet both unchecked, the drawer's objects have to climb two
    // levels, past the cabinet, to reach the root.
    frame.NodeOf(Block(frame.Blocks(), "Ящик"))->setCheckState(0, Qt::Unchecked);
    frame.NodeOf(Block(frame.Blocks(), "Тумба", 1))->setCheckState(0, Qt::Unchecked);
    frame.NodeOf(Block(frame.Blocks(), "Полки"))->setCheckState(0, Qt::Unchecked);
    TBlockModelList list;
    frame.FillModelList(list);
    // The root keeps its own objects in front, and the moved ones follow in tree order: the second
    // cabinet's side, the drawer's front and layer, then the shelf.
    EXPECT_EQ(Names(list.Items(0)), (TNames{"Столешница", "Эскиз", "Бок", "Фасад", "Слой ящика", "Полка"}));
    EXPECT_EQ(Names(Block(list, "Тумба")), TNames{"Бок"});
    // Both side panels are called "Бок", so only comparing the pointer shows that the first
    // cabinet kept its own one.
    EXPECT_EQ(Block(list, "Тумба")->Model()->Items(0), Side1);
  }
  {
    TFrameBlockSpecific frame;
    Open(frame);
    QTest::mouseClick(frame.ButtonClearAll, Qt::LeftButton);
    TBlockModelList list;
    frame.FillModelList(list);
    // All objects end up in the root: its own two, a side from each cabinet, the drawer's front
    // and layer, and the shelf, which makes 2 + 2 + 2 + 1 = 7.
    EXPECT_EQ(list.Items(0)->Model()->Count(), 7);
    QTest::mouseClick(frame.ButtonSelectAll, Qt::LeftButton); // an empty tree now: nothing happens
  }
}

TEST_F(BlockSpecific, RepeatedCaptionsAreNumbered)
{
  Kitchen();
  Add<TFurnBlock>(DS.Model(), "Тумба");
  auto* other = Add<TFurnBlock>(DS.Model(), "Пенал");
  Add<TFurnBlock>(other, "Ящик");
  TFrameBlockSpecific frame;
  Open(frame);
  TBlockModelList list;
  frame.FillModelList(list);
  TNames names;
  for (int i = 0; i < list.Count(); ++i)
    names.push_back(list.Items(i)->Name());
  // Numbers are given among blocks of one parent only. The three "Тумба" lie side by side and
  // become "Тумба", "Тумба (2)" and "Тумба (3)", while the two "Ящик" have different parents and
  // both keep the bare name.
  EXPECT_EQ(names, (TNames{"Кухня", "Тумба", "Тумба (2)", "Ящик", "Полки", "Тумба (3)", "Пенал", "Ящик"}));
  EXPECT_EQ(Block(list, "Ящик")->Caption(), "Кухня_Тумба (2)_Ящик");
  // The separator is changed after the list was filled, and the next caption already uses it:
  // Caption joins the names from the root down at the time of the call and stores no text.
  Specif->SeparatorBlocks = "/";
  EXPECT_EQ(Block(list, "Ящик", 1)->Caption(), "Кухня/Пенал/Ящик");
}

TEST_F(BlockSpecific, TheOptionsAreLoadedAndSaved)
{
  Kitchen();
  Specif->HierarchyBlock = true;
  Specif->SeparatorBlocks = "-";
  TFrameBlockSpecific frame;
  Open(frame);
  EXPECT_TRUE(frame.CheckBoxModelBlock->isChecked());
  EXPECT_TRUE(frame.CheckBoxHierarchyBlock->isChecked());
  EXPECT_EQ(frame.eSeparator->text().toStdString(), "-");
  for (QWidget* w : std::initializer_list<QWidget*>{frame.VTBlockModel, frame.eSeparator, frame.ButtonSelectAll,
                                                    frame.ButtonClearAll, frame.CheckBoxHierarchyBlock})
    EXPECT_TRUE(w->isEnabled());
  // Switching the block-wise lists off has to disable every control that only matters for them,
  // not just the tree.
  frame.CheckBoxModelBlock->setChecked(false);
  for (QWidget* w : std::initializer_list<QWidget*>{frame.VTBlockModel, frame.eSeparator, frame.ButtonSelectAll,
                                                    frame.ButtonClearAll, frame.CheckBoxHierarchyBlock})
    EXPECT_FALSE(w->isEnabled());
  // Disabled controls can still be changed from code. FillModelList is expected to save their
  // values even though the block-wise option is off.
  frame.CheckBoxHierarchyBlock->setChecked(false);
  frame.eSeparator->setText("+");
  EXPECT_EQ(frame.eSeparator->maxLength(), 1);
  TBlockModelList list;
  frame.FillModelList(list);
  EXPECT_FALSE(Specif->ModelBlocksValue);
  EXPECT_FALSE(Specif->HierarchyBlock);
  EXPECT_EQ(Specif->SeparatorBlocks, "+");
  // Item 0 is the root, so item 1 is the first cabinet. Its caption shows that the saved separator
  // is in use at once.
  EXPECT_EQ(list.Items(1)->Caption(), "Кухня+Тумба");
}

} // namespace

namespace {

// Opened on the maker: the article names the whole model, without one the project's
// order; draft blocks follow the maker's switch.
TEST_F(BlockSpecific, OpenedOnTheMakerItsArticleNamesTheModel)
{
  Kitchen();
  TDrawingMaker maker;
  TFrameBlockSpecific frame;
  frame.SetSpecif(Specif);
  // This name is the fallback for the root. It is used in the first AddModel, when the maker has
  // neither a model nor an article.
  Store.Current()->ProjectOrderName = "Заказ 17";
  frame.AddModel(maker);
  ASSERT_EQ(frame.Blocks().size(), 1u) << "no model, only the root";
  EXPECT_EQ(frame.Blocks().front()->Name(), "Заказ 17");
  maker.SetModel(DS.Model());
  auto* article = TObject3D::CreateOwned<TFurnArticle>(DS.Model());
  article->SetName("Кухня Лира");
  maker.SetFurnInfo(article);
  for (const bool asm_ : {true, false}) {
    // The switch has to be set before AddModel, which reads it. Its sense is the reverse of Open's
    // argument: true makes the draft block an assembly without a node, giving 3 nodes, and false
    // gives 4.
    Store.SetDraftBlockIsAsm(asm_);
    // The same frame is filled again each time. The counts hold only because AddModel replaces the
    // former tree instead of adding to it.
    frame.AddModel(maker);
    EXPECT_EQ(frame.Blocks().front()->Name(), "Кухня Лира");
    EXPECT_EQ(frame.VTBlockModel->topLevelItemCount(), asm_ ? 3 : 4);
  }
}

} // namespace
