#include "editors3d/contour/ToolControls.h"

#include "view3d/BaseAction.h"

#include <utility>

namespace contourtool {

namespace {

// The state of a control that no panel shows.
class TDetachedControl : public virtual IDynControl {
public:
  bool GetVisible() const override { return FVisible; }
  void SetVisible(bool Value) override { FVisible = Value; }
  bool GetEnabled() const override { return FEnabled; }
  void SetEnabled(bool Value) override { FEnabled = Value; }
  std::string GetHint() const override { return FHint; }
  void SetHint(const std::string& Value) override { FHint = Value; }
  int GetTag() const override { return FTag; }
  void SetTag(int Value) override { FTag = Value; }
  TDynChangeEvent GetOnChange() const override { return FOnChange; }
  void SetOnChange(TDynChangeEvent Value) override { FOnChange = std::move(Value); }
  uint16_t GetShortCut() const override { return FShortCut; }
  void SetShortCut(uint16_t Value) override { FShortCut = Value; }
  bool GetFixable() const override { return FFixable; }
  void SetFixable(bool Value) override { FFixable = Value; }

private:
  bool FVisible = true, FEnabled = true, FFixable = false;
  std::string FHint;
  int FTag = 0;
  TDynChangeEvent FOnChange;
  uint16_t FShortCut = 0;
};

class TDetachedButton : public TDetachedControl, public IDynButton {
public:
  int GetImageIndex() const override { return FImage; }
  void SetImageIndex(int Value) override { FImage = Value; }
  bool GetDown() const override { return FDown; }
  void SetDown(bool Value) override { FDown = Value; }
  bool GetToggle() const override { return FToggle; }
  void SetToggle(bool Value) override { FToggle = Value; }

private:
  int FImage = -1;
  bool FDown = false, FToggle = false;
};

template <class I>
class TDetachedNumber : public TDetachedControl, public I {
public:
  double GetValue() const override { return FValue; }
  void SetValue(double Value) override { FValue = Value; }
  bool GetFixed() const override { return FFixed; }
  void SetFixed(bool Value) override { FFixed = Value; }
  bool GetReadOnly() const override { return FReadOnly; }
  void SetReadOnly(bool Value) override { FReadOnly = Value; }

private:
  double FValue = 0;
  bool FFixed = false, FReadOnly = false;
};

class TDetachedSeparator : public TDetachedControl, public IDynSeparator {};

std::shared_ptr<IDynButton> NewButton(TBaseAction* Action, const std::string& Caption, bool Apply)
{
  if (IDynParameters* panel = Action->Params().get())
    return Apply ? panel->AddApplyButton(Caption) : panel->AddButton(Caption);
  return std::make_shared<TDetachedButton>();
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
    f = std::make_shared<TDetachedNumber<I>>();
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
  return std::make_shared<TDetachedSeparator>();
}

void GroupButtons(TBaseAction* Action, const std::vector<std::shared_ptr<IDynButton>>& Buttons)
{
  if (IDynParameters* panel = Action->Params().get())
    panel->GroupButtons(Buttons);
}

void ResetValue(IDynNumEdit& Field, double Value)
{
  Field.SetValue(Value);
  Field.SetFixed(false);
}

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
