// What the edit and copy steps share: degrees, typed panel fields, the buffer of a hit.
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "services/DynParameters.h"

#include <memory>
#include <numbers>

inline constexpr double EditDeg = std::numbers::pi / 180;

// The field holds a value the user typed, which wins over the mouse.
inline bool FieldTyped(const std::shared_ptr<IDynFloat>& F)
{
  return F && F->HasValue();
}

// The buffer an element hit lies in; null for a list that is no buffer.
inline TOblBufer* HitBuffer(const Primitiv& P)
{
  return dynamic_cast<TOblBufer*>(P.OblAdres);
}

// The element hit, when its buffer still holds its index.
inline TElement* HitElement(const Primitiv& P)
{
  TOblBufer* b = HitBuffer(P);
  return b && P.adres >= 0 && P.adres < b->Count() ? b->Items(P.adres) : nullptr;
}

// The current layer of the current view; the layer table is filled on demand.
inline TOblBufer* EditLayer(T2DEditor& Ed)
{
  TDraftModel& m = Ed.Model;
  if (!m.OblSloi[Ed.Context.SloyTek] && m.WidTek)
    m.WidTek->FillOblSloi();
  return m.OblSloi[Ed.Context.SloyTek];
}
