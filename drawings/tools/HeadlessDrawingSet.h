// The drawing set of a model file made without a screen: the model in a designer of its
// own, windows that only keep their sheets, messages printed instead of shown. The
// drawset tool and the drawing-set bench run the maker through this.
#pragma once

#include "drawings/maker/DrawingMaker.h"
#include "drawings/settings/DrawingSetOptions.h"
#include "kernel3d/Designer3D.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ILibrary;
class T2DEditor;
class TOblOkn;

// The model of a file in a designer of its own. Loading raises when the file is no
// model file. BuildFailures names each object whose build failed, with the reason; an
// extrusion that could not be built (its values beyond the model's limits) is taken out
// of the model for the set, and goes back into the model saved into a library.
class TModelFileDocument : public IDrawingSetDocument {
public:
  explicit TModelFileDocument(const std::string& FileName);
  const std::vector<std::string>& BuildFailures() const { return FBuildFailures; }
  ~TModelFileDocument() override;
  TModel3D* Model() const override;
  TFurnArticle* Article() const override { return FArticle.get(); }
  int32_t UID() const override { return 1; }
  TUndo3D* Undo() const override { return nullptr; }
  void SaveToLibraryPath(const std::string& Path) override;

private:
  struct TLeftOut {
    T3DObjectList* Owner;
    int Index;
    std::unique_ptr<TObject3D> Object;
  };

  TDesigner3D FDS;
  std::unique_ptr<TFurnArticle> FArticle;
  std::vector<std::string> FBuildFailures;
  // In the order taken out; freed before the designer.
  std::vector<TLeftOut> FLeftOut;
};

// Windows without a screen: each keeps its document until it is written as a sheet or
// into a library; the comparison step drills and numbers the new objects, and the GOST
// parts-list sheets are made, as their windows do when nobody touches them; the progress of a run into a library goes to OnProgress
// when one is set.
class THeadlessDrawingWindows : public IDrawingMakerUI, public IDrawingWindows {
public:
  explicit THeadlessDrawingWindows(T2DEditor& Editor);
  ~THeadlessDrawingWindows() override;

  TFormProgressEvent OnProgress;

  // Every window written as "<caption>.ldw" into Folder (a caption met again gets a
  // number, so no sheet writes over another); the number written.
  int WriteSheets(const std::filesystem::path& Folder);

  bool ComparePanels(THoleDrilling& Drilling, TModel3D&, TUndo3D*) override;
  std::vector<TDrawingWindowID> ModelWindows(int32_t) override { return {}; }
  int32_t WindowObjectID(TDrawingWindowID W) override;
  int32_t WindowDrawingType(TDrawingWindowID W) override;
  TXBSDoc& WindowDrawingInfo(TDrawingWindowID W) override;
  bool WindowModified(TDrawingWindowID) override { return false; }
  std::string WindowCaption(TDrawingWindowID W) override;
  void SetWindowCaption(TDrawingWindowID W, const std::string& Caption) override;
  void SaveWindowToLibrary(TDrawingWindowID W, ILibrary& Library, const std::string& Name) override;
  void CloseWindow(TDrawingWindowID) override {}
  bool ReplaceWindows(TDrawingObjects&, TDrawingObjects&, int32_t, bool, bool&) override { return true; }
  IDrawingWindows& DrawingWindows() override { return *this; }
  TFormProgressEvent OpenProgress(const std::string&, const std::string&) override { return OnProgress; }
  void CloseProgress() override {}
  // The parts-list sheets of the file as its dialog makes them when nobody touches it,
  // each a window of this host; a file that cannot be read is said and makes none.
  bool RunSpecificationDialog(const std::string& FileName, std::vector<TDrawingWindowID>& Windows) override;

  // Ids count the windows made from 1.
  TDrawingWindowID NewWindow(const std::string& Caption) override;
  TOblOkn& WindowDocument(TDrawingWindowID W) override;
  TEditorContext& WindowEditor(TDrawingWindowID) override;
  TXBSDoc& DrawingInfo(TDrawingWindowID W) override;
  void Activate(TDrawingWindowID) override {}

private:
  struct TWindow;
  // An EDrawingError for an id this host did not give out.
  TWindow& Of(TDrawingWindowID W) const;
  // Runs Write with W's document as the editor's current one.
  void AsCurrent(TWindow& W, const std::function<void()>& Write);

  T2DEditor& FEditor;
  std::vector<std::unique_ptr<TWindow>> FWindows;
};

class IDialogUI;
// Dialogs of a run without a screen: messages are printed to Out (none: not at all),
// questions take their default answer, other dialogs are cancelled.
std::unique_ptr<IDialogUI> MakePrintedDialogs(std::FILE* Out);

// What one run makes: a folder of sheets or a library, the text outputs in TextFolder.
struct THeadlessSetRun {
  std::string Folder;
  std::string Library;
  std::filesystem::path TextFolder;
  // Absent: as the settings say.
  std::optional<TSpecifFileFormats> Formats;
  bool Assemblies = false;
};

// The set of Document made by Maker as Run says, on Maker's workbench, with Windows as
// Maker's window side and Run's text folder as its output folder (the program's window
// side and settings are left as they are); the settings object of the process must be
// set. Returns the number of sheets written into the folder (0 for a library). Raises
// what the maker raises.
int MakeHeadlessDrawingSet(TDrawingMaker& Maker, THeadlessDrawingWindows& Windows,
                           std::unique_ptr<IDrawingSetDocument> Document, const THeadlessSetRun& Run);
