#include "services/WindowPlacement.h"

#include "services/XmlValues.h"

#include <algorithm>

void LoadWindowPlacement(const pugi::xml_node& node, TWindowPlacement& placement, int desktopWidth,
                         int desktopHeight)
{
  if (!node)
    return;
  const int state = ReadXmlInteger(node, "WindowState", placement.State);
  if (state >= wsNormal && state <= wsMaximized)
    placement.State = static_cast<TWindowState>(state);
  if (placement.State != wsNormal)
    return;
  placement.Left = std::max(0, ReadXmlInteger(node, "Left", placement.Left));
  placement.Top = std::max(0, ReadXmlInteger(node, "Top", placement.Top));
  placement.Width = ReadXmlInteger(node, "Width", placement.Width);
  placement.Height = ReadXmlInteger(node, "Height", placement.Height);
  if (placement.Left + placement.Width > desktopWidth)
    placement.Left = desktopWidth - placement.Width;
  if (placement.Top + placement.Height > desktopHeight)
    placement.Top = desktopHeight - placement.Height;
}

void SaveWindowPlacement(pugi::xml_node node, const TWindowPlacement& placement)
{
  WriteXmlInteger(node, "WindowState", placement.State);
  WriteXmlInteger(node, "Left", placement.Left);
  WriteXmlInteger(node, "Top", placement.Top);
  WriteXmlInteger(node, "Width", placement.Width);
  WriteXmlInteger(node, "Height", placement.Height);
}
