// The kinds of options of the command option tree: each adds a value, the setter that
// notifies the tree, the value's text and its keys in the XML and XBS forms.
#pragma once

#include "view3d/ActionParameters.h"

#include <QImage>

#include <memory>
#include <string>
#include <vector>

class QPainter;
class QRect;

class TScriptLabelOption : public TScriptOption {
public:
  using TScriptOption::TScriptOption;
  // Kept in the layout.
  bool WordWrap() { return Layout()->WordWrap(); }
  void SetWordWrap(bool Value) { Layout()->SetWordWrap(Value); }
};

// Read-only and disabled from the start.
class TScriptSeparatorOption : public TScriptOption {
public:
  explicit TScriptSeparatorOption(TScriptOption* AOwner);
};

// A group of options, optionally showing a picture (its file resolved by the root).
class TScriptOptionGroup : public TScriptOption {
public:
  using TScriptOption::TScriptOption;
  std::string ValueToString() const override { return FImage; }

  const std::string& Image() const { return FImage; }
  // A new name drops the loaded picture; structure change.
  void SetImage(const std::string& Value);
  int MaxHeight() const { return FMaxHeight; }
  void SetMaxHeight(int Value);
  bool Scrollable() const { return FScrollable; }
  void SetScrollable(bool Value) { FScrollable = Value; }
  // The picture's size; 0 without a picture. Loading is tried once per image name.
  int Width();
  int Height();
  // Stretches the picture into Rect; nothing without one.
  void Draw(QPainter& Canvas, const QRect& Rect);

private:
  void LoadPicture();

  std::string FImage;
  bool FImageLoaded = false;
  QImage FPicture;
  int FMaxHeight = 0;
  bool FScrollable = false;
};

class TScriptStrOption : public TScriptOption {
public:
  using TScriptOption::TScriptOption;
  void SaveTo(pugi::xml_node Node, bool WriteDefaults = true) const override;
  void LoadFrom(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) const override;
  void LoadFromXBS(const TXBSNode* Node) override;
  std::string ValueToString() const override { return FValue; }

  const std::string& Value() const { return FValue; }
  void SetValue(const std::string& V);
  // The panel's "more" button beside the text.
  TOptionCallback OnMoreButtonClick;

private:
  std::string FValue;
};

class TScriptBoolOption : public TScriptOption {
public:
  using TScriptOption::TScriptOption;
  void SaveTo(pugi::xml_node Node, bool WriteDefaults = true) const override;
  void LoadFrom(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) const override;
  void LoadFromXBS(const TXBSNode* Node) override;
  std::string ValueToString() const override;

  bool Value() const { return FValue; }
  void SetValue(bool V);

private:
  bool FValue = false;
};

class TScriptColorOption : public TScriptOption {
public:
  using TScriptOption::TScriptOption;
  void SaveTo(pugi::xml_node Node, bool WriteDefaults = true) const override;
  void LoadFrom(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) const override;
  void LoadFromXBS(const TXBSNode* Node) override;
  // Six hexadecimal digits.
  std::string ValueToString() const override;

  TColor Value() const { return FValue; }
  void SetValue(TColor V);

private:
  TColor FValue = 0;
};

class TScriptNumberOption : public TScriptOption {
public:
  using TScriptOption::TScriptOption;
  void SaveTo(pugi::xml_node Node, bool WriteDefaults = true) const override;
  void LoadFrom(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) const override;
  void LoadFromXBS(const TXBSNode* Node) override;
  std::string ValueToString() const override;

  double Value() const { return FValue; }
  // A whole-number option keeps the value truncated toward zero.
  void SetValue(double V);
  int MaxValue() const { return FMax; }
  void SetMaxValue(int V) { FMax = V; }
  int MinValue() const { return FMin; }
  void SetMinValue(int V) { FMin = V; }
  int ValueStep() const { return FFrequency; }
  void SetValueStep(int V) { FFrequency = V; }
  bool WholeNumber() const { return FWholeNumber; }
  void SetWholeNumber(bool V) { FWholeNumber = V; }

private:
  double FValue = 0;
  int FMax = 0;
  int FMin = 0;
  int FFrequency = 1;
  bool FWholeNumber = false;
};

class TScriptComboOption : public TScriptOption {
public:
  using TScriptOption::TScriptOption;
  void SaveTo(pugi::xml_node Node, bool WriteDefaults = true) const override;
  void LoadFrom(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) const override;
  void LoadFromXBS(const TXBSNode* Node) override;
  std::string ValueToString() const override { return FValue; }

  const std::vector<std::string>& ComboItems() const { return FComboItems; }
  // Copies the list.
  void SetComboItems(const std::vector<std::string>& Items) { FComboItems = Items; }
  int ItemIndex() const { return FItemIndex; }
  // Always stored and notified.
  void SetItemIndex(int Index);
  const std::string& Value() const { return FValue; }
  void SetValue(const std::string& V);
  // Both at once, one notification.
  void ApplyState(const std::string& V, int Index);
  // Appends an item; change notification.
  void AddItem(const std::string& Item);

private:
  std::vector<std::string> FComboItems;
  int FItemIndex = 0;
  std::string FValue;
};

// Options the panel shows as buttons.
class TCustomScriptButtonOption : public TScriptOption {
public:
  using TScriptOption::TScriptOption;
  virtual bool CanClearValue() { return false; }
  virtual void ClearValue() {}
  virtual void Click() = 0;
};

class TScriptSelectorOption : public TCustomScriptButtonOption {
public:
  using TCustomScriptButtonOption::TCustomScriptButtonOption;
  void SaveTo(pugi::xml_node Node, bool WriteDefaults = true) const override;
  void LoadFrom(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) const override;
  void LoadFromXBS(const TXBSNode* Node) override;
  std::string ValueToString() const override;
  bool CanClearValue() override { return FCanClear && !FValue.empty(); }
  // Empties the value (value notification), then OnClearValue.
  void ClearValue() override;
  void Click() override { OnClick.Call(this); }

  const std::string& Value() const { return FValue; }
  // Always stored and notified.
  void SetValue(const std::string& V);
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& V) { FCaption = V; }
  bool CanClear() const { return FCanClear; }
  void SetCanClear(bool V) { FCanClear = V; }

  TOptionCallback OnClick;
  TOptionCallback OnClearValue;

private:
  std::string FValue;
  std::string FCaption;
  bool FCanClear = true;
};

// Read-only from the start.
class TScriptButtonOption : public TCustomScriptButtonOption {
public:
  explicit TScriptButtonOption(TScriptOption* AOwner);
  std::string ValueToString() const override { return FCaption; }
  void Click() override { OnClick.Call(this); }

  const std::string& Caption() const { return FCaption; }
  // Change notification.
  void SetCaption(const std::string& V);

  TOptionCallback OnClick;

private:
  std::string FCaption;
};

// A sheet material; a new option takes the root's default material.
class TScriptMaterialOption : public TCustomScriptButtonOption {
public:
  explicit TScriptMaterialOption(TScriptOption* AOwner);
  void SaveTo(pugi::xml_node Node, bool WriteDefaults = true) const override;
  void LoadFrom(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) const override;
  void LoadFromXBS(const TXBSNode* Node) override;
  std::string ValueToString() const override;
  // The root's choice, when it makes one, becomes the material.
  void Click() override;

  const std::shared_ptr<IFurnMaterial>& Material() const { return FMt; }
  void SetMaterial(std::shared_ptr<IFurnMaterial> V);
  std::string MaterialName() const;
  // A new material of that name, 16 thick; no notification.
  void SetMaterialName(const std::string& V);
  double Thickness() const;
  // Changes the current material; no notification.
  void SetThickness(double V);
  double Width() const;
  void SetWidth(double V);
  // Makes the material the root's active material.
  void SetActive();

private:
  std::shared_ptr<IFurnMaterial> FMt;
};

// An edge band; a new option takes the root's default edge band.
class TScriptButtMaterialOption : public TCustomScriptButtonOption {
public:
  explicit TScriptButtMaterialOption(TScriptOption* AOwner);
  void SaveTo(pugi::xml_node Node, bool WriteDefaults = true) const override;
  void LoadFrom(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) const override;
  void LoadFromXBS(const TXBSNode* Node) override;
  std::string ValueToString() const override;
  void Click() override;
  bool CanClearValue() override { return FMt != nullptr; }
  // No material, value notification.
  void ClearValue() override;

  const std::shared_ptr<IButtMaterial>& Material() const { return FMt; }
  void SetMaterial(std::shared_ptr<IButtMaterial> V);
  double Thickness() const;
  double Width() const;
  // Whether the edge band should become the root's active one is not settled: nothing.
  void SetActive() {}

private:
  std::shared_ptr<IButtMaterial> FMt;
};
