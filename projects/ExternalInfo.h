// Data that other programs of the system produce for a whole order and that a
// project carries: the cutting results per material and the hand-entered estimate
// items. Both are lists of named parameters (article and value) kept as XML.
#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/Exception.h"

// Malformed XML text of the data.
KD_DECLARE_EXCEPTION(EExternalInfoError, Exception);

class TParamExternalInfo {
public:
  std::string Name;
  std::string Article;
  double Value = 0;
  bool Active = false; // set by a load; not stored

  TParamExternalInfo() = default;
  virtual ~TParamExternalInfo() = default;

  virtual void LoadFromNode(const pugi::xml_node& SrcNode);
  virtual void SaveToNode(pugi::xml_node SrcNode) const;
  // Copies through the stored form: what the source writes, the receiver reads.
  void Assign(const TParamExternalInfo& Src);
};

class TParamCuttingInfo : public TParamExternalInfo {
public:
  double SquareBandsRotate = 0;
  double LengthCuts = 0;
  double CountRotatePanel = 0;
  double CountSizes = 0;
  double CountCuts = 0;

  void LoadFromNode(const pugi::xml_node& SrcNode) override;
  void SaveToNode(pugi::xml_node SrcNode) const override;
};

class TParamEstimateInfo : public TParamExternalInfo {
public:
  enum TTypeData { tpMaterial = 0, tpOperation = 1 };

  static std::unique_ptr<TParamEstimateInfo> CreateMaterial();
  static std::unique_ptr<TParamEstimateInfo> CreateOperation();

  TTypeData Type() const { return FType; }
  bool IsMaterial() const { return FType == tpMaterial; }
  bool IsOperation() const { return FType == tpOperation; }

private:
  explicit TParamEstimateInfo(TTypeData AType) : FType(AType) {}
  TTypeData FType;
};

class TExternalInfo {
public:
  explicit TExternalInfo(std::string ANode_Head);
  virtual ~TExternalInfo() = default;
  TExternalInfo(const TExternalInfo&) = delete;
  TExternalInfo& operator=(const TExternalInfo&) = delete;

  const std::string& NODE_HEAD() const { return FNode_Head; }
  int Count() const { return static_cast<int>(FListParam.size()); }
  TParamExternalInfo* Items(int Index) const;
  bool HasInfo() const { return Count() > 0; }
  bool Active() const;
  void SetActive(bool Value);

  // Drops the first item of the same Name and Article (ignoring case), then appends.
  void Add(std::unique_ptr<TParamExternalInfo> Param);
  void Delete(int Index);
  // Clears, then adds a copy of every item of Src of this list's item class.
  void Assign(const TExternalInfo& Src);

  virtual void Clear();
  // A damaged parameter list leaves the list empty.
  virtual void LoadFromNode(const pugi::xml_node& SrcNode);
  // Replaces every child of SrcNode by the list.
  virtual void SaveToNode(pugi::xml_node SrcNode) const;
  // Empty text, empty list; malformed XML raises EExternalInfoError.
  virtual void LoadFromString(const std::string& Value);
  // Empty for an empty list.
  virtual std::string SaveToString() const;

protected:
  // A new item for a stored parameter.
  virtual std::unique_ptr<TParamExternalInfo> NewItem() const;
  // The copy of Src that Assign adds.
  virtual std::unique_ptr<TParamExternalInfo> CopyItem(const TParamExternalInfo& Src) const;
  void ReadParameters(const pugi::xml_node& SrcNode);

  std::vector<std::unique_ptr<TParamExternalInfo>> FListParam;

private:
  std::string FNode_Head;
};

class TCuttingInfo : public TExternalInfo {
public:
  int ProductCount = 1; // how many products the cutting was made for

  TCuttingInfo();
  TParamCuttingInfo* Items(int Index) const { return static_cast<TParamCuttingInfo*>(TExternalInfo::Items(Index)); }

  void LoadFromNode(const pugi::xml_node& SrcNode) override;
  void SaveToNode(pugi::xml_node SrcNode) const override;

protected:
  std::unique_ptr<TParamExternalInfo> NewItem() const override;
  std::unique_ptr<TParamExternalInfo> CopyItem(const TParamExternalInfo& Src) const override;
};

// Read-only in the project: the estimate's own XML text is kept and written back as
// it came; the list holds its items with a quantity entered by hand.
class TEstimateInfo : public TExternalInfo {
public:
  TEstimateInfo();
  TParamEstimateInfo* Items(int Index) const
  {
    return static_cast<TParamEstimateInfo*>(TExternalInfo::Items(Index));
  }
  const std::string& Source() const { return FSource; }

  void Clear() override;
  void LoadFromString(const std::string& Value) override;
  std::string SaveToString() const override { return FSource; }

protected:
  std::unique_ptr<TParamExternalInfo> CopyItem(const TParamExternalInfo& Src) const override;

private:
  void ReadEstimateItems(const pugi::xml_node& Node, bool Materials);
  std::string FSource;
};

// Number values of the project files: "." as decimal separator, shortest text that
// reads back exactly.
std::string ProjectNumberText(double Value);
// The child's number; Default when the child is absent; a text that is no number
// raises EExternalInfoError.
double ReadProjectNumber(const pugi::xml_node& Node, const char* Name, double Default);
std::string ReadProjectString(const pugi::xml_node& Node, const char* Name);
void WriteProjectValue(pugi::xml_node Node, const char* Name, const std::string& Value);
