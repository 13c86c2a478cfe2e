// Draws the furniture title block the drawing generator puts on every part sheet by
// default, the main inscription of a drawing after GOST 2.104 (form 1, 185 by 55 mm)
// in the fragment file "MebStamp.frw":
//   draw_title_block <output file> [<output file> ...]
// The whole inscription is one block named "MebStamp". Its first seven elements are the
// texts the generator fills, in this order: designation, name, face covering note,
// material, count per product, count per order, developer; each is a blank at the
// centre of its cell, where a text filled in is centred. Captions and frame lines
// follow them.
#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/engine/Workbench.h"
#include "draftcmds/titleblock/TitleBlockDraw.h"
#include "settings/MvrParams.h"

#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

void Line(TOblBufer& B, double x1, double y1, double x2, double y2, int LineType = 1)
{
  AddLin(B, TLinSpec{.LineType = LineType, .Seg = {{x1, y1}, {x2, y2}}});
}

// A blank text centred between X1 and X2 at height Y: the generator puts what it fills
// in at the middle of the text as it finds it, so the blank marks the cell's centre.
void Field(TOblBufer& B, double X1, double X2, double Y, double Height)
{
  const double blank = GetTextWidth(DraftTextFont(), false, " ", Height, 1);
  AddText(B, TTextSpec{.FontName = DraftTextFont(), .Text = " ", .Start = {(X1 + X2 - blank) / 2, Y}, .Height = Height});
}

void Caption(TOblBufer& B, double X, double Y, const std::string& S, double Height = 2.5)
{
  AddText(B, TTextSpec{.FontName = DraftTextFont(), .Text = S, .Start = {X, Y}, .Height = Height});
}

void DrawInscription(TOblBufer& B)
{
  // The filled texts first, in the order the generator fills them.
  Field(B, 67, 183, 45, 7);       // designation: the top cell of the right part
  Field(B, 67, 133, 30, 5);       // name
  Field(B, 67, 133, 22, 3.5);     // face covering note, under the name
  Field(B, 67, 133, 6, 5);        // material
  Field(B, 136, 149, 26, 3.5);    // count per product, under "Кол."
  Field(B, 151, 166, 26, 3.5);    // count per order, under "На заказ"
  Field(B, 17.5, 39.5, 26, 2.5);  // developer, in the row "Разраб."

  // The outer frame and the main lines are thick; the cells' own lines thin.
  AddRectangle(B, {}, 2, {0, 0}, {185, 55});
  for (double x : {7.0, 17.0, 40.0, 55.0, 65.0})
    Line(B, x, 0, x, 55, x == 65.0 ? 2 : 1);
  for (double y = 5; y < 55; y += 5)
    Line(B, 0, y, 65, y, y == 30.0 || y == 35.0 ? 2 : 1);
  Line(B, 65, 40, 185, 40, 2);
  Line(B, 65, 15, 185, 15, 2);
  Line(B, 135, 0, 135, 40, 2);
  for (double x : {150.0, 167.0})
    Line(B, x, 20, x, 40);
  Line(B, 155, 15, 155, 20);
  Line(B, 135, 20, 185, 20, 2);
  Line(B, 135, 35, 185, 35);

  Caption(B, 0.5, 31, "Изм.");
  Caption(B, 7.5, 31, "Лист");
  Caption(B, 18, 31, "№ докум.");
  Caption(B, 41, 31, "Подп.");
  Caption(B, 56, 31, "Дата");
  Caption(B, 0.5, 26, "Разраб.");
  Caption(B, 0.5, 21, "Пров.");
  Caption(B, 0.5, 16, "Т.контр.");
  Caption(B, 0.5, 6, "Н.контр.");
  Caption(B, 0.5, 1, "Утв.");
  Caption(B, 138, 36, "Кол.");
  Caption(B, 151, 36, "На заказ");
  Caption(B, 168.5, 36, "Масштаб");
  Caption(B, 136, 16, "Лист");
  Caption(B, 156, 16, "Листов");
}

void WriteTitleBlock(const std::vector<std::filesystem::path>& Files)
{
  TMvrParams settings("", false);
  SetMvrParams(&settings);
  std::unique_ptr<TDraftWorkbench> bench = MakeDraftWorkbench();
  {
    // The scope and the guard write into the workbench's editor when they end, so they
    // end before it goes.
    TEditorContext& context = bench->Editor().Context;
    TEditorScope scope(context);
    TNotDrawGuard quiet;
    context.Drafting.MstbTek = 1;
    TOblBufer buffer(ScratchLayerNumber);
    {
      TOblWriteGuard block = NewBlock(buffer, "MebStamp", false);
      DrawInscription(block.Target());
    }
    for (const std::filesystem::path& file : Files) {
      if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path());
      TRWFiles::WriteFrgToFile(buffer, file.string(), TFrgPlacement{Pnt{0, 0}, 1, 3.5});
    }
    buffer.AllClear();
  }
  bench.reset();
  SetMvrParams(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output file> [<output file> ...]\n", argv[0]);
    return 2;
  }
  // Texts are measured through Qt's font system.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  try {
    WriteTitleBlock(std::vector<std::filesystem::path>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
  return 0;
}
