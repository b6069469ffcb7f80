// The process-wide random sources: the linear congruential SystemRandom and the fixed ratio
// table read through a cursor. Both live in the workspace, never in globals.
#pragma once

#include <array>
#include <cstdint>

class Host;

class SystemRandom {
 public:
  // One draw in 0..n-1 (n taken as unsigned 32-bit).
  uint32_t Draw(uint32_t n);
  uint32_t State() const { return state_; }
  void SetState(uint32_t state) { state_ = state; }
  // Reseeds from the host's high-resolution clock (its low 32 bits).
  void ReseedFromClock(Host& host);

 private:
  uint32_t state_ = 0;
};

constexpr int RatioTableLast = 13333;

// The 13333 ratios (entries 1..13333; entry 0 is 0) drawn from SystemRandom at state 0.
const std::array<uint16_t, RatioTableLast + 1>& RatioTableEntries();

class RatioTable {
 public:
  int RatioIndex = 1;

  // The next table draw in 0..n-1 for n >= 1; 0 for n = 0.
  int32_t TableRandom(int32_t n);
  uint16_t Entry(int index) const { return RatioTableEntries()[index]; }
};

struct RandomSources {
  SystemRandom System;
  RatioTable Table;

  // Reseeds SystemRandom from the clock and returns a seed index in 1..13332.
  int32_t NewSeedIndex(Host& host);
};
