// Partner orders: the estimate's exchange record, the order document of a model asked
// of a fake estimate library, the absent library, and the extended workbook read back
// by an independent reader (openpyxl).
#include "drawings/partner/PartnerExchange.h"
#include "drawings/partner/PartnerWorkbook.h"

#include "DrawingSettingsFixture.h"
#include "FakeEstimate.h"
#include "WorkbookListing.h"
#include "drawings/DrawingError.h"
#include "drawings/tests/TestScenes.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/Holes.h"
#include "furniture/ModelFile.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "persistence/Library.h"
#include "persistence/Stream.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "geometry/Matrix3D.h"
#include "services/MessageList.h"
#include "services/NumberText.h"
#include "settings/MakerLibraries.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>

namespace {

// An answer of the estimate for one part. The count has a decimal comma and the prices a point, so
// that both spellings are met, and the item called X shows that the element's name does not matter
// in AttendMaterials.
const char* const PanelAnswer = R"(<PSDataExchange>
  <Materials><Материал><ID>7</ID><Наименование>ЛДСП Бук</Наименование><Код>L16</Код><Количество>1,5</Количество>
    <ЕдИзм>м2</ЕдИзм><Цена>310.5</Цена><Длина>600</Длина></Материал></Materials>
  <Opers><СдельнаяОперация><Наименование>Раскрой</Наименование><Цена>12.25</Цена><Трудоемкость>0.1</Трудоемкость>
    </СдельнаяОперация></Opers>
  <AttendMaterials><X><Наименование>Клей</Наименование><Количество>0.02</Количество></X></AttendMaterials>
  <Price>480</Price></PSDataExchange>)";

// Gives a test an empty model, an article, a fake estimate library and a settings store. The
// exporter finds several of these through process-wide pointers, so whatever SetUp installs there
// has to be withdrawn in TearDown, or the next test would run with pointers to destroyed members.
class PartnerExchangeTest : public DrawingSettingsTest {
protected:
  void SetUp() override
  {
    DrawingSettingsTest::SetUp();
    RegisterFurnitureClasses();
    Params = std::make_unique<TMvrParams>("", false);
    SetMvrParams(Params.get());
    // Loads the store before a test body runs, since several tests change FStore.Current() before
    // they export.
    FStore.Get(FilePath("CreateDrawings.xml"));
    FPreviousLibraries = SetMakerLibraries(&Libraries);
    // The hooks are copied whole before one is replaced, so TearDown can put them back with a
    // single assignment. The fixed version text lets a test compare what the order says.
    FPreviousHooks = PartnerExchangeHooks();
    PartnerExchangeHooks().ProgramVersion = [] { return std::string("7.2.1.15"); };
    Article = std::make_unique<TFurnArticle>(&DS);
    Article->SetName("Шкаф");
    Article->OrderName = "Заказ 12";
    Article->OrderCode = "12";
  }
  // Runs while the fixture's members still exist. Libraries and Params are destroyed after it, so
  // their global pointers have to be taken back here. The base class goes last, the reverse of
  // SetUp.
  void TearDown() override
  {
    PartnerExchangeHooks() = FPreviousHooks;
    SetMakerLibraries(FPreviousLibraries);
    SetMvrParams(nullptr);
    DrawingSettingsTest::TearDown();
  }

  TFurnPanel* Panel(double W, double H, const std::string& Pos, const std::string& Name)
  {
    // The material is one string with the name and the code parted by a carriage return; the order
    // shows them as separate elements.
    return test_scenes::AddPanel(DS.Model(), {.W = W, .H = H, .Material = "ЛДСП Бук\rL16", .ArtPos = Pos, .Name = Name});
  }
  // X and Y are coordinates of the model, not of the panel; the two agree as long as the panel has
  // not been moved. The hole starts at height 16, the face of a 16 thick panel, and goes down into
  // it.
  void Hole(TFurnPanel* P, double X, double Y, THoleDrillMode Mode, double Depth)
  {
    // A panel keeps one drilling record. Reusing the one found puts the second hole of a panel
    // into the same list as the first.
    TBodyDrillInfo* info = Drilling.Bodies().FindBodyInfo(P);
    if (!info)
      info = Drilling.Bodies().Add(P);
    info->Holes().Add(
        test_scenes::MakeDrilledHole(P, nullptr, {.At = {X, Y, 16}, .Dir = {0, 0, -1}, .D = 5, .Depth = Depth, .Mode = Mode}));
  }

  pugi::xml_node Build()
  {
    TPSExporter exporter;
    exporter.SetMessages(&Messages);
    // The document is reused, so nodes taken from an earlier Build must not be used after this.
    Doc.reset();
    exporter.BuildDocument(TPSExportSource{DS.Model(), Article.get(), "estimate-data"}, &Drilling, Doc);
    Missing = exporter.EstimateMissing();
    return Doc.child("Проект");
  }
  // The object element of the part named Name.
  pugi::xml_node Part(const std::string& Name)
  {
    // Looks at the direct Объект children of the product and returns the first of that name. Parts
    // inside assemblies are not searched. When nothing fits, the test is marked as failed and a
    // null node is returned, on which pugixml calls give empty results instead of crashing.
    for (const pugi::xml_node& o : Doc.child("Проект").child("Изделие").child("СписокЭлементов").children("Объект"))
      if (std::string(o.child("Наименование").text().get()) == Name)
        return o;
    ADD_FAILURE() << "nothing named " << Name;
    return {};
  }
  // A null node counts 0, the same as an element without children. Where the difference matters,
  // the tests assert first that the element exists.
  static int Children(const pugi::xml_node& Node) { return int(std::distance(Node.begin(), Node.end())); }

  std::unique_ptr<TMvrParams> Params;
  TFakeLibraries Libraries;
  TDesigner3D DS;
  // Declared after DS, from which it is made, so it is destroyed before it.
  std::unique_ptr<TFurnArticle> Article;
  THoleDrilling Drilling;
  TMessageList Messages;
  pugi::xml_document Doc;
  std::string Missing;

private:
  IMakerLibraries* FPreviousLibraries = nullptr;
  TPartnerExchangeHooks FPreviousHooks;
};

} // namespace

TEST(PartnerNumbers, NumbersHaveNoExponentAndAPoint)
{
  // With a comma in force, the results below show that the number texts of the order do not follow
  // the user's separator.
  const TFormatSettings before = SetFormatSettings(TFormatSettings{',', ' '});
  EXPECT_EQ(PSFloatText(0.0000001), "0.0000001");
  // Eight significant digits are kept and the rest is filled with zeros, without an exponent:
  // 123456789 becomes 123456790, and a third has eight threes.
  EXPECT_EQ(PSFloatText(123456789), "123456790");
  EXPECT_EQ(PSFloatText(1.0 / 3), "0.33333333");
  EXPECT_EQ(PSFloatText(-2.5), "-2.5");
  // Rounded to three decimals with no trailing zeros. A value that rounds to zero loses its minus
  // sign too, so -0.0001 is written as 0.
  EXPECT_EQ(PSNumberText(1.23456), "1.235");
  EXPECT_EQ(PSNumberText(16), "16");
  EXPECT_EQ(PSNumberText(-0.0001), "0");
  // Read back with either separator; what is no number is 0.
  EXPECT_DOUBLE_EQ(PSTextNumber(" 1,5 "), 1.5);
  EXPECT_DOUBLE_EQ(PSTextNumber("+2.25"), 2.25);
  // The whole text has to be a number: a unit after it gives 0, not 12.
  EXPECT_DOUBLE_EQ(PSTextNumber("12 шт"), 0);
  EXPECT_DOUBLE_EQ(PSTextNumber(""), 0);
  // A count follows the separator in force: a comma here.
  EXPECT_EQ(PSCountText("1.5"), "1,5");
  {
    // The guard sets the point for its scope and gives back the former separator at the closing
    // brace, which the comma check after the block relies on.
    TPointSeparatorGuard point;
    EXPECT_EQ(FormatSettings().DecimalSeparator, '.');
    EXPECT_EQ(PSCountText("1,5"), "1.5");
  }
  EXPECT_EQ(FormatSettings().DecimalSeparator, ',');
  // The format settings belong to the process, so the test has to hand them back for those that
  // follow.
  SetFormatSettings(before);
}

TEST(PartnerRecord, ReadsEveryFieldAndWritesThemInOrder)
{
  TPSDataExchange record;
  record.LoadFromString(PanelAnswer);
  // ASSERT, because the next line takes the first item and must not run on an empty list.
  ASSERT_EQ(record.Materials().Items.size(), 1u);
  const TPSDataExchangeMaterial& m = *record.Materials().Items[0];
  EXPECT_EQ(m.ID, 7);
  EXPECT_EQ(m.Name, "ЛДСП Бук");
  // The count is kept as text, comma included, and is converted later when the order is written;
  // the price and the length are numbers from the start.
  EXPECT_EQ(m.CountStr, "1,5");
  EXPECT_DOUBLE_EQ(m.Price, 310.5);
  EXPECT_DOUBLE_EQ(m.Length, 600);
  ASSERT_EQ(record.Opers().Items.size(), 1u);
  EXPECT_DOUBLE_EQ(record.Opers().Items[0]->Labor, 0.1);
  // Children of any name are items.
  ASSERT_EQ(record.AttendMaterials().Items.size(), 1u);
  EXPECT_EQ(record.AttendMaterials().Items[0]->Name, "Клей");
  EXPECT_EQ(record.Price(), "480");

  pugi::xml_document back;
  ASSERT_TRUE(back.load_string(record.WriteToString().c_str()));
  const pugi::xml_node written = back.child("PSDataExchange").child("Materials").child("Материал");
  std::vector<std::string> names;
  for (const pugi::xml_node& c : written.children())
    names.push_back(c.name());
  // The full set of fields is written in a fixed order, including those the answer did not have,
  // such as Тип and SyncID. Длина is read but is not among the written ones.
  EXPECT_EQ(names, (std::vector<std::string>{"ID", "Наименование", "Код", "Тип", "Количество", "ЕдИзм", "Цена",
                                             "Стоимость", "Коэффициент", "СпособОкругления", "ВеличинаОкругления",
                                             "Класс", "SyncID", "Примечание"}));
  // The item that was read under the name X is written under the proper element name.
  EXPECT_TRUE(back.child("PSDataExchange").child("AttendMaterials").child("СопутствующийМатериал"));
  EXPECT_STREQ(back.child("PSDataExchange").child("Opers").child("СдельнаяОперация").child_value("Цена"), "12.25");

  TPSDataExchange empty;
  // Empty text is an empty record and no error, which is what a library with nothing to say
  // returns. Text that starts but does not close its elements is an error.
  empty.LoadFromString("");
  EXPECT_TRUE(empty.Materials().Items.empty());
  EXPECT_THROW(empty.LoadFromString("<PSDataExchange><Price>"), EDrawingError);
}

// Follows a count from the answer to the file. The user's separator is a comma, the export
// switches to the point while it works, and "1,5" arrives as "1.5".
TEST_F(PartnerExchangeTest, ACommaCountIsWrittenWithAPoint)
{
  const TFormatSettings before = SetFormatSettings(TFormatSettings{',', ' '});
  Libraries.Estimate_->Part = PanelAnswer;
  Panel(600, 400, "1", "Бок");
  TPSExporter exporter;
  const std::string file = FilePath("order.xml");
  exporter.ExportToFile(TPSExportSource{DS.Model(), Article.get(), "data"}, &Drilling, nullptr, file);
  EXPECT_EQ(FormatSettings().DecimalSeparator, ',') << "the separator comes back after the export";
  // Put back before the first ASSERT, which would leave the test at once and hand the comma on to
  // later tests.
  SetFormatSettings(before);
  // Loaded into the fixture's document because Part searches there.
  ASSERT_TRUE(Doc.load_file(file.c_str()));
  const pugi::xml_node part = Part("Бок");
  const pugi::xml_node material = part.child("ОсновнойМатериал");
  EXPECT_STREQ(material.child_value("Количество"), "1.5");
  // The first material of a part is its panel material with the part's thickness.
  EXPECT_STREQ(material.child_value("Толщина"), "16");
  EXPECT_STREQ(part.child_value("Цена"), "480");
  EXPECT_EQ(Children(part.child("СписокОпераций")), 1);
  EXPECT_STREQ(part.child("СопутствующиеМатериалы").child("СопутствующийМатериал").child_value("Количество"),
               "0.02");
  const pugi::xml_node project = Doc.child("Проект");
  EXPECT_STREQ(project.child_value("Наименование"), "Заказ 12");
  EXPECT_STREQ(project.child_value("Версия"), "7.2.1.15");
  EXPECT_STREQ(project.child("Изделие").child_value("Наименование"), "Шкаф");
  EXPECT_EQ(Libraries.Estimate_->AddedData, "data");
  // An export opens the estimate and must close it once, no more and no less.
  EXPECT_EQ(Libraries.Estimate_->Closed, 1);
}

TEST_F(PartnerExchangeTest, AnEmptyAnswerLeavesThePriceEmptyAndNoOperations)
{
  Panel(600, 400, "1", "Бок");
  const pugi::xml_node project = Build();
  const pugi::xml_node part = Part("Бок");
  // The element has to be there although it is empty. child_value gives an empty text for a
  // missing element as well, so the comparison alone would not tell the two cases apart.
  ASSERT_TRUE(part.child("Цена"));
  EXPECT_STREQ(part.child_value("Цена"), "");
  ASSERT_TRUE(part.child("СписокОпераций"));
  EXPECT_EQ(Children(part.child("СписокОпераций")), 0);
  EXPECT_FALSE(part.child("ОсновнойМатериал"));
  EXPECT_STREQ(project.child("Изделие").child_value("Цена"), "");
  // The library was really asked about parts and containers, so the empty fields come from its
  // empty answers and not from a skipped question.
  EXPECT_GT(Libraries.Estimate_->Parts, 0);
  EXPECT_GT(Libraries.Estimate_->Containers, 0);
}

TEST_F(PartnerExchangeTest, BothFacesAreThereWithOrWithoutCladdings)
{
  Panel(600, 400, "1", "Бок");
  TFurnPanel* clad = Panel(500, 300, "2", "Фасад");
  TFurnPlastic* f = clad->Plastics().Add();
  f->Material = "Пластик\rP1";
  f->Thickness = 0.8;
  // The front face is written as ОблицовкаПласти1 and the other face stays empty. The cladding
  // adds to the total thickness: 16 and 0.8 give 16.8.
  f->Side = fpfFront;
  Build();
  const pugi::xml_node bare = Part("Бок");
  ASSERT_TRUE(bare.child("ОблицовкаПласти1"));
  ASSERT_TRUE(bare.child("ОблицовкаПласти2"));
  EXPECT_EQ(Children(bare.child("ОблицовкаПласти1")), 0);
  EXPECT_EQ(Children(bare.child("ОблицовкаПласти2")), 0);
  EXPECT_STREQ(bare.child_value("ОбщаяТолщина"), "16");
  const pugi::xml_node faced = Part("Фасад");
  EXPECT_EQ(Children(faced.child("ОблицовкаПласти1")), 1);
  EXPECT_EQ(Children(faced.child("ОблицовкаПласти2")), 0);
  EXPECT_STREQ(faced.child("ОблицовкаПласти1").child("Пласть").child_value("Наименование"), "Пластик");
  EXPECT_STREQ(faced.child("ОблицовкаПласти1").child("Пласть").child_value("Толщина"), "0.8");
  EXPECT_STREQ(faced.child_value("ОбщаяТолщина"), "16.8");
}

TEST_F(PartnerExchangeTest, ABlindHoleHasADepthAThroughHoleNone)
{
  TFurnPanel* p = Panel(600, 400, "1", "Бок");
  Hole(p, 50, 40, hdmBlind, 12);
  // A depth is given for the through hole too, but the order leaves the element out: its absence,
  // not a value, goes with the type Сквозное.
  Hole(p, 100, 60, hdmThrough, 16);
  Build();
  const pugi::xml_node holes = Part("Бок").child("Отверстия");
  ASSERT_EQ(Children(holes), 2);
  std::vector<pugi::xml_node> list(holes.children("Отверстие").begin(), holes.children("Отверстие").end());
  EXPECT_STREQ(list[0].child_value("Тип"), "Глухое");
  EXPECT_STREQ(list[0].child_value("Глубина"), "12");
  EXPECT_STREQ(list[1].child_value("Тип"), "Сквозное");
  EXPECT_FALSE(list[1].child("Глубина"));
  EXPECT_STREQ(list[0].child_value("Диаметр"), "5");
}

TEST_F(PartnerExchangeTest, CutsOfOneNameAndSignMakeOneGroove)
{
  TFurnPanel* p = Panel(600, 400, "1", "Бок");
  // Three cuts with one sign and two names give two grooves with counts 2 and 1, listed in the
  // order in which the names first appear.
  for (const char* name : {"Паз под дно", "Паз под дно", "Паз под заднюю стенку"}) {
    TFurnCut* c = p->Cuts().Add();
    c->Name = name;
    c->Sign = "П";
  }
  Build();
  const pugi::xml_node grooves = Part("Бок").child("СписокПазов");
  ASSERT_EQ(Children(grooves), 2);
  const pugi::xml_node first = grooves.child("Паз");
  EXPECT_STREQ(first.child_value("Название"), "Паз под дно");
  EXPECT_STREQ(first.child_value("Обозначение"), "П");
  EXPECT_STREQ(first.child_value("Количество"), "2");
  EXPECT_STREQ(first.next_sibling("Паз").child_value("Количество"), "1");
}

TEST_F(PartnerExchangeTest, WithoutAnEstimateLibraryTheOrderIsWrittenAndSaidOnce)
{
  // Drops the fake, so the exporter finds no estimate library. That is no reason to stop: the
  // files are written with empty prices and the lack is reported.
  Libraries.Estimate_.reset();
  Panel(600, 400, "1", "Бок");
  TPSExporter exporter;
  exporter.SetMessages(&Messages);
  const TPSExportSource source{DS.Model(), Article.get(), ""};
  exporter.ExportToFile(source, &Drilling, nullptr, FilePath("a.xml"));
  // The name that is returned may differ from the one asked for. The ending .xls is changed to
  // .xlsx, .XLSX is accepted in any case, and ".2" in "b 1.2" is taken as part of the name, so
  // .xlsx is added after it.
  EXPECT_EQ(exporter.ExportToXLSFile(source, &Drilling, nullptr, FilePath("a.xls")), FilePath("a.xlsx"));
  EXPECT_EQ(exporter.ExportToXLSFile(source, &Drilling, nullptr, FilePath("b 1.2")), FilePath("b 1.2.xlsx"));
  EXPECT_EQ(exporter.ExportToXLSFile(source, &Drilling, nullptr, FilePath("c.XLSX")), FilePath("c.XLSX"));
  EXPECT_NE(exporter.EstimateMissing().find("Skarno.dll"), std::string::npos);
  // One exporter has made four exports by now, and the list still holds a single message.
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_NE(Messages[0].Text.find("Skarno.dll"), std::string::npos);
  ASSERT_TRUE(Doc.load_file(FilePath("a.xml").c_str()));
  const pugi::xml_node part = Part("Бок");
  EXPECT_STREQ(part.child_value("Цена"), "");
  EXPECT_EQ(Children(part.child("СписокОпераций")), 0);
  EXPECT_TRUE(std::filesystem::exists(FilePath("a.xlsx")));
}

namespace {

// The independent reader's listing of a workbook with its widths and fills.
std::vector<std::string> Listing(const std::string& FileName)
{
  // The lines carry the type of a cell, as in "cell B5 int 2", so a number stored as text would
  // not pass for a number.
  return WorkbookListing(KD_OPENPYXL_PYTHON, KD_OPENPYXL_CHECKER, FileName, true);
}

// A line of the listing that is Line or starts with it and a blank (a cell's line goes
// on with its border and alignment).
bool Has(const std::vector<std::string>& Lines, const std::string& Line)
{
  // The blank after Line keeps a value from matching a longer one that begins with it: "int 2"
  // does not find "int 20".
  return std::any_of(Lines.begin(), Lines.end(), [&](const std::string& L) { return L == Line || L.rfind(Line + " ", 0) == 0; });
}

// A product of the model's own parts and one semi-finished product.
const char* const Project = R"(<Проект><Изделие><Наименование>Шкаф</Наименование><ТипОбъекта>Модель</ТипОбъекта>
  <СписокЭлементов>
    <Объект><ТипОбъекта>Панель</ТипОбъекта><Наименование>Бок</Наименование>
      <ОсновнойМатериал><Наименование>ЛДСП</Наименование><Количество>1.5</Количество><ЕдИзм>м2</ЕдИзм><Цена>300</Цена></ОсновнойМатериал>
      <СопутствующиеМатериалы><СопутствующийМатериал><Наименование>Клей</Наименование><Количество>2</Количество><ЕдИзм>г</ЕдИзм><Цена>1</Цена></СопутствующийМатериал></СопутствующиеМатериалы></Объект>
    <Объект><ТипОбъекта>Панель</ТипОбъекта><Наименование>Бок</Наименование>
      <ОсновнойМатериал><Наименование>ЛДСП</Наименование><Количество>0.5</Количество></ОсновнойМатериал></Объект>
    <Полуфабрикат><ТипОбъекта>Полуфабрикат</ТипОбъекта><Наименование>Ящик</Наименование><Количество>2</Количество>
      <СписокЭлементов>
        <Объект><ТипОбъекта>Панель</ТипОбъекта><Наименование>Дно</Наименование>
          <ОсновнойМатериал><Наименование>ДВП</Наименование><Количество>0.25</Количество><ЕдИзм>м2</ЕдИзм><Цена>80</Цена></ОсновнойМатериал></Объект>
      </СписокЭлементов></Полуфабрикат>
    <Блок><ТипОбъекта>Блок</ТипОбъекта><Наименование>Цоколь</Наименование><СписокЭлементов>
        <Объект><ТипОбъекта>Фурнитура</ТипОбъекта><ОсновнойМатериал><Наименование>Опора</Наименование><Количество>4</Количество><ЕдИзм>шт</ЕдИзм><Цена>10</Цена></ОсновнойМатериал></Объект>
      </СписокЭлементов></Блок>
  </СписокЭлементов></Изделие>
  <ДобавленоВручную><Материалы><Материал><Наименование>Доставка</Наименование><Количество>1</Количество><ЕдИзм>усл</ЕдИзм><Цена>500</Цена></Материал></Материалы></ДобавленоВручную>
</Проект>)";

} // namespace

// Writes a hand-made project, so the rows depend on the workbook code alone and not on the
// exporter or an estimate.
TEST_F(PartnerExchangeTest, TheWorkbookHasItsSheetWidthsFillsAndProductRows)
{
  pugi::xml_document project;
  ASSERT_TRUE(project.load_string(Project));
  const std::string file = FilePath("ext.xlsx");
  TSpecificXMLtoXLS::Write(project.child("Проект"), file);
  const std::vector<std::string> lines = Listing(file);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "sheet Лист1");
  // Widths as stored: whole pixels of a 7-pixel character, so within half a pixel.
  auto width = [&](const std::string& Letter) {
    // "width A " is eight characters long for a one-letter column, and the number starts after it.
    // Without such a line the result is 0, far outside the tolerance below.
    for (const std::string& l : lines)
      if (l.rfind("width " + Letter + " ", 0) == 0)
        return std::stoi(l.substr(8));
    return 0;
  };
  EXPECT_NEAR(width("A"), 16000, 19);
  for (const char* c : {"B", "C", "D", "E"})
    EXPECT_NEAR(width(c), 4000, 19) << c;
  EXPECT_TRUE(Has(lines, "cell A1 text Изделие"));
  EXPECT_TRUE(Has(lines, "cell B1 text Шкаф"));
  // Just the label is compared, so the result does not depend on the day of the run.
  EXPECT_TRUE(Has(lines, "cell A2 text Дата создания спецификации"));
  for (const char* ref : {"A3", "B3", "C3", "D3", "E3"})
    EXPECT_TRUE(Has(lines, std::string("fill ") + ref + " C0C0C0")) << ref;
  EXPECT_TRUE(Has(lines, "cell E3 text Стоимость"));
  // The model gives material rows only: summed by name, block items included.
  EXPECT_TRUE(Has(lines, "cell A4 text Клей"));
  // The two ЛДСП entries add up to 1.5 + 0.5 = 2. The second has no price, and the sum is 2 at the
  // first one's 300, which is 600. Клей stands before ЛДСП although it comes later in the project.
  EXPECT_TRUE(Has(lines, "cell A5 text ЛДСП"));
  EXPECT_TRUE(Has(lines, "cell B5 int 2"));
  EXPECT_TRUE(Has(lines, "cell E5 int 600"));
  EXPECT_TRUE(Has(lines, "cell A6 text Опора"));
  EXPECT_FALSE(Has(lines, "cell A4 text Шкаф"));
  // The semi-finished product has its own row, filled, with its total.
  EXPECT_TRUE(Has(lines, "cell A7 text Ящик"));
  EXPECT_TRUE(Has(lines, "cell B7 int 2"));
  // 0.25 of ДВП at 80 gives 20. The two pieces of the drawer are shown in the count column and are
  // not multiplied into this total.
  EXPECT_TRUE(Has(lines, "cell E7 int 20"));
  for (const char* ref : {"A7", "B7", "C7", "D7", "E7"})
    EXPECT_TRUE(Has(lines, std::string("fill ") + ref + " 00FFFF")) << ref;
  EXPECT_TRUE(Has(lines, "cell A8 text ДВП"));
  // The fill marks the heading row of a group; the material rows beneath it stay plain.
  EXPECT_FALSE(Has(lines, "fill A8 00FFFF"));
  EXPECT_TRUE(Has(lines, "cell A9 text Добавлено вручную"));
  EXPECT_TRUE(Has(lines, "fill E9 00FFFF"));
  // Manual items form a last group with a filled heading and a total, here 1 by 500. The item
  // itself is listed once, in the row after.
  EXPECT_TRUE(Has(lines, "cell E9 int 500"));
  EXPECT_TRUE(Has(lines, "cell A10 text Доставка"));
  EXPECT_FALSE(Has(lines, "cell A11 text Доставка"));
}

TEST_F(PartnerExchangeTest, TheWorkbookOfAModelIsSound)
{
  Libraries.Estimate_->Part = PanelAnswer;
  Panel(600, 400, "1", "Бок");
  // Same size, position and name as the first panel, so both become one entry. The answer of 1,5
  // is for the entry as a whole and is not doubled to 3.
  Panel(600, 400, "1", "Бок");
  TPSExporter exporter;
  const std::string file = FilePath("model.xlsx");
  exporter.ExportToXLSFile(TPSExportSource{DS.Model(), Article.get(), ""}, &Drilling, nullptr, file);
  const std::vector<std::string> lines = Listing(file);
  EXPECT_TRUE(Has(lines, "cell A4 text Клей"));
  EXPECT_TRUE(Has(lines, "cell A5 text ЛДСП Бук"));
  EXPECT_TRUE(Has(lines, "cell B5 float 1.5")) << "two equal panels are one entry of two, asked once";
}

TEST_F(PartnerExchangeTest, AWorkbookThatCannotBeWrittenNamesTheFile)
{
  pugi::xml_document project;
  ASSERT_TRUE(project.load_string(Project));
  const std::string file = FilePath("missing/folder/ext.xlsx");
  // Caught by hand and not with EXPECT_THROW, because the text has to be looked at: it must
  // contain the full file name, so the user knows which file failed.
  try {
    TSpecificXMLtoXLS::Write(project.child("Проект"), file);
    FAIL() << "written into a missing folder";
  } catch (const EDrawingError& e) {
    EXPECT_NE(std::string(e.what()).find(file), std::string::npos);
  }
}

// The fake notes every question it gets. Three orders of two equal panels make one question about
// a part with the count 3 by 2 = 6, and one about the model.
TEST_F(PartnerExchangeTest, ThePartIsAskedWithItsNameItsOrderCountAndItsHoles)
{
  FStore.Current()->CountInZakaz = 3;
  TFurnPanel* a = Panel(600, 400, "1", "Бок");
  Panel(600, 400, "1", "Бок");
  // Only one of the two panels is drilled, and they are still counted as one entry, which has
  // holes.
  Hole(a, 50, 40, hdmBlind, 12);
  Build();
  const auto& asks = Libraries.Estimate_->Asks;
  const auto part = std::find_if(asks.begin(), asks.end(), [](const auto& A) { return !A.Container; });
  // Checked before the iterator is dereferenced below; without a question about a part it would be
  // the end iterator.
  ASSERT_NE(part, asks.end());
  EXPECT_EQ(part->Root, "ObjectList");
  ASSERT_EQ(part->Names.size(), 1u);
  EXPECT_NE(part->Names[0].find("Бок"), std::string::npos);
  EXPECT_EQ(part->Counts, std::vector<int>{6}) << "three orders of an entry of two";
  EXPECT_TRUE(part->Holes);
  EXPECT_EQ(part->SavedObjects, 1);
  // The question about a part carries no estimate data; the data go with the model's question.
  EXPECT_EQ(part->EstimateData, "(none)");
  EXPECT_EQ(part->Article, "Шкаф");
  // The model is asked about its direct children, and its estimate data go once.
  const auto model = std::find_if(asks.begin(), asks.end(), [](const auto& A) { return A.Container; });
  ASSERT_NE(model, asks.end());
  // Here the equal panels are not merged: two children are named, with 3 for the orders against
  // each.
  EXPECT_EQ(model->Names.size(), 2u);
  EXPECT_EQ(model->Counts, (std::vector<int>{3, 3}));
  EXPECT_EQ(model->EstimateData, "estimate-data");
  EXPECT_EQ(std::count_if(asks.begin(), asks.end(), [](const auto& A) { return A.EstimateData == "estimate-data"; }),
            1);
  EXPECT_STREQ(Part("Бок").child_value("Количество"), "6");
}

TEST_F(PartnerExchangeTest, HolesAreInTheCoordinatesOfAPanelPlacedAnywhere)
{
  TFurnPanel* p = Panel(600, 400, "1", "Бок");
  // The panel is moved by 1000 and 200, and the hole is given in model coordinates. The order has
  // to take the move off again: 1050 - 1000 = 50 and 240 - 200 = 40.
  p->SetLocalMatrix(CreateTranslationMatrix(1000, 200, 0));
  Hole(p, 1050, 240, hdmBlind, 12);
  Build();
  const pugi::xml_node hole = Part("Бок").child("Отверстия").child("Отверстие");
  EXPECT_STREQ(hole.child_value("ПозицияX"), "50");
  EXPECT_STREQ(hole.child_value("ПозицияY"), "40");
  EXPECT_STREQ(hole.child_value("НаправлениеZ"), "-1");
}

TEST_F(PartnerExchangeTest, ASheetBandIsAsWideAsThePanelIsThick)
{
  TFurnPanel* p = Panel(600, 400, "1", "Бок");
  TFurnButt* b = p->Butts().Add();
  b->ElemIndex = 0;
  b->Material = "Кромка ПВХ\rK2";
  b->Sign = "K";
  b->Thickness = 2;
  // The overhang sticks out at both ends of the band, so it counts twice in the length. No width
  // is set on the band; the order takes it from the thickness of the panel.
  b->Overhung = 5;
  b->ButtType = fbtSheet;
  Build();
  const pugi::xml_node part = Part("Бок");
  pugi::xml_node band;
  // Which of the four lists gets the first contour element is left open here, so all four are
  // searched.
  for (const char* side : {"СписокКромок1", "СписокКромок2", "СписокКромок3", "СписокКромок4"})
    if (pugi::xml_node found = part.child(side).child("Кромка"))
      band = found;
  ASSERT_TRUE(band) << "the band is on a side list";
  EXPECT_STREQ(band.child_value("Наименование"), "Кромка ПВХ");
  EXPECT_STREQ(band.child_value("Код"), "K2");
  EXPECT_STREQ(band.child_value("Ширина"), "16");
  EXPECT_STREQ(band.child_value("Толщина"), "2");
  EXPECT_STREQ(band.child_value("Обозначение"), "K");
  const std::string length = band.child_value("Длина");
  // Either side length fits, as the side is not fixed above: 600 + 2 by 5 = 610, or 400 + 2 by 5 =
  // 410.
  EXPECT_TRUE(length == "610" || length == "410") << "the side's length and twice the overhang: " << length;
}

TEST_F(PartnerExchangeTest, AFittingOfElementsIsAnAssemblyOfOneFittingEach)
{
  auto* f = TObject3D::CreateOwned<TFastener>(DS.Model());
  f->SetName("Комплект крепежа");
  // The element names are stored in the parameters under a repeated key; each NodeNew adds another
  // child instead of overwriting the first.
  TXBSNode* elements = f->GetParams()->NodeNew("Elements");
  elements->NodeNew("Elem")->SetAsString("Шкант 8");
  elements->NodeNew("Elem")->SetAsString("Конфирмат");
  Build();
  // The fitting shows up twice in this list: as one Сборка holding a Фурнитура for each element,
  // and as separate Объект entries beside it. Reading the children by element name keeps the two
  // apart.
  const pugi::xml_node list = Doc.child("Проект").child("Изделие").child("СписокЭлементов");
  const pugi::xml_node assembly = list.child("Сборка");
  ASSERT_TRUE(assembly);
  EXPECT_STREQ(assembly.child_value("Наименование"), "Комплект крепежа");
  std::vector<std::string> names, types;
  for (const pugi::xml_node& o : assembly.child("СписокЭлементов").children("Объект")) {
    names.push_back(o.child_value("Наименование"));
    types.push_back(o.child_value("ТипОбъекта"));
  }
  // Sorted because the order of the elements is not part of what is checked.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Конфирмат", "Шкант 8"}));
  EXPECT_EQ(types, (std::vector<std::string>{"Фурнитура", "Фурнитура"}));
  // Among the model's own entries the fitting stands for its elements.
  std::vector<std::string> entries;
  for (const pugi::xml_node& o : list.children("Объект")) {
    entries.push_back(o.child_value("Наименование"));
    EXPECT_STREQ(o.child_value("ТипОбъекта"), "Составная фурнитура");
  }
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"Конфирмат", "Шкант 8"}));
}

TEST_F(PartnerExchangeTest, TheProjectGoesIntoTheSettingsTargetNodeAsWell)
{
  pugi::xml_document target;
  pugi::xml_node node = target.append_child("Specification");
  // The settings keep a node handle into the local document. The export renames that node to
  // Проект and fills it, so the handle held here shows the result.
  FStore.Current()->SpecificXML = node;
  Panel(600, 400, "1", "Бок");
  Build();
  // The store outlives the local document, so the handle is cleared before the document goes.
  FStore.Current()->SpecificXML = pugi::xml_node();
  EXPECT_STREQ(node.name(), "Проект");
  EXPECT_STREQ(node.child("Изделие").child_value("Наименование"), "Шкаф");
  EXPECT_TRUE(node.child("Изделие").child("СписокЭлементов").child("Объект"));
}

TEST_F(PartnerExchangeTest, TheOrderGoesIntoTheLibraryByTheSaveMode)
{
  TLibManager manager;
  std::shared_ptr<ILibrary> lib = manager.CreateLibrary(FilePath("set.bln"));
  ASSERT_TRUE(lib);
  lib->CreateDirectory("Шкаф");
  // The order goes into the active directory of the library, under its bare file name and without
  // the disk path.
  lib->SetActivePath("Шкаф\\");
  TCreateDrawingsParamsSet& set = *FStore.Current()->ActiveSet();
  set.SaveToLibrary = true;
  // With this mode the order goes into the library and no file appears on disk; txtsmToAll, set
  // further down, writes both.
  set.TxtSaveMode = txtsmToLibrary;
  Panel(600, 400, "1", "Бок");
  const std::string file = FilePath("order.xml");
  TPSExporter exporter;
  const TPSExportSource source{DS.Model(), Article.get(), ""};
  exporter.ExportToFile(source, &Drilling, lib.get(), file);
  EXPECT_TRUE(lib->FileExists("Шкаф\\order.xml"));
  EXPECT_FALSE(std::filesystem::exists(file));
  set.TxtSaveMode = txtsmToAll;
  exporter.ExportToFile(source, &Drilling, lib.get(), file);
  EXPECT_TRUE(std::filesystem::exists(file));
  std::vector<TLibEntry> files;
  lib->GetFiles("Шкаф", files);
  EXPECT_EQ(files.size(), 1u) << "written again, the entry is replaced";
}

TEST_F(PartnerExchangeTest, ABrokenAnswerStopsTheExportAndPutsEverythingBack)
{
  const TFormatSettings before = SetFormatSettings(TFormatSettings{',', ' '});
  // The answer breaks off inside an element, which makes the reading of the record throw in the
  // middle of an export.
  Libraries.Estimate_->Part = "<PSDataExchange><Price>12";
  Panel(600, 400, "1", "Бок");
  const std::string file = FilePath("broken.xml");
  TPSExporter exporter;
  EXPECT_THROW(exporter.ExportToFile(TPSExportSource{DS.Model(), Article.get(), ""}, &Drilling, nullptr, file),
               EDrawingError);
  // A comma was chosen so that a point left behind by the interrupted export would show.
  EXPECT_EQ(FormatSettings().DecimalSeparator, ',');
  SetFormatSettings(before);
  EXPECT_EQ(Libraries.Estimate_->Closed, 1) << "the estimate is closed on the way out";
  // No half-written order is left under the target name.
  EXPECT_FALSE(std::filesystem::exists(file));
}

// Equal names merge when the positions are both empty or both the same, giving a count of 2.
// Positions 5 and 6 keep two assemblies apart in spite of the same name.
TEST_F(PartnerExchangeTest, AssembliesMergeByPositionWhenTheyHaveOneElseByName)
{
  struct TCase {
    std::vector<std::string> Positions;
    std::vector<std::string> Counts;
  };
  for (const TCase& c : {TCase{{"", ""}, {"2"}}, TCase{{"5", "6"}, {"1", "1"}}, TCase{{"5", "5"}, {"2"}}}) {
    // A new model for each case, or the assemblies of the previous one would be counted along.
    TDesigner3D ds;
    for (const std::string& pos : c.Positions) {
      TFurnAsm* a = test_scenes::AddAssembly(ds.Model(), "Ящик", pos);
      test_scenes::AddPanel(a, {.W = 400, .H = 100});
    }
    TPSExporter exporter;
    Doc.reset();
    exporter.BuildDocument(TPSExportSource{ds.Model(), Article.get(), ""}, &Drilling, Doc);
    std::vector<std::string> counts;
    for (const pugi::xml_node& o :
         Doc.child("Проект").child("Изделие").child("СписокЭлементов").children("Объект")) {
      EXPECT_STREQ(o.child_value("ТипОбъекта"), "Сборка");
      EXPECT_STREQ(o.child_value("Ширина"), "400");
      counts.push_back(o.child_value("Количество"));
    }
    EXPECT_EQ(counts, c.Counts) << c.Positions[0] << "/" << c.Positions[1];
  }
}

// A seeded cabinet of panels turned and placed anywhere, each with holes at known
// places of its own: every panel is listed once, with every hole at its place.
TEST_F(PartnerExchangeTest, APlacedCabinetKeepsEveryPanelAndEveryHoleInPlace)
{
  // The fixed seed makes a failure repeatable with the same standard library. The range of unit
  // keeps holes between 5 and 95 percent of the panel's extent, away from the edges.
  std::mt19937 random(20261228);
  std::uniform_real_distribution<double> size(100, 2400), place(-3000, 3000), angle(-3.1, 3.1), unit(0.05, 0.95);
  struct TExpected {
    std::vector<std::pair<double, double>> Holes;
  };
  std::map<std::string, TExpected> expected;
  for (int i = 0; i < 40; ++i) {
    const double w = size(random), h = size(random);
    const std::string name = "Панель " + std::to_string(i);
    // Names and positions differ from panel to panel, so none are merged and the list must have 40
    // entries.
    TFurnPanel* p = Panel(w, h, std::to_string(i + 1), name);
    const TVector3d axis{unit(random) - 0.5, unit(random) - 0.5, unit(random) - 0.5};
    p->SetLocalMatrix(MultiplyMatrices(CreateRotationMatrix(axis, angle(random)),
                                       CreateTranslationMatrix(place(random), place(random), place(random))));
    T2DPoint low{0, 0}, high{0, 0};
    p->Contour().Gabarits(low, high);
    TBodyDrillInfo* info = Drilling.Bodies().Add(p);
    const int holes = int(random() % 6);
    for (int k = 0; k < holes; ++k) {
      const double x = low.x + unit(random) * (high.x - low.x), y = low.y + unit(random) * (high.y - low.y);
      // The place and direction are chosen in the panel's own coordinates and turned into model
      // coordinates for drilling. The export has to undo this, whatever the panel's placement.
      info->Holes().Add(test_scenes::MakeDrilledHole(p, nullptr,
                                                     {.At = TransformPoint({x, y, 16}, p->GlobalMatrix()),
                                                      .Dir = TransformDirection({0, 0, -1}, p->GlobalMatrix()),
                                                      .D = 8,
                                                      .Depth = 12}));
      // The expected place is measured from the low corner of the contour's extent, not from the
      // panel's origin.
      expected[name].Holes.emplace_back(x - low.x, y - low.y);
    }
    // Makes an entry even when the panel got no holes, so that such a panel is also looked up and
    // must have an empty list.
    expected[name];
  }
  Build();
  const pugi::xml_node list = Doc.child("Проект").child("Изделие").child("СписокЭлементов");
  EXPECT_EQ(Children(list), 40);
  for (const auto& [name, e] : expected) {
    const pugi::xml_node part = Part(name);
    const pugi::xml_node holes = part.child("Отверстия");
    ASSERT_EQ(Children(holes), int(e.Holes.size())) << name;
    int k = 0;
    for (const pugi::xml_node& hole : holes.children("Отверстие")) {
      // Holes are compared in the order in which they were drilled. The tolerance leaves room for
      // the rounding of numbers written as text.
      EXPECT_NEAR(PSTextNumber(hole.child_value("ПозицияX")), e.Holes[size_t(k)].first, 2e-3) << name;
      EXPECT_NEAR(PSTextNumber(hole.child_value("ПозицияY")), e.Holes[size_t(k)].second, 2e-3) << name;
      EXPECT_NEAR(PSTextNumber(hole.child_value("НаправлениеZ")), -1, 2e-3) << name;
      ++k;
    }
  }
}
