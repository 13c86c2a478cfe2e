/*
 * Builds the carcass in three steps, the panels with their bands, then the holes of the fittings,
 * then the drawer, and can write the result as a model file. The holes are placed in model
 * coordinates by numbers that match the part list, so moving a part there needs the same move
 * here. When no drawer is made, the build ends with an exception and no file is written.
 */
#include "drawings/tests/CarcassModel.h"

#include "boxes/BoxKinds.h"
#include "boxes/BoxSetupErrors.h"
#include "boxes/BoxesSetupParams.h"
#include "boxes/DrawerMaker.h"
#include "drawings/tests/TestScenes.h"
#include "furniture/ParamFastenerKinds.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Model3D.h"

#include <memory>
#include <stdexcept>

namespace carcass {

using test_scenes::AddFitting;

void AddFittings(TModel3D& Model)
{
  // The inner faces stand at x = 16 and x = 784. On the left the direction into the side is -1, so
  // a dowel hole 12 deep ends at x = 4, and its partner, 20 deep the other way, ends at x = 36 in
  // the bottom.
  const double inner[2] = {Board, Width - Board};
  const double into[2] = {-1, 1}; // into each side from its inner face
  for (int s = 0; s < 2; ++s) {
    const TVector3d toSide{into[s], 0, 0}, toBoard{-into[s], 0, 0};
    for (double y : {50.0, 510.0}) {
      // Dowels between the side and the bottom: one hole in each part.
      AddFitting(&Model, "Шкант 8x30",
                 {{{inner[s], y, Board / 2}, toSide, 8, 12}, {{inner[s], y, Board / 2}, toBoard, 8, 20}});
      // Confirmats through the side into the top's end.
      const double outer = s == 0 ? 0 : Width;
      // The through hole starts on the outer face and so runs against toSide, as deep as the board
      // is thick; both holes share one axis at z = 712, the middle of the top's thickness.
      AddFitting(&Model, "Конфирмат 7x50",
                 {{{outer, y, Height - Board / 2}, -toSide, 7, Board, hdmThrough},
                  {{inner[s], y, Height - Board / 2}, toBoard, 5, 34}});
    }
    // Shelf pins under both shelves, front and back.
    for (double z : {240.0, 470.0})
      for (double y : {60.0, 500.0})
        AddFitting(&Model, "Полкодержатель 5", {{{inner[s], y, z - 6}, toSide, 5, 12}});
  }
  // Two hinges on the left: the cup in the door, the plate's holes in the side.
  for (double z : {322.0, 638.0})
    AddFitting(&Model, "Петля накладная",
               {{{23.5, 0, z}, NegYAxis, 35, 12}, {{Board, 37, z - 16}, NegXAxis, 5, 12},
                {{Board, 37, z + 16}, NegXAxis, 5, 12}});
}

bool AddDrawer(TModel3D& Model)
{
  TFurnBlock* block = test_scenes::AddBlock(&Model, "Блок ящика");
  block->SetRotMatrix(CreateOrientMatrix(NegYAxis, ZAxis));
  TBoxesSetupParams setup;
  setup.SetDefaultsWithRecords();
  setup.Handles().HandleType = bhtNone;
  setup.BoxCount = 1;
  setup.CalcAccuracy = 0;
  TBoxParamsStandart type;
  type.SetDefaults();
  type.Name = DrawerName;
  type.OffsetFastSideBottom = 37;
  TBoxGuideRail& rail = type.BoxWidthList().ActiveItem();
  rail.Width = 500;
  rail.HolesNiche().Sizes = {37, 224};
  rail.HolesBox().Sizes = {37, 224};
  type.BoxWidthList().SetActiveIndex(0);
  // Each setter takes ownership of its screw, so a new one is made per pass.
  for (auto set : {&TBoxFasteners::SetGuideRails, &TBoxFasteners::SetGuideRailsBox, &TBoxFasteners::SetSides}) {
    auto screw = std::make_unique<TScrewFastener>();
    screw->d1 = 4;
    screw->d2 = 3;
    screw->h = 16;
    (type.Fasts().*set)(std::move(screw));
  }
  TBoxSetupErrorList errors;
  TBoxesMaker maker;
  // In the maker's frame y is height and z runs to the front: the box spans from the bottom's
  // upper face at 16 to the lower shelf at 240, and z = -560 is the back, which the block's
  // rotation turns into y = 560.
  maker.Gabarits = TRange3d::Create({Board, Board, -Depth}, {Width - Board, 240, 0});
  maker.Owner = block;
  maker.SetupParams = &setup;
  maker.Params = &type;
  maker.SetupErrorList = &errors;
  return maker.MakeBoxes();
}

void Build(TDesigner3D& DS, TFurnArticle& Article)
{
  Article.SetName(ArticleName);
  Article.Code = "ТБ-800";
  Article.OrderName = "Заказ 17";
  for (const TPart& p : Parts()) {
    std::vector<test_scenes::TBandSpec> bands;
    for (int e : p.Bands)
      bands.push_back({.Elem = e, .Material = Band, .Thickness = 2, .Sign = "A"});
    test_scenes::AddPanel(DS.Model(), {.W = p.W,
                                       .H = p.H,
                                       .Thickness = p.Thickness,
                                       .Material = p.Material,
                                       .Bands = bands,
                                       .Rotation = CreateOrientMatrix(p.Z, p.Y),
                                       .Position = p.Pos,
                                       .ArtPos = p.ArtPos,
                                       .Name = p.Name});
  }
  AddFittings(*DS.Model());
  if (!AddDrawer(*DS.Model()))
    throw std::runtime_error("the drawer maker made no drawer in the carcass");
}

void Write(const std::filesystem::path& File)
{
  TDesigner3D ds;
  std::unique_ptr<TFurnArticle> article = TObject3D::CreateTemp<TFurnArticle>(&ds);
  Build(ds, *article);
  test_scenes::WriteModel(ds, *article, File);
}

} // namespace carcass
