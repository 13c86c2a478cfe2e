// What the specification and delivery-list tests share: settings in a folder of the
// test's own, a maker put in the accessor's place, a window side that keeps the
// windows it is asked for, a quiet host, and cabinet panels.
#pragma once

#include "draft2d/base/EditorContext.h"
#include "draft2d/model/OblOkn.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/maker/DrawingMaker.h"
#include "drawings/partslists/PartsListTables.h"
#include "drawings/tests/FakeDrawingWindow.h"
#include "drawings/tests/TestScenes.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "persistence/XBSNode.h"
#include "services/DialogAnswerer.h"
#include "settings/MainForm.h"
#include "settings/MvrParams.h"
#include "settings/SettingsFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace spectest {

using TWindow = TFakeDrawingWindow;

inline TWindow& Win(TDrawingWindowID W) { return FakeWindowOf(W); }
inline TDrawingWindowID Child(TWindow& W) { return ChildOf(W); }

// Plays both the maker's user interface and its window system without showing anything. It
// installs itself on construction and puts the previous one back on destruction, so nested
// instances must end in reverse order.
class TWindowSide : public IDrawingMakerUI, public IDrawingWindows {
public:
  explicit TWindowSide(TEditorContext& Ctx) : FCtx(Ctx) { FPrevious = SetDrawingMakerUI(this); }
  ~TWindowSide() override { SetDrawingMakerUI(FPrevious); }

  // Owns the windows for the life of this object. The IDs handed out lead back to them, so closing
  // a window only sets a flag and a test can still inspect it afterwards.
  std::vector<std::unique_ptr<TWindow>> Windows;
  std::vector<std::string> SpecificationFiles;
  int Compared = 0;
  bool CompareAnswer = true;
  // Answers of the next checks, in order; CompareAnswer once they are used up.
  std::vector<bool> CompareAnswers;

  std::vector<std::string> Captions() const
  {
    std::vector<std::string> out;
    for (const auto& w : Windows)
      out.push_back(w->Caption);
    return out;
  }

  // Takes prepared answers from the front, then falls back to CompareAnswer. With {false} queued
  // and the default left at true, the first check fails and later ones pass, while Compared counts
  // them all.
  bool ComparePanels(THoleDrilling&, TModel3D&, TUndo3D*) override
  {
    ++Compared;
    if (!CompareAnswers.empty()) {
      const bool answer = CompareAnswers.front();
      CompareAnswers.erase(CompareAnswers.begin());
      return answer;
    }
    return CompareAnswer;
  }
  std::vector<TDrawingWindowID> ModelWindows(int32_t) override { return {}; }
  // A window whose info lacks the value reports -1 as its object and 0 as its drawing type.
  int32_t WindowObjectID(TDrawingWindowID W) override { return Win(W).Info.ReadInteger("ObjUID", -1); }
  int32_t WindowDrawingType(TDrawingWindowID W) override { return Win(W).Info.ReadInteger("DrawingObjType", 0); }
  TXBSDoc& WindowDrawingInfo(TDrawingWindowID W) override { return Win(W).Info; }
  bool WindowModified(TDrawingWindowID) override { return false; }
  std::string WindowCaption(TDrawingWindowID W) override { return Win(W).Caption; }
  void SetWindowCaption(TDrawingWindowID W, const std::string& Caption) override { Win(W).Caption = Caption; }
  void SaveWindowToLibrary(TDrawingWindowID W, ILibrary&, const std::string& Name) override { Win(W).SavedTo = Name; }
  void CloseWindow(TDrawingWindowID W) override { Win(W).Closed = true; }
  // Reports success without touching the lists or the flag passed by reference, so the caller's
  // flag keeps its earlier value.
  bool ReplaceWindows(TDrawingObjects&, TDrawingObjects&, int32_t, bool, bool&) override { return true; }
  IDrawingWindows& DrawingWindows() override { return *this; }
  TFormProgressEvent OpenProgress(const std::string&, const std::string&) override
  {
    // The progress callback leaves its bool argument unchanged, so it never asks for a stop
    // itself.
    return [](double, bool&, const std::string&) {};
  }
  void CloseProgress() override {}
  // Stands in for a dialog that is confirmed: it records the file name and appends one new window
  // to Made, keeping what the caller already had there.
  bool RunSpecificationDialog(const std::string& FileName, std::vector<TDrawingWindowID>& Made) override
  {
    SpecificationFiles.push_back(FileName);
    Windows.push_back(std::make_unique<TWindow>(FCtx, "ГОСТ"));
    Made.push_back(Child(*Windows.back()));
    return true;
  }

  TDrawingWindowID NewWindow(const std::string& Caption) override
  {
    Windows.push_back(std::make_unique<TWindow>(FCtx, Caption));
    return Child(*Windows.back());
  }
  TOblOkn& WindowDocument(TDrawingWindowID W) override { return *Win(W).Document; }
  TEditorContext& WindowEditor(TDrawingWindowID) override { return FCtx; }
  TXBSDoc& DrawingInfo(TDrawingWindowID W) override { return Win(W).Info; }
  void Activate(TDrawingWindowID) override {}

private:
  TEditorContext& FCtx;
  IDrawingMakerUI* FPrevious = nullptr;
};

// Settings, store, maker and window side of one test, all undone at its end.
class TSpecificationsEnvironment {
public:
  // Out of line: the 2D workbench's headers do not mix with the 3D control's.
  TSpecificationsEnvironment();
  // Undoes the setup in an order that matters. The window side goes first because it refers to the
  // maker's context. The maker and the settings are each withdrawn from their global accessor
  // before they are destroyed, so no accessor is left with a dangling pointer.
  ~TSpecificationsEnvironment()
  {
    UI.reset();
    SetDrawingMaker(PreviousMaker);
    Maker.reset();
    SetCreateDrawingsParamsStore(PreviousStore);
    SetMvrParams(nullptr);
    Settings.reset();
    SetSettingsFolder({});
    SetSpecialFolderPath(CSIDL_PERSONAL, {});
    // With an error code the removal does not throw on a file system error, which would end the
    // program if it escaped a destructor.
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
  // The address of Store is registered globally and the destructor restores global state, so there
  // must be one object that stays where it was built.
  TSpecificationsEnvironment(const TSpecificationsEnvironment&) = delete;
  TSpecificationsEnvironment& operator=(const TSpecificationsEnvironment&) = delete;

  TCreateDrawingsParams& Params() { return CreateDrawingsParams(); }
  TCreateDrawingsParamsSet& Set() { return *Params().ActiveSet(); }
  TCrDrawingParSpecif& Specif() { return Set().Specif; }
  // Ends in a slash, so a file name can be appended directly.
  std::string TextFolder() const { return (Dir / "txt").string() + "/"; }
  // The regular files of the text folder, and whether anything else is there.
  std::vector<std::string> TextFiles(bool* OnlyFiles = nullptr) const
  {
    std::vector<std::string> out;
    if (OnlyFiles)
      *OnlyFiles = true;
    for (const auto& e : std::filesystem::directory_iterator(Dir / "txt")) {
      if (e.is_regular_file())
        out.push_back(e.path().filename().string());
      else if (OnlyFiles)
        *OnlyFiles = false;
    }
    // Directory iteration has no fixed order, so sorting lets tests compare the result with a
    // literal list.
    std::sort(out.begin(), out.end());
    return out;
  }

  std::filesystem::path Dir;
  std::unique_ptr<TMvrParams> Settings;
  TCreateDrawingsParamsStore Store;
  TCreateDrawingsParamsStore* PreviousStore = nullptr;
  std::unique_ptr<TDrawingMaker> Maker;
  TDrawingMaker* PreviousMaker = nullptr;
  std::unique_ptr<TWindowSide> UI;
};

// Without a name the panel gets one made from its position, so position "3" gives "Панель 3".
// Panels with different positions therefore also differ by name.
inline TFurnPanel* AddPanel(T3DObjectList* Owner, double W, double H, const std::string& Pos,
                            const std::string& Material, const std::string& Name = {})
{
  return test_scenes::AddPanel(Owner, {.W = W,
                                       .H = H,
                                       .Material = Material,
                                       .Sized = true,
                                       .ArtPos = Pos,
                                       .Name = Name.empty() ? "Панель " + Pos : Name});
}

// The band always sits on contour element 0, so repeated calls for one panel put several bands on
// the same element.
inline void AddSheetBand(TFurnPanel& P, const std::string& Material)
{
  test_scenes::AddBand(P.Butts(), {.Elem = 0, .Material = Material, .Thickness = 2, .Sign = "K", .Type = fbtSheet});
}

// The value of the header line named Name; "?" without one.
inline std::string HeaderOf(const TSpecificTable& T, const std::string& Name)
{
  for (int i = 0; i < int(T.Header.size()); ++i)
    if (T.HeaderName(i) == Name)
      return T.HeaderValue(i);
  return "?";
}

// The first row at or below From that holds Text in some cell; -1 when none does.
inline int RowWith(const TSpecificTable& T, const std::string& Text, int From = 0)
{
  // Rows are searched before columns and the cell must match in full. Passing the last hit plus
  // one as From finds the next row with the same text.
  for (int r = From; r < T.RowCount(); ++r)
    for (int c = 0; c < T.ColCount(); ++c)
      if (T.Cells(c, r) == Text)
        return r;
  return -1;
}

} // namespace spectest
