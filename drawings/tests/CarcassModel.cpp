#include "drawings/tests/CarcassModel.h"

#include "boxes/BoxKinds.h"
#include "boxes/BoxSetupErrors.h"
#include "boxes/BoxesSetupParams.h"
#include "boxes/DrawerMaker.h"
#include "furniture/FurnPanel.h"
#include "furniture/Holes.h"
#include "furniture/ModelFile.h"
#include "furniture/ParamFastenerKinds.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Model3D.h"

#include <memory>
#include <stdexcept>

namespace carcass {

namespace {

struct THoleSpec {
  TVector3d At, Dir;
  double D, Depth;
  THoleDrillMode Mode = hdmBlind;
};

void Fitting(TModel3D& Model, const std::string& Name, const std::vector<THoleSpec>& Holes)
{
  auto* f = TObject3D::CreateOwned<TFastener>(&Model);
  f->SetName(Name);
  f->SetForEstimate(true);
  for (const THoleSpec& s : Holes) {
    THole* h = f->Holes().NewHole();
    h->SetPosition(s.At);
    h->SetDirection(s.Dir);
    h->SetDiameter(s.D);
    h->SetDepth(s.Depth);
    h->SetDrillMode(s.Mode);
  }
}

} // namespace

void AddFittings(TModel3D& Model)
{
  const double inner[2] = {Board, Width - Board};
  const double into[2] = {-1, 1}; // into each side from its inner face
  for (int s = 0; s < 2; ++s) {
    const TVector3d toSide{into[s], 0, 0}, toBoard{-into[s], 0, 0};
    for (double y : {50.0, 510.0}) {
      // Dowels between the side and the bottom: one hole in each part.
      Fitting(Model, "Шкант 8x30",
              {{{inner[s], y, Board / 2}, toSide, 8, 12}, {{inner[s], y, Board / 2}, toBoard, 8, 20}});
      // Confirmats through the side into the top's end.
      const double outer = s == 0 ? 0 : Width;
      Fitting(Model, "Конфирмат 7x50",
              {{{outer, y, Height - Board / 2}, -toSide, 7, Board, hdmThrough},
               {{inner[s], y, Height - Board / 2}, toBoard, 5, 34}});
    }
    // Shelf pins under both shelves, front and back.
    for (double z : {240.0, 470.0})
      for (double y : {60.0, 500.0})
        Fitting(Model, "Полкодержатель 5", {{{inner[s], y, z - 6}, toSide, 5, 12}});
  }
  // Two hinges on the left: the cup in the door, the plate's holes in the side.
  for (double z : {322.0, 638.0})
    Fitting(Model, "Петля накладная",
            {{{23.5, 0, z}, NegYAxis, 35, 12}, {{Board, 37, z - 16}, NegXAxis, 5, 12},
             {{Board, 37, z + 16}, NegXAxis, 5, 12}});
}

bool AddDrawer(TModel3D& Model)
{
  auto* block = TObject3D::CreateOwned<TFurnBlock>(&Model);
  block->SetName("Блок ящика");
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
  for (auto set : {&TBoxFasteners::SetGuideRails, &TBoxFasteners::SetGuideRailsBox, &TBoxFasteners::SetSides}) {
    auto screw = std::make_unique<TScrewFastener>();
    screw->d1 = 4;
    screw->d2 = 3;
    screw->h = 16;
    (type.Fasts().*set)(std::move(screw));
  }
  TBoxSetupErrorList errors;
  TBoxesMaker maker;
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
    auto* panel = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
    panel->SetThickness(p.Thickness);
    panel->SetMaterialName(p.Material);
    panel->MakeRectangleContour(p.W, p.H);
    for (int e : p.Bands) {
      TFurnButt* b = panel->Butts().Add();
      b->ElemIndex = e;
      b->Material = Band;
      b->Thickness = 2;
      b->Sign = "A";
    }
    panel->SetRotMatrix(CreateOrientMatrix(p.Z, p.Y));
    panel->SetPosition(p.Pos);
    panel->Build();
    panel->SetArtPos(p.ArtPos);
    panel->SetName(p.Name);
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
  TXBS3DFile doc(&ds);
  doc.WriteHeader();
  article->SaveToXBS(doc.ArticleNode());
  doc.SaveList(static_cast<const T3DObjectList*>(ds.Model()), doc.ModelNode());
  doc.SaveToFile(File.string());
}

} // namespace carcass
