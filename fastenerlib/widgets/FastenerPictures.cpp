/*
 * Loads the tree, toolbar and fastener kind pictures from Qt resources compiled into the static
 * library. The loaders here go through EnsureResources first, because the resource paths resolve
 * only after registration. TreeNodeIcon maps a cache node to a picture index by its dynamic type
 * and leaves the loading to TreeImage or TreeImageWithMark.
 */
#include "fastenerlib/widgets/FastenerPictures.h"

#include "fastenerlib/FastenerCache.h"
#include "fastenerlib/FastenerSelectorRules.h"
#include "furniture/ParamFastGroup.h"
#include "furniture/ParamFastener.h"

#include <QPainter>
#include <QString>

// The resources live in this static library; a program that links it must register them.
static void InitFastenerResources() { Q_INIT_RESOURCE(FastenerRes); }

namespace {

void EnsureResources()
{
  // The initialiser of a local static runs once, on the first call; later calls cost only a check.
  static const bool done = [] {
    InitFastenerResources();
    return true;
  }();
  (void)done;
}

} // namespace

QPixmap TreeImage(int Index)
{
  EnsureResources();
  if (Index < 0 || Index > 15)
    return {};
  return QPixmap(QString(":/FastenerRes/tree/%1.png").arg(Index));
}

QPixmap TreeImageWithMark(int Index)
{
  QPixmap image = TreeImage(Index);
  // A null pixmap cannot be painted on, so an index out of range goes back unmarked.
  if (image.isNull())
    return image;
  const QPixmap mark(":/FastenerRes/tree/mark.png");
  QPainter painter(&image);
  painter.drawPixmap(image.width() - mark.width(), image.height() - mark.height(), mark);
  return image;
}

QIcon TreeNodeIcon(const TCacheFast* Node)
{
  if (auto* file = dynamic_cast<const TCacheFastFile*>(Node)) {
    const int index = FileImageIndex(file->FastSetupType);
    return QIcon(file->ExistItems ? TreeImageWithMark(index) : TreeImage(index));
  }
  if (auto* param = dynamic_cast<const TCacheFastParam*>(Node)) {
    if (!param->Param)
      return QIcon(TreeImage(0));
    const int index = ParamImageIndex(param->Param->FastType());
    return QIcon(param->Param->Elements().empty() ? TreeImage(index) : TreeImageWithMark(index));
  }
  // Groups are tested before directories, so a node that is both gets the picture of its kind, not
  // the plain folder.
  if (auto* group = dynamic_cast<const TCacheFastGroup*>(Node))
    return QIcon(TreeImage(group->Group ? ParamImageIndex(group->Group->FastType()) : FolderImageIndex));
  if (dynamic_cast<const TCacheFastDir*>(Node))
    return QIcon(TreeImage(FolderImageIndex));
  return {};
}

QIcon BrowserToolIcon(const char* Name)
{
  EnsureResources();
  return QIcon(QStringLiteral(":/FastenerRes/tools/") + QString::fromLatin1(Name) + QStringLiteral(".png"));
}

QPixmap FastenerKindPicture(const std::string& Name)
{
  EnsureResources();
  if (Name.empty())
    return {};
  return QPixmap(":/FastenerRes/kinds/" + QString::fromStdString(Name) + ".png");
}
