// The drawset tool run as a user runs it, on a small cabinet written as a model file by
// our own writer: into a folder and into a document library. What it wrote is read back
// apart from it: the sheets by our sheet reader, the GOST file by the parts-list grid,
// the dBase table by our dBase reader, the library by the library manager, the partner
// order by pugixml and both workbooks by openpyxl.
#include "drawings/tests/CabinetModel.h"
#include "drawings/tests/CarcassModel.h"
#include "drawings/tests/OutputFiles.h"
#include "drawings/tests/TestScenes.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/engine/Workbench.h"
#include "draftcmds/titleblock/PartsListTable.h"
#include "drawings/tests/BufferProbes.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ModelFile.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "persistence/CodePage.h"
#include "persistence/DbfIII.h"
#include "persistence/Library.h"
#include "platform/Unprivileged.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using output_files::FileText;
using output_files::Quoted;
using output_files::ReadSheetFile;

// The cabinet's parts (drawings/tests/CabinetModel.h).
using cabinet::TPart;
const auto& CabinetParts = cabinet::Parts;
constexpr int PartDrawings = cabinet::PartDrawings;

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

  // The cabinet as CabinetModel.h writes it.
  static void WriteCabinet(const fs::path& File, bool Positions = true,
                           std::span<const TPart> Parts = CabinetParts, const char* Article = "Шкаф",
                           bool Damaged = false)
  {
    cabinet::Write(File, Positions, Parts, Article, Damaged);
  }

  // The exit code and what the command printed on both streams.
  static int Run(const std::string& Command, std::string* Output = nullptr)
  {
    return output_files::RunCommand(Command, Output);
  }
  // The tool on Model ("cabinet.b3d" in the test's folder by default); Program runs
  // another copy of it.
  std::string Tool(const std::string& Args, const std::string& Model = "cabinet.b3d",
                   const fs::path& Program = KD_DRAWSET) const
  {
    return Quoted(Program) + " " + Quoted(Dir / Model) + " " + Args + " --settings " + Quoted(Dir / "settings");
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
  // The workbook as openpyxl lists it, one line an item.
  static std::string Workbook(const char* Checker, const fs::path& File)
  {
    std::string listing;
    EXPECT_EQ(Run(Quoted(KD_OPENPYXL_PYTHON) + " " + Quoted(Checker) + " " + Quoted(File), &listing), 0) << listing;
    return listing;
  }

  fs::path Dir;
};

int LeafCount(const TOblBufer& B)
{
  int n = 0;
  for (int i = 0; i < B.Count(); ++i) {
    auto* block = dynamic_cast<TBlock*>(B.Items(i));
    n += block && block->Inner() ? LeafCount(*block->Inner()) : 1;
  }
  return n;
}

// The lines of a sheet's part outline (the block "Контур детали") and their extents.
struct TOutline {
  int Lines = 0;
  double W = 0, H = 0;
};

void AddOutline(TOblBufer& B, bool Inside, Pnt& Lo, Pnt& Hi, int& Lines)
{
  for (int i = 0; i < B.Count(); ++i) {
    TElement* e = B.Items(i);
    if (auto* block = dynamic_cast<TBlock*>(e); block && block->Inner()) {
      AddOutline(*block->Inner(), Inside || block->zagolowok == "Контур детали", Lo, Hi, Lines);
      continue;
    }
    if (!Inside)
      continue;
    Pnt a, b;
    e->Gabarit(a, b);
    Lo = {std::min({Lo.xp, a.xp, b.xp}), std::min({Lo.yp, a.yp, b.yp})};
    Hi = {std::max({Hi.xp, a.xp, b.xp}), std::max({Hi.yp, a.yp, b.yp})};
    ++Lines;
  }
}

TOutline OutlineOf(TOblOkn& Doc)
{
  Pnt lo{1e300, 1e300}, hi{-1e300, -1e300};
  int lines = 0;
  for (int v = 0; v < Doc.Count(); ++v)
    for (int l = 0; l < Doc.Items(v)->Count(); ++l)
      AddOutline(*Doc.Items(v)->Items(l), false, lo, hi, lines);
  return lines ? TOutline{lines, hi.xp - lo.xp, hi.yp - lo.yp} : TOutline{};
}

// A sheet file read by our reader, with its number of elements and part outline.
struct TSheet {
  bool Read = false;
  int Elements = 0;
  TOutline Outline;
};

TSheet ReadSheet(const fs::path& File)
{
  TSheet out;
  out.Read = ReadSheetFile(File, [&out](TOblOkn& Doc) {
    for (int v = 0; v < Doc.Count(); ++v)
      for (int l = 0; l < Doc.Items(v)->Count(); ++l)
        out.Elements += LeafCount(*Doc.Items(v)->Items(l));
    out.Outline = OutlineOf(Doc);
  });
  return out;
}

// Of a part sheet's name "Шкаф.00N (Name)": the part's name.
std::string PartOfSheet(const std::string& Sheet)
{
  const size_t open = Sheet.find(" ("), close = Sheet.rfind(')');
  return open == std::string::npos || close == std::string::npos ? std::string()
                                                                  : Sheet.substr(open + 2, close - open - 2);
}

// Each part drawing is the sheet of its own part: the outline holds the four edges of
// the panel seen flat, in the panel's proportions.
void ExpectPartSheets(const std::map<std::string, TSheet>& Sheets)
{
  const std::map<std::string, double> ratio = {
      {"Стенка", 720.0 / 560}, {"Дно", 600.0 / 560}, {"Крышка", 584.0 / 560}, {"Полка", 568.0 / 540}};
  int parts = 0;
  for (const auto& [name, sheet] : Sheets) {
    auto it = ratio.find(PartOfSheet(name));
    if (it == ratio.end())
      continue;
    ++parts;
    EXPECT_TRUE(sheet.Read) << name;
    EXPECT_EQ(sheet.Outline.Lines, 4) << name;
    ASSERT_GT(sheet.Outline.H, 0) << name;
    const double r = std::max(sheet.Outline.W, sheet.Outline.H) / std::min(sheet.Outline.W, sheet.Outline.H);
    EXPECT_NEAR(r, it->second, 0.01) << name;
    EXPECT_GT(sheet.Elements, sheet.Outline.Lines) << name << ": sizes and title block besides the outline";
  }
  EXPECT_EQ(parts, PartDrawings);
}

// The dBase table's rows, each field's text joined by "|".
std::vector<std::string> DbfRows(const fs::path& File)
{
  TDbfIII dbf;
  EXPECT_TRUE(dbf.LoadFromFile(File.string())) << File;
  std::vector<std::string> rows;
  for (int r = 1; r <= dbf.Count(); ++r) {
    std::string row;
    for (const auto& d : dbf.SpDeskriptor)
      if (d->Tip == 'C') {
        std::string v = dbf.ReadFieldSym(d->Name, r, true);
        v.erase(v.find_last_not_of(' ') + 1);
        row += v + "|";
      } else if (d->Tip == 'N') {
        row += std::to_string(std::lround(dbf.ReadFieldNum(d->Name, r))) + "|";
      }
    rows.push_back(row);
  }
  return rows;
}

} // namespace

// Into a folder with every output format: the part sheets, the specification sheet, its
// text, dBase, workbook and GOST files, the partner order and the extended workbook,
// each read back by a reader of its own; the settings the run used are written back.
TEST_F(DrawSetTool, IntoAFolderEveryOutputReadsBack)
{
  const fs::path out = Dir / "out";
  std::string said;
  ASSERT_EQ(Run(Tool("--folder " + Quoted(out) + " --formats ldw,txt,dbf,xls,gost,xml,extxls"), &said), 0) << said;
  // The parts, the specification sheet and the one GOST sheet.
  EXPECT_NE(said.find("sheets " + std::to_string(PartDrawings + 2)), std::string::npos) << said;

  std::map<std::string, TSheet> sheets;
  for (const std::string& s : Names(out, ".ldw"))
    sheets[s] = ReadSheet(out / s);
  ASSERT_EQ(sheets.size(), size_t(PartDrawings + 2)) << said;
  ExpectPartSheets(sheets);
  EXPECT_EQ(std::count_if(sheets.begin(), sheets.end(),
                          [](const auto& S) { return S.first.ends_with(" Лист_1.ldw") && S.second.Read; }),
            1);
  const auto table = std::find_if(sheets.begin(), sheets.end(),
                                  [](const auto& S) { return S.first.find("Спецификация на") != std::string::npos; });
  ASSERT_NE(table, sheets.end());
  EXPECT_TRUE(table->second.Read);
  EXPECT_GT(table->second.Elements, 30) << "a table of four rows";

  // GOST: one line per position, designation and name.
  const std::vector<std::string> gost = Names(out, ".spc");
  ASSERT_EQ(gost.size(), 1u);
  TPartsListGrid grid;
  EXPECT_EQ(grid.Read((out / gost[0]).string()), 60);
  std::string gostText;
  for (const TStrokaSpec& row : grid.Rows)
    for (const std::string& cell : row.Text)
      gostText += cell + "|";
  for (const char* part : {"Шкаф.001|Стенка", "Шкаф.002|Дно", "Шкаф.003|Крышка", "Шкаф.004|Полка"})
    EXPECT_NE(gostText.find(part), std::string::npos) << part << " in " << gostText;

  // The text table in the ANSI code page, tab separated; counts as the model has them.
  const std::vector<std::string> texts = Names(out, ".txt");
  ASSERT_EQ(texts.size(), 1u);
  const std::string text = CodePageToUtf8(FileText(out / texts[0]), CodePageAnsi);
  for (const char* row : {"1\tСтенка\t2\t720\t560", "2\tДно\t1\t600\t560", "4\tПолка\t1\t568\t540"})
    EXPECT_NE(text.find(row), std::string::npos) << row << " in\n" << text;

  const std::vector<std::string> dbfs = Names(out, ".dbf");
  ASSERT_EQ(dbfs.size(), 1u);
  const std::vector<std::string> rows = DbfRows(out / dbfs[0]);
  ASSERT_EQ(rows.size(), 4u);
  std::string dbfText;
  for (const std::string& r : rows)
    dbfText += r + "\n";
  for (const char* cell : {"|Стенка|", "|Дно|", "|Крышка|", "|Полка|", "|720|", "|584|"})
    EXPECT_NE(dbfText.find(cell), std::string::npos) << cell << " in\n" << dbfText;

  // The partner order: the article with its parts, the sides counted twice.
  const std::vector<std::string> orders = Names(out, ".xml");
  ASSERT_EQ(orders.size(), 1u);
  pugi::xml_document order;
  ASSERT_TRUE(order.load_file((out / orders[0]).c_str()));
  pugi::xml_node product = order.child("Проект").child("Изделие");
  EXPECT_STREQ(product.child_value("Наименование"), "Шкаф");
  std::map<std::string, std::string> counts;
  for (pugi::xml_node o : product.child("СписокЭлементов").children("Объект"))
    counts[o.child_value("Наименование")] = o.child_value("Количество");
  EXPECT_EQ(counts, (std::map<std::string, std::string>{{"Дно", "1"}, {"Крышка", "1"}, {"Полка", "1"}, {"Стенка", "2"}}));

  const std::vector<std::string> books = Names(out, ".xlsx");
  ASSERT_EQ(books.size(), 2u);
  const auto extended = std::find_if(books.begin(), books.end(),
                                     [](const std::string& B) { return B.find("Расширенная") != std::string::npos; });
  ASSERT_NE(extended, books.end());
  EXPECT_NE(Workbook(KD_OPENPYXL_CHECKER, out / *extended).find("sheet Лист1"), std::string::npos);
  const std::string& plain = books[extended == books.begin() ? 1 : 0];
  const std::string listing = Workbook(KD_OPENPYXL_CHECKER, out / plain);
  for (const char* cell : {"text Стенка", "text Полка", "int 720", "int 568"})
    EXPECT_NE(listing.find(cell), std::string::npos) << cell << " in\n" << listing;
  // The sides' row: position 1, its name, a count of two.
  EXPECT_NE(listing.find("int 1 border=lrtb align=-/-\ncell B7 text Стенка border=lrtb align=-/-\ncell C7 int 2"),
            std::string::npos)
      << listing;

  EXPECT_TRUE(fs::exists(Dir / "settings" / "CreateDrawings.xml"));
}

// Into a new library, the formats as the first run's settings left them: the model and
// every drawing inside, read back from it; the text outputs beside the library.
TEST_F(DrawSetTool, IntoALibraryTheModelAndTheDrawingsAreInside)
{
  std::string said;
  ASSERT_EQ(Run(Tool("--folder " + Quoted(Dir / "first") + " --formats ldw,dbf,gost,xls"), &said), 0) << said;
  const fs::path library = Dir / "lib" / "set.bln";
  ASSERT_EQ(Run(Tool("--library " + Quoted(library) + " --assemblies"), &said), 0) << said;

  TLibManager manager;
  std::shared_ptr<ILibrary> lib = manager.OpenLibrary(library.string(), true);
  ASSERT_TRUE(lib);
  std::vector<TLibEntry> files;
  lib->GetFiles("Шкаф", files);
  std::vector<std::string> names;
  for (const TLibEntry& e : files)
    names.push_back(e.Name);
  ASSERT_NE(std::find(names.begin(), names.end(), "Шкаф.b3d"), names.end());

  // The model in the library is the cabinet.
  const fs::path model = Dir / "model.b3d";
  lib->ExtractFile("Шкаф\\Шкаф.b3d", model.string());
  {
    TDesigner3D ds;
    TXBS3DFile doc(&ds);
    doc.LoadFromFile(model.string());
    doc.LoadList(doc.ModelNode(), ds.Model());
    int panels = 0;
    for (int i = 0; i < ds.Model()->GetCount(); ++i)
      panels += ds.Model()->GetObjectByIndex(i)->Is<TFurnPanel>();
    EXPECT_EQ(panels, int(std::size(CabinetParts)));
  }

  std::map<std::string, TSheet> sheets;
  for (const std::string& n : names)
    if (n.ends_with(".ldw")) {
      const fs::path file = Dir / ("sheet" + std::to_string(sheets.size()) + ".ldw");
      lib->ExtractFile("Шкаф\\" + n, file.string());
      sheets[n] = ReadSheet(file);
    }
  ExpectPartSheets(sheets);
  EXPECT_EQ(sheets.size(), size_t(PartDrawings + 3)) << "the parts, the assembly drawing, the table, the GOST sheet";
  EXPECT_EQ(std::count_if(sheets.begin(), sheets.end(), [](const auto& S) { return S.first.find("СБ") != std::string::npos; }),
            1);
  for (const auto& [name, sheet] : sheets)
    EXPECT_TRUE(sheet.Read && sheet.Elements > 0) << name;

  // dBase and GOST files as the settings asked, beside the library; no text table.
  EXPECT_EQ(Names(library.parent_path(), ".dbf").size(), 1u);
  EXPECT_EQ(Names(library.parent_path(), ".spc").size(), 1u);
  EXPECT_TRUE(Names(library.parent_path(), ".txt").empty());
  // The workbook goes where the settings' text output mode says: into the library,
  // beside it, or both; somewhere it is, and a sound one.
  const auto book = std::find_if(names.begin(), names.end(), [](const std::string& N) { return N.ends_with(".xlsx"); });
  const std::vector<std::string> beside = Names(library.parent_path(), ".xlsx");
  ASSERT_TRUE(book != names.end() || !beside.empty()) << testing::PrintToString(names);
  fs::path workbook = beside.empty() ? Dir / "book.xlsx" : library.parent_path() / beside[0];
  if (beside.empty())
    lib->ExtractFile("Шкаф\\" + *book, workbook.string());
  EXPECT_NE(Workbook(KD_OPENPYXL_CHECKER, workbook).find("text Полка"), std::string::npos);
}

// A model whose parts have no positions yet is numbered as the comparison window numbers
// it unattended: alike sides share a drawing, every other part has its own.
TEST_F(DrawSetTool, UnnumberedPartsAreNumberedBeforeTheirDrawings)
{
  WriteCabinet(Dir / "cabinet.b3d", false);
  const fs::path out = Dir / "out";
  std::string said;
  ASSERT_EQ(Run(Tool("--folder " + Quoted(out) + " --formats none"), &said), 0) << said;
  std::map<std::string, TSheet> sheets;
  std::vector<std::string> positions;
  for (const std::string& s : Names(out, ".ldw")) {
    sheets[s] = ReadSheet(out / s);
    positions.push_back(s.substr(0, s.find(' ')));
  }
  ExpectPartSheets(sheets);
  std::sort(positions.begin(), positions.end());
  EXPECT_EQ(std::unique(positions.begin(), positions.end()), positions.end())
      << "a position each: " << testing::PrintToString(positions);
}

// A model with one body that cannot be built among good panels: the set is made of the
// panels, the body is named with the reason it was left out, the model file stays as it
// was.
TEST_F(DrawSetTool, ADamagedBodyIsLeftOutByNameAndTheSetIsMadeOfTheRest)
{
  const fs::path model = Dir / "cabinet.b3d";
  WriteCabinet(model, true, CabinetParts, "Шкаф", true);
  const std::string before = FileText(model);
  const fs::path out = Dir / "out";
  std::string said;
  ASSERT_EQ(Run(Tool("--folder " + Quoted(out) + " --formats ldw"), &said), 0) << said;
  EXPECT_NE(said.find("cabinet.b3d: the object \"Цоколь\" (UID "), std::string::npos) << said;
  EXPECT_NE(said.find("could not be built: Extrusion contour beyond the model's limits; the set is made without it"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("sheets " + std::to_string(PartDrawings + 1)), std::string::npos) << said;
  std::map<std::string, TSheet> sheets;
  for (const std::string& s : Names(out, ".ldw"))
    sheets[s] = ReadSheet(out / s);
  ASSERT_EQ(sheets.size(), size_t(PartDrawings + 1)) << said;
  ExpectPartSheets(sheets);
  EXPECT_EQ(FileText(model), before);

  // Into a library the model goes whole, the body left out of the set among its panels.
  const fs::path library = Dir / "lib" / "set.bln";
  ASSERT_EQ(Run(Tool("--library " + Quoted(library) + " --formats none"), &said), 0) << said;
  EXPECT_NE(said.find("the set is made without it"), std::string::npos) << said;
  TLibManager manager;
  std::shared_ptr<ILibrary> lib = manager.OpenLibrary(library.string(), true);
  ASSERT_TRUE(lib);
  const fs::path saved = Dir / "saved.b3d";
  lib->ExtractFile("Шкаф\\Шкаф.b3d", saved.string());
  TDesigner3D ds;
  TXBS3DFile doc(&ds);
  doc.LoadFromFile(saved.string());
  doc.LoadList(doc.ModelNode(), ds.Model());
  std::vector<std::string> objects;
  for (int i = 0; i < ds.Model()->GetCount(); ++i)
    objects.push_back(ds.Model()->GetObjectByIndex(i)->Name());
  EXPECT_EQ(objects, (std::vector<std::string>{"Стенка", "Стенка", "Дно", "Крышка", "Полка", "Цоколь"}));
  EXPECT_EQ(FileText(model), before);
}

// Bad arguments exit 1 with the usage; a model that is missing or no model exits 2 and
// names the file; an output folder that cannot be made exits 3 and names it. The file
// that failed to load is left as it was.
TEST_F(DrawSetTool, FaultsExitWithTheirCodeAndNameTheirCause)
{
  const fs::path broken = Dir / "broken.b3d";
  std::ofstream(broken) << "not a model";
  const fs::path blocked = Dir / "blocked";
  std::ofstream(blocked) << "a file where the folder should be";
  const std::string tool = Quoted(KD_DRAWSET);
  const struct {
    std::string Command;
    int Exit;
    std::string Said;
  } cases[] = {
      {tool, 1, "no model file given"},
      {Tool(""), 1, "neither --folder nor --library"},
      {Tool("--folder a --library b.bln"), 1, "--folder and --library together"},
      {Tool("--folder a --colour red"), 1, "unknown option --colour"},
      {Tool("--folder a --formats txt,pdf"), 1, "unknown format \"pdf\""},
      {tool + " " + Quoted(Dir / "cabinet.b3d") + " --folder", 1, "--folder needs a value"},
      {tool + " " + Quoted(Dir / "missing.b3d") + " --folder a", 2, "missing.b3d: no such file"},
      {tool + " " + Quoted(broken) + " --folder " + Quoted(Dir / "o"), 2, "broken.b3d: not a readable model file"},
      {Tool("--folder " + Quoted(blocked / "out")), 3, "blocked/out"},
      {tool + " --help", 0, "Exit codes:"},
  };
  for (const auto& c : cases) {
    std::string said;
    EXPECT_EQ(Run(c.Command, &said), c.Exit) << c.Command << "\n" << said;
    EXPECT_NE(said.find(c.Said), std::string::npos) << c.Command << "\n" << said;
    if (c.Exit == 1) {
      EXPECT_NE(said.find("usage: drawset"), std::string::npos) << said;
    }
  }
  EXPECT_EQ(FileText(broken), "not a model");
  EXPECT_FALSE(fs::exists(Dir / "o")) << "nothing is made for a model that did not load";
}

// ---- the carcass of drawings/tests/CarcassModel.h through the tool ----

namespace {

void CollectTexts(const TOblBufer& B, std::vector<std::string>& Into)
{
  for (int i = 0; i < B.Count(); ++i) {
    if (auto* t = dynamic_cast<TText*>(B.Items(i)))
      Into.push_back(t->Tte.txt);
    if (TOblBufer* inner = B.Items(i)->Inner())
      CollectTexts(*inner, Into);
  }
}

TBlock* FindFurnitureStamp(const TOblBufer& B)
{
  for (int i = 0; i < B.Count(); ++i)
    if (auto* block = dynamic_cast<TBlock*>(B.Items(i)); block && block->Inner()) {
      if (block->zagolowok == "MebStamp")
        return block;
      if (TBlock* inner = FindFurnitureStamp(*block->Inner()))
        return inner;
    }
  return nullptr;
}

// What a sheet says: every text, the filled texts of the furniture title block (empty
// when it has none), whether the sheet view holds a sheet-format title block and the
// cells of its list.
struct TSheetTexts {
  bool Read = false;
  std::vector<std::string> Texts;
  std::vector<std::string> Furniture;
  bool Standard = false;
  std::map<int, std::string> Cells;
  bool Has(const std::string& S) const { return std::find(Texts.begin(), Texts.end(), S) != Texts.end(); }
};

TSheetTexts ReadSheetTexts(const fs::path& File)
{
  TSheetTexts out;
  out.Read = ReadSheetFile(File, [&out](TOblOkn& Doc) {
    for (int v = 0; v < Doc.Count(); ++v)
      for (int l = 0; l < Doc.Items(v)->Count(); ++l) {
        const TOblBufer& layer = *Doc.Items(v)->Items(l);
        CollectTexts(layer, out.Texts);
        if (TBlock* stamp = out.Furniture.empty() ? FindFurnitureStamp(layer) : nullptr)
          for (int i = 0; i < 6 && i < stamp->Inner()->Count(); ++i)
            if (auto* t = dynamic_cast<TText*>(stamp->Inner()->Items(i)))
              out.Furniture.push_back(t->Tte.txt);
        if (v == 0)
          for (int i = 0; i < layer.Count(); ++i)
            out.Standard = out.Standard || dynamic_cast<TStamp*>(layer.Items(i)) != nullptr;
      }
    for (size_t i = 0; i < Doc.ListStampOkn->Cells.size(); ++i)
      out.Cells[int(i)] = Doc.ListStampOkn->Cells[i]->s[0];
  });
  return out;
}

// The sheets of a folder, or of the article's folder of a library, read.
std::map<std::string, TSheetTexts> FolderSheets(const fs::path& Folder)
{
  std::map<std::string, TSheetTexts> out;
  for (const auto& e : fs::directory_iterator(Folder))
    if (e.path().extension() == ".ldw")
      out[e.path().filename().string()] = ReadSheetTexts(e.path());
  return out;
}

std::map<std::string, TSheetTexts> LibrarySheets(const fs::path& Library, const fs::path& Scratch)
{
  std::map<std::string, TSheetTexts> out;
  TLibManager manager;
  std::shared_ptr<ILibrary> lib = manager.OpenLibrary(Library.string(), true);
  EXPECT_TRUE(lib) << Library;
  if (!lib)
    return out;
  std::vector<TLibEntry> files;
  lib->GetFiles(carcass::ArticleName, files);
  for (const TLibEntry& e : files)
    if (e.Name.ends_with(".ldw")) {
      const fs::path file = Scratch / ("sheet" + std::to_string(out.size()) + ".ldw");
      lib->ExtractFile(std::string(carcass::ArticleName) + "\\" + e.Name, file.string());
      out[e.Name] = ReadSheetTexts(file);
    }
  return out;
}

int Occurrences(const std::string& Text, const std::string& Part)
{
  int n = 0;
  for (size_t at = Text.find(Part); at != std::string::npos; at = Text.find(Part, at + 1))
    ++n;
  return n;
}

// The sheets of the carcass's own parts among Sheets ("Тумба.00<position> (<name>)"),
// by the part's name; the drawer's parts are numbered after them.
std::map<std::string, const TSheetTexts*> PartSheets(const std::map<std::string, TSheetTexts>& Sheets)
{
  std::map<std::string, const TSheetTexts*> out;
  for (const carcass::TPart& p : carcass::Parts()) {
    const std::string name = std::string(carcass::ArticleName) + ".00" + p.ArtPos + " (" + p.Name + ").ldw";
    if (auto it = Sheets.find(name); it != Sheets.end())
      out[p.Name] = &it->second;
  }
  return out;
}

// Every part drawing among Sheets, the drawer's too, by its sheet's name.
std::vector<std::pair<std::string, const TSheetTexts*>> AllPartSheets(const std::map<std::string, TSheetTexts>& Sheets)
{
  std::vector<std::pair<std::string, const TSheetTexts*>> out;
  const std::regex part("^" + std::string(carcass::ArticleName) + "\\.[0-9]+ \\(.+\\)\\.ldw$");
  for (const auto& [name, sheet] : Sheets)
    if (std::regex_match(name, part))
      out.emplace_back(name, &sheet);
  return out;
}

std::string MaterialOf(const std::string& Part)
{
  for (const carcass::TPart& p : carcass::Parts())
    if (Part == p.Name)
      return p.Material;
  return {};
}

class DrawSetCarcass : public DrawSetTool {
protected:
  void SetUp() override
  {
    DrawSetTool::SetUp();
    carcass::Write(Dir / "carcass.b3d");
  }
  fs::path Library() const { return Dir / "lib" / "set.bln"; }
  fs::path Out() const { return Dir / "out"; }
  // The set made with Formats into Out() or Library(), and the sheets it wrote, read.
  std::map<std::string, TSheetTexts> MakeSet(bool IntoLibrary, const std::string& Formats, std::string& Said)
  {
    const std::string where = IntoLibrary ? "--library " + Quoted(Library()) : "--folder " + Quoted(Out());
    EXPECT_EQ(Run(Tool(where + " --formats " + Formats, "carcass.b3d"), &Said), 0) << Said;
    return IntoLibrary ? LibrarySheets(Library(), Dir) : FolderSheets(Out());
  }
  // The settings' title block made the user's format Fragment.
  void UseUserFormat(const std::string& Fragment)
  {
    const fs::path file = Dir / "settings" / "CreateDrawings.xml";
    pugi::xml_document doc;
    // Keys holding a blank keep it.
    ASSERT_TRUE(doc.load_file(file.c_str(), pugi::parse_default | pugi::parse_ws_pcdata)) << file;
    pugi::xpath_node_set stamps = doc.select_nodes("//Shtamp");
    ASSERT_FALSE(stamps.empty()) << FileText(file);
    for (pugi::xpath_node n : stamps) {
      pugi::xml_node s = n.node();
      for (const auto& [key, value] : {std::pair<const char*, std::string>{"ShtampType", "3"}, {"UserFileName", Fragment}}) {
        pugi::xml_node k = s.child(key);
        if (!k)
          k = s.append_child(key);
        k.text().set(value.c_str());
      }
    }
    ASSERT_TRUE(doc.save_file(file.c_str(), "", pugi::format_raw));
  }
};

} // namespace

// The shipped furniture title block on every part sheet, into a folder and into a
// library: designation, name, material and the counts filled from the model; the run
// says nothing about title blocks.
TEST_F(DrawSetCarcass, PartSheetsCarryTheShippedTitleBlockFilledFromTheModel)
{
  for (const bool intoLibrary : {false, true}) {
    SCOPED_TRACE(intoLibrary ? "library" : "folder");
    std::string said;
    const std::map<std::string, TSheetTexts> sheets = MakeSet(intoLibrary, "none", said);
    EXPECT_EQ(said.find("не нарисован"), std::string::npos) << said;
    const std::map<std::string, const TSheetTexts*> parts = PartSheets(sheets);
    ASSERT_EQ(parts.size(), size_t(carcass::PartDrawings)) << said;
    for (const auto& [part, sheet] : parts) {
      SCOPED_TRACE(part);
      EXPECT_TRUE(sheet->Read);
      ASSERT_EQ(sheet->Furniture.size(), 6u) << "the furniture title block's filled texts";
      const std::string& designation = sheet->Furniture[0];
      EXPECT_NE(designation.find("00"), std::string::npos) << designation;
      EXPECT_EQ(sheet->Furniture[1], part);
      EXPECT_NE(sheet->Furniture[3].find(MaterialOf(part)), std::string::npos) << sheet->Furniture[3];
      EXPECT_EQ(sheet->Furniture[4], std::to_string(carcass::CountOf(part)));
      EXPECT_EQ(sheet->Furniture[5], std::to_string(carcass::CountOf(part)));
      EXPECT_FALSE(sheet->Standard) << "no sheet-format title block besides it";
    }
    // The drawer's parts too: every part sheet has the title block with its part's name,
    // and each designation is its own.
    const auto all = AllPartSheets(sheets);
    EXPECT_GT(all.size(), parts.size()) << "the drawer's parts";
    std::set<std::string> designations;
    for (const auto& [name, sheet] : all) {
      ASSERT_EQ(sheet->Furniture.size(), 6u) << name;
      EXPECT_EQ(sheet->Furniture[1], PartOfSheet(name));
      designations.insert(sheet->Furniture[0]);
    }
    EXPECT_EQ(designations.size(), all.size());
  }
}

// A title-block file that cannot be used is said once for the whole run, and the sheets
// get the next title block: a missing user format gives way to the furniture title
// block; a furniture title block that is missing or damaged beside a copy of the tool
// gives way to the sheet format's own, filled from the model.
TEST_F(DrawSetCarcass, AnUnusableTitleBlockFileIsSaidOnceAndTheNextKindDrawn)
{
  // A copy of the tool in a folder of its own, where no title block lies.
  const fs::path bare = Dir / "bare";
  fs::create_directories(bare);
  fs::copy_file(KD_DRAWSET, bare / "drawset");
  const fs::path damaged = Dir / "damaged";
  fs::create_directories(damaged);
  fs::copy_file(KD_DRAWSET, damaged / "drawset");
  std::ofstream(damaged / "MebStamp.frw", std::ios::binary) << "FRW but not a fragment at all";
  struct TCase {
    const char* Name;
    fs::path Program;
    std::string UserFormat;
    std::string Said;
    bool Standard;
  };
  const TCase cases[] = {
      {"user format missing", KD_DRAWSET, "Нет такого.frw", "Нет такого.frw", false},
      {"furniture title block missing", bare / "drawset", "", (bare / "MebStamp.frw").string(), true},
      {"furniture title block damaged", damaged / "drawset", "", (damaged / "MebStamp.frw").string(), true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(Dir / "settings");
    const fs::path out = Dir / "out" / c.Name;
    std::string said;
    if (!c.UserFormat.empty()) {
      ASSERT_EQ(Run(Tool("--folder " + Quoted(Dir / "first") + " --formats none", "carcass.b3d"), &said), 0) << said;
      UseUserFormat(c.UserFormat);
    }
    ASSERT_EQ(Run(Tool("--folder " + Quoted(out) + " --formats none", "carcass.b3d", c.Program), &said), 0) << said;
    EXPECT_EQ(Occurrences(said, "не нарисован"), 1) << said;
    EXPECT_NE(said.find(c.Said), std::string::npos) << said;
    const std::map<std::string, TSheetTexts> sheets = FolderSheets(out);
    const std::map<std::string, const TSheetTexts*> parts = PartSheets(sheets);
    ASSERT_EQ(parts.size(), size_t(carcass::PartDrawings)) << said << testing::PrintToString(Names(out, ".ldw"));
    for (const auto& [part, sheet] : parts) {
      SCOPED_TRACE(part);
      EXPECT_EQ(sheet->Standard, c.Standard);
      EXPECT_EQ(sheet->Furniture.empty(), c.Standard);
      if (c.Standard) {
        // The standard form's name and material cells.
        EXPECT_EQ(sheet->Cells.at(18), part);
        EXPECT_NE(sheet->Cells.at(4).find(MaterialOf(part)), std::string::npos) << sheet->Cells.at(4);
        EXPECT_TRUE(sheet->Has(part)) << "the name is drawn in the title block";
      }
    }
    // The settings keep the kind the user chose.
    const std::string settings = FileText(Dir / "settings" / "CreateDrawings.xml");
    EXPECT_NE(settings.find(c.UserFormat.empty() ? "<ShtampType>1</ShtampType>" : "<ShtampType>3</ShtampType>"),
              std::string::npos);
    EXPECT_EQ(settings.find("<ShtampType>2</ShtampType>"), std::string::npos);
  }
}

// With the GOST format the parts-list file becomes sheets "… Лист_1" as the program's
// dialog makes them untouched: in the folder beside the file, and in the library; the
// sheet lists the parts by designation and name.
TEST_F(DrawSetCarcass, GostFormatMakesItsSheetsInTheFolderAndTheLibrary)
{
  for (const bool intoLibrary : {false, true}) {
    SCOPED_TRACE(intoLibrary ? "library" : "folder");
    std::string said;
    const std::map<std::string, TSheetTexts> sheets = MakeSet(intoLibrary, "gost", said);
    const fs::path textFolder = intoLibrary ? Library().parent_path() : Out();
    ASSERT_EQ(Names(textFolder, ".spc").size(), 1u);
    const std::string spc = fs::path(Names(textFolder, ".spc")[0]).stem().string();
    // As many sheets as the file's rows need, numbered from 1, each read back with the
    // parts list's own title block; together they list every part and the drawer.
    TPartsListGrid grid;
    ASSERT_EQ(grid.Read((textFolder / (spc + ".spc")).string()), 60);
    const int count = PartsListSheetCount(grid.LastFilled());
    ASSERT_GE(count, 1);
    std::vector<std::string> texts;
    for (int n = 1; n <= count; ++n) {
      const auto sheet = sheets.find(spc + " Лист_" + std::to_string(n) + ".ldw");
      ASSERT_NE(sheet, sheets.end()) << n << " of " << count << "\n" << said;
      EXPECT_TRUE(sheet->second.Read);
      EXPECT_TRUE(sheet->second.Standard) << "the parts list's own title block";
      texts.insert(texts.end(), sheet->second.Texts.begin(), sheet->second.Texts.end());
    }
    EXPECT_EQ(sheets.count(spc + " Лист_" + std::to_string(count + 1) + ".ldw"), 0u);
    for (const carcass::TPart& p : carcass::Parts())
      EXPECT_NE(std::find(texts.begin(), texts.end(), p.Name), texts.end()) << p.Name;
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Боковина ящика левая"), texts.end()) << "the drawer's parts";
    if (!intoLibrary) {
      EXPECT_NE(said.find("sheets " + std::to_string(sheets.size()) + " in"), std::string::npos) << said;
    }
  }
}

// A model without a panel is no drawing set: the tool says so, naming the model, and
// exits with its own code before anything is written; no sheet is made whose extents
// were never set.
TEST_F(DrawSetTool, AModelWithoutPanelsIsRefusedAndWritesNothing)
{
  WriteCabinet(Dir / "cabinet.b3d", true, {});
  for (const char* into : {"--folder", "--library"}) {
    const fs::path out = Dir / "out";
    const std::string target = std::string(into) == "--folder" ? Quoted(out) : Quoted(out / "set.bln");
    std::string said;
    EXPECT_EQ(Run(Tool(std::string(into) + " " + target + " --assemblies --formats ldw,txt,xml"), &said), 4) << said;
    EXPECT_NE(said.find("cabinet.b3d: the model holds no parts to draw"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(out)) << into;
  }
}

// An article without a name takes its model file's name: every output of every format,
// the assembly drawing among them, is a visible file with no space before its
// extension, in a folder and in a library; the partner order carries the program's
// version.
TEST_F(DrawSetTool, AnUnnamedArticleGivesNoHiddenOutputs)
{
  WriteCabinet(Dir / "cabinet.b3d", true, CabinetParts, "");
  const fs::path out = Dir / "out";
  std::string said;
  ASSERT_EQ(Run(Tool("--folder " + Quoted(out) + " --assemblies --formats ldw,txt,dbf,xls,gost,xml,extxls"), &said), 0)
      << said;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(out))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_GE(names.size(), size_t(PartDrawings + 2 + 6)) << testing::PrintToString(names);
  for (const std::string& n : names) {
    const fs::path name(n);
    EXPECT_FALSE(n.starts_with('.')) << n;
    EXPECT_FALSE(name.stem().string().ends_with(' ')) << n;
    EXPECT_FALSE(name.stem().string().ends_with("()")) << n;
  }
  EXPECT_NE(std::find(names.begin(), names.end(), "cabinet.000_СБ.ldw"), names.end())
      << testing::PrintToString(names);
  EXPECT_NE(std::find(names.begin(), names.end(), "cabinet.001 (Стенка).ldw"), names.end())
      << testing::PrintToString(names);

  const std::vector<std::string> orders = Names(out, ".xml");
  ASSERT_EQ(orders.size(), 1u);
  pugi::xml_document order;
  ASSERT_TRUE(order.load_file((out / orders[0]).c_str()));
  const std::string version = order.child("Проект").child_value("Версия");
  EXPECT_FALSE(version.empty());
  EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;

  // Into a library: the documents of the set, the model among them, have visible names.
  const fs::path library = Dir / "lib" / "set.bln";
  ASSERT_EQ(Run(Tool("--library " + Quoted(library) + " --assemblies --formats none"), &said), 0) << said;
  TLibManager manager;
  std::shared_ptr<ILibrary> lib = manager.OpenLibrary(library.string(), true);
  ASSERT_TRUE(lib);
  std::vector<std::string> entries;
  std::vector<std::string> folders{""};
  while (!folders.empty()) {
    const std::string folder = folders.back();
    folders.pop_back();
    std::vector<TLibEntry> list;
    lib->GetFiles(folder, list);
    for (const TLibEntry& e : list)
      entries.push_back(e.Name);
    lib->GetDirectories(folder, list);
    for (const TLibEntry& e : list)
      folders.push_back(folder.empty() ? e.Name : folder + "\\" + e.Name);
  }
  EXPECT_GE(entries.size(), size_t(PartDrawings + 2)) << testing::PrintToString(entries);
  EXPECT_NE(std::find(entries.begin(), entries.end(), "cabinet.b3d"), entries.end()) << testing::PrintToString(entries);
  for (const std::string& n : entries) {
    EXPECT_FALSE(n.empty() || n.starts_with('.')) << testing::PrintToString(entries);
    EXPECT_FALSE(fs::path(n).stem().string().ends_with(' ')) << n;
  }
}

// A library the user may only read: the run fails with its code, and says it could not
// write the library, naming it and why; the library keeps what it held.
TEST_F(DrawSetTool, ALibraryThatCannotBeWrittenIsNamedWithTheReason)
{
  const fs::path library = Dir / "lib" / "set.bln";
  std::string said;
  ASSERT_EQ(Run(Tool("--library " + Quoted(library) + " --formats none"), &said), 0) << said;
  const std::uintmax_t before = fs::file_size(library);
  for (const auto& e : fs::recursive_directory_iterator(Dir))
    ASSERT_TRUE(GiveToUnprivileged(e.path().string()));
  ASSERT_TRUE(GiveToUnprivileged(Dir.string()));
  fs::permissions(library, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string expected = "Ошибка записи файла " + library.string() + ": " + std::strerror(EACCES);
  // 0: refused as it should be; 1: another exit code; 2: another message.
  const int child = RunUnprivileged([&] {
    std::string out;
    if (Run(Tool("--library " + Quoted(library) + " --formats none"), &out) != 3)
      return 1;
    return out.find(expected) != std::string::npos && out.find("Ошибка чтения") == std::string::npos ? 0 : 2;
  });
  EXPECT_EQ(child, 0) << expected;
  EXPECT_EQ(fs::file_size(library), before);
}

// A carcass with a drawer whose sides are screwed: the drawer's own assembly sheet and
// the whole model's, as written, carry their numbers without one covering another.
TEST_F(DrawSetTool, TheCalloutsOfTheWrittenAssemblySheetsStandApart)
{
  {
    TDesigner3D ds;
    std::unique_ptr<TFurnArticle> article = TObject3D::CreateTemp<TFurnArticle>(&ds);
    article->SetName("Тумба");
    const auto panel = [](T3DObjectList* Owner, double W, double H, const TVector3d& Z, const TVector3d& Up,
                          const TVector3d& Pos, const std::string& ArtPos) {
      test_scenes::AddPanel(Owner, {.W = W,
                                    .H = H,
                                    .Material = "ЛДСП 16",
                                    .Rotation = CreateOrientMatrix(Z, Up),
                                    .Position = Pos,
                                    .ArtPos = ArtPos,
                                    .Name = "Деталь " + ArtPos});
    };
    for (const TPart& p : CabinetParts)
      panel(ds.Model(), p.W, p.H, p.Z, YAxis, p.Pos, p.ArtPos);
    TFurnBlock* drawer = test_scenes::AddBlock(ds.Model(), "Ящик");
    drawer->SetArtPos("8");
    drawer->SetVirdoType(satBox);
    panel(drawer, 400, 150, ZAxis, YAxis, {100, 400, 546}, "9");
    panel(drawer, 450, 130, XAxis, YAxis, {100, 410, 530}, "20");
    panel(drawer, 450, 130, XAxis, YAxis, {484, 410, 530}, "20");
    panel(drawer, 368, 130, ZAxis, YAxis, {116, 410, 80}, "21");
    panel(drawer, 368, 434, YAxis, NegZAxis, {116, 410, 530}, "22");
    std::mt19937 rng(112);
    std::uniform_real_distribution<double> along(100, 510), up(415, 515);
    for (int i = 0; i < 30; ++i)
      panel(drawer, 8, 8, XAxis, YAxis, {i % 2 ? 492.0 : 108.0, up(rng), along(rng)}, i % 3 ? "30" : std::to_string(31 + i));
    drawer->Build();
    test_scenes::WriteModel(ds, *article, Dir / "cabinet.b3d");
  }
  const fs::path out = Dir / "out";
  std::string said;
  ASSERT_EQ(Run(Tool("--folder " + Quoted(out) + " --assemblies --formats none"), &said), 0) << said;
  int sheets = 0, numbers = 0;
  for (const std::string& s : Names(out, ".ldw")) {
    if (s.find("СБ") == std::string::npos)
      continue;
    ++sheets;
    TMvrParams settings("", false);
    SetMvrParams(&settings);
    std::vector<buffer_probe::TTextBox> texts;
    {
      std::unique_ptr<TDraftWorkbench> w = MakeDraftWorkbench();
      TEditorScope scope(w->Editor().Context);
      TOblOkn doc("", 1.0);
      ASSERT_TRUE(TRWFiles::ReadLDWFromFile(w->Editor().Context, (out / s).string(), doc)) << s;
      for (int v = 0; v < doc.Count(); ++v)
        for (int l = 0; l < doc.Items(v)->Count(); ++l)
          buffer_probe::CalloutTexts(*doc.Items(v)->Items(l), false, texts);
      doc.AllClear();
    }
    SetMvrParams(nullptr);
    numbers += int(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
      for (size_t j = i + 1; j < texts.size(); ++j)
        EXPECT_FALSE(texts[i].Overlaps(texts[j])) << s << ": \"" << texts[i].Text << "\" over \"" << texts[j].Text << "\"";
  }
  EXPECT_EQ(sheets, 2) << said << testing::PrintToString(Names(out, ".ldw"));
  EXPECT_GT(numbers, 10);
}

// Settings of another kind in the settings folder: the set is made with the defaults,
// stderr names the file and why, and what the file held stays beside it.
TEST_F(DrawSetTool, ForeignSettingsAreToldAndKeptAside)
{
  fs::create_directories(Dir / "settings");
  const fs::path settings = Dir / "settings" / "CreateDrawings.xml";
  const std::string foreign = "<?xml version=\"1.0\"?>\n<Fasteners><Fastener/></Fasteners>\n";
  std::ofstream(settings, std::ios::binary) << foreign;
  std::string said;
  ASSERT_EQ(Run(Tool("--folder " + Quoted(Dir / "out") + " --formats none"), &said), 0) << said;
  EXPECT_NE(said.find(settings.string()), std::string::npos) << said;
  EXPECT_NE(said.find("<Fasteners>"), std::string::npos) << said;
  EXPECT_EQ(Names(Dir / "out", ".ldw").size(), size_t(PartDrawings));
  EXPECT_EQ(FileText(Dir / "settings" / "CreateDrawings.xml.damaged"), foreign);
  EXPECT_NE(FileText(settings).find("<Mavor_Create_Drawings>"), std::string::npos);
}
