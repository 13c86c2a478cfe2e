#include "draft2d/base/Draft2DError.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/files/RawRecords.h"
#include "draft2d/model/Estimate.h"
#include "draft2d/tests/ElementsTestSupport.h"
#include "draft2d/tests/FilesTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

std::string FrgBytes(TOblBufer& L)
{
  TMemoryStream m;
  TMvrStreamWrapper w{&m};
  TRWFiles::WriteFrgToStream(L, w);
  return m.AsByteString();
}

[[maybe_unused]] std::string LdwBytes(TOblOkn& D, int Version, bool Hidden = false)
{
  TMemoryStream m;
  TMvrStreamWrapper w{&m};
  TRWFiles::WriteOblToStream(D, w, Version, Hidden);
  return m.AsByteString();
}

[[maybe_unused]] bool ReadFrg(const std::string& Bytes, TOblBufer& L, TFrgHeader* H = nullptr)
{
  TBufferStream s(Bytes);
  return TRWFiles::ReadFrgFromStream(s, L, H);
}

[[maybe_unused]] bool ReadLdw(const std::string& Bytes, TOblOkn& D)
{
  TBufferStream s(Bytes);
  return TRWFiles::ReadLDWFromStream(s, D);
}

template <class T>
T Field(const std::string& B, size_t Offset)
{
  T v{};
  std::memcpy(&v, B.data() + Offset, sizeof v);
  return v;
}

// Where the golden files go: the folder the independent checker names, else none.
std::filesystem::path GoldenDir()
{
  const char* d = std::getenv("KD_DRAFT_GOLDEN_DIR");
  return d ? std::filesystem::path(d) : std::filesystem::path();
}

void SaveGolden(const std::string& Name, const std::string& Bytes)
{
  const std::filesystem::path dir = GoldenDir();
  if (dir.empty())
    return;
  std::ofstream f(dir / Name, std::ios::binary);
  f.write(Bytes.data(), std::streamsize(Bytes.size()));
  ASSERT_TRUE(f.good()) << Name;
}

class Files : public TElementsTest {
protected:
  Files()
  {
    FContext.KomPnt[3] = {100, 50};
    FContext.Drafting.MstbTek = 2;
    FContext.ParRaz80.strrazmm = 3.5;
  }

  // The fragment of the golden test: one element of each primitive kind.
  void FillPrimitives(TOblBufer& L)
  {
    AddLin(L, TLinSpec{.Color = {0x0000FF, false}, .LineType = 2, .Seg = {{1, 2}, {3, 4}}, .Thickness = 0.7, .EndStyle = 3, .StartStyle = 4});
    AddOkr(L, TOkrSpec{.Color = {0x00FF00, true}, .LineType = 1, .Circle = {{10, 20}, 5}, .Thickness = 0.25});
    AddDug(L, TDugSpec{.Color = {0xFF0000, false}, .LineType = 3, .StartStyle = 1, .EndStyle = 2, .Thickness = 1.5,
                       .Arc = {true, {5, 0}, {0, 5}, {0, 0}}});
    AddText(L, TTextSpec{.Color = {0x123456, false}, .FontName = "GostMavor", .Text = "Фаска 2×45°", .Start = {7, 8},
                         .Height = 3.5, .Angle = 0.5, .Italic = true});
    auto b = NewBlock(L, "Узел", false);
    AddLin(b.Target(), TLinSpec{.Seg = {{0, 0}, {10, 0}}});
  }
};

// ---- golden bytes

TEST_F(Files, FragmentOfEachPrimitiveHasTheFileLayout)
{
  FillPrimitives(FObl);
  const std::string b = FrgBytes(FObl);
  SaveGolden("primitives.frw", b);
  ASSERT_GT(b.size(), size_t(FirstRecordOffset));
  EXPECT_EQ(11, b[0]);
  EXPECT_EQ("*MAVOR*FRW*", b.substr(1, 11));
  EXPECT_EQ(100, Field<uint16_t>(b, 162));
  EXPECT_EQ(80, Field<uint16_t>(b, 164));
  EXPECT_EQ(100.0, Field<double>(b, 166));
  EXPECT_EQ(50.0, Field<double>(b, 174));
  EXPECT_EQ(2.0, Field<double>(b, 182));
  EXPECT_EQ(3.5, Field<double>(b, 190));
  EXPECT_EQ(1, Field<uint16_t>(b, 246));
  EXPECT_EQ(51, Field<int32_t>(b, 248));
  // line 6 + 51, circle 6 + 39, arc 6 + 68, then the text record
  EXPECT_EQ(25, Field<uint16_t>(b, 246 + 57 + 45 + 74));
  EXPECT_EQ(83, Field<int32_t>(b, 246 + 57 + 45 + 74 + 2));
}

TEST_F(Files, EmptyListWritesAZeroByteFragment)
{
  EXPECT_TRUE(FrgBytes(FObl).empty());
  const auto file = std::filesystem::temp_directory_path() / ("kd_empty_" + std::to_string(getpid()) + ".frw");
  TRWFiles::WriteFrgToFile(FObl, file.string());
  EXPECT_EQ(0u, std::filesystem::file_size(file));
  std::filesystem::remove(file);
}

// ---- round trips

TEST_F(Files, FragmentReadsBackWithItsBasePointAndScale)
{
  FillPrimitives(FObl);
  const std::string b = FrgBytes(FObl);
  FContext.KomPnt[3] = {};
  TOblBufer back{ScratchLayerNumber};
  back.Color = 0x00FF00; // the colour of the list reaches the elements drawn by layer
  TFrgHeader h;
  double mm = 0;
  TBufferStream s(b);
  ASSERT_TRUE(TRWFiles::ReadFrgFromStreamMstb(s, back, mm, &h));
  EXPECT_EQ("", FContext.PendingMessage);
  EXPECT_EQ(2.0, mm);
  EXPECT_EQ((Pnt{100, 50}), h.Base);
  EXPECT_EQ((Pnt{100, 50}), FContext.KomPnt[3]);
  ASSERT_EQ(5, back.Count());
  EXPECT_EQ((LIN{{1, 2}, {3, 4}}), At<TLin>(back, 0).Tli);
  EXPECT_EQ(4, back.Items(0)->tipns);
  EXPECT_EQ(3, back.Items(0)->tipks);
  EXPECT_EQ("Фаска 2×45°", At<TText>(back, 3).Tte.txt);
  EXPECT_TRUE(At<TText>(back, 3).Tte.Italic);
  EXPECT_EQ("Узел", At<TBlock>(back, 4).zagolowok);
  EXPECT_EQ(b, FrgBytes(back));
}

} // namespace
