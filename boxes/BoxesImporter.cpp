/*
 * Turns packed legacy drawer records into today's objects. Both loaders read a stream strictly in
 * file order, so a part whose content is dropped still has to be read to reach the next one.
 * ReadBox brings a record of either version to the version-70 layout, picks the drawer kind, sets
 * its defaults, lets one of the Fill functions overwrite them by fixed offsets, and then reads the
 * fasteners, holes and rails behind the record. The library loader adds types as it goes, while
 * the setup loader holds its results back until the reading is done.
 */
#include "boxes/BoxesImporter.h"

#include "boxes/BoxKinds.h"
#include "boxes/BoxesLibrary.h"
#include "boxes/BoxesSetupParams.h"
#include "furniture/ParamFastenerKinds.h"
#include "persistence/CodePage.h"
#include "persistence/MvrStream.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "settings/MaterialName.h"
#include "settings/SettingsFolders.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int64_t CountedStringSize = 256;
// The least bytes of the items behind a count: a hole of four doubles, a rail of eleven
// doubles, four texts and a count.
constexpr int64_t HoleSize = 4 * 8;
// Comes to 1116 bytes. It is a lower bound, since the sizes behind a rail's own count come on top,
// and serves to refuse an impossible rail count before the loop starts.
constexpr int64_t RailMinSize = 11 * 8 + 4 * CountedStringSize + 4;
// Six of these records are read and dropped by LoadParamsFromFile; a wrong size would shift the
// drawer header behind them.
constexpr int EdgeRecordSize = 821;
// This block stands only in setups with the 8.0 header.
constexpr int BoxCutOutSize = 35;

const char* const BoxSetupHeader70 = "mavor_box_7.0";
const char* const BoxSetupHeader80 = "mavor_box_8.0";

// Fields of a packed record by their offsets.
class TRecordView {
public:
  // The view does not own the bytes: the buffer has to outlive it.
  TRecordView(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}

  uint8_t Byte(size_t Off) const { return At(Off, 1)[0]; }
  bool Bool(size_t Off) const { return Byte(Off) != 0; }
  int8_t ShortInt(size_t Off) const { return static_cast<int8_t>(Byte(Off)); }
  // Little-endian, put together byte by byte, so neither the alignment of the offset nor the byte
  // order of the machine matters. Bytes 01 03 00 00 give 1 + 3 * 256 = 769.
  int32_t Int(size_t Off) const
  {
    const uint8_t* p = At(Off, 4);
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
  }
  double Dbl(size_t Off) const
  {
    const uint8_t* p = At(Off, 8);
    uint64_t bits = 0;
    // From the highest byte down, so p[0] ends in the lowest eight bits; memcpy then takes the
    // bits over as a double without an aliasing cast.
    for (int i = 7; i >= 0; --i)
      bits = bits << 8 | p[i];
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
  }
  // A string[Length]: the length byte, then Length bytes of which the first count.
  std::string Str(size_t Off, size_t Length = 255) const
  {
    // The whole field has to lie inside the record, even when the text in it is shorter.
    const uint8_t* p = At(Off, Length + 1);
    // A length byte above the field's size is cut: 200 in a string[80] yields 80 characters, not
    // bytes of the next field.
    const size_t used = std::min<size_t>(p[0], Length);
    return CodePageToUtf8(std::string_view(reinterpret_cast<const char*>(p + 1), used), CodePageAnsi);
  }

private:
  const uint8_t* At(size_t Off, size_t N) const
  {
    // The last double of a version-70 record, at 761, ends at 769 and just fits; one byte further
    // raises.
    if (Off + N > FSize)
      throw ERangeError("Range check error");
    return FData + Off;
  }
  const uint8_t* FData;
  size_t FSize;
};

// Callers also use this to step over a block, by ignoring the result.
std::vector<uint8_t> ReadBlock(TMvrFileReader& Reader, size_t Size)
{
  std::vector<uint8_t> bytes(Size);
  Reader.ReadBlock(bytes.data(), static_cast<int64_t>(Size));
  return bytes;
}

// The picture of a converted type: the stored file when it is there, else a file of
// its name in "BoxesImages" beside the program, else none. The stored path comes from
// another system, so only its last part is taken, and a name no file can have is none.
std::string ResolvePicture(const std::string& Stored)
{
  if (Stored.empty())
    return {};
  // With an error code the file checks answer false for a path that cannot be examined, instead of
  // throwing.
  std::error_code ec;
  if (fs::is_regular_file(fs::u8path(Stored), ec))
    return Stored;
  // Both separators count on any platform: "C:\Pics\a.bmp" gives "a.bmp". A path ending in a
  // separator leaves an empty name, refused below.
  const size_t delim = Stored.find_last_of("\\/");
  const std::string name = delim == std::string::npos ? Stored : Stored.substr(delim + 1);
  if (name.empty() || name == "." || name == "..")
    return {};
  // Unsigned, because the bytes of non-ASCII UTF-8 characters could be negative as plain char and
  // would then fall under the test for control characters.
  for (unsigned char c : name)
    if (c < 0x20 || std::strchr("<>:\"|?*", c))
      return {};
  const std::string candidate = ProgramFolder() + "BoxesImages" + PathDelim + name;
  return fs::is_regular_file(fs::u8path(candidate), ec) ? candidate : std::string();
}

// Sets the fields that all four layouts have in the record. The additional counts are left to the
// caller, as only the box and the vertical facade layouts have them there.
void SetLayout(TBoxSetupFastener& Layout, double OffsetSide, double SizeInter, int32_t MainBefore, int32_t MainAfter)
{
  Layout.OffsetSide = OffsetSide;
  Layout.SizeInter = SizeInter;
  Layout.FastMainCountBefore = MainBefore;
  Layout.FastMainCountAfter = MainAfter;
}

void FillStandart(TBoxParamsStandart& B, const TRecordView& R)
{
  // Indexed by the byte at 537, 0 to 6. The value 7 does not get here, because ReadBox makes a
  // board drawer of it; a higher one keeps the default.
  static constexpr TBoxConstructionType Constructions[] = {bctFPFrontVert, bctFrontVert,  bctFPVertFront, bctVertFront,
                                                           bctFPAllFront,  bctAllFacade, bctFPFrontAll};
  static constexpr TBoxBottomType Bottoms[] = {bbtCutsAllPanels, bbtAddOnPanelDVP, bbtInsertPanel, bbtAddOnPanelDSP,
                                               bbtCutsSides};
  if (R.Byte(537) < std::size(Constructions))
    B.BoxConstruction = Constructions[R.Byte(537)];
  TBoxSetupFastener* layouts[] = {&B.FastSetupBox(), &B.FastSetupFacadeHor(), &B.FastSetupFacadeVert(),
                                  &B.FastSetupBottom()};
  // Has to come before the assignments below, which would otherwise be overwritten.
  for (TBoxSetupFastener* layout : layouts)
    layout->SetDefaults();
  // One flag, at 538, switches the box and both facade layouts; the bottom has its own at 539.
  B.FastSetupBox().SetupFastener = R.Bool(538);
  B.FastSetupFacadeHor().SetupFastener = R.Bool(538);
  B.FastSetupFacadeVert().SetupFastener = R.Bool(538);
  B.FastSetupBottom().SetupFastener = R.Bool(539);
  if (R.Byte(540) < std::size(Bottoms))
    B.BoxBottomType = Bottoms[R.Byte(540)];
  if (R.Byte(541) == 0)
    B.BoxGuideRailsType = bgrtBottom;
  else if (R.Byte(541) == 1)
    B.BoxGuideRailsType = bgrtSide;

  TBoxSetupFastener& box = B.FastSetupBox();
  SetLayout(box, R.Dbl(542), R.Dbl(550), R.Int(558), R.Int(562));
  box.FastAdditionalCountBefore = R.Int(566);
  box.FastAdditionalCountAfter = R.Int(570);
  TBoxSetupFastener& vert = B.FastSetupFacadeVert();
  // The doubles of the vertical and horizontal layouts alternate: 574 and 590 belong to the
  // vertical one, 582 and 598 to the horizontal one.
  SetLayout(vert, R.Dbl(574), R.Dbl(590), R.Int(606), R.Int(610));
  vert.FastAdditionalCountBefore = R.Int(614);
  vert.FastAdditionalCountAfter = R.Int(618);
  TBoxSetupFastener& hor = B.FastSetupFacadeHor();
  SetLayout(hor, R.Dbl(582), R.Dbl(598), R.Int(622), R.Int(626));
  hor.FastAdditionalCountBefore = 0;
  hor.FastAdditionalCountAfter = 0;
  TBoxSetupFastener& bottom = B.FastSetupBottom();
  SetLayout(bottom, R.Dbl(639), R.Dbl(647), R.Int(631), R.Int(635));
  // A non-zero value here takes precedence over the offset from 639: with 50 at 639 and 37 at 655
  // the result is 37, with 0 at 655 it stays 50.
  if (R.Dbl(655) != 0)
    bottom.OffsetSide = R.Dbl(655);
  bottom.FastAdditionalCountBefore = 0;
  bottom.FastAdditionalCountAfter = 0;

  B.OffsetSide = R.Dbl(663);
  B.CutForRails().SetDepth(R.Dbl(671));
  // The same double sets the depth of the rail cut and this field, so the two agree after import.
  B.RailsInCutDepth = R.Dbl(671);
  B.CutForBottom().SetDepth(R.Dbl(679));
  B.CutDepthEps = R.Dbl(687);
  B.OffsetFastSideBottom = R.Dbl(695);
  B.OffsetFastHole2 = R.Dbl(703);
  B.CutForRails().SetWidth(R.Dbl(711));
  B.CutForBottom().SetOffset(R.Dbl(719));
  B.BoxDepthMinus = R.Dbl(735);
  B.CutInFacade = R.Bool(743);
  B.BokBaza = R.Bool(744);
  B.OffsetBottomPanel = R.Dbl(745);
  B.Rez1 = R.Dbl(753);
  B.Rez2 = R.Dbl(761);
  B.CutFacadeAdd = 0;
  B.CutInFacadeType = ciftCutter;
}

// Uses the same offsets as FillStandart for these four fields; everything else of a board drawer
// stays as SetDefaults left it.
void FillBoard(TBoxParamsBoard& B, const TRecordView& R)
{
  B.OffsetSide = R.Dbl(663);
  B.BoxDepthMinus = R.Dbl(735);
  B.OffsetFastSideBottom = R.Dbl(695);
  B.OffsetFastHole2 = R.Dbl(703);
}

// From 537 on this kind has a layout of its own: 538 starts a double here, where FillStandart
// reads single flags. The two sets of offsets must not be mixed.
void FillSys(TBoxParamsSys& B, const TRecordView& R)
{
  if (R.Byte(537) == 0)
    B.FacadeType = bsftFacade;
  else if (R.Byte(537) == 1)
    B.FacadeType = bsftFalsity;
  B.BackWidthMinus = R.Dbl(538);
  B.BackHeight = R.Dbl(546);
  B.BackTop = R.Bool(554);
  B.BottomWidthMinus = R.Dbl(556);
  B.MinusFalsityDSPBackDSP = R.Dbl(564);
  B.MinusFalsityDSPBackNotDSP = R.Dbl(572);
  B.MinusFalsityNotDSPBackDSP = R.Dbl(580);
  B.MinusFalsityNotDSPBackNotDSP = R.Dbl(588);
  B.FalsityWidthMinus = R.Dbl(596);
  B.FalsityHeight = R.Dbl(604);
  B.OffsetFastSideBottom = R.Dbl(613);
  B.OffsetFastHole2 = 0;
  // At most two holes are taken: a count of 5 still adds two, and a count below 1 leaves the list
  // as it is.
  const int32_t holes = R.Int(621);
  if (holes < 1)
    return;
  // The holes share x, d and h from the record and differ only in y. R is captured by reference,
  // which is fine as the lambda does not outlive this call.
  auto setHole = [&R](TBoxPanelHole& Hole, double Y) {
    THoleFastener* h = Hole.Hole();
    h->x = R.Dbl(657);
    h->y = Y;
    h->d = R.Dbl(625);
    h->h = R.Dbl(633);
  };
  setHole(B.HoleListBottom().AddNew(), R.Dbl(641));
  if (holes >= 2)
    setHole(B.HoleListBottom().AddNew(), R.Dbl(649));
}

void ReadHoles(TMvrFileReader& Reader, TBoxPanelHoleList* List)
{
  const int32_t count = Reader.ReadInteger();
  Reader.CheckCount(count, HoleSize);
  for (int i = 0; i < count; ++i) {
    double v[4];
    Reader.ReadDoubleArray(v);
    // Without a list the four doubles are still read, so that the stream stands at the next part
    // afterwards.
    if (!List)
      continue;
    THoleFastener* h = List->AddNew().Hole();
    h->x = v[0];
    h->y = v[1];
    h->d = v[2];
    h->h = v[3];
  }
}

// Off is the start of a group: a counted string of 256 bytes, a second one at +256 and the
// thickness at +512.
void SetMaterial(TBoxMaterialCustom& Mat, const TRecordView& R, size_t Off)
{
  Mat.MaterialName = MakeMaterialName(R.Str(Off), R.Str(Off + 256));
  Mat.Thickness = R.Dbl(Off + 512);
}

void SetNames(TBoxPanelsNamesCustom& Names, const TRecordView& R)
{
  // The names lie 81 bytes apart, a length byte and 80 characters: 14717 + 81 = 14798.
  Names.PanelFacade = R.Str(14717, 80);
  Names.PanelFront = R.Str(14798, 80);
  Names.PanelBottom = R.Str(14879, 80);
  Names.PanelBack = R.Str(14960, 80);
  Names.PanelLeft = R.Str(15041, 80);
  Names.PanelRight = R.Str(15122, 80);
}

void ConvertParamBox(const TRecordView& R, TBoxesSetupParams& P, const TBoxParamsCustom* Box)
{
  TBoxesSetupParamsFacade& facade = P.Facade();
  facade.SetupType = R.Bool(0) ? bfstAddOnFacade : bfstInsertFacade;
  facade.InsSide = R.Dbl(1);
  facade.InsBack = R.Dbl(9);
  facade.AddLeft = R.Dbl(17);
  facade.AddRight = R.Dbl(25);

  TBoxesSetupParamsHandles& handles = P.Handles();
  handles.HandleCount = R.Bool(362) ? bhcOne : bhcTwo;
  handles.SizesCenter = R.Bool(363);
  handles.PosX = R.Dbl(364);
  handles.PosY = R.Dbl(372);
  handles.VertSymmetry = R.Bool(380);

  TBoxesSetupParamsBox& box = P.Box();
  // This flag is stored in the opposite sense, like the texture orientation at 15206.
  box.SizeTop = !R.Bool(390);
  box.Height = R.Dbl(391);
  box.SizeTopValue = R.Dbl(399);
  P.CalcAccuracy = R.Dbl(407);
  facade.TopFacadeUnderCover = R.Bool(415);
  facade.AllFacadeEqualsHeight = R.Bool(416);
  box.MiddleFacade = R.Bool(425);
  TBoxesSetupParamsBoxOffsets& add = box.OffsetsAddOnFacade();
  double* z[] = {&add.Z1, &add.Z2, &add.Z3, &add.Z4, &add.Z5};
  for (int i = 0; i < 5; ++i)
    *z[i] = R.Dbl(426 + 8 * static_cast<size_t>(i));
  TBoxesSetupParamsBoxOffsets& ins = box.OffsetsInsertFacade();
  // The record has one set of offsets, so both ways of mounting the facade start with the same
  // values.
  ins.Z1 = add.Z1;
  ins.Z2 = add.Z2;
  ins.Z3 = add.Z3;
  ins.Z4 = add.Z4;
  ins.Z5 = add.Z5;
  // Signed: a stored byte of 255 becomes -1, not 255.
  P.BoxCount = R.ShortInt(466);

  constexpr int Facades = 12;
  TBoxesSetupParamsFacadeHeights& heights = facade.FacadeHeights();
  // The list is only ever grown: entries beyond the twelfth keep what the setup had. The same goes
  // for the facade materials below.
  if (heights.HeightsCount() < Facades)
    heights.SetHeightsCount(Facades);
  for (int i = 0; i < Facades; ++i)
    heights.Heights[static_cast<size_t>(i)] = R.Dbl(467 + 8 * static_cast<size_t>(i));

  TBoxesSetupParamsMaterials& mats = P.Materials();
  SetMaterial(mats.PanelSide(), R, 563);
  SetMaterial(mats.PanelBottom(), R, 1611);
  TBoxMaterialFacadeList& list = mats.PanelsFacade().MatList();
  if (list.ItemsCount() < Facades)
    list.SetItemsCount(Facades);
  for (int i = 0; i < Facades; ++i) {
    // Twelve groups of 524 bytes: facade 0 is at 2135, facade 1 at 2659, and 2135 + 12 * 524 =
    // 8423 is where the plastics begin.
    SetMaterial(list.Item(i), R, 2135 + 524 * static_cast<size_t>(i));
    SetMaterial(list.Item(i).Plastic(), R, 8423 + 524 * static_cast<size_t>(i));
  }
  mats.FacadesEqualsMaterials = R.Bool(14711);
  mats.FacadesEqualsPlastics = R.Bool(14712);
  mats.FacadeAddPlastic = R.Bool(14713);
  static constexpr TBoxPanelButtType Butts[] = {bpbtOnlyOpen, bpbtAll, bpbtNone};
  if (R.Byte(14714) < std::size(Butts))
    mats.PanelButtType = Butts[R.Byte(14714)];
  mats.FacadesEqualsButts = R.Bool(14716);
  // An exact class match, not a derived one. Without a drawer type the names go to the standard
  // set.
  const bool sys = Box && &Box->ClassInfo() == &TBoxParamsSys::StaticClassInfo();
  if (sys)
    SetNames(P.NamesSys(), R);
  else
    SetNames(P.NamesStand(), R);
  P.WriteBoxesToBlock = R.Bool(15203) ? btBlocks : btNone;
  P.CalcSystem32 = R.Bool(15204);
  mats.TextureHorizOrient = !R.Bool(15206);
}

} // namespace

void TBoxesImporter::ConvertOldBoxRecord(const uint8_t* Old, uint8_t* New)
{
  // Whatever the kind's branch does not copy has to read as 0, because New is later read as a full
  // version-70 record.
  std::memset(New, 0, BoxRecordSize70);
  // The destination offset comes first, then the source.
  auto copy = [Old, New](int To, int From, int Count) { std::memcpy(New + To, Old + From, static_cast<size_t>(Count)); };
  copy(0, 0, 513);
  copy(513, 513, 8);
  // The old layout has one offset where the new one has two, so the double at 513 fills both
  // OffsetTop and OffsetBottomFast.
  copy(521, 513, 8);
  copy(529, 529, 8);
  switch (Old[512]) {
  case 0:
    copy(537, 537, 665 - 537);
    break;
  case 1:
    copy(537, 537, 630 - 537);
    New[630] = 0;
    // The bottom gets its own layout in the new record. The old one has none, so the counts,
    // offset and spacing of the sides are repeated for it.
    copy(631, 558, 4);
    copy(635, 562, 4);
    copy(639, 542, 8);
    copy(647, 550, 8);
    // Copies 90 bytes, up to 744. The three doubles from 745 on stay 0: OffsetBottomPanel, Rez1
    // and Rez2.
    copy(655, 655, BoxRecordSize40 - 655);
    break;
  case 2:
    copy(537, 537, 646 - 537);
    break;
  default:
    break;
  }
}

std::unique_ptr<TParamFastener> TBoxesImporter::ReadLegacyFastener(TMvrFileReader& Reader) const
{
  TLegacyFastenerEntry entry;
  entry.Name = Reader.ReadShortString();
  entry.Code = Reader.ReadShortString();
  entry.Type = Reader.ReadInteger();
  const int32_t count = Reader.ReadInteger();
  // Values follow only for a count from 1 to 100. With any other count no doubles are read and the
  // entry gets a single 0.
  if (count >= 1 && count <= 100) {
    Reader.CheckCount(count, 8);
    entry.Values.resize(static_cast<size_t>(count));
    Reader.ReadDoubleArray(entry.Values);
  } else
    entry.Values.assign(1, 0.0);
  // Without a converter the result is null, but the entry has been read all the same and the
  // stream stands behind it.
  return FConverter ? FConverter(entry) : nullptr;
}

void TBoxesImporter::ReadTrailingParts(TMvrFileReader& Reader, TBoxParamsCustom& Box) const
{
  TBoxFasteners& fasts = Box.Fasts();
  fasts.SetSides(ReadLegacyFastener(Reader));
  fasts.SetBottom(ReadLegacyFastener(Reader));
  fasts.SetFacade(ReadLegacyFastener(Reader));
  fasts.SetAdditional(ReadLegacyFastener(Reader));

  // Only this kind has front and back hole lists; for the others ReadHoles gets null and just
  // moves past the holes.
  auto* sys = dynamic_cast<TBoxParamsSys*>(&Box);
  ReadHoles(Reader, sys ? &sys->HoleListFront() : nullptr);
  ReadHoles(Reader, sys ? &sys->HoleListBack() : nullptr);

  const int32_t rails = Reader.ReadInteger();
  Reader.CheckCount(rails, RailMinSize);
  TBoxWidthList& widths = Box.BoxWidthList();
  for (int i = 0; i < rails; ++i) {
    double v[11];
    Reader.ReadDoubleArray(v);
    // The texts go into locals because the order in which call arguments are evaluated is
    // unspecified: read inside the call, name and article could change places.
    const std::string matName = Reader.ReadShortString();
    const std::string matArticle = Reader.ReadShortString();
    const std::string pogonName = Reader.ReadShortString();
    const std::string pogonArticle = Reader.ReadShortString();
    const int32_t boxHoles = Reader.ReadInteger();
    Reader.CheckCount(boxHoles, 8);
    TBoxGuideRail& rail = widths.AddNew();
    rail.Width = v[0];
    // The ten niche sizes end at the first one that is not positive: 37, 128, 0, 64 gives two
    // sizes.
    for (int k = 1; k < 11 && v[k] > 0; ++k)
      rail.HolesNiche().Sizes.push_back(v[k]);
    rail.Material().MaterialName = MakeMaterialName(matName, matArticle);
    rail.Material().PogonMat().MaterialName = MakeMaterialName(pogonName, pogonArticle);
    for (int k = 0; k < boxHoles; ++k)
      rail.HolesBox().Sizes.push_back(Reader.ReadDouble());
  }
  if (widths.Count() > 0)
    widths.SetActiveIndex(0);
}

std::unique_ptr<TBoxParamsCustom> TBoxesImporter::ReadBox(TMvrFileReader& Reader, bool Version70) const
{
  std::vector<uint8_t> bytes(BoxRecordSize70);
  if (Version70)
    Reader.ReadBlock(bytes.data(), BoxRecordSize70);
  else {
    const std::vector<uint8_t> old = ReadBlock(Reader, BoxRecordSize40);
    ConvertOldBoxRecord(old.data(), bytes.data());
  }
  const TRecordView r(bytes.data(), bytes.size());
  std::unique_ptr<TBoxParamsCustom> box;
  // The kind byte at 512 decides first. Kind 1 covers two of today's classes, told apart by the
  // construction byte: 7 is a board drawer, anything else a standard one.
  if (r.Byte(512) == 0)
    box = std::make_unique<TBoxParamsSys>();
  else if (r.Byte(512) == 1 && r.Byte(537) == 7)
    box = std::make_unique<TBoxParamsBoard>();
  else if (r.Byte(512) == 1)
    box = std::make_unique<TBoxParamsStandart>();
  else
    return nullptr;
  // The legacy record lacks much of what a type has today: those values are the kind's
  // defaults rather than 0 (a drawer with sides 0 high).
  box->SetDefaults();
  box->Name = r.Str(0);
  box->PictureFile = ResolvePicture(r.Str(256));
  box->OffsetTop = r.Dbl(513);
  box->OffsetBottomFast = r.Dbl(521);
  box->KorpPlus = r.Dbl(529);
  if (auto* sys = dynamic_cast<TBoxParamsSys*>(box.get()))
    FillSys(*sys, r);
  else if (auto* board = dynamic_cast<TBoxParamsBoard*>(box.get()))
    FillBoard(*board, r);
  else
    FillStandart(static_cast<TBoxParamsStandart&>(*box), r);
  ReadTrailingParts(Reader, *box);
  return box;
}

bool TBoxesImporter::LoadLibraryFromFile(const std::string& FileName, TBoxesLibrary& ABoxLib)
{
  FLastError.clear();
  return ReadFileNamed(FileName, [&] {
    TMvrFileReader reader(FileName);
    // Tested before the header is read, so that an empty file gets its own message rather than a
    // read error.
    if (reader.Stream()->GetSize() == 0) {
      FLastError = TranslateFmt("Библиотека ящиков %s пуста", FileName);
      return false;
    }
    const std::string header = reader.ReadString(12);
    if (header != LegacyBoxesHeader70 && header != LegacyBoxesHeader40) {
      TDialogs::MsgBox(TranslateText("Данная версия файла не поддерживается"));
      return false;
    }
    const bool version70 = header == LegacyBoxesHeader70;
    const int32_t count = reader.ReadInteger();
    if (count <= 0) {
      FLastError = TranslateFmt("В библиотеке ящиков %s нет типов ящиков", FileName);
      return false;
    }
    // Refuses a count the file cannot hold: 10 records of version 70 need at least 7690 bytes. The
    // parts behind each record are not counted in.
    reader.CheckCount(count, version70 ? BoxRecordSize70 : BoxRecordSize40);
    for (int i = 0; i < count; ++i)
      if (std::unique_ptr<TBoxParamsCustom> box = ReadBox(reader, version70))
        ABoxLib.Add(std::move(box));
    // Also true when no record gave a drawer type, as those without a known kind are skipped.
    return true;
  });
}

bool TBoxesImporter::LoadParamsFromFile(const std::string& FileName, TBoxesSetupParams& AParams,
                                        std::unique_ptr<TBoxParamsCustom>& ABox)
{
  FLastError.clear();
  return ReadFileNamed(FileName, [&] {
    TMvrFileReader reader(FileName);
    const std::vector<uint8_t> head = ReadBlock(reader, 264);
    const TRecordView h(head.data(), head.size());
    const std::string magic = h.Str(0);
    // A text at 0 and an integer at 260, which has to be 0, identify the file.
    if ((magic != BoxSetupHeader70 && magic != BoxSetupHeader80) || h.Int(260) != 0) {
      FLastError = TranslateFmt("Файл %s не является файлом установки ящиков", FileName);
      return false;
    }
    reader.ReadShortString();
    const std::vector<uint8_t> paramBox = ReadBlock(reader, ParamBoxSize);
    if (magic == BoxSetupHeader80)
      ReadBlock(reader, BoxCutOutSize);
    std::unique_ptr<TParamFastener> handle = ReadLegacyFastener(reader);
    // The first of the eight fasteners is the handle's; these seven are read only to move on.
    for (int i = 0; i < 7; ++i)
      ReadLegacyFastener(reader);
    ReadBlock(reader, 6 * EdgeRecordSize);
    const std::string header = reader.ReadString(12);
    std::unique_ptr<TBoxParamsCustom> box;
    // Another header is no error: the setup is still taken over and ABox keeps the drawer type it
    // had.
    if (header == LegacyBoxesHeader70 || header == LegacyBoxesHeader40)
      box = ReadBox(reader, header == LegacyBoxesHeader70);
    // Everything is read: only now does the setup change.
    if (box)
      ABox = std::move(box);
    AParams.Handles().SetFastener(std::move(handle));
    // Has to follow the move into ABox, since the drawer's class decides which set of panel names
    // is filled.
    ConvertParamBox(TRecordView(paramBox.data(), paramBox.size()), AParams, ABox.get());
    return true;
  });
}
