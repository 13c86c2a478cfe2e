// A parameter panel for tests that shows nothing: every control it is asked for is
// missing. Tests derive from it and override only what they watch.
#pragma once

#include "services/DynParameters.h"

#include <memory>
#include <string>
#include <vector>

class TNullDynParameters : public IDynParameters {
public:
  void ChildWindowActivated() override {}
  std::shared_ptr<IDynButton> AddButton(const std::string&) override { return nullptr; }
  std::shared_ptr<IDynButton> AddTextButton(const std::string&) override { return nullptr; }
  std::shared_ptr<IDynButton> AddApplyButton(const std::string&) override { return nullptr; }
  std::shared_ptr<IDynButton> AddMenuItem(const std::string&) override { return nullptr; }
  std::shared_ptr<IDynSeparator> AddSeparator() override { return nullptr; }
  std::shared_ptr<IDynFloat> AddFloat(const std::string&, double) override { return nullptr; }
  std::shared_ptr<IDynInteger> AddInteger(const std::string&, int) override { return nullptr; }
  void GroupButtons(const std::vector<std::shared_ptr<IDynButton>>&) override {}
  void BeginUpdate() override {}
  void EndUpdate() override {}
  std::shared_ptr<IDynPos> GetPos() override { return nullptr; }
};
