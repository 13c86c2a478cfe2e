// The delivery list of a project of cabinet models: the models are written to files,
// listed in a project (with a nested sub-project), and opened again by the list in a
// 3D control that is never shown (Qt's offscreen platform).
#include "drawings/partslists/DeliveryList.h"

#include "drawings/settings/ColumnFormats.h"
#include "drawings/settings/DrawingSetPartsLists.h"
#include "drawings/maker/ModelFileDocuments.h"
#include "drawings/widgets/Document3DAdapters.h"
#include "drawings/partslists/PartsListObjects.h"
#include "persistence/Library.h"
#include "persistence/TextCodecs.h"
#include "projects/ProjectFile.h"
#include "settings/ParamsPaths.h"
#include "settings/tests/FoldersUnder.h"
#include "drawings/tests/PartsListRunFixture.h"
#include "drawings/tests/TestScenes.h"
#include "view3d/Control3D.h"
#include "view3d/GLControl.h"

#include <QApplication>

#include <fstream>
#include <sstream>

using namespace spectest;

namespace {

// The drafting font measures texts through Qt, and the list's control is a widget: one
// widget application with the shared contexts of the controls, on the offscreen platform.
class TWidgetApplication : public ::testing::Environment {
public:
  void SetUp() override
  {
    // A platform chosen from outside is kept. The variable has to be set before the application is
    // made, because Qt reads it in the constructor.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these must
    // outlast SetUp and are static.
    static int argc = 1;
    static char name[] = "drawings_widgets_documents_tests";
    static char* argv[] = {name, nullptr};
    // This comes before the application is made, since Qt expects the sharing of OpenGL contexts
    // to be set up by then.
    PrepareGLControls();
    FApp = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { FApp.reset(); }

private:
  std::unique_ptr<QApplication> FApp;
};

// The initializer runs before main, which is early enough for googletest to take the environment
// into the run. Googletest owns the object; the constant exists only to make the call.
const auto* const Registered = ::testing::AddGlobalTestEnvironment(new TWidgetApplication);

using TFolders = TFoldersUnder;

const std::string Chipboard = "ЛДСП 16\rA-16";

class DeliveryListTest : public testing::Test {
protected:
  void SetUp() override
  {
    Env = std::make_unique<TSpecificationsEnvironment>();
    for (const char* sub : {"Models", "Projects"})
      std::filesystem::create_directories(Env->Dir / sub);
    Folders = std::make_shared<TFolders>(Env->Dir.string());
    Group = std::make_unique<TGLControlGroup>();
    // The list reads its models into a control, as the program installs it.
    PreviousHooks = ModelDocumentHooks();
    // The hooks are shared by the whole process, so a copy of the former ones was taken just above
    // and TearDown puts it back.
    ModelDocumentHooks().NewModelFileDocument = NewControlModelDocument;
    // The host runs the list in the delivery-list mode, whose set the settings below
    // are made in.
    Mode = std::make_unique<TDrawingModeGuard>(Env->Params(), TDrawingMode::dmSpecifProject);
    // Set only after the mode guard, because Specif then means the set of the delivery-list mode.
    // Text output alone is the default here; tests that need windows or workbooks add those
    // formats.
    Env->Specif().FileFormats = SpecifFormat(ffTXT);
  }
  void TearDown() override
  {
    // Taken down against the order of SetUp: the mode guard was made on Env's parameters and the
    // controls belong to Group, so Env goes last.
    Mode.reset();
    ModelDocumentHooks() = PreviousHooks;
    Group.reset();
    Env.reset();
  }

  // A cabinet model file of Panels panels (and one assembly) for product Product.
  std::string WriteModel(const std::string& File, const std::string& Product, int Panels)
  {
    TControl3D writer(Group.get());
    writer.SetWriteThumbnail(false);
    writer.ClearModel();
    writer.Article()->SetName(Product);
    // Each panel is 10 shorter than the one before and has its own position: two panels are 700
    // long at "1" and 690 long at "2". Equal panels could be merged into one line.
    for (int i = 0; i < Panels; ++i)
      AddPanel(writer.Model(), 700 - 10 * i, 500, std::to_string(i + 1), Chipboard);
    // The assembly gives the model something for the second kind of table, "Крепеж, фурнитура,
    // сборки", next to the one of panels.
    TFurnAsm* a = test_scenes::AddAssembly(writer.Model(), "Дверь", "9");
    AddPanel(a, 300, 200, "9.1", Chipboard);
    writer.Model()->Build();
    const std::string path = Folders->GetModelsPath() + File;
    writer.SaveFile(path);
    return path;
  }
  // Every project gets the same folders, which is why the tests can list models and sub-projects
  // by bare file name.
  std::unique_ptr<TProjectFile> NewProject() { return std::make_unique<TProjectFile>(Folders); }
  std::string ReadText(const std::string& Name)
  {
    // Read as bytes, so tabs and line ends stay as written. The files are in the ANSI code page
    // and the expected texts in UTF-8, hence the conversion.
    std::ifstream in(Env->TextFolder() + Name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return AnsiToUtf8(s.str());
  }
  // The delivery-list mode the host runs the list in.
  void Run(const std::string& Name, TProjectFile& Project, bool Material = true, bool Structure = false)
  {
    TDrawingMaker::MakeDeliveryList(Name, "Заказ 12", Project, Material, Structure);
  }
  std::vector<std::string> Captions() const { return Env->UI->Captions(); }

  std::unique_ptr<TSpecificationsEnvironment> Env;
  std::shared_ptr<TFolders> Folders;
  std::unique_ptr<TGLControlGroup> Group;
  std::unique_ptr<TDrawingModeGuard> Mode;
  TModelDocumentHooks PreviousHooks;
};

// Makes a table with a caption and an old "Изделие" value that SetDeliveryHeaders has to remove or
// replace. The table keeps only a pointer to Format, which must therefore outlive it.
std::unique_ptr<TSpecificTable> Table(const TOutInfoFormat& Format, const std::string& Name)
{
  auto t = std::make_unique<TSpecificTable>(1, 1);
  t->ColumnAdapter = &Format;
  t->TableName = Name;
  t->AddCaptionLine("Спецификация на " + Name);
  t->AddHeaderLine("Изделие", "старое");
  return t;
}

} // namespace

TEST_F(DeliveryListTest, TheModelLinesHeadTheFirstTableOfEachModel)
{
  TEditorScope scope(MakerEditorContext(*Env->Maker));
  const TCrDrawingParSpecif& specif = Env->Specif();
  TSpecificTableList tables;
  tables.push_back(Table(specif.OutInfoFormatPanelDeliveryList, "a1"));
  tables.push_back(Table(specif.OutInfoFormatAssemblyDeliveryList, "a2"));
  tables.push_back(Table(specif.OutInfoFormatAssemblyDeliveryList, "a3"));
  tables.push_back(Table(specif.OutInfoFormatPanelDeliveryList, "b1"));
  tables.push_back(Table(specif.OutInfoFormatAssemblyDeliveryList, "b2"));
  std::vector<TTableHeader> models(3);
  // The last number says how many of the following tables belong to the model: 3, 0 and 2 share
  // out the five tables. The model with 0 takes none, so the fourth table already belongs to
  // "Стол".
  models[0] = {"/m/a.b3d", "Шкаф", "Ш.1", 2, 3};
  models[1] = {"/m/none.b3d", "Пусто", "", 1, 0};
  models[2] = {"/m/b.b3d", "Стол", "С.2", 5, 2};
  SetDeliveryHeaders(tables, models, "Кухня", "Заказ 12", true);
  // One entry per table in list order. Only a model's first table carries the model lines; for the
  // others HeaderOf finds no "Изделие" and answers "?", so the old value is gone there as well.
  const struct {
    bool ModelLines;
    std::string Kind, BlockName, Product, Count;
  } expected[] = {
      {true, "Панели и профили", "Шкаф", "Шкаф", "2"},
      {false, "Крепеж, фурнитура, сборки", "Шкаф", "?", ""},
      {false, "Крепеж, фурнитура, сборки", "Шкаф", "?", ""},
      {true, "Панели и профили", "Стол", "Стол", "5"},
      {false, "Крепеж, фурнитура, сборки", "Стол", "?", ""},
  };
  for (size_t i = 0; i < tables.size(); ++i) {
    SCOPED_TRACE(i);
    const TSpecificTable& t = *tables[i];
    EXPECT_TRUE(t.Caption.empty());
    EXPECT_EQ(t.BlockName, expected[i].BlockName);
    EXPECT_EQ(HeaderOf(t, "Изделие"), expected[i].Product);
    // The six lines are order, project, product, count, designation and the kind of table. Later
    // tables of a model keep just the kind, which stands last under an empty name in both cases.
    ASSERT_EQ(t.Header.size(), expected[i].ModelLines ? 6u : 1u);
    EXPECT_EQ(t.HeaderName(int(t.Header.size()) - 1), "");
    EXPECT_EQ(t.HeaderValue(int(t.Header.size()) - 1), expected[i].Kind);
    if (expected[i].ModelLines) {
      EXPECT_EQ(HeaderOf(t, "Заказ"), "Заказ 12");
      EXPECT_EQ(HeaderOf(t, "Проект"), "Кухня");
      EXPECT_EQ(HeaderOf(t, "Количество"), expected[i].Count);
      EXPECT_EQ(HeaderOf(t, "Обозначение в проекте"), i == 0 ? "Ш.1" : "С.2");
    }
  }
}

TEST_F(DeliveryListTest, WithoutDrawMaterialARunOfOneMaterialShowsItOnce)
{
  TEditorScope scope(MakerEditorContext(*Env->Maker));
  TDesigner3D ds;
  AddPanel(ds.Model(), 700, 500, "1", Chipboard);
  AddPanel(ds.Model(), 600, 500, "2", Chipboard);
  AddPanel(ds.Model(), 500, 500, "3", Chipboard);
  AddPanel(ds.Model(), 400, 500, "4", "МДФ 19\rB-19");
  AddPanel(ds.Model(), 300, 500, "5", Chipboard);
  TCrDrawingParSpecif& specif = Env->Specif();
  // The list and the table are built anew for each setting, because SetDeliveryHeaders changes the
  // table it is given.
  for (const bool draw : {true, false}) {
    SCOPED_TRACE(draw);
    TSpecifObjList list;
    for (int i = 0; i < ds.Model()->Count(); ++i)
      list.AddObject((*ds.Model())[i]);
    // Sorting by position puts the panel of the other material fourth, between panels of the first
    // one. The expected cells below rely on that order.
    list.SortList(sstPosit);
    TSpecificTableList tables;
    tables.push_back(std::make_unique<TSpecificTable>(0, 0));
    TTableSpecifExport::FillTable(*tables[0], list, ffLDW, specif.OutInfoFormatPanelDeliveryList, false);
    tables[0]->ColumnAdapter = &specif.OutInfoFormatPanelDeliveryList;
    const std::vector<TTableHeader> models = {{"m.b3d", "Шкаф", "", 1, 1}};
    SetDeliveryHeaders(tables, models, "П", "З", draw);
    const TSpecificTable& t = *tables[0];
    // The column is looked up by its heading in row 0, so the test does not depend on the place of
    // the material in the format. The panels' own rows start at row 2.
    int column = -1;
    for (int c = 0; c < t.ColCount(); ++c)
      if (t.Cells(c, 0) == "Материал")
        column = c;
    ASSERT_GE(column, 0);
    std::vector<std::string> cells;
    for (int r = 2; r < t.RowCount(); ++r)
      cells.push_back(t.Cells(column, r));
    ASSERT_EQ(cells.size(), 5u);
    // The expected texts are taken from the cells themselves. That works for both settings, since
    // rows 0 and 3 each begin a run of one material and so are never blanked.
    const std::string chip = cells[0], fibre = cells[3];
    EXPECT_FALSE(chip.empty());
    // With drawing off, only the first row of each run keeps its text: three chipboard rows become
    // one text and two blanks. The fifth row shows chipboard again because the other material came
    // between.
    if (draw)
      EXPECT_EQ(cells, (std::vector<std::string>{chip, chip, chip, fibre, chip}));
    else
      EXPECT_EQ(cells, (std::vector<std::string>{chip, "", "", fibre, chip}));
  }
}

TEST_F(DeliveryListTest, EveryModelOfTheProjectGivesItsGroupOfTables)
{
  WriteModel("a.b3d", "Шкаф", 2);
  WriteModel("b.b3d", "Стол", 1);
  auto project = NewProject();
  // AddItem returns the index of the new entry, which Items needs to reach it and set how many of
  // the product the project contains.
  project->Items(project->AddItem("a.b3d", "", "Ш.1"))->SetCountFile(2);
  project->Items(project->AddItem("b.b3d", "", "С.2"))->SetCountFile(3);
  Env->Specif().ForAssembly = true;
  Env->Specif().FileFormats = SpecifFormat(ffTXT) | SpecifFormat(ffLDW);
  Run("Кухня", *project);
  const std::string list = "Комплектовочная ведомость_Кухня";
  // The windows come in the order of the project, the text files by name, so "Стол" is second in
  // one list and first in the other.
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Шкаф", "Стол"}));
  EXPECT_EQ(Env->TextFiles(), (std::vector<std::string>{list + "_Стол.txt", list + "_Шкаф.txt"}));
  const std::string cabinet = ReadText(list + "_Шкаф.txt");
  EXPECT_NE(cabinet.find("Кухня"), std::string::npos);
  EXPECT_NE(cabinet.find("Ш.1"), std::string::npos);
  EXPECT_NE(cabinet.find("Панели и профили"), std::string::npos);
  EXPECT_NE(cabinet.find("Крепеж, фурнитура, сборки"), std::string::npos);
  EXPECT_NE(cabinet.find("Дверь"), std::string::npos);
  // The other product's name must not turn up here, which shows that each file holds the tables of
  // its own model only.
  EXPECT_EQ(cabinet.find("Стол"), std::string::npos);
  // Each model was read by a fresh maker, once.
  EXPECT_EQ(Env->UI->Compared, 2);
}

TEST_F(DeliveryListTest, AnEmptyProjectNameIsAProjectWithoutAName)
{
  EXPECT_EQ(DeliveryListText(""), "Комплектовочная ведомость_Проект без имени");
  WriteModel("a.b3d", "Шкаф", 1);
  auto project = NewProject();
  project->AddItem("a.b3d", "", "Ш.1");
  // With a single text file the name ends after the project part; no product name is appended as
  // it is with one file per model.
  Env->Specif().OutPutTXTinOneFile = true;
  Run("", *project);
  const std::string file = "Комплектовочная ведомость_Проект без имени.txt";
  EXPECT_EQ(Env->TextFiles(), std::vector<std::string>{file});
  EXPECT_NE(ReadText(file).find("Проект без имени"), std::string::npos);
}

TEST_F(DeliveryListTest, ANestedSubProjectGivesStructureAndInformationTablesFirst)
{
  WriteModel("a.b3d", "Шкаф", 1);
  WriteModel("b.b3d", "Тумба", 1);
  {
    // The sub-project is saved to the projects folder before the outer project lists it, so that
    // the run can open it from there by its name.
    auto sub = NewProject();
    sub->AddItem("b.b3d", "", "Т.1");
    sub->SaveToFile(Folders->GetProjectsPath() + "sub.bprj");
  }
  auto project = NewProject();
  project->AddItem("a.b3d", "", "Ш.1");
  project->AddItem("sub.bprj", "", "П.2");
  Env->Specif().FileFormats = SpecifFormat(ffLDW) | SpecifFormat(ffTXT);
  Run("Дом", *project, true, true);
  // Structure comes first, then one information table per project with the outer one leading, and
  // only then the models. The nested model "Тумба" follows those of the outer project.
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Cтруктура проекта", "Информация о проекте",
                                                  "Информация о проекте", "Шкаф", "Тумба"}));
  const std::string list = "Комплектовочная ведомость_Дом";
  const std::string structure = ReadText(list + "_Cтруктура проекта.txt");
  EXPECT_NE(structure.find("a.b3d\t1\tШ.1"), std::string::npos) << structure;
  EXPECT_NE(structure.find("sub.bprj\t1\tП.2"), std::string::npos) << structure;
  // A line holds file, count and designation separated by tabs. Entries of a sub-project are
  // indented by four spaces below it.
  EXPECT_NE(structure.find("    b.b3d\t1\tТ.1"), std::string::npos) << structure;
  // Both information tables went into the one file of their group name, the top
  // project's first (one product, one sub-project), the sub-project's after it.
  const std::string info = ReadText(list + "_Информация о проекте.txt");
  // The outer project is headed by the name given to Run, the nested one by its designation in the
  // outer project. The two positions therefore tell the tables apart and show their order.
  const size_t top = info.find("Информация о проекте\tДом"), sub = info.find("Информация о проекте\tП.2");
  ASSERT_NE(top, std::string::npos) << info;
  ASSERT_NE(sub, std::string::npos) << info;
  EXPECT_LT(top, sub);
  EXPECT_NE(info.find("Количество изделий в проекте\t1"), std::string::npos) << info;
  EXPECT_NE(info.find("Количество вложенных проектов\t1"), std::string::npos) << info;
  // The zero can only come from the sub-project's table, as the outer project counts one nested
  // project.
  EXPECT_NE(info.find("Количество вложенных проектов\t0"), std::string::npos) << info;
}

TEST_F(DeliveryListTest, AProductNameWithAPathStaysInTheTextFolder)
{
  // Product and project names become parts of file names. These ones contain separators and parent
  // steps, and the files must still land directly in the text folder.
  WriteModel("a.b3d", "../x", 1);
  WriteModel("b.b3d", "/tmp/y", 1);
  auto project = NewProject();
  project->AddItem("a.b3d", "", "");
  project->AddItem("b.b3d", "", "");
  Run("../../p", *project);
  // Starts as false, so the check below passes only if TextFiles really reports that the folder
  // holds nothing but files.
  bool onlyFiles = false;
  const std::vector<std::string> files = Env->TextFiles(&onlyFiles);
  EXPECT_TRUE(onlyFiles);
  ASSERT_EQ(files.size(), 2u);
  for (const std::string& f : files) {
    EXPECT_EQ(f.find('/'), std::string::npos);
    // rfind with position 0 looks at the very beginning only, so this tests that the name starts
    // with the list's title.
    EXPECT_EQ(f.rfind("Комплектовочная ведомость_", 0), 0u) << f;
  }
  EXPECT_FALSE(std::filesystem::exists(Env->Dir / "x.txt"));
  EXPECT_FALSE(std::filesystem::exists(Env->Dir / "p_x.txt"));
}

TEST_F(DeliveryListTest, AModelThatCannotBeReadIsNamedAndSkipped)
{
  WriteModel("a.b3d", "Шкаф", 1);
  // The temporary stream is closed at the end of this statement, so the text is on the disk before
  // the run tries to read it as a model.
  std::ofstream(Folders->GetModelsPath() + "bad.b3d") << "not a model";
  auto project = NewProject();
  // The unreadable model stands first, so the table of the second one proves that the run went on
  // after the failure.
  project->AddItem("bad.b3d", "", "");
  project->AddItem("a.b3d", "", "");
  // Answers the program's messages in place of a user and collects them. It has to exist before
  // Run, which would otherwise have nobody to answer.
  TDialogAnswerer dialogs;
  Run("Кухня", *project);
  EXPECT_EQ(Env->TextFiles(), std::vector<std::string>{"Комплектовочная ведомость_Кухня_Шкаф.txt"});
  bool named = false;
  for (const TMessageRequest& m : dialogs.Messages)
    named = named || m.Text.find("bad.b3d") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST_F(DeliveryListTest, WithProjectDrawingsTheSheetsAndTheWorkbookGoIntoTheProjectLibrary)
{
  WriteModel("a.b3d", "Шкаф", 1);
  WriteModel("b.b3d", "Стол", 1);
  auto project = NewProject();
  project->AddItem("a.b3d", "", "Ш.1");
  project->AddItem("b.b3d", "", "С.2");
  const std::string library = (Env->Dir / "order.bln").string();
  Env->Params().ProjectDrawings = true;
  Env->Params().LibPath = library;
  // The path names the folder inside the library and ends in a backslash; the folder is looked up
  // below without it.
  Env->Params().ActivePath = "Заказ 12\\";
  Env->Set().SaveToLibrary = true;
  Env->Set().TxtSaveMode = txtsmToLibrary;
  // Both outputs are to end up in the library: the sheets through SaveToLibrary, the workbook
  // through the text save mode set above.
  Env->Specif().FileFormats = SpecifFormat(ffLDW) | SpecifFormat(ffXLS);
  Run("Кухня", *project);
  // Nothing on the disk but the library, nothing in windows.
  EXPECT_TRUE(Env->TextFiles().empty());
  EXPECT_TRUE(Captions().empty());
  ASSERT_TRUE(std::filesystem::exists(library));
  std::shared_ptr<ILibrary> lib = GetLibManager().OpenLibrary(library, true);
  ASSERT_TRUE(lib->Structure().FindFolder("Заказ 12"));
  std::vector<TLibEntry> entries;
  lib->GetFiles("Заказ 12", entries);
  std::vector<std::string> names;
  for (const TLibEntry& e : entries)
    names.push_back(e.Name);
  // Sorted here so that the check does not depend on the order in which the library returns its
  // entries.
  std::sort(names.begin(), names.end());
  // Each model gives a sheet named after its product, while one workbook named after the whole
  // list serves all models.
  EXPECT_EQ(names, (std::vector<std::string>{"Комплектовочная ведомость_Кухня.xlsx", "Стол.ldw", "Шкаф.ldw"}));
}

TEST_F(DeliveryListTest, AModelWhoseCheckIsCancelledContributesNoTable)
{
  WriteModel("a.b3d", "Шкаф", 1);
  WriteModel("b.b3d", "Стол", 1);
  auto project = NewProject();
  project->AddItem("a.b3d", "", "");
  project->AddItem("b.b3d", "", "");
  // The first model's check is given up, the second one's passes.
  Env->UI->CompareAnswers = {false, true};
  Run("Кухня", *project);
  EXPECT_EQ(Env->UI->Compared, 2);
  EXPECT_EQ(Env->TextFiles(), std::vector<std::string>{"Комплектовочная ведомость_Кухня_Стол.txt"});
}

// The list runs makers of its own: the maker the program installed things on (its
// settings dialog) is the same object afterwards and keeps them, whether it is the
// process's own or one put in its place.
TEST_F(DeliveryListTest, TheCallersMakerStaysInPlaceWithItsSettingsDialog)
{
  WriteModel("a.b3d", "Шкаф", 1);
  WriteModel("b.b3d", "Стол", 1);
  auto project = NewProject();
  project->AddItem("a.b3d", "", "Ш.1");
  project->AddItem("b.b3d", "", "С.2");
  int asked = 0;
  // Counts its calls and always returns true, since the count is raised before it is compared. It
  // refers to a local variable, so it must not be called after the test has ended.
  const auto dialog = [&asked](TDrawingMaker&) { return ++asked > 0; };

  // The fixture's maker stands in for the process's one.
  TDrawingMaker* const standIn = &DrawingMaker();
  standIn->SettingsDialog = dialog;
  Run("Кухня", *project);
  EXPECT_EQ(&DrawingMaker(), standIn);
  ASSERT_TRUE(DrawingMaker().SettingsDialog);
  // Two models mean two checks. The count is never reset, so the second run below brings it to 4.
  EXPECT_EQ(Env->UI->Compared, 2);

  // The process's own maker, as the program's composition fills it.
  TDrawingMaker* const previous = SetDrawingMaker(nullptr);
  // With no maker put in place, DrawingMaker gives the process's own one. It starts without the
  // fixture's set-up, so the dialog and a host are installed on it by hand.
  TDrawingMaker* const own = &DrawingMaker();
  own->SettingsDialog = dialog;
  own->Host = std::make_shared<TQuietMainForm>();
  Run("Кухня", *project);
  EXPECT_EQ(&DrawingMaker(), own);
  ASSERT_TRUE(DrawingMaker().SettingsDialog) << "the program's settings dialog was dropped";
  DrawingMaker().SettingsDialog(DrawingMaker());
  // The count goes from 0 to 1 by the direct call above. This shows that the dialog kept is the
  // one installed here, and that neither run opened it.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Env->UI->Compared, 4);
  // The second run writes files of the same names, so there are still two and not four.
  EXPECT_EQ(Env->TextFiles().size(), 2u);
  // The process's own maker is freed while asked still exists, since its dialog refers to it.
  // Afterwards the fixture's maker goes back in place, as the fixture had it when the test began.
  FreeDrawingMaker();
  SetDrawingMaker(previous);
}
