// The 3D editing control: an OpenGL control that also owns the undo history of its
// model, the options its commands share, the article record of the model document and
// the one root command that receives all of its mouse and key events. It opens and
// saves model documents (the binary form, and the XML form), lays its viewports out in
// fixed arrangements, selects all and fits the view. Whenever a root command finishes,
// the default command takes its place. Everything here runs on the main thread.
#pragma once

#include "kernel3d/Camera3D.h"
#include "view3d/BaseAction.h"
#include "view3d/GLControl.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class IDynParameters;
class T3DObjectList;
class TActionDataStorage;
class TActionOptions;
class TFastener;
class TFurnArticle;
class TStream;
class TUndo3D;
class TXBS3DFile;

// Fallback command when nothing else runs: only navigation and the base class's event
// dispatch.
class TDefaultAction : public TBaseAction {
public:
  using TBaseAction::TBaseAction;
  std::string ClassName() const override { return "TDefaultAction"; }
};

// A kind of root command: makes one for a view with its panel, options and undo
// history. Kinds compare by address (one per class, see RootActionClassOf).
struct TRootActionKind {
  std::string Name;
  TBaseAction* (*Make)(IActionView* View, std::shared_ptr<IDynParameters> Params, TActionOptions* Options,
                       TUndo3D* Undo);
};
using TRootActionClass = const TRootActionKind*;

template <class T>
TRootActionClass RootActionClassOf(const char* Name)
{
  static const TRootActionKind Kind{Name, [](IActionView* View, std::shared_ptr<IDynParameters> Params,
                                             TActionOptions* Options, TUndo3D* Undo) -> TBaseAction* {
                                      return TBaseAction::New<T>(View, std::move(Params), Options, Undo);
                                    }};
  return &Kind;
}

// The outcome of a load: Result is false when it failed; a binary load also gives the
// message of the error that stopped it.
struct TLoadResult {
  std::string ErrMsg;
  bool Result = false;
};

enum TViewportConfigMode : uint8_t { vcmSingle, vcmVSplit, vcmHSplit, vcmFour, vcmOverview, vcmOneAndThree };

// Bytes of a model document into FileName: a plain path is replaced whole (through
// WriteFileReplacing), a path into an object library goes through the library.
void WriteModelFileBytes(const std::string& FileName, const std::vector<uint8_t>& Data);

class TControl3D;
using TControlNotifyEvent = std::function<void(TBaseAction* Action)>;
using TOnSaveToXBSData = std::function<void(TXBS3DFile* Doc)>;
using TXBS3DFileFactory = std::function<std::unique_ptr<TXBS3DFile>(TDesigner3D* DS)>;

class TControl3D : public TGLControl {
public:
  // Group must outlive the control.
  explicit TControl3D(TGLControlGroup* Group, QWidget* Parent = nullptr);
  ~TControl3D() override;

  TActionOptions* ActionOptions() const { return FActionOptions.get(); }
  TActionDataStorage* Storage() const { return FStorage.get(); }
  TFurnArticle* Article() const { return FArticle.get(); }
  TUndo3D* Undo() const { return FUndo.get(); }
  TBaseAction* CurAction() const { return FCurAction; }
  // The kind the root command was made from; null without one.
  TRootActionClass ActionClass() const { return FCurAction ? FActionClass : nullptr; }
  // Replaces the root command by one of Value (none for null). When making or hooking
  // the new command raises, the default command is started (unless Value is the
  // default) and the error passes.
  virtual void SetActionClass(TRootActionClass Value);
  TRootActionClass DefaultActionClass() const { return FDefaultActionClass; }
  void SetDefaultActionClass(TRootActionClass Value) { FDefaultActionClass = Value; }
  virtual void SetDefaultAction() { SetActionClass(FDefaultActionClass); }
  const TControlNotifyEvent& OnActionStarted() const { return FOnActionStarted; }
  void SetOnActionStarted(TControlNotifyEvent Value) { FOnActionStarted = std::move(Value); }

  const std::shared_ptr<IDynParameters>& Params() const { return FParams; }
  virtual void SetParams(std::shared_ptr<IDynParameters> Value) { FParams = std::move(Value); }

  const std::string& EstimateData() const { return FEstimateData; }
  void SetEstimateData(std::string Value) { FEstimateData = std::move(Value); }
  bool FurnitureModel() const { return FFurnitureModel; }
  void SetFurnitureModel(bool Value) { FFurnitureModel = Value; }
  bool WriteThumbnail() const { return FWriteThumbnail; }
  void SetWriteThumbnail(bool Value) { FWriteThumbnail = Value; }
  bool PersistentUndo() const { return FPersistentUndo; }
  void SetPersistentUndo(bool Value) { FPersistentUndo = Value; }
  // For the next open or save only.
  const std::string& FilePassword() const { return FFilePassword; }
  void SetFilePassword(std::string Value) { FFilePassword = std::move(Value); }
  // Makes the binary document object; unset: a TXBS3DFile.
  void SetDefaultReaderWriter(TXBS3DFileFactory Value) { FDefaultReaderWriter = std::move(Value); }
  void SetOnSaveToXBSData(TOnSaveToXBSData Value) { FOnSaveToXBSData = std::move(Value); }

  // The camera of the active viewport.
  TProjection3d Projection() const;
  void SetProjection(TProjection3d Value);

  void ClearModel();
  // A binary document (by its magic) or else an XML one, into Dest.
  TLoadResult LoadStream(TStream& Stream, T3DObjectList* Dest);
  // Clears the model, loads into it and builds it.
  TLoadResult OpenStream(TStream& Stream);
  // Through the object libraries. A kernel or stream error (missing, unreadable
  // file) gives a false Result; other errors pass.
  TLoadResult OpenFile(const std::string& FileName);
  // The binary document; errors pass (accuracy and limits restored first).
  void SaveStream(TStream& Stream, bool Selection);
  void SaveFile(const std::string& FileName);
  // The XML document: article, estimate, all objects and the camera.
  void SaveXmlStream(TStream& Stream);
  void SaveXmlFile(const std::string& FileName);

  // The model as a fitting made at Accuracy (limits hidden meanwhile), with the
  // article's data; the caller owns it.
  std::unique_ptr<TFastener> CreateModelFastener(double Accuracy);

  void SelectAll();
  void ViewAll();
  static void RemoveEmptyLists(T3DObjectList* Root);
  static void ConfigureViewports(TDesigner3D* DS, TViewportConfigMode Mode);


protected:
  virtual std::unique_ptr<TActionOptions> CreateActionOptions();
  // Puts Value in place of the options the construction made (no root command runs).
  void ReplaceActionOptions(std::unique_ptr<TActionOptions> Value);
  virtual std::unique_ptr<TXBS3DFile> CreateReaderWriter();
  virtual bool ShowContextMenu(int X, int Y);
  virtual void SaveToXBS3D(TXBS3DFile* /*Doc*/) {}
  virtual void LoadFromXBS3D(TXBS3DFile* /*Doc*/) {}

private:
  void ActionFinished();
  void ClearInputEvents();
  void HookInputEvents();
  TLoadResult LoadBinary(TStream& Stream, T3DObjectList* Dest);
  TLoadResult LoadXml(TStream& Stream, T3DObjectList* Dest);
  void StoreFastener(TXBS3DFile& Doc);
  void TakeLimitsDatumMode();

  std::unique_ptr<TActionDataStorage> FStorage;
  TControlNotifyEvent FOnActionStarted;
  std::unique_ptr<TActionOptions> FActionOptions;
  std::string FEstimateData;
  std::unique_ptr<TFurnArticle> FArticle;
  bool FFurnitureModel = false;
  TBaseAction* FCurAction = nullptr;
  TRootActionClass FActionClass = nullptr;
  TRootActionClass FDefaultActionClass = nullptr;
  std::shared_ptr<IDynParameters> FParams;
  bool FWriteThumbnail = true;
  std::unique_ptr<TUndo3D> FUndo;
  TXBS3DFileFactory FDefaultReaderWriter;
  TOnSaveToXBSData FOnSaveToXBSData;
  std::string FFilePassword;
  bool FPersistentUndo = false;
};
