/*
 * Turns a scene into OpenGL calls: DrawScene sets up the state for the passes of the draw mode and
 * calls DrawModel, which replays the vertex-buffer cache or lets the base class walk the objects,
 * whose meshes, lines and triangles come back through the Draw methods here. FMode tells DrawMesh
 * whether flagged edges or filled triangles are wanted. FGL_Texture, FActiveTexture and
 * FRestoreDepthMask mirror GL state to skip needless calls, so that state must change through the
 * methods that keep them. A paint runs BeforeDraw, the scene, then AfterDraw: use flags on the
 * shared textures are cleared, set by SetMaterial, and finally decide what leaves video memory.
 */
#include "view3d/GLRenderer.h"

#include "geometry/FastList.h"
#include "kernel3d/ColorConvert.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Font3D.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/Material.h"
#include "kernel3d/TriMesh.h"
#include "kernel3d/Viewport3D.h"
#include "view3d/GLCanvas.h"
#include "view3d/GLVideoTexture.h"

#include <algorithm>

namespace {

// Sets GL_FRONT only, so back faces keep whatever material they had; the lit passes of DrawScene
// cull them.
void SetMaterialColor(const TGLEntryPoints& GL, GLenum Name, float R, float G, float B, float A)
{
  const GLfloat c[4] = {R, G, B, A};
  GL.glMaterialfv(GL_FRONT, Name, c);
}

void SetMaterialColor(const TGLEntryPoints& GL, GLenum Name, const TGLColor4& C)
{
  GL.glMaterialfv(GL_FRONT, Name, C.data());
}

// The colour moved a quarter of the way towards Target.
TGLColor4 TowardsQuarter(TColor Color, TColor Target, float Alpha)
{
  // A channel at 0.2 with its target at 1.0 becomes 0.2 + 0.8 * 0.25 = 0.4.
  const TGLColor4 a = ColorToGLColor4(Color, Alpha), b = ColorToGLColor4(Target, Alpha);
  return {a[0] + (b[0] - a[0]) * 0.25f, a[1] + (b[1] - a[1]) * 0.25f, a[2] + (b[2] - a[2]) * 0.25f, Alpha};
}

// The target of plane elements while a scene draws; the previous one is back afterwards,
// however the scene ends.
class TDraw2DScope {
public:
  // The initialiser reads the old target before the body replaces it, so scopes can nest.
  explicit TDraw2DScope(IDraw2D* Target) : FSaved(CurrentDraw2D()) { SetCurrentDraw2D(Target); }
  ~TDraw2DScope() { SetCurrentDraw2D(FSaved); }
  // A copy would put the saved target back a second time, at the end of its own life.
  TDraw2DScope(const TDraw2DScope&) = delete;
  TDraw2DScope& operator=(const TDraw2DScope&) = delete;

private:
  IDraw2D* FSaved;
};

}  // namespace

TColor GreyLinesColorOnBackground(TGLBackgroundMode Mode, TColor Color, TColor TopColor)
{
  // The cast truncates, so adding 0.5 rounds to nearest: 1.0 * 0.75 * 255 + 0.5 = 191.75 gives
  // 191.
  auto scaled = [](const TGLColor4& c, float f) {
    return RgbColor(static_cast<int>(c[0] * f * 255 + 0.5f), static_cast<int>(c[1] * f * 255 + 0.5f),
                    static_cast<int>(c[2] * f * 255 + 0.5f));
  };
  switch (Mode) {
  case bmFillColor: {
    const TGLColor4 c = ColorToGLColor4(Color, 1);
    // Brightness weighs green most and blue least. White scores 1 and becomes the grey 191, 191,
    // 191; pure blue scores 0.11 and is inverted to 255, 255, 0.
    if (0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2] > 0.5f)
      return scaled(c, 0.75f);
    return RgbColor(255 - RedOf(Color), 255 - ((Color >> 8) & 0xFF), 255 - ((Color >> 16) & 0xFF));
  }
  case bmInterpolateColor: {
    const TGLColor4 a = ColorToGLColor4(Color, 1), b = ColorToGLColor4(TopColor, 1);
    // From black to white the midpoint is 0.5, and 0.5 * 0.75 * 255 rounds to 96 in each channel.
    return scaled({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2, 1}, 0.75f);
  }
  case bmPicture:
    return 0xC0C0C0;
  }
  return 0xC0C0C0;
}

TGLRenderer::TGLRenderer(const TGLEntryPoints* GL, TGLTextureCache* Textures)
    : FGL(GL), FTextures(Textures), FBD(std::make_unique<TBoundaryContoursCache>())
{
}

TGLRenderer::~TGLRenderer()
{
  // Both go here, while the other members are still whole, because the cache was built with a
  // pointer to this renderer.
  FFlashBody.reset();
  FModelCache.reset();
}

void TGLRenderer::SetUseVBO(bool Value)
{
  // Switching on builds nothing yet: the next DrawScene that has a designer creates and fills the
  // cache.
  FUseVBO = Value;
  if (!Value)
    FModelCache.reset();
}

void TGLRenderer::DrawModel()
{
  // The rmLinesFill pass of dmShade does not match, so it goes to the objects through the base
  // class even when a cache exists.
  if (FModelCache && (FMode == rmLines || FMode == rmFill)) {
    // The meshes' own drawing calls do nothing meanwhile.
    FVBODrawing = true;
    try {
      if (FMode == rmLines)
        FModelCache->DrawLines();
      else
        FModelCache->DrawTriangles(this);
    } catch (...) {
      // Left set after an exception, the flag would make DrawLines, DrawTriangles and DrawMesh
      // return at once in later scenes.
      FVBODrawing = false;
      throw;
    }
    FVBODrawing = false;
    return;
  }
  if (!FVBODrawing)
    TRenderer::DrawModel();
}

void TGLRenderer::BeforeDraw(TViewport3D* Viewport)
{
  TRenderer::BeforeDraw(Viewport);
  // Forgetting the bound texture makes the first textured material of this paint bind again,
  // whatever was bound in between.
  FActiveTexture = 0;
  for (int i = 0; i < FTextures->Count(); ++i)
    FTextures->Textures(i)->TempUseFlag = false;
  // The window draws its background before this; its picture is used in this paint too,
  // or it would leave video memory after every paint and be read from its file again.
  if (FBackground && FBackground->ModeInEffect() == bmPicture)
    if (auto* adapter = dynamic_cast<TGLTextureAdapter*>(FBackground->Mt()->TextureObject()))
      adapter->Texture()->TempUseFlag = true;
  // Worked out again on each paint, so a changed background takes effect by itself. The white
  // assumed without a background gives 191, 191, 191.
  if (FForceGreyLinesColor)
    FLinesColor = FBackground ? GreyLinesColorOnBackground(FBackground->ModeInEffect(), FBackground->Color(),
                                                           FBackground->TopColor())
                              : GreyLinesColorOnBackground(bmFillColor, 0xFFFFFF, 0xFFFFFF);
}

void TGLRenderer::AfterDraw()
{
  TRenderer::AfterDraw();
  // Textures of every control share the cache: one not used in this paint leaves video
  // memory and loads again when next bound.
  for (int i = 0; i < FTextures->Count(); ++i) {
    TGLTexture* t = FTextures->Textures(i);
    if (!t->TempUseFlag && t->IsLoaded())
      t->Unload();
  }
}

void TGLRenderer::Repaint()
{
  // A request that is still pending absorbs this one, until SetNeedDraw(false) is called.
  if (FNeedDraw)
    return;
  FDraftRender = true;
  if (OnInvalidate)
    OnInvalidate();
  // Raised after the callback, so if that throws, the next Repaint asks again.
  FNeedDraw = true;
}

void TGLRenderer::Update()
{
  // With no callback, or when it answers false, the model is walked directly for the designer's
  // active viewport.
  if (OnPaintNow && OnPaintNow())
    return;
  if (!FDS)
    return;
  BeforeDraw(FDS->ActiveViewport());
  DrawModel();
  DrawTempObjects();
}

void TGLRenderer::SetLineWidth(double Value)
{
  TRenderer::SetLineWidth(Value);
  FGL->glLineWidth(static_cast<GLfloat>(Value));
}

TFont3D* TGLRenderer::GetFont()
{
  if (!FFontLoaded) {
    // Raised before the load, so a missing resource is tried once and not again for each text.
    FFontLoaded = true;
    try {
      FFont->LoadFromRes("Font3D");
    } catch (const EStreamError&) {
      // Without the font, text draws nothing.
    }
  }
  return FFont.get();
}

std::unique_ptr<TCustomTexture> TGLRenderer::AddTexture(const std::string& FileName, bool Tile)
{
  return FTextures->Load(FileName, Tile);
}

std::unique_ptr<TCustomTexture> TGLRenderer::AddTexture(TBitmap* Bitmap, bool Tile)
{
  return FTextures->Load(*Bitmap, Tile);
}

void TGLRenderer::DrawLines(TVectorList* Lines)
{
  if (!FRendering || FVBODrawing)
    return;
  FGL->glBegin(GL_LINES);
  // Vertices are taken in pairs and an odd last one is dropped: five points give two segments, and
  // fewer than two give none.
  for (int i = 0; i + 1 < Lines->Count(); i += 2) {
    const TVector3d a = Lines->GetItem(i), b = Lines->GetItem(i + 1);
    FGL->glVertex3d(a.x, a.y, a.z);
    FGL->glVertex3d(b.x, b.y, b.z);
  }
  FGL->glEnd();
}

void TGLRenderer::DrawLines(TVector2fList* Lines)
{
  if (!FRendering || FVBODrawing)
    return;
  FGL->glBegin(GL_LINES);
  for (int i = 0; i + 1 < Lines->Count(); i += 2) {
    const TVector2f a = Lines->GetItem(i), b = Lines->GetItem(i + 1);
    // glVertex2f sets z to 0, so these lines lie in the z = 0 plane of the current matrix.
    FGL->glVertex2f(a.x, a.y);
    FGL->glVertex2f(b.x, b.y);
  }
  FGL->glEnd();
}

namespace {

void EmitTriangles(const TGLEntryPoints& GL, const TTriangleList* List)
{
  GL.glBegin(GL_TRIANGLES);
  for (int i = 0; i < List->Count(); ++i) {
    const T3DTriangle* t = List->GetTriangle(i);
    const TVector3d* n[3] = {&t->Normal1, &t->Normal2, &t->Normal3};
    const TVector2f* uv[3] = {&t->TexCoord1, &t->TexCoord2, &t->TexCoord3};
    const TVector3d* v[3] = {&t->Vertex1, &t->Vertex2, &t->Vertex3};
    for (int k = 0; k < 3; ++k) {
      // glVertex takes over the normal and texture coordinate current at that moment, so both must
      // be given before it.
      GL.glNormal3d(n[k]->x, n[k]->y, n[k]->z);
      GL.glTexCoord2f(uv[k]->x, uv[k]->y);
      GL.glVertex3d(v[k]->x, v[k]->y, v[k]->z);
    }
  }
  GL.glEnd();
}

}  // namespace

void TGLRenderer::DrawTriangles(TTriangleList* Triangles)
{
  if (!FRendering || FVBODrawing)
    return;
  EmitTriangles(*FGL, Triangles);
}

void TGLRenderer::AddToBoundary(TTriangleList* List)
{
  // The list holds bare pointers into the meshes and does not look for duplicates, so a body drawn
  // twice while collecting enters twice. DrawScene empties it at the start and not at the end, so
  // BoundaryList can still be read after a scene, as long as the meshes live.
  if (FAddToBoundary && List->AdvBoundary())
    FBoundaryList.push_back(List);
}

void TGLRenderer::DrawMesh(TTriMesh* Mesh)
{
  // A mode other than rmLines and rmFill matches neither branch below, so the mesh then draws
  // nothing.
  if (!FRendering || FVBODrawing)
    return;
  if (FMode == rmLines) {
    // DrawBoundary is handed this renderer and may open a glBegin of its own. These cannot nest,
    // so it runs before the one below.
    Mesh->DrawBoundary(this);
    FGL->glBegin(GL_LINES);
    for (int l = 0; l < Mesh->TriListsCount(); ++l) {
      TTriangleList* list = Mesh->GetTriList(l);
      AddToBoundary(list);
      for (int i = 0; i < list->Count(); ++i) {
        const T3DTriangle* t = list->GetTriangle(i);
        auto edge = [&](const TVector3d& a, const TVector3d& b) {
          FGL->glVertex3d(a.x, a.y, a.z);
          FGL->glVertex3d(b.x, b.y, b.z);
        };
        // Only flagged edges are drawn: a rectangle made of two triangles shows no diagonal when
        // its shared edge is unflagged. An edge flagged in both neighbours is drawn twice.
        if (t->Edge12)
          edge(t->Vertex1, t->Vertex2);
        if (t->Edge23)
          edge(t->Vertex2, t->Vertex3);
        if (t->Edge31)
          edge(t->Vertex3, t->Vertex1);
      }
    }
    FGL->glEnd();
  } else if (FMode == rmFill) {
    TMaterial* previous = nullptr;
    // previous starts as null, so a separate flag guarantees that the first list sets its
    // material; the GL state at this point is whatever the last object left.
    bool first = true;
    for (int l = 0; l < Mesh->TriListsCount(); ++l) {
      TTriangleList* list = Mesh->GetTriList(l);
      AddToBoundary(list);
      TMaterial* mt = list->Material();
      // The mesh's own material stands in only if the option is on and the mesh has one; otherwise
      // the null material is used.
      if (!mt)
        mt = FDrawNullMaterialAsDefault && Mesh->Material() ? Mesh->Material() : FNullMaterial.get();
      // Neighbouring lists with the same material share one set-up, so grouping lists by material
      // saves state changes.
      if (first || mt != previous)
        SetMaterial(mt);
      first = false;
      previous = mt;
      FGL->glMatrixMode(GL_TEXTURE);
      // Each list replaces the texture matrix. The mode must return to modelview afterwards,
      // because PushObjectMatrix works on whichever stack is selected.
      FGL->glLoadMatrixd(&list->TextureMatrix().Matrix.M[0][0]);
      FGL->glMatrixMode(GL_MODELVIEW);
      EmitTriangles(*FGL, list);
    }
  }
}

void TGLRenderer::EnableTexturing(bool Value)
{
  // The mirror is trusted without asking GL, so enabling GL_TEXTURE_2D directly elsewhere would
  // make this skip a call that is needed.
  if (Value == FGL_Texture)
    return;
  FGL_Texture = Value;
  if (Value)
    FGL->glEnable(GL_TEXTURE_2D);
  else
    FGL->glDisable(GL_TEXTURE_2D);
}

void TGLRenderer::RestoreDepthWriting()
{
  // Depth writing stays off from a translucent colour or material until the next SetColor or
  // SetMaterial, or the end of the scene.
  if (FRestoreDepthMask) {
    FGL->glDepthMask(GL_TRUE);
    FRestoreDepthMask = false;
  }
}

void TGLRenderer::SwitchDepthWritingOff()
{
  FGL->glDepthMask(GL_FALSE);
  FRestoreDepthMask = true;
}

void TGLRenderer::SetColor(TColor Color, double Transparency)
{
  RestoreDepthWriting();
  EnableTexturing(false);
  const double opacity = 1 - Transparency;
  const TGLColor4 c = ColorToGLColor4(Color, opacity);
  // Lit drawing takes its colour from the material and unlit drawing from glColor4fv below, so
  // both are set and the caller need not know which applies.
  FGL->glMaterialf(GL_FRONT, GL_SHININESS, 0);
  SetMaterialColor(*FGL, GL_SPECULAR, c);
  SetMaterialColor(*FGL, GL_AMBIENT, c);
  SetMaterialColor(*FGL, GL_DIFFUSE, c);
  FGL->glColor4fv(c.data());
  // Transparency 0.2 leaves opacity 0.8, so depth is not written and things drawn later behind the
  // surface still show; at 0.05 depth is written as usual.
  if (opacity < 0.9)
    SwitchDepthWritingOff();
}

void TGLRenderer::ResetColors()
{
  // Texturing and the depth mask stay as they are; only the front material, the current colour and
  // the normal change.
  FGL->glMaterialf(GL_FRONT, GL_SHININESS, 0);
  SetMaterialColor(*FGL, GL_SPECULAR, 1, 1, 1, 1);
  SetMaterialColor(*FGL, GL_AMBIENT, 1, 1, 1, 1);
  SetMaterialColor(*FGL, GL_DIFFUSE, 1, 1, 1, 1);
  FGL->glColor4f(1, 1, 1, 1);
  FGL->glNormal3f(0, 0, 0);
}

void TGLRenderer::SetMaterial(TMaterial* Mt)
{
  RestoreDepthWriting();
  if (!Mt) {
    FGL->glMaterialf(GL_FRONT, GL_SHININESS, 0);
    // A null material shows as opaque red; colours carry red in the low byte.
    const TGLColor4 red = ColorToGLColor4(0x0000FF, 1);
    SetMaterialColor(*FGL, GL_SPECULAR, red);
    SetMaterialColor(*FGL, GL_AMBIENT, red);
    SetMaterialColor(*FGL, GL_DIFFUSE, red);
    return;
  }
  const float a = 1 - Mt->TransparentValue();
  if (a < 0.9f)
    SwitchDepthWritingOff();
  FGL->glMaterialf(GL_FRONT, GL_SHININESS, Mt->ShinessValue());
  const float bright = Mt->BrightValue();
  SetMaterialColor(*FGL, GL_SPECULAR, bright, bright, bright, 1);
  // Marked means either that the object being drawn is selected or highlighted, or that this very
  // material is the selected one on an object in the normal state.
  const bool marked = State() != rosNormal || Mt == FSelectedMaterial;
  TGLColor4 ambient;
  if (Mt->ColorUse()) {
    EnableTexturing(false);
    TGLColor4 diffuse = ColorToGLColor4(Mt->DiffuseColor(), a);
    // Highlighting wins over selection, and the plain colour stays recognisable because it moves
    // only a quarter of the way.
    if (marked)
      diffuse = TowardsQuarter(Mt->DiffuseColor(), State() == rosHighlighted ? FHighlightedColor : FSelectionColor, a);
    SetMaterialColor(*FGL, GL_DIFFUSE, diffuse);
    // Ambient follows the diffuse colour after marking, so a marked object is tinted in its unlit
    // parts too. A diffuse channel of 0.5 gives 0.3.
    ambient = {diffuse[0] * 0.6f, diffuse[1] * 0.6f, diffuse[2] * 0.6f, 1};
  } else {
    // There is no plain colour to mix with here, so a mark replaces the white outright.
    TGLColor4 diffuse = {1, 1, 1, a};
    if (State() == rosHighlighted)
      diffuse = ColorToGLColor4(FHighlightedColor, a);
    else if (marked)
      diffuse = ColorToGLColor4(FSelectionColor, a);
    SetMaterialColor(*FGL, GL_DIFFUSE, diffuse);
    EnableTexturing(true);
    // The texture is made on first use and then kept by the material, so later draws skip the
    // load.
    if (!Mt->TextureObject())
      Mt->SetTextureObject(AddTexture(Mt->Path(), Mt->Retry()));
    if (auto* adapter = dynamic_cast<TGLTextureAdapter*>(Mt->TextureObject())) {
      TGLTexture* texture = adapter->Texture();
      texture->TempUseFlag = true;
      // AfterDraw may have unloaded the texture since the last paint. The id is compared only
      // after loading.
      if (!texture->IsLoaded())
        texture->Reload();
      if (texture->GLID() != FActiveTexture) {
        FGL->glBindTexture(GL_TEXTURE_2D, texture->GLID());
        // The video moves on only when the binding changes, so consecutive materials sharing the
        // texture show the same frame.
        if (auto* video = dynamic_cast<TGLAviTexture*>(texture))
          video->AVIUpdateFrame();
        FActiveTexture = texture->GLID();
      }
    }
    ambient = {0.6f, 0.6f, 0.6f, 1};
  }
  SetMaterialColor(*FGL, GL_AMBIENT, ambient);
}

bool TGLRenderer::GetTextureData(TMaterial* Mt, int& Width, int& Height, std::vector<uint8_t>& Data)
{
  // The pixels come from the material's path, with the default texture as the other source, and
  // not from video memory.
  const TBitmap bitmap = TGLTexture::GetTextureBitmap(Mt->Path(), FTextures->DefaultTexture(), Mt->Retry());
  Width = bitmap.Width();
  Height = bitmap.Height();
  Data = GetBMPData(bitmap);
  return true;
}

std::unique_ptr<TCanvas2D> TGLRenderer::CreateCanvas() { return std::make_unique<TGLCanvas>(FGL); }

void TGLRenderer::PushObjectMatrix(const TMatrix4& Matrix)
{
  FGL->glPushMatrix();
  // GL reads the sixteen numbers column by column, so the rows of M act as GL columns and the
  // translation sits in M[3][0] to M[3][2].
  FGL->glMultMatrixd(&Matrix.M[0][0]);
}

void TGLRenderer::PopObjectMatrix() { FGL->glPopMatrix(); }

void TGLRenderer::PushObjectColor(TColor Color)
{
  // GL_CURRENT_BIT also saves the current normal and texture coordinates, so PopObjectColor brings
  // those back with the colour.
  FGL->glPushAttrib(GL_CURRENT_BIT);
  SetGLColor(*FGL, Color, 1);
}

void TGLRenderer::PopObjectColor() { FGL->glPopAttrib(); }

void TGLRenderer::PushTextMatrix(const TMatrix4& Matrix) { PushObjectMatrix(Matrix); }

// Nothing is pushed here: products pile up on the matrix from PushTextMatrix, and a single
// PopTextMatrix drops them all.
void TGLRenderer::MultTextMatrix(const TMatrix4& Matrix) { FGL->glMultMatrixd(&Matrix.M[0][0]); }

void TGLRenderer::PopTextMatrix() { FGL->glPopMatrix(); }

void TGLRenderer::SetPolygonFill(bool Fill) { FGL->glPolygonMode(GL_FRONT_AND_BACK, Fill ? GL_FILL : GL_LINE); }

void TGLRenderer::SetDepthTest(bool Enabled)
{
  if (Enabled)
    FGL->glEnable(GL_DEPTH_TEST);
  else
    FGL->glDisable(GL_DEPTH_TEST);
}

void TGLRenderer::SetLighting(bool Enabled)
{
  if (Enabled)
    FGL->glEnable(GL_LIGHTING);
  else
    FGL->glDisable(GL_LIGHTING);
}

void TGLRenderer::SetPointSize(double Value)
{
  TRenderer::SetPointSize(Value);
  FGL->glPointSize(static_cast<GLfloat>(Value));
}

void TGLRenderer::DrawPoints(TVectorList* Points)
{
  // Unlike DrawLines this does not test FVBODrawing, so points asked for while the cache draws
  // still go out.
  if (!FRendering)
    return;
  FGL->glBegin(GL_POINTS);
  for (int i = 0; i < Points->Count(); ++i) {
    const TVector3d p = Points->GetItem(i);
    FGL->glVertex3d(p.x, p.y, p.z);
  }
  FGL->glEnd();
}

// The enumerators are passed to GL unchanged, so their values must equal GL's primitive constants.
void TGLRenderer::Begin(TDrawPrimitive2D Mode) { FGL->glBegin(static_cast<GLenum>(Mode)); }

void TGLRenderer::Vertex2d(double X, double Y) { FGL->glVertex2d(X, Y); }

void TGLRenderer::End() { FGL->glEnd(); }

void TGLRenderer::ApplyLighting(TLightSourceList* Lights)
{
  FGL->glEnable(GL_LIGHTING);
  // Eight is the least number of lights GL promises.
  GLint maxLights = 8;
  FGL->glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
  SetMaterialColor(*FGL, GL_SPECULAR, 0.5f, 0.5f, 0.5f, 0);
  int given = 0;
  if (Lights && Lights->EnableLighting()) {
    for (int i = 0; i < Lights->Count() && given < maxLights; ++i) {
      TLightSource* light = Lights->GetLight(i);
      // A hidden light takes up no slot: with the second of three hidden, the first and third
      // become GL_LIGHT0 and GL_LIGHT1.
      if (!light->Visible())
        continue;
      SetupGLLight(light, static_cast<GLenum>(GL_LIGHT0 + given));
      ++given;
    }
  }
  if (given == 0) {
    SetupHeadLight(maxLights);
    return;
  }
  // Lights stay enabled between paints, so the slots left over from a longer list must be switched
  // off.
  for (int i = given; i < maxLights; ++i)
    FGL->glDisable(static_cast<GLenum>(GL_LIGHT0 + i));
}

void TGLRenderer::SetupGLLight(TLightSource* Light, GLenum GLLight)
{
  FGL->glEnable(GLLight);
  const TVector3d p = Light->GPosition();
  // The last component 1 makes it a point in space. GL transforms it by the modelview matrix
  // current at this call, so the camera's matrix must already be loaded.
  const GLfloat position[4] = {static_cast<GLfloat>(p.x), static_cast<GLfloat>(p.y), static_cast<GLfloat>(p.z), 1};
  FGL->glLightfv(GLLight, GL_POSITION, position);
  FGL->glLightfv(GLLight, GL_DIFFUSE, ColorToGLColor4(Light->Color(), 1).data());
  if (Light->LightStyle() == lsSpot) {
    FGL->glLightf(GLLight, GL_SPOT_CUTOFF, static_cast<GLfloat>(Light->SpotCutOff()));
    const TMatrix4 g = Light->GlobalMatrix();
    // The light shines along its own z axis, the third row of its global matrix; GL turns this by
    // the current modelview matrix as well.
    const GLfloat dir[3] = {static_cast<GLfloat>(g[2][0]), static_cast<GLfloat>(g[2][1]), static_cast<GLfloat>(g[2][2])};
    FGL->glLightfv(GLLight, GL_SPOT_DIRECTION, dir);
    // GL accepts exponents from 0 to 128 only. A cut-off of 30 with an attenuation of 0.5 gives
    // 15.
    FGL->glLightf(GLLight, GL_SPOT_EXPONENT, static_cast<GLfloat>(Light->SpotCutOff() * Light->SpotAttenuation()));
  } else {
    // 180 means light in all directions. It has to be set each time, because the slot may have
    // held a spot before.
    FGL->glLightf(GLLight, GL_SPOT_CUTOFF, 180);
    FGL->glLightf(GLLight, GL_SPOT_EXPONENT, 0);
  }
  // This is a term of the divisor, so a larger value dims the light: 2 gives half the intensity
  // close to the source.
  FGL->glLightf(GLLight, GL_CONSTANT_ATTENUATION, static_cast<GLfloat>(Light->Brightness()));
  FGL->glLightf(GLLight, GL_LINEAR_ATTENUATION, 0);
  const double d = Light->LightDistance();
  // At the light's distance the quadratic term reaches 1: with a constant term of 1 and a distance
  // of 10, a point 10 away gets 1 / (1 + 100 / 100), half the light. Distance 0 means no fall-off.
  FGL->glLightf(GLLight, GL_QUADRATIC_ATTENUATION, d != 0 ? static_cast<GLfloat>(1 / (d * d)) : 0.0f);
}

void TGLRenderer::SetupHeadLight(int MaxLights)
{
  SetMaterialColor(*FGL, GL_SPECULAR, 0, 0, 0, 0);
  const GLfloat zero[4] = {0, 0, 0, 0}, one[4] = {1, 1, 1, 0};
  FGL->glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180);
  FGL->glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 0);
  FGL->glLightfv(GL_LIGHT0, GL_AMBIENT, zero);
  FGL->glLightfv(GL_LIGHT0, GL_DIFFUSE, one);
  FGL->glLightfv(GL_LIGHT0, GL_SPECULAR, one);
  FGL->glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1);
  FGL->glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0);
  FGL->glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0);
  FGL->glEnable(GL_LIGHT0);
  for (int i = 1; i < MaxLights; ++i)
    FGL->glDisable(static_cast<GLenum>(GL_LIGHT0 + i));
  // A directional light from the viewer's upper right, whatever the camera.
  FGL->glMatrixMode(GL_PROJECTION);
  // GL promises only two levels on the projection stack, so the caller must not have a push of its
  // own open there.
  FGL->glPushMatrix();
  FGL->glLoadIdentity();
  FGL->glMatrixMode(GL_MODELVIEW);
  FGL->glPushMatrix();
  FGL->glLoadIdentity();
  // The last component 0 makes this a direction. With the identity loaded it is fixed relative to
  // the eye, so turning the camera does not move the light.
  const GLfloat position[4] = {0.35f, 0.35f, 1.0f, 0.0f};
  FGL->glLightfv(GL_LIGHT0, GL_POSITION, position);
  FGL->glPopMatrix();
  FGL->glMatrixMode(GL_PROJECTION);
  FGL->glPopMatrix();
  FGL->glMatrixMode(GL_MODELVIEW);
}

void TGLRenderer::SetDefaultOptions()
{
  FGL->glDisable(GL_POINT_SMOOTH);
  FGL->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Rows of pixels are packed without padding: three RGB pixels take 9 bytes, where GL's default
  // alignment of 4 would expect 12.
  FGL->glPixelStorei(GL_PACK_ALIGNMENT, 1);
  FGL->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  SetMaterialColor(*FGL, GL_EMISSION, 0, 0, 0, 0);
  // This setting exists from OpenGL 1.2 on. It adds highlights after texturing, so a dark texture
  // does not swallow them.
  if (ReadGLCapabilities(*FGL).GL_1_2)
    FGL->glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
  FGL->glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
  // The texturing mirror follows the new context.
  FGL_Texture = FGL->glIsEnabled(GL_TEXTURE_2D) != GL_FALSE;
}

void TGLRenderer::RCDeleting()
{
  // The context must still be current here. With UseVBO on, the next DrawScene builds the model
  // cache anew.
  FTextures->UnloadTextures();
  FModelCache.reset();
}

namespace {

enum TColorMask { cmNone, cmAll, cmRGB };

void SetColorMask(const TGLEntryPoints& GL, TColorMask Mask)
{
  const GLboolean c = Mask == cmNone ? GL_FALSE : GL_TRUE;
  // cmRGB leaves the alpha already in the frame buffer untouched.
  GL.glColorMask(c, c, c, Mask == cmAll ? GL_TRUE : GL_FALSE);
}

void Switch(const TGLEntryPoints& GL, GLenum Cap, bool On)
{
  if (On)
    GL.glEnable(Cap);
  else
    GL.glDisable(Cap);
}

}  // namespace

void TGLRenderer::PassShadeC(bool DepthTestOff)
{
  // Without the depth test, selection and highlights show through the bodies in front of them.
  // dmLines passes false because its test is off already.
  if (DepthTestOff)
    FGL->glDisable(GL_DEPTH_TEST);
  if (FDS)
    SetColor(FDS->SelectionLinesColor());
  FMode = rmLines;
  DrawSelection();
  DrawSelectedMaterialEdges();
  if (FDS)
    SetColor(FDS->HighlightedColor());
  // Drawn last, so highlights lie over the selection where both cover the same pixels.
  DrawHighlights();
}

// The visible edges over the depth the first pass left, in the lines colour.
void TGLRenderer::PassVisibleB()
{
  const TGLEntryPoints& gl = *FGL;
  EnableTexturing(false);
  Switch(gl, GL_BLEND, true);
  gl.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  SetColorMask(gl, cmAll);
  Switch(gl, GL_CULL_FACE, false);
  SetColor(FLinesColor);
  FMode = rmLines;
  DrawModel();
  DrawTempObjects();
}

void TGLRenderer::PassVisibleA(bool Collect)
{
  FGL->glEnable(GL_DEPTH_TEST);
  FGL->glDisable(GL_LIGHTING);
  FGL->glDisable(GL_BLEND);
  FGL->glEnable(GL_CULL_FACE);
  FGL->glCullFace(GL_BACK);
  FGL->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // Only depth is wanted from this pass; the colour buffer stays as it is.
  SetColorMask(*FGL, cmNone);
  FGL->glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the faces slightly back, so that edges drawn later at the same depth pass the test
  // instead of flickering through in pieces.
  FGL->glPolygonOffset(1, 1);
  FMode = rmFill;
  FAddToBoundary = Collect;
  // DrawMesh still sets materials here, so a body less than 0.9 opaque writes no depth and hides
  // no edges.
  DrawModel();
  DrawTempObjects();
  // The following passes walk the same bodies, and with the flag still up each would be collected
  // again.
  FAddToBoundary = false;
  FGL->glDisable(GL_POLYGON_OFFSET_FILL);
}

void TGLRenderer::DrawScene(bool Boundary, bool DrawAxes, double AxesOffset)
{
  const TDraw2DScope draw2D(this);
  FRendering = true;
  FBoundaryList.clear();
  FAddToBoundary = false;
  SetGLColor(*FGL, FLinesColor, 1);
  TModelDrawMode mode = FDrawMode;
  // With forced grey lines, both hidden-line modes fall back to plain lines without a depth pass.
  if (FForceGreyLinesColor && (mode == dmVisibleLine || mode == dmVisibleAndHideLine))
    mode = dmLines;
  const TGLEntryPoints& gl = *FGL;
  if (FUseVBO && FDS) {
    // A new cache is filled at once; afterwards it follows the model's changes.
    const bool created = !FModelCache;
    if (created)
      FModelCache = std::make_unique<TGLDataCache>(this);
    // The cache is brought up to date before the first pass, so all passes of the scene draw the
    // same data.
    if (created || FModelChanged) {
      FModelCache->Update(FDS->Model());
      FModelChanged = false;
    }
  }
  try {
    switch (mode) {
    case dmShade:
      Switch(gl, GL_DEPTH_TEST, true);
      Switch(gl, GL_LIGHTING, true);
      Switch(gl, GL_CULL_FACE, true);
      gl.glCullFace(GL_BACK);
      Switch(gl, GL_BLEND, true);
      SetColorMask(gl, cmAll);
      gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      FMode = rmFill;
      DrawModel();
      DrawTempObjects();
      Switch(gl, GL_CULL_FACE, false);
      Switch(gl, GL_LIGHTING, false);
      Switch(gl, GL_BLEND, true);
      EnableTexturing(false);
      SetColorMask(gl, cmAll);
      gl.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
      // DrawMesh ignores this mode, so bodies get no edges here; the pass serves objects that
      // answer to rmLinesFill themselves.
      FMode = rmLinesFill;
      DrawModel();
      DrawTempObjects();
      PassShadeC(true);
      break;
    case dmLines:
      Switch(gl, GL_DEPTH_TEST, false);
      Switch(gl, GL_CULL_FACE, false);
      Switch(gl, GL_LIGHTING, false);
      Switch(gl, GL_BLEND, true);
      EnableTexturing(false);
      SetColorMask(gl, cmAll);
      gl.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
      SetColor(FLinesColor);
      FMode = rmLines;
      FAddToBoundary = Boundary;
      // With the depth test off later drawing wins, so the model's lines cover the temporary
      // objects.
      DrawTempObjects();
      DrawModel();
      if (DrawAxes)
        DrawAxesForHoles(AxesOffset);
      FAddToBoundary = false;
      if (Boundary)
        DrawBoundariesStencil(ColorNotSet, false);
      PassShadeC(false);
      break;
    case dmVisibleLine:
      // This must come first: it lays down the depth that the edges, and the outlines with their
      // depth test, are compared against.
      PassVisibleA(Boundary);
      PassVisibleB();
      if (DrawAxes)
        DrawAxesForHoles(AxesOffset);
      if (Boundary)
        DrawBoundariesStencil(ColorNotSet, true);
      PassShadeC(true);
      break;
    case dmVisibleAndHideLine: {
      Switch(gl, GL_DEPTH_TEST, false);
      Switch(gl, GL_CULL_FACE, false);
      Switch(gl, GL_LIGHTING, false);
      Switch(gl, GL_BLEND, true);
      EnableTexturing(false);
      SetColorMask(gl, cmRGB);
      gl.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
      if (FDS) {
        SetLineWidth(FDS->GreyLinesWidth());
        SetColor(FDS->GreyLinesColor());
      }
      FMode = rmLines;
      FAddToBoundary = Boundary;
      const bool savedGrey = FForceGreyLinesColor;
      FForceGreyLinesColor = true;
      try {
        DrawModel();
      } catch (...) {
        // Left set, the flag would turn the next hidden-line scene into dmLines through the test
        // at the top.
        FForceGreyLinesColor = savedGrey;
        throw;
      }
      FForceGreyLinesColor = savedGrey;
      FAddToBoundary = false;
      // In the grey colour just set.
      if (Boundary)
        DrawBoundariesStencil(FDS ? FDS->GreyLinesColor() : FLinesColor, false);
      DrawTempObjects();
      if (FDS)
        SetLineWidth(FDS->LinesWidth());
      // Passing false keeps the list from the grey pass, which is used again below; collecting
      // here would enter bodies twice. The pass also turns the depth test on for the edges that
      // follow.
      PassVisibleA(false);
      // The edges, then the outlines of the bodies met in the grey pass.
      EnableTexturing(false);
      Switch(gl, GL_BLEND, true);
      gl.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
      SetColorMask(gl, cmAll);
      Switch(gl, GL_CULL_FACE, false);
      SetColor(FLinesColor);
      FMode = rmLines;
      DrawModel();
      if (Boundary)
        DrawBoundariesStencil(ColorNotSet, true);
      DrawTempObjects();
      PassShadeC(true);
      break;
    }
    case dmShadeAndLines:
      Switch(gl, GL_DEPTH_TEST, true);
      Switch(gl, GL_LIGHTING, true);
      Switch(gl, GL_CULL_FACE, true);
      gl.glCullFace(GL_BACK);
      Switch(gl, GL_BLEND, true);
      SetColorMask(gl, cmAll);
      gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      gl.glEnable(GL_POLYGON_OFFSET_FILL);
      // The same push back as in PassVisibleA, here with colour, so the lines of the second pass
      // stay unbroken on the shaded faces.
      gl.glPolygonOffset(1, 1);
      FMode = rmFill;
      DrawModel();
      DrawTempObjects();
      gl.glDisable(GL_POLYGON_OFFSET_FILL);
      Switch(gl, GL_CULL_FACE, false);
      Switch(gl, GL_LIGHTING, false);
      Switch(gl, GL_BLEND, true);
      EnableTexturing(false);
      SetColorMask(gl, cmRGB);
      gl.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
      SetColor(FLinesColor);
      FMode = rmLines;
      DrawModel();
      DrawTempObjects();
      PassShadeC(true);
      break;
    }
  } catch (...) {
    // glClear obeys the depth mask too: left off, it would keep the next paint from clearing the
    // depth buffer. The normal exit below does the same.
    RestoreDepthWriting();
    FRendering = false;
    throw;
  }
  RestoreDepthWriting();
  FRendering = false;
}
