/*
 * Gathers the hole bodies of a model and turns their sizes into text and back for editing. The
 * pointers handed out are borrowed from the model and last just as long as its objects. A missing
 * model gives an empty list.
 */
#include "fastenerlib/FastenerHoleSizes.h"

#include "furniture/FurnitureModel.h"
#include "furniture/HoleBodies.h"
#include "kernel3d/List3D.h"
#include "kernel3d/ObjectList3D.h"
#include "settings/DigitsText.h"

std::vector<TFastenerHole*> CollectFastenerHoles(const T3DObjectList* Model)
{
  std::vector<TFastenerHole*> holes;
  if (Model == nullptr)
    return holes;
  TList3D found;
  Model->GetObjectsList(&TFastenerHole::ClassInfo, &found);
  holes.reserve(static_cast<size_t>(found.Count()));
  for (TObject3D* obj : found)
    holes.push_back(static_cast<TFastenerHole*>(obj));
  return holes;
}

std::string HoleDiameterText(const TFastenerHole& Hole) { return FloatToStrDigits(Hole.Hole().Diameter()); }

std::string HoleDepthText(const TFastenerHole& Hole) { return FloatToStrDigits(Hole.Hole().Depth()); }

void ApplyHoleSize(TFastenerHole& Hole, std::string_view DiameterText, std::string_view DepthText)
{
  THole& h = Hole.Hole();
  h.SetDiameter(StrToFloatDigitsDef(DiameterText, h.Diameter()));
  h.SetDepth(StrToFloatDigitsDef(DepthText, h.Depth()));
  // Build follows both setters, so the body is made once, from the new pair of sizes.
  Hole.Build();
}

std::string FastenerEditorCaption(const TFurnArticle& Article) { return FormatMaterialName(Article.NameWithCode()); }
