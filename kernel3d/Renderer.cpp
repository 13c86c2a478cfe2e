#include "kernel3d/Renderer.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

TRenderer::TRenderer()
{
  FSelState.reserve(32);
  FSelState.push_back(rosNormal);
}

void TRenderer::BeforeDraw(TViewport3D* /*Viewport*/)
{
  if (!FDS) {
    return;
  }
  FLinesColor = FForceGreyLinesColor ? FDS->GreyLinesColor() : FDS->LinesColor();
  FHighlightedColor = FDS->HighlightedColor();
  FDS->Model()->ProcessBuildRequests();
  if (FViewRotated || FModelChanged) {
    FDS->Model()->PrepareView(FModelViewMatrix);
    FDS->Model()->Temp()->PrepareView(FModelViewMatrix);
  }
}

void TRenderer::DrawObject(TObject3D* Obj)
{
  if (!FRendering) {
    Obj->Draw(this);
    return;
  }
  const bool bboxSelection = FDS && FDS->BoundingBoxSelection();
  const TRenderObjectState s =
      Obj->Highlighted() ? rosHighlighted : ((Obj->Selected() && !bboxSelection) ? rosSelected : rosNormal);
  const TRenderObjectState state = PushState(s);
  const bool matrixPushed = !Obj->HasDefaultTransform();
  if (matrixPushed) {
    PushObjectMatrix(Obj->GetLocalMatrix());
  }
  const bool colorPushed = Obj->Color() != ColorNotSet && state == rosNormal && !FForceGreyLinesColor;
  if (colorPushed) {
    PushObjectColor(Obj->Color());
  }
  Obj->Draw(this);
  PopState();
  if (matrixPushed) {
    PopObjectMatrix();
  }
  if (colorPushed) {
    PopObjectColor();
  }
}

void TRenderer::DrawModel()
{
  if (FDS) {
    FDS->Model()->Draw(this);
  }
}

void TRenderer::DrawTempObjects()
{
  if (FDS) {
    FDS->Model()->Temp()->Draw(this);
  }
}

void TRenderer::DrawSelection()
{
  if (!FDS) {
    return;
  }
  TList3D selection;
  FDS->Model()->GetSelectedObjects(&selection);
  selection.DrawObj(this);
}

void TRenderer::DrawHighlights()
{
  if (!FDS) {
    return;
  }
  TModel3D* model = FDS->Model();
  for (int i = 0; i < model->HighlightCount(); ++i) {
    DrawObj(model->GetHighlights(i));
  }
}

void TRenderer::DrawObj(TObject3D* Obj)
{
  Obj->PrepareView(ZeroMatrix);
  Obj->DrawGCS(this);
}

TRenderObjectState TRenderer::PushState(TRenderObjectState NewState)
{
  const TRenderObjectState s = NewState > State() ? NewState : State();
  FSelState.push_back(s);
  return s;
}

void TRenderer::PopState()
{
  if (FSelState.size() > 1) {
    FSelState.pop_back();
  }
}

void TNullRenderer::Update()
{
  BeforeDraw(nullptr);
  DrawModel();
  DrawTempObjects();
  AfterDraw();
}
