// The global state of the 2D drafting engine that the settings load into and save
// from: the line-colour table, the hatch and dimension parameters and a few view
// variables. The drafting subsystem owns these once it exists; until then they live
// here under the names it uses.
#pragma once

#include "services/Color.h"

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
};

// An element colour: its own colour, or the colour of its layer.
struct TPColor {
  TColor Color = 0;
  bool PoSloy = true;
};

// Dimension parameters: decimals of linear and angular dimensions.
struct Tparraz {
  uint16_t toslraz = 1;
  uint16_t tosuraz = 1;
};

inline constexpr int LineColorTableSize = 11;

extern TParStrih ParStrih;
// Entries 0 to 10; LineColorCount of them are in use.
extern std::array<TPColor, LineColorTableSize> LineColors;
extern int LineColorCount;
// The colour new lines get; a copy of entry 2 of the table after it is loaded.
extern TPColor CurrentLineColor;

extern Tparraz ParRaz;
extern double DimTextHeight;
extern std::string DimFontName;
extern bool DimItalic;
extern uint8_t DimArrowType;
extern double DimArrowSize;
extern uint8_t DimAdditionalTextMethod;

// The current scale of the drafting view and its view switches.
extern double MstbTek;
extern double ZoomFactor;
extern bool RecordWmf;
extern bool OrthoOn;
extern double OrthoZone; // degrees
extern bool LayerAvailable;

// The 16-byte line-style buffer and the colour new layers and views get.
extern std::array<uint8_t, 16> LineStyleBuffer;
extern TColor DefaultLayerColor;

// Puts the whole drafting state back to its start values.
void ResetDraftingState();
