// The drilling and position check dialog.
#include "drawings/widgets/FormPanelsCompare.h"

#include "drawings/numbering/DrillAndNumber.h"
#include "drawings/numbering/PositionCommon.h"
#include "furniture/Holes.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectProperty.h"
#include "kernel3d/Undo3D.h"
#include "kernel3d/UndoOperations.h"
#include "platform/Exception.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "widgets/QtText.h"
#include "widgets/WidgetServices.h"
#include "widgets/WindowSizeXml.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <unordered_set>

using namespace HashNumbering;

// A null Added means the messages were reset, so the list box is emptied too. Otherwise one row is
// appended, and giving the item FListBox as its parent is what inserts it. Without a list box the
// messages are still collected, just not shown.
void TCompareMessageList::Changed(const TArrangeMessage* Added) {
  if (!FListBox)
    return;
  if (!Added) {
    FListBox->clear();
    return;
  }
  auto* Item = new QListWidgetItem(ToQt(Added->Text), FListBox);
  // The two object addresses travel with the row as plain integers, Obj1 under UserRole and Obj2
  // under the next role. ObjectsOf reads them back by the same roles, so both places must change
  // together. The row does not own the objects.
  Item->setData(Qt::UserRole, QVariant::fromValue(static_cast<qulonglong>(reinterpret_cast<uintptr_t>(Added->Obj1))));
  Item->setData(Qt::UserRole + 1,
                QVariant::fromValue(static_cast<qulonglong>(reinterpret_cast<uintptr_t>(Added->Obj2))));
}

namespace {

// Undoes the packing done in Changed. Either pointer comes back null if the message had no such
// object, so callers must test both.
TListBoxObj ObjectsOf(const QListWidgetItem* Item) {
  return {reinterpret_cast<TObject3D*>(static_cast<uintptr_t>(Item->data(Qt::UserRole).toULongLong())),
          reinterpret_cast<TObject3D*>(static_cast<uintptr_t>(Item->data(Qt::UserRole + 1).toULongLong()))};
}

QWidget* Row(QWidget* Parent, QLabel*& Image, const char* Text) {
  auto* Panel = new QWidget(Parent);
  auto* L = new QHBoxLayout(Panel);
  L->setContentsMargins(0, 0, 0, 0);
  Image = new QLabel(Panel);
  Image->setFixedSize(32, 32);
  L->addWidget(Image);
  L->addWidget(new QLabel(Text, Panel), 1);
  return Panel;
}

} // namespace

// The window has a title but no close button of its own, so the user leaves through the buttons.
// Both step rows are built for every compare type and the one that does not apply is hidden
// afterwards, which lets SetDone and Work use either image without a check.
TFormPanelsCompare::TFormPanelsCompare(THoleDrilling* HoleDrilling, TModel3D* Model, TPanelsCompareType CompareType,
                                       TUndo3D* Undo, const TFurnPositionOptions& Options, QWidget* Parent)
    : TForm(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), FHoleDrilling(HoleDrilling),
      FModel(Model), FUndo(Undo), FOptions(Options), FCompareType(CompareType) {
  setWindowTitle("Сравнение...");
  auto* Layout = new QVBoxLayout(this);
  // The dialog follows the size hint of its layout, so it grows and shrinks by itself as panels
  // are shown or hidden.
  Layout->setSizeConstraint(QLayout::SetFixedSize);
  PanelDrill = Row(this, Image1, "Расстановка отверстий");
  PanelPos = Row(this, Image2, "Проверка позиций (сравнение панелей)");
  SetDone(Image1, false);
  SetDone(Image2, false);

  PanelProgress = new QWidget(this);
  auto* PL = new QHBoxLayout(PanelProgress);
  PL->setContentsMargins(0, 0, 0, 0);
  ProgressBar = new QProgressBar(PanelProgress);
  ProgressBar->setRange(0, 100);
  ButtonCancel = new QPushButton("Отмена", PanelProgress);
  ButtonCancel->setDefault(true);
  PL->addWidget(ProgressBar, 1);
  PL->addWidget(ButtonCancel);

  PanelErrors = new QWidget(this);
  auto* EL = new QVBoxLayout(PanelErrors);
  EL->setContentsMargins(0, 0, 0, 0);
  Label3 = new QLabel("Найденные ошибки", PanelErrors);
  ListBoxErrors = new QListWidget(PanelErrors);
  ListBoxErrors->setMinimumSize(520, 200);
  ListBoxErrors->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* Prompt = new QCheckBox("Применить для всех", PanelErrors);
  Prompt->hide();
  auto* Buttons = new QHBoxLayout;
  ButtonRePos = new QPushButton("Расставить заново", PanelErrors);
  ButtonFix = new QPushButton("Исправить", PanelErrors);
  ButtonNext = new QPushButton("Продолжить", PanelErrors);
  ButtonNext->setDefault(true);
  ButtonCancel2 = new QPushButton("Отмена", PanelErrors);
  Buttons->addWidget(ButtonRePos);
  Buttons->addWidget(ButtonFix);
  Buttons->addStretch(1);
  Buttons->addWidget(ButtonNext);
  Buttons->addWidget(ButtonCancel2);
  EL->addWidget(Label3);
  EL->addWidget(ListBoxErrors, 1);
  EL->addWidget(Prompt);
  EL->addLayout(Buttons);
  PanelErrors->hide();

  for (QWidget* W : {PanelDrill, PanelPos, PanelProgress, PanelErrors})
    Layout->addWidget(W);
  if (CompareType == pctPositions)
    PanelDrill->hide();
  if (CompareType == pctDrill)
    PanelPos->hide();

  // Only raises the flag, because this button is pressed while Work is still running further up
  // the call stack. The next Progress call passes it on to the numbering.
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { FCancel = true; });
  connect(ButtonCancel2, &QPushButton::clicked, this, [this] {
    FCancel = true;
    reject();
  });
  connect(ButtonNext, &QPushButton::clicked, this, [this] { accept(); });
  connect(ButtonFix, &QPushButton::clicked, this, [this] { Fix(); });
  // The progress panel must come back first, since it also empties the error list that Work is
  // about to fill. Drill is false here and in Fix, so a repeated run does not drill the holes
  // again.
  connect(ButtonRePos, &QPushButton::clicked, this, [this] {
    ShowProgressPanel();
    Work(apmAll, false);
  });
  AfterConstruction();
}

TFormPanelsCompare::~TFormPanelsCompare() = default;

// Sets the row's picture and the matching flag together. An image other than Image1 counts as the
// positions row.
void TFormPanelsCompare::SetDone(QLabel* Image, bool Done) {
  const QIcon Icon = style()->standardIcon(Done ? QStyle::SP_DialogApplyButton : QStyle::SP_ArrowRight);
  Image->setPixmap(Icon.pixmap(32, 32));
  if (Image == Image1)
    FDrillDone = Done;
  else
    FPositionsDone = Done;
}

void TFormPanelsCompare::PostStart() {
  // Queued, so that the work begins once the dialog's event loop runs.
  QMetaObject::invokeMethod(this, [this] { Work(apmNew, FCompareType != pctPositions); }, Qt::QueuedConnection);
}

// The start is queued before exec, so it is delivered by the dialog's own event loop. The result
// comes from FCancel and not from the code exec returns.
bool TFormPanelsCompare::ShowForm(THoleDrilling* HoleDrilling, TModel3D* Model, TPanelsCompareType CompareType,
                                  TUndo3D* Undo, const std::string& AFileName) {
  TFormPanelsCompare Form(HoleDrilling, Model, CompareType, Undo, SettingsPositionOptions(), MainFormWidget());
  if (!AFileName.empty())
    Form.setWindowTitle(ToQt(TranslateFmt("Расстановка позиций для файла %s", TFormatArgs{AFileName})));
  Form.PostStart();
  Form.exec();
  return !Form.FCancel;
}

void TFormPanelsCompare::Progress(int Value, bool& Cancel) {
  ProgressBar->setValue(Value);
  // Events are handled only after an advance of at least ten, so that frequent calls do not slow
  // the work. Starting from -1, a value of 8 is passed over, 9 lets events through, and the next
  // turn comes at 19.
  if (Value > FProgress + 9) {
    QCoreApplication::processEvents();
    FProgress = Value;
  }
  // Read after the events were handled, so a click on the cancel button just now is reported by
  // this same call.
  Cancel = FCancel;
}

// Runs one pass and decides what the dialog shows next: it closes if nothing was found, otherwise
// the result panel appears. On the first pass pctAll drills and numbers, pctPositions only numbers
// and pctDrill only drills.
void TFormPanelsCompare::Work(TArrangePositionMode Mode, bool Drill) {
  FProgress = -1;
  const bool number = FCompareType != pctDrill;
  TCompareMessageList List(ListBoxErrors);
  bool Ok = true;
  // An error out of the numbering (a size the hashes cannot hold) is a failure the
  // user is told about, not an exception loose in the event loop.
  TDrillAndNumberStep step;
  step.Drilling = FHoleDrilling;
  step.Model = FModel;
  step.Undo = FUndo;
  step.Drill = Drill;
  step.Number = number;
  step.Mode = Mode;
  step.Options = FOptions;
  // The callbacks and the address of List are valid only during this call, which is enough because
  // the step is a local as well.
  step.OnProgress = [this](int Value, bool& Cancel) { Progress(Value, Cancel); };
  step.Drilled = [this] { SetDone(Image1, true); };
  step.Findings = &List;
  try {
    Ok = DrillAndNumber(step);
  } catch (const Exception&) {
    Ok = false;
  }
  const int Messages = List.Count();
  if (number)
    SetDone(Image2, true);
  if (!Ok) {
    // The buttons are brought back before the error box, so once it is dismissed the user can
    // choose how to go on.
    ShowResult();
    TDialogs::ErrBox(TranslateText("Невозможно расставить позиции"));
    return;
  }
  if (Messages == 0) {
    accept();
    return;
  }
  ShowResult();
}

// With an empty list the caption, the list and the fix button are hidden, as there are no objects
// to fix. The other buttons stay.
void TFormPanelsCompare::ShowResult() {
  const bool Any = ListBoxErrors->count() > 0;
  for (QWidget* W : {static_cast<QWidget*>(ButtonFix), static_cast<QWidget*>(Label3),
                     static_cast<QWidget*>(ListBoxErrors)})
    W->setVisible(Any);
  PanelErrors->show();
  PanelProgress->hide();
  // The new size must be settled before centring, because rect() is used for the offset. On a free
  // area of 1920 by 1040 a window of 560 by 300 goes to 680, 370.
  adjustSize();
  if (const QScreen* Screen = screen())
    move(Screen->availableGeometry().center() - rect().center());
}

void TFormPanelsCompare::ShowProgressPanel() {
  PanelErrors->hide();
  PanelProgress->show();
  ProgressBar->setValue(0);
  ListBoxErrors->clear();
}

// Clears the positions of all listed objects and then numbers again in apmNew mode. The pairs are
// copied out first, because ShowProgressPanel empties the list they come from.
void TFormPanelsCompare::Fix() {
  std::vector<TListBoxObj> Pairs;
  for (int I = 0; I < ListBoxErrors->count(); ++I)
    Pairs.push_back(ObjectsOf(ListBoxErrors->item(I)));
  // Lives to the end of the method, so its scope spans both the clearing and the numbering that
  // follows.
  TPositionUndoStep Step(FUndo, TranslateText("Расстановка позиций"));
  auto Op = FUndo ? std::make_unique<TPropertyChange>(FUndo) : nullptr;
  if (Op)
    Op->SetPropClass(&TObj3DArtPosProperty::ClassInfo);
  // An object can appear in several messages. With the pairs A, B and B, C, B is handled once; a
  // second visit would record its already emptied position as the old value.
  std::unordered_set<TObject3D*> Cleared;
  for (const TListBoxObj& P : Pairs)
    for (TObject3D* Obj : {P.Obj1, P.Obj2})
      if (Obj && Cleared.insert(Obj).second) {
        // The old position must be recorded before SetArtPos wipes it. Without an undo object the
        // positions are cleared with no record.
        if (Op)
          Op->AddPair(Obj, TVariant(Obj->ArtPos()));
        Obj->SetArtPos({});
      }
  if (Op && Op->ObjCount() > 0)
    FUndo->Add(std::move(Op), TranslateText("Удаление позиций"));
  ShowProgressPanel();
  Work(apmNew, false);
}

void TFormPanelsCompare::SaveWindowSize(pugi::xml_node Node) const { SaveWindowSizeToXml(this, Node); }

void TFormPanelsCompare::LoadWindowSize(const pugi::xml_node& Node) { LoadWindowSizeFromXml(this, Node); }
