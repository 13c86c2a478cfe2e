// The groove and edging presets of "CutEdge.xml", which the settings object owns:
// named groove profiles (TCutParams) and named edging profiles (TEdgingParams, each
// with a groove of its own), kept in one file with root "CutEdge":
//   CutEdge > Cuts > Cut (CutType, Name, Sign, Depth, Width, Offset, Offset2, Angle,
//   Radius, Fragment) and CutEdge > Edges > Edge (Name, Fragment, Cut).
// The values are element texts of the XML objects (XmlObject.h); a reader matches the
// elements of a preset by name, so elements it does not know are passed over.
#pragma once

#include "persistence/XmlObject.h"
#include "platform/Exception.h"

#include <pugixml.hpp>

#include <string>

enum TCutType {
  ctNone,
  ctQuarter,
  ctRectangle,
  ctButtEnd,
  ctFlatFaceA,
  ctFlatFaceLA,
  ctFlatFaceLL,
  ctRounding,
  ctFreeForm,
  ctPocket,
  ctFreeFormDepth
};
KD_ENUM_INFO(TCutType, ctNone, ctQuarter, ctRectangle, ctButtEnd, ctFlatFaceA, ctFlatFaceLA, ctFlatFaceLL, ctRounding,
             ctFreeForm, ctPocket, ctFreeFormDepth);

// A groove preset. A new one is ctNone with empty texts and zeros; elements missing
// from a stored preset leave those values.
class TCutParams : public TXmlObject {
  KD_PERSISTENT(TCutParams, TXmlObject);

public:
  TCutParams() = default;

  static void DescribeProperties(TPropertyTableBuilder<TCutParams>& t);

  TCutType CutType() const { return FCutType; }
  void SetCutType(TCutType Value) { FCutType = Value; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  const std::string& Sign() const { return FSign; }
  void SetSign(const std::string& Value) { FSign = Value; }
  double Depth() const { return FDepth; }
  void SetDepth(double Value) { FDepth = Value; }
  double Width() const { return FWidth; }
  void SetWidth(double Value) { FWidth = Value; }
  double Offset() const { return FOffset; }
  void SetOffset(double Value) { FOffset = Value; }
  double Offset2() const { return FOffset2; }
  void SetOffset2(double Value) { FOffset2 = Value; }
  double Angle() const { return FAngle; }
  void SetAngle(double Value) { FAngle = Value; }
  double Radius() const { return FRadius; }
  void SetRadius(double Value) { FRadius = Value; }
  // The file name of the 2D fragment of a free-form profile, as stored.
  const std::string& Fragment() const { return FFragment; }
  void SetFragment(const std::string& Value) { FFragment = Value; }

  // The fragment as a name of a local file to open: empty when there is none, and
  // when the stored name is written as a URL (see LocalFragmentFile).
  std::string FragmentFile() const { return LocalFragmentFile(FFragment); }
  // Name itself when it names a local file. Empty for an empty name and for a name
  // with a URL scheme ("http://...", "file:...", "qrc:...") or a Qt resource path
  // (":/..."): a presets file is shared between machines, and a fragment named in it
  // must never make the program fetch or open anything but a file on this one.
  static std::string LocalFragmentFile(const std::string& Name);

private:
  TCutType FCutType = ctNone;
  std::string FName;
  std::string FSign;
  double FDepth = 0;
  double FWidth = 0;
  double FOffset = 0;
  double FOffset2 = 0;
  double FAngle = 0;
  double FRadius = 0;
  std::string FFragment;
};

// An edging preset: a name, its fragment and a groove of its own (owned, stored as the
// nested element "Cut").
class TEdgingParams : public TXmlObject {
  KD_PERSISTENT(TEdgingParams, TXmlObject);

public:
  TEdgingParams() = default;

  static void DescribeProperties(TPropertyTableBuilder<TEdgingParams>& t);

  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  const std::string& Fragment() const { return FFragment; }
  void SetFragment(const std::string& Value) { FFragment = Value; }
  std::string FragmentFile() const { return TCutParams::LocalFragmentFile(FFragment); }
  TCutParams& Cut() { return FCut; }
  const TCutParams& Cut() const { return FCut; }

private:
  std::string FName;
  std::string FFragment;
  TCutParams FCut;
};

// The groove presets; own file root "CutList", one "Cut" per preset.
class TCutDocument : public TXmlObjList<TCutParams> {
  KD_XML_ROOT("CutList");
  KD_XML_ITEM("Cut");

public:
  // The first preset of exactly that name (letter case counts); nullptr when none.
  TCutParams* Find(const std::string& Name);
  // The first preset of exactly that sign; nullptr when none.
  TCutParams* FindBySign(const std::string& Sign);
};

// The edging presets; own file root "EdgingList", one "Edge" per preset.
class TEdgingDocument : public TXmlObjList<TEdgingParams> {
  KD_XML_ROOT("EdgingList");
  KD_XML_ITEM("Edge");
};

class TCutEdgeDocument : public TXmlObject {
  KD_PERSISTENT(TCutEdgeDocument, TXmlObject);

public:
  TCutEdgeDocument() = default;

  // A child "Cuts" holding the groove presets, then a child "Edges" holding the edgings.
  void SaveTo(pugi::xml_node Node) const override;
  // Both lists from the children "Cuts" and "Edges"; a missing child gives an empty list.
  void LoadFrom(pugi::xml_node Node) override;

  // Keeps FileName. A missing file is first created as an empty "CutEdge" document, then
  // the lists are loaded. Raises EReadError if the file is unreadable or a value fails to
  // convert (lists keep what came before the bad value), and EWriteError if the empty
  // file could not be created.
  void LoadFromFile(const std::string& FileName);
  // LoadFromFile of the remembered file.
  void ReOpen() { LoadFromFile(FFileName); }
  // Remembers FileName and writes the document, indented; EWriteError on failure (the
  // old file then stays as it was). A file whose last load failed is not written over
  // (EWriteError) until it loads again: the presets it holds were never read, and
  // saving the lists would put empty or partial ones in their place.
  void SaveToFile(const std::string& FileName);
  void SaveToFile() { SaveToFile(FFileName); }

  TEdgingDocument& Edges() { return FEdges; }
  const TEdgingDocument& Edges() const { return FEdges; }
  TCutDocument& Cuts() { return FCuts; }
  const TCutDocument& Cuts() const { return FCuts; }
  const std::string& FileName() const { return FFileName; }
  // Whether FileName is the file whose load failed, which SaveToFile refuses to write over.
  bool IsUnreadFile(const std::string& FileName) const;

private:

  TEdgingDocument FEdges;
  TCutDocument FCuts;
  std::string FFileName;
  // The file the last load failed on; empty after a load that succeeded.
  std::string FUnreadFile;
};
