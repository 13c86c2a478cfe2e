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
  bool PoSloy = false;

  bool operator==(const TPColor&) const = default;
};

inline constexpr TPColor MakePColor(TColor Color, bool PoSloy) { return TPColor{Color, PoSloy}; }

// The current dimension parameters; the dimension commands give the fields their
// meaning. toslraz is the number of decimals of linear values, tosuraz the form of
// angular ones (0 degrees, 1 with minutes, 2 with minutes and seconds).
struct Tparraz {
  bool pozdop = false;
  bool rezba = false;
  bool polka = false;
  bool faska = false;
  bool diametr = false;
  int8_t zwezda = -1;
  std::string Kwalitet; // fit designation
  double vdop = 0;      // upper and lower deviation
  double ndop = 0;
  double vUdop = 0; // upper and lower angular deviation, degrees
  double nUdop = 0;
  bool Handrn = false; // dimension text typed by hand
  uint16_t tosuraz = 1;
  uint16_t toslraz = 1;
  bool izlom = false;

  bool operator==(const Tparraz&) const = default;
};

inline constexpr int LineColorTableSize = 11;

struct TDraftingState {
  TParStrih ParStrih;
  // Entries 0 to 10; LineColorCount of them are in use.
  // Entry 0, the auxiliary line, is pure green; the others black; none by layer
  // until the settings say so.
  std::array<TPColor, LineColorTableSize> LineColors{MakePColor(RgbColor(0, 255, 0), false)};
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

  // The current scale of the drafting view and its view switches. An editor that
  // never saw a settings file zooms by 2, does not snap and records pictures; a
  // settings file without these keys gives 1.4, 7 degrees and no recording.
  double MstbTek = 1.0;
  double ZoomFactor = 2.0;
  bool RecordWmf = true;
  bool OrthoOn = true;
  double OrthoZone = 0.0; // degrees
  bool LayerAvailable = true;

  // The line types (a set of 0..127, bit n of byte n / 8) whose lines, circles and
  // arcs the hatching takes as contour: {1, 6, 8, 9} until loaded.
  std::array<uint8_t, 16> LineStyleBuffer{0x42, 0x03};
  // The colour new layers and views get.
  TColor DefaultLayerColor = 0;

  bool operator==(const TDraftingState&) const = default;
};
