// Damaged and foreign drawing settings files: what is told, what is kept, what is
// written back; the bound on the number of sets; the check of a set file.
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/DrawingError.h"
#include "drawings/tests/DrawingSettingsFixture.h"
#include "services/DialogAnswerer.h"

#include <pugixml.hpp>

#include <filesystem>
#include <string>

namespace {

std::string EmptySets(int Count)
{
  std::string sets;
  for (int i = 0; i < Count; ++i)
    sets += "<CreateDrawingsSet/>";
  return "<CreateDrawingsSets>" + sets + "</CreateDrawingsSets>";
}

int SetElements(const std::string& Text)
{
  pugi::xml_document doc;
  doc.load_string(Text.c_str());
  int count = 0;
  for ([[maybe_unused]] pugi::xml_node set :
       doc.document_element().child("CreateDrawingsSets").children("CreateDrawingsSet"))
    ++count;
  return count;
}

class DrawingSettingsFileTest : public DrawingSettingsTest {
protected:
  // The one message the last step showed; fails unless there was exactly one.
  std::string OnlyMessage()
  {
    EXPECT_EQ(FDialogs.Messages.size(), 1u);
    std::string text = FDialogs.Messages.empty() ? std::string() : FDialogs.Messages.back().Text;
    FDialogs.Messages.clear();
    return text;
  }
  TDialogAnswerer FDialogs;
};

} // namespace

// Each file gives the defaults and one message naming it and the reason; the file
// itself is untouched by reading. A file whose bytes were had is copied aside as
// ".damaged" when the settings replace it; one that could not be opened is never
// written over.
TEST_F(DrawingSettingsFileTest, UnreadableFilesAreToldAndNeverLost)
{
  const struct {
    const char* Name;
    std::string Text; // empty: a folder stands at the file's place
    const char* Reason;
    bool Replaced;
  } cases[] = {
      {"foreign root", "<?xml version=\"1.0\"?>\n<Fasteners><Fastener><Name>Конфирмат</Name></Fastener></Fasteners>",
       "<Fasteners>", true},
      {"no XML", "<Mavor_Create_Drawings><ShowFormParams>N</ShowForm", "mismatch", true},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-no-such\"?><Mavor_Create_Drawings/>", "x-no-such", true},
      {"a folder", "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = FilePath("CreateDrawings.xml");
    std::filesystem::remove_all(path);
    std::filesystem::remove(path + ".damaged");
    if (c.Text.empty()) {
      std::filesystem::create_directory(path);
    } else {
      WriteFile("CreateDrawings.xml", c.Text);
    }

    TCreateDrawingsParams params;
    EXPECT_NO_THROW(params.LoadFromFile(path));
    const std::string message = OnlyMessage();
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
    EXPECT_NE(message.find("по умолчанию"), std::string::npos) << message;
    EXPECT_TRUE(params.ShowParams);
    ASSERT_EQ(params.ParamsSetList.Count(), 1);
    EXPECT_EQ(params.ActiveSet()->Name, "Стандартная");
    if (!c.Text.empty()) {
      EXPECT_EQ(ReadFile(path), c.Text);
    }

    if (c.Replaced) {
      params.SaveToFile(path);
      EXPECT_EQ(ReadFile(path + ".damaged"), c.Text);
      EXPECT_NE(ReadFile(path).find("<Mavor_Create_Drawings>"), std::string::npos);
      // The copy is of the file as it was read, not of the settings written since.
      params.ShowParams = false;
      params.SaveToFile(path);
      EXPECT_EQ(ReadFile(path + ".damaged"), c.Text);
    } else {
      EXPECT_THROW(params.SaveToFile(path), EDrawingError);
      EXPECT_TRUE(std::filesystem::is_directory(path));
    }
  }
  // A missing file is the first start, not a fault.
  TCreateDrawingsParams fresh;
  fresh.LoadFromFile(FilePath("absent.xml"));
  EXPECT_TRUE(FDialogs.Messages.empty());
}

// A file of many empty sets keeps its bound when read and its size when written: each
// empty set that still holds the defaults is written empty, as it was read.
TEST_F(DrawingSettingsFileTest, EmptySetsStayEmptyAndBeyondTheBoundAreDropped)
{
  const std::string input = Document(EmptySets(5000));
  const std::string path = WriteFile("CreateDrawings.xml", input);
  TCreateDrawingsParams params;
  params.LoadFromFile(path);
  EXPECT_EQ(params.ParamsSetList.Count(), MaxDrawingSettingSets);
  EXPECT_EQ(params.ParamsSetList.DroppedCount, 5000 - MaxDrawingSettingSets);
  const std::string message = OnlyMessage();
  EXPECT_NE(message.find(path), std::string::npos) << message;
  EXPECT_NE(message.find(std::to_string(MaxDrawingSettingSets)), std::string::npos) << message;
  // Used, an empty set has the default columns merged in like any other.
  EXPECT_EQ(params.ParamsSetList.Items[255]->Specif.OutInfoFormatPanel.Count(), 30);
  params.ParamsSetList.Items[1]->Name = "Изменённая";
  params.SaveToFile(path);
  EXPECT_EQ(ReadFile(path + ".damaged"), input) << "the dropped sets are kept aside";

  // One full set for the changed one; the rest stay as small as they came.
  TCreateDrawingsParams standard;
  standard.LoadFromFile(FilePath("absent.xml"));
  standard.SaveToFile(FilePath("standard.xml"));
  const std::uintmax_t oneSet = std::filesystem::file_size(FilePath("standard.xml"));
  const std::string written = ReadFile(path);
  EXPECT_LT(written.size(), input.size() + 2 * oneSet);
  EXPECT_EQ(SetElements(written), MaxDrawingSettingSets);

  // Read again, written again: the same text, and no more messages.
  TCreateDrawingsParams again;
  again.LoadFromFile(path);
  EXPECT_TRUE(FDialogs.Messages.empty());
  EXPECT_EQ(again.ParamsSetList.Items[1]->Name, "Изменённая");
  EXPECT_EQ(again.ParamsSetList.Items[0]->Name, "Стандартная");
  again.SaveToFile(FilePath("again.xml"));
  EXPECT_EQ(ReadFile(FilePath("again.xml")), written);
}

// The standard set of a new start and a set made by the program are written in full.
TEST_F(DrawingSettingsFileTest, OnlyEmptySetsAreWrittenEmpty)
{
  const std::string path = WriteFile("CreateDrawings.xml", Document(EmptySets(2)));
  TCreateDrawingsParams params;
  params.LoadFromFile(path);
  params.ParamsSetList.ActiveSetIndex = 1;
  params.CloneActiveParams();
  params.ParamsSetList.Items[1]->Drawing.Advanced.ButtsLineType = 7;
  pugi::xml_document doc;
  params.SaveTo(doc.append_child("Mavor_Create_Drawings"));
  std::vector<bool> empty;
  for (pugi::xml_node set : doc.first_child().child("CreateDrawingsSets").children("CreateDrawingsSet"))
    empty.push_back(!set.first_child());
  EXPECT_EQ(empty, (std::vector<bool>{true, false, false}));

  TCreateDrawingsParams fresh;
  fresh.LoadFromFile(FilePath("absent.xml"));
  pugi::xml_document standard;
  fresh.SaveTo(standard.append_child("Mavor_Create_Drawings"));
  EXPECT_TRUE(standard.first_child().child("CreateDrawingsSets").child("CreateDrawingsSet").child("Name"));
}

// What the dialog's load of a set file refuses, with the reason it tells; the settings
// in force are not touched by the check.
TEST_F(DrawingSettingsFileTest, SetFileCheckRefusesWhatIsNoSetFile)
{
  TCreateDrawingsParams& inForce = CreateDrawingsParams(FilePath("absent.xml"));
  inForce.ActiveSet()->Name = "В работе";
  const struct {
    const char* Name;
    std::string Text; // empty: no file
    const char* Reason;
  } cases[] = {
      {"missing", "", "не найден"},
      {"no XML", "<Mavor_Create_Drawings><unclosed", "at byte"},
      {"foreign root", "<Fasteners/>", "<Fasteners>"},
      {"no setting set", Document("<ShowFormParams>N</ShowFormParams><CreateDrawingsSets/>"), "нет ни одной настройки"},
      {"content error", Document("<CreateDrawingsSets><CreateDrawingsSet><Assembly><SelectedViews></SelectedViews>"
                                 "</Assembly></CreateDrawingsSet></CreateDrawingsSets>"),
       "SelectedViews"},
      {"a set file", Document("<CreateDrawingsSets><CreateDrawingsSet/></CreateDrawingsSets>"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = FilePath("set.pdrw");
    std::filesystem::remove(path);
    if (!c.Text.empty())
      WriteFile("set.pdrw", c.Text);
    const std::string fault = TCreateDrawingsParams::SetFileFault(path);
    if (*c.Reason) {
      EXPECT_NE(fault.find(c.Reason), std::string::npos) << fault;
    } else {
      EXPECT_EQ(fault, "");
    }
    if (!c.Text.empty()) {
      EXPECT_EQ(ReadFile(path), c.Text);
    }
  }
  EXPECT_EQ(FStore.Current(), &inForce);
  EXPECT_EQ(inForce.ActiveSet()->Name, "В работе");
  EXPECT_TRUE(FDialogs.Messages.empty());
}

// Saving over a file read only in part needs its copy first: without one the file
// stays as it was.
TEST_F(DrawingSettingsFileTest, NoCopyAsideNoReplacement)
{
  const std::string text = "<Fasteners/>";
  const std::string path = WriteFile("CreateDrawings.xml", text);
  TCreateDrawingsParams params;
  params.LoadFromFile(path);
  OnlyMessage();
  // A folder where the copy would go.
  std::filesystem::create_directory(path + ".damaged");
  try {
    params.SaveToFile(path);
    FAIL() << "saved without a copy";
  } catch (const EDrawingError& E) {
    EXPECT_NE(E.Message().find(path + ".damaged"), std::string::npos) << E.Message();
  }
  EXPECT_EQ(ReadFile(path), text);
}
