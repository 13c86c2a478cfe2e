#include "view3d/Window3DHooks.h"

TWindow3DHooks& Window3DHooks()
{
  static TWindow3DHooks hooks;
  return hooks;
}

namespace {

#define KD_HOOK_ENTRY(Member) KD_SEAM_ENTRY(TWindow3DHooks, Member)
const TSeamEntry<TWindow3DHooks> Required[] = {
    KD_HOOK_ENTRY(ContourEditor),
    KD_HOOK_ENTRY(StartMeasure),
    KD_HOOK_ENTRY(SetMeasureMode),
    KD_HOOK_ENTRY(NewErrorCheckWindow),
    KD_HOOK_ENTRY(UpdateModelJoints),
    KD_HOOK_ENTRY(RewriteElasticSection),
    KD_HOOK_ENTRY(ChooseFurniture),
    KD_HOOK_ENTRY(ConvertSheet),
    KD_HOOK_ENTRY(SheetServices),
};
#undef KD_HOOK_ENTRY
// InputOffsetDxDy and InputOffsetDxDyDz may stay empty.
constexpr size_t Optional = 2;

// Every member is a std::function, all of one size: a new member changes the size, and
// the build stops here until it is listed as required or counted as optional.
static_assert(sizeof(TWindow3DHooks) == (std::size(Required) + Optional) * sizeof(std::function<void()>),
              "every entry of TWindow3DHooks is either required or counted as optional");

} // namespace

std::span<const TSeamEntry<TWindow3DHooks>> RequiredWindow3DHooks()
{
  return Required;
}
