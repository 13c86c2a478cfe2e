/*
 * Lays out copies of sheet layouts filled with sample fragments and shows the result as a picture.
 * The presenter owns the copies and does the reading, aligning and drawing, while the form only
 * passes on the page choice and repaints. Control runs from AddModel, which reads the samples,
 * through ShowModel, which picks the active copy, to Redraw, which builds a temporary document and
 * records it into the form's picture. The presenter's steps share one editor context, which has to
 * be current whenever samples or documents are read, drawn or freed. Adding a model does not
 * select it, so ShowModel must follow before anything is drawn.
 */
#include "drawings/widgets/LayoutDesigner.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/files/Previews.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/engine/Workbench.h"
#include "services/Localization.h"
#include "widgets/PaintBoxWMF.h"
#include "widgets/QtText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPicture>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <array>
#include <stdexcept>

namespace {

// The order matters: each sample that reads well overwrites the context's scale, so the last one
// decides it. The size must match the list, since a missing entry would be zero-filled and hand a
// null resource name to the reader.
constexpr std::array<TLayoutSampleEntry, 9> SampleEntries{{
    {oTShtampDrawer, "resTShtampDrawer"},
    {oTContourDrawers, "resTContourDrawers"},
    {oTPanelBentViewDrawer, "resTPanelBentViewDrawer"},
    {oTTableFGRDrawer, "resTTableFGRDrawer"},
    {oTTableHolesCoordDrawer, "resTTableHolesCoordDrawer"},
    {oTCutsViewDrawer, "resTCutsViewDrawer"},
    {oTTableButtsListDrawer, "resTTableButtsListDrawer"},
    {oTTablePlasticsListDrawer, "resTTablePlasticsListDrawer"},
    {oTSpecificSheetDrawer, "resTSpecificSheetDrawer"},
}};

// The selected object's boxes stand out in red over the cyan and yellow of the layout.
constexpr TColor SelectedColor = 255;

// Makes a document the model's current one for the guard's lifetime.
class TCurrentPreview {
public:
  // Without a model the guard does nothing, neither here nor on leaving.
  TCurrentPreview(TDraftModel* Model, TOblOkn& Document) : FModel(Model), FSaved(Model ? Model->OknTek : nullptr)
  {
    if (FModel)
      FModel->OknTek = &Document;
  }
  // Runs on an exception too, so the model is not left pointing at a preview document that is
  // about to be freed.
  ~TCurrentPreview()
  {
    if (FModel)
      FModel->OknTek = FSaved;
  }
  TCurrentPreview(const TCurrentPreview&) = delete;
  TCurrentPreview& operator=(const TCurrentPreview&) = delete;

private:
  TDraftModel* FModel;
  TOblOkn* FSaved;
};

} // namespace

// One reader for the whole program, handed out by reference so that it can be installed by
// assignment. Until then it is an empty function, which FillSamples takes as having no samples.
TLayoutSampleReader& LayoutDesignerSamples()
{
  static TLayoutSampleReader Reader;
  return Reader;
}

std::span<const TLayoutSampleEntry> LayoutSampleEntries() { return SampleEntries; }

// ---------------------------------------------------------------------------------

TLayoutDesignerPresenter::TLayoutDesignerPresenter(TEditorContext& Context) : FContext(Context) {}

TLayoutDesignerPresenter::~TLayoutDesignerPresenter()
{
  // The samples' elements go in the context they were read in.
  TEditorScope scope(FContext);
  // Cleared by hand because members are destroyed only after this body, when the scope has already
  // ended.
  FModels.clear();
}

int TLayoutDesignerPresenter::AddModel(const TAlignViewsModel& Model)
{
  TEditorScope scope(FContext);
  auto shown = std::make_unique<TShownModel>();
  shown->Params = std::make_unique<TAlignViewsModelParams>();
  shown->Params->Assign(Model.ModelParams());
  // The copy is built on the parameters owned beside it, not on the caller's, so FillSamples can
  // change scales without touching the caller's settings.
  shown->Model = std::make_unique<TAlignViewsModel>(*shown->Params);

  // Both trees are walked in the same order: the copy takes the caller's visibility.
  std::vector<TCustomAlignObject*> source, copy;
  Model.GetAllItems(source);
  shown->Model->GetAllItems(copy);
  // Elements are paired by position alone, so trees of different length could not be matched and
  // the copy is given up.
  if (source.size() != copy.size())
    throw std::logic_error("the copy of a sheet layout differs from its source");
  for (size_t i = 0; i < copy.size(); ++i) {
    auto* element = static_cast<TAlignObject*>(copy[i]);
    element->Visible = static_cast<TAlignObject*>(source[i])->Visible;
    shown->Drawers.push_back(std::make_unique<TCustomItemDrawer>());
    // The element gets a plain pointer and the drawer stays owned by Drawers. Each drawer is
    // allocated on its own, so its address holds when the vector grows.
    element->Drawer = shown->Drawers.back().get();
  }
  FillSamples(*shown);
  // Added only once it is filled: if anything above throws, the list of models is unchanged. The
  // first model gets index 0.
  FModels.push_back(std::move(shown));
  return ModelCount() - 1;
}

void TLayoutDesignerPresenter::FillSamples(TShownModel& Shown)
{
  TNotDrawGuard quiet;
  const TLayoutSampleReader& reader = LayoutDesignerSamples();
  for (const TLayoutSampleEntry& entry : SampleEntries) {
    // A layout need not contain every sample type; types it lacks are skipped.
    TAlignObject* element = Shown.Model->FindItem(entry.Type);
    if (!element || !element->Drawer)
      continue;
    // The samples are drawn at the sheet's scale, whatever the settings give the element.
    if (TAlignObjectParams* p = Shown.Params->FindItem(entry.Type))
      p->MstbItem = 0;
    // With no reader or no such resource the element keeps its drawer, just without a sample in
    // it.
    std::unique_ptr<TStream> stream = reader ? reader(entry.ResName, LayoutSampleSection) : nullptr;
    if (!stream)
      continue;
    TOblBufer& buffer = element->Drawer->DrBufer();
    // A sample that cannot be read must not stop the others. Its buffer is cleared so that no
    // half-read drawing is shown; exceptions of other kinds go on to the caller.
    try {
      double mm = 1;
      // The scale read with the sample becomes the context's current one, and DrawPreview gives it
      // to the new document. If two samples yield 10 and then 5, the preview is made with 5.
      if (TRWFiles::ReadFrgFromStreamMstb(FContext, *stream, buffer, mm))
        FContext.Drafting.MstbTek = mm;
      else
        buffer.AllClear();
    } catch (const EStreamError&) {
      buffer.AllClear();
    } catch (const EDraft2DError&) {
      buffer.AllClear();
    }
  }
}

TAlignViewsModel& TLayoutDesignerPresenter::Model(int Index) const
{
  // A negative index becomes a huge unsigned value, so at() throws for it just as for one past the
  // end.
  return *FModels.at(static_cast<size_t>(Index))->Model;
}

const TAlignViewsModelParams& TLayoutDesignerPresenter::ModelParams(int Index) const
{
  return *FModels.at(static_cast<size_t>(Index))->Params;
}

std::string TLayoutDesignerPresenter::PageCaption(int Index) const
{
  return TranslateText("Лист") + " " + std::to_string(Index + 1);
}

void TLayoutDesignerPresenter::ShowModel(int Index)
{
  if (Index >= 0 && Index < ModelCount())
    FActive = Index;
}

std::unique_ptr<TOblOkn> TLayoutDesignerPresenter::DrawPreview()
{
  if (FActive < 0)
    return nullptr;
  TEditorScope scope(FContext);
  TNotDrawGuard quiet;
  TAlignViewsModel& model = Model(FActive);
  model.DrawGabarits = true;
  // The drawers are aligned before DrawToObl so that the elements are drawn at the places worked
  // out here.
  model.AlignDrawers();
  auto document = std::make_unique<TOblOkn>("Предпросмотр чертежа", FContext.Drafting.MstbTek);
  // Declared after the document and therefore destroyed before it: the former current document is
  // back in place before this one could be freed by an exception.
  TCurrentPreview current(CurrentModel(), *document);
  model.DrawToObl(*document);
  // With the editing panel left out, the selection is always the whole layout.
  if (TOblBufer* layer = document->TekBufer())
    model.DrawRect(*layer, SelectedColor);
  return document;
}

void TLayoutDesignerPresenter::Redraw(QPicture& Picture)
{
  std::unique_ptr<TOblOkn> document = DrawPreview();
  if (!document) {
    Picture = QPicture();
    return;
  }
  // DrawPreview's own scope ended with its return, so the context is made current again for
  // recording and freeing the document.
  TEditorScope scope(FContext);
  DrawOblOknToWMF(*document, Picture);
  document.reset(); // freed while its context is current
}

// ---------------------------------------------------------------------------------

TFrmDrawingDesigner::TFrmDrawingDesigner(TEditorContext* Context, QWidget* Parent) : TForm(Parent)
{
  // The presenter keeps a reference to the context, so a workbench made here has to live as long
  // as the presenter does.
  if (!Context) {
    FOwnBench = MakeDraftWorkbench();
    Context = &FOwnBench->Editor().Context;
  }
  FPresenter = std::make_unique<TLayoutDesignerPresenter>(*Context);

  setWindowTitle("Расположение элементов на чертеже");
  auto* layout = new QVBoxLayout(this);
  TabControlPages = new QTabBar(this);
  TabControlPages->hide();
  layout->addWidget(TabControlPages);

  PanelContainer = new TPaintBoxWMF(this);
  PanelContainer->setMinimumSize(300, 200);
  layout->addWidget(PanelContainer, 1);

  auto* bottom = new QHBoxLayout();
  LabelPage = new QLabel("Лист", this);
  ComboBoxPage = new QComboBox(this);
  ComboBoxPage->setMinimumWidth(120);
  LabelPage->hide();
  ComboBoxPage->hide();
  bottom->addWidget(LabelPage);
  bottom->addWidget(ComboBoxPage);
  bottom->addStretch(1);
  ButtonOk = new QPushButton("ОК", this);
  ButtonOk->setDefault(true);
  ButtonCancel = new QPushButton("Отмена", this);
  bottom->addWidget(ButtonOk);
  bottom->addWidget(ButtonCancel);
  layout->addLayout(bottom);

  connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Both page controls lead to ShowModel. FUpdating tells a user's choice from changes the form
  // makes itself, which would otherwise come back here.
  connect(TabControlPages, &QTabBar::currentChanged, this, [this](int Index) {
    if (!FUpdating)
      ShowModel(Index);
  });
  connect(ComboBoxPage, &QComboBox::currentIndexChanged, this, [this](int Index) {
    if (!FUpdating)
      ShowModel(Index);
  });
  resize(933, 686);
  AfterConstruction();
}

TFrmDrawingDesigner::~TFrmDrawingDesigner()
{
  // The samples go before the workbench they were read in.
  FPresenter.reset();
}

bool TFrmDrawingDesigner::ShowEditor(const TAlignViewsModel& Model, TEditorContext* Context)
{
  TFrmDrawingDesigner form(Context);
  form.AddModel(Model);
  // Adding leaves the active index at -1, so the new model is selected explicitly; without this
  // the dialog would open with an empty picture.
  form.ShowModel(form.Presenter().ModelCount() - 1);
  return form.exec() == QDialog::Accepted;
}

void TFrmDrawingDesigner::AddModel(const TAlignViewsModel& Model)
{
  FPresenter->AddModel(Model);
  UpdatePages();
}

void TFrmDrawingDesigner::ShowModel(int Index)
{
  FPresenter->ShowModel(Index);
  // The index is read back because the presenter ignores one outside its list; the tab bar and the
  // combo box then return to the page that is really active.
  const int active = FPresenter->ActiveIndex();
  FUpdating = true;
  TabControlPages->setCurrentIndex(active);
  ComboBoxPage->setCurrentIndex(active);
  FUpdating = false;
  RedrawPicture();
}

void TFrmDrawingDesigner::UpdatePages()
{
  // Emptying and refilling the controls moves their current index. Unguarded, the first tab added
  // would select model 0 and lose the user's page.
  FUpdating = true;
  while (TabControlPages->count() > 0)
    TabControlPages->removeTab(0);
  ComboBoxPage->clear();
  for (int i = 0; i < FPresenter->ModelCount(); ++i) {
    const QString caption = ToQt(FPresenter->PageCaption(i));
    TabControlPages->addTab(caption);
    ComboBoxPage->addItem(caption);
  }
  const bool pages = FPresenter->PagesVisible();
  TabControlPages->setVisible(pages);
  ComboBoxPage->setVisible(pages);
  LabelPage->setVisible(pages);
  const int active = FPresenter->ActiveIndex();
  TabControlPages->setCurrentIndex(active);
  ComboBoxPage->setCurrentIndex(active);
  FUpdating = false;
}

void TFrmDrawingDesigner::RedrawPicture()
{
  PanelContainer->ClearImage();
  FPresenter->Redraw(PanelContainer->WMF());
  PanelContainer->ShowAll();
}

// The captions are built from translated text, so the pages are rebuilt; the active page is kept
// and the picture is not redrawn.
void TFrmDrawingDesigner::GTTranslate() { UpdatePages(); }
