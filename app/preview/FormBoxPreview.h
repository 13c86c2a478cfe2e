// The preview window "Предварительный просмотр ящиков": the drawer type being edited,
// built as furniture — a number of its boxes in a niche — and shown in a 3D view, with
// the errors and remarks of the finished set's checks listed under it. Every update
// builds afresh on a worker of its own (PreviewWorker.h); a newer update cancels the
// worker still running, whose model is then never shown. The window keeps the niche
// size, the view style and the setup of the boxes in the niche, and stores them in a
// settings node.
#pragma once

#include "widgets/Form.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QToolBar;
class TBoxParamsCustom;
class TBoxSetupErrorList;
class TBoxesSetupParams;
class TControl3D;
class TGLControlGroup;
class TPreviewThread;
class TXBSNode;

class TFormPreviewBox : public TForm {
  Q_OBJECT

public:
  // From the settings node (nullptr: the defaults).
  explicit TFormPreviewBox(TXBSNode* Node, QWidget* Parent = nullptr);
  // Cancels the workers still running and waits for them.
  ~TFormPreviewBox() override;

  // Whether this display gives OpenGL contexts: without them the window cannot show.
  static bool OpenGLAvailable();

  // Starts a build of Params (not owned; it must live until the next update) with the
  // current niche and setup. A build still running is cancelled. Without Params the
  // window only forgets the type it had.
  void UpdateBox(TBoxParamsCustom* Params);
  void SaveToRoot(TXBSNode* Node) const;
  void LoadFromRoot(TXBSNode* Node);

  // "Обновить": reads the niche size; asks for an update when both read.
  void ButtonApplyClick();
  // "Параметры предпросмотра".
  void ItemSetupParamsClick();
  // View styles 1 to 5.
  void SetViewIndex(uint32_t Index);

  std::function<void()> OnUpdateView;   // the window asks for a new update
  std::function<void()> OnClosePreview; // the window was closed (hidden)

  double NicheWidth() const { return FWidth; }
  double NicheHeight() const { return FHeight; }
  uint32_t ViewIndex() const { return FViewIndex; }
  TBoxesSetupParams& BoxesSetupParams() const { return *FBoxesSetupParams; }
  // The errors and remarks of the last build shown, as the list under the view shows
  // them (hidden while there are none).
  const TBoxSetupErrorList& SetupErrorList() const { return *FSetupErrorList; }
  QListWidget* ErrorListView() const { return ListErrors; }
  TControl3D* Control() const { return FControl; }
  QLineEdit* WidthEdit() const { return EditWidth; }
  QLineEdit* HeightEdit() const { return EditHeight; }
  QProgressBar* Progress() const { return ProgressBar; }
  QAction* SetupParamsItem() const { return ItemSetupParams; }
  QAction* NisheVisibleItem() const { return ItemNisheVisible; }
  QAction* SaveItem() const { return ItemSave; }
  // Builds finished and shown so far (the tests wait on it).
  int ShownCount() const { return FShownCount; }
  // Workers not yet ended and freed.
  int RunningCount() const;

protected:
  void closeEvent(QCloseEvent* Event) override;
  // A view that changes its size shows the whole set again, once it has its new size.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void ItemSaveClick();
  void PreviewThreadTerminated(uint64_t Id);
  void ProgressChanged(uint64_t Id, int Position);
  void ShowSetupErrors();

  std::unique_ptr<TGLControlGroup> FGroup;
  TControl3D* FControl = nullptr;
  double FHeight = 0;
  double FWidth = 0;
  uint32_t FViewIndex = 1;
  std::unique_ptr<TBoxesSetupParams> FBoxesSetupParams;
  TBoxParamsCustom* FBoxParams = nullptr;
  std::unique_ptr<TBoxSetupErrorList> FSetupErrorList;
  // The worker whose model is shown when it ends, and the cancelled ones not yet ended.
  std::unique_ptr<TPreviewThread> FCurrent;
  uint64_t FCurrentId = 0;
  std::vector<std::pair<uint64_t, std::unique_ptr<TPreviewThread>>> FSuperseded;
  uint64_t FNextId = 0;
  int FShownCount = 0;
  bool FRefitPosted = false;

  QToolBar* SpTBXToolbar1 = nullptr;
  QToolBar* SpTBXToolbar2 = nullptr;
  std::vector<QAction*> FViewItems;
  QAction* ItemSetupParams = nullptr;
  QAction* ItemNisheVisible = nullptr;
  QAction* ButtonApply = nullptr;
  QAction* ItemSave = nullptr;
  QLineEdit* EditWidth = nullptr;
  QLineEdit* EditHeight = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QListWidget* ListErrors = nullptr;
};
