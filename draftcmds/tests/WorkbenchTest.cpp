// The drafting workbench without a window: what the one call makes, and commands run
// as scripts of points and keys on its view with the expected buffers.
#include "draftcmds/engine/Workbench.h"

#include "draft2d/elements/Primitives.h"
#include "draft2d/files/FurnitureRecords.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/engine/Command.h"
#include "draftcmds/engine/ExtClipboard.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>

#include <memory>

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
    SavedServices = DraftServices();
    // An empty process table: what the workbench answers is its own.
    InstallDraftServices({});
    W = MakeDraftWorkbench();
    Scope = std::make_unique<TEditorScope>(W->Editor().Context);
  }
  void TearDown() override
  {
    Scope.reset();
    W.reset();
    InstallDraftServices(SavedServices);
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
  TDraftServices SavedServices;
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
  ASSERT_TRUE(ed.Context.Services);
  // The table answers while the editor is current, and only then.
  EXPECT_TRUE(DraftServices().DrawHatch);
  EXPECT_TRUE(DraftServices().RebuildLinearDimension);
  {
    TEditorContext other;
    TEditorScope scope(other);
    EXPECT_FALSE(DraftServices().DrawHatch);
  }
  EXPECT_TRUE(ed.UpdateSelectedPanels);
  EXPECT_TRUE(FurnitureReaders().Panel);
  EXPECT_TRUE(FurnitureReaders().AfterSheet);
  EXPECT_EQ(ed.Model.OknTek, &W->View().OknObl());
  EXPECT_EQ(W->Engine().CurrentCommandClass(), CmdClass::Default);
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
