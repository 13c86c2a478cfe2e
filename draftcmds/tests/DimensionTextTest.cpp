/*
 * Pins down the strings ComposeDimensionText builds for lengths, angles, signs and tolerances,
 * together with the table lookup and angle splitting beneath them. A case sets the accuracy and
 * code mode in the shared context, calls the function and compares the whole string, so a changed
 * bracket or space fails. In the results the upper deviation opens with #, the lower one with $,
 * and equal opposite deviations merge behind a plus-minus sign. Tolerance codes are looked up in a
 * table file that the fixture writes anew for each test and that some tests replace or delete.
 */
#include "draftcmds/dimensions/DimensionText.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draftcmds/dimensions/ToleranceTable.h"
#include "draftcmds/tests/ToleranceTableSupport.h"

#include "draft2d/base/EditorContext.h"
#include "platform/Exception.h"
#include "services/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The glyphs the escapes become.
const std::string Dia = "\u2300", PlusMinus = "\u00B1", Cross = "\u2A2F", Deg = "\u00B0", Star = "\u2731";

// Members are built in declaration order, so Ctx exists before Scope takes it. Tests that need
// other settings change Ctx directly.
class DimensionTextTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // One digit for lengths, seconds for angles, and code mode 0, which writes both the code and
    // its deviations.
    Ctx.Drafting.ParRaz.toslraz = 1;
    Ctx.Drafting.ParRaz.tosuraz = 2;
    Ctx.ParRaz80.KakKw = 0;
    Table.WriteStandard();
  }
  void Digits(int Linear, int Angular)
  {
    Ctx.Drafting.ParRaz.toslraz = uint16_t(Linear);
    Ctx.Drafting.ParRaz.tosuraz = uint16_t(Angular);
  }
  // Kind 1 with no sign, star or positional tolerance, so the result depends just on the value,
  // the code and the two deviations.
  static std::string Linear(double V, const std::string& Code = {}, double Up = 0, double Low = 0)
  {
    return ComposeDimensionText(1, Code, 0, V, Up, Low, -1, false, "", "", "");
  }

  TEditorContext Ctx{TestDraftServices()};
  TEditorScope Scope{Ctx};
  TToleranceTableFolder Table;
};

TEST_F(DimensionTextTest, PrefixWithValueZeroIsThePrefixAlone)
{
  // A zero value skips all composing: the prefix comes back untouched, with even its \29 escape
  // left unconverted and the code, deviations and suffix dropped.
  for (int kind : {1, 2, 3, 5})
    EXPECT_EQ(ComposeDimensionText(kind, "h6", 1, 0.0, 0.1, -0.1, 3, false, "\\29x", "after", ""), "\\29x")
        << kind;
}

TEST_F(DimensionTextTest, AngularValuesToTheAccuracy)
{
  // Accuracy 0 stops at degrees, 1 at minutes and 2 at seconds. For -12.0125 the fraction is
  // 0.0125 * 3600 = 45 seconds; the sign is dropped, and the zero minutes stay because seconds
  // follow. An angle that rounds to zero gives no text unless a prefix stands before it.
  struct Case {
    int Accuracy;
    double Angle;
    std::string Prefix, Text;
  } cases[] = {
      {0, 0.2, "", ""},
      {0, 0.2, "~", "~0" + Deg},
      {0, 44.5, "", "44" + Deg}, // ties to even
      {0, 45.5, "", "46" + Deg},
      {1, 30.5, "", "30" + Deg + "30'"},
      {2, 29.99999, "", "30" + Deg},
      {2, 0.5, "", "0" + Deg + "30'"},
      {2, -12.0125, "", "12" + Deg + "0'45\""},
  };
  for (const Case& c : cases) {
    Digits(1, c.Accuracy);
    EXPECT_EQ(ComposeDimensionText(2, "h6", 0, c.Angle, 0, 0, -1, false, c.Prefix, "", ""), c.Text)
        << c.Accuracy << " " << c.Angle;
  }
  // With a star requested, the angle that rounds to zero still yields the star and the suffix.
  Digits(1, 0);
  EXPECT_EQ(ComposeDimensionText(2, "", 0, 0.2, 0, 0, 0, false, "", "s", ""), Star + "s");
}

TEST_F(DimensionTextTest, AngularDeviationsCarryAndNeverTakeTheCode)
{
  // Deviations are in degrees. 29.99999 / 60 is 29 minutes 59.9994 seconds, which rounds to 60
  // seconds and must carry into 30 minutes rather than print as 29'60".
  Digits(1, 2);
  EXPECT_EQ(ComposeDimensionText(2, "h6", 0, 30, 29.99999 / 60, -29.99999 / 60, -1, false, "", "", ""),
            "30" + Deg + PlusMinus + "0" + Deg + "30'");
  EXPECT_EQ(ComposeDimensionText(2, "", 0, 30, 0.5, -0.25, -1, false, "", "", ""),
            "30" + Deg + "#+0" + Deg + "30'$-0" + Deg + "15'$");
  // One second: the zero minutes are kept between degrees and seconds, while the zero lower
  // deviation is left out.
  EXPECT_EQ(ComposeDimensionText(2, "", 0, 30, 1.0 / 3600, 0, -1, false, "", "", ""),
            "30" + Deg + "#+0" + Deg + "0'1\"#");
  EXPECT_EQ(ComposeDimensionText(2, "", 0, 30, 0, -1, -1, false, "", "", ""), "30" + Deg + "$-1" + Deg + "$");
  // This formatter returns the degree sign as the escape \34, not as the glyph, and drops the
  // minus.
  EXPECT_EQ(FormatAngleDMS(-29.99999), "30" + std::string("\\34"));
  Ctx.ParRaz80.KakKw = 1;
  EXPECT_EQ(ComposeDimensionText(2, "", 0, 30, 0.5, -0.25, -1, false, "", "", ""), "30" + Deg);
}

TEST_F(DimensionTextTest, LinearCodeModes)
{
  // Two digits, so 12.345 is written as 12.35.
  Digits(2, 1);
  // h6 holds 0/-11 micrometres for 10 to 18 mm: they replace the caller's.
  struct Case {
    // Mode 0 writes code and bracketed deviations, 1 the code, 2 the deviations without brackets,
    // 3 the bare value.
    int Mode;
    std::string Text;
  } cases[] = {
      {0, "12.35h6$(-0.011)$"},
      {1, "12.35h6"},
      {2, "12.35$-0.011$"},
      {3, "12.35"},
  };
  for (const Case& c : cases) {
    Ctx.ParRaz80.KakKw = uint8_t(c.Mode);
    EXPECT_EQ(Linear(12.345, "h6", 0.5, -0.5), c.Text) << c.Mode;
  }
}

TEST_F(DimensionTextTest, HoleCodesMirrorTheShaftEntry)
{
  // An upper-case code is the lower-case entry with its sides swapped and negated: k6 gives
  // 0.012/0.001 at 12 mm, so K6 gives -0.001/-0.012. Trailing blanks in the code do not matter.
  double up = 1, low = 1;
  EXPECT_EQ(LookupTolerance("H7", up, low, 25), "");
  EXPECT_DOUBLE_EQ(up, 0.021);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(LookupTolerance("K6  ", up, low, 12), "");
  EXPECT_DOUBLE_EQ(up, -0.001);
  EXPECT_DOUBLE_EQ(low, -0.012);
  EXPECT_EQ(LookupTolerance("k6", up, low, 12), "");
  EXPECT_DOUBLE_EQ(up, 0.012);
  EXPECT_DOUBLE_EQ(low, 0.001);
  // A value on a bound belongs to that range.
  EXPECT_EQ(LookupTolerance("h7", up, low, 30), "");
  EXPECT_DOUBLE_EQ(low, -0.021);
  EXPECT_EQ(Linear(25, "H7"), "25H7#(+0.021)#");
  EXPECT_EQ(Linear(12, "K6"), "12K6(#-0.001$-0.012$)");
}

TEST_F(DimensionTextTest, DeviationForms)
{
  // Both deviations get as many decimals as the finer one needs, so -0.01 beside 0.025 becomes
  // -0.010. The plus-minus form needs equal magnitudes before rounding: 0.1 and -0.10001 print
  // alike but stay separate.
  struct Case {
    double Up, Low;
    std::string Code, Text;
  } cases[] = {
      {0.1, -0.1, "", "40" + PlusMinus + "0.1"},
      {0.1, -0.10001, "", "40#+0.1$-0.1$"},
      {0.1, -0.2, "", "40#+0.1$-0.2$"},
      {0.025, -0.01, "", "40#+0.025$-0.010$"},
      {0, -0.2, "", "40$-0.2$"},
      {0.3, 0, "", "40#+0.3#"},
      {0.1, 0.05, "", "40#+0.10$+0.05$"},
      // With a code the table's deviations replace the caller's: js8 is symmetric.
      {0.7, -0.1, "js8", "40js8(" + PlusMinus + "0.0195)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Linear(40, c.Code, c.Up, c.Low), c.Text) << c.Up << " " << c.Low;
  // The comma applies to the value and the deviations alike. 40.25 still rounds to one digit, as
  // the deviations' three decimals do not affect it.
  TDecimalSeparatorScope comma(',');
  EXPECT_EQ(Linear(40.25, "", 0.025, -0.01), "40,3#+0,025$-0,010$");
}

TEST_F(DimensionTextTest, StarsSignsAndAttributes)
{
  // For the star argument -1 means none. Other numbers add a star, and a positive one also writes
  // itself after it.
  EXPECT_EQ(ComposeDimensionText(1, "", 0, 25, 0, 0, -1, false, "", "", ""), "25");
  EXPECT_EQ(ComposeDimensionText(1, "", 0, 25, 0, 0, 0, false, "", "", ""), "25" + Star);
  EXPECT_EQ(ComposeDimensionText(1, "", 0, 25, 0, 0, -5, false, "", "", ""), "25" + Star);
  EXPECT_EQ(ComposeDimensionText(1, "", 0, 25, 0, 0, 3, false, "", "", ""), "25" + Star + "#3#");
  EXPECT_EQ(ComposeDimensionText(3, "", 0, 25.04, 0, 0, -1, false, "", "", ""), "R25");
  EXPECT_EQ(ComposeDimensionText(5, "", 0, 25, 0, 0, -1, false, "", "", ""), Dia + "25");
  EXPECT_EQ(ComposeDimensionText(1, "", 1, 25, 0, 0, -1, false, "", "", ""), Dia + "25");
  // With sign 2 the upper deviation is read as the pitch and the code follows a dash; a zero pitch
  // is left out. Sign 3 reads the same argument as an angle.
  EXPECT_EQ(ComposeDimensionText(1, "6g", 2, 12, 1.25, 0, -1, false, "", "", ""), "M12" + Cross + "1.25-6g");
  EXPECT_EQ(ComposeDimensionText(5, "", 2, 12, 0, 0.5, -1, false, "", "", ""), "M12");
  EXPECT_EQ(ComposeDimensionText(1, "", 3, 2, 45, 0, -1, false, "", "", ""), "2" + Cross + "45" + Deg);
  EXPECT_EQ(ComposeDimensionText(7, "h6", 0, 25, 0, 0, -1, true, "", "", ""), "25");
  // Escapes in the prefix are converted, the suffix is kept as typed.
  EXPECT_EQ(ComposeDimensionText(1, "", 0, 25, 0, 0, -1, false, "\\29", "\\34", ""), Dia + "25\\34");
  // The positional tolerance writes neither code nor deviations.
  EXPECT_EQ(ComposeDimensionText(1, "h6", 0, 25, 0.1, -0.1, -1, true, "", "", ""), "25");
  // Subtype 2 takes no attributes: the value is plain and the pitch an upper deviation.
  Ctx.Dim.DimSubtype = 2;
  EXPECT_EQ(ComposeDimensionText(1, "", 2, 12, 0, 0, -1, false, "", "", ""), "12");
  EXPECT_EQ(ComposeDimensionText(1, "", 2, 12, 1.25, 0, -1, false, "", "", ""), "12#+1.25#");
}

TEST_F(DimensionTextTest, LookupFailuresLeaveNoDeviations)
{
  // Starting from 1 shows that a failed lookup overwrites both deviations with zero. The composed
  // text then keeps the code but does not fall back to the caller's deviations.
  double up = 1, low = 1;
  EXPECT_EQ(LookupTolerance("h6", up, low, 50.5), "Допусков для данного размера нет в файле допусков.");
  EXPECT_EQ(up, 0);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(LookupTolerance("f7", up, low, 20), "Нет указанного квалитета");
  EXPECT_EQ(LookupTolerance("  ", up, low, 20), "");
  EXPECT_EQ(Linear(60, "h6", 0.1, -0.2), "60h6");
  EXPECT_EQ(Linear(20, "f7", 0.1, -0.2), "20f7");
  EXPECT_EQ(Linear(20, "", 0.1, -0.2), "20#+0.1$-0.2$");
  // The lookup notices the removal at once, so the table must be read from disk and not kept from
  // earlier calls.
  std::filesystem::remove(Table.Path());
  EXPECT_EQ(LookupTolerance("h6", up, low, 20), "Файл допусков не создан");
  EXPECT_EQ(Linear(20, "h6", 0.1, -0.2), "20h6");
}

TEST_F(DimensionTextTest, TablesWhoseCountsLieRaiseTheStreamError)
{
  // Two bounds and one M entry take 8 * 2 + 6 + 16 * 2 = 54 bytes, so 53 is one short. The product
  // of the two largest counts does not fit in 32 bits, and negative counts are refused as well.
  struct Case {
    int32_t N, M;
    size_t Payload;
  } cases[] = {
      {-1, 2, 64},
      {2, -1, 64},
      {2, 1, 8 * 2 + 6 + 16 * 2 - 1},
      {0x7fffffff, 0x7fffffff, 100},
  };
  for (const Case& c : cases) {
    Table.WriteRaw(c.N, c.M, c.Payload);
    double up = 1, low = 1;
    EXPECT_THROW(LookupTolerance("h6", up, low, 1), EReadError) << c.N << " " << c.M;
    // The upper deviation is cleared before the table is read, so it is zero even when the read
    // throws.
    EXPECT_EQ(up, 0);
    EXPECT_THROW(ReadToleranceTable(Table.Path()), EReadError);
  }
  // Exactly the size the counts promise reads.
  Table.WriteRaw(2, 1, 8 * 2 + 6 + 16 * 2);
  EXPECT_EQ(ReadToleranceTable(Table.Path()).Bounds.size(), 2u);
  // The file is closed again: it can be replaced at once.
  std::ofstream(Table.Path(), std::ios::trunc) << "";
  EXPECT_TRUE(std::filesystem::exists(Table.Path()));
}

TEST_F(DimensionTextTest, SplitAngleSignOnTheFirstPart)
{
  // Full splits down to seconds whatever the accuracy; otherwise the accuracy sets the last part.
  // The minus goes to the first part that is not zero: -0.5125 is 0, -30, 45. Rounding carries
  // upwards, so 29.99999 becomes 30, 0, 0.
  struct Case {
    bool Full;
    int Accuracy;
    double Angle, D, M, S;
  } cases[] = {
      {true, 0, 12.5125, 12, 30, 45},
      {true, 0, -0.0125, 0, 0, -45},
      {true, 0, -0.5125, 0, -30, 45},
      {false, 1, -12.51, -12, 31, 0},
      {false, 0, 12.6, 13, 0, 0},
      {true, 0, 29.99999, 30, 0, 0},
  };
  for (const Case& c : cases) {
    Digits(1, c.Accuracy);
    double d, m, s;
    SplitAngle(c.Full, d, m, s, c.Angle);
    EXPECT_EQ(d, c.D) << c.Angle;
    EXPECT_EQ(m, c.M) << c.Angle;
    EXPECT_EQ(s, c.S) << c.Angle;
  }
}

} // namespace
