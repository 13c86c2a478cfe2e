#include "draft2d/model/DraftServices.h"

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
  return Table();
}
