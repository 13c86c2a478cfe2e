// The scene the part drawings of bodies are tested on: the views' workbench with a
// drawing set of no title block, an article and a scratch folder, and the drawings
// made for one body.
#pragma once

#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/sheets/DrawingObjects.h"
#include "drawings/tests/ViewsFixture.h"
#include "furniture/FurnitureModel.h"
#include "kernel3d/Designer3D.h"

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

class BodyDrawingScene : public ViewsScene {
protected:
  void SetUp() override
  {
    ViewsScene::SetUp();
    Set().Shtamp.ShtampType = shtNone;
    Set().Drawing.Scopes.FillDefaults();
    Set().Drawing.AutoMstbDraw = false;
    std::random_device seed;
    Dir = std::filesystem::temp_directory_path() / ("kd_bodies_" + std::to_string(seed()));
    std::filesystem::create_directories(Dir);
    Article = TObject3D::CreateTemp<TFurnArticle>(&DS);
    Article->SetName("Шкаф");
  }
  void TearDown() override
  {
    Obj.reset();
    Article.reset();
    ViewsScene::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
  TCreateDrawingsParamsSet& Set() { return *CreateDrawingsParams().ActiveSet(); }
  // The drawing of Body, its drawing object kept by the scene.
  template <class T>
  std::unique_ptr<T> NewDrawing(TObject3D* Body)
  {
    Obj = std::make_unique<TDrawingObj>(Body);
    Obj->FurnInfo = Article.get();
    return std::make_unique<T>(Obj.get(), Ctx(), W->Editor().Model);
  }

  std::filesystem::path Dir;
  std::unique_ptr<TFurnArticle> Article;
  std::unique_ptr<TDrawingObj> Obj;
};
