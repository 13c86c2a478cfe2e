/*
 * Turns a list of parts into a model file: a temporary designer and article are filled with one
 * panel per part, an extrusion with a bad contour is added on request, and the result is handed to
 * the shared writer. The designer lives only for the call, so the file is all that remains.
 */
#include "drawings/tests/CabinetModel.h"

#include "drawings/tests/TestScenes.h"
#include "furniture/FurnitureModel.h"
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
  for (const TPart& p : Parts)
    test_scenes::AddPanel(ds.Model(), {.W = p.W,
                                       .H = p.H,
                                       .Material = "ЛДСП 16",
                                       .Rotation = CreateOrientMatrix(p.Z, YAxis),
                                       .Position = p.Pos,
                                       .ArtPos = Positions ? std::optional<std::string>(p.ArtPos) : std::nullopt,
                                       .Name = p.Name});
  if (Damaged) {
    auto* plinth = TObject3D::CreateOwned<TExtrusionBody>(ds.Model());
    plinth->SetName("Цоколь");
    plinth->SetThickness(60);
    plinth->Contour().AddRectangle(0, 0, 600, 80);
    // The rectangle is made whole first and one coordinate of its element 2 spoiled after, so just
    // this start point is not a number.
    plinth->Contour()[2]->AsLine().Pos1.x = std::numeric_limits<double>::quiet_NaN();
  }
  test_scenes::WriteModel(ds, *article, File);
}

} // namespace cabinet
