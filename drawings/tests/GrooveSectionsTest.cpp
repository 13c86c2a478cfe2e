// Grooves of a part drawing on a windowless workbench: the groove outlines from the
// solid model, the marks in the panel views, and the hatched sections with their break
// lines and section marks, checked in the drawers' buffers.
#include "drawings/drawers/GrooveSections.h"

#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/DerivedShapes.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/OblBufer.h"
#include "drawings/tests/SizesFixture.h"
#include "drawings/tests/TestScenes.h"
#include "furniture/FurnPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double Tol = 1e-6;

// Every element of a buffer, blocks and signs entered, with the block caption it sits in.
void Walk(const TOblBufer& B, const std::function<void(TElement&, const std::string&)>& F,
          const std::string& Block = {})
{
  for (int i = 0; i < B.Count(); ++i) {
    TElement* e = B.Items(i);
    F(*e, Block);
    if (auto* blk = dynamic_cast<TBlock*>(e))
      Walk(*blk->Structur, F, blk->zagolowok);
    else if (auto* s = dynamic_cast<TStructurs*>(e))
      Walk(*s->Structur, F, Block);
  }
}

TBlock* FindBlock(const TOblBufer& B, const std::string& Caption)
{
  TBlock* found = nullptr;
  Walk(B, [&](TElement& E, const std::string&) {
    if (auto* b = dynamic_cast<TBlock*>(&E); b && !found && b->zagolowok == Caption)
      found = b;
  });
  return found;
}

std::vector<TSpecznak*> Signs(const TOblBufer& B, int Kind)
{
  std::vector<TSpecznak*> r;
  Walk(B, [&](TElement& E, const std::string&) {
    if (auto* s = dynamic_cast<TSpecznak*>(&E); s && s->nomspc == Kind)
      r.push_back(s);
  });
  return r;
}

std::vector<std::string> Texts(const TOblBufer& B)
{
  std::vector<std::string> r;
  Walk(B, [&](TElement& E, const std::string&) {
    if (auto* t = dynamic_cast<TText*>(&E))
      r.push_back(t->Tte.txt);
  });
  return r;
}

// The lines of one line type directly in a buffer (not inside hatches).
std::vector<LIN> Lines(const TOblBufer& B, int LineType)
{
  std::vector<LIN> r;
  for (int i = 0; i < B.Count(); ++i)
    if (auto* l = dynamic_cast<TLin*>(B.Items(i)); l && l->tipl == LineType)
      r.push_back(l->Tli);
  return r;
}

void Extent(const TOblBufer& B, double& MinX, double& MaxX, double& MinY, double& MaxY)
{
  MinX = MinY = 1e300;
  MaxX = MaxY = -1e300;
  for (int i = 0; i < B.Count(); ++i) {
    Pnt a{}, b{};
    B.Items(i)->Gabarit(a, b);
    MinX = std::min({MinX, a.xp, b.xp});
    MaxX = std::max({MaxX, a.xp, b.xp});
    MinY = std::min({MinY, a.yp, b.yp});
    MaxY = std::max({MaxY, a.yp, b.yp});
  }
}

class GrooveSections : public SizesScene {
protected:
  void SetUp() override
  {
    SizesScene::SetUp();
    Ctx().Drafting.MstbTek = 1;
    Adv().CutsViewDraw = true;
    Adv().CutsDrawSpecznak = true;
    Panel = test_scenes::AddPanel(DS.Model(), {});
    Contour.AddRectangle(T2DPoint{0, 0}, T2DPoint{600, 400});
  }

  TCreateDrawingsParamsDrawingAdvanced& Adv() { return Drawing().Advanced; }

  // A profile groove along the segment, its section X0..X1 across it from depth Y0 up.
  TFurnCut& Groove(T2DPoint A, T2DPoint B, double X0, double X1, double Y0, const std::string& Name = {})
  {
    return Groove(A, B, X0, X1, Y0, Panel->HighZ() + 1, Name);
  }
  TFurnCut& Groove(T2DPoint A, T2DPoint B, double X0, double X1, double Y0, double Y1, const std::string& Name)
  {
    auto c = std::unique_ptr<TFurnCut>(TFurnCut::CreateTemp(nullptr));
    c->Name = Name;
    c->Trajectory().AddLine(A, B);
    c->Contour().AddRectangle(T2DPoint{X0, Y0}, T2DPoint{X1, Y1});
    Cuts.push_back(std::move(c));
    return *Cuts.back();
  }

  // The groove added to Drawn and its section drawn by D: the section's block, null
  // when the groove was refused or no section came out.
  TBlock* Section(TCutViewDrawer& D, TFurnCut& Cut)
  {
    TDrCut* c = Drawn.AddNew(Cut, *Panel, &Contour);
    if (!c)
      return nullptr;
    D.Draw(*c);
    return FindBlock(D.DrBufer(), "Сечение паза");
  }

  TFurnPanel* Panel = nullptr;
  T2DElemList Contour;
  TDrCutList Drawn;
  std::vector<std::unique_ptr<TFurnCut>> Cuts;
};

TEST_F(GrooveSections, GrooveInsideThePanelGivesAPieceTenWiderWithBreakLinesAtBothEnds)
{
  TCutViewDrawer d;
  TBlock* section = Section(d, Groove({100, 200}, {500, 200}, -2, 2, 8));
  ASSERT_NE(section, nullptr);
  const std::vector<LIN> breaks = Lines(*section->Structur, 6);
  ASSERT_EQ(breaks.size(), 2u);
  std::vector<double> xs;
  for (const LIN& l : breaks) {
    EXPECT_NEAR(l.pl1.xp, l.pl2.xp, Tol);
    EXPECT_NEAR(std::fabs(l.pl2.yp - l.pl1.yp), 16, Tol);
    xs.push_back(l.pl1.xp);
  }
  std::sort(xs.begin(), xs.end());
  EXPECT_NEAR(xs[0], -12, Tol);
  EXPECT_NEAR(xs[1], 12, Tol);
  double x0, x1, y0, y1;
  Extent(*section->Structur, x0, x1, y0, y1);
  EXPECT_NEAR(x0, -12, Tol);
  EXPECT_NEAR(x1, 12, Tol);
  EXPECT_NEAR(y0, 0, Tol);
  EXPECT_NEAR(y1, 16, Tol);
  EXPECT_FALSE(Drawn[0].FNotMakeSeparateLines);
  // The hatch is bounded by the piece, the break lines and the profile.
  int hatches = 0;
  for (int i = 0; i < section->Structur->Count(); ++i)
    if (auto* h = dynamic_cast<TStrih*>(section->Structur->Items(i))) {
      ++hatches;
      EXPECT_EQ(Lines(*h->Structur, 6).size(), 2u);
      EXPECT_EQ(h->tips, Ctx().Drafting.ParStrih.TypStrihV);
    }
  EXPECT_EQ(hatches, 1);
}

TEST_F(GrooveSections, ProfileFlushWithTheFaceCutsTheSameNotch)
{
  // A profile drawn up to the face exactly, as users draw it, and one beyond it.
  for (const double top : {16.0, 17.0}) {
    SCOPED_TRACE(top);
    Drawn.Clear();
    TCutViewDrawer d;
    TBlock* section = Section(d, Groove({100, 200}, {500, 200}, -2, 2, 8, top, ""));
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(Lines(*section->Structur, 6).size(), 2u);
    // The notch: the piece's top in two parts, the groove's walls and floor.
    double topLength = 0, floorLength = 0;
    for (const LIN& l : Lines(*section->Structur, 1)) {
      const double len = std::hypot(l.pl2.xp - l.pl1.xp, l.pl2.yp - l.pl1.yp);
      if (std::fabs(l.pl1.yp - 16) < Tol && std::fabs(l.pl2.yp - 16) < Tol)
        topLength += len;
      if (std::fabs(l.pl1.yp - 8) < Tol && std::fabs(l.pl2.yp - 8) < Tol)
        floorLength += len;
    }
    EXPECT_NEAR(topLength, 20, Tol);
    EXPECT_NEAR(floorLength, 4, Tol);
  }
}

TEST_F(GrooveSections, OutlineForThePanelViewIsTheGroovesPartInsideThePanel)
{
  TFurnCut& g = Groove({100, 200}, {500, 200}, -2, 2, 8);
  T2DElemList out;
  TCutViewDrawer::GetSubContour(*Panel, g, out);
  ASSERT_GT(out.Count(), 0);
  T2DPoint mn{}, mx{};
  out.Gabarits(mn, mx);
  EXPECT_NEAR(mn.x, -2, Tol);
  EXPECT_NEAR(mx.x, 2, Tol);
  EXPECT_NEAR(mn.y, 8, Tol);
  // Cut off at the face: the profile's part beyond it is not there.
  EXPECT_NEAR(mx.y, 16, Tol);
  EXPECT_NEAR(out.ObjLength(), 2 * 8 + 2 * 4, Tol);
  // A groove wholly outside the panel has none.
  T2DElemList none;
  TCutViewDrawer::GetSubContour(*Panel, Groove({700, 100}, {700, 300}, -2, 2, 8), none);
  EXPECT_EQ(none.Count(), 0);
}

TEST_F(GrooveSections, RebateEndsAtThePanelEdgeWithOneBreakLine)
{
  // Along the right edge, running down: the section's far side lies beyond the edge.
  TCutViewDrawer d;
  TBlock* section = Section(d, Groove({590, 400}, {590, 0}, 0, 15, 8));
  ASSERT_NE(section, nullptr);
  const std::vector<LIN> breaks = Lines(*section->Structur, 6);
  ASSERT_EQ(breaks.size(), 1u);
  EXPECT_NEAR(breaks[0].pl1.xp, -10, Tol);
  double x0, x1, y0, y1;
  Extent(*section->Structur, x0, x1, y0, y1);
  EXPECT_NEAR(x0, -10, Tol);
  // The panel's edge lies 10 beside the trajectory.
  EXPECT_NEAR(x1, 10, Tol);
}

TEST_F(GrooveSections, SectionEndClassesSetThePieceRange)
{
  // Cross line from S to E across the middle of a trajectory at x = 300 running up.
  struct TCase {
    double X0, X1;  // the section's range across the trajectory (left of travel positive)
    double Piece0, Piece1;
    bool NoBreaks, NoProfile;
  } cases[] = {
      {-2, 2, -12, 12, false, false},          // inside, inside
      {-2, 400, -12, 300, false, false},       // inside, outside: the end comes in to the edge
      {-2, 300, -12, 300, false, false},       // inside, on
      {-400, 2, -300, 12, false, false},       // outside, inside
      {-400, 400, -300, 300, false, false},    // outside, outside
      {-400, 300, -300, 300, true, false},     // outside, on
      {-300, 2, -300, 12, false, false},       // on, inside
      {-300, 400, -300, 300, false, false},    // on, outside
      {-300, 300, -300, 300, true, true},      // on, on
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.X0) + ".." + std::to_string(c.X1));
    TDrCutList list;
    TDrCut* cut = list.AddNew(Groove({300, 100}, {300, 300}, c.X0, c.X1, 8), *Panel, &Contour);
    ASSERT_NE(cut, nullptr);
    T2DElemList piece, profile;
    ASSERT_TRUE(TCutViewDrawer::BuildSectionPiece(*cut, piece, profile));
    T2DPoint mn{}, mx{};
    piece.Gabarits(mn, mx);
    EXPECT_NEAR(mn.x, c.Piece0, Tol);
    EXPECT_NEAR(mx.x, c.Piece1, Tol);
    EXPECT_EQ(cut->FNotMakeSeparateLines, c.NoBreaks);
    EXPECT_EQ(profile.Count() == 0, c.NoProfile);
  }
}

TEST_F(GrooveSections, MirroredSecondViewCarriesNoLetterAndNoNote)
{
  TDrCutList main;
  ASSERT_NE(main.AddNew(Groove({100, 200}, {500, 200}, -2, 2, 8, "Паз под ДВП"), *Panel, &Contour), nullptr);
  TDrCutList second;
  second.AddList(main);
  second.Transform(T2DMatrix{-1, 0, 0, 0, 1, 0}, sAxisY);
  ASSERT_EQ(second.Count(), 1);
  EXPECT_FALSE(second[0].FDrawSPC);

  main[0].Draw(MakePColor(0, true));
  second[0].Draw(MakePColor(0, true));
  EXPECT_EQ(Signs(main[0].DrBufer(), 40).size(), 1u);
  EXPECT_EQ(Signs(main[0].DrBufer(), 1).size(), 1u);
  EXPECT_EQ(Signs(second[0].DrBufer(), 40).size(), 0u);
  EXPECT_EQ(Signs(second[0].DrBufer(), 1).size(), 0u);
  // The outline itself is still drawn, under its block.
  EXPECT_NE(FindBlock(second[0].DrBufer(), "Траектория паза \"Паз под ДВП\""), nullptr);
  EXPECT_GT(second[0].DrBufer().Count(), 0);

  // Mirrored once more, the view is a main view again.
  second.Transform(T2DMatrix{-1, 0, 0, 0, 1, 0}, sAxisY);
  second[0].Draw(MakePColor(0, true));
  EXPECT_EQ(Signs(second[0].DrBufer(), 40).size(), 1u);
}

TEST_F(GrooveSections, NoteFallsBackFromSignToNameToWordAndNumber)
{
  TDrCutList list;
  TFurnCut& plain = Groove({100, 200}, {500, 200}, -2, 2, 8);
  TFurnCut& named = Groove({100, 100}, {500, 100}, -2, 2, 8, " Паз\r\nпод ДВП ");
  TFurnCut& signed_ = Groove({100, 300}, {500, 300}, -2, 2, 8, "ignored");
  signed_.Sign = "П-1";
  ASSERT_NE(list.AddNew(plain, *Panel, &Contour), nullptr);
  ASSERT_NE(list.AddNew(named, *Panel, &Contour), nullptr);
  ASSERT_NE(list.AddNew(signed_, *Panel, &Contour), nullptr);
  const auto noteOf = [&](TDrCut& C) {
    C.Draw(MakePColor(0, true));
    const std::vector<TSpecznak*> notes = Signs(C.DrBufer(), 1);
    EXPECT_EQ(notes.size(), 1u);
    std::string all;
    for (TSpecznak* n : notes)
      for (const std::string& t : Texts(*n->Structur))
        all += t;
    return all;
  };
  EXPECT_EQ(noteOf(list[0]), "Паз1");
  EXPECT_EQ(noteOf(list[1]), "Пазпод ДВП");
  EXPECT_EQ(noteOf(list[2]), "П-1");
  // The letters follow the numbers.
  const auto letterOf = [&](TDrCut& C) {
    std::string all;
    for (TSpecznak* s : Signs(C.DrBufer(), 40))
      for (const std::string& t : Texts(*s->Structur))
        all += t;
    return all;
  };
  EXPECT_NE(letterOf(list[0]).find("А"), std::string::npos);
  EXPECT_NE(letterOf(list[1]).find("Б"), std::string::npos);
}

TEST_F(GrooveSections, SectionsAreStackedTopDownInGrooveOrder)
{
  TDrCutList list;
  ASSERT_NE(list.AddNew(Groove({100, 200}, {500, 200}, -2, 2, 8), *Panel, &Contour), nullptr);
  ASSERT_NE(list.AddNew(Groove({100, 100}, {500, 100}, -5, 5, 4), *Panel, &Contour), nullptr);
  ASSERT_NE(list.AddNew(Groove({100, 300}, {500, 300}, -1, 1, 12), *Panel, &Contour), nullptr);
  TCutsViewDrawer d;
  d.Draw(list);
  ASSERT_EQ(d.List().Count(), 3);
  const double gap = 2 * Ctx().ParRaz80.htxtrn;
  for (int i = 1; i < d.List().Count(); ++i) {
    const TBoundRect2P above = d.List().Items(i - 1)->Gabarits();
    const TBoundRect2P below = d.List().Items(i)->Gabarits();
    EXPECT_NEAR(above.BottomLeft.y - below.TopRight.y, gap, 1e-6) << i;
    EXPECT_NEAR(above.Center().x, below.Center().x, 1e-6) << i;
  }
  // Every section is in the drawer's own buffer.
  EXPECT_EQ(Signs(d.DrBufer(), 34).size(), 3u);
  // A groove without trajectory has no section.
  TDrCutList two;
  two.AddList(list);
  two[1].Cut().Trajectory().Clear();
  d.Draw(two);
  EXPECT_EQ(d.List().Count(), 2);
}

TEST_F(GrooveSections, SectionMarkStandsCentredTwoPaperMillimetresAboveTheSection)
{
  for (const double scale : {1.0, 0.25, 2.5}) {
    SCOPED_TRACE(scale);
    Ctx().Drafting.MstbTek = scale;
    Drawn.Clear();
    TCutViewDrawer d;
    TBlock* section = Section(d, Groove({100, 200}, {500, 200}, -2, 2, 8, "Паз"));
    ASSERT_NE(section, nullptr);
    double x0, x1, y0, y1;
    Extent(*section->Structur, x0, x1, y0, y1);
    const std::vector<TSpecznak*> marks = Signs(d.DrBufer(), 34);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0]->Tp.yp, y1 + 2 / scale, 1e-6);
    Pnt a{}, b{};
    marks[0]->Gabarit(a, b);
    EXPECT_NEAR((a.xp + b.xp) / 2, (x0 + x1) / 2, 1e-6);
    EXPECT_GE(a.yp, y1 + 2 / scale - 1e-6);
    std::string all;
    for (const std::string& t : Texts(*marks[0]->Structur))
      all += t;
    EXPECT_NE(all.find("А-А"), std::string::npos);
    EXPECT_NE(all.find("(Паз)"), std::string::npos);
  }
}

TEST_F(GrooveSections, GroovesThatCannotBeDrawnAreNotAdded)
{
  TDrCutList list;
  auto noContour = std::unique_ptr<TFurnCut>(TFurnCut::CreateTemp(nullptr));
  noContour->Trajectory().AddLine(0, 0, 100, 0);
  EXPECT_EQ(list.AddNew(*noContour, *Panel, &Contour), nullptr);
  auto noTrajectory = std::unique_ptr<TFurnCut>(TFurnCut::CreateTemp(nullptr));
  noTrajectory->Contour().AddRectangle(0, 0, 10, 10);
  EXPECT_EQ(list.AddNew(*noTrajectory, *Panel, &Contour), nullptr);
  // A shape with a depth is a groove without trajectory.
  noTrajectory->CutType = fctExtrusion;
  noTrajectory->Thickness = -5;
  TDrCut* pocket = list.AddNew(*noTrajectory, *Panel, &Contour);
  ASSERT_NE(pocket, nullptr);
  EXPECT_EQ(pocket->FNumber, 1);
  EXPECT_TRUE(pocket->FrontSide());
  EXPECT_EQ(list.Count(), 1);
}

TEST_F(GrooveSections, FrontSideFollowsTheFaceTheSectionTouches)
{
  struct TCase {
    double Y0, Y1;
    bool Front;
  } cases[] = {
      {8, 17, true},    // from the front face
      {-1, 8, false},   // from the back face
      {-1, 17, false},  // through, equal halves: not the front
      {4, 12, false},   // inside, equal halves
  };
  for (const TCase& c : cases) {
    TDrCut cut;
    cut.FPanelLowZ = 0;
    cut.FPanelHighZ = 16;
    cut.Cut().Contour().AddRectangle(T2DPoint{-2, c.Y0}, T2DPoint{2, c.Y1});
    EXPECT_EQ(cut.FrontSide(), c.Front) << c.Y0 << ".." << c.Y1;
  }
  // A section that touches both faces (or neither) lies on the side of its larger half.
  for (const bool inside : {false, true})
    for (const bool wideBelow : {true, false}) {
      TDrCut cut;
      cut.FPanelLowZ = inside ? -10 : 0;
      cut.FPanelHighZ = inside ? 30 : 16;
      const double lo = wideBelow ? 6 : 1, hi = wideBelow ? 1 : 6;
      T2DElemList& t = cut.Cut().Contour();
      t.AddLine(-lo, -1, lo, -1);
      t.AddLine(lo, -1, hi, 17);
      t.AddLine(hi, 17, -hi, 17);
      t.AddLine(-hi, 17, -lo, -1);
      EXPECT_EQ(cut.FrontSide(), !wideBelow) << inside;
    }
}

TEST_F(GrooveSections, OutlinesComeFromTheSolidModel)
{
  TDrCutList list;
  TDrCut* cut = list.AddNew(Groove({100, 200}, {500, 200}, -2, 2, 8), *Panel, &Contour);
  ASSERT_NE(cut, nullptr);
  // Seen from the front the groove's long edges are visible, from the back hidden.
  const auto longLines = [](const T2DElemList& L) {
    int n = 0;
    for (int i = 0; i < L.Count(); ++i)
      if (L[i]->IsLine() && L[i]->ObjLength() > 399)
        ++n;
    return n;
  };
  EXPECT_GE(longLines(cut->FrontCut().VisibleLines()), 2);
  EXPECT_EQ(longLines(cut->BackCut().VisibleLines()), 0);
  EXPECT_GE(longLines(cut->BackCut().HiddenLines()), 2);
  // Every outline line lies within the groove's strip of the panel.
  for (const T2DElemList* l : {&cut->FrontCut().VisibleLines(), &cut->FrontCut().HiddenLines()})
    for (int i = 0; i < l->Count(); ++i) {
      T2DPoint mn{}, mx{};
      (*l)[i]->Gabarits(mn, mx);
      EXPECT_GE(mn.y, 198 - 1e-3);
      EXPECT_LE(mx.y, 202 + 1e-3);
      EXPECT_GE(mn.x, 100 - 1e-3);
      EXPECT_LE(mx.x, 500 + 1e-3);
    }
  // In a mirrored view the faces change places.
  const int front = cut->FrontCut().VisibleLines().Count();
  const int back = cut->BackCut().VisibleLines().Count();
  cut->Transform(T2DMatrix{-1, 0, 0, 0, 1, 0}, sAxisY);
  EXPECT_EQ(cut->FrontCut().VisibleLines().Count(), back);
  EXPECT_EQ(cut->BackCut().VisibleLines().Count(), front);
  EXPECT_DOUBLE_EQ(cut->FPanelLowZ, -16);
  EXPECT_DOUBLE_EQ(cut->FPanelHighZ, 0);
  EXPECT_FALSE(cut->FrontSide());
}

TEST_F(GrooveSections, NoOutlinesOutsideTheFullDrawingModes)
{
  TDrawingModeGuard mode(CreateDrawingsParams(), TDrawingMode::dmContourEditor);
  TDrCutList list;
  TDrCut* cut = list.AddNew(Groove({100, 200}, {500, 200}, -2, 2, 8), *Panel, &Contour);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->FrontCut().VisibleLines().Count() + cut->FrontCut().HiddenLines().Count(), 0);
}

TEST_F(GrooveSections, BandGroovesJoinThePiecesOfOneSharedBand)
{
  // Two bands with a profile on the bottom and top edges share groove index 0; the
  // left one has its own profile, the right one none.
  T2DElemList profile;
  profile.AddRectangle(T2DPoint{-1, 2}, T2DPoint{1, 14});
  const auto band = [&](int Elem, int CutIndex, bool WithProfile) {
    TFurnButt* b = Panel->Butts().Add();
    b->ElemIndex = Elem;
    b->CutIndex = CutIndex;
    b->Sign = "К" + std::to_string(Elem);
    b->Material = "ПВХ";
    if (WithProfile) {
      auto* p = new T2DElemList;
      p->Assign(profile);
      b->SetProfile(p);
    }
    return b;
  };
  band(0, 0, true);
  band(1, -1, false);
  band(2, 0, true);
  band(3, -1, true);
  Panel->Build();
  TDrCutList list;
  list.AddButts(*Panel, &Contour);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0].Cut().Name, "К0");
  EXPECT_EQ(list[0].Cut().Material, "ПВХ");
  EXPECT_EQ(list[0].Profile().Count(), 4);
  EXPECT_EQ(list[0].FNumber, 1);
  EXPECT_EQ(list[1].Cut().Name, "К3");
  EXPECT_EQ(list[1].FNumber, 2);
  EXPECT_EQ(list[0].Cut().Trajectory().Count(), list[1].Cut().Trajectory().Count() * 2);
}

TEST_F(GrooveSections, CopiesAreIndependentAndComplete)
{
  TDrCutList list;
  TDrCut* cut = list.AddNew(Groove({100, 200}, {500, 200}, -2, 2, 8, "Паз"), *Panel, &Contour);
  ASSERT_NE(cut, nullptr);
  cut->FNotMakeSeparateLines = true;
  cut->FDrawSPC = false;
  TDrCutList copy;
  copy.AddList(list);
  ASSERT_EQ(copy.Count(), 1);
  EXPECT_EQ(copy[0].Cut().Name, "Паз");
  EXPECT_EQ(copy[0].FNumber, 1);
  EXPECT_TRUE(copy[0].FNotMakeSeparateLines);
  EXPECT_FALSE(copy[0].FDrawSPC);
  EXPECT_EQ(copy[0].PanelContour().Count(), 4);
  EXPECT_EQ(copy[0].FrontCut().VisibleLines().Count(), cut->FrontCut().VisibleLines().Count());
  copy.Transform(T2DMatrix{1, 0, 50, 0, 1, 0}, sNone);
  T2DPoint mn{}, mx{};
  list[0].PanelContour().Gabarits(mn, mx);
  EXPECT_DOUBLE_EQ(mn.x, 0);
  copy[0].PanelContour().Gabarits(mn, mx);
  EXPECT_DOUBLE_EQ(mn.x, 50);
}

TEST_F(GrooveSections, HatchesAreFilledThroughTheServicesTable)
{
  struct THatchCall {
    int Type;
    double Angle;
    int Bounds;
  };
  std::vector<THatchCall> calls;
  auto services = std::make_shared<TDraftServices>(Ctx().Services());
  services->DrawHatch = [&](int Type, double Angle, TOblBufer& Contour, int, TColor, double) {
    calls.push_back({Type, Angle, Contour.Count()});
  };
  const auto own = Ctx().SharedServices();
  Ctx().SetServices(services);
  Ctx().Drafting.ParStrih.TypStrihV = 3;
  Ctx().Drafting.ParStrih.NaklStrihV = 30;
  TDrCutList list;
  TDrCut* cut = list.AddNew(Groove({100, 200}, {500, 200}, -2, 2, 8), *Panel, &Contour);
  ASSERT_NE(cut, nullptr);
  cut->Profile().AddRectangle(T2DPoint{-2, 16}, T2DPoint{2, 18});
  TCutViewDrawer d;
  d.Draw(*cut);
  TBlock* section = FindBlock(d.DrBufer(), "Сечение паза");
  ASSERT_NE(section, nullptr);
  Ctx().NotDraw = false;
  section->Draw();
  Ctx().NotDraw = true;
  Ctx().SetServices(own);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].Type, 3);
  EXPECT_EQ(calls[0].Angle, 30);
  // The piece with its notch (two breaks, the outline pieces) bounds the first hatch.
  EXPECT_GE(calls[0].Bounds, 8);
  // The band's profile has a hatch of its own.
  EXPECT_EQ(calls[1].Type, 2);
  EXPECT_EQ(calls[1].Bounds, 4);
}

TEST_F(GrooveSections, DirectionDecidesReversalAndRotationSign)
{
  struct TCase {
    T2DPoint A, B;
    bool Reversed, Rotated;
  } cases[] = {
      {{100, 200}, {500, 200}, false, true},  // along +x: mark angle 180
      {{500, 200}, {100, 200}, true, true},   // along -x: 0
      {{300, 50}, {300, 350}, true, true},    // along +y: 270
      {{300, 350}, {300, 50}, false, false},  // along -y: 90, no rotation sign
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.B.x - c.A.x) + "," + std::to_string(c.B.y - c.A.y));
    TDrCutList list;
    TDrCut* cut = list.AddNew(Groove(c.A, c.B, -2, 2, 8), *Panel, &Contour);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->Reversed(), c.Reversed);
    cut->Draw(MakePColor(0, true));
    EXPECT_EQ(cut->FAddSymRotate, c.Rotated);
    // A reversed groove's section is turned over.
    TCutViewDrawer d;
    d.Draw(*cut);
    TBlock* section = FindBlock(d.DrBufer(), "Сечение паза");
    ASSERT_NE(section, nullptr);
    double x0, x1, y0, y1;
    Extent(*section->Structur, x0, x1, y0, y1);
    EXPECT_NEAR(y0, c.Reversed ? -16 : 0, Tol);
    EXPECT_NEAR(y1, c.Reversed ? 0 : 16, Tol);
    // The rotation sign adds a circle to the section mark.
    int circles = 0;
    for (TSpecznak* m : Signs(d.DrBufer(), 34))
      Walk(*m->Structur, [&](TElement& E, const std::string&) { circles += dynamic_cast<TOkr*>(&E) != nullptr; });
    EXPECT_EQ(circles, c.Rotated ? 1 : 0);
  }
}

TEST_F(GrooveSections, SectionOnAFinelyTessellatedNoisyOutline)
{
  // The rectangle's edges cut into many short, slightly jittered segments, as an
  // imported outline comes.
  std::mt19937 rnd(105);
  std::uniform_real_distribution<double> jitter(-0.0004, 0.0004);
  const T2DPoint corners[] = {{0, 0}, {600, 0}, {600, 400}, {0, 400}};
  T2DElemList noisy;
  for (int k = 0; k < 4; ++k) {
    const T2DPoint a = corners[k], b = corners[(k + 1) % 4];
    const int n = 500;
    T2DPoint prev = a;
    for (int i = 1; i <= n; ++i) {
      T2DPoint p = a + (b - a) * (double(i) / n);
      if (i < n) {
        const T2DPoint d = b - a;
        const double len = std::hypot(d.x, d.y);
        p = p + T2DPoint{-d.y / len, d.x / len} * jitter(rnd);
      }
      noisy.AddLine(prev, p);
      prev = p;
    }
  }
  TDrCutList list;
  TDrCut* inner = list.AddNew(Groove({100, 200}, {500, 200}, -2, 2, 8), *Panel, &noisy);
  TDrCut* rebate = list.AddNew(Groove({590, 400}, {590, 0}, 0, 15, 8), *Panel, &noisy);
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(rebate, nullptr);
  T2DElemList piece, profile;
  ASSERT_TRUE(TCutViewDrawer::BuildSectionPiece(*inner, piece, profile));
  T2DPoint mn{}, mx{};
  piece.Gabarits(mn, mx);
  EXPECT_NEAR(mn.x, -12, 1e-9);
  EXPECT_NEAR(mx.x, 12, 1e-9);
  ASSERT_TRUE(TCutViewDrawer::BuildSectionPiece(*rebate, piece, profile));
  piece.Gabarits(mn, mx);
  EXPECT_NEAR(mn.x, -10, 1e-9);
  EXPECT_NEAR(mx.x, 10, 1e-3);
  EXPECT_FALSE(rebate->FNotMakeSeparateLines);
}

TEST_F(GrooveSections, SectionFromAFragmentFileScaledToTheView)
{
  Adv().CutsUseFragmets = true;
  const std::string file = (Dir / "groove.frw").string();
  {
    TOblBufer l(0);
    AddLin(l, TLinSpec{.Color = MakePColor(0, true), .LineType = 1, .Seg = {{0, 0}, {10, 0}}});
    TFrgPlacement at;
    at.Mstb = 2;
    TRWFiles::WriteFrgToFile(l, file, at);
  }
  auto& symbols = CreateDrawingsParams().CutSymbols;
  symbols.Items.push_back(std::make_unique<TMvrCutSymbol>(TMvrCutSymbol{"Паз под ДВП", file}));
  TDrCutList list;
  TDrCut* cut = list.AddNew(Groove({100, 200}, {500, 200}, -2, 2, 8, "Паз под ДВП"), *Panel, &Contour);
  ASSERT_NE(cut, nullptr);
  Ctx().Drafting.MstbTek = 0.5;
  TCutViewDrawer d;
  d.Draw(*cut);
  TBlock* frg = FindBlock(d.DrBufer(), "Фрагмент сечения паза");
  ASSERT_NE(frg, nullptr);
  EXPECT_EQ(FindBlock(d.DrBufer(), "Сечение паза"), nullptr);
  const std::vector<LIN> lines = Lines(*frg->Structur, 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(std::fabs(lines[0].pl2.xp - lines[0].pl1.xp), 10 * 2 / 0.5, 1e-9);
  EXPECT_EQ(Signs(d.DrBufer(), 34).size(), 1u);

  // A cut or foreign file: the section comes from the geometry.
  const auto size = std::filesystem::file_size(file);
  std::filesystem::resize_file(file, size / 2);
  for (const bool foreign : {false, true}) {
    if (foreign) {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << "not a fragment";
    }
    TCutViewDrawer again;
    again.Draw(*cut);
    EXPECT_EQ(FindBlock(again.DrBufer(), "Фрагмент сечения паза"), nullptr) << foreign;
    EXPECT_NE(FindBlock(again.DrBufer(), "Сечение паза"), nullptr) << foreign;
  }
}

TEST_F(GrooveSections, EachConnectedPartOfATrajectoryIsSweptOnItsOwn)
{
  // Two strokes that do not meet, the second bent by an arc.
  TFurnCut& g = Groove({100, 100}, {300, 100}, -2, 2, 8);
  g.Trajectory().AddLine(T2DPoint{100, 300}, T2DPoint{300, 300});
  g.Trajectory().AddArc(T2DPoint{300, 300}, T2DPoint{350, 350}, T2DPoint{300, 350}, true);
  TDrCutList list;
  TDrCut* cut = list.AddNew(g, *Panel, &Contour);
  ASSERT_NE(cut, nullptr);
  const T2DElemList& seen = cut->FrontCut().VisibleLines();
  ASSERT_GT(seen.Count(), 0);
  // Both strokes show their long edges.
  int atFirst = 0, atSecond = 0;
  double reach = 0;
  for (int i = 0; i < seen.Count(); ++i) {
    T2DPoint mn{}, mx{};
    seen[i]->Gabarits(mn, mx);
    reach = std::max(reach, mx.x);
    if (mx.x - mn.x > 199 && std::fabs(mn.y - 100) < 3)
      ++atFirst;
    else if (mx.x - mn.x > 199 && std::fabs(mn.y - 300) < 3)
      ++atSecond;
  }
  EXPECT_EQ(atFirst, 2);
  EXPECT_EQ(atSecond, 2);
  // The bend is followed out to its end (the outer wall ends at x = 352).
  EXPECT_NEAR(reach, 352, 1e-6);
}

TEST_F(GrooveSections, NoteLeavesFromTheThirdNearerThePanelCentre)
{
  // The panel's centre is (300, 200); the leader is 4h long on paper.
  struct TCase {
    T2DPoint A, B;
    T2DPoint Anchor;
    double Angle;
  } cases[] = {
      {{100, 200}, {500, 200}, {100 + 800.0 / 3, 200}, 120},  // a tie takes the 2/3 point
      {{100, 100}, {250, 100}, {200, 100}, 60},               // 2/3, left of the centre
      {{250, 100}, {500, 100}, {250 + 250.0 / 3, 100}, 240},  // 1/3, right of it
      {{350, 300}, {100, 300}, {350 - 250.0 / 3, 300}, 300},  // 1/3, left of it
  };
  Ctx().Drafting.MstbTek = 0.5;
  const double len = 4 * Ctx().ParRaz80.htxtrn / 0.5;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Angle);
    TDrCutList list;
    TDrCut* cut = list.AddNew(Groove(c.A, c.B, -2, 2, 8), *Panel, &Contour);
    ASSERT_NE(cut, nullptr);
    cut->Draw(MakePColor(0, true));
    const std::vector<TSpecznak*> notes = Signs(cut->DrBufer(), 1);
    ASSERT_EQ(notes.size(), 1u);
    const Pnt knee{c.Anchor.x + len * std::cos(c.Angle * std::numbers::pi / 180),
                   c.Anchor.y + len * std::sin(c.Angle * std::numbers::pi / 180)};
    bool leader = false;
    Walk(*notes[0]->Structur, [&](TElement& E, const std::string&) {
      if (auto* l = dynamic_cast<TLin*>(&E)) {
        const auto near = [](const Pnt& P, const Pnt& Q) { return std::hypot(P.xp - Q.xp, P.yp - Q.yp) < 1e-6; };
        const Pnt a{c.Anchor.x, c.Anchor.y};
        leader = leader || (near(l->Tli.pl1, a) && near(l->Tli.pl2, knee)) ||
                 (near(l->Tli.pl2, a) && near(l->Tli.pl1, knee));
      }
    });
    EXPECT_TRUE(leader);
  }
}

} // namespace
