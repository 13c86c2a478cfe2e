// The line type and colour dialog on Qt widgets. It shows the state of its presenter
// (draftcmds/contours/LineTypeChange.h) and hands every action to it.
#pragma once

#include "draftcmds/contours/LineTypeChange.h"
#include "widgets/Form.h"

#include <array>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class TCommandEngine;

class TFormTLChange : public TForm {
  Q_OBJECT

public:
  TFormTLChange(const std::array<TPColor, LineColorTableSize>& Colors, TColor LayerColor, QWidget* Parent = nullptr);

  TLineTypeChoice& Choice() { return FChoice; }
  QListWidget* ListBoxLineTypes() const { return FList; }
  // The colour buttons by tag (1 to 4).
  QToolButton* ColourButton(int Tag) const { return FColours[size_t(Tag - 1)]; }
  QToolButton* KeepTypeButton() const { return FKeep; }
  QLabel* SampleBox() const { return FSample; }
  QPushButton* ButtonOk() const { return FOk; }
  // The parameters as OK writes them.
  void Apply(TLineTypeParams& P) const { FChoice.Apply(P); }

private:
  void Refresh();
  void ColourClicked(int Tag);

  std::array<TPColor, LineColorTableSize> FColors;
  TLineTypeChoice FChoice;
  bool FRefreshing = false;
  QListWidget* FList = nullptr;
  std::array<QToolButton*, 4> FColours{};
  QToolButton* FKeep = nullptr;
  QLabel* FSample = nullptr;
  QPushButton* FOk = nullptr;
};

// Shows the dialog modally; on OK it has written the line type and colour of Params.
bool ShowLineTypeChangeDialog(const std::array<TPColor, LineColorTableSize>& Colors, TColor LayerColor,
                              TLineTypeParams& Params);
// Makes the engine's line-type commands show the dialog with the editor's line colours
// and the current layer's colour.
void InstallLineTypeForm(TCommandEngine& Engine);
