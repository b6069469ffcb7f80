// The cellular pass shared by the maket pipeline and the coast-tile builder.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace cellular {

// Visits cells x, y = lo..hi (x outer) of a grid n <= 256 cells wide (cell (x, y) is byte
// x*n + y).
// A cell whose value is target and whose 3 x 3 block in neighbours (the cell itself included,
// positions outside the grid not counted) holds at least threshold cells of value neighbour
// takes choose(). Neighbours may be the grid itself, so that earlier changes count.
template <typename Choose>
inline void Pass(uint8_t* grid, const uint8_t* neighbours, int n, int lo, int hi, uint8_t target,
                 int threshold, uint8_t neighbour, Choose&& choose) {
  if (lo > hi) return;
  // Only cells holding the target ever change, so a grid without one is left as it is.
  if (!std::memchr(grid, target, static_cast<size_t>(n) * n)) return;
  // Likewise without any neighbour value no cell can qualify, so none changes either.
  if (threshold > 0 && !std::memchr(neighbours, neighbour, static_cast<size_t>(n) * n)) return;
  uint8_t targets[256];
  for (int x = lo; x <= hi; ++x) {
    const int x0 = std::max(x - 1, 0);
    const int x1 = std::min(x + 1, n - 1);
    uint8_t* column = grid + x * n;
    if (!std::memchr(column + lo, target, static_cast<size_t>(hi - lo + 1))) continue;
    // The column's targets, listed without branches (the mix of values defeats prediction).
    // A change never makes a later cell a target, so the list stays right during the visit.
    int found = 0;
    for (int y = lo; y <= hi; ++y) {
      targets[found] = static_cast<uint8_t>(y);
      found += column[y] == target;
    }
    for (int t = 0; t < found; ++t) {
      const int y = targets[t];
      if (threshold > 0) {
        int count = 0;
        if (x > 0 && x < n - 1 && y > 0 && y < n - 1) {
          const uint8_t* c = neighbours + (x - 1) * n + y - 1;
          count = (c[0] == neighbour) + (c[1] == neighbour) + (c[2] == neighbour) + (c[n] == neighbour) +
                  (c[n + 1] == neighbour) + (c[n + 2] == neighbour) + (c[2 * n] == neighbour) +
                  (c[2 * n + 1] == neighbour) + (c[2 * n + 2] == neighbour);
        } else {
          const int y0 = std::max(y - 1, 0);
          const int y1 = std::min(y + 1, n - 1);
          for (int xx = x0; xx <= x1; ++xx) {
            const uint8_t* c = neighbours + xx * n;
            for (int yy = y0; yy <= y1; ++yy) count += c[yy] == neighbour;
          }
        }
        if (count < threshold) continue;
      }
      column[y] = choose();
    }
  }
}

// Every cell of the small grid becomes a 2 x 2 block of the big one (side 2n).
inline void Expand(const uint8_t* small, int n, uint8_t* big) {
  const int m = 2 * n;
  for (int x = 0; x < m; ++x) {
    const uint8_t* from = small + (x / 2) * n;
    uint8_t* to = big + x * m;
    for (int y = 0; y < m; ++y) to[y] = from[y / 2];
  }
}

}  // namespace cellular
