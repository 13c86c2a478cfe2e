// Setup parameters of boxes in a niche: stored keys and value names, defaults of
// loading (older sets, missing sub-records), facade heights, part names, the frame
// facade record, round trips of non-default values and the XML form.
#include "boxes/BoxesSetupParams.h"

#include "boxes/BoxParams.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/Profiles.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Names come in stored order, so comparing the result with a list pins the order of the keys as
// well as their presence. Node must not be null; a document can be passed as its own root node.
std::vector<std::string> ChildNames(const TXBSNode* Node)
{
  std::vector<std::string> names;
  for (int i = 0; i < Node->Count(); ++i)
    names.push_back(Node->GetNode(i)->GetName());
  return names;
}

// A set loaded from a node whose sub-records are there but empty: every record and
// sub-record then has its defaults (a missing sub-record only gets its own SetDefaults).
std::unique_ptr<TBoxesSetupParams> LoadedSet()
{
  auto set = std::make_unique<TBoxesSetupParams>();
  TXBSDoc doc;
  for (const char* name : {"NamesStand", "NamesSys", "Box", "Facade", "Materials", "Handles", "RailMaterial"})
    doc.NodeNew(name);
  // The document is destroyed on return while the set lives on, so the tests depend on the set
  // holding its own values after loading.
  set->LoadFrom(&doc);
  return set;
}

// Only Y2 varies between profiles, the value that GetMaxProfilesY2 compares. The caller owns the
// result.
std::unique_ptr<TParamFurnProfileEnd> Profile(double Y2)
{
  auto p = std::make_unique<TParamFurnProfileEnd>();
  p->X1 = 20;
  p->Y2 = Y2;
  return p;
}

TEST(BoxesSetupParams, StoredKeysInOrderAndEnumerationsByName)
{
  auto set = LoadedSet();
  TXBSDoc doc;
  set->SaveTo(&doc);
  EXPECT_EQ(ChildNames(&doc),
            (std::vector<std::string>{"NamesStand", "NamesSys", "WriteBoxesToBlock", "WriteBoxesToDraftBlock", "BoxCount",
                                      "CalcAccuracy", "CalcSystem32", "Box", "Facade", "Materials", "Handles",
                                      "ForPreView", "RailMaterial"}));
  // Enumerations are stored as the names of their values and not as numbers, so renaming a value
  // in the code would change the file format.
  EXPECT_EQ(doc.ReadString("WriteBoxesToBlock"), "btBlocks");
  EXPECT_EQ(doc.ReadInteger("BoxCount"), 1);
  // Only the six panel names are stored. The record also has names for fixing parts, such as
  // FixFrontLeft, and these never reach the document.
  EXPECT_EQ(ChildNames(doc.FindNode("NamesSys")), (std::vector<std::string>{"PanelLeft", "PanelRight", "PanelBottom",
                                                                            "PanelFront", "PanelBack", "PanelFacade"}));
  TXBSNode* box = doc.FindNode("Box");
  EXPECT_EQ(ChildNames(box), (std::vector<std::string>{"SetupSelectType", "SizeTop", "SizeTopValue", "Height",
                                                       "MiddleFacade", "MiddleFacadeWithBottom", "SysBoxFrontPanelDSP",
                                                       "SysBoxBackPanelDSP", "PanelThicknessLeft", "PanelThicknessRight",
                                                       "PanelThicknessTop", "OffsetsAddOnFacade", "OffsetsInsertFacade",
                                                       "OffsetsBoard", "OffsetsSys"}));
  EXPECT_EQ(box->ReadString("SetupSelectType"), "bsstAuto");
  EXPECT_EQ(box->FindNode("OffsetsSys")->ReadFloat("Z5"), 24);
  TXBSNode* facade = doc.FindNode("Facade");
  EXPECT_EQ(ChildNames(facade),
            (std::vector<std::string>{"SetupType", "AddLeft", "AddRight", "InsBack", "InsSide", "UseFrameFacade",
                                      "FrameFacadeParams", "TopFacadeUnderCover", "BottomFacadeOverBottomPanel",
                                      "AllFacadeEqualsHeight", "MinHeight", "FacadeHeights", "BoardHeights",
                                      "SysBoxHeights"}));
  EXPECT_EQ(ChildNames(doc.FindNode("Materials")),
            (std::vector<std::string>{"PanelSide", "PanelFront", "PanelBack", "PanelBottom", "PanelsFacade",
                                      "TextureHorizOrient", "PanelButtType", "FacadeAddPlastic",
                                      "FacadesEqualsMaterials", "FacadesEqualsPlastics", "FacadesEqualsButts",
                                      "SysBoxFrontPanelDSP", "SysBoxBackPanelDSP"}));
  EXPECT_EQ(doc.FindNode("Materials")->ReadString("PanelButtType"), "bpbtOnlyOpen");
  // With no fastener set, HandleRotate is the last key; a set fastener adds a node after it, as
  // the round trip below shows.
  EXPECT_EQ(ChildNames(doc.FindNode("Handles")).back(), "HandleRotate");
}

TEST(BoxesSetupParams, DefaultsOfLoading)
{
  TBoxesSetupParams fresh;
  fresh.SetDefaults();
  EXPECT_EQ(fresh.BoxCount, 1);
  EXPECT_EQ(fresh.WriteBoxesToBlock, btBlocks);
  EXPECT_EQ(fresh.CalcAccuracy, 0.5);
  // MiddleFacadeWithBottom has two defaults: SetDefaults gives false, while loading a node that
  // lacks the key gives true. Unifying them would change either how new sets start or how older
  // stored sets are read.
  fresh.Box().SetDefaults();
  EXPECT_FALSE(fresh.Box().MiddleFacadeWithBottom);

  auto set = LoadedSet();
  EXPECT_TRUE(set->Box().MiddleFacadeWithBottom);
  EXPECT_TRUE(set->Box().SizeTop);
  EXPECT_EQ(set->Box().SizeTopValue, 40);
  EXPECT_EQ(set->Box().OffsetsBoard().Z3, 10);
  EXPECT_EQ(set->RailMaterial().MaterialName, "ДСП бук");
  EXPECT_EQ(set->RailMaterial().Thickness, 16);
  EXPECT_EQ(set->Materials().PanelSide().MaterialName, "ДСП бук");
  EXPECT_TRUE(set->Materials().SysBoxBackPanelDSP);
  // Without a stored facade list both the materials' defaults and the facade record's
  // own append a default entry.
  EXPECT_EQ(set->Materials().PanelsFacade().MatList().ItemsCount(), 2);
  EXPECT_EQ(set->Materials().PanelsFacade().MatList().Item(1).Thickness, 22);
  EXPECT_EQ(set->Handles().HandleCutType, bhcLine);
  EXPECT_EQ(set->Handles().PosY, 50);
  EXPECT_EQ(set->Facade().MinHeight, 100);
  EXPECT_EQ(set->Facade().FrameFacadeParams().Name_Profile_Top, "Профиль горизонтальный");
  EXPECT_EQ(set->NamesSys().FixBackRight, "Фиксатор задней панели правый");
  EXPECT_EQ(set->NamesStand().PanelBottom, "Дно ящика / Выдвижная полка");
  EXPECT_EQ(set->NamesSys().PanelFront, "Передняя панель ящика");

  // A stored set that has the key keeps its value.
  TXBSDoc doc;
  // Writes false, the opposite of what loading assumes for a missing key, so a loader that ignored
  // the stored value would be caught.
  doc.NodeNew("Box")->WriteBool("MiddleFacadeWithBottom", false, true);
  TBoxesSetupParams stored;
  stored.LoadFrom(&doc);
  EXPECT_FALSE(stored.Box().MiddleFacadeWithBottom);
}

TEST(BoxesSetupParams, NonDefaultSetSurvivesSaveAndLoad)
{
  auto set = LoadedSet();
  set->NamesStand().PanelFacade = "Фасад кухонный";
  // This field is not among the stored keys. After loading it has its default text again, and the
  // document has no node for it.
  set->NamesSys().FixFrontLeft = "не хранится";
  set->WriteBoxesToBlock = btNone;
  set->BoxCount = 4;
  set->CalcSystem32 = true;
  set->Box().SetupSelectType = bsstLineBott;
  set->Box().OffsetsInsertFacade().Z2 = 7.5;
  set->Box().PanelThicknessTop = 18;
  set->Facade().SetupType = bfstInsertFacade;
  set->Facade().UseFrameFacade = true;
  // The second height is 0 and must still be kept as an entry: two values are written and two are
  // read back.
  set->Facade().FacadeHeights().Heights = {700, 0};
  set->Facade().SysBoxHeights().Heights = {140, 280, 350};
  TBoxesSetupParamsFrame& frame = set->Facade().FrameFacadeParams();
  frame.FrameType = ftAngle45;
  frame.FrameFastL = 32;
  // The temporary profile is gone at the end of this statement, yet saving reads the frame's
  // profile later, so this works only while the setter keeps a copy. The same goes for frameFast,
  // a local object passed by address.
  frame.SetProfile_Vert(Profile(8).get());
  TBlindHoleFastener frameFast;
  frameFast.SetName("Стяжка рамки");
  frame.SetFrameFast(&frameFast);
  set->Materials().PanelBack().MaterialName = "ХДФ белый";
  set->Materials().PanelBack().ButtMaterial()->SetThickness(0.4);
  // The loaded set has two entries, so index 2 is one past the end. The count of 3 after the round
  // trip shows that asking for this item adds it.
  set->Materials().PanelsFacade().MatList().Item(2).MaterialName = "МДФ эмаль";
  set->Materials().PanelButtType = bpbtAll;
  set->Handles().HandleType = bhtCut;
  set->Handles().HandleRotate = 90;
  auto handle = std::make_unique<TBlindHoleFastener>();
  handle->SetName("Ручка-скоба");
  // Unlike the frame's setters, this one takes ownership; handle is empty afterwards.
  set->Handles().SetFastener(std::move(handle));
  set->RailMaterial().MaterialName = "Металл";

  TXBSDoc doc;
  set->SaveTo(&doc);
  TXBSNode* heights = doc.FindNode("Facade")->FindNode("FacadeHeights")->FindNode("Heights");
  // Stored values are numbered from 1, although the vector they come from starts at 0.
  EXPECT_EQ(ChildNames(heights), (std::vector<std::string>{"Value1", "Value2"}));
  EXPECT_EQ(heights->ReadFloat("Value1"), 700);
  EXPECT_EQ(doc.FindNode("NamesSys")->FindNode("FixFrontLeft"), nullptr);
  EXPECT_EQ(ChildNames(doc.FindNode("Handles")).back(), "Fastener");

  auto back = std::make_unique<TBoxesSetupParams>();
  back->LoadFrom(&doc);
  EXPECT_EQ(back->Facade().FacadeHeights().HeightsCount(), 2);
  // Loading also sizes CalcedGabs to the number of heights, so code that walks both lists by index
  // finds an entry for each height.
  EXPECT_EQ(back->Facade().FacadeHeights().CalcedGabs.size(), 2u);
  EXPECT_EQ(back->Facade().SysBoxHeights().Heights, (std::vector<double>{140, 280, 350}));
  EXPECT_EQ(back->NamesSys().FixFrontLeft, "Фиксатор передней панели левый");
  EXPECT_EQ(back->NamesStand().PanelFacade, "Фасад кухонный");
  EXPECT_EQ(back->Box().SetupSelectType, bsstLineBott);
  EXPECT_EQ(back->Facade().FrameFacadeParams().FrameType, ftAngle45);
  ASSERT_NE(back->Facade().FrameFacadeParams().Profile_Vert(), nullptr);
  EXPECT_EQ(back->Facade().FrameFacadeParams().Profile_Vert()->Y2, 8);
  ASSERT_NE(back->Facade().FrameFacadeParams().FrameFast(), nullptr);
  EXPECT_EQ(back->Facade().FrameFacadeParams().FrameFast()->Name(), "Стяжка рамки");
  EXPECT_EQ(back->Materials().PanelsFacade().MatList().ItemsCount(), 3);
  EXPECT_EQ(back->Materials().PanelsFacade().MatList().Item(2).MaterialName, "МДФ эмаль");
  EXPECT_EQ(back->Materials().PanelBack().ButtMaterial()->Thickness(), 0.4);
  ASSERT_NE(back->Handles().Fastener(), nullptr);
  EXPECT_EQ(back->Handles().Fastener()->Name(), "Ручка-скоба");
  EXPECT_EQ(back->Handles().HandleRotate, 90);

  TXBSDoc again;
  back->SaveTo(&again);
  // Compare returns 0 for equal trees. Saving the loaded set again must give the same document,
  // which also covers fields without a check of their own above. The copy is tested in the same
  // way, through what it saves.
  EXPECT_EQ(TXBSNode::Compare(&doc, &again), 0);
  auto copy = set->MakeCopy();
  TXBSDoc copied;
  copy->SaveTo(&copied);
  EXPECT_EQ(TXBSNode::Compare(&doc, &copied), 0);
}

// Bad input is treated in two ways. An unknown enumeration name or a profile of the wrong type
// stops the load with an exception, while a fastener that cannot be created is simply left out.
TEST(BoxesSetupParams, DamagedNodes)
{
  {
    TXBSDoc doc;
    doc.WriteString("WriteBoxesToBlock", "btSomething");
    TBoxesSetupParams set;
    EXPECT_THROW(set.LoadFrom(&doc), EPropertyConvertError);
  }
  {
    TXBSDoc doc;
    doc.NodeNew("Handles")->NodeNew("Fastener")->WriteInteger("Class", 9999);
    TBoxesSetupParams set;
    // Set beforehand so that the null below means something: the old fastener is dropped, not
    // kept, when the stored one yields nothing.
    set.Handles().SetFastener(std::make_unique<TBlindHoleFastener>());
    set.LoadFrom(&doc);
    EXPECT_EQ(set.Handles().Fastener(), nullptr);
  }
  {
    TXBSDoc doc;
    TXBSNode* frame = doc.NodeNew("Facade")->NodeNew("FrameFacadeParams");
    // The separator is a genuine furniture type, just not one accepted as a frame profile, so the
    // error concerns the kind of object and not an unknown number.
    frame->NodeNew("Profile_Top")->WriteInteger("FurnType", static_cast<int>(TParamFurnType::pftProfileSeparator));
    TBoxesSetupParams set;
    EXPECT_THROW(set.LoadFrom(&doc), EBoxError);
  }
}

TEST(BoxPanelsNames, BottomNameOfDrawerAndShelf)
{
  struct TCase {
    const char* Stored;
    const char* Drawer;
    const char* Shelf;
  };
  // The name is split at its first slash: "Дно/Полка / вторая" gives "Дно" and "Полка / вторая".
  // Spaces around that slash are removed. Without a slash the whole text serves drawer and shelf
  // alike and keeps its outer spaces.
  for (const TCase c : {TCase{"Дно ящика / Выдвижная полка", "Дно ящика", "Выдвижная полка"},
                        TCase{"Дно/Полка / вторая", "Дно", "Полка / вторая"}, TCase{"  Дно  ", "  Дно  ", "  Дно  "}}) {
    TBoxPanelsNamesStandart names;
    names.PanelBottom = c.Stored;
    EXPECT_EQ(names.PanelBottomName(false), c.Drawer) << c.Stored;
    EXPECT_EQ(names.PanelBottomName(true), c.Shelf) << c.Stored;
  }
}

TEST(BoxesSetupParamsBox, SelectTypeTexts)
{
  struct TCase {
    TBoxSetupSelectType Type;
    const char* Text;
  };
  // The last two types have no text of their own and get the one for bsstAuto, so the text cannot
  // be used to find the type again.
  for (const TCase c : {TCase{bsstAuto, "Автоматический"}, TCase{bsstPanPan, "Между горизонтальными панелями"},
                        TCase{bsstPanLine, "От горизонтальной панели до линии"},
                        TCase{bsstLinePan, "От линии до горизонтальной панели"}, TCase{bsstLineLine, "Между линиями"},
                        TCase{bsstPanBott, "Автоматический"}, TCase{bsstLineBott, "Автоматический"}})
    EXPECT_EQ(TBoxesSetupParamsBox::SetupSelectTypeStr(c.Type), c.Text) << c.Type;
}

TEST(BoxesSetupParamsFrame, DeepestProfileOfTheFrameType)
{
  TBoxesSetupParamsFrame frame;
  // With no profile set the depth is 0, so null profiles must be skipped and not read.
  EXPECT_EQ(frame.GetMaxProfilesY2(), 0);
  // Held in a variable because the loop sets this profile again for each frame type.
  const auto top = Profile(9);
  frame.SetProfile_Vert(Profile(5).get());
  frame.SetProfile_Bottom(Profile(7).get());
  struct TCase {
    TBoxesSetupParamsFrameFrameType Type;
    double WithoutTop, WithTop;
  };
  // The vertical profile has 5, the bottom one 7 and the top one 9. ftOnlyVert ignores the
  // horizontal profiles and stays at 5; the other types give 7 without the top profile and 9 with
  // it.
  for (const TCase c : {TCase{ftFullVert, 7, 9}, TCase{ftFullHoriz, 7, 9}, TCase{ftAngle45, 7, 9},
                        TCase{ftOnlyVert, 5, 5}, TCase{ftOnlyHoriz, 7, 9}}) {
    frame.FrameType = c.Type;
    // The previous round left the top profile set, so it has to be removed before the first value
    // is checked.
    frame.SetProfile_Top(nullptr);
    EXPECT_EQ(frame.GetMaxProfilesY2(), c.WithoutTop) << c.Type;
    frame.SetProfile_Top(top.get());
    EXPECT_EQ(frame.GetMaxProfilesY2(), c.WithTop) << c.Type;
  }
}

TEST(BoxesSetupParams, XmlFormAppliesNoDefaults)
{
  pugi::xml_document xml;
  // The text holds several values that the XML form is expected not to take over, among them
  // MinHeight, HandleType and MiddleFacadeWithBottom; the checks below require them to stay at
  // zero, false or the first choice.
  ASSERT_TRUE(xml.load_string(R"(<Setup>
      <NamesStand><PanelLeft>Левая</PanelLeft></NamesStand>
      <NamesSys><FixBackLeft>Фиксатор</FixBackLeft></NamesSys>
      <WriteBoxesToBlock>btGroupBlocks</WriteBoxesToBlock><BoxCount>3</BoxCount>
      <Box><SetupSelectType>bsstPanLine</SetupSelectType><SizeTop>True</SizeTop><MiddleFacadeWithBottom>True</MiddleFacadeWithBottom>
        <OffsetsSys><Z4>15</Z4></OffsetsSys></Box>
      <Facade><SetupType>bfstInsertFacade</SetupType><MinHeight>80</MinHeight>
        <BoardHeights><Heights><A>300</A><B>250</B></Heights></BoardHeights></Facade>
      <Materials><PanelBottom><MaterialName>ХДФ</MaterialName><Thickness>4</Thickness></PanelBottom>
        <PanelsFacade><MatList><M><MaterialName>Фасад</MaterialName></M></MatList></PanelsFacade>
        <PanelButtType>2</PanelButtType></Materials>
      <Handles><HandleType>bhtCut</HandleType><Fastener Class="9999"/></Handles>
      <RailMaterial><MaterialName>Сталь</MaterialName></RailMaterial>
    </Setup>)"));
  TBoxesSetupParams set;
  // Gives the set a fastener to lose: the XML has a Fastener element whose class yields no object,
  // and the pointer must be null afterwards.
  set.Handles().SetFastener(std::make_unique<TBlindHoleFastener>());
  set.LoadFromXML(xml.child("Setup"));
  EXPECT_EQ(set.NamesStand().PanelLeft, "Левая");
  // A name absent from the XML stays empty, whereas loading from a node fills in the default text.
  // CalcAccuracy shows the same difference: 0 here against 0.5.
  EXPECT_EQ(set.NamesStand().PanelRight, "");
  EXPECT_EQ(set.NamesSys().FixBackLeft, "Фиксатор");
  EXPECT_EQ(set.WriteBoxesToBlock, btGroupBlocks);
  EXPECT_EQ(set.BoxCount, 3);
  EXPECT_EQ(set.CalcAccuracy, 0);
  EXPECT_EQ(set.Box().SetupSelectType, bsstPanLine);
  EXPECT_TRUE(set.Box().SizeTop);
  EXPECT_FALSE(set.Box().MiddleFacadeWithBottom);
  EXPECT_EQ(set.Box().OffsetsSys().Z4, 15);
  EXPECT_EQ(set.Box().OffsetsSys().Z5, 0);
  EXPECT_EQ(set.Facade().SetupType, bfstInsertFacade);
  EXPECT_EQ(set.Facade().MinHeight, 0);
  // The elements are called A and B, so heights are taken in document order whatever their names
  // are.
  EXPECT_EQ(set.Facade().BoardHeights().Heights, (std::vector<double>{300, 250}));
  EXPECT_EQ(set.Materials().PanelBottom().Thickness, 4);
  // One entry in the XML gives exactly one in the list; the default entries that node loading
  // appends when no list is stored do not appear here.
  EXPECT_EQ(set.Materials().PanelsFacade().MatList().ItemsCount(), 1);
  // The XML has the number 2 for this field, and the value still ends up as bpbtNone.
  EXPECT_EQ(set.Materials().PanelButtType, bpbtNone);
  EXPECT_EQ(set.Handles().HandleType, bhtFast);
  EXPECT_EQ(set.Handles().Fastener(), nullptr);
  EXPECT_EQ(set.RailMaterial().MaterialName, "Сталь");
}

} // namespace
