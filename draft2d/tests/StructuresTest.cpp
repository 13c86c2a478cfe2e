/*
 * Exercises composite elements, structures and captioned blocks, through editing, extents, drawing
 * and saving. A fixture builds a sample block in its own layer, apart from the general write
 * buffer FWrite, so a check can tell which buffer a result reached. Rebuilding edits are listed
 * once in a table and run against a healthy block, a block with a failing inner element and the
 * frame block. The state that ties the cases together is FModel.OblWrite, which a guard redirects
 * while a block is filled and which must point back to FWrite afterwards, also after an exception.
 */
#include "draft2d/base/Draft2DError.h"
#include "draft2d/elements/Stretch.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/tests/ElementsTestSupport.h"
#include "persistence/Stream.h"

#include <cstring>
#include <functional>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// An inner element whose changing operations fail half-way through a rebuild.
class TFailing : public TFakeElem {
public:
  // The base gets an ordinary line, so the element sits in a list like its neighbours until one of
  // the overridden operations is called.
  TFailing() : TFakeElem(ElemLine, LIN{{0, 0}, {1, 1}}) {}
  void Affin(bool, double, double, double, double, const Pnt&, bool) override { Fail(); }
  void Summet(bool, const LIN&, bool) override { Fail(); }
  void LinRN(bool, double, double) override { Fail(); }
  void PntRN(bool, double, double) override { Fail(); }
  void UglRN(const Pnt&, double, bool) override { Fail(); }
  void RadRN(const Pnt&, double) override { Fail(); }

private:
  [[noreturn]] static void Fail() { throw EDraft2DError("inner element failed"); }
};

// Fixture with a separate source layer. FLayer belongs to the fixture and FWrite to the base, so a
// copy that lands in the wrong buffer shows up in the counts.
class Structures : public TElementsTest {
protected:
  // A block in the layer holding the line (1, 0)-(2, 0) and the circle about (5, 5).
  TBlock& Block(const std::string& Caption = "B")
  {
    // The unique_ptr owns the block while it is filled and then passes it to FLayer. The returned
    // reference is good only until the layer is cleared, which is why the loops below call Block()
    // again after each AllClear.
    auto b = std::make_unique<TBlock>(TPColor{9, true}, Caption, true);
    {
      // Redirects WriteTarget() to the block's own list. The inner scope ends the redirection
      // before the block moves into the layer.
      TOblWriteGuard w(b->Structur.get());
      AddLin(WriteTarget(), TLinSpec{.Seg = {{1, 0}, {2, 0}}});
      AddOkr(WriteTarget(), TOkrSpec{.Circle = {{5, 5}, 1}});
    }
    return static_cast<TBlock&>(*FLayer.Add(std::move(b)));
  }
  TOblBufer FLayer{1};
};

// One edit that builds a changed copy. IntoLayer says where the copy is expected: behind its
// source in FLayer, or alone in FWrite.
struct TRebuildCase {
  const char* Name;
  bool IntoLayer; // else into OblWrite
  std::function<void(TElement&)> Op;
};

// Shared by three tests, so a new row is checked for success, for failure and for refusal by the
// frame block. Only the first row passes true as Affin's first argument, and only it expects its
// copy in the layer.
const TRebuildCase RebuildCases[] = {
    {"transform into the own buffer", true, [](TElement& e) { e.Affin(true, Pi / 2, 10, 0, 2, {}, true); }},
    {"transform into OblWrite", false, [](TElement& e) { e.Affin(false, Pi / 2, 10, 0, 2, {}, true); }},
    {"mirror", false, [](TElement& e) { e.Summet(false, LIN{{0, 0}, {0, 1}}, true); }},
    {"linear stretch", false, [](TElement& e) { e.LinRN(true, 1, 1); }},
    {"point stretch", false, [](TElement& e) { e.PntRN(true, 1, 1); }},
    {"angular stretch", false, [](TElement& e) { e.UglRN({0, 0}, Pi, true); }},
    {"radial stretch", false, [](TElement& e) { e.RadRN({0, 0}, 1); }},
};

TEST_F(Structures, RebuildLeavesOblWriteAsItWas)
{
  // Wide enough to hold the line and the circle whole, so the stretches move both elements without
  // cutting them and the copy again has two.
  SetWindow({-100, -100}, {100, 100});
  for (const TRebuildCase& c : RebuildCases) {
    FLayer.AllClear();
    FWrite.AllClear();
    TBlock& b = Block();
    c.Op(b);
    EXPECT_EQ(&FWrite, FModel.OblWrite) << c.Name;
    TOblBufer& dest = c.IntoLayer ? FLayer : FWrite;
    // FLayer already holds the source, so its copy makes two. FWrite was cleared and holds the
    // copy alone.
    ASSERT_EQ(c.IntoLayer ? 2 : 1, dest.Count()) << c.Name;
    const TBlock& n = At<TBlock>(dest, dest.Count() - 1);
    EXPECT_EQ("B", n.zagolowok) << c.Name;
    // Block() passes true as the last constructor argument, but a rebuilt copy does not take over
    // fix.
    EXPECT_FALSE(n.fix) << c.Name;
    ASSERT_EQ(2, n.Structur->Count()) << c.Name;
    EXPECT_EQ(ElemLine, n.Structur->Items(0)->nom);
    EXPECT_EQ(ElemCircle, n.Structur->Items(1)->nom);
    // The source keeps its elements.
    ASSERT_EQ(2, b.Structur->Count()) << c.Name;
    EXPECT_EQ((LIN{{1, 0}, {2, 0}}), At<TLin>(*b.Structur, 0).Tli) << c.Name;
  }
}

TEST_F(Structures, TransformedCopyGoesToTheBlocksOwnBuffer)
{
  TBlock& b = Block();
  b.Affin(true, Pi / 2, 10, 0, 2, {}, true);
  ASSERT_EQ(2, FLayer.Count());
  const TBlock& n = At<TBlock>(FLayer, 1);
  const TLin& l = At<TLin>(*n.Structur, 0);
  // A quarter turn takes (1, 0) to (0, 1), the factor 2 makes it (0, 2) and the shift by 10 gives
  // (10, 2). In the same way (2, 0) ends at (10, 4), and the radius 1 becomes 2.
  ExpectNear({10, 2}, l.Tli.pl1);
  ExpectNear({10, 4}, l.Tli.pl2);
  EXPECT_DOUBLE_EQ(2, At<TOkr>(*n.Structur, 1).TOk.RO);
  EXPECT_EQ(0, FWrite.Count());
}

TEST_F(Structures, FailedRebuildRestoresOblWriteAndDropsTheHalfBuiltCopy)
{
  // Uneven corner values, so that a KomPnt left changed by a failed stretch cannot pass for the
  // original.
  SetWindow({-3, -4}, {5, 6});
  for (const TRebuildCase& c : RebuildCases) {
    FLayer.AllClear();
    FWrite.AllClear();
    TBlock& b = Block();
    // Added last, behind two elements that can be rebuilt, so the failure comes with a copy
    // already begun.
    b.Structur->Add(std::make_unique<TFailing>());
    EXPECT_THROW(c.Op(b), EDraft2DError) << c.Name;
    EXPECT_EQ(&FWrite, FModel.OblWrite) << c.Name;
    // Only the source may remain. In the row that writes into the layer, a second element would be
    // the unfinished copy.
    EXPECT_EQ(1, FLayer.Count()) << c.Name;
    EXPECT_EQ(0, FWrite.Count()) << c.Name;
    EXPECT_EQ(3, b.Structur->Count()) << c.Name;
    EXPECT_EQ((Pnt{-3, -4}), FContext.KomPnt[1]) << c.Name;
    EXPECT_EQ((Pnt{5, 6}), FContext.KomPnt[2]) << c.Name;
  }
}

TEST_F(Structures, MirrorInPlaceAndTitleBlocksStay)
{
  TBlock& b = Block();
  // A last argument of false changes the block itself: mirrored at the y axis, (1, 0)-(2, 0)
  // becomes (-1, 0)-(-2, 0) and nothing is written to FWrite.
  b.Summet(false, LIN{{0, 0}, {0, 1}}, false);
  EXPECT_EQ(&FWrite, FModel.OblWrite);
  EXPECT_EQ((LIN{{-1, 0}, {-2, 0}}), At<TLin>(*b.Structur, 0).Tli);
  EXPECT_EQ(0, FWrite.Count());

  // For these two codes Summet does nothing in either mode: the inner line stays put and no copy
  // appears.
  for (uint8_t code : {ElemStamp, ElemFramedText}) {
    TStructurs s(code, {});
    AddLin(*s.Structur, TLinSpec{.Seg = {{1, 0}, {2, 0}}});
    s.Summet(false, LIN{{0, 0}, {0, 1}}, false);
    s.Summet(false, LIN{{0, 0}, {0, 1}}, true);
    EXPECT_EQ((LIN{{1, 0}, {2, 0}}), At<TLin>(*s.Structur, 0).Tli);
    EXPECT_EQ(0, FWrite.Count());
  }
}

TEST_F(Structures, BlocksStretchByTheRealWindowOthersMoveWhole)
{
  SetWindow({5, -1}, {15, 1});
  TBlock& b = Block();
  b.Structur->AllClear();
  AddLin(*b.Structur, TLinSpec{.Seg = {{0, 0}, {10, 0}}});
  b.LinRN(true, 0, 2);
  ASSERT_EQ(1, FWrite.Count());
  // The window begins at x = 5 and cuts the line (0, 0)-(10, 0), so the stretched copy holds three
  // elements in place of one.
  EXPECT_EQ(3, At<TBlock>(FWrite, 0).Structur->Count());

  TStructurs dim(ElemDimension, {});
  AddLin(*dim.Structur, TLinSpec{.Seg = {{0, 0}, {10, 0}}});
  dim.LinRN(true, 0, 2);
  ASSERT_EQ(2, FWrite.Count());
  const TStructurs& moved = At<TStructurs>(FWrite, 1);
  // The same line in a dimension is not cut at the window; it moves as a whole by (0, 2).
  ASSERT_EQ(1, moved.Structur->Count());
  EXPECT_EQ((LIN{{0, 2}, {10, 2}}), At<TLin>(*moved.Structur, 0).Tli);
  // The window corners must read the same after the call, since later stretches depend on them.
  EXPECT_EQ((Pnt{5, -1}), FContext.KomPnt[1]);
  EXPECT_EQ((Pnt{15, 1}), FContext.KomPnt[2]);

  // A preview creates nothing.
  dim.LinRN(false, 0, 2);
  EXPECT_EQ(2, FWrite.Count());
}

// Returns the bytes an element writes at the current file version. An empty result means that it
// wrote nothing at all.
std::vector<uint8_t> Saved(TElement& E)
{
  TMemoryStream s;
  TMvrStreamWrapper w{&s};
  E.SaveToFile(w, FileVersionCurrent);
  return s.Bytes();
}

TEST_F(Structures, TheFrameBlockRefusesEveryEdit)
{
  FContext.DrawSettings.GabaritsColor = 0x00AB00;
  TBlock& f = Block(RamkaCaption);
  const int layerCount = FLayer.Count();
  SetWindow({-100, -100}, {100, 100});
  EXPECT_EQ(nullptr, f.Copy());
  EXPECT_TRUE(Saved(f).empty());
  for (const TRebuildCase& c : RebuildCases)
    c.Op(f);
  EXPECT_EQ(layerCount, FLayer.Count());
  EXPECT_EQ(0, FWrite.Count());
  f.Sdwig(5, 5);
  EXPECT_EQ((LIN{{1, 0}, {2, 0}}), At<TLin>(*f.Structur, 0).Tli);
  EXPECT_FALSE(f.NewTL_Color(3, TPColor{4, false}));
  EXPECT_EQ(1, f.Structur->Items(0)->tipl);
  f.Zaswet(true);
  EXPECT_FALSE(f.jrk);
  EXPECT_FALSE(f.Structur->Items(0)->jrk);
  Pnt p1{7, 7}, p2{8, 8};
  f.Gabarit(p1, p2);
  // The extents replace the values passed in: the line gives the lower corner (1, 0), and the
  // circle about (5, 5) with radius 1 gives the upper corner (6, 6).
  EXPECT_EQ((Pnt{1, 0}), p1);
  EXPECT_EQ((Pnt{6, 6}), p2);
  f.widim = false;
  p1 = {7, 7};
  p2 = {8, 8};
  f.Gabarit(p1, p2);
  // An invisible frame block leaves the caller's points untouched, so callers must set them
  // beforehand.
  EXPECT_EQ((Pnt{7, 7}), p1);
  EXPECT_EQ((Pnt{8, 8}), p2);
  f.Draw();
  // Drawing writes GabaritsColor into the inner elements themselves, so their former colours are
  // gone afterwards.
  EXPECT_EQ(0x00AB00, f.Structur->Items(0)->ColorEl.Color);
  EXPECT_EQ(0x00AB00, f.Structur->Items(1)->ColorEl.Color);
}

TEST_F(Structures, SystemBlocksAreNeverHighlighted)
{
  TBlock& s = Block("$$$Sys");
  // Both blocks come from the same helper and differ only in caption, so the caption alone decides
  // whether Zaswet has an effect.
  s.Zaswet(true);
  EXPECT_FALSE(s.jrk);
  TBlock& b = Block("Shelf");
  b.Zaswet(true);
  EXPECT_TRUE(b.jrk);
  EXPECT_TRUE(b.Structur->Items(1)->jrk);
  EXPECT_TRUE(b.NewTL_Color(2, TPColor{-1, false}));
  EXPECT_EQ(2, b.Structur->Items(0)->tipl);
  EXPECT_FALSE(b.NewTL_Color(2, TPColor{0, false})); // nothing would change
  const std::unique_ptr<TElement> c = b.Copy();
  ASSERT_NE(nullptr, c);
  EXPECT_EQ("Shelf", c->Caption());
  EXPECT_FALSE(static_cast<TBlock&>(*c).fix);
  EXPECT_EQ(2, c->Inner()->Count());
}

TEST_F(Structures, NewBlockKeepsOblWriteOnItsListUntilTheGuardEnds)
{
  FLayer.Color = 0x445566;
  const int drawn = FCanvas.Lines;
  TBlock* b = nullptr;
  {
    // The returned guard must be kept in a variable: its lifetime is the time during which new
    // elements go into the block.
    TOblWriteGuard fill = NewBlock(FLayer, "Door", true);
    ASSERT_EQ(1, FLayer.Count());
    b = &At<TBlock>(FLayer, 0);
    EXPECT_EQ(b->Structur.get(), FModel.OblWrite);
    EXPECT_EQ(b->Structur.get(), &fill.Target());
    EXPECT_EQ(&FWrite, fill.Saved());
    {
      TNotDrawGuard nd;
      ASSERT_TRUE(AddLin(WriteTarget(), TLinSpec{.Seg = {{0, 0}, {3, 0}}}));
    }
  }
  EXPECT_EQ(&FWrite, FModel.OblWrite);
  EXPECT_EQ(drawn, FCanvas.Lines);
  EXPECT_EQ("Door", b->zagolowok);
  EXPECT_TRUE(b->fix);
  // The block takes its colour from the layer it is created in.
  EXPECT_EQ((TPColor{0x445566, true}), b->ColorEl);
  EXPECT_EQ(1, b->Structur->Count());
  EXPECT_EQ(0, FWrite.Count());
  // The guard restores also when the filling fails.
  try {
    // Unwinding destroys the guard before the handler runs, so OblWrite is already back when it is
    // checked.
    TOblWriteGuard fill = NewBlock(FLayer, "Broken", false);
    throw EDraft2DError("filling failed");
  } catch (const EDraft2DError&) {
  }
  EXPECT_EQ(&FWrite, FModel.OblWrite);
}

TEST_F(Structures, ExtentsOfStructures)
{
  TStructurs s(ElemBlock, {});
  Pnt p1{3, 3}, p2{4, 4};
  s.Gabarit(p1, p2);
  EXPECT_EQ((Pnt{3, 3}), p1); // empty: the caller's values stay
  EXPECT_EQ((Pnt{4, 4}), p2);
  s.Structur->Add(std::make_unique<TPnt>(Pnt{5, 5}));
  s.Gabarit(p1, p2);
  // A list holding just a point is not treated as empty: the extents are overwritten with zeros,
  // not with (5, 5).
  EXPECT_EQ((Pnt{}), p1);
  EXPECT_EQ((Pnt{}), p2);
  AddLin(*s.Structur, TLinSpec{.LineType = LineTypeHidden, .Seg = {{-9, -9}, {9, 9}}});
  AddLin(*s.Structur, TLinSpec{.Seg = {{1, 2}, {3, 1}}});
  s.Gabarit(p1, p2);
  // The hidden line would stretch the extents to (-9, -9)-(9, 9). It is skipped, and (1, 2)-(3, 1)
  // gives the smallest and largest coordinate on each axis.
  EXPECT_EQ((Pnt{1, 1}), p1);
  EXPECT_EQ((Pnt{3, 2}), p2);
  // A hatch counts its boundary lines.
  TStructurs h(ElemHatch, {});
  AddLin(*h.Structur, TLinSpec{.LineType = LineTypeHidden, .Seg = {{-9, -9}, {9, 9}}});
  h.Gabarit(p1, p2);
  EXPECT_EQ((Pnt{-9, -9}), p1);
  EXPECT_EQ((Pnt{9, 9}), p2);
}

// Builds the expected 262 bytes: two leading bytes, the count in four bytes with the lowest first,
// then a 256-byte caption field. "Box" fills that field with 3, the three letters and 252 zeros.
// The caption may have at most 255 characters to fit its length byte.
std::vector<uint8_t> BlockHeader(int32_t Count, const std::string& Caption)
{
  std::vector<uint8_t> out = {115, 0};
  for (int i = 0; i < 4; ++i)
    out.push_back(uint8_t(Count >> (8 * i)));
  out.push_back(uint8_t(Caption.size()));
  out.insert(out.end(), Caption.begin(), Caption.end());
  out.resize(6 + 256, 0);
  return out;
}

TEST_F(Structures, BlockRecords)
{
  TStructurs plain(ElemBlock, {});
  EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0, 0, 0}), Saved(plain));

  TBlock empty({}, "Box", false);
  // An empty block still announces one record, and the six zero bytes that an empty structure
  // writes follow as that record.
  std::vector<uint8_t> want = BlockHeader(1, "Box");
  want.insert(want.end(), {0, 0, 0, 0, 0, 0});
  EXPECT_EQ(want, Saved(empty));

  TBlock& b = Block("Box");
  b.Structur->Add(std::make_unique<TPnt>(Pnt{1, 1})); // writes no record
  const std::vector<uint8_t> got = Saved(b);
  // The list has three elements, but the count must match the records that follow, so the point is
  // left out.
  want = BlockHeader(2, "Box");
  // Must stop the test on failure, because the iterator arithmetic below needs at least a full
  // header.
  ASSERT_GT(got.size(), want.size());
  EXPECT_EQ(want, std::vector<uint8_t>(got.begin(), got.begin() + std::ptrdiff_t(want.size())));
  std::vector<uint8_t> inner;
  for (int i = 0; i < 2; ++i) {
    const std::vector<uint8_t> r = Saved(*b.Structur->Items(i));
    inner.insert(inner.end(), r.begin(), r.end());
  }
  EXPECT_EQ(inner, std::vector<uint8_t>(got.begin() + std::ptrdiff_t(want.size()), got.end()));
}

} // namespace
