// The XML counterpart of the object-tree documents: each object element names its class
// by its registered tag under "Type", holds the object's own values and, for a list, its
// children under "Objs". Saved as plain UTF-8 text, or compressed: the magic "JQ80"
// followed by the text as a zlib stream. Readers accept both forms.
#pragma once

#include "kernel3d/Object3D.h"
#include "persistence/Stream.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>

class T3DObjectList;
class TList3D;

class TXml3D {
public:
  static constexpr char CompressedMagic[4] = {'J', 'Q', '8', '0'};
  // The root element of a document made without a name.
  static constexpr const char* DefaultRootName = "Document";

  explicit TXml3D(TDesigner3D* ADS);
  TXml3D(TDesigner3D* ADS, std::string_view RootName);
  TXml3D(const TXml3D&) = delete;
  TXml3D& operator=(const TXml3D&) = delete;
  virtual ~TXml3D();

  // Whole files: the model file fills them in.
  virtual void SaveToFile(const std::string& /*AFileName*/) {}
  virtual void LoadFromFile(const std::string& /*AFileName*/) {}

  void SaveToStream(TStream& Stream);
  // Damaged compressed data raises EZDecompressionError, a malformed text EReadError.
  void LoadFromStream(TStream& Stream);
  // The text of a stream in either form, without the byte-order mark.
  static std::string GetXMLString(TStream& Stream);

  pugi::xml_document& Doc() { return *FDoc; }
  pugi::xml_node GetRoot();
  pugi::xml_node Root() { return GetRoot(); }
  pugi::xml_node GetModelNode() { return ChildOfRoot("Model"); }
  pugi::xml_node ModelNode() { return GetModelNode(); }
  pugi::xml_node GetFurnNode() { return ChildOfRoot("FurnList"); }
  pugi::xml_node FurnNode() { return GetFurnNode(); }

  void SaveObj(TObject3D* Obj, pugi::xml_node Node);
  void SaveList(const T3DObjectList* List, pugi::xml_node Parent);
  void SaveList(const TList3D* List, pugi::xml_node Parent);
  // With an owner the object belongs to it; without, the caller owns the result.
  // The readers take no element deeper than the XBS documents allow (XBSMaxDepth levels,
  // the root element at level 1): an object there raises EReadError.
  TObject3D* LoadObj(pugi::xml_node Node, T3DObjectList* Owner);
  TObject3D* LoadToObj(pugi::xml_node Node, TObject3D* Obj);
  void LoadList(pugi::xml_node Parent, T3DObjectList* List);
  // Every element becomes a detached object appended to List; the caller owns them.
  void LoadList(pugi::xml_node Parent, TList3D* List);

  TDesigner3D* DS() const { return FDS; }
  bool Compress() const { return FCompress; }
  void SetCompress(bool Value) { FCompress = Value; }
  bool RestoreID() const { return FRestoreID; }
  void SetRestoreID(bool Value) { FRestoreID = Value; }

private:
  pugi::xml_node ChildOfRoot(const char* Name);
  void Parse(std::string_view Text);
  // The level of an object's element, checked against the limit.
  int ObjectLevel(pugi::xml_node Node) const;

  // The level of the element whose children are being read; 0 outside a reading.
  int FListLevel = 0;

  TDesigner3D* FDS;
  std::unique_ptr<pugi::xml_document> FDoc;
  bool FRestoreID = false;
  bool FCompress = false;
};
