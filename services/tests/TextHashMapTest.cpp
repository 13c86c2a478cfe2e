// The text hash map: entries, traits, tree removal and re-bucketing.
#include "services/TextHashMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The map is given the addresses of these as data, and the tests compare the pointers, not the
// numbers.
int One = 1, Two = 2, Three = 3;

// Lists the keys in iteration order. The vector travels through the data pointer, and returning
// true lets the walk go on.
std::vector<std::string> Keys(const TTextHashMap& map)
{
  std::vector<std::string> keys;
  map.IterateMethod(&keys, [](void* data, const std::string& key, void*) {
    static_cast<std::vector<std::string>*>(data)->push_back(key);
    return true;
  });
  return keys;
}

// Passes only if the action throws ETextHashMapError with exactly this message. An error of
// another type is not caught here and fails the test.
void ExpectError(const std::function<void()>& action, const char* message)
{
  try {
    action();
    ADD_FAILURE() << "no error, expected " << message;
  } catch (const ETextHashMapError& e) {
    EXPECT_STREQ(e.what(), message);
  }
}

TEST(TextHashMap, AddFindSetAndRemove)
{
  TTextHashMap map(TExactTextTraits::Instance(), 7);
  map.Add("alpha", &One);
  map.Add("beta", &Two);
  EXPECT_EQ(map.Count(), 2);
  EXPECT_EQ(map.Data("alpha"), &One);
  // An absent key gives a null pointer here, while Find reports it through its result.
  EXPECT_EQ(map.Data("gamma"), nullptr);
  EXPECT_TRUE(map.Has("beta"));
  void* found = nullptr;
  EXPECT_TRUE(map.Find("beta", found));
  EXPECT_EQ(found, &Two);
  EXPECT_FALSE(map.Find("gamma", found));

  // SetData replaces the data of a key that is present and adds one that is not, so the count goes
  // from 2 to 3.
  map.SetData("beta", &Three);
  map.SetData("gamma", &One);
  EXPECT_EQ(map.Data("beta"), &Three);
  EXPECT_EQ(map.Count(), 3);

  // Remove hands back the pointer that was stored under the key.
  EXPECT_EQ(map.Remove("alpha"), &One);
  EXPECT_FALSE(map.Has("alpha"));
  EXPECT_EQ(map.Count(), 2);
  map.Clear();
  EXPECT_EQ(map.Count(), 0);
  EXPECT_FALSE(map.Has("beta"));
}

TEST(TextHashMap, DuplicateAndAbsentKeysRaiseAndChangeNothing)
{
  TTextHashMap map(TExactTextTraits::Instance(), 3);
  map.Add("key", &One);
  ExpectError([&] { map.Add("key", &Two); }, "RsStringHashMapDuplicate");
  EXPECT_EQ(map.Data("key"), &One);
  ExpectError([&] { map.Remove("other"); }, "RsStringHashMapInvalidNode");
  EXPECT_EQ(map.Count(), 1);
}

TEST(TextHashMap, CaseInsensitiveTraitsMakePiAndPI_OneKey)
{
  TTextHashMap map(TNoCaseTextTraits::Instance(), 11);
  map.Add("PI", &One);
  ExpectError([&] { map.Add("pi", &Two); }, "RsStringHashMapDuplicate");
  EXPECT_EQ(map.Data("pi"), &One);
  EXPECT_EQ(map.Data("Pi"), &One);
  // Keys that compare equal must also hash alike, or "pi" would be looked for in another bucket
  // than the one "PI" was put in.
  EXPECT_EQ(TNoCaseTextTraits::Instance().Hash("pi"), TNoCaseTextTraits::Instance().Hash("PI"));
  // Only ASCII letters fold.
  map.Add("ё", &Two);
  EXPECT_FALSE(map.Has("Ё"));
}

TEST(TextHashMap, ExactTraitsKeepPiAndPI_Apart)
{
  TTextHashMap map(TExactTextTraits::Instance(), 11);
  map.Add("PI", &One);
  map.Add("pi", &Two);
  EXPECT_EQ(map.Data("PI"), &One);
  EXPECT_EQ(map.Data("pi"), &Two);
  EXPECT_EQ(map.Count(), 2);
}

TEST(TextHashMap, KeyHashStartsFromTheFixedStateAndPermutation)
{
  // The empty key leaves the start state 0x03020100; a NUL character passes each
  // state byte once through the permutation, whose first entries are fixed.
  EXPECT_EQ(TextKeyHash("", false), 0x03020100u);
  EXPECT_EQ(TextKeyHash(std::string(1, '\0'), false), 0x74008516u);
  // A malformed byte counts as U+FFFD.
  EXPECT_EQ(TextKeyHash("\xFF", false), TextKeyHash("\xEF\xBF\xBD", false));
  // The order of the characters counts, not just which ones occur.
  EXPECT_NE(TextKeyHash("ab", false), TextKeyHash("ba", false));
  // The hash that ignores case folds to upper case, so "a" gives the exact hash of "A".
  EXPECT_EQ(TextKeyHash("a", true), TextKeyHash("A", false));
}

TEST(TextHashMap, KeysCompareInUtf16Order)
{
  const TExactTextTraits& exact = TExactTextTraits::Instance();
  EXPECT_LT(exact.Compare("ab", "abc"), 0);
  EXPECT_GT(exact.Compare("b", "abc"), 0);
  EXPECT_EQ(exact.Compare("x", "x"), 0);
  // U+FF61 is one code unit above every surrogate, so it follows U+1F600 here
  // although its code point is lower.
  EXPECT_GT(exact.Compare("\uFF61", "\U0001F600"), 0);
  // U+D7FF lies just below the surrogates, and U+1F600 begins with the unit 0xD83D, so here code
  // unit order and code point order agree.
  EXPECT_LT(exact.Compare("\uD7FF", "\U0001F600"), 0);
  EXPECT_EQ(TNoCaseTextTraits::Instance().Compare("Abc", "aBC"), 0);
}

TEST(TextHashMap, RemovingNodesWithTwoChildrenAlternatesSuccessorAndPredecessor)
{
  // One bucket, so that the iteration shows the tree in pre-order.
  TTextHashMap map(TExactTextTraits::Instance(), 1);
  // Added in this order the keys form a full tree: D at the root, B and F below it, then A, C, E
  // and G.
  for (const char* key : {"D", "B", "F", "A", "C", "E", "G"})
    map.Add(key, &One);
  // Each removal below depends on this shape, so the test stops here if it differs.
  ASSERT_EQ(Keys(map), (std::vector<std::string>{"D", "B", "A", "C", "F", "E", "G"}));
  map.Remove("D"); // successor E takes the root
  EXPECT_EQ(Keys(map), (std::vector<std::string>{"E", "B", "A", "C", "F", "G"}));
  map.Remove("E"); // predecessor C takes it now
  EXPECT_EQ(Keys(map), (std::vector<std::string>{"C", "B", "A", "F", "G"}));
  map.Remove("F"); // one child: it moves up, no turn is used
  // G, the successor, takes the root. Had removing F used up a turn, the predecessor B would have
  // taken it and the order would be B, A, G.
  map.Remove("C"); // successor again
  EXPECT_EQ(Keys(map), (std::vector<std::string>{"G", "B", "A"}));
}

TEST(TextHashMap, RemoveDataAndFindData)
{
  TTextHashMap map(TExactTextTraits::Instance(), 5);
  map.Add("a", &One);
  map.Add("b", &Two);
  map.Add("c", &One);
  map.Add("d", &One);
  std::string key;
  EXPECT_TRUE(map.FindData(&Two, key));
  EXPECT_EQ(key, "b");
  EXPECT_FALSE(map.FindData(&Three, key));
  // A search that finds nothing leaves the key of the last success in place.
  EXPECT_EQ(key, "b");
  // Every entry with this pointer goes, here a, c and d, not just the first one found.
  map.RemoveData(&One);
  EXPECT_EQ(map.Count(), 1);
  EXPECT_EQ(Keys(map), std::vector<std::string>{"b"});
}

TEST(TextHashMap, FindDataReturnsTheFirstInIterationOrder)
{
  TTextHashMap map(TExactTextTraits::Instance(), 1);
  for (const char* key : {"m", "c", "x", "a"})
    map.Add(key, &One);
  std::string key;
  ASSERT_TRUE(map.FindData(&One, key));
  // With one bucket the walk starts at the root, the key added first, although "a" is the
  // smallest.
  EXPECT_EQ(key, "m");
}

TEST(TextHashMap, IterationStopsAtTheFirstFalse)
{
  TTextHashMap map(TExactTextTraits::Instance(), 1);
  for (const char* key : {"m", "c", "x"})
    map.Add(key, &One);
  int visits = 0;
  map.Iterate(&visits, [](void* data, const std::string& key, void*) {
    ++*static_cast<int*>(data);
    return key != "c";
  });
  // The walk visits m and then c, where the callback returns false, so x is not reached.
  EXPECT_EQ(visits, 2);
}

TEST(TextHashMap, ChangingTheHashSizeKeepsEveryEntry)
{
  TTextHashMap map(TNoCaseTextTraits::Instance(), 2);
  // The map keeps addresses of these elements, so the vector has its full size from the start and
  // must not grow.
  std::vector<int> values(50);
  for (int i = 0; i < 50; ++i)
    map.Add("key" + std::to_string(i), &values[static_cast<size_t>(i)]);
  map.SetHashSize(97);
  EXPECT_EQ(map.HashSize(), 97u);
  EXPECT_EQ(map.Count(), 50);
  // Looked up in upper case, so the keys must still be matched without regard to case after moving
  // to their new buckets.
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(map.Data("KEY" + std::to_string(i)), &values[static_cast<size_t>(i)]);

  // A size of 0 leaves no bucket for the entries, so it is refused while there are some, and the
  // old size and count stay.
  ExpectError([&] { map.SetHashSize(0); }, "RsStringHashMapMustBeEmpty");
  EXPECT_EQ(map.HashSize(), 97u);
  EXPECT_EQ(map.Count(), 50);
  map.Clear();
  map.SetHashSize(0);
  EXPECT_EQ(map.HashSize(), 0u);
  // With no bucket at all a lookup must still answer false.
  EXPECT_FALSE(map.Has("key1"));
}

} // namespace
