// One 2D drafting editor of the user-interface thread: its context, documents and
// layers, text renderer, the selection state, the command engine it is driven by and
// the drawing window that is current in it. Every handler of its windows makes the
// context current for its duration.
#pragma once

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/widgets/CommandEngine.h"
#include "draft2d/widgets/Selection.h"

#include <functional>
#include <memory>

class TChild2D;
class TElement;
class TExtClipboard;
class TFormBlock;

class T2DEditor {
public:
  // Takes a copy of the drafting state and drawing colours of the settings when there
  // are settings.
  T2DEditor();
  ~T2DEditor();
  T2DEditor(const T2DEditor&) = delete;
  T2DEditor& operator=(const T2DEditor&) = delete;

  TEditorContext Context;
  TDraftModel Model{Context};
  TFontRenderer Texts;
  // Installed by the command engine; not owned.
  I2DCommandEngine* Engine = nullptr;
  TChild2D* Child2DTek = nullptr; // not owned
  TSelect Select2D{*this};
  // The element the last pick or window step found; only compared, never followed
  // once the element may be gone.
  const TElement* LastPicked = nullptr;
  // The blocks window, made on first use.
  std::unique_ptr<TFormBlock> FormBlock;
  // How many 2D windows this editor made.
  int WindowCount = 0;
  // Set when Ortho was switched on; the drafting commands read and clear it.
  bool OrthoArmed = false;
  // The answer of the scale change's question, and the change in progress.
  bool ScaleTexts = false;
  bool ScaleChanging = false;
  // The furniture refreshes the selected panels after the selection was collected
  // (DeleteJoined: fasteners joined to unselected panels go); the furniture's own
  // refresh unless a test puts another in its place.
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

  // The editor's clipboard formats, made on first use.
  TExtClipboard& ExtClipboard();

  I2DCommandEngine& Commands() const;
  bool IsDefaultCommand() const;

private:
  std::unique_ptr<TExtClipboard> FExtClipboard;
};
