/*
 * Builds the 3D geometry of sliding door fittings and, for a rail, cuts its groove into the panel
 * that carries it. A rail or roller block takes two steps: Prepare stores raw pointers and points,
 * and the later build call reads them, so the objects passed in must still be alive then. Rails
 * fill a given extrusion body from numbers or from a stored fragment. The other items add an
 * assembly with one plate to the block they are given. The mounting data is not among the stored
 * properties, so a loaded item has to be prepared again before it is built.
 */
#include "furniture/SlidingDoorItems.h"

#include "furniture/FurnPanel.h"
#include "furniture/ParamFurnFragments.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/ObjectList3D.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "services/Localization.h"
#include "settings/CutEdgeDocument.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double HalfPi = std::numbers::pi / 2;
constexpr double ThreeHalfPi = 3 * std::numbers::pi / 2;

// The item's assembly inside the block, named after the block.
TFurnAsm* NewAssembly(T3DObjectList* AFurn)
{
  auto* assembly = TObject3D::CreateOwned<TFurnAsm>(AFurn);
  assembly->SetName(AFurn->Name());
  return assembly;
}

// One extruded part of the item's material, lying flat and turned up to stand in XZ.
TExtrusionBody* NewUprightPlate(TFurnAsm* Asm, const std::string& Material, double Width, double Height,
                                double Thickness)
{
  // The contour is drawn Width by Height in the body's own XY plane and extruded by Thickness. The
  // turn about X then exchanges the roles of Y and Z, so Thickness ends up as the vertical size
  // and Height as the depth.
  auto* body = TObject3D::CreateOwned<TExtrusionBody>(Asm);
  body->SetMaterialName(Material);
  body->SetName(Material);
  body->Contour().AddRectangle(Width, Height);
  body->SetThickness(Thickness);
  body->Rotate(XAxis, ThreeHalfPi);
  return body;
}

// The positioner and the stop are the same plate.
void BuildTrackPlate(T3DObjectList* AFurn, const std::string& Material)
{
  // The sizes are fixed, 50 along X, 10 deep and 2 thick; only the material varies.
  TExtrusionBody* body = NewUprightPlate(NewAssembly(AFurn), Material, 50, 10, 2);
  body->SetPositionZ(10);
}

// The width and height of a rail's section from its box; the fragment's origin is the
// point of the section on the mounting line.
void MeasureSection(const T2DElemList& Section, bool Top, double& Width, double& Height)
{
  T2DPoint min, max;
  Section.Gabarits(min, max);
  // Width is the full extent of the box, but the height counts only the part on the open side of
  // the mounting line. A section from y = -3 to y = 20 gives 20 for a rail with Top set and 3 for
  // one without, never 23.
  Width = max.x - min.x;
  Height = Top ? std::abs(max.y) : std::abs(min.y);
}

// The stored form of a cut, to tell whether a panel already has the same one.
std::string CutImage(const TFurnCut& Cut)
{
  // Comparing the serialized text covers whatever SaveToXBS writes, so no list of fields has to be
  // kept in step here.
  TXBSDoc doc;
  Cut.SaveToXBS(&doc);
  return doc.GetDataString();
}

} // namespace

// --- rails ------------------------------------------------------------------------------

void TParamFurnRail::DescribeProperties(TPropertyTableBuilder<TParamFurnRail>& t)
{
  t.Float("b", &TParamFurnRail::b);
  t.Float("h", &TParamFurnRail::h);
  t.Float("x", &TParamFurnRail::x);
  t.Boolean("CutSetup", &TParamFurnRail::CutSetup);
  t.Boolean("Top", &TParamFurnRail::Top);
  t.Object("Cut", &TParamFurnRail::FCut);
  t.Boolean("FragmentSelected", &TParamFurnRail::FragmentSelected);
}

// The stream and the cut parameters exist from construction on, because SaveTo, Cut() and
// FragmentStream() dereference them without a check.
TParamFurnRail::TParamFurnRail(TParamFurnType AType)
    : TParamFurnCustom(AType), FFragmentStream(std::make_unique<TMemoryStream>()), FCut(std::make_unique<TCutParams>())
{
  FMatType = pfmtPogon;
}

// Defined here because the header only forward-declares TCutParams, and unique_ptr needs the
// complete type to delete it.
TParamFurnRail::~TParamFurnRail() = default;

void TParamFurnRail::SaveTo(TXBSNode* Node) const
{
  TParamFurnCustom::SaveTo(Node);
  TParamFurnFragments::SaveFragmentToNode(*FFragmentStream, Node->FindOrCreate("FragmentStream"));
}

void TParamFurnRail::LoadFrom(TXBSNode* Node)
{
  TParamFurnCustom::LoadFrom(Node);
  // The base class receives Node even when it is null; only the fragment lookup dereferences it
  // here and needs the test.
  if (Node)
    TParamFurnFragments::LoadFragmentFromNode(*FFragmentStream, Node->FindNode("FragmentStream"));
}

void TParamFurnRail::Prepare(TObject3D* AObj, const TVector3d& AG1, const TVector3d& AG2, bool ACutSaw)
{
  FObj = AObj;
  // Clears an edge left from an earlier Prepare, so that the level cannot come from a stale
  // mounting.
  FEdge = nullptr;
  FG1 = AG1;
  FG2 = AG2;
  FCutSaw = ACutSaw;
}

void TParamFurnRail::Prepare(const T3DEdge* AEdge, const TVector3d& AG1, const TVector3d& AG2, bool ACutSaw)
{
  // The cast selects the object overload; a bare nullptr would fit both. FEdge has to be set after
  // this call, which resets it.
  Prepare(static_cast<TObject3D*>(nullptr), AG1, AG2, ACutSaw);
  FEdge = AEdge;
}

void TParamFurnRail::BuildExtrusion(TExtrusionBody* AFurn)
{
  TParamFurnCustom::BuildExtrusion(AFurn);

  // The cast gives null for no object and for an object that is not a panel. Without a panel the
  // level comes from the edge, or stays 0 when there is no edge or it has no vertices.
  auto* panel = dynamic_cast<TFurnPanel*>(FObj);
  double level = 0;
  if (panel) {
    TVector3d min, max;
    panel->GetGlobalGabarits(min, max);
    level = Top ? max.y : min.y;
  } else if (FEdge && FEdge->Count() > 0) {
    level = FEdge->First().y;
  }

  T2DElemList& contour = AFurn->Contour();
  if (!FragmentSelected) {
    // The signs place the section: it extends to the negative side by b, and up for Top or down
    // otherwise. With b = 60 and h = 10 the sizes passed are -60 and 10, or -60 and -10.
    contour.AddRectangle(-b, Top ? h : -h);
  } else {
    // Reading the fragment also overwrites b and h with its measures, so the numbers follow the
    // section that is built and the current value of Top.
    const bool read = TParamFurnFragments::ReadContourFromFragment(
        *FFragmentStream,
        [&](T2DElemList& Section) {
          MeasureSection(Section, Top, b, h);
          for (int i = 0; i < Section.Count(); ++i)
            contour.AddCopy(*Section[i]);
        },
        false);
    // Drops anything a failed read may have added, leaving an empty section rather than part of
    // one.
    if (!read)
      contour.Clear();
  }

  // Only the X distance sets the length: ends at 16 and 984 give a thickness of -968. The negative
  // sign goes with the turn of -90 degrees about Y, which lays the extrusion along X starting from
  // FG1.x.
  AFurn->SetThickness(-std::abs(FG2.x - FG1.x));
  AFurn->SetPosition(TVector3d(FG1.x, level, FG2.z));
  AFurn->Rotate(YAxis, -HalfPi);
  AFurn->Build();

  if (panel && CutSetup && FCut)
    CutGroove(*panel);
}

void TParamFurnRail::CutGroove(TFurnPanel& Panel)
{
  const double width = FCut->Width();
  // A scratch cut held by the unique_ptr; the panel's own list is not touched until the comparison
  // below has found no match.
  std::unique_ptr<TFurnCut> groove(TFurnCut::CreateTemp(&Panel));
  groove->Name = FCut->Name();
  groove->Sign = FCut->Sign();

  TVector3d p1 = FG1, p2 = FG2;
  // A through groove takes its X ends from the panel's global box; otherwise it ends where the
  // rail does.
  if (FCutSaw) {
    TVector3d min, max;
    Panel.GetGlobalGabarits(min, max);
    p1.x = min.x;
    p2.x = max.x;
  }
  // The trajectory is the groove's centre line, half a width beyond its near edge. With FG1.z =
  // 500, x = 10 and width 4 it lies at z = 488, and the groove covers 490 to 486. This must be
  // done before the change to panel coordinates, since x is measured along global Z.
  p1.z = p2.z = FG1.z - x - width / 2;
  p1 = Panel.GlobalToObject(p1);
  p2 = Panel.GlobalToObject(p2);

  groove->CutType = fctFreeForm;
  groove->CutMode = fcmRemove;
  groove->Trajectory().AddLine(p1.x, p1.y, p2.x, p2.y);
  // The section across the groove: width by depth, up from z = 0, or on a rail that
  // stands on the panel down from its upper face.
  const double highZ = Panel.HighZ();
  // For a panel with HighZ 16 and a depth of 8, Top gives corners at 16 and 8, otherwise at 0 and
  // 8.
  const auto place = [&](double U, double V) { return Top ? T2DPoint{U, highZ - V} : T2DPoint{U, V}; };
  const T2DPoint corners[4] = {place(-width / 2, FCut->Depth()), place(width / 2, FCut->Depth()),
                               place(width / 2, 0), place(-width / 2, 0)};
  // The modulo joins the last corner to the first, which closes the contour.
  for (int i = 0; i < 4; ++i)
    groove->Contour().AddLine(corners[i], corners[(i + 1) % 4]);

  // Every build of the rail makes the same groove: a panel that has it already from an
  // earlier build keeps the one it has.
  const std::string image = CutImage(*groove);
  // Any difference in the stored form, such as a shifted trajectory, makes it another cut, which
  // is then added beside those already there.
  for (int i = 0; i < Panel.Cuts().Count(); ++i)
    if (CutImage(*Panel.Cuts().Cuts(i)) == image)
      return;
  Panel.Cuts().Add()->Assign(*groove);
}

bool TParamFurnRail::LoadFragmentFromFile(const std::string& AFileName)
{
  // Measured aside: a refused file changes nothing.
  double measuredB = b, measuredH = h;
  const bool loaded = TParamFurnFragments::LoadFrgFromFile(
      *FFragmentStream, AFileName, [&](T2DElemList& Section) { MeasureSection(Section, Top, measuredB, measuredH); });
  if (loaded) {
    b = measuredB;
    h = measuredH;
    // From now on BuildExtrusion takes its section from the stream instead of the b by h
    // rectangle.
    FragmentSelected = true;
  }
  return loaded;
}

bool TParamFurnRail::SaveFragmentToFile(const std::string& AFileName)
{
  return TParamFurnFragments::SaveFrgToFile(*FFragmentStream, AFileName);
}

std::string TParamFurnRail::GetCategoryName() const { return TranslateText("Направляющие универсальные"); }

std::string TParamFurnRailTop::GetCategoryName() const { return TranslateText("Направляющие верхние"); }

std::string TParamFurnRailBottom::GetCategoryName() const { return TranslateText("Направляющие нижние"); }

// --- roller blocks ----------------------------------------------------------------------

void TParamFurnRollerBlock::DescribeProperties(TPropertyTableBuilder<TParamFurnRollerBlock>& t)
{
  t.Float("L", &TParamFurnRollerBlock::L);
  t.Float("H", &TParamFurnRollerBlock::H);
  t.Float("B", &TParamFurnRollerBlock::B);
  t.Float("X1", &TParamFurnRollerBlock::X1);
  t.Float("X2", &TParamFurnRollerBlock::X2);
  t.Float("Y", &TParamFurnRollerBlock::Y);
  t.Enum("RollerBlockType", &TParamFurnRollerBlock::RollerBlockType);
  t.Enum("RollerBlockLeftRightType", &TParamFurnRollerBlock::RollerBlockLeftRightType);
}

void TParamFurnRollerBlock::Prepare(TFurnPanel* APanel, bool ALeft)
{
  FPanel = APanel;
  FLeft = ALeft;
}

void TParamFurnRollerBlock::Build(T3DObjectList* AFurn)
{
  // Checked before anything is added, so that a refused build leaves the block as it was.
  if (!FPanel)
    throw E3DError("The roller block has no door panel to be placed by");
  TParamFurnCustom::Build(AFurn);
  // B is passed as the plate's height and H as its thickness, because the upright turn makes the
  // thickness vertical.
  NewUprightPlate(NewAssembly(AFurn), Material(), L, B, H);

  TVector3d min, max;
  FPanel->GetGlobalGabarits(min, max);
  TVector3d pos;
  pos.z = min.z - X2 + B;
  // Only the top kind is placed by the door's upper edge; the universal kind shares the bottom
  // formula. With Y = 5 and H = 30, a door top at 2000 gives 1975, and a door bottom at 0 gives
  // -5.
  pos.y = FFurnType == TParamFurnType::pftRollerBlockTop ? max.y + Y - H : min.y - Y;
  // On the right the block's own length is subtracted too, so X1 is the gap at either side. For a
  // door from 0 to 900 with L = 60 and X1 = 20, the left block starts at 20 and the right one at
  // 820, ending at 880.
  pos.x = FLeft ? min.x + X1 : max.x - L - X1;
  AFurn->SetPosition(pos);
}

std::string TParamFurnRollerBlock::GetCategoryName() const { return TranslateText("Ролик универсальный"); }

std::string TParamFurnRollerBlockTop::GetCategoryName() const { return TranslateText("Ролик верхний"); }

std::string TParamFurnRollerBlockBottom::GetCategoryName() const { return TranslateText("Ролик нижний"); }

// --- positioner and stop ----------------------------------------------------------------

void TParamFurnPozitioner::Build(T3DObjectList* AFurn)
{
  TParamFurnCustom::Build(AFurn);
  BuildTrackPlate(AFurn, Material());
}

std::string TParamFurnPozitioner::GetCategoryName() const { return TranslateText("Позиционер"); }

void TParamFurnStop::Build(T3DObjectList* AFurn)
{
  TParamFurnCustom::Build(AFurn);
  BuildTrackPlate(AFurn, Material());
}

std::string TParamFurnStop::GetCategoryName() const { return TranslateText("Останов"); }

// --- registration -----------------------------------------------------------------------

void RegisterSlidingDoorItems(TParamFurnFactory& Factory)
{
  // Each kind registered here equals the one that the class's default constructor passes to its
  // base; keep the two in step, or a created item would report a different kind from the one asked
  // for.
  Factory.Register(TParamFurnType::pftRailUnivers, ParamFurnCreator<TParamFurnRail>());
  Factory.Register(TParamFurnType::pftRailTop, ParamFurnCreator<TParamFurnRailTop>());
  Factory.Register(TParamFurnType::pftRailBottom, ParamFurnCreator<TParamFurnRailBottom>());
  Factory.Register(TParamFurnType::pftRollerBlockUnivers, ParamFurnCreator<TParamFurnRollerBlock>());
  Factory.Register(TParamFurnType::pftRollerBlockTop, ParamFurnCreator<TParamFurnRollerBlockTop>());
  Factory.Register(TParamFurnType::pftRollerBlockBottom, ParamFurnCreator<TParamFurnRollerBlockBottom>());
  Factory.Register(TParamFurnType::pftPozitioner, ParamFurnCreator<TParamFurnPozitioner>());
  Factory.Register(TParamFurnType::pftStop, ParamFurnCreator<TParamFurnStop>());
}
