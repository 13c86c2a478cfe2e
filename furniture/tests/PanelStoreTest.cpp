// The stored forms of a furniture panel, its bands, facings and cuts: the keys written
// and left out, defaults on reading, the format-version rule of the texture direction,
// and XBS and XML round trips with every field of each form.
#include "furniture/FurnPanel.h"
#include "furniture/RegisterFurnitureClasses.h"

#include "kernel3d/ClassRegistry3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/Model3D.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Returns the names of the direct children in stored order, repeats included and without
// descending further. Comparing the result with a whole list therefore checks order, missing keys
// and extra keys at once.
std::vector<std::string> ChildNames(const TXBSNode& Node)
{
  std::vector<std::string> names;
  for (int i = 0; i < Node.Count(); ++i) {
    names.push_back(Node.GetNode(i)->GetName());
  }
  return names;
}

// The XML counterpart walks the sibling chain; next_sibling() past the last child gives a null
// handle, which ends the loop. A node without children yields an empty vector.
std::vector<std::string> ChildNames(const pugi::xml_node& Node)
{
  std::vector<std::string> names;
  for (pugi::xml_node c = Node.first_child(); c; c = c.next_sibling()) {
    names.emplace_back(c.name());
  }
  return names;
}

// Each test gets a fresh fixture, so DS and its model start empty every time. FullPanel() supplies
// the source of a round trip, NewPanel() the target, and ExpectEqualPanels() compares the two.
class PanelStore : public testing::Test {
protected:
  // The panel is created with DS's model as its owner. Tests use the raw pointer and do not delete
  // it.
  TFurnPanel* NewPanel() { return TObject3D::CreateOwned<TFurnPanel>(DS.Model()); }

  // A panel with every stored field away from its default.
  TFurnPanel* FullPanel()
  {
    TFurnPanel* p = NewPanel();
    p->SetMaterialName("Oak");
    p->SetThickness(18);
    p->SetTextureOrientation(ftoCustom);
    p->SetTextureAngle(0.25);
    p->SetKind(fpkTable);
    p->SetFrontFace(fpfBack);
    p->MakeRectangleContour(600, 400);
    T2DElemList bend;
    // The bend line stands at x = 300, the middle of the 600 wide outline, and crosses its full
    // height of 400.
    bend.AddLine(300, 0, 300, 400);
    p->SetBentContour(&bend);
    p->SetInterlayerThickness(0.2);
    p->SetBentDirection(fpfBack);
    // This must follow SetBentContour(): switching the bend on for a panel without a bend line
    // throws E3DError.
    p->SetBent(true);
    TFurnButt* b = p->Butts().Add();
    b->ElemIndex = 2;
    b->Thickness = 2;
    b->Width = 22;
    b->Material = "ABS";
    b->Sign = "E1";
    b->ButtType = fbtSheet;
    b->Overhung = 0.5;
    b->Allowance = 1;
    b->CutIndex = 3;
    b->ClipPanel = true;
    // The list is allocated here and handed to the band through SetProfile(); nothing in the tests
    // deletes it afterwards.
    auto* profile = new T2DElemList;
    // The profile is 3 across, from -3 to 0, while the band's Thickness is 2, so the two values
    // cannot be mistaken for each other.
    profile->AddRectangle(-3, 0, 0, 16);
    b->SetProfile(profile);
    // With a profile present, false is the value that has to be stored. A band with a profile and
    // FrontFace true writes no "Front" key, and the key order test expects one.
    b->FrontFace = false;
    // Gives the band a cut of its own, which is stored under "FurnCut"; a new band writes no such
    // key.
    b->GetCut()->Contour().AddRectangle(-1, 4, 0, 8);
    TFurnPlastic* f = p->Plastics().Add();
    f->Material = "HPL";
    f->Thickness = 0.8;
    f->MaterialWidth = 1200;
    f->Side = fpfBack;
    f->TextureOrientation = ftoVertical;
    TFurnCut* c = p->Cuts().Add();
    c->Name = "Groove";
    c->Sign = "G";
    c->Material = "Board";
    c->CutMode = fcmAdd;
    c->CutType = fctPlankEnd;
    c->IndexOfPanelElem = 1;
    c->Thickness = 4;
    c->Contour().AddRectangle(-2, 12, 2, 20);
    c->Trajectory().AddLine(10, 200, 590, 200);
    c->Data = TVariant(std::string("free"));
    return p;
  }

  // Compares field by field. EXPECT lines let the comparison go on, while a failed ASSERT leaves
  // only this helper and not the calling test. With Xml set, the fields that the XML form does not
  // carry are passed over. Outlines, profiles and trajectories are compared by element count.
  static void ExpectEqualPanels(TFurnPanel& a, TFurnPanel& b, bool Xml)
  {
    EXPECT_DOUBLE_EQ(a.Thickness(), b.Thickness());
    EXPECT_EQ(a.TextureOrientation(), b.TextureOrientation());
    EXPECT_EQ(a.Contour().Count(), b.Contour().Count());
    EXPECT_TRUE(a.IsContourRectangle() == b.IsContourRectangle());
    EXPECT_EQ(a.Bent(), b.Bent());
    // Both pointers are reduced to "present or not", since two panels hold different list objects
    // and their addresses would differ.
    ASSERT_EQ(a.BentContour() != nullptr, b.BentContour() != nullptr);
    EXPECT_DOUBLE_EQ(a.InterlayerThickness(), b.InterlayerThickness());
    EXPECT_EQ(a.BentDirection(), b.BentDirection());
    // FullPanel() sets the kind to fpkTable and the front face to fpfBack, but a panel read from
    // XML has fpkNone and fpfDefault, so these comparisons would fail there.
    if (!Xml) {
      EXPECT_DOUBLE_EQ(a.GetTextureAngle(), b.GetTextureAngle());
      EXPECT_EQ(a.Kind(), b.Kind());
      EXPECT_EQ(a.FrontFace(), b.FrontFace());
    }
    // The counts must match before the loop, which uses the index of one list in the other; an
    // index past the end throws EListError.
    ASSERT_EQ(a.Butts().Count(), b.Butts().Count());
    for (int i = 0; i < a.Butts().Count(); ++i) {
      const TFurnButt& x = *a.Butts().Butts(i);
      const TFurnButt& y = *b.Butts().Butts(i);
      EXPECT_EQ(x.ElemIndex, y.ElemIndex);
      EXPECT_DOUBLE_EQ(x.Thickness, y.Thickness);
      EXPECT_DOUBLE_EQ(x.Width, y.Width);
      EXPECT_EQ(x.Material, y.Material);
      EXPECT_EQ(x.Sign, y.Sign);
      EXPECT_EQ(x.ButtType, y.ButtType);
      EXPECT_DOUBLE_EQ(x.Overhung, y.Overhung);
      EXPECT_DOUBLE_EQ(x.Allowance, y.Allowance);
      EXPECT_EQ(x.CutIndex, y.CutIndex);
      EXPECT_EQ(x.ClipPanel, y.ClipPanel);
      EXPECT_EQ(x.FrontFace, y.FrontFace);
      ASSERT_EQ(x.Profile() != nullptr, y.Profile() != nullptr);
      if (x.Profile()) {
        EXPECT_EQ(x.Profile()->Count(), y.Profile()->Count());
      }
      // Checks that both bands have a cut of their own or both have none, not what the cut holds.
      EXPECT_EQ(x.CutAssigned(), y.CutAssigned());
    }
    ASSERT_EQ(a.Plastics().Count(), b.Plastics().Count());
    for (int i = 0; i < a.Plastics().Count(); ++i) {
      const TFurnPlastic& x = *a.Plastics().Plastics(i);
      const TFurnPlastic& y = *b.Plastics().Plastics(i);
      EXPECT_EQ(x.Material, y.Material);
      EXPECT_DOUBLE_EQ(x.Thickness, y.Thickness);
      EXPECT_DOUBLE_EQ(x.MaterialWidth, y.MaterialWidth);
      EXPECT_EQ(x.Side, y.Side);
      EXPECT_EQ(x.TextureOrientation, y.TextureOrientation);
    }
    ASSERT_EQ(a.Cuts().Count(), b.Cuts().Count());
    for (int i = 0; i < a.Cuts().Count(); ++i) {
      const TFurnCut& x = *a.Cuts().Cuts(i);
      const TFurnCut& y = *b.Cuts().Cuts(i);
      EXPECT_EQ(x.Name, y.Name);
      EXPECT_EQ(x.Sign, y.Sign);
      EXPECT_EQ(x.Material, y.Material);
      EXPECT_EQ(x.CutMode, y.CutMode);
      EXPECT_EQ(x.CutType, y.CutType);
      EXPECT_EQ(x.IndexOfPanelElem, y.IndexOfPanelElem);
      EXPECT_DOUBLE_EQ(x.Thickness, y.Thickness);
      EXPECT_EQ(x.Contour().Count(), y.Contour().Count());
      EXPECT_EQ(x.Trajectory().Count(), y.Trajectory().Count());
      if (!Xml) {
        EXPECT_EQ(x.Data.AsString(), y.Data.AsString());
      }
    }
  }

  TDesigner3D DS;
};

// A fresh panel has thickness 1, but a missing "Thick" reads as 16. The key must therefore be
// written even for an untouched panel, or 1 would come back as 16.
TEST_F(PanelStore, NewPanelWritesThicknessAndContourOnly)
{
  TFurnPanel* p = NewPanel();
  TXBSDoc doc;
  doc.SetVersion(13);
  p->SaveToXBS(&doc);
  EXPECT_DOUBLE_EQ(doc.ReadFloat("Thick", 0), 1.0);
  // Appending the key to the message shows which turn of the loop failed.
  for (const char* key : {"TexDir", "TexAngle", "Kind", "FrontFace", "Bent", "BentContour", "Butts", "Plastics", "Cuts"}) {
    EXPECT_EQ(doc.FindNode(key), nullptr) << key;
  }
  EXPECT_NE(doc.FindNode("Contour"), nullptr);
  TFurnPanel* q = NewPanel();
  q->LoadFromXBS(&doc);
  ExpectEqualPanels(*p, *q, false);
  EXPECT_EQ(q->FrontFace(), fpfDefault);
}

TEST_F(PanelStore, MissingThicknessReadsAsSixteen)
{
  TXBSDoc doc;
  TFurnPanel* p = NewPanel();
  p->LoadFromXBS(&doc);
  EXPECT_DOUBLE_EQ(p->Thickness(), 16);
  pugi::xml_document xml;
  pugi::xml_node node = xml.append_child("Panel");
  // The first load already left 16 here. Moving the thickness to 3 makes sure that the 16 checked
  // below comes from the XML read.
  p->SetThickness(3);
  p->LoadFromXml(node);
  EXPECT_DOUBLE_EQ(p->Thickness(), 16);
}

// Stored is the number expected under "TexDir" when a panel with a custom direction is saved at
// format Version.
struct TexDirCase {
  int Version;
  int Stored;
};

// PanelStore already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PanelTexDir : public PanelStore, public testing::WithParamInterface<TexDirCase> {};

TEST_P(PanelTexDir, CustomDirectionNeedsFormatThirteen)
{
  TFurnPanel* p = NewPanel();
  p->SetTextureOrientation(ftoCustom);
  p->SetTextureAngle(0.5);
  TXBSDoc doc;
  doc.SetVersion(GetParam().Version);
  p->SaveToXBS(&doc);
  // The fallback is 0, so the version 12 case accepts a missing key as well as a stored 0.
  EXPECT_EQ(doc.ReadInteger("TexDir", 0), GetParam().Stored);
  // The angle is written at both versions; only the direction depends on the format.
  EXPECT_DOUBLE_EQ(doc.ReadFloat("TexAngle", 0), 0.5);
}

// The two cases sit on either side of the limit: at 12 the custom direction reads back as 0, at 13
// it is stored as 3.
INSTANTIATE_TEST_SUITE_P(Versions, PanelTexDir, testing::Values(TexDirCase{12, 0}, TexDirCase{13, 3}));

TEST_F(PanelStore, KeyOrderOfTheBinaryForm)
{
  TFurnPanel* p = FullPanel();
  TXBSDoc doc;
  doc.SetVersion(13);
  p->SaveToXBS(&doc);
  // Order matters here, not just presence. "Bent" stands well before "BentContour", so the flag
  // precedes the line it depends on. The comparison runs to the last key, so anything written
  // after "Cuts" fails too.
  const std::vector<std::string> expected{"Mat",         "Thick", "TexDir",         "TexAngle",      "Bent",
                                          "Kind",        "FrontFace", "Contour",    "BentContour",   "InterlayerThickness",
                                          "BentDirection", "Butts", "Plastics",     "Cuts"};
  std::vector<std::string> names = ChildNames(doc);
  // The object's own keys come first; the panel's start at the material.
  auto first = std::find(names.begin(), names.end(), "Mat");
  ASSERT_NE(first, names.end());
  EXPECT_EQ(std::vector<std::string>(first, names.end()), expected);
  EXPECT_EQ(ChildNames(*doc.FindNode("Butts")), std::vector<std::string>{"Butt"});
  EXPECT_EQ(ChildNames(*doc.FindNode("Plastics")), std::vector<std::string>{"Plastic"});
  EXPECT_EQ(ChildNames(*doc.FindNode("Cuts")), std::vector<std::string>{"Cut"});
  // The extra parentheses keep the commas of the braced list from being taken as macro argument
  // separators; the one-name lists above need none.
  EXPECT_EQ(ChildNames(*doc.FindNode("Butts")->GetNode(0)),
            (std::vector<std::string>{"Mat", "Thick", "Width", "Elem", "Sign", "Type", "Overhung", "Allowance", "Cut",
                                      "Clip", "Profile", "Front", "FurnCut"}));
  // A cut spells out "Material" and "Thickness" where panels and bands use "Mat" and "Thick", so
  // the key names are not interchangeable between the forms.
  EXPECT_EQ(ChildNames(*doc.FindNode("Cuts")->GetNode(0)),
            (std::vector<std::string>{"Name", "Sign", "Material", "Mode", "Type", "Elem", "Thickness", "Contour",
                                      "Trajectory", "Data"}));
}

TEST_F(PanelStore, BinaryRoundTripKeepsEveryField)
{
  TFurnPanel* p = FullPanel();
  TXBSDoc doc;
  doc.SetVersion(13);
  p->SaveToXBS(&doc);
  // The target starts at defaults and FullPanel() moved the fields away from them, so a match can
  // come only from the document.
  TFurnPanel* q = NewPanel();
  q->LoadFromXBS(&doc);
  ExpectEqualPanels(*p, *q, false);
  // Fixed values are checked as well, because comparing two panels would also pass if both had
  // lost the setting.
  EXPECT_EQ(q->TextureOrientation(), ftoCustom);
  EXPECT_EQ(q->Bent(), true);
}

TEST_F(PanelStore, XmlRoundTripKeepsEveryFieldOfItsForm)
{
  TFurnPanel* p = FullPanel();
  pugi::xml_document xml;
  // The node is only a handle into xml, which has to stay alive through both the save and the
  // load.
  pugi::xml_node node = xml.append_child("Panel");
  p->SaveToXml(node);
  std::vector<std::string> names = ChildNames(node);
  // Only presence is checked for XML, not the order of the keys.
  for (const char* key : {"Thick", "TexDir", "Contour", "BentContour", "InterlayerThickness", "BentDirection", "Bent",
                          "Butts", "Plastics", "Cuts"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), key), names.end()) << key;
  }
  // Kept out of the XML form.
  for (const char* key : {"TexAngle", "FrontFace", "Kind"}) {
    EXPECT_EQ(std::find(names.begin(), names.end(), key), names.end()) << key;
  }
  TFurnPanel* q = NewPanel();
  q->LoadFromXml(node);
  ExpectEqualPanels(*p, *q, true);
  // The source had fpkTable and fpfBack, so the defaults here show that neither value travelled
  // through XML.
  EXPECT_EQ(q->Kind(), fpkNone);
  EXPECT_EQ(q->FrontFace(), fpfDefault);
}

// A bend needs a bend line. The document holds the flag alone, so loading throws, and the setter
// enforces the same rule on the same panel.
TEST_F(PanelStore, BentWithoutBendLineFails)
{
  TXBSDoc doc;
  doc.WriteBool("Bent", true);
  TFurnPanel* p = NewPanel();
  EXPECT_THROW(p->LoadFromXBS(&doc), E3DError);
  EXPECT_THROW(p->SetBent(true), E3DError);
}

// Both keys are stored and disagree: "IsDoor" wins over the table kind in "Kind".
TEST_F(PanelStore, IsDoorReadsAsDoorKind)
{
  TXBSDoc doc;
  doc.WriteBool("IsDoor", true);
  doc.WriteInteger("Kind", fpkTable);
  TFurnPanel* p = NewPanel();
  p->LoadFromXBS(&doc);
  EXPECT_EQ(p->Kind(), fpkDoor);
}

// The XBS form of an untouched band keeps three keys, and the others fall back on reading: -1 for
// width, element and cut index. The XML form of the same band has no children at all.
TEST(ButtStore, NewBandWritesThreeValues)
{
  TFurnButt b(nullptr);
  TXBSDoc doc;
  b.SaveToXBS(&doc);
  EXPECT_EQ(ChildNames(doc), (std::vector<std::string>{"Thick", "Overhung", "Allowance"}));
  TFurnButt r(nullptr);
  r.LoadFromXBS(&doc);
  EXPECT_DOUBLE_EQ(r.Width, -1);
  EXPECT_EQ(r.ElemIndex, -1);
  EXPECT_EQ(r.CutIndex, -1);
  // Without a profile a missing "Front" reads as false; with a profile the same gap reads as true,
  // as the next test shows.
  EXPECT_FALSE(r.FrontFace);
  pugi::xml_document xml;
  pugi::xml_node node = xml.append_child("Butt");
  b.SaveToXml(node);
  EXPECT_EQ(node.first_child(), pugi::xml_node());
}

// Leaving "Front" out stands for true once "Profile" is there, so the reader must take the profile
// into account when it picks the default.
TEST(ButtStore, ProfileWithFrontFaceWritesNoFront)
{
  TFurnButt b(nullptr);
  auto* profile = new T2DElemList;
  profile->AddRectangle(-2, 0, 0, 16);
  b.SetProfile(profile);
  b.FrontFace = true;
  TXBSDoc doc;
  b.SaveToXBS(&doc);
  EXPECT_NE(doc.FindNode("Profile"), nullptr);
  EXPECT_EQ(doc.FindNode("Front"), nullptr);
  TFurnButt r(nullptr);
  r.LoadFromXBS(&doc);
  ASSERT_NE(r.Profile(), nullptr);
  EXPECT_TRUE(r.FrontFace);
  // The thickness comes from the profile's extent in x: from -2 to 0 gives 2.
  EXPECT_DOUBLE_EQ(r.CalcProfileThickness(), 2);
}

// Zero is the value left out, so -1 has to be written; otherwise it would come back as 0. This
// differs from a band, whose missing element index reads as -1.
TEST(CutStore, ElementIndexDefaultIsZero)
{
  for (int elem : {0, -1, 5}) {
    TFurnCut c(nullptr);
    c.IndexOfPanelElem = elem;
    TXBSDoc doc;
    c.SaveToXBS(&doc);
    EXPECT_EQ(doc.FindNode("Elem") != nullptr, elem != 0);
    TFurnCut r(nullptr);
    r.LoadFromXBS(&doc);
    EXPECT_EQ(r.IndexOfPanelElem, elem);
  }
}

TEST(PlasticStore, HorizontalAngleAndCopyWithoutCustomAngle)
{
  TFurnPlasticList list(nullptr);
  TFurnPlastic* f = list.Add();
  f->TextureOrientation = ftoHorizontal;
  TXBSDoc doc;
  f->SaveToXBS(&doc);
  // An exact comparison with pi/2 rounded to single precision. The double value 1.5707963267948966
  // would not pass.
  EXPECT_EQ(doc.ReadFloat("TexAngle", 0), 1.5707963705062866);
  TFurnPlastic* g = list.Add();
  g->TextureOrientation = ftoCustom;
  g->SetTextureAngle(0.3);
  TFurnPlasticList copy(nullptr);
  copy.Assign(list);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Plastics(0)->TextureOrientation, ftoHorizontal);
  // Assign() carries the custom orientation over but not its angle: the source has 0.3 and the
  // copy reports 0.
  EXPECT_DOUBLE_EQ(copy.Plastics(1)->TextureAngle(), 0);
}

// Two numbers and two names lead to the same class, while the reverse lookup has one answer each.
// Data tagged 20002 or "SW" can thus be read, but is written as 4002 or "Panel".
TEST(PanelRegistry, PanelRowsReadBothTagsAndWriteTheFirst)
{
  RegisterFurnitureClasses();
  T3DRegisteredClasses& r = Registered3DClasses();
  EXPECT_EQ(r.Get3DClass(4002), &TFurnPanel::ClassInfo);
  EXPECT_EQ(r.Get3DClass(20002), &TFurnPanel::ClassInfo);
  EXPECT_EQ(r.Get3DClass("Panel"), &TFurnPanel::ClassInfo);
  EXPECT_EQ(r.Get3DClass("SW"), &TFurnPanel::ClassInfo);
  EXPECT_EQ(r.GetStreamID(&TFurnPanel::ClassInfo), 4002);
  EXPECT_EQ(r.GetXmlName(&TFurnPanel::ClassInfo), "Panel");
}

} // namespace
