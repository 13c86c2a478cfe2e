// The part drawing of one furniture panel: its contour as one view, or as the face and
// the back view when blind holes are drilled from both faces, with holes, grooves,
// bands, facings and blank contour on them; the end view of a bent panel; the tables
// of hole symbols, hole coordinates, bands, facings and operations; the groove
// sections. Every piece is a drawer bound to an element of two sheet layouts; what the
// settings send to the next sheet makes a second sheet. The drawing-set maker makes
// one per panel, the panel editor one as the live picture of the panel it edits.
#pragma once

#include "drawings/sheets/AlignViews.h"
#include "drawings/drawers/DrawingCalc.h"
#include "drawings/sheets/DrawingDocument.h"
#include "drawings/drawers/DrawingSizes.h"
#include "drawings/settings/PartDrawingParams.h"

#include <memory>
#include <string>
#include <vector>

class TCachedFragments;
class TContourDrawer;
class TContourDrawers;
class TCutsViewDrawer;
class TFurnPanelCrop;
class TPanelBentViewDrawer;
class TTableButtsListDrawer;
class TTableFGRDrawer;
class TTableHolesCoordTwoDrawer;
class TTablePlasticsListDrawer;
struct TAlignViewsModelsParams;

class TDrawingPanel : public TCustomDrawing {
public:
  // DrawingObj's object must be a TFurnPanelCrop (EDrawingError otherwise), its holes
  // the drawing object's list. The panel is prepared at once (AfterCreate); nothing is
  // drawn before DrawAction. Fragments, when given, is the set's cache of symbols.
  TDrawingPanel(TDrawingObj* DrawingObj, TEditorContext& Editor, TDraftModel& Model,
                IDrawingWindows* Windows = nullptr, TCachedFragments* Fragments = nullptr);
  ~TDrawingPanel() override;

  TFurnPanelCrop& Panel() const { return *FPanel; }

  // Mirrors and turns the prepared panel (the master view and the bent view); a 2D
  // sizing base keeps its fixed corner.
  void TransformData(TSortAxis Axis, double Angle);
  // Sheet 1 into the drawing's document and, when anything goes to the next sheet,
  // sheet 2 into a document of its own.
  void DrawAction() override;
  // With two sheets, one window or library document per sheet, named by AName and
  // the sheet's number.
  void CreateWindow(const std::string& AName) override;
  void SaveToLibrary(ILibrary& ALibrary, const std::string& AName) override;
  // SaveToFile writes sheet 1 (the base's).

  void DrawShtamp(int ListIndex, int ListCount) override;
  // Finished width and height of the main view, then its full contour's.
  TBoundRect2P GetObjectGabarits() override;
  void DrawContent() override;
  void AfterDraw() override;
  double CalcMstb() override;
  // The free part of the sheet being built, on paper.
  TBoundRect2P GetDrawingArea() override;
  // Prepares the master view once; the constructor runs it.
  virtual void AfterCreate();

  // The active layout holds a visible element of AType.
  bool ElementNeeded(TAlignObjectType AType) const;
  bool NeedBentView() const;
  bool NeedButtsTable() const;
  bool NeedHolesCoordTable() const;
  // Counts the legend's rows, leaving the legend empty.
  bool NeedFRGTable();
  bool NeedPlasticsTable() const;
  bool NeedCutsView() const;

  int DrawContourCount() const { return FDrawContourCount; }
  void SetDrawContourCount(int Value) { FDrawContourCount = Value; }
  bool SecondPageExist() const { return FSecondPageExist; }
  // Sheet 2's document; null without a second sheet.
  TOblOkn* ChildOblOkn() const { return FChildOblOkn.get(); }
  TAlignViewsModel& AlignModelPage1() const { return *FAlignModelPage1; }
  TAlignViewsModel& AlignModelPage2() const { return *FAlignModelPage2; }
  TAlignViewsModel& ActiveAlignModel() const { return *FPanelAlignViewsActive; }
  TContourDrawer& OrigContourDrawer() const { return *FOrigContourDrawer; }
  TContourDrawers& ContourDrawers() const { return *FContourDrawers; }
  TPanelBentViewDrawer& BentViewDrawer() const { return *FBentViewDrawer; }
  TTableFGRDrawer& TableFGR() const { return *FTableFGR; }
  TTableHolesCoordTwoDrawer& TableHolesCoord() const { return *FTableHolesCoord; }
  TTableButtsListDrawer& TableButtsList() const { return *FTableButtsList; }
  TTablePlasticsListDrawer& TablePlasticsList() const { return *FTablePlasticsList; }
  TCutsViewDrawer& CutsViewDrawer() const { return *FCutsViewDrawer; }
  TCachedFragments* Fragments() const { return FFragments; }
  // The candidates the last CalcMstb of sheet 1 tried, in order, and the one it chose
  // (-1 on sheet 2).
  const std::vector<TContoursAlingItem>& Candidates() const { return FCandidates; }
  int ChosenCandidate() const { return FChosen; }

private:
  class TContoursInUse;
  class TSheetDocument;

  void BindDrawer(TAlignObjectType AType, TCustomItemDrawer& Drawer);
  // The views Views has filled from Master.
  void FillViews(TContourDrawer& Master, TContourDrawers& Views) const;
  // The contour views the layout shows: the drawing's own, or a trial group.
  TContourDrawers& Contours() const { return *FContoursInUse; }
  TContourDrawer& MainView() const;
  bool IsSheet1() const { return FPanelAlignViewsActive == FAlignModelPage1.get(); }

  // Every drawer of the active sheet drawn and laid out at Mstb, which is the current
  // scale for the time of the call.
  void BuildPage(double Mstb);
  void BindHoleTables();
  void DrawContours();
  void DrawBentView();
  void DrawButtsTable();
  void DrawPlasticsTable();
  void DrawFRGTable();
  void DrawHolesCoordTable();
  void DrawCutsView();
  // The holes of the main view and, with two views, of the second in the legend.
  void CollectFRGItems();

  // The scale a drawing Width by Height (model units) gets on the sheet.
  double EstimateScale(double Width, double Height) const;
  TContoursAlingItem TryOneView(double Angle, bool LayOut);
  TContoursAlingItem TryTwoViews(double Angle, TSortAxis Kept);
  int ChooseCandidate() const;

  std::unique_ptr<TAlignViewsModelsParams> FParamsPage1;
  std::unique_ptr<TAlignViewsModelsParams> FParamsPage2;
  std::unique_ptr<TAlignViewsModel> FAlignModelPage1;
  std::unique_ptr<TAlignViewsModel> FAlignModelPage2;
  TAlignViewsModel* FPanelAlignViewsActive = nullptr;
  std::unique_ptr<TContourDrawer> FOrigContourDrawer;
  std::unique_ptr<TContourDrawers> FContourDrawers;
  TContourDrawers* FContoursInUse = nullptr;
  std::unique_ptr<TPanelBentViewDrawer> FBentViewDrawer;
  std::unique_ptr<TTableFGRDrawer> FTableFGR;
  std::unique_ptr<TTableHolesCoordTwoDrawer> FTableHolesCoord;
  std::unique_ptr<TTableButtsListDrawer> FTableButtsList;
  std::unique_ptr<TTablePlasticsListDrawer> FTablePlasticsList;
  std::unique_ptr<TCutsViewDrawer> FCutsViewDrawer;
  int FDrawContourCount = 1;
  std::unique_ptr<TOblOkn> FChildOblOkn;
  bool FSecondPageExist = false;
  TFurnPanelCrop* FPanel;
  TCachedFragments* FFragments;
  std::vector<TContoursAlingItem> FCandidates;
  int FChosen = -1;
};
