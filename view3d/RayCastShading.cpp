// Materials, background, lights, shadow maps and the shading of hit points.
#include "view3d/RayCastShading.h"

#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Lights whose share drops below this are not worth a shadow test.
constexpr double MinAttenuation = 0.003;
// Transparency and mirror rays start this far along their direction.
constexpr double SecondaryOffset = 0.01;

// The remainder of a negative number is negative or zero in C++, so n is added: Wrap(-1, 4) gives
// 3, the last texel before the seam.
int Wrap(int i, int n)
{
  const int r = i % n;
  return r < 0 ? r + n : r;
}

}  // namespace

TColor ShadedColor(const TVector3d& V)
{
  // Rounds and clamps, so 0.5 becomes 128 and a value above 1 stays at 255 instead of spilling
  // into another channel.
  auto byte = [](double c) { return static_cast<int>(std::clamp(std::lround(c * 255), 0L, 255L)); };
  return RgbColor(byte(V.x), byte(V.y), byte(V.z));
}

// ---- materials ----

TRCMaterial::TRCMaterial(TMaterial* ASource)
    : TMaterial(ASource ? ASource->MaterialName() : std::string()), FSource(ASource)
{
  if (ASource)
    Assign(*ASource);
}

void TRCMaterial::LoadPixels(TRenderer* Render)
{
  // Cleared first, so that each early return below leaves the material without pixels and not with
  // those of an earlier load.
  RWidth = RHeight = 0;
  RPixels.clear();
  if (!Render || !FSource)
    return;
  int w = 0, h = 0;
  std::vector<uint8_t> data;
  if (!Render->GetTextureData(FSource, w, h, data))
    return;
  // InterpolateTexture indexes the data without a bounds check and relies on three bytes for each
  // of w x h texels.
  if (w <= 0 || h <= 0 || data.size() < static_cast<size_t>(w) * h * 3)
    return;
  RWidth = w;
  RHeight = h;
  RPixels = std::move(data);
}

void TRCMaterial::InterpolateTexture(const TVector2f& TexCoord, TVector3d& Color) const
{
  // Texel centres lie at half positions, hence the 0.5. With a width of 4, a coordinate of 0.5
  // gives x = 1.5, halfway between texels 1 and 2; a coordinate of 0 gives -0.5 and blends texels
  // 3 and 0 across the seam. The material must have pixels, since the width and height are
  // divisors below.
  const float x = RWidth * TexCoord.x - 0.5f, y = RHeight * TexCoord.y - 0.5f;
  const float fi = std::floor(x), fj = std::floor(y);
  const float fx = x - fi, fy = y - fj;
  // Far outside the texture the coordinate no longer fits an integer; it wraps first.
  const int i = static_cast<int>(std::fmod(fi, static_cast<float>(RWidth)));
  const int j = static_cast<int>(std::fmod(fj, static_cast<float>(RHeight)));
  const int i0 = Wrap(i, RWidth), i1 = Wrap(i + 1, RWidth);
  const int j0 = Wrap(j, RHeight), j1 = Wrap(j + 1, RHeight);
  auto texel = [&](int a, int b, int c) {
    return static_cast<double>(RPixels[(static_cast<size_t>(b) * RWidth + a) * 3 + c]);
  };
  for (int c = 0; c < 3; ++c) {
    // Blends along x in two neighbouring rows, then along y between them; the last factor brings
    // bytes to the range 0 to 1.
    const double lo = texel(i0, j0, c) + (texel(i1, j0, c) - texel(i0, j0, c)) * fx;
    const double hi = texel(i0, j1, c) + (texel(i1, j1, c) - texel(i0, j1, c)) * fx;
    Color[c] = (lo + (hi - lo) * fy) * 0.00392156862745098;
  }
}

TRCMaterial* TRCMtList::Add(TMaterial* Mt)
{
  // Faces that share a source material share one copy, so its pixels are loaded once. The list
  // holds pointers, so the addresses handed out stay valid as it grows.
  const auto it = FIndex.find(Mt);
  if (it != FIndex.end())
    return it->second;
  FList.push_back(std::make_unique<TRCMaterial>(Mt));
  FIndex.emplace(Mt, FList.back().get());
  return FList.back().get();
}

// ---- background ----

TRCBackground::TRCBackground(const TGLBackground& Src) : TGLBackground(nullptr)
{
  Assign(Src);
  SetImageWidth(Src.ImageWidth());
  SetImageHeight(Src.ImageHeight());
  // Just the picture mode needs a material here. Its pixels arrive later, in PrepareShading.
  if (Mode() == bmPicture)
    FRMt = std::make_unique<TRCMaterial>(Src.Mt());
}

TColor TRCBackground::PixelColor(int x, int y, int W, int H) const
{
  switch (Mode()) {
  case bmFillColor:
    return Color();
  case bmInterpolateColor: {
    // y counts from the bottom, so row 0 has t = 1 and shows Color(). With H = 100 and y = 75, t
    // is 0.25, and a channel going from 200 at the top to 100 at the bottom becomes 175.
    const float t = 1 - static_cast<float>(y) / H;
    auto mix = [t](int top, int bottom) { return static_cast<int>(std::nearbyint(top + (bottom - top) * t)); };
    return RgbColor(mix(RedOf(TopColor()), RedOf(Color())), mix(GreenOf(TopColor()), GreenOf(Color())),
                    mix(BlueOf(TopColor()), BlueOf(Color())));
  }
  case bmPicture: {
    if (!FRMt || !FRMt->HasPixels())
      return Color();
    // Gives the number of repeats across the picture. A negative tile stretches the texture once
    // over it, 0 uses the texture's own size, and a positive one is the tile size in pixels: 800
    // pixels with a tile of 200 give 4 repeats, and with a tile of 0 and a 256-pixel texture
    // 3.125.
    auto repeat = [](int tile, int pixels, int texture) {
      if (tile < 0)
        return 1.0;
      return static_cast<double>(pixels) / (tile == 0 ? texture : tile);
    };
    const double sx = repeat(ImageWidth(), W, FRMt->RWidth), sy = repeat(ImageHeight(), H, FRMt->RHeight);
    TVector3d c;
    // The vertical coordinate is turned round, as picture rows count from the bottom while the
    // texture is laid out here from the top.
    const TVector2f at{static_cast<float>(x * sx / W), static_cast<float>((1 - static_cast<double>(y) / H) * sy)};
    FRMt->InterpolateTexture(at, c);
    return ShadedColor(c);
  }
  }
  return 0xFFFFFF;
}

// ---- shadow maps ----

TShadowTexture::TShadowTexture(TRCShadowMap* Map, TShadowTextureSide Side)
    : FMap(Map), FSide(Side), FSize(std::max(Map->Size(), 64)), FRadius(Map->Radius()),
      FBorderSize(Map->Radius() < 0 ? 1 : Map->Radius() + 1), FTextureSize(FSize + 2 * FBorderSize),
      FData(new std::atomic<float>[static_cast<size_t>(FTextureSize) * FTextureSize]), FHalfSize(FSize / 2.0)
{
  // The squared reach of the filter, half a texel beyond the radius: about 2.25 for a radius of 1.
  // The border is one texel wider than a non-negative radius, so the filter finds neighbours past
  // the edge of a face.
  FMaxDistSqr = (FRadius + 0.5) * (FRadius + 0.5) + Eps;
  const size_t n = static_cast<size_t>(FTextureSize) * FTextureSize;
  // -1 marks a texel not sampled yet. Depths are filled in on demand by Interpolate, so parts of
  // the map that no point asks for cost no rays.
  for (size_t i = 0; i < n; ++i)
    FData[i].store(-1, std::memory_order_relaxed);
  const TRayTraceCore* scene = Map->Light()->Scene();
  FTempRay.Pos = Map->Light()->Position;
  FTempRay.TestShadowOnly = false;
  FTempRay.RecurseLevel = 1;
  FTempRay.FromViewer = false;
  // Distance to the model's centre plus its radius: far enough to reach the farthest point of the
  // bounding box from the light.
  FRayDistance = (FTempRay.Pos - scene->ModelCentre).Length() + scene->ModelRadius + Eps;
  // Keeps a surface from shadowing itself through the coarse texels. The offset grows as the map
  // shrinks: 1% of the model's radius at size 2048, 2% at 512.
  FShadowOffset = std::sqrt(2048.0 / FSize) * 0.01 * scene->ModelRadius;
}

float TShadowTexture::Texel(int i, int j) const
{
  return FData[static_cast<size_t>(j) * FTextureSize + i].load(std::memory_order_relaxed);
}

float TShadowTexture::SampleTexel(int i, int j)
{
  // Maps the face without its border to -1..1; border texels fall slightly outside. With size 512
  // and border 2, texel 258 gives 0.
  const double u = (i - FBorderSize) / FHalfSize - 1, v = (j - FBorderSize) / FHalfSize - 1;
  TVector3d d;
  switch (FSide) {
  case stsXPos: d = {1, u, v}; break;
  // The negative sides flip u and v because TRCShadowMap::Interpolate divides by the signed main
  // component. For a direction (-1, y, z) it gets u = -y and v = -z, and this turns them back.
  case stsXNeg: d = {-1, -u, -v}; break;
  case stsYPos: d = {u, 1, v}; break;
  case stsYNeg: d = {-u, -1, -v}; break;
  case stsZPos: d = {u, v, 1}; break;
  case stsZNeg: d = {-u, -v, -1}; break;
  }
  // Works on a copy, since several workers may sample this face at the same time.
  TRCRayInfo ray = FTempRay;
  ray.Dir = d.NormalizeVec();
  ray.Distance = FRayDistance;
  FMap->Tree()->RayCastIntersect(ray);
  return static_cast<float>(ray.Distance);
}

double TShadowTexture::Interpolate(double Tx, double Ty, double Distance)
{
  // The inverse of the mapping in SampleTexel; both must change together.
  const double px = (Tx + 1) * FHalfSize + FBorderSize, py = (Ty + 1) * FHalfSize + FBorderSize;
  const int ci = static_cast<int>(std::nearbyint(px)), cj = static_cast<int>(std::nearbyint(py));
  const double d = Distance - FShadowOffset;
  double total = 0, lit = 0;
  for (int j = std::max(cj - FRadius, 0); j <= std::min(cj + FRadius, FTextureSize - 1); ++j)
    for (int i = std::max(ci - FRadius, 0); i <= std::min(ci + FRadius, FTextureSize - 1); ++i) {
      const double d2 = (i - px) * (i - px) + (j - py) * (j - py);
      if (d2 >= FMaxDistSqr)
        continue;
      // The weight is largest at the point itself and falls to 0 at the filter's rim, which
      // softens the shadow's edge.
      const double w = FMaxDistSqr - d2;
      total += w;
      std::atomic<float>& texel = FData[static_cast<size_t>(j) * FTextureSize + i];
      float depth = texel.load(std::memory_order_relaxed);
      // Whoever samples a texel stores the same value.
      if (depth < -Eps) {
        depth = SampleTexel(i, j);
        texel.store(depth, std::memory_order_relaxed);
      }
      // The texel counts as lit when the first surface seen from the light lies beyond the point,
      // less the offset. At distance 100 with an offset of 2, a depth of 99 is lit and 97 is in
      // shadow.
      if (depth > d)
        lit += w;
    }
  // When no texel contributes, as with a negative radius, the point counts as lit.
  return total > Eps ? lit / total : 1;
}

TRCShadowMap::TRCShadowMap(TRCLight* L)
    : FLight(L), FTree(L->Scene()->KDTree()), FSize(L->ShadowMapSize), FRadius(L->ShadowMapRadius)
{
  const TVector3d& lp = L->Position;
  const TRayTraceCore* s = L->Scene();
  // Makes a face just for the sides on which the model extends beyond the light. A light above the
  // whole model gets no face for +Z. Even indices are the positive sides and odd ones the
  // negative, matching the side computed in Interpolate.
  for (int a = 0; a < 3; ++a) {
    if (lp[a] + Eps < s->ModelMax[a])
      FTextures[2 * a] = std::make_unique<TShadowTexture>(this, static_cast<TShadowTextureSide>(2 * a));
    if (lp[a] - Eps > s->ModelMin[a])
      FTextures[2 * a + 1] = std::make_unique<TShadowTexture>(this, static_cast<TShadowTextureSide>(2 * a + 1));
  }
}

double TRCShadowMap::Interpolate(const TVector3d& Dir, double Distance)
{
  // Dividing by the largest component keeps u and v within -1..1. The direction (0.2, -0.9, 0.3)
  // picks axis 1 and side 3, with u about -0.22 and v about -0.33.
  const int a = DominantAxis(Dir);
  const auto side = static_cast<TShadowTextureSide>(2 * a + (Dir[a] < 0 ? 1 : 0));
  TShadowTexture* face = FTextures[side].get();
  // A missing face means the model doesn't reach that way, so nothing is there to cast a shadow.
  if (!face)
    return 1;
  double u, v;
  if (a == 0) {
    u = Dir.y / Dir.x;
    v = Dir.z / Dir.x;
  } else if (a == 1) {
    u = Dir.x / Dir.y;
    v = Dir.z / Dir.y;
  } else {
    u = Dir.x / Dir.z;
    v = Dir.y / Dir.z;
  }
  return face->Interpolate(u, v, Distance);
}

// ---- lights ----

TRCLight::TRCLight(TRayTraceCore* S, TLightSource* L) : FLight(L), FScene(S)
{
  LightStyle = L->LightStyle();
  Position = L->ObjectToGlobal(ZeroVector);
  ConstAttenuation = L->Brightness();
  LightDistance = L->LightDistance();
  // At the light's distance the quadratic term is exactly 1. With a constant part of 1 the light
  // is then at half strength; a distance of 0 turns the term off.
  QuadraticAttenuation = LightDistance != 0 ? 1 / (LightDistance * LightDistance) : 0;
  ShadowEnabled = L->ShadowEnabled;
  Softness = L->Softness;
  ShadowType = L->ShadowType;
  ShadowMapSize = L->ShadowMapSize;
  ShadowMapRadius = L->ShadowMapRadius;
  RayTraceDiffuse = ColorToVector(L->Color());
  if (LightStyle == lsSpot) {
    const TVector3d d = L->Direction();
    // A spot without a usable direction points along +Z, which avoids normalizing a zero vector.
    RayTraceDirection = d.Length() > Eps ? d.NormalizeVec() : TVector3d(0, 0, 1);
    RayTraceCosCutAngle = static_cast<float>(std::cos(std::numbers::pi * L->SpotCutOff() / 180));
    // The inner cone, inside which the spot has full strength. A cut-off of 40 degrees with an
    // attenuation of 0.25 puts it at 30 degrees.
    RayTraceCosAttAngle =
        static_cast<float>(std::cos((1 - L->SpotAttenuation()) * L->SpotCutOff() * std::numbers::pi / 180));
    RayTraceCosAngleDelta = static_cast<double>(RayTraceCosAttAngle) - RayTraceCosCutAngle;
  }
  // Must come last, because the map reads this light's position, map size and radius while being
  // built. A light without a map is tested with shadow rays in ShadePoint.
  if (S->Shadows() && ShadowEnabled && ShadowType == stShadowMap)
    ShadowMap = std::make_unique<TRCShadowMap>(this);
}

TRCLightList::TRCLightList(TRayTraceCore* S, TLightSourceList* Lights)
{
  if (!Lights)
    return;
  for (int i = 0; i < Lights->Count(); ++i)
    LightList.push_back(std::make_unique<TRCLight>(S, Lights->GetLight(i)));
}

// ---- the core ----

TRayTraceCore::TRayTraceCore(TDesigner3D* DS) : FDS(DS), FKDTree(DS->Model())
{
  TVector3d lo, hi;
  // If no bounds can be computed, the model's fields keep their initial values.
  if (DS->Model()->CalculateSurroundGabarits(lo, hi, IdentityMatrix)) {
    ModelMin = lo;
    ModelMax = hi;
    ModelCentre = (lo + hi) / 2.0;
    ModelRadius = (hi - lo).Length() / 2;
  }
  FSceneAmbient = DS->SceneAmbient();
  if (DS->Render() && DS->Render()->NullMaterial())
    FNullColor = DS->Render()->NullMaterial()->DiffuseColor();
  // Built after the bounds are set, since shadow maps use them to choose their faces and ray
  // lengths.
  FLightList = std::make_unique<TRCLightList>(this, DS->LightList());
}

TRayTraceCore::~TRayTraceCore() = default;

void TRayTraceCore::AddObjects(T3DObjectList* List, const TMatrix4& OwnerMt)
{
  FKDTree.AddObjects(FMaterials, List, OwnerMt, 1);
}

void TRayTraceCore::PrepareShading(const TGLBackground& Background, TRenderer* Render, int Width, int Height)
{
  FBackground = std::make_unique<TRCBackground>(Background);
  if (FBackground->RMt())
    FBackground->RMt()->LoadPixels(Render);
  // Materials that show a plain colour never read pixels, so theirs aren't loaded. Objects have to
  // be added before this call, or their textures would be missing.
  for (int i = 0; i < FMaterials.Count(); ++i)
    if (!FMaterials.Items(i)->ColorUse())
      FMaterials.Items(i)->LoadPixels(Render);
  FSceneAmbient = FDS->SceneAmbient();
  // At least 1, as PixelColor divides by both.
  FPictureWidth = std::max(1, Width);
  FPictureHeight = std::max(1, Height);
}

TRCRayInfo TRayTraceCore::PrimaryRay(double sx, double sy, int X, int Y, bool FromViewer) const
{
  // Takes two depths at the same picture position back into model space; the ray starts at the
  // first and runs through the second. This needs NormalTrMt to be set.
  const TVector3d a = TransformPointPerspective({sx, sy, -1}, NormalTrMt);
  const TVector3d b = TransformPointPerspective({sx, sy, 0}, NormalTrMt);
  TRCRayInfo r;
  r.Pos = a;
  r.Dir = (b - a).NormalizeVec();
  r.Distance = FDistance;
  r.RecurseLevel = 1;
  r.TestShadowOnly = false;
  r.FromViewer = FromViewer;
  r.XScreen = X;
  r.YScreen = Y;
  return r;
}

// The ray is passed by value because the tree search writes the distance of the hit into it.
TColor TRayTraceCore::TraceRay(TRCRayInfo Ray)
{
  const PRTriangle tri = FKDTree.RayCastIntersect(Ray);
  if (!tri)
    return FBackground ? FBackground->PixelColor(Ray.XScreen, Ray.YScreen, FPictureWidth, FPictureHeight) : 0xFFFFFF;
  const TVector3d p = Ray.Pos + Ray.Dir * Ray.Distance;
  TVector3d c;
  ShadePoint(this, tri, Ray, p, c);
  // The extra flag lets a mirror tell a surface from the background.
  return ShadedColor(c) | SurfaceHit;
}

// ---- shading ----

void ShadePoint(TRayTraceCore* Scene, PRTriangle Tri, const TRCRayInfo& Ray, const TVector3d& P, TVector3d& Color)
{
  const TRCMaterial* mt = Tri->Mt;
  if (!mt) {
    Color = ColorToVector(Scene->NullColor());
    return;
  }
  TVector3d n;
  TVector2f tex;
  InterpolateAtHit(*Tri, P, n, tex);
  const double ambient = Scene->SceneAmbient() * mt->AmbientLight();
  TVector3d diffuse(1, 1, 1), acc, texture(1, 1, 1);
  // For a textured face the light is gathered with a white diffuse colour and multiplied by the
  // texel at the end.
  const bool textured = !mt->ColorUse() && mt->HasPixels();
  if (mt->ColorUse()) {
    diffuse = ColorToVector(mt->DiffuseColor());
    acc = diffuse * ambient;
  } else {
    acc = {ambient, ambient, ambient};
    if (textured)
      mt->InterpolateTexture(tex, texture);
  }
  const bool highlights = mt->BrightValue() > EpsSmall;
  double highlight = 0;
  const TRCLightList* lights = Scene->LightList();
  if (!lights || lights->LightCount() == 0) {
    // A head light along the viewing ray.
    const double d = -(Ray.Dir * n);
    if (d > 0) {
      acc = acc + diffuse * d;
      if (highlights)
        highlight = std::pow(d, mt->ShinessValue()) * mt->BrightValue();
    }
  } else {
    // The viewing ray mirrored at the surface; a light near this direction gives a highlight.
    const TVector3d r = Ray.Dir - n * (2 * (Ray.Dir * n));
    for (const auto& light : lights->LightList) {
      TVector3d l = light->Position - P;
      const double dist = l.Length();
      if (dist <= 0)
        continue;
      l = l / dist;
      const double ln = l * n;
      if (ln < Eps)
        continue;
      // A light without any attenuation (both values 0) shines at full strength.
      const double falloff = light->QuadraticAttenuation * dist * dist + light->ConstAttenuation;
      double att = falloff > EpsSmall ? 1 / falloff : 1;
      if (light->LightStyle == lsSpot) {
        const double c = -(l * light->RayTraceDirection);
        if (c < light->RayTraceCosCutAngle) {
          att = 0;
        } else if (c < light->RayTraceCosAttAngle) {
          // Runs from 0 at the outer cone to 1 at the inner one. The cosine turns that into a
          // smooth factor from 0 to 1, with 0.5 halfway.
          const double e = (c - light->RayTraceCosCutAngle) / light->RayTraceCosAngleDelta;
          att *= 0.5 + 0.5 * std::cos((1 - e) * std::numbers::pi);
        }
      }
      if (att < MinAttenuation)
        continue;
      if (Scene->Shadows() && light->ShadowEnabled) {
        if (light->ShadowMap) {
          const double lit = light->ShadowMap->Interpolate(-l, dist);
          // Softness is the share of light left in full shadow. With half the filter lit and a
          // softness of 0.2 the factor is 1 - 0.5 * 0.8 = 0.6.
          att *= 1 - (1 - lit) * (1 - light->Softness);
        } else {
          TRCRayInfo shadow;
          shadow.Pos = P;
          shadow.Dir = l;
          // Ends at the light, so that objects behind it cast no shadow here.
          shadow.Distance = dist;
          shadow.TestShadowOnly = true;
          shadow.RecurseLevel = Ray.RecurseLevel;
          shadow.FromViewer = false;
          if (Scene->KDTree()->RayCastIntersect(shadow)) {
            att *= light->Softness;
            if (att < MinAttenuation)
              continue;
          }
        }
      }
      const double k = ln * att;
      acc = acc + TVector3d(diffuse.x * k * light->RayTraceDiffuse.x, diffuse.y * k * light->RayTraceDiffuse.y,
                            diffuse.z * k * light->RayTraceDiffuse.z);
      if (highlights) {
        const double d = l * r;
        if (d > Eps)
          highlight += std::pow(d, mt->ShinessValue()) * mt->BrightValue() * att;
      }
    }
  }
  // Light is capped before the texture is applied, so strong lights can't push a texel above its
  // own colour. The highlight comes afterwards and isn't tinted by the texture.
  for (int c = 0; c < 3; ++c)
    acc[c] = std::min(acc[c], 1.0);
  Color = textured ? TVector3d(acc.x * texture.x, acc.y * texture.y, acc.z * texture.z) : acc;
  if (highlights)
    Color = Color + highlight;
  for (int c = 0; c < 3; ++c)
    Color[c] = std::min(Color[c], 1.0);
  // Ends the recursion between this function and TraceRay. Primary rays have level 1, so a maximum
  // depth of 1 allows no secondary rays.
  if (Ray.RecurseLevel >= Scene->MaxRayDepth())
    return;
  auto secondary = [&](const TVector3d& Dir) {
    TRCRayInfo ray;
    // Starts a little way off the surface, so that the new ray doesn't hit the same point again.
    ray.Pos = P + Dir * SecondaryOffset;
    ray.Dir = Dir;
    ray.Distance = Scene->Distance();
    ray.RecurseLevel = Ray.RecurseLevel + 1;
    ray.XScreen = Ray.XScreen;
    ray.YScreen = Ray.YScreen;
    ray.FromViewer = false;
    ray.TestShadowOnly = false;
    return Scene->TraceRay(ray);
  };
  if (mt->TransparentValue() > Eps) {
    // The ray goes straight on without bending. At a transparency of 0.3, a channel of 1 in front
    // of black becomes 0.7.
    const TVector3d t = ColorToVector(secondary(Ray.Dir));
    Color = Color + (t - Color) * mt->TransparentValue();
  }
  if (mt->MirrorValue() > Eps) {
    const TVector3d r = Ray.Dir - n * (2 * (Ray.Dir * n));
    const TColor m = secondary(r);
    // A mirror that sees only the background keeps its own colour.
    if (m & TRayTraceCore::SurfaceHit)
      Color = Color + (ColorToVector(m) - Color) * mt->MirrorValue();
  }
}
