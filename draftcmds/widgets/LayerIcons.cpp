/*
 * Loads the layer icons from a Qt resource and can turn their white pixels transparent.
 */
#include "draftcmds/widgets/LayerIcons.h"

#include <QColor>
#include <QString>

// Outside any namespace: the macro declares the resource's initialiser.
static void InitLayerIconResources()
{
  Q_INIT_RESOURCE(LayerIcons);
}

QImage LoadLayerIcon(int N)
{
  if (N < 1 || N > 7)
    return {};
  InitLayerIconResources();
  return QImage(QString(":/layericons/S%1").arg(N));
}

QImage LoadLayerIconTransparent(int N)
{
  // ARGB32 gives the pixels an alpha channel to hold the transparency. A null icon has height 0,
  // so the loops do nothing.
  QImage img = LoadLayerIcon(N).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == QColor(Qt::white))
        img.setPixelColor(x, y, Qt::transparent);
  return img;
}
