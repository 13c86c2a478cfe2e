// Libraries whose folders nest deep: the reader refuses structures nested deeper than a
// library holds (without writing over the file), and everything that walks the folder
// tree copes with the deepest one it accepts.
#include "persistence/Library.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

// A structure stream of Depth folders named "d", each in the one before, with the
// text Inner inside the deepest.
std::string NestedStructure(int Depth, const std::string& Inner = "", const std::string& Folder = "Directory")
{
  std::string text = "<?xml version=\"1.0\"?><FileSystem><FilesCount>1</FilesCount><Version>81</Version>";
  for (int i = 0; i < Depth; ++i)
    text += "<" + Folder + "><Name>d</Name>";
  text += Inner;
  for (int i = 0; i < Depth; ++i)
    text += "</" + Folder + ">";
  return text + "</FileSystem>";
}

const std::string DeepFile = "<File><Name>deep.b3d</Name><Storage>File1.b3d</Storage></File>";

std::string NestedPath(int Depth, const std::string& Last = "")
{
  std::string path;
  for (int i = 0; i < Depth; ++i)
    path += i == 0 ? "d" : "\\d";
  return Last.empty() ? path : path + "\\" + Last;
}

class LibraryDepthTest : public TScratchFolder {
protected:
  std::string Lib() const { return PathOf("lib.bln"); }

  // A library file holding this structure and the stream File1.b3d.
  void WriteLibrary(const std::string& Structure)
  {
    TStorageFolder root(Lib(), amCreate, true);
    for (auto [name, data] : {std::pair{std::string(LibStructureStream), Structure}, {"File1.b3d", "deep"}}) {
      ASSERT_TRUE(root.Add(name, false));
      std::unique_ptr<TStorageStream> s;
      ASSERT_TRUE(root.GetFileStream(name, s));
      s->WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    }
  }

  std::string StructureText()
  {
    TStorageFolder root(Lib(), amOpenRead | amShareDenyWrite, true);
    std::unique_ptr<TStorageStream> s;
    EXPECT_TRUE(root.GetFileStream(LibStructureStream, s));
    if (!s)
      return {};
    std::string text(static_cast<size_t>(s->GetSize()), '\0');
    s->ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
    return text;
  }

  std::vector<std::string> Streams()
  {
    TStorageFolder root(Lib(), amOpenRead | amShareDenyWrite, true);
    std::vector<std::string> names;
    root.GetSubItems(names, false);
    return names;
  }

  void ExpectRefused(bool ReadOnly)
  {
    try {
      GetLibManager().OpenLibrary(Lib(), ReadOnly);
      FAIL() << "no error";
    } catch (const ELibraryError& e) {
      EXPECT_EQ(e.Message(), "Повреждена структура библиотеки \r\n " + Lib());
    }
  }
};

struct TDeepCase {
  const char* Name;
  std::string Structure;
  friend void PrintTo(const TDeepCase& C, std::ostream* os) { *os << C.Name; }
};

class RefusedDepthTest : public LibraryDepthTest, public ::testing::WithParamInterface<TDeepCase> {};

TEST_P(RefusedDepthTest, IsAReadErrorAndTheFileStaysAsItWas)
{
  WriteLibrary(GetParam().Structure);
  // Read-only first: were it loaded, going away would not write.
  ExpectRefused(true);
  ASSERT_FALSE(HasFailure());
  ExpectRefused(false);
  EXPECT_EQ(StructureText(), GetParam().Structure);
  EXPECT_EQ(GetLibManager().Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Structures, RefusedDepthTest,
    ::testing::Values(TDeepCase{"FortyThousandFolders", NestedStructure(40000)},
                      TDeepCase{"FortyThousandOtherElements", NestedStructure(40000, "", "Files")},
                      TDeepCase{"OneFolderTooMany", NestedStructure(LibMaxFolderDepth + 1)},
                      // Without a name a folder gets one on loading: one level more.
                      TDeepCase{"NamelessFolderAtTheLastLevel",
                                NestedStructure(LibMaxFolderDepth, "<File><Name>x</Name><Directory/></File>")},
                      TDeepCase{"Unfinished", "<FileSystem><File>"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(LibraryDepthTest, DeepestStructureLoadsSavesAndWalks)
{
  WriteLibrary(NestedStructure(LibMaxFolderDepth, DeepFile));
  auto lib = GetLibManager().OpenLibrary(Lib(), false);
  EXPECT_EQ(lib->Structure().Nesting().Elements, LibMaxElementDepth);
  EXPECT_EQ(lib->Structure().Nesting().Folders, LibMaxFolderDepth);
  std::string path = "DEEP.B3D";
  ASSERT_TRUE(lib->GetFullPath(path));
  EXPECT_EQ(path, NestedPath(LibMaxFolderDepth, "deep.b3d"));
  EXPECT_TRUE(lib->FileExists(path));

  // Files go into the deepest folder; no folder goes below it.
  TMemoryStream more(std::string("more"));
  lib->AddFromStream(NestedPath(LibMaxFolderDepth, "more.b3d"), more);
  try {
    lib->CreateDirectory(NestedPath(LibMaxFolderDepth + 1));
    FAIL() << "no error";
  } catch (const ELibraryError& e) {
    EXPECT_EQ(e.Message(), "Неправильно указан путь в библиотеке");
  }
  lib->Save();
  lib.reset();

  lib = GetLibManager().OpenLibrary(Lib(), false);
  std::vector<TLibEntry> files;
  lib->GetFiles(NestedPath(LibMaxFolderDepth), files);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1].Name, "more.b3d");

  // Extracting writes the whole chain of folders.
  lib->ExtractFilesFromDir("", PathOf("out"), true);
  fs::path extracted = PathOf("out");
  for (int i = 0; i < LibMaxFolderDepth; ++i)
    extracted /= "d";
  EXPECT_TRUE(fs::is_regular_file(extracted / "deep.b3d"));
  EXPECT_TRUE(fs::is_regular_file(extracted / "more.b3d"));

  // Deleting the top folder takes every stream below it at the save.
  lib->DeleteDirectory("d");
  lib->Save();
  lib.reset();
  EXPECT_EQ(Streams(), std::vector<std::string>{LibStructureStream});
}

TEST_F(LibraryDepthTest, UnsavedFolderChainIsRevertedWhenTheLibraryGoes)
{
  {
    auto lib = GetLibManager().CreateLibrary(Lib());
    lib->CreateDirectory(NestedPath(LibMaxFolderDepth));
    TMemoryStream s(std::string("x"));
    lib->AddFromStream(NestedPath(LibMaxFolderDepth, "x.b3d"), s);
    EXPECT_EQ(lib->Structure().Nesting().Elements, LibMaxElementDepth);
  }
  auto lib = GetLibManager().OpenLibrary(Lib(), true);
  EXPECT_EQ(lib->Structure().Nesting().Elements, 2);
  EXPECT_EQ(Streams(), std::vector<std::string>{LibStructureStream});
}

TEST_F(LibraryDepthTest, ExchangeThatWouldNestTooDeepIsRefused)
{
  auto lib = GetLibManager().CreateLibrary(Lib());
  const std::string deepest = NestedPath(LibMaxFolderDepth - 1);
  lib->CreateDirectory(deepest);
  lib->CreateDirectory("b\\c\\e");
  const std::string before = lib->Structure().SaveToText();
  const size_t actions = static_cast<TLibrary&>(*lib).Undo().Count();
  // "b" with "c" and "e" below it would take the place of the deepest "d".
  try {
    lib->ExchangeObjects(deepest, "b");
    FAIL() << "no error";
  } catch (const ELibraryError& e) {
    EXPECT_EQ(e.Message(), "Ошибка перемещения объектов");
  }
  EXPECT_EQ(lib->Structure().SaveToText(), before);
  EXPECT_EQ(static_cast<TLibrary&>(*lib).Undo().Count(), actions);
  // "c" with "e" fits there.
  lib->ExchangeObjects(deepest, "b\\c");
  EXPECT_EQ(lib->Structure().Nesting().Folders, LibMaxFolderDepth);
  std::vector<TLibEntry> folders;
  lib->GetDirectories("b", folders);
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0].Name, "d");
  EXPECT_TRUE(lib->Structure().FindFolder(NestedPath(LibMaxFolderDepth - 2, "c\\e")));
}

} // namespace
