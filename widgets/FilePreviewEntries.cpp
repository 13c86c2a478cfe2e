#include "widgets/FileDialogs.h"

namespace {

const TSeamEntry<TFilePreviewSources> Entries[] = {
    KD_SEAM_ENTRY(TFilePreviewSources, ModelThumbnail),
    KD_SEAM_ENTRY(TFilePreviewSources, FilePreview),
    KD_SEAM_ENTRY(TFilePreviewSources, MeshPreview),
};

// Every member is a std::function, all of one size: a new member changes the size, and
// the build stops here until it has its row above.
static_assert(sizeof(TFilePreviewSources) == std::size(Entries) * sizeof(std::function<void()>),
              "every entry of TFilePreviewSources needs its row in FilePreviewEntries");

} // namespace

std::span<const TSeamEntry<TFilePreviewSources>> FilePreviewEntries()
{
  return Entries;
}
