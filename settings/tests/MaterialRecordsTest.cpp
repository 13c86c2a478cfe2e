/*
 * Tests material strings, edge band records, the list of bands and their storage in XBS and XML. A
 * material string is a name and an article parted by a carriage return; it is split, turned into
 * its display form and read back. For bands, FullBand supplies a filled record that goes through
 * saving, copying or assigning, and ExpectSameBand compares the outcome field by field. The stored
 * keys are checked for order and absence as well, since both are part of the format.
 */
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "settings/MaterialName.h"
#include "settings/MaterialRecords.h"
#include "settings/tests/FakeMaterialsBase.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <sstream>

namespace {

// Material is the stored string; Name, Article and Display are what must come out of it.
struct TStringCase {
  const char* Label;
  const char* Material;
  const char* Name;
  const char* Article;
  const char* Display;
  friend void PrintTo(const TStringCase& c, std::ostream* os) { *os << c.Label; }
};

class MaterialString : public ::testing::TestWithParam<TStringCase> {};

} // namespace

TEST_P(MaterialString, SplitsAndDisplays)
{
  const TStringCase& c = GetParam();
  EXPECT_EQ(c.Name, ExtractMaterialName(c.Material));
  EXPECT_EQ(c.Article, ExtractMaterialArticle(c.Material));
  EXPECT_EQ(c.Display, MaterialDisplayName(c.Material));
}

// The first carriage return parts the string, so A\rB\rC has the name A and the article B\rC.
// Blanks and tabs at the ends of both parts are cut, those inside stay. An article of nothing but
// blanks counts as none, and the display text then has no brackets.
INSTANTIATE_TEST_SUITE_P(
    Table, MaterialString,
    ::testing::Values(
        TStringCase{"NameAndArticle", "Oak\rA-17", "Oak", "A-17", "Oak (Артикул A-17)"},
        TStringCase{"BlanksAround", "  Oak grey \r\t12 34 ", "Oak grey", "12 34", "Oak grey (Артикул 12 34)"},
        TStringCase{"NoArticle", " Pine ", "Pine", "", "Pine"},
        TStringCase{"EmptyArticle", "Pine\r  ", "Pine", "", "Pine"},
        TStringCase{"SecondReturnStaysInArticle", "A\rB\rC", "A", "B\rC", "A (Артикул B\rC)"},
        TStringCase{"Empty", "", "", "", ""}),
    [](const ::testing::TestParamInfo<TStringCase>& info) { return std::string(info.param.Label); });

TEST(MaterialString, MakeJoinsWithOneCarriageReturnOnlyWithAnArticle)
{
  // Without an article no carriage return is added. Unlike the extracting functions, joining does
  // not trim, so the blanks in the last case stay.
  EXPECT_EQ("Oak", MakeMaterialName("Oak", ""));
  EXPECT_EQ("Oak\rA-17", MakeMaterialName("Oak", "A-17"));
  EXPECT_EQ(" Oak \r A ", MakeMaterialName(" Oak ", " A "));
}

TEST(MaterialString, ParseIsTheInverseOfDisplay)
{
  // The second article has brackets of its own. Its display text ends in two closing brackets, and
  // parsing must remove just the last to get (12) back.
  for (const char* m : {"Oak\rA-17", "Birch plywood\r(12)"}) {
    EXPECT_EQ(m, ParseMaterialDisplayName(MaterialDisplayName(m)));
  }
  EXPECT_EQ("Oak", ParseMaterialDisplayName("Oak"));
  // Brackets alone do not make an article: without the marker word the text stays a plain name.
  EXPECT_EQ("Oak (12)", ParseMaterialDisplayName("Oak (12)"));
  // The text after the marker loses its last character unchecked and is not trimmed.
  EXPECT_EQ("Oak \r A1", ParseMaterialDisplayName("Oak  (Артикул  A1]"));
  // A text ending at the marker gives an empty article instead of running off.
  EXPECT_EQ("Oak\r", ParseMaterialDisplayName("Oak (Артикул "));
}

namespace {

// Sets the same fields that ExpectSameBand compares. A new field of the record belongs in both, or
// its loss in storage would go unnoticed.
TTempButtMaterial FullBand()
{
  TTempButtMaterial b("ABS white\r2040");
  b.SetThickness(2);
  b.SetWidth(23);
  b.SetIsTape(true);
  b.SetSign("W");
  b.SetOverhung(1.5);
  b.SetClipPanel(bcmNotClip);
  b.SetAllowance(0.25);
  b.SetSingleCut(true);
  b.SetEdging("R2");
  b.SetCutName("Groove 4");
  return b;
}

// WithName is false for a copy that keeps the name of its target. The numbers are compared
// exactly, which works because values such as 1.5 and 0.25 have an exact binary form.
void ExpectSameBand(const IButtMaterial& a, const IButtMaterial& b, bool WithName)
{
  if (WithName) {
    EXPECT_EQ(a.Name(), b.Name());
  }
  EXPECT_EQ(a.Thickness(), b.Thickness());
  EXPECT_EQ(a.Width(), b.Width());
  EXPECT_EQ(a.IsTape(), b.IsTape());
  EXPECT_EQ(a.Sign(), b.Sign());
  EXPECT_EQ(a.Overhung(), b.Overhung());
  EXPECT_EQ(a.ClipPanel(), b.ClipPanel());
  EXPECT_EQ(a.Allowance(), b.Allowance());
  EXPECT_EQ(a.SingleCut(), b.SingleCut());
  EXPECT_EQ(a.Edging(), b.Edging());
  EXPECT_EQ(a.CutName(), b.CutName());
}

std::vector<std::string> ChildNames(const TXBSNode& Node)
{
  std::vector<std::string> names;
  for (int i = 0; i < Node.Count(); ++i)
    names.push_back(Node.GetNode(i)->GetName());
  return names;
}

// Raw format prints no indents or line breaks, so a node can be compared as one string.
std::string XmlText(const pugi::xml_node& Node)
{
  std::ostringstream out;
  Node.print(out, "", pugi::format_raw);
  return out.str();
}

} // namespace

TEST(ButtMaterial, XbsKeysInOrderAndRoundTrip)
{
  TXBSDoc doc;
  const TTempButtMaterial full = FullBand();
  full.SaveToXBS(&doc);
  // Compared as an ordered list, so a key that changes its place fails just as a missing one does.
  EXPECT_EQ((std::vector<std::string>{"Mat", "Thick", "Width", "IsTape", "Sign", "Overhung", "Allowance", "Clip",
                                      "SingleCut", "Edging", "CutName"}),
            ChildNames(doc));
  // The clip mode is stored as a number; bcmNotClip is 2.
  EXPECT_EQ(2, doc.ReadInteger("Clip"));
  TTempButtMaterial back("");
  back.LoadFromXBS(&doc);
  ExpectSameBand(full, back, true);
}

TEST(ButtMaterial, XbsLeavesOutDefaultsAndWidthMinusOneMeansUnset)
{
  TXBSDoc fresh;
  TTempButtMaterial("").SaveToXBS(&fresh);
  // Four numbers are written even for a fresh band. The fallback of 99 in the next check shows
  // that Width is really stored as 0 and not just missing.
  EXPECT_EQ((std::vector<std::string>{"Thick", "Width", "Overhung", "Allowance"}), ChildNames(fresh));
  EXPECT_EQ(0.0, fresh.ReadFloat("Width", 99));

  TXBSDoc unset;
  TTempButtMaterial band("Edge");
  // A width of -1 means unset: saving leaves the key out, and loading without the key gives -1
  // again.
  band.SetWidth(-1);
  band.SaveToXBS(&unset);
  EXPECT_EQ((std::vector<std::string>{"Mat", "Thick", "Overhung", "Allowance"}), ChildNames(unset));
  TTempButtMaterial back("x");
  // Set beforehand so that a load which skipped the missing key would leave 5 and fail.
  back.SetWidth(5);
  back.LoadFromXBS(&unset);
  EXPECT_EQ(-1.0, back.Width());
  EXPECT_EQ("Edge", back.Name());
}

TEST(ButtMaterial, XmlGoldenAndRoundTrip)
{
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("Butt");
  FullBand().SaveToXml(node);
  EXPECT_EQ("<Butt><Mat>ABS white\r2040</Mat><Thick>2</Thick><Width>23</Width><IsTape>True</IsTape>"
            "<Sign>W</Sign><Overhung>1.5</Overhung><Allowance>0.25</Allowance><Clip>2</Clip>"
            "<SingleCut>True</SingleCut><Edging>R2</Edging><CutName>Groove 4</CutName></Butt>",
            XmlText(node));
  TTempButtMaterial back("");
  back.LoadFromXml(node);
  ExpectSameBand(FullBand(), back, true);

  pugi::xml_node empty = doc.append_child("Empty");
  TTempButtMaterial fresh("");
  // XML leaves out default numbers too, so once the width is unset a fresh band writes no child at
  // all, where XBS would still have Thick, Overhung and Allowance.
  fresh.SetWidth(-1);
  fresh.SaveToXml(empty);
  EXPECT_EQ("<Empty/>", XmlText(empty));
  TTempButtMaterial read("y");
  read.LoadFromXml(empty);
  EXPECT_EQ(-1.0, read.Width());
  EXPECT_EQ("", read.Name());
}

TEST(ButtMaterial, UnknownClipModeReadsAsNone)
{
  TXBSDoc doc;
  // 9 is not a known mode, and loading must turn it into bcmNone instead of passing the number
  // through.
  doc.WriteInteger("Clip", 9);
  TTempButtMaterial band("");
  band.LoadFromXBS(&doc);
  EXPECT_EQ(bcmNone, band.ClipPanel());
}

TEST(ButtMaterial, CopyTakesEverythingButTheNameAndAssignTheNameToo)
{
  const TTempButtMaterial full = FullBand();
  TTempButtMaterial copy("Mine");
  CopyButtMaterial(full, copy);
  EXPECT_EQ("Mine", copy.Name());
  ExpectSameBand(full, copy, false);
  TTempButtMaterial assigned("Mine");
  assigned.Assign(full);
  ExpectSameBand(full, assigned, true);
}

TEST(ButtMaterials, AddReusesByNameAndThickness)
{
  TTempButtMaterials list;
  const IButtMaterialPtr a = list.Add("Edge", 2);
  // Pointers are compared, so this is the same record and not an equal one. A difference of
  // 0.00005 still counts as the same thickness.
  EXPECT_EQ(a, list.Add("Edge", 2.00005));
  // Thickness 0 matches by name alone, and the found record takes it over: a had 2 and now has 0.
  EXPECT_EQ(a, list.Add("Edge", 0));
  EXPECT_EQ(0.0, a->Thickness());
  EXPECT_EQ(1, list.MtCount());
  // The first record now has thickness 0, so 0.5 matches nothing and a second record is made.
  const IButtMaterialPtr b = list.Add("Edge", 0.5);
  EXPECT_NE(a, b);
  EXPECT_EQ(a, list.Add("Edge", 0.5 - 0.5)); // thickness 0: the first of the name
  EXPECT_EQ(2, list.MtCount());
  EXPECT_NE(a, list.Add("edge", 0));
  EXPECT_EQ(3, list.MtCount());

  TTempButtMaterials dup;
  EXPECT_FALSE(dup.AllowDuplicates());
  dup.SetAllowDuplicates(true);
  // With duplicates allowed, equal name and thickness still give a new record.
  EXPECT_NE(dup.Add("Edge", 1), dup.Add("Edge", 1));
  EXPECT_EQ(2, dup.MtCount());
}

TEST(ButtMaterials, FindGivesTheLastOfTheExactNameAndGetChecksTheIndex)
{
  TTempButtMaterials list;
  list.SetAllowDuplicates(true);
  list.Add("Edge", 1);
  const IButtMaterialPtr last = list.Add("Edge", 2);
  // Of two records with one name the later is found, whereas Add with thickness 0 reuses the
  // first.
  EXPECT_EQ(last, list.FindButtMaterial("Edge"));
  EXPECT_EQ(nullptr, list.FindButtMaterial("EDGE"));
  EXPECT_EQ(last, list.GetButtMaterial(1));
  EXPECT_EQ(nullptr, list.GetButtMaterial(2));
  EXPECT_EQ(nullptr, list.GetButtMaterial(-1));
  EXPECT_EQ(nullptr, list.ChooseButtMaterial(TButtChooseOptions(true, false)));
}

TEST(ButtMaterials, SortIgnoresAsciiCase)
{
  TTempButtMaterials list;
  // Sorted by byte value, Birch would come before beech; the expected order has them the other way
  // round.
  for (const char* n : {"pine", "Birch", "oak", "Alder", "beech"})
    list.Add(n, 1);
  list.Sort();
  std::vector<std::string> names;
  for (int i = 0; i < list.MtCount(); ++i)
    names.push_back(list.GetButtMaterial(i)->Name());
  EXPECT_EQ((std::vector<std::string>{"Alder", "beech", "Birch", "oak", "pine"}), names);
}

TEST(ButtChooseOptions, TakesTwoFlagsAndSetsTheRest)
{
  const TButtChooseOptions o(false, true);
  EXPECT_FALSE(o.Flags[0]);
  EXPECT_TRUE(o.Flags[1]);
  EXPECT_TRUE(o.Flags[2] && o.Flags[3] && o.Flags[4]);
}

TEST(MaterialBases, TheFakeLibraryServesBothBasesThroughTheInterfaces)
{
  TFakePluvet dll;
  // The lists of the fake are filled directly, and the same materials must then be visible through
  // the interface pointers.
  dll.Sheets->Materials.push_back(std::make_shared<TTempFurnMaterial>("Chipboard\r16", 16, 2800));
  dll.Bands->Add("Edge", 2);
  std::shared_ptr<IFurnMaterialBase> sheets;
  std::shared_ptr<IButtMaterialBase> bands;
  dll.GetFurnitureMaterialBase(sheets);
  dll.GetButtMaterialBase(bands);
  EXPECT_EQ(1, sheets->MtCount());
  EXPECT_EQ(16.0, dll.Sheets->Materials[0]->Thickness());
  EXPECT_EQ(2.0, bands->FindButtMaterial("Edge")->Thickness());
  EXPECT_EQ(IButtMaterialBase::IID, (TGUID{0x3A639329, 0xD1C1, 0x4D9A, {0xA6, 0xEA, 0x50, 0x3F, 0x78, 0x8A, 0xD3, 0xCB}}));
}
