// What the contour editor draws over a shown control (xvfb-run), read back from the
// framebuffer: the contour in its line colour over the model, and the selection in the
// selection colour.
#include "editors3d/contour/ContourEditor.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "view3d/ActionOptions.h"
#include "view3d/GLBackground.h"

#include "view3d/tests/GLControlSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class ContourEditorDrawingTest : public GLControlFixture {
protected:
  void TearDown() override
  {
    TBaseAction::Free(Editor);
    Editor = nullptr;
    for (int i = 0; i < 3; ++i)
      QCoreApplication::processEvents();
    Options.reset();
    GLControlFixture::TearDown();
  }
  // The strongest colour component Pick takes of the pixels within one of P.
  template <class F>
  int StrongestAround(const QImage& Image, const T2DPoint& P, F Pick) const
  {
    int best = 0;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const QRgb c = Image.pixel(static_cast<int>(std::lround(P.x)) + dx, static_cast<int>(std::lround(P.y)) + dy);
        best = std::max(best, Pick(c));
      }
    return best;
  }

  std::unique_ptr<TActionOptions> Options;
  TContourEditorAction* Editor = nullptr;
};

TEST_F(ContourEditorDrawingTest, TheContourAndTheSelectionShowOverTheModel)
{
  KD_SHOWN_CONTROL(C, 400, 300);
  TDesigner3D* ds = C->DS();
  ds->SetAnimateTime(0);
  ds->SetCoordinateSystemVisible(false);
  C->Background()->SetMode(bmFillColor);
  C->Background()->SetColor(0);
  auto* body = TObject3D::CreateOwned<TExtrusionBody>(ds->Model());
  body->SetThickness(16);
  // Edges only: the contour shows against the black background.
  ds->SetDrawMode(dmLines);
  body->Contour().AddRectangle(0, 0, 200, 100);
  body->FullBuild();
  ds->Camera()->Update();
  Options = std::make_unique<TActionOptions>(ds, nullptr, nullptr);
  Options->SetGridEnabled(false);
  Editor = TBaseAction::New<TContourEditorAction>(C, nullptr, Options.get(), nullptr);
  Editor->Edit(body, &body->Contour());
  Editor->SetLineColor(RgbColor(255, 0, 0));
  Editor->SetSelectedLineColor(RgbColor(0, 0, 255));
  Editor->SetLineWidth(3);
  Editor->SetSelectedLineWidth(3);
  Editor->AddToSelection((*Editor->EditContour())[1], false);
  const QImage image = C->grabFramebuffer();
  // The right side is selected.
  const T2DPoint bottom = Editor->ContourToScreen({100, 0}), right = Editor->ContourToScreen({200, 50});
  EXPECT_GT(StrongestAround(image, bottom, [](QRgb c) { return qRed(c) - qBlue(c); }), 150);
  EXPECT_GT(StrongestAround(image, right, [](QRgb c) { return qBlue(c) - qRed(c); }), 150);
  // Away from the contour nothing of either colour.
  const T2DPoint inside = Editor->ContourToScreen({100, 50});
  EXPECT_LT(StrongestAround(image, inside, [](QRgb c) { return std::abs(qRed(c) - qBlue(c)); }), 60);
}

} // namespace
