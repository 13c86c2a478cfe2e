/*
 * Converts a sheet document of panels and fastener records into a 3D model and checks where each
 * fastener lands, how it is turned and which holes it keeps. Tests put records on panels through
 * AddRecord, Joined and WithHole, and these must be complete before the conversion reads the
 * document. Afterwards the fasteners are picked out of the model by name or by class. A test that
 * converts the document more than once takes a new designer and a new importer for each further
 * pass, so that neither the model nor the cached fastener models carry over.
 */
#include "fastenerlib/tests/SheetTestSupport.h"
#include "furniture/FurnPanel.h"
#include "persistence/XBSNode.h"

#include <cmath>

namespace {

// Two panels meeting at a right angle: A stands in the XY plane (z 0..16), B lies on
// top of it (y 300..316) and reaches back from z 16 to 216.
class SheetFastenerTest : public SheetTest {
protected:
  SheetFastenerTest()
      : A(AddPanel(Panel(3, 400, 300, 16, {0, 0, 0}))), B(AddPanel(Panel(2, 400, 200, 16, {0, 300, 216})))
  {
  }

  // Front picks the face the hole starts from. The record is changed in place and returned.
  static TKrepeg& WithHole(TKrepeg& K, const Pnt& At, double D = 5, double Depth = 12, bool Front = true)
  {
    K.MasOtw.AddO(At, D, Depth, false, false, Front, "Отв", 0, 0);
    return K;
  }
  // A record of A joined with B, and its partner on B.
  std::pair<TKrepeg*, TKrepeg*> Joined(int Fnom, int Tipkr, const std::string& Txt, bool OwnFront,
                                       bool PartnerFront, TBlockM* Second = nullptr)
  {
    TBlockM& b = Second ? *Second : B;
    // Both records carry the same Fnom and each lists the other's panel, which makes them one
    // joint. The own record has 1 where the partner has 0, and only the own one gets a point in
    // tp2.
    TKrepeg& own = AddRecord(A, Fnom, Tipkr, 1, Txt, {&b});
    own.tp2 = {100, 290};
    own.Speredi = OwnFront;
    TKrepeg& partner = AddRecord(b, Fnom, Tipkr, 0, Txt, {&A});
    partner.Speredi = PartnerFront;
    return {&own, &partner};
  }
  // Compares the whole name, so fasteners that a test wants to tell apart need different names.
  std::vector<TFastener*> Named(const std::string& Name) const
  {
    std::vector<TFastener*> r;
    for (TFastener* f : All<TFastener>())
      if (f->Name() == Name)
        r.push_back(f);
    return r;
  }

  // References into the document: adding further panels must not move these two, as several tests
  // do so and go on using A and B.
  TBlockM& A;
  TBlockM& B;
};

void ExpectNear(const TVector3d& Got, const TVector3d& Want, const std::string& What)
{
  EXPECT_NEAR(Want.x, Got.x, 1e-6) << What;
  EXPECT_NEAR(Want.y, Got.y, 1e-6) << What;
  EXPECT_NEAR(Want.z, Got.z, 1e-6) << What;
}

// The absolute value lets the opposite direction pass too, for axes whose sign does not matter.
void ExpectParallel(const TVector3d& Got, const TVector3d& Want, const std::string& What)
{
  EXPECT_NEAR(1, std::abs(Got.NormalizeVec() * Want.NormalizeVec()), 1e-6) << What;
}

TVector3d GlobalPos(TFastener& F) { return F.ObjectToGlobal({0, 0, 0}); }

} // namespace

TEST_F(SheetFastenerTest, AnLAngleSitsOnTheLineWhereTheFacesMeet)
{
  auto [own, partner] = Joined(1, 1, "Уголок", true, false);
  own->MasCount = 12;
  own->MasParamKr = {10, 5, 12, 20, 5, 12, 0, 0, 0, 0, 0, 0};
  auto [c1, c2] = Joined(2, 7, "Эксцентрик", true, false);
  WithHole(*c1, {100, 290});
  ASSERT_TRUE(Convert());
  const auto angles = Named("Уголок");
  ASSERT_EQ(1, angles.size());
  TFastener& f = *angles[0];
  EXPECT_EQ(pftLCorner, f.ParamType());
  // The front of A at z 16 and the underside of B at y 300 meet in a line along x. The record's
  // point (100, 290) keeps its x and moves up by 10 to that line.
  ExpectNear(GlobalPos(f), {100, 300, 16}, "angle position");
  ExpectNear(f.NObjectToGlobal(ZAxis), {0, -1, 0}, "angle Z along the second face's normal");
  ExpectParallel(f.NObjectToGlobal(YAxis), XAxis, "angle Y along the line");
  EXPECT_GT(f.Holes().Count(), 0);

  const auto connectors = Named("Эксцентрик");
  ASSERT_EQ(1, connectors.size());
  TFastener& c = *connectors[0];
  EXPECT_EQ(pftMiniFix, c.ParamType());
  EXPECT_EQ(fdmFaceFace, c.DatumMode());
  ExpectNear(GlobalPos(c), {100, 300, 16}, "connector position");
  ExpectNear(c.NObjectToGlobal(ZAxis), {0, 0, 1}, "connector Z along the first face's normal");
  // The hole does not follow the fastener to the line. It stays at (100, 290, 16), so its position
  // inside the fastener has to make up for the shift of 10.
  ASSERT_EQ(1, c.Holes().Count());
  // The hole of the front face drills from z 16 into A.
  ExpectNear(c.ObjectToGlobal(c.Holes()[0]->Position()), {100, 290, 16}, "connector hole");
  ExpectNear(c.NObjectToGlobal(c.Holes()[0]->Direction()), {0, 0, -1}, "connector hole direction");
  EXPECT_DOUBLE_EQ(16, c.ParamOffset());
}

TEST_F(SheetFastenerTest, WithoutMeetingFacesTheLAngleIsDroppedTheConnectorStaysUnplaced)
{
  // Lies at z 100 to 116, parallel to A, so the faces have no common line on which a fastener
  // could be placed.
  TBlockM& parallel = AddPanel(Panel(3, 400, 300, 16, {0, 0, 100}));
  auto [own, partner] = Joined(1, 1, "Уголок", true, false, &parallel);
  own->MasCount = 12;
  own->MasParamKr = {10, 5, 12, 20, 5, 12, 0, 0, 0, 0, 0, 0};
  auto [c1, c2] = Joined(2, 7, "Эксцентрик", true, false, &parallel);
  WithHole(*c1, {100, 290});
  ASSERT_TRUE(Convert());
  EXPECT_TRUE(Named("Уголок").empty());
  const auto connectors = Named("Эксцентрик");
  ASSERT_EQ(1, connectors.size());
  // The hole given to c1 is not carried over when the connector has no place.
  EXPECT_EQ(0, connectors[0]->Holes().Count());
  EXPECT_TRUE(connectors[0]->HasDefaultTransform());
}

TEST_F(SheetFastenerTest, TwoEqualScrewsShareOneCachedModel)
{
  // A copy of the pair A and B moved by 500 along z, for the second screw.
  TBlockM& a2 = AddPanel(Panel(3, 400, 300, 16, {0, 0, 500}));
  TBlockM& b2 = AddPanel(Panel(2, 400, 200, 16, {0, 300, 716}));
  const auto screw = [&](TBlockM& P, TBlockM& Q, int Fnom, double Length) {
    TKrepeg& own = AddRecord(P, Fnom, 2, 1, "Шуруп", {&Q});
    own.tp2 = {100, 290};
    own.MasCount = 4;
    own.MasParamKr = {7, Length, 5, 0};
    WithHole(own, {100, 290}, 4, 10);
    AddRecord(Q, Fnom, 2, 0, "Шуруп", {&P});
  };
  screw(A, B, 1, 50);
  // Differs from the first length by 0.0004 and still finds the same cached model, so cached
  // values are compared with a tolerance and not bit by bit.
  screw(a2, b2, 2, 50.0004);
  ASSERT_TRUE(Convert());
  EXPECT_EQ(1, Importer.FastCache().Count());
  const auto screws = Named("Шуруп");
  ASSERT_EQ(2, screws.size());
  for (TFastener* f : screws) {
    EXPECT_EQ(pftScrew, f->ParamType());
    EXPECT_EQ(fdmFaceButt, f->DatumMode());
    // X along the face direction: into A from its front face.
    ExpectNear(f->NObjectToGlobal(XAxis), {0, 0, -1}, "screw X");
    // Its holes are made again from the records: the one of the own record only.
    EXPECT_EQ(1, f->Holes().Count());
    EXPECT_DOUBLE_EQ(16, f->ParamOffset());
  }
  // The absolute value leaves open which of the two screws comes first in the model.
  EXPECT_NEAR(500, std::abs(GlobalPos(*screws[0]).z - GlobalPos(*screws[1]).z), 1e-6);

  // A screw of other values is a model of its own.
  TDesigner3D ds{nullptr};
  TKrepeg& other = AddRecord(A, 3, 2, 1, "Шуруп", {&B});
  other.MasCount = 4;
  // The length 60 is far outside the tolerance. The document now holds three screws, and the new
  // importer ends up with two models: one for the equal pair and one for this screw.
  other.MasParamKr = {7, 60, 5, 0};
  AddRecord(B, 3, 2, 0, "Шуруп", {&A});
  TLDWImporter importer;
  ASSERT_TRUE(importer.Convert(Doc, *ds.Model()));
  EXPECT_EQ(2, importer.FastCache().Count());
}

TEST_F(SheetFastenerTest, ADowelPointsByItsSide)
{
  for (bool front : {true, false}) {
    TDesigner3D ds{nullptr};
    // Removes the records of the previous pass; otherwise the second conversion would find two
    // dowels.
    A.OblKrepPanel.AllClear();
    B.OblKrepPanel.AllClear();
    auto [own, partner] = Joined(1, 4, "Шкант", front, false);
    // The hole goes on the face opposite to the record's side, hence the negation.
    WithHole(*own, {100, 290}, 8, 12, !front);
    TLDWImporter importer;
    ASSERT_TRUE(importer.Convert(Doc, *ds.Model()));
    TFastener* f = nullptr;
    // The cast relies on the class filter passed as the second argument. If several fasteners were
    // visited, f would hold the last one.
    ds.Model()->DoAction([&](TObject3D* O) { f = static_cast<TFastener*>(O); }, &TFastener::ClassInfo);
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(pftPin, f->ParamType());
    EXPECT_EQ(fdmFaceButt, f->DatumMode());
    // With Speredi true the dowel starts at the back, z 0, and points to +z; with false it starts
    // at z 16 and points to -z. Either way it goes into the panel.
    ExpectNear(f->NObjectToGlobal(XAxis), {0, 0, front ? 1.0 : -1.0}, front ? "front" : "back");
    ExpectNear(GlobalPos(*f), {100, 290, front ? 0.0 : 16.0}, "dowel position");
    EXPECT_EQ(1, f->Holes().Count());
  }
}

TEST_F(SheetFastenerTest, AShelfSupportIsShiftedByItsSecondValue)
{
  TKrepeg& k = AddRecord(A, 1, 3, 1, "Полкодержатель");
  k.tp2 = {100, 100};
  k.MasCount = 3;
  k.MasParamKr = {5, 12, 30};
  WithHole(k, {100, 100});
  ASSERT_TRUE(Convert());
  const auto supports = Named("Полкодержатель");
  ASSERT_EQ(1, supports.size());
  TFastener& f = *supports[0];
  EXPECT_EQ(pftShelfPin, f.ParamType());
  // The second value, 12, is added to the y of the record's point: 100 + 12 = 112. The support
  // sits on the front face, z 16.
  ExpectNear(GlobalPos(f), {100, 112, 16}, "shifted up by 12");
  ExpectNear(f.NObjectToGlobal(ZAxis), {0, -1, 0}, "support Z");
  ExpectNear(f.NObjectToGlobal(YAxis), {1, 0, 0}, "support Y");
  ASSERT_EQ(1, f.Holes().Count());
}

TEST_F(SheetFastenerTest, HoleNamesDecideWhetherTheyCountInTheEstimate)
{
  struct TCase {
    const char* Name;
    int TipIz, Tipkr;
    bool ForEstimate;
  };
  // The short forms with "Отв." are left out of the estimate, with or without a space after the
  // dot. The full word counts, except in the last row, where TipIz is 0 and Tipkr is 3.
  const TCase cases[] = {{"Отв.г 5", 1, 8, false}, {"Отв. г 8", 1, 9, false}, {"Отв.с 5", 2, 9, false},
                         {"Отв.т 10", 1, 8, false}, {"Отверстие 5", 1, 8, true}, {"Отверстие 8", 2, 9, true},
                         {"Отверстие 5", 0, 3, false}};
  int n = 0;
  for (const TCase& c : cases) {
    ++n;
    // The number makes each name unique for Named and stands at the end, so the beginning that
    // decides about the estimate is untouched.
    TKrepeg& k = AddRecord(A, n, c.Tipkr, c.TipIz, c.Name + std::string(" #") + std::to_string(n));
    // From x 70 to 190 in steps of 20, so that no two records share a place.
    k.tp2 = {50.0 + 20 * n, 100};
    WithHole(k, k.tp2);
  }
  ASSERT_TRUE(Convert());
  // The numbering has to start again so that the names are rebuilt exactly as they were given.
  n = 0;
  for (const TCase& c : cases) {
    const std::string name = c.Name + std::string(" #") + std::to_string(++n);
    const auto holes = Named(name);
    ASSERT_EQ(1, holes.size()) << name;
    EXPECT_EQ(c.ForEstimate, holes[0]->ForEstimate()) << name;
    EXPECT_EQ(1, holes[0]->Holes().Count()) << name;
  }
}

TEST_F(SheetFastenerTest, HolesBelowTheToleranceAreDropped)
{
  TKrepeg& k = AddRecord(A, 1, 8, 1, "Отверстие");
  k.tp2 = {100, 100};
  // One value below the tolerance is enough to drop a hole: here the diameter, on the next line
  // the depth.
  WithHole(k, {100, 100}, 0.0005, 10);
  WithHole(k, {120, 100}, 5, 0.0005);
  WithHole(k, {140, 100}, 5, 10);
  ASSERT_TRUE(Convert());
  const auto holes = Named("Отверстие");
  ASSERT_EQ(1, holes.size());
  ASSERT_EQ(1, holes[0]->Holes().Count());
  // The position shows that the third hole is the one kept. The fastener itself remains although
  // two of its three holes are gone.
  ExpectNear(holes[0]->ObjectToGlobal(holes[0]->Holes()[0]->Position()), {140, 100, 16}, "kept hole");
}

TEST_F(SheetFastenerTest, AHingeOffsetStartsAtMinusOneHundred)
{
  // The hinge's plane across the face stands at x = At; the panel reaches back to x 0.
  for (auto [at, want] : {std::pair{100.0, 100.0}, std::pair{-500.0, -100.0}}) {
    TDesigner3D ds{nullptr};
    // Each pass places a single hinge, so the one from the previous pass has to go.
    A.OblKrepPanel.AllClear();
    TKrepeg& k = AddRecord(A, 1, 10, 1, "Петля");
    k.tp2 = {at, 150};
    k.ugol = 0;
    WithHole(k, {at + 20, 150}, 35, 12);
    TLDWImporter importer;
    ASSERT_TRUE(importer.Convert(Doc, *ds.Model()));
    TFastener* f = nullptr;
    ds.Model()->DoAction([&](TObject3D* O) { f = static_cast<TFastener*>(O); }, &TFastener::ClassInfo);
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(pftHinge, f->ParamType());
    ASSERT_NE(nullptr, f->AdvParamData());
    TXBSNode* n = f->AdvParamData()->FindNode("HingeOffset");
    ASSERT_NE(nullptr, n);
    // At x 100 the distance to the panel's edge at x 0 is 100 and is stored as it is. At -500 it
    // would be -500, and the limit turns it into -100.
    EXPECT_NEAR(want, n->Value().AsFloat(), 1e-9) << at;
    // The angle ugol is 0, which points along x.
    ExpectNear(f->NObjectToGlobal(ZAxis), {1, 0, 0}, "hinge Z along the angle");
  }
}

TEST_F(SheetFastenerTest, ADoubleConnectorTakesTheHolePatternsNearIt)
{
  auto [own, partner] = Joined(1, 13, "Стяжка", false, true);
  WithHole(*own, {100, 290}, 8, 12, false);
  // The partner's hole on B at its contour point (100, 200): global (100, 300, 16).
  WithHole(*partner, {316, 200}, 8, 30, true);
  TKrepeg& nearPattern = AddRecord(A, 7, 13, 0, "Шаблон");
  // About 11 from the connector's place at (100, 295), while the other pattern below is about 100
  // away.
  nearPattern.tp2 = {110, 300};
  WithHole(nearPattern, {110, 280}, 5, 10);
  TKrepeg& farPattern = AddRecord(A, 8, 13, 0, "Шаблон");
  farPattern.tp2 = {200, 290};
  WithHole(farPattern, {200, 280}, 5, 10);
  ASSERT_TRUE(Convert());
  const auto connectors = Named("Стяжка");
  ASSERT_EQ(1, connectors.size());
  TFastener& f = *connectors[0];
  EXPECT_EQ(pftDblMiniFix, f.ParamType());
  EXPECT_EQ(fdmFaceEdge, f.DatumMode());
  // Halfway between the own hole on the back of A, (100, 290, 0), and the partner's hole at (100,
  // 300, 16).
  ExpectNear(GlobalPos(f), {100, 295, 8}, "between the two holes");
  ExpectNear(f.NObjectToGlobal(YAxis), {0, 0, -1}, "Y along the first panel's back");
  // The own hole, the partner's and the one of the near pattern; the far pattern adds nothing.
  EXPECT_EQ(3, f.Holes().Count());
  EXPECT_DOUBLE_EQ(16, f.ParamOffset());
}

TEST_F(SheetFastenerTest, FastenersOfPanelsNotConvertedAreSkipped)
{
  // B hidden: it is not converted, so the fastener joining it is left out.
  B.TmpNotWidim = true;
  auto [own, partner] = Joined(1, 4, "Шкант", true, false);
  WithHole(*own, {100, 290}, 8, 12);
  // The conversion still succeeds: a hidden partner costs only the fastener, although its own
  // record is on a visible panel.
  ASSERT_TRUE(Convert());
  EXPECT_TRUE(Named("Шкант").empty());
}

TEST_F(SheetFastenerTest, AScrewWithoutAModelKeepsTheHolesOfItsRecords)
{
  auto [own, partner] = Joined(1, 2, "Шуруп", true, false);
  own->MasCount = 4;
  own->MasParamKr = {0, 50, 5, 0}; // no diameter: the legacy import builds nothing
  WithHole(*own, {100, 290}, 4, 10);
  WithHole(*partner, {100, 8}, 3, 20, false);
  ASSERT_TRUE(Convert());
  // No model was built, so nothing was put into the cache either.
  EXPECT_EQ(0, Importer.FastCache().Count());
  const auto screws = Named("Шуруп");
  ASSERT_EQ(1, screws.size());
  // One hole from each record of the pair. The fastener is made even without a model, and the
  // partner's hole counts as well as the own one.
  EXPECT_EQ(2, screws[0]->Holes().Count());
}
