/*
 * Gives each test its own temporary folder, settings and workbench: the settings and parameter
 * store are installed globally before the workbench is made, and TearDown unhooks them after it is
 * gone.
 */
#include "drawings/tests/SizesFixture.h"

#include "draftcmds/engine/Workbench.h"
#include "settings/MvrParams.h"

#include <random>

// Defined here because unique_ptr's destructor needs the complete workbench and settings types,
// which the header only forward declares.
SizesScene::SizesScene() = default;
SizesScene::~SizesScene() = default;

void SizesScene::SetUp()
{
  RegisterFurnitureClasses();
  std::random_device seed;
  Dir = std::filesystem::temp_directory_path() / ("kd_sizes_" + std::to_string(seed()));
  std::filesystem::create_directories(Dir);
  Params = std::make_unique<TMvrParams>("", false);
  SetMvrParams(Params.get());
  PreviousStore = SetCreateDrawingsParamsStore(&Store);
  W = MakeDraftWorkbench();
  Scope = std::make_unique<TEditorScope>(W->Editor().Context);
  Ctx().Drafting.MstbTek = 0.5;
  Ctx().ParRaz80.htxtrn = 3.5;
  Ctx().NotDraw = true;
  Fast = TObject3D::CreateOwned<TFastener>(DS.Model());
  Fast->SetName("Шкант 8x30");
}

void SizesScene::TearDown()
{
  // The scope was built on the workbench's context, so it goes first.
  Scope.reset();
  W.reset();
  SetCreateDrawingsParamsStore(PreviousStore);
  SetMvrParams(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(Dir, ec);
}

TEditorContext& SizesScene::Ctx() { return W->Editor().Context; }
