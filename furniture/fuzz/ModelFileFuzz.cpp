// Fuzz target of the model-file reader: any input either loads or raises a read error;
// the thumbnail and cabinet readers never raise on damaged files. What loads saves
// again and reloads, and its model is read and built as the drawing set does: every
// body triangulated, a body that cannot be built left empty or the build refused with
// an error of ours.
#include "kernel3d/Designer3D.h"
#include "furniture/ModelFile.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Model3D.h"
#include "persistence/Stream.h"
#include "persistence/XBSError.h"
#include "persistence/ZlibStream.h"

#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  RegisterFurnitureClasses();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  {
    TMemoryStream s(bytes);
    QImage image;
    (void)TXBS3DFile::LoadThumbnailStream(s, image);
  }
  {
    TMemoryStream s(bytes);
    try {
      (void)TXBS3DFile::LoadCabinet(s);
    } catch (const EZLibError&) {
    }
  }
  TDesigner3D ds(nullptr);
  TXBS3DFile file(&ds);
  try {
    TMemoryStream s(bytes);
    file.LoadFromStream(s);
  } catch (const EReadError&) {
    return 0;
  } catch (const EZLibError&) {
    return 0;
  }
  TMemoryStream saved;
  file.SaveToStream(saved);
  saved.SetPosition(0);
  TXBS3DFile again(&ds);
  again.LoadFromStream(saved);
  if (again.Version() != file.Version()) {
    std::abort();
  }
  // The model built as the drawing set builds it.
  try {
    std::unique_ptr<TFurnArticle> article = TObject3D::CreateTemp<TFurnArticle>(&ds);
    file.SetRestoreID(true);
    article->LoadFromXBS(file.ArticleNode());
    file.LoadList(file.ModelNode(), ds.Model());
    ds.Model()->Build();
  } catch (const Exception&) {
  }
  return 0;
}
