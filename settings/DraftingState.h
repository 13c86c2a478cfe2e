// The state of the 2D drafting engine that the settings load into and save from: the
// line-colour table, the hatch and dimension parameters and a few view variables.
// The settings object holds the one read from the file; each drafting editor takes a
// copy of its own, so the state is a plain value that points at nothing.
#pragma once

#include "platform/Color.h"

#include <array>
#include <cstdint>
#include <string>

// Hatch parameters; the setters keep only values the hatching can draw.
struct TParStrih {
  uint16_t TypStrihV = 1;
  double StepStrihV = 3.0;
  int16_t NaklStrihV = 45;

  // Typ when it is 1 to 9, otherwise 1.
  void SetTypStrih(uint16_t Typ);
  // Step when it is 0.01 to 10000, otherwise 3.0.
  void SetStepStrih(double Step);
  // Nakl when it is -360 to 360, otherwise 45.
  void SetNaklStrih(int16_t Nakl);

  bool operator==(const TParStrih&) const = default;
};

// An element colour: its own colour, or the colour of its layer.
struct TPColor {
  TColor Color = 0;
  bool PoSloy = true;

  bool operator==(const TPColor&) const = default;
};

// Dimension parameters: decimals of linear and angular dimensions.
struct Tparraz {
  uint16_t toslraz = 1;
  uint16_t tosuraz = 1;

  bool operator==(const Tparraz&) const = default;
};

inline constexpr int LineColorTableSize = 11;

struct TDraftingState {
  TParStrih ParStrih;
  // Entries 0 to 10; LineColorCount of them are in use.
  std::array<TPColor, LineColorTableSize> LineColors{};
  int LineColorCount = 10;
  // The colour new lines get; a copy of entry 2 of the table after it is loaded.
  TPColor CurrentLineColor;

  Tparraz ParRaz;
  double DimTextHeight = 5.0;
  std::string DimFontName;
  bool DimItalic = true;
  uint8_t DimArrowType = 1;
  double DimArrowSize = 5.0;
  uint8_t DimAdditionalTextMethod = 0;

  // The current scale of the drafting view and its view switches.
  double MstbTek = 1.0;
  double ZoomFactor = 1.4;
  bool RecordWmf = false;
  bool OrthoOn = true;
  double OrthoZone = 7.0; // degrees
  bool LayerAvailable = true;

  // The 16-byte line-style buffer and the colour new layers and views get.
  std::array<uint8_t, 16> LineStyleBuffer{};
  TColor DefaultLayerColor = 0;

  bool operator==(const TDraftingState&) const = default;
};
