// The part drawing of a panel on a windowless workbench: sheets, views, the choice of
// scale and orientation among the candidates, windows and files of both sheets, and the
// digests of whole drawings of four kinds of panel.
#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/drawers/ContourDrawers.h"
#include "drawings/DrawingError.h"
#include "drawings/sheets/DrawingObjects.h"
#include "drawings/sheets/DrawingPanel.h"
#include "drawings/tests/SizesFixture.h"
#include "drawings/tests/TestScenes.h"
#include "furniture/FurnPanel.h"
#include "persistence/Library.h"
#include "persistence/XBSDoc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Windows as a host would make them, each with its own document; a window is never
// looked at through its class, only handed back.
class TFakeWindows : public IDrawingWindows {
public:
  // What one window holds. The windows are kept through unique_ptr, so references to Doc and Info
  // stay valid when the vector grows with the next window.
  struct TWindow {
    std::string Caption;
    std::unique_ptr<TOblOkn> Doc;
    TXBSDoc Info;
  };
  explicit TFakeWindows(TEditorContext& Editor) : FEditor(Editor) {}

  // The id is the number of windows after the new one is added: the first gets 1, the second 2.
  // Of() subtracts the 1 again, so windows must not be removed or reordered while ids are in use.
  TDrawingWindowID NewWindow(const std::string& Caption) override
  {
    auto w = std::make_unique<TWindow>();
    w->Caption = Caption;
    w->Doc = std::make_unique<TOblOkn>("", 1.0);
    Windows.push_back(std::move(w));
    return TDrawingWindowID(Windows.size());
  }
  TOblOkn& WindowDocument(TDrawingWindowID W) override { return *Of(W).Doc; }
  // All windows share the one editor context given to the constructor.
  TEditorContext& WindowEditor(TDrawingWindowID) override { return FEditor; }
  TXBSDoc& DrawingInfo(TDrawingWindowID W) override { return Of(W).Info; }
  void Activate(TDrawingWindowID) override {}
  // Each document is emptied before its window is destroyed, as the tests also do with the
  // documents they read back from files.
  ~TFakeWindows() override
  {
    for (auto& w : Windows)
      w->Doc->AllClear();
  }

  std::vector<std::unique_ptr<TWindow>> Windows;

private:
  // Ids count the windows made from 1.
  TWindow& Of(TDrawingWindowID W) const { return *Windows.at(W.Value() - 1); }
  TEditorContext& FEditor;
};

// Elements per block caption over every view and layer of a document, blocks in
// blocks counted under their own caption; the elements outside blocks under "".
using TDigest = std::map<std::string, int>;

// A block with contents is not counted itself; its elements are, under its own caption and not
// under that of the block around it. Two lines and an inner block of three lines give outer=2 and
// inner=3. Blocks with the same caption add up, an empty block leaves no entry, and a block
// without Inner() counts as one plain element.
void AddToDigest(const TOblBufer& B, const std::string& Caption, TDigest& D)
{
  for (int i = 0; i < B.Count(); ++i) {
    TElement* e = B.Items(i);
    if (auto* block = dynamic_cast<TBlock*>(e); block && block->Inner()) {
      AddToDigest(*block->Inner(), block->zagolowok, D);
      continue;
    }
    ++D[Caption];
  }
}

// Walks all views and all layers in each, so an element that merely moves to another layer or view
// leaves the digest unchanged.
TDigest Digest(const TOblOkn& Doc)
{
  TDigest d;
  for (int v = 0; v < Doc.Count(); ++v)
    for (int l = 0; l < Doc.Items(v)->Count(); ++l)
      AddToDigest(*Doc.Items(v)->Items(l), "", d);
  return d;
}

// The map is ordered by caption, so equal digests always give the same text. Two elements outside
// blocks and four under "X" read "-=2;X=4;".
std::string Text(const TDigest& D)
{
  std::ostringstream out;
  for (const auto& [caption, count] : D)
    out << (caption.empty() ? "-" : caption) << "=" << count << ";";
  return out.str();
}

int ElementCount(const TOblOkn& Doc)
{
  int n = 0;
  for (const auto& [caption, count] : Digest(Doc))
    n += count;
  return n;
}

TBoundRect2P Extents(const TCustomItemDrawer& D) { return D.Gabarits(); }

// A drawing is built in steps: a panel in the model, a TDrawingObj with its working copy, then a
// TDrawingPanel on top. The fixture keeps the last two alive until TearDown, so tests may hold
// references to them.
class DrawingPanelTest : public SizesScene {
protected:
  // The base scene has to be set up first, because the lines after it use its editor context and
  // drawing settings. Tests that want the short form of the butts override bdFull themselves.
  void SetUp() override
  {
    SizesScene::SetUp();
    Ctx().Drafting.MstbTek = 1;
    Windows = std::make_unique<TFakeWindows>(Ctx());
    Adv().ButtsDrawType = bdFull;
  }
  void TearDown() override
  {
    // Drawings hold pointers to the objects and to the windows, so they go first; the base scene,
    // whose context all of them use, goes last.
    Drawings.clear();
    Objs.clear();
    Windows.reset();
    SizesScene::TearDown();
  }

  // Returns the live settings, not a copy. The tests change them before they create the drawing
  // that should follow them, and a value stays set for later drawings of the same test.
  TCreateDrawingsParamsDrawingAdvanced& Adv() { return Drawing().Advanced; }
  TCrDrawingShtamp& Shtamp() { return CreateDrawingsParams().ActiveSet()->Shtamp; }

  TFurnPanel& NewPanel(double Wd, double H)
  {
    return *test_scenes::AddPanel(DS.Model(), {.W = Wd, .H = H, .ArtPos = "3", .Name = "Полка"});
  }
  // A blind hole at (x, y) of the panel, from the front face or the back one.
  void AddHole(TDrawingObj& Obj, const TFurnPanel& P, double X, double Y, bool Front, double D = 8)
  {
    // The vector points into the board: along -z for a hole that starts on the front face at
    // HighZ, along +z for one that starts on the back face at LowZ.
    TDrilledHole* h = Hole(X, Y, {0, 0, Front ? -1.0 : 1.0}, hdmBlind, D, 12);
    // The position must be set before the copy is made, otherwise the hole in the list would not
    // lie on its face.
    h->SetPosition({X, Y, Front ? P.HighZ() : P.LowZ()});
    Obj.HoleList().Add(h->MakeCopy());
  }
  TDrawingObj& NewObj(TFurnPanel& P)
  {
    Objs.push_back(std::make_unique<TDrawingObj>(&P));
    // The working copy is required: TDrawingPanel throws for an object that still refers to the
    // model's own panel. Whatever is done to the panel, including Build, has to come before this
    // call to be in the copy.
    Objs.back()->MakeCopy();
    return *Objs.back();
  }
  TDrawingPanel& NewDrawing(TDrawingObj& Obj)
  {
    // The drawing keeps using Obj and the windows, so both must outlive it.
    Drawings.push_back(std::make_unique<TDrawingPanel>(&Obj, Ctx(), W->Editor().Model, Windows.get()));
    return *Drawings.back();
  }
  // A panel drilled on both faces, drawn with both views.
  TDrawingPanel& TwoFaced(double Wd, double H)
  {
    // This setting stays on after the call and also applies to drawings made later in the same
    // test.
    Adv().SecondViewDraw = svdHolesFrontAndBack;
    TFurnPanel& p = NewPanel(Wd, H);
    TDrawingObj& obj = NewObj(p);
    // Two holes in front and one at the back: the tests rely on these numbers to tell which face a
    // view shows.
    AddHole(obj, p, 50, 50, true);
    AddHole(obj, p, 150, 50, true);
    AddHole(obj, p, 100, 120, false);
    return NewDrawing(obj);
  }
  // A band on the first side, which the band table of sheet 2 lists.
  TFurnPanel& Banded(double Wd, double H)
  {
    TFurnPanel& p = NewPanel(Wd, H);
    TFurnButt* b = p.Butts().Add();
    b->Material = "Кромка ПВХ 2";
    b->Thickness = 2;
    b->ElemIndex = 0;
    // Build follows once the band is filled in, and the callers pass the finished panel to NewObj,
    // so the working copy includes the band.
    p.Build();
    return p;
  }

  // Declared in this order, the members would be destroyed drawings first and windows last, the
  // same order TearDown uses.
  std::unique_ptr<TFakeWindows> Windows;
  std::vector<std::unique_ptr<TDrawingObj>> Objs;
  std::vector<std::unique_ptr<TDrawingPanel>> Drawings;
};

} // namespace

TEST_F(DrawingPanelTest, OnlyACroppedPanelIsDrawn)
{
  TFurnPanel& p = NewPanel(600, 400);
  // No MakeCopy here, so Obj() is the panel itself and not a crop, and the constructor refuses it
  // just as it refuses null.
  TDrawingObj plain(&p);
  EXPECT_THROW(TDrawingPanel(&plain, Ctx(), W->Editor().Model), EDrawingError);
  EXPECT_THROW(TDrawingPanel(nullptr, Ctx(), W->Editor().Model), EDrawingError);
}

TEST_F(DrawingPanelTest, APlainPanelGivesOneSheetWithTheContourViewAndTheTitleBlock)
{
  Shtamp().ShtampType = shtA4;
  Adv().RotatePanel = rpModel;
  TDrawingPanel& d = NewDrawing(NewObj(NewPanel(600, 400)));
  EXPECT_EQ(d.DrawContourCount(), 1);
  // With a single view the original contour drawer itself takes the left place. With two views the
  // left drawer is a separate one, as the next test checks.
  EXPECT_EQ(&d.OrigContourDrawer(), d.ContourDrawers().LeftDrawer());
  d.DrawAction();
  EXPECT_FALSE(d.SecondPageExist());
  EXPECT_EQ(d.ChildOblOkn(), nullptr);
  // Nothing but the contour view is in the layout.
  TAlignViewsModel& m = d.AlignModelPage1();
  std::vector<TCustomAlignObject*> all;
  // The layout also returns items that are not shown, so they are filtered by Show() before
  // counting.
  m.GetAllItems(all);
  int shown = 0;
  for (TCustomAlignObject* o : all)
    if (o->Show()) {
      ++shown;
      EXPECT_EQ(static_cast<TAlignObject*>(o)->ObjParams().ObjectType, oTContourDrawers);
    }
  EXPECT_EQ(shown, 1);
  for (bool (TDrawingPanel::*need)() const : {&TDrawingPanel::NeedBentView, &TDrawingPanel::NeedButtsTable,
                                             &TDrawingPanel::NeedHolesCoordTable, &TDrawingPanel::NeedPlasticsTable,
                                             &TDrawingPanel::NeedCutsView})
    EXPECT_FALSE((d.*need)());
  EXPECT_FALSE(d.NeedFRGTable());
  // The contour lines are in view 1, the format's title block in the sheet view.
  const TOblOkn& doc = d.OblOkn();
  EXPECT_GT(doc.Items(1)->Items(1)->Count(), 0);
  EXPECT_GT(doc.Items(0)->Items(1)->Count(), 0) << "the title block of the sheet format";
  // The title block says the part's sizes.
  const TBoundRect2P g = d.GetObjectGabarits();
  EXPECT_NEAR(g.BottomLeft.x, 600, 1e-6);
  EXPECT_NEAR(g.BottomLeft.y, 400, 1e-6);
  EXPECT_NEAR(g.TopRight.x, 600, 1e-6);
  EXPECT_NEAR(g.TopRight.y, 400, 1e-6);
}

TEST_F(DrawingPanelTest, HolesOnBothFacesGiveTwoViewsBesideOrBelow)
{
  // Tried lists the axis of each layout candidate in the order of trial: sAxisX puts the second
  // view beside the main one, sAxisY below it.
  struct TCase {
    TSecondViewPosition Where;
    TRotatePanel Rotate;
    std::vector<TSortAxis> Tried;
  };
  // An automatic position tries both axes, and an automatic turn repeats the whole set for the
  // turned panel. With both automatic that makes 2 x 2 = 4 candidates, with only the turn
  // automatic X twice.
  const TCase cases[] = {
      {svpRight, rpModel, {sAxisX}},
      {svpBottom, rpModel, {sAxisY}},
      {svpAuto, rpModel, {sAxisX, sAxisY}},
      {svpRight, rpAuto, {sAxisX, sAxisX}},
      {svpAuto, rpAuto, {sAxisX, sAxisY, sAxisX, sAxisY}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.Where) * 10 + int(c.Rotate));
    Adv().SecondViewPosition = c.Where;
    Adv().RotatePanel = c.Rotate;
    TDrawingPanel& d = TwoFaced(600, 400);
    ASSERT_EQ(d.DrawContourCount(), 2);
    d.DrawAction();
    std::vector<TSortAxis> tried;
    for (const TContoursAlingItem& k : d.Candidates()) {
      tried.push_back(k.Mirror);
      if (c.Rotate != rpAuto) {
        EXPECT_NEAR(k.Angle, 0, 1e-12) << "the panel keeps its orientation";
      }
    }
    EXPECT_EQ(tried, c.Tried);
    // The choice is an index into Candidates(), so it must not be negative before the cast to
    // size_t below.
    ASSERT_GE(d.ChosenCandidate(), 0);
    const TSortAxis kept = d.Candidates()[size_t(d.ChosenCandidate())].Mirror;
    TContourDrawers& views = d.ContourDrawers();
    ASSERT_NE(views.LeftDrawer(), nullptr);
    EXPECT_NE(views.LeftDrawer(), &d.OrigContourDrawer());
    // Just one of the two places is filled, the one that belongs to the axis of the chosen
    // candidate.
    EXPECT_EQ(views.RightDrawer() != nullptr, kept == sAxisX);
    EXPECT_EQ(views.BottomDrawer() != nullptr, kept == sAxisY);
    const TBoundRect2P main = Extents(*views.LeftDrawer());
    if (TContourDrawer* right = views.RightDrawer()) {
      const TBoundRect2P r = Extents(*right);
      EXPECT_GT(r.BottomLeft.x, main.TopRight.x) << "beside the main view";
    }
    if (TContourDrawer* bottom = views.BottomDrawer()) {
      const TBoundRect2P b = Extents(*bottom);
      EXPECT_LT(b.TopRight.y, main.BottomLeft.y) << "below the main view";
    }
    // The main view shows the front face's holes, the second one the back face's.
    EXPECT_EQ(views.LeftDrawer()->FAllHoles.Count(), 2);
    // Whichever place is filled holds the second view, so the hole count can be checked the same
    // way for both layouts.
    TContourDrawer* second = views.RightDrawer() ? views.RightDrawer() : views.BottomDrawer();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->FAllHoles.Count(), 1);
  }
}

TEST_F(DrawingPanelTest, OnlyTheAutomaticTurnTurnsThePanel)
{
  // A tall panel on an upright sheet: the choice of the sheet's proportion prefers the
  // panel lying.
  for (TRotatePanel r : {rpAuto, rpModel, rpLengthAxisY, rpTextureAxisX}) {
    SCOPED_TRACE(int(r));
    Adv().RotatePanel = r;
    TDrawingPanel& d = NewDrawing(NewObj(NewPanel(300, 900)));
    TBoundRect2P before;
    // The contour is measured before DrawAction, because drawing may turn it in place and the
    // original size could not be read afterwards.
    d.OrigContourDrawer().ContourGabarits(before);
    d.DrawAction();
    TBoundRect2P after;
    d.OrigContourDrawer().ContourGabarits(after);
    if (r == rpAuto) {
      // With no second view there is one candidate per orientation: first the panel as it stands,
      // then turned.
      ASSERT_EQ(d.Candidates().size(), 2u);
      EXPECT_NEAR(d.Candidates()[0].Angle, 0, 1e-12);
      EXPECT_NE(d.Candidates()[1].Angle, 0);
      // Each candidate is laid out at its own scale.
      EXPECT_GT(d.Candidates()[0].NewMstb, 0);
      EXPECT_GT(d.Candidates()[1].NewMstb, 0);
      EXPECT_EQ(d.ChosenCandidate(), 1);
      // The 300 by 900 panel now lies, so its width is the former height of 900.
      EXPECT_NEAR(after.Width(), before.Height(), 1e-6);
    } else {
      // The other three settings give one candidate at angle 0, and the panel stays 300 wide and
      // 900 high.
      ASSERT_EQ(d.Candidates().size(), 1u);
      EXPECT_NEAR(d.Candidates()[0].Angle, 0, 1e-12);
      EXPECT_NEAR(after.Width(), before.Width(), 1e-6);
      EXPECT_NEAR(after.Height(), before.Height(), 1e-6);
    }
  }
}

TEST_F(DrawingPanelTest, ATwoSheetDrawingHasAWindowPerSheetAndItsFileIsTheFirstSheet)
{
  Adv().ButtsDrawType = bdShort;
  // Sends the band table to the next sheet, which is what brings the second sheet into being here.
  Drawing().ElemsPage.ButtsNextList = true;
  TDrawingPanel& d = NewDrawing(NewObj(Banded(600, 400)));
  d.DrawAction();
  ASSERT_TRUE(d.SecondPageExist());
  ASSERT_NE(d.ChildOblOkn(), nullptr);
  EXPECT_EQ(d.ChildOblOkn()->Items(1)->MstbW, 1) << "sheet 2 is drawn full size";
  // Both counts are taken before the windows are made. Comparing them afterwards shows that the
  // windows receive the full contents and that the drawing does not lose its own.
  const int sheet1 = ElementCount(d.OblOkn());
  const int sheet2 = ElementCount(*d.ChildOblOkn());
  EXPECT_GT(sheet2, 0);
  d.CreateWindow("Полка 3");
  ASSERT_EQ(Windows->Windows.size(), 2u);
  EXPECT_EQ(Windows->Windows[0]->Caption, "Полка 3 Лист1");
  EXPECT_EQ(Windows->Windows[1]->Caption, "Полка 3 Лист2");
  EXPECT_EQ(ElementCount(*Windows->Windows[0]->Doc), sheet1);
  EXPECT_EQ(ElementCount(*Windows->Windows[1]->Doc), sheet2);
  // The drawing's own document is sheet 1 again.
  EXPECT_EQ(ElementCount(d.OblOkn()), sheet1);

  const std::string file = (Dir / "sheet.ldw").string();
  d.SaveToFile(file);
  TOblOkn back("", 1.0);
  ASSERT_TRUE(TRWFiles::ReadLDWFromFile(Ctx(), file, back));
  EXPECT_EQ(Digest(back), Digest(d.OblOkn()));
  // Sheet 2 has another digest, so the match above really identifies the first sheet.
  EXPECT_NE(Digest(back), Digest(*d.ChildOblOkn()));
  back.AllClear();
}

TEST_F(DrawingPanelTest, ATwoSheetDrawingGoesIntoTheLibraryAsTwoDocuments)
{
  Adv().ButtsDrawType = bdShort;
  Drawing().ElemsPage.ButtsNextList = true;
  TDrawingPanel& d = NewDrawing(NewObj(Banded(600, 400)));
  d.DrawAction();
  ASSERT_TRUE(d.SecondPageExist());
  TLibManager manager;
  std::shared_ptr<ILibrary> lib = manager.CreateLibrary((Dir / "set.bln").string());
  ASSERT_TRUE(lib);
  d.SaveToLibrary(*lib, "Полка 3");
  std::vector<TLibEntry> files;
  lib->GetFiles("", files);
  ASSERT_EQ(files.size(), 2u);
  // Each library entry is the sheet's caption with ".ldw" added, paired here with the document it
  // must contain.
  const std::pair<const char*, const TOblOkn*> sheets[] = {{"Полка 3 Лист1.ldw", &d.OblOkn()},
                                                           {"Полка 3 Лист2.ldw", d.ChildOblOkn()}};
  for (const auto& [name, sheet] : sheets) {
    SCOPED_TRACE(name);
    auto stream = lib->GetFileStream(name, 0);
    ASSERT_TRUE(stream);
    TOblOkn back("", 1.0);
    ASSERT_TRUE(TRWFiles::ReadLDWFromStream(Ctx(), *stream, back));
    EXPECT_EQ(Digest(back), Digest(*sheet));
    back.AllClear();
  }
}

TEST_F(DrawingPanelTest, AOneSheetDrawingHasOneWindowOfItsName)
{
  // The same banded panel as before, but with the butts left at bdFull and nothing sent to the
  // next sheet, so the window takes the plain name without a sheet number.
  TDrawingPanel& d = NewDrawing(NewObj(Banded(600, 400)));
  d.DrawAction();
  ASSERT_FALSE(d.SecondPageExist());
  d.CreateWindow("Полка 3");
  ASSERT_EQ(Windows->Windows.size(), 1u);
  EXPECT_EQ(Windows->Windows[0]->Caption, "Полка 3");
}

TEST_F(DrawingPanelTest, WhatGoesToTheNextSheetLeavesTheFirst)
{
  Adv().ButtsDrawType = bdShort;
  for (bool next : {false, true}) {
    SCOPED_TRACE(next);
    Drawing().ElemsPage.ButtsNextList = next;
    TDrawingPanel& d = NewDrawing(NewObj(Banded(600, 400)));
    d.DrawAction();
    EXPECT_EQ(d.SecondPageExist(), next);
    // Both page layouts contain an item for the table in either case; only its Visible flag
    // decides on which sheet it appears.
    const TAlignObject* first = d.AlignModelPage1().FindItem(oTTableButtsListDrawer);
    const TAlignObject* second = d.AlignModelPage2().FindItem(oTTableButtsListDrawer);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Visible, !next);
    EXPECT_EQ(second->Visible, next);
  }
}

TEST_F(DrawingPanelTest, TheBlankContourGetsALayerOfItsOwn)
{
  for (TContourBlankType blank : {cbtDraw, cbtDraw2Layer}) {
    SCOPED_TRACE(int(blank));
    Adv().ContourBlankType = blank;
    TDrawingPanel& d = NewDrawing(NewObj(NewPanel(600, 400)));
    d.DrawAction();
    const TOblWid& view = *d.OblOkn().Items(1);
    TOblBufer* layer = view.FindLayerObj("Контур заготовки");
    // Only the current layer is summed up, so lines moved to the blank's own layer drop out of
    // this digest.
    TDigest current;
    AddToDigest(*d.OblOkn().TekBufer(), "", current);
    if (blank == cbtDraw) {
      EXPECT_EQ(layer, nullptr);
      // With cbtDraw the four sides of the blank stay on the current layer, inside a block with
      // that caption.
      EXPECT_EQ(current["Контур заготовки"], 4);
      continue;
    }
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(layer, d.OblOkn().TekBufer());
    EXPECT_EQ(layer->Count(), 4) << "the blank's lines, out of their block";
    // count() only asks for the key, whereas [] would insert an entry with 0.
    EXPECT_EQ(current.count("Контур заготовки"), 0u);
    EXPECT_EQ(current["Контур детали"], 4);
  }
}

// Whole drawings of four kinds of panel, summed up per block: a change of any drawer
// that changes what a drawing holds shows here.
TEST_F(DrawingPanelTest, DigestsOfFourPanels)
{
  // All three options are on for every panel, so the digests differ by what each panel has: a
  // plain one gets no second view, cut view or bent view from them.
  Adv().SecondViewDraw = svdHolesFrontAndBack;
  Adv().CutsViewDraw = true;
  Adv().PanelBentAddTopView = true;
  std::map<std::string, std::string> digests;

  // The lambda returns a reference to the drawing's document. It stays valid after the lambda ends
  // because the fixture's Drawings list keeps the drawing until TearDown.
  digests["plain"] = Text(Digest([&]() -> TOblOkn& {
    TDrawingPanel& d = NewDrawing(NewObj(NewPanel(600, 400)));
    d.DrawAction();
    return d.OblOkn();
  }()));

  digests["drilled"] = Text(Digest([&]() -> TOblOkn& {
    TDrawingPanel& d = TwoFaced(600, 400);
    d.DrawAction();
    return d.OblOkn();
  }()));

  digests["grooved"] = Text(Digest([&]() -> TOblOkn& {
    TFurnPanel& p = NewPanel(600, 400);
    TFurnCut* c = p.Cuts().Add();
    c->Name = "Паз";
    // The groove runs across the full width of 600 at y = 100.
    c->Trajectory().AddLine(T2DPoint{0, 100}, T2DPoint{600, 100});
    // The section is 4 wide and reaches from z = 8 to 1 above the front face, so the groove is
    // open at that face.
    c->Contour().AddRectangle(T2DPoint{-2, 8}, T2DPoint{2, p.HighZ() + 1});
    p.Build();
    TDrawingPanel& d = NewDrawing(NewObj(p));
    d.DrawAction();
    return d.OblOkn();
  }()));

  digests["bent"] = Text(Digest([&]() -> TOblOkn& {
    TFurnPanel& p = NewPanel(1000, 400);
    T2DElemList line;
    // Both ends, (300, 0) and (0, 300), lie at 300 from the centre (0, 0), so the radius is 300.
    line.AddArc(T2DPoint(300, 0), T2DPoint(0, 300), T2DPoint(0, 0), true);
    p.SetBentContour(&line);
    p.SetBent(true);
    p.Build();
    TDrawingPanel& d = NewDrawing(NewObj(p));
    d.DrawAction();
    return d.OblOkn();
  }()));

  // The numbers follow from the geometry: a rectangular outline gives 4 lines, and the drilled
  // panel with its two views gives 8. Its three holes give 9 elements together. A deliberate
  // change in a drawer needs these texts updated.
  const std::map<std::string, std::string> expected = {
      {"plain", "-=2;Контур детали=4;Контур заготовки=4;"},
      {"drilled", "-=18;Контур детали=8;Контур заготовки=8;Отверстие D=8x12 (Шкант 8x30)=9;"
                  "Таблица координат отверстий=77;"},
      {"grooved", "-=3;Контур детали=4;Контур заготовки=4;Сечение паза=9;Траектория паза \"Паз\"=6;"},
      {"bent", "-=2;Вид гнутой панели=6;Контур детали=4;Контур заготовки=4;"},
  };
  // The loop goes over the expected names, so a panel missing from digests yields an empty text
  // and fails under its name. EXPECT lets the remaining panels be checked after a mismatch.
  for (const auto& [name, digest] : expected)
    EXPECT_EQ(digests[name], digest) << name;
}
