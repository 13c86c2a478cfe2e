/*
 * Builds the cells of four standard title blocks from tables of rows and keeps a block's name and
 * number in step. InitSt clears the list, sets name and number, and picks a builder; the builder
 * hands its rows to AppendRows, which turns each into one or more cells. Names and captions pass
 * through TranslateText, so a block is recognised by its name in the language in use.
 * CopyListStamp makes an independent copy of a finished block, cells included.
 */
#include "draft2d/base/EditorContext.h"
#include "draft2d/model/OblOkn.h"
#include "platform/Exception.h"
#include "services/Localization.h"

#include <initializer_list>

namespace {

// One row of a layout table: Xs lists the cell edges left to right, so a row of n
// cells has n + 1 edges and n captions.
struct TStampRow {
  // The lists only refer to arrays that live as long as the builder's call expression, so a row
  // must not be kept after AppendRows returns.
  std::initializer_list<int> Xs;
  // Bottom is the smaller value in all the tables, with 0 as the lowest edge of the block.
  int Bottom;
  int Top;
  bool Fixed;
  bool Centred;
  bool Split;
  uint16_t Lines;
  double H1, H2, H3;
  // May be shorter than the number of cells; the cells left over get an empty caption.
  std::initializer_list<const char*> Captions;
  // When given, its translation becomes the first text of every cell of the row.
  const char* Preset = nullptr;
};

void AppendRow(TListStamp& List, const TStampRow& Row)
{
  const int* x = Row.Xs.begin();
  // Needs at least one edge, or the unsigned subtraction wraps round. The edges 135, 140, 145, 150
  // give three cells: 135 to 140, 140 to 145 and 145 to 150.
  const size_t cells = Row.Xs.size() - 1;
  for (size_t i = 0; i < cells; ++i) {
    auto c = std::make_unique<TMasStamp>();
    c->GLeft = int16_t(x[i]);
    c->GRight = int16_t(x[i + 1]);
    // GTop takes the smaller coordinate and GBottom the larger one, so a cell's height is GBottom
    // - GTop.
    c->GTop = int16_t(Row.Bottom);
    c->GBottom = int16_t(Row.Top);
    c->fics = Row.Fixed;
    c->centr = Row.Centred;
    c->lin = Row.Split;
    c->kol_str = Row.Lines;
    c->h1 = Row.H1;
    c->h2 = Row.H2;
    c->h3 = Row.H3;
    const char* caption = i < Row.Captions.size() ? Row.Captions.begin()[i] : "";
    // An empty caption is not sent to the translation.
    c->fics_txt = *caption ? TranslateText(caption) : std::string();
    if (Row.Preset)
      c->s[0] = TranslateText(Row.Preset);
    List.Cells.push_back(std::move(c));
  }
}

// Rows are appended in table order, so moving a row in a table changes the index of its cells in
// Cells.
void AppendRows(TListStamp& List, std::initializer_list<TStampRow> Rows)
{
  for (const TStampRow& r : Rows)
    AppendRow(List, r);
}

// Names for the three flags of a row, to keep the tables readable: Fix or Entry sets fics, Cen or
// Left sets centr, Split or Plain sets lin.
constexpr bool Fix = true, Entry = false, Cen = true, Left = false, Split = true, Plain = false;

} // namespace

// The cells fill a block 185 wide and 55 high without gaps. When an edge is moved, the
// neighbouring rows must move with it: the cell from 65 to 135 and 0 to 15, for example, meets the
// one above it at 15.
void BuildDrawingFirstSheet(TListStamp& List)
{
  AppendRows(List, {
      {{0, 17}, 0, 5, Fix, Left, Plain, 1, 3.5, 0, 0, {"Утв."}},
      {{17, 40}, 0, 5, Entry, Left, Plain, 1, 3.5, 0, 0, {"Утвердил"}},
      {{40, 55}, 0, 5, Fix, Cen, Plain, 1, 3, 0, 0, {}},
      {{55, 65}, 0, 5, Entry, Cen, Plain, 1, 3, 0, 0, {"Дата (утвердил)"}},
      {{65, 135}, 0, 15, Entry, Cen, Split, 3, 5, 5, 5, {"Материал"}},
      {{135, 185}, 0, 15, Entry, Cen, Plain, 3, 10, 5, 3, {"Индекс предприятия"}},
      {{0, 17}, 5, 10, Fix, Left, Plain, 1, 3.5, 0, 0, {"Н.контр."}},
      {{17, 40}, 5, 10, Entry, Left, Plain, 1, 3.5, 0, 0, {"Н. контроль"}},
      {{40, 55}, 5, 10, Fix, Cen, Plain, 1, 3, 0, 0, {}},
      {{55, 65}, 5, 10, Entry, Cen, Plain, 1, 3, 0, 0, {"Дата (Н.контроль)"}},
      {{0, 17}, 10, 15, Entry, Left, Plain, 1, 3.5, 0, 0, {"Первая графа свободн."}},
      {{17, 40}, 10, 15, Entry, Left, Plain, 1, 3.5, 0, 0, {"Вторая графа свободн."}},
      {{40, 55}, 10, 15, Fix, Cen, Plain, 1, 3, 0, 0, {}},
      {{55, 65}, 10, 15, Entry, Cen, Plain, 1, 3, 0, 0, {"Дата "}},
      {{0, 17}, 15, 20, Fix, Left, Plain, 1, 3, 0, 0, {}},
      {{17, 40}, 15, 20, Entry, Left, Plain, 1, 3.5, 0, 0, {"Т. контроль"}},
      {{40, 55}, 15, 20, Fix, Cen, Plain, 1, 3, 0, 0, {}},
      {{55, 65}, 15, 20, Entry, Cen, Plain, 1, 3, 0, 0, {"Дата"}},
      {{65, 135}, 15, 40, Entry, Cen, Plain, 3, 7, 5, 5, {"Наименование детали"}},
      {{135, 147}, 15, 20, Fix, Cen, Plain, 1, 3, 0, 0, {"Лист"}},
      {{147, 155}, 15, 20, Entry, Cen, Plain, 1, 3, 0, 0, {"Лист"}},
      {{155, 172}, 15, 20, Fix, Cen, Plain, 1, 3, 0, 0, {"Листов"}},
      {{172, 185}, 15, 20, Entry, Cen, Plain, 1, 3, 0, 0, {"Листов"}},
      {{0, 17}, 20, 25, Fix, Left, Plain, 1, 3.5, 0, 0, {"Пров."}},
      {{17, 40}, 20, 25, Entry, Left, Plain, 1, 3.5, 0, 0, {"Проверил"}},
      {{40, 55}, 20, 25, Fix, Cen, Plain, 1, 3, 0, 0, {}},
      {{55, 65}, 20, 25, Entry, Cen, Plain, 1, 3, 0, 0, {"Дата (проверил)"}},
      {{135, 140, 145, 150}, 20, 35, Fix, Cen, Plain, 1, 3, 0, 0, {}},
      {{150, 167}, 20, 35, Entry, Cen, Plain, 1, 5, 0, 0, {"Масса"}},
      {{167, 185}, 20, 35, Entry, Cen, Plain, 1, 5, 0, 0, {"Масштаб"}},
      {{0, 17}, 25, 30, Fix, Left, Plain, 1, 3.5, 0, 0, {"Разраб."}},
      {{17, 40}, 25, 30, Entry, Left, Plain, 1, 3.5, 0, 0, {"Разработал"}},
      {{40, 55}, 25, 30, Fix, Cen, Plain, 1, 3, 0, 0, {}},
      {{55, 65}, 25, 30, Entry, Cen, Plain, 1, 3, 0, 0, {"Дата (разработал)"}},
      {{0, 7, 17, 40, 55, 65}, 30, 35, Fix, Cen, Plain, 1, 3, 0, 0, {"Изм.", "Лист", "N докум.", "Подп.", "Дата"}},
      {{0, 7, 17, 40, 55, 65}, 35, 40, Fix, Cen, Plain, 1, 3, 0, 0, {}},
      {{135, 150, 167, 185}, 35, 40, Fix, Cen, Plain, 1, 3, 0, 0, {"Лит.", "Масса", "Масштаб"}},
      {{0, 7, 17, 40, 55, 65}, 40, 45, Fix, Cen, Plain, 1, 3, 0, 0, {}},
      {{65, 185}, 40, 55, Entry, Cen, Plain, 2, 10, 5, 0, {"Номер детали"}},
      {{0, 7, 17, 40, 55, 65}, 45, 50, Fix, Cen, Plain, 1, 3, 0, 0, {}},
      {{0, 7, 17, 40, 55, 65}, 50, 55, Fix, Cen, Plain, 1, 3, 0, 0, {}},
  });
}

// Fills 185 by 40. This is the only table that uses presets, in three of its rows.
void BuildTextFirstSheet(TListStamp& List)
{
  // Shared by most rows as all three heights; the wide cells for the part name, company index and
  // part number give their own.
  constexpr double h = 3.5;
  AppendRows(List, {
      {{0, 17}, 0, 5, Fix, Left, Plain, 1, h, h, h, {"Утв."}},
      {{17, 40}, 0, 5, Entry, Left, Plain, 1, h, h, h, {"Утвердил"}},
      {{40, 55, 65}, 0, 5, Entry, Cen, Plain, 1, h, h, h, {}},
      {{65, 135}, 0, 25, Entry, Cen, Plain, 3, 7, 5, 5, {"Наименование детали"}},
      {{135, 185}, 0, 15, Entry, Cen, Plain, 3, 10, 5, 3.5, {"Индекс предприятия"}},
      {{0, 17}, 5, 10, Fix, Left, Plain, 1, h, h, h, {"Н.контр."}},
      {{17, 40}, 5, 10, Entry, Left, Plain, 1, h, h, h, {"Н. контроль"}},
      {{40, 55, 65}, 5, 10, Entry, Cen, Plain, 1, h, h, h, {}},
      {{0, 17}, 10, 15, Entry, Left, Plain, 1, h, h, h, {"Первая графа свободн."}},
      {{17, 40}, 10, 15, Entry, Left, Plain, 1, h, h, h, {"Вторая графа свободн."}},
      {{40, 55, 65}, 10, 15, Entry, Cen, Plain, 1, h, h, h, {}},
      {{0, 17}, 15, 20, Fix, Left, Plain, 1, h, h, h, {"Пров."}},
      {{17, 40}, 15, 20, Entry, Left, Plain, 1, h, h, h, {"Проверил"}},
      {{40, 55, 65}, 15, 20, Entry, Cen, Plain, 1, h, h, h, {}},
      {{135, 140, 145, 150}, 15, 20, Entry, Cen, Plain, 1, h, h, h, {"Литера 1", "Литера 2", "Литера 3"}},
      {{150, 167}, 15, 20, Entry, Cen, Plain, 1, h, h, h, {"Лист"}},
      {{167, 185}, 15, 20, Entry, Cen, Plain, 1, h, h, h, {"Листов"}},
      {{0, 17}, 20, 25, Fix, Left, Plain, 1, h, h, h, {"Разраб."}},
      {{17, 40}, 20, 25, Entry, Left, Plain, 1, h, h, h, {"Разработал"}},
      {{40, 55, 65}, 20, 25, Entry, Cen, Plain, 1, h, h, h, {}},
      {{135, 150, 167, 185}, 20, 25, Fix, Cen, Plain, 1, h, h, h, {"Лит.", "Лист", "Листов"}},
      {{0, 17}, 25, 30, Fix, Cen, Plain, 1, h, h, h, {"Изм Лист"}},
      {{17, 40}, 25, 30, Fix, Cen, Plain, 1, h, h, h, {"N докум."}},
      {{40, 55}, 25, 30, Fix, Cen, Plain, 1, h, h, h, {"Подп."}, "Подп"},
      {{55, 65}, 25, 30, Fix, Cen, Plain, 1, h, h, h, {"Дата"}, "Дата"},
      {{65, 185}, 25, 40, Entry, Cen, Plain, 1, 10, 5, 5, {"Номер детали"}},
      {{0, 17}, 30, 35, Entry, Cen, Plain, 1, h, h, h, {}},
      {{17, 40}, 30, 35, Fix, Cen, Plain, 1, h, h, h, {}, "N докум."},
      {{40, 55, 65}, 30, 35, Entry, Cen, Plain, 1, h, h, h, {}},
      {{0, 17, 40, 55, 65}, 35, 40, Entry, Cen, Plain, 1, h, h, h, {}},
  });
}

// Serves both kinds of following sheet, 185 by 15. Its six rows give 18 cells: three rows of five
// and three single cells.
void BuildNextSheet(TListStamp& List)
{
  AppendRows(List, {
      {{0, 7, 17, 40, 55, 65}, 0, 5, Fix, Cen, Plain, 1, 3, 0, 0, {"Изм", "Лист", "N докум.", "Подп.", "Дата"}},
      {{65, 175}, 0, 15, Entry, Cen, Plain, 1, 10, 0, 0, {"Номер детали"}},
      {{175, 185}, 0, 8, Entry, Cen, Plain, 1, 3.5, 0, 0, {"Лист"}},
      {{0, 7, 17, 40, 55, 65}, 5, 10, Fix, Cen, Plain, 1, 3, 0, 0, {}},
      {{0, 7, 17, 40, 55, 65}, 10, 15, Fix, Cen, Plain, 1, 3, 0, 0, {}},
      {{175, 185}, 8, 15, Fix, Cen, Plain, 1, 3.5, 0, 0, {"Лист"}},
  });
}

// Numbers run from 1 to 4; any other gives an empty name.
std::string TListStamp::StampName(int N)
{
  static constexpr const char* Names[] = {
      "Машиностроительный для чертежей и схем первый лист",
      "Машиностроительный для чертежей и схем второй лист",
      "Машиностроительный для текстовых документов первый лист",
      "Машиностроительный для текстовых документов второй лист",
  };
  if (N < 1 || N > 4)
    return {};
  return TranslateText(Names[N - 1]);
}

TListStamp::TListStamp(int N)
{
  if (const TEditorContext* e = CurrentEditor()) {
    // Checked before the cast, because a value such as 256 would silently become 0 in the 8-bit
    // field. Without a current editor, Orienf keeps its initial value.
    if (e->StampOrientation < 0 || e->StampOrientation > 255)
      throw ERangeError("default stamp orientation " + std::to_string(e->StampOrientation) + " out of range");
    Orienf = uint8_t(e->StampOrientation);
  }
  InitSt(N);
}

void TListStamp::InitSt(int N)
{
  // Comes first because the builders only append.
  Clear();
  // An unknown number is kept as it is, but the block then gets no name and no cells from here.
  NomerStamp = N;
  if (N < 1 || N > 4)
    return;
  // SetNom works the number out again from the name, which gives N back as long as the four
  // translated names differ.
  SetNom(StampName(N));
  if (N == 1)
    BuildDrawingFirstSheet(*this);
  else if (N == 3)
    BuildTextFirstSheet(*this);
  else
    BuildNextSheet(*this);
}

// The number follows from the name: the first of the four translated names that matches decides,
// and a name of any other wording gives 0.
void TListStamp::SetNom(const std::string& Name)
{
  ims = Name;
  NomerStamp = 0;
  for (int n = 1; n <= 4 && NomerStamp == 0; ++n)
    if (Name == StampName(n))
      NomerStamp = n;
}

void CopyListStamp(const TListStamp& Source, TListStamp& Target)
{
  // Clearing the target would otherwise destroy the source.
  if (&Source == &Target)
    return;
  Target.Clear();
  Target.es_stamp1 = Source.es_stamp1;
  Target.Nomf = Source.Nomf;
  Target.Kratf = Source.Kratf;
  Target.Orienf = Source.Orienf;
  // Also sets NomerStamp from the name. The source's own number is therefore assigned after it,
  // further down; in the reverse order, a source whose name is not recognised in the present
  // language would lose its number to 0.
  Target.SetNom(Source.ims);
  Target.wsp_graf = Source.wsp_graf;
  Target.es_zona = Source.es_zona;
  Target.NomerStamp = Source.NomerStamp;
  // Each cell is copied into a new object, so the two blocks can be edited separately.
  for (const auto& c : Source.Cells)
    Target.Cells.push_back(std::make_unique<TMasStamp>(*c));
}
