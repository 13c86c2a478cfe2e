/*
 * Lists the selectable skins and switches the application's style and palette together. The
 * constructor captures the running style and palette, so the manager must be made after the
 * application object and before anything else changes its look; that capture is what "Default"
 * restores. SetSkin accepts exactly the names that SkinNames returns.
 */
#include "app/Skins.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>

namespace {

constexpr const char* DarkSkinName = "Fusion Dark";

QPalette DarkPalette()
{
  QPalette p;
  const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230), disabled(127, 127, 127);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::ToolTipBase, base);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, Qt::red);
  p.setColor(QPalette::Link, QColor(42, 130, 218));
  p.setColor(QPalette::Highlight, QColor(42, 130, 218));
  p.setColor(QPalette::HighlightedText, Qt::black);
  // setColor without a group fills all groups, so the disabled colours must be set after the
  // general ones or they would be overwritten.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, disabled);
  return p;
}

} // namespace

TSkinManager::TSkinManager()
{
  if (QStyle* style = QApplication::style())
    FDefaultStyle = style->name();
  FDefaultPalette = QApplication::palette();
}

std::vector<std::string> TSkinManager::SkinNames() const
{
  std::vector<std::string> names{DefaultSkinName};
  for (const QString& key : QStyleFactory::keys())
    names.push_back(key.toStdString());
  if (QStyleFactory::keys().contains("Fusion", Qt::CaseInsensitive))
    names.push_back(DarkSkinName);
  return names;
}

bool TSkinManager::HasSkin(const std::string& Name) const
{
  // The comparison is exact, letter case included.
  const std::vector<std::string> names = SkinNames();
  return std::find(names.begin(), names.end(), Name) != names.end();
}

bool TSkinManager::SetSkin(const std::string& Name)
{
  if (!HasSkin(Name))
    return false;
  QString style = QString::fromStdString(Name);
  // Only the two special names use this palette; for any other skin the new style's own standard
  // palette is applied below.
  QPalette palette = FDefaultPalette;
  if (Name == DefaultSkinName) {
    style = FDefaultStyle;
  } else if (Name == DarkSkinName) {
    style = "Fusion";
    palette = DarkPalette();
  }
  if (QStyle* made = QStyleFactory::create(style)) {
    // The application takes ownership of the style, so it must not be deleted here.
    QApplication::setStyle(made);
    // A new style brings its own palette; the skin's palette goes over it.
    QApplication::setPalette(Name == DefaultSkinName || Name == DarkSkinName ? palette : made->standardPalette());
  }
  FCurrent = Name;
  return true;
}
