// The furniture item option: the host's value object, copied through its XBS form,
// chosen, cleared and stored.
#include "view3d/ScriptFurnitureOption.h"

#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A host value: a name and a file, as a furniture reference stores them.
class TProbeFurnitureValue : public TCommandFurnitureValue {
public:
  std::string Name, File;
  // Picks plays the user's answer in Choose, and Chosen counts how often the option asked.
  bool Picks = false;
  int Chosen = 0;

  void SaveToXBS(TXBSNode* Node) const override
  {
    Node->WriteString("Name", Name);
    Node->WriteString("File", File);
  }
  void LoadFromXBS(TXBSNode* Node) override
  {
    Name = Node->ReadString("Name");
    File = Node->ReadString("File");
  }
  std::string GetName() const override { return Name; }
  void SetName(const std::string& Value) override { Name = Value; }
  std::string GetFileName() const override { return File; }
  void SetFileName(const std::string& Value) override { File = Value; }
  // The result tells the option whether something was picked; on false the name and file stay as
  // they were.
  bool Choose() override
  {
    ++Chosen;
    if (Picks)
      Name = "Picked";
    return Picks;
  }
  void SaveTo(pugi::xml_node Node) const override
  {
    Node.append_attribute("Name").set_value(Name.c_str());
    Node.append_attribute("File").set_value(File.c_str());
  }
  void LoadFrom(const pugi::xml_node& Node) override
  {
    Name = Node.attribute("Name").value();
    File = Node.attribute("File").value();
  }
  void Clear() override
  {
    Name.clear();
    File.clear();
  }
  void* Impl() override { return this; }
  TFurnitureInfo* GetInfo() override { return nullptr; }
  void LoadFromFurnInfo(const TFurnitureInfo*) override {}
  // Copies through the setters of the base class, so the target need not be a probe.
  void SaveToCopy(TCommandFurnitureValue* CopyFurn) override
  {
    CopyFurn->SetName(Name);
    CopyFurn->SetFileName(File);
  }
};

// Overriding this factory is what gives an option a value; with plain TScriptOptions, as in the
// first test, Value() is null.
class THostOptions : public TScriptOptions {
public:
  std::unique_ptr<TCommandFurnitureValue> NewFurnitureValue() override
  {
    return std::make_unique<TProbeFurnitureValue>();
  }
};

// Valid only for options made under THostOptions: the cast is unchecked, and a null value must not
// be dereferenced.
TProbeFurnitureValue& ValueOf(TScriptFurnitureOption* Option)
{
  return *static_cast<TProbeFurnitureValue*>(Option->Value());
}

} // namespace

TEST(ScriptFurnitureOption, WithoutAHostThereIsNoValue)
{
  TScriptOptions Root;
  TScriptFurnitureOption* F = Root.NewFurniture("Item");
  EXPECT_EQ(F->Value(), nullptr);
  EXPECT_EQ(F->ValueToString(), "");
  EXPECT_FALSE(F->CanClearValue());
  // With no value to open or empty, both calls must simply do nothing.
  F->Click();
  F->ClearValue();
  TXBSDoc Doc;
  Root.SaveToXBS(&Doc);
  // The item itself is still stored, but without a Value node.
  EXPECT_EQ(Doc.FindNode("Items")->GetNode(0)->FindNode("Value"), nullptr);
}

TEST(ScriptFurnitureOption, ValueIsCopiedIntoTheOptionsOwn)
{
  THostOptions Root;
  TScriptFurnitureOption* F = Root.NewFurniture("Item");
  ASSERT_NE(F->Value(), nullptr);
  int Changes = 0;
  Root.OnValueChange = [&](TScriptOptions*) { ++Changes; };
  TProbeFurnitureValue Other;
  Other.Name = "Hinge";
  Other.File = "hinge.frn";
  F->SetValue(&Other);
  // The option keeps its own object and takes over only the content. Other is a local destroyed
  // before Root, so a kept pointer would dangle.
  EXPECT_NE(F->Value(), &Other);
  EXPECT_EQ(ValueOf(F).Name, "Hinge");
  EXPECT_EQ(ValueOf(F).File, "hinge.frn");
  EXPECT_EQ(F->ValueToString(), "Hinge");
  EXPECT_EQ(Changes, 1);
  F->SetValue(F->Value());
  EXPECT_EQ(Changes, 1) << "its own value is not copied onto itself";
}

TEST(ScriptFurnitureOption, ChooseAndClear)
{
  THostOptions Root;
  TScriptFurnitureOption* F = Root.NewFurniture("Item");
  int Changes = 0;
  Root.OnValueChange = [&](TScriptOptions*) { ++Changes; };
  EXPECT_FALSE(F->CanClearValue()) << "empty";
  F->Click();
  EXPECT_EQ(ValueOf(F).Chosen, 1);
  // The click did reach Choose, but it returned false, so no change is reported.
  EXPECT_EQ(Changes, 0) << "nothing picked";
  // From here a click sets the name to Picked and returns true: Changes goes from 0 to 1, and the
  // clearing below makes it 2.
  ValueOf(F).Picks = true;
  F->Click();
  EXPECT_EQ(Changes, 1);
  EXPECT_TRUE(F->CanClearValue());
  F->ClearValue();
  EXPECT_EQ(F->ValueToString(), "");
  EXPECT_EQ(Changes, 2);
}

TEST(ScriptFurnitureOption, StoredForms)
{
  THostOptions A;
  TScriptFurnitureOption* F = A.NewFurniture("Item");
  ValueOf(F).Name = "Leg";
  ValueOf(F).File = "leg.frn";
  pugi::xml_document Xml;
  A.SaveTo(Xml.append_child("Options"));
  TXBSDoc Xbs;
  A.SaveToXBS(&Xbs);
  // Pass 0 reads the XML form and pass 1 the XBS form. Each starts with fresh options, so nothing
  // loaded by the first pass can make the second succeed. The item is created before loading, so G
  // can be checked afterwards.
  for (int Form = 0; Form < 2; ++Form) {
    THostOptions B;
    TScriptFurnitureOption* G = B.NewFurniture("Item");
    if (Form == 0)
      B.LoadFrom(Xml.document_element());
    else
      B.LoadFromXBS(&Xbs);
    EXPECT_EQ(ValueOf(G).Name, "Leg") << Form;
    EXPECT_EQ(ValueOf(G).File, "leg.frn") << Form;
  }
  // pugixml returns an empty node for a missing child, and further lookups on it stay empty, so
  // one check covers the whole path.
  EXPECT_TRUE(Xml.document_element().child("Items").child("Item").child("Value"));
}
