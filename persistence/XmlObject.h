// XML persistence for objects with stored properties (PropertyTable.h): one child element
// per property, named like it, with the value as its text. TXmlObjList<T> holds such
// objects and loads or saves the whole list as one file.
//
// Values by kind: integers in decimal; Booleans "true"/"false" (read by the first
// letter: 0 F N false, 1 T Y true); enumerations by identifier (an identifier the type
// does not declare is ignored); date-times "YYYY-MM-DD" for a whole day, else
// "YYYY-MM-DDTHH:MM:SS.mmmZ"; floats with at most 8 significant digits and "." (","
// accepted on reading); texts as they are; nested TXmlObject objects as their own child
// elements. Other objects, sets and lists get an empty element and are not read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "persistence/PropertyTable.h"

// "Cannot convert value to bool", "... to float", "... to integer", "... to date".
KD_DECLARE_EXCEPTION(EXmlConvertError, Exception);

class TXmlObject : public TPersistentObject {
  KD_PERSISTENT(TXmlObject, TPersistentObject);

public:
  TXmlObject() = default;

  // Writes every stored property into the child element of its name, made when
  // missing (saving twice into one node leaves one element per property).
  virtual void SaveTo(pugi::xml_node Node) const;
  // SetDefaults, then reads the properties whose elements are present; a nested
  // TXmlObject without its element gets its own SetDefaults.
  virtual void LoadFrom(pugi::xml_node Node);
  // Through a temporary document: every property whose name both classes have.
  virtual void Assign(const TXmlObject& Source);
  virtual void SetDefaults() {}

  // A new instance of the same class, then Assign(*this).
  std::unique_ptr<TXmlObject> Clone() const;
};

// The element names of a list's file: AXmlRoot names the root, AXmlItem each item.
class TXmlNameAttribute {
public:
  explicit TXmlNameAttribute(std::string AName) : FName(std::move(AName)) {}
  const std::string& Name() const { return FName; }

private:
  std::string FName;
};

class AXmlRoot : public TXmlNameAttribute {
public:
  using TXmlNameAttribute::TXmlNameAttribute;
};

class AXmlItem : public TXmlNameAttribute {
public:
  using TXmlNameAttribute::TXmlNameAttribute;
};

// Gives a list class its element names:
//   class TPresetList : public TXmlObjList<TPreset> {
//     KD_XML_ROOT("Presets");
//     KD_XML_ITEM("Preset");
//   };
#define KD_XML_ROOT(Name)                                                         \
public:                                                                           \
  const AXmlRoot* XmlRoot() const override                                        \
  {                                                                               \
    static const AXmlRoot attribute(Name);                                        \
    return &attribute;                                                            \
  }                                                                               \
                                                                                  \
private:                                                                          \
  static_assert(true, "")
#define KD_XML_ITEM(Name)                                                         \
public:                                                                           \
  const AXmlItem* XmlItem() const override                                        \
  {                                                                               \
    static const AXmlItem attribute(Name);                                        \
    return &attribute;                                                            \
  }                                                                               \
                                                                                  \
private:                                                                          \
  static_assert(true, "")

// The file side of the lists, independent of the item class.
namespace xml_object_detail {
void SaveDocument(const pugi::xml_document& Doc, const std::string& FileName);
void LoadDocument(pugi::xml_document& Doc, const std::string& FileName);
} // namespace xml_object_detail

// An owning list of T (a TXmlObject class with a parameterless constructor).
template <class T>
class TXmlObjList {
  static_assert(std::is_base_of_v<TXmlObject, T> && std::is_default_constructible_v<T>,
                "TXmlObjList needs a TXmlObject class with a parameterless constructor");

public:
  TXmlObjList() = default;
  virtual ~TXmlObjList() = default;
  TXmlObjList(const TXmlObjList&) = delete;
  TXmlObjList& operator=(const TXmlObjList&) = delete;

  virtual const AXmlRoot* XmlRoot() const { return nullptr; }
  virtual const AXmlItem* XmlItem() const { return nullptr; }

  // One new element per item, named by AXmlItem ("Item" without it).
  virtual void SaveTo(pugi::xml_node Node) const
  {
    const std::string item = XmlItem() ? XmlItem()->Name() : "Item";
    for (const auto& i : FItems)
      i->SaveTo(Node.append_child(item.c_str()));
  }
  // One item per child element, whatever its name.
  virtual void LoadFrom(pugi::xml_node Node)
  {
    FItems.clear();
    if (!Node)
      return;
    for (pugi::xml_node c = Node.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element) {
        auto item = std::make_unique<T>();
        item->LoadFrom(c);
        FItems.push_back(std::move(item));
      }
  }
  // A document whose root is named by AXmlRoot ("List" without it), indented.
  virtual void SaveToFile(const std::string& FileName) const
  {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(XmlRoot() ? XmlRoot()->Name().c_str() : "List");
    SaveTo(root);
    xml_object_detail::SaveDocument(doc, FileName);
  }
  virtual void LoadFromFile(const std::string& FileName)
  {
    pugi::xml_document doc;
    xml_object_detail::LoadDocument(doc, FileName);
    LoadFrom(doc.document_element());
  }
  void Assign(const TXmlObjList& Source)
  {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("List");
    Source.SaveTo(root);
    LoadFrom(root);
  }

  size_t Count() const { return FItems.size(); }
  T& operator[](size_t I) { return *FItems[I]; }
  const T& operator[](size_t I) const { return *FItems[I]; }
  T& Add(std::unique_ptr<T> Item)
  {
    FItems.push_back(std::move(Item));
    return *FItems.back();
  }
  T& Add() { return Add(std::make_unique<T>()); }
  void Delete(size_t I) { FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(I)); }
  void Clear() { FItems.clear(); }
  auto begin() { return FItems.begin(); }
  auto end() { return FItems.end(); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

private:
  std::vector<std::unique_ptr<T>> FItems;
};

// The text forms of single values, for the serializer and its callers.
std::string XmlFloatToText(double Value);
double XmlTextToFloat(std::string_view Text);
bool XmlTextToBool(std::string_view Text);
std::string XmlDateTimeToText(double Value);
double XmlTextToDateTime(std::string_view Text);
