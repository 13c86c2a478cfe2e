// The part-drawing options of a setting set: their keys, legacy keys, filters and the
// presets of the fixed sets.
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/DrawingError.h"
#include "drawings/settings/PartDrawingParams.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

// Wraps Body in a Drawing element, parses it and loads a fresh settings object from it. The object
// is returned by value and the XML document dies here, so the tests can read nothing but what
// LoadFrom has taken over.
TCreateDrawingsParamsDrawing ReadDrawing(const std::string& Body)
{
  pugi::xml_document doc;
  // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
  // function that returns one. With a malformed Body the failure is recorded and loading still
  // goes on.
  EXPECT_TRUE(doc.load_string(("<Drawing>" + Body + "</Drawing>").c_str()));
  TCreateDrawingsParamsDrawing drawing;
  drawing.LoadFrom(doc.document_element());
  return drawing;
}

} // namespace

TEST(PartDrawingParams, NamePrefixFromTheLegacyKeys)
{
  struct Case {
    const char* Body;
    const char* Drawing;
    const char* Stamp;
  };
  for (const Case& c :
       {Case{"<AddNameToPozic>N</AddNameToPozic><NamePozicSeparator>-</NamePozicSeparator>", "-%P (%N)", "-%P"},
        Case{"", "%I.%P (%N)", "%I.%P"}, Case{"<AddNameToPozic>Y</AddNameToPozic>", "%I.%P (%N)", "%I.%P"},
        Case{"<AddNameToPozic>Y</AddNameToPozic><NamePozicSeparator>_</NamePozicSeparator>", "%I_%P (%N)", "%I_%P"},
        Case{"<AddNameToPozic>N</AddNameToPozic><FormatNameStamp>%A</FormatNameStamp>", ".%P (%N)", "%A"}}) {
    SCOPED_TRACE(c.Body);
    const TCreateDrawingsParamsDrawing drawing = ReadDrawing(c.Body);
    EXPECT_EQ(drawing.FormatNameDrawing, c.Drawing);
    EXPECT_EQ(drawing.FormatNameStamp, c.Stamp);
    EXPECT_EQ(drawing.FormatNameLibrary, "%I");
  }
}

// A stored line type of 10 to 255 is read as 8, which is not a clamp to the nearest kept value: 9
// stays 9, but 10 becomes 8. Text that is no number gives 5 for this key instead of an error.
TEST(PartDrawingParams, LineTypes)
{
  struct Case {
    const char* Text;
    int Expected;
  };
  for (const Case& c : {Case{"12", 8}, Case{"10", 8}, Case{"255", 8}, Case{"9", 9}, Case{"0", 0}, Case{"x", 5}}) {
    const TCreateDrawingsParamsDrawing drawing =
        ReadDrawing(std::string("<AdvancedParams><ButtsLineType>") + c.Text + "</ButtsLineType></AdvancedParams>");
    EXPECT_EQ(drawing.Advanced.ButtsLineType, c.Expected) << c.Text;
  }
  // Numbers outside 0 to 255 are refused with an exception, unlike the unknown ones inside that
  // range, which are replaced. 256 and -1 are the nearest values on either side. Another key is
  // used here, so the rule is seen on more than one line type.
  for (const char* text : {"256", "-1", "100000"})
    EXPECT_THROW(ReadDrawing(std::string("<AdvancedParams><ContourLineType>") + text +
                             "</ContourLineType></AdvancedParams>"),
                 EDrawingError)
        << text;
}

// A missing mask element and an empty one differ. Missing means the built-in mask "Гвоздь*";
// present but empty means the list was cleared, so nothing is unchecked by mask. Treating both
// alike would bring the default back after a user had removed it.
TEST(PartDrawingParams, FastenerMaskElement)
{
  const TCreateDrawingsParamsDrawing missing = ReadDrawing("<AdvancedParams/>");
  EXPECT_EQ(missing.Advanced.FastFilter.Exceptions, TStringList{"Гвоздь*"});
  EXPECT_TRUE(missing.Advanced.FastFilter.IsUnChecked("Гвоздь 1.6x25"));
  // Matching ignores case, Cyrillic letters included, and the star also stands for no characters
  // at all.
  EXPECT_TRUE(missing.Advanced.FastFilter.IsUnChecked("гвоздь"));
  EXPECT_FALSE(missing.Advanced.FastFilter.IsUnChecked("Конфирмат"));
  EXPECT_TRUE(missing.Advanced.FastFilter.DrawUnChecked);
  EXPECT_EQ(missing.Advanced.ButtFilter.Exceptions, TStringList{"Технологич*"});

  const TCreateDrawingsParamsDrawing empty = ReadDrawing("<AdvancedParams><FastenersExceptions/></AdvancedParams>");
  EXPECT_TRUE(empty.Advanced.FastFilter.Exceptions.empty());
  EXPECT_FALSE(empty.Advanced.FastFilter.IsUnChecked("Гвоздь 1.6x25"));
}

// The user's own choices are stronger than the masks. "Шуруп 4x16" fits "Шуруп*" but is checked by
// the user, so it stays checked; "Конфирмат" fits no mask but is unchecked by the user.
TEST(PartDrawingParams, FilterListsAndUserChoices)
{
  const TCreateDrawingsParamsDrawing drawing = ReadDrawing(
      "<AdvancedParams><FastenersExceptions><A>Шуруп*</A><B>Евро?</B><C>Шуруп*</C></FastenersExceptions>"
      "<FastenersUserChecked><X>Шуруп 4x16</X></FastenersUserChecked>"
      "<FastenersUserUnChecked><Y>Конфирмат</Y></FastenersUserUnChecked>"
      "<FastenersDrawUnChecked>N</FastenersDrawUnChecked></AdvancedParams>");
  const TCreateDrawingsParamsObjFilter& filter = drawing.Advanced.FastFilter;
  // The list comes out sorted and without duplicates: three entries are read, "Шуруп*" twice, and
  // two remain. The names of the child elements (A, B, C) play no part in reading.
  EXPECT_EQ(filter.Exceptions, (TStringList{"Евро?", "Шуруп*"}));
  EXPECT_FALSE(filter.DrawUnChecked);
  struct Case {
    const char* Name;
    bool UnChecked;
  };
  // A question mark stands for exactly one character, hence "Евро5" is caught and "Евро55" is not.
  for (const Case& c : {Case{"Шуруп 3x30", true}, Case{"Шуруп 4x16", false}, Case{"Евро5", true},
                        Case{"Евро55", false}, Case{"Конфирмат", true}, Case{"Эксцентрик", false}})
    EXPECT_EQ(filter.IsUnChecked(c.Name), c.UnChecked) << c.Name;

  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("AdvancedParams");
  filter.SaveTo(node);
  // Saving numbers the elements from 0 in sorted order. "Евро?" takes number 0, so "Шуруп*" is
  // found under number 1.
  EXPECT_STREQ(node.child("FastenersExceptions").child_value("ExceptFastener1"), "Шуруп*");
  EXPECT_STREQ(node.child("FastenersUserChecked").child_value("UserCheckedFastener0"), "Шуруп 4x16");
  EXPECT_STREQ(node.child("FastenersUserUnChecked").child_value("UserUnCheckedFastener0"), "Конфирмат");
}

// The page indexes in the XML are ignored on loading, whether they fit the two layouts (1) or not
// (5): both pages start at the first layout.
TEST(PartDrawingParams, StoredLayoutIndexIsDropped)
{
  const TCreateDrawingsParamsDrawing drawing =
      ReadDrawing("<AlignViews><Page1Index>1</Page1Index><Page2Index>5</Page2Index></AlignViews>");
  EXPECT_EQ(drawing.AlignViews.Page1Index, 0);
  EXPECT_EQ(drawing.AlignViews.Page2Index, 0);
  EXPECT_EQ(drawing.AlignViews.Page1Items.size(), 2u);
  EXPECT_EQ(drawing.AlignViews.Page2Items.size(), 2u);
  EXPECT_EQ(drawing.AlignViews.GetPage1(), &drawing.AlignViews.Page1Items[0]);
  // Works on a copy, whose GetPage1 must point into the copy's own items and not into those of the
  // source. An index past the end, 9 with two items, gives the last item.
  TCreateDrawingsParamsDrawingAlignViews views = drawing.AlignViews;
  views.Page1Index = 9;
  EXPECT_EQ(views.GetPage1(), &views.Page1Items[1]);
}

// AllowRotateContour matters when RotatePanel is absent: N gives rpModel, while Y or an empty text
// gives rpAuto. When both are there RotatePanel wins, so N with 3 is rpLengthAxisY. A RotatePanel
// out of range, such as 9, falls back to rpAuto.
TEST(PartDrawingParams, RotationFromTheOlderSwitch)
{
  struct Case {
    const char* Body;
    TRotatePanel Expected;
  };
  for (const Case& c : {Case{"<AllowRotateContour>N</AllowRotateContour>", rpModel},
                        Case{"<AllowRotateContour>Y</AllowRotateContour>", rpAuto},
                        Case{"<AllowRotateContour></AllowRotateContour>", rpAuto},
                        Case{"<AllowRotateContour>N</AllowRotateContour><RotatePanel>3</RotatePanel>", rpLengthAxisY},
                        Case{"<RotatePanel>9</RotatePanel>", rpAuto}, Case{"", rpAuto}}) {
    const TCreateDrawingsParamsDrawing drawing =
        ReadDrawing(std::string("<AdvancedParams>") + c.Body + "</AdvancedParams>");
    EXPECT_EQ(drawing.Advanced.RotatePanel, c.Expected) << c.Body;
  }
}

// Not even AdvancedParams is present here, so the nested objects must get their defaults without
// an element of their own to read.
TEST(PartDrawingParams, DefaultsOfAMissingElement)
{
  const TCreateDrawingsParamsDrawing drawing = ReadDrawing("");
  EXPECT_EQ(drawing.GabaritSize, gsBlank);
  EXPECT_EQ(drawing.HoleGroupStyle, hgsFastener);
  EXPECT_EQ(drawing.FastSizeType, fstCepnoy);
  EXPECT_EQ(drawing.SpaceSymbol, " ");
  EXPECT_EQ(drawing.FormatLengthZakaz, 10);
  EXPECT_EQ(drawing.Advanced.FirstViewMirror, fvmMaxBackHoles);
  EXPECT_EQ(drawing.Advanced.SecondViewDraw, svdHolesFrontAndBack);
  EXPECT_EQ(drawing.Advanced.ContourBlankType, cbtDraw);
  EXPECT_EQ(drawing.Advanced.SizesHolesInfoCountSym, 3);
  EXPECT_EQ(drawing.Advanced.ContourLineType, 1);
  EXPECT_TRUE(drawing.Advanced.ButtsSPCPositionForDrawing);
  EXPECT_TRUE(drawing.ElemsPage.TableOperNextList);
  EXPECT_FALSE(drawing.ElemsPage.CutsNextList);
}

TEST(PartDrawingParams, PresetsOfTheFixedSets)
{
  const TCreateDrawingsParams params;
  // One row for a fixed set, holding the values in which the three sets differ. What they share is
  // checked in the loop without a column.
  struct Case {
    const TCreateDrawingsParamsSet* Set;
    TContourBlankType Blank;
    int CountSym;
    int ButtsLineType;
    TButtDrawType ButtsDraw;
    bool AutoMstb;
    double Mstb;
    size_t Rows;
    TGabaritSize Gabarit;
    bool FastSizes;
    bool TexturDirection;
  };
  auto& p = const_cast<TCreateDrawingsParams&>(params);
  for (const Case& c :
       {Case{&p.PreviewSet(), cbtDraw, 5, 3, bdFull, true, 1.0, 29, gsDetail, false, true},
        Case{&p.ContourEditorSet(), cbtDraw, 999, 3, bdShort, false, 0.1, 0, gsDetail, true, false},
        Case{&p.CuttingBirkaSet(), cbtNotDraw, 5, 1, bdNone, true, 1.0, 29, gsNone, false, false}}) {
    const TCreateDrawingsParamsDrawing& d = c.Set->Drawing;
    // Makes a number that tells the rows apart in a failure message: 53 for the preview, 9993 for
    // the contour editor, 51 for the cutting label.
    SCOPED_TRACE(c.CountSym * 10 + c.ButtsLineType);
    EXPECT_EQ(d.Advanced.ContourBlankType, c.Blank);
    EXPECT_EQ(d.Advanced.SizesHolesInfoCountSym, c.CountSym);
    EXPECT_EQ(d.Advanced.ButtsLineType, c.ButtsLineType);
    EXPECT_EQ(d.Advanced.ButtsDrawType, c.ButtsDraw);
    EXPECT_EQ(d.AutoMstbDraw, c.AutoMstb);
    EXPECT_DOUBLE_EQ(d.MstbDrawing, c.Mstb);
    EXPECT_EQ(d.Scopes.Items.size(), c.Rows);
    EXPECT_EQ(d.GabaritSize, c.Gabarit);
    EXPECT_EQ(d.DrawFastSizes, c.FastSizes);
    EXPECT_EQ(d.Advanced.DrawTexturDirection, c.TexturDirection);
    // From here on the values are common to the three sets, and several differ from what an empty
    // element loads: rpModel instead of rpAuto, TableOperNextList off instead of on, one layout on
    // the first page instead of two.
    EXPECT_EQ(d.Advanced.RotatePanel, rpModel);
    EXPECT_EQ(d.CurrentBase, bt2DLeftBottom);
    EXPECT_TRUE(d.Advanced.FastFilter.DrawUnChecked);
    EXPECT_FALSE(d.ElemsPage.TableOperNextList);
    EXPECT_EQ(d.AlignViews.Page1Items.size(), 1u);
    EXPECT_FALSE(c.Set->SaveToLibrary);
  }
  const TCreateDrawingsParamsDrawing& editor = p.ContourEditorSet().Drawing;
  EXPECT_TRUE(editor.Advanced.TableHolesCoordDraw);
  EXPECT_TRUE(editor.Advanced.DrawTorecViews);
  EXPECT_TRUE(editor.Advanced.PlasticsTableDraw);
  // The same column is 0 wide in the editor and 65 in the preview, so a preset changes the column
  // formats as well as the plain switches.
  EXPECT_DOUBLE_EQ(editor.Advanced.OutInfoFormatButts.Item(0)->Width(), 0);
  EXPECT_DOUBLE_EQ(p.PreviewSet().Drawing.Advanced.OutInfoFormatButts.Item(0)->Width(), 65);
  EXPECT_FALSE(p.PreviewSet().Drawing.Advanced.DrawSizesForArcCircle);
  EXPECT_TRUE(p.PreviewSet().Drawing.Advanced.CutsDrawSpecznak);
  EXPECT_FALSE(p.CuttingBirkaSet().Drawing.Advanced.HoleAxisDraw);
  EXPECT_FALSE(p.CuttingBirkaSet().Drawing.Advanced.ButtsSPCPositionForDrawing);
  // The project set is named only by its one switch and the layouts.
  EXPECT_FALSE(p.SpecifProjectSet().Drawing.Advanced.TableOperCreate);
  EXPECT_EQ(p.SpecifProjectSet().Drawing.Advanced.ButtsLineType, 0);
  EXPECT_EQ(p.SpecifProjectSet().Drawing.AlignViews.Page2Items.size(), 1u);
}
