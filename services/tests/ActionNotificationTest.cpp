/*
 * Exercises one notice without any dialog or window: object indexes count up from zero, repair is
 * refused by default, and each selection calls the current handler once with the notice itself.
 */
#include "services/ActionNotification.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ActionNotification, ANoticeCountsItsObjectsAndTellsWhenPicked)
{
  TActionNotify notify("two objects");
  EXPECT_EQ(notify.Description(), "two objects");
  EXPECT_EQ(notify.AddObject(7), 0);
  EXPECT_EQ(notify.AddObject(9), 1);
  EXPECT_EQ(notify.Objects(), (std::vector<int>{7, 9}));
  EXPECT_FALSE(notify.CanFix());
  EXPECT_FALSE(notify.Fix());
  notify.Select(); // nobody listens yet
  int picked = 0;
  notify.SetOnSelect([&](TActionNotify* Sender) {
    EXPECT_EQ(Sender, &notify);
    ++picked;
  });
  notify.Select();
  notify.Select();
  EXPECT_EQ(picked, 2);
}
