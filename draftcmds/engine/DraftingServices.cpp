/*
 * Starts from a default table, lets the furniture, dimension, sign, hatch and spline code fill it
 * in turn, and returns it by value.
 */
#include "draftcmds/engine/DraftingServices.h"

#include "draft2d/furniture2d/PanelBlock.h"
#include "draftcmds/contours/Hatching.h"
#include "draftcmds/dimensions/DimensionServices.h"
#include "draftcmds/signs/SignServices.h"
#include "draftcmds/splines/SplineDrawing.h"

TDraftServices DraftingServices()
{
  TDraftServices s;
  InstallFurnitureServices(s);
  AddDimensionServices(s);
  AddSignServices(s);
  AddHatchServices(s);
  AddSplineServices(s);
  return s;
}
