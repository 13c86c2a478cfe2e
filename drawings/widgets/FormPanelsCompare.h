// Before a drawing set is made: drills the model's holes and checks its positions with
// progress, lists what the check found, and lets the user go on, fix the listed
// objects, number everything anew or give up the whole run.
#pragma once

#include "drawings/numbering/PositionNumbering.h"
#include "settings/FurnPositionOptions.h"
#include "widgets/Form.h"

#include <pugixml.hpp>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QWidget;
class THoleDrilling;
class TModel3D;
class TUndo3D;

enum TPanelsCompareType { pctAll, pctPositions, pctDrill };

// The two objects of a listed message.
struct TListBoxObj {
  TObject3D* Obj1 = nullptr;
  TObject3D* Obj2 = nullptr;
};

// Messages of the check shown in a list as they come.
class TCompareMessageList : public HashNumbering::TArrangeMessageList {
public:
  explicit TCompareMessageList(QListWidget* ListBox) : FListBox(ListBox) {}

protected:
  void Changed(const HashNumbering::TArrangeMessage* Added) override;

private:
  QListWidget* FListBox;
};

class TFormPanelsCompare : public TForm {
  Q_OBJECT

public:
  TFormPanelsCompare(THoleDrilling* HoleDrilling, TModel3D* Model, TPanelsCompareType CompareType, TUndo3D* Undo,
                     const TFurnPositionOptions& Options, QWidget* Parent = nullptr);
  ~TFormPanelsCompare() override;

  // Shows the dialog modally with the position options of the settings; false when
  // the user cancelled.
  static bool ShowForm(THoleDrilling* HoleDrilling, TModel3D* Model, TPanelsCompareType CompareType, TUndo3D* Undo,
                       const std::string& AFileName = {});

  void SaveWindowSize(pugi::xml_node Node) const;
  void LoadWindowSize(const pugi::xml_node& Node);

  // Starts the work once the window is shown.
  void PostStart();
  bool Cancelled() const { return FCancel; }

  // For the tests, as a user sees them.
  QWidget* PanelDrill = nullptr;
  QWidget* PanelPos = nullptr;
  QWidget* PanelProgress = nullptr;
  QWidget* PanelErrors = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Image2 = nullptr;
  QLabel* Label3 = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QPushButton* ButtonCancel = nullptr;
  QListWidget* ListBoxErrors = nullptr;
  QPushButton* ButtonRePos = nullptr;
  QPushButton* ButtonFix = nullptr;
  QPushButton* ButtonNext = nullptr;
  QPushButton* ButtonCancel2 = nullptr;
  bool DrillDone() const { return FDrillDone; }
  bool PositionsDone() const { return FPositionsDone; }

private:
  void Work(HashNumbering::TArrangePositionMode Mode, bool Drill);
  void Progress(int Value, bool& Cancel);
  void ShowResult();
  void ShowProgressPanel();
  void Fix();
  void SetDone(QLabel* Image, bool Done);

  THoleDrilling* FHoleDrilling;
  TModel3D* FModel;
  TUndo3D* FUndo;
  TFurnPositionOptions FOptions;
  bool FCancel = false;
  TPanelsCompareType FCompareType;
  int FProgress = -1;
  bool FDrillDone = false;
  bool FPositionsDone = false;
};
