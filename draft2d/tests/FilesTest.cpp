/*
 * Reads and writes fragments and sheets through TRWFiles and compares the results, mostly byte for
 * byte. Input is either a document filled in memory and written out, or a file put together record
 * by record with TFileBytes, which may be cut short or carry impossible counts. The helpers pass
 * the current editor's context, which supplies header values on writing and takes some of them
 * back on reading. Several tests therefore spoil a context value between the two steps and expect
 * the file to restore it. Files sets up the values used for headers, and Sheets adds a current
 * document to them.
 */
#include "draft2d/base/Draft2DError.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/DerivedShapes.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/files/RawRecords.h"
#include "draft2d/model/Estimate.h"
#include "draft2d/tests/ElementsTestSupport.h"
#include "draft2d/tests/FilesTestSupport.h"
#include "draft2d/tests/PrimitivesFragment.h"
#include "draft2d/tests/ServicesTestSupport.h"

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

namespace {

// Hidden passes through to the writer: with false, elements marked as hidden are left out of the
// sheet.
std::string LdwBytes(TOblOkn& D, int Version, bool Hidden = false)
{
  TMemoryStream m;
  TMvrStreamWrapper w{&m};
  TRWFiles::WriteOblToStream(Editor(), D, w, Version, Hidden);
  return m.AsByteString();
}

// H may be null when the caller does not need the header. The base point is also put into the
// current editor's KomPnt[3], so a read changes the context as well as the list.
bool ReadFrg(const std::string& Bytes, TOblBufer& L, TFrgHeader* H = nullptr)
{
  TBufferStream s(Bytes);
  return TRWFiles::ReadFrgFromStream(Editor(), s, L, H);
}

bool ReadLdw(const std::string& Bytes, TOblOkn& D)
{
  TBufferStream s(Bytes);
  return TRWFiles::ReadLDWFromStream(Editor(), s, D);
}

// Copies the bytes out instead of casting the pointer, because file offsets are not aligned for T.
// Nothing checks the range: Offset plus the size of T must lie within B.
template <class T>
T Field(const std::string& B, size_t Offset)
{
  T v{};
  std::memcpy(&v, B.data() + Offset, sizeof v);
  return v;
}

class Files : public TElementsTest {
protected:
  // These values end up in the fragment header, where the layout test finds them again: the base
  // point at 166 and 174, the scale at 182 and the arrow size at 190.
  Files()
  {
    FContext.KomPnt[3] = {100, 50};
    FContext.Drafting.MstbTek = 2;
    FContext.ParRaz80.strrazmm = 3.5;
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
  // This word is the length of the header block that starts at 166. With 80 bytes the first record
  // begins at 166 + 80 = 246, the offset used below.
  EXPECT_EQ(80, Field<uint16_t>(b, 164));
  EXPECT_EQ(100.0, Field<double>(b, 166));
  EXPECT_EQ(50.0, Field<double>(b, 174));
  EXPECT_EQ(2.0, Field<double>(b, 182));
  EXPECT_EQ(3.5, Field<double>(b, 190));
  EXPECT_EQ(1, Field<uint16_t>(b, 246));
  // For a plain primitive the integer behind the type is the size of its body; for a structure the
  // same place holds the number of inner records.
  EXPECT_EQ(51, Field<int32_t>(b, 248));
  // line 6 + 51, circle 6 + 39, arc 6 + 68, then the text record
  EXPECT_EQ(25, Field<uint16_t>(b, 246 + 57 + 45 + 74));
  // The text record starts at 246 + 57 + 45 + 74 = 422, and its size field lies two bytes further
  // on, behind the type word.
  EXPECT_EQ(83, Field<int32_t>(b, 246 + 57 + 45 + 74 + 2));
}

TEST_F(Files, EmptyListWritesAZeroByteFragment)
{
  EXPECT_TRUE(FrgBytes(FObl).empty());
  // The process id keeps test processes that run at the same time from using one another's file.
  const auto file = std::filesystem::temp_directory_path() / ("kd_empty_" + std::to_string(getpid()) + ".frw");
  TRWFiles::WriteFrgToFile(FObl, file.string(), FrgPlacementOf(Editor()));
  EXPECT_EQ(0u, std::filesystem::file_size(file));
  std::filesystem::remove(file);
}

// ---- round trips

TEST_F(Files, FragmentReadsBackWithItsBasePointAndScale)
{
  FillPrimitives(FObl);
  const std::string b = FrgBytes(FObl);
  // Clears the base point, so the value expected below can only have come from the file.
  FContext.KomPnt[3] = {};
  TOblBufer back{ScratchLayerNumber};
  back.Color = 0x00FF00; // the colour of the list reaches the elements drawn by layer
  TFrgHeader h;
  double mm = 0;
  TBufferStream s(b);
  ASSERT_TRUE(TRWFiles::ReadFrgFromStreamMstb(Editor(), s, back, mm, &h));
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
  // The rewritten header takes its base point from the context, so this match also depends on the
  // read having restored it.
  EXPECT_TRUE(SameBytes(b, FrgBytes(back)));
}


// A text record as the box renderer of the tests measures it (half the height per
// character).
void TextRecord(TFileBytes& f, const std::string& Text, Pnt Start, double Height, TColor Color = 5)
{
  // Size counts bytes, so Text must be plain ASCII; a Cyrillic letter takes two bytes in UTF-8 and
  // would be measured twice as wide. For "A-A" at height 5 the width is 0.5 * 5 * 3 = 7.5.
  const double width = 0.5 * Height * double(Text.size());
  // The size stays 83 for every text, although the characters follow inside the record. A reader
  // cannot skip a text by this number alone.
  f.Rec(25, 83).Int(Color).Byte(0).Word(uint16_t(Text.size())).Word(0).Byte(0);
  f.Dbl(0).Dbl(Height).Dbl(1).Dbl(Start.xp).Dbl(Start.yp).Dbl(Start.xp + width).Dbl(Start.yp).Dbl(width);
  f.W.WriteStringUTF8(Text);
  f.Byte(0);
  f.W.WriteStringUTF8("");
}

// A small picture as a BMP file.
std::string SmallBmp()
{
  // One pixel differs from the fill, so the picture is not a single flat colour.
  QImage img(4, 3, QImage::Format_RGB32);
  img.fill(QColor(10, 20, 30));
  img.setPixelColor(1, 1, QColor(200, 0, 0));
  const TRasterPicture p = TRasterPicture::FromImage(img);
  return std::string(p.Bmp.begin(), p.Bmp.end());
}

// A fragment with a record of every annotation kind in its current layout, each with
// realistic inner records; with Dropped also the records the writer leaves out (a
// light) and the old layouts.
std::string AnnotationRecords(bool Dropped)
{
  // The second number given to Rec is the count of inner records that follow, for example four
  // lines for the hatch and two lines with a text for the sign. It must agree with what is written
  // next, or the reader takes a neighbouring record into the structure.
  TFileBytes f;
  f.Frw({100, 50, 2, 3.5});
  // A hatch of type 3 at 45 degrees, step 2.5, over a square of auxiliary lines.
  f.Rec(6, 4).Word(3).Dbl(2.5).Int(0x0000FF).Byte(0).Word(45);
  f.Line(0, 0, 20, 0, 10).Line(20, 0, 20, 20, 10).Line(20, 20, 0, 20, 10).Line(0, 20, 0, 0, 10);
  // Sign 5 at (30, 40): leader, shelf and a text.
  f.Rec(7, 3).Word(5).Dbl(30).Dbl(40);
  f.Line(30, 40, 40, 50, 2).Line(40, 50, 55, 50, 2);
  TextRecord(f, "A-A", {41, 51}, 5);
  // A title block: format 4, multiplicity 1, portrait.
  f.Rec(8, 2).Byte(1).Byte(4).Byte(1).Byte(1).Byte(1).Byte(1).Byte(0);
  f.Line(0, 0, 185, 0).Line(185, 0, 185, 55);
  // A linear dimension of 100 with its value "100" on the line.
  f.Rec(29, 4).Byte(1).Dbl(5).Byte(1).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Word(0).Str("H7", 4);
  f.Dbl(100).Dbl(0.1).Dbl(-0.1).Str("М", 255).Str("±0,1", 255).Str("", 255);
  f.Line(0, 0, 0, 22, 2).Line(100, 0, 100, 22, 2).Line(0, 20, 100, 20, 2);
  TextRecord(f, "100", {42.5, 22}, 5);
  // A framed text.
  f.Rec(12, 2);
  TextRecord(f, "Note", {0, -20}, 3.5);
  f.Line(-1, -21, 8, -21);
  // A spline of kind 2 through three points, its polyline of two lines.
  f.Rec(13, 2).Word(1).Dbl(-1).Int(0x00AA00).Byte(0).Word(2).Word(3);
  const double xs[3] = {0, 10, 20}, ys[3] = {0, 10, 0};
  // The record has room for 50 x values and then 50 y values, 800 bytes, whatever the number of
  // points. The unused places are filled with zeros.
  for (int i = 0; i < 50; ++i)
    f.Dbl(i < 3 ? xs[i] : 0);
  for (int i = 0; i < 50; ++i)
    f.Dbl(i < 3 ? ys[i] : 0);
  f.Line(0, 0, 10, 10).Line(10, 10, 20, 0);
  // A text block of two lines.
  f.Rec(19, 2).Dbl(0).Dbl(-40).Dbl(60).Dbl(-30).Dbl(7);
  TextRecord(f, "first", {0, -33}, 5);
  TextRecord(f, "second", {0, -40}, 5);
  // An assembly, kept as read.
  f.Rec(30, 1).Zeros(600).Line(0, 0, 5, 5).Int(1).Int(1).Dbl(2).Str("w", 40);
  if (Dropped) {
    f.Rec(31).Byte(2).Str("Lamp", 255).Dbl(1).Dbl(2).Dbl(3).Zeros(48).Dbl(0).Dbl(0).Dbl(-1).Zeros(16 + 48);
  }
  // A picture at (5, 6) drawn at 1.5 by 2.5.
  const std::string bmp = SmallBmp();
  // The byte count of the picture comes before the two scale factors, while the picture itself
  // comes after them.
  f.Rec(24).Dbl(5).Dbl(6).Int(int32_t(bmp.size())).Dbl(1.5).Dbl(2.5).Raw(bmp);
  return f.Bytes();
}

TEST_F(Files, AnnotationRecordsReadAsTheirClassesAndWriteBackTheSameBytes)
{
  const std::string file = AnnotationRecords(false);
  SaveGolden("annotation.frw", file);
  const std::string withDropped = AnnotationRecords(true);
  SaveGolden("annotation_light.frw", withDropped);
  // Reads the variant with the light but compares the output with the one without it, so a single
  // pass covers both reading the light and dropping it.
  ASSERT_TRUE(ReadFrg(withDropped, FObl));
  ASSERT_EQ(10, FObl.Count());
  const TStrih& h = At<TStrih>(FObl, 0);
  EXPECT_EQ(3, h.tips);
  EXPECT_EQ(45, h.naks);
  EXPECT_EQ(2.5, h.steps);
  EXPECT_EQ(4, h.Structur->Count());
  const TSpecznak& sign = At<TSpecznak>(FObl, 1);
  EXPECT_EQ(5, sign.nomspc);
  EXPECT_EQ((Pnt{30, 40}), sign.Tp);
  const TStamp& stamp = At<TStamp>(FObl, 2);
  EXPECT_EQ(4, stamp.nomf);
  // The record holds no sheet size. Width and height follow from format 4, multiplicity 1 and
  // portrait, which give 210 by 297.
  EXPECT_EQ(210, stamp.Width);
  EXPECT_EQ(297, stamp.Height);
  const TRazmer& dim = At<TRazmer>(FObl, 3);
  EXPECT_EQ(1, dim.tiprazm);
  EXPECT_EQ(100, dim.Zna);
  EXPECT_EQ("±0,1", dim.txtpo);
  EXPECT_EQ("H7", dim.Kw);
  EXPECT_EQ(4, dim.Structur->Count());
  EXPECT_EQ(ElemFramedText, At<TTextrb>(FObl, 4).nom);
  const TSplain& spl = At<TSplain>(FObl, 5);
  EXPECT_EQ(3, spl.countspl);
  EXPECT_EQ(10, spl.masy[1]);
  const TBlokTxt& block = At<TBlokTxt>(FObl, 6);
  EXPECT_EQ((Pnt{60, -30}), block.tk);
  EXPECT_EQ(7, block.step);
  EXPECT_EQ(ElemAssembly, At<TRawStructure>(FObl, 7).nom);
  EXPECT_EQ("Lamp", At<TMvrLight>(FObl, 8).Name);
  EXPECT_EQ(-1, At<TMvrLight>(FObl, 8).DirZ);
  const TRastr& r = At<TRastr>(FObl, 9);
  EXPECT_EQ(4, r.Bit.Image.width());
  EXPECT_EQ(1.5, r.kx);
  // The light is dropped on writing; everything else comes back byte for byte.
  EXPECT_TRUE(SameBytes(file.substr(FirstRecordOffset), FrgBytes(FObl).substr(FirstRecordOffset)));
  // And a copy of every element writes the same records again.
  TOblBufer copies{ScratchLayerNumber};
  copies.CopyObl(FObl);
  EXPECT_EQ(9, copies.Count()); // copying a light yields nothing
  EXPECT_TRUE(SameBytes(file.substr(FirstRecordOffset), FrgBytes(copies).substr(FirstRecordOffset)));
}

TEST_F(Files, OldLayoutsOfDimensionsAndPicturesAreWrittenInTheCurrentOnes)
{
  const std::string bmp = SmallBmp();
  TFileBytes f;
  f.Frw();
  // Type 9 stores its three texts in fields of 80 characters, and type 29 uses 255. With a length
  // byte each, the body grows from 289 to 814 bytes when the dimension is written again.
  f.Rec(9, 1).Byte(2).Dbl(0).Byte(5).Byte(0).Byte(1).Byte(1).Byte(1).Byte(-1).Word(0).Str("", 4);
  f.Dbl(12).Dbl(0).Dbl(0).Str("R", 80).Str("", 80).Str("", 80).Line(0, 0, 12, 0, 2);
  // The old picture record has no scale factors, so reading it must give 1.0 for both.
  f.Rec(17).Dbl(3).Dbl(4).Int(int32_t(bmp.size())).Raw(bmp);
  f.Rec(17).Dbl(3).Dbl(4).Int(10).Raw("BMbroken!!"); // does not decode: kept as bytes
  f.Rec(24).Dbl(1).Dbl(2).Int(0).Dbl(1).Dbl(1);      // no picture: no element
  SaveGolden("annotation_old.frw", f.Bytes());
  ASSERT_TRUE(ReadFrg(f.Bytes(), FObl));
  ASSERT_EQ(3, FObl.Count());
  const TRazmer& d = At<TRazmer>(FObl, 0);
  EXPECT_EQ("R", d.txtdo);
  EXPECT_EQ(3.5, d.strmm); // none stored: the editor's arrow size
  EXPECT_TRUE(d.paral);
  EXPECT_EQ(-1, d.nzw);
  EXPECT_EQ(1.0, At<TRastr>(FObl, 1).ky);
  EXPECT_TRUE(At<TRastr>(FObl, 2).Bit.Image.isNull());
  EXPECT_EQ("BMbroken!!", std::string(At<TRastr>(FObl, 2).Bit.Bmp.begin(), At<TRastr>(FObl, 2).Bit.Bmp.end()));
  const std::string out = FrgBytes(FObl);
  TOblBufer again{ScratchLayerNumber};
  ASSERT_TRUE(ReadFrg(out, again));
  ASSERT_EQ(3, again.Count());
  EXPECT_EQ(29, Field<uint16_t>(out, FirstRecordOffset));
  EXPECT_EQ("R", At<TRazmer>(again, 0).txtdo);
  // The second record starts behind the dimension: 6 bytes of header, 814 of body and one inner
  // line of 6 + 51. Type 24 there shows that the old picture, too, was written in the current
  // layout.
  EXPECT_EQ(24, Field<uint16_t>(out, FirstRecordOffset + 6 + 814 + 1 * (6 + 51)));
  EXPECT_TRUE(SameBytes(out, FrgBytes(again)));
}

// The stored count must be the number of inner records actually written, not the number of
// elements in the list. If it were larger, the reader would pull records that follow the block
// into it.
TEST_F(Files, AStructureCountsTheRecordsItsInnerListWrites)
{
  auto b = NewBlock(FObl, "B", false);
  b.Target().Add(std::make_unique<TPnt>(Pnt{1, 1}));
  b.Target().Add(std::make_unique<TBlock>(TPColor{}, RamkaCaption, true));
  AddLin(b.Target(), TLinSpec{.Seg = {{0, 0}, {5, 0}}});
  // A raw assembly whose inner list is empty writes nothing at all.
  b.Target().Add(std::make_unique<TRawStructure>(30, TPColor{}, std::vector<uint8_t>(600)));
  // A block holding only a point writes the empty record.
  auto only = std::make_unique<TBlock>(TPColor{}, "P", false);
  only->Structur->Add(std::make_unique<TPnt>(Pnt{2, 2}));
  b.Target().Add(std::move(only));
  AddLin(FObl, TLinSpec{.Seg = {{0, 1}, {5, 1}}});
  const std::string bytes = FrgBytes(FObl);
  EXPECT_EQ(115, Field<uint16_t>(bytes, FirstRecordOffset));
  // Of the five inner elements only the line and the block "P" are written. The point, the block
  // with the RamkaCaption title and the empty assembly do not count.
  EXPECT_EQ(2, Field<int32_t>(bytes, FirstRecordOffset + 2));
  TOblBufer back{ScratchLayerNumber};
  ASSERT_TRUE(ReadFrg(bytes, back));
  ASSERT_EQ(2, back.Count());
  const TBlock& outer = At<TBlock>(back, 0);
  ASSERT_EQ(2, outer.Structur->Count());
  EXPECT_EQ(0, At<TBlock>(*outer.Structur, 1).Structur->Count());
  // The line behind the block is still on the outer level, which proves that the count ended the
  // block in the right place.
  EXPECT_EQ((LIN{{0, 1}, {5, 1}}), At<TLin>(back, 1).Tli);
}

// ---- damaged and old files

struct TFileCase {
  // Result is the return value and decides the expected message: empty on success,
  // FileStructureError on failure. A refused fragment leaves an empty list even if good records
  // came first, whereas a refused sheet may keep what was already read.
  const char* Name;
  std::string Bytes;
  bool Sheet;
  bool Result;
  int Count; // elements read into the list (fragments) or into layer 1 of view 1
};

// Drops the last N bytes. N must not exceed the length, because the unsigned subtraction would
// wrap and substr would return the whole string.
std::string Cut(const std::string& S, size_t N)
{
  return S.substr(0, S.size() - N);
}

// Builds a chain of Depth blocks, each announcing one inner record, with a line in the innermost.
// FileCases uses it on both sides of the limit: 64 levels are read, 65 are refused.
std::string Nested(int Depth)
{
  TFileBytes f;
  f.Frw();
  for (int i = 0; i < Depth; ++i)
    f.BlockRec(1);
  f.Line(0, 0, 1, 1);
  return f.Bytes();
}

std::vector<TFileCase> FileCases()
{
  std::vector<TFileCase> c;
  const std::string line = TFileBytes().Frw().Line(0, 0, 1, 1).Bytes();
  c.push_back({"fragment", line, false, true, 1});
  c.push_back({"empty fragment", "", false, true, 0});
  c.push_back({"wrong fragment magic", TFileBytes().Header("*MAVOR*LDW*").Line(0, 0, 1, 1).Bytes(), false, false, 0});
  // Only the length byte and the magic, 12 bytes in all, with no version or header block behind
  // them.
  c.push_back({"short fragment", "\x0b*MAVOR*FRW*", false, false, 0});
  c.push_back({"fragment version 34", TFileBytes(34).Frw().Line(0, 0, 1, 1).Bytes(), false, false, 0});
  c.push_back({"version 80, four-byte headers", TFileBytes(80).Frw().Line(0, 0, 1, 1).Bytes(), false, true, 1});
  // The stored block length decides where the records begin, at 166 + 64 = 230 here. A reader that
  // assumed 80 would start in the middle of the line.
  c.push_back({"header block of 64", TFileBytes().Header("*MAVOR*FRW*", 64).Line(0, 0, 1, 1).Bytes(), false, true, 1});
  c.push_back({"header block of 96", TFileBytes().Header("*MAVOR*FRW*", 96).Line(0, 0, 1, 1).Bytes(), false, true, 1});
  // The line record takes 57 bytes. Without the last 8 the header is whole but the body is short,
  // which is an error in a fragment.
  c.push_back({"cut inside a record", Cut(line, 8), false, false, 0});
  // Only 3 bytes of the record are left, fewer than its 6-byte header. That counts as the end of
  // the list and not as damage, so the read succeeds with no elements.
  c.push_back({"cut inside a header", Cut(line, 54), false, true, 0});
  c.push_back({"huge inner count", TFileBytes().Frw().BlockRec(0x7FFFFFFF).Line(0, 0, 1, 1).Bytes(), false, false, 0});
  c.push_back({"negative inner count", TFileBytes().Frw().BlockRec(-2).Line(0, 0, 1, 1).Bytes(), false, false, 0});
  c.push_back({"nesting of 64", Nested(64), false, true, 1});
  c.push_back({"nesting of 65", Nested(65), false, false, 0});
  // Announces a gigabyte of picture with two bytes behind it. The size has to be checked against
  // the data that is left, not simply allocated.
  c.push_back({"huge raster", TFileBytes().Frw().Rec(24).Dbl(0).Dbl(0).Int(1 << 30).Dbl(1).Dbl(1).Raw("BM").Bytes(), false, false, 0});
  c.push_back({"huge cell count", TFileBytes().Frw().Rec(18, 1 << 28).Str("S", 255).Zeros(181).Bytes(), false, false, 0});
  c.push_back({"negative cell count", TFileBytes().Frw().Rec(18, -5).Str("S", 255).Zeros(181).Bytes(), false, false, 0});
  // Ten integers follow the number k, so the data is present in both cases and it is the value of
  // k that is refused.
  for (uint16_t k : {0, 10}) {
    TFileBytes f;
    f.Frw().Rec(16).Word(k);
    for (int i = 0; i < 10; ++i)
      f.Int(i);
    c.push_back({k == 0 ? "old cell range 0" : "old cell range 10", f.Bytes(), false, false, 0});
  }
  // Here k is acceptable, but the second integer points about a million bytes ahead, far past the
  // end. The lambda is called on the spot to build the bytes inside the list.
  c.push_back({"old cells beyond the data", [] {
                 TFileBytes f;
                 f.Frw().Rec(16).Word(1).Int(0).Int(1 << 20);
                 for (int i = 0; i < 8; ++i)
                   f.Int(0);
                 return f.Bytes();
               }(), false, false, 0});
  // The line in front of the panel record is read correctly, yet the expected count is 0: a
  // fragment is taken whole or not at all.
  c.push_back({"panel block", TFileBytes().Frw().Line(0, 0, 1, 1).Rec(20, 5).Zeros(400).Bytes(), false, false, 0});
  c.push_back({"estimate with items", TFileBytes().Frw().Estimate(1).Zeros(64).Bytes(), false, false, 0});
  c.push_back({"empty estimate", TFileBytes().Frw().Estimate().Line(0, 0, 1, 1).Bytes(), false, true, 1});
  // All 11 parameters of 53 bytes are really there, so it is their number that is refused and not
  // a lack of data.
  c.push_back({"assembly with 11 parameters",
               TFileBytes().Frw().Rec(30, 1).Zeros(600).Line(0, 0, 1, 1).Int(11).Zeros(11 * 53).Bytes(), false, false, 0});
  c.push_back({"huge furniture parameter count",
               TFileBytes().Frw().Rec(22, 18).Word(1).Str("", 255).Str("", 255).Dbl(1).Int(1 << 29).Bytes(), false, false, 0});
  // An unknown type is not an error. Reading stops there with success, and the second line is
  // never reached.
  c.push_back({"unknown type ends the list", TFileBytes().Frw().Line(0, 0, 1, 1).Rec(77).Line(0, 0, 2, 2).Bytes(), false, true, 1});
  // The first line is only 0.0005 long and the second is auxiliary. A fragment drops both and
  // still succeeds.
  c.push_back({"zero-length and auxiliary lines", TFileBytes().Frw().Line(1, 1, 1.0005, 1).Line(0, 0, 3, 3, 0).Bytes(), false, true, 0});

  const std::string sheetLine = TFileBytes().Ldw().Line(0, 0, 1, 1).Bytes();
  c.push_back({"sheet", sheetLine, true, true, 1});
  c.push_back({"wrong sheet magic", TFileBytes().Frw().Line(0, 0, 1, 1).Bytes(), true, false, 0});
  c.push_back({"empty sheet", "", true, false, 0});
  c.push_back({"sheet version 34", TFileBytes(34).Ldw().Line(0, 0, 1, 1).Bytes(), true, false, 0});
  // Unlike a fragment, a sheet keeps the auxiliary line, so both lines count.
  c.push_back({"sheet version 80", TFileBytes(80).Ldw().Line(0, 0, 1, 1).Line(0, 0, 2, 2, 0).Bytes(), true, true, 2});
  // Puts the sheet magic over the first 12 bytes of a fragment, the length byte and 11 characters.
  // The rest of the header and the 65 blocks stay as they were.
  c.push_back({"sheet nesting of 65", "\x0b*MAVOR*LDW*" + Nested(65).substr(12), true, false, 1});
  {
    TFileBytes f;
    f.Ldw().Rec(1111).Word(0).Byte(2).Dbl(1).Dbl(0).Dbl(0).Zeros(8 + 4 + 257).Str("V", 255);
    // The layer numbers are all different, so each record asks for a new layer and the 300 of them
    // pass the limit within one view.
    for (int i = 0; i < 300; ++i)
      f.Rec(110).Word(uint16_t(1000 + i)).Word(2).Int(0).Str("", 255);
    c.push_back({"layers past 256", f.Bytes(), true, false, 0});
  }
  c.push_back({"product data with huge parameter count",
               TFileBytes().Ldw().Rec(21, 44).Dbl(1).Dbl(2).Dbl(3).Dbl(4).Int(0).Int(1).Int(1 << 28).Line(0, 0, 1, 1).Bytes(),
               true, false, 0});
  return c;
}

TEST_F(Files, DamagedAndOldFilesGiveTheirResult)
{
  for (const TFileCase& c : FileCases()) {
    SCOPED_TRACE(c.Name);
    // A leftover message shows whether the reader touches it: success has to clear it and failure
    // has to replace it.
    FContext.PendingMessage = "old";
    if (!c.Sheet) {
      TOblBufer l{ScratchLayerNumber};
      EXPECT_EQ(c.Result, ReadFrg(c.Bytes, l));
      EXPECT_EQ(c.Result ? "" : FileStructureError, FContext.PendingMessage);
      EXPECT_EQ(c.Count, l.Count());
    } else {
      auto d = std::make_unique<TOblOkn>("", 1.0);
      EXPECT_EQ(c.Result, ReadLdw(c.Bytes, *d));
      EXPECT_EQ(c.Result ? "" : FileStructureError, FContext.PendingMessage);
      // Records without a view or layer record before them land in layer 1 of view 1, so that is
      // where the elements are counted.
      EXPECT_EQ(c.Count, d->Items(1)->Items(1)->Count());
    }
  }
}

TEST_F(Files, ASheetCutInsideARecordRaisesTheReadError)
{
  TOblOkn d("", 1.0);
  const std::string b = TFileBytes().Ldw().Line(0, 0, 1, 1).Line(0, 0, 2, 2).Bytes();
  // A fragment cut like this returns false, but here the exception reaches the caller. Of the
  // second line's 57 bytes 47 are left, and the first line stays in the document.
  EXPECT_THROW(ReadLdw(Cut(b, 10), d), EReadError);
  EXPECT_EQ(1, d.Items(1)->Items(1)->Count());
  // Drawing is switched off during a read and must be switched on again even when an exception
  // ends it.
  EXPECT_FALSE(FContext.NotDraw);
}

TEST_F(Files, AWrongSheetMagicEmptiesTheDocument)
{
  TOblOkn d("", 1.0);
  AddLin(*d.Items(1)->Items(1), TLinSpec{.Seg = {{0, 0}, {1, 1}}});
  // Adds a view on top of the line, so the test sees both the views and the contents being reset.
  d.AddWid(1);
  EXPECT_FALSE(ReadLdw(TFileBytes().Frw().Bytes(), d));
  EXPECT_EQ(2, d.Count());
  EXPECT_EQ(0, d.Items(1)->Items(1)->Count());
}


// ---- sheets

class Sheets : public Files {
protected:
  Sheets()
  {
    // Makes the fixture's document the current one. The values below are context state that
    // differs from one field to the next, so a mixed-up pair would show; NomPanelTek is later
    // expected in the document as NomPa.
    FModel.OknTek = &FDoc;
    FContext.KFokno = 1.25;
    FContext.XLsk = 3;
    FContext.YLsk = 4;
    FContext.Xokno = 5;
    FContext.Yokno = 6;
    FContext.NomPanelTek = 7;
  }
  // Two views: the sheet with a framed-text stand-in and cells, the model view with
  // a named layer, a text, a line and a hidden line.
  void FillDocument()
  {
    FDoc.SaveNameIzdelie = "Тумба";
    FDoc.SaveNameZakaz = "Заказ 1";
    FDoc.EsRamka = true;
    TOblBufer& model = *FDoc.Items(1)->Items(1);
    model.ImjS = "Контур";
    model.Color = 0x0000FF;
    AddLin(model, TLinSpec{.Color = {0x0000FF, true}, .Seg = {{0, 0}, {100, 0}}});
    AddText(model, TTextSpec{.Color = {0x0000FF, true}, .FontName = "GostMavor", .Text = "Паз 10x4",
                             .Start = {5, 5}, .Height = 5, .Italic = true});
    AddLin(model, TLinSpec{.Seg = {{0, 9}, {9, 9}}});
    // Index 2 is the second line, after the first line and the text. Because it is hidden, a
    // normal write leaves two elements in this layer.
    model.Items(2)->TmpNotWidim = true;
    FDoc.Items(1)->SetParamWid(2, 10, 20, "Главный", 1);
    TOblBufer& sheet = *FDoc.Items(0)->Items(1);
    auto stamp = std::make_unique<TStamp>(TPColor{});
    stamp->tip_stampa = 1;
    stamp->nomf = 3;
    stamp->nstamp = stamp->forma = stamp->kratf = 1;
    stamp->wsp_graf = true;
    AddLin(*stamp->Structur, TLinSpec{.Seg = {{0, 0}, {185, 0}}});
    sheet.Add(std::move(stamp));
    auto cell = std::make_unique<TMasStamp>();
    cell->GRight = 185;
    cell->s[0] = "Разраб.";
    FDoc.ListStampOkn->ims = "Штамп";
    // Removes the cells already present, so that the document holds just the one added next.
    FDoc.ListStampOkn->Clear();
    FDoc.ListStampOkn->Cells.push_back(std::move(cell));
  }
  TOblOkn FDoc{"", 1.0};
};

TEST_F(Sheets, SheetWrittenAsVersion100AndAsVersion81)
{
  FillDocument();
  const std::string v100 = LdwBytes(FDoc, 100);
  const std::string v81 = LdwBytes(FDoc, 81);
  SaveGolden("sheet100.ldw", v100);
  SaveGolden("sheet81.ldw", v81);
  EXPECT_EQ("*MAVOR*LDW*", v100.substr(1, 11));
  EXPECT_EQ(100, Field<uint16_t>(v100, 162));
  EXPECT_EQ(81, Field<uint16_t>(v81, 162));
  EXPECT_EQ(2.0, Field<double>(v100, 166 + 5 * 8));
  // A zero in this place of the header block goes with EsRamka being set, and reading the sheet
  // back restores that flag.
  EXPECT_EQ(0.0, Field<double>(v100, 166 + 7 * 8)); // has a sheet frame
  EXPECT_EQ(1111, Field<uint16_t>(v100, FirstRecordOffset));
  // The hidden line is left out unless asked for.
  EXPECT_EQ(v100.size() + 57, LdwBytes(FDoc, 100, true).size());
  // Writing also changes the document: it takes over the panel number of the context.
  EXPECT_EQ(7, FDoc.NomPa);
  // Versions whose record headers are shorter cannot be written.
  for (int version : {80, 101}) {
    TMemoryStream m;
    TMvrStreamWrapper w{&m};
    EXPECT_THROW(TRWFiles::WriteOblToStream(FContext, FDoc, w, version, false), EDraft2DError);
    // The version is refused before the first byte goes out, so a rejected call leaves the stream
    // empty.
    EXPECT_EQ(0, m.GetSize());
  }
}

TEST_F(Sheets, TheGivenContextReadsAndWritesWhicheverIsCurrent)
{
  FillDocument();
  const std::string bytes = LdwBytes(FDoc, 100);
  // The write above has already set this to 7. Without the reset, the check after the next write
  // would pass on the old value.
  FDoc.NomPa = 0;
  // Another editor current, with a view, a scale, a panel number and a message of its
  // own, and no model.
  TEditorContext other{TestDraftServices()};
  other.Drafting.MstbTek = 7;
  other.KFokno = 3;
  other.XLsk = 30;
  other.ParRaz80.strrazmm = 9;
  other.NomPanelTek = 70;
  other.PendingMessage = "other";
  // From here on Editor() returns the other context, so any code that asked for the current editor
  // instead of using its argument would pick up the wrong values.
  TEditorScope scope(other);
  {
    // The header and the panel number come from the given context.
    TMemoryStream m;
    TMvrStreamWrapper w{&m};
    TRWFiles::WriteOblToStream(FContext, FDoc, w, 100, false);
    EXPECT_TRUE(SameBytes(bytes, m.AsByteString()));
    EXPECT_EQ(7, FDoc.NomPa);
  }
  // Moves the scale away from 2, so the value checked after the read must come from the sheet.
  FContext.Drafting.MstbTek = 9;
  TOblOkn back("", 1.0);
  TBufferStream sheet(bytes);
  ASSERT_TRUE(TRWFiles::ReadLDWFromStream(FContext, sheet, back)) << FContext.PendingMessage;
  EXPECT_EQ(2.0, FContext.Drafting.MstbTek);
  EXPECT_EQ("Тумба", back.SaveNameIzdelie);
  const std::string junk(100, 'x');
  TBufferStream badSheet(junk);
  EXPECT_FALSE(TRWFiles::ReadLDWFromStream(FContext, badSheet, back));
  EXPECT_EQ(FileStructureError, FContext.PendingMessage);
  FContext.PendingMessage.clear();
  TOblBufer list{ScratchLayerNumber};
  TBufferStream badFragment(junk);
  EXPECT_FALSE(TRWFiles::ReadFrgFromStream(FContext, badFragment, list));
  EXPECT_EQ(FileStructureError, FContext.PendingMessage);
  // The other editor must come through untouched: no scale taken from the sheet and no message
  // from the two refused reads.
  EXPECT_EQ(7.0, other.Drafting.MstbTek);
  EXPECT_EQ("other", other.PendingMessage);
}

TEST_F(Sheets, SheetReadsBackAndWritesTheSameBytes)
{
  FillDocument();
  for (int version : {100, 81}) {
    SCOPED_TRACE(version);
    const std::string bytes = LdwBytes(FDoc, version);
    TOblOkn back("", 1.0);
    // The read must bring the scale back to 2. The comparison at the end needs this too, because
    // the header of the second write takes the scale from the context.
    FContext.Drafting.MstbTek = 9;
    ASSERT_TRUE(ReadLdw(bytes, back));
    EXPECT_EQ(2.0, FContext.Drafting.MstbTek);
    EXPECT_TRUE(back.EsRamka);
    EXPECT_EQ("Тумба", back.SaveNameIzdelie);
    EXPECT_EQ("Заказ 1", back.SaveNameZakaz);
    EXPECT_EQ("Главный", back.Items(1)->ImjW);
    EXPECT_EQ(10.0, back.Items(1)->XskW);
    EXPECT_EQ("Контур", back.Items(1)->Items(1)->ImjS);
    ASSERT_EQ(2, back.Items(1)->Items(1)->Count());
    EXPECT_EQ("Паз 10x4", At<TText>(*back.Items(1)->Items(1), 1).Tte.txt);
    // Only the stored cell: the standard cells the new document started with go.
    ASSERT_EQ(1, back.ListStampOkn->Cells.size());
    EXPECT_EQ("Разраб.", back.ListStampOkn->Cells[0]->s[0]);
    EXPECT_EQ(1, back.Items(0)->Items(1)->Count());
    EXPECT_TRUE(SameBytes(bytes, LdwBytes(back, version)));
  }
}

// Stored under a standard form's name, a title block's cells still come back as
// stored: two cells, not the form's 65 with the two after them.
TEST_F(Sheets, StandardNamedTitleBlockKeepsOnlyItsStoredCells)
{
  FillDocument();
  TListStamp& cells = *FDoc.ListStampOkn;
  cells.SetNom(TListStamp::StampName(1));
  ASSERT_EQ(1, cells.NomerStamp);
  auto second = std::make_unique<TMasStamp>(*cells.Cells[0]);
  second->s[0] = "Пров.";
  cells.Cells.push_back(std::move(second));
  TOblOkn back("", 1.0);
  // A new document starts with the 65 cells of a standard form. This confirms that the read below
  // has something to replace.
  ASSERT_EQ(65u, back.ListStampOkn->Cells.size());
  ASSERT_TRUE(ReadLdw(LdwBytes(FDoc, 100), back));
  EXPECT_EQ(TListStamp::StampName(1), back.ListStampOkn->ims);
  EXPECT_EQ(1, back.ListStampOkn->NomerStamp);
  ASSERT_EQ(2u, back.ListStampOkn->Cells.size());
  EXPECT_EQ("Разраб.", back.ListStampOkn->Cells[0]->s[0]);
  EXPECT_EQ("Пров.", back.ListStampOkn->Cells[1]->s[0]);
}

TEST_F(Sheets, ThreeViewRecordsGiveThreeViews)
{
  TFileBytes f;
  f.Ldw();
  // The scales are 1.5, 2.5 and 3.5, and only the last view carries the byte 1 that makes it
  // current.
  for (int i = 0; i < 3; ++i)
    f.Rec(1111).Word(uint16_t(i)).Byte(i == 2 ? 1 : 2).Dbl(i + 1.5).Dbl(0).Dbl(0).Zeros(8 + 4 + 257).Str("V", 255);
  // Layer records belong to the view record before them, here the third. The empty name leaves the
  // layer its default one, and the line behind layer 255 must not end up in layer 1.
  f.Rec(110).Word(1).Word(1).Int(0x00FF00).Str("", 255).Line(0, 0, 5, 5);
  f.Rec(110).Word(255).Word(1).Int(0).Str("", 255).Line(0, 0, 6, 6);
  ASSERT_TRUE(ReadLdw(f.Bytes(), FDoc));
  ASSERT_EQ(3, FDoc.Count());
  EXPECT_EQ(3.5, FDoc.Items(2)->MstbW);
  EXPECT_EQ(2, FDoc.Vtekwid);
  EXPECT_EQ(1, FDoc.Items(2)->Items(1)->Count());
  EXPECT_EQ(0x00FF00, FDoc.Items(2)->Items(1)->Color);
  EXPECT_EQ("Слой1", FDoc.Items(2)->Items(1)->ImjS);
}

// Every element of a view is divided by its scale when the view is shown: a damaged
// scale is refused as the file's damage, never taken.
TEST_F(Sheets, AViewWithoutAUsableScaleDamagesTheFile)
{
  const double inf = std::numeric_limits<double>::infinity();
  // The first four pairs have an unusable scale: zero, negative, infinite or not a number. The
  // last two have a good scale but an offset that is not finite.
  for (const auto& [scale, x] : std::vector<std::pair<double, double>>{
           {0, 0}, {-2, 0}, {inf, 0}, {std::nan(""), 0}, {1, inf}, {1, std::nan("")}}) {
    SCOPED_TRACE(std::to_string(scale) + " " + std::to_string(x));
    TFileBytes f;
    f.Ldw();
    f.Rec(1111).Word(0).Byte(1).Dbl(scale).Dbl(x).Dbl(0).Zeros(8 + 4 + 257).Str("V", 255);
    TOblOkn d("", 1.0);
    FContext.PendingMessage.clear();
    EXPECT_FALSE(ReadLdw(f.Bytes(), d));
    EXPECT_EQ(FileStructureError, FContext.PendingMessage);
    // The view keeps its scale of 1, so the bad value was refused before it was stored.
    EXPECT_EQ(1.0, d.Items(0)->MstbW);
  }
}

// Each read has its own document: the title block of a fragment goes to the document
// current when it is read, never to the one a sheet read last.
TEST_F(Sheets, FragmentRecordsGoToTheCurrentDocument)
{
  FillDocument();
  const std::string sheet = LdwBytes(FDoc, 100);
  {
    // This document is destroyed before the fragment is read. If the reader still held on to the
    // last sheet's document, it would now be using a dead one.
    auto first = std::make_unique<TOblOkn>("", 1.0);
    ASSERT_TRUE(ReadLdw(sheet, *first));
  }
  TFileBytes f;
  f.Frw().Rec(8, 1).Byte(1).Byte(5).Byte(1).Byte(2).Byte(1).Byte(0).Byte(1).Line(0, 0, 9, 9);
  f.Estimate().Line(0, 0, 1, 1);
  const int before = FDoc.Items(0)->Items(1)->Count();
  ASSERT_TRUE(ReadFrg(f.Bytes(), FObl));
  // Only the line stays in the list. The title block moves to the sheet view of the current
  // document, and the empty estimate just passes on its names.
  EXPECT_EQ(1, FObl.Count());
  EXPECT_EQ(before + 1, FDoc.Items(0)->Items(1)->Count());
  EXPECT_EQ(0, FDoc.ListStampOkn->Nomf);
  EXPECT_EQ("izd", FDoc.SaveNameIzdelie);
  // Without a current document they stay in the list.
  FModel.OknTek = nullptr;
  ASSERT_TRUE(ReadFrg(f.Bytes(), FObl));
  // Reading replaces the old contents of the list; appending would give 3 here. The two elements
  // are the title block and the line, as an empty estimate leaves no element.
  EXPECT_EQ(2, FObl.Count());
  EXPECT_EQ(8, FObl.Items(0)->nom);
}

TEST_F(Sheets, FileWritersReplaceTheFile)
{
  FillDocument();
  const auto dir = std::filesystem::temp_directory_path();
  const auto file = dir / ("kd_sheet_" + std::to_string(getpid()) + ".ldw");
  TRWFiles::WriteOblToFile(FContext, FDoc, file.string(), 100, false);
  TOblOkn back("", 1.0);
  ASSERT_TRUE(TRWFiles::ReadLDWFromFile(Editor(), file.string(), back));
  EXPECT_TRUE(SameBytes(LdwBytes(FDoc, 100), LdwBytes(back, 100)));
  std::filesystem::remove(file);
  // A file that cannot be opened makes the writer throw, while the reader below only returns
  // false.
  EXPECT_THROW(TRWFiles::WriteOblToFile(FContext, FDoc, (dir / "no such folder" / "x.ldw").string(), 100, false), EDraft2DError);
  double mm = 0;
  EXPECT_FALSE(TRWFiles::ReadFrgFromFileMstb(Editor(), (dir / "no such folder" / "x.frw").string(), FObl, mm));
}

// ---- threads

TEST(FilesThreads, TwoThreadsReadInTheirOwnContexts)
{
  // Builds 50 vertical lines whose x values start at the base point. The two files therefore
  // differ in header and contents, and a mix-up between threads shows in either.
  auto bytesAt = [](Pnt Base) {
    TEditorContext c{TestDraftServices()};
    TEditorScope scope(c);
    TDraftModel m(c);
    TBoxTexts texts;
    c.Texts = &texts;
    c.KomPnt[3] = Base;
    TOblBufer l{ScratchLayerNumber};
    for (int i = 0; i < 50; ++i)
      AddLin(l, TLinSpec{.Seg = {{Base.xp + i, 0}, {Base.xp + i, 10}}});
    return FrgBytes(l);
  };
  const std::string a = bytesAt({100, 50}), b = bytesAt({-7, 3});
  std::array<int, 2> good{};
  auto reader = [&](const std::string& Bytes, Pnt Base, int& Good) {
    TEditorContext c(TestDraftServices(), {}, true);
    // ReadFrg asks for the current editor, so each thread has to make its own context current
    // before it reads.
    TEditorScope scope(c);
    TDraftModel m(c);
    TBoxTexts texts;
    c.Texts = &texts;
    for (int n = 0; n < 200; ++n) {
      TOblBufer l{ScratchLayerNumber};
      TFrgHeader h;
      // The count is tested before Items(49) is used, so a short list fails the condition instead
      // of being read past its end. The last line must start at the base x plus 49.
      if (ReadFrg(Bytes, l, &h) && l.Count() == 50 && h.Base == Base && c.KomPnt[3] == Base &&
          dynamic_cast<TLin&>(*l.Items(49)).Tli.pl1.xp == Base.xp + 49)
        ++Good;
    }
  };
  // Each thread counts into its own array element, and the main thread looks at them only after
  // both joins, so the counters need no lock.
  std::thread t1(reader, std::cref(a), Pnt{100, 50}, std::ref(good[0]));
  std::thread t2(reader, std::cref(b), Pnt{-7, 3}, std::ref(good[1]));
  t1.join();
  t2.join();
  EXPECT_EQ(200, good[0]);
  EXPECT_EQ(200, good[1]);
}


TEST_F(Sheets, InsertFragmentReaderRescalesAndTakesTheLayerColour)
{
  FDoc.SetTekwid(1);
  FContext.SloyTek = 1;
  FModel.OblSloi[1]->Color = 0x00AA00;
  double oldScale = 0;
  int rescaled = 0;
  TDraftServices fake;
  // Stands in for the text rescaling and records what it is given. It captures locals by
  // reference, so the scope that installs it is declared after them and ends first.
  fake.RescaleTextsInList = [&](TOblBufer& L, bool OnlyStructures, double Old) {
    EXPECT_FALSE(OnlyStructures);
    EXPECT_TRUE(FContext.NotDraw);
    oldScale = Old;
    rescaled = L.Count();
    FContext.KomPnt[3] = {}; // a rescale that moves the base point does not keep it
  };
  TDraftServicesScope services(std::move(fake));
  TFileBytes f;
  f.Frw({100, 50, 4});
  // The body is 51 bytes: three words, the thickness, the colour, one byte and four coordinates.
  // The stored colour 0x123456 has to give way to that of the current layer.
  f.Rec(1, 51).Word(1).Word(0).Word(0).Dbl(-1).Int(0x123456).Byte(1).Dbl(0).Dbl(0).Dbl(5).Dbl(5);
  const auto file = std::filesystem::temp_directory_path() / ("kd_insert_" + std::to_string(getpid()) + ".frw");
  {
    std::ofstream o(file, std::ios::binary);
    const std::string b = f.Bytes();
    o.write(b.data(), std::streamsize(b.size()));
  }
  ASSERT_TRUE(TRWFiles::ReadFrgFromFile(Editor(), file.string(), FObl));
  EXPECT_EQ(4.0, oldScale);
  EXPECT_EQ(1, rescaled);
  // The callback wiped the base point, so this passes only if the reader sets it again after
  // rescaling.
  EXPECT_EQ((Pnt{100, 50}), FContext.KomPnt[3]);
  EXPECT_EQ(0x00AA00, FObl.Items(0)->ColorEl.Color);
  // A damaged one leaves the list empty and the message for the window.
  {
    // Opening the file again empties it, so only the bare magic remains and the read fails.
    std::ofstream o(file, std::ios::binary);
    o << "\x0b*MAVOR*FRW*";
  }
  EXPECT_FALSE(TRWFiles::ReadFrgFromFile(Editor(), file.string(), FObl));
  EXPECT_EQ(0, FObl.Count());
  EXPECT_EQ(FileStructureError, FContext.PendingMessage);
  std::filesystem::remove(file);
  FModel.OknTek = nullptr;
  EXPECT_FALSE(TRWFiles::ReadFrgFromFile(Editor(), file.string(), FObl));
}

TEST_F(Files, BareListsOfEitherHeaderSize)
{
  for (int version : {80, 100}) {
    // A bare list has no file header to tell the version, so the reader is given it as an
    // argument. It decides whether record headers are four or six bytes long.
    TFileBytes f(version);
    f.Line(0, 0, 1, 1).BlockRec(1).Line(2, 2, 3, 3).Line(0, 0, 4, 4, 0);
    const std::string bytes = f.Bytes();
    TBufferStream s(bytes);
    TOblBufer l{ScratchLayerNumber};
    EXPECT_TRUE(TRWFiles::ReadOblFromStream(Editor(), s, l, version));
    // The line and the block make two. The block's inner line belongs to the block, and the
    // auxiliary line is dropped as in a fragment.
    EXPECT_EQ(2, l.Count()) << version;
  }
  TFileBytes damaged;
  damaged.BlockRec(1 << 30);
  const std::string bytes = damaged.Bytes();
  TBufferStream s(bytes);
  TOblBufer l{ScratchLayerNumber};
  EXPECT_FALSE(TRWFiles::ReadOblFromStream(Editor(), s, l, 100));
  EXPECT_EQ(FileStructureError, FContext.PendingMessage);
}

TEST_F(Sheets, SheetsKeepAuxiliaryLinesWithoutThickness)
{
  TFileBytes f;
  f.Ldw().Line(0, 0, 5, 5, 0);
  ASSERT_TRUE(ReadLdw(f.Bytes(), FDoc));
  ASSERT_EQ(1, FDoc.Items(1)->Items(1)->Count());
  // The auxiliary line is kept with a thickness of -1. The same record read as a fragment, below,
  // leaves nothing.
  EXPECT_EQ(-1.0, FDoc.Items(1)->Items(1)->Items(0)->tolst);
  TOblBufer l{ScratchLayerNumber};
  ASSERT_TRUE(ReadFrg(TFileBytes().Frw().Line(0, 0, 5, 5, 0).Bytes(), l));
  EXPECT_EQ(0, l.Count());
}

} // namespace
