/*
 * Checks that drawing fragments written to disk come back as a flat list of contour elements,
 * shifted so that the fragment's base point becomes the origin. WriteFragment builds each input
 * file in a temporary editor context, and ReadFrgToElemList then reads it into a T2DElemList. The
 * fixture tests look at geometry, the line type filter, failing input and whether the caller's
 * editor state survives a read. The thread tests read with and without a context on the reading
 * thread. Files live in a directory per process that the fixture or the test removes at its end.
 */
#include "draft2d/base/Draft2DError.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/FrgContours.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/tests/ElementsTestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The process id keeps test runs in parallel processes apart. Since the tests delete this
// directory when they finish, it is created again on each call, which does nothing if it already
// exists.
fs::path TestDir()
{
  const fs::path d = fs::path(::testing::TempDir()) / ("frgcontours-" + std::to_string(::getpid()));
  fs::create_directories(d);
  return d;
}

// Writes a fragment with the base point Base in a context of its own.
void WriteFragment(const fs::path& File, Pnt Base, const std::function<void(TOblBufer&)>& Fill)
{
  // The scope makes c the current editor, so Editor() in the last line yields this context and not
  // the caller's. The write therefore has to happen before the scope ends.
  TEditorContext c{TestDraftServices()};
  TEditorScope scope(c);
  TDraftModel m(c);
  TBoxTexts texts;
  c.Texts = &texts;
  c.NotDraw = true;
  // The base point travels through KomPnt[3] and has to be set before FrgPlacementOf takes the
  // placement from the context.
  c.KomPnt[3] = Base;
  TOblBufer l{ScratchLayerNumber};
  Fill(l);
  TRWFiles::WriteFrgToFile(l, File.string(), FrgPlacementOf(Editor()));
}

// The fixture: base point (100, 50), the line (100, 50)-(200, 50), a circle of line
// type 3 and a block with an arc and a line of line type 2.
void FillFixture(TOblBufer& L)
{
  AddLin(L, TLinSpec{.Color = {0x0000FF, true}, .Seg = {{100, 50}, {200, 50}}});
  AddOkr(L, TOkrSpec{.LineType = 3, .Circle = {{150, 80}, 10}});
  // The block does not survive as a unit in the contour list: its arc and line follow the outer
  // line and circle as entries 2 and 3.
  auto b = NewBlock(L, "Profile", false);
  AddDug(b.Target(), TDugSpec{.Arc = {true, {200, 50}, {200, 70}, {200, 60}}});
  AddLin(b.Target(), TLinSpec{.Color = {0x00AA00, false}, .LineType = 2, .Seg = {{200, 70}, {100, 70}}});
}

class FrgContours : public TElementsTest {
protected:
  FrgContours()
  {
    FDir = TestDir();
    FFixture = FDir / "fixture.frw";
    WriteFragment(FFixture, {100, 50}, FillFixture);
  }
  ~FrgContours() override { fs::remove_all(FDir); }

  fs::path FDir;
  fs::path FFixture;
  T2DElemList FContour;
};

TEST_F(FrgContours, TheFixtureComesOutRelativeToItsBasePoint)
{
  ASSERT_TRUE(ReadFrgToElemList(FFixture.string(), FContour, false));
  ASSERT_EQ(4, FContour.Count());
  const T2DLine& l = FContour[0]->AsLine();
  EXPECT_EQ(T2DPoint(0, 0), l.Pos1);
  EXPECT_EQ(T2DPoint(100, 0), l.Pos2);
  // A colour given with the flag true comes out as ColorNotSet, while the block's line, given with
  // false, keeps 0x00AA00.
  EXPECT_EQ(ColorNotSet, l.Color());
  EXPECT_EQ(T2DPoint(50, 30), FContour[1]->AsCircle().Center);
  const T2DArc& a = FContour[2]->AsArc();
  EXPECT_EQ(T2DPoint(100, 0), a.Pos1);
  // The centre is shifted like the end points: (200, 60) less the base (100, 50) gives (100, 10).
  EXPECT_EQ(T2DPoint(100, 10), a.Center);
  EXPECT_TRUE(a.ArcDir);
  EXPECT_EQ(0x00AA00u, FContour[3]->Color());
}

TEST_F(FrgContours, MainLinesOnlyLeavesTheOtherLineTypes)
{
  // An element put in beforehand shows that the read appends. With the filter on, the circle of
  // type 3 and the line of type 2 drop out, so 1 + 2 = 3 entries remain.
  FContour.AddLine(1, 1, 2, 2);
  ASSERT_TRUE(ReadFrgToElemList(FFixture.string(), FContour, true));
  ASSERT_EQ(3, FContour.Count());
  EXPECT_EQ(T2DPoint(1, 1), FContour[0]->AsLine().Pos1);
  EXPECT_TRUE(FContour[1]->IsLine());
  EXPECT_TRUE(FContour[2]->IsArc());
}

TEST_F(FrgContours, TheCallersDocumentViewLayersAndSelectionStayAsTheyWere)
{
  // Each piece of state that a read could disturb gets a recognisable value here: current
  // document, view, visible layers, selection and base point. (7, 7) differs from the fixture's
  // base point, so a leftover from the file would show.
  TOblOkn doc("Caller", 1);
  FModel.OknTek = &doc;
  FModel.WidTek = doc.TekView();
  doc.TekView()->FillOblSloi();
  const auto layers = FModel.OblSloi;
  AddLin(FModel.OblSelect, TLinSpec{.Seg = {{0, 0}, {1, 1}}});
  FContext.KomPnt[3] = {7, 7};

  ASSERT_TRUE(ReadFrgToElemList(FFixture.string(), FContour, false));
  EXPECT_EQ(&doc, FModel.OknTek);
  EXPECT_EQ(doc.TekView(), FModel.WidTek);
  EXPECT_EQ(layers, FModel.OblSloi);
  EXPECT_EQ(&FWrite, FModel.OblWrite);
  ASSERT_EQ(1, FModel.OblSelect.Count());
  EXPECT_EQ((Pnt{1, 1}), At<TLin>(FModel.OblSelect, 0).Tli.pl2);
  EXPECT_EQ((Pnt{7, 7}), FContext.KomPnt[3]);
  EXPECT_EQ(&FContext, CurrentEditor());
  // The caller's document is whole: it takes new elements and draws.
  AddLin(*doc.TekBufer(), TLinSpec{.Seg = {{0, 0}, {5, 5}}});
  doc.DrawAll(false);
  EXPECT_EQ(1, doc.TekBufer()->Count());
}

TEST_F(FrgContours, UnreadableFilesGiveFalseAndLeaveTheContour)
{
  FContour.AddLine(1, 1, 2, 2);
  const fs::path damaged = FDir / "damaged.frw";
  {
    // The inner block closes the stream, so the bytes are on disk before the read starts.
    std::ofstream f(damaged, std::ios::binary);
    f << "*NOT*A*FRW*and then some bytes";
  }
  EXPECT_FALSE(ReadFrgToElemList(damaged.string(), FContour, false));
  // A damaged file reports through the context's pending message and a false result, not by an
  // exception. The message is cleared before the next case.
  EXPECT_EQ(FileStructureError, FContext.PendingMessage);
  FContext.PendingMessage.clear();
  EXPECT_FALSE(ReadFrgToElemList((FDir / "missing.frw").string(), FContour, false));
  EXPECT_EQ(1, FContour.Count());

  const fs::path empty = FDir / "empty.frw";
  std::ofstream(empty, std::ios::binary).close();
  // A file of zero length counts as a successful read that adds nothing.
  EXPECT_TRUE(ReadFrgToElemList(empty.string(), FContour, false));
  EXPECT_EQ(1, FContour.Count());

  // A list that does not own its elements is refused with an exception instead of false.
  T2DElemList borrowing;
  borrowing.SetOwnsObjects(false);
  EXPECT_THROW(ReadFrgToElemList(FFixture.string(), borrowing, false), EDraft2DError);
}

TEST(FrgContoursThreads, TwoThreadsReadAtOnceWithAndWithoutAContext)
{
  const fs::path dir = TestDir() / "threads";
  fs::create_directories(dir);
  const std::array<Pnt, 2> bases{Pnt{100, 50}, Pnt{-7, 3}};
  std::array<fs::path, 2> files;
  for (size_t k = 0; k < 2; ++k) {
    files[k] = dir / ("f" + std::to_string(k) + ".frw");
    // The lines are placed relative to each file's base point, so both files must read back alike.
    // For k = 1 and i = 39 the line starts at (-7 + 39, 3) = (32, 3), and less the base (-7, 3)
    // that is (39, 0).
    WriteFragment(files[k], bases[k], [&](TOblBufer& L) {
      for (int i = 0; i < 40; ++i)
        AddLin(L, TLinSpec{.Seg = {{bases[k].xp + i, bases[k].yp}, {bases[k].xp + i, bases[k].yp + 10}}});
    });
  }
  // Each thread writes only its own counter and the main thread reads them after both joins, so no
  // lock is needed.
  std::array<int, 2> good{};
  auto reader = [&](size_t k, bool WithContext) {
    // The context is created on the reading thread itself. The scope is declared after it and so
    // is destroyed first, while the context still exists.
    std::optional<TEditorContext> c;
    std::optional<TEditorScope> scope;
    if (WithContext) {
      c.emplace(TestDraftServices(), TDraftingState{}, true);
      scope.emplace(*c);
    }
    for (int n = 0; n < 100; ++n) {
      T2DElemList contour;
      // The count is tested first, so index 39 is used only when it exists.
      if (ReadFrgToElemList(files[k].string(), contour, true) && contour.Count() == 40 &&
          contour[39]->AsLine().Pos1 == T2DPoint(39, 0) && contour[39]->AsLine().Pos2 == T2DPoint(39, 10))
        ++good[k];
    }
  };
  std::thread t1(reader, 0, true);
  std::thread t2(reader, 1, false);
  t1.join();
  t2.join();
  EXPECT_EQ(100, good[0]);
  EXPECT_EQ(100, good[1]);
  fs::remove_all(dir.parent_path());
}

// Texts are measured while they are read: a thread without a context of its own gets a
// renderer for the read.
TEST(FrgContoursThreads, AFragmentWithTextsReadsOnAThreadWithoutAContext)
{
  // QGuiApplication keeps referring to argc and argv for as long as it lives, hence static
  // storage.
  static int argc = 1;
  static char name[] = "draft2d_tests";
  static char* argv[] = {name, nullptr};
  // Qt picks its platform when the application object is constructed, so the variable has to be
  // set before that. A value from the environment is kept.
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!QGuiApplication::instance())
    new QGuiApplication(argc, argv);
  const fs::path dir = TestDir() / "texts";
  fs::create_directories(dir);
  const fs::path file = dir / "texts.frw";
  WriteFragment(file, {10, 10}, [](TOblBufer& L) {
    AddText(L, TTextSpec{.FontName = "GostMavor", .Text = "Паз 8", .Start = {12, 12}, .Height = 3.5});
    AddLin(L, TLinSpec{.Seg = {{10, 10}, {30, 10}}});
  });
  // The starting values are failing ones, so a reader that ends early cannot pass the test.
  bool ok = false;
  int count = -1;
  std::thread reader([&] {
    // An exception leaving a thread function would end the whole process; caught here, it becomes
    // an ordinary test failure.
    try {
      T2DElemList contour;
      ok = ReadFrgToElemList(file.string(), contour, false);
      count = contour.Count();
    } catch (const Exception&) {
      ok = false;
    }
  });
  reader.join();
  EXPECT_TRUE(ok);
  // The text adds no contour element, so only the line is counted.
  EXPECT_EQ(1, count);
  fs::remove_all(dir.parent_path());
}

} // namespace
