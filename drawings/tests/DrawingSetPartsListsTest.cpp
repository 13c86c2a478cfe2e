// The specification tables of a drawing set made from small cabinets: which tables a
// model gets and with what names, headers and formats, the blocks' tables and
// captions, and the sheets and files they are written to.
#include "drawings/settings/DrawingSetPartsLists.h"

#include "drawings/settings/ColumnFormats.h"
#include "drawings/drawers/DrawingCalc.h"
#include "drawings/sheets/DrawingObjects.h"
#include "drawings/partslists/PartsListExports.h"
#include "persistence/Library.h"
#include "kernel3d/Designer3D.h"
#include "persistence/TextCodecs.h"
#include "settings/MaterialName.h"
#include "drawings/tests/PartsListRunFixture.h"
#include "drawings/tests/TestScenes.h"
#include "drawings/tests/WorkbookListing.h"

#include <fstream>
#include <set>
#include <sstream>

using namespace spectest;
using DrawingRules::TDrawingCalc;

namespace {

// The material list holds the whole string, carriage return included, and SetSpecific compares
// against it exactly. Names of tables are compared after ExtractMaterialName instead.
const std::string Chipboard = "ЛДСП 16\rA-16";
const std::string Fibreboard = "МДФ 19\rB-19";
const std::string BandSheet = "Кромка листовая\rK-2";

// Each test builds a small model in DS, sets options through Specif() and makes the tables into A
// and B. The two lists run parallel: the table at an index in B is the dBase copy of the one at
// that index in A.
class DrawingSetPartsListsTest : public testing::Test {
protected:
  void SetUp() override
  {
    Env = std::make_unique<TSpecificationsEnvironment>();
    Article = TObject3D::CreateTemp<TFurnArticle>(&DS);
    Article->SetName("Шкаф");
    Article->OrderName = "Заказ 7";
    Article->Code = "Ш-1";
  }
  void TearDown() override
  {
    // The maker inside Env was handed a raw pointer to the article and the designer's model, so
    // Env goes first, while both still exist.
    Env.reset();
    Article.reset();
  }
  TCrDrawingParSpecif& Specif() { return Env->Specif(); }
  TDrawingMaker& Maker() { return *Env->Maker; }
  // The maker on the designer's model with its materials read.
  void Ready()
  {
    // The model has to be set before BeforeMake, which reads the materials from it. Tests that
    // mark materials therefore call Ready first and change the list afterwards.
    Maker().SetModel(DS.Model());
    Maker().SetFurnInfo(Article.get());
    Maker().BeforeMake();
    // As the run does before its specification step.
    Maker().Materials().SetOnlySelected(Env->Params().MakeForSelected);
  }
  void Make()
  {
    // Make runs Ready itself, so a test that has to change the material marks calls Ready,
    // SetSpecific and MakeSetSpecifications separately instead of using Make.
    Ready();
    // Some tests call Make several times; without this the objects of the previous run would be
    // collected again.
    Objects.Clear();
    Objects.AddObjects(DS.Model(), false);
    MakeSetSpecifications(Maker(), Objects, A, B);
  }
  void SetSpecific(const std::string& Material, bool Value)
  {
    // This has to be the maker's own list, taken by reference, since the tables are made from the
    // marks in it. A name that is not found changes nothing.
    TMaterials& list = Maker().Materials().MaterialList();
    for (int i = 0; i < list.Count(); ++i)
      if (list.Items(i).Name == Material)
        list.Items(i).Specific = Value;
  }
  TFurnAsm* Assembly(const std::string& Name, const std::string& Pos, T3DObjectList* Owner = nullptr)
  {
    TFurnAsm* a = test_scenes::AddAssembly(Owner ? Owner : DS.Model(), Name, Pos);
    // Every assembly gets one chipboard panel. Its position hangs on the assembly's, so "3" gives
    // "3.1", while an assembly without a position gets a panel without one.
    AddPanel(a, 300, 200, Pos.empty() ? "" : Pos + ".1", Chipboard);
    return a;
  }
  std::vector<std::string> Names(const TSpecificTableList& L)
  {
    std::vector<std::string> out;
    for (const auto& t : L)
      out.push_back(t->TableName);
    return out;
  }
  std::string ReadText(const std::string& Name)
  {
    // Binary mode keeps the bytes as written. A file that cannot be opened yields an empty string,
    // which shows up as text not found in the calling test.
    std::ifstream in(Env->TextFolder() + Name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    // New text files are written in the system's 8-bit code page.
    return AnsiToUtf8(s.str());
  }

  std::unique_ptr<TSpecificationsEnvironment> Env;
  TDesigner3D DS;
  std::unique_ptr<TFurnArticle> Article;
  TDrawingObjects Objects;
  TSpecificTableList A, B;
};

} // namespace

TEST_F(DrawingSetPartsListsTest, TheMakerRunsTheseStepsByDefault)
{
  // A maker that nobody has configured must already have its three specification steps, as callers
  // may invoke them without a check.
  TDrawingMaker fresh;
  ASSERT_TRUE(fresh.Steps.MakeSpecifications);
  ASSERT_TRUE(fresh.Steps.MakeBlockSpecifications);
  ASSERT_TRUE(fresh.Steps.OutputSpecifications);
  // The installed step is this one: it makes the part table of a panel.
  AddPanel(DS.Model(), 700, 500, "1", Chipboard);
  Maker().SetModel(DS.Model());
  Maker().SetFurnInfo(Article.get());
  Maker().BeforeMake();
  Objects.AddObjects(DS.Model(), false);
  // The call goes through the installed step and not through MakeSetSpecifications by name, so a
  // different default step would show up here.
  Maker().Steps.MakeSpecifications(Maker(), Objects, A, B);
  EXPECT_EQ(Names(A), std::vector<std::string>{"панели и профили"});
}

TEST_F(DrawingSetPartsListsTest, SplitByMaterialMakesOneTablePerMarkedMaterialInListOrder)
{
  AddPanel(DS.Model(), 700, 500, "1", Chipboard);
  AddPanel(DS.Model(), 600, 400, "2", Fibreboard);
  AddPanel(DS.Model(), 500, 300, "3", Chipboard);
  Specif().IsTableSplitMaterial = true;
  Ready();
  const TMaterials& list = Maker().Materials().MaterialList();
  ASSERT_EQ(list.Count(), 2);
  std::vector<std::string> expected;
  // The expected names are taken from the material list itself, so the test checks that the tables
  // follow the list without fixing how the list is ordered.
  for (int i = 0; i < list.Count(); ++i)
    expected.push_back(ExtractMaterialName(list.Items(i).Name));
  Objects.AddObjects(DS.Model(), false);
  MakeSetSpecifications(Maker(), Objects, A, B);
  ASSERT_EQ(Names(A), expected);
  ASSERT_EQ(Names(B), expected);
  // The chipboard table may be first or second. With two tables, 1 - chip is the index of the
  // other one.
  const int chip = expected[0] == ExtractMaterialName(Chipboard) ? 0 : 1;
  // Each table holds the parts of its own material only.
  EXPECT_GE(RowWith(*A[size_t(chip)], "Панель 1"), 0);
  EXPECT_GE(RowWith(*A[size_t(chip)], "Панель 3"), 0);
  // RowWith answers -1 when no row holds the text, so this is the check for a part that must be
  // absent.
  EXPECT_EQ(RowWith(*A[size_t(chip)], "Панель 2"), -1);
  EXPECT_GE(RowWith(*A[size_t(1 - chip)], "Панель 2"), 0);
  EXPECT_EQ(A[0]->Caption, std::vector<std::string>{"Спецификация на " + expected[0]});
  EXPECT_EQ(HeaderOf(*A[0], "Заказ"), "Заказ 7");
  EXPECT_EQ(HeaderOf(*A[0], "Изделие"), "Шкаф");
  EXPECT_EQ(HeaderOf(*A[0], "Артикул изделия"), "Ш-1");
  EXPECT_TRUE(dynamic_cast<const TOutInfoFormatPanel*>(A[0]->ColumnAdapter));
  EXPECT_TRUE(dynamic_cast<const TOutInfoFormatPanel*>(B[0]->ColumnAdapter));
}

TEST_F(DrawingSetPartsListsTest, WithoutSplitOneTableHoldsTheMarkedMaterialsOnly)
{
  AddPanel(DS.Model(), 700, 500, "1", Chipboard);
  AddPanel(DS.Model(), 600, 400, "2", Fibreboard);
  AddPanel(DS.Model(), 500, 300, "3", Chipboard);
  Specif().IsTableSplitMaterial = false;
  Ready();
  // The mark has to be cleared between Ready, which reads the materials, and the making of the
  // tables, which uses the marks.
  SetSpecific(Fibreboard, false);
  Objects.AddObjects(DS.Model(), false);
  MakeSetSpecifications(Maker(), Objects, A, B);
  ASSERT_EQ(Names(A), std::vector<std::string>{"панели и профили"});
  EXPECT_GE(RowWith(*A[0], "Панель 1"), 0);
  EXPECT_GE(RowWith(*A[0], "Панель 3"), 0);
  EXPECT_EQ(RowWith(*A[0], "Панель 2"), -1);
}

TEST_F(DrawingSetPartsListsTest, NoMarkedMaterialMakesNoPartTable)
{
  AddPanel(DS.Model(), 700, 500, "1", Chipboard);
  Ready();
  SetSpecific(Chipboard, false);
  Objects.AddObjects(DS.Model(), false);
  MakeSetSpecifications(Maker(), Objects, A, B);
  // With nothing marked the lists stay empty: no table with a bare header is made.
  EXPECT_TRUE(A.empty());
  EXPECT_TRUE(B.empty());
}

TEST_F(DrawingSetPartsListsTest, SheetBandsGetTheirTableExceptForTheDeliveryList)
{
  for (const bool delivery : {false, true}) {
    SCOPED_TRACE(delivery);
    // The lists and the model are fixture members and outlive a pass, so both are emptied before
    // the second one.
    A.clear();
    B.clear();
    // The guard lives for one pass of the loop and has to be in place before Make, because the
    // mode decides the format of the part table and whether the bands get a table.
    TDrawingModeGuard mode(Env->Params(), delivery ? TDrawingMode::dmSpecifProject : TDrawingMode::dmDefault);
    DS.Model()->Clear();
    TFurnPanel* p = AddPanel(DS.Model(), 700, 500, "1", Chipboard);
    AddSheetBand(*p, BandSheet);
    Make();
    if (!delivery) {
      ASSERT_EQ(Names(A), (std::vector<std::string>{"панели и профили", "листовые облицовки"}));
      EXPECT_TRUE(dynamic_cast<const TOutInfoFormatPanel*>(A[0]->ColumnAdapter));
      // A and B agree on the format of the band table; only the part table of the delivery list
      // differs between them.
      EXPECT_TRUE(dynamic_cast<const TOutInfoFormatSpecifButts*>(A[1]->ColumnAdapter));
      EXPECT_TRUE(dynamic_cast<const TOutInfoFormatSpecifButts*>(B[1]->ColumnAdapter));
    } else {
      ASSERT_EQ(Names(A), std::vector<std::string>{"панели и профили"});
      EXPECT_TRUE(dynamic_cast<const TOutInfoFormatPanelDeliveryList*>(A[0]->ColumnAdapter));
      // The dBase copy keeps the plain part format.
      EXPECT_TRUE(dynamic_cast<const TOutInfoFormatPanel*>(B[0]->ColumnAdapter));
    }
  }
}

TEST_F(DrawingSetPartsListsTest, PositionedAssembliesComeFirstInPositionOrderThenTheOthersByName)
{
  AddPanel(DS.Model(), 700, 500, "1", Chipboard);
  // The assemblies are added in an order that is wrong on both counts: 12 before 3, and the
  // unpositioned names in reverse alphabetical order. The order checked below can then come only
  // from sorting.
  Assembly("Ящик", "12");
  Assembly("Дверь", "3");
  Assembly("Цоколь", "");
  Assembly("Антресоль", "");
  Specif().ForAssembly = true;
  Specif().SortAssemblyType = sstPosit;
  Make();
  ASSERT_EQ(Names(A), (std::vector<std::string>{"панели и профили", "сборки"}));
  const TSpecificTable& t = *A[1];
  const int door = RowWith(t, "Дверь"), box = RowWith(t, "Ящик");
  const int plinth = RowWith(t, "Цоколь"), mezzanine = RowWith(t, "Антресоль");
  // These checks must stop the test: a missing row is -1 and would pass the "less than"
  // comparisons that follow.
  ASSERT_GE(door, 0);
  ASSERT_GE(box, 0);
  ASSERT_GE(plinth, 0);
  ASSERT_GE(mezzanine, 0);
  // Compared as text, "12" would come before "3".
  EXPECT_LT(door, box); // 3 before 12: positions compare as numbers
  EXPECT_LT(box, mezzanine);
  EXPECT_LT(mezzanine, plinth);
  EXPECT_EQ(t.Caption, std::vector<std::string>{"Спецификация на сборки"});
  EXPECT_TRUE(dynamic_cast<const TOutInfoFormatAssembly*>(A[1]->ColumnAdapter));
  EXPECT_TRUE(dynamic_cast<const TOutInfoFormatAssembly*>(B[1]->ColumnAdapter));
}

TEST_F(DrawingSetPartsListsTest, AssemblyAndFittingTablesFollowTheirSwitches)
{
  AddPanel(DS.Model(), 700, 500, "1", Chipboard);
  Assembly("Дверь", "3");
  // The assembly switch adds a table of its own, while the AsmFast switch adds one combined table
  // for fasteners, fittings and assemblies.
  const struct {
    bool AsmFast, Assembly, Fastener;
    std::vector<std::string> Tables;
  } cases[] = {
      {false, false, false, {"панели и профили"}},
      {false, true, false, {"панели и профили", "сборки"}},
      {true, false, false, {"панели и профили", "крепеж, фурнитуру, сборки"}},
      // No fitting in the model: the fitting table stays away.
      {false, false, true, {"панели и профили"}},
  };
  for (const auto& c : cases) {
    A.clear();
    B.clear();
    // All three switches are set in every pass, so none keeps its value from the case before.
    Specif().ForAsmFast = c.AsmFast;
    Specif().ForAssembly = c.Assembly;
    Specif().ForFastener = c.Fastener;
    Make();
    EXPECT_EQ(Names(A), c.Tables);
  }
}

TEST_F(DrawingSetPartsListsTest, HiddenAndUnselectedAssembliesFollowTheSettings)
{
  // A selection in the model limits the parts to it: the panel is chosen too.
  AddPanel(DS.Model(), 700, 500, "1", Chipboard)->SetSelected(true);
  // The door is both hidden and unselected. The three runs below separate the two reasons for
  // leaving it out.
  TFurnAsm* hidden = Assembly("Дверь", "3");
  hidden->SetVisible(false);
  Assembly("Ящик", "4")->SetSelected(true);
  Specif().ForAssembly = true;
  Make();
  ASSERT_EQ(A.size(), 2u) << testing::PrintToString(Names(A));
  EXPECT_EQ(RowWith(*A[1], "Дверь"), -1);
  EXPECT_GE(RowWith(*A[1], "Ящик"), 0);
  A.clear();
  B.clear();
  Env->Set().AddHiddenObjects = true;
  Make();
  ASSERT_EQ(A.size(), 2u);
  // The door appears although it is still not selected, so at this point only its visibility had
  // kept it out of the assembly table.
  EXPECT_GE(RowWith(*A[1], "Дверь"), 0);
  A.clear();
  B.clear();
  Env->Params().MakeForSelected = true;
  // Both settings matter here: the run is made for the selection, and the specification is not
  // widened to all objects. The door drops out again even though hidden objects are still allowed.
  Specif().SpecificForAllObjects = false;
  Make();
  ASSERT_FALSE(A.empty());
  // The assembly table comes last, so back() finds it however many tables stand before it.
  EXPECT_EQ(RowWith(*A.back(), "Дверь"), -1);
  EXPECT_GE(RowWith(*A.back(), "Ящик"), 0);
}

TEST_F(DrawingSetPartsListsTest, TheGostFileGetsEveryTableAndGoesToTheSpecificationDialog)
{
  AddPanel(DS.Model(), 700, 500, "1", Chipboard);
  Assembly("Дверь", "3");
  Specif().ForAssembly = true;
  Specif().FileFormats = SpecifFormat(ffGOST);
  Make();
  // The GOST file is already written while the tables are made; OutputSpecifications is not called
  // in this test.
  ASSERT_EQ(Env->UI->SpecificationFiles.size(), 1u);
  const std::string file = Env->UI->SpecificationFiles[0];
  // The text folder ends with a separator, since file names are appended to it directly. Taking
  // parent_path on both sides strips it, and the two folders compare equal.
  EXPECT_EQ(std::filesystem::path(file).parent_path(), std::filesystem::path(Env->TextFolder()).parent_path());
  EXPECT_EQ(std::filesystem::path(file).extension(), ".spc");
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = AnsiToUtf8(s.str());
  // The second table was appended, not written over the first.
  EXPECT_NE(text.find("Панель 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Дверь"), std::string::npos) << text;
  // The dialog's sheet gets its number and is shown with the sheets' drawing object.
  ASSERT_FALSE(Env->UI->Windows.empty());
  EXPECT_NE(Env->UI->Windows.back()->Caption.find("Лист_1"), std::string::npos);
}

TEST_F(DrawingSetPartsListsTest, TheBlockCaptionJoinsTheNamesFromTheTopWithTheSeparator)
{
  Specif().SeparatorBlocks = "/";
  // Parents are plain pointers, so a parent has to outlive its children; declaring the blocks from
  // the top down ensures this.
  TBlockModel a("A", nullptr);
  TBlockModel b("B", &a);
  TBlockModel c("C", &b);
  EXPECT_EQ(a.Caption(), "A");
  EXPECT_EQ(b.Caption(), "A/B");
  EXPECT_EQ(c.Caption(), "A/B/C");
  EXPECT_EQ(c.Separator(), "/");
  TBlockModel fresh("D", nullptr);
  // This block has no parent and has not been asked for its caption. It still answers the default
  // "_", although the setting is "/".
  EXPECT_EQ(fresh.Separator(), "_");
  fresh.SetBlockSize(600, 720.5, 1.005);
  // Sizes are printed with two decimals. 1.005 has no exact binary form and the nearest double
  // lies just below it, so it prints as 1.00 and not 1.01.
  EXPECT_EQ(fresh.BlockSize(), "600.00 x 720.50 x 1.00 мм");
}

TEST_F(DrawingSetPartsListsTest, ABlockCopyKeepsItsObjectsAndState)
{
  TBlockModel parent("P", nullptr);
  TBlockModel block("K", &parent);
  TFurnPanel* p = AddPanel(DS.Model(), 700, 500, "1", Chipboard);
  block.Add(p);
  block.SetChecked(false);
  block.SetBlockSize(1, 2, 3);
  std::unique_ptr<TBlockModel> copy = block.MakeCopy();
  EXPECT_EQ(copy->Name(), "K");
  // The copy hangs under the same parent object; the parent itself is not copied.
  EXPECT_EQ(copy->Parent(), &parent);
  ASSERT_TRUE(copy->Model());
  EXPECT_EQ(copy->Model()->Count(), 1);
  EXPECT_FALSE(copy->Checked());
  EXPECT_EQ(copy->BlockSize(), block.BlockSize());
  TBlockModel sum("S", nullptr);
  sum.Add(block);
  sum.Add(block);
  // Adding a block adds its objects, and no duplicates are removed: the same single panel added
  // twice counts as two.
  EXPECT_EQ(sum.Model()->Count(), 2);
  // Freeing the block's list leaves the sum with its two entries, so the sum keeps a list of its
  // own.
  block.FreeModel();
  sum.Add(block); // a block without its list adds nothing
  EXPECT_EQ(sum.Model()->Count(), 2);
}

TEST_F(DrawingSetPartsListsTest, BlockWiseEachBlockIsOneSheetNamedByItsCaption)
{
  Specif().SeparatorBlocks = "/";
  Specif().ModelBlocksValue = true;
  Specif().ForAssembly = true;
  Specif().FileFormats = SpecifFormat(ffLDW) | SpecifFormat(ffTXT);
  TBlockModelList& blocks = Maker().ModelList();
  // The list takes ownership of the block and returns a plain pointer, which the test uses to fill
  // the block and to make it the parent of the next one.
  TBlockModel* a = blocks.Add(std::make_unique<TBlockModel>("A", nullptr));
  TBlockModel* b = blocks.Add(std::make_unique<TBlockModel>("B", a));
  a->Add(AddPanel(DS.Model(), 700, 500, "1", Chipboard));
  a->Add(Assembly("Дверь", "3"));
  b->Add(AddPanel(DS.Model(), 600, 400, "2", Chipboard));
  b->Add(Assembly("Ящик", "4"));
  a->SetBlockSize(800, 720, 560);
  Ready();
  MakeBlockSpecifications(Maker(), A, B);
  // The maker has to be back on the whole model when the blocks' tables are finished, so that
  // later steps do not work on a single block.
  EXPECT_EQ(Maker().Model(), DS.Model());
  // Two blocks with a part table and an assembly table each make four, grouped by block: indexes 0
  // and 1 belong to "A", 2 and 3 to "A/B".
  ASSERT_EQ(A.size(), 4u);
  ASSERT_EQ(B.size(), 4u);
  const std::string captions[] = {"A", "A", "A/B", "A/B"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(A[i]->BlockName, captions[i]);
    EXPECT_EQ(HeaderOf(*A[i], "Изделие"), captions[i]);
    EXPECT_EQ(HeaderOf(*B[i], "Изделие"), captions[i]);
    EXPECT_EQ(HeaderOf(*A[i], "Заказ"), "Заказ 7");
    // A block's table does not carry the article's code: the header shows "?" here, where the
    // tables of the whole model show "Ш-1".
    EXPECT_EQ(HeaderOf(*A[i], "Артикул изделия"), "?");
  }
  EXPECT_EQ(HeaderOf(*A[0], "Габариты блока"), "800.00 x 720.00 x 560.00 мм");
  EXPECT_GE(RowWith(*A[0], "Панель 1"), 0);
  // Panel 2 lies in the inner block. It must not appear in the table of the outer one, although
  // that block is its parent.
  EXPECT_EQ(RowWith(*A[0], "Панель 2"), -1);
  EXPECT_GE(RowWith(*A[3], "Ящик"), 0);

  OutputSpecifications(Maker(), A, B);
  // The four tables end up on two sheets, one per block, and each sheet is named after the block's
  // caption instead of the table's name.
  const std::vector<std::string> expected = {
      TDrawingCalc::FormatSpecifName("000", "Спецификация на A", Article.get()),
      TDrawingCalc::FormatSpecifName("000", "Спецификация на A/B", Article.get())};
  EXPECT_EQ(Env->UI->Captions(), expected);
  // The slash of the caption does not make a folder: the file name has "_" there.
  bool onlyFiles = false;
  // onlyFiles is filled by the call and tells whether the folder holds nothing but files. A
  // caption used unchanged as a name would have made a folder "A" here.
  const std::vector<std::string> files = Env->TextFiles(&onlyFiles);
  EXPECT_TRUE(onlyFiles);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_TRUE(std::any_of(files.begin(), files.end(),
                          [](const std::string& F) { return F.find("A_B") != std::string::npos; }));
  for (const std::string& f : files)
    EXPECT_EQ(f.find('/'), std::string::npos);
}

TEST_F(DrawingSetPartsListsTest, BlockWiseTextInOneFileEndsEachBlockWithItsLine)
{
  Specif().ModelBlocksValue = true;
  Specif().OutPutTXTinOneFile = true;
  Specif().FileFormats = SpecifFormat(ffTXT);
  TBlockModelList& blocks = Maker().ModelList();
  TBlockModel* a = blocks.Add(std::make_unique<TBlockModel>("Низ", nullptr));
  TBlockModel* b = blocks.Add(std::make_unique<TBlockModel>("Верх", nullptr));
  a->Add(AddPanel(DS.Model(), 700, 500, "1", Chipboard));
  b->Add(AddPanel(DS.Model(), 600, 400, "2", Chipboard));
  Ready();
  MakeBlockSpecifications(Maker(), A, B);
  OutputSpecifications(Maker(), A, B);
  const std::vector<std::string> files = Env->TextFiles();
  ASSERT_EQ(files.size(), 1u);
  const std::string text = ReadText(files[0]);
  const size_t first = text.find("Панель 1"), end1 = text.find("Конец блока Низ");
  const size_t second = text.find("Панель 2"), end2 = text.find("Конец блока Верх");
  // npos is the largest size_t, so a missing closing line would pass as "after" the panel. The
  // positions are compared only once all four have been found.
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(end1, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  ASSERT_NE(end2, std::string::npos);
  // The closing line of the first block has to stand between the two panels. If both lines were
  // written at the end of the file, the comparison of end1 with second would fail.
  EXPECT_LT(first, end1);
  EXPECT_LT(end1, second);
  EXPECT_LT(second, end2);
}

TEST_F(DrawingSetPartsListsTest, TheHierarchyTableListsTheChosenBlocksInsideABlock)
{
  Specif().ModelBlocksValue = true;
  Specif().HierarchyBlock = true;
  Specif().SeparatorBlocks = "/";
  TBlockModelList& blocks = Maker().ModelList();
  TBlockModel* top = blocks.Add(std::make_unique<TBlockModel>("Шкаф", nullptr));
  TBlockModel* inner = blocks.Add(std::make_unique<TBlockModel>("Ящик", top));
  TBlockModel* unchosen = blocks.Add(std::make_unique<TBlockModel>("Полка", top));
  // The shelf also sits inside the top block, but an unchosen block must not be listed.
  unchosen->SetChecked(false);
  top->Add(AddPanel(DS.Model(), 700, 500, "1", Chipboard));
  inner->Add(AddPanel(DS.Model(), 600, 400, "2", Chipboard));
  Ready();
  MakeBlockSpecifications(Maker(), A, B);
  // The plain pointers refer to tables owned by A, so they are valid only as long as A is left
  // unchanged.
  std::vector<const TSpecificTable*> hierarchy;
  for (const auto& t : A)
    if (t->TableName == "список слоев и блоков")
      hierarchy.push_back(t.get());
  // Only the top block has a chosen block inside it.
  ASSERT_EQ(hierarchy.size(), 1u);
  const TSpecificTable& h = *hierarchy[0];
  EXPECT_EQ(h.BlockName, "Шкаф");
  // One heading row and one row for the drawer: the unchosen shelf is left out. The drawer is
  // listed by its full caption, "Шкаф/Ящик".
  ASSERT_EQ(h.RowCount(), 2);
  EXPECT_EQ(h.Cells(0, 0), "Наименование блока");
  EXPECT_EQ(h.Cells(0, 1), "Шкаф/Ящик");
  EXPECT_TRUE(dynamic_cast<const TOutInfoFormatHierarchyBlock*>(h.ColumnAdapter));
}

TEST_F(DrawingSetPartsListsTest, NotBlockWiseEachTableIsASheetAndAFile)
{
  AddPanel(DS.Model(), 700, 500, "1", Chipboard);
  Assembly("Дверь", "3");
  Specif().ForAssembly = true;
  Specif().FileFormats = SpecifFormat(ffLDW) | SpecifFormat(ffTXT) | SpecifFormat(ffDBF) | SpecifFormat(ffXLS);
  Make();
  OutputSpecifications(Maker(), A, B);
  EXPECT_EQ(Env->UI->Captions(),
            (std::vector<std::string>{
                TDrawingCalc::FormatSpecifName("000", "Спецификация на панели и профили", Article.get()),
                TDrawingCalc::FormatSpecifName("000", "Спецификация на сборки", Article.get())}));
  const std::vector<std::string> files = Env->TextFiles();
  // A multiset keeps repeated extensions, which the counts below depend on.
  std::multiset<std::string> extensions;
  for (const std::string& f : files)
    extensions.insert(std::filesystem::path(f).extension().string());
  // Two tables give two text files and two dBase files, while the workbook holds both tables in a
  // single file. The ffXLS format writes .xlsx.
  EXPECT_EQ(extensions.count(".txt"), 2u);
  EXPECT_EQ(extensions.count(".dbf"), 2u);
  EXPECT_EQ(extensions.count(".xlsx"), 1u);
  EXPECT_EQ(extensions.count(".xls"), 0u);
}

// A set of three tables (two materials each in a table of their own, the assemblies)
// written as one text file, a workbook and a GOST file: the bytes are those the writer
// gave when it wrote each file anew after every table (the workbook part by part, its
// time stamps aside).
TEST_F(DrawingSetPartsListsTest, ASetOfThreeTablesWritesTheKnownFiles)
{
  AddPanel(DS.Model(), 700, 500, "1", Chipboard);
  AddPanel(DS.Model(), 600, 400, "2", Fibreboard);
  AddPanel(DS.Model(), 550, 300, "4", Chipboard);
  Assembly("Дверь", "3");
  Specif().IsTableSplitMaterial = true;
  Specif().ForAssembly = true;
  Specif().OutPutTXTinOneFile = true;
  Specif().FileFormats = SpecifFormat(ffTXT) | SpecifFormat(ffXLS) | SpecifFormat(ffGOST);
  Ready();
  // The maker's own object list and MakeSpecificationTables are used here in place of the
  // fixture's lists, so making and output run in one call, as the maker itself connects them.
  Maker().DrawingObjects().AddObjects(DS.Model(), false);
  Maker().MakeSpecificationTables();
  const std::string golden = std::string(KD_TEST_DATA_DIR) + "/set-of-three/set";
  const std::vector<std::string> files = Env->TextFiles();
  std::set<std::string> extensions;
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    const std::string extension = std::filesystem::path(f).extension().string();
    extensions.insert(extension);
    const std::string made = Env->TextFolder() + f;
    if (extension == ".xlsx") {
      const std::vector<std::string> parts = WorkbookListing(KD_OPENPYXL_PYTHON, KD_ZIP_PARTS, made);
      // Two listings that both came out empty would compare equal; a minimum number of parts rules
      // that out.
      EXPECT_GE(parts.size(), 8u);
      EXPECT_EQ(parts, WorkbookListing(KD_OPENPYXL_PYTHON, KD_ZIP_PARTS, golden + extension));
    } else {
      auto bytes = [](const std::string& Name) {
        std::ifstream in(Name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
      };
      // A reference file that cannot be opened reads as an empty string, and an empty output would
      // match it, so the output must have contents first.
      EXPECT_FALSE(bytes(made).empty());
      EXPECT_EQ(bytes(made), bytes(golden + extension));
    }
  }
  // The loop checks only the files it finds. Comparing the extensions makes a kind of file that
  // was never written fail the test.
  EXPECT_EQ(extensions, (std::set<std::string>{".spc", ".txt", ".xlsx"}));
}

TEST_F(DrawingSetPartsListsTest, AllSheetsInOneWhenAsked)
{
  AddPanel(DS.Model(), 700, 500, "1", Chipboard);
  Assembly("Дверь", "3");
  Specif().ForAssembly = true;
  Specif().OutPutLDWinOneFile = true;
  Specif().FileFormats = SpecifFormat(ffLDW);
  Make();
  OutputSpecifications(Maker(), A, B);
  // The single sheet has a general name, as it holds both tables and belongs to neither.
  EXPECT_EQ(Env->UI->Captions(),
            std::vector<std::string>{TDrawingCalc::FormatSpecifName("000", "Спецификации", Article.get())});
}

TEST_F(DrawingSetPartsListsTest, TheWorkbookGoesIntoTheLibraryAsXlsxAndToTheDiskAsTheModeSays)
{
  AddPanel(DS.Model(), 700, 500, "1", Chipboard);
  Specif().FileFormats = SpecifFormat(ffXLS);
  Env->Set().SaveToLibrary = true;
  const struct {
    TTxtSaveMode Mode;
    bool Library, Disk;
  } cases[] = {{txtsmToLibrary, true, false}, {txtsmToDisk, false, true}, {txtsmToAll, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.Mode));
    A.clear();
    B.clear();
    // Files of the previous mode would be taken for output of this one, so the folder is emptied
    // and created again.
    std::filesystem::remove_all(Env->TextFolder());
    std::filesystem::create_directories(Env->TextFolder());
    Env->Set().TxtSaveMode = c.Mode;
    // Each mode gets a library file of its own, so entries stored in an earlier pass cannot be
    // counted. The path has to be set before OpenDrawingsLibrary is called.
    Env->Params().LibPath = (Env->Dir / ("set" + std::to_string(int(c.Mode)) + ".bln")).string();
    Make();
    Maker().OpenDrawingsLibrary();
    ILibrary* lib = Maker().DrawingsLibrary();
    ASSERT_TRUE(lib);
    OutputSpecifications(Maker(), A, B);
    std::vector<TLibEntry> entries;
    // The folder, named after the article, need not exist when the mode writes only to the disk,
    // so it is looked up before its files are listed.
    if (lib->Structure().FindFolder("Шкаф"))
      lib->GetFiles("Шкаф", entries);
    std::vector<std::string> names;
    for (const TLibEntry& e : entries)
      names.push_back(e.Name);
    // The workbook is named after the whole set even when it holds one table.
    const std::string workbook = SpecificationFileName(Maker(), "Спецификации") + ".xlsx";
    EXPECT_EQ(names, c.Library ? std::vector<std::string>{workbook} : std::vector<std::string>{});
    EXPECT_EQ(Env->TextFiles(), c.Disk ? std::vector<std::string>{workbook} : std::vector<std::string>{});
    if (c.Library) {
      // Made again into the same library: the workbook is replaced.
      OutputSpecifications(Maker(), A, B);
      entries.clear();
      lib->GetFiles("Шкаф", entries);
      EXPECT_EQ(entries.size(), 1u);
    }
  }
}
