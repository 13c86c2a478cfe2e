// The materials of the furniture model as the furniture-materials library serves them:
// its interfaces, and in-memory sheet and edge-band material records and a list of
// edge bands, which the program creates, stores and copies without the library.
#pragma once

#include "platform/Guid.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TXBSNode;

class IMakerInterface {
public:
  virtual ~IMakerInterface() = default;
};

class ICustomMaterial : public IMakerInterface {
public:
  virtual std::string Name() const = 0;
};

// A sheet material.
class IFurnMaterial : public ICustomMaterial {
public:
  static constexpr TGUID IID{0xDE904E0E, 0xBF34, 0x42AC, {0xB2, 0x3D, 0xEE, 0x01, 0xFB, 0x8A, 0x2A, 0x01}};
  virtual double Thickness() const = 0;
  virtual void SetThickness(double Value) = 0;
  virtual double Width() const = 0;
  virtual void SetWidth(double Value) = 0;
};

// Whether the panel is cut back by the band; stored as its integer value.
enum TButtClipMode : uint8_t { bcmNone, bcmClip, bcmNotClip };

class IButtMaterial;
using IButtMaterialPtr = std::shared_ptr<IButtMaterial>;

// An edge-band material.
class IButtMaterial : public ICustomMaterial {
public:
  static constexpr TGUID IID{0xFA6B36E7, 0x7173, 0x498B, {0xB2, 0x93, 0xE0, 0x2E, 0xC9, 0x62, 0x50, 0x19}};
  virtual double Thickness() const = 0;
  virtual void SetThickness(double Value) = 0;
  virtual double Width() const = 0;
  virtual void SetWidth(double Value) = 0;
  virtual bool IsTape() const = 0;
  virtual void SetIsTape(bool Value) = 0;
  virtual std::string Sign() const = 0;
  virtual void SetSign(const std::string& Value) = 0;
  virtual double Overhung() const = 0;
  virtual void SetOverhung(double Value) = 0;
  virtual TButtClipMode ClipPanel() const = 0;
  virtual void SetClipPanel(TButtClipMode Value) = 0;
  virtual double Allowance() const = 0;
  virtual void SetAllowance(double Value) = 0;
  virtual bool SingleCut() const = 0;
  virtual void SetSingleCut(bool Value) = 0;
  virtual std::string Edging() const = 0;
  virtual void SetEdging(const std::string& Value) = 0;
  virtual std::string CutName() const = 0;
  virtual void SetCutName(const std::string& Value) = 0;
  virtual void SaveToXml(pugi::xml_node Node) const = 0;
  virtual void LoadFromXml(const pugi::xml_node& Node) = 0;
  virtual void SaveToXBS(TXBSNode* Node) const = 0;
  virtual void LoadFromXBS(const TXBSNode* Node) = 0;
  virtual void Assign(const IButtMaterial& Src) = 0;
};

// Five flags for the library's chooser of an edge band; the last three are set.
struct TButtChooseOptions {
  bool Flags[5] = {true, true, true, true, true};
  TButtChooseOptions() = default;
  TButtChooseOptions(bool First, bool Second) : Flags{First, Second, true, true, true} {}
};

class ICustomMaterialBase : public IMakerInterface {
public:
  virtual int MtCount() const = 0;
};

// A list of edge-band materials.
class IButtMaterialBase : public ICustomMaterialBase {
public:
  static constexpr TGUID IID{0x3A639329, 0xD1C1, 0x4D9A, {0xA6, 0xEA, 0x50, 0x3F, 0x78, 0x8A, 0xD3, 0xCB}};
  virtual IButtMaterialPtr GetButtMaterial(int Index) const = 0;
  virtual IButtMaterialPtr FindButtMaterial(const std::string& Name) const = 0;
  virtual IButtMaterialPtr DefaultButtMaterial() = 0;
  virtual IButtMaterialPtr ChooseButtMaterial(const TButtChooseOptions& Options) = 0;
  virtual IButtMaterialPtr LastButtMaterial() = 0;
};

// A list of sheet materials; its further operations belong to the library alone.
class IFurnMaterialBase : public ICustomMaterialBase {
public:
  static constexpr TGUID IID{0x2E0E60B5, 0x50B1, 0x49F4, {0xA2, 0xC0, 0xDD, 0xEC, 0x23, 0xF4, 0x1B, 0x4A}};
  // The material a new material option starts with; nullptr when the base has none.
  virtual std::shared_ptr<IFurnMaterial> DefaultFurnMaterial() { return nullptr; }
  // The user's choice among the base's materials, none selected at the start; nullptr
  // when cancelled.
  virtual std::shared_ptr<IFurnMaterial> ChooseFurnMaterial() { return nullptr; }
};

// Copies all properties except the name from Src into Dest, using only the interfaces.
void CopyButtMaterial(const IButtMaterial& Src, IButtMaterial& Dest);

class TTempFurnMaterial : public IFurnMaterial {
public:
  TTempFurnMaterial(const std::string& AName, double AThickness, double AWidth)
      : FName(AName), FThickness(AThickness), FWidth(AWidth) {}
  std::string Name() const override { return FName; }
  double Thickness() const override { return FThickness; }
  void SetThickness(double Value) override { FThickness = Value; }
  double Width() const override { return FWidth; }
  void SetWidth(double Value) override { FWidth = Value; }

private:
  std::string FName;
  double FThickness = 0;
  double FWidth = 0;
};

class TTempButtMaterial : public IButtMaterial {
public:
  explicit TTempButtMaterial(const std::string& AName) : FName(AName) {}

  std::string Name() const override { return FName; }
  double Thickness() const override { return FThickness; }
  void SetThickness(double Value) override { FThickness = Value; }
  // -1 in a stored record: not set.
  double Width() const override { return FWidth; }
  void SetWidth(double Value) override { FWidth = Value; }
  bool IsTape() const override { return FIsTape; }
  void SetIsTape(bool Value) override { FIsTape = Value; }
  std::string Sign() const override { return FSign; }
  void SetSign(const std::string& Value) override { FSign = Value; }
  double Overhung() const override { return FOverhung; }
  void SetOverhung(double Value) override { FOverhung = Value; }
  TButtClipMode ClipPanel() const override { return FClipPanel; }
  void SetClipPanel(TButtClipMode Value) override { FClipPanel = Value; }
  double Allowance() const override { return FAllowance; }
  void SetAllowance(double Value) override { FAllowance = Value; }
  bool SingleCut() const override { return FSingleCut; }
  void SetSingleCut(bool Value) override { FSingleCut = Value; }
  std::string Edging() const override { return FEdging; }
  void SetEdging(const std::string& Value) override { FEdging = Value; }
  std::string CutName() const override { return FCutName; }
  void SetCutName(const std::string& Value) override { FCutName = Value; }

  void SaveToXml(pugi::xml_node Node) const override;
  void LoadFromXml(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) const override;
  void LoadFromXBS(const TXBSNode* Node) override;
  // The name and every property.
  void Assign(const IButtMaterial& Src) override;

private:
  std::string FName;
  double FThickness = 0;
  double FWidth = 0;
  bool FIsTape = false;
  std::string FSign;
  double FOverhung = 0;
  TButtClipMode FClipPanel = bcmNone;
  double FAllowance = 0;
  bool FSingleCut = false;
  std::string FEdging;
  std::string FCutName;
};

// An in-memory list of edge bands; it has no chooser.
class TTempButtMaterials : public IButtMaterialBase {
public:
  int MtCount() const override { return static_cast<int>(FList.size()); }
  // nullptr outside the list.
  IButtMaterialPtr GetButtMaterial(int Index) const override;
  // The last material of exactly that name; nullptr when none.
  IButtMaterialPtr FindButtMaterial(const std::string& Name) const override;
  IButtMaterialPtr DefaultButtMaterial() override { return nullptr; }
  IButtMaterialPtr ChooseButtMaterial(const TButtChooseOptions&) override { return nullptr; }
  IButtMaterialPtr LastButtMaterial() override { return nullptr; }

  // Reuses the first material of the same name whose thickness is within 1e-4 (any
  // thickness when Thickness <= 0) unless duplicates are allowed; else appends one.
  IButtMaterialPtr Add(const std::string& Name, double Thickness);
  // By name, ignoring ASCII case; equal names may change their order.
  void Sort();

  bool AllowDuplicates() const { return FAllowDuplicates; }
  void SetAllowDuplicates(bool Value) { FAllowDuplicates = Value; }

private:
  std::vector<IButtMaterialPtr> FList;
  bool FAllowDuplicates = false;
};
