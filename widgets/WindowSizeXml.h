// A window's placement in the settings node kept for its window class.
#pragma once

#include <pugixml.hpp>

class QWidget;

// Nothing when the node is absent; otherwise state, then (normal state only)
// position and size, pulled back inside the screen.
void LoadWindowSizeFromXml(QWidget* form, const pugi::xml_node& node);
void SaveWindowSizeToXml(const QWidget* form, pugi::xml_node node);
