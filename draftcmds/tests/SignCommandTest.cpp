#include "draftcmds/signs/LeaderSigns.h"

#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/tests/HeadlessEngineTest.h"

#include <gtest/gtest.h>

namespace {

using SignCommandTest = THeadlessEngineTest;

// The outline leader of the running command: a knee inside the outline cannot be
// reached, and the command shows why.
TEST_F(SignCommandTest, OutlineLeaderFromInsideIsReportedByTheCommand)
{
  TOblBufer scratch{ScratchLayerNumber};
  TOblWriteGuard write(&scratch);
  Pnt b{40, 20};
  const TOutline outline = BuildOutlineFrame(Editor->Context, true, false, {0, 0}, b);
  Pnt s{20, 10};
  EXPECT_FALSE(BuildOutlineLeader(Editor->Context, &Current(), true, outline, s, {30, 15}));
  EXPECT_TRUE(Cmd->ErrorHintShown());
  EXPECT_EQ("Tребуемое построение выполнить невозможно", EHost->Hint());
  EXPECT_EQ(imkError, EHost->HintKind());
  EXPECT_EQ(4, scratch.Count());
  // The whole sign: outline, no leader, the shelf with its text.
  scratch.AllClear();
  EXPECT_FALSE(BuildOutlineSign(Editor->Context, &Current(), false, true, {0, 0}, {40, 20}, "A", {60, 15}, {30, 15}));
  EXPECT_EQ(6, scratch.Count());
}

} // namespace
