// What every action does with the mouse when it has nothing better to do: turning,
// panning, zooming and walking, the standard view chosen by a short middle-button
// gesture, and with several viewports the maximise box and the borders between them.
#include "view3d/BaseAction.h"

#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Viewport3D.h"
#include "view3d/ActionView.h"
#include "view3d/GLCanvas.h"
#include "view3d/GLEntryPoints.h"

#include <cmath>
#include <cstdlib>

void TBaseAction::RotateView(int x, int y)
{
  // The turn is measured from FPrevMousePos, which must still hold the previous position when this
  // is called.
  FDS->Camera()->RotateCamera(FPrevMousePos, TPoint{x, y}, FOptions->TopViewOnly());
}

void TBaseAction::MouseDown(TMouseButton Button, TShiftState /*Shift*/, int /*x*/, int /*y*/)
{
  // When the middle button does not change the view, the point is captured on the press; otherwise
  // MouseUp does it, once it is known that the mouse did not move. It runs before the switch, so
  // the move it sends is handled in the mode from before this press.
  if (Button == mbMiddle && !FChildAction && !FOptions->MiddleButtonChangeView() &&
      FOptions->MiddleButtonPointCapture())
    CursorToClosestPoint();
  switch (Button) {
  case mbRight: FTransform = amMove; break;
  case mbLeft:
  case mbMiddle:
    // With rotation forbidden or the projection fixed, the mode is left as it was, which after a
    // MouseUp is amNone.
    if (!FDisableRotation && !FDS->Camera()->FixedProjection())
      FTransform = amRotate;
    break;
  default: FTransform = amNone; break;
  }
}

void TBaseAction::MouseMove(TShiftState Shift, int x, int y)
{
  TCamera3D* camera = FDS->Camera();
  if (!FDisableRotation && FMiddleBtnDown && FOptions->MiddleButtonChangeView() && !FDisableMiddleButtonChangeView) {
    // The selector opens on the first move with the middle button down, and that position becomes
    // its centre. Index 5 stands for the middle choice and -1 for none, used when the projection
    // is already fixed.
    if (!FShowViewSelection && !FMiddleRotate) {
      FShowViewSelection = true;
      FSelectViewIndex = camera->FixedProjection() ? -1 : 5;
      FViewSelectionPos = {x, y};
    }
    if (FMiddleRotate) {
      RotateView(x, y);
    } else {
      const int dx = x - FViewSelectionPos.X, dy = y - FViewSelectionPos.Y;
      const int step = FView->ScreenWidth() / 90;
      // The dead zone scales with the screen: a width of 1920 gives a step of 21 and t=25. A move
      // of (40,10) then picks index 3, while (10,10) stays in the middle.
      const int t = step + step / 5;
      if (std::abs(dx) < t && std::abs(dy) < t)
        FSelectViewIndex = camera->FixedProjection() ? -1 : 5;
      else if (std::abs(dx) > std::abs(dy))
        FSelectViewIndex = dx > 0 ? 3 : 1;
      else
        FSelectViewIndex = dy > 0 ? 0 : 2;
      // A clearly diagonal move, or one beyond three times t (75 pixels in that example), means
      // turning rather than choosing. The selector closes and FMiddleRotate holds until the button
      // is released, so coming back to the centre does not reopen it.
      if ((std::abs(dx) > t && std::abs(dy) > t) || std::abs(dx) > 3 * t || std::abs(dy) > 3 * t) {
        FShowViewSelection = false;
        FMiddleRotate = true;
        SetProjection3d(p3dAllowRotate);
      }
    }
    FDS->Repaint();
  } else if (FTransform == amMove && FRightBtnDown) {
    // The vertical difference is reversed because MoveY grows upwards and window y downwards.
    const int dx = x - FPrevMousePos.X, dy = FPrevMousePos.Y - y;
    if (FDS->Navigation()) {
      // Walking speed follows the size of the scene: with a radius of 500, ten pixels move the
      // viewer by 5.
      const double r = camera->RotSphereRad();
      FDS->TranslatePosition(dy * r * 0.001);
      FDS->TranslateSide(-dx * r * 0.001);
    } else {
      // The pan is kept in window pixels: the model follows the mouse.
      FDS->MoveTo(FDS->MoveX() + dx, FDS->MoveY() + dy);
    }
  } else if (FTransform == amRotate && (FLeftBtnDown || FMiddleBtnDown) && !FDisableRotation && FWasMoved &&
             !(Shift & ssShift)) {
    RotateView(x, y);
  }
}

void TBaseAction::MouseUp(TMouseButton Button, TShiftState /*Shift*/, int /*x*/, int /*y*/)
{
  FTransform = amNone;
  if (Button == mbMiddle && !FWasMoved && !FChildAction && FOptions->MiddleButtonChangeView() &&
      FOptions->MiddleButtonPointCapture())
    CursorToClosestPoint();
  // Applies a choice only while the selector is still open; a gesture that turned into rotation
  // has closed it, and -1 leaves the view as it is.
  if (FShowViewSelection && FSelectViewIndex != -1) {
    switch (FSelectViewIndex) {
    case 0: SetProjection3d(p3dAutoTop); break;
    case 1: SetProjection3d(p3dAutoLeft); break;
    case 2: SetProjection3d(p3dAutoBottom); break;
    case 3: SetProjection3d(p3dAutoRight); break;
    // Reached with index 5, the middle of the selector.
    default: SetProjection3d(p3dAutoStandart); break;
    }
  }
  FShowViewSelection = false;
  FMiddleRotate = false;
  FSelectViewIndex = -1;
  FDS->Repaint();
}

void TBaseAction::MouseWheel(TShiftState /*Shift*/, int WheelDelta)
{
  TCamera3D* camera = FDS->Camera();
  if (FDS->Navigation()) {
    const double r = camera->RotSphereRad();
    // Just the sign of the wheel counts, not its size; each event walks 3% of the radius.
    FDS->TranslatePosition(WheelDelta < 0 ? r * 0.03 : -r * 0.03);
    return;
  }
  const double factor = FOptions->ScaleFactor();
  // Multiplying one way and dividing the other makes opposite events cancel: with a factor of
  // 1.25, a scale of 1 goes to 1.25 and back to 1.
  const double scale = WheelDelta < 0 ? camera->Scale() * factor : camera->Scale() / factor;
  // The point that stays put during the zoom is the 3D cursor, or with a button held the point
  // under the mouse on the cursor's plane.
  const TVector3d fixed =
      IsMouseBtnDown() ? FDS->Get3dPointOnNearestPlane(FMousePos.X, FMousePos.Y, GetPos3()) : GetPos3();
  camera->SetScaleFromPoint(scale, fixed);
}

// ---- viewports ----

bool TBaseAction::ViewportClick(int x, int y)
{
  if (FDS->ViewportCount() > 1) {
    const double w = FDS->Width(), h = FDS->Height();
    // Viewport bounds are fractions of the window counted from the bottom, so y is flipped. The
    // hit area is the 20 by 14 pixel corner at the top right, which takes in the box drawn by
    // DrawView2D and its margin.
    const double rx = x / w, ry = 1 - y / h;
    const double wx = 20 / w, wy = 14 / h;
    const bool boxes = FOptions->ViewportMaximization();
    auto boxHit = [&](const TViewport3D* V) {
      return boxes && rx > V->Right() - wx && rx < V->Right() && ry > V->Top() - wy && ry < V->Top();
    };
    TViewport3D* active = FDS->ActiveViewport();
    if (active && !active->Maximized()) {
      for (int i = 0; i < FDS->ViewportCount(); ++i) {
        TViewport3D* view = FDS->GetViewports(i);
        if (boxHit(view)) {
          view->SetMaximized(true);
          FDS->SetActiveViewport(view);
          view->ViewAll(0, false);
          FDS->Repaint();
          return true;
        }
      }
      FindViewBorder(x, y);
      if (FMoveViewX || FMoveViewY) {
        FMoveViewBorder = true;
        return true;
      }
    } else if (active && boxHit(active)) {
      active->SetMaximized(false);
      active->ViewAll(0, false);
      FDS->Repaint();
      return true;
    }
  }
  return ValueEditorClick(x, y);
}

void TBaseAction::FindViewBorder(int x, int y)
{
  // Cleared before the early returns, so that leaving by one of them means no border was found.
  FMoveViewX = false;
  FMoveViewY = false;
  TViewport3D* active = FDS->ActiveViewport();
  const int w = FDS->Width(), h = FDS->Height();
  if (FDS->ViewportCount() < 2 || (active && active->Maximized()))
    return;
  // The outer rim of the window is not a movable border.
  if (x <= 3 || y <= 3 || x > w - 4 || y > h - 4)
    return;
  const double yp = h - y;
  for (int i = 0; i < FDS->ViewportCount(); ++i) {
    const TViewport3D* v = FDS->GetViewports(i);
    const double l = v->Left() * w, r = v->Right() * w, b = v->Bottom() * h, t = v->Top() * h;
    // Allows 4 pixels along the border and 3 across it. At width 1000, a border at 0.5 is hit from
    // x=497 to 503. Where two borders cross, both flags are set and both will move.
    if (yp >= b - 4 && yp <= t + 4) {
      if (std::fabs(x - l) <= 3) {
        FMoveViewX = true;
        // Stored as the viewport's own fraction rather than the mouse position, because
        // MoveViewBorderTo finds the borders to move by comparing with it.
        FMoveViewXPos = v->Left();
      } else if (std::fabs(x - r) <= 3) {
        FMoveViewX = true;
        FMoveViewXPos = v->Right();
      }
    }
    if (x >= l - 4 && x <= r + 4) {
      if (std::fabs(yp - b) <= 3) {
        FMoveViewY = true;
        FMoveViewYPos = v->Bottom();
      } else if (std::fabs(yp - t) <= 3) {
        FMoveViewY = true;
        FMoveViewYPos = v->Top();
      }
    }
  }
}

void TBaseAction::ShowBorderCursor()
{
  if (FMoveViewX || FMoveViewY) {
    FView->SetCursorShape(FMoveViewX && FMoveViewY ? Qt::SizeAllCursor
                        : FMoveViewX             ? Qt::SizeHorCursor
                                                 : Qt::SizeVerCursor);
    // Records that the pointer shape was changed here, so the action's own shape is restored once
    // on leaving the border and not on every move.
    FBorderCursor = true;
  } else if (FBorderCursor) {
    FBorderCursor = false;
    CursorChanged();
  }
}

void TBaseAction::MoveViewBorderTo(int x, int y)
{
  const int w = FDS->Width(), h = FDS->Height();
  if (x < 4 || x > w - 4 || y < 4 || y > h - 4)
    return;
  const double rx = static_cast<double>(x) / w, ry = 1 - static_cast<double>(y) / h;
  // Tried on every viewport first: a move that leaves one too small moves none.
  auto apply = [&](bool Store) {
    for (int i = 0; i < FDS->ViewportCount(); ++i) {
      TViewport3D* v = FDS->GetViewports(i);
      double l = v->Left(), r = v->Right(), b = v->Bottom(), t = v->Top();
      if (FMoveViewX) {
        // Every viewport that has an edge at the old position is moved along, so neighbours keep
        // sharing the border without a gap or overlap.
        if (std::fabs(l - FMoveViewXPos) < Eps)
          l = rx;
        if (std::fabs(r - FMoveViewXPos) < Eps)
          r = rx;
      }
      if (FMoveViewY) {
        if (std::fabs(b - FMoveViewYPos) < Eps)
          b = ry;
        if (std::fabs(t - FMoveViewYPos) < Eps)
          t = ry;
      }
      if (!Store) {
        // A viewport must keep more than a tenth of the window each way. Dragging a border from
        // 0.5 to 0.05 would leave the left one 0.05 wide, so nothing moves.
        if (!(r - l > 0.1 && t - b > 0.1))
          return false;
        continue;
      }
      if (l != v->Left() || r != v->Right() || b != v->Bottom() || t != v->Top()) {
        v->SetLeft(l);
        v->SetRight(r);
        v->SetBottom(b);
        v->SetTop(t);
        v->Camera()->Changed();
      }
    }
    return true;
  };
  if (!apply(false))
    return;
  apply(true);
  // The reference follows the border; otherwise the next move of the same drag would find no edge
  // at the stored position.
  if (FMoveViewX)
    FMoveViewXPos = rx;
  if (FMoveViewY)
    FMoveViewYPos = ry;
  FDS->Repaint();
}

void TBaseAction::DrawView2D(TViewport3D* Viewport)
{
  if (!FOwnerAction && Viewport && FDS->ViewportCount() > 1 && FOptions->ViewportMaximization() &&
      FView->RCAvailable()) {
    const TGLEntryPoints& gl = FView->GL();
    const double h = FDS->Height();
    auto box = [&](double Dx, double Dy) {
      // The box is 16 by 10 pixels, 4 in from the right and top edges of the viewport. A maximised
      // viewport gets a second, slightly shifted box as a sign that a click will restore it.
      const double x2 = Viewport->WRight() - 4 + Dx, x1 = x2 - 16;
      const double y1 = h - Viewport->WTop() + 4 + Dy, y2 = y1 + 10;
      gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      SetGLColor(gl, 0xA4A0A0, 1);
      gl.glRectd(x1, y1, x2, y2);
      gl.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
      gl.glLineWidth(1);
      SetGLColor(gl, 0x202020, 1);
      gl.glRectd(x1, y1, x2, y2);
    };
    box(0, 0);
    if (Viewport->Maximized())
      box(1, 2);
  }
  if (FChildAction)
    FChildAction->DrawView2D(Viewport);
}

void TBaseAction::DrawViewSelection()
{
  if (!FView->RCAvailable())
    return;
  const TGLEntryPoints& gl = FView->GL();
  // At a screen width of 1920 this is about 42, so the arrows begin about 25 pixels from the
  // centre, close to where MouseMove starts to pick a direction.
  const double s = FView->ScreenWidth() / 45;
  const double m = 0.1 * s;
  const double cx = FViewSelectionPos.X, cy = FViewSelectionPos.Y;
  gl.glDisable(GL_DEPTH_TEST);
  // One arrow pointing down (y grows downward), turned by quarter turns: index 0 down,
  // 1 left, 2 up, 3 right.
  for (int index = 0; index < 4; ++index) {
    const double angle = index * std::acos(-1.0) / 2;
    const double c = std::cos(angle), sn = std::sin(angle);
    auto vertex = [&](double X, double Y) { gl.glVertex2d(cx + X * c - Y * sn, cy + X * sn + Y * c); };
    const TColor color = index == FSelectViewIndex ? 0x00FF00 : 0xC0C0C0;
    const double w2 = 0.15 * s, shaft0 = s * 0.5 + m, shaft1 = s, head = s * 1.5;
    // The first pass fills the shape and the second draws its outline on top.
    for (int pass = 0; pass < 2; ++pass) {
      gl.glPolygonMode(GL_FRONT_AND_BACK, pass == 0 ? GL_FILL : GL_LINE);
      SetGLColor(gl, pass == 0 ? color : 0x202020, 1);
      gl.glBegin(GL_QUADS);
      vertex(-w2, shaft0);
      vertex(w2, shaft0);
      vertex(w2, shaft1);
      vertex(-w2, shaft1);
      gl.glEnd();
      gl.glBegin(GL_TRIANGLES);
      vertex(-2 * w2, shaft1);
      vertex(2 * w2, shaft1);
      vertex(0, head);
      gl.glEnd();
    }
  }
  // The middle diamond appears under the same condition in which MouseMove offers index 5.
  if (!FDS->Camera()->FixedProjection()) {
    const double d = 0.4 * s;
    for (int pass = 0; pass < 2; ++pass) {
      gl.glPolygonMode(GL_FRONT_AND_BACK, pass == 0 ? GL_FILL : GL_LINE);
      SetGLColor(gl, pass == 0 ? (FSelectViewIndex == 5 ? 0x00FF00 : 0xC0C0C0) : 0x202020, 1);
      gl.glBegin(GL_QUADS);
      gl.glVertex2d(cx, cy - d);
      gl.glVertex2d(cx + d, cy);
      gl.glVertex2d(cx, cy + d);
      gl.glVertex2d(cx - d, cy);
      gl.glEnd();
    }
  }
  gl.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
}
