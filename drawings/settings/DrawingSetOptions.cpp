/*
 * Binds the fields of the stamp, assembly, specification and assembly-scheme sections to named
 * elements of the settings XML. Each class has a static table of keys that drives both reading and
 * writing, so a field added to it is stored and restored together. Saving first empties the
 * section's node, then writes the table. Small key builders cover fields that are not one plain
 * value: flag bytes, filters and points. The preview methods overwrite fields in place for certain
 * modes.
 */
#include "drawings/settings/DrawingSetOptions.h"
#include "drawings/settings/DrawingSettingsKeys.h"

#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/DrawingError.h"
#include "services/Localization.h"
#include "settings/SettingsValues.h"

namespace {

// A set of up to eight flags in one byte, stored as the Base64 of that byte. An element
// that is there but holds no byte is an error of the file.
template <class Section>
TSettingKey<Section> ByteSetKey(const char* Name, uint8_t Section::*Member, uint8_t Default)
{
  // The lambdas below live on in static key tables, so they capture this copy of the name rather
  // than the caller's pointer.
  const std::string name = Name;
  TSettingKey<Section> key = CustomKey<Section>(
      name,
      [=](Section& Object, const pugi::xml_node& Node) {
        if (!Node.child(name.c_str())) {
          Object.*Member = Default;
          return;
        }
        const std::vector<uint8_t> bytes = ReadSettingBytes(Node, name.c_str());
        if (bytes.empty())
          throw EDrawingError("Missing data in binary stream (\"" + name + "\")");
        Object.*Member = bytes.front();
      },
      [=](const Section& Object, pugi::xml_node Node) { WriteSettingBytes(Node, name.c_str(), &(Object.*Member), 1); });
  // A custom key hides its data behind two lambdas, so form and default are filled in here; the
  // default is Base64 text like the stored value.
  key.Form = TSettingForm::Bytes;
  key.Default = EncodeBase64(&Default, 1);
  return key;
}

template <class Section>
TSettingKey<Section> FilterKey(const char* Name, TCreateDrawingsParamsObjFilter Section::*Member)
{
  // The filter reads and writes the section's own node, not a child called Name, so its element
  // names must not collide with other keys of that section.
  return CustomKey<Section>(
      Name, [=](Section& Object, const pugi::xml_node& Node) { (Object.*Member).LoadFrom(Node); },
      [=](const Section& Object, pugi::xml_node Node) { (Object.*Member).SaveTo(Node); });
}

template <class Section>
TSettingKey<Section> PointKey(const char* NameX, const char* NameY, T2DPoint Section::*Member, T2DPoint Default)
{
  // One key covers two elements and goes under the name of the first. Each coordinate falls back
  // to its own default, so a file with only GabaritX1 at 20 loads Gab1 as (20, 70).
  const std::string x = NameX, y = NameY;
  return CustomKey<Section>(
      x,
      [=](Section& Object, const pugi::xml_node& Node) {
        (Object.*Member).x = ReadSettingFloat(Node, x.c_str(), Default.x);
        (Object.*Member).y = ReadSettingFloat(Node, y.c_str(), Default.y);
      },
      [=](const Section& Object, pugi::xml_node Node) {
        WriteSettingFloat(Node, x.c_str(), (Object.*Member).x);
        WriteSettingFloat(Node, y.c_str(), (Object.*Member).y);
      });
}

} // namespace

// ---------------------------------------------------------------------------------

const TSettingKeys<TCrDrawingShtamp>& TCrDrawingShtamp::Keys()
{
  using S = TCrDrawingShtamp;
  // Built once, on the first call, and shared by every object: the entries hold member pointers,
  // not values. A .Max bounds an enum key, so a new enumerator above it needs the bound raised
  // too.
  static const TSettingKeys<S> keys = {
      Key("ShtampType", &S::ShtampType, shtMebShtamp, {.Max = shtUser}),
      Key("UserFileName", &S::UserFileName, std::string("MebStmpN.frw")),
      Key("WriteToGabarits", &S::WriteToGabarits, false),
      PointKey<S>("GabaritX1", "GabaritY1", &S::Gab1, T2DPoint{30.0, 70.0}),
      PointKey<S>("GabaritX2", "GabaritY2", &S::Gab2, T2DPoint{195.0, 270.0}),
      Key("Razrab", &S::ValRazrab, std::string()),
      Key("Proveril", &S::ValProveril, std::string()),
      Key("T_Kontr", &S::ValTKontr, std::string()),
      Key("N_Kontr", &S::ValNKontr, std::string()),
      Key("Utv", &S::ValUtv, std::string()),
      Key("Firm", &S::ValFirm, std::string()),
      Key("MashFormat", &S::MashFormat, 4),
      Key("MashKratn", &S::MashKratn, 1),
      Key("MashOrientHoriz", &S::MashOrientHoriz, false),
  };
  return keys;
}

void TCrDrawingShtamp::SaveTo(pugi::xml_node Node) const
{
  // Clears what the node held, so elements that no key names do not survive a save.
  RemoveChildElements(Node);
  SaveSettingKeys(Keys(), *this, Node);
}

void TCrDrawingShtamp::SetPreviewParams(TDrawingMode Mode)
{
  // dmSpecifProject and dmDefault keep the stamp. ShtampType is overwritten in the set itself and
  // the old value is not remembered, so call this on a set kept for the mode, not on the user's
  // own.
  if (Mode == TDrawingMode::dmPreview || Mode == TDrawingMode::dmContourEditor || Mode == TDrawingMode::dmCuttingBirka)
    ShtampType = shtNone;
}

// ---------------------------------------------------------------------------------

const TSettingKeys<TCrDrawingParAssembly>& TCrDrawingParAssembly::Keys()
{
  using S = TCrDrawingParAssembly;
  static const TSettingKeys<S> keys = {
      Key("AssemblyCreate", &S::AssemblyCreate, true),
      Key("AssemblyForAllObjects", &S::AssemblyForAllObjects, true),
      Key("AsseblyType", &S::AsseblyType, 40),
      ByteSetKey<S>("SelectedViews", &S::AsmViews,
                    AsmView(avFront) | AsmView(avLeft) | AsmView(avTop) | AsmView(avStandart)),
      Key("ViewOffset", &S::ViewOffset, 10.0),
      ElementKey("ModelViewParams", &S::ModelViewParams),
  };
  return keys;
}

void TCrDrawingParAssembly::SaveTo(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  SaveSettingKeys(Keys(), *this, Node);
}

void TCrDrawingParAssembly::LoadFrom(const pugi::xml_node& Node) { LoadSettingKeys(Keys(), *this, Node); }

// Holds just the fields added to the base. Both tables share one XML node, so their element names
// must differ.
const TSettingKeys<TCrDrawingParAssemblyOnBlock>& TCrDrawingParAssemblyOnBlock::OwnKeys()
{
  using S = TCrDrawingParAssemblyOnBlock;
  static const TSettingKeys<S> keys = {
      Key("SpecificOnPanels", &S::SpecificOnPanels, true),
      Key("SpecificOnProfiles", &S::SpecificOnProfiles, true),
      Key("SpecificOnAsmFast", &S::SpecificOnAsmFast, true),
      PartKey<S>("SpecifFormatPanels", &S::SpecifFormatPanels),
      PartKey<S>("SpecifFormatProfiles", &S::SpecifFormatProfiles),
      PartKey<S>("SpecifFormatAsmFurn", &S::SpecifFormatFurnAsm),
  };
  return keys;
}

void TCrDrawingParAssemblyOnBlock::SaveTo(pugi::xml_node Node) const
{
  // The base call must come first: it empties the node, and would wipe the elements of OwnKeys()
  // if they were written before it.
  TCrDrawingParAssembly::SaveTo(Node);
  SaveSettingKeys(OwnKeys(), *this, Node);
}

void TCrDrawingParAssemblyOnBlock::LoadFrom(const pugi::xml_node& Node)
{
  TCrDrawingParAssembly::LoadFrom(Node);
  LoadSettingKeys(OwnKeys(), *this, Node);
}

// ---------------------------------------------------------------------------------

TCrDrawingParSpecif::TCrDrawingParSpecif() : ButtFilter("Butt", TranslateText("Технологич") + "*") {}

const TSettingKeys<TCrDrawingParSpecif>& TCrDrawingParSpecif::Keys()
{
  using S = TCrDrawingParSpecif;
  // ModelBlocks is bound to ModelBlocksValue, the stored choice, because the ModelBlocks() getter
  // may report false for a while and that must not reach the file.
  static const TSettingKeys<S> keys = {
      Key("ForAssembly", &S::ForAssembly, true),
      Key("ForFastener", &S::ForFastener, true),
      Key("ForAsmFast", &S::ForAsmFast, false),
      Key("SortType", &S::SortType, sstPosit, {.Max = ssMaterial}),
      Key("SortAssemblyType", &S::SortAssemblyType, sstPosit, {.Max = ssMaterial}),
      Key("AddGOSTMater", &S::AddGOSTMater, true),
      Key("TablesInBlocks", &S::TablesInBlocks, false),
      Key("ModelBlocks", &S::ModelBlocksValue, false),
      Key("HierarchyBlock", &S::HierarchyBlock, false),
      Key("SeparatorBlocks", &S::SeparatorBlocks, std::string("_")),
      Key("isTableWithoutSplitMaterial", &S::IsTableSplitMaterial, false),
      Key("OutPutXLSinOneSheet", &S::OutPutXLSinOneSheet, false),
      Key("OutPutTXTinOneFile", &S::OutPutTXTinOneFile, false),
      Key("OutPutLDWinOneFile", &S::OutPutLDWinOneFile, false),
      Key("WriteMaterial", &S::WriteMaterial, false),
      Key("StructureProject", &S::StructureProject, false),
      Key("DraftBlockIsBlock", &S::DraftBlockIsBlock, false),
      Key("DeliveryList", &S::DeliveryList, true),
      Key("PlasticAutoRotate", &S::PlasticAutoRotate, prFromPanel, {.Max = prFromPanel}),
      Key("SpecificForAllObjects", &S::SpecificForAllObjects, true),
      ByteSetKey<S>("FileFormats", &S::FileFormats, SpecifFormat(ffLDW)),
      PartKey<S>("OutInfoFormatPanel", &S::OutInfoFormatPanel),
      PartKey<S>("OutInfoFormatAssembly", &S::OutInfoFormatAssembly),
      PartKey<S>("OutInfoFormatSpecifButts", &S::OutInfoFormatSpecifButts),
      FilterKey<S>("ButtsFilter", &S::ButtFilter),
  };
  return keys;
}

void TCrDrawingParSpecif::SaveTo(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  SaveSettingKeys(Keys(), *this, Node);
}

bool TCrDrawingParSpecif::ModelBlocks() const
{
  // Current() only looks and may give nullptr; asking through CreateDrawingsParams() would create
  // and load the settings as a side effect. Without an object the stored value stands; with
  // MakeForSelected on, the result is false whatever is stored.
  const TCreateDrawingsParams* params = CreateDrawingsParamsStore().Current();
  return ModelBlocksValue && !(params && params->MakeForSelected);
}

void TCrDrawingParSpecif::SetPreviewParams(TDrawingMode Mode)
{
  if (Mode != TDrawingMode::dmSpecifProject)
    return;
  SortType = ssMaterial;
  SortAssemblyType = sstPosit;
  // Joined with OR, so formats already chosen stay selected and ffLDW is added to them.
  FileFormats |= SpecifFormat(ffLDW);
  ForAsmFast = true;
  IsTableSplitMaterial = false;
}

// ---------------------------------------------------------------------------------

TSchemeAssemblyParams::TSchemeAssemblyParams() : FastFilter("Fastener", TranslateText("Гвоздь") + "*") {}

const TSettingKeys<TSchemeAssemblyParams>& TSchemeAssemblyParams::Keys()
{
  using S = TSchemeAssemblyParams;
  // This section belongs to the settings as a whole, not to one setting set, so switching the
  // active set leaves it alone.
  static const TSettingKeys<S> keys = {
      Key("SchemeForBlocks", &S::SchemeForBlocks, false),
      Key("SaveToLibrary", &S::SaveToLibrary, false),
      Key("SpreadX", &S::SpreadX, 0.5),
      Key("SpreadY", &S::SpreadY, 0.3),
      Key("SpreadZ", &S::SpreadZ, 1.0),
      Key("MoveBlocks", &S::MoveBlocks, false),
      Key("MoveExpandedBlocks", &S::MoveExpandedBlocks, true),
      Key("DrawLinkLines", &S::DrawLinkLines, true),
      PartKey<S>("FastFilter", &S::FastFilter),
      Key("SaveInLines", &S::SaveInLines, true),
      Key("SaveInLinesType", &S::SaveInLinesType, 0),
      Key("MakeFastTable", &S::MakeFastTable, true),
      ElementKey("ModelViewParams", &S::ModelViewParams),
  };
  return keys;
}

void TSchemeAssemblyParams::SaveTo(pugi::xml_node Node) const
{
  // Must precede the write; in the reverse order the node would end up without elements.
  RemoveChildElements(Node);
  SaveSettingKeys(Keys(), *this, Node);
}
