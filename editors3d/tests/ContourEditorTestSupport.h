// The contour editor in a view without a window: an extrusion body whose contour is
// edited, a panel that keeps its controls so that a test can press buttons and type
// values the way a user does, and the input helper that hands the editor points and
// keys. Plane points are turned into view pixels through the editor itself.
#pragma once

#include "editors3d/contour/ContourEditor.h"
#include "editors3d/contour/ContourSubAction.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Undo3D.h"
#include "services/DynControlHolders.h"
#include "services/DynParameters.h"
#include "view3d/ActionOptions.h"

#include "view3d/tests/TestActionView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Controls of the panel: they keep what a command writes and let a test act as a user.
class TFakeButton : public TDynButtonHolder {
public:
  // A press by the user: a toggle flips, a grouped button goes down alone.
  void Press()
  {
    if (GetToggle())
      SetDown(!GetDown());
    if (!Group.empty()) {
      for (TFakeButton* b : Group)
        b->SetDown(false);
      SetDown(true);
    }
    Changed();
  }
  std::string Caption;
  std::vector<TFakeButton*> Group;
};

class TFakeSeparator : public TDynSeparatorHolder {
public:
  std::string Caption;
};

class TFakeFloat : public TDynNumberHolder<IDynFloat> {
public:
  // The user types a value and confirms it.
  void Type(double Value)
  {
    SetValue(Value);
    if (GetFixable())
      SetFixed(true);
    Changed();
  }
  std::string Caption;
};

class TFakeInteger : public TDynNumberHolder<IDynInteger> {
public:
  std::string Caption;
};

class TFakePanel : public IDynParameters {
public:
  void ChildWindowActivated() override {}
  std::shared_ptr<IDynButton> AddButton(const std::string& Caption) override { return NewButton(Caption, Buttons); }
  std::shared_ptr<IDynButton> AddTextButton(const std::string& Caption) override
  {
    return NewButton(Caption, Buttons);
  }
  std::shared_ptr<IDynButton> AddApplyButton(const std::string& Caption) override
  {
    return NewButton(Caption, Buttons);
  }
  std::shared_ptr<IDynButton> AddMenuItem(const std::string& Caption) override { return NewButton(Caption, Menu); }
  std::shared_ptr<IDynSeparator> AddSeparator() override { return std::make_shared<TFakeSeparator>(); }
  std::shared_ptr<IDynFloat> AddFloat(const std::string& Caption, double Value = 0) override
  {
    auto f = std::make_shared<TFakeFloat>();
    f->Caption = Caption;
    f->SetValue(Value);
    Floats.push_back(f);
    return f;
  }
  std::shared_ptr<IDynInteger> AddInteger(const std::string& Caption, int Value = 0) override
  {
    auto f = std::make_shared<TFakeInteger>();
    f->Caption = Caption;
    f->SetValue(Value);
    return f;
  }
  void GroupButtons(const std::vector<std::shared_ptr<IDynButton>>& Group) override
  {
    std::vector<TFakeButton*> members;
    for (const auto& b : Group)
      members.push_back(static_cast<TFakeButton*>(b.get()));
    for (TFakeButton* b : members)
      b->Group = members;
  }
  void BeginUpdate() override { ++Updates; }
  void EndUpdate() override { --Updates; }
  std::shared_ptr<IDynPos> GetPos() override { return nullptr; }

  // The last control made with that caption or hint.
  TFakeButton* Button(const std::string& Text) const
  {
    for (auto it = Buttons.rbegin(); it != Buttons.rend(); ++it)
      if ((*it)->Caption == Text || (*it)->GetHint() == Text)
        return it->get();
    return nullptr;
  }
  TFakeButton* MenuItem(const std::string& Text) const
  {
    for (auto it = Menu.rbegin(); it != Menu.rend(); ++it)
      if ((*it)->Caption == Text)
        return it->get();
    return nullptr;
  }

  std::vector<std::shared_ptr<TFakeButton>> Buttons, Menu;
  std::vector<std::shared_ptr<TFakeFloat>> Floats;
  int Updates = 0;

private:
  static std::shared_ptr<IDynButton> NewButton(const std::string& Caption,
                                               std::vector<std::shared_ptr<TFakeButton>>& List)
  {
    auto b = std::make_shared<TFakeButton>();
    b->Caption = Caption;
    List.push_back(b);
    return b;
  }
};

inline TFakeFloat* AsFake(const std::shared_ptr<IDynFloat>& F) { return static_cast<TFakeFloat*>(F.get()); }
inline TFakeButton* AsFake(const std::shared_ptr<IDynButton>& B) { return static_cast<TFakeButton*>(B.get()); }

// The scene: a 400 x 300 view, an extrusion body of a 200 x 100 rectangle (object
// coordinates) and the editor on it.
class ContourEditorFixture : public ::testing::Test {
protected:
  static constexpr int W = 400, H = 300;

  static void SetUpTestSuite() { EnsureHeadlessApplication(); }

  void SetUp() override
  {
    DS = View.DS();
    DS->SetAnimateTime(0);
    DS->SetTickClock([this] { return Now; });
    Options = std::make_unique<TActionOptions>(DS, nullptr, nullptr);
    Options->SetCapturePoints(true);
    Options->SetCaptureDistance(6);
    Options->SetGridEnabled(false);
    Undo = std::make_unique<TUndo3D>(DS);
    Body = TObject3D::CreateOwned<TExtrusionBody>(DS->Model());
    Body->SetThickness(16);
    Body->Contour().AddRectangle(0, 0, 200, 100);
    Body->FullBuild();
    DS->Camera()->Update();
    DS->SetPerspective(false);
  }
  void TearDown() override
  {
    TBaseAction::Free(Editor);
    Editor = nullptr;
    DrainPosted();
    Undo.reset();
    Options.reset();
  }

  TContourEditorAction* StartEditor(bool Edit = true)
  {
    Editor = TBaseAction::New<TContourEditorAction>(&View, Panel, Options.get(), Undo.get());
    if (Edit)
      Editor->Edit(Body, &Body->Contour());
    return Editor;
  }

  void CancelEditor()
  {
    TBaseAction* editor = Editor;
    Editor = nullptr;
    TBaseAction::CancelAndNil(editor);
    DrainPosted();
  }

  TPoint Pixel(const T2DPoint& P)
  {
    const T2DPoint s = Editor->ContourToScreen(P);
    return TPoint{static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
  }
  // A move with no button down onto the plane point P (first through a point beside it,
  // so that the view sees a real move).
  void MoveTo(const T2DPoint& P, TShiftState Mods = 0)
  {
    const TPoint p = Pixel(P);
    Input.Move(p.X + 1, p.Y + 1, Mods);
    Input.Move(p.X, p.Y, Mods);
  }
  void ClickAt(const T2DPoint& P, TShiftState Mods = 0)
  {
    MoveTo(P, Mods);
    const TPoint p = Pixel(P);
    Now += 1000;
    Input.Press(mbLeft, p.X, p.Y, Mods);
    Input.Release(mbLeft, p.X, p.Y, Mods);
  }
  // A press at A, a drag to B and the release there.
  void DragWindow(const T2DPoint& A, const T2DPoint& B, TShiftState Mods = 0)
  {
    MoveTo(A, Mods);
    const TPoint a = Pixel(A), b = Pixel(B);
    Now += 1000;
    Input.Press(mbLeft, a.X, a.Y, Mods);
    const int steps = 5;
    for (int i = 1; i <= steps; ++i)
      Input.Move(a.X + (b.X - a.X) * i / steps, a.Y + (b.Y - a.Y) * i / steps, Mods);
    Input.Release(mbLeft, b.X, b.Y, Mods);
  }
  T2DLine* LineAt(int Index) const { return &(*Editor->EditContour())[Index]->AsLine(); }

  TTestActionView View{W, H};
  TDesigner3D* DS = nullptr;
  std::shared_ptr<TFakePanel> Panel = std::make_shared<TFakePanel>();
  std::unique_ptr<TActionOptions> Options;
  std::unique_ptr<TUndo3D> Undo;
  TExtrusionBody* Body = nullptr;
  TContourEditorAction* Editor = nullptr;
  TActionInput Input{&View, [this] { return Editor; }};
  uint32_t Now = 100000;
};

inline bool Near(const T2DPoint& A, const T2DPoint& B, double Tol = 1e-6)
{
  return std::fabs(A.x - B.x) <= Tol && std::fabs(A.y - B.y) <= Tol;
}
