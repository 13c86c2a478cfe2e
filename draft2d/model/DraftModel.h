// The documents and layers of one 2D editor: the current document, view and layer
// table, the target buffer of new elements and the selection buffer, with the hooks
// through which the model reaches the commands, the furniture and the window. One
// per editor context: attaching a model makes it the context's model until it ends.
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/model/OblBufer.h"

#include <array>
#include <functional>
#include <memory>

class TEditorContext;
class TOblOkn;
class TOblWid;
class TShapeList;

// The snap-point list of the current 2D window.
class ISnapWindow {
public:
  virtual ~ISnapWindow() = default;
  virtual void ClearSnapPoints() = 0;
  virtual bool AutoCapture() const = 0;
  virtual void AddSnapPoint(const Pnt& P) = 0;
  // A point of the given kind (end, middle, centre...); the plain list keeps only the point.
  virtual void AddSnapPointKind(const Pnt& P, int Kind)
  {
    (void)Kind;
    AddSnapPoint(P);
  }
};

// What the model asks of the window it is shown in (the elements' services are in
// DraftServices.h). Empty hooks do nothing.
struct TDraftHooks {
  // The current 2D window repaints itself.
  std::function<void()> Repaint2D;
  // The main form updates its content after the current view changed.
  std::function<void()> UpdateContent;
  // The running panel number that a document keeps with it.
  std::function<int32_t()> PanelNumber;
};

class TDraftModel {
public:
  explicit TDraftModel(TEditorContext& Context);
  ~TDraftModel();
  TDraftModel(const TDraftModel&) = delete;
  TDraftModel& operator=(const TDraftModel&) = delete;

  TEditorContext& Context() const { return FContext; }

  TOblOkn* OknTek = nullptr; // not owned
  TOblWid* WidTek = nullptr; // not owned
  std::array<TOblBufer*, 256> OblSloi{};
  TOblBufer* OblWrite = nullptr; // not owned
  TOblBufer OblSelect{ScratchLayerNumber};
  TOblPrimitiv OblPrimitiv2D{1};
  std::unique_ptr<TShapeList> ShapeList2D; // the edit points of the element being edited
  ISnapWindow* SnapWindow = nullptr; // not owned
  TDraftHooks Hooks;

  // Called by a document, a view or a layer that is freed: every reference to it is
  // cleared, and nothing else.
  void Forget(const TOblOkn* Okn);
  void Forget(const TOblWid* Wid);
  void Forget(const TOblBufer* Layer);

private:
  TEditorContext& FContext;
  TDraftModel* FPrevious;
};

// The model of the current editor context; raises EDraft2DError without one.
TDraftModel& Model();
// The same, or null.
TDraftModel* CurrentModel();
