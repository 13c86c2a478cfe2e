/*
 * Creates the buttons, number fields and separators of a tool, on the action's parameter panel if
 * it has one and as detached holder objects otherwise. Both kinds share the same interfaces, so a
 * tool can set and read its controls without asking whether a panel exists. Two further helpers
 * work on the values of number fields, whose fixed flag decides whether the typed number or the
 * cursor has priority.
 */
#include "editors3d/contour/ToolControls.h"

#include "services/DynControlHolders.h"
#include "view3d/BaseAction.h"

#include <utility>

namespace contourtool {

namespace {

std::shared_ptr<IDynButton> NewButton(TBaseAction* Action, const std::string& Caption, bool Apply)
{
  if (IDynParameters* panel = Action->Params().get())
    return Apply ? panel->AddApplyButton(Caption) : panel->AddButton(Caption);
  return std::make_shared<TDynButtonHolder>();
}

// A number field of the panel (FromPanel makes it there) or a detached one.
template <class I, class TMake>
std::shared_ptr<I> NewNumber(TBaseAction* Action, const TMake& FromPanel, double Value, bool Fixable,
                             TDynChangeEvent OnChange)
{
  std::shared_ptr<I> f;
  if (IDynParameters* panel = Action->Params().get())
    f = FromPanel(*panel);
  else
    f = std::make_shared<TDynNumberHolder<I>>();
  // The value is set here for both kinds, since a detached holder is created without one. The
  // handler is attached last, so this initial assignment cannot call it.
  f->SetValue(Value);
  f->SetFixable(Fixable);
  f->SetOnChange(std::move(OnChange));
  return f;
}

} // namespace

std::shared_ptr<IDynButton> AddButton(TBaseAction* Action, const std::string& Caption, int ImageIndex,
                                      TDynChangeEvent OnChange, int Tag)
{
  auto b = NewButton(Action, Caption, false);
  b->SetImageIndex(ImageIndex);
  b->SetTag(Tag);
  b->SetOnChange(std::move(OnChange));
  return b;
}

std::shared_ptr<IDynButton> AddApplyButton(TBaseAction* Action, const std::string& Caption, int ImageIndex,
                                           TDynChangeEvent OnChange)
{
  auto b = NewButton(Action, Caption, true);
  b->SetImageIndex(ImageIndex);
  b->SetOnChange(std::move(OnChange));
  return b;
}

std::shared_ptr<IDynButton> AddToggle(TBaseAction* Action, const std::string& Caption, bool Down,
                                      TDynChangeEvent OnChange)
{
  auto b = NewButton(Action, Caption, false);
  b->SetToggle(true);
  b->SetDown(Down);
  b->SetOnChange(std::move(OnChange));
  return b;
}

std::shared_ptr<IDynFloat> AddFloat(TBaseAction* Action, const std::string& Caption, double Value, bool Fixable,
                                    TDynChangeEvent OnChange)
{
  return NewNumber<IDynFloat>(
      Action, [&](IDynParameters& P) { return P.AddFloat(Caption, Value); }, Value, Fixable, std::move(OnChange));
}

std::shared_ptr<IDynInteger> AddInteger(TBaseAction* Action, const std::string& Caption, int Value, bool Fixable,
                                        TDynChangeEvent OnChange)
{
  return NewNumber<IDynInteger>(
      Action, [&](IDynParameters& P) { return P.AddInteger(Caption, Value); }, Value, Fixable, std::move(OnChange));
}

std::shared_ptr<IDynSeparator> AddSeparator(TBaseAction* Action)
{
  if (IDynParameters* panel = Action->Params().get())
    return panel->AddSeparator();
  return std::make_shared<TDynSeparatorHolder>();
}

// Detached buttons are not linked at all: pressing one leaves the others down, so callers that set
// a mode in code must release the others themselves.
void GroupButtons(TBaseAction* Action, const std::vector<std::shared_ptr<IDynButton>>& Buttons)
{
  if (IDynParameters* panel = Action->Params().get())
    panel->GroupButtons(Buttons);
}

void ResetValue(IDynNumEdit& Field, double Value)
{
  Field.SetValue(Value);
  // Releasing the field lets the cursor drive it again, for example through LockedShift.
  Field.SetFixed(false);
}

// A fixed field replaces its part of the shift, and a free one displays it. With D (3, 4) and Dx
// fixed at 10, the result is (10, 4) and Dy shows 4. D is a copy, so the caller's vector is
// unchanged.
T2DPoint LockedShift(T2DPoint D, IDynNumEdit& Dx, IDynNumEdit& Dy)
{
  for (auto [part, field] : {std::pair(&D.x, &Dx), std::pair(&D.y, &Dy)}) {
    if (field->GetFixed())
      *part = field->GetValue();
    else
      field->SetValue(*part);
  }
  return D;
}

} // namespace contourtool
