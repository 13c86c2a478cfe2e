// The run-time library's variant in the form the stored formats need: a value with its
// kind, numbered as the OLE variant type codes that the writers' error messages print.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

enum TVarType : uint16_t {
  varEmpty = 0,  // unassigned
  varNull = 1,
  varSmallint = 2,  // 16-bit signed
  varInteger = 3,   // 32-bit signed
  varSingle = 4,
  varDouble = 5,
  varCurrency = 6,
  varDate = 7,  // days since 1899-12-30, fraction = time of day
  varOleStr = 8,
  varError = 10,
  varBoolean = 11,
  varShortInt = 16,  // 8-bit signed
  varByte = 17,      // 8-bit unsigned
  varWord = 18,      // 16-bit unsigned
  varLongWord = 19,  // 32-bit unsigned
  varInt64 = 20,
  varUInt64 = 21,
  varString = 256,   // 8-bit text
  varUString = 258,  // UTF-16 text
};

class TVariant {
public:
  TVariant() = default;
  TVariant(int8_t v) : FType(varShortInt), FValue(int64_t{v}) {}
  TVariant(int16_t v) : FType(varSmallint), FValue(int64_t{v}) {}
  TVariant(int32_t v) : FType(varInteger), FValue(int64_t{v}) {}
  TVariant(int64_t v) : FType(varInt64), FValue(v) {}
  TVariant(uint8_t v) : FType(varByte), FValue(int64_t{v}) {}
  TVariant(uint16_t v) : FType(varWord), FValue(int64_t{v}) {}
  TVariant(uint32_t v) : FType(varLongWord), FValue(int64_t{v}) {}
  TVariant(uint64_t v) : FType(varUInt64), FValue(v) {}
  TVariant(float v) : FType(varSingle), FValue(double{v}) {}
  TVariant(double v) : FType(varDouble), FValue(v) {}
  TVariant(bool v) : FType(varBoolean), FValue(v) {}
  // Text is UTF-8 in the core whatever its kind.
  TVariant(std::string v) : FType(varUString), FValue(std::move(v)) {}
  TVariant(const char* v) : TVariant(std::string(v)) {}

  static TVariant Null() { return TVariant(varNull, std::monostate{}); }
  static TVariant Currency(double v) { return TVariant(varCurrency, v); }
  static TVariant Date(double v) { return TVariant(varDate, v); }
  static TVariant OleStr(std::string v) { return TVariant(varOleStr, std::move(v)); }
  static TVariant AnsiString(std::string v) { return TVariant(varString, std::move(v)); }

  TVarType VarType() const { return FType; }
  bool IsEmpty() const { return FType == varEmpty; }
  bool IsNull() const { return FType == varNull; }
  bool IsText() const { return FType == varOleStr || FType == varString || FType == varUString; }
  bool IsInteger() const
  {
    switch (FType) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
      return true;
    default:
      return false;
    }
  }
  bool IsFloat() const { return FType == varSingle || FType == varDouble || FType == varCurrency || FType == varDate; }

  // The stored value of the kind's own representation; no conversion between kinds.
  int64_t Integer() const { return std::holds_alternative<int64_t>(FValue) ? std::get<int64_t>(FValue) : 0; }
  uint64_t UInteger() const { return std::holds_alternative<uint64_t>(FValue) ? std::get<uint64_t>(FValue) : 0; }
  double Float() const { return std::holds_alternative<double>(FValue) ? std::get<double>(FValue) : 0; }
  bool Boolean() const { return std::holds_alternative<bool>(FValue) && std::get<bool>(FValue); }
  const std::string& Text() const
  {
    static const std::string empty;
    return std::holds_alternative<std::string>(FValue) ? std::get<std::string>(FValue) : empty;
  }

  friend bool operator==(const TVariant&, const TVariant&) = default;

private:
  template <class T>
  TVariant(TVarType type, T value) : FType(type), FValue(std::move(value))
  {
  }

  TVarType FType = varEmpty;
  std::variant<std::monostate, int64_t, uint64_t, double, bool, std::string> FValue;
};
