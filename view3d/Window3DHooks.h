// What the 3D document window reaches in the layers above the view: the contour
// editor, the measuring command, the model error-check window, the joint updater, the
// elastic section of fragments, the furniture chooser and the converter of 2D sheets.
// The program fills the table once at start, before any window exists; an empty entry
// means the service is not there, and the window says so or does without it.
#pragma once

#include "platform/Color.h"
#include "platform/SeamEntries.h"

#include <functional>
#include <memory>
#include <span>
#include <string>

class IActionNotificationWindow;
class QWidget;
class T3DObjectList;
class TBaseAction;
struct TDraftServices;
class TMaterialList;
class TOblOkn;
class TParamFastener;
class TUndo3D;

// The contour editor of a view as the window sees it.
class IContourEditor3D {
public:
  virtual ~IContourEditor3D() = default;
  virtual TBaseAction* Action() = 0;
  virtual bool CanUndo() const = 0;
  virtual bool CanRedo() const = 0;
  virtual void UndoLast() = 0;
  virtual void RedoLast() = 0;
  virtual void SelectAll() = 0;
  virtual void ViewAll(bool DualMode, bool ASelected) = 0;
  virtual void SetOnContentChanged(std::function<void()> Handler) = 0;
  // The pictures of the editor's buttons, as indices into the host's image list.
  virtual void AssignButtonImages() = 0;

  struct TLineSet {
    double LineWidth = 1, SelectedLineWidth = 1, AuxLineWidth = 1;
    TColor AuxLineColor = 0, HighlightedLineColor = 0, SelectedLineColor = 0, DynamicLineColor = 0,
           SelectorLineColor = 0;
  };
  virtual void SetLineSet(const TLineSet& Lines) = 0;
};

enum TMeasure3DMode : uint8_t { m3dmDistance, m3dmAngle, m3dmLineAngle, m3dmRadius };

struct TWindow3DHooks {
  // The editor behind Action; null when Action is no contour editor.
  std::function<std::unique_ptr<IContourEditor3D>(TBaseAction* Action)> ContourEditor;
  // Starts the measuring command as a sub-command of Owner (it measures distances first).
  std::function<TBaseAction*(TBaseAction* Owner)> StartMeasure;
  // Switches Action to Mode when it is the measuring command; false otherwise.
  std::function<bool(TBaseAction* Action, TMeasure3DMode Mode)> SetMeasureMode;
  // The model error-check window, opened at the lower left of MainWindow.
  std::function<std::shared_ptr<IActionNotificationWindow>(QWidget* MainWindow)> NewErrorCheckWindow;
  // Rebuilds the joints of every elastic block of List and of List itself, one undo step.
  std::function<void(T3DObjectList* List, TUndo3D* Undo)> UpdateModelJoints;
  // Reads the "Elastic" section of Model into a transformer and writes it back.
  std::function<void(T3DObjectList* Model)> RewriteElasticSection;
  // The modal furniture chooser (every datum mode, every parametric kind); on OK File
  // is the chosen file and Param the chosen definition (the chooser's, or null).
  std::function<bool(std::string& File, const TParamFastener*& Param, TMaterialList* MtList)> ChooseFurniture;
  // Converts a 2D sheet holding a model into furniture in Dest; EstimateData receives
  // the estimate of the converted sheet.
  std::function<void(TOblOkn& Sheet, T3DObjectList* Dest, std::string& EstimateData)> ConvertSheet;
  // The drafting services a sheet is read with when no 2D editor is at hand (the
  // program's table).
  std::function<std::shared_ptr<const TDraftServices>()> SheetServices;
  // The typed cursor offset: two or three values; false when cancelled. Unset: the
  // offset form of the widgets.
  std::function<bool(double& Dx, double& Dy)> InputOffsetDxDy;
  std::function<bool(double& Dx, double& Dy, double& Dz)> InputOffsetDxDyDz;
};

// The table; filled by the program at start, read by the windows on the main thread.
TWindow3DHooks& Window3DHooks();
// The entries the program must fill, one row each, for its start-up check: all but the
// two typed offsets, which fall back to the widgets' form. A member added to the table
// without a decision here stops the build (Window3DHooks.cpp).
std::span<const TSeamEntry<TWindow3DHooks>> RequiredWindow3DHooks();
