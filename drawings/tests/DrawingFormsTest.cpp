// Drawing documents on a windowless workbench: building restores the editor's scale,
// dimension texts, drawing switch and current document on every way out, and the
// document is saved as a sheet file and into a document library.
#include "drawings/sheets/DrawingForms.h"
#include "draft2d/tests/ServicesTestSupport.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/engine/Workbench.h"
#include "persistence/Library.h"
#include "persistence/Stream.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <stdexcept>

namespace {

// Draws one line at the scale it sets, or fails half way.
class TLineDrawing : public TCustomDrawing2DForm {
public:
  using TCustomDrawing2DForm::TCustomDrawing2DForm;
  // The throw comes after the settings are changed and the line is added, so a failing build
  // leaves something to be put back.
  bool Fail = false;
  bool SawNotDraw = false;
  void BuildDrawing() override
  {
    // Sampled while building, since the switch is off again once DrawAction has returned.
    SawNotDraw = Editor().NotDraw;
    // Both values differ from the 2 and 3.5 the test sets beforehand, so a missed restore would
    // show.
    Editor().Drafting.MstbTek = 0.1;
    Editor().ParRaz80.htxtrn = 9;
    AddLin(*OblOkn().TekBufer(), TLinSpec{.Seg = {{0, 0}, {100, 0}}});
    if (Fail)
      throw std::runtime_error("building failed");
  }
};

class DrawingFormsTest : public testing::Test {
protected:
  void SetUp() override
  {
    Params = std::make_unique<TMvrParams>("", false);
    SetMvrParams(Params.get());
    W = MakeDraftWorkbench();
    std::random_device seed;
    Dir = std::filesystem::temp_directory_path() / ("kd_drawforms_" + std::to_string(seed()));
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override
  {
    // The workbench goes while the settings are still installed. The global pointer is cleared
    // next, because Params itself dies later, with the fixture.
    W.reset();
    SetMvrParams(nullptr);
    // With an error code the clean-up reports failure instead of throwing out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
  TEditorContext& Ctx() { return W->Editor().Context; }

  std::unique_ptr<TMvrParams> Params;
  std::unique_ptr<TDraftWorkbench> W;
  std::filesystem::path Dir;
};

} // namespace

TEST_F(DrawingFormsTest, BuildingFailureLeavesTheEditorAsItWas)
{
  TEditorContext other{TestDraftServices()}; // whichever editor is current stays untouched
  TEditorScope current(other);
  Ctx().Drafting.MstbTek = 2;
  Ctx().ParRaz80.htxtrn = 3.5;
  TOblOkn* const doc = W->Editor().Model.OknTek;
  // Failing comes first, so the second pass also shows that the same editor still builds after an
  // exception.
  for (bool fail : {true, false}) {
    TLineDrawing d(nullptr, Ctx(), W->Editor().Model);
    d.Fail = fail;
    if (fail)
      EXPECT_THROW(d.DrawAction(), std::runtime_error);
    else
      d.DrawAction();
    EXPECT_TRUE(d.SawNotDraw);
    EXPECT_EQ(Ctx().Drafting.MstbTek, 2) << fail;
    EXPECT_EQ(Ctx().ParRaz80.htxtrn, 3.5) << fail;
    EXPECT_FALSE(Ctx().NotDraw) << fail;
    EXPECT_EQ(W->Editor().Model.OknTek, doc) << fail;
    // The test never sets this scale. A build that wrote its 0.1 to the current editor instead of
    // its own would show here.
    EXPECT_EQ(other.Drafting.MstbTek, 1);
    // Holds after the failure too: the line was added before the throw, and the document's
    // contents are not rolled back.
    EXPECT_EQ(d.OblOkn().TekBufer()->Count(), 1);
  }
}

TEST_F(DrawingFormsTest, SheetFileAndLibraryEntryReplacingTheOldOne)
{
  TLineDrawing d(nullptr, Ctx(), W->Editor().Model);
  d.DrawAction();
  const std::string file = (Dir / "sheet.frw").string();
  d.SaveToFile(file);
  ASSERT_TRUE(std::filesystem::exists(file));
  {
    TEditorScope scope(Ctx());
    TOblOkn back("", 1.0);
    ASSERT_TRUE(TRWFiles::ReadLDWFromFile(Ctx(), file, back));
    EXPECT_EQ(back.TekBufer()->Count(), 1);
  }

  TLibManager manager;
  std::shared_ptr<ILibrary> lib = manager.CreateLibrary((Dir / "set.bln").string());
  ASSERT_TRUE(lib);
  lib->CreateDirectory("Чертежи");
  lib->SetActivePath("Чертежи\\");
  // The colon cannot stay in the entry's name: it is stored as an underscore, and ".ldw" is
  // appended.
  d.SaveToLibrary(*lib, "Бок: левый");
  const std::string name = "Чертежи\\Бок_ левый.ldw";
  EXPECT_TRUE(lib->FileExists(name));
  // Saved again: one entry, the new sheet.
  {
    // This line is added outside DrawAction, so the test itself makes the editor current and keeps
    // drawing switched off.
    TEditorScope scope(Ctx());
    TNotDrawGuard quiet;
    AddLin(*d.OblOkn().TekBufer(), TLinSpec{.Seg = {{0, 0}, {0, 50}}});
  }
  d.SaveToLibrary(*lib, "Бок: левый");
  std::vector<TLibEntry> files;
  lib->GetFiles("Чертежи", files);
  ASSERT_EQ(files.size(), 1u);
  auto stream = lib->GetFileStream(name, 0);
  ASSERT_TRUE(stream);
  TEditorScope scope(Ctx());
  TOblOkn back("", 1.0);
  ASSERT_TRUE(TRWFiles::ReadLDWFromStream(Ctx(), *stream, back));
  // One line from DrawAction plus the one added by hand. A count of 1 would mean the old sheet was
  // still stored.
  EXPECT_EQ(back.TekBufer()->Count(), 2);
}
