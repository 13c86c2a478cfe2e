// Values of the settings files: every value is a child element whose text is the
// value (the element access is that of services/XmlValues.h). Booleans "Y"/"N", integers in decimal, marked colours as "$" and eight
// upper-case hexadecimal digits, floats with "." and 8 significant digits, lists as
// lines ended by CR LF, byte buffers as Base64. A value that is absent, is no value
// of its kind or does not fit its field reads as the default, so one bad value
// never costs the others.
#pragma once

#include "platform/Color.h"
#include "services/XmlValues.h"

#include <pugixml.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

using TStringList = std::vector<std::string>;

bool ReadSettingBool(const pugi::xml_node& Node, const char* Name, bool Default);
// Decimal, or hexadecimal after "$"; Default when absent, no integer or outside Min..Max.
int64_t ReadSettingInt(const pugi::xml_node& Node, const char* Name, int64_t Default, int64_t Min, int64_t Max);
template <class T>
T ReadSettingOrdinal(const pugi::xml_node& Node, const char* Name, T Default)
{
  return static_cast<T>(ReadSettingInt(Node, Name, Default, std::numeric_limits<T>::min(),
                                       std::numeric_limits<T>::max()));
}
inline int32_t ReadSettingInt32(const pugi::xml_node& Node, const char* Name, int32_t Default)
{
  return ReadSettingOrdinal<int32_t>(Node, Name, Default);
}
inline TColor ReadSettingColor(const pugi::xml_node& Node, const char* Name, TColor Default)
{
  return ReadSettingOrdinal<TColor>(Node, Name, Default);
}
// "." or "," as decimal mark, exponent allowed; Default when absent or no number.
double ReadSettingFloat(const pugi::xml_node& Node, const char* Name, double Default);
// The text; Default only when the child is absent.
std::string ReadSettingString(const pugi::xml_node& Node, const char* Name, const std::string& Default);
// The lines of the text (an empty or absent text gives an empty list).
TStringList ReadSettingLines(const pugi::xml_node& Node, const char* Name);
// The decoded bytes of a Base64 text; empty when absent or not Base64.
std::vector<uint8_t> ReadSettingBytes(const pugi::xml_node& Node, const char* Name);

// Writers set the text of the child name, appending it when missing.
void WriteSettingBool(pugi::xml_node Node, const char* Name, bool Value);
void WriteSettingInt(pugi::xml_node Node, const char* Name, int64_t Value);
void WriteSettingHexColor(pugi::xml_node Node, const char* Name, TColor Value);
void WriteSettingFloat(pugi::xml_node Node, const char* Name, double Value);
void WriteSettingString(pugi::xml_node Node, const char* Name, std::string_view Value);
void WriteSettingLines(pugi::xml_node Node, const char* Name, const TStringList& Lines);
void WriteSettingBytes(pugi::xml_node Node, const char* Name, const uint8_t* Data, size_t Size);

// Text forms on their own.
std::string SettingFloatText(double Value);
bool ParseSettingFloat(std::string_view Text, double& Value);
bool ParseSettingInt(std::string_view Text, int64_t& Value);
std::string JoinLines(const TStringList& Lines);
TStringList SplitLines(std::string_view Text);
std::string EncodeBase64(const uint8_t* Data, size_t Size);
bool DecodeBase64(std::string_view Text, std::vector<uint8_t>& Bytes);

// Comparison of file names and paths without regard to case (any script).
bool SameFileName(std::string_view A, std::string_view B);
