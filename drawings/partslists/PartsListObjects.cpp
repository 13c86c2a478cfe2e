/*
 * Turns objects of the 3D model into the entries of a parts list and keeps that list.
 * TSpecifObjList::AddObject picks an entry kind by the object's class, then either joins the
 * object to an entry already listed or loads a new one from it. The entry then adds its own
 * sub-items (facings, edge bands, elements of a fitting) to the same list, copying its Count, so
 * its fields have to be loaded first. Panels are measured, get their bands sorted by side and are
 * then turned and mirrored as the drawing shows them. The list can also be sorted, multiplied, and
 * written to and read from XML text.
 */
#include "drawings/partslists/PartsListObjects.h"

#include "drawings/DrawingError.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ImportedMesh.h"
#include "furniture/ObsoleteBentPanel.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Trajectory2D.h"
#include "persistence/XBSNode.h"
#include "services/TextCase.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>

namespace {

constexpr double HalfPi = std::numbers::pi / 2;

// Cuts are saved as one text with a line per cut (CutsText), so a break inside a name would come
// back from SetCutsText as two cuts.
std::string WithoutLineBreaks(std::string S)
{
  std::erase_if(S, [](char c) { return c == '\r' || c == '\n'; });
  return S;
}

bool SamePoint(const T2DPoint& A, const T2DPoint& B) { return std::abs(A.x - B.x) < Eps && std::abs(A.y - B.y) < Eps; }

// False for elements that are neither lines nor arcs; A and B are then left as they were, so the
// result has to be looked at first.
bool EndsOf(const T2DElement& E, T2DPoint& A, T2DPoint& B)
{
  if (E.IsLine()) {
    A = E.AsLine().Pos1, B = E.AsLine().Pos2;
    return true;
  }
  if (E.IsArc()) {
    A = E.AsArc().Pos1, B = E.AsArc().Pos2;
    return true;
  }
  return false;
}

// The texture direction after a quarter turn. Values other than the two directions pass through,
// and a second call gives back the first value.
TFurnTextureOrientation SwapHV(TFurnTextureOrientation T)
{
  if (T == ftoHorizontal)
    return ftoVertical;
  if (T == ftoVertical)
    return ftoHorizontal;
  return T;
}

// Takes the whole text or nothing: "+12" gives 12, while "12a", "-" and an empty text fail and
// leave V alone. The limit of 18 digits keeps std::stoll from throwing, as a long long holds any
// number of that length.
bool ParseInt(const std::string& S, long long& V)
{
  if (S.empty())
    return false;
  size_t i = (S[0] == '-' || S[0] == '+') ? 1 : 0;
  if (i == S.size())
    return false;
  for (size_t k = i; k < S.size(); ++k)
    if (S[k] < '0' || S[k] > '9')
      return false;
  if (S.size() - i > 18)
    return false;
  V = std::stoll(S);
  return true;
}

// The order is by the bytes of the lower-case UTF-8 text, not by the rules of a language.
int CompareTextNoCase(const std::string& A, const std::string& B)
{
  const std::string a = LowerCaseUtf8(A), b = LowerCaseUtf8(B);
  return a < b ? -1 : (a > b ? 1 : 0);
}

int CompareDouble(double A, double B) { return A < B ? -1 : (A > B ? 1 : 0); }

// The extents of the panel's ordered contour in one outline mode.
void OrderedExtents(TFurnPanel& Crop, TFurnContourMode Mode, double& W, double& H)
{
  // The mode has to be set before Build, which makes the contour that is measured below. A contour
  // without elements gives 0 × 0.
  Crop.SetForDrawing(Mode);
  Crop.Build();
  T2DElemList list;
  Crop.FindOrderedContour(list, nullptr);
  W = H = 0;
  if (list.Count() == 0)
    return;
  T2DPoint mn, mx;
  list.Gabarits(mn, mx);
  W = std::abs(mx.x - mn.x);
  H = std::abs(mx.y - mn.y);
}

// Facing entries for each facing of Plastics, copies of Source; equal facings of this
// object share one entry.
void AddPlastics(TSpecifObject3D& Source, const TFurnPlasticList& Plastics, TSpecifObjList& List)
{
  const auto* srcPanel = dynamic_cast<const TSpecifCustomPanel*>(&Source);
  // This list borrows its entries (false), because they belong to List. It holds the facings of
  // this one Source, so equal facings of other panels keep entries of their own.
  TSpecifObjList distinct(false);
  for (int i = 0; i < Plastics.Count(); ++i) {
    const TFurnPlastic& p = *Plastics.Plastics(i);
    auto e = std::make_unique<TSpecifPlstic>();
    e->Assign(Source);
    e->ObjType = otPlastic;
    e->ClearButts();
    e->Cuts.clear();
    // The letter follows the number of distinct facings so far. With facings X, Y, X the first two
    // get letters 1 and 2; the third is merged below and its letter is dropped with it.
    e->Position = Source.Position + SpecificClasses::TDrawingCalc::GetSymbolAlfavit(distinct.Count() + 1, false);
    e->Material = p.Material;
    e->Thickness = p.Thickness;
    // A source turned an odd number of times has its sizes swapped already, and the facing copied
    // them, so the facing's own texture direction must be swapped to match.
    e->TextureOrientation =
        srcPanel && srcPanel->IsRotatedFull ? SwapHV(p.TextureOrientation) : p.TextureOrientation;
    e->MaterialType = p.MaterialWidth <= 0 ? 1 : 2;
    // The turn has to come before the search below, since FindPlastic compares the texture
    // direction and IsRotated as they are after it. A facing without texture is considered for a
    // turn only when PlasticAutoRotate is not prAuto.
    if ((p.TextureOrientation != ftoNone || List.PlasticAutoRotate != prAuto) &&
        SpecificClasses::TDrawingCalc::NeedExchangeGabs(e->TextureOrientation, e->GabRaspilWidth,
                                                        e->GabRaspilHeight))
      e->RotateData(false);
    if (TSpecifPlstic* same = distinct.FindPlastic(*e)) {
      // Adds one facing for each panel the source stands for: a panel with Count 3 and the same
      // facing on both faces gives 6.
      same->Count += Source.Count;
      continue;
    }
    // Has to come before the move into List, which empties e. Add takes the pointer out of the
    // temporary at once, so the temporary deletes nothing.
    distinct.Add(std::unique_ptr<TCustomSpecifObj>(e.get()));
    List.Add(std::move(e));
  }
}

// Moves the side lists round by a quarter turn. Forward, the left bands go to the top, top to
// right, right to bottom and bottom to left; Reverse is the exact inverse. Swapping through an
// empty list moves each fill type along with its bands. ButtsOther belongs to no side and stays.
void TurnSides(TSpecifCustomPanel& P, bool Reverse)
{
  TSpecifButtList tmp;
  if (!Reverse) {
    tmp.Swap(P.ButtsTop);
    P.ButtsTop.Swap(P.ButtsLeft);
    P.ButtsLeft.Swap(P.ButtsBottom);
    P.ButtsBottom.Swap(P.ButtsRight);
    P.ButtsRight.Swap(tmp);
  } else {
    tmp.Swap(P.ButtsRight);
    P.ButtsRight.Swap(P.ButtsBottom);
    P.ButtsBottom.Swap(P.ButtsLeft);
    P.ButtsLeft.Swap(P.ButtsTop);
    P.ButtsTop.Swap(tmp);
  }
}

} // namespace

// Gives the derived entry classes access to the local function. The leading "::" is needed:
// without it the name would mean this method and the call would recurse without end.
void TSpecifObject3D::AddPlastics(TSpecifObject3D& Source, const TFurnPlasticList& Plastics, TSpecifObjList& List)
{
  ::AddPlastics(Source, Plastics, List);
}

// ---- TSpecifButt

void TSpecifButt::Assign(const TFurnButt& Src)
{
  ElemIndex = Src.ElemIndex;
  Material = Src.Material;
  Sign = Src.Sign;
  Thickness = Src.Thickness;
  Width = Src.Width;
  ClipPanel = Src.ClipPanel;
  ButtType = Src.ButtType;
  Overhung = Src.Overhung;
  Allowance = Src.Allowance;
  CutIndex = Src.CutIndex;
  Tag = Src.Tag;
  Checked = Src.Checked;
  // A band straight from the model has none of these three values, so this entry keeps the ones it
  // had; LoadButtsBySide sets them itself after the call.
  if (const auto* s = dynamic_cast<const TSpecifButt*>(&Src)) {
    MaterialIndex = s->MaterialIndex;
    OnSide = s->OnSide;
    Length = s->Length;
  }
}

void TSpecifButt::SaveToXml(pugi::xml_node Node) const
{
  TFurnButt::SaveToXml(Node);
  Node.append_child("MaterialIndex").text().set(MaterialIndex);
  Node.append_child("OnSide").text().set(OnSide ? "true" : "false");
  Node.append_child("Length").text().set(XmlFloatToText(Length).c_str());
}

// Nodes that are missing give 0 and false, replacing whatever the entry held before.
void TSpecifButt::LoadFromXml(const pugi::xml_node& Node)
{
  TFurnButt::LoadFromXml(Node);
  MaterialIndex = Node.child("MaterialIndex").text().as_int(0);
  const pugi::xml_node side = Node.child("OnSide");
  OnSide = side ? XmlTextToBool(side.text().get()) : false;
  const pugi::xml_node len = Node.child("Length");
  Length = len ? XmlTextToFloat(len.text().get()) : 0.0;
}

void TSpecifButt::SaveToXBS(TXBSNode* Node) const
{
  TFurnButt::SaveToXBS(Node);
  Node->WriteInteger("MaterialIndex", MaterialIndex);
  Node->WriteBool("OnSide", OnSide, false);
  Node->WriteFloat("Length", Length);
}

void TSpecifButt::LoadFromXBS(TXBSNode* Node)
{
  TFurnButt::LoadFromXBS(Node);
  MaterialIndex = Node->ReadInteger("MaterialIndex", 0);
  OnSide = Node->ReadBool("OnSide", false);
  Length = Node->ReadFloat("Length", 0.0);
}

// ---- TSpecifButtList

TSpecifButt* TSpecifButtList::Add(std::unique_ptr<TSpecifButt> Butt)
{
  FItems.push_back(std::move(Butt));
  return FItems.back().get();
}

// Replaces the contents, it does not append. A list given to itself must return early, or the
// clear would empty the source too. Empty places are copied as empty places, so indexes stay the
// same in both lists.
void TSpecifButtList::AddList(const TSpecifButtList& Source)
{
  if (&Source == this)
    return;
  FItems.clear();
  for (const auto& b : Source.FItems) {
    if (!b) {
      FItems.push_back(nullptr);
      continue;
    }
    auto copy = std::make_unique<TSpecifButt>();
    copy->Assign(*b);
    FItems.push_back(std::move(copy));
  }
  ListFillType = Source.ListFillType;
}

// Sums lengths by material alone: 600 and 400 of one material become a single entry of 1000. The
// other fields stay those of the first band, even where thickness or side differ.
void TSpecifButtList::AddWithCompare(const TSpecifButt& Butt)
{
  for (const auto& b : FItems)
    if (b && b->Material == Butt.Material) {
      b->Length += Butt.Length;
      return;
    }
  auto copy = std::make_unique<TSpecifButt>();
  copy->Assign(Butt);
  FItems.push_back(std::move(copy));
}

// Adds a checked entry that lies on no side, unless the list already has one, so repeated calls
// add a single marker. A list that is empty or has only bands with OnSide set gets it.
void TSpecifButtList::AddViewDrawingElem()
{
  for (const auto& b : FItems)
    if (b && !b->OnSide)
      return;
  auto marker = std::make_unique<TSpecifButt>();
  marker->Tag = 0;
  marker->Checked = true;
  marker->OnSide = false;
  FItems.push_back(std::move(marker));
}

// Counts by Checked, not by Tag; empty places are left out.
int TSpecifButtList::VisibleCountTag() const
{
  return static_cast<int>(std::count_if(FItems.begin(), FItems.end(), [](const auto& b) { return b && b->Checked; }));
}

// The fill type has to travel with the bands, because turning and mirroring a panel are done by
// swapping whole lists.
void TSpecifButtList::Swap(TSpecifButtList& Other)
{
  FItems.swap(Other.FItems);
  std::swap(ListFillType, Other.ListFillType);
}

// An empty place is written as an Item without children, which LoadFromXml reads back as an empty
// place. The fill type is not written here: TSpecifCustomPanel::SaveTo puts it on the list's node.
void TSpecifButtList::SaveToXml(pugi::xml_node Node) const
{
  for (const auto& b : FItems) {
    pugi::xml_node item = Node.append_child("Item");
    if (b)
      b->SaveToXml(item);
  }
}

void TSpecifButtList::LoadFromXml(const pugi::xml_node& Node)
{
  FItems.clear();
  for (pugi::xml_node c = Node.child("Item"); c; c = c.next_sibling("Item")) {
    if (!c.first_child()) {
      FItems.push_back(nullptr);
      continue;
    }
    auto b = std::make_unique<TSpecifButt>();
    b->LoadFromXml(c);
    FItems.push_back(std::move(b));
  }
}

// ---- TSpecifDataObject

void TSpecifDataObject::Transform(TSortAxis Mirror, double /*Angle*/)
{
  // A turn leaves the faces where they are; a mirror shows the other face on top.
  if (Mirror != sNone)
    PlasticTop.swap(PlasticBottom);
}

// Lists the facing materials by face, with any side other than fpfFront counted as bottom. Both
// lists are cleared first, so an object that is not a panel ends with none.
void TSpecifDataObject::Load(TObject3D* AObj)
{
  Obj = AObj;
  PlasticTop.clear();
  PlasticBottom.clear();
  const auto* panel = dynamic_cast<const TFurnPanel*>(AObj);
  if (!panel)
    return;
  for (int i = 0; i < panel->Plastics().Count(); ++i) {
    const TFurnPlastic& p = *panel->Plastics().Plastics(i);
    (p.Side == fpfFront ? PlasticTop : PlasticBottom).push_back(p.Material);
  }
}

// ---- TCustomSpecifObj

void TCustomSpecifObj::DescribeProperties(TPropertyTableBuilder<TCustomSpecifObj>& t)
{
  t.String("Name", &TCustomSpecifObj::Name);
  t.String("Position", &TCustomSpecifObj::Position);
  t.Integer("Count", &TCustomSpecifObj::Count).Default(1);
  t.Enum("ObjType", &TCustomSpecifObj::ObjType);
  t.String("Material", &TCustomSpecifObj::Material);
  t.Integer("MaterialType", &TCustomSpecifObj::MaterialType).Default(2);
}

void TCustomSpecifObj::Assign(const TXmlObject& Source)
{
  if (&Source == this)
    return;
  TXmlObject::Assign(Source);
  const auto* s = dynamic_cast<const TCustomSpecifObj*>(&Source);
  // Data is not among the described properties, so it is copied apart, as a new instance for this
  // entry. A source without data leaves the data this entry already has.
  if (s && s->Data)
    Data = s->Data->GetNewInstance();
}

// Obj must not be null; AddObject turns null away before it gets here.
void TCustomSpecifObj::LoadFromObject(TObject3D* Obj)
{
  Name = Obj->Name();
  Position = Obj->ArtPos();
}

void TCustomSpecifObj::RotateData(bool Reverse)
{
  if (Data)
    Data->Transform(sNone, Reverse ? -HalfPi : HalfPi);
}

void TCustomSpecifObj::MirrorData(TSortAxis Axis)
{
  if (Data && Axis != sNone)
    Data->Transform(Axis, 0);
}

void TCustomSpecifObj::LoadSubItemsFromObject(TObject3D*, TSpecifObjList&) {}

// ---- TSpecifObject3D

void TSpecifObject3D::DescribeProperties(TPropertyTableBuilder<TSpecifObject3D>& t)
{
  t.Float("Thickness", &TSpecifObject3D::Thickness);
  t.Float("GabRaspilWidth", &TSpecifObject3D::GabRaspilWidth);
  t.Float("GabRaspilHeight", &TSpecifObject3D::GabRaspilHeight);
  t.Float("GabDetailNotKromkaWidth", &TSpecifObject3D::GabDetailNotKromkaWidth);
  t.Float("GabDetailNotKromkaHeight", &TSpecifObject3D::GabDetailNotKromkaHeight);
  t.Float("GabDetailWidth", &TSpecifObject3D::GabDetailWidth);
  t.Float("GabDetailHeight", &TSpecifObject3D::GabDetailHeight);
}

void TSpecifObject3D::LoadFromObject(TObject3D* Obj)
{
  TCustomSpecifObj::LoadFromObject(Obj);
  auto* body = dynamic_cast<TSolidBody*>(Obj);
  if (body)
    MaterialType = body->MaterialWidth() <= 0 ? 1 : 2;
  if (auto* panel = dynamic_cast<TFurnPanel*>(Obj)) {
    // Measured on a copy: the model's own panel keeps its outline mode and build.
    auto crop = TObject3D::Create<TFurnPanelCrop>(panel->DS());
    crop->Assign(panel);
    crop->SetLocalMatrix(panel->GlobalMatrix());
    // One copy serves all three measurements, since each call sets its own mode and builds again.
    OrderedExtents(*crop, fcmDrawing, GabRaspilWidth, GabRaspilHeight);
    OrderedExtents(*crop, fcmWorkpiece, GabDetailNotKromkaWidth, GabDetailNotKromkaHeight);
    OrderedExtents(*crop, fcmPartContour, GabDetailWidth, GabDetailHeight);
  } else if (auto* ext = dynamic_cast<TExtrusionBody*>(Obj)) {
    // A plain extrusion gets a width only; its heights are filled just for the bent panel below.
    GabRaspilWidth = GabDetailNotKromkaWidth = GabDetailWidth = ext->CalcRealHeight();
    if (auto* bent = dynamic_cast<TObsoleteBentPanel*>(Obj)) {
      double layers = bent->MaterialThickness();
      for (int i = 0; i < bent->BentMaterials().Count(); ++i)
        layers += bent->BentMaterials().Plastics(i)->Thickness;
      // Half the outline of a strip is its length plus its thickness, so taking the layers off
      // leaves the length. A strip 1000 long of 16 mm material with two facings of 1 has layers of
      // 18 and an outline of 2036: 2036 / 2 - 18 = 1000.
      GabRaspilHeight = GabDetailNotKromkaHeight = GabDetailHeight = bent->Contour().ObjLength() / 2 - layers;
      Thickness = bent->Thickness();
    }
  } else if (auto* traj = dynamic_cast<T2DTrajectoryBody*>(Obj)) {
    // Depends on MaterialType having been set above. With 1 the widths are left as they were.
    if (MaterialType == 2)
      GabRaspilWidth = GabDetailNotKromkaWidth = GabDetailWidth = traj->GetRealLength();
  }
  if (auto* mesh = dynamic_cast<TTriMesh*>(Obj))
    Material = mesh->GetMaterialName();
}

// The sizes swap the same way for both directions; Reverse matters only to Data and to what
// derived classes turn.
void TSpecifObject3D::RotateData(bool Reverse)
{
  TCustomSpecifObj::RotateData(Reverse);
  std::swap(GabRaspilWidth, GabRaspilHeight);
  std::swap(GabDetailNotKromkaWidth, GabDetailNotKromkaHeight);
  std::swap(GabDetailWidth, GabDetailHeight);
}

void TSpecifObject3D::LoadSubItemsFromObject(TObject3D* Obj, TSpecifObjList& List)
{
  if (auto* bent = dynamic_cast<TObsoleteBentPanel*>(Obj))
    AddPlastics(*this, bent->BentMaterials(), List);
}

// ---- TSpecifCustomPanel

void TSpecifCustomPanel::DescribeProperties(TPropertyTableBuilder<TSpecifCustomPanel>& t)
{
  t.Enum("PanelType", &TSpecifCustomPanel::PanelType);
  t.Enum("TextureOrientation", &TSpecifCustomPanel::TextureOrientation);
  t.Boolean("IsRotated", &TSpecifCustomPanel::IsRotated);
  t.Boolean("IsRotatedFull", &TSpecifCustomPanel::IsRotatedFull);
  t.Boolean("Bent", &TSpecifCustomPanel::Bent);
  t.Enum("FrontFace", &TSpecifCustomPanel::FrontFace);
}

void TSpecifCustomPanel::SaveTo(pugi::xml_node Node) const
{
  TSpecifObject3D::SaveTo(Node);
  const std::pair<const char*, const TSpecifButtList*> lists[] = {{"ButtsLeft", &ButtsLeft},
                                                                   {"ButtsRight", &ButtsRight},
                                                                   {"ButtsTop", &ButtsTop},
                                                                   {"ButtsBottom", &ButtsBottom},
                                                                   {"ButtsOther", &ButtsOther}};
  for (const auto& [name, list] : lists) {
    // Dropping the earlier node keeps a second save into the same node from leaving two lists of
    // one name, of which LoadFrom would read the first.
    Node.remove_child(name);
    pugi::xml_node n = Node.append_child(name);
    n.append_attribute("Fill").set_value(int(list->ListFillType));
    list->SaveToXml(n);
  }
  Node.remove_child("Cuts");
  Node.append_child("Cuts").text().set(CutsText().c_str());
}

void TSpecifCustomPanel::LoadFrom(pugi::xml_node Node)
{
  TSpecifObject3D::LoadFrom(Node);
  const std::pair<const char*, TSpecifButtList*> lists[] = {{"ButtsLeft", &ButtsLeft},
                                                             {"ButtsRight", &ButtsRight},
                                                             {"ButtsTop", &ButtsTop},
                                                             {"ButtsBottom", &ButtsBottom},
                                                             {"ButtsOther", &ButtsOther}};
  for (const auto& [name, list] : lists) {
    const pugi::xml_node n = Node.child(name);
    list->LoadFromXml(n);
    // A missing or unknown fill value becomes lftViewDrawing. When the whole list node is missing,
    // the list ends up empty with that same fill.
    const int fill = n.attribute("Fill").as_int(int(lftViewDrawing));
    list->ListFillType = fill >= lftViewDrawing && fill <= lftNo ? TListFillType(fill) : lftViewDrawing;
  }
  SetCutsText(Node.child("Cuts").text().get());
}

std::string TSpecifCustomPanel::CutsText() const
{
  std::string s;
  for (size_t i = 0; i < Cuts.size(); ++i)
    s += (i ? "\n" : "") + Cuts[i];
  return s;
}

// Replaces the cuts. Going through AddCut sorts them and drops repeats, whatever the order of the
// text: lines B, A, B give A, B. A trailing CR and empty lines are dropped.
void TSpecifCustomPanel::SetCutsText(const std::string& Text)
{
  Cuts.clear();
  std::istringstream in(Text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (!line.empty())
      AddCut(line);
  }
}

// Cuts has to stay sorted for the binary search to work, so new cuts should be added through here
// and not appended. The comparison is exact, so names differing in case are two cuts.
void TSpecifCustomPanel::AddCut(const std::string& Cut)
{
  auto it = std::lower_bound(Cuts.begin(), Cuts.end(), Cut);
  if (it == Cuts.end() || *it != Cut)
    Cuts.insert(it, Cut);
}

void TSpecifCustomPanel::ClearButts()
{
  for (TSpecifButtList* l : {&ButtsLeft, &ButtsRight, &ButtsTop, &ButtsBottom, &ButtsOther})
    l->Clear();
}

// Sorts the panel's bands into the four side lists and ButtsOther. A side list's fill type starts
// as lftViewDrawing (undecided) and becomes lftYes or lftNo once an outline line is found to cover
// that whole side.
void TSpecifCustomPanel::LoadButtsBySide(TFurnPanel& Panel)
{
  ClearButts();
  for (TSpecifButtList* l : {&ButtsLeft, &ButtsRight, &ButtsTop, &ButtsBottom, &ButtsOther})
    l->ListFillType = lftViewDrawing;
  const T2DElemList& contour = Panel.Contour();
  const int n = contour.Count();
  auto bandsOf = [&](int Index) {
    std::vector<const TFurnButt*> out;
    for (int b = 0; b < Panel.Butts().Count(); ++b)
      if (Panel.Butts().Butts(b)->ElemIndex == Index)
        out.push_back(Panel.Butts().Butts(b));
    return out;
  };
  auto entryOf = [](const TFurnButt& Band, double Len, bool Side) {
    auto e = std::make_unique<TSpecifButt>();
    e->Assign(Band);
    // For a band made as a profile, the thickness is calculated from the profile and replaces the
    // one just copied.
    if (Band.Profile())
      e->Thickness = Band.CalcProfileThickness();
    e->MaterialIndex = -1;
    e->Length = Len;
    e->OnSide = Side;
    return e;
  };

  // Closed pieces of the outline by shared end points.
  std::vector<int> group(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    group[size_t(i)] = i;
  // Finds the element that stands for i's piece, and shortens the chain on the way so that later
  // searches are quick. An element that is its own entry in group is the root.
  std::function<int(int)> root = [&](int i) { return group[size_t(i)] == i ? i : group[size_t(i)] = root(group[size_t(i)]); };
  std::vector<std::pair<T2DPoint, T2DPoint>> ends(static_cast<size_t>(n));
  std::vector<bool> hasEnds(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    hasEnds[size_t(i)] = contour[i] && EndsOf(*contour[i], ends[size_t(i)].first, ends[size_t(i)].second);
  // Joins the pieces of any two elements that share an end point. An outline of a rectangle
  // (elements 0 to 3) with a separate triangular opening (4 to 6) ends as two groups. Elements
  // without ends remain groups of their own.
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (hasEnds[size_t(i)] && hasEnds[size_t(j)]) {
        const auto& a = ends[size_t(i)];
        const auto& b = ends[size_t(j)];
        if (SamePoint(a.first, b.first) || SamePoint(a.first, b.second) || SamePoint(a.second, b.first) ||
            SamePoint(a.second, b.second))
          group[size_t(root(i))] = root(j);
      }
  // The distinct pieces that carry at least one band; pieces without bands do not count.
  std::vector<int> bandedGroups;
  for (int i = 0; i < n; ++i)
    if (!bandsOf(i).empty() && std::find(bandedGroups.begin(), bandedGroups.end(), root(i)) == bandedGroups.end())
      bandedGroups.push_back(root(i));

  // Sides are told apart when at most one piece is banded, or when the partner flag forces it.
  // Otherwise no band is listed at all, and each of the four sides just gets the marker.
  if (SaveButtsForPartnerSoft || bandedGroups.size() <= 1) {
    T2DPoint mn, mx;
    contour.Gabarits(mn, mx);
    // The sides of the bounding rectangle, in the same order as lists below; the two must stay in
    // step. They use the outline's own y axis, so "bottom" here is the smaller y until the swap at
    // the end.
    const std::pair<T2DPoint, T2DPoint> sides[4] = {
        {{mn.x, mn.y}, {mx.x, mn.y}}, {{mx.x, mn.y}, {mx.x, mx.y}}, {{mx.x, mx.y}, {mn.x, mx.y}}, {{mn.x, mx.y}, {mn.x, mn.y}}};
    TSpecifButtList* lists[4] = {&ButtsBottom, &ButtsRight, &ButtsTop, &ButtsLeft};
    std::vector<bool> onSide(static_cast<size_t>(n));
    for (int i = n - 1; i >= 0; --i) {
      const T2DElement* e = contour[i];
      if (!e || !e->IsLine())
        continue;
      const T2DPoint& a = ends[size_t(i)].first;
      const T2DPoint& b = ends[size_t(i)].second;
      for (int s = 0; s < 4; ++s) {
        const auto& [c1, c2] = sides[s];
        // The line must run from corner to corner, in either direction. On a 600 × 400 outline
        // with a 50 corner cut off, the bottom line is 550 long, matches no side, and its bands go
        // to ButtsOther.
        if (!((SamePoint(a, c1) && SamePoint(b, c2)) || (SamePoint(a, c2) && SamePoint(b, c1))))
          continue;
        const auto bands = bandsOf(i);
        if (!bands.empty()) {
          lists[s]->ListFillType = lftYes;
          // An element may carry several bands; each becomes an entry with the full length of the
          // element.
          for (const TFurnButt* band : bands)
            lists[s]->Add(entryOf(*band, e->ObjLength(), true));
        } else if (lists[s]->ListFillType != lftYes) {
          // An unbanded line does not take back lftYes where another line on the same side had a
          // band.
          lists[s]->ListFillType = lftNo;
        }
        // Set for lines without bands too. The mark keeps the next loop from listing the side's
        // bands a second time in ButtsOther.
        onSide[size_t(i)] = true;
        break;
      }
    }
    for (int i = 0; i < n; ++i) {
      if (onSide[size_t(i)] || !contour[i])
        continue;
      for (const TFurnButt* band : bandsOf(i))
        ButtsOther.Add(entryOf(*band, contour[i]->ObjLength(), false));
    }
    // With bands off the sides, a side that no line covered is still undecided and gets the
    // marker; sides already set to lftYes or lftNo are left alone.
    if (ButtsOther.Count() > 0)
      for (TSpecifButtList* l : lists)
        if (l->ListFillType == lftViewDrawing)
          l->AddViewDrawingElem();
  } else {
    for (TSpecifButtList* l : {&ButtsLeft, &ButtsRight, &ButtsTop, &ButtsBottom})
      l->AddViewDrawingElem();
  }
  // The drawing's y axis runs the other way from the outline's.
  ButtsTop.Swap(ButtsBottom);
}

void TSpecifCustomPanel::LoadFromObject(TObject3D* Obj)
{
  TSpecifObject3D::LoadFromObject(Obj);
  auto* panel = dynamic_cast<TFurnPanel*>(Obj);
  if (!panel)
    return;
  // The type follows the global axis nearest to the panel's normal: along x it is vertical, along
  // z frontal, and along y horizontal.
  switch (DominantAxis(panel->NObjectToGlobal({0, 0, 1}))) {
  case 0:
    PanelType = ptVertical;
    break;
  case 2:
    PanelType = ptFrontal;
    break;
  default:
    PanelType = ptHorizontal;
    break;
  }
  Thickness = panel->Thickness();
  TextureOrientation = panel->TextureOrientation();
  FrontFace = panel->FrontFace();
  Bent = panel->Bent();
  for (int i = 0; i < panel->Cuts().Count(); ++i) {
    const TFurnCut* c = panel->Cuts().Cuts(i);
    // The sign stands for the cut, and the name only where there is no sign. Equal texts from
    // several cuts are listed once.
    const std::string s = WithoutLineBreaks(c->Sign.empty() ? c->Name : c->Sign);
    if (!s.empty())
      AddCut(s);
  }
  // Profile bands add the cut they are tied to, so it shows among the panel's cuts as well.
  for (int i = 0; i < panel->Butts().Count(); ++i) {
    TFurnButt* b = panel->Butts().Butts(i);
    if (!b->Profile() || !b->CutAssigned())
      continue;
    const TFurnCut* c = b->GetCut();
    const std::string s = WithoutLineBreaks(c->Sign.empty() ? c->Name : c->Sign);
    if (!s.empty())
      AddCut(s);
  }
  // Has to come before the turns and mirrors below, which move the filled side lists together with
  // the sizes. FrontFace must be set by now too, because MirrorData flips it.
  LoadButtsBySide(*panel);
  OrientPanelView(*panel, [this](TSortAxis Axis, double Angle) {
    if (Axis != sNone) {
      MirrorData(sAxisY);
      return;
    }
    const double a = SpecificClasses::TDrawingCalc::AngleNormalize(Angle);
    // Turns are made in whole quarters: an angle normalized to 3π/2 gives q = 3 and three forward
    // turns. A zero angle, or one that is not a multiple of a quarter turn within Eps, changes
    // nothing.
    const long q = std::lround(a / HalfPi);
    if (q >= 1 && q <= 3 && std::abs(a - double(q) * HalfPi) < Eps)
      for (long k = 0; k < q; ++k)
        RotateData(false);
  });
  // A panel seen from its back is shown mirrored: left and right bands change places and FrontFace
  // becomes fpfFront.
  if (FrontFace == fpfBack)
    MirrorData(sAxisX);
  // Turns made to follow the drawing's view do not count as rotated; from here IsRotated records
  // just the turn for texture and size, the one FixForOnePanel takes back. IsRotatedFull is not
  // reset and counts both.
  IsRotated = false;
  if (SpecificClasses::TDrawingCalc::NeedExchangeGabs(TextureOrientation, GabRaspilWidth, GabRaspilHeight))
    RotateData(false);
}

// Sizes, texture direction and side lists must turn together, or a band would be shown against the
// wrong size. Both flags hold odd or even, so two turns leave them as they were although the sides
// are then turned by a half.
void TSpecifCustomPanel::RotateData(bool Reverse)
{
  TSpecifObject3D::RotateData(Reverse);
  IsRotated = !IsRotated;
  IsRotatedFull = !IsRotatedFull;
  TextureOrientation = SwapHV(TextureOrientation);
  TurnSides(*this, Reverse);
}

// sAxisX exchanges left and right, the other axes top and bottom. The front face flips as well,
// while a FrontFace that is neither front nor back is kept.
void TSpecifCustomPanel::MirrorData(TSortAxis Axis)
{
  TSpecifObject3D::MirrorData(Axis);
  if (Axis == sNone)
    return;
  if (FrontFace == fpfFront)
    FrontFace = fpfBack;
  else if (FrontFace == fpfBack)
    FrontFace = fpfFront;
  if (Axis == sAxisX)
    ButtsLeft.Swap(ButtsRight);
  else
    ButtsTop.Swap(ButtsBottom);
}

// ---- TSpecifPanel

void TSpecifPanel::LoadSubItemsFromObject(TObject3D* Obj, TSpecifObjList& List)
{
  auto* panel = dynamic_cast<TFurnPanel*>(Obj);
  if (!panel)
    return;
  AddPlastics(*this, panel->Plastics(), List);
  const int elems = panel->Contour().Count();
  std::vector<const TFurnButt*> bands;
  for (int i = 0; i < panel->Butts().Count(); ++i) {
    const TFurnButt* b = panel->Butts().Butts(i);
    // The index check is needed because lengthOf looks up the contour element by it. Bands other
    // than sheet ones get entries only when the list asks for them.
    if (b->ElemIndex >= 0 && b->ElemIndex < elems && (b->ButtType == fbtSheet || List.MakeButtsTapeObjects))
      bands.push_back(b);
  }
  auto lengthOf = [&](const TFurnButt& B) {
    const T2DElement* e = panel->Contour()[B.ElemIndex];
    return e ? e->ObjLength() : 0.0;
  };
  int n = 0;
  // Makes one entry for each cut. Bands that share a CutIndex of 0 or more are joined into the
  // first of them; a negative index means the band stands alone.
  while (!bands.empty()) {
    // Refers to the panel's own band, not to the place in the vector, so it stays valid after the
    // erase.
    const TFurnButt& b = *bands.front();
    bands.erase(bands.begin());
    auto k = std::make_unique<TSpecifKromka>();
    // Starts as a copy of the panel's entry, which brings its Count along; what belongs to the
    // panel alone is cleared or replaced below. For a panel at position 5 the bands get 5(1), 5(2)
    // and so on.
    k->Assign(*this);
    k->Bent = false;
    k->ObjType = otKromka;
    k->ClearButts();
    k->Cuts.clear();
    k->Position = Position + "(" + std::to_string(++n) + ")";
    k->Name = b.Sign;
    k->Material = b.Material;
    k->Thickness = b.Thickness;
    k->MaterialType = b.ButtType == fbtSheet ? 1 : 2;
    double width = lengthOf(b);
    if (b.CutIndex >= 0) {
      for (auto it = bands.begin(); it != bands.end();) {
        if ((*it)->CutIndex == b.CutIndex) {
          width += lengthOf(**it);
          it = bands.erase(it);
        } else {
          ++it;
        }
      }
    }
    // The overhang is added once at both ends of the joined strip and taken from the first band:
    // lengths 600 and 400 with an overhang of 5 give 600 + 400 + 10 = 1010.
    width += 2 * b.Overhung;
    k->GabRaspilWidth = k->GabDetailNotKromkaWidth = k->GabDetailWidth = width;
    k->GabRaspilHeight = k->GabDetailNotKromkaHeight = k->GabDetailHeight = panel->GetZThickness();
    List.Add(std::move(k));
  }
}

// ---- assemblies and fittings

void TSpecifAssembly::LoadFromObject(TObject3D* Obj)
{
  TCustomSpecifObj::LoadFromObject(Obj);
  Material = Obj->Name();
}

void TSpecifFastener::LoadFromObject(TObject3D* Obj)
{
  TCustomSpecifObj::LoadFromObject(Obj);
  if (auto* f = dynamic_cast<TFastener*>(Obj)) {
    Material = f->Name();
    // A fitting made of elements is not listed itself. AddObject reads this flag and then lists
    // the elements through LoadSubItemsFromObject.
    NeedAddSelf = !f->FillElements(nullptr);
  }
}

// A name that occurs twice counts twice: with Count 3 and the elements screw, screw, cap, the list
// gains 6 screws and 3 caps. Elements already listed from other fittings are joined by the same
// search.
void TSpecifFastener::LoadSubItemsFromObject(TObject3D* Obj, TSpecifObjList& List)
{
  auto* f = dynamic_cast<TFastener*>(Obj);
  std::vector<std::string> names;
  if (!f || !f->FillElements(&names))
    return;
  for (const std::string& name : names) {
    // Each element once for every fitting this entry stands for.
    if (TCustomSpecifObj* e = List.FindObjByMaterial(name, otFastener)) {
      e->Count += Count;
      e->Position.clear();
      continue;
    }
    auto e = std::make_unique<TSpecifFastener>();
    // Loads the values of the whole fitting, so the lines after it must follow: they drop its
    // position and put the element's name and NeedAddSelf in place of the fitting's.
    e->LoadFromObject(Obj);
    e->Position.clear();
    e->Count = Count;
    e->Name = e->Material = name;
    e->NeedAddSelf = true;
    List.Add(std::move(e));
  }
}

// ---- TSpecifObjList

TSpecifObjList::~TSpecifObjList() { Clear(); }

// Takes the pointer over from the caller. Whether the list ever deletes it depends on
// FOwnsObjects, so an entry put into two lists may be owned by one of them only.
TCustomSpecifObj* TSpecifObjList::Add(std::unique_ptr<TCustomSpecifObj> Obj)
{
  FItems.push_back(Obj.release());
  return FItems.back();
}

void TSpecifObjList::Clear()
{
  if (FOwnsObjects)
    for (TCustomSpecifObj* o : FItems)
      delete o;
  FItems.clear();
}

TCustomSpecifObj* TSpecifObjList::AddObject(TObject3D* Obj)
{
  TSpecifObjData d;
  d.Obj = Obj;
  return AddObject(d);
}

TCustomSpecifObj* TSpecifObjList::AddObject(TSpecifObjData& Data)
{
  TObject3D* obj = Data.Obj;
  if (!obj)
    return nullptr;
  // The first matching class decides, so the order of the tests matters for an object that would
  // pass several. Draft blocks count as assemblies unless DraftBlockIsBlock is set; objects of no
  // listed kind give null.
  std::unique_ptr<TCustomSpecifObj> entry;
  if (dynamic_cast<TFurnPanel*>(obj))
    entry = std::make_unique<TSpecifPanel>();
  else if (dynamic_cast<TExtrusionBody*>(obj) || dynamic_cast<T2DTrajectoryBody*>(obj))
    entry = std::make_unique<TSpecifObject3D>();
  else if (dynamic_cast<TFastener*>(obj))
    entry = std::make_unique<TSpecifFastener>();
  else if (dynamic_cast<TFurnAsm*>(obj) || dynamic_cast<TImportedMesh*>(obj) ||
           (dynamic_cast<TDraftBlock*>(obj) && !DraftBlockIsBlock))
    entry = std::make_unique<TSpecifAssembly>();
  else
    return nullptr;

  const std::string& pos = obj->ArtPos();
  TCustomSpecifObj* target = nullptr;
  auto find = [&](auto Pred) -> TCustomSpecifObj* {
    auto it = std::find_if(FItems.begin(), FItems.end(), Pred);
    return it == FItems.end() ? nullptr : *it;
  };
  // Chooses what makes two objects one entry. In partner mode it is an equal position, and objects
  // without one stay separate; with ByArtPos positions are compared even when empty; otherwise
  // names are compared.
  if (ModeForPartnerSoft) {
    if (!pos.empty())
      target = find([&](const TCustomSpecifObj* o) { return o->Position == pos; });
  } else if (Data.ByArtPos) {
    target = find([&](const TCustomSpecifObj* o) { return o->Position == pos; });
  } else {
    // A fitting made of elements has no entry of its own to join, so it goes on below, where its
    // elements find their entries one by one.
    auto* f = dynamic_cast<TFastener*>(obj);
    if (!(f && f->FillElements(nullptr)))
      target = find([&](const TCustomSpecifObj* o) { return o->Name == obj->Name(); });
  }
  if (target) {
    // The sub-items collected again stand for the objects of this record only: made
    // while the entry still counted the earlier ones, whose sub-items are listed
    // already, their counts would add those up again. A record may stand for several
    // equal objects; all of them join the entry.
    const int merged = target->Count + Data.Count;
    target->Count = Data.Count;
    target->LoadSubItemsFromObject(obj, *this);
    target->Count = merged;
    // An entry that stands for objects with different positions can show none of them.
    if (target->Position != pos)
      target->Position.clear();
    return target;
  }

  // The record's data is moved into the new entry, so the record no longer has it after the call.
  if (Data.SpecifData) {
    entry->Data = std::move(Data.SpecifData);
  } else {
    auto d = std::make_unique<TSpecifDataObject>();
    d->Load(obj);
    entry->Data = std::move(d);
  }
  // Must be set before LoadFromObject, which reads it while sorting the bands by side.
  if (auto* p = dynamic_cast<TSpecifCustomPanel*>(entry.get()))
    p->SaveButtsForPartnerSoft = SaveButtsForPartnerSoft;
  entry->LoadFromObject(obj);
  // Has to precede LoadSubItemsFromObject below, since the sub-items take their Count from this
  // entry.
  entry->Count = Data.Count;
  TCustomSpecifObj* added = nullptr;
  if (entry->NeedAddSelf)
    added = Add(std::move(entry));
  // After the move, entry is empty and the list's pointer is used. A fitting that is not listed
  // stays in entry, alive until its elements have been collected, and the method then returns null
  // for it.
  TCustomSpecifObj* self = added ? added : entry.get();
  self->LoadSubItemsFromObject(obj, *this);
  // Blind holes add the name of their fitting to the panel's cuts. This comes after the sub-items
  // are made and is done for a new entry only, not for objects joined to one.
  if (auto* p = dynamic_cast<TSpecifCustomPanel*>(self); p && Data.Holes)
    for (const TDrilledHole* h : *Data.Holes)
      if (h && h->DrillMode() == hdmBlind && h->Contour() && h->Fastener())
        p->AddCut(WithoutLineBreaks(h->Fastener()->Name()));
  return added;
}

// Two whole numbers compare by value, so 9 comes before 10, where text order would put 10 first.
// Numbers of equal value, such as 07 and 7, are still told apart by their text.
int CompareSpecifPositions(const std::string& A, const std::string& B)
{
  long long a = 0, b = 0;
  if (ParseInt(A, a) && ParseInt(B, b) && a != b)
    return a < b ? -1 : 1;
  return CompareTextNoCase(A, B);
}

void TSpecifObjList::SortList(TSpecifSortType SortType)
{
  auto cmp = [SortType](const TCustomSpecifObj* A, const TCustomSpecifObj* B) -> int {
    const auto* a3 = dynamic_cast<const TSpecifObject3D*>(A);
    const auto* b3 = dynamic_cast<const TSpecifObject3D*>(B);
    switch (SortType) {
    case sstNone:
      return 0;
    case sstPosit:
      return CompareSpecifPositions(A->Position, B->Position);
    case sstName:
      if (int c = CompareTextNoCase(A->Name, B->Name))
        return c;
      return CompareSpecifPositions(A->Position, B->Position);
    case sstWidth:
    case sstHeight: {
      if (!a3 || !b3)
        return 0;
      const double va = SortType == sstWidth ? a3->GabRaspilWidth : a3->GabRaspilHeight;
      const double vb = SortType == sstWidth ? b3->GabRaspilWidth : b3->GabRaspilHeight;
      // The minus puts the largest first: for 600 and 400 CompareDouble gives 1, so the result is
      // -1 and 600 leads. Sizes closer than Eps count as equal and are ordered by position.
      if (std::abs(va - vb) >= Eps)
        return -CompareDouble(va, vb);
      return CompareSpecifPositions(A->Position, B->Position);
    }
    case sstCount:
      if (A->Count != B->Count)
        return A->Count > B->Count ? -1 : 1;
      return CompareSpecifPositions(A->Position, B->Position);
    case ssMaterial:
      if (int c = CompareTextNoCase(A->Material, B->Material))
        return c;
      return CompareSpecifPositions(A->Position, B->Position);
    }
    return 0;
  };
  if (SortType == sstNone)
    return;
  // A merge sort stays well defined where entries of other kinds compare equal.
  std::stable_sort(FItems.begin(), FItems.end(),
                   [&](const TCustomSpecifObj* A, const TCustomSpecifObj* B) { return cmp(A, B) < 0; });
}

// Multiplies in place, so a second call multiplies again: a count of 2 with N = 3 becomes 6, then
// 18.
void TSpecifObjList::CountInZakaz(int N)
{
  for (TCustomSpecifObj* o : FItems)
    o->Count *= N;
}

// Takes back the turn made for texture and size. RotateData clears IsRotated, so calling this
// again changes nothing.
void TSpecifObjList::FixForOnePanel()
{
  for (TCustomSpecifObj* o : FItems)
    if (auto* p = dynamic_cast<TSpecifCustomPanel*>(o); p && p->IsRotated)
      p->RotateData(true);
}

TCustomSpecifObj* TSpecifObjList::FindObjByMaterial(const std::string& Material, TSpecifObjType Kind) const
{
  for (TCustomSpecifObj* o : FItems)
    if (o->ObjType == Kind && o->Material == Material)
      return o;
  return nullptr;
}

// Position, Count and sizes are not compared. Within AddPlastics that is enough, as the facings
// searched there are all copies of one source.
TSpecifPlstic* TSpecifObjList::FindPlastic(const TSpecifPlstic& Plastic) const
{
  for (TCustomSpecifObj* o : FItems) {
    auto* p = dynamic_cast<TSpecifPlstic*>(o);
    if (p && p->Material == Plastic.Material && p->Thickness == Plastic.Thickness &&
        p->TextureOrientation == Plastic.TextureOrientation && p->MaterialType == Plastic.MaterialType &&
        p->IsRotated == Plastic.IsRotated)
      return p;
  }
  return nullptr;
}

TSpecifPlstic* TSpecifObjList::FindPlastic(const TFurnPlastic& Plastic) const
{
  for (TCustomSpecifObj* o : FItems) {
    auto* p = dynamic_cast<TSpecifPlstic*>(o);
    if (!p || p->Material != Plastic.Material)
      continue;
    // Undoes the entry's turn before comparing, because the model's facing is not turned: an entry
    // that is rotated and now vertical matches a horizontal facing. Thickness is not compared
    // here.
    const TFurnTextureOrientation t = p->IsRotated ? SwapHV(p->TextureOrientation) : p->TextureOrientation;
    if (t == Plastic.TextureOrientation)
      return p;
  }
  return nullptr;
}

std::string TSpecifObjList::GetAsString() const
{
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("SpecifObjList");
  for (const TCustomSpecifObj* o : FItems)
    o->SaveTo(root.append_child("Obj"));
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

// The old entries are gone before the text is parsed, so a text that raises EDrawingError leaves
// the list empty.
void TSpecifObjList::SetAsString(const std::string& Text)
{
  Clear();
  pugi::xml_document doc;
  // Without parse_eol the parser leaves line breaks in the cuts text as they stand; SetCutsText
  // takes a remaining CR off each line.
  const pugi::xml_parse_result r = doc.load_string(Text.c_str(), pugi::parse_default & ~pugi::parse_eol);
  if (!r)
    throw EDrawingError(std::string("The parts list text cannot be read: ") + r.description());
  for (pugi::xml_node c = doc.document_element().first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element)
      continue;
    // Read once as the base class just to learn ObjType, since the class to create depends on it;
    // the chosen entry then reads the same node in full. Nodes of an unknown kind are skipped
    // without an error.
    TCustomSpecifObj probe;
    probe.LoadFrom(c);
    std::unique_ptr<TCustomSpecifObj> e;
    switch (probe.ObjType) {
    case otObject3D:
      e = std::make_unique<TSpecifObject3D>();
      break;
    case otPanel:
      e = std::make_unique<TSpecifPanel>();
      break;
    case otPlastic:
      e = std::make_unique<TSpecifPlstic>();
      break;
    case otKromka:
      e = std::make_unique<TSpecifKromka>();
      break;
    case otAssembly:
      e = std::make_unique<TSpecifAssembly>();
      break;
    case otFastener:
      e = std::make_unique<TSpecifFastener>();
      break;
    default:
      continue;
    }
    e->LoadFrom(c);
    Add(std::move(e));
  }
}

// ---- helpers

namespace SpecificClasses {

// Numbers below 1 are treated as 1, so 0 gives the first letter.
std::string TDrawingCalc::GetSymbolAlfavit(int N, bool UpperCase)
{
  return DrawingRules::TDrawingCalc::GetSymbolAlfavit(std::max(N, 1), UpperCase);
}

double TDrawingCalc::AngleNormalize(double Angle) { return DrawingRules::TDrawingCalc::AngleNormalize(Angle); }

bool TDrawingCalc::NeedExchangeGabs(TFurnTextureOrientation Texture, double Width, double Height)
{
  return DrawingRules::TDrawingCalc::NeedExchangeGabs(Texture, Width, Height);
}

} // namespace SpecificClasses
