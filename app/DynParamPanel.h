// The host's panel of dynamic parameter controls: a strip of buttons and number fields
// that the running interactive command fills, with the command's pop-up menu beside it.
#pragma once

#include "services/DynParameters.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QHBoxLayout;
class QMenu;

class TDynParamPanel : public QWidget, public IDynParameters {
  Q_OBJECT
public:
  explicit TDynParamPanel(QWidget* parent = nullptr);
  ~TDynParamPanel() override;

  void ChildWindowActivated() override;
  std::shared_ptr<IDynButton> AddButton(const std::string& Caption) override;
  std::shared_ptr<IDynButton> AddTextButton(const std::string& Caption) override;
  std::shared_ptr<IDynButton> AddApplyButton(const std::string& Caption) override;
  std::shared_ptr<IDynButton> AddLink(const std::string& Caption) override;
  std::shared_ptr<IDynButton> AddMenuItem(const std::string& Caption) override;
  std::shared_ptr<IDynSeparator> AddSeparator() override;
  std::shared_ptr<IDynFloat> AddFloat(const std::string& Caption, double Value = 0) override;
  std::shared_ptr<IDynInteger> AddInteger(const std::string& Caption, int Value = 0) override;
  void GroupButtons(const std::vector<std::shared_ptr<IDynButton>>& Buttons) override;
  void BeginUpdate() override;
  void EndUpdate() override;
  std::shared_ptr<IDynPos> GetPos() override { return nullptr; }

  // Removes every control (when a command ends); handles a command still holds stay
  // valid and do nothing.
  void Clear();
  // The command's pop-up menu with its items.
  QMenu* PopupMenu() const { return FMenu; }
  int ControlCount() const { return static_cast<int>(FControls.size()); }
  bool Updating() const { return FUpdateCount > 0; }

private:
  QHBoxLayout* FLayout;
  QMenu* FMenu;
  std::vector<std::shared_ptr<IDynControl>> FControls;
  int FUpdateCount = 0;
};

// The key of a stored shortcut (key code in the low byte, Shift 0x2000, Ctrl 0x4000,
// Alt 0x8000) as Qt names it; 0 when it has none.
int DynShortCutToQtKey(uint16_t ShortCut);
