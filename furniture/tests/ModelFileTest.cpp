/*
 * Checks the reading and writing of model files, mostly in memory streams, so most tests need no
 * disk. A binary file is a four-byte magic, an uncompressed header document with version,
 * thumbnail and article, and a compressed body with the model; an older magic has no header
 * document, and an XML form keeps everything in one tree. Tests fill a file object's nodes after
 * WriteHeader, save it, rewind or reopen the bytes and read them with another object or with the
 * static readers. Damaged input is built by changing saved bytes or single version values.
 */
#include "furniture/ModelFile.h"
#include "furniture/RegisterFurnitureClasses.h"

#include "furniture/ImportedMesh.h"

#include "kernel3d/ClassRegistry3D.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Layer3D.h"
#include "persistence/GeometryStore.h"
#include "kernel3d/Model3D.h"
#include "persistence/Stream.h"
#include "persistence/TempFile.h"
#include "persistence/XBSDoc.h"
#include "settings/SettingsValues.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Encodes a picture of one colour as PNG in memory. The braces in the return build the vector from
// the iterator range, since iterators cannot be taken as byte values.
std::vector<uint8_t> PngOf(int W, int H, QRgb Color)
{
  QImage image(W, H, QImage::Format_ARGB32);
  image.fill(Color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {bytes.begin(), bytes.end()};
}

class ModelFileTest : public ::testing::Test {
protected:
  // Runs before each test, so the registration has to bear being repeated within one process.
  // Loading objects from a file looks their classes up in this registry.
  void SetUp() override { RegisterFurnitureClasses(); }

  // A saved file with a thumbnail, an article and one box in the model.
  std::string SavedFile(const std::vector<uint8_t>& Png)
  {
    TXBS3DFile file(&DS);
    file.WriteHeader();
    file.ThumbnailNode()->SetData(Png.data(), Png.size());
    file.ArticleNode()->WriteString("Name", "Hinge");
    file.ArticleNode()->WriteString("Code", "123");
    TMemoryStream s;
    file.SaveToStream(s);
    // Returns the bytes and not the stream, so a test can open as many fresh streams on them as it
    // needs, or damage a copy.
    return s.AsByteString();
  }

  TDesigner3D DS{nullptr};
};

TEST_F(ModelFileTest, SavedFileHasMagicHeaderAndCompressedVersionedBody)
{
  const auto png = PngOf(8, 4, 0xFF00FF00);
  TMemoryStream s(SavedFile(png));
  ASSERT_GE(s.GetSize(), 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Memory()), 4), "JQ85");

  // Steps over the magic. The body is then loaded from wherever the header document ended, with no
  // seek in between, so reading the header must not consume a byte more than its own.
  s.SetPosition(4);
  TXBSDoc header;
  header.LoadFromStream(s);
  EXPECT_EQ(header.GetName(), "Header");
  EXPECT_FALSE(header.Compress());
  EXPECT_EQ(header.ReadInteger("Version"), 13);
  ASSERT_NE(header.FindNode("Thumbnail"), nullptr);
  EXPECT_EQ(header.FindNode("Thumbnail")->Data(), png);
  TXBSDoc body;
  body.LoadFromStream(s);
  EXPECT_TRUE(body.Compress());
  EXPECT_EQ(body.GetName(), "Document");
  // Asserted first, because the loop below takes the first five nodes by index. Further nodes may
  // follow them, but these five must come in this order.
  ASSERT_GE(body.Count(), 5);
  const char* order[] = {"VersionMajor", "VersionMinor", "Estimate", "FurnList", "Model"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(body.GetNode(i)->GetName(), order[i]);
  }
  EXPECT_EQ(body.ReadInteger("VersionMajor"), 10);
  EXPECT_EQ(body.ReadInteger("VersionMinor"), 13);
}

TEST_F(ModelFileTest, WriteVersionOverwritesWithoutDuplicates)
{
  TXBS3DFile file(&DS);
  // WriteHeader writes the version as well, so the nodes made here have to be overwritten and not
  // added a second time.
  file.WriteVersion();
  file.WriteHeader();
  int majors = 0;
  for (int i = 0; i < file.Count(); ++i) {
    majors += file.GetNode(i)->GetName() == "VersionMajor";
  }
  EXPECT_EQ(majors, 1);
}

TEST_F(ModelFileTest, RoundTripKeepsModelThumbnailAndArticle)
{
  TXBS3DFile file(&DS);
  file.WriteHeader();
  file.ArticleNode()->WriteString("Name", "Shelf");
  auto* limits = TObject3D::CreateOwned<TModelLimits>(DS.Model());
  limits->SetName("L");
  // Puts the objects into the model node. Loading goes the same two steps the other way:
  // LoadFromStream fills the nodes, and LoadList makes objects from them.
  file.SaveList(DS.Model(), file.ModelNode());
  TMemoryStream s;
  file.SaveToStream(s);
  s.SetPosition(0);

  // A second, empty designer, so the one object counted below can have come from nowhere but the
  // file.
  TDesigner3D other(nullptr);
  TXBS3DFile back(&other);
  back.LoadFromStream(s);
  EXPECT_EQ(back.FileHeader(), ModelFileHeader);
  EXPECT_EQ(back.Version(), 13);
  EXPECT_EQ(back.ArticleNode()->ReadString("Name"), "Shelf");
  back.LoadList(back.ModelNode(), other.Model());
  ASSERT_EQ(other.Model()->Count(), 1);
  EXPECT_TRUE((*other.Model())[0]->Is<TModelLimits>());
  EXPECT_EQ((*other.Model())[0]->Name(), "L");
}

TEST_F(ModelFileTest, HeaderOnlyLeavesBodyEmpty)
{
  TMemoryStream s(SavedFile(PngOf(2, 2, 0xFF0000FF)));
  TXBS3DFile file(nullptr);
  // Must be set before loading. The version and the article come from the header document, so both
  // can be read while the body, and with it the model, is left out.
  file.SetLoadHeaderOnly(true);
  file.LoadFromStream(s);
  EXPECT_EQ(file.Version(), 13);
  EXPECT_EQ(file.FindNode("Model"), nullptr);
  EXPECT_EQ(file.Header()->FindNode("Article")->ReadString("Code"), "123");
}

TEST_F(ModelFileTest, FileWithoutHeaderDocumentTakesVersionFromBody)
{
  TXBSDoc body("Document");
  body.WriteInteger("VersionMajor", 10);
  body.WriteInteger("VersionMinor", 11);
  TMemoryStream s;
  // With this magic the body follows at once, with no header document between. The version then
  // has to come from VersionMinor, here 11.
  s.WriteBuffer("JQSL", 4);
  body.SaveToStream(s);
  s.SetPosition(0);
  TXBS3DFile file(nullptr);
  file.LoadFromStream(s);
  EXPECT_EQ(file.FileHeader(), ModelFileHeaderNoHeader);
  EXPECT_EQ(file.Version(), 11);
}

struct TMagicCase {
  const char* Name;
  std::string Bytes;
  // Header is true for the current magic, and AnyHeader also for the one without a header
  // document. The XML forms count as neither.
  bool Header, AnyHeader;
  // Lets googletest print the case's name in messages instead of the raw bytes.
  friend void PrintTo(const TMagicCase& C, std::ostream* os) { *os << C.Name; }
};

class MagicTest : public ModelFileTest, public ::testing::WithParamInterface<TMagicCase> {};

TEST_P(MagicTest, ChecksRestorePositionAndLoadRejectsOthers)
{
  TMemoryStream s(GetParam().Bytes);
  EXPECT_EQ(TXBS3DFile::CheckHeader(s), GetParam().Header);
  EXPECT_EQ(TXBS3DFile::CheckAnyHeader(s), GetParam().AnyHeader);
  // Both checks read from the stream and have to put it back, so that a load can follow without a
  // seek.
  EXPECT_EQ(s.GetPosition(), 0);
  if (!GetParam().AnyHeader) {
    TXBS3DFile file(nullptr);
    // Caught by hand and not with EXPECT_THROW, because the text of the error is checked too. An
    // exception of another type leaves the block and fails the test.
    try {
      file.LoadFromStream(s);
      FAIL() << "no error";
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "Invalid XBS file header");
    }
  }
}

// "Short" and "Empty" hold fewer bytes than the magic: the checks must answer false instead of
// raising, while loading gives the same message as for a wrong magic.
INSTANTIATE_TEST_SUITE_P(Magics, MagicTest,
                         ::testing::Values(TMagicCase{"Current", "JQ85....", true, true},
                                           TMagicCase{"NoHeaderDocument", "JQSL....", false, true},
                                           TMagicCase{"CompressedXml", "JQ80....", false, false},
                                           TMagicCase{"PlainXml", "<?xml version", false, false},
                                           TMagicCase{"Short", "JQ8", false, false}, TMagicCase{"Empty", "", false, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ModelFileTest, ThumbnailOfBinaryFile)
{
  TMemoryStream s(SavedFile(PngOf(16, 8, 0xFFFF0000)));
  QImage image;
  ASSERT_TRUE(TXBS3DFile::LoadThumbnailStream(s, image));
  EXPECT_EQ(image.width(), 16);
  EXPECT_EQ(image.height(), 8);
  // PNG loses nothing, so the colour must come back exactly. The value is opaque red, with alpha
  // in the top byte.
  EXPECT_EQ(image.pixel(3, 3), 0xFFFF0000u);
}

TEST_F(ModelFileTest, ThumbnailOfHundredBytesOrLessIsMissing)
{
  std::vector<uint8_t> small = PngOf(1, 1, 0xFF000000);
  // Guards the test's own premise: if the encoder made a larger picture, the size limit would not
  // be reached and the result below would mean nothing.
  ASSERT_LE(small.size(), 100u);
  TMemoryStream s(SavedFile(small));
  QImage image;
  EXPECT_FALSE(TXBS3DFile::LoadThumbnailStream(s, image));
}

TEST_F(ModelFileTest, DamagedBinaryFileGivesNoThumbnailInsteadOfAnError)
{
  const std::string whole = SavedFile(PngOf(16, 8, 0xFFFF0000));
  std::string bytes = whole;
  // Keeps the file's magic but cuts the header document short. The reader has to answer false and
  // not let the read error out.
  bytes.resize(40);
  TMemoryStream s(bytes);
  QImage image;
  EXPECT_FALSE(TXBS3DFile::LoadThumbnailStream(s, image));
  std::string junk = whole;
  // The header document's own magic.
  junk[5] = '\x55';
  TMemoryStream s2(junk);
  EXPECT_FALSE(TXBS3DFile::LoadThumbnailStream(s2, image));
}

TEST_F(ModelFileTest, XmlModelFileRoundTripWithThumbnail)
{
  const auto png = PngOf(12, 6, 0xFF00FF00);
  TXml3DFile file(&DS);
  file.WriteHeader();
  // XML holds text, so the picture is stored in base64 here, whereas the binary form keeps its
  // bytes as node data.
  file.ThumbnailNode().text().set(EncodeBase64(png.data(), png.size()).c_str());
  TMemoryStream s;
  file.SaveToStream(s);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Memory()), 4), "JQ80");
  s.SetPosition(0);
  EXPECT_FALSE(TXBS3DFile::CheckHeader(s));
  EXPECT_EQ(s.GetPosition(), 0);
  QImage image;
  // The same function serves both kinds of file: it has to tell the XML form from the binary one
  // by the first bytes.
  ASSERT_TRUE(TXBS3DFile::LoadThumbnailStream(s, image));
  EXPECT_EQ(image.width(), 12);

  s.SetPosition(0);
  TXml3DFile back(&DS);
  back.LoadFromStream(s);
  pugi::xml_node root = back.Root();
  EXPECT_STREQ(root.name(), "Document");
  // In the XML form the thumbnail and the article stand in the document itself, between the
  // version and Estimate; the binary form has them in the header document.
  const char* order[] = {"VersionMajor", "VersionMinor", "Thumbnail", "Article", "Estimate", "FurnList", "Model"};
  pugi::xml_node c = root.first_child();
  for (const char* name : order) {
    // Stops the test when there are fewer children than names, before the missing node is
    // compared.
    ASSERT_TRUE(c);
    EXPECT_STREQ(c.name(), name);
    c = c.next_sibling();
  }
  EXPECT_EQ(root.child("VersionMinor").text().as_int(), 13);
}

TEST_F(ModelFileTest, SaveToFileReplacesTheOldFileAndReadsBack)
{
  const TTempFolder folder("kd_modelfile_");
  const std::string dir = folder.Path();
  const std::string name = dir + "/item.f3d";
  {
    TXBS3DFile file(&DS);
    file.WriteHeader();
    file.ArticleNode()->WriteString("Name", "Old");
    file.SaveToFile(name);
  }
  TXBS3DFile file(&DS);
  file.WriteHeader();
  file.ArticleNode()->WriteString("Name", "Hinge");
  file.ArticleNode()->WriteString("Code", "123");
  file.SaveToFile(name);
  // The name and the code come joined by a carriage return. Reading "Hinge" and not "Old" shows
  // that the second save replaced the first.
  EXPECT_EQ(TXBS3DFile::GetFastenerName(name), "Hinge\r123");
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) {
    ++files;
  }
  // The one entry is the file itself: saving must not leave a temporary or backup copy beside it.
  EXPECT_EQ(files, 1);
}

TEST_F(ModelFileTest, ReadOnlyFileIsKeptAndTheSaveRaises)
{
  const std::string dir = testing::TempDir() + "/modelfile_readonly";
  // Clears what an interrupted earlier run may have left here, since a read-only file from it
  // would make the first save below fail.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string name = dir + "/item.f3d";
  {
    TXBS3DFile file(&DS);
    file.WriteHeader();
    file.ArticleNode()->WriteString("Name", "Old");
    file.SaveToFile(name);
  }
  // Only the file loses its write permission; the folder stays writable. On POSIX systems a rename
  // over the file would therefore still succeed, so the save has to respect the permission of the
  // file itself.
  std::filesystem::permissions(name, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  const auto size = std::filesystem::file_size(name);
  TXBS3DFile file(&DS);
  file.WriteHeader();
  file.ArticleNode()->WriteString("Name", "New name");
  EXPECT_THROW(file.SaveToFile(name), EFCreateError);
  // The old content must still be there. The article has no code, but the separator after the name
  // remains, hence the trailing carriage return.
  EXPECT_EQ(TXBS3DFile::GetFastenerName(name), "Old\r");
  EXPECT_EQ(std::filesystem::file_size(name), size);
  std::filesystem::remove_all(dir);
}

TEST_F(ModelFileTest, FastenerOfEmptyFurnitureListIsAnError)
{
  TMemoryStream s(SavedFile(PngOf(2, 2, 0)));
  const TTempFolder folder("kd_modelfile_");
  const std::string dir = folder.Path();
  TXBS3DFile file(&DS);
  file.LoadFromStream(s);
  file.SaveToFile(dir + "/empty.f3d");
  // The file itself is sound and loads, but FurnList holds no item to make a fastener from. That
  // has to be an error and not a null result.
  EXPECT_THROW(TXBS3DFile::LoadFastener(dir + "/empty.f3d", &DS), E3DError);
}

TEST_F(ModelFileTest, FastenerFileGivesFastenerNamedByItsItem)
{
  TXBS3DFile file(&DS);
  file.WriteHeader();
  file.ArticleNode()->WriteInteger("DatumMode", fdmFace);
  // The fastener takes its name from this item of the list. The article is given no name, so the
  // name expected below can come from nowhere else.
  file.FurnListNode()->NodeNew("Item")->WriteString("Name", "Hinge 35");
  TMemoryStream s;
  file.SaveToStream(s);
  s.SetPosition(0);
  std::unique_ptr<TObject3D> obj = TXBS3DFile::LoadFastenerOrFragement(s, &DS);
  ASSERT_TRUE(obj->Is<TFastener>());
  EXPECT_EQ(obj->Name(), "Hinge 35");
}

TEST_F(ModelFileTest, FragmentLoadsAsBlockWithoutAuxLines)
{
  TXBS3DFile file(&DS);
  file.WriteHeader();
  file.ArticleNode()->WriteString("Name", "Frag");
  file.ArticleNode()->WriteString("Code", "7");
  // This value makes the reader build a block from the model instead of a fastener from the
  // furniture list.
  file.ArticleNode()->WriteInteger("FileType", fftFragment);
  file.ArticleNode()->WriteBool("Furniture", false);
  // Two levels are needed: one auxiliary line lies in the layer beside the limits, another
  // directly in the model. Both have to go, which leaves the block with one child, and that child
  // with the limits alone.
  auto* layer = TObject3D::CreateOwned<TLayer3D>(DS.Model());
  TObject3D::CreateOwned<TAuxLine3D>(layer);
  TObject3D::CreateOwned<TModelLimits>(layer);
  TObject3D::CreateOwned<TAuxLine3D>(DS.Model());
  file.SaveList(DS.Model(), file.ModelNode());
  TMemoryStream s;
  file.SaveToStream(s);
  s.SetPosition(0);

  TDesigner3D other(nullptr);
  std::unique_ptr<TObject3D> obj = TXBS3DFile::LoadFastenerOrFragement(s, &other);
  // The cast only looks at the object; obj keeps owning it, so block is valid as long as obj is.
  auto* block = dynamic_cast<TFurnBlock*>(obj.get());
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->Fragment());
  EXPECT_EQ(block->Name(), "Frag\r7");
  ASSERT_EQ(block->Count(), 1);
  auto* sub = (*block)[0]->AsList();
  ASSERT_NE(sub, nullptr);
  // Limits inside child lists stay; auxiliary lines go at every depth.
  EXPECT_TRUE((*block)[0]->Is<TFurnBlock>());
  ASSERT_EQ(sub->Count(), 1);
  EXPECT_TRUE((*sub)[0]->Is<TModelLimits>());
}

TEST_F(ModelFileTest, ParallelFacesBlockGetsLimitsShrunkByElasticOffsets)
{
  auto block = TObject3D::Create<TFurnBlock>(&DS);
  block->SetDatumMode(fdmParallelFaces);
  auto* a = TObject3D::CreateOwned<TModelLimits>(block.get());
  a->SetLimitSize({100, 50, 20});
  a->SizeChanged();
  TXBSNode* elastic = block->ParamSectionNode("Elastic", true);
  // OffsetMin moves the start of the new limits and shortens them, while OffsetMax only shortens
  // them. With limits of 100 x 50 x 20, x starts at 10 and keeps 100 - 10 = 90, y keeps 50 - 5 =
  // 45, and z stays 20.
  WriteVectorToXBSChild(*elastic, "OffsetMin", TVector3d(10, 0, 0));
  WriteVectorToXBSChild(*elastic, "OffsetMax", TVector3d(0, 5, 0));
  TXBS3DFile::AdjustRailsLimits(block.get());
  ASSERT_EQ(block->Count(), 2);
  // The new limits are added after the existing ones, which stay at index 0 as they were.
  auto* limits = dynamic_cast<TModelLimits*>((*block)[1]);
  ASSERT_NE(limits, nullptr);
  EXPECT_EQ(limits->DatumMode(), fdmBox);
  EXPECT_NEAR(limits->Position().x, 10, 1e-9);
  EXPECT_NEAR(limits->LimitSize().x, 90, 1e-9);
  EXPECT_NEAR(limits->LimitSize().y, 45, 1e-9);
  EXPECT_NEAR(limits->LimitSize().z, 20, 1e-9);
}

TEST_F(ModelFileTest, CabinetFromBodyOrModelParams)
{
  TXBS3DFile file(nullptr);
  file.WriteHeader();
  file.ModelParNode()->FindOrCreate("Params")->FindOrCreate("Cabinet")->WriteInteger("W", 600);
  TMemoryStream s;
  file.SaveToStream(s);
  s.SetPosition(0);
  // The result is a document of its own, owned by the caller, with the Cabinet node as its single
  // child.
  std::unique_ptr<TXBSDoc> cab = TXBS3DFile::LoadCabinet(s);
  ASSERT_NE(cab, nullptr);
  ASSERT_EQ(cab->Count(), 1);
  EXPECT_EQ(cab->GetNode(0)->GetName(), "Cabinet");
  EXPECT_EQ(cab->GetNode(0)->ReadInteger("W"), 600);
  // The magic is right but no document follows. LoadCabinet has to give null for this and not
  // throw.
  TMemoryStream bad(std::string("JQ85garbage"));
  EXPECT_EQ(TXBS3DFile::LoadCabinet(bad), nullptr);
}

// A saved file whose thumbnail and cabinet would both be found, with one version value
// replaced: only that value can make the readers refuse the file.
struct TVersionCase {
  const char* Name;
  const char* Corpus; // the file's name in the fuzz corpus, none when not kept there
  bool InHeader;      // "Version" of the header, else "VersionMinor" of the body
  TVariant Value;
  // The two can differ. The thumbnail needs the header document alone, so a bad version there
  // loses it, while a bad VersionMinor in the body stops loading but leaves the thumbnail
  // readable.
  bool Loads, HasThumbnail;
  friend void PrintTo(const TVersionCase& C, std::ostream* os) { *os << C.Name; }
};

std::string FileWithVersion(const TVersionCase& C)
{
  TXBS3DFile file(nullptr);
  file.WriteHeader();
  const std::vector<uint8_t> png = PngOf(16, 8, 0xFF0000FF);
  file.ThumbnailNode()->SetData(png.data(), png.size());
  // Gives LoadCabinet something to find, so a null result can be blamed on the version.
  file.ModelParNode()->FindOrCreate("Params")->FindOrCreate("Cabinet")->WriteInteger("W", 600);
  (C.InHeader ? file.Header()->FindNode("Version") : file.FindNode("VersionMinor"))->SetValue(C.Value);
  TMemoryStream s;
  file.SaveToStream(s);
  return s.AsByteString();
}

class VersionValueTest : public ModelFileTest, public ::testing::WithParamInterface<TVersionCase> {};

TEST_P(VersionValueTest, VersionThatIsNoNumberIsAReadError)
{
  const TVersionCase& c = GetParam();
  const std::string bytes = FileWithVersion(c);
  {
    TMemoryStream s(bytes);
    TXBS3DFile file(nullptr);
    if (c.Loads) {
      file.LoadFromStream(s);
      EXPECT_EQ(file.Version(), 13);
    } else {
      try {
        file.LoadFromStream(s);
        FAIL() << "no error";
      } catch (const EReadError& e) {
        // The message has to name the node that holds the bad value, in quotes, so that header and
        // body can be told apart.
        EXPECT_NE(std::string(e.what()).find(c.InHeader ? "\"Version\"" : "\"VersionMinor\""), std::string::npos)
            << e.what();
      }
    }
  }
  TMemoryStream s(bytes);
  QImage image;
  EXPECT_EQ(TXBS3DFile::LoadThumbnailStream(s, image), c.HasThumbnail);
  // Each reader gets a new stream over the same bytes, so none depends on where the one before it
  // stopped.
  TMemoryStream s2(bytes);
  std::unique_ptr<TXBSDoc> cabinet = TXBS3DFile::LoadCabinet(s2);
  // Reading the cabinet involves the body as well as the header, so it succeeds in exactly the
  // cases where the whole file loads.
  EXPECT_EQ(cabinet != nullptr, c.Loads);
}

// Shared by the parameterised test above and by the corpus test further down, which takes the rows
// that have a file name.
const TVersionCase VersionCases[] = {
    {"HeaderNull", "damaged_version_null.bin", true, TVariant::Null(), false, false},
    {"HeaderText", "damaged_version_text.bin", true, TVariant("abc"), false, false},
    {"BodyNull", "damaged_version_minor_null.bin", false, TVariant::Null(), false, true},
    {"BodyText", nullptr, false, TVariant("abc"), false, true},
    // Numbers kept as text or as floats read as they always did.
    {"HeaderDigits", nullptr, true, TVariant("13"), true, true},
    {"BodyFloat", nullptr, false, TVariant(13.0), true, true},
};

INSTANTIATE_TEST_SUITE_P(Values, VersionValueTest, ::testing::ValuesIn(VersionCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A version that reads, though not kept as a number (a record of a kind no reader knows
// reads as 0, digits kept as text, a float), reads the same from the file saved again:
// it is saved as the number read.
std::string FileWithVersionValue(bool Header, const TVariant& Value)
{
  TXBS3DFile file(nullptr);
  file.WriteHeader();
  file.SetCompress(false); // its records stay where the test finds them
  file.ModelParNode()->FindOrCreate("Params")->FindOrCreate("Cabinet")->WriteInteger("W", 600);
  (Header ? file.Header()->FindNode("Version") : file.FindNode("VersionMinor"))->SetValue(Value);
  TMemoryStream s;
  file.SaveToStream(s);
  return s.AsByteString();
}

TEST_F(ModelFileTest, AVersionReadAsANumberIsSavedAsThatNumber)
{
  const struct {
    const char* Name;
    TVariant Value;
    int32_t Version;
  } cases[] = {{"unknown kind", TVariant(), 0}, {"digits", TVariant("12"), 12}, {"float", TVariant(11.0), 11}};
  for (const auto& c : cases) {
    for (const bool header : {true, false}) {
      SCOPED_TRACE(std::string(c.Name) + (header ? " in the header" : " in the body"));
      std::string bytes;
      // An empty value marks the case whose record cannot be written through the node and has to
      // be made by changing the saved bytes.
      if (c.Value.IsEmpty()) {
        // The one byte telling true from false is the record's kind: one no reader knows.
        bytes = FileWithVersionValue(header, TVariant(true));
        const std::string other = FileWithVersionValue(header, TVariant(false));
        // Must hold before std::mismatch, which is given no end for the second range and would run
        // past it if that one were shorter.
        ASSERT_EQ(bytes.size(), other.size());
        // The two files differ in the byte that tells true from false, so the first difference is
        // the position of the record's kind. This finds it without knowing the layout of the file.
        const auto at = std::mismatch(bytes.begin(), bytes.end(), other.begin()).first - bytes.begin();
        bytes[size_t(at)] = 10;
      } else {
        bytes = FileWithVersionValue(header, c.Value);
      }
      TMemoryStream first(bytes);
      TXBS3DFile loaded(nullptr);
      loaded.LoadFromStream(first);
      const int32_t read = loaded.Version();
      // Version() follows the body when there is one. Changing the header's value therefore still
      // gives the version written in the body, while changing the body's gives the value of the
      // case.
      EXPECT_EQ(read, header ? ModelFileVersion : c.Version);
      TMemoryStream second;
      loaded.SaveToStream(second);
      second.SetPosition(0);
      TXBS3DFile again(nullptr);
      ASSERT_NO_THROW(again.LoadFromStream(second));
      EXPECT_EQ(again.Version(), read);
      // Looks at the changed node itself, because for the header cases Version() would not show
      // what became of it: with "12" in the header, Version() is still the body's, but this node
      // must read 12.
      EXPECT_EQ(header ? again.Header()->ReadInteger("Version") : again.ReadInteger("VersionMinor"), c.Version);
    }
  }
}

// The damaged versions are in the committed corpus of the model-file fuzz target; run
// with KD_WRITE_FUZZ_CORPUS=1 in the environment to write them anew.
TEST_F(ModelFileTest, CorpusHoldsTheDamagedVersions)
{
  for (const TVersionCase& c : VersionCases) {
    // Cases without a file name are covered by the parameterised test alone.
    if (c.Corpus == nullptr) {
      continue;
    }
    const std::filesystem::path path = std::filesystem::path(KD_MODELFILE_CORPUS_DIR) / c.Corpus;
    const std::string bytes = FileWithVersion(c);
    if (std::getenv("KD_WRITE_FUZZ_CORPUS")) {
      // The temporary stream is destroyed at the end of this statement, which writes out and
      // closes the file before it is opened for reading below.
      std::ofstream(path, std::ios::binary) << bytes;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    // The extra parentheses around the first argument keep this from being parsed as the
    // declaration of a function.
    const std::string committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Compares byte for byte, so any change in what the writer produces, the encoded thumbnail
    // included, calls for writing the corpus files again.
    EXPECT_EQ(committed, bytes) << path << " is out of date: run with KD_WRITE_FUZZ_CORPUS=1";
  }
}

TEST(ThumbnailFitTest, FitsKeepingAspectAndCentres)
{
  // The box comes first, then the picture. The scale is the smaller of 100/20 and 50/20, which is
  // 2.5, so small pictures are enlarged: 50 x 50, with (100 - 50) / 2 = 25 free on the left.
  const TFitRect wide = ThumbnailFitRect(100, 50, 20, 20);
  EXPECT_EQ(wide.Width, 50);
  EXPECT_EQ(wide.Height, 50);
  EXPECT_EQ(wide.Left, 25);
  EXPECT_EQ(wide.Top, 0);
  // Here the width decides: 30/20 = 1.5 gives 30 x 15. The free height of 85 halves to 42.5, and
  // the top is expected at the whole number 42.
  const TFitRect tall = ThumbnailFitRect(30, 100, 20, 10);
  EXPECT_EQ(tall.Width, 30);
  EXPECT_EQ(tall.Height, 15);
  EXPECT_EQ(tall.Top, 42);
}

TEST(VirdoTypeTest, FastTypesMapToAnimationKinds)
{
  EXPECT_EQ(VirdoAnimTypeOfFastType(sftCustom), satCustom);
  EXPECT_EQ(VirdoAnimTypeOfFastType(sftHandle), satFurnHandle);
  EXPECT_EQ(VirdoAnimTypeOfFastType(sftLeg), satFurnSupport);
  EXPECT_EQ(VirdoAnimTypeOfFastType(sftNone), satNone);
}

TEST_F(ModelFileTest, ImportedClassesAreRegistered)
{
  // These numbers and names are written into files to identify the classes, so changing one would
  // make saved models unreadable.
  EXPECT_EQ(Registered3DClasses().GetStreamID(&TImportedMesh::ClassInfo), 10000);
  EXPECT_EQ(Registered3DClasses().GetXmlName(&TImportedAsm::ClassInfo), "ImportedAsm");
  // TFurnBlock is found under 20001 on reading, but is written with 1005. A class can answer to
  // more than one number when loading, while saving uses a single one.
  EXPECT_EQ(Registered3DClasses().Get3DClass(20001), &TFurnBlock::ClassInfo);
  EXPECT_EQ(Registered3DClasses().GetStreamID(&TFurnBlock::ClassInfo), 1005);
}

} // namespace
