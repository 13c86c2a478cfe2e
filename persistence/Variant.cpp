/*
 * Gives a tagged value its construction, conversions and comparisons, together with the number and
 * date text forms they rely on. FType says which payload member is in use: Booleans, scaled
 * currency and integers other than UInt64 share FInt, and the text types hold a string whose
 * lifetime is managed by hand. The As methods switch on that type and parse text with the TryStr
 * functions; what cannot be converted ends in CastError. Comparison sorts both values into
 * categories and then compares them as text, as integers or as doubles.
 */
#include "persistence/Variant.h"

#include "services/TextCase.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

namespace {

std::string_view Trim(std::string_view S)
{
  while (!S.empty() && (S.front() == ' ' || S.front() == '\t'))
    S.remove_prefix(1);
  while (!S.empty() && (S.back() == ' ' || S.back() == '\t'))
    S.remove_suffix(1);
  return S;
}

// "True" or "False" in any case, blanks around allowed: the text forms of a Boolean.
std::optional<bool> TextAsBool(std::string_view Text)
{
  const std::string_view t = Trim(Text);
  if (SameText(t, "True"))
    return true;
  if (SameText(t, "False"))
    return false;
  return std::nullopt;
}

// Round half to even into 64 bits; values beyond its range overflow.
int64_t RoundToInt64(double Value)
{
  const double r = std::nearbyint(Value);
  // Written as a negated test so that NaN fails it too. The upper bound is exclusive because 2^63
  // is a double but no int64_t.
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
    throw EVariantOverflowError("Variant overflow");
  return static_cast<int64_t>(r);
}

// Civil date from days since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d)
{
  // Shifts the origin to 0000-03-01: with years beginning in March the leap day comes last. Eras
  // are 400 years of 146097 days. Day 0 becomes 719468, era 4, doe 135080, yoe 369, doy 306 and mp
  // 10, which is 1 January; the last step raises 1969 to 1970.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2)
    ++y;
}

int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
  // January and February belong to the previous year here, matching CivilFromDays, of which this
  // is the inverse. Days beyond the month's end run on into the next month.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

constexpr int64_t DelphiEpochFromUnix = -25569; // 1899-12-30 in days since 1970-01-01

bool TryStrToDateTime(std::string_view Text, TDateTime& Value)
{
  // dd.mm.yyyy, optionally followed by h:nn[:ss]
  unsigned d = 0, m = 0, hh = 0, nn = 0, ss = 0;
  int y = 0;
  char tail[2] = {};
  const std::string s(Trim(Text));
  const int n = std::sscanf(s.c_str(), "%u.%u.%d %u:%u:%u%1s", &d, &m, &y, &hh, &nn, &ss, tail);
  // Three fields are a bare date, five add hours and minutes, six the seconds. Four would be an
  // hour alone, and seven means a character followed the seconds.
  if (n != 3 && n != 5 && n != 6)
    return false;
  if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1 || y > 9999 || hh > 23 || nn > 59 || ss > 59)
    return false;
  int64_t yy;
  unsigned mm, dd;
  const int64_t days = DaysFromCivil(y, m, d);
  CivilFromDays(days, yy, mm, dd);
  // Converting back exposes days the month lacks: 31.02.2023 comes back as 03.03.2023 and is
  // turned down.
  if (mm != m || dd != d)
    return false;
  const double frac = (hh * 3600.0 + nn * 60.0 + ss) / 86400.0;
  const double whole = static_cast<double>(days - DelphiEpochFromUnix);
  // The fraction is a time of day counted away from zero, also before the epoch: 29.12.1899 06:00
  // is -1 - 0.25 = -1.25.
  Value = whole >= 0 ? whole + frac : whole - frac;
  return true;
}

} // namespace

TVariant TVariant::Null()
{
  TVariant v;
  v.FType = varNull;
  return v;
}

TVariant TVariant::Ordinal(TVarType Type, int64_t Value)
{
  TVariant v;
  v.FType = Type;
  v.FInt = Value;
  return v;
}

const std::string& TVariant::EmptyText()
{
  static const std::string empty;
  return empty;
}

TVariant& TVariant::operator=(const TVariant& Other)
{
  if (this == &Other)
    return *this;
  if (IsText() && Other.IsText()) {
    FText = Other.FText;
  } else {
    // The string member exists only while the type is a text type: the old one is destroyed before
    // another payload takes its place, and FType changes last because IsText has to see the old
    // type.
    if (IsText())
      FText.~basic_string();
    CopyPayload(Other);
  }
  FType = Other.FType;
  return *this;
}

TVariant& TVariant::operator=(TVariant&& Other) noexcept
{
  if (this == &Other)
    return *this;
  if (IsText() && Other.IsText()) {
    FText = std::move(Other.FText);
  } else {
    if (IsText())
      FText.~basic_string();
    MovePayload(Other);
  }
  FType = Other.FType;
  return *this;
}

// Type must be one of the text types, since assignment destroys the string built here only when
// IsText holds.
TVariant TVariant::Text(TVarType Type, std::string Value)
{
  TVariant v(std::move(Value));
  v.FType = Type;
  return v;
}

TVariant TVariant::UInt64(uint64_t Value)
{
  TVariant v;
  v.FType = varUInt64;
  v.FUInt = Value;
  return v;
}

TVariant TVariant::Single(float Value)
{
  TVariant v;
  v.FType = varSingle;
  v.FSingle = Value;
  return v;
}

TVariant TVariant::Date(TDateTime Value)
{
  TVariant v(Value);
  v.FType = varDate;
  return v;
}

TVariant TVariant::Currency(double Value)
{
  TVariant v;
  v.FType = varCurrency;
  // Currency is a count of ten-thousandths: 1.5 is stored as 15000, and further decimals are
  // rounded half to even.
  v.FInt = RoundToInt64(Value * 10000.0);
  return v;
}

TVariant TVariant::Opaque(TVarType Type)
{
  TVariant v;
  v.FType = Type;
  if (v.IsText())
    new (&v.FText) std::string();
  return v;
}

bool TVariant::IsInteger() const
{
  switch (FType) {
  case varSmallint:
  case varInteger:
  case varShortInt:
  case varByte:
  case varWord:
  case varLongWord:
  case varInt64:
  case varUInt64:
    return true;
  default:
    return false;
  }
}

void TVariant::CastError(TVarType Target) const
{
  throw EVariantTypeCastError("Could not convert variant of type (" + VarTypeName(FType) + ") into type (" +
                              VarTypeName(Target) + ")");
}

int64_t TVariant::AsInt64() const
{
  switch (FType) {
  case varEmpty:
    return 0;
  case varSmallint:
  case varInteger:
  case varShortInt:
  case varByte:
  case varWord:
  case varLongWord:
  case varInt64:
    return FInt;
  case varUInt64:
    // Values from 2^63 up turn negative here; CompareIntegral casts them back to the same bits.
    return static_cast<int64_t>(FUInt);
  case varBoolean:
    return FInt ? -1 : 0;
  case varSingle:
    return RoundToInt64(FSingle);
  case varDouble:
  case varDate:
    return RoundToInt64(FFloat);
  case varCurrency: {
    // Round half to even at the decimal point of the scaled value.
    int64_t q = FInt / 10000, r = FInt % 10000;
    // Makes the remainder non-negative so that one rule serves both signs: -2.5 is -25000, giving
    // q -2 and r -5000, then q -3 and r 5000; the odd q goes up to -2.
    if (r < 0) {
      r += 10000;
      --q;
    }
    if (r > 5000 || (r == 5000 && (q & 1)))
      ++q;
    return q;
  }
  case varOleStr:
  case varString:
  case varUString: {
    int64_t i;
    // Integers are tried first because a double would lose digits beyond 2^53.
    if (TryStrToInt64(FText, i))
      return i;
    double f;
    if (TryStrToFloat(FText, f))
      return RoundToInt64(f);
    if (const auto b = TextAsBool(FText))
      return *b ? -1 : 0;
    CastError(varInt64);
  }
  default:
    CastError(varInt64);
  }
}

int32_t TVariant::AsInteger() const
{
  if (FType == varNull || (!IsInteger() && !IsFloat() && !IsText() && FType != varEmpty && FType != varBoolean))
    CastError(varInteger);
  // A cast error from AsInt64 names Int64 as the target, so it is raised again naming Integer.
  // 4294967297 has the low half 1 and answers 1.
  try {
    // Wider values keep their low 32 bits, as the platform's conversions do.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(AsInt64())));
  } catch (const EVariantTypeCastError&) {
    CastError(varInteger);
  }
}

double TVariant::AsFloat() const
{
  switch (FType) {
  case varEmpty:
    return 0;
  case varSmallint:
  case varInteger:
  case varShortInt:
  case varByte:
  case varWord:
  case varLongWord:
  case varInt64:
    return static_cast<double>(FInt);
  case varUInt64:
    return static_cast<double>(FUInt);
  case varBoolean:
    return FInt ? -1.0 : 0.0;
  case varSingle:
    return FSingle;
  case varDouble:
  case varDate:
    return FFloat;
  case varCurrency:
    return static_cast<double>(FInt) / 10000.0;
  case varOleStr:
  case varString:
  case varUString: {
    double f;
    if (TryStrToFloat(FText, f))
      return f;
    if (const auto b = TextAsBool(FText))
      return *b ? -1.0 : 0.0;
    CastError(varDouble);
  }
  default:
    CastError(varDouble);
  }
}

bool TVariant::AsBool() const
{
  switch (FType) {
  case varEmpty:
    return false;
  case varBoolean:
    return FInt != 0;
  case varUInt64:
    return FUInt != 0;
  case varOleStr:
  case varString:
  case varUString: {
    // The words are tried before numbers; a number other than 0 is true, so "0,0" is false and
    // "-1" is true.
    if (const auto b = TextAsBool(FText))
      return *b;
    double f;
    if (TryStrToFloat(Trim(FText), f))
      return f != 0;
    CastError(varBoolean);
  }
  default:
    if (IsInteger() || FType == varCurrency)
      return FInt != 0;
    if (IsFloat())
      return AsFloat() != 0;
    CastError(varBoolean);
  }
}

TDateTime TVariant::AsDateTime() const
{
  if (IsText()) {
    double f;
    // A plain number is taken as the day count; 01.02.2020 is no number because of its second dot
    // and goes on to the date parser.
    if (TryStrToFloat(FText, f) || TryStrToDateTime(FText, f))
      return f;
    CastError(varDate);
  }
  if (FType == varNull || (!IsInteger() && !IsFloat() && FType != varEmpty && FType != varBoolean))
    CastError(varDate);
  return AsFloat();
}

std::string TVariant::AsString() const
{
  switch (FType) {
  case varEmpty:
  case varNull:
    return {};
  case varSmallint:
  case varInteger:
  case varShortInt:
  case varByte:
  case varWord:
  case varLongWord:
  case varInt64:
    return std::to_string(FInt);
  case varUInt64:
    return std::to_string(FUInt);
  case varBoolean:
    return FInt ? "True" : "False";
  case varSingle:
    return FloatToStr(FSingle);
  case varDouble:
    return FloatToStr(FFloat);
  case varDate:
    return DateTimeToStr(FFloat);
  case varCurrency: {
    const bool neg = FInt < 0;
    // Negating as unsigned also works for the lowest int64_t, whose magnitude has no signed form.
    const uint64_t a = neg ? uint64_t(0) - static_cast<uint64_t>(FInt) : static_cast<uint64_t>(FInt);
    std::string s = (neg ? "-" : "") + std::to_string(a / 10000);
    // Adding 10000 keeps leading zeros: -10500 has the fraction 500, becomes 10500, then "0500",
    // then "05", and the text is -1.05.
    std::string frac = std::to_string(10000 + a % 10000).substr(1);
    while (!frac.empty() && frac.back() == '0')
      frac.pop_back();
    if (!frac.empty())
      s += "." + frac;
    return s;
  }
  case varOleStr:
  case varString:
  case varUString:
    return FText;
  default:
    CastError(varUString);
  }
}

bool operator==(const TVariant& A, const TVariant& B)
{
  // Strict equality: Integer 1 and Double 1 differ here, while VarEquals finds them equal.
  if (A.FType != B.FType)
    return false;
  switch (A.FType) {
  case varEmpty:
  case varNull:
    return true;
  case varSingle:
    return A.FSingle == B.FSingle;
  case varDouble:
  case varDate:
    return A.FFloat == B.FFloat;
  case varOleStr:
  case varString:
  case varUString:
    return A.FText == B.FText;
  default:
    return A.FInt == B.FInt;
  }
}

std::string VarTypeName(TVarType Type)
{
  switch (Type) {
  case varEmpty: return "Empty";
  case varNull: return "Null";
  case varSmallint: return "Smallint";
  case varInteger: return "Integer";
  case varSingle: return "Single";
  case varDouble: return "Double";
  case varCurrency: return "Currency";
  case varDate: return "Date";
  case varOleStr: return "OleStr";
  case varDispatch: return "Dispatch";
  case varError: return "Error";
  case varBoolean: return "Boolean";
  case varVariant: return "Variant";
  case varUnknown: return "Unknown";
  case varDecimal: return "Decimal";
  case varShortInt: return "ShortInt";
  case varByte: return "Byte";
  case varWord: return "Word";
  case varLongWord: return "LongWord";
  case varInt64: return "Int64";
  case varUInt64: return "UInt64";
  case varString: return "String";
  case varUString: return "UnicodeString";
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%.4X", static_cast<unsigned>(Type));
  return buf;
}

namespace {

enum class TCategory { Text, Integral, Float, Other };

TCategory CategoryOf(const TVariant& V)
{
  if (V.IsText())
    return TCategory::Text;
  if (V.IsInteger() || V.VarType() == varBoolean)
    return TCategory::Integral;
  if (V.IsFloat())
    return TCategory::Float;
  return TCategory::Other;
}

template <class T>
TVariantRelationship Relate(T A, T B)
{
  if (A < B)
    return vrLessThan;
  if (B < A)
    return vrGreaterThan;
  if (A == B)
    return vrEqual;
  return vrNotEqual; // NaN
}

TVariantRelationship CompareIntegral(const TVariant& A, const TVariant& B)
{
  const bool au = A.VarType() == varUInt64, bu = B.VarType() == varUInt64;
  // A signed and an unsigned value cannot be compared by bits alone: -1 has the bits of
  // 18446744073709551615. A negative signed side is therefore the smaller at once; the rest is
  // compared unsigned.
  if (au || bu) {
    const int64_t ai = A.AsInt64(), bi = B.AsInt64();
    if (au && bu)
      return Relate(static_cast<uint64_t>(ai), static_cast<uint64_t>(bi));
    if (au)
      return bi < 0 ? vrGreaterThan : Relate(static_cast<uint64_t>(ai), static_cast<uint64_t>(bi));
    return ai < 0 ? vrLessThan : Relate(static_cast<uint64_t>(ai), static_cast<uint64_t>(bi));
  }
  return Relate(A.AsInt64(), B.AsInt64());
}

} // namespace

namespace {

// Both values are neither unassigned nor null.
TVariantRelationship CompareAssigned(const TVariant& A, const TVariant& B)
{
  const TCategory ca = CategoryOf(A), cb = CategoryOf(B);
  if (ca == TCategory::Other || cb == TCategory::Other)
    return vrNotEqual;
  if (ca == TCategory::Text && cb == TCategory::Text) {
    const int c = A.TextValue().compare(B.TextValue());
    return c < 0 ? vrLessThan : (c > 0 ? vrGreaterThan : vrEqual);
  }
  if (ca == TCategory::Text || cb == TCategory::Text) {
    double a = 0, b = 0;
    // The comma expression only assigns and answers false, so a number passes while a text that is
    // no number ends the comparison. The text "-1" thus equals a Boolean True, but the text "True"
    // does not.
    if (ca == TCategory::Text ? !TryStrToFloat(A.TextValue(), a) : (a = A.AsFloat(), false))
      return vrNotEqual;
    if (cb == TCategory::Text ? !TryStrToFloat(B.TextValue(), b) : (b = B.AsFloat(), false))
      return vrNotEqual;
    return Relate(a, b);
  }
  if (ca == TCategory::Integral && cb == TCategory::Integral)
    return CompareIntegral(A, B);
  return Relate(A.AsFloat(), B.AsFloat());
}

} // namespace

// Missing values are not converted: Empty matches only Empty and Null only Null, and beside
// anything else the answer is vrNotEqual, never an order.
TVariantRelationship VarCompareValue(const TVariant& A, const TVariant& B)
{
  if (A.IsEmpty())
    return B.IsEmpty() ? vrEqual : vrNotEqual;
  if (A.IsNull())
    return B.IsNull() ? vrEqual : vrNotEqual;
  if (B.IsEmpty() || B.IsNull())
    return vrNotEqual;
  return CompareAssigned(A, B);
}

bool VarEquals(const TVariant& A, const TVariant& B)
{
  if (A.IsNull() || B.IsNull())
    return A.IsNull() && B.IsNull();
  if (A.IsEmpty() && B.IsEmpty())
    return true;
  // Unlike in VarCompareValue, Empty stands for an empty string beside text and for 0 beside the
  // rest, so it equals "", 0 and False, but not the text "0".
  if (A.IsEmpty())
    return CompareAssigned(B.IsText() ? TVariant(std::string()) : TVariant(0), B) == vrEqual;
  if (B.IsEmpty())
    return CompareAssigned(A, A.IsText() ? TVariant(std::string()) : TVariant(0)) == vrEqual;
  return CompareAssigned(A, B) == vrEqual;
}

std::string FloatToStr(double Value) { return FloatToStrPrec(Value, 15); }

std::string FloatToStrPrec(double Value, int Precision)
{
  if (std::isnan(Value))
    return "NAN";
  if (std::isinf(Value))
    return Value < 0 ? "-INF" : "INF";
  if (Value == 0)
    return "0";
  // Precision significant digits, fixed notation while the exponent allows it, as the
  // platform's general format gives it.
  Precision = Precision < 1 ? 1 : (Precision > 17 ? 17 : Precision);
  char buf[64];
  // The scientific form is printed first because rounding may raise the exponent: 9.99 with 2
  // digits prints as 1.0e+01, and the layout below has to follow that.
  std::snprintf(buf, sizeof buf, "%.*e", Precision - 1, Value);
  std::string s(buf);
  const size_t e = s.find('e');
  const int exponent = std::atoi(s.c_str() + e + 1);
  std::string digits;
  // Picking digits alone drops the sign and whatever decimal separator the locale uses.
  for (size_t i = 0; i < e; ++i)
    if (s[i] >= '0' && s[i] <= '9')
      digits += s[i];
  while (digits.size() > 1 && digits.back() == '0')
    digits.pop_back();
  std::string out = Value < 0 ? "-" : "";
  // With 15 digits: 1234.5 has digits 12345 and exponent 3, giving 1234.5; 1500 has 15 and gets
  // two zeros; 0.00012 has 12 and exponent -4, giving three zeros after the point; 1e20 is beyond
  // the range and gives 1E20.
  if (exponent >= -5 && exponent < Precision) {
    if (exponent < 0) {
      out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<size_t>(exponent) + 1 >= digits.size()) {
      out += digits + std::string(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
    } else {
      out += digits.substr(0, static_cast<size_t>(exponent) + 1) + "." + digits.substr(static_cast<size_t>(exponent) + 1);
    }
  } else {
    out += digits.substr(0, 1);
    if (digits.size() > 1)
      out += "." + digits.substr(1);
    out += "E" + std::to_string(exponent);
  }
  return out;
}

std::string DateTimeToStr(TDateTime Value)
{
  // NaN, infinities and counts too large for a date print as numbers, which also keeps the cast to
  // int64_t below defined.
  if (!std::isfinite(Value) || std::fabs(Value) > 3e6)
    return FloatToStr(Value);
  const double whole = std::trunc(Value);
  int64_t ms = static_cast<int64_t>(std::nearbyint(std::fabs(Value - whole) * 86400000.0));
  int64_t days = static_cast<int64_t>(whole);
  // Rounding can fill the whole day: 0.9999999999 gives 86400000 ms, which becomes midnight of the
  // next day, or of the day before for negative values.
  if (ms >= 86400000) {
    ms -= 86400000;
    days += Value < 0 ? -1 : 1;
  }
  int64_t y;
  unsigned m, d;
  CivilFromDays(days + DelphiEpochFromUnix, y, m, d);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02u.%02u.%04lld", d, m, static_cast<long long>(y));
  std::string s(buf);
  if (ms != 0) {
    const int64_t secs = ms / 1000;
    std::snprintf(buf, sizeof buf, " %lld:%02lld:%02lld", static_cast<long long>(secs / 3600),
                  static_cast<long long>(secs / 60 % 60), static_cast<long long>(secs % 60));
    s += buf;
  }
  return s;
}

bool TryStrToFloat(std::string_view Text, double& Value)
{
  std::string s(Trim(Text));
  if (s.empty())
    return false;
  for (char& c : s)
    if (c == ',')
      c = '.';
  const char* first = s.data();
  const char* last = s.data() + s.size();
  if (*first == '+')
    ++first;
  // Keeps out words such as "inf" and "nan", which from_chars would take.
  if (first == last || !((*first >= '0' && *first <= '9') || *first == '.' || *first == '-'))
    return false;
  const auto r = std::from_chars(first, last, Value, std::chars_format::general);
  // The whole text must be used up: "12abc" fails, though Value may already hold 12, so callers
  // have to look at the answer first.
  return r.ec == std::errc() && r.ptr == last;
}

bool TryStrToInt64(std::string_view Text, int64_t& Value)
{
  std::string_view s = Trim(Text);
  bool neg = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s.front() == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty())
    return false;
  uint64_t u = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), u, base);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size())
    return false;
  if (neg) {
    // 2^63 itself is allowed, as the magnitude of the lowest int64_t; negating unsigned avoids
    // overflow.
    if (u > uint64_t(1) << 63)
      return false;
    Value = static_cast<int64_t>(uint64_t(0) - u);
  } else {
    // Hex digits give a bit pattern and may fill all 64 bits, so $FFFFFFFFFFFFFFFF is -1; decimal
    // numbers must fit the signed range.
    if (base == 10 && u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      return false;
    Value = static_cast<int64_t>(u);
  }
  return true;
}
