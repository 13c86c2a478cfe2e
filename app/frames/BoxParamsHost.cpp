/*
 * Hosts one tab page per box kind and shows only the page whose adapter fits the loaded record. An
 * adapter edits a copy: LoadBoxParams copies the caller's record and fills the controls,
 * ApplyBoxParams reads the controls into the copy and assigns it back only if no error was
 * reported. The caller's record is kept by address, so it must outlive its stay in the host. The
 * host finds its adapter anew from that record on each call, and without a match its operations do
 * nothing or return null or false.
 */
#include "app/frames/BoxParamsHost.h"

#include "app/frames/GuideRailsFrame.h"
#include "boxes/BoxParams.h"
#include "services/Localization.h"
#include "services/NumberText.h"
#include "widgets/QtText.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <vector>

namespace {

// Puts Child on Parent's whole area.
void FillParent(QWidget* Child, QWidget* Parent)
{
  // A parent that already has a layout keeps it and gets the child added to it; otherwise a layout
  // without margins is made.
  Child->setParent(Parent);
  QLayout* layout = Parent->layout();
  if (!layout) {
    layout = new QVBoxLayout(Parent);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  layout->addWidget(Child);
}

} // namespace

TBoxesFrameAdapter::~TBoxesFrameAdapter() = default;

// The order matters: the frame must exist before BindFrame and GetGuideRailsParent use it, and the
// guide-rail frame before it is given its selector. Must run before any record is loaded.
void TBoxesFrameAdapter::Initialize(QWidget* Parent, const TBoxFrameContext& Context)
{
  FContext = Context;
  FEnabledBox = true;
  // The page owns the frame, the frame owns the guide-rail frame: Qt frees them.
  FFrame = CreateFrame(Parent);
  FFrame->setObjectName(QStringLiteral("BoxFrame") + QString::fromLatin1(FFrame->metaObject()->className()));
  FillParent(FFrame, Parent);
  BindFrame();
  FFrameBoxesGuideRails = new TFrmBoxGuideRails(FFrame);
  FFrameBoxesGuideRails->setObjectName(QStringLiteral("FrameBoxesGuideRails") +
                                       QString::fromLatin1(FFrame->metaObject()->className()));
  FillParent(FFrameBoxesGuideRails, GetGuideRailsParent());
  FFrameBoxesGuideRails->SetSelectFast(FContext.SelectFast);
  LoadImages();
}

// Lets a kind keep some controls out of the enabling pass; by default none are.
bool TBoxesFrameAdapter::IsControlSkipped(QWidget*) const
{
  return false;
}

void TBoxesFrameAdapter::LoadFrame()
{
  FFrameBoxesGuideRails->LoadParams(FParams.get(), FEnabledBox);
}

bool TBoxesFrameAdapter::SaveFrame(TErrorList& ErrorList)
{
  return FFrameBoxesGuideRails->SaveParams(ErrorList);
}

void TBoxesFrameAdapter::LoadBoxParams(TBoxParamsCustom* Params, bool AEnabledBox)
{
  FParamsAddr = Params;
  // Edits go to this copy, so abandoning them leaves the caller's record as it was. Params is
  // dereferenced here and must not be null.
  FParams = Params->MakeCopy();
  LoadImages();
  LoadFrame();
  UpdateControls();
  // Comes last because it returns early when the state is unchanged; the loading above has already
  // filled the controls under the old state.
  SetEnabledBox(AEnabledBox);
}

// ErrorList must come in empty: an entry left from an earlier call would block the assignment even
// if all fields are good.
bool TBoxesFrameAdapter::ApplyBoxParams(TErrorList& ErrorList)
{
  if (!FParams || !FParamsAddr)
    return false;
  // Lets ReadEditFloat and ReadGridFloat report errors without a list parameter. It points to the
  // caller's list, so it is cleared on an exception as well.
  FErrorList = &ErrorList;
  try {
    SaveFrame(ErrorList);
  } catch (...) {
    FErrorList = nullptr;
    throw;
  }
  FErrorList = nullptr;
  // The list decides, not SaveFrame's result, which is ignored.
  if (!ErrorList.empty())
    return false;
  FParamsAddr->Assign(*FParams);
  return true;
}

void TBoxesFrameAdapter::SetEnabledBox(bool Value)
{
  if (Value == FEnabledBox)
    return;
  FEnabledBox = Value;
  FFrameBoxesGuideRails->SetReadOnlyControls(!Value);
  // Runs after the flag is set, since the kinds' overrides look at it.
  UpdateControls();
}

// Walks down from Control and sets its descendants, but leaves Control's own state alone. A
// skipped child keeps its state together with its whole subtree.
void TBoxesFrameAdapter::EnableChildControls(QWidget* Control, bool Value)
{
  if (!Control)
    return;
  // A tab widget's children are its pages; its tab bar and stack belong to the control
  // itself and follow its own state.
  std::vector<QWidget*> children;
  if (auto* tabs = qobject_cast<QTabWidget*>(Control)) {
    for (int i = 0; i < tabs->count(); ++i)
      children.push_back(tabs->widget(i));
  } else {
    for (QObject* object : Control->children())
      if (auto* child = qobject_cast<QWidget*>(object); child && !child->isWindow())
        children.push_back(child);
  }
  for (QWidget* child : children) {
    if (IsControlSkipped(child))
      continue;
    // Grids, lists and spin boxes are one control each: their viewports and scroll bars
    // follow them.
    const bool single = qobject_cast<QAbstractScrollArea*>(child) || qobject_cast<QAbstractSpinBox*>(child) ||
                        qobject_cast<QComboBox*>(child);
    if (!single)
      EnableChildControls(child, Value);
    child->setEnabled(Value);
  }
}

// A failed read marks the edit, moves the focus there and returns 0, so the caller cannot tell it
// from a typed 0 except through the error list. With several bad fields the focus ends on the last
// one read.
double TBoxesFrameAdapter::ReadEditFloat(QLineEdit* Edit)
{
  double value = 0;
  if (TryTypedTextToFloat(FromQt(Edit->text()), value)) {
    SetEditError(Edit, false);
    return value;
  }
  SetEditError(Edit, true);
  SetFocusControl(Edit);
  if (FErrorList)
    FErrorList->push_back(TranslateText("Некорректный ввод параметров"));
  return 0;
}

double TBoxesFrameAdapter::ReadGridFloat(QTableWidget* Grid, int ACol, int ARow)
{
  double value = 0;
  // GridCell takes the row first, while this method takes the column first.
  if (TryTypedTextToFloat(GridCell(Grid, ARow, ACol), value))
    return value;
  SetFocusControl(Grid);
  if (FErrorList)
    FErrorList->push_back(TranslateText("Некорректный ввод параметров"));
  return 0;
}

TFrmBoxParams::TFrmBoxParams(QWidget* Parent) : QTabWidget(Parent)
{
  setObjectName(QStringLiteral("FrmBoxParams"));
}

TFrmBoxParams::~TFrmBoxParams()
{
  // The adapters go before the pages that hold their frames.
  FAdapterList.clear();
}

void TFrmBoxParams::InitBoxes(const std::vector<TBoxFrameKind>& Kinds, const TBoxFrameContext& Context)
{
  for (const TBoxFrameKind& kind : Kinds) {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("Tab") + ToQt(kind.ClassName));
    const int index = addTab(page, QString());
    std::unique_ptr<TBoxesFrameAdapter> adapter = kind.Make(page, Context);
    // The title comes from the adapter, which exists only after the page it is built on, so the
    // tab starts with an empty text.
    setTabText(index, ToQt(TranslateText(adapter->TabName())));
    FAdapterList.push_back(std::move(adapter));
  }
  // No adapter is active before a record is loaded, so this hides all the pages just added.
  SetEnabledBox(false);
}

TBoxesFrameAdapter* TFrmBoxParams::ActiveAdapter() const
{
  if (!FParamsAddr)
    return nullptr;
  // The first adapter that accepts the record wins, so the order of Kinds matters if two would
  // accept the same one.
  for (const auto& adapter : FAdapterList)
    if (adapter->IsKindOf(*FParamsAddr))
      return adapter.get();
  return nullptr;
}

void TFrmBoxParams::LoadBoxParams(TBoxParamsCustom* Params, bool ReadOnly)
{
  // Must be set before ActiveAdapter, which chooses by it. A null record matches no adapter, and
  // the loop below then hides every tab.
  FParamsAddr = Params;
  TBoxesFrameAdapter* adapter = ActiveAdapter();
  QWidget* shown = nullptr;
  if (adapter) {
    adapter->LoadBoxParams(Params, !ReadOnly);
    // The adapter's frame lies directly on its tab page, so its parent is the page to show.
    shown = adapter->FrameCustom()->parentWidget();
    setCurrentWidget(shown);
  }
  for (int i = 0; i < count(); ++i)
    setTabVisible(i, widget(i) == shown);
}

bool TFrmBoxParams::ApplyBoxParams(TErrorList& ErrorList)
{
  TBoxesFrameAdapter* adapter = ActiveAdapter();
  return adapter && adapter->ApplyBoxParams(ErrorList);
}

TBoxParamsCustom* TFrmBoxParams::Params() const
{
  TBoxesFrameAdapter* adapter = ActiveAdapter();
  return adapter ? adapter->ParamsCustom() : nullptr;
}

bool TFrmBoxParams::EnabledBox() const
{
  TBoxesFrameAdapter* adapter = ActiveAdapter();
  return adapter && adapter->EnabledBox();
}

void TFrmBoxParams::SetEnabledBox(bool Value)
{
  if (TBoxesFrameAdapter* adapter = ActiveAdapter()) {
    adapter->SetEnabledBox(Value);
    return;
  }
  // Without an active adapter Value is not looked at: the pages are hidden even for true.
  for (int i = 0; i < count(); ++i) {
    widget(i)->setVisible(false);
    setTabVisible(i, false);
  }
}
