// Translation of a window's component tree: every text property of the window,
// its controls, actions and menus. The first translation remembers each text as
// its Russian identifier; later translations start from the remembered identifier
// again, never from an earlier translation. A text that the program has changed
// since it was last translated becomes the new identifier. Component names, fonts,
// style sheets and the contents of input fields are never translated.
#pragma once

class QObject;
class QWidget;

void TranslateComponent(QObject* root);

// Translates every open top-level window, then calls GTTranslate of the
// translating frames inside it and of the window itself.
void TranslateWindows();
