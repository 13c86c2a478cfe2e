// Read-only window with what the automatic sub-command of the current 2D window measured:
// distance and direction between two points, angle between two segments, a segment's
// slope, or a radius. OK closes it.
#pragma once

#include "draftcmds/engine/InfoValues.h"
#include "widgets/Form.h"

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TCommandEngine;

class TFormInfo : public TForm {
  Q_OBJECT

public:
  TFormInfo(int Kind, const TInfoValues& Values, QWidget* Parent = nullptr);

  int NomInfo() const { return FNomInfo; }
  // Panel 1 to 3.
  QFrame* Panel(int N) const { return FPanels[size_t(N - 1)]; }
  // Edit 1 to 7.
  QLineEdit* Edit(int N) const { return FEdits[size_t(N - 1)]; }
  QLabel* Label(int N) const { return FLabels[size_t(N - 1)]; }
  QPushButton* ButtonOk() const { return FOk; }

private:
  int FNomInfo;
  std::array<QFrame*, 3> FPanels{};
  std::array<QLineEdit*, 7> FEdits{};
  std::array<QLabel*, 7> FLabels{};
  QPushButton* FOk = nullptr;
};

// Makes the engine's measuring tools open the window modally with the values of the
// current window's automatic sub-command; a request while one is open is ignored.
void InstallInfoForm(TCommandEngine& Engine);
