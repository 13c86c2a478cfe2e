// The chooser and editor of the groove presets: a profile type, the presets of that
// type in an editable grid, and one preset confirmed. It edits a copy of the caller's
// list; only OK copies the edited list back, and saving the presets file is the
// caller's part.
#pragma once

#include "settings/CutEdgeDocument.h"
#include "widgets/Form.h"

#include <cstdint>
#include <string>
#include <vector>

class QAction;
class QButtonGroup;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QTableWidget;

enum TCutTrajectoryMode { ctmContour, ctmElement, ctmFreeForm };

// Sets of groove types: bit n for type n.
using TCutTypeFilter = uint32_t;
constexpr TCutTypeFilter CutTypeBit(TCutType Type)
{
  return TCutTypeFilter{1} << Type;
}

enum TCutColumnTag { cttName, cttSign, cttWidth, cttDepth, cttOffset, cttOffset2, cttAngle, cttRadius, cttFragment };

// The groove type the chooser opens with; the program keeps one for its whole run, so
// that a chooser opens on the type last worked with.
struct TCutChooserState {
  TCutType CurrentType = ctNone; // none yet: the first profile's type
};

class TFrmCutParams : public TForm {
  Q_OBJECT

public:
  explicit TFrmCutParams(TCutChooserState& State, QWidget* Parent = nullptr);
  ~TFrmCutParams() override;

  // Each returns the chosen preset of ACutList, nullptr on cancel (ACutList then
  // stays as it was). With TrajMode the trajectory is offered and given back.
  static TCutParams* ChooseCut(TCutDocument& ACutList, TCutTrajectoryMode& TrajMode, TCutChooserState& State);
  static TCutParams* ChooseCut(TCutDocument& ACutList, TCutTypeFilter Filter, TCutChooserState& State);
  static TCutParams* ChooseCutBox(TCutDocument& ACutList, TCutChooserState& State);
  static TCutParams* ChooseCutCabinet(TCutDocument& ACutList, TCutChooserState& State);
  static TCutParams* ChooseEdgeCut(TCutDocument& ACutList, TCutChooserState& State);
  static TCutParams* ChooseCabinetAngle(TCutDocument& ACutList, TCutChooserState& State);

  // The steps of a choice, apart from the modal run. Prepare copies the list and keeps
  // the profiles of Filter (all for nullptr); TrajIndex < 0 hides the trajectory.
  void Prepare(const TCutDocument& ACutList, const TCutTypeFilter* Filter, int TrajIndex);
  // After OK: the edited list into ACutList and the chosen preset of it.
  TCutParams* Finish(TCutDocument& ACutList);
  int TrajectoryIndex() const;

  // The user's commands.
  void SelectType(TCutType Type);
  void AddCut();
  // Removes the selected presets.
  void DeleteCuts();
  // Ends an edit of a cell with the text typed.
  void EndEdit(int Row, TCutColumnTag Tag, const std::string& Text);
  // The name button: a name from the materials database into the text of the edit.
  std::string ChooseName(int Row, const std::string& Current);
  // The fragment button: a 2D fragment file.
  std::string ChooseFragment(const std::string& Current);
  // False, after telling the user, while a visible cell is empty.
  bool CanClose();

  // The profile types offered, in button order.
  std::vector<TCutType> ButtonTypes() const;
  TCutType CurrentType() const { return FState.CurrentType; }
  TCutDocument& CutList() { return FCutList; }
  const std::vector<TCutParams*>& ActiveCuts() const { return FActiveCuts; }
  // The text a cell shows.
  std::string CellText(const TCutParams& Cut, TCutColumnTag Tag) const;
  bool IsColumnVisible(TCutColumnTag Tag) const;

  QButtonGroup* BGCutType;
  QGroupBox* rgTraj;
  QTableWidget* VTCutList;
  QPushButton* ButtonHelp;
  QPushButton* ButtonAdd;
  QPushButton* ButtonDelete;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;
  QAction* aAddCut;
  QAction* aDelete;

  void done(int Result) override;

private:
  void FillGrid();
  void RebuildTrajectory();
  void UpdateButtons();
  void FitColumns();
  void ShowRow(int Row);

  TCutChooserState& FState;
  TCutDocument FCutList;
  std::vector<TCutParams*> FActiveCuts;
  QHBoxLayout* FButtonsLayout = nullptr;
  QButtonGroup* FTrajButtons = nullptr;
  int FTrajIndex = 0;
  bool FUpdating = false;
};
