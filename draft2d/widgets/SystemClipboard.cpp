/*
 * Stores and fetches an editor's clipboard formats through the clipboard of the running Qt
 * application. Every operation looks the clipboard up anew, so a store without a GUI application
 * reports failure or absence.
 */
#include "draft2d/widgets/SystemClipboard.h"

#include "draft2d/editor/Editor2D.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// The clipboard of the running application; null without one.
QClipboard* SystemClipboard()
{
  // The cast fails both without an application and with a console-only QCoreApplication.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

bool TSystemClipboardStore::Reachable() const
{
  return SystemClipboard() != nullptr;
}

bool TSystemClipboardStore::HasFormat(const std::string& Format) const
{
  QClipboard* c = SystemClipboard();
  const QMimeData* m = c ? c->mimeData() : nullptr;
  return m && m->hasFormat(QString::fromStdString(Format));
}

bool TSystemClipboardStore::Get(const std::string& Format, std::string& Bytes) const
{
  QClipboard* c = SystemClipboard();
  const QMimeData* m = c ? c->mimeData() : nullptr;
  // On failure Bytes keeps its former content.
  if (!m || !m->hasFormat(QString::fromStdString(Format)))
    return false;
  const QByteArray bytes = m->data(QString::fromStdString(Format));
  // The explicit length keeps zero bytes inside the data.
  Bytes.assign(bytes.constData(), size_t(bytes.size()));
  return true;
}

bool TSystemClipboardStore::Put(const std::string& Format, const std::string& Bytes)
{
  QClipboard* c = SystemClipboard();
  if (!c)
    return false;
  auto mime = std::make_unique<QMimeData>();
  mime->setData(QString::fromStdString(Format), QByteArray(Bytes.data(), qsizetype(Bytes.size())));
  // The clipboard takes ownership of the object, and its former contents are replaced as a whole.
  c->setMimeData(mime.release());
  return true;
}

void UseSystemClipboard(T2DEditor& Editor)
{
  if (!dynamic_cast<TSystemClipboardStore*>(Editor.Clipboard.get()))
    Editor.Clipboard = std::make_shared<TSystemClipboardStore>();
}
