// The options and the default command of the 3D document window on a display
// (xvfb-run): the selection habits on Tab, Space and Escape, which object a pick
// selects, the projection lock of the contour editor and the furniture value's copy.
#include "furniture/FurnitureInfo.h"
#include "furniture/ParamFastener.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/Layer3D.h"
#include "persistence/XBSDoc.h"
#include "settings/MaterialRecords.h"
#include "persistence/XBSNode.h"

#include "view3d/tests/CustomChild3DSupport.h"

#include <gtest/gtest.h>

namespace {

class Window3DOptions : public CustomChild3DFixture {
protected:
  // Null when the running command is of another class.
  static TChildDefaultAction* Default(TCustomChild3D* W) { return dynamic_cast<TChildDefaultAction*>(W->CurAction()); }
  // KeyDown takes the key by reference and sets it to 0 when it has used it, so 0 means handled
  // and an unchanged key means passed on.
  static uint16_t Press(TCustomChild3D* W, uint16_t Key)
  {
    W->KeyDown(Key, 0);
    return Key;
  }
};

// Stands for the contour editor: a command the editor hook recognises.
class TFakeEditorAction : public TBaseAction {
public:
  using TBaseAction::TBaseAction;
  std::string ClassName() const override { return "TFakeEditorAction"; }
};

// Does nothing but answer yes to undo and no to redo, fixed answers by which a test can tell the
// editor's reply from the window's. The action is borrowed, not owned.
class TFakeEditor : public IContourEditor3D {
public:
  explicit TFakeEditor(TBaseAction* A) : FAction(A) {}
  TBaseAction* Action() override { return FAction; }
  bool CanUndo() const override { return true; }
  bool CanRedo() const override { return false; }
  void UndoLast() override {}
  void RedoLast() override {}
  void SelectAll() override {}
  void ViewAll(bool, bool) override {}
  void SetOnContentChanged(std::function<void()>) override {}
  void AssignButtonImages() override {}
  void SetLineSet(const TLineSet&) override {}

private:
  TBaseAction* FAction;
};

TEST_F(Window3DOptions, TabWalksTheSelectionUpToTheTopLevel)
{
  KD_SHOWN_WINDOW3D(w);
  Params->GLPar().SelectObjectsInsideBlocks = true;
  auto* outer = TObject3D::CreateOwned<TFurnBlock>(w->Model());
  auto* middle = TObject3D::CreateOwned<TFurnBlock>(outer);
  auto* inner = TObject3D::CreateOwned<TFurnBlock>(middle);
  TTriMesh* panel = AddBox(inner, {0, 0, 0}, {10, 10, 10}, "Panel");
  TChildDefaultAction* action = Default(w);
  ASSERT_NE(action, nullptr);
  panel->SetSelected(true);
  action->SetObjUnderCursor(panel);
  // Each Tab moves the selection from the object to its owner: panel to inner to middle to outer.
  // The count of 1 shows that the object below is deselected at the same time, and the object
  // under the cursor follows.
  for (TObject3D* expected : std::vector<TObject3D*>{inner, middle, outer}) {
    EXPECT_EQ(Press(w, 9), 0);
    EXPECT_TRUE(expected->Selected());
    EXPECT_EQ(action->ObjUnderCursor(), expected);
    EXPECT_EQ(w->Model()->SelectionCount(), 1);
  }
  // Under the model the walk stops; the key is not taken.
  EXPECT_EQ(Press(w, 9), 9);
  EXPECT_TRUE(outer->Selected());
  // With something selected Tab does not flip this setting, even when the walk can go no further;
  // the flip belongs to an empty selection, as the next test shows.
  EXPECT_TRUE(Params->GLPar().SelectObjectsInsideBlocks);
  // Inside a layer it stops below the layer.
  TLayer3D* layer = w->NewLayer();
  // NewLayer has taken the existing top-level block into the layer; the steps below rest on that.
  ASSERT_EQ(outer->Owner(), layer);
  outer->SetSelected(false);
  middle->SetSelected(true);
  Default(w)->SetObjUnderCursor(middle);
  EXPECT_EQ(Press(w, 9), 0);
  EXPECT_TRUE(outer->Selected());
  // The owner is now a layer, which ends the walk as the model did: the key comes back unused.
  EXPECT_EQ(Press(w, 9), 9);
  EXPECT_FALSE(layer->Selected());
}

TEST_F(Window3DOptions, TabAndSpaceWithNothingSelectedToggleAndSaySo)
{
  KD_SHOWN_WINDOW3D(w);
  struct TCase {
    uint16_t Key;
    bool TMvrParamsGL::*Setting;
    const char* On;
    const char* Off;
  };
  const TCase cases[] = {
      {9, &TMvrParamsGL::SelectObjectsInsideBlocks, "Выделяются панели в блоках", "Выделяются блоки"},
      {32, &TMvrParamsGL::SelectFasteners, "Крепеж подсвечивается вместе с панелью",
       "Крепеж не подсвечивается автоматически"},
  };
  for (const TCase& c : cases) {
    const bool before = Params->GLPar().*c.Setting;
    const int changes = Host->SettingsChanges;
    EXPECT_EQ(Press(w, c.Key), 0);
    EXPECT_EQ(Params->GLPar().*c.Setting, !before);
    EXPECT_EQ(Host->SettingsChanges, changes + 1);
    // The text names the state just entered: a setting that was on gives the Off text after the
    // first press.
    EXPECT_EQ(Default(w)->Hint(), before ? c.Off : c.On);
    EXPECT_EQ(Answers.Messages.back().Text, before ? c.Off : c.On);
    EXPECT_EQ(Press(w, c.Key), 0);
    EXPECT_EQ(Params->GLPar().*c.Setting, before);
    EXPECT_EQ(Default(w)->Hint(), before ? c.On : c.Off);
  }
}

TEST_F(Window3DOptions, EscapeWithNothingSelectedPassesOn)
{
  KD_SHOWN_WINDOW3D(w);
  TTriMesh* box = AddBox(w->Model(), {0, 0, 0}, {10, 10, 10}, "Box");
  box->SetSelected(true);
  // Sets up two things Escape can leave, the selection and the rendered picture, to show that one
  // press ends just one, the selection first.
  w->Control3D()->SetDrawFromBitmap(true);
  EXPECT_EQ(Press(w, 27), 0);
  EXPECT_FALSE(box->Selected());
  EXPECT_TRUE(w->Control3D()->DrawFromBitmap()) << "the selection alone was cleared";
  // Now the inherited handling leaves the rendered picture.
  EXPECT_EQ(Press(w, 27), 0);
  EXPECT_FALSE(w->Control3D()->DrawFromBitmap());
}

TEST_F(Window3DOptions, PickSelectsTheTopLevelObjectUnlessHidden)
{
  KD_SHOWN_WINDOW3D(w);
  T3DActionOptions* o = w->ActionOptions();
  auto* block = TObject3D::CreateOwned<TFurnBlock>(w->Model());
  auto* inner = TObject3D::CreateOwned<TFurnBlock>(block);
  TTriMesh* panel = AddBox(inner, {0, 0, 0}, {10, 10, 10}, "Panel");
  auto* aux = TObject3D::CreateOwned<TAuxLine3D>(w->Model());
  // The pick climbs past inner to block, the outermost owner below the model.
  EXPECT_EQ(o->GetSelectObj(panel), block);
  EXPECT_EQ(o->GetSelectObj(nullptr), nullptr);
  EXPECT_EQ(o->GetSelectObj(w->Model()), nullptr);
  o->SetSelectAuxObjects(false);
  EXPECT_EQ(o->GetSelectObj(aux), nullptr);
  o->SetSelectAuxObjects(true);
  EXPECT_EQ(o->GetSelectObj(aux), aux);
  // Hiding the block in between is enough: the flags of the panel and of the outer block are
  // untouched, yet nothing is selected.
  inner->SetVisible(false);
  EXPECT_EQ(o->GetSelectObj(panel), nullptr);
  inner->SetVisible(true);
  // Without the top-level rule the panel itself is the answer, though it lies two blocks deep.
  o->SetSelectTopLevelObjects(false);
  EXPECT_EQ(o->GetSelectObj(panel), panel);
  // In a layer that cannot be selected nothing is.
  TLayer3D* layer = w->NewLayer();
  ASSERT_EQ(block->Owner(), layer);
  // The layer's lock has to hold in both modes, so it is tried with the climb to the top level off
  // and then on.
  layer->SetSelectable(false);
  EXPECT_EQ(o->GetSelectObj(panel), nullptr);
  o->SetSelectTopLevelObjects(true);
  EXPECT_EQ(o->GetSelectObj(panel), nullptr);
  layer->SetSelectable(true);
  EXPECT_EQ(o->GetSelectObj(panel), block);
  EXPECT_EQ(o->GetSelectObj(layer), nullptr);
  EXPECT_EQ(o->GetLayersList(nullptr), 1);
}

TEST_F(Window3DOptions, ProjectionCannotChangeInTheContourEditor)
{
  KD_SHOWN_WINDOW3D(w);
  T3DActionOptions* o = w->ActionOptions();
  // The window asks this hook whether a command is an editor. Null for other commands keeps the
  // default command from counting as one, as Is2DEditor shows before the sub-action runs.
  Window3DHooks().ContourEditor = [](TBaseAction* A) -> std::unique_ptr<IContourEditor3D> {
    if (dynamic_cast<TFakeEditorAction*>(A))
      return std::make_unique<TFakeEditor>(A);
    return nullptr;
  };
  try {
    // p3dNone is refused even outside the editor: it is a value to be read, not set.
    o->SetProjection3d(p3dNone);
    ADD_FAILURE() << "no projection was accepted";
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "Can not change projection");
  }
  EXPECT_NO_THROW(o->SetProjection3d(p3dTop));
  EXPECT_FALSE(w->Is2DEditor());
  w->CurAction()->RunSubAction<TFakeEditorAction>();
  ASSERT_TRUE(w->Is2DEditor());
  // p3dTop was set just before, yet p3dNone is reported while the editor runs.
  EXPECT_EQ(o->GetProjection3d(), p3dNone);
  try {
    o->SetProjection3d(p3dFront);
    ADD_FAILURE() << "the editor's projection changed";
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "Can not change projection");
  }
  // The editor answers the window's undo.
  EXPECT_TRUE(w->CanUndo());
  EXPECT_FALSE(w->CanRedo());
}

TEST_F(Window3DOptions, OptionTreeFormatsNumbersByTheSettings)
{
  KD_SHOWN_WINDOW3D(w);
  std::unique_ptr<TScriptOptions> tree = w->ActionOptions()->CreateProperties();
  ASSERT_NE(dynamic_cast<TMavorScriptOptions*>(tree.get()), nullptr);
  // The digits are changed after the tree was made, so they must be looked up at each call:
  // 1.23456 gives 1.23 with 2 digits and is rounded up to 1.2346 with 4.
  Params->Main().DigitsCount = 2;
  EXPECT_EQ(tree->FloatToStr(1.23456), "1.23");
  Params->Main().DigitsCount = 4;
  EXPECT_EQ(tree->FloatToStr(1.23456), "1.2346");
  EXPECT_EQ(tree->FormatVariant(TVariant(true)), "Да");
  EXPECT_EQ(tree->FormatVariant(TVariant(false)), "Нет");
  EXPECT_EQ(tree->FormatVariant(TVariant(int32_t(7))), "7");
  EXPECT_EQ(tree->FormatVariant(TVariant()), "");
  // Without the materials library the built-in edge band serves.
  EXPECT_EQ(tree->CreateDefaultButtMaterial()->Name(), "Кромка бук 0,5");
}

TEST_F(Window3DOptions, SelectionChangesAndActivationReachTheHost)
{
  KD_SHOWN_WINDOW3D(w);
  TTriMesh* box = AddBox(w->Model(), {0, 0, 0}, {10, 10, 10}, "Box");
  int changed = 0;
  w->OnModelChanged = [&changed](TUndo3D*) { ++changed; };
  const int updates = Host->InterfaceUpdates;
  box->SetSelected(true);
  EXPECT_GE(changed, 1);
  EXPECT_GT(Host->InterfaceUpdates, updates);
  // The shared material list and the window's own are exchanged on (de)activation.
  Host->Materials.AddMaterial("Shared walnut");
  // Own maple is added before activation and looked for after deactivation, so taking in the
  // shared list must not drop it.
  w->DS()->MtList()->AddMaterial("Own maple");
  w->DoActivate();
  EXPECT_NE(w->DS()->MtList()->Find("Shared walnut"), nullptr);
  w->DoDeactivate();
  EXPECT_NE(Host->Materials.Find("Own maple"), nullptr);
}

// A reference names a file or holds a parametric definition; either is copied with the
// name and the size.
TEST_F(Window3DOptions, SaveToCopyCopiesNameFileParametersAndSize)
{
  KD_SHOWN_WINDOW3D(w);
  TMavorScriptOptions tree(w->DS());
  for (const bool parametric : {false, true}) {
    std::unique_ptr<TCommandFurnitureValue> a = tree.NewFurnitureValue();
    std::unique_ptr<TCommandFurnitureValue> b = tree.NewFurnitureValue();
    ASSERT_NE(dynamic_cast<TFurnitureInfoAdapter*>(a.get()), nullptr);
    TFurnitureInfo source(w->DS());
    std::unique_ptr<TParamFastener> param = TParamFastenerFactory::Builtin().CreateNew(pftScrew);
    // The parameters carry a name of their own, different from the reference's, so a mix-up of the
    // two would show.
    param->SetName("Screw 4x16");
    if (parametric)
      source.SetParams(param.get());
    else
      source.SetFileName(PathOf("hinge.f3d"));
    source.SetName("Hinge 110");
    TXBSDoc doc;
    TXBSNode* node = doc.FindOrCreate("Item");
    source.SaveToXBS(node);
    // The size is written into the saved node, so the 35 can reach the value only through
    // LoadFromXBS. The assertion on it keeps the later comparison of sizes from passing on two
    // zeros.
    node->FindNode("Size")->OverwriteFloat("x", 35);
    a->LoadFromXBS(node);
    ASSERT_EQ(a->GetInfo()->Size().x, 35);

    a->SaveToCopy(b.get());
    EXPECT_EQ(b->GetName(), "Hinge 110");
    EXPECT_EQ(b->GetFileName(), parametric ? "" : PathOf("hinge.f3d"));
    EXPECT_EQ(b->GetInfo()->Size(), a->GetInfo()->Size());
    if (parametric) {
      ASSERT_NE(b->GetInfo()->Params(), nullptr);
      // Different objects with the same name: the parameters are copied deeply, not shared, which
      // lets the copy be cleared alone.
      EXPECT_NE(b->GetInfo()->Params(), a->GetInfo()->Params());
      EXPECT_EQ(b->GetInfo()->Params()->Name(), "Screw 4x16");
    } else {
      EXPECT_EQ(b->GetInfo()->Params(), nullptr);
    }
    EXPECT_FALSE(b->Empty());
    b->Clear();
    EXPECT_TRUE(b->Empty());
    EXPECT_FALSE(a->Empty());
  }
}

} // namespace
