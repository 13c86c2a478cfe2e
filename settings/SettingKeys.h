// The keys of a settings section, written down once: one table row per key with its
// element name, where its value lives, its default and its value form (the forms of
// SettingsValues.h). The section's load and save walk the table, and so do the
// tests; the rows stand in the order the section writes its keys.
#pragma once

#include "settings/SettingsValues.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

enum class TSettingForm {
  Bool,     // "Y"/"N"
  Int,      // decimal, read within the range of its field
  HexColor, // "$" and eight hexadecimal digits
  Float,    // "." and 8 significant digits
  String,
  Lines,    // lines ended by CR LF; an empty list reads as the default list
  Bytes,    // Base64 of a fixed count of bytes; any other count reads as the default
  TextBool, // "true"/"false", read by the first letter ("0"/"1" as well)
  Element,  // a child element with keys or a content of its own
  Custom,   // read and written by the row's own functions
};

// What an absent or unreadable value becomes.
enum class TSettingRead {
  Default,     // the row's default
  KeepCurrent, // the value the field has
  Never,       // not read at all: written only, the section works the value out
};

struct TSettingOptions {
  // The form the type of the field suggests when not given.
  std::optional<TSettingForm> Form = std::nullopt;
  TSettingRead Read = TSettingRead::Default;
  // A number outside Min..Max reads as the default.
  std::optional<double> Min = std::nullopt;
  std::optional<double> Max = std::nullopt;
  // The name older files wrote; read when the key itself is absent.
  const char* OldName = nullptr;
};

// One key as a walk of the tables lists it.
struct TSettingKeyInfo {
  std::string Path; // inside the section, "/" between element levels
  TSettingForm Form;
  std::string Default; // the default as it is written
  TSettingRead Read;
};
using TSettingKeyInfos = std::vector<TSettingKeyInfo>;

template <class Section>
struct TSettingKey {
  std::string Name;
  TSettingForm Form = TSettingForm::Custom;
  TSettingRead Read = TSettingRead::Default;
  std::string Default; // empty for Element and Custom rows
  // Read the key from the section's element / write it into the element.
  std::function<void(Section&, const pugi::xml_node&)> Load;
  std::function<void(const Section&, pugi::xml_node)> Save;
  // When set, the key is read and written only while it answers true.
  std::function<bool(const Section&)> Present;
  // Element rows: the keys inside the child element.
  std::function<void(const Section&, const std::string& Prefix, TSettingKeyInfos&)> Describe;
};

template <class Section>
using TSettingKeys = std::vector<TSettingKey<Section>>;

template <class Section>
void LoadSettingKeys(const TSettingKeys<Section>& Keys, Section& Object, const pugi::xml_node& Node)
{
  for (const TSettingKey<Section>& key : Keys)
    if (!key.Present || key.Present(Object))
      key.Load(Object, Node);
}

template <class Section>
void SaveSettingKeys(const TSettingKeys<Section>& Keys, const Section& Object, pugi::xml_node Node)
{
  for (const TSettingKey<Section>& key : Keys)
    if (!key.Present || key.Present(Object))
      key.Save(Object, Node);
}

// The keys Object writes, Element rows followed by the keys inside them.
template <class Section>
void DescribeSettingKeys(const TSettingKeys<Section>& Keys, const Section& Object, const std::string& Prefix,
                         TSettingKeyInfos& Out)
{
  for (const TSettingKey<Section>& key : Keys) {
    if (key.Present && !key.Present(Object))
      continue;
    Out.push_back({Prefix + key.Name, key.Form, key.Default, key.Read});
    if (key.Describe)
      key.Describe(Object, Prefix + key.Name + "/", Out);
  }
}

namespace SettingKeysDetail {

bool ReadTextBool(const pugi::xml_node& Node, const char* Name, bool Default);
void WriteTextBool(pugi::xml_node Node, const char* Name, bool Value);

template <class T>
struct TIsByteArray : std::false_type {};
template <size_t N>
struct TIsByteArray<std::array<uint8_t, N>> : std::true_type {};

template <class T>
struct TOrdinal {
  using Type = T;
};
template <class T>
  requires std::is_enum_v<T>
struct TOrdinal<T> {
  using Type = std::underlying_type_t<T>;
};

template <class T>
constexpr TSettingForm FormOf()
{
  if constexpr (std::is_same_v<T, bool>)
    return TSettingForm::Bool;
  else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
    return TSettingForm::Int;
  else if constexpr (std::is_floating_point_v<T>)
    return TSettingForm::Float;
  else if constexpr (std::is_same_v<T, std::string>)
    return TSettingForm::String;
  else if constexpr (std::is_same_v<T, TStringList>)
    return TSettingForm::Lines;
  else {
    static_assert(TIsByteArray<T>::value, "no value form for this type");
    return TSettingForm::Bytes;
  }
}

template <class T>
T ReadValue(TSettingForm Form, const pugi::xml_node& Node, const char* Name, const T& Default,
            const TSettingOptions& Options)
{
  if constexpr (std::is_same_v<T, bool>) {
    return Form == TSettingForm::TextBool ? ReadTextBool(Node, Name, Default) : ReadSettingBool(Node, Name, Default);
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    using TInt = typename TOrdinal<T>::Type;
    static_assert(sizeof(TInt) < sizeof(int64_t), "the range of a 64-bit field does not fit the reader");
    int64_t min = std::numeric_limits<TInt>::min();
    int64_t max = std::numeric_limits<TInt>::max();
    if (Options.Min && *Options.Min > double(min))
      min = static_cast<int64_t>(*Options.Min);
    if (Options.Max && *Options.Max < double(max))
      max = static_cast<int64_t>(*Options.Max);
    return static_cast<T>(ReadSettingInt(Node, Name, static_cast<int64_t>(Default), min, max));
  } else if constexpr (std::is_floating_point_v<T>) {
    const double value = ReadSettingFloat(Node, Name, static_cast<double>(Default));
    // Written so that no number (NaN) is outside every range.
    if ((Options.Min && !(value >= *Options.Min)) || (Options.Max && !(value <= *Options.Max)))
      return Default;
    return static_cast<T>(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return ReadSettingString(Node, Name, Default);
  } else if constexpr (std::is_same_v<T, TStringList>) {
    TStringList lines = ReadSettingLines(Node, Name);
    return lines.empty() ? Default : lines;
  } else {
    const std::vector<uint8_t> bytes = ReadSettingBytes(Node, Name);
    if (bytes.size() != Default.size())
      return Default;
    T value{};
    std::copy(bytes.begin(), bytes.end(), value.begin());
    return value;
  }
}

template <class T>
void WriteValue(TSettingForm Form, pugi::xml_node Node, const char* Name, const T& Value)
{
  if constexpr (std::is_same_v<T, bool>) {
    if (Form == TSettingForm::TextBool)
      WriteTextBool(Node, Name, Value);
    else
      WriteSettingBool(Node, Name, Value);
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    if (Form == TSettingForm::HexColor)
      WriteSettingHexColor(Node, Name, static_cast<TColor>(Value));
    else
      WriteSettingInt(Node, Name, static_cast<int64_t>(Value));
  } else if constexpr (std::is_floating_point_v<T>) {
    WriteSettingFloat(Node, Name, static_cast<double>(Value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    WriteSettingString(Node, Name, Value);
  } else if constexpr (std::is_same_v<T, TStringList>) {
    WriteSettingLines(Node, Name, Value);
  } else {
    WriteSettingBytes(Node, Name, Value.data(), Value.size());
  }
}

// The text WriteValue gives Value.
template <class T>
std::string ValueText(TSettingForm Form, const T& Value)
{
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("Value");
  WriteValue(Form, node, "Text", Value);
  return node.child_value("Text");
}

template <class Section, class T>
TSettingKey<Section> ValueKey(std::string Name, const T& Default, const TSettingOptions& Options,
                              std::function<T(const Section&)> Get, std::function<void(Section&, T)> Set)
{
  TSettingKey<Section> key;
  key.Name = std::move(Name);
  key.Form = Options.Form.value_or(FormOf<T>());
  key.Read = Options.Read;
  key.Default = ValueText(key.Form, Default);
  const std::string name = key.Name;
  const TSettingForm form = key.Form;
  if (Options.Read == TSettingRead::Never) {
    key.Load = [](Section&, const pugi::xml_node&) {};
  } else {
    key.Load = [=](Section& Object, const pugi::xml_node& Node) {
      const char* read = !Options.OldName || Node.child(name.c_str()) ? name.c_str() : Options.OldName;
      const T fallback = Options.Read == TSettingRead::KeepCurrent ? Get(Object) : Default;
      Set(Object, ReadValue<T>(form, Node, read, fallback, Options));
    };
  }
  key.Save = [=](const Section& Object, pugi::xml_node Node) { WriteValue<T>(form, Node, name.c_str(), Get(Object)); };
  return key;
}

} // namespace SettingKeysDetail

// A field of the section.
template <class Section, class T>
TSettingKey<Section> Key(std::string Name, T Section::*Member, std::type_identity_t<T> Default,
                         TSettingOptions Options = {})
{
  return SettingKeysDetail::ValueKey<Section, T>(
      std::move(Name), Default, Options, [Member](const Section& Object) { return Object.*Member; },
      [Member](Section& Object, T Value) { Object.*Member = std::move(Value); });
}

// A value behind a getter and a setter: a setter that keeps only valid values, a
// field of a part of the section, a field stored in another form.
template <class Section, class T>
TSettingKey<Section> Key(std::string Name, std::function<T(const Section&)> Get, std::function<void(Section&, T)> Set,
                         std::type_identity_t<T> Default, TSettingOptions Options = {})
{
  return SettingKeysDetail::ValueKey<Section, T>(std::move(Name), Default, Options, std::move(Get), std::move(Set));
}

// A field of the drafting state the section loads into (its Drafting()).
template <class Section, class T, class State>
TSettingKey<Section> DraftingKey(std::string Name, T State::*Member, std::type_identity_t<T> Default,
                                 TSettingOptions Options = {})
{
  return SettingKeysDetail::ValueKey<Section, T>(
      std::move(Name), Default, Options, [Member](const Section& Object) { return Object.Drafting().*Member; },
      [Member](Section& Object, T Value) { Object.Drafting().*Member = std::move(Value); });
}

// A part of the section with its own LoadFromXml and SaveToXml, in a child element.
template <class Section, class Part>
TSettingKey<Section> ElementKey(std::string Name, Part Section::*Member)
{
  TSettingKey<Section> key;
  key.Name = std::move(Name);
  key.Form = TSettingForm::Element;
  const std::string name = key.Name;
  key.Load = [=](Section& Object, const pugi::xml_node& Node) { (Object.*Member).LoadFromXml(Node.child(name.c_str())); };
  key.Save = [=](const Section& Object, pugi::xml_node Node) {
    (Object.*Member).SaveToXml(Node.append_child(name.c_str()));
  };
  if constexpr (requires { Part::Keys(); })
    key.Describe = [Member](const Section& Object, const std::string& Prefix, TSettingKeyInfos& Out) {
      DescribeSettingKeys(Part::Keys(), Object.*Member, Prefix, Out);
    };
  return key;
}

// Keys of the section itself kept together in a child element.
template <class Section>
TSettingKey<Section> GroupKey(std::string Name, TSettingKeys<Section> Keys)
{
  TSettingKey<Section> key;
  key.Name = std::move(Name);
  key.Form = TSettingForm::Element;
  const std::string name = key.Name;
  key.Load = [=](Section& Object, const pugi::xml_node& Node) { LoadSettingKeys(Keys, Object, Node.child(name.c_str())); };
  key.Save = [=](const Section& Object, pugi::xml_node Node) {
    SaveSettingKeys(Keys, Object, Node.append_child(name.c_str()));
  };
  key.Describe = [=](const Section& Object, const std::string& Prefix, TSettingKeyInfos& Out) {
    DescribeSettingKeys(Keys, Object, Prefix, Out);
  };
  return key;
}

// A value of a form of its own; Load and Save get the section's element.
template <class Section>
TSettingKey<Section> CustomKey(std::string Name, std::function<void(Section&, const pugi::xml_node&)> Load,
                               std::function<void(const Section&, pugi::xml_node)> Save)
{
  TSettingKey<Section> key;
  key.Name = std::move(Name);
  key.Form = TSettingForm::Custom;
  key.Load = std::move(Load);
  key.Save = std::move(Save);
  return key;
}
