// The SVG import fed arbitrary bytes: the reader, the curve flattening and the writing
// of the elements and blocks into a buffer. Whatever reads is written back as SVG,
// and that must read again.
#include "draft2d/base/EditorContext.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/svg/SvgImport.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace {

class TTreeReader : public TSVGCustomImporter {
public:
  bool Load(const std::string& Text) { return LoadFromBuffer(Text.data(), Text.size()); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  TEditorContext context{EmptyDraftServices()};
  TEditorScope scope(context);
  TDraftModel model(context);
  context.NotDraw = true;
  TOblBufer out{ScratchLayerNumber};
  TSVGImporter2D importer(out);
  // The first byte, when there is one, picks the quality as the user would type it.
  importer.Quality = size > 0 ? data[0] % 101 : 50;
  if (!importer.LoadFromBuffer(data, size)) {
    return 0;
  }
  importer.Root().G1 = {0, 0};
  importer.Root().G2 = {100, 100};
  pugi::xml_document doc;
  importer.SaveToDocument(doc);
  std::ostringstream written;
  doc.save(written);
  TTreeReader again;
  if (!again.Load(written.str())) {
    std::abort();
  }
  return 0;
}
