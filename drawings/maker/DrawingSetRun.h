// One drawing set while it is made: the settings it is made with, where its text
// outputs go, the host told of it and the window side it asks, the editor it is drafted
// on and the estimate it reads. The maker makes one at each of its entries and its steps read the run instead
// of the process-wide objects, which a run never writes to for its own needs.
#pragma once

#include "drawings/settings/DrawingSetOptions.h"

#include <memory>
#include <optional>
#include <string>

class IDrawingMakerUI;
class IEstimate;
class IMainForm;
class T2DEditor;
class TCreateDrawingsParams;
class TCreateDrawingsParamsSet;

// What one pass of the specification step makes: its output formats and whether its
// part tables split by material. A set with the GOST file makes a pass of its own for it.
struct TSpecifPass {
  TSpecifFileFormats Formats = 0;
  bool SplitMaterial = false;
  bool Has(TSpecifFileFormat Format) const { return (Formats & SpecifFormat(Format)) != 0; }
  bool operator==(const TSpecifPass&) const = default;
};

// The pass the settings Specif describe.
TSpecifPass SpecifPassOf(const TCrDrawingParSpecif& Specif);

class TDrawingSetRun {
public:
  // OutputFolder gets its closing "/" here (an empty one stays empty).
  TDrawingSetRun(TCreateDrawingsParams& Params, const std::string& OutputFolder, IMainForm* Host,
                 IDrawingMakerUI* Windows, T2DEditor& Editor);
  TDrawingSetRun(const TDrawingSetRun&) = delete;
  TDrawingSetRun& operator=(const TDrawingSetRun&) = delete;

  TCreateDrawingsParams& Params() const { return *FParams; }
  // The set of the settings the run is made with.
  TCreateDrawingsParamsSet& Settings() const;
  const std::string& OutputFolder() const { return FOutputFolder; }
  // Null: nobody is told.
  IMainForm* Host() const { return FHost; }
  // Null: there is no window side.
  IDrawingMakerUI* Windows() const { return FWindows; }
  T2DEditor& Editor() const { return *FEditor; }

  // Opened by the run when its drawings get operation tables; null otherwise.
  std::shared_ptr<IEstimate> Estimate;
  // The specification pass being made; none outside the specification step.
  std::optional<TSpecifPass> Specif;

private:
  TCreateDrawingsParams* FParams;
  std::string FOutputFolder;
  IMainForm* FHost;
  IDrawingMakerUI* FWindows;
  T2DEditor* FEditor;
};

// The text-output folder of the program's settings with its closing "/"; empty when
// there are no settings.
std::string SettingsTextFolder();
// Folder with its closing "/"; an empty one stays empty.
std::string WithClosingSlash(std::string Folder);
