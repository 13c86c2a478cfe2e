// The model inspector: overlapping bodies, colliding and badly set fittings, panels not
// fixed, materials against the stock of a furniture-materials library, edge bands, and
// the findings and settings in their stored forms.
#include "furniture/ModelChecks.h"

#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/Holes.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "persistence/Variant.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "settings/MakerLibraries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A sheet with fixed answers. The two sizes are passed on in the order given, and that order
// matters, because the fit check matches one to the part's X and the other to its Y according to
// the texture orientation.
class TFakeSheet : public ISheetMaterial {
public:
  TFakeSheet(double A, double B, bool InStock) : FA(A), FB(B), FInStock(InStock) {}
  double SheetSize1() const override { return FA; }
  double SheetSize2() const override { return FB; }
  bool IsInStock() const override { return FInStock; }

private:
  double FA, FB;
  bool FInStock;
};

// Answers from a table of materials; every other name is unknown.
class TFakePluvet : public IPluvetDll {
public:
  void GetFurnitureMaterialBase(std::shared_ptr<IFurnMaterialBase>& Base) override { Base = nullptr; }
  void GetButtMaterialBase(std::shared_ptr<IButtMaterialBase>& Base) override { Base = nullptr; }
  std::string ChooseFurnitureItem() override { return {}; }
  // An unknown name gives a null pointer, which is a different answer from a sheet that is known
  // but not in stock. The inspector treats the two differently: the first stops the checks of the
  // panel, the second is a finding.
  std::shared_ptr<ISheetMaterial> FindSheetMaterial(const std::string& Name) override
  {
    auto it = Sheets.find(Name);
    return it == Sheets.end() ? nullptr : it->second;
  }
  void Add(const std::string& Name, double A, double B, bool InStock = true)
  {
    // Adding a name again replaces its sheet, so a table holds one sheet per material.
    Sheets[Name] = std::make_shared<TFakeSheet>(A, B, InStock);
  }
  std::map<std::string, std::shared_ptr<ISheetMaterial>> Sheets;
};

// Counts by type rather than taking the list's Count(), so a test can turn on several checks at
// once and look at each result separately. The comparison adds 0 or 1 per finding.
int CountOf(TInspectorErrorList& List, TInspectorErrorType Type)
{
  int n = 0;
  for (int i = 0; i < List.Count(); ++i)
    n += List[i]->ErrorType() == Type;
  return n;
}

class Inspector : public testing::Test {
protected:
  // A null Owner puts the panel straight into the fixture's model. The pointer returned is a
  // borrowed one: tests use it to compare with the objects of a finding and do not delete it.
  // Contour, thickness and material are set before Build, so the body is made from the final
  // values.
  TFurnPanel* Panel(T3DObjectList* Owner, double W, double H, double Thick = 16, const std::string& Material = "")
  {
    auto* p = TObject3D::CreateOwned<TFurnPanel>(Owner ? Owner : DS.Model());
    p->SetThickness(Thick);
    p->MakeRectangleContour(W, H);
    if (!Material.empty())
      p->SetMaterialName(Material);
    p->Build();
    return p;
  }
  // A fitting of one round hole at Pos pointing along Dir.
  TFastener* Fitting(T3DObjectList* Owner, const TVector3d& Pos, const TVector3d& Dir = {0, 0, -1},
                     double Depth = 10)
  {
    auto* f = TObject3D::CreateOwned<TFastener>(Owner ? Owner : DS.Model());
    THole* h = f->Holes().NewHole();
    h->SetPosition(Pos);
    h->SetDirection(Dir);
    // The radius of 4 decides the collision table below: two parallel holes meet while their axes
    // are less than 4 + 4 = 8 apart.
    h->SetRadius(4);
    h->SetDepth(Depth);
    // Called last, since the fitting is made from the holes as they stand at that moment.
    f->MakeFromHoles();
    return f;
  }
  // Makes a new inspector for every call, so no option or finding carries over from the call
  // before. The list returned belongs to Insp: the next Run in the same test destroys it, and a
  // reference kept from the earlier call must not be used after that.
  TInspectorErrorList& Run(std::initializer_list<TInspectorErrorType> Types,
                           std::shared_ptr<IPluvetDll> Library = nullptr)
  {
    Insp = std::make_unique<TModelInspector>(std::move(Library));
    for (TInspectorErrorType t : Types)
      Insp->Options().SetCheckType(t, true);
    Insp->Run(DS.Model());
    return Insp->ErrorList();
  }

  // The order of these two fields matters. Members are destroyed in reverse order, so the
  // inspector and its findings, which refer to objects of the model, go before the designer that
  // holds the model.
  TDesigner3D DS;
  std::unique_ptr<TModelInspector> Insp;
};

// ---- object intersections ----------------------------------------------------------------

struct TOverlapCase {
  const char* Name;
  // Zero means that the faces touch and a negative value leaves a gap. A depth of 0.05 is still
  // tolerated, while 5 is a finding.
  double Sunk;  // how deep the upper panel sinks into the lower one
  int Findings;
};

class InspectorOverlap : public Inspector, public testing::WithParamInterface<TOverlapCase> {};

TEST_P(InspectorOverlap, PanelsLyingOnEachOther)
{
  const TOverlapCase& c = GetParam();
  TFurnPanel* lower = Panel(nullptr, 600, 400);
  TFurnPanel* upper = Panel(nullptr, 500, 300);
  // Puts the low face of the upper panel at the high face of the lower one, less Sunk. Subtracting
  // LowZ makes this hold wherever the panel's own origin lies within its thickness.
  upper->SetPosition(TVector3d(50, 50, lower->HighZ() - upper->LowZ() - c.Sunk));
  upper->Build();
  TInspectorErrorList& errors = Run({ieObjIntersection});
  ASSERT_EQ(CountOf(errors, ieObjIntersection), c.Findings) << c.Name;
  if (c.Findings) {
    // Index 0 can be used because this is the one check turned on and the count was asserted
    // above. The objects are named in the order in which they were created.
    EXPECT_EQ(errors[0]->GetErrObjects(0), lower);
    EXPECT_EQ(errors[0]->GetErrObjects(1), upper);
  }
}

INSTANTIATE_TEST_SUITE_P(Inspector, InspectorOverlap,
                         testing::Values(TOverlapCase{"face to face", 0, 0}, TOverlapCase{"gap", -10, 0},
                                         TOverlapCase{"thinner than allowed", 0.05, 0},
                                         TOverlapCase{"sunk 5", 5, 1}),
                         [](const auto& Info) {
                           // Googletest takes letters, digits and underscores in the names of
                           // parameterised tests, so the spaces of the readable names are
                           // replaced: "sunk 5" becomes "sunk_5". The names must also stay
                           // different from each other.
                           std::string n = Info.param.Name;
                           for (char& ch : n)
                             if (ch == ' ')
                               ch = '_';
                           return n;
                         });

TEST_F(Inspector, IntersectionsAreNotCheckedWhenDisabled)
{
  // Two equal panels in the same place would be a clear intersection if that check were on. The
  // two findings expected are the missing edge bands, one for each panel.
  Panel(nullptr, 600, 400);
  Panel(nullptr, 600, 400);
  EXPECT_EQ(Run({ieNoButts}).Count(), 2);
  EXPECT_EQ(CountOf(Insp->ErrorList(), ieObjIntersection), 0);
}

// ---- fitting intersections -----------------------------------------------------------------

struct TCollisionCase {
  // With radius 4 on both sides, offsets 0 and 6 make the holes meet, and 9 is beyond the sum of
  // 8, so nothing is found.
  double Offset;       // of the second fitting along x
  int AllowedIn;       // 0: no block; 1: block allows; 2: block forbids
  int Findings;
};

class InspectorCollision : public Inspector, public testing::WithParamInterface<TCollisionCase> {};

TEST_P(InspectorCollision, HolesOfTwoFittings)
{
  const TCollisionCase& c = GetParam();
  TFastener* a = Fitting(nullptr, TVector3d(0, 0, 0));
  T3DObjectList* owner = DS.Model();
  if (c.AllowedIn) {
    // The property is set on the outer block while the fitting goes into a plain list inside it,
    // so the inspector has to look further up than the direct owner. The first fitting stays in
    // the model: permission on one side of the pair is enough. A property set to false reports the
    // collision just as having no block does.
    auto* outer = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
    outer->SetUserProperty(TVariant("AllowFurnIntersection"), TVariant(c.AllowedIn == 1));
    owner = TObject3D::CreateOwned<T3DObjectList>(outer);
  }
  TFastener* b = Fitting(owner, TVector3d(c.Offset, 0, 0));
  TInspectorErrorList& errors = Run({ieFastIntersect});
  ASSERT_EQ(CountOf(errors, ieFastIntersect), c.Findings);
  if (c.Findings) {
    EXPECT_EQ(errors[0]->GetErrObjects(0), a);
    EXPECT_EQ(errors[0]->GetErrObjects(1), b);
  }
}

INSTANTIATE_TEST_SUITE_P(Inspector, InspectorCollision,
                         testing::Values(TCollisionCase{0, 0, 1}, TCollisionCase{6, 0, 1}, TCollisionCase{9, 0, 0},
                                         TCollisionCase{0, 1, 0}, TCollisionCase{6, 1, 0},
                                         TCollisionCase{0, 2, 1}));

TEST_F(Inspector, CrossingHolesMeetThroughTheFittingsMatrices)
{
  // One fitting turned a quarter about Y: its hole runs along x through the other's.
  TFastener* a = Fitting(nullptr, TVector3d(0, 0, -5));
  TFastener* b = Fitting(nullptr, TVector3d(0, 0, 0), TVector3d(0, 0, 1), 20);
  // In its own coordinates this hole still points along z. After the turn it runs along x from -10
  // to 10 at z = -5, where the other hole begins at x = 0. A check that compared the holes without
  // their fittings' matrices would get the wrong picture.
  b->RotateY(std::acos(-1.0) / 2);
  b->SetPosition(TVector3d(-10, 0, -5));
  EXPECT_EQ(CountOf(Run({ieFastIntersect}), ieFastIntersect), 1);
  // Moves the turned hole to z = 40, far above the other one, which lies between -5 and -15. The
  // new Run has to use the new position.
  b->SetPosition(TVector3d(-10, 0, 40));
  EXPECT_EQ(CountOf(Run({ieFastIntersect}), ieFastIntersect), 0);
  (void)a;
}

// ---- drilling -------------------------------------------------------------------------------

struct TFixingCase {
  const char* Name;
  // How many fittings are drilled into the panel. Two are needed to hold a panel that lies
  // directly in the model; inside an assembly one is enough.
  int Holes;
  bool InAssembly;
  int NotFixed;
};

class InspectorFixing : public Inspector, public testing::WithParamInterface<TFixingCase> {};

TEST_P(InspectorFixing, PanelHeldByItsHoles)
{
  const TFixingCase& c = GetParam();
  T3DObjectList* owner = DS.Model();
  // The panel alone goes into the assembly. The fittings below stay in the model, so holes count
  // for a panel whoever owns the fittings.
  if (c.InAssembly)
    owner = TObject3D::CreateOwned<TFurnAsm>(DS.Model());
  TFurnPanel* panel = Panel(owner, 600, 400);
  // The fittings stand in a row at x = 100, 200 and so on, on the top face. Each points down with
  // depth 10 into a thickness of 16, so each one really is drilled, and ieFastIncorrect must stay
  // at zero in every case.
  for (int i = 0; i < c.Holes; ++i)
    Fitting(nullptr, TVector3d(100 + 100 * i, 100, panel->HighZ()));
  TInspectorErrorList& errors = Run({iePanelNotFixed, ieFastIncorrect});
  EXPECT_EQ(CountOf(errors, iePanelNotFixed), c.NotFixed) << c.Name;
  EXPECT_EQ(CountOf(errors, ieFastIncorrect), 0) << c.Name;
  if (c.NotFixed) {
    EXPECT_EQ(errors[0]->GetErrObjects(0), panel);
  }
}

INSTANTIATE_TEST_SUITE_P(Inspector, InspectorFixing,
                         testing::Values(TFixingCase{"none", 0, false, 1}, TFixingCase{"one", 1, false, 1},
                                         TFixingCase{"two", 2, false, 0},
                                         TFixingCase{"one_in_assembly", 1, true, 0}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Inspector, FittingNotDrilledIntoAnythingIsIncorrect)
{
  TFurnPanel* panel = Panel(nullptr, 600, 400);
  Fitting(nullptr, TVector3d(100, 100, panel->HighZ()));
  // The hole starts at z = 500 and ends at 490, well clear of the panel. The fitting before it is
  // drilled properly and must not be reported, which is why the whole list is expected to hold one
  // entry.
  TFastener* loose = Fitting(nullptr, TVector3d(100, 100, 500));
  TInspectorErrorList& errors = Run({ieFastIncorrect});
  ASSERT_EQ(errors.Count(), 1);
  EXPECT_EQ(errors[0]->ErrorType(), ieFastIncorrect);
  EXPECT_EQ(errors[0]->GetErrObjects(0), loose);
}

TEST_F(Inspector, HiddenObjectsAreCheckedAndHiddenAgain)
{
  TFurnPanel* panel = Panel(nullptr, 600, 400);
  TFastener* f = Fitting(nullptr, TVector3d(100, 100, panel->HighZ()));
  // Hiding must not take an object out of the checks. The hidden panel has one hole, too few to
  // fix it, and no bands, so both checks report it. The run also has to leave both objects hidden,
  // as it found them.
  panel->SetVisible(false);
  f->SetVisible(false);
  TInspectorErrorList& errors = Run({iePanelNotFixed, ieNoButts});
  EXPECT_EQ(CountOf(errors, iePanelNotFixed), 1);
  EXPECT_EQ(CountOf(errors, ieNoButts), 1);
  EXPECT_FALSE(panel->Visible());
  EXPECT_FALSE(f->Visible());
}

// ---- materials and edge bands ------------------------------------------------------------

TEST(InspectorSheet, FitTable)
{
  struct TCase {
    // X and Y are the size of the part, A and B that of the sheet. Horizontal texture needs X <= B
    // and Y <= A; vertical needs X <= A and Y <= B; with ftoNone and ftoCustom either way will do.
    double X, Y, A, B;
    TFurnTextureOrientation Orientation;
    bool Fits;
  };
  // For example, 2800 x 600 on 2070/2800 fits horizontally (2800 <= 2800, 600 <= 2070) but not
  // vertically (2800 > 2070). An excess of 0.0005 is forgiven. A sheet size of 0 sets no limit in
  // its direction: 5000 x 600 horizontal passes on 2070/0, but fails on 0/2070, where the 2070 is
  // what limits X.
  const TCase cases[] = {
      {2800, 600, 2070, 2800, ftoHorizontal, true}, {2800, 600, 2070, 2800, ftoNone, true},
      {2800, 600, 2070, 2800, ftoVertical, false},  {2800, 600, 2070, 2800, ftoCustom, true},
      {600, 2800, 2070, 2800, ftoVertical, true},   {600, 2800, 2070, 2800, ftoHorizontal, false},
      {2900, 600, 2070, 2800, ftoNone, false},      {2800.0005, 600, 2070, 2800, ftoHorizontal, true},
      {5000, 5000, 0, 0, ftoNone, true},            {5000, 600, 0, 2070, ftoHorizontal, false},
      {5000, 600, 2070, 0, ftoHorizontal, true},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(SheetFits(c.X, c.Y, c.A, c.B, c.Orientation), c.Fits)
        << c.X << " x " << c.Y << " on " << c.A << "/" << c.B << " orientation " << int(c.Orientation);
}

struct TPanelSheetCase {
  TFurnTextureOrientation Orientation;
  // The sheet's sizes, set against a panel of 2800 x 600. Vertical texture puts the 2800 against
  // A, so 2070 is too small there while 0 leaves it free.
  double A, B;
  int TooLarge;
};

class InspectorPanelSheet : public Inspector, public testing::WithParamInterface<TPanelSheetCase> {};

TEST_P(InspectorPanelSheet, PanelOnStockSheet)
{
  const TPanelSheetCase& c = GetParam();
  auto library = std::make_shared<TFakePluvet>();
  library->Add("ЛДСП Белый", c.A, c.B);
  TFurnPanel* panel = Panel(nullptr, 2800, 600, 16, "ЛДСП Белый");
  // Set after the panel was built and without building again, so the check has to take the
  // orientation from the panel at the time of the run.
  panel->SetTextureOrientation(c.Orientation);
  TInspectorErrorList& errors = Run({iePanelTooLarge, ieMatNotExist}, library);
  EXPECT_EQ(CountOf(errors, iePanelTooLarge), c.TooLarge);
  EXPECT_EQ(CountOf(errors, ieMatNotExist), 0);
  if (c.TooLarge) {
    EXPECT_EQ(errors[0]->GetErrObjects(0), panel);
  }
}

INSTANTIATE_TEST_SUITE_P(Inspector, InspectorPanelSheet,
                         testing::Values(TPanelSheetCase{ftoHorizontal, 2070, 2800, 0},
                                         TPanelSheetCase{ftoNone, 2070, 2800, 0},
                                         TPanelSheetCase{ftoVertical, 2070, 2800, 1},
                                         TPanelSheetCase{ftoVertical, 0, 2800, 0},
                                         TPanelSheetCase{ftoHorizontal, 0, 0, 0}));

// A facing's sheet is laid out by the facing's own orientation, whatever the panel's.
TEST_F(Inspector, FacingSheetFitFollowsTheFacingsOrientation)
{
  struct TCase {
    TFurnTextureOrientation PanelOrientation, FacingOrientation;
    int TooLarge;
  };
  // The facing has the panel's size, 2800 x 600, and its sheet is 2070/2800. Vertical sets 2800
  // against 2070 and is too large; horizontal and none both fit. The panel's orientation differs
  // from the facing's in every row, so using the wrong one would show.
  for (const TCase& c : {TCase{ftoHorizontal, ftoVertical, 1}, TCase{ftoVertical, ftoHorizontal, 0},
                         TCase{ftoVertical, ftoNone, 0}, TCase{ftoNone, ftoVertical, 1}}) {
    // Every case has its own designer, otherwise the panels of earlier cases would still be in the
    // model and add to the count.
    TDesigner3D ds;
    auto library = std::make_shared<TFakePluvet>();
    // Sizes of 0 put no limit on the panel itself, so any finding about size must come from the
    // facing.
    library->Add("ЛДСП Белый", 0, 0);
    library->Add("Пластик Белый", 2070, 2800);
    auto* panel = TObject3D::CreateOwned<TFurnPanel>(ds.Model());
    panel->SetThickness(16);
    panel->MakeRectangleContour(2800, 600);
    panel->SetMaterialName("ЛДСП Белый");
    panel->SetTextureOrientation(c.PanelOrientation);
    TFurnPlastic* facing = panel->Plastics().Add();
    facing->Material = "Пластик Белый";
    facing->TextureOrientation = c.FacingOrientation;
    panel->Build();
    TModelInspector insp(library);
    insp.Options().SetCheckTypes(InspectorTypeBit(iePlasticTooLarge) | InspectorTypeBit(iePanelTooLarge));
    insp.Run(ds.Model());
    EXPECT_EQ(CountOf(insp.ErrorList(), iePlasticTooLarge), c.TooLarge)
        << int(c.PanelOrientation) << " / " << int(c.FacingOrientation);
    EXPECT_EQ(CountOf(insp.ErrorList(), iePanelTooLarge), 0);
  }
}

TEST_F(Inspector, ProfileAgainstBarLength)
{
  struct TCase {
    double A, B;
    int TooLarge;
  };
  // The profile is 2500 long, and it fits when one of the two sizes reaches that, whichever it is.
  // Unlike for sheets, 0/0 does not mean unlimited here: it is reported as too large, as is
  // 2000/2400.
  for (const TCase& c : {TCase{3000, 0, 0}, TCase{0, 3000, 0}, TCase{0, 0, 1}, TCase{2000, 2400, 1}}) {
    TDesigner3D ds;
    auto library = std::make_shared<TFakePluvet>();
    library->Add("Алюминий", c.A, c.B);
    auto* profile = TObject3D::CreateOwned<TExtrusionBody>(ds.Model());
    profile->Contour().AddRectangle(0, 0, 20, 40);
    // For an extrusion the thickness is the length along which the contour is drawn out, and that
    // is what is compared with the bar.
    profile->SetThickness(2500);
    profile->SetMaterialName("Алюминий");
    profile->Build();
    TModelInspector insp(library);
    insp.Options().SetCheckTypes(InspectorTypeBit(ieExtrusionTooLarge));
    insp.Run(ds.Model());
    EXPECT_EQ(CountOf(insp.ErrorList(), ieExtrusionTooLarge), c.TooLarge) << c.A << "/" << c.B;
  }
}

TEST_F(Inspector, MaterialOutOfStock)
{
  auto library = std::make_shared<TFakePluvet>();
  library->Add("ЛДСП Белый", 2800, 2070);
  library->Add("ЛДСП Дуб", 2800, 2070, false);
  library->Add("Пластик Серый", 3000, 1300, false);
  // In stock but small: a facing of 1200 x 400 cannot lie on 1000 x 500 either way, which gives
  // the one iePlasticTooLarge without depending on the facing's default orientation.
  library->Add("Пластик Узкий", 1000, 500);
  TFurnPanel* outOfStock = Panel(nullptr, 600, 400, 16, "ЛДСП Дуб");
  TFurnPanel* faced = Panel(nullptr, 600, 400, 16, "ЛДСП Белый");
  faced->SetPosition(TVector3d(0, 0, 100));
  TFurnPlastic* facing = faced->Plastics().Add();
  facing->Material = "Пластик Серый";
  TFurnPanel* narrow = Panel(nullptr, 1200, 400, 16, "ЛДСП Белый");
  narrow->SetPosition(TVector3d(0, 0, 200));
  narrow->Plastics().Add()->Material = "Пластик Узкий";
  // Would fail several checks if it were looked at: 9000 is a great length, its facing is out of
  // stock and it has no bands. The library does not know its material, so none of this may be
  // reported.
  TFurnPanel* unknown = Panel(nullptr, 9000, 400, 16, "Неизвестный");
  unknown->SetPosition(TVector3d(0, 0, 300));
  unknown->Plastics().Add()->Material = "Пластик Серый";
  TInspectorErrorList& errors = Run({ieMatNotExist, iePanelTooLarge, iePlasticTooLarge, ieNoButts}, library);
  ASSERT_EQ(CountOf(errors, ieMatNotExist), 2);
  EXPECT_EQ(errors[0]->ErrorType(), ieMatNotExist);
  EXPECT_EQ(errors[0]->GetErrObjects(0), outOfStock);
  // The facing out of stock names its panel.
  TInspectorError* facingError = nullptr;
  // Looks the finding up by type and object instead of by a fixed index, since findings of other
  // types stand in the same list.
  for (int i = 0; i < errors.Count(); ++i)
    if (errors[i]->ErrorType() == ieMatNotExist && errors[i]->GetErrObjects(0) != outOfStock)
      facingError = errors[i];
  ASSERT_NE(facingError, nullptr);
  EXPECT_EQ(facingError->ErrorObjectsCount(), 1);
  EXPECT_EQ(facingError->GetErrObjects(0), faced);
  EXPECT_EQ(CountOf(errors, iePlasticTooLarge), 1);
  EXPECT_EQ(CountOf(errors, iePanelTooLarge), 0);
  // A panel of a material the library does not know is not checked further, bands
  // included; the known ones have no bands.
  EXPECT_EQ(CountOf(errors, ieNoButts), 3);
  for (int i = 0; i < errors.Count(); ++i)
    EXPECT_NE(errors[i]->GetErrObjects(0), unknown);
}

TEST_F(Inspector, WithoutLibraryMaterialsReportNothing)
{
  TFurnPanel* panel = Panel(nullptr, 9000, 400, 16, "ЛДСП Дуб");
  panel->Plastics().Add()->Material = "Пластик Серый";
  const std::shared_ptr<IPluvetDll> none;
  const std::shared_ptr<IPluvetDll> knowsNothing = std::make_shared<TFakePluvet>();
  for (const std::shared_ptr<IPluvetDll>& library : {none, knowsNothing}) {
    TInspectorErrorList& errors =
        Run({ieMatNotExist, iePanelTooLarge, iePlasticTooLarge, ieExtrusionTooLarge, ieNoButts}, library);
    // With no library the material checks are skipped but the bands are still checked, which gives
    // one finding. With a library that does not know the panel's material the panel is left out
    // altogether, bands included, so the list is empty.
    EXPECT_EQ(errors.Count(), library ? 0 : 1);
  }
}

struct TBandCase {
  std::vector<double> Widths;
  // The least amount by which a band must be wider than the panel is thick. The limit itself is
  // enough: on a panel of 16 with 1.0, a width of 17 passes and 16.9 does not; with 0.5, a width
  // of 16.5 passes.
  double MinDiff;
  // Findings are counted per panel, not per band: the widths 19, 16.5, 16.5 and 10 contain three
  // that are too narrow, but give one ieButtWidth.
  int NoButts, ButtWidth;
};

class InspectorBands : public Inspector, public testing::WithParamInterface<TBandCase> {};

TEST_P(InspectorBands, BandsAgainstThickness)
{
  const TBandCase& c = GetParam();
  TFurnPanel* panel = Panel(nullptr, 600, 400);
  for (size_t i = 0; i < c.Widths.size(); ++i) {
    TFurnButt* band = panel->Butts().Add();
    band->Width = c.Widths[i];
    // Puts each band on its own edge of the contour. A rectangle has four edges, so a case should
    // not list more than four widths.
    band->ElemIndex = static_cast<int>(i);
  }
  // Builds the inspector by hand instead of through Run, because the minimum difference has to be
  // set between creating the inspector and running it.
  Insp = std::make_unique<TModelInspector>();
  Insp->Options().SetCheckTypes(InspectorTypeBit(ieNoButts) | InspectorTypeBit(ieButtWidth));
  Insp->Options().SetMinDiffButtPanelWidth(c.MinDiff);
  Insp->Run(DS.Model());
  EXPECT_EQ(CountOf(Insp->ErrorList(), ieNoButts), c.NoButts);
  EXPECT_EQ(CountOf(Insp->ErrorList(), ieButtWidth), c.ButtWidth);
}

INSTANTIATE_TEST_SUITE_P(Inspector, InspectorBands,
                         testing::Values(TBandCase{{}, 1.0, 1, 0}, TBandCase{{19}, 1.0, 0, 0},
                                         TBandCase{{16.5}, 1.0, 0, 1}, TBandCase{{19, 16.5, 16.5, 10}, 1.0, 0, 1},
                                         TBandCase{{17}, 1.0, 0, 0}, TBandCase{{16.9}, 1.0, 0, 1},
                                         TBandCase{{16.5}, 0.5, 0, 0}));

// ---- stored forms -----------------------------------------------------------------------------

TEST_F(Inspector, FindingRoundTripsAndNamesItsObjects)
{
  TFurnPanel* a = Panel(nullptr, 600, 400);
  // The carriage return separates the name from the code. ObjectsNames below shows the part before
  // it and drops "A-1".
  a->SetName("Бок левый\rA-1");
  TFurnPanel* b = Panel(nullptr, 600, 400);
  b->SetName("Полка");
  for (TInspectorErrorType type : {ieObjIntersection, ieButtWidth, ieArtPos}) {
    TInspectorError err(type, a);
    err.AddObject(b);
    // Adding an object that the finding already names has no effect, so the count stays at 2.
    err.AddObject(a);
    EXPECT_EQ(err.ErrorObjectsCount(), 2);
    TXBSDoc doc;
    err.SaveToXBS(&doc);
    // A finding of type ieObjIntersection is stored without its type; the absence of the node
    // stands for it.
    EXPECT_EQ(doc.FindNode("ErrType") != nullptr, type != ieObjIntersection);
    // Starts with a different type on purpose: loading a document that has no ErrType must set the
    // type back to ieObjIntersection instead of leaving ieNoButts.
    TInspectorError back(ieNoButts);
    back.LoadFromXBS(&doc);
    EXPECT_TRUE(back.Equals(err));
    EXPECT_EQ(back.ErrorType(), type);
    EXPECT_EQ(back.ErrorMessage(), err.ErrorMessage());
    EXPECT_EQ(back.ErrorMessage().back(), ':');
  }
  TInspectorError err(ieObjIntersection, a);
  err.AddObject(b);
  EXPECT_EQ(err.ObjectsNames(), "Бок левый Полка ");
  // Deleting an object that a finding names must not leave a dangling pointer in it. Its place
  // then reads as null, and the count and the names leave it out.
  b->Free();
  EXPECT_EQ(err.GetErrObjects(1), nullptr);
  EXPECT_EQ(err.ObjectsNames(), "Бок левый ");
  EXPECT_EQ(err.ErrorObjectsCount(), 1);
}

TEST_F(Inspector, FindingsListRoundTripsAndMatches)
{
  TFurnPanel* a = Panel(nullptr, 600, 400);
  TFurnPanel* b = Panel(nullptr, 600, 400);
  TInspectorErrorList list;
  list.Add(std::make_unique<TInspectorError>(ieNoButts, a));
  list.Add(std::make_unique<TInspectorError>(ieNoButts, b));
  list.Add(std::make_unique<TInspectorError>(ieButtWidth, a));
  TXBSDoc doc;
  list.SaveToXBS(&doc);
  TInspectorErrorList back;
  back.LoadFromXBS(&doc);
  ASSERT_EQ(back.Count(), 3);
  // The three findings overlap in pairs: 0 and 1 share the type, 0 and 2 share the panel. Finding
  // each at its own index shows that both type and object take part in the match.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(back.FindMatch(*list[i]), i);
  TInspectorErrorList some;
  some.Add(std::make_unique<TInspectorError>(ieNoButts, b));
  // The finding in this list is a separate object, so matches are removed by content. This takes
  // out the missing bands of b and leaves those of a for the next step.
  back.DeleteMatches(some);
  EXPECT_EQ(back.Count(), 2);
  back.DeleteAllErrorsByType(ieNoButts);
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(back[0]->ErrorType(), ieButtWidth);
}

TEST(InspectorSettings, StoredFormAndDataStringKeys)
{
  TInspectorSettings s;
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_DOUBLE_EQ(s.MinDiffButtPanelWidth(), 1.0);
  TXBSDoc empty;
  s.SaveTo(&empty);
  // With no check turned on, CheckTypes is left out of the document, while the minimum difference
  // is written even at its default.
  EXPECT_EQ(empty.FindNode("CheckTypes"), nullptr);
  EXPECT_NE(empty.FindNode("MinButtWitdhDiff"), nullptr);

  s.SetCheckType(ieFastIntersect, true);
  s.SetCheckType(ieButtWidth, true);
  s.SetMinDiffButtPanelWidth(0.5);
  TXBSDoc doc;
  // SaveTo has to clear the document first, so a node from earlier use does not survive beside the
  // settings.
  doc.WriteString("Stale", "x");
  s.SaveTo(&doc);
  EXPECT_EQ(doc.FindNode("Stale"), nullptr);
  // The stored number is a mask with one bit per error type: bits 1 and 9 give 2 + 512 = 514. The
  // positions are part of the stored form, so renumbering the types would change the meaning of
  // saved settings.
  EXPECT_EQ(doc.ReadInteger("CheckTypes"), (1 << 1) | (1 << 9));
  TInspectorSettings back;
  back.LoadFrom(&doc);
  EXPECT_EQ(back.CheckTypes(), s.CheckTypes());
  EXPECT_DOUBLE_EQ(back.MinDiffButtPanelWidth(), 0.5);

  struct TKey {
    const char* Key;
    TInspectorErrorType Type;
  };
  for (const TKey& k : {TKey{"ObjInter", ieObjIntersection}, TKey{"FastInter", ieFastIntersect},
                        TKey{"FastIncorrect", ieFastIncorrect}, TKey{"MatNotExist", ieMatNotExist},
                        TKey{"PanelLarge", iePanelTooLarge}, TKey{"PlasticLarge", iePlasticTooLarge},
                        TKey{"PanelNotFixed", iePanelNotFixed}, TKey{"NoButts", ieNoButts},
                        TKey{"ArtPos", ieArtPos}}) {
    TXBSDoc data;
    data.WriteBool(k.Key, true);
    data.WriteBool("NoButts", false);
    TInspectorSettings t;
    // The data string has no entry for this type or for the minimum difference set next. Loading
    // must leave both as they were, and not start again from defaults.
    t.SetCheckType(ieButtWidth, true);
    t.SetMinDiffButtPanelWidth(2);
    t.LoadFromDataString(data.GetDataString());
    EXPECT_EQ(t.CheckTypes(), InspectorTypeBit(k.Type) | InspectorTypeBit(ieButtWidth)) << k.Key;
    EXPECT_DOUBLE_EQ(t.MinDiffButtPanelWidth(), 2);
  }
  // Damaged data: what was read counts, nothing else changes.
  TXBSDoc data;
  data.WriteBool("FastInter", true);
  const std::string text = data.GetDataString();
  TInspectorSettings t;
  // Cutting off the last three characters damages the end of the document. Neither this call nor
  // the next, with text that is no document, may throw, and a type that the data does not mention
  // must stay off.
  t.LoadFromDataString(text.substr(0, text.size() - 3));
  t.LoadFromDataString("no document at all");
  EXPECT_FALSE(t.GetCheckType(ieObjIntersection));
}

} // namespace
