// The state the wire-frame scene keeps per editor: the matrix stack, the draw method
// of the model being processed, the scene itself, the scratch lines of hidden-line
// removal, the arcs of the panel being added, the view matrix and the generator of
// the probe directions of the inside test. The editor context owns it; the first user
// on a context makes it.
#pragma once

#include "draft2d/base/EditorContext.h"
#include "draft2d/furniture2d/MatrixStack.h"

#include <memory>
#include <random>

namespace Karkas3D {

class THiddenBatch;
class TScena;
class TSpLine3D;
class TSpParDug;

class TWireFrameContext : public TEditorSlot {
public:
  TWireFrameContext();
  ~TWireFrameContext() override;

  GprDatKarkas3D::TSumMatrix SumMatrixTek;
  GprDatKarkas3D::TMetodDraw MetodDrawTek = GprDatKarkas3D::mdKarkasLine;
  std::unique_ptr<TScena> ScenaTek;
  std::unique_ptr<TSpLine3D> SpLine3DTmp;
  TSpParDug* SpParDugTek = nullptr; // the arcs of the panel being added; not owned
  int NomDugTek = -1;
  TPColor ColorTek3D;
  GprDatKarkas3D::ZMatrix44 MatrixVida{};
  // The hidden lines of the drawing under way, put in front of its target at its end.
  THiddenBatch* HiddenBatch = nullptr; // not owned

  // Whole degrees 0 to 88 for the probe of the inside test.
  int RandomProbeDegrees();
  void Seed(uint32_t Value) { FRandom.seed(Value); }

private:
  std::mt19937 FRandom{20061u};
};

// The wire-frame state of the current editor context.
TWireFrameContext& WireFrame();

} // namespace Karkas3D
