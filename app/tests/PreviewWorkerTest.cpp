// The preview's worker on its own thread, without a window: a niche of three boxes built
// with the progress of each box in its third, the built model copied into another
// designer with the materials named by colour, and an update that supersedes a running
// one (the first cancelled, each with its own error list); the materials of each role's
// colour, and the copy of a six-drawer niche of each kind byte for byte.
#include "app/preview/BoxSetupFile.h"
#include "app/preview/PreviewWorker.h"

#include "boxes/BoxKinds.h"
#include "boxes/BoxSetupErrors.h"
#include "boxes/BoxParams.h"
#include "boxes/BoxesSetupParams.h"
#include "boxes/BoxMaterials.h"
#include "boxes/BoxRoleColors.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/SolidBody.h"
#include "persistence/TempFile.h"
#include "settings/CutEdgeDocument.h"
#include "settings/MaterialRecords.h"
#include "settings/MvrParams.h"
#include "boxes/tests/BoxTestSupport.h"
#include "boxes/tests/SixDrawerNiche.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using box_test::Screw;
using box_test::StandardType;
using box_test::Under;

// Waits on the test's thread for the workers' ends.
struct TEnds {
  void Ended(TPreviewThread* Sender)
  {
    std::lock_guard lock(Mutex);
    Order.push_back(Sender);
    Done.notify_all();
  }
  void WaitFor(size_t Count)
  {
    std::unique_lock lock(Mutex);
    Done.wait(lock, [&] { return Order.size() >= Count; });
  }
  std::mutex Mutex;
  std::condition_variable Done;
  std::vector<TPreviewThread*> Order;
};

class PreviewWorker : public testing::Test {
protected:
  void SetUp() override
  {
    RegisterFurnitureClasses();
    Setup = NewDefaultBoxesSetupParams();
    Setup->BoxCount = 3;
    Setup->CalcAccuracy = 0;
    Setup->ForPreView = true;
    Setup->Handles().HandleType = bhtNone;
    Type = StandardType();
  }
  TPreviewThreadParams Params()
  {
    TPreviewThreadParams p;
    p.Params = Type.get();
    p.BoxesSetupParams = Setup.get();
    p.Gabs = TVector3d(600, 713, 500);
    p.OnTerminate = [this](TPreviewThread* Sender) { Ends.Ended(Sender); };
    return p;
  }

  std::unique_ptr<TBoxesSetupParams> Setup;
  std::unique_ptr<TBoxParamsCustom> Type;
  TEnds Ends;
};

} // namespace

TEST(PreviewProgress, EachBoxFillsItsShare)
{
  struct TCase {
    double Progress;
    int Count, Index, Position;
  } cases[] = {{0, 3, 0, 0}, {50, 3, 0, 16}, {100, 3, 0, 33}, {0, 3, 1, 33},  {99.9, 3, 1, 66},
               {100, 3, 2, 100}, {40, 1, 0, 40}, {10, 0, 0, 0}};
  for (const TCase& c : cases)
    EXPECT_EQ(PreviewProgressPosition(c.Progress, c.Count, c.Index), c.Position)
        << c.Progress << " of box " << c.Index << " of " << c.Count;
}

TEST_F(PreviewWorker, BuildsOnItsThreadAndTheCopyNamesMaterialsByColour)
{
  std::vector<int> Positions; // written by the worker only, read after its end
  TPreviewThreadParams p = Params();
  p.OnProgress = [&](int Position) { Positions.push_back(Position); };
  TPreviewThread Worker(p);
  // The worker's copies: the caller may change its own objects at once.
  Setup->BoxCount = 1;
  Type->BoxWidthList().ActiveItem().Width = 300;
  Worker.Start();
  Ends.WaitFor(1);
  Worker.WaitFor();

  ASSERT_TRUE(Worker.BoxesMade()) << Worker.ErrorText();
  EXPECT_EQ(Worker.ErrorText(), "");
  const TModel3D* Built = Worker.Designer().Model();
  EXPECT_EQ(Under<TFurnBlock>(Built).size(), 3u) << "three boxes of the copy, not one";
  ASSERT_FALSE(Positions.empty());
  for (size_t i = 1; i < Positions.size(); ++i)
    EXPECT_GE(Positions[i], Positions[i - 1]);
  EXPECT_LE(Positions.back(), 100);
  EXPECT_GE(Positions.back(), 99);
  bool SecondThird = false;
  for (int Pos : Positions)
    SecondThird = SecondThird || (Pos > 33 && Pos < 66);
  EXPECT_TRUE(SecondThird);

  TDesigner3D Window(nullptr);
  CopyPreviewModel(Worker.Designer(), Window);
  const std::vector<TSolidBody*> Bodies = Under<TSolidBody>(Window.Model());
  ASSERT_EQ(Bodies.size(), Under<TSolidBody>(Built).size());
  int Cases = 0, Bottoms = 0, Facades = 0;
  for (TSolidBody* B : Bodies) {
    EXPECT_EQ(B->DS(), &Window);
    const std::string Name = PreviewMaterialOfColor(B->Color());
    if (Name.empty()) {
      // Other colours keep the material they were built with.
      if (B->Material()) {
        EXPECT_NE(B->Material()->MaterialName().rfind("Mat", 0), 0u) << B->Material()->MaterialName();
      }
      continue;
    }
    ASSERT_NE(B->Material(), nullptr);
    EXPECT_EQ(B->Material()->MaterialName(), Name);
    EXPECT_TRUE(B->Material()->ColorUse());
    EXPECT_EQ(B->Material()->DiffuseColor(), B->Color());
    Cases += Name == "MatKorob";
    Bottoms += Name == "MatBottom";
    Facades += Name == "MatFacade";
  }
  EXPECT_EQ(Cases, 12) << "four case panels a box";
  EXPECT_EQ(Bottoms, 3);
  EXPECT_EQ(Facades, 3);
  EXPECT_EQ(Built->Count(), Window.Model()->Count()) << "the worker's model stays as built";
}

TEST_F(PreviewWorker, ASupersededWorkerIsCancelledAndKeepsItsOwnErrors)
{
  Setup->BoxCount = 6;
  TPreviewThread First(Params());
  First.Start();
  Setup->BoxCount = 2;
  TPreviewThread Second(Params());
  Second.Start();
  First.Cancel();
  Ends.WaitFor(2);
  First.WaitFor();
  Second.WaitFor();

  EXPECT_TRUE(First.Cancelled());
  EXPECT_FALSE(Second.Cancelled());
  ASSERT_TRUE(Second.BoxesMade()) << Second.ErrorText();
  EXPECT_EQ(Under<TFurnBlock>(Second.Designer().Model()).size(), 2u);
  if (!First.BoxesMade()) {
    EXPECT_EQ(First.Designer().Model()->Count(), 0) << "a cancelled build leaves nothing";
  }
  EXPECT_NE(&First.SetupErrorList(), &Second.SetupErrorList());
}

TEST_F(PreviewWorker, ACancelledBuildLeavesAnEmptyModel)
{
  TPreviewThread* Self = nullptr;
  TPreviewThreadParams p = Params();
  p.OnProgress = [&](int) { Self->Cancel(); };
  TPreviewThread Worker(p);
  Self = &Worker;
  Worker.Start();
  Worker.WaitFor();
  EXPECT_FALSE(Worker.BoxesMade());
  EXPECT_EQ(Worker.Designer().Model()->Count(), 0);
  EXPECT_EQ(Worker.ErrorText(), "");
}

TEST_F(PreviewWorker, AFailedBuildStaysOnTheWorkerAndFiresTheBuildErrorEvent)
{
  TPreviewThreadParams p = Params();
  p.OnProgress = [](int) { throw std::runtime_error("progress failed"); };
  TPreviewThread Worker(p);
  std::vector<TObject3D*> reported;
  Worker.Designer().C3DBuildError = [&](TObject3D* Obj) { reported.push_back(Obj); };
  Worker.Start();
  Worker.WaitFor();
  EXPECT_FALSE(Worker.BoxesMade());
  EXPECT_EQ(Worker.ErrorText(), "progress failed");
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], Worker.Designer().Model());
  EXPECT_EQ(Worker.Designer().Model()->Count(), 0) << "a failed build leaves nothing";
}

TEST_F(PreviewWorker, ADestroyedWorkerStopsAndWaits)
{
  Setup->BoxCount = 8;
  auto Worker = std::make_unique<TPreviewThread>(Params());
  Worker->Start();
  Worker.reset();
  EXPECT_EQ(Ends.Order.size(), 1u) << "the worker ended before it was freed";
}

namespace {

void WriteGroovePreset(const std::string& File, const std::string& Sign)
{
  TCutEdgeDocument Doc;
  auto Cut = std::make_unique<TCutParams>();
  Cut->SetName("Паз дна");
  Cut->SetSign(Sign);
  Cut->SetCutType(ctRectangle);
  Cut->SetWidth(4);
  Cut->SetDepth(6);
  Cut->SetOffset(2);
  Doc.Cuts().Add(std::move(Cut));
  Doc.SaveToFile(File);
}

// The signs of the preset grooves on the bands of the bottoms, one a band.
std::vector<std::string> BottomGrooveSigns(const TModel3D* Model)
{
  std::vector<std::string> Signs;
  for (TFurnPanel* P : Under<TFurnPanel>(Model)) {
    if (P->Color() != BoxBottomColor)
      continue;
    for (int i = 0; i < P->Butts().Count(); ++i)
      if (TFurnButt* B = P->Butts().Butts(i); B->CutAssigned() && B->Cut()->Name == "Паз дна")
        Signs.push_back(B->Cut()->Sign);
  }
  return Signs;
}

} // namespace

// The bands of the bottoms name a groove preset: each worker reads the presets file into
// a document of its own while the main thread keeps rereading the settings' document
// (as the standard drawer's frame does). The thread sanitizer's build runs this one to
// find the two threads sharing that document; the file is reread on the worker, so an
// edit between two runs shows in the later one.
TEST_F(PreviewWorker, TheWorkerReadsTheGroovePresetsIntoItsOwnDocument)
{
  TTempFolder Folder{"kd_previewpresets_"};
  TMvrParams Settings(Folder.PathOf("Settings.xml"), false);
  TMvrParams* Old = SetMvrParams(&Settings);
  struct TRestore {
    TMvrParams* Old;
    ~TRestore() { SetMvrParams(Old); }
  } Restore{Old};
  const std::string PresetsFile = Settings.GetCutEdgeFileName();
  WriteGroovePreset(PresetsFile, "П1");
  Settings.CutEdgeDoc().ReOpen();

  TTempButtMaterial Band("Кромка дна");
  Band.SetThickness(0.4);
  Band.SetCutName("Паз дна");
  Setup->Materials().PanelBottom().ButtMaterial()->Assign(Band);
  Setup->Materials().PanelButtType = bpbtAll;
  // A bottom laid on, banded on every side (a bottom in grooves gets no bands).
  auto* Standard = dynamic_cast<TBoxParamsStandart*>(Type.get());
  ASSERT_NE(Standard, nullptr);
  Standard->BoxBottomType = bbtAddOnPanelDSP;

  constexpr int Runs = 20;
  for (int Run = 0; Run < Runs; ++Run) {
    const std::string Sign = Run < Runs / 2 ? "П1" : "П2";
    if (Run == Runs / 2)
      WriteGroovePreset(PresetsFile, Sign);
    TPreviewThreadParams p = Params();
    p.CutPresetsFile = PresetsFile;
    TPreviewThread Worker(p);
    Worker.Start();
    const size_t Ended = Run + 1;
    for (;;) {
      {
        std::lock_guard lock(Ends.Mutex);
        if (Ends.Order.size() >= Ended)
          break;
      }
      Settings.CutEdgeDoc().ReOpen();
    }
    Worker.WaitFor();
    ASSERT_TRUE(Worker.BoxesMade()) << Run << ": " << Worker.ErrorText();
    const std::vector<std::string> Signs = BottomGrooveSigns(Worker.Designer().Model());
    ASSERT_GE(Signs.size(), 3u) << Run << ": every bottom's bands take the preset's groove";
    for (const std::string& S : Signs)
      EXPECT_EQ(S, Sign) << "run " << Run;
  }
}

TEST(PreviewMaterials, EachRoleColourHasItsMaterial)
{
  const struct {
    uint32_t Color;
    const char* Name;
  } cases[] = {{16512, "MatKorob"},   {33023, "MatBottom"}, {37632, "MatFacade"}, {8421504, "MatRails"},
               {6316128, "MatFixBox"}, {0, ""},          {0xFFFFFF, ""},      {0x1FFFFFFF, ""},
               {16513, ""},           {0x8000, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(PreviewMaterialOfColor(c.Color), c.Name) << c.Color;
}

// The window's copy of the six-drawer niche of each kind, with the materials named, saved
// and compared byte for byte with tests/data together with the bodies' materials;
// KD_RECORD_NICHE_MODELS records them instead.
TEST(PreviewNiche, CopiesOfTheSixDrawerNicheMatchTheRecordedOnesByteForByte)
{
  RegisterFurnitureClasses();
  const std::string File = KD_TEST_DATA_DIR "/six-drawer-preview.txt";
  std::map<std::string, std::string> Got;
  for (const box_test::TNicheCase& c : box_test::NicheCases) {
    TBoxesSetupParams Setup;
    box_test::SixDrawerSetup(Setup, c);
    std::unique_ptr<TBoxParamsCustom> Type = box_test::SixDrawerType(c.Kind);
    TPreviewThreadParams p;
    p.Params = Type.get();
    p.BoxesSetupParams = &Setup;
    p.Gabs = box_test::SixDrawerNicheSize;
    TPreviewThread Worker(p);
    Worker.Start();
    Worker.WaitFor();
    ASSERT_TRUE(Worker.BoxesMade()) << c.Name << ": " << Worker.ErrorText();
    TDesigner3D Window(nullptr);
    CopyPreviewModel(Worker.Designer(), Window);
    // The saved model, then what the file leaves out: each body's material as the
    // window draws it.
    std::string Bytes = box_test::SavedModel(Window);
    std::map<std::string, int> Named; // bodies by material
    for (TSolidBody* B : Under<TSolidBody>(Window.Model()))
      if (const TMaterial* M = B->Material()) {
        ++Named[M->MaterialName()];
        Bytes += "\n" + M->MaterialName() + " " + std::to_string(M->ColorUse()) + " " +
                 std::to_string(M->DiffuseColor());
      }
    EXPECT_GE(Named["MatBottom"], 6) << c.Name << ": a bottom or a shelf a box";
    EXPECT_EQ(Named["MatKorob"] > 0, c.Kind != box_test::kBoard) << c.Name;
    Got[c.Name] = box_test::Fingerprint(Bytes);
  }
  bool Recorded = false;
  EXPECT_EQ(box_test::MatchFingerprints(
                File, "The preview's copy of the six-drawer niche of each case and its bodies' materials: byte count "
                      "and FNV-1a.", Got, Recorded),
            "");
  if (Recorded)
    GTEST_SKIP() << "recorded " << File;
}

// Three drawers in a niche too low for them are still built, and the checks of the
// finished set say why they came out so small; a niche of room enough reports nothing.
TEST_F(PreviewWorker, TheChecksOfTheFinishedSetGoIntoItsErrorList)
{
  struct TCase {
    double Height;
    bool Errors;
  } cases[] = {{150, true}, {713, false}};
  // The bottom sits in a groove of its own: without one the checks find the empty groove.
  TBoxParamsStandart& Standard = dynamic_cast<TBoxParamsStandart&>(*Type);
  Standard.CutForBottom().SetName("Паз 4x8");
  Standard.CutForBottom().SetWidth(4);
  Standard.CutForBottom().SetDepth(8);
  for (const TCase& c : cases) {
    TPreviewThreadParams p = Params();
    p.Gabs = TVector3d(600, c.Height, 500);
    TPreviewThread Worker(p);
    Worker.Start();
    Worker.WaitFor();
    ASSERT_TRUE(Worker.BoxesMade()) << c.Height << ": " << Worker.ErrorText();
    const TBoxSetupErrorList& Errors = Worker.SetupErrorList();
    std::string All;
    for (int i = 0; i < Errors.Count(); ++i)
      All += Errors.Items(i).FullText() + "\n";
    EXPECT_EQ(Errors.ExistsHardErrors(), c.Errors) << c.Height << ":\n" << All;
    if (c.Errors) {
      EXPECT_NE(All.find("Высота фасада меньше минимальной"), std::string::npos) << All;
    }
  }
}
