// Model files: a whole model, a fitting, a block or a fragment in one file. The binary
// form is the magic "JQ85", a small header document that can be read alone (version,
// thumbnail, article) and the compressed body document with the model tree and its
// side data; "JQSL" files have no header document. The XML form holds the same
// sections under one root "Document". File names may point into object libraries.
#pragma once

#include "kernel3d/XBS3D.h"
#include "kernel3d/Xml3D.h"
#include "furniture/FurnitureModel.h"
#include "platform/LittleEndian.h"

#include <cstdint>
#include <memory>
#include <string>

class QImage;
class TStream;

// The magics as read little-endian from the file's first four bytes.
inline constexpr uint32_t MagicOf(const char (&M)[5])
{
  return GetLE<uint32_t>(M);
}
inline constexpr uint32_t ModelFileHeader = MagicOf("JQ85");
inline constexpr uint32_t ModelFileHeaderNoHeader = MagicOf("JQSL");
inline constexpr int32_t ModelFileVersionMajor = 10;
inline constexpr int32_t ModelFileVersion = 13;

class TXBS3DFile : public TXBS3D {
public:
  explicit TXBS3DFile(TDesigner3D* ADS);
  ~TXBS3DFile() override;

  void SaveToStream(TStream& Stream) const override;
  // A magic other than "JQ85" or "JQSL": EReadError "Invalid XBS file header".
  void LoadFromStream(TStream& Stream) override;
  void SaveToFile(const std::string& AFileName) const override;
  void LoadFromFile(const std::string& AFileName) override;

  TXBS3D* Header() const { return FHeader.get(); }
  bool LoadHeaderOnly() const { return FLoadHeaderOnly; }
  void SetLoadHeaderOnly(bool Value) { FLoadHeaderOnly = Value; }
  uint32_t FileHeader() const { return FFileHeader; }
  void SetFileHeader(uint32_t Value) { FFileHeader = Value; }

  void WriteVersion();
  // Prepares the document for saving: compressed body named "Document", the versions,
  // and the fixed nodes of header and body.
  void WriteHeader();

  TXBSNode* ThumbnailNode() { return FHeader->FindOrCreate("Thumbnail"); }
  TXBSNode* ArticleNode() { return FHeader->FindOrCreate("Article"); }
  TXBSNode* EstimateNode() { return FindOrCreate("Estimate"); }
  TXBSNode* FurnListNode() { return FindOrCreate("FurnList"); }
  TXBSNode* ModelParNode() { return FindOrCreate("ModelParams"); }
  TXBSNode* UndoNode() { return FindOrCreate("Undo"); }
  TXBSNode* LightsNode() { return FindOrCreate("Lights"); }
  TXBSNode* MaterialsNode() { return FindOrCreate("Materials"); }
  TXBSNode* CameraNode(bool Create);
  TXBSNode* ViewNode(bool Create);

  // The next four bytes are "JQ85" (CheckHeader) or either magic (CheckAnyHeader);
  // the position is restored.
  static bool CheckHeader(TStream& Stream);
  static bool CheckAnyHeader(TStream& Stream);
  // The article's name, a carriage return and its code, from the header alone.
  static std::string GetFastenerName(const std::string& FileName);
  static std::unique_ptr<TFastener> LoadFastener(const std::string& FileName, TDesigner3D* DS);
  // A fitting, or a block of the file's model; the caller owns the result.
  static std::unique_ptr<TObject3D> LoadFastenerOrFragement(TStream& Stream, TDesigner3D* DS, TFurnArticle* Article);
  static std::unique_ptr<TObject3D> LoadFastenerOrFragement(TStream& Stream, TDesigner3D* DS);
  static std::unique_ptr<TObject3D> LoadFastenerOrFragement(const std::string& FileName, TDesigner3D* DS);
  static std::unique_ptr<TObject3D> LoadFastenerOrFragement(const std::string& FileName, TDesigner3D* DS,
                                                            TFurnArticle* Article);
  // False for a file without a usable thumbnail or with damaged data.
  static bool LoadThumbnail(const std::string& AFileName, QImage& Bitmap);
  static bool LoadThumbnailStream(TStream& Stream, QImage& Bitmap);
  // The cabinet parameters under a root child "Cabinet"; null when none or damaged.
  static std::unique_ptr<TXBSDoc> LoadCabinet(TStream& Stream);
  // Fits the list's parallel-faces limits object to the list's box.
  static void AdjustRailsLimits(T3DObjectList* List);

  // A loaded fitting whose identity a different design of the model holds gets a free one.
  void AfterLoadObj(TObject3D* Obj, TXBSNode* Node) override;

private:
  std::unique_ptr<TXBS3D> FHeader;
  std::unique_ptr<TFastenerIDSettler> FIDSettler;
  bool FLoadHeaderOnly = false;
  uint32_t FFileHeader = ModelFileHeader;
};

// The XML model file.
class TXml3DFile : public TXml3D {
public:
  explicit TXml3DFile(TDesigner3D* ADS) : TXml3D(ADS) {}

  void SaveToFile(const std::string& AFileName) override;
  void LoadFromFile(const std::string& AFileName) override;
  // The XML text of a file in either form.
  static std::string GetXMLString(const std::string& AFileName);

  void WriteHeader();
  pugi::xml_node ThumbnailNode() { return RootChild("Thumbnail"); }
  pugi::xml_node ArticleNode() { return RootChild("Article"); }
  pugi::xml_node EstimateNode() { return RootChild("Estimate"); }
  pugi::xml_node FurnListNode() { return RootChild("FurnList"); }
  pugi::xml_node ModelNode() { return RootChild("Model"); }
  pugi::xml_node UndoNode() { return RootChild("Undo"); }
  pugi::xml_node LightsNode() { return RootChild("Lights"); }
  pugi::xml_node CameraNode(bool Create);
  // The lights under "Lights"/"Objs" into the designer's active root.
  void LoadLights(TDesigner3D* DS);

private:
  pugi::xml_node RootChild(const char* Name);
};

std::unique_ptr<TFastener> LoadFastenerXml(TStream& Stream, TDesigner3D* DS);
bool LoadXmlThumbnail(TStream& Stream, QImage& Bitmap);
// The thumbnail fitted into Bitmap, aspect kept and centred (True); an empty Bitmap
// just receives it (False).
bool LoadThumbnailFit(const std::string& FileName, QImage& Bitmap);
void RemoveAuxObjects(T3DObjectList* List, bool TopLevelLimits);
TVirdoAnimType VirdoAnimTypeOfFastType(TVirdoFastType T);
// The thumbnail's place inside a target of W x H.
struct TFitRect {
  int Left, Top, Width, Height;
};
TFitRect ThumbnailFitRect(int W, int H, int w, int h);

