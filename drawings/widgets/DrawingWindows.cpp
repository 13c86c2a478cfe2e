#include "drawings/widgets/DrawingWindows.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/widgets/Child2D.h"
#include "drawings/DrawingForms.h"
#include "drawings/DrawingObjects.h"
#include "persistence/XBSDoc.h"
#include "settings/MainForm.h"
#include "widgets/ChildForm.h"

#include <QString>

#include <algorithm>

namespace {

template <class Match>
void MoveMatching(TChildList& SrcList, TChildList& List, const Match& M)
{
  // From the end, inserting at the front: List keeps SrcList's order.
  for (int i = static_cast<int>(SrcList.size()) - 1; i >= 0; --i) {
    TCustomChild* c = SrcList[static_cast<size_t>(i)];
    if (!M(*c))
      continue;
    SrcList.erase(SrcList.begin() + i);
    List.insert(List.begin(), c);
  }
}

} // namespace

int32_t TDrawingForms::GetChildModelID(TCustomChild& Child) { return Child.DrawingInfo().ReadInteger("ChildUID", -1); }
int32_t TDrawingForms::GetChildObjectID(TCustomChild& Child) { return Child.DrawingInfo().ReadInteger("ObjUID", -1); }
int32_t TDrawingForms::GetChildDrawingObjType(TCustomChild& Child)
{
  return Child.DrawingInfo().ReadInteger("DrawingObjType", 0);
}

void TDrawingForms::GetChildListByModelID(IMainForm& Host, TChildList& List, int32_t ModelID)
{
  List.clear();
  for (TCustomChild* c : Host.DocumentChildren())
    if (c && GetChildModelID(*c) == ModelID)
      List.push_back(c);
}

void TDrawingForms::GetChildListByObjUID(TChildList& SrcList, TChildList& List, int32_t ObjID)
{
  List.clear();
  MoveMatching(SrcList, List, [ObjID](TCustomChild& C) { return GetChildObjectID(C) == ObjID; });
}

void TDrawingForms::GetChildListByDrawingType(TChildList& SrcList, TChildList& List, int32_t DrawingObjType,
                                              bool AClear)
{
  if (AClear)
    List.clear();
  MoveMatching(SrcList, List, [DrawingObjType](TCustomChild& C) { return GetChildDrawingObjType(C) == DrawingObjType; });
}

TCustomChild* CreateDrawingWindow(TCustomDrawing2DForm& Drawing, const std::string& AName, IMainForm& Host)
{
  const std::string caption = ValidFileName(AName, false);
  TCustomChild* child = Host.CreateChild2D(caption);
  if (!child)
    return nullptr;
  child->setWindowTitle(QString::fromStdString(caption));
  if (auto* c2 = dynamic_cast<TChild2D*>(child)) {
    TEditorScope scope(Drawing.EditorContext());
    c2->OknObl().Assign(Drawing.OblOkn());
  }
  if (TDrawingObj* d = Drawing.DrawingObj())
    d->SaveTo(child->DrawingInfo());
  return child;
}
