// A point of map cells or view pixels.
#pragma once

#include <cstdint>

struct TPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const TPoint&) const = default;
};

TPoint MakePoint(int32_t x, int32_t y);
bool PointsEqual(const TPoint& a, const TPoint& b);
