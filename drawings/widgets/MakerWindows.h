// The drawing-set maker's window side in the program: the host's drawing windows, the
// drilling check, the dialog of open drawings, the progress windows and the drafting
// engine's parts-list dialog, which the host supplies.
#pragma once

#include "drawings/maker/DrawingMaker.h"
#include "drawings/widgets/DrawingWindows.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class IMainForm;
class TFormProgress;

// Runs the parts-list dialog on a ".spc" file; the sheet windows it made are appended.
// False when cancelled.
using TSpecificationDialogRunner = std::function<bool(const std::string& FileName, std::vector<TCustomChild*>& Windows)>;

class TDrawingMakerWindows : public IDrawingMakerUI {
public:
  TDrawingMakerWindows(std::shared_ptr<IMainForm> Host, TSpecificationDialogRunner SpecificationDialog);
  ~TDrawingMakerWindows() override;

  // Empty where the host gave none.
  const TSpecificationDialogRunner& SpecificationDialog() const { return FSpecificationDialog; }

  bool ComparePanels(THoleDrilling& Drilling, TModel3D& Model, TUndo3D* Undo) override;
  std::vector<TDrawingWindowID> ModelWindows(int32_t ModelID) override;
  int32_t WindowObjectID(TDrawingWindowID Window) override;
  int32_t WindowDrawingType(TDrawingWindowID Window) override;
  TXBSDoc& WindowDrawingInfo(TDrawingWindowID Window) override;
  bool WindowModified(TDrawingWindowID Window) override;
  std::string WindowCaption(TDrawingWindowID Window) override;
  void SetWindowCaption(TDrawingWindowID Window, const std::string& Caption) override;
  void SaveWindowToLibrary(TDrawingWindowID Window, ILibrary& Library, const std::string& Name) override;
  void CloseWindow(TDrawingWindowID Window) override;
  bool ReplaceWindows(TDrawingObjects& Drawings, TDrawingObjects& Assemblies, int32_t ModelID, bool TitlePageExist,
                      bool& TitlePageReplace) override;
  IDrawingWindows& DrawingWindows() override { return FWindows; }
  TFormProgressEvent OpenProgress(const std::string& Caption, const std::string& Text) override;
  void CloseProgress() override;
  TFormProgressFactory DrawingProgress() override;
  bool RunSpecificationDialog(const std::string& FileName, std::vector<TDrawingWindowID>& Windows) override;

private:
  std::shared_ptr<IMainForm> FHost;
  TDrawingWindowMaker FWindows;
  TSpecificationDialogRunner FSpecificationDialog;
  TFormProgress* FProgress = nullptr; // owned; a Qt window
};
