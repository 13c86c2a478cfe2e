// Objects stored by their property tables: every property kind saved, loaded and
// compared; the order of the children; defaults; nested objects; copies.
#include "persistence/XBSObject.h"

#include "XbsTestBytes.h"
#include "persistence/TextCodecs.h"

#include <gtest/gtest.h>

namespace {

enum TTestKind { tkFirst, tkSecond, tkThird };
// The identifiers stand in the order of their values, because lookups run both ways by position:
// index 1 must give tkSecond, and tkThird is saved as the text "tkThird".
KD_ENUM_INFO(TTestKind, tkFirst, tkSecond, tkThird);

enum TTestOption : uint8_t { toA, toB, toC };
KD_ENUM_INFO(TTestOption, toA, toB, toC);

// The constructor leaves Width at 0 while SetDefaults makes it 350, so a test can tell from Width
// alone whether the defaults were applied.
class TTestPart : public TXBSObject {
  KD_PERSISTENT(TTestPart, TXBSObject);

public:
  double Width = 0;
  std::string Label;
  // Left out of the property table on purpose of counting: it is neither saved nor loaded, so it
  // tells how often SetDefaults ran on this very object.
  int DefaultsCalls = 0;

  void SetDefaults() override
  {
    Width = 350;
    ++DefaultsCalls;
  }
  static void DescribeProperties(TPropertyTableBuilder<TTestPart>& t)
  {
    t.Float("Width", &TTestPart::Width);
    t.String("Label", &TTestPart::Label);
  }
};

// Not a TXBSObject: stored by its table alone.
class TPlainPart : public TPersistentObject {
  KD_PERSISTENT(TPlainPart, TPersistentObject);

public:
  int Code = 0;
  static void DescribeProperties(TPropertyTableBuilder<TPlainPart>& t) { t.Integer("Code", &TPlainPart::Code); }
};

// Supplies the two inherited properties, which must come after the derived class's own ones in the
// table and in saved documents.
class TTestBase : public TXBSObject {
  KD_PERSISTENT(TTestBase, TXBSObject);

public:
  std::string Name;
  int32_t Count = 0;
  static void DescribeProperties(TPropertyTableBuilder<TTestBase>& t)
  {
    t.String("Name", &TTestBase::Name);
    t.Integer("Count", &TTestBase::Count);
  }
};

// Has at least one property for each kind and storage rule the tests check. The initial values
// matter: several tests save or load a freshly constructed record and rely on them.
class TTestRecord : public TTestBase {
  KD_PERSISTENT(TTestRecord, TTestBase);

public:
  // Owned must exist from the start, since FillEveryKind and the loading tests dereference it
  // without a check.
  TTestRecord() : Owned(std::make_unique<TTestPart>()) {}

  int8_t Small = 0;
  uint32_t Color = 0;
  int64_t Big = 0;
  bool Flag = false;
  TTestKind Kind = tkFirst;
  // The set is held as a plain bit mask; its element type appears only in the table, where the
  // enum's info is passed along with the field.
  uint32_t Options = 0;
  float Ratio = 0;
  TDateTime When = 0;
  std::string Text;
  TTestPart Part;
  std::unique_ptr<TTestPart> Owned;
  TPlainPart Plain;
  std::vector<std::string> Lines;
  std::vector<std::unique_ptr<TTestPart>> Items;
  // Equals the default declared in the table, so a fresh record leaves this child out when saved.
  int32_t Rarely = 1;
  std::string Hidden;
  bool HasExtra = false;
  double Extra = 0;
  int32_t PublicCount = 0;
  TTestPart PublicPart;

  double GetThickness() const { return FThickness; }
  void SetThickness(double V) { FThickness = V; }
  int ReadOnlyNumber() const { return FReadOnlyNumber; }
  TTestPart* ReadOnlyPart() const { return FReadOnlyPart.get(); }
  bool StoreExtra() const { return HasExtra; }

  // Resets only Rarely and the thickness beyond what the parent does. Other simple fields keep
  // their values, which is why a Small of 3 survives loading a document without that child.
  void SetDefaults() override
  {
    inherited::SetDefaults();
    Rarely = 1;
    FThickness = 16;
  }

  // The order of these calls is the order of the saved children, so moving a line changes the
  // stored bytes and breaks the expected name list. Inherited properties are not repeated here;
  // they come from the parent's table.
  static void DescribeProperties(TPropertyTableBuilder<TTestRecord>& t)
  {
    t.Integer("Small", &TTestRecord::Small);
    t.Integer("Color", &TTestRecord::Color);
    t.Int64("Big", &TTestRecord::Big);
    t.Boolean("Flag", &TTestRecord::Flag);
    t.Enum("Kind", &TTestRecord::Kind);
    t.Set("Options", EnumTypeInfo(TTestOption{}), &TTestRecord::Options);
    // Goes through the accessors instead of a field. Default by itself does not suppress saving: a
    // thickness of 16 is still written.
    t.Float("Thickness", &TTestRecord::GetThickness, &TTestRecord::SetThickness).Default(16.0);
    t.Float("Ratio", &TTestRecord::Ratio);
    t.DateTime("When", &TTestRecord::When);
    t.String("Text", &TTestRecord::Text);
    t.Object("Part", &TTestRecord::Part);
    t.Object("Owned", &TTestRecord::Owned);
    t.Object("Plain", &TTestRecord::Plain);
    t.StringList("Lines", &TTestRecord::Lines);
    // The last argument names the child made for each item on saving. Loading accepts items under
    // other names too.
    t.ObjectList("Items", &TTestRecord::Items, "Part");
    // With a getter and no setter a number is not writable, so it is left out of both saving and
    // loading.
    t.Integer("ReadOnlyNumber", &TTestRecord::ReadOnlyNumber);
    // Also a getter alone, yet it counts as writable: the returned pointer lets the existing
    // object be filled in place, without replacing it.
    t.Object("ReadOnlyPart", &TTestRecord::ReadOnlyPart);
    // Both calls are needed to omit the value: Default gives the 1 to compare with,
    // StoredWhenNotDefault asks for the comparison.
    t.Integer("Rarely", &TTestRecord::Rarely).Default(1).StoredWhenNotDefault();
    t.String("Hidden", &TTestRecord::Hidden).NotStored();
    t.Boolean("HasExtra", &TTestRecord::HasExtra);
    // StoreExtra is asked at save time, so Extra gets a child only while HasExtra is true.
    t.Float("Extra", &TTestRecord::Extra).StoredIf(&TTestRecord::StoreExtra);
    // Public entries stay out of documents until SetUsePublicFields(true) is called on the object
    // being saved or loaded.
    t.Integer("PublicCount", &TTestRecord::PublicCount).Public();
    t.Object("PublicPart", &TTestRecord::PublicPart).Public();
  }

  // Accessible to the tests, which must change the value behind the getter to show that loading
  // leaves it alone.
  int FReadOnlyNumber = 42;
  std::unique_ptr<TTestPart> FReadOnlyPart = std::make_unique<TTestPart>();

private:
  double FThickness = 16;
};

// Shares some names with TTestRecord.
class TOtherRecord : public TXBSObject {
  KD_PERSISTENT(TOtherRecord, TXBSObject);

public:
  std::string Name;
  double Thickness = 0;
  // TTestRecord has no property of this name, so the 5 must survive an Assign from it.
  int Unrelated = 5;
  static void DescribeProperties(TPropertyTableBuilder<TOtherRecord>& t)
  {
    t.String("Name", &TOtherRecord::Name);
    t.Float("Thickness", &TOtherRecord::Thickness);
    t.Integer("Unrelated", &TOtherRecord::Unrelated);
  }
};

// Forgot to describe itself: it shares its parent's class and cannot be cloned.
class TUndescribed : public TTestBase {};

// Keeps the stored order and repeated names, so comparing the result checks both the sequence and
// the number of children.
std::vector<std::string> ChildNames(const TXBSNode& node)
{
  std::vector<std::string> names;
  for (int i = 0; i < node.Count(); ++i)
    names.push_back(node.GetNode(i)->GetName());
  return names;
}

// Picks values that mostly differ from those of the constructor and SetDefaults, so a property
// skipped on the way shows up. Expects a fresh record: the items are appended, and a second call
// would leave four.
void FillEveryKind(TTestRecord& r)
{
  // Non-ASCII bytes, so that the name also tests how text is encoded on the way out and back.
  r.Name = "\xD0\x9D\xD0\xBE\xD0\xB2\xD1\x8B\xD0\xB9";
  // Stays 0 deliberately, to show that a zero is stored and not dropped as empty.
  r.Count = 0;
  r.Small = -5;
  r.Color = 0x1FFFFFFF;
  // 2 to the power 40 does not fit 32 bits, so this value takes the path that stores decimal text,
  // "1099511627776".
  r.Big = int64_t(1) << 40;
  r.Flag = true;
  r.Kind = tkThird;
  r.Options = 5;
  r.SetThickness(18.5);
  // A quarter is exact in binary, so widening the float to double and narrowing it again compares
  // equal.
  r.Ratio = 0.25f;
  r.When = 45000.5;
  r.Text = "text";
  r.Part.Width = 12;
  r.Part.Label = "part";
  r.Owned->Width = 13;
  r.Plain.Code = 300;
  r.Lines = {"one", "", "three"};
  r.Items.push_back(std::make_unique<TTestPart>());
  r.Items.back()->Width = 1;
  r.Items.push_back(std::make_unique<TTestPart>());
  r.Items.back()->Label = "second";
  r.FReadOnlyNumber = 7;
  r.ReadOnlyPart()->Width = 99;
  r.Rarely = 4;
  r.Hidden = "never";
  r.HasExtra = true;
  r.Extra = 2.5;
  r.PublicCount = 9;
}

TEST(PropertyTable, AllPropertiesGiveOwnEntriesFirstThenAncestors)
{
  const TClassInfo& info = TTestRecord::StaticClassInfo();
  EXPECT_EQ(info.Name(), "TTestRecord");
  EXPECT_EQ(info.Parent(), &TTestBase::StaticClassInfo());
  EXPECT_TRUE(info.InheritsFrom(TXBSObject::StaticClassInfo()));
  EXPECT_FALSE(TTestBase::StaticClassInfo().InheritsFrom(info));
  const auto& all = info.AllProperties();
  // The 2 stands for Name and Count of TTestBase; TXBSObject adds nothing, as checked further
  // down.
  ASSERT_EQ(all.size(), info.OwnProperties().size() + 2);
  EXPECT_EQ(all.front()->Name, "Small");
  EXPECT_EQ(all[all.size() - 2]->Name, "Name");
  EXPECT_EQ(all.back()->Name, "Count");
  EXPECT_EQ(info.FindProperty("Kind")->EnumType->NameOf(1), "tkSecond");
  EXPECT_EQ(info.FindProperty("Items")->ObjectClass, &TTestPart::StaticClassInfo());
  EXPECT_FALSE(info.FindProperty("ReadOnlyNumber")->Writable());
  EXPECT_TRUE(info.FindProperty("ReadOnlyPart")->Writable());
  EXPECT_EQ(info.FindProperty("Nothing"), nullptr);
  EXPECT_TRUE(TXBSObject::StaticClassInfo().OwnProperties().empty());
  TTestRecord r;
  EXPECT_EQ(&r.ClassInfo(), &info);
  EXPECT_EQ(r.ClassName(), "TTestRecord");
}

TEST(PropertyTable, EnumInfoFromTheDeclaration)
{
  const TEnumInfo& e = EnumTypeInfo(TTestKind{});
  EXPECT_EQ(e.TypeName(), "TTestKind");
  EXPECT_EQ(e.Count(), 3);
  // The lookup by name ignores case and answers -1 for an unknown name, while an index out of
  // range gives an empty name.
  EXPECT_EQ(e.ValueOf("TKSECOND"), 1);
  EXPECT_EQ(e.ValueOf("tkNone"), -1);
  EXPECT_EQ(e.NameOf(7), "");
}

TEST(XbsObject, SavesEveryStoredKindMostDerivedFirst)
{
  TTestRecord r;
  FillEveryKind(r);
  TXBSDoc doc;
  r.SaveTo(&doc);
  // Four properties are missing from this list for different reasons: ReadOnlyNumber has no
  // setter, Hidden is marked NotStored, and PublicCount and PublicPart were not asked for. Rarely
  // and Extra appear because they hold 4 and have HasExtra set.
  EXPECT_EQ(ChildNames(doc), (std::vector<std::string>{"Small", "Color", "Big", "Flag", "Kind", "Options",
                                                       "Thickness", "Ratio", "When", "Text", "Part", "Owned",
                                                       "Plain", "Lines", "Items", "ReadOnlyPart", "Rarely",
                                                       "HasExtra", "Extra", "Name", "Count"}));
  EXPECT_EQ(doc.FindNode("Kind")->Value(), TVariant("tkThird"));
  EXPECT_EQ(doc.FindNode("Flag")->Value(), TVariant(true));
  EXPECT_EQ(doc.FindNode("Color")->Value(), TVariant(0x1FFFFFFF));
  EXPECT_EQ(doc.FindNode("Small")->Value(), TVariant(-5));
  EXPECT_EQ(doc.FindNode("Big")->Value(), TVariant("1099511627776"));
  EXPECT_EQ(doc.FindNode("Ratio")->Value(), TVariant(0.25));
  EXPECT_EQ(doc.FindNode("When")->Value(), TVariant::Date(45000.5));
  // A set gets its child, but no value is written into it, although Options holds 5 here.
  EXPECT_TRUE(doc.FindNode("Options")->IsEmpty());
  // An integer 0 still gets its child.
  EXPECT_EQ(doc.FindNode("Count")->Value(), TVariant(0));
  EXPECT_EQ(ChildNames(*doc.FindNode("Part")), (std::vector<std::string>{"Width", "Label"}));
  EXPECT_EQ(doc.FindNode("Plain")->ReadInteger("Code"), 300);
  EXPECT_EQ(ChildNames(*doc.FindNode("Items")), (std::vector<std::string>{"Part", "Part"}));
  // The empty middle line has a child of its own; without it the list would come back shorter.
  EXPECT_EQ(doc.FindNode("Lines")->Count(), 3);
  EXPECT_EQ(doc.FindNode("ReadOnlyPart")->ReadFloat("Width"), 99);
}

TEST(XbsObject, RoundTripThroughBytesRestoresEveryKind)
{
  TTestRecord r;
  FillEveryKind(r);
  TXBSDoc doc;
  r.SaveTo(&doc);
  TXBSDoc loadedDoc;
  // Passing through raw bytes makes the load depend on the written format, not on nodes still in
  // memory.
  loadedDoc.SetRawByteStr(doc.GetRawByteStr());

  TTestRecord back;
  // These two start with values unlike those of the source, 7 and 5, so that an unwanted load
  // would be noticed.
  back.FReadOnlyNumber = 1;
  back.Options = 2;
  back.LoadFrom(&loadedDoc);
  EXPECT_EQ(back.Name, r.Name);
  EXPECT_EQ(back.Count, 0);
  EXPECT_EQ(back.Small, -5);
  EXPECT_EQ(back.Color, 0x1FFFFFFFu);
  EXPECT_EQ(back.Big, r.Big);
  EXPECT_TRUE(back.Flag);
  EXPECT_EQ(back.Kind, tkThird);
  EXPECT_EQ(back.Options, 2u) << "sets are not read back";
  EXPECT_EQ(back.GetThickness(), 18.5);
  EXPECT_EQ(back.Ratio, 0.25f);
  EXPECT_EQ(back.When, 45000.5);
  EXPECT_EQ(back.Text, "text");
  EXPECT_EQ(back.Part.Width, 12);
  EXPECT_EQ(back.Part.Label, "part");
  EXPECT_EQ(back.Owned->Width, 13);
  EXPECT_EQ(back.Plain.Code, 300);
  EXPECT_EQ(back.Lines, r.Lines);
  ASSERT_EQ(back.Items.size(), 2u);
  EXPECT_EQ(back.Items[0]->Width, 1);
  EXPECT_EQ(back.Items[1]->Label, "second");
  // The item was saved with a Width of 0, and that stored zero must win over the 350 its defaults
  // set before loading.
  EXPECT_EQ(back.Items[1]->Width, 0);
  EXPECT_EQ(back.FReadOnlyNumber, 1) << "read-only values are neither saved nor loaded";
  EXPECT_EQ(back.ReadOnlyPart()->Width, 99) << "read-only objects are loaded in place";
  EXPECT_EQ(back.Rarely, 4);
  EXPECT_EQ(back.Hidden, "");
  EXPECT_EQ(back.Extra, 2.5);
  EXPECT_EQ(back.PublicCount, 0) << "public fields are stored only on request";

  TXBSDoc again;
  back.SaveTo(&again);
  // Equal bytes even though back differs from r in Options, ReadOnlyNumber, Hidden and
  // PublicCount: none of these values reaches the document.
  EXPECT_EQ(HexDump(again.GetRawByteStr()), HexDump(doc.GetRawByteStr())) << "saves the same bytes again";
}

TEST(XbsObject, StoredRulesOmitValues)
{
  TTestRecord r;
  TXBSDoc doc;
  r.SaveTo(&doc);
  EXPECT_EQ(doc.FindNode("Rarely"), nullptr) << "equal to its default";
  EXPECT_EQ(doc.FindNode("Hidden"), nullptr);
  EXPECT_EQ(doc.FindNode("Extra"), nullptr);
  EXPECT_NE(doc.FindNode("Thickness"), nullptr) << "a default alone does not omit";
  r.Rarely = 0;
  TXBSDoc other;
  r.SaveTo(&other);
  // Zero differs from the default of 1, so it is stored. The fallback of 99 would reveal a missing
  // child.
  EXPECT_EQ(other.ReadInteger("Rarely", 99), 0);

  // A value omitted for being the default loads back as the default.
  TTestRecord back;
  // The document has no Rarely child, so only the SetDefaults call during loading can turn 77 back
  // into 1.
  back.Rarely = 77;
  back.LoadFrom(&doc);
  EXPECT_EQ(back.Rarely, 1);
}

TEST(XbsObject, MissingKeysKeepDefaultsAndNestedObjectsGetTheirs)
{
  TXBSDoc doc;
  doc.WriteString("Text", "only");
  doc.WriteString("Unknown", "ignored");
  doc.NodeNew("Items")->NodeNew("Whatever")->WriteString("Label", "x");
  TTestRecord r;
  r.Part.Width = 5;
  r.Owned->Width = 6;
  r.Small = 3;
  r.SetThickness(1);
  r.LoadFrom(&doc);
  EXPECT_EQ(r.Text, "only");
  EXPECT_EQ(r.Small, 3) << "no child: the value stays";
  EXPECT_EQ(r.GetThickness(), 16) << "SetDefaults ran first";
  EXPECT_EQ(r.Part.Width, 350);
  EXPECT_EQ(r.Owned->Width, 350);
  // Part has no child in the document, yet its defaults are applied, and exactly once for the
  // whole load.
  EXPECT_EQ(r.Part.DefaultsCalls, 1);
  ASSERT_EQ(r.Items.size(), 1u) << "one item per child, whatever its name";
  EXPECT_EQ(r.Items[0]->Width, 350) << "a loaded item starts from its defaults";
  EXPECT_EQ(r.Items[0]->Label, "x");

  TTestPart part;
  part.Width = 1;
  // A null node is allowed and means that nothing is stored: the object just gets its defaults.
  part.LoadFrom(nullptr);
  EXPECT_EQ(part.Width, 350);
}

TEST(XbsObject, UnknownEnumIdentifierFailsAndCaseIsIgnored)
{
  TXBSDoc doc;
  doc.WriteString("Kind", "TKSECOND");
  TTestRecord r;
  r.LoadFrom(&doc);
  EXPECT_EQ(r.Kind, tkSecond);
  doc.OverwriteString("Kind", "tkNone");
  try {
    r.LoadFrom(&doc);
    // FAIL returns from the test and does not throw, so the handler below sees only what LoadFrom
    // raised.
    FAIL();
  } catch (const EPropertyConvertError& e) {
    EXPECT_STREQ(e.what(), "Invalid property element: tkNone");
  }
}

TEST(XbsObject, PublicFieldsFollowAllPropertiesWhenAsked)
{
  TTestRecord r;
  FillEveryKind(r);
  r.PublicPart.Width = 8;
  r.SetUsePublicFields(true);
  TXBSDoc doc;
  r.SaveTo(&doc);
  const auto names = ChildNames(doc);
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[names.size() - 2], "PublicCount");
  EXPECT_EQ(names.back(), "PublicPart");
  // Count is inherited and still precedes PublicCount, so public entries come after the properties
  // of the ancestors too, not directly after those of their own class.
  EXPECT_EQ(names[names.size() - 3], "Count");

  TTestRecord back;
  // The loading object needs the switch as well; without it the stored public children would be
  // passed over.
  back.SetUsePublicFields(true);
  back.LoadFrom(&doc);
  EXPECT_EQ(back.PublicCount, 9);
  EXPECT_EQ(back.PublicPart.Width, 8);
}

TEST(XbsObject, AssignCopiesPropertiesOfCommonNames)
{
  TTestRecord r;
  FillEveryKind(r);
  TOtherRecord o;
  // Properties are matched by name across unrelated classes: Name is inherited in the source, and
  // Thickness is read through a getter there but is a plain field here.
  o.Assign(r);
  EXPECT_EQ(o.Name, r.Name);
  EXPECT_EQ(o.Thickness, 18.5);
  EXPECT_EQ(o.Unrelated, 5);

  TTestRecord copy;
  copy.Assign(r);
  EXPECT_EQ(copy.Items.size(), 2u);
  EXPECT_EQ(copy.Plain.Code, 300);
}

TEST(XbsObject, CloneMakesTheSameClass)
{
  TTestRecord r;
  FillEveryKind(r);
  const TXBSObject& base = r;
  // Called through a base reference, so the class to create must come from the object's class info
  // and not from the static type.
  std::unique_ptr<TXBSObject> clone = base.Clone();
  auto* record = dynamic_cast<TTestRecord*>(clone.get());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Kind, tkThird);
  EXPECT_EQ(record->Lines, r.Lines);

  TUndescribed undescribed;
  // Its class info is that of TTestBase, so a clone would be of the wrong class; Clone throws
  // instead.
  EXPECT_THROW(undescribed.Clone(), Exception);
}

TEST(XbsObject, AsStringIsAWholeDocument)
{
  TTestRecord r;
  FillEveryKind(r);
  const std::string text = r.GetAsString();
  // The text is the document's bytes after a conversion, which Utf8ToAnsi undoes to reach the four
  // header bytes. The explicit length is needed because the literal contains zero bytes.
  EXPECT_EQ(Utf8ToAnsi(text).substr(0, 4), std::string("\x01\x00\x00\xFF", 4));
  TTestRecord back;
  back.SetAsString(text);
  EXPECT_EQ(back.Name, r.Name);
  EXPECT_EQ(back.Items.size(), 2u);
  EXPECT_THROW(back.SetAsString("garbage"), EXBSReadError);
}

TEST(XbsObject, WriteAndReadObjectOfAnyDescribedClass)
{
  TPlainPart plain;
  plain.Code = 17;
  TXBSDoc doc;
  doc.WriteObject("Plain", plain);
  // Writing under the same name again adds a second child and does not replace the first, hence
  // the count of 2.
  doc.WriteObject("Plain", plain);
  EXPECT_EQ(doc.Count(), 2);
  TPlainPart back;
  doc.ReadObject("Plain", back);
  EXPECT_EQ(back.Code, 17);

  TTestPart part;
  part.Width = 3;
  doc.ReadObject("Missing", part);
  EXPECT_EQ(part.Width, 350) << "a missing node only sets defaults";
}

TEST(XbsObject, Int64BeyondIntegerStoredAsDecimalText)
{
  TTestRecord r;
  r.Big = -(int64_t(1) << 62);
  TXBSDoc doc;
  r.SaveTo(&doc);
  TTestRecord back;
  back.LoadFrom(&doc);
  EXPECT_EQ(back.Big, r.Big);
  // A small value in the same property is stored as an ordinary integer; the text form is kept for
  // what does not fit one.
  r.Big = -7;
  TXBSDoc small;
  r.SaveTo(&small);
  EXPECT_EQ(small.FindNode("Big")->Value(), TVariant(-7));
}

} // namespace
