/*
 * Reads and writes sheets and fragments as sequences of records, each a type word and a count
 * followed by a body. The reading entries bring the input into memory, take any header and pass
 * the rest to a TReader. Its ReadList loops over the records, Record picks the method for a type,
 * and structures with inner records return to ReadList one level deeper. View and layer records
 * redirect the elements that follow, so the order of the records carries meaning. Damage is thrown
 * as EDraftFileError, which the stream entries returning bool turn into false and a pending
 * message.
 */
#include "draft2d/files/RWFiles.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/DerivedShapes.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/FurnitureRecords.h"
#include "draft2d/files/RawRecords.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/Estimate.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "persistence/ReplaceFile.h"
#include "services/Localization.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Record types of the files (the element codes differ for some of them).
enum : uint16_t {
  // Has no body. ReadList also assumes this type when too few bytes for a header are left.
  RecEmpty = 0,
  RecLine = 1,
  RecCircle = 2,
  RecArc = 3,
  RecTextOldest = 5,
  RecHatch = 6,
  RecSign = 7,
  RecStamp = 8,
  RecDimensionOld = 9,
  RecLayerOld = 10,
  RecViewOldest = 11,
  RecFramedText = 12,
  RecSpline = 13,
  RecBlockOld = 15,
  RecCellsOld = 16,
  RecRasterOld = 17,
  RecCells = 18,
  RecTextBlock = 19,
  RecPanel = 20,
  RecProductData = 21,
  RecFurnitureItem = 22,
  RecEstimate = 23,
  RecRaster = 24,
  RecText = 25,
  RecDimension = 29,
  RecAssembly = 30,
  RecLight = 31,
  RecLayer = 110,
  RecViewOld = 111,
  RecBlock = 115,
  RecEndProductData = 200,
  RecView = 1111,
};

// From this version on the count in a record header is a four-byte integer, which makes the header
// 6 bytes long; before it the count is a word and the header has 4 bytes.
constexpr int FirstVersionIntegerCounts = 81;
// Bytes of one product parameter in the older layout; they are stepped over, not interpreted.
constexpr int ParamMOSize = 264;
// Four doubles and three integers: 4 * 8 + 3 * 4 = 44.
constexpr int ProductDataSize = 44;

[[noreturn]] void StructureError(const std::string& What)
{
  throw EDraftFileError("Damaged drawing file: " + What);
}

// One byte for each of the seven stamp fields that Annotation takes from it.
constexpr int StampFixedSize = 7;
// This part of an assembly is kept as bytes when no furniture reader is installed.
constexpr int AssemblyFixedSize = 600;

// The reading of one file or bare list: the document being read and the current view
// of the reading belong to it alone.
class TReader final : public IFurnitureRecordInput {
public:
  // The stream's size is taken once, here, and Left() relies on it: the stream must not change its
  // length during the reading.
  TReader(TEditorContext& Ctx, TMvrStreamWrapper& S, int Version, bool NotDrawVspom, bool daiLDW, TOblOkn* Doc)
      : FCtx(Ctx), FS(S), FSize(S.Stream()->GetSize()), FVersion(Version), FNotDrawVspom(NotDrawVspom), FDaiLDW(daiLDW),
        FDoc(Doc)
  {
  }

  // Reads Limit records, or up to the end of the data when Limit is 0. Empty, layer and view
  // records count towards Limit like any other.
  void ReadList(TOblBufer* Target, int64_t Limit, int Depth);

  // What the furniture's record readers see.
  TMvrStreamWrapper& Stream() override { return FS; }
  int Version() const override { return FVersion; }
  bool OldPanelLayout() const override { return FOldPanels; }
  bool SheetRead() const override { return FDaiLDW; }
  void ReadRecords(TOblBufer& Into, int32_t Count) override
  {
    // A count of 0 is an empty list here, not "to the end".
    if (Count != 0)
      ReadInner(Into, Count, FDepth);
  }
  int64_t Left() const override { return FSize - FS.Stream()->GetPosition(); }
  [[noreturn]] void StructureError(const std::string& What) const override { ::StructureError(What); }

private:
  int HeaderSize() const { return FVersion >= FirstVersionIntegerCounts ? 6 : 4; }
  std::vector<uint8_t> Bytes(int64_t N)
  {
    // The length is checked before the allocation, so that a damaged size is met before memory is
    // asked for.
    NeedBytes(N, 1, "byte");
    std::vector<uint8_t> b(static_cast<size_t>(N));
    if (N > 0)
      FS.ReadBlock(b.data(), N);
    return b;
  }
  void Skip(int64_t N)
  {
    // A seek past the end would go unnoticed until a later read, so the shortage is raised here.
    if (N > Left())
      RaiseStreamReadError();
    FS.Seek(FS.Stream()->GetPosition() + N);
  }
  // Layer 1 of view 0 of the document being read, or null.
  TOblBufer* SheetLayer() const
  {
    // Layer 1 is wanted, so view 0 must have at least two layers.
    if (!FDoc || FDoc->Count() < 1 || FDoc->Items(0)->Count() < 2)
      return nullptr;
    return FDoc->Items(0)->Items(1);
  }
  // False means an unknown type, of which nothing but the header has been read. Target is a
  // reference because a layer record changes where the rest of the list goes.
  bool Record(uint16_t Type, int32_t Count, TOblBufer*& Target, int Depth);
  void ReadInner(TOblBufer& Inner, int32_t Count, int Depth)
  {
    // Each inner record needs at least its header, so 100 records in a file with 6-byte headers
    // need 600 bytes. A count that cannot fit is found before any record is read.
    NeedBytes(Count, HeaderSize(), "inner record");
    ReadList(&Inner, Count, Depth + 1);
  }
  void Line(TOblBufer& Target);
  void Circle(TOblBufer& Target);
  void Arc(TOblBufer& Target);
  void Text(TOblBufer& Target, bool Oldest);
  void RawStructure(uint16_t Type, int32_t Count, TOblBufer& Target, int Depth);
  void Annotation(uint16_t Type, int32_t Count, TOblBufer& Target, int Depth);
  void Light(TOblBufer& Target);
  void Block(uint16_t Type, int32_t Count, TOblBufer& Target, int Depth);
  void Raster(uint16_t Type, TOblBufer& Target);
  void Layer(uint16_t Type, TOblBufer*& Target);
  void View(uint16_t Type);
  void CellsOld();
  void Cells(int32_t Count);
  void ProductData();
  void FurnitureItem();
  void Estimate();
  void StampSettings(const std::vector<uint8_t>& Fixed);

  TEditorContext& FCtx;
  TMvrStreamWrapper& FS;
  int64_t FSize;
  int FVersion;
  bool FNotDrawVspom;
  bool FDaiLDW;
  TOblOkn* FDoc;
  // Null until a view record has matched a view of the document; until then ordinary layer records
  // are read but change nothing.
  TOblWid* FView = nullptr;
  // Also the index in the document of the view that the next view record describes.
  int FViewsRead = 0;
  // The document is made with the standard cells of stamp 1: the stored cells replace
  // them, they are never added to them.
  bool FStoredCellsRead = false;
  void StartStoredCells();
  // Takes the elements of layers 254 and 255 and is dropped with the reader.
  TOblBufer FScratch{ScratchLayerNumber};
  // The panel layout of the list being read, and its nesting depth.
  bool FOldPanels = false;
  int FDepth = 0;
};

// Target is passed by value: a layer record inside this list redirects only this list, and the
// enclosing list goes on with its own target.
void TReader::ReadList(TOblBufer* Target, int64_t Limit, int Depth)
{
  if (Depth > MaxRecordNesting)
    StructureError("structures nested deeper than " + std::to_string(MaxRecordNesting));
  // Every list starts with the current panel layout.
  struct TListState {
    // Restores both fields on every way out, exceptions included, so that the outer list continues
    // with its own layout and depth after an inner one.
    TReader& R;
    bool Old;
    int Depth;
    ~TListState()
    {
      R.FOldPanels = Old;
      R.FDepth = Depth;
    }
  } state{*this, FOldPanels, FDepth};
  FOldPanels = false;
  FDepth = Depth;
  while (Left() > 0) {
    uint16_t type = RecEmpty;
    int32_t count = 0;
    // A remainder too short for a header is stepped over; the empty type then ends the loop
    // through Left().
    if (Left() < HeaderSize()) {
      FS.Seek(FSize);
    } else {
      type = FS.ReadWord();
      count = FVersion >= FirstVersionIntegerCounts ? FS.ReadInteger() : int32_t(FS.ReadWord());
    }
    if (!Record(type, count, Target, Depth))
      break; // an unknown type ends its list
    // With a limit of 3 the third record brings it to 0 and ends the list. A limit of 0 never
    // enters the decrement.
    if (Limit > 0 && --Limit == 0)
      break;
  }
}

bool TReader::Record(uint16_t Type, int32_t Count, TOblBufer*& Target, int Depth)
{
  switch (Type) {
  case RecEmpty:
  case RecEndProductData:
    return true;
  case RecLine:
    Line(*Target);
    return true;
  case RecCircle:
    Circle(*Target);
    return true;
  case RecArc:
    Arc(*Target);
    return true;
  case RecTextOldest:
  case RecText:
    Text(*Target, Type == RecTextOldest);
    return true;
  case RecHatch:
  case RecSign:
  case RecStamp:
  case RecDimensionOld:
  case RecDimension:
  case RecFramedText:
  case RecSpline:
  case RecTextBlock:
    Annotation(Type, Count, *Target, Depth);
    return true;
  case RecAssembly:
    // An installed reader takes precedence. Without one the assembly is kept as raw bytes with its
    // inner records read as elements.
    if (const auto& read = FurnitureReaders().Assembly)
      read(*this, Count, *Target);
    else
      RawStructure(Type, Count, *Target, Depth);
    return true;
  case RecBlockOld:
  case RecBlock:
    Block(Type, Count, *Target, Depth);
    return true;
  case RecRasterOld:
  case RecRaster:
    Raster(Type, *Target);
    return true;
  case RecLayerOld:
  case RecLayer:
    Layer(Type, Target);
    return true;
  case RecViewOldest:
  case RecViewOld:
  case RecView:
    View(Type);
    return true;
  case RecCellsOld:
    CellsOld();
    return true;
  case RecCells:
    Cells(Count);
    return true;
  case RecPanel:
    // A panel block states no size of its own: without its reader the rest of the
    // file cannot be found.
    if (const auto& read = FurnitureReaders().Panel) {
      read(*this, Count, *Target);
      return true;
    }
    StructureError("a panel block cannot be read here");
  case RecProductData:
    ProductData();
    return true;
  case RecFurnitureItem:
    // Without a reader the item's fields are only stepped over and nothing is added to the list.
    if (const auto& read = FurnitureReaders().Item)
      read(*this, Count, *Target);
    else
      FurnitureItem();
    return true;
  case RecEstimate:
    Estimate();
    return true;
  case RecLight:
    Light(*Target);
    return true;
  default:
    return false;
  }
}

void TReader::Line(TOblBufer& Target)
{
  TLinSpec s;
  s.LineType = FS.ReadWord();
  s.StartStyle = FS.ReadWord();
  s.EndStyle = FS.ReadWord();
  s.Thickness = FS.ReadDouble();
  LoadFrom(FS, s.Color);
  LoadFrom(FS, s.Seg);
  // The body has been read completely by now, so a dropped line leaves the stream at the next
  // record. Both differences must be under 0.001: a horizontal line of length 5 stays, though its
  // y values are equal.
  if (std::fabs(s.Seg.pl1.xp - s.Seg.pl2.xp) < 0.001 && std::fabs(s.Seg.pl1.yp - s.Seg.pl2.yp) < 0.001)
    return;
  if (FNotDrawVspom && s.LineType == 0)
    return;
  // An element coloured by its layer gets the colour the list has at this moment, so the layer
  // record must have come first.
  if (s.Color.PoSloy)
    s.Color.Color = Target.Color;
  // Type 0 with a thickness of 0 or more is marked by a thickness of -1 after it is added; a
  // negative thickness from the file stays as it was.
  const bool auxiliary = s.LineType == 0 && s.Thickness >= 0;
  // The new element is looked up as the last one, which holds only when the add succeeded; hence
  // the test of AddLin first.
  if (AddLin(Target, s) && auxiliary)
    Target.Items(Target.Count() - 1)->tolst = -1;
}

void TReader::Circle(TOblBufer& Target)
{
  TOkrSpec s;
  s.LineType = FS.ReadWord();
  s.Thickness = FS.ReadDouble();
  LoadFrom(FS, s.Color);
  LoadFrom(FS, s.Circle);
  // As in Line, the filter comes after the last field is read. Circles have no test for a
  // degenerate size.
  if (FNotDrawVspom && s.LineType == 0)
    return;
  if (s.Color.PoSloy)
    s.Color.Color = Target.Color;
  const bool auxiliary = s.LineType == 0 && s.Thickness >= 0;
  if (AddOkr(Target, s) && auxiliary)
    Target.Items(Target.Count() - 1)->tolst = -1;
}

void TReader::Arc(TOblBufer& Target)
{
  TDugSpec s;
  s.LineType = FS.ReadWord();
  s.StartStyle = FS.ReadWord();
  s.EndStyle = FS.ReadWord();
  s.Thickness = FS.ReadDouble();
  LoadFrom(FS, s.Color);
  // ORN stands in the file before the remaining arc data, so the two reads cannot change places.
  s.Arc.ORN = FS.ReadBoolean();
  LoadFrom(FS, s.Arc);
  if (FNotDrawVspom && s.LineType == 0)
    return;
  if (s.Color.PoSloy)
    s.Color.Color = Target.Color;
  const bool auxiliary = s.LineType == 0 && s.Thickness >= 0;
  if (AddDug(Target, s) && auxiliary)
    Target.Items(Target.Count() - 1)->tolst = -1;
}

// Both text types share this path; Oldest and the file version select the layout that LoadFrom
// expects.
void TReader::Text(TOblBufer& Target, bool Oldest)
{
  TPColor c;
  LoadFrom(FS, c);
  StrTxtNew t;
  LoadFrom(FS, t, Oldest, FVersion);
  if (c.PoSloy)
    c.Color = Target.Color;
  AddText(Target, TTextSpec{.Color = c,
                            .FontName = t.FontName,
                            .Text = t.txt,
                            .Start = t.tp,
                            .zerk = t.zerk,
                            .gde_tp = t.gde_tp,
                            .WidthFactor = t.sug,
                            .Height = t.hsim,
                            .Angle = t.nakstr,
                            .Italic = t.Italic});
}

void TReader::RawStructure(uint16_t Type, int32_t Count, TOblBufer& Target, int Depth)
{
  std::vector<uint8_t> fixed = Bytes(AssemblyFixedSize);
  if (Count < 0)
    StructureError("negative inner count " + std::to_string(Count));
  TRawStructure* made = nullptr;
  // With a count of 0 no element is made, but the fixed part has been read and the parameters
  // below still are, so the stream ends up at the next record.
  if (Count != 0) {
    auto e = std::make_unique<TRawStructure>(Type, TPColor{Target.Color, true}, std::move(fixed));
    made = static_cast<TRawStructure*>(Target.Add(std::move(e)));
    ReadInner(*made->Structur, Count, Depth);
  }
  // The parameter list follows the inner records and exists only from this version on.
  if (FVersion >= FirstVersionExtraParams) {
    const int32_t n = FS.ReadInteger();
    // Both bounds are tested before n is multiplied into a byte length.
    if (n < 0 || n > MaxExtraParamCount)
      StructureError("assembly parameter count " + std::to_string(n));
    // The tail is the count in four bytes and then the items as they stand in the file: 2
    // parameters give 4 + 2 * ExtraParamBytes bytes.
    std::vector<uint8_t> tail(4);
    std::memcpy(tail.data(), &n, 4); // the platform is little-endian, as the file
    const std::vector<uint8_t> items = Bytes(int64_t(n) * ExtraParamBytes);
    tail.insert(tail.end(), items.begin(), items.end());
    if (made)
      made->Tail = std::move(tail);
  }
}

void TReader::Annotation(uint16_t Type, int32_t Count, TOblBufer& Target, int Depth)
{
  if (Count < 0)
    StructureError("negative inner count " + std::to_string(Count));
  // The fixed part is read whole first, so that a record with no inner records
  // leaves the stream where the next record starts.
  std::unique_ptr<TStructurs> made;
  // Elements normally go into the list being read. Stamps and framed texts go to layer 1 of view 0
  // instead when the document has it, and take that layer's colour.
  TOblBufer* home = &Target;
  const TPColor layer{Target.Color, true};
  switch (Type) {
  case RecHatch: {
    const uint16_t tips = FS.ReadWord();
    const double steps = FS.ReadDouble();
    TPColor c;
    LoadFrom(FS, c);
    const int16_t naks = FS.ReadSmallInt();
    if (c.PoSloy)
      c.Color = Target.Color;
    made = std::make_unique<TStrih>(c, tips, naks, steps);
    break;
  }
  case RecSign: {
    const uint16_t n = FS.ReadWord();
    Pnt tp;
    LoadFrom(FS, tp);
    made = std::make_unique<TSpecznak>(layer, n, tp);
    break;
  }
  case RecStamp: {
    const std::vector<uint8_t> fixed = Bytes(StampFixedSize);
    // A stamp without inner records is dropped below, so it must not change the document's stamp
    // settings either.
    if (Count != 0)
      StampSettings(fixed);
    if (TOblBufer* l = SheetLayer())
      home = l;
    auto st = std::make_unique<TStamp>(TPColor{home->Color, true});
    st->tip_stampa = fixed[0];
    st->nomf = fixed[1];
    st->nstamp = fixed[2];
    st->forma = fixed[3];
    st->kratf = fixed[4];
    st->orienf = fixed[5];
    st->wsp_graf = fixed[6] != 0;
    // The sheet size as the cell list gives it; the block keeps the bytes of the file.
    StampSheetSize(TStampFormat{uint8_t(st->nomf == 5 ? 0 : st->nomf), st->kratf, st->orienf, st->wsp_graf},
                   st->Width, st->Height);
    made = std::move(st);
    break;
  }
  case RecDimensionOld:
  case RecDimension: {
    // The two dimension records differ only in the width of their three text fields.
    const int width = Type == RecDimension ? 255 : 80;
    auto r = std::make_unique<TRazmer>(layer);
    r->gde_nadp = FS.ReadByte();
    const double strmm = FS.ReadDouble();
    // A height of zero or less in the file is replaced by the current dimension setting.
    r->strmm = strmm > 0 ? strmm : FCtx.ParRaz80.strrazmm;
    r->tiprazm = FS.ReadByte();
    r->podtip = FS.ReadByte();
    r->paral = FS.ReadBoolean();
    r->atrrazm = FS.ReadByte();
    r->pdop = FS.ReadBoolean();
    r->nzw = FS.ReadShortInt();
    r->KakWrKw = static_cast<uint8_t>(FS.ReadSmallInt());
    r->Kw = FS.ReadString(4);
    r->Zna = FS.ReadDouble();
    r->vd = FS.ReadDouble();
    r->nd = FS.ReadDouble();
    r->txtdo = FS.ReadString(width);
    r->txtpo = FS.ReadString(width);
    r->txtpod = FS.ReadString(width);
    made = std::move(r);
    break;
  }
  case RecFramedText:
    if (TOblBufer* l = SheetLayer())
      home = l;
    made = std::make_unique<TTextrb>(TPColor{home->Color, true});
    break;
  case RecSpline: {
    const uint16_t tipl = FS.ReadWord();
    const double tolst = FS.ReadDouble();
    TPColor c;
    LoadFrom(FS, c);
    const uint16_t kind = FS.ReadWord();
    const uint16_t count = FS.ReadWord();
    Mas_PointSplain xs{}, ys{};
    // The arrays are stored at full length whatever the point count says, so both are read whole
    // to reach the end of the fixed part.
    FS.ReadDoubleArray(xs);
    FS.ReadDoubleArray(ys);
    if (c.PoSloy)
      c.Color = Target.Color;
    auto sp = std::make_unique<TSplain>(c, tipl, kind);
    // The count is the file's: one beyond the arrays is taken as the creator takes it.
    sp->countspl = count > MaxSplinePoints ? MaxSplinePoints : count;
    sp->masx = xs;
    sp->masy = ys;
    sp->tolst = tolst;
    made = std::move(sp);
    break;
  }
  case RecTextBlock: {
    Pnt tp, tk;
    LoadFrom(FS, tp);
    LoadFrom(FS, tk);
    const double step = FS.ReadDouble();
    made = std::make_unique<TBlokTxt>(layer, tp, tk, step);
    break;
  }
  default:
    StructureError("record type " + std::to_string(Type) + " is no annotation");
  }
  // An annotation without inner records is discarded with its unique_ptr; only its fixed part was
  // consumed.
  if (Count == 0)
    return;
  // The element joins the list before its inner records are read, since ownership moves here; e is
  // used for the rest.
  TStructurs* e = static_cast<TStructurs*>(home->Add(std::move(made)));
  ReadInner(*e->Structur, Count, Depth);
  const TOblBufer& inner = *e->Structur;
  // The count promised inner records, but they may all have been filtered out, for instance as
  // auxiliary lines. A dimension left with nothing to show is removed again.
  if (e->nom == ElemDimension && inner.Count() == 0) {
    home->Extract(home->IndexOf(e));
  } else if (Type == RecTextBlock && inner.Count() > 0) {
    // The block takes its colour from its last inner element, so this has to wait until the inner
    // list is complete.
    e->ColorEl = inner.Items(inner.Count() - 1)->ColorEl;
    e->Structur->Color = e->ColorEl.Color;
  }
}

void TReader::StampSettings(const std::vector<uint8_t>& Fixed)
{
  if (!FDoc)
    return;
  const uint8_t nomf = Fixed[1], nstamp = Fixed[2], kratf = Fixed[4], orienf = Fixed[5];
  // A form of 0 counts as 1. Forms from 2 up select the text-document caption, and sheet number 1
  // selects "первый лист" while any other number selects "второй лист".
  const uint8_t forma = Fixed[3] == 0 ? 1 : Fixed[3];
  std::string kind = forma >= 2 ? "Машиностроительный для текстовых документов " : "Машиностроительный для чертежей и схем ";
  kind += nstamp == 1 ? "первый лист" : "второй лист";
  TListStamp& cells = *FDoc->ListStampOkn;
  cells.SetNom(TranslateText(kind));
  cells.Nomf = nomf == 5 ? 0 : nomf;
  cells.Kratf = kratf;
  cells.Orienf = orienf;
  cells.wsp_graf = Fixed[6] != 0;
  cells.es_zona = false;
  // Empties the cell list for the cell records that follow. The writer puts them after the layers
  // of view 0, so they come later than the stamp.
  cells.Clear();
}

void TReader::Block(uint16_t Type, int32_t Count, TOblBufer& Target, int Depth)
{
  const std::string caption = Type == RecBlock ? FS.ReadShortString() : FS.ReadAlfOld();
  if (Count < 0)
    StructureError("negative inner count " + std::to_string(Count));
  // The caption is read before this test, so an empty block is dropped with the stream at the next
  // record.
  if (Count == 0)
    return;
  auto b = std::make_unique<TBlock>(TPColor{Target.Color, true}, caption, false);
  TBlock* made = static_cast<TBlock*>(Target.Add(std::move(b)));
  ReadInner(*made->Structur, Count, Depth);
}

void TReader::Raster(uint16_t Type, TOblBufer& Target)
{
  Pnt tp;
  LoadFrom(FS, tp);
  const int32_t size = FS.ReadInteger();
  double kx = 1, ky = 1;
  // The older record has no factors; its raster keeps 1 in both directions.
  if (Type == RecRaster) {
    kx = FS.ReadDouble();
    ky = FS.ReadDouble();
  }
  // A size of 0 or less means that no picture bytes follow, so there is nothing to skip.
  if (size < 1)
    return;
  // Checked against the remaining data before the bytes are allocated.
  if (size > Left())
    StructureError("raster picture of " + std::to_string(size) + " bytes exceeds the data");
  TNotDrawGuard quiet;
  AddRastr(Target, tp, TRasterPicture::FromBmp(Bytes(size)), kx, ky);
}

void TReader::Light(TOblBufer& Target)
{
  auto l = std::make_unique<TMvrLight>(TPColor{Target.Color, true});
  l->LightStyle = FS.ReadByte();
  l->Name = FS.ReadShortString();
  l->PosX = FS.ReadDouble();
  l->PosY = FS.ReadDouble();
  l->PosZ = FS.ReadDouble();
  // Six doubles, 48 bytes, that are not kept but must be passed to reach the direction.
  Skip(6 * 8);
  l->DirX = FS.ReadDouble();
  l->DirY = FS.ReadDouble();
  l->DirZ = FS.ReadDouble();
  // 4 * 4 + 6 * 8 = 64 bytes close the record; without this skip they would be read as the next
  // header.
  Skip(4 * 4 + 6 * 8);
  Target.Add(std::move(l));
}

void TReader::Layer(uint16_t Type, TOblBufer*& Target)
{
  const uint16_t nomer = FS.ReadWord();
  const uint16_t sost = FS.ReadWord();
  const TColor color = FS.ReadColor();
  const std::string komment = Type == RecLayer ? FS.ReadShortString() : FS.ReadKommentF();
  // These two numbers send the elements that follow to the scratch list, which the document never
  // receives. This works without a view, so it is tested before FView.
  if (nomer == 254 || nomer == 255) {
    Target = &FScratch;
    return;
  }
  if (!FView)
    return;
  TOblBufer* layer = nullptr;
  int index = nomer;
  // A number beyond the existing layers appends one at the end, whatever the gap: with 3 layers,
  // number 7 becomes index 3. An existing number reuses its layer, so its state, colour and name
  // are overwritten.
  if (FView->Count() < nomer + 1) {
    if (FView->Count() >= MaxViewLayers)
      StructureError("more than " + std::to_string(MaxViewLayers) + " layers in a view");
    index = FView->Count();
    layer = FView->AddS(nomer, komment, true);
  } else {
    layer = FView->Items(nomer);
  }
  layer->SostS = static_cast<uint8_t>(sost);
  // Layer 0 takes the first line colour of the current settings; the colour in the file counts for
  // the other layers only.
  layer->Color = index == 0 ? FCtx.Drafting.LineColors[0].Color : color;
  const bool blank = komment.find_first_not_of(" \t\r\n") == std::string::npos;
  // A name of nothing but white space is replaced by the word for layer and the real index, as in
  // "Слой3".
  layer->ImjS = blank ? TranslateText("Слой") + std::to_string(index) : komment;
  Target = layer;
}

void TReader::View(uint16_t Type)
{
  FS.ReadWord(); // nomer: the order of the records counts
  const uint8_t sostw = FS.ReadByte();
  const double ms = FS.ReadDouble();
  const double xsk = FS.ReadDouble();
  const double ysk = FS.ReadDouble();
  // These 269 bytes match the double, the colour and the zero block that WriteOblToStream puts in
  // the same place.
  Skip(8 + 4 + 257); // angle, colour and layer states: not used
  const std::string komment = Type == RecViewOldest ? FS.ReadKommentF() : FS.ReadShortString();
  // Every drawing of the view is divided and multiplied by its scale.
  if (!std::isfinite(ms) || ms <= 0 || !std::isfinite(xsk) || !std::isfinite(ysk))
    StructureError("a view without a usable scale or origin");
  if (!FDoc)
    return;
  // Records 0 and 1 use the views at those indexes; from the third record on, a view is added
  // first.
  if (FViewsRead > 1)
    FDoc->AddWid(ms);
  if (FViewsRead < FDoc->Count()) {
    FView = FDoc->Items(FViewsRead);
    FView->SetParamWid(ms, xsk, ysk, komment, sostw);
    // State 1 makes this the current view. View 0 is excluded, even if the file marks it.
    if (sostw == 1 && FViewsRead > 0)
      FDoc->Vtekwid = static_cast<uint16_t>(FViewsRead);
  }
  ++FViewsRead;
}

// Only the first cell record of a reading clears the list; cells from later records are appended
// to those already stored.
void TReader::StartStoredCells()
{
  if (FDoc && !FStoredCellsRead)
    FDoc->ListStampOkn->Clear();
  FStoredCellsRead = true;
}

void TReader::CellsOld()
{
  const uint16_t k = FS.ReadWord();
  // Eleven places, so that the ten stored numbers can be indexed from 1 and k + 1 stays in range
  // for k up to 9.
  std::array<int32_t, 11> n{};
  for (int i = 1; i <= 10; ++i)
    n[size_t(i)] = FS.ReadInteger();
  if (k < 1 || k > 9)
    StructureError("old cell range " + std::to_string(k));
  // Entry k is the start of the range and entry k + 1 its end: for k = 2 with 40 and 100 there are
  // 60 cells. The subtraction is done in 64 bits so that extreme values cannot overflow.
  const int64_t count = int64_t(n[k + 1]) - n[k];
  if (count <= 0)
    return;
  NeedBytes(count, TMasStamp::RecordSize, "cell");
  StartStoredCells();
  for (int64_t i = 0; i < count; ++i) {
    auto c = std::make_unique<TMasStamp>();
    // Read even without a document, since the cells have to be consumed either way.
    c->LoadFrom(FS);
    if (FDoc)
      FDoc->ListStampOkn->Cells.push_back(std::move(c));
  }
}

void TReader::Cells(int32_t Count)
{
  const std::string imj = FS.ReadShortString();
  // Count is one less than the number of cells, as the writer stores it: 0 means one cell. The
  // 64-bit sum keeps the largest count from overflowing.
  NeedBytes(int64_t(Count) + 1, TMasStamp::RecordSize, "cell");
  if (FDoc)
    FDoc->ListStampOkn->SetNom(imj);
  StartStoredCells();
  for (int64_t i = 0; i <= Count; ++i) {
    auto c = std::make_unique<TMasStamp>();
    c->LoadFrom(FS);
    if (FDoc)
      FDoc->ListStampOkn->Cells.push_back(std::move(c));
  }
}

void TReader::ProductData()
{
  if (!FDaiLDW || !FDoc) {
    // Outside a sheet the record is passed over by the fixed size of the current layout.
    Skip(ProductDataSize);
    return;
  }
  FDoc->GabX = FS.ReadDouble();
  FDoc->GabY = FS.ReadDouble();
  FDoc->GabZ = FS.ReadDouble();
  FDoc->GabS = FS.ReadDouble();
  FS.ReadInteger();
  FS.ReadInteger();
  // The two layouts are alike up to here. The position is remembered because the next integer must
  // be read a second time once the layout is known.
  const int64_t noted = FS.Stream()->GetPosition();
  FDoc->NomPa = FS.ReadInteger();
  // The older layout carries a parameter list here; the next record header tells.
  if (Left() < HeaderSize())
    return;
  const uint16_t next = FS.ReadWord();
  FS.Seek(noted);
  // In the current layout the word after the integer is the type of the next record, a panel or
  // the end mark. Anything else is taken as the start of the older parameter list.
  if (next == RecPanel || next == RecEndProductData) {
    FDoc->NomPa = FS.ReadInteger();
    return;
  }
  // Holds for the rest of this list; ReadList puts back the former value when the list ends.
  FOldPanels = true;
  // The same integer is now the number of parameters: 3 means 3 * 264 = 792 bytes to skip.
  const int32_t n = FS.ReadInteger();
  NeedBytes(n, ParamMOSize, "product parameter");
  Skip(int64_t(n) * ParamMOSize);
  FDoc->NomPa = n;
}

void TReader::FurnitureItem()
{
  FS.ReadWord();
  FS.ReadShortString();
  FS.ReadShortString();
  // The quantity takes 8 bytes from this version on and 4 before it.
  Skip(FVersion >= FirstVersionDoubleQuantity ? 8 : 4);
  const int32_t n = FS.ReadInteger();
  NeedBytes(n, 8, "furniture parameter");
  Skip(int64_t(n) * 8);
}

void TReader::Estimate()
{
  // The document's estimate is read into; a new one joins the sheet layer and leaves
  // it again when it holds nothing.
  TOblBufer* layer = SheetLayer();
  TSmeta* target = nullptr;
  if (layer)
    for (int i = 0; i < layer->Count() && !target; ++i)
      if (layer->Items(i)->nom == ElemEstimate)
        target = dynamic_cast<TSmeta*>(layer->Items(i));
  // Used when there is no sheet layer, so that the estimate's bytes are still consumed and its
  // names can reach the document.
  TSmeta scratch;
  if (!target && layer)
    target = static_cast<TSmeta*>(layer->Add(std::make_unique<TSmeta>()));
  TSmeta& sm = target ? *target : scratch;
  try {
    // Failures in the file structure pass on unchanged. Other drafting errors are turned into one,
    // because the reading entries catch that type; an estimate left empty is taken out of the
    // layer first.
    ReadSmeta(FS, sm);
  } catch (const EDraftFileError&) {
    throw;
  } catch (const EDraft2DError& e) {
    if (target && !target->DaiSm())
      layer->Extract(layer->IndexOf(target));
    StructureError(std::string("estimate: ") + e.what());
  }
  if (FDoc) {
    FDoc->SaveNameIzdelie = sm.ImjIzd;
    FDoc->SaveNameZakaz = sm.ImjZak;
  }
  if (target && !target->DaiSm())
    layer->Extract(layer->IndexOf(target));
}

// The whole remaining input in memory.
std::vector<uint8_t> ReadAll(TStream& Stream)
{
  std::vector<uint8_t> data;
  // A stream that knows its size is read in one piece, without growing the copy.
  int64_t known = -1;
  try {
    // A stream that cannot tell its size throws here; known stays at -1 and the chunk loop does
    // all the work.
    known = Stream.GetSize() - Stream.GetPosition();
  } catch (const EStreamError&) {
  }
  if (known > 0) {
    data.resize(static_cast<size_t>(known));
    // Cuts the buffer to what really arrived; a negative result counts as nothing.
    data.resize(static_cast<size_t>(std::max<int64_t>(0, Stream.Read(data.data(), known))));
  }
  std::array<uint8_t, 65536> chunk;
  // Runs after the one-piece read too, and so picks up whatever a short read left behind.
  for (;;) {
    const int64_t n = Stream.Read(chunk.data(), int64_t(chunk.size()));
    if (n <= 0)
      break;
    data.insert(data.end(), chunk.begin(), chunk.begin() + n);
  }
  return data;
}

// The input as a stream in memory: a memory stream is read where it is, any other is
// copied first, so that records are never read piecewise from a file.
class TMemoryInput {
public:
  // A memory stream is used in place, from its current position, so it has to outlive this object
  // and its position moves with the reading.
  explicit TMemoryInput(TStream& S)
  {
    if (dynamic_cast<TMemoryStream*>(&S) || dynamic_cast<TBufferStream*>(&S)) {
      FStream = &S;
    } else {
      FCopy = std::make_unique<TMemoryStream>(ReadAll(S));
      FStream = FCopy.get();
    }
  }
  TStream* Stream() const { return FStream; }
  int64_t Left() const { return FStream->GetSize() - FStream->GetPosition(); }

private:
  // Null when the caller's stream is used directly; otherwise it owns what FStream points to.
  std::unique_ptr<TMemoryStream> FCopy;
  TStream* FStream;
};

struct THeader {
  int Version = 0;
  // Indexed from 1, with element 0 unused. Values the file does not hold stay 0.
  std::array<double, 11> p{};
};

// After the magic: description, version, block size and the header doubles.
THeader ReadHeaderRest(TMvrStreamWrapper& S)
{
  THeader h;
  S.ReadKommentF();
  h.Version = S.ReadWord();
  const int size = S.ReadWord();
  // The block size is in bytes: 80 gives ten doubles and 40 gives five. More than ten are never
  // taken, which keeps the index inside p.
  const int doubles = std::min(size / 8, 10);
  for (int i = 1; i <= doubles; ++i)
    h.p[size_t(i)] = S.ReadDouble();
  // Larger header blocks are followed by two strings that are not used but stand before the first
  // record.
  if (size > 80) {
    S.ReadShortString();
    S.ReadShortString();
  }
  return h;
}

void WriteHeader(TMvrStreamWrapper& S, const char* Magic, const char* Description, int Version,
                 const std::array<double, 10>& p)
{
  S.WriteAlfOld(Magic);
  S.WriteKommentF(Description);
  S.WriteWord(static_cast<uint16_t>(Version));
  S.WriteWord(HeaderBlockSize);
  // The array counts from 0 here and from 1 in THeader: p[0] as written returns as h.p[1].
  for (double d : p)
    S.WriteDouble(d);
}

TDraftModel* ModelOf(const TEditorContext& Ctx)
{
  return Ctx.Model;
}

} // namespace

namespace {

// Written at start-up only, read-only while documents are read.
TFurnitureReaders& InstalledFurnitureReaders()
{
  // A local static is built at its first use, so readers can be installed from any start-up code
  // whatever the order.
  static TFurnitureReaders r;
  return r;
}

} // namespace

void InstallFurnitureReaders(TFurnitureReaders Readers)
{
  // Replaces the whole set: an entry left empty in Readers removes the one installed earlier.
  InstalledFurnitureReaders() = std::move(Readers);
}

const TFurnitureReaders& FurnitureReaders()
{
  return InstalledFurnitureReaders();
}

void TRWFiles::ReadDataFromStream(TEditorContext& Ctx, TMvrStreamWrapper& Stream, TOblBufer& OblRead,
                                  bool NotDrawVspom, bool daiLDW, int AVersion, TOblOkn* Document)
{
  // Ctx is current for the whole reading and the former context returns afterwards, also when an
  // exception leaves. Errors are not caught here; the calling entries translate them.
  TEditorScope scope(Ctx);
  TReader r(Ctx, Stream, AVersion, NotDrawVspom, daiLDW, Document);
  r.ReadList(&OblRead, 0, 0);
}

bool TRWFiles::ReadFrgFromStreamMstb(TEditorContext& ctx, TStream& Stream, TOblBufer& AOblBufer, double& mm,
                                     TFrgHeader* Header)
{
  TEditorScope scope(ctx);
  AOblBufer.AllClear();
  ctx.PendingMessage.clear();
  mm = 1;
  TMemoryInput mem(Stream);
  // No bytes at all is a valid empty fragment of scale 1, which is what WriteFrgToStream produces
  // for an empty list.
  if (mem.Left() <= 0) {
    if (Header)
      *Header = TFrgHeader{};
    return true;
  }
  TMvrStreamWrapper s(mem.Stream());
  try {
    if (s.ReadAlfOld() != FrwMagic)
      StructureError("not a fragment");
    const THeader h = ReadHeaderRest(s);
    const Pnt base{h.p[1], h.p[2]};
    // The base point goes into KomPnt[3], where FrgPlacementOf takes it from when a fragment is
    // written.
    ctx.KomPnt[3] = base;
    mm = h.p[3] == 0 ? 1 : h.p[3];
    // Filled before the version is tested, so a caller can see the version even when the fragment
    // is refused for it.
    if (Header)
      *Header = TFrgHeader{base, mm, h.Version};
    if (h.Version < FileVersionOldest)
      StructureError("version " + std::to_string(h.Version));
    const TDraftModel* m = ModelOf(ctx);
    TNotDrawGuard notDraw;
    // The first flag leaves out lines, circles and arcs of type 0; the second says that this is no
    // sheet, so product data are skipped.
    ReadDataFromStream(ctx, s, AOblBufer, true, false, h.Version, m ? m->OknTek : nullptr);
    if (const auto& after = FurnitureReaders().AfterList)
      after(AOblBufer, h.Version);
  } catch (const EDraftFileError&) {
    ctx.PendingMessage = FileStructureError;
    // A failure never leaves half a fragment: everything read so far is removed.
    AOblBufer.AllClear();
    return false;
  } catch (const EStreamError&) {
    ctx.PendingMessage = FileStructureError;
    AOblBufer.AllClear();
    return false;
  }
  // Elements coloured by layer were read with the list's own colour; they now get that of the
  // current layer. The index is tested first, and an empty slot leaves the colours alone.
  if (const TDraftModel* m = ModelOf(ctx); m && ctx.SloyTek < m->OblSloi.size())
    if (const TOblBufer* layer = m->OblSloi[ctx.SloyTek])
      for (int i = 0; i < AOblBufer.Count(); ++i)
        if (TElement* e = AOblBufer.Items(i); e->ColorEl.PoSloy)
          e->ColorEl.Color = layer->Color;
  return true;
}

bool TRWFiles::ReadFrgFromStream(TEditorContext& ctx, TStream& Stream, TOblBufer& AOblBufer, TFrgHeader* Header)
{
  double mm = 1;
  return ReadFrgFromStreamMstb(ctx, Stream, AOblBufer, mm, Header);
}

bool TRWFiles::ReadFrgFromFileMstb(TEditorContext& ctx, const std::string& FileName, TOblBufer& AOblBufer,
                                   double& mm, TFrgHeader* Header)
{
  std::vector<uint8_t> data;
  try {
    TMvrFileReader f(FileName);
    // The file is read to its end before the list is touched, so an unreadable file returns false
    // with AOblBufer and the pending message unchanged.
    data = ReadAll(*f.Stream());
  } catch (const Exception&) {
    return false;
  }
  TMemoryStream mem(std::move(data));
  return ReadFrgFromStreamMstb(ctx, mem, AOblBufer, mm, Header);
}

bool TRWFiles::ReadFrgFromFile(TEditorContext& ctx, const std::string& FileName, TOblBufer& AOblBufer)
{
  TDraftModel* m = ModelOf(ctx);
  if (!m || !m->OknTek)
    return false;
  TEditorScope scope(ctx);
  // Without a current layer, view 1 is made current first; the layer is then looked up again and
  // may still be null.
  if (!m->OblSloi[ctx.SloyTek])
    m->OknTek->SetTekwid(1);
  if (const TOblBufer* layer = m->OblSloi[ctx.SloyTek])
    AOblBufer.Color = layer->Color;
  double mm = 1;
  if (!ReadFrgFromFileMstb(ctx, FileName, AOblBufer, mm)) {
    AOblBufer.AllClear();
    return false;
  }
  if (const auto& rescale = DraftServices().RescaleTextsInList; mm != ctx.Drafting.MstbTek && rescale) {
    TNotDrawGuard notDraw;
    // The rescaling may move the base point that the reading has just stored, so it is saved and
    // put back.
    const Pnt base = ctx.KomPnt[3];
    rescale(AOblBufer, false, mm);
    ctx.KomPnt[3] = base;
  }
  return true;
}

bool TRWFiles::ReadLDWFromStream(TEditorContext& ctx, TStream& Stream, TOblOkn& AOblOkn)
{
  return ReadSheet(ctx, Stream, AOblOkn, false);
}

bool TRWFiles::ReadSheet(TEditorContext& ctx, TStream& Stream, TOblOkn& AOblOkn, bool ForPicture)
{
  TEditorScope scope(ctx);
  TNotDrawGuard notDraw;
  ctx.PendingMessage.clear();
  TMemoryInput mem(Stream);
  TMvrStreamWrapper s(mem.Stream());
  // The length is tested first, so the magic is never read from a shorter input. Either failure
  // leaves the document empty.
  if (mem.Left() < 81 || s.ReadAlfOld() != LdwMagic) {
    AOblOkn.AllClear();
    ctx.PendingMessage = FileStructureError;
    return false;
  }
  AOblOkn.AllClear();
  const THeader h = ReadHeaderRest(s);
  // A scale that is not finite or not positive is ignored and the current one stays.
  if (std::isfinite(h.p[6]) && h.p[6] > 0)
    ctx.Drafting.MstbTek = h.p[6];
  // The writer stores 0 for a sheet with a frame and -1 for one without. A short header leaves 0
  // and so gives a frame.
  AOblOkn.EsRamka = h.p[8] >= 0;
  if (h.Version < FileVersionOldest) {
    ctx.PendingMessage = FileStructureError;
    return false;
  }
  try {
    // Elements go to layer 1 of view 1 until the first layer record says otherwise. For a picture,
    // auxiliary elements are left out.
    ReadDataFromStream(ctx, s, *AOblOkn.Items(1)->Items(1), ForPicture, true, h.Version, &AOblOkn);
  } catch (const EDraftFileError&) {
    ctx.PendingMessage = FileStructureError;
    return false;
  }
  const TFurnitureReaders& furniture = FurnitureReaders();
  // A picture gets the renumbering entry in place of the full after-sheet one; either may be
  // absent.
  if (const auto& after = ForPicture ? furniture.RenumberSheet : furniture.AfterSheet)
    after(AOblOkn, h.Version);
  return true;
}

bool TRWFiles::ReadLDWFromFile(TEditorContext& ctx, const std::string& FileName, TOblOkn& AOknObl)
{
  // An exception from opening the file goes to the caller, unlike in ReadFrgFromFileMstb, which
  // returns false.
  TMvrFileReader f(FileName);
  return ReadLDWFromStream(ctx, *f.Stream(), AOknObl);
}

bool TRWFiles::ReadLDWForPicture(TEditorContext& ctx, const std::string& FileName, TOblOkn& AOknObl)
{
  TMvrFileReader f(FileName);
  return ReadSheet(ctx, *f.Stream(), AOknObl, true);
}

bool TRWFiles::ReadOblFromStream(TEditorContext& ctx, TStream& Stream, TOblBufer& AOblBufer, int AVersion)
{
  TEditorScope scope(ctx);
  ctx.PendingMessage.clear();
  TMemoryInput mem(Stream);
  TMvrStreamWrapper s(mem.Stream());
  const TDraftModel* m = ModelOf(ctx);
  try {
    TNotDrawGuard notDraw;
    // A bare list has no magic and no header, so the version has to come from the caller. The list
    // is not cleared, neither before the reading nor after a failure.
    ReadDataFromStream(ctx, s, AOblBufer, true, false, AVersion, m ? m->OknTek : nullptr);
  } catch (const EDraftFileError&) {
    ctx.PendingMessage = FileStructureError;
  } catch (const EStreamError&) {
    ctx.PendingMessage = FileStructureError;
  }
  return ctx.PendingMessage.empty();
}

TFrgPlacement FrgPlacementOf(const TEditorContext& Context)
{
  return {Context.KomPnt[3], Context.Drafting.MstbTek, Context.ParRaz80.strrazmm};
}

void TRWFiles::WriteFrgToStream(TOblBufer& AOblBufer, TMvrStreamWrapper& Stream, const TFrgPlacement& At)
{
  // Not even a header is written for an empty list.
  if (AOblBufer.Count() == 0)
    return;
  WriteHeader(Stream, FrwMagic, FrwDescription, FileVersionCurrent,
              {At.Base.xp, At.Base.yp, At.Mstb, At.DimTextHeight, 0, 0, 0, 0, 0, 0});
  for (int i = 0; i < AOblBufer.Count(); ++i)
    AOblBufer.Items(i)->SaveToFile(Stream, FileVersionCurrent);
}

void TRWFiles::WriteFrgPayload(TOblBufer& AOblBufer, TMvrStreamWrapper& Stream, const TFrgPlacement& At)
{
  // Three doubles, 24 bytes, without magic or version: the payload can only be read back by a
  // program with the same current version. Unlike a fragment file, an empty list still gives these
  // bytes.
  Stream.WriteDouble(At.Base.xp);
  Stream.WriteDouble(At.Base.yp);
  Stream.WriteDouble(At.Mstb);
  for (int i = 0; i < AOblBufer.Count(); ++i)
    AOblBufer.Items(i)->SaveToFile(Stream, FileVersionCurrent);
}

bool TRWFiles::ReadFrgPayload(TEditorContext& ctx, TStream& Stream, TOblBufer& AOblBufer, TFrgHeader& Header)
{
  TEditorScope scope(ctx);
  ctx.PendingMessage.clear();
  TMemoryInput mem(Stream);
  TMvrStreamWrapper s(mem.Stream());
  try {
    // The base point and the scale take 3 * 8 = 24 bytes.
    if (mem.Left() < 24)
      StructureError("a fragment payload shorter than its base point and scale");
    Header.Base.xp = s.ReadDouble();
    Header.Base.yp = s.ReadDouble();
    Header.Mstb = s.ReadDouble();
    Header.Version = FileVersionCurrent;
    // A scale of 0 is refused here, while a fragment file with 0 is read at scale 1.
    if (!std::isfinite(Header.Base.xp) || !std::isfinite(Header.Base.yp) || !std::isfinite(Header.Mstb) ||
        Header.Mstb <= 0)
      StructureError("a fragment payload without a usable base point or scale");
    const TDraftModel* m = ModelOf(ctx);
    TNotDrawGuard notDraw;
    // Auxiliary elements are kept, in contrast to the reading of fragment files.
    ReadDataFromStream(ctx, s, AOblBufer, false, false, FileVersionCurrent, m ? m->OknTek : nullptr);
    if (const auto& after = FurnitureReaders().AfterList)
      after(AOblBufer, FileVersionCurrent);
  } catch (const EDraftFileError&) {
    ctx.PendingMessage = FileStructureError;
  } catch (const EStreamError&) {
    ctx.PendingMessage = FileStructureError;
  }
  if (ctx.PendingMessage.empty())
    return true;
  AOblBufer.AllClear();
  return false;
}

void TRWFiles::WriteOblToStream(TEditorContext& ctx, TOblOkn& AOblOkn, TMvrStreamWrapper& Stream, int AVersion,
                                bool SaveHideElems)
{
  // Record headers are always written with an Integer count: older versions cannot be.
  if (AVersion < FileVersionOld || AVersion > FileVersionCurrent)
    throw EDraft2DError("A sheet cannot be written as version " + std::to_string(AVersion));
  TEditorScope scope(ctx);
  const TCountElems counts = AOblOkn.CountElems();
  AOblOkn.SaveParamOkn();
  // CountElems is indexed by the element code less one.
  const bool furniture = counts[ElemPanel - 1] > 0 || counts[ElemAssembly - 1] > 0;
  const bool estimate = counts[ElemEstimate - 1] > 0;
  const bool stamp = counts[ElemStamp - 1] > 0;

  // The sheet is built in memory and passed on as one block, so an exception on the way leaves
  // Stream without a partial sheet.
  TMemoryStream mem;
  TMvrStreamWrapper s(&mem);
  WriteHeader(s, LdwMagic, LdwDescription, AVersion,
              {ctx.KFokno, ctx.XLsk, ctx.YLsk, ctx.Xokno, ctx.Yokno, ctx.Drafting.MstbTek, ctx.ParRaz80.strrazmm,
               AOblOkn.EsRamka ? 0.0 : -1.0, 0, 0});
  static const uint8_t zeros[257] = {};
  for (int i = 0; i < AOblOkn.Count(); ++i) {
    const TOblWid& view = *AOblOkn.Items(i);
    WriteElHeader(s, RecView, 0);
    s.WriteWord(static_cast<uint16_t>(i));
    s.WriteByte(view.SostW);
    s.WriteDouble(view.MstbW);
    s.WriteDouble(view.XskW);
    s.WriteDouble(view.YskW);
    s.WriteDouble(0);
    s.WriteColor(0);
    s.WriteBlock(zeros, sizeof zeros);
    s.WriteShortString(view.ImjW);
    for (int j = 0; j < view.Count(); ++j) {
      TOblBufer& layer = *view.Items(j);
      WriteElHeader(s, RecLayer, 0);
      s.WriteWord(static_cast<uint16_t>(j));
      s.WriteWord(layer.SostS);
      s.WriteColor(layer.Color);
      s.WriteShortString(layer.ImjS);
      if (j == 0 && furniture) {
        WriteElHeader(s, RecProductData, ProductDataSize);
        s.WriteDouble(AOblOkn.GabX);
        s.WriteDouble(AOblOkn.GabY);
        s.WriteDouble(AOblOkn.GabZ);
        s.WriteDouble(AOblOkn.GabS);
        // The integers 0, 1, 1 and the end record directly after them let ProductData recognise
        // the current layout: the word behind the last integer is the end mark, and NomPa becomes
        // 1.
        s.WriteInteger(0);
        s.WriteInteger(1);
        s.WriteInteger(1);
        WriteElHeader(s, RecEndProductData, 0);
      }
      for (int k = 0; k < layer.Count(); ++k) {
        TElement* e = layer.Items(k);
        // Elements marked TmpNotWidim are written only on request.
        if (!e->TmpNotWidim || SaveHideElems)
          e->SaveToFile(s, AVersion);
      }
      // Layer 1 of view 0 gets an empty estimate when the document has none; the reader takes it
      // out again if it holds nothing.
      if (i == 0 && j == 1 && !estimate) {
        TSmeta empty;
        empty.SaveToFile(s, AVersion);
      }
    }
    const TListStamp& cells = *AOblOkn.ListStampOkn;
    // Must follow the layers of view 0: reading the stamp empties the cell list, so cells stored
    // before it would be lost.
    if (i == 0 && stamp && !cells.Cells.empty()) {
      // The header carries the index of the last cell, so 60 cells are written as 59; the test for
      // an empty list keeps this from becoming -1.
      WriteElHeader(s, RecCells, static_cast<int32_t>(cells.Cells.size()) - 1);
      s.WriteShortString(cells.ims);
      for (const auto& c : cells.Cells)
        c->SaveTo(s);
    }
  }
  Stream.WriteBlock(mem.Memory(), mem.GetSize());
}

namespace {

void WriteBytesReplacing(const std::string& FileName, const TMemoryStream& Mem, const char* What)
{
  const int err = WriteFileReplacing(FileName, [&](std::FILE* f) {
    // The callback reports success as a bool. An empty buffer counts as written without calling
    // fwrite, whose count of 0 would prove nothing.
    const std::vector<uint8_t>& b = Mem.Bytes();
    return b.empty() || std::fwrite(b.data(), 1, b.size(), f) == b.size();
  });
  if (err != 0)
    throw EDraft2DError(std::string("Cannot write the ") + What + " file " + FileName + ": " + std::strerror(err));
}

} // namespace

void TRWFiles::WriteOblToFile(TEditorContext& Context, TOblOkn& AOblOkn, const std::string& FileName, int AVersion,
                              bool SaveHideElems)
{
  TMemoryStream mem;
  TMvrStreamWrapper s(&mem);
  // The sheet is complete in memory before the file is opened, so a failure in building it leaves
  // an existing file as it was.
  WriteOblToStream(Context, AOblOkn, s, AVersion, SaveHideElems);
  WriteBytesReplacing(FileName, mem, "sheet");
}

void TRWFiles::WriteFrgToFile(TOblBufer& AOblBufer, const std::string& FileName, const TFrgPlacement& At)
{
  TMemoryStream mem;
  TMvrStreamWrapper s(&mem);
  // An empty list gives a file of no bytes, which ReadFrgFromFileMstb accepts as an empty
  // fragment.
  WriteFrgToStream(AOblBufer, s, At);
  WriteBytesReplacing(FileName, mem, "fragment");
}
