// The drafting workbench without a window: what the one call makes, and commands run
// as scripts of points and keys on its view with the expected buffers.
#include "draftcmds/engine/Workbench.h"
#include "draft2d/tests/ServicesTestSupport.h"

#include "draft2d/base/NumberTexts.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/files/FurnitureRecords.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/engine/Command.h"
#include "draftcmds/engine/ExtClipboard.h"
#include "services/DialogAnswerer.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace {

// Ends at its first point and starts again, as a command placing copies does.
class TRestarter : public TcmCommand {
public:
  using TcmCommand::TcmCommand;
  void ComDrawProc(bool Log) override
  {
    TcmCommand::ComDrawProc(Log);
    if (Log && Engine().Editor2D().Context.StepClick)
      CmdFinish = CmdRepeat = true;
  }
};

class WorkbenchTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Params = std::make_unique<TMvrParams>("", false);
    SetMvrParams(Params.get());
    W = MakeDraftWorkbench();
    Scope = std::make_unique<TEditorScope>(W->Editor().Context);
  }
  void TearDown() override
  {
    Scope.reset();
    W.reset();
    SetMvrParams(nullptr);
    Params.reset();
  }

  TOblBufer& Layer() { return *W->View().OknObl().TekBufer(); }
  TElement* AddLine(const Pnt& A, const Pnt& B)
  {
    TNotDrawGuard quiet;
    AddLin(Layer(), TLinSpec{.Seg = {A, B}});
    return Layer().Items(Layer().Count() - 1);
  }
  const LIN& LineAt(int Index) { return dynamic_cast<const TLin&>(*Layer().Items(Index)).Tli; }

  std::unique_ptr<TMvrParams> Params;
  std::unique_ptr<TDraftWorkbench> W;
  std::unique_ptr<TEditorScope> Scope;
};

TEST_F(WorkbenchTest, OneCallMakesAnEditorWithItsServicesReadersEngineAndView)
{
  T2DEditor& ed = W->Editor();
  EXPECT_EQ(ed.Engine, &W->Engine());
  EXPECT_EQ(ed.Child2DTek, &W->View());
  EXPECT_EQ(W->Engine().Window(), &W->View());
  EXPECT_EQ(W->Engine().Host(), &W->Host());
  // The editor's own table answers while the editor is current, and only then.
  EXPECT_EQ(&DraftServices(), &ed.Context.Services());
  EXPECT_TRUE(DraftServices().DrawHatch);
  EXPECT_TRUE(DraftServices().RebuildLinearDimension);
  {
    TEditorContext other{TestDraftServices()};
    TEditorScope scope(other);
    EXPECT_FALSE(DraftServices().DrawHatch);
  }
  EXPECT_TRUE(ed.UpdateSelectedPanels);
  EXPECT_TRUE(FurnitureReaders().Panel);
  EXPECT_TRUE(FurnitureReaders().AfterSheet);
  EXPECT_EQ(ed.Model.OknTek, &W->View().OknObl());
  EXPECT_EQ(W->Engine().CurrentCommandClass(), CmdClass::Default);
}

// Each workbench has a table of its own: changing one's leaves the other's as it was.
TEST_F(WorkbenchTest, EachWorkbenchHasItsOwnCopyOfTheServices)
{
  std::unique_ptr<TDraftWorkbench> other = MakeDraftWorkbench();
  TEditorContext& mine = W->Editor().Context;
  TEditorContext& theirs = other->Editor().Context;
  ASSERT_NE(mine.SharedServices(), theirs.SharedServices());
  TDraftServices changed = mine.Services();
  changed.DrawHatch = nullptr;
  mine.SetServices(std::make_shared<const TDraftServices>(std::move(changed)));
  EXPECT_FALSE(mine.Services().DrawHatch);
  EXPECT_TRUE(theirs.Services().DrawHatch);
}

// A damaged fragment read in a workbench: the reader's message goes to the workbench's
// own dialogs, which keep it, and no window of the program is asked.
TEST_F(WorkbenchTest, AReadersMessageGoesToTheWorkbenchsDialogs)
{
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kd_workbench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "cut.frw").string();
  TOblBufer list(ScratchLayerNumber);
  {
    TNotDrawGuard quiet;
    for (int i = 0; i < 40; ++i)
      AddLin(list, TLinSpec{.Seg = {{i * 3.0, 0}, {i * 3.0 + 2, 7.5}}});
  }
  TRWFiles::WriteFrgToFile(list, file, FrgPlacementOf(W->Editor().Context));
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), 200u);
  // Cut inside a record.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2 + 3);

  TDialogAnswerer program;
  TCommandEngine& e = W->Engine();
  e.StartCommand(CmdClass::FragmentPasteNoExec);
  EXPECT_FALSE(e.OpenFragment(file));
  EXPECT_EQ(W->Dialogs().Texts(), std::vector<std::string>{FileStructureError});
  EXPECT_EQ(W->Dialogs().Messages()[0].DlgType, mtError);
  EXPECT_TRUE(program.Messages.empty());
  EXPECT_EQ(W->Editor().Model.OblSelect.Count(), 0);
  std::filesystem::remove_all(folder);
}

// A question is answered with its default button unless the workbench is told another
// answer; either way it is kept, and the program's dialogs stay silent.
TEST_F(WorkbenchTest, QuestionsAreAnsweredWithTheDefaultOrTheGivenAnswer)
{
  TDialogAnswerer program;
  EXPECT_TRUE(TDialogs2D::MsgDlgQuest("Масштабировать высоту текста?"));
  W->Dialogs().Answer = mrNo;
  EXPECT_FALSE(TDialogs2D::MsgDlgQuest("Масштабировать высоту текста?"));
  EXPECT_FALSE(TDialogs2D::MsgDlgQuestCheck("Продолжить?"));
  TDialogs2D::ErrDlg("Ошибка");
  double value = 0;
  EXPECT_FALSE(StrToFloatRange("7", value, 0, 5));
  EXPECT_EQ(W->Dialogs().Texts(), (std::vector<std::string>{"Масштабировать высоту текста?",
                                                            "Масштабировать высоту текста?", "Продолжить?",
                                                            "Ошибка", "Значение должно быть в интервале от 0 до 5"}));
  EXPECT_TRUE(program.Messages.empty());
  // Outside the workbench's editor the program's dialogs answer again.
  TEditorContext other{TestDraftServices()};
  TEditorScope scope(other);
  TDialogs2D::ErrDlg("Ошибка");
  EXPECT_EQ(program.Messages.size(), 1u);
  EXPECT_EQ(W->Dialogs().Messages().size(), 5u);
}

TEST_F(WorkbenchTest, CopyAndPasteGoThroughTheEditorsOwnClipboard)
{
  AddLine({10, 10}, {100, 10});
  AddLine({10, 30}, {100, 30});
  Layer().Items(0)->jrk = true;
  W->Editor().Model.OblSelect.CopyObl(Layer());
  TCommandEngine& e = W->Engine();
  e.StartCommand(CmdClass::ClipboardCopy);
  W->View().Click({10, 10});
  EXPECT_TRUE(e.ExtClipboard().IsFRWAvailable());
  EXPECT_TRUE(W->Editor().Clipboard->HasFormat(FrwClipboardFormat));
  EXPECT_EQ(e.CurrentCommandClass(), CmdClass::Default);
  ASSERT_EQ(Layer().Count(), 2);

  e.StartCommand(CmdClass::ClipboardPaste);
  ASSERT_EQ(e.CurrentCommandClass(), CmdClass::ClipboardPaste);
  EXPECT_EQ(W->Editor().Model.OblSelect.Count(), 1);
  // Each entered point places one copy, the base point on it.
  W->View().Move({40, 60});
  W->View().Click({50, 50});
  W->View().Click({50, 80});
  ASSERT_EQ(Layer().Count(), 4);
  EXPECT_NEAR(LineAt(2).pl1.xp, 50, 1e-6);
  EXPECT_NEAR(LineAt(2).pl1.yp, 50, 1e-6);
  EXPECT_NEAR(LineAt(2).pl2.xp, 140, 1e-6);
  EXPECT_NEAR(LineAt(3).pl1.yp, 80, 1e-6);
  W->View().Key(27);
  EXPECT_EQ(e.CurrentCommandClass(), CmdClass::Default);
  ASSERT_EQ(Layer().Count(), 4);
}

TEST_F(WorkbenchTest, EveryCommandStartClearsTheDimensionConstructionButNotTheAuxLines)
{
  TEditorContext& c = W->Editor().Context;
  TCommandEngine& e = W->Engine();
  e.Register<TRestarter>("TRestarter");
  // A start of its own, a repeat after the first point, and the default after a cancel.
  c.Dim.DimConstruction = true;
  c.AuxConstructionCommand = true;
  e.StartCommand("TRestarter");
  EXPECT_FALSE(c.Dim.DimConstruction);
  EXPECT_TRUE(c.AuxConstructionCommand);
  c.Dim.DimConstruction = true;
  const TcmCommand* first = e.CurrentCommand();
  W->View().Click({90, 80});
  EXPECT_EQ("TRestarter", e.CurrentCommandClass());
  EXPECT_NE(first, e.CurrentCommand());
  EXPECT_FALSE(c.Dim.DimConstruction);
  c.Dim.DimConstruction = true;
  W->View().Key(27);
  EXPECT_EQ(CmdClass::Default, e.CurrentCommandClass());
  EXPECT_FALSE(c.Dim.DimConstruction);
  EXPECT_TRUE(c.AuxConstructionCommand);
}

} // namespace
