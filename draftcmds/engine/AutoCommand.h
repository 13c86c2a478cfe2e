// The automatic sub-command of a 2D window: a small tool that takes over the window's
// input for a while without ending the current command (zoom to a window, a new
// local origin, and the measuring tools), then gives the command back its step and
// prompt.
#pragma once

#include "draft2d/base/DraftRecords.h"

#include <cstdint>
#include <initializer_list>
#include <string>

class TCommandEngine;

// The tools by index.
inline constexpr uint8_t AutoDistance = 1, AutoAngle2 = 2, AutoCentre = 3, AutoZoom = 5, AutoLsk = 6,
                         AutoLineAngle = 22;

class TAutoCommand {
public:
  explicit TAutoCommand(TCommandEngine& Engine) : FEngine(Engine) {}

  Pnt p1;
  Pnt p2;
  bool FActive = false;
  uint8_t FAwtonomIndex = 0;
  uint8_t FCountPoint = 0;
  double FAnglePanels = 0;
  Primitiv Element;
  Primitiv Element1;

  bool Active() const { return FActive; }
  uint8_t AwtonomIndex() const { return FAwtonomIndex; }
  uint8_t CountPoint() const { return FCountPoint; }
  double AnglePanels() const { return FAnglePanels; }

  // Starts a tool; the caller then shows its first prompt with SetCommandStep (1).
  void RunCommand(uint8_t IndexCommand);
  // One event of the running tool.
  void ComDrawProc(bool Log);
  // The prompt of the current step.
  std::string Prompt(int Step) const;
  // Cursor kind of the prompt; 0 leaves it.
  int PromptCursor() const;

private:
  void DistanceStep(bool Log);
  void AngleStep();
  // The slope and centre tools: one element picked, measured and shown.
  void SingleElementStep(std::initializer_list<int> Kinds, int InfoKind);
  void ShowInfo(int Kind);
  void LskStep(bool Log);
  void ZoomStep(bool Log);
  // The element of the kinds under the cursor, highlighted; false when none.
  bool Pick(std::initializer_list<int> Kinds, Primitiv& Prm);
  // The tool ends: the command gets its step back.
  void End();
  static void Unhighlight(const Primitiv& Prm);

  TCommandEngine& FEngine;
};
