// One 2D drafting editor: its context, documents and layers, text renderer, the
// selection state, the command engine it is driven by and the drawing view that is
// current in it (a window, or a view without one). It knows no window toolkit: what
// the windows add (the blocks window, the system's clipboard, the furniture's refresh
// of selected panels) is put in from above. Every handler of its views makes the
// context current for its duration.
#pragma once

#include "draft2d/base/EditorContext.h"
#include "draft2d/editor/ClipboardStore.h"
#include "draft2d/editor/CommandEngine.h"
#include "draft2d/editor/Selection.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/model/DraftModel.h"

#include <functional>
#include <memory>

class I2DView;
class TElement;

class T2DEditor {
public:
  // An editor working with Services (its maker's table; null raises EDraft2DError).
  // Takes a copy of the drafting state and drawing colours of the settings when there
  // are settings.
  explicit T2DEditor(std::shared_ptr<const TDraftServices> Services);
  ~T2DEditor();
  T2DEditor(const T2DEditor&) = delete;
  T2DEditor& operator=(const T2DEditor&) = delete;

  TEditorContext Context;
  TDraftModel Model{Context};
  TFontRenderer Texts;
  // Installed by the command engine; not owned.
  I2DCommandEngine* Engine = nullptr;
  I2DView* Child2DTek = nullptr; // the current view; not owned
  TSelect Select2D{*this};
  // The element the last pick or window step found; only compared, never followed
  // once the element may be gone.
  const TElement* LastPicked = nullptr;
  // The blocks window, made by the window layer on first use.
  std::unique_ptr<TEditorSlot> FormBlock;
  // How many 2D windows this editor made.
  int WindowCount = 0;
  // Set when Ortho was switched on; the drafting commands read and clear it.
  bool OrthoArmed = false;
  // The answer of the scale change's question, and the change in progress.
  bool ScaleTexts = false;
  bool ScaleChanging = false;
  // The furniture refreshes the selected panels after the selection was collected
  // (DeleteJoined: fasteners joined to unselected panels go). The maker of the editor
  // puts the furniture's own refresh in; empty, nothing is refreshed.
  std::function<void(bool DeleteJoined)> UpdateSelectedPanels;
  // The cursor sits on a bound point (small moves keep it there).
  bool AutoBindingEnabled = false;
  // The binding kinds of the automatic binding: ends 1, centres 2, intersections 3,
  // the local origin 4.
  bool BindEnds = true, BindCentres = true, BindIntersections = true, BindOrigin = true;
  // The arrow-key step, and the cursor step of the settings it falls back to.
  double CurrentStep = 10.0;
  double CursorStep = 10.0;

  // The grid counts as shown only from a step of 0.005.
  bool GridShown() const;

  // Where copies go: the editor's own store until a window puts the system's in.
  std::shared_ptr<IClipboardStore> Clipboard = std::make_shared<TMemoryClipboardStore>();

  I2DCommandEngine& Commands() const;
  bool IsDefaultCommand() const;
};

// Repaints View, or the editor's current view when none is given.
void RepaintChild2D(T2DEditor& Editor, I2DView* View = nullptr);
