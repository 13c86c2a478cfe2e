// The layout designer offscreen: the samples it reads through its hook (fixture
// fragments, and the resource library the build makes), the layout of the second
// sheet's preset filled with them, the settings' layouts left as they were, and the
// dialog's page choice and buttons.
#include "drawings/widgets/LayoutDesigner.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "drawings/settings/PartDrawingParams.h"
#include "drawings/widgets/tests/WindowTestSupport.h"
#include "persistence/MvrStream.h"
#include "services/Localization.h"
#include "widgets/ComponentTranslation.h"
#include "widgets/PaintBoxWMF.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPicture>
#include <QPushButton>
#include <QResource>
#include <QScreen>
#include <QTabBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Absolute tolerance for coordinates that come out of adding gaps and box sizes.
constexpr double Tol = 1e-6;

// Fragment bytes by resource name, served through the designer's hook.
using TSamples = std::map<std::string, std::string>;

// Fixture that gives the designer a window's editor context and controls the sample hook.
// LayoutDesignerSamples() returns a reference to shared state, so each test's reader must be taken
// out again afterwards.
class LayoutDesigner : public TDrawingWindowTest {
protected:
  void SetUp() override
  {
    // Ctx() goes through the base's W, so the base is set up first and torn down last.
    TDrawingWindowTest::SetUp();
    FSaved = LayoutDesignerSamples();
    // Each test starts without a reader, whatever was installed before, and installs its own if it
    // needs one.
    LayoutDesignerSamples() = nullptr;
    // A known starting scale, so that a change made by reading samples can be seen: the fixture
    // fragments below turn it into 0.5.
    Ctx().Drafting.MstbTek = 1;
  }
  void TearDown() override
  {
    LayoutDesignerSamples() = FSaved;
    TDrawingWindowTest::TearDown();
  }
  TEditorContext& Ctx() { return W->Editor().Context; }

  void Serve(const TSamples& Samples)
  {
    // The lambda captures a copy of the map. Changes made to the caller's map after this call do
    // not reach the designer, so damaged entries must be put in before it.
    LayoutDesignerSamples() = [Samples](const std::string& Name,
                                        const std::string& Section) -> std::unique_ptr<TStream> {
      const auto it = Samples.find(Name);
      // A null stream is how a reader reports a sample it does not have; a wrong section counts as
      // the same.
      if (Section != LayoutSampleSection || it == Samples.end())
        return nullptr;
      return std::make_unique<TMemoryStream>(std::string_view(it->second));
    };
  }

  // A fragment of the rectangle (0, 0)-(W, H) drawn at scale Mstb.
  std::string Rectangle(double W, double H, double Mstb = 1)
  {
    TEditorScope scope(Ctx());
    TNotDrawGuard quiet;
    TOblBufer l(ScratchLayerNumber);
    // The rectangle is stored as four separate elements, and the counts in the tests below rely on
    // that.
    AddRectangle(l, {}, 1, {0, 0}, {W, H});
    TMemoryStream mem;
    TMvrStreamWrapper s(&mem);
    TRWFiles::WriteFrgToStream(l, s, TFrgPlacement{{0, 0}, Mstb, 3.5});
    // Emptied here, while the guard and the editor scope still hold.
    l.AllClear();
    return mem.AsByteString();
  }

  // The reader found at SetUp, put back by TearDown.
  TLayoutSampleReader FSaved;
};

// The second sheet's layout as the settings hold it.
struct TSettingsLayouts {
  TSettingsLayouts()
  {
    pugi::xml_document doc;
    // The node is empty, so no stored values come in and the layouts are those LoadFrom gives
    // without them.
    Views.LoadFrom(doc.append_child("AlignViews"));
  }
  // Gives the settings' own object, not a copy, so a designer that wrote through its model would
  // be caught by the before and after checks.
  TAlignViewsModelParams& Page2() const { return *Views.GetPage2()->Params; }
  TCreateDrawingsParamsDrawingAlignViews Views;
};

// Turns a layout into text, so two states can be compared in one go. It covers what SaveTo writes
// and nothing beyond that.
std::string Xml(const TAlignViewsModelParams& P)
{
  pugi::xml_document doc;
  P.SaveTo(doc.append_child("M"));
  std::ostringstream out;
  doc.save(out);
  return out.str();
}

// Box of an element on the active page. It uses EXPECT because ASSERT cannot be used in a function
// that returns a value; a missing element is reported and an empty box lets the test go on.
TBoundRect2P BoxOf(TLayoutDesignerPresenter& P, TAlignObjectType Type)
{
  TAlignObject* e = P.Model(P.ActiveIndex()).FindItem(Type);
  EXPECT_TRUE(e && e->Show()) << "element " << int(Type) << " shows nothing";
  return e && e->Drawer ? e->Drawer->Gabarits() : TBoundRect2P{};
}

// Looks at the top level of the buffer, in order. Elements that are not blocks, such as the lines
// of a sample, are skipped, and blocks inside blocks are not searched.
std::vector<std::string> BlockCaptions(TOblBufer& B)
{
  std::vector<std::string> captions;
  for (int i = 0; i < B.Count(); ++i)
    if (auto* block = dynamic_cast<TBlock*>(B.Items(i)))
      captions.push_back(block->zagolowok);
  return captions;
}

TEST_F(LayoutDesigner, WithoutSamplesOnlyTheModelsBoxesAreDrawn)
{
  TSettingsLayouts settings;
  TAlignViewsModel model(settings.Page2());
  // No reader at all, then a reader that has none of the samples.
  for (bool reader : {false, true}) {
    if (reader)
      Serve({});
    TLayoutDesignerPresenter p(Ctx());
    // AddModel returns the index that ShowModel expects.
    p.ShowModel(p.AddModel(model));
    TEditorScope scope(Ctx());
    std::unique_ptr<TOblOkn> doc = p.DrawPreview();
    ASSERT_TRUE(doc);
    TOblBufer& layer = *doc->TekBufer();
    // The model's real and reserved boxes, once in the layout's colour and once as the
    // selection; no element and no group shows.
    EXPECT_EQ(BlockCaptions(layer), (std::vector<std::string>(4, "Rect"))) << reader;
    // With four captions found above, a total of four means that nothing but the boxes was drawn.
    EXPECT_EQ(layer.Count(), 4);
    std::vector<TCustomAlignObject*> all;
    p.Model(0).GetAllItems(all);
    for (TCustomAlignObject* e : all)
      EXPECT_FALSE(e->Show());
    TNotDrawGuard quiet;
    // Reset by hand because locals die in reverse order: left alone, the guard and the scope would
    // end before the document does.
    doc.reset();
  }
}

TEST_F(LayoutDesigner, FixtureFragmentsFillTheirElementsAndADamagedOneStaysEmpty)
{
  TSamples samples;
  double w = 20;
  for (const TLayoutSampleEntry& e : LayoutSampleEntries()) {
    // Sizes run 20x10, 30x15, 40x20 and so on, so a box tells which sample an element received.
    // The scale 0.5 differs from the fixture's 1.
    samples[e.ResName] = Rectangle(w, w / 2, 0.5);
    w += 10;
  }
  // Two kinds of damage: content that is wrong from early on, and a fragment cut off after its
  // first 300 bytes.
  samples["resTTableFGRDrawer"] = "*MAVOR*FRW* not a fragment";
  samples["resTTableButtsListDrawer"] = samples["resTTableButtsListDrawer"].substr(0, 300);
  Serve(samples);

  TSettingsLayouts settings;
  TAlignViewsModel model(settings.Page2());
  TLayoutDesignerPresenter p(Ctx());
  p.ShowModel(p.AddModel(model));
  // The engine's scale is the samples' afterwards.
  EXPECT_DOUBLE_EQ(Ctx().Drafting.MstbTek, 0.5);
  TEditorScope scope(Ctx());
  TNotDrawGuard quiet;
  for (const TLayoutSampleEntry& e : LayoutSampleEntries()) {
    TAlignObject* element = p.Model(0).FindItem(e.Type);
    // The sample list serves more than this sheet, so an entry may have no element here.
    if (e.Type == oTContourDrawers) {
      EXPECT_EQ(element, nullptr) << "the second sheet has no contour views";
      continue;
    }
    ASSERT_TRUE(element && element->Drawer) << e.ResName;
    const bool damaged = e.Type == oTTableFGRDrawer || e.Type == oTTableButtsListDrawer;
    // A damaged sample leaves the element in place with its drawer, but hidden, and the other
    // elements still fill.
    EXPECT_EQ(element->Show(), !damaged) << e.ResName;
    if (damaged)
      continue;
    // The element holds its own sample (they differ in size).
    TCustomItemDrawer own;
    TMemoryStream bytes{std::string_view(samples[e.ResName])};
    double mm = 0;
    // Reads the same bytes a second time, apart from the designer, to get the box to compare with.
    ASSERT_TRUE(TRWFiles::ReadFrgFromStreamMstb(Ctx(), bytes, own.DrBufer(), mm));
    EXPECT_TRUE(element->Drawer->Gabarits().Equals(own.Gabarits())) << e.ResName;
    EXPECT_EQ(element->Drawer->DrBufer().Count(), 4) << e.ResName;
  }
  std::unique_ptr<TOblOkn> doc = p.DrawPreview();
  // Six samples of four lines each, with the boxes of the model, of the holes group
  // and of the selection.
  EXPECT_EQ(doc->TekBufer()->Count(), 6 * 4 + 2 + 2 + 2);
  // The three pairs of boxes are the blocks; with the 24 sample lines they make up the 30 elements
  // counted above.
  EXPECT_EQ(BlockCaptions(*doc->TekBufer()).size(), 6u);
  doc.reset();
}

TEST_F(LayoutDesigner, TheCopyTakesTheCallersVisibilityAndClearsOnlyItsOwnScales)
{
  TSamples samples;
  for (const TLayoutSampleEntry& e : LayoutSampleEntries())
    samples[e.ResName] = Rectangle(40, 20);
  Serve(samples);
  TSettingsLayouts settings;
  const std::string before = Xml(settings.Page2());
  // The starting value must not be 0, or the checks at the end could not tell a cleared scale from
  // an untouched one.
  ASSERT_DOUBLE_EQ(settings.Page2().FindItem(oTCutsViewDrawer)->MstbItem, 1);

  TAlignViewsModel model(settings.Page2());
  TCreateDrawingsParamsDrawingElemsPage elems;
  // Set so that the edge band table shows on this sheet, while the plastics table, whose flag is
  // left alone, stays hidden.
  elems.ButtsNextList = true;
  model.SetVisible(elems, true); // the second sheet shows what moves to it
  {
    TLayoutDesignerPresenter p(Ctx());
    p.ShowModel(p.AddModel(model));
    {
      TEditorScope scope(Ctx());
      TNotDrawGuard quiet;
      // The returned document is dropped at once, still inside the scope and the guard.
      p.DrawPreview();
    }
    // The designer's copy has its scale cleared to 0, while the settings keep 1, as checked below.
    EXPECT_DOUBLE_EQ(p.ModelParams(0).FindItem(oTCutsViewDrawer)->MstbItem, 0);
    EXPECT_TRUE(p.Model(0).FindItem(oTTableButtsListDrawer)->Show());
    EXPECT_FALSE(p.Model(0).FindItem(oTTablePlasticsListDrawer)->Show());
    EXPECT_TRUE(p.Model(0).FindItem(oTShtampDrawer)->Show());
    // The caller's model is untouched: no drawers, no moves.
    EXPECT_EQ(model.FindItem(oTCutsViewDrawer)->Drawer, nullptr);
  }
  // Compared after the presenter is gone, so a write-back on destruction would be noticed too.
  EXPECT_EQ(Xml(settings.Page2()), before);
  EXPECT_DOUBLE_EQ(settings.Page2().FindItem(oTCutsViewDrawer)->MstbItem, 1);
  EXPECT_DOUBLE_EQ(settings.Views.GetPage2()->Params->FindItem(oTCutsViewDrawer)->MstbItem, 1);
}

// The samples of the resource library the build packs beside the program.
class BuiltSamples : public LayoutDesigner {
protected:
  void SetUp() override
  {
    // The base clears the hook, so it has to run before this fixture's reader is installed.
    LayoutDesigner::SetUp();
    // A failed registration ends SetUp, and the test body is then not run. The root prefix keeps
    // these entries apart from other resources.
    ASSERT_TRUE(QResource::registerResource(KD_RESOURCE_LIBRARY, "/DesignerTest")) << KD_RESOURCE_LIBRARY;
    LayoutDesignerSamples() = [](const std::string& Name, const std::string& Section) -> std::unique_ptr<TStream> {
      // The path is root, section, name, so each section is a directory inside the library.
      QFile entry(QString::fromStdString(":/DesignerTest/" + Section + "/" + Name));
      if (!entry.open(QIODevice::ReadOnly))
        return nullptr;
      const QByteArray bytes = entry.readAll();
      // The length is passed explicitly, so zero bytes inside a fragment do not cut it short.
      return std::make_unique<TMemoryStream>(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    };
  }
  void TearDown() override
  {
    // Qt needs the same file and root as at registration to find the entry again.
    QResource::unregisterResource(KD_RESOURCE_LIBRARY, "/DesignerTest");
    LayoutDesigner::TearDown();
  }
};

TEST_F(BuiltSamples, EverySampleIsAFragmentWithContent)
{
  TEditorScope scope(Ctx());
  for (const TLayoutSampleEntry& e : LayoutSampleEntries()) {
    // Calls the hook directly, without a presenter, so a failure here points at the library and
    // not at the layout.
    std::unique_ptr<TStream> s = LayoutDesignerSamples()(e.ResName, LayoutSampleSection);
    ASSERT_TRUE(s) << e.ResName;
    TOblBufer b(ScratchLayerNumber);
    double mm = 0;
    EXPECT_TRUE(TRWFiles::ReadFrgFromStreamMstb(Ctx(), *s, b, mm)) << e.ResName;
    // The built samples are at scale 1, so reading them leaves sizes as drawn.
    EXPECT_DOUBLE_EQ(mm, 1) << e.ResName;
    EXPECT_GT(b.Count(), 1) << e.ResName;
    TNotDrawGuard quiet;
    // Clears the buffer under the guard, so its destructor finds nothing left to remove.
    b.AllClear();
  }
}

TEST_F(BuiltSamples, TheSecondSheetLaysOutTopDownWithTheTitleBlockAtTheLowerRight)
{
  TSettingsLayouts settings;
  const std::string before = Xml(settings.Page2());
  {
    TAlignViewsModel model(settings.Page2());
    TLayoutDesignerPresenter p(Ctx());
    p.ShowModel(p.AddModel(model));
    std::unique_ptr<TOblOkn> doc = p.DrawPreview();
    ASSERT_TRUE(doc);
    TEditorScope scope(Ctx());
    const double gap = p.Model(0).Gap();
    // With a gap of zero, the checks below would also pass for boxes that touch.
    ASSERT_GT(gap, 0);

    // Read after DrawPreview, when the elements have their places. BoxOf also reports any of the
    // eight that is hidden.
    const TBoundRect2P oper = BoxOf(p, oTSpecificSheetDrawer), bands = BoxOf(p, oTTableButtsListDrawer),
                       plastics = BoxOf(p, oTTablePlasticsListDrawer), symbols = BoxOf(p, oTTableFGRDrawer),
                       coords = BoxOf(p, oTTableHolesCoordDrawer), cuts = BoxOf(p, oTCutsViewDrawer),
                       bent = BoxOf(p, oTPanelBentViewDrawer), stamp = BoxOf(p, oTShtampDrawer);
    // Top down, one gap apart.
    EXPECT_NEAR(bands.TopRight.y, oper.BottomLeft.y - gap, Tol);
    EXPECT_NEAR(plastics.TopRight.y, bands.BottomLeft.y - gap, Tol);
    // The three stand in one row, so the row's top is the highest of their tops.
    const double holesTop = std::max({symbols.TopRight.y, coords.TopRight.y, cuts.TopRight.y});
    EXPECT_NEAR(holesTop, plastics.BottomLeft.y - gap, Tol);
    // The hole tables and the sections side by side, tops in line, from the right.
    EXPECT_NEAR(symbols.TopRight.y, coords.TopRight.y, Tol);
    EXPECT_NEAR(coords.TopRight.y, cuts.TopRight.y, Tol);
    // The row runs right to left: symbols, then coordinates, then sections, each one's right edge
    // a gap away from its neighbour's left edge.
    EXPECT_NEAR(coords.TopRight.x, symbols.BottomLeft.x - gap, Tol);
    EXPECT_NEAR(cuts.TopRight.x, coords.BottomLeft.x - gap, Tol);
    // The tallest of the three decides where the row ends; the bent view hangs below that one.
    const double holesBottom = std::min({symbols.BottomLeft.y, coords.BottomLeft.y, cuts.BottomLeft.y});
    EXPECT_NEAR(bent.TopRight.y, holesBottom - gap, Tol);
    // An inequality, since the title block is tied to the corner of the layout and not to the
    // element above it.
    EXPECT_LT(stamp.TopRight.y, bent.BottomLeft.y);
    // The title block in the lower right corner of the whole layout.
    const TBoundRect2P all = p.Model(0).GabsMax();
    EXPECT_NEAR(stamp.BottomLeft.y, all.BottomLeft.y, Tol);
    EXPECT_NEAR(stamp.TopRight.x, all.TopRight.x, Tol);
    // The title block is left out because its right edge was just matched to the layout's.
    for (const TBoundRect2P& r : {oper, bands, plastics, symbols, coords, cuts, bent})
      EXPECT_LE(r.TopRight.x, all.TopRight.x + Tol);
    // The selection's boxes in red lie over the layout's.
    EXPECT_GT(doc->TekBufer()->Count(), 4);
    TNotDrawGuard quiet;
    doc.reset();
  }
  // Laying out with real samples must leave the settings' text unchanged as well.
  EXPECT_EQ(Xml(settings.Page2()), before);
}

TEST_F(BuiltSamples, TheDialogShowsThePicturePagesOnlyForMoreThanOneModelAndFitsTheScreen)
{
  TSettingsLayouts settings;
  TAlignViewsModel page2(settings.Page2());
  TAlignViewsModelParams page1Params;
  // A separate copy, so the first page's model does not work on the settings' own object.
  page1Params.Assign(*settings.Views.GetPage1()->Params);
  TAlignViewsModel page1(page1Params);

  TFrmDrawingDesigner form(&Ctx());
  EXPECT_EQ(form.windowTitle().toStdString(), "Расположение элементов на чертеже");
  EXPECT_LE(form.width(), 1366);
  // Keeps 40 pixels of the screen's height free.
  EXPECT_LE(form.height(), 768 - 40);
  form.AddModel(page1);
  form.ShowModel(0);
  // isHidden() is used because the form has not been shown yet: isVisible() would be false for
  // every child, hidden on purpose or not.
  EXPECT_TRUE(form.TabControlPages->isHidden());
  EXPECT_TRUE(form.ComboBoxPage->isHidden());
  EXPECT_TRUE(form.LabelPage->isHidden());
  QPicture picture;
  form.Presenter().Redraw(picture);
  // A recording with data in it means that the redraw issued painter commands.
  EXPECT_GT(picture.size(), 0u);

  form.AddModel(page2);
  // From here on isVisible() can be used, since the parent is on screen.
  form.show();
  EXPECT_TRUE(form.TabControlPages->isVisible());
  EXPECT_TRUE(form.ComboBoxPage->isVisible());
  EXPECT_EQ(form.LabelPage->text().toStdString(), "Лист");
  ASSERT_EQ(form.ComboBoxPage->count(), 2);
  // Captions count from 1, so index 1 reads as sheet 2.
  EXPECT_EQ(form.ComboBoxPage->itemText(1).toStdString(), "Лист 2");
  EXPECT_EQ(form.TabControlPages->tabText(0).toStdString(), "Лист 1");
  // The combo box and the tabs stand for one page choice. Changing either must move the presenter
  // and the other control; this goes one way and the tab change below the other.
  form.ComboBoxPage->setCurrentIndex(1);
  EXPECT_EQ(form.Presenter().ActiveIndex(), 1);
  EXPECT_EQ(form.TabControlPages->currentIndex(), 1);
  form.TabControlPages->setCurrentIndex(0);
  EXPECT_EQ(form.Presenter().ActiveIndex(), 0);
  EXPECT_EQ(form.ComboBoxPage->currentIndex(), 0);
}

TEST_F(BuiltSamples, ShowEditorAnswersByTheButtonThatClosedIt)
{
  TSettingsLayouts settings;
  TAlignViewsModel model(settings.Page2());
  for (bool ok : {true, false}) {
    // Queued before ShowEditor, which blocks; the timer fires inside the dialog's own event loop,
    // when the dialog is the active modal widget.
    QTimer::singleShot(0, [ok] {
      auto* form = dynamic_cast<TFrmDrawingDesigner*>(QApplication::activeModalWidget());
      ASSERT_TRUE(form);
      EXPECT_EQ(form->Presenter().ModelCount(), 1);
      EXPECT_EQ(form->Presenter().ActiveIndex(), 0);
      EXPECT_TRUE(form->TabControlPages->isHidden());
      (ok ? form->ButtonOk : form->ButtonCancel)->click();
    });
    // Without an editor the dialog works in a workbench of its own.
    EXPECT_EQ(TFrmDrawingDesigner::ShowEditor(model, ok ? nullptr : &Ctx()), ok);
  }
  // Even after OK, the scale cleared in the designer's copy has not reached the settings.
  EXPECT_DOUBLE_EQ(settings.Page2().FindItem(oTCutsViewDrawer)->MstbItem, 1);
}

// Every text of the dialog follows the interface language, the page captions it builds
// as well as its controls'.
TEST_F(BuiltSamples, EveryTextFollowsTheInterfaceLanguage)
{
  TLocalization::SetWindowsTranslator(&TranslateWindows);
  TSettingsLayouts settings;
  TAlignViewsModel page2(settings.Page2());
  // Collects the texts in the same order as the two expected lists below, so whole vectors can be
  // compared.
  const auto texts = [](TFrmDrawingDesigner& F) {
    return std::vector<std::string>{F.windowTitle().toStdString(),        F.LabelPage->text().toStdString(),
                                    F.TabControlPages->tabText(0).toStdString(), F.ComboBoxPage->itemText(1).toStdString(),
                                    F.ButtonOk->text().toStdString(),       F.ButtonCancel->text().toStdString()};
  };
  const std::vector<std::string> russian{"Расположение элементов на чертеже", "Лист", "Лист 1", "Лист 2", "ОК",
                                         "Отмена"};
  const std::vector<std::string> english{"Layout of the drawing elements", "Sheet", "Sheet 1", "Sheet 2", "OK",
                                         "Cancel"};
  {
    TFrmDrawingDesigner form(&Ctx());
    form.AddModel(page2);
    // The same model twice is enough here: a second page is needed for the captions, not a
    // different layout.
    form.AddModel(page2);
    // Shows the second page, because a reset to index 0 would go unnoticed if the first were
    // active.
    form.ShowModel(1);
    EXPECT_EQ(texts(form), russian);
    // Switched while the form is alive, so the texts have to change in place, without building the
    // dialog again.
    TLocalization::SetLanguage("en");
    EXPECT_EQ(texts(form), english);
    EXPECT_EQ(form.ComboBoxPage->currentIndex(), 1) << "a switch keeps the page shown";
    TLocalization::SetLanguage("ru");
    EXPECT_EQ(texts(form), russian);
  }
  // Language and translator are static state shared with the tests that follow, so both are reset
  // once the form is gone.
  TLocalization::SetLanguage("");
  TLocalization::SetWindowsTranslator(nullptr);
}

} // namespace
