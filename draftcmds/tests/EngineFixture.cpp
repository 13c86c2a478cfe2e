/*
 * Supplies the host's deferred start of a posted command and the panel's number fields, each
 * stored by caption so that a test can reach it later.
 */
#include "draftcmds/tests/EngineFixture.h"

void TEngineHost::StateChanged()
{
  ++StateChanges;
  TCommandEngine* e = Engine;
  if (Later)
    Later([e] { e->StartPostedCommand(); });
}

// Returns a reference, so the empty case needs a string that outlives the call.
const std::string& TEngineHost::Hint() const
{
  static const std::string none;
  return Hints.empty() ? none : Hints.back().first;
}

std::shared_ptr<IDynFloat> TFieldPanel::AddFloat(const std::string& Caption, double Value)
{
  auto f = std::make_shared<TDynNumberHolder<IDynFloat>>();
  f->SetHint(Caption);
  f->SetValue(Value);
  Fields[Caption] = f;
  return f;
}

std::shared_ptr<IDynInteger> TFieldPanel::AddInteger(const std::string& Caption, int Value)
{
  auto f = std::make_shared<TDynNumberHolder<IDynInteger>>();
  f->SetHint(Caption);
  f->SetValue(Value);
  Fields[Caption] = f;
  return f;
}
