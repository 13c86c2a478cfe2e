// The fastener symbol dialog, offscreen: the lists of the model's and of all symbols,
// the hole editors, the fragment choices, the list upkeep, and that only OK hands the
// working copy back.
#include "drawings/widgets/FastenerSymbolDialog.h"

#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/widgets/tests/SettingsDialogTestSupport.h"
#include "services/DialogAnswerer.h"
#include "settings/DigitsText.h"
#include "draft2d/files/Previews.h"
#include "draft2d/model/DraftServices.h"
#include "widgets/FileDialogs.h"
#include "widgets/PaintBoxWMF.h"

#include <QAction>
#include <QMenu>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

// Reads the rows in the order shown, so comparisons cover the sorting of the list too.
std::vector<std::string> Texts(const QListWidget* List)
{
  std::vector<std::string> out;
  for (int i = 0; i < List->count(); ++i)
    out.push_back(List->item(i)->text().toStdString());
  return out;
}

// Gives each test a temporary folder, a parameter store and a preview source of its own, plus a
// table of symbols to open the dialog on. Store and preview source are installed process-wide, so
// TearDown has to take both out again before the fixture is destroyed.
class HoleSymbols : public TSettingsDialogTest {
protected:
  void SetUp() override
  {
    TSettingsDialogTest::SetUp();
    std::random_device seed;
    // The random number keeps test processes that run at the same time out of each other's folder.
    Dir = std::filesystem::temp_directory_path() / ("kd_symbols_" + std::to_string(seed()));
    std::filesystem::create_directories(Dir);
    // The previous store is remembered for TearDown. Store is a member of the fixture, so a
    // pointer to it left installed would dangle after the test.
    PreviousStore = SetCreateDrawingsParamsStore(&Store);
    // Goes with the short name expected later: four letters and a dot, "Конф." for "Конфирмат
    // 7x50".
    Store.Get((Dir / "CreateDrawings.xml").string()).ActiveSet()->Drawing.Advanced.SizesHolesInfoCountSym = 4;
    // As the program's composition installs it.
    FilePreviewSources().FilePreview = [](const std::string& FileName, QPicture& Picture) {
      return GetFilePreviewWMF(FileName, Picture, EmptyDraftServices());
    };
  }
  void TearDown() override
  {
    // Resets the process-wide sources, so the lambda from SetUp does not serve later tests.
    FilePreviewSources() = TFilePreviewSources{};
    SetCreateDrawingsParamsStore(PreviousStore);
    // With an error code remove_all reports a failure instead of throwing, so a file that cannot
    // be deleted does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
    TSettingsDialogTest::TearDown();
  }
  // The table owns the symbol through a unique_ptr. The returned reference therefore stays valid
  // when further symbols are added and Items reallocates.
  TMvrFastSymbol& Fast(const std::string& Name, bool InModel, const std::string& Fragment = {})
  {
    Table.Items.push_back(std::make_unique<TMvrFastSymbol>());
    TMvrFastSymbol& f = *Table.Items.back();
    f.Name = Name;
    f.InModel = InModel;
    f.FragmentFileName = Fragment;
    return f;
  }
  // A through hole is made with Blind false and Depth 0. InModel belongs to the hole here and is
  // independent of the mark on its fastener.
  static TMvrHoleSymbol& Hole(TMvrFastSymbol& F, double D, double Depth, bool Blind, bool InModel,
                              const std::string& Front = {})
  {
    TMvrHoleSymbol& h = F.AddHole();
    h.Diameter = D;
    h.Depth = Depth;
    h.Blind = Blind;
    h.InModel = InModel;
    h.FrontFragment = Front;
    return h;
  }
  // The symbols of a cabinet: a confirmat and a dowel in the model, two library
  // fittings outside it, one of them with a fragment of its own.
  void Cabinet()
  {
    TMvrFastSymbol& conf = Fast("Конфирмат 7x50", true);
    Hole(conf, 7, 50, true, true);
    // This hole is outside the model although its fastener is in it, so the confirmat shows one
    // hole on the model's page and two on the other.
    Hole(conf, 5, 0, false, false);
    TMvrFastSymbol& dowel = Fast("Шкант 8x30", true);
    Hole(dowel, 8, 30, true, true, "/frg/dowel.frw");
    // This fitting and the next have a blind 7x50 hole like the confirmat's and name the same
    // file. The fragment choice for the confirmat must therefore offer that file once, not twice.
    TMvrFastSymbol& lib = Fast("Евровинт", false);
    Hole(lib, 7, 50, true, false, "/frg/euro.frw");
    TMvrFastSymbol& other = Fast("Винт", false);
    Hole(other, 7, 50, true, false, "/frg/euro.frw");
    Hole(other, 4, 0, false, false);
    TMvrFastSymbol& empty = Fast("Анкер", false);
    Hole(empty, 10, 0, false, false);
  }
  // The list shows names as FormatMaterialName writes them, so the plain name is formatted before
  // comparing. A missing name is recorded as a failure and gives -1.
  int RowOf(QListWidget* List, const std::string& Name)
  {
    for (int i = 0; i < List->count(); ++i)
      if (List->item(i)->text().toStdString() == FormatMaterialName(Name))
        return i;
    ADD_FAILURE() << Name;
    return -1;
  }
  // Passing true to SelectModelPage opens the page of all symbols. The old selection is cleared
  // first, so exactly the given names end up selected.
  void Select(TFormHolesFRG& F, const std::vector<std::string>& Names)
  {
    F.SelectModelPage(true);
    F.ListBoxAll->clearSelection();
    for (const std::string& n : Names)
      F.ListBoxAll->item(RowOf(F.ListBoxAll, n))->setSelected(true);
  }
  // Joins the names in table order, which differs from the sorted order of the list on screen.
  std::string Names(const TMvrFastSymbols& S)
  {
    std::string out;
    for (const auto& f : S.Items)
      out += f->Name + ";";
    return out;
  }

  std::filesystem::path Dir;
  TCreateDrawingsParamsStore Store;
  TCreateDrawingsParamsStore* PreviousStore = nullptr;
  // Plays the caller's table. The dialog edits a copy, so a test that prepares symbols here must
  // do so before it creates the form.
  TMvrFastSymbols Table;
};

TEST_F(HoleSymbols, TheListsShowTheModelsAndAllSymbols)
{
  Cabinet();
  TFormHolesFRG form(Table, THolesFRGMode::Holes);
  EXPECT_EQ(form.windowTitle().toStdString(), "Условные обозначения отверстий крепежа");
  EXPECT_EQ(form.PagesMode->currentIndex(), 0);
  EXPECT_EQ(Texts(form.ListBoxModel),
            (std::vector<std::string>{FormatMaterialName("Конфирмат 7x50"), FormatMaterialName("Шкант 8x30")}));
  EXPECT_EQ(form.ListBoxAll->count(), 5);
  const std::vector<std::string> all = Texts(form.ListBoxAll);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  // The first symbol of the model is chosen, with only its holes in the model.
  ASSERT_NE(form.CurFastSymbol(), nullptr);
  EXPECT_EQ(form.CurFastSymbol()->Name, "Конфирмат 7x50");
  EXPECT_EQ(form.LabelFastCaption->text().toStdString(), "Крепеж:");
  EXPECT_EQ(form.LabelFast->text().toStdString(), FormatMaterialName("Конфирмат 7x50"));
  // A blind hole is written as diameter x depth. The 5 mm hole is missing because it is not in the
  // model.
  EXPECT_EQ(Texts(form.ListBoxHoles), std::vector<std::string>{"D=7x50"});
  EXPECT_EQ(form.EditDiam->text().toStdString(), "7");
  EXPECT_EQ(form.EditDepth->text().toStdString(), "50");
  // From the list of all symbols every hole shows; a through hole has no depth.
  form.SelectModelPage(true);
  EXPECT_TRUE(form.HolesInAll());
  form.SelectFastener(true, RowOf(form.ListBoxAll, "Конфирмат 7x50"));
  // The 5 mm hole was added second but is listed first, so row 0 below is the through hole. Its
  // caption has no depth part.
  EXPECT_EQ(Texts(form.ListBoxHoles), (std::vector<std::string>{"D=5", "D=7x50"}));
  form.SelectHole(0);
  EXPECT_EQ(form.EditDepth->text().toStdString(), "");
  EXPECT_FALSE(form.EditDepth->isEnabled());
  // Back on the model's page its first entry is chosen again.
  form.PageLists->setCurrentIndex(0);
  EXPECT_FALSE(form.HolesInAll());
  EXPECT_EQ(form.CurFastSymbol()->Name, "Конфирмат 7x50");
}

TEST_F(HoleSymbols, AModelWithoutSymbolsClearsTheEditors)
{
  Fast("Евровинт", false);
  TFormHolesFRG form(Table, THolesFRGMode::Holes);
  EXPECT_EQ(form.ListBoxModel->count(), 0);
  EXPECT_EQ(form.CurFastSymbol(), nullptr);
  EXPECT_EQ(form.LabelFast->text().toStdString(), "");
  EXPECT_EQ(form.ListBoxHoles->count(), 0);
  EXPECT_FALSE(form.EditShortName->isEnabled());
  // With no current symbol these two calls have nothing to write to and must simply return.
  form.ShortNameEdited("x");
  form.SetSideFragment(fsFront, "/a.frw");
  // Opening the page of all symbols chooses its first entry, so the editors have a symbol again.
  form.PageLists->setCurrentIndex(1);
  EXPECT_EQ(form.CurFastSymbol()->Name, "Евровинт");
}

// Deleting and importing work on the copy: cancel leaves the caller's table as it was,
// OK hands the result over; a symbol of the model is never deleted.
TEST_F(HoleSymbols, CancelAfterDeletionsAndAnImportLeavesTheTable)
{
  Cabinet();
  const std::string before = SavedXml(Table);
  // The cancelled run comes first because it must leave Table as it was; the second run then
  // starts from the same five symbols and makes the same changes.
  for (const bool ok : {false, true}) {
    TFormHolesFRG form(Table, THolesFRGMode::Holes);
    // Stands in for the real import and adds one symbol with one hole to the table it is given,
    // which is the form's copy.
    form.ImportHoles = [](TMvrFastSymbols& S) {
      S.Items.push_back(std::make_unique<TMvrFastSymbol>());
      S.Items.back()->Name = "Полкодержатель";
      S.Items.back()->AddHole().Diameter = 5;
    };
    Select(form, {"Евровинт", "Шкант 8x30"});
    form.ActionDelete->trigger();
    EXPECT_EQ(Names(form.FastSymbols()), "Конфирмат 7x50;Шкант 8x30;Винт;Анкер;") << "the model's dowel stays";
    form.ActionDeleteUnassigned->trigger();
    EXPECT_EQ(Names(form.FastSymbols()), "Конфирмат 7x50;Шкант 8x30;Винт;")
        << "the screw keeps its fragment, the anchor has nothing";
    form.ActionImport->trigger();
    // Five symbols less the two deleted, plus the imported one, make four. The model's two are
    // untouched.
    EXPECT_EQ(form.ListBoxAll->count(), 4);
    EXPECT_EQ(form.ListBoxModel->count(), 2);
    // Checked before the dialog closes, so in the accepted run too the caller's table changes no
    // earlier than at accept.
    EXPECT_EQ(SavedXml(Table), before);
    if (ok)
      form.accept();
    else
      form.reject();
    // The saved forms must be equal after reject and different after accept.
    EXPECT_EQ(SavedXml(Table) == before, !ok);
  }
  EXPECT_EQ(Names(Table), "Конфирмат 7x50;Шкант 8x30;Винт;Полкодержатель;");
  EXPECT_TRUE(Table.Items[0]->InModel) << "the run-time marks come over too";
}

TEST_F(HoleSymbols, ARightPressSelectsTheEntryUnderThePointer)
{
  Cabinet();
  TFormHolesFRG form(Table, THolesFRGMode::Holes);
  form.PageLists->setCurrentIndex(1);
  form.ListBoxAll->clearSelection();
  const int row = RowOf(form.ListBoxAll, "Винт");
  // visualItemRect gives viewport coordinates, the ones the form is expected to use when it looks
  // up the entry at the signal's point.
  const QPoint at = form.ListBoxAll->visualItemRect(form.ListBoxAll->item(row)).center();
  // Emitting the signal replaces a real right click. The handler selects the entry, sets the
  // actions for it and opens the menu without blocking.
  emit form.ListBoxAll->customContextMenuRequested(at);
  ASSERT_EQ(form.ListBoxAll->selectedItems().size(), 1);
  EXPECT_EQ(form.ListBoxAll->selectedItems()[0], form.ListBoxAll->item(row));
  EXPECT_TRUE(form.ActionDelete->isEnabled());
  // The menu is closed first; the action is then triggered directly and works on the selection the
  // right press made.
  form.PopupAll->close();
  form.ActionDelete->trigger();
  EXPECT_EQ(form.ListBoxAll->count(), 4);
  EXPECT_EQ(form.FastSymbols().FindFast("Винт"), nullptr);
  // Below the last entry nothing is under the pointer: nothing is selected.
  form.ListBoxAll->clearSelection();
  // Two pixels above the lower edge of the viewport lies below the five entries. The press must
  // then leave Delete disabled.
  emit form.ListBoxAll->customContextMenuRequested(QPoint(5, form.ListBoxAll->viewport()->height() - 2));
  EXPECT_FALSE(form.ActionDelete->isEnabled());
  form.PopupAll->close();
}

TEST_F(HoleSymbols, AFailedImportIsReportedAndTheCopyStays)
{
  Cabinet();
  // Has to exist before the import runs, since it receives the message box that would otherwise
  // wait for a user.
  TDialogAnswerer answers;
  TFormHolesFRG form(Table, THolesFRGMode::Holes);
  // The exception leaves the callback while the action is being handled. The form must catch it
  // there and show its text, as exceptions are not meant to pass through Qt's signal delivery.
  form.ImportHoles = [](TMvrFastSymbols&) { throw Exception("Нет базы крепежа"); };
  form.ActionImport->trigger();
  ASSERT_EQ(answers.Messages.size(), 1u);
  EXPECT_EQ(answers.Messages[0].Text, "Нет базы крепежа");
  EXPECT_EQ(answers.Messages[0].DlgType, mtError);
  EXPECT_EQ(form.ListBoxAll->count(), 5);
}

TEST_F(HoleSymbols, TypingTheAutomaticShortNameClearsIt)
{
  Cabinet();
  TFormHolesFRG form(Table, THolesFRGMode::Holes);
  // Points into the form's working copy, so the stored value can be read after each edit.
  TMvrHoleSymbol* hole = form.CurHoleSymbol();
  ASSERT_NE(hole, nullptr);
  const std::string automatic = TMvrHoleSymbol::GetShortNameExt("Конфирмат 7x50", true);
  ASSERT_EQ(automatic, "Конф.");
  EXPECT_EQ(form.EditShortName->text().toStdString(), "Конф") << "shown as the drawings write it";
  // QLineEdit emits textEdited for typing but not for setText, so the test emits it by hand to act
  // as the user.
  emit form.EditShortName->textEdited("КФ");
  EXPECT_EQ(hole->ShortName, "КФ");
  // An empty ShortName stands for the automatic name. Typing "Конф." therefore stores nothing,
  // while "КФ" before it was stored as typed.
  emit form.EditShortName->textEdited(QString::fromStdString(automatic));
  EXPECT_EQ(hole->ShortName, "");
  emit form.EditShortName->textEdited("Конф");
  EXPECT_EQ(hole->ShortName, "Конф") << "only the automatic name with its dot counts as automatic";
}

TEST_F(HoleSymbols, FragmentCombosOfferWhatOtherFastenersUse)
{
  Cabinet();
  TFormHolesFRG form(Table, THolesFRGMode::Holes);
  QComboBox* front = form.Sides[fsFront].Combo;
  // The confirmat's 7x50: the euro screw and the screw both use one file.
  ASSERT_EQ(front->count(), 1);
  EXPECT_EQ(front->itemText(0).toStdString(), "/frg/euro.frw");
  EXPECT_EQ(form.Sides[fsBack].Combo->count(), 0);
  EXPECT_EQ(front->currentText().toStdString(), "");
  // Emits what a user's pick from the list would, and the form then stores the text of entry 0 in
  // the current hole.
  emit front->activated(0);
  EXPECT_EQ(form.CurHoleSymbol()->FrontFragment, "/frg/euro.frw");
  EXPECT_EQ(front->count(), 0) << "the current name is not offered";
  // Enter stores the typed name.
  QComboBox* edge = form.Sides[fsTorec].Combo;
  edge->setEditText("/frg/edge.frw");
  // setEditText alone is not what is tested; the Return key in the line edit makes the form store
  // the typed name.
  QTest::keyClick(edge->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(form.CurHoleSymbol()->TorecFragment, "/frg/edge.frw");
  QTest::mouseClick(form.Sides[fsTorec].ButtonClear, Qt::LeftButton);
  EXPECT_EQ(form.CurHoleSymbol()->TorecFragment, "");
  // The file dialog starts on the current name; a cancelled one keeps it.
  Files.Answer = "/frg/back.frw";
  form.SetSideFragment(fsBack, "/frg/old.frw");
  QTest::mouseClick(form.Sides[fsBack].ButtonChoose, Qt::LeftButton);
  ASSERT_EQ(Files.Runs.size(), 1u);
  EXPECT_EQ(Files.Runs[0].FileName, "/frg/old.frw");
  EXPECT_EQ(Files.Runs[0].Filter, GetDialogProperty(OFRW).Filter);
  EXPECT_EQ(form.CurHoleSymbol()->BackFragment, "/frg/back.frw");
  Files.Answer.clear();
  QTest::mouseClick(form.Sides[fsBack].ButtonChoose, Qt::LeftButton);
  EXPECT_EQ(form.CurHoleSymbol()->BackFragment, "/frg/back.frw");
}

TEST_F(HoleSymbols, ThumbnailsShowReadableFilesOnly)
{
  Cabinet();
  const std::string picture = (Dir / "mark.bmp").string();
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(picture), "BMP"));
  TFormHolesFRG form(Table, THolesFRGMode::Holes);
  QLabel* thumb = form.Sides[fsFront].Thumbnail;
  form.SetSideFragment(fsFront, picture);
  EXPECT_FALSE(thumb->pixmap().isNull());
  // The red picture is still on the label at this point. A file that cannot be read has to remove
  // it, or the thumbnail would show another file's image.
  form.SetSideFragment(fsFront, (Dir / "missing.bmp").string());
  EXPECT_TRUE(thumb->pixmap().isNull());
}

TEST_F(HoleSymbols, PastingCopiesTheNameAndFragmentsNotTheSize)
{
  Cabinet();
  TFormHolesFRG form(Table, THolesFRGMode::Holes);
  // Nothing has been copied in this form yet, so there is nothing to paste.
  EXPECT_FALSE(form.ButtonPaste->isEnabled());
  form.SelectModelPage(true);
  form.SelectFastener(true, RowOf(form.ListBoxAll, "Шкант 8x30"));
  form.CurHoleSymbol()->ShortName = "Ш";
  form.CurHoleSymbol()->TorecFragment = "/frg/t.frw";
  QTest::mouseClick(form.ButtonCopy, Qt::LeftButton);
  // Changes the source after copying. The paste below must still give "Ш", which shows that values
  // were copied and not a pointer to the hole.
  form.CurHoleSymbol()->ShortName = "changed after the copy";
  form.SelectFastener(true, RowOf(form.ListBoxAll, "Винт"));
  // Row 0 of this fastener is its 4 mm through hole, a target that differs from the copied 8x30 in
  // diameter, depth and kind.
  form.SelectHole(0);
  TMvrHoleSymbol* target = form.CurHoleSymbol();
  ASSERT_EQ(target->Diameter, 4);
  QTest::mouseClick(form.ButtonPaste, Qt::LeftButton);
  EXPECT_EQ(target->ShortName, "Ш");
  EXPECT_EQ(target->FrontFragment, "/frg/dowel.frw");
  // The dowel has no back fragment, and the target's is empty as well after the paste.
  EXPECT_EQ(target->BackFragment, "");
  EXPECT_EQ(target->TorecFragment, "/frg/t.frw");
  EXPECT_EQ(target->Diameter, 4);
  // The source hole is blind; the target stays a through hole, since its geometry is not part of
  // the paste.
  EXPECT_FALSE(target->Blind);
  EXPECT_EQ(form.EditShortName->text().toStdString(), "Ш");
}

TEST_F(HoleSymbols, TheFastenerTableModeEditsOneFilePerFastener)
{
  Cabinet();
  // Set in the caller's table before the form is created, because the form takes its copy then.
  Table.Items[0]->FragmentFileName = (Dir / "missing.frw").string();
  TFormHolesFRG form(Table, THolesFRGMode::Fasteners);
  EXPECT_EQ(form.windowTitle().toStdString(), "Условные обозначения крепежа");
  EXPECT_EQ(form.PagesMode->currentIndex(), 1);
  EXPECT_EQ(form.ComboFast->currentText().toStdString(), (Dir / "missing.frw").string());
  EXPECT_TRUE(form.FPreview->PictureSize().isEmpty()) << "a missing file leaves the preview empty";
  QTest::mouseClick(form.ButtonFastClear, Qt::LeftButton);
  EXPECT_EQ(form.CurFastSymbol()->FragmentFileName, "");
  Files.Answer = "/pic/conf.frw";
  QTest::mouseClick(form.ButtonFastChoose, Qt::LeftButton);
  ASSERT_EQ(Files.Runs.size(), 1u);
  // Fastener files use the OFFRW_Picture filter, while the sides of a hole use OFRW.
  EXPECT_EQ(Files.Runs[0].Filter, GetDialogProperty(OFFRW_Picture).Filter);
  EXPECT_EQ(form.CurFastSymbol()->FragmentFileName, "/pic/conf.frw");
  // The answer must be prepared before the dialog is shown: the call further down blocks until
  // this lambda accepts or rejects the form.
  AnswerModal<TFormHolesFRG>([](TFormHolesFRG& F) {
    // The dialog with its frame has to fit a screen of 1366 x 768.
    EXPECT_LE(F.frameGeometry().width(), 1366);
    EXPECT_LE(F.frameGeometry().height(), 768);
    F.CurFastSymbol()->FragmentFileName = "/pic/x.frw";
    F.accept();
  });
  // Accepting gives true and brings the edited file name back into Table.
  EXPECT_TRUE(ShowFastenerSymbolsDialog(nullptr, Table));
  EXPECT_EQ(Table.Items[0]->FragmentFileName, "/pic/x.frw");
  AnswerModal<TFormHolesFRG>([](TFormHolesFRG& F) {
    // This name goes into the working copy of the second dialog. After reject the call returns
    // false and the hole in Table still has its empty short name.
    F.CurHoleSymbol()->ShortName = "lost";
    F.reject();
  });
  EXPECT_FALSE(ShowHoleSymbolsDialog(nullptr, Table));
  EXPECT_EQ(Table.Items[0]->Holes[0]->ShortName, "");
}

} // namespace
