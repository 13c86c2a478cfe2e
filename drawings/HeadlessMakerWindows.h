// A window side of the drawing-set maker without a screen, for tools and benches: no
// drawing window is open before a run, the drilling check drills without asking, and
// each drawing that would open in a window keeps its document until it is written as
// a sheet file.
#pragma once

#include "drawings/DrawingMaker.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class T2DEditor;
class TOblOkn;

class THeadlessMakerWindows : public IDrawingMakerUI, public IDrawingWindows {
public:
  // The windows' documents live in Editor (the maker's workbench editor).
  explicit THeadlessMakerWindows(T2DEditor& Editor);
  ~THeadlessMakerWindows() override;

  int Count() const { return int(FWindows.size()); }
  // Every window written as "<valid caption>.ldw" into Folder.
  void WriteSheets(const std::filesystem::path& Folder);

  bool ComparePanels(THoleDrilling& Drilling, TModel3D& Model, TUndo3D* Undo) override;
  std::vector<TCustomChild*> ModelWindows(int32_t) override { return {}; }
  int32_t WindowObjectID(TCustomChild& W) override;
  int32_t WindowDrawingType(TCustomChild& W) override;
  TXBSDoc& WindowDrawingInfo(TCustomChild& W) override;
  bool WindowModified(TCustomChild&) override { return false; }
  std::string WindowCaption(TCustomChild& W) override;
  void SetWindowCaption(TCustomChild& W, const std::string& Caption) override;
  void SaveWindowToLibrary(TCustomChild& W, ILibrary& Library, const std::string& Name) override;
  void CloseWindow(TCustomChild&) override {}
  bool ReplaceWindows(TDrawingObjects&, TDrawingObjects&, int32_t, bool, bool&) override { return true; }
  IDrawingWindows& DrawingWindows() override { return *this; }
  TFormProgressEvent OpenProgress(const std::string&, const std::string&) override { return {}; }
  void CloseProgress() override {}
  bool RunSpecificationDialog(const std::string&, std::vector<TCustomChild*>&) override { return false; }

  TCustomChild* NewWindow(const std::string& Caption) override;
  TOblOkn& WindowDocument(TCustomChild& W) override;
  TEditorContext& WindowEditor(TCustomChild&) override;
  TXBSDoc& DrawingInfo(TCustomChild& W) override;
  void Activate(TCustomChild&) override {}

private:
  struct TWindow;
  static TWindow& Of(TCustomChild& W);

  T2DEditor& FEditor;
  std::vector<std::unique_ptr<TWindow>> FWindows;
};
