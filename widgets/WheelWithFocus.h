// Controls that change their value under the mouse wheel (spin boxes, combo boxes,
// sliders) sit in frames that scroll: a wheel turned to scroll the frame must not
// change the value of whatever control the pointer passes over.
#pragma once

class QWidget;

// Every such control under Root (existing now) takes the wheel only while it has the
// focus; without it the wheel scrolls the nearest scroll area the control lies in (or
// goes to the control's parent when there is none), and the wheel no longer gives the
// focus. Calling it again for the same Root adds only the controls not yet covered.
void TakeWheelOnlyWithFocus(QWidget* Root);
