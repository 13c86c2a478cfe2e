// The fasteners of sheet panels placed between the converted 3D panels: each legacy
// fastener record of kind 1 (or a lone hole record) becomes a fitting set against the
// faces of the panels it joins, with the holes of its records.
#include "draft2d/furniture2d/PanelBlock.h"
#include "fastenerlib/FastenerImport.h"
#include "fastenerlib/SheetImport.h"
#include "fastenerlib/SheetImportPanels.h"
#include "furniture/FurnPanel.h"
#include "geometry/ElemList2D.h"
#include "geometry/FastList.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/List3D.h"
#include "kernel3d/ObjectList3D.h"
#include "persistence/XBSDoc.h"

#include <algorithm>
#include <cmath>

namespace {

// Serves twice: a hole with a smaller diameter or depth is not made, and two fastener values no
// farther apart count as equal.
constexpr double HoleEps = 0.001;
// Hole-pattern records nearer than this to a double connector belong to it.
constexpr double PatternReach = 31;

// Objects that are neither a furniture panel nor an extrusion body give 0, here as in LowZ and
// PanelThickness.
double HighZ(TObject3D* P)
{
  if (auto* f = dynamic_cast<TFurnPanel*>(P))
    return f->HighZ();
  if (auto* e = dynamic_cast<TExtrusionBody*>(P))
    return e->HighZ();
  return 0;
}

double LowZ(TObject3D* P)
{
  if (auto* f = dynamic_cast<TFurnPanel*>(P))
    return f->LowZ();
  if (auto* e = dynamic_cast<TExtrusionBody*>(P))
    return e->LowZ();
  return 0;
}

double FullThickness(TObject3D* P) { return HighZ(P) - LowZ(P); }

// The magnitude of the panel's own thickness value, which may be negative; FullThickness measures
// from the lowest to the highest face instead.
double PanelThickness(TObject3D* P)
{
  if (auto* f = dynamic_cast<TFurnPanel*>(P))
    return std::abs(f->Thickness());
  if (auto* e = dynamic_cast<TExtrusionBody*>(P))
    return std::abs(e->Thickness());
  return 0;
}

TVector3d PanelToGlobal(TObject3D* Panel, const T2DPoint& P, double Z) { return Panel->ObjectToGlobal({P.x, P.y, Z}); }

// The normal points out of the panel on either face: along local Z at HighZ for the front, against
// it at LowZ for the back.
TPlane FacePlane(TObject3D* Panel, bool Back)
{
  const TVector3d n = Panel->NObjectToGlobal(Back ? -ZAxis : ZAxis).NormalizeVec();
  return PlaneByNormalAndPoint(n, Panel->ObjectToGlobal({0, 0, Back ? LowZ(Panel) : HighZ(Panel)}));
}

// The turn carrying unit vector A onto unit vector B, applied to V.
TVector3d TurnFromTo(const TVector3d& A, const TVector3d& B, const TVector3d& V)
{
  const double c = A * B;
  // The general formula below divides by 1 + c, which goes to zero for opposite vectors, so they
  // are handled apart. Here * between vectors is the dot product and / the cross product.
  if (c < -1 + 1e-12) {
    // Half a turn about any axis across A.
    TVector3d axis = A / XAxis;
    // When A lies along X the first product vanishes, and Y serves as the helper axis.
    if (axis.Length() < 1e-6)
      axis = A / YAxis;
    axis.Normalize();
    return axis * (2 * (axis * V)) - V;
  }
  const TVector3d w = A / B;
  // Rotation written without angles: for A = X and B = Y, c is 0 and w is Z, so V = X is carried
  // to Y.
  return V * c + w / V + w * ((w * V) / (1 + c));
}

void SetGlobalPosition(TObject3D& Obj, const TVector3d& P)
{
  // A position is stored relative to the owner, so a global point has to be converted first;
  // without an owner the two are the same.
  Obj.SetPosition(Obj.Owner() ? Obj.Owner()->GlobalToObject(P) : P);
}

// Local axis From of Obj along the global direction D.
void TurnAxisTo(TObject3D& Obj, const TVector3d& From, const TVector3d& D)
{
  // TurnFromTo expects unit vectors: D is normalised here, while From must already have length 1.
  // The object receives the turned Z and Y axes, in that order.
  const TVector3d d = D.NormalizeVec();
  Obj.OrientGCS(TurnFromTo(From, d, ZAxis), TurnFromTo(From, d, YAxis));
}

// The foot of the perpendicular from P. Dir may have any length but zero, as it is normalised
// first.
TVector3d ProjectOnLine(const TVector3d& P, const TVector3d& Origin, const TVector3d& Dir)
{
  const TVector3d d = Dir.NormalizeVec();
  return Origin + d * ((P - Origin) * d);
}

// Looks for the markers anywhere in the name, with exact letter case; a hit takes the hole out of
// the estimate.
bool NameNotForEstimate(const std::string& S)
{
  for (const char* marker : {"Отв.г", "Отв. г", "Отв.с", "Отв.т"})
    if (S.find(marker) != std::string::npos)
      return true;
  return false;
}

// Compares the first MasCount values, which Find has already made sure is the same number for
// both. 16.0004 and 16 count as equal, 16.01 and 16 do not.
bool SameValues(const TKrepeg& A, const TKrepeg& B)
{
  const size_t n = size_t(std::max(A.MasCount, 0));
  if (A.MasParamKr.size() < n || B.MasParamKr.size() < n)
    return A.MasParamKr.size() == B.MasParamKr.size();
  for (size_t i = 0; i < n; ++i)
    if (std::abs(A.MasParamKr[i] - B.MasParamKr[i]) > HoleEps)
      return false;
  return true;
}

} // namespace

// ---- the cache -------------------------------------------------------------------------

TCachedFastener* TFastenersCache::Find(const TKrepeg& Src) const
{
  // The index narrows the search to records with the same text, kind and value count; the values
  // themselves are compared one by one, since a tolerance cannot be part of a key.
  const auto it = FIndex.find(TKey{Src.txt, Src.Tipkr, Src.MasCount});
  if (it == FIndex.end())
    return nullptr;
  for (TCachedFastener* f : it->second)
    if (SameValues(*f->Data, Src))
      return f;
  return nullptr;
}

// FItems owns the fastener and the index only points to it. The key is read from Data, so Data
// must be set before the call.
TCachedFastener* TFastenersCache::Add(std::unique_ptr<TCachedFastener> F)
{
  TCachedFastener* p = F.get();
  FIndex[TKey{p->Data->txt, p->Data->Tipkr, p->Data->MasCount}].push_back(p);
  FItems.push_back(std::move(F));
  return p;
}

// Converts a record once and gives out copies of the result. When conversion fails nothing is
// cached, so an equal record tries again, and the caller gets a fastener that carries only a name.
TFastener* TLDWImporter::CachedFastener(const TKrepeg& Rec, T3DObjectList& Owner)
{
  TDesigner3D* ds = Owner.DS();
  TCachedFastener* cached = FFastCache->Find(Rec);
  if (!cached) {
    TParamKrepej pk(Rec.Tipkr);
    pk.imj = Rec.txt;
    // MasCount may be negative or exceed the stored values, so the number copied is held between 0
    // and what is there.
    const size_t n = std::min(size_t(std::max(Rec.MasCount, 0)), Rec.MasParamKr.size());
    pk.MasParam.assign(Rec.MasParamKr.begin(), Rec.MasParamKr.begin() + std::ptrdiff_t(n));
    auto list = TObject3D::Create<T3DObjectList>(ds);
    auto article = TObject3D::Create<TFurnArticle>(ds);
    if (FFastenerImp->ConvertFastener(*article, pk, *list)) {
      list->Build();
      auto f = TObject3D::Create<TCachedFastener>(ds);
      // The article knows its rotated parts by ID only; they are looked up as objects before the
      // model is made, and IDs that find nothing are left out.
      TList3D rotated;
      for (int i = 0; i < article->RotationList.Count(); ++i)
        if (TObject3D* obj = ds->FindObject(article->RotationList.GetIDs(i)))
          rotated.Add(obj);
      f->MakeFromModel(list.get(), &rotated);
      f->SizeChanged();
      article->AssignToFastener(f.get());
      f->SetName(Rec.txt);
      // The copy becomes the cache key in Add and is what later records are compared with, so it
      // must come first.
      f->Data = Rec.Copy();
      cached = FFastCache->Add(std::move(f));
    }
  }
  auto* f = TObject3D::CreateOwned<TFastener>(&Owner);
  if (cached) {
    f->Assign(cached);
    f->Build();
  }
  f->SetName(Rec.txt);
  return f;
}

// FBlockMList and FPanelList run in parallel: the panel at an index is the conversion of the block
// at the same index. Null means that the block is not listed or its panel entry is null.
TObject3D* TLDWImporter::PanelOfBlock(const TBlockM* Block) const
{
  for (size_t i = 0; i < FBlockMList.size(); ++i)
    if (FBlockMList[i] == Block)
      return FPanelList[i];
  return nullptr;
}

// ---- placement -------------------------------------------------------------------------

// The placement of one fastener record; the importer's lists give the panels.
class TFastenerPlacer {
public:
  // Made for a single record and a single call of Place, because CollectPanels appends to Panels
  // without clearing it.
  TFastenerPlacer(TLDWImporter& AImp, TBlockM& ABlock, TKrepeg& ARec) : Imp(AImp), Block(ABlock), Rec(ARec) {}

  void Place()
  {
    // Nothing is created before all panels are known, so a record with an unconverted panel leaves
    // no trace. Kinds without a case, such as 12, are passed over as well.
    if (!CollectPanels())
      return;
    if (Rec.TipIz == 1) {
      switch (Rec.Tipkr) {
      case 1:
        LAngle();
        break;
      case 2:
      case 5:
      case 6:
        Screw();
        break;
      case 3:
        ShelfSupport();
        break;
      case 4:
        Dowel();
        break;
      case 7:
        Connector();
        break;
      case 8:
      case 9:
        Hole();
        break;
      case 10:
      case 11:
        Hinge();
        break;
      case 13:
        DoubleConnector();
        break;
      default:
        break;
      }
    } else if ((Rec.TipIz == 2 && Rec.Tipkr == 9) || (Rec.TipIz == 0 && Rec.Tipkr == 3)) {
      Hole();
    }
  }

private:
  TLDWImporter& Imp;
  TBlockM& Block;
  TKrepeg& Rec;
  // Panels[i] is the converted Blocks[i]; index 0 is the panel that the record's own point and
  // holes are measured on.
  std::vector<TBlockM*> Blocks;
  std::vector<TObject3D*> Panels;

  // The joined panels; false when any of them was not converted.
  bool CollectPanels()
  {
    Blocks = Rec.MasP;
    // A record that names no panels belongs to the block it was found in.
    if (Blocks.empty())
      Blocks.push_back(&Block);
    for (TBlockM* b : Blocks) {
      TObject3D* p = Imp.PanelOfBlock(b);
      if (!p)
        return false;
      Panels.push_back(p);
    }
    return true;
  }

  // Records of one fastener share the number Fnom across panels. The search may come back to the
  // record itself when the block is its own; that is no partner, so null is returned.
  TKrepeg* PartnerRecord(size_t Index) const
  {
    if (Index >= Blocks.size())
      return nullptr;
    const int i = Blocks[Index]->OblKrepPanel.FindNom(Rec.Fnom);
    if (i < 0)
      return nullptr;
    TKrepeg& k = Blocks[Index]->OblKrepPanel.Items(i);
    return &k == &Rec ? nullptr : &k;
  }

  // The partner record on the second joined panel; null without one.
  TKrepeg* JoinedPartner() const { return Panels.size() < 2 ? nullptr : PartnerRecord(1); }

  // Starts from the first panel's owner and moves to the owner it shares with each further panel,
  // the last one found being kept. The import's destination stands in when there is none.
  T3DObjectList* CommonOwner(size_t Count) const
  {
    T3DObjectList* owner = Panels[0]->Owner();
    for (size_t i = 1; i < Count && i < Panels.size(); ++i)
      if (T3DObjectList* o = Panels[0]->FindCommonOwner(Panels[i]))
        owner = o;
    return owner ? owner : Imp.FDest;
  }

  TFastener* NewFastener(size_t PanelCount)
  {
    auto* f = TObject3D::CreateOwned<TFastener>(CommonOwner(PanelCount));
    f->SetName(Rec.txt);
    return f;
  }

  // The face a record stands on: its direction into the panel and its depth.
  void FaceDirection(TObject3D* Panel, bool Speredi, TVector3d& D, double& Z) const
  {
    // For a panel from z = 0 to 16, Speredi gives z = 16 and a direction along -Z; otherwise z = 0
    // and +Z.
    D = Panel->NObjectToGlobal(Speredi ? -ZAxis : ZAxis).NormalizeVec();
    Z = Speredi ? HighZ(Panel) : LowZ(Panel);
  }

  TVector3d RecordPoint(size_t Index, const TKrepeg& R, double Z) const
  {
    return PanelToGlobal(Panels[Index], PanelPoint(R.tp2, *Blocks[Index]), Z);
  }

  // Carries the hole from sheet coordinates through the panel and global space into the fastener's
  // own. The fastener must therefore be placed and turned before this call, or the hole would move
  // along with it later.
  bool MakeLegacyHole(TObject3D* Panel, const LegacyPrice::TpntOtw& H, THole& Hole, const TBlockM& B,
                      TFastener& F) const
  {
    Hole.SetDiameter(H.diam);
    // A through hole ignores its recorded depth Gl and takes the block's Z.
    if (H.skw) {
      Hole.SetDrillMode(hdmThrough);
      Hole.SetDepth(B.Z);
    } else {
      Hole.SetDrillMode(hdmBlind);
      Hole.SetDepth(H.Gl);
    }
    if (Hole.Diameter() < HoleEps || Hole.Depth() < HoleEps)
      return false;
    const T2DPoint p = PanelPoint(H.tp2, B);
    double z;
    TVector3d dir;
    // A hole in the edge runs within the panel plane at angle Ugolk, at a distance dx from one
    // face: with thickness 16 and dx 5, z is 11 when speredi is set and 5 otherwise.
    if (H.torec) {
      z = H.speredi ? PanelThickness(Panel) - H.dx : H.dx;
      dir = TVector3d(std::cos(H.Ugolk), std::sin(H.Ugolk), 0);
    } else if (H.speredi) {
      z = B.Z;
      dir = -ZAxis;
    } else {
      z = 0;
      dir = ZAxis;
    }
    const TVector3d gp = PanelToGlobal(Panel, p, z);
    const TVector3d gd = Panel->NObjectToGlobal(dir);
    Hole.SetPosition(F.GlobalToObject(gp));
    Hole.SetDirection(F.NGlobalToObject(gd).NormalizeVec());
    return true;
  }

  void AddHolesOf(TObject3D* Panel, const TBlockM& B, const TKrepeg& R, TFastener& F) const
  {
    for (int i = 0; i < R.MasOtw.Count(); ++i) {
      const LegacyPrice::TpntOtw& h = R.MasOtw.Items(i);
      auto hole = std::make_unique<THole>();
      // Holes refused as too small are freed with the unique_ptr; accepted ones pass to the
      // fastener.
      if (MakeLegacyHole(Panel, h, *hole, B, F))
        F.Holes().Add(std::move(hole));
    }
  }

  // Belongs after the last hole is added. DoubleConnector collects holes from more panels than
  // AddLegacyHoles does, so it makes this call itself.
  void FinishHoles(TFastener& F) const
  {
    F.DrillHoles();
    F.MakeFromHoles();
    F.Build();
  }

  // The holes of the own record in panel 1 and of the partner's in panel 2, drilled.
  void AddLegacyHoles(TFastener& F, const TKrepeg* Partner)
  {
    // The offset set here is that of the first panel; a kind that needs another value has to set
    // it after this method.
    F.SetParamOffset(FullThickness(Panels[0]));
    AddHolesOf(Panels[0], *Blocks[0], Rec, F);
    if (Partner && Panels.size() > 1)
      AddHolesOf(Panels[1], *Blocks[1], *Partner, F);
    FinishHoles(F);
  }

  // Y along the line where the two face planes meet, Z along Normal, at the record
  // point (z 0) projected onto that line; false when the planes do not meet.
  bool PlaceOnPlanes(TFastener& F, const TPlane& P1, const TPlane& P2, const TVector3d& Normal)
  {
    TVector3d dir, point;
    if (!IntersectPlanes(P1, P2, dir, point))
      return false;
    // Turned first and then moved, after the planes are known to meet, so a false result leaves
    // the fastener as it was.
    F.OrientGCS(Normal, dir.NormalizeVec());
    SetGlobalPosition(F, ProjectOnLine(RecordPoint(0, Rec, 0), point, dir));
    return true;
  }

  void LAngle()
  {
    TKrepeg* partner = JoinedPartner();
    if (!partner)
      return;
    TFastener* f = Imp.CachedFastener(Rec, *CommonOwner(2));
    f->SetParamType(pftLCorner);
    // FacePlane asks for the back face while the record states the front one, hence the negation.
    const TPlane p1 = FacePlane(Panels[0], !Rec.Speredi);
    const TPlane p2 = FacePlane(Panels[1], !partner->Speredi);
    if (!PlaceOnPlanes(*f, p1, p2, p2.N)) {
      // The fastener already belongs to its owner, so returning is not enough: it must be freed or
      // it would stay in the model unplaced.
      f->Free();
      return;
    }
    // A converted fastener may bring its own holes; the record's are used only when it has none.
    if (f->Holes().Count() == 0)
      AddLegacyHoles(*f, partner);
  }

  void Connector()
  {
    TKrepeg* partner = JoinedPartner();
    if (!partner)
      return;
    TFastener* f = NewFastener(2);
    f->SetParamType(pftMiniFix);
    f->SetDatumMode(fdmFaceFace);
    // As in LAngle, the place comes from the line where the two faces meet, but here local Z
    // follows the first panel's normal, not the second's.
    const TPlane p1 = FacePlane(Panels[0], !Rec.Speredi);
    const TPlane p2 = FacePlane(Panels[1], !partner->Speredi);
    // Without a common line the connector stays in the model where it was made.
    if (PlaceOnPlanes(*f, p1, p2, p1.N))
      AddLegacyHoles(*f, partner);
  }

  void Dowel()
  {
    TKrepeg* partner = JoinedPartner();
    if (!partner)
      return;
    TFastener* f = NewFastener(2);
    f->SetParamType(pftPin);
    f->SetDatumMode(fdmFaceButt);
    // The face opposite to the one FaceDirection would give: for a panel from 0 to 16 with Speredi
    // set, the dowel starts at z = 0 and its X axis points along +Z.
    const TVector3d d = Panels[0]->NObjectToGlobal(Rec.Speredi ? ZAxis : -ZAxis);
    const double z = Rec.Speredi ? LowZ(Panels[0]) : HighZ(Panels[0]);
    TurnAxisTo(*f, XAxis, d);
    SetGlobalPosition(*f, RecordPoint(0, Rec, z));
    AddLegacyHoles(*f, partner);
  }

  void Screw()
  {
    TKrepeg* partner = JoinedPartner();
    if (!partner)
      return;
    TFastener* f = Imp.CachedFastener(Rec, *CommonOwner(2));
    f->SetParamType(pftScrew);
    f->SetDatumMode(fdmFaceButt);
    TVector3d d;
    double z;
    FaceDirection(Panels[0], Rec.Speredi, d, z);
    TurnAxisTo(*f, XAxis, d);
    SetGlobalPosition(*f, RecordPoint(0, Rec, z));
    // Holes copied from the cached model are dropped, because those of the records are added next
    // and would otherwise lie on top of them.
    f->Holes().Clear();
    AddLegacyHoles(*f, partner);
    // The screw's offset is the thickness of the panel it goes into.
    f->SetParamOffset(FullThickness(Panels[1]));
  }

  // Shelf supports and their hole patterns: on the face, shifted up by value 2.
  void PlaceAsShelfSupport(TFastener& F)
  {
    TVector3d d;
    double z;
    FaceDirection(Panels[0], Rec.Speredi, d, z);
    TVector3d at = RecordPoint(0, Rec, z);
    // The point is global by now, so the shift goes along global Y whatever way the panel is
    // turned. A record with fewer than two values is not shifted.
    if (Rec.MasParamKr.size() > 1)
      at.y += Rec.MasParamKr[1];
    // Local Z points down and local Y lies level across the face: for d along +Z, local Y is -X.
    F.OrientGCS(-YAxis, (d / YAxis).NormalizeVec());
    SetGlobalPosition(F, at);
  }

  void ShelfSupport()
  {
    TFastener* f = NewFastener(1);
    f->SetParamType(pftShelfPin);
    f->SetDatumMode(fdmFaceFace);
    PlaceAsShelfSupport(*f);
    if (f->Holes().Count() == 0)
      AddLegacyHoles(*f, nullptr);
  }

  void Hole()
  {
    // A hole belongs to one panel; a record that joins several is passed over.
    if (Panels.size() != 1)
      return;
    TFastener* f = NewFastener(1);
    // Holes with a marked name, and lone records of TipIz 0, are kept out of the estimate.
    if (NameNotForEstimate(Rec.txt) || Rec.TipIz == 0)
      f->SetForEstimate(false);
    if (Rec.Tipkr == 3)
      f->SetParamType(pftShelfPin);
    if (Rec.TipIz == 0 && Rec.Tipkr == 3) {
      f->SetDatumMode(fdmFaceFace);
      PlaceAsShelfSupport(*f);
    } else {
      TVector3d d;
      double z;
      if (Rec.TipIz == 1) {
        FaceDirection(Panels[0], Rec.Speredi, d, z);
      } else {
        z = 0;
        // A hole in the edge takes its depth across the panel from its first hole: thickness 16
        // and dx 5 give 11 when speredi is set, else 5. Without holes it stays at z = 0.
        if (Rec.MasOtw.Count() > 0) {
          const LegacyPrice::TpntOtw& h = Rec.MasOtw.Items(0);
          z = h.speredi ? FullThickness(Panels[0]) - h.dx : h.dx;
        }
        d = Panels[0]->NObjectToGlobal(TVector3d(std::cos(Rec.ugol), std::sin(Rec.ugol), 0));
      }
      f->SetDatumMode(fdmFace);
      // The drilling direction is the fastener's local -Z here, unlike the screw and dowel, which
      // use X.
      TurnAxisTo(*f, -ZAxis, d);
      SetGlobalPosition(*f, RecordPoint(0, Rec, z));
    }
    AddLegacyHoles(*f, nullptr);
  }

  void Hinge()
  {
    TKrepeg* partner = PartnerRecord(1);
    TFastener* f = NewFastener(partner ? 2 : 1);
    f->SetParamType(pftHinge);
    f->SetDatumMode(fdmFaceFace);
    TObject3D* panel = Panels[0];
    const TPlane p1 = FacePlane(panel, !Rec.Speredi);
    // Without a second panel the plane z = 0 of the first stands in; it never meets
    // the face, so the hinge is set by its angle.
    TPlane p2 = partner && Panels.size() > 1 ? FacePlane(Panels[1], !partner->Speredi)
                                             : PlaneByNormalAndPoint(panel->NObjectToGlobal(ZAxis).NormalizeVec(),
                                                                     panel->ObjectToGlobal({0, 0, 0}));
    // Also fails when two joined faces are parallel. The hinge then stands on the face opposite to
    // Speredi, with local Z in the panel plane at the angle ugol and local Y across both that and
    // the face normal.
    if (!PlaceOnPlanes(*f, p1, p2, p2.N)) {
      const double z = Rec.Speredi ? LowZ(panel) : HighZ(panel);
      SetGlobalPosition(*f, RecordPoint(0, Rec, z));
      const TVector3d n2 = panel->NObjectToGlobal(TVector3d(std::cos(Rec.ugol), std::sin(Rec.ugol), 0)).NormalizeVec();
      // The second plane is replaced as well, because SetHingeOffset measures against it below.
      p2 = PlaneByNormalAndPoint(n2, RecordPoint(0, Rec, z));
      f->OrientGCS(n2, (p1.N / n2).NormalizeVec());
    }
    AddLegacyHoles(*f, partner);
    SetHingeOffset(*f, p1, p2);
  }

  // The farthest the first panel's edge reaches behind the second plane, seen on the
  // first face, starting from -100.
  void SetHingeOffset(TFastener& F, const TPlane& P1, const TPlane& P2)
  {
    TObject3D* panel = Panels[0];
    // Both planes are brought into the panel's own coordinates, where the contour points lie.
    const TVector3d n1 = panel->NGlobalToObject(P1.N).NormalizeVec();
    const TVector3d q1 = panel->GlobalToObject(P1.GetPoint());
    const TVector3d n2 = panel->NGlobalToObject(P2.N).NormalizeVec();
    const TVector3d q2 = panel->GlobalToObject(P2.GetPoint());
    double value = -100;
    if (auto* fp = dynamic_cast<TFurnPanel*>(panel)) {
      const T2DElemList& c = fp->Contour();
      TVectorList points;
      for (int i = 0; i < c.Count(); ++i)
        c[i]->Approximate(1.0, points, 0);
      for (int j = 0; j < points.Count(); ++j) {
        TVector3d p = points[j];
        // Drops the point onto the first face, so that only distance within that face counts.
        p = p - n1 * ((p - q1) * n1);
        // Positive on the negative side of the second plane.
        value = std::max(value, -((p - q2) * n2));
      }
    }
    TXBSDoc doc("ParData");
    doc.FindOrCreate("HingeOffset")->SetValue(TVariant(value));
    F.SetAdvParamData(&doc);
  }

  void DoubleConnector()
  {
    TKrepeg* partner = PartnerRecord(1);
    // The first hole of each record provides the two points the connector is set by, so both
    // records must have one.
    if (Panels.size() < 2 || !partner || Rec.MasOtw.Count() == 0 || partner->MasOtw.Count() == 0)
      return;
    TFastener* f = NewFastener(std::min<size_t>(Panels.size(), 4));
    f->SetParamType(pftDblMiniFix);
    f->SetDatumMode(fdmFaceEdge);
    // The first hole's point on panel I, either on the face the record names or at z = 0.
    const auto pointOf = [&](size_t I, const TKrepeg& R, bool AtSide) {
      const double z = !AtSide ? 0 : R.Speredi ? HighZ(Panels[I]) : LowZ(Panels[I]);
      return PanelToGlobal(Panels[I], PanelPoint(R.MasOtw.Items(0).tp2, *Blocks[I]), z);
    };
    const TVector3d a = pointOf(0, Rec, true);
    const TVector3d b = pointOf(1, *partner, true);
    const TVector3d d1 = Panels[0]->NObjectToGlobal(Rec.Speredi ? ZAxis : -ZAxis).NormalizeVec();
    // Local Y follows the first panel's normal, and local Z stands across both it and the line
    // joining the two holes.
    f->OrientGCS((d1 / (b - a).NormalizeVec()).NormalizeVec(), d1);
    // The connector sits halfway between the two holes, measured at z = 0 and not on the faces.
    const TVector3d at = (pointOf(0, Rec, false) + pointOf(1, *partner, false)) * 0.5;
    SetGlobalPosition(*f, at);
    if (f->Holes().Count() == 0) {
      AddOwnAndPartnerHoles(*f, partner);
      // Third and fourth panels add their holes if they hold a record of the same number; the
      // limit of 4 matches the owner chosen above.
      for (size_t i = 2; i < Blocks.size() && i < 4; ++i)
        if (const TKrepeg* r = PartnerRecord(i))
          AddHolesOf(Panels[i], *Blocks[i], *r, *f);
    }
    // The hole patterns drawn beside the connector on any panel.
    for (size_t i = 0; i < Imp.FBlockMList.size(); ++i) {
      TBlockM& pb = *Imp.FBlockMList[i];
      TObject3D* pp = Imp.FPanelList[i];
      for (int k = 0; k < pb.OblKrepPanel.Count(); ++k) {
        const TKrepeg& r = pb.OblKrepPanel.Items(k);
        if (r.TipIz != 0 || r.Tipkr != 13)
          continue;
        // The distance is taken in global space from the connector's centre, so the panel need not
        // be among the joined ones. A pattern 30 away is taken, one at exactly 31 is not.
        if ((PanelToGlobal(pp, PanelPoint(r.tp2, pb), 0) - at).Length() < PatternReach)
          AddHolesOf(pp, pb, r, *f);
      }
    }
    // Drilling waits until the patterns are in, and the offset is set by hand because
    // AddLegacyHoles is not used on this path.
    FinishHoles(*f);
    f->SetParamOffset(FullThickness(Panels[0]));
  }

  // Only adds holes; unlike AddLegacyHoles it neither drills them nor sets the offset.
  void AddOwnAndPartnerHoles(TFastener& F, const TKrepeg* Partner)
  {
    AddHolesOf(Panels[0], *Blocks[0], Rec, F);
    if (Partner)
      AddHolesOf(Panels[1], *Blocks[1], *Partner, F);
  }
};

// Needs the block and panel lists filled beforehand, since every placement looks its panels up
// there. Without a destination it does nothing.
void TLDWImporter::PlaceFasteners()
{
  if (!FDest)
    return;
  // Lives to the end of the method, so one update bracket on the destination spans all placements.
  TUpdateBracket3D update(FDest);
  for (TBlockM* b : FBlockMList)
    for (int k = 0; k < b->OblKrepPanel.Count(); ++k)
      TFastenerPlacer(*this, *b, b->OblKrepPanel.Items(k)).Place();
}
