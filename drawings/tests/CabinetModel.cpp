#include "drawings/tests/CabinetModel.h"

#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ModelFile.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"

#include <limits>
#include <memory>

namespace cabinet {

void Write(const std::filesystem::path& File, bool Positions, std::span<const TPart> Parts, const char* Article,
           bool Damaged)
{
  TDesigner3D ds;
  std::unique_ptr<TFurnArticle> article = TObject3D::CreateTemp<TFurnArticle>(&ds);
  article->SetName(Article);
  for (const TPart& p : Parts) {
    auto* panel = TObject3D::CreateOwned<TFurnPanel>(ds.Model());
    panel->SetThickness(16);
    panel->SetMaterialName("ЛДСП 16");
    panel->MakeRectangleContour(p.W, p.H);
    panel->SetRotMatrix(CreateOrientMatrix(p.Z, YAxis));
    panel->SetPosition(p.Pos);
    panel->Build();
    if (Positions)
      panel->SetArtPos(p.ArtPos);
    panel->SetName(p.Name);
  }
  if (Damaged) {
    auto* plinth = TObject3D::CreateOwned<TExtrusionBody>(ds.Model());
    plinth->SetName("Цоколь");
    plinth->SetThickness(60);
    plinth->Contour().AddRectangle(0, 0, 600, 80);
    plinth->Contour()[2]->AsLine().Pos1.x = std::numeric_limits<double>::quiet_NaN();
  }
  TXBS3DFile doc(&ds);
  doc.WriteHeader();
  article->SaveToXBS(doc.ArticleNode());
  doc.SaveList(static_cast<const T3DObjectList*>(ds.Model()), doc.ModelNode());
  doc.SaveToFile(File.string());
}

} // namespace cabinet
