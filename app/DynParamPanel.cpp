/*
 * Gives a running command its controls and keeps a control's state apart from the widget that
 * shows it. An Add method makes a control object, attaches it to a new widget or menu action and
 * stores it in FControls, so panel and caller share it. Setters that affect the view end in Apply,
 * which copies the state to the widget. User input comes back through Press or Confirm, which
 * update the state before the change handler runs. After Clear a control still held elsewhere goes
 * on storing values without showing them.
 */
#include "app/DynParamPanel.h"

#include "services/FieldCalc.h"
#include "services/NumberText.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <cmath>

namespace {

QString ToQ(const std::string& Text)
{
  // The length comes from the string, so a text with a zero byte inside is not cut short there.
  return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

// The properties every control keeps, whatever widget shows it.
template <class TIntf>
class TDynControlBase : public TIntf {
public:
  bool GetVisible() const override { return FVisible; }
  void SetVisible(bool Value) override
  {
    FVisible = Value;
    Apply();
  }
  bool GetEnabled() const override { return FEnabled; }
  void SetEnabled(bool Value) override
  {
    FEnabled = Value;
    Apply();
  }
  std::string GetHint() const override { return FHint; }
  void SetHint(const std::string& Value) override
  {
    FHint = Value;
    Apply();
  }
  int GetTag() const override { return FTag; }
  // Just stored: nothing on screen depends on the tag, the handler or Fixable, so their setters
  // leave Apply out.
  void SetTag(int Value) override { FTag = Value; }
  TDynChangeEvent GetOnChange() const override { return FOnChange; }
  void SetOnChange(TDynChangeEvent Value) override { FOnChange = std::move(Value); }
  uint16_t GetShortCut() const override { return FShortCut; }
  void SetShortCut(uint16_t Value) override
  {
    FShortCut = Value;
    Apply();
  }
  bool GetFixable() const override { return FFixable; }
  void SetFixable(bool Value) override { FFixable = Value; }

protected:
  // Copies the stored properties to the widget. It must do nothing while there is no widget, since
  // setters may run before Attach and after Detach.
  virtual void Apply() = 0;
  void Changed()
  {
    if (FOnChange) {
      // The handler may drop the last handle of this control.
      const TDynChangeEvent handler = FOnChange;
      // Working on a copy also lets the handler install another OnChange while it is still
      // running.
      handler(this);
    }
  }

  bool FVisible = true;
  bool FEnabled = true;
  std::string FHint;
  int FTag = 0;
  TDynChangeEvent FOnChange;
  uint16_t FShortCut = 0;
  bool FFixable = false;
};

class TDynButton;
using TButtonGroup = std::vector<std::weak_ptr<IDynButton>>;

class TDynButton : public TDynControlBase<IDynButton>, public std::enable_shared_from_this<TDynButton> {
public:
  // The kind decides the styling in MakeButton and whether the hint may stand in for an empty
  // caption; Press does not look at it.
  enum TKind { bkPicture, bkText, bkApply, bkMenu, bkLink };

  TDynButton(TKind Kind, const std::string& Caption) : FKind(Kind), FCaption(Caption) {}

  void Attach(QToolButton* Button)
  {
    FButton = Button;
    // The lambda holds a bare this and lives as long as the widget, so the control must outlive
    // its button: the panel keeps it in FControls until Clear has run Detach.
    QObject::connect(Button, &QToolButton::clicked, [this] { Press(); });
    Apply();
  }
  void Attach(QAction* Action)
  {
    FAction = Action;
    QObject::connect(Action, &QAction::triggered, [this] { Press(); });
    Apply();
  }
  void Detach()
  {
    // Deleting a null pointer does nothing, so a control that has just one of the two, or a second
    // Detach, passes here.
    delete FButton;
    FButton = nullptr;
    delete FAction;
    FAction = nullptr;
  }

  int GetImageIndex() const override { return FImageIndex; }
  void SetImageIndex(int Value) override { FImageIndex = Value; }
  bool GetDown() const override { return FDown; }
  void SetDown(bool Value) override
  {
    FDown = Value;
    Apply();
  }
  bool GetToggle() const override { return FToggle; }
  void SetToggle(bool Value) override
  {
    FToggle = Value;
    Apply();
  }
  void SetGroup(std::shared_ptr<TButtonGroup> Group) { FGroup = std::move(Group); }

  // What a press by the user does: flip a toggle, put a grouped button down and the
  // rest of its group up, then tell the command.
  void Press()
  {
    // Keeps the control alive to the end of the press, whatever handles the handler drops. This
    // needs a control owned by a shared_ptr, as MakeButton and AddMenuItem create it.
    const auto keep = shared_from_this();
    if (FGroup) {
      // Qt flips a checkable button before it reports the click, so a click on the one that is
      // down has just unchecked it on screen; SetDown(true) checks it again through Apply. With A
      // down in a group of A and B, pressing A leaves A down, and pressing B puts A up and B down.
      for (const std::weak_ptr<IDynButton>& other : *FGroup)
        if (auto button = other.lock())
          button->SetDown(button.get() == static_cast<IDynButton*>(this));
    } else if (FToggle) {
      // The new state is worked out from FDown, not from the widget, which Qt has flipped already;
      // Apply then sets both alike.
      SetDown(!FDown);
    } else {
      Apply(); // a plain button does not stay down
    }
    // Comes last, so a handler that asks GetDown for a button of the group sees the new state.
    Changed();
  }

protected:
  void Apply() override
  {
    const QString caption = ToQ(FCaption);
    const QString hint = ToQ(FHint);
    const bool checkable = FToggle || FGroup;
    if (FButton) {
      // A picture button without a caption shows its hint, so that it is not left blank.
      FButton->setText(FKind == bkPicture && caption.isEmpty() ? hint : caption);
      FButton->setToolTip(hint);
      FButton->setVisible(FVisible);
      FButton->setEnabled(FEnabled);
      FButton->setCheckable(checkable);
      // setChecked reports no click, so applying the state does not run Press again.
      FButton->setChecked(checkable && FDown);
      // setText replaces the button's shortcut with the mnemonic of the text, or clears it, so the
      // stored shortcut has to be set afterwards.
      if (const int key = DynShortCutToQtKey(FShortCut))
        FButton->setShortcut(QKeySequence(key));
      else
        FButton->setShortcut(QKeySequence());
    }
    if (FAction) {
      FAction->setText(caption);
      FAction->setToolTip(hint);
      FAction->setVisible(FVisible);
      FAction->setEnabled(FEnabled);
      FAction->setCheckable(checkable);
      FAction->setChecked(checkable && FDown);
      FAction->setShortcut(QKeySequence(DynShortCutToQtKey(FShortCut)));
    }
  }

private:
  TKind FKind;
  std::string FCaption;
  int FImageIndex = -1;
  bool FDown = false;
  bool FToggle = false;
  // Shared by the buttons of one group. The group holds them weakly: strong handles would close a
  // cycle of button and group and keep both alive.
  std::shared_ptr<TButtonGroup> FGroup;
  QPointer<QToolButton> FButton;
  QPointer<QAction> FAction;
};

// A line between controls: visibility and hint reach the frame, the other properties are just
// stored.
class TDynSeparator : public TDynControlBase<IDynSeparator> {
public:
  void Attach(QFrame* Line)
  {
    FLine = Line;
    Apply();
  }
  void Detach()
  {
    delete FLine;
    FLine = nullptr;
  }

protected:
  void Apply() override
  {
    if (FLine) {
      FLine->setVisible(FVisible);
      FLine->setToolTip(ToQ(FHint));
    }
  }

private:
  QPointer<QFrame> FLine;
};

// A number field with its label; Integer rounds what is typed and written.
template <class TIntf>
class TDynNumEdit : public TDynControlBase<TIntf> {
public:
  // std::round takes halves away from zero: an integer field given 2.5 holds 3, given -2.5 it
  // holds -3.
  TDynNumEdit(bool Integer, double Value) : FInteger(Integer), FValue(Integer ? std::round(Value) : Value) {}

  void Attach(QWidget* Box, QLabel* Label, QLineEdit* Edit)
  {
    FBox = Box;
    FLabel = Label;
    FEdit = Edit;
    // editingFinished comes on Enter and also when the field loses the focus, so Confirm must cope
    // with a text nobody changed.
    QObject::connect(Edit, &QLineEdit::editingFinished, [this] { Confirm(); });
    ShowValue();
    Apply();
  }
  void Detach()
  {
    // The label and the edit are children of the box and go with it; their QPointers turn null by
    // themselves, and later calls test for that.
    delete FBox;
    FBox = nullptr;
  }

  double GetValue() const override { return FValue; }
  void SetValue(double Value) override
  {
    FValue = FInteger ? std::round(Value) : Value;
    // A value the command writes replaces what was typed.
    FTyped = false;
    ShowValue();
  }
  // True from the moment the user confirms an entry until the command writes a value.
  bool HasValue() const override { return FTyped; }
  bool GetFixed() const override { return FFixed; }
  void SetFixed(bool Value) override { FFixed = Value; }
  bool GetReadOnly() const override { return FReadOnly; }
  void SetReadOnly(bool Value) override
  {
    FReadOnly = Value;
    Apply();
  }

  // The user confirmed the typed text: a number or an expression is taken, anything
  // else brings the last value back.
  void Confirm()
  {
    if (!FEdit || FReadOnly)
      return;
    const std::string typed = FEdit->text().toStdString();
    double value = FValue;
    // A text may be refused, or give a result that is infinite or not a number. Either way the
    // text of FValue comes back and the handler is not told.
    if (!CalcExpression(typed, value) || !std::isfinite(value)) {
      ShowValue();
      return;
    }
    if (FInteger)
      value = std::round(value);
    // The text is compared as well as the value, so the same number entered in another form still
    // counts as typed: over a shown 12, the entry 10+2 sets FTyped and calls the handler.
    if (FEdit->text() == FShown && value == FValue)
      return; // nothing was typed
    FValue = value;
    FTyped = true;
    // A fixable field becomes fixed as soon as the user gives it a value. The base class depends
    // on the template argument, so its members are found through this->.
    if (this->FFixable)
      FFixed = true;
    // Replaces a typed expression with its result. It runs before the handler, which may write yet
    // another value.
    ShowValue();
    this->Changed();
  }

protected:
  void Apply() override
  {
    if (FBox) {
      FBox->setVisible(this->FVisible);
      FBox->setEnabled(this->FEnabled);
    }
    if (FLabel)
      FLabel->setText(ToQ(this->FHint));
    if (FEdit)
      FEdit->setReadOnly(FReadOnly);
  }

private:
  void ShowValue()
  {
    FShown = FInteger ? QString::number(static_cast<long long>(FValue)) : ToQ(FloatToText(FValue));
    if (FEdit)
      FEdit->setText(FShown);
  }

  bool FInteger;
  double FValue;
  bool FFixed = false;
  bool FTyped = false;
  bool FReadOnly = false;
  // The text last put into the edit, by which Confirm knows an untouched field.
  QString FShown;
  QPointer<QWidget> FBox;
  QPointer<QLabel> FLabel;
  QPointer<QLineEdit> FEdit;
};

class TDynFloat : public TDynNumEdit<IDynFloat> {
public:
  explicit TDynFloat(double Value) : TDynNumEdit(false, Value) {}
};

class TDynInteger : public TDynNumEdit<IDynInteger> {
public:
  explicit TDynInteger(int Value) : TDynNumEdit(true, Value) {}
};

void DetachControl(IDynControl* Control)
{
  // Detach is declared in the concrete classes and not in their base, so the real type is looked
  // for first. TDynFloat and TDynInteger come from different instances of TDynNumEdit and need a
  // branch each; a new kind of control needs one too, or Clear would leave its widget on the
  // panel.
  if (auto* b = dynamic_cast<TDynButton*>(Control))
    b->Detach();
  else if (auto* s = dynamic_cast<TDynSeparator*>(Control))
    s->Detach();
  else if (auto* f = dynamic_cast<TDynFloat*>(Control))
    f->Detach();
  else if (auto* i = dynamic_cast<TDynInteger*>(Control))
    i->Detach();
}

} // namespace

// Digits and capital letters have the same codes in Qt; the other keys are mapped by offset or one
// by one. 0x4053 has the low byte 0x53, the letter S, and the Ctrl bit, so it gives Ctrl+S; 0x2071
// gives Shift+F2, since 0x71 - 0x70 is 1.
int DynShortCutToQtKey(uint16_t ShortCut)
{
  const int code = ShortCut & 0xFF;
  int key = 0;
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
    key = code;
  else if (code >= 0x70 && code <= 0x87)
    key = Qt::Key_F1 + (code - 0x70);
  else if (code == 0x1B)
    key = Qt::Key_Escape;
  else if (code == 0x0D)
    key = Qt::Key_Return;
  else if (code == 0x2E)
    key = Qt::Key_Delete;
  else if (code == 0x20)
    key = Qt::Key_Space;
  // Modifiers without a known key make no shortcut: 0x4000 gives 0 and not a bare Ctrl.
  if (key == 0)
    return 0;
  if (ShortCut & 0x2000)
    key |= Qt::SHIFT;
  if (ShortCut & 0x4000)
    key |= Qt::CTRL;
  if (ShortCut & 0x8000)
    key |= Qt::ALT;
  return key;
}

TDynParamPanel::TDynParamPanel(QWidget* parent)
    : QWidget(parent), FLayout(new QHBoxLayout(this)), FMenu(new QMenu(this))
{
  FLayout->setContentsMargins(2, 2, 2, 2);
  // The stretch stays the last item and keeps the controls together at the start of the strip. New
  // widgets go in at count() - 1, just before it: with two buttons count() is 3, and the third
  // goes to index 2.
  FLayout->addStretch(1);
}

TDynParamPanel::~TDynParamPanel()
{
  Clear();
}

void TDynParamPanel::ChildWindowActivated()
{
  // The controls belong to the running command, whichever document shows it.
}

namespace {

std::shared_ptr<IDynButton> MakeButton(QWidget* Panel, QHBoxLayout* Layout, TDynButton::TKind Kind,
                                       const std::string& Caption)
{
  auto button = std::make_shared<TDynButton>(Kind, Caption);
  auto* widget = new QToolButton(Panel);
  widget->setToolButtonStyle(Qt::ToolButtonTextOnly);
  if (Kind == TDynButton::bkApply)
    widget->setObjectName("DynApplyButton");
  if (Kind == TDynButton::bkLink) {
    // A text to click, not a button: flat and underlined in the link colour.
    widget->setObjectName("DynLink");
    widget->setAutoRaise(true);
    widget->setCursor(Qt::PointingHandCursor);
    widget->setStyleSheet("QToolButton { border: none; text-decoration: underline; color: palette(link); }");
  }
  Layout->insertWidget(Layout->count() - 1, widget);
  button->Attach(widget);
  return button;
}

} // namespace

std::shared_ptr<IDynButton> TDynParamPanel::AddButton(const std::string& Caption)
{
  auto button = MakeButton(this, FLayout, TDynButton::bkPicture, Caption);
  FControls.push_back(button);
  return button;
}

std::shared_ptr<IDynButton> TDynParamPanel::AddTextButton(const std::string& Caption)
{
  auto button = MakeButton(this, FLayout, TDynButton::bkText, Caption);
  FControls.push_back(button);
  return button;
}

std::shared_ptr<IDynButton> TDynParamPanel::AddLink(const std::string& Caption)
{
  auto link = MakeButton(this, FLayout, TDynButton::bkLink, Caption);
  FControls.push_back(link);
  return link;
}

std::shared_ptr<IDynButton> TDynParamPanel::AddApplyButton(const std::string& Caption)
{
  auto button = MakeButton(this, FLayout, TDynButton::bkApply, Caption);
  FControls.push_back(button);
  return button;
}

std::shared_ptr<IDynButton> TDynParamPanel::AddMenuItem(const std::string& Caption)
{
  auto item = std::make_shared<TDynButton>(TDynButton::bkMenu, Caption);
  // The action is created in the pop-up menu and not in the strip; Detach deletes it, which also
  // takes it off the menu.
  item->Attach(FMenu->addAction(ToQ(Caption)));
  FControls.push_back(item);
  return item;
}

std::shared_ptr<IDynSeparator> TDynParamPanel::AddSeparator()
{
  auto separator = std::make_shared<TDynSeparator>();
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  FLayout->insertWidget(FLayout->count() - 1, line);
  separator->Attach(line);
  FControls.push_back(separator);
  return separator;
}

namespace {

template <class TEdit>
void AttachEdit(QWidget* Panel, QHBoxLayout* Layout, TEdit& Edit, const std::string& Caption)
{
  auto* box = new QWidget(Panel);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(box);
  auto* edit = new QLineEdit(box);
  row->addWidget(label);
  row->addWidget(edit);
  Layout->insertWidget(Layout->count() - 1, box);
  // A field's caption is its hint: Apply shows it in the label, so a later SetHint relabels the
  // field. No widget is attached yet at this point; Attach brings the text to the label.
  Edit.SetHint(Caption);
  Edit.Attach(box, label, edit);
}

} // namespace

std::shared_ptr<IDynFloat> TDynParamPanel::AddFloat(const std::string& Caption, double Value)
{
  auto field = std::make_shared<TDynFloat>(Value);
  AttachEdit(this, FLayout, *field, Caption);
  FControls.push_back(field);
  return field;
}

std::shared_ptr<IDynInteger> TDynParamPanel::AddInteger(const std::string& Caption, int Value)
{
  auto field = std::make_shared<TDynInteger>(Value);
  AttachEdit(this, FLayout, *field, Caption);
  FControls.push_back(field);
  return field;
}

void TDynParamPanel::GroupButtons(const std::vector<std::shared_ptr<IDynButton>>& Buttons)
{
  // Null handles in the list are passed over here and below.
  auto group = std::make_shared<TButtonGroup>();
  for (const auto& button : Buttons)
    if (button)
      group->push_back(button);
  for (const auto& button : Buttons)
    if (auto* own = dynamic_cast<TDynButton*>(button.get()))
      own->SetGroup(group);
  // One of the group is down: the first unless the command put another down.
  bool anyDown = false;
  for (const auto& button : Buttons)
    anyDown = anyDown || (button && button->GetDown());
  // With nothing down the first button goes down, unless it is null; an empty list changes
  // nothing. SetDown calls no handler, so the command is not told.
  if (!anyDown && !Buttons.empty() && Buttons.front())
    Buttons.front()->SetDown(true);
}

void TDynParamPanel::BeginUpdate()
{
  // Calls may be nested: painting stops at the first BeginUpdate and resumes at the EndUpdate that
  // brings the count back to 0. An extra EndUpdate is ignored, so the count does not fall below 0.
  if (FUpdateCount++ == 0)
    setUpdatesEnabled(false);
}

void TDynParamPanel::EndUpdate()
{
  if (FUpdateCount > 0 && --FUpdateCount == 0)
    setUpdatesEnabled(true);
}

void TDynParamPanel::Clear()
{
  // The widgets go first, while the panel still holds the controls. Dropping a control first could
  // free it while its widget still calls into it.
  for (const auto& control : FControls)
    DetachControl(control.get());
  FControls.clear();
}
