#include "settings/MainForm.h"

#include <utility>

namespace {
std::shared_ptr<IMainForm>& TheMainForm()
{
  static std::shared_ptr<IMainForm> host;
  return host;
}
}  // namespace

std::shared_ptr<IMainForm> MainFormInterface() { return TheMainForm(); }

std::shared_ptr<IMainForm> SetMainFormInterface(std::shared_ptr<IMainForm> Host)
{
  return std::exchange(TheMainForm(), std::move(Host));
}
