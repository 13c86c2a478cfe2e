/*
 * Keeps an editor context's current document, view and layers, and clears these references when
 * their objects are freed. Models on one context must end in reverse order of their making, since
 * each puts back the one it replaced.
 */
#include "draft2d/model/DraftModel.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/ShapeList.h"

TDraftModel::TDraftModel(TEditorContext& Context)
    : ShapeList2D(std::make_unique<TShapeList>()), FContext(Context), FPrevious(Context.Model)
{
  OblSelect.Color = Context.Drafting.DefaultLayerColor;
  Context.Model = this;
}

TDraftModel::~TDraftModel()
{
  // Both are emptied while the context still names this model, so whatever the freeing calls can
  // find it there.
  ShapeList2D.reset();
  OblSelect.AllClear();
  FContext.Model = FPrevious;
}

void TDraftModel::Forget(const TOblOkn* Okn)
{
  if (OknTek != Okn)
    return;
  OknTek = nullptr;
  WidTek = nullptr;
  OblSloi.fill(nullptr);
}

void TDraftModel::Forget(const TOblWid* Wid)
{
  if (WidTek == Wid)
    WidTek = nullptr;
}

void TDraftModel::Forget(const TOblBufer* Layer)
{
  for (TOblBufer*& l : OblSloi)
    if (l == Layer)
      l = nullptr;
  if (OblWrite == Layer)
    OblWrite = nullptr;
  if (ShapeList2D && ShapeList2D->lod.OblAdres == Layer)
    ShapeList2D->lod = Primitiv{};
}

TDraftModel& Model()
{
  TDraftModel* m = CurrentModel();
  if (!m)
    throw EDraft2DError("No 2D drafting model is attached to the editor");
  return *m;
}

TDraftModel* CurrentModel()
{
  TEditorContext* c = CurrentEditor();
  return c ? c->Model : nullptr;
}
