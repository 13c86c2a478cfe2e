// The fuzz target of the older binary files ends on every input and reaches the import
// of legacy libraries, also on inputs whose bytes send the field reader back to the start.
#include "MvrFuzzBody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/tests/BlfSamples.h"

namespace {

TMvrFuzzRun RunInput(const std::vector<uint8_t>& Bytes)
{
  return RunMvrFuzzInput(Bytes.data(), Bytes.size());
}

std::vector<uint8_t> SeeksToStart(size_t Times)
{
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < Times; ++i)
    bytes.insert(bytes.end(), {10, 0, 0});
  return bytes;
}

TEST(MvrFuzzTest, SeekBackToTheStartStopsAfterTheMostFieldReads)
{
  // Field 10 seeks to the word after it, 0: the same three bytes again and again.
  const std::vector<uint8_t> bytes = SeeksToStart(1);
  const TMvrFuzzRun run = RunInput(bytes);
  EXPECT_EQ(run.FieldReads, MvrFuzzMaxFieldReads(bytes.size()));
  EXPECT_FALSE(run.Imported);
}

TEST(MvrFuzzTest, InputWithoutSeeksIsReadToItsEnd)
{
  // Field 0, a Boolean, four times over: every byte read once.
  const std::vector<uint8_t> bytes = {0, 1, 0, 1, 0, 1, 0, 1};
  EXPECT_EQ(RunInput(bytes).FieldReads, 4u);
}

TEST(MvrFuzzTest, LegacyLibraryIsImportedEvenWhenItsBytesSeekBack)
{
  BlfWriter plain;
  plain.Entry("root", 0, 1);
  plain.Entry("sheet", 1, 2, "contents");
  const TMvrFuzzRun once = RunInput(plain.Bytes());
  EXPECT_TRUE(once.Imported);
  EXPECT_LE(once.FieldReads, MvrFuzzMaxFieldReads(plain.Bytes().size()));

  // Contents the field reader lands in and is sent back from to the start.
  BlfWriter looping;
  looping.Entry("root", 0, 1);
  const std::vector<uint8_t> seeks = SeeksToStart(100);
  looping.Entry("sheet", 1, 2, std::string(seeks.begin(), seeks.end()));
  const std::vector<uint8_t> bytes = looping.Bytes();
  const TMvrFuzzRun run = RunInput(bytes);
  EXPECT_EQ(run.FieldReads, MvrFuzzMaxFieldReads(bytes.size()));
  EXPECT_TRUE(run.Imported);
}

} // namespace
