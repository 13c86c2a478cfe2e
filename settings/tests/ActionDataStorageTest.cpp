// The stored settings of interactive commands ("ActionData.xml" and the environment
// sections).
#include "settings/ActionDataStorage.h"

#include "persistence/AppEnvironment.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "platform/Unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Owns a fresh folder and removes it with its content on destruction. Tests declare it first, so
// it is destroyed last, after any storage that may still write into it.
class TTempDir {
public:
  TTempDir()
  {
    // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array.
    char Pattern[] = "/tmp/kd_actiondata_XXXXXX";
    FPath = ::mkdtemp(Pattern);
  }
  ~TTempDir()
  {
    std::error_code E;
    // Gives the owner full rights to the folder again, which removal needs. The error object keeps
    // both calls from throwing out of the destructor.
    fs::permissions(FPath, fs::perms::owner_all, fs::perm_options::add, E);
    fs::remove_all(FPath, E);
  }
  std::string File(const std::string& Name) const { return (fs::path(FPath) / Name).string(); }

private:
  std::string FPath;
};

std::string ReadAll(const std::string& FileName)
{
  // Binary mode keeps line endings as stored, so CR LF in a list can be compared exactly.
  std::ifstream In(FileName, std::ios::binary);
  std::ostringstream S;
  S << In.rdbuf();
  return S.str();
}

void WriteAll(const std::string& FileName, const std::string& Text)
{
  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // the next line of a test runs.
  std::ofstream(FileName, std::ios::binary) << Text;
}

// A command as the storage sees it: its class name and its four stored forms.
struct TProbeAction {
  std::string Name = "TProbeAction";
  // The flags choose what SaveTo and SaveToXBS write. With all of them false the command stores
  // nothing, which is how a test gets an empty element and an empty section.
  bool WriteChild = true;
  bool WriteAttribute = false;
  bool WriteSection = true;
  std::string Value = "v";
  std::string Loaded;
  std::string LoadedXBS;
  // Counting the calls tells a load that never happened from one that found an empty value.
  int XmlLoads = 0, XbsLoads = 0;

  const std::string& ClassName() const { return Name; }
  void SaveTo(pugi::xml_node Node)
  {
    if (WriteAttribute)
      Node.append_attribute("Mode").set_value(Value.c_str());
    if (WriteChild)
      Node.append_child("Setting").text().set(Value.c_str());
  }
  void LoadFrom(pugi::xml_node Node)
  {
    ++XmlLoads;
    // The child wins over the attribute; with neither present the result is an empty text.
    Loaded = Node.child("Setting") ? Node.child("Setting").text().get() : Node.attribute("Mode").value();
  }
  void SaveToXBS(TXBSNode* Node)
  {
    if (WriteSection)
      Node->WriteString("Setting", Value);
  }
  void LoadFromXBS(TXBSNode* Node)
  {
    ++XbsLoads;
    LoadedXBS = Node->ReadString("Setting");
  }
};

} // namespace

// --- the file ---------------------------------------------------------------------------

TEST(ActionDataStorage, FileLayoutGolden)
{
  TTempDir Dir;
  const std::string File = Dir.File("ActionData.xml");
  TAppEnvironment Env("", false);
  {
    // The inner block destroys the storage without a call to Close, so the file compared below
    // must have been written by the destructor.
    TActionDataStorage Storage(File, &Env);
    EXPECT_EQ(Storage.LoadResult().Status, TActionDataLoadResult::Missing);
    TProbeAction Contour;
    Contour.Name = "TContourEditorAction";
    Contour.Value = "Контур";
    Storage.SaveAction(&Contour);
    TProbeAction Attributes;
    Attributes.Name = "TAttributeAction";
    Attributes.WriteChild = false;
    Attributes.WriteAttribute = true;
    Attributes.Value = "2";
    Storage.SaveAction(&Attributes);
    TActionDataStorageList* List = Storage.GetStringList("Recent");
    List->Add("beta");
    List->Add("Alpha");
    // Differs from "Alpha" only in case, so the list must drop it. The expected file holds the two
    // remaining entries sorted, not in the order they were added.
    List->Add("alpha");
  }
  EXPECT_EQ(ReadAll(File), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<ActionData>\n"
                           "  <TContourEditorAction>\n"
                           "    <Setting>Контур</Setting>\n"
                           "  </TContourEditorAction>\n"
                           "  <TAttributeAction Mode=\"2\" />\n"
                           "  <Recent>Alpha\r\nbeta\r\n</Recent>\n"
                           "</ActionData>\n");
  // A second storage on the same file proves that the layout above can also be read back.
  TActionDataStorage Again(File, &Env);
  EXPECT_EQ(Again.LoadResult().Status, TActionDataLoadResult::Loaded);
  TActionDataStorageList* List = Again.GetStringList("Recent");
  ASSERT_EQ(List->Count(), 2);
  EXPECT_EQ(List->Strings(0), "Alpha");
  EXPECT_EQ(List->Strings(1), "beta");
  TProbeAction Attributes;
  Attributes.Name = "TAttributeAction";
  Again.LoadAction(&Attributes);
  EXPECT_EQ(Attributes.Loaded, "2") << "what a command stored in attributes alone survives";
}

TEST(ActionDataStorage, DamagedFileIsLeftUntouched)
{
  TTempDir Dir;
  enum TKind { Plain, Folder, Pipe };
  struct TCase {
    const char* Name;
    TKind Kind;
    const char* Text;
  };
  // Three texts that cannot be loaded and two paths that are no regular files. Each must give a
  // failed load, an empty root with the usual name, and an unchanged path.
  const TCase Cases[] = {
      {"malformed", Plain, "<ActionData><TProbeAction><Setting>kept"},
      {"no element", Plain, "<?xml version=\"1.0\"?>"},
      {"unknown encoding", Plain, "<?xml version=\"1.0\" encoding=\"x-none\"?><ActionData/>"},
      {"folder", Folder, nullptr},
      // Never opened: reading a pipe would wait for a writer.
      {"pipe", Pipe, nullptr},
  };
  TAppEnvironment Env("", false);
  for (const TCase& C : Cases) {
    const std::string File = Dir.File(std::string(C.Name) + ".xml");
    if (C.Kind == Plain)
      WriteAll(File, C.Text);
    else if (C.Kind == Folder)
      fs::create_directory(File);
    else
      ASSERT_EQ(::mkfifo(File.c_str(), 0600), 0);
    {
      TActionDataStorage Storage(File, &Env);
      EXPECT_TRUE(Storage.LoadResult().Failed()) << C.Name;
      // The message has to name the file.
      EXPECT_NE(Storage.LoadResult().Error.find(File), std::string::npos) << C.Name;
      EXPECT_EQ(Storage.GetRoot().name(), std::string("ActionData")) << C.Name;
      EXPECT_FALSE(Storage.GetRoot().first_child()) << C.Name;
      TProbeAction Probe;
      // Puts something into the storage, so that the refusals below concern a storage that does
      // have content to write.
      Storage.SaveAction(&Probe);
      // After a failed load an explicit save raises an error, while Close stays silent; neither
      // may replace what could not be read.
      EXPECT_THROW(Storage.SaveToFile(File), EActionDataError) << C.Name;
      EXPECT_NO_THROW(Storage.Close()) << "a release writes nothing over it: " << C.Name;
    }
    if (C.Kind == Plain)
      EXPECT_EQ(ReadAll(File), C.Text) << C.Name;
    else if (C.Kind == Folder)
      EXPECT_TRUE(fs::is_directory(File)) << C.Name;
    else
      EXPECT_TRUE(fs::is_fifo(File)) << C.Name;
  }
}

TEST(ActionDataStorage, UnreadableFileIsLeftUntouched)
{
  TTempDir Dir;
  const std::string File = Dir.File("ActionData.xml");
  const std::string Text = "<ActionData><TProbeAction><Setting>kept</Setting></TProbeAction></ActionData>";
  WriteAll(File, Text);
  // Write permission alone remains, so the file exists and can be replaced but not read.
  fs::permissions(File, fs::perms::owner_write, fs::perm_options::replace);
  // The mode refuses the reading only to an ordinary user, who owns the folder and file.
  ASSERT_TRUE(GiveToUnprivileged(Dir.File("")) && GiveToUnprivileged(File));
  enum { Refused, Read };
  // The outcome comes back as a number and is checked out here: Refused is 0 and Read is 1.
  const int Child = RunUnprivileged([&] {
    TAppEnvironment Env("", false);
    TActionDataStorage Storage(File, &Env);
    return Storage.LoadResult().Failed() ? int(Refused) : int(Read);
  });
  EXPECT_EQ(Child, Refused);
  // The right to read has to return before ReadAll, which would otherwise give an ordinary user an
  // empty text.
  fs::permissions(File, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  EXPECT_EQ(ReadAll(File), Text);
}

TEST(ActionDataStorage, ALaterGoodLoadAllowsSavingAgain)
{
  TTempDir Dir;
  const std::string File = Dir.File("ActionData.xml");
  // The first load has to fail, so that the test starts from a storage that refuses to save.
  WriteAll(File, "<broken");
  TAppEnvironment Env("", false);
  TActionDataStorage Storage(File, &Env);
  ASSERT_TRUE(Storage.LoadResult().Failed());
  // The root has a foreign name on purpose: the load must accept it, keep its children and rename
  // it.
  WriteAll(File, "<Other><TProbeAction><Setting>x</Setting></TProbeAction></Other>");
  EXPECT_EQ(Storage.LoadFromFile(File).Status, TActionDataLoadResult::Loaded);
  EXPECT_EQ(Storage.GetRoot().name(), std::string("ActionData")) << "the root takes its name";
  TProbeAction Probe;
  Storage.LoadAction(&Probe);
  EXPECT_EQ(Probe.Loaded, "x");
  Storage.Close();
  // The root element must start right after the first line break, that is, on the line below the
  // XML declaration.
  EXPECT_EQ(ReadAll(File).find("<ActionData>"), ReadAll(File).find('\n') + 1);
}

TEST(ActionDataStorage, WriteFailureReachesTheCaller)
{
  TTempDir Dir;
  TAppEnvironment Env("", false);
  // A missing folder counts as a missing file and not as a failed load, so saving stays allowed
  // and the error shows up only on writing. No action is saved first, so Close has to attempt the
  // write even for an untouched storage.
  TActionDataStorage Storage(Dir.File("no/such/folder/ActionData.xml"), &Env);
  EXPECT_EQ(Storage.LoadResult().Status, TActionDataLoadResult::Missing);
  EXPECT_THROW(Storage.Close(), EActionDataError);
}

TEST(ActionDataStorage, MemoryStorageWritesNoFile)
{
  TAppEnvironment Env("", false);
  // An empty file name keeps the storage in memory. The last check shows that its elements are
  // still there after Close.
  TActionDataStorage Storage("", &Env);
  EXPECT_EQ(Storage.FileName(), "");
  TProbeAction Probe;
  Storage.SaveAction(&Probe);
  EXPECT_NO_THROW(Storage.Close());
  EXPECT_TRUE(Storage.NodeByName("TProbeAction", false));
}

// --- commands ---------------------------------------------------------------------------

TEST(ActionDataStorage, SaveAndLoadActions)
{
  TAppEnvironment Env("", false);
  TActionDataStorage Storage("", &Env);
  TProbeAction Missing;
  Storage.LoadAction(&Missing);
  // The sum is zero only if neither LoadFrom nor LoadFromXBS was called.
  EXPECT_EQ(Missing.XmlLoads + Missing.XbsLoads, 0) << "nothing stored, nothing read";
  EXPECT_FALSE(Storage.NodeByName("TProbeAction", false)) << "loading creates nothing";
  EXPECT_EQ(Env.Section("TProbeAction", false), nullptr);

  TProbeAction First;
  First.Name = "TFirst";
  Storage.SaveAction(&First);
  TProbeAction Probe;
  Probe.Value = "one";
  Storage.SaveAction(&Probe);
  TProbeAction Last;
  Last.Name = "TLast";
  Storage.SaveAction(&Last);
  // Saved again between two neighbours, so the checks below can tell replacing in place from
  // removing and appending at the end.
  Probe.Value = "two";
  Storage.SaveAction(&Probe);

  pugi::xml_node Root = Storage.GetRoot();
  std::vector<std::string> Names;
  for (pugi::xml_node N = Root.first_child(); N; N = N.next_sibling())
    Names.push_back(N.name());
  EXPECT_EQ(Names, (std::vector<std::string>{"TFirst", "TProbeAction", "TLast"})) << "the element keeps its place";
  pugi::xml_node Node = Storage.NodeByName("TProbeAction", false);
  // SaveTo appends a child on each call, so a count of one shows that the storage cleared the old
  // content first.
  EXPECT_EQ(std::distance(Node.children().begin(), Node.children().end()), 1) << "children replaced";

  TProbeAction Reader;
  Storage.LoadAction(&Reader);
  // Both forms must carry the second value: the element in the storage and the section in the
  // environment.
  EXPECT_EQ(Reader.Loaded, "two");
  EXPECT_EQ(Reader.LoadedXBS, "two");
  EXPECT_FALSE(Storage.NodeByName("tprobeaction", false)) << "names compare with their case";

  // WriteAttribute is already false, so this save writes nothing in either form, and both earlier
  // entries must disappear.
  Probe.WriteChild = false;
  Probe.WriteSection = false;
  Storage.SaveAction(&Probe);
  EXPECT_FALSE(Storage.NodeByName("TProbeAction", false)) << "an element left empty goes";
  EXPECT_EQ(Env.Section("TProbeAction", false), nullptr) << "so does an empty section";
}

TEST(ActionDataStorage, StringLists)
{
  TAppEnvironment Env("", false);
  TActionDataStorage Storage("", &Env);
  TActionDataStorageList* A = Storage.GetStringList("A");
  // Asking again for a name returns the same object, so changes made through either pointer meet
  // in one list.
  EXPECT_EQ(Storage.GetStringList("A"), A);
  TActionDataStorageList* Lower = Storage.GetStringList("a");
  // List names differ by case, although the entries inside a list are compared without it.
  EXPECT_NE(Lower, A);
  EXPECT_TRUE(Storage.NodeByName("A", false)) << "a list makes its element";
  EXPECT_TRUE(Storage.NodeByName("a", false));
  // Mixes all three line endings with unsorted entries. "B" repeats "b" and is dropped, the
  // earlier spelling stays, and sorting gives a, b, c.
  A->SetText("c\nb\r\nB\ra");
  ASSERT_EQ(A->Count(), 3);
  EXPECT_EQ(A->Text(), "a\r\nb\r\nc\r\n");
  // The search ignores case: "C" finds "c" at index 2.
  EXPECT_EQ(A->IndexOf("C"), 2);
  EXPECT_EQ(A->IndexOf("d"), -1);
  A->Delete(0);
  // Two entries are left after the first deletion, so index 5 is out of range and must raise an
  // error without changing the list.
  EXPECT_THROW(A->Delete(5), ERangeError);
  // Flush carries the list into its element, so the text checked next shows the deletion of "a".
  A->Flush();
  EXPECT_EQ(std::string(Storage.NodeByName("A", false).text().get()), "b\r\nc\r\n");
}
