// Draws the sample drawings the layout designer fills a sheet layout with, one fragment
// file per element type, and the resource list that packs them into the program's
// resource library:
//   draw_designer_samples <output folder>
// writes <folder>/<resource name>.frw for every sample and <folder>/DesignerSamples.qrc,
// whose entries are <section>/<resource name>. The samples are drawn on paper at scale
// 1: a title block, a panel outline with holes and a cut corner, its bent view, a groove
// section and the tables of holes, edge bands, face coverings and operations, each
// with a few rows of made-up values.
#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/drawers/ItemDrawers.h"
#include "drawings/widgets/LayoutDesigner.h"
#include "settings/MvrParams.h"

#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using TRows = std::vector<std::vector<std::string>>;

void Line(TOblBufer& B, double x1, double y1, double x2, double y2, int LineType = 1)
{
  AddLin(B, TLinSpec{.LineType = LineType, .Seg = {{x1, y1}, {x2, y2}}});
}

void Circle(TOblBufer& B, double x, double y, double r)
{
  AddOkr(B, TOkrSpec{.Circle = {{x, y}, r}});
}

void Text(TOblBufer& B, double x, double y, const std::string& S, double Height = 3.5)
{
  AddText(B, TTextSpec{.Text = S, .Start = {x, y}, .Height = Height});
}

// A table of texts whose top left corner lies at the origin, rows going down.
void Table(TOblBufer& Into, const TRows& Rows)
{
  TStringTableMerged table(static_cast<int>(Rows.front().size()), static_cast<int>(Rows.size()));
  for (size_t r = 0; r < Rows.size(); ++r)
    for (size_t c = 0; c < Rows[r].size(); ++c)
      table.SetCells(static_cast<int>(c), static_cast<int>(r), Rows[r][c]);
  table.Draw();
  table.DrawTo(Into);
}

void TitleBlock(TOblBufer& B)
{
  // The standard block of 185 by 55 with its columns of signatures on the left.
  AddRectangle(B, {}, 2, {0, 0}, {185, 55});
  for (double x : {7.0, 17.0, 40.0, 55.0, 65.0})
    Line(B, x, 0, x, 55);
  for (double y = 5; y < 55; y += 5)
    Line(B, 0, y, 65, y);
  Line(B, 65, 40, 185, 40, 2);
  Line(B, 65, 15, 185, 15, 2);
  Line(B, 135, 0, 135, 40, 2);
  for (double x : {150.0, 167.0})
    Line(B, x, 20, x, 40);
  Line(B, 135, 20, 185, 20);
  Line(B, 135, 35, 185, 35);
  Text(B, 1, 21, "Разраб.", 2.5);
  Text(B, 1, 16, "Пров.", 2.5);
  Text(B, 1, 1, "Утв.", 2.5);
  Text(B, 80, 45, "000.000.001", 5);
  Text(B, 75, 25, "Боковина левая", 5);
  Text(B, 137, 36, "Лит.", 2.5);
  Text(B, 152, 36, "Масса", 2.5);
  Text(B, 169, 36, "Масштаб", 2.5);
  Text(B, 172, 26, "1:4");
  Text(B, 70, 5, "ЛДСП 16 мм");
}

void PanelContour(TOblBufer& B)
{
  // A 640 by 440 panel at 1:4 with its lower right corner cut round.
  Line(B, 0, 0, 140, 0);
  AddDug(B, TDugSpec{.Arc = {true, {140, 0}, {160, 20}, {140, 20}}});
  Line(B, 160, 20, 160, 110);
  Line(B, 160, 110, 0, 110);
  Line(B, 0, 110, 0, 0);
  for (double y : {16.0, 94.0})
    for (double x : {9.0, 41.0, 119.0, 151.0})
      Circle(B, x, y, 2.5);
  Circle(B, 80, 55, 4);
  // The overall sizes, with their extension lines.
  Line(B, 0, 110, 0, 122, 2);
  Line(B, 160, 110, 160, 122, 2);
  Line(B, 0, 118, 160, 118, 2);
  Text(B, 74, 119, "640");
  Line(B, 160, 0, 172, 0, 2);
  Line(B, 160, 110, 172, 110, 2);
  Line(B, 168, 0, 168, 110, 2);
  Text(B, 170, 53, "440");
}

void BentView(TOblBufer& B)
{
  // The panel seen from its edge, 4 thick, with the band on its front edge.
  AddRectangle(B, {}, 1, {0, 0}, {160, 4});
  Line(B, 0, -1, 160, -1, 2);
  for (double x : {9.0, 41.0, 119.0, 151.0})
    Line(B, x, 4, x, 1, 3);
}

void GrooveSection(TOblBufer& B)
{
  // A section through the panel's edge with its groove, hatched, at scale 1.
  Line(B, 0, 0, 30, 0);
  Line(B, 30, 0, 30, 6);
  Line(B, 30, 6, 22, 6);
  Line(B, 22, 6, 22, 10);
  Line(B, 22, 10, 30, 10);
  Line(B, 30, 10, 30, 16);
  Line(B, 30, 16, 0, 16);
  Line(B, 0, 16, 0, 0, 2); // where the section is broken off
  for (double x = 0; x <= 12; x += 4)
    Line(B, x, 0, x + 8, 16);
  Line(B, 0, 8, 30, 8, 3);
  Text(B, 8, 18, "А-А");
  Text(B, 32, 7, "4x8", 2.5);
}

void HoleSymbols(TOblBufer& B)
{
  Table(B, {{"Обозн.", "Диаметр", "Глубина", "Кол."},
            {"", "5", "12", "8"},
            {"", "8", "30", "2"},
            {"", "35", "13", "2"}});
  // The symbols beside their rows.
  const double h = 2 * 3.5;
  for (int r = 1; r <= 3; ++r)
    Circle(B, 5, -h * r - h / 2, 1.5 + r * 0.5);
}

void HoleCoordinates(TOblBufer& B)
{
  Table(B, {{"№", "X", "Y", "D", "Глуб."},
            {"1", "36", "64", "5", "12"},
            {"2", "164", "64", "5", "12"},
            {"3", "476", "64", "5", "12"},
            {"4", "604", "64", "5", "12"},
            {"5", "320", "220", "8", "30"}});
}

void BandList(TOblBufer& B)
{
  Table(B, {{"Кромка", "Толщина", "Длина", "Кол."},
            {"ПВХ 2 мм", "2", "640", "1"},
            {"ПВХ 0,4 мм", "0,4", "440", "2"},
            {"ПВХ 0,4 мм", "0,4", "608", "1"}});
}

void PlasticsList(TOblBufer& B)
{
  Table(B, {{"Пласть", "Материал", "Размер"}, {"Лицевая", "Пластик белый", "644x444"}});
}

void Operations(TOblBufer& B)
{
  Table(B, {{"№", "Операция", "Оборудование"},
            {"1", "Раскрой", "Форматный станок"},
            {"2", "Облицовка кромок", "Кромкооблицовочный станок"},
            {"3", "Сверление", "Сверлильно-присадочный станок"},
            {"4", "Фрезерование паза", "Фрезерный станок"}});
}

const std::map<TAlignObjectType, std::function<void(TOblBufer&)>>& Painters()
{
  static const std::map<TAlignObjectType, std::function<void(TOblBufer&)>> painters{
      {oTShtampDrawer, TitleBlock},           {oTContourDrawers, PanelContour},
      {oTPanelBentViewDrawer, BentView},      {oTTableFGRDrawer, HoleSymbols},
      {oTTableHolesCoordDrawer, HoleCoordinates}, {oTCutsViewDrawer, GrooveSection},
      {oTTableButtsListDrawer, BandList},     {oTTablePlasticsListDrawer, PlasticsList},
      {oTSpecificSheetDrawer, Operations}};
  return painters;
}

void WriteSamples(const fs::path& Folder)
{
  fs::create_directories(Folder);
  TMvrParams params("", false);
  SetMvrParams(&params);
  std::unique_ptr<TDraftWorkbench> bench = MakeDraftWorkbench();
  std::string qrc = "<RCC>\n  <qresource prefix=\"/" + std::string(LayoutSampleSection) + "\">\n";
  {
    // The scope and the guard write into the workbench's editor when they end, so they
    // end before it goes.
    TEditorContext& context = bench->Editor().Context;
    TEditorScope scope(context);
    TNotDrawGuard quiet;
    context.Drafting.MstbTek = 1;
    context.ParRaz80.htxtrn = 3.5; // the tables' rows are twice the text height
    for (const TLayoutSampleEntry& entry : LayoutSampleEntries()) {
      TOblBufer buffer(ScratchLayerNumber);
      Painters().at(entry.Type)(buffer);
      const std::string file = std::string(entry.ResName) + ".frw";
      TRWFiles::WriteFrgToFile(buffer, (Folder / file).string(), TFrgPlacement{Pnt{0, 0}, 1, 3.5});
      qrc += "    <file alias=\"" + std::string(entry.ResName) + "\">" + file + "</file>\n";
      buffer.AllClear();
    }
  }
  qrc += "  </qresource>\n</RCC>\n";
  bench.reset();
  SetMvrParams(nullptr);

  const fs::path list = Folder / "DesignerSamples.qrc";
  const fs::path part = Folder / "DesignerSamples.qrc.part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << qrc;
    if (!out.flush())
      throw std::runtime_error("cannot write " + part.string());
  }
  fs::rename(part, list);
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  // Texts are measured through Qt's font system.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  try {
    WriteSamples(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
  return 0;
}
