/*
 * Keeps the snap points of a window and moves the cursor onto the closest one within reach. Points
 * are added while AwtoZaxwat is on, Find then picks a captured and a near point, and esp and espB
 * point into the owned items, so they are reset before the list is emptied.
 */
#include "draft2d/editor/SnapPoints.h"

#include "draft2d/model/ShapeList.h"
#include "draft2d/view/ViewDraw.h"

#include <cmath>

void TMaspntRastr::add(uint8_t t, const Pnt& p)
{
  if (!AwtoZaxwat)
    return;
  auto item = std::make_unique<TpntRastr>();
  item->tip = t;
  item->p = p;
  FItems.push_back(std::move(item));
}

void TMaspntRastr::SbrosPoint()
{
  // Drawing the marker again erases it, so this must happen while esp is still known.
  if (esp)
    DrawPntMarkerBlue(esp->p);
  for (auto& i : FItems)
    i->es = false;
  esp = nullptr;
  espB = nullptr;
}

void TMaspntRastr::AllClear()
{
  SbrosPoint();
  FItems.clear();
}

void TMaspntRastr::Find(Pnt& p)
{
  if (!AwtoZaxwat || FItems.empty() || (SearchApplies && !SearchApplies()))
    return;
  // Capture reaches 6 pixels on both axes, nearness 24. An offset of 4 by 5 pixels captures; 10 by
  // 5 marks the point as near.
  const double r = PixelsToWorld(6);
  const double R = 4 * r;
  double bx = r, by = r, Bx = R, By = R;
  TpntRastr* c = nullptr;
  TpntRastr* n = nullptr;
  for (auto& item : FItems) {
    const double dx = std::abs(item->p.xp - p.xp);
    const double dy = std::abs(item->p.yp - p.yp);
    if (dx < 0.001 && dy < 0.001) {
      c = item.get();
      break;
    }
    if (dx > R && dy > R)
      continue;
    if (dx < bx && dy < by) {
      c = item.get();
      bx = dx;
      by = dy;
    }
    if (dx < Bx && dy < By) {
      n = item.get();
      Bx = dx;
      By = dy;
    }
  }
  if (c && c == esp)
    return;
  if (c) {
    if (espB)
      espB->es = false;
    espB = nullptr;
    p = c->p;
    c->es = true;
    if (esp) {
      esp->es = false;
      DrawPntMarkerBlue(esp->p);
    }
    esp = c;
    DrawPntMarkerBlue(p);
    if (OnCaptured)
      OnCaptured();
    return;
  }
  if (esp) {
    DrawPntMarkerBlue(esp->p);
    esp->es = false;
    esp = nullptr;
  }
  if (espB)
    espB->es = false;
  espB = n;
  if (n)
    n->es = true;
}
