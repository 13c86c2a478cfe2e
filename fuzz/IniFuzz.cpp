// Fuzz target of the INI files: any input reads into sections (the encoding from a
// byte-order mark or the code page), every value reads in each type it may be asked
// for, and the text written back reads to the same sections.
#include "FuzzInputFile.h"
#include "settings/IniFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string file = FuzzNamedFile("file.ini", data, size);
  if (file.empty())
    return 0;
  TMvrIniFile ini(file);
  const std::vector<std::string> sections = ini.ReadSections();
  for (const std::string& section : sections) {
    for (const std::string& key : ini.ReadSection(section)) {
      (void)ini.ReadString(section, key, "");
      (void)ini.ReadInteger(section, key, 0);
      (void)ini.ReadBool(section, key, false);
      try {
        (void)ini.ReadFloat(section, key, 0);
      } catch (const Exception&) {
      }
    }
    (void)ini.ReadSectionValues(section);
  }
  const std::string again = FuzzFolder() + "again.ini";
  TMvrIniFile copy(again, ini.Encoding());
  copy.SetStrings(ini.GetStrings());
  copy.UpdateFile();
  TMvrIniFile reread(again, ini.Encoding());
  if (reread.ReadSections().size() != copy.ReadSections().size())
    std::abort();
  return 0;
}
