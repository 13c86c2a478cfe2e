#include "draftcmds/dimensions/DimensionServices.h"

#include "draftcmds/dimensions/DimensionLayout.h"
#include "draftcmds/dimensions/DimensionLines.h"

void AddDimensionServices(TDraftServices& Services)
{
  Services.LoadDimensionTexts = [](TRazmer& Dim) { LoadDimensionTexts(Dim); };
  Services.WriteLinearDimensionLines = [](bool Commit, int Subtype, int LineType1, int LineType2) {
    WriteLinearDimensionLines(Commit, Subtype, LineType1, LineType2);
  };
}
