// Assembly drawings: the whole model, or one door, drawer or other furniture block, in
// up to seven orthographic views with position callouts and overall sizes, laid out
// around the front view; a block drawing may add parts-list tables of the block's
// panels, profiles and fittings below the views.
#pragma once

#include "drawings/sheets/DrawingDocument.h"
#include "drawings/sheets/ObjectViews.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class TCrDrawingParAssembly;
class TCrDrawingParAssemblyOnBlock;
class TDrawerListPositions;
class THoleDrilling;
class TList3D;
class TModel3D;
class T3DObjectList;
class TSpecificTable;

// The progress window a drawing reports its steps to; the window layer makes it.
class IFormProgress {
public:
  virtual ~IFormProgress() = default;
  // A report within the current step; Cancel comes back set once the user cancelled.
  virtual void OnProgress(double Percent, bool& Cancel, const std::string& Info) = 0;
  virtual void NextProgress() = 0;
  virtual bool Cancel() const = 0;
};

// Makes a progress window showing Text over Steps steps.
using TFormProgressFactory = std::function<std::unique_ptr<IFormProgress>(const std::string& Text, int Steps)>;

// What both assembly drawings share: the seven view drawers (front, back, left, right,
// top, bottom, standard), drawing the chosen ones with their callouts and sizes,
// arranging them around the front view, and the title block below everything.
class TCustomAssemblyDrawing : public TCustomDrawing {
public:
  ~TCustomAssemblyDrawing() override;

  TObjViewDrawer& FrontViewDrawer() const { return View(avFront); }
  TObjViewDrawer& BackViewDrawer() const { return View(avBack); }
  TObjViewDrawer& LeftViewDrawer() const { return View(avLeft); }
  TObjViewDrawer& RightViewDrawer() const { return View(avRight); }
  TObjViewDrawer& TopViewDrawer() const { return View(avTop); }
  TObjViewDrawer& BottomViewDrawer() const { return View(avBottom); }
  TObjViewDrawer& CustomViewDrawer() const { return View(avStandart); }
  TObjViewDrawer& View(TAssemblyViewType Type) const { return *FViews.at(size_t(Type)); }

  // The user stopped the drawing in its progress window: it has no content.
  bool Cancel() const { return FCancel; }
  // Without a factory the drawing runs to its end without a window.
  TFormProgressFactory ProgressWindow;

  double CalcMstb() override;

protected:
  TCustomAssemblyDrawing(TDrawingObj* DrawingObj, TEditorContext& Editor, TDraftModel& Model);

  // The options of the views: which are drawn, their parameters and scale.
  virtual const TCrDrawingParAssembly& ViewOptions() const = 0;
  // Draws the objects into one view.
  virtual void DrawViewObjects(TObjViewDrawer& View) = 0;
  // The sizes of one view after its callouts.
  virtual void DrawViewSizes(TObjViewDrawer& View);
  // Whether this drawing sets its standard view beside the front one when there is no
  // back view (a block drawing) rather than below it.
  virtual bool IsBlockDrawing() const { return false; }

  // The views drawn, decorated, placed and copied into the document; false (and the
  // document left empty) when the user cancelled.
  bool DrawViews();
  // The space between views and tables, in drawing units.
  double ViewGap() const;
  // B moved so that its left edge is on the document's and its top a gap below it,
  // then copied into the document.
  void PlaceBelowLeft(TOblBufer& B, double Gap);
  // The title block, when the drawing carries it, below everything at the right.
  void PlaceShtamp();

private:
  void PlaceViews(const TDrawerListPositions& Views, double Gap);

  std::array<std::unique_ptr<TObjViewDrawer>, 7> FViews;
  bool FCancel = false;
};

// The whole model (or the selection) in the views of the set's assembly options.
class TDrawingAssembly : public TCustomAssemblyDrawing {
public:
  TDrawingAssembly(TDrawingObj* DrawingObj, TEditorContext& Editor, TDraftModel& Model);

  TModel3D* Model3D() const { return FModel; }
  void DrawContent() override;

protected:
  const TCrDrawingParAssembly& ViewOptions() const override;
  void DrawViewObjects(TObjViewDrawer& View) override;

private:
  TModel3D* FModel;
};

// One furniture block with the parts-list tables of its contents.
class TDrawingAssemblyOnBlock : public TCustomAssemblyDrawing {
public:
  TDrawingAssemblyOnBlock(TDrawingObj* DrawingObj, TEditorContext& Editor, TDraftModel& Model);
  ~TDrawingAssemblyOnBlock() override;

  T3DObjectList* Block() const { return FBlock; }
  TSpecificTable& SpecificTablePanels() const { return *FSpecificTablePanels; }
  TSpecificTable& SpecificTableProfiles() const { return *FSpecificTableProfiles; }
  TSpecificTable& SpecificTableAsmFast() const { return *FSpecificTableAsmFast; }

  // Not owned. Without options the set's options of the drawing's kind are used.
  TCrDrawingParAssemblyOnBlock* Params() const { return FParams; }
  void SetParams(TCrDrawingParAssemblyOnBlock* Value) { FParams = Value; }
  // Not owned; the holes of the panels' table entries. May stay null.
  THoleDrilling* HoleDrilling() const { return FHoleDrilling; }
  void SetHoleDrilling(THoleDrilling* Value) { FHoleDrilling = Value; }

  void DrawContent() override;

  // The doors, boxes and other blocks of the model the set makes drawings of, each
  // list in walk order.
  static void GetBlockList(TModel3D& AModel, TList3D& ADoorList, TList3D& ABoxList, TList3D& ABlockList);

protected:
  const TCrDrawingParAssembly& ViewOptions() const override;
  void DrawViewObjects(TObjViewDrawer& View) override;
  void DrawViewSizes(TObjViewDrawer& View) override;
  bool IsBlockDrawing() const override { return true; }

private:
  TCrDrawingParAssemblyOnBlock& Options() const;
  bool IsDoor() const;
  bool IsBox() const;
  void DrawTables();

  T3DObjectList* FBlock;
  std::unique_ptr<TSpecificTable> FSpecificTablePanels;
  std::unique_ptr<TSpecificTable> FSpecificTableProfiles;
  std::unique_ptr<TSpecificTable> FSpecificTableAsmFast;
  TCrDrawingParAssemblyOnBlock* FParams = nullptr;
  THoleDrilling* FHoleDrilling = nullptr;
};
