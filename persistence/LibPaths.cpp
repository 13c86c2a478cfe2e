/*
 * Splits, joins and edits inner library paths as plain strings, without looking at any library,
 * and fills in message texts.
 */
#include "persistence/LibPaths.h"

// Each separator ends a part, and empty parts are skipped: \a\\b gives "a" and "b", and an empty
// path gives no parts.
std::vector<std::string> SplitLibPath(const std::string& Path)
{
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= Path.size()) {
    size_t end = Path.find('\\', start);
    if (end == std::string::npos)
      end = Path.size();
    if (end > start)
      parts.push_back(Path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string LibPathFolder(const std::string& Path)
{
  size_t p = Path.rfind('\\');
  return p == std::string::npos ? std::string() : Path.substr(0, p);
}

std::string LibPathName(const std::string& Path)
{
  size_t p = Path.rfind('\\');
  return p == std::string::npos ? Path : Path.substr(p + 1);
}

std::string JoinLibPath(const std::string& Folder, const std::string& Name)
{
  return Folder.empty() ? Name : Folder + "\\" + Name;
}

std::string FileExtOf(const std::string& Name)
{
  // Separators are searched along with the dot, so a dot in a folder name is no extension: a.b\c
  // stops at the backslash and gives "".
  size_t p = Name.find_last_of(".\\/:");
  if (p == std::string::npos || Name[p] != '.')
    return {};
  return Name.substr(p);
}

std::string ChangeFileExtOf(const std::string& Name, const std::string& Ext)
{
  return Name.substr(0, Name.size() - FileExtOf(Name).size()) + Ext;
}

std::string LibText(const char* Text)
{
  return Text;
}

// Inserted arguments are not scanned again, so a "%s" inside a file name stays as it is. A
// placeholder with no argument left is dropped.
std::string FormatLibText(const char* Text, const std::vector<std::string>& Args)
{
  std::string format = LibText(Text);
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      if (next < Args.size())
        out += Args[next++];
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}
