/*
 * Measures texts in a control's font to size a drop-down list and to shorten a path. The path is
 * split into folders and file name, and only the folders shrink.
 */
#include "widgets/ListHelpers.h"

#include "widgets/QtText.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>

#include <algorithm>

void SetComboDropWidth(QComboBox& Combo)
{
  const QFontMetrics metrics(Combo.font());
  int width = Combo.width();
  for (int i = 0; i < Combo.count(); ++i)
    width = std::max(width, metrics.horizontalAdvance(Combo.itemText(i)));
  Combo.view()->setMinimumWidth(width + 20);
}

namespace {

const std::string Marker = ".../";

// One folder fewer: the first folder after the marker (or after the root) becomes the
// marker; the root "/" stays in front.
void ShortenPathStep(std::string& Dir)
{
  if (Dir == "/") {
    Dir.clear();
    return;
  }
  const bool root = !Dir.empty() && Dir.front() == '/';
  if (root)
    Dir.erase(0, 1);
  // An earlier marker is dropped before the next folder goes: "/.../b/c/" becomes "b/c/", then
  // ".../c/", and with the root back "/.../c/".
  if (Dir.rfind(Marker, 0) == 0)
    Dir.erase(0, Marker.size());
  const size_t slash = Dir.find('/');
  Dir = slash == std::string::npos ? std::string() : Marker + Dir.substr(slash + 1);
  if (root && !Dir.empty())
    Dir.insert(0, "/");
}

} // namespace

std::string ShortenPathToWidth(const std::string& Path, const QFontMetrics& Metrics, int MaxWidth)
{
  const size_t slash = Path.find_last_of('/');
  std::string dir = slash == std::string::npos ? std::string() : Path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? Path : Path.substr(slash + 1);
  std::string result = Path;
  auto wide = [&] { return Metrics.horizontalAdvance(ToQt(result)) > MaxWidth; };
  // Stops when no folder is left, so a name that is too wide by itself is returned whole.
  while (!dir.empty() && wide()) {
    // Handled here because ShortenPathStep would empty "/.../" at once and skip the ".../f" form.
    if (dir == "/" + Marker)
      dir = Marker;
    else if (dir == Marker)
      dir.clear();
    else
      ShortenPathStep(dir);
    result = dir + name;
  }
  return result;
}
