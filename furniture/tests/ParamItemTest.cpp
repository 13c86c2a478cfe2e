// Parametric furniture items in general: every kind the factory makes, stored and
// re-created equal; copies and equality; the kinds that are refused; captions; the
// stored form of the base; the colour and name a build gives; placing hole fittings;
// the hole record.
#include "furniture/ParamFastenerKinds.h"
#include "furniture/ParamItem.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "furniture/SlidingDoorItems.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Kernel3DError.h"
#include "persistence/AppEnvironment.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Gives every stored property of Obj (nested objects included) a value other than the
// one it has, so that a round trip that drops or mixes up any of them shows.
void ChangeProperty(TPersistentObject& Obj, const TPropertyInfo& P, int Seed)
{
  // Each branch must yield a value that differs from the present one, and seeds differ between
  // neighbours so that two swapped numbers show too. A float at 0 becomes 1.25 with seed 0 and
  // 2.25 with seed 1.
  switch (P.Kind) {
  case pkFloat:
    P.SetFloat(Obj, P.GetFloat(Obj) + 1.25 + Seed);
    break;
  case pkBoolean:
    P.SetOrdinal(Obj, P.GetOrdinal(Obj) ? 0 : 1);
    break;
  case pkInteger:
    P.SetOrdinal(Obj, P.GetOrdinal(Obj) + 7 + Seed);
    break;
  case pkEnumeration:
    // The step wraps to stay inside the enumeration: with three names, ordinal 2 goes to (2 + 1) %
    // 3 = 0. It needs at least two names to make a difference.
    P.SetOrdinal(Obj, (P.GetOrdinal(Obj) + 1) % P.EnumType->Count());
    break;
  case pkString:
    P.SetString(Obj, P.GetString(Obj) + "text " + std::to_string(Seed));
    break;
  case pkObject:
    // A nested object that is absent is skipped. Otherwise its stored properties are changed in
    // place through the same function, to whatever depth objects nest.
    if (TPersistentObject* sub = P.GetObject(Obj))
      for (const TPropertyInfo* q : sub->ClassInfo().AllProperties())
        if (q->Writable() && q->MayBeStored())
          ChangeProperty(*sub, *q, Seed + 1);
    break;
  default:
    // A property kind without a branch fails the test, so that new kinds cannot pass unchanged and
    // unnoticed.
    FAIL() << "no change written for property " << P.Name;
  }
}

// The published properties a test can change one by one.
std::vector<const TPropertyInfo*> ChangeableProperties(const TPersistentObject& Obj)
{
  // Properties marked IsPublic are left out here, which limits the equality test to what the
  // classes publish; nested objects in ChangeProperty are walked without that condition.
  std::vector<const TPropertyInfo*> result;
  for (const TPropertyInfo* p : Obj.ClassInfo().AllProperties())
    if (p->Writable() && p->MayBeStored() && !p->IsPublic)
      result.push_back(p);
  return result;
}

// Hands out rising seeds in property order, so three floats in a row that start at 0 end up as
// 1.25, 2.25 and 3.25.
void ChangeAll(TPersistentObject& Obj)
{
  int seed = 0;
  for (const TPropertyInfo* p : ChangeableProperties(Obj))
    ChangeProperty(Obj, *p, seed++);
}

// Every kind the factory makes. Each family adds its rows here.
struct TKindRow {
  TParamFurnType Type;
  // Also serves as the suffix of the test name, so it has to be unique in the table and hold only
  // letters, digits and underscores.
  const char* ClassName;
  const char* Caption;
};

// Drives both the completeness check and the parameterized tests below. A kind newly given to the
// factory needs a row here, or EveryKindButTheAbstractOnesHasAClass fails for its number.
const TKindRow KindRows[] = {
    {TParamFurnType::pftRailUnivers, "TParamFurnRail", "Направляющие универсальные"},
    {TParamFurnType::pftRailTop, "TParamFurnRailTop", "Направляющие верхние"},
    {TParamFurnType::pftRailBottom, "TParamFurnRailBottom", "Направляющие нижние"},
    {TParamFurnType::pftRollerBlockUnivers, "TParamFurnRollerBlock", "Ролик универсальный"},
    {TParamFurnType::pftRollerBlockTop, "TParamFurnRollerBlockTop", "Ролик верхний"},
    {TParamFurnType::pftRollerBlockBottom, "TParamFurnRollerBlockBottom", "Ролик нижний"},
    {TParamFurnType::pftPozitioner, "TParamFurnPozitioner", "Позиционер"},
    {TParamFurnType::pftStop, "TParamFurnStop", "Останов"},
    {TParamFurnType::pftProfileEnd, "TParamFurnProfileEnd", "Профиль оконечный"},
    {TParamFurnType::pftProfileSeparator, "TParamFurnProfileSeparator", "Профиль разделительный (составные двери)"},
    {TParamFurnType::pftProfileConnector, "TParamFurnProfileConnector", "Профиль соединительный (задние стенки)"},
    {TParamFurnType::pftProfileAmortized, "TParamFurnProfileAmortized", "Профиль амортизационный"},
    {TParamFurnType::pftProfileDust, "TParamFurnProfileDust", "Профиль пылезащитный"},
    {TParamFurnType::pftProfileMask, "TParamFurnProfileMask", "Профиль маскировочный"},
    {TParamFurnType::pftHandleBracket, "TParamFurnHandleBracket", "Ручка скоба"},
    {TParamFurnType::pftHandleButton, "TParamFurnHandleButton", "Ручка кнопка"},
    {TParamFurnType::pftHandleSinkRound, "TParamFurnHandleSinkRound", "Ручка раковина круглая"},
    {TParamFurnType::pftHandleSinkRectangular, "TParamFurnHandleSinkRectangular", "Ручка раковина прямоугольная"},
    {TParamFurnType::pftSupportCylindrical, "TParamFurnSupportCylindrical", "Опора цилиндрическая"},
    {TParamFurnType::pftSupportKitchen, "TParamFurnSupportKitchen", "Опора кухонная"},
    {TParamFurnType::pftSupportWheel, "TParamFurnSupportWheel", "Опора колесная"},
    {TParamFurnType::pftSuspensionFrontWall, "TParamFurnSuspensionFrontWall", "Подвеска перед задней стенкой"},
    {TParamFurnType::pftSuspensionRearWall, "TParamFurnSuspensionRearWall", "Подвеска за задней стенкой"},
    {TParamFurnType::pftSuspensionCutOnRear, "TParamFurnSuspensionCutOnRear", "Подвеска чашка на задней стенке"},
    {TParamFurnType::pftSuspensionPlankOnSide, "TParamFurnSuspensionPlankOnSide", "Подвеска пластина на боковине"},
    {TParamFurnType::pftSuspensionCornetOnCover, "TParamFurnSuspensionCornetOnCover", "Подвеска уголок на крышке"},
    {TParamFurnType::pftSuspensionHingeOnSide, "TParamFurnSuspensionHingeOnSide", "Подвеска шарнир на боковине"},
    {TParamFurnType::pftSaddle, "TParamFurnSaddle", "Подпятник"},
    {TParamFurnType::pftRodTubeCircle, "TParamFurnRodTubeCircle", "Штанга трубчатая круглая"},
    {TParamFurnType::pftRodTubeEllipseSide, "TParamFurnRodTubeEllipseSide", "Штанга трубчатая овальная к боковинам"},
    {TParamFurnType::pftRodTubeEllipseTop, "TParamFurnRodTubeEllipseTop", "Штанга трубчатая овальная к полке"},
    {TParamFurnType::pftRodTelescopic, "TParamFurnRodTelescopic", "Штанга выдвижная"},
    {TParamFurnType::pftLight, "TParamFurnLight", "Подcветка"},
    {TParamFurnType::pftCastleCustom, "TParamFurnCustomCastle", "Замок"},
    {TParamFurnType::pftPlank, "TParamFurnPlank", "Планка"},
    {TParamFurnType::pftLiftTelescopic, "TParamFurnLiftTelescopic", "Лифт телескопический"},
    {TParamFurnType::pftLiftHinge, "TParamFurnLiftHinge", "Лифт шарнирный"},
    {TParamFurnType::pftClip, "TParamFurnClip", "Клипса"},
    {TParamFurnType::pftCastleKey, "TParamFurnCastleKey", "Замок"},
    {TParamFurnType::pftCastleLock, "TParamFurnCastleLock", "Задвижка"},
    {TParamFurnType::pftRodHolder, "TParamFurnRodHolder", "Штангодержатель"},
};

TEST(ParamItemFactory, EveryKindButTheAbstractOnesHasAClass)
{
  // The table above holds a row for each kind the factory makes.
  std::vector<bool> listed(ParamFurnTypeCount, false);
  for (const TKindRow& row : KindRows)
    listed[static_cast<size_t>(row.Type)] = true;
  for (int kind = 1; kind < ParamFurnTypeCount; ++kind) {
    SCOPED_TRACE(kind);
    const bool abstract = kind == static_cast<int>(TParamFurnType::pftSupportCustom) ||
                          kind == static_cast<int>(TParamFurnType::pftSuspensionCustom);
    // One expectation is held against both the factory and the table, so a missing row shows as
    // well as a missing class, and an abstract kind must be absent from both.
    EXPECT_EQ(TParamFurnFactory::Builtin().IsRegistered(static_cast<TParamFurnType>(kind)), !abstract);
    EXPECT_EQ(listed[static_cast<size_t>(kind)], !abstract);
  }
}

class ParamItemKinds : public ::testing::TestWithParam<TKindRow> {};

TEST_P(ParamItemKinds, CreatedSavedLoadedAndEqual)
{
  const TKindRow& row = GetParam();
  std::unique_ptr<TParamFurnCustom> item = TParamFurnCustom::CreateNew(row.Type);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->ClassName(), row.ClassName);
  EXPECT_EQ(item->FurnType(), row.Type);
  EXPECT_EQ(item->GetCategoryName(), row.Caption);
  EXPECT_EQ(TParamFurnCustom::CategoryName(row.Type), row.Caption);
  // Without this step the item would hold only defaults, and a load that read nothing would still
  // compare equal.
  ChangeAll(*item);

  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Item");
  item->SaveTo(node);
  // The kind goes into the node as its number, and CreateFromNode picks the class by it. The
  // fallback -1 matches no row.
  EXPECT_EQ(node->ReadInteger("FurnType", -1), static_cast<int>(row.Type));
  std::unique_ptr<TParamFurnCustom> loaded = TParamFurnCustom::CreateFromNode(node);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->ClassName(), row.ClassName);
  EXPECT_EQ(loaded->FurnType(), row.Type);
  EXPECT_TRUE(TParamFurnCustom::FurnEqual(*item, *loaded));
  // The changed values are what came back, not the defaults of a new item.
  EXPECT_FALSE(TParamFurnCustom::FurnEqual(*TParamFurnCustom::CreateNew(row.Type), *loaded));
}

TEST_P(ParamItemKinds, EveryPublishedPropertyTakesPartInEquality)
{
  const TKindRow& row = GetParam();
  std::unique_ptr<TParamFurnCustom> item = TParamFurnCustom::CreateNew(row.Type);
  std::unique_ptr<TParamFurnCustom> copy = item->MakeCopy();
  EXPECT_EQ(copy->ClassName(), row.ClassName);
  EXPECT_TRUE(TParamFurnCustom::FurnEqual(*item, *copy));
  const std::vector<const TPropertyInfo*> props = ChangeableProperties(*item);
  ASSERT_FALSE(props.empty());
  for (size_t i = 0; i < props.size(); ++i) {
    SCOPED_TRACE(props[i]->Name);
    // A fresh copy each time keeps the other properties equal, so a failure points at the one
    // property named in the trace.
    std::unique_ptr<TParamFurnCustom> changed = item->MakeCopy();
    // The property records were taken from item but describe the class, so they work on a copy of
    // the same class too.
    ChangeProperty(*changed, *props[i], static_cast<int>(i));
    EXPECT_FALSE(TParamFurnCustom::FurnEqual(*item, *changed));
  }
}

INSTANTIATE_TEST_SUITE_P(Factory, ParamItemKinds, ::testing::ValuesIn(KindRows),
                         [](const auto& Info) { return std::string(Info.param.ClassName); });

TEST(ParamItemFactory, KindsWithoutAClassAreRefused)
{
  // 0 and the two abstract bases exist as values but are never made; the rest lie
  // outside the kinds.
  for (const int kind : {0, 13, 17, 44, 200, -1}) {
    SCOPED_TRACE(kind);
    try {
      // Called with a plain number, so that values outside the enumeration, such as 200 and -1,
      // reach the factory's own check.
      TParamFurnFactory::Builtin().CreateNew(static_cast<int32_t>(kind));
      ADD_FAILURE() << "created";
    } catch (const E3DError& e) {
      // Caught by hand instead of with EXPECT_THROW because the message is checked too.
      EXPECT_STREQ(e.what(), "Invalid param Furn type");
    }
  }
  EXPECT_THROW(TParamFurnCustom::CategoryName(TParamFurnType::pftSupportCustom), E3DError);
  EXPECT_THROW(TParamFurnCustom::CreateNew(TParamFurnType::pftNone), E3DError);
}

TEST(ParamItemFactory, NodesOfRefusedKindsRaiseAndNilGivesNil)
{
  // Null in gives null out, unlike a node that is present but names no valid kind, which raises.
  EXPECT_EQ(TParamFurnCustom::CreateFromNode(nullptr), nullptr);
  EXPECT_EQ(TParamFurnCustom::MakeCopy(nullptr), nullptr);
  for (const int kind : {0, 13, 17, 44}) {
    SCOPED_TRACE(kind);
    TXBSDoc doc;
    TXBSNode* node = doc.NodeNew("Item");
    node->WriteInteger("FurnType", kind);
    EXPECT_THROW(TParamFurnCustom::CreateFromNode(node), E3DError);
  }
  TXBSDoc doc;
  TXBSNode* empty = doc.NodeNew("Item");
  EXPECT_THROW(TParamFurnCustom::CreateFromNode(empty), E3DError);
}

TEST(ParamItemFactory, AFactoryTakesFurtherKindsButNeverTheAbstractOnes)
{
  // A new factory starts out with the built-in kinds, so the changes below remove and replace
  // entries that are already there.
  TParamFurnFactory factory;
  EXPECT_TRUE(factory.IsRegistered(TParamFurnType::pftStop));
  // Registering a null creator withdraws the kind; creating it then raises instead of returning
  // null.
  factory.Register(TParamFurnType::pftHandleButton, nullptr);
  EXPECT_FALSE(factory.IsRegistered(TParamFurnType::pftHandleButton));
  EXPECT_THROW(factory.CreateNew(TParamFurnType::pftHandleButton), E3DError);
  // The creator need not match the kind: pftHandleButton now yields a TParamFurnStop, which proves
  // that the replacement is used.
  factory.Register(TParamFurnType::pftHandleButton, ParamFurnCreator<TParamFurnStop>());
  EXPECT_TRUE(factory.IsRegistered(TParamFurnType::pftHandleButton));
  EXPECT_EQ(factory.CreateNew(TParamFurnType::pftHandleButton)->ClassName(), "TParamFurnStop");
  factory.Register(TParamFurnType::pftStop, nullptr);
  EXPECT_THROW(factory.CreateNew(TParamFurnType::pftStop), E3DError);
  EXPECT_THROW(factory.Register(TParamFurnType::pftSupportCustom, ParamFurnCreator<TParamFurnStop>()), E3DError);
  EXPECT_THROW(factory.Register(TParamFurnType::pftNone, ParamFurnCreator<TParamFurnStop>()), E3DError);
  // The built-in factory is untouched by changes to another one.
  EXPECT_EQ(TParamFurnFactory::Builtin().CreateNew(TParamFurnType::pftHandleButton)->ClassName(),
            "TParamFurnHandleButton");
  EXPECT_TRUE(TParamFurnFactory::Builtin().IsRegistered(TParamFurnType::pftStop));
}

TEST(ParamItemStore, BaseKeysAndEnumerationsByName)
{
  TParamFurnRollerBlockTop item;
  // The carriage return parts the name from the article number, and the stored text keeps it as it
  // is.
  item.SetMaterial("Steel\rA-12");
  item.SetColor(0x00FF00);
  item.RollerBlockType = rbtOuter;
  item.L = 40;
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Item");
  item.SaveTo(node);
  EXPECT_EQ(node->ReadString("Material"), "Steel\rA-12");
  EXPECT_EQ(node->ReadInteger("Color"), 0x00FF00);
  // The number comes from the class; the test sets no kind.
  EXPECT_EQ(node->ReadInteger("FurnType"), 5);
  // Enumerations are stored by name and not by ordinal. The left-right type was left alone and is
  // written all the same, so defaults reach the node too.
  EXPECT_EQ(node->FindNode("RollerBlockType")->GetAsString(), "rbtOuter");
  EXPECT_EQ(node->FindNode("RollerBlockLeftRightType")->GetAsString(), "rblrUniversal");
  EXPECT_DOUBLE_EQ(node->ReadFloat("L"), 40);

  // A node missing keys keeps what the constructor set; the kind stays the class's.
  TXBSDoc partial;
  TXBSNode* p = partial.NodeNew("Item");
  p->WriteFloat("H", 12);
  TParamFurnRollerBlockTop loaded;
  // Set before loading to show that LoadFrom leaves a value alone when its key is missing, even
  // one changed after construction.
  loaded.SetColor(0x123456);
  loaded.LoadFrom(p);
  EXPECT_DOUBLE_EQ(loaded.H, 12);
  EXPECT_DOUBLE_EQ(loaded.L, 0);
  EXPECT_EQ(loaded.RollerBlockType, rbtUniversal);
  EXPECT_EQ(loaded.Color(), 0x123456);
  EXPECT_EQ(loaded.FurnType(), TParamFurnType::pftRollerBlockTop);
}

TEST(ParamItemStore, DifferentKindsAreNeverEqual)
{
  TParamFurnPozitioner pozitioner;
  TParamFurnStop stop;
  EXPECT_FALSE(TParamFurnCustom::FurnEqual(pozitioner, stop));
  TParamFurnStop other;
  EXPECT_TRUE(TParamFurnCustom::FurnEqual(other, stop));
}

TEST(ParamItemStore, EnumerationNamesAreReadWhateverTheirCase)
{
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Item");
  // 4 is the roller block kind, which the cast at the end of the test depends on.
  node->WriteInteger("FurnType", 4);
  node->WriteString("RollerBlockLeftRightType", "RBLRLEFT");
  std::unique_ptr<TParamFurnCustom> item = TParamFurnCustom::CreateFromNode(node);
  EXPECT_EQ(static_cast<TParamFurnRollerBlock&>(*item).RollerBlockLeftRightType, rblrLeft);
}

TEST(ParamItemMaterial, DisplayForms)
{
  TParamFurnStop item;
  // Text before the carriage return is the name, trimmed of its trailing space, and text after it
  // is the article, shown in brackets with its label.
  item.SetMaterial("Oak \rK-7");
  EXPECT_EQ(item.MaterialFormat(), "Oak (Артикул K-7)");
  EXPECT_EQ(item.MaterialFormatWithoutArt(), "Oak");
  // Without a carriage return the whole text is the name, trimmed at both ends.
  item.SetMaterial(" Birch ");
  EXPECT_EQ(item.MaterialFormatWithoutArt(), "Birch");
}

struct TColorCase {
  const char* Name;
  bool WithSetting;
  TColor Setting;
  TColor Own;
  TColor Expected;
};

class ParamItemColor : public ::testing::TestWithParam<TColorCase> {};

TEST_P(ParamItemColor, BlocksAndBodies)
{
  const TColorCase& c = GetParam();
  TDesigner3D DS{nullptr};
  if (c.WithSetting) {
    // Both keys get the same value, so that one expected colour serves for the block and the
    // extrusion body.
    DS.Environment()->Section("ParamFurn", true)->OverwriteInteger("ColorBlock", c.Setting);
    DS.Environment()->Section("ParamFurn", true)->OverwriteInteger("ColorProfile", c.Setting);
  }
  TParamFurnStop item;
  item.SetMaterial("Steel\rS1");
  item.SetColor(c.Own);
  item.SetDatumMode(fdmFaceEdge);
  std::unique_ptr<TFurnBlock> block = item.MakeFurn(&DS);
  ASSERT_TRUE(block);
  // The item's own colour wins over the setting, and 0 counts as no colour in either place: own
  // 0x00FF00 over setting 0x0000FF gives 0x00FF00, while 0 and 0 give ColorNotSet.
  EXPECT_EQ(block->Color(), c.Expected);
  EXPECT_EQ(block->Name(), "Steel\rS1");
  EXPECT_EQ(block->DatumMode(), fdmFaceEdge);

  std::unique_ptr<TExtrusionBody> body = item.MakeExtrusion(&DS);
  EXPECT_EQ(body->Color(), c.Expected);
  EXPECT_EQ(body->Name(), "Steel\rS1");
  EXPECT_EQ(body->GetMaterialName(), "Steel\rS1");
  // The item is given no sizes, and the body still gets a width of 100.
  EXPECT_DOUBLE_EQ(body->MaterialWidth(), 100);
}

const TColorCase ColorCases[] = {
    {"NoneAnywhere", false, 0, ColorNotSet, ColorNotSet},
    {"FromSettings", true, 0x0000FF, ColorNotSet, 0x0000FF},
    {"OwnOverSettings", true, 0x0000FF, 0x00FF00, 0x00FF00},
    {"BlackOwnMeansNone", true, 0, 0, ColorNotSet},
    {"BlackSettingMeansNone", true, 0, ColorNotSet, ColorNotSet},
};

INSTANTIATE_TEST_SUITE_P(Build, ParamItemColor, ::testing::ValuesIn(ColorCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Reaches the base's hole placing as a kind's build would.
class TDrillingItem : public TParamFurnCustom {
  KD_PERSISTENT(TDrillingItem, TParamFurnCustom);

public:
  // Borrows the number of an existing kind for the base constructor; the class is built directly
  // and takes no place in the factory.
  TDrillingItem() : TParamFurnCustom(TParamFurnType::pftPlank) {}
  std::string GetCategoryName() const override { return "test"; }
  void Build(T3DObjectList* AFurn) override
  {
    // The base build runs first; the fittings follow in call order, which the test relies on when
    // it indexes the block.
    TParamFurnCustom::Build(AFurn);
    AddHoleFastener(AFurn, Through, TVector3d(10, 20, 0), TVector3d(0, -1, 0), 16);
    AddHoleFastener(AFurn, Blind, TVector3d(30, 20, 0), TVector3d(1, 0, 0), 16);
    AddHoleFastener(AFurn, None, TVector3d(50, 20, 0), TVector3d(1, 0, 0));
  }
  THoleFastener Through;
  TBlindHoleFastener Blind;
  THoleFastener None;
};

TEST(ParamItemHoles, FittingsPlacedFromHoleDefinitions)
{
  RegisterFurnitureClasses();
  TDesigner3D DS{nullptr};
  TDrillingItem item;
  item.Through.d = 8;
  // Differs from the 16 passed in Build to show which one counts: the through hole ends up 16
  // deep, not 30, whereas the blind one keeps its own 12.
  item.Through.h = 30;
  item.Blind.d = 5;
  item.Blind.h = 12;
  // Not quite 0, to prove that the diameter is held against Eps and not against 0.
  item.None.d = 0.0005;
  std::unique_ptr<TFurnBlock> block = item.MakeFurn(&DS);
  ASSERT_EQ(block->Count(), 2); // the hole below Eps places nothing

  // The block hands out general objects, so the cast also checks that a fitting was placed.
  auto* through = dynamic_cast<TFastener*>((*block)[0]);
  ASSERT_TRUE(through);
  EXPECT_EQ(through->Position(), TVector3d(10, 20, 0));
  ASSERT_EQ(through->Holes().Count(), 1);
  EXPECT_EQ(through->Holes()[0]->DrillMode(), hdmThrough);
  EXPECT_DOUBLE_EQ(through->Holes()[0]->Depth(), 16);
  EXPECT_EQ(through->Holes()[0]->Direction(), TVector3d(0, -1, 0));

  auto* blind = dynamic_cast<TFastener*>((*block)[1]);
  ASSERT_TRUE(blind);
  EXPECT_EQ(blind->Position(), TVector3d(30, 20, 0));
  ASSERT_EQ(blind->Holes().Count(), 1);
  EXPECT_EQ(blind->Holes()[0]->DrillMode(), hdmBlind);
  EXPECT_DOUBLE_EQ(blind->Holes()[0]->Depth(), 12); // only through holes take the depth
  EXPECT_EQ(blind->Holes()[0]->Direction(), TVector3d(1, 0, 0));
}

TEST(ParamItemHoles, HoleRecordStoresItsFittingAsAChildNode)
{
  TParamFurnHole hole;
  // A new record has a hole of depth 0 from the start; Hole() gives access to a fitting the record
  // holds, and the sizes set through it below are stored with it.
  EXPECT_DOUBLE_EQ(hole.Hole().h, 0);
  hole.X = 12;
  hole.Y = 34;
  hole.Hole().d = 5;
  hole.Hole().h = 11;
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("H");
  hole.SaveTo(node);
  TXBSNode* fitting = node->FindNode("Hole");
  ASSERT_TRUE(fitting);
  EXPECT_DOUBLE_EQ(fitting->ReadFloat("d"), 5);
  EXPECT_DOUBLE_EQ(fitting->ReadFloat("h"), 11);
  // The fitting's own class number goes into the child node, marking it as a blind hole.
  EXPECT_EQ(fitting->ReadInteger("Class"), pftBlindHole);

  TParamFurnHole loaded;
  loaded.LoadFrom(node);
  EXPECT_DOUBLE_EQ(loaded.X, 12);
  EXPECT_DOUBLE_EQ(loaded.Y, 34);
  EXPECT_DOUBLE_EQ(loaded.Hole().d, 5);
  EXPECT_DOUBLE_EQ(loaded.Hole().h, 11);
}

} // namespace
