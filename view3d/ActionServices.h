// Small services of the interactive 3D commands: the numeric value editor drawn in the
// view beside the mouse, the receiver of the messages a command posts to itself, the
// notice about one model object for the notification window (whose interface lies in
// services/), and the base of the editing commands a host offers to the view.
#pragma once

#include "geometry/Geometry2D.h"
#include "kernel3d/UIDGenerator.h"
#include "services/ActionNotification.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class T3DObjectList;
class TBaseAction;
class TCanvas2D;
class TObject3D;
class TScriptOptions;

// The host's properties window: it shows one option tree, or none.
class IActionPropertiesWindow {
public:
  virtual ~IActionPropertiesWindow() = default;
  virtual void ShowProperties(TScriptOptions* Properties) = 0;
};

// A number typed into the view. The action owns its editors: it frees those left when it
// is destroyed. Keys reach the action's current editor.
class TActionValueEditor {
public:
  // Visible and transparent; appended to the action's editors, and its current editor
  // when it has none.
  explicit TActionValueEditor(TBaseAction* Action);
  virtual ~TActionValueEditor();
  TActionValueEditor(const TActionValueEditor&) = delete;
  TActionValueEditor& operator=(const TActionValueEditor&) = delete;

  TBaseAction* Action() const { return FAction; }
  const std::string& Text() const { return FText; }
  void SetText(const std::string& Value);
  // The window position of the text's origin in pixels, y downwards.
  const T2DPoint& Position() const { return FPosition; }
  void SetPosition(const T2DPoint& Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  int Tag() const { return FTag; }
  void SetTag(int Value) { FTag = Value; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; }
  // 1 is before the first character.
  int CaretPos() const { return FCaretPos; }
  // This is the action's current editor and the user is typing into it.
  bool Editing() const;
  void SetEditing(bool Value) { FEditing = Value; }

  // The text as a number: ',' and '.' both separate the decimals, whatever the format
  // settings say (the editor types ','). 0 for a text that is no number.
  double GetValue() const;
  // Keeps the text as typed when it already says Value within Eps; otherwise the
  // designer's formatting of Value.
  void SetValue(double Value);

  // The box around the text; Bottom holds the upper edge (y - 18), Top the lower (y + 3).
  T2DRect Bounds() const;
  // Hands the focus to the first other visible editor of the action, or to none.
  void PassFocus();
  // Typing; Key becomes 0 when the editor took it.
  virtual void KeyDown(uint16_t& Key);
  virtual void KeyUp(uint16_t& Key);
  // In window pixels, y downwards, with the context of the 2D paint current.
  virtual void Draw(TCanvas2D* Canvas);

private:
  void Repaint() const;
  double TextWidth(const std::string& Text) const;

  TBaseAction* FAction;
  std::string FText;
  T2DPoint FPosition;
  bool FEditing = false;
  int FCaretPos = 1;
  bool FVisible = true;
  int FTag = 0;
  bool FReadOnly = false;
  bool FTransparent = true;
};

using TActionMessageHandler = std::function<void(int MessageID)>;

// Messages a command posts to itself, delivered later by the event loop. Qt drops the
// posted messages of a receiver that is deleted, so a message whose command is gone is
// never delivered.
class TActionMsgReceiver : public QObject {
public:
  TActionMsgReceiver();
  ~TActionMsgReceiver() override;

  const TActionMessageHandler& OnMessage() const { return FOnMessage; }
  void SetOnMessage(TActionMessageHandler Value) { FOnMessage = std::move(Value); }
  // Queues ID for the event loop.
  void Post(int ID);
  // Handles ID at once.
  void Send(int ID);
  // Drops what was posted and not yet delivered.
  void DiscardPosted();

protected:
  bool event(QEvent* Event) override;
  virtual void WndProc(int MessageID);

private:
  TActionMessageHandler FOnMessage;
};

// A notification about one model object, which picking it selects.
class TActionObjectNotify : public TActionNotify {
public:
  TActionObjectNotify(const std::string& Descr, TObject3D* Obj);
  TObject3D* Obj() const { return FObj.GetObj(); }
  // Selects the object alone, when it still exists.
  void Select() override;

private:
  TObject3DID FObj;
};

// The editing commands a host offers to the 3D view; nothing happens at this level.
class TModelerInterface {
public:
  virtual ~TModelerInterface() = default;
  virtual void Edit(TObject3D* /*Obj*/) {}
  virtual void EditContour(TObject3D* /*Obj*/, TObject3D* /*Contour*/) {}
  virtual void EditPropertyRepository(TObject3D* /*Obj*/) {}
  virtual void EditElastic(TObject3D* /*Obj*/) {}
  virtual void EditParamSection(TObject3D* /*Obj*/) {}
  virtual void Copy() {}
  virtual void Cut() {}
  virtual void Paste(T3DObjectList* /*Dest*/) {}
  // The kind of property to show, by name.
  virtual void ActivateProperty(const std::string& /*PropertyClass*/) {}
};
