/*
 * Supplies default pop-up menu items for hosts without such a menu: holders that keep their state
 * and show nothing, one kind forwarding clicks to a panel button.
 */
#include "services/DynParameters.h"

#include "services/DynControlHolders.h"

namespace {

// A pop-up item that shows what its panel button shows and acts as it does.
class TMirrorItem : public TDynButtonHolder {
public:
  explicit TMirrorItem(std::shared_ptr<IDynButton> Button) : FButton(std::move(Button))
  {
    SetHint(FButton->GetHint());
    SetImageIndex(FButton->GetImageIndex());
    SetOnChange([this](IDynControl*) {
      // Looked up at each click, so a handler set on the button later still counts; it receives
      // the button as Sender, not this item.
      if (const TDynChangeEvent handler = FButton->GetOnChange())
        handler(FButton.get());
    });
  }

private:
  std::shared_ptr<IDynButton> FButton;
};

} // namespace

std::shared_ptr<IDynButton> IDynParameters::AddMenuItemFor(const std::shared_ptr<IDynButton>& Button)
{
  // Callers get a usable item even without a button.
  if (!Button)
    return std::make_shared<TDynButtonHolder>();
  return std::make_shared<TMirrorItem>(Button);
}

std::shared_ptr<IDynButton> IDynParameters::AddCheckMenuItem(const std::string& Caption)
{
  auto item = std::make_shared<TDynButtonHolder>();
  item->SetHint(Caption);
  item->SetToggle(true);
  return item;
}

std::shared_ptr<IDynSeparator> IDynParameters::AddMenuSeparator(bool Strong)
{
  (void)Strong;
  return std::make_shared<TDynSeparatorHolder>();
}
