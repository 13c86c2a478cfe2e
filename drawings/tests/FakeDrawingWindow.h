// A drawing window as the maker's tests keep it: its document, caption, stored drawing
// information and what the run did to it. The maker sees it only as a TCustomChild.
#pragma once

#include "draft2d/base/EditorContext.h"
#include "draft2d/model/OblOkn.h"
#include "persistence/XBSDoc.h"

#include <memory>
#include <string>

class TCustomChild;

struct TFakeDrawingWindow {
  TFakeDrawingWindow(TEditorContext& Ctx, std::string ACaption) : Editor(Ctx), Caption(std::move(ACaption))
  {
    TEditorScope scope(Editor);
    Document = std::make_unique<TOblOkn>("", 1.0);
  }
  ~TFakeDrawingWindow()
  {
    TEditorScope scope(Editor);
    Document->AllClear();
  }
  TEditorContext& Editor;
  std::string Caption;
  std::unique_ptr<TOblOkn> Document;
  TXBSDoc Info{"DrawingInfo"};
  // The user's unsaved edits.
  bool Modified = false;
  bool Closed = false;
  int Activated = 0;
  std::string SavedTo;
};

inline TFakeDrawingWindow& FakeWindowOf(TCustomChild& W) { return *reinterpret_cast<TFakeDrawingWindow*>(&W); }
inline TCustomChild* ChildOf(TFakeDrawingWindow& W) { return reinterpret_cast<TCustomChild*>(&W); }
