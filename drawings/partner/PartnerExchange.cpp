/*
 * Turns the estimate library's answer from XML text into lists of materials and operations, and
 * back. LoadFromString parses the text and hands each section to its list, which builds one item
 * per child element; WriteToString goes through the same lists and lets each item write itself.
 * Numbers pass through the PS functions, which read leniently, with bad text as 0, and write plain
 * decimals. Counts stay text and take the process's current decimal separator when written, so the
 * output of SaveTo depends on whether a TPointSeparatorGuard is alive.
 */
#include "drawings/partner/PartnerExchange.h"

#include "drawings/DrawingError.h"
#include "services/Localization.h"
#include "services/NumberText.h"
#include "settings/MaterialName.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

// ---- number texts -----------------------------------------------------------------------

namespace {

// Trailing zeros of a fixed text dropped with a bare point; "-0" is "0".
std::string TrimFixed(std::string S)
{
  // Only a text with a point is trimmed, since the zeros of "100" belong to the number. "1.500"
  // becomes "1.5" and "2.000" becomes "2".
  if (S.find('.') != std::string::npos) {
    while (!S.empty() && S.back() == '0')
      S.pop_back();
    if (!S.empty() && S.back() == '.')
      S.pop_back();
  }
  // A small negative such as -0.0001 at three decimals is "-0.000", which the trimming above
  // leaves as "-0".
  if (S == "-0" || S.empty())
    S = "0";
  return S;
}

std::string FixedText(double Value, int Decimals)
{
  // The largest double has 309 digits before the point, and PSFloatText asks for hundreds of
  // decimals only for tiny values, so both fit.
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", Decimals, Value);
  return TrimFixed(buffer);
}

double ReadNumber(const pugi::xml_node& Node, const char* Name) { return PSTextNumber(Node.child(Name).text().get()); }

std::string ReadText(const pugi::xml_node& Node, const char* Name) { return Node.child(Name).text().get(); }

void Add(pugi::xml_node Node, const char* Name, const std::string& Value)
{
  Node.append_child(Name).text().set(Value.c_str());
}

} // namespace

double PSTextNumber(std::string_view Text)
{
  std::string text(Text);
  std::replace(text.begin(), text.end(), ',', '.');
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return 0;
  const size_t last = text.find_last_not_of(" \t");
  text = text.substr(first, last - first + 1);
  double value = 0;
  // from_chars accepts a minus but no plus, so a leading plus is stepped over.
  const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
  const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
  // The whole text must be used up: " 1,5 " gives 1.5, while "1 000" and "12 mm" give 0.
  // from_chars also reads "inf" and "nan", which isfinite turns into 0.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value) ? value : 0.0;
}

std::string PSNumberText(double Value)
{
  if (!std::isfinite(Value))
    return "0";
  return FixedText(Value, 3);
}

std::string PSFloatText(double Value)
{
  // Zero has to leave here: its logarithm below would be minus infinity, which has no int value.
  if (!std::isfinite(Value) || Value == 0)
    return "0";
  // Rounded to eight significant digits first, then written out in full.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.7e", Value);
  const double rounded = std::strtod(buffer, nullptr);
  // The exponent is taken after rounding because rounding can add a digit: 9.99999999 becomes 10,
  // exponent 1. For 1234.56789 the rounded value is 1234.5679, its exponent 3, and the 4 decimals
  // left give "1234.5679".
  const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(rounded))));
  return FixedText(rounded, std::max(0, 7 - exponent));
}

std::string PSCountText(const std::string& Count)
{
  std::string out = Count;
  const char separator = FormatSettings().DecimalSeparator;
  const char other = separator == '.' ? ',' : '.';
  // Any other separator leaves the text as it came. With a point as the current one, "2,5" becomes
  // "2.5".
  if (separator == '.' || separator == ',')
    std::replace(out.begin(), out.end(), other, separator);
  return out;
}

TPointSeparatorGuard::TPointSeparatorGuard() : FSeparator(FormatSettings().DecimalSeparator)
{
  TFormatSettings pinned = FormatSettings();
  pinned.DecimalSeparator = '.';
  SetFormatSettings(pinned);
}

TPointSeparatorGuard::~TPointSeparatorGuard()
{
  // Starts from the settings as they are now and puts back the separator alone, so another setting
  // changed while the guard lived is kept.
  TFormatSettings restored = FormatSettings();
  restored.DecimalSeparator = FSeparator;
  SetFormatSettings(restored);
}

// ---- the exchange record ----------------------------------------------------------------

void TPSDataExchangeMaterial::LoadFrom(const pugi::xml_node& Node)
{
  // Takes the nearest whole number; a missing or unreadable ID becomes 0.
  ID = static_cast<int>(std::lround(ReadNumber(Node, "ID")));
  Name = ReadText(Node, "Наименование");
  Code = ReadText(Node, "Код");
  MatType = ReadText(Node, "Тип");
  CountStr = ReadText(Node, "Количество");
  EdIzm = ReadText(Node, "ЕдИзм");
  Length = ReadNumber(Node, "Длина");
  Width = ReadNumber(Node, "Ширина");
  Thickness = ReadNumber(Node, "Толщина");
  Price = ReadNumber(Node, "Цена");
  Cost = ReadNumber(Node, "Стоимость");
  Coef = ReadNumber(Node, "Коэффициент");
  ModeRound = ReadText(Node, "СпособОкругления");
  ValueRound = ReadNumber(Node, "ВеличинаОкругления");
  ClassM = ReadText(Node, "Класс");
  Sync_External = ReadText(Node, "SyncID");
  Note = ReadText(Node, "Примечание");
}

void TPSDataExchangeMaterial::SaveTo(pugi::xml_node Node) const
{
  Add(Node, "ID", std::to_string(ID));
  Add(Node, "Наименование", Name);
  Add(Node, "Код", Code);
  Add(Node, "Тип", MatType);
  Add(Node, "Количество", PSCountText(CountStr));
  Add(Node, "ЕдИзм", EdIzm);
  Add(Node, "Цена", PSFloatText(Price));
  Add(Node, "Стоимость", PSFloatText(Cost));
  Add(Node, "Коэффициент", PSFloatText(Coef));
  if (isPanel)
    Add(Node, "Толщина", PSNumberText(Thickness));
  Add(Node, "СпособОкругления", ModeRound);
  Add(Node, "ВеличинаОкругления", PSFloatText(ValueRound));
  Add(Node, "Класс", ClassM);
  Add(Node, "SyncID", Sync_External);
  Add(Node, "Примечание", Note);
}

void TPSDataExchangeMaterials::LoadFrom(const pugi::xml_node& Node)
{
  // Loading replaces the items. A null Node, as for a missing section, has no children and leaves
  // the list empty.
  Items.clear();
  for (const pugi::xml_node& child : Node.children()) {
    if (child.type() != pugi::node_element)
      continue;
    auto m = std::make_unique<TPSDataExchangeMaterial>();
    m->LoadFrom(child);
    Items.push_back(std::move(m));
  }
}

void TPSDataExchangeMaterials::SaveTo(pugi::xml_node Node) const
{
  for (const auto& m : Items)
    m->SaveTo(Node.append_child(ItemName()));
}

void TPSDataExchangeOper::LoadFrom(const pugi::xml_node& Node)
{
  Name = ReadText(Node, "Наименование");
  Code = ReadText(Node, "Код");
  CountStr = ReadText(Node, "Количество");
  EdIzm = ReadText(Node, "ЕдИзм");
  Price = ReadNumber(Node, "Цена");
  Cost = ReadNumber(Node, "Стоимость");
  Labor = ReadNumber(Node, "Трудоемкость");
  ModeRound = ReadText(Node, "СпособОкругления");
  ValueRound = ReadNumber(Node, "ВеличинаОкругления");
  ClassO = ReadText(Node, "Класс");
  Sync_External = ReadText(Node, "SyncID");
  Note = ReadText(Node, "Примечание");
}

void TPSDataExchangeOper::SaveTo(pugi::xml_node Node) const
{
  Add(Node, "Наименование", Name);
  Add(Node, "Код", Code);
  Add(Node, "Количество", PSCountText(CountStr));
  Add(Node, "ЕдИзм", EdIzm);
  Add(Node, "Цена", PSNumberText(Price));
  Add(Node, "Стоимость", PSNumberText(Cost));
  Add(Node, "Трудоемкость", PSNumberText(Labor));
  Add(Node, "СпособОкругления", ModeRound);
  Add(Node, "ВеличинаОкругления", PSFloatText(ValueRound));
  Add(Node, "Класс", ClassO);
  Add(Node, "SyncID", Sync_External);
  Add(Node, "Примечание", Note);
}

void TPSDataExchangeOpers::LoadFrom(const pugi::xml_node& Node)
{
  Items.clear();
  for (const pugi::xml_node& child : Node.children()) {
    if (child.type() != pugi::node_element)
      continue;
    auto o = std::make_unique<TPSDataExchangeOper>();
    o->LoadFrom(child);
    Items.push_back(std::move(o));
  }
}

void TPSDataExchangeOpers::SaveTo(pugi::xml_node Node) const
{
  for (const auto& o : Items)
    o->SaveTo(Node.append_child(ItemName));
}

void TPSDataExchange::LoadFromString(const std::string& Value)
{
  // Returns before the lists are touched: a new record stays empty, a filled one keeps its items.
  if (Value.empty())
    return;
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(Value.data(), Value.size());
  // Thrown before any member changes, so the record still holds what it had.
  if (!parsed)
    throw EDrawingError(TranslateFmt("Ответ сметы не читается: %s", std::string(parsed.description())));
  // A document with another root gives a null node here, which empties the three lists and the
  // price.
  const pugi::xml_node root = doc.child("PSDataExchange");
  FMaterials.LoadFrom(root.child("Materials"));
  FOpers.LoadFrom(root.child("Opers"));
  FAttendMaterials.LoadFrom(root.child("AttendMaterials"));
  FPrice = root.child("Price").text().get();
}

std::string TPSDataExchange::WriteToString() const
{
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("PSDataExchange");
  FMaterials.SaveTo(root.append_child("Materials"));
  FOpers.SaveTo(root.append_child("Opers"));
  FAttendMaterials.SaveTo(root.append_child("AttendMaterials"));
  root.append_child("Price").text().set(FPrice.c_str());
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

// ---- hooks --------------------------------------------------------------------------------

TPartnerExchangeHooks& PartnerExchangeHooks()
{
  // Built on the first call, so it is ready even for code that runs during static initialisation.
  static TPartnerExchangeHooks hooks;
  return hooks;
}

namespace {
const TSeamEntry<TPartnerExchangeHooks> RequiredHooks[] = {
    KD_SEAM_ENTRY(TPartnerExchangeHooks, ProgramVersion),
};
} // namespace

std::span<const TSeamEntry<TPartnerExchangeHooks>> RequiredPartnerExchangeHooks()
{
  return RequiredHooks;
}
