// An editor context of its own for one operation that needs a current document (a
// fragment read into a contour, a preview drawn from a file): the caller's context, its
// documents, view, layer table and selection stay untouched, and nothing of the
// operation outlives it. The new context takes a copy of the caller's drafting state
// and drawing settings (the defaults without a caller), its drafting services, message
// dialogs and text renderer; without one it measures texts with a renderer of its own
// while the application's font system runs. It is current on this thread while it
// lives.
#pragma once

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"

#include <memory>

class TOwnEditor {
public:
  // Services serves when no editor is current; with none given there is nothing to
  // work with, and EDraft2DError says so.
  explicit TOwnEditor(std::shared_ptr<const TDraftServices> Services = nullptr);
  // Frees the document and the selection while the context is still current.
  ~TOwnEditor();
  TOwnEditor(const TOwnEditor&) = delete;
  TOwnEditor& operator=(const TOwnEditor&) = delete;

  // The context that was current when this one was made; null for none.
  TEditorContext* Caller() const { return FCaller; }
  // A new empty document made the current one, with its current view.
  TOblOkn& NewDocument();

private:
  TEditorContext* FCaller;
  std::unique_ptr<TFontRenderer> FTexts;

public:
  TEditorContext Context;
  TDraftModel Model{Context};

private:
  TEditorScope FScope{Context};

public:
  std::unique_ptr<TOblOkn> Document;
};
