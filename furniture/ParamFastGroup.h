// A named group of parametric fastener definitions of one kind: a group of the
// fastener library, or one of the two hole groups of an L-corner. The group owns its
// definitions and makes new ones through the factory it was given.
#pragma once

#include "furniture/ParamFastener.h"

#include <memory>
#include <string>
#include <vector>

// A persistent object without stored properties of its own: as a property of a
// definition it leaves an empty child; its content goes through SaveTo and LoadFrom.
class TParamFastGroup : public TPersistentObject {
  KD_PERSISTENT(TParamFastGroup, TPersistentObject);

public:
  // Factory must outlive the group.
  explicit TParamFastGroup(TParamFastType AType = pftNone,
                           const TParamFastenerFactory& Factory = TParamFastenerFactory::Builtin());
  ~TParamFastGroup() override;
  TParamFastGroup(const TParamFastGroup&) = delete;
  TParamFastGroup& operator=(const TParamFastGroup&) = delete;

  TParamFastType FastType() const { return FFastType; }
  // A different kind clears the group first.
  void SetFastType(TParamFastType Value);
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  int32_t SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(int32_t Value) { FSelectedIndex = Value; }
  const TParamFastenerFactory& Factory() const { return *FFactory; }

  int Count() const { return static_cast<int>(FItems.size()); }
  TParamFastener* operator[](int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
  TParamFastener* Items(int Index) const { return (*this)[Index]; }
  void Clear() { FItems.clear(); }
  void Delete(int Index) { FItems.erase(FItems.begin() + Index); }
  // Takes over a definition and appends it.
  TParamFastener* Add(std::unique_ptr<TParamFastener> Item);

  // A new definition of the group's kind, its Path the group's name, appended.
  TParamFastener* AddNew();
  // Through a temporary document; Source's selection too.
  void Assign(const TParamFastGroup& Source);
  bool FindDuplicate(const TParamFastener& Original) const;
  // Appends a copy of every element of AGroup that has no duplicate here.
  void Merge(const TParamFastGroup& AGroup);
  void Merge(TXBSNode* ANode);

  // "Class" (left out for 0), "Name" (left out when empty), one "Fastener" per element.
  void SaveTo(TXBSNode* Node) const;
  // Every child but "Class" and "Name" is a definition of the group's kind.
  void LoadFrom(TXBSNode* Node);
  // The attribute "Class", the element "Name", one "Fastener" element per definition.
  void SaveToXML(pugi::xml_node& Node) const;
  // The name from the element "Name" or, as older files have it, the attribute.
  void LoadFromXML(const pugi::xml_node& Node);

private:
  const TParamFastenerFactory* FFactory;
  std::vector<std::unique_ptr<TParamFastener>> FItems;
  TParamFastType FFastType;
  std::string FName;
  int32_t FSelectedIndex = 0;
};
