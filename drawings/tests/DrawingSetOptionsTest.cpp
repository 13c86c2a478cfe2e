// Title block, assembly drawing, specification and assembly-scheme options.
#include "drawings/settings/DrawingSetOptions.h"
#include "drawings/DrawingError.h"
#include "drawings/tests/DrawingSettingsFixture.h"

#include <pugixml.hpp>

namespace {

template <class T>
T Read(const std::string& Text)
{
  // The document is destroyed on return, so T has to copy what it needs out of the nodes while
  // loading.
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(Text.c_str()));
  T value;
  value.LoadFrom(doc.document_element());
  return value;
}

template <class T>
T RoundTrip(const T& Value)
{
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("Part");
  // A leftover child is planted first: SaveTo has to empty the node before writing, or old and new
  // values would stand side by side.
  node.append_child("Stale");
  Value.SaveTo(node);
  EXPECT_FALSE(node.child("Stale"));
  T back;
  back.LoadFrom(node);
  return back;
}

} // namespace

TEST(DrawingSetOptions, TitleBlockDefaults)
{
  // A default-constructed title block differs from one loaded out of an empty element: the first
  // has type shtNone and no file name, while loading fills in the defaults checked below.
  const TCrDrawingShtamp never;
  EXPECT_EQ(never.ShtampType, shtNone);
  EXPECT_TRUE(never.UserFileName.empty());
  const TCrDrawingShtamp shtamp = Read<TCrDrawingShtamp>("<Set/>");
  EXPECT_EQ(shtamp.ShtampType, shtMebShtamp);
  EXPECT_EQ(shtamp.UserFileName, "MebStmpN.frw");
  EXPECT_DOUBLE_EQ(shtamp.Gab1.x, 30);
  EXPECT_DOUBLE_EQ(shtamp.Gab1.y, 70);
  EXPECT_DOUBLE_EQ(shtamp.Gab2.x, 195);
  EXPECT_DOUBLE_EQ(shtamp.Gab2.y, 270);
  EXPECT_EQ(shtamp.MashFormat, 4);
  EXPECT_EQ(shtamp.MashKratn, 1);
  EXPECT_FALSE(shtamp.NeedWriteToFormat());
}

TEST(DrawingSetOptions, FittingIntoAFormat)
{
  struct Case {
    const char* Body;
    bool Need;
  };
  // Type 3 depends on the WriteToGabarits flag, type 2 fits into a format even without it, and
  // type 1 does not fit even with it. The value 7 is accepted on loading and answers false.
  for (const Case& c : {Case{"<ShtampType>3</ShtampType>", false},
                        Case{"<ShtampType>3</ShtampType><WriteToGabarits>Y</WriteToGabarits>", true},
                        Case{"<ShtampType>2</ShtampType>", true},
                        Case{"<ShtampType>1</ShtampType><WriteToGabarits>Y</WriteToGabarits>", false},
                        Case{"<ShtampType>0</ShtampType>", false}, Case{"<ShtampType>7</ShtampType>", false}})
    EXPECT_EQ(Read<TCrDrawingShtamp>(std::string("<Shtamp>") + c.Body + "</Shtamp>").NeedWriteToFormat(), c.Need)
        << c.Body;
}

TEST(DrawingSetOptions, AssemblyViews)
{
  const TCrDrawingParAssembly missing = Read<TCrDrawingParAssembly>("<Assembly/>");
  // 85 is 0x55, a mask with four bits set, and four views are reported as chosen below.
  EXPECT_EQ(missing.AsmViews, 85);
  EXPECT_TRUE(missing.HasView(avFront));
  EXPECT_TRUE(missing.HasView(avLeft));
  EXPECT_TRUE(missing.HasView(avTop));
  EXPECT_TRUE(missing.HasView(avStandart));
  EXPECT_FALSE(missing.HasView(avBack));
  EXPECT_TRUE(missing.AssemblyCreate);
  EXPECT_EQ(missing.AsseblyType, 40);
  EXPECT_DOUBLE_EQ(missing.ViewOffset, 10);
  EXPECT_TRUE(missing.ModelViewParams.ShowGabaritSizes);
  // Base64 of the byte 0x82: the back view and the camera.
  const TCrDrawingParAssembly stored = Read<TCrDrawingParAssembly>("<Assembly><SelectedViews>gg==</SelectedViews></Assembly>");
  // Each "g" stands for the six bits 100000; the first eight bits of the pair are 1000 0010, which
  // is 0x82. The stored mask replaces the default 85 and is not added to it.
  EXPECT_EQ(stored.AsmViews, 0x82);
  EXPECT_TRUE(stored.HasView(avCamera));
  // A SelectedViews element that is present but empty is an error, unlike a missing one, which
  // gives the default views.
  EXPECT_THROW(Read<TCrDrawingParAssembly>("<Assembly><SelectedViews/></Assembly>"), EDrawingError);
}

TEST(DrawingSetOptions, AssemblyOnBlockRoundTrip)
{
  TCrDrawingParAssemblyOnBlock block = Read<TCrDrawingParAssemblyOnBlock>("<AssemblyOnBlock/>");
  EXPECT_TRUE(block.SpecificOnProfiles);
  EXPECT_TRUE(block.SpecifFormatPanels.ItemByColumn(octOblicovkaLLWW)->Visible);
  // The changes reach different depths: fields of the block itself, the nested view parameters and
  // one column of a nested table format. Each has to survive saving and loading.
  block.AsmViews = AsmView(avRight);
  block.SpecificOnPanels = false;
  block.ModelViewParams.DrawMstb = 0.25;
  block.SpecifFormatFurnAsm.ItemByColumn(actArticul)->Visible = true;
  const TCrDrawingParAssemblyOnBlock back = RoundTrip(block);
  EXPECT_EQ(back.AsmViews, AsmView(avRight));
  EXPECT_FALSE(back.SpecificOnPanels);
  EXPECT_DOUBLE_EQ(back.ModelViewParams.DrawMstb, 0.25);
  EXPECT_TRUE(back.SpecifFormatFurnAsm.ItemByColumn(actArticul)->Visible);
}

TEST(DrawingSetOptions, SpecificationFormatsAndSplit)
{
  const TCrDrawingParSpecif missing = Read<TCrDrawingParSpecif>("<Specification/>");
  EXPECT_EQ(missing.FileFormats, SpecifFormat(ffLDW));
  EXPECT_FALSE(missing.IsTableSplitMaterial);
  EXPECT_EQ(missing.SortType, sstPosit);
  EXPECT_EQ(missing.PlasticAutoRotate, prFromPanel);
  EXPECT_EQ(missing.SeparatorBlocks, "_");
  EXPECT_TRUE(missing.DeliveryList);
  EXPECT_EQ(missing.ButtFilter.Exceptions, TStringList{"Технологич*"});
  // Base64 of 0x12: the text and the engineering specification.
  const TCrDrawingParSpecif stored = Read<TCrDrawingParSpecif>(
      "<Specification><FileFormats>Eg==</FileFormats><isTableWithoutSplitMaterial>Y</isTableWithoutSplitMaterial>"
      "</Specification>");
  // "Eg" is 000100 100000 in bits, and the first eight, 0001 0010, make 0x12. The LDW format of
  // the defaults is therefore gone, as the stored mask takes its place.
  EXPECT_EQ(stored.FileFormats, 0x12);
  EXPECT_TRUE(stored.HasFormat(ffTXT));
  EXPECT_TRUE(stored.HasFormat(ffGOST));
  EXPECT_FALSE(stored.HasFormat(ffLDW));
  // The tag isTableWithoutSplitMaterial feeds this field uninverted: Y gives true. The round trip
  // below relies on saving it the same way.
  EXPECT_TRUE(stored.IsTableSplitMaterial);
  const TCrDrawingParSpecif back = RoundTrip(stored);
  EXPECT_EQ(back.FileFormats, 0x12);
  EXPECT_TRUE(back.IsTableSplitMaterial);
}

TEST_F(DrawingSettingsTest, ModelBlocksOnlyWithoutASelection)
{
  TCreateDrawingsParams& params = CreateDrawingsParams(FilePath("absent.xml"));
  TCrDrawingParSpecif& specif = params.ActiveSet()->Specif;
  EXPECT_FALSE(specif.ModelBlocks());
  specif.ModelBlocksValue = true;
  EXPECT_TRUE(specif.ModelBlocks());
  // The selection switch sits on the common parameters, not on specif, and overrides the stored
  // value: ModelBlocksValue stays true while ModelBlocks() answers false.
  params.MakeForSelected = true;
  EXPECT_FALSE(specif.ModelBlocks());
}

TEST_F(DrawingSettingsTest, TablesTakeWidthsOnlyInAFormat)
{
  TCreateDrawingsParams& params = CreateDrawingsParams(FilePath("absent.xml"));
  // GetAutoWidth is static and gets only the width, so it finds the title block through the active
  // set. With the initial settings it gives 0, and once the type is shtA4 it passes the 40
  // through.
  EXPECT_DOUBLE_EQ(TOutInfoFormat::GetAutoWidth(40), 0);
  params.ActiveSet()->Shtamp.ShtampType = shtA4;
  EXPECT_DOUBLE_EQ(TOutInfoFormat::GetAutoWidth(40), 40);
}

TEST(DrawingSetOptions, PresetsOfTheModes)
{
  TCrDrawingShtamp shtamp = Read<TCrDrawingShtamp>("<Shtamp/>");
  shtamp.SetPreviewParams(TDrawingMode::dmSpecifProject);
  EXPECT_EQ(shtamp.ShtampType, shtMebShtamp);
  for (TDrawingMode mode : {TDrawingMode::dmPreview, TDrawingMode::dmContourEditor, TDrawingMode::dmCuttingBirka}) {
    // A new object for each mode: SetPreviewParams changes the object it is called on, and shtNone
    // left by one mode would hide a failure in the next.
    TCrDrawingShtamp s = Read<TCrDrawingShtamp>("<Shtamp/>");
    s.SetPreviewParams(mode);
    EXPECT_EQ(s.ShtampType, shtNone) << int(mode);
  }
  TCrDrawingParSpecif specif = Read<TCrDrawingParSpecif>(
      "<Specification><FileFormats>Eg==</FileFormats><isTableWithoutSplitMaterial>Y</isTableWithoutSplitMaterial>"
      "</Specification>");
  specif.SetPreviewParams(TDrawingMode::dmPreview);
  EXPECT_EQ(specif.FileFormats, 0x12);
  specif.SetPreviewParams(TDrawingMode::dmSpecifProject);
  // The project mode adds a bit to the stored formats instead of replacing them: 0x12 | 0x01 is
  // 0x13. The preview call before it left the mask alone, so both calls can share one object.
  EXPECT_EQ(specif.FileFormats, 0x13);
  EXPECT_EQ(specif.SortType, ssMaterial);
  EXPECT_TRUE(specif.ForAsmFast);
  // The split was stored as Y, so the mode has switched it off.
  EXPECT_FALSE(specif.IsTableSplitMaterial);
}

TEST(DrawingSetOptions, SchemeRoundTrip)
{
  TSchemeAssemblyParams scheme = Read<TSchemeAssemblyParams>("<SchemeAssembly/>");
  EXPECT_DOUBLE_EQ(scheme.SpreadY, 0.3);
  EXPECT_TRUE(scheme.MakeFastTable);
  EXPECT_EQ(scheme.FastFilter.Exceptions, TStringList{"Гвоздь*"});
  scheme.SchemeForBlocks = true;
  scheme.SaveInLinesType = 1;
  scheme.SpreadZ = 2.5;
  // The list differs from the default one on purpose. Reading back just this entry shows that a
  // stored list replaces the default exceptions and is not merged with them.
  scheme.FastFilter.Exceptions = {"Шкант*"};
  const TSchemeAssemblyParams back = RoundTrip(scheme);
  EXPECT_TRUE(back.DisablePositionsInBlocks());
  EXPECT_TRUE(back.SaveInLinesAllInOne());
  EXPECT_DOUBLE_EQ(back.SpreadZ, 2.5);
  EXPECT_EQ(back.FastFilter.Exceptions, TStringList{"Шкант*"});
}
