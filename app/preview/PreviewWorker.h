// The worker of the box preview: builds one set of boxes of a drawer type into a niche
// on a thread of its own, into the model of its own designer (no renderer), from its
// own copies of the drawer type and the setup, with its own error list and progress
// counters. Nothing here knows a window: the preview window hands the finished model
// over on its own thread (CopyPreviewModel) once the worker has told it that it ended.
#pragma once

#include "geometry/Vector3D.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class TBoxParamsCustom;
class TBoxSetupErrorList;
class TBoxesSetupParams;
class TDesigner3D;

class TPreviewThread;

// What a worker is started with. Params and BoxesSetupParams are the caller's; the
// worker copies them when it is created.
struct TPreviewThreadParams {
  TBoxParamsCustom* Params = nullptr;
  TBoxesSetupParams* BoxesSetupParams = nullptr;
  TVector3d Gabs;                          // niche width, height and depth
  std::function<void(int Position)> OnProgress; // percent of all boxes, on the worker thread
  bool DeleteGabPanels = false;            // carried only: the niche is always removed
  // After the build, on the worker thread, as the last thing the worker does.
  std::function<void(TPreviewThread* Sender)> OnTerminate;

  void Clear();
};

// The progress bar's position: box Index of Count at Progress percent.
int PreviewProgressPosition(double Progress, int Count, int Index);

class TPreviewThread {
public:
  // On the caller's thread: copies Data's drawer type and setup.
  explicit TPreviewThread(const TPreviewThreadParams& Data);
  // Cancels a build still running and waits for it.
  ~TPreviewThread();
  TPreviewThread(const TPreviewThread&) = delete;
  TPreviewThread& operator=(const TPreviewThread&) = delete;

  void Start();
  // The build stops at its next progress step; the model is then empty.
  void Cancel() { FCancelled = true; }
  bool Cancelled() const { return FCancelled; }
  // Waits until the worker's thread has ended.
  void WaitFor();

  // The worker's own results, to be read only after OnTerminate was called.
  TDesigner3D& Designer() { return *FDesigner; }
  const TBoxSetupErrorList& SetupErrorList() const { return *FSetupErrorList; }
  // The errors of the checks, handed to whoever shows the build.
  std::unique_ptr<TBoxSetupErrorList> TakeSetupErrorList();
  bool BoxesMade() const { return FBoxesMade; }
  // The message of an exception that ended the build; empty otherwise. Such an end
  // also fires the worker designer's C3DBuildError with its model, on the worker's thread.
  const std::string& ErrorText() const { return FErrorText; }

private:
  void Execute();
  void NextProgress(void* Sender);

  TPreviewThreadParams FData;
  std::unique_ptr<TBoxParamsCustom> FParams;
  std::unique_ptr<TBoxesSetupParams> FSetupParams;
  std::unique_ptr<TDesigner3D> FDesigner;
  std::unique_ptr<TBoxSetupErrorList> FSetupErrorList;
  int FProgressCount = 0;
  int FProgressIndex = 0;
  bool FBoxesMade = false;
  std::string FErrorText;
  std::atomic<bool> FCancelled{false};
  std::thread FThread;
};

// The material names the preview shows the bodies of each role with, by the role colours
// the boxes give them (BoxRoleColors.h); an empty name for any other colour.
std::string PreviewMaterialOfColor(uint32_t Color);

// Runs on Target's (the window's) thread once the worker has stopped changing Source.
// Target gets a deep copy of Source's model, made by saving and reloading it as a list;
// body materials are named after their colours, then the model is built and every
// viewport is fitted to it.
void CopyPreviewModel(TDesigner3D& Source, TDesigner3D& Target);
