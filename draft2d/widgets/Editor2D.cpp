/*
 * Fills a drafting editor from the settings, ties its document model to the current window and
 * gives checked access to the command engine. The constructor copies the values once, so later
 * changes to the settings don't reach the editor through it. The model's hooks look up the window
 * when they run, which lets the current window change or be absent. An engine must be installed
 * before Commands or IsDefaultCommand is called.
 */
#include "draft2d/widgets/Editor2D.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/furniture2d/Relinking.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/widgets/Blocks.h"
#include "draft2d/widgets/Child2D.h"
#include "draft2d/widgets/ExtClipboard.h"
#include "settings/MvrParams.h"
#include "settings/ParamsDrawing.h"
#include "settings/ParamsMain.h"

T2DEditor::T2DEditor()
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
    // A step of 0 or less falls back: 0 with a cursor step of 5 gives 5.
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
  // The leading :: selects the free function; the bare name would find the member being assigned.
  UpdateSelectedPanels = [](bool DeleteJoined) { ::UpdateSelectedPanels(DeleteJoined); };
  // What the model asks of the window it is shown in goes to the current one.
  Model.Hooks.Repaint2D = [this] { RepaintChild2D(*this); };
  Model.Hooks.UpdateContent = [this] {
    if (Child2DTek)
      Child2DTek->MainForm().UpdateContent();
  };
}

T2DEditor::~T2DEditor()
{
  // Members are destroyed after this body, when the scope has ended, so the blocks window is
  // released here while the context is still current.
  TEditorScope scope(Context);
  FormBlock.reset();
}

TExtClipboard& T2DEditor::ExtClipboard()
{
  if (!FExtClipboard)
    FExtClipboard = std::make_unique<TExtClipboard>(*this);
  return *FExtClipboard;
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
  return Context.DrawSettings.ShowGrid && Context.DrawSettings.GridStep >= 0.005;
}
