/*
 * Does the part of drawing that back ends share: it takes over the frame's view, brackets the
 * drawing of objects, and lays out text and selection marks. BeforeDraw comes first in a frame,
 * because it sets the matrices and line colours and prepares the model that the later Draw calls
 * use; AfterDraw ends the frame by clearing the changed flag. While rendering, DrawObject nests
 * state, matrix and colour on stacks, so an object's settings also reach what it draws in turn.
 * The primitives themselves are virtual calls into the back end.
 */
#include "kernel3d/Renderer.h"

#include "geometry/FastList.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Enumerators3D.h"
#include "kernel3d/Font3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"
#include "kernel3d/Viewport3D.h"
#include "persistence/CodePage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The text as the font's 8-bit codes.
std::string FontBytes(const std::string& Text) { return Utf8ToCodePage(Text, 1251); }

}  // namespace

TRenderer::TRenderer() : FFont(std::make_unique<TFont3D>()), FNullMaterial(std::make_unique<TMaterial>(NullMaterialName))
{
  FSelState.reserve(32);
  // This bottom entry has to stay for the renderer's whole life, since State reads the back of the
  // stack without checking for an empty one.
  FSelState.push_back(rosNormal);
  FNullMaterial->SetColorUse(true);
  FNullMaterial->SetDiffuseColor(0x0000FF);
}

TRenderer::~TRenderer() = default;

void TRenderer::SetFrameView(const TMatrix4& ModelView, const TMatrix4& Projection, const TMatrix4& Transform,
                             const TVector3d& ViewPosition, const TVector3d& ViewDirection)
{
  FModelViewMatrix = ModelView;
  FProjectionMatrix = Projection;
  // The change from the previous transform has to be computed before FTransformMatrix is
  // overwritten. The diagonal and row 3 are left out of the test: zooming by 2 and moving by 5
  // keeps the nine tested cells at 0, while a turn of one degree puts about 0.017 into some of
  // them.
  const TMatrix4 r = MultiplyMatrices(Transform, MatrixInverse(FTransformMatrix));
  const double off[] = {r[0][1], r[0][2], r[0][3], r[1][0], r[1][2], r[1][3], r[2][0], r[2][1], r[2][3]};
  FViewRotated = std::any_of(std::begin(off), std::end(off), [](double v) { return std::fabs(v) > 1e-12; });
  FTransformMatrix = Transform;
  FViewPos = ViewPosition;
  FViewDir = ViewDirection;
}

void TRenderer::BeforeDraw(TViewport3D* Viewport)
{
  // A null viewport leaves the matrices, camera, draw mode and FViewRotated as the last frame set
  // them.
  if (Viewport && Viewport->Camera()) {
    TCamera3D* camera = Viewport->Camera();
    FCamera = camera;
    SetFrameView(camera->ModelViewMatrix(), camera->ProjectionMatrix(), camera->TransformMatrix(),
                 camera->ViewPosition(), camera->ViewDirection());
    FDrawMode = Viewport->DrawMode();
  }
  if (!FDS) {
    return;
  }
  FLinesColor = FForceGreyLinesColor ? FDS->GreyLinesColor() : FDS->LinesColor();
  FSelectionColor = FDS->SelectionLinesColor();
  FHighlightedColor = FDS->HighlightedColor();
  // Pending builds run first so that PrepareView works on finished geometry. A frame that only
  // zooms or pans an unchanged model skips the preparation.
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
  // The pushed state decides, not s: a plain child inside a highlighted parent gets rosHighlighted
  // here and therefore does not push its own colour below.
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
  // The pops test the flags taken before Draw, so they match the pushes even if Draw changes the
  // object's matrix or colour.
  if (matrixPushed) {
    PopObjectMatrix();
  }
  if (colorPushed) {
    PopObjectColor();
  }
}

TFont3D* TRenderer::GetFont() { return FFont.get(); }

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
  TModel3D* model = FDS->Model();
  if (FDS->BoundingBoxSelection()) {
    for (int i = 0; i < model->SelectionCount(); ++i) {
      TObject3D* obj = model->GetSelections(i);
      // The box is in the object's own coordinates until the lines are transformed below. Bits 1,
      // 2 and 4 of c pick the upper x, y and z: for a box from 0 to 10, c = 5 is the corner (10,
      // 0, 10), with ticks of length 2 running towards -x, +y and -z.
      const TVector3d mn = obj->GMin(), mx = obj->GMax(), size = obj->GetGSize() * 0.2;
      TVectorList lines;
      for (int c = 0; c < 8; ++c) {
        const TVector3d p((c & 1) ? mx.x : mn.x, (c & 2) ? mx.y : mn.y, (c & 4) ? mx.z : mn.z);
        const double sx = (c & 1) ? -size.x : size.x;
        const double sy = (c & 2) ? -size.y : size.y;
        const double sz = (c & 4) ? -size.z : size.z;
        lines.Add(p);
        lines.Add(p + TVector3d(sx, 0, 0));
        lines.Add(p);
        lines.Add(p + TVector3d(0, sy, 0));
        lines.Add(p);
        lines.Add(p + TVector3d(0, 0, sz));
      }
      lines.Transform(obj->GlobalMatrix());
      DrawLines(&lines);
    }
  } else {
    PushState(rosSelected);
    for (int i = 0; i < model->SelectionCount(); ++i) {
      DrawObj(model->GetSelections(i));
    }
    PopState();
  }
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

// The base reads no image, yet returns an object rather than null.
std::unique_ptr<TCustomTexture> TRenderer::AddTexture(const std::string& /*FileName*/, bool /*Tile*/)
{
  return std::make_unique<TCustomTexture>();
}

std::unique_ptr<TCustomTexture> TRenderer::AddTexture(TBitmap* /*Bitmap*/, bool /*Tile*/)
{
  return std::make_unique<TCustomTexture>();
}

void TRenderer::FlashBody(std::unique_ptr<TObject3D> Body, uint32_t /*Time*/) { Body.reset(); }

bool TRenderer::GetTextureData(TMaterial* /*Mt*/, int& /*Width*/, int& /*Height*/, std::vector<uint8_t>& /*Data*/)
{
  return false;
}

void TRenderer::DrawObj(TObject3D* Obj)
{
  Obj->PrepareView(ZeroMatrix);
  Obj->DrawGCS(this);
}

void TRenderer::DrawHighlighted(TObject3D* Obj, TColor Color, double Transparency)
{
  SetColor(Color == ColorNotSet ? 0xFF00FF : Color, Transparency);
  const TRendererMode saved = FMode;
  FMode = rmFill;
  SetPolygonFill(true);
  PushState(rosHighlighted);
  // Without the depth test the fill shows through whatever stands in front. The test is back on
  // before the outline pass.
  SetDepthTest(false);
  DrawObj(Obj);
  SetDepthTest(true);
  SetPolygonFill(false);
  FMode = rmLines;
  // The outline is less transparent than the fill: 0.9 becomes 0.15, and anything up to 0.75
  // becomes 0.
  SetColor(Color == ColorNotSet ? 0x9F009F : Color, std::clamp(Transparency - 0.75, 0.0, 1.0));
  SetLineWidth(2.0);
  DrawObj(Obj);
  PopState();
  FMode = saved;
}

void TRenderer::DrawText(const TVector3d& Pos, const std::string& Text, double Size, double Angle)
{
  if (!FRendering) {
    return;
  }
  const std::string bytes = FontBytes(Text);
  // A glyph point is sheared first, then scaled, then moved to Pos (MultiplyMatrices(A, B)
  // applies B first).
  const TMatrix4 shear = CreateShearMatrix(std::tan(std::numbers::pi / 2 - Angle));
  // A negative Size mirrors the letters vertically, while the absolute value in x keeps the text
  // running in the same direction.
  const TMatrix4 scaled = MultiplyMatrices(CreateScaleMatrix(std::fabs(Size), Size, 1), shear);
  const TMatrix4 place = MultiplyMatrices(CreateTranslationMatrix(Pos.x, Pos.y, Pos.z), scaled);
  PushTextMatrix(place);
  try {
    for (const char ch : bytes) {
      TFont3DSymbol* s = GetFont()->GetSymbol(static_cast<uint8_t>(ch));
      DrawLines(&s->Lines());
      // The advance is in unscaled font units, because it is multiplied onto a matrix that already
      // holds the scale and the slant.
      MultTextMatrix(CreateTranslationMatrix(s->IncX(), 0, 0));
    }
  } catch (...) {
    // The text matrix is popped on failure too, or later drawing would go on with the matrix of
    // this text.
    PopTextMatrix();
    throw;
  }
  PopTextMatrix();
}

double TRenderer::TextLength(const std::string& Text, double Size, double Angle)
{
  double w = 0;
  for (const char ch : FontBytes(Text)) {
    w += GetFont()->GetSymbol(static_cast<uint8_t>(ch))->IncX();
  }
  w *= Size;
  // The slant makes the last letter lean out by its height. Advances adding up to 1.8 at Size 10
  // give 18 upright and 28 at an Angle of pi/4; empty text gives 0.
  if (w > 0) {
    w += Size * std::tan(std::numbers::pi / 2 - Angle);
  }
  return w;
}

// Relies on the order of TRenderObjectState, weakest first. An entry is pushed even when the state
// stays the same, so each call needs its own PopState.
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

void TRenderer::FlashTriList(const TTriangleList* TriList, uint32_t Time)
{
  // A null list still goes to FlashBody, as a null body, so an override has to accept null.
  if (!TriList) {
    FlashBody(nullptr, Time);
    return;
  }
  auto mesh = TObject3D::CreateTemp<TTriMesh>(FDS);
  mesh->AddTriList(TriList, true);
  FlashBody(std::move(mesh), Time);
}

// Value is kept as a plain pointer and lists are matched by address, so the material has to
// outlive its selection. Null ends the selection and just repaints.
void TRenderer::SetSelectedMaterial(TMaterial* Value)
{
  FSelectedMaterial = Value;
  if (Value && FDS) {
    auto visit = [&](TObject3D* obj) {
      if (!obj->IsMesh()) {
        return;
      }
      TTriMesh* mesh = obj->AsMesh();
      for (int i = 0; i < mesh->TriListsCount(); ++i) {
        TTriangleList* list = mesh->GetTriList(i);
        if (list->Material() == Value) {
          list->SetEdgeFlags(false, false, 1.0);
        }
      }
    };
    T3DRecursiveEnumerator e(FDS->Model());
    while (e.MoveNext()) {
      visit(e.GetCurrent());
    }
  }
  Repaint();
}

void TRenderer::SetDrawNullMaterialAsDefault(bool Value)
{
  FDrawNullMaterialAsDefault = Value;
  Repaint();
}

void TRenderer::SetNullMaterial(const TMaterial* Value)
{
  if (Value) {
    // Copying the contents keeps pointers already handed out by NullMaterial valid.
    FNullMaterial->Assign(*Value);
  }
}

void TNullRenderer::Update()
{
  BeforeDraw(nullptr);
  DrawModel();
  DrawTempObjects();
  AfterDraw();
}
