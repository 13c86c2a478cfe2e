// The panel editor in a view without a window: a 200 x 100 panel 16 thick, the editor
// on it with a notification window that keeps what it is given, and helpers that find
// the sides of the rectangle in the contour plane.
#pragma once

#include "editors3d/panel/PanelButtActions.h"
#include "editors3d/panel/PanelEditor.h"
#include "editors3d/tests/ContourEditorTestSupport.h"
#include "furniture/FurnPanel.h"
#include "services/DialogAnswerer.h"
#include "settings/MaterialRecords.h"

#include <memory>
#include <string>
#include <vector>

// Keeps the notices and buttons; a new notice while hidden shows it.
class TFakeNotifyWindow : public IActionNotificationWindow {
public:
  std::string Caption() const override { return FCaption; }
  void SetCaption(const std::string& Value) override { FCaption = Value; }
  bool GetVisible() const override { return Visible; }
  // Showing goes through Open, so it drops the notices and buttons and empties the caption even if
  // the window is already visible.
  void SetVisible(bool Value) override
  {
    if (Value)
      Open({});
    else
      Close();
  }
  std::function<void(IActionNotificationWindow*)> GetOnUpdate() const override { return FOnUpdate; }
  void SetOnUpdate(std::function<void(IActionNotificationWindow*)> Value) override { FOnUpdate = std::move(Value); }
  // The window owns the notice; the returned pointer holds until the next Clear or Open.
  TActionNotify* Add(std::unique_ptr<TActionNotify> Notice) override
  {
    Notices.push_back(std::move(Notice));
    Visible = true;
    return Notices.back().get();
  }
  void AddButton(std::unique_ptr<TNotifyWindowButton> Button) override { Buttons.push_back(std::move(Button)); }
  void Clear() override
  {
    Notices.clear();
    Buttons.clear();
  }
  void Open(const std::string& Caption) override
  {
    Clear();
    FCaption = Caption;
    Visible = true;
    ++Opened;
  }
  // Hides without clearing, so a test can still read the notices afterwards.
  void Close() override { Visible = false; }

  std::vector<std::string> Texts() const
  {
    std::vector<std::string> t;
    for (const auto& n : Notices)
      t.push_back(n->Description());
    return t;
  }

  std::vector<std::unique_ptr<TActionNotify>> Notices;
  std::vector<std::unique_ptr<TNotifyWindowButton>> Buttons;
  bool Visible = false;
  // Counts calls of Open, including those made by SetVisible(true). A window shown by Add is not
  // counted.
  int Opened = 0;

private:
  std::string FCaption;
  std::function<void(IActionNotificationWindow*)> FOnUpdate;
};

// Options with a notification window, as the 3D window's own options have.
class TNotifyingOptions : public TActionOptions {
public:
  using TActionOptions::TActionOptions;
  using TActionOptions::SetNotifyWnd;
};

// The sign is cut by bytes: a Cyrillic letter takes two in UTF-8, so "Дуб" gives "Д". A Latin name
// would give two letters.
inline IButtMaterialPtr ButtMaterial(const std::string& Name, double Thickness, bool SingleCut = false)
{
  auto m = std::make_shared<TTempButtMaterial>(Name);
  m->SetThickness(Thickness);
  m->SetSign(Name.substr(0, 2));  // the first Cyrillic letter
  m->SetSingleCut(SingleCut);
  return m;
}

class PanelEditorFixture : public ::testing::Test {
protected:
  static constexpr int W = 400, H = 300;

  static void SetUpTestSuite() { EnsureHeadlessApplication(); }

  void SetUp() override
  {
    DS = View.DS();
    // No animation, and a clock that reads Now: time stands still unless a test changes that
    // field, so results do not hang on the speed of the machine.
    DS->SetAnimateTime(0);
    DS->SetTickClock([this] { return Now; });
    Options = std::make_unique<TNotifyingOptions>(DS, nullptr, nullptr);
    Options->SetCapturePoints(true);
    Options->SetCaptureDistance(6);
    Options->SetGridEnabled(false);
    Options->SetNotifyWnd(Wnd);
    Undo = std::make_unique<TUndo3D>(DS);
    // The model owns the panel, which is why TearDown does not delete it.
    Panel = TObject3D::CreateOwned<TFurnPanel>(DS->Model());
    Panel->SetThickness(16);
    Panel->MakeRectangleContour(200, 100);
    Panel->Build();
    DS->Camera()->Update();
    DS->SetPerspective(false);
  }
  // The editor was given raw pointers to Options and Undo, so it goes first and its posted calls
  // are drained before those two are released.
  void TearDown() override
  {
    TBaseAction::Free(Editor);
    Editor = nullptr;
    DrainPosted();
    Undo.reset();
    Options.reset();
  }

  // Overwrites Editor without freeing it; a test that starts a second editor must free the first.
  TFurnPanelEditor* StartEditor()
  {
    Editor = TBaseAction::New<TFurnPanelEditor>(&View, PanelCtl, Options.get(), Undo.get());
    Editor->EditPanel(Panel);
    return Editor;
  }
  // Editor is emptied first, so TearDown does not free a finished editor. Contour() and the side
  // helpers go through that field and cannot be used after this call.
  void FinishEditor()
  {
    TBaseAction* editor = Editor;
    Editor = nullptr;
    editor->Finish();
    DrainPosted();
  }

  TEditedContour& Contour() const { return *Editor->EditContour(); }
  // The side of the working copy whose middle lies nearest to P (panel coordinates).
  T2DElement* SideAt(const T2DPoint& P) const
  {
    // The distance is measured to the element itself. A top side moved up by 10 is still found
    // from (100, 100), being 10 away while the others are 100 away. On a tie the earlier element
    // wins, and an empty contour gives null.
    const T2DPoint q = TransformPoint2D(P, Editor->ContMatrix());
    T2DElement* best = nullptr;
    double d = 1e300;
    for (int i = 0; i < Contour().Count(); ++i) {
      T2DElement* e = Contour()[i];
      const double di = e->DistanceToPoint(q);
      if (di < d) {
        d = di;
        best = e;
      }
    }
    return best;
  }
  T2DElement* Left() const { return SideAt({0, 50}); }
  T2DElement* Right() const { return SideAt({200, 50}); }
  T2DElement* Top() const { return SideAt({100, 100}); }
  T2DElement* Bottom() const { return SideAt({100, 0}); }
  // A reference into the element's own data: changes go straight into the contour, and elements
  // that share Data share this list.
  TFurnButtList& ButtsOf(T2DElement* E) const { return ElemData(E)->Butts(); }

  // The result is the editor's current child action, to be used before FinishChild. It is null if
  // the child is of another type.
  TRevetSideSubAction* Revet(IButtMaterialPtr M)
  {
    Editor->RevetSide(std::move(M), {});
    return dynamic_cast<TRevetSideSubAction*>(Editor->ChildAction());
  }

  // Bands banded left, top, right, one material each.
  void BandLeftTopRight()
  {
    // One action places the three bands, switching the material between sides, so a single
    // FinishChild closes them together.
    TRevetSideSubAction* revet = Revet(ButtMaterial("Левая", 1));
    revet->ReventElem(Left());
    revet->SetButtMt(ButtMaterial("Верхняя", 1));
    revet->ReventElem(Top());
    revet->SetButtMt(ButtMaterial("Правая", 1));
    revet->ReventElem(Right());
    Editor->FinishChild();
  }

  TTestActionView View{W, H};
  TDesigner3D* DS = nullptr;
  std::shared_ptr<TFakePanel> PanelCtl = std::make_shared<TFakePanel>();
  std::shared_ptr<TFakeNotifyWindow> Wnd = std::make_shared<TFakeNotifyWindow>();
  std::unique_ptr<TNotifyingOptions> Options;
  std::unique_ptr<TUndo3D> Undo;
  TFurnPanel* Panel = nullptr;
  TFurnPanelEditor* Editor = nullptr;
  // Looks up Editor at each use, so input follows an editor that is replaced during a test.
  TActionInput Input{&View, [this] { return Editor; }};
  TDialogAnswerer Dialogs;
  uint32_t Now = 100000;
};
