// What every generated drawing has in common: a title-block drawer, a drawer for the
// table of a part's operations and the free part of its sheet. Building always runs the
// same steps (the free part first, then the scale, the views and tables, squeezing them
// onto the sheet, a last hook, the title block), and each kind of drawing supplies the
// pieces that differ.
#pragma once

#include "drawings/settings/ColumnFormats.h"
#include "drawings/sheets/DrawingForms.h"
#include "drawings/drawers/ItemDrawers.h"
#include "drawings/sheets/TitleBlockDrawer.h"

#include <functional>
#include <memory>
#include <string>

class ISpecificSheet;

// The columns of a part's operations table.
class TOutInfoFormatTablesOper : public TOutInfoFormat {
public:
  TOutInfoFormatTablesOper() : TOutInfoFormat({}) {}
  void Init() override;
};

// The drawer whose buffer receives a drawn specification sheet; the sheet layout tells
// table blocks by it.
class TSpecificSheetDrawer : public TCustomItemDrawer {};

// What a drawing needs of the sheet its operations table is drawn on, beyond the
// sheet's interface: the sheet is a drawing document of its own.
class ITableOperSheet {
public:
  virtual ~ITableOperSheet() = default;
  // Not owned; null takes it back.
  virtual void SetColumnAdapter(const TOutInfoFormat* Format) = 0;
  virtual void SetScalling(double Value) = 0;
};

class TCustomDrawing : public TCustomDrawing2DForm {
public:
  // Windows, when given, makes the windows CreateWindow shows the drawing in.
  TCustomDrawing(TDrawingObj* DrawingObj, TEditorContext& Editor, TDraftModel& Model,
                 IDrawingWindows* Windows = nullptr);
  ~TCustomDrawing() override;

  TShtampDrawer& ShtampDrawer() const { return *FShtampDrawer; }
  TSpecificSheetDrawer& TableOperSheetDrawer() const { return *FTableOperSheetDrawer; }
  // The sheet of the part's operations; a sheet that is a drawing takes this drawing's
  // object as its own.
  void SetTableOperSheetInterface(std::shared_ptr<ISpecificSheet> Value);
  const TBoundRect2P& DrawingArea() const { return FDrawingArea; }

  void BuildDrawing() override;

  virtual void DrawShtamp(int ListIndex, int ListCount);
  // Told why a title-block file could not be used (the maker gathers it into the run's
  // messages); without it the next kind of title block is drawn unsaid.
  std::function<void(const std::string&)> OnStampFault;
  // The drawn object's sizes for the title block.
  virtual TBoundRect2P GetObjectGabarits() { return {}; }
  virtual void DrawContent() {}
  // After the content was fitted into the format, before the title block.
  virtual void AfterDraw() {}
  virtual double CalcMstb() { return 0; }
  // 1 with the automatic scale of part drawings, else their fixed scale.
  virtual double GetMstbDrawing();
  virtual TBoundRect2P GetDrawingArea();
  virtual bool NeedShtamp() { return true; }

  // The title block goes on the sheet format, or into the layout of the content.
  static bool IsShtampOnFormat();
  static bool IsShtampInLayout();
  void DrawShtampOnFormat();
  void DrawShtampInLayout();
  bool HasTableOper() const { return FTableOperSheetInterface != nullptr; }
  // The operations sheet drawn, its elements copied into the operations drawer.
  void DrawTableOper();
  // The union of the extents of every layer of every view, in sheet units; all zero
  // when nothing is drawn.
  TBoundRect2P GetContentGabarits() const;
  // Content larger than the area is scaled down to it: view scales, text heights and
  // dimension text sizes.
  void FitToDrawingArea();
  // The content is centred in the area.
  void MoveToDrawingArea();

private:
  bool IsAssemblyDrawing() const;
  // False when no layer holds anything visible.
  bool ContentGabarits(TBoundRect2P& Rect) const;

  std::unique_ptr<TShtampDrawer> FShtampDrawer;
  std::unique_ptr<TSpecificSheetDrawer> FTableOperSheetDrawer;
  std::shared_ptr<ISpecificSheet> FTableOperSheetInterface;
  TBoundRect2P FDrawingArea;
};
