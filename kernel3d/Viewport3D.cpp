/*
 * Turns a viewport's fractional edges into window pixels, animates maximising, projects model
 * points and stores the state in a node. The pixel methods go through the edge readers, so they
 * follow both the maximised flag and a rectangle in motion. The animation borrows the stored edges
 * and puts them back, while saving and loading use them directly, so a maximised viewport keeps
 * its smaller rectangle.
 */
#include "kernel3d/Viewport3D.h"

#include "geometry/Matrix3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"
#include "persistence/XBSNode.h"

#include <chrono>
#include <cmath>

namespace {

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

uint32_t TickCount()
{
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

TViewport3D::TViewport3D(TDesigner3D* ADS) : FDS(ADS)
{
  // The camera exists before the viewport can become active and be announced with it.
  FCamera = std::make_unique<TCamera3D>(this);
  FDS->AddViewportToList(this);
}

TViewport3D::~TViewport3D()
{
  FDS->RemoveViewportFromList(this);
  FCamera.reset();
}

void TViewport3D::SetDrawMode(TModelDrawMode Value)
{
  FDrawMode = Value;
  FDS->Repaint();
}

int TViewport3D::WindowWidth() const { return FDS->Width(); }
int TViewport3D::WindowHeight() const { return FDS->Height(); }

int TViewport3D::WLeft() const { return RoundEven(Left() * (WindowWidth() - 1)); }
// An edge is a pixel position, not a size: in a window 800 wide a Right of 1 gives 799, while
// WWidth gives 800.
int TViewport3D::WRight() const { return RoundEven(Right() * (WindowWidth() - 1)); }
int TViewport3D::WTop() const { return RoundEven(Top() * (WindowHeight() - 1)); }
int TViewport3D::WBottom() const { return RoundEven(Bottom() * WindowHeight()); }
int TViewport3D::WWidth() const { return RoundEven((Right() - Left()) * WindowWidth()); }
int TViewport3D::WHeight() const { return RoundEven((Top() - Bottom()) * WindowHeight()); }

void TViewport3D::SetMaximized(bool Value)
{
  if (FDS->AnimateTime() > 0) {
    const double stored[4] = {FLeft, FRight, FBottom, FTop};
    const double start[4] = {Left(), Right(), Bottom(), Top()};
    const double target[4] = {Value ? 0 : stored[0], Value ? 1 : stored[1], Value ? 0 : stored[2],
                              Value ? 1 : stored[3]};
    // With the flag set the readers would hide the moving edges; start is read before this, so
    // leaving the maximised state begins from the whole window.
    FMaximized = false;
    FMaximizing = true;
    auto putBack = [&] {
      FMaximizing = false;
      FLeft = stored[0];
      FRight = stored[1];
      FBottom = stored[2];
      FTop = stored[3];
    };
    try {
      const uint32_t startTick = TickCount();
      double t = 0;
      while (t < 1 - Eps) {
        // The unsigned difference stays right when the tick count wraps. The cap at 1 ends the
        // loop on the target; a Left going from 0.5 to 0 is at 0.25 halfway.
        t = std::min(1.0, static_cast<double>(TickCount() - startTick) / FDS->AnimateTime());
        FLeft = start[0] + (target[0] - start[0]) * t;
        FRight = start[1] + (target[1] - start[1]) * t;
        FBottom = start[2] + (target[2] - start[2]) * t;
        FTop = start[3] + (target[3] - start[3]) * t;
        FDS->Update();
      }
    } catch (...) {
      putBack();
      throw;
    }
    putBack();
  }
  FMaximized = Value;
  FDS->Repaint();
}

T2DPoint TViewport3D::ModelToScreen(const TVector3d& Pos) const
{
  return T2DPoint(TransformPointPerspective(Pos, FCamera->WindowTransformMatrix()));
}

void TViewport3D::SaveTo(TXBSNode* Node) const
{
  Node->WriteFloat("Left", FLeft);
  Node->WriteFloat("Right", FRight);
  Node->WriteFloat("Bottom", FBottom);
  Node->WriteFloat("Top", FTop);
  Node->WriteInteger("DrawMode", FDrawMode);
  Node->WriteBool("Maximized", FMaximized);
  FCamera->SaveToXBS(Node->NodeNew("Camera"));
}

void TViewport3D::LoadFrom(TXBSNode* Node)
{
  FLeft = Node->ReadFloat("Left");
  FRight = Node->ReadFloat("Right");
  FBottom = Node->ReadFloat("Bottom");
  FTop = Node->ReadFloat("Top");
  const int32_t mode = Node->ReadInteger("DrawMode");
  // A mode this program does not know shows the model shaded.
  FDrawMode = (mode >= dmShade && mode <= dmShadeAndLines) ? static_cast<TModelDrawMode>(mode) : dmShade;
  FMaximized = Node->ReadBool("Maximized");
  // Without a "Camera" node the present camera stays as it is.
  if (TXBSNode* camera = Node->FindNode("Camera")) {
    FCamera->LoadFromXBS(camera);
  }
}
