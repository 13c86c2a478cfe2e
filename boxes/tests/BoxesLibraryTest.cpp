/*
 * Checks how a library of drawer records is saved, loaded, sorted and edited, mostly through real
 * files in a temporary folder owned by the test fixture. Builder functions in the unnamed
 * namespace fill one record of each of three kinds with known values; tests add these to a
 * library, save it, load the file into a second library and compare the two. Other tests assemble
 * or alter documents node by node, or write raw bytes, to pin the stored layout and the refusal of
 * damaged or foreign files. Saving sorts the library in place, so indices used after a save refer
 * to the sorted order, not to the order of adding.
 */
#include "boxes/BoxKinds.h"
#include "boxes/BoxesLibrary.h"

#include "furniture/ParamFastenerKinds.h"
#include "persistence/PropertyTable.h"
#include "persistence/Stream.h"
#include "persistence/TempFile.h"
#include "persistence/Variant.h"
#include "persistence/XBSDoc.h"
#include "persistence/tests/XbsSamples.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Binary mode keeps the bytes unconverted, which the exact comparisons below need. A file that
// cannot be opened gives an empty string, so a test that depends on real content has to check for
// that first, as XmlVariantIsRead does.
std::string ReadBytes(const std::string& FileName)
{
  std::ifstream in(FileName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held; empty Bytes leave an empty file behind. The stream closes on
// return, so a time stamp read after the call already covers this write.
void WriteBytes(const std::string& FileName, std::string_view Bytes)
{
  std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
  out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

// The caller owns the result and hands it on to a setter or a list entry. h is the same for each
// hole; tests vary just x, y and d.
std::unique_ptr<TBlindHoleFastener> Hole(double X, double Y, double D)
{
  auto hole = std::make_unique<TBlindHoleFastener>();
  hole->x = X;
  hole->y = Y;
  hole->d = D;
  hole->h = 12;
  return hole;
}

void AddHoles(TBoxPanelHoleList& List, std::initializer_list<double> Xs)
{
  // y grows by one per hole, so {20, 30, 40} gives the points (20, 9), (30, 10) and (40, 11).
  // Holes in one list therefore differ in both coordinates, and a mix-up of entries shows in a
  // comparison.
  double y = 9;
  for (double x : Xs) {
    List.AddNew().SetFast(Hole(x, y, 5));
    y += 1;
  }
}

// Rails of several lengths, each with its own holes, parts and material.
void FillRails(TBoxParamsCustom& Box, std::initializer_list<double> Widths)
{
  TBoxWidthList& list = Box.BoxWidthList();
  // Drops any rails the list already holds, so that its count ends up equal to the number of
  // widths.
  list.Clear();
  double n = 0;
  for (double w : Widths) {
    TBoxGuideRail& rail = list.AddNew();
    rail.Width = w;
    // n is the rail's index and makes the sizes of each rail distinct. For the widths {300, 350,
    // 450} the third rail has n = 2 and gets 39, 71.5 and 450 - 37 = 413, the values
    // EveryKindRoundTrips looks for after loading.
    rail.HolesBox().Sizes = {37 + n, 69.5 + n, w - 37};
    rail.HolesNiche().Sizes = {9.5 + n};
    // The name has a carriage return in its middle, as in "Направляющая 450\rART-2", so a round
    // trip also covers a control character inside a stored string.
    rail.Material().MaterialName = "Направляющая " + std::to_string(static_cast<int>(w)) + "\rART-" + std::to_string(static_cast<int>(n));
    rail.Material().Thickness = 12.5;
    rail.Parts = {"Шуруп 4x16", "Заглушка"};
    AddHoles(rail.HolesSidePlast(), {32, 64 + n});
    AddHoles(rail.HolesSideTorec(), {100});
    ++n;
  }
  // The last rail becomes the active one: three widths give index 2, and the round trip then
  // expects that rail's width, 450, as CurrentWidth.
  list.SetActiveIndex(static_cast<int>(Widths.size()) - 1);
  list.SizesSideHolesPlastFromFacade = false;
}

std::unique_ptr<TBoxParamsStandart> MakeStandart()
{
  auto box = std::make_unique<TBoxParamsStandart>();
  // Defaults come first, since applied later they could overwrite the values set below. Fields
  // left alone keep their default, and the round trip checks one of these too: FastSetupBox().Step
  // stays 32.
  box->SetDefaults();
  box->Name = "Ящик стандартный";
  box->PictureFile = "/картинки/ящик.png";
  box->OffsetTop = 18.5;
  box->KorpPlus = 2;
  box->BoxConstruction = bctVertFront;
  box->BoxBottomType = bbtInsertPanel;
  box->BottomInsertDepth = 12;
  box->BoxGuideRailsType = bgrtUnderBottom;
  box->BackPanelOnBottom = true;
  box->CutInFacadeType = ciftCutter;
  box->Rez2 = 0.25;
  box->CutForBottom().SetName("Паз под дно");
  box->CutForBottom().SetWidth(4);
  box->CutForBottom().SetDepth(8);
  // The setup records for the box, the bottom and the vertical facade each get a change in a
  // different field, so storing one under another's key would show up as a difference.
  box->FastSetupBox().FastMainCountAfter = 3;
  box->FastSetupBottom().SetupFastener = false;
  box->FastSetupFacadeVert().Step = 16;
  AddHoles(box->HolesBack(), {20, 30, 40});
  FillRails(*box, {300, 350, 450});
  box->Fasts().SetSides(Hole(0, 0, 8));
  box->Fasts().SetFacade(Hole(0, 0, 5));
  return box;
}

// The hole lists get 2, 1 and 4 entries, so a list saved or loaded in place of another is caught
// by its count alone.
std::unique_ptr<TBoxParamsSys> MakeSys()
{
  auto box = std::make_unique<TBoxParamsSys>();
  box->SetDefaults();
  box->Name = "Метабокс";
  box->FacadeType = bsftFalsity;
  box->SideHeight = 86;
  box->BackTop = true;
  box->MinusFalsityNotDSPBackDSP = 12.75;
  box->HolesBackBaseTop = true;
  AddHoles(box->HoleListFront(), {10, 20});
  AddHoles(box->HoleListBack(), {15});
  AddHoles(box->HoleListBottom(), {5, 6, 7, 8});
  FillRails(*box, {270, 500});
  return box;
}

// The shelf has a single rail, and its name sorts before those of the other two builders, so it
// comes first in a saved library that holds all three.
std::unique_ptr<TBoxParamsBoard> MakeBoard()
{
  auto box = std::make_unique<TBoxParamsBoard>();
  box->SetDefaults();
  box->Name = "Выдвижная полка";
  box->OffsetSide = 3;
  box->BoxDepthMinus = 20;
  FillRails(*box, {400});
  box->Fasts().SetGuideRails(Hole(0, 0, 4));
  return box;
}

// GoogleTest builds a new fixture for each test, so each has its own Folder object. File only
// forms a path: the file itself has to be written by the test, and FailedSaveLeavesTheOldFile
// relies on a path whose folder was never made.
class BoxesLibraryFile : public ::testing::Test {
protected:
  TTempFolder Folder{"boxes"};
  std::string File(const std::string& Name) const { return Folder.PathOf(Name); }
};

} // namespace

TEST_F(BoxesLibraryFile, EveryKindRoundTrips)
{
  TBoxesLibrary library;
  library.Add(MakeStandart());
  library.Add(MakeSys());
  library.Add(MakeBoard());
  // Index 1 is "Метабокс". It was added second and also sorts second, so the active index is 1
  // both before and after the save.
  library.SetActiveIndex(1);
  library.SaveToFile(File("lib.bbb"));

  TBoxesLibrary loaded;
  ASSERT_TRUE(loaded.LoadFromFile(File("lib.bbb"))) << loaded.LastError();
  ASSERT_EQ(loaded.Count(), 3);
  // Filling the list from a file does not count as a change to the library.
  EXPECT_FALSE(loaded.IsChanged);
  // Sorted: Выдвижная полка, Метабокс, Ящик стандартный; Метабокс stays active.
  EXPECT_EQ(loaded.Items(0).Name, "Выдвижная полка");
  EXPECT_EQ(loaded.Items(1).Name, "Метабокс");
  EXPECT_EQ(loaded.ActiveIndex(), 1);
  // The library that was saved also keeps its active record, although saving reordered its list.
  EXPECT_EQ(library.ActiveItem()->Name, "Метабокс");

  // Comparing by index works because SaveToFile has sorted the source library as well; with the
  // order of adding, index 0 would be the standard drawer on one side and the shelf on the other.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(loaded.Items(i).ClassInfo().Name(), library.Items(i).ClassInfo().Name());
    EXPECT_TRUE(TBoxParamsCustom::BoxesEqual(loaded.Items(i), library.Items(i))) << library.Items(i).Name;
  }
  // A cast to a reference throws std::bad_cast when the record is of another kind, so a wrong kind
  // fails the test here rather than giving a null pointer.
  const auto& standart = dynamic_cast<const TBoxParamsStandart&>(loaded.Items(2));
  EXPECT_EQ(standart.BoxConstruction, bctVertFront);
  EXPECT_EQ(standart.BoxGuideRailsType, bgrtUnderBottom);
  EXPECT_EQ(standart.CutForBottom().Name(), "Паз под дно");
  EXPECT_EQ(standart.FastSetupBox().FastMainCountAfter, 3);
  EXPECT_FALSE(standart.FastSetupBottom().SetupFastener);
  EXPECT_EQ(standart.FastSetupBox().Step, 32);
  ASSERT_EQ(standart.HolesBack().Count(), 3);
  EXPECT_EQ(standart.HolesBack().GetMaxX(), 40);
  ASSERT_EQ(standart.BoxWidthList().Count(), 3);
  EXPECT_EQ(standart.BoxWidthList().Items(2).HolesBox().Sizes, (std::vector<double>{39, 71.5, 413}));
  EXPECT_EQ(standart.BoxWidthList().CurrentWidth, 450);
  const auto& sys = dynamic_cast<const TBoxParamsSys&>(loaded.Items(1));
  EXPECT_EQ(sys.FacadeType, bsftFalsity);
  EXPECT_EQ(sys.HoleListBottom().Count(), 4);
  EXPECT_EQ(sys.SideHeight, 86);
  const auto& board = dynamic_cast<const TBoxParamsBoard&>(loaded.Items(0));
  EXPECT_EQ(board.BoxDepthMinus, 20);

  // Saving what was read gives the same file.
  loaded.SaveToFile(File("again.bbb"));
  // Equal bytes also show that the sort and the stored active index are stable: a second pass
  // through load and save moves nothing.
  EXPECT_EQ(ReadBytes(File("again.bbb")), ReadBytes(File("lib.bbb")));
}

// Two calls of one builder give separate but equal records, so equality goes by content and not by
// identity. Each change made here sits deep inside a record: an offset in a nested setup record,
// and one hole of a list moved from x = 20 to x = 21.
TEST_F(BoxesLibraryFile, DifferingRecordsAreNotEqual)
{
  auto a = MakeStandart();
  auto b = MakeStandart();
  EXPECT_TRUE(TBoxParamsCustom::BoxesEqual(*a, *b));
  b->FastSetupFacadeHor().OffsetSide = 26;
  EXPECT_FALSE(TBoxParamsCustom::BoxesEqual(*a, *b));
  auto c = MakeSys();
  auto d = MakeSys();
  d->HoleListFront().Items(1).Hole()->x = 21;
  EXPECT_FALSE(TBoxParamsCustom::BoxesEqual(*c, *d));
}

// The file as its parts describe it, node by node, against the library's output.
TEST_F(BoxesLibraryFile, GoldenFileOfOneShelf)
{
  // The record returned by NewBoardBox belongs to the library, so the reference is filled in place
  // and stays usable after the save, where its material is written once more for the expected
  // document.
  TBoxesLibrary library;
  auto& board = dynamic_cast<TBoxParamsBoard&>(library.NewBoardBox());
  board.Name = "Полка";
  board.OffsetSide = 2;
  // The default list holds one rail of width 350, which is what the expected nodes below describe.
  board.BoxWidthList().SetDefaults();
  library.SaveToFile(File("one.bbb"));

  TXBSDoc doc;
  // Nodes are added in the order in which they must appear in the file. The comparison is made on
  // bytes, so two swapped keys fail it even when their values are right.
  doc.Clear();
  doc.SetName("BoxesLibrary");
  doc.NodeNew("Version")->SetAsInteger(9);
  TXBSNode* box = doc.NodeNew("BoardBox");
  box->NodeNew("OffsetSide")->SetAsFloat(2);
  box->NodeNew("BoxDepthMinus")->SetAsFloat(0);
  box->NodeNew("Name")->SetAsString("Полка");
  // An empty string is stored as a node of its own, and so are the zero offsets after it; default
  // values are not left out of a box.
  box->NodeNew("PictureFile")->SetAsString("");
  for (const char* name : {"OffsetTop", "OffsetBottomFast", "OffsetFastSideBottom", "OffsetFastHole2", "KorpPlus"})
    box->NodeNew(name)->SetAsFloat(0);
  TXBSNode* widths = box->NodeNew("BoxWidthList");
  TXBSNode* rail = widths->NodeNew("BoxWidth");
  rail->NodeNew("Width")->SetAsFloat(350);
  for (const char* name : {"HolesBox", "HolesNiche"}) {
    TXBSNode* holes = rail->NodeNew(name);
    // A size list without entries still has a count and an empty Params node, whereas the two hole
    // lists further down are bare nodes.
    holes->NodeNew("ItemsCount")->SetAsInteger(0);
    holes->NodeNew("Params");
  }
  board.BoxWidthList().Items(0).Material().SaveTo(rail->NodeNew("Material"));
  rail->NodeNew("HolesSidePlast");
  rail->NodeNew("HolesSideTorec");
  widths->NodeNew("CurrentWidth")->SetAsFloat(350);
  // The document ends with this box. There is no ActiveIndex node, because the sole record stands
  // at index 0 and that position is stored by leaving the node out.
  box->NodeNew("Validate")->SetAsBool(true);
  TMemoryStream expected;
  doc.SaveToStream(expected);

  const std::string bytes = ReadBytes(File("one.bbb"));
  EXPECT_EQ(bytes, std::string(expected.Bytes().begin(), expected.Bytes().end()));
  ASSERT_GE(bytes.size(), 4u);
  // The length 4 has to be given: the literal contains zero bytes, and a string built from it
  // without a length would end at the first of them.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x01\x00\x00\xFF", 4));
}

TEST_F(BoxesLibraryFile, MaterialOfTheGoldenRail)
{
  // The rail's material in the golden file is written by the material record; here its
  // keys and their order are pinned.
  TBoxGuideRail rail;
  TXBSDoc doc;
  // The document serves as the parent node itself, so the material's keys become its direct
  // children and can be read off by index in stored order.
  rail.Material().SaveTo(&doc);
  std::vector<std::string> names;
  for (int i = 0; i < doc.Count(); ++i)
    names.push_back(doc.GetNode(i)->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"PogonMat", "MaterialName", "Thickness", "Width", "ButtMaterial"}));
}

// Saving sorts the records by name and must carry the active record along. Each case gives the
// names in order of adding, the index set, the sorted names and the index expected in the
// document.
TEST_F(BoxesLibraryFile, SortOrderAndActiveIndex)
{
  struct TCase {
    std::vector<std::string> Names;
    int Active;
    std::vector<std::string> Sorted;
    int StoredActive; // -2: no "ActiveIndex" node
  };
  // In the first case "a" is active at index 2 and sorts to 0, so no node is written. In the
  // second "apple" moves from 0 to 1, because a capital B sorts before a small a. Cyrillic names
  // come after Latin ones. Index 5 of two records and an empty list both store -1, while -3 stores
  // no node.
  const TCase cases[] = {
      {{"b", "c", "a"}, 2, {"a", "b", "c"}, -2},
      {{"apple", "Banana"}, 0, {"Banana", "apple"}, 1},
      {{"Ящик", "Box", "zeta"}, 0, {"Box", "zeta", "Ящик"}, 2},
      {{"x", "y"}, 5, {"x", "y"}, -1},
      {{"x", "y"}, -3, {"x", "y"}, -2},
      {{}, 0, {}, -1},
  };
  for (const TCase& c : cases) {
    TBoxesLibrary library;
    for (const std::string& name : c.Names)
      library.NewStandartBox().Name = name;
    library.SetActiveIndex(c.Active);
    // Taken before SaveToRoot, because that call reorders the list. Comparing the pointers
    // afterwards shows that the index follows the record and does not stay on the position.
    TBoxParamsCustom* active = library.ActiveItem();
    TXBSDoc doc;
    library.SaveToRoot(&doc);
    std::vector<std::string> sorted;
    for (int i = 0; i < library.Count(); ++i)
      sorted.push_back(library.Items(i).Name);
    EXPECT_EQ(sorted, c.Sorted);
    // A missing node is reported as null. The table marks that case with -2 because -1 is a value
    // that really gets stored.
    TXBSNode* stored = doc.FindNode("ActiveIndex");
    if (c.StoredActive == -2)
      EXPECT_EQ(stored, nullptr);
    else {
      ASSERT_NE(stored, nullptr);
      EXPECT_EQ(stored->GetAsInteger(), c.StoredActive);
    }
    // The type that was being edited is still the one being edited.
    EXPECT_EQ(library.ActiveItem(), active);
  }
}

TEST_F(BoxesLibraryFile, ActiveIndexReadBack)
{
  TBoxesLibrary empty;
  empty.SaveToFile(File("empty.bbb"));
  TXBSDoc doc;
  doc.LoadFromFile(File("empty.bbb"));
  ASSERT_EQ(doc.Count(), 2);
  EXPECT_EQ(doc.GetNode(0)->GetName(), "Version");
  // The fallback 0 differs from the expected -1, so a missing key cannot pass for a stored one.
  EXPECT_EQ(doc.ReadInteger("ActiveIndex", 0), -1);
  TBoxesLibrary loaded;
  EXPECT_TRUE(loaded.LoadFromFile(File("empty.bbb")));
  EXPECT_EQ(loaded.Count(), 0);
  EXPECT_EQ(loaded.ActiveItem(), nullptr);

  // An index beyond the list is kept as read; the getter then resets it.
  TXBSDoc five;
  five.SetName("BoxesLibrary");
  five.WriteInteger("ActiveIndex", 5);
  // Of these four nodes two become records. "Box" is the name given to a plain base record, but no
  // class is found for it on reading, so it is skipped just like "Unknown".
  five.NodeNew("StandartBox");
  five.NodeNew("Box");
  five.NodeNew("Unknown");
  five.NodeNew("SysBox");
  TBoxesLibrary two;
  two.LoadFromRoot(&five);
  ASSERT_EQ(two.Count(), 2);
  // The order of these two checks matters: ActiveItem must meet the index 5 as it was read, and
  // ActiveIndex then sets it to 0. The other way round, the reset would come first.
  EXPECT_EQ(two.ActiveItem(), nullptr);
  EXPECT_EQ(two.ActiveIndex(), 0);
  EXPECT_EQ(TBoxesLibrary::GetBoxNodeName(two.Items(1)), "SysBox");
}

TEST_F(BoxesLibraryFile, ExtensionsInAnyCase)
{
  TBoxesLibrary library;
  library.Add(MakeBoard());
  library.SaveToFile(File("upper.BBB"));
  TBoxesLibrary loaded;
  EXPECT_TRUE(loaded.LoadFromFile(File("upper.BBB")));
  EXPECT_EQ(loaded.Count(), 1);
  // Here the whole file name is the extension. std::filesystem reports no extension for a name
  // that merely starts with a dot, so this form needs a check of its own.
  library.SaveToFile(File(".bbb"));
  EXPECT_TRUE(loaded.LoadFromFile(File(".bbb")));
  // The count is still 1 after a second load into the same library: loading replaces the records
  // and does not append to them.
  EXPECT_EQ(loaded.Count(), 1);
  // An empty legacy library goes to the legacy importer, which refuses it.
  WriteBytes(File("legacy.Bb"), "");
  EXPECT_FALSE(loaded.LoadFromFile(File("legacy.Bb")));
  EXPECT_FALSE(loaded.IsChanged);
  // The shelf from the previous load is gone, so a refused file leaves this library empty instead
  // of keeping its old contents.
  EXPECT_EQ(loaded.Count(), 0);
  EXPECT_NE(loaded.LastError().find("legacy.Bb"), std::string::npos);
}

TEST_F(BoxesLibraryFile, XmlVariantIsRead)
{
  // A library in the XML form older versions wrote.
  const std::string fixture = std::string(KD_TEST_DATA_DIR) + "/xml-library.bbb";
  const std::string xml = ReadBytes(fixture);
  // ReadBytes gives an empty string for a file it cannot open, so this stops the test early when
  // the fixture is not where the build says.
  ASSERT_FALSE(xml.empty());
  TBoxesLibrary library;
  ASSERT_TRUE(library.LoadFromFile(fixture)) << library.LastError();
  ASSERT_EQ(library.Count(), 3);
  EXPECT_EQ(library.ActiveIndex(), 1);
  const auto& standart = dynamic_cast<const TBoxParamsStandart&>(library.Items(0));
  EXPECT_EQ(standart.Name, "Ящик из XML");
  EXPECT_EQ(standart.OffsetTop, 20);
  EXPECT_EQ(standart.BoxConstruction, bctFPFrontVert);
  EXPECT_EQ(standart.BoxBottomType, bbtCutsSides);
  EXPECT_EQ(standart.BoxGuideRailsType, bgrtUnderBottom);
  EXPECT_TRUE(standart.CutInFacade);
  EXPECT_FALSE(standart.BackPanelOnBottom); // not part of the XML form
  EXPECT_EQ(standart.MaxSideThickness, 0);  // no defaults in the XML form
  EXPECT_TRUE(standart.FastSetupBox().SetupFastener);
  EXPECT_EQ(standart.FastSetupBox().FastMainCountAfter, 4);
  // A value absent from the XML is 0 here, while MakeStandart, which starts from SetDefaults, has
  // 32 for the same field.
  EXPECT_EQ(standart.FastSetupBox().Step, 0);
  EXPECT_FALSE(standart.FastSetupBottom().SetupFastener);
  const auto& sys = dynamic_cast<const TBoxParamsSys&>(library.Items(1));
  EXPECT_EQ(sys.FacadeType, bsftFalsity);
  EXPECT_EQ(sys.SideHeight, 118);
  EXPECT_TRUE(sys.HolesBackBaseTop);
  const auto& board = dynamic_cast<const TBoxParamsBoard&>(library.Items(2));
  EXPECT_EQ(board.Name, "Полка");
  EXPECT_EQ(board.OffsetSide, 0); // the shelf's own values are not in the XML form
  EXPECT_EQ(ReadBytes(fixture), xml);
}

TEST(BoxesLibrary, UniqueNamesOnInsert)
{
  TBoxesLibrary library;
  TBoxParamsCustom& first = library.InsertBox(0, &TBoxParamsStandart::StaticClassInfo());
  EXPECT_EQ(first.Name, "Новый ящик");
  // This name takes the suffix 1, since names are compared without regard to case. The next
  // insertion finds both "Новый ящик" and number 1 in use and becomes "Новый ящик2".
  library.NewSysBox().Name = "НОВЫЙ ЯЩИК1";
  // An index past the end is accepted and puts the record last, here at position 2.
  TBoxParamsCustom& third = library.InsertBox(99, &TBoxParamsBoard::StaticClassInfo());
  EXPECT_EQ(third.Name, "Новый ящик2");
  EXPECT_EQ(&library.Items(2), &third);
  // Inserting in the middle shifts the later records but does not move the objects: third is still
  // the same record when FindBoxByName returns it below.
  TBoxParamsCustom& fourth = library.InsertBox(1, &TBoxParamsSys::StaticClassInfo());
  EXPECT_EQ(fourth.Name, "Новый ящик3");
  EXPECT_EQ(&library.Items(1), &fourth);
  // A record created by insertion already has its kind's defaults.
  EXPECT_EQ(dynamic_cast<TBoxParamsSys&>(fourth).SideHeight, 100);
  EXPECT_EQ(library.FindBoxByName("новый ЯЩИК2"), &third);
  // The search wants the whole name; a beginning such as "Новый" finds nothing.
  EXPECT_EQ(library.FindBoxByName("Новый"), nullptr);
}

TEST(BoxesLibrary, DeleteFreesOnlyARecordInTheList)
{
  TBoxesLibrary library;
  library.NewStandartBox().Name = "A";
  library.NewSysBox().Name = "B";
  library.NewBoardBox().Name = "C";
  // The two indices just outside the list, -1 and the count itself, are ignored without an
  // exception and without removing a record.
  for (int outside : {-1, 3})
    library.Delete(outside);
  ASSERT_EQ(library.Count(), 3);
  library.Delete(1);
  ASSERT_EQ(library.Count(), 2);
  EXPECT_EQ(library.Items(0).Name, "A");
  EXPECT_EQ(library.Items(1).Name, "C");
  library.Delete(0);
  // The second call removes the record that moved down to index 0 after the first.
  library.Delete(0);
  EXPECT_EQ(library.Count(), 0);
}

// The mapping is case-sensitive and not symmetric: a plain base record is named "Box", but "Box"
// leads to no class. A class that is no drawer record makes NewBox throw.
TEST(BoxesLibrary, NodeNamesOfTheKinds)
{
  EXPECT_EQ(TBoxesLibrary::GetNodeBoxClass("StandartBox"), &TBoxParamsStandart::StaticClassInfo());
  EXPECT_EQ(TBoxesLibrary::GetNodeBoxClass("BoardBox"), &TBoxParamsBoard::StaticClassInfo());
  EXPECT_EQ(TBoxesLibrary::GetNodeBoxClass("SysBox"), &TBoxParamsSys::StaticClassInfo());
  EXPECT_EQ(TBoxesLibrary::GetNodeBoxClass("sysbox"), nullptr);
  EXPECT_EQ(TBoxesLibrary::GetNodeBoxClass("Box"), nullptr);
  TBoxParamsCustom plain;
  EXPECT_EQ(TBoxesLibrary::GetBoxNodeName(plain), "Box");
  EXPECT_THROW(TBoxesLibrary().NewBox(&TBoxSetupFastener::StaticClassInfo()), EBoxError);
}

TEST_F(BoxesLibraryFile, DamagedFiles)
{
  // A valid file to cut short and to spoil.
  TBoxesLibrary source;
  // Added first, but saving sorts by name, so the shelf precedes this drawer in the file. The
  // eCastError case counts on that: the shelf has been read before the bad value is reached.
  source.Add(MakeStandart());
  source.Add(MakeBoard());
  source.SaveToFile(File("good.bbb"));
  const std::string good = ReadBytes(File("good.bbb"));

  TXBSDoc spoiled;
  spoiled.LoadFromFile(File("good.bbb"));
  TXBSNode* standart = spoiled.FindNode("StandartBox");
  ASSERT_NE(standart, nullptr);
  ASSERT_NE(standart->FindNode("BoxBottomType"), nullptr);
  // Changing one value through the document keeps the file well formed, so loading gets past the
  // container and fails on the unknown enumeration name itself.
  standart->FindNode("BoxBottomType")->SetAsString("bbtGlued");
  TMemoryStream spoiledBytes;
  spoiled.SaveToStream(spoiledBytes);
  // A number key holding text that is no number.
  TXBSDoc mistyped;
  mistyped.LoadFromFile(File("good.bbb"));
  mistyped.FindNode("StandartBox")->FindNode("OffsetTop")->SetAsString("шестнадцать");
  TMemoryStream mistypedBytes;
  mistyped.SaveToStream(mistypedBytes);

  // Files that cannot be opened as a library return false and set LastError. Well-formed files
  // with an unusable value throw instead, with a different exception for a wrong enumeration name
  // than for text in a number field.
  enum TExpect { eFalse, eConvertError, eCastError, eTrueEmpty };
  struct TCase {
    const char* Name;
    std::string Bytes;
    TExpect Expect;
  };
  // Byte strings with zeros inside are given with their length, or they would end at the first
  // zero. library.txt holds the bytes of the good file, so its extension alone gets it refused.
  // nokinds.bbb loads as an empty library because it has no node of a known kind.
  const TCase cases[] = {
      {"empty.bbb", "", eFalse},
      {"garbage.bbb", std::string("\x13\x37\x00\x42garbage", 11), eFalse},
      {"cut.bbb", good.substr(0, good.size() / 2), eFalse},
      {"header.bbb", good.substr(0, 5), eFalse},
      {"badxml.bbb", "<?xml version=\"1.0\"?><Lib><StandartBox><Name>x</Name>", eFalse},
      {"text.bbb", "just some words", eFalse},
      {"spoiled.bbb", std::string(spoiledBytes.Bytes().begin(), spoiledBytes.Bytes().end()), eConvertError},
      {"mistyped.bbb", std::string(mistypedBytes.Bytes().begin(), mistypedBytes.Bytes().end()), eCastError},
      {"zipped.bbb", std::string("\x01\x00\x00\xFF\x01\x78\x9C\xDE\xAD\xBE\xEF", 11), eFalse},
      {"library.txt", good, eFalse},
      {"nokinds.bbb", "<Lib><Box/><Thing/></Lib>", eTrueEmpty},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string file = File(c.Name);
    WriteBytes(file, c.Bytes);
    const auto stamp = std::filesystem::last_write_time(file);
    TBoxesLibrary library;
    // The library starts with one record, so the counts checked below tell a cleared list from one
    // that was left untouched.
    library.NewStandartBox();
    switch (c.Expect) {
    case eFalse:
      EXPECT_FALSE(library.LoadFromFile(file));
      EXPECT_NE(library.LastError().find(c.Name), std::string::npos) << library.LastError();
      // An XBS document that cannot be read keeps the reader's reason.
      if (std::string_view(c.Name).ends_with(".bbb") && c.Bytes.starts_with(std::string("\x01\x00\x00\xFF", 4))) {
        // Reached by cut.bbb, header.bbb and zipped.bbb, which have both the extension and the
        // leading four bytes. The other refused files lack one of the two and are only required to
        // be named in the error.
        EXPECT_NE(library.LastError().find("повреждена или слишком велика: "), std::string::npos)
            << library.LastError();
      }
      break;
    case eConvertError:
      EXPECT_THROW(library.LoadFromFile(file), EPropertyConvertError);
      break;
    case eCastError:
      EXPECT_THROW(library.LoadFromFile(file), EVariantTypeCastError);
      // The shelf read before the damaged drawer stays.
      ASSERT_EQ(library.Count(), 1);
      EXPECT_EQ(library.Items(0).Name, "Выдвижная полка");
      break;
    case eTrueEmpty:
      EXPECT_TRUE(library.LoadFromFile(file)) << library.LastError();
      EXPECT_EQ(library.Count(), 0);
      EXPECT_EQ(library.ActiveItem(), nullptr);
      break;
    }
    // Checked after each outcome, including the exceptions: an attempt to load must change neither
    // the file's contents nor its time of writing.
    EXPECT_EQ(ReadBytes(file), c.Bytes);
    EXPECT_EQ(std::filesystem::last_write_time(file), stamp);
  }

  TBoxesLibrary library;
  EXPECT_FALSE(library.LoadFromFile(File("missing.bbb")));
  EXPECT_NE(library.LastError().find("missing.bbb"), std::string::npos);
  // A folder with a library's extension is refused by the return value, like a missing file, and
  // does not raise an exception.
  std::filesystem::create_directory(File("folder.bbb"));
  EXPECT_FALSE(library.LoadFromFile(File("folder.bbb")));
}

// A crafted document of 272 MB of zeros packed into about 270 KB: refused as damaged or
// too large, with the file's name and the reader's reason, and left as it was.
TEST_F(BoxesLibraryFile, ADocumentInflatingBeyondTheCapIsRefusedNamingTheFile)
{
  const std::string file = File("bomb.bbb");
  // The cap is 268435456 bytes, that is 256 * 1024 * 1024. The unpacked size lies above it even if
  // its megabytes are counted as 1000000 bytes.
  const std::string bomb = PackedZeroDocument(272, 1);
  WriteBytes(file, bomb);
  TBoxesLibrary library;
  library.NewStandartBox();
  EXPECT_FALSE(library.LoadFromFile(file));
  const std::string& error = library.LastError();
  // A search backwards from position 0 can match only at the very start, so the message has to
  // begin with this text, including the full path.
  EXPECT_EQ(0u, error.rfind("Библиотека ящиков " + file + " повреждена или слишком велика: ", 0)) << error;
  EXPECT_NE(std::string::npos, error.find("expands beyond 268435456 bytes")) << error;
  EXPECT_EQ(ReadBytes(file), bomb);
}

// Other documents given the library's extension are refused with the load error, in
// either form; they would otherwise open as empty libraries.
TEST_F(BoxesLibraryFile, OtherDocumentsAreRefused)
{
  // Returns the bytes of a document built by Fill. With an empty Root no name is set, which gives
  // a document that says nothing about what it is.
  auto xbs = [](const std::string& Root, const std::function<void(TXBSDoc&)>& Fill) {
    TXBSDoc doc;
    if (!Root.empty())
      doc.SetName(Root);
    Fill(doc);
    TMemoryStream bytes;
    doc.SaveToStream(bytes);
    return std::string(bytes.Bytes().begin(), bytes.Bytes().end());
  };
  struct TCase {
    const char* Name;
    std::string Bytes;
  };
  // Neither a Version key nor a drawer node deeper down makes a document a library: both setup
  // files have a drawer under BoxParams and are still refused.
  const TCase cases[] = {
      {"window-settings.bbb", xbs("Kandrivel", [](TXBSDoc& D) { D.WriteString("RecentFiles", "/x/a.bbb"); })},
      {"setup.bbb", xbs("", [](TXBSDoc& D) {
         D.WriteInteger("Version", 1);
         D.FindOrCreate("SetupParams")->WriteInteger("BoxCount", 3);
         D.FindOrCreate("BoxParams")->NodeNew("StandartBox")->WriteString("Name", "x");
       })},
      {"model.bbb", xbs("Document", [](TXBSDoc& D) { D.WriteInteger("Version", 2); })},
      {"settings.bbb", "<?xml version=\"1.0\"?><Settings><Main><ActiveLanguage>ru</ActiveLanguage></Main></Settings>"},
      {"setup-xml.bbb", "<BoxesSetupParams><BoxCount>2</BoxCount><BoxParams><SysBox><Name>y</Name></SysBox>"
                        "</BoxParams></BoxesSetupParams>"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string file = File(c.Name);
    WriteBytes(file, c.Bytes);
    TBoxesLibrary library;
    EXPECT_FALSE(library.LoadFromFile(file));
    EXPECT_NE(library.LastError().find(c.Name), std::string::npos) << library.LastError();
    EXPECT_EQ(library.Count(), 0);
    EXPECT_EQ(ReadBytes(file), c.Bytes);
  }

  // The XML form is told by its root's name too, whatever it holds.
  WriteBytes(File("named.bbb"), "<BoxesLibrary><Thing/></BoxesLibrary>");
  TBoxesLibrary library;
  EXPECT_TRUE(library.LoadFromFile(File("named.bbb"))) << library.LastError();
}

TEST_F(BoxesLibraryFile, FailedSaveLeavesTheOldFile)
{
  TBoxesLibrary library;
  library.Add(MakeBoard());
  // The folder "nowhere" is never created, so the save has no place to write to. It must throw and
  // leave no partial file.
  const std::string missing = File("nowhere/lib.bbb");
  EXPECT_THROW(library.SaveToFile(missing), EBoxesLibraryError);
  EXPECT_FALSE(std::filesystem::exists(missing));

  // A file that may not be written keeps its bytes.
  const std::string file = File("locked.bbb");
  library.SaveToFile(file);
  const std::string before = ReadBytes(file);
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  // Without this second record a forbidden write would produce the same bytes as before and the
  // comparison below could not notice it.
  library.Add(MakeSys());
  try {
    library.SaveToFile(file);
    // ADD_FAILURE records the failure and goes on, so the permissions are still restored at the
    // end of the test.
    ADD_FAILURE() << "a read-only library was written";
  } catch (const EBoxesLibraryError& e) {
    EXPECT_NE(std::string(e.what()).find("locked.bbb"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadBytes(file), before);
  // Gives the owner full rights again once the comparison is done, since some platforms refuse to
  // delete a read-only file.
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}
