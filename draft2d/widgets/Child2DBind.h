// The binding of a 2D window to its editor for one handler (the window's own files
// only).
#pragma once

#include "draft2d/model/OblOkn.h"
#include "draft2d/widgets/Child2D.h"

#include <Qt>

// The window's document, view state and paint box made the editor's current ones,
// and the previous document, paint box and canvas put back afterwards.
class TChild2D::TBind {
public:
  explicit TBind(TChild2D& W)
      : FScope(W.FEditor.Context), FContext(W.FEditor.Context), FModel(W.FEditor.Model), FOkn(FModel.OknTek),
        FWid(FModel.WidTek), FPaint(FContext.PaintBoxTek), FCanvas(FContext.CanvasTek), FPointer(FContext.PointerTek)
  {
    W.BindPaint();
    FContext.LoadParamCanvas(*W.FParamCanvas);
    if (FModel.OknTek != W.FOknObl.get()) {
      TNotDrawGuard quiet;
      W.FOknObl->Activate();
    }
  }
  ~TBind()
  {
    if (FOkn && FModel.OknTek != FOkn) {
      FModel.OknTek = FOkn;
      FModel.WidTek = FWid;
    }
    FContext.PaintBoxTek = FPaint;
    FContext.CanvasTek = FCanvas;
    FContext.PointerTek = FPointer;
  }
  TBind(const TBind&) = delete;
  TBind& operator=(const TBind&) = delete;

private:
  TEditorScope FScope;
  TEditorContext& FContext;
  TDraftModel& FModel;
  TOblOkn* FOkn;
  TOblWid* FWid;
  void* FPaint;
  IDraftCanvas* FCanvas;
  IDraftPointer* FPointer;
};


// The shift state of a Qt event.
inline TShiftState ShiftOf(Qt::KeyboardModifiers M, Qt::MouseButtons B)
{
  TShiftState s = 0;
  if (M & Qt::ShiftModifier)
    s |= ssShift;
  if (M & Qt::AltModifier)
    s |= ssAlt;
  if (M & Qt::ControlModifier)
    s |= ssCtrl;
  if (B & Qt::LeftButton)
    s |= ssLeft;
  if (B & Qt::RightButton)
    s |= ssRight;
  if (B & Qt::MiddleButton)
    s |= ssMiddle;
  return s;
}
