/*
 * Keeps the linework of cuts seen in a section: visible and hidden lines in two separate lists,
 * and for each cut a record with its own copy of the cut, its contours and its depths. TDrHLLines
 * sorts what it is given by the Visible flag, and both lists then go through every transform
 * together. TDrCutList owns its cuts, and copying a list goes through TDrCut::Assign, so a field
 * left out there is lost in every copied list.
 */
#include "drawings/GrooveSections.h"

#include "draft2d/elements/ElemContours.h"
#include "draft2d/model/OblBufer.h"
#include "drawings/HiddenLines.h"
#include "furniture/FurnPanel.h"

// ---- TDrHLLines -----------------------------------------------------------------------

TDrHLLines::TDrHLLines() = default;
TDrHLLines::~TDrHLLines() = default;

void TDrHLLines::Assign(const TDrHLLines& Src)
{
  if (&Src == this)
    return;
  FVisibleLines.Assign(Src.FVisibleLines);
  FHiddenLines.Assign(Src.FHiddenLines);
}

void TDrHLLines::AddHLLine(const THLLine& HLLine, bool Visible)
{
  // Only x and y are taken. A line whose ends lie within Eps of each other in both is dropped as a
  // point; ends (10, 0) and (10, 5) differ in y, so that line stays.
  const T2DPoint p1{HLLine.Pos1.x, HLLine.Pos1.y}, p2{HLLine.Pos2.x, HLLine.Pos2.y};
  if (std::fabs(p1.x - p2.x) < Eps && std::fabs(p1.y - p2.y) < Eps)
    return;
  (Visible ? FVisibleLines : FHiddenLines).AddLine(p1, p2);
}

void TDrHLLines::AddElem(const T2DElement& Elem, bool Visible) { (Visible ? FVisibleLines : FHiddenLines).AddCopy(Elem); }

void TDrHLLines::Transform(const T2DMatrix& Mt)
{
  FVisibleLines.Transform(Mt);
  FHiddenLines.Transform(Mt);
}

void TDrHLLines::Draw(TOblBufer& AOblBufer, TPColor ALinesColor) const
{
  const TColor c = PColorToColor(ALinesColor);
  // Hidden elements go in first with 3, visible ones after them with 1; the color is the same for
  // both.
  AddT2DElemList(AOblBufer, FHiddenLines, 3, c);
  AddT2DElemList(AOblBufer, FVisibleLines, 1, c);
}

void TDrHLLines::Clear()
{
  FVisibleLines.Clear();
  FHiddenLines.Clear();
}

// ---- TDrCut ---------------------------------------------------------------------------

TDrCut::TDrCut() : FCut(TFurnCut::CreateTemp(nullptr)) {}
TDrCut::~TDrCut() = default;

void TDrCut::Assign(const TDrCut& Src)
{
  if (&Src == this)
    return;
  // The cut is assigned into the object this record already owns, so the two records never share
  // one.
  FCut->Assign(*Src.FCut);
  FProfile.Assign(Src.FProfile);
  FFrontCut.Assign(Src.FFrontCut);
  FBackCut.Assign(Src.FBackCut);
  FNumber = Src.FNumber;
  FPanelContour.Assign(Src.FPanelContour);
  FPanelHighZ = Src.FPanelHighZ;
  FPanelLowZ = Src.FPanelLowZ;
  FDrawSPC = Src.FDrawSPC;
  FNotMakeSeparateLines = Src.FNotMakeSeparateLines;
  FAddSymRotate = Src.FAddSymRotate;
}

void TDrCut::AssignCut(const TFurnCut& ACut)
{
  FCut->Assign(ACut);
  // Ordering works on the copy, which is why it follows the assignment; ACut itself stays as it
  // was.
  FCut->Trajectory().OrderContours(false);
}

void TDrCut::MakeFromPanel(TFurnPanel&) {}
void TDrCut::Transform(const T2DMatrix&, TSortAxis) {}
void TDrCut::Draw(TPColor) { Clear(); }
bool TDrCut::FrontSide() const { return true; }
bool TDrCut::Reversed() const { return false; }
std::unique_ptr<T2DElement> TDrCut::CenterTrajectoryElem() const { return nullptr; }

// ---- TDrCutList -----------------------------------------------------------------------

TDrCutList::TDrCutList() = default;
TDrCutList::~TDrCutList() = default;

// The list takes ownership. Item must not be null, since AddList, Transform and Sides dereference
// each entry.
void TDrCutList::Add(std::unique_ptr<TDrCut> Item) { FItems.push_back(std::move(Item)); }
// Index must lie in 0..size-1, as nothing checks it. The cut is destroyed and those after it move
// down by one.
void TDrCutList::Delete(int Index) { FItems.erase(FItems.begin() + Index); }
TDrCut* TDrCutList::AddNew(const TFurnCut&, TFurnPanel&, const T2DElemList*) { return nullptr; }
void TDrCutList::AddButts(TFurnPanel&, const T2DElemList*) {}

void TDrCutList::AddList(const TDrCutList& Source)
{
  // Without this test, Clear would empty the source before it is read.
  if (&Source == this)
    return;
  // The source replaces the content: a list of three given a source of two ends with two.
  Clear();
  for (const auto& s : Source.FItems) {
    auto c = std::make_unique<TDrCut>();
    c->Assign(*s);
    FItems.push_back(std::move(c));
  }
}

void TDrCutList::Transform(const T2DMatrix& Mt, TSortAxis MirrorAxis)
{
  for (auto& c : FItems)
    c->Transform(Mt, MirrorAxis);
}

std::vector<TDrCutSide> TDrCutList::Sides() const
{
  // One entry per cut in list order, so an index here is also the cut's index.
  std::vector<TDrCutSide> r;
  for (const auto& c : FItems)
    r.push_back({c->FrontSide()});
  return r;
}

TDrCut& TDrCutList::Append(std::unique_ptr<TDrCut> Item, TFurnPanel&, const T2DElemList*)
{
  FItems.push_back(std::move(Item));
  // Item has been moved from, so the cut is reached through the list. The reference survives later
  // growth, because the vector holds pointers.
  return *FItems.back();
}

// ---- TCutViewDrawer -------------------------------------------------------------------

TCutViewDrawer::TCutViewDrawer() = default;
TCutViewDrawer::~TCutViewDrawer() = default;
void TCutViewDrawer::Draw(TDrCut&) {}
void TCutViewDrawer::GetSubContour(TFurnPanel&, const TFurnCut&, T2DElemList&) {}
void TCutViewDrawer::GetSubContourForDrawings(TDrCut&, T2DElemList&) {}
bool TCutViewDrawer::BuildSectionPiece(TDrCut&, T2DElemList&, T2DElemList&) { return false; }

// ---- TCutsViewDrawer ------------------------------------------------------------------

TCutsViewDrawer::TCutsViewDrawer() : TCustomItemsDrawer(true) {}
TCutsViewDrawer::~TCutsViewDrawer() = default;
void TCutsViewDrawer::Draw(TDrCutList&) {}
