// The special signs of the bands beside the sides, the drawing-mode toggles and their
// stored settings.
#include "editors3d/panel/PanelEditor.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "services/DynParameters.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The middle of a side and the unit normal there.
void SideMiddle(const T2DElement& E, T2DPoint& M, T2DPoint& N)
{
  if (E.IsLine()) {
    const T2DLine& l = E.AsLine();
    M = l.LineCenter();
    N = l.LineDir().PerpCW();
  } else if (E.IsArc()) {
    M = E.AsArc().ArcCenter();
    N = M - E.AsArc().Center;
  } else if (E.IsCircle()) {
    M = E.AsCircle().Center + T2DPoint{E.AsCircle().CirRadius, 0};
    N = {1, 0};
  } else {
    T2DPoint a, b;
    E.Gabarits(a, b);
    M = MiddlePoint2D(a, b);
    N = {0, 1};
  }
  if (N.Empty())
    N = {0, 1};
  N.Normalize();
}

// The strokes of a digit in a cell of 1 x 2 from its lower left corner.
void AddDigit(T2DElemList& List, int Digit, const T2DPoint& At, double H)
{
  // Segments a..g of a seven-segment figure; the bits of each digit say which are lit.
  static const int Lit[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const double w = H / 2;
  const T2DPoint p[6] = {{0, 2}, {1, 2}, {1, 1}, {1, 0}, {0, 0}, {0, 1}};
  const int seg[7][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {5, 2}};
  for (int s = 0; s < 7; ++s)
    if (Lit[Digit] & (1 << s)) {
      const T2DPoint a = p[seg[s][0]], b = p[seg[s][1]];
      List.AddLine(At + T2DPoint{a.x * w, a.y * w}, At + T2DPoint{b.x * w, b.y * w});
    }
}

void AddNumber(T2DElemList& List, int Number, const T2DPoint& At, double H)
{
  const std::string text = std::to_string(Number);
  T2DPoint p = At;
  for (char c : text) {
    AddDigit(List, c - '0', p, H);
    p.x += H * 0.8;
  }
}

}  // namespace

void TFurnPanelCustomEditor::MakeOwnSigns()
{
  TEditedContour* contour = EditContour();
  if (!contour || contour->Count() == 0)
    return;
  T2DPoint mn, mx;
  contour->Gabarits(mn, mx);
  // Signs scale with the panel, so that they stay readable on small and large ones.
  const double size = std::max(4.0, std::min(20.0, std::max(mx.x - mn.x, mx.y - mn.y) / 40));
  int number = 0;
  for (int i = 0; i < contour->Count(); ++i) {
    const T2DElement* e = (*contour)[i];
    const TContourEditorElemData* d = ElemData(e);
    if (!d)
      continue;
    T2DPoint m, n;
    SideMiddle(*e, m, n);
    // The sign lies outside the outline.
    if (contour->IsPointInside(m + n * (size / 4)))
      n.Invert();
    for (int k = 0; k < d->Butts().Count(); ++k, ++number) {
      // Several bands on one side stand in a row out from it.
      const T2DPoint base = m + n * (size * (0.5 + 1.5 * k));
      const T2DPoint t = n.PerpCCW();
      T2DElemList* sign = FButtData->AddNewList();
      sign->AddLine(base - t * (size / 2), base + t * (size / 2));
      sign->AddLine(base + t * (size / 2), base + n * size);
      sign->AddLine(base + n * size, base - t * (size / 2));
      if (FShowButtsNumbers)
        AddNumber(*sign, number + 1, base + t * (size * 0.7), size);
    }
  }
}

void TFurnPanelCustomEditor::UpdateButtsSpecznaks()
{
  SetCurElem(nullptr);
  if (!FButtData)
    return;
  // Selected signs go with the old picture.
  for (int i = 0; i < FButtData->Count(); ++i)
    FSelList.erase(std::remove(FSelList.begin(), FSelList.end(), (*FButtData)[i]), FSelList.end());
  FButtData->Clear();
  if (!FDrawSpecznaks || !FPanel || !EditContour())
    return;
  FInfoData->Clear();
  if (FShowFullInfo) {
    // The drawing mode needs the panel drawing, which only a host that draws panels has.
    if (FHost && FHost->CanDrawPanel()) {
      std::unique_ptr<TFurnPanelCrop> crop = MakeCrop(true);
      FHost->DrawPanelDrawing(*crop, FShowButtsNumbers, ContMatrix(), *FInfoData);
    }
    return;
  }
  FPanelButtsExists = false;
  FPanelCutsExists = false;
  for (int i = 0; i < EditContour()->Count(); ++i)
    if (const TContourEditorElemData* d = ElemData((*EditContour())[i])) {
      FPanelButtsExists = FPanelButtsExists || d->Butts().Count() > 0;
      FPanelCutsExists = FPanelCutsExists || d->Cuts().Count() > 0;
    }
  if (!FPanelButtsExists && !FPanelCutsExists)
    return;
  if (FHost) {
    std::unique_ptr<TFurnPanelCrop> crop = MakeCrop(false);
    T2DElemList signs;
    if (FHost->DrawButtSigns(*crop, FShowButtsNumbers, signs)) {
      FButtData->AddList(signs, true);
      return;
    }
  }
  MakeOwnSigns();
}

std::unique_ptr<TFurnPanelCrop> TFurnPanelCustomEditor::MakeCrop(bool PanelCoordinates)
{
  auto crop = std::make_unique<TFurnPanelCrop>(DS());
  crop->Assign(FPanel);
  crop->Contour().Clear();
  crop->Contour().AddList(*EditContour(), true);
  if (PanelCoordinates) {
    crop->Contour().Transform(InvertMatrix2D(ContMatrix()));
    // Where the panel stands in the model, so that the fittings around it drill the copy.
    crop->SetLocalMatrix(FPanel->GlobalMatrix());
  }
  for (int i = 0; i < crop->Contour().Count(); ++i)
    crop->Contour()[i]->Data = nullptr;
  // Writing the bands into the copy must not change what the editor says of its own.
  const bool butts = FPanelButtsExists, cuts = FPanelCutsExists;
  WriteButtsTo(*crop);
  FPanelButtsExists = butts;
  FPanelCutsExists = cuts;
  return crop;
}

TPanelEditorHooks& PanelEditorHooks()
{
  static TPanelEditorHooks hooks;
  return hooks;
}

std::span<const TSeamEntry<TPanelEditorHooks>> PanelEditorHookEntries()
{
  static const TSeamEntry<TPanelEditorHooks> Entries[] = {KD_SEAM_ENTRY(TPanelEditorHooks, NewHost)};
  static_assert(sizeof(TPanelEditorHooks) == std::size(Entries) * sizeof(std::function<void()>),
                "every entry of TPanelEditorHooks is listed");
  return Entries;
}

void TFurnPanelCustomEditor::SetHost(std::shared_ptr<IPanelEditorHost> Value)
{
  FHost = std::move(Value);
  if (FBtnFullInfo)
    FBtnFullInfo->SetEnabled(FHost && FHost->CanDrawPanel());
  UpdateButtsSpecznaks();
}

void TFurnPanelCustomEditor::ApplyToggles()
{
  FinishChild();
  ClearSelection();
  SetCurElem(nullptr);
  FShowFullInfo = FBtnFullInfo && FBtnFullInfo->GetDown();
  FShowButtsNumbers = FBtnButtsNumbers && FBtnButtsNumbers->GetDown();
  UpdateButtsSpecznaks();
  if (EditObject())
    ViewAll(false, false);
}

void TFurnPanelCustomEditor::SaveTo(pugi::xml_node Node)
{
  TContourCheckEditorAction::SaveTo(Node);
  Node.append_child("ShowFullInfo").text().set(FShowFullInfo);
  Node.append_child("ShowButtsNumbers").text().set(FShowButtsNumbers);
}

void TFurnPanelCustomEditor::LoadFrom(pugi::xml_node Node)
{
  TContourCheckEditorAction::LoadFrom(Node);
  const bool full = Node.child("ShowFullInfo").text().as_bool(false);
  const bool numbers = Node.child("ShowButtsNumbers").text().as_bool(false);
  if (FBtnFullInfo)
    FBtnFullInfo->SetDown(full);
  if (FBtnButtsNumbers)
    FBtnButtsNumbers->SetDown(numbers);
  FShowFullInfo = full;
  FShowButtsNumbers = numbers;
  ApplyToggles();
}
