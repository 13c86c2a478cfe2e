// The option tree of interactive commands: notifications, weak pointers, inheritance
// along the tree, the layout, and the stored forms (XML, XBS, option files, the
// compressed image in one node) with their flags and kinds.
#include "view3d/ActionParameters.h"
#include "view3d/ScriptOptionKinds.h"

#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "settings/MaterialRecords.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Temporary directory for the tests that touch files. The destructor removes it with everything in
// it, so declare it before the objects that use it; it then goes away last.
class TTempDir {
public:
  TTempDir()
  {
    // mkdtemp writes the unique name over the six X in place, so this must be a writable array and
    // not a pointer to a literal. FPath copies the result before the array goes out of scope.
    char Pattern[] = "/tmp/kd_optiontree_XXXXXX";
    FPath = ::mkdtemp(Pattern);
  }
  ~TTempDir()
  {
    // The error_code overload reports a failed removal without throwing; an exception leaving a
    // destructor would end the whole test run.
    std::error_code E;
    fs::remove_all(FPath, E);
  }
  std::string File(const std::string& Name) const { return (fs::path(FPath) / Name).string(); }
  const std::string& Path() const { return FPath; }

private:
  std::string FPath;
};

// Reads in binary mode so that line ends arrive as they were written. A file that cannot be opened
// gives an empty string, which then fails the caller's comparison.
std::string ReadAll(const std::string& FileName)
{
  std::ifstream In(FileName, std::ios::binary);
  std::ostringstream S;
  S << In.rdbuf();
  return S.str();
}

// Saves the option under an Options element and prints it without indentation, line breaks or
// declaration, so an expected document can be written as one literal. With WriteDefaults false,
// flags that still have their default value are left out.
std::string XmlText(const TScriptOption& Option, bool WriteDefaults = true)
{
  pugi::xml_document Doc;
  Option.SaveTo(Doc.append_child("Options"), WriteDefaults);
  std::ostringstream S;
  Doc.save(S, "", pugi::format_raw | pugi::format_no_declaration);
  return S.str();
}

// A tree with one option of every kind that stores a value, filled by Fill.
struct TSampleTree {
  // The pointers below refer to options inside this tree and do not own them. They hold only as
  // long as Root lives, and a copied sample would still point into the first tree.
  TScriptOptions Root;
  TScriptStrOption* Str;
  TScriptBoolOption* Bool;
  TScriptNumberOption* Number;
  TScriptComboOption* Combo;
  TScriptSelectorOption* Selector;
  TScriptColorOption* Color;
  TScriptMaterialOption* Material;
  TScriptButtMaterialOption* Butt;
  TScriptOptionGroup* Group;
  TScriptStrOption* Inner;

  // Any two samples have the same names at the same positions. Loading matches on both, so a round
  // trip needs this order to stay fixed.
  TSampleTree()
  {
    Str = Root.NewString("Caption", "");
    Bool = Root.NewBool("Flag", false);
    Number = Root.NewNumber("Size", 0);
    Combo = Root.NewCombo("Kind", "one\ntwo\nthree");
    Selector = Root.NewSelector("Pick", "");
    Color = Root.NewColor("Colour", 0);
    Material = Root.NewMaterial("Sheet");
    Butt = Root.NewButt("Band");
    Group = Root.NewGroup("Group");
    // A number as the name, so the round trips cover names that are not text, and an option below
    // the top level as well.
    Inner = Group->NewString(5, "");
  }

  // Gives each option a value or flag other than the one it was built with, so that anything lost
  // in saving or loading shows up as a difference in State.
  void Fill()
  {
    // Non-Latin letters together with characters that XML must escape.
    Str->SetValue("Текст & <tag>");
    Bool->SetValue(true);
    // Set before the value, which is then cut to a whole number: -12.75 is kept as -12, and State
    // shows "-12|1".
    Number->SetWholeNumber(true);
    Number->SetValue(-12.75);
    // The index counts from zero, so 2 belongs to "three", the last of the three items.
    Combo->ApplyState("three", 2);
    Selector->SetValue("chosen");
    Color->SetValue(0x12AB34);
    Material->SetMaterial(std::make_shared<TTempFurnMaterial>("МДФ 19", 19, 2070));
    auto Band = std::make_shared<TTempButtMaterial>("ПВХ 2");
    Band->SetThickness(2);
    Band->SetWidth(22.5);
    Band->SetIsTape(true);
    Band->SetSign("=");
    Band->SetOverhung(1.25);
    Band->SetClipPanel(bcmNotClip);
    Band->SetAllowance(0.75);
    Band->SetSingleCut(true);
    Butt->SetMaterial(Band);
    Group->SetEnabled(false);
    Group->SetChildrenEnabled(false);
    Group->SetVisible(false);
    // A new group is read-only, so false is the value that differs from the default here, unlike
    // the inner option below, which is set to true.
    Group->SetReadOnly(false);
    Inner->SetValue("inner");
    Inner->SetReadOnly(true);
  }

  // Everything Fill set, as one text to compare.
  std::string State()
  {
    // Flags print as 0 or 1. The stream keeps its default precision of six significant digits, so
    // a smaller difference between two numbers would not show in the comparison.
    std::ostringstream S;
    S << Str->Value() << '|' << Bool->Value() << '|' << Number->Value() << '|' << Number->WholeNumber() << '|'
      << Combo->Value() << '|' << Combo->ItemIndex() << '|' << Selector->Value() << '|' << Color->Value() << '|'
      << Material->MaterialName() << '|' << Material->Thickness() << '|' << Material->Width() << '|';
    // A cleared edge band option has no material at all, so the pointer is tested before its
    // properties are read.
    if (const auto& B = Butt->Material())
      S << B->Name() << ',' << B->Thickness() << ',' << B->Width() << ',' << B->IsTape() << ',' << B->Sign() << ','
        << B->Overhung() << ',' << int(B->ClipPanel()) << ',' << B->Allowance() << ',' << B->SingleCut();
    else
      S << "no band";
    // After Fill this part reads "|0000|inner1": four group flags switched off, then the inner
    // value and its read-only flag.
    S << '|' << Group->Enabled() << Group->ChildrenEnabled() << Group->Visible() << Group->ReadOnly() << '|'
      << Inner->Value() << Inner->ReadOnly();
    return S.str();
  }
};

} // namespace

// --- building and kinds -----------------------------------------------------------------

TEST(OptionTree, NewOptionsAreOwnedNamedAndDefaulted)
{
  TScriptOptions Root;
  int Structure = 0;
  // Set before the first option is added, so that the counter sees all of the building below.
  Root.OnStructureChange = [&](TScriptOptions* Sender) {
    EXPECT_EQ(Sender, &Root);
    ++Structure;
  };
  TScriptOptionGroup* Group = Root.NewGroup("Group");
  TScriptOptionGroup* Image = Root.NewImage("Picture", "pic.png");
  TScriptSeparatorOption* Sep = Root.NewSeparator();
  TScriptButtonOption* Button = Root.NewButton("Press");
  // Added to the group and not to the root, yet the root reports this structure change too.
  // Root.Count() stays at 4 because it counts direct children only.
  TScriptLabelOption* Label = Group->NewLabel("Label");
  EXPECT_EQ(Structure, 5 + 1) << "one for each option appended, one for the picture name";
  ASSERT_EQ(Root.Count(), 4);
  EXPECT_EQ(Root.Items(0), Group);
  EXPECT_EQ(Label->Owner(), Group);
  EXPECT_EQ(Label->Options(), &Root);
  EXPECT_EQ(Root.Options(), &Root);
  EXPECT_EQ(Root.Owner(), nullptr);
  // Groups, pictures, separators and buttons start out read-only; a label does not.
  EXPECT_TRUE(Group->ReadOnly());
  EXPECT_TRUE(Image->ReadOnly());
  EXPECT_EQ(Image->Image(), "pic.png");
  EXPECT_TRUE(Sep->ReadOnly());
  EXPECT_FALSE(Sep->Enabled());
  EXPECT_TRUE(Button->ReadOnly());
  EXPECT_EQ(Button->ValueToString(), "Press");
  EXPECT_TRUE(Label->Enabled() && Label->Visible() && Label->ChildrenEnabled() && Label->Store() && Label->Expanded());
  EXPECT_TRUE(Label->ValueValid());
  EXPECT_FALSE(Label->ReadOnly());
  // With four children the valid indexes are 0 to 3, and one step outside at either end must
  // throw.
  EXPECT_THROW(Root.Items(4), ERangeError);
  EXPECT_THROW(Root.Items(-1), ERangeError);
}

// The item text is split at line ends, and the first item becomes the value.
TEST(OptionTree, ComboTakesItsItemsOneALine)
{
  struct TCase {
    const char* Text;
    std::vector<std::string> Items;
  };
  // Both "\r\n" and "\n" end a line. An empty line in the middle is an item of its own, but a line
  // end after the last item adds none: "x\n\ny\n" gives three items, not four.
  const TCase Cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"first\r\nsecond\nthird", {"first", "second", "third"}},
      {"x\n\ny\n", {"x", "", "y"}},
  };
  for (const TCase& C : Cases) {
    TScriptOptions Root;
    TScriptComboOption* Combo = Root.NewCombo("Combo", C.Text);
    EXPECT_EQ(Combo->ComboItems(), C.Items) << C.Text;
    // The index is 0 even for an empty list, so an index of 0 does not prove that there is an item
    // to read.
    EXPECT_EQ(Combo->ItemIndex(), 0) << C.Text;
    EXPECT_EQ(Combo->Value(), C.Items.empty() ? std::string() : C.Items.front()) << C.Text;
  }
}

// Truncation differs from rounding down for negative input: -2.7 becomes -2, where rounding down
// would give -3.
TEST(OptionTree, WholeNumbersTruncateTowardZero)
{
  const struct {
    double In, Out;
  } Cases[] = {{2.7, 2}, {-2.7, -2}, {0.4, 0}, {-0.9, 0}, {5, 5}};
  for (const auto& C : Cases) {
    TScriptOptions Root;
    TScriptNumberOption* N = Root.NewNumber("N", 1);
    // The flag comes first because the cut is expected when the value is set.
    N->SetWholeNumber(true);
    N->SetValue(C.In);
    EXPECT_EQ(N->Value(), C.Out) << C.In;
  }
  TScriptOptions Root;
  // Whole numbers are off unless asked for, so the fraction survives here.
  TScriptNumberOption* N = Root.NewNumber("N", 2.7);
  EXPECT_EQ(N->Value(), 2.7);
  EXPECT_EQ(N->ValueStep(), 1);
}

TEST(OptionTree, ValueTexts)
{
  TScriptOptions Root;
  EXPECT_EQ(Root.NewBool("B", true)->ValueToString(), "True");
  // Colour texts are padded to six hexadecimal digits, so 0xFF does not shorten to "FF".
  EXPECT_EQ(Root.NewColor("C", 0xFF)->ValueToString(), "0000FF");
  EXPECT_EQ(Root.NewNumber("N", 0.25)->ValueToString(), "0.25");
  EXPECT_EQ(Root.NewString("S", "text")->ValueToString(), "text");
  EXPECT_EQ(Root.NewSelector("P", "sel")->ValueToString(), "sel");
  EXPECT_EQ(Root.NewLabel("L")->ValueToString(), "");
  EXPECT_EQ(Root.NewMaterial("M")->ValueToString(), "ДСП 16");
  EXPECT_EQ(Root.GetDigitsCount(), 15);
  TScriptButtMaterialOption* Butt = Root.NewButt("E");
  // The comma belongs to the name of the default band. The text shown is the material name, not a
  // formatted thickness.
  EXPECT_EQ(Butt->ValueToString(), "Кромка бук 0,5");
  Butt->ClearValue();
  EXPECT_EQ(Butt->ValueToString(), "");
}

TEST(OptionTree, DefaultMaterials)
{
  TScriptOptions Root;
  TScriptMaterialOption* M = Root.NewMaterial("M");
  EXPECT_EQ(M->MaterialName(), "ДСП 16");
  EXPECT_EQ(M->Thickness(), 16);
  EXPECT_EQ(M->Width(), 0);
  TScriptButtMaterialOption* B = Root.NewButt("B");
  ASSERT_NE(B->Material(), nullptr);
  EXPECT_EQ(B->Material()->Name(), "Кромка бук 0,5");
  EXPECT_EQ(B->Thickness(), 0.5);
  EXPECT_EQ(B->Material()->ClipPanel(), bcmClip);
  int MaterialChanges = 0;
  // Installed after both options are built, so only the calls below are counted.
  Root.OnMaterialChange = [&](TScriptOptions*) { ++MaterialChanges; };
  // Renaming the material leaves its thickness alone.
  M->SetMaterialName("Плита");
  EXPECT_EQ(M->Thickness(), 16);
  M->SetActive();
  EXPECT_EQ(Root.ActiveMaterial(), M->Material());
  Root.SetActiveMaterial(nullptr);
  EXPECT_EQ(Root.ActiveMaterial(), M->Material()) << "nothing replaces the active material by none";
  // One notification in total for the rename, SetActive and the ignored null.
  EXPECT_EQ(MaterialChanges, 1);
}

// --- notifications ----------------------------------------------------------------------

TEST(OptionTree, ValueChangeNotifiesTheOptionItsOwnersAndTheRootOnce)
{
  TScriptOptions Root;
  TScriptOptionGroup* Group = Root.NewGroup("G");
  TScriptStrOption* S = Group->NewString("S", "a");
  std::vector<std::string> Log;
  S->OnValueValidate = TOptionEvent([&](TScriptOption*) { Log.push_back("validate"); });
  // The qualified name selects the member declared in TScriptOption itself, even if a derived
  // class has one of the same name. The root's own OnValueChange is a different event that takes a
  // TScriptOptions.
  S->TScriptOption::OnValueChange = TOptionEvent([&](TScriptOption*) { Log.push_back("value"); });
  // The handler changes the option while its own notification is still running. The new text must
  // be stored without starting the round again, or each callback would be logged more than once.
  S->OnChange = TOptionEvent([&](TScriptOption* O) {
    Log.push_back("change S");
    // A change made inside a callback raises no second round.
    static_cast<TScriptStrOption*>(O)->SetValue("inner");
  });
  Group->OnChange = TOptionEvent([&](TScriptOption*) { Log.push_back("change G"); });
  Root.OnChange = TOptionEvent([&](TScriptOption*) { Log.push_back("change root"); });
  Root.OnValueChange = [&](TScriptOptions*) { Log.push_back("root value"); };
  S->SetValue("b");
  // Validation comes before any change event. After that the round climbs from the option through
  // its group to the root, and the root's value event closes it.
  const std::vector<std::string> Want = {"validate", "value", "change S", "change G", "change root", "root value"};
  EXPECT_EQ(Log, Want);
  EXPECT_EQ(S->Value(), "inner");
  Log.clear();
  S->SetValue("inner");
  EXPECT_TRUE(Log.empty()) << "the same text raises nothing";
  Root.BeginUpdate();
  S->SetValue("quiet");
  EXPECT_TRUE(Log.empty()) << "nothing while the root is updating";
  Root.EndUpdate();
  EXPECT_FALSE(Root.IsUpdating());
}

// Text, flag and colour options compare the new value with the old one first. Combo and selector
// options notify on every set here, even if nothing differs.
TEST(OptionTree, SameValueRaisesNothingExceptForComboAndSelector)
{
  TScriptOptions Root;
  int Changes = 0;
  Root.OnValueChange = [&](TScriptOptions*) { ++Changes; };
  TScriptStrOption* S = Root.NewString("S", "x");
  TScriptBoolOption* B = Root.NewBool("B", true);
  TScriptColorOption* C = Root.NewColor("C", 7);
  TScriptComboOption* K = Root.NewCombo("K", "a\nb");
  TScriptSelectorOption* P = Root.NewSelector("P", "p");
  // Starts the count afresh, so anything raised while building the tree has no effect on the
  // checks.
  Changes = 0;
  S->SetValue("x");
  B->SetValue(true);
  C->SetValue(7);
  EXPECT_EQ(Changes, 0);
  // "a" is already the selected item at index 0, so this call, the next one and the selector's
  // each repeat the present state and still count: three in all.
  K->SetValue("a");
  K->SetItemIndex(0);
  P->SetValue("p");
  EXPECT_EQ(Changes, 3);
}

// Notification has to notice that the option has gone before it goes on to the owner and the root.
TEST(OptionTree, ACallbackThatDeletesItsOptionEndsTheNotification)
{
  TScriptOptions Root;
  TScriptOptionGroup* Group = Root.NewGroup("G");
  TScriptBoolOption* B = Group->NewBool("B", false);
  int OwnerChanges = 0, RootValue = 0;
  Group->OnChange = TOptionEvent([&](TScriptOption*) { ++OwnerChanges; });
  Root.OnValueChange = [&](TScriptOptions*) { ++RootValue; };
  // B dangles once this handler has run, so the checks below look only at the group and the
  // counters.
  B->TScriptOption::OnValueChange = TOptionEvent([](TScriptOption* O) { O->DeleteSelf(); });
  B->SetValue(true);
  EXPECT_EQ(Group->Count(), 0);
  EXPECT_EQ(OwnerChanges, 0);
  EXPECT_EQ(RootValue, 0);
}

// Validate must not stop at the first failure, since each option's handler records its own
// verdict.
TEST(OptionTree, ValidateVisitsEveryOption)
{
  TScriptOptions Root;
  TScriptNumberOption* A = Root.NewNumber("A", 1);
  TScriptNumberOption* B = Root.NewNumber("B", 2);
  int Visits = 0;
  // The callback returns nothing; it reports a bad value by clearing the option's valid flag,
  // which Validate turns into its result.
  A->OnValueValidate = TOptionEvent([&](TScriptOption* O) {
    ++Visits;
    O->SetValueValid(false);
  });
  B->OnValueValidate = TOptionEvent([&](TScriptOption*) { ++Visits; });
  EXPECT_FALSE(Root.Validate());
  EXPECT_EQ(Visits, 2) << "the option after a failure is validated too";
  EXPECT_FALSE(A->ValueValid());
  EXPECT_TRUE(B->ValueValid());
}

TEST(OptionTree, WeakPointersTurnInvalidWithTheirObject)
{
  // Declared outside the block so that it outlives both the option and the whole tree.
  IWeakPtr Kept;
  {
    TScriptOptions Root;
    TScriptStrOption* S = Root.NewString("S", "");
    Kept = S->NewWeakPtr();
    IWeakPtr Other = S->NewWeakPtr();
    EXPECT_TRUE(Kept->Valid());
    EXPECT_EQ(Kept->Value(), S);
    // Releasing makes this one pointer invalid while the option is still alive.
    Other->Release();
    EXPECT_FALSE(Other->Valid());
    S->DeleteSelf();
    EXPECT_FALSE(Kept->Valid());
  }
  // Asking after the tree is destroyed must give null and not a stale address.
  EXPECT_EQ(Kept->GetValue(), nullptr);
}

TEST(OptionTree, CallbacksCallTheEventOrTheScriptCallable)
{
  // Stands in for a script method and records the argument of each call.
  struct TCallable : ICallableMethod {
    std::vector<TScriptOption*> Args;
    void Invoke(TScriptOption* Argument) override { Args.push_back(Argument); }
  };
  TScriptOptions Root;
  TScriptSelectorOption* P = Root.NewSelector("P", "");
  auto Script = std::make_shared<TCallable>();
  P->OnClick.SetCallable(Script);
  EXPECT_TRUE(P->OnClick.Assigned());
  P->Click();
  ASSERT_EQ(Script->Args.size(), 1u);
  EXPECT_EQ(Script->Args[0], P);
  int Bound = 0;
  P->OnClick = [&](TScriptOption*) { ++Bound; };
  // Set again after the event is bound, so the result shows that the event wins even when the
  // callable was set last.
  P->OnClick.SetCallable(Script);
  P->Click();
  EXPECT_EQ(Bound, 1);
  EXPECT_EQ(Script->Args.size(), 1u) << "the bound event wins";
  EXPECT_FALSE(TOptionCallback().Assigned());
}

TEST(OptionTree, ClearingButtonValues)
{
  TScriptOptions Root;
  TScriptSelectorOption* P = Root.NewSelector("P", "");
  std::vector<std::string> Log;
  P->TScriptOption::OnValueChange = TOptionEvent([&](TScriptOption*) { Log.push_back("value"); });
  P->OnClearValue = TOptionEvent([&](TScriptOption*) { Log.push_back("cleared"); });
  // A value can be cleared only if there is one and clearing is allowed; the next lines change one
  // condition at a time.
  EXPECT_FALSE(P->CanClearValue()) << "empty";
  P->SetValue("v");
  EXPECT_TRUE(P->CanClearValue());
  P->SetCanClear(false);
  EXPECT_FALSE(P->CanClearValue());
  P->SetCanClear(true);
  // Setting "v" has already logged a change, which must not be counted with the clearing.
  Log.clear();
  P->ClearValue();
  EXPECT_EQ(P->Value(), "");
  // Clearing is a value change first; the cleared event follows when the value is already empty.
  EXPECT_EQ(Log, (std::vector<std::string>{"value", "cleared"}));
  TScriptButtMaterialOption* B = Root.NewButt("B");
  // A new edge band option starts with a default material, so there is something to clear from the
  // beginning.
  EXPECT_TRUE(B->CanClearValue());
  B->ClearValue();
  EXPECT_FALSE(B->CanClearValue());
  EXPECT_FALSE(Root.NewButton("b")->CanClearValue());
}

// --- inheritance and layout -------------------------------------------------------------

TEST(OptionTree, EnabledVisibleAndColourFollowTheOwners)
{
  TScriptOptions Root;
  TScriptOptionGroup* Group = Root.NewGroup("G");
  TScriptStrOption* S = Group->NewString("S", "");
  EXPECT_TRUE(S->IsEnabled());
  // This flag acts on what lies below the group, not on the group itself, which stays enabled.
  Group->SetChildrenEnabled(false);
  EXPECT_FALSE(S->IsEnabled());
  EXPECT_TRUE(Group->IsEnabled());
  Group->SetChildrenEnabled(true);
  // Disabling the root reaches the string two levels down, although the group between them is
  // still enabled.
  Root.SetEnabled(false);
  EXPECT_FALSE(S->IsEnabled());
  Root.SetEnabled(true);
  Group->SetVisible(false);
  EXPECT_FALSE(S->IsVisible());
  // Visible is the option's own flag and stays true; IsVisible also takes the owners into account.
  EXPECT_TRUE(S->Visible());
  EXPECT_EQ(Root.BackColor(), OptionColorNotSet);
  int RootValue = 0;
  Root.OnValueChange = [&](TScriptOptions*) { ++RootValue; };
  // The option has no colour of its own yet, so it shows the group's. Once it is given one, its
  // own wins.
  Group->SetBackColor(0x00FF00);
  EXPECT_EQ(S->BackColor(), 0x00FF00);
  S->SetBackColor(0x0000FF);
  EXPECT_EQ(S->BackColor(), 0x0000FF);
  EXPECT_EQ(RootValue, 2);
}

// An option without a layout answers with defaults, and only the first setter creates the object.
TEST(OptionTree, LayoutIsMadeOnFirstUseAndNotifies)
{
  TScriptOptions Root;
  TScriptLabelOption* L = Root.NewLabel("L");
  EXPECT_FALSE(L->HasLayout());
  EXPECT_EQ(L->Margins(), (TScriptMargins{3, 3, 3, 3}));
  EXPECT_EQ(L->Align(), 0);
  EXPECT_FALSE(L->AlignWithMargins());
  EXPECT_FALSE(L->HasLayout()) << "reading does not make it";
  int Structure = 0, Changes = 0;
  Root.OnStructureChange = [&](TScriptOptions*) { ++Structure; };
  L->OnChange = TOptionEvent([&](TScriptOption*) { ++Changes; });
  // Creating the layout and changing it count as one change, not two.
  L->SetWordWrap(true);
  EXPECT_TRUE(L->HasLayout());
  EXPECT_TRUE(L->WordWrap());
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Structure, 1);
  L->SetLayout(-1, 10, 20, 30);
  // A left of -1 gives a right of -1 too, and not -1 + 20 = 19. The bottom is the plain sum 10 +
  // 30 = 40.
  EXPECT_EQ(L->Layout()->Right(), -1);
  EXPECT_EQ(L->Layout()->Bottom(), 40);
  // Four values set in one call raise a single structure change.
  EXPECT_EQ(Structure, 2);
  L->SetMargins(1, 2, 3, 4);
  EXPECT_EQ(L->Margins(), (TScriptMargins{1, 2, 3, 4}));
  int Raised = 0;
  // A layout that belongs to no option, used to watch its own event directly.
  TScriptOptionLayout Layout;
  Layout.OnLayoutChanged = [&](TScriptOptionLayout*) { ++Raised; };
  Layout.SetName("n");
  Layout.SetFullName("f");
  EXPECT_EQ(Raised, 0) << "names raise nothing";
  Layout.SetLeft(5);
  Layout.SetWidth(7);
  EXPECT_EQ(Layout.Right(), 12);
  EXPECT_EQ(Raised, 2);
}

// A relative path is joined to the current path without doubling the separator. An absolute path
// is kept as it is, and so is a relative one if there is no current path.
TEST(OptionTree, AbsolutePath)
{
  const struct {
    const char *Current, *Path, *Result;
  } Cases[] = {
      {"", "a.xml", "a.xml"},
      {"/base", "a.xml", "/base/a.xml"},
      {"/base/", "a.xml", "/base/a.xml"},
      {"/base", "/abs/a.xml", "/abs/a.xml"},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(TScriptOptions(C.Current).AbsolutePath(C.Path), C.Result) << C.Current << " " << C.Path;
  // The explicit length keeps the embedded null character; built from the literal alone, the
  // string would end after "a" and be a valid path.
  EXPECT_THROW(TScriptOptions("/base").AbsolutePath(std::string("a\0b", 3)), EScriptOptionError);
}

// --- stored forms -----------------------------------------------------------------------

TEST(OptionTree, XmlRoundTripKeepsFlagsAndKinds)
{
  TSampleTree A;
  A.Fill();
  pugi::xml_document Doc;
  A.Root.SaveTo(Doc.append_child("Options"));
  TSampleTree B;
  // Taken before loading, to prove that the load changed something and that the test does not
  // merely compare two untouched trees.
  const std::string Before = B.State();
  B.Root.LoadFrom(Doc.document_element());
  EXPECT_NE(B.State(), Before);
  EXPECT_EQ(B.State(), A.State());
}

TEST(OptionTree, XbsRoundTripKeepsFlagsAndKinds)
{
  TSampleTree A;
  A.Fill();
  TXBSDoc Doc;
  A.Root.SaveToXBS(&Doc);
  // Through the bytes of a file, as the environment keeps it.
  TXBSDoc Read;
  Read.SetRawByteStr(Doc.GetRawByteStr());
  TSampleTree B;
  B.Root.LoadFromXBS(&Read);
  EXPECT_EQ(B.State(), A.State());
}

TEST(OptionTree, CompressedImageInOneNode)
{
  TSampleTree A;
  A.Fill();
  TXBSDoc Doc;
  TXBSNode* Node = Doc.NodeNew("Options");
  // The whole tree goes into the data bytes of this one node, which therefore gets no children.
  A.Root.SaveToNodeStream(Node);
  ASSERT_GT(Node->GetDataSize(), 0u);
  EXPECT_EQ(Node->Count(), 0);
  TXBSDoc Image;
  // The stored bytes form a complete document themselves, so they can be read back separately to
  // see that the compression flag is set.
  Image.SetRawByteStr(std::string(reinterpret_cast<const char*>(Node->Data().data()), Node->GetDataSize()));
  EXPECT_TRUE(Image.Compress());
  TSampleTree B;
  int Changes = 0;
  B.Root.OnValueChange = [&](TScriptOptions*) { ++Changes; };
  B.Root.LoadFromNode(Node);
  EXPECT_EQ(B.State(), A.State());
  // Loading sets many options, but listeners hear of it once.
  EXPECT_EQ(Changes, 1) << "one change notification of the root";
}

TEST(OptionTree, XbsLeavesOutDefaults)
{
  TScriptOptions Root;
  Root.NewString("", "");
  Root.NewBool("B", false);
  Root.NewNumber("N", 0);
  Root.NewButt("E")->ClearValue();
  TXBSDoc Doc;
  Root.SaveToXBS(&Doc);
  // Items is the only node here: the root's flags are all at their defaults and write nothing.
  ASSERT_EQ(Doc.Count(), 1);
  TXBSNode* Items = Doc.FindNode("Items");
  ASSERT_NE(Items, nullptr);
  // Options with nothing to store still get a node, because loading goes by position.
  ASSERT_EQ(Items->Count(), 4);
  EXPECT_EQ(Items->GetNode(0)->Count(), 0) << "no name, no value, no flags";
  EXPECT_EQ(Items->GetNode(1)->Count(), 1) << "the name only";
  ASSERT_EQ(Items->GetNode(2)->Count(), 2) << "the name and the number, always written";
  EXPECT_EQ(Items->GetNode(2)->GetNode(1)->GetName(), "Value");
  EXPECT_EQ(Items->GetNode(3)->FindNode("Value"), nullptr) << "no edge band, no value";
}

TEST(OptionTree, XmlLayout)
{
  TScriptOptions Root;
  Root.NewBool("B", true)->SetReadOnly(true);
  Root.NewButt("E")->ClearValue();
  // An option that is not stored keeps its place and its name in the output but loses flags and
  // value, even when defaults are written.
  Root.NewString("Hidden", "x")->SetStore(false);
  // Without defaults only ReadOnly appears, since it was changed, next to the value. The cleared
  // band has no Value attribute in either form.
  EXPECT_EQ(XmlText(Root, false),
            "<Options><Items><Item Name=\"B\" ReadOnly=\"True\" Value=\"True\"/><Item Name=\"E\"/>"
            "<Item Name=\"Hidden\"/></Items></Options>");
  EXPECT_EQ(XmlText(Root, true),
            "<Options Enabled=\"True\" ChildrenEnabled=\"True\" Visible=\"True\" ReadOnly=\"False\"><Items>"
            "<Item Name=\"B\" Enabled=\"True\" ChildrenEnabled=\"True\" Visible=\"True\" ReadOnly=\"True\" "
            "Value=\"True\"/><Item Name=\"E\" Enabled=\"True\" ChildrenEnabled=\"True\" Visible=\"True\" "
            "ReadOnly=\"False\"/><Item Name=\"Hidden\"/></Items></Options>");
}

TEST(OptionTree, LoadingMatchesByPositionAndNameAndSkipsWhatIsNotStored)
{
  TScriptOptions Saved;
  Saved.NewString("A", "a stored");
  Saved.NewString("B", "b stored");
  Saved.NewString("C", "c stored");
  // Lies at a position where the loading tree has no option, so it must be passed over.
  Saved.NewString("Extra", "ignored");
  pugi::xml_document Xml;
  Saved.SaveTo(Xml.append_child("Options"));
  TXBSDoc Xbs;
  Saved.SaveToXBS(&Xbs);

  // Form 0 loads the XML and form 1 the XBS document; both must follow the same rules.
  for (int Form = 0; Form < 2; ++Form) {
    TScriptOptions Root;
    TScriptStrOption* A = Root.NewString("A", "a");
    TScriptStrOption* Renamed = Root.NewString("B2", "b");
    TScriptStrOption* C = Root.NewString("C", "c");
    C->SetStore(false);
    if (Form == 0)
      Root.LoadFrom(Xml.document_element());
    else
      Root.LoadFromXBS(&Xbs);
    EXPECT_EQ(A->Value(), "a stored") << Form;
    EXPECT_EQ(Renamed->Value(), "b") << "another name at that position: " << Form;
    EXPECT_EQ(C->Value(), "c") << "not stored: " << Form;
    EXPECT_EQ(Root.Count(), 3) << "loading creates nothing: " << Form;
  }
}

// XML holds the name as text, while the option's name is the number 7. The two must still count as
// equal, or the value would be skipped.
TEST(OptionTree, NumericNamesCompareAsVariants)
{
  TScriptOptions Saved;
  Saved.NewString(7, "seven");
  pugi::xml_document Xml;
  Saved.SaveTo(Xml.append_child("Options"));
  TScriptOptions Root;
  TScriptStrOption* S = Root.NewString(7, "");
  Root.LoadFrom(Xml.document_element());
  EXPECT_EQ(S->Value(), "seven");
}

TEST(OptionTree, OptionFiles)
{
  TTempDir Dir;
  TSampleTree A;
  A.Fill();
  // Save and Load below take bare file names, which are resolved against this path.
  A.Root.SetCurrentPath(Dir.Path());
  A.Root.Save("options.xml");
  const std::string Text = ReadAll(Dir.File("options.xml"));
  // rfind with position 0 tests whether the text begins with this string. Unlike XmlText, a saved
  // file has a declaration and indentation.
  EXPECT_EQ(Text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Options>\n  <Items>\n", 0), 0u) << Text;
  EXPECT_EQ(Text.find("Visible=\"True\""), std::string::npos) << "defaults are left out";
  TSampleTree B;
  B.Root.SetCurrentPath(Dir.Path());
  EXPECT_TRUE(B.Root.Load("options.xml"));
  EXPECT_EQ(B.State(), A.State());
  // A missing file is an ordinary outcome and returns false; a file that is there but malformed
  // throws.
  EXPECT_FALSE(B.Root.Load("missing.xml"));
  // The temporary stream closes at the end of this statement, so the text is on disk before Load
  // reads it.
  std::ofstream(Dir.File("bad.xml")) << "<Options><Items>";
  EXPECT_THROW(B.Root.Load("bad.xml"), EScriptOptionError);
  // The failed load has left the values from the good file in place.
  EXPECT_EQ(B.State(), A.State());
}

TEST(OptionTree, GroupPictures)
{
  TTempDir Dir;
  QImage Picture(6, 4, QImage::Format_RGB32);
  Picture.fill(Qt::red);
  ASSERT_TRUE(Picture.save(QString::fromStdString(Dir.File("p.png"))));
  std::ofstream(Dir.File("broken.png")) << "not a picture";
  std::ofstream(Dir.File("vector.wmf")) << "metafile";
  // Only the real picture gives its size. A missing file, unreadable content, the metafile and an
  // empty name all give 0 by 0 without throwing.
  const struct {
    const char* Image;
    int Width, Height;
  } Cases[] = {{"p.png", 6, 4}, {"missing.png", 0, 0}, {"broken.png", 0, 0}, {"vector.wmf", 0, 0}, {"", 0, 0}};
  for (const auto& C : Cases) {
    TScriptOptions Root(Dir.Path());
    TScriptOptionGroup* G = Root.NewImage("G", C.Image);
    EXPECT_EQ(G->Width(), C.Width) << C.Image;
    EXPECT_EQ(G->Height(), C.Height) << C.Image;
  }
  TScriptOptions Root(Dir.Path());
  TScriptOptionGroup* G = Root.NewImage("G", "missing.png");
  // Reading the size here makes the first attempt fail before the name changes, so the next check
  // shows that the failure is not kept for the new name.
  EXPECT_EQ(G->Width(), 0);
  G->SetImage("p.png");
  EXPECT_EQ(G->Width(), 6) << "a new name is tried again";
}
