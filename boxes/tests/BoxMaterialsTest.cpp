// Box material records: stored keys and their order, defaults applied by loading,
// round trips of non-default values, the facade list's growth and the XML form.
#include "boxes/BoxMaterials.h"

#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lists the names of the direct children in stored order, repeats included, so comparing the
// result with a literal list checks both which keys exist and where they stand. Nested nodes need
// a call of their own, and Node must not be null.
std::vector<std::string> ChildNames(const TXBSNode* Node)
{
  std::vector<std::string> names;
  for (int i = 0; i < Node->Count(); ++i)
    names.push_back(Node->GetNode(i)->GetName());
  return names;
}

void FillButt(IButtMaterial& Butt, double Thickness, const std::string& Sign)
{
  Butt.SetThickness(Thickness);
  Butt.SetSign(Sign);
  Butt.SetIsTape(true);
  Butt.SetClipPanel(bcmClip);
}

TEST(BoxMaterialCustom, CreateIsEmptyAndDefaultsAreUntranslatedBeech)
{
  TBoxMaterialCustom m;
  EXPECT_EQ(m.MaterialName, "");
  EXPECT_EQ(m.Thickness, 0);
  // A width other than zero beforehand shows that SetDefaults resets this field too and does not
  // just leave it alone.
  m.Width = 5;
  m.SetDefaults();
  EXPECT_EQ(m.MaterialName, "ДСП бук");
  EXPECT_EQ(m.Thickness, 16);
  EXPECT_EQ(m.Width, 0);
}

TEST(BoxMaterialCustom, KeysAndLoadOfMissingKeysGivesDefaults)
{
  TBoxMaterialCustom m;
  // The name holds two parts split by a carriage return. Storage must carry that character
  // unchanged, because FormatCode at the end of the test returns the part after it.
  m.MaterialName = "Дуб сонома\rАРТ-17";
  m.Thickness = 18;
  m.Width = 40;
  TXBSDoc doc;
  m.SaveTo(&doc);
  EXPECT_EQ(ChildNames(&doc), (std::vector<std::string>{"MaterialName", "Thickness", "Width"}));

  // With one key gone, only that field may fall back: 18 was stored, 16 comes back, while name and
  // width keep their stored values. A newly created record has thickness 0, so the 16 can only
  // come from the load.
  doc.DeleteNode("Thickness");
  TBoxMaterialCustom back;
  back.LoadFrom(&doc);
  EXPECT_EQ(back.MaterialName, "Дуб сонома\rАРТ-17");
  EXPECT_EQ(back.Thickness, 16);
  EXPECT_EQ(back.Width, 40);
  EXPECT_EQ(back.FormatCode(), "АРТ-17");
}

TEST(BoxMaterialCustom, AssignMatCopiesNameThicknessWidth)
{
  // Thickness 2 and width 19 differ, so an exchange of the two in AssignMat would show.
  TTempFurnMaterial mt("Кромка ПВХ", 2, 19);
  TBoxMaterialCustom m;
  m.AssignMat(mt);
  EXPECT_EQ(m.MaterialName, "Кромка ПВХ");
  EXPECT_EQ(m.Thickness, 2);
  EXPECT_EQ(m.Width, 19);
}

TEST(BoxMaterialPanel, StoredFormOrderAndRoundTrip)
{
  TBoxMaterialPanel p;
  p.MaterialName = "ЛДСП белый";
  p.Thickness = 18;
  p.PogonMat().MaterialName = "Профиль алюминий";
  p.PogonMat().Width = 25;
  FillButt(*p.ButtMaterial(), 0.4, "кр1");

  TXBSDoc doc;
  p.SaveTo(&doc);
  // The linear material is stored ahead of the three keys shared with the plain record, and the
  // edge comes after them. The order belongs to the stored form, so moving a property changes it.
  EXPECT_EQ(ChildNames(&doc),
            (std::vector<std::string>{"PogonMat", "MaterialName", "Thickness", "Width", "ButtMaterial"}));
  EXPECT_EQ(ChildNames(doc.FindNode("PogonMat")), (std::vector<std::string>{"MaterialName", "Thickness", "Width"}));

  TBoxMaterialPanel back;
  back.LoadFrom(&doc);
  EXPECT_EQ(back.MaterialName, "ЛДСП белый");
  EXPECT_EQ(back.PogonMat().MaterialName, "Профиль алюминий");
  EXPECT_EQ(back.PogonMat().Width, 25);
  EXPECT_EQ(back.ButtMaterial()->Thickness(), 0.4);
  EXPECT_EQ(back.ButtMaterial()->Sign(), "кр1");
  EXPECT_EQ(back.ButtMaterial()->ClipPanel(), bcmClip);

  // Saving the loaded panel again and comparing whole trees also covers values not checked by name
  // above, such as the panel's thickness of 18.
  TXBSDoc again;
  back.SaveTo(&again);
  EXPECT_EQ(TXBSNode::Compare(&doc, &again), 0);
}

TEST(BoxMaterialPanel, MissingLinearMaterialGetsItsDefaults)
{
  TBoxMaterialPanel p;
  // The old name must not survive: a document without a PogonMat node resets the nested material
  // to its defaults instead of leaving it untouched.
  p.PogonMat().MaterialName = "x";
  TXBSDoc doc;
  doc.WriteString("MaterialName", "Сосна");
  p.LoadFrom(&doc);
  EXPECT_EQ(p.MaterialName, "Сосна");
  EXPECT_EQ(p.Thickness, 16);
  EXPECT_EQ(p.PogonMat().MaterialName, "ДСП бук");
  EXPECT_EQ(p.PogonMat().Thickness, 16);
}

TEST(BoxMaterialFacade, FullThicknessCountsTheFacing)
{
  TBoxMaterialFacade f;
  EXPECT_EQ(f.Plastic().MaterialName, "");
  EXPECT_EQ(f.Plastic().Thickness, 0);
  f.Thickness = 16;
  f.Plastic().Thickness = 0.8;
  // 16 for the panel plus 0.8 for the facing. The comparison allows for rounding, since 0.8 has no
  // exact binary form.
  EXPECT_DOUBLE_EQ(f.GetFullThickness(), 16.8);
}

TEST(BoxMaterialFacadeList, ItemGrowsByCopiesOfTheFirst)
{
  TBoxMaterialFacadeList list;
  // Asking for index 0 of an empty list already creates the entry, which then serves as the
  // pattern for those added later.
  TBoxMaterialFacade& first = list.Item(0);
  first.MaterialName = "МДФ крашеный";
  first.Thickness = 19;
  first.Width = 3;
  first.Plastic().MaterialName = "Пленка";
  first.Plastic().Thickness = 0.5;
  // The call is made for its side effect: index 3 is past the end, so the list grows from one
  // entry to four, and the new ones take over the first one's values, the nested facing included.
  list.Item(3);
  ASSERT_EQ(list.ItemsCount(), 4);
  for (int i = 1; i < 4; ++i) {
    const TBoxMaterialFacade& f = list.Item(i);
    EXPECT_EQ(f.MaterialName, "МДФ крашеный");
    EXPECT_EQ(f.Thickness, 19);
    EXPECT_EQ(f.Width, 3);
    EXPECT_EQ(f.Plastic().MaterialName, "Пленка");
    EXPECT_EQ(f.Plastic().Thickness, 0.5);
  }
  // A count below the present one does not shrink the list, so entries are not lost this way. A
  // negative index throws instead of growing anything.
  list.SetItemsCount(2);
  EXPECT_EQ(list.ItemsCount(), 4);
  EXPECT_THROW(list.Item(-1), ERangeError);
}

TEST(BoxMaterialFacades, DefaultsAppendAndLoadReplacesTheDefaultEntry)
{
  TBoxMaterialFacades f;
  EXPECT_EQ(f.MatList().ItemsCount(), 0);
  f.SetDefaults();
  // The second call is deliberate: SetDefaults adds an entry each time, so on a filled object it
  // is not a reset.
  f.SetDefaults();
  ASSERT_EQ(f.MatList().ItemsCount(), 2);
  EXPECT_EQ(f.MatList().Item(1).MaterialName, "ДСП бук");
  // A facade's default thickness is 22, whereas the plain record and the panel use 16.
  EXPECT_EQ(f.MatList().Item(1).Thickness, 22);

  f.MatList().Item(0).MaterialName = "Фасад 1";
  f.MatList().Item(1).MaterialName = "Фасад 2";
  // Only entries 0 and 1 exist here, so this access itself adds the third.
  f.MatList().Item(2).MaterialName = "Фасад 3";
  FillButt(*f.ButtTop(), 1, "верх");
  TXBSDoc doc;
  f.SaveTo(&doc);
  EXPECT_EQ(ChildNames(&doc),
            (std::vector<std::string>{"ButtLeft", "ButtRight", "ButtTop", "ButtBottom", "MatList"}));
  // The entries share one key, so only their position tells them apart and loading has to keep it.
  EXPECT_EQ(ChildNames(doc.FindNode("MatList")), (std::vector<std::string>{"Material", "Material", "Material"}));

  TBoxMaterialFacades back;
  back.LoadFrom(&doc);
  // SetDefaults adds one entry, so a load that kept it beside the three stored ones would give
  // four.
  ASSERT_EQ(back.MatList().ItemsCount(), 3);
  EXPECT_EQ(back.MatList().Item(2).MaterialName, "Фасад 3");
  EXPECT_EQ(back.ButtTop()->Sign(), "верх");
  EXPECT_EQ(back.ButtLeft()->Sign(), "");
  TXBSDoc again;
  back.SaveTo(&again);
  EXPECT_EQ(TXBSNode::Compare(&doc, &again), 0);
}

TEST(BoxMaterialFacades, ListEntriesAreReadWhateverTheirNames)
{
  TXBSDoc doc;
  TXBSNode* list = doc.NodeNew("MatList");
  // Neither child is called Material, yet both are taken, in order. Each also lacks a key that the
  // other has.
  list->NodeNew("A")->WriteString("MaterialName", "Первый");
  list->NodeNew("B")->WriteFloat("Thickness", 10);
  TBoxMaterialFacades f;
  f.LoadFrom(&doc);
  ASSERT_EQ(f.MatList().ItemsCount(), 2);
  EXPECT_EQ(f.MatList().Item(0).MaterialName, "Первый");
  // Defaults fill in key by key: the second entry gets the default name but keeps its stored 10
  // instead of the default 22.
  EXPECT_EQ(f.MatList().Item(1).MaterialName, "ДСП бук");
  EXPECT_EQ(f.MatList().Item(1).Thickness, 10);
}

TEST(BoxMaterials, XmlFormAppliesNoDefaults)
{
  pugi::xml_document xml;
  ASSERT_TRUE(xml.load_string(R"(<M>
      <ButtLeft><Mat>Кромка</Mat><Thick>2</Thick></ButtLeft>
      <MatList>
        <Material><MaterialName>Стекло</MaterialName><Thickness>4</Thickness>
          <Plastic><MaterialName>Пленка</MaterialName><Thickness>0.3</Thickness></Plastic></Material>
        <Material><Width>7</Width></Material>
      </MatList></M>)"));
  TBoxMaterialFacades f;
  f.LoadFromXML(xml.child("M"));
  EXPECT_EQ(f.ButtLeft()->Name(), "Кромка");
  EXPECT_EQ(f.ButtLeft()->Thickness(), 2);
  ASSERT_EQ(f.MatList().ItemsCount(), 2);
  EXPECT_EQ(f.MatList().Item(0).MaterialName, "Стекло");
  EXPECT_DOUBLE_EQ(f.MatList().Item(0).GetFullThickness(), 4.3);
  // The same gap in a TXBSDoc would give the beech name and 22. The XML reader leaves absent
  // fields as they were created, empty or zero, and still reads the width.
  EXPECT_EQ(f.MatList().Item(1).MaterialName, "");
  EXPECT_EQ(f.MatList().Item(1).Thickness, 0);
  EXPECT_EQ(f.MatList().Item(1).Width, 7);

  pugi::xml_document panelXml;
  ASSERT_TRUE(panelXml.load_string(
      "<P><MaterialName>Бук</MaterialName><PogonMat><Width>30</Width></PogonMat>"
      "<ButtMaterial><Mat>ПВХ</Mat><Sign>п</Sign></ButtMaterial></P>"));
  TBoxMaterialPanel p;
  p.LoadFromXML(panelXml.child("P"));
  EXPECT_EQ(p.MaterialName, "Бук");
  EXPECT_EQ(p.Thickness, 0);
  // A PogonMat element that is present but partly filled gets no defaults either: only its width
  // is set.
  EXPECT_EQ(p.PogonMat().MaterialName, "");
  EXPECT_EQ(p.PogonMat().Width, 30);
  EXPECT_EQ(p.ButtMaterial()->Name(), "ПВХ");
  EXPECT_EQ(p.ButtMaterial()->Sign(), "п");
}

} // namespace
