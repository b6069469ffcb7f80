/*
 * Pins the two random sources to exact numbers: a table of ratios read through a moving cursor,
 * and a generator whose 32-bit state can be set from the host's clock. The table's entries are
 * themselves the generator's draws from state 0, so a change to the generator shows in both groups
 * of tests.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "common/RandomSources.h"

TEST(RatioTable, FirstEntriesAndLastEntryMatchTheDrawsFromStateZero) {
  const auto& table = RatioTableEntries();
  const uint16_t first[] = {0, 313, 8610, 2025, 2729, 6716, 3186, 1617, 3722, 4256};
  // Draw k is stored in entry k + 1, since entry 0 is not part of the sequence.
  for (int k = 0; k < 10; ++k) EXPECT_EQ(table[k + 1], first[k]) << "entry " << k + 1;
  EXPECT_EQ(table[13333], 3470);
  EXPECT_EQ(table[0], 0);
}

TEST(RatioTable, TableRandomOfZeroAndOneIsZeroAndNeverReachesN) {
  RatioTable table;
  // 30000 rounds outlast the 13333 entries, so the cursor also wraps within the loop.
  for (int i = 0; i < 30000; ++i) {
    EXPECT_EQ(table.TableRandom(0), 0);
    EXPECT_EQ(table.TableRandom(1), 0);
    const int v = table.TableRandom(7);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
  }
}

TEST(RatioTable, CursorWrapsFrom13333ToOneAndNeverReadsEntryZero) {
  RatioTable table;
  table.RatioIndex = 13333;
  // With n = 10000 the result is the entry itself.
  EXPECT_EQ(table.TableRandom(10000), 3470);
  EXPECT_EQ(table.RatioIndex, 1);
  EXPECT_EQ(table.TableRandom(10000), 0);  // entry 1
  EXPECT_EQ(table.TableRandom(10000), 313);
}

TEST(RatioTable, ResultIsTruncatedProductOverTenThousand) {
  RatioTable table;
  table.RatioIndex = 3;  // 8610
  EXPECT_EQ(table.TableRandom(100), 86);
  EXPECT_EQ(table.TableRandom(3), 0);  // 2025 * 3 / 10000 = 0.6
  EXPECT_EQ(table.TableRandom(5), 1);  // 2729 * 5 / 10000 = 1.36
}

TEST(SystemRandom, DrawsTakeTheHighHalfOfTheProduct) {
  SystemRandom random;
  // state 1 after the first draw: (1 * n) >> 32 = 0
  EXPECT_EQ(random.Draw(10000), 0u);
  EXPECT_EQ(random.State(), 1u);
  // 0x08088406 * 10000 / 2^32 is 313.8, cut to 313.
  EXPECT_EQ(random.Draw(10000), 313u);
  EXPECT_EQ(random.State(), 0x08088406u);
}

TEST(SystemRandom, NewSeedIndexStaysInsideTheTableForAnyClock) {
  RecordingHost host;
  RandomSources sources;
  for (uint64_t clock : {0ull, 1ull, 0xFFFFFFFFull, 0x123456789ABCDEFull, 987654321ull}) {
    host.ClockValue = clock;
    const int seed = sources.NewSeedIndex(host);
    EXPECT_GE(seed, 1);
    EXPECT_LE(seed, 13332);
  }
  for (uint32_t state = 0; state < 100000; state += 7) {
    // The multiplication spreads the states over the whole 32-bit range.
    sources.System.SetState(state * 2654435761u);
    const int seed = static_cast<int>(sources.System.Draw(13332)) + 1;
    ASSERT_LE(seed, 13332);
  }
}

TEST(SystemRandom, ReseedTakesTheLow32BitsOfTheClock) {
  RecordingHost host;
  host.ClockValue = 0x1234567890ull;
  SystemRandom random;
  random.ReseedFromClock(host);
  EXPECT_EQ(random.State(), 0x34567890u);
}
