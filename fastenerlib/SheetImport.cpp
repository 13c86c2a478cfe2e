// Sheet documents to 3D furniture: the layers, blocks, assemblies, lights and panels.
// The fasteners are placed afterwards (SheetFasteners.cpp), once every panel exists.
#include "fastenerlib/SheetImport.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/DerivedShapes.h"
#include "draft2d/elements/ElemContours.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/furniture2d/Assemblies.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/Estimate.h"
#include "draft2d/model/OblOkn.h"
#include "fastenerlib/FastenerImport.h"
#include "fastenerlib/SheetImportPanels.h"
#include "furniture/FurnPanel.h"
#include "furniture/ObsoleteBentPanel.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/Trajectory2D.h"
#include "services/Localization.h"
#include "settings/MaterialName.h"

#include <cmath>
#include <numbers>
#include <optional>

KD_OBJECT3D_CLASS_IMPL(TCachedFastener, TFastener);

// The special members are defined here because the header only forward-declares TKrepeg, and the
// unique_ptr in Data needs the full type to delete it.
TCachedFastener::TCachedFastener(const TObject3DInit& Init) : TFastener(Init) {}
TCachedFastener::~TCachedFastener() = default;

namespace {

constexpr double HalfPi = std::numbers::pi / 2;

// Reads a parameter value as a number. Text goes through std::stod, which takes a leading number
// and ignores the rest, so "2.5 mm" gives 2.5; text with no number or one out of range gives 0, as
// does a value that is neither a number nor text. Callers therefore can't tell a stored 0 from an
// unreadable value.
double ZnaNumber(const LegacyPrice::TZna& Z)
{
  if (const double* d = std::get_if<double>(&Z))
    return *d;
  if (const std::string* s = std::get_if<std::string>(&Z)) {
    try {
      return std::stod(*s);
    } catch (const std::exception&) {
      return 0;
    }
  }
  return 0;
}

// An element with PoSloy set leaves the object's colour untouched instead of copying its own.
void TakeColour(TObject3D& Obj, const TElement& E)
{
  if (!E.ColorEl.PoSloy)
    Obj.SetColor(E.ColorEl.Color);
}

// The legacy material of a record as the program names it.
std::string LegacyMaterialName(const LegacyPrice::TMaterial& M) { return MakeMaterialName(M.imjM, M.kodM); }

// The 2D drawing is switched off for the conversion: panels and fasteners read here
// must not draw into whatever editor window is current. A worker context stands in
// when the caller has none; with drawing off, nothing it does asks the drafting
// services.
class TNoDrawing {
public:
  TNoDrawing()
  {
    if (!CurrentEditor()) {
      FOwn.emplace(EmptyDraftServices(), TDraftingState{}, true);
      FScope.emplace(*FOwn);
    }
    FGuard.emplace(true);
  }

private:
  // The order of these members matters: they are destroyed in reverse, so the guard goes first,
  // then the scope, and last the context the scope refers to.
  std::optional<TEditorContext> FOwn;
  std::optional<TEditorScope> FScope;
  std::optional<TNotDrawGuard> FGuard;
};

} // namespace

// ---- panel helpers ------------------------------------------------------------------

int PanelClass(int Tip)
{
  // The three ranges of types (1 to 3, 4 to 6, 7 to 9) don't list the classes in the same order: 3
  // goes with 4 and 7, while 1 goes with 6 and 9. A remainder of Tip can't replace the table by
  // using the class numbers in sequence.
  switch (Tip) {
  case 2:
  case 5:
  case 8:
    return 0;
  case 1:
  case 6:
  case 9:
    return 1;
  default:
    return 2;
  }
}

// With B.p at (100, 20, 30) the offset is (-30, 100) for class 0, (-100, -20) for class 1 and
// (-30, -20) for class 2. Only class 0 adds a coordinate instead of subtracting it.
T2DPoint ClassOffset(const TBlockM& B)
{
  switch (PanelClass(B.Tip)) {
  case 0:
    return {-B.p.zp, B.p.xp};
  case 1:
    return {-B.p.xp, -B.p.yp};
  default:
    return {-B.p.zp, -B.p.yp};
  }
}

// Uses the same offset as BufferToContour, so single points and whole contours land in one
// coordinate system. For class 2 and B.p at (100, 20, 30), the sheet point (50, 60) becomes (20,
// 40).
T2DPoint PanelPoint(const Pnt& P, const TBlockM& B)
{
  const T2DPoint o = ClassOffset(B);
  return {P.xp + o.x, P.yp + o.y};
}

// The block's own contour wins and the class buffer is the fallback. The result can be null when
// that buffer is unset, so callers must allow for it; the class buffers stay owned by the block.
TOblBufer* PanelOutline(TBlockM& B)
{
  TOblBufer* o = nullptr;
  B.Dai_KonturPaneli(o);
  if (o)
    return o;
  switch (PanelClass(B.Tip)) {
  case 0:
    return B.WorkObl2.get();
  case 1:
    return B.WorkObl1.get();
  default:
    return B.WorkObl0.get();
  }
}

void BufferToContour(const TOblBufer* Obl, const TBlockM& B, T2DElemList& Out)
{
  if (!Obl)
    return;
  OblToElemList(*Obl, Out, false, false);
  // The move acts on the entire list, so Out should come in empty: elements already in it could be
  // shifted as well.
  Out.Move(ClassOffset(B));
}

// ---- the importer ---------------------------------------------------------------------

TFastenersCache::TFastenersCache() = default;
TFastenersCache::~TFastenersCache() = default;

TLDWImporter::TLDWImporter()
    : FFastenerImp(std::make_unique<TFastenerImporter>()), FFastCache(std::make_unique<TFastenersCache>())
{
  FFastenerImp->LDWMode = true;
}

TLDWImporter::~TLDWImporter() = default;

// The estimate text and the reflection flag go away with the temporary importer; ConvertSheetModel
// is the way to keep the estimate.
bool TLDWImporter::LDWToB3D(TOblOkn& Src, T3DObjectList& Dest)
{
  TLDWImporter importer;
  return importer.Convert(Src, Dest);
}

// Dest is dereferenced at once and must not be null.
void ConvertSheetModel(TOblOkn& Sheet, T3DObjectList* Dest, std::string& EstimateData)
{
  TLDWImporter importer;
  importer.Convert(Sheet, *Dest);
  EstimateData = importer.EstimateData();
}

bool TLDWImporter::Convert(TOblOkn& Src, T3DObjectList& Dest)
{
  TNoDrawing noDrawing;
  FDest = &Dest;
  FEstimateData.clear();
  std::vector<TOblBufer*> layers;
  // The estimate is looked for only in layer 1 of view 0, which the layer loop below passes over.
  // If there are several, the last one wins.
  if (Src.Count() > 0 && Src.Items(0)->Count() > 1) {
    TOblBufer& sheet = *Src.Items(0)->Items(1);
    for (int i = 0; i < sheet.Count(); ++i)
      if (auto* e = dynamic_cast<TSmeta*>(sheet.Items(i)))
        FEstimateData = MakeEstimateXml(*e);
  }
  for (int v = 1; v < Src.Count(); ++v) {
    TOblWid& view = *Src.Items(v);
    for (int l = 1; l < view.Count(); ++l) {
      TOblBufer* layer = view.Items(l);
      // The joined name is written into the source layer itself, because ConvertLayers reads ImjS
      // when it names the 3D layer. View "Front" and layer "Base" give "Front Base".
      layer->ImjS = view.ImjW + " " + layer->ImjS;
      layers.push_back(layer);
    }
  }
  return ConvertLayers(layers, Dest);
}

bool TLDWImporter::Convert(TOblBufer& Src, T3DObjectList& Dest)
{
  TNoDrawing noDrawing;
  FDest = &Dest;
  return ConvertLayers({&Src}, Dest);
}

bool TLDWImporter::ConvertLayers(const std::vector<TOblBufer*>& Layers, T3DObjectList& Dest)
{
  // The panels of an earlier conversion belong to another target.
  FBlockMList.clear();
  // Both lists hold plain pointers and run in parallel: entry i of one belongs to entry i of the
  // other, so they must be cleared and filled together.
  FPanelList.clear();
  // Layer objects are made only for two or more layers; a single layer's elements go straight into
  // Dest.
  if (Layers.size() > 1) {
    for (TOblBufer* l : Layers) {
      auto* layer = TObject3D::CreateOwned<TLayer3D>(&Dest);
      // A layer in the document's ordinary line colour counts as uncoloured. Without a document
      // style the comparison is with ColorNotSet, which changes nothing.
      const TColor lines = Dest.DS() ? Dest.DS()->LinesColor() : ColorNotSet;
      layer->SetColor(l->Color == lines ? ColorNotSet : l->Color);
      layer->SetName(l->ImjS);
      ConvertList(*l, *layer);
    }
  } else if (Layers.size() == 1) {
    ConvertList(*Layers.front(), Dest);
  }
  // Fasteners can join panels of different layers, so they wait until the loop is done. The
  // default motions come last, since a door's hinge is found from its geometry.
  Dest.Build();
  PlaceFasteners();
  ApplyDefaultAnimations(Dest);
  return !Layers.empty();
}

void ApplyDefaultAnimations(T3DObjectList& List)
{
  // The class filter passed to DoAction is what makes the static_cast valid; the two must name the
  // same class.
  List.DoAction([](TObject3D* Obj) { static_cast<TAnimBlock3D*>(Obj)->ApplyMavor7DefaultAnimation(); },
                &TAnimBlock3D::ClassInfo);
}

// Block chooses between TFurnBlock and TFurnAsm. The new object belongs to Dest, and the returned
// pointer is only for filling it.
TAnimBlock3D* TLDWImporter::NewAnimBlock(bool Block, TVirdoAnimType Kind, T3DObjectList& Dest)
{
  TAnimBlock3D* b = Block ? static_cast<TAnimBlock3D*>(TObject3D::CreateOwned<TFurnBlock>(&Dest))
                          : static_cast<TAnimBlock3D*>(TObject3D::CreateOwned<TFurnAsm>(&Dest));
  b->SetVirdoType(Kind);
  return b;
}

// Converts one level and calls itself for the contents of blocks and assemblies, with the new
// object as Dest. "current" is local, so a furniture item is never attached to a block of another
// level.
void TLDWImporter::ConvertList(TOblBufer& Src, T3DObjectList& Dest)
{
  TUpdateBracket3D update(&Dest);
  TAnimBlock3D* current = nullptr;
  for (int i = 0; i < Src.Count(); ++i) {
    TElement* e = Src.Items(i);
    // Skipping a hidden element also skips its contents, and its panels never enter the panel
    // lists.
    if (e->TmpNotWidim)
      continue;
    switch (e->nom) {
    case ElemBlock: {
      auto* b = TObject3D::CreateOwned<TFurnBlock>(&Dest);
      b->SetName(e->Caption());
      TakeColour(*b, *e);
      if (TOblBufer* inner = e->Inner())
        ConvertList(*inner, *b);
      current = b;
      break;
    }
    case ElemPanel: {
      auto& block = static_cast<TBlockM&>(*e);
      TObject3D* panel = ConvertPanel(block, Dest);
      // Recorded only after ConvertPanel has returned, so an invalid panel that throws leaves the
      // two lists equally long.
      FBlockMList.push_back(&block);
      FPanelList.push_back(panel);
      break;
    }
    case ElemFurnitureItem: {
      auto* a = TObject3D::CreateOwned<TFurnAsm>(&Dest);
      if (auto* item = dynamic_cast<TMvrFurniture*>(e))
        a->SetName(item->imjf);
      // An item after a block moves into that block, and panels in between don't matter. The item
      // then becomes current itself, so in the order block, item, item the second item stays in
      // Dest.
      if (current && !current->Is<TFurnAsm>())
        a->SetOwner(current);
      current = a;
      break;
    }
    case ElemAssembly: {
      auto* s = dynamic_cast<TSborkaM*>(e);
      if (!s)
        break;
      const auto param = [&](int I) { return ZnaNumber(s->DopParamSborka.GetZna(I)); };
      const double p6 = param(6);
      // One such assembly at any depth sets the flag for the whole importer; the value 3 instead
      // feeds the block choice below.
      if (p6 == 1 || p6 == 2)
        FAllowedReflection = true;
      const bool flag = param(4) == 1 || p6 == 3;
      // Rounded because parameters arrive as doubles; unreadable text gives kind 0. Kinds 1 to 10
      // index ByKind, so its order is fixed. Kinds 3 and 4 are TFurnAsm whatever the flag says,
      // and 100 and 101 are blocks without motion. Kind 6 gives a right door, as a block if flag
      // is set; kind 11 gives a satCustom block with the flag and a plain assembly without it.
      const int kind = static_cast<int>(std::lround(param(5)));
      static constexpr TVirdoAnimType ByKind[] = {satNone,      satDoorLeft,  satBox,       satFurnSupport,
                                                  satFurnHandle, satDoorLeft, satDoorRight, satDoorFlap,
                                                  satDoorLift,  satSDoorLeft, satSDoorRight};
      TAnimBlock3D* b;
      if (kind == 3 || kind == 4)
        b = NewAnimBlock(false, ByKind[kind], Dest);
      else if (kind >= 1 && kind <= 10)
        b = NewAnimBlock(flag, ByKind[kind], Dest);
      else if (kind == 100 || kind == 101)
        b = NewAnimBlock(true, satNone, Dest);
      else if (flag)
        b = NewAnimBlock(true, satCustom, Dest);
      else
        b = NewAnimBlock(false, satNone, Dest);
      b->SetName(s->imj);
      TakeColour(*b, *e);
      if (s->Structur)
        ConvertList(*s->Structur, *b);
      current = b;
      break;
    }
    case ElemLight:
      if (auto* l = dynamic_cast<TMvrLight*>(e))
        ConvertLight(*l, Dest);
      break;
    default:
      break;
    }
  }
}

TLightSource* TLDWImporter::ConvertLight(const TMvrLight& Light, T3DObjectList& Owner)
{
  auto* light = TObject3D::CreateOwned<TLightSource>(&Owner);
  light->SetName(Light.Name);
  // Provisional: a zero direction below replaces the spot style with lsOmni.
  if (Light.LightStyle == 0)
    light->SetLightStyle(lsSpot);
  light->SetPosition(TVector3d(Light.PosX, Light.PosY, Light.PosZ));
  // A light that points nowhere shines all round.
  const TVector3d dir(Light.DirX, Light.DirY, Light.DirZ);
  if (dir.Length() == 0)
    light->SetLightStyle(lsOmni);
  else
    light->SetDirection(dir);
  return light;
}

TObject3D* TLDWImporter::ConvertPanel(TBlockM& Block, T3DObjectList& Owner)
{
  if (Block.Tip >= 7 && Block.Tip <= 9)
    return ConvertBentPanel(Block, Owner);
  if (Block.Tip >= 1 && Block.Tip <= 6)
    return ConvertFlatPanel(Block, Owner);
  throw E3DError(TranslateText("Invalid panel type"));
}

namespace {

// Step 7 of a panel's placement: its position, its angles and the turn of its class.
void PlacePanel(TObject3D& Panel, const TBlockM& B, double Thickness)
{
  // The calls below build on each other, so they must start from the default transform.
  Panel.SetDefaultTransform();
  Panel.Translate(B.p.xp, B.p.yp, B.p.zp);
  // The angle names don't follow the axes: fiz turns about X with its sign reversed, and fix turns
  // about Z. Rotations don't commute, so the order must stay.
  Panel.Rotate(XAxis, -B.fiz);
  Panel.RotateInCurSys(YAxis, B.fiy);
  Panel.RotateInCurSys(ZAxis, B.fix);
  switch (PanelClass(B.Tip)) {
  case 0:
    Panel.RotateInCurSys(XAxis, -HalfPi);
    break;
  case 1:
    Panel.RotateInCurSys(YAxis, -HalfPi);
    // Only class 1 also shifts, by its full thickness: 16 thick means -16 along X of the current
    // system.
    Panel.TranslateInCurSys(-Thickness, 0, 0);
    break;
  default:
    break;
  }
}

void AddRectangleSection(T2DElemList& L, double w, double y1, double y2)
{
  L.Clear();
  // The two heights may come in either order, since a front groove runs down from its face and a
  // back groove runs up.
  L.AddRectangle(T2DPoint(-w / 2, std::min(y1, y2)), T2DPoint(w / 2, std::max(y1, y2)));
}

// A new panel body of the block with its colour, name and position numbers.
template <class T>
T* NewPanelBody(const TBlockM& Block, T3DObjectList& Owner)
{
  auto* panel = TObject3D::CreateOwned<T>(&Owner);
  TakeColour(*panel, Block);
  panel->SetName(Block.imjpaneli);
  panel->SetArtPos(Block.GetPozicij());
  return panel;
}

} // namespace

TObject3D* TLDWImporter::ConvertFlatPanel(TBlockM& Block, T3DObjectList& Owner)
{
  auto* panel = NewPanelBody<TFurnPanel>(Block, Owner);
  TUpdateBracket3D update(panel);

  TOblBufer* outline = PanelOutline(Block);
  T2DElemList contour;
  BufferToContour(outline, Block, contour);
  panel->SetContour(contour);
  if (Block.Tip >= 4 && Block.Tip <= 6)
    panel->SetKind(fpkDoor);

  std::string material;
  // A flat panel takes its last material, whereas a bent one takes its first as the base and the
  // rest as further layers.
  if (Block.ParamM.FCount() > 0) {
    const LegacyPrice::TMaterial& m = Block.ParamM.Items(Block.ParamM.FCount() - 1);
    material = LegacyMaterialName(m);
    if (m.tipM == 2)
      panel->SetMaterialWidth(m.whM);
  }
  if (material.empty())
    material = "Unknown";
  panel->SetMaterialName(material);

  const std::string orient = Block.GetOrient();
  panel->SetTextureOrientation(orient == "W" ? ftoHorizontal : orient == "H" ? ftoVertical : ftoNone);
  const double thickness = Block.Z;
  panel->SetThickness(thickness);

  // These follow the outer faces as facings are added, so grooves start from the finished surface.
  // A 16 panel with a front facing of 1 and a back one of 0.8 ends with frontZ 17 and backZ -0.8.
  double frontZ = thickness;
  double backZ = 0;
  for (int i = 0; i < Block.OblPlastik.Count(); ++i) {
    const TPlastik& pl = Block.OblPlastik.Items(i);
    TFurnPlastic* f = panel->Plastics().Add();
    if (pl.Mpl) {
      f->Material = LegacyMaterialName(*pl.Mpl);
      f->Thickness = pl.Mpl->tlM;
      if (pl.Mpl->tipM == 2)
        f->MaterialWidth = pl.Mpl->whM;
    }
    if (pl.Speredi) {
      f->Side = fpfFront;
      frontZ += f->Thickness;
    } else {
      f->Side = fpfBack;
      backZ -= f->Thickness;
    }
  }

  if (outline) {
    for (int i = 0; i < outline->Count(); ++i) {
      for (const auto& kb : outline->Items(i)->MasKromka) {
        const auto* k = dynamic_cast<const TKrepeg*>(kb.get());
        if (!k || k->txt.empty() || k->txt.find('\0') != std::string::npos)
          continue;
        TFurnButt* b = panel->Butts().Add();
        // ElemIndex below is the position in the outline, not a count of bands, so several bands
        // on one element share it.
        b->ClipPanel = k->TipIz == 1;
        b->ElemIndex = i;
        b->Material = k->txt;
        b->Thickness = k->Dlina;
        b->Overhung = k->Diam;
        b->Allowance = k->Param1;
        // Zero means no cut index and becomes -1. Other values are rounded and lose their sign, so
        // -3 gives 3.
        b->CutIndex = k->Param2 == 0 ? -1 : static_cast<int>(std::abs(std::lround(k->Param2)));
        b->Sign = k->Uslimj;
        b->ButtType = k->Tipkr != 0 ? fbtSheet : fbtTape;
      }
    }
  }

  // Must come before the groove loop, where the separate bodies take over the panel's transform.
  PlacePanel(*panel, Block, thickness);

  for (int i = 0; i < Block.OblPaz.Count(); ++i) {
    const TPazPanel& g = Block.OblPaz.Items(i);
    const TParamPazPanel& pp = g.Param;
    if (g.Filenka == 0) {
      // Added before the limit is tested, so the count includes this groove: with a limit of 2 the
      // third is emptied. A limit of 0 means none.
      TFurnCut* cut = panel->Cuts().Add();
      cut->Name = pp.ImjP;
      cut->Sign = pp.Obozn;
      cut->Material = material;
      BufferToContour(g.OBSL.get(), Block, cut->Trajectory());
      double w, y1, y2;
      // For this type the roles swap: Glubina is the section's width, and Width runs through the
      // thickness from Otstup inside the face. With frontZ 16, Glubina 10, Otstup 6 and Width 4,
      // the section spans -5 to 5 and 6 to 10. Other types with Width 4 and Glubina 8 span -2 to 2
      // and 8 to 16.
      if (pp.tipPz == 3) {
        w = pp.Glubina;
        y1 = pp.Speredi ? frontZ - pp.Otstup : backZ + pp.Otstup;
        y2 = pp.Speredi ? y1 - pp.Width : y1 + pp.Width;
      } else {
        w = pp.Width;
        y1 = pp.Speredi ? frontZ : backZ;
        y2 = pp.Speredi ? frontZ - pp.Glubina : backZ + pp.Glubina;
      }
      // Grooves past the limit keep their path for the drawings but cut nothing.
      if (FMaxCuts > 0 && panel->Cuts().Count() > FMaxCuts)
        cut->Contour().Clear();
      else
        AddRectangleSection(cut->Contour(), w, y1, y2);
    } else if (g.Filenka == 1) {
      // This body belongs to Owner, beside the panel and not inside it, so it needs the panel's
      // transform to lie in place. Other values of Filenka produce nothing.
      auto* body = TObject3D::CreateOwned<T2DTrajectoryBody>(&Owner);
      body->SetName(pp.ImjP);
      body->SetMaterialName(pp.ImjP);
      body->AssignTransform(panel);
      BufferToContour(g.OBSL.get(), Block, body->Trajectory2D());
      if (g.OBLFR) {
        // The section is not a sheet position, so it gets no class offset; a front one is only
        // raised by the panel's thickness.
        OblToElemList(*g.OBLFR, body->Contour2D(), false, false);
        if (pp.Speredi)
          body->Contour2D().Move(T2DPoint(0, thickness));
      }
    }
  }
  return panel;
}

TObject3D* TLDWImporter::ConvertBentPanel(TBlockM& Block, T3DObjectList& Owner)
{
  auto* panel = NewPanelBody<TObsoleteBentPanel>(Block, Owner);
  TUpdateBracket3D update(panel);
  BufferToContour(PanelOutline(Block), Block, panel->Contour());
  // With no materials the loop sets nothing, and there is no "Unknown" name as for flat panels.
  for (int i = 0; i < Block.ParamM.FCount(); ++i) {
    const LegacyPrice::TMaterial& m = Block.ParamM.Items(i);
    if (i == 0) {
      panel->SetMaterialName(LegacyMaterialName(m));
      panel->SetMaterialThickness(m.tlM);
      if (m.tipM == 2)
        panel->SetMaterialWidth(m.whM);
      continue;
    }
    TFurnPlastic* f = panel->BentMaterials().Add();
    f->Material = LegacyMaterialName(m);
    f->Thickness = m.tlM;
    if (m.tipM == 2)
      f->MaterialWidth = std::max(m.whM, Block.Z);
  }
  panel->SetThickness(Block.Z);
  // The thickness must be set first, because it is read back here for the shift of type 9.
  PlacePanel(*panel, Block, panel->Thickness());
  return panel;
}
