// The 3D document window's documents on a display (xvfb-run): new documents named by
// the window counter, saving through the save dialog with the extension rules and the
// older document version, binary and XML documents read back, a damaged document kept
// without its name, autosaves, dropped pictures and 2D sheets without a model.
#include "draft2d/base/EditorContext.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"
#include "furniture/ModelFile.h"
#include "kernel3d/Material.h"
#include "kernel3d/Undo3D.h"
#include "persistence/Stream.h"
#include "persistence/XBSNode.h"

#include "view3d/tests/CustomChild3DSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

class CustomChild3DFiles : public CustomChild3DFixture {
protected:
  // Joins the names of the top-level objects in their order, so one comparison checks the number,
  // the order and the names together. An empty model gives an empty string.
  static std::string Names(TCustomChild3D* W)
  {
    std::string s;
    for (int i = 0; i < W->Model()->Count(); ++i)
      s += (s.empty() ? "" : ",") + (*W->Model())[i]->Name();
    return s;
  }
  // Leaves two boxes, which Names gives as "Shelf,Drawer", and an estimate, so a test can see
  // whether both parts of the document survive.
  static void Fill(TCustomChild3D* W)
  {
    AddBox(W->Model(), {0, 0, 0}, {100, 50, 20}, "Shelf");
    AddBox(W->Model(), {200, 0, 0}, {260, 40, 40}, "Drawer");
    W->Model()->Build();
    W->SetEstimateData("<Order ProductName=\"Niche\"/>");
  }
  // One change in the model's history.
  static void Change(TCustomChild3D* W)
  {
    // Takes the first object, so the model must not be empty.
    TObject3D* obj = (*W->Model())[0];
    // The history is told before the object moves, so that it can record the old position.
    W->Undo()->Changing(obj, "move");
    obj->SetPosition(obj->Position() + TVector3d(1, 0, 0));
  }
  // Reads in binary mode, so the bytes are compared as they lie on the disk. A file that cannot be
  // opened gives an empty string, which fails the signature checks.
  static std::string Bytes(const std::string& File)
  {
    std::ifstream in(File, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Reads the file as a bare document, without loading it into a window, so a test can look at the
  // version and the nodes that were written.
  std::unique_ptr<TXBS3DFile> ReadDoc(TCustomChild3D* W, const std::string& File)
  {
    auto doc = std::make_unique<TXBS3DFile>(W->DS());
    TFileStream stream(File, fmOpenRead);
    doc->LoadFromStream(stream);
    return doc;
  }
};

// Runs first: the counter of 3D windows is the process's.
TEST_F(CustomChild3DFiles, NewDocumentsAreNamedByTheWindowCounter)
{
  KD_SHOWN_WINDOW3D(w);
  // Other windows may already have been counted, so the loop opens only as many as are needed to
  // reach five. If none are needed, the last window is the one just shown.
  while (TCustomChild3D::Window3DCount() < 5)
    ASSERT_NE(NewWindow(), nullptr);
  TCustomChild3D* fifth = Windows.back().get();
  struct TCase {
    TFurnFileType Type;
    const char* Pattern;
    TFastenerDatumMode Datum;
  };
  // The name follows the type, but not one to one: a fragment is named like a model and has no
  // datum mode, while a furniture block has its own word and the box mode.
  for (const TCase& c : {TCase{fftFurniture, "Фурнитура", fdmFaceFace}, TCase{fftModel, "Модель", fdmNone},
                         TCase{fftBlockFurn, "Фрагмент", fdmBox}, TCase{fftFragment, "Модель", fdmNone}}) {
    fifth->NewFile(c.Type);
    // The number is the count of windows, not of documents, so all four documents made in this one
    // window carry the same number.
    EXPECT_EQ(fifth->Article()->Name(), c.Pattern + std::to_string(TCustomChild3D::Window3DCount()));
    EXPECT_EQ(fifth->Article()->FileType, c.Type);
    EXPECT_EQ(fifth->Article()->DatumMode, c.Datum);
    EXPECT_EQ(fifth->windowTitle().toStdString(), fifth->Article()->Name());
    EXPECT_FALSE(fifth->ContentChanged());
  }
  // The literal name holds only when exactly five windows have been counted. With more of them the
  // check is left out.
  if (TCustomChild3D::Window3DCount() == 5) {
    fifth->NewFile(fftFurniture);
    EXPECT_EQ(fifth->Article()->Name(), "Фурнитура5");
  }
  EXPECT_EQ(fifth->objectName().toStdString(), "Window3D_" + std::to_string(TCustomChild3D::Window3DCount()));
  EXPECT_EQ(w->Control3D()->objectName().toStdString(), "Viewer3D");
}

TEST_F(CustomChild3DFiles, BslDocumentIsSavedAsB3dThroughTheDialog)
{
  KD_SHOWN_WINDOW3D(w);
  Fill(w);
  // Only the name is set here. No such file is written, which makes the check for its absence
  // below meaningful.
  w->SetFileName(PathOf("old.bsl"));
  // Each answer is a path and a filter number, and each dialog that opens uses up one answer.
  Dialogs.Answers = {{PathOf("old.b3d"), 1}};
  ASSERT_TRUE(w->SaveToFile(false, ""));
  // The document had a name and the save was a plain one, yet the old extension still brings up
  // the dialog.
  ASSERT_EQ(Dialogs.Runs.size(), 1u);
  EXPECT_EQ(std::filesystem::path(Dialogs.Runs[0].FileName).filename().string(), "old.b3d");
  EXPECT_EQ(Dialogs.Runs[0].Title, "Сохранение файла");
  EXPECT_FALSE(std::filesystem::exists(PathOf("old.bsl")));
  // The content has to be the binary format too, so the first four bytes are compared, not just
  // the file name.
  EXPECT_EQ(Bytes(PathOf("old.b3d")).substr(0, 4), "JQ85");
  EXPECT_EQ(w->FileName(), PathOf("old.b3d"));
  EXPECT_EQ(w->windowTitle().toStdString(), "old.b3d");
  // Saved once under a name, the next save asks nothing.
  ASSERT_TRUE(w->SaveToFile(false, ""));
  // No answer was left for a second dialog, and the number of runs confirms that none was opened.
  EXPECT_EQ(Dialogs.Runs.size(), 1u);
}

TEST_F(CustomChild3DFiles, ExtensionInCapitalsGetsTheDefaultOneAppended)
{
  KD_SHOWN_WINDOW3D(w);
  Fill(w);
  // The extension is matched with its case, so ".B3D" does not count as one and the file becomes
  // "Kitchen.B3D.b3d".
  Dialogs.Answers = {{PathOf("Kitchen.B3D"), 1}};
  ASSERT_TRUE(w->SaveToFile(true, ""));
  EXPECT_TRUE(std::filesystem::exists(PathOf("Kitchen.B3D.b3d")));
  EXPECT_FALSE(std::filesystem::exists(PathOf("Kitchen.B3D")));
  EXPECT_EQ(w->FileName(), PathOf("Kitchen.B3D.b3d"));
  // The name typed with ".f3d" makes the document furniture.
  Dialogs.Answers = {{PathOf("Hinge.f3d"), 1}};
  ASSERT_TRUE(w->SaveToFile(true, ""));
  EXPECT_EQ(w->Article()->FileType, fftFurniture);
  EXPECT_TRUE(w->Article()->Furniture);
  // Cancelled: nothing changes.
  ASSERT_FALSE(w->SaveToFile(true, ""));
  // The answers are used up, so the dialog counts as cancelled. The save returns false and the
  // name of the last successful one stays.
  EXPECT_EQ(w->FileName(), PathOf("Hinge.f3d"));
}

TEST_F(CustomChild3DFiles, FilterTwoWritesVersionElevenWithoutUndo)
{
  KD_SHOWN_WINDOW3D(w);
  Fill(w);
  // Makes sure there is a history to write. Otherwise the missing node in the older file would
  // prove nothing.
  Change(w);
  ASSERT_GT(w->Undo()->UCount(), 0);
  // The second number is the chosen filter: 1 writes the current version and 2 the older one.
  Dialogs.Answers = {{PathOf("new.b3d"), 1}, {PathOf("old.b3d"), 2}};
  ASSERT_TRUE(w->SaveToFile(true, ""));
  ASSERT_TRUE(w->SaveToFile(true, ""));
  auto current = ReadDoc(w, PathOf("new.b3d"));
  EXPECT_EQ(current->Version(), 13);
  // The same model goes into both files, so the history node present here and absent from the
  // other is due to the filter alone.
  EXPECT_NE(current->FindNode("Undo"), nullptr);
  auto old = ReadDoc(w, PathOf("old.b3d"));
  EXPECT_EQ(old->Version(), 11);
  EXPECT_EQ(old->FindNode("Undo"), nullptr);
  // Only the history is dropped from the older file. The model itself has to be there.
  EXPECT_NE(old->FindNode("Model"), nullptr);
}

TEST_F(CustomChild3DFiles, BinaryAndXmlDocumentsReadBack)
{
  KD_SHOWN_WINDOW3D(w);
  Fill(w);
  w->Article()->SetName("Niche");
  w->SaveToXBS(PathOf("m.b3d"), 0, false, true, false);
  w->SaveToXML(PathOf("m.f3dt"), false, false, false);
  for (const char* name : {"m.b3d", "m.f3dt"}) {
    // Every pass opens a fresh window, so nothing left by the first document can make the second
    // one pass.
    KD_SHOWN_WINDOW3D(back);
    ASSERT_TRUE(back->LoadFromFile(PathOf(name))) << name;
    EXPECT_EQ(Names(back), "Shelf,Drawer") << name;
    EXPECT_EQ(back->Article()->Name(), "Niche") << name;
    EXPECT_EQ(back->FileName(), PathOf(name));
    // After loading, the caption is the file name without its extension, so both documents show
    // "m".
    EXPECT_EQ(back->windowTitle().toStdString(), "m");
    // Filling the window from a file does not count as a change by the user.
    EXPECT_FALSE(back->ContentChanged());
    EXPECT_NE(back->GetEstimateData().find("ProductName"), std::string::npos) << name;
  }
  // An XML document opened under ".f3dt" is furniture; a binary ".b3d" is a model.
  EXPECT_EQ(Windows[Windows.size() - 2]->Article()->FileType, fftModel);
  // The last two windows are the ones opened in the loop, in its order: the binary document first,
  // then the XML one.
  EXPECT_EQ(Windows.back()->Article()->FileType, fftFurniture);
  EXPECT_GT(Windows.back()->TempXmlFileSize(), 0);
}

// A document cut short keeps what could be read and says so, but takes no file name:
// the next save asks for one instead of writing the partial model over the original.
TEST_F(CustomChild3DFiles, DamagedDocumentIsKeptButTakesNoName)
{
  KD_SHOWN_WINDOW3D(w);
  // Many small numbered boxes, so that a cut somewhere in the file falls between whole objects
  // with some before it and some after.
  for (int i = 0; i < 40; ++i)
    AddBox(w->Model(), {i * 30.0, 0, 0}, {i * 30.0 + 20, 20, 20}, "Box" + std::to_string(i));
  w->SaveToXBS(PathOf("whole.b3d"), 0, false, false, false);
  const std::string whole = Bytes(PathOf("whole.b3d"));
  {
    // The inner block closes the file before it is read again, so all the bytes are on the disk.
    std::ofstream out(PathOf("cut.b3d"), std::ios::binary);
    // Keeps the first two thirds: of 9000 bytes, 6000 would remain.
    out << whole.substr(0, whole.size() * 2 / 3);
  }
  const std::string cut = Bytes(PathOf("cut.b3d"));
  KD_SHOWN_WINDOW3D(back);
  const size_t before = Answers.Messages.size();
  const bool loaded = back->LoadFromFile(PathOf("cut.b3d"));
  // Comes before the check of the result, because that one prints the last message and needs the
  // list to have one.
  ASSERT_GT(Answers.Messages.size(), before);
  // Damage alone does not make the loading fail. The result is true as long as something usable
  // was read, and the message carries the warning.
  ASSERT_TRUE(loaded) << Answers.Messages.back().Text;
  EXPECT_NE(Answers.Messages.back().Text.find("поврежден"), std::string::npos);
  EXPECT_TRUE(back->FileName().empty());
  EXPECT_EQ(back->windowTitle().toStdString(), "cut");
  // The boxes read before the cut are the document.
  EXPECT_GT(back->Model()->Count(), 0);
  // Some boxes but not all 40: the cut really cost something, and what came before it was kept.
  EXPECT_LT(back->Model()->Count(), 40);
  // The boxes that remain are the first ones, in order and without gaps.
  for (int i = 0; i < back->Model()->Count(); ++i)
    EXPECT_EQ((*back->Model())[i]->Name(), "Box" + std::to_string(i));
  // With no answers the dialog counts as cancelled, so the save below asks and then gives up.
  Dialogs.Answers.clear();
  EXPECT_FALSE(back->SaveToFile(false, ""));
  EXPECT_EQ(Dialogs.Runs.size(), 1u);
  // The file on the disk is still byte for byte the cut one, so the partial model was not written
  // over it.
  EXPECT_EQ(Bytes(PathOf("cut.b3d")), cut);
}

TEST_F(CustomChild3DFiles, AutosaveFollowsTheCaption)
{
  KD_SHOWN_WINDOW3D(w);
  Fill(w);
  // The autosave takes its name from the caption, so the test sets a known one.
  w->setWindowTitle(QStringLiteral("Модель2"));
  w->MakeAutosave();
  EXPECT_TRUE(w->AutoSaveFile().empty()) << "nothing changed, nothing saved";
  Change(w);
  w->MakeAutosave();
  // The window's UID keeps apart two windows with the same caption: for UID 3 the name would be
  // "AutoSave3_Модель2.b3d". The path is joined as it is, so it must already end with a separator.
  const std::string first =
      Params->Paths().AutoSavePath() + "AutoSave" + std::to_string(w->UID()) + "_Модель2.b3d";
  EXPECT_EQ(w->AutoSaveFile(), first);
  ASSERT_TRUE(std::filesystem::exists(first));
  const std::string before = Bytes(first);
  Change(w);
  w->MakeAutosave();
  // The caption is the same, so the second autosave writes over the first file and makes no new
  // one.
  EXPECT_EQ(w->AutoSaveFile(), first);
  EXPECT_NE(Bytes(first), before);
  // The autosave keeps the history.
  EXPECT_NE(ReadDoc(w, first)->FindNode("Undo"), nullptr);

  Dialogs.Answers = {{PathOf("Kitchen.b3d"), 1}};
  ASSERT_TRUE(w->SaveToFile(true, ""));
  // Saving the document does not remove the autosave at once. The file stays until the next
  // autosave replaces it.
  EXPECT_TRUE(std::filesystem::exists(first));
  // Without a new change the next autosave would write nothing, as the first check of this test
  // shows.
  Change(w);
  w->MakeAutosave();
  const std::string second =
      Params->Paths().AutoSavePath() + "AutoSave" + std::to_string(w->UID()) + "_Kitchen.b3d";
  EXPECT_EQ(w->AutoSaveFile(), second);
  EXPECT_TRUE(std::filesystem::exists(second));
  // The caption now gives another name, so the file under the old one is deleted and does not
  // remain beside the new one.
  EXPECT_FALSE(std::filesystem::exists(first));
}

TEST_F(CustomChild3DFiles, DroppedFiles)
{
  KD_SHOWN_WINDOW3D(w);
  // Beside every object: the picture becomes the background of the views.
  w->DropFiles({PathOf("wood.png")}, 2, 2);
  EXPECT_EQ(Params->GLPar().BackGrImage, PathOf("wood.png"));
  EXPECT_EQ(Params->GLPar().BackGrType, 2);
  EXPECT_EQ(Host->SettingsChanges, 1);
  // Models and sheets open as new documents, as do several files at once.
  w->DropFiles({PathOf("a.b3d")}, 2, 2);
  // Here the case of the extension does not matter: ".LDW" opens like ".ldw".
  w->DropFiles({PathOf("b.LDW")}, 2, 2);
  // The picture is one of several files, so it is opened as a document as well and does not become
  // the background.
  w->DropFiles({PathOf("c.f3d"), PathOf("d.png")}, 2, 2);
  EXPECT_EQ(Host->Opened, (std::vector<std::string>{PathOf("a.b3d"), PathOf("b.LDW"), PathOf("c.f3d"), PathOf("d.png")}));
  // Still the one change made by the first drop, so opening documents leaves the settings alone.
  EXPECT_EQ(Host->SettingsChanges, 1);
}

TEST_F(CustomChild3DFiles, PictureDroppedOnAnObjectBecomesItsTexture)
{
  KD_SHOWN_WINDOW3D(w);
  TTriMesh* box = AddBox(w->Model(), {-300, -200, -100}, {300, 200, 100}, "Case");
  TMaterial* oak = w->DS()->MtList()->AddMaterial("Oak");
  // Colour is switched on first, so the check below can see the drop switch it off in favour of
  // the picture.
  oak->SetColorUse(true);
  box->GetTriList(0)->SetMaterial(oak);
  w->Model()->Build();
  w->DS()->ViewAll(-1, false);
  // The middle of the box's face at Z = 100, turned into a pixel, so the drop surely lands on the
  // object.
  const TPoint centre = w->DS()->ModelCoordToScreen(TVector3d(0, 0, 100));
  w->DropFiles({PathOf("oak.jpg")}, centre.X, centre.Y);
  EXPECT_EQ(oak->Path(), PathOf("oak.jpg"));
  EXPECT_FALSE(oak->ColorUse());
  // The picture goes to one place only. On an object it must not become the background too.
  EXPECT_TRUE(Params->GLPar().BackGrImage.empty());
  EXPECT_EQ(Host->SettingsChanges, 0);
}

TEST_F(CustomChild3DFiles, SheetWithoutAModelAnswersFalse)
{
  KD_SHOWN_WINDOW3D(w);
  Fill(w);
  w->Article()->SetName("Kept");
  // Gives the window a complete document with a name and a file, so any trace of the failed
  // loading would show.
  w->SetFileName(PathOf("kept.b3d"));
  {
    TEditorContext context{TestDraftServices()};
    // The scope makes this context the current one for the sheet objects. The inner block ends it
    // before the window starts to read the file.
    TEditorScope scope(context);
    TDraftModel draft(context);
    TOblOkn sheet("", 1.0);
    TRWFiles::WriteOblToFile(context, sheet, PathOf("empty.ldw"), 100, false);
  }
  ASSERT_TRUE(std::filesystem::exists(PathOf("empty.ldw")));
  // The sheet itself is well formed but holds no model. The answer is false, and the objects, the
  // name and the file name stay as they were.
  EXPECT_FALSE(w->LoadFromFile(PathOf("empty.ldw")));
  EXPECT_EQ(Names(w), "Shelf,Drawer");
  EXPECT_EQ(w->Article()->Name(), "Kept");
  EXPECT_EQ(w->FileName(), PathOf("kept.b3d"));
  // A file that is no sheet at all is no model either.
  {
    std::ofstream out(PathOf("junk.ldw"), std::ios::binary);
    // Unlike the empty sheet, this text has no sheet structure at all, so it takes the reader's
    // failure path. The document must survive that as well.
    out << "not a sheet";
  }
  EXPECT_FALSE(w->LoadFromFile(PathOf("junk.ldw")));
  EXPECT_EQ(Names(w), "Shelf,Drawer");
}

TEST_F(CustomChild3DFiles, ArticleNamesComeFromTheEstimateAsOneStep)
{
  KD_SHOWN_WINDOW3D(w);
  // The three attributes feed three fields: the name, the code and the order name.
  w->SetEstimateData("<Order ProductName=\"Шкаф\" ProductArticle=\"S-1\" OrderName=\"Заказ 7\"/>");
  w->AssignArticleNameFromEstimate();
  EXPECT_EQ(w->Article()->Name(), "Шкаф");
  EXPECT_EQ(w->Article()->Code, "S-1");
  EXPECT_EQ(w->Article()->OrderName, "Заказ 7");
  // Three fields changed but there is one history step, so a single undo takes all of them back.
  EXPECT_EQ(w->Undo()->UCount(), 1);
  // The same names again record nothing; a malformed estimate names nothing.
  w->AssignArticleNameFromEstimate();
  EXPECT_EQ(w->Undo()->UCount(), 1);
  // The XML breaks off inside an attribute, so nothing can be read from it. The earlier name stays
  // and no step is added.
  w->SetEstimateData("<Order ProductName=");
  w->AssignArticleNameFromEstimate();
  EXPECT_EQ(w->Article()->Name(), "Шкаф");
  EXPECT_EQ(w->Undo()->UCount(), 1);
}

TEST_F(CustomChild3DFiles, PicturesAreBitmapsOrJpeg)
{
  KD_SHOWN_WINDOW3D(w);
  Fill(w);
  w->SaveToPicture(PathOf("view.bmp"));
  w->SaveToPicture(PathOf("view.jpg"));
  // The format follows the extension. A bitmap begins with the letters BM and a JPEG with the
  // bytes FF D8 FF, so the first bytes show what was really written.
  EXPECT_EQ(Bytes(PathOf("view.bmp")).substr(0, 2), "BM");
  EXPECT_EQ(Bytes(PathOf("view.jpg")).substr(0, 3), "\xFF\xD8\xFF");
}

// Until the program converts 2D sheets, a sheet holding a model is refused with a
// message, the document untouched; with a converter the sheet becomes a new model.
TEST_F(CustomChild3DFiles, SheetConversionWithoutAConverterIsRefused)
{
  KD_SHOWN_WINDOW3D(w);
  Fill(w);
  w->Article()->SetName("Kept");
  TEditorContext context{TestDraftServices()};
  TEditorScope scope(context);
  TDraftModel draft(context);
  TOblOkn sheet("", 1.0);
  // The three sizes differ, so a mix-up of the axes would show in the size of the frame below.
  sheet.GabX = 600;
  sheet.GabY = 720;
  sheet.GabZ = 500;
  sheet.EsRamka = true;
  sheet.SaveNameIzdelie = "Тумба";
  // The counts are taken before the call, so only what the refused import adds is measured.
  const size_t before = Answers.Messages.size();
  const int history = w->Undo()->OpCount();
  EXPECT_FALSE(w->ImportFromObl(sheet));
  ASSERT_EQ(Answers.Messages.size(), before + 1);
  EXPECT_EQ(Names(w), "Shelf,Drawer");
  EXPECT_EQ(w->Article()->Name(), "Kept");
  // A refusal must leave no trace in the history either, or the next undo would take back
  // something that never happened.
  EXPECT_EQ(w->Undo()->OpCount(), history);

  // The converter adds its objects to the given list and hands back the estimate. The size frame
  // is not its task.
  Window3DHooks().ConvertSheet = [](TOblOkn&, T3DObjectList* Dest, std::string& Estimate) {
    AddBox(Dest, {0, 0, 0}, {600, 16, 500}, "Bottom");
    Estimate = "<Order ProductName=\"Тумба\"/>";
  };
  EXPECT_TRUE(w->ImportFromObl(sheet));
  // The former boxes are gone. The frame made from the sheet's sizes comes first and the converted
  // objects follow it.
  EXPECT_EQ(Names(w), "Габаритная рамка,Bottom");
  auto* limits = dynamic_cast<TModelLimits*>((*w->Model())[0]);
  ASSERT_NE(limits, nullptr);
  EXPECT_EQ(limits->LimitSize(), TVector3d(600, 720, 500));
  // The sheet and the estimate carry the same product name here, so the article gets it from
  // either source.
  EXPECT_EQ(w->Article()->Name(), "Тумба");
  EXPECT_EQ(w->GetEstimateData(), "<Order ProductName=\"Тумба\"/>");
  // Unlike a document loaded from a file, an imported sheet counts as changed, since it has not
  // been saved as a model yet.
  EXPECT_TRUE(w->ContentChanged());
}

} // namespace
