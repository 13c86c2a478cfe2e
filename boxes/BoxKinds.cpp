/*
 * Fills, stores and reads back the parameter records of the drawer kinds. Each class lists its
 * plain values and nested records in DescribeProperties, while the hole lists stay out of that
 * table and are passed on by hand in SaveTo, LoadFrom, LoadFromXML and ForEachFastener. The legacy
 * XML reader does not use the table: it names each key itself, so a new value that must come from
 * XML needs a line there as well. Overrides run the inherited part first, then add their own.
 */
#include "boxes/BoxKinds.h"

#include "services/XmlValues.h"

namespace {

// An enumeration stored by value name in the legacy XML form; a text that names no
// value keeps the current one.
template <class E>
void ReadXmlEnum(const pugi::xml_node& Node, const char* Name, E& Value)
{
  // E{} only selects the type whose names are searched. The ordinal is cast straight to the
  // enumeration, so "ciftCutter" gives 1 and becomes ciftCutter; a negative ordinal means the name
  // was not found.
  const int ordinal = EnumTypeInfo(E{}).ValueOf(XmlRead(Node, Name));
  if (ordinal >= 0)
    Value = static_cast<E>(ordinal);
}

// Runs SetDefaults on a layout as it is created, so the four layouts of a standard drawer start
// with their defaults even before SetDefaults is called on the record itself.
std::unique_ptr<TBoxSetupFastener> NewLayout()
{
  auto layout = std::make_unique<TBoxSetupFastener>();
  layout->SetDefaults();
  return layout;
}

} // namespace

// --- standard drawer -------------------------------------------------------------------

TBoxParamsStandart::TBoxParamsStandart()
    : FCutForBottom(std::make_unique<TCutParams>()), FCutForRails(std::make_unique<TCutParams>()),
      FFastSetupBox(NewLayout()), FFastSetupFacadeHor(NewLayout()), FFastSetupFacadeVert(NewLayout()),
      FFastSetupBottom(NewLayout()), FHolesBack(std::make_unique<TBoxPanelHoleList>())
{
}

TBoxParamsStandart::~TBoxParamsStandart() = default;

// The quoted names are the keys by which values are found again, so they have to stay as spelled
// even if a member is renamed. FHolesBack is left out because SaveTo and LoadFrom give it a child
// of its own.
void TBoxParamsStandart::DescribeProperties(TPropertyTableBuilder<TBoxParamsStandart>& t)
{
  using P = TBoxParamsStandart;
  t.Enum("BoxConstruction", &P::BoxConstruction);
  t.Enum("BoxBottomType", &P::BoxBottomType);
  t.Float("BottomInsertDepth", &P::BottomInsertDepth);
  t.Enum("BoxGuideRailsType", &P::BoxGuideRailsType);
  t.Float("MaxSideThickness", &P::MaxSideThickness);
  t.Float("OffsetSide", &P::OffsetSide);
  t.Float("OffsetBottomPanel", &P::OffsetBottomPanel);
  t.Boolean("BackPanelYEqalsTopPanelY", &P::BackPanelYEqalsTopPanelY);
  t.Boolean("FalsityPanelYEqalsTopPanelY", &P::FalsityPanelYEqalsTopPanelY);
  t.Boolean("BackPanelOnBottom", &P::BackPanelOnBottom);
  t.Boolean("FalsityPanelOnBottom", &P::FalsityPanelOnBottom);
  t.Float("CutDepthEps", &P::CutDepthEps);
  t.Float("RailsInCutDepth", &P::RailsInCutDepth);
  t.Boolean("CutInFacade", &P::CutInFacade);
  t.Enum("CutInFacadeType", &P::CutInFacadeType);
  t.Float("CutFacadeAdd", &P::CutFacadeAdd);
  t.Float("CutForRailsBackWidth", &P::CutForRailsBackWidth);
  t.Float("CutForRailsFalsityWidth", &P::CutForRailsFalsityWidth);
  t.Object("CutForBottom", &P::FCutForBottom);
  t.Object("CutForRails", &P::FCutForRails);
  t.Float("BoxDepthMinus", &P::BoxDepthMinus);
  t.Boolean("BokBaza", &P::BokBaza);
  t.Float("Rez1", &P::Rez1);
  t.Float("Rez2", &P::Rez2);
  t.Object("FastSetupBox", &P::FFastSetupBox);
  t.Object("FastSetupFacadeHor", &P::FFastSetupFacadeHor);
  t.Object("FastSetupFacadeVert", &P::FFastSetupFacadeVert);
  t.Object("FastSetupBottom", &P::FFastSetupBottom);
}

void TBoxParamsStandart::SetDefaults()
{
  inherited::SetDefaults();
  // Comes after the inherited call so that this value stands. It is the one field of this class
  // set here; the others keep what they hold.
  MaxSideThickness = 16;
}

void TBoxParamsStandart::SaveTo(TXBSNode* Node) const
{
  inherited::SaveTo(Node);
  // Node is used without a check, so saving needs a real node, whereas LoadFrom accepts a null
  // one.
  FHolesBack->SaveTo(Node->FindOrCreate("HolesBack"));
}

void TBoxParamsStandart::LoadFrom(TXBSNode* Node)
{
  inherited::LoadFrom(Node);
  // With a null Node the hole list keeps its contents. Otherwise a missing "HolesBack" is created
  // and read as an empty child, so loading can add a child to the node being read.
  if (Node)
    FHolesBack->LoadFrom(Node->FindOrCreate("HolesBack"));
}

// A number missing from the XML becomes 0 and a missing flag false, whatever the record held
// before. Enumerations read through ReadXmlEnum behave differently and keep their current value,
// so the result can depend on the state of the record before the call.
void TBoxParamsStandart::LoadFromXML(const pugi::xml_node& Node)
{
  inherited::LoadFromXML(Node);
  // The oldest files name the first construction by its former name.
  if (XmlRead(Node, "BoxConstruction") == "bctHorizontal")
    BoxConstruction = bctFPFrontVert;
  else
    ReadXmlEnum(Node, "BoxConstruction", BoxConstruction);
  ReadXmlEnum(Node, "BoxBottomType", BoxBottomType);
  BottomInsertDepth = XmlReadFloat(Node, "BottomInsertDepth", 0);
  // Compared by hand instead of through ReadXmlEnum: a text other than the two tested gives
  // bgrtUnderBottom and does not keep the current value, which starts as bgrtBottom.
  const std::string rails = XmlRead(Node, "BoxGuideRailsType");
  BoxGuideRailsType = rails == "bgrtBottom" ? bgrtBottom : rails == "bgrtSide" ? bgrtSide : bgrtUnderBottom;
  // The default does not survive a missing key: after SetDefaults the field is 16, and a node
  // without "MaxSideThickness" turns it into 0.
  MaxSideThickness = XmlReadFloat(Node, "MaxSideThickness", 0);
  OffsetSide = XmlReadFloat(Node, "OffsetSide", 0);
  OffsetBottomPanel = XmlReadFloat(Node, "OffsetBottomPanel", 0);
  // For a missing element pugixml returns a null node handle, not an error, so the nested reader
  // is called either way and decides what absence means.
  FCutForBottom->LoadFrom(Node.child("CutForBottom"));
  CutDepthEps = XmlReadFloat(Node, "CutDepthEps", 0);
  RailsInCutDepth = XmlReadFloat(Node, "RailsInCutDepth", 0);
  CutInFacade = XmlReadBool(Node, "CutInFacade", false);
  ReadXmlEnum(Node, "CutInFacadeType", CutInFacadeType);
  CutFacadeAdd = XmlReadFloat(Node, "CutFacadeAdd", 0);
  CutForRailsBackWidth = XmlReadFloat(Node, "CutForRailsBackWidth", 0);
  CutForRailsFalsityWidth = XmlReadFloat(Node, "CutForRailsFalsityWidth", 0);
  FCutForRails->LoadFrom(Node.child("CutForRails"));
  BoxDepthMinus = XmlReadFloat(Node, "BoxDepthMinus", 0);
  BokBaza = XmlReadBool(Node, "BokBaza", false);
  Rez1 = XmlReadFloat(Node, "Rez1", 0);
  Rez2 = XmlReadFloat(Node, "Rez2", 0);
  FFastSetupBox->LoadFromXML(Node.child("FastSetupBox"));
  FFastSetupFacadeHor->LoadFromXML(Node.child("FastSetupFacadeHor"));
  FFastSetupFacadeVert->LoadFromXML(Node.child("FastSetupFacadeVert"));
  FFastSetupBottom->LoadFromXML(Node.child("FastSetupBottom"));
  FHolesBack->LoadFromXML(Node.child("HolesBack"));
}

// Fn meets the fasteners of the common record first, then those of the back's holes.
void TBoxParamsStandart::ForEachFastener(const TFastenerVisit& Fn) const
{
  inherited::ForEachFastener(Fn);
  FHolesBack->ForEachFastener(Fn);
}

// --- drawer on a metal drawer system ---------------------------------------------------

TBoxParamsSys::TBoxParamsSys()
    : FHoleListFront(std::make_unique<TBoxPanelHoleList>()), FHoleListBack(std::make_unique<TBoxPanelHoleList>()),
      FHoleListBottom(std::make_unique<TBoxPanelHoleList>())
{
}

TBoxParamsSys::~TBoxParamsSys() = default;

// The three hole lists are absent from this table; SaveTo and LoadFrom keep them in child nodes. A
// list added to the class must be handled there, in LoadFromXML and in ForEachFastener.
void TBoxParamsSys::DescribeProperties(TPropertyTableBuilder<TBoxParamsSys>& t)
{
  using P = TBoxParamsSys;
  t.Enum("FacadeType", &P::FacadeType);
  t.Float("FalsityWidthMinus", &P::FalsityWidthMinus);
  t.Float("FalsityHeight", &P::FalsityHeight);
  t.Float("BackWidthMinus", &P::BackWidthMinus);
  t.Float("BackHeight", &P::BackHeight);
  t.Boolean("BackTop", &P::BackTop);
  t.Float("SideHeight", &P::SideHeight);
  t.Float("BottomWidthMinus", &P::BottomWidthMinus);
  t.Float("MinusFalsityDSPBackDSP", &P::MinusFalsityDSPBackDSP);
  t.Float("MinusFalsityDSPBackNotDSP", &P::MinusFalsityDSPBackNotDSP);
  t.Float("MinusFalsityNotDSPBackDSP", &P::MinusFalsityNotDSPBackDSP);
  t.Float("MinusFalsityNotDSPBackNotDSP", &P::MinusFalsityNotDSPBackNotDSP);
  t.Float("BottomInsertFrontPanel", &P::BottomInsertFrontPanel);
  t.Float("BottomInsertBackPanel", &P::BottomInsertBackPanel);
  t.Boolean("HolesFrontBaseTop", &P::HolesFrontBaseTop);
  t.Boolean("HolesBackBaseTop", &P::HolesBackBaseTop);
}

void TBoxParamsSys::SetDefaults()
{
  inherited::SetDefaults();
  // Replaces the initial 0; the other fields declared by this class are not touched here.
  SideHeight = 100;
}

void TBoxParamsSys::SaveTo(TXBSNode* Node) const
{
  inherited::SaveTo(Node);
  // The child names must match those in LoadFrom, which would otherwise create and read an empty
  // child.
  FHoleListFront->SaveTo(Node->FindOrCreate("HoleListFront"));
  FHoleListBack->SaveTo(Node->FindOrCreate("HoleListBack"));
  FHoleListBottom->SaveTo(Node->FindOrCreate("HoleListBottom"));
}

void TBoxParamsSys::LoadFrom(TXBSNode* Node)
{
  inherited::LoadFrom(Node);
  // The inherited part has already handled the null node; the three lists then stay as they are.
  if (!Node)
    return;
  FHoleListFront->LoadFrom(Node->FindOrCreate("HoleListFront"));
  FHoleListBack->LoadFrom(Node->FindOrCreate("HoleListBack"));
  FHoleListBottom->LoadFrom(Node->FindOrCreate("HoleListBottom"));
}

// As with the standard drawer, missing numbers become 0 and missing flags false, while an unknown
// FacadeType keeps the current one. SideHeight therefore goes from its default 100 to 0 when its
// key is absent.
void TBoxParamsSys::LoadFromXML(const pugi::xml_node& Node)
{
  inherited::LoadFromXML(Node);
  ReadXmlEnum(Node, "FacadeType", FacadeType);
  FalsityWidthMinus = XmlReadFloat(Node, "FalsityWidthMinus", 0);
  FalsityHeight = XmlReadFloat(Node, "FalsityHeight", 0);
  BackWidthMinus = XmlReadFloat(Node, "BackWidthMinus", 0);
  BackHeight = XmlReadFloat(Node, "BackHeight", 0);
  BackTop = XmlReadBool(Node, "BackTop", false);
  SideHeight = XmlReadFloat(Node, "SideHeight", 0);
  BottomWidthMinus = XmlReadFloat(Node, "BottomWidthMinus", 0);
  MinusFalsityDSPBackDSP = XmlReadFloat(Node, "MinusFalsityDSPBackDSP", 0);
  MinusFalsityDSPBackNotDSP = XmlReadFloat(Node, "MinusFalsityDSPBackNotDSP", 0);
  MinusFalsityNotDSPBackDSP = XmlReadFloat(Node, "MinusFalsityNotDSPBackDSP", 0);
  MinusFalsityNotDSPBackNotDSP = XmlReadFloat(Node, "MinusFalsityNotDSPBackNotDSP", 0);
  BottomInsertFrontPanel = XmlReadFloat(Node, "BottomInsertFrontPanel", 0);
  BottomInsertBackPanel = XmlReadFloat(Node, "BottomInsertBackPanel", 0);
  FHoleListFront->LoadFromXML(Node.child("HoleListFront"));
  FHoleListBack->LoadFromXML(Node.child("HoleListBack"));
  FHoleListBottom->LoadFromXML(Node.child("HoleListBottom"));
  HolesFrontBaseTop = XmlReadBool(Node, "HolesFrontBaseTop", false);
  HolesBackBaseTop = XmlReadBool(Node, "HolesBackBaseTop", false);
}

void TBoxParamsSys::ForEachFastener(const TFastenerVisit& Fn) const
{
  inherited::ForEachFastener(Fn);
  // Visits front, back, bottom, in that order. Plain pointers are taken with get() because a
  // unique_ptr cannot be copied into the braced list.
  for (const auto* list : {FHoleListFront.get(), FHoleListBack.get(), FHoleListBottom.get()})
    list->ForEachFastener(Fn);
}

// --- pull-out shelf --------------------------------------------------------------------

void TBoxParamsBoard::DescribeProperties(TPropertyTableBuilder<TBoxParamsBoard>& t)
{
  // TBoxParamsStandart uses the same two key names, but each class declares its own members, so
  // changing one record's field does not affect the other's.
  t.Float("OffsetSide", &TBoxParamsBoard::OffsetSide);
  t.Float("BoxDepthMinus", &TBoxParamsBoard::BoxDepthMinus);
}
