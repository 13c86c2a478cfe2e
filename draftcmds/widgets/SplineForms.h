// The hatch parameters dialog "Параметры штриховки": the material pattern, step and
// angle of new hatches with a sample, and the line types that bound contours. Its
// state and checks are those of THatchParamsDialog (draftcmds/contours/Hatching.h).
#pragma once

#include "draftcmds/contours/Hatching.h"
#include "widgets/Form.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TCommandEngine;

class TForm90 : public TForm {
  Q_OBJECT

public:
  explicit TForm90(QWidget* Parent = nullptr);

  QListWidget* Types() const { return FTypes; }
  QComboBox* StepBox() const { return FStep; }
  QComboBox* AngleBox() const { return FAngle; }
  QListWidget* Outside() const { return FOutside; }
  QListWidget* Inside() const { return FInside; }
  QPushButton* MoveRightButton() const { return FRight; }
  QPushButton* MoveLeftButton() const { return FLeft; }
  QLabel* Sample() const { return FSample; }
  QPushButton* ButtonOk() const { return FOk; }
  const THatchParamsDialog& State() const { return FState; }

  // A new type, step or angle: the sample follows, a wrong number comes back.
  void ParamsChanged();
  void MoveRight();
  void MoveLeft();
  void TryAccept();

private:
  void FillLineTypes();
  void DrawSample();

  THatchParamsDialog FState;
  QListWidget* FTypes = nullptr;
  QComboBox* FStep = nullptr;
  QComboBox* FAngle = nullptr;
  QListWidget* FOutside = nullptr;
  QListWidget* FInside = nullptr;
  QPushButton* FRight = nullptr;
  QPushButton* FLeft = nullptr;
  QLabel* FSample = nullptr;
  QPushButton* FOk = nullptr;
};

// Shows the dialog modally; true when it closed with OK.
bool ShowHatchDialog();
// The hatch command's parameter link opens the dialog from now on.
void InstallHatchDialog(TCommandEngine& Engine);
