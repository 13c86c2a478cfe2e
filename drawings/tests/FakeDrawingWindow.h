// A drawing window as the maker's tests keep it: its document, caption, stored drawing
// information and what the run did to it. The maker knows it only by its id, which is
// the window's address as a number.
#pragma once

#include "draft2d/base/EditorContext.h"
#include "draft2d/model/OblOkn.h"
#include "drawings/maker/DrawingWindowID.h"
#include "persistence/XBSDoc.h"

#include <cstdint>
#include <memory>
#include <string>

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

inline TFakeDrawingWindow& FakeWindowOf(TDrawingWindowID W)
{
  return *reinterpret_cast<TFakeDrawingWindow*>(static_cast<uintptr_t>(W.Value()));
}
inline TDrawingWindowID ChildOf(TFakeDrawingWindow& W) { return TDrawingWindowID(reinterpret_cast<uintptr_t>(&W)); }
