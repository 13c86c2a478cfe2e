// A window's state, position and size as the settings keep them per window class.
#pragma once

#include <pugixml.hpp>

enum TWindowState : int { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

struct TWindowPlacement {
  TWindowState State = wsNormal;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

// Reads the stored placement over placement (missing values keep the current ones).
// Stops after the state when it is not normal; otherwise negative positions become
// 0 and a window that reaches past the desktop's right or bottom edge is pulled
// back inside. Nothing happens when the node is absent.
void LoadWindowPlacement(const pugi::xml_node& node, TWindowPlacement& placement, int desktopWidth,
                         int desktopHeight);

// Writes "WindowState" (0 normal, 1 minimised, 2 maximised), "Left", "Top", "Width"
// and "Height" as integer values.
void SaveWindowPlacement(pugi::xml_node node, const TWindowPlacement& placement);
