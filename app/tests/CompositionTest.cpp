// The program's start-up as the program runs it, offscreen: the composition, then the
// main form. Every entry the program needs is filled, the check names one that is not,
// and the main form is the host of the document windows that register with it and
// makes the 2D drawing windows of its editor.
#include "app/Composition.h"

#include "app/FormKandrivel.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/ProgramSettingsTest.h"
#include "draft2d/files/FurnitureRecords.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/Estimate.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/widgets/Child2D.h"
#include "draftcmds/engine/Engine.h"
#include "draftcmds/engine/Workbench.h"
#include "furniture/AssimpForeign3DLoader.h"
#include "drawings/sheets/DrawingForms.h"
#include "drawings/maker/DrawingMaker.h"
#include "drawings/widgets/Document3DAdapters.h"
#include "drawings/widgets/DrawingSetSettingsDialog.h"
#include "drawings/widgets/MakerWindows.h"
#include "drawings/widgets/DrawingWindows.h"
#include "drawings/widgets/ModelViewFrames.h"
#include "draftcmds/widgets/PasteForms.h"
#include "settings/ParamsDrawing.h"
#include "drawings/partner/PartnerExchange.h"
#include "app/FormAbout.h"
#include "drawings/widgets/LayoutDesigner.h"
#include "settings/MvrParams.h"
#include "settings/SettingsFolders.h"
#include "settings/ActionDataStorage.h"
#include "view3d/Window3DHooks.h"
#include "widgets/FileDialogs.h"
#include "widgets/ChildForm.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class ProgramStart : public TProgramSettingsTest {};

// A document window with nothing in it.
class TPlainChild : public TCustomChild {
public:
  using TCustomChild::TCustomChild;
  void MakeAutosave() override {}
  bool SaveToFile(bool, const std::string&) override { return true; }
  void InsertFragment() override {}
};

template <class TTable>
std::vector<std::string> AllNames(std::span<const TSeamEntry<TTable>> Entries)
{
  std::vector<std::string> names;
  for (const TSeamEntry<TTable>& e : Entries)
    names.emplace_back(e.Name);
  return names;
}

} // namespace

TEST_F(ProgramStart, TheCompositionAndTheMainFormLeaveNoRequiredEntryEmpty)
{
  EXPECT_FALSE(EmptyProgramSeams(nullptr).empty()) << "nothing is filled before the start";
  {
    TProgramComposition Composition;
    TFrmKandrivel Form(nullptr, &Composition.FastenerContext());
    std::unique_ptr<T2DEditor> Editor = Composition.MakeEditor();
    std::unique_ptr<TCommandEngine> Engine = Composition.MakeCommandEngine(*Editor);
    EXPECT_EQ(EmptyProgramSeams(Engine.get()), std::vector<std::string>{});
    EXPECT_EQ(MainFormInterface().get(), static_cast<IMainForm*>(&Form));
    // Imported meshes are read, not refused as a missing library.
    EXPECT_EQ(InstalledForeign3DLoader(), static_cast<IForeign3DLoader*>(&AssimpForeign3DLoader()));
    // The maker asks in the program's settings dialog.
    using TSettingsDialog = bool (*)(TDrawingMaker&);
    const TSettingsDialog* dialog = DrawingMaker().SettingsDialog.target<TSettingsDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(*dialog, &ShowFormDrawingsMain);
    // Every editor the program makes works with the program's one table, and so do
    // the sheets the 3D windows read without an editor.
    EXPECT_EQ(Editor->Context.SharedServices(), Composition.SharedDraftServices());
    EXPECT_EQ(Composition.MakeEditor()->Context.SharedServices(), Composition.SharedDraftServices());
    EXPECT_EQ(Window3DHooks().SheetServices(), Composition.SharedDraftServices());
    // Partner orders carry the version the about window shows.
    std::string version, date;
    TFormAbout::Get_InfoSystem(version, date);
    ASSERT_TRUE(PartnerExchangeHooks().ProgramVersion);
    EXPECT_EQ(PartnerExchangeHooks().ProgramVersion(), version);
    // The maker reads the models it opens itself into a 3D control.
    using TNewDocument = std::unique_ptr<IModelFileDocument> (*)();
    const TNewDocument* newDocument = ModelDocumentHooks().NewModelFileDocument.target<TNewDocument>();
    ASSERT_NE(newDocument, nullptr);
    EXPECT_EQ(*newDocument, &NewControlModelDocument);
    // The layout designer reads its samples from the resource library the build puts
    // beside the program (and beside these tests).
    for (const TLayoutSampleEntry& Sample : LayoutSampleEntries())
      EXPECT_TRUE(LayoutDesignerSamples()(Sample.ResName, LayoutSampleSection)) << Sample.ResName;
    EXPECT_FALSE(LayoutDesignerSamples()("resTMissing", LayoutSampleSection));
    // The host gives a window of the editor the engine the composition made for it.
    {
      TChild2D Window(MainFormInterface(), *Editor, *Engine);
      EXPECT_EQ(&Window.Engine(), static_cast<I2DCommandEngine*>(Engine.get()));
      EXPECT_EQ(Form.DocumentWindows(), std::vector<TCustomChild*>{&Window});
    }
  }
  // Both take back what they filled.
  EXPECT_EQ(MainFormInterface(), nullptr);
  EXPECT_EQ(DrawingMakerUI(), nullptr);
  EXPECT_FALSE(DrawingMaker().SettingsDialog);
  EXPECT_FALSE(Window3DHooks().ConvertSheet);
  EXPECT_FALSE(SmetaListsReader());
  EXPECT_FALSE(FurnitureReaders().Panel);
  EXPECT_FALSE(FilePreviewSources().FilePreview);
  EXPECT_FALSE(PartnerExchangeHooks().ProgramVersion);
  EXPECT_FALSE(ModelDocumentHooks().NewModelFileDocument);
  EXPECT_FALSE(LayoutDesignerSamples());
  EXPECT_EQ(InstalledForeign3DLoader(), nullptr);
}

// Each row tests its own member: an empty table misses every row and the filled one
// none, so that a row testing the wrong member or none would show here.
TEST_F(ProgramStart, EveryRowOfTheTablesTestsAnEntryThatStartsEmpty)
{
  EXPECT_EQ(EmptySeamEntries(TDraftServices{}, DraftServiceEntries()), AllNames(DraftServiceEntries()));
  EXPECT_EQ(EmptySeamEntries(TFurnitureReaders{}, FurnitureReaderEntries()), AllNames(FurnitureReaderEntries()));
  EXPECT_EQ(EmptySeamEntries(TWindow3DHooks{}, RequiredWindow3DHooks()), AllNames(RequiredWindow3DHooks()));
  EXPECT_EQ(EmptySeamEntries(TFilePreviewSources{}, FilePreviewEntries()), AllNames(FilePreviewEntries()));
  EXPECT_EQ(EmptySeamEntries(TPartnerExchangeHooks{}, RequiredPartnerExchangeHooks()),
            AllNames(RequiredPartnerExchangeHooks()));
  EXPECT_EQ(EmptySeamEntries(TModelDocumentHooks{}, RequiredModelDocumentHooks()),
            AllNames(RequiredModelDocumentHooks()));
  T2DEditor Editor(std::make_shared<const TDraftServices>());
  TCommandEngine Bare(Editor);
  EXPECT_EQ(EmptySeamEntries(Bare, EngineDialogEntries()), AllNames(EngineDialogEntries()));

  const std::vector<std::string> Services = AllNames(DraftServiceEntries());
  for (const char* Name : {"NewDraw", "RenumberFastenersInList", "RescaleTextsInList", "DrawHatch", "DrawSpline",
                           "LoadDimensionTexts", "RebuildSpecznak", "BuildPositionSign"})
    EXPECT_NE(std::find(Services.begin(), Services.end(), Name), Services.end()) << Name;
  const std::vector<std::string> Hooks = AllNames(RequiredWindow3DHooks());
  EXPECT_EQ(Hooks.size(), 9u);
  for (const char* Optional : {"InputOffsetDxDy", "InputOffsetDxDyDz"})
    EXPECT_EQ(std::find(Hooks.begin(), Hooks.end(), Optional), Hooks.end()) << Optional;
}

// One required entry taken away after the start: the check names exactly that one.
TEST_F(ProgramStart, TheCheckNamesTheOneEntryThatWasEmptied)
{
  TProgramComposition Composition;
  TFrmKandrivel Form(nullptr, &Composition.FastenerContext());
  std::unique_ptr<T2DEditor> Made = Composition.MakeEditor();
  T2DEditor& Editor = *Made;
  std::unique_ptr<TCommandEngine> Engine = Composition.MakeCommandEngine(Editor);
  ASSERT_EQ(EmptyProgramSeams(Engine.get()), std::vector<std::string>{});

  // The editor's table with one entry taken away.
  const auto without = [&Editor](auto Member) {
    TDraftServices s = Editor.Context.Services();
    s.*Member = nullptr;
    Editor.Context.SetServices(std::make_shared<const TDraftServices>(std::move(s)));
  };
  // A maker window side whose host gave no parts-list dialog.
  TDrawingMakerWindows NoDialog(MainFormInterface(), {});
  const struct {
    const char* Missing;
    std::function<void()> Empty;
  } Cases[] = {
      {"TDraftServices.RescaleTextsInList", [&] { without(&TDraftServices::RescaleTextsInList); }},
      {"TDraftServices.BuildMarkSign", [&] { without(&TDraftServices::BuildMarkSign); }},
      {"TDraftServices.RescaleAllTexts", [&] { without(&TDraftServices::RescaleAllTexts); }},
      {"TFurnitureReaders.Assembly",
       [] {
         TFurnitureReaders r = FurnitureReaders();
         r.Assembly = nullptr;
         InstallFurnitureReaders(std::move(r));
       }},
      {"TWindow3DHooks.ConvertSheet", [] { Window3DHooks().ConvertSheet = nullptr; }},
      {"TWindow3DHooks.ChooseFurniture", [] { Window3DHooks().ChooseFurniture = nullptr; }},
      {"TWindow3DHooks.SheetServices", [] { Window3DHooks().SheetServices = nullptr; }},
      {"SmetaListsReader", [] { InstallSmetaListsReader({}); }},
      {"TFilePreviewSources.MeshPreview", [] { FilePreviewSources().MeshPreview = nullptr; }},
      {"TPartnerExchangeHooks.ProgramVersion", [] { PartnerExchangeHooks().ProgramVersion = nullptr; }},
      {"TModelDocumentHooks.NewModelFileDocument", [] { ModelDocumentHooks().NewModelFileDocument = nullptr; }},
      {"TCommandEngine.TTDialog", [&] { Engine->TTDialog = nullptr; }},
      {"TCommandEngine.LayerSeparationDialog", [&] { Engine->LayerSeparationDialog = nullptr; }},
      {"T2DEditor.UpdateSelectedPanels", [&] { Editor.UpdateSelectedPanels = nullptr; }},
      {"TCommandEngine.ObjectViews", [&] { Engine->ObjectViews = nullptr; }},
      {"DrawingMakerUI", [] { SetDrawingMakerUI(nullptr); }},
      {"DrawingMakerUI.SpecificationDialog", [&] { SetDrawingMakerUI(&NoDialog); }},
      {"TDrawingMaker.SettingsDialog", [] { DrawingMaker().SettingsDialog = nullptr; }},
      {"TCommandEngine.ClipboardPasteParamsDialog", [&] { Engine->ClipboardPasteParamsDialog = nullptr; }},
      {"LayoutDesignerSamples", [] { LayoutDesignerSamples() = nullptr; }},
      {"Foreign3DLoader", [] { SetForeign3DLoader(nullptr); }},
  };
  for (const auto& c : Cases) {
    const std::shared_ptr<const TDraftServices> services = Editor.Context.SharedServices();
    const TFurnitureReaders readers = FurnitureReaders();
    const TWindow3DHooks hooks = Window3DHooks();
    const TSmetaListsReader estimate = SmetaListsReader();
    const TFilePreviewSources previews = FilePreviewSources();
    const TPartnerExchangeHooks partner = PartnerExchangeHooks();
    const TModelDocumentHooks documents = ModelDocumentHooks();
    TCommandEngine& E = *Engine;
    const auto tt = E.TTDialog;
    const auto layers = E.LayerSeparationDialog;
    const auto panels = Editor.UpdateSelectedPanels;
    const auto views = E.ObjectViews;
    IDrawingMakerUI* const makerUI = DrawingMakerUI();
    const auto settingsDialog = DrawingMaker().SettingsDialog;
    const auto paste = E.ClipboardPasteParamsDialog;
    const TLayoutSampleReader samples = LayoutDesignerSamples();
    IForeign3DLoader* const meshes = InstalledForeign3DLoader();
    c.Empty();
    EXPECT_EQ(EmptyProgramSeams(Engine.get()), std::vector<std::string>{c.Missing});
    Editor.Context.SetServices(services);
    InstallFurnitureReaders(readers);
    Window3DHooks() = hooks;
    InstallSmetaListsReader(estimate);
    FilePreviewSources() = previews;
    PartnerExchangeHooks() = partner;
    ModelDocumentHooks() = documents;
    E.TTDialog = tt;
    E.LayerSeparationDialog = layers;
    Editor.UpdateSelectedPanels = panels;
    E.ObjectViews = views;
    SetDrawingMakerUI(makerUI);
    DrawingMaker().SettingsDialog = settingsDialog;
    E.ClipboardPasteParamsDialog = paste;
    LayoutDesignerSamples() = samples;
    SetForeign3DLoader(meshes);
    ASSERT_EQ(EmptyProgramSeams(Engine.get()), std::vector<std::string>{}) << "restored after " << c.Missing;
  }

  // The typed offsets may stay empty: the widgets' form stands in.
  Window3DHooks().InputOffsetDxDy = nullptr;
  Window3DHooks().InputOffsetDxDyDz = nullptr;
  EXPECT_EQ(EmptyProgramSeams(Engine.get()), std::vector<std::string>{});
}

// The 3D paste of every engine the program makes asks in the drawing generator's
// model-view frame.
TEST_F(ProgramStart, EveryEnginesPasteAsksInTheModelViewFrame)
{
  TProgramComposition Composition;
  TFrmKandrivel Form(nullptr, &Composition.FastenerContext());
  std::unique_ptr<T2DEditor> Editor = Composition.MakeEditor();
  for (int i = 0; i < 2; ++i) {
    std::unique_ptr<TCommandEngine> Engine = Composition.MakeCommandEngine(*Editor);
    ASSERT_TRUE(Engine->ClipboardPasteParamsDialog);
    bool frame = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TFormClipboardPasteParam*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      frame = dynamic_cast<TFrameModelViewParams*>(&dialog->FrameModelViewParams()) != nullptr;
      dialog->Button2()->click();
    });
    TMvrModelViewParams Params;
    EXPECT_TRUE(Engine->ClipboardPasteParamsDialog(Params));
    EXPECT_TRUE(frame);
  }
}

TEST_F(ProgramStart, TheMainFormListsTheDocumentWindowsItHolds)
{
  TProgramComposition Composition;
  auto Form = std::make_unique<TFrmKandrivel>(nullptr, &Composition.FastenerContext());
  std::shared_ptr<IMainForm> Host = MainFormInterface();
  ASSERT_EQ(Host.get(), static_cast<IMainForm*>(Form.get()));
  ASSERT_NE(Host->GetParams(), nullptr);
  ASSERT_NE(Host->GetDataStorage(), nullptr);
  EXPECT_EQ(Host->GetDataStorage()->FileName(), SettingsFolder() + "ActionData.xml");

  auto* First = new TPlainChild(Host);
  First->AfterConstruction();
  auto* Second = new TPlainChild(Host);
  Second->AfterConstruction();
  EXPECT_EQ(Form->DocumentWindows(), (std::vector<TCustomChild*>{First, Second}));
  Host->ChildActivated(Second);
  EXPECT_EQ(Form->ActiveDocumentWindow(), Second);

  Second->BeforeDestruction();
  delete Second;
  EXPECT_EQ(Form->DocumentWindows(), (std::vector<TCustomChild*>{First}));
  EXPECT_EQ(Form->ActiveDocumentWindow(), nullptr);

  // The windows still open go before the form.
  QPointer<TCustomChild> Open(First);
  Form.reset();
  EXPECT_TRUE(Open.isNull());
  EXPECT_EQ(MainFormInterface(), nullptr);
}

TEST_F(ProgramStart, TheMainFormMakesTwoDWindowsOnItsEditorWithTheProgramsEngine)
{
  TProgramComposition Composition;
  auto Form = std::make_unique<TFrmKandrivel>(nullptr, &Composition.FastenerContext(), &Composition);
  std::shared_ptr<IMainForm> Host = MainFormInterface();
  ASSERT_EQ(Host.get(), static_cast<IMainForm*>(Form.get()));
  EXPECT_TRUE(Host->DocumentChildren().empty());
  EXPECT_EQ(Form->Editor2D(), nullptr) << "the editor comes with the first window";

  auto* First = dynamic_cast<TChild2D*>(Host->CreateChild2D("Бок левый"));
  ASSERT_TRUE(First);
  EXPECT_EQ(First->windowTitle().toStdString(), "Бок левый");
  EXPECT_TRUE(First->isVisible());
  EXPECT_EQ(&First->MainForm(), Host.get());
  ASSERT_TRUE(Form->Editor2D());
  EXPECT_EQ(&First->Editor2D(), Form->Editor2D());
  // The engine is the program's: every dialog of the drafting commands is there.
  auto* Engine = dynamic_cast<TCommandEngine*>(Form->Editor2D()->Engine);
  ASSERT_TRUE(Engine);
  EXPECT_EQ(EmptyProgramSeams(Engine), std::vector<std::string>{});
  // The form gave the window that engine, and the editor the program's services.
  EXPECT_EQ(&First->Engine(), static_cast<I2DCommandEngine*>(Engine));
  EXPECT_EQ(Form->Editor2D()->Context.SharedServices(), Composition.SharedDraftServices());

  auto* Plain = new TPlainChild(Host);
  Plain->AfterConstruction();
  TCustomChild* Second = Host->CreateChild2D("Полка");
  ASSERT_TRUE(dynamic_cast<TChild2D*>(Second));
  EXPECT_EQ(&dynamic_cast<TChild2D*>(Second)->Editor2D(), Form->Editor2D()) << "one editor for all";
  EXPECT_EQ(Host->DocumentChildren(), (std::vector<TCustomChild*>{First, Plain, Second}));

  // A drawing of the generator goes into a window of the form and is found there again.
  std::unique_ptr<TDraftWorkbench> Bench = MakeDraftWorkbench();
  TDrawingWindowMaker Maker(Host);
  TCustomDrawing2DForm Drawing(nullptr, Bench->Editor().Context, Bench->Editor().Model, &Maker);
  {
    TEditorScope Scope(Bench->Editor().Context);
    TNotDrawGuard Quiet;
    AddLin(*Drawing.OblOkn().TekBufer(), TLinSpec{.Seg = {{0, 0}, {120, 0}}});
  }
  Drawing.CreateWindow("Титульный лист");
  auto* Shown = dynamic_cast<TChild2D*>(&Maker.WindowOf(Drawing.Window()));
  ASSERT_TRUE(Shown);
  EXPECT_EQ(Host->DocumentChildren().back(), Shown);
  EXPECT_EQ(Shown->OknObl().TekBufer()->Count(), 1);
  EXPECT_EQ(Form->Editor2D()->Child2DTek, static_cast<I2DView*>(Shown));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Form->ActiveDocumentWindow() == Shown; }));

  Second->BeforeDestruction();
  delete Second;
  EXPECT_EQ(Host->DocumentChildren(), (std::vector<TCustomChild*>{First, Plain, Shown}));

  // The windows go before the form, and before the editor they are drawn on.
  QPointer<TCustomChild> Open(First);
  Form.reset();
  EXPECT_TRUE(Open.isNull());
}

TEST_F(ProgramStart, AMainFormWithoutTheCompositionMakesNoTwoDWindows)
{
  TFrmKandrivel Form(nullptr);
  EXPECT_EQ(Form.CreateChild2D("Бок"), nullptr);
  EXPECT_EQ(Form.Editor2D(), nullptr);
}
