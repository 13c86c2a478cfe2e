// The interface styles ("skins") the user can pick: "Default" is the style and palette
// the program started with, then every widget style this Qt offers, then a dark
// palette on the Fusion style. The choice is the application's, so one manager
// serves the main window.
#pragma once

#include <QPalette>
#include <QString>

#include <string>
#include <vector>

inline constexpr const char* DefaultSkinName = "Default";

class TSkinManager {
public:
  // Remembers the application's current style and palette as "Default".
  TSkinManager();

  std::vector<std::string> SkinNames() const;
  bool HasSkin(const std::string& Name) const;
  const std::string& CurrentSkin() const { return FCurrent; }
  // Applies a known skin and returns true; an unknown name changes nothing.
  bool SetSkin(const std::string& Name);

private:
  std::string FCurrent = DefaultSkinName;
  QString FDefaultStyle;
  QPalette FDefaultPalette;
};
