// Column formats of tables: the kinds' defaults and the merge of a stored format into
// them.
#include "drawings/settings/ColumnFormats.h"
#include "drawings/DrawingError.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <vector>

namespace {

std::vector<TOutInfoColumnType> Columns(const TOutInfoFormat& Format)
{
  std::vector<TOutInfoColumnType> columns;
  for (int i = 0; i < Format.Count(); ++i)
    columns.push_back(Format.Item(i)->Column);
  return columns;
}

// Body may hold several elements, so it is wrapped in the single root that LoadFrom is given. A
// failed ASSERT_TRUE leaves just this helper; the calling test runs on with the format unchanged.
void Load(TOutInfoFormat& Format, const std::string& Body)
{
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(("<Format>" + Body + "</Format>").c_str()));
  Format.LoadFrom(doc.document_element());
}

// Extra is raw XML placed beside the UID, so it must be well formed and already escaped.
std::string Item(const char* Uid, const char* Extra = "")
{
  return std::string("<Item><UID>") + Uid + "</UID>" + Extra + "</Item>";
}

} // namespace

TEST(ColumnFormats, EveryNameNamesItsType)
{
  for (int i = 0; i < OutInfoColumnTypeCount; ++i) {
    TOutInfoColumnType back = ctNumber;
    ASSERT_TRUE(ColumnTypeByName(ColumnTypeName(TOutInfoColumnType(i)), back)) << i;
    EXPECT_EQ(back, TOutInfoColumnType(i));
  }
  TOutInfoColumnType none = ctNumber;
  // The old name is unknown to the plain lookup, though LoadFrom still accepts it in a stored
  // format.
  EXPECT_FALSE(ColumnTypeByName("octDescription", none));
  EXPECT_STREQ(ColumnTypeName(pctThickness), "pctThickness");
  EXPECT_STREQ(ColumnTypeName(octPlasticBottomArt), "octPlasticBottomArt");
}

TEST(ColumnFormats, DefaultsOfEachKind)
{
  struct Case {
    std::unique_ptr<TOutInfoFormat> Format;
    int Count;
    int Visible;
    TOutInfoColumnType First;
    TOutInfoColumnType Last;
  };
  std::vector<Case> cases;
  cases.push_back({std::make_unique<TOutInfoFormatPanel>(), 30, 12, ctNumber, ctDescription});
  cases.push_back({std::make_unique<TOutInfoFormatAssembly>(), 10, 4, ctNumber, ctDescription});
  cases.push_back({std::make_unique<TOutInfoFormatGOST>(), 7, 7, gctNil, ctDescription});
  cases.push_back({std::make_unique<TOutInfoFormatButts>(), 8, 5, bctMaterial, bctCutIndex});
  cases.push_back({std::make_unique<TOutInfoFormatSpecifButts>(), 10, 7, ctNumber, ctDescription});
  cases.push_back({std::make_unique<TOutInfoFormatPlastics>(), 4, 4, pctPosition, pctThickness});
  cases.push_back({std::make_unique<TOutInfoFormatPanelDeliveryList>(), 6, 6, octPosition, octGotovayaDetal});
  cases.push_back({std::make_unique<TOutInfoFormatAssemblyDeliveryList>(), 4, 3, ctNumber, actCountInProduc});
  cases.push_back({std::make_unique<TOutInfoFormatHierarchyBlock>(), 1, 1, actName, actName});
  cases.push_back({std::make_unique<TOutInfoFormatAssemblyOnBlock>(), 30, 5, ctNumber, ctDescription});
  for (const Case& c : cases) {
    // The trace number tells the kinds apart on failure: 30 columns with 12 visible give 3012, the
    // panel format; 30 with 5 give 3005.
    SCOPED_TRACE(c.Count * 100 + c.Visible);
    ASSERT_EQ(c.Format->Count(), c.Count);
    EXPECT_EQ(c.Format->VisibleCount(), c.Visible);
    EXPECT_EQ(c.Format->Item(0)->Column, c.First);
    EXPECT_EQ(c.Format->Item(c.Count - 1)->Column, c.Last);
    for (int i = 0; i < c.Count; ++i) {
      EXPECT_EQ(c.Format->Item(i)->Index, i);
      EXPECT_FALSE(c.Format->Item(i)->isHideEmpty);
    }
    // Some kinds have no ctNumber, and the lookup is then null; where the column exists it starts
    // hidden.
    if (TOutInfoFormatItem* number = c.Format->ItemByColumn(ctNumber)) {
      EXPECT_FALSE(number->Visible);
    }
  }
  const TOutInfoFormatButts butts;
  EXPECT_DOUBLE_EQ(butts.Item(0)->Width(), 65);
  EXPECT_DOUBLE_EQ(butts.Item(7)->Width(), 14);
  EXPECT_EQ(butts.Item(0)->Caption(), "Наименование облиц.");
  const TOutInfoFormatPanel panel;
  EXPECT_EQ(panel.Item(13)->CaptionOrig, "Обозначение[L1]");
  EXPECT_EQ(panel.ItemByColumn(octZagotovka)->RowCount, 2);
  EXPECT_EQ(panel.ItemByColumn(octThickness)->ColFormat, cfFloat);
  const TOutInfoFormatAssemblyOnBlock onBlock;
  EXPECT_TRUE(onBlock.ItemByColumn(octOblicovkaLLWW)->Visible);
  EXPECT_FALSE(onBlock.ItemByColumn(octPaz)->Visible);
  EXPECT_TRUE(onBlock.ItemByColumn(octZagotovka)->Visible);
}

TEST(ColumnFormats, WithoutVersionTheDefaultsStay)
{
  TOutInfoFormatPanel format;
  const std::vector<TOutInfoColumnType> defaults = Columns(format);
  // Both the hidden name and the swapped order would show if the items were read; without a
  // version, or with version 0 below, they are ignored.
  Load(format, Item("octName", "<Visible>N</Visible>") + Item("octPosition"));
  EXPECT_EQ(Columns(format), defaults);
  EXPECT_TRUE(format.ItemByColumn(octName)->Visible);
  Load(format, "<FormatVersion>0</FormatVersion>" + Item("octName", "<Visible>N</Visible>"));
  EXPECT_TRUE(format.ItemByColumn(octName)->Visible);
}

TEST(ColumnFormats, StoredOrderLeadsAndMissingColumnsReturn)
{
  TOutInfoFormatPanel format;
  // Two columns are stored, the name before the position. They keep that order behind ctNumber,
  // and the 28 others come back around them, the description last. The Other element is not an
  // Item, and its octPaz must not count as a stored column.
  Load(format, "<FormatVersion>2</FormatVersion>" +
                   Item("octName", "<ShortCaption>Имя</ShortCaption><Width>40</Width><isHideEmpty>Y</isHideEmpty>") +
                   Item("octPosition", "<Visible>N</Visible><Width>-5</Width>") + "<Other><UID>octPaz</UID></Other>");
  ASSERT_EQ(format.Count(), 30);
  EXPECT_EQ(format.Item(0)->Column, ctNumber);
  EXPECT_EQ(format.Item(1)->Column, octName);
  EXPECT_EQ(format.Item(2)->Column, octPosition);
  EXPECT_EQ(format.Item(3)->Column, octDetail);
  EXPECT_EQ(format.Item(29)->Column, ctDescription);
  const TOutInfoFormatItem& name = *format.Item(1);
  EXPECT_EQ(name.Caption(), "Имя");
  EXPECT_EQ(name.CaptionOrig, "Наименование");
  EXPECT_DOUBLE_EQ(name.Width(), 40);
  EXPECT_TRUE(name.isHideEmpty);
  EXPECT_FALSE(format.Item(2)->Visible);
  EXPECT_DOUBLE_EQ(format.Item(2)->Width(), 0);
  // Every default column is there once.
  std::vector<TOutInfoColumnType> sorted = Columns(format);
  // The order differs from the default by design, so both lists are sorted; equal results mean
  // that the merge neither lost nor doubled a column.
  std::sort(sorted.begin(), sorted.end());
  std::vector<TOutInfoColumnType> expected = Columns(TOutInfoFormatPanel());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
}

TEST(ColumnFormats, SaveAndLoadKeepTheUsersOrder)
{
  TOutInfoFormatSpecifButts format;
  // All ten columns of this kind are listed, so the merge has none to put back, and ctDescription
  // may stand first and ctNumber third. With ctNumber missing, as in the test above, it comes back
  // in front.
  Load(format, "<FormatVersion>2</FormatVersion>" + Item("ctDescription") + Item("bctWidth", "<Visible>N</Visible>") +
                   Item("ctNumber", "<Visible>Y</Visible>") + Item("bctPosition") + Item("bctMaterial") +
                   Item("bctArticul") + Item("bctSign") + Item("bctCount") + Item("bctLength") + Item("bctThickness"));
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("Format");
  // SaveTo must replace what the node held, so a leftover child has to vanish. The version it
  // writes matters too, since LoadFrom ignores items without one.
  node.append_child("Stale");
  format.SaveTo(node);
  EXPECT_FALSE(node.child("Stale"));
  EXPECT_STREQ(node.child_value("FormatVersion"), "2");
  EXPECT_FALSE(node.child("Item").child("Caption"));
  TOutInfoFormatSpecifButts back;
  back.LoadFrom(node);
  EXPECT_EQ(Columns(back), Columns(format));
  EXPECT_EQ(Columns(back).front(), ctDescription);
  EXPECT_FALSE(back.ItemByColumn(bctWidth)->Visible);
  EXPECT_TRUE(back.ItemByColumn(ctNumber)->Visible);
}

TEST(ColumnFormats, VersionOneMatchesByCaption)
{
  TOutInfoFormatAssembly format;
  Load(format, "<FormatVersion>1</FormatVersion>"
               "<Item><Caption>Кол-во</Caption><Visible>N</Visible></Item>"
               "<Item><Caption>Наименование</Caption><ShortCaption>Имя</ShortCaption></Item>");
  // Count and name keep their stored order, while the missing columns fill in around them:
  // actDetail and actArticul even stand between the two.
  EXPECT_EQ(Columns(format), (std::vector<TOutInfoColumnType>{ctNumber, actPosition, actCount, actDetail, actArticul,
                                                              actName, ctUserProperty1, ctUserProperty2,
                                                              ctUserProperty3, ctDescription}));
  EXPECT_FALSE(format.ItemByColumn(actCount)->Visible);
  EXPECT_EQ(format.ItemByColumn(actName)->Caption(), "Имя");
  // Headers of another interface language match nothing: the defaults stay.
  TOutInfoFormatAssembly other;
  Load(other, "<FormatVersion>1</FormatVersion><Item><Caption>Quantity</Caption><Visible>N</Visible></Item>"
              "<Item><Caption></Caption><Visible>N</Visible></Item>");
  EXPECT_EQ(Columns(other), Columns(TOutInfoFormatAssembly()));
  EXPECT_EQ(other.VisibleCount(), 4);
}

TEST(ColumnFormats, OlderDescriptionNamesAndUnknownNames)
{
  for (const char* uid : {"octDescription", "actDescription", "ctDescription"}) {
    TOutInfoFormatPanel format;
    // Only the description is stored here, yet it ends last, as the missing columns are put in
    // before it.
    Load(format, "<FormatVersion>2</FormatVersion>" + Item(uid, "<Visible>N</Visible>"));
    EXPECT_EQ(format.Item(format.Count() - 1)->Column, ctDescription) << uid;
    EXPECT_FALSE(format.ItemByColumn(ctDescription)->Visible) << uid;
  }
  TOutInfoFormatPanel format;
  pugi::xml_document doc;
  doc.load_string("<Format><FormatVersion>2</FormatVersion><Item><UID>octNoSuch</UID></Item></Format>");
  // An unknown UID raises an error, unlike an unknown version 1 caption, which is passed over.
  EXPECT_THROW(format.LoadFrom(doc.document_element()), EDrawingError);
}

TEST(ColumnFormats, VisibleSubColumns)
{
  TOutInfoFormatPanel format;
  // Visible: Поз., Наименование, Кол-во, then the blank size in two sub-columns.
  EXPECT_EQ(format.VisibleColItem(0)->Column, octPosition);
  EXPECT_EQ(format.VisibleColItem(2)->Column, octCount);
  // The blank size has a RowCount of 2 and so takes indexes 3 and 4, which moves the next column
  // to 5.
  EXPECT_EQ(format.VisibleColItem(3)->Column, octZagotovka);
  EXPECT_EQ(format.VisibleColItem(4)->Column, octZagotovka);
  EXPECT_EQ(format.VisibleColItem(5)->Column, octDetalBezOblic);
  // The twelve visible columns have three extra sub-columns among them, 15 in all, so 14 is the
  // last valid index and 15 gives null, as -1 does.
  EXPECT_EQ(format.VisibleColCount(), 12 + 3);
  EXPECT_EQ(format.VisibleColItem(15), nullptr);
  EXPECT_EQ(format.VisibleColItem(14)->Column, ctDescription);
  EXPECT_EQ(format.VisibleColItem(-1), nullptr);
  EXPECT_EQ(format.MaxRowCount(), 2);
  // An empty column keeps its Visible flag but takes no room: both its sub-columns drop out, 15 to
  // 13, and its width is 0. VisibleItem counts whole columns and still finds it at index 3, with
  // 11 as the last index.
  format.ItemByColumn(octZagotovka)->isEmpty = true;
  EXPECT_EQ(format.VisibleColCount(), 13);
  EXPECT_DOUBLE_EQ(format.ItemByColumn(octZagotovka)->WidthCol(), 0);
  EXPECT_EQ(format.VisibleItem(3)->Column, octZagotovka);
  EXPECT_EQ(format.VisibleItem(12), nullptr);
  std::vector<std::pair<TOutInfoColumnType, int>> seen;
  // The action runs once per visible column, the empty one included, and gets the index among
  // visible columns: octName is 1 here, though the hidden ctNumber stands before it in the list.
  format.DoAction([&](TOutInfoFormatItem& Item, int Visible) { seen.push_back({Item.Column, Visible}); });
  ASSERT_EQ(seen.size(), 12u);
  EXPECT_EQ(seen[1], std::make_pair(octName, 1));
  TOutInfoFormatHierarchyBlock single;
  single.Item(0)->Visible = false;
  EXPECT_EQ(single.MaxRowCount(), 0);
}

TEST(ColumnFormats, ListEditing)
{
  TOutInfoFormatPlastics format;
  // Plastics have no ctNumber; what is removed is pctPosition, leaving three columns.
  // AddNumberColumn then puts ctNumber in front, making four, and the indexes are renumbered, so
  // AddNew gets 4.
  format.DeleteNumberColumn();
  EXPECT_EQ(format.Item(0)->Column, pctMaterial);
  format.AddNumberColumn(true);
  EXPECT_EQ(format.Item(0)->Column, ctNumber);
  EXPECT_TRUE(format.Item(0)->Visible);
  EXPECT_EQ(format.Item(0)->ColFormat, cfInt);
  for (int i = 0; i < format.Count(); ++i)
    EXPECT_EQ(format.Item(i)->Index, i);
  TOutInfoFormatItem& added = format.AddNew();
  EXPECT_EQ(added.Index, 4);
  EXPECT_TRUE(added.Visible);
  format.Item(1)->isEmpty = true;
  format.Item(1)->SetWidth(-3);
  EXPECT_DOUBLE_EQ(format.Item(1)->Width(), 0);
  TOutInfoFormatPlastics copy;
  copy.Assign(format);
  EXPECT_EQ(Columns(copy), Columns(format));
  // Assign copies the columns and their order but not isEmpty.
  EXPECT_FALSE(copy.Item(1)->isEmpty);
  EXPECT_EQ(copy.ItemByCaption("Артикул")->Column, pctArticul);
  EXPECT_EQ(copy.ItemByCaption("артикул"), nullptr);
}

TEST(ColumnFormats, ContourEditorTakesAutomaticWidths)
{
  TOutInfoFormatButts format;
  format.SetPreviewParams(TDrawingMode::dmPreview);
  EXPECT_DOUBLE_EQ(format.Item(0)->Width(), 65);
  // The editor mode overwrites the widths held by the items, hidden ones included, so the preview
  // mode is checked first on the same format.
  format.SetPreviewParams(TDrawingMode::dmContourEditor);
  for (int i = 0; i < format.Count(); ++i)
    EXPECT_DOUBLE_EQ(format.Item(i)->Width(), 0);
}
