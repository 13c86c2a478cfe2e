// Fuzz target of the stroke font of the 3D view: any text either reads into the glyphs
// or raises the font's XML error. A font read saves and reads again.
#include "FuzzInputFile.h"
#include "kernel3d/Font3D.h"
#include "kernel3d/Font3DError.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  TFont3D font;
  try {
    font.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const Exception&) {
    return 0;
  }
  for (int c = 0; c < 256; ++c)
    (void)font.GetSymbol(static_cast<uint8_t>(c))->Lines().Count();
  for (int i = 1; i <= 52; ++i)
    (void)font.GetSpcSymbol(i)->Lines().Count();
  const std::string again = FuzzFolder() + "font.xml";
  font.SaveToFile(again);
  TFont3D reread;
  reread.LoadFromFile(again);
  return 0;
}
