// Fuzz target of the drawing settings "CreateDrawings.xml" and of set files ".pdrw".
// Any input reads: as the defaults when it is no drawing settings (told, and copied
// aside before it is replaced), or with an error of its content, after which the file
// is never written over. What was read saves, and reads back to the same text. The
// dialog's check of a set file refuses exactly what does not read as one.
#include "FuzzInputFile.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/DrawingError.h"
#include "services/DialogAnswerer.h"

#include <pugixml.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

std::string ReadText(const std::string& Path)
{
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string SavedText(const TCreateDrawingsParams& Params)
{
  pugi::xml_document doc;
  Params.SaveTo(doc.append_child("Mavor_Create_Drawings"));
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

[[noreturn]] void Fail(const char* What)
{
  std::fprintf(stderr, "fuzz_drawing_settings: %s\n", What);
  std::abort();
}

// The store the settings of one input live in, in the place of the process's.
struct TOwnStore {
  TCreateDrawingsParamsStore Store;
  TCreateDrawingsParamsStore* Previous = SetCreateDrawingsParamsStore(&Store);
  ~TOwnStore() { SetCreateDrawingsParamsStore(Previous); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  TDialogAnswerer answers;
  const std::string file = FuzzNamedFile("CreateDrawings.xml", data, size);
  const std::string setFile = FuzzNamedFile("set.pdrw", data, size);
  if (file.empty() || setFile.empty())
    return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string setFault = TCreateDrawingsParams::SetFileFault(setFile);
  {
    TOwnStore own;
    bool contentError = false;
    try {
      own.Store.Get(file);
    } catch (const EDrawingError&) {
      contentError = true;
    }
    TCreateDrawingsParams& params = *own.Store.Current();
    if (setFault.empty() && (contentError || params.ParamsSetList.StoredCount == 0))
      Fail("a set file was accepted that does not read as one");
    if (params.ParamsSetList.Count() < 1 || params.ParamsSetList.Count() > MaxDrawingSettingSets)
      Fail("the list of sets is empty or beyond its bound");
    bool saved = true;
    try {
      params.SaveToFile(file);
    } catch (const EDrawingError&) {
      saved = false;
    }
    if (contentError && (saved || ReadText(file) != input))
      Fail("a file whose content failed to read was written over");
    if (!contentError && !saved)
      Fail("settings read in full could not be saved");
    std::error_code ec;
    if (std::filesystem::exists(file + ".damaged", ec) && ReadText(file + ".damaged") != input)
      Fail("the copy kept aside is not the file that was read");
    if (saved) {
      const std::string first = SavedText(params);
      TCreateDrawingsParams again;
      try {
        again.LoadFromFile(file);
      } catch (const EDrawingError&) {
        Fail("saved settings do not read back");
      }
      if (SavedText(again) != first)
        Fail("saved settings read back differently");
    }
  }
  std::error_code ec;
  for (const std::string& f : {file, file + ".damaged", setFile})
    std::filesystem::remove(f, ec);
  return 0;
}
