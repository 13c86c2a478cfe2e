// The editor while no tool runs: picking, selection by click and by window, Delete and
// Escape, and dragging the ends that meet at a point.
#include "editors3d/tests/ContourEditorTestSupport.h"

#include "editors3d/contour/ElemEditor.h"
#include "editors3d/contour/LineTool.h"
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Renderer.h"

#include <numbers>
#include <string>

namespace {

using ContourPickTest = ContourEditorFixture;

// The indices of the selected elements of the working copy.
std::string Selected(TContourEditorAction* E)
{
  std::string s;
  for (int i = 0; i < E->EditContour()->Count(); ++i)
    if (E->GetElemSelected((*E->EditContour())[i]))
      s += std::to_string(i);
  return s;
}

TEST_F(ContourPickTest, AWindowSelectsByItsDirection)
{
  // The rectangle's lines: 0 bottom, 1 right, 2 top, 3 left.
  StartEditor();
  struct TCase {
    T2DPoint From, To;
    TShiftState Mods;
    std::string Before, After;
  } cases[] = {
      // Left to right: what lies wholly inside (the left side).
      {{-10, -10}, {110, 110}, 0, "", "3"},
      // Right to left: what crosses the window or starts in it.
      {{110, -10}, {-10, 110}, 0, "", "023"},
      // With Shift the same drag deselects.
      {{110, -10}, {-10, 110}, ssShift, "0123", "1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.After);
    Editor->ClearSelection();
    if (!c.Before.empty())
      for (char i : c.Before)
        Editor->AddToSelection((*Editor->EditContour())[i - '0'], false);
    DragWindow(c.From, c.To, c.Mods);
    EXPECT_EQ(Selected(Editor), c.After);
    EXPECT_EQ(Editor->ChildAction(), nullptr);
  }
}

TEST_F(ContourPickTest, AClickOnALineOpensTheElementEditorOnlyWithAutoEdit)
{
  StartEditor();
  for (const bool autoEdit : {false, true}) {
    SCOPED_TRACE(autoEdit);
    Editor->SetAutoEdit(autoEdit);
    Editor->ClearSelection();
    ClickAt({60, 0.5});
    auto* tool = dynamic_cast<TElemEditorSubAction*>(Editor->ChildAction());
    if (autoEdit) {
      ASSERT_NE(tool, nullptr);
      EXPECT_EQ(tool->OrigElem(), (*Editor->EditContour())[0]);
      EXPECT_TRUE(Editor->Is2DSelected());
      Editor->FinishChild();
    } else {
      EXPECT_EQ(tool, nullptr);
      EXPECT_EQ(Selected(Editor), "0");
    }
  }
  // With something selected already, a Shift click adds to the selection.
  Editor->SetAutoEdit(true);
  Editor->ClearSelection();
  Editor->AddToSelection((*Editor->EditContour())[1], false);
  ClickAt({60, 0.5}, ssShift);
  EXPECT_EQ(Editor->ChildAction(), nullptr);
  EXPECT_EQ(Selected(Editor), "01");
}

TEST_F(ContourPickTest, AContourElementBeatsAnAuxiliaryLineAtTheSameDistance)
{
  StartEditor();
  Editor->AuxContour()->AddLine(-50, -2, 250, -2);
  struct TCase {
    double Y;
    bool Aux;
  } cases[] = {{-1, false}, {-0.5, false}, {-1.5, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Y);
    Editor->SetPos3(Editor->ContourToGlobal({60, c.Y}));
    Editor->SetPointAvailable(false);
    T2DElement* e = Editor->FindCurElem();
    EXPECT_EQ(e, c.Aux ? (*Editor->AuxContour())[0] : (*Editor->EditContour())[0]);
  }
}

TEST_F(ContourPickTest, DeleteRemovesTheSelectionInOneStep)
{
  StartEditor();
  Editor->AddToSelection((*Editor->EditContour())[0], false);
  Editor->AddToSelection((*Editor->EditContour())[2], false);
  const int steps = Editor->EditContour()->HistoryCount();
  Input.Type(vk::Delete);
  EXPECT_EQ(Editor->EditContour()->Count(), 2);
  EXPECT_TRUE(Editor->Selection().empty());
  EXPECT_EQ(Editor->EditContour()->HistoryCount(), steps + 1);
  Editor->UndoLast();
  EXPECT_EQ(Editor->EditContour()->Count(), 4);
  Editor->RedoLast();
  EXPECT_EQ(Editor->EditContour()->Count(), 2);
}

TEST_F(ContourPickTest, EscapeClearsASelectionAndOtherwiseReachesTheBase)
{
  std::vector<std::string> destroyed;
  Options->BeforeActionDestruction = [&](TBaseAction* A) { destroyed.push_back(A->ClassName()); };
  StartEditor();
  Editor->AddToSelection((*Editor->EditContour())[0], false);
  Input.Type(vk::Escape);
  EXPECT_TRUE(Editor->Selection().empty());
  EXPECT_FALSE(Editor->Finishing());
  EXPECT_TRUE(destroyed.empty());
  // Nothing selected and nothing changed: the base cancels the editor.
  Input.Type(vk::Escape);
  EXPECT_EQ(destroyed, std::vector<std::string>{"TContourEditorAction"});
  Editor = nullptr;
  DrainPosted();
}

TEST_F(ContourPickTest, ASharedEndDraggedMovesALineAndAnArcThatKeepsItsSweep)
{
  Body->Contour().Clear();
  Body->Contour().AddLine(0, 0, 100, 0);
  Body->Contour().AddArc({100, 0}, {150, 50}, {100, 50}, true);
  StartEditor();
  const double sweep = (*Editor->EditContour())[1]->AsArc().ArcAngle();
  ASSERT_NEAR(sweep, std::numbers::pi / 2, 1e-9);
  const int steps = Editor->EditContour()->HistoryCount();
  ClickAt({100, 0});
  auto* tool = dynamic_cast<TPointEditSubAction*>(Editor->ChildAction());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->EditCount(), 2);
  // Moved with no button down, committed by the next click.
  MoveTo({115, 30});
  const TPoint p = Pixel({115, 30});
  Now += 1000;
  Input.Press(mbLeft, p.X, p.Y);
  Input.Release(mbLeft, p.X, p.Y);
  EXPECT_EQ(Editor->ChildAction(), nullptr);
  const T2DLine& line = (*Editor->EditContour())[0]->AsLine();
  const T2DArc& arc = (*Editor->EditContour())[1]->AsArc();
  EXPECT_TRUE(Near(line.Pos2, {115, 30}, 1.0));
  EXPECT_TRUE(Near(line.Pos1, {0, 0}));
  EXPECT_TRUE(Near(arc.Pos1, line.Pos2, 1e-9));
  EXPECT_TRUE(Near(arc.Pos2, {150, 50}, 1e-9));
  EXPECT_NEAR(arc.ArcAngle(), sweep, 1e-9);
  EXPECT_EQ(Editor->EditContour()->HistoryCount(), steps + 1);
  // The release of the committing click opened nothing.
  EXPECT_TRUE(Editor->Selection().empty());
}

TEST_F(ContourPickTest, AnElementEditedToZeroLengthIsNotWrittenBack)
{
  StartEditor();
  auto* tool = Editor->RunSubAction<TPointEditSubAction>();
  T2DElement* bottom = (*Editor->EditContour())[0];
  TEditedObject* edit = tool->AddEditObject(bottom);
  edit->NewObj->AsLine().Pos2 = edit->NewObj->AsLine().Pos1;
  TEditedObject* other = tool->AddEditObject((*Editor->EditContour())[1]);
  other->NewObj->Move({5, 0});
  tool->ApplyEdits(false, true);
  EXPECT_TRUE(Near(bottom->AsLine().Pos2, {200, 0}));
  EXPECT_TRUE(Near((*Editor->EditContour())[1]->AsLine().Pos1, {205, 0}));
  // Dragging one end onto the other end of its own line leaves the line as it was.
  tool->ClearEditList();
  ASSERT_TRUE(tool->EditPoint({200, 100}));
  Editor->FinishChild();
}

TEST_F(ContourPickTest, ANestedListIsAddedAsColouredCopiesOfItsElements)
{
  Options->SetActiveColor(0x123456);
  StartEditor();
  auto* tool = Editor->RunSubAction<TAddSubAction>();
  T2DElemList nested;
  nested.AddLine(10, 10, 20, 20);
  nested.AddCircle(50, 50, 5);
  const int steps = Editor->EditContour()->HistoryCount();
  tool->AddElem(nested, true, true);
  ASSERT_EQ(Editor->EditContour()->Count(), 6);
  EXPECT_EQ(nested.Count(), 2);
  EXPECT_EQ(nested[0]->Color(), 0x123456u);
  for (int i = 4; i < 6; ++i) {
    const T2DElement* e = (*Editor->EditContour())[i];
    EXPECT_FALSE(e->IsList());
    EXPECT_NE(e, nested[i - 4]);
    EXPECT_EQ(e->Color(), 0x123456u);
  }
  EXPECT_EQ(Editor->EditContour()->HistoryCount(), steps + 1);
  // Without the active colour a single element keeps its own.
  auto line = std::make_unique<T2DLine>(T2DPoint(0, 0), T2DPoint(5, 5));
  tool->AddElem(std::move(line), false, false);
  EXPECT_EQ((*Editor->EditContour())[6]->Color(), ElementNoColor);
  EXPECT_EQ(Editor->EditContour()->HistoryCount(), steps + 1);
}

// Keeps what the editor draws: one stroke per call, with its colour, width and the
// object matrix it was drawn under.
class TRecordingRenderer : public TNullRenderer {
public:
  struct TStroke {
    TColor Color;
    double Width;
    TMatrix4 Matrix;
    int Points;
  };
  void SetColor(TColor Color, double) override { FColor = Color; }
  void SetLineWidth(double Value) override
  {
    TNullRenderer::SetLineWidth(Value);
    FWidth = Value;
  }
  void PushObjectMatrix(const TMatrix4& Matrix) override { FMatrix = Matrix; }
  void PopObjectMatrix() override { FMatrix = IdentityMatrix; }
  void DrawLines(TVectorList* Lines) override { Strokes.push_back({FColor, FWidth, FMatrix, Lines->Count()}); }
  int Count(TColor Color) const
  {
    int n = 0;
    for (const TStroke& s : Strokes)
      n += s.Color == Color;
    return n;
  }
  std::vector<TStroke> Strokes;

private:
  TColor FColor = 0;
  double FWidth = 1;
  TMatrix4 FMatrix = IdentityMatrix;
};

TEST_F(ContourPickTest, TheContourTheSelectionAndAToolsPreviewAreDrawnInThePlane)
{
  Body->SetLocalMatrix(CreateTranslationMatrix(5, 6, 7));
  StartEditor();
  Editor->SetLineColor(0x111111);
  Editor->SetSelectedLineColor(0x222222);
  Editor->SetDynamicLineColor(0x333333);
  Editor->SetAuxLineColor(0x444444);
  Editor->SetSelectedLineWidth(3);
  Editor->AuxContour()->AddLine(-50, -2, 250, -2);
  Editor->AddLine();
  ClickAt({40, 20});
  MoveTo({80, 60});
  Editor->AddToSelection((*Editor->EditContour())[1], false);
  TRecordingRenderer render;
  DS->AfterDrawModelForAction(&render);
  EXPECT_EQ(render.Count(0x111111), 4);
  EXPECT_EQ(render.Count(0x444444), 1);
  // The selected side, and the line tool's segment.
  EXPECT_EQ(render.Count(0x222222), 1);
  EXPECT_EQ(render.Count(0x333333), 1);
  for (const auto& s : render.Strokes) {
    EXPECT_TRUE(MatricesEqual(s.Matrix, Editor->ObjMatrix()));
    EXPECT_GE(s.Points, 2);
    if (s.Color == 0x222222) {
      EXPECT_DOUBLE_EQ(s.Width, 3);
    }
  }
  // The sizes: each line gets two extension lines and a dimension line.
  Editor->FinishChild();
  Editor->SetShowElemSizes(true);
  TRecordingRenderer sizes;
  DS->AfterDrawModelForAction(&sizes);
  EXPECT_EQ(sizes.Count(DS->GreyLinesColor()), 12);
}

} // namespace
