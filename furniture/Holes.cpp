/*
 * Stores holes in three formats and finds where the holes of fittings enter and leave bodies by
 * casting rays. THoleDrilling gathers bodies and fittings, then DrillHoles passes the pairs whose
 * boxes meet to DrillHole and files each result under both the body and the fitting. The
 * connection queries are built on that: two objects are joined when a fitting has holes drilled in
 * both. Bodies and fittings are held by plain pointers and must outlive the records, while drilled
 * holes are owned by their lists. Drilling can also write a new depth into a fitting's own through
 * holes.
 */
#include "furniture/Holes.h"

#include "furniture/FurnitureModel.h"
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/List3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectClone3D.h"
#include "kernel3d/ObjectList3D.h"
#include "persistence/ContourStore.h"
#include "persistence/ExStream.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "services/XmlValues.h"

#include <pugixml.hpp>

#include <cmath>

// THole

THoleDrillMode DrillModeOf(int32_t Value, const std::string& Owner)
{
  // The range is checked before the cast, so a stored 2 becomes hdmBlind while 3 or -1 raises.
  if (Value < hdmAutomatic || Value > hdmBlind) {
    throw EReadError("Invalid drill mode " + std::to_string(Value) + " of " + Owner);
  }
  return static_cast<THoleDrillMode>(Value);
}

void THole::SetContour(const T2DElemList* Value)
{
  if (!Value) {
    FContour.reset();
    return;
  }
  // The copy is finished before the old contour is released, so passing the hole's own contour
  // works.
  auto copy = std::make_unique<T2DElemList>();
  copy->Assign(*Value);
  FContour = std::move(copy);
}

TMatrix4 THole::TransformMatrix() const
{
  // The rotation turns +Z onto the direction and the last row holds the translation, so the hole's
  // origin lands on Position.
  TMatrix4 m = CreateRotationMatrixFromTo(ZAxis, FDirection);
  m[3][0] = FPosition.x;
  m[3][1] = FPosition.y;
  m[3][2] = FPosition.z;
  return m;
}

void THole::Transform(const TMatrix4& Matrix)
{
  // The old matrix has to be taken before position and direction change, since the contour is
  // still expressed in it.
  const TMatrix4 m0 = TransformMatrix();
  FPosition = TransformPoint(FPosition, Matrix);
  FDirection = TransformDirection(FDirection, Matrix);
  if (FContour) {
    // The outline keeps its place in space, seen from the moved hole.
    const TMatrix4 m1 = AffineMatrixInverse(TransformMatrix());
    // Contour points go from the old hole system into space, through Matrix, and back into the new
    // hole system. This is needed because the rotation built from the direction alone need not
    // carry the turn about the axis that Matrix contains.
    const TMatrix4 total = MultiplyMatrices(m1, MultiplyMatrices(Matrix, m0));
    FContour->Transform(Matrix4ToMatrix2D(total));
  }
}

void THole::Assign(const THole& Src)
{
  if (&Src == this) {
    return;
  }
  // The copy goes through SaveTo and LoadFrom, so a field added to that pair is copied here too,
  // and one left out of it keeps its value in the target.
  TExMemStream s;
  Src.SaveTo(s);
  // Writing leaves the stream at its end, so it is rewound before reading.
  s.MemStream().SetPosition(0);
  LoadFrom(s);
}

bool THole::CompareHole(const THole& Hole) const
{
  // Contour, Tag and Optional take no part: holes that differ just in those compare as equal.
  return VectorsEqual(FPosition, Hole.FPosition) && VectorsEqual(FDirection, Hole.FDirection) &&
         std::fabs(FRadius - Hole.FRadius) < Eps && std::fabs(FDepth - Hole.FDepth) < Eps &&
         FDrillMode == Hole.FDrillMode;
}

bool THole::RayIntersect(TRayInfo* Ray) const
{
  // Testing in hole coordinates reduces the hole to a cylinder on Z from 0 to FDepth. The matrix
  // only turns and shifts, so t is the same distance in the ray's own system. The radius is used
  // even when there is a contour.
  const TMatrix4 inv = AffineMatrixInverse(TransformMatrix());
  const TVector3d p = TransformPoint(Ray->Position(), inv);
  const TVector3d d = TransformDirection(Ray->Direction(), inv);
  double t = 0;
  if (!RayCylinderIntersect(p, d, t, FRadius, 0, FDepth)) {
    return false;
  }
  // Eps lets a hit level with the current nearest one count as well.
  if (Ray->Distance() + Eps > t) {
    Ray->SetDistance(t);
    return true;
  }
  return false;
}

void THole::SaveTo(TExStream& Stream) const
{
  // The values carry no names in the stream, so LoadFrom must read them in exactly this order; the
  // flag before the contour tells it whether one follows.
  Stream.WriteVector(FPosition);
  Stream.WriteVector(FDirection);
  Stream.WriteDouble(FRadius);
  Stream.WriteDouble(FDepth);
  Stream.WriteInteger(FDrillMode);
  Stream.WriteBool(FContour != nullptr);
  if (FContour) {
    SaveElemListToStream(Stream, *FContour);
  }
}

void THole::LoadFrom(TExStream& Stream)
{
  FContour.reset();
  FPosition = Stream.ReadVector();
  FDirection = Stream.ReadVector();
  FRadius = Stream.ReadDouble();
  FDepth = Stream.ReadDouble();
  FDrillMode = DrillModeOf(Stream.ReadInteger(), "a hole");
  if (Stream.ReadBool()) {
    FContour = std::make_unique<T2DElemList>();
    LoadElemListFromStream(Stream, *FContour, true);
  }
}

void THole::SaveToXBS(TXBSNode* Node) const
{
  Node->WriteFloat("X", FPosition.x);
  Node->WriteFloat("Y", FPosition.y);
  Node->WriteFloat("Z", FPosition.z);
  Node->WriteFloat("DirX", FDirection.x);
  Node->WriteFloat("DirY", FDirection.y);
  Node->WriteFloat("DirZ", FDirection.z);
  Node->WriteFloat("Radius", FRadius);
  Node->WriteFloat("Depth", FDepth);
  Node->WriteInteger("Tag", FTag);
  Node->WriteInteger("DrillMode", FDrillMode);
  // A round hole writes no Contour node, and its absence is what LoadFromXBS reads as round.
  // Unlike the stream form, this one also keeps Tag.
  if (FContour) {
    SaveElemListToXBS(*Node->NodeNew("Contour"), *FContour);
  }
}

void THole::LoadFromXBS(TXBSNode* Node)
{
  FContour.reset();
  FPosition = TVector3d(Node->ReadFloat("X"), Node->ReadFloat("Y"), Node->ReadFloat("Z"));
  FDirection = TVector3d(Node->ReadFloat("DirX"), Node->ReadFloat("DirY"), Node->ReadFloat("DirZ"));
  FRadius = Node->ReadFloat("Radius");
  FDepth = Node->ReadFloat("Depth");
  FTag = Node->ReadInteger("Tag");
  FDrillMode = DrillModeOf(Node->ReadInteger("DrillMode"), "a hole");
  if (TXBSNode* c = Node->FindNode("Contour")) {
    FContour = std::make_unique<T2DElemList>();
    LoadElemListFromXBS(c, *FContour, true);
  }
}

void THole::SaveToXml(pugi::xml_node& Node) const
{
  // The last argument matches the one LoadFromXml passes for the same name, so the two should be
  // changed together.
  XmlWriteFloat(Node, "X", FPosition.x, 0);
  XmlWriteFloat(Node, "Y", FPosition.y, 0);
  XmlWriteFloat(Node, "Z", FPosition.z, 0);
  XmlWriteFloat(Node, "DirX", FDirection.x, 0);
  XmlWriteFloat(Node, "DirY", FDirection.y, 0);
  XmlWriteFloat(Node, "DirZ", FDirection.z, 0);
  XmlWriteFloat(Node, "Radius", FRadius, 0);
  XmlWriteFloat(Node, "Depth", FDepth, 0);
  XmlWriteInt(Node, "Tag", FTag, 0);
  XmlWriteInt(Node, "DrillMode", FDrillMode, 0);
  if (FContour) {
    pugi::xml_node c = Node.append_child("Contour");
    SaveElemListToXml(c, *FContour);
  }
}

void THole::LoadFromXml(const pugi::xml_node& Node)
{
  FContour.reset();
  FPosition = TVector3d(XmlReadFloat(Node, "X", 0), XmlReadFloat(Node, "Y", 0), XmlReadFloat(Node, "Z", 0));
  FDirection = TVector3d(XmlReadFloat(Node, "DirX", 0), XmlReadFloat(Node, "DirY", 0), XmlReadFloat(Node, "DirZ", 0));
  FRadius = XmlReadFloat(Node, "Radius", 0);
  FDepth = XmlReadFloat(Node, "Depth", 0);
  FTag = XmlReadInt(Node, "Tag", 0);
  FDrillMode = DrillModeOf(XmlReadInt(Node, "DrillMode", 0), "a hole");
  if (pugi::xml_node c = Node.child("Contour")) {
    FContour = std::make_unique<T2DElemList>();
    LoadElemListFromXml(c, *FContour, true);
  }
}

// THoleList

THole* THoleList::NewHole()
{
  // The list owns the hole; the returned pointer stays valid while the list grows, because the
  // vector moves the owners and not the holes.
  FItems.push_back(std::make_unique<THole>());
  return FItems.back().get();
}

int THoleList::IndexOf(const THole* Hole) const
{
  // Holes are matched by address, so an equal hole elsewhere gives -1.
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (FItems[i].get() == Hole) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool THoleList::RayIntersect(TRayInfo* Ray) const
{
  bool hit = false;
  for (const auto& h : FItems) {
    // The call stands left of the || so that an earlier hit does not skip it.
    hit = h->RayIntersect(Ray) || hit;
  }
  return hit;
}

// TDrilledHole

void TDrilledHole::Assign(const TDrilledHole& Src)
{
  // Body and fitting are not taken from Src; they stay as given to the constructor, which is why
  // MakeCopy passes them there.
  THole::Assign(Src);
  FOldHole = Src.FOldHole;
}

std::unique_ptr<TDrilledHole> TDrilledHole::MakeCopy() const
{
  auto copy = std::make_unique<TDrilledHole>(FBody, FFastener);
  copy->Assign(*this);
  return copy;
}

TExtrusionBody* TDrilledHole::MakeHoleBody(T3DObjectList* AOwner) const
{
  // The contour lies in XY and the thickness runs along Z, so the local matrix below places the
  // extrusion exactly where the hole is. AOwner owns the result, and the caller must not delete
  // it.
  auto* body = TObject3D::CreateOwned<TExtrusionBody>(AOwner);
  if (Contour()) {
    body->Contour().Assign(*Contour());
  } else {
    body->Contour().AddCircle(0, 0, Radius());
  }
  body->SetThickness(Depth());
  body->SetLocalMatrix(TransformMatrix());
  body->Build();
  return body;
}

// TDrillHoleList

void TDrillHoleList::AddList(const TDrillHoleList& Source)
{
  for (const auto& h : Source.FItems) {
    FItems.push_back(h->MakeCopy());
  }
}

void TDrillHoleList::SaveToXBS(TXBSNode* Node) const
{
  for (const auto& h : FItems) {
    h->SaveToXBS(Node->NodeNew("DrilledHole"));
  }
}

void TDrillHoleList::LoadFromXBS(TXBSNode* Node)
{
  for (int i = 0; i < Node->Count(); ++i) {
    // Body, fitting and old hole are not stored, so loaded holes have null for all three. Loading
    // appends to what the list already holds.
    auto h = std::make_unique<TDrilledHole>(nullptr, nullptr);
    h->LoadFromXBS(Node->GetNode(i));
    FItems.push_back(std::move(h));
  }
}

void TDrillHoleList::SaveToXml(pugi::xml_node& Node) const
{
  for (const auto& h : FItems) {
    pugi::xml_node c = Node.append_child("DrilledHole");
    h->SaveToXml(c);
  }
}

void TDrillHoleList::LoadFromXml(const pugi::xml_node& Node)
{
  for (pugi::xml_node c = Node.first_child(); c; c = c.next_sibling()) {
    // Text and comments between the elements are passed over; any element is read as a hole,
    // whatever its name.
    if (c.type() != pugi::node_element) {
      continue;
    }
    auto h = std::make_unique<TDrilledHole>(nullptr, nullptr);
    h->LoadFromXml(c);
    FItems.push_back(std::move(h));
  }
}

// Drilling

bool TDrillRay::CanIntersect(TObject3D* Obj)
{
  // Lists are let through so that the ray can reach the solid bodies inside them.
  if (!Obj->IsList() && !Obj->Is<TSolidBody>()) {
    return false;
  }
  return TRayInfo::CanIntersect(Obj);
}

namespace {

// Casts Ray from Pos along Dir with the limit into Body; the hit distance or a negative
// value when nothing is hit within the limit.
struct TSearchBox {
  TVector3d Min, Max;
};
// A body's box grows by this much before the stretch of a hole is tested against it.
constexpr double BodyBoxMargin = 1.0;

// The distance is set to Limit beforehand, so that it bounds the search. A hit at distance 0 is
// valid, which is why callers test for a value below 0.
double Cast(TObject3D* Body, TDrillRay& Ray, const TVector3d& Pos, const TVector3d& Dir, double Limit, bool BackFaces)
{
  Ray.SetPosition(Pos);
  Ray.SetDirection(Dir);
  Ray.SetDistance(Limit);
  Ray.SetIntersectBackFaces(BackFaces);
  Ray.Start();
  Body->RayIntersect(&Ray);
  return Ray.Intersected() ? Ray.Distance() : -1;
}

} // namespace

// The first cast finds the entry face, and a second from just inside it finds the exit; the drill
// mode decides which outcomes count as drilled. Direction is expected to have unit length, since
// distances are multiplied by it. The result is in global coordinates. With UpdateDepth set, a
// through hole that succeeds gets its depth rewritten in Hole itself.
std::unique_ptr<TDrilledHole> DrillHole(TObject3D* Body, TFastener* Fastener, THole* Hole, bool UpdateDepth)
{
  TDrillRay ray;
  ray.SetTag(2);
  ray.SetIntersectHiddenObjects(true);
  TVector3d pos = Hole->Position();
  TVector3d dir = Hole->Direction();
  if (Fastener) {
    pos = Fastener->ToGlobal(pos);
    dir = Fastener->NToGlobal(dir);
  }
  T3DObjectList* owner = Body->Owner();
  // The casts run in the coordinates of the body's owner, so a placed owner needs the ray
  // converted here and the result converted back at the end.
  const bool inOwner = owner && !owner->IsDefaultTransform();
  if (inOwner) {
    const TMatrix4 inv = AffineMatrixInverse(owner->GlobalMatrix());
    pos = TransformPoint(pos, inv);
    dir = TransformDirection(dir, inv);
  }
  // Starting a little before the hole's position lets a face lying exactly at that position be
  // hit.
  const TVector3d start = pos - dir * DrillProbe;
  const double hit = Cast(Body, ray, start, dir, Hole->Depth(), false);
  if (hit < 0) {
    return nullptr;
  }

  auto drilled = std::make_unique<TDrilledHole>(Body, Fastener);
  // The base version is named because TDrilledHole::Assign hides it and takes a drilled hole.
  drilled->THole::Assign(*Hole);
  drilled->SetOldHole(Hole);
  if (Fastener) {
    drilled->Transform(Fastener->GlobalMatrix());
  }
  if (inOwner) {
    drilled->Transform(AffineMatrixInverse(owner->GlobalMatrix()));
  }
  const TVector3d entry = start + dir * hit;
  // Set directly and not through Transform, so the contour keeps its coordinates and the outline
  // moves with the origin to the entry.
  drilled->SetPosition(entry);
  drilled->SetDirection(dir);
  // This is the way from the hole's position to the entry, without the probe offset. A hole 30
  // deep whose face lies 2 ahead has hit 2.1 and d 2, leaving 28 for the material. A through hole
  // ignores that remainder and searches a fixed length.
  const double d = hit - DrillProbe;
  double depth = Hole->DrillMode() == hdmThrough ? DrillThroughSearch : Hole->Depth() - d;

  // Stepping past the entry face keeps the search for the exit clear of it.
  const TVector3d inside = entry + dir * DrillProbe;
  const double e = Cast(Body, ray, inside, dir, depth, true);
  if (e >= 0) {
    // A blind hole may leave the material once, provided that it meets another front face within
    // its depth and ends behind that face. Otherwise it is not drilled.
    if (Hole->DrillMode() == hdmBlind) {
      const TVector3d exitPoint = inside + dir * e;
      const double limit = depth - e;
      depth = limit - DrillProbe;
      const TVector3d back = exitPoint - dir * DrillProbe;
      const double r = Cast(Body, ray, back, dir, limit, false);
      if (r < 0) {
        return nullptr;
      }
      const double limit2 = depth - r;
      depth = limit2 + DrillProbe;
      // This search ends where the hole itself ends. A hole 30 deep from the first face, leaving
      // at 16 and meeting the next face at 20, has limit 14.1, r 4.1 and limit2 9.9, so it looks
      // from 20.1 to 30.
      if (Cast(Body, ray, back + dir * (r + DrillProbe), dir, limit2, true) >= 0) {
        return nullptr;
      }
    } else {
      if (UpdateDepth && Hole->DrillMode() == hdmThrough) {
        // The new depth runs from the hole's own position to the exit: with the face 2 ahead and
        // 16 of material, d 2, e 15.9 and the probe 0.1 make 18, while the drilled hole gets 16.
        // The next call for this hole looks for its entry only that far.
        Hole->SetDepth(d + e + DrillProbe);
      }
      depth = e + DrillProbe;
      // An automatic hole that comes out at the back is recorded as through; one that stays inside
      // becomes blind below.
      drilled->SetDrillMode(hdmThrough);
    }
  } else if (Hole->DrillMode() == hdmThrough) {
    // A through hole that finds no exit within the search length is not drilled.
    return nullptr;
  } else {
    drilled->SetDrillMode(hdmBlind);
  }
  drilled->SetDepth(depth);
  if (inOwner) {
    const TMatrix4 g = owner->GlobalMatrix();
    const TVector3d p = TransformPoint(drilled->Position(), g);
    const TVector3d n = TransformDirection(dir, g);
    // Transform carries the contour back to global space; position and direction are then set to
    // the values computed beforehand.
    drilled->Transform(g);
    drilled->SetPosition(p);
    drilled->SetDirection(n);
  }
  return drilled;
}

// Drill records

bool TFastenerDrillInfo::IsAllHolesDrilled() const
{
  // Drilled holes are matched to the fitting's holes through OldHole, whichever body they were
  // drilled in. A fitting without holes counts as fully drilled.
  const THoleList& holes = FFastener->Holes();
  for (int i = 0; i < holes.Count(); ++i) {
    bool found = false;
    for (int j = 0; j < FHoles.Count() && !found; ++j) {
      found = FHoles[j]->OldHole() == holes[i];
    }
    if (!found) {
      return false;
    }
  }
  return true;
}

TBodyDrillInfo* TBodyDrillInfoList::Add(TObject3D* Body)
{
  // Repeats are not filtered: a body added twice gets two records, and the searches below return
  // the first.
  FItems.push_back(std::make_unique<TBodyDrillInfo>(Body));
  return FItems.back().get();
}

TBodyDrillInfo* TBodyDrillInfoList::FindBodyInfo(const TObject3D* Body) const
{
  for (const auto& b : FItems) {
    if (b->Body() == Body) {
      return b.get();
    }
  }
  return nullptr;
}

TBodyDrillInfo* TBodyDrillInfoList::FindBodyInfoByUID(int32_t UID) const
{
  for (const auto& b : FItems) {
    if (b->Body() && b->Body()->UID() == UID) {
      return b.get();
    }
  }
  return nullptr;
}

// THoleDrilling

namespace {

TObject3D* Unclone(TObject3D* Obj)
{
  // The exact class is compared, so classes derived from the clone are returned as they are. The
  // original may be null, and callers check for that.
  if (Obj->ClassType() == &T3DObjectClone::ClassInfo) {
    return static_cast<T3DObjectClone*>(Obj)->GetOriginal();
  }
  return Obj;
}

} // namespace

void THoleDrilling::Clear()
{
  FBodies.Clear();
  FFasteners.clear();
}

void THoleDrilling::AddBodies(T3DObjectList* Root)
{
  for (int i = 0; i < Root->Count(); ++i) {
    TObject3D* obj = Unclone(Root->GetObjectByIndex(i));
    if (!obj) {
      continue;
    }
    // Nested lists are opened at any depth, so the records hold their single objects and not the
    // lists.
    if (obj->IsList()) {
      AddBodies(static_cast<T3DObjectList*>(obj));
    } else if (!obj->Is<TFastener>()) {
      AddBody(obj);
    }
  }
}

void THoleDrilling::AddFastener(TFastener* Fastener) { FFasteners.push_back(std::make_unique<TFastenerDrillInfo>(Fastener)); }

void THoleDrilling::AddFasteners(T3DObjectList* Root)
{
  for (int i = 0; i < Root->Count(); ++i) {
    TObject3D* obj = Unclone(Root->GetObjectByIndex(i));
    if (!obj) {
      continue;
    }
    // Testing for a fitting before testing for a list means a fitting is recorded and never
    // searched for others.
    if (obj->Is<TFastener>()) {
      AddFastener(static_cast<TFastener*>(obj));
    } else if (obj->IsList()) {
      AddFasteners(static_cast<T3DObjectList*>(obj));
    }
  }
}

// Results are added to those already in the records, so Clear and a new set of bodies and fittings
// are needed for a fresh run.
void THoleDrilling::DrillHoles()
{
  int total = 0;
  for (const auto& f : FFasteners) {
    total += f->Fastener()->Holes().Count();
  }
  // The stretch each hole's first ray searches, as a box in global coordinates: a body
  // whose box it does not reach cannot be hit, so most pairs are passed over unasked.
  std::vector<std::vector<TSearchBox>> reach;
  reach.reserve(FFasteners.size());
  for (const auto& f : FFasteners) {
    std::vector<TSearchBox>& boxes = reach.emplace_back();
    const THoleList& holes = f->Fastener()->Holes();
    for (int h = 0; h < holes.Count(); ++h) {
      const TVector3d dir = f->Fastener()->NToGlobal(holes[h]->Direction());
      const TVector3d start = f->Fastener()->ToGlobal(holes[h]->Position()) - dir * DrillProbe;
      const TVector3d end = start + dir * holes[h]->Depth();
      // A hole may point towards negative coordinates, so the corners are sorted by component.
      boxes.push_back({VectorMinComponents(start, end), VectorMaxComponents(start, end)});
    }
  }
  const int bodies = FBodies.Count();
  for (int b = 0; b < bodies; ++b) {
    TBodyDrillInfo* body = FBodies[b];
    TVector3d bodyMin, bodyMax;
    body->Body()->GetGlobalGabarits(bodyMin, bodyMax);
    const TVector3d margin(BodyBoxMargin, BodyBoxMargin, BodyBoxMargin);
    bodyMin = bodyMin - margin;
    bodyMax = bodyMax + margin;
    int i = 0;
    for (size_t fi = 0; fi < FFasteners.size(); ++fi) {
      const auto& f = FFasteners[fi];
      THoleList& holes = f->Fastener()->Holes();
      for (int h = 0; h < holes.Count(); ++h) {
        const TSearchBox& box = reach[fi][static_cast<size_t>(h)];
        const bool reaches = GabaritsIntersect(box.Min, box.Max, bodyMin, bodyMax);
        if (auto drilled = reaches ? DrillHole(body->Body(), f->Fastener(), holes[h], true) : nullptr) {
          // Both records own their holes, so the fitting's side gets a copy; it keeps the link to
          // the old hole that IsAllHolesDrilled looks for.
          auto copy = std::make_unique<TDrilledHole>(body->Body(), f->Fastener());
          copy->Assign(*drilled);
          body->Holes().Add(std::move(drilled));
          f->Holes().Add(std::move(copy));
        }
        // Pairs skipped by the box test are counted too, which keeps the progress even.
        ++i;
        if (OnProgress && i % 100 == 0) {
          bool cancel = false;
          // Each body has an equal share: with 2 bodies and 200 holes, the 100th hole of the
          // second body gives (0.5 + 1) / 2, or 75. The count restarts with each body, so fewer
          // than 100 holes bring no calls.
          OnProgress(static_cast<int>(Round((static_cast<double>(i) / total + b) / bodies * 100)), cancel);
          if (cancel) {
            // Cancelling keeps the holes drilled so far.
            return;
          }
        }
      }
    }
  }
}

bool THoleDrilling::FindConnectedFasteners(TObject3D* Obj, TList3D* Fasteners)
{
  if (!Obj->Model()) {
    return false;
  }
  THoleDrilling drilling;
  drilling.AddBody(Obj);
  drilling.AddFasteners(Obj->Model());
  drilling.DrillHoles();
  bool found = false;
  for (const auto& f : drilling.FFasteners) {
    if (f->Holes().Count() > 0) {
      found = true;
      // Without a list just the yes or no matters, so the first fitting is enough. Otherwise
      // fittings are appended and the list is not cleared.
      if (!Fasteners) {
        break;
      }
      Fasteners->Add(f->Fastener());
    }
  }
  return found;
}

bool THoleDrilling::FindConnectedFasteners(TObject3D* Obj1, TObject3D* Obj2, TList3D* Fasteners)
{
  TList3D first, second;
  // If either object has no fitting at all, there can be no common one.
  if (!FindConnectedFasteners(Obj1, &first) || !FindConnectedFasteners(Obj2, &second)) {
    return false;
  }
  bool found = false;
  for (TObject3D* f : first) {
    if (second.Contains(f)) {
      found = true;
      if (Fasteners) {
        Fasteners->Add(f);
      }
    }
  }
  return found;
}

bool THoleDrilling::FindConnectedFasteners(const TList3D& ObjList, TList3D* Fasteners)
{
  if (ObjList.Empty()) {
    return false;
  }
  TObject3D* first = ObjList.First();
  auto list = TObject3D::CreateTemp<T3DObjectList>(first->DS());
  for (TObject3D* obj : ObjList) {
    // Clones placed by global matrix gather the objects into one list without taking them from
    // their owners. The list is then drilled as a single body, so a hole may pass from one object
    // into the next.
    auto* clone = TObject3D::CreateOwnedID<T3DObjectClone>(list.get(), -1);
    clone->SetLocalMatrix(obj->GlobalMatrix());
    clone->SetOriginal(obj);
  }
  // The temporary list sits outside the model, so the fittings come from the objects'.
  THoleDrilling drilling;
  drilling.AddBody(list.get());
  if (first->Model()) {
    drilling.AddFasteners(first->Model());
  }
  drilling.DrillHoles();
  bool found = false;
  for (const auto& f : drilling.FFasteners) {
    if (f->Holes().Count() > 0) {
      found = true;
      if (!Fasteners) {
        break;
      }
      Fasteners->Add(f->Fastener());
    }
  }
  return found;
}

bool THoleDrilling::FindConnectedFastenersSelection(TModel3D* Model, TList3D* Fasteners)
{
  TList3D selected;
  for (int i = 0; i < Model->SelectionCount(); ++i) {
    selected.Add(Model->GetSelections(i));
  }
  TList3D found;
  const bool result = FindConnectedFasteners(selected, &found);
  if (Fasteners) {
    for (TObject3D* f : found) {
      // Fittings that are themselves selected are left out of the list, yet they still count in
      // the result, so true can come with nothing added.
      if (!selected.Contains(f)) {
        Fasteners->Add(f);
      }
    }
  }
  return result;
}

bool THoleDrilling::IsConnected(TFastener* Fastener, TObject3D* Obj)
{
  THoleList& holes = Fastener->Holes();
  for (int i = 0; i < holes.Count(); ++i) {
    // One drilled hole is enough. The true lets this test rewrite the depth of a through hole in
    // the fitting.
    if (DrillHole(Obj, Fastener, holes[i], true)) {
      return true;
    }
  }
  return false;
}

bool THoleDrilling::IsFullyConnected(TFastener* Fastener, TObject3D* Obj)
{
  THoleList& holes = Fastener->Holes();
  for (int i = 0; i < holes.Count(); ++i) {
    // The first hole that cannot be drilled ends the test; a fitting without holes gives true.
    if (!DrillHole(Obj, Fastener, holes[i], true)) {
      return false;
    }
  }
  return true;
}

bool THoleDrilling::IsObjectsFastened(TObject3D* Obj1, TObject3D* Obj2)
{
  TList3D list;
  FindConnectedFasteners(Obj1, &list);
  for (TObject3D* f : list) {
    // The cast holds because FindConnectedFasteners puts nothing but fittings into the list. Obj1
    // must belong to a model, or the list stays empty and the answer is false.
    if (IsConnected(static_cast<TFastener*>(f), Obj2)) {
      return true;
    }
  }
  return false;
}
