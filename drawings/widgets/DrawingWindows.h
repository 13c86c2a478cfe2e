// The open drawing windows of a model, told apart by the drawing information each
// window keeps, and the window a drawing document is shown in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IMainForm;
class TCustomChild;
class TCustomDrawing2DForm;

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

// A new window of the host captioned with the valid file-name form of AName, holding a
// copy of the drawing's document and its drawing information; null when the host
// makes no window.
TCustomChild* CreateDrawingWindow(TCustomDrawing2DForm& Drawing, const std::string& AName, IMainForm& Host);
