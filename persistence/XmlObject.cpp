/*
 * Turns an object's stored properties into child elements of an XML node and back, driven by the
 * property table of its class. SaveTo and LoadFrom walk that table and hand each property to
 * WriteValue or ReadValue, which choose a text form by kind and go back into SaveTo or LoadFrom
 * for nested objects. Assign and Clone use the same path over a document in memory, so a copy
 * carries just what a file would. Text that does not convert raises EXmlConvertError, which passes
 * through LoadFrom to the caller.
 */
#include "persistence/XmlObject.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "persistence/ReplaceFile.h"

namespace {

// Returns a view into the caller's characters, so it must not outlive them. The cast to unsigned
// char is needed because isspace is undefined for negative char values.
std::string_view Trimmed(std::string_view s)
{
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
    s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
    s.remove_suffix(1);
  return s;
}

// The whole trimmed text must be the number: "+42" gives 42, "12x" and empty text raise.
// 3000000000 passes only when Wide is set, as it exceeds 32 bits.
int64_t TextToInteger(std::string_view Text, bool Wide)
{
  std::string_view s = Trimmed(Text);
  // from_chars refuses a leading plus sign, so it is taken off first.
  if (!s.empty() && s.front() == '+')
    s.remove_prefix(1);
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() ||
      (!Wide && (v < INT32_MIN || v > INT32_MAX)))
    throw EXmlConvertError("Cannot convert value to integer");
  return v;
}

// Days between 1899-12-30 and 1970-01-01.
constexpr int64_t UnixEpochDay = 25569;
constexpr int64_t MsPerDay = 86400000;

pugi::xml_node FindOrCreate(pugi::xml_node Node, const char* Name)
{
  pugi::xml_node c = Node.child(Name);
  return c ? c : Node.append_child(Name);
}

void SetText(pugi::xml_node Node, const std::string& Text)
{
  Node.text().set(Text.c_str());
}

void WriteValue(pugi::xml_node Node, const TPropertyInfo& P, const TPersistentObject& Obj)
{
  switch (P.Kind) {
  case pkInteger:
  case pkInt64:
    SetText(Node, std::to_string(P.GetOrdinal(Obj)));
    break;
  case pkBoolean:
    SetText(Node, P.GetOrdinal(Obj) != 0 ? "true" : "false");
    break;
  case pkEnumeration: {
    int64_t ordinal = P.GetOrdinal(Obj);
    // An ordinal without an identifier is written as its number rather than as an empty element.
    const std::string& name = P.EnumType->NameOf(ordinal);
    SetText(Node, name.empty() ? std::to_string(ordinal) : name);
    break;
  }
  case pkFloat:
    SetText(Node, XmlFloatToText(P.GetFloat(Obj)));
    break;
  case pkDateTime:
    SetText(Node, XmlDateTimeToText(P.GetFloat(Obj)));
    break;
  case pkString:
    SetText(Node, P.GetString(Obj));
    break;
  case pkObject:
    // The cast also yields null for a null pointer; the element made by the caller then stays
    // empty.
    if (const auto* x = dynamic_cast<const TXmlObject*>(P.GetConstObject(Obj)))
      x->SaveTo(Node);
    break;
  case pkSet:
  case pkStringList:
  case pkObjectList:
    break;
  }
}

void ReadValue(pugi::xml_node Node, const TPropertyInfo& P, TPersistentObject& Obj)
{
  // A view into the document, empty for an element without text. An empty element therefore sets a
  // string property to "", but raises for numbers, Booleans and dates.
  const std::string_view text = Node.text().get();
  switch (P.Kind) {
  case pkInteger:
  case pkInt64:
    P.SetOrdinal(Obj, TextToInteger(text, P.Kind == pkInt64));
    break;
  case pkBoolean:
    P.SetOrdinal(Obj, XmlTextToBool(text) ? 1 : 0);
    break;
  case pkEnumeration: {
    int ordinal = P.EnumType->ValueOf(Trimmed(text));
    // An unknown identifier leaves the property as SetDefaults left it instead of failing the
    // load.
    if (ordinal >= 0)
      P.SetOrdinal(Obj, ordinal);
    break;
  }
  case pkFloat:
    P.SetFloat(Obj, XmlTextToFloat(text));
    break;
  case pkDateTime:
    P.SetFloat(Obj, XmlTextToDateTime(text));
    break;
  case pkString:
    P.SetString(Obj, std::string(text));
    break;
  case pkObject:
    if (auto* x = dynamic_cast<TXmlObject*>(P.GetObject(Obj)))
      x->LoadFrom(Node);
    break;
  case pkSet:
  case pkStringList:
  case pkObjectList:
    break;
  }
}

} // namespace

// to_chars ignores the locale, so the decimal separator is a point everywhere. Eight significant
// digits turn 1234.56789 into "1234.5679".
std::string XmlFloatToText(double Value)
{
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::general, 8);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

double XmlTextToFloat(std::string_view Text)
{
  std::string s(Trimmed(Text));
  // "1,5" reads as 1.5. There are no thousands separators: "1,234.5" becomes "1.234.5", where
  // parsing stops at the second point and the text is refused.
  for (char& c : s)
    if (c == ',')
      c = '.';
  std::string_view v = s;
  if (!v.empty() && v.front() == '+')
    v.remove_prefix(1);
  double result = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), result, std::chars_format::general);
  if (v.empty() || ec != std::errc() || end != v.data() + v.size())
    throw EXmlConvertError("Cannot convert value to float");
  return result;
}

bool XmlTextToBool(std::string_view Text)
{
  std::string_view s = Trimmed(Text);
  // Only the first letter counts, in either case: "no" is false, "yes" is true, while "on" and
  // empty text raise.
  switch (s.empty() ? '\0' : std::toupper(static_cast<unsigned char>(s.front()))) {
  case '0':
  case 'F':
  case 'N':
    return false;
  case '1':
  case 'T':
  case 'Y':
    return true;
  default:
    throw EXmlConvertError("Cannot convert value to bool");
  }
}

std::string XmlDateTimeToText(double Value)
{
  using namespace std::chrono;
  // Keeps NaN, infinities and huge values away from the integer casts below, where they would be
  // undefined or give no sensible year.
  if (!std::isfinite(Value) || std::fabs(Value) > 3.0e6)
    throw EXmlConvertError("Cannot convert value to date");
  auto day = static_cast<int64_t>(std::trunc(Value));
  // The time of day is the distance from the whole day, whatever the sign: -1.25 is day -1
  // (1899-12-29) at 06:00, not 18:00 of the day before.
  auto ms = static_cast<int64_t>(std::nearbyint(std::fabs(Value - static_cast<double>(day)) * MsPerDay));
  // Rounding to milliseconds can reach a full day: 1.9999999999 gives 86400000 ms, which becomes
  // midnight of day 2 instead of hour 24.
  if (ms >= MsPerDay) {
    ms -= MsPerDay;
    day += Value < 0 ? -1 : 1;
  }
  year_month_day ymd{sys_days{days{day - UnixEpochDay}}};
  char buffer[64];
  if (ms == 0)
    std::snprintf(buffer, sizeof buffer, "%.4d-%.2u-%.2u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  else
    std::snprintf(buffer, sizeof buffer, "%.4d-%.2u-%.2uT%.2d:%.2d:%.2d.%.3dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
                  static_cast<int>(ms % 1000));
  return buffer;
}

double XmlTextToDateTime(std::string_view Text)
{
  using namespace std::chrono;
  std::string s(Trimmed(Text));
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0, used = 0;
  // %n stores how many characters were taken, so the checks below can tell whether anything
  // follows the date.
  bool ok = std::sscanf(s.c_str(), "%5d-%2d-%2d%n", &y, &mo, &d, &used) == 3;
  if (ok && static_cast<size_t>(used) < s.size()) {
    int more = 0;
    ok = std::sscanf(s.c_str() + used, "T%2d:%2d:%2d%n", &h, &mi, &sec, &more) == 3;
    used += more;
    if (ok && s[used] == '.') {
      int digits = 0;
      ok = std::sscanf(s.c_str() + used, ".%3d%n", &ms, &digits) == 1;
      // digits counts the point too, so the loop scales short fractions to milliseconds: ".5" has
      // digits 2 and is multiplied by ten twice, giving 500.
      for (int k = digits - 1; k < 3; ++k)
        ms *= 10;
      used += digits;
    }
    // At the end of the text s[used] is the string's terminating null, so the index is valid and
    // the Z may be absent.
    if (ok && s[used] == 'Z')
      ++used;
    ok = ok && static_cast<size_t>(used) == s.size() && h < 24 && mi < 60 && sec < 60;
  }
  year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (!ok || !ymd.ok())
    throw EXmlConvertError("Cannot convert value to date");
  double whole = static_cast<double>(sys_days{ymd}.time_since_epoch().count() + UnixEpochDay);
  double frac = static_cast<double>(((h * 60 + mi) * 60 + sec) * 1000 + ms) / MsPerDay;
  // Mirrors XmlDateTimeToText: before day 0 the time is subtracted, so 1899-12-29 at 06:00 gives
  // -1 - 0.25 = -1.25.
  return whole < 0 ? whole - frac : whole + frac;
}

void TXmlObject::SaveTo(pugi::xml_node Node) const
{
  // IsStored asks this particular object, so the set of elements can differ between two objects of
  // one class.
  for (const TPropertyInfo* p : ClassInfo().AllProperties())
    if (!p->IsPublic && p->Writable() && p->IsStored(*this))
      WriteValue(FindOrCreate(Node, p->Name.c_str()), *p, *this);
}

void TXmlObject::LoadFrom(pugi::xml_node Node)
{
  // Must come first, so that properties without an element end up with defaults and not with
  // values from before the load. When a later value raises, the properties already read keep their
  // new values.
  SetDefaults();
  for (const TPropertyInfo* p : ClassInfo().AllProperties()) {
    if (p->IsPublic || !p->Writable() || !p->MayBeStored())
      continue;
    if (pugi::xml_node child = Node.child(p->Name.c_str()))
      ReadValue(child, *p, *this);
    else if (p->Kind == pkObject)
      if (auto* x = dynamic_cast<TXmlObject*>(p->GetObject(*this)))
        x->SetDefaults();
  }
}

void TXmlObject::Assign(const TXmlObject& Source)
{
  // The source is written out completely before LoadFrom resets this object. Values pass through
  // their text, so floats arrive with 8 significant digits, and a property the source does not
  // store gets its default.
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Object");
  Source.SaveTo(root);
  LoadFrom(root);
}

std::unique_ptr<TXmlObject> TXmlObject::Clone() const
{
  const TClassInfo& info = ClassInfo();
  // A class without its own KD_PERSISTENT reports the table of an ancestor, and CreateInstance
  // would then make an object of that ancestor.
  if (info.Type() != typeid(*this))
    throw Exception("Class " + std::string(typeid(*this).name()) + " does not describe itself (KD_PERSISTENT)");
  std::unique_ptr<TPersistentObject> instance = info.CreateInstance();
  auto* x = dynamic_cast<TXmlObject*>(instance.get());
  if (!x)
    throw Exception("Class " + info.Name() + " cannot be created");
  // Ownership moves from the base pointer to result; nothing between the two lines can throw. From
  // there an exception in Assign frees the new object.
  instance.release();
  std::unique_ptr<TXmlObject> result(x);
  result->Assign(*this);
  return result;
}

namespace xml_object_detail {

void SaveDocument(const pugi::xml_document& Doc, const std::string& FileName)
{
  // The whole text is built in memory first, so the callback only has to write one block and
  // report whether all of it went out.
  std::ostringstream out;
  Doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  const std::string text = out.str();
  int error = WriteFileReplacing(FileName, [&](std::FILE* File) {
    return std::fwrite(text.data(), 1, text.size(), File) == text.size();
  });
  if (error != 0)
    throw EWriteError("Cannot create file \"" + FileName + "\". " + std::strerror(error));
}

void LoadDocument(pugi::xml_document& Doc, const std::string& FileName)
{
  pugi::xml_parse_result result = Doc.load_file(FileName.c_str());
  // A file that cannot be opened or read gets a different message from one whose content does not
  // parse.
  if (result.status == pugi::status_file_not_found || result.status == pugi::status_io_error)
    throw EReadError("Cannot open file \"" + FileName + "\"");
  if (!result)
    throw EReadError("Cannot read file \"" + FileName + "\": " + result.description());
}

} // namespace xml_object_detail
