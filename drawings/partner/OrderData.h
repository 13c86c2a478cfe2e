// The order data a 3D document keeps for the estimate: order name, creator, the number
// of products and hand-entered material quantities, as a small XML text. Saving merges
// into the text it was given, so data written by other tools survives.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

class TEstimateDataMaterial {
public:
  TEstimateDataMaterial() = default;
  TEstimateDataMaterial(std::string AArticle, std::string AName, double ACountHand)
      : Article(std::move(AArticle)), Name(std::move(AName)), CountHand(ACountHand) {}

  void LoadFrom(const pugi::xml_node& Node);
  void SaveTo(pugi::xml_node Node) const;

  std::string Article;
  std::string Name;
  double CountHand = 0;
};

class TEstimateDataHelper {
public:
  // Without materials (the settings dialog needs only the order) the list stays absent
  // and loading and saving leave the "Materials" element alone.
  explicit TEstimateDataHelper(bool AHasMaterials);

  bool HasMaterials() const { return FMaterials != nullptr; }
  int MaterialCount() const { return FMaterials ? static_cast<int>(FMaterials->size()) : 0; }
  TEstimateDataMaterial* Material(int Index) const { return (*FMaterials)[Index].get(); }
  // Ignored (the item is freed) when the object has no material list.
  void AddMaterial(std::unique_ptr<TEstimateDataMaterial> Item);
  void ClearMaterials();
  TEstimateDataMaterial* FindMaterial(const std::string& Article, const std::string& Name) const;

  // A text that is not XML reads as an empty document.
  void LoadFromString(const std::string& ASrcData);
  std::string SaveToString(const std::string& ASrcData) const;

  const std::string& OrderName() const { return FOrderName; }
  void SetOrderName(const std::string& Value) { FOrderName = Value; }
  const std::string& CreatorName() const { return FCreatorName; }
  void SetCreatorName(const std::string& Value) { FCreatorName = Value; }
  int OrderCount() const { return FOrderCount; }
  void SetOrderCount(int Value) { FOrderCount = Value; }

private:
  std::unique_ptr<std::vector<std::unique_ptr<TEstimateDataMaterial>>> FMaterials;
  std::string FOrderName;
  std::string FCreatorName;
  int FOrderCount = 1;
};
