// The variant value of stored nodes: one value of a kind numbered as the platform's
// variant type codes (the XBS writer chooses its tags by them and prints them in its
// errors), with the platform's conversion rules between the kinds. Text is UTF-8.
#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <new>
#include <string>
#include <string_view>

// Days since 1899-12-30; the fraction is the time of day.
using TDateTime = double;

enum TVarType : uint16_t {
  varEmpty = 0x0000,
  varNull = 0x0001,
  varSmallint = 0x0002,
  varInteger = 0x0003,
  varSingle = 0x0004,
  varDouble = 0x0005,
  varCurrency = 0x0006,
  varDate = 0x0007,
  varOleStr = 0x0008,
  varDispatch = 0x0009,
  varError = 0x000A,
  varBoolean = 0x000B,
  varVariant = 0x000C,
  varUnknown = 0x000D,
  varDecimal = 0x000E,
  varShortInt = 0x0010,
  varByte = 0x0011,
  varWord = 0x0012,
  varLongWord = 0x0013,
  varInt64 = 0x0014,
  varUInt64 = 0x0015,
  varString = 0x0100,
  varUString = 0x0102,
};

KD_DECLARE_EXCEPTION(EVariantError, Exception);
// "Could not convert variant of type (Null) into type (Integer)".
KD_DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError);
KD_DECLARE_EXCEPTION(EVariantOverflowError, EVariantError);

class TVariant {
public:
  TVariant() {} // unassigned
  TVariant(int32_t Value) : FType(varInteger) { FInt = Value; }
  TVariant(bool Value) : FType(varBoolean) { FInt = Value ? 1 : 0; }
  TVariant(double Value) : FType(varDouble) { FFloat = Value; }
  TVariant(std::string Value) : FType(varUString) { new (&FText) std::string(std::move(Value)); }
  TVariant(std::string_view Value) : FType(varUString) { new (&FText) std::string(Value); }
  TVariant(const char* Value) : FType(varUString) { new (&FText) std::string(Value); }
  TVariant(const TVariant& Other) : FType(Other.FType) { CopyPayload(Other); }
  TVariant(TVariant&& Other) noexcept : FType(Other.FType) { MovePayload(Other); }
  TVariant& operator=(const TVariant& Other);
  TVariant& operator=(TVariant&& Other) noexcept;
  ~TVariant()
  {
    if (IsText())
      FText.~basic_string();
  }

  static TVariant Null();
  static TVariant ShortInt(int8_t Value) { return Ordinal(varShortInt, Value); }
  static TVariant Byte(uint8_t Value) { return Ordinal(varByte, Value); }
  static TVariant SmallInt(int16_t Value) { return Ordinal(varSmallint, Value); }
  static TVariant Word(uint16_t Value) { return Ordinal(varWord, Value); }
  static TVariant LongWord(uint32_t Value) { return Ordinal(varLongWord, Value); }
  static TVariant Int64(int64_t Value) { return Ordinal(varInt64, Value); }
  static TVariant UInt64(uint64_t Value);
  static TVariant Single(float Value);
  static TVariant Date(TDateTime Value);
  // Currency is a fixed-point number with four decimals; Value is rounded to them.
  static TVariant Currency(double Value);
  static TVariant OleStr(std::string Value) { return Text(varOleStr, std::move(Value)); }
  static TVariant AnsiStr(std::string Value) { return Text(varString, std::move(Value)); }
  // A value of a kind this layer holds but does not convert (error codes, interfaces).
  static TVariant Opaque(TVarType Type);

  TVarType VarType() const { return FType; }
  bool IsEmpty() const { return FType == varEmpty; }
  bool IsNull() const { return FType == varNull; }
  bool IsText() const { return FType == varOleStr || FType == varString || FType == varUString; }
  // The signed and unsigned integer kinds up to 32 bits and the 64-bit ones.
  bool IsInteger() const;
  bool IsFloat() const { return FType == varSingle || FType == varDouble || FType == varCurrency || FType == varDate; }

  // The platform's conversion rules: an unassigned value gives 0, False or ""; a null
  // value gives "" as text and raises for every other type; floats round half to even;
  // text parses as a decimal with "." or "," and Booleans accept "True", "False" or a
  // number.
  int32_t AsInteger() const;
  int64_t AsInt64() const;
  double AsFloat() const;
  bool AsBool() const;
  TDateTime AsDateTime() const;
  std::string AsString() const;

  // The text of a text kind without conversion (empty for other kinds).
  const std::string& TextValue() const { return IsText() ? FText : EmptyText(); }

  friend bool operator==(const TVariant& A, const TVariant& B);

private:
  static TVariant Ordinal(TVarType Type, int64_t Value);
  static TVariant Text(TVarType Type, std::string Value);
  [[noreturn]] void CastError(TVarType Target) const;
  static const std::string& EmptyText();
  // Of a variant whose own payload is not constructed yet.
  void CopyPayload(const TVariant& Other)
  {
    if (Other.IsText())
      new (&FText) std::string(Other.FText);
    else
      FInt = Other.FInt;
  }
  void MovePayload(TVariant& Other) noexcept
  {
    if (Other.IsText())
      new (&FText) std::string(std::move(Other.FText));
    else
      FInt = Other.FInt;
  }

  // Values are held by the many nodes of a document: the text shares the room of the
  // numbers.
  TVarType FType = varEmpty;
  union {
    int64_t FInt = 0;  // integer kinds, Boolean, currency (scaled by 10000)
    uint64_t FUInt;    // varUInt64
    double FFloat;     // varDouble, varDate
    float FSingle;     // varSingle
    std::string FText; // the text kinds
  };
};

// Name of a kind as the conversion errors print it ("Integer", "Null", "OleStr" ...).
std::string VarTypeName(TVarType Type);

enum TVariantRelationship { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };

// Orders two values: unassigned is equal only to unassigned and null only to null (any
// other pairing with them is vrNotEqual); numbers of any kind compare by numeric value,
// text with text, text with a number by the text's numeric value; values that cannot
// be compared are vrNotEqual.
TVariantRelationship VarCompareValue(const TVariant& A, const TVariant& B);
// Equality of the platform's "=" on variants: as VarCompareValue, except that
// unassigned equals 0, False and empty text, and null equals only null.
bool VarEquals(const TVariant& A, const TVariant& B);

// Number and date texts of the conversions.
// General format: 15 significant digits, "." as decimal mark, "1E-6" exponents.
std::string FloatToStr(double Value);
std::string FloatToStrPrec(double Value, int Precision);
std::string DateTimeToStr(TDateTime Value);
bool TryStrToFloat(std::string_view Text, double& Value);
bool TryStrToInt64(std::string_view Text, int64_t& Value);
