// A legacy fastener entry written as a fitting model document with its picture, on a
// display (xvfb-run): the document's parts, the picture's size and content, and the
// model read back.
#include "fastenerlib/widgets/FastenerImportPicture.h"

#include "fastenerlib/FastenerImport.h"
#include "fastenerlib/tests/TestFolder.h"
#include "furniture/HoleBodies.h"
#include "furniture/ModelFile.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "settings/SettingsValues.h"
#include "view3d/GLControl.h"
#include "view3d/tests/GLControlSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The base fixture runs its own SetUp first; the furniture classes are registered after it, before
// any test converts or reads a model.
class FastenerImportPictureTest : public GLControlFixture {
protected:
  void SetUp() override
  {
    GLControlFixture::SetUp();
    RegisterFurnitureClasses();
  }
  TTestFolder Folder;
};

// Tip picks the kind of fitting and Values holds its sizes in the order that kind expects. Values
// is taken by copy and moved on, so callers can pass a braced list.
TParamKrepej Entry(int Tip, std::vector<double> Values)
{
  TParamKrepej k(Tip);
  k.imj = "Стяжка";
  k.kod = "С-15";
  k.MasParam = std::move(Values);
  return k;
}

} // namespace

TEST_F(FastenerImportPictureTest, TheConvertedDocumentHoldsItsPictureArticleAndModel)
{
  if (!NewShownControl(16, 16))
    GTEST_SKIP() << "no OpenGL context on this display";
  const std::string file = Folder / "Стяжка.f3dt";
  TFastenerImporter importer;
  // The result is false here although the file is written, and false again in the test below where
  // nothing is. Whether a document was made is therefore judged by the file's existence, not by
  // the result.
  EXPECT_FALSE(ImportFastener(importer, Entry(7, {15, 13, 8, 34, 32, 5, 11}), file, *FGroup));
  ASSERT_TRUE(std::filesystem::exists(file));

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(file.c_str()));
  pugi::xml_node root = doc.document_element();
  EXPECT_STREQ(root.name(), "Document");
  // pugixml gives an empty node for a missing child and as_int() then yields 0, so a missing
  // version fails the comparison instead of crashing.
  EXPECT_EQ(root.child("VersionMajor").text().as_int(), 10);
  EXPECT_EQ(root.child("VersionMinor").text().as_int(), 13);
  EXPECT_FALSE(root.child("temp"));
  // The list must be present but empty, which takes two checks: a missing list would pass the
  // second one alone.
  ASSERT_TRUE(root.child("FurnList"));
  EXPECT_FALSE(root.child("FurnList").first_child());

  std::vector<uint8_t> png;
  ASSERT_TRUE(DecodeBase64(root.child("Thumbnail").text().get(), png));
  QImage picture;
  ASSERT_TRUE(picture.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
  EXPECT_EQ(picture.width(), 48);
  EXPECT_EQ(picture.height(), 48);
  // White round the fitting, something else where it is drawn.
  EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::white));
  // Both loop conditions test the flag, so the scan ends at the first pixel that is not white.
  bool drawn = false;
  for (int y = 0; y < 48 && !drawn; ++y)
    for (int x = 0; x < 48 && !drawn; ++x)
      drawn = picture.pixelColor(x, y) != QColor(Qt::white);
  EXPECT_TRUE(drawn);

  // The article and the model read back as a model file.
  TDesigner3D ds(nullptr);
  TXml3DFile reader(&ds);
  reader.LoadFromFile(file);
  pugi::xml_node article = reader.ArticleNode();
  EXPECT_EQ(std::string(article.child("Name").text().get()), "Стяжка");
  EXPECT_EQ(std::string(article.child("Author").text().get()), "Мастер конвертирования крепежа");
  reader.LoadList(reader.ModelNode(), ds.Model());
  int holes = 0;
  // The cast gives null for other bodies, so each hole adds 1 and everything else 0. Only the top
  // level of the model is counted.
  for (int i = 0; i < ds.Model()->Count(); ++i)
    holes += dynamic_cast<TFastenerHole*>((*ds.Model())[i]) != nullptr;
  EXPECT_EQ(holes, 3);
}

TEST_F(FastenerImportPictureTest, AnEntryWithoutAModelWritesNothing)
{
  const std::string file = Folder / "none.f3dt";
  TFastenerImporter importer;
  EXPECT_FALSE(ImportFastener(importer, Entry(12, {5}), file, *FGroup));
  // The same values as the entry that converts above, except that the first is 0 instead of 15;
  // that alone is enough for no file to appear.
  EXPECT_FALSE(ImportFastener(importer, Entry(7, {0, 13, 8, 34, 32, 5, 11}), file, *FGroup));
  EXPECT_FALSE(std::filesystem::exists(file));
}
