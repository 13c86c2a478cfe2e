/*
 * Reads the panel, furniture item and assembly records of a drawing file into element buffers, and
 * hands these readers to the file layer through InstallFurnitureFileReaders. A panel starts with a
 * fixed part that holds the counts of its lists; the lists follow in a set order, so even data
 * that is not kept must be read to stay in step with the stream. Nested drawings go back through
 * In.ReadRecords, which makes reading recursive. The file version decides which fields exist, and
 * data of older versions is converted to the present model on the way. Fastener numbering and
 * linking wait for the hooks that run after loading.
 */
#include "draft2d/furniture2d/FurnitureFiles.h"

#include "draft2d/base/NumberTexts.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/furniture2d/Assemblies.h"
#include "draft2d/furniture2d/BufferOps.h"
#include "draft2d/furniture2d/PanelDrawing.h"
#include "draft2d/furniture2d/Relinking.h"
#include "draft2d/furniture2d/WireFrame.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"
#include "services/Localization.h"
#include "services/TextUtils.h"

#include <cmath>
#include <limits>

namespace {

constexpr int FirstVersionName = 60;
constexpr int FirstVersionMaterialKind = 51;
// Version 51 falls under both this limit and the one above: its materials have a stored kind and
// also get the joined name.
constexpr int LastVersionMaterialFullName = 51;
constexpr int FirstVersionGrooves = 61;
constexpr int FirstVersionNewFasteners = 70;
constexpr int FirstVersionGrooveFrame = 71;
constexpr int FirstVersionVisibleCount = 72;
constexpr int FirstVersionFilenka = 75;
constexpr int FirstVersionPlasticOrient = 76;
// One flag byte, a point of three doubles, the material and its kind. The orientation text and
// outline count of later versions are left out, so this is a lower bound for every version.
constexpr int64_t PlasticLeastBytes = 1 + 24 + LegacyPrice::TParamM::RecordBytes + 4;
// The parameter number that ReadPanelCurrent passes to GetZna to fill an empty whM.
constexpr int ParWidth = 4;

double Sane(double V)
{
  // NaN and infinities become 0, and so does a finite value such as 3e25; exactly 1e20 still
  // passes.
  return std::isfinite(V) && std::fabs(V) <= 1e20 ? V : 0;
}

// A count read, checked against the bytes left.
int32_t ReadCount(IFurnitureRecordInput& In, int64_t ItemSize, const std::string& What)
{
  // The check comes before the caller loops by the count. ItemSize needs to be a lower bound only,
  // since items may carry lists of varying length.
  const int32_t n = In.Stream().ReadInteger();
  In.NeedBytes(n, ItemSize, What);
  return n;
}

// The smallest record of the record grammar: its header.
int64_t HeaderBytes(const IFurnitureRecordInput& In)
{
  // A record cannot be shorter than its header, so this bound does not refuse a valid list. At
  // version 80, for example, 100 records need at least 400 bytes.
  return In.Version() >= 81 ? 6 : 4;
}

// Records read and dropped. Each drop reads into a buffer of its own: the records may
// hold fasteners whose lists are dropped in turn while this read is still going on.
void Drop(IFurnitureRecordInput& In, int32_t Count)
{
  // Only zero is handled here; callers pass the count through CheckRecordCount first.
  if (Count == 0)
    return;
  TOblBufer dropped{ScratchLayerNumber};
  In.ReadRecords(dropped, Count);
}

// A fastener's number is stored with a sign that is dropped; the one number that has no
// positive counterpart is damage.
int32_t FastenerNumber(IFurnitureRecordInput& In, int32_t Stored)
{
  if (Stored == std::numeric_limits<int32_t>::min())
    In.StructureError("fastener number " + std::to_string(Stored));
  return Stored < 0 ? -Stored : Stored;
}

void CheckRecordCount(IFurnitureRecordInput& In, int32_t Count, const std::string& What)
{
  In.NeedBytes(Count, HeaderBytes(In), What);
}

// The extra-parameter list of a panel or an assembly, applied item by item.
void ReadExtraParams(IFurnitureRecordInput& In, LegacyPrice::TSPM& L)
{
  TMvrStreamWrapper& S = In.Stream();
  const int32_t n = S.ReadInteger();
  // The range is tested first because the count also bounds the index given to SetItem.
  if (n < 0 || n > MaxExtraParamCount)
    In.StructureError("extra parameter count " + std::to_string(n));
  In.NeedBytes(n, ExtraParamBytes, "extra parameter");
  for (int32_t i = 0; i < n; ++i) {
    LegacyPrice::TPM p;
    p.tip = S.ReadInteger();
    // The number and the text are both stored whatever tip says, so both are read to reach the
    // next item.
    p.znar = S.ReadDouble();
    p.znas = S.ReadString40();
    L.SetItem(i, p);
  }
}

// Serves panels and assemblies alike, once their extra parameters are in. An empty position and
// "0" are treated the same. Below version 72 SbrosPozicij runs in any case, so a position "12"
// read from a version 70 file is not spared.
template <class T>
void AfterExtraParams(T& E, int Version)
{
  const std::string pos = E.GetPozicij();
  if (pos.empty() || pos == "0")
    E.SbrosPozicij();
  if (Version >= FirstVersionVisibleCount)
    E.CountVidim = E.GetCountVidim();
  else
    E.SbrosPozicij();
}

// One fastener record into a new fastener.
std::unique_ptr<TKrepeg> ReadFastener(IFurnitureRecordInput& In, int32_t& dlOB, int32_t& dlOB1, int32_t& dlOB2)
{
  TMvrStreamWrapper& S = In.Stream();
  const int32_t nom = S.ReadInteger();
  // The points precede the type in the stream, but the constructor wants the type, so they wait in
  // locals until the fastener exists.
  Pnt3 tp;
  LoadFrom(S, tp);
  Pnt tp2;
  LoadFrom(S, tp2);
  const int32_t tipIz = S.ReadInteger();
  auto k = std::make_unique<TKrepeg>(FastenerNumber(In, nom), tipIz);
  k->tp = tp;
  k->tp2 = tp2;
  k->Speredi = S.ReadBoolean();
  k->Tipkr = S.ReadInteger();
  k->Dlina = S.ReadDouble();
  k->Diam = S.ReadDouble();
  k->txt = S.ReadShortString();
  k->Param1 = S.ReadDouble();
  k->Param2 = S.ReadDouble();
  k->ugol = S.ReadDouble();
  // These are counts only. The three lists follow the record in this order, and the caller must
  // read or drop them before any other field.
  dlOB = S.ReadInteger();
  dlOB1 = S.ReadInteger();
  dlOB2 = S.ReadInteger();
  return k;
}

// Checks all three counts before touching the first list. Only the first list becomes the
// fastener's drawing; the other two are read to move the stream past them.
void ReadFastenerLists(IFurnitureRecordInput& In, TKrepeg& K, int32_t dlOB, int32_t dlOB1, int32_t dlOB2)
{
  for (int32_t n : {dlOB, dlOB1, dlOB2})
    CheckRecordCount(In, n, "fastener drawing");
  if (dlOB > 0)
    In.ReadRecords(*K.OB, dlOB);
  Drop(In, dlOB1);
  Drop(In, dlOB2);
}

// Fasteners of the current model: record, drawing, holes, values.
void ReadFastenersNew(IFurnitureRecordInput& In, TBlockM& B, int32_t Count)
{
  TMvrStreamWrapper& S = In.Stream();
  In.NeedBytes(Count, FastenerRecordSize, "fastener");
  for (int32_t i = 0; i < Count; ++i) {
    int32_t a = 0, b = 0, c = 0;
    std::unique_ptr<TKrepeg> k = ReadFastener(In, a, b, c);
    // Holes name their diameter in the count's own place: "мм" of the first "мм)" goes.
    if (k->Tipkr == 8 || k->Tipkr == 9)
      if (const size_t at = k->txt.find("мм)"); at != std::string::npos)
        k->txt.erase(at, std::string("мм").size());
    ReadFastenerLists(In, *k, a, b, c);
    // LoadFile reads the hole count itself, so the count is only peeked at here for the size check
    // and the stream is put back in front of it.
    const int64_t at = S.Stream()->GetPosition();
    const int32_t holes = S.ReadInteger();
    S.Seek(at);
    In.NeedBytes(holes, LegacyPrice::TmaspntOtw::RecordBytes, "hole");
    k->MasOtw.LoadFile(S, k->txt);
    for (int h = 0; h < k->MasOtw.Count(); ++h)
      B.MakeKrepegBlock(k->MasOtw.Items(h));
    // At least one value must be present, so a zero is a structure error too. Both checks stand
    // before the resize, which keeps a damaged count from causing a huge allocation.
    const int32_t m = S.ReadInteger();
    if (m < 1 || m > MaxFastenerValues)
      In.StructureError("fastener value count " + std::to_string(m));
    In.NeedBytes(m, 8, "fastener value");
    k->MasCount = m;
    k->MasParamKr.resize(size_t(m));
    for (double& v : k->MasParamKr)
      v = S.ReadDouble();
    // The list now owns the fastener and k is empty; further work has to go through the returned
    // reference.
    TKrepeg& added = B.OblKrepPanel.Add(std::move(k));
    added.MasP = {&B};
    // The drawing is computed from MasParamKr and placed by ugol and tp2, so this can run only
    // after the values have been read.
    if (added.Tipkr == 10 && added.TipIz == 0 && added.OB->Count() == 0)
      MakePetliDraw(added);
  }
}

// Reads the fasteners of panels below version 70 in the current panel layout. The fixed part and
// the three lists are the same as in the newer form, but no holes or values follow, and MasP is
// left empty.
void ReadFastenersOld(IFurnitureRecordInput& In, TOblKrep& L, int32_t Count)
{
  In.NeedBytes(Count, FastenerRecordSize, "fastener");
  for (int32_t i = 0; i < Count; ++i) {
    int32_t a = 0, b = 0, c = 0;
    std::unique_ptr<TKrepeg> k = ReadFastener(In, a, b, c);
    ReadFastenerLists(In, *k, a, b, c);
    L.Add(std::move(k));
  }
}

// Fastener records of the oldest layout; Band gives edge bands.
void ReadOldLayoutFasteners(IFurnitureRecordInput& In, TOblKrep& L, int32_t Count, bool Band)
{
  TMvrStreamWrapper& S = In.Stream();
  // This record is shorter than the one ReadFastener takes: it has no Tipkr, Diam, text or Param
  // values, so those fields keep their defaults.
  In.NeedBytes(Count, OldFastenerRecordSize, "old fastener");
  for (int32_t i = 0; i < Count; ++i) {
    const int32_t nom = S.ReadInteger();
    Pnt3 tp;
    LoadFrom(S, tp);
    Pnt tp2;
    LoadFrom(S, tp2);
    const int32_t tipIz = S.ReadInteger();
    // A band gets number 1 whatever is stored, as in ReadBands, so its stored number is not
    // checked.
    auto k = std::make_unique<TKrepeg>(Band ? 1 : FastenerNumber(In, nom), tipIz);
    k->tp = tp;
    k->tp2 = tp2;
    k->Speredi = S.ReadBoolean();
    k->Dlina = S.ReadDouble();
    k->ugol = S.ReadDouble();
    if (Band)
      k->txt = TranslateText("Кромка");
    // Declarators in one declaration are initialised from left to right, so the counts are taken
    // in file order.
    const int32_t a = S.ReadInteger(), b = S.ReadInteger(), c = S.ReadInteger();
    ReadFastenerLists(In, *k, a, b, c);
    L.Add(std::move(k));
  }
}

// What an edge band's mark tells of it.
void TakeBandMark(TKrepeg& K)
{
  if (K.OB->Count() == 0)
    return;
  // The mark is expected as the first element; with anything else there the band keeps the values
  // read from its record.
  auto* sign = dynamic_cast<TSpecznak*>(K.OB->Items(0));
  if (!sign)
    return;
  K.tp2 = sign->Tp;
  // Without a leader line both ends coincide. If the sign's first inner element is a line, its
  // second end becomes tp22.
  K.tp22 = K.tp2;
  const TOblBufer& in = *sign->Structur;
  if (in.Count() > 0 && in.Items(0)->nom == ElemLine)
    K.tp22 = in.Items(0)->View().L.pl2;
  std::vector<std::string> texts;
  for (int i = 0; i < in.Count(); ++i)
    if (const StrTxtNew* t = in.Items(i)->TextLine()) {
      texts.push_back(t->txt);
      // Overwritten by each text in turn, so the height of the last one remains.
      K.hsum = t->hsim;
    }
  // The wanted text is counted from 1 and moves back by one for TipIz 1 and by one for a non-zero
  // Param1. With both it is the third text; if the mark has just two, the first is used instead.
  size_t k = 1 + (K.TipIz == 1 ? 1 : 0) + (K.Param1 != 0 ? 1 : 0);
  std::string u = k <= texts.size() ? texts[k - 1] : std::string();
  if (u.empty() && !texts.empty())
    u = texts[0];
  // Cuts ten bytes starting at the dollar sign, or fewer at the end of the text: "ABC$123456789XY"
  // becomes "ABCXY".
  if (const size_t at = u.find('$'); at != std::string::npos)
    u.erase(at, 10);
  K.Uslimj = u;
}

void ReadBands(IFurnitureRecordInput& In, TBlockM& B, int32_t Count)
{
  In.NeedBytes(Count, FastenerRecordSize, "edge band");
  for (int32_t i = 0; i < Count; ++i) {
    int32_t a = 0, b = 0, c = 0;
    std::unique_ptr<TKrepeg> k = ReadFastener(In, a, b, c);
    // A band without a drawing is dropped, its lists read all the same so that the
    // records after it are found.
    if (a == 0) {
      for (int32_t n : {b, c})
        CheckRecordCount(In, n, "edge band drawing");
      Drop(In, b);
      Drop(In, c);
      continue;
    }
    k->SetNom(1);
    // A length of 1000 is kept, while 1000.5 becomes 0.
    if (k->Dlina > 1000)
      k->Dlina = 0;
    // Only the first bar is replaced: "a|b|c" becomes "a b|c".
    if (const size_t at = k->txt.find('|'); at != std::string::npos)
      k->txt[at] = ' ';
    ReadFastenerLists(In, *k, a, b, c);
    // Must follow the list read above, because the mark is taken from the band's drawing.
    TakeBandMark(*k);
    B.OblRasklad.Add(std::move(k));
  }
}

// The midline of the groove drawing's first structure, for files before the axis was
// stored.
void RebuildGrooveAxis(TPazPanel& G)
{
  if (G.OB->Count() == 0)
    return;
  // A structure of three elements or fewer is left without an axis.
  const TOblBufer* in = G.OB->Items(0)->Inner();
  if (!in || in->Count() <= 3)
    return;
  const TElement* longest = nullptr;
  double best = -1;
  for (int i = 0; i < in->Count(); ++i)
    if (const TElement* e = in->Items(i); e->nom == ElemLine) {
      const LIN l = e->View().L;
      // The strict comparison lets the first of several equally long lines win. Starting from -1
      // means that even a line of zero length can be chosen.
      if (const double d = PntDistance(l.pl1, l.pl2); d > best) {
        best = d;
        longest = e;
      }
    }
  if (!longest)
    return;
  const LIN L = longest->View().L;
  const TPColor colour = Editor().Drafting.LineColors[2];
  for (int i = 0; i < in->Count(); ++i) {
    const TElement* e = in->Items(i);
    if (e == longest || e->nom != ElemLine)
      continue;
    LIN l = e->View().L;
    // Lines that start where the longest one starts are passed over.
    if (PntEqual(l.pl1, L.pl1))
      continue;
    uint8_t code = 0;
    Pnt p;
    IntersectLinSegments(L, l, code, p);
    if (code != 5)
      continue;
    // Both sides must run the same way before their ends are averaged. With (0,0)-(600,0) and
    // (600,10)-(0,10), the swap gives the midline (0,5)-(600,5); without it both ends would fall
    // on (300,5).
    if (!ValuesEqual(PntAngle(l.pl1, l.pl2), PntAngle(L.pl1, L.pl2)))
      std::swap(l.pl1, l.pl2);
    const LIN mid{{(L.pl1.xp + l.pl1.xp) / 2, (L.pl1.yp + l.pl1.yp) / 2},
                  {(L.pl2.xp + l.pl2.xp) / 2, (L.pl2.yp + l.pl2.yp) / 2}};
    // The loop does not stop at a match, so every line that passes the tests adds its own axis
    // line.
    AddLin(*G.OBSL, TLinSpec{.Color = colour, .LineType = 2, .Seg = mid, .Thickness = -1});
  }
}

void ReadGrooves(IFurnitureRecordInput& In, TBlockM& B)
{
  TMvrStreamWrapper& S = In.Stream();
  // The extra 4 bytes are the count of the first drawing list, which every version stores.
  const int32_t g = ReadCount(In, GrooveRecordSize + 4, "groove");
  const int v = In.Version();
  for (int32_t i = 0; i < g; ++i) {
    auto z = std::make_unique<TPazPanel>();
    TParamPazPanel& p = z->Param;
    p.tipPz = S.ReadInteger();
    std::string name = S.ReadShortString();
    // The first equals sign splits the text: "P1=Oak" gives ImjP "P1" and imjO "Oak". The second
    // part has to be taken before the name is shortened.
    if (const size_t eq = name.find('='); eq != std::string::npos) {
      z->imjO = name.substr(eq + 1);
      name.resize(eq);
    }
    p.ImjP = name;
    p.Obozn = S.ReadString10();
    p.Dlina = S.ReadDouble();
    p.Width = S.ReadDouble();
    p.Glubina = S.ReadDouble();
    p.Otstup = S.ReadDouble();
    p.ugolPaz = S.ReadDouble();
    p.Speredi = S.ReadBoolean();
    if (v >= FirstVersionFilenka)
      z->Filenka = S.ReadInteger();
    auto list = [&](TOblBufer& Into) {
      const int32_t n = S.ReadInteger();
      CheckRecordCount(In, n, "groove drawing");
      if (n > 0)
        In.ReadRecords(Into, n);
    };
    list(*z->OB);
    // Below version 70 only the drawing is stored, so it must already be read for the axis to be
    // derived from it. Version 70 adds the axis and 71 the profile; a groove from version 70 keeps
    // an empty OBLFR.
    if (v < FirstVersionNewFasteners) {
      RebuildGrooveAxis(*z);
      B.LoadPazFrg(*z);
    } else {
      list(*z->OBSL);
      if (v >= FirstVersionGrooveFrame)
        list(*z->OBLFR);
    }
    B.OblPaz.Add(std::move(z));
  }
}

void ReadPlastics(IFurnitureRecordInput& In, TBlockM& B)
{
  TMvrStreamWrapper& S = In.Stream();
  // The block of plastics is optional. When its tag is not found the position is restored, so the
  // bytes looked at are read again as the next field.
  const int64_t at = S.Stream()->GetPosition();
  // The tag is a Str(4): five bytes.
  if (In.Left() < 5 || S.ReadString(4) != "JQPL") {
    S.Seek(at);
    return;
  }
  const int32_t n = ReadCount(In, PlasticLeastBytes, "plastic");
  const int v = In.Version();
  for (int32_t i = 0; i < n; ++i) {
    const bool speredi = S.ReadBoolean();
    auto pl = std::make_unique<TPlastik>(speredi);
    LoadFrom(S, pl->tp);
    LegacyPrice::TParamM m;
    m.LoadFrom(S);
    const int32_t kind = S.ReadInteger();
    pl->Mpl = std::make_unique<LegacyPrice::TMaterial>(m.imj, "", m.tl, 0, kind);
    // Stored between the kind and the outline, so it is read here although it is used only at the
    // end. Before version 76 the plastic takes the orientation of its panel.
    const std::string orient = v >= FirstVersionPlasticOrient ? S.ReadShortString() : B.GetOrient();
    if (v >= FirstVersionNewFasteners) {
      const int32_t k = S.ReadInteger();
      CheckRecordCount(In, k, "plastic outline");
      if (k > 0)
        In.ReadRecords(*pl->OB, k);
    }
    // AddNewPL takes over the unique_ptr, so a plain pointer is kept to reach the plastic's own
    // panel afterwards.
    TPlastik* raw = pl.get();
    B.AddNewPL(std::move(pl));
    if (raw->MBP)
      raw->MBP->SetOrient(orient);
  }
}

void ReadMaterials(IFurnitureRecordInput& In, TBlockM& B, int32_t M)
{
  TMvrStreamWrapper& S = In.Stream();
  const int v = In.Version();
  // A count of zero or below is not an error: the panel gets one default material, 16 thick and of
  // kind 1.
  if (M < 1) {
    B.ParamM.AddNew(TranslateText("МАТЕРИАЛ НЕ ОПРЕДЕЛЕН"), "", 16, 0, 1);
    return;
  }
  In.NeedBytes(M, LegacyPrice::TParamM::RecordBytes, "material");
  for (int32_t i = 0; i < M; ++i) {
    LegacyPrice::TParamM m;
    m.LoadFrom(S);
    const int32_t kind = v >= FirstVersionMaterialKind ? S.ReadInteger() : 1;
    std::string name = m.imj;
    // Up to version 51 the name is joined from its parts: "Oak", "white" and 16 give "Oak white
    // 16". An empty comment leaves two spaces between name and thickness.
    if (v <= LastVersionMaterialFullName)
      name = m.imj + " " + m.komment + " " + FloatToStrNoZeros(m.tl);
    B.ParamM.AddNew(name, m.komment, m.tl, 0, kind);
  }
}

// Raises Removed for an empty outline but does not lower it, so a flag set earlier by the caller
// survives.
TColor ColourOfFirst(const TOblBufer& O, bool& Removed)
{
  if (O.Count() < 1) {
    Removed = true;
    return 0;
  }
  return O.Items(0)->ColorEl.Color;
}

std::unique_ptr<TBlockM> NewPanel(int32_t Tip, const TOblBufer& Target, const std::string& Name)
{
  auto b = std::make_unique<TBlockM>(Tip, TPColor{Target.Color, true});
  b->imjpaneli = Name.empty() ? DefaultPanelName(Tip) : Name;
  // Types 4, 5 and 6 turn into 3, 2 and 1. The default name above is still chosen by the type as
  // stored.
  if (b->Tip >= 4 && b->Tip <= 6)
    b->Tip = 7 - b->Tip;
  return b;
}

// Tests each outline separately, so the limit applies to one outline and not to their sum; exactly
// the limit is accepted.
void CheckOutlineChords(IFurnitureRecordInput& In, const TBlockM& B)
{
  for (const TOblBufer* l : {B.WorkObl0.get(), B.WorkObl1.get(), B.WorkObl2.get()})
    if (l && Karkas3D::OutlineChordCount(*l, MaxPanelOutlineChords) > MaxPanelOutlineChords)
      In.StructureError("panel outline of more than " + std::to_string(MaxPanelOutlineChords) + " chords");
}

void ReadPanelCurrent(IFurnitureRecordInput& In, TOblBufer& Target)
{
  TMvrStreamWrapper& S = In.Stream();
  const int v = In.Version();
  const int32_t nomer = S.ReadInteger();
  const int32_t tip = S.ReadInteger();
  Pnt3 p;
  LoadFrom(S, p);
  double d[8];
  for (double& x : d)
    x = S.ReadDouble();
  const bool edt = S.ReadBoolean();
  // Element 0 counts materials, 1 to 3 the outlines, 4 to 8 the fastener lists and 9 the edge
  // bands. The last one is read to stay in step and not used.
  int32_t c[11];
  for (int32_t& x : c)
    x = S.ReadInteger();
  const int32_t M = c[0], E0 = c[1], E1 = c[2], E2 = c[3], B = c[9];
  const std::string name = v >= FirstVersionName ? S.ReadShortString() : std::string();
  for (int i = 1; i <= 3; ++i)
    CheckRecordCount(In, c[i], "panel outline");

  // A panel numbered below 0 is not made: its lists are read into one that goes away.
  TOblBufer dropped{ScratchLayerNumber};
  // The panel enters its buffer before its lists are read. The buffer then owns it, and b remains
  // the way to reach it.
  TOblBufer& home = nomer < 0 ? dropped : Target;
  std::unique_ptr<TBlockM> made = NewPanel(tip, Target, name);
  TBlockM& b = *made;
  b.NomerPanel = nomer;
  b.edtP = edt;
  b.p = {Sane(p.xp), Sane(p.yp), Sane(p.zp)};
  b.X = d[0];
  b.Y = d[1];
  b.Z = d[2];
  b.Rkr1 = d[3];
  b.fix = d[4];
  b.fiy = d[5];
  b.fiz = d[6];
  b.Par4 = d[7];
  home.Add(std::move(made));

  bool removed = false;
  if (E0 > 0)
    In.ReadRecords(*b.WorkObl0, E0);
  if (E1 > 0)
    In.ReadRecords(*b.WorkObl1, E1);
  if (E2 > 0)
    In.ReadRecords(*b.WorkObl2, E2);
  CheckOutlineChords(In, b);
  // A panel without any outline gets a rectangle but is still marked for removal; the rest of its
  // record is read into it all the same.
  if (E0 + E1 + E2 == 0) {
    MakeRectKontur(b, 0, true);
    removed = true;
  }
  TPColor colour = Editor().Drafting.LineColors[1];
  // The colour comes from the one outline that matches the type. If that outline is empty the
  // panel is marked removed, even when another outline has elements. Types 4 to 6 no longer occur
  // here, as NewPanel has remapped them.
  switch (b.Tip) {
  case 1:
  case 9: colour.Color = ColourOfFirst(*b.WorkObl1, removed); break;
  case 2:
  case 8: colour.Color = ColourOfFirst(*b.WorkObl2, removed); break;
  case 3:
  case 7: colour.Color = ColourOfFirst(*b.WorkObl0, removed); break;
  default: break;
  }
  b.ColorEl = colour;
  b.Structur->Color = colour.Color;

  // Older files spread the fasteners over five lists with counts 4 to 8, and their names are made
  // once all five are in. Newer files have a single list under count 4.
  if (v < FirstVersionNewFasteners) {
    TOblKrep* lists[] = {&b.OblUgol1, &b.OblVint1, &b.OblSkant1, &b.OblPetli1, &b.OblPolkoder1};
    for (int i = 0; i < 5; ++i)
      ReadFastenersOld(In, *lists[i], c[4 + i]);
    MakeOldKrepNames(b, v);
  } else {
    ReadFastenersNew(In, b, c[4]);
  }
  ReadBands(In, b, B);
  b.NewKromka();
  ReadMaterials(In, b, M);
  if (v >= FirstVersionGrooves) {
    ReadGrooves(In, b);
    ReadPlastics(In, b);
  }
  // Taken only after ReadMaterials has filled the list, so that no later addition there can
  // invalidate the pointer.
  LegacyPrice::TMaterial* first = b.ParamM.FCount() > 0 ? &b.ParamM.Items(0) : nullptr;
  if (v >= FirstVersionNewFasteners) {
    ReadExtraParams(In, b.DopParamPanel);
    AfterExtraParams(b, v);
    // The value is used only if it holds a double; get_if returns null for another alternative,
    // and whM then stays 0 for the fallback further down.
    const LegacyPrice::TZna width = b.DopParamPanel.GetZna(ParWidth);
    if (first && first->tipM == 2 && first->whM == 0)
      if (const double* w = std::get_if<double>(&width))
        first->whM = *w;
  } else if (!removed && first && first->tipM == 2 && b.Tip <= 3) {
    // Older files have no stored orientation, so it is judged by the measured sides. A type 1
    // panel with h 400 and w 800 gets "W", while type 2 needs h greater than w; equal sides change
    // nothing.
    double h = 0, w = 0;
    b.Dai_HW(h, w);
    if ((b.Tip == 1 || b.Tip == 3) && h < w)
      b.SetOrient("W");
    else if (b.Tip == 2 && h > w)
      b.SetOrient("W");
  }
  // The last resort for a width still at 0. It depends on the orientation, so it must come after
  // the branches above: with X 600 and Y 300, "W" gives 300 and otherwise 600.
  if (first && first->tipM == 2 && first->whM == 0)
    first->whM = b.GetOrient() == "W" ? b.Y : b.X;
  // Removal waits until the end because everything above reads into the panel, and the next record
  // starts only after its last list.
  if (removed || nomer < 0)
    home.Extract(home.IndexOf(&b));
}

void ReadPanelOld(IFurnitureRecordInput& In, TOblBufer& Target)
{
  TMvrStreamWrapper& S = In.Stream();
  const int32_t nomer = S.ReadInteger();
  const int32_t tip = S.ReadInteger();
  Pnt3 p;
  LoadFrom(S, p);
  const double x = S.ReadDouble(), y = S.ReadDouble(), z = S.ReadDouble();
  const std::string imj = S.ReadShortString();
  const double tl = S.ReadDouble();
  const bool edt = S.ReadBoolean();
  // Elements 0 to 2 count the outlines, 3 to 7 the five fastener lists and 8 the edge bands.
  int32_t c[9];
  for (int32_t& n : c)
    n = S.ReadInteger();
  for (int i = 0; i < 3; ++i)
    CheckRecordCount(In, c[i], "panel outline");
  TOblBufer dropped{ScratchLayerNumber};
  TOblBufer& home = nomer < 0 ? dropped : Target;
  std::unique_ptr<TBlockM> made = NewPanel(tip, Target, "");
  TBlockM& b = *made;
  // This layout holds one material inside the panel record itself, with a name and a thickness but
  // no kind, so kind 1 is given.
  b.ParamM.AddNew(imj, "", tl, 0, 1);
  b.NomerPanel = nomer;
  b.edtP = edt;
  b.p = p;
  b.X = x;
  b.Y = y;
  b.Z = z;
  home.Add(std::move(made));
  TOblBufer* outlines[] = {b.WorkObl0.get(), b.WorkObl1.get(), b.WorkObl2.get()};
  for (int i = 0; i < 3; ++i)
    if (c[i] > 0)
      In.ReadRecords(*outlines[i], c[i]);
  CheckOutlineChords(In, b);
  TOblKrep* lists[] = {&b.OblUgol1, &b.OblVint1, &b.OblSkant1, &b.OblPetli1, &b.OblPolkoder1};
  for (int i = 0; i < 5; ++i)
    ReadOldLayoutFasteners(In, *lists[i], c[3 + i], false);
  ReadOldLayoutFasteners(In, b.OblRasklad, c[8], true);
  if (nomer < 0)
    home.Extract(home.IndexOf(&b));
}

// Returns the text with a leading space, ready to be appended to a name, or nothing when the text
// merely says there is no comment. Two further wordings count as empty for hinges only.
std::string Comment(const std::string& N, bool Hinge)
{
  if (N.empty() || N == "Без комментария" || (Hinge && (N == "обычные" || N == "По умолчанию")))
    return {};
  return " " + N;
}

// The new name of fastener K of old list List (0 brackets, 1 screws, 2 dowels, 3
// hinges, 4 shelf supports); false when it keeps its own.
bool OldName(int List, const TKrepeg& K, std::string& Out)
{
  const std::string D = FloatToStrNoZeros(K.Diam), L = FloatToStrNoZeros(K.Dlina);
  const std::string C = Comment(K.txt, List == 3);
  // Diameter 5 and length 50 without a comment give the translated word followed by " 5*50".
  auto sized = [&](const char* Word) { return TranslateText(Word) + " " + D + "*" + L + C; };
  const int t = K.TipIz;
  switch (List) {
  case 0:
    if (t <= 1)
      return Out = TranslateText("Уголки") + C, true;
    return false;
  case 1:
    if (t <= 1) {
      // For types up to 1, a second point at the origin within Eps2D in both coordinates tells a
      // nail from a screw.
      const bool nail = std::fabs(K.tp2.xp) <= Editor().Eps2D && std::fabs(K.tp2.yp) <= Editor().Eps2D;
      return Out = sized(nail ? "Гвозди" : "Евровинты"), true;
    }
    if (t == 2 || t == 3)
      return Out = sized("Шурупы"), true;
    if (t == 4 || t == 5)
      return Out = sized("Гвозди"), true;
    return false;
  case 2:
    // Type 4 matches none of the tests in this case, so such a fastener keeps its own text.
    if (t <= 3)
      return Out = sized("Шканты"), true;
    if (t == 5 || t == 6)
      return Out = TranslateText("Эксцентрики") + C, true;
    if (t == 7 || t == 8)
      return Out = TranslateText("Стяжки") + C, true;
    return false;
  case 3: {
    std::string c = C;
    if (t == 1 || t == 10 || t == 20 || t == 30) {
      // The type supplies a wording only when the fastener has no comment of its own; type 1 then
      // gets none.
      if (c.empty())
        c = t == 10 ? " наружные" : t == 20 ? " 1/2" : t == 30 ? " внутренние" : "";
      return Out = TranslateText("Петли дверные") + c, true;
    }
    if (t == 2)
      return Out = TranslateText("Петли рояльные") + C, true;
    return false;
  }
  case 4:
    if (t == 1 || t == 2)
      return Out = TranslateText("Полкодержатели") + C, true;
    // Uses the text as it stands, not the filtered comment, and adds the length without the
    // diameter.
    if (t == 3)
      return Out = TranslateText("Направляющие") + " " + K.txt + " " + L, true;
    return false;
  default:
    return false;
  }
}

// Walks the tree depth first and passes each panel with the buffer that directly holds it. A
// panel's own contents are not searched, and an element with TmpNotWidim set is skipped along with
// everything inside it.
void ForPanelsIn(TOblBufer& L, const std::function<void(TBlockM&, TOblBufer&)>& Fn)
{
  for (int i = 0; i < L.Count(); ++i) {
    TElement* e = L.Items(i);
    if (e->TmpNotWidim)
      continue;
    if (auto* b = dynamic_cast<TBlockM*>(e))
      Fn(*b, L);
    else if ((e->nom == ElemBlock || e->nom == ElemAssembly) && e->Inner())
      ForPanelsIn(*e->Inner(), Fn);
  }
}

} // namespace

void MakeOldKrepNames(TBlockM& B, int Version)
{
  TOblKrep* lists[] = {&B.OblUgol1, &B.OblVint1, &B.OblSkant1, &B.OblPetli1, &B.OblPolkoder1};
  for (int l = 0; l < 5; ++l)
    for (int i = 0; i < lists[l]->Count(); ++i) {
      TKrepeg& k = lists[l]->Items(i);
      const bool dowel = l == 2 && k.TipIz <= 3;
      if (dowel && Version >= 61 && Version <= 69 && !k.txt.empty()) {
        // The name as read, less the prefix the old program put before it.
        const std::string prefix = TranslateText("Шканты") + " " + FloatToStrNoZeros(k.Diam) + "*" +
                                   FloatToStrNoZeros(k.Dlina) + " ";
        std::string t = Trim(k.txt);
        // Repeats because the prefix may stand there several times: with diameter 8 and length 30,
        // "Шканты 8*30 Шканты 8*30 Дуб" becomes "Дуб" if the word is not translated.
        while (!prefix.empty() && t.rfind(prefix, 0) == 0)
          t.erase(0, prefix.size());
        if (!t.empty())
          k.txt = t;
        continue;
      }
      // Up to version 60 a text is only a comment, so the name is rebuilt around it by OldName.
      // Later a text is already the name, and only an empty one is filled in.
      if (!k.txt.empty() && Version > 60)
        continue;
      std::string name;
      if (OldName(l, k, name))
        k.txt = name;
    }
}

void MakePetliDraw(TKrepeg& K)
{
  const std::vector<double>& M = K.MasParamKr;
  // Index 11 is the highest one read below, so fewer than 12 values cannot be drawn.
  if (M.size() < 12)
    return;
  const double eps = Editor().Eps2D;
  auto zero = [&](double v) { return std::fabs(v) <= eps; };
  if (zero(M[5]))
    return;
  TNotDrawGuard quiet;
  TOblBufer scratch{ScratchLayerNumber};
  {
    // The inner braces end the guard's life before scratch is copied, so the block is closed by
    // then.
    TOblWriteGuard block = NewBlock(scratch, "Petli", false);
    std::vector<Pnt> centres;
    // A non-zero M[4] gives two circles spaced by it, and M[11] adds one midway. M[5] = 22 and
    // M[4] = 48 give (22,-24) and (22,24), plus (22,0) when M[11] is non-zero. With M[4] zero the
    // middle circle is drawn regardless.
    if (!zero(M[4])) {
      centres.push_back({M[5], -M[4] / 2});
      centres.push_back({M[5], M[4] / 2});
    }
    if (!zero(M[11]) || zero(M[4]))
      centres.push_back({M[5], 0});
    const double r = M[9] / 2;
    // The cross lines overrun the circle by a length that grows as the scale shrinks: MstbTek 0.1
    // gives 20.
    const double over = 2 / Editor().Drafting.MstbTek;
    const TPColor c2 = Editor().Drafting.LineColors[2], c4 = Editor().Drafting.LineColors[4];
    for (const Pnt& c : centres) {
      AddOkr(block.Target(), TOkrSpec{.Color = c2, .LineType = 2, .Circle = {c, r}, .Thickness = -1});
      AddLin(block.Target(), TLinSpec{.Color = c4, .LineType = 4,
                                      .Seg = {{c.xp - r - over, c.yp}, {c.xp + r + over, c.yp}}, .Thickness = -1});
      AddLin(block.Target(), TLinSpec{.Color = c4, .LineType = 4,
                                      .Seg = {{c.xp, c.yp - r - over}, {c.xp, c.yp + r + over}}, .Thickness = -1});
    }
  }
  TOblBufer placed{ScratchLayerNumber};
  placed.CopyObl(scratch);
  // The shape was built around the origin, so it is turned about (0,0) by ugol and then shifted to
  // tp2, unscaled.
  RebuildAffin(placed, K.ugol, K.tp2.xp, K.tp2.yp, 1, Pnt{0, 0});
  K.OB->CopyObl(placed);
}

void MakeRectKontur(TBlockM& B, TColor a, bool b)
{
  TNotDrawGuard quiet;
  B.WorkObl0->AllClear();
  B.WorkObl1->AllClear();
  B.WorkObl2->AllClear();
  TOblBufer* o = nullptr;
  B.Dai_KonturPaneli(o);
  // The three outlines are cleared before this test, so a panel for which no outline buffer is
  // given ends up with none.
  if (!o)
    return;
  const Pnt at = ProjectPnt3(B.ProjKind(), B.p);
  Pnt p1 = at, p2{at.xp + B.X, at.yp + B.Y};
  // Type 2 extends downwards from the base point. For a base at (100,200), X 600 and Y 300 it
  // spans (100,-100) to (700,200), where the other types span (100,200) to (700,500).
  if (B.GetTipB() == 2) {
    p1 = {at.xp, at.yp - B.Y};
    p2 = {at.xp + B.X, at.yp};
  }
  AddRectangle(*o, TPColor{a, b}, 1, p1, p2);
}

void RelinkPanelsOkn(TOblOkn* Okn)
{
  if (!Okn)
    return;
  TNotDrawGuard quiet;
  // Views and layers are both walked from index 1, so entry 0 of each is not visited.
  for (int v = 1; v < Okn->Count(); ++v) {
    TOblWid& view = *Okn->Items(v);
    for (int l = 1; l < view.Count(); ++l) {
      TOblBufer& layer = *view.Items(l);
      ForPanelsIn(layer, [&](TBlockM& B, TOblBufer& Owner) {
        NewDraw(B);
        // Panels held in a scratch buffer are rebuilt too, but their stored address is left alone.
        if (Owner.Nomsl != ScratchLayerNumber) {
          B.AdresObl = &Owner;
          B.adresEl = Owner.IndexOf(&B);
        }
      });
    }
  }
}

// The count parameter goes unused, since a panel record carries the counts of its own lists.
void ReadPanelRecord(IFurnitureRecordInput& In, int32_t, TOblBufer& Target)
{
  if (In.OldPanelLayout())
    ReadPanelOld(In, Target);
  else
    ReadPanelCurrent(In, Target);
}

void ReadFurnitureItemRecord(IFurnitureRecordInput& In, int32_t, TOblBufer& Target)
{
  TMvrStreamWrapper& S = In.Stream();
  const uint16_t tip = S.ReadWord();
  const std::string imj = S.ReadShortString();
  const std::string kod = S.ReadShortString();
  // Older files hold the count as an Integer.
  const double kol = In.Version() >= FirstVersionDoubleQuantity ? S.ReadDouble() : double(S.ReadInteger());
  const int32_t n = S.ReadInteger();
  In.NeedBytes(n, 8, "furniture item value");
  auto f = std::make_unique<TMvrFurniture>(0, 0, tip);
  f->imjf = imj;
  f->kodf = kod;
  f->kolf = kol;
  if (n > 2)
    f->MasParam.resize(size_t(n));
  for (int32_t i = 0; i < n; ++i)
    f->MasParam[size_t(i)] = S.ReadDouble();
  TDraftModel* m = CurrentModel();
  // Outside a sheet read the item goes to the current model's OblSelect instead of the buffer
  // passed in; Target serves as the fallback when there is no model.
  TOblBufer& into = In.SheetRead() || !m ? Target : m->OblSelect;
  into.Add(std::move(f));
}

void ReadAssemblyRecord(IFurnitureRecordInput& In, int32_t Count, TOblBufer& Target)
{
  TMvrStreamWrapper& S = In.Stream();
  // This number, the quantity, the two points and the three doubles are read only to advance the
  // stream; a new assembly gets vers 1 whatever the file says.
  S.ReadInteger(); // vers
  const std::string imj = S.ReadShortString();
  const std::string kod = S.ReadShortString();
  const double s = S.ReadDouble();
  const double dl = S.ReadDouble();
  S.ReadInteger(); // kol
  Pnt3 t3;
  LoadFrom(S, t3);
  Pnt t2;
  LoadFrom(S, t2);
  for (int i = 0; i < 3; ++i)
    S.ReadDouble();
  if (Count < 0)
    In.StructureError("negative inner count " + std::to_string(Count));
  TSborkaM* made = nullptr;
  // No assembly is made for a count of zero, yet its extra parameters still follow in the stream
  // and are read into a list that is thrown away.
  if (Count != 0) {
    auto a = std::make_unique<TSborkaM>(TPColor{Target.Color, true});
    a->vers = 1;
    a->imj = imj;
    a->kod = kod;
    a->s = s;
    a->dl = dl;
    a->Structur->ImjS = imj;
    // Target owns the assembly from here on, and made merely points to it. Adding it first lets
    // the inner records go straight into its Structur.
    made = static_cast<TSborkaM*>(Target.Add(std::move(a)));
    CheckRecordCount(In, Count, "inner record");
    In.ReadRecords(*made->Structur, Count);
  }
  if (In.Version() >= FirstVersionNewFasteners) {
    LegacyPrice::TSPM dropped;
    ReadExtraParams(In, made ? made->DopParamSborka : dropped);
    if (made)
      AfterExtraParams(*made, In.Version());
  }
}

void InstallFurnitureFileReaders()
{
  TFurnitureReaders r;
  r.Panel = ReadPanelRecord;
  r.Item = ReadFurnitureItemRecord;
  r.Assembly = ReadAssemblyRecord;
  // Renumbering runs before linking, because panels share a fastener by equal numbers. Numbering
  // starts from 0 for each sheet.
  r.AfterSheet = [](TOblOkn& Okn, int Version) {
    int32_t next = 0;
    RenumberPanelsAndFasteners(Okn, next, Version);
    LinkFastenersAfterLoad(Version < FirstVersionNewFasteners, Okn, Version);
  };
  // A separate list is only linked, and its numbers stay as read.
  r.AfterList = [](TOblBufer& L, int Version) {
    LinkFastenersAfterLoad(Version < FirstVersionNewFasteners, L, Version);
  };
  r.RenumberSheet = [](TOblOkn& Okn, int Version) {
    int32_t next = 0;
    RenumberPanelsAndFasteners(Okn, next, Version);
  };
  r.RelinkPanels = [](TOblOkn& Okn) { RelinkPanelsOkn(&Okn); };
  InstallFurnitureReaders(std::move(r));
}
