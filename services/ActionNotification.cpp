/*
 * Gathers a notice's object identifiers, duplicates included, and hands the notice to its handler
 * when one is set.
 */
#include "services/ActionNotification.h"

TActionNotify::TActionNotify(const std::string& Descr) : FDescrition(Descr) {}

int TActionNotify::AddObject(int ObjectID)
{
  FErrorObjects.push_back(ObjectID);
  return static_cast<int>(FErrorObjects.size()) - 1;
}

void TActionNotify::Select()
{
  if (FOnSelect)
    FOnSelect(this);
}
