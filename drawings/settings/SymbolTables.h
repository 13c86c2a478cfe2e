// The conventional symbols of holes (per fastener and hole type) and of groove
// sections (per groove name): fragment files the user chose, shared by all setting
// sets. The tables gain their entries from the model before each drawing set and from
// the fastener library on request; the symbols themselves come only from the user.
#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

class TFastener;
class T3DObjectList;

class TMvrFastSymbol;

class TMvrHoleSymbol {
public:
  explicit TMvrHoleSymbol(TMvrFastSymbol* Parent) : FParent(Parent) {}

  bool InModel = false; // run time only
  double Diameter = 0;
  double Depth = 0;
  bool Blind = false;
  std::string FrontFragment;
  std::string BackFragment;
  std::string TorecFragment;
  std::string ShortName; // empty: made from the fastener's name

  TMvrFastSymbol* Parent() const { return FParent; }
  // Copies the stored fields and InModel.
  void Assign(const TMvrHoleSymbol& Source);
  bool CompareSymbols(const TMvrHoleSymbol& Other) const;
  std::string GetShortName() const;
  // The first characters of the name part of FullFastName, as many as the active set
  // allows, with "." after a name that was cut when Dot.
  static std::string GetShortNameExt(const std::string& FullFastName, bool Dot);
  bool IsEmpty() const;

  void LoadFrom(const pugi::xml_node& Node);
  void SaveTo(pugi::xml_node Node) const;

private:
  TMvrFastSymbol* FParent;
};

class TMvrFastSymbol {
public:
  std::vector<std::unique_ptr<TMvrHoleSymbol>> Holes;
  bool InModel = false; // run time only
  std::string Name;
  std::string FragmentFileName;

  TMvrHoleSymbol& AddHole();
  // Through holes are told apart by diameter alone, blind ones by depth too.
  TMvrHoleSymbol* FindHole(double Diameter, double Depth, bool Blind) const;
  bool CompareSymbols(const TMvrFastSymbol& Other) const { return Name == Other.Name; }
  bool IsEmpty() const;
  void SetNotInModel();
  void Assign(const TMvrFastSymbol& Source);

  void LoadFrom(const pugi::xml_node& Node);
  void SaveTo(pugi::xml_node Node) const;
};

class TMvrFastSymbols {
public:
  std::vector<std::unique_ptr<TMvrFastSymbol>> Items;

  int Count() const { return int(Items.size()); }
  TMvrFastSymbol* FindFast(const std::string& Name) const;
  TMvrHoleSymbol* FindHole(const std::string& Name, double Diameter, double Depth, bool Blind) const;
  // The fastener's symbol with a hole type for each of its round holes, added where
  // missing; InModel marks what was found or added as used by the model.
  TMvrFastSymbol& AddFastener(const TFastener& Fastener, bool InModel);
  // Marks exactly the fasteners and hole types of Model as in the model.
  void ImportHolesFromFasteners(const T3DObjectList& Model);
  // Every fastener of the library in these folders; a file the 3D kernel cannot read
  // is skipped, other errors reach the caller.
  void ImportHolesFromFastDB(const std::string& FastenerFolder, const std::string& FragmentFolder);
  // The same on the folders of the program settings.
  void ImportHolesFromFastDB();

  void Assign(const TMvrFastSymbols& Source);
  void LoadFrom(const pugi::xml_node& Node);
  void SaveTo(pugi::xml_node Node) const;
};

struct TMvrCutSymbol {
  std::string Name;
  std::string Fragment; // empty: no symbol
};

class TMvrCutSymbols {
public:
  std::vector<std::unique_ptr<TMvrCutSymbol>> Items;

  int Count() const { return int(Items.size()); }
  // A symbol for every groove name of the model's panels that has none.
  void AddCuts(const T3DObjectList& Model);
  TMvrCutSymbol* FindSymbol(const std::string& Name) const;

  void LoadFrom(const pugi::xml_node& Node);
  // Symbols without a fragment are not written: the model brings their names back.
  void SaveTo(pugi::xml_node Node) const;
};
