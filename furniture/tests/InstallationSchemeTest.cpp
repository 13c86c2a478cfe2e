// Installation schemes: the length -> count table, its validity, the fastener count and
// the rounded step, the stored forms new and old, the fasteners exchanged with command
// values, the scheme list and the factory kind.
#include "furniture/InstallationScheme.h"

#include "furniture/FurnitureInfo.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/ScriptFurnitureValue.h"
#include "geometry/ListError.h"
#include "kernel3d/Kernel3DError.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using TRows = std::vector<std::pair<double, int>>;

void Fill(TFurnInstallRelations& Table, const TRows& Rows)
{
  Table.Clear();
  for (const auto& [length, count] : Rows)
    Table.AddNewRelation(length, count);
}

TRows RowsOf(const TFurnInstallRelations& Table)
{
  TRows rows;
  for (int i = 0; i < Table.Count(); ++i)
    rows.emplace_back(Table[i].Length, Table[i].Count);
  return rows;
}

std::vector<std::string> ChildNames(const TXBSNode& Node)
{
  std::vector<std::string> names;
  for (int i = 0; i < Node.Count(); ++i)
    names.push_back(Node.GetNode(i)->GetName());
  return names;
}

std::unique_ptr<TFurnitureInfo> FileFurniture(const std::string& File, const std::string& Name)
{
  auto furn = std::make_unique<TFurnitureInfo>(nullptr);
  furn->SetFileName(File);
  furn->SetName(Name);
  return furn;
}

// A scheme with every stored field away from its default.
std::unique_ptr<TInstallationScheme> FullScheme()
{
  auto s = std::make_unique<TInstallationScheme>(nullptr);
  s->SetName("Confirmat 7x50");
  s->SetElements("Screw\vCap");
  s->SetFileName("confirmat.sch");
  s->SetSchType(stSymmetric);
  s->SetThickness1(16);
  s->SetThickness2(18);
  s->SetHingeOffset(2.5);
  s->SetStartIndent(TIndent{itFix, 50});
  s->SetEndIndent(TIndent{itMin, 37.5});
  s->SetPercent(true);
  Fill(s->Relations(), {{300, 2}, {600, 3}, {900, 4}});
  s->SetPrimStep(16);
  s->SetAdditStep(24);
  TScrewFastener screw;
  screw.SetName("Screw 4x16");
  screw.d1 = 4;
  auto main = std::make_unique<TFurnitureInfo>(nullptr);
  main->SetParams(&screw);
  s->SetFurn(std::move(main));
  s->SetSecondFurn(FileFurniture("pin.frw", "Pin 8x30"));
  s->SetCheckIntersectionInsideFurn(true);
  s->SetCheckIntersection(true);
  s->SetFewAdditionalFurn(true);
  s->UpdateFullName();
  return s;
}

// ---- the table ---------------------------------------------------------------------------

struct TValidityCase {
  const char* Name;
  TRows Rows;
  bool Valid;
};

class TableValidity : public testing::TestWithParam<TValidityCase> {};

TEST_P(TableValidity, FixedCountOrLengthsNeverBoth)
{
  TFurnInstallRelations table;
  Fill(table, GetParam().Rows);
  EXPECT_EQ(table.IsValid(), GetParam().Valid);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TableValidity,
    testing::Values(TValidityCase{"Empty", {}, false}, TValidityCase{"OneFixedCount", {{0, 2}}, true},
                    TValidityCase{"OneRowWithoutCount", {{500, 0}}, false},
                    TValidityCase{"FixedCountBesideLength", {{0, 2}, {500, 3}}, false},
                    TValidityCase{"ZeroRowWithoutCountBesideLength", {{0, 0}, {500, 3}}, true},
                    TValidityCase{"TwoFixedCounts", {{0, 2}, {0, 3}}, false},
                    TValidityCase{"FixedCountBesideEmptyRow", {{0, 0}, {0, 4}}, true},
                    TValidityCase{"Lengths", {{300, 2}, {600, 3}, {900, 4}}, true},
                    TValidityCase{"OnlyEmptyRows", {{0, 0}, {0, 0}}, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TCountCase {
  const char* Name;
  TRows Rows;
  double JointLength;
  int Count;
};

class FurnCount : public testing::TestWithParam<TCountCase> {};

TEST_P(FurnCount, ShortestRowThatHoldsTheJoint)
{
  TInstallationScheme scheme(nullptr);
  Fill(scheme.Relations(), GetParam().Rows);
  EXPECT_EQ(scheme.GetFurnCount(GetParam().JointLength), GetParam().Count);
}

const TRows Lengths{{300, 2}, {600, 3}, {900, 4}};

INSTANTIATE_TEST_SUITE_P(
    Joints, FurnCount,
    testing::Values(TCountCase{"Shorter", Lengths, 250, 2}, TCountCase{"Equal", Lengths, 300, 2},
                    TCountCase{"WithinEps", Lengths, 300.0005, 2}, TCountCase{"JustLonger", Lengths, 301, 3},
                    TCountCase{"Longest", Lengths, 900, 4}, TCountCase{"LongerThanAll", Lengths, 1200, 4},
                    TCountCase{"Unsorted", {{900, 4}, {300, 2}, {600, 3}}, 450, 3},
                    TCountCase{"EqualLengthsLaterWins", {{300, 2}, {300, 5}, {600, 3}}, 200, 5},
                    TCountCase{"FixedCountShort", {{0, 3}}, 120, 3},
                    TCountCase{"FixedCountLong", {{0, 3}}, 2400, 3},
                    TCountCase{"HugeRowNeverShortest", {{300, 2}, {12000, 7}}, 500, 2},
                    TCountCase{"EmptyTable", {}, 500, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TStepCase {
  double PrimStep, Distance;
  int Count;
  double Step;
};

TEST(InstallationScheme, StepIsWholeGridMultipleNotLongerThanSpacing)
{
  const std::vector<TStepCase> cases{
      {32, 500, 3, 224},       // 500 / 64 = 7.8125 -> 7 steps
      {32, 64, 2, 64},         // exactly two steps
      {32, 63.99999, 2, 64},   // within the tolerance of a step
      {32, 63.9, 2, 32},       // clearly short of it
      {25, 1000, 5, 250},      // 1000 / 100
      {32, 500, 1, 0},         // no spacing for one fastener
      {0, 500, 3, 0},          // no grid
  };
  for (const TStepCase& c : cases) {
    TInstallationScheme scheme(nullptr);
    scheme.SetPrimStep(c.PrimStep);
    EXPECT_DOUBLE_EQ(scheme.CalcStep(c.Distance, c.Count), c.Step) << c.PrimStep << " " << c.Distance;
  }
}

TEST(InstallRelations, EditingRemovesFirstEqualRowAndSortsByLength)
{
  TFurnInstallRelations table;
  Fill(table, {{600, 3}, {0, 0}, {300, 2}, {600, 3}, {0, 0}, {900, 4}});
  table.RemoveRelation(3); // the first row equal to row 3 is row 0
  EXPECT_EQ(RowsOf(table), (TRows{{0, 0}, {300, 2}, {600, 3}, {0, 0}, {900, 4}}));
  table.ClearExcessAndSort();
  EXPECT_EQ(RowsOf(table), (TRows{{300, 2}, {600, 3}, {900, 4}}));
  table.RemoveLastRelations();
  EXPECT_EQ(RowsOf(table), (TRows{{300, 2}, {600, 3}}));
  EXPECT_THROW(table.RemoveRelation(2), EListError);
  EXPECT_THROW(table.RemoveRelation(-1), EListError);
  table.Clear();
  EXPECT_THROW(table.RemoveLastRelations(), EListError);
}

TEST(InstallRelations, OwnFormLeavesOutRowsWithoutCountButTheFirst)
{
  TFurnInstallRelations table;
  Fill(table, {{0, 0}, {300, 2}, {450, 0}, {600, 3}});
  TXBSDoc doc;
  table.SaveTo(&doc);
  ASSERT_EQ(doc.Count(), 3);
  EXPECT_EQ(ChildNames(doc), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(doc.GetNode(1)->ReadInteger("Count"), 2);
  EXPECT_EQ(doc.GetNode(1)->FindNode("FurnCount"), nullptr);

  TFurnInstallRelations back;
  Fill(back, {{1, 1}});
  back.LoadFrom(&doc);
  EXPECT_EQ(RowsOf(back), (TRows{{0, 0}, {300, 2}, {600, 3}}));

  // A row in the scheme's own form gives its "FurnCount" first.
  TXBSNode* row = doc.NodeNew("");
  row->WriteFloat("Length", 900);
  row->WriteInteger("FurnCount", 4);
  row->WriteInteger("Count", 9);
  back.LoadFrom(&doc);
  EXPECT_EQ(RowsOf(back).back(), (std::pair<double, int>{900, 4}));
  back.LoadFrom(nullptr);
  EXPECT_EQ(back.Count(), 4);
}

// ---- the scheme --------------------------------------------------------------------------

TEST(InstallationScheme, NewSchemeIsJointKindWithFixedTwoAndInvalid)
{
  TInstallationScheme s(nullptr);
  EXPECT_EQ(s.FastType(), pftJoint);
  EXPECT_EQ(s.DatumMode(), fdmJoint);
  EXPECT_EQ(RowsOf(s.Relations()), (TRows{{0, 2}}));
  EXPECT_TRUE(s.Relations().IsValid());
  EXPECT_DOUBLE_EQ(s.PrimStep(), 32);
  EXPECT_DOUBLE_EQ(s.AdditStep(), 32);
  EXPECT_EQ(s.SchType(), stFix);
  EXPECT_FALSE(s.Fix());
  EXPECT_EQ(s.GetFurnCount(50), 2);
  EXPECT_EQ(s.GetFurnCount(2000), 2);
  EXPECT_FALSE(s.IsValid());
  s.SetName("Dowels");
  EXPECT_FALSE(s.IsValid());
  s.SetFurn(FileFurniture("dowel.frw", "Dowel"));
  EXPECT_TRUE(s.IsValid());
}

TEST(InstallationScheme, EachConditionOfValidity)
{
  struct TCase {
    const char* Name;
    void (*Spoil)(TInstallationScheme&);
  };
  const std::vector<TCase> cases{
      {"NoName", [](TInstallationScheme& s) { s.SetName(""); }},
      {"Deleted", [](TInstallationScheme& s) { s.SetDeleted(true); }},
      {"BadTable", [](TInstallationScheme& s) { Fill(s.Relations(), {{0, 2}, {500, 3}}); }},
      {"NoStep", [](TInstallationScheme& s) { s.SetPrimStep(0.001); }},
      {"NoMainFastener", [](TInstallationScheme& s) { s.Furn()->SetFileName(""); }},
  };
  for (const TCase& c : cases) {
    auto s = FullScheme();
    ASSERT_TRUE(s->IsValid());
    c.Spoil(*s);
    EXPECT_FALSE(s->IsValid()) << c.Name;
  }
}

TEST(InstallationScheme, FullNameShowsMainThenAdditionalFastener)
{
  TInstallationScheme s(nullptr);
  s.SetName("Row");
  s.SetSecondFurn(FileFurniture("pin.frw", "Pin"));
  s.UpdateFullName();
  EXPECT_EQ(s.FullName(), "Row");
  s.SetFurn(FileFurniture("screw.frw", "Screw"));
  s.UpdateFullName();
  EXPECT_EQ(s.FullName(), "Row (Screw) [Pin]");
  s.SetSecondFurn(nullptr);
  s.UpdateFullName();
  EXPECT_EQ(s.FullName(), "Row (Screw)");
}

TEST(InstallationScheme, MainFastenerCannotBeRemovedOrEmpty)
{
  TInstallationScheme s(nullptr);
  s.SetFurn(FileFurniture("a.frw", "A"));
  try {
    s.SetFurn(nullptr);
    ADD_FAILURE() << "nil accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Попытка удалить основной крепеж");
  }
  try {
    s.SetFurn(std::make_unique<TFurnitureInfo>(nullptr));
    ADD_FAILURE() << "empty fastener accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Основной крепеж не имеет параметров");
  }
  EXPECT_EQ(s.Furn()->FileName(), "a.frw");
}

TEST(InstallationScheme, StoredChildrenInOrderAndReloaded)
{
  auto s = FullScheme();
  TXBSDoc doc;
  s->SaveTo(&doc);
  EXPECT_EQ(ChildNames(doc),
            (std::vector<std::string>{"Name", "Elements", "Color", "Path", "Class", "FileName", "Type", "Thick1",
                                      "Thick2", "HingeOffset", "StartIndent", "EndIndent", "Percent", "Table",
                                      "PrimStep", "AdditStep", "Furniture", "Additional furniture",
                                      "CheckIntersectionInsideFurn", "CheckIntersection", "FewAdditional"}));
  EXPECT_EQ(doc.ReadInteger("Class"), 13);
  EXPECT_EQ(ChildNames(*doc.FindNode("StartIndent")), (std::vector<std::string>{"Value", "Fix"}));
  // An indent of type itMin leaves its flag out.
  EXPECT_EQ(ChildNames(*doc.FindNode("EndIndent")), (std::vector<std::string>{"Value"}));
  TXBSNode* table = doc.FindNode("Table");
  ASSERT_EQ(table->Count(), 3);
  EXPECT_EQ(ChildNames(*table->GetNode(2)), (std::vector<std::string>{"Length", "FurnCount"}));
  EXPECT_EQ(ChildNames(*doc.FindNode("Furniture")), (std::vector<std::string>{"Name", "Param", "Size"}));
  EXPECT_EQ(ChildNames(*doc.FindNode("Additional furniture")), (std::vector<std::string>{"Name", "File", "Size"}));

  TInstallationScheme back(nullptr);
  back.SetDeleted(true);
  back.LoadFrom(&doc);
  EXPECT_EQ(back.Name(), "Confirmat 7x50");
  EXPECT_EQ(back.Elements(), "Screw\vCap");
  EXPECT_EQ(back.FileName(), "confirmat.sch");
  EXPECT_EQ(back.SchType(), stSymmetric);
  EXPECT_EQ(back.GetTypeNumber(), 1);
  EXPECT_DOUBLE_EQ(back.Thickness1(), 16);
  EXPECT_DOUBLE_EQ(back.Thickness2(), 18);
  EXPECT_DOUBLE_EQ(back.HingeOffset(), 2.5);
  EXPECT_EQ(back.StartIndent().IndentType, itFix);
  EXPECT_DOUBLE_EQ(back.StartIndent().Value, 50);
  EXPECT_EQ(back.EndIndent().IndentType, itMin);
  EXPECT_DOUBLE_EQ(back.EndIndent().Value, 37.5);
  EXPECT_TRUE(back.Fix());
  EXPECT_TRUE(back.Percent());
  EXPECT_EQ(RowsOf(back.Relations()), Lengths);
  EXPECT_DOUBLE_EQ(back.PrimStep(), 16);
  EXPECT_DOUBLE_EQ(back.AdditStep(), 24);
  ASSERT_NE(back.Furn()->Params(), nullptr);
  EXPECT_EQ(back.Furn()->Params()->FastType(), pftScrew);
  EXPECT_DOUBLE_EQ(dynamic_cast<TScrewFastener&>(*back.Furn()->Params()).d1, 4);
  EXPECT_EQ(back.SecondFurn()->FileName(), "pin.frw");
  EXPECT_TRUE(back.CheckIntersectionInsideFurn());
  EXPECT_TRUE(back.CheckIntersection());
  EXPECT_TRUE(back.FewAdditionalFurn());
  EXPECT_FALSE(back.Deleted());
  EXPECT_EQ(back.FullName(), "Confirmat 7x50 (Screw 4x16) [Pin 8x30]");
  EXPECT_TRUE(back.IsValid());

  TXBSDoc again;
  back.SaveTo(&again);
  EXPECT_EQ(again.GetDataString(), doc.GetDataString());
}

TEST(InstallationScheme, TenRowTableSavesItsFirstEight)
{
  auto s = FullScheme();
  TRows rows;
  for (int i = 1; i <= 10; ++i)
    rows.emplace_back(100.0 * i, i + 1);
  Fill(s->Relations(), rows);
  TXBSDoc doc;
  s->SaveTo(&doc);
  TXBSNode* table = doc.FindNode("Table");
  ASSERT_EQ(table->Count(), 8);
  EXPECT_DOUBLE_EQ(table->GetNode(7)->ReadFloat("Length"), 800);

  TInstallationScheme back(nullptr);
  back.LoadFrom(&doc);
  EXPECT_EQ(RowsOf(back.Relations()), TRows(rows.begin(), rows.begin() + 8));
  EXPECT_EQ(back.GetFurnCount(1000), 9);

  // Reading is not limited: a stored table of ten rows loads whole.
  for (int i = 9; i <= 10; ++i) {
    TXBSNode* row = table->NodeNew("");
    row->WriteFloat("Length", 100.0 * i);
    row->WriteInteger("FurnCount", i + 1);
  }
  back.LoadFrom(&doc);
  EXPECT_EQ(RowsOf(back.Relations()), rows);
}

TEST(InstallationScheme, MissingChildrenReadAsZeroOrKeepTheirPart)
{
  TXBSDoc doc;
  doc.WriteString("Name", "Bare");
  TInstallationScheme s(nullptr);
  s.SetStartIndent(TIndent{itFix, 12});
  s.SetFurn(FileFurniture("keep.frw", "Keep"));
  s.LoadFrom(&doc);
  EXPECT_EQ(s.Name(), "Bare");
  EXPECT_DOUBLE_EQ(s.PrimStep(), 0);
  EXPECT_DOUBLE_EQ(s.AdditStep(), 0);
  EXPECT_EQ(s.StartIndent().IndentType, itFix);
  EXPECT_DOUBLE_EQ(s.StartIndent().Value, 12);
  EXPECT_EQ(RowsOf(s.Relations()), (TRows{{0, 2}}));
  EXPECT_EQ(s.Furn()->FileName(), "keep.frw");
  // A file name of its own is missing: the name stands for it.
  EXPECT_EQ(s.FileName(), "Bare");
}

TXBSNode* OldScheme(TXBSNode* Parent, const std::string& Name)
{
  TXBSNode* n = Parent->NodeNew("Item");
  n->SetAsString(Name);
  n->WriteInteger("Type", stRearWall);
  n->WriteFloat("Thick1", 18);
  n->WriteFloat("Thick2", 16);
  n->WriteFloat("HingeOffset", 1);
  TXBSNode* start = n->NodeNew("StartIndent");
  start->WriteFloat("Value", 40);
  start->WriteBool("Fix", true);
  n->WriteBool("Percent", true);
  TXBSNode* table = n->NodeNew("Table");
  for (const auto& [length, count] : Lengths) {
    TXBSNode* row = table->NodeNew("");
    row->WriteFloat("Length", length);
    row->WriteInteger("FurnCount", count);
  }
  n->WriteFloat("PrimStep", 32);
  n->WriteFloat("AdditStep", 20);
  n->WriteString("Group", "Cabinets");
  TXBSNode* furn = n->NodeNew("Furniture");
  furn->WriteString("Name", "Minifix");
  furn->WriteString("File", "minifix.frw");
  // Flags of the new form mean nothing here.
  n->WriteBool("CheckIntersection", true);
  return n;
}

TEST(InstallationScheme, OldFormNamesTheSchemeByItsValue)
{
  TXBSDoc doc;
  TXBSNode* node = OldScheme(&doc, "Back wall");
  TInstallationScheme s(nullptr);
  s.SetEndIndent(TIndent{itFix, 7});
  s.SetSecondFurn(FileFurniture("stays.frw", "Stays"));
  s.SetDeleted(true);
  s.OldLoadFrom(node);
  EXPECT_EQ(s.Name(), "Back wall");
  EXPECT_EQ(s.SchType(), stRearWall);
  EXPECT_DOUBLE_EQ(s.Thickness1(), 18);
  EXPECT_DOUBLE_EQ(s.Thickness2(), 16);
  EXPECT_DOUBLE_EQ(s.HingeOffset(), 1);
  EXPECT_EQ(s.StartIndent().IndentType, itFix);
  EXPECT_DOUBLE_EQ(s.StartIndent().Value, 40);
  // No "EndIndent" and no "Additional furniture": both kept.
  EXPECT_EQ(s.EndIndent().IndentType, itFix);
  EXPECT_DOUBLE_EQ(s.EndIndent().Value, 7);
  EXPECT_EQ(s.SecondFurn()->FileName(), "stays.frw");
  EXPECT_TRUE(s.Percent());
  EXPECT_EQ(RowsOf(s.Relations()), Lengths);
  EXPECT_DOUBLE_EQ(s.AdditStep(), 20);
  EXPECT_EQ(s.Group(), "Cabinets");
  EXPECT_EQ(s.Furn()->FileName(), "minifix.frw");
  EXPECT_FALSE(s.CheckIntersection());
  EXPECT_FALSE(s.Deleted());
  EXPECT_EQ(s.FullName(), "Back wall (Minifix) [Stays]");
  EXPECT_TRUE(s.IsValid());

  // Stored again in the new form and reloaded, the group is gone and the rest stays.
  TXBSDoc stored;
  s.SaveTo(&stored);
  TInstallationScheme back(nullptr);
  back.LoadFrom(&stored);
  EXPECT_EQ(back.Name(), "Back wall");
  EXPECT_EQ(back.Group(), "");
  EXPECT_EQ(RowsOf(back.Relations()), Lengths);
  EXPECT_EQ(back.GetFurnCount(700), 4);
  EXPECT_DOUBLE_EQ(back.CalcStep(700, 4), 224);
}

TEST(InstallationScheme, CopyKeepsStoredDataOnly)
{
  auto s = FullScheme();
  TXBSDoc doc;
  OldScheme(&doc, "Grouped");
  s->OldLoadFrom(doc.GetNode(0));
  s->SetDeleted(true);
  std::unique_ptr<TInstallationScheme> copy = s->MakeCopy();
  EXPECT_FALSE(copy->Deleted());
  EXPECT_EQ(copy->Group(), "");
  EXPECT_EQ(copy->Name(), "Grouped");
  EXPECT_EQ(RowsOf(copy->Relations()), Lengths);
  EXPECT_EQ(copy->Designer(), s->Designer());
}

TEST(InstallationScheme, PlanesAndSettingsCopiedApart)
{
  auto src = FullScheme();
  TInstallationScheme s(nullptr);
  s.LoadPlanesInfoFrom(*src);
  EXPECT_DOUBLE_EQ(s.Thickness1(), 16);
  EXPECT_DOUBLE_EQ(s.Thickness2(), 18);
  EXPECT_DOUBLE_EQ(s.HingeOffset(), 2.5);
  EXPECT_FALSE(s.CheckIntersection());
  s.LoadSettingsFrom(*src);
  EXPECT_TRUE(s.CheckIntersection());
  EXPECT_TRUE(s.CheckIntersectionInsideFurn());
  EXPECT_FALSE(s.FewAdditionalFurn());
}

TEST(InstallationScheme, FastenerOfUnknownKindOrSchemeIsRefused)
{
  for (const int kind : {static_cast<int>(pftJoint), 99}) {
    TXBSDoc doc;
    TXBSNode* furn = doc.NodeNew("Furniture");
    TXBSNode* param = furn->NodeNew("Param");
    param->WriteString("Name", "Nested");
    param->WriteInteger("Class", kind);
    TInstallationScheme s(nullptr);
    EXPECT_THROW(s.LoadFrom(&doc), E3DError) << kind;
    EXPECT_THROW(s.Furn()->LoadFromXBS(furn), E3DError) << kind;
  }
}

// A furniture value of the command options: keeps what it is given as stored data.
class TStoredFurnitureValue : public TScriptFurnitureValue {
public:
  void SaveToXBS(TXBSNode* Node) const override { Node->Assign(FData); }
  void LoadFromXBS(TXBSNode* Node) override { FData.Assign(*Node); }
  const TXBSDoc& Data() const { return FData; }
  TXBSDoc& Data() { return FData; }

private:
  TXBSDoc FData;
};

std::string StoredForm(const TFurnitureInfo& Furn)
{
  TXBSDoc doc;
  Furn.SaveToXBS(&doc);
  return doc.GetDataString();
}

// What a fastener reads from the value, in the fastener's stored form.
std::string StoredForm(const TStoredFurnitureValue& Value)
{
  TXBSDoc doc;
  Value.SaveToXBS(&doc);
  TFurnitureInfo furn(nullptr);
  furn.LoadFromXBS(&doc);
  return StoredForm(furn);
}

TEST(InstallationScheme, FastenersTravelThroughCommandValues)
{
  auto s = FullScheme();
  TStoredFurnitureValue main;
  TStoredFurnitureValue second;
  s->GetFurniture(main);
  s->GetAdditionalFurniture(second);
  EXPECT_EQ(StoredForm(main), StoredForm(*s->Furn()));
  EXPECT_EQ(StoredForm(second), StoredForm(*s->SecondFurn()));
  EXPECT_EQ(ChildNames(main.Data()), (std::vector<std::string>{"Name", "Param", "Size"}));
  EXPECT_EQ(ChildNames(second.Data()), (std::vector<std::string>{"Name", "File", "Size"}));

  TInstallationScheme t(nullptr);
  t.SetName("Copy");
  t.SetFurniture(main);
  EXPECT_EQ(t.FullName(), "Copy (Screw 4x16)");
  t.SetAdditionalFurniture(second);
  EXPECT_EQ(t.FullName(), "Copy (Screw 4x16) [Pin 8x30]");
  ASSERT_NE(t.Furn()->Params(), nullptr);
  EXPECT_TRUE(TParamFastener::FastenerEqual(*t.Furn()->Params(), *s->Furn()->Params()));
  EXPECT_EQ(t.SecondFurn()->FileName(), "pin.frw");
  EXPECT_EQ(StoredForm(*t.Furn()), StoredForm(*s->Furn()));
  EXPECT_EQ(StoredForm(*t.SecondFurn()), StoredForm(*s->SecondFurn()));
  EXPECT_TRUE(t.IsValid());

  // An empty value is taken as it is: the scheme is left without main fastener.
  TStoredFurnitureValue none;
  t.SetFurniture(none);
  EXPECT_TRUE(t.Furn()->Empty());
  EXPECT_EQ(t.FullName(), "Copy");
  EXPECT_FALSE(t.IsValid());
  t.GetAdditionalFurniture(none);
  EXPECT_EQ(StoredForm(none), StoredForm(second));
}

TEST(InstallationScheme, CommandValueOfUnknownKindOrSchemeChangesNothing)
{
  for (const int kind : {static_cast<int>(pftJoint), 99}) {
    auto s = FullScheme();
    const std::string mainBefore = StoredForm(*s->Furn());
    const std::string secondBefore = StoredForm(*s->SecondFurn());
    TStoredFurnitureValue bad;
    bad.Data().WriteString("Name", "Nested");
    TXBSNode* param = bad.Data().NodeNew("Param");
    param->WriteString("Name", "Nested");
    param->WriteInteger("Class", kind);
    EXPECT_THROW(s->SetFurniture(bad), E3DError) << kind;
    EXPECT_THROW(s->SetAdditionalFurniture(bad), E3DError) << kind;
    EXPECT_EQ(StoredForm(*s->Furn()), mainBefore) << kind;
    EXPECT_EQ(StoredForm(*s->SecondFurn()), secondBefore) << kind;
    EXPECT_EQ(s->FullName(), "Confirmat 7x50 (Screw 4x16) [Pin 8x30]") << kind;
  }
}

TEST(InstallationScheme, JointBlockIsRefused)
{
  auto s = FullScheme();
  EXPECT_THROW(s->MakeFastener(nullptr), E3DError);
}

// ---- the factory -------------------------------------------------------------------------

TEST(InstallationScheme, FactoryMakesSchemeForJointKind)
{
  EXPECT_FALSE(TParamFastenerFactory::Builtin().IsRegistered(pftJoint));
  const TParamFastenerFactory& f = FurnitureFastenerFactory();
  ASSERT_TRUE(f.IsRegistered(pftJoint));
  EXPECT_TRUE(f.IsRegistered(pftScrew));
  std::unique_ptr<TParamFastener> made = f.CreateNew(pftJoint);
  EXPECT_NE(dynamic_cast<TInstallationScheme*>(made.get()), nullptr);
  EXPECT_EQ(made->FastType(), pftJoint);

  // A stored scheme comes back whole through its kind number.
  auto s = FullScheme();
  TXBSDoc doc;
  s->SaveTo(&doc);
  std::unique_ptr<TParamFastener> loaded = f.CreateFromNode(&doc);
  auto* scheme = dynamic_cast<TInstallationScheme*>(loaded.get());
  ASSERT_NE(scheme, nullptr);
  EXPECT_EQ(RowsOf(scheme->Relations()), Lengths);
  EXPECT_TRUE(scheme->IsValid());
  // So does a copy made by the base.
  std::unique_ptr<TParamFastener> copy = TParamFastener::MakeCopy(static_cast<const TParamFastener*>(s.get()));
  EXPECT_TRUE(TParamFastener::FastenerEqual(*copy, *s));

  TParamFastenerFactory own;
  EXPECT_THROW(own.CreateNew(pftJoint), E3DError);
  RegisterInstallationScheme(own);
  EXPECT_NE(dynamic_cast<TInstallationScheme*>(own.CreateNew(pftJoint).get()), nullptr);
}

// ---- the scheme list ---------------------------------------------------------------------

TEST(InstallSchemes, SavesValidSchemesAndReloads)
{
  TInstallSchemes list(nullptr);
  list.Add(FullScheme());
  list.CreateEmptyScheme()->SetName("Invalid");
  auto second = FullScheme();
  second->SetName("Second");
  list.Add(std::move(second));
  TXBSDoc doc;
  list.SaveTo(&doc);
  TXBSNode* schemes = doc.FindNode("Schemes");
  ASSERT_NE(schemes, nullptr);
  EXPECT_EQ(ChildNames(*schemes), (std::vector<std::string>{"Scheme", "Scheme"}));

  TInstallSchemes back(nullptr);
  back.CreateEmptyScheme();
  back.LoadFrom(schemes);
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back[0]->Name(), "Confirmat 7x50");
  EXPECT_EQ(back[1]->Name(), "Second");
  EXPECT_EQ(RowsOf(back[1]->Relations()), Lengths);
  back.LoadFrom(nullptr);
  EXPECT_EQ(back.Count(), 2);

  // Adding the same schemes again changes nothing; a new name is appended.
  back[1]->SetName("Renamed");
  back.AddFrom(&doc);
  ASSERT_EQ(back.Count(), 3);
  EXPECT_EQ(back[2]->Name(), "Second");
  back.AddFrom(&doc);
  EXPECT_EQ(back.Count(), 3);
}

TEST(InstallSchemes, OldListReadsEveryChild)
{
  TXBSDoc doc;
  TXBSNode* schemes = doc.NodeNew("Schemes");
  OldScheme(schemes, "First");
  OldScheme(schemes, "Second")->SetName("Other");
  TInstallSchemes list(nullptr);
  list.CreateEmptyScheme();
  list.OldLoadFrom(&doc);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[1]->Name(), "Second");
  EXPECT_EQ(list[1]->Group(), "Cabinets");
  TXBSDoc none;
  list.OldLoadFrom(&none);
  EXPECT_EQ(list.Count(), 0);
}

TEST(InstallSchemes, LookupsDeletionAndSorting)
{
  TInstallSchemes list(nullptr);
  EXPECT_THROW(list.LastScheme(), EListError);
  const std::vector<std::pair<std::string, std::string>> names{
      {"beta", "b.sch"}, {"Alpha", ""}, {"beta", "c.sch"}, {"Гамма", "g.sch"}, {"альфа", "a.sch"}};
  for (const auto& [name, file] : names) {
    TInstallationScheme* s = list.CreateEmptyScheme();
    s->SetName(name);
    s->SetFileName(file);
  }
  EXPECT_EQ(list.Find("beta"), list[2]);
  EXPECT_EQ(list.Find("Beta"), nullptr);
  EXPECT_EQ(list.GetNum(list[3]), 3);
  TInstallationScheme stranger(nullptr);
  EXPECT_EQ(list.GetNum(&stranger), -1);
  stranger.SetFileName("c.sch");
  EXPECT_EQ(list.GetSimilarSchemeNum(&stranger), 2);
  stranger.SetFileName("");
  stranger.SetName("Alpha");
  EXPECT_EQ(list.GetSimilarSchemeNum(&stranger), 1);
  EXPECT_EQ(list.GetSimilarSchemeNum(nullptr), -1);
  EXPECT_EQ(list.LastScheme(), list[4]);

  list[0]->SetDeleted(true);
  list.ClearDeleted();
  list.DoSort();
  std::vector<std::string> sorted;
  for (int i = 0; i < list.Count(); ++i)
    sorted.push_back(list[i]->Name());
  EXPECT_EQ(sorted, (std::vector<std::string>{"Alpha", "beta", "альфа", "Гамма"}));
}

} // namespace
