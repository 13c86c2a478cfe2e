#include "draft2d/model/DraftServices.h"

#include "draft2d/base/EditorContext.h"

const TDraftServices& DraftServices()
{
  return Editor().Services();
}

std::shared_ptr<const TDraftServices> EmptyDraftServices()
{
  return std::make_shared<const TDraftServices>();
}

namespace {

#define KD_DRAFT_ENTRY(Member) KD_SEAM_ENTRY(TDraftServices, Member)
const TSeamEntry<TDraftServices> Entries[] = {
    KD_DRAFT_ENTRY(NewDraw),
    KD_DRAFT_ENTRY(RenumberFastenersInList),
    KD_DRAFT_ENTRY(RescaleTextsInList),
    KD_DRAFT_ENTRY(RescaleAllTexts),
    KD_DRAFT_ENTRY(DrawHatch),
    KD_DRAFT_ENTRY(ClearSplinePoints),
    KD_DRAFT_ENTRY(DrawSpline),
    KD_DRAFT_ENTRY(LoadDimensionTexts),
    KD_DRAFT_ENTRY(WriteLinearDimensionLines),
    KD_DRAFT_ENTRY(RebuildLinearDimension),
    KD_DRAFT_ENTRY(RebuildAngularDimension),
    KD_DRAFT_ENTRY(RebuildRadialDimension),
    KD_DRAFT_ENTRY(RebuildSpecznak),
    KD_DRAFT_ENTRY(GetSpecznakTexts),
    KD_DRAFT_ENTRY(BuildSpecznak1to18),
    KD_DRAFT_ENTRY(BuildTextBoxSign),
    KD_DRAFT_ENTRY(BuildMarkSign),
    KD_DRAFT_ENTRY(BuildPositionSign),
};
#undef KD_DRAFT_ENTRY

// Every member is a std::function, all of one size: a new member changes the size, and
// the build stops here until the new member has its row above.
static_assert(sizeof(TDraftServices) == std::size(Entries) * sizeof(std::function<void()>),
              "every entry of TDraftServices needs its row in DraftServiceEntries");

} // namespace

std::span<const TSeamEntry<TDraftServices>> DraftServiceEntries()
{
  return Entries;
}
