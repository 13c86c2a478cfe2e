// The delivery list reads its models through the documents the window side makes: none
// installed is a clear error, and what the installed maker's document reads (or fails to
// read) is what the list is made of.
#include "drawings/partslists/DeliveryList.h"

#include "drawings/DrawingError.h"
#include "drawings/maker/ModelFileDocuments.h"
#include "drawings/tests/PartsListRunFixture.h"
#include "projects/ProjectFile.h"
#include "settings/tests/FoldersUnder.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace spectest;

namespace {

const std::string Chipboard = "ЛДСП 16\rA-16";

// Reads a model file by making a cabinet named after the file, of as many panels as the
// file's first number says; a file that starts with no number is no model.
class TFakeModelDocument : public IModelFileDocument {
public:
  // The list of opened names stays the caller's; it is held by reference and must outlive the
  // document.
  explicit TFakeModelDocument(std::vector<std::string>& Opened) : FOpened(Opened) {}
  bool OpenFile(const std::string& Path, std::string& Error) override
  {
    // Recorded before the read is tried, so a file that turns out to be no model is in the list
    // too.
    FOpened.push_back(std::filesystem::path(Path).filename().string());
    int panels = 0;
    // A file that is missing fails here like one without a number. The return comes before
    // anything is replaced, so the previous model and article stay in place.
    if (!(std::ifstream(Path) >> panels)) {
      Error = "no model in it";
      return false;
    }
    // The last model's article goes before the designer it was made on.
    FArticle.reset();
    FDS = std::make_unique<TDesigner3D>();
    FArticle = TObject3D::CreateTemp<TFurnArticle>(FDS.get());
    FArticle->SetName(std::filesystem::path(Path).stem().string());
    // The first size shrinks by 10 a panel, so no two are alike: a file holding "2" gives panels
    // "1" and "2" of 700 and 690.
    for (int i = 0; i < panels; ++i)
      AddPanel(FDS->Model(), 700 - 10 * i, 500, std::to_string(i + 1), Chipboard);
    FDS->Model()->Build();
    return true;
  }
  // Null until a file has been read successfully, as is the article.
  TModel3D* Model() const override { return FDS ? FDS->Model() : nullptr; }
  TFurnArticle* Article() const override { return FArticle.get(); }
  int32_t UID() const override { return 0; }
  TUndo3D* Undo() const override { return nullptr; }
  void SaveToLibraryPath(const std::string&) override {}

private:
  std::vector<std::string>& FOpened;
  std::unique_ptr<TDesigner3D> FDS;
  // Declared after the designer so that it is destroyed first, the same order OpenFile keeps.
  std::unique_ptr<TFurnArticle> FArticle;
};

class DeliveryListDocumentsTest : public testing::Test {
protected:
  void SetUp() override
  {
    Env = std::make_unique<TSpecificationsEnvironment>();
    // The model files are written with a plain ofstream, which makes no folders.
    for (const char* sub : {"Models", "Projects"})
      std::filesystem::create_directories(Env->Dir / sub);
    Folders = std::make_shared<TFoldersUnder>(Env->Dir.string());
    Mode = std::make_unique<TDrawingModeGuard>(Env->Params(), TDrawingMode::dmSpecifProject);
    Env->Specif().FileFormats = SpecifFormat(ffTXT);
    // The hooks are shared by the whole process: they are saved and emptied here, so each test
    // starts with no maker installed, and TearDown puts them back.
    Previous = ModelDocumentHooks();
    ModelDocumentHooks() = TModelDocumentHooks{};
  }
  void TearDown() override
  {
    ModelDocumentHooks() = Previous;
    // The guard was made on the environment's parameters, so it goes before the environment.
    Mode.reset();
    Env.reset();
  }
  void WriteModel(const std::string& File, const std::string& Text)
  {
    // The temporary stream closes at the end of the statement, so the text is on disk before a run
    // reads it.
    std::ofstream(Folders->GetModelsPath() + File) << Text;
  }
  void Run(TProjectFile& Project) { TDrawingMaker::MakeDeliveryList("Кухня", "Заказ 12", Project, true, false); }

  std::unique_ptr<TSpecificationsEnvironment> Env;
  std::shared_ptr<TFoldersUnder> Folders;
  std::unique_ptr<TDrawingModeGuard> Mode;
  TModelDocumentHooks Previous;
};

} // namespace

TEST_F(DeliveryListDocumentsTest, WithoutADocumentMakerAProjectWithModelsIsAnErrorThatNamesTheSeam)
{
  WriteModel("a.b3d", "2");
  TProjectFile project(Folders);
  project.AddItem("a.b3d", "", "");
  // Caught by hand because the message is checked as well as the type.
  try {
    Run(project);
    FAIL() << "the list ran without a way to read its models";
  } catch (const EDrawingError& e) {
    EXPECT_NE(std::string(e.what()).find("NewModelFileDocument"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(Env->TextFiles().empty());

  // A maker that makes nothing is no better.
  ModelDocumentHooks().NewModelFileDocument = [] { return std::unique_ptr<IModelFileDocument>(); };
  EXPECT_THROW(Run(project), EDrawingError);
}

TEST_F(DeliveryListDocumentsTest, OneDocumentReadsEveryModelAndAFileItCannotReadIsNamedAndSkipped)
{
  WriteModel("Шкаф.b3d", "2");
  WriteModel("bad.b3d", "not a model");
  WriteModel("Стол.b3d", "1");
  TProjectFile project(Folders);
  project.AddItem("Шкаф.b3d", "", "");
  project.AddItem("bad.b3d", "", "");
  project.AddItem("Стол.b3d", "", "");
  std::vector<std::string> opened;
  int made = 0;
  // The maker counts its calls, while each document logs into the test's own list; both are
  // captured by reference.
  ModelDocumentHooks().NewModelFileDocument = [&] {
    ++made;
    return std::make_unique<TFakeModelDocument>(opened);
  };
  TDialogAnswerer dialogs;
  Run(project);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(opened, (std::vector<std::string>{"Шкаф.b3d", "bad.b3d", "Стол.b3d"}));
  EXPECT_EQ(Env->UI->Compared, 2) << "each model that was read is checked";
  // Стол comes before Шкаф here although the project lists and opens them the other way round.
  EXPECT_EQ(Env->TextFiles(), (std::vector<std::string>{"Комплектовочная ведомость_Кухня_Стол.txt",
                                                        "Комплектовочная ведомость_Кухня_Шкаф.txt"}));
  // Counts the messages that hold both the file's name and the reader's reason, so the two split
  // over separate messages would not pass.
  int named = 0;
  for (const TMessageRequest& m : dialogs.Messages)
    named += m.Text.find("bad.b3d") != std::string::npos && m.Text.find("no model in it") != std::string::npos;
  EXPECT_EQ(named, 1);
}

TEST_F(DeliveryListDocumentsTest, AProjectWithoutModelsNeedsNoDocument)
{
  TProjectFile project(Folders);
  // SetUp left no maker installed, so asking for a document here would throw and fail the test.
  Run(project);
  EXPECT_EQ(Env->UI->Compared, 0);
}
