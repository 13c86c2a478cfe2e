/*
 * Fills the dimension entries of the services table with functions that take no editor context and
 * pass the current one on.
 */
#include "draftcmds/dimensions/DimensionServices.h"

#include "draft2d/base/EditorContext.h"
#include "draftcmds/dimensions/DimensionLayout.h"
#include "draftcmds/dimensions/DimensionLines.h"
#include "draftcmds/dimensions/DimensionRebuild.h"

void AddDimensionServices(TDraftServices& Services)
{
  // Editor() is called when the entry runs, not when the table is filled, so one table serves
  // whichever context is current at that moment. The lambdas capture nothing; a caller with
  // another context must call the functions directly.
  Services.LoadDimensionTexts = [](TRazmer& Dim) { LoadDimensionTexts(::Editor(), Dim); };
  Services.WriteLinearDimensionLines = [](bool Commit, int Subtype, int LineType1, int LineType2) {
    WriteLinearDimensionLines(::Editor(), Commit, Subtype, LineType1, LineType2);
  };
  Services.RebuildLinearDimension = [](int Placement) { RebuildLinearDimension(Editor(), Placement); };
  Services.RebuildAngularDimension = [](int Placement) { RebuildAngularDimension(Editor(), Placement); };
  Services.RebuildRadialDimension = [](int Placement, int Variant) {
    RebuildRadialDimension(Editor(), Placement, Variant);
  };
  Services.RescaleTextsInList = [](TOblBufer& List, bool OnlyTexts, double OldScale) {
    RescaleTextsInList(Editor(), List, OnlyTexts, OldScale);
  };
  Services.RescaleAllTexts = [](double OldScale) { RescaleAllTexts(Editor(), OldScale); };
}
