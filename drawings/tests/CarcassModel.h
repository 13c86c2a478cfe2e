// A carcass as a user models one, for tests of whole drawing sets: 800 wide, 720 high
// and 560 deep, two sides, bottom and top of chipboard banded on their front edges, two
// equal shelves, a door over the upper part banded all round, a drawer of the drawer
// maker under the lower shelf, a fibreboard back, and the holes of four kinds of
// fittings (dowels, confirmats, shelf pins, hinges) placed where they join the panels;
// the carcass's own parts are numbered, the drawer's are left to the numbering. It is
// built into a designer, or written as a model file by our own writer.
#pragma once

#include "boxes/BoxKinds.h"
#include "boxes/BoxSetupErrors.h"
#include "boxes/BoxesSetupParams.h"
#include "boxes/DrawerMaker.h"
#include "furniture/FurnPanel.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/FurnitureModel.h"
#include "furniture/Holes.h"
#include "furniture/ModelFile.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace carcass {

inline constexpr double Width = 800, Height = 720, Depth = 560, Board = 16;
inline constexpr const char* ArticleName = "Тумба";
inline constexpr const char* Chipboard = "ЛДСП 16 Белый";
inline constexpr const char* Fibreboard = "ДВП 4";
inline constexpr const char* Band = "Кромка ПВХ 2";

// One part: its contour W by H in its own plane, which lies along Z with its Y axis Y,
// the corner at Pos; Bands lists the contour's edges that are banded.
struct TPart {
  const char* Name;
  const char* ArtPos;
  const char* Material;
  double Thickness;
  double W, H;
  TVector3d Z, Y, Pos;
  std::vector<int> Bands;
};

inline const std::vector<TPart>& Parts()
{
  static const std::vector<TPart> parts = {
      {"Бок левый", "1", Chipboard, Board, Height, Depth, NegXAxis, YAxis, {Board, 0, 0}, {0}},
      {"Бок правый", "7", Chipboard, Board, Height, Depth, NegXAxis, YAxis, {Width, 0, 0}, {0}},
      {"Дно", "2", Chipboard, Board, Width - 2 * Board, Depth, ZAxis, YAxis, {Board, 0, 0}, {0}},
      {"Крышка", "3", Chipboard, Board, Width - 2 * Board, Depth, ZAxis, YAxis, {Board, 0, Height - Board}, {0}},
      {"Полка", "4", Chipboard, Board, Width - 2 * Board, Depth - 20, ZAxis, YAxis, {Board, 20, 240}, {0}},
      {"Полка", "4", Chipboard, Board, Width - 2 * Board, Depth - 20, ZAxis, YAxis, {Board, 20, 470}, {0}},
      {"Дверь", "5", Chipboard, Board, Width - 4, Height - 244, NegYAxis, ZAxis, {2, 0, 242}, {0, 1, 2, 3}},
      {"Задняя стенка", "6", Fibreboard, 4, Width - 4, Height - 4, YAxis, ZAxis, {Width - 2, Depth, 2}, {}},
  };
  return parts;
}

// The number of part drawings: the shelves share one; the sides differ by the hinges'
// holes.
inline constexpr int PartDrawings = 7;

// How many of a part the carcass holds, by name.
inline int CountOf(const std::string& Name)
{
  int n = 0;
  for (const TPart& p : Parts())
    n += Name == p.Name;
  return n;
}

struct THoleSpec {
  TVector3d At, Dir;
  double D, Depth;
  THoleDrillMode Mode = hdmBlind;
};

inline void Fitting(TModel3D& Model, const std::string& Name, const std::vector<THoleSpec>& Holes)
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

// The fittings, their holes in model coordinates: each starts on a panel's face and runs
// into it.
inline void AddFittings(TModel3D& Model)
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

inline constexpr const char* DrawerName = "Ящик";

// A standard drawer made by the drawer maker in the compartment under the lower shelf,
// on rails of 500 with screws, the type named DrawerName. The maker builds with Y up and
// Z to the front; a block around what it makes turns that into the carcass's frame (Z
// up, the front at Y = 0). False when the maker made nothing.
inline bool AddDrawer(TModel3D& Model)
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

// The carcass built into DS's model; Article gets its name, code and order.
inline void Build(TDesigner3D& DS, TFurnArticle& Article)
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
  AddDrawer(*DS.Model());
}

// The carcass written as a model file.
inline void Write(const std::filesystem::path& File)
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
