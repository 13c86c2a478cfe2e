// Installation schemes: the rule by which fasteners are set along a joint of two panels
// (indents at both ends, a length -> count table, the grid step, the main and the
// additional fastener, the layout). A scheme is a parametric fastener of kind pftJoint,
// so it can stand in the parametric fastener library; the scheme editor keeps a
// designer's schemes in a TInstallSchemes list.
#pragma once

#include "furniture/ParamFastener.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDesigner3D;
class TFurnBlock;
class TFurnitureInfo;
class TScriptFurnitureValue;
class TXBSNode;

enum TSchemeType : uint8_t { stFix, stSymmetric, stRearWall };

enum TIndentType : uint8_t { itMin, itFix };

struct TIndent {
  TIndentType IndentType = itMin;
  // In mm, or as a percentage of the joint's length if the scheme has Percent set.
  double Value = 0;

  bool GetFixType() const { return IndentType == itFix; }
  void SetFixType(bool Checked) { IndentType = Checked ? itFix : itMin; }
  void SetIndent(double Ind) { Value = Ind; }
};

// A joint up to Length millimetres long gets Count fasteners.
struct TFurnInstallRelation {
  double Length = 0;
  int32_t Count = 0;

  // Both fields equal bit for bit.
  friend bool operator==(const TFurnInstallRelation& A, const TFurnInstallRelation& B);
};

// The length -> count table of a scheme.
class TFurnInstallRelations {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  // Checked: an index out of range raises EListError.
  const TFurnInstallRelation& Items(int Index) const;
  const TFurnInstallRelation& operator[](int Index) const { return Items(Index); }
  void Clear() { FItems.clear(); }

  TFurnInstallRelation AddNewRelation(double Length, int32_t Count);
  // Removes the first row equal to row num (or to the last row).
  void RemoveRelation(int num);
  void RemoveLastRelations();
  // Drops the rows without count and length, last to first.
  void ClearExcessRelations();
  // By length ascending; lengths within Eps compare equal.
  void Sort();
  void ClearExcessAndSort();
  // Either a single fixed count (one zero-length row with a count) or a list of
  // lengths, never both.
  bool IsValid() const;

  // One unnamed child per row with "Length" and "Count"; rows without count are left
  // out, except the first one. Loading clears the table first; a nil node does nothing.
  void SaveTo(TXBSNode* Node) const;
  void LoadFrom(TXBSNode* Node);

private:
  std::vector<TFurnInstallRelation> FItems;
};

class TInstallationScheme : public TParamFastener {
  KD_PERSISTENT(TInstallationScheme, TParamFastener);

public:
  TInstallationScheme();
  explicit TInstallationScheme(TDesigner3D* DS);
  ~TInstallationScheme() override;

  // The base data, then the scheme's children; a nil node stores nothing.
  void SaveTo(TXBSNode* Node) const override;
  void LoadFrom(TXBSNode* Node) override;
  // The form older documents and elastic blocks keep: the node's value is the name,
  // there is no base data, no file name and none of the three checking flags.
  void OldLoadFrom(TXBSNode* Node);
  // A scheme makes no single fitting but a joint block: raises E3DError.
  std::unique_ptr<TFastener> MakeFastener(TDesigner3D* DS) override;
  // The joint block of 300 mm in DS with the fasteners of the scheme's layout, its
  // length marker and its joint data, built; owned by the caller.
  std::unique_ptr<TObject3D> MakeObject(TDesigner3D* DS) override;
  bool IsValid() const override;
  // The full name of the scheme a joint block keeps in its joint data.
  static std::string GetSchemeFullNameFromBlock(const TFurnBlock* Block);

  int GetTypeNumber() const { return static_cast<int>(FSchemeType); }
  void UpdateFullName();
  // A new scheme in the same designer with the stored data (not Deleted nor Group).
  std::unique_ptr<TInstallationScheme> MakeCopy() const;
  void LoadPlanesInfoFrom(const TInstallationScheme& Scheme);
  void LoadSettingsFrom(const TInstallationScheme& Scheme);

  // Fasteners for a joint of JointLength: the count of the shortest row not shorter
  // than the joint, the longest row's for a longer joint; 0 for an empty table.
  int GetFurnCount(double JointLength) const;
  // The largest whole multiple of PrimStep not longer than Distance / (Count - 1), with
  // a tolerance of Eps steps; 0 when there is no spacing (Count < 2) or no grid step.
  double CalcStep(double Distance, int Count) const;

  const TIndent& StartIndent() const { return FStartIndent; }
  void SetStartIndent(const TIndent& Value) { FStartIndent = Value; }
  void SetStartIndent(double Value) { FStartIndent.Value = Value; }
  const TIndent& EndIndent() const { return FEndIndent; }
  void SetEndIndent(const TIndent& Value) { FEndIndent = Value; }
  void SetEndIndent(double Value) { FEndIndent.Value = Value; }
  bool Percent() const { return FPercent; }
  void SetPercent(bool Value) { FPercent = Value; }
  double PrimStep() const { return FPrimStep; }
  void SetPrimStep(double Value) { FPrimStep = Value; }
  double AdditStep() const { return FAdditStep; }
  void SetAdditStep(double Value) { FAdditStep = Value; }
  bool Deleted() const { return FDeleted; }
  void SetDeleted(bool Value) { FDeleted = Value; }
  TSchemeType SchType() const { return FSchemeType; }
  void SetSchType(TSchemeType Value) { FSchemeType = Value; }
  TFurnInstallRelations& Relations() { return *FRelations; }
  const TFurnInstallRelations& Relations() const { return *FRelations; }
  TFurnitureInfo* Furn() const { return FFurn.get(); }
  // Refuses nil ("Попытка удалить основной крепеж") and a fastener without file and
  // definition ("Основной крепеж не имеет параметров"); the replaced one is freed.
  void SetFurn(std::unique_ptr<TFurnitureInfo> Value);
  TFurnitureInfo* SecondFurn() const { return FSecondFurn.get(); }
  // Nil leaves the scheme without additional fastener.
  void SetSecondFurn(std::unique_ptr<TFurnitureInfo> Value);
  // The fasteners as the furniture values of command options, exchanged in their stored
  // form. Setting takes the value as it is (an empty main fastener too), then updates
  // the full name; a value the fastener cannot read raises and changes nothing.
  void GetFurniture(TScriptFurnitureValue& Furn) const;
  void GetAdditionalFurniture(TScriptFurnitureValue& Furn) const;
  void SetFurniture(const TScriptFurnitureValue& Furn);
  void SetAdditionalFurniture(const TScriptFurnitureValue& Furn);
  bool Fix() const { return FStartIndent.GetFixType() || FEndIndent.GetFixType(); }
  // The start indent's type; the end indent keeps its own.
  void SetFix(bool Value) { FStartIndent.SetFixType(Value); }
  const std::string& Group() const { return FGroup; }
  // The file name, or the name when there is none.
  const std::string& FileName() const { return FFilename.empty() ? Name() : FFilename; }
  void SetFileName(const std::string& Value) { FFilename = Value; }
  const std::string& FullName() const { return FFullName; }
  TDesigner3D* Designer() const { return FDS; }
  // Both fasteners are made in DS from then on.
  void SetDesigner(TDesigner3D* DS);
  bool CheckIntersection() const { return FCheckIntersection; }
  void SetCheckIntersection(bool Value) { FCheckIntersection = Value; }
  bool FewAdditionalFurn() const { return FFewAdditionalFurn; }
  void SetFewAdditionalFurn(bool Value) { FFewAdditionalFurn = Value; }
  bool CheckIntersectionInsideFurn() const { return FCheckIntersectionInsideFurn; }
  void SetCheckIntersectionInsideFurn(bool Value) { FCheckIntersectionInsideFurn = Value; }

private:
  // The children both stored forms share, each read only when present where the old
  // form leaves a part unchanged.
  void LoadSchemeChildren(TXBSNode* Node);

  TDesigner3D* FDS = nullptr;
  TIndent FStartIndent;
  TIndent FEndIndent;
  bool FPercent = false;
  double FPrimStep = 32;
  double FAdditStep = 32;
  std::unique_ptr<TFurnInstallRelations> FRelations;
  std::unique_ptr<TFurnitureInfo> FFurn;
  std::unique_ptr<TFurnitureInfo> FSecondFurn;
  bool FDeleted = false;
  TSchemeType FSchemeType = stFix;
  std::string FFilename;
  std::string FFullName;
  std::string FGroup;
  bool FCheckIntersection = false;
  bool FFewAdditionalFurn = false;
  bool FCheckIntersectionInsideFurn = false;
};

// Installs the scheme as the kind pftJoint of a factory.
void RegisterInstallationScheme(TParamFastenerFactory& Factory);
// The built-in kinds and the installation scheme; made once, never changes.
const TParamFastenerFactory& FurnitureFastenerFactory();

// A designer's schemes as the scheme editor keeps them; owns them.
class TInstallSchemes {
public:
  explicit TInstallSchemes(TDesigner3D* DS) : FDS(DS) {}
  ~TInstallSchemes();
  TInstallSchemes(const TInstallSchemes&) = delete;
  TInstallSchemes& operator=(const TInstallSchemes&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  // Checked: an index out of range raises EListError.
  TInstallationScheme* Items(int Index) const;
  TInstallationScheme* operator[](int Index) const { return Items(Index); }
  TInstallationScheme* Add(std::unique_ptr<TInstallationScheme> Scheme);
  void Delete(int Index);
  void Clear() { FItems.clear(); }
  TDesigner3D* Designer() const { return FDS; }

  TInstallationScheme* CreateEmptyScheme();
  // The last scheme of that exact name; nullptr when none.
  TInstallationScheme* Find(const std::string& Name) const;
  // The index of that very object, -1 when absent.
  int GetNum(const TInstallationScheme* Scheme) const;
  // The first scheme with the same FileName; -1 for nil or none.
  int GetSimilarSchemeNum(const TInstallationScheme* Scheme) const;
  // EListError on an empty list.
  TInstallationScheme* LastScheme() const;
  void ClearDeleted();
  // By name without regard to case.
  void DoSort();

  // A new child "Schemes" holding one "Scheme" per valid scheme.
  void SaveTo(TXBSNode* Node) const;
  // Node is the "Schemes" node itself; the list is replaced. A nil node does nothing.
  void LoadFrom(TXBSNode* Node);
  // The schemes of Node's child "Schemes" in the old form; the list is replaced.
  void OldLoadFrom(TXBSNode* Node);
  // Appends the schemes of Node's child "Schemes" whose names the list does not hold.
  void AddFrom(TXBSNode* Node);

private:
  TDesigner3D* FDS;
  std::vector<std::unique_ptr<TInstallationScheme>> FItems;
};
