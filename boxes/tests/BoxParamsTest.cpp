// Drawer-type records: the stored form of the base record, its rail list, hole lists
// and fastener set, loading of older or damaged nodes, copies and equality.
#include "boxes/BoxParams.h"

#include "furniture/ParamFastener.h"
#include "furniture/ParamFastenerKinds.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A kind with one value of its own, to see the kind's values stored first.
class TTestBox : public TBoxParamsCustom {
  KD_PERSISTENT(TTestBox, TBoxParamsCustom);

public:
  // This entry ties the key to the member. Saving, loading and comparing a TTestBox reach Depth
  // through the class's property table, so a new field needs its own entry to be stored.
  static void DescribeProperties(TPropertyTableBuilder<TTestBox>& t) { t.Float("Depth", &TTestBox::Depth); }
  double Depth = 0;
};

// Keeps repeated names and their order, so a list's entries show up one by one, as with the three
// BoxWidth children below.
std::vector<std::string> ChildNames(const TXBSNode* Node)
{
  std::vector<std::string> names;
  for (int i = 0; i < Node->Count(); ++i)
    names.push_back(Node->GetNode(i)->GetName());
  return names;
}

// Returns the hole as a pointer to the base type, ready to be moved into SetFast or a fitting
// setter, which then owns it. The fixed name gives the round trip a text value to check.
std::unique_ptr<TParamFastener> BlindHole(double X, double Y, double D, double H)
{
  auto hole = std::make_unique<TBlindHoleFastener>();
  hole->x = X;
  hole->y = Y;
  hole->d = D;
  hole->h = H;
  hole->SetName("Отверстие");
  return hole;
}

// A drawer type far from its defaults.
void Fill(TTestBox& Box)
{
  // Defaults go in first and the lines below override some of them; OffsetBottomFast, for one,
  // keeps its default 16. SetDefaults adds no rail, so a new box ends up with exactly the three
  // added here.
  Box.SetDefaults();
  Box.Name = "Ящик с доводчиком";
  Box.PictureFile = "/картинки/ящик.png";
  Box.OffsetTop = 20;
  Box.OffsetFastSideBottom = 33.5;
  Box.OffsetFastHole2 = 12;
  Box.KorpPlus = 3;
  Box.Depth = 450;
  TBoxWidthList& list = Box.BoxWidthList();
  // Sizes are derived from the width so that no two rails are alike. For 500 the box holes are 32
  // and 436, the niche holes 37, 69 and 470, and the end hole sits at x = 250.
  for (double w : {300.0, 400.0, 500.0}) {
    TBoxGuideRail& r = list.AddNew();
    r.Width = w;
    r.HolesBox().Sizes = {32, w - 64};
    r.HolesNiche().Sizes = {37, 69, w - 30};
    r.Material().MaterialName = "Сталь оцинкованная";
    r.Material().Thickness = 12.5;
    r.Parts = {"Направляющая левая", "Направляющая правая", "Заглушка"};
    r.HolesSidePlast().AddNew().SetFast(BlindHole(10, 20, 8, 12));
    r.HolesSideTorec().AddNew().SetFast(BlindHole(w / 2, 8, 5, 30));
  }
  // Set once the rails exist, so that index 1 finds the 400 rail and CurrentWidth follows it.
  list.SetActiveIndex(1);
  list.SizesSideHolesTorecFromFacade = false;
  Box.Fasts().SetSides(BlindHole(1, 2, 3, 4));
  Box.Fasts().SetGuideRailsBox(std::make_unique<TShelfPinFastener>());
}

TEST(BoxParams, NonDefaultRecordSurvivesSaveAndLoad)
{
  TTestBox box;
  Fill(box);
  TXBSDoc doc;
  box.SaveTo(&doc);

  TTestBox back;
  back.LoadFrom(&doc);
  EXPECT_TRUE(TBoxParamsCustom::BoxesEqual(box, back));
  EXPECT_EQ(back.Name, "Ящик с доводчиком");
  EXPECT_EQ(back.Depth, 450);
  ASSERT_EQ(back.BoxWidthList().Count(), 3);
  EXPECT_EQ(back.BoxWidthList().ActiveIndex(), 1);
  EXPECT_EQ(back.BoxWidthList().CurrentWidth, 400);
  EXPECT_FALSE(back.BoxWidthList().SizesSideHolesTorecFromFacade);
  const TBoxGuideRail& r = back.BoxWidthList().Items(2);
  EXPECT_EQ(r.HolesNiche().Sizes, (std::vector<double>{37, 69, 470}));
  EXPECT_EQ(r.Parts, (std::vector<std::string>{"Направляющая левая", "Направляющая правая", "Заглушка"}));
  EXPECT_EQ(r.Material().Thickness, 12.5);
  ASSERT_EQ(r.HolesSideTorec().Count(), 1);
  EXPECT_EQ(r.HolesSideTorec().Items(0).Hole()->x, 250);
  // Compares addresses: a loaded hole must point to the list that holds it now, not just carry
  // equal values.
  EXPECT_EQ(r.HolesSideTorec().Items(0).Owner(), &r.HolesSideTorec());
  ASSERT_NE(back.Fasts().Sides(), nullptr);
  EXPECT_EQ(back.Fasts().Sides()->Name(), "Отверстие");
  // The setter and getter deal in the base type, so only the cast shows that the kind of fitting
  // was restored as well.
  EXPECT_NE(dynamic_cast<TShelfPinFastener*>(back.Fasts().GuideRailsBox()), nullptr);
  EXPECT_EQ(back.Fasts().Facade(), nullptr);

  // The copy is made without naming the kind, yet must be a TTestBox again, or Depth would be
  // lost.
  auto copy = box.MakeCopy();
  EXPECT_NE(dynamic_cast<TTestBox*>(copy.get()), nullptr);
  EXPECT_TRUE(TBoxParamsCustom::BoxesEqual(box, *copy));
  // Changing one nested number in the copy must break equality. If the two records shared their
  // rails, both would change together and still compare equal.
  copy->BoxWidthList().Items(0).HolesBox().Sizes[1] += 1;
  EXPECT_FALSE(TBoxParamsCustom::BoxesEqual(box, *copy));
}

TEST(BoxParams, StoredKeysInOrder)
{
  TTestBox box;
  Fill(box);
  TXBSDoc doc;
  box.SaveTo(&doc);
  // Of the fittings only the two that were set leave a key. The kind's own Depth comes before the
  // keys of the base record.
  EXPECT_EQ(ChildNames(&doc), (std::vector<std::string>{"Depth", "Name", "PictureFile", "OffsetTop", "OffsetBottomFast",
                                                        "OffsetFastSideBottom", "OffsetFastHole2", "KorpPlus",
                                                        "BoxWidthList", "Validate", "FastSides",
                                                        "FastGuideRailsBox"}));
  EXPECT_TRUE(doc.ReadBool("Validate"));
  TXBSNode* list = doc.FindNode("BoxWidthList");
  // ActiveIndex is written because it is 1, and the flag because it is false. At 0 and true they
  // are left out, as the test of omitted keys shows.
  EXPECT_EQ(ChildNames(list), (std::vector<std::string>{"ActiveIndex", "BoxWidth", "BoxWidth", "BoxWidth",
                                                        "SizesSideHolesTorecFromFacade", "CurrentWidth"}));
  // Child 0 is ActiveIndex, so the first rail is child 1.
  TXBSNode* rail = list->GetNode(1);
  EXPECT_EQ(ChildNames(rail), (std::vector<std::string>{"Width", "HolesBox", "HolesNiche", "Material", "HolesSidePlast",
                                                        "HolesSideTorec", "Parts"}));
  // The list of parts is stored as one string, where names containing spaces are quoted and the
  // single word is not.
  EXPECT_EQ(rail->ReadString("Parts"), "\"Направляющая левая\",\"Направляющая правая\",Заглушка");
  EXPECT_EQ(ChildNames(rail->FindNode("HolesNiche")), (std::vector<std::string>{"ItemsCount", "Params"}));
  EXPECT_EQ(ChildNames(rail->FindNode("HolesNiche")->FindNode("Params")),
            (std::vector<std::string>{"Value1", "Value2", "Value3"}));
  EXPECT_EQ(ChildNames(rail->FindNode("HolesSidePlast")), (std::vector<std::string>{"BoxPanelHole"}));
  EXPECT_EQ(ChildNames(rail->FindNode("HolesSidePlast")->GetNode(0)), (std::vector<std::string>{"Fast"}));
}

TEST(BoxParams, DefaultsAndOmittedKeys)
{
  TTestBox box;
  EXPECT_EQ(box.Name, "");
  EXPECT_EQ(box.BoxWidthList().Count(), 0);
  box.SetDefaults();
  EXPECT_EQ(box.Name, "Новый ящик");
  EXPECT_EQ(box.OffsetTop, 16);
  EXPECT_EQ(box.OffsetBottomFast, 16);
  EXPECT_EQ(box.BoxWidthList().Count(), 0);

  TXBSDoc empty;
  TTestBox loaded;
  loaded.KorpPlus = 9;
  loaded.LoadFrom(&empty);
  EXPECT_EQ(loaded.Name, "Новый ящик");
  // Loading differs from SetDefaults here: a document without a rail list yields one rail of 350,
  // while SetDefaults alone leaves the list empty.
  ASSERT_EQ(loaded.BoxWidthList().Count(), 1);
  EXPECT_EQ(loaded.BoxWidthList().Items(0).Width, 350);
  EXPECT_EQ(loaded.BoxWidthList().CurrentWidth, 350);
  EXPECT_TRUE(loaded.BoxWidthList().BoxSizesFromFacade);

  TXBSDoc doc;
  loaded.SaveTo(&doc);
  TXBSNode* list = doc.FindNode("BoxWidthList");
  EXPECT_EQ(ChildNames(list), (std::vector<std::string>{"BoxWidth", "CurrentWidth"}));
  // This rail has no Parts key, although its hole lists are written.
  EXPECT_EQ(ChildNames(list->GetNode(0)),
            (std::vector<std::string>{"Width", "HolesBox", "HolesNiche", "Material", "HolesSidePlast", "HolesSideTorec"}));
  EXPECT_EQ(ChildNames(&doc).back(), "Validate");
}

TEST(BoxWidthList, ActiveIndexIsClamped)
{
  TBoxWidthList list;
  // An empty list also reads as index 0, so a caller has to check Count before using the index to
  // fetch a rail.
  EXPECT_EQ(list.ActiveIndex(), 0);
  for (double w : {250.0, 300.0, 450.0})
    list.AddNew().Width = w;
  struct TCase {
    int Set, Read;
    double Width;
  };
  // With three rails, 7 is read back as 2 and -1 as 0. CurrentWidth follows the clamped index,
  // giving 450 and 250.
  for (const TCase c : {TCase{7, 2, 450}, TCase{-1, 0, 250}, TCase{1, 1, 300}}) {
    list.SetActiveIndex(c.Set);
    EXPECT_EQ(list.ActiveIndex(), c.Read) << c.Set;
    EXPECT_EQ(list.CurrentWidth, c.Width) << c.Set;
  }
  // 300, at index 1, is the longest rail within 420. A depth of 100 is shorter than all the rails,
  // and the index then stays where it was.
  list.AutoDepth(420);
  EXPECT_EQ(list.ActiveIndex(), 1);
  list.AutoDepth(100);
  EXPECT_EQ(list.ActiveIndex(), 1);
  // A depth 0.0004 off still selects the 450 rail, but 251 is too far from 250 to match, so the
  // selection does not move.
  list.SetActiveItemByDepth(450.0004);
  EXPECT_EQ(list.ActiveIndex(), 2);
  list.SetActiveItemByDepth(251);
  EXPECT_EQ(list.ActiveIndex(), 2);
}

TEST(BoxWidthList, StoredCurrentWidthIsKeptUnlessZero)
{
  for (double stored : {0.0, 123.0}) {
    TXBSDoc doc;
    doc.WriteInteger("ActiveIndex", 1);
    doc.NodeNew("BoxWidth")->WriteFloat("Width", 300);
    // A foreign node between the rails must be neither counted nor allowed to shift the index:
    // rail 1 is the 500 one.
    doc.NodeNew("Other")->WriteFloat("Width", 999);
    doc.NodeNew("BoxWidth")->WriteFloat("Width", 500);
    doc.WriteFloat("CurrentWidth", stored);
    TBoxWidthList list;
    list.LoadFrom(&doc);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.ActiveIndex(), 1);
    // Zero counts as not stored and is replaced by the active rail's width. 123 is kept even
    // though no rail has that width.
    EXPECT_EQ(list.CurrentWidth, stored == 0 ? 500 : 123);
  }
}

TEST(BoxGuideRail, AssignWithoutMatKeepsLengthMaterialAndSideHoles)
{
  TTestBox box;
  Fill(box);
  TBoxGuideRail& src = box.BoxWidthList().Items(2);
  TBoxGuideRail dest;
  // Width and material name are set to values the source does not have, so an unwanted copy would
  // show. The source also has one hole in each side list, yet both lists here stay empty.
  dest.Width = 111;
  dest.Material().MaterialName = "Свой";
  dest.AssignWithoutMat(src);
  EXPECT_EQ(dest.Width, 111);
  EXPECT_EQ(dest.Material().MaterialName, "Свой");
  EXPECT_EQ(dest.HolesSidePlast().Count(), 0);
  EXPECT_EQ(dest.HolesSideTorec().Count(), 0);
  EXPECT_EQ(dest.HolesNiche().Sizes, src.HolesNiche().Sizes);
  EXPECT_EQ(dest.HolesBox().Sizes, src.HolesBox().Sizes);
  EXPECT_EQ(dest.Parts, src.Parts);
}

TEST(BoxGuideRailHoleList, SizesAreReadFromParamsWhateverTheirNames)
{
  TXBSDoc doc;
  // The stored count is not relied on: the sizes come from the two children of Params, so a huge
  // number here neither allocates nor adds anything.
  doc.WriteInteger("ItemsCount", 2000000000);
  TXBSNode* params = doc.NodeNew("Params");
  params->WriteFloat("A", 700);
  // Zero is a size like the others and is kept, and the 9 in the key does not affect its position.
  params->WriteFloat("Value9", 0);
  TBoxGuideRailHoleList list;
  list.LoadFrom(&doc);
  EXPECT_EQ(list.Sizes, (std::vector<double>{700, 0}));
  EXPECT_EQ(list.ItemsCount(), 2);
}

TEST(BoxPanelHole, UnknownFittingsAndWrongKinds)
{
  TXBSDoc doc;
  // Class 9999 matches no fitting kind. A panel hole then falls back to a blind hole, whereas the
  // fastener set further down empties the slot, dropping even the fitting it held before.
  doc.NodeNew("Fast")->WriteInteger("Class", 9999);
  TBoxPanelHoleList holes;
  TBoxPanelHole& hole = holes.AddNew();
  hole.SetFast(nullptr);
  hole.LoadFrom(&doc);
  ASSERT_NE(hole.Fast(), nullptr);
  EXPECT_NE(dynamic_cast<TBlindHoleFastener*>(hole.Fast()), nullptr);

  TBoxFasteners fasts;
  fasts.SetFacade(BlindHole(1, 1, 1, 1));
  TXBSDoc setDoc;
  setDoc.NodeNew("FastFacade")->WriteInteger("Class", 9999);
  fasts.LoadFrom(&setDoc);
  EXPECT_EQ(fasts.Facade(), nullptr);

  // The only hole so far was loaded without coordinates, so the maximum is 0. Next come -5, an
  // empty fitting that is skipped, and 42, which wins.
  EXPECT_EQ(holes.GetMaxX(), 0);
  holes.AddNew().SetFast(BlindHole(-5, 0, 5, 5));
  holes.AddNew().SetFast(nullptr);
  holes.AddNew().SetFast(BlindHole(42, 0, 5, 5));
  EXPECT_EQ(holes.GetMaxX(), 42);
  holes.AddNew().SetFast(std::make_unique<TShelfPinFastener>());
  // A fitting that is not a blind hole has no x to compare here, so the search throws instead of
  // passing over it, unlike an empty one.
  EXPECT_THROW(holes.GetMaxX(), EBoxError);
  EXPECT_EQ(holes.Items(2).Hole(), nullptr);
}

TEST(BoxParams, UnsavedGridTakesNoPartInEquality)
{
  TTestBox a, b;
  Fill(a);
  // Both boxes are filled separately, so their rails and fittings are distinct objects and
  // equality has to go by value.
  Fill(b);
  int grid = 0;
  b.BoxWidthList().Items(0).HolesSidePlast().Grid = &grid;
  EXPECT_TRUE(TBoxParamsCustom::BoxesEqual(a, b));
  // One part fewer on the same rail makes the boxes unequal, so the rail itself is compared and
  // only Grid is left out.
  b.BoxWidthList().Items(0).Parts.pop_back();
  EXPECT_FALSE(TBoxParamsCustom::BoxesEqual(a, b));
}

TEST(BoxParams, XmlFormReadsWithoutDefaults)
{
  pugi::xml_document xml;
  ASSERT_TRUE(xml.load_string(R"(<Box>
      <Name>Полка выдвижная</Name><OffsetTop>12</OffsetTop>
      <BoxWidthList><ActiveIndex>1</ActiveIndex>
        <BoxWidth><Width>300</Width><HolesBox><Params><a>10</a><b>20</b></Params></HolesBox>
          <HolesSidePlast><BoxPanelHole/></HolesSidePlast>
          <Material><MaterialName>Бук</MaterialName><Thickness>18</Thickness></Material></BoxWidth>
        <BoxWidth><Width>450</Width></BoxWidth>
        <BoxSizesFromFacade>False</BoxSizesFromFacade>
      </BoxWidthList>
      <FastBottom Class="9999"/>
    </Box>)"));
  TTestBox box;
  box.LoadFromXML(xml.child("Box"));
  EXPECT_EQ(box.Name, "Полка выдвижная");
  EXPECT_EQ(box.OffsetTop, 12);
  EXPECT_EQ(box.OffsetBottomFast, 0);
  ASSERT_EQ(box.BoxWidthList().Count(), 2);
  // The XML has no CurrentWidth, so it is taken from the rail at ActiveIndex 1, which is 450.
  EXPECT_EQ(box.BoxWidthList().CurrentWidth, 450);
  EXPECT_FALSE(box.BoxWidthList().BoxSizesFromFacade);
  const TBoxGuideRail& r = box.BoxWidthList().Items(0);
  EXPECT_EQ(r.HolesBox().Sizes, (std::vector<double>{10, 20}));
  ASSERT_EQ(r.HolesSidePlast().Count(), 1);
  // An empty BoxPanelHole element still yields a hole with a blind hole fitting, while the unknown
  // class in FastBottom leaves that slot null.
  EXPECT_NE(dynamic_cast<TBlindHoleFastener*>(r.HolesSidePlast().Items(0).Fast()), nullptr);
  EXPECT_EQ(r.Material().MaterialName, "Бук");
  EXPECT_EQ(box.Fasts().Bottom(), nullptr);
}

} // namespace
