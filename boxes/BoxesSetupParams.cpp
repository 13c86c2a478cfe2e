/*
 * Fills, stores and restores the settings record from which a set of drawer boxes is made. Each
 * class registers its persistent values in DescribeProperties, and SetDefaults gives the starting
 * values. Data the table does not cover, namely the height lists and the handle fitting, is
 * handled by overridden SaveTo and LoadFrom. LoadFromXML is a separate path: it overwrites the
 * fields it reads with zero, false or empty when an element is missing, so defaults set beforehand
 * do not survive there. The top-level set passes each sub-record its own child node, and
 * sub-records do the same for theirs.
 */
#include "boxes/BoxesSetupParams.h"

#include "furniture/ParamFastener.h"
#include "kernel3d/Kernel3DError.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "services/Localization.h"
#include "services/TextUtils.h"
#include "services/XmlValues.h"

#include <algorithm>
#include <string_view>

namespace {

// An enumeration read by value name from the XML form; 0 for a missing element or an
// unknown name (the writers of that form only ever wrote valid names).
template <class E>
E XmlReadEnum(const pugi::xml_node& Node, const char* Name)
{
  // ValueOf gives a negative ordinal for a name it does not know, and that must not be cast to E.
  // The fallback is the first enumerator, which need not be the default: without a
  // "WriteBoxesToBlock" element the set gets btGroupBlocks, while SetDefaults chooses btBlocks.
  const int ordinal = EnumTypeInfo(E{}).ValueOf(XmlRead(Node, Name));
  return static_cast<E>(ordinal < 0 ? 0 : ordinal);
}

} // namespace

// --- part names ---------------------------------------------------------------------

void TBoxPanelsNamesCustom::DescribeProperties(TPropertyTableBuilder<TBoxPanelsNamesCustom>& t)
{
  using S = TBoxPanelsNamesCustom;
  // The quoted names are the keys of the stored data and are also the element names LoadFromXML
  // looks up. Renaming one cuts the field off from data saved earlier, so a member may be renamed
  // freely but its string may not.
  t.String("PanelLeft", &S::PanelLeft);
  t.String("PanelRight", &S::PanelRight);
  t.String("PanelBottom", &S::PanelBottom);
  t.String("PanelFront", &S::PanelFront);
  t.String("PanelBack", &S::PanelBack);
  t.String("PanelFacade", &S::PanelFacade);
}

// All six names are replaced, so a part whose element is missing ends up with no name instead of
// its default one.
void TBoxPanelsNamesCustom::LoadFromXML(const pugi::xml_node& Node)
{
  PanelLeft = XmlRead(Node, "PanelLeft");
  PanelRight = XmlRead(Node, "PanelRight");
  PanelBottom = XmlRead(Node, "PanelBottom");
  PanelFront = XmlRead(Node, "PanelFront");
  PanelBack = XmlRead(Node, "PanelBack");
  PanelFacade = XmlRead(Node, "PanelFacade");
}

void TBoxPanelsNamesStandart::SetDefaults()
{
  inherited::SetDefaults();
  // The text is translated once, at the time of the call, and kept as a plain string. A later
  // change of language does not alter names already set or saved.
  PanelLeft = TranslateText("Боковина ящика левая");
  PanelRight = TranslateText("Боковина ящика правая");
  PanelFacade = TranslateText("Фасад ящика");
  // The slash is significant: PanelBottomName splits the name there. A translation without it
  // gives drawers and shelves the same full text.
  PanelBottom = TranslateText("Дно ящика / Выдвижная полка");
  PanelFront = TranslateText("Фальшпанель ящика");
  PanelBack = TranslateText("Задняя панель ящика");
}

std::string TBoxPanelsNamesStandart::PanelBottomName(bool Polka) const
{
  // Only the first slash counts. With "A / B / C" the drawer gets "A" and the shelf gets "B / C".
  const size_t slash = PanelBottom.find('/');
  if (slash == std::string::npos)
    return PanelBottom;
  // The default name "Дно ящика / Выдвижная полка" gives "Выдвижная полка" when Polka is true and
  // "Дно ящика" when it is false; Trim removes the spaces around the slash. If nothing follows the
  // slash, the shelf name is empty.
  return Polka ? Trim(std::string_view(PanelBottom).substr(slash + 1))
               : Trim(std::string_view(PanelBottom).substr(0, slash));
}

void TBoxPanelsNamesSys::SetDefaults()
{
  inherited::SetDefaults();
  PanelLeft = TranslateText("Боковина ящика левая");
  PanelRight = TranslateText("Боковина ящика правая");
  PanelFacade = TranslateText("Фасад ящика");
  // One name without a slash, because nothing in this class splits it into a drawer and a shelf
  // part.
  PanelBottom = TranslateText("Дно ящика");
  PanelFront = TranslateText("Передняя панель ящика");
  PanelBack = TranslateText("Задняя панель ящика");
  // The four bracket names are missing from the property table, so after a binary load they hold
  // the translated defaults set here.
  FixFrontLeft = TranslateText("Фиксатор передней панели левый");
  FixFrontRight = TranslateText("Фиксатор передней панели правый");
  FixBackLeft = TranslateText("Фиксатор задней панели левый");
  FixBackRight = TranslateText("Фиксатор задней панели правый");
}

void TBoxPanelsNamesSys::LoadFromXML(const pugi::xml_node& Node)
{
  // The base reads the six common names; the bracket names, absent from the binary form, are read
  // from the XML one as well.
  inherited::LoadFromXML(Node);
  FixFrontLeft = XmlRead(Node, "FixFrontLeft");
  FixFrontRight = XmlRead(Node, "FixFrontRight");
  FixBackLeft = XmlRead(Node, "FixBackLeft");
  FixBackRight = XmlRead(Node, "FixBackRight");
}

// --- box sizes ----------------------------------------------------------------------

void TBoxesSetupParamsBoxOffsets::DescribeProperties(TPropertyTableBuilder<TBoxesSetupParamsBoxOffsets>& t)
{
  using S = TBoxesSetupParamsBoxOffsets;
  t.Float("Z1", &S::Z1);
  t.Float("Z2", &S::Z2);
  t.Float("Z3", &S::Z3);
  t.Float("Z4", &S::Z4);
  t.Float("Z5", &S::Z5);
}

// These numbers serve every gap set alike: SetDefaultsWithRecords applies them to the overlay,
// inset, board and system variants.
void TBoxesSetupParamsBoxOffsets::SetDefaults()
{
  inherited::SetDefaults();
  Z1 = 0;
  Z2 = 4;
  Z3 = 10;
  Z4 = 14;
  Z5 = 24;
}

// A missing element gives 0, not the default, so a missing parent element (a null node) sets all
// five gaps to 0 instead of 0, 4, 10, 14 and 24.
void TBoxesSetupParamsBoxOffsets::LoadFromXML(const pugi::xml_node& Node)
{
  Z1 = XmlReadFloat(Node, "Z1", 0);
  Z2 = XmlReadFloat(Node, "Z2", 0);
  Z3 = XmlReadFloat(Node, "Z3", 0);
  Z4 = XmlReadFloat(Node, "Z4", 0);
  Z5 = XmlReadFloat(Node, "Z5", 0);
}

// The four gap sets exist from construction on, which lets the accessors dereference them without
// a check. Their values are 0 until defaults or stored data arrive, and Offsets stays null until
// one of the four is chosen.
TBoxesSetupParamsBox::TBoxesSetupParamsBox()
    : FOffsetsAddOnFacade(std::make_unique<TBoxesSetupParamsBoxOffsets>()),
      FOffsetsInsertFacade(std::make_unique<TBoxesSetupParamsBoxOffsets>()),
      FOffsetsBoard(std::make_unique<TBoxesSetupParamsBoxOffsets>()),
      FOffsetsSys(std::make_unique<TBoxesSetupParamsBoxOffsets>())
{
}

void TBoxesSetupParamsBox::DescribeProperties(TPropertyTableBuilder<TBoxesSetupParamsBox>& t)
{
  using S = TBoxesSetupParamsBox;
  t.Enum("SetupSelectType", &S::SetupSelectType);
  t.Boolean("SizeTop", &S::SizeTop);
  t.Float("SizeTopValue", &S::SizeTopValue);
  t.Float("Height", &S::Height);
  t.Boolean("MiddleFacade", &S::MiddleFacade);
  t.Boolean("MiddleFacadeWithBottom", &S::MiddleFacadeWithBottom);
  t.Boolean("SysBoxFrontPanelDSP", &S::SysBoxFrontPanelDSP);
  t.Boolean("SysBoxBackPanelDSP", &S::SysBoxBackPanelDSP);
  t.Float("PanelThicknessLeft", &S::PanelThicknessLeft);
  t.Float("PanelThicknessRight", &S::PanelThicknessRight);
  t.Float("PanelThicknessTop", &S::PanelThicknessTop);
  t.Object("OffsetsAddOnFacade", &S::FOffsetsAddOnFacade);
  t.Object("OffsetsInsertFacade", &S::FOffsetsInsertFacade);
  t.Object("OffsetsBoard", &S::FOffsetsBoard);
  t.Object("OffsetsSys", &S::FOffsetsSys);
}

// The four gap sets are not touched here; a caller who wants them reset too uses
// SetDefaultsWithRecords.
void TBoxesSetupParamsBox::SetDefaults()
{
  inherited::SetDefaults();
  SetupSelectType = bsstAuto;
  SizeTop = true;
  SizeTopValue = 40;
  Height = 20;
  MiddleFacade = false;
  MiddleFacadeWithBottom = false;
  SysBoxFrontPanelDSP = false;
  SysBoxBackPanelDSP = false;
  PanelThicknessLeft = 0;
  PanelThicknessRight = 0;
  PanelThicknessTop = 0;
}

void TBoxesSetupParamsBox::LoadFrom(TXBSNode* Node)
{
  // This must run first: it applies the defaults, which set MiddleFacadeWithBottom to false, and
  // would undo the correction below if it came later.
  inherited::LoadFrom(Node);
  // The test is for the presence of the node, not its value, so a stored false is kept. A null
  // Node counts as missing and also gives true.
  if (!Node || !Node->FindNode("MiddleFacadeWithBottom"))
    MiddleFacadeWithBottom = true;
}

// MiddleFacadeWithBottom and the three panel thicknesses are not read here and keep the values the
// record already had.
void TBoxesSetupParamsBox::LoadFromXML(const pugi::xml_node& Node)
{
  SetupSelectType = XmlReadEnum<TBoxSetupSelectType>(Node, "SetupSelectType");
  SizeTop = XmlReadBool(Node, "SizeTop", false);
  SizeTopValue = XmlReadFloat(Node, "SizeTopValue", 0);
  Height = XmlReadFloat(Node, "Height", 0);
  MiddleFacade = XmlReadBool(Node, "MiddleFacade", false);
  SysBoxFrontPanelDSP = XmlReadBool(Node, "SysBoxFrontPanelDSP", false);
  SysBoxBackPanelDSP = XmlReadBool(Node, "SysBoxBackPanelDSP", false);
  FOffsetsAddOnFacade->LoadFromXML(Node.child("OffsetsAddOnFacade"));
  FOffsetsInsertFacade->LoadFromXML(Node.child("OffsetsInsertFacade"));
  FOffsetsBoard->LoadFromXML(Node.child("OffsetsBoard"));
  FOffsetsSys->LoadFromXML(Node.child("OffsetsSys"));
}

std::string TBoxesSetupParamsBox::SetupSelectTypeStr(TBoxSetupSelectType ASelectType)
{
  switch (ASelectType) {
  case bsstPanPan:
    return TranslateText("Между горизонтальными панелями");
  case bsstPanLine:
    return TranslateText("От горизонтальной панели до линии");
  case bsstLinePan:
    return TranslateText("От линии до горизонтальной панели");
  case bsstLineLine:
    return TranslateText("Между линиями");
  default:
    return "Автоматический";
  }
}

// --- facades ------------------------------------------------------------------------

void TBoxesSetupParamsFacadeHeights::SetHeightsCount(int Value)
{
  // A negative count is treated as 0; cast directly to size_t it would become a huge length.
  const size_t n = static_cast<size_t>(std::max(Value, 0));
  // Existing heights stay in place: {100, 200} set to 3 becomes {100, 200, 0}, and set to 1
  // becomes {100}.
  Heights.resize(n, 0.0);
  // Both arrays keep the same length, so one box index is valid in either.
  CalcedGabs.resize(n);
}

void TBoxesSetupParamsFacadeHeights::SaveTo(TXBSNode* Node) const
{
  inherited::SaveTo(Node);
  TXBSNode* heights = Node->FindOrCreate("Heights");
  // An existing "Heights" node may hold children of an earlier save. LoadFrom counts the children,
  // so saving 3 heights over 5 without clearing would bring back two stale ones.
  heights->NodesClear();
  for (size_t i = 0; i < Heights.size(); ++i)
    heights->WriteFloat("Value" + std::to_string(i + 1), Heights[i]);
}

void TBoxesSetupParamsFacadeHeights::LoadFrom(TXBSNode* Node)
{
  inherited::LoadFrom(Node);
  TXBSNode* heights = Node ? Node->FindNode("Heights") : nullptr;
  // The number of children decides the length; a missing "Heights" node empties both arrays,
  // dropping heights held before.
  SetHeightsCount(heights ? heights->Count() : 0);
  // A null heights is never dereferenced here, because the list is then empty and the loop does
  // not run.
  for (size_t i = 0; i < Heights.size(); ++i)
    Heights[i] = heights->GetNode(static_cast<int>(i))->GetAsFloat();
}

void TBoxesSetupParamsFacadeHeights::LoadFromXML(const pugi::xml_node& Node)
{
  std::vector<double> values;
  // Only elements count as heights. Comments or stray text between them are skipped and do not
  // shift the later boxes; an empty element still takes its place, as 0.
  for (pugi::xml_node child : Node.child("Heights").children())
    if (child.type() == pugi::node_element)
      values.push_back(child.text().as_double(0));
  // The count is taken before the move, while values still has its size. This call brings
  // CalcedGabs to that length, and the assignment then replaces Heights with a vector equally
  // long.
  SetHeightsCount(static_cast<int>(values.size()));
  Heights = std::move(values);
}

TBoxesSetupParamsFacade::TBoxesSetupParamsFacade()
    : FFrameFacadeParams(std::make_unique<TBoxesSetupParamsFrame>()),
      FFacadeHeights(std::make_unique<TBoxesSetupParamsFacadeHeights>()),
      FBoardHeights(std::make_unique<TBoxesSetupParamsFacadeHeights>()),
      FSysBoxHeights(std::make_unique<TBoxesSetupParamsFacadeHeights>())
{
}

TBoxesSetupParamsFacade::~TBoxesSetupParamsFacade() = default;

void TBoxesSetupParamsFacade::DescribeProperties(TPropertyTableBuilder<TBoxesSetupParamsFacade>& t)
{
  using S = TBoxesSetupParamsFacade;
  t.Enum("SetupType", &S::SetupType);
  t.Float("AddLeft", &S::AddLeft);
  t.Float("AddRight", &S::AddRight);
  t.Float("InsBack", &S::InsBack);
  t.Float("InsSide", &S::InsSide);
  t.Boolean("UseFrameFacade", &S::UseFrameFacade);
  t.Object("FrameFacadeParams", &S::FFrameFacadeParams);
  t.Boolean("TopFacadeUnderCover", &S::TopFacadeUnderCover);
  t.Boolean("BottomFacadeOverBottomPanel", &S::BottomFacadeOverBottomPanel);
  t.Boolean("AllFacadeEqualsHeight", &S::AllFacadeEqualsHeight);
  t.Float("MinHeight", &S::MinHeight);
  t.Object("FacadeHeights", &S::FFacadeHeights);
  t.Object("BoardHeights", &S::FBoardHeights);
  t.Object("SysBoxHeights", &S::FSysBoxHeights);
}

// The frame parameters and the three height lists are not reset here.
void TBoxesSetupParamsFacade::SetDefaults()
{
  inherited::SetDefaults();
  SetupType = bfstAddOnFacade;
  AddLeft = 2;
  AddRight = 2;
  InsBack = 2;
  InsSide = 2;
  UseFrameFacade = false;
  TopFacadeUnderCover = false;
  BottomFacadeOverBottomPanel = false;
  AllFacadeEqualsHeight = false;
  MinHeight = 100;
}

// UseFrameFacade, the frame parameters, BottomFacadeOverBottomPanel and MinHeight are not read
// from XML and keep their earlier values. A height list whose element is missing becomes empty.
void TBoxesSetupParamsFacade::LoadFromXML(const pugi::xml_node& Node)
{
  SetupType = XmlReadEnum<TBoxFacadeSetupType>(Node, "SetupType");
  AddLeft = XmlReadFloat(Node, "AddLeft", 0);
  AddRight = XmlReadFloat(Node, "AddRight", 0);
  InsBack = XmlReadFloat(Node, "InsBack", 0);
  InsSide = XmlReadFloat(Node, "InsSide", 0);
  TopFacadeUnderCover = XmlReadBool(Node, "TopFacadeUnderCover", false);
  AllFacadeEqualsHeight = XmlReadBool(Node, "AllFacadeEqualsHeight", false);
  FFacadeHeights->LoadFromXML(Node.child("FacadeHeights"));
  FBoardHeights->LoadFromXML(Node.child("BoardHeights"));
  FSysBoxHeights->LoadFromXML(Node.child("SysBoxHeights"));
}

// --- materials ----------------------------------------------------------------------

TBoxesSetupParamsMaterials::TBoxesSetupParamsMaterials()
    : FPanelSide(std::make_unique<TBoxMaterialPanel>()), FPanelFront(std::make_unique<TBoxMaterialPanel>()),
      FPanelBack(std::make_unique<TBoxMaterialPanel>()), FPanelBottom(std::make_unique<TBoxMaterialPanel>()),
      FPanelsFacade(std::make_unique<TBoxMaterialFacades>())
{
}

void TBoxesSetupParamsMaterials::DescribeProperties(TPropertyTableBuilder<TBoxesSetupParamsMaterials>& t)
{
  using S = TBoxesSetupParamsMaterials;
  t.Object("PanelSide", &S::FPanelSide);
  t.Object("PanelFront", &S::FPanelFront);
  t.Object("PanelBack", &S::FPanelBack);
  t.Object("PanelBottom", &S::FPanelBottom);
  t.Object("PanelsFacade", &S::FPanelsFacade);
  t.Boolean("TextureHorizOrient", &S::TextureHorizOrient);
  t.Enum("PanelButtType", &S::PanelButtType);
  t.Boolean("FacadeAddPlastic", &S::FacadeAddPlastic);
  t.Boolean("FacadesEqualsMaterials", &S::FacadesEqualsMaterials);
  t.Boolean("FacadesEqualsPlastics", &S::FacadesEqualsPlastics);
  t.Boolean("FacadesEqualsButts", &S::FacadesEqualsButts);
  t.Boolean("SysBoxFrontPanelDSP", &S::SysBoxFrontPanelDSP);
  t.Boolean("SysBoxBackPanelDSP", &S::SysBoxBackPanelDSP);
}

void TBoxesSetupParamsMaterials::SetDefaults()
{
  inherited::SetDefaults();
  // The loop gives the side, front, back and bottom panels the same board. The facades have their
  // own record, which sets its defaults below.
  for (TBoxMaterialPanel* panel : {FPanelSide.get(), FPanelFront.get(), FPanelBack.get(), FPanelBottom.get()}) {
    panel->MaterialName = TranslateText("ДСП бук");
    panel->Thickness = 16;
  }
  // The box record has two flags with these same names, which default to false there. They are
  // separate values, so setting one pair does not change the other.
  SysBoxFrontPanelDSP = true;
  SysBoxBackPanelDSP = true;
  FPanelsFacade->SetDefaults();
}

void TBoxesSetupParamsMaterials::LoadFromXML(const pugi::xml_node& Node)
{
  FPanelSide->LoadFromXML(Node.child("PanelSide"));
  FPanelFront->LoadFromXML(Node.child("PanelFront"));
  FPanelBack->LoadFromXML(Node.child("PanelBack"));
  FPanelBottom->LoadFromXML(Node.child("PanelBottom"));
  FPanelsFacade->LoadFromXML(Node.child("PanelsFacade"));
  TextureHorizOrient = XmlReadBool(Node, "TextureHorizOrient", false);
  // An integer here, unlike the binary form's value name.
  const int buttType = XmlReadInt(Node, "PanelButtType", 0);
  // The number is checked before the cast: 0, 1 and 2 are taken, while 3 or -1 gives bpbtOnlyOpen.
  // The check relies on bpbtNone being the last enumerator, and the XML numbers rely on the order
  // of the enumeration.
  PanelButtType = buttType >= 0 && buttType <= bpbtNone ? static_cast<TBoxPanelButtType>(buttType) : bpbtOnlyOpen;
  FacadeAddPlastic = XmlReadBool(Node, "FacadeAddPlastic", false);
  FacadesEqualsMaterials = XmlReadBool(Node, "FacadesEqualsMaterials", false);
  FacadesEqualsPlastics = XmlReadBool(Node, "FacadesEqualsPlastics", false);
  FacadesEqualsButts = XmlReadBool(Node, "FacadesEqualsButts", false);
  SysBoxFrontPanelDSP = XmlReadBool(Node, "SysBoxFrontPanelDSP", false);
  SysBoxBackPanelDSP = XmlReadBool(Node, "SysBoxBackPanelDSP", false);
}

// --- handles ------------------------------------------------------------------------

TBoxesSetupParamsHandles::TBoxesSetupParamsHandles() = default;
// The header only forward-declares TParamFastener, and deleting the owned fitting needs the
// complete type, so the destructor has to be defined here, where ParamFastener.h is included.
TBoxesSetupParamsHandles::~TBoxesSetupParamsHandles() = default;

// The fitting is not in the table; SaveTo and LoadFrom handle it, since a factory has to pick its
// class from the node.
void TBoxesSetupParamsHandles::DescribeProperties(TPropertyTableBuilder<TBoxesSetupParamsHandles>& t)
{
  using S = TBoxesSetupParamsHandles;
  t.Enum("HandleType", &S::HandleType);
  t.Enum("HandleCutType", &S::HandleCutType);
  t.Boolean("SizesCenter", &S::SizesCenter);
  t.Enum("HandleCount", &S::HandleCount);
  t.Boolean("VertSymmetry", &S::VertSymmetry);
  t.Float("SizeX", &S::SizeX);
  t.Float("SizeX1", &S::SizeX1);
  t.Float("SizeY", &S::SizeY);
  t.Float("SizeR", &S::SizeR);
  t.Float("PosX", &S::PosX);
  t.Float("PosY", &S::PosY);
  t.Float("HandleRotate", &S::HandleRotate);
}

void TBoxesSetupParamsHandles::SetDefaults()
{
  inherited::SetDefaults();
  HandleType = bhtFast;
  // A freshly constructed record has bhcArc instead, so the cut shape depends on whether defaults
  // were applied.
  HandleCutType = bhcLine;
  SizesCenter = true;
  HandleCount = bhcOne;
  VertSymmetry = false;
  SizeX = 100;
  SizeX1 = 150;
  SizeY = 20;
  SizeR = 20;
  PosX = 100;
  PosY = 50;
}

// The previous fitting is destroyed, so pointers obtained earlier from Fastener() become invalid.
// Passing null removes the fitting, and SaveTo then writes no "Fastener" child.
void TBoxesSetupParamsHandles::SetFastener(std::unique_ptr<TParamFastener> Value) { FFastener = std::move(Value); }

void TBoxesSetupParamsHandles::SaveTo(TXBSNode* Node) const
{
  inherited::SaveTo(Node);
  if (FFastener)
    FFastener->SaveTo(Node->NodeNew("Fastener"));
}

void TBoxesSetupParamsHandles::LoadFrom(TXBSNode* Node)
{
  inherited::LoadFrom(Node);
  try {
    FFastener = TParamFastenerFactory::Builtin().CreateFromNode(Node ? Node->FindNode("Fastener") : nullptr);
  } catch (const E3DError&) {
    // When the factory throws, the assignment above has not happened and the fitting from before
    // the load would remain. The reset drops it, so an unreadable fitting costs only itself and
    // the other handle settings stay loaded. Exceptions other than E3DError propagate.
    FFastener.reset();
  }
}

void TBoxesSetupParamsHandles::LoadFromXML(const pugi::xml_node& Node)
{
  // Cleared before the child is looked up, so that a missing "Fastener" element means no fitting
  // instead of keeping the old one.
  FFastener.reset();
  const pugi::xml_node child = Node.child("Fastener");
  if (!child)
    return;
  try {
    FFastener = TParamFastenerFactory::Builtin().CreateFromNodeXML(child);
  } catch (const E3DError&) {
    FFastener.reset();
  }
}

// --- the set ------------------------------------------------------------------------

TBoxesSetupParams::TBoxesSetupParams()
    : FNamesStand(std::make_unique<TBoxPanelsNamesStandart>()), FNamesSys(std::make_unique<TBoxPanelsNamesSys>()),
      FBox(std::make_unique<TBoxesSetupParamsBox>()), FFacade(std::make_unique<TBoxesSetupParamsFacade>()),
      FMaterials(std::make_unique<TBoxesSetupParamsMaterials>()),
      FHandles(std::make_unique<TBoxesSetupParamsHandles>()), FRailMaterial(std::make_unique<TBoxMaterialPanel>())
{
}

TBoxesSetupParams::~TBoxesSetupParams() = default;

void TBoxesSetupParams::DescribeProperties(TPropertyTableBuilder<TBoxesSetupParams>& t)
{
  using S = TBoxesSetupParams;
  t.Object("NamesStand", &S::FNamesStand);
  t.Object("NamesSys", &S::FNamesSys);
  t.Enum("WriteBoxesToBlock", &S::WriteBoxesToBlock);
  t.Boolean("WriteBoxesToDraftBlock", &S::WriteBoxesToDraftBlock);
  t.Integer("BoxCount", &S::BoxCount);
  t.Float("CalcAccuracy", &S::CalcAccuracy);
  t.Boolean("CalcSystem32", &S::CalcSystem32);
  t.Object("Box", &S::FBox);
  t.Object("Facade", &S::FFacade);
  t.Object("Materials", &S::FMaterials);
  t.Object("Handles", &S::FHandles);
  t.Boolean("ForPreView", &S::ForPreView);
  t.Object("RailMaterial", &S::FRailMaterial);
}

void TBoxesSetupParams::SetDefaults()
{
  inherited::SetDefaults();
  // Differs from the btGroupBlocks of a newly constructed set, so creating a set without applying
  // defaults groups the boxes differently.
  WriteBoxesToBlock = btBlocks;
  WriteBoxesToDraftBlock = false;
  BoxCount = 1;
  CalcAccuracy = 0.5;
}

void TBoxesSetupParams::SetDefaultsWithRecords()
{
  SetDefaults();
  NamesStand().SetDefaults();
  NamesSys().SetDefaults();
  Box().SetDefaults();
  // The box record does not pass its defaults on to its gap sets, so each is reset here. The rail
  // material, the frame parameters and the height lists are not reset by this method.
  for (TBoxesSetupParamsBoxOffsets* o :
       {&Box().OffsetsAddOnFacade(), &Box().OffsetsInsertFacade(), &Box().OffsetsBoard(), &Box().OffsetsSys()})
    o->SetDefaults();
  Facade().SetDefaults();
  Materials().SetDefaults();
  Handles().SetDefaults();
}

// A missing section arrives as a null node, and its record still runs its own LoadFromXML, which
// clears the fields it reads. A missing "BoxCount" gives 0 and a missing "CalcAccuracy" gives 0,
// not the defaults 1 and 0.5.
void TBoxesSetupParams::LoadFromXML(const pugi::xml_node& Node)
{
  FNamesStand->LoadFromXML(Node.child("NamesStand"));
  FNamesSys->LoadFromXML(Node.child("NamesSys"));
  WriteBoxesToBlock = XmlReadEnum<TBoxesSetupParamsBlockType>(Node, "WriteBoxesToBlock");
  WriteBoxesToDraftBlock = XmlReadBool(Node, "WriteBoxesToDraftBlock", false);
  BoxCount = XmlReadInt(Node, "BoxCount", 0);
  CalcAccuracy = XmlReadFloat(Node, "CalcAccuracy", 0);
  CalcSystem32 = XmlReadBool(Node, "CalcSystem32", false);
  FBox->LoadFromXML(Node.child("Box"));
  FFacade->LoadFromXML(Node.child("Facade"));
  FMaterials->LoadFromXML(Node.child("Materials"));
  FHandles->LoadFromXML(Node.child("Handles"));
  ForPreView = XmlReadBool(Node, "ForPreView", false);
  FRailMaterial->LoadFromXML(Node.child("RailMaterial"));
}

std::unique_ptr<TBoxesSetupParams> TBoxesSetupParams::MakeCopy() const
{
  // The constructor gives the copy sub-records of its own before Assign fills it, so the two sets
  // can then be changed independently. The caller owns the result.
  auto copy = std::make_unique<TBoxesSetupParams>();
  copy->Assign(*this);
  return copy;
}
