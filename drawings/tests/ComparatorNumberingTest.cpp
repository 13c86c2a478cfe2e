// Position numbering by comparison: when two panels, profiles, turned and swept
// bodies, pyramids, assemblies and fittings count as one part, and the numbering of a
// model with its ceiling, its undo step and its buttons.
#include "drawings/numbering/ComparatorNumbering.h"
#include "drawings/tests/PositionTestScene.h"
#include "drawings/tests/TestScenes.h"

#include "furniture/Holes.h"
#include "geometry/Geometry2D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Pyramid.h"
#include "kernel3d/Trajectory.h"
#include "kernel3d/Trajectory2D.h"
#include "kernel3d/UndoOperations.h"

#include <cmath>

#include <numbers>

using namespace CompareNumbering;

namespace {

class ComparePositions : public PositionScene {
protected:
  ComparePositions() : Maker(&Drilling) {}
  bool Equal(TObject3D* A, TObject3D* B) { return Maker.IsEqualObjects(A, B); }
  TFurnPanel* Trapezoid(bool Mirrored) {
    TFurnPanel* P = Panel(600, 400);
    T2DElemList C;
    C.AddLine(0, 0, 600, 0);
    C.AddLine(600, 0, 500, 400);
    C.AddLine(500, 400, 100, 300);
    C.AddLine(100, 300, 0, 0);
    if (Mirrored)
      C.Transform(MakeScaleMatrix2D(-1, 1));
    P->SetContour(C);
    P->Build();
    return P;
  }
  static void Clad(TFurnPanel* P, const char* Front, const char* Back) {
    for (auto [Mat, Side] : {std::pair{Front, fpfFront}, std::pair{Back, fpfBack}}) {
      TFurnPlastic* F = P->Plastics().Add();
      F->Material = Mat;
      F->Thickness = 0.6;
      F->Side = Side;
    }
  }
  // A hole through the panel at (x, y), drilled from the top or the bottom face.
  void Hole(TFurnPanel* P, double X, double Y, bool FromTop) {
    TBodyDrillInfo* Info = Drilling.Bodies().FindBodyInfo(P);
    if (!Info)
      Info = Drilling.Bodies().Add(P);
    const double Z = FromTop ? P->HighZ() : P->LowZ();
    Info->Holes().Add(test_scenes::MakeDrilledHole(P, nullptr,
                                                   {.At = P->ObjectToGlobal(TVector3d(X, Y, Z)),
                                                    .Dir = P->NObjectToGlobal(TVector3d(0, 0, FromTop ? -1 : 1)),
                                                    .D = 5,
                                                    .Depth = P->HighZ() - P->LowZ(),
                                                    .Mode = hdmThrough}));
  }
  THoleDrilling Drilling;
  TFurnModelPositionMaker Maker;
};

TEST_F(ComparePositions, PanelTurnedInTheModelOrInItsPlane) {
  TFurnPanel* A = Panel(600, 400);
  TFurnPanel* Turned = Panel(600, 400);
  Turned->Rotate(TVector3d(0, 0, 1), std::numbers::pi / 2);
  TFurnPanel* TurnedContour = Panel(400, 600);
  EXPECT_TRUE(Equal(A, Turned));
  EXPECT_TRUE(Equal(A, TurnedContour));
  EXPECT_FALSE(Equal(A, Panel(600, 401)));
  EXPECT_FALSE(Equal(A, Panel(600, 400, {}, nullptr, "Glass")));

  struct Case {
    TFurnTextureOrientation Second;
    bool TurnedInPlane;
    bool Same;
  };
  const Case Cases[] = {{ftoHorizontal, false, true},
                        {ftoHorizontal, true, false},
                        {ftoVertical, true, true},
                        {ftoVertical, false, false},
                        {ftoNone, false, false}};
  A->SetTextureOrientation(ftoHorizontal);
  for (const Case& C : Cases) {
    TFurnPanel* B = C.TurnedInPlane ? Panel(400, 600) : Panel(600, 400);
    B->SetTextureOrientation(C.Second);
    EXPECT_EQ(Equal(A, B), C.Same) << C.Second << " " << C.TurnedInPlane;
    EXPECT_EQ(Equal(B, A), C.Same) << C.Second << " " << C.TurnedInPlane;
  }
  Maker.Options.FComparePanelTexture = false;
  TFurnPanel* B = Panel(400, 600);
  B->SetTextureOrientation(ftoHorizontal);
  EXPECT_TRUE(Equal(A, B));
}

TEST_F(ComparePositions, MirrorImageWithCladdingsSwapped) {
  TFurnPanel* A = Trapezoid(false);
  Clad(A, "Oak", "White");
  TFurnPanel* Swapped = Trapezoid(true);
  Clad(Swapped, "White", "Oak");
  TFurnPanel* SameFaces = Trapezoid(true);
  Clad(SameFaces, "Oak", "White");
  TFurnPanel* Differ = Trapezoid(false);
  Clad(Differ, "Oak", "Walnut");
  TFurnPanel* Plain = Trapezoid(false);
  Clad(Plain, "Oak", "White");
  EXPECT_TRUE(Equal(A, Swapped));
  EXPECT_TRUE(Equal(A, Plain));
  // The same claddings on a mirror image would lie on the wrong faces.
  EXPECT_FALSE(Equal(A, SameFaces));
  EXPECT_FALSE(Equal(A, Differ));
  // Equal claddings on both faces fit either way.
  TFurnPanel* Both = Trapezoid(false);
  Clad(Both, "Oak", "Oak");
  TFurnPanel* BothMirrored = Trapezoid(true);
  Clad(BothMirrored, "Oak", "Oak");
  EXPECT_TRUE(Equal(Both, BothMirrored));
  Maker.Options.FComparePanelPlastics = false;
  EXPECT_TRUE(Equal(A, SameFaces));
}

TEST_F(ComparePositions, ThroughHoleFromTheOtherFace) {
  TFurnPanel* A = Panel(600, 400);
  TFurnPanel* B = Panel(600, 400);
  TFurnPanel* Elsewhere = Panel(600, 400);
  B->SetPosition(TVector3d(0, 0, 700));
  Hole(A, 100, 150, true);
  Hole(B, 100, 150, false);
  Hole(Elsewhere, 120, 150, true);
  EXPECT_TRUE(Equal(A, B));
  EXPECT_FALSE(Equal(A, Elsewhere));
  Maker.Options.FCompareThroughHolesDir = true;
  EXPECT_FALSE(Equal(A, B));
  Maker.Options.FComparePanelHoles = false;
  EXPECT_TRUE(Equal(A, Elsewhere));
}

TEST_F(ComparePositions, EdgeBandsOnMatchingElements) {
  auto Banded = [&](int Elem, const char* Mat) {
    TFurnPanel* P = Panel(600, 400);
    TFurnButt* B = P->Butts().Add();
    B->ElemIndex = Elem;
    B->Material = Mat;
    B->Thickness = 2;
    return P;
  };
  TFurnPanel* A = Banded(0, "PVC");
  EXPECT_TRUE(Equal(A, Banded(0, "PVC")));
  EXPECT_FALSE(Equal(A, Banded(0, "ABS")));
  EXPECT_FALSE(Equal(A, Panel(600, 400)));
  // A long side banded matches the other long side (a half turn), not a short one.
  const int Opposite = A->Contour().Count() == 4 ? 2 : 0;
  EXPECT_TRUE(Equal(A, Banded(Opposite, "PVC")));
  EXPECT_FALSE(Equal(A, Banded(1, "PVC")));
}

// A shaped band (a groove of its own or a profile) is cut for one face: the mirror image
// of a panel carrying one is another part, though the plain mirror image of a panel is
// the same panel turned over. A symmetric outline gives the mirror image by a turn, so
// there it stays the same part.
TEST_F(ComparePositions, MirrorImageWithAShapedBandIsAnotherPart) {
  enum TShape { sTrapezoid, sRectangle, sIsosceles };
  enum TBand { bNone, bPlain, bGroove, bProfile };
  auto Make = [&](TShape Shape, TBand Band, bool Mirrored, int Elem) {
    TFurnPanel* P = Panel(600, 400);
    if (Shape != sRectangle) {
      T2DElemList C;
      const double top = Shape == sIsosceles ? 100 : 150;
      C.AddLine(0, 0, 600, 0);
      C.AddLine(600, 0, 600 - 100, 400);
      C.AddLine(600 - 100, 400, top, 400);
      C.AddLine(top, 400, 0, 0);
      P->SetContour(C);
    }
    if (Band != bNone) {
      TFurnButt* B = P->Butts().Add();
      B->ElemIndex = Elem;
      B->Material = "PVC";
      B->Thickness = 2;
      if (Band == bGroove) {
        // A rebate on one face only.
        B->Cut()->Contour().AddRectangle(0, 10, 6, 16);
      } else if (Band == bProfile) {
        auto* Profile = new T2DElemList;
        Profile->AddLine(0, 0, 0, 16);
        Profile->AddLine(0, 16, 3, 12);
        Profile->AddLine(3, 12, 3, 0);
        Profile->AddLine(3, 0, 0, 0);
        B->SetProfile(Profile);
      }
    }
    if (Mirrored)
      P->SymmetryOY();
    P->Build();
    return P;
  };
  struct TCase {
    TShape Shape;
    TBand Band;
    int Elem;  // the banded side; the mirror keeps the band on the image of that side
    bool Same;
  };
  // Rectangle sides: 0 bottom, 1 right, 2 top, 3 left; trapezoid sides: 1 right, 3 left.
  const TCase Cases[] = {
      {sTrapezoid, bNone, 1, true},     {sTrapezoid, bPlain, 1, true},    {sTrapezoid, bGroove, 1, false},
      {sTrapezoid, bProfile, 1, false}, {sTrapezoid, bGroove, 0, false},  {sRectangle, bGroove, 3, true},
      {sRectangle, bProfile, 0, true},  {sIsosceles, bGroove, 1, false},  {sIsosceles, bProfile, 3, false},
      {sIsosceles, bPlain, 3, true},
  };
  for (const TCase& C : Cases) {
    const std::string What = std::to_string(C.Shape) + " band " + std::to_string(C.Band) + " on " +
                             std::to_string(C.Elem);
    TFurnPanel* A = Make(C.Shape, C.Band, false, C.Elem);
    TFurnPanel* Copy = Make(C.Shape, C.Band, false, C.Elem);
    TFurnPanel* Image = Make(C.Shape, C.Band, true, C.Elem);
    EXPECT_TRUE(Equal(A, Copy)) << What;
    EXPECT_TRUE(Equal(Copy, A)) << What;
    EXPECT_EQ(Equal(A, Image), C.Same) << What;
    EXPECT_EQ(Equal(Image, A), C.Same) << What;
    // A copy turned and moved in the model is still the same part.
    Copy->Rotate(TVector3d(0, 0, 1), std::numbers::pi / 3);
    Copy->SetPosition(TVector3d(900, 100, 50));
    EXPECT_TRUE(Equal(A, Copy)) << What;
  }
}

// Numbered together, a panel with a shaped band, its copy and its mirror image take
// two numbers; without the band the three take one.
TEST_F(ComparePositions, NumberingGivesTheShapedMirrorImageItsOwnNumber) {
  for (bool Shaped : {true, false}) {
    DS.Model()->Clear();
    std::vector<TFurnPanel*> Panels;
    for (bool Mirrored : {false, true, false}) {
      TFurnPanel* P = Panel(600, 400);
      T2DElemList C;
      C.AddLine(0, 0, 600, 0);
      C.AddLine(600, 0, 500, 400);
      C.AddLine(500, 400, 150, 400);
      C.AddLine(150, 400, 0, 0);
      P->SetContour(C);
      TFurnButt* B = P->Butts().Add();
      B->ElemIndex = 1;
      B->Material = "PVC";
      B->Thickness = 2;
      if (Shaped)
        B->Cut()->Contour().AddRectangle(0, 10, 6, 16);
      if (Mirrored)
        P->SymmetryOY();
      P->Build();
      Panels.push_back(P);
    }
    ASSERT_TRUE(TFurnModelPositionMaker::ArrangePositions(DS.Model(), fpmAll, Maker.Options, &Undo, nullptr));
    EXPECT_EQ(Panels[0]->ArtPos(), Panels[2]->ArtPos()) << Shaped;
    EXPECT_EQ(Panels[0]->ArtPos() != Panels[1]->ArtPos(), Shaped) << Shaped;
    EXPECT_FALSE(Panels[0]->ArtPos().empty());
  }
}

TEST_F(ComparePositions, GroovesAlongTheSamePath) {
  // A groove 8 wide and 5 deep along a line at Y across the panel.
  auto Grooved = [&](double Y, const char* Mat, bool Reversed) {
    TFurnPanel* P = Panel(600, 400);
    TFurnCut* C = P->Cuts().Add();
    C->Material = Mat;
    if (Reversed)
      C->Trajectory().AddLine(600, Y, 0, Y);
    else
      C->Trajectory().AddLine(0, Y, 600, Y);
    C->Contour().AddRectangle(0, -4, 5, 4);
    return P;
  };
  TFurnPanel* A = Grooved(100, "Groove", false);
  EXPECT_TRUE(Equal(A, Grooved(100, "Groove", false)));
  // At 300 it is the same groove seen after a half turn of the panel.
  EXPECT_TRUE(Equal(A, Grooved(300, "Groove", false)));
  // The profile is symmetric, so the path's direction does not matter.
  EXPECT_TRUE(Equal(A, Grooved(100, "Groove", true)));
  EXPECT_FALSE(Equal(A, Grooved(150, "Groove", false)));
  EXPECT_FALSE(Equal(A, Grooved(100, "Rebate", false)));
  EXPECT_FALSE(Equal(A, Panel(600, 400)));
  Maker.Options.FComparePanelCuts = false;
  EXPECT_TRUE(Equal(A, Grooved(150, "Groove", false)));
  EXPECT_TRUE(Equal(A, Panel(600, 400)));
}

TEST_F(ComparePositions, OtherKindsByTheirRules) {
  auto* F1 = Add<TFastener>();
  auto* F2 = Add<TFastener>();
  auto* F3 = Add<TFastener>();
  F1->SetName("Confirmat 7x50");
  F2->SetName("Confirmat 7x50");
  F3->SetName("Dowel 8x30");
  EXPECT_TRUE(Equal(F1, F2));
  EXPECT_FALSE(Equal(F1, F3));
  EXPECT_FALSE(Equal(F1, Panel(100, 100)));

  // Profiles cut by a slanted plane through the point (CutX, 0, 900) of their own.
  auto Profile = [&](double Shift, bool Clip, double CutX) {
    auto* E = Add<TExtrusionBody>();
    E->Contour().AddRectangle(Shift, 0, Shift + 40, 20);
    E->SetThickness(1000);
    E->SetMaterialName("Alu");
    if (Clip) {
      const TVector3d N = TVector3d(1, 0, 1) * (1 / std::sqrt(2.0));
      E->ClipPlanes().Add(TPlane{N, -(N.x * CutX + N.z * 900)});
    }
    E->Build();
    return E;
  };
  TExtrusionBody* P = Profile(0, true, 20);
  EXPECT_TRUE(Equal(P, Profile(0, true, 20)));
  // Moved with its contour, the plane cuts the profile the same way.
  EXPECT_TRUE(Equal(P, Profile(100, true, 120)));
  EXPECT_FALSE(Equal(P, Profile(100, true, 20)));
  EXPECT_FALSE(Equal(P, Profile(0, true, 30)));
  EXPECT_FALSE(Equal(P, Profile(0, false, 0)));

  auto Turned = [&](double Shift, bool Mirror) {
    auto* R = Add<T2DRotationBody>();
    R->Contour2D().AddLine(Shift, 0, Shift + 30, 0);
    R->Contour2D().AddLine(Shift + 30, 0, Shift + 10, 50);
    R->Contour2D().AddLine(Shift + 10, 50, Shift, 0);
    if (Mirror)
      R->Contour2D().Transform(MakeScaleMatrix2D(1, -1));
    R->SetMaterialName("Beech");
    return R;
  };
  T2DRotationBody* R = Turned(10, false);
  EXPECT_TRUE(Equal(R, Turned(10, true)));
  EXPECT_FALSE(Equal(R, Turned(15, false)));

  auto Swept = [&](double PathShift, double ContourShift) {
    auto* S = Add<T2DTrajectoryBody>();
    S->Trajectory2D().AddLine(PathShift, 0, PathShift + 500, 0);
    S->Trajectory2D().AddLine(PathShift + 500, 0, PathShift + 500, 300);
    S->Contour2D().AddRectangle(ContourShift, 0, ContourShift + 10, 20);
    S->SetMaterialName("Alu");
    return S;
  };
  T2DTrajectoryBody* S = Swept(0, 0);
  EXPECT_TRUE(Equal(S, Swept(250, 0)));
  EXPECT_FALSE(Equal(S, Swept(0, 5)));

  auto Pyramid = [&](double W) {
    auto* Y = Add<TPyramid3D>();
    Y->SetWidth(W);
    Y->SetHeight(200);
    Y->SetDepth(300);
    Y->SetMaterialName("Glass");
    return Y;
  };
  TPyramid3D* Y = Pyramid(100);
  EXPECT_TRUE(Equal(Y, Pyramid(100.0004)));
  EXPECT_FALSE(Equal(Y, Pyramid(100.01)));
}

TEST_F(ComparePositions, NumbersEqualPanelsAlikeAndRecordsOneStep) {
  TFurnPanel* Small = Panel(500, 400, "9");
  TFurnPanel* A = Panel(600, 400);
  TFurnPanel* B = Panel(400, 600, "3");
  auto* Asm = Add<TFurnAsm>();
  Panel(100, 100, {}, Asm);
  const int Ops = Undo.OpCount();
  ASSERT_TRUE(TFurnModelPositionMaker::ArrangePositions(DS.Model(), fpmAll, TFurnPositionOptions(), &Undo, nullptr));
  // Assemblies first (the default), then the gap of 3.
  EXPECT_EQ(Asm->ArtPos(), "1");
  EXPECT_EQ(A->ArtPos(), "5");
  EXPECT_EQ(B->ArtPos(), "5");
  EXPECT_EQ(Small->ArtPos(), "6");
  ASSERT_EQ(Undo.OpCount(), Ops + 1);
  EXPECT_EQ(Undo.Last()->Name(), "Расстановка позиций");
  EXPECT_NE(dynamic_cast<TPropertyChange*>(Undo.Last()), nullptr);
  Undo.Undo();
  EXPECT_EQ(A->ArtPos(), "");
  EXPECT_EQ(B->ArtPos(), "3");
  EXPECT_EQ(Small->ArtPos(), "9");
}

TEST_F(ComparePositions, NewBodyAboveTheCeilingFailsAndKeepsWhatWasSet) {
  for (int I = 0; I < 4; ++I)
    Panel(900 - 100 * I, 400, std::to_string(I + 1));
  auto* Asm = Add<TFurnAsm>("5");
  Panel(100, 100, {}, Asm);
  TFurnPanel* Copy = Panel(400, 800);
  TFurnPanel* New = Panel(50, 50);
  TFurnPositionOptions Options;
  Options.SetDefault();
  Options.FArrangeObjsFirst = true;
  const int Ops = Undo.OpCount();
  EXPECT_FALSE(TFurnModelPositionMaker::ArrangePositions(DS.Model(), fpmNew, Options, &Undo, nullptr));
  EXPECT_EQ(Copy->ArtPos(), "2");
  EXPECT_EQ(New->ArtPos(), "");
  EXPECT_EQ(Asm->ArtPos(), "5");
  ASSERT_EQ(Undo.OpCount(), Ops + 1);
  Undo.Undo();
  EXPECT_EQ(Copy->ArtPos(), "");

  // The error itself.
  class TCeilingMaker : public TFurnModelPositionMaker {
  public:
    TCeilingMaker() : TFurnModelPositionMaker(nullptr) {
      FCurMaxArtPos = 4;
      FStartNumber = 5;
    }
  } Ceiling;
  try {
    Ceiling.GetNewArtPos();
    FAIL() << "no error";
  } catch (const EArrangePosError& E) {
    EXPECT_STREQ(E.what(), "Can not generate new position");
  }
}

TEST_F(ComparePositions, CheckMessagesAndButtonsSkipDeletedObjects) {
  auto [A, A2, P, Q] = Conflicts();
  TFakeNotificationWindow Wnd;
  ASSERT_TRUE(TFurnModelPositionMaker::ArrangePositions(DS.Model(), fpmCheck, TFurnPositionOptions(), &Undo, &Wnd));
  EXPECT_EQ(A->ArtPos(), "3");
  ASSERT_EQ(Wnd.Notices.size(), 2u);
  EXPECT_EQ(Wnd.Notices[0]->Description(), "P2 (поз.5) и P1 (поз.3) [одинаковые]");
  EXPECT_EQ(Wnd.Notices[1]->Description(), "P4 (поз.4) и P3 (поз.4) [разные]");
  ASSERT_EQ(Wnd.Buttons.size(), 2u);
  EXPECT_EQ(Wnd.Buttons[0]->Caption(), "Исправить");

  Q->Free();
  Wnd.Buttons[0]->Click();
  // The deleted one is skipped; the pair numbered apart now shares a number.
  EXPECT_EQ(A->ArtPos(), A2->ArtPos());
  EXPECT_EQ(P->ArtPos(), "4");
  Wnd.Buttons[1]->Click();
  EXPECT_EQ(A->ArtPos(), "1");
  EXPECT_EQ(A2->ArtPos(), "1");
  EXPECT_EQ(P->ArtPos(), "2");
}

} // namespace
