// Hole and groove symbol tables: filled from a model and from a fastener library
// folder, their stored form and the short names of holes.
#include "drawings/settings/SymbolTables.h"
#include "drawings/tests/DrawingSettingsFixture.h"
#include "drawings/tests/TestScenes.h"
#include "fastenerlib/FastenerCache.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ModelFile.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "persistence/Stream.h"

#include <pugixml.hpp>

namespace {

// Position, direction and tag come from the THoleSpec defaults, so the holes of one fitting share
// a point and differ only in diameter, depth and mode.
THole* AddHole(TFastener& Fastener, double Diameter, double Depth, THoleDrillMode Mode)
{
  THole* hole = Fastener.Holes().NewHole();
  test_scenes::SetHole(*hole, {.D = Diameter, .Depth = Depth, .Mode = Mode});
  return hole;
}

TFastener* AddFastener(T3DObjectList* Owner, const std::string& Name)
{
  auto* fastener = TObject3D::CreateOwned<TFastener>(Owner);
  fastener->SetName(Name);
  return fastener;
}

// A fitting file as the library keeps one: the article in the header and the design.
std::string FittingFile(TDesigner3D& DS, TFastener* F)
{
  TXBS3DFile file(&DS);
  file.WriteHeader();
  // With F null only the header is written; the library test uses that as a model file without a
  // fitting.
  if (F) {
    auto article = TObject3D::CreateTemp<TFurnArticle>(&DS);
    article->SetName(F->Name());
    article->FileType = fftFurniture;
    article->SaveToXBS(file.ArticleNode());
    F->SaveDescriptionXBS(file.FurnListNode()->NodeNew(F->DescriptionKey()));
  }
  TMemoryStream s;
  file.SaveToStream(s);
  return s.AsByteString();
}

} // namespace

class SymbolTablesTest : public DrawingSettingsTest {
protected:
  void SetUp() override
  {
    DrawingSettingsTest::SetUp();
    RegisterFurnitureClasses();
    // No test here writes absent.xml, so the settings do not start from a saved file.
    CreateDrawingsParams(FilePath("absent.xml"));
  }
  TDesigner3D FDS;
};

// The table starts with one fitting the model also has and one it lacks; the import must reuse the
// first, unmark the second and add what is new.
TEST_F(SymbolTablesTest, ModelImportAddsAndMarksHoleTypes)
{
  TMvrFastSymbols symbols;
  TDesigner3D library;
  TMvrFastSymbol& known = symbols.AddFastener(*AddFastener(library.Model(), "Eccentric"), false);
  EXPECT_FALSE(known.InModel);
  // Blind keeps its default, false, so this type cannot match the blind 15 by 13 hole that the
  // model brings.
  known.AddHole().Diameter = 15;
  TMvrFastSymbol& old = *symbols.Items.emplace_back(std::make_unique<TMvrFastSymbol>());
  old.Name = "Old";
  // Set by hand although the model has no such fitting, to show that the import clears stale
  // marks.
  old.InModel = true;

  // The whole two-line name is the key of the symbol, article line included; FindFast below asks
  // for it in full.
  TFastener* confirmat = AddFastener(FDS.Model(), "Confirmat 7x50\nART-1");
  AddHole(*confirmat, 7, 50, hdmThrough);
  AddHole(*confirmat, 5, 12, hdmBlind);
  THole* shaped = AddHole(*confirmat, 9, 9, hdmBlind);
  T2DElemList contour;
  // Even an empty contour list makes the hole shaped; without it this 9 by 9 hole would be a third
  // type.
  shaped->SetContour(&contour);
  // The fitting sits inside a block, so the import has to go down into nested objects to reach it.
  auto* block = TObject3D::CreateOwned<TFurnBlock>(FDS.Model());
  TFastener* nested = AddFastener(block, "Eccentric");
  AddHole(*nested, 15, 13, hdmBlind);

  symbols.ImportHolesFromFasteners(*FDS.Model());
  // Eccentric, Old and Confirmat: the nested Eccentric joins the existing entry and adds no
  // fourth.
  ASSERT_EQ(symbols.Count(), 3);
  EXPECT_FALSE(symbols.FindFast("Old")->InModel);
  TMvrFastSymbol* fast = symbols.FindFast("Confirmat 7x50\nART-1");
  ASSERT_NE(fast, nullptr);
  EXPECT_TRUE(fast->InModel);
  ASSERT_EQ(fast->Holes.size(), 2u) << "the shaped hole gets no symbol";
  TMvrHoleSymbol* blind = symbols.FindHole(fast->Name, 5, 12, true);
  ASSERT_NE(blind, nullptr);
  EXPECT_TRUE(blind->InModel);
  EXPECT_EQ(blind->Parent(), fast);
  // The nested fitting found its symbol; its known hole type of another depth is
  // blind, so a second type was added and only that one is in the model.
  TMvrFastSymbol* eccentric = symbols.FindFast("Eccentric");
  EXPECT_TRUE(eccentric->InModel);
  ASSERT_EQ(eccentric->Holes.size(), 2u);
  // New hole types are appended, so index 0 is still the one set up by hand.
  EXPECT_FALSE(eccentric->Holes[0]->InModel);
  EXPECT_TRUE(eccentric->Holes[1]->InModel);
}

// Each mode gets the same three holes: 8 by 10, 8 by 12 and 8.0004 by 10.0004. Blind holes give
// two symbols, as depths 10 and 12 differ; through and automatic holes give one, as only the
// diameter counts.
TEST_F(SymbolTablesTest, ThroughHolesIgnoreTheDepth)
{
  struct Case {
    THoleDrillMode Mode;
    size_t Symbols;
  };
  for (const Case& c : {Case{hdmThrough, 1}, Case{hdmBlind, 2}, Case{hdmAutomatic, 1}}) {
    TDesigner3D ds;
    TFastener* fastener = AddFastener(ds.Model(), "Dowel 8");
    AddHole(*fastener, 8, 10, c.Mode);
    AddHole(*fastener, 8, 12, c.Mode);
    // A difference of 0.0004 is within the matching tolerance, so this hole adds no symbol in any
    // mode; the 0.01 tried further down is outside it.
    AddHole(*fastener, 8.0004, 10.0004, c.Mode);
    TMvrFastSymbols symbols;
    symbols.ImportHolesFromFasteners(*ds.Model());
    EXPECT_EQ(symbols.FindFast("Dowel 8")->Holes.size(), c.Symbols) << int(c.Mode);
  }
  TMvrFastSymbol symbol;
  symbol.AddHole().Diameter = 8;
  symbol.Holes[0]->Depth = 10;
  // The symbol is not blind, so its stored depth of 10 does not stop a query for 30 from matching.
  EXPECT_NE(symbol.FindHole(8, 30, false), nullptr);
  EXPECT_EQ(symbol.FindHole(8.01, 10, false), nullptr);
  // Diameter and depth agree here, but a blind query never matches a type that is not blind.
  EXPECT_EQ(symbol.FindHole(8, 10, true), nullptr);
}

TEST_F(SymbolTablesTest, ShortNames)
{
  // The automatic short name is cut to this many characters, so the expected strings below depend
  // on the 3.
  CreateDrawingsParams().ActiveSet()->Drawing.Advanced.SizesHolesInfoCountSym = 3;
  struct Case {
    const char* Name;
    bool Dot;
    const char* Short;
  };
  // Only the first line of the name counts, with outer spaces trimmed. The dot marks a cut: eight
  // letters become three and a dot, while a name of exactly three letters, or an empty one, gets
  // none even when Dot is true.
  for (const Case& c : {Case{"Шурупчик\r\nART-77", false, "Шур"}, Case{"Шурупчик\r\nART-77", true, "Шур."},
                        Case{"  Ось \nX", true, "Ось"}, Case{"Abcdefgh", true, "Abc."}, Case{"", true, ""}})
    EXPECT_EQ(TMvrHoleSymbol::GetShortNameExt(c.Name, c.Dot), c.Short) << c.Name;
  TMvrFastSymbol fast;
  fast.Name = "Шурупчик\nART";
  TMvrHoleSymbol& hole = fast.AddHole();
  // With ShortName unset the name is derived from the parent fitting, without a dot.
  EXPECT_EQ(hole.GetShortName(), "Шур");
  EXPECT_TRUE(hole.IsEmpty());
  hole.ShortName = "Шур";
  EXPECT_TRUE(hole.IsEmpty()) << "the automatic name is no symbol";
  hole.ShortName = "Ш1";
  EXPECT_EQ(hole.GetShortName(), "Ш1");
  EXPECT_FALSE(hole.IsEmpty());
  // A fitting counts as filled as soon as one of its holes does; it has no fragment of its own
  // here.
  EXPECT_FALSE(fast.IsEmpty());
  hole.ShortName.clear();
  // One fragment is enough to fill the symbol, even with no short name.
  hole.BackFragment = "b.frw";
  EXPECT_FALSE(hole.IsEmpty());
}

TEST_F(SymbolTablesTest, StoredFormAndAssign)
{
  TMvrFastSymbols symbols;
  TMvrFastSymbol& fast = *symbols.Items.emplace_back(std::make_unique<TMvrFastSymbol>());
  fast.Name = "Minifix";
  fast.FragmentFileName = "minifix.frw";
  fast.InModel = true;
  TMvrHoleSymbol& hole = fast.AddHole();
  hole.Diameter = 15;
  hole.Depth = 12.5;
  hole.Blind = true;
  hole.FrontFragment = "front.frw";
  hole.InModel = true;
  // Left almost at its defaults, to show what is written for a hole type without symbols.
  fast.AddHole().Diameter = 8;

  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("FastSymbols");
  symbols.SaveTo(node);
  const pugi::xml_node first = node.child("FastSymbol").child("HoleSymbol");
  EXPECT_STREQ(first.child_value("FrontFragment"), "front.frw");
  // An empty fragment leaves no element, whereas an empty short name is still written, as the next
  // check shows.
  EXPECT_FALSE(first.child("BackFragment"));
  EXPECT_TRUE(first.next_sibling("HoleSymbol").child("ShortName"));
  // The loader must accept a fitting element under any name, yet skip children that are not
  // HoleSymbol: the count of two holes below proves both.
  node.child("FastSymbol").set_name("AnyName");
  node.child("AnyName").append_child("NotAHole");

  TMvrFastSymbols back;
  back.LoadFrom(node);
  ASSERT_EQ(back.Count(), 1);
  ASSERT_EQ(back.Items[0]->Holes.size(), 2u);
  EXPECT_DOUBLE_EQ(back.Items[0]->Holes[0]->Depth, 12.5);
  EXPECT_TRUE(back.Items[0]->Holes[0]->Blind);
  EXPECT_EQ(back.Items[0]->FragmentFileName, "minifix.frw");
  EXPECT_FALSE(back.Items[0]->InModel) << "not stored";

  TMvrFastSymbols copy;
  // Unlike the stored form, Assign carries the InModel marks over, and the copied holes must point
  // to the copied fitting as their parent, not to the source.
  copy.Assign(symbols);
  EXPECT_TRUE(copy.Items[0]->InModel);
  EXPECT_TRUE(copy.Items[0]->Holes[0]->InModel);
  EXPECT_FALSE(copy.Items[0]->Holes[1]->InModel);
  EXPECT_EQ(copy.Items[0]->Holes[0]->Parent(), copy.Items[0].get());
  EXPECT_TRUE(copy.Items[0]->Holes[0]->CompareSymbols(*hole.Parent()->Holes[0]));
}

// A groove symbol without a fragment does not survive saving and loading, which loses nothing
// because AddCuts creates it again from the grooves of the model.
TEST_F(SymbolTablesTest, GrooveSymbolsWithoutFragmentComeBackFromTheModel)
{
  TMvrCutSymbols cuts;
  cuts.Items.push_back(std::make_unique<TMvrCutSymbol>(TMvrCutSymbol{"Паз 4x8", "paz.frw"}));
  cuts.Items.push_back(std::make_unique<TMvrCutSymbol>(TMvrCutSymbol{"Четверть", ""}));
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("CutSymbols");
  cuts.SaveTo(node);
  TMvrCutSymbols back;
  back.LoadFrom(node);
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(back.Items[0]->Name, "Паз 4x8");
  EXPECT_EQ(back.FindSymbol("Четверть"), nullptr);

  auto* panel = TObject3D::CreateOwned<TFurnPanel>(FDS.Model());
  panel->Cuts().Add()->Name = "Четверть";
  panel->Cuts().Add()->Name = "Паз 4x8";
  auto* block = TObject3D::CreateOwned<TFurnBlock>(FDS.Model());
  // The same groove name a second time, now on a panel inside a block; it must not give a second
  // entry.
  TObject3D::CreateOwned<TFurnPanel>(block)->Cuts().Add()->Name = "Четверть";
  back.AddCuts(*FDS.Model());
  ASSERT_EQ(back.Count(), 2);
  // AddCuts leaves a known symbol alone, so the fragment loaded from the settings is kept.
  EXPECT_EQ(back.FindSymbol("Паз 4x8")->Fragment, "paz.frw");
  ASSERT_NE(back.FindSymbol("Четверть"), nullptr);
  EXPECT_TRUE(back.FindSymbol("Четверть")->Fragment.empty());
}

TEST_F(SymbolTablesTest, LibraryImportSkipsUnreadableFiles)
{
  const std::filesystem::path fast = FDir / "fast";
  // The good file lies in a subfolder, so the import also has to search below the library root.
  const std::filesystem::path sub = fast / "Петли";
  const std::filesystem::path frag = FDir / "frag";
  std::filesystem::create_directories(sub);
  std::filesystem::create_directories(frag);
  TDesigner3D source;
  TFastener* hinge = AddFastener(source.Model(), "Hinge 35");
  AddHole(*hinge, 35, 12, hdmBlind);
  AddHole(*hinge, 8, 10, hdmThrough);
  const std::string bytes = FittingFile(source, hinge);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // cache reads the folder.
  std::ofstream((sub / "hinge.f3d").string(), std::ios::binary) << bytes;
  // A model file with no fitting in it: the kernel refuses to load it as one.
  std::ofstream((fast / "empty.f3d").string(), std::ios::binary) << FittingFile(source, nullptr);

  // The library lists the empty file, so the import has to pass over it itself.
  TFastenerCache cache;
  cache.Load(fast.string(), frag.string());
  bool listed = false;
  for (int i = 0; i < cache.FreeForm()->List().Count(); ++i)
    listed = listed || cache.FreeForm()->List()[i]->Path.ends_with("empty.f3d");
  // Without this the test could pass merely because the cache had dropped the file.
  ASSERT_TRUE(listed);

  TMvrFastSymbols symbols;
  symbols.ImportHolesFromFastDB(fast.string(), frag.string());
  ASSERT_EQ(symbols.Count(), 1);
  const TMvrFastSymbol& symbol = *symbols.Items[0];
  EXPECT_EQ(symbol.Name, "Hinge 35");
  // Types taken from the library are not marked as in the model; only a model import does that.
  EXPECT_FALSE(symbol.InModel);
  ASSERT_EQ(symbol.Holes.size(), 2u);
  EXPECT_NE(symbol.FindHole(35, 12, true), nullptr);
  EXPECT_FALSE(symbol.Holes[0]->InModel);
}

TEST_F(SymbolTablesTest, SettingsFileKeepsTheTables)
{
  TCreateDrawingsParams& params = CreateDrawingsParams();
  TMvrFastSymbol& fast = *params.FastSymbols.Items.emplace_back(std::make_unique<TMvrFastSymbol>());
  fast.Name = "Minifix";
  fast.AddHole().ShortName = "M";
  // The fragment is needed here, since a groove symbol without one would not come back from the
  // file.
  params.CutSymbols.Items.push_back(std::make_unique<TMvrCutSymbol>(TMvrCutSymbol{"Паз", "p.frw"}));
  const std::string path = FilePath("CreateDrawings.xml");
  params.SaveToFile(path);
  // A fresh object, so the values checked below can only come from the file.
  TCreateDrawingsParams back;
  back.LoadFromFile(path);
  ASSERT_EQ(back.FastSymbols.Count(), 1);
  EXPECT_EQ(back.FastSymbols.Items[0]->Holes[0]->ShortName, "M");
  ASSERT_EQ(back.CutSymbols.Count(), 1);
  EXPECT_EQ(back.CutSymbols.Items[0]->Fragment, "p.frw");
}
