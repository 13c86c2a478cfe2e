#include "app/preview/FormBoxPreview.h"

#include "app/preview/BoxSetupFile.h"
#include "app/preview/FormBoxPreviewParams.h"
#include "app/preview/PreviewWorker.h"
#include "boxes/BoxParams.h"
#include "boxes/BoxSetupErrors.h"
#include "boxes/BoxesSetupParams.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "persistence/Variant.h"
#include "persistence/XBSDoc.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "services/NumberText.h"
#include "settings/FileDialogKinds.h"
#include "settings/MvrParams.h"
#include "settings/ParamsGL.h"
#include "view3d/Control3D.h"
#include "view3d/GLBackground.h"
#include "view3d/GLControl.h"
#include "widgets/QtText.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QColor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QOpenGLContext>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr TModelDrawMode ViewDrawModes[] = {dmShade, dmShadeAndLines, dmVisibleLine, dmVisibleAndHideLine, dmLines};
const char* const ViewCaptions[] = {"В текстурах", "В текстурах с линиями", "Без невидимых", "Невидимые тонкие",
                                    "Каркас"};

std::string NumberText(double Value)
{
  std::string text = FloatToStr(Value);
  for (char& c : text)
    if (c == '.')
      c = FormatSettings().DecimalSeparator;
  return text;
}

} // namespace

TFormPreviewBox::TFormPreviewBox(TXBSNode* Node, QWidget* Parent)
    : TForm(Parent, Qt::Window), FGroup(std::make_unique<TGLControlGroup>()),
      FSetupErrorList(std::make_unique<TBoxSetupErrorList>())
{
  setObjectName(QStringLiteral("FormPreviewBox"));
  setWindowTitle(ToQt(TranslateText("Предварительный просмотр ящиков")));
  resize(692, 398);

  SpTBXToolbar1 = new QToolBar(this);
  SpTBXToolbar1->setObjectName(QStringLiteral("SpTBXToolbar1"));
  auto* views = new QActionGroup(this);
  for (int i = 0; i < 5; ++i) {
    QAction* item = SpTBXToolbar1->addAction(ToQt(TranslateText(ViewCaptions[i])));
    item->setObjectName(QStringLiteral("BtnView%1").arg(i + 1));
    item->setCheckable(true);
    item->setActionGroup(views);
    const auto index = static_cast<uint32_t>(i + 1);
    connect(item, &QAction::triggered, this, [this, index] { SetViewIndex(index); });
    FViewItems.push_back(item);
  }
  FViewItems[0]->setChecked(true);
  // The niche and its commands have a row of their own: in one row the narrow window
  // hid the niche edits, and a toolbar's overflow does not offer its edits.
  SpTBXToolbar2 = new QToolBar(this);
  SpTBXToolbar2->setObjectName(QStringLiteral("SpTBXToolbar2"));
  ItemSetupParams = SpTBXToolbar2->addAction(ToQt(TranslateText("Параметры предпросмотра")));
  ItemSetupParams->setObjectName(QStringLiteral("ItemSetupParams"));
  connect(ItemSetupParams, &QAction::triggered, this, [this] { ItemSetupParamsClick(); });
  ItemNisheVisible = SpTBXToolbar2->addAction(ToQt(TranslateText("Показывать нишу")));
  ItemNisheVisible->setObjectName(QStringLiteral("ItemNisheVisible"));
  ItemNisheVisible->setCheckable(true);
  ItemNisheVisible->setChecked(true);
  connect(ItemNisheVisible, &QAction::triggered, this, [this] { ButtonApplyClick(); });
  SpTBXToolbar2->addWidget(new QLabel(ToQt(TranslateText("Ширина")), SpTBXToolbar2));
  EditWidth = new QLineEdit(QStringLiteral("600"), SpTBXToolbar2);
  EditWidth->setObjectName(QStringLiteral("EditWidth"));
  EditWidth->setMaximumWidth(70);
  SpTBXToolbar2->addWidget(EditWidth);
  SpTBXToolbar2->addWidget(new QLabel(ToQt(TranslateText("Высота")), SpTBXToolbar2));
  EditHeight = new QLineEdit(QStringLiteral("500"), SpTBXToolbar2);
  EditHeight->setObjectName(QStringLiteral("EditHeight"));
  EditHeight->setMaximumWidth(70);
  SpTBXToolbar2->addWidget(EditHeight);
  connect(EditWidth, &QLineEdit::returnPressed, this, [this] { ButtonApplyClick(); });
  connect(EditHeight, &QLineEdit::returnPressed, this, [this] { ButtonApplyClick(); });
  ButtonApply = SpTBXToolbar2->addAction(ToQt(TranslateText("Обновить")));
  ButtonApply->setObjectName(QStringLiteral("ButtonApply"));
  connect(ButtonApply, &QAction::triggered, this, [this] { ButtonApplyClick(); });
  ItemSave = SpTBXToolbar2->addAction(ToQt(TranslateText("Сохранить модель")));
  ItemSave->setObjectName(QStringLiteral("ItemSave"));
  connect(ItemSave, &QAction::triggered, this, [this] { ItemSaveClick(); });

  FControl = new TControl3D(FGroup.get(), this);
  FControl->Background()->SetMode(bmFillColor);
  FControl->Background()->SetColor(0xFFFFFF);
  FControl->Background()->SetTopColor(0xFFFFFF);
  TDesigner3D* ds = FControl->DS();
  ds->SetPerspective(false);
  if (TMvrParams* params = MvrParams()) {
    ds->SetLineSmooth(params->GLPar().SmoothLines);
    FControl->SetFSAALevel(static_cast<TFSAALevel>(std::clamp(params->GLPar().SmoothModel, 0, int{fsaa16x})));
  }
  ds->SetAngleX(20);
  ds->SetAngleY(-20);
  // The window takes its place beside the main form only after the first build may have
  // been fitted into it: a view fitted to another size cuts the set at its edge.
  FControl->installEventFilter(this);

  ProgressBar = new QProgressBar(this);
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  ProgressBar->setMaximumHeight(17);
  ProgressBar->setTextVisible(false);

  // The checks' entries, a few lines high: the view keeps the room.
  ListErrors = new QListWidget(this);
  ListErrors->setObjectName(QStringLiteral("ListErrors"));
  ListErrors->setWordWrap(true);
  ListErrors->setMaximumHeight(5 * ListErrors->fontMetrics().lineSpacing() + 8);
  ListErrors->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(SpTBXToolbar1);
  layout->addWidget(SpTBXToolbar2);
  layout->addWidget(FControl, 1);
  layout->addWidget(ListErrors);
  layout->addWidget(ProgressBar);

  ItemSetupParams->setEnabled(false); // until the first update
  FBoxesSetupParams = NewDefaultBoxesSetupParams();
  TXBSDoc empty;
  LoadFromRoot(Node ? Node : &empty);
  ButtonApplyClick(); // no callback is set yet: only the niche size is read
  ItemSave->setVisible(false);
  ItemNisheVisible->setVisible(false);
  AfterConstruction();
}

TFormPreviewBox::~TFormPreviewBox()
{
  // Each worker stops at its next step; the events they posted die with the window.
  if (FCurrent)
    FCurrent->Cancel();
  for (auto& w : FSuperseded)
    w.second->Cancel();
  FCurrent.reset();
  FSuperseded.clear();
  // The control unloads its textures through the group when its context goes: it dies
  // here, before the group, rather than with the other children after every member.
  delete FControl;
  FControl = nullptr;
}

bool TFormPreviewBox::OpenGLAvailable()
{
  // The offscreen platform may make contexts, yet cannot show an OpenGL widget.
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    return false;
  QOpenGLContext context;
  return context.create();
}

int TFormPreviewBox::RunningCount() const
{
  return static_cast<int>(FSuperseded.size()) + (FCurrent ? 1 : 0);
}

void TFormPreviewBox::LoadFromRoot(TXBSNode* Node)
{
  double width = 600;
  double height = 500;
  int style = 1;
  bool nisheVisible = true;
  std::unique_ptr<TBoxesSetupParams> setup = NewDefaultBoxesSetupParams();
  try {
    width = Node->ReadFloat("Width", width);
    height = Node->ReadFloat("Height", height);
    style = Node->ReadInteger("ViewStyle", style);
    nisheVisible = Node->ReadBool("NisheVisible", nisheVisible);
    setup->LoadFrom(Node->FindOrCreate("BoxesSetupParams"));
  } catch (const Exception&) {
    // Settings that do not read (a value of another type, a name no longer known) give
    // the defaults: the window opens at every start and must not fail there.
    width = 600;
    height = 500;
    style = 1;
    nisheVisible = true;
    setup = NewDefaultBoxesSetupParams();
  }
  BoundSetupCounts(*setup);
  EditWidth->setText(ToQt(NumberText(width)));
  EditHeight->setText(ToQt(NumberText(height)));
  if (style >= 1 && style <= 5) {
    FViewItems[static_cast<size_t>(style - 1)]->setChecked(true);
    SetViewIndex(static_cast<uint32_t>(style));
  } else {
    FViewIndex = static_cast<uint32_t>(style);
  }
  ItemNisheVisible->setChecked(nisheVisible);
  FBoxesSetupParams->Assign(*setup);
}

void TFormPreviewBox::SaveToRoot(TXBSNode* Node) const
{
  Node->NodesClear();
  Node->WriteFloat("Width", FWidth);
  Node->WriteFloat("Height", FHeight);
  Node->WriteInteger("ViewStyle", static_cast<int32_t>(FViewIndex), 0);
  Node->WriteBool("NisheVisible", ItemNisheVisible->isChecked(), false);
  FBoxesSetupParams->SaveTo(Node->FindOrCreate("BoxesSetupParams"));
}

void TFormPreviewBox::SetViewIndex(uint32_t Index)
{
  if (Index < 1 || Index > 5)
    return;
  FControl->DS()->SetDrawMode(ViewDrawModes[Index - 1]);
  FViewIndex = Index;
}

void TFormPreviewBox::ButtonApplyClick()
{
  bool ok = true;
  auto read = [&ok](QLineEdit* Edit) {
    double value = 0;
    if (TryTypedTextToFloat(FromQt(Edit->text()), value) && value >= 100)
      return value;
    ok = false;
    TDialogs::ErrBox(TranslateText("Значение должно быть больше 100 мм"));
    return 0.0;
  };
  FWidth = read(EditWidth);
  FHeight = read(EditHeight);
  if (ok && OnUpdateView)
    OnUpdateView();
}

void TFormPreviewBox::ItemSetupParamsClick()
{
  if (!FBoxParams)
    return;
  FBoxesSetupParams->Box().SetupSelectType = bsstPanPan;
  TBoxesPreviewParamsData data;
  data.SetupParams = FBoxesSetupParams.get();
  data.BoxParams = FBoxParams;
  data.OnUpdateViewProc = OnUpdateView;
  if (TFrmBoxPreviewParams::GetParams(data) && OnUpdateView)
    OnUpdateView();
}

void TFormPreviewBox::ItemSaveClick()
{
  std::string fileName;
  int filterIndex = 1;
  if (SaveFileDialog(SB3D, fileName, filterIndex))
    FControl->SaveFile(fileName);
}

void TFormPreviewBox::UpdateBox(TBoxParamsCustom* Params)
{
  FBoxParams = Params;
  if (!Params) {
    // No type left to show: the drawers built before belong to none of the library's,
    // and a build still running would bring them back.
    if (FCurrent) {
      FCurrent->Cancel();
      FSuperseded.emplace_back(FCurrentId, std::move(FCurrent));
    }
    FControl->ClearModel();
    FSetupErrorList = std::make_unique<TBoxSetupErrorList>();
    ShowSetupErrors();
    ProgressBar->setValue(0);
    ItemSetupParams->setEnabled(false);
    return;
  }
  FBoxesSetupParams->ForPreView = true;
  FBoxesSetupParams->Handles().HandleType = bhtNone; // previews are built without handles

  // The worker still running is superseded: it stops at its next step, and its model,
  // errors and progress are never shown.
  if (FCurrent) {
    FCurrent->Cancel();
    FSuperseded.emplace_back(FCurrentId, std::move(FCurrent));
  }
  const uint64_t id = ++FNextId;
  TPreviewThreadParams data;
  data.Clear();
  data.Gabs = TVector3d(FWidth, FHeight, Params->BoxWidthList().CurrentWidth);
  data.Params = Params;
  data.BoxesSetupParams = FBoxesSetupParams.get();
  data.DeleteGabPanels = !ItemNisheVisible->isChecked();
  if (TMvrParams* settings = MvrParams())
    data.CutPresetsFile = settings->GetCutEdgeFileName();
  // Both run on the worker thread and only post to this window's thread; what they post
  // is dropped when the window is gone.
  data.OnProgress = [this, id](int Position) {
    QMetaObject::invokeMethod(this, [this, id, Position] { ProgressChanged(id, Position); }, Qt::QueuedConnection);
  };
  data.OnTerminate = [this, id](TPreviewThread*) {
    QMetaObject::invokeMethod(this, [this, id] { PreviewThreadTerminated(id); }, Qt::QueuedConnection);
  };
  FCurrent = std::make_unique<TPreviewThread>(data);
  FCurrentId = id;
  ProgressBar->setValue(0);
  FCurrent->Start();
  ItemSetupParams->setEnabled(true);
}

void TFormPreviewBox::ProgressChanged(uint64_t Id, int Position)
{
  if (FCurrent && Id == FCurrentId)
    ProgressBar->setValue(std::clamp(Position, 0, 100));
}

void TFormPreviewBox::PreviewThreadTerminated(uint64_t Id)
{
  if (!FCurrent || Id != FCurrentId) {
    // A superseded worker: freed without touching the view.
    auto it = std::find_if(FSuperseded.begin(), FSuperseded.end(), [Id](const auto& w) { return w.first == Id; });
    if (it != FSuperseded.end())
      FSuperseded.erase(it); // it has ended: its destructor only joins
    return;
  }
  std::unique_ptr<TPreviewThread> worker = std::move(FCurrent);
  worker->WaitFor();
  try {
    CopyPreviewModel(worker->Designer(), *FControl->DS());
  } catch (const std::exception&) {
    // A model that cannot be copied shows nothing; no message, as for a failed build.
    FControl->ClearModel();
  }
  FControl->ViewAll();
  // A build that failed on the worker is reported through the shown designer's
  // build-error event, on this thread.
  if (!worker->ErrorText().empty() && FControl->DS()->C3DBuildError)
    FControl->DS()->C3DBuildError(FControl->DS()->Model());
  FSetupErrorList = worker->TakeSetupErrorList();
  ShowSetupErrors();
  ProgressBar->setValue(0);
  ++FShownCount;
}

void TFormPreviewBox::ShowSetupErrors()
{
  ListErrors->clear();
  for (int i = 0; i < FSetupErrorList->Count(); ++i) {
    const TBoxSetupError& entry = FSetupErrorList->Items(i);
    auto* item = new QListWidgetItem(ToQt(entry.FullText()), ListErrors);
    if (entry.IsHardError)
      item->setForeground(QColor(0xB0, 0x00, 0x00));
  }
  ListErrors->setVisible(ListErrors->count() > 0);
}

bool TFormPreviewBox::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == FControl && Event->type() == QEvent::Resize && FShownCount > 0 && !FRefitPosted) {
    FRefitPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          FRefitPosted = false;
          FControl->ViewAll();
        },
        Qt::QueuedConnection);
  }
  return TForm::eventFilter(Watched, Event);
}

void TFormPreviewBox::closeEvent(QCloseEvent* Event)
{
  Event->accept();
  hide();
  if (OnClosePreview)
    OnClosePreview();
}
