// The bases of drawing documents: a drawing owns the 2D document it is built into and
// saves it into a document library, a sheet file or a new drawing window. Building runs
// on a named drafting editor (a workbench's), whose scale and drawing switch come back
// on every way out.
#pragma once

#include "drawings/maker/DrawingWindowID.h"

#include <memory>
#include <string>

class ILibrary;
class TDrawingObj;
class TEditorContext;
class TOblOkn;
class TDraftModel;
class TXBSDoc;

// What a drawing needs of the windows it is shown in. The window layer implements it;
// this layer knows a window only by its id.
class IDrawingWindows {
public:
  virtual ~IDrawingWindows() = default;
  // A new 2D window captioned Caption, belonging to the host once made; the empty id
  // when none could be made.
  virtual TDrawingWindowID NewWindow(const std::string& Caption) = 0;
  virtual TOblOkn& WindowDocument(TDrawingWindowID Window) = 0;
  // The editor the window's document lives in.
  virtual TEditorContext& WindowEditor(TDrawingWindowID Window) = 0;
  virtual TXBSDoc& DrawingInfo(TDrawingWindowID Window) = 0;
  // The window becomes the active one and shows the whole drawing.
  virtual void Activate(TDrawingWindowID Window) = 0;
};

class TCustomDrawingForm {
public:
  explicit TCustomDrawingForm(TDrawingObj* DrawingObj) : FDrawingObj(DrawingObj) {}
  virtual ~TCustomDrawingForm() = default;
  TCustomDrawingForm(const TCustomDrawingForm&) = delete;
  TCustomDrawingForm& operator=(const TCustomDrawingForm&) = delete;

  TDrawingObj* DrawingObj() const { return FDrawingObj; }
  // The window CreateWindow made (the host's), the empty id before.
  TDrawingWindowID Window() const { return FWindow; }
  // A sheet drawn for another drawing shows that drawing's object.
  void SetDrawingObj(TDrawingObj* Value) { FDrawingObj = Value; }

  virtual void ActivateWindow() = 0;
  virtual void BuildDrawing() = 0;
  virtual void SaveToLibrary(ILibrary& ALibrary, const std::string& AName) = 0;
  virtual void SaveToFile(const std::string& FileName) = 0;
  virtual void CreateWindow(const std::string& AName) = 0;

protected:
  TDrawingWindowID FWindow;

private:
  TDrawingObj* FDrawingObj; // not owned
};

class TCustomDrawing2DForm : public TCustomDrawingForm {
public:
  // The document is made on Editor's model, unnamed, at scale 1. Windows, when given,
  // makes the windows CreateWindow shows the drawing in.
  TCustomDrawing2DForm(TDrawingObj* DrawingObj, TEditorContext& Editor, TDraftModel& Model,
                       IDrawingWindows* Windows = nullptr);
  ~TCustomDrawing2DForm() override;

  TOblOkn& OblOkn() const { return *FOblOkn; }
  // Where CreateWindow makes its window (not owned); a drawing made without one gets
  // it from its maker.
  void SetWindows(IDrawingWindows* Windows) { FWindows = Windows; }
  TEditorContext& EditorContext() const { return FEditor; }

  // A window made by CreateWindow is activated and shows the whole drawing.
  void ActivateWindow() override;
  void BuildDrawing() override {}
  // BuildDrawing on the active document, screen drawing off; the scale and the switch
  // come back also when building fails.
  virtual void DrawAction();
  // A sheet file of the current version.
  void SaveToFile(const std::string& FileName) override;
  // The sheet as "<active path><valid name>.ldw", replacing a file of that name.
  void SaveToLibrary(ILibrary& ALibrary, const std::string& AName) override;
  // A new window captioned with the valid file-name form of AName takes a copy of the
  // document and the drawing object's information, and is activated. The document
  // takes the window document's parent window and canvas. Fails (EDrawingError) when
  // there is no window side or it makes no window.
  void CreateWindow(const std::string& AName) override;

protected:
  TDraftModel& DraftModel() const { return FModel; }
  // Document in place of the one building and saving work on; the one held comes
  // back. A drawing of several sheets builds and saves each this way.
  std::unique_ptr<TOblOkn> ExchangeOblOkn(std::unique_ptr<TOblOkn> Document);

private:
  TEditorContext& FEditor;
  TDraftModel& FModel;
  IDrawingWindows* FWindows; // not owned
  std::unique_ptr<TOblOkn> FOblOkn;
};
