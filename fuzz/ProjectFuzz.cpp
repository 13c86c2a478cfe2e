// Fuzz target of the ".bprj" projects: any input reads, or the reader answers false,
// or raises one of the project's errors. A project read saves and reads again with as
// many items.
#include "FuzzInputFile.h"
#include "projects/ProjectFile.h"
#include "settings/MvrParams.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static TMvrParams params("", false);
  const std::string file = FuzzNamedFile("project.bprj", data, size);
  if (file.empty())
    return 0;
  TProjectFile project(params.PathInterface());
  try {
    if (!project.LoadFromFile(file))
      return 0;
  } catch (const Exception&) {
    return 0;
  }
  const std::string text = project.SaveToString();
  TProjectFile reread(params.PathInterface());
  if (!reread.LoadFromString(text) || reread.Count() != project.Count())
    std::abort();
  return 0;
}
