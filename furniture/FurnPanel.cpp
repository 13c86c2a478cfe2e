// The furniture panel: construction, stored forms, geometry queries and outline edits.
#include "furniture/FurnPanel.h"

#include "geometry/ContourBoolean.h"
#include "geometry/Geometry2D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Kernel3DError.h"
#include "persistence/ContourStore.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "services/XmlValues.h"

#include <cmath>

// Keeps the state of a furniture board (outline, bend line, bands, facings and cuts) and stores it
// in two forms, a node tree and XML. Shape questions go through a cached bounding box and
// rectangle flag, which the outline edits mark stale and the next question recomputes. Face and
// side lookups scan the mesh's triangle lists instead, so they describe the last build, not later
// edits. Setting the width or height rebuilds at once; after the other outline edits the caller
// has to build. Both loaders restore the bend line before the bent flag, because the flag is
// refused without a line.
KD_OBJECT3D_CLASS_IMPL(TFurnPanel, TSolidBody);
KD_OBJECT3D_CLASS_IMPL(TFurnPanelCrop, TFurnPanel);

namespace {

// A missing "Thick" reads as the usual board of older files, not the constructor's 1.
constexpr double StoredThicknessDefault = 16;
// Custom texture directions are stored from this document format on.
constexpr int32_t CustomTexDirVersion = 13;

} // namespace

// Facings and cuts get the panel as their way back to it, while the band list holds no panel. The
// panel is still under construction here, so the list constructors must not call into it.
TFurnPanel::TFurnPanel(const TObject3DInit& Init) : TSolidBody(Init), FPlastics(this), FCuts(this) {}

TFurnPanel::~TFurnPanel()
{
  // The prepared contour goes first: its element records can point at bands, which the next step
  // drops.
  FreeContourList();
  FButts.Clear();
  FPlastics.Clear();
  FCuts.Clear();
}

// The mode is a base class member, so it is set in the body, replacing the fcmPart that the base
// starts with.
TFurnPanelCrop::TFurnPanelCrop(const TObject3DInit& Init) : TFurnPanel(Init) { FForDrawing = fcmDrawing; }

// ---- properties ---------------------------------------------------------------------------

void TFurnPanel::SetTextureOrientation(TFurnTextureOrientation Value)
{
  // Texture coordinates are renewed on a real change only. SetTextureAngle merely stores its value
  // and triggers no such update.
  if (Value != FTextureOrientation) {
    FTextureOrientation = Value;
    TextureCoordsChanged();
  }
}

// The stored angle counts for ftoCustom alone. Horizontal is always a quarter turn, and none and
// vertical both give 0, whatever FTextureAngle holds.
double TFurnPanel::GetTextureAngle() const
{
  switch (FTextureOrientation) {
    case ftoHorizontal:
      return FurnHalfPi;
    case ftoCustom:
      return FTextureAngle;
    default:
      return 0;
  }
}

void TFurnPanel::SetBent(bool Value)
{
  // Keeps the rule that a bent panel has a bend line. The check comes before the assignment, so a
  // refused call leaves the flag as it was; switching off always works.
  if (Value && !FBentContour) {
    throw E3DError("Bent contour is not assigned");
  }
  FBent = Value;
}

// Copies the line, so the caller keeps its own. A new line does not bend the panel by itself, but
// nil removes the line and the bent state together.
void TFurnPanel::SetBentContour(const T2DElemList* Value)
{
  if (Value) {
    if (!FBentContour) {
      FBentContour = std::make_unique<T2DElemList>();
    }
    FBentContour->Assign(*Value);
  } else {
    FBentContour.reset();
    SetBent(false);
  }
}

// ---- queries ------------------------------------------------------------------------------

TPlane TFurnPanel::CalcPanelPlane(TFurnPanelFaceType Side, bool Global)
{
  // Any side other than fpfFront, fpfDefault included, is taken as the back. The heights are the z
  // range set by a build, so before the first one both planes lie at 0.
  TVector3d p(0, 0, Side == fpfFront ? FHighZ : FLowZ);
  TVector3d n(0, 0, Side == fpfFront ? 1 : -1);
  if (Global) {
    p = ObjectToGlobal(p);
    n = NObjectToGlobal(n);
  }
  return PlaneByNormalAndPoint(n, p);
}

void TFurnPanel::CalcRectData()
{
  FRectContour = FContour.IsContourRectangle();
  T2DPoint min{0, 0}, max{0, 0};
  if (FContour.Count() > 0) {
    // The box starts inside out, so that the first element measured replaces both corners. An
    // empty outline skips this and keeps a zero box instead of a huge negative size.
    min = {HugeValue, HugeValue};
    max = {-HugeValue, -HugeValue};
    FContour.Gabarits(min, max);
  }
  FRectPos = min;
  FRectSize = max - min;
  FRectDataCalculated = true;
}

bool TFurnPanel::GetIsContourRectangle()
{
  if (!FRectDataCalculated) {
    CalcRectData();
  }
  return FRectContour;
}

double TFurnPanel::GetContourWidth()
{
  // Called for its side effect of filling the cache; the answer is ignored, so the width is that
  // of the bounding box for any outline shape.
  GetIsContourRectangle();
  return FRectSize.x;
}

double TFurnPanel::GetContourHeight()
{
  GetIsContourRectangle();
  return FRectSize.y;
}

TFurnPanelFace* TFurnPanel::FindFace(TFurnPanelFaceType FaceType) const
{
  for (int i = 0; i < TriListsCount(); ++i) {
    auto* face = dynamic_cast<TFurnPanelFace*>(GetTriList(i));
    // A face list without content is passed over, so a caller gets either a filled face or nil.
    if (face && face->Count() > 0 && face->Side == FaceType) {
      return face;
    }
  }
  return nullptr;
}

// One outline element can have a side strip in each layer. Without Faces the search stops at the
// first strip; with Faces it appends every match to what the vector already holds and returns the
// last one.
TFurnPanelSide* TFurnPanel::FindSideFacesByElem(int ElemIndex, std::vector<TFurnPanelSide*>* Faces) const
{
  TFurnPanelSide* result = nullptr;
  for (int i = 0; i < TriListsCount(); ++i) {
    auto* side = dynamic_cast<TFurnPanelSide*>(GetTriList(i));
    if (side && side->ElemIndex == ElemIndex) {
      result = side;
      if (!Faces) {
        break;
      }
      Faces->push_back(side);
    }
  }
  return result;
}

TFurnPanelSide* TFurnPanel::FindSideFaceByOrder(int OrderedIndex) const
{
  TFurnPanelSide* result = nullptr;
  for (int i = 0; i < TriListsCount(); ++i) {
    auto* side = dynamic_cast<TFurnPanelSide*>(GetTriList(i));
    if (side && side->OrderedIndex == OrderedIndex) {
      // No break here: if several strips share the order index, the last one wins.
      result = side;
    }
  }
  return result;
}

// ---- edits --------------------------------------------------------------------------------

void TFurnPanel::SetContour(const T2DElemList& NewContour)
{
  // The outline is copied, and the prepared contour is made anew at once, though the mesh stays as
  // it was.
  FContour.Assign(NewContour);
  InvalidateRectCache();
  CalcContourList();
}

void TFurnPanel::MakeRectangleContour(double Width, double Height)
{
  FContour.Clear();
  FContour.AddLine(0, 0, Width, 0);
  FContour.AddLine(Width, 0, Width, Height);
  FContour.AddLine(Width, Height, 0, Height);
  // The fourth side runs up from the origin: stored panels rely on this direction.
  FContour.AddLine(0, 0, 0, Height);
  InvalidateRectCache();
}

// The sides come in the same order as in the size form (bottom, right, top, left), so a band's
// ElemIndex means the same side in both. Here the fourth side runs down, closing the loop head to
// tail.
void TFurnPanel::MakeRectangleContour(const T2DPoint& Min, const T2DPoint& Max)
{
  FContour.Clear();
  FContour.AddLine(Min.x, Min.y, Max.x, Min.y);
  FContour.AddLine(Max.x, Min.y, Max.x, Max.y);
  FContour.AddLine(Max.x, Max.y, Min.x, Max.y);
  FContour.AddLine(Min.x, Max.y, Min.x, Min.y);
  InvalidateRectCache();
}

void TFurnPanel::SetContourWidth(double Value)
{
  // Any other outline is left alone without an error.
  if (!IsContourRectangle()) {
    return;
  }
  T2DPoint min{HugeValue, HugeValue}, max{-HugeValue, -HugeValue};
  FContour.Gabarits(min, max);
  // The minimum corner stays put and the opposite side moves: with x from 100 to 500, a Value of
  // 600 gives 100 to 700.
  max.x = min.x + Value;
  MakeRectangleContour(min, max);
  Build();
}

void TFurnPanel::SetContourHeight(double Value)
{
  if (!IsContourRectangle()) {
    return;
  }
  T2DPoint min{HugeValue, HugeValue}, max{-HugeValue, -HugeValue};
  FContour.Gabarits(min, max);
  // As with the width, the minimum corner is the fixed one: y from 50 to 350 with a Value of 400
  // ends at 450.
  max.y = min.y + Value;
  MakeRectangleContour(min, max);
  Build();
}

void TFurnPanel::DeleteContourElem(int Index)
{
  // Bands name their element by index, so the band list must follow each removal from the outline.
  FButts.FixAfterElemDelete(Index);
  FContour.Delete(Index);
  // The outline changed: the rectangle answers must be computed again.
  InvalidateRectCache();
}

// Joins another panel's outline to this one and copies its cuts; Panel keeps its own. Nothing here
// changes until the union is known to be usable, so a false result leaves this panel intact.
bool TFurnPanel::Merge(TFurnPanel& Panel)
{
  T2DElemList other;
  other.Assign(Panel.Contour());
  // The union needs both outlines in one coordinate system, so the other is brought into this
  // panel's plane.
  const T2DMatrix mt = Matrix4ToMatrix2D(Panel.RelativeMatrix(this));
  other.Transform(mt);
  T2DElemList merged;
  ContourBooleanToList(FContour, other, ContourUnion, merged);
  // The union's pieces come unordered: it merges when they close one outline.
  TContoursList closed;
  closed.AddAndOrder(merged);
  // Boards lying apart give two contours and a union enclosing a hole gives an outer and an inner
  // one; both are refused.
  if (closed.Count() != 1) {
    return false;
  }
  FContour.Assign(*closed.GetContour(0));
  // Band indexes refer to the elements of the old outline and mean nothing on the merged one.
  FButts.Clear();
  for (int i = 0; i < Panel.Cuts().Count(); ++i) {
    // The constructor registers the cut in this panel's list, which is why the pointer is not
    // stored here.
    auto* cut = new TFurnCut(this);
    cut->Assign(*Panel.Cuts().Cuts(i));
    cut->Trajectory().Transform(mt);
  }
  InvalidateRectCache();
  return true;
}

// ---- stored forms -------------------------------------------------------------------------

void TFurnPanel::SaveToXBS(TXBSNode* Node)
{
  TSolidBody::SaveToXBS(Node);
  Node->WriteFloat("Thick", FThickness);
  Node->WriteInteger("TexDir", FTextureOrientation, 0);
  // A node without a document counts as version 0, the oldest format.
  const int32_t version = Node->Doc() ? Node->Doc()->Version() : 0;
  if (FTextureOrientation == ftoCustom && version < CustomTexDirVersion) {
    // A version 12 document gets ftoNone for a custom direction, while 13 keeps it. The angle
    // written next is still the custom one, as it comes from the panel and not from the node.
    Node->OverwriteInteger("TexDir", ftoNone);
  }
  Node->WriteFloat("TexAngle", GetTextureAngle(), 0);
  Node->WriteBool("Bent", FBent, false);
  Node->WriteInteger("Kind", FKind, 0);
  Node->WriteInteger("FrontFace", FFrontFace, fpfDefault);
  SaveElemListToXBS(*Node->NodeNew("Contour"), FContour);
  // The line is stored even when the panel is not bent, so switching the bend off does not lose
  // its shape.
  if (FBentContour) {
    SaveElemListToXBS(*Node->NodeNew("BentContour"), *FBentContour);
    Node->WriteFloat("InterlayerThickness", FInterlayerThickness);
    Node->WriteInteger("BentDirection", FBentDirection, 0);
  }
  if (FButts.Count() > 0) {
    FButts.SaveToXBS(Node->NodeNew("Butts"));
  }
  if (FPlastics.Count() > 0) {
    FPlastics.SaveToXBS(Node->NodeNew("Plastics"));
  }
  if (FCuts.Count() > 0) {
    FCuts.SaveToXBS(Node->NodeNew("Cuts"));
  }
}

void TFurnPanel::LoadFromXBS(TXBSNode* Node)
{
  TSolidBody::LoadFromXBS(Node);
  FThickness = Node->ReadFloat("Thick", StoredThicknessDefault);
  FTextureOrientation = static_cast<TFurnTextureOrientation>(Node->ReadInteger("TexDir", 0));
  FTextureAngle = Node->ReadFloat("TexAngle", 0);
  // Held back until the end: SetBent raises E3DError if the bend line has not been loaded yet.
  const bool bent = Node->ReadBool("Bent", false);
  // A set "IsDoor" overrides "Kind". Saving writes "Kind" alone.
  FKind = Node->ReadBool("IsDoor", false) ? fpkDoor : static_cast<TFurnPanelKind>(Node->ReadInteger("Kind", 0));
  FFrontFace = static_cast<TFurnPanelFaceType>(Node->ReadInteger("FrontFace", fpfDefault));
  LoadElemListFromXBS(Node->FindNode("Contour"), FContour, true);
  FBentContour.reset();
  if (TXBSNode* bentNode = Node->FindNode("BentContour")) {
    FBentContour = std::make_unique<T2DElemList>();
    LoadElemListFromXBS(bentNode, *FBentContour, true);
    FInterlayerThickness = Node->ReadFloat("InterlayerThickness", 0);
    FBentDirection = static_cast<TFurnPanelFaceType>(Node->ReadInteger("BentDirection", 0));
  }
  // Saving leaves out empty lists, so the node handed to each of these loaders can be nil.
  FButts.LoadFromXBS(Node->FindNode("Butts"));
  FPlastics.LoadFromXBS(Node->FindNode("Plastics"));
  FCuts.LoadFromXBS(Node->FindNode("Cuts"));
  SetBent(bent);
}

// The XML form: the keys the reader takes, in the serializer's value forms. Texture
// angle, front face and kind are not part of this form.
void TFurnPanel::SaveToXml(pugi::xml_node& Node)
{
  TSolidBody::SaveToXml(Node);
  // The reader falls back to the same constant, so a thickness of 16 survives whether or not it is
  // written out.
  XmlWriteFloat(Node, "Thick", FThickness, StoredThicknessDefault);
  XmlWriteInt(Node, "TexDir", FTextureOrientation, 0);
  if (FContour.Count() > 0) {
    pugi::xml_node contour = Node.append_child("Contour");
    SaveElemListToXml(contour, FContour);
  }
  if (FBentContour) {
    pugi::xml_node bent = Node.append_child("BentContour");
    SaveElemListToXml(bent, *FBentContour);
    XmlWriteFloat(Node, "InterlayerThickness", FInterlayerThickness, 0);
    XmlWriteInt(Node, "BentDirection", FBentDirection, 0);
  }
  XmlWriteBool(Node, "Bent", FBent, false);
  if (FButts.Count() > 0) {
    pugi::xml_node butts = Node.append_child("Butts");
    FButts.SaveToXml(butts);
  }
  if (FPlastics.Count() > 0) {
    pugi::xml_node plastics = Node.append_child("Plastics");
    FPlastics.SaveToXml(plastics);
  }
  if (FCuts.Count() > 0) {
    pugi::xml_node cuts = Node.append_child("Cuts");
    FCuts.SaveToXml(cuts);
  }
}

void TFurnPanel::LoadFromXml(const pugi::xml_node& Node)
{
  TSolidBody::LoadFromXml(Node);
  SetThickness(XmlReadFloat(Node, "Thick", StoredThicknessDefault));
  SetTextureOrientation(static_cast<TFurnTextureOrientation>(XmlReadInt(Node, "TexDir", 0)));
  LoadElemListFromXml(Node.child("Contour"), FContour, true);
  FBentContour.reset();
  // Must come before the bend is worked out, since the radius form asks for the width of the
  // outline just loaded.
  InvalidateRectCache();
  // The radius form of a bend ("BentRad", "BentPos") becomes a bend line, so that the
  // panel loads bent and is saved again with its bend.
  const double radius = XmlReadFloat(Node, "BentRad", 0);
  // The sign gives the direction of the bend, so the size alone is tested: -500 is a radius,
  // 0.0005 is not.
  const bool radiusForm = std::fabs(radius) >= 0.001;
  if (radiusForm) {
    T2DElemList line;
    // The thickness is taken off the radius: 516 on a 16 board gives an arc of radius 500. If no
    // line can be made, the panel loads flat and a "BentContour" in the node is not consulted.
    if (MakeRadiusBendLine(radius, XmlReadFloat(Node, "BentPos", 0), FThickness, GetContourWidth(), line)) {
      FBentContour = std::make_unique<T2DElemList>();
      FBentContour->Assign(line);
    }
  } else if (pugi::xml_node bent = Node.child("BentContour")) {
    FBentContour = std::make_unique<T2DElemList>();
    LoadElemListFromXml(bent, *FBentContour, true);
    FInterlayerThickness = XmlReadFloat(Node, "InterlayerThickness", 0);
    FBentDirection = static_cast<TFurnPanelFaceType>(XmlReadInt(Node, "BentDirection", 0));
  }
  // In the radius form the line itself decides and "Bent" is ignored. Otherwise a true "Bent"
  // without a "BentContour" raises E3DError here, before bands, facings and cuts are read.
  SetBent(radiusForm ? FBentContour != nullptr : XmlReadBool(Node, "Bent", false));
  FButts.LoadFromXml(Node.child("Butts"));
  FPlastics.LoadFromXml(Node.child("Plastics"));
  FCuts.LoadFromXml(Node.child("Cuts"));
}
