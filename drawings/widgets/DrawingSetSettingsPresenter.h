// What the drawing-set settings dialog decides, apart from its widgets: the setting
// sets (choose, add, rename, delete, a set file saved or loaded), the rules of the
// text-output boxes and of the sort choice, the checks before OK, and the maker kept
// on the filters of whichever set is active.
#pragma once

#include "drawings/settings/CreateDrawingsParams.h"

#include <string>
#include <vector>

class TDrawingMaker;

// The dialog as the presenter sees it.
class IDrawingSetSettingsView {
public:
  virtual ~IDrawingSetSettingsView() = default;
  // Every control shows the active set.
  virtual void LoadControls() = 0;
  // The controls written into the active set; false when a check refused them (the
  // user was told).
  virtual bool SaveControls() = 0;
  // The set list and the caption show the sets anew.
  virtual void SetListChanged() = 0;
};

class TDrawingSetSettingsPresenter {
public:
  TDrawingSetSettingsPresenter(TDrawingMaker& Maker, IDrawingSetSettingsView& View);

  TDrawingMaker& Maker() const { return FMaker; }
  // The settings object in force; loading a set file replaces it.
  static TCreateDrawingsParams& Params();
  static TCreateDrawingsParamsSet& ActiveSet() { return ::ActiveSet(); }

  std::vector<std::string> SetNames() const;
  int ActiveIndex() const { return Params().ParamsSetList.ActiveSetIndex; }
  // The window caption with the active set's name.
  std::string Caption() const;

  // The set commands; false when refused or cancelled (nothing changed then).
  bool ChooseSet(int Index);
  bool AddSet();
  bool RenameSet();
  bool DeleteSet();
  bool SaveSetFile();
  bool LoadSetFile();

  // The refusal of a set name, translated; empty when the name is free. The active
  // set's own name counts as taken.
  static std::string SetNameError(const std::string& Name);
  // The maker's fastener and edge-band lists take the filters of the active set; with
  // CheckBands every band is shown again.
  void FollowActiveSet(bool CheckBands);

  // The two text-output boxes of a mode, and the mode of two boxes (neither checked
  // keeps Mode).
  static void TxtSaveBoxes(TTxtSaveMode Mode, bool& ToDisk, bool& ToLibrary);
  static TTxtSaveMode TxtSaveModeOf(bool ToDisk, bool ToLibrary, TTxtSaveMode Mode);
  // The items of "Сортировка сборок, крепежа и фурнитуры".
  static int SortAssemblyItem(TSpecifSortType Type);
  static TSpecifSortType SortAssemblyType(int Item);
  // The refusal of a blank-contour size without a blank contour; empty when fine.
  static std::string BlankContourError(const TCreateDrawingsParamsDrawing& Drawing);
  // A scale or length typed in a field; Default for text that is no number.
  static double NumberOf(const std::string& Text, double Default);
  // A number shown without trailing zeros.
  static std::string NumberText(double Value);

  // The file filter and title of the set files.
  static std::string SetFileFilter();
  static std::string SetFileTitle();

private:
  TDrawingMaker& FMaker;
  IDrawingSetSettingsView& FView;
};
