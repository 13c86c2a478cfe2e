// Commands that carry drawing content into and out of a 2D drawing by way of the
// selection buffer OblSelect: copy or cut to the clipboard, delete, save as fragment,
// paste whatever the clipboard holds (2D fragments, or 3D objects rendered as a view),
// insert a fragment, sheet or SVG file, copy to a point, and the block commands. Pasting
// fills OblSelect; the placing steps then drop copies at the points entered, with an
// angle and a scale factor.
#pragma once

#include "draftcmds/edit/PasteSteps.h"
#include "draftcmds/engine/Command.h"
#include "geometry/Matrix3D.h"

#include <functional>
#include <memory>
#include <string>

class TCommandEngine;
class TDesigner3D;
class TList3D;
class TModel3D;
class TMvrModelViewParams;
class TOblBufer;

// Registers every class of this file with the engine, by its class name.
void RegisterPasteCommands(TCommandEngine& Engine);

// The elements of the types a text rescale acts on: texts, framed texts, text blocks.
bool HoldsTexts(const TOblBufer& Buffer);

// The drawing generator's object-view drawer as the 3D paste drives it. The drawing
// generator lives above this library; it installs a provider that makes drawers.
class IObjectViewDrawer {
public:
  virtual ~IObjectViewDrawer() = default;
  virtual void SetParams(const TMvrModelViewParams& Params) = 0;
  // Called between the steps of the work; false asks it to stop.
  std::function<bool()> OnProgress;
  // Draws the objects as the camera sees them, hidden lines removed, into Buffer();
  // View receives the view matrix. False when cancelled.
  virtual bool Draw(TDesigner3D& Designer, TList3D& Objects, TMatrix4& View, TModel3D& Model) = 0;
  // Asks which position callouts are needed; false when cancelled.
  virtual bool CheckNeededPositions(const TMvrModelViewParams& Params) = 0;
  virtual void AlignAndDrawSPC() = 0;
  virtual TOblBufer& Buffer() = 0;
};

class IObjectViewProvider {
public:
  virtual ~IObjectViewProvider() = default;
  // A drawer of the camera's view.
  virtual std::unique_ptr<IObjectViewDrawer> CreateCameraDrawer() = 0;
  // The designer's materials and the settings' solid kernel choice are the command's.
};

class TcmOperPasteOnPoint : public TcmCommand {
public:
  using TcmCommand::TcmCommand;
  void AfterCreate() override;
  void GetPrompt(std::string& Text) override;
  bool GetPromptMtType() override { return true; }
  void ComDrawProc(bool Log) override;
  void KeyDown(int& Key, TShiftState Shift) override;
  void KoefTyped();

  double OldMstb = 1.0;
  std::shared_ptr<IDynFloat> Angle, Koef;
  // The image the placing step shows.
  TPastePlacement Placement;
};

class TcmOperCopyOnPoint : public TcmOperPasteOnPoint {
public:
  using TcmOperPasteOnPoint::TcmOperPasteOnPoint;
  void AfterCreate() override;
  void GetPrompt(std::string& Text) override;
};

class TscmClipboardPaste : public TcmOperPasteOnPoint {
public:
  using TcmOperPasteOnPoint::TcmOperPasteOnPoint;
  void AfterCreate() override;
  void ComDrawProc(bool Log) override;

private:
  // The clipboard's content into OblSelect; Was3D tells which format it held.
  bool LoadClipboard(bool& Was3D);
  bool LoadObjects3D();
};

class TscmClipboardCopy : public TcmCommand {
public:
  using TcmCommand::TcmCommand;
  void AfterCreate() override;
  void ComDrawProc(bool Log) override;

  bool Povorot = true;
};

class TscmClipboardCut : public TcmCommand {
public:
  using TcmCommand::TcmCommand;
  void AfterCreate() override;
  void ComDrawProc(bool Log) override;

  bool Povorot = true;
};

class TscmDeleteSelected : public TcmCommandRunOnce {
public:
  using TcmCommandRunOnce::TcmCommandRunOnce;
  void AfterCreate() override;
  // Deletes the selection of the current view; nothing unless OblSelect holds
  // elements and the default command is current.
  static void Run(TCommandEngine& Engine);
};

class TscmFragmentSave : public TcmCommand {
public:
  using TcmCommand::TcmCommand;
  void AfterCreate() override;
  void GetPrompt(std::string& Text) override;
  void ComDrawProc(bool Log) override;

  std::string FFileName;
  // A caller's supplier of the file name, in place of the save dialog.
  std::function<std::string()> GetFileName;
  // Told after the fragment was written.
  std::function<void()> OnSaveFragment;

private:
  bool FSaving = false;
};

// The name a fragment is saved under: ".frw" appended unless the extension is already
// that, in any case.
std::string FragmentFileName(const std::string& Chosen);

class TscmFragmentPasteNoExec : public TcmCommand {
public:
  using TcmCommand::TcmCommand;
  void AfterCreate() override;
  void ComDrawProc(bool Log) override;
  bool OpenFile(const std::string& FileName) override { return OpenFRW(FileName); }
  void KoefTyped();

  // A fragment file into OblSelect; false for another extension or when it cannot be
  // read or rescaled (OblSelect then empty, the command finishing).
  bool OpenFRW(const std::string& FileName);
  // The layers of a sheet file into OblSelect; false likewise, the current document
  // always restored.
  bool OpenLDW(const std::string& FileName);

  bool FFileOpened = false;
  double OldMstb = 1.0;
  std::shared_ptr<IDynFloat> Angle, Koef;
  TPastePlacement Placement;

protected:
  // Enables the fields on success, finishes on failure.
  void Opened(bool Ok);
};

class TscmFragmentPaste : public TscmFragmentPasteNoExec {
public:
  using TscmFragmentPasteNoExec::TscmFragmentPasteNoExec;
  void AfterCreate() override;
};

class TscmSheetPaste : public TscmFragmentPasteNoExec {
public:
  using TscmFragmentPasteNoExec::TscmFragmentPasteNoExec;
  void AfterCreate() override;
};

class TscmImportSVG : public TscmFragmentPasteNoExec {
public:
  using TscmFragmentPasteNoExec::TscmFragmentPasteNoExec;
  void AfterCreate() override;
  void ComDrawProc(bool Log) override;
  // Reads the SVG file into OblSelect at the quality; false when it cannot be read.
  bool ImportFile(const std::string& FileName, double Quality);
};

// The quality typed into the import's question: "." and "," alike; anything that is no
// number gives the proposed 50.
double SvgQualityFromText(const std::string& Text);

class TscmBlockAdd : public TcmCommandRunOnce {
public:
  using TcmCommandRunOnce::TcmCommandRunOnce;
  void AfterCreate() override;
};

class TscmBlockSelectByName : public TcmCommandRunOnce {
public:
  using TcmCommandRunOnce::TcmCommandRunOnce;
  void AfterCreate() override;
};

class TscmFragmentSaveBLF : public TcmCommandRunOnce {
public:
  using TcmCommandRunOnce::TcmCommandRunOnce;
};
