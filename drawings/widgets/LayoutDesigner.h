// The dialog that shows how a sheet layout places the elements of a panel drawing: every
// element is filled with a sample drawing from the program's resource library, the
// layout is run and the result shown as a picture. The layout shown is the dialog's own
// copy, so the settings the caller's layout refers to keep their scales. The logic sits
// in a presenter that runs without a window.
#pragma once

#include "drawings/sheets/AlignViews.h"
#include "persistence/Stream.h"
#include "widgets/Form.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPicture;
class QPushButton;
class QTabBar;
class TDraftWorkbench;
class TEditorContext;
class TPaintBoxWMF;

// Where the samples come from: the resource ResName of the section ResSection as a
// stream, or null when there is none. The program's composition installs the reader of
// its resource library.
using TLayoutSampleReader =
    std::function<std::unique_ptr<TStream>(const std::string& ResName, const std::string& ResSection)>;
TLayoutSampleReader& LayoutDesignerSamples();

inline constexpr const char* LayoutSampleSection = "DrawingDesigner";

// One sample fragment a layout element type is shown with.
struct TLayoutSampleEntry {
  TAlignObjectType Type;
  const char* ResName;
};
// Every element type the designer shows, in the order the samples are read.
std::span<const TLayoutSampleEntry> LayoutSampleEntries();

class TLayoutDesignerPresenter {
public:
  // The samples are read and the picture drawn in Context, made current meanwhile.
  explicit TLayoutDesignerPresenter(TEditorContext& Context);
  ~TLayoutDesignerPresenter();
  TLayoutDesignerPresenter(const TLayoutDesignerPresenter&) = delete;
  TLayoutDesignerPresenter& operator=(const TLayoutDesignerPresenter&) = delete;

  // A copy of Model's tree with the visibility of its elements, every element given a
  // drawer of its own and those of the sample types filled; the copy's element scales
  // are cleared, Model and the parameters it refers to stay as they are. The index of
  // the copy.
  int AddModel(const TAlignViewsModel& Model);
  int ModelCount() const { return static_cast<int>(FModels.size()); }
  TAlignViewsModel& Model(int Index) const;
  // The copy's parameters (what the copy lays out by).
  const TAlignViewsModelParams& ModelParams(int Index) const;
  // The tab and combo caption of a model: "Лист" and its number, translated.
  std::string PageCaption(int Index) const;
  // The page choice shows only with more than one model.
  bool PagesVisible() const { return ModelCount() > 1; }

  int ActiveIndex() const { return FActive; }
  // Nothing for an index outside the list.
  void ShowModel(int Index);
  // The active model laid out and drawn with its boxes and the selected object's boxes
  // into a new document; the context's current document is the one before afterwards.
  // Null without an active model. The caller frees the document with the context current.
  std::unique_ptr<TOblOkn> DrawPreview();
  // The same drawn into Picture (emptied without an active model).
  void Redraw(QPicture& Picture);

private:
  struct TShownModel {
    std::unique_ptr<TAlignViewsModelParams> Params;
    std::unique_ptr<TAlignViewsModel> Model;
    std::vector<std::unique_ptr<TCustomItemDrawer>> Drawers;
  };
  void FillSamples(TShownModel& Shown);

  TEditorContext& FContext;
  std::vector<std::unique_ptr<TShownModel>> FModels;
  int FActive = -1;
};

// "Расположение элементов на чертеже".
class TFrmDrawingDesigner : public TForm {
  Q_OBJECT

public:
  // Context null: the dialog works in a drafting workbench of its own.
  explicit TFrmDrawingDesigner(TEditorContext* Context = nullptr, QWidget* Parent = nullptr);
  ~TFrmDrawingDesigner() override;

  // Adds a copy of Model, runs the dialog modally and frees it; true for OK. The caller
  // keeps Model, which the dialog does not change.
  static bool ShowEditor(const TAlignViewsModel& Model, TEditorContext* Context = nullptr);

  TLayoutDesignerPresenter& Presenter() { return *FPresenter; }
  void AddModel(const TAlignViewsModel& Model);
  void ShowModel(int Index);
  void GTTranslate() override;

  TPaintBoxWMF* PanelContainer = nullptr;
  QTabBar* TabControlPages = nullptr;
  QLabel* LabelPage = nullptr;
  QComboBox* ComboBoxPage = nullptr;
  QPushButton* ButtonOk = nullptr;
  QPushButton* ButtonCancel = nullptr;

private:
  void UpdatePages();
  void RedrawPicture();

  std::unique_ptr<TDraftWorkbench> FOwnBench;
  std::unique_ptr<TLayoutDesignerPresenter> FPresenter;
  bool FUpdating = false;
};
