/*
 * Draws the cross-sections of furniture profiles into an extrusion body and gives the body its
 * length. Each BuildExtrusion runs the base version first, adds its contour in section coordinates
 * and ends in FinishBody, which applies the length last set through Prepare. Rebates and slots are
 * cut by contour booleans on rectangles, and a cut that fails leaves the section as it was before.
 * The end profile can take its section from a stored fragment instead, in which case building also
 * rewrites its measures.
 */
#include "furniture/Profiles.h"

#include "furniture/ParamFurnFragments.h"
#include "geometry/ContourBoolean.h"
#include "geometry/ElemList2D.h"
#include "kernel3d/Extrusion.h"
#include "persistence/XBSNode.h"
#include "services/Localization.h"

#include <cmath>

namespace {

// Below this a measure counts as none.
constexpr double MinMeasure = 0.001;

// To receives its own copies, so From may be a local list that ends with the caller. The two must
// be different lists: Count is read on every pass, and appending a list to itself would never
// finish.
void AppendCopies(const T2DElemList& From, T2DElemList& To)
{
  for (int i = 0; i < From.Count(); ++i)
    To.Add(From[i]->MakeCopy().release());
}

} // namespace

// --- the profile base -------------------------------------------------------------------

void TParamFurnProfile::FinishBody(TExtrusionBody* AFurn) const
{
  // FLength is 0 until Prepare is called and is not stored, so a loaded profile needs Prepare
  // before its first bar. The contour must be complete by now, since Build follows at once.
  AFurn->SetThickness(FLength);
  AFurn->Build();
}

// --- end profile ------------------------------------------------------------------------

void TParamFurnProfileEnd::DescribeProperties(TPropertyTableBuilder<TParamFurnProfileEnd>& t)
{
  // The quoted names are the stored keys, so renaming one cuts the tie to data already saved under
  // it. The true defaults repeat the member initialisers in the class and should change together
  // with them.
  t.Boolean("UseTop", &TParamFurnProfileEnd::UseTop).Default(true);
  t.Boolean("UseBottom", &TParamFurnProfileEnd::UseBottom).Default(true);
  t.Boolean("UseVertical", &TParamFurnProfileEnd::UseVertical).Default(true);
  t.Boolean("UseCompactor", &TParamFurnProfileEnd::UseCompactor).Default(true);
  t.Integer("MaterialType", &TParamFurnProfileEnd::MaterialType);
  t.Float("X1", &TParamFurnProfileEnd::X1);
  t.Float("X2", &TParamFurnProfileEnd::X2);
  t.Float("Y1", &TParamFurnProfileEnd::Y1);
  t.Float("Y2", &TParamFurnProfileEnd::Y2);
  t.Float("T", &TParamFurnProfileEnd::T);
  t.Float("Hp", &TParamFurnProfileEnd::Hp);
  t.Float("Sp", &TParamFurnProfileEnd::Sp);
  t.Float("Ha", &TParamFurnProfileEnd::Ha);
  t.Float("Sa", &TParamFurnProfileEnd::Sa);
  t.Float("CompactorOffset", &TParamFurnProfileEnd::CompactorOffset);
  t.Boolean("FragmentSelected", &TParamFurnProfileEnd::FragmentSelected);
}

void TParamFurnProfileEnd::SaveTo(TXBSNode* Node) const
{
  TParamFurnProfile::SaveTo(Node);
  TParamFurnFragments::SaveFragmentToNode(FFragmentStream, Node->FindOrCreate("FragmentStream"));
}

void TParamFurnProfileEnd::LoadFrom(TXBSNode* Node)
{
  TParamFurnProfile::LoadFrom(Node);
  TParamFurnFragments::LoadFragmentFromNode(FFragmentStream, Node->FindNode("FragmentStream"));
}

// X1 and Y1 become the size of the box, but X2 and Y2 the coordinates of its upper right corner,
// unlike their rebate meaning in a numeric section. A contour from (-5, -20) to (45, 10) gives X1
// = 50, Y1 = 30, X2 = 45 and Y2 = 10. T becomes 0, as a fragment has no separate rebate.
void TParamFurnProfileEnd::Measure(const T2DElemList& Contour, T2DPoint& Min, T2DPoint& Max)
{
  Min = Max = T2DPoint();
  Contour.Gabarits(Min, Max);
  X1 = Max.x - Min.x;
  Y1 = Max.y - Min.y;
  X2 = Max.x;
  Y2 = Max.y;
  T = 0;
}

void TParamFurnProfileEnd::BuildExtrusion(TExtrusionBody* AFurn)
{
  TParamFurnProfile::BuildExtrusion(AFurn);
  T2DElemList& contour = AFurn->Contour();
  if (FragmentSelected) {
    const bool read = TParamFurnFragments::ReadContourFromFragment(
        FFragmentStream,
        [&](T2DElemList& Section) {
          // Measured before the move, because X2 and Y2 depend on where the fragment was drawn.
          // The box from (-5, -20) to (45, 10) is then moved by (5, -10) and lies from (0, -30) to
          // (50, 0).
          T2DPoint min, max;
          Measure(Section, min, max);
          // The box's upper left corner goes to the origin, as the numeric section lies.
          Section.Move(T2DPoint(-min.x, -max.y));
          AppendCopies(Section, contour);
        },
        false);
    if (!read)
      contour.Clear();
  } else {
    // Drawn with its lower left corner at the origin, and lowered by Y1 only after the cut so that
    // bar and rebate share one frame. With X1 = 50, Y1 = 20, X2 = 10, Y2 = 5 and T = 4 the rebate
    // spans x 40 to 50 and y 11 to 15, which ends up at y -9 to -5 below the top edge.
    T2DElemList section;
    section.AddRectangle(T2DPoint(0, 0), T2DPoint(X1, Y1));
    if (std::abs(T) >= MinMeasure) {
      T2DElemList rebate;
      rebate.AddRectangle(T2DPoint(X1 - X2, Y1 - Y2), T2DPoint(X1, Y1 - Y2 - T));
      // The outer rectangle keeps its pieces outside the rebate, the rebate its pieces
      // inside the rectangle; together they bound the section. A rebate that misses
      // the bar leaves the plain bar.
      if (ContourBoolean(section, rebate, 0))
        AppendCopies(rebate, section);
    }
    section.Move(T2DPoint(0, -Y1));
    AppendCopies(section, contour);
  }
  FinishBody(AFurn);
}

std::string TParamFurnProfileEnd::GetCategoryName() const { return TranslateText("Профиль оконечный"); }

bool TParamFurnProfileEnd::LoadFragmentFromFile(const std::string& AFileName)
{
  // Measured into a copy first: a refused file must change nothing.
  TParamFurnProfileEnd measured;
  const bool ok = TParamFurnFragments::LoadFrgFromFile(FFragmentStream, AFileName, [&](T2DElemList& Section) {
    T2DPoint min, max;
    measured.Measure(Section, min, max);
  });
  if (ok) {
    // These are the five fields Measure writes; one added there must be copied here as well.
    // FragmentSelected then makes the next BuildExtrusion use the fragment.
    X1 = measured.X1;
    X2 = measured.X2;
    Y1 = measured.Y1;
    Y2 = measured.Y2;
    T = measured.T;
    FragmentSelected = true;
  }
  return ok;
}

bool TParamFurnProfileEnd::SaveFragmentToFile(const std::string& AFileName)
{
  return TParamFurnFragments::SaveFrgToFile(FFragmentStream, AFileName);
}

// --- separator --------------------------------------------------------------------------

void TParamFurnProfileSeparator::DescribeProperties(TPropertyTableBuilder<TParamFurnProfileSeparator>& t)
{
  t.Float("X1", &TParamFurnProfileSeparator::X1);
  t.Float("X2", &TParamFurnProfileSeparator::X2);
  t.Float("Y1", &TParamFurnProfileSeparator::Y1);
  t.Float("T", &TParamFurnProfileSeparator::T);
  t.Float("CompactorOffset", &TParamFurnProfileSeparator::CompactorOffset);
}

void TParamFurnProfileSeparator::BuildExtrusion(TExtrusionBody* AFurn)
{
  TParamFurnProfile::BuildExtrusion(AFurn);
  // The bar is centred on the origin, so the left slot is the right one with x negated. X1 = 40,
  // X2 = 8, Y1 = 20 and T = 4 give a bar of x -20 to 20 and y -10 to 10, with slots at x 12 to 20
  // and -20 to -12, both y -2 to 2.
  const T2DPoint outerMin(-X1 / 2, -Y1 / 2);
  const T2DPoint outerMax(X1 / 2, Y1 / 2);
  const T2DPoint slotMin(X1 / 2 - X2, -T / 2);
  const T2DPoint slotMax(X1 / 2, T / 2);
  // A bar thinner than MinMeasure either way gets no contour here, yet the body is still finished
  // below.
  if (outerMax.x - outerMin.x >= MinMeasure && outerMax.y - outerMin.y >= MinMeasure) {
    T2DElemList& contour = AFurn->Contour();
    contour.Clear();
    contour.AddRectangle(outerMin, outerMax);
    // A slot without depth or width is skipped, and the plain bar stays.
    if (slotMax.x - slotMin.x >= MinMeasure && slotMax.y - slotMin.y >= MinMeasure) {
      T2DElemList slot;
      slot.AddRectangle(slotMin, slotMax);
      T2DElemList mirrored;
      mirrored.AddRectangle(T2DPoint(-slotMin.x, slotMin.y), T2DPoint(-slotMax.x, slotMax.y));
      // Each cut keeps the pieces of the bar outside the slot and of the slot inside
      // the bar; a cut that finds no closed contour leaves the section before it.
      T2DElemList once;
      // The cuts go to separate lists, and the body's contour is replaced only once a result
      // exists. If the first cut fails the plain bar remains; if just the second fails, the bar
      // keeps the right slot alone.
      if (ContourBooleanToList(contour, slot, 0, once)) {
        T2DElemList twice;
        if (ContourBooleanToList(once, mirrored, 0, twice)) {
          contour.Clear();
          AppendCopies(twice, contour);
        } else {
          contour.Clear();
          AppendCopies(once, contour);
        }
      }
    }
  }
  FinishBody(AFurn);
}

std::string TParamFurnProfileSeparator::GetCategoryName() const
{
  return TranslateText("Профиль разделительный (составные двери)");
}

// --- connector --------------------------------------------------------------------------

void TParamFurnProfileConnector::DescribeProperties(TPropertyTableBuilder<TParamFurnProfileConnector>& t)
{
  t.Float("X1", &TParamFurnProfileConnector::X1);
  t.Float("X2", &TParamFurnProfileConnector::X2);
}

void TParamFurnProfileConnector::BuildExtrusion(TExtrusionBody* AFurn)
{
  TParamFurnProfile::BuildExtrusion(AFurn);
  // A fixed width, independent of X1 and X2.
  AFurn->SetMaterialWidth(10);
  const double a = X1 / 2;
  const double b = X2 / 2;
  T2DElemList& c = AFurn->Contour();
  // The eight pieces run counterclockwise from the upper left corner, each starting where the last
  // one ended, so a changed point must be changed in both neighbours. With X1 = 6 and X2 = 20 the
  // lower side runs straight from x = -10 to -3, bulges through (0, -3) to x = 3 and goes on
  // straight to 10. The section is thus 4 high at its ends and 6 in the middle; X1 has to stay
  // below X2 for this order to hold.
  c.AddLine(-b, 2, -b, -2);
  c.AddLine(-b, -2, -a, -2);
  c.AddArc3(-a, -2, 0, -3, a, -2);
  c.AddLine(a, -2, b, -2);
  c.AddLine(b, -2, b, 2);
  c.AddLine(b, 2, a, 2);
  c.AddArc3(a, 2, 0, 3, -a, 2);
  c.AddLine(-a, 2, -b, 2);
  FinishBody(AFurn);
}

std::string TParamFurnProfileConnector::GetCategoryName() const
{
  return TranslateText("Профиль соединительный (задние стенки)");
}

// --- damping, dust and mask profiles ----------------------------------------------------

void TParamFurnProfileStrip::DescribeProperties(TPropertyTableBuilder<TParamFurnProfileStrip>& t)
{
  t.Float("B", &TParamFurnProfileStrip::B);
  t.Float("S", &TParamFurnProfileStrip::S);
}

void TParamFurnProfileStrip::BuildExtrusion(TExtrusionBody* AFurn)
{
  TParamFurnProfile::BuildExtrusion(AFurn);
  // B = 30 and S = 5 give a rectangle from (-15, 0) to (15, 5). The three strip kinds share this
  // section and differ only in their type and category name.
  AFurn->Contour().AddRectangle(T2DPoint(-B / 2, 0), T2DPoint(B / 2, S));
  FinishBody(AFurn);
}

std::string TParamFurnProfileAmortized::GetCategoryName() const { return TranslateText("Профиль амортизационный"); }

std::string TParamFurnProfileDust::GetCategoryName() const { return TranslateText("Профиль пылезащитный"); }

std::string TParamFurnProfileMask::GetCategoryName() const { return TranslateText("Профиль маскировочный"); }

// Each type is paired with the class whose constructor passes that same type to its base, so both
// places must agree. TParamFurnProfile and TParamFurnProfileStrip are bases with protected
// constructors and have no entry.
void RegisterProfiles(TParamFurnFactory& Factory)
{
  Factory.Register(TParamFurnType::pftProfileEnd, ParamFurnCreator<TParamFurnProfileEnd>());
  Factory.Register(TParamFurnType::pftProfileSeparator, ParamFurnCreator<TParamFurnProfileSeparator>());
  Factory.Register(TParamFurnType::pftProfileConnector, ParamFurnCreator<TParamFurnProfileConnector>());
  Factory.Register(TParamFurnType::pftProfileAmortized, ParamFurnCreator<TParamFurnProfileAmortized>());
  Factory.Register(TParamFurnType::pftProfileDust, ParamFurnCreator<TParamFurnProfileDust>());
  Factory.Register(TParamFurnType::pftProfileMask, ParamFurnCreator<TParamFurnProfileMask>());
}
