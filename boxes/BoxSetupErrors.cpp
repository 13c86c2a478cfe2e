/*
 * Keeps setup findings in a list and answers questions about them. Entries refer to scene objects
 * by UID, not by pointer, and FindError later compares those numbers.
 */
#include "boxes/BoxSetupErrors.h"

#include "kernel3d/Object3D.h"
#include "platform/Exception.h"
#include "services/Localization.h"

#include <algorithm>

std::string TBoxSetupError::FullText() const
{
  return TranslateText(IsHardError ? "Ошибка" : "Замечание") + ": " + Text;
}

TBoxSetupError& TBoxSetupErrorList::AddNew(const std::string& Text, const TObject3D* Obj1, const TObject3D* Obj2,
                                           bool IsHardError)
{
  // Each entry is allocated on its own, so the returned reference stays valid when the vector
  // grows; Clear ends it.
  auto entry = std::make_unique<TBoxSetupError>();
  entry->Text = Text;
  entry->ObjId1 = Obj1 ? Obj1->UID() : -1;
  entry->ObjId2 = Obj2 ? Obj2->UID() : -1;
  entry->IsHardError = IsHardError;
  FItems.push_back(std::move(entry));
  return *FItems.back();
}

bool TBoxSetupErrorList::ExistsHardErrors() const
{
  return std::any_of(FItems.begin(), FItems.end(), [](const auto& e) { return e->IsHardError; });
}

bool TBoxSetupErrorList::FindError(const TObject3D& Obj1, const TObject3D& Obj2) const
{
  const int32_t a = Obj1.UID(), b = Obj2.UID();
  return std::any_of(FItems.begin(), FItems.end(), [&](const auto& e) {
    // The order of a pair carries no meaning, so (5, 9) matches an entry stored as (9, 5).
    return (e->ObjId1 == a && e->ObjId2 == b) || (e->ObjId1 == b && e->ObjId2 == a);
  });
}

TBoxSetupError& TBoxSetupErrorList::Items(int Index) const
{
  // Tested before the cast, which would turn -1 into a huge index.
  if (Index < 0 || Index >= Count())
    throw ERangeError("Setup error index out of range: " + std::to_string(Index));
  return *FItems[static_cast<size_t>(Index)];
}
