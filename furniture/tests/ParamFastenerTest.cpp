// Parametric fasteners in general: the factory by kind and by stored "Class", the
// registration of kinds defined elsewhere, copies and equality, the stored forms
// (XBS and XML), the data every fitting gets, and the making of a fitting.
#include "furniture/ParamFastGroup.h"
#include "furniture/ParamFastener.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/ParamHinges.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Kernel3DError.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// A kind the installation code defines; here only to see the factory take it.
class TTestJoint : public TParamFastener {
  // Naming the class and its parent here makes it persistent, which the SaveTo and CreateFromNode
  // round trip of the joint test relies on.
  KD_PERSISTENT(TTestJoint, TParamFastener);

public:
  // The kind passed here is what FastType() answers and what is stored as "Class", so a factory
  // that has it registered finds the type again from a stored node.
  TTestJoint() : TParamFastener(pftJoint, fdmJoint) {}
};

// typeid applied to a reference to a polymorphic type gives the dynamic type, so the result names
// the class that was really made and not TParamFastener.
const std::type_info& TypeOf(const TParamFastener& P) { return typeid(P); }

// A kind, the exact class expected for it and the datum mode its constructor sets. Class is a
// pointer because std::type_info cannot be copied; the objects typeid refers to live until the
// program ends.
struct TKindCase {
  TParamFastType Type;
  const std::type_info* Class;
  TFastenerDatumMode DatumMode;
};

// The kinds the built-in factory makes by itself; pftNone, pftBox and pftJoint are left out
// because it refuses them. Three tests loop over this table, so a new row is at once tested for
// its defaults, its round trips and its making without sizes.
const TKindCase KindCases[] = {
    {pftScrew, &typeid(TScrewFastener), fdmFaceButt},
    {pftMiniFix, &typeid(TMiniFixFastener), fdmFaceFace},
    {pftPin, &typeid(TPinFastener), fdmNone},
    {pftHinge, &typeid(THingeFastener), fdmFaceFace},
    {pftHole, &typeid(THoleFastener), fdmFace},
    {pftBlindHole, &typeid(TBlindHoleFastener), fdmFace},
    {pftLCorner, &typeid(TLCornerFastener), fdmFaceFace},
    {pftShelfPin, &typeid(TShelfPinFastener), fdmNone},
    {pftDblMiniFix, &typeid(TDoubleMiniFixFastener), fdmFaceEdge},
    {pftKnobHandle, &typeid(TKnobHandle), fdmNone},
    {pftCabHandle, &typeid(TCabinetHandle), fdmNone},
    {pftHinge180, &typeid(THinge180Fastener), fdmFaceEdge},
};

// Passes only when Action throws E3DError with exactly this text. An exception of another type is
// not caught here and fails the calling test, while a missing one is recorded and the test goes
// on.
void ExpectInvalidType(const std::function<void()>& Action)
{
  try {
    Action();
    ADD_FAILURE() << "no error";
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "Invalid param fastener type");
  }
}

} // namespace

TEST(ParamFastenerFactory, MakesEveryKindWithItsDefaults)
{
  const TParamFastenerFactory& f = TParamFastenerFactory::Builtin();
  for (const TKindCase& c : KindCases) {
    // Adds the number of the kind to a failure message, as all the rows share the same lines.
    SCOPED_TRACE(static_cast<int>(c.Type));
    std::unique_ptr<TParamFastener> p = f.CreateNew(c.Type);
    ASSERT_NE(p, nullptr);
    // The exact type is compared because a dynamic_cast would also accept a derived class:
    // TBlindHoleFastener, for one, passes as a THoleFastener.
    EXPECT_EQ(TypeOf(*p), *c.Class);
    EXPECT_EQ(p->FastType(), c.Type);
    EXPECT_EQ(p->DatumMode(), c.DatumMode);
    EXPECT_EQ(p->Color(), ColorNotSet);
    // The default angle is a right angle in radians, pi / 2.
    EXPECT_DOUBLE_EQ(p->InterfacialAngle(), 1.5707963267948966);
    EXPECT_DOUBLE_EQ(p->DefaultThroughDepth(), 1.0);
    EXPECT_DOUBLE_EQ(p->Thickness1(), 0);
    EXPECT_EQ(p->DefaultMaterial(), "Сталь");
  }
}

TEST(ParamFastenerFactory, KindsOutsideTheTableRaise)
{
  const TParamFastenerFactory& f = TParamFastenerFactory::Builtin();
  // A kind can come as a plain number from a stored "Class", so zero, negative and large values
  // have to end in the same error as a named kind that has no maker.
  for (int32_t type : {0, 13, 14, 15, 255, -1})
    ExpectInvalidType([&] { f.CreateNew(type); });
  ExpectInvalidType([&] { f.CreateNew(pftNone); });
  ExpectInvalidType([&] { f.CreateNew(pftBox); });
}

// Follows one kind through its life in a factory: refused, registered, made, found from a stored
// node and taken out again.
TEST(ParamFastenerFactory, JointIsMadeOnceRegisteredOnOwnFactoryOnly)
{
  TParamFastenerFactory own;
  ExpectInvalidType([&] { own.CreateNew(pftJoint); });
  EXPECT_FALSE(own.IsRegistered(pftJoint));
  // The maker hands the new object over to the caller of CreateNew. It is registered under the
  // kind, so it has to return an object whose FastType() is that same kind, or a stored node would
  // lead to another class.
  own.Register(pftJoint, [] { return std::unique_ptr<TParamFastener>(new TTestJoint()); });
  EXPECT_TRUE(own.IsRegistered(pftJoint));
  std::unique_ptr<TParamFastener> joint = own.CreateNew(pftJoint);
  EXPECT_EQ(TypeOf(*joint), typeid(TTestJoint));
  EXPECT_EQ(joint->FastType(), pftJoint);
  // Other factories are not touched.
  ExpectInvalidType([] { TParamFastenerFactory::Builtin().CreateNew(pftJoint); });
  // A factory made after the registration does not know the kind either, so the makers belong to
  // the object and not to the class.
  ExpectInvalidType([] { TParamFastenerFactory().CreateNew(pftJoint); });
  // Stored nodes find the registered kind too.
  TXBSDoc doc;
  joint->SetName("J");
  joint->SaveTo(&doc);
  // SaveTo wrote pftJoint as "Class"; the same factory has to read the node, as the built-in one
  // would raise for this kind.
  std::unique_ptr<TParamFastener> back = own.CreateFromNode(&doc);
  EXPECT_EQ(TypeOf(*back), typeid(TTestJoint));
  EXPECT_EQ(back->Name(), "J");
  // Registering a null maker takes the kind out again: CreateNew raises as it did before the
  // registration, instead of calling an empty function.
  own.Register(pftJoint, nullptr);
  ExpectInvalidType([&] { own.CreateNew(pftJoint); });
}

TEST(ParamFastenerFactory, FromNodeByClass)
{
  const TParamFastenerFactory& f = TParamFastenerFactory::Builtin();
  // No node at all means no definition and gives null without an error. A node that is there but
  // has no usable "Class" raises, as tested further down.
  EXPECT_EQ(f.CreateFromNode(nullptr), nullptr);
  EXPECT_EQ(f.CreateFromNodeXML(pugi::xml_node()), nullptr);

  TPinFastener pin;
  pin.SetName("Pin 8x30");
  pin.d = 8;
  pin.h = 30;
  TXBSDoc doc;
  pin.SaveTo(&doc);
  EXPECT_EQ(doc.ReadInteger("Class"), pftPin);
  std::unique_ptr<TParamFastener> back = f.CreateFromNode(&doc);
  // Stops the test if the class is wrong, because the static_cast below would then be undefined
  // behaviour.
  ASSERT_NE(dynamic_cast<TPinFastener*>(back.get()), nullptr);
  EXPECT_EQ(back->Name(), "Pin 8x30");
  EXPECT_DOUBLE_EQ(static_cast<TPinFastener&>(*back).h, 30);

  TXBSDoc noClass;
  // A name alone is not enough to choose a class, so the node is refused although it holds data.
  noClass.WriteString("Name", "x");
  ExpectInvalidType([&] { f.CreateFromNode(&noClass); });
  TXBSDoc wrongClass;
  wrongClass.WriteInteger("Class", 99);
  ExpectInvalidType([&] { f.CreateFromNode(&wrongClass); });

  pugi::xml_document xml;
  pugi::xml_node node = xml.append_child("Fastener");
  // This form writes the kind as an attribute of the node, which CreateFromNodeXML needs;
  // SaveToXML leaves it out.
  pin.SaveToNodeXML(node);
  EXPECT_EQ(node.attribute("Class").as_int(), pftPin);
  back = f.CreateFromNodeXML(node);
  ASSERT_NE(dynamic_cast<TPinFastener*>(back.get()), nullptr);
  EXPECT_DOUBLE_EQ(static_cast<TPinFastener&>(*back).d, 8);
  // The node that has just been read without trouble raises once the attribute is gone, so nothing
  // else in it is used to find the kind.
  node.remove_attribute("Class");
  ExpectInvalidType([&] { f.CreateFromNodeXML(node); });
}

TEST(ParamFastener, StoredChildrenAreThePublishedPropertiesAndClass)
{
  TScrewFastener s;
  s.SetName("Screw");
  s.SetPath("Screws");
  s.SetElements("a\vb");
  s.d1 = 5;
  s.d2 = 3;
  s.h = 50;
  // The thickness and the hinge offset get values only to show that they do not turn up among the
  // stored names below.
  s.SetThickness1(16);
  s.SetHingeOffset(3);
  TXBSDoc doc;
  s.SaveTo(&doc);
  std::vector<std::string> names;
  for (int i = 0; i < doc.Count(); ++i)
    names.push_back(doc.GetNode(i)->GetName());
  // The order counts too: first the fields of the kind itself, then those shared by all fasteners,
  // and "Class" at the end.
  const std::vector<std::string> expected = {"d1", "d2", "h", "Name", "Elements", "Color", "Path", "Class"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(doc.ReadInteger("Color"), ColorNotSet);

  // The XBS reader leaves what is missing as it was.
  THoleFastener hole;
  TXBSDoc empty;
  hole.LoadFrom(&empty);
  // 10 is the value a new THoleFastener starts with; loading an empty document must not turn it
  // into 0.
  EXPECT_DOUBLE_EQ(hole.h, 10);
  EXPECT_EQ(hole.Color(), ColorNotSet);
}

TEST(ParamFastener, XmlElementsInOrderAndMissingOnesReadAsZero)
{
  TMiniFixFastener m;
  m.SetName("Minifix");
  m.SetColor(0x123456);
  m.SetPath("Minifixes");
  m.D = 15;
  m.x2 = 9.5;
  pugi::xml_document xml;
  pugi::xml_node node = xml.append_child("F");
  m.SaveToXML(node);
  std::vector<std::string> names;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    names.push_back(c.name());
  // In XML the shared properties come before those of the kind, the other way round than in XBS.
  const std::vector<std::string> expected = {"Name", "Elements", "Color", "Path", "D", "H",  "Y",
                                             "D1",   "H1",       "A1",    "D2",   "H2", "x2"};
  EXPECT_EQ(names, expected);
  // SaveToXML is the form without the kind, so whoever reads it has to know the class already, as
  // LoadFromXML on a TMiniFixFastener does here.
  EXPECT_FALSE(node.attribute("Class"));

  TMiniFixFastener back;
  back.LoadFromXML(node);
  EXPECT_TRUE(TParamFastener::FastenerEqual(m, back));
  EXPECT_DOUBLE_EQ(back.x2, 9.5);

  // No "Color" gives 0, not the no-colour value; no "h" gives 0, not the default 10.
  pugi::xml_document bare;
  pugi::xml_node b = bare.append_child("F");
  // Only "d" is present, so the difference between a value read and a value missing shows in one
  // object.
  b.append_child("d").text().set("5");
  THoleFastener hole;
  hole.LoadFromXML(b);
  EXPECT_EQ(hole.Color(), 0);
  EXPECT_DOUBLE_EQ(hole.h, 0);
  EXPECT_DOUBLE_EQ(hole.d, 5);
}

// Sends each built-in kind through XBS, XML and MakeCopy, and compares what comes back with the
// one that was filled in.
TEST(ParamFastener, EveryKindRoundTripsThroughBothForms)
{
  const TParamFastenerFactory& f = TParamFastenerFactory::Builtin();
  for (const TKindCase& c : KindCases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    std::unique_ptr<TParamFastener> p = f.CreateNew(c.Type);
    p->SetName("N" + std::to_string(c.Type));
    p->SetColor(0x0A0B0C);
    p->SetElements("one\vtwo");
    p->SetPath("G");
    // Each float property gets its own value, 2.25, 3.25, 4.25 and so on, so two properties stored
    // under each other's name would be noticed. Quarters are exact in binary and short as text, so
    // no rounding gets into the comparison.
    double v = 1.25;
    for (const TPropertyInfo* prop : p->ClassInfo().AllProperties())
      if (prop->Kind == pkFloat)
        prop->SetFloat(*p, v += 1);
    // The hole lists of a corner are not float properties and the loop above does not reach them.
    // A different field is set in each list, so lists that were swapped or lost make the
    // comparison fail.
    if (auto* corner = dynamic_cast<TLCornerFastener*>(p.get())) {
      static_cast<THoleFastener*>(corner->Plane1Holes()->AddNew())->d = 4;
      static_cast<THoleFastener*>(corner->Plane2Holes()->AddNew())->x = 7;
    }
    TXBSDoc doc;
    p->SaveTo(&doc);
    std::unique_ptr<TParamFastener> back = f.CreateFromNode(&doc);
    EXPECT_TRUE(TParamFastener::FastenerEqual(*p, *back));
    // The text form is compared as well, as a second check that does not go through FastenerEqual.
    EXPECT_EQ(back->GetAsString(), p->GetAsString());

    pugi::xml_document xml;
    pugi::xml_node node = xml.append_child("F");
    p->SaveToNodeXML(node);
    std::unique_ptr<TParamFastener> fromXml = f.CreateFromNodeXML(node);
    EXPECT_TRUE(TParamFastener::FastenerEqual(*p, *fromXml));

    std::unique_ptr<TParamFastener> copy = p->MakeCopy();
    EXPECT_EQ(TypeOf(*copy), *c.Class);
    EXPECT_TRUE(TParamFastener::FastenerEqual(*p, *copy));
  }
  // The static form takes a null pointer and answers null, so a caller can copy a definition that
  // may be absent.
  EXPECT_EQ(TParamFastener::MakeCopy(nullptr), nullptr);
}

// Equality follows the stored properties. Thickness, datum mode and hinge offset belong to the use
// of a definition, so two that differ only in them count as the same.
TEST(ParamFastener, EqualityIgnoresWhatIsNotStored)
{
  TPinFastener a, b;
  a.d = b.d = 8;
  b.SetThickness1(16);
  b.SetThickness2(18);
  b.SetDatumMode(fdmFaceEdge);
  b.SetHingeOffset(2);
  EXPECT_TRUE(TParamFastener::FastenerEqual(a, b));
  // y is stored, so this one change is enough to make the two differ.
  b.y = 1;
  EXPECT_FALSE(TParamFastener::FastenerEqual(a, b));
  TShelfPinFastener s1, s2;
  // The extra holes of a shelf pin do not count either, although they change the fitting that is
  // made from it.
  s2.TopHoles = 3;
  s2.HoleStep = 16;
  EXPECT_TRUE(TParamFastener::FastenerEqual(s1, s2));
}

TEST(ParamFastener, FittingTakesTheCommonData)
{
  TDesigner3D DS;
  TScrewFastener s;
  s.SetName("Confirmat");
  s.SetColor(0x112233);
  s.SetElements("Screw\vCap");
  s.SetThickness1(16);
  s.d1 = 5;
  s.h = 50;
  std::unique_ptr<TFastener> fit = s.MakeFastener(&DS);
  EXPECT_EQ(fit->Name(), "Confirmat");
  EXPECT_EQ(fit->Color(), 0x112233);
  EXPECT_EQ(fit->ParamType(), pftScrew);
  // The offset of the fitting is the Thickness1 of the definition, here 16.
  EXPECT_DOUBLE_EQ(fit->ParamOffset(), 16);
  EXPECT_EQ(fit->DatumMode(), fdmFaceButt);
  std::vector<std::string> elements;
  // The stored text is split at "\v", so "Screw\vCap" gives two elements.
  ASSERT_TRUE(fit->FillElements(&elements));
  EXPECT_EQ(elements, (std::vector<std::string>{"Screw", "Cap"}));
  // A screw has no parameter data of its own beyond the elements.
  EXPECT_EQ(fit->AdvParamData()->Count(), 1);

  // Without elements and without extra parameters the fitting gets no parameter data.
  s.SetElements("");
  fit = s.MakeFastener(&DS);
  EXPECT_EQ(fit->AdvParamData(), nullptr);
}

// No sizes are set after the factory has made the definition. A hole that cannot be drilled is
// left out and is no failure: the fitting exists, has no holes and carries no build error.
TEST(ParamFastener, DegenerateHolesGiveAnEmptyFittingWithoutError)
{
  TDesigner3D DS;
  for (const TKindCase& c : KindCases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    std::unique_ptr<TParamFastener> p = TParamFastenerFactory::Builtin().CreateNew(c.Type);
    if (c.Type == pftKnobHandle || c.Type == pftCabHandle)
      continue; // their bodies do not depend on the sizes
    std::unique_ptr<TFastener> fit = p->MakeFastener(&DS);
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->Holes().Count(), 0);
    EXPECT_TRUE(fit->BuildError().empty());
  }
}

// Making a fitting again from an earlier one first reads that fitting's data back into the
// definition, and only then drills.
TEST(ParamFastener, RemakeTakesTheOriginalsModeOffsetAndParameterData)
{
  TDesigner3D DS;
  TShelfPinFastener s;
  s.d = 5;
  s.h = 12;
  s.y = 50;
  s.TopHoles = 2;
  s.HoleStep = 32;
  std::unique_ptr<TFastener> original = s.MakeFastener(&DS);
  ASSERT_NE(original->AdvParamData(), nullptr);
  EXPECT_EQ(original->AdvParamData()->ReadInteger("Top"), 2);
  // Changed on the fitting after its making, so the 18 found below can come only from the fitting
  // and not from s, which never had it.
  original->SetParamOffset(18);
  original->SetDatumMode(fdmFace);

  TShelfPinFastener fresh;
  fresh.d = 5;
  fresh.h = 12;
  fresh.y = 50;
  // This overload changes the definition it is called on: TopHoles and Thickness1 of fresh are
  // overwritten from the original.
  std::unique_ptr<TFastener> remade = fresh.MakeFastener(original.get(), &DS);
  EXPECT_EQ(fresh.TopHoles, 2);
  EXPECT_DOUBLE_EQ(fresh.Thickness1(), 18);
  // fresh was never given TopHoles by the test, so the count also shows that the parameter data is
  // read before the holes are made.
  EXPECT_EQ(remade->Holes().Count(), 3);
}

TEST(ParamFastener, LimitsSizeOfTheBaseIsFiftyEverySide)
{
  TDesigner3D DS;
  auto limits = TObject3D::Create<TModelLimits>(&DS);
  TPinFastener pin;
  // The same limits object serves both calls, so SetLimitsSize has to set all three sides anew.
  pin.SetLimitsSize(limits.get());
  EXPECT_TRUE(VectorsEqual(limits->LimitSize(), {50, 50, 50}));
  TDoubleMiniFixFastener dbl;
  dbl.D1 = 10;
  dbl.A = 32;
  dbl.SetLimitsSize(limits.get());
  // This kind replaces the x side only: D1 = 10 and A = 32 give 52, while y and z stay at 50.
  EXPECT_TRUE(VectorsEqual(limits->LimitSize(), {52, 50, 50}));
}

namespace {

// A kind whose drilling fails half way.
class TFailingKind : public TParamFastener {
  KD_PERSISTENT(TFailingKind, TParamFastener);

public:
  // Borrows the number of an existing kind, which does no harm as this class is never registered
  // with a factory.
  TFailingKind() : TParamFastener(pftHole, fdmFace) {}
  void Build(TFastener* Fast) override
  {
    TParamFastener::Build(Fast);
    // A hole is added before the throw, so the failure comes when the fitting is already partly
    // made.
    AddHole({0, 0, -1}, hdmBlind, 0, 0, 0, 5, 5);
    throw E3DError("drilling failed");
  }
  // FFast and FBodyList are set only while a fitting is being made. If either is still set
  // afterwards, the definition holds on to a making that is over.
  bool Making() const { return FFast || FBodyList; }
};

} // namespace

TEST(ParamFastener, FailureInTheMakingPropagatesAndLeavesNoState)
{
  TDesigner3D DS;
  TFailingKind k;
  // The error reaches the caller unchanged in type; the state must be cleared on this way out as
  // well as on the normal one.
  EXPECT_THROW(k.MakeFastener(&DS), E3DError);
  EXPECT_FALSE(k.Making());
}

TEST(ParamFastGroup, NewDefinitionsTakeTheKindAndTheGroupName)
{
  TParamFastGroup g(pftScrew);
  g.SetName("Euro screws");
  TParamFastener* s = g.AddNew();
  EXPECT_NE(dynamic_cast<TScrewFastener*>(s), nullptr);
  EXPECT_EQ(s->Path(), "Euro screws");
  // Setting the kind the group already has changes nothing, but another kind empties the group,
  // since its definitions are of the old class. Pointers got from AddNew must not be kept across
  // such a change.
  g.SetFastType(pftScrew);
  EXPECT_EQ(g.Count(), 1);
  g.SetFastType(pftPin);
  EXPECT_EQ(g.Count(), 0);
  TParamFastGroup none;
  ExpectInvalidType([&] { none.AddNew(); });
  // A group may have the kind pftBox, but no definition can be added to it.
  TParamFastGroup box(pftBox);
  ExpectInvalidType([&] { box.AddNew(); });
}

TEST(ParamFastGroup, StoredFormsRoundTrip)
{
  TParamFastGroup g(pftBlindHole);
  g.SetName("Holes");
  // The selection is not stored, as the four children counted below show, but Assign does copy it.
  g.SetSelectedIndex(1);
  static_cast<THoleFastener*>(g.AddNew())->d = 5;
  auto* second = static_cast<THoleFastener*>(g.AddNew());
  second->d = 8;
  second->SetPath("Elsewhere");
  TXBSDoc doc;
  g.SaveTo(&doc);
  // One "Class", one "Name" and two "Fastener" nodes.
  ASSERT_EQ(doc.Count(), 4);
  EXPECT_EQ(doc.GetNode(0)->GetName(), "Class");
  EXPECT_EQ(doc.GetNode(1)->GetName(), "Name");
  EXPECT_EQ(doc.GetNode(2)->GetName(), "Fastener");
  TParamFastGroup back;
  back.LoadFrom(&doc);
  EXPECT_EQ(back.FastType(), pftBlindHole);
  EXPECT_EQ(back.Name(), "Holes");
  ASSERT_EQ(back.Count(), 2);
  EXPECT_NE(dynamic_cast<TBlindHoleFastener*>(back[1]), nullptr);
  EXPECT_EQ(back[0]->Path(), "Holes");
  // A path of its own survives the loading; the name of the group does not replace it.
  EXPECT_EQ(back[1]->Path(), "Elsewhere");
  EXPECT_TRUE(TParamFastener::FastenerEqual(*back[1], *second));

  TParamFastGroup copy;
  copy.Assign(g);
  EXPECT_EQ(copy.SelectedIndex(), 1);
  EXPECT_EQ(copy.Count(), 2);

  pugi::xml_document xml;
  pugi::xml_node node = xml.append_child("Group");
  g.SaveToXML(node);
  EXPECT_EQ(node.attribute("Class").as_int(), pftBlindHole);
  EXPECT_STREQ(node.child_value("Name"), "Holes");
  // The kind is written once, on the group, and its definitions rely on it. A "Fastener" node
  // taken out of its group can therefore not be read by CreateFromNodeXML.
  EXPECT_FALSE(node.child("Fastener").attribute("Class"));
  TParamFastGroup fromXml;
  fromXml.LoadFromXML(node);
  EXPECT_EQ(fromXml.Name(), "Holes");
  ASSERT_EQ(fromXml.Count(), 2);
  EXPECT_DOUBLE_EQ(static_cast<THoleFastener*>(fromXml[1])->d, 8);

  // Older files carry the name as an attribute.
  pugi::xml_document old;
  pugi::xml_node o = old.append_child("Group");
  o.append_attribute("Class").set_value(static_cast<int>(pftPin));
  o.append_attribute("Name").set_value("Pins");
  o.append_child("Fastener").append_child("d").text().set("8");
  TParamFastGroup fromOld;
  fromOld.LoadFromXML(o);
  EXPECT_EQ(fromOld.Name(), "Pins");
  ASSERT_EQ(fromOld.Count(), 1);
  EXPECT_DOUBLE_EQ(static_cast<TPinFastener*>(fromOld[0])->d, 8);
}

TEST(ParamFastGroup, DefinitionsOfAKindOutsideTheTableRaise)
{
  for (int32_t type : {0, 14, 77}) {
    SCOPED_TRACE(type);
    TXBSDoc doc;
    doc.WriteInteger("Class", type);
    // The error comes from making a definition, so there has to be one: the empty group below has
    // a kind without a maker too and loads without an error.
    doc.NodeNew("Fastener")->WriteFloat("d", 5);
    TParamFastGroup g;
    ExpectInvalidType([&] { g.LoadFrom(&doc); });
  }
  TXBSDoc emptyBox;
  emptyBox.WriteInteger("Class", pftBox);
  TParamFastGroup g;
  g.LoadFrom(&emptyBox);
  EXPECT_EQ(g.FastType(), pftBox);
  EXPECT_EQ(g.Count(), 0);
}

// Merging adds copies of those definitions that have no equal in the target yet, from another
// group or from its stored form.
TEST(ParamFastGroup, DuplicatesAndMerging)
{
  TParamFastGroup a(pftPin), b(pftPin);
  auto* p1 = static_cast<TPinFastener*>(a.AddNew());
  p1->d = 8;
  auto* same = static_cast<TPinFastener*>(b.AddNew());
  same->d = 8;
  same->SetThickness1(16); // not stored: still a duplicate
  auto* other = static_cast<TPinFastener*>(b.AddNew());
  other->d = 10;
  EXPECT_TRUE(a.FindDuplicate(*same));
  EXPECT_FALSE(a.FindDuplicate(*other));
  a.Merge(b);
  // a had d = 8 and b brings 8 and 10; only the 10 is new, so 1 + 1 = 2.
  ASSERT_EQ(a.Count(), 2);
  EXPECT_DOUBLE_EQ(static_cast<TPinFastener*>(a[1])->d, 10);
  // The target gets an object of its own, and b keeps the one it had.
  EXPECT_NE(a[1], other);
  TXBSDoc doc;
  b.SaveTo(&doc);
  // Everything in the stored form of b is in a by now, so merging again adds nothing.
  a.Merge(&doc);
  EXPECT_EQ(a.Count(), 2);
}
