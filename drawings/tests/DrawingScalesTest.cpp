// The scale list of part drawings: its default rows, its stored form and the lookup.
#include "drawings/settings/DrawingScales.h"
#include "drawings/tests/DrawingSettingsFixture.h"

#include <pugixml.hpp>

namespace {

TMstbList Defaults()
{
  TMstbList list;
  list.FillDefaults();
  return list;
}

// The returned node is only a handle into Doc, so the caller has to keep Doc alive while using it.
// Text that does not parse fails the test but does not stop it.
pugi::xml_node Parse(pugi::xml_document& Doc, const char* Text)
{
  EXPECT_TRUE(Doc.load_string(Text));
  return Doc.document_element();
}

} // namespace

TEST(DrawingScales, DefaultRows)
{
  const TMstbList list = Defaults();
  ASSERT_EQ(list.Items.size(), 29u);
  EXPECT_DOUBLE_EQ(list.Koef, 300);
  struct Row {
    double Gab, Mstb;
  };
  for (const Row& r : {Row{200, 1.5}, Row{300, 1.0}, Row{400, 0.75}, Row{600, 0.5}, Row{700, 0.429}, Row{900, 0.333},
                       Row{1600, 0.188}, Row{2300, 0.13}, Row{3000, 0.1}}) {
    // The default rows start at 200 and go up by 100, so the index follows from the size: 200
    // gives 0, 700 gives 5 and 3000 gives 28, the last of the 29 rows.
    const size_t at = size_t(r.Gab / 100) - 2;
    EXPECT_DOUBLE_EQ(list.Items[at].MaxGab, r.Gab);
    EXPECT_DOUBLE_EQ(list.Items[at].Mstb, r.Mstb) << r.Gab;
  }
}

TEST(DrawingScales, LookupPicksTheFirstRowNotSmaller)
{
  const TMstbList list = Defaults();
  struct Case {
    double Size, Mstb;
  };
  // 650 lies between two rows and takes the one for 700. 1000 still belongs to its own row, while
  // 1000.0001 moves on to the next. 3500 is past the last row and keeps that row's 0.1.
  for (const Case& c : {Case{650, 0.429}, Case{200, 1.5}, Case{3500, 0.1}, Case{1000, 0.3}, Case{1000.0001, 0.273},
                        Case{1, 1.5}})
    EXPECT_DOUBLE_EQ(list.PickMstb(c.Size, true, 1.0), c.Mstb) << c.Size;
}

TEST(DrawingScales, FixedScaleOrEmptyListIgnoresTheRows)
{
  const TMstbList list = Defaults();
  for (double size : {100.0, 650.0, 5000.0})
    EXPECT_DOUBLE_EQ(list.PickMstb(size, false, 0.25), 0.25);
  // With no rows the fixed scale is used even though the automatic choice is on, and it comes back
  // rounded to three places: 0.3333333 becomes 0.333.
  EXPECT_DOUBLE_EQ(TMstbList().PickMstb(650, true, 0.3333333), 0.333);
}

TEST(DrawingScales, StoredRowsAreSortedOnReading)
{
  pugi::xml_document doc;
  TMstbList list;
  // The rows are stored largest first. Without sorting, a size of 400 would stop at the 1000 row
  // and get 0.2 instead of 0.5. The Other element must not be counted as a row.
  list.LoadFrom(Parse(doc, "<Scopes><Koef>250</Koef>"
                           "<Scope><Dimension>1000</Dimension><Scope_mstb>0.2</Scope_mstb></Scope>"
                           "<Other><Dimension>700</Dimension><Scope_mstb>0.9</Scope_mstb></Other>"
                           "<Scope><Dimension>500</Dimension><Scope_mstb>0.5</Scope_mstb></Scope></Scopes>"));
  ASSERT_EQ(list.Items.size(), 2u);
  EXPECT_DOUBLE_EQ(list.Koef, 250);
  EXPECT_DOUBLE_EQ(list.PickMstb(600, true, 1), 0.2);
  EXPECT_DOUBLE_EQ(list.PickMstb(400, true, 1), 0.5);
  EXPECT_DOUBLE_EQ(list.PickMstb(5000, true, 1), 0.2);
}

TEST(DrawingScales, ElementWithoutRowsGivesTheDefaults)
{
  for (const char* text : {"<Scopes><Koef>500</Koef></Scopes>", "<Scopes/>"}) {
    pugi::xml_document doc;
    TMstbList list;
    // A row is put in beforehand to show that loading replaces the old contents. The stored Koef
    // of 500 is dropped as well: without rows the whole list falls back to its defaults.
    list.Items = {{1, 1}};
    list.LoadFrom(Parse(doc, text));
    EXPECT_EQ(list.Items.size(), 29u) << text;
    EXPECT_DOUBLE_EQ(list.Koef, 300) << text;
  }
}

TEST(DrawingScales, SaveReplacesTheElementAndReadsBack)
{
  TMstbList list;
  list.Koef = 200;
  list.Items = {{450, 0.4}, {1200, 0.123456789}};
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("Scopes");
  node.append_child("Stale");
  list.SaveTo(node);
  EXPECT_FALSE(node.child("Stale"));
  EXPECT_STREQ(node.first_child().name(), "Koef");
  TMstbList back;
  back.LoadFrom(node);
  ASSERT_EQ(back.Items.size(), 2u);
  EXPECT_DOUBLE_EQ(back.Koef, 200);
  // The scale is written with eight decimals, so 0.123456789 reads back as 0.12345679.
  EXPECT_DOUBLE_EQ(back.Items[1].Mstb, 0.12345679);
}

TEST(DrawingScales, CalcIgnoresTheRowsAndRounding)
{
  // 300 / 700 is about 0.42857; the row for 700 would have given 0.429.
  EXPECT_DOUBLE_EQ(TMstbList::CalcMstbDrawing(700, 300), 300.0 / 700.0);
}

TEST_F(DrawingSettingsTest, ScaleSwitchesComeFromTheActiveSet)
{
  TCreateDrawingsParams& params = CreateDrawingsParams(FilePath("absent.xml"));
  TCreateDrawingsParamsSet& user = *params.ActiveSet();
  EXPECT_DOUBLE_EQ(user.Drawing.Scopes.GetMstbDrawing(650), 0.429);
  user.Drawing.AutoMstbDraw = false;
  user.Drawing.MstbDrawing = 0.25;
  EXPECT_DOUBLE_EQ(user.Drawing.Scopes.GetMstbDrawing(650), 0.25);
  // The contour editor's set draws at its own fixed scale, whichever list is asked.
  TDrawingModeGuard guard(params, TDrawingMode::dmContourEditor);
  // user still refers to the set taken before the guard, whose fixed scale is 0.25, so the 0.1
  // comes from the set that is active at the moment of the call.
  EXPECT_DOUBLE_EQ(user.Drawing.Scopes.GetMstbDrawing(650), 0.1);
}
