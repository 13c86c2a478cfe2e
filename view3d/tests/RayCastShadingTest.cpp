// Shading of the ray tracer on small scenes without a view: the head light, lights
// facing away, spot cones, shadows and their softness (traced and mapped), the shadow
// map's faces, mirrors, transparency, the depth limit and the background.
#include "kernel3d/LightSource.h"
#include "view3d/RayCastShading.h"

#include "view3d/tests/RayTraceSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr TColor Diffuse = RgbColor(200, 100, 50);
constexpr TColor Back = RgbColor(10, 20, 30);

class ShadingTest : public ::testing::Test {
protected:
  // The floor: a square of 400 at z = 0 facing up.
  void SetUp() override { FFloor = AddMesh(DS, Square(0, 0, 0, 400), Diffuse, "floor"); }

  TLightSource* AddLight(const TVector3d& Pos, TLightSourceStyle Style = lsOmni)
  {
    TLightSource* l = DS.LightList()->AddLight();
    l->SetPosition(Pos);
    l->SetLightStyle(Style);
    l->SetBrightness(1);
    l->SetLightDistance(0);
    l->ShadowType = stRayTrace;
    return l;
  }

  // The core over the model as it is now.
  TRayTraceCore& Core()
  {
    DS.Model()->SizeChanged();
    FCore = std::make_unique<TRayTraceCore>(&DS);
    FCore->AddObjects(DS.Model(), IdentityMatrix);
    FCore->KDTree()->Build(true, IdentityMatrix);
    TGLBackground bg(nullptr);
    bg.SetMode(bmFillColor);
    bg.SetColor(Back);
    FCore->PrepareShading(bg, nullptr, 100, 100);
    FCore->SetDistance(1e4);
    return *FCore;
  }

  // The colour seen looking down at (X, Y) (from straight above, or along Dir).
  TColor Look(double X, double Y, TVector3d Dir = {0, 0, -1}, int Level = 1)
  {
    Dir.Normalize();
    return FCore->TraceRay(Ray(TVector3d(X, Y, 0) - Dir * 300, Dir, 1e4, false, Level));
  }

  TDesigner3D DS;
  TTriMesh* FFloor = nullptr;
  std::unique_ptr<TRayTraceCore> FCore;
};

// The diffuse colour times k, cut at 1.
TVector3d Scaled(double k)
{
  const TVector3d d = ColorToVector(Diffuse);
  return {std::min(1.0, d.x * k), std::min(1.0, d.y * k), std::min(1.0, d.z * k)};
}

void ExpectColor(TColor Got, const TVector3d& Want, const char* What)
{
  EXPECT_TRUE(Got & TRayTraceCore::SurfaceHit) << What;
  EXPECT_NEAR(RedOf(Got), Want.x * 255, 1.01) << What;
  EXPECT_NEAR(GreenOf(Got), Want.y * 255, 1.01) << What;
  EXPECT_NEAR(BlueOf(Got), Want.z * 255, 1.01) << What;
}

// Ambient share: scene ambient 0.5 times the material's 0.5.
constexpr double A = 0.25;

TEST_F(ShadingTest, WithoutLightsAHeadLightShines)
{
  Core();
  ExpectColor(Look(0, 0), Scaled(A + 1), "straight");
  ExpectColor(Look(20, 10, {std::sqrt(3.0), 0, -1}), Scaled(A + 0.5), "at 60 degrees");
  EXPECT_EQ(Look(500, 0), Back);
}

TEST_F(ShadingTest, LightsFacingAwayGiveNothing)
{
  struct {
    const char* Name;
    TVector3d Light;
    double Expected;
  } cases[] = {
      {"above", {0, 0, 100}, A + 1},
      {"below", {0, 0, -100}, A},
      // L.N = 0.0005: below 0.001.
      {"grazing", {1000, 0, 0.5}, A},
      {"at 0.002", {1000, 0, 2}, A + 0.002},
  };
  for (const auto& c : cases) {
    TDesigner3D ds;
    AddMesh(ds, Square(0, 0, 0, 400), Diffuse);
    TLightSource* l = ds.LightList()->AddLight();
    l->SetPosition(c.Light);
    l->SetBrightness(1);
    l->ShadowType = stRayTrace;
    ds.Model()->SizeChanged();
    TRayTraceCore core(&ds);
    core.AddObjects(ds.Model(), IdentityMatrix);
    core.KDTree()->Build(true, IdentityMatrix);
    TGLBackground bg(nullptr);
    core.PrepareShading(bg, nullptr, 10, 10);
    core.SetDistance(1e4);
    ExpectColor(core.TraceRay(Ray({0, 0, 300}, {0, 0, -1}, 1e4)), Scaled(c.Expected), c.Name);
  }
}

TEST_F(ShadingTest, SpotConeAndFallOff)
{
  TLightSource* l = AddLight({0, 0, 100}, lsSpot);
  l->SetDirection({0, 0, -100});
  l->SetSpotCutOff(30);
  l->SetSpotAttenuation(0.5);
  Core();
  const double cut = std::cos(30 * std::numbers::pi / 180), att = std::cos(15 * std::numbers::pi / 180);
  for (double deg : {0.0, 10.0, 14.0, 16.0, 22.5, 29.0, 31.0, 40.0}) {
    const double rad = deg * std::numbers::pi / 180, c = std::cos(rad);
    double share = 1;
    if (c < cut)
      share = 0;
    else if (c < att)
      share = 0.5 + 0.5 * std::cos((1 - (c - cut) / (att - cut)) * std::numbers::pi);
    if (share < 0.003)
      share = 0;
    const std::string name = std::to_string(deg) + " degrees";
    ExpectColor(Look(100 * std::tan(rad), 0), Scaled(A + c * share), name.c_str());
  }
}

TEST_F(ShadingTest, SoftnessIsWhatAShadowLeaves)
{
  // A blind at z = 50, seen from both sides as a closed body is, hides the floor's
  // centre from the light (traced shadows meet its lower side, the map its upper side).
  std::vector<TTri> blind = Square(0, 0, 50, 20, false);
  for (const TTri& t : Square(0, 0, 50, 20, true))
    blind.push_back(t);
  AddMesh(DS, blind, RgbColor(0, 0, 255), "blind");
  struct {
    TShadowType Type;
    double Softness;
    bool Shadows;
    double Expected;
  } cases[] = {
      {stRayTrace, 1, true, A + 1},   {stRayTrace, 0.5, true, A + 0.5}, {stRayTrace, 0, true, A},
      {stRayTrace, 0, false, A + 1},  {stShadowMap, 1, true, A + 1},    {stShadowMap, 0, true, A},
      {stShadowMap, 0.25, true, A + 0.25},
  };
  for (const auto& c : cases) {
    TLightSource* l = AddLight({0, 0, 100});
    l->ShadowType = c.Type;
    l->Softness = c.Softness;
    l->ShadowMapRadius = 1;
    DS.Model()->SizeChanged();
    auto core = std::make_unique<TRayTraceCore>(&DS);
    core->SetShadows(c.Shadows);
    core->AddObjects(DS.Model(), IdentityMatrix);
    core->KDTree()->Build(true, IdentityMatrix);
    TGLBackground bg(nullptr);
    core->PrepareShading(bg, nullptr, 10, 10);
    core->SetDistance(1e4);
    const std::string name = std::to_string(c.Type) + " softness " + std::to_string(c.Softness);
    // Looking in at a slant, below the blind.
    ExpectColor(core->TraceRay(Ray({-300, 0, 30}, {300, 0, -30}, 1e4)), Scaled(c.Expected), name.c_str());
    // Far from the blind the floor is lit.
    ExpectColor(core->TraceRay(Ray({150, 150, 300}, {0, 0, -1}, 1e4)),
                Scaled(A + 100 / std::sqrt(150.0 * 150 * 2 + 100 * 100)), name.c_str());
    l->Free();
  }
}

TEST_F(ShadingTest, ShadowMapFacesAndSizes)
{
  struct {
    int Size, Radius;
    int Face, Border;
  } cases[] = {{10, -3, 64, 1}, {63, 0, 64, 1}, {100, 4, 100, 5}, {256, -1, 256, 1}};
  for (const auto& c : cases) {
    TLightSource* l = AddLight({0, 0, 100});
    l->ShadowType = stShadowMap;
    l->ShadowMapSize = c.Size;
    l->ShadowMapRadius = c.Radius;
    TRayTraceCore& core = Core();
    TRCShadowMap* map = core.LightList()->LightList.back()->ShadowMap.get();
    ASSERT_NE(map, nullptr);
    // The model lies below the light and around it, not above it.
    ASSERT_EQ(map->Face(stsZPos), nullptr);
    TShadowTexture* face = map->Face(stsZNeg);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->Size(), c.Face);
    EXPECT_EQ(face->BorderSize(), c.Border);
    EXPECT_EQ(face->TextureSize(), c.Face + 2 * c.Border);
    // A direction on the face that was never made counts as fully lit.
    EXPECT_EQ(map->Interpolate({0, 0, 1}, 10), 1);
    // Texels are sampled on demand only.
    EXPECT_EQ(face->Texel(c.Border, c.Border), -1);
    map->Interpolate({0.1, 0.1, -1}, 50);
    int sampled = 0;
    for (int j = 0; j < face->TextureSize(); ++j)
      for (int i = 0; i < face->TextureSize(); ++i)
        sampled += face->Texel(i, j) >= 0;
    EXPECT_EQ(sampled > 0, c.Radius >= 0) << c.Size;
    l->Free();
  }
}

TEST_F(ShadingTest, MirrorFacingEmptySpaceKeepsItsColour)
{
  FFloor->GetTriList(0)->Material()->SetMirrorValue(0.8f);
  Core();
  ExpectColor(Look(0, 0), Scaled(A + 1), "nothing to reflect");
  // A red ceiling facing down: the mirror shows it (the primary ray passes its back).
  AddMesh(DS, Square(0, 0, 100, 400, false), RgbColor(255, 0, 0), "ceiling");
  Core();
  const TVector3d own = Scaled(A + 1), red(std::min(1.0, 1.25), 0, 0);
  ExpectColor(Look(0, 0), own + (red - own) * 0.8f, "the ceiling");
}

TEST_F(ShadingTest, NoRaysPastTheDepthLimit)
{
  // A half transparent pane over the floor.
  AddMesh(DS, Square(0, 0, 10, 100), RgbColor(0, 0, 200), "pane");
  DS.MtList()->Find("pane")->SetTransparentValue(0.5f);
  TRayTraceCore& core = Core();
  ASSERT_EQ(core.MaxRayDepth(), 5);
  const TVector3d pane = ColorToVector(RgbColor(0, 0, 200)) * 1.25, floor = Scaled(A + 1);
  ExpectColor(Look(0, 0, {0, 0, -1}, 4), pane + (floor - pane) * 0.5, "level 4 looks through");
  ExpectColor(Look(0, 0, {0, 0, -1}, 5), pane, "level 5 does not");
  // Seen from the first level the pane blends with the background beside the floor's edge.
  AddMesh(DS, Square(500, 0, 10, 100), RgbColor(0, 0, 200), "pane");
  Core();
  ExpectColor(Look(500, 0), pane + (ColorToVector(Back) - pane) * 0.5, "over the background");
}

TEST_F(ShadingTest, MaterialWithoutPixelsOrColourIsWhite)
{
  FFloor->GetTriList(0)->Material()->SetColorUse(false);
  Core();
  ExpectColor(Look(0, 0), {1, 1, 1}, "straight");
  ExpectColor(Look(0, 0, {std::sqrt(3.0), 0, -1}), {0.75, 0.75, 0.75}, "at 60 degrees");
}

TEST(RayTraceBackgroundTest, FillGradientAndWhite)
{
  TGLBackground src(nullptr);
  src.SetMode(bmInterpolateColor);
  src.SetColor(RgbColor(0, 0, 0));
  src.SetTopColor(RgbColor(200, 100, 50));
  TRCBackground bg(src);
  EXPECT_EQ(bg.PixelColor(3, 0, 10, 100), RgbColor(0, 0, 0));
  EXPECT_EQ(bg.PixelColor(3, 50, 10, 100), RgbColor(100, 50, 25));
  EXPECT_EQ(bg.PixelColor(3, 100, 10, 100), RgbColor(200, 100, 50));
  src.SetMode(bmFillColor);
  src.SetColor(RgbColor(1, 2, 3));
  EXPECT_EQ(TRCBackground(src).PixelColor(5, 5, 10, 10), RgbColor(1, 2, 3));
}

TEST(RayTraceMaterialTest, TextureLookupWrapsAndBlends)
{
  TMaterial src("t");
  TRCMaterial mt(&src);
  mt.RWidth = 2;
  mt.RHeight = 1;
  mt.RPixels = {0, 0, 0, 255, 255, 255};
  TVector3d c;
  mt.InterpolateTexture({0.5f, 0.5f}, c);
  EXPECT_NEAR(c.x, 0.5, 1e-6);
  mt.InterpolateTexture({0.25f, 0.5f}, c);
  EXPECT_NEAR(c.x, 0, 1e-6);
  // Beyond the edge the texture repeats.
  mt.InterpolateTexture({1.25f, 0.5f}, c);
  EXPECT_NEAR(c.x, 0, 1e-6);
  mt.InterpolateTexture({-0.25f, 0.5f}, c);
  EXPECT_NEAR(c.x, 1, 1e-6);
  TRCMtList list;
  EXPECT_EQ(list.Add(&src), list.Add(&src));
  EXPECT_EQ(list.Count(), 1);
}

}  // namespace
