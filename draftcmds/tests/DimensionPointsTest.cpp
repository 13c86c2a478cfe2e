#include "draftcmds/dimensions/DimensionPoints.h"

#include "draftcmds/dimensions/DimensionLayout.h"
#include "draftcmds/dimensions/DimensionLines.h"

#include "draft2d/files/RWFiles.h"
#include "draft2d/tests/ElementsTestSupport.h"
#include "persistence/MvrStream.h"
#include "persistence/Stream.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <sstream>

namespace {

// The steps that take their points as arguments against the same steps fed through
// the command points: the same lines, texts and builder state, and the command
// points of the context as they were before.
class DimensionPointsTest : public TElementsTest {
protected:
  DimensionPointsTest()
  {
    FContext.ParRaz80.htxtrn = 3.5;
    FContext.ParRaz80.strrazmm = 5;
    FContext.ParRaz80.strraz = 1;
    FContext.ParRaz80.FontName = "GostMavor";
  }

  // Noisy coordinates of a user's drawing, far from round numbers.
  Pnt RandomPnt() { return {FCoord(FRandom), FCoord(FRandom)}; }

  // Everything written so far and what the builder keeps for the next step.
  std::string Result()
  {
    TMemoryStream m;
    TMvrStreamWrapper w{&m};
    TRWFiles::WriteFrgToStream(FWrite, w, TFrgPlacement{.Base = {0, 0}, .Mstb = 1, .DimTextHeight = 3.5});
    const TDimBuilderState& b = FContext.Dim;
    std::ostringstream s;
    s.precision(17);
    const auto lin = [&](const LIN& L) { s << L.pl1.xp << ' ' << L.pl1.yp << ' ' << L.pl2.xp << ' ' << L.pl2.yp << ';'; };
    s << FWrite.Count() << '|' << b.PrimitivTek.MIN << '|' << b.PrimitivTek.adres << '|' << b.PrimitivTek.pl.xp << ' '
      << b.PrimitivTek.pl.yp << '|';
    lin(b.PrimitivTek.L);
    lin(b.PrimitivExt1.L);
    lin(b.PrimitivAux.L);
    s << b.PrimitivExt1.pl.xp << ' ' << b.PrimitivExt1.pl.yp << '|' << m.AsByteString();
    return s.str();
  }

  void Start(uint8_t Subtype, bool Parallel)
  {
    FWrite.AllClear();
    FContext.Dim = TDimBuilderState{};
    FContext.Dim.DimKind = 1;
    FContext.Dim.DimSubtype = Subtype;
    FContext.Dim.DimParallel = Parallel;
  }

  std::mt19937 FRandom{1160};
  std::uniform_real_distribution<double> FCoord{-800, 800};
};

// One dimension of each kind the drawing generator makes, built either way.
enum class TKind { Linear, ChainSteps, DiameterOnShelf };

struct TPointSet {
  TKind Kind;
  uint8_t Subtype;
  bool Parallel;
  int Mode;
  std::array<Pnt, 6> P;
  double Radius;
};

TEST_F(DimensionPointsTest, GivenPointsMakeTheSameDimensionAndLeaveTheCommandPoints)
{
  std::vector<TPointSet> sets;
  std::uniform_int_distribution<int> pick(0, 3);
  std::uniform_real_distribution<double> radius(0.5, 300);
  for (int i = 0; i < 60; ++i) {
    TPointSet s{TKind(i % 3), uint8_t(pick(FRandom) % 2 == 0 ? 0 : 2), pick(FRandom) == 0, pick(FRandom), {}, 0};
    for (Pnt& p : s.P)
      p = RandomPnt();
    // Now and then the dimension point on the measured line, or a point repeated.
    if (i % 7 == 3)
      s.P[2] = s.P[1];
    if (i % 11 == 5)
      s.P[3] = s.P[2];
    s.Radius = radius(FRandom);
    sets.push_back(s);
  }
  const auto build = [&](const TPointSet& S, bool Given) {
    TEditorContext& c = FContext;
    const TLinearDimPoints first{S.P[0], S.P[1], S.P[2]};
    bool ok = false;
    switch (S.Kind) {
    case TKind::Linear:
      Start(0, S.Parallel);
      if (Given) {
        WriteLinearDimensionLines(c, first, true, S.Mode, 2, 10);
      } else {
        c.KomPnt[1] = first.First;
        c.KomPnt[2] = first.Second;
        c.KomPnt[3] = first.Foot;
        WriteLinearDimensionLines(c, true, S.Mode, 2, 10);
      }
      break;
    case TKind::ChainSteps:
      // A trial, the first step, then two continuing steps of the chain.
      Start(S.Subtype, S.Parallel);
      for (int step = 0; step < 4; ++step) {
        const TLinearDimPoints p = step < 2 ? first : TLinearDimPoints{S.P[0], S.P[1], S.P[size_t(step + 1)]};
        const bool commit = step > 0;
        if (Given) {
          LayoutLinearDimension(c, p, commit, 1, 4, ok);
        } else {
          c.KomPnt[1] = p.First;
          c.KomPnt[2] = p.Second;
          c.KomPnt[3] = p.Foot;
          LayoutLinearDimension(c, commit, 1, 4, ok);
        }
        if (commit)
          c.Dim.PrimitivTek.npr = 1;
      }
      break;
    case TKind::DiameterOnShelf: {
      Start(0, false);
      c.Dim.DimKind = 5;
      const TDiameterDimPoints d{.Centre = S.P[0], .Radius = S.Radius, .Toward = S.P[1]};
      const TShelfDimPoints shelf{.LeaderEnd = S.P[2], .ShelfToward = S.P[3]};
      const uint8_t leader = S.Mode % 2 == 0 ? 1 : 2;
      if (Given) {
        WriteRadialDimensionLine(c, d, true);
      } else {
        c.Dim.PrimitivTek.pl = d.Centre;
        c.Dim.PrimitivTek.max = d.Radius;
        c.KomPnt[0] = d.Toward;
        WriteRadialDimensionLine(c, true);
      }
      SetDimensionTexts(c, "%%c" + std::to_string(int(2 * S.Radius)), S.Mode == 3 ? "h7" : "");
      bool onShelf = false;
      OrderDimensionLine(c, c.Dim.PrimitivTek.L, onShelf);
      c.Dim.DimOnShelf = true;
      if (Given) {
        PlaceDimensionTextWithShelf(c, shelf, leader, false, true);
      } else {
        c.KomPnt[5] = shelf.LeaderEnd;
        c.KomPnt[6] = shelf.ShelfToward;
        PlaceDimensionTextWithShelf(c, leader, false, true);
      }
      break;
    }
    }
    return Result();
  };
  int written = 0;
  for (size_t i = 0; i < sets.size(); ++i) {
    const std::string old = build(sets[i], false);
    // The command points of a drafting command that happens to run in the context.
    std::array<Pnt, 11> command;
    for (Pnt& p : command)
      p = RandomPnt();
    FContext.KomPnt = command;
    const std::string given = build(sets[i], true);
    EXPECT_EQ(given, old) << "point set " << i;
    EXPECT_EQ(FContext.KomPnt, command) << "point set " << i;
    written += FWrite.Count() > 0;
  }
  // The sets are no empty cases: nearly all of them write a dimension.
  EXPECT_GT(written, 50);
}

// The steps work in the context given, whichever is current, and put its command
// points back there.
TEST_F(DimensionPointsTest, TheGivenContextLendsItsPoints)
{
  Start(0, false);
  FContext.KomPnt[1] = {7, 7};
  TEditorContext other{TestDraftServices()};
  other.KomPnt[1] = {100, 100};
  {
    TEditorScope scope(other);
    WriteLinearDimensionLines(FContext, TLinearDimPoints{{0, 0}, {30, 0}, {30, 15}}, true, 0, 2, 2);
    EXPECT_EQ(CurrentEditor(), &other);
  }
  ASSERT_EQ(FWrite.Count(), 3);
  EXPECT_DOUBLE_EQ(FContext.Dim.PrimitivTek.MIN, 30);
  EXPECT_EQ(FContext.KomPnt[1], (Pnt{7, 7}));
  EXPECT_EQ(other.KomPnt[1], (Pnt{100, 100}));
  EXPECT_EQ(other.Dim.PrimitivTek.MIN, 0);
}

} // namespace
