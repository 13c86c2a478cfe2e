/*
 * Sets an editor up from the settings, when there are any, and links its model to the view current
 * in it. The model's hooks look the view up at each call, so they follow a change of Child2DTek
 * and do nothing while it is null. Command queries go through Commands(), which throws while no
 * engine is installed.
 */
#include "draft2d/editor/Editor2D.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/editor/View2D.h"
#include "draft2d/model/ShapeList.h"
#include "settings/MainForm.h"
#include "settings/MvrParams.h"
#include "settings/ParamsDrawing.h"
#include "settings/ParamsMain.h"

T2DEditor::T2DEditor(std::shared_ptr<const TDraftServices> Services) : Context(std::move(Services))
{
  if (TMvrParams* p = MvrParams()) {
    Context.Drafting = p->Drafting();
    const TMvrParamsColors& c = p->Colors();
    Context.DrawSettings.SysColor = c.SysColor;
    Context.DrawSettings.jrk_color = c.jrk_color;
    Context.DrawSettings.wid_color = c.wid_color;
    Context.DrawSettings.ColorFon = c.ColorFon;
    Context.DrawSettings.LskColor = c.LskColor;
    Context.DrawSettings.LskSize = c.LskSize;
    TMvrParamsDrawing& d = p->Drawing();
    Context.DrawSettings.GridStep = d.GridStep;
    Context.DrawSettings.ShowGrid = d.GetShowGrig();
    CursorStep = d.CursorStep;
    // A stored step of zero or less falls back to the cursor step.
    CurrentStep = d.CurrentStep > 0 ? d.CurrentStep : d.CursorStep;
    // A set never loaded is empty: the defaults hold then.
    if (const TMvrParamsAutoBinding& b = d.AutoBinding(); !b.IsEmpty()) {
      BindEnds = b.Contains(1);
      BindCentres = b.Contains(2);
      BindIntersections = b.Contains(3);
      BindOrigin = b.Contains(4);
    }
  }
  Context.Texts = &Texts;
  // What the model asks of the window it is shown in goes to the current one.
  Model.Hooks.Repaint2D = [this] { RepaintChild2D(*this); };
  Model.Hooks.UpdateContent = [this] {
    if (Child2DTek)
      Child2DTek->MainForm().UpdateContent();
  };
}

T2DEditor::~T2DEditor()
{
  TEditorScope scope(Context);
  // Reset here while the context is current; left to member destruction, the blocks window would
  // go after scope has ended.
  FormBlock.reset();
}

void RepaintChild2D(T2DEditor& Editor, I2DView* View)
{
  if (I2DView* v = View ? View : Editor.Child2DTek)
    v->RepaintAll();
}

I2DCommandEngine& T2DEditor::Commands() const
{
  if (!Engine)
    throw EDraft2DError("no drafting command engine is installed in the 2D editor");
  return *Engine;
}

bool T2DEditor::IsDefaultCommand() const
{
  return Commands().CurrentCommandClass() == CmdClass::Default;
}

bool T2DEditor::GridShown() const
{
  // A step of 0.004 keeps the grid hidden even with ShowGrid on.
  return Context.DrawSettings.ShowGrid && Context.DrawSettings.GridStep >= 0.005;
}
