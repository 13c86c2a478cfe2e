// The committed corpus of the XBS reader's fuzz target: its valid documents are what the
// writer makes today and load, its damaged ones fail with a read error. Run with
// KD_WRITE_FUZZ_CORPUS=1 in the environment to write the corpus anew.
#include "XbsSamples.h"
#include "XbsTestBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

// Uses a text of 100 characters instead of the default 70000 to keep the committed files small.
// Every save must give the same bytes for the same arguments, since the result is compared with a
// file on disk.
std::string Rich(bool compress, const std::string& password)
{
  TXBSDoc doc;
  FillRichDocument(doc, 100);
  doc.SetCompress(compress);
  doc.SetPassword(password);
  return doc.GetRawByteStr();
}

std::string Flip(std::string bytes, size_t at)
{
  // The mask is not zero, so the byte always changes. The position must lie inside the string; the
  // 60 used below is past the five header bytes and so hits the packed body.
  bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
  return bytes;
}

struct TCorpusFile {
  std::string Name;
  // A function rather than the bytes, so that listing the cases builds no documents.
  std::function<std::string()> Make;
  bool Valid;
  friend void PrintTo(const TCorpusFile& c, std::ostream* os) { *os << c.Name; }
};

const std::vector<TCorpusFile>& CorpusFiles()
{
  // Made on the first call, so the list exists when the tests are registered during static
  // initialization. The hand-built files each break one field: damaged_name_index asks for entry 9
  // of a table with one name, damaged_text_count announces 16000000 with nothing behind it, and
  // damaged_data_count gives a length of -3.
  static const std::vector<TCorpusFile> files = {
      {"valid_empty.xbs", [] { return TXBSDoc().GetRawByteStr(); }, true},
      {"valid_rich.xbs", [] { return Rich(false, ""); }, true},
      {"valid_rich_compressed.xbs", [] { return Rich(true, ""); }, true},
      {"valid_rich_password.xbs", [] { return Rich(false, "pw"); }, true},
      {"valid_library.xbs",
       [] {
         TXBSDoc doc("BoxesLibrary");
         for (int i = 0; i < 3; ++i) {
           TXBSNode* box = doc.NodeNew("TBoxParamsStandart");
           box->WriteString("Name", "Box " + std::to_string(i));
           box->WriteFloat("OffsetTop", 16);
           box->NodeNew("BoxWidthList")->WriteFloat("CurrentWidth", 350);
         }
         return doc.GetRawByteStr();
       },
       true},
      {"damaged_truncated.xbs", [] { return Rich(false, "").substr(0, 300); }, false},
      {"damaged_compressed_truncated.xbs", [] { const auto b = Rich(true, ""); return b.substr(0, b.size() / 2); },
       false},
      {"damaged_compressed_flipped.xbs", [] { return Flip(Rich(true, ""), 60); }, false},
      {"damaged_name_index.xbs", [] { return TBytes().header().i32(1).name("").node(9, 0, 0).s; }, false},
      {"damaged_table_count.xbs", [] { return TBytes().header().i32(0x7FFFFFFF).name("a").s; }, false},
      {"damaged_text_count.xbs", [] { return TBytes().header().i32(1).name("").node(-1, 0, 6).i32(16000000).s; }, false},
      {"damaged_data_count.xbs", [] { return TBytes().header().i32(1).name("").node(-1, 0, 7).i32(-3).s; }, false},
      {"damaged_identifier.xbs", [] { return TBytes().header().i32(1).i32(5000).s; }, false},
  };
  return files;
}

class XbsCorpus : public testing::TestWithParam<TCorpusFile> {};

TEST_P(XbsCorpus, CommittedFileIsCurrentAndBehaves)
{
  const TCorpusFile& f = GetParam();
  const std::filesystem::path path = std::filesystem::path(KD_FUZZ_CORPUS_DIR) / f.Name;
  const std::string bytes = f.Make();
  // Only the presence of the variable counts, so an empty value or 0 also rewrites the files.
  if (std::getenv("KD_WRITE_FUZZ_CORPUS")) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the file is opened for reading. Binary mode keeps line ends unchanged on Windows.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(committed, bytes) << "the corpus is out of date: run with KD_WRITE_FUZZ_CORPUS=1";

  TXBSDoc doc;
  // Loads the bytes from disk, not the fresh ones. A damaged file has to raise EXBSReadError; an
  // exception of another type fails the test too.
  if (f.Valid)
    EXPECT_NO_THROW(doc.SetRawByteStr(committed));
  else
    EXPECT_THROW(doc.SetRawByteStr(committed), EXBSReadError);
}

INSTANTIATE_TEST_SUITE_P(Files, XbsCorpus, testing::ValuesIn(CorpusFiles()),
                         [](const testing::TestParamInfo<TCorpusFile>& info) {
                           // GoogleTest allows only letters, digits and underscores here, so
                           // valid_empty.xbs becomes valid_empty_xbs.
                           std::string name = info.param.Name;
                           for (char& c : name)
                             if (c == '.')
                               c = '_';
                           return name;
                         });

} // namespace
