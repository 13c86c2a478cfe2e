// A view's change of scale with the drafting services of the program: only the
// view whose scale changes has its texts adapted.
#include "draftcmds/tests/EngineTestSupport.h"

#include "draft2d/tests/ServicesTestSupport.h"
#include "draftcmds/engine/DraftingServices.h"

#include <gtest/gtest.h>

namespace {

class ScaleChangeTest : public TEngineTest {};

// The height of a text element's letters.
double Height(const TElement& E) { return dynamic_cast<const TText&>(E).Tte.hsim; }

TEST_F(ScaleChangeTest, OnlyTheCurrentViewsTextsFollowItsScale)
{
  TDraftServicesScope scope(DraftingServices());
  TOblOkn& doc = Window->OknObl();
  TElement* here = AddTextAt({1, 1}, "A");
  TOblWid* other = doc.AddWid(1.0);
  TOblBufer& otherLayer = *other->Items(1);
  TTextSpec spec;
  spec.Start = {5, 5};
  spec.Text = "B";
  {
    TNotDrawGuard quiet;
    AddText(otherLayer, spec);
  }
  TElement* there = otherLayer.Items(otherLayer.Count() - 1);
  const double hereBefore = Height(*here), thereBefore = Height(*there);
  Answers->AnswerMessage(mrYes);
  Window->MstbChange(2.0);
  EXPECT_NEAR(Height(*here), hereBefore * 2, 1e-9);
  EXPECT_DOUBLE_EQ(Height(*there), thereBefore);
  EXPECT_DOUBLE_EQ(other->MstbW, 1.0);
}

} // namespace
