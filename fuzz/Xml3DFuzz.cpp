// Fuzz target of the XML 3D documents, plain or compressed: any input either reads
// into a model or raises one of the project's errors. A model read saves and reads
// again into another designer.
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/ClassRegistry3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Xml3D.h"
#include "persistence/Stream.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Register3DClasses();
  RegisterFurnitureClasses();
  TDesigner3D ds;
  try {
    TXml3D doc(&ds);
    TMemoryStream bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    doc.LoadFromStream(bytes);
    doc.LoadList(doc.GetModelNode(), ds.Model());
  } catch (const Exception&) {
    return 0;
  }
  TXml3D out(&ds, TXml3D::DefaultRootName);
  out.SaveList(ds.Model(), out.GetModelNode());
  TMemoryStream saved;
  out.SaveToStream(saved);
  saved.SetPosition(0);
  TDesigner3D other;
  TXml3D back(&other);
  back.LoadFromStream(saved);
  back.LoadList(back.GetModelNode(), other.Model());
  if (other.Model()->Count() != ds.Model()->Count())
    std::abort();
  return 0;
}
