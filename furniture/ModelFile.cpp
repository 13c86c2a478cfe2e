/*
 * Converts furniture models between files and memory, in a binary XBS form and an XML form, and
 * pulls single fittings, fragments, cabinets and thumbnails out of them. A binary stream holds a
 * four-byte magic, a header document and then the body, and loading follows the order in which
 * saving wrote them. Several static loaders peek at the magic without consuming it, hand other
 * streams to the XML readers, and otherwise fill a temporary file object whose nodes supply the
 * result. Saving to a file gathers all bytes in memory before the target is touched. Fittings
 * loaded from either form go through TFastenerIDSettler before they are handed out.
 */
#include "furniture/ModelFile.h"

#include "kernel3d/ClassRegistry3D.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/Designer3D.h"
#include "persistence/GeometryStore.h"
#include "furniture/ImportedMesh.h"
#include "persistence/Library.h"
#include "persistence/ReplaceFile.h"
#include "persistence/Stream.h"
#include "persistence/ZlibStream.h"
#include "settings/SettingsValues.h"

#include <QImage>
#include <QPainter>

#include <cstring>

namespace {

// Reads four bytes and puts the position back; false when fewer are left.
bool PeekMagic(TStream& Stream, uint32_t& Magic)
{
  const int64_t pos = Stream.GetPosition();
  uint8_t b[4];
  const int64_t n = Stream.Read(b, 4);
  // Restored before the length is tested, so even a stream with under four bytes left stays where
  // it was and another reader can start from the same place.
  Stream.SetPosition(pos);
  if (n != 4) {
    return false;
  }
  Magic = GetLE<uint32_t>(b);
  return true;
}

std::unique_ptr<TStream> OpenForReading(const std::string& FileName)
{
  return GetLibManager().OpenFileStream(FileName, fmOpenRead);
}

// A plain path is written beside itself and renamed over the old file; a file inside
// a library goes through the library, which replaces its entries the same way.
void WriteWhole(const std::string& FileName, const TMemoryStream& Bytes)
{
  const std::vector<uint8_t>& data = Bytes.Bytes();
  // An empty library part means a plain path on disk.
  if (ExtractLibFileName(FileName).empty()) {
    const int error = WriteFileReplacing(FileName, [&](std::FILE* file) {
      // Empty data count as written without calling fwrite, since the vector's pointer may then be
      // null.
      return data.empty() || std::fwrite(data.data(), 1, data.size(), file) == data.size();
    });
    if (error != 0) {
      throw EFCreateError("Cannot create file \"" + FileName + "\". " + std::strerror(error));
    }
    return;
  }
  std::unique_ptr<TStream> stream = GetLibManager().OpenFileStream(FileName, fmCreate);
  stream->WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
}

bool DecodePng(const std::vector<uint8_t>& Data, QImage& Bitmap)
{
  QImage image;
  if (!image.loadFromData(Data.data(), static_cast<int>(Data.size()), "PNG")) {
    return false;
  }
  // Assigned only after decoding succeeds, so on failure the caller's picture is unchanged.
  Bitmap = image;
  return true;
}

std::unique_ptr<TFastener> FastenerOfItem(TXBSNode* Item, TDesigner3D* DS)
{
  auto fastener = TObject3D::Create<TFastener>(DS);
  fastener->SetName(Item->ReadString("Name"));
  fastener->LoadFurnitureXBS(Item, true);
  // A settler of its own serves this one fitting; fittings read as part of a whole document share
  // one through AfterLoadObj instead.
  TFastenerIDSettler(DS).Settle(fastener.get());
  return fastener;
}

// The version a document keeps under Name, 0 when it keeps none. A value that is no
// number is damaged data like any other, so it fails as a read error.
// The version found is kept as a plain number, so that the file saved again reads as
// this one did (a node without a value, which reads as 0, would be written as one
// whose value is missing, a read error).
int32_t StoredVersion(TXBSNode& Doc, std::string_view Name)
{
  int32_t version = 0;
  try {
    version = Doc.ReadInteger(Name);
  } catch (const EVariantError& e) {
    throw EReadError("Invalid model file version \"" + std::string(Name) + "\": " + e.Message());
  }
  // Only an existing node of another type is rewritten. An absent one is not created, and integer
  // and byte values stay as they were stored.
  if (const TXBSNode* node = Doc.FindNode(Name); node && node->Value().VarType() != varInteger &&
                                                  node->Value().VarType() != varByte)
    Doc.OverwriteInteger(Name, version);
  return version;
}

TXBSNode* FirstFurnitureItem(TXBS3DFile& File)
{
  // Further entries are ignored; an empty list gives nullptr, which callers must test.
  TXBSNode* list = File.FurnListNode();
  return list->Count() > 0 ? list->GetNode(0) : nullptr;
}

} // namespace

// TXBS3DFile

TXBS3DFile::TXBS3DFile(TDesigner3D* ADS) : TXBS3D(ADS), FHeader(std::make_unique<TXBS3D>(ADS, "Header"))
{
  // The number must be set first, because WriteVersion stamps the current version into both the
  // header and the body.
  SetVersion(ModelFileVersion);
  WriteVersion();
}

// The header goes first, then the body with the base.
TXBS3DFile::~TXBS3DFile() { FHeader.reset(); }

void TXBS3DFile::AfterLoadObj(TObject3D* Obj, TXBSNode* Node)
{
  TXBS3D::AfterLoadObj(Obj, Node);
  if (!Obj->Is<TFastener>()) {
    return;
  }
  // Created at the first fitting and kept for the rest of the load, so all fittings of one
  // document are settled together. LoadFromStream drops it, which keeps one document's state out
  // of the next.
  if (!FIDSettler) {
    FIDSettler = std::make_unique<TFastenerIDSettler>(DS());
  }
  FIDSettler->Settle(static_cast<TFastener*>(Obj));
}

void TXBS3DFile::WriteVersion()
{
  // Zero is what StoredVersion gives for a document without a version, so such a document is
  // stamped with the current one. The same number goes to "Version" in the header and
  // "VersionMinor" in the body, the two places LoadFromStream reads.
  if (Version() == 0) {
    SetVersion(ModelFileVersion);
  }
  FHeader->SetVersion(Version());
  FHeader->OverwriteInteger("Version", Version());
  OverwriteInteger("VersionMajor", ModelFileVersionMajor);
  OverwriteInteger("VersionMinor", Version());
}

void TXBS3DFile::WriteHeader()
{
  SetCompress(true);
  SetName("Document");
  WriteVersion();
  ThumbnailNode();
  ArticleNode();
  EstimateNode();
  FurnListNode();
  ModelNode();
}

TXBSNode* TXBS3DFile::CameraNode(bool Create) { return Create ? FindOrCreate("Camera") : FindNode("Camera"); }

TXBSNode* TXBS3DFile::ViewNode(bool Create) { return Create ? FindOrCreate("View") : FindNode("View"); }

void TXBS3DFile::SaveToStream(TStream& Stream) const
{
  const uint8_t magic[4] = {'J', 'Q', '8', '5'};
  Stream.WriteBuffer(magic, 4);
  // The header stays uncompressed and precedes the body, so a header-only load can stop before
  // reaching the body.
  FHeader->SetCompress(false);
  FHeader->SaveToStream(Stream);
  TXBS3D::SaveToStream(Stream);
}

void TXBS3DFile::LoadFromStream(TStream& Stream)
{
  uint8_t b[4] = {};
  const int64_t n = Stream.Read(b, 4);
  const uint32_t magic = GetLE<uint32_t>(b);
  // The buffer starts zeroed, so a short read still gives a defined number, and the length test
  // rejects it. The second accepted magic marks a stream whose body follows directly, with no
  // header document.
  if (n != 4 || (magic != ModelFileHeader && magic != ModelFileHeaderNoHeader)) {
    throw EReadError("Invalid XBS file header");
  }
  FFileHeader = magic;
  FIDSettler.reset();
  if (magic == ModelFileHeader) {
    FHeader->LoadFromStream(Stream);
    // Set before the body is read, so the body loads under the header's version. Once it is
    // loaded, its own "VersionMinor" takes over, and that gives 0 if the body keeps none.
    SetVersion(StoredVersion(*FHeader, "Version"));
  }
  // For a stream without a header document this returns right after the magic, leaving the header
  // as it was before the load.
  if (FLoadHeaderOnly) {
    return;
  }
  TXBS3D::LoadFromStream(Stream);
  SetVersion(StoredVersion(*this, "VersionMinor"));
}

void TXBS3DFile::SaveToFile(const std::string& AFileName) const
{
  // Made whole first, so a failure while saving never touches the file.
  TMemoryStream bytes;
  SaveToStream(bytes);
  WriteWhole(AFileName, bytes);
}

void TXBS3DFile::LoadFromFile(const std::string& AFileName)
{
  std::unique_ptr<TStream> stream = OpenForReading(AFileName);
  LoadFromStream(*stream);
}

bool TXBS3DFile::CheckHeader(TStream& Stream)
{
  uint32_t magic;
  // The peek comes first in the condition, so the magic is never compared when it could not be
  // read.
  return PeekMagic(Stream, magic) && magic == ModelFileHeader;
}

bool TXBS3DFile::CheckAnyHeader(TStream& Stream)
{
  uint32_t magic;
  return PeekMagic(Stream, magic) && (magic == ModelFileHeader || magic == ModelFileHeaderNoHeader);
}

std::string TXBS3DFile::GetFastenerName(const std::string& FileName)
{
  TXBS3DFile file(nullptr);
  // Skips the body, so no designer is needed. There is no XML fallback here: a file with neither
  // magic raises EReadError.
  file.SetLoadHeaderOnly(true);
  file.LoadFromFile(FileName);
  TXBSNode* article = file.ArticleNode();
  return article->ReadString("Name") + '\r' + article->ReadString("Code");
}

std::unique_ptr<TFastener> TXBS3DFile::LoadFastener(const std::string& FileName, TDesigner3D* DS)
{
  std::unique_ptr<TStream> stream = OpenForReading(FileName);
  if (!CheckHeader(*stream)) {
    return LoadFastenerXml(*stream, DS);
  }
  TXBS3DFile file(DS);
  file.LoadFromStream(*stream);
  TXBSNode* item = FirstFurnitureItem(file);
  if (!item) {
    throw E3DError("Furniture not found");
  }
  return FastenerOfItem(item, DS);
}

std::unique_ptr<TObject3D> TXBS3DFile::LoadFastenerOrFragement(TStream& Stream, TDesigner3D* DS, TFurnArticle* Article)
{
  if (!CheckHeader(Stream)) {
    // On this path Article is not filled and keeps what the caller passed.
    return LoadFastenerXml(Stream, DS);
  }
  TXBS3DFile file(DS);
  file.SetLayerReplacementClass(&TFurnBlock::ClassInfo);
  file.LoadFromStream(Stream);
  Article->LoadFromXBS(file.ArticleNode());

  TXBSNode* item = FirstFurnitureItem(file);
  // A fitting is returned only if the article asks for one and the list has an entry. Otherwise,
  // even for a furniture article with an empty list, the whole model becomes a block.
  if ((Article->Furniture || Article->FileType == fftFurniture) && item) {
    return FastenerOfItem(item, DS);
  }
  auto block = TObject3D::Create<TFurnBlock>(DS);
  block->SetFragment(Article->FileType == fftFragment);
  block->SetSymmetrize(Article->AllowSymmetry);
  // Parameters go in before AdjustRailsLimits, which reads the elastic offsets from them.
  if (TXBSNode* params = file.ModelParNode()->FindNode("Params")) {
    block->SetParams(params);
  }
  file.LoadList(file.ModelNode(), block.get());
  // Must precede AdjustRailsLimits: top-level limits survive only for datum modes from
  // fdmParallelFaces on, and the survivors are what that call searches.
  RemoveAuxObjects(block.get(), Article->DatumMode < fdmParallelFaces);
  AdjustRailsLimits(block.get());
  block->SetName(Article->NameWithCode());
  block->SetDatumMode(Article->DatumMode);
  block->SetVirdoType(VirdoAnimTypeOfFastType(Article->VirdoType));
  block->SetFurnType(Article->FurnType);
  return block;
}

std::unique_ptr<TObject3D> TXBS3DFile::LoadFastenerOrFragement(TStream& Stream, TDesigner3D* DS)
{
  // The article is only scratch space here; callers who need its data use the overload that takes
  // one.
  auto article = TObject3D::CreateTemp<TFurnArticle>(DS);
  return LoadFastenerOrFragement(Stream, DS, article.get());
}

std::unique_ptr<TObject3D> TXBS3DFile::LoadFastenerOrFragement(const std::string& FileName, TDesigner3D* DS)
{
  std::unique_ptr<TStream> stream = OpenForReading(FileName);
  return LoadFastenerOrFragement(*stream, DS);
}

std::unique_ptr<TObject3D> TXBS3DFile::LoadFastenerOrFragement(const std::string& FileName, TDesigner3D* DS,
                                                               TFurnArticle* Article)
{
  std::unique_ptr<TStream> stream = OpenForReading(FileName);
  return LoadFastenerOrFragement(*stream, DS, Article);
}

bool TXBS3DFile::LoadThumbnail(const std::string& AFileName, QImage& Bitmap)
{
  std::unique_ptr<TStream> stream = OpenForReading(AFileName);
  return LoadThumbnailStream(*stream, Bitmap);
}

bool TXBS3DFile::LoadThumbnailStream(TStream& Stream, QImage& Bitmap)
{
  if (!CheckAnyHeader(Stream)) {
    return LoadXmlThumbnail(Stream, Bitmap);
  }
  try {
    TXBS3DFile file(nullptr);
    file.SetLoadHeaderOnly(true);
    file.LoadFromStream(Stream);
    TXBSNode* thumb = file.Header()->FindNode("Thumbnail");
    // Smaller data are no picture: older writers left a few bytes of nothing here.
    if (!thumb || thumb->GetDataSize() <= 100) {
      return false;
    }
    return DecodePng(thumb->Data(), Bitmap);
  } catch (const EStreamError&) {
    // A damaged stream counts as having no picture, so callers get false instead of a stream
    // error.
    return false;
  }
}

std::unique_ptr<TXBSDoc> TXBS3DFile::LoadCabinet(TStream& Stream)
{
  TXBS3DFile file(nullptr);
  try {
    file.LoadFromStream(Stream);
  } catch (const EStreamError&) {
    return nullptr;
  }
  // A "Cabinet" directly under the root wins; the one under "ModelParams", "Params" is tried only
  // when that is missing. An unreadable stream and an absent node both give nullptr.
  TXBSNode* node = file.FindNode("Cabinet");
  if (!node) {
    if (TXBSNode* params = file.FindNode("ModelParams")) {
      if (TXBSNode* p = params->FindNode("Params")) {
        node = p->FindNode("Cabinet");
      }
    }
  }
  if (!node) {
    return nullptr;
  }
  // The node found belongs to the local file object, which dies on return, so its contents go into
  // a new document owned by the caller.
  auto result = std::make_unique<TXBSDoc>();
  result->NodeNew("Cabinet")->Assign(*node);
  return result;
}

void TXBS3DFile::AdjustRailsLimits(T3DObjectList* List)
{
  // Refits the parallel-face limits to the box of the list's other contents, less any elastic
  // offsets. The search runs from the end, so the last matching limits win. Without any, new ones
  // are made only if the list is itself a block in parallel-face mode; other lists are left
  // untouched.
  TModelLimits* limits = nullptr;
  for (int i = List->Count() - 1; i >= 0 && !limits; --i) {
    auto* l = dynamic_cast<TModelLimits*>((*List)[i]);
    if (l && l->DatumMode() == fdmParallelFaces) {
      limits = l;
    }
  }
  if (!limits) {
    auto* block = dynamic_cast<TFurnBlock*>(List);
    if (!block || block->DatumMode() != fdmParallelFaces) {
      return;
    }
    limits = TObject3D::CreateOwned<TModelLimits>(List);
  }
  List->Build();
  // Detached, the limits no longer widen the list's box.
  std::unique_ptr<TObject3D> detached = limits->Detach();
  limits->SetDatumMode(fdmBox);
  // Recomputes the box after the detachment; GMin and GMax read below depend on it.
  List->SizeChanged();
  TVector3d lo = List->GMin();
  TVector3d hi = List->GMax();
  if (List->GetHasParams()) {
    if (TXBSNode* elastic = List->GetParams()->FindNode("Elastic")) {
      // Offsets shrink the box inwards from both ends. With an extent of 0 to 600 on one axis,
      // OffsetMin 10 and OffsetMax 20 give lo 10, hi 580 and a limit size of 570.
      lo = lo + ReadVectorFromXBSChild(elastic, "OffsetMin");
      hi = hi - ReadVectorFromXBSChild(elastic, "OffsetMax");
    }
  }
  limits->SetThickness1(0);
  limits->SetThickness2(0);
  limits->SetPosition(lo);
  limits->SetLimitSize(hi - lo);
  limits->Build();
  // Gives the limits back to the list. Until this point the unique_ptr owns them, so an exception
  // in between frees them.
  detached.release()->SetOwner(List);
}

// TXml3DFile

pugi::xml_node TXml3DFile::RootChild(const char* Name)
{
  pugi::xml_node root = Root();
  pugi::xml_node child = root.child(Name);
  // Finds or creates, so repeated calls do not add a second child of the same name.
  return child ? child : root.append_child(Name);
}

void TXml3DFile::SaveToFile(const std::string& AFileName)
{
  TMemoryStream bytes;
  SaveToStream(bytes);
  WriteWhole(AFileName, bytes);
}

void TXml3DFile::LoadFromFile(const std::string& AFileName)
{
  std::unique_ptr<TStream> stream = OpenForReading(AFileName);
  LoadFromStream(*stream);
}

std::string TXml3DFile::GetXMLString(const std::string& AFileName)
{
  std::unique_ptr<TStream> stream = OpenForReading(AFileName);
  return TXml3D::GetXMLString(*stream);
}

void TXml3DFile::WriteHeader()
{
  SetCompress(true);
  pugi::xml_node root = Root();
  root.set_name("Document");
  // Reuses an existing element, so writing the header again updates the version numbers instead of
  // duplicating them.
  auto overwrite = [&](const char* name, int32_t value) {
    pugi::xml_node n = root.child(name);
    (n ? n : root.append_child(name)).text().set(value);
  };
  overwrite("VersionMajor", ModelFileVersionMajor);
  overwrite("VersionMinor", ModelFileVersion);
  ThumbnailNode();
  ArticleNode();
  EstimateNode();
  FurnListNode();
  ModelNode();
}

// Without Create, an absent camera gives an empty node and the document is unchanged.
pugi::xml_node TXml3DFile::CameraNode(bool Create) { return Create ? RootChild("Camera") : Root().child("Camera"); }

// The lights go into the active root of the designer passed in, which must not be null.
void TXml3DFile::LoadLights(TDesigner3D* DS) { LoadList(LightsNode().child("Objs"), DS->ActiveRoot()); }

// Routines

std::unique_ptr<TFastener> LoadFastenerXml(TStream& Stream, TDesigner3D* DS)
{
  TXml3DFile file(DS);
  file.LoadFromStream(Stream);
  pugi::xml_node item = file.FurnListNode().first_child();
  if (!item) {
    throw E3DError("Furniture not found");
  }
  auto fastener = TObject3D::Create<TFastener>(DS);
  // Named first, so that a read error names the fitting.
  fastener->SetName(item.child("Name").text().get());
  fastener->LoadFurniture(item, true);
  TFastenerIDSettler(DS).Settle(fastener.get());
  return fastener;
}

bool LoadXmlThumbnail(TStream& Stream, QImage& Bitmap)
{
  try {
    TXml3DFile file(nullptr);
    file.LoadFromStream(Stream);
    pugi::xml_node thumb = file.Root().child("Thumbnail");
    if (!thumb) {
      return false;
    }
    std::vector<uint8_t> png;
    // Missing, undecodable and non-PNG pictures all give false with Bitmap unchanged.
    return DecodeBase64(thumb.text().get(), png) && DecodePng(png, Bitmap);
  } catch (const EStreamError&) {
    return false;
  } catch (const EZLibError&) {
    return false;
  }
}

TFitRect ThumbnailFitRect(int W, int H, int w, int h)
{
  TFitRect r{};
  if (w <= 0 || h <= 0) {
    return r;
  }
  // The smaller scale wins, so the picture fits whole and keeps its proportions, enlarged if need
  // be. A 50 by 50 picture in a 200 by 100 frame has ratios 4 and 2, so the height fills 100, the
  // width becomes 50 * 100 / 50 = 100, and Left is 50. Products are taken in 64 bits so that large
  // sizes do not overflow.
  if (static_cast<double>(W) / w > static_cast<double>(H) / h) {
    r.Height = H;
    r.Width = static_cast<int>(static_cast<int64_t>(w) * H / h);
  } else {
    r.Width = W;
    r.Height = static_cast<int>(static_cast<int64_t>(h) * W / w);
  }
  r.Left = (W - r.Width) / 2;
  r.Top = (H - r.Height) / 2;
  return r;
}

bool LoadThumbnailFit(const std::string& FileName, QImage& Bitmap)
{
  QImage thumb;
  // The result is not needed: after a failed load thumb is still null, which is tested below.
  TXBS3DFile::LoadThumbnail(FileName, thumb);
  // With no canvas to draw on, Bitmap becomes the thumbnail at its own size, or null if there is
  // none. False reports this case, not a failed load; with a canvas the result is true even when
  // nothing was drawn.
  if (Bitmap.isNull() || Bitmap.width() == 0 || Bitmap.height() == 0) {
    Bitmap = thumb;
    return false;
  }
  if (thumb.isNull()) {
    return true;
  }
  const TFitRect r = ThumbnailFitRect(Bitmap.width(), Bitmap.height(), thumb.width(), thumb.height());
  QPainter painter(&Bitmap);
  painter.drawImage(QRect(r.Left, r.Top, r.Width, r.Height), thumb);
  return true;
}

void RemoveAuxObjects(T3DObjectList* List, bool TopLevelLimits)
{
  // Runs backwards so that freeing an object does not shift the entries still to be visited.
  for (int i = List->Count() - 1; i >= 0; --i) {
    TObject3D* obj = (*List)[i];
    if (obj->Is<TAuxLine3D>() || (TopLevelLimits && obj->Is<TModelLimits>())) {
      obj->Free();
    } else if (obj->IsList()) {
      // Nested lists pass false, so limits inside them are kept while auxiliary lines are removed
      // at every depth.
      RemoveAuxObjects(obj->AsList(), false);
    }
  }
}

TVirdoAnimType VirdoAnimTypeOfFastType(TVirdoFastType T)
{
  switch (T) {
  case sftCustom:
    return satCustom;
  case sftHandle:
    return satFurnHandle;
  case sftLeg:
    return satFurnSupport;
  default:
    return satNone;
  }
}
