/*
 * Passes drawing fragments and 3D objects through the application's clipboard and checks both the
 * bytes put there and what is read back. The tests save through one clipboard object made on the
 * fixture's editor, then read or replace the raw bytes under a format name before loading. A
 * failure shows as a false result, as the editor's pending message or as a recorded message box,
 * depending on its kind. The clipboard outlives a single test, so each test first puts there what
 * it relies on. The 3D tests add a source and a target designer to see whether the camera travels
 * too.
 */
#include "draft2d/tests/ServicesTestSupport.h"
#include "draftcmds/engine/ExtClipboard.h"

#include "draft2d/elements/Primitives.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/tests/FilesTestSupport.h"
#include "draft2d/tests/PrimitivesFragment.h"
#include "draft2d/widgets/tests/WindowTestSupport.h"
#include "furniture/ModelFile.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "geometry/ElemList2D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/List3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectClone3D.h"
#include "persistence/GeometryStore.h"
#include "persistence/MvrStream.h"
#include "persistence/Stream.h"
#include "persistence/XBSDoc.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Gives the values as they lie in memory, eight bytes each, so {100, 50, 2} makes the 24 bytes
// that open a fragment payload.
std::string Doubles(std::initializer_list<double> Values)
{
  std::string b;
  for (double v : Values) {
    char raw[8];
    std::memcpy(raw, &v, 8);
    b.append(raw, 8);
  }
  return b;
}

// The size is passed explicitly because the payload holds zero bytes, at which a plain C string
// would end.
std::string Payload(const char* Format)
{
  const QByteArray b = QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(Format));
  return std::string(b.constData(), size_t(b.size()));
}

void PutPayload(const char* Format, const std::string& Bytes)
{
  // The clipboard takes ownership of the object in setMimeData, so it is not deleted here. The
  // call replaces the whole content, other formats included.
  auto* m = new QMimeData;
  m->setData(QString::fromLatin1(Format), QByteArray(Bytes.data(), qsizetype(Bytes.size())));
  QGuiApplication::clipboard()->setMimeData(m);
}

class ExtClipboard : public TWindowTest {
protected:
  void SetUp() override
  {
    TWindowTest::SetUp();
    // A base point and scale away from the usual zero and one, so that they can be recognised in
    // the payload.
    Editor->Context.KomPnt[3] = {100, 50};
    Editor->Context.Drafting.MstbTek = 2;
  }

  // Made on first use, when SetUp has already built the editor, and kept for the whole test.
  // Saving and loading 3D objects therefore use the same password.
  TExtClipboard& Clip()
  {
    if (!FClip)
      FClip = std::make_unique<TExtClipboard>(*Editor);
    return *FClip;
  }
  void TearDown() override
  {
    // Released first, because it was made on the editor that the base class tears down.
    FClip.reset();
    TWindowTest::TearDown();
  }
  std::unique_ptr<TExtClipboard> FClip;

  // Joins the recorded texts for the failure output, so that a failed check names the boxes that
  // appeared.
  std::string ErrorBoxes() const
  {
    std::string all;
    for (const TMessageRequest& m : Answers->Messages)
      all += m.Text + "\n";
    return all;
  }
};

TEST_F(ExtClipboard, AFragmentGoesThroughTheClipboardAsBasePointScaleAndRecords)
{
  TOblBufer list(ScratchLayerNumber);
  FillPrimitives(list);
  ASSERT_TRUE(Clip().SaveObjectsFRW(list));
  EXPECT_TRUE(Clip().IsFRWAvailable());
  EXPECT_TRUE(Clip().Is2DAvailable());
  EXPECT_FALSE(Clip().Is3DAvailable());
  const std::string payload = Payload(FrwClipboardFormat);
  SaveGolden("clipboard_frw.bin", payload);
  // No file header: the three doubles, then the records as a fragment file has them.
  EXPECT_EQ(Doubles({100, 50, 2}), payload.substr(0, 24));
  // The three doubles end at byte 24; from there the payload must equal a fragment file with its
  // header cut off.
  EXPECT_EQ(FrgBytes(list).substr(FirstRecordOffset), payload.substr(24));
  // Line, circle and arc records, then the text's and, after its font name, the block's.
  EXPECT_EQ(std::string("\x19\x00", 2), payload.substr(24 + 57 + 45 + 74, 2));
  // The line, circle and arc records take 57, 45 and 74 bytes, so the text starts at 24 + 176 =
  // 200. The font name has nine letters, so + 9 lands just behind it, on the block's type, stored
  // low byte first.
  EXPECT_EQ(std::string("\x73\x00", 2), payload.substr(payload.find("GostMavor") + 9, 2));

  // Cleared so that the (100, 50) found after the load can only come from the payload.
  Editor->Context.KomPnt[3] = {};
  // Elements drawn by layer take the colour of the layer they are pasted into.
  Layer().Color = 0x00FF00;
  TOblBufer back(ScratchLayerNumber);
  ASSERT_TRUE(Clip().LoadObjectsFRW(back)) << Editor->Context.PendingMessage;
  EXPECT_EQ(0x00FF00u, back.Color);
  EXPECT_EQ((Pnt{100, 50}), Editor->Context.KomPnt[3]);
  ASSERT_EQ(5, back.Count());
  EXPECT_EQ(ElemText, back.Items(3)->nom);
  EXPECT_EQ(1, back.Items(4)->Inner()->Count());
  // Saving what was loaded must give the same bytes, which would show a field lost or changed on
  // the way in.
  ASSERT_TRUE(Clip().SaveObjectsFRW(back));
  EXPECT_EQ(payload, Payload(FrwClipboardFormat));
  EXPECT_TRUE(Answers->Messages.empty()) << ErrorBoxes();
}

TEST_F(ExtClipboard, BytesPastTheRecordsAreReadByTheEndOfDataRules)
{
  TOblBufer list(ScratchLayerNumber);
  FillPrimitives(list);
  ASSERT_TRUE(Clip().SaveObjectsFRW(list));
  const std::string payload = Payload(FrwClipboardFormat);
  // A block of memory rounded up: fewer bytes than a record header, empty records, an
  // unknown record type.
  for (const std::string& tail : {std::string(3, '\0'), std::string(6, '\0'), std::string(4096, '\0'),
                                  std::string("\xFF\xFF\x01\x00\x00\x00garbage", 13)}) {
    // Each tail follows the same good payload, so the five elements must come back whatever comes
    // after them. The tails are built with explicit lengths because they hold zero bytes.
    PutPayload(FrwClipboardFormat, payload + tail);
    TOblBufer back(ScratchLayerNumber);
    EXPECT_TRUE(Clip().LoadObjectsFRW(back)) << tail.size();
    EXPECT_EQ(5, back.Count()) << tail.size();
    // No pending message either: such a tail counts as the end of the data, not as damage.
    EXPECT_EQ("", Editor->Context.PendingMessage);
  }
}

TEST_F(ExtClipboard, AnEmptySelectionPutsNothing)
{
  // Put there first to show that a refused save leaves the earlier content in place.
  QGuiApplication::clipboard()->setText("kept");
  TOblBufer empty(ScratchLayerNumber);
  EXPECT_FALSE(Clip().SaveObjectsFRW(empty));
  EXPECT_EQ("kept", QGuiApplication::clipboard()->text().toStdString());
  EXPECT_FALSE(Clip().IsFRWor3DAvailable());
}

TEST_F(ExtClipboard, DamagedFragmentsGiveFalseWithTheReadersText)
{
  TOblBufer list(ScratchLayerNumber);
  FillPrimitives(list);
  ASSERT_TRUE(Clip().SaveObjectsFRW(list));
  const std::string payload = Payload(FrwClipboardFormat);
  // The scale of 1 is valid, so that the refusal comes from the block. Its count FF FF FF 7F, low
  // byte first, is 2147483647, with only 255 bytes behind it.
  std::string hugeBlock = Doubles({0, 0, 1});
  hugeBlock += std::string("\x73\x00\xFF\xFF\xFF\x7F", 6) + std::string(255, 'x');
  // The 10 bytes end inside the second double, and 30 bytes past the header is short of the line's
  // 57. NaN needs a case of its own because its comparisons are false: a check for "zero or less"
  // alone would let it through.
  const std::string cases[] = {
      payload.substr(0, 10),                                                   // no room for the scale
      payload.substr(0, 24 + 30),                                              // cut inside the line
      Doubles({0, 0, std::numeric_limits<double>::quiet_NaN()}) + payload.substr(24), // no scale
      Doubles({0, 0, -1}) + payload.substr(24),
      hugeBlock,                                                               // a count the data cannot hold
  };
  for (const std::string& c : cases) {
    PutPayload(FrwClipboardFormat, c);
    TOblBufer back(ScratchLayerNumber);
    EXPECT_FALSE(Clip().LoadObjectsFRW(back)) << c.size();
    // Damage is reported through the pending message, without a box, and the list stays empty.
    EXPECT_EQ(FileStructureError, Editor->Context.PendingMessage) << c.size();
    EXPECT_EQ(0, back.Count());
  }
  EXPECT_TRUE(Answers->Messages.empty()) << ErrorBoxes();

  // Nothing of the format on the clipboard: the clipboard's error box.
  QGuiApplication::clipboard()->setText("plain");
  TOblBufer back(ScratchLayerNumber);
  // Here there is no data to read at all, and the report is a message box instead of the pending
  // message.
  EXPECT_FALSE(Clip().LoadObjectsFRW(back));
  ASSERT_EQ(1u, Answers->Messages.size());
  EXPECT_EQ("Ошибка буфера обмена Windows: Can not get clipboard data", Answers->Messages[0].Text);
}

TEST_F(ExtClipboard, TextsCopiedAtAnotherScaleAskWhetherTheirHeightsFollow)
{
  int rescaled = 0;
  TDraftServices services;
  // The drafting commands' rescaler: heights follow only when the user said so; it
  // moves the base point, which the reader puts back.
  services.RescaleTextsInList = [&](TOblBufer& L, bool, double Old) {
    ++rescaled;
    for (int i = 0; i < L.Count(); ++i)
      if (auto* t = dynamic_cast<TText*>(L.Items(i)); t && Editor->ScaleTexts)
        t->Tte.hsim *= Editor->Context.Drafting.MstbTek / Old;
    Editor->Context.KomPnt[3] = {-1, -1};
  };
  SetCurrentDraftServices(services);
  struct TCase {
    bool WithText;
    int Answer;
    bool Asked;
    double Height;
  };
  // Each list is saved at scale 1 and loaded at 2. On yes the height becomes 5 * 2 / 1 = 10, on no
  // it stays 5. The last case has no text, so no question is expected and its height is not looked
  // at.
  for (const TCase& t : {TCase{true, mrNo, true, 5}, TCase{true, mrYes, true, 10}, TCase{false, mrYes, false, 0}}) {
    Editor->Context.Drafting.MstbTek = 1;
    TOblBufer list(ScratchLayerNumber);
    {
      TNotDrawGuard quiet;
      AddLin(list, TLinSpec{.Seg = {{0, 0}, {10, 0}}});
      if (t.WithText)
        AddText(list, TTextSpec{.Text = "A", .Start = {1, 1}, .Height = 5});
    }
    ASSERT_TRUE(Clip().SaveObjectsFRW(list));
    // Changed between save and load, so the payload says 1 while the drawing is at 2.
    Editor->Context.Drafting.MstbTek = 2;
    Answers->Messages.clear();
    Answers->AnswerMessage(t.Answer);
    rescaled = 0;
    TOblBufer back(ScratchLayerNumber);
    ASSERT_TRUE(Clip().LoadObjectsFRW(back));
    // The rescaler runs once in each case, even with no text in the list; only the question
    // depends on the texts.
    EXPECT_EQ(1, rescaled);
    EXPECT_EQ((Pnt{100, 50}), Editor->Context.KomPnt[3]);
    // The user's answer must not stay behind in the editor, or it would apply to a later paste.
    EXPECT_FALSE(Editor->ScaleTexts);
    if (t.Asked) {
      ASSERT_EQ(1u, Answers->Messages.size());
      EXPECT_EQ("Масштабировать высоту текста?", Answers->Messages[0].Text);
      ASSERT_EQ(2, back.Count());
      EXPECT_EQ(t.Height, static_cast<TText*>(back.Items(1))->Tte.hsim);
    } else {
      EXPECT_TRUE(Answers->Messages.empty()) << ErrorBoxes();
    }
  }
  // The same scale: nothing rescaled.
  Editor->Context.Drafting.MstbTek = 1;
  TOblBufer list(ScratchLayerNumber);
  FillPrimitives(list);
  ASSERT_TRUE(Clip().SaveObjectsFRW(list));
  rescaled = 0;
  TOblBufer back(ScratchLayerNumber);
  ASSERT_TRUE(Clip().LoadObjectsFRW(back));
  EXPECT_EQ(0, rescaled);
  // The rescaler holds references to this test's locals, so it has to be taken out before they go.
  SetCurrentDraftServices({});
}

TEST_F(ExtClipboard, AContourComesBackWithItsBasePointAtTheOrigin)
{
  T2DElemList contour;
  contour.Add(new T2DLine(T2DPoint(1, 2), T2DPoint(3, 4)));
  Clip().SaveObjects2D(contour);
  // Saving a contour moves the base point to the origin, although SetUp had put it at (100, 50).
  // The scale of 2 is kept.
  EXPECT_EQ((Pnt{0, 0}), Editor->Context.KomPnt[3]);
  EXPECT_EQ(Doubles({0, 0, 2}), Payload(FrwClipboardFormat).substr(0, 24));
  T2DElemList back;
  Clip().LoadObjects2D(back);
  ASSERT_EQ(1, back.Count());
  const auto* line = dynamic_cast<const T2DLine*>(back[0]);
  ASSERT_NE(nullptr, line);
  EXPECT_NEAR(3, line->Pos2.x, 1e-12);
  EXPECT_NEAR(4, line->Pos2.y, 1e-12);

  // A fragment copied about (100, 50): that point becomes the origin.
  Editor->Context.KomPnt[3] = {100, 50};
  TOblBufer list(ScratchLayerNumber);
  {
    TNotDrawGuard quiet;
    // Relative to (100, 50) the ends (101, 52) and (103, 54) become (1, 2) and (3, 4).
    AddLin(list, TLinSpec{.Seg = {{101, 52}, {103, 54}}});
    AddText(list, TTextSpec{.Text = "A", .Start = {1, 1}});
  }
  ASSERT_TRUE(Clip().SaveObjectsFRW(list));
  T2DElemList moved;
  Clip().LoadObjects2D(moved);
  // Two elements were saved and one comes back: the text has no place in a contour.
  ASSERT_EQ(1, moved.Count());
  line = dynamic_cast<const T2DLine*>(moved[0]);
  ASSERT_NE(nullptr, line);
  EXPECT_NEAR(1, line->Pos1.x, 1e-12);
  EXPECT_NEAR(2, line->Pos1.y, 1e-12);
  EXPECT_NEAR(4, line->Pos2.y, 1e-12);
}

TEST_F(ExtClipboard, ThePopupPastesWhenTheClipboardHoldsAFragmentOr3DObjects)
{
  auto paste = [&] {
    // The item's state is brought up to date only by this call, so each check makes it again.
    Window->UpdatePopupItems();
    return Host->Params->Item("Вставить")->GetEnabled();
  };
  QGuiApplication::clipboard()->setText("plain");
  EXPECT_FALSE(paste());
  TOblBufer list(ScratchLayerNumber);
  FillPrimitives(list);
  ASSERT_TRUE(Clip().SaveObjectsFRW(list));
  EXPECT_TRUE(paste());
  // This replaces the fragment, and one letter is no valid 3D payload. The item is enabled because
  // the format is present; the content is looked at only on loading.
  PutPayload(Objects3DClipboardFormat, "x");
  EXPECT_TRUE(paste());
  EXPECT_TRUE(Clip().IsFRWor3DAvailable());
  QGuiApplication::clipboard()->clear();
  EXPECT_FALSE(paste());
}

class ExtClipboard3D : public ExtClipboard {
protected:
  void SetUp() override
  {
    ExtClipboard::SetUp();
    RegisterFurnitureClasses();
  }

  // Two objects placed at (5, 0, 0) and (0, 7, 0).
  void Objects(TList3D& List)
  {
    auto* a = TObject3D::CreateOwned<T3DObjectClone>(Source.Model());
    a->SetPosition({5, 0, 0});
    auto* b = TObject3D::CreateOwned<T3DObjectClone>(Source.Model());
    b->SetPosition({0, 7, 0});
    List.Add(a);
    List.Add(b);
  }

  // Compares cameras by their saved form, so a difference in what is saved shows without a
  // comparison of single fields.
  static std::string CameraBytes(const TDesigner3D& DS)
  {
    TXBSDoc d;
    DS.Camera()->SaveToXBS(&d);
    return d.GetRawByteStr();
  }

  TDesigner3D Source{nullptr};
  TDesigner3D Target{nullptr};
};

TEST_F(ExtClipboard3D, ObjectsComeBackAboutTheirReferencePointWithTheCamera)
{
  TList3D list;
  Objects(list);
  ASSERT_NE(nullptr, Source.Camera());
  // Makes the source camera differ from the target's. With equal cameras the checks below could
  // not tell whether one was carried over.
  Source.Camera()->Zoom(3);
  Clip().SaveObjects3D(Source, list, TVector3d(1, 2, 3));
  EXPECT_TRUE(Clip().Is3DAvailable());
  EXPECT_FALSE(Clip().IsFRWAvailable());
  const std::string payload = Payload(Objects3DClipboardFormat);
  // The four signature bytes stay readable ahead of the scrambled part.
  EXPECT_EQ("JQ85", payload.substr(0, 4));
  // The payload's names are scrambled with the password.
  EXPECT_EQ(std::string::npos, payload.find("Pos"));

  ASSERT_NE(CameraBytes(Source), CameraBytes(Target));
  TList3D loaded;
  ASSERT_TRUE(Clip().LoadObjects3D(Target, loaded, false));
  ASSERT_EQ(2, loaded.Count());
  // Positions come back less the reference point (1, 2, 3): (5, 0, 0) gives (4, -2, -3) and (0, 7,
  // 0) gives (-1, 5, -3).
  EXPECT_TRUE(VectorsEqual(TVector3d(4, -2, -3), loaded[0]->Position()));
  EXPECT_TRUE(VectorsEqual(TVector3d(-1, 5, -3), loaded[1]->Position()));
  // With false as the last argument the objects are loaded but the target keeps its own camera.
  EXPECT_NE(CameraBytes(Source), CameraBytes(Target));
  // Empties the list, so that the next load does not add to these objects.
  loaded.FreeAndClear();

  ASSERT_TRUE(Clip().LoadObjects3D(Target, loaded, true));
  EXPECT_EQ(CameraBytes(Source), CameraBytes(Target));
  loaded.FreeAndClear();
  EXPECT_TRUE(Answers->Messages.empty()) << ErrorBoxes();
}

TEST_F(ExtClipboard3D, AnotherProgramsPasswordIsNotRead)
{
  TList3D list;
  Objects(list);
  Clip().SaveObjects3D(Source, list, TVector3d(1, 2, 3));
  // Another running program has a clipboard object of its own.
  T2DEditor other{TestDraftServices()};
  // Both editors share one clipboard, so the second object finds the payload and differs only in
  // its password.
  other.Clipboard = Editor->Clipboard;
  TExtClipboard theirs(other);
  ASSERT_NE(Clip().Password(), theirs.Password());
  // A password is eight upper-case hexadecimal digits.
  ASSERT_EQ(8u, theirs.Password().size());
  EXPECT_EQ(std::string::npos, theirs.Password().find_first_not_of("0123456789ABCDEF"));
  TList3D loaded;
  EXPECT_FALSE(theirs.LoadObjects3D(Target, loaded, true));
  EXPECT_EQ(0, loaded.Count());
  // A payload under another password is passed over without a box, unlike a damaged one.
  EXPECT_TRUE(Answers->Messages.empty()) << ErrorBoxes();
}

TEST_F(ExtClipboard3D, APayloadWithoutPosLoadsUnshifted)
{
  TList3D list;
  Objects(list);
  // Builds the payload by hand, with the version and the objects but no reference point, which
  // SaveObjects3D would have written.
  TXBS3DFile doc(&Source);
  doc.WriteVersion();
  doc.FurnListNode();
  doc.SaveListGCS(&list, doc.ModelNode());
  // Set before the document is written, and taken from the object that will load it; with another
  // password the load would give false.
  doc.SetPassword(Clip().Password());
  TMemoryStream s;
  doc.SaveToStream(s);
  PutPayload(Objects3DClipboardFormat, s.AsByteString());
  TList3D loaded;
  ASSERT_TRUE(Clip().LoadObjects3D(Target, loaded, true));
  ASSERT_EQ(2, loaded.Count());
  // Without a reference point nothing is subtracted, so the objects keep the positions they were
  // made with.
  EXPECT_TRUE(VectorsEqual(TVector3d(5, 0, 0), loaded[0]->Position()));
  EXPECT_TRUE(VectorsEqual(TVector3d(0, 7, 0), loaded[1]->Position()));
  loaded.FreeAndClear();
}

TEST_F(ExtClipboard3D, ADamaged3DPayloadGivesTheClipboardsErrorBox)
{
  TList3D list;
  Objects(list);
  Clip().SaveObjects3D(Source, list, TVector3d(1, 2, 3));
  const std::string payload = Payload(Objects3DClipboardFormat);
  // Three kinds of damage: too short for the four-byte signature, a wrong signature before good
  // data, and a right signature with half of the data gone.
  for (const std::string& bad : {std::string("JQ"), std::string("XXXX") + payload.substr(4),
                                 payload.substr(0, payload.size() / 2)}) {
    PutPayload(Objects3DClipboardFormat, bad);
    // Cleared for each case, so that the single message counted below belongs to it.
    Answers->Messages.clear();
    TList3D loaded;
    EXPECT_FALSE(Clip().LoadObjects3D(Target, loaded, false)) << bad.size();
    EXPECT_EQ(0, loaded.Count());
    ASSERT_EQ(1u, Answers->Messages.size()) << bad.size();
    // A find result of 0 means that the text begins with this prefix; what follows it may differ
    // from case to case.
    EXPECT_EQ(0u, Answers->Messages[0].Text.find("Ошибка буфера обмена Windows: ")) << Answers->Messages[0].Text;
  }
}

} // namespace
