// The furniture item option of the command option tree and the furniture value it
// holds, which the host supplies through the root's NewFurnitureValue.
#pragma once

#include "furniture/ScriptFurnitureValue.h"
#include "view3d/ScriptOptionKinds.h"

#include <pugixml.hpp>

#include <memory>
#include <string>

class TFurnitureInfo;

// The furniture value with what the option and the option panel need beyond the XBS
// exchange: its name and file, the user's choice, the XML form, emptiness.
class TCommandFurnitureValue : public TScriptFurnitureValue {
public:
  virtual std::string GetName() const = 0;
  virtual void SetName(const std::string& Value) = 0;
  virtual std::string GetFileName() const = 0;
  virtual void SetFileName(const std::string& Value) = 0;
  // Lets the user pick a furniture item; true when one was picked.
  virtual bool Choose() = 0;
  virtual void SaveTo(pugi::xml_node Node) const = 0;
  virtual void LoadFrom(const pugi::xml_node& Node) = 0;
  virtual bool Empty() const { return GetName().empty(); }
  virtual void Clear() = 0;
  // The implementing object.
  virtual void* Impl() = 0;
  virtual TFurnitureInfo* GetInfo() = 0;
  virtual void LoadFromFurnInfo(const TFurnitureInfo* Value) = 0;
  virtual void SaveToCopy(TCommandFurnitureValue* CopyFurn) = 0;
};

class TScriptFurnitureOption : public TCustomScriptButtonOption {
public:
  // Takes the root's new furniture value (none without a host).
  explicit TScriptFurnitureOption(TScriptOption* AOwner);
  ~TScriptFurnitureOption() override;
  void SaveTo(pugi::xml_node Node, bool WriteDefaults = true) const override;
  void LoadFrom(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) const override;
  void LoadFromXBS(const TXBSNode* Node) override;
  // The value's name.
  std::string ValueToString() const override;
  // The user's choice; value notification when one was made.
  void Click() override;
  bool CanClearValue() override { return FValue && !FValue->Empty(); }
  void ClearValue() override;

  TCommandFurnitureValue* Value() const { return FValue.get(); }
  // Copies V into the option's own value (through its XBS form); value notification.
  void SetValue(TCommandFurnitureValue* V);

private:
  std::unique_ptr<TCommandFurnitureValue> FValue;
};
