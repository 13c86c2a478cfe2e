// The step before a drawing set: the model's holes drilled, then its objects numbered
// where they have no position and the positions checked for equal objects numbered
// apart. The comparison dialog and the windowless driver both run it; what they show of
// it (progress, the list of findings, the questions) stays theirs.
#pragma once

#include "drawings/numbering/PositionNumbering.h"
#include "settings/FurnPositionOptions.h"

#include <functional>

class THoleDrilling;
class TModel3D;
class TUndo3D;

struct TDrillAndNumberStep {
  THoleDrilling* Drilling = nullptr;
  TModel3D* Model = nullptr;
  // The numbering's changes go into its history; null: none is kept.
  TUndo3D* Undo = nullptr;
  bool Drill = true;
  bool Number = true;
  HashNumbering::TArrangePositionMode Mode = HashNumbering::apmNew;
  TFurnPositionOptions Options;
  // Told of both parts' progress; may ask to stop.
  HashNumbering::TArrangeProgressEvent OnProgress;
  // Called when the holes are drilled, before the numbering.
  std::function<void()> Drilled;
  // What the check finds; null: it is not kept.
  HashNumbering::TArrangeMessageList* Findings = nullptr;
};

// False when the numbering could not be made. An error out of the numbering passes on.
bool DrillAndNumber(const TDrillAndNumberStep& Step);

// The position options of the program's settings; the defaults without settings.
TFurnPositionOptions SettingsPositionOptions();
