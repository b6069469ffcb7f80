/*
 * Draws numbers from a 32-bit congruential state and from a table of ratios that the same
 * generator fills once, on first use.
 */
#include "RandomSources.h"

#include "platform/Host.h"

uint32_t SystemRandom::Draw(uint32_t n) {
  state_ = state_ * 0x08088405u + 1u;
  // The high half of the 64-bit product scales the state to 0..n-1: from state 0 the first two
  // draws with n = 10000 are 0 and 313.
  return static_cast<uint32_t>((static_cast<uint64_t>(state_) * n) >> 32);
}

void SystemRandom::ReseedFromClock(Host& host) { state_ = static_cast<uint32_t>(host.Clock()); }

static std::array<uint16_t, RatioTableLast + 1> fillRatioTable() {
  std::array<uint16_t, RatioTableLast + 1> table{};
  // A fresh generator starts at state 0, so the table is the same in every run.
  SystemRandom random;
  for (int k = 1; k <= RatioTableLast; ++k) table[k] = static_cast<uint16_t>(random.Draw(10000));
  return table;
}

const std::array<uint16_t, RatioTableLast + 1>& RatioTableEntries() {
  static const auto table = fillRatioTable();
  return table;
}

int32_t RatioTable::TableRandom(int32_t n) {
  const uint16_t e = RatioTableEntries()[RatioIndex];
  // The product is formed as a 32-bit integer first, then divided in floating point.
  const int32_t product = static_cast<int32_t>(static_cast<uint32_t>(n) * e);
  // An entry is a ratio in ten-thousandths: entry 5000 with n = 10 gives 5.
  const int32_t result = static_cast<int32_t>(static_cast<double>(product) / 10000.0);
  RatioIndex = RatioIndex + 1;
  // Wraps to 1, not 0, since entry 0 is not one of the drawn ratios.
  if (RatioIndex > RatioTableLast) RatioIndex = 1;
  return result;
}

int32_t RandomSources::NewSeedIndex(Host& host) {
  System.ReseedFromClock(host);
  return static_cast<int32_t>(System.Draw(13332)) + 1;
}
