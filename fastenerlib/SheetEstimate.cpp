// The estimate of a sheet as the estimate XML of the 3D model. Entries made by the price
// base are read back through their stored blocks, so that the same record layouts serve
// them and the lists an estimate keeps as read.
#include "draft2d/model/Estimate.h"
#include "draft2d/model/EstimateRecords.h"
#include "fastenerlib/SheetImport.h"
#include "persistence/Stream.h"

#include <pugixml.hpp>

#include <charconv>
#include <sstream>

namespace {

// One row of the estimate, whatever layout it came from.
struct TEstimateRow {
  // The field order matters: rows are filled by position in brace lists, so a field inserted here
  // shifts the values in all of them.
  std::string Group, Code, Name, Unit, Function, ClassLabel;
  double Price = 0, Count = 0, CountHand = 0, Coef = 0;
};

struct TEstimateRows {
  std::vector<TEstimateRow> Materials, Operations, Costs;
};

// Writes the shortest text that reads back as the same number, with a point whatever the locale:
// 0.1 gives "0.1". The longest such text of a double is well under 64 characters, so the result
// code is not checked.
std::string Num(double V)
{
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, V);
  return std::string(buf, r.ptr);
}

// Materials have no group, so the first field stays empty.
TEstimateRow MaterialRow(const TZapisMaterialRec& R)
{
  return {"", R.kod, R.imj, R.EdIz, R.FF, R.kodG, R.Cena, R.Kol, R.KolHand, R.Kf};
}

// Serves operations and extra costs alike. The coefficient is left at 0 because operations are
// multiplied by the estimate's own E.Kf when written.
TEstimateRow OperationRow(const TZapisOperacijRec& R)
{
  return {R.imjM, R.kod, R.imj, R.EdIz, R.FF, R.kodG, R.Cena, R.Kol, R.KolHand, 0};
}

// Saves the entry into memory and loads it back as a block. The stream must be rewound between the
// two, or the reader would start at the end of the data; the version passed to LoadFrom has to
// match the layout that SaveTo writes.
template <class TBlock>
TBlock ReadItem(const TSmetaItem& Item)
{
  TMemoryStream mem;
  TMvrStreamWrapper writer(&mem);
  Item.SaveTo(writer);
  mem.Seek(0, soBeginning);
  TMvrStreamWrapper reader(&mem);
  TBlock b;
  b.LoadFrom(reader, EstimateRecordVersion61, "estimate entry");
  return b;
}

// The old price is turned into its reciprocal, so that the row can be multiplied by its count like
// the others: a price of 4 becomes 0.25, and a count of 8 then gives 2. Zero stays 0 instead of
// being divided by.
void AddOldGroups(const std::vector<TOldOperationGroup>& Groups, std::vector<TEstimateRow>& Rows)
{
  for (const TOldOperationGroup& g : Groups)
    for (const TOperacijFilNew& o : g.Records)
      Rows.push_back({g.Name, "", o.imj, o.EdIz, "", "", o.Cena != 0 ? 1 / o.Cena : 0, o.Kol, o.KolHand, 0});
}

// The estimate's live entries come first in each list, followed by those kept as read. Layout 0
// selects the old lists, which contribute materials and two sets of operation groups but no costs;
// another layout number is passed on to the loader.
TEstimateRows CollectRows(const TSmeta& E)
{
  TEstimateRows rows;
  for (const auto& m : E.Material)
    rows.Materials.push_back(MaterialRow(ReadItem<TMaterialBlock>(*m).Record));
  for (const auto& o : E.Operacij)
    rows.Operations.push_back(OperationRow(ReadItem<TOperationBlock>(*o).Record));
  for (const auto& c : E.DopZatrat)
    rows.Costs.push_back(OperationRow(ReadItem<TOperationBlock>(*c).Record));
  if (E.Kept && !E.Kept->Lists.empty()) {
    TMemoryStream mem(E.Kept->Lists);
    TMvrStreamWrapper reader(&mem);
    if (E.Kept->Layout == 0) {
      TOldEstimateLists lists;
      lists.LoadFrom(reader);
      for (const TKomplektMFilNew& m : lists.Materials)
        rows.Materials.push_back({"", "", m.imj, m.EdIz, "", "", m.Cena, m.Kol, m.KolHand, m.Kf});
      AddOldGroups(lists.Groups, rows.Operations);
      AddOldGroups(lists.Groups2, rows.Operations);
    } else {
      TEstimateLists lists;
      lists.LoadFrom(reader, E.Kept->Layout);
      for (const TMaterialBlock& m : lists.Material)
        rows.Materials.push_back(MaterialRow(m.Record));
      for (const TOperationBlock& o : lists.Operacij)
        rows.Operations.push_back(OperationRow(o.Record));
      for (const TOperationBlock& c : lists.DopZatrat)
        rows.Costs.push_back(OperationRow(c.Record));
    }
  }
  return rows;
}

// Appends a new child on every call, so the order of the calls is the order of the elements in the
// XML.
void Put(pugi::xml_node N, const char* Name, const std::string& Value) { N.append_child(Name).text().set(Value.c_str()); }
void Put(pugi::xml_node N, const char* Name, double Value) { Put(N, Name, Num(Value)); }

} // namespace

std::string MakeEstimateXml(const TSmeta& E)
{
  const TEstimateRows rows = CollectRows(E);
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Estimate");
  pugi::xml_node article = root.append_child("Article");
  Put(article, "OrderCount", std::to_string(E.KolZak));
  Put(article, "OrderName", E.ImjZak);
  Put(article, "ProductName", E.ImjIzd);
  const std::string orders = std::to_string(E.KolZak);

  pugi::xml_node materials = root.append_child("Materials");
  for (const TEstimateRow& r : rows.Materials) {
    pugi::xml_node m = materials.append_child("Material");
    // Calculated and manual counts are added before pricing: 3 and 1 with coefficient 1.1 and
    // price 10 give 44. A coefficient of 0 makes the sum 0. No rounding is done, so the rounding
    // elements repeat the same count and sum.
    const double count = r.Count + r.CountHand;
    const double sum = count * r.Coef * r.Price;
    Put(m, "Article", r.Code);
    Put(m, "Name", r.Name);
    Put(m, "Measure", r.Unit);
    Put(m, "CountByCalcul", r.Count);
    Put(m, "CountHand", r.CountHand);
    Put(m, "Price", r.Price);
    Put(m, "Coef", r.Coef);
    Put(m, "ClassLabel", r.ClassLabel);
    Put(m, "PriceEstimate", sum);
    Put(m, "OrderCount", orders);
    Put(m, "CountByRounding", count);
    Put(m, "PriceRounding", sum);
  }

  pugi::xml_node operations = root.append_child("Operations");
  for (const TEstimateRow& r : rows.Operations) {
    pugi::xml_node o = operations.append_child("Operation");
    const double count = r.Count + r.CountHand;
    // Only the labour figure includes the estimate's coefficient: count 4, price 0.5 and E.Kf 1.2
    // give labour 2.4 but a sum of 2.
    const double labour = count * r.Price * E.Kf;
    const double sum = count * r.Price;
    Put(o, "ParentGroupName", r.Group);
    Put(o, "Article", r.Code);
    Put(o, "Name", r.Name);
    Put(o, "Measure", r.Unit);
    Put(o, "CountByCalcul", r.Count);
    Put(o, "CountHand", r.CountHand);
    Put(o, "OutputNorm", r.Price);
    Put(o, "Coef", E.Kf);
    Put(o, "LabourRatio", labour);
    Put(o, "ClassLabel", r.ClassLabel);
    Put(o, "PriceEstimate", sum);
    Put(o, "OrderCount", orders);
    Put(o, "CountByRounding", count);
    Put(o, "LabourRatioRounding", labour);
    Put(o, "PriceRounding", sum);
  }

  pugi::xml_node costs = root.append_child("Costs");
  // A cost is a plain amount: its price is written to all four price elements without being
  // multiplied by a count.
  for (const TEstimateRow& r : rows.Costs) {
    pugi::xml_node c = costs.append_child("Cost");
    Put(c, "ParentGroupName", r.Group);
    Put(c, "Name", r.Name);
    Put(c, "PriceEstimate", r.Price);
    Put(c, "Function", r.Function);
    Put(c, "PriceRounding", r.Price);
    Put(c, "PriceRoundMaterial", r.Price);
    Put(c, "PriceRoundOperation", r.Price);
  }

  std::ostringstream out;
  // The strings were put in byte for byte, and pugixml treats char text as UTF-8, so they must
  // already be in that encoding.
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}
