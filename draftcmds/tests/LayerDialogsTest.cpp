// The layer table and the layer separation on the layers of a real window's view.
#include "draftcmds/contours/LayerDialogs.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/tests/HeadlessEngineTest.h"

#include "draft2d/editor/Selection.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"

namespace {

// The tests work a TLayerTable on a view of layer zero and five more layers, and check what it
// changes at once, what waits for Accept and what Cancel puts back. The fixture builds the layers
// and makes one current; States() taken before the table exists is the measure of a full restore.
// Questions for a colour are answered in advance, and refusals are read from the recorded
// messages. The last test runs the separation command through the engine, with a callback in place
// of its dialog, and then undoes it.
constexpr TColor Blue = RgbColor(0, 0, 230), Green = RgbColor(0, 160, 0);

// What the table may change of a layer.
struct TState {
  std::string Name;
  TColor Colour;
  // In these tests 1 is the current layer, 2 a visible one, 3 a hidden one and 0 one marked for
  // deletion.
  uint8_t SostS;
  bool Dostup;
  // The defaulted comparison takes in every field, so a field added here is checked by each
  // restore test at once.
  bool operator==(const TState&) const = default;
};

class LayerDialogsTest : public THeadlessEngineTest {
protected:
  void SetUp() override
  {
    THeadlessEngineTest::SetUp();
    // Layer 1 holds a line; layers 2 and 4 hold one each, 3 and 5 are empty; the
    // current layer is 4.
    AddLine({10, 10}, {50, 10});
    AddLayerWithLine("Оси");
    AddLayerEmpty("Пустой");
    AddLayerWithLine("Размеры")->Color = Green;
    AddLayerEmpty("Запас");
    // This comes last because it gives a state only to layers that already exist.
    SetCurrent(4);
  }

  TOblWid& View() const { return *Editor->Model.WidTek; }
  TOblBufer* AddLayerEmpty(const std::string& Name)
  {
    // Count() includes layer zero, so it is also the next free index: with layers 0 to 2 present
    // the new layer becomes 3.
    TOblBufer* l = View().AddS(View().Count(), Name, true);
    View().FillOblSloi();
    return l;
  }
  void SetCurrent(int Index)
  {
    // Layer zero keeps its state. The states and SloyTek are set together, because the table takes
    // its current row from SloyTek while the tests read SostS.
    for (int i = 1; i < View().Count(); ++i)
      View().Items(i)->SostS = i == Index ? 1 : 2;
    Editor->Context.SloyTek = uint16_t(Index);
  }
  std::vector<TState> States() const
  {
    // Entry i describes layer i + 1, as layer zero is left out.
    std::vector<TState> out;
    for (int i = 1; i < View().Count(); ++i) {
      const TOblBufer& l = *View().Items(i);
      out.push_back({l.ImjS, l.Color, l.SostS, l.Dostup});
    }
    return out;
  }
  TLayerTable Table(bool OnlyCurrent = false)
  {
    // The last argument is the colour that AddLayer gives to a new layer.
    return TLayerTable(Editor->Model, Editor->Context.SloyTek, OnlyCurrent, Blue);
  }
  // The workbench's editor answers its message dialogs itself.
  std::string LastMessage() const
  {
    const std::vector<TMessageRequest>& m = W->Dialogs().Messages();
    return m.empty() ? std::string() : m.back().Text;
  }
};

} // namespace

TEST_F(LayerDialogsTest, TheTableShowsTheLayersWithoutLayerZero)
{
  TLayerTable t = Table();
  ASSERT_EQ(t.RowCount(), 5);
  EXPECT_EQ(t.RowName(2), "Оси");
  EXPECT_EQ(t.RowLayer(4), View().Items(4));
  EXPECT_EQ(t.NewTek(), 4);
  // OldSost() is indexed by layer number and has an entry for layer zero, hence six entries for
  // five rows.
  ASSERT_EQ(t.OldSost().size(), 6u);
  EXPECT_EQ(t.OldSost()[4].Color, Green);
  EXPECT_FALSE(t.InactiveButtonsEnabled());
}

TEST_F(LayerDialogsTest, NewThenCancelRemovesTheLayerAndRestoresTheOthers)
{
  const std::vector<TState> before = States();
  TLayerTable t = Table();
  const int row = t.AddLayer();
  // Rows count from 1, so the sixth row is also layer 6, while the view now counts seven with
  // layer zero.
  ASSERT_EQ(row, 6);
  EXPECT_EQ(View().Count(), 7);
  EXPECT_EQ(t.RowName(6), "Слой6");
  EXPECT_TRUE(t.RowLayer(6)->NewSl);
  EXPECT_TRUE(t.RowLayer(6)->Dostup);
  EXPECT_EQ(t.RowLayer(6)->Color, Blue);
  EXPECT_EQ(Editor->Model.OblSloi[6], t.RowLayer(6));
  // Changes act at once...
  EXPECT_TRUE(t.CellClick(TLayerTable::ColVisible, 2));
  EXPECT_EQ(View().Items(2)->SostS, 3);
  EXPECT_TRUE(t.CellClick(TLayerTable::ColActive, 3));
  EXPECT_FALSE(View().Items(3)->Dostup);
  // The answer must be there before the click, since CellClick asks for the colour within the
  // call.
  Answers->AnswerColor(Green);
  EXPECT_TRUE(t.CellClick(TLayerTable::ColColour, 1));
  EXPECT_EQ(View().Items(1)->Color, Green);
  EXPECT_TRUE(t.CellClick(TLayerTable::ColCurrent, 1));
  EXPECT_EQ(t.NewTek(), 1);
  t.SetRowName(2, "Другое");
  // ...and go on cancel; names are not the table's until OK.
  t.Cancel();
  EXPECT_EQ(View().Count(), 6);
  // The model's layer array must not keep a pointer to the layer that Cancel removed.
  EXPECT_EQ(Editor->Model.OblSloi[6], nullptr);
  EXPECT_EQ(States(), before);
}

TEST_F(LayerDialogsTest, DeleteThenCancelKeepsTheLayer)
{
  const std::vector<TState> before = States();
  // The pointer is taken first, because after the deletion row 3 shows the next layer.
  TOblBufer* empty = View().Items(3);
  TLayerTable t = Table();
  ASSERT_TRUE(t.DeleteRow(3));
  EXPECT_EQ(t.RowCount(), 4);
  // Rows close up at once but layers keep their indexes until Accept: row 3 now stands for layer
  // 4.
  EXPECT_EQ(t.RowLayer(3), View().Items(4));
  EXPECT_EQ(empty->SostS, 0);
  EXPECT_EQ(View().Count(), 6); // only marked
  t.Cancel();
  EXPECT_EQ(View().Items(3), empty);
  EXPECT_EQ(States(), before);
}

TEST_F(LayerDialogsTest, DeletingAboveTheCurrentLayerKeepsItCurrent)
{
  TOblBufer* current = View().Items(4);
  TLayerTable t = Table();
  ASSERT_TRUE(t.DeleteRow(3));
  // NewTek() is a row, not a layer index, so deleting row 3 moves it from 4 to 3 with the same
  // layer behind it.
  EXPECT_EQ(t.NewTek(), 3);
  EXPECT_EQ(t.RowLayer(t.NewTek()), current);
  // The start value is the opposite of the expected one, which shows that Accept writes it.
  bool only = true;
  t.Accept(only);
  EXPECT_FALSE(only);
  ASSERT_EQ(View().Count(), 5);
  EXPECT_EQ(View().Items(3), current);
  EXPECT_EQ(current->Nomsl, 3);
  EXPECT_EQ(current->SostS, 1);
  EXPECT_EQ(Editor->Model.OblSloi[3], current);
  // Layers 0 to 4 remain, so the slot of the old layer 5 has to be empty.
  EXPECT_EQ(Editor->Model.OblSloi[5], nullptr);
}

TEST_F(LayerDialogsTest, DeletionsThatAreRefusedSayWhy)
{
  struct TCase {
    int Row;
    const char* Message;
  };
  // Rows 4 and 1 hold a line too, yet they get their own messages: being current or first is
  // reported before the contents.
  for (const TCase& k : {TCase{4, "Текущий слой нельзя удалять"}, TCase{1, "Первый слой удалять нельзя"},
                         TCase{2, "Слой нельзя удалять, он содержит информацию"}}) {
    SCOPED_TRACE(k.Row);
    const std::vector<TState> before = States();
    TLayerTable t = Table();
    EXPECT_FALSE(t.DeleteRow(k.Row));
    EXPECT_EQ(LastMessage(), k.Message);
    EXPECT_EQ(t.RowCount(), 5);
    EXPECT_EQ(States(), before);
  }
}

TEST_F(LayerDialogsTest, OnlyTheCurrentLayerActive)
{
  TLayerTable t = Table();
  t.SetOnlyCurrentActive(true);
  for (int r = 1; r <= 5; ++r)
    EXPECT_EQ(t.RowLayer(r)->Dostup, r == 4) << r;
  EXPECT_TRUE(t.InactiveButtonsEnabled());
  // The column cannot be toggled, a new layer is inactive.
  EXPECT_FALSE(t.CellClick(TLayerTable::ColActive, 2));
  EXPECT_FALSE(View().Items(2)->Dostup);
  const int row = t.AddLayer();
  EXPECT_FALSE(t.RowLayer(row)->Dostup);
  // Another current layer: the old one is visible and inactive, the new one active.
  EXPECT_TRUE(t.CellClick(TLayerTable::ColCurrent, 2));
  EXPECT_EQ(View().Items(4)->SostS, 2);
  EXPECT_FALSE(View().Items(4)->Dostup);
  EXPECT_EQ(View().Items(2)->SostS, 1);
  EXPECT_TRUE(View().Items(2)->Dostup);
  // The current layer is never hidden.
  EXPECT_FALSE(t.CellClick(TLayerTable::ColVisible, 2));
  t.SetInactiveState(3);
  // The loop runs to RowCount() to take in the layer added above, which must follow the inactive
  // state as well.
  for (int r = 1; r <= t.RowCount(); ++r)
    EXPECT_EQ(t.RowLayer(r)->SostS, r == 2 ? 1 : 3) << r;
  bool only = false;
  t.Accept(only);
  EXPECT_TRUE(only);
  Editor->Context.SloyTek = uint16_t(t.NewTek()); // the caller's part
  // Unchecked, every layer is active again.
  TLayerTable again = Table(true);
  again.SetOnlyCurrentActive(false);
  EXPECT_FALSE(again.InactiveButtonsEnabled());
}

TEST_F(LayerDialogsTest, OkRenumbersInGridOrderAndRecoloursByLayer)
{
  TOblBufer* axes = View().Items(2);
  TOblBufer* dims = View().Items(4);
  TElement* axisLine = axes->Items(0);
  // The flag true means coloured by layer, so Accept replaces the 0 with the layer's new colour;
  // false below marks a colour of the element's own.
  axisLine->ColorEl = {0, true};
  dims->Items(0)->ColorEl = {RgbColor(1, 2, 3), false};
  TLayerTable t = Table();
  ASSERT_TRUE(t.DeleteRow(3));
  ASSERT_TRUE(t.DeleteRow(4)); // "Запас", now row 4
  // Five rows less two leave three, so the new layer gets row 4.
  const int row = t.AddLayer();
  EXPECT_EQ(row, 4);
  t.SetRowName(row, "Новый слой");
  t.SetRowName(2, "Оси 2");
  Answers->AnswerColor(Green);
  ASSERT_TRUE(t.CellClick(TLayerTable::ColColour, 2));
  bool only = false;
  t.Accept(only);
  ASSERT_EQ(View().Count(), 5);
  const std::vector<std::string> names{View().Items(1)->ImjS, "Оси 2", "Размеры", "Новый слой"};
  for (int i = 1; i < View().Count(); ++i) {
    SCOPED_TRACE(i);
    TOblBufer* l = View().Items(i);
    EXPECT_EQ(l->Nomsl, i);
    EXPECT_FALSE(l->NewSl);
    EXPECT_EQ(Editor->Model.OblSloi[size_t(i)], l);
    EXPECT_EQ(l->ImjS, names[size_t(i - 1)]);
  }
  EXPECT_EQ(View().Items(2), axes);
  EXPECT_EQ(View().Items(3), dims);
  EXPECT_EQ(axisLine->ColorEl, MakePColor(Green, true));
  // A fixed colour stays.
  EXPECT_EQ(dims->Items(0)->ColorEl, MakePColor(RgbColor(1, 2, 3), false));
}

TEST_F(LayerDialogsTest, NoLayerBeyondTheTwoHundredFiftyFifth)
{
  // The count includes layer zero, so the loop stops with layers 0 to 254 and leaves exactly one
  // number free, 255.
  while (View().Count() < MaxUserLayers)
    AddLayerEmpty({});
  TLayerTable t = Table();
  EXPECT_EQ(t.AddLayer(), MaxUserLayers);
  EXPECT_TRUE(W->Dialogs().Messages().empty());
  EXPECT_EQ(View().Count(), MaxUserLayers + 1);
  // Zero is no row, since rows start at 1, and so stands for a refusal.
  EXPECT_EQ(t.AddLayer(), 0);
  EXPECT_EQ(View().Count(), MaxUserLayers + 1);
  EXPECT_EQ(LastMessage(), "Новый слой не создан: в виде может быть не больше 255 слоев");
  t.Cancel();
  EXPECT_EQ(View().Count(), MaxUserLayers);
}

TEST_F(LayerDialogsTest, TheSeparationListsTheLayersAndMovesTheSelection)
{
  const std::vector<std::string> names{View().Items(1)->ImjS, "Оси", "Пустой", "Размеры", "Запас"};
  EXPECT_EQ(SeparationLayerNames(Editor->Model), names);
  TOblBufer* target = View().Items(3);
  target->Color = Blue;
  SetCurrent(1);
  // With the fixture's line this makes two in layer 1, both inside the selection window below.
  AddLine({10, 30}, {50, 30})->ColorEl = {0, true};
  SelectInWindow(*Editor, {0, 0}, {100, 100}, 1, true);
  CollectSelect(*Editor);
  ASSERT_EQ(Editor->Model.OblSelect.Count(), 2);
  // The cancelled pass comes first: it must leave the selection whole, because the second pass
  // moves it without selecting again.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    int shown = 0;
    Cmd->LayerSeparationDialog = [&](int& Layer) {
      ++shown;
      // The layer is set even when the dialog is cancelled, so only the returned value decides
      // whether anything moves.
      Layer = 3;
      return ok;
    };
    Cmd->StartCommand(CmdClass::SloyRassloenie);
    Idle();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
    EXPECT_EQ(target->Count(), ok ? 2 : 0);
    EXPECT_EQ(Layer().Count(), ok ? 0 : 2);
  }
  EXPECT_EQ(target->Items(1)->ColorEl, MakePColor(Blue, true));
  // One undo step brings both lines back.
  TekOtkat()->Get();
  EXPECT_EQ(target->Count(), 0);
  EXPECT_EQ(Layer().Count(), 2);
}
