/*
 * Provides a number field drawn over the 3D view, a way for a command to send itself integer
 * messages, and a notice that selects a model object. Keys change the field's text and are
 * reported to the owning action, GetValue turns the text into a number, and Draw paints it with a
 * caret during editing. Editors enter their action's list on construction and leave it on
 * destruction, and the action's FValueEditor says which of them has the focus. Posted and sent
 * messages meet in WndProc, which calls the installed handler.
 */
#include "view3d/ActionServices.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/MeshFilling.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Object3D.h"
#include "kernel3d/Renderer.h"
#include "platform/InputEvents.h"
#include "services/Dialogs.h"
#include "view3d/ActionView.h"
#include "view3d/BaseAction.h"
#include "view3d/GLCanvas.h"
#include "view3d/GLEntryPoints.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace {

constexpr double ValueEps = 0.001;
constexpr double EditorFontSize = 15;
constexpr double EditorFontSlant = 1.31;

} // namespace

// ---- TActionValueEditor ----

TActionValueEditor::TActionValueEditor(TBaseAction* Action) : FAction(Action) { FAction->AddValueEditor(this); }

// The action must still be alive here: removing the focused editor runs PassFocus, which reads the
// action's editor list and asks its designer to repaint.
TActionValueEditor::~TActionValueEditor() { FAction->RemoveValueEditor(this); }

void TActionValueEditor::Repaint() const
{
  if (FAction->DS())
    FAction->DS()->Repaint();
}

double TActionValueEditor::TextWidth(const std::string& Text) const
{
  // Without a designer or renderer the width counts as 0, and Bounds shrinks to its margins.
  TRenderer* render = FAction->DS() ? FAction->DS()->Render() : nullptr;
  return render ? render->TextLength(Text, EditorFontSize, EditorFontSlant) : 0;
}

void TActionValueEditor::SetText(const std::string& Value)
{
  FText = Value;
  Repaint();
}

void TActionValueEditor::SetPosition(const T2DPoint& Value)
{
  FPosition = Value;
  Repaint();
}

void TActionValueEditor::SetVisible(bool Value)
{
  if (Value == FVisible)
    return;
  FVisible = Value;
  if (!Value) {
    PassFocus();
  } else {
    // A shown editor takes the focus at once, whichever editor had it before.
    FAction->FValueEditor = this;
    Repaint();
  }
}

// FEditing can stay set on an editor that has lost the focus, so the flag counts only together
// with the focus.
bool TActionValueEditor::Editing() const { return FAction->FValueEditor == this && FEditing; }

double TActionValueEditor::GetValue() const
{
  // The editor types ',' for the decimals and the designer writes '.': both are read,
  // independent of the process's format settings.
  std::string text = FText;
  std::replace(text.begin(), text.end(), ',', '.');
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return 0;
  const auto last = text.find_last_not_of(" \t");
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  if (*begin == '+')
    ++begin;
  double value = 0;
  const auto r = std::from_chars(begin, end, value);
  // The whole trimmed text has to be a number: "+12,5" gives 12.5, while "12,5x" stops before the
  // end and gives 0.
  if (r.ec != std::errc() || r.ptr != end || !std::isfinite(value))
    return 0;
  return value;
}

void TActionValueEditor::SetValue(double Value)
{
  // Rewriting equal text would disturb what the user typed: "12,50" stays when Value is 12.5.
  // Empty text reads as 0, so setting 0 leaves it empty.
  if (std::abs(GetValue() - Value) < ValueEps)
    return;
  FText = FAction->DS()->FloatToStr(Value);
  Repaint();
}

T2DRect TActionValueEditor::Bounds() const
{
  const double w = TextWidth(FText);
  // With the position at (100, 50) and a text 40 pixels wide, the box runs from x 97 to 143 and
  // from y 32 to 53. Draw paints the same box.
  return T2DRect::Create(FPosition.x - 3, FPosition.y - 18, FPosition.x + w + 3, FPosition.y + 3);
}

void TActionValueEditor::PassFocus()
{
  Repaint();
  TActionValueEditor* next = nullptr;
  // Editors are tried in the order they were added. This one is skipped because it may be on its
  // way out; with no other visible editor the focus becomes null.
  for (TActionValueEditor* e : FAction->FValueEditors)
    if (e != this && e->FVisible) {
      next = e;
      break;
    }
  FAction->FValueEditor = next;
}

void TActionValueEditor::KeyDown(uint16_t& Key)
{
  // A key of 0 was already taken by someone else.
  if (Key == 0 || FReadOnly)
    return;
  char c = 0;
  if (Key >= '0' && Key <= '9')
    c = static_cast<char>(Key);
  else if (Key >= vk::Numpad0 && Key <= vk::Numpad0 + 9)
    c = static_cast<char>('0' + (Key - vk::Numpad0));
  else if (Key == vk::Subtract || Key == vk::OemMinus)
    c = '-';
  else if (Key == vk::Comma)
    c = ',';
  bool consumed = false;
  if (c != 0) {
    // The first character replaces the old text: with 12.5 shown, typing 7 leaves "7" and the
    // caret at 2.
    if (!FEditing) {
      FText.clear();
      FCaretPos = 1;
      FEditing = true;
    }
    // The caret counts from 1 and the string from 0. With "15" and the caret at 2, typing 7 gives
    // "175" and moves the caret to 3.
    FText.insert(static_cast<size_t>(FCaretPos - 1), 1, c);
    ++FCaretPos;
    FAction->ValueEditorChange();
    consumed = true;
  } else if (FEditing) {
    // Editing keys are taken only after typing has begun; before that they stay available to the
    // action.
    const int length = static_cast<int>(FText.size());
    switch (Key) {
    case vk::Left:
      FCaretPos = std::max(1, FCaretPos - 1);
      FAction->ValueEditorChange();
      consumed = true;
      break;
    case vk::Right:
      FCaretPos = std::min(length + 1, FCaretPos + 1);
      FAction->ValueEditorChange();
      consumed = true;
      break;
    case vk::Back:
      if (length > 0) {
        // Backspace removes the character left of the caret: "175" with the caret at 3 becomes
        // "15" with the caret at 2. At position 1 nothing is erased, yet the key is still taken.
        if (FCaretPos > 1) {
          FText.erase(static_cast<size_t>(FCaretPos - 2), 1);
          --FCaretPos;
        }
        FAction->ValueEditorChange();
        consumed = true;
      }
      break;
    case vk::Cancel:
      // The typed text stays as it is; only the editing state ends.
      FEditing = false;
      consumed = true;
      break;
    case vk::Return:
      // Cleared before the call, so the action already sees Editing() as false when it handles the
      // entry.
      FEditing = false;
      FAction->ValueEditorEnter();
      consumed = true;
      break;
    case vk::Delete:
      if (length > 0) {
        if (FCaretPos <= length)
          FText.erase(static_cast<size_t>(FCaretPos - 1), 1);
        FAction->ValueEditorChange();
        consumed = true;
      }
      break;
    default: break;
    }
  }
  if (consumed) {
    Key = 0;
    Repaint();
  }
}

void TActionValueEditor::KeyUp(uint16_t& /*Key*/) {}

void TActionValueEditor::Draw(TCanvas2D* Canvas)
{
  if (!FVisible || !Canvas || !FAction->View()->RCAvailable())
    return;
  const TGLEntryPoints& gl = FAction->View()->GL();
  TRenderer* render = FAction->DS()->Render();
  const double x = FPosition.x, y = FPosition.y;
  const double w = TextWidth(FText);
  // The focused editor is drawn at the stronger opacity even when it is marked transparent.
  const double alpha = (!FTransparent || FAction->FValueEditor == this) ? 0.8 : 0.4;
  gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  SetGLColor(gl, 0xFFFFFF, alpha);
  gl.glBegin(GL_QUADS);
  gl.glVertex2d(x - 3, y + 3);
  gl.glVertex2d(x + w + 3, y + 3);
  gl.glVertex2d(x + w + 3, y - 18);
  gl.glVertex2d(x - 3, y - 18);
  gl.glEnd();
  gl.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  SetGLColor(gl, 0x000000, 1);
  // Window y grows downwards, so y is mirrored about the text's origin before drawing. The pushed
  // matrix keeps this from affecting later drawing.
  gl.glPushMatrix();
  gl.glTranslated(x, y, 0);
  gl.glScaled(1, -1, 1);
  render->DrawText(0, 0, FText, EditorFontSize, std::numbers::pi / 2);
  gl.glPopMatrix();
  Canvas->SetPenColor(0x808080);
  Canvas->SetPenWidth(1);
  Canvas->Rect(x - 3, y + 3, x + w + 3, y - 18);
  if (Editing()) {
    // The caret leans with the letters: 21 pixels of height over the cotangent of the slant.
    const double c = TextWidth(FText.substr(0, static_cast<size_t>(FCaretPos - 1)));
    Canvas->SetPenColor(0xABADB3);
    Canvas->MoveTo(x + c + 0.1, y - 18);
    Canvas->LineTo(x + c - 5.645161290322581, y + 3);
  }
}

// ---- TActionMsgReceiver ----

namespace {

QEvent::Type ActionMessageType()
{
  // Registered once and kept, because posting, receiving and discarding must all compare the same
  // number. Another registration would return a different one.
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

class TActionMessageEvent : public QEvent {
public:
  explicit TActionMessageEvent(int ID) : QEvent(ActionMessageType()), FID(ID) {}
  int ID() const { return FID; }

private:
  int FID;
};

} // namespace

TActionMsgReceiver::TActionMsgReceiver() = default;
TActionMsgReceiver::~TActionMsgReceiver() = default;

// Qt takes ownership of a posted event and deletes it, so it has to come from the heap.
void TActionMsgReceiver::Post(int ID) { QCoreApplication::postEvent(this, new TActionMessageEvent(ID)); }

// Runs inside the caller, so an exception from the handler reaches the caller instead of the error
// box in event.
void TActionMsgReceiver::Send(int ID) { WndProc(ID); }

void TActionMsgReceiver::DiscardPosted() { QCoreApplication::removePostedEvents(this, ActionMessageType()); }

bool TActionMsgReceiver::event(QEvent* Event)
{
  // This test also makes the cast below valid, since the registered type belongs to
  // TActionMessageEvent.
  if (Event->type() != ActionMessageType())
    return QObject::event(Event);
  // Qt's event dispatch takes no exceptions: a failure is shown here.
  try {
    WndProc(static_cast<TActionMessageEvent*>(Event)->ID());
  } catch (const std::exception& e) {
    WriteDSLog(std::string("Action message failed: ") + e.what());
    TDialogs::ErrBox(e.what());
  }
  return true;
}

void TActionMsgReceiver::WndProc(int MessageID)
{
  // A copy: the handler may clear itself while it runs.
  const TActionMessageHandler handler = FOnMessage;
  // Without a handler the message is dropped, which is how an action silences its receiver during
  // teardown.
  if (handler)
    handler(MessageID);
}

// ---- notifications ----

TActionObjectNotify::TActionObjectNotify(const std::string& Descr, TObject3D* Obj) : TActionNotify(Descr), FObj(Obj) {}

void TActionObjectNotify::Select()
{
  TActionNotify::Select();
  if (TObject3D* obj = FObj.GetObj()) {
    // The old selection is cleared first; the other order would deselect this object again.
    if (obj->Model())
      obj->Model()->UnSelectAll();
    obj->SetSelected(true);
  }
}
