/*
 * Loads, saves and presets the options of a part drawing. Key tables tie a stored name to a
 * member, a default and, for enumerations, an upper bound; LoadSettingKeys and SaveSettingKeys
 * walk them, while the object filters and the sheet layouts read and write their elements by hand.
 * TCreateDrawingsParamsDrawing is the root: its table holds the nested parts through PartKey, so
 * one LoadFrom or SaveTo on it reaches them too. SetPreviewParams works on an object that already
 * has its values and overwrites a part of them for the fixed modes, so it belongs after LoadFrom,
 * which would put the stored values back.
 */
#include "drawings/settings/PartDrawingParams.h"
#include "drawings/settings/DrawingSettingsKeys.h"

#include "drawings/sheets/AlignViews.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/DrawingError.h"
#include "services/Localization.h"
#include "settings/ParamsDrawing.h"
#include "settings/SettingsValues.h"

#include <QString>

#include <algorithm>

namespace {

// The detour over QString folds the case of Cyrillic letters too; a byte-wise tolower would not
// handle them in UTF-8 text.
std::string Lower(const std::string& Text) { return QString::fromStdString(Text).toLower().toStdString(); }

// Replaces the list with the texts of the child elements, sorted and without duplicates whatever
// their order in the file. A missing element is a null node without children and so leaves the
// list empty.
void ReadTexts(const pugi::xml_node& Node, TStringList& List)
{
  List.clear();
  // The children's names carry an index only; their texts are what counts.
  for (pugi::xml_node child = Node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element)
      TCreateDrawingsParamsObjFilter::AddSorted(List, child.child_value());
}

// The index only keeps the element names apart: the prefix "ExceptButt" gives ExceptButt0,
// ExceptButt1 and so on. ReadTexts does not look at these names.
void WriteTexts(pugi::xml_node Node, const std::string& Prefix, const TStringList& List)
{
  for (size_t i = 0; i < List.size(); ++i)
    Node.append_child((Prefix + std::to_string(i)).c_str()).text().set(List[i].c_str());
}

// A line type of the drafting model in one byte: a value beyond a byte is an error
// of the file, and the types past the last one are taken as the wavy type.
template <class Section>
TSettingKey<Section> LineTypeKey(const char* Name, uint8_t Section::*Member, uint8_t Default)
{
  // The callbacks live in a static key table long after this call, so they capture a copy of the
  // text and not the pointer.
  const std::string name = Name;
  TSettingKey<Section> key = CustomKey<Section>(
      name,
      [=](Section& Object, const pugi::xml_node& Node) {
        // The limits are this wide so that the check below, and not the reader's own range,
        // decides about a value that does not fit a byte.
        const int64_t value = ReadSettingInt(Node, name.c_str(), Default, std::numeric_limits<int64_t>::min() / 2,
                                             std::numeric_limits<int64_t>::max() / 2);
        // This has to come before the cast to uint8_t, which would turn 256 into 0 without a word.
        if (value < 0 || value > 255)
          throw EDrawingError("The line type " + std::to_string(value) + " of \"" + name +
                              "\" is outside 0..255");
        // Values 0 to 9 are kept and 10 to 255 become 8, so a 12 in a file is saved back as 8.
        Object.*Member = value >= 10 ? uint8_t(8) : uint8_t(value);
      },
      [=](const Section& Object, pugi::xml_node Node) { WriteSettingInt(Node, name.c_str(), Object.*Member); });
  // The callbacks hide the default from the table, so it is recorded here as text as well. Both
  // come from the same argument and cannot drift apart.
  key.Default = std::to_string(Default);
  return key;
}

} // namespace

// ---------------------------------------------------------------------------------

TCreateDrawingsParamsObjFilter::TCreateDrawingsParamsObjFilter(std::string ObjName, std::string DefFilter)
    : FObjName(std::move(ObjName)), FDefFilter(std::move(DefFilter))
{
  // Uses the member, because the initializer list has already moved the text out of the parameter.
  Exceptions.push_back(FDefFilter);
}

// Keeps the list in the order binary_search needs; IsUnChecked relies on that for both user lists.
// The comparison is by exact text, so two spellings that differ in case both stay.
void TCreateDrawingsParamsObjFilter::AddSorted(TStringList& List, const std::string& Text)
{
  // Finds the first entry not less than the text: for "b" in {"a", "c"} that is position 1, where
  // it goes in; for "a" it is the entry itself, and nothing is inserted.
  const auto at = std::lower_bound(List.begin(), List.end(), Text);
  if (at == List.end() || *at != Text)
    List.insert(at, Text);
}

// The masks give the default answer and one user list can reverse it. A name that matches a mask
// is left out unless UserChecked holds it; a name that matches none is left out only if
// UserUnChecked holds it. The other list is not consulted, so a masked name in UserUnChecked
// changes nothing.
bool TCreateDrawingsParamsObjFilter::IsUnChecked(const std::string& Name) const
{
  const std::string name = Lower(Name);
  // Both sides are lowered here, since the masks are stored as they were typed.
  const bool masked = std::any_of(Exceptions.begin(), Exceptions.end(),
                                  [&](const std::string& Mask) { return MatchesMask(name, Lower(Mask)); });
  const TStringList& overrides = masked ? UserChecked : UserUnChecked;
  // Unlike the masks, the user lists are searched for the name in its exact case. They are public,
  // so code that fills them without AddSorted must keep them sorted, or the search can miss
  // entries.
  const bool listed = std::binary_search(overrides.begin(), overrides.end(), Name);
  return masked ? !listed : listed;
}

void TCreateDrawingsParamsObjFilter::LoadFrom(const pugi::xml_node& Node)
{
  // A mask element that is present but empty means no masks at all; only a missing one brings back
  // the default mask. SaveTo writes the element even for an empty list, so the removal of the last
  // mask survives a save and load.
  const pugi::xml_node masks = Node.child((FObjName + "sExceptions").c_str());
  if (masks)
    ReadTexts(masks, Exceptions);
  else
    Exceptions = {FDefFilter};
  // A missing list element empties the list, so no choice from an earlier load stays behind.
  ReadTexts(Node.child((FObjName + "sUserChecked").c_str()), UserChecked);
  ReadTexts(Node.child((FObjName + "sUserUnChecked").c_str()), UserUnChecked);
  DrawUnChecked = ReadSettingBool(Node, (FObjName + "sDrawUnChecked").c_str(), true);
}

void TCreateDrawingsParamsObjFilter::SaveTo(pugi::xml_node Node) const
{
  // Only appends: the node is the owner's element, and emptying it here would delete the keys the
  // owner has already written. For "Butt" this gives ButtsExceptions with children ExceptButt0,
  // ExceptButt1.
  WriteTexts(Node.append_child((FObjName + "sExceptions").c_str()), "Except" + FObjName, Exceptions);
  WriteTexts(Node.append_child((FObjName + "sUserChecked").c_str()), "UserChecked" + FObjName, UserChecked);
  WriteTexts(Node.append_child((FObjName + "sUserUnChecked").c_str()), "UserUnChecked" + FObjName, UserUnChecked);
  WriteSettingBool(Node, (FObjName + "sDrawUnChecked").c_str(), DrawUnChecked);
}

// ---------------------------------------------------------------------------------

TCreateDrawingsParamsDrawingAdvanced::TCreateDrawingsParamsDrawingAdvanced()
    : FastFilter("Fastener", TranslateText("Гвоздь") + "*"), ButtFilter("Butt", TranslateText("Технологич") + "*")
{
}

// The defaults here are those of a read element, not of a new object: SizesHolesInfoCountSym is 0
// after construction and 3 after reading an element without that key.
const TSettingKeys<TCreateDrawingsParamsDrawingAdvanced>& TCreateDrawingsParamsDrawingAdvanced::Keys()
{
  using S = TCreateDrawingsParamsDrawingAdvanced;
  // The table is built once, on the first call; callers share it by reference and cannot change
  // it.
  static const TSettingKeys<S> keys = [] {
    // The Max of an enumeration key is its last enumerator, so an enumerator appended to the type
    // also needs a new bound here.
    TSettingKeys<S> k = {
        Key("FirstViewMirror", &S::FirstViewMirror, fvmMaxBackHoles, {.Max = fvmMinBackHoles}),
        Key("SecondViewDraw", &S::SecondViewDraw, svdHolesFrontAndBack, {.Max = svdHolesFrontAndBack}),
        Key("SecondViewPosition", &S::SecondViewPosition, svpAuto, {.Max = svpBottom}),
        // Older files said only whether the panel may turn.
        CustomKey<S>(
            "RotatePanel",
            [](S& Object, const pugi::xml_node& Node) {
              // The older key counts only while RotatePanel is missing: true becomes rpAuto and
              // false rpModel. Saving writes RotatePanel alone, so a file that is loaded and saved
              // moves to the new key.
              if (!Node.child("RotatePanel") && Node.child("AllowRotateContour")) {
                Object.RotatePanel = ReadSettingBool(Node, "AllowRotateContour", true) ? rpAuto : rpModel;
                return;
              }
              Object.RotatePanel = TRotatePanel(ReadSettingInt(Node, "RotatePanel", rpAuto, rpAuto, rpTextureAxisY));
            },
            [](const S& Object, pugi::xml_node Node) { WriteSettingInt(Node, "RotatePanel", Object.RotatePanel); }),
        Key("ContourBlankType", &S::ContourBlankType, cbtDraw, {.Max = cbtDraw2Layer}),
        Key("DrawTexturDirection", &S::DrawTexturDirection, true),
        Key("PanelBentAddTopView", &S::PanelBentAddTopView, true),
        Key("DrawSideText", &S::DrawSideText, false),
        Key("DrawTorecViews", &S::DrawTorecViews, false),
        Key("DrawTorecViewsForHolesNotCenterOnly", &S::DrawTorecViewsForHolesNotCenterOnly, true),
        Key("DrawTorecViewsProjection", &S::DrawTorecViewsProjection, false),
        Key("SizesHolesInfoDraw", &S::SizesHolesInfoDraw, true),
        Key("SizesHolesInfoCountSym", &S::SizesHolesInfoCountSym, 3),
        Key("SizesHelpSizeStar", &S::SizesHelpSizeStar, true),
        Key("SizesHelpSizeDraw", &S::SizesHelpSizeDraw, true),
        Key("TableHolesCoordDraw", &S::TableHolesCoordDraw, true),
        Key("TableHolesCoordGroup", &S::TableHolesCoordGroup, true),
        Key("TableHolesCoordSortByType", &S::TableHolesCoordSortByType, false),
        Key("TableHolesCoordDrawHoleNumbers", &S::TableHolesCoordDrawHoleNumbers, true),
        Key("HoleAxisLength", &S::HoleAxisLength, 2.0),
        Key("HoleSpecznaksDraw", &S::HoleSpecznaksDraw, hsdNone, {.Max = hsdBoth}),
        Key("HoleAxisDraw", &S::HoleAxisDraw, true),
        Key("HoleDeleteDuplicates", &S::HoleDeleteDuplicates, true),
        Key("HolesFRGDraw", &S::HolesFRGDraw, true),
        Key("HolesFRGTableDraw", &S::HolesFRGTableDraw, true),
        Key("CutsDrawSpecznak", &S::CutsDrawSpecznak, true),
        Key("CutsUseFragmets", &S::CutsUseFragmets, true),
        Key("CutsViewDraw", &S::CutsViewDraw, true),
        LineTypeKey<S>("ContourLineType", &S::ContourLineType, 1),
        LineTypeKey<S>("ButtsLineType", &S::ButtsLineType, 5),
        Key("ButtsDrawType", &S::ButtsDrawType, bdNone, {.Max = bdShort}),
        Key("ButtsShowNumber", &S::ButtsShowNumber, false),
        Key("PlasticsTableDraw", &S::PlasticsTableDraw, true),
        Key("TableOperCreate", &S::TableOperCreate, false),
        PartKey<S>("OutInfoFormatButts", &S::OutInfoFormatButts),
        PartKey<S>("OutInfoFormatPlastics", &S::OutInfoFormatPlastics),
    };
    // The filters get the owner's element itself, where PartKey would hand them a child. The
    // callbacks do not use the key's name; the stored names come from the filter, as in
    // FastenersExceptions.
    k.push_back(CustomKey<S>(
        "FastenersFilter", [](S& Object, const pugi::xml_node& Node) { Object.FastFilter.LoadFrom(Node); },
        [](const S& Object, pugi::xml_node Node) { Object.FastFilter.SaveTo(Node); }));
    k.push_back(CustomKey<S>(
        "ButtsFilter", [](S& Object, const pugi::xml_node& Node) { Object.ButtFilter.LoadFrom(Node); },
        [](const S& Object, pugi::xml_node Node) { Object.ButtFilter.SaveTo(Node); }));
    return k;
  }();
  return keys;
}

void TCreateDrawingsParamsDrawingAdvanced::LoadFrom(const pugi::xml_node& Node)
{
  LoadSettingKeys(Keys(), *this, Node);
  // This field has no key, so loading sets it by hand; a new object holds false until then.
  // SetPreviewParams turns it off again for dmCuttingBirka.
  ButtsSPCPositionForDrawing = true;
}

void TCreateDrawingsParamsDrawingAdvanced::SaveTo(pugi::xml_node Node) const { SaveSettingKeys(Keys(), *this, Node); }

// Three modes replace most options with presets, dmSpecifProject changes a single one, and the
// rest leave the object as it is. Options not assigned here, such as SecondViewPosition,
// ContourLineType and ButtsShowNumber, keep their loaded values in the preset modes too.
void TCreateDrawingsParamsDrawingAdvanced::SetPreviewParams(TDrawingMode Mode)
{
  const bool preview = Mode == TDrawingMode::dmPreview;
  const bool editor = Mode == TDrawingMode::dmContourEditor;
  const bool birka = Mode == TDrawingMode::dmCuttingBirka;
  // Has to return before the presets below, since this mode otherwise draws with the stored
  // options.
  if (Mode == TDrawingMode::dmSpecifProject) {
    TableOperCreate = false;
    return;
  }
  if (!preview && !editor && !birka)
    return;
  // Only the flags change; the masks and the user's lists stay as loaded, so IsUnChecked gives the
  // same answers as before.
  FastFilter.DrawUnChecked = true;
  ButtFilter.DrawUnChecked = true;
  FirstViewMirror = fvmNone;
  SecondViewDraw = svdNone;
  RotatePanel = rpModel;
  ContourBlankType = birka ? cbtNotDraw : cbtDraw;
  DrawTexturDirection = preview;
  PanelBentAddTopView = editor;
  DrawSizesForArcCircle = editor;
  DrawSideText = editor;
  // Set for the editor only: the other two modes keep what was loaded for these three.
  if (editor) {
    DrawTorecViews = true;
    DrawTorecViewsForHolesNotCenterOnly = true;
    DrawTorecViewsProjection = false;
  }
  HoleAxisDraw = !birka;
  HoleAxisLength = 2.0;
  HoleSpecznaksDraw = hsdNone;
  HoleDeleteDuplicates = true;
  SizesHolesInfoDraw = false;
  // GetShortNameExt cuts a fastener's name to this many characters when this set is the active
  // one: 999 leaves ordinary names whole, while 5 keeps the first five characters.
  SizesHolesInfoCountSym = editor ? 999 : 5;
  SizesHelpSizeDraw = !birka;
  SizesHelpSizeStar = true;
  HolesFRGDraw = false;
  HolesFRGTableDraw = false;
  TableHolesCoordDraw = editor;
  TableHolesCoordGroup = editor;
  TableHolesCoordDrawHoleNumbers = editor;
  TableHolesCoordSortByType = false;
  CutsDrawSpecznak = preview;
  CutsViewDraw = false;
  CutsUseFragmets = false;
  // Assigned directly, past the range check and the mapping of LineTypeKey, so a new value has to
  // be a valid line type by itself.
  ButtsLineType = birka ? 1 : 3;
  // The preview gets bdFull, the editor bdShort and dmCuttingBirka bdNone.
  ButtsDrawType = preview ? bdFull : editor ? bdShort : bdNone;
  ButtsSPCPositionForDrawing = !birka;
  PlasticsTableDraw = editor;
  TableOperCreate = false;
  // The column formats bring their own presets. They get the mode only here, so the modes that
  // returned above leave them untouched.
  OutInfoFormatButts.SetPreviewParams(Mode);
  OutInfoFormatPlastics.SetPreviewParams(Mode);
}

// ---------------------------------------------------------------------------------

namespace {

// The order matters: after LoadFrom a page index is a position in these arrays, and
// SetPreviewParams takes entry 0.
const char* const Page1Presets[] = {"TAlignViewsTemplate1.TPage1", "TAlignViewsTemplate2.TPage1"};
const char* const Page2Presets[] = {"TAlignViewsTemplate1.TPage2", "TAlignViewsTemplate2.TPage2"};

// Holds any index within the list: with two items, 7 gives the second and -3 the first. The
// pointer leads into the vector and ends with the next change of it.
const TAlignViewsModelsParams* PageAt(const std::vector<TAlignViewsModelsParams>& Items, int Index)
{
  // Must come first: with no items the upper bound would be -1, below the lower one, and
  // std::clamp is undefined for that.
  if (Items.empty())
    return nullptr;
  return &Items[size_t(std::clamp(Index, 0, int(Items.size()) - 1))];
}

} // namespace

TAlignViewsModelsParams::TAlignViewsModelsParams(const std::string& APreset)
    : Preset(APreset), Params(MakeAlignViewsPreset(APreset))
{
}

// A unique_ptr cannot be copied, so the copy starts without a tree and lets the assignment build
// one.
TAlignViewsModelsParams::TAlignViewsModelsParams(const TAlignViewsModelsParams& Source) : Preset(Source.Preset)
{
  *this = Source;
}

// Makes a deep copy: a fresh tree from the preset, then the source's content assigned into it. The
// vectors of pages depend on this when they grow, because the declared copy operations and
// destructor leave the struct without a move.
TAlignViewsModelsParams& TAlignViewsModelsParams::operator=(const TAlignViewsModelsParams& Source)
{
  // Without this test, assigning an object to itself would replace its tree with the bare preset
  // and lose its content.
  if (this == &Source)
    return *this;
  Preset = Source.Preset;
  Params = MakeAlignViewsPreset(Preset);
  // When either side has no tree, the copy keeps just what the preset made.
  if (Params && Source.Params)
    Params->Assign(*Source.Params);
  return *this;
}

// Defined here because the header only declares TAlignViewsModelParams, and unique_ptr needs the
// complete type to delete it.
TAlignViewsModelsParams::~TAlignViewsModelsParams() = default;

void TCreateDrawingsParamsDrawingAlignViews::LoadFrom(const pugi::xml_node& Node)
{
  Page1Index = ReadSettingInt32(Node, "Page1Index", 0);
  Page2Index = ReadSettingInt32(Node, "Page2Index", 0);
  // The layouts themselves are not stored: what a file held is replaced by the presets.
  Page1Items.clear();
  // The lists are emptied before they are filled, so loading twice does not double the layouts.
  Page2Items.clear();
  Page1Index = 0;
  Page2Index = 0;
  for (const char* preset : Page1Presets)
    Page1Items.emplace_back(preset);
  for (const char* preset : Page2Presets)
    Page2Items.emplace_back(preset);
}

void TCreateDrawingsParamsDrawingAlignViews::SaveTo(pugi::xml_node Node) const
{
  // The two item elements are written empty, since LoadFrom rebuilds the lists from the preset
  // names. A change made to a layout therefore lasts only as long as the object.
  WriteSettingInt(Node, "Page1Index", Page1Index);
  Node.append_child("Page1Items");
  WriteSettingInt(Node, "Page2Index", Page2Index);
  Node.append_child("Page2Items");
}

// Gives an object that was never loaded one layout for each page, so that GetPage1 and GetPage2
// have something to return. It appends: after LoadFrom the layout becomes the third item, and
// index 0 still chooses the first.
void TCreateDrawingsParamsDrawingAlignViews::SetPreviewParams(TDrawingMode)
{
  Page1Items.emplace_back(Page1Presets[0]);
  Page2Items.emplace_back(Page2Presets[0]);
}

const TAlignViewsModelsParams* TCreateDrawingsParamsDrawingAlignViews::GetPage1() const
{
  return PageAt(Page1Items, Page1Index);
}

const TAlignViewsModelsParams* TCreateDrawingsParamsDrawingAlignViews::GetPage2() const
{
  return PageAt(Page2Items, Page2Index);
}

// ---------------------------------------------------------------------------------

const TSettingKeys<TCreateDrawingsParamsDrawingElemsPage>& TCreateDrawingsParamsDrawingElemsPage::Keys()
{
  using S = TCreateDrawingsParamsDrawingElemsPage;
  // TableOperNextList is the one key here that defaults to true.
  static const TSettingKeys<S> keys = {
      Key("PanelBentNextList", &S::PanelBentNextList, false),
      Key("TableHolesCoordNextList", &S::TableHolesCoordNextList, false),
      Key("HolesFRGTableNextList", &S::HolesFRGTableNextList, false),
      Key("CutsNextList", &S::CutsNextList, false),
      Key("ButtsNextList", &S::ButtsNextList, false),
      Key("PlasticsTableNextList", &S::PlasticsTableNextList, false),
      Key("TableOperNextList", &S::TableOperNextList, true),
  };
  return keys;
}

void TCreateDrawingsParamsDrawingElemsPage::LoadFrom(const pugi::xml_node& Node) { LoadSettingKeys(Keys(), *this, Node); }

void TCreateDrawingsParamsDrawingElemsPage::SaveTo(pugi::xml_node Node) const { SaveSettingKeys(Keys(), *this, Node); }

void TCreateDrawingsParamsDrawingElemsPage::SetPreviewParams(TDrawingMode)
{
  // The mode does not matter: the owner calls this before its own test of the mode, so even a mode
  // without presets keeps everything on the first sheet.
  PanelBentNextList = TableHolesCoordNextList = HolesFRGTableNextList = CutsNextList = false;
  ButtsNextList = PlasticsTableNextList = TableOperNextList = false;
}

// ---------------------------------------------------------------------------------

namespace {

// The name templates of the part drawing; the prefix they start with comes from two
// keys older files wrote.
struct TNameTemplate {
  // The key in the file, which is also the member's name.
  const char* Name;
  std::string TCreateDrawingsParamsDrawing::*Member;
  // What follows the prefix. With the prefix "%I." the first template becomes "%I.%P (%N)".
  const char* Suffix;
};

const TNameTemplate NameTemplates[] = {
    {"FormatNameDrawing", &TCreateDrawingsParamsDrawing::FormatNameDrawing, "%P (%N)"},
    {"FormatNameAssembly", &TCreateDrawingsParamsDrawing::FormatNameAssembly, "%P_%N"},
    {"FormatNameSpecif", &TCreateDrawingsParamsDrawing::FormatNameSpecif, "%P_%N"},
    {"FormatNameStamp", &TCreateDrawingsParamsDrawing::FormatNameStamp, "%P"},
    {"FormatCodeNameSpecif", &TCreateDrawingsParamsDrawing::FormatCodeNameSpecif, "%P"},
};

// Builds the start of the default templates. Without AddNameToPozic it is "%I." and the separator
// is not even looked at; with that key true and a separator "-" it is "%I-".
std::string NamePrefix(const pugi::xml_node& Node)
{
  if (!Node.child("AddNameToPozic"))
    return "%I.";
  const std::string product = ReadSettingBool(Node, "AddNameToPozic", true) ? "%I" : "";
  return product + ReadSettingString(Node, "NamePozicSeparator", ".");
}

} // namespace

const TSettingKeys<TCreateDrawingsParamsDrawing>& TCreateDrawingsParamsDrawing::Keys()
{
  using S = TCreateDrawingsParamsDrawing;
  // Built once, in three steps, so that the template keys stand between the first group and the
  // rest.
  static const TSettingKeys<S> keys = [] {
    TSettingKeys<S> k = {
        Key("GabaritSize", &S::GabaritSize, gsBlank, {.Max = gsDetail}),
        Key("CurrentBase", &S::CurrentBase, btBackBottomLeft, {.Max = bt2DRightBottom}),
        Key("BaseCloneForPanelSecondView", &S::BaseCloneForPanelSecondView, false),
        Key("SymmetrBaseType", &S::SymmetrBaseType, sbtNone, {.Max = sbtCenter}),
        Key("SymmetrBaseValue", &S::SymmetrBaseValue, 0.0),
    };
    // LoadFrom sets each template to its default with the file's prefix first.
    for (const TNameTemplate& name : NameTemplates)
      k.push_back(Key(name.Name, name.Member, std::string("%I.") + name.Suffix, {.Read = TSettingRead::KeepCurrent}));
    // Held apart because the loop above appends in the middle; a key added to the first list comes
    // before the templates, one added here after them.
    const TSettingKeys<S> rest = {
        Key("FormatNameLibrary", &S::FormatNameLibrary, std::string("%I")),
        Key("FormatLengthArtikul", &S::FormatLengthArtikul, 5),
        Key("FormatLengthZakaz", &S::FormatLengthZakaz, 10),
        Key("FormatLengthIzdelie", &S::FormatLengthIzdelie, 10),
        Key("FormatLengthPosition", &S::FormatLengthPosition, 3),
        Key("FormatTransLiter", &S::FormatTransLiter, false),
        Key("SpaceSymbol", &S::SpaceSymbol, std::string(" ")),
        Key("FormatUseLength", &S::FormatUseLength, false),
        Key("DrawFastSizes", &S::DrawFastSizes, true),
        Key("DrawFastImmediate", &S::DrawFastImmediate, true),
        Key("HoleGroupStyle", &S::HoleGroupStyle, hgsFastener, {.Max = hgsHole}),
        Key("AutoArrageSizes", &S::AutoArrageSizes, true),
        Key("DrawFastOtKromki", &S::DrawFastOtKromki, true),
        Key("FastSizeType", &S::FastSizeType, fstCepnoy, {.Max = fstCepnoy}),
        Key("AutoMstbDraw", &S::AutoMstbDraw, true),
        Key("MstbDrawing", &S::MstbDrawing, 1.0),
        PartKey<S>("AdvancedParams", &S::Advanced),
        PartKey<S>("Scopes", &S::Scopes),
        PartKey<S>("AlignViews", &S::AlignViews),
        PartKey<S>("ElemsPage", &S::ElemsPage),
    };
    k.insert(k.end(), rest.begin(), rest.end());
    return k;
  }();
  return keys;
}

void TCreateDrawingsParamsDrawing::LoadFrom(const pugi::xml_node& Node)
{
  // The templates must be set before the keys are loaded. Their keys are read with KeepCurrent, so
  // a template missing from the file keeps what it holds at that moment; without this step that
  // would be the text of an earlier load. For a true AddNameToPozic with separator "_" and no
  // FormatNameStamp, the stamp name becomes "%I_%P"; a stored template replaces it.
  const std::string prefix = NamePrefix(Node);
  for (const TNameTemplate& name : NameTemplates)
    this->*name.Member = prefix + name.Suffix;
  LoadSettingKeys(Keys(), *this, Node);
}

void TCreateDrawingsParamsDrawing::SaveTo(pugi::xml_node Node) const { SaveSettingKeys(Keys(), *this, Node); }

// The parts get the mode first and decide for themselves, so some of them change even in modes
// where this object keeps its own fields.
void TCreateDrawingsParamsDrawing::SetPreviewParams(TDrawingMode Mode)
{
  Advanced.SetPreviewParams(Mode);
  AlignViews.SetPreviewParams(Mode);
  ElemsPage.SetPreviewParams(Mode);
  const bool preview = Mode == TDrawingMode::dmPreview;
  const bool editor = Mode == TDrawingMode::dmContourEditor;
  const bool birka = Mode == TDrawingMode::dmCuttingBirka;
  if (!preview && !editor && !birka)
    return;
  CurrentBase = bt2DLeftBottom;
  GabaritSize = birka ? gsNone : gsDetail;
  DrawFastSizes = editor;
  // The other two preset modes keep the loaded values of these fields.
  if (editor) {
    SymmetrBaseType = sbtNone;
    DrawFastImmediate = AutoArrageSizes = DrawFastOtKromki = true;
    HoleGroupStyle = hgsFastener;
    FastSizeType = fstCepnoy;
    MstbDrawing = 0.1;
  }
  // Off only for the editor, the one mode that also sets MstbDrawing itself.
  AutoMstbDraw = !editor;
  // The preview and dmCuttingBirka drop the loaded scales for the default ones; the editor leaves
  // the list alone.
  if (!editor)
    Scopes.FillDefaults();
}

// Asks the store and no object, so the answer is the same for all settings sets.
bool TCreateDrawingsParamsDrawing::DraftBlockIsAsm() { return CreateDrawingsParamsStore().DraftBlockIsAsm(); }
