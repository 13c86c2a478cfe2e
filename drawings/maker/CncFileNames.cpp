// File-name rules on UTF-8 text.
#include "drawings/maker/CncFileNames.h"

#include <cctype>
#include <cstdint>
#include <string_view>

namespace {

// The bytes after the first of a UTF-8 character have 10 as their top bits: 0x96 passes, the lead
// byte 0xD0 does not.
bool IsContinuation(unsigned char C) { return (C & 0xC0) == 0x80; }

// Latin forms of А..Я in alphabet order (small forms; capitals are upper-cased).
constexpr std::string_view LatinOfCyrillic[32] = {
    "a", "b", "v", "g",  "d",  "e",   "g", "z", "i", "j",  "k", "l", "m", "n", "o", "p",
    "r", "s", "t", "u",  "f",  "h",   "c", "ch", "sh", "sch", "", "i", "", "e", "ju", "ja"};

// The Latin form of a Cyrillic letter, or false when the character is not one.
bool LatinOf(uint32_t Code, std::string& Out) {
  bool Capital = false;
  std::string_view Small;
  if (Code == 0x0401 || Code == 0x0451) {
    Capital = Code == 0x0401;
    Small = "jo";
  } else if (Code >= 0x0410 && Code <= 0x042F) {
    Capital = true;
    // The offset from the first capital is the table index: 0x0416 - 0x0410 = 6 gives "g".
    Small = LatinOfCyrillic[Code - 0x0410];
  } else if (Code >= 0x0430 && Code <= 0x044F) {
    Small = LatinOfCyrillic[Code - 0x0430];
  } else {
    return false;
  }
  // A capital raises its whole Latin form, "sh" to "SH". An empty form adds nothing yet still
  // counts as found, so the hard and soft signs vanish.
  for (char C : Small)
    Out += Capital ? static_cast<char>(std::toupper(static_cast<unsigned char>(C))) : C;
  return true;
}

} // namespace

namespace TSetFileNameCNC {

std::string ReplaceSpace(const std::string& Value) {
  std::string Result = Value;
  for (char& C : Result)
    if (C == ' ')
      C = '_';
  return Result;
}

void ReplaceBanChar(std::string& Value) {
  static constexpr std::string_view Banned = "\"*,./:<>?\\|";
  static constexpr std::string_view Numero = "\xE2\x84\x96";
  std::string Result;
  Result.reserve(Value.size());
  for (size_t I = 0; I < Value.size(); ++I) {
    const char C = Value[I];
    if (Banned.find(C) != std::string_view::npos) {
      Result += '_';
    } else if (std::string_view(Value).substr(I, Numero.size()) == Numero) {
      Result += '#';
      // Two of the sign's three bytes are skipped here, the third by the loop's own step.
      I += Numero.size() - 1;
    } else {
      Result += C;
    }
  }
  Value = std::move(Result);
}

std::string SetCountChar(const std::string& Value, int ACount) {
  const size_t Count = ACount > 0 ? static_cast<size_t>(ACount) : 0;
  size_t Chars = 0;
  for (size_t I = 0; I < Value.size(); ++I) {
    if (IsContinuation(static_cast<unsigned char>(Value[I])))
      continue;
    // The cut falls before the lead byte of the first character too many, so no character is
    // split.
    if (Chars == Count)
      return Value.substr(0, I);
    ++Chars;
  }
  // Chars cannot exceed Count here, so the subtraction does not wrap: "7" with ACount 3 gives
  // "007".
  return std::string(Count - Chars, '0') + Value;
}

std::string Transliteration(const std::string& Value) {
  std::string Result;
  Result.reserve(Value.size() * 2);
  for (size_t I = 0; I < Value.size(); ++I) {
    const auto Lead = static_cast<unsigned char>(Value[I]);
    // The letters of the table are all two-byte sequences led by D0 or D1.
    if ((Lead == 0xD0 || Lead == 0xD1) && I + 1 < Value.size() &&
        IsContinuation(static_cast<unsigned char>(Value[I + 1]))) {
      // Five bits of the lead and six of the next byte: D0 96 gives 0x400 + 0x16 = 0x0416.
      const uint32_t Code =
          ((Lead & 0x1Fu) << 6) | (static_cast<unsigned char>(Value[I + 1]) & 0x3Fu);
      if (LatinOf(Code, Result)) {
        ++I;
        continue;
      }
    }
    // A pair outside the table is copied one byte at a time, the second on the next turn.
    Result += Value[I];
  }
  return Result;
}

} // namespace TSetFileNameCNC
