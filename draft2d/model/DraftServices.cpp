#include "draft2d/model/DraftServices.h"

#include "draft2d/base/EditorContext.h"

namespace {

// Written at start-up only, read-only while documents live.
TDraftServices& Table()
{
  static TDraftServices t;
  return t;
}

} // namespace

void InstallDraftServices(TDraftServices Services)
{
  Table() = std::move(Services);
}

const TDraftServices& DraftServices()
{
  if (const TEditorContext* c = CurrentEditor(); c && c->Services)
    return *c->Services;
  return Table();
}
