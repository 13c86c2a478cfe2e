// A windowless workbench with drawing settings of the test's own and a designer of
// furniture panels, for the tests of object views and their dimensions.
#pragma once

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/sheets/ObjectViews.h"
#include "drawings/tests/TestScenes.h"
#include "furniture/FurnPanel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ViewsScene : public testing::Test {
protected:
  void SetUp() override
  {
    RegisterFurnitureClasses();
    Params = std::make_unique<TMvrParams>("", false);
    SetMvrParams(Params.get());
    PreviousStore = SetCreateDrawingsParamsStore(&Store);
    W = MakeDraftWorkbench();
    Scope = std::make_unique<TEditorScope>(W->Editor().Context);
    Ctx().ParRaz80.htxtrn = 3.5;
    Ctx().NotDraw = true;
  }
  void TearDown() override
  {
    Scope.reset();
    W.reset();
    SetCreateDrawingsParamsStore(PreviousStore);
    SetMvrParams(nullptr);
  }
  TEditorContext& Ctx() { return W->Editor().Context; }

  // A panel Wd wide and H high in its x-y plane, turned so that its normal is Normal,
  // at Pos.
  TFurnPanel* Panel(double Wd, double H, const TVector3d& Pos, T3DObjectList* Owner = nullptr,
                    const TVector3d& Normal = ZAxis, const TVector3d& Up = YAxis)
  {
    return test_scenes::AddPanel(Owner ? Owner : DS.Model(),
                                 {.W = Wd,
                                  .H = H,
                                  .Rotation = Normal == ZAxis ? std::nullopt : std::optional(CreateOrientMatrix(Normal, Up)),
                                  .Position = Pos,
                                  .Sized = true,
                                  .Name = "P" + std::to_string(++Names)});
  }
  // The whole model in a view; a drawer's buffer is its caller's, so it starts empty.
  void Draw(TObjViewDrawer& D)
  {
    TList3D all;
    all.AddList(DS.Model());
    D.Clear();
    D.SetParams(View);
    D.Draw(&DS, all);
  }

  std::unique_ptr<TMvrParams> Params;
  TCreateDrawingsParamsStore Store;
  TCreateDrawingsParamsStore* PreviousStore = nullptr;
  std::unique_ptr<TDraftWorkbench> W;
  std::unique_ptr<TEditorScope> Scope;
  TDesigner3D DS;
  TMvrModelViewParams View;
  int Names = 0;
};

// A fragment file of one Wd x H rectangle of lines, its corner at the origin.
inline void WriteRectangleFragment(const std::string& File, double Wd, double H)
{
  TOblBufer frag(ScratchLayerNumber);
  const Pnt c[] = {{0, 0}, {Wd, 0}, {Wd, H}, {0, H}};
  for (int i = 0; i < 4; ++i)
    AddLin(frag, TLinSpec{.Seg = {c[i], c[(i + 1) % 4]}});
  TRWFiles::WriteFrgToFile(frag, File, TFrgPlacement{{0, 0}, 1, 3.5});
  frag.AllClear();
}

// A user title block of one Wd x H frame, written to File and chosen in the set.
inline void UseFrameTitleBlock(TCreateDrawingsParamsSet& Set, const std::string& File, double Wd, double H)
{
  WriteRectangleFragment(File, Wd, H);
  Set.Shtamp.ShtampType = shtUser;
  Set.Shtamp.WriteToGabarits = false;
  Set.Shtamp.UserFileName = File;
}
