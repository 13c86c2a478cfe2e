// The table start-up code installs: an entry left empty would silently draw nothing
// (hatches, splines) or leave signs and dimensions unrebuilt after a transform.
#include "draftcmds/engine/DraftingServices.h"

#include <gtest/gtest.h>

// The check needs no editor or window: it builds the table and tests whether each listed entry
// holds a callable.
TEST(DraftingServicesTest, EveryEntryOfTheTableIsFilled)
{
  const TDraftServices s = DraftingServices();
  // The names are listed by hand, because C++ offers no walk over members here. An entry added to
  // TDraftServices needs its own pair, or this test will not look at it.
  const std::vector<std::pair<const char*, bool>> entries{
      {"NewDraw", bool(s.NewDraw)},
      {"RenumberFastenersInList", bool(s.RenumberFastenersInList)},
      {"RescaleTextsInList", bool(s.RescaleTextsInList)},
      {"RescaleAllTexts", bool(s.RescaleAllTexts)},
      {"DrawHatch", bool(s.DrawHatch)},
      {"ClearSplinePoints", bool(s.ClearSplinePoints)},
      {"DrawSpline", bool(s.DrawSpline)},
      {"LoadDimensionTexts", bool(s.LoadDimensionTexts)},
      {"WriteLinearDimensionLines", bool(s.WriteLinearDimensionLines)},
      {"RebuildLinearDimension", bool(s.RebuildLinearDimension)},
      {"RebuildAngularDimension", bool(s.RebuildAngularDimension)},
      {"RebuildRadialDimension", bool(s.RebuildRadialDimension)},
      {"RebuildSpecznak", bool(s.RebuildSpecznak)},
      {"GetSpecznakTexts", bool(s.GetSpecznakTexts)},
      {"BuildSpecznak1to18", bool(s.BuildSpecznak1to18)},
      {"BuildTextBoxSign", bool(s.BuildTextBoxSign)},
      {"BuildMarkSign", bool(s.BuildMarkSign)},
      {"BuildPositionSign", bool(s.BuildPositionSign)},
  };
  // EXPECT lets the loop go on after a failure, so one run names all the empty entries in the
  // list.
  for (const auto& [name, filled] : entries)
    EXPECT_TRUE(filled) << name;
}
