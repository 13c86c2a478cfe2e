// Small chores of list controls: a combo box whose drop-down list fits its widest item,
// and a path shortened with "..." until it fits a width.
#pragma once

#include <string>

class QComboBox;
class QFontMetrics;

// The drop-down list becomes as wide as the widest item's text plus 20 pixels, and
// never narrower than the combo box.
void SetComboDropWidth(QComboBox& Combo);

// Path with its leading folders replaced by ".../" one at a time until it fits
// MaxWidth pixels in Metrics: "/a/b/c/f" gives "/.../b/c/f", "/.../c/f", "/.../f",
// ".../f" and then "f" alone.
std::string ShortenPathToWidth(const std::string& Path, const QFontMetrics& Metrics, int MaxWidth);
