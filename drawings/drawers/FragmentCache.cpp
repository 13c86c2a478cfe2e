/*
 * Reads symbol fragments from files, keeps them by lower-case name and places them scaled and
 * turned into a drawing buffer. GetFragment searches the kept entries first and stores a new one
 * only after a successful read; DrawCachedFragment takes what it returned.
 */
#include "drawings/drawers/FragmentCache.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/OblBufer.h"
#include "persistence/Stream.h"
#include "services/TextCase.h"

TCachedFragment::TCachedFragment() : OblBuf(std::make_unique<TOblBufer>(0)) {}

TCachedFragment::~TCachedFragment()
{
  if (OblBuf)
    OblBuf->AllClear();
}

TCachedFragments::TCachedFragments() = default;

TCachedFragments::~TCachedFragments() = default;

const TCachedFragment* TCachedFragments::GetFragment(TEditorContext& Context, const std::string& AFileName)
{
  const std::string name = LowerCaseUtf8(AFileName);
  for (const auto& f : FItems)
    if (f->FileName == name)
      return f.get();
  auto entry = std::make_unique<TCachedFragment>();
  entry->FileName = name;
  TFrgHeader header;
  try {
    // The file is opened by the name as given: on Linux its case matters.
    if (!TRWFiles::ReadFrgFromFileMstb(Context, AFileName, *entry->OblBuf, entry->FrgMstb, &header))
      return nullptr;
  } catch (const EStreamError&) {
    return nullptr;
  }
  entry->P = {header.Base.xp, header.Base.yp};
  FItems.push_back(std::move(entry));
  // Entries are held through unique_ptr, so this pointer stays good while the vector grows, until
  // Clear or the end of the cache.
  return FItems.back().get();
}

const TCachedFragment* TCachedFragments::GetFragment(const std::string& AFileName)
{
  return GetFragment(Editor(), AFileName);
}

void TCachedFragments::Clear() { FItems.clear(); }

void DrawCachedFragment(const TCachedFragment& Fragment, TOblBufer& Target, const Pnt& At, double Angle)
{
  // A fragment drawn at scale 1 and placed at a drafting scale of 0.5 is enlarged by 1 / 0.5 = 2.
  const double scale = Fragment.FrgMstb / Editor().Drafting.MstbTek;
  TOblWriteGuard write(&Target);
  const TOblBufer& src = *Fragment.OblBuf;
  const Pnt base{Fragment.P.x, Fragment.P.y};
  for (int i = 0; i < src.Count(); ++i)
    src.Items(i)->Affin(false, Angle, At.xp, At.yp, scale, base, true);
}
