// Light sources: their defaults and limits, their place in the designer's light list,
// and their stored forms with the shadow settings.
#include "geometry/Routines3D.h"
#include "kernel3d/ClassRegistry3D.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/XBS3D.h"
#include "kernel3d/Xml3D.h"
#include "kernel3d/tests/KernelTestSupport.h"
#include "persistence/Stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Creating a light under the model is enough to enter it into the designer's light list; the test
// makes no call to add it. Direction is not a unit vector but carries the length, so a DirLength
// of 100 along -Z reads as (0, 0, -100).
TEST(Light, NewLightIsAnOmniLightPointingDown)
{
  TDesigner3D ds;
  auto* light = TObject3D::CreateOwned<TLightSource>(ds.Model());
  EXPECT_EQ(light->LightStyle(), lsOmni);
  EXPECT_EQ(light->DirLength(), 100);
  EXPECT_TRUE(VectorsEqual(light->Direction(), TVector3d(0, 0, -100)));
  EXPECT_EQ(light->Color(), 0xFFFFFF);
  EXPECT_TRUE(light->Attached());
  EXPECT_TRUE(light->ShadowEnabled);
  EXPECT_EQ(light->ShadowMapSize, 256);
  EXPECT_EQ(ds.LightList()->Count(), 1);
  EXPECT_EQ(ds.LightList()->IndexOf(light), 0);
}

// The two spot setters clamp to the nearer limit: the cut-off to 0..90, so 120 becomes 90 and -3
// becomes 0, and the attenuation to 0..1.
TEST(Light, SettersLimitTheirValues)
{
  TDesigner3D ds;
  auto* light = TObject3D::CreateOwned<TLightSource>(ds.Model());
  light->SetSpotCutOff(120);
  EXPECT_EQ(light->SpotCutOff(), 90);
  light->SetSpotCutOff(-3);
  EXPECT_EQ(light->SpotCutOff(), 0);
  light->SetSpotAttenuation(-1);
  EXPECT_EQ(light->SpotAttenuation(), 0);
  light->SetSpotAttenuation(1.5);
  EXPECT_EQ(light->SpotAttenuation(), 1);
  // A style out of range is ignored, not replaced. A new light is lsOmni, so lsSpot is set first;
  // a fall back to the initial style would then show.
  light->SetLightStyle(lsSpot);
  light->SetLightStyle(7);
  EXPECT_EQ(light->LightStyle(), lsSpot);
}

TEST(Light, TargetPointSetsDirectionAndLength)
{
  TDesigner3D ds;
  auto* light = TObject3D::CreateOwned<TLightSource>(ds.Model());
  light->SetPosition({1, 2, 3});
  // The target becomes (1, 2, 3) + (0, 0, 5) = (1, 2, 8), and both the direction and its length of
  // 5 are derived from it.
  light->SetTargetPoint(light->Position() + TVector3d(0, 0, 5));
  EXPECT_NEAR(light->DirLength(), 5, 1e-12);
  EXPECT_TRUE(VectorsEqual(light->Direction(), TVector3d(0, 0, 5)));
  EXPECT_TRUE(VectorsEqual(light->TargetPoint(), TVector3d(1, 2, 8)));
  // The length follows the new vector: sqrt(9 + 0 + 16) = 5.
  light->SetDirection({3, 0, 4});
  EXPECT_NEAR(light->DirLength(), 5, 1e-12);
  EXPECT_TRUE(VectorsEqual(light->Direction(), TVector3d(3, 0, 4)));
}

TEST(Light, GlobalPositionGoesThroughTheOwner)
{
  TDesigner3D ds;
  auto* group = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
  group->SetPosition({100, 0, 0});
  auto* light = TObject3D::CreateOwned<TLightSource>(group);
  // The owner's place is taken off the global one: (100, 5, 0) - (100, 0, 0) leaves (0, 5, 0) as
  // the light's own position.
  light->SetGPosition({100, 5, 0});
  EXPECT_TRUE(VectorsEqual(light->Position(), TVector3d(0, 5, 0)));
  EXPECT_TRUE(VectorsEqual(light->GPosition(), TVector3d(100, 5, 0)));
}

TEST(LightList, AddLightOnAnEmptyModelKeepsTheDefaultDirection)
{
  TDesigner3D ds;
  // With nothing in the model there is no radius to size the direction by, so the light keeps the
  // (0, 0, -100) it was created with.
  TLightSource* light = ds.LightList()->AddLight();
  EXPECT_EQ(light->Owner(), ds.ActiveRoot());
  EXPECT_TRUE(VectorsEqual(light->Direction(), TVector3d(0, 0, -100)));
}

TEST(LightList, AddLightSitsAtTheModelCentre)
{
  TDesigner3D ds;
  MakeBox(ds.Model(), {0, 0, 0}, {20, 20, 20}, "box");
  // Centre and radius are taken before the light is added, so that the expected values describe
  // the box alone.
  const TVector3d centre = ds.Model()->GCenter();
  const double r = ds.Model()->SphereRad();
  TLightSource* light = ds.LightList()->AddLight();
  EXPECT_TRUE(VectorsEqual(light->Position(), centre));
  EXPECT_TRUE(VectorsEqual(light->Direction(), TVector3d(0, 0, 0.3 * r)));
}

TEST(LightList, ClearFreesEveryLightFromTheTree)
{
  TDesigner3D ds;
  auto* group = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
  TObject3D::CreateOwned<TLightSource>(ds.Model());
  // This light sits one level down, inside the group, and is counted like the one directly under
  // the model.
  TObject3D::CreateOwned<TLightSource>(group);
  EXPECT_EQ(ds.LightList()->Count(), 2);
  ds.LightList()->Clear();
  EXPECT_EQ(ds.LightList()->Count(), 0);
  // The one object left is the group: clearing the light list takes lights out of their owners but
  // keeps the owners.
  EXPECT_EQ(ds.Model()->Count(), 1);
  EXPECT_EQ(group->Count(), 0);
}

TEST(LightList, DeletingALightFromTheModelRemovesIt)
{
  TDesigner3D ds;
  auto* light = TObject3D::CreateOwned<TLightSource>(ds.Model());
  light->Free();
  EXPECT_EQ(ds.LightList()->Count(), 0);
  EXPECT_TRUE(ds.LightList()->EnableLighting());
}

// ---- storage ----

std::vector<std::string> NamesAfter(const TXBSNode* Node, const std::string& First)
{
  std::vector<std::string> names;
  bool on = false;
  for (int i = 0; i < Node->Count(); ++i) {
    const std::string name = Node->GetNode(i)->GetName();
    // The flag stays set once First is met, so First itself and the names after it are collected.
    // If First does not occur, the result is empty.
    on = on || name == First;
    if (on) {
      names.push_back(name);
    }
  }
  return names;
}

TEST(LightStorage, SpotLightWritesNoStyleAndShadowDefaultsOnlyWhereAsked)
{
  TDesigner3D ds;
  auto* light = TObject3D::CreateOwned<TLightSource>(ds.Model());
  light->SetLightStyle(lsSpot);
  light->SetAttached(false);
  TXBS3D doc(&ds);
  // The light writes straight into the model node, with no node of its own in between, so its
  // fields are direct children there.
  light->SaveToXBS(doc.GetModelNode());
  EXPECT_EQ(NamesAfter(doc.GetModelNode(), "Brightness"),
            (std::vector<std::string>{"Brightness", "DirLength", "SpotAttenuation", "SpotCutOff", "Distance", "Shadow"}));
  TXBSNode* shadow = doc.GetModelNode()->FindNode("Shadow");
  std::vector<std::string> keys;
  for (int i = 0; i < shadow->Count(); ++i) {
    keys.push_back(shadow->GetNode(i)->GetName());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"Enabled", "Softness", "MapSize", "MapRadius"}));

  light->SetLightStyle(lsOmni);
  // A second document keeps the nodes of the spot light out of this check. The fallback of -1
  // tells a missing Style from a stored 1.
  TXBS3D omni(&ds);
  light->SaveToXBS(omni.GetModelNode());
  EXPECT_EQ(omni.GetModelNode()->ReadInteger("Style", -1), 1);
}

TEST(LightStorage, ANodeWithoutStyleIsASpotLight)
{
  TDesigner3D ds;
  auto* light = TObject3D::CreateOwned<TLightSource>(ds.Model());
  TXBS3D doc(&ds);
  // The model node is still empty, so what the light holds afterwards comes from the loader's
  // fallbacks. They differ from a new light's values: lsOmni turns into lsSpot and the map size
  // goes from 256 to 0.
  light->LoadFromXBS(doc.GetModelNode());
  EXPECT_EQ(light->LightStyle(), lsSpot);
  // The shadow settings of a node without them read as zero and off.
  EXPECT_FALSE(light->ShadowEnabled);
  EXPECT_EQ(light->ShadowMapSize, 0);
  EXPECT_TRUE(light->Visible());
}

void Customise(TLightSource* L)
{
  L->SetName("lamp");
  L->SetPosition({10, 20, 30});
  L->SetDirection({0, 40, -30});
  L->SetBrightness(0.75);
  L->SetLightDistance(1200);
  L->SetSpotAttenuation(0.25);
  L->SetSpotCutOff(35);
  L->SetLightStyle(lsSpot);
  L->SetVisible(false);
  L->ShadowEnabled = true;
  L->Softness = 0.125;
  L->ShadowType = stRayTrace;
  L->ShadowMapSize = 1024;
  L->ShadowMapRadius = 3;
}

void ExpectSameLight(TLightSource* a, TLightSource* b)
{
  EXPECT_EQ(b->Name(), a->Name());
  EXPECT_TRUE(VectorsEqual(b->Position(), a->Position()));
  EXPECT_TRUE(VectorsEqual(b->Direction(), a->Direction()));
  // The length gets a tolerance because the XML form does not store it; there it has to come from
  // the direction.
  EXPECT_NEAR(b->DirLength(), a->DirLength(), 1e-6);
  EXPECT_EQ(b->Brightness(), a->Brightness());
  EXPECT_EQ(b->LightDistance(), a->LightDistance());
  EXPECT_EQ(b->SpotAttenuation(), a->SpotAttenuation());
  EXPECT_EQ(b->SpotCutOff(), a->SpotCutOff());
  EXPECT_EQ(b->LightStyle(), a->LightStyle());
  EXPECT_EQ(b->Visible(), a->Visible());
  EXPECT_EQ(b->Attached(), a->Attached());
  EXPECT_EQ(b->ShadowEnabled, a->ShadowEnabled);
  EXPECT_EQ(b->Softness, a->Softness);
  EXPECT_EQ(b->ShadowType, a->ShadowType);
  EXPECT_EQ(b->ShadowMapSize, a->ShadowMapSize);
  EXPECT_EQ(b->ShadowMapRadius, a->ShadowMapRadius);
}

TEST(LightStorage, RoundTripsThroughXBSWithItsShadowSettings)
{
  Register3DClasses();
  TDesigner3D ds;
  auto* light = TObject3D::CreateOwned<TLightSource>(ds.Model());
  Customise(light);
  TXBS3D doc(&ds);
  doc.SaveList(ds.Model(), doc.GetModelNode());
  TMemoryStream bytes;
  doc.SaveToStream(bytes);
  // Writing leaves the position at the end of the stream; without going back, the load would find
  // no data.
  bytes.SetPosition(0);

  TDesigner3D other;
  TXBS3D read(&other);
  read.LoadFromStream(bytes);
  read.LoadList(read.GetModelNode(), other.Model());
  // Stops the test here if no light arrived, since the next line takes light 0.
  ASSERT_EQ(other.LightList()->Count(), 1);
  ExpectSameLight(light, other.LightList()->GetLight(0));
}

TEST(LightStorage, RoundTripsThroughXmlWithItsShadowSettings)
{
  Register3DClasses();
  TDesigner3D ds;
  auto* light = TObject3D::CreateOwned<TLightSource>(ds.Model());
  Customise(light);
  TXml3D doc(&ds, "Document");
  doc.SaveList(ds.Model(), doc.GetModelNode());
  pugi::xml_node node = doc.GetModelNode().first_child();
  EXPECT_FALSE(node.child("DirLength"));
  // In pugixml a missing child is an empty node whose own children are empty too, so the chain
  // simply yields false if Direction is absent.
  EXPECT_TRUE(node.child("Direction").child("y"));

  TDesigner3D other;
  TXml3D read(&other);
  // Copies the whole tree into the second document, so the load works from the stored nodes and
  // not from the first designer's objects.
  read.Doc().reset(doc.Doc());
  read.LoadList(read.GetModelNode(), other.Model());
  ASSERT_EQ(other.LightList()->Count(), 1);
  ExpectSameLight(light, other.LightList()->GetLight(0));
}

TEST(LightStorage, LoadedLimitsAreTakenAsStored)
{
  TDesigner3D ds;
  auto* light = TObject3D::CreateOwned<TLightSource>(ds.Model());
  TXBS3D doc(&ds);
  // Both values lie beyond what the setters let through (90 and 1). The loader must not clamp
  // them, or a light would change just by being loaded.
  doc.GetModelNode()->WriteFloat("SpotCutOff", 135);
  doc.GetModelNode()->WriteFloat("SpotAttenuation", 2);
  light->LoadFromXBS(doc.GetModelNode());
  EXPECT_EQ(light->SpotCutOff(), 135);
  EXPECT_EQ(light->SpotAttenuation(), 2);
}

}  // namespace
