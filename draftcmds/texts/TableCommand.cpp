/*
 * Lets the user fill a table grid in a dialog, then drag the finished table to its place.
 * AfterCreate has BuildTable put the table into OblSelect, and OformTableDrawProc moves that
 * selection with the cursor and adds it to the current layer on a click. OblSelect carries the
 * table between the two, so with it empty the draw procedure does nothing.
 */
#include "draftcmds/texts/TableCommand.h"

#include "draft2d/editor/Editor2D.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "draftcmds/engine/Engine.h"
#include "draftcmds/texts/Tables.h"
#include "services/Localization.h"

void TcmOformTable::AfterCreate()
{
  TcmCommand::AfterCreate();
  TCommandEngine& E = Engine();
  TTableGrid grid;
  if (!E.TableDialog || !E.TableDialog(grid)) {
    CmdFinish = true;
    CmdCancel = true;
    return;
  }
  BuildTable(grid);
}

void TcmOformTable::GetPrompt(std::string& Text)
{
  SetCurN(CursorPoint);
  Text = TranslateText("Укажите точку привязки таблицы");
}

void TcmOformTable::ComDrawProc(bool Log)
{
  TcmCommand::ComDrawProc(Log);
  OformTableDrawProc(*this, Log);
}

void OformTableDrawProc(TcmOformTable& C, bool Log)
{
  T2DEditor& ed = C.Engine().Editor2D();
  TEditorContext& c = ed.Context;
  TDraftModel& m = ed.Model;
  std::array<Pnt, 11>& P = c.KomPnt;
  if (m.OblSelect.Count() == 0)
    return;
  if (C.CmdFirstRun) {
    C.CmdFirstRun = false;
    // BuildTable puts the table's top-left corner at the origin, so the shift runs from there to
    // P[1].
    P[3] = {0, 0};
    P[1] = c.CursorPnt;
    AffinSelected(P[1], P[3], false, 1, 0);
  }
  AffinSelected(P[1], P[3], false, 1, 0);
  if (!Log)
    return;
  P[1] = c.CursorPnt;
  if (!c.StepClick) {
    AffinSelected(P[1], P[3], false, 1, 0);
    return;
  }
  TOblBufer* layer = m.OblSloi[c.SloyTek];
  // Counted before the table goes in: a layer of 10 elements that gains one gives undo the range
  // 10 to 10.
  const int before = layer ? layer->Count() : 0;
  AffinSelectedToObl(P[1], P[3], true, layer, true, 1, 0);
  if (TOtkat* undo = TekOtkat(); undo && layer && layer->Count() > before) {
    undo->Add(before, layer->Count() - 1, layer);
    undo->AddCount();
  }
  m.OblSelect.AllClear();
  C.CmdFinish = true;
}

void RegisterTableCommand(TCommandEngine& Engine)
{
  Engine.Register<TcmOformTable>("TcmOformTable");
}
