// Generated drawings on a windowless workbench: the order of building (scale, content,
// fitting into the sheet format, the title block), the free area of the sheet and the
// title blocks read from fragment files or drawn on the format.
#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/engine/Workbench.h"
#include "draftcmds/titleblock/TitleBlockDraw.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/sheets/DrawingDocument.h"
#include "drawings/sheets/DrawingObjects.h"
#include "furniture/FurnitureModel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "settings/DigitsText.h"
#include "settings/MvrParams.h"
#include "settings/SettingsFolders.h"
#include "settings/PartsListSheets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

// Stands in for a real drawing: the hooks that the building calls answer from plain fields, so a
// test sets scale, content and the need for a title block before DrawAction. With Content unset
// the drawing is built empty.
class TTestDrawing : public TCustomDrawing {
public:
  using TCustomDrawing::TCustomDrawing;
  double Mstb = 1;
  // Stays 0 until DrawContent runs, so comparing it with the expected scale also proves that the
  // content was drawn at all.
  double ScaleInContent = 0;
  std::function<void(TOblBufer&)> Content;
  bool Stamp = true;

  double CalcMstb() override { return Mstb; }
  bool NeedShtamp() override { return Stamp; }
  void DrawContent() override
  {
    // Read before Content is called, so it is the scale the document had set by then and not one
    // that the content may have left behind.
    ScaleInContent = Editor().Drafting.MstbTek;
    if (Content)
      Content(*OblOkn().TekBufer());
  }
};

// An operations sheet that draws one line at the scale it was given.
class TFakeOperSheet : public TCustomDrawing2DForm, public ISpecificSheet, public ITableOperSheet {
public:
  using TCustomDrawing2DForm::TCustomDrawing2DForm;
  // Set only while the sheet is being built: the operations test finds it null again after
  // DrawAction, so nothing may be read through it later.
  const TOutInfoFormat* Adapter = nullptr;
  std::vector<std::string> Captions;
  double Scalling = 0;
  bool InBlocks = false;

  void SetColumnAdapter(const TOutInfoFormat* Format) override { Adapter = Format; }
  void SetScalling(double Value) override { Scalling = Value; }
  void BuildDrawing() override
  {
    // The captions are copied out here because the adapter is withdrawn after the build. The null
    // check in the condition lets the sheet be built without an adapter.
    for (int i = 0; Adapter && i < Adapter->Count(); ++i)
      Captions.push_back(Adapter->Item(i)->Caption());
    // The length carries the scale: 100 units at a Scalling of 0.5 end at x = 50, which the test
    // reads back from the finished buffer.
    AddLin(*OblOkn().TekBufer(), TLinSpec{.Seg = {{0, 0}, {Scalling * 100, 0}}});
  }

  // From here on the members only satisfy the interfaces; apart from the InBlocks pair, the
  // setters drop their value and the getters return constants.
  bool GetHorizOrientation() const override { return false; }
  void SetHorizOrientation(bool) override {}
  int GetTablesOffset() const override { return 20; }
  void SetTablesOffset(int) override {}
  bool GetTablesInBlocks() const override { return InBlocks; }
  void SetTablesInBlocks(bool Value) override { InBlocks = Value; }
  int CountTables() const override { return 0; }
  void DeleteTable(int) override {}
  std::shared_ptr<ISpecificTable> NewTable() override { return nullptr; }
  void DrawSheet() override {}
  void Print() override {}
};

class DrawingDocumentTest : public testing::Test {
protected:
  // The order matters: the program folder and the parameter stores are in place before the
  // workbench, and the workbench before the scope, because Ctx() reaches through W.
  void SetUp() override
  {
    RegisterFurnitureClasses();
    std::random_device seed;
    // A random suffix gives each test a folder of its own, so fragment files of tests running side
    // by side do not mix.
    Dir = std::filesystem::temp_directory_path() / ("kd_drawdoc_" + std::to_string(seed()));
    std::filesystem::create_directories(Dir / "program");
    SetProgramFolder((Dir / "program/").string());
    Params = std::make_unique<TMvrParams>("", false);
    SetMvrParams(Params.get());
    // The store in use before is kept and put back in TearDown; otherwise the global setting would
    // point into a destroyed fixture.
    PreviousStore = SetCreateDrawingsParamsStore(&Store);
    W = MakeDraftWorkbench();
    Scope = std::make_unique<TEditorScope>(Ctx());
    Ctx().NotDraw = true;
    // The panel is created as owned by the model of DS, so the fixture holds a plain pointer and
    // TearDown does not release it.
    Panel = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
    // Two lines on purpose: the designation takes only the first of them, while the name field
    // gets the whole text.
    Panel->SetName("Бок левый\nвторая строка");
    Panel->SetArtPos("7");
    // The part after the carriage return is a field of its own in the title block: code 15 of a
    // user block gives "W980" alone.
    Panel->SetMaterialName("ДСП Белый\rW980");
    Article = TObject3D::CreateTemp<TFurnArticle>(&DS);
    Article->SetName("Шкаф");
    Article->OrderName = "Заказ 12";
    Article->Code = "ШК-1";
    Obj = std::make_unique<TDrawingObj>(Panel);
    // A plain pointer to Article, which is why TearDown resets Obj before Article.
    Obj->FurnInfo = Article.get();
    // Brings the count of this part to 2. The tests count on it: the quantity field reads "2", and
    // with three products in the order the total reads 2 * 3 = "6".
    Obj->IncCount();
    Shtamp().ValRazrab = "Иванов";
    Shtamp().ValFirm = "Фабрика";
  }
  // Undoes SetUp from the users down to what they use: Obj before Article, the scope before the
  // workbench whose context it was made on, and then the global settings that point at members of
  // the fixture.
  void TearDown() override
  {
    Obj.reset();
    Article.reset();
    Scope.reset();
    W.reset();
    SetCreateDrawingsParamsStore(PreviousStore);
    SetMvrParams(nullptr);
    SetProgramFolder("");
    // With an error code remove_all reports a failure instead of throwing, so a file that can't be
    // deleted does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }

  TEditorContext& Ctx() { return W->Editor().Context; }
  TCrDrawingShtamp& Shtamp() { return CreateDrawingsParams().ActiveSet()->Shtamp; }
  // Without a part the drawing is built with a null object, which is enough for the scale test.
  std::unique_ptr<TTestDrawing> NewDrawing(TDrawingObj* D = nullptr)
  {
    return std::make_unique<TTestDrawing>(D, Ctx(), W->Editor().Model);
  }
  std::string ProgramFile(const std::string& Name) const { return (Dir / "program" / Name).string(); }

  // A text of the drafting font from A to B (its end point set to B).
  static void Text(TOblBufer& B, const std::string& S, Pnt A, Pnt E, uint8_t Anchor = 0)
  {
    AddText(B, TTextSpec{.FontName = DraftTextFont(), .Text = S, .Start = A, .gde_tp = Anchor, .Height = 5});
    // Relies on AddText having appended the text as the last element of B.
    auto* t = static_cast<TText*>(B.Items(B.Count() - 1));
    // The end point is set by hand because the fitting centres a text between its start and end;
    // the middle of 10..110 is 60.
    t->Tte.tk = E;
  }
  // A fragment file whose first element is a block of Caption holding Texts texts on
  // lines 100 long, one under the other, and a frame line.
  void WriteStamp(const std::string& File, const std::string& Caption, const std::vector<std::string>& Texts)
  {
    TOblBufer frag(ScratchLayerNumber);
    {
      // The inner braces end the write guard before the fragment is written to the file.
      TOblWriteGuard block = NewBlock(frag, Caption, false);
      for (size_t i = 0; i < Texts.size(); ++i) {
        // Lines go down from 100 in steps of 10, so seven texts end at y = 40.
        const double y = 100 - 10.0 * double(i);
        Text(block.Target(), Texts[i], {10, y}, {110, y});
      }
      // Added after the texts, so that text i is also element i of the block; the tests index the
      // block by that. Its 185 length is what the scale checks measure.
      AddLin(block.Target(), TLinSpec{.Seg = {{0, 0}, {185, 0}}});
    }
    TRWFiles::WriteFrgToFile(frag, File, TFrgPlacement{{0, 0}, 1, 3.5});
    frag.AllClear();
  }
  // Walks the buffer depth first and goes into nested blocks, so the texts come in drawing order.
  // The pointers belong to B and are good only while B keeps its elements.
  static std::vector<TText*> Texts(TOblBufer& B)
  {
    std::vector<TText*> out;
    for (int i = 0; i < B.Count(); ++i) {
      if (auto* t = dynamic_cast<TText*>(B.Items(i)))
        out.push_back(t);
      else if (TOblBufer* inner = B.Items(i)->Inner())
        for (TText* u : Texts(*inner))
          out.push_back(u);
    }
    return out;
  }
  // Returns the first text that matches exactly, nested ones included, or null; a caller that
  // reads through the result must check it first.
  static TText* FindText(TOblBufer& B, const std::string& S)
  {
    for (TText* t : Texts(B))
      if (t->Tte.txt == S)
        return t;
    return nullptr;
  }
  // Takes the width factor into account, so it measures a squeezed text as drawn and can be
  // compared with a limit directly.
  static double Width(const StrTxtNew& T) { return GetTextWidth(T.FontName, T.Italic, T.txt, T.hsim, T.sug); }

  std::filesystem::path Dir;
  std::unique_ptr<TMvrParams> Params;
  TCreateDrawingsParamsStore Store;
  TCreateDrawingsParamsStore* PreviousStore = nullptr;
  std::unique_ptr<TDraftWorkbench> W;
  std::unique_ptr<TEditorScope> Scope;
  TDesigner3D DS;
  TFurnPanel* Panel = nullptr;
  std::unique_ptr<TFurnArticle> Article;
  std::unique_ptr<TDrawingObj> Obj;
};

// The furniture title block is filled by position and not by these words: 0 designation, 1 name, 2
// plastics, 3 material, 4 count, 5 count for the order, 6 the developer. A changed order here
// would shift each check made by index.
const std::vector<std::string> MebTexts = {"обозн", "имя", "пласть", "материал", "1", "1", "разраб"};

} // namespace

TEST_F(DrawingDocumentTest, ScaleRoundedToThreeDecimalsAndGivenToTheDocument)
{
  struct TCase {
    double Calc, Scale;
  };
  // A drawing without a scale of its own is drawn full size.
  for (const TCase c : {TCase{0.3333333, 0.333}, {2.5, 2.5}, {0.0666666, 0.067}, {0, 1}, {-2, 1}}) {
    // A fresh drawing for each case, so no scale is carried over. 0.3333333 becomes 0.333 and
    // 0.0666666 becomes 0.067, while 0 and -2 both become 1.
    auto d = NewDrawing();
    d->Mstb = c.Calc;
    d->DrawAction();
    // View 0 of the document is the sheet with the title block and view 1 holds the content, so
    // the scale is looked for in view 1.
    EXPECT_DOUBLE_EQ(d->OblOkn().Items(1)->MstbW, c.Scale) << c.Calc;
    EXPECT_DOUBLE_EQ(d->ScaleInContent, c.Scale) << c.Calc;
  }
}

TEST_F(DrawingDocumentTest, ContentTooLargeForTheFormatIsScaledDownAndCentred)
{
  Shtamp().ShtampType = shtA4;
  Shtamp().MashFormat = 4;
  Shtamp().MashKratn = 1;
  Shtamp().MashOrientHoriz = false;
  // The free area of a vertical A4: 25..200 x 66..273, 175 by 207.
  auto d = NewDrawing(Obj.get());
  d->Mstb = 0.5;
  d->Content = [](TOblBufer& B) {
    // The rectangle is 700 by 414 and far from the origin. At 0.5 it takes 350 by 207 mm: the
    // height just fits, the width is twice the free 175, so the scale must be halved to 0.25.
    AddRectangle(B, TPColor{}, 1, {1000, 1000}, {1700, 1414});
    AddText(B, TTextSpec{.Text = "A", .Start = {1100, 1100}, .Height = 5});
    // A text inside a block shows that the fitting also goes into nested elements.
    TOblWriteGuard block = NewBlock(B, "inner", false);
    AddText(block.Target(), TTextSpec{.Text = "B", .Start = {1200, 1200}, .Height = 3.5});
  };
  d->DrawAction();
  const TBoundRect2P area = d->DrawingArea();
  EXPECT_NEAR(area.BottomLeft.x, 25, 1e-9);
  EXPECT_NEAR(area.TopRight.y, 273, 1e-9);
  EXPECT_NEAR(d->OblOkn().Items(1)->MstbW, 0.25, 1e-9);
  TOblBufer& layer = *d->OblOkn().Items(1)->Items(1);
  ASSERT_NE(FindText(layer, "A"), nullptr);
  // Text heights follow the same factor of 0.5 as the scale: 5 becomes 2.5, and 3.5 in the block
  // becomes 1.75.
  EXPECT_NEAR(FindText(layer, "A")->Tte.hsim, 2.5, 1e-9);
  EXPECT_NEAR(FindText(layer, "B")->Tte.hsim, 1.75, 1e-9);
  TEditorScope scope(Ctx());
  const TBoundRect2P c = d->GetContentGabarits();
  EXPECT_NEAR(c.Width(), 175, 0.001);
  // The middle of the free area: (25 + 200) / 2 = 112.5 across and (66 + 273) / 2 = 169.5 up.
  EXPECT_NEAR(c.Center().x, 112.5, 0.001);
  EXPECT_NEAR(c.Center().y, 169.5, 0.001);
  // The title block went onto the sheet view.
  TOblBufer& sheet = *d->OblOkn().Items(0)->Items(1);
  ASSERT_EQ(sheet.Count(), 1);
  EXPECT_EQ(sheet.Items(0)->nom, ElemStamp);
}

TEST_F(DrawingDocumentTest, ContentThatFitsIsOnlyCentred)
{
  // The format fields keep the defaults of the store, and the expected centre holds only while
  // these give a vertical A4.
  Shtamp().ShtampType = shtA4;
  auto d = NewDrawing(Obj.get());
  // 100 by 50 is below the free 175 by 207, so the scale stays 1 and the content is only moved.
  d->Content = [](TOblBufer& B) { AddLin(B, TLinSpec{.Seg = {{0, 0}, {100, 50}}}); };
  d->DrawAction();
  EXPECT_DOUBLE_EQ(d->OblOkn().Items(1)->MstbW, 1);
  TEditorScope scope(Ctx());
  const TBoundRect2P c = d->GetContentGabarits();
  EXPECT_NEAR(c.Width(), 100, 0.001);
  EXPECT_NEAR(c.Center().x, 112.5, 0.001);
  EXPECT_NEAR(c.Center().y, 169.5, 0.001);
}

TEST_F(DrawingDocumentTest, OnlyTheUsersModeMovesAFreeDrawingToTheOrigin)
{
  for (TDrawingMode mode : {TDrawingMode::dmDefault, TDrawingMode::dmPreview}) {
    // Made inside the loop so that each mode holds for one pass only.
    TDrawingModeGuard guard(CreateDrawingsParams(), mode);
    // With this type the sheet has no format to fit into, so the only shift that can happen is the
    // one to the origin.
    Shtamp().ShtampType = shtMebShtamp;
    auto d = NewDrawing(Obj.get());
    d->Content = [](TOblBufer& B) { AddLin(B, TLinSpec{.Seg = {{100, 100}, {200, 150}}}); };
    d->DrawAction();
    // View 1, its layer 1, the first element: the line drawn by Content. Its start at 100, 100
    // goes to 0, 0 in the default mode and stays put in the preview.
    const auto* l = static_cast<const TLin*>(d->OblOkn().Items(1)->Items(1)->Items(0));
    const double x = mode == TDrawingMode::dmDefault ? 0 : 100;
    EXPECT_NEAR(l->Tli.pl1.xp, x, 0.001) << int(mode);
    EXPECT_NEAR(l->Tli.pl1.yp, x, 0.001) << int(mode);
  }
}

TEST_F(DrawingDocumentTest, NoTitleBlockForTypeNoneOrADrawingWithout)
{
  // The file exists, so an empty result comes from the type or from the drawing's refusal and not
  // from a missing file.
  WriteStamp(ProgramFile("MebStamp.frw"), "MebStamp", MebTexts);
  struct TCase {
    TShtampType Type;
    bool Need;
  };
  for (const TCase c : {TCase{shtNone, true}, {shtMebShtamp, false}, {shtA4, false}}) {
    Shtamp().ShtampType = c.Type;
    auto d = NewDrawing(Obj.get());
    d->Stamp = c.Need;
    d->DrawAction();
    TEditorScope scope(Ctx());
    // Called directly after the build, to show that an explicit request draws nothing either. Both
    // places are checked below: the drawer's own buffer and the sheet layer.
    d->DrawShtamp(1, 1);
    EXPECT_EQ(d->ShtampDrawer().DrBufer().Count(), 0) << c.Type;
    EXPECT_EQ(d->OblOkn().Items(0)->Items(1)->Count(), 0) << c.Type;
  }
}

TEST_F(DrawingDocumentTest, MissingUserFileDrawsTheFurnitureTitleBlock)
{
  WriteStamp(ProgramFile("MebStamp.frw"), "MebStamp", MebTexts);
  WriteStamp(ProgramFile("Mine.frw"), "Mine", {"%16-0"});
  Shtamp().ShtampType = shtUser;
  Shtamp().WriteToGabarits = false;
  // The absent file must give the furniture block, recognised by its caption and the developer's
  // name; the present one gives its own block, where code 16 turns into the product's name.
  for (const std::string& file : {std::string("Absent.frw"), std::string("Mine.frw")}) {
    Shtamp().UserFileName = file;
    auto d = NewDrawing(Obj.get());
    d->DrawAction();
    TEditorScope scope(Ctx());
    d->DrawShtampInLayout();
    TOblBufer& b = d->ShtampDrawer().DrBufer();
    ASSERT_EQ(b.Count(), 1) << file;
    const std::string caption = b.Items(0)->Caption();
    EXPECT_EQ(caption, file == "Mine.frw" ? "Mine" : "MebStamp");
    if (file == "Mine.frw")
      EXPECT_NE(FindText(b, "Шкаф"), nullptr);
    else
      EXPECT_NE(FindText(b, "Иванов"), nullptr);
  }
}

TEST_F(DrawingDocumentTest, AUserTitleBlockThatCannotBeDrawnFallsBack)
{
  WriteStamp(ProgramFile("MebStamp.frw"), "MebStamp", MebTexts);
  TOblBufer empty(ScratchLayerNumber);
  // The file is there and can be read but has no elements, so this is the case of a failed drawing
  // and not of a failed search.
  TRWFiles::WriteFrgToFile(empty, ProgramFile("Empty.frw"), TFrgPlacement{});
  Shtamp().ShtampType = shtUser;
  Shtamp().UserFileName = "Empty.frw";
  auto d = NewDrawing(Obj.get());
  TEditorScope scope(Ctx());
  d->DrawShtamp(1, 1);
  ASSERT_EQ(d->ShtampDrawer().DrBufer().Count(), 1);
  EXPECT_EQ(d->ShtampDrawer().DrBufer().Items(0)->Caption(), "MebStamp");
}

TEST_F(DrawingDocumentTest, AUserFormatGetsAViewOfItsOwnFromTheOrigin)
{
  WriteStamp(ProgramFile("Format.frw"), "Format", {"%18-0", "%19-0"});
  Shtamp().ShtampType = shtUser;
  Shtamp().UserFileName = "Format.frw";
  // This makes the user file a sheet format: it gets a third view besides the sheet and the
  // content.
  Shtamp().WriteToGabarits = true;
  auto d = NewDrawing(Obj.get());
  d->Mstb = 0.5;
  d->Content = [](TOblBufer& B) { AddLin(B, TLinSpec{.Seg = {{0, 0}, {100, 50}}}); };
  d->DrawAction();
  TOblOkn& doc = d->OblOkn();
  ASSERT_EQ(doc.Count(), 3);
  EXPECT_EQ(doc.Items(2)->ImjW, "Штамп");
  EXPECT_DOUBLE_EQ(doc.Items(2)->MstbW, 1);
  // Adding the third view must leave the content view current, or later drawing would land in the
  // title block.
  EXPECT_EQ(doc.Vtekwid, 1);
  TOblBufer& stamp = *doc.Items(2)->Items(1);
  ASSERT_EQ(stamp.Count(), 1);
  Pnt p1, p2;
  stamp.GabaritM(p1, p2);
  EXPECT_NEAR(p1.xp, 0, 0.001);
  EXPECT_NEAR(p1.yp, 0, 0.001);
  // Drawn at scale 1: the frame line keeps its 185 mm.
  EXPECT_NEAR(p2.xp, 185, 0.001);
  EXPECT_NE(FindText(stamp, "1"), nullptr);
}

TEST_F(DrawingDocumentTest, DesignationTooLongIsSqueezedAndStaysCentred)
{
  WriteStamp(ProgramFile("MebStamp.frw"), "MebStamp", MebTexts);
  // %P gives the position padded to three digits, "7" as "007", and %N the first line of the name.
  CreateDrawingsParams().ActiveSet()->Drawing.FormatNameStamp = "%P %N";
  Panel->SetName("Боковая стенка левая с пазом под заднюю стенку и выборкой под цоколь\nвторая строка");
  TShtampDrawer d;
  d.DrawingObj = Obj.get();
  d.FurnInfo = Article.get();
  d.CountInZakaz = 3;
  d.ShtampFile = "MebStamp.frw";
  ASSERT_TRUE(d.DrawShtampMebel());
  ASSERT_EQ(d.DrBufer().Count(), 1);
  TOblBufer& in = *d.DrBufer().Items(0)->Inner();
  const auto* name = dynamic_cast<TText*>(in.Items(0));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->Tte.txt, "007 Боковая стенка левая с пазом под заднюю стенку и выборкой под цоколь");
  EXPECT_LT(name->Tte.sug, 1);
  // 96 is the limit of the designation field; the width factor below 1 is what brings the long
  // text down to it.
  EXPECT_NEAR(Width(name->Tte), 96, 0.001);
  // Centred on the middle of the line it had in the file.
  double mid0 = 0, mid5 = 0;
  {
    // The line is read back from the file, so the check rests on what the drawer itself started
    // from. Only the two middles leave this scope, because the text pointers go with the buffer.
    TOblBufer file(ScratchLayerNumber);
    double mm = 1;
    ASSERT_TRUE(TRWFiles::ReadFrgFromFileMstb(Ctx(), ProgramFile("MebStamp.frw"), file, mm));
    std::vector<TText*> t = Texts(file);
    mid0 = (t[0]->Tte.tp.xp + t[0]->Tte.tk.xp) / 2;
    mid5 = (t[5]->Tte.tp.xp + t[5]->Tte.tk.xp) / 2;
    file.AllClear();
  }
  // Half of the 96 wide text lies left of the middle: a line from 10 to 110 has its middle at 60,
  // so the text starts at 12.
  EXPECT_NEAR(name->Tte.tp.xp, mid0 - 48, 0.001);
  EXPECT_NEAR(name->Tte.tp.yp, 100, 0.001);
  // A short text keeps its width factor and is centred too.
  const auto* count = dynamic_cast<TText*>(in.Items(5));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->Tte.txt, "6");
  EXPECT_DOUBLE_EQ(count->Tte.sug, 1);
  EXPECT_NEAR(count->Tte.tp.xp, mid5 - Width(count->Tte) / 2, 0.001);
  EXPECT_EQ(static_cast<TText*>(in.Items(1))->Tte.txt, Panel->Name());
  EXPECT_EQ(static_cast<TText*>(in.Items(3))->Tte.txt, FormatMaterialName(Panel->GetMaterialName()));
  EXPECT_EQ(static_cast<TText*>(in.Items(4))->Tte.txt, "2");
  EXPECT_EQ(static_cast<TText*>(in.Items(6))->Tte.txt, "Иванов");
  // Without plastics the third text stays as in the file.
  EXPECT_EQ(static_cast<TText*>(in.Items(2))->Tte.txt, "пласть");
}

TEST_F(DrawingDocumentTest, ANarrowedTextEndsAtTheLimit)
{
  // A text that already had a narrow width factor is not let out past the limit.
  for (const double factor : {1.0, 0.8, 0.5}) {
    StrTxtNew t;
    t.FontName = DraftTextFont();
    t.hsim = 5;
    t.sug = factor;
    t.tp = {0, 0};
    t.tk = {100, 0};
    // The limit is 30 and the middle of 0..100 is 50, so the text starts at 35 whatever factor it
    // had before. Only the start is moved; the end point stays at 100.
    FitStampText(t, "Боковая стенка левая с пазом под заднюю стенку", 30);
    EXPECT_NEAR(Width(t), 30, 0.001) << factor;
    EXPECT_NEAR(t.tp.xp, 50 - 15, 0.001) << factor;
    EXPECT_NEAR(t.tk.xp, 100, 0.001) << factor;
  }
}

TEST_F(DrawingDocumentTest, FurnitureTitleBlockScaledToTheDrawing)
{
  WriteStamp(ProgramFile("MebStamp.frw"), "MebStamp", MebTexts);
  // The block is made in drawing units: at 0.25 it is enlarged four times, 185 to 740, so that it
  // measures 185 mm on the sheet again.
  Ctx().Drafting.MstbTek = 0.25;
  TShtampDrawer d;
  d.DrawingObj = Obj.get();
  d.FurnInfo = Article.get();
  d.IsAssembly = true;
  d.CountInZakaz = 4;
  d.ShtampFile = "MebStamp.frw";
  ASSERT_TRUE(d.DrawShtampMebelAssembly());
  // The drawing may change the current scale while it works, but has to hand it back.
  EXPECT_DOUBLE_EQ(Ctx().Drafting.MstbTek, 0.25);
  Pnt p1, p2;
  d.DrBufer().GabaritM(p1, p2);
  EXPECT_NEAR(p2.xp, 185 * 4, 0.001);
  TOblBufer& in = *d.DrBufer().Items(0)->Inner();
  EXPECT_EQ(static_cast<TText*>(in.Items(3))->Tte.txt, "Сборочный чертеж");
  // An assembly shows the count of products as it is; the part's own count of 2 is not multiplied
  // in.
  EXPECT_EQ(static_cast<TText*>(in.Items(5))->Tte.txt, "4");
  // The name stays as in the file.
  EXPECT_EQ(static_cast<TText*>(in.Items(1))->Tte.txt, "имя");
}

TEST_F(DrawingDocumentTest, NothingDrawnWithoutTheFurnitureBlockFirst)
{
  struct TCase {
    const char* File;
    const char* Caption;
  };
  WriteStamp(ProgramFile("Other.frw"), "stamp", MebTexts);
  {
    // The block is there, but not first.
    TOblBufer frag(ScratchLayerNumber);
    AddLin(frag, TLinSpec{.Seg = {{0, 0}, {10, 0}}});
    {
      TOblWriteGuard block = NewBlock(frag, "mebstamp", false);
      Text(block.Target(), "x", {0, 0}, {10, 0});
    }
    TRWFiles::WriteFrgToFile(frag, ProgramFile("Second.frw"), TFrgPlacement{});
    frag.AllClear();
  }
  for (const char* file : {"Other.frw", "Second.frw", "Absent.frw"}) {
    TShtampDrawer d;
    d.DrawingObj = Obj.get();
    d.FurnInfo = Article.get();
    d.ShtampFile = file;
    // A line put in beforehand shows that a failed attempt does not clear the buffer.
    AddLin(d.DrBufer(), TLinSpec{.Seg = {{0, 0}, {10, 0}}});
    EXPECT_FALSE(d.DrawShtampMebel()) << file;
    EXPECT_FALSE(d.DrawShtampMebelAssembly()) << file;
    // Why is kept for the caller to tell.
    EXPECT_EQ(d.FileFault(), file == std::string("Absent.frw") ? "нет такого файла" : "в файле нет блока \"MebStamp\"")
        << file;
    // What the drawer held is left alone.
    EXPECT_EQ(d.DrBufer().Count(), 1) << file;
  }
  // Without a product nothing is drawn either.
  WriteStamp(ProgramFile("MebStamp.frw"), "MebStamp", MebTexts);
  // FurnInfo is left null here while the file is sound, so the missing product alone must make
  // both calls fail.
  TShtampDrawer d;
  d.DrawingObj = Obj.get();
  d.ShtampFile = "MebStamp.frw";
  EXPECT_FALSE(d.DrawShtampMebel());
  EXPECT_FALSE(d.DrawShtampUser());
}

// A furniture title block whose file is missing, damaged or holds no such block gives
// way to the sheet format's title block, filled with the part, and the drawing tells
// why once, naming the file; a file that is fine is not told of.
TEST_F(DrawingDocumentTest, AnUnusableFurnitureTitleBlockFileGivesWayToTheSheetFormats)
{
  Shtamp().ShtampType = shtMebShtamp;
  const std::string file = ProgramFile("MebStamp.frw");
  const struct {
    const char* Name;
    std::function<void()> Make;
    const char* Why;
  } cases[] = {
      {"missing", [] {}, "нет такого файла"},
      {"damaged", [&] { std::ofstream(file, std::ios::binary) << "no fragment"; }, "файл"},
      {"another block", [&] { WriteStamp(file, "stamp", MebTexts); }, "MebStamp"},
      {"sound", [&] { WriteStamp(file, "MebStamp", MebTexts); }, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Removes what the previous case left behind; the "missing" case makes no file and depends on
    // this. Removing a file that does not exist is no error.
    std::filesystem::remove(file);
    c.Make();
    auto d = NewDrawing(Obj.get());
    std::vector<std::string> told;
    d->OnStampFault = [&told](const std::string& Text) { told.push_back(Text); };
    TEditorScope scope(Ctx());
    d->DrawShtamp(1, 1);
    TOblBufer& sheet = *d->OblOkn().Items(0)->Items(1);
    // The format's title block is a TStamp lying directly on the sheet layer, whereas the
    // furniture block stays in the drawer's buffer, so the two checks below tell them apart.
    const bool standard = sheet.Count() == 1 && dynamic_cast<TStamp*>(sheet.Items(0)) != nullptr;
    EXPECT_EQ(standard, c.Why != nullptr);
    EXPECT_EQ(d->ShtampDrawer().DrBufer().Count(), c.Why ? 0 : 1);
    if (!c.Why) {
      EXPECT_TRUE(told.empty());
      continue;
    }
    // Exactly one message is required, and it has to contain both the full file name and the
    // reason.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(file), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(c.Why), std::string::npos) << told[0];
    EXPECT_EQ(d->OblOkn().ListStampOkn->Cells[18]->s[0], Obj->Obj()->Name());
  }
}

TEST_F(DrawingDocumentTest, UserFieldCodesGetTheirFields)
{
  CreateDrawingsParams().ActiveSet()->Drawing.FormatNameStamp = "%P-%N";
  Shtamp().ValProveril = "Петров";
  Shtamp().ValTKontr = "ТК";
  Shtamp().ValNKontr = "НК";
  Shtamp().ValUtv = "Утв";
  // One plastic is enough to turn code 11 into the note about the facing.
  Panel->Plastics().Add()->Material = "Пластик";
  std::vector<std::string> texts;
  // One text for each code from 1 to 24 puts code n at index n - 1. The maximum is 0 throughout,
  // so no text is squeezed.
  for (int code = 1; code <= 24; ++code)
    texts.push_back("%" + std::to_string(code) + "-0");
  // Malformed field codes stay as written.
  for (const char* s : {"%0-5", "%3", "%3--1", "%x-5", "текст"})
    texts.push_back(s);
  WriteStamp(ProgramFile("User.frw"), "User", texts);
  Ctx().Drafting.MstbTek = 0.5;
  TShtampDrawer d;
  d.DrawingObj = Obj.get();
  d.FurnInfo = Article.get();
  d.CountInZakaz = 3;
  // Code 9 comes from the first pair and code 10 from the second, each with the pair's second
  // number leading: "500x300" and "504x302".
  d.ObjGabs = {{300, 500}, {302, 504}};
  d.WriteToGabarits = true;
  d.ShtampFile = "User.frw";
  ASSERT_TRUE(d.DrawShtampUser());
  EXPECT_DOUBLE_EQ(Ctx().Drafting.MstbTek, 0.5);
  TOblBufer& in = *d.DrBufer().Items(0)->Inner();
  // "%0-5" and "%3--1" pass the parser, as the parsing test shows, yet stay as written: code 0 has
  // no field and a negative maximum is not accepted when the block is filled.
  const std::vector<std::string> expected = {
      "Заказ 12", "007-Бок левый", FormatMaterialName("ДСП Белый\rW980"), "2", "6", "Иванов", StampDateText(), Panel->Name(),
      "500x300", "504x302", "(облицована пласть)", "1:2", "Заказ 12", "ШК-1", "W980", "Шкаф", "7",
      "1", "1", "Петров", "ТК", "НК", "Утв", "Фабрика", "%0-5", "%3", "%3--1", "%x-5", "текст"};
  // One more than the texts, for the frame line that WriteStamp adds last.
  ASSERT_EQ(in.Count(), int(expected.size()) + 1);
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto* t = dynamic_cast<TText*>(in.Items(int(i)));
    ASSERT_NE(t, nullptr) << i;
    EXPECT_EQ(t->Tte.txt, expected[i]) << "code " << i + 1;
  }
  // Maximum 0: no limit, whatever the width.
  EXPECT_DOUBLE_EQ(static_cast<TText*>(in.Items(6))->Tte.sug, 1);
  EXPECT_DOUBLE_EQ(static_cast<TText*>(in.Items(1))->Tte.sug, 1);
}

TEST_F(DrawingDocumentTest, UserFieldCodesOfAnAssemblyAndTheirLimits)
{
  std::vector<std::string> texts = {"%2-0", "%3-0", "%4-0", "%5-0", "%12-0", "%8-10"};
  WriteStamp(ProgramFile("User.frw"), "User", texts);
  {
    // A field code inside a nested block, centred on its line.
    TOblBufer frag(ScratchLayerNumber);
    {
      TOblWriteGuard outer = NewBlock(frag, "outer", false);
      // Opened on the target of the outer block; the guards end in reverse order, inner first, and
      // both before the file is written.
      TOblWriteGuard inner = NewBlock(outer.Target(), "inner", false);
      Text(inner.Target(), "%16-20", {0, 0}, {40, 0}, 1);
    }
    TRWFiles::WriteFrgToFile(frag, ProgramFile("Nested.frw"), TFrgPlacement{});
    frag.AllClear();
  }
  CreateDrawingsParams().ActiveSet()->Drawing.FormatNameAssembly = "%P %N";
  Ctx().Drafting.MstbTek = 0.5;
  TShtampDrawer d;
  d.DrawingObj = Obj.get();
  d.FurnInfo = Article.get();
  d.CountInZakaz = 3;
  d.IsAssembly = true;
  d.ShtampFile = ProgramFile("User.frw"); // a full path is taken as it is
  ASSERT_TRUE(d.DrawShtampUser());
  TOblBufer& in = *d.DrBufer().Items(0)->Inner();
  // For an assembly the material and code 8 become a single space and not an empty text, the count
  // is 3 without the part's own 2, and the scale reads "0.5" where a part has "1:2".
  const std::vector<std::string> expected = {"000 СБ", "Сборочный чертеж", " ", "3", "0.5", " "};
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(static_cast<TText*>(in.Items(int(i)))->Tte.txt, expected[i]) << i;

  // The same drawer is used again. Finding a single text afterwards proves that the second drawing
  // replaced the six texts of the first.
  d.IsAssembly = false;
  Article->SetName("Шкаф-купе с антресолью и зеркалами");
  d.ShtampFile = "Nested.frw";
  ASSERT_TRUE(d.DrawShtampUser());
  std::vector<TText*> nested = Texts(d.DrBufer());
  ASSERT_EQ(nested.size(), 1u);
  const StrTxtNew& t = nested[0]->Tte;
  EXPECT_EQ(t.txt, "Шкаф-купе с антресолью и зеркалами");
  // 20 mm on the sheet; the copy is in drawing units of scale 0.5.
  EXPECT_LT(t.sug, 1);
  EXPECT_NEAR(Width(t) * 0.5, 20, 0.001);
}

TEST_F(DrawingDocumentTest, UserTextsPlacedByTheirAnchor)
{
  Ctx().Drafting.MstbTek = 0.5;
  const std::string longText = "Шкаф-купе с антресолью и зеркалами";
  struct TCase {
    uint8_t Anchor;
    double Angle;
    double Max;
    Pnt Start, End;
  };
  const double up = std::numbers::pi / 2;
  // The line is 40 long and the maximum 20. Anchor 1 keeps the middle at 20, giving 10..30; anchor
  // 0 keeps the start, giving 0..20; a quarter turn gives the same along y. With no maximum the
  // end follows the text's own width.
  for (const TCase c : {TCase{1, 0, 20, {10, 0}, {30, 0}}, {0, 0, 20, {0, 0}, {20, 0}}, {1, up, 20, {0, 10}, {0, 30}},
                        {0, 0, 0, {0, 0}, {0, 0}}}) {
    StrTxtNew t;
    t.FontName = DraftTextFont();
    t.hsim = 5;
    t.sug = 1;
    t.gde_tp = c.Anchor;
    t.nakstr = c.Angle;
    t.tp = c.Angle == 0 ? Pnt{0, 0} : Pnt{0, 0};
    t.tk = c.Angle == 0 ? Pnt{40, 0} : Pnt{0, 40};
    FitUserText(t, longText, c.Max);
    EXPECT_EQ(t.txt, longText);
    if (c.Max == 0) {
      EXPECT_DOUBLE_EQ(t.sug, 1);
      EXPECT_NEAR(t.tk.xp, Width(t) * 0.5, 0.001);
      continue;
    }
    // The measured width is in drawing units and the maximum in sheet millimetres: 40 units at 0.5
    // make 20 mm.
    EXPECT_NEAR(Width(t) * 0.5, c.Max, 0.001);
    EXPECT_NEAR(t.tp.xp, c.Start.xp, 0.001) << int(c.Anchor) << " " << c.Angle;
    EXPECT_NEAR(t.tp.yp, c.Start.yp, 0.001) << int(c.Anchor) << " " << c.Angle;
    EXPECT_NEAR(t.tk.xp, c.End.xp, 0.001) << int(c.Anchor) << " " << c.Angle;
    EXPECT_NEAR(t.tk.yp, c.End.yp, 0.001) << int(c.Anchor) << " " << c.Angle;
  }
}

TEST_F(DrawingDocumentTest, StandardTitleBlockOfThreeSheets)
{
  Shtamp().ShtampType = shtA4;
  Shtamp().MashFormat = 4;
  Shtamp().MashKratn = 1;
  Shtamp().MashOrientHoriz = false;
  auto drawing = NewDrawing(Obj.get());
  TOblOkn& doc = drawing->OblOkn();
  // The document is made current first, because the title block is drawn into it directly and not
  // through DrawAction.
  doc.Activate();
  Ctx().Drafting.MstbTek = 0.5;
  TShtampDrawer d;
  d.DrawingObj = Obj.get();
  d.FurnInfo = Article.get();
  d.ListCount = 3;
  for (int sheet = 1; sheet <= 3; ++sheet) {
    d.ListIndex = sheet;
    ASSERT_TRUE(d.DrawShtampA4(doc));
    EXPECT_EQ(doc.Vtekwid, 1);
    EXPECT_DOUBLE_EQ(Ctx().Drafting.MstbTek, 0.5);
    const TListStamp& l = *doc.ListStampOkn;
    // The first sheet takes form 1 and each later one form 2, which has a cell layout of its own;
    // hence the cell checks split by sheet.
    EXPECT_EQ(l.NomerStamp, sheet == 1 ? 1 : 2);
    EXPECT_EQ(l.Orienf, 1);
    if (sheet == 1) {
      EXPECT_EQ(l.Cells[20]->s[0], "1");
      EXPECT_EQ(l.Cells[22]->s[0], "3");
      EXPECT_EQ(l.Cells[33]->s[0], "Иванов");
      EXPECT_EQ(l.Cells[5]->s[0], "Фабрика");
      EXPECT_EQ(l.Cells[4]->s[0], FormatMaterialName("ДСП Белый\rW980"));
      EXPECT_EQ(l.Cells[31]->s[0], "1:2");
      EXPECT_EQ(l.Cells[14]->fics_txt, "Т.контр");
      EXPECT_EQ(l.Cells[18]->s[0], Panel->Name());
    } else {
      EXPECT_EQ(l.Cells[6]->s[0], std::to_string(sheet));
    }
    TOblBufer& layer = *doc.Items(0)->Items(1);
    // The stamps pile up on one layer, so after sheet n there are n of them and the newest is at
    // index n - 1.
    ASSERT_EQ(layer.Count(), sheet);
    auto* stamp = dynamic_cast<TStamp*>(layer.Items(sheet - 1));
    ASSERT_NE(stamp, nullptr);
    // The stamp keeps the A4 size in millimetres although the current scale is 0.5.
    EXPECT_DOUBLE_EQ(stamp->Width, 210);
    EXPECT_DOUBLE_EQ(stamp->Height, 297);
    EXPECT_NE(FindText(*stamp->Inner(), std::to_string(sheet)), nullptr);
    TBoundRect2P area;
    d.GetGabarits(area);
    // The small form of later sheets frees more height: the area starts at 25 mm instead of 66. It
    // is given in drawing units, so the scale is multiplied back in.
    EXPECT_NEAR(area.BottomLeft.y * 0.5, sheet == 1 ? 66 : 25, 1e-9) << sheet;
  }
}

TEST_F(DrawingDocumentTest, AssemblyCellsOfTheStandardTitleBlock)
{
  Shtamp().ShtampType = shtA4;
  auto drawing = NewDrawing(Obj.get());
  drawing->OblOkn().Activate();
  TShtampDrawer d;
  d.DrawingObj = Obj.get();
  d.FurnInfo = Article.get();
  d.IsAssembly = true;
  CreateDrawingsParams().ActiveSet()->Drawing.FormatNameAssembly = "%P.%N";
  ASSERT_TRUE(d.DrawShtampA4(drawing->OblOkn()));
  const TListStamp& l = *drawing->OblOkn().ListStampOkn;
  // The product's name and the drawing's kind share cell 18 as two separate lines.
  EXPECT_EQ(l.Cells[18]->s[0], "Шкаф");
  EXPECT_EQ(l.Cells[18]->s[1], "Сборочный чертеж");
  EXPECT_EQ(l.Cells[54]->s[0], "000.СБ");
  EXPECT_EQ(l.Cells[4]->s[0], "");
  d.ListIndex = 2;
  ASSERT_TRUE(d.DrawShtampA4(drawing->OblOkn()));
  // On later sheets cell 5 holds the designation, while on the first sheet of a part it holds the
  // firm.
  EXPECT_EQ(drawing->OblOkn().ListStampOkn->Cells[5]->s[0], "000.СБ");
}

TEST_F(DrawingDocumentTest, FreeAreaOfTheSheet)
{
  struct TCase {
    TShtampType Type;
    int Format, Kratn;
    bool Horiz;
    int Sheet;
    TBoundRect2P Area;
  };
  // On a format the area leaves 25 at the left, 10 at the right and 24 at the top: a horizontal A3
  // of 420 by 297 gives 410 and 273, three A4 side by side give 630 - 10 = 620. Format 9 is
  // treated as A4, and types without a format get the whole A4.
  const TCase cases[] = {
      {shtA4, 3, 1, true, 1, {{25, 66}, {410, 273}}},   {shtA4, 4, 1, false, 1, {{25, 66}, {200, 273}}},
      {shtA4, 4, 1, false, 2, {{25, 25}, {200, 273}}},  {shtA4, 9, 1, false, 1, {{25, 66}, {200, 273}}},
      {shtA4, 4, 3, true, 1, {{25, 66}, {620, 273}}},   {shtA4, 0, 1, true, 1, {{25, 66}, {1179, 817}}},
      {shtMebShtamp, 3, 1, true, 1, {{0, 0}, {210, 297}}}, {shtNone, 3, 1, true, 1, {{0, 0}, {210, 297}}},
      {shtUser, 3, 1, true, 1, {{30, 70}, {195, 270}}},
  };
  Shtamp().Gab1 = {30, 70};
  Shtamp().Gab2 = {195, 270};
  Shtamp().WriteToGabarits = true;
  for (const double scale : {1.0, 0.25}) {
    Ctx().Drafting.MstbTek = scale;
    for (const TCase& c : cases) {
      Shtamp().ShtampType = c.Type;
      Shtamp().MashFormat = c.Format;
      Shtamp().MashKratn = c.Kratn;
      Shtamp().MashOrientHoriz = c.Horiz;
      TShtampDrawer d;
      d.ListIndex = c.Sheet;
      TBoundRect2P r;
      d.GetGabarits(r);
      // The expected areas are in millimetres and the drawer answers in drawing units, so at 0.25
      // a right edge of 200 becomes 800.
      const TBoundRect2P e = c.Area / scale;
      EXPECT_NEAR(r.BottomLeft.x, e.BottomLeft.x, 1e-9) << c.Type << " " << c.Format;
      EXPECT_NEAR(r.BottomLeft.y, e.BottomLeft.y, 1e-9) << c.Type << " " << c.Format;
      EXPECT_NEAR(r.TopRight.x, e.TopRight.x, 1e-9) << c.Type << " " << c.Format;
      EXPECT_NEAR(r.TopRight.y, e.TopRight.y, 1e-9) << c.Type << " " << c.Format;
    }
  }
  // A user title block without a format leaves the whole A4.
  Shtamp().ShtampType = shtUser;
  Shtamp().WriteToGabarits = false;
  Ctx().Drafting.MstbTek = 1;
  TShtampDrawer d;
  TBoundRect2P r;
  d.GetGabarits(r);
  EXPECT_NEAR(r.TopRight.y, 297, 1e-9);
}

TEST_F(DrawingDocumentTest, FieldCodeParsing)
{
  struct TCase {
    const char* Text;
    bool Ok;
    int Code;
    double Width;
  };
  // A decimal comma is read like a point. The parser judges only the form, so code 0 and a
  // negative width are accepted here and left to the caller.
  for (const TCase c : {TCase{"%2-96", true, 2, 96}, {"%7-0", true, 7, 0}, {"%3-12.5", true, 3, 12.5},
                        {"%3-12,5", true, 3, 12.5}, {"%0-5", true, 0, 5}, {"%3--1", true, 3, -1}, {"%3", false, 0, 0},
                        {"%-5", false, 0, 0}, {"%a-5", false, 0, 0}, {"%3-x", false, 0, 0}, {"3-5", false, 0, 0}}) {
    int code = 0;
    double width = 0;
    EXPECT_EQ(ParseStampFieldCode(c.Text, code, width), c.Ok) << c.Text;
    // The outputs are compared only on success; after a refusal their values are not relied on.
    if (c.Ok) {
      EXPECT_EQ(code, c.Code) << c.Text;
      EXPECT_DOUBLE_EQ(width, c.Width) << c.Text;
    }
  }
}

TEST_F(DrawingDocumentTest, OperationsTableDrawnOnItsSheetAndHandedOver)
{
  CreateDrawingsParams().ActiveSet()->Specif.TablesInBlocks = true;
  auto sheet = std::make_shared<TFakeOperSheet>(nullptr, Ctx(), W->Editor().Model);
  // Remembered because the operations sheet is built in a document of its own; the view current
  // before must be current again afterwards.
  TOblOkn* const current = W->Editor().Model.OknTek;
  auto d = NewDrawing(Obj.get());
  d->Mstb = 0.5;
  // Captures the pointer by reference, which holds because Content runs only inside DrawAction,
  // while d is alive.
  d->Content = [&d](TOblBufer&) { d->DrawTableOper(); };
  EXPECT_FALSE(d->HasTableOper());
  d->SetTableOperSheetInterface(sheet);
  EXPECT_TRUE(d->HasTableOper());
  // Handing over the sheet also passes it the drawing's part, before anything is built.
  EXPECT_EQ(sheet->DrawingObj(), Obj.get());
  d->DrawAction();
  EXPECT_EQ(sheet->Adapter, nullptr);
  EXPECT_TRUE(sheet->InBlocks);
  EXPECT_DOUBLE_EQ(sheet->Scalling, 0.5);
  const std::vector<std::string> captions = {"№",       "Наименование операции", "Ед. изм.", "Объем",
                                             "Трудоемкость", "Фамилия",             "Подпись"};
  EXPECT_EQ(sheet->Captions, captions);
  TOblBufer& b = d->TableOperSheetDrawer().DrBufer();
  ASSERT_EQ(b.Count(), 1);
  EXPECT_NEAR(static_cast<TLin*>(b.Items(0))->Tli.pl2.xp, 50, 1e-9);
  EXPECT_EQ(W->Editor().Model.OknTek, current);
}

TEST_F(DrawingDocumentTest, OperationsColumnsHaveWidthsOnlyOnAFormat)
{
  for (TShtampType type : {shtA4, shtMebShtamp}) {
    // Set before Init, which is where the column widths are chosen by the type of the title block.
    // A width of 0 leaves the column without a fixed one.
    Shtamp().ShtampType = type;
    TOutInfoFormatTablesOper f;
    f.Init();
    ASSERT_EQ(f.Count(), 7);
    EXPECT_DOUBLE_EQ(f.Item(0)->Width(), 0);
    EXPECT_DOUBLE_EQ(f.Item(1)->Width(), type == shtA4 ? 77.5 : 0);
    EXPECT_DOUBLE_EQ(f.Item(6)->Width(), type == shtA4 ? 17 : 0);
  }
}
