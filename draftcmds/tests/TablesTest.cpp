// Tables: delimited fields, the grid's edits and clipboard, the table built of the
// grid and placed by the table command.
#include "draftcmds/texts/TableCommand.h"
#include "draftcmds/texts/Tables.h"

#include "draft2d/editor/Editor2D.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/tests/ElementsTestSupport.h"
#include "draftcmds/tests/SettingsScope.h"
#include "draftcmds/tests/HeadlessEngineTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

TEST(TablesTest, FieldsOfADelimitedLine)
{
  // An empty field between separators is given as one blank, because an empty string means that no
  // field is left. A separator at the end of the line starts no further field.
  struct Case {
    const char* Line;
    char Sep;
    std::vector<std::string> Fields;
  } cases[] = {
      {"a;;b", ';', {"a", " ", "b"}},
      {"a;b;", ';', {"a", "b"}},
      {"a\tb c", '\t', {"a", "b c"}},
      {";x", ';', {" ", "x"}},
      {"", ';', {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    // Fields are numbered from 1, and the loop relies on the empty string to stop.
    for (int n = 1;; ++n) {
      std::string f = GetPodstroka(c.Line, n, c.Sep);
      if (f.empty())
        break;
      got.push_back(f);
    }
    EXPECT_EQ(got, c.Fields) << c.Line;
  }
}

TEST(TablesTest, LoadingTransposingAndDeleting)
{
  TTableGrid g;
  g.LoadLines({"a;;b", "c;d"}, ';');
  EXPECT_EQ(g.Columns(), 3);
  EXPECT_EQ(g.Rows(), 2);
  // Cells are addressed by column and then row, both from 1. The blank here came from the empty
  // field, while the short second line leaves its third cell truly empty.
  EXPECT_EQ(g.Cell(2, 1), " ");
  EXPECT_EQ(g.Cell(3, 2), "");
  // Each row is written to the full width with a separator after every cell, so the missing third
  // cell shows as a doubled separator.
  EXPECT_EQ(g.SaveLines(';'), (std::vector<std::string>{"a; ;b;", "c;d;;"}));
  g.Transpose();
  EXPECT_EQ(g.Columns(), 2);
  EXPECT_EQ(g.Rows(), 3);
  EXPECT_EQ(g.Cell(1, 3), "b");
  EXPECT_EQ(g.Cell(2, 2), "d");
  EXPECT_EQ(g.Cell(2, 1), "c");
  g.DeleteRow(1);
  g.DeleteRow(1);
  EXPECT_EQ(g.Rows(), 1);
  g.DeleteRow(1); // the last data row stays
  EXPECT_EQ(g.Rows(), 1);
  EXPECT_EQ(g.Cell(1, 1), "b");
  // The first call removes the column of "b"; the second finds a single column left and keeps it.
  g.DeleteColumn(1);
  g.DeleteColumn(1);
  EXPECT_EQ(g.Columns(), 1);
  g.InsertColumn(1);
  g.InsertRow(1);
  EXPECT_EQ(g.Cell(2, 2), "");
  EXPECT_EQ(g.Cell(1, 2), "");
  EXPECT_EQ(g.Columns(), 2);
  EXPECT_EQ(g.Rows(), 2);
}

TEST(TablesTest, CopyAndPasteReproduceTheCellsInAPrivateFileRemovedWithTheGrid)
{
  std::string path;
  {
    // The inner block ends the grid's life before the last check, and the file must go with it.
    TTableGrid g;
    g.Razdel = ';'; // the last file's separator plays no part
    // The cells hold a comma and an empty field, which a clipboard of plainly separated text could
    // confuse.
    g.LoadLines({"a;б,в;c", "d;;f"}, ';');
    EXPECT_FALSE(g.CanPaste());
    g.Copy(1, 1, 3, 2, false);
    ASSERT_TRUE(g.CanPaste());
    // Three columns from column 2 and two rows from row 3 do not fit, so the grid grows to 4 by 4.
    g.Paste(2, 3);
    EXPECT_EQ(g.Columns(), 4);
    EXPECT_EQ(g.Rows(), 4);
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(g.Cell(c + 1, r + 2), g.Cell(c, r)) << c << " " << r;
    // Columns 3 to 2 mean the same range as 2 to 3. The last argument cuts, leaving a blank in
    // each cell.
    g.Copy(3, 1, 2, 1, true); // a range given backwards
    EXPECT_EQ(g.Cell(2, 1), " ");
    EXPECT_EQ(g.Cell(3, 1), " ");
    g.Paste(1, 4);
    EXPECT_EQ(g.Cell(1, 4), "б,в");
    EXPECT_EQ(g.Cell(2, 4), "c");
    // The clipboard is this user's own file.
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
      if (e.path().filename().string().starts_with("kd-table-")) {
        // Accepts only a file owned by this user with no permission bit for group or others, which
        // is what the mask 077 tests.
        struct stat st {};
        if (stat(e.path().c_str(), &st) == 0 && st.st_uid == geteuid() && (st.st_mode & 077) == 0)
          path = e.path().string();
      }
    // Without this check an empty path would pass the last one, since it does not exist either.
    ASSERT_FALSE(path.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TablesTest, SeparatorChoice)
{
  TSeparatorChoice s;
  EXPECT_EQ(s.Separator(), '\t');
  // Choice 4 takes the separator from Other, which starts as a bar. Check returns a message, empty
  // when all is well, and only the first character of Other counts.
  s.Choice = 4;
  EXPECT_EQ(s.Separator(), '|');
  EXPECT_TRUE(s.Check().empty());
  s.Other = "";
  EXPECT_FALSE(s.Check().empty());
  s.Other = "#!";
  EXPECT_EQ(s.Separator(), '#');
}

// Box texts: every character half the height wide.
class TableBuildTest : public TElementsTest {
protected:
  TableBuildTest()
  {
    // Height 4 at full width and upright makes each character 2 wide, and the numbers expected
    // below rest on that.
    FParams.Text().HSimStr = 4;
    FParams.Text().Suzhenie = 1;
    FParams.Text().Italic = false;
  }
  TSettingsScope FParams;
};

TEST_F(TableBuildTest, ColumnsAreAsWideAsTheirWidestTextAndAnEmptyColumnFourWide)
{
  TTableGrid g;
  g.LoadLines({"ab;;c", "abcd;;"}, ';');
  // Loading put a blank into this cell, and the column must be truly empty to get the fixed width
  // of 4.
  g.SetCell(2, 1, "");
  g.SetCell(2, 2, ""); // "abcd;;" gave a blank there
  g.Title = "T";
  BuildTable(g);
  // The whole table arrives in the selection as one element, with its lines and texts inside.
  ASSERT_EQ(FModel.OblSelect.Count(), 1);
  const TOblBufer& in = *FModel.OblSelect.Items(0)->Inner();
  std::vector<double> verticals;
  int horizontals = 0, texts = 0;
  for (int i = 0; i < in.Count(); ++i) {
    const TElement& e = *in.Items(i);
    if (const auto* l = dynamic_cast<const TLin*>(&e)) {
      // A line whose ends share x is a vertical; the others are counted as horizontals.
      if (std::abs(l->Tli.pl1.xp - l->Tli.pl2.xp) < 1e-9) {
        verticals.push_back(l->Tli.pl1.xp);
        EXPECT_NEAR(std::min(l->Tli.pl1.yp, l->Tli.pl2.yp), -16, 1e-9); // 2 rows of 4 + 4
      } else {
        ++horizontals;
      }
    } else if (const auto* t = dynamic_cast<const TText*>(&e)) {
      ++texts;
      // The text stands 2 from the left side. Its row starts 8 below the top, and the base line
      // lies 4 + 2 under the row's start, at -14.
      if (t->Tte.txt == "abcd")
        ExpectNear(Pnt{2, -(4 + 2) - 8}, t->Tte.tp);
    }
  }
  // "abcd" is 8 wide: 12; the empty column 4; "c" 2 wide: 6.
  EXPECT_EQ(verticals, (std::vector<double>{0, 12, 16, 22}));
  // The top, the line between the two rows and the bottom.
  EXPECT_EQ(horizontals, 3);
  EXPECT_EQ(texts, 4); // ab, abcd, c and the title
}

class TableCommandTest : public THeadlessEngineTest {};

TEST_F(TableCommandTest, TheTableFollowsTheCursorAndIsPlacedAsOneUndoStep)
{
  int shown = 0;
  // Stands in for the dialog: it fills the grid, and returning true means OK.
  Cmd->TableDialog = [&](TTableGrid& G) {
    ++shown;
    G.LoadLines({"1;2", "3;4"}, ';');
    return true;
  };
  const int before = Layer().Count();
  Cmd->StartCommand("TcmOformTable");
  Idle();
  // The dialog has been asked for by the time Idle returns, and just once.
  EXPECT_EQ(shown, 1);
  ASSERT_EQ(Cmd->CurrentCommandClass(), "TcmOformTable");
  Move({150, 150});
  Click({200, 250});
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  ASSERT_EQ(Layer().Count(), before + 1);
  Pnt p1, p2;
  Layer().Items(before)->Gabarit(p1, p2);
  // The top left corner of the table lands on the clicked point, not on the one moved over before.
  EXPECT_NEAR(p1.xp, 200, 1);
  EXPECT_NEAR(p2.yp, 250, 1);
  EXPECT_EQ(Editor->Model.OblSelect.Count(), 0);
  // A single step back takes away the whole table.
  TekOtkat()->Get();
  EXPECT_EQ(Layer().Count(), before);

  // Refusing the dialog ends the command, with nothing left to place.
  Cmd->TableDialog = [&](TTableGrid&) { return false; };
  Cmd->StartCommand("TcmOformTable");
  Idle();
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
}

} // namespace
