// The paste parameters dialog of the 3D paste: the drawing generator's model-view
// parameter frame above a bar with "ОК" and "Отмена".
#pragma once

#include "widgets/Form.h"

#include <functional>
#include <memory>

class QPushButton;
class QWidget;
class TCommandEngine;
class TMvrModelViewParams;

// The frame that edits a parameter set; the drawing generator makes it.
class IModelViewParamsFrame {
public:
  virtual ~IModelViewParamsFrame() = default;
  // The frame's widget, owned by the frame object until the form takes it as a child.
  virtual QWidget* Widget() = 0;
  virtual void LoadParams(const TMvrModelViewParams& Params) = 0;
  virtual void SaveParams(TMvrModelViewParams& Params) = 0;
};

using TModelViewParamsFrameFactory = std::function<std::unique_ptr<IModelViewParamsFrame>()>;

class TFormClipboardPasteParam : public TForm {
  Q_OBJECT

public:
  TFormClipboardPasteParam(TMvrModelViewParams& Params, std::unique_ptr<IModelViewParamsFrame> Frame,
                           QWidget* Parent = nullptr);

  IModelViewParamsFrame& FrameModelViewParams() const { return *FFrame; }
  QPushButton* Button1() const { return FCancel; }
  QPushButton* Button2() const { return FOk; }
  // The frame writes back into the parameters.
  void SaveParams();

private:
  TMvrModelViewParams& FModelViewParams;
  std::unique_ptr<IModelViewParamsFrame> FFrame;
  QPushButton* FCancel = nullptr;
  QPushButton* FOk = nullptr;
};

// True when the dialog closed with OK; the parameters are written back then.
bool ShowClipboardPasteParams(TMvrModelViewParams& Params, const TModelViewParamsFrameFactory& MakeFrame);
// The engine's 3D paste asks through this dialog with frames of the factory.
void InstallClipboardPasteParams(TCommandEngine& Engine, TModelViewParamsFrameFactory MakeFrame);
// The windows the paste commands show on the engine: the progress window of a long
// paste and the blocks window.
void InstallPasteWindows(TCommandEngine& Engine);
