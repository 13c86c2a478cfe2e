/*
 * Picks out open child windows by numbers read from their drawing information, and hands drawing
 * windows to the generator as ids instead of pointers. A window gets its id through IdOf, which
 * records it in FGiven; the other calls turn the id back into a window through WindowOf and, where
 * a 2D document is needed, As2D. FGiven holds QPointers, which Qt sets to null when a window is
 * destroyed, so a stale id ends in an EDrawingError and not in a dangling pointer.
 */
#include "drawings/widgets/DrawingWindows.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/widgets/Child2D.h"
#include "drawings/DrawingError.h"
#include "persistence/XBSDoc.h"
#include "services/Localization.h"
#include "settings/MainForm.h"
#include "widgets/ChildForm.h"

#include <QString>

#include <algorithm>

namespace {

// With SrcList A1, B, A2 and a match on A, A2 moves first and then A1 goes before it: List is A1,
// A2 and SrcList is B. Going backwards also means that an erase does not shift the positions still
// to be visited. Windows already in List end up behind the moved ones.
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

// Copies pointers and takes nothing from the host. A ModelID of -1 matches the windows that have
// no ChildUID, as that is the default read for them.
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
  // Without clearing, repeated calls gather several types in one list, the type asked for last
  // standing in front.
  if (AClear)
    List.clear();
  MoveMatching(SrcList, List, [DrawingObjType](TCustomChild& C) { return GetChildDrawingObjType(C) == DrawingObjType; });
}

TDrawingWindowMaker::TDrawingWindowMaker(std::shared_ptr<IMainForm> Host, TDrawingWindowClass WindowClass)
    : FHost(std::move(Host)), FWindowClass(std::move(WindowClass))
{
}

TDrawingWindowID TDrawingWindowMaker::NewWindow(const std::string& Caption)
{
  TCustomChild* window = nullptr;
  if (FWindowClass)
    window = FWindowClass(FHost);
  else if (FHost)
    window = FHost->CreateChild2D(Caption);
  // No host and no window class, or a maker that returned null, gives an empty id and no
  // exception.
  if (!window)
    return {};
  // A window from FWindowClass is a TChild2D by its type, so this test matters for the host's own.
  // It stands before IdOf, so a window of the wrong kind gets no id.
  if (!dynamic_cast<TChild2D*>(window))
    throw EDrawingError(TranslateText("Окно чертежа не является окном 2D-документа") + " \"" + Caption + "\"");
  window->setWindowTitle(QString::fromStdString(Caption));
  return IdOf(*window);
}

TDrawingWindowID TDrawingWindowMaker::IdOf(TCustomChild& Window)
{
  // Drops the entries of destroyed windows, so that the map does not grow with every window ever
  // opened.
  std::erase_if(FGiven, [](const auto& Given) { return Given.second.isNull(); });
  FGiven[Window.UID()] = &Window;
  return TDrawingWindowID(Window.UID());
}

TCustomChild& TDrawingWindowMaker::WindowOf(TDrawingWindowID Window) const
{
  const auto found = FGiven.find(Window.Value());
  // Dead entries stay in the map until the next IdOf, so finding the id is not enough.
  if (found == FGiven.end() || found->second.isNull())
    throw EDrawingError("No drawing window " + std::to_string(Window.Value()) + " is open");
  return *found->second;
}

namespace {

TChild2D& As2D(TCustomChild& Window)
{
  // IdOf accepts any TCustomChild, so a valid id may still name a window that is not 2D.
  auto* w = dynamic_cast<TChild2D*>(&Window);
  if (!w)
    throw EDrawingError(TranslateText("Окно чертежа не является окном 2D-документа"));
  return *w;
}

} // namespace

TOblOkn& TDrawingWindowMaker::WindowDocument(TDrawingWindowID Window) { return As2D(WindowOf(Window)).OknObl(); }

TEditorContext& TDrawingWindowMaker::WindowEditor(TDrawingWindowID Window)
{
  return As2D(WindowOf(Window)).Editor2D().Context;
}

// The information belongs to TCustomChild, so this works for windows of other kinds too.
TXBSDoc& TDrawingWindowMaker::DrawingInfo(TDrawingWindowID Window) { return WindowOf(Window).DrawingInfo(); }

void TDrawingWindowMaker::Activate(TDrawingWindowID Window)
{
  TChild2D& w = As2D(WindowOf(Window));
  // A shown window comes to the front as well; the host hears of it from the window
  // system.
  if (w.isVisible()) {
    w.raise();
    w.activateWindow();
  }
  // Runs for a hidden window as well; just the raising above depends on visibility.
  w.ActivateChild();
  w.ShowAllForce();
}
