// A point of map cells or view pixels.
#pragma once

#include <cstdint>

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Point&) const = default;
};

Point MakePoint(int32_t x, int32_t y);
bool PointsEqual(const Point& a, const Point& b);
