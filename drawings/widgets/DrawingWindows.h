// The open drawing windows of a model, told apart by the drawing information each
// window keeps, and the window a drawing document is shown in.
#pragma once

#include "drawings/sheets/DrawingForms.h"
#include "widgets/ChildForm.h"

#include <cstdint>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IMainForm;
class TChild2D;

using TChildList = std::vector<TCustomChild*>;

class TDrawingForms {
public:
  // -1 (and type 0) for a window without drawing information.
  static int32_t GetChildModelID(TCustomChild& Child);
  static int32_t GetChildObjectID(TCustomChild& Child);
  static int32_t GetChildDrawingObjType(TCustomChild& Child);
  // The host's document windows of the model, in the host's order.
  static void GetChildListByModelID(IMainForm& Host, TChildList& List, int32_t ModelID);
  // The matching windows move from SrcList to List, keeping their order.
  static void GetChildListByObjUID(TChildList& SrcList, TChildList& List, int32_t ObjID);
  static void GetChildListByDrawingType(TChildList& SrcList, TChildList& List, int32_t DrawingObjType, bool AClear);
};

// Makes a drawing window of a class other than the host's own 2D window, for the host
// given; the window registers with its host, which owns it from then on.
using TDrawingWindowClass = std::function<TChild2D*(std::shared_ptr<IMainForm> Host)>;

// The drawings' windows as 2D drawing windows of a host: made by the window class when
// one is set, else by the host's own CreateChild2D.
class TDrawingWindowMaker : public IDrawingWindows {
public:
  explicit TDrawingWindowMaker(std::shared_ptr<IMainForm> Host, TDrawingWindowClass WindowClass = {});

  // Fails (EDrawingError) when the window made is no 2D drawing window.
  TDrawingWindowID NewWindow(const std::string& Caption) override;
  TOblOkn& WindowDocument(TDrawingWindowID Window) override;
  TEditorContext& WindowEditor(TDrawingWindowID Window) override;
  TXBSDoc& DrawingInfo(TDrawingWindowID Window) override;
  void Activate(TDrawingWindowID Window) override;

  // The id the drawing generator knows Window by (the window's own number); the window
  // is found by it again while it lives.
  TDrawingWindowID IdOf(TCustomChild& Window);
  // An EDrawingError when no window of that id was given out or it is gone.
  TCustomChild& WindowOf(TDrawingWindowID Window) const;

private:
  std::shared_ptr<IMainForm> FHost;
  TDrawingWindowClass FWindowClass;
  std::map<uint64_t, QPointer<TCustomChild>> FGiven;
};
