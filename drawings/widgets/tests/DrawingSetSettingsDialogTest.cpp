// The drawing-set settings dialog, offscreen: shown or not, the set commands and their
// refusals, the maker's lists on the active set's filters, the text-output boxes, the
// sort choice, the checks of OK, every bound option through the controls and back,
// set files saved and loaded, and the remembered pages.
#include "drawings/widgets/DrawingSetSettingsDialog.h"

#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/maker/DrawingMaker.h"
#include "drawings/settings/DrawingSetPartsLists.h"
#include "drawings/partner/OrderData.h"
#include "drawings/widgets/tests/WindowTestSupport.h"
#include "services/DialogAnswerer.h"
#include "services/Localization.h"
#include "widgets/ComponentTranslation.h"
#include "settings/tests/AnsweringFileDialogs.h"
#include "drawings/widgets/ModelViewFrames.h"
#include "furniture/FurnitureModel.h"
#include "kernel3d/Model3D.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using TFakeFileDialogs = TInstalledFileDialogs;

// Writes the set under a bare node and returns the text. Two sets compared this way are equal as
// far as SaveTo writes them; an option it left out would go unnoticed.
std::string SetXml(const TCreateDrawingsParamsSet& Set)
{
  pugi::xml_document doc;
  Set.SaveTo(doc.append_child("Set"));
  std::ostringstream out;
  doc.save(out);
  return out.str();
}

// The first line where two texts differ, with its number; empty when they are equal.
std::string FirstDifference(const std::string& A, const std::string& B)
{
  std::istringstream a(A), b(B);
  std::string la, lb;
  for (int n = 1;; ++n) {
    const bool ga = bool(std::getline(a, la)), gb = bool(std::getline(b, lb));
    if (!ga && !gb)
      return {};
    // A getline that fails at the end of its text can leave the previous line in the string, so
    // the side that ran out is printed as empty brackets and not from la or lb.
    if (!ga || !gb || la != lb)
      return "line " + std::to_string(n) + ": [" + (ga ? la : "") + "] expected [" + (gb ? lb : "") + "]";
  }
}

// Gives each test a settings store of its own, a directory for its files and a maker already bound
// to the active set. Message, input and file dialogs are answered from Answers and Files, so a
// test queues the answer before the click that needs it.
class DrawingSetDialog : public TDrawingWindowTest {
protected:
  void SetUp() override
  {
    TDrawingWindowTest::SetUp();
    // The process id keeps test processes running at the same time out of each other's directory.
    Dir = fs::temp_directory_path() / ("drawing_set_dialog_" + std::to_string(::getpid()));
    fs::create_directories(Dir);
    // The store is installed before the maker is made, so that SetActiveParams binds the maker to
    // this test's settings and not to those of the previous store.
    PreviousStore = SetCreateDrawingsParamsStore(&Store);
    Store.Get((Dir / "CreateDrawings.xml").string());
    Maker = std::make_unique<TDrawingMaker>();
    Maker->SetActiveParams();
  }
  void TearDown() override
  {
    // The maker goes first because it holds addresses of filters that lie inside the store's sets.
    // The directory goes after the store that was given a path in it.
    Maker.reset();
    Store.Free();
    SetCreateDrawingsParamsStore(PreviousStore);
    fs::remove_all(Dir);
    TDrawingWindowTest::TearDown();
  }
  TCreateDrawingsParams& P() { return CreateDrawingsParams(); }
  // Sets named Names, the first one active.
  void MakeSets(std::initializer_list<const char*> Names)
  {
    // Clearing the list leaves the maker pointing at filters of the sets just dropped, so the
    // list, the active index and SetActiveParams have to follow in this order before the maker is
    // used again.
    P().ParamsSetList.Items.clear();
    for (const char* n : Names)
      P().ParamsSetList.Add().Name = n;
    P().ParamsSetList.ActiveSetIndex = 0;
    Maker->SetActiveParams();
  }
  std::unique_ptr<TFormDrawingsMain> Dialog()
  {
    // A product name is typed in because OK refuses a blank one outside a project run. It replaces
    // whatever product the dialog took from an article, so tests of that field set it again.
    auto form = std::make_unique<TFormDrawingsMain>(*Maker);
    form->EditProduct->setText("Шкаф");
    return form;
  }
  template <class W>
  W* Find(TFormDrawingsMain& F, const char* Name)
  {
    // Looks up by object name and by type, so a control that exists with another class fails as
    // well. The failure is recorded and null is returned, since a function with a result cannot
    // use ASSERT.
    W* w = F.findChild<W*>(Name);
    EXPECT_NE(w, nullptr) << Name;
    return w;
  }
  bool MakerFollows(TCreateDrawingsParamsSet& Set)
  {
    // Compares addresses, not contents: a maker working on an equal copy of the filters would fail
    // here, because ticks changed in it would not reach the set. The fastener filter and both edge
    // filters are checked.
    return Maker->Fasteners().FastFilter == &Set.Drawing.Advanced.FastFilter &&
           Maker->ButtsDrawing().ButtFilter() == &Set.Drawing.Advanced.ButtFilter &&
           Maker->ButtsSpecif().ButtFilter() == &Set.Specif.ButtFilter;
  }

  // Clicks Button and answers the modal window it opens with Result; the window's
  // class, empty when none opened.
  std::string OpenedBy(QAbstractButton* Button, int Result = QDialog::Rejected)
  {
    std::string opened;
    // Queued before the click because a modal dialog keeps click() from returning; the timer then
    // fires inside that dialog's own event loop, notes its class and closes it.
    QTimer::singleShot(0, [&] {
      // The settings dialog itself does not count as an opened window, so a button that opens
      // nothing gives an empty string.
      if (QWidget* w = QApplication::activeModalWidget(); w && !qobject_cast<TFormDrawingsMain*>(w)) {
        opened = w->metaObject()->className();
        if (auto* d = qobject_cast<QDialog*>(w))
          d->done(Result);
      }
    });
    Button->click();
    // If no window opened, the timer is still pending. It must run here, while the local string it
    // refers to exists.
    QApplication::processEvents();
    return opened;
  }

  // Holds the store's file and the set files a test writes; removed as a whole in TearDown.
  fs::path Dir;
  TCreateDrawingsParamsStore Store;
  // The store that was in force before the test, put back in TearDown.
  TCreateDrawingsParamsStore* PreviousStore = nullptr;
  // Held by pointer so that TearDown can destroy it before the store is freed.
  std::unique_ptr<TDrawingMaker> Maker;
  // Takes the queued answers to message and input boxes and records what was asked, in order, for
  // the tests to inspect.
  TDialogAnswerer Answers;
  TFakeFileDialogs Files;
};

TEST_F(DrawingSetDialog, ShownOnlyWhenTheSettingsAskForIt)
{
  // The timer closes the dialog if it appears; otherwise it finds no modal form and seen stays
  // false. With show false the expected pair is seen false and result true, with show true it is
  // the reverse.
  for (bool show : {false, true}) {
    P().ShowParams = show;
    bool seen = false;
    QTimer::singleShot(0, [&] {
      if (auto* form = qobject_cast<TFormDrawingsMain*>(QApplication::activeModalWidget())) {
        seen = true;
        form->reject();
      }
    });
    const bool goOn = ShowFormDrawingsMain(*Maker);
    // Runs a timer left over from the pass where nothing was shown, before the seen it refers to
    // goes out of scope.
    QApplication::processEvents();
    EXPECT_EQ(seen, show);
    // Nothing shown counts as OK; the dialog cancelled stops the maker.
    EXPECT_EQ(goOn, !show);
  }
}

TEST_F(DrawingSetDialog, TheMakerTakesTheFiltersOfEveryNewActiveSet)
{
  MakeSets({"Первая", "Вторая"});
  // Just the second set has names unchecked, so the answers of UnChecked below tell which set's
  // filters the maker is reading.
  P().ParamsSetList.Items[1]->Drawing.Advanced.ButtFilter.UserUnChecked = {"Кромка 2"};
  P().ParamsSetList.Items[1]->Drawing.Advanced.FastFilter.UserUnChecked = {"Шкант"};
  auto form = Dialog();
  ASSERT_TRUE(MakerFollows(*P().ParamsSetList.Items[0]));
  EXPECT_FALSE(Maker->ButtsDrawing().UnChecked("Кромка 2"));

  // Choosing another set in the box must change the active index, the maker's filters and the
  // caption together, without OK.
  form->ComboSets->setCurrentIndex(1);
  ASSERT_EQ(P().ParamsSetList.ActiveSetIndex, 1);
  EXPECT_TRUE(MakerFollows(*P().ParamsSetList.Items[1]));
  EXPECT_TRUE(Maker->ButtsDrawing().UnChecked("Кромка 2"));
  EXPECT_TRUE(Maker->Fasteners().UnChecked("Шкант"));
  EXPECT_EQ(form->windowTitle().toStdString(), "Создание чертежей и таблиц - [Вторая]");

  Answers.AnswerInput("Третья");
  form->ButtonAdd->click();
  ASSERT_EQ(P().ParamsSetList.Count(), 3);
  EXPECT_EQ(P().ActiveSet()->Name, "Третья");
  // Together with the next check this tells a copy from a shared filter: the maker points into the
  // third set itself, and that set's filter still has the second set's unchecked name.
  EXPECT_TRUE(MakerFollows(*P().ParamsSetList.Items[2]));
  // The clone keeps the filters of the set it was made from.
  EXPECT_TRUE(Maker->ButtsDrawing().UnChecked("Кромка 2"));
  EXPECT_EQ(form->ComboSets->currentText().toStdString(), "Третья");
}

TEST_F(DrawingSetDialog, TakenAndEmptyNamesAreRefused)
{
  MakeSets({"Стандартная", "Своя"});
  auto form = Dialog();
  // Each row is a button, the name typed and the message expected. "сВОЯ" collides with "Своя", so
  // letter case does not make a name new; two spaces count as empty; and renaming the active set
  // to the name it already has is refused as taken.
  const struct {
    QPushButton* Button;
    const char* Typed;
    const char* Message;
  } cases[] = {
      {form->ButtonRename, "Стандартная", "Настройка с таким наименованием уже существует, введите новое название"},
      {form->ButtonAdd, "сВОЯ", "Настройка с таким наименованием уже существует, введите новое название"},
      {form->ButtonAdd, "", "Недопустимое наименование настройки, введите новое"},
      {form->ButtonRename, "  ", "Недопустимое наименование настройки, введите новое"},
  };
  for (const auto& c : cases) {
    // Messages are cleared for each row so that index 0 is this row's message. Inputs are left to
    // collect, which is why Inputs[0] after the loop is still the first rename.
    Answers.Messages.clear();
    Answers.AnswerInput(std::string(c.Typed));
    Answers.AnswerMessage(mrOk);
    c.Button->click();
    ASSERT_EQ(Answers.Messages.size(), 1u) << c.Typed;
    EXPECT_EQ(Answers.Messages[0].Text, c.Message);
    // A refusal leaves both the number of sets and the active set's name as they were.
    EXPECT_EQ(P().ParamsSetList.Count(), 2);
    EXPECT_EQ(P().ActiveSet()->Name, "Стандартная");
  }
  // The rename asks with the current name.
  EXPECT_EQ(Answers.Inputs[0].Value, "Стандартная");
  EXPECT_EQ(Answers.Inputs[0].Caption, "Переименование настройки");

  // An accepted name has to reach the set and also the item already shown in the box.
  Answers.AnswerInput("Новое имя");
  form->ButtonRename->click();
  EXPECT_EQ(P().ActiveSet()->Name, "Новое имя");
  EXPECT_EQ(form->ComboSets->itemText(0).toStdString(), "Новое имя");
}

TEST_F(DrawingSetDialog, DeletingTheFirstOfThreeMakesTheSecondActiveAtZero)
{
  MakeSets({"A", "B", "C"});
  // Marks the second set with a value a new set does not hold, so the box checked after the
  // deletion shows whether the controls were loaded again from the set that became active.
  P().ParamsSetList.Items[1]->Drawing.GabaritSize = gsDetail;
  auto form = Dialog();
  Maker->ButtsDrawing().UnCheckAllButts();
  form->ButtonDelete->click();
  ASSERT_EQ(P().ParamsSetList.Count(), 2);
  // The index stays 0 while the set behind it changes from A to B, so an unchanged index must not
  // be taken to mean an unchanged set; the name, the controls and the maker's filters are all
  // checked for that reason.
  EXPECT_EQ(P().ParamsSetList.ActiveSetIndex, 0);
  EXPECT_EQ(P().ActiveSet()->Name, "B");
  EXPECT_EQ(form->ComboSets->count(), 2);
  EXPECT_EQ(form->ComboSets->currentText().toStdString(), "B");
  EXPECT_EQ(Find<QComboBox>(*form, "GabaritSize")->currentIndex(), int(gsDetail));
  EXPECT_TRUE(MakerFollows(*P().ActiveSet()));

  // This click goes from two sets to one. The next one finds a single set left, must refuse with
  // the message and must keep the count at 1.
  form->ButtonDelete->click();
  Answers.AnswerMessage(mrOk);
  form->ButtonDelete->click();
  EXPECT_EQ(P().ParamsSetList.Count(), 1);
  ASSERT_FALSE(Answers.Messages.empty());
  EXPECT_EQ(Answers.Messages.back().Text, "Нельзя удалить единственную настройку");
}

TEST_F(DrawingSetDialog, OneTextOutputBoxStaysChecked)
{
  // The text-output boxes are enabled when a library is written, so this has to be set before the
  // dialog loads its controls.
  P().ActiveSet()->SaveToLibrary = true;
  P().ActiveSet()->TxtSaveMode = txtsmToAll;
  auto form = Dialog();
  ASSERT_TRUE(form->CheckTxtToDisk->isEnabled());
  // The order matters: with the library box cleared first, the disk box is the last one checked,
  // and clearing it must spring back.
  form->CheckTxtToLibrary->setChecked(false);
  form->CheckTxtToDisk->setChecked(false);
  EXPECT_TRUE(form->CheckTxtToDisk->isChecked());
  EXPECT_FALSE(form->CheckTxtToLibrary->isChecked());
  form->SaveControls();
  EXPECT_EQ(P().ActiveSet()->TxtSaveMode, txtsmToDisk);

  // Each mode goes into the set, out to the two boxes and back again. For example txtsmToLibrary
  // must show as disk off and library on, and be saved as txtsmToLibrary.
  const struct {
    TTxtSaveMode Mode;
    bool Disk, Library;
  } modes[] = {{txtsmToDisk, true, false}, {txtsmToLibrary, false, true}, {txtsmToAll, true, true}};
  for (const auto& m : modes) {
    P().ActiveSet()->TxtSaveMode = m.Mode;
    form->LoadControls();
    EXPECT_EQ(form->CheckTxtToDisk->isChecked(), m.Disk) << m.Mode;
    EXPECT_EQ(form->CheckTxtToLibrary->isChecked(), m.Library) << m.Mode;
    form->SaveControls();
    EXPECT_EQ(P().ActiveSet()->TxtSaveMode, m.Mode);
  }
  // Sheets leave the boxes to the library's choice alone.
  form->ComboSaveTo->setCurrentIndex(0);
  EXPECT_FALSE(form->CheckTxtToDisk->isEnabled());
  EXPECT_FALSE(form->CheckTxtToLibrary->isEnabled());
}

TEST_F(DrawingSetDialog, SortByCountIsStoredAndShownBack)
{
  auto form = Dialog();
  auto* sort = Find<QComboBox>(*form, "SortAssemblyType");
  ASSERT_EQ(sort->count(), 4);
  // The item is chosen by its position and the caption checked after it, so a reordered list fails
  // here before the stored value is compared.
  sort->setCurrentIndex(3);
  EXPECT_EQ(sort->currentText().toStdString(), "по количеству");
  form->SaveControls();
  EXPECT_EQ(P().ActiveSet()->Specif.SortAssemblyType, sstCount);
  // Several stored values share an item: the list has four entries, and sstWidth and ssMaterial,
  // which have none of their own, are shown as the last one, like sstCount.
  const struct {
    TSpecifSortType Stored;
    int Item;
  } shown[] = {{sstNone, 0}, {sstPosit, 1}, {sstName, 2}, {sstCount, 3}, {sstWidth, 3}, {ssMaterial, 3}};
  for (const auto& s : shown) {
    P().ActiveSet()->Specif.SortAssemblyType = s.Stored;
    form->LoadControls();
    EXPECT_EQ(sort->currentIndex(), s.Item) << s.Stored;
  }
}

TEST_F(DrawingSetDialog, OkRefusesABlankSizeWithoutABlankContourAndAnEmptyProduct)
{
  auto form = Dialog();
  // The dialog is really shown because a refusal is recognised by the window staying visible; a
  // form that was not shown would fail that check whatever OK did.
  form->show();
  // The enumerators serve directly as item positions, so the order of the items in these two boxes
  // must match the order of the enums.
  Find<QComboBox>(*form, "GabaritSize")->setCurrentIndex(gsBlank);
  Find<QComboBox>(*form, "ContourBlankType")->setCurrentIndex(cbtNotDraw);
  Answers.AnswerMessage(mrOk);
  form->ButtonOK->click();
  EXPECT_TRUE(form->isVisible());
  EXPECT_NE(form->result(), QDialog::Accepted);
  ASSERT_EQ(Answers.Messages.size(), 1u);
  EXPECT_EQ(Answers.Messages[0].Text,
            "Отрисовка контура заготовки отключена.\nИзмените настройку \"Габаритные размеры\"");
  EXPECT_EQ(Answers.Messages[0].DlgType, mtError);

  // From here the control says cbtDraw while the set still holds cbtNotDraw. That difference lets
  // the check after the second refusal tell whether anything was written.
  Find<QComboBox>(*form, "ContourBlankType")->setCurrentIndex(cbtDraw);
  // Leaves the main page, so that the index of 0 expected below proves the refusal brought the
  // user back to the page with the product field.
  form->PageControlMain->setCurrentIndex(3);
  form->EditProduct->setText("  ");
  Answers.AnswerMessage(mrOk);
  form->ButtonOK->click();
  EXPECT_TRUE(form->isVisible());
  ASSERT_EQ(Answers.Messages.size(), 2u);
  EXPECT_EQ(Answers.Messages[1].Text, "Введите название изделия");
  EXPECT_EQ(Answers.Messages[1].Title, "Ошибка");
  EXPECT_EQ(form->PageControlMain->currentIndex(), 0);
  // Refused before anything was written.
  EXPECT_EQ(P().ActiveSet()->Drawing.Advanced.ContourBlankType, cbtNotDraw);

  form->EditProduct->setText("Шкаф");
  // No message answer is queued this time: both conditions are met, so OK should accept and write
  // the contour type chosen earlier.
  form->ButtonOK->click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(P().ActiveSet()->Drawing.Advanced.ContourBlankType, cbtDraw);
}

// Every option the dialog's own controls show, set away from what a new set holds.
void ChangeBoundOptions(TCreateDrawingsParamsSet& S)
{
  // Switches are mostly inverted from their present value, so they differ whatever the default is.
  // The fixed values have to be picked away from the defaults by hand: one equal to its default
  // would pass the round trip without proving anything. An option added to the dialog needs a line
  // here to be covered.
  TCreateDrawingsParamsDrawing& d = S.Drawing;
  TCreateDrawingsParamsDrawingAdvanced& a = d.Advanced;
  S.SaveToLibrary = true;
  S.TxtSaveMode = txtsmToLibrary;
  d.FormatNameDrawing = "%Z-%P";
  d.FormatNameSpecif = "%I спец";
  d.FormatNameAssembly = "%A СБ";
  d.FormatNameStamp = "%P";
  d.FormatNameLibrary = "%Z_%I";
  d.FormatCodeNameSpecif = "%P.%N";
  d.FormatUseLength = !d.FormatUseLength;
  // The four lengths differ from one another, so two fields bound to each other's option would
  // show up as a difference.
  d.FormatLengthIzdelie = 7;
  d.FormatLengthZakaz = 8;
  d.FormatLengthPosition = 3;
  d.FormatLengthArtikul = 9;
  d.FormatTransLiter = !d.FormatTransLiter;
  d.SpaceSymbol = "#";
  d.AutoMstbDraw = !d.AutoMstbDraw;
  d.MstbDrawing = 0.25;
  a.SecondViewDraw = svdHolesFrontAndBack;
  a.SecondViewPosition = svpBottom;
  a.FirstViewMirror = fvmMaxCuts;
  a.RotatePanel = rpTextureAxisY;
  a.ContourBlankType = cbtDraw2Layer;
  a.DrawTexturDirection = !a.DrawTexturDirection;
  // The two line types differ for the same reason: a swap between contour and edge would be
  // caught.
  a.ContourLineType = 6;
  a.ButtsLineType = 4;
  a.DrawTorecViews = !a.DrawTorecViews;
  a.DrawTorecViewsForHolesNotCenterOnly = !a.DrawTorecViewsForHolesNotCenterOnly;
  a.DrawTorecViewsProjection = !a.DrawTorecViewsProjection;
  a.PanelBentAddTopView = !a.PanelBentAddTopView;
  d.GabaritSize = gsDetail;
  d.BaseCloneForPanelSecondView = !d.BaseCloneForPanelSecondView;
  a.SizesHelpSizeDraw = true;
  a.SizesHelpSizeStar = !a.SizesHelpSizeStar;
  a.HolesFRGDraw = true;
  a.HolesFRGTableDraw = !a.HolesFRGTableDraw;
  a.HoleDeleteDuplicates = !a.HoleDeleteDuplicates;
  a.HoleSpecznaksDraw = hsdThrough;
  a.HoleAxisDraw = !a.HoleAxisDraw;
  a.HoleAxisLength = 3.5;
  a.SizesHolesInfoDraw = !a.SizesHolesInfoDraw;
  a.SizesHolesInfoCountSym = 11;
  a.FastFilter.DrawUnChecked = !a.FastFilter.DrawUnChecked;
  d.DrawFastSizes = true;
  d.FastSizeType = fstCepnoy;
  d.DrawFastImmediate = !d.DrawFastImmediate;
  d.DrawFastOtKromki = !d.DrawFastOtKromki;
  d.AutoArrageSizes = !d.AutoArrageSizes;
  d.HoleGroupStyle = hgsHole;
  a.TableHolesCoordDraw = !a.TableHolesCoordDraw;
  a.TableHolesCoordGroup = !a.TableHolesCoordGroup;
  a.TableHolesCoordDrawHoleNumbers = !a.TableHolesCoordDrawHoleNumbers;
  a.TableHolesCoordSortByType = !a.TableHolesCoordSortByType;
  a.CutsDrawSpecznak = !a.CutsDrawSpecznak;
  a.CutsUseFragmets = !a.CutsUseFragmets;
  a.CutsViewDraw = !a.CutsViewDraw;
  a.ButtsDrawType = bdShort;
  a.PlasticsTableDraw = !a.PlasticsTableDraw;
  a.ButtsShowNumber = !a.ButtsShowNumber;
  a.TableOperCreate = !a.TableOperCreate;
  d.AlignViews.Page1Index = 1;
  d.AlignViews.Page2Index = 1;
  TCreateDrawingsParamsDrawingElemsPage& e = d.ElemsPage;
  // Walks over pointers to the flags, because a list of plain bool values would invert copies and
  // leave the set unchanged.
  for (bool* b : {&e.HolesFRGTableNextList, &e.TableHolesCoordNextList, &e.CutsNextList, &e.ButtsNextList,
                  &e.TableOperNextList, &e.PlasticsTableNextList, &e.PanelBentNextList})
    *b = !*b;
  TCrDrawingParSpecif& sp = S.Specif;
  // The formats are a set of flags joined with or, so four of them are on at once and each has to
  // survive the trip on its own.
  sp.FileFormats = SpecifFormat(ffLDW) | SpecifFormat(ffGOST) | SpecifFormat(ffXLS) | SpecifFormat(ffExtXLS);
  sp.AddGOSTMater = true;
  sp.OutPutLDWinOneFile = true;
  sp.TablesInBlocks = true;
  sp.OutPutXLSinOneSheet = true;
  sp.ForAssembly = !sp.ForAssembly;
  sp.ForFastener = !sp.ForFastener;
  sp.ForAsmFast = !sp.ForAsmFast;
  sp.IsTableSplitMaterial = !sp.IsTableSplitMaterial;
  sp.SpecificForAllObjects = !sp.SpecificForAllObjects;
  sp.DeliveryList = !sp.DeliveryList;
  sp.WriteMaterial = !sp.WriteMaterial;
  sp.StructureProject = !sp.StructureProject;
  sp.SortType = sstHeight;
  sp.SortAssemblyType = sstName;
  sp.PlasticAutoRotate = prFromPanel;
  S.TitlePage.Make = !S.TitlePage.Make;
  S.TitlePage.FragmentFileName = "/tmp/Титул.frw";
  S.Shtamp.ShtampType = shtUser;
  // Each name in the stamp is different, so a value saved into its neighbour's field is noticed.
  S.Shtamp.ValRazrab = "Иванов";
  S.Shtamp.ValProveril = "Петров";
  S.Shtamp.ValTKontr = "Сидоров";
  S.Shtamp.ValNKontr = "Кузнецов";
  S.Shtamp.ValUtv = "Смирнов";
  S.Shtamp.ValFirm = "Мебель";
  // What the embedded frames show.
  S.Assembly.AssemblyCreate = !S.Assembly.AssemblyCreate;
  S.AssemblyOnDoors.AssemblyCreate = !S.AssemblyOnDoors.AssemblyCreate;
  S.AssemblyOnBoxes.SpecificOnPanels = !S.AssemblyOnBoxes.SpecificOnPanels;
  S.AssemblyOnBlocks.SpecificOnAsmFast = !S.AssemblyOnBlocks.SpecificOnAsmFast;
  // The casts give the list one element type, since the four parts are of different classes and
  // share the base that holds the views. Within this loop a means the assembly part and hides the
  // advanced options above.
  for (TCrDrawingParAssembly* a : {static_cast<TCrDrawingParAssembly*>(&S.Assembly), static_cast<TCrDrawingParAssembly*>(&S.AssemblyOnDoors),
                                   static_cast<TCrDrawingParAssembly*>(&S.AssemblyOnBoxes), static_cast<TCrDrawingParAssembly*>(&S.AssemblyOnBlocks)})
    a->AsmViews = AsmView(avFront) | AsmView(avLeft) | AsmView(avTop); // the front always shows
  sp.ModelBlocksValue = !sp.ModelBlocksValue;
  sp.HierarchyBlock = !sp.HierarchyBlock;
  sp.SeparatorBlocks = "/";
}

TEST_F(DrawingSetDialog, EveryPageLoadsAndSavesBackWithoutLoss)
{
  // The active set as a new one reads, then every option of the controls changed.
  pugi::xml_document fresh;
  // Keeps the text of an untouched set, used twice: to start from defaults and later to wipe the
  // changes behind the dialog's back.
  TCreateDrawingsParamsSet().SaveTo(fresh.append_child("Set"));
  TCreateDrawingsParamsSet& set = *P().ActiveSet();
  set.LoadFrom(fresh.first_child(), 9);
  ChangeBoundOptions(set);
  // Guards the test itself: were the options not really changed, the comparison at the end would
  // succeed with nothing saved.
  ASSERT_NE(SetXml(set), SetXml(TCreateDrawingsParamsSet()));

  // Building the dialog loads the changed options into its controls. From then on they hold the
  // only live copy, once the set is reset below.
  auto form = Dialog();
  // The frames prepare what they show in the set itself (the assembly switches).
  const std::string expected = SetXml(set);
  // Back to what a new set holds: only the controls can put the options back.
  set.LoadFrom(fresh.first_child(), 9);
  // Confirms that the reset took effect, so equality after SaveControls can come from nothing but
  // the controls.
  ASSERT_NE(SetXml(set), expected);
  ASSERT_TRUE(form->SaveControls());
  // Reporting the first differing line names the lost option, where comparing the two texts
  // directly would print both in full.
  EXPECT_EQ(FirstDifference(SetXml(set), expected), "");
}

// Every line type a file may hold comes back, the auxiliary type 0 too.
TEST_F(DrawingSetDialog, EveryLineTypeIsShownAndSavedBack)
{
  // The two boxes get opposite types, 0 and 9, then 1 and 8, up to 9 and 0. The pair adds up to 9,
  // so the values never match and a mix-up of the boxes cannot go unseen.
  auto form = Dialog();
  auto* contour = Find<QComboBox>(*form, "ContourLineType");
  auto* butts = Find<QComboBox>(*form, "ButtsLineType");
  for (uint8_t type = 0; type < 10; ++type) {
    P().ActiveSet()->Drawing.Advanced.ContourLineType = type;
    P().ActiveSet()->Drawing.Advanced.ButtsLineType = uint8_t(9 - type);
    form->LoadControls();
    // The text is compared, not the position, so the item shown must name the type itself. The
    // cast in the message is needed because a uint8_t would print as a character.
    EXPECT_EQ(contour->currentText().toStdString(), std::to_string(type)) << int(type);
    // Overwrites both stored types after loading, so the values checked next have to come from the
    // boxes through SaveControls.
    P().ActiveSet()->Drawing.Advanced.ContourLineType = 1;
    P().ActiveSet()->Drawing.Advanced.ButtsLineType = 1;
    form->SaveControls();
    EXPECT_EQ(P().ActiveSet()->Drawing.Advanced.ContourLineType, type);
    EXPECT_EQ(P().ActiveSet()->Drawing.Advanced.ButtsLineType, 9 - type);
  }
  EXPECT_EQ(butts->count(), 10);
}

TEST_F(DrawingSetDialog, FormatOptionsAreWrittenAtOnceAndTheSamplesFollow)
{
  // The template and the zero length are set before the dialog is built, so the sample's first
  // text reflects them and the later change has a known start.
  P().ActiveSet()->Drawing.FormatNameDrawing = "%Z.%P";
  P().ActiveSet()->Drawing.FormatUseLength = true;
  P().ActiveSet()->Drawing.FormatLengthZakaz = 0;
  auto form = Dialog();
  auto* sample = Find<QLabel>(*form, "FormatNameDrawingSample");
  const QString before = sample->text();
  EXPECT_TRUE(before.contains("001")) << before.toStdString();
  // No SaveControls follows: changing the spin box alone must write the option and redraw the
  // sample.
  Find<QSpinBox>(*form, "FormatLengthZakaz")->setValue(2);
  EXPECT_EQ(P().ActiveSet()->Drawing.FormatLengthZakaz, 2);
  EXPECT_NE(sample->text(), before);
  // Turning lengths off is written at once as well, and also disables the length field.
  Find<QCheckBox>(*form, "FormatUseLength")->setChecked(false);
  EXPECT_FALSE(P().ActiveSet()->Drawing.FormatUseLength);
  EXPECT_FALSE(Find<QSpinBox>(*form, "FormatLengthZakaz")->isEnabled());
}

TEST_F(DrawingSetDialog, ASetFileIsSavedAndLoaded)
{
  MakeSets({"Цех", "Дом"});
  // Marks the second set with a scale, so that after loading it can be recognised by its contents
  // as well as by its position.
  P().ParamsSetList.Items[1]->Drawing.MstbDrawing = 0.5;
  P().ParamsSetList.ActiveSetIndex = 1;
  // The active index was changed by hand after MakeSets had bound the maker to the first set, so
  // the maker has to be bound again.
  Maker->SetActiveParams();
  auto form = Dialog();
  const std::string file = (Dir / "Мои настройки.pdrw").string();
  // The same answer serves the save and the later load, so both work on one file.
  Files.Answer = file;
  form->ButtonSave->click();
  ASSERT_EQ(Files.Runs.size(), 1u);
  EXPECT_EQ(Files.Runs[0].DialogClass, TFileDialogRun::dcSave);
  EXPECT_EQ(Files.Runs[0].Title, "Введите имя файла настроек");
  EXPECT_EQ(Files.Runs[0].Filter, "Файлы настроек выпуска чертежей(*.pdrw)|*.pdrw");
  EXPECT_EQ(Files.Runs[0].DefaultExt, "pdrw");
  EXPECT_TRUE(Files.Runs[0].OverwritePrompt);
  // The name is UTF-8 with Cyrillic letters; u8path reads it as such on platforms where a plain
  // path would assume another encoding.
  ASSERT_TRUE(fs::exists(fs::u8path(file)));

  // Changed afterwards; a project run's own values survive the load.
  MakeSets({"Другая"});
  // The list was replaced behind the dialog, so it is told to refresh before it is used again.
  form->SetListChanged();
  // Set after the file was written, so the loaded file cannot supply these values; they remain
  // only if loading carries them over from the current settings.
  P().ProjectDrawings = true;
  P().ProjectOrderName = "Проект 7";
  Maker->ButtsSpecif().UnCheckAllButts();
  form->ButtonLoad->click();
  ASSERT_EQ(P().ParamsSetList.Count(), 2);
  // The file brings back the active index as well: the second set is active again although the
  // list in force before the load had a single set.
  EXPECT_EQ(P().ParamsSetList.ActiveSetIndex, 1);
  EXPECT_EQ(P().ActiveSet()->Drawing.MstbDrawing, 0.5);
  EXPECT_TRUE(P().ProjectDrawings);
  EXPECT_EQ(P().ProjectOrderName, "Проект 7");
  EXPECT_TRUE(MakerFollows(*P().ActiveSet()));
  EXPECT_EQ(form->ComboSets->count(), 2);
  EXPECT_EQ(form->ComboSets->currentText().toStdString(), "Дом");
  EXPECT_EQ(Find<QLineEdit>(*form, "MstbDrawing")->text().toStdString(), "0.5");

  // A file that is no settings file leaves the settings in force, and the message
  // names it and says why.
  const struct {
    const char* Text;
    const char* Reason;
  } refused[] = {
      {"<Mavor_Create_Drawings><unclosed", "at byte"},
      {"<Fasteners><Fastener/></Fasteners>", "<Fasteners>"},
      {"<Mavor_Create_Drawings><CreateDrawingsSets/></Mavor_Create_Drawings>", "нет ни одной настройки"},
  };
  // The three texts fail at different stages: broken XML is reported with a byte position, a
  // foreign root element by its name, and a proper root without a set by saying that there is
  // none.
  for (const auto& r : refused) {
    SCOPED_TRACE(r.Text);
    const fs::path broken = Dir / "broken.pdrw";
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the dialog opens the file.
    std::ofstream(broken) << r.Text;
    Files.Answer = broken.string();
    Answers.AnswerMessage(mrOk);
    // Remembers the address of the settings object. A refused file must not replace it, not even
    // by an equal one, since the maker holds pointers into it.
    TCreateDrawingsParams* kept = &P();
    // Messages pile up over the rows, so each row checks that exactly one was added to those
    // before it.
    const size_t told = Answers.Messages.size();
    form->ButtonLoad->click();
    EXPECT_EQ(&P(), kept);
    EXPECT_EQ(P().ParamsSetList.Count(), 2);
    ASSERT_EQ(Answers.Messages.size(), told + 1);
    EXPECT_NE(Answers.Messages.back().Text.find(broken.string()), std::string::npos);
    EXPECT_NE(Answers.Messages.back().Text.find(r.Reason), std::string::npos) << Answers.Messages.back().Text;
  }
}

TEST_F(DrawingSetDialog, PagesAreRememberedAndTheDialogFitsTheScreen)
{
  {
    auto form = Dialog();
    form->show();
    // The frame is measured too, so the whole window with its title bar has to fit a 1366 by 768
    // screen.
    EXPECT_LE(form->frameGeometry().width(), 1366);
    EXPECT_LE(form->frameGeometry().height(), 768);
    EXPECT_LE(form->minimumSizeHint().height(), 740);
    // The line types are shown by their samples.
    for (const char* name : {"ContourLineType", "ButtsLineType"})
      EXPECT_FALSE(Find<QComboBox>(*form, name)->itemIcon(0).isNull()) << name;
    // The drawing and specification pages are chosen from their side lists.
    EXPECT_EQ(form->ListDrawing->count(), form->PageControlDrawing->count());
    EXPECT_EQ(form->ListSpecif->count(), 6);
    // Pages are chosen through the main tabs and the side lists, at the distinct indexes 3, 2 and
    // 4, so indexes stored in each other's place would be seen.
    form->PageControlMain->setCurrentIndex(3);
    form->ListSpecif->setCurrentRow(2);
    EXPECT_EQ(form->PageControlSpecif->currentIndex(), 2);
    form->ListDrawing->setCurrentRow(4);
    form->ButtonOK->click();
    ASSERT_EQ(form->result(), QDialog::Accepted);
  }
  const TMvrDrawingsInterface& pages = MvrParams()->Main().DrawingsInterface;
  EXPECT_EQ(pages.PageIndexMain, 3);
  EXPECT_EQ(pages.PageIndexSpecif, 2);
  EXPECT_EQ(pages.PageIndexDrawing, 4);
  // A stored index beyond the last page, as 99 is here, must open the first page, while the valid
  // ones are restored as they are.
  MvrParams()->Main().DrawingsInterface.PageIndexAdv = 99;
  auto again = Dialog();
  EXPECT_EQ(again->PageControlMain->currentIndex(), 3);
  EXPECT_EQ(again->PageControlSpecif->currentIndex(), 2);
  // The side list has to follow the restored page, not just the page control behind it.
  EXPECT_EQ(again->ListSpecif->currentRow(), 2);
  EXPECT_EQ(again->PageControlAdv->currentIndex(), 0);
}

TEST_F(DrawingSetDialog, TheButtonsOpenTheirDialogs)
{
  // The button for the list of scales is disabled without the automatic scale, and a click on a
  // disabled button would open nothing.
  P().ActiveSet()->Drawing.AutoMstbDraw = true;
  auto form = Dialog();
  form->show();
  // Picks a stamp type by the caption of its radio button. No match changes nothing, so a reworded
  // caption shows up in the checks that follow the call.
  const auto stamp = [&](const char* Caption) {
    for (QRadioButton* r : form->findChildren<QRadioButton*>())
      if (r->text() == Caption)
        r->setChecked(true);
  };
  // The five column buttons open the same class, so for them the table proves that a column dialog
  // opens, not which table it edits.
  const struct {
    QPushButton* Button;
    const char* Dialog;
  } cases[] = {
      {form->ButtonScales, "TFormListMSTB"},
      {form->ButtonBase, "TFormSelectBase"},
      {form->ButtonHoleSymbols, "TFormHolesFRG"},
      {form->ButtonCutSymbols, "TFormCutsFRG"},
      {form->ButtonButtsColumns, "TFormColumnsOrder"},
      {form->ButtonPlasticsColumns, "TFormColumnsOrder"},
      {form->ButtonSpecifColumns, "TFormColumnsOrder"},
      {form->ButtonAssemblyColumns, "TFormColumnsOrder"},
      {form->ButtonSpecifButtsColumns, "TFormColumnsOrder"},
      {form->ButtonPreviewPage1, "TFrmDrawingDesigner"},
      {form->ButtonPreviewPage2, "TFrmDrawingDesigner"},
  };
  for (const auto& c : cases) {
    // Stops at a missing button, which OpenedBy would otherwise dereference.
    ASSERT_NE(c.Button, nullptr) << c.Dialog;
    // The windows are answered with the default, Rejected, so opening one does not accept changes
    // that could affect the next row.
    EXPECT_EQ(OpenedBy(c.Button), c.Dialog) << c.Button->text().toStdString();
  }
  // Without the automatic scale the list is not the user's to set, the scale is.
  Find<QCheckBox>(*form, "AutoMstbDraw")->setChecked(false);
  EXPECT_FALSE(form->ButtonScales->isEnabled());
  EXPECT_TRUE(Find<QLineEdit>(*form, "MstbDrawing")->isEnabled());
  // The engineering format and the user format have their own dialogs; a drawing
  // fitted into a format leaves the scale to it.
  EXPECT_TRUE(form->ButtonStampSetup->isHidden());
  stamp("Вписать в формат по ГОСТ");
  // isHidden tells whether the button itself was hidden. isVisible would also be false whenever
  // the button's page is not the current one.
  EXPECT_FALSE(form->ButtonStampSetup->isHidden());
  EXPECT_EQ(OpenedBy(form->ButtonStampSetup), "TFormShtampOptions");
  EXPECT_FALSE(Find<QLineEdit>(*form, "MstbDrawing")->isEnabled());
  EXPECT_FALSE(Find<QCheckBox>(*form, "AutoMstbDraw")->isEnabled());
  stamp("Пользовательский формат");
  EXPECT_EQ(OpenedBy(form->ButtonStampSetup), "TFormUserShtamp");
  // With the user format the scale field is open again; the automatic scale was switched off
  // above, so nothing else holds it disabled.
  EXPECT_TRUE(Find<QLineEdit>(*form, "MstbDrawing")->isEnabled());
  stamp("Мебельный штамп");
  EXPECT_TRUE(form->ButtonStampSetup->isHidden());
}

TEST_F(DrawingSetDialog, OkAsksWhatIsOutputOfTheMaterialsAndAssemblies)
{
  {
    // Without materials and assemblies nothing more is asked.
    auto form = Dialog();
    form->show();
    // An empty result means OK closed the dialog with no further window.
    EXPECT_EQ(OpenedBy(form->ButtonOK), "");
    EXPECT_EQ(form->result(), QDialog::Accepted);
  }
  // One panel is enough to give the maker a material, and the list is checked before the loop,
  // because with it empty OK would not ask and the loop would test nothing.
  Panel("1", "Бок");
  Maker->SetModel(DS.Model());
  Maker->Materials().AddMaterials(DS.Model(), false);
  ASSERT_GT(Maker->Materials().MaterialList().Count(), 0);
  // Both answers are tried with a fresh dialog each time, as OK ends the settings dialog either
  // way: cancelling the output choice cancels it too and does not return to it.
  for (int answer : {QDialog::Rejected, QDialog::Accepted}) {
    auto form = Dialog();
    form->show();
    EXPECT_EQ(OpenedBy(form->ButtonOK, answer), "TFormOutputInfo");
    // Its answer is the settings dialog's.
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), answer);
    // The whole model is one block of the block-wise lists.
    EXPECT_GT(Maker->ModelList().Count(), 0);
  }
}

TEST_F(DrawingSetDialog, OnlyTheSelectedOpensTheAssemblyObjectChoice)
{
  // Has to be set before the dialog is built for the choice of selected panels to be offered; even
  // then all panels is the starting choice.
  P().MakeForSelected = true;
  auto form = Dialog();
  ASSERT_TRUE(form->RadioSelectedPanels->isEnabled());
  EXPECT_TRUE(form->RadioAllPanels->isChecked());
  EXPECT_FALSE(form->FrameAssembly->GroupObjects->isEnabled());
  // The radio button acts at once, without OK: it opens the object group in the assembly frame and
  // switches the maker's materials to the selection. Going back to all panels must undo the
  // latter.
  form->RadioSelectedPanels->setChecked(true);
  EXPECT_TRUE(form->FrameAssembly->GroupObjects->isEnabled());
  EXPECT_TRUE(Maker->Materials().OnlySelected());
  form->RadioAllPanels->setChecked(true);
  EXPECT_FALSE(Maker->Materials().OnlySelected());

  P().MakeForSelected = false;
  // A second dialog is made because the changed setting is read when the dialog is built.
  auto all = Dialog();
  EXPECT_FALSE(all->RadioSelectedPanels->isEnabled());
}

TEST_F(DrawingSetDialog, AProjectRunShowsItsOrderAndAlwaysWritesALibrary)
{
  P().ProjectDrawings = true;
  P().ProjectOrderName = "Проект 12";
  // Starts from false, so finding it true after OK proves that a project run forces the library.
  P().ActiveSet()->SaveToLibrary = false;
  auto form = Dialog();
  form->show();
  EXPECT_EQ(form->EditOrder->text().toStdString(), "Проект 12");
  // isVisible can be used for these since the form is shown; product, count and target do not
  // apply to a project and are taken away.
  EXPECT_FALSE(form->EditProduct->isVisible());
  EXPECT_FALSE(form->SpinCount->isVisible());
  EXPECT_FALSE(form->ComboSaveTo->isVisible());
  // The delivery list belongs to projects.
  EXPECT_FALSE(Find<QCheckBox>(*form, "DeliveryList")->parentWidget()->isHidden());
  form->EditOrder->setText("Проект 13");
  // No product is asked for in a project.
  form->EditProduct->clear();
  form->ButtonOK->click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_TRUE(P().ActiveSet()->SaveToLibrary);
  // Without a document window the order is the project's.
  EXPECT_EQ(P().ProjectOrderName, "Проект 13");

  // A dialog built for a single article must show the reverse: the product field is back and the
  // delivery list is gone.
  P().ProjectDrawings = false;
  auto single = Dialog();
  single->show();
  EXPECT_TRUE(single->EditProduct->isVisible());
  EXPECT_TRUE(Find<QCheckBox>(*single, "DeliveryList")->parentWidget()->isHidden());
}

TEST_F(DrawingSetDialog, TheMainPageShowsAndWritesTheArticle)
{
  TFurnArticle article(&DS);
  article.SetName("Комод");
  article.Code = "К-7";
  article.OrderName = "Заказ 5";
  // Given to the maker before the dialog is built, because the fields are filled from the article
  // at that point.
  Maker->SetFurnInfo(&article);
  auto form = Dialog();
  form->show();
  // The dialog starts with the article's own texts (Dialog() typed a product after).
  EXPECT_EQ(form->EditArticle->text().toStdString(), "К-7");
  EXPECT_EQ(form->EditOrder->text().toStdString(), "Заказ 5");
  form->EditProduct->setText("Комод большой");
  form->EditArticle->setText("К-8");
  form->EditOrder->setText("Заказ 6");
  // The count goes to the settings, not to the article, and is checked there below.
  form->SpinCount->setValue(3);
  form->ButtonOK->click();
  ASSERT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(article.Name(), "Комод большой");
  EXPECT_EQ(article.Code, "К-8");
  EXPECT_EQ(article.OrderName, "Заказ 6");
  EXPECT_EQ(P().CountInZakaz, 3);
  // The article is a local object, so the maker lets go of it before it is destroyed.
  Maker->SetFurnInfo(nullptr);
}

// A 3D document that only keeps its estimate data.
class TOrderDocument : public IDrawingSetDocument {
public:
  // Borrows the model and the article, which must outlive it, and owns just the estimate text. The
  // other members are the least the interface demands: no undo, a UID of 0 and a save that does
  // nothing.
  TOrderDocument(TModel3D* AModel, TFurnArticle* AArticle, std::string AData)
      : FModel(AModel), FArticle(AArticle), Data(std::move(AData))
  {
  }
  TModel3D* Model() const override { return FModel; }
  TFurnArticle* Article() const override { return FArticle; }
  int32_t UID() const override { return 0; }
  TUndo3D* Undo() const override { return nullptr; }
  void SaveToLibraryPath(const std::string&) override {}
  std::string EstimateData() const override { return Data; }
  void SetEstimateData(const std::string& Value) override { Data = Value; }

  TModel3D* FModel;
  TFurnArticle* FArticle;
  // Open to the test, so it can read what OK wrote through SetEstimateData.
  std::string Data;
};

// OK hands the order's name, count and author to the document's estimate data and
// keeps the rest of it.
TEST_F(DrawingSetDialog, OkWritesTheOrderIntoTheDocumentsEstimateData)
{
  TFurnArticle article(&DS);
  article.SetName("Комод");
  // The count of 4 shows that the dialog reads the estimate when it is built. The material has
  // nothing to do with the order and is there to show that the rewriting keeps what it does not
  // own.
  auto owned = std::make_unique<TOrderDocument>(
      DS.Model(), &article,
      "<Estimate><Order><OrderCount>4</OrderCount></Order><Materials><Material Name=\"ЛДСП\"/></Materials></Estimate>");
  // Ownership moves to the maker on the next line; this plain pointer stays usable until
  // SetDocument(nullptr) at the end.
  TOrderDocument* document = owned.get();
  Maker->SetDocument(std::move(owned));
  auto form = Dialog();
  form->show();
  EXPECT_EQ(form->SpinCount->value(), 4);
  form->EditOrder->setText("Заказ 9");
  form->SpinCount->setValue(2);
  // Typed with spaces around it; the name read back below has none, so it is trimmed on the way.
  Find<QLineEdit>(*form, "ValRazrab")->setText("  Иванов ");
  // With a document the output choice is asked last; its OK is the dialog's.
  EXPECT_EQ(OpenedBy(form->ButtonOK, QDialog::Accepted), "TFormOutputInfo");
  ASSERT_EQ(form->result(), QDialog::Accepted);
  // The text is parsed again instead of compared as a whole, so the test does not depend on how
  // the XML is laid out.
  TEstimateDataHelper order(false);
  order.LoadFromString(document->Data);
  EXPECT_EQ(order.OrderName(), "Заказ 9");
  EXPECT_EQ(order.OrderCount(), 2);
  EXPECT_EQ(order.CreatorName(), "Иванов");
  EXPECT_NE(document->Data.find("ЛДСП"), std::string::npos) << document->Data;
  Maker->SetDocument(nullptr);
}

// The texts the dialog builds itself follow the interface language too: the caption
// with the set's name and the side lists made from the tabs.
TEST_F(DrawingSetDialog, TheBuiltTextsFollowTheInterfaceLanguage)
{
  // The translator is installed before any dialog exists, so that SetLanguage can reach windows
  // that are already open.
  TLocalization::SetWindowsTranslator(&TranslateWindows);
  // Collects one text from each place: the caption, a main tab and an entry from both side lists.
  const auto texts = [](TFormDrawingsMain& F) {
    return std::vector<std::string>{F.windowTitle().toStdString(), F.PageControlMain->tabText(0).toStdString(),
                                    F.ListDrawing->item(0)->text().toStdString(),
                                    F.ListSpecif->item(1)->text().toStdString()};
  };
  const std::vector<std::string> russian{"Создание чертежей и таблиц - [Стандартная]", "Главная", "Общие",
                                         "Настройка колонок"};
  // The set's name in brackets is the user's own text and stays as it is while the words around it
  // change.
  const std::vector<std::string> english{"Drawings and tables - [Стандартная]", "Main", "General", "Columns setup"};
  {
    auto form = Dialog();
    // Moves off the first page, so the check after the switch can tell whether rebuilding the side
    // lists reset the selection.
    form->ListSpecif->setCurrentRow(1);
    EXPECT_EQ(texts(*form), russian);
    TLocalization::SetLanguage("en");
    EXPECT_EQ(texts(*form), english);
    // The pages stay where the user put them.
    EXPECT_EQ(form->PageControlSpecif->currentIndex(), 1);
    EXPECT_EQ(form->ListSpecif->currentRow(), 1);
  }
  {
    // The first dialog changed language while open; this one is built when English is already in
    // force and must give the same texts.
    auto form = Dialog();
    EXPECT_EQ(texts(*form), english);
  }
  // The language and the translator are global, so they are put back for the tests that follow in
  // the same process.
  TLocalization::SetLanguage("ru");
  TLocalization::SetLanguage("");
  TLocalization::SetWindowsTranslator(nullptr);
}

// What a control says of itself: a box or button its text, a group its title, any other
// field the label its form row gives it.
std::string CaptionOf(QWidget& W)
{
  // Goes by kind of widget: check boxes and buttons caption themselves, so they are tried before
  // the form label, which such a row may lack.
  if (auto* b = qobject_cast<QAbstractButton*>(&W))
    return b->text().toStdString();
  if (auto* g = qobject_cast<QGroupBox*>(&W))
    return g->title().toStdString();
  // Works for a field placed directly in a form layout that is its parent's own layout. Anything
  // else falls through to an empty string, which matches no caption in the table and is reported.
  if (auto* form = qobject_cast<QFormLayout*>(W.parentWidget() ? W.parentWidget()->layout() : nullptr))
    if (auto* label = qobject_cast<QLabel*>(form->labelForField(&W)))
      return label->text().toStdString();
  return {};
}

// Every option of the part drawings and of the specifications is captioned with the
// text the settings name it by.
TEST_F(DrawingSetDialog, EveryOptionIsCaptionedAsItsSettingIsKnown)
{
  // Pairs the object name of a control with the caption it must carry. Renaming a control or
  // rewording a caption in the dialog needs the same change here.
  const struct {
    const char* Control;
    const char* Caption;
  } options[] = {
      {"FirstViewMirror", "Что считать лицевой стороной панели"},
      {"SecondViewDraw", "Делать два изображения панели"},
      {"SecondViewPosition", "Второе изображение располагается"},
      {"RotatePanel", "Ориентация панели"},
      {"ContourBlankType", "Создавать контур заготовки"},
      {"DrawTexturDirection", "Указывать направление текстуры"},
      {"PanelBentAddTopView", "Вид с торца для гнутой панели"},
      {"DrawTorecViews", "Виды с торца, если есть торцевые отверстия"},
      {"DrawTorecViewsForHolesNotCenterOnly", "Не отображать, если отверстия на середине торца"},
      {"DrawTorecViewsProjection", "Располагать виды с торцев"},
      {"SizesHolesInfoDraw", "Выводить информацию об отверстиях возле размерной цепочки"},
      {"SizesHolesInfoCountSym", "Количество символов в имени крепежа"},
      {"SizesHelpSizeStar", "ставить * в размерах для справок"},
      {"SizesHelpSizeDraw", "Ставить размеры для справок"},
      {"TableHolesCoordDraw", "Выводить таблицу координат отверстий на чертеж"},
      {"TableHolesCoordGroup", "Группировать отверстия в таблице"},
      {"TableHolesCoordSortByType", "Сортировать таблицу по типу отверстия"},
      {"TableHolesCoordDrawHoleNumbers", "Нумеровать отверстия на чертеже (в соответствии с таблицей)"},
      {"HoleAxisLength", "Выход осевых линий за границы отверстий"},
      {"HoleSpecznaksDraw", "Обозначения отверстий многострелочным спецзнаком"},
      {"HoleAxisDraw", "Рисовать у отверстий под крепеж осевые линии"},
      {"HoleDeleteDuplicates", "Отображается большее отверстие"},
      {"HolesFRGDraw", "Использовать условные обозначения для отверстий"},
      {"HolesFRGTableDraw", "Выводить таблицу условных обозначений на чертеж"},
      {"CutsDrawSpecznak", "Ставить обозначение пазов"},
      {"CutsUseFragmets", "Использовать условные обозначения для сечений пазов"},
      {"CutsViewDraw", "Выводить сечения пазов на чертеж"},
      {"ContourLineType", "Тип линии заготовки"},
      {"ButtsLineType", "Тип линии облицованной кромки"},
      {"ButtsDrawType", "Обозначения облицовки кромки"},
      {"ButtsShowNumber", "Выводить на чертеж порядок облицовывания кромок"},
      {"PlasticsTableDraw", "Выводить таблицу облицовки пласти на чертеж"},
      {"TableOperCreate", "Создавать таблицы операций"},
      {"DrawUnChecked", "Отображать отверстия, до которых не ставится размер"},
      {"GroupElemsPage", "Переносить на второй лист чертежа следующие элементы"},
      {"ForAssembly", "Создавать спецификацию сборок"},
      {"ForFastener", "Создавать спецификацию крепежа, фурнитуры"},
      {"ForAsmFast", "Создавать спецификацию сборок, крепежа и фурнитуры"},
      {"SortType", "Сортировка объектов"},
      {"SortAssemblyType", "Сортировка сборок, крепежа и фурнитуры"},
      {"AddGOSTMater", "добавлять разделы с материалами"},
      {"TablesInBlocks", "записывать таблицы блоками"},
      {"IsTableSplitMaterial", "Разбивать по материалам"},
      {"WriteMaterial", "Писать материал каждой панели"},
      {"StructureProject", "Формировать структуру проекта"},
      {"DeliveryList", "Формировать комплектовочную ведомость"},
      {"PlasticAutoRotate", "Размеры облицовки пласти с незаданной текстурой"},
      {"SpecificForAllObjects", "Создавать спецификацию"},
      {"FileFormats", "Формат файла спецификации"},
  };
  auto form = Dialog();
  for (const auto& o : options) {
    // Looked up as a plain QWidget because the table mixes boxes, groups and fields. A missing
    // control is reported by Find and skipped, so the remaining rows are still checked.
    if (QWidget* w = Find<QWidget>(*form, o.Control)) {
      EXPECT_EQ(CaptionOf(*w), o.Caption) << o.Control;
    }
  }
}

} // namespace
