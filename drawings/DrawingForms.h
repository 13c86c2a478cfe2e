// The bases of drawing documents: a drawing owns the 2D document it is built into and
// saves it into a document library or a sheet file. Building runs on a named drafting
// editor (a workbench's), whose scale and drawing switch come back on every way out.
#pragma once

#include <memory>
#include <string>

class ILibrary;
class TDrawingObj;
class TEditorContext;
class TOblOkn;
class TDraftModel;

class TCustomDrawingForm {
public:
  explicit TCustomDrawingForm(TDrawingObj* DrawingObj) : FDrawingObj(DrawingObj) {}
  virtual ~TCustomDrawingForm() = default;
  TCustomDrawingForm(const TCustomDrawingForm&) = delete;
  TCustomDrawingForm& operator=(const TCustomDrawingForm&) = delete;

  TDrawingObj* DrawingObj() const { return FDrawingObj; }
  // A sheet drawn for another drawing shows that drawing's object.
  void SetDrawingObj(TDrawingObj* Value) { FDrawingObj = Value; }

  virtual void BuildDrawing() = 0;
  virtual void SaveToLibrary(ILibrary& ALibrary, const std::string& AName) = 0;
  virtual void SaveToFile(const std::string& FileName) = 0;

private:
  TDrawingObj* FDrawingObj; // not owned
};

class TCustomDrawing2DForm : public TCustomDrawingForm {
public:
  // The document is made on Editor's model, unnamed, at scale 1.
  TCustomDrawing2DForm(TDrawingObj* DrawingObj, TEditorContext& Editor, TDraftModel& Model);
  ~TCustomDrawing2DForm() override;

  TOblOkn& OblOkn() const { return *FOblOkn; }
  TEditorContext& EditorContext() const { return FEditor; }

  void BuildDrawing() override {}
  // BuildDrawing on the active document, screen drawing off; the scale and the switch
  // come back also when building fails.
  virtual void DrawAction();
  // A sheet file of the current version.
  void SaveToFile(const std::string& FileName) override;
  // The sheet as "<active path><valid name>.ldw", replacing a file of that name.
  void SaveToLibrary(ILibrary& ALibrary, const std::string& AName) override;

private:
  TEditorContext& FEditor;
  TDraftModel& FModel;
  std::unique_ptr<TOblOkn> FOblOkn;
};
