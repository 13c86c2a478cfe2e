/*
 * Turns a project's XML tree into rows of a cost sheet and saves them as an .xlsx file. Rows does
 * the reading: it walks the product tree, merges the materials of a block by name in a
 * TMaterialTable, and appends finished rows in sheet order. Write calls Rows, lays the result out
 * with libxlsxwriter in a temporary file, reads that file back and then replaces the target. The
 * two halves meet in TPartnerBookRow, where a column listed in Numbers is written as a number
 * whatever text it has.
 */
#include "drawings/partner/PartnerWorkbook.h"

#include "drawings/DrawingError.h"
#include "drawings/partner/PartnerExchange.h"
#include "persistence/ReplaceFile.h"
#include "persistence/TempFile.h"
#include "services/Localization.h"

#include <QDate>
#include <QLocale>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace {

// The palette's grey 25 % and its aqua, as the legacy colour indices name them.
constexpr int GreyIndex = 22;
constexpr int AquaIndex = 15;
constexpr int LastColumn = 4;

// A missing child reads as an empty string, because pugixml returns a null node whose text is
// empty, so callers need no test for the element.
std::string Text(const pugi::xml_node& Node, const char* Name) { return Node.child(Name).text().get(); }

double Number(const pugi::xml_node& Node, const char* Name) { return PSTextNumber(Text(Node, Name)); }

struct TXmlMaterial {
  std::string Name;
  double Count = 0;
  std::string UnitsOfMeasurement;
  double Price = 0;
};

// By name: a stable order stands for the enumeration order of a hash table.
using TMaterialTable = std::map<std::string, TXmlMaterial>;

void AddMaterial(TMaterialTable& Table, const pugi::xml_node& M)
{
  const std::string name = Text(M, "Наименование");
  if (!M || name.empty())
    return;
  // Entries merge by name alone, and the first one sets unit and price: 2 pieces at 10, then 3 of
  // the same name at 12, give one line of 5 at 10.
  const auto found = Table.find(name);
  if (found != Table.end()) {
    found->second.Count += Number(M, "Количество");
    return;
  }
  Table.emplace(name, TXmlMaterial{name, Number(M, "Количество"), Text(M, "ЕдИзм"), Number(M, "Цена")});
}

void AddAttendant(TMaterialTable& Table, const pugi::xml_node& E)
{
  for (const pugi::xml_node& m : E.child("СопутствующиеМатериалы").children())
    AddMaterial(Table, m);
}

bool IsGroupOfItems(const std::string& Type) { return Type == "Блок" || Type == "Составная фурнитура"; }

// Gathers what one product takes directly, going down through nested groups. A semi-finished
// product of another name is passed over, as NestedProducts gives it a block of its own; one
// bearing the name Product adds its attendant materials but not its main one.
void CollectMaterials(TMaterialTable& Table, const pugi::xml_node& List, const std::string& Product)
{
  for (const pugi::xml_node& e : List.children()) {
    const std::string type = Text(e, "ТипОбъекта");
    if (type == "Полуфабрикат" && Text(e, "Наименование") == Product) {
      AddAttendant(Table, e);
    } else if (IsGroupOfItems(type)) {
      CollectMaterials(Table, e.child("СписокЭлементов"), Product);
    } else if (type != "Полуфабрикат") {
      AddMaterial(Table, e.child("ОсновнойМатериал"));
      AddAttendant(Table, e);
    }
  }
}

TPartnerBookRow Row(std::vector<std::string> Texts, int FillIndex = 0)
{
  TPartnerBookRow row;
  row.Texts = std::move(Texts);
  row.FillIndex = FillIndex;
  return row;
}

void SetNumber(TPartnerBookRow& Row, int Col, double Value)
{
  Row.Numbers.push_back(Col);
  Row.Values.push_back(Value);
}

void MaterialRows(const TMaterialTable& Table, std::vector<TPartnerBookRow>& Rows)
{
  for (const auto& [name, m] : Table) {
    // The empty text holds column 1 so that the unit lands in column 2; the count is then set as a
    // number there. A count of 2.5 at 100 puts 250 in column 4.
    TPartnerBookRow row = Row({m.Name, "", m.UnitsOfMeasurement});
    SetNumber(row, 1, m.Count);
    SetNumber(row, 3, m.Price);
    SetNumber(row, 4, m.Price * m.Count);
    Rows.push_back(std::move(row));
  }
}

// Sums the same products that MaterialRows puts in column 4, so a block's heading agrees with the
// lines under it.
double TotalCost(const TMaterialTable& Table)
{
  double sum = 0;
  for (const auto& [name, m] : Table)
    sum += m.Price * m.Count;
  return sum;
}

void WriteProduct(const pugi::xml_node& X, std::vector<TPartnerBookRow>& Rows);

// The semi-finished products in List, not entering those found.
void NestedProducts(const pugi::xml_node& List, std::vector<TPartnerBookRow>& Rows)
{
  for (const pugi::xml_node& e : List.children()) {
    const std::string type = Text(e, "ТипОбъекта");
    if (type == "Полуфабрикат")
      WriteProduct(e, Rows);
    else if (IsGroupOfItems(type))
      NestedProducts(e.child("СписокЭлементов"), Rows);
  }
}

// Writes one block, then those of the products nested in it, depth first. The heading's total
// covers this product's own materials, not the blocks that follow. A node of another type, or one
// without an element list, gives no rows at all.
void WriteProduct(const pugi::xml_node& X, std::vector<TPartnerBookRow>& Rows)
{
  const std::string type = Text(X, "ТипОбъекта");
  const pugi::xml_node list = X.child("СписокЭлементов");
  if ((type != "Полуфабрикат" && type != "Модель") || !list)
    return;
  const std::string name = Text(X, "Наименование");
  TMaterialTable table;
  CollectMaterials(table, list, name);
  if (type == "Полуфабрикат") {
    TPartnerBookRow row = Row({name}, AquaIndex);
    // The count is shown whole, with halves rounded away from zero: 2.5 becomes 3.
    SetNumber(row, 1, std::round(Number(X, "Количество")));
    SetNumber(row, 4, TotalCost(table));
    Rows.push_back(std::move(row));
  }
  MaterialRows(table, Rows);
  NestedProducts(list, Rows);
}

// The width to hand the library for a stored width of Units: without the padding of
// five pixels of a seven-pixel character.
double StoredWidth(int Units) { return Units / 256.0 - 5.0 / 7.0; }

// Closes the book when an exception leaves its block early; the error code is dropped, as another
// failure is already being reported.
struct TWorkbookCloser {
  void operator()(lxw_workbook* Book) const { workbook_close(Book); }
};

[[noreturn]] void Fail(const std::string& FileName, const std::string& Reason)
{
  throw EDrawingError(TranslateFmt("Не удалось записать файл %s: %s", {FileName, Reason}));
}

} // namespace

std::vector<TPartnerBookRow> TSpecificXMLtoXLS::Rows(const pugi::xml_node& P)
{
  std::vector<TPartnerBookRow> rows;
  const pugi::xml_node product = P.child("Изделие");
  rows.push_back(Row({TranslateText("Изделие"), Text(product, "Наименование")}));
  rows.push_back(Row({TranslateText("Дата создания спецификации"),
                      QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString()}));
  rows.push_back(Row({TranslateText("Наименование"), TranslateText("Количество"), TranslateText("Ед. изм."),
                      TranslateText("Цена"), TranslateText("Стоимость")},
                     GreyIndex));
  WriteProduct(product, rows);
  TMaterialTable added;
  for (const pugi::xml_node& m : P.child("ДобавленоВручную").child("Материалы").children())
    AddMaterial(added, m);
  if (!added.empty()) {
    TPartnerBookRow row = Row({TranslateText("Добавлено вручную")}, AquaIndex);
    SetNumber(row, 4, TotalCost(added));
    rows.push_back(std::move(row));
    MaterialRows(added, rows);
  }
  return rows;
}

// The target is not touched until the book has been built, closed and read back, so a failure
// before that leaves an existing file as it was.
void TSpecificXMLtoXLS::Write(const pugi::xml_node& P, const std::string& FileName)
{
  const std::vector<TPartnerBookRow> rows = Rows(P);
  std::string bytes;
  try {
    TTempFolder folder("kdpartner");
    const std::string temp = folder.PathOf("book.xlsx");
    {
      // The library writes the file when the book is closed, so the book lives in a block that
      // ends before the file is read.
      std::unique_ptr<lxw_workbook, TWorkbookCloser> book(workbook_new(temp.c_str()));
      if (!book)
        Fail(FileName, TranslateText("не удалось создать книгу"));
      lxw_worksheet* sheet = workbook_add_worksheet(book.get(), "Лист1");
      if (!sheet)
        Fail(FileName, TranslateText("не удалось добавить лист"));
      // 16000 and 4000 of the 1/256 units of a character, as the file stores them: the
      // library adds the cell's padding to the width it is given.
      worksheet_set_column(sheet, 0, 0, StoredWidth(16000), nullptr);
      // 4000 units give 4000 / 256 - 5 / 7, about 14.91 characters.
      worksheet_set_column(sheet, 1, LastColumn, StoredWidth(4000), nullptr);
      lxw_format* grey = workbook_add_format(book.get());
      format_set_pattern(grey, LXW_PATTERN_SOLID);
      format_set_bg_color(grey, 0xC0C0C0);
      lxw_format* aqua = workbook_add_format(book.get());
      format_set_pattern(aqua, LXW_PATTERN_SOLID);
      format_set_bg_color(aqua, 0x00FFFF);
      for (size_t r = 0; r < rows.size(); ++r) {
        const TPartnerBookRow& row = rows[r];
        lxw_format* fill = row.FillIndex == GreyIndex ? grey : row.FillIndex == AquaIndex ? aqua : nullptr;
        const int last = fill ? LastColumn : static_cast<int>(row.Texts.size()) - 1;
        // Covers columns 0 to 4 even when there are fewer texts. A product heading has one text
        // and numbers in 1 and 4: column 0 gets the string, 1 and 4 the numbers, 2 and 3 blank
        // cells that carry the fill.
        for (int c = 0; c <= std::max(last, LastColumn); ++c) {
          const auto at = std::find(row.Numbers.begin(), row.Numbers.end(), c);
          const std::string text = c < static_cast<int>(row.Texts.size()) ? row.Texts[size_t(c)] : std::string();
          if (at != row.Numbers.end())
            worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), row.Values[size_t(at - row.Numbers.begin())],
                                   fill);
          else if (!text.empty())
            worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), text.c_str(), fill);
          else if (fill && c <= LastColumn)
            worksheet_write_blank(sheet, lxw_row_t(r), lxw_col_t(c), fill);
        }
      }
      // Ownership is given up first because workbook_close frees the book even when it fails;
      // otherwise the deleter would close it a second time.
      const lxw_error error = workbook_close(book.release());
      if (error != LXW_NO_ERROR)
        Fail(FileName, lxw_strerror(error));
    }
    std::ifstream in(temp, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
      Fail(FileName, std::strerror(EIO));
  } catch (const ETempFileError& e) {
    Fail(FileName, e.what());
  }
  const int error = WriteFileReplacing(FileName, [&bytes](std::FILE* F) {
    return std::fwrite(bytes.data(), 1, bytes.size(), F) == bytes.size();
  });
  if (error != 0)
    Fail(FileName, std::strerror(error));
}
