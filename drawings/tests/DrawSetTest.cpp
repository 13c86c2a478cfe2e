// The drawset tool run as a user runs it, on a cabinet written as a model file: into a
// folder and into a document library. What it wrote is read back apart from it: the
// sheets by our sheet reader, the library by the library manager, the partner order by
// pugixml and the extended workbook by openpyxl.
#include "draft2d/base/EditorContext.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/engine/Workbench.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ModelFile.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "persistence/Library.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DrawSetTool : public testing::Test {
protected:
  void SetUp() override
  {
    std::random_device seed;
    Dir = fs::temp_directory_path() / ("kd_drawset_" + std::to_string(seed()));
    fs::create_directories(Dir);
    RegisterFurnitureClasses();
    WriteCabinet(Dir / "cabinet.b3d");
  }
  void TearDown() override
  {
    std::error_code ec;
    fs::remove_all(Dir, ec);
  }

  // Two sides, a top and a shelf of one board, written as a model file with its article.
  static void WriteCabinet(const fs::path& File)
  {
    TDesigner3D ds;
    std::unique_ptr<TFurnArticle> article = TObject3D::CreateTemp<TFurnArticle>(&ds);
    article->SetName("Шкаф");
    const struct {
      double W, H;
      const char* Pos;
    } parts[] = {{720, 560, "1"}, {720, 560, "1"}, {800, 560, "2"}, {768, 540, "3"}};
    for (const auto& p : parts) {
      auto* panel = TObject3D::CreateOwned<TFurnPanel>(ds.Model());
      panel->SetThickness(16);
      panel->SetMaterialName("ЛДСП 16");
      panel->MakeRectangleContour(p.W, p.H);
      panel->Build();
      panel->SetArtPos(p.Pos);
      panel->SetName(std::string("Панель ") + p.Pos);
    }
    TXBS3DFile doc(&ds);
    doc.WriteHeader();
    article->SaveToXBS(doc.ArticleNode());
    doc.SaveList(static_cast<const T3DObjectList*>(ds.Model()), doc.ModelNode());
    doc.SaveToFile(File.string());
  }

  // The exit code and what the command printed on both streams.
  static int Run(const std::string& Command, std::string* Output = nullptr)
  {
    std::FILE* pipe = popen((Command + " 2>&1").c_str(), "r");
    if (!pipe)
      return -1;
    std::array<char, 512> buffer{};
    std::string out;
    while (std::fgets(buffer.data(), int(buffer.size()), pipe))
      out += buffer.data();
    const int status = pclose(pipe);
    if (Output)
      *Output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Tool(const std::string& Args) const
  {
    return std::string("'") + KD_DRAWSET + "' '" + (Dir / "cabinet.b3d").string() + "' " + Args + " --settings '" +
           (Dir / "settings").string() + "'";
  }
  static std::vector<std::string> Names(const fs::path& Folder, const std::string& Ext)
  {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(Folder))
      if (e.path().extension() == Ext)
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path Dir;
};

} // namespace

TEST_F(DrawSetTool, IntoAFolderEveryPartIsASheetOurReaderReads)
{
  std::string out;
  ASSERT_EQ(Run(Tool("--folder '" + (Dir / "out").string() + "' --xml --extxls"), &out), 0) << out;
  const std::vector<std::string> sheets = Names(Dir / "out", ".ldw");
  ASSERT_EQ(sheets.size(), 3u) << out;
  EXPECT_NE(sheets[0].find("Панель 1"), std::string::npos) << sheets[0];

  TMvrParams settings("", false);
  SetMvrParams(&settings);
  {
    std::unique_ptr<TDraftWorkbench> w = MakeDraftWorkbench();
    TEditorScope scope(w->Editor().Context);
    for (const std::string& s : sheets) {
      TOblOkn doc("", 1.0);
      EXPECT_TRUE(TRWFiles::ReadLDWFromFile(w->Editor().Context, (Dir / "out" / s).string(), doc)) << s;
      EXPECT_GT(doc.TekBufer()->Count(), 0) << s;
      doc.AllClear();
    }
  }
  SetMvrParams(nullptr);

  const std::vector<std::string> orders = Names(Dir / "out", ".xml");
  ASSERT_EQ(orders.size(), 1u);
  pugi::xml_document order;
  ASSERT_TRUE(order.load_file((Dir / "out" / orders[0]).c_str()));
  EXPECT_TRUE(order.document_element()) << orders[0];

  const std::vector<std::string> books = Names(Dir / "out", ".xlsx");
  ASSERT_EQ(books.size(), 1u);
  std::string listing;
  ASSERT_EQ(Run(std::string("'") + KD_OPENPYXL_PYTHON + "' '" + KD_PARTNER_CHECKER + "' '" +
                    (Dir / "out" / books[0]).string() + "'",
                &listing),
            0)
      << listing;
  EXPECT_NE(listing.find("sheet Лист1"), std::string::npos) << listing;
}

TEST_F(DrawSetTool, IntoALibraryTheModelAndEveryDrawingAreInside)
{
  const std::string library = (Dir / "set.bln").string();
  std::string out;
  ASSERT_EQ(Run(Tool("--library '" + library + "' --assemblies"), &out), 0) << out;
  TLibManager manager;
  std::shared_ptr<ILibrary> lib = manager.OpenLibrary(library, true);
  std::vector<TLibEntry> files;
  lib->GetFiles("Шкаф", files);
  std::vector<std::string> names;
  for (const TLibEntry& e : files)
    names.push_back(e.Name);
  EXPECT_NE(std::find(names.begin(), names.end(), "Шкаф.b3d"), names.end());
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::string& N) { return N.size() > 4 && N.ends_with(".ldw"); }),
            4)
      << "three parts and the assembly drawing";
}

TEST_F(DrawSetTool, BadArgumentsAndAnUnreadableModelAreRefusedByName)
{
  EXPECT_EQ(Run(std::string("'") + KD_DRAWSET + "'"), 1);
  EXPECT_EQ(Run(Tool("")), 1) << "neither a folder nor a library";
  const fs::path broken = Dir / "broken.b3d";
  std::FILE* f = std::fopen(broken.c_str(), "wb");
  std::fputs("not a model", f);
  std::fclose(f);
  std::string out;
  EXPECT_EQ(Run(std::string("'") + KD_DRAWSET + "' '" + broken.string() + "' --folder '" + (Dir / "o").string() +
                    "' --settings '" + (Dir / "settings").string() + "'",
                &out),
            2);
  EXPECT_NE(out.find("broken.b3d"), std::string::npos) << out;
}
