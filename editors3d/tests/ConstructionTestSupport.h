// The construction and transform tools under test: the editor on a contour the test
// lays out, with the cursor put exactly on plane points (snapping and ortho tracking
// left out, so that the figures are the tools' own), and the panel's integer fields
// typed the way a user types them.
#pragma once

#include "editors3d/tests/ContourEditorTestSupport.h"
#include "persistence/AppEnvironment.h"
#include "settings/ActionDataStorage.h"

#include <functional>
#include <numbers>

inline constexpr double DegToRad = std::numbers::pi / 180;

// The user types Value into an integer field and confirms it.
inline void TypeInteger(const std::shared_ptr<IDynInteger>& Field, int Value)
{
  Field->SetValue(Value);
  if (Field->GetFixable())
    Field->SetFixed(true);
  if (const TDynChangeEvent handler = Field->GetOnChange())
    handler(Field.get());
}

class ConstructionFixture : public ContourEditorFixture {
protected:
  void SetUp() override
  {
    ContourEditorFixture::SetUp();
    Options->SetOrthoEnabled(false);
  }
  void TearDown() override
  {
    Options->AfterActionCreation = nullptr;
    ContourEditorFixture::TearDown();
    Storage.reset();
    Environment.reset();
  }
  // The action settings every tool started from now on loads its options from.
  TActionDataStorage& StoredOptions()
  {
    if (!Storage) {
      Environment = std::make_unique<TAppEnvironment>(std::string(), false);
      Storage = std::make_unique<TActionDataStorage>(std::string(), Environment.get());
      Options->AfterActionCreation = [this](TBaseAction* A) { Storage->LoadAction(A); };
    }
    return *Storage;
  }
  // The edited contour: what Fill lays out instead of the body's rectangle.
  void StartWith(const std::function<void(T2DElemList&)>& Fill)
  {
    Body->Contour().Clear();
    Fill(Body->Contour());
    // The model's edges are those of the new contour.
    Body->FullBuild();
    DS->Camera()->Update();
    StartEditor();
  }
  // The cursor exactly on the plane point P, as a move of the innermost action.
  void PointAt(const T2DPoint& P)
  {
    Editor->SetPos3(Editor->ContourToGlobal(P));
    Editor->SetPointAvailable(false);
    const TPoint p = Pixel(P);
    Editor->ActiveAction()->DoMove(p.X, p.Y);
  }
  // A click exactly at P.
  void Pick(const T2DPoint& P)
  {
    PointAt(P);
    Now += 1000;
    Editor->ActiveAction()->DoClick();
  }
  std::unique_ptr<TAppEnvironment> Environment;
  std::unique_ptr<TActionDataStorage> Storage;

  int Count() const { return Editor->EditContour()->Count(); }
  int AuxCount() const { return Editor->AuxContour()->Count(); }
  int Steps() const { return Editor->EditContour()->HistoryCount(); }
  T2DElement* Elem(int Index) const { return (*Editor->EditContour())[Index]; }
  T2DLine& Aux(int Index) const { return (*Editor->AuxContour())[Index]->AsLine(); }
  // Selects the elements of the working copy given by index.
  void Select(std::initializer_list<int> Indices)
  {
    for (int i : Indices)
      Editor->SetElemSelected(Elem(i), true);
  }
};

// The direction of a line in [0, 180) degrees.
inline double LineDegrees(const T2DLine& L)
{
  double a = L.LineAngle() / DegToRad;
  while (a >= 180 - 1e-9)
    a -= 180;
  return a < -1e-9 ? a + 180 : std::fabs(a);
}

// The distance of P from the infinite line L.
inline double OffLine(const T2DLine& L, const T2DPoint& P) { return DistanceToLine2D(P, L.Pos1, L.LineDir()); }
