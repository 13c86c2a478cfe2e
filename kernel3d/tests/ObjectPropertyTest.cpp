// Properties of several objects: the merged value, writing, nested properties, the
// position number with its pattern, and the registry of property classes.
#include "kernel3d/ObjectProperty.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"
#include "persistence/XBSDoc.h"
#include "services/Format.h"
#include "services/NumberText.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The value each object holds in its parameter section "Probe".
class TProbeValueProperty : public TObjectProperty {
public:
  // Holds no data of its own: reads and writes take the object and the extra data as arguments, so
  // the one static ClassInfo can serve every probe instance.
  class TClassInfo : public TObjectPropertyClassInfo {
  public:
    TClassInfo() : TObjectPropertyClassInfo("TProbeValueProperty") {}
    std::unique_ptr<TObjectProperty> Create() const override { return std::make_unique<TProbeValueProperty>(); }
    std::string GetName() const override { return "Probe"; }
    // Only lists are supported, so a test object for this property has to be a T3DObjectList, as
    // Probes creates them.
    bool Support(TObject3D* Obj) const override { return Obj->IsList(); }
    TVariant GetValue2(TObject3D* Obj, const TVariant& PropData) const override
    {
      // The extra data becomes part of the section name, so data "b" reads section "Probeb".
      // Passing false avoids creating a section during a read; a missing one gives an empty
      // variant, which the merge treats differently from a stored Null.
      TXBSNode* n = Obj->ParamSectionNode("Probe" + PropData.AsString(), false);
      return n ? n->Value() : TVariant();
    }
    void SetValue2(TObject3D* Obj, const TVariant& PropData, const TVariant& Value) const override
    {
      // Throws before the section is touched, so a refused write leaves the object's old value in
      // place. The type is tested first, so TextValue is asked only of a text.
      if (Value.IsText() && Value.TextValue() == "fail") {
        throw E3DError("refused");
      }
      Obj->ParamSectionNode("Probe" + PropData.AsString(), true)->SetValue(Value);
    }
    // This is what makes the property writable; TReadingProperty leaves it out and reports
    // ReadOnly.
    bool WritesValues() const override { return true; }
  };
  // The address of this object identifies the class: ClassType returns it and the registry test
  // compares lookups against it.
  static const TClassInfo ClassInfo;
  TObjectPropertyClass ClassType() const override { return &ClassInfo; }

  // Two nested probes with the extra data "a" and "b" when asked for.
  bool WithNested = false;
  // WithNested is read at the moment the nested properties are built, so a test must set it before
  // that happens.
  void BuildNestedProps() override
  {
    if (!WithNested) {
      TObjectProperty::BuildNestedProps();
      return;
    }
    for (const char* data : {"a", "b"}) {
      // Both nested probes share this class and differ only in their data, which leads them to
      // sections "Probea" and "Probeb". Their own WithNested starts as false, so nesting stops
      // after one level.
      CreateNested(&ClassInfo, this)->SetPropData(TVariant(data));
    }
  }
};
const TProbeValueProperty::TClassInfo TProbeValueProperty::ClassInfo;

// A property class that only reads.
class TReadingProperty : public TObjectProperty {
public:
  // Overrides neither GetName nor WritesValues, so the tests see the inherited behaviour: an empty
  // name and a read-only property.
  class TClassInfo : public TObjectPropertyClassInfo {
  public:
    TClassInfo() : TObjectPropertyClassInfo("TReadingProperty") {}
    std::unique_ptr<TObjectProperty> Create() const override { return std::make_unique<TReadingProperty>(); }
  };
  static const TClassInfo ClassInfo;
  TObjectPropertyClass ClassType() const override { return &ClassInfo; }
};
const TReadingProperty::TClassInfo TReadingProperty::ClassInfo;

// Creates one list per entry, in the same order. The model owns them, so the returned pointers
// must not outlive the designer. An entry of nullopt gets no section and reads back as empty,
// while a Null variant gets a section that holds Null.
std::vector<TObject3D*> Probes(TDesigner3D& DS, const std::vector<std::optional<TVariant>>& Values)
{
  std::vector<TObject3D*> r;
  for (const auto& v : Values) {
    T3DObjectList* o = TObject3D::CreateOwned<T3DObjectList>(DS.Model());
    if (v) {
      o->ParamSectionNode("Probe", true)->SetValue(*v);
    }
    r.push_back(o);
  }
  return r;
}

// Expected distinguishes two kinds of "nothing": Null is the result for no objects at all, an
// empty variant the result when the values disagree or all are Null.
struct TMergeCase {
  const char* Name;
  std::vector<std::optional<TVariant>> Values; // nullopt: the object has no value (empty)
  TVariant Expected;
  // GoogleTest finds this overload by argument lookup and prints the case name in place of the raw
  // bytes of the struct.
  friend void PrintTo(const TMergeCase& c, std::ostream* os) { *os << c.Name; }
};

class MergedValue : public testing::TestWithParam<TMergeCase> {};

TEST_P(MergedValue, OfSeveralObjects)
{
  const TMergeCase& c = GetParam();
  TDesigner3D ds;
  TProbeValueProperty prop;
  // The designer is declared before the property, so the property is destroyed first, while the
  // objects it refers to still exist.
  prop.AddList(Probes(ds, c.Values));
  const TVariant v = prop.Value();
  // The type is compared separately, so an integer 10 returned for an expected float 10.0 fails
  // however the variant's == treats mixed types.
  EXPECT_EQ(v.VarType(), c.Expected.VarType());
  EXPECT_TRUE(v == c.Expected) << v.AsString();
}

// The first real value fixes the type and is itself the result: 10.0 with 10.0005 stays 10.0,
// while 10.0 with 10.0011 is too far apart and gives empty. Order matters: a float first accepts
// the integer 10, an integer first refuses 10.0005. Null is skipped at any place, but an empty
// value only before the first real one; after "A" it counts as a difference.
INSTANTIATE_TEST_SUITE_P(
    Table, MergedValue,
    testing::Values(TMergeCase{"NoObjects", {}, TVariant::Null()},
                    TMergeCase{"NullSkippedAndFloatsClose", {TVariant(10.0), TVariant::Null(), TVariant(10.0005)},
                               TVariant(10.0)},
                    TMergeCase{"FloatsApart", {TVariant(10.0), TVariant(10.0011)}, TVariant()},
                    TMergeCase{"FloatFirstTakesIntegers", {TVariant(10.0), TVariant(int32_t{10})}, TVariant(10.0)},
                    TMergeCase{"FloatFirstRefusesText", {TVariant(10.0), TVariant("10")}, TVariant()},
                    TMergeCase{"IntegerFirstRefusesFloat", {TVariant(int32_t{10}), TVariant(10.0005)}, TVariant()},
                    TMergeCase{"LaterEmptyDiffers", {TVariant("A"), std::nullopt}, TVariant()},
                    TMergeCase{"LeadingEmptySkipped", {std::nullopt, TVariant("A"), TVariant("A")}, TVariant("A")},
                    TMergeCase{"AllNull", {TVariant::Null(), TVariant::Null()}, TVariant()},
                    TMergeCase{"TextsDiffer", {TVariant("A"), TVariant("B")}, TVariant()},
                    TMergeCase{"BooleansAgree", {TVariant(true), TVariant::Null(), TVariant(true)}, TVariant(true)},
                    TMergeCase{"IntegerAndBooleanDiffer", {TVariant(int32_t{1}), TVariant(true)}, TVariant()},
                    TMergeCase{"One", {TVariant(int32_t{5})}, TVariant(int32_t{5})}),
    [](const testing::TestParamInfo<TMergeCase>& i) { return std::string(i.param.Name); });

TEST(ObjectProperty, WritingFiresEventsOnlyForARealChange)
{
  TDesigner3D ds;
  TProbeValueProperty prop;
  prop.AddList(Probes(ds, {TVariant("x"), TVariant("x")}));
  int changing = 0, changed = 0;
  prop.SetOnChanging([&](TObjectProperty* P) {
    EXPECT_EQ(P, &prop);
    ++changing;
  });
  prop.SetOnChanged([&](TObjectProperty*) { ++changed; });
  prop.SetValue(TVariant("x"));
  // The merged value is already "x", so this write is no change and neither event fires.
  EXPECT_EQ(changing + changed, 0);
  prop.SetValue(TVariant("y"));
  // Two objects were written, yet each event fires once: events count calls to SetValue, not
  // objects.
  EXPECT_EQ(changing, 1);
  EXPECT_EQ(changed, 1);
  EXPECT_TRUE(prop.Value() == TVariant("y"));
  // A failing set still ends with OnChanged.
  EXPECT_THROW(prop.SetValue(TVariant("fail")), E3DError);
  EXPECT_EQ(changing, 2);
  EXPECT_EQ(changed, 2);
  // The probe threw before storing anything, so the objects still hold the text "y" and the type
  // remains text.
  EXPECT_EQ(prop.ValueType(), varUString);
}

TEST(ObjectProperty, ReadOnlyWithoutASetterAndNestedPropertiesCompare)
{
  TDesigner3D ds;
  TReadingProperty reading;
  EXPECT_TRUE(reading.ReadOnly());
  EXPECT_EQ(reading.ValueType(), 0);
  EXPECT_FALSE(reading.ContainsProps());
  EXPECT_EQ(reading.GetName(), "");
  TProbeValueProperty writing;
  EXPECT_FALSE(writing.ReadOnly());

  std::vector<TObject3D*> objs = Probes(ds, {TVariant("x")});
  TProbeValueProperty p1, p2, p3;
  // Set before AddList, so that the nested properties are built with the flag already on.
  p1.WithNested = p2.WithNested = true;
  int changed = 0;
  p1.SetOnChanged([&](TObjectProperty*) { ++changed; });
  p1.AddList(objs);
  // Stops the test here on a mismatch, since the next steps dereference the property at index 1.
  ASSERT_EQ(p1.PropCount(), 2);
  EXPECT_TRUE(p1.ContainsProps());
  TObjectProperty* nested = p1.GetProperties(1);
  EXPECT_EQ(nested->Count(), 1);
  EXPECT_TRUE(nested->PropData() == TVariant("b"));
  nested->SetValue(TVariant("in b"));
  // The handler was set on p1 only, so this shows that a write through a nested property is
  // reported by its parent.
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(objs[0]->ParamSectionNode("Probeb", false)->GetAsString(), "in b");

  // p1 holds an object and p2 holds none, yet they are equal: the comparison looks at the class,
  // the extra data and the nested properties, not at the objects.
  EXPECT_TRUE(TObjectProperty::EqualProp(&p1, &p2));
  EXPECT_FALSE(TObjectProperty::EqualProp(&p1, &p3)); // p3 has no nested properties
  EXPECT_FALSE(TObjectProperty::EqualProp(&p3, &reading));
  TProbeValueProperty p4;
  EXPECT_TRUE(TObjectProperty::EqualProp(&p3, &p4));
  p4.SetPropData(TVariant(int32_t{1}));
  EXPECT_FALSE(TObjectProperty::EqualProp(&p3, &p4));
}

struct TPatternCase {
  const char* Pattern;
  const char* Old;
  const char* Expected; // null: a format error
};

class ArtPosPattern : public testing::TestWithParam<TPatternCase> {};

TEST_P(ArtPosPattern, FillsLikeTheStandardFormatWithOneText)
{
  const TPatternCase& c = GetParam();
  // Errors are kept as text, so both functions can be compared on the message as well as on the
  // result. After a throw the result string stays empty.
  std::string ours, theirs, ourError, theirError;
  try {
    ours = FormatWithOneText(c.Pattern, c.Old);
  } catch (const EConvertError& e) {
    ourError = e.what();
  }
  try {
    theirs = Format(c.Pattern, {TFormatArg(std::string(c.Old))});
  } catch (const EConvertError& e) {
    theirError = e.what();
  }
  EXPECT_EQ(ourError, theirError);
  EXPECT_EQ(ours, theirs);
  // Checking one side is enough here, because the two comparisons above already require both
  // functions to agree.
  if (c.Expected) {
    EXPECT_EQ(ours, c.Expected);
    EXPECT_EQ(ourError, "");
  } else {
    EXPECT_NE(ourError, "");
  }
}

// Width pads and precision cuts: "%5s|" with "12" gives three spaces before "12|", and "%-6.3s|"
// keeps three letters, then adds three spaces. The Cyrillic case shows that letters are counted,
// not UTF-8 bytes. An explicit index may reuse the single argument, as in "%0:s/%0:s", but "%s%s"
// asks for a second one and fails.
INSTANTIATE_TEST_SUITE_P(Table, ArtPosPattern,
                         testing::Values(TPatternCase{"%s-1", "12", "12-1"}, TPatternCase{"7", "12", "7"},
                                         TPatternCase{"%%%s%%", "12", "%12%"}, TPatternCase{"%5s|", "12", "   12|"},
                                         TPatternCase{"%-5s|", "12", "12   |"}, TPatternCase{"%.1s", "12", "1"},
                                         TPatternCase{"%-6.3s|", "Позиция", "Поз   |"},
                                         TPatternCase{"%0:s/%0:s", "12", "12/12"}, TPatternCase{"%S", "ab", "ab"},
                                         TPatternCase{"%.s|", "12", "|"}, TPatternCase{"%s%s", "12", nullptr},
                                         TPatternCase{"%d", "12", nullptr}, TPatternCase{"%x", "12", nullptr},
                                         TPatternCase{"%1:s", "12", nullptr}, TPatternCase{"%*s", "12", nullptr},
                                         TPatternCase{"%.*s", "12", nullptr}, TPatternCase{"%5", "12", nullptr},
                                         TPatternCase{"%", "12", nullptr}, TPatternCase{"%n", "12", nullptr},
                                         TPatternCase{"%0:s%1:s", "12", nullptr},
                                         TPatternCase{"%99999999s", "12", nullptr}));

TEST(ObjectProperty, PositionNumberTakesThePatternAndKeepsItOnAnError)
{
  TDesigner3D ds;
  TObject3D* a = TObject3D::CreateOwned<TObject3D>(ds.Model());
  TObject3D* b = TObject3D::CreateOwned<TObject3D>(ds.Model());
  a->SetArtPos("12");
  b->SetArtPos("12");
  TObj3DArtPosProperty prop;
  prop.Add(a);
  prop.Add(b);
  EXPECT_EQ(prop.GetName(), "Позиция");
  EXPECT_TRUE(prop.Value() == TVariant("12"));
  // The text is a pattern filled with each object's old number, so "12" becomes "12-1".
  prop.SetValue(TVariant("%s-1"));
  EXPECT_EQ(a->ArtPos(), "12-1");
  EXPECT_EQ(b->ArtPos(), "12-1");
  int changed = 0;
  prop.SetOnChanged([&](TObjectProperty*) { ++changed; });
  // Caught by hand because the message text is checked too, which EXPECT_THROW can't do.
  try {
    prop.SetValue(TVariant("%d"));
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Format '%d' invalid or incompatible with argument");
  }
  EXPECT_EQ(a->ArtPos(), "12-1");
  // OnChanged also fires when the pattern is refused, although no number changed.
  EXPECT_EQ(changed, 1);
  EXPECT_THROW(prop.SetValue(TVariant("%s/%s")), EConvertError);
  EXPECT_EQ(b->ArtPos(), "12-1");
  prop.SetValue(TVariant::Null());
  EXPECT_EQ(a->ArtPos(), "");
  a->SetArtPos("3");
  // Called on the class info directly, without a property instance. An integer is not taken as
  // text: the old "3" is cleared and does not become "4".
  TObj3DArtPosProperty::ClassInfo.SetValue(a, TVariant(int32_t{4}));
  EXPECT_EQ(a->ArtPos(), "");
}

TEST(ObjectProperty, PositionNumberLeavesOutLayersLightsAndLimits)
{
  TDesigner3D ds;
  const TObjectPropertyClassInfo& cls = TObj3DArtPosProperty::ClassInfo;
  auto* plain = TObject3D::CreateOwned<TObject3D>(ds.Model());
  auto* list = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
  auto* layer = TObject3D::CreateOwned<TLayer3D>(ds.Model());
  // The light is held by this local smart pointer and not by the model, hence the get() when it is
  // passed on.
  auto light = TObject3D::Create<TLightSource>(&ds);
  auto* limits = TObject3D::CreateOwned<TObject3D>(ds.Model());
  // This object has the same class as the plain one, so the flag alone makes the property refuse
  // it.
  limits->SetFlag(o3fLimits, true);
  EXPECT_TRUE(cls.Support(plain));
  EXPECT_TRUE(cls.Support(list));
  EXPECT_FALSE(cls.Support(layer));
  EXPECT_FALSE(cls.Support(light.get()));
  EXPECT_FALSE(cls.Support(limits));
  // One unsupported object is enough to refuse the whole set, and an empty set is accepted.
  EXPECT_TRUE(cls.SupportObjects({plain, list}));
  EXPECT_FALSE(cls.SupportObjects({plain, layer}));
  EXPECT_TRUE(cls.SupportObjects({}));
}

TEST(PropertyRegistry, FindsByNameAndKeepsVisibility)
{
  TRegisteredPropertiesList reg;
  reg.RegisterProperty(&TProbeValueProperty::ClassInfo);
  reg.RegisterProperty(&TObj3DArtPosProperty::ClassInfo);
  EXPECT_EQ(reg.Count(), 2);
  // Lookup ignores case.
  EXPECT_EQ(reg.Find("tobj3dartposproperty"), &TObj3DArtPosProperty::ClassInfo);
  EXPECT_EQ(reg.Find("TProbeValueProperty"), &TProbeValueProperty::ClassInfo);
  EXPECT_EQ(reg.Find("TNothing"), nullptr);
  // The search list has its own order: the class registered second comes first here. The
  // visibility index follows the order of registration, so 1 means the position property.
  EXPECT_EQ(reg.GetSearchList().front().first, "TObj3DArtPosProperty");
  EXPECT_TRUE(reg.GetVisibleProperties(1));
  reg.SetVisibleProperties(1, false);

  TXBSDoc doc;
  TXBSNode* state = doc.NodeNew("State");
  // A leftover node that saving must remove; otherwise the count below would be 3 and the indexes
  // would be shifted.
  state->NodeNew("old");
  reg.SaveToXBSState(state);
  ASSERT_EQ(state->Count(), 2);
  EXPECT_EQ(state->GetNode(0)->GetName(), "TProbeValueProperty");
  EXPECT_TRUE(state->GetNode(0)->GetAsBool());
  EXPECT_FALSE(state->GetNode(1)->GetAsBool());

  // Both flags are turned to the opposite of what the registry holds, so loading has to change
  // each of them to pass.
  state->GetNode(0)->SetAsBool(false);
  state->GetNode(1)->SetAsBool(true);
  reg.LoadFromXBSState(state);
  EXPECT_FALSE(reg.GetVisibleProperties(0));
  EXPECT_TRUE(reg.GetVisibleProperties(1));
  // A state of another registry size is ignored.
  state->NodeNew("extra")->SetAsBool(false);
  // Three nodes against two registered classes: nothing is applied.
  reg.LoadFromXBSState(state);
  EXPECT_TRUE(reg.GetVisibleProperties(1));

  reg.RegisterProperty(&TReadingProperty::ClassInfo);
  // Registering after earlier lookups must still make the new class findable, so the search data
  // can't stay as it was at the first Find.
  EXPECT_EQ(reg.Find("TREADINGPROPERTY"), &TReadingProperty::ClassInfo);
  EXPECT_EQ(FindPropertyClass("TNeverRegisteredProperty"), nullptr);
}

} // namespace
