/*
 * Gives every text in a window the current interface language and can repeat this for another
 * language without losing the starting text. TranslateWindows picks the top-level windows,
 * TranslateComponent walks each object tree, and every object passes through TranslateProperties
 * and then TranslateItems. Both end in TranslateOne, which keeps the identifier and the last shown
 * text as dynamic properties on the object itself, so this memory lives and dies with the object.
 * GTTranslate runs only after the generic pass over its window, so texts a frame or window sets
 * there come last.
 */
#include "widgets/ComponentTranslation.h"

#include "services/Localization.h"
#include "widgets/Form.h"
#include "widgets/QtText.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QTabBar>
#include <QToolBox>
#include <QVariant>
#include <QWidget>

#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr const char* TextProperties[] = {"windowTitle", "toolTip",  "statusTip", "whatsThis",
                                          "text",        "title",    "placeholderText", "iconText",
                                          "prefix",      "suffix",   "specialValueText"};

QString Translated(const QString& original)
{
  return ToQt(TranslateText(FromQt(original)));
}

// One translatable text of an object, remembered in two dynamic properties: the
// identifier and the text last shown for it.
void TranslateOne(QObject* object, const QByteArray& key, const QString& current,
                  const std::function<void(const QString&)>& set)
{
  const QByteArray originalKey = "kdOriginal:" + key;
  const QByteArray shownKey = "kdShown:" + key;
  const QVariant original = object->property(originalKey.constData());
  // An empty text that was never remembered gets no properties; one that was remembered goes on,
  // so that its record follows the change.
  if (current.isEmpty() && !original.isValid())
    return;
  const QVariant shown = object->property(shownKey.constData());
  // The identifier survives only while the object still shows what was last put there. With "Файл"
  // remembered and "File" shown, a text still reading "File" is translated from "Файл" again; if
  // the program has meanwhile set "Правка", that becomes the identifier.
  const QString id = original.isValid() && shown.toString() == current ? original.toString() : current;
  const QString text = id.isEmpty() ? id : Translated(id);
  object->setProperty(originalKey.constData(), id);
  object->setProperty(shownKey.constData(), text);
  // Writing only a changed text spares the object needless change signals and relayout.
  if (text != current)
    set(text);
}

// Texts that the user types are data, not interface texts.
bool IsInputText(const QObject* object, const char* property)
{
  // Only the "text" property holds typed data; the placeholder, tooltip or prefix of the same
  // field is still translated.
  if (std::strcmp(property, "text") != 0)
    return false;
  return qobject_cast<const QLineEdit*>(object) != nullptr || qobject_cast<const QAbstractSpinBox*>(object) != nullptr ||
         object->inherits("QTextEdit") || object->inherits("QPlainTextEdit");
}

// A menu's title and its menu action's text are one text; the menu translates it.
bool IsMenuAction(const QObject* object)
{
  // QMenu stores its title as the text of this action, which is its child and so is visited after
  // it. Without the exclusion the action would take the already translated title as a new
  // identifier.
  const auto* action = qobject_cast<const QAction*>(object);
  const auto* menu = action != nullptr ? qobject_cast<const QMenu*>(action->parent()) : nullptr;
  return menu != nullptr && menu->menuAction() == action;
}

void TranslateProperties(QObject* object)
{
  if (IsMenuAction(object))
    return;
  const QMetaObject* meta = object->metaObject();
  for (const char* name : TextProperties) {
    const int index = meta->indexOfProperty(name);
    if (index < 0 || IsInputText(object, name))
      continue;
    const QMetaProperty property = meta->property(index);
    // Read-only properties and those of another type, even under a listed name, are left alone.
    if (!property.isWritable() || property.metaType().id() != QMetaType::QString)
      continue;
    TranslateOne(object, name, property.read(object).toString(),
                 [&](const QString& text) { property.write(object, text); });
  }
}

// Item texts are not Qt properties, so each is remembered under its kind and position, such as
// "item0" or "tab2". An editable combo box is passed over, as its entries may be user data.
void TranslateItems(QObject* object)
{
  if (auto* combo = qobject_cast<QComboBox*>(object); combo != nullptr && !combo->isEditable()) {
    for (int i = 0; i < combo->count(); ++i)
      TranslateOne(combo, "item" + QByteArray::number(i), combo->itemText(i),
                   [&](const QString& text) { combo->setItemText(i, text); });
  } else if (auto* tabs = qobject_cast<QTabBar*>(object)) {
    for (int i = 0; i < tabs->count(); ++i) {
      TranslateOne(tabs, "tab" + QByteArray::number(i), tabs->tabText(i),
                   [&](const QString& text) { tabs->setTabText(i, text); });
      // The tooltip has a key of its own, otherwise it and the tab's text would overwrite each
      // other's record.
      TranslateOne(tabs, "tabTip" + QByteArray::number(i), tabs->tabToolTip(i),
                   [&](const QString& text) { tabs->setTabToolTip(i, text); });
    }
  } else if (auto* box = qobject_cast<QToolBox*>(object)) {
    for (int i = 0; i < box->count(); ++i)
      TranslateOne(box, "page" + QByteArray::number(i), box->itemText(i),
                   [&](const QString& text) { box->setItemText(i, text); });
  }
}

// A window of its own inside the tree is translated as a window, not as a control.
bool IsSeparateWindow(const QObject* object)
{
  const auto* widget = qobject_cast<const QWidget*>(object);
  if (widget == nullptr || !widget->isWindow())
    return false;
  // isWindow is also true for menus and other popups; testing the type keeps those in their
  // owner's tree.
  return widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog;
}

// Visits parents before children and siblings in order, using an explicit stack onto which
// children go in reverse. The root is not tested itself, so a window can be the root while windows
// nested in it are skipped. The visitor must not delete objects still waiting on the stack.
template <class TVisit>
void Walk(QObject* root, TVisit visit)
{
  std::vector<QObject*> pending{root};
  while (!pending.empty()) {
    QObject* object = pending.back();
    pending.pop_back();
    visit(object);
    const QObjectList& children = object->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (!IsSeparateWindow(*it))
        pending.push_back(*it);
  }
}

} // namespace

void TranslateComponent(QObject* root)
{
  Walk(root, [](QObject* object) {
    TranslateProperties(object);
    TranslateItems(object);
  });
}

void TranslateWindows()
{
  // A dialog owned by another window is listed here too, so it gets its own turn although the
  // owner's walk leaves it out.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!IsSeparateWindow(window))
      continue;
    TranslateComponent(window);
    Walk(window, [window](QObject* object) {
      // The window is left out here because its own GTTranslate is called once, after its frames.
      if (object != window)
        if (auto* frame = dynamic_cast<TFrame*>(object))
          frame->GTTranslate();
    });
    if (auto* translatable = dynamic_cast<TTranslatable*>(window))
      translatable->GTTranslate();
  }
}
