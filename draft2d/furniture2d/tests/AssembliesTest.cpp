/*
 * Exercises assemblies and furniture items built in memory. Made puts an assembly into FLayer
 * while the model's write target points at FOther, so a method that draws into the wrong list, or
 * leaves the target changed, shows up in the counts of the two lists. The tests go on from a fresh
 * assembly to positions, window selection, mirroring, copying and renumbering, with expected sizes
 * and coordinates worked out from the values passed in.
 */
#include "draft2d/elements/Primitives.h"
#include "draft2d/furniture2d/Assemblies.h"
#include "draft2d/furniture2d/tests/PanelTestSupport.h"
#include "draft2d/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

class Assemblies : public TModelTest {
protected:
  Assemblies() { FModel.OblWrite = &FOther; }

  // The handle from NewSborkaM keeps OblWrite on the new assembly's list while it lives; once it
  // goes at the end of this method, OblWrite is FOther again. The returned reference stays valid
  // because FLayer holds the assembly.
  TSborkaM& Made(const std::string& Name = "Тумба")
  {
    auto a = NewSborkaM(FLayer, Name, "K7", 5, 400, 600);
    EXPECT_EQ(a.Made().Structur.get(), FModel.OblWrite);
    return a.Made();
  }
  static void Line(TOblBufer& L, double x1, double y1, double x2, double y2)
  {
    AddLin(L, TLinSpec{.Seg = {{x1, y1}, {x2, y2}}});
  }

  TOblBufer FLayer{1};
  TOblBufer FOther{1};
};

TEST_F(Assemblies, NewAssembliesAndTheirParameters)
{
  FLayer.Color = 0x00FF00;
  TSborkaM& a = Made();
  EXPECT_EQ(&FOther, FModel.OblWrite);
  EXPECT_EQ(ElemAssembly, a.nom);
  EXPECT_EQ(1, a.vers);
  EXPECT_EQ(1, a.kolS);
  EXPECT_EQ(600.0, a.s);
  EXPECT_EQ(400.0, a.dl);
  EXPECT_EQ("Тумба", a.Structur->ImjS);
  EXPECT_EQ(TColor(0x00FF00), a.ColorEl.Color);
  EXPECT_TRUE(a.ColorEl.PoSloy);
  ASSERT_EQ(8, a.DopParamSborka.Count());
  EXPECT_EQ(-1, a.GetCountVidim());
  EXPECT_EQ(0.0, a.ExtraParam(4).value_or(-1));
  EXPECT_FALSE(IsSborkaBlock(&a));
}

TEST_F(Assemblies, AnEmptyPositionLeavesOneVisibleWhereAPanelLeavesNone)
{
  TSborkaM& a = Made();
  auto p = RectanglePanel(1, 10, 10, 16);
  // Blanks round the position are cut off. NomerPozicij is set by hand so that its reset to 0 by
  // the empty position can be seen.
  a.SetPozicij(" 3 ");
  a.NomerPozicij = 3;
  p->SetPozicij("3");
  EXPECT_EQ("3", a.GetPozicij());
  a.SetPozicij("");
  p->SetPozicij("");
  EXPECT_EQ(0, a.NomerPozicij);
  EXPECT_EQ(1, a.CountVidim);
  EXPECT_EQ(1, a.GetCountVidim());
  EXPECT_EQ(-1, p->CountVidim);
  a.SetPozicij("0");
  EXPECT_EQ("", a.GetPozicij());
  a.SetCountVidim(4);
  a.SbrosPozicij();
  EXPECT_EQ(-1, a.GetCountVidim());
}

TEST_F(Assemblies, WindowSelectionByParameterFour)
{
  TSborkaM& a = Made();
  // The window spans x from -5 to 20: it holds the first line whole and misses the second at 100
  // to 110, so the assembly is only partly inside.
  Line(*a.Structur, 0, 0, 10, 0);
  Line(*a.Structur, 100, 0, 110, 0);
  const Pnt p1{-5, -5}, p2{20, 5};
  struct TCase {
    double Mode;
    uint8_t Peres;
    bool Before;
    bool Want;
  };
  // For a partly covered assembly mode 0 gives false even after an earlier true, mode 1 selects
  // with either Peres, and mode 2 keeps the former state with Peres 1 but clears it with Peres 2.
  const TCase cases[] = {{0, 1, false, false}, {0, 2, true, false}, {1, 1, false, true}, {1, 2, false, true},
                         {2, 1, true, true},   {2, 1, false, false}, {2, 2, true, false}};
  for (const TCase& c : cases) {
    a.DopParamSborka.SetZna(4, c.Mode);
    bool us = c.Before;
    FContext.SelectWhole = false;
    a.Inokno(p1, p2, c.Peres, us);
    EXPECT_EQ(c.Want, us) << c.Mode << " " << int(c.Peres);
    EXPECT_FALSE(FContext.SelectWhole);
  }
  // The whole assembly inside counts with mode 0.
  a.DopParamSborka.SetZna(4, 0.0);
  bool us = false;
  a.Inokno({-5, -5}, {200, 5}, 1, us);
  EXPECT_TRUE(us);
  a.tipl = LineTypeHidden;
  a.Inokno({-5, -5}, {200, 5}, 1, us);
  EXPECT_FALSE(us);
}

TEST_F(Assemblies, MirroringLeavesOblWriteAndSkipsTurnedPanels)
{
  TSborkaM& a = Made();
  Line(*a.Structur, 0, 0, 10, 0);
  const LIN axis{{0, -1}, {0, 1}};
  a.Summet(true, axis, true);
  ASSERT_EQ(2, FLayer.Count());
  EXPECT_EQ(&FOther, FModel.OblWrite);
  auto& copy = dynamic_cast<TSborkaM&>(*FLayer.Items(1));
  ASSERT_EQ(1, copy.Structur->Count());
  EXPECT_EQ((Pnt{-10, 0}), copy.Structur->Items(0)->View().L.pl2);
  EXPECT_EQ("Тумба", copy.imj);
  // Elements made afterwards land where OblWrite pointed before.
  Line(*FModel.OblWrite, 1, 1, 2, 2);
  EXPECT_EQ(1, FOther.Count());
  EXPECT_EQ(1, copy.Structur->Count());

  // With false as the first argument one element lands in FOther, which then holds two together
  // with the line added above.
  a.Summet(false, axis, true);
  EXPECT_EQ(1, FOther.Count() - 1);
  EXPECT_EQ(&FOther, FModel.OblWrite);

  auto p = RectanglePanel(3, 10, 10, 16);
  // One panel turned by 30 degrees inside the assembly stops the whole copy, so FLayer keeps its
  // count.
  p->fiz = std::numbers::pi / 6;
  a.Structur->Add(std::move(p));
  const int before = FLayer.Count();
  a.Summet(true, axis, true);
  EXPECT_EQ(before, FLayer.Count());
}

TEST_F(Assemblies, FurnitureItemsCopyAllAndMoveOnlyThePanels)
{
  TMvrFurniture& f = AddMvrFurniture(12, 7, FLayer, 2, "kod", "Петля", 4);
  f.MasParam = {12, 7, 1, 2, 3};
  auto c = f.Copy();
  EXPECT_EQ(f.MasParam, dynamic_cast<TMvrFurniture&>(*c).MasParam);
  EXPECT_EQ("Петля", dynamic_cast<TMvrFurniture&>(*c).imjf);
  f.Affin(true, 0.5, 10, 10, 1, {0, 0}, true);
  ASSERT_EQ(2, FLayer.Count());
  auto& moved = dynamic_cast<TMvrFurniture&>(*FLayer.Items(1));
  EXPECT_EQ((std::vector<double>{12, 7}), moved.MasParam);
  EXPECT_EQ(2.0, moved.kolf);
  EXPECT_EQ(4, moved.tipfur);
  f.Affin(true, 0.5, 10, 10, 1, {0, 0}, false);
  EXPECT_EQ(2, FLayer.Count());
  f.LinRN(false, 1, 1);
  EXPECT_EQ(0, FOther.Count());
  f.LinRN(true, 1, 1);
  EXPECT_EQ(1, FOther.Count());
  bool us = false;
  f.Inokno({0, 0}, {1, 1}, 1, us);
  EXPECT_TRUE(us);
  TMemoryStream m;
  TMvrStreamWrapper w{&m};
  f.SaveToFile(w, 100);
  // The header's word and integer (6), the type word (2), two strings of 255 characters with a
  // length byte each, the amount (8), the count (4) and five values make 572 bytes.
  EXPECT_EQ(6 + 2 + 256 + 256 + 8 + 4 + 5 * 8, m.GetSize());
  m.SetPosition(0);
  EXPECT_EQ(22, w.ReadWord());
  EXPECT_EQ(8 * 5 + 18, w.ReadInteger());
}

TEST_F(Assemblies, RenumberingAPanelRenumbersTheItemsOfTheSelection)
{
  TOblBufer& sel = FModel.OblSelect;
  TMvrFurniture& a = AddMvrFurniture(12, 7, sel, 1, "", "", 1);
  TMvrFurniture& b = AddMvrFurniture(7, 9, sel, 1, "", "", 1);
  auto s = std::make_unique<TSborkaM>(TPColor{});
  // Moving the unique_ptr into the selection leaves the assembly at its address, so this reference
  // still holds afterwards.
  TMvrFurniture& inner = AddMvrFurniture(3, 12, *s->Structur, 1, "", "", 1);
  sel.Add(std::move(s));
  RenumberFurniturePanels(12, 40);
  EXPECT_EQ((std::vector<double>{40, 7}), a.MasParam);
  EXPECT_EQ((std::vector<double>{7, 9}), b.MasParam);
  EXPECT_EQ((std::vector<double>{3, 40}), inner.MasParam);
}

} // namespace
