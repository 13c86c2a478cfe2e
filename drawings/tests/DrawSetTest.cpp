// The drawset tool run as a user runs it, on a small cabinet written as a model file by
// our own writer: into a folder and into a document library. What it wrote is read back
// apart from it: the sheets by our sheet reader, the GOST file by the parts-list grid,
// the dBase table by our dBase reader, the library by the library manager, the partner
// order by pugixml and both workbooks by openpyxl.
#include "draft2d/base/EditorContext.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/engine/Workbench.h"
#include "draftcmds/titleblock/PartsListTable.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ModelFile.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "persistence/CodePage.h"
#include "persistence/DbfIII.h"
#include "persistence/Library.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The cabinet's parts: two sides of one position, bottom, top, a shelf.
struct TPart {
  double W, H;
  TVector3d Z, Pos;
  const char* ArtPos;
  const char* Name;
};
const TPart CabinetParts[] = {
    {720, 560, NegXAxis, {16, 0, 16}, "1", "Стенка"},   {720, 560, NegXAxis, {600, 0, 16}, "1", "Стенка"},
    {600, 560, ZAxis, {0, 0, 0}, "2", "Дно"},          {584, 560, ZAxis, {8, 0, 736}, "3", "Крышка"},
    {568, 540, ZAxis, {16, 10, 368}, "4", "Полка"},
};
constexpr int PartDrawings = 4; // the sides share their position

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

  // Positions false: the parts are left unnumbered, as a new model has them. Damaged: a
  // plinth extrusion beside the panels whose contour holds a point that is no number.
  static void WriteCabinet(const fs::path& File, bool Positions = true, bool Damaged = false)
  {
    TDesigner3D ds;
    std::unique_ptr<TFurnArticle> article = TObject3D::CreateTemp<TFurnArticle>(&ds);
    article->SetName("Шкаф");
    for (const TPart& p : CabinetParts) {
      auto* panel = TObject3D::CreateOwned<TFurnPanel>(ds.Model());
      panel->SetThickness(16);
      panel->SetMaterialName("ЛДСП 16");
      panel->MakeRectangleContour(p.W, p.H);
      panel->SetRotMatrix(CreateOrientMatrix(p.Z, YAxis));
      panel->SetPosition(p.Pos);
      panel->Build();
      if (Positions)
        panel->SetArtPos(p.ArtPos);
      panel->SetName(p.Name);
    }
    if (Damaged) {
      auto* plinth = TObject3D::CreateOwned<TExtrusionBody>(ds.Model());
      plinth->SetName("Цоколь");
      plinth->SetThickness(60);
      plinth->Contour().AddRectangle(0, 0, 600, 80);
      plinth->Contour()[2]->AsLine().Pos1.x = std::numeric_limits<double>::quiet_NaN();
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
  static std::string Quoted(const fs::path& P) { return "'" + P.string() + "'"; }
  std::string Tool(const std::string& Args) const
  {
    return Quoted(KD_DRAWSET) + " " + Quoted(Dir / "cabinet.b3d") + " " + Args + " --settings " +
           Quoted(Dir / "settings");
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
  TMvrParams settings("", false);
  SetMvrParams(&settings);
  {
    std::unique_ptr<TDraftWorkbench> w = MakeDraftWorkbench();
    TEditorScope scope(w->Editor().Context);
    TOblOkn doc("", 1.0);
    out.Read = TRWFiles::ReadLDWFromFile(w->Editor().Context, File.string(), doc);
    for (int v = 0; v < doc.Count(); ++v)
      for (int l = 0; l < doc.Items(v)->Count(); ++l)
        out.Elements += LeafCount(*doc.Items(v)->Items(l));
    out.Outline = OutlineOf(doc);
    doc.AllClear();
  }
  SetMvrParams(nullptr);
  return out;
}

std::string FileText(const fs::path& File)
{
  std::ifstream in(File, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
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
  EXPECT_NE(said.find("sheets " + std::to_string(PartDrawings + 1)), std::string::npos) << said;

  std::map<std::string, TSheet> sheets;
  for (const std::string& s : Names(out, ".ldw"))
    sheets[s] = ReadSheet(out / s);
  ASSERT_EQ(sheets.size(), size_t(PartDrawings + 1)) << said;
  ExpectPartSheets(sheets);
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
  EXPECT_EQ(sheets.size(), size_t(PartDrawings + 2)) << "the parts, the assembly drawing and the table";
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
  WriteCabinet(model, true, true);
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
