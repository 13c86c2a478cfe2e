// Setup errors and remarks: identities of the objects named, the search for a pair in
// either order, hard errors among remarks and the prefixed full text.
#include "boxes/BoxSetupErrors.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Object3D.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

namespace {

TEST(BoxSetupErrors, EntryWithoutObjectsNamesNone)
{
  TBoxSetupErrorList list;
  // Null objects are allowed and recorded as -1. The returned reference is the stored entry
  // itself, as the address check below confirms.
  TBoxSetupError& e = list.AddNew("Нет места", nullptr, nullptr, true);
  EXPECT_EQ(e.ObjId1, -1);
  EXPECT_EQ(e.ObjId2, -1);
  EXPECT_EQ(e.ResourseString, "");
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(&list.Items(0), &e);
  EXPECT_THROW(list.Items(1), ERangeError);
}

TEST(BoxSetupErrors, FindErrorTakesThePairInEitherOrder)
{
  TDesigner3D DS;
  auto a = TObject3D::Create(&DS);
  auto b = TObject3D::Create(&DS);
  auto c = TObject3D::Create(&DS);
  ASSERT_NE(a->UID(), b->UID());
  TBoxSetupErrorList list;
  // An entry naming only one of the objects must not count as a match for the pair.
  list.AddNew("Пересечение", a.get(), nullptr, false);
  EXPECT_FALSE(list.FindError(*a, *b));
  TBoxSetupError& e = list.AddNew("Пересечение панелей", a.get(), b.get(), true);
  EXPECT_EQ(e.ObjId1, a->UID());
  EXPECT_EQ(e.ObjId2, b->UID());
  EXPECT_TRUE(list.FindError(*a, *b));
  EXPECT_TRUE(list.FindError(*b, *a));
  // Sharing one object with a stored pair is not enough; both have to match.
  EXPECT_FALSE(list.FindError(*a, *c));
  EXPECT_FALSE(list.FindError(*c, *b));
}

TEST(BoxSetupErrors, HardErrorsAmongRemarks)
{
  TBoxSetupErrorList list;
  EXPECT_FALSE(list.ExistsHardErrors());
  list.AddNew("Замечание 1", nullptr, nullptr, false);
  list.AddNew("Замечание 2", nullptr, nullptr, false);
  EXPECT_FALSE(list.ExistsHardErrors());
  list.AddNew("Ошибка 1", nullptr, nullptr, true);
  EXPECT_TRUE(list.ExistsHardErrors());
  // The answer depends on the entries present, so clearing the list also clears the hard error.
  list.Clear();
  EXPECT_FALSE(list.ExistsHardErrors());
}

TEST(BoxSetupErrors, FullTextHasTheKindAsPrefix)
{
  TBoxSetupError remark;
  // IsHardError is left unset, and a new entry then counts as a remark. FullText chooses the
  // prefix from that flag, while Text holds the bare message.
  remark.Text = "Высота ящика меньше 50 мм";
  EXPECT_EQ(remark.FullText(), "Замечание: Высота ящика меньше 50 мм");
  TBoxSetupError error;
  error.Text = "Ящики не помещаются в нишу";
  error.IsHardError = true;
  EXPECT_EQ(error.FullText(), "Ошибка: Ящики не помещаются в нишу");
}

} // namespace
