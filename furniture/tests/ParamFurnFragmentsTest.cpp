/*
 * Tests reading contours out of fragment bytes, moving those bytes between streams, files and
 * document nodes, and opening the fragment of a cut preset. The bytes are built by FragmentBytes
 * from a base point and a contour; the fixture's Read passes them to the reader and keeps the
 * result, the contour and the number of callback calls. A refusal shows as false, and an open
 * contour also leaves a message, which FDialogs records or, in a worker, the worker's own editor
 * context. Two tests touch state beyond the fixture, the current editor context and the working
 * folder of the process, so their order of steps matters.
 */
#include "furniture/ParamFurnFragments.h"
#include "draft2d/tests/ServicesTestSupport.h"

#include "draft2d/base/EditorContext.h"
#include "furniture/tests/FragmentTestSupport.h"
#include "persistence/TempFile.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "services/DialogAnswerer.h"
#include "settings/CutEdgeDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace {

// A new fixture is made for each test, so the folder and the list of messages start empty every
// time.
class ParamFurnFragments : public ::testing::Test {
protected:
  std::string File(const std::string& Name) const { return FFolder.PathOf(Name); }

  // A contour read from Bytes, or a note that the reading failed.
  struct TRead {
    bool Ok = false;
    int Calls = 0;
    T2DElemList Contour;
  };
  static std::unique_ptr<TRead> Read(const std::vector<uint8_t>& Bytes, bool Check)
  {
    auto r = std::make_unique<TRead>();
    TMemoryStream stream(Bytes);
    // The stream is left at its end on purpose: the reader has to go back to the start by itself,
    // or it would find nothing.
    stream.Seek(0, soEnd);
    r->Ok = TParamFurnFragments::ReadContourFromFragment(
        stream,
        [&](T2DElemList& C) {
          // Counting the calls shows that the contour is handed over once on success and not at
          // all on a refusal.
          ++r->Calls;
          r->Contour.Assign(C);
        },
        Check);
    return r;
  }

  TTempFolder FFolder{"kd_fragments_"};
  TDialogAnswerer FDialogs;
};

// Two lines from (0,0) over (10,0) to (10,10): they join, but the last end does not meet the
// first, so the chain is open.
std::unique_ptr<T2DElemList> OpenChain()
{
  auto c = std::make_unique<T2DElemList>();
  c->AddLine(0, 0, 10, 0);
  c->AddLine(10, 0, 10, 10);
  return c;
}

TEST_F(ParamFurnFragments, TheContourComesOutRelativeToTheBasePoint)
{
  const auto r = Read(FragmentBytes({100, 50}, *Rectangle({100, 50}, {120, 90})), false);
  ASSERT_TRUE(r->Ok);
  EXPECT_EQ(1, r->Calls);
  ASSERT_EQ(4, r->Contour.Count());
  T2DPoint min, max;
  r->Contour.Gabarits(min, max);
  // The base point (100,50) is subtracted: (100,50) becomes (0,0) and (120,90) becomes (20,40).
  EXPECT_EQ(T2DPoint(0, 0), min);
  EXPECT_EQ(T2DPoint(20, 40), max);
}

TEST_F(ParamFurnFragments, TwoSeparateClosedContoursPassTheCheckInOneList)
{
  auto two = Rectangle({0, 0}, {10, 10});
  two->AddRectangle(T2DPoint(20, 0), T2DPoint(30, 5));
  const auto r = Read(FragmentBytes({0, 0}, *two), true);
  ASSERT_TRUE(r->Ok);
  // Two rectangles of four lines each; the check takes them apart, but the callback gets them in
  // one list.
  EXPECT_EQ(8, r->Contour.Count());
  EXPECT_TRUE(FDialogs.Messages.empty());
}

TEST_F(ParamFurnFragments, AnOpenChainIsToldAndRefusedOnlyWhenChecked)
{
  const std::vector<uint8_t> bytes = FragmentBytes({0, 0}, *OpenChain());
  const auto checked = Read(bytes, true);
  EXPECT_FALSE(checked->Ok);
  EXPECT_EQ(0, checked->Calls);
  ASSERT_EQ(1u, FDialogs.Messages.size());
  EXPECT_EQ("Контур не замкнут", FDialogs.Messages[0].Text);

  const auto unchecked = Read(bytes, false);
  EXPECT_TRUE(unchecked->Ok);
  EXPECT_EQ(2, unchecked->Contour.Count());
  // Still the one message of the checked reading; without the check the open chain is accepted
  // silently.
  EXPECT_EQ(1u, FDialogs.Messages.size());
}

TEST_F(ParamFurnFragments, EmptyOrUnreadableFragmentsReadNothingWithoutAMessage)
{
  const std::vector<uint8_t> good = FragmentBytes({0, 0}, *Rectangle({0, 0}, {1, 1}));
  // The first half of a good fragment stands for a file that was cut short.
  std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  std::vector<uint8_t> wrongMagic = good;
  // One changed bit in the second byte is enough for the whole fragment to be refused.
  wrongMagic[1] ^= 0x20;
  for (const auto& bytes : {std::vector<uint8_t>{}, cut, wrongMagic}) {
    const auto r = Read(bytes, true);
    EXPECT_FALSE(r->Ok) << bytes.size();
    EXPECT_EQ(0, r->Calls);
  }
  EXPECT_TRUE(FDialogs.Messages.empty());
}

TEST_F(ParamFurnFragments, LoadingAFileTakesItsBytesOnlyWhenItsContoursAreClosed)
{
  const std::vector<uint8_t> closed = FragmentBytes({5, 5}, *Rectangle({5, 5}, {25, 15}));
  WriteBytes(File("closed.frw"), closed);
  WriteBytes(File("open.frw"), FragmentBytes({0, 0}, *OpenChain()));

  // The old content is there to show that a failed load leaves the stream as it was.
  TMemoryStream stream(std::string_view("old"));
  T2DPoint size;
  auto measure = [&](T2DElemList& C) { size = C.Size(); };
  EXPECT_FALSE(TParamFurnFragments::LoadFrgFromFile(stream, File("open.frw"), measure));
  EXPECT_FALSE(TParamFurnFragments::LoadFrgFromFile(stream, File("missing.frw"), measure));
  EXPECT_FALSE(TParamFurnFragments::LoadFrgFromFile(stream, FFolder.Path(), measure)) << "a folder";
  EXPECT_EQ("old", stream.AsByteString());
  EXPECT_EQ(1u, FDialogs.Messages.size()) << "only the open contour is told";

  ASSERT_TRUE(TParamFurnFragments::LoadFrgFromFile(stream, File("closed.frw"), measure));
  EXPECT_EQ(closed, stream.Bytes());
  // The callback gets the contour of the file: 25 - 5 by 15 - 5, that is 20 by 10.
  EXPECT_EQ(T2DPoint(20, 10), size);
}

TEST_F(ParamFurnFragments, SavingWritesTheBytesAndAFailureAnswersFalse)
{
  const std::vector<uint8_t> bytes = FragmentBytes({0, 0}, *Rectangle({0, 0}, {3, 4}));
  TMemoryStream stream(bytes);
  WriteBytes(File("old.frw"), {1, 2, 3, 4, 5, 6, 7, 8, 9});
  ASSERT_TRUE(TParamFurnFragments::SaveFrgToFile(stream, File("old.frw")));
  EXPECT_EQ(bytes, ReadBytes(File("old.frw")));
  // Missing folders are not created; the failure is answered with false and not with an exception.
  EXPECT_FALSE(TParamFurnFragments::SaveFrgToFile(stream, File("no/such/folder/x.frw")));
}

TEST_F(ParamFurnFragments, NodeDataKeepsTheBytesAndANullNodeKeepsTheStream)
{
  const std::vector<uint8_t> bytes = FragmentBytes({1, 2}, *Rectangle({0, 0}, {3, 4}));
  TXBSDoc doc("Furn");
  TXBSNode* node = doc.NodeNew("FragmentStream");
  TMemoryStream source(bytes);
  // With the stream at its end, the node must still get all the bytes and not only those after the
  // position.
  source.Seek(0, soEnd);
  TParamFurnFragments::SaveFragmentToNode(source, node);
  EXPECT_EQ(bytes, node->Data());

  TMemoryStream target(std::string_view("previous"));
  TParamFurnFragments::LoadFragmentFromNode(target, node);
  EXPECT_EQ(bytes, target.Bytes());
  TParamFurnFragments::LoadFragmentFromNode(target, nullptr);
  EXPECT_EQ(bytes, target.Bytes());
}

TEST_F(ParamFurnFragments, AWorkerKeepsTheMessageInItsOwnContextAndTheCallersStaysAlone)
{
  const std::vector<uint8_t> open = FragmentBytes({0, 0}, *OpenChain());
  const std::vector<uint8_t> closed = FragmentBytes({0, 0}, *Rectangle({0, 0}, {2, 2}));
  std::string pending;
  // The start values are the opposite of what is expected, so a reading that never ran would fail
  // the test.
  bool openOk = true;
  bool closedOk = false;
  std::thread worker([&] {
    TEditorContext context(TestDraftServices(), {}, true);
    // Makes the context current for this thread while the scope lives; without it the message
    // would not land in this PendingMessage.
    TEditorScope scope(context);
    TMemoryStream a(open);
    // The callback may be null when only the check of the contour is wanted.
    openOk = TParamFurnFragments::ReadContourFromFragment(a, nullptr, true);
    pending = context.PendingMessage;
    TMemoryStream b(closed);
    closedOk = TParamFurnFragments::ReadContourFromFragment(b, nullptr, true);
  });
  TEditorContext caller{TestDraftServices()};
  TEditorScope scope(caller);
  caller.KomPnt[3] = Pnt{7, 8};
  const auto r = Read(FragmentBytes({3, 3}, *Rectangle({3, 3}, {4, 4})), true);
  // The results of the worker may be read only after the join; before it they could still be
  // written by the other thread.
  worker.join();
  EXPECT_FALSE(openOk);
  EXPECT_TRUE(closedOk);
  EXPECT_EQ("Контур не замкнут", pending);
  EXPECT_TRUE(FDialogs.Messages.empty()) << "a worker shows no dialog";
  ASSERT_TRUE(r->Ok);
  EXPECT_EQ(&caller, CurrentEditor());
  EXPECT_EQ(7, caller.KomPnt[3].xp) << "the reading leaves the caller's context alone";
}

TEST_F(ParamFurnFragments, APresetsFragmentIsOpenedAsALocalFileOnly)
{
  WriteBytes(File("profile.frw"), FragmentBytes({10, 0}, *Rectangle({10, 0}, {14, 6})));
  TCutParams cut;
  T2DElemList profile;
  EXPECT_FALSE(ReadCutFragment(cut, profile, false)) << "no fragment";
  // Two spellings of a file URL that name the existing file, a web address and a name starting
  // with a colon: all are refused without changing the profile.
  const std::string names[] = {"file://" + File("profile.frw"), "file:" + File("profile.frw"),
                               "http://127.0.0.1:9/profile.frw", ":/profile.frw"};
  for (const std::string& name : names) {
    cut.SetFragment(name);
    EXPECT_FALSE(ReadCutFragment(cut, profile, false)) << name;
    EXPECT_EQ(0, profile.Count()) << name;
  }

  // Even where a URL would also name a local path (here relative to the working
  // folder), the name is not taken.
  std::filesystem::create_directories(File("http:/host"));
  WriteBytes(File("http:/host/profile.frw"), ReadBytes(File("profile.frw")));
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(FFolder.Path());
  cut.SetFragment("http://host/profile.frw");
  const bool urlRead = ReadCutFragment(cut, profile, false);
  cut.SetFragment("http:/host/profile.frw");
  const bool relativeRead = ReadCutFragment(cut, profile, false);
  // The working folder belongs to the whole process, so it is put back before the results are
  // tested.
  std::filesystem::current_path(before);
  EXPECT_FALSE(urlRead);
  EXPECT_FALSE(relativeRead) << "a scheme-like start is refused in any spelling";
  EXPECT_EQ(0, profile.Count());

  // The same file is read once it is named by its plain path, here with the check for closed
  // contours. With the base point (10,0) taken off, the corners are (0,0) and (4,6).
  cut.SetFragment(File("profile.frw"));
  ASSERT_TRUE(ReadCutFragment(cut, profile, true));
  ASSERT_EQ(4, profile.Count());
  T2DPoint min, max;
  profile.Gabarits(min, max);
  EXPECT_EQ(T2DPoint(0, 0), min);
  EXPECT_EQ(T2DPoint(4, 6), max);
}

} // namespace
