// Sections of the 2D drafting side: "Lines", "Text", "Drawings" with "Sizes",
// "Hatch" and "AutoBinding", and the parameter sets for drawing a 3D model as 2D
// views. Several of them hold nothing themselves: they load into and save from the
// drafting state of the settings object, which they are given at creation.
#pragma once

#include "platform/Color.h"
#include "settings/DraftingState.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsValues.h"

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <string>

class TMvrParamsLines {
public:
  explicit TMvrParamsLines(TDraftingState& Drafting) : FDrafting(Drafting) {}

  uint16_t LineType = 1;
  int LineTypeHide = 2;
  uint16_t WidthTolst = 2;
  uint16_t WidthTonk = 1;
  double WidthCustom = 2.0;
  uint16_t WidthAllTonk = 1;
  bool AllTonk = false;

  TDraftingState& Drafting() { return FDrafting; }
  const TDraftingState& Drafting() const { return FDrafting; }

  static const TSettingKeys<TMvrParamsLines>& Keys();
  // Also fills the drafting line-colour table and its current colour.
  void LoadFromXml(const pugi::xml_node& Node);
  void SaveToXml(pugi::xml_node Node) const;

private:
  TDraftingState& FDrafting;
};

class TMvrParamsText {
public:
  double HSimStr = 3.5;
  bool Italic = true;
  double Suzhenie = 1.0;
  double Step = 0;
  double UgolNaklon = 0;
  int16_t Napravlen = 0;
  std::string FontName;

  static const TSettingKeys<TMvrParamsText>& Keys();
  void LoadFromXml(const pugi::xml_node& Node);
  void SaveToXml(pugi::xml_node Node) const;
};

// "Sizes": the dimension parameters of the drafting state.
class TMvrParamsRazmer {
public:
  explicit TMvrParamsRazmer(TDraftingState& Drafting) : FDrafting(Drafting) {}

  TDraftingState& Drafting() { return FDrafting; }
  const TDraftingState& Drafting() const { return FDrafting; }

  static const TSettingKeys<TMvrParamsRazmer>& Keys();
  void LoadFromXml(const pugi::xml_node& Node);
  void SaveToXml(pugi::xml_node Node) const;

private:
  TDraftingState& FDrafting;
};

// "Hatch": the hatch parameters and the line-style buffer of the drafting state.
class TMvrParamsShtrih {
public:
  explicit TMvrParamsShtrih(TDraftingState& Drafting) : FDrafting(Drafting) {}

  TDraftingState& Drafting() { return FDrafting; }
  const TDraftingState& Drafting() const { return FDrafting; }

  static const TSettingKeys<TMvrParamsShtrih>& Keys();
  void LoadFromXml(const pugi::xml_node& Node);
  void SaveToXml(pugi::xml_node Node) const;

private:
  TDraftingState& FDrafting;
};

// The snapping modes, a set of up to 128 members kept as 16 bytes (member n is bit
// n of the bytes read as one little-endian number).
class TMvrParamsAutoBinding {
public:
  std::array<uint8_t, 16> AutoBindingStyle{};
  bool AutoBindingEnabled = false; // not stored

  bool Contains(int Member) const;
  void Include(int Member);
  void Exclude(int Member);
  bool IsEmpty() const;

  // The set is the element's own value; an empty set becomes {1, 2, 3, 4, 10}.
  void LoadFromXml(const pugi::xml_node& Node);
  void SaveToXml(pugi::xml_node Node) const;
};

class TMvrParamsDrawing {
public:
  explicit TMvrParamsDrawing(TDraftingState& Drafting)
      : FRazmer(Drafting), FShtrih(Drafting), FDrafting(Drafting)
  {
    CursorStep = 10.0;
  }

  TStringList MasStep;
  double CurrentStep = 0;
  TStringList MasMstb;
  double CursorStep = 10.0;
  double GridStep = 10.0;
  TStringList MasGridStep;
  double GridPointSize = 1.0;
  double StepOrtogonal = 90.0;
  // The program parts-list sheets are printed with, handed the sheet file.
  std::string PrintProgram = "Print10";

  TMvrParamsAutoBinding& AutoBinding() { return FAutoBinding; }
  TMvrParamsRazmer& Razmer() { return FRazmer; }
  TMvrParamsShtrih& Shtrih() { return FShtrih; }
  // False for a grid step below 0.005, else the stored switch.
  bool ShowGrig() const { return GetShowGrig(); }
  bool GetShowGrig() const;
  void SetShowGrig(bool Value) { FShowGrig = Value; }
  TDraftingState& Drafting() { return FDrafting; }
  const TDraftingState& Drafting() const { return FDrafting; }

  static const TSettingKeys<TMvrParamsDrawing>& Keys();
  void LoadFromXml(const pugi::xml_node& Node);
  void SaveToXml(pugi::xml_node Node) const;

private:
  TMvrParamsAutoBinding FAutoBinding;
  TMvrParamsRazmer FRazmer;
  TMvrParamsShtrih FShtrih;
  bool FShowGrig = false;
  TDraftingState& FDrafting;
};

enum TMvrModelViewParamsFastDrawStyle { fdsBodyAndHoles = 0, fdsOnlyBody = 1 };

// The parameters for drawing a 3D model as 2D views.
class TMvrModelViewParams {
public:
  int ViewStyle = 3;
  TColor HideLinesColor = 0xC0C0C0; // hex
  int HideLinesStyle = 0;
  bool ShowGabaritSizes = true;
  bool MakeObjectsBlocks = true;
  bool DrawPanelsTextureDirection = false;
  bool OptimizeLines = true; // not stored
  bool ShowProgress = true;  // not stored
  double DrawMstb = 0.1;
  TMvrModelViewParamsFastDrawStyle FastDrawStyle = fdsBodyAndHoles;
  double FastenerScale = 1.0;
  bool PositionsEnabled = true;
  int PositionsType = 0;
  bool PositionsForFast = true;
  bool PositionsForDetails = true;
  bool PositionsForAsm = true;
  bool PositionsDeleteDuplicates = false;
  TStringList PositionsExceptions;
  // Set by the dialogs that use the parameters; not stored.
  std::string InterCaption;
  bool InterWithGagSizes = false;
  bool InterWithObjInBlocks = true;
  bool InterWithMstbView = false;
  bool InterWithMstbFast = false;
  bool InterPositions = true;
  bool InterFast = true;

  // Only the stored fields are copied.
  void Assign(const TMvrModelViewParams& Src);
  // False when the name matches one of the exception masks (without regard to case).
  bool CanPosition(const std::string& AObjName) const;
  bool DrawPositions() const;
  void ClearInterfaceParams();

  static const TSettingKeys<TMvrModelViewParams>& Keys();
  void LoadFromXml(const pugi::xml_node& Node);
  void SaveToXml(pugi::xml_node Node) const;
};

// Items separated by commas, quoted when they hold a blank, a comma or a quote.
std::string ToCommaText(const TStringList& Items);
// Commas and unquoted blanks both separate items.
TStringList FromCommaText(std::string_view Text);
// File-mask matching: "*", "?" and bracketed sets ("[a-c]", "[!x]").
bool MatchesMask(std::string_view Name, std::string_view Mask);
