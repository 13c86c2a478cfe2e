// Every kind of document in a folder of its own under one root, for tests that must
// not reach the user's folders.
#pragma once

#include "settings/ParamsPaths.h"

#include <string>

class TFoldersUnder : public IPathInterface {
public:
  explicit TFoldersUnder(std::string Root) : FRoot(std::move(Root)) {}
  std::string GetModelsPath() override { return FRoot + "/Models/"; }
  std::string GetDrawingsPath() override { return FRoot + "/Drawings/"; }
  std::string GetLibrariesPath() override { return FRoot + "/Libs/"; }
  std::string GetCabinetsPath() override { return FRoot + "/Cabinets/"; }
  std::string GetProjectsPath() override { return FRoot + "/Projects/"; }
  std::string GetPanelListsPath() override { return FRoot + "/Panels/"; }
  std::string GetOrdersPath() override { return FRoot + "/Orders/"; }
  std::string GetEstimatesPath() override { return FRoot + "/Estimates/"; }
  std::string GetFragmentsPath() override { return FRoot + "/Fragments/"; }
  std::string GetTexturesPath() override { return FRoot + "/Textures/"; }
  std::string GetOffcutsPath() override { return FRoot + "/Offcuts/"; }

private:
  std::string FRoot;
};
